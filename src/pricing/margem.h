#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class Database;

// What the margin report asks for: a period (both days included), one group of the exits or
// all (empty), and its three options.
struct FiltroMargem {
    QDate de;
    QDate ate;
    QString grupo;
    bool agrupar = false;    // one row per code, group and description
    bool custoAtual = false; // the product's purchase price when it has one above 0
    bool grupoAtual = false; // the product's group when it has one
};

// One row of the report: an exit, or the sums of a product's exits. Sale and cost values are
// whole cents, each exit rounded on its own.
struct LinhaMargem {
    QString codigo;
    QString descricao;
    QString grupo;
    double quantidade = 0;
    Money custo; // quantity times the unit cost
    Money venda; // quantity times the sale price

    Money lucro() const { return venda - custo; }
};

struct ResultadoMargem {
    std::vector<LinhaMargem> linhas; // in code order; none with a zero quantity
    Money totalCusto;
    // The listed rows' sales with a group chosen; with all groups, the whole store's sales of
    // the period in `tvendas`.
    Money totalVenda;

    Money lucro() const { return totalVenda - totalCusto; }
};

// The report over the main database's SAIDAS (and PRODUTOS, tvendas): exits whose code has a
// numeric value above 0, per exit in code order (date order within a code) or summed per
// code, group and description. Throws DbError.
ResultadoMargem calcularMargem(Database& mercado, const FiltroMargem& filtro);

// part x 100 / base, rounded once to two decimals, half away from zero; nothing when the base
// is zero.
std::optional<Money> percentualMargem(Money parte, Money base);

// The eleven grid cells of a row.
QStringList celulasMargem(const LinhaMargem& linha);
// The totals row's eleven cells.
QStringList celulasTotais(const ResultadoMargem& r);
// "Markup do Grupo 12.50%             Margem do Grupo 11.11%"; 0.00 for a zero total.
QString rotuloMargem(const ResultadoMargem& r);

} // namespace kv
