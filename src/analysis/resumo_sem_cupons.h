#pragma once

#include "analysis/logs_mes.h"
#include "platform/money.h"

#include <QList>
#include <optional>

namespace kv {

class Database;

// The tender summaries of the suite's point of sale that list no coupon.

// Older journal format (`LISTARTUDO_TORVALEPDV_SEM_CUPONS`): the period, hours and checkout of
// `filtro` (no group, product or season applies), the tender codes summed per code in one grouped
// query. Cash is code 54 less the cancellations (code 70) taken as a positive amount. Total is
// the coupons' sale totals (code 99) less the cancelled coupons ("CUPOM CANCELADO"), as the
// coupon listing counts its sales: cash handed over includes the change given back. Zeros when
// an hour is no hour. Throws DbError.
struct ResumoTenders {
    Money cartao, ticket, cheque, outros, dinheiro, total;
};
ResumoTenders resumoSemCupons(Database& mes, const FiltroLogs& filtro);
// Adds another month file's summary of one period.
ResumoTenders& operator+=(ResumoTenders& soma, const ResumoTenders& mes);
// Its statement; nothing when an hour is no hour.
std::optional<ConsultaLogs> consultaResumoSemCupons(const FiltroLogs& filtro);

// Newer journal format (`LISTARTUDO_TORVALEPDV_SEM_COPONS_NOVO`): the listing's selection
// (period, hours, checkout, group; products and seasons do not restrict it): the codes that count
// summed per code in one grouped query, the rows counted in another. Code n (1 to K) goes to
// modality n, code K + 1 to cash; code 70 adds its TOTAL to the cancelled items, but for a
// coupon cancelled whole, which comes off the sale totals and the cash, as in the older format;
// code 50 and all others change nothing. `linhas`, the rows selected, is 0 when the selection is
// empty ("SEM MOVIMENTO"). An hour that is no hour selects nothing. Throws DbError.
struct ResumoModalidades {
    qint64 linhas = 0;
    QList<Money> modalidades; // K modality columns
    Money dinheiro;           // code K + 1, less the cancelled coupons
    Money total;              // sales: code 99 less the cancelled coupons
    Money itensCancelados;    // each cancelled item once, by its cancellation row
};
ResumoModalidades resumoModalidades(Database& mes, const FiltroLogs& filtro, int modalidades);
// Adds another month file's summary of one period, of as many modalities.
ResumoModalidades& operator+=(ResumoModalidades& soma, const ResumoModalidades& mes);

// Its statements, each with its values: the sums of the codes that count, grouped by code, and
// the count of the rows selected. Nothing when an hour is no hour.
struct ConsultasModalidades {
    QString somas;
    QVariantList valoresSomas;
    QString contagem;
    QVariantList valoresContagem;
};
std::optional<ConsultasModalidades> consultaResumoModalidades(const FiltroLogs& filtro,
                                                              int modalidades);

// The statement that sums the TOTAL of the cancelled coupons' rows (code 70 described "CUPOM
// CANCELADO") of the summaries' selection, which both take off their sales. Nothing when an hour
// is no hour.
std::optional<ConsultaLogs> consultaCuponsCancelados(const FiltroLogs& filtro);

} // namespace kv
