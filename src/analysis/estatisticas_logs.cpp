#include "analysis/estatisticas_logs.h"

#include "platform/db.h"
#include "platform/quantity.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace kv {

namespace {

using Conjunto = ConjuntoEstatisticas;

const QString kChaveDia = QStringLiteral("DATA");
const QString kChaveCaixa = QStringLiteral("MAQUINA");
const QString kChaveHora = QStringLiteral("substr(HORA, 1, 2)");

// The rows the day, checkout and hour sums count: the sales (1 to 48) and the items (62). The
// unary plus keeps the operation code from choosing an index: the period's index holds every
// column read.
const char* const kCodigosSomas =
    "((+CODIGODAOPERACAO > 0 AND +CODIGODAOPERACAO < 49) OR +CODIGODAOPERACAO = 62)";

QString sqlSomas(const QString& chave, const ConsultaLogs& busca) {
    return QStringLiteral("SELECT %1, SUM(TOTAL) FROM LOGS WHERE (%2) AND %3 GROUP BY 1")
        .arg(chave, busca.condicao, QLatin1String(kCodigosSomas));
}

// The suite writes a cancellation (70) with a positive amount: a cancelled item already has its
// negative item line, so only a cancelled coupon's row takes its items back. A cancellation
// that names its coupon takes back the coupon's own rows, at their hours (below); one that names
// none, its amount at its own.
QString sqlCancelados(const QString& chave, const ConsultaLogs& busca) {
    return QStringLiteral("SELECT %1, SUM(ABS(TOTAL)) FROM LOGS WHERE (%2) AND "
                          "CODIGODAOPERACAO = 70 AND "
                          "instr(COALESCE(DESCRICAO, ''), 'CUPOM CANCELADO') > 0 AND "
                          "COALESCE(numerodocupom, 0) = 0 GROUP BY 1")
        .arg(chave, busca.condicao);
}

// What a cancelled coupon's rows added to the sums of `chave` (checkout, day, cancellation hour
// and coupon number, then the search's values): its rows before the cancellation on its
// checkout that the search counts, wherever the cancellation itself falls.
QString sqlSomasCancelado(const QString& chave, const ConsultaLogs& busca) {
    return QStringLiteral("SELECT %1, SUM(TOTAL) FROM LOGS WHERE MAQUINA = ? AND DATA = ? AND "
                          "HORA <= ? AND numerodocupom = ? AND (%2) AND %3 GROUP BY 1")
        .arg(chave, busca.condicao, QLatin1String(kCodigosSomas));
}

// The suite's coupons cancelled whole that name their number: checkout, day, hour, hour, ID and
// number of each cancellation.
std::vector<QVariantList> cuponsCancelados(Database& mes) {
    std::vector<QVariantList> cancelamentos;
    QSqlQuery q = mes.stream(QStringLiteral(
        "SELECT MAQUINA, DATA, HORA, HORA, ID, numerodocupom FROM LOGS WHERE "
        "CODIGODAOPERACAO = 70 AND instr(COALESCE(DESCRICAO, ''), 'CUPOM CANCELADO') > 0 "
        "AND numerodocupom > 0"));
    while (proximaLinha(q))
        cancelamentos.push_back(
            {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    return cancelamentos;
}

// The rows the rankings and the not-found list take, written as LOGS_VENDAS's own condition
// (or a term that implies it) so that the engine may read that index alone.
// The suite's cancellation that carries no product is the amount of an item whose own negative
// line already takes it back.
QString linhasTomadas(Conjunto conjunto) {
    if (conjunto == Conjunto::Simples) return QStringLiteral("CODIGODAOPERACAO = 62");
    return QStringLiteral("(CODIGODAOPERACAO = 62 OR CODIGODAOPERACAO = 70) AND "
                          "instr(COALESCE(DESCRICAO, ''), 'CUPOM CANCELADO') = 0 AND "
                          "(CODIGODAOPERACAO = 62 OR COALESCE(COD_PRODUTO, '') <> '')");
}

// instr, not LIKE: the test is case-sensitive.
const QString kNaoEncontrado = QStringLiteral("instr(COALESCE(DESCRICAO, ''), 'ENCONTRADO')");

// The sums of `chave` in the key's order; the suite's with its cancelled coupons taken off.
std::vector<SomaPorChave> lerSomas(Database& mes, const QString& chave, const ConsultaLogs& busca,
                                   Conjunto conjunto, QString (*mostrar)(const QVariant&)) {
    std::vector<std::pair<QVariant, Money>> somas;
    {
        QSqlQuery q = mes.stream(sqlSomas(chave, busca), busca.valores);
        while (proximaLinha(q))
            somas.emplace_back(q.value(0), Money::fromDb(q.value(1)));
    }
    const auto tirar = [&somas](QSqlQuery& q) {
        while (proximaLinha(q)) {
            const QVariant k = q.value(0);
            auto i = std::find_if(somas.begin(), somas.end(), [&](const auto& s) {
                return QVariant::compare(k, s.first) != QPartialOrdering::Greater;
            });
            if (i == somas.end() || QVariant::compare(k, i->first) != QPartialOrdering::Equivalent)
                i = somas.emplace(i, k, Money());
            i->second -= Money::fromDb(q.value(1));
        }
    };
    if (conjunto == Conjunto::Torvale) {
        {
            QSqlQuery q = mes.stream(sqlCancelados(chave, busca), busca.valores);
            tirar(q);
        }
        const QString sql = sqlSomasCancelado(chave, busca);
        for (const QVariantList& c : cuponsCancelados(mes)) {
            QSqlQuery q =
                mes.stream(sql, QVariantList{c.at(0), c.at(1), c.at(2), c.at(5)} + busca.valores);
            tirar(q);
        }
    }
    std::vector<SomaPorChave> r;
    r.reserve(somas.size());
    for (const auto& [k, total] : somas)
        r.push_back({mostrar(k), total});
    return r;
}

qint64 milesimos(const QVariant& v) {
    return std::llround(arredondarQuantidade(v.toDouble()) * 1000.0);
}

// Orders by the measure, highest first, then by code, description and prices, so that equal
// figures always come in the same order.
template <class Medida> void ordenar(std::vector<LinhaRanking>& linhas, Medida medida) {
    std::sort(linhas.begin(), linhas.end(), [&](const LinhaRanking& a, const LinhaRanking& b) {
        const auto ma = medida(a), mb = medida(b);
        if (ma != mb) return ma > mb;
        return std::tie(a.codigo, a.descricao, a.custo, a.venda) <
               std::tie(b.codigo, b.descricao, b.custo, b.venda);
    });
}

QString dinheiro(const Money& m) {
    return m.toString();
}

} // namespace

QString sqlSomasPorDia(const ConsultaLogs& busca) {
    return sqlSomas(kChaveDia, busca);
}
QString sqlSomasPorCaixa(const ConsultaLogs& busca) {
    return sqlSomas(kChaveCaixa, busca);
}
QString sqlSomasPorHora(const ConsultaLogs& busca) {
    return sqlSomas(kChaveHora, busca);
}
QString sqlCanceladosPorDia(const ConsultaLogs& busca) {
    return sqlCancelados(kChaveDia, busca);
}
QString sqlSomasCanceladoPorHora(const ConsultaLogs& busca) {
    return sqlSomasCancelado(kChaveHora, busca);
}

namespace {

// What a ranking takes of a row: its group's sale price, its quantity and total, and whether it
// counts. The suite's taken-back items (a negative quantity) rank with price and total negative;
// its cancelled item's line (price and total negative) carries the quantity sold, which it takes
// back.
struct TermosRanking {
    QString venda, quantidade, total, tomada;
};

TermosRanking termosRanking(const ConsultaLogs& busca, Conjunto conjunto) {
    const bool simples = conjunto == Conjunto::Simples;
    // The plain point of sale's returns stay out.
    return {simples ? QStringLiteral("PRECOVENDA")
                    : QStringLiteral("CASE WHEN QUANTIDADE < 0 AND PRECOVENDA >= 0 "
                                     "THEN -PRECOVENDA ELSE PRECOVENDA END"),
            simples ? QStringLiteral("QUANTIDADE")
                    : QStringLiteral("CASE WHEN PRECOVENDA < 0 AND QUANTIDADE > 0 THEN -QUANTIDADE "
                                     "ELSE QUANTIDADE END"),
            simples ? QStringLiteral("TOTAL")
                    : QStringLiteral("CASE WHEN QUANTIDADE < 0 AND TOTAL >= 0 "
                                     "THEN -TOTAL ELSE TOTAL END"),
            QStringLiteral("(%1) AND %2%3 AND %4 = 0")
                .arg(busca.condicao, linhasTomadas(conjunto),
                     simples ? QStringLiteral(" AND COALESCE(TOTAL, 0) >= 0") : QString(),
                     kNaoEncontrado)};
}

// What a row of a cancelled coupon counts for (`sqlCupomCancelado`'s column 6).
enum class TomadaCancelado { Nenhuma = 0, Ranking = 1, NaoEncontrado = 2 };

// Calls `linha` with every row of a coupon cancelled whole that counts as `tomada`. The
// cancellation carries no product, only the checkout, the day and the coupon's number; the
// coupon's rows come just before it on its checkout, so they are read backwards from there until
// another coupon's row.
template <class Linha>
void linhasDosCuponsCancelados(Database& mes, const ConsultaLogs& busca, TomadaCancelado tomada,
                               Linha linha) {
    const QString sql = sqlCupomCancelado(busca);
    for (const QVariantList& c : cuponsCancelados(mes)) {
        const qint64 cupom = c.at(5).toLongLong();
        QSqlQuery q = mes.stream(sql, busca.valores + c.mid(0, 5));
        while (proximaLinha(q)) {
            const qint64 numero = q.value(7).toLongLong();
            if (numero == cupom) {
                if (q.value(6).toInt() == int(tomada)) linha(q);
            } else if (numero > 0)
                break;
        }
    }
}

} // namespace

QString sqlRanking(const ConsultaLogs& busca, Conjunto conjunto) {
    const TermosRanking t = termosRanking(busca, conjunto);
    return QStringLiteral("SELECT COD_PRODUTO, DESCRICAO, PRECOCOMPRA, %1 AS VENDA_RANKING, "
                          "SUM(%2), SUM(%3), COUNT(*) FROM LOGS WHERE %4 "
                          "GROUP BY COD_PRODUTO, DESCRICAO, PRECOCOMPRA, VENDA_RANKING")
        .arg(t.venda, t.quantidade, t.total, t.tomada);
}

QString sqlCupomCancelado(const ConsultaLogs& busca) {
    const TermosRanking t = termosRanking(busca, Conjunto::Torvale);
    return QStringLiteral("SELECT COD_PRODUTO, DESCRICAO, PRECOCOMPRA, %1, %2, %3, "
                          "CASE WHEN (%4) AND %5 THEN CASE WHEN %6 = 0 THEN %7 ELSE %8 END "
                          "ELSE 0 END, numerodocupom, QUANTIDADE, TOTAL FROM LOGS "
                          "WHERE MAQUINA = ? AND DATA = ? AND HORA <= ? AND (HORA < ? OR ID < ?) "
                          "ORDER BY HORA DESC, ID DESC")
        .arg(t.venda, t.quantidade, t.total, busca.condicao, linhasTomadas(Conjunto::Torvale),
             kNaoEncontrado)
        .arg(int(TomadaCancelado::Ranking))
        .arg(int(TomadaCancelado::NaoEncontrado));
}

QString sqlNaoEncontrados(const ConsultaLogs& busca, Conjunto conjunto) {
    return QStringLiteral("SELECT COD_PRODUTO, QUANTIDADE, TOTAL FROM LOGS WHERE (%1) AND %2 "
                          "AND %3 > 0")
        .arg(busca.condicao, linhasTomadas(conjunto), kNaoEncontrado);
}

std::vector<SomaPorChave> somasPorDia(Database& mes, const ConsultaLogs& busca, Conjunto conjunto) {
    // Grouped in date order; the day of the month is what the grid shows.
    auto somas = lerSomas(mes, kChaveDia, busca, conjunto,
                          [](const QVariant& v) { return v.toString().mid(8, 2); });
    ordenarPorTotal(somas);
    return somas;
}

std::vector<SomaPorChave> somasPorCaixa(Database& mes, const ConsultaLogs& busca,
                                        Conjunto conjunto) {
    auto somas = lerSomas(mes, kChaveCaixa, busca, conjunto,
                          [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); });
    ordenarPorTotal(somas);
    return somas;
}

std::vector<SomaPorChave> somasPorHora(Database& mes, const ConsultaLogs& busca,
                                       Conjunto conjunto) {
    return lerSomas(mes, kChaveHora, busca, conjunto, [](const QVariant& v) {
        const QString h = v.toString();
        return h.isEmpty() ? h : h + QStringLiteral(":00");
    });
}

void ordenarPorTotal(std::vector<SomaPorChave>& somas) {
    std::stable_sort(somas.begin(), somas.end(), [](const SomaPorChave& a, const SomaPorChave& b) {
        return a.total > b.total;
    });
}

QList<QStringList> linhasSomas(const std::vector<SomaPorChave>& somas) {
    QList<QStringList> linhas;
    linhas.reserve(qsizetype(somas.size()));
    for (const SomaPorChave& s : somas)
        linhas.append({s.chave, dinheiro(s.total)});
    return linhas;
}

QStringList itensPorHora(const std::vector<SomaPorChave>& horas) {
    QStringList itens;
    for (const SomaPorChave& h : horas)
        itens << dinheiro(h.total).left(10).rightJustified(10) + QStringLiteral("  ") +
                     h.chave.left(10).leftJustified(10);
    // Plain text order, as the sorted list box keeps it.
    std::sort(itens.begin(), itens.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    return itens;
}

QStringList itensMelhoresHoras(const QStringList& itensOrdenados) {
    QStringList itens(itensOrdenados.rbegin(), itensOrdenados.rend());
    return itens;
}

QStringList rotulosHoras(const QStringList& horas) {
    const qsizetype n = horas.size();
    const qsizetype colunas = std::min<qsizetype>(n, 15);
    QStringList rotulos;
    for (qsizetype k = 0; k < colunas; ++k) {
        // Row 1 + k × n/15, rounded to the nearest (never a half: n/15 is a fifteenth).
        const qsizetype p = n < 15 ? k + 1 : 1 + qsizetype(std::llround(double(k) * n / 15.0));
        rotulos << horas.at(p - 1).left(5);
    }
    return rotulos;
}

MaisVendidos maisVendidos(Database& mes, const ConsultaLogs& busca, Conjunto conjunto) {
    MaisVendidos r;
    // Each group with the number of its rows.
    std::map<std::tuple<QString, QString, Money, Money>, std::pair<LinhaRanking, qint64>> grupos;
    const auto somar = [&](const QSqlQuery& q, int sinal, qint64 linhas) {
        const LinhaRanking l{q.value(0).toString(),     q.value(1).toString(),
                             milesimos(q.value(4)),     Money::fromDb(q.value(5)),
                             Money::fromDb(q.value(2)), Money::fromDb(q.value(3))};
        auto& [g, n] = grupos[{l.codigo, l.descricao, l.custo, l.venda}];
        if (n == 0 && sinal > 0)
            g = l;
        else {
            g.milesimos += sinal * l.milesimos;
            g.total += sinal > 0 ? l.total : -l.total;
        }
        n += sinal * linhas;
    };
    {
        QSqlQuery q = mes.stream(sqlRanking(busca, conjunto), busca.valores);
        while (proximaLinha(q))
            somar(q, 1, q.value(6).toLongLong());
    }
    if (conjunto == Conjunto::Torvale)
        linhasDosCuponsCancelados(mes, busca, TomadaCancelado::Ranking,
                                  [&](const QSqlQuery& q) { somar(q, -1, 1); });
    for (const auto& [chave, grupo] : grupos)
        if (grupo.second > 0) r.porValor.push_back(grupo.first);
    // Per product: the price groups added up (the same rows as a grouping of their own).
    std::map<std::pair<QString, QString>, LinhaRanking> produtos;
    for (const LinhaRanking& l : r.porValor) {
        LinhaRanking& p = produtos[{l.codigo, l.descricao}];
        p.codigo = l.codigo;
        p.descricao = l.descricao;
        p.milesimos += l.milesimos;
        p.total += l.total;
    }
    for (auto& [chave, p] : produtos)
        if (conjunto == Conjunto::Simples || p.milesimos != 0) r.porProduto.push_back(p);
    r.porQuantidade = r.porValor;
    ordenar(r.porValor, [](const LinhaRanking& l) { return l.total; });
    ordenar(r.porQuantidade, [](const LinhaRanking& l) { return l.milesimos; });
    ordenar(r.porProduto, [](const LinhaRanking& l) { return l.milesimos; });
    return r;
}

std::vector<NaoEncontrado> naoEncontrados(Database& mes, Database& estat, const ConsultaLogs& busca,
                                          Conjunto conjunto) {
    // The not-found rows go through the work database's scratch table, emptied first.
    estat.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS NAO_ENCONTRADOS (COD_PRODUTO TEXT, "
                              "QUANTIDADE REAL, TOTAL INTEGER)"));
    {
        Transaction t(estat);
        estat.exec(QStringLiteral("DELETE FROM NAO_ENCONTRADOS"));
        QSqlQuery inserir = estat.prepare(QStringLiteral(
            "INSERT INTO NAO_ENCONTRADOS (COD_PRODUTO, QUANTIDADE, TOTAL) VALUES (?, ?, ?)"));
        QSqlQuery q = mes.stream(sqlNaoEncontrados(busca, conjunto), busca.valores);
        while (proximaLinha(q)) {
            for (int i = 0; i < 3; ++i)
                inserir.bindValue(i, q.value(i));
            runPrepared(inserir);
        }
        // As in the rankings, a coupon cancelled whole sold nothing.
        if (conjunto == Conjunto::Torvale)
            linhasDosCuponsCancelados(mes, busca, TomadaCancelado::NaoEncontrado,
                                      [&inserir](const QSqlQuery& c) {
                                          inserir.bindValue(0, c.value(0));
                                          inserir.bindValue(1, -c.value(8).toDouble());
                                          inserir.bindValue(2, -c.value(9).toLongLong());
                                          runPrepared(inserir);
                                      });
        t.commit();
    }
    QSqlQuery q = estat.query(
        QStringLiteral("SELECT COD_PRODUTO, SUM(QUANTIDADE), SUM(TOTAL) FROM NAO_ENCONTRADOS "
                       "GROUP BY COD_PRODUTO ORDER BY COD_PRODUTO"));
    std::vector<NaoEncontrado> r;
    while (proximaLinha(q))
        r.push_back({q.value(0).toString(), milesimos(q.value(1)), Money::fromDb(q.value(2))});
    return r;
}

QString textoMilesimos(qint64 milesimos) {
    const qint64 a = milesimos < 0 ? -milesimos : milesimos;
    return QStringLiteral("%1%2.%3")
        .arg(milesimos < 0 ? QStringLiteral("-") : QString())
        .arg(a / 1000)
        .arg(a % 1000, 3, 10, QLatin1Char('0'));
}

QList<QStringList> linhasRanking(const std::vector<LinhaRanking>& linhas, Participacao de,
                                 bool precos) {
    // The share is a ratio shown, not money: doubles of the exact sums.
    double soma = 0;
    for (const LinhaRanking& l : linhas)
        soma += de == Participacao::Valor ? double(l.total.units()) : double(l.milesimos);
    QList<QStringList> saida;
    saida.reserve(qsizetype(linhas.size()));
    for (const LinhaRanking& l : linhas) {
        const double parte =
            de == Participacao::Valor ? double(l.total.units()) : double(l.milesimos);
        QStringList t{l.codigo, l.descricao, textoMilesimos(l.milesimos), dinheiro(l.total),
                      soma == 0 ? QString() : QString::number(parte / soma * 100.0, 'f', 3)};
        if (precos) t << dinheiro(l.custo) << dinheiro(l.venda);
        saida.append(t);
    }
    return saida;
}

QList<QStringList> linhasNaoEncontrados(const std::vector<NaoEncontrado>& linhas) {
    QList<QStringList> saida;
    qint64 quantidade = 0;
    Money valor;
    for (const NaoEncontrado& n : linhas) {
        saida.append({n.codigo, textoMilesimos(n.milesimos), dinheiro(n.total)});
        quantidade += n.milesimos;
        valor += n.total;
    }
    saida.append({QString(), QString(), QString()});
    saida.append({QStringLiteral("TOTAIS"), textoMilesimos(quantidade), dinheiro(valor)});
    return saida;
}

} // namespace kv
