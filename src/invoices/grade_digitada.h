#pragma once

#include "invoices/lancamento.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "registers/fornecedores.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class Database;
class GridModel;

// The columns of the full typed window's item grid `grid1`.
namespace col_digitada {
inline constexpr int Codigo = 1;        // "CódigoDígito": typed 13 digits, looked up code-digit
inline constexpr int CodFornecedor = 2; // "Cod.Forn."
inline constexpr int Descricao = 3;
inline constexpr int Unidades = 4;   // "Unid.": units per package
inline constexpr int Quantidade = 5; // "Qt.": packages
inline constexpr int QtdTotal = 6;   // "Qtd.Tot." = column 4 x column 5
inline constexpr int Valor = 7;      // "Valor R$": the line value
inline constexpr int PCusto = 8;     // column 7 / column 6
inline constexpr int QtAtual = 9;    // the product's stock
inline constexpr int CAtual = 10;    // the product's cost before the invoice
inline constexpr int Acrescimo = 11; // "+/- % " on the cost
inline constexpr int PUnitario = 12; // the adjusted unit cost, which posting takes
inline constexpr int Total = 13;     // column 12 x column 6
inline constexpr int PAtual = 14;    // the product's sale price before the invoice
inline constexpr int PercLucro = 15;
inline constexpr int PSugerido = 16;
inline constexpr int PrecoGerado = 17; // hidden copy of the computed suggested price
inline constexpr int Aliquota = 18;
inline constexpr int Promocao = 19;
inline constexpr int Pis = 20;
inline constexpr int Cofins = 21;
inline constexpr int Ipi = 22;
inline constexpr int Cfop = 23;
inline constexpr int Cst = 24;
inline constexpr int Ncm = 25;
inline constexpr int BaseIcms = 26;
inline constexpr int ValorIcms = 27;
inline constexpr int Colunas = 27;
} // namespace col_digitada

// The rules of the full typed window's item grid, free of widgets: what leaving each cell
// writes into the row, the code check, the product and supplier-link look-ups, the items
// total, the check before posting and the invoice that posting takes. The window calls them on
// its grid's cells and moves the cursor as they say; tests call them on a bare GridModel.
namespace grade_digitada {

inline const QColor kAmarelo{255, 255, 0};
inline const QColor kBranco{255, 255, 255};

QString titulo(int col);
// Label3: each of the twelve tax situations with a description, as its number, "-", the
// description and a blank; empty when ALIQUOTA has no rows.
QString legendaAliquotas(Database& db);
// The grid made ready: 27 columns with their captions and one empty row.
void preparar(GridModel& g);
// An empty row added at the bottom; returns its number.
int adicionarLinha(GridModel& g);
// Every cell of the row emptied, on a white background.
void esvaziarLinha(GridModel& g, int linha);
// EXCLUIRITEM: the row deleted, the grid keeping at least one (empty) row.
void excluirLinha(GridModel& g, int linha);
// Whether the grid holds an item: more than one row, or one row with a code.
bool temItens(const GridModel& g);

// The code cell checked: its digits (a looked-up "000000000012-3" counts as its 13 digits)
// padded with zeros to 13, whose last digit must be the EAN-13 check digit of the first 12.
// A code of value 0 is none.
// The 13 digits; no value for a code to refuse (no digits, letters, more than 13 digits or a
// wrong check digit).
std::optional<QString> validarCodigo(const QString& celula);

// A product as the grid shows it.
struct ProdutoDigitado {
    QString codigo; // 12 digits
    QString digito;
    QString descricao;
    QString grupo;
    double estoque = 0;
    Money precoCompra;
    Money precoVenda;
    double percentualLucro = 0;
    QString situacaoTributaria;
    qint64 promocaoAtiva = 0;
    Money precoPromocao;
    // The ICMS base and value of the last invoice posted, "0.00"; empty when none was kept.
    QString pis, cofins, ipi, cfop, genero, ncm, baseIcms, valorIcms;
};
// The product whose code is the first 12 characters of `celula`.
std::optional<ProdutoDigitado> lerProduto(Database& db, const QString& celula);
// The group's profit percent (0 when the group has none, does not exist, or the store's groups
// keep no percent).
double percentualDoGrupo(Database& db, const QString& grupo);

// A code found: column 1 the code, "-" and the check digit, column 3 the description.
void preencherProduto(GridModel& g, int linha, const ProdutoDigitado& p);

// A supplier's item code linked to a product (CODIGODOFORNECEDOR), however the link stored the
// code (condicaoCodigoDoFornecedor).
struct Vinculo {
    QString cod_produto; // code and check digit without leading zeros
    QString pis, cofins, ipi, cfop, genero, ncm, baseIcms, valorIcms;
};
std::optional<Vinculo> vinculo(Database& db, qint64 fornecedor, const QString& codigoItem);
// Step 9: columns 20 to 27 take each tax of the link that reads as a number above 0, and
// column 1 the linked product.
void preencherVinculo(GridModel& g, int linha, const Vinculo& v);
// APAGARCODIGO: the links of the supplier's item code `codigoItem`; their number, and their
// removal in one transaction, only while they are still the `contados` links counted before
// the question: false, nothing deleted, when another machine added or deleted one since.
int contarVinculos(Database& db, qint64 fornecedor, const QString& codigoItem);
bool apagarVinculos(Database& db, qint64 fornecedor, const QString& codigoItem, int contados);

// Step 12, column 5 left: false when it reads 0 (column 6 emptied); otherwise column 6 =
// column 4 x column 5 as a plain number.
bool calcularQuantidadeTotal(GridModel& g, int linha);
// Step 13, column 7 left holding a value: column 7 "0.00", column 8 = column 7 / column 6, and
// from the product the stock (column 9), the cost (10) and the sale price (14 and 16). Only
// the grid changes: stock moves when the invoice is posted.
void calcularValor(GridModel& g, int linha, const std::optional<ProdutoDigitado>& p);
// Step 14, column 11 left: the adjusted cost (12) and its total (13); from the product the
// promotion (19, yellow while active; white otherwise unless `manterCorPromocao`), the tax
// situation (18), the profit percent L (the product's, else its group's) into column 15 and the
// suggested price (column 12 raised by L, or the sale price when L is 0) into 16 and 17.
// Without a product, columns 14 to 19 are emptied. `completar` (the cursor went on to column
// 12) empties columns 20 to 27 and writes the product's taxes into 20 to 25.
void calcularAcrescimo(GridModel& g, int linha, const std::optional<ProdutoDigitado>& p,
                       double percentualGrupo, bool manterCorPromocao, bool completar);
// Step 15: column 15 as "000", column 16 = column 12 raised by it.
void calcularPelaMargem(GridModel& g, int linha);
// Step 16: column 15 = the profit of column 16 over column 12, "0.00".
void calcularPeloPreco(GridModel& g, int linha);

// A row whose line value is typed, worked out again after a cell its cost follows from (units,
// packages) changed: the total units, the cost, the adjusted cost, the line total and the
// suggested price, as leaving the value and the cost adjustment work them out. False, computing
// nothing, while the row has no packages or no value.
bool recalcularLinha(GridModel& g, int linha, const std::optional<ProdutoDigitado>& p,
                     double percentualGrupo, bool manterCorPromocao);

// A row whose code now names another product: every cell that came from the old product or was
// worked out from it is emptied, the new product's code and description go in, and from the
// operator's own cells (units, packages, line value, +/- %) the row is worked out again for it,
// as leaving those cells in turn does.
void recarregarLinha(GridModel& g, int linha, const ProdutoDigitado& p, double percentualGrupo,
                     bool manterCorPromocao);

// The items total: column 7 over all rows.
Money somaValores(const GridModel& g);
// As Text1(9) shows it: "0.00" right-aligned in 20 characters.
QString textoTotal(Money total);

// How a column the operator types a number into is read: units and packages are quantities,
// the line value and the suggested price money, the cost adjustment ("+/- % ") and the profit
// percent percentages that may be negative (a cut, a price below the cost). No value for the
// other columns.
std::optional<RegraNumero> regraDigitada(int col);

// Column 15 typed: the whole percent in at least three digits ("025").
QString formatoMargem(double percentual);

// The check before posting, one line per problem as List2 shows it ("Item " + row "000 " +
// message + 100 blanks + the column to go to): a row before the last one with a code must hold
// a registered product's code, a description, a total quantity and a line value above 0; empty
// rows at the end are not items. A number typed that does not read is named with its message.
// An invoice without items gets the code line of row 1.
QStringList verificarItens(Database& db, const GridModel& g);
// The item rows: those before the first row without a code.
int linhasItens(const GridModel& g);

// The invoice that posting takes from the grid's item rows.
NotaLancada notaDigitada(const GridModel& g, const CabecalhoLancado& cabecalho,
                         const OpcoesLancamento& opcoes);

// The supplier tab: the FORNECEDORES row of a CNPJ (its digits), fields in the order of
// Text4(1) to Text4(14): CGC, IE, razaosoc, fantasia, endereco, bairro, cidade, cep, uf,
// telefone, fax, contato, Status, Obs.
struct FornecedorDigitado {
    qint64 codigo = 0;
    QStringList campos;
};
std::optional<FornecedorDigitado> lerFornecedor(Database& db, const QString& cnpj);
// How "Gravar" of the supplier tab ended.
struct FornecedorAtualizado {
    bool gravado = false;
    // Why nothing was written when the supplier register refuses the change; none when another
    // machine changed or deleted the row since the read.
    std::optional<RecusaFornecedor> recusa;
};
// "Gravar" of the supplier tab: the fields of `campos` that differ from what `lido` read written
// into the row `lido.codigo` (STATUS through statusGravado), provided it still holds what `lido`
// read and the register's rules (recusaAlteracaoFornecedor) take the change; otherwise nothing
// is written. Throws DbError, writing nothing, also for a STATUS that is no count of days.
FornecedorAtualizado atualizarFornecedor(Database& db, const FornecedorDigitado& lido,
                                         const QStringList& campos);

} // namespace grade_digitada

} // namespace kv
