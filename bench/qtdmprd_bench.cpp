// The minimum and safety quantities of the demo catalogue of 100,000 products with sales in
// DESEMPENHO on every day of the last 30 and on every fifth day of the rest of the year (about
// 9.7 million rows): `gerar_agora` for every product against its bare parts, the same grouped
// SELECT run by the sqlite3 tool and a plain loop of the 100,000 prepared UPDATEs in one
// transaction. gerar_agora should stay within 2x of their sum, its memory flat. Run from a
// Release build: build/qtdmprd_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the store's
// databases are on that server (the tool's run is then skipped).

#include "loja_bench.h"
#include "sqlite3_ferramenta.h"

#include "stock/quantidade_minima.h"

#include <QSqlQuery>
#include <vector>

namespace {

using namespace kv;

constexpr int kProdutos = 100'000;
const QDate kHoje(2026, 3, 10);

// The days sold: each of the last 30, then every fifth back to a year ago.
QList<QDate> diasVendidos() {
    QList<QDate> dias;
    for (int d = 0; d < 365; ++d)
        if (d < kDiasDaMedia || d % 5 == 0) dias << kHoje.addDays(-d);
    return dias;
}

App& loja() {
    return bench::lojaDemo(kProdutos, [](App& app) {
        Database& db = app.mercado();
        db.reservarMemoria(512);
        Transaction t(db);
        // Delivery days for seven suppliers of ten; the others have none (2 days).
        db.exec(QStringLiteral("UPDATE FORNECEDORES SET STATUS = CODIGO + 2 WHERE CODIGO < 8"));
        bench::vendasDiarias(db, diasVendidos(), QStringLiteral("((d.i + 1) % 7) * 1.25 + 1"));
        t.commit();
        // The measures run with the page cache the program's own connection has, as the
        // sqlite3 tool does.
        db.reservarMemoria(2);
    });
}

void BM_GerarAgora(benchmark::State& state) {
    Database& db = loja().mercado();
    int gravados = 0;
    bench::PicoMemoria pico;
    double heap = 0;
    for (auto _ : state) {
        pico.iniciar();
        const double heapAntes = heapMiB();
        gravados = gerar_agora(db, kTodosQtdMprd, 0, kHoje);
        pico.medir();
        heap = std::max(heap, heapMiB() - heapAntes);
    }
    state.counters["produtos"] = gravados;
    state.counters["pico_MiB"] = pico.maximo();
    state.counters["heap_MiB"] = heap;
    state.counters["desempenho"] =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM DESEMPENHO")).toDouble();
}

// The grouped read alone, run by the sqlite3 tool, its rows written to a file.
void BM_ConsultaNaFerramenta(benchmark::State& state) {
    App& app = loja();
    if (app.mercado().onServer()) {
        state.SkipWithError("the tool reads SQLite files only");
        return;
    }
    const QString arquivo = bench::lojaCompartilhada()->store().data(QStringLiteral("MERCADO.mdb"));
    const ConsultaQtdMprd c = consultaVendasDaJanela(kTodosQtdMprd, kHoje);
    const QString sql = comValores(c.sql, c.parametros);
    const QString saida = arquivo + QStringLiteral(".saida");
    for (auto _ : state)
        state.SetIterationTime(sqlite3Ferramenta(arquivo, sql, 1, saida));
}

// The writes alone: one prepared UPDATE per product in one transaction.
void BM_LacoDeUpdates(benchmark::State& state) {
    Database& db = loja().mercado();
    std::vector<QString> codigos;
    {
        QSqlQuery q = db.stream(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS"));
        while (q.next())
            codigos.push_back(q.value(0).toString());
    }
    for (auto _ : state) {
        Transaction t(db);
        QSqlQuery gravar = db.prepare(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEMINIMO = ?, "
                                                     "ESTOQUE_DE_SEGURANCA = ? WHERE "
                                                     "COD_PRODUTO = ?"));
        for (const QString& c : codigos) {
            gravar.addBindValue(12.0);
            gravar.addBindValue(15.0);
            gravar.addBindValue(c);
            runPrepared(gravar);
        }
        t.commit();
    }
    state.counters["produtos"] = double(codigos.size());
}

BENCHMARK(BM_GerarAgora)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_ConsultaNaFerramenta)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_LacoDeUpdates)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    return bench::rodarBenchmarks(argc, argv);
}
