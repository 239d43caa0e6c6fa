#pragma once

#include "invoices/lancamento.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kv {

class Database;
class GridModel;

// The columns of the simplified entry window's item grid `grid_itens`.
namespace col_simples {
inline constexpr int Codigo = 1; // 12 digits and the check digit
inline constexpr int Descricao = 2;
inline constexpr int UndEmb = 3; // units per package
inline constexpr int Qtd = 4;    // packages
inline constexpr int UndVenda = 5;
inline constexpr int QtdTot = 6;
inline constexpr int ValorEmb = 7; // price of one package
inline constexpr int PCusto = 8;
inline constexpr int CustoTot = 9;
inline constexpr int QtAtual = 10;
inline constexpr int CAtual = 11;
inline constexpr int PAtual = 12;
inline constexpr int CustoMedio = 13;
inline constexpr int PercLucro = 14;
inline constexpr int PVenda = 15;
inline constexpr int Total = 15;
} // namespace col_simples

// The rules of the simplified entry window `Form_NfeEntradas`, on the cells of its item grid
// (row 0 the captions, items from row 1), free of widgets.
namespace grade_simplificada {

// Colours the window paints; an invalid colour is the grid's own background.
inline const QColor kVermelho{255, 0, 0};
inline const QColor kVerdeClaro{128, 255, 128};
inline const QColor kAmareloClaro{255, 255, 192};
inline const QColor kCinza{192, 192, 192};
inline const QColor kAmarelo{255, 255, 0};
inline const QColor kVermelhoClaro{255, 128, 128};

QString titulo(int col);
// The captions in row 0.
void titular(GridModel& grade);

// A code typed into column 1 as the code look-up takes it: up to 12 digits become 12 digits and
// their check digit; 13 digits are taken when their check digit is right. No value for a code
// to refuse: zero, letters, 14 characters or more, a wrong check digit.
std::optional<QString> codigoCompleto(const QString& texto);

// What the code look-up finds of a product.
struct ProdutoItem {
    QString descricao;
    double estoque = 0;
    Money compra;
    Money venda;
};
// The product of a code (12 digits, the check digit after them ignored). Throws DbError.
std::optional<ProdutoItem> produtoDoItem(Database& db, const QString& codigoDigito);

// `Procura_item` on row `linha`: a refused code empties its cell and paints it red; a valid one
// is written in full and painted light green, and the product's description, stock, cost and
// sale price fill the row; an unknown code empties those cells, so that nothing of another
// product stays. Throws DbError.
void procurarItem(Database& db, GridModel& grade, int linha);

// The rows holding the items: every row of the grid.
int linhasItens(const GridModel& grade);
// The items total: the line costs of every row.
Money totalItens(const GridModel& grade);
// `Label5(4)`'s caption: "Total dos Itens R$  " and the total.
QString legendaTotal(Money total);

// How a column the operator types a number into is read: units per package and packages are
// quantities, the package price and the sale price money, "% L" a percentage that may be
// negative (a price below the cost). No value for the other columns.
std::optional<RegraNumero> regraDigitada(int col);
// Why the row's line cost (packages x package price) cannot be worked out: it passes the
// largest amount. Empty when it can.
QString custoAlemDoLimite(const GridModel& grade, int linha);
// `recalcula_grid1_com_check4` for one row with a code: total units, unit cost, line cost and
// the average cost over the stock at its cost, the earlier rows of the same product received
// first, as the posting receives them; then every later row, so that the rows of the product
// this row holds, and of the one it held before its code changed, follow. A row whose
// numbers were refused is left as it is. When the cost the price rule works on ("P.Custo" with
// `custoDaNota`, else "Custo Médio") changes, "% L" is worked out again from the sale price kept.
void recalcular(GridModel& grade, int linha, bool custoDaNota);

// The price rule on leaving "% L" (col 14) or "P.Venda" (col 15), over the unit cost
// (`custoDaNota`, "P.Custo da nfe") or the average cost.
void regraPreco(GridModel& grade, int linha, int col, bool custoDaNota);

// `xValidacao`: one line per failing test of every row (a number typed that does not read named
// with its message), in the check list's form ("Item 001 " +
// message + 100 blanks + the column to go to). `cadastrado` says whether a code cell holds a
// registered product.
QStringList xValidacao(const GridModel& grade,
                       const std::function<bool(const QString& codigo)>& cadastrado);
// The row and column a check-list line leads to; 0 when it names none.
struct Destino {
    int linha = 0;
    int col = 0;
};
Destino destinoDaLinha(const QString& linha);

// Whether the items total differs from the typed total by more than the 5.00 tolerated.
bool foraDaTolerancia(Money itens, Money digitado);

// The supplier search: suppliers whose company name (or trade name) starts with `inicio`, in
// any case, in that column's order.
struct FornecedorListado {
    QString cgc;
    QString razaosoc;
    QString fantasia;
};
QList<FornecedorListado> fornecedoresPorInicio(Database& db, const QString& inicio,
                                               bool porFantasia);

// The invoice as posting takes it: every row up to the first without a code, each valued from
// its cells; the product keeps "P.Custo" or "Custo Médio" by the cost option, the average
// worked out again by the posting over the stock and cost stored then.
NotaLancada notaLancada(const GridModel& grade, const CabecalhoLancado& cabecalho,
                        const OpcoesLancamento& opcoes, bool custoDaNota);

} // namespace grade_simplificada

} // namespace kv
