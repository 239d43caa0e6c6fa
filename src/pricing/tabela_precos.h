#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kv {

class Database;

// The filters of the sale-price table: one group (empty: every group), and whether products
// without a sale price or without stock are left out.
struct FiltroTabelaPrecos {
    QString grupo;
    bool excetoPrecoZero = true;
    bool excetoQuantidadeZero = true;
};

// The products query of the sale-price table, code order, with its bound parameters: a group
// description is a parameter, so any text (an apostrophe included) lists its products.
struct ConsultaTabelaPrecos {
    QString sql;
    QVariantList parametros;
};
ConsultaTabelaPrecos consultaTabelaPrecos(const FiltroTabelaPrecos& filtro);

// The special prices of the listed products, in one query: for each product code, its price
// for each kind name (first by SEQUENCIA when a kind repeats), names compared trimmed and
// without case. Throws DbError.
using PrecosPorTipo = QHash<QString, QHash<QString, qint64>>;
PrecosPorTipo precosEspeciaisDaTabela(Database& db, const FiltroTabelaPrecos& filtro);

} // namespace kv
