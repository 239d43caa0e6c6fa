// The general product listing over the demo catalogue of 100,000 products: the window's fill
// ("&Listar" with "(Todos)", under the progress window) against the bare statement
// "SELECT * FROM produtos ORDER BY COD_PRODUTO" read by a plain loop into a vector of strings,
// and against the listing's own statement read the same way. The fill should stay within 2x of
// the bare statement. Run from a Release build: build/geralprd_bench; with
// KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are on that server.

#include "loja_bench.h"

#include "common/recording_runner.h"
#include "labels/GERALPRD.h"
#include "labels/geral_produtos.h"
#include "support/etiquetas_registradas.h"

#include <QPushButton>
#include <QSqlQuery>
#include <vector>

namespace {

using namespace kv;

constexpr int kProdutos = 100'000;

App& loja() {
    return bench::lojaDemo(kProdutos);
}

void BM_ListarGeralprd(benchmark::State& state) {
    App& app = loja();
    test::RecordingRunner processos;
    EtiquetasRegistradas etiquetas;
    GERALPRD janela(app, processos, etiquetas);
    janela.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        janela.Command3->click();
        benchmark::DoNotOptimize(janela.grade()->maxRows());
    }
    state.counters["linhas"] = double(janela.grade()->maxRows());
}

void BM_ConsultaNua(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t textos = 0;
    for (auto _ : state) {
        const std::vector<QString> v = bench::textosDe(
            db.stream(QStringLiteral("SELECT * FROM produtos ORDER BY COD_PRODUTO"), {}));
        textos = v.size();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["textos"] = double(textos);
}

void BM_ConsultaDaListagem(benchmark::State& state) {
    Database& db = loja().mercado();
    const ConsultaGeralProdutos c = consultaGeralProdutos(std::nullopt);
    std::size_t textos = 0;
    for (auto _ : state) {
        const std::vector<QString> v = bench::textosDe(db.stream(c.sql, c.parametros));
        textos = v.size();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["textos"] = double(textos);
}

BENCHMARK(BM_ListarGeralprd)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ConsultaNua)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ConsultaDaListagem)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return bench::rodarBenchmarks(argc, argv, bench::AplicacaoBench::Janelas);
}
