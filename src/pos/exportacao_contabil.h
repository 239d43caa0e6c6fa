#pragma once

// The accounting export: per product, the quantity sold in three chosen months of the
// checkouts' month files, written with the product's texts and prices to a fixed-width file
// for the store's accountant.

#include "platform/money.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace kv {

class Database;
class Paths;

// The month key "MMYY" of a month field typed as MM/YYYY (a real month 01 to 12, a four-digit
// year; blanks around it are ignored); nothing when the text is not such a month.
std::optional<QString> chaveMesContabil(const QString& digitado);

// The export file "dados\" + store name + "_" + first key + "_" + last key + ".TXT" under the
// program folder. Characters a file name cannot hold become "_"; a store without a name is
// "CONTABIL", never a file named "_0113_0313.TXT".
QString caminhoExportacaoContabil(const Paths& paths, const QString& nomeLoja,
                                  const QString& chavePrimeiro, const QString& chaveUltimo);

// The quantity sold per product code in the month file `caminho`: QUANTIDADE of every LOGS row
// of the whole day (HORA from 00:00:00 to 23:59:59), summed per COD_PRODUTO in one grouped
// query, without what the checkouts undid: an item cancelled at the checkout (its total below
// zero) takes its quantity off, and the rows of a coupon cancelled whole (a "CUPOM CANCELADO"
// row of that checkout, day and coupon) count nothing. An empty table when the file does not
// exist; throws DbError when it exists but cannot be read (not a database, no LOGS).
QHash<QString, double> vendasDoMes(const QString& caminho);

// The grouped query vendasDoMes runs, with the hours it binds. It reads the table straight
// through and groups in a temporary tree: grouped by the bare column, the engine would walk the
// index on COD_PRODUTO and fetch each row from the table in code order, several times slower on
// a month of millions of events. Grouping by an expression of the code keeps it off that index.
// The cancelled coupons are the few cancellation rows (code 70) found through LOGS_TOTAIS, kept
// in a temporary index that each row is looked up in.
inline constexpr char kVendasDoMes[] =
    "SELECT COD_PRODUTO || '' AS CODIGO, "
    "SUM(CASE WHEN TOTAL < 0 THEN -QUANTIDADE ELSE QUANTIDADE END) FROM LOGS "
    "WHERE HORA BETWEEN ? AND ? AND (COALESCE(numerodocupom, 0) = 0 OR "
    "(MAQUINA, DATA, numerodocupom) NOT IN (SELECT MAQUINA, DATA, numerodocupom FROM LOGS "
    "WHERE CODIGODAOPERACAO = 70 AND numerodocupom <> 0 AND MAQUINA IS NOT NULL AND DATA IS NOT "
    "NULL AND DESCRICAO LIKE '%CUPOM CANCELADO%')) GROUP BY COD_PRODUTO || ''";

// One product as the grid shows it and the file writes it.
struct LinhaExportacaoContabil {
    QString codigo; // COD_PRODUTO followed by DIGITO
    QString descricao;
    QString grupo;
    QString tributacao; // DESCRICAO of the product's ALIQUOTA row; empty when it has none
    Money precoCompra;
    Money precoVenda;
    double quantidade = 0;

    // The grid's seven columns: code, description, group, tax description, cost, price and
    // quantity, the numbers as "0.00" and "0.000".
    QStringList textosGrade() const;
    // The file's 171-byte line in Windows-1252, without its CR LF.
    QByteArray linhaArquivo() const;
};

inline constexpr int kTamanhoLinhaContabil = 171;

struct ResultadoExportacaoContabil {
    enum class Situacao {
        Criado,
        MesInvalido, // the field `campo` (0 to 2) holds no MM/YYYY month: nothing was written
        Erro,        // `erro` says why; the old export file is as it was
    };
    Situacao situacao = Situacao::Criado;
    int campo = -1;
    QString erro;
    QString arquivo; // the export file's full name
    int produtos = 0;
};

// Writes the export of the months typed in the three fields: every product of `mercado` in
// code order with the sum of its sales over the three months (a month typed twice counts twice,
// a month without a file adds nothing). The month files are all read before the file is begun;
// the file is written under a temporary name and takes the old one's place only when whole.
// `aoEscrever` sees each product as its line is written.
ResultadoExportacaoContabil
exportarContabil(const Paths& paths, Database& mercado, const QString& nomeLoja,
                 const std::array<QString, 3>& meses,
                 const std::function<void(const LinhaExportacaoContabil&)>& aoEscrever = {});

} // namespace kv
