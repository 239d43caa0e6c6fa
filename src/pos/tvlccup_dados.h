#pragma once

// The suite's point of sale: a coupon found in a checkout's journal of the day and cancelled,
// with its journal lines and its rows of the month's LOGS.

#include "platform/money.h"
#include "pos/cancelamento_cupom.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

class App;
class Database;
class Paths;

// One item line of a coupon, as the search lists it.
struct ItemCupomDiario {
    QString cod_produto; // 12 digits
    QString digito;      // the product's DIGITO
    QString descricao;   // the product's DESCRICAO
    Money preco_unitario;
    double quantidade = 0;
    Money total;
};

// The journal of a checkout (as typed) on a day.
QString caminhoDiarioCaixa(const Paths& paths, const QString& caixa, const QDate& dia);

// The coupon number as the journal writes it: the typed number's value, without leading zeros
// or blanks; empty when it is no number.
QString numeroCupom(const QString& digitado);

// The items the coupon still sells in the journal's bytes, in line order: an item cancelled at
// the checkout ("017") takes back the sold line it cancels and neither is listed; codes that are
// not registered are left out. Throws DbError.
QList<ItemCupomDiario> itensDoCupom(Database& db, const QByteArray& diario, const QString& cupom);

// Why the coupon in the journal `arquivo` is neither listed nor cancelled: an item line not as
// the checkout writes it (a tag missing; a unit price, quantity or total not a number, negative
// where the line is not the cancelled item's "017" (the quantity never), or beyond what the
// columns hold) or totals summed past what they hold (the message names the file and the line);
// a "017" that cancels no item the coupon sold; or the coupon cancelled whole at the checkout.
// Nothing when the coupon can be given back.
std::optional<QString> defeitoCupomTvl(const QByteArray& diario, const QString& cupom,
                                       const QString& arquivo);

// The journal without the coupon's own lines: its item lines ("062" and "017"), the customer
// line just before its first item and, after each run of its items, the lines that close it
// (its total, its "011" payment, change and cancelled-payment lines, the checkout's
// cancellation line). Every other byte, other coupons' and documents' lines, as it was.
QByteArray diarioSemCupom(const QByteArray& diario, const QString& cupom);

// Item 18 (trimmed, upper-cased) "S": the automatic tab gives a coupon back. Otherwise it cancels
// none, so that no sale leaves the journal and LOGS while its goods stay out of stock.
bool devolveCupomTvl(App& app);
inline constexpr char kSemDevolucaoTvl[] =
    "A devolução pelo cupom não está ligada na configuração (item 18 = \"S\"). Nada foi "
    "cancelado.";

// A coupon's rows of the month's LOGS on its day (checkout, ISO day, coupon number bound), as
// the cancellation deletes them through the index LOGS_CAIXA.
inline constexpr char kLogsDoCupom[] =
    "FROM LOGS WHERE MAQUINA = ? AND DATA = ? AND numerodocupom = ?";

// How a cancellation ended: ok, or the message that says what went wrong and what was done.
struct ResultadoCancelamentoTvl {
    bool ok = false;
    QString mensagem;
    // Refused, nothing written, because the month's rows read are no longer as they were read:
    // the window lists them again.
    bool releitura = false;
};

// Cancels the coupon `venda` (checkout as typed, sale day, coupon number) whose listed items are
// `itens`, refused whole without item 18: every check first (journal, month database), then in
// one transaction the coupon recorded as cancelled (refused when it was already) and, per
// registered item, its MEDIACUSTO row, the stock and return row, the point of sale's
// SAIDAS row deleted and the day's DESEMPENHO reduced, with the audit texts, and the coupon's
// LOGS rows of that day, as read before, deleted from the month's database in a transaction
// of its own held open until the return is stored (refused whole when one of them is gone);
// the journal rewritten around the commit, keeping what the checkout appended since the read
// (the copy yymmddBK.log left beside it).
ResultadoCancelamentoTvl cancelarCupomTvl(App& app, const VendaCancelada& venda,
                                          const QList<ItemCancelado>& itens);

// One row of the month's LOGS as the manual search lists it: an item, or (blank description)
// a tender or total event that closes a subtotal.
struct LinhaLogsTvl {
    qlonglong id = 0;
    qlonglong cupom = 0; // numerodocupom; 0 when the row names none
    QString cod_produto;
    QString descricao;
    Money preco_venda;
    double quantidade = 0;
    Money total;
};

// The manual search's rows (checkout, ISO day, first and last hour bound), in the order of the
// index LOGS_CAIXA.
inline constexpr char kLogsDoHorario[] =
    "SELECT ID, COD_PRODUTO, DESCRICAO, PRECOVENDA, QUANTIDADE, TOTAL, numerodocupom FROM LOGS "
    "WHERE MAQUINA = ? AND DATA = ? AND HORA BETWEEN ? AND ? ORDER BY HORA, ID";

// The rows of checkout `caixa` on `dia` between the typed hours ("hh:mm", each at its first
// second: "10:40" ends at 10:40:00), in hour order, without what the checkout undid: an item
// cancelled there (its total below zero) with the sale it takes back, and every row of a coupon
// cancelled whole ("CUPOM CANCELADO"), read over the whole coupon of the day.
// Nothing when an hour is no hour, or when an item row's quantity (not a number, negative or
// beyond the stock columns), price or total (not a number or beyond the money columns) is not as
// the checkout writes it: then *defeito names the month's file and the row. Throws DbError.
std::optional<QList<LinhaLogsTvl>> logsDoHorario(Database& mes, int caixa, const QDate& dia,
                                                 const QString& horaDe, const QString& horaAte,
                                                 QString* defeito);

// Gives back the chosen rows of the month's LOGS (checkout as typed, sale day): every item in
// one transaction with its return row and audit text, refused whole when the coupon of a row
// (or a row without one) was given back already on either tab, and each row deleted from the
// month's database in a transaction held open until the return is stored, refused whole when a
// row is no longer there as it was listed, or when the product of a row is not registered.
ResultadoCancelamentoTvl cancelarLinhasTvl(App& app, const VendaCancelada& venda,
                                           const QList<LinhaLogsTvl>& linhas);

} // namespace kv
