#pragma once

#include "product/etiquetas_servico.h"
#include "product/ficha_produto.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The data side of the simplified product register `Form_Produtos`: one product as its boxes
// show it, loaded, saved and deleted. Free of widgets.

// The record as the boxes hold it: texts as typed or as loaded.
struct ProdutoSimplificado {
    QString cod_produto;          // Text1(0): 12 digits once formatted
    QString digito;               // Label5
    QString descricao;            // Text1(1)
    QString descricao_abreviada;  // Text1(2)
    QString preco_compra;         // Text1(3), "0.00"
    QString percentual_lucro;     // Text1(4), "0.00"
    QString preco_venda;          // Text1(5), "0.00"
    QString preco_promocao;       // Text1(6), "0.00"
    bool promocao_ativa = false;  // Check1
    QString cliente_mais;         // Text1(7), "0.00"
    QString estoque_minimo;       // Text1(8)
    QString estoque_seguranca;    // Text1(9)
    QString estoque_atual;        // Text1(12): shown "0.000"; a new product's opening stock
    QString validade;             // Text1(14)
    QString ncm, cest, cfop;      // Text1(15), (16), (17)
    QString genero;               // Text1(18): CST or CSOSN
    QString aliq_nac, fcp, mva;   // Text1(19), (20), (21)
    QString cst_ipi, ipi;         // Text1(23), (24)
    QString cst_pis, pis;         // Text1(25), (26)
    QString cst_cofins, cofins;   // Text1(27), (28)
    QString origem;               // ORIGEM: the origin's digit
    QString fornecedor;           // Combo1(0): FORNECEDORES.FANTASIA
    QString grupo;                // Combo1(1): GRUPOS.DESCRICAO
    QString unidade;              // Combo3
    bool pede_supervisor = false; // Check2: UNIT1
    QString sazonalidade;         // the season text: upper-cased names, each followed by "-"
    // Every special price of the product, in SEQUENCIA order (columns 1 to 3 of the grid).
    std::vector<PrecoEspecialTela> precos_especiais;
    friend bool operator==(const ProdutoSimplificado&, const ProdutoSimplificado&) = default;
};

// The code box's code as a product's key: its number zero-filled to 12 digits ("123" gives
// "000000000123"); empty when it holds no code above 0.
QString codigoFormatado(const QString& caixa);

struct DonoDoCodigo;

// The refusal of a new product under a code another product keeps: "Este código já esta em uso
// no produto: " and its description, or the deactivated product's refusal.
QString mensagemCodigoOcupado(const DonoDoCodigo& dono);

// The product with this code (formatted to 12 digits first), with its special prices; none when
// no product has it.
std::optional<ProdutoSimplificado> carregarProdutoSimplificado(Database& db, const QString& codigo);

// The record to save from what the boxes hold (`tela`): a box left as it showed the product on
// loading (`mostrado`) keeps the value read (`lido`), where the box could not show it whole (a
// description longer than the box).
ProdutoSimplificado manterNaoDigitados(ProdutoSimplificado tela,
                                       const ProdutoSimplificado& mostrado,
                                       const ProdutoSimplificado& lido);

// Saves the record in one transaction: creating (`criando`) adds the product row under the
// formatted code with its check digit and receives its opening stock (the stock box) as an
// increase logged "PRODUTO NOVO"; editing updates the product. Either way the change flags,
// the special prices, the season text, the tax situation, the cost and sale-price histories and
// the audit records, as the register writes them. A code a product keeps when creating, in
// either spelling or deactivated (donoDoCodigo), refuses the save with mensagemCodigoOcupado(),
// having written nothing; any failure rolls everything back and says "Ocorreu o erro: ". An edit of
// the product as `lido` showed it is refused with mensagemOutraMaquina() (and `recarregar`)
// when another machine changed the product since.
ResultadoFicha gravarProdutoSimplificado(App& app, const ProdutoSimplificado& p, bool criando,
                                         const std::optional<ProdutoSimplificado>& lido = {});

} // namespace kv
