#pragma once

#include <QStringList>

namespace kv {

class Database;

// The reasons for a stock change (MOTIVOS) and the standard seasons (SAZONALIDADE), each an
// ordered list kept as SEQUENCIA 1, 2, 3 ... Rows without a position come last.
QStringList lerMotivos(Database& db);
QStringList lerSazonalidades(Database& db);

// The entries of a positional list that a save keeps: those before its first empty (or blank)
// entry, trimmed.
QStringList entradasAteVazia(const QStringList& linhas);

// Rewrites both tables whole in one transaction: each list's entries trimmed, empty ones passed
// over, numbered from 1 as SEQUENCIA; only while the tables still hold, in that transaction, the
// lists `motivosLidos` and `sazonalidadesLidas` the window read (as lerMotivos and lerSazonalidades
// give them). False, having written nothing, when another machine changed them. Throws
// DbError, leaving both tables as they were.
bool gravarMotivosSazonalidades(Database& db, const QStringList& motivosLidos,
                                const QStringList& sazonalidadesLidas, const QStringList& motivos,
                                const QStringList& sazonalidades);

} // namespace kv
