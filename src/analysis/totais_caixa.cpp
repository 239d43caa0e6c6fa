/*
 * Sums, for each checkout and for all together, what a period's LOGS rows hold under seven
 * operation codes, and derives cash as a remainder. The highest checkout number over all month
 * files fixes the length of the list first; each file is then queried once per code and every
 * grouped row is added into its checkout's slot. Cash and the totals row come last, because they
 * need finished columns. resumoCorrigido works on that finished result alone and runs no query.
 */
#include "analysis/totais_caixa.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace kv {

namespace {

// The column of GRID1000 that a code fills.
Money* coluna(TotaisMaquina& t, int codigo) {
    // Code 7 has no money column: the null sends its figure to the customer count instead.
    switch (codigo) {
    case 57:
        return &t.ticket;
    case 58:
        return &t.cartao;
    case 55:
        return &t.cheque;
    case 56:
        return &t.outros;
    case 70:
        return &t.cancelado;
    case 4:
        return &t.total;
    default:
        return nullptr;
    }
}

} // namespace

QString consultaMaiorMaquina() {
    return QStringLiteral("SELECT MAX(MAQUINA) FROM LOGS");
}

QString consultaTotaisCodigo(int codigo) {
    // Grouped by day as well: the index gives the rows in that order, so nothing is sorted, and
    // the days of a checkout add up in the code as they do in the grid.
    const QString valor = codigo == 7 ? QStringLiteral("COUNT(VALORRECEBIDO)")
                                      : QStringLiteral("CAST(SUM(VALORRECEBIDO) AS BIGINT)");
    return QStringLiteral("SELECT MAQUINA, %1 FROM LOGS WHERE CODIGODAOPERACAO = ? AND DATA "
                          "BETWEEN ? AND ? GROUP BY DATA, MAQUINA")
        .arg(valor);
}

TotaisPorCaixa totaisPorCaixa(Database& mes, const QDate& de, const QDate& ate) {
    return totaisPorCaixa(std::vector<Database*>{&mes}, de, ate);
}

TotaisPorCaixa totaisPorCaixa(const std::vector<Database*>& meses, const QDate& de,
                              const QDate& ate) {
    TotaisPorCaixa r;
    for (Database* mes : meses)
        r.maiorMaquina = qMax(r.maiorMaquina, mes->scalar(consultaMaiorMaquina()).toInt());
    // Checkouts without rows keep a slot of zeros. With no rows in any file the maximum is null,
    // reads as 0 and the list stays empty.
    r.maquinas.resize(qMax(r.maiorMaquina, 0));
    for (Database* mes : meses)
        for (const int codigo : kCodigosTotais) {
            QSqlQuery q = mes->query(consultaTotaisCodigo(codigo),
                                     {codigo, de.toString(Qt::ISODate), ate.toString(Qt::ISODate)});
            while (proximaLinha(q)) {
                const int maquina = q.value(0).toInt();
                // Numbers below 1 have no slot, and the upper bound covers a row written after the
                // maximum was read.
                if (maquina < 1 || maquina > r.maiorMaquina) continue;
                TotaisMaquina& t = r.maquinas[maquina - 1];
                t.temLinhas = true;
                if (Money* m = coluna(t, codigo))
                    *m += Money::fromDb(q.value(1));
                else
                    t.clientes += q.value(1).toLongLong();
            }
        }
    r.soma.dinheiro = Money(); // the totals row shows every column, 0 included
    for (TotaisMaquina& t : r.maquinas) {
        // A total of 100 with 10 in tickets, 40 on cards and 5 cancelled leaves 45. A remainder of
        // 0 or less leaves the checkout's cash unset.
        const Money dinheiro = t.total - (t.ticket + t.cartao + t.cheque + t.outros + t.cancelado);
        if (dinheiro > Money()) t.dinheiro = dinheiro;
        r.soma.temLinhas = r.soma.temLinhas || t.temLinhas;
        r.soma.ticket += t.ticket;
        r.soma.cartao += t.cartao;
        r.soma.cheque += t.cheque;
        r.soma.outros += t.outros;
        // Sums only the cash found above 0, so a negative remainder at one checkout does not lower
        // the totals row.
        if (t.dinheiro) *r.soma.dinheiro += *t.dinheiro;
        r.soma.cancelado += t.cancelado;
        r.soma.total += t.total;
        r.soma.clientes += t.clientes;
    }
    return r;
}

ResumoCorrigido resumoCorrigido(const TotaisPorCaixa& totais, int maquina) {
    // Stands in, all zeros, for a checkout number above the list's length.
    static const TotaisMaquina nada;
    const TotaisMaquina& s =
        maquina <= 0 ? totais.soma
                     : (maquina <= totais.maquinas.size() ? totais.maquinas[maquina - 1] : nada);
    ResumoCorrigido r;
    r.cartao = s.cartao;
    r.ticket = s.ticket;
    r.cheque = s.cheque;
    r.outros = s.outros;
    r.total = s.total;
    r.itensCancelados = s.cancelado;
    // The summary takes cash again from the total, cancellations left in.
    r.dinheiro = s.total - (s.cartao + s.ticket + s.cheque + s.outros);
    return r;
}

} // namespace kv
