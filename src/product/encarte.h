#pragma once

#include "platform/money.h"
#include "product/ficha_produto.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class App;
class Database;
class Paths;

// The record's tabs "Em promoção" and "Imp/Exp Encarte": the products whose promotion is on,
// ending them all at once, and the flyer file (".ENC") that carries such a list to another
// store, whose promotions it switches on. Free of widgets.

// A product on promotion as "Em promoção" lists it.
struct ProdutoEmPromocao {
    QString codigo; // 12 digits
    QString digito;
    QString descricao;
    Money custo;
    Money promocao;
    QDate inicio;
    Money venda;
    double estoque = 0;

    // "Código": the code, "-" and the check digit.
    QString celula() const { return codigo + QLatin1Char('-') + digito; }
    // "% Luc" of the promotion price and of the normal price over the cost; 0 without a cost.
    double lucroPromocao() const;
    double lucroNormal() const;
};

// Every product whose promotion flag is not 0, in description order. Throws DbError.
std::vector<ProdutoEmPromocao> produtosEmPromocao(Database& db);

// "Retirar todos os produtos da promoção": the products of these codes (as stored, not the
// "Código" cells) end their promotion today and are due for the checkouts, in one transaction. A
// product whose promotion another machine ended, or that it removed, since the listing is left
// out and the result, still a success, names it after mensagemOutraMaquinaProdutos() and asks the
// window to list again. Refused for operators who may not save
// products; on any failure nothing is written and the message says why.
ResultadoFicha encerrarPromocoes(App& app, const QStringList& codigos);

// The settings file that holds the flyer folder on its first line.
inline constexpr char kArqconf[] = "dados\\arqconf.txt";
inline constexpr char kArqconfVazio[] = "Digite aqui o caminho do arquivo de transporte";

// The flyer folder as arqconf.txt holds it; a missing file is first created holding
// kArqconfVazio.
QString lerPastaEncarte(const Paths& paths);
// arqconf.txt rewritten with the folder as its only line; false with the reason in *erro.
bool gravarPastaEncarte(const Paths& paths, const QString& pasta, QString* erro = nullptr);
// The folder as typed ("C:\ENCARTES", "encartes") as a local folder; empty for a blank text,
// which names no folder (not the program's own).
QString pastaEncarte(const Paths& paths, const QString& pasta);
// The ".ENC" files of a folder (any letter case), by name; none when the folder is missing or
// empty.
QStringList arquivosEncarte(const QString& pasta);
// The proposed name of today's file: 05_03_24.ENC on 5 March 2024.
QString nomeEncarte(const QDate& hoje);

// A product line of a flyer file.
struct LinhaEncarte {
    QString codigo; // the code, "-" and the check digit
    QString descricao;
    Money preco; // the promotion price
};

// The flyer file's lines: when and by which store it was written, who wrote it, then one
// 56-character line per product: code with digit in 14, a blank, description in 30, a blank,
// the price right-aligned in 10, with two decimals or the four the money columns keep
// ("1234.50", "1.2345"), so that no digit of a promotion is lost on its way.
QStringList textoEncarte(const QDateTime& agora, const QString& loja, const QString& operador,
                         const std::vector<LinhaEncarte>& linhas);

// The largest promotion price a flyer line carries: ten characters with two decimals.
inline constexpr Money kPrecoMaximoEncarte = Money::fromCents(999'999'999);

// Why `linhas` cannot be written as a flyer that lerEncarte reads back as they are, empty when
// they can: a code that is not 12 digits and its check digit in 14 characters, a description
// with a line break or another control character, a price not above zero or that does not fit
// its ten characters. The message names the product.
QString recusaEncarte(const std::vector<LinhaEncarte>& linhas);

// The warning for a list that holds a product more than once at different prices, empty when
// none does: each such code with its prices in list order; the activation takes the last.
QString avisoRepetidosEncarte(const std::vector<LinhaEncarte>& linhas);

// A flyer file read and checked against the catalogue.
struct EncarteLido {
    // Empty when the file was read; otherwise why it was refused (nothing else is filled).
    QString erro;
    // Who wrote it and when: line 2, " em ", line 1.
    QString origem;
    std::vector<LinhaEncarte> encontrados;
    std::vector<LinhaEncarte> naoEncontrados;
};
// Reads the file at `caminho`. A product line that is not of 56 characters, whose code
// (characters 1 to 12) or price (the last 10) is not a number, or whose price is refused by
// precoDeArquivoRecusado (zero, more than 4 decimals, beyond kPrecoMaximoEncarte) refuses the
// whole file with a message naming the file and the line; blank lines are passed over; a file
// larger than kMegabytesEncarte is refused too. Writes nothing. Throws DbError when the
// catalogue cannot be read.
inline constexpr int kMegabytesEncarte = 16;
EncarteLido lerEncarte(Database& db, const QString& caminho);

// "Ativar a lista da promoção agora": each product's promotion price from the list, its
// promotion on from today, in one transaction; the end date and the change flag stay as they
// are. A code no product has (any more: another machine may have removed it since the list was
// read) fails the activation, naming the code. Refused for operators who may not save products;
// on any failure nothing is written and the message says why.
ResultadoFicha ativarPromocoes(App& app, const std::vector<LinhaEncarte>& linhas);

} // namespace kv
