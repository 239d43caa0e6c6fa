#pragma once

#include <QDate>
#include <QString>

namespace kv {

struct OpcoesLoja {
    QString nomeLoja = QStringLiteral("SUPERMERCADO KAVRON DEMO"); // configuration item 1
    bool demo = false;                 // fill the main database with the demo catalogue
    int produtos = 2000;               // products of the demo catalogue
    QDate hoje = QDate::currentDate(); // the day the demo's promotions and purchases refer to
};

// Makes the data folder "DADOS" of a new store in the program folder: the main database
// "MERCADO.mdb" with every table, the configuration database "CFGTVL20.MDB" with its default
// items and two operators (1, the manager, with every right; 2, a read-only stock operator) and
// the stock-movement journal "PROD_MOVIMENTACAO.MDB"; with `demo`, the demo catalogue too.
// Refuses when any of these databases exists already. On failure nothing of the new store is
// left behind and the reason is in *erro.
bool criarLoja(const QString& programFolder, const OpcoesLoja& opcoes, QString* erro = nullptr);

} // namespace kv
