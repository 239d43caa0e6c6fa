/*
 * Builds one SELECT over TEF from the filter, then turns each row into a line of display text and
 * adds it to the total in the same pass. Each optional condition appends its SQL text and its
 * value together, so the placeholders and the bound values stay in step.
 */
#include "pos/relatorio_tef.h"

#include "common/periodo.h"
#include "platform/db.h"

namespace kv {

namespace {

QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

ResultadoTef ListarTef(Database& tef, const FiltroTef& filtro) {
    // A NULL controle fails "<> ''" as well.
    QString sql = QStringLiteral(
        "SELECT caixa, data, hora, cupom, controle, tipo, bandeira, parcelamento, valor, "
        "operador, supervisor, estorno FROM TEF WHERE controle <> '' AND data BETWEEN ? AND ?");
    // Dates are compared as ISO text, which sorts in calendar order ("2024-03-31" before
    // "2024-04-01"); both ends of the period are included.
    QVariantList valores{filtro.de.toString(Qt::ISODate), filtro.ate.toString(Qt::ISODate)};
    if (filtro.caixa > 0) {
        sql += QStringLiteral(" AND caixa = ?");
        valores << filtro.caixa;
    }
    if (filtro.tipo != FiltroTef::Tipo::Ambos) {
        sql += QStringLiteral(" AND tipo = ?");
        valores << (filtro.tipo == FiltroTef::Tipo::Debito ? QStringLiteral("DEBITO")
                                                           : QStringLiteral("CREDITO"));
    }
    sql += QStringLiteral(" ORDER BY data, hora, caixa, cupom, controle");

    ResultadoTef r;
    QSqlQuery q = tef.query(sql, valores);
    while (proximaLinha(q)) {
        LinhaTef l;
        // The total adds the values as the list shows them, to the cent.
        const Money valor = Money::fromDb(q.value(8)).rounded(2);
        const QString dia = texto(q.value(1));
        // A NULL estorno converts to 0, so the row counts as active.
        l.cancelada = q.value(11).toLongLong() > 0;
        l.colunas = {texto(q.value(0)),
                     dataNaTela(dia, dia),
                     texto(q.value(2)),
                     texto(q.value(3)),
                     texto(q.value(4)),
                     texto(q.value(5)),
                     texto(q.value(6)),
                     texto(q.value(7)),
                     valor.toString(),
                     texto(q.value(9)),
                     texto(q.value(10)),
                     l.cancelada ? QStringLiteral("Cancelada") : QStringLiteral("Ativa")};
        // A reversed operation stays in the list but adds nothing: 10.00 active and 5.00 reversed
        // total 10.00.
        if (!l.cancelada) r.total += valor;
        r.linhas.push_back(std::move(l));
    }
    return r;
}

} // namespace kv
