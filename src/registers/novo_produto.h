#pragma once

#include "platform/money.h"
#include "product/composicao.h"
#include "product/etiquetas_servico.h"
#include "product/ficha_produto.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The data side of the new-product register `cprodut`: the code rules, the look-ups its boxes
// make while the operator types, its product and free-code lists, and the save. Free of widgets.

// --- The code box ---------------------------------------------------------------------------

// The code box holds digits only (an empty box passes). Not named somenteDigitos: that name
// is utilities.h's digit extractor.
bool codigoSomenteDigitos(const QString& texto);

// The 12-digit product code of a typed code of digits: 7 or more digits are zero-filled to 13
// and lose the last one (the check digit typed with them); a shorter code longer than
// configuration item 23 (`item23`, a number; empty counts 0) loses its last digit too; the rest
// is zero-filled to 12. "7891234567895" gives "789123456789", "123" with item 23 empty gives
// "000000000012".
QString codigoDoCadastro(const QString& digitado, const QString& item23);

// Whether a typed code's check digit agrees with its code: wherever `codigoDoCadastro` drops
// the last digit as the typed check digit (7 to 13 digits, or a shorter code longer than item
// 23), that digit must be the one the product code gives. The zero fill leaves the EAN-13 digit
// of an EAN-8 or UPC-A code as its own. A code whose every digit is kept carries none and agrees.
bool digitoConfere(const QString& digitado, const QString& item23);

// The product that holds the 12-digit code or, failing it, a code that reads as the same number
// (stored without the zero fill, up to `maiorCodigo` characters): every look-up by number would
// take the two for one product, and the new one's save would clear the other's histories.
struct ProdutoCadastrado {
    QString cod_produto;
    QString digito;
    QString descricao;
};
std::optional<ProdutoCadastrado> produtoCadastrado(Database& db, const QString& codigo,
                                                   int maiorCodigo);

// Whether a product holds the typed code zero-filled to 12, or its number as produtoCadastrado
// finds it: the live red mark of the code box, one look-up on the code's index per key.
bool codigoCadastrado(Database& db, const QString& digitado, int maiorCodigo);

// Whether a product has this description, compared as the catalogue compares descriptions
// (without regard to letter case, blanks around it ignored).
bool descricaoCadastrada(Database& db, const QString& descricao);

// --- Prices ---------------------------------------------------------------------------------

// The amount typed in a box, for the figures the window works out as the operator types: "," or
// "." as the decimal mark; an empty box, or one that is not a number (the save refuses it with
// a message), gives 0.
Money valorCaixa(const QString& texto);

// Sale price of a cost with a markup percent: cost + cost x markup / 100.
Money precoPorMarkup(Money custo, Money markup);
// Cost of a sale price with a markup percent: price - price x markup / 100.
Money custoPorMarkup(Money preco, Money markup);
// The "% Lucro" of a cost and a price: the markup 100 x (price - cost) / cost, to the cent. The
// cost is not 0.
Money lucroPorPrecos(Money custo, Money preco);

// --- The product list -----------------------------------------------------------------------

// A product as the list shows it; the margin absent where the product stores none.
struct LinhaListaCadastro {
    QString cod_produto;
    QString digito;
    QString descricao;
    Money custo;
    Money venda;
    std::optional<Money> percentual_lucro;
};

// Every product, in no particular order (the lists keep themselves sorted by their text). Reads
// only: a product without a margin lists 0.00 and keeps its empty column. Throws DbError.
std::vector<LinhaListaCadastro> listaCadastro(Database& db);

// The code-led entry: code and check digit in 14, the upper-cased description in 40, a blank,
// cost, blank, price, each "0.00" right-aligned in 10, a blank, the margin "0.00" in 7.
QString entradaPorCodigo(const LinhaListaCadastro& l);
// The description-led entry: the upper-cased description in 41, code and trimmed check digit in
// 13, then the same three numbers.
QString entradaPorDescricao(const LinhaListaCadastro& l);

// --- Free codes -----------------------------------------------------------------------------

// The gaps below the highest product code, from 1 upward: each gap counts toward `limite`, and
// the walk stops once more than `limite` were counted; a gap that a deactivated product holds
// counts but is not listed. Nothing above the highest code; nothing at all under 14 products.
// Throws DbError.
std::vector<qint64> codigosVaziosCadastro(Database& db, int limite);

// --- The save -------------------------------------------------------------------------------

// The register's boxes as typed; the save reads their numbers under the boxes' captions.
struct NovoProduto {
    QString cod_produto; // 12 digits, from the code check
    QString digito;
    QString descricao;
    QString fornecedor; // FORNECEDORES.FANTASIA
    QString grupo;      // GRUPOS.DESCRICAO
    QString unidade;
    QString situacao_tributaria; // "1" to "12"
    QString estoque_atual;       // the opening stock
    QString estoque_minimo;
    QString preco_compra;
    QString preco_venda;
    QString descricao_abreviada;
    QString percentual_lucro; // empty leaves the column empty
    QString validade;
    QString salao;
    QString deposito;
    QString aplicacao; // "Obs."
    QString sif;
    QString cliente_mais;
    QString qt_maxima; // PRECO2, "0" = no limit
    bool etiqueta_grande = false;
    bool pede_supervisor = false;
    QString sazonalidade; // the season text: names each followed by "-"
    // The tax grid's cells; PIS, COFINS and IPI are rates, stored in their plain number form.
    QString pis, cofins, ipi, cfop, genero, cest, ncm;
    // The special-price grid's rows, as typed; a row without a name is skipped while it holds
    // no price and no quantity, and refuses the save otherwise.
    std::vector<PrecoEspecialTela> precos_especiais;
    // The kit panel's rows when it was left by "Gravar TUDO e sair", in the grid's order.
    std::optional<QList<LinhaComposicao>> kit;
};

// Saves the product as a new row, in one transaction: the rows that an earlier product left
// under the code (in either of its forms) removed first, the product with the next price-list
// number, its price, cost and sale histories, special prices, kit, supplier link (when a
// supplier is given), the opening-stock entry "Entrada no cadastro" and the change mark; the
// audit record is appended after the commit. A margin given is stored as the cost and price
// stored give it (lucroPorPrecos) when both are given. Refused, with nothing written, when the
// operator may not save products, the code is taken, the unit or the tax situation is not one
// the product record takes (recusaUnidade, situacaoTributariaAceita), the group or the supplier
// given is not registered or a typed number is not one its field takes; any failure rolls
// everything back and says "Ocorreu o erro: ". Where the store keeps its stock apart (item 28
// "S") the stock stored is the sales floor plus the store-room, and a stock typed otherwise
// refuses the save; a special price without its kind's name, or a kit component no longer
// registered, refuses it too.
ResultadoFicha gravarNovoProduto(App& app, const NovoProduto& p);

} // namespace kv
