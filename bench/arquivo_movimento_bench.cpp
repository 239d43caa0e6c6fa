// The archiving of a month's sales log of 1 and 5 million checkout events with a yearly summary
// of 200,000, against Debian's `zip -q` packing the same two files in the same run: "vs_zip" is
// our time (consistent copies, compression, the check of the written archive) over the tool's.
// The peak memory above what the process held before shows that it does not grow with the
// month. Run from a Release build: build/arquivo_movimento_bench.

#include "analysis/logs_mes.h"
#include "gerador/gerador_vendas.h"
#include "loja_bench.h"
#include "pos/arquivo_movimento.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kProdutos = 30'000;
constexpr qint64 kEventosResumo = 200'000;
const QDate kMes(2026, 3, 1);
const QDate kHoje(2026, 4, 2);

kv::App& app() {
    return kv::bench::lojaDeProdutos(kProdutos, QDate(2026, 3, 10));
}

void gerar(const QString& caminho, qint64 eventos) {
    kv::bench::gerarMes(caminho, kMes, eventos, kv::gerador::catalogoVendas(app().mercado()));
}

// Debian's zip packing the two files by their path below the program folder, as the archive
// names them; its seconds.
double zipTool(const QString& saida) {
    QFile::remove(saida);
    QProcess p;
    p.setWorkingDirectory(app().paths().programFolder());
    QElapsedTimer relogio;
    relogio.start();
    p.start(QStringLiteral("/usr/bin/zip"),
            {QStringLiteral("-q"), saida, QStringLiteral("DADOS/0326.MDB"),
             QStringLiteral("DADOS/2026S.MDB")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        qFatal("zip: %s", p.readAllStandardError().constData());
    return relogio.nsecsElapsed() / 1e9;
}

void BM_ArquivarMes(benchmark::State& state) {
    const kv::Paths& paths = app().paths();
    const QString mes = kv::caminhoMesLogs(paths, kv::mesAnoArquivo(kMes));
    const QString resumo = kv::caminhoResumoAnual(paths, kMes.year());
    gerar(mes, state.range(0));
    if (!QFileInfo::exists(resumo)) gerar(resumo, kEventosResumo);

    kv::ResultadoArquivamento r;
    const kv::bench::Rodadas rodadas = kv::bench::medirRodadas(state, [&] {
        r = kv::arquivarMovimento(paths, {}, QStringLiteral("BACKUP\\"), kMes, kHoje);
    });
    if (!r.ok) qFatal("arquivarMovimento: %s", qPrintable(r.erro));
    const QString arquivo = r.arquivo;
    const QString saidaZip = paths.programFolder() + QStringLiteral("/ZIPTOOL.ZIP");
    const double ferramenta = zipTool(saidaZip);
    state.counters["eventos"] = double(state.range(0));
    state.counters["mes_MiB"] = double(QFileInfo(mes).size()) / (1 << 20);
    state.counters["arquivo_MiB"] = double(QFileInfo(arquivo).size()) / (1 << 20);
    state.counters["zip_MiB"] = double(QFileInfo(saidaZip).size()) / (1 << 20);
    state.counters["zip_s"] = ferramenta;
    state.counters["vs_zip"] = rodadas.media() / ferramenta;
    state.counters["pico_MiB"] = rodadas.picoMiB;
    QFile::remove(saidaZip);
    QFile::remove(arquivo);
}
BENCHMARK(BM_ArquivarMes)
    ->Arg(1'000'000)
    ->Arg(5'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
