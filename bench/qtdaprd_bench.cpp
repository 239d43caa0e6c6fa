// The quantity listing's last-sales mode over the demo catalogue of 100,000 products with a year
// of DESEMPENHO (nine products of ten sold on every seventh day, about 4.7 million rows): the
// window's fill ("Listar com as últimas vendas", under the progress window) against its own
// statement read by a plain loop into a vector of strings and run by the sqlite3 tool, and the
// grouped LEFT JOIN that could replace the correlated look-up. The fill should stay within 2x of
// the plain loop, its heap flat from one fill to the next. Run from a Release build:
// build/qtdaprd_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are
// on that server (the tool's run is then skipped).

#include "loja_bench.h"
#include "memoria.h"
#include "sqlite3_ferramenta.h"

#include "common/recording_runner.h"
#include "stock/qtdAprd.h"
#include "stock/quantidade_atual.h"

#include <QPushButton>
#include <QSqlQuery>
#include <vector>

namespace {

using namespace kv;

constexpr int kProdutos = 100'000;
const QDate kHoje(2026, 3, 10);

App& loja() {
    return bench::lojaDemo(kProdutos, [](App& app) {
        Database& db = app.mercado();
        db.reservarMemoria(512);
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM DESEMPENHO"));
        QList<QDate> dias;
        for (int d = 0; d < 365; d += 7)
            dias << kHoje.addDays(-d);
        // Every tenth product never sold: its last-sale cell stays empty.
        bench::vendasDiarias(db, dias, QStringLiteral("1"),
                             QStringLiteral("SUBSTR(p.COD_PRODUTO, 11, 1) <> '0'"));
        t.commit();
    });
}

ConsultaQuantidade consultaUltimasVendas() {
    FiltroQuantidade f;
    f.ultimasVendas = true;
    return consultaQuantidadeAtual(f);
}

void BM_ListarUltimasVendas(benchmark::State& state) {
    App& app = loja();
    test::RecordingRunner processos;
    qtdAprd janela(app, processos);
    janela.show();
    QCoreApplication::processEvents();
    // One fill first, so that the heap measured afterwards holds one listing.
    janela.Command2->click();
    zerarPico();
    const double antes = heapMiB();
    for (auto _ : state) {
        janela.Command2->click();
        benchmark::DoNotOptimize(janela.grade()->maxRows());
    }
    state.counters["linhas"] = double(janela.grade()->maxRows());
    state.counters["heap_MiB"] = heapMiB();
    state.counters["heap_cresceu_MiB"] = heapMiB() - antes;
    state.counters["pico_RSS_MiB"] = statusMiB("VmHWM:");
}

void BM_ConsultaDaListagem(benchmark::State& state) {
    Database& db = loja().mercado();
    const ConsultaQuantidade c = consultaUltimasVendas();
    std::size_t textos = 0;
    for (auto _ : state) {
        const std::vector<QString> v = bench::textosDe(db.stream(c.sql, c.parametros));
        textos = v.size();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["textos"] = double(textos);
}

// The same rows through a grouped LEFT JOIN: the alternative to the correlated look-up.
void BM_ConsultaAgrupada(benchmark::State& state) {
    Database& db = loja().mercado();
    const QString sql = QStringLiteral(
        "SELECT p.COD_PRODUTO, p.DIGITO, p.DESCRICAO, p.ESTOQUEATUAL, p.ETIQUETAS, p.GRUPO, "
        "p.PRECOCOMPRA, p.PRECOVENDA, p.PRECOPROMOCAO, u.ULTIMA_VENDA FROM PRODUTOS p "
        "LEFT JOIN (SELECT COD_PRODUTO, MAX(DATA) AS ULTIMA_VENDA FROM DESEMPENHO "
        "GROUP BY COD_PRODUTO) u ON u.COD_PRODUTO = p.COD_PRODUTO ORDER BY p.COD_PRODUTO");
    std::size_t textos = 0;
    for (auto _ : state) {
        const std::vector<QString> v = bench::textosDe(db.stream(sql, {}));
        textos = v.size();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["textos"] = double(textos);
}

// The listing's statement in the sqlite3 tool, its rows written to a scratch file.
void BM_Sqlite3Ferramenta(benchmark::State& state) {
    App& app = loja();
    if (app.mercado().onServer()) {
        state.SkipWithError("no tool on the server");
        return;
    }
    const QString arquivo = app.mercado().path();
    const QString saida = arquivo + QStringLiteral(".saida");
    const QString sql = consultaUltimasVendas().sql;
    for (auto _ : state)
        state.SetIterationTime(sqlite3Ferramenta(arquivo, sql, 1, saida));
}

BENCHMARK(BM_ListarUltimasVendas)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_ConsultaDaListagem)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_ConsultaAgrupada)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Sqlite3Ferramenta)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bench::rodarBenchmarks(argc, argv, bench::AplicacaoBench::Janelas);
}
