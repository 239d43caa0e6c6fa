#pragma once

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <optional>
#include <vector>

namespace kv {

class Database;

// The tenders each checkout took over a period, from the month's LOGS (`GRID1000`, for the
// stores whose checkouts are not the suite's own).
struct TotaisMaquina {
    bool temLinhas = false; // the checkout wrote rows of these codes in the period
    Money ticket;           // code 57
    Money cartao;           // code 58
    Money cheque;           // code 55
    Money outros;           // code 56
    // The sale total less the other tenders and the cancellations, when that is above 0.
    std::optional<Money> dinheiro;
    Money cancelado;   // code 70
    Money total;       // code 4, the sales' totals
    qint64 clientes{}; // code-7 rows
};
struct TotaisPorCaixa {
    int maiorMaquina = 0;          // the highest checkout of the whole month file
    QList<TotaisMaquina> maquinas; // checkout n at n - 1, for 1 to maiorMaquina
    TotaisMaquina soma; // the totals row: each column summed over the checkouts (cash always set)
};

// One grouped query per operation code, the period in its WHERE. Throws DbError.
TotaisPorCaixa totaisPorCaixa(Database& mes, const QDate& de, const QDate& ate);
// The same over the month files of a period that spans months, each checkout's figures summed
// over all of them.
TotaisPorCaixa totaisPorCaixa(const std::vector<Database*>& meses, const QDate& de,
                              const QDate& ate);

// The operation codes of the totals, in the order they are read.
inline constexpr int kCodigosTotais[] = {57, 58, 55, 56, 70, 4, 7};
// The statements of totaisPorCaixa, for the plan tests: the highest checkout of the file, and
// one code's sums (code 7: counts) per day and checkout, with the values code, first day and last
// day (ISO).
QString consultaMaiorMaquina();
QString consultaTotaisCodigo(int codigo);

// The tender summary (`GRID10`) a whole-day search gets from the totals
// (`listar_valores_corretos`): card, ticket, cheque and other as summed, the total of the sales,
// the cancelled items, and cash as the total less the four tenders, whatever its sign
// (cancellations not taken off). With `maquina` above 0 (one checkout searched) the figures are
// that checkout's alone.
struct ResumoCorrigido {
    Money cartao, ticket, cheque, outros, dinheiro, total, itensCancelados;
};
ResumoCorrigido resumoCorrigido(const TotaisPorCaixa& totais, int maquina = 0);

} // namespace kv
