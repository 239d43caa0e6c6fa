#pragma once

#include "platform/money.h"
#include "product/estoque_movimento.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Database;

// The rows that posting an incoming invoice leaves for each item, one writer per table. Each
// runs inside the caller's transaction on the main database and throws DbError; none reads a
// window: the posting copies hand them the values of their grids.

// The window that posts: the XML window, the full typed window or the simplified typed window.
// The simplified window writes no fiscal columns and no net, ICMS or IPI value.
enum class JanelaEntrada { Xml, Digitada, Simplificada };

// An item of NFISCAL as posting writes it: the line shared with the other stock entries, with
// the operator and the item's taxes.
struct ItemNfiscal {
    JanelaEntrada janela = JanelaEntrada::Xml;
    LinhaNfiscal linha;
};

// The longest observation NFISCAL keeps.
inline constexpr int kObservacaoNfiscal = 255;

// Appends the item. The supplier, invoice, series, code and description texts are trimmed and an
// empty one is stored as a single blank, so that those columns are never empty; an emission day
// that is not a date stays null; the observation keeps its first kObservacaoNfiscal characters. The
// simplified window stores its total quantity in QTD too, and null in the fiscal and value columns
// it leaves out; its add-on percent is 0.
void gravarNfiscal(Database& db, const ItemNfiscal& item);

// A product whose labels and prices are to be reviewed after posting.
struct ItemAlterado {
    QString codigo; // code and check digit, as the grid shows it
    QString descricao;
    Money antigo; // sale price before
    Money novo;   // new sale price
    QString grupo;
};

// Adds the product's ALTERADO row, or overwrites these columns of the one it has (keeping any
// other column), with `agora` as its moment. An empty description is stored as a single blank.
void gravarAlterado(Database& db, const ItemAlterado& item, const QDateTime& agora);

// The prices of a product around posting. A product created by the posting has no prices before.
struct PrecosPostados {
    QString cod_produto;
    QString descricao;  // after the supplier step
    QString fornecedor; // after the supplier step
    std::optional<Money> venda_antes;
    std::optional<Money> custo_antes;
    Money venda;
    Money custo;
};

// Appends a TODOSOSPRECOS row when the sale or purchase price differs from the one before
// posting, and always for a product created by the posting (its prices before stay null).
// Returns whether a row was written.
bool gravarTodosOsPrecos(Database& db, const PrecosPostados& p, const QDateTime& agora);

// A purchase of the item, for MEDIACUSTO.
struct CompraPostada {
    QString cod_produto;
    QString fornecedor; // the supplier's name on the invoice
    // Absent when the item's quantity was left unconfirmed by the operator.
    std::optional<Money> preco;
    // The stock before posting; absent for a product created by the posting.
    std::optional<double> estoque_antes;
    double comprada = 0; // total quantity in sales units
    QString nota;        // invoice number as stored in NFISCAL
};

// Appends the purchase: the stock before (the quantity bought for a new product), the quantity
// bought and the stock after, rounded to three decimals.
void gravarMediaCusto(Database& db, const CompraPostada& c, const QDateTime& agora);

// A sale price of the item against the product's stored one, for MEDIAVENDA.
struct VendaPostada {
    QString cod_produto;
    Money anterior; // the product's stored sale price
    Money nova;     // the grid's sale price
    // Configuration item 93 is "S": the row keeps the price before instead of the new one.
    bool guarda_anterior = false;
};

// Appends a MEDIAVENDA row when the new price differs from the stored one and is above 0. A
// product that already has ten rows or more loses its oldest one (by day and time) for it, so it
// keeps ten once it has reached them. Returns whether a row was written.
bool gravarMediaVenda(Database& db, const VendaPostada& v, const QDateTime& agora);

// The supplier's link to the product (XML and full typed windows): its cost at this step and the
// invoice's emission day, added or overwritten for the supplier and product.
void gravarDfornec(Database& db, qint64 fornecedor, const QString& cod_produto, Money custo,
                   const QDate& emissao);

// A supplier's item code as the links store it: as printed, blanks around it removed.
QString codigoDoFornecedorLimpo(const QString& codigo);
// A supplier's item code as the links compare it: without blanks and the separators "-", "/",
// "\", "." and ","; a code of digits alone by its number ("0123" is "123", "000" is "0"), so
// that one item printed with or without zeros or separators is one code; a code with letters
// keeps its zeros and letters ("00123A" and "123B" stay two codes).
QString codigoDoFornecedorComparado(const QString& codigo);

// The condition on CODIGOESPECIAL that finds the links of the supplier item code `codigo`
// however a link stored it, both sides compared as codigoDoFornecedorComparado has them; one
// text for every code, its two values appended to `valores`.
QString condicaoCodigoDoFornecedor(const QString& codigo, QVariantList& valores);

// The product as CODIGODOFORNECEDOR names it: its code followed by its check digit, without
// leading zeros.
QString produtoDoFornecedor(const QString& cod_produto, const QString& digito);

// A supplier's item code mapped to a product (XML and full typed windows).
struct CodigoFornecedor {
    qint64 fornecedor = 0;
    QString cod_produto; // 12 digits
    QString digito;
    QString codigo_item; // "Cod.Forn." as on the invoice
    QString pis;
    QString cofins;
    QString ipi;
    QString cfop;
    QString genero;
    QString ncm;
};

// The supplier's item code names one product, the one of its last posting: the links of the
// supplier and item code (however stored) give way to one row naming this product with this
// posting's taxes; the columns posting does not write (description, ICMS base and value) are
// kept, from the row of this product when there is one. A blank item code writes nothing.
// Returns whether a row was written.
bool gravarCodigoDoFornecedor(Database& db, const CodigoFornecedor& c);

// Records the access key of a posted XML invoice; false, writing nothing, when the key is
// recorded already. An invoice without a key records nothing.
bool gravarXmlEntrada(Database& db, const QString& chave);

// An invoice number as typed, read as the number it is: digits, which may be grouped in
// thousands by points as the DANFE prints it ("000.007.201"), blanks around ignored. `numero`
// holds the one form it is stored and compared in, its digits without points or leading zeros
// ("7201"; "000" is "0"; empty when nothing was typed); `erro` the message for anything else.
struct NumeroNota {
    QString numero;
    QString erro;
    bool ok() const { return erro.isEmpty(); }
};
NumeroNota lerNumeroNota(const QString& texto);

// An invoice number or series as compared: a number that reads (lerNumeroNota) in its stored
// form, so that "001", "1" and "0.001" name the same invoice; so is a number as older versions
// stored it, with commas grouping thousands or a decimal part of zeros ("7,201", "7201.0",
// "7.201,0" and "7201,00" are "7201"), which a typed number may not have; any other text with
// blanks around it and leading zeros dropped ("0012(BONIF)" is "12(BONIF)").
QString numeroPorValor(const QString& texto);

// The condition on the text column `coluna` that lets through every row that may hold the
// number `numero` in any stored form; the caller compares the rows handed over by value
// (numeroPorValor). Its value is appended to `valores`.
QString condicaoNumeroGuardado(const QString& coluna, const QString& numero, QVariantList& valores);

// An invoice as a row writes its number and series.
struct NotaGuardada {
    QString numero;
    QString serie;
    bool operator==(const NotaGuardada&) const = default;
};
enum class TabelaNotas { Nfiscal, Marcas /* NOTA_LANCADA */ };

// The forms, each once, in which `tabela` holds the invoice `numero` of the supplier whose CNPJ
// has the digits of `cnpj`, however either text is punctuated; number and series compared by
// value (numeroPorValor), so that rows written before numbers were read so ("7.201", "07201")
// are this invoice too. Without a series, in any series. An empty number or CNPJ is none.
std::vector<NotaGuardada> notasGuardadas(Database& db, TabelaNotas tabela, const QString& cnpj,
                                         const QString& numero,
                                         const std::optional<QString>& serie);

// Whether NFISCAL holds the invoice or NOTA_LANCADA marks it (notasGuardadas); an empty series
// is any series.
bool notaJaLancada(Database& db, const QString& cnpj, const QString& numero, const QString& serie);

// NOTA_LANCADA, one row per posted invoice (the CNPJ's digits, the number and series trimmed),
// whose unique index makes the database refuse a second posting of an invoice with or without
// an access key. `marcarNotaLancada` is false, writing nothing, when the invoice is marked
// already, its number and series compared by value (an invoice without a number or CNPJ is not
// marked); `desmarcarNotaLancada` takes its rows out, however written, when it is deleted.
bool marcarNotaLancada(Database& db, const QString& cnpj, const QString& numero,
                       const QString& serie);
void desmarcarNotaLancada(Database& db, const QString& cnpj, const QString& numero,
                          const QString& serie);

} // namespace kv
