/*
 * Computes the cost, sale value and profit of the goods that left stock in a period, and turns the
 * result into grid cells and a label. calcularMargem streams the exits, values each one, then
 * either sums them per product or sorts them, drops the rows with no quantity and adds up the
 * totals. The cell functions work from that finished result and read nothing from the database.
 * Every percentage goes through percentualMargem, which gives no value for a zero base; the cells
 * then stay blank, while the label shows zero.
 */
#include "pricing/margem.h"

#include "platform/db.h"
#include "platform/quantity.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>
#include <tuple>

namespace kv {

namespace {

QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// The period as a half-open range of ISO texts, so that a date with a time still falls in its
// day and the index on the date serves it.
QVariantList periodo(const FiltroMargem& f) {
    // The end is the day after the last one and is itself excluded: a period from day 5 to day 5
    // covers day 5 up to, but not including, day 6. The two values fill the two date placeholders
    // in that order.
    return {iso(f.de), iso(f.ate.addDays(1))};
}

QString percentualMargemTexto(Money parte, Money base) {
    const std::optional<Money> p = percentualMargem(parte, base);
    return p ? p->toString() : QString();
}

QString quantidadeMargemTexto(double q) {
    return QString::number(arredondarQuantidade(q), 'f', 3);
}

} // namespace

std::optional<Money> percentualMargem(Money parte, Money base) {
    if (base.isZero()) return std::nullopt;
    // Hundredths of a percent from the exact amounts, rounded once, half away from zero: a
    // quotient first kept to ten-thousandths would round some halves twice (-54.9549... would
    // give -54.96).
    __int128 numerador = static_cast<__int128>(parte.units()) * 10000;
    __int128 denominador = base.units();
    // The sign is moved to the numerator so that the rounding below works on positive numbers;
    // integer division would otherwise cut negative results toward zero.
    if (denominador < 0) {
        numerador = -numerador;
        denominador = -denominador;
    }
    const __int128 absoluto = numerador < 0 ? -numerador : numerador;
    // Adding half the denominator before dividing rounds to the nearest, with everything doubled
    // to stay in integers. For 2 over 3 it is (40000 + 3) / 6 = 6667, that is 66.67; for -2 over 3
    // the sign comes back afterwards and gives -66.67.
    const __int128 centesimos = (absoluto * 2 + denominador) / (denominador * 2);
    return Money::fromCents(static_cast<qint64>(numerador < 0 ? -centesimos : centesimos));
}

ResultadoMargem calcularMargem(Database& mercado, const FiltroMargem& f) {
    const bool atual = f.custoAtual || f.grupoAtual;
    // The products are looked up in the same pass: their code is unique.
    QString sql = QStringLiteral(
        "SELECT s.codigoproduto, s.DESCRICAO, s.precovenda, s.grupo, s.quantidade, s.custo");
    // The left join keeps exits whose product is no longer in PRODUTOS; they fall back on the cost
    // and group stored in the exit.
    if (atual)
        sql +=
            QStringLiteral(", p.PRECOCOMPRA AS custo_atual, p.GRUPO AS grupo_atual FROM SAIDAS s "
                           "LEFT JOIN PRODUTOS p ON p.COD_PRODUTO = s.codigoproduto");
    else
        sql += QStringLiteral(" FROM SAIDAS s");
    sql += QStringLiteral(" WHERE s.data >= ? AND s.data < ?");
    QVariantList params = periodo(f);
    // The filter looks at the group stored in the exit, even when grupoAtual later shows the
    // product's present group in the row. Its parameter must follow the two dates, as the
    // placeholders are bound by position.
    if (!f.grupo.isEmpty()) {
        sql += QStringLiteral(" AND s.grupo = ?");
        params << f.grupo;
    }
    sql += QStringLiteral(" ORDER BY s.data");

    std::vector<LinhaMargem> saidas;
    {
        QSqlQuery q = mercado.stream(sql, params);
        const QSqlRecord campos = q.record();
        const int cCodigo = campos.indexOf(QStringLiteral("codigoproduto"));
        const int cDescricao = campos.indexOf(QStringLiteral("DESCRICAO"));
        const int cPreco = campos.indexOf(QStringLiteral("precovenda"));
        const int cGrupo = campos.indexOf(QStringLiteral("grupo"));
        const int cQuantidade = campos.indexOf(QStringLiteral("quantidade"));
        const int cCusto = campos.indexOf(QStringLiteral("custo"));
        const int cCustoAtual = atual ? campos.indexOf(QStringLiteral("custo_atual")) : -1;
        const int cGrupoAtual = atual ? campos.indexOf(QStringLiteral("grupo_atual")) : -1;
        while (proximaLinha(q)) {
            LinhaMargem l;
            l.codigo = q.value(cCodigo).toString();
            if (valorNumerico(l.codigo) <= 0) continue;
            l.descricao = q.value(cDescricao).toString();
            l.grupo = q.value(cGrupo).toString();
            l.quantidade = q.value(cQuantidade).toDouble();
            Money custoUnitario = Money::fromDb(q.value(cCusto));
            if (f.custoAtual) {
                const Money custoAtual = Money::fromDb(q.value(cCustoAtual));
                if (custoAtual > Money()) custoUnitario = custoAtual;
            }
            if (f.grupoAtual) {
                const QString grupoAtual = q.value(cGrupoAtual).toString();
                if (!grupoAtual.isEmpty()) l.grupo = grupoAtual;
            }
            // Each exit is rounded before any summing, so a grouped row equals the sum of its
            // separate rows.
            l.venda = Money::fromDb(q.value(cPreco)).timesRounded(l.quantidade);
            l.custo = custoUnitario.timesRounded(l.quantidade);
            saidas.push_back(std::move(l));
        }
    }

    ResultadoMargem r;
    if (f.agrupar) {
        std::map<std::tuple<QString, QString, QString>, LinhaMargem> somas;
        for (LinhaMargem& l : saidas) {
            // The first exit of a key is copied in whole and later ones only add to it. The group
            // in the key is the one chosen above, so with grupoAtual exits stored under different
            // old groups can merge. The map's order puts the rows in code order.
            auto [it, nova] = somas.try_emplace({l.codigo, l.grupo, l.descricao}, l);
            if (nova) continue;
            it->second.quantidade += l.quantidade;
            it->second.custo += l.custo;
            it->second.venda += l.venda;
        }
        r.linhas.reserve(somas.size());
        for (auto& [chave, l] : somas)
            r.linhas.push_back(std::move(l));
    } else {
        // A stable sort keeps the date order of the query among exits with the same code.
        std::stable_sort(
            saidas.begin(), saidas.end(),
            [](const LinhaMargem& a, const LinhaMargem& b) { return a.codigo < b.codigo; });
        r.linhas = std::move(saidas);
    }
    // This comes before the totals, so a row whose exits and returns cancel out, such as 2 and -2
    // when grouped, adds nothing to them.
    std::erase_if(r.linhas,
                  [](const LinhaMargem& l) { return arredondarQuantidade(l.quantidade) == 0; });
    for (const LinhaMargem& l : r.linhas) {
        r.totalCusto += l.custo;
        r.totalVenda += l.venda;
    }

    // Only the sales total is replaced here; the cost total remains the sum of the listed rows.
    if (f.grupo.isEmpty())
        r.totalVenda = Money::fromDb(mercado.scalar(
            QStringLiteral("SELECT SUM(Valor) FROM tvendas WHERE data >= ? AND data < ?"),
            periodo(f)));
    return r;
}

QStringList celulasMargem(const LinhaMargem& l) {
    const bool semQuantidade = arredondarQuantidade(l.quantidade) == 0;
    // For a grouped row this is a weighted average: 2 units at 3.00 and 1 at 6.00 sum to 12.00,
    // shown as 4.00 each. A zero quantity leaves the cell blank and avoids the division.
    const auto unitario = [&](Money valor) {
        return semQuantidade ? QString() : valor.dividedBy(l.quantidade).toString();
    };
    return {l.codigo,
            l.descricao,
            l.grupo,
            unitario(l.custo),
            unitario(l.venda),
            quantidadeMargemTexto(l.quantidade),
            l.custo.toString(),
            l.venda.toString(),
            l.lucro().toString(),
            percentualMargemTexto(l.lucro(), l.custo),
            percentualMargemTexto(l.lucro(), l.venda)};
}

QStringList celulasTotais(const ResultadoMargem& r) {
    return {QString(),
            QStringLiteral("Totais"),
            QStringLiteral(">>>"),
            QString(),
            QString(),
            QString(),
            r.totalCusto.toString(),
            r.totalVenda.toString(),
            r.lucro().toString(),
            percentualMargemTexto(r.lucro(), r.totalCusto),
            percentualMargemTexto(r.lucro(), r.totalVenda)};
}

QString rotuloMargem(const ResultadoMargem& r) {
    const auto ou0 = [](std::optional<Money> p) { return p.value_or(Money()).toString(); };
    return QStringLiteral("Markup do Grupo ") + ou0(percentualMargem(r.lucro(), r.totalCusto)) +
           QStringLiteral("%             Margem do Grupo ") +
           ou0(percentualMargem(r.lucro(), r.totalVenda)) + QLatin1Char('%');
}

} // namespace kv
