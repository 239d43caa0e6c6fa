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
#include "platform/grid.h"
#include "pos/exportacao_contabil.h"
#include "sqlite3_ferramenta.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kProdutos = 100'000;
constexpr qint64 kEventos = 1'000'000;
const QDate kMeses[] = {QDate(2025, 4, 1), QDate(2025, 5, 1), QDate(2025, 6, 1)};

// The store and its three months, made once per run.
kv::App& loja() {
    return kv::bench::lojaDemo(kProdutos, [](kv::App& app) {
        const QList<kv::gerador::ProdutoVenda> produtos =
            kv::gerador::catalogoVendas(app.mercado());
        quint32 semente = 20261214;
        for (const QDate& mes : kMeses)
            kv::bench::gerarMes(kv::caminhoMesLogs(app.paths(), kv::mesAnoArquivo(mes)), mes,
                                kEventos, produtos, kv::gerador::TipoPdv::Outro, semente++);
    });
}

std::array<QString, 3> camposMeses() {
    std::array<QString, 3> campos;
    for (size_t i = 0; i < campos.size(); ++i)
        campos[i] = kMeses[i].toString(QStringLiteral("MM/yyyy"));
    return campos;
}

// The tool's run of the same reads, each into a file; the seconds of all of them (the fastest
// of three).
double sqlite3(kv::App& app) {
    const QString saida = app.paths().data(QStringLiteral("SQLITE3.TXT"));
    QList<std::pair<QString, QString>> execucoes;
    const QString grupo = QString::fromLatin1(kv::kVendasDoMes)
                              .replace(QStringLiteral("BETWEEN ? AND ?"),
                                       QStringLiteral("BETWEEN '00:00:00' AND '23:59:59'"));
    for (const QDate& mes : kMeses)
        execucoes.append({kv::caminhoMesLogs(app.paths(), kv::mesAnoArquivo(mes)), grupo});
    execucoes.append(
        {app.mercado().path(),
         QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, PRECOCOMPRA, PRECOVENDA, "
                        "SITUACAOTRIBUTARIA FROM PRODUTOS ORDER BY COD_PRODUTO")});
    double melhor = 0;
    for (int i = 0; i < 3; ++i) {
        double s = 0;
        for (const auto& [arquivo, sql] : execucoes)
            s += sqlite3Ferramenta(arquivo, sql, 1, saida);
        melhor = i == 0 ? s : std::min(melhor, s);
    }
    return melhor;
}

void BM_ExportacaoContabil(benchmark::State& state) {
    kv::App& app = loja();
    if (app.mercado().onServer()) {
        state.SkipWithError("the sqlite3 tool cannot read a store on the server");
        return;
    }
    kv::ResultadoExportacaoContabil r;
    const kv::bench::Rodadas rodadas = kv::bench::medirRodadas(state, [&] {
        kv::Grid grade;
        grade.setMaxCols(7);
        int linhas = 0;
        r = kv::exportarContabil(app.paths(), app.mercado(), QStringLiteral("MERCADO"),
                                 camposMeses(), [&](const kv::LinhaExportacaoContabil& l) {
                                     grade.setRowTexts(++linhas, l.textosGrade());
                                 });
        grade.setMaxRows(linhas);
    });
    if (r.situacao != kv::ResultadoExportacaoContabil::Situacao::Criado || r.produtos != kProdutos)
        state.SkipWithError(qPrintable(r.erro));
    kv::bench::contraSqlite3(state, rodadas, sqlite3(app));
    state.counters["eventos_por_mes"] = double(kEventos);
}

BENCHMARK(BM_ExportacaoContabil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv, kv::bench::AplicacaoBench::Janelas);
}
