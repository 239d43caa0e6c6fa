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
#include <memory>
#include <vector>

namespace {

constexpr int kProdutos = 100'000;

struct Loja {
    std::unique_ptr<kv::bench::LojaBench> loja;
    std::vector<QString> codigos;
    kv::test::TestStore& store() { return loja->store(); }
};

// "(0, ?), (1, ?), ..." numbering the days of a VALUES list, their texts added to `valores`.
QString diasNumerados(const QList<QDate>& dias, QVariantList& valores) {
    QStringList linhas;
    for (const QDate& dia : dias) {
        linhas << QStringLiteral("(%1, CAST(? AS TEXT))").arg(linhas.size());
        valores << dia.toString(Qt::ISODate);
    }
    return linhas.join(QStringLiteral(", "));
}

// Purchase, sale-price and daily-sales rows for every product, as a store keeps after a while:
// five purchases and prices a month apart and ten days of sales, the days worked out here.
void gerarHistoricos(kv::Database& db, const QDate& hoje) {
    QList<QDate> meses;
    for (int i = 0; i < 5; ++i)
        meses << hoje.addDays(-30 * i - 1);
    QList<QDate> dias;
    for (int i = 0; i < 10; ++i)
        dias << hoje.addDays(-2 * i);
    QVariantList diasCompra;
    const QString compras = diasNumerados(meses, diasCompra);
    QVariantList diasVenda;
    const QString vendas = diasNumerados(dias, diasVenda);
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
    db.exec(QStringLiteral("WITH d (i, dia) AS (VALUES %1) "
                           "INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) "
                           "SELECT p.COD_PRODUTO, d.dia, d.i + 1.0 "
                           "FROM PRODUTOS p, d ORDER BY p.COD_PRODUTO, d.i")
                .arg(vendas),
            diasVenda);
    t.commit();
}

// Made on first use; main drops it while Qt's SQL driver is still there.
std::unique_ptr<Loja>& lojaAtual() {
    static std::unique_ptr<Loja> l;
    return l;
}

Loja& loja() {
    std::unique_ptr<Loja>& l = lojaAtual();
    if (l) return *l;
    l = std::make_unique<Loja>();
    kv::OpcoesLoja opcoes;
    opcoes.demo = true;
    opcoes.produtos = kProdutos;
    opcoes.hoje = QDate(2026, 3, 10);
    l->loja = std::make_unique<kv::bench::LojaBench>(opcoes);
    kv::App& app = l->loja->app();
    app.state.nivel_operador = 2;
    app.state.nome_operador = QStringLiteral("1<GERENTE>11220001");
    app.state.itens_configuracao = QStringList(150, QString());
    QSqlQuery q = app.mercado().query(
        QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY COD_PRODUTO"));
    while (q.next())
        l->codigos.push_back(q.value(0).toString());
    gerarHistoricos(app.mercado(), l->store().clock().today());
    return *l;
}

// Codes spread over the catalogue, the same in every run.
const QString& codigo(const Loja& l, std::size_t n) {
    return l.codigos.at((n * 7919) % l.codigos.size());
}

void BM_AbrirFicha(benchmark::State& state) {
    Loja& l = loja();
    kv::Database& db = l.store().app().mercado();
    const QDate hoje = l.store().clock().today();
    std::size_t n = 0;
    for (auto _ : state) {
        const QString& c = codigo(l, n++);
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
    Loja& l = loja();
    kv::Database& db = l.store().app().mercado();
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::procurarPorCodigo(db, codigo(l, n++)));
}

void BM_ProcurarDescricao(benchmark::State& state, const char* texto, kv::BuscaDescricao modo) {
    Loja& l = loja();
    kv::Database& db = l.store().app().mercado();
    std::size_t encontrados = 0;
    for (auto _ : state) {
        const auto itens = kv::procurarPorDescricao(db, QString::fromLatin1(texto), modo);
        encontrados = itens.size();
        benchmark::DoNotOptimize(itens);
    }
    state.counters["encontrados"] = double(encontrados);
}

void BM_GravarPreco(benchmark::State& state) {
    Loja& l = loja();
    kv::App& app = l.store().app();
    std::size_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString& c = codigo(l, n++);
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
    return kv::bench::rodarBenchmarks(argc, argv, [] { lojaAtual().reset(); });
}
