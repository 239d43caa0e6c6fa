#pragma once

#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "product/etiquetas_servico.h"

#include <QString>
#include <optional>

namespace kv {

class App;
class Database;

// Configuration item 29: which label printer the store has and how the label text file is
// written.
struct ConfigEtiquetas {
    bool semImpressora = true; // the item is blank: no label printer
    QChar tipo;                // its last character as stored: '1' the label text file, '2' the
                // Windows printer, '3' TSC, '4' Datamax; anything else prints nothing
    QString pasta;     // its first three characters, the folder of the label text file
    QString separador; // the trimmed item from its fifth character; empty when shorter
    // The label text file as the store writes it: "C:\ALLEGRO.TXT".
    QString arquivoAllegro() const { return pasta + QStringLiteral("ALLEGRO.TXT"); }
};
ConfigEtiquetas lerItem29(const QString& item);

inline constexpr char kQuantas[] = "QUANTAS? ";

// Asks how many labels, default "1". Only a positive whole number counts: a cancelled, empty or
// zero answer gives nothing; a negative, fractional or non-numeric one gives nothing after a
// warning that says why. Either way nothing is printed.
std::optional<int> perguntarQuantidade(App& app, const QString& pergunta);
// How many labels of one product: asked with "QUANTAS? " when configuration item 73 is "S",
// otherwise one.
std::optional<int> quantidadeEtiquetas(App& app);

// A label count typed into a listing's column `campo`: a whole number, not negative, empty being
// zero; `erro` says why a count is refused.
NumeroDigitado lerContagemEtiquetas(const QString& texto, const QString& campo);
// The general listing's label count, its column being "Qtd.Etiq.".
NumeroDigitado lerContagemListagem(const QString& texto);
// Asks "Digite a quantidade para TODOS (zero, desiste)" for a listing's label column `campo`:
// the count to write in every row; none when cancelled, zero, or refused (after a warning that
// says why).
std::optional<QString> perguntarQuantidadeTodos(App& app, const QString& campo);
// The count of a row: a positive whole number; none (the row is not printed and its count not
// stored) for zero or a count lerContagemListagem refuses.
std::optional<int> contagemListagem(const QString& texto);

// Label fields: the text cut to `largura` or padded with blanks after it.
QString campoEsquerda(const QString& texto, int largura);
// Padded with blanks before it; a longer text keeps its first `largura` characters.
QString campoDireita(const QString& texto, int largura);
// The text before its first "@"; the whole text when it has none.
QString antesDaArroba(const QString& texto);
// Code, one blank and check digit, each without surrounding blanks, in 15 characters.
QString campoCodigo(const QString& codigo, const QString& digito);
// "R$ 12.50".
QString textoPreco(Money preco);
// "R$ 12,50": the price as the TSC and Datamax printers print it.
QString textoPrecoVirgula(Money preco);
// "R$ 12.50" right-aligned in 13 characters.
QString campoPreco(Money preco);
// A price a window shows in a box or a cell, which the operator may have typed ("12.5", "",
// "1,50", "1.234,56"): money, not negative, empty being zero; `campo` names it in a refusal.
NumeroDigitado lerPrecoDaTela(const QString& texto, const QString& campo);
// The same, a refusal shown as a warning titled `titulo`: none then, and the routine that asked
// prints nothing.
std::optional<Money> precoDigitado(App& app, const QString& texto, const QString& campo,
                                   const QString& titulo);
// The title of the messages of a window that prints its labels.
QString tituloJanelaEtiquetas(PedidoEtiqueta::Janela janela);

// The price boxes of the product on screen.
enum class CaixaPreco { Venda, Promocao, ClienteMais };
// A price box of the product on screen of `janela`, as lerPrecoDaTela reads it, named by the
// caption that window gives the box.
NumeroDigitado lerCaixaPreco(PedidoEtiqueta::Janela janela, const EtiquetaTela& tela,
                             CaixaPreco caixa);
// The same, as precoDigitado shows a refusal.
std::optional<Money> precoDaTela(App& app, PedidoEtiqueta::Janela janela, const EtiquetaTela& tela,
                                 CaixaPreco caixa);
// The price a batch-tab row shows, "Prom" when its "Ativ" column holds 1, else "Venda", as
// precoDigitado reads it.
std::optional<Money> precoDaLinha(App& app, const LinhaEtiqueta& linha);
// The text of that price as the row shows it.
const QString& textoPrecoDaLinha(const LinhaEtiqueta& linha);
// Whether the row's "Ativ" column holds 1: its promotion runs.
bool promocaoNaLinha(const LinhaEtiqueta& linha);

// The price printed for a product of these columns (PROMOCAOATIVA, PRECOPROMOCAO, PRECOVENDA).
Money precoImpresso(int promocaoAtiva, Money precoPromocao, Money precoVenda);

// What the batch label routines read of a product.
struct ProdutoEtiqueta {
    QString codigo;
    QString digito;
    QString descricao;
    QString unidade;
    int promocaoAtiva = 0;
    Money precoPromocao;
    Money precoVenda;
    std::optional<Money> clienteMais; // none when the column is empty

    bool emPromocao() const { return promocaoAtiva > 0; }
    // The price every label, tag and poster prints: the promotional one while a promotion runs
    // with a price, else the sale price (a promotion left at 0 never prints R$ 0,00).
    Money preco() const { return precoImpresso(promocaoAtiva, precoPromocao, precoVenda); }
    // The customer-plus price when there is one above zero.
    std::optional<Money> clienteMaisAcimaDeZero() const;
};

// The product of that 12-digit code; none when it is not in PRODUTOS.
std::optional<ProdutoEtiqueta> lerProdutoEtiqueta(Database& mercado, const QString& codigo);

// A label prints the product as stored, never boxes typed and not saved: the product of the
// screen's code as PRODUTOS and PRECOS_ESPECIAIS hold it, written as a screen shows it. The
// screen's own choices for this print stay: the large-label box, and the special prices marked
// (a stored price is marked when the screen marked a row of its name, rows of one name paired in
// order). A code that names no stored product gives a screen with no product.
EtiquetaTela etiquetaGravada(Database& mercado, const EtiquetaTela& tela);

} // namespace kv
