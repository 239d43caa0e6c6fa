// The point-of-sale load over the demo catalogue (with special prices on one product in ten and
// a kit in every thousand), against the bare read of the same query written to the same file
// with a plain loop. Run from a Release build: build/pos_load_bench.
// Counters: the load's peak memory above what the process held before it (MiB), to show that it
// streams the catalogue instead of holding it.

#include "memoria.h"
#include "platform/db.h"
#include "pos/carga_pdv.h"
#include "setup/loja.h"
#include "support/test_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

// Lets VmHWM start again from the memory held now, after the heap has given back what it keeps
// free (else a load could hold the catalogue in memory freed earlier and show no growth).
void zerarPico() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// One demo store per catalogue size, made on first use and kept until the run ends; main drops
// them while Qt is still up.
std::map<int, std::unique_ptr<kv::test::TestStore>>& lojas() {
    static std::map<int, std::unique_ptr<kv::test::TestStore>> todas;
    return todas;
}

kv::App& loja(int produtos) {
    auto& store = lojas()[produtos];
    if (!store) {
        store = std::make_unique<kv::test::TestStore>();
        kv::OpcoesLoja opcoes;
        opcoes.demo = true;
        opcoes.produtos = produtos;
        opcoes.hoje = QDate(2026, 3, 10);
        QString erro;
        if (!kv::criarLoja(store->programFolder(), opcoes, &erro))
            qFatal("criarLoja: %s", qPrintable(erro));
        kv::App& app = store->app();
        if (!app.mercado().openShared(store->data(QStringLiteral("MERCADO.mdb"))))
            qFatal("MERCADO.mdb: %s", qPrintable(app.mercado().lastError()));
        // Special prices (two on one product in ten) and kits of two components, as a store has.
        kv::Database& db = app.mercado();
        kv::Transaction t(db);
        db.exec(QStringLiteral(
            "INSERT INTO PRECOS_ESPECIAIS (CODIGO, SEQUENCIA, VENDIDO_COMO, PRECO, QUANTIDADES) "
            "SELECT COD_PRODUTO, s.n, CASE s.n WHEN 1 THEN 'CX' ELSE 'FARDO' END, "
            "PRECOVENDA * 6 * s.n, 6 * s.n FROM PRODUTOS, (SELECT 1 AS n UNION ALL SELECT 2) s "
            "WHERE PRODUTOS.rowid % 10 = 0"));
        db.exec(QStringLiteral("INSERT INTO COMPOSICAO (COD_PRODUTO_MASTER, COD_PRODUTO, "
                               "QUANTIDADE) SELECT k.COD_PRODUTO, c.COD_PRODUTO, c.rowid % 3 + 1 "
                               "FROM PRODUTOS k JOIN PRODUTOS c ON c.rowid IN (k.rowid - 1, "
                               "k.rowid - 2) WHERE k.rowid % 1000 = 0"));
        db.exec(QStringLiteral("UPDATE PRODUTOS SET USA_COMPOSICAO = 1 WHERE rowid % 1000 = 0"));
        t.commit();
        kv::Database cfg;
        if (!cfg.openShared(store->data(QStringLiteral("CFGTVL20.MDB"))))
            qFatal("CFGTVL20.MDB: %s", qPrintable(cfg.lastError()));
        QSqlQuery itens =
            cfg.query(QStringLiteral("SELECT VALOR FROM CONFIGURACAO ORDER BY ID"));
        while (itens.next())
            app.state.itens_configuracao << itens.value(0).toString();
    }
    return store->app();
}

void BM_CargaPdv(benchmark::State& state) {
    kv::App& app = loja(static_cast<int>(state.range(0)));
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
    const QString caminho = app.paths().resolve(QStringLiteral("C:\\TORVALE\\DADOS\\BASEPDV.TXT"));
    double pico = 0;
    for (auto _ : state) {
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) state.SkipWithError("BASEPDV.TXT");
        QSqlQuery q = app.mercado().query(kv::consultaProdutosCarga());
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

BENCHMARK(BM_CargaPdv)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SelectSimples)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lojas().clear();
    return 0;
}
