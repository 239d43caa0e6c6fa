#pragma once

#include "invoices/copias_nota.h"
#include "invoices/registros_nota.h"
#include "platform/money.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

class App;
class GridModel;
class NotaTrabalho;

// Posting an incoming invoice: one engine for the three entry windows (the XML window, the full
// typed window and the simplified typed window), which hand it what their grids and boxes hold.
// The whole posting is one transaction on the main database, with the movement journal and the
// DF-e database attached to it: it is stored whole or not at all.

// The mark of an item's quantity cell ("Qt.Total" / "Qtd.Tot."), from its back colour: yellow
// (255, 255, 0) or dark yellow (128, 128, 0).
enum class MarcaQuantidade { Nenhuma, Amarela, AmareloEscuro };
MarcaQuantidade marcaDaCor(const QColor& cor);

// One item row, as the window's grid holds it, named after what each value becomes. Money and
// quantities are the cells' numeric values; the tax cells stay texts.
struct ItemLancado {
    QString codigo;         // the code cell: 12 digits and the check digit
    QString cod_fornecedor; // "Cod.Forn."; empty in the simplified window
    QString descricao;
    QString grupo;   // "Grupo" (XML); the others take the product's
    QString unidade; // "UN" (XML): the product's unit; the typed windows leave it empty
    // "Un. Emb" / "Unid." as text: NFISCAL's unit of a product the XML window creates and of
    // every item of the full typed window.
    QString un_embalagem;
    double quantidade = 0;       // NFISCAL.QTD: "Quant." / "Qt." / "Qtd.Tot."
    double quantidade_total = 0; // units entering stock: "Qt.Total" / "Qtd.Tot."
    MarcaQuantidade marca = MarcaQuantidade::Nenhuma;
    Money valor;          // NFISCAL.VALOR: "V.Total" / "Valor R$" / "Valor Emb"
    Money total;          // NFISCAL.TOTAL: "V.Total" / "Total R$" / "Custo Tot."
    Money preco_custo;    // NFISCAL.PRECOCUSTO: "V.Unitário" / "P.Custo" / "P.Custo"
    Money preco_final;    // NFISCAL.PRECOFINAL: "Venda Atual" / "P.Unitário" / "P.Custo"
    double acrescimo = 0; // NFISCAL.ACRESCIMO: "% L" / "+/- % "; 0 in the simplified window
    // The item's unit cost: MEDIACUSTO.PRECO and ULTPRECOCUSTO ("V.Unitário" / "P.Unitário" /
    // "P.Custo").
    Money custo_unitario;
    // The cost that becomes the product's PRECOCOMPRA: the column the XML window's cost option
    // chose, "P.Unitário" (full), "P.Custo" or "Custo Médio" by Option3 (simplified).
    Money custo_produto;
    // The XML window's "Custo Anterior" and "Custo Médio" and the simplified window's "Custo
    // Médio" work custo_produto out from the product's cost and stock read at load or look-up;
    // the posting works it out again from the stored ones (another machine may have changed
    // them), the average over `total` and `quantidade_total`. A cost typed over stays as typed.
    enum class Base { Celula, CustoAnterior, CustoMedio } base_custo = Base::Celula;
    Money venda_atual;           // "Venda Atual" / "P.Atual": the sale price the grid showed
    double percentual_lucro = 0; // "% L"
    Money venda;                 // the new sale price: "V.Sugerido" / "P.Sugerido" / "P.Venda"
    QString aliquota;            // "Alíq.": XML, the rate of a new product; full, the situation
    QString pis;
    QString cofins;
    QString ipi;
    QString cfop;
    QString cst; // stored in GENERO
    QString ncm;
    QString cest; // XML only
    QString base_icms;
    QString valor_icms;
};

// The invoice header and what the window read it from.
struct CabecalhoLancado {
    QString cnpj;   // as shown (punctuation kept); COPIANF and NFISCAL take it trimmed
    QString nome;   // the supplier's name
    QString numero; // the invoice number
    QString serie;
    QString emissao; // dd/mm/yyyy as typed
    // Absent in the simplified window, which writes no net, ICMS or IPI value.
    std::optional<Money> valor_liquido;
    std::optional<Money> valor_icms;
    std::optional<Money> valor_ipi;
    Money valor_total;
    // Simplified window: the total typed in Text5(3), which its audit record names (its
    // valor_total is the items total); absent elsewhere.
    std::optional<Money> total_digitado;
    QString observacao;    // Text3 / Text5(4); empty in the XML window
    QString grupo_nota;    // full typed window: Combo2's group, empty for "(Escolha o Grupo)"
    qint64 fornecedor = 0; // the supplier's register code (DFORNEC, CODIGODOFORNECEDOR)
    QString chave;         // XML: the 44-digit access key
    QString caminho_xml;   // XML: the file read, copied to the archive after the commit
    QString pasta_xml_mes; // XML: the month folder of the archive
    QString nome_xml_arquivo;
};

// The window's boxes that posting reads.
struct OpcoesLancamento {
    bool manter_fornecedor = false; // "Não a&lterar último fornecedor"
    bool todos_alterados = false;   // "Todos em alterados" / "&Enviar p/alterados"
    bool bonificacao = false;       // full typed window, "&Bonificação"
    bool manter_custo = false;      // typed windows, "Não &Alterar Preço de Custo"
};

// An invoice ready to post.
struct NotaLancada {
    JanelaEntrada janela = JanelaEntrada::Xml;
    CabecalhoLancado cabecalho;
    OpcoesLancamento opcoes;
    // In grid order; the first item with an empty code ends the list.
    std::vector<ItemLancado> itens;
    // Codes (12 digits) the XML window took from its free-code list: each must still be free,
    // since another machine's list offers the same codes.
    QSet<QString> codigos_livres;
    // The held copy the window took back, deleted by the posting with the one held under the
    // invoice's key: posted under a corrected number, it must not stay held to be posted again.
    std::optional<copias_nota::CopiaLida> copia_tomada;
};

// What a posting did.
struct ResultadoLancamento {
    bool ok = false;
    // Why nothing was written: shown as "Ocorreu o erro: " + erro, or alone for a refusal
    // (an invoice posted already).
    QString erro;
    bool recusada = false; // refused before any write, not failed
    int itens = 0;         // items posted
    QString numero;        // the number as stored ("(BONIF)" appended for a bonus invoice)
    QStringList produtos_criados;
    QStringList auditorias;    // the audit texts, in the order written
    double campo_etiqueta = 0; // the quantity of the last item posted
    // Refused because another machine changed these products' sale prices after the grid
    // showed them: each product's code (12 digits) and its price now.
    struct PrecoRelido {
        QString codigo;
        Money venda;
    };
    std::vector<PrecoRelido> precos_relidos;
};

// A code taken with F1 that another machine registered before this posting.
inline constexpr char kCodigoLivreOcupado[] =
    "o código %1, tirado da lista de códigos livres, foi cadastrado em outra máquina: apague o "
    "código do item e tecle F1 para outro";

// An item's code that belongs to a deactivated product.
inline constexpr char kCodigoDesativado[] =
    "o produto %1 está desativado: reative-o no cadastro de produtos antes de lançar a nota";

// The refusal of an access key posted already.
inline constexpr char kNotaJaLancada[] = "Já existe uma entrada com a chave da NFe selecionada.";
// The typed windows' refusal of an invoice whose supplier, number and series are posted already.
inline constexpr char kNotaDigitadaJaLancada[] = "Nota já lançada.";
// The XML window's refusal of an invoice whose supplier, number and series are posted already,
// through a window or another (a held copy has no access key to tell it by).
inline constexpr char kNotaXmlJaLancada[] =
    "Esta nota já foi lançada: já existe uma entrada com o mesmo CNPJ do fornecedor, número e "
    "série.";

// The refusal of an invoice whose supplier another machine deleted since the window read it.
inline constexpr char kFornecedorExcluido[] =
    "O fornecedor desta nota não está mais cadastrado (foi excluído em outra máquina): cadastre-o "
    "novamente e lance a nota.";

// The refusal of an invoice without its supplier's CNPJ or its number.
inline constexpr char kNotaSemIdentificacao[] =
    "Para lançar a nota, preencha o CNPJ do fornecedor e o número.";

// The refusal of an invoice without a valid emission date.
inline constexpr char kNotaSemEmissao[] =
    "Para lançar a nota, preencha a data de emissão (dd/mm/aaaa).";

// Why the invoice cannot be posted as it is (no supplier's CNPJ or number; no valid emission
// date; an item whose code is not 12 digits and its check digit, or whose quantity is
// negative); empty when it can.
QString motivoNotaIncompleta(const NotaLancada& nota);

// Before the questions of a posting (the sale prices it changes, who authorised them): refuses,
// as the posting would and writing nothing, an invoice that motivoNotaIncompleta names or whose
// access key or supplier, number and series are posted already. True when it may go on.
bool conferirAntesDeLancar(App& app, const NotaLancada& nota);

// The entry windows' refusal of a posting to an operator who may not change stock.
inline constexpr char kSemPermissaoLancarNota[] =
    "Operador sem permissão para lançar notas fiscais.";

// The authorisation prompt of configuration item 30: with the item "S" it asks who authorised
// the price changes until a name is given; Cancel gives no value, and the posting is abandoned
// before any write. With the item not "S" it asks nothing and gives an empty name.
std::optional<QString> pedirAutorizador(App& app, JanelaEntrada janela);

// The sale prices posting `nota` changes, one line per product whose grid price ("Venda Atual"
// / "P.Atual") differs from the new one: "DESCRIÇÃO: 12.50 → 10.80"; none when the store keeps
// its sale prices (item 93, DRUMAL).
QStringList precosDeVendaAlterados(App& app, const NotaLancada& nota);
inline constexpr char kPrecosAlterados[] = "Esta nota muda o preço de venda de %1 produto(s):\n\n";
// Of those, the products whose new price falls below the price of their promotion running
// (PROMOCAOATIVA 1, a price above 0), which the posting leaves as it is: one line each,
// "DESCRIÇÃO: preço 10.80, promoção 11.99". Throws DbError.
QStringList precosAbaixoDaPromocao(App& app, const NotaLancada& nota);
inline constexpr char kAbaixoDaPromocao[] =
    "O novo preço fica abaixo da promoção ativa (a promoção passaria a custar mais que o preço "
    "normal):\n";
inline constexpr char kLinhaAbaixoDaPromocao[] = "%1: preço %2, promoção %3";
// Before posting, the entry windows show the sale prices the invoice changes, one line each,
// then every product whose new price falls below its running promotion, and ask whether to post
// (Yes preselected). True to post; true at once when no price changes.
bool confirmarPrecosDeVenda(App& app, const NotaLancada& nota);

// Posts the invoice in one transaction (refusing, writing nothing, what motivoNotaIncompleta
// names): items, products (the XML window creates unregistered
// ones), stock and its journal rows, the rows of every item, the held copy's removal (typed
// windows), the access key and the document's move to the DF-e bin (XML window); after the
// commit, the audit records of the posting (naming `autorizador` when one was given) and the XML
// archive copy. An access key (XML window) or a supplier's CNPJ, number and
// series (every window) posted already is refused inside the transaction, writing nothing. On
// failure everything is rolled back and the message is shown
// ("Ocorreu o erro: " + reason; the refusal of a key posted already as it reads); the result
// says what happened either way. A product whose sale price is, inside the transaction, neither
// the one the grid showed ("Venda Atual") nor the new one was changed by another machine since:
// unless the posting keeps sale prices (item 93, DRUMAL), it is refused, writing nothing, with
// those products named and their prices in `precos_relidos`. `aoGravarItem`, when given, hears
// the number (from 1) of each item written, before the commit.
ResultadoLancamento lancarNota(App& app, const NotaLancada& nota, const QString& autorizador,
                               const std::function<void(int item)>& aoGravarItem = {});

// After a refusal for prices changed on another machine: the grid rows of those products
// (`colunaCodigo` starts with the 12 digits) show their prices now in `colunaVenda`.
void mostrarPrecosRelidos(GridModel& grade, int colunaCodigo, int colunaVenda,
                          const ResultadoLancamento& r);

// The XML window's invoice: the working copy's header and options, its item rows (the totals
// row left out) with the marks of their "Qt.Total" cells, and the reading's file names.
NotaLancada notaDoXml(NotaTrabalho& nota, const QString& caminho_xml, const QString& pasta_xml_mes,
                      const QString& nome_xml_arquivo);

} // namespace kv
