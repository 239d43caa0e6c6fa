#pragma once

#include "platform/money.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class QSqlQuery;

namespace kv {

class Database;

// The posted invoices of a period as the invoice listings show them, one line per invoice:
// viewnota by issue date, viewnot2 by entry date (every invoice of value, or its bonus invoices
// only).
enum class ListaNotas { PorEmissao, PorEntrada, Bonificacoes };

// The filters of both listings.
struct FiltroNotas {
    QString inicio;     // "YYYY-MM-DD", the first day
    QString fim;        // "YYYY-MM-DD", the last day
    QString fornecedor; // part of the company name; empty or "(Todos)" for every supplier
    QString grupo;      // the group's description; empty for every group
};

// A statement and its values.
struct ConsultaNotas {
    QString sql;
    QVariantList parametros;
};

// A typed "dd/mm/yyyy" as the tables store dates; empty when it is no date.
QString dataParaConsulta(const QString& digitada);
// Whether an invoice number marks bonus goods ("123(BONIF)").
bool notaDeBonificacao(const QString& numero);

// The invoice rows of the period, in listing order: the date, RAZAOSOCIAL, NNOTA, SERIE,
// VALTOTAL, nomedooperador, OBSERVACAO and CGCFORNECEDOR of every item row.
ConsultaNotas consultaNotas(ListaNotas lista, const FiltroNotas& filtro);

// Turns the rows of consultaNotas into the lines of an invoice grid: the first row of each
// invoice (supplier, number and series, as posting tells invoices apart) fills its line, the
// others are skipped; the total sums the values listed, bonus invoices by entry date only when
// `somarBonificacoes`.
class LinhasNotas {
public:
    explicit LinhasNotas(ListaNotas lista, bool somarBonificacoes = false);

    // The cells of the line a row adds, 1 to 8 (1 to 6 for bonus invoices only); none for a
    // further row of an invoice listed already.
    std::optional<QStringList> ler(const QSqlQuery& registro);

    Money total() const { return total_; }
    int linhas() const { return linhas_; }
    // The lines (1-based) whose value cell is painted green.
    const QList<int>& verdes() const { return verdes_; }

private:
    ListaNotas lista_;
    bool somarBonificacoes_;
    QSet<QString> vistas_;
    QString ultima_;
    Money total_;
    int linhas_ = 0;
    QList<int> verdes_;
};

// The whole listing, as the windows fill their grids.
struct LinhasListadas {
    QList<QStringList> linhas;
    QList<int> verdes;
    Money total;
};
LinhasListadas listarNotas(Database& db, ListaNotas lista, const FiltroNotas& filtro,
                           bool somarBonificacoes = false);

// The received product lines of the period (viewnot2's second tab): DESCRICAO, DATAENTRADA,
// RAZAOSOCIAL, NNOTA, DEMISSA, QUANTIDADE, PRECOCUSTO and VALTOTAL, once per supplier and set of
// these values, by description. The group applies unless `somenteBonificacoes`, which lists
// bonus invoices, cancelled entries too.
ConsultaNotas consultaRecebimentos(const FiltroNotas& filtro, bool somenteBonificacoes);

// The rows of consultaRecebimentos as the lines of GRID3: each product's lines (its description
// on the first), a line with its subtotal in column 8, and a last line with the grand total.
// An empty result gives no line.
class LinhasRecebimentos {
public:
    void ler(const QSqlQuery& registro);
    // The lines, the last subtotal and the grand total closing them.
    QList<QStringList> concluir();

private:
    void fecharProduto();

    QList<QStringList> linhas_;
    std::optional<QString> produto_;
    Money subtotal_;
    Money total_;
};

// Runs consultaRecebimentos; `aCadaRegistro` is called for every row read.
QList<QStringList> listarRecebimentos(Database& db, const FiltroNotas& filtro,
                                      bool somenteBonificacoes,
                                      const std::function<void()>& aCadaRegistro = {});

// The item rows consultaRecebimentos groups, for the progress window: counting the groups would
// cost as much as the listing, and lines repeated whole within an invoice are rare.
ConsultaNotas contagemRecebimentos(const FiltroNotas& filtro, bool somenteBonificacoes);

} // namespace kv
