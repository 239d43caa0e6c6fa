#pragma once

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kv {

struct OpcoesLoja {
    QString nomeLoja = QStringLiteral("SUPERMERCADO KAVRON DEMO"); // configuration item 1
    bool demo = false;                 // fill the main database with the demo catalogue
    int produtos = 2000;               // products of the demo catalogue
    // The drive C: root of the machine the demo store is for: a program folder under it is named
    // by its drive-C: path in configuration item 46. Empty: the program folder counts as outside.
    QString driveC;
    QDate hoje = QDate::currentDate(); // the day the demo's promotions and purchases refer to
    // The PostgreSQL server that will hold the shared databases: its connection file is
    // written into the data folder first. Without it, a connection file already there is used,
    // else the databases are SQLite files.
    std::optional<ServidorBanco> servidor;
};

// Makes the data folder "DADOS" of a new store in the program folder: the main database
// "MERCADO.mdb" with every table, the configuration database "CFGTVL20.MDB" with its default
// items and two operators (1, the manager, with every right; 2, a read-only stock operator) and
// the stock-movement journal "PROD_MOVIMENTACAO.MDB"; with `demo`, the demo catalogue too.
// Refuses when any of these databases exists already (as a file, or as a schema on the
// server). On failure nothing of the new store is left behind and the reason is in *erro.
bool criarLoja(const QString& programFolder, const OpcoesLoja& opcoes, QString* erro = nullptr);

} // namespace kv
