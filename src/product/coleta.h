#pragma once

#include "product/ficha_produto.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;
class Paths;

// The data side of the record's tab "Coletor": the file of a hand-held price collector (a header
// line, then one line per shelf tag read, "P" at its end: the 12-digit code in characters 1-12,
// the shelf price in characters 15-23), its dated working copy, the listing of the tags whose
// price differs from the product's, and the corrections made on the spot. Free of widgets.

inline constexpr char kTituloArquivoColeta[] = "Localizar arquivo da coleta";
inline constexpr char kFiltroArquivoColeta[] = "*.txt";
inline constexpr char kProdutoNaoEncontrado[] = "Produto não encontrado.";

// The working copy of a file chosen at `agora`: "coleta_de_preco_" + ddMMyy + "_h" + HHmm +
// ".txt" in the data folder.
QString caminhoCopiaColeta(const Paths& paths, const QDateTime& agora);

// Copies the chosen file to its working copy, replacing one made in the same minute. The copy's
// path; empty when the file could not be copied, with the reason in *erro.
QString copiarArquivoColeta(const Paths& paths, const QString& origem, const QDateTime& agora,
                            QString* erro);

enum class ComparacaoColeta {
    PrecoVenda, // "Comparar c/p.normal sempre"
    EmVigor,    // "Considerar p.promocional": the promotional price while the promotion is on
};

struct ListagemColeta {
    bool lido = false;    // the file could be read
    QStringList linhas;   // the header, then every price line whose price differs, as written
    QList<int> ilegiveis; // price lines without a code (1-based line numbers); nothing is listed
    QString erro;         // why the file was refused, naming the file and its first bad line
};

// The listing of a collector file; a price line whose code is no product is left out. A price
// whose tag was misread (not a number precoDeArquivoRecusado accepts: zero, "6,90", more than 4
// decimals, beyond the money columns' limit) differs from the product's: its line is listed, to
// be checked, and the others are compared. A price line without a 12-digit code refuses the whole
// file: nothing is listed, `erro` says why; and so does a file larger than kMegabytesColeta.
// Throws DbError.
inline constexpr int kMegabytesColeta = 64;
ListagemColeta listarColeta(Database& db, const QString& arquivo, ComparacaoColeta comparacao);

// The statement that reads the reference prices of `codigos` codes at once, by the product key.
QString consultaPrecosColeta(qsizetype codigos);

// The code of a listed price line: its first 12 characters.
QString codigoDaLinhaColeta(const QString& linha);

// The product of a listed line with its latest purchases (at most `compras`, from 1 to 10; any
// other count shows 10) and its ten latest sale prices, newest first; none when the code is no
// product. Throws DbError.
struct ProdutoColetado {
    FichaProduto ficha;
    std::vector<LinhaCompra> compras;
    std::vector<LinhaPrecoVenda> vendas;
};
std::optional<ProdutoColetado> produtoColetado(Database& db, const QString& codigo, int compras);

// The corrections of the product view, as typed.
struct CorrecaoColeta {
    QString codigo;
    QString descricao;
    QString grupo;
    QString custo;
    // The sale and promotional prices are read only when the operator touched one of them, so
    // that a price another machine changed meanwhile is not put back.
    bool precos_tocados = false;
    QString venda;
    QString promocao;
    // The product as the view read it; none saves over the row as stored.
    std::optional<FichaProduto> lida;
};

// Saves the corrections into the product in one transaction: what differs from the product as
// read is written, and each sale or promotional price that changed adds a MEDIAVENDA row. A value
// another machine changed since the read is refused with mensagemOutraMaquina() (and
// `recarregar`), nothing written. No change
// flag, price-change history or audit record, as the collector's corrections always were. Each
// value is checked as the record checks its field first; a refusal names the field and writes
// nothing.
ResultadoFicha gravarCorrecaoColeta(App& app, const CorrecaoColeta& c);

} // namespace kv
