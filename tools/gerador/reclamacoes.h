#pragma once

// Stands in for the checkouts' side of the products customers ask for: the point of sale writes
// each note into "DADOS\reclamacao.mdb" as the back office reads it.

#include <QDate>
#include <QString>
#include <optional>

namespace kv::gerador {

// Appends one note (creating the file and its table when missing); its INDICE, or nothing with
// the reason in *erro.
std::optional<qint64> escreverReclamacao(const QString& caminho, const QDate& data, int caixa,
                                         const QString& operador, const QString& produto,
                                         QString* erro = nullptr);

// A month of notes up to `hoje`: a few a day from four checkouts and their operators, always
// the same for the same day. The number written, or -1 with the reason in *erro.
int gerarReclamacoesDemo(const QString& caminho, const QDate& hoje, QString* erro = nullptr);

} // namespace kv::gerador
