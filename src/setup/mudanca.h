#pragma once

#include "platform/db.h"

#include <QString>

namespace kv {

// What a move copied.
struct ResultadoMudanca {
    int tabelas = 0;
    qint64 linhas = 0;
};

// Moves the shared databases of a one-machine store onto `servidor`, so that copies on several
// machines can use them. Each database file of the data folder (bancosCompartilhados()) becomes
// one schema: its tables with their columns, indexes and every row, copied in one transaction
// per database while the file is locked against writers. Only when the row count and a checksum
// of the rows of every table agree on both sides is the connection file written and each file
// renamed aside ("MERCADO.mdb" -> "MERCADO.mdb.no-servidor", with its -wal and -shm), never
// deleted. Refused when the folder already names a server or the server already holds a store.
// On failure the schemas made by the move are dropped, the files stay as they were, and the
// reason is in *erro.
bool moverLojaParaServidor(const QString& programFolder, const ServidorBanco& servidor,
                           QString* erro = nullptr, ResultadoMudanca* resultado = nullptr);

// The suffix of a database file left aside by a move.
inline constexpr char kSufixoForaDoServidor[] = ".no-servidor";

} // namespace kv
