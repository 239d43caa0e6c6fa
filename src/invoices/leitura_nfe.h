#pragma once

#include "invoices/monitor_nfe.h"
#include "platform/money.h"
#include "registers/fornecedores.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class Database;
class NotaTrabalho;
struct OpcoesNota;

// What the XML entry window makes of an NF-e read by the monitor, free of widgets: the issuer
// among the suppliers, each item matched to a product and written into the working copy, the
// free product codes, and the new supplier taken from the issuer.
namespace leitura_nfe {

// The issuer's CNPJ as 99.999.999/9999-99, an 11-digit CPF as 999.999.999-99.
QString mascaraCnpj(const QString& cnpjcpf);

// The supplier's item code without "-", " ", "/", "\", "." and ",".
QString codigoSemSeparadores(const QString& cProd);
// The number a code starts with, without leading zeros: "00123A" gives "123", "A1" gives "0".
QString numeroInicial(const QString& codigo);

// Units per package read from a description: the number right before its last "X", back to the
// blank before it or to the description's start ("CERVEJA LATA 12X350ML" and "12X1L AGUA" give
// 12); 1 when there is no such number.
double fatorDaDescricao(const QString& xProd);
// The pack factor of an item: "qTrib" / "qCom" when converting to the smaller unit (and "qCom"
// is not 0), else the description's. It can be 0 or negative only through the conversion.
double fatorEmbalagem(const ItemNfe& item, bool converterUnidade);

// The item's value (column 10) and discount (column 13) under the window's options.
struct ValorItem {
    Money valor;
    Money desconto;
};
ValorItem valorDoItem(const ItemNfe& item, const OpcoesNota& opcoes);

// A product as the item rows show it.
struct ProdutoNota {
    QString codigo; // 12 digits
    QString descricao;
    QString grupo;
    QString unidade;
    double estoque = 0;
    Money precoCompra;
    Money precoVenda;
    double percentualLucro = 0;
    QString situacaoTributaria;
    qint64 promocaoAtiva = 0;
    Money precoPromocao;
    QString cfop;
    QString genero;
};

// How an item was matched: column 1's text, the product code looked up and the product when
// PRODUTOS holds it.
struct Casamento {
    QString coluna1;
    QString codigo;
    std::optional<ProdutoNota> produto;
    bool cadastrado() const { return produto.has_value(); }
};

// Matches the items of one supplier's invoice with statements prepared once: the supplier's
// item-code link (the code compared as the entry windows compare it: without separators, an
// all-digit code by its number), else the barcode "cEAN" (not a 14-digit box code, not "SEM GTIN"),
// else "cEANTrib".
class CasadorItens {
public:
    CasadorItens(Database& db, qint64 fornecedor);
    Casamento casar(const ItemNfe& item);
    // The product with this 12-digit code.
    std::optional<ProdutoNota> produto(const QString& codigo);

private:
    std::optional<QString> vinculo(const QString& codigoItem);

    qint64 fornecedor_;
    QSqlQuery vinculo_;
    QSqlQuery produto_;
};

// Why the NF-e read from `arquivo` is refused whole, naming the file and the item (by its
// place) or the field: an emission date that is no real day, an item number that is not a whole
// number from 1 to kMaximoItensNfe, an amount, quantity or rate that is not a plain number, is
// negative or is beyond what its column holds, or item values that together pass the money
// limit (they are summed into the invoice's total). Nothing when the NF-e is sound.
std::optional<QString> notaRecusada(const NfeLida& nfe, const QString& arquivo);
// Why the monitor's answer `resposta` is not taken as the NF-e of `arquivo`: an answer to an
// earlier read (a monitor that finished it late, another machine sharing its folder) carries
// another key than the file's, which is read from the file itself; a file whose key cannot be
// read cannot be matched to any answer. An answer with the file's key but not all of its items,
// another total or an item whose values (as the grid takes them) are not the file's is one the
// monitor had not finished writing. Nothing when they agree.
std::optional<QString> respostaDeOutroArquivo(const NfeLida& resposta, const QString& arquivo);
// The monitor's answer to the read of `arquivo` looks cut short (empty, not readable yet, or the
// file's key with fewer items, another total or an item's values not the file's): it is worth
// waiting for the rest of it.
bool respostaPorTerminar(const QByteArray& resposta, const QString& arquivo);

// The items whose quantity "qCom" has more decimals than the quantity columns keep (three),
// each as "Item N: qCom → the quantity the grid shows and posting stores", in order.
QStringList quantidadesArredondadas(const NfeLida& nfe);

// The descriptions of GRUPOS in order, for the group cells.
QStringList grupos(Database& db);

// Writes one row per item into the working copy (which must be empty), each as the closing
// passes and the row recalculation leave it, then the totals row. Returns the rows whose product is
// not registered (yellow), in order.
std::vector<int> preencherItens(NotaTrabalho& nota, Database& db, const NfeLida& nfe,
                                qint64 fornecedor, const OpcoesNota& opcoes);

// The free product codes with their check digits ("57" for the code 5): the gaps in the codes
// of PRODUTOS in ascending order, a code of PRODUTOS_INATIVOS never offered, then the code after
// the highest, at most 101 entries. No value when PRODUTOS is empty.
std::optional<QStringList> codigosVazios(Database& db);

// A registered supplier.
struct Fornecedor {
    qint64 codigo = 0;
    QString cgc;
    QString fantasia;
};
// The supplier whose CNPJ has the same digits, however either is punctuated.
std::optional<Fornecedor> fornecedorPorCnpj(Database& db, const QString& cnpj);
// The first supplier, in trade-name order, whose trade name starts with `inicio` (any case).
std::optional<Fornecedor> fornecedorPorFantasia(Database& db, const QString& inicio);
// The supplier picker's lines: fantasy name in 20, blank, company name in 30, blank, CNPJ in
// 20, blank, code; the first line two blanks.
QStringList linhasFornecedores(Database& db);
// The code at the end of a picker line, 0 for the blank one.
qint64 codigoDaLinha(const QString& linha);

// The new supplier's fields from the issuer of the NF-e.
kv::Fornecedor fornecedorDoEmitente(const NfeLida& nfe);

// Whether an invoice with this access key was posted (XML_ENTRADA).
bool chaveLancada(Database& db, const QString& chave);
// Whether the NF-e of this 44-digit access key is posted already, through any window: by its
// key, or by the issuer's CNPJ, series and number the key holds.
bool nfeLancada(Database& db, const QString& chave);

// A code typed in column 1 checked as the window's Procura_item does: the code followed by its
// check digit (13 characters), or no value for a code to be refused (0, 14 or more characters,
// 13 digits with a wrong check digit).
std::optional<QString> validarCodigo(const QString& texto);

} // namespace leitura_nfe

} // namespace kv
