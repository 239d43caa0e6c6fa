// The point-of-sale load over the demo catalogue (with special prices on one product in ten and
// a kit in every thousand), against the bare read of the same query written to the same file
// with a plain loop. Run from a Release build: build/pos_load_bench; with
// KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are on that server. Times are
// wall-clock: on the server most of the work is done outside this process.
// Counters: the load's peak memory above what the process held before it (MiB), to show that it
// streams the catalogue instead of holding it.
// BM_Sqlite3Cli is the engine's floor: the sqlite3 command-line tool running the load's product
// query into a file, timed as the other plain references are (sqlite3_ferramenta.h), one run per
// iteration, so that it is read as the load is: a mean, on the database as the loads leave it
// (SQLite files only; skipped when the tool is missing). BM_JanelaDuranteCarga
// runs the timer's load beside an event loop and reports the longest gap between the ticks of a
// 1 ms timer in that loop (bloqueio_max_ms): how long the window would stop answering.

#include "loja_bench.h"
#include "memoria.h"
#include "platform/db.h"
#include "pos/carga_pdv.h"
#include "sqlite3_ferramenta.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// One demo store per catalogue size, made on first use and kept until the run ends; main drops
// them while Qt is still up.
std::map<int, std::unique_ptr<kv::bench::LojaBench>>& lojas() {
    static std::map<int, std::unique_ptr<kv::bench::LojaBench>> todas;
    return todas;
}

kv::App& loja(int produtos) {
    auto& loja = lojas()[produtos];
    if (!loja) {
        kv::OpcoesLoja opcoes;
        opcoes.demo = true;
        opcoes.produtos = produtos;
        opcoes.hoje = QDate(2026, 3, 10);
        loja = std::make_unique<kv::bench::LojaBench>(opcoes);
        kv::App& app = loja->app();
        // Special prices (two on one product in ten) and kits of two components (the two
        // products before it in code order), as a store has.
        kv::Database& db = app.mercado();
        kv::Transaction t(db);
        const QString ordem = QStringLiteral(
            "WITH o AS (SELECT COD_PRODUTO, ROW_NUMBER() OVER (ORDER BY COD_PRODUTO) AS i "
            "FROM PRODUTOS) ");
        db.exec(ordem + QStringLiteral(
                            "INSERT INTO PRECOS_ESPECIAIS (CODIGO, SEQUENCIA, VENDIDO_COMO, PRECO, "
                            "QUANTIDADES) SELECT p.COD_PRODUTO, s.n, "
                            "CASE s.n WHEN 1 THEN 'CX' ELSE 'FARDO' END, p.PRECOVENDA * 6 * s.n, "
                            "6 * s.n FROM PRODUTOS p JOIN o ON o.COD_PRODUTO = p.COD_PRODUTO, "
                            "(SELECT 1 AS n UNION ALL SELECT 2) s WHERE o.i % 10 = 0"));
        // An equality join: the server would pair every product with every other on "IN".
        db.exec(ordem + QStringLiteral("INSERT INTO COMPOSICAO (COD_PRODUTO_MASTER, COD_PRODUTO, "
                                       "QUANTIDADE) SELECT k.COD_PRODUTO, c.COD_PRODUTO, "
                                       "c.i % 3 + 1 FROM o k, (SELECT 1 AS d UNION ALL SELECT 2) "
                                       "s, o c WHERE c.i = k.i - s.d AND k.i % 1000 = 0"));
        db.exec(ordem + QStringLiteral("UPDATE PRODUTOS SET USA_COMPOSICAO = 1 WHERE COD_PRODUTO "
                                       "IN (SELECT COD_PRODUTO FROM o WHERE i % 1000 = 0)"));
        t.commit();
        kv::Database cfg;
        if (!cfg.openShared(loja->store().data(QStringLiteral("CFGTVL20.MDB"))))
            qFatal("CFGTVL20.MDB: %s", qPrintable(cfg.lastError()));
        QSqlQuery itens = cfg.query(QStringLiteral("SELECT VALOR FROM CONFIGURACAO ORDER BY ID"));
        while (itens.next())
            app.state.itens_configuracao << itens.value(0).toString();
    }
    return loja->app();
}

// Where the load writes BASEPDV.TXT; the plain loops write there too.
QString basePdv(const kv::App& app) {
    return app.paths().resolve(QStringLiteral("C:\\TORVALE\\DADOS\\BASEPDV.TXT"));
}

// The load as Timer2 runs it, every minute over a catalogue that changed little since the last;
// the store's first load, which marks and sends every product, goes before the timing.
void BM_CargaPdv(benchmark::State& state) {
    kv::App& app = loja(static_cast<int>(state.range(0)));
    if (!kv::CARGA_AUTOMATICA_TORVALE_PDV(app, kv::ModoCarga::Timer).concluida)
        state.SkipWithError("the first load failed");
    double pico = 0;
    for (auto _ : state) {
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        const kv::ResultadoCarga r = kv::CARGA_AUTOMATICA_TORVALE_PDV(app, kv::ModoCarga::Timer);
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
        if (!r.concluida) state.SkipWithError(qPrintable(r.falha));
    }
    state.counters["pico_MiB"] = pico;
}

// The same query read to the end and each row's columns written as text, one line per row,
// with a plain loop into the same file.
void BM_SelectSimples(benchmark::State& state) {
    kv::App& app = loja(static_cast<int>(state.range(0)));
    const QString caminho = basePdv(app);
    double pico = 0;
    for (auto _ : state) {
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) state.SkipWithError("BASEPDV.TXT");
        QSqlQuery q = app.mercado().query(kv::consultaProdutosCarga(app.mercado()));
        const int colunas = q.record().count();
        while (q.next()) {
            QByteArray linha;
            for (int i = 0; i < colunas; ++i)
                linha += q.value(i).toString().toLatin1();
            linha += "\r\n";
            f.write(linha);
        }
        f.close();
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
    }
    state.counters["pico_MiB"] = pico;
}

void BM_Sqlite3Cli(benchmark::State& state) {
    kv::App& app = loja(static_cast<int>(state.range(0)));
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        state.SkipWithError("sqlite3 not found: apt-get install sqlite3");
        return;
    }
    if (app.mercado().onServer()) {
        state.SkipWithError("the store is on the server");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(sqlite3Ferramenta(
            app.mercado().path(), kv::consultaProdutosCarga(app.mercado()), 1, basePdv(app)));
}

void BM_JanelaDuranteCarga(benchmark::State& state) {
    kv::App& app = loja(static_cast<int>(state.range(0)));
    kv::CargaAutomatica carga(app);
    double bloqueio = 0;
    for (auto _ : state) {
        QEventLoop laco;
        QElapsedTimer relogio;
        qint64 anterior = 0;
        QTimer tique;
        tique.setTimerType(Qt::PreciseTimer);
        tique.setInterval(1);
        QObject::connect(&tique, &QTimer::timeout, [&] {
            const qint64 agora = relogio.nsecsElapsed();
            bloqueio = std::max(bloqueio, (agora - anterior) / 1e6);
            anterior = agora;
        });
        relogio.start();
        tique.start();
        bool concluida = false;
        carga.iniciar([&](const kv::ResultadoCarga& r) {
            concluida = r.concluida;
            laco.quit();
        });
        laco.exec();
        if (!concluida) state.SkipWithError("the load failed");
    }
    state.counters["bloqueio_max_ms"] = bloqueio;
}

BENCHMARK(BM_CargaPdv)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_SelectSimples)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_Sqlite3Cli)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2);
BENCHMARK(BM_JanelaDuranteCarga)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv, [] { lojas().clear(); });
}
