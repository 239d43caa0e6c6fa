#pragma once

#include "platform/money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class Database;
class Paths;

// Small reads and writes of the product record window that are not the product's own data:
// the tax-situation tooltip, the poster settings row, the without-prices flag file and the
// window's error log.

// The legend of the first 12 ALIQUOTA rows, in SEQUENCIA order, whose description is not blank:
// SEQUENCIA + separator + DESCRICAO + " " each (both trimmed); empty when there are none.
QString legendaAliquotas(Database& db, const QString& separador);

// The descriptions of ALIQUOTA in SEQUENCIA order: tax situation n shows entry n - 1.
QStringList descricoesAliquotas(Database& db);

// A product as the composition editor offers it.
struct CandidatoComposicao {
    QString codigo; // COD_PRODUTO
    QString celula; // code and check digit, both trimmed: the editor's code cell
    QString descricao;
    double estoque = 0; // ESTOQUEATUAL
    Money precoCompra;
    Money precoVenda;
    QString situacaoTributaria;
};
// Every product in code order.
std::vector<CandidatoComposicao> candidatosComposicao(Database& db);

// A row of the poster settings grid: caption in column 1, the CARTAZ column it mirrors (none
// for headings and the copies count) and its default.
struct LinhaCartaz {
    QString legenda;
    QString coluna;
    QString padrao;
    bool numero = false; // the column holds a number
};
// Rows 1 to 27 of GRID_CARTAZ.
const std::vector<LinhaCartaz>& linhasCartaz();
// The choice lists of the font and colour rows.
QStringList fontesCartaz();
QStringList coresCartaz();
bool linhaDeFonte(int linha);
bool linhaDeCor(int linha);

// The poster settings: when CARTAZ is empty a row is added with `valores` (column 2 of rows 1 to
// 27, index 0 for row 1) and they stay; otherwise the first row's columns replace them, a null
// COMCODIGOCARTAZ2 being stored as "N" first. Throws DbError.
void sincronizarCartaz(Database& db, std::vector<QString>& valores);

// A line of the poster product lists, 75 characters: the description cut or padded to 40, a
// blank, code "-" check digit (both trimmed) right-aligned in 14, a blank, the price "0.00"
// right-aligned in 10, a blank and the stock right-aligned in 8 (blanks when empty). A longer
// field keeps its first characters, so that every line keeps the layout.
QString linhaListaCartaz(const QString& descricao, const QString& codigo, const QString& digito,
                         Money preco, const QString& estoque);
// The role under which such a line keeps its product's stored code: the line's text shows the
// code cut or padded, never to be read back.
constexpr int kPapelCodigoCartaz = Qt::UserRole;

// The first line of "C:\TVL\NQUERO.DAD" (the "without prices" flag), the file being created
// with the line "0" when missing.
QString lerSemPrecos(const Paths& paths);

// Appends one line to "c:\tvl\erro_log_brindo.txt": the date, the error's number, its text, a
// blank and the window's name.
void registrarErroBrindo(const Paths& paths, const QDateTime& quando, int numero,
                         const QString& texto, const QString& janela);

} // namespace kv
