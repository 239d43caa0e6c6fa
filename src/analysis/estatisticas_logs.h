#pragma once

#include "analysis/logs_mes.h"
#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class Database;

// The statistics of a sales-log search, over the month file and the search's selection
// (ConsultaLogs::condicao with its values). Each one groups its rows in one statement over the
// month file: the searched rows are never copied. A failing statement throws DbError.

// Which point of sale wrote the month: the suite's own takes its cancelled coupons (code 70) off.
enum class ConjuntoEstatisticas { Simples, Torvale };

// One group of a statistic: its key as the grid shows it and the sum of its rows' TOTAL.
struct SomaPorChave {
    QString chave;
    Money total;
    bool operator==(const SomaPorChave&) const = default;
};

// Per day: key the day of the month ("07"); sorted by total, highest first, then by day.
std::vector<SomaPorChave> somasPorDia(Database& mes, const ConsultaLogs& busca,
                                      ConjuntoEstatisticas conjunto);
// Per checkout: key the checkout's number; a checkout with a single sale counts as any other.
// Sorted by total, highest first, then by checkout.
std::vector<SomaPorChave> somasPorCaixa(Database& mes, const ConsultaLogs& busca,
                                        ConjuntoEstatisticas conjunto);
// Per hour of the day: key "HH:00", in time order.
std::vector<SomaPorChave> somasPorHora(Database& mes, const ConsultaLogs& busca,
                                       ConjuntoEstatisticas conjunto);
// Highest total first; equal totals keep their order.
void ordenarPorTotal(std::vector<SomaPorChave>& somas);

// The rows of a two-column grid: key, total "0.00".
QList<QStringList> linhasSomas(const std::vector<SomaPorChave>& somas);
// The hidden, sorted hour list: the total's text right-aligned in 10, two blanks, the hour's
// text left-aligned in 10 (each cut to 10), in text order.
QStringList itensPorHora(const std::vector<SomaPorChave>& horas);
// The visible list: the sorted items from the last to the first (best hour first, as texts
// compare).
QStringList itensMelhoresHoras(const QStringList& itensOrdenados);
// The label strip under the hours: at most 15 of the hours (in time order), spread evenly
// from the first to the last.
QStringList rotulosHoras(const QStringList& horas);

// One ranked group: a product at one cost and one sale price (by product: the cost and price
// are nothing). Quantities in thousandths, as they are stored rounded to three decimals.
struct LinhaRanking {
    QString codigo;
    QString descricao;
    qint64 milesimos = 0;
    Money total;
    Money custo;
    Money venda;
    bool operator==(const LinhaRanking&) const = default;
};

// A code the checkout did not know, with the sums of its rows.
struct NaoEncontrado {
    QString codigo;
    qint64 milesimos = 0;
    Money total;
    bool operator==(const NaoEncontrado&) const = default;
};

struct MaisVendidos {
    std::vector<LinhaRanking> porValor;      // by sum of totals, highest first
    std::vector<LinhaRanking> porQuantidade; // the same groups by quantity, highest first
    std::vector<LinhaRanking> porProduto;    // per code and description, by quantity
};

// The best sellers, read from the month file alone. Plain point of sale: item rows (62),
// returns (TOTAL below 0) out of the rankings. Suite: items and cancellations with a product
// (62, 70), the items of a coupon cancelled whole nowhere (matched by checkout, day and coupon
// number), a row with a negative quantity ranked with its price and total negative, a cancelled
// item's line (price negative) with its quantity negative; groups whose quantity sums to 0 left
// out of the per-product ranking.
MaisVendidos maisVendidos(Database& mes, const ConsultaLogs& busca, ConjuntoEstatisticas conjunto);
// The items sold under a code the checkout did not find ("ENCONTRADO" in the description), by
// code, the same rows as the rankings' kind takes. They pass through table NAO_ENCONTRADOS of
// the statistics work database `estat` (made when missing, emptied first).
std::vector<NaoEncontrado> naoEncontrados(Database& mes, Database& estat, const ConsultaLogs& busca,
                                          ConjuntoEstatisticas conjunto);

// What the share column is of.
enum class Participacao { Valor, Quantidade };
// Grid rows: code, description, quantity "0.000", total "0.00", share "0.000" (empty when the
// grid's sum is 0) and, with `precos`, cost and sale price "0.00".
QList<QStringList> linhasRanking(const std::vector<LinhaRanking>& linhas, Participacao de,
                                 bool precos);
// The not-found grid: code, quantity, value per code, then an empty row and "TOTAIS" with the
// exact sums.
QList<QStringList> linhasNaoEncontrados(const std::vector<NaoEncontrado>& linhas);

// A quantity in thousandths as "0.000".
QString textoMilesimos(qint64 milesimos);

// The statements, for the plan tests and the benchmark.
QString sqlSomasPorDia(const ConsultaLogs& busca);
QString sqlSomasPorCaixa(const ConsultaLogs& busca);
QString sqlSomasPorHora(const ConsultaLogs& busca);
QString sqlCanceladosPorDia(const ConsultaLogs& busca);
// One cancelled coupon's counted rows by hour (checkout, day, cancellation hour, coupon number,
// then the search's values).
QString sqlSomasCanceladoPorHora(const ConsultaLogs& busca);
QString sqlRanking(const ConsultaLogs& busca, ConjuntoEstatisticas conjunto);
// One cancelled coupon's rows backwards from its cancellation (the search's values, then
// checkout, day, hour, hour, ID): each as the suite's ranking takes it, what it counts for (0
// nothing, 1 the rankings, 2 the not-found list), its coupon number, quantity and total.
QString sqlCupomCancelado(const ConsultaLogs& busca);
QString sqlNaoEncontrados(const ConsultaLogs& busca, ConjuntoEstatisticas conjunto);

} // namespace kv
