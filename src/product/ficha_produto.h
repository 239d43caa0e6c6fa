#pragma once

#include "platform/dialogs.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class DbError;

class AnexoMovimentacao;
class App;
class Database;
struct RunState;

// The data side of the product record `pproduto`: loading one product with its history panels,
// the look-ups, saving, deleting and deactivating. Free of widgets; the window reads its fields
// into a FichaProduto, calls these and shows what comes back.

// One special price: by quantity or by sales unit.
struct PrecoEspecial {
    QString vendido_como;
    Money preco;
    double quantidades = 0;

    friend bool operator==(const PrecoEspecial&, const PrecoEspecial&) = default;
};

// Every field the record shows or edits, typed. Texts are trimmed as the record shows them.
struct FichaProduto {
    // Columns 0 to 11, the record's first twelve fields.
    QString cod_produto; // 12 digits
    QString digito;      // EAN-13 check digit
    QString descricao;
    QString fornecedor; // FORNECEDORES.FANTASIA
    QString grupo;      // GRUPOS.DESCRICAO
    QString unidade;
    QString situacao_tributaria; // "1" to "12"
    double estoque_atual = 0;    // shown only: the record never saves the stock
    double estoque_minimo = 0;
    Money preco_compra;
    Money preco_venda;
    QString descricao_abreviada;

    // Change flags, shown only: writers go through marcarAlteracao.
    int metodo = 0;
    int etiquetas = 0;
    int impresso = 0;

    bool promocao_ativa = false;            // PROMOCAOATIVA
    Money preco_promocao;                   // PRECOPROMOCAO
    QDate inicio_promocao;                  // INICIOPROMOCAO
    std::optional<double> percentual_lucro; // PERCENTUALLUCRO (position 18); none when null
    QString ultima_nota;                    // ULTIMANOTA
    QString ultima_serie;                   // ULTIMASERIE
    QString autorizacao;                    // AUTORIZACAO
    QString aplicacao;                      // APLICACAO ("Obs.")
    QString validade;                       // VALIDADE, shelf life in days as typed
    double salao = 0;                       // SALAO, shown only
    double deposito = 0;                    // DEPOSITO, shown only
    QString sif;                            // SIF
    QString abc_agora;                      // ABC_AGORA, shown only
    QDate data_abc_agora;                   // DATA_ABC_AGORA, shown only
    std::optional<Money> cliente_mais;      // CLIENTE_MAIS; none when null
    double limite_por_venda = 0;            // PRECO2, 0 = no limit
    bool etiqueta_grande = false;           // ETIQUETAGRANDE
    bool pede_supervisor = false;           // UNIT1
    double estoque_seguranca = 0;           // ESTOQUE_DE_SEGURANCA
    QString sazonalidade;                   // SAZONALIDADE
    bool usa_composicao = false;            // USA_COMPOSICAO
    double na_composicao_baixei = 0;        // NA_COMPOSICAO_BAIXEI, shown only

    // The tax grid: texts as typed ("0" when none; CEST and NCM empty when none).
    QString pis;
    QString cofins;
    QString ipi;
    QString cfop;
    QString genero; // CST or CSOSN
    QString cest;
    QString ncm;
    Money aliq_nac; // ALIQ_NAC, percent
    Money aliq_imp; // ALIQ_IMP, percent

    // All of the product's special prices, in SEQUENCIA order.
    std::vector<PrecoEspecial> precos_especiais;

    friend bool operator==(const FichaProduto&, const FichaProduto&) = default;
};

// A unit sold by weight ("KG", "K", "KILO", "QUILO", "Q" in any case): quantities show three
// decimals.
bool unidadePeso(const QString& unidade);
// Why the record refuses a typed unit: "Preciso da UNIDADE." when blank, "A UNIDADE está
// INCORRETA." when it is not, trimmed, one of `validas` (letter case counting); empty when taken.
QString recusaUnidade(const QString& unidade, const QStringList& validas);
// Whether the record takes a typed tax situation: a whole number from 1 to 12.
bool situacaoTributariaAceita(const QString& texto);
// What the record says of a tax situation it does not take.
inline constexpr char kSituacaoForaDaFaixa[] = "Deve estar entre 1 e 12";

// The price in force: the promotional price while the promotion is on, else the sale price.
Money precoEmVigor(const FichaProduto& f);
// Markup of the price over the cost in percent, 100 x (price - cost) / cost; none without cost.
std::optional<double> markupSobreCusto(Money custo, Money preco);
// Margin on the price in percent, 100 x (price - cost) / price; none without price.
std::optional<double> margemSobreVenda(Money custo, Money preco);
// A special price sells `quantidade` units under its "Vendido como" name at its price: a named
// row needs a price and a quantity above zero. The refusal naming the row, empty when it is whole.
QString recusaPrecoEspecial(const QString& vendidoComo, Money preco, double quantidade);

// --- Loading ----------------------------------------------------------------------------------

// The product with this 12-digit code, or none. Null tax columns are stored as 0 (CEST and NCM
// as empty texts) and a CEST holding the placeholder "cest:" is emptied, as the record shows
// them.
std::optional<FichaProduto> carregarFicha(Database& db, const QString& codigo);

// A row of the purchase panel (MEDIACUSTO), newest first. The quantities are absent where the
// row has none (cost changes made in the record).
struct LinhaCompra {
    QDate data;
    QString agora;      // "HH:MM:SS"
    QString fornecedor; // supplier, or the reason of a stock adjustment
    Money preco;
    std::optional<double> quantidade;  // "Q.Ant."
    std::optional<double> qt_comprada; // "Ajuste"
    QString nota_fiscal;
    // "Atual": before + moved.
    double atual() const { return quantidade.value_or(0) + qt_comprada.value_or(0); }
};
// The purchase panel for a grid of `linhasGrade` rows: at most linhasGrade - 1 rows, the last
// grid row staying empty. Rows with an empty invoice number are left out unless `completo`
// (configuration item 103 is "N"); rows without one (null) always show. Reads only.
std::vector<LinhaCompra> historicoCompras(Database& db, const QString& codigo, int linhasGrade,
                                          bool completo);
// Deletes the purchase rows that name no product: the product record's clean-up before it shows
// a product's purchases.
void apagarComprasSemProduto(Database& db);
// Whether the purchase panel lists every row: configuration item 103 in upper case is "N".
bool historicoComprasCompleto(const RunState& s);

// A row of the sale-price panel (MEDIAVENDA), newest first.
struct LinhaPrecoVenda {
    QDate data;
    QString agora; // empty for rows without a time
    Money preco;
};
std::vector<LinhaPrecoVenda> historicoPrecosVenda(Database& db, const QString& codigo, int limite);

// The daily-sales panel (DESEMPENHO) with its "TOTAL:" row.
struct LinhaVendida {
    QDate data;
    double quantidade = 0;
};
struct VendasDiarias {
    std::vector<LinhaVendida> linhas;
    double total = 0; // rounded to three decimals
};
// "Últ.Vendas": every day with sales, newest first.
VendasDiarias vendasRecentes(Database& db, const QString& codigo);
// "Últ.Dias": `dias` days from `hoje` backwards, today first; a day without sales shows 0.
VendasDiarias vendasPorDia(Database& db, const QString& codigo, const QDate& hoje, int dias);

// The supplier choice (every FANTASIA in order, letter case aside) and the group choice (every
// DESCRICAO in that order, without the leading blank entry the window adds).
QStringList listaFornecedores(Database& db);
QStringList listaGrupos(Database& db);
// A supplier or group a look-up found: the name its field shows, and the name a product
// stores (the supplier's trade name, the group's description), which its choice list holds.
struct NomeCadastro {
    QString mostrado;
    QString guardado;
};
// The supplier field's look-up: a number above 0 is a supplier code and shows its legal name;
// otherwise the first legal name (in RAZAOSOC order), then the first trade name (in FANTASIA
// order), that contains the text, case-sensitively, trimmed. None when nothing matches.
std::optional<NomeCadastro> procurarFornecedor(Database& db, const QString& texto);
// The group field's look-up: a number above 0 is a group code and shows its description; any
// other text (or a code no group has) finds the first group description, in order, that contains
// it, case-sensitively. None when nothing matches.
std::optional<NomeCadastro> procurarGrupo(Database& db, const QString& texto);

// --- Look-ups ---------------------------------------------------------------------------------

// The width of the description at the start of a result list entry.
inline constexpr int kLarguraDescricaoLista = 40;

// An entry of the result list.
struct ItemLista {
    QString cod_produto;
    QString digito;
    QString descricao;
    // The list's text: the description cut or padded to 40 characters, a blank, the 12-digit
    // code and its check digit.
    QString textoLista() const;
};
ItemLista itemLista(const FichaProduto& f);
// The code of a list entry's text: the 12 characters after the description and its blank.
QString codigoDoItem(const QString& textoLista);

// The code a typed or scanned field stands for: its digits zero-filled to 13 and cut to the
// first 12 (the 13th is the check digit). Empty for a blank field, one that is not a number, or
// a code of value 0.
QString codigoDoCampo(const QString& texto);

// The product with this code (12 digits, compared as text).
std::optional<ItemLista> procurarPorCodigo(Database& db, const QString& codigo);
// Products whose code is the code's numeric value written without leading zeros (configuration
// item 54), in code order.
std::vector<ItemLista> procurarCodigoNumerico(Database& db, const QString& codigo);

enum class BuscaDescricao {
    Contem, // the text anywhere in the description (the record's search)
    Inicio, // descriptions that start with the text
};
// Products by description, case-insensitive, in description order. The text is matched
// literally (wildcards and apostrophes are plain characters). With seasons, only products in at
// least one of them, and an empty text lists every product of those seasons; without seasons
// an empty text finds nothing.
std::vector<ItemLista> procurarPorDescricao(Database& db, const QString& texto,
                                            BuscaDescricao modo = BuscaDescricao::Contem,
                                            const QStringList& sazonalidades = {});
// "Só o grupo": the group's products (its name in any letter case) in description order; a blank
// group lists every product.
std::vector<ItemLista> procurarPorGrupo(Database& db, const QString& grupo);
// "P.deste Forn.": the products whose supplier is this trade name (the whole name, trimmed, in
// any letter case).
std::vector<ItemLista> procurarPorFornecedor(Database& db, const QString& fornecedor);

enum class Sentido { Anterior, Proximo };
// The product before or after this code in code order; none at either end.
std::optional<ItemLista> produtoVizinho(Database& db, const QString& codigo, Sentido sentido);

// --- Rights -----------------------------------------------------------------------------------

// The read-only profile: ALTERAR1 is "13".
bool fichaSomenteLeitura(const RunState& s);
// What a refused save says.
inline constexpr char kSemPermissaoFicha[] = "Operador sem permissão para alterar produtos.";
// The operator may save products: level above 0 and not the read-only profile.
bool podeGravarFicha(const RunState& s);
// The operator may delete and deactivate products: level 2 and not the read-only profile.
bool podeExcluirFicha(const RunState& s);

// --- Saving, deleting, deactivating -----------------------------------------------------------

// The field a refusal points at, for the window to focus.
enum class CampoFicha { Nenhum, Codigo, PrecoVenda, PrecoPromocao, ClienteMais, Imposto };

// The outcome of a write: ok, or the message the window shows (empty when there is nothing to
// say, as for a record without a code) with the field to focus.
struct ResultadoFicha {
    bool ok = true;
    QString mensagem;
    QString titulo;
    Dialogs::Icon icone = Dialogs::Icon::None;
    CampoFicha campo = CampoFicha::Nenhum;
    // Another machine changed what the window shows: it reads it again.
    bool recarregar = false;
    explicit operator bool() const { return ok; }
};

// Shows the message of a refusal or failure, when it has one.
void mostrarResultadoFicha(Dialogs& dialogos, const ResultadoFicha& r);
// A refusal or failure under the program's title.
ResultadoFicha recusaFicha(const QString& mensagem, Dialogs::Icon icone = Dialogs::Icon::None);
// kSemPermissaoFicha, as a warning.
ResultadoFicha semPermissaoFicha();
// A write whose audit record could not be written: the audit routine has told the operator, the
// caller rolls back and says nothing more.
ResultadoFicha auditoriaNaoGravadaFicha();
// A save over many products that the database refused: "Ocorreu o erro: ", the engine's message
// and, when one was being written, the product's code.
ResultadoFicha falhaGravacaoFicha(const DbError& e, const QString& codigo = {});

struct GravacaoFicha {
    FichaProduto ficha;                    // the record as it is now
    std::optional<FichaProduto> carregada; // as it was loaded; none for a new product
    QString autorizado_por;                // the answer to perguntaAutorizacao, when it asked
};

// Every check of the save, with no write: rights, the tax code by configuration item 64, the
// promotion and customer-plus prices, the code (unchanged, registered for a change, free for a
// new product). The window calls it before asking anything.
ResultadoFicha verificarGravacao(App& app, const GravacaoFicha& g);

// The question to ask before this save ("Quem autorizou ..."), or empty: asked when a sale
// price, a promotional price or the promotion changes and configuration item 30 is "S". The
// window asks it (title "Pellaro Sistemas") until the answer is not empty and passes the answer
// in `autorizado_por`.
QString perguntaAutorizacao(const App& app, const GravacaoFicha& g);

// Asks `pergunta` (title "Pellaro Sistemas") until a name that is not blank is given, and returns
// it trimmed; none when the operator cancels, and then nothing is to be saved. Every price change
// that item 30 makes ask for its authoriser asks through it.
std::optional<QString> pedirAutorizacao(App& app, const QString& pergunta);

// Saves the record in one transaction: the product row (created when `carregada` is none), its
// price, cost and sale histories, the supplier link, the special prices, the change flags and
// the audit records. All checks run first; on any failure nothing is written.
ResultadoFicha gravarFicha(App& app, const GravacaoFicha& g);

// Deletes the product with its price, cost, sale and supplier histories, in one transaction,
// audited. Asking for confirmation is the window's.
ResultadoFicha excluirProduto(App& app, const QString& codigo);

// How a product leaving the catalogue by deactivation is recorded: the origin of its SAIDAS row,
// the reason, origin and operator of its journal row.
struct MotivoDesativacao {
    QString saida;
    QString motivo;
    QString origem;
    QString operador;
};

// Deactivations inside the caller's transaction. Each product gets its SAIDAS row with its whole
// stock and its journal row when that stock is not 0 (through `diario`, attached before the
// transaction began; required then), is copied whole into PRODUTOS_INATIVOS (column by column at
// the same position) and leaves PRODUTOS. The copy statement is made once for every product.
// Throws DbError.
class DesativacaoProdutos {
public:
    DesativacaoProdutos(App& app, MotivoDesativacao motivo, AnexoMovimentacao* diario);
    // False, with nothing written, when no product has the code. The product is read here, in
    // the caller's transaction, so that the stock that leaves is the stock stored now.
    bool desativar(const QString& codigo);
    // Every product of `lista` at once: a table of the caller with columns ORDEM and
    // COD_PRODUTO (one row per product, as desativar takes its code), whose rows are written
    // in ORDEM's order; codes no product has are skipped. Returns the products deactivated.
    int desativarLista(const QString& lista);

private:
    App& app_;
    MotivoDesativacao motivo_;
    AnexoMovimentacao* diario_;
    QString copia_;
};

// Moves the product row unchanged to PRODUTOS_INATIVOS, adds the stock-exit row and journals the
// stock that leaves, in one transaction, audited.
ResultadoFicha desativarProduto(App& app, const QString& codigo);

} // namespace kv
