// The accounting export of the 100,000-product demo catalogue over three generated months of
// 1,000,000 checkout events each (about 33,000 a day: eight checkouts, some 400 coupons each),
// its grid filled as the window fills it. Against the sqlite3 tool running, in the same run,
// the same grouped query on each month file and the product list on MERCADO.mdb, each into a
// file: the counter "vs_sqlite3" is our time over the tool's, "pico_MiB" the export's peak
// memory above what the process held before it. Run from a Release build:
// build/exportcont_bench (SQLite files; the tool cannot read a store on the server).

#include "analysis/logs_mes.h"
#include "gerador/gerador_vendas.h"
#include "loja_bench.h"
#include "memoria.h"
#include "platform/grid.h"
#include "pos/exportacao_contabil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProdutos = 100'000;
constexpr qint64 kEventos = 1'000'000;
const QDate kMeses[] = {QDate(2025, 4, 1), QDate(2025, 5, 1), QDate(2025, 6, 1)};

// The store and its three months, made once per run.
kv::App& loja() {
    static bool feita = false;
    kv::App& app = kv::bench::lojaDemo(kProdutos);
    if (!feita) {
        const QList<kv::gerador::ProdutoVenda> produtos =
            kv::gerador::catalogoVendas(app.mercado());
        quint32 semente = 20261214;
        for (const QDate& mes : kMeses) {
            QString erro;
            if (!kv::gerador::gerarMesLogs(kv::caminhoMesLogs(app.paths(), kv::mesAnoArquivo(mes)),
                                           mes, kEventos, produtos, kv::gerador::TipoPdv::Outro,
                                           semente++, &erro))
                qFatal("gerarMesLogs: %s", qPrintable(erro));
        }
        feita = true;
    }
    return app;
}

std::array<QString, 3> camposMeses() {
    std::array<QString, 3> campos;
    for (size_t i = 0; i < campos.size(); ++i)
        campos[i] = kMeses[i].toString(QStringLiteral("MM/yyyy"));
    return campos;
}

// The tool's run of the same reads, each into a file; its seconds (the fastest of three).
double sqlite3(kv::App& app) {
    const QString ferramenta = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (ferramenta.isEmpty()) qFatal("sqlite3 not found: apt-get install sqlite3");
    const QString saida = app.paths().data(QStringLiteral("SQLITE3.TXT"));
    QList<QStringList> execucoes;
    const QString grupo = QString::fromLatin1(kv::kVendasDoMes)
                              .replace(QStringLiteral("BETWEEN ? AND ?"),
                                       QStringLiteral("BETWEEN '00:00:00' AND '23:59:59'"));
    for (const QDate& mes : kMeses)
        execucoes << QStringList{QStringLiteral("-readonly"),
                                 kv::caminhoMesLogs(app.paths(), kv::mesAnoArquivo(mes)), grupo};
    execucoes << QStringList{
        QStringLiteral("-readonly"), app.mercado().path(),
        QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, PRECOCOMPRA, PRECOVENDA, "
                       "SITUACAOTRIBUTARIA FROM PRODUTOS ORDER BY COD_PRODUTO")};
    double melhor = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        for (const QStringList& argumentos : execucoes) {
            QProcess p;
            p.setStandardOutputFile(saida);
            p.start(ferramenta, argumentos);
            if (!p.waitForFinished(-1) || p.exitCode() != 0)
                qFatal("sqlite3: %s", p.readAllStandardError().constData());
        }
        const double s = relogio.nsecsElapsed() / 1e9;
        melhor = i == 0 ? s : std::min(melhor, s);
    }
    QFile::remove(saida);
    return melhor;
}

void BM_ExportacaoContabil(benchmark::State& state) {
    kv::App& app = loja();
    if (app.mercado().onServer()) {
        state.SkipWithError("the sqlite3 tool cannot read a store on the server");
        return;
    }
    double pico = 0;
    double segundos = 0;
    std::int64_t vezes = 0;
    for (auto _ : state) {
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        QElapsedTimer relogio;
        relogio.start();
        kv::Grid grade;
        grade.setMaxCols(7);
        int linhas = 0;
        const kv::ResultadoExportacaoContabil r = kv::exportarContabil(
            app.paths(), app.mercado(), QStringLiteral("MERCADO"), camposMeses(),
            [&](const kv::LinhaExportacaoContabil& l) { grade.setRowTexts(++linhas, l.textosGrade()); });
        grade.setMaxRows(linhas);
        segundos += relogio.nsecsElapsed() / 1e9;
        ++vezes;
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
        if (r.situacao != kv::ResultadoExportacaoContabil::Situacao::Criado ||
            r.produtos != kProdutos)
            state.SkipWithError(qPrintable(r.erro));
    }
    const double ferramenta = sqlite3(app);
    state.counters["sqlite3_ms"] = ferramenta * 1000;
    state.counters["vs_sqlite3"] = segundos / double(vezes) / ferramenta;
    state.counters["pico_MiB"] = pico;
    state.counters["eventos_por_mes"] = double(kEventos);
}

BENCHMARK(BM_ExportacaoContabil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(
        argc, argv, [] { kv::bench::lojaCompartilhada().reset(); },
        kv::bench::AplicacaoBench::Janelas);
}
