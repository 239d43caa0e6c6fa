#pragma once

#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;
class Paths;

// The price import's fixed files: the prices another program writes,
// "C:\TORVALE\DADOS\EXPORTA.TXT", and where each value sits in its lines,
// "C:\TORVALE\DADOS\CFG_IMP.TXT".
QString arquivoPrecosImportacao(const Paths& paths);
QString arquivoColunasImportacao(const Paths& paths);

// The set-up has five cells, one per line of CFG_IMP.TXT; the 2nd locates the cost price, the
// 3rd the sale price, the 4th the product code, the 1st and 5th are only kept.
inline constexpr int kCelulasImportacao = 5;

// Where a value sits in a line: from column `inicio` (counted from 1), `tamanho` - 1 characters,
// as the set-up has always been written ("1+13" takes the 12 digits of a code).
struct CampoImportacao {
    int inicio = 1;
    int tamanho = 1;
    QString de(const QString& linha) const;
    // The last column taken, counted from 1.
    int fim() const { return inicio + tamanho - 2; }
};

struct ColunasImportacao {
    QStringList celulas; // the five texts as CFG_IMP.TXT holds them
    CampoImportacao custo;
    CampoImportacao venda;
    CampoImportacao codigo;
};

struct PrecoImportado {
    QString codigo;
    Money custo;
    Money venda;
};

// Reads CFG_IMP.TXT into `colunas`. False, with a message naming the file and its line in
// *erro, when the file cannot be read or passes 1 MB, a cell in use is not "start+length" (start 1
// or more, length 2 or more) or two cells in use share a column (a price read from the code's
// digits); `colunas.celulas` then still holds what was read, to be shown.
bool lerColunasImportacao(const QString& arquivo, ColunasImportacao& colunas, QString& erro);
// "Gravar": CFG_IMP.TXT rewritten with the five texts, its folder made when missing.
bool gravarColunasImportacao(const QString& arquivo, const QStringList& celulas, QString& erro);

// Whether a line of EXPORTA.TXT carries a product: its leading number (blanks skipped, digits
// up to the first other character) is present and not 0. Headings and blank lines are not.
bool linhaDeProduto(const QString& linha);

// Reads the whole of EXPORTA.TXT before anything is stored: the code and prices of each product
// line, in the order of the file's first mention of each code. A code given twice keeps the
// prices of its last line, as the file's last word on that product. False, with a message naming
// the file and its line, when the file cannot be read or is larger than kMegabytesImportacao, a
// product line ends before one of the columns, its code is not of 1 to 12 digits, or a price is
// not a number of reais written with "." that precoDeArquivoRecusado accepts, or goes on beyond
// its field into a column no other field reads. The column right after the code's field counts
// as the code's only when it holds the code's check digit: its EAN-13 digit or the one
// `digitoGuardado` gives for it (the product's DIGITO; blank when there is no such product).
inline constexpr int kMegabytesImportacao = 128;
using DigitoDoProduto = std::function<QString(const QString& codigo)>;
bool lerPrecosImportacao(const QString& arquivo, const ColunasImportacao& colunas,
                         std::vector<PrecoImportado>& precos, QString& erro,
                         const DigitoDoProduto& digitoGuardado = {});

// What the readers of other programs' price files (EXPORTA.TXT, the collector's file, the
// flyer) check of a price once it is a number: why it cannot be stored, empty when it can, to
// follow the price in the reader's message. Refused: below zero, zero (no product is given
// away), more decimals than the money columns keep (four; zeros after them only pad), beyond
// `limite`. `preco` holds the price read.
QString precoDeArquivoRecusado(const QString& numero, Money limite, Money& preco);

// The largest price a file may bring for a product: the checkouts' product load carries a
// price in ten digits of cents, so a larger one would reach them cut.
inline const Money kPrecoMaximoArquivo = Money::fromCents(9'999'999'999);

// Why a file is not read, when it is larger than `megabytes`; empty otherwise. The limits lie
// far above a real store's files, so that a wrong file chosen cannot fill the memory.
QString arquivoGrandeDemais(const QString& arquivo, int megabytes);

// PRECOCOMPRA and PRECOVENDA of each code that PRODUTOS holds, in one transaction; other codes
// and products whose prices are already those are passed over. As the record's save does, each
// product changed gets its TODOSOSPRECOS row, MEDIACUSTO / MEDIAVENDA row for the price that
// changed, labels and checkouts marked when the sale price changed, and an audit record
// (written after the commit; one that cannot be written is told and the prices stand). Returns
// how many products were changed, or nullopt with `erro` when nothing was stored: another machine
// changed a product's prices while the import ran. Throws DbError, leaving every price as it was.
std::optional<int> aplicarPrecosImportados(App& app, const std::vector<PrecoImportado>& precos,
                                           QString& erro);

// "Acionar" without the window: reads the set-up and the prices, checks them all, then stores
// them. Nothing is stored unless everything was read and checked.
struct ResultadoImportacao {
    QStringList celulas; // the set-up read, for the grid; empty when CFG_IMP.TXT was unreadable
    QString erro;        // what the operator is told; empty when the prices are stored
    int produtos = 0;    // products whose prices were stored
    bool ok() const { return erro.isEmpty(); }
};
ResultadoImportacao importarPrecos(App& app);

} // namespace kv
