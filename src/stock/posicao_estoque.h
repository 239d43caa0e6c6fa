#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class QSqlQuery;

namespace kv {

class App;
class Database;

// The stock valuation of the stock-position window, its valuation pass and its Excel export:
// one row per product with the value of its quantity at cost and at sale price.

// What the valuation reads of a product (PRODUTOS) or of its copy in a daily snapshot (ESTOQUE).
struct ProdutoPosicao {
    QString codigo;
    QString digito;
    QString descricao;
    QString fornecedor;
    QString grupo;
    QString unidade;
    std::optional<double> estoque; // empty (NULL) quantity
    Money precoCompra;
    Money precoVenda;
    Money precoPromocao;
    double promocaoAtiva = 0;
};
// The fields above by name from a row of PRODUTOS or ESTOQUE.
ProdutoPosicao produtoPosicao(const QSqlQuery& registro);

// The listings differ in how they show the quantity, when they show the promotion price, whether
// they fill the unit column and when the markup is forced to 0.
enum class ListagemPosicao {
    GrupoAtual, // one entry, current stock
    TodosAtual, // "(Todos)", current stock
    GrupoData,  // one entry, past date
    TodosData,  // "(Todos)", past date
    JuntosData, // "(Todos juntos)", past date
    Excel,      // the workbook export
    PasseValor, // the valuation pass that logs INVENTARIO
};

// One row of the listing grid: the texts of columns 1 to 11, whether column 5 shows the
// promotion price (painted yellow), and the values of columns 7 and 8 as shown (two decimals),
// which the totals add.
struct LinhaPosicao {
    QStringList celulas;
    bool promocao = false;
    Money totalCusto;
    Money totalVenda;
};
// `semPromocao`: "Se&m promoção" is ticked (the normal sale price always).
LinhaPosicao linhaPosicao(const ProdutoPosicao& p, ListagemPosicao listagem, bool semPromocao);

// The markup of a sale value over a cost value, "0.00"; "0.00" under the listing's zero rule
// (cost 0, or 0 and below in the all-group listings and the export).
QString percentualPosicao(Money custo, Money venda, ListagemPosicao listagem);

// The month's snapshot database of a past day (a SQLite file on every engine). False when the
// month has no file: nothing is made, and the listing of that day is empty.
bool abrirFotoEstoque(const App& app, const QDate& dia, Database& foto);

} // namespace kv
