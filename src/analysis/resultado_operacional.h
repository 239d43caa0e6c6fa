#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class Database;

// The operating result of the sales-log window: the sales of the last search against the
// operating expenses of a period, those paid (cash-flow outflows) and those falling due and
// still open (payables), over the expense sub-accounts.

// An operating sub-account: a DESPESAS code that, read as a decimal number (its leading numeric
// part, "." for decimals), is above 1 and not whole: 1.1, 2.3 and 10.10 are; 1, 2, 2.0 and 0.5
// are not.
bool contaOperacional(const QString& codigo);

struct DespesasOperacionais {
    Money pagas;  // FLUXO outflows (SAIDAENTRADA 0) dated in the period
    Money aPagar; // CPAGAR not settled, falling due in the period
};

// The period's sums per account, the period as [first day, day after the last): outflows of the
// cash flow and open payables. Each is read from its index alone.
inline constexpr char kSomaFluxoPorConta[] =
    "SELECT CODIGO_CONTA, SUM(VALOR) FROM FLUXO WHERE SAIDAENTRADA = 0 AND DATA >= ? AND "
    "DATA < ? GROUP BY CODIGO_CONTA";
inline constexpr char kSomaCpagarPorConta[] =
    "SELECT CODIGO_CONTA, SUM(VALOR) FROM CPAGAR WHERE BAIXA = 0 AND DATAVENCIMENTO >= ? AND "
    "DATAVENCIMENTO < ? GROUP BY CODIGO_CONTA";

// The expenses of the sub-accounts from `de` to `ate`, both included. One grouped query per
// table; the sub-accounts are picked here. Throws DbError.
DespesasOperacionais despesasOperacionais(Database& mercado, const QDate& de, const QDate& ate);

// The value column of the operating result, as typed or computed: the sales in its first row,
// the expenses summed below it, each read as an operator's typed amount (an empty one is zero,
// a negative one is refused: the rows' captions carry the sign). The first that does not read
// stops it: `erro` is the message for the operator, `linha` its row.
struct ColunaResultado {
    Money vendas;
    Money despesas;
    QString erro;
    int linha = 0;
};
ColunaResultado lerColunaResultado(const QStringList& valores, const QString& campo);

// The expenses' share of the sales in percent ("25.00"); empty when there were no sales.
QString percentualTotal(Money despesas, Money vendas);

} // namespace kv
