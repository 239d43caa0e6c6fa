// The movement history and the products without movement on the 100,000-product demo with a
// year of DESEMPENHO, of exits and of invoice lines: a month's entries listing, a month's exits
// line by line and merged, and the list of products without movement. Each against the same
// statement run by the sqlite3 tool on the same file in the same run: the counter "vs_sqlite3"
// is our time over the tool's; "pico_MiB" the peak memory above what was held before. Run from
// a Release build: build/movimento_bench.

#include "analysis/encalhe_dados.h"
#include "analysis/movimento_dados.h"
#include "loja_bench.h"
#include "memoria.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProdutos = 100'000;
const QDate kHoje(2026, 3, 10);
constexpr int kDias = 365;
constexpr int kVendidosPorDia = 3'000; // DESEMPENHO rows and exits a day
constexpr int kEntradasPorDia = 300;   // invoice lines a day, 20 to an invoice

// A year of sales, exits and purchases before today, written once in one transaction.
void preparar(kv::App& app) {
    kv::Database& db = app.mercado();
    QStringList codigos = db.textos(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS"));
    QRandomGenerator sorte(20261214);
    kv::Transaction t(db);
    QSqlQuery desempenho = db.prepare(
        QStringLiteral("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, ?)"));
    QSqlQuery saida = db.prepare(QStringLiteral(
        "INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, grupo, quantidade, data, "
        "origem) VALUES (?, 'PRODUTO', 39900, 'MERCEARIA', ?, ?, ?)"));
    QSqlQuery entrada = db.prepare(QStringLiteral(
        "INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, CODPRODUTO, "
        "DESCRICAO, QUANTIDADE, PRECOFINAL, PRECOVENDA) VALUES (?, ?, ?, '1', ?, ?, 'ITEM', ?, "
        "25000, 39900)"));
    for (int d = 1; d <= kDias; ++d) {
        const QString dia = kHoje.addDays(-d).toString(Qt::ISODate);
        // A day's products: a run of distinct codes from a random start.
        const int inicio = int(sorte.bounded(codigos.size()));
        for (int i = 0; i < kVendidosPorDia; ++i) {
            const QString& c = codigos.at((inicio + i * 7) % codigos.size());
            desempenho.addBindValue(c);
            desempenho.addBindValue(dia);
            desempenho.addBindValue(double(1 + i % 5));
            kv::runPrepared(desempenho);
            saida.addBindValue(c);
            saida.addBindValue(double(1 + i % 5));
            saida.addBindValue(dia);
            saida.addBindValue(i % 3 ? QStringLiteral("PDV001") : QStringLiteral("Pedido 12"));
            kv::runPrepared(saida);
        }
        for (int i = 0; i < kEntradasPorDia; ++i) {
            entrada.addBindValue(QStringLiteral("%1").arg(i % 40, 14, 10, QLatin1Char('0')));
            entrada.addBindValue(QStringLiteral("FORNECEDOR %1").arg(i % 40));
            entrada.addBindValue(QString::number(d * 100 + i / 20));
            entrada.addBindValue(dia);
            entrada.addBindValue(codigos.at(int(sorte.bounded(codigos.size()))));
            entrada.addBindValue(double(6 + i % 12));
            kv::runPrepared(entrada);
        }
    }
    // Half the catalogue was last on a note some time in the year.
    QSqlQuery nota =
        db.prepare(QStringLiteral("UPDATE PRODUTOS SET DATAULTIMAVENDA = ? WHERE COD_PRODUTO = ?"));
    for (int i = 0; i < codigos.size(); i += 2) {
        nota.addBindValue(kHoje.addDays(-int(sorte.bounded(kDias))).toString(Qt::ISODate));
        nota.addBindValue(codigos.at(i));
        kv::runPrepared(nota);
    }
    t.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

kv::App& app() {
    return kv::bench::lojaDemo(kProdutos, preparar);
}

// The statement with its values written in, as the tool runs it.
QString comValores(const std::pair<QString, QVariantList>& consulta) {
    QString sql;
    qsizetype n = 0;
    for (const QChar c : consulta.first) {
        if (c == u'?' && n < consulta.second.size()) {
            QString v = consulta.second.at(n++).toString();
            v.replace(QLatin1Char('\''), QLatin1String("''"));
            sql += QLatin1Char('\'') + v + QLatin1Char('\'');
        } else {
            sql += c;
        }
    }
    return sql;
}

// The sqlite3 tool's run of `sql` on the main database; its seconds (the fastest of three).
double sqlite3(const QString& sql) {
    const QString arquivo =
        kv::bench::lojaCompartilhada()->store().data(QStringLiteral("MERCADO.mdb"));
    double melhor = 0;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        QElapsedTimer relogio;
        relogio.start();
        p.start(QStringLiteral("/usr/bin/sqlite3"), {arquivo, sql});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            qFatal("sqlite3: %s", p.readAllStandardError().constData());
        p.readAllStandardOutput();
        const double s = relogio.nsecsElapsed() / 1e9;
        melhor = i == 0 ? s : std::min(melhor, s);
    }
    return melhor;
}

template <typename F>
void comparar(benchmark::State& state, F medir, const std::pair<QString, QVariantList>& consulta) {
    app();
    double pico = 0;
    double segundos = 0;
    std::int64_t vezes = 0;
    std::size_t linhas = 0;
    for (auto _ : state) {
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        QElapsedTimer relogio;
        relogio.start();
        linhas = medir();
        segundos += relogio.nsecsElapsed() / 1e9;
        ++vezes;
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
    }
    const double ferramenta = sqlite3(comValores(consulta));
    state.counters["linhas"] = double(linhas);
    state.counters["sqlite3_ms"] = ferramenta * 1000;
    state.counters["vs_sqlite3"] = segundos / double(vezes) / ferramenta;
    state.counters["pico_MiB"] = pico;
}

kv::FiltroEntradas mesEntradas() {
    kv::FiltroEntradas f;
    f.de = kHoje.addMonths(-1);
    f.ate = kHoje.addDays(-1);
    return f;
}

kv::FiltroSaidas mesSaidas() {
    kv::FiltroSaidas f;
    f.de = kHoje.addMonths(-1);
    f.ate = kHoje.addDays(-1);
    return f;
}

void BM_EntradasMes(benchmark::State& state) {
    comparar(
        state,
        [] {
            const auto l = kv::listarEntradas(app().mercado(), mesEntradas());
            return l.size() + kv::recalculo(l).size();
        },
        kv::consultaEntradas(mesEntradas()));
}

void BM_SaidasMes(benchmark::State& state) {
    comparar(
        state, [] { return kv::listarSaidas(app().mercado(), mesSaidas()).size(); },
        kv::consultaSaidas(mesSaidas(), false));
}

void BM_SaidasMesJuntas(benchmark::State& state) {
    comparar(
        state, [] { return kv::juntarSaidas(app().mercado(), mesSaidas()).size(); },
        kv::consultaSaidas(mesSaidas(), true));
}

void BM_Encalhe(benchmark::State& state) {
    const QDate limite = kHoje.addDays(-60);
    comparar(
        state, [&] { return kv::listarEncalhados(app().mercado(), limite).size(); },
        kv::consultaEncalhados(limite));
}

BENCHMARK(BM_EntradasMes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaidasMes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaidasMesJuntas)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Encalhe)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv, [] { kv::bench::lojaCompartilhada().reset(); });
}
