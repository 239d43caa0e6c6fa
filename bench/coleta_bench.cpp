// The collector's file of 200,000 shelf tags, one per product of a catalogue of as many, every
// tenth price differing from the product's: listarColeta reads, checks and compares the whole
// file. Target under 5 s. Run from a Release build: build/coleta_bench; with
// KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are on that server.

#include "loja_bench.h"

#include "platform/files.h"
#include "product/coleta.h"

#include <QDate>

namespace {

using namespace kv;

constexpr int kCodigos = 200'000;

QString arquivoColetaBench() {
    App& app = bench::lojaDeProdutos(kCodigos, QDate(2026, 3, 10));
    const QString arquivo = app.paths().data(QStringLiteral("COLETA.TXT"));
    static bool escrito = false;
    if (!escrito) {
        QStringList linhas{QStringLiteral("COLETOR 01 - LEITURA DE 10/03/2026")};
        linhas.reserve(kCodigos + 1);
        for (int i = 1; i <= kCodigos; ++i)
            linhas << codigoInterno(i) + QStringLiteral("01") +
                          QStringLiteral("%1").arg(
                              i % 10 ? QStringLiteral("3.00") : QStringLiteral("2.99"), 9) +
                          QLatin1Char('P');
        if (!writeTextFile(arquivo, linhas)) qFatal("COLETA.TXT");
        escrito = true;
    }
    return arquivo;
}

void BM_ListarColeta(benchmark::State& state) {
    const QString arquivo = arquivoColetaBench();
    Database& db = bench::lojaCompartilhada()->app().mercado();
    for (auto _ : state) {
        const ListagemColeta l = listarColeta(db, arquivo, ComparacaoColeta::PrecoVenda);
        if (!l.erro.isEmpty() || l.linhas.size() != kCodigos / 10 + 1) qFatal("listagem");
        benchmark::DoNotOptimize(l.linhas.size());
    }
}

} // namespace

BENCHMARK(BM_ListarColeta)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
