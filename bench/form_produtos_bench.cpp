// Entering New mode of the simplified product register on the 100,000-product demo catalogue:
// clearing (the lists re-read), the default tax situation, the first free code and the
// free-code list. Budget: under 20 ms.

#include "loja_bench.h"

#include "common/recording_runner.h"
#include "registers/Form_Produtos.h"
#include "support/etiquetas_registradas.h"

#include <QPushButton>

namespace {

using namespace kv;

constexpr int kProdutos = 100'000;

App& loja() {
    return bench::lojaDemo(kProdutos, [](App& a) {
        a.state.itens_configuracao[112 - 1] = QStringLiteral("S");
        a.state.modo_novo_produto = -1;
    });
}

void BM_ModoNovo(benchmark::State& state) {
    App& app = loja();
    test::RecordingRunner processos;
    EtiquetasRegistradas etiquetas;
    Form_Produtos janela(app, processos, etiquetas);
    janela.show();
    QCoreApplication::processEvents();
    if (janela.modo() != Form_Produtos::Modo::Novo) state.SkipWithError("not in New mode");
    for (auto _ : state) {
        janela.Command1[0]->click();
        benchmark::DoNotOptimize(janela.Text1[0]);
    }
}
BENCHMARK(BM_ModoNovo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What New mode costs from the look-up frame, the way the operator usually comes to it.
void BM_ModoNovoDaPesquisa(benchmark::State& state) {
    App& app = loja();
    test::RecordingRunner processos;
    EtiquetasRegistradas etiquetas;
    Form_Produtos janela(app, processos, etiquetas);
    janela.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        janela.Command1[2]->click();
        state.ResumeTiming();
        janela.Command1[0]->click();
    }
}
BENCHMARK(BM_ModoNovoDaPesquisa)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv, kv::bench::AplicacaoBench::Janelas);
}
