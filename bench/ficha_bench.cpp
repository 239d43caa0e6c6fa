// The product record's database work over a catalogue of 100,000 products with their histories:
// opening the record on a code (the product, its purchase, sale-price and daily-sales panels), a
// description look-up, and a save that changes the price (row, histories, flags, audit). Each
// should take well under 50 ms. Run from a Release build: build/ficha_bench; with
// KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are on that server. Times are
// wall-clock: on the server most of the work is done outside this process.

#include "loja_bench.h"
#include "product/ficha_produto.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProdutos = 100'000;

// Purchase, sale-price and daily-sales rows for every product, as a store keeps after a while:
// five purchases and prices a month apart and ten days of sales, the days worked out here.
void gerarHistoricos(kv::App& app) {
    kv::Database& db = app.mercado();
    const QDate hoje = app.clock().today();
    QList<QDate> meses;
    for (int i = 0; i < 5; ++i)
        meses << hoje.addDays(-30 * i - 1);
    QList<QDate> dias;
    for (int i = 0; i < 10; ++i)
        dias << hoje.addDays(-2 * i);
    QVariantList diasCompra;
    const QString compras = kv::bench::diasNumerados(meses, diasCompra);
    kv::Transaction t(db);
    db.exec(QStringLiteral("WITH d (i, dia) AS (VALUES %1) "
                           "INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, "
                           "QUANTIDADE, qt_COMPRADA, NOTAFISCAL) SELECT p.COD_PRODUTO, d.dia, "
                           "'10:00:00', 'ALVORADA', 50000 + d.i, 10, 12, CAST(1000 + d.i AS TEXT) "
                           "FROM PRODUTOS p, d ORDER BY p.COD_PRODUTO, d.i")
                .arg(compras),
            diasCompra);
    db.exec(QStringLiteral("WITH d (i, dia) AS (VALUES %1) "
                           "INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) "
                           "SELECT p.COD_PRODUTO, 80000 + d.i, d.dia, '10:00:00' "
                           "FROM PRODUTOS p, d ORDER BY p.COD_PRODUTO, d.i")
                .arg(compras),
            diasCompra);
    kv::bench::vendasDiarias(db, dias, QStringLiteral("d.i + 1.0"));
    t.commit();
}

kv::App& loja() {
    return kv::bench::lojaDemo(kProdutos, gerarHistoricos);
}

// Codes spread over the catalogue, the same in every run.
const QString& codigo(std::size_t n) {
    static const QStringList codigos = loja().mercado().textos(
        QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY COD_PRODUTO"));
    return codigos.at(qsizetype((n * 7919) % std::size_t(codigos.size())));
}

void BM_AbrirFicha(benchmark::State& state) {
    kv::Database& db = loja().mercado();
    const QDate hoje = loja().clock().today();
    std::size_t n = 0;
    for (auto _ : state) {
        const QString& c = codigo(n++);
        std::optional<kv::FichaProduto> f = kv::carregarFicha(db, c);
        auto compras = kv::historicoCompras(db, c, 11, false);
        auto precos = kv::historicoPrecosVenda(db, c, 10);
        auto dias = kv::vendasPorDia(db, c, hoje, 20);
        benchmark::DoNotOptimize(f);
        benchmark::DoNotOptimize(compras);
        benchmark::DoNotOptimize(precos);
        benchmark::DoNotOptimize(dias);
    }
}

void BM_ProcurarCodigo(benchmark::State& state) {
    kv::Database& db = loja().mercado();
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::procurarPorCodigo(db, codigo(n++)));
}

void BM_ProcurarDescricao(benchmark::State& state, const char* texto, kv::BuscaDescricao modo) {
    kv::Database& db = loja().mercado();
    std::size_t encontrados = 0;
    for (auto _ : state) {
        const auto itens = kv::procurarPorDescricao(db, QString::fromLatin1(texto), modo);
        encontrados = itens.size();
        benchmark::DoNotOptimize(itens);
    }
    state.counters["encontrados"] = double(encontrados);
}

void BM_GravarPreco(benchmark::State& state) {
    kv::App& app = loja();
    std::size_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString& c = codigo(n++);
        const kv::FichaProduto carregada = *kv::carregarFicha(app.mercado(), c);
        kv::FichaProduto ficha = carregada;
        ficha.preco_venda = ficha.preco_venda + kv::Money::fromCents(10);
        ficha.preco_compra = ficha.preco_compra + kv::Money::fromCents(5);
        state.ResumeTiming();
        const kv::ResultadoFicha r = kv::gravarFicha(app, {ficha, carregada, {}});
        if (!r.ok) state.SkipWithError(qPrintable(r.mensagem));
    }
}

BENCHMARK(BM_AbrirFicha)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(BM_ProcurarCodigo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK_CAPTURE(BM_ProcurarDescricao, contem_cafe, "CAFE", kv::BuscaDescricao::Contem)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1);
BENCHMARK_CAPTURE(BM_ProcurarDescricao, contem_raro, "DESCAFEINADO 250G",
                  kv::BuscaDescricao::Contem)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1);
BENCHMARK_CAPTURE(BM_ProcurarDescricao, inicio_arroz, "ARROZ", kv::BuscaDescricao::Inicio)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1);
BENCHMARK(BM_GravarPreco)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
