// The product code change over the 100,000-product demo catalogue with a year of history:
// - BM_LeituraBase: the bare query "select * from produtos order by descricao" read by a plain
//   loop, the floor of the window's fill;
// - BM_Preencher: the window's fill (LER_TUDO), target within twice BM_LeituraBase;
// - BM_Troca: one product's code changed in every table that stores it (the journal attached,
//   flags, audit), alternating between two codes; target under 200 ms.
// Run from a Release build: build/trocacod_bench; with KAVRON_BENCH_PG the store is on that
// server.

#include "common/recording_runner.h"
#include "loja_bench.h"
#include "platform/grid.h"
#include "registers/troca_codigo.h"
#include "registers/trocacod.h"
#include "startup/utilities.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProdutos = 100'000;
const QDate kHoje(2026, 3, 10);

// A year of sales, exits, purchases and journal rows before today, written once.
void preparar(kv::App& app) {
    QRandomGenerator sorte(20261215);
    kv::bench::MovimentoAno m;
    m.hoje = kHoje;
    m.compras = true;
    kv::bench::gerarMovimentoAno(app, m, sorte);
    app.mercado().exec(QStringLiteral("ANALYZE"));
}

kv::App& app() {
    return kv::bench::lojaDemo(kProdutos, preparar);
}

void BM_LeituraBase(benchmark::State& state) {
    kv::Database& db = app().mercado();
    qint64 linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        QSqlQuery q = db.stream(QStringLiteral("select * from produtos order by descricao"));
        while (q.next()) {
            const QString codigo = q.value(0).toString();
            const QString descricao = q.value(2).toString();
            benchmark::DoNotOptimize(codigo);
            benchmark::DoNotOptimize(descricao);
            ++linhas;
        }
    }
    state.counters["linhas"] = static_cast<double>(linhas);
}
BENCHMARK(BM_LeituraBase)->Unit(benchmark::kMillisecond);

void BM_Preencher(benchmark::State& state) {
    kv::test::RecordingRunner processos;
    kv::trocacod janela(app(), processos);
    for (auto _ : state) {
        janela.LER_TUDO();
        benchmark::DoNotOptimize(janela.grid1->maxRows());
    }
    state.counters["linhas"] = static_cast<double>(janela.grid1->maxRows());
}
BENCHMARK(BM_Preencher)->Unit(benchmark::kMillisecond);

void BM_Troca(benchmark::State& state) {
    kv::App& a = app();
    const QString inicial =
        a.mercado()
            .scalar(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE COD_PRODUTO IN "
                                   "(SELECT COD_PRODUTO FROM DESEMPENHO ORDER BY DATA LIMIT 1)"))
            .toString();
    const QString outro = QStringLiteral("999999999990");
    QString atual = inicial;
    QString descricao = a.mercado()
                            .scalar(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS "
                                                   "WHERE COD_PRODUTO = ?"),
                                    {inicial})
                            .toString();
    qint64 falhas = 0;
    for (auto _ : state) {
        const QString novo = atual == inicial ? outro : inicial;
        const kv::ResultadoFicha r = kv::trocarCodigos(
            a, {{atual, novo, kv::digito_ean13(novo), QStringLiteral("ITEM"), descricao}});
        if (r.ok) {
            atual = novo;
            descricao = QStringLiteral("ITEM");
        } else {
            ++falhas;
        }
    }
    state.counters["falhas"] = static_cast<double>(falhas);
    state.counters["linhas_desempenho"] =
        a.mercado()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM DESEMPENHO WHERE COD_PRODUTO = ?"),
                    {atual})
            .toDouble();
}
BENCHMARK(BM_Troca)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv, kv::bench::AplicacaoBench::Janelas);
}
