// The product transport over the 100,000-product demo store, each against SQLite copying the
// same table by itself (ATTACH and INSERT ... SELECT through our Database), the floor for a
// copy of the catalogue. Run from a Release build: build/transporte_bench; with
// KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are on that server and the
// floors are skipped.
// BM_Exportar writes the catalogue into a new transport file; BM_Importar applies such a file
// back to the store, every product known and every column marked, the heaviest import.
// Counter: peak memory above what the process held before (MiB), to show that both stream the
// catalogue instead of holding it.

#include "loja_bench.h"
#include "platform/db.h"
#include "product/schema.h"
#include "product/transporte.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProdutos = 100'000;

kv::App& loja() {
    return kv::bench::lojaDemo(kProdutos);
}

QTemporaryDir& pasta() {
    static QTemporaryDir dir;
    return dir;
}

// A transport file made afresh, as the export makes one where the store has no template.
QString arquivoNovo(const QString& nome) {
    const QString caminho = pasta().filePath(nome);
    QFile::remove(caminho);
    kv::Database t;
    if (!t.open(caminho, kv::Database::Open::Create)) qFatal("%s", qPrintable(t.lastError()));
    kv::criarEsquemaProdutos(t);
    return caminho;
}

// The store's main database as a plain SQLite connection, for the floors; none on the server.
std::unique_ptr<kv::Database> mercadoLocal(benchmark::State& state) {
    kv::App& app = loja();
    if (app.mercado().onServer()) {
        state.SkipWithError("the store is on the server");
        return nullptr;
    }
    auto db = std::make_unique<kv::Database>();
    if (!db->open(app.mercado().path())) qFatal("%s", qPrintable(db->lastError()));
    return db;
}

QString colunas() {
    return kv::colunasProdutos().join(QStringLiteral(", "));
}

void BM_Exportar(benchmark::State& state) {
    kv::App& app = loja();
    const QString caminho = pasta().filePath(QStringLiteral("exportado.mdb"));
    kv::bench::PicoMemoria pico;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(caminho);
        pico.iniciar();
        state.ResumeTiming();
        try {
            if (kv::exportarProdutos(app.mercado(), caminho, QString()) != kProdutos)
                state.SkipWithError("products missing");
        } catch (const kv::ErroTransporte& e) {
            state.SkipWithError(qPrintable(e.mensagem()));
        }
        pico.medir();
    }
    state.counters["pico_MiB"] = pico.maximo();
}

void BM_CopiaExportar(benchmark::State& state) {
    const std::unique_ptr<kv::Database> db = mercadoLocal(state);
    if (!db) return;
    for (auto _ : state) {
        // The file is made as the export makes it, inside the time measured.
        const QString caminho = arquivoNovo(QStringLiteral("copia.mdb"));
        db->exec(QStringLiteral("ATTACH DATABASE ? AS t"), {caminho});
        {
            kv::Transaction tr(*db);
            db->exec(QStringLiteral("INSERT INTO t.PRODUTOS (%1) SELECT %1 FROM PRODUTOS "
                                    "ORDER BY COD_PRODUTO")
                         .arg(colunas()));
            tr.commit();
        }
        db->exec(QStringLiteral("DETACH DATABASE t"));
    }
}

// The file both imports read: the store's own catalogue.
QString transporteDaLoja() {
    static const QString caminho = [] {
        const QString c = pasta().filePath(QStringLiteral("importar.mdb"));
        kv::exportarProdutos(loja().mercado(), c, QString());
        return c;
    }();
    return caminho;
}

void BM_Importar(benchmark::State& state) {
    kv::App& app = loja();
    const QString caminho = transporteDaLoja();
    const QStringList& marcas = kv::colunasProdutos();
    kv::bench::PicoMemoria pico;
    for (auto _ : state) {
        state.PauseTiming();
        pico.iniciar();
        state.ResumeTiming();
        try {
            if (kv::importarProdutos(app.mercado(), app.state, caminho, marcas) != kProdutos)
                state.SkipWithError("products missing");
        } catch (const kv::ErroTransporte& e) {
            state.SkipWithError(qPrintable(e.mensagem()));
        }
        pico.medir();
    }
    state.counters["pico_MiB"] = pico.maximo();
}

void BM_CopiaImportar(benchmark::State& state) {
    const std::unique_ptr<kv::Database> db = mercadoLocal(state);
    if (!db) return;
    const QString caminho = transporteDaLoja();
    QStringList atualizar;
    for (const QString& c : kv::colunasProdutos())
        if (c != QLatin1String("COD_PRODUTO"))
            atualizar << QStringLiteral("%1 = EXCLUDED.%1").arg(c);
    for (auto _ : state) {
        db->exec(QStringLiteral("ATTACH DATABASE ? AS t"), {caminho});
        {
            kv::Transaction tr(*db);
            db->exec(QStringLiteral("INSERT INTO PRODUTOS (%1) SELECT %1 FROM t.PRODUTOS "
                                    "WHERE true ON CONFLICT (COD_PRODUTO) DO UPDATE SET %2")
                         .arg(colunas(), atualizar.join(QStringLiteral(", "))));
            tr.commit();
        }
        db->exec(QStringLiteral("DETACH DATABASE t"));
    }
}

BENCHMARK(BM_Exportar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_CopiaExportar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Importar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_CopiaImportar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
