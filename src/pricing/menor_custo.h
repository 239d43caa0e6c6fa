#pragma once

#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

class QSqlQuery;

namespace kv {

class Database;

// The period of the lowest-cost comparison, both days included.
struct PeriodoCusto {
    QDate de;
    QDate ate;
};

// One product of the comparison: the lowest cost paid for it in the period on an invoice, the
// day and supplier of that purchase (the latest one when several share the lowest cost), and the
// product's current cost, last purchase day and sale price.
struct MenorCusto {
    QString codigo; // COD_PRODUTO
    QString digito;
    QString descricao;
    QString grupo;
    Money preco;
    QString data; // ISO day
    QString fornecedor;
    std::optional<Money> precoCompra; // none when the product has no cost stored
    QString dataUltimaCompra;         // as stored: ISO, or empty
    std::optional<Money> precoVenda;
};

struct ConsultaMenorCusto {
    QString sql;
    QVariantList parametros;
};

// In place of the stored query PRECOMINIMO, with the period as values of its own rather than
// the shared row of INTERVALO: per product, the purchases of the period that carry an invoice
// number and a cost above zero, the lowest cost winning and, among equal costs, the latest day
// and time. Rows by description, then code.
// The products of one group (PRODUTOS.GRUPO equal to `grupo`).
ConsultaMenorCusto consultaMenorCustoDoGrupo(const PeriodoCusto& periodo, const QString& grupo);
// One product by its code.
ConsultaMenorCusto consultaMenorCustoDoProduto(const PeriodoCusto& periodo, const QString& codigo);
// Every product of the catalogue.
ConsultaMenorCusto consultaMenorCustoDeTodos(const PeriodoCusto& periodo);

// A row of those queries.
MenorCusto lerMenorCusto(const QSqlQuery& registro);

// The queries run and read. Throw DbError.
std::vector<MenorCusto> menoresCustosDoGrupo(Database& mercado, const PeriodoCusto& periodo,
                                             const QString& grupo);
// The products of the groups listed, group after group in the list's order. A few groups are
// read one statement each; more in one pass over the catalogue, which costs less than a
// statement per group once several are chosen.
std::vector<MenorCusto> menoresCustosDosGrupos(Database& mercado, const PeriodoCusto& periodo,
                                               const QStringList& grupos);
std::optional<MenorCusto> menorCustoDoProduto(Database& mercado, const PeriodoCusto& periodo,
                                              const QString& codigo);
// Every product with a purchase in the period, by code.
QHash<QString, MenorCusto> menoresCustosPorCodigo(Database& mercado, const PeriodoCusto& periodo);

// Which side of a row is painted yellow: the lowest cost's (columns 3 to 5) when it was below
// the current cost, the current cost's (6 to 8) when above, none when equal or without cost.
enum class LadoMaisBarato { Nenhum, Anterior, Atual };
LadoMaisBarato ladoMaisBarato(const MenorCusto& m);

// The eleven cells of the grid: code and digit, description, lowest cost, its day, supplier,
// current cost, last purchase day, the same supplier, "% Difer.", sale price, "% Lucro". The
// percentages are empty when the current cost is zero or missing.
QStringList celulasMenorCusto(const MenorCusto& m);

// Writes the period into the one row of INTERVALO (added when the table is empty), as ISO days,
// in one transaction. Throws DbError, having written nothing.
void gravarIntervalo(Database& mercado, const PeriodoCusto& periodo);

} // namespace kv
