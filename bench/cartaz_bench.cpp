// The poster window's product list over the demo catalogue of 100,000 products: the window's
// load (statement, lines, sort and list model) against a bare loop that builds the same lines
// from the same statement. The pair should stay within 2x. Run from a Release build:
// build/cartaz_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are
// on that server.

#include "labels/CARTAZ.h"
#include "labels/cartaz.h"
#include "loja_bench.h"
#include "product/pproduto_dados.h"
#include "startup/app.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kProdutos = 100'000;

kv::App& app() {
    return kv::bench::lojaDemo(kProdutos);
}

// The window as the menu opens it: the list loaded into its model.
void BM_ListaCartaz(benchmark::State& state) {
    kv::App& a = app();
    int linhas = 0;
    for (auto _ : state) {
        kv::CARTAZ janela(a);
        linhas = janela.List1->model()->rowCount();
    }
    state.counters["linhas"] = double(linhas);
}

// The same lines from the same statement, in a plain loop.
void BM_LacoSimples(benchmark::State& state) {
    kv::Database& db = app().mercado();
    qsizetype linhas = 0;
    for (auto _ : state) {
        QStringList l;
        QSqlQuery q = db.stream(kv::consultaListaCartaz());
        while (q.next())
            l << kv::linhaListaCartaz(q.value(0).toString(), q.value(1).toString(),
                                      q.value(2).toString(),
                                      kv::Money::fromDb(q.value(q.value(3).toInt() > 0 ? 4 : 5)),
                                      kv::textoEstoqueCartaz(q.value(6).toDouble()));
        linhas = l.size();
        benchmark::DoNotOptimize(l);
    }
    state.counters["linhas"] = double(linhas);
}

BENCHMARK(BM_ListaCartaz)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_LacoSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv, kv::bench::AplicacaoBench::Janelas);
}
