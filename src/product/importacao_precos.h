#pragma once

#include "platform/money.h"

#include <QString>
#include <QStringList>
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
// *erro, when the file cannot be read or a cell in use is not "start+length" (start 1 or more,
// length 2 or more); `colunas.celulas` then still holds what was read, to be shown.
bool lerColunasImportacao(const QString& arquivo, ColunasImportacao& colunas, QString& erro);
// "Gravar": CFG_IMP.TXT rewritten with the five texts, its folder made when missing.
bool gravarColunasImportacao(const QString& arquivo, const QStringList& celulas, QString& erro);

// Whether a line of EXPORTA.TXT carries a product: its leading number (blanks skipped, digits
// up to the first other character) is present and not 0. Headings and blank lines are not.
bool linhaDeProduto(const QString& linha);

// Reads the whole of EXPORTA.TXT before anything is stored: the code and prices of each product
// line, in the order of the file's first mention of each code. A code given twice keeps the
// prices of its last line, as the file's last word on that product. False, with a message naming
// the file and its line, when the file cannot be read or a price is not a number of reais
// written with "." (blank, negative and other texts are refused).
bool lerPrecosImportacao(const QString& arquivo, const ColunasImportacao& colunas,
                         std::vector<PrecoImportado>& precos, QString& erro);

// PRECOCOMPRA and PRECOVENDA of each code that PRODUTOS holds, in one transaction; other codes
// are passed over. No change flag, history row or audit record: the import changes only the two
// prices. Returns how many products were changed. Throws DbError, leaving every price as it was.
int aplicarPrecosImportados(Database& db, const std::vector<PrecoImportado>& precos);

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
