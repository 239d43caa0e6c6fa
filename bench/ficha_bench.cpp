// The product record's database work over a catalogue of 100,000 products with their histories:
// opening the record on a code (the product, its purchase, sale-price and daily-sales panels), a
// description look-up, and a save that changes the price (row, histories, flags, audit). Each
// should take well under 50 ms. Run from a Release build: build/ficha_bench.

#include "product/ficha_produto.h"
#include "setup/loja.h"
#include "support/test_store.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kProdutos = 100'000;

struct Loja {
    std::unique_ptr<kv::test::TestStore> store;
    std::vector<QString> codigos;
};

// Purchase, sale-price and daily-sales rows for every product, as a store keeps after a while.
void gerarHistoricos(kv::Database& db, const std::vector<QString>& codigos, const QDate& hoje) {
    kv::Transaction t(db);
    QSqlQuery custo =
        db.prepare(QStringLiteral("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, "
                                  "PRECO, QUANTIDADE, qt_COMPRADA, NOTAFISCAL) "
                                  "VALUES (?, ?, '10:00:00', 'ALVORADA', ?, 10, 12, ?)"));
    QSqlQuery venda =
        db.prepare(QStringLiteral("INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) "
                                  "VALUES (?, ?, ?, '10:00:00')"));
    QSqlQuery vendido =
        db.prepare(QStringLiteral("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) "
                                  "VALUES (?, ?, ?)"));
    for (const QString& codigo : codigos) {
        for (int i = 0; i < 5; ++i) {
            const QString dia = hoje.addDays(-30 * i - 1).toString(Qt::ISODate);
            custo.addBindValue(codigo);
            custo.addBindValue(dia);
            custo.addBindValue(qlonglong(50000 + i));
            custo.addBindValue(QString::number(1000 + i));
            kv::runPrepared(custo);
            venda.addBindValue(codigo);
            venda.addBindValue(qlonglong(80000 + i));
            venda.addBindValue(dia);
            kv::runPrepared(venda);
        }
        for (int i = 0; i < 10; ++i) {
            vendido.addBindValue(codigo);
            vendido.addBindValue(hoje.addDays(-2 * i).toString(Qt::ISODate));
            vendido.addBindValue(double(i + 1));
            kv::runPrepared(vendido);
        }
    }
    t.commit();
}

Loja& loja() {
    static Loja l;
    if (l.store) return l;
    l.store = std::make_unique<kv::test::TestStore>();
    kv::App& app = l.store->app();
    kv::OpcoesLoja opcoes;
    opcoes.demo = true;
    opcoes.produtos = kProdutos;
    opcoes.hoje = l.store->clock().today();
    QString erro;
    if (!kv::criarLoja(l.store->programFolder(), opcoes, &erro))
        qFatal("criarLoja: %s", qPrintable(erro));
    if (!app.mercado().openShared(l.store->data(QStringLiteral("MERCADO.mdb"))))
        qFatal("MERCADO.mdb: %s", qPrintable(app.mercado().lastError()));
    app.state.nivel_operador = 2;
    app.state.nome_operador = QStringLiteral("1<GERENTE>11220001");
    app.state.itens_configuracao = QStringList(150, QString());
    QSqlQuery q = app.mercado().query(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS"));
    while (q.next())
        l.codigos.push_back(q.value(0).toString());
    gerarHistoricos(app.mercado(), l.codigos, opcoes.hoje);
    return l;
}

// Codes spread over the catalogue, the same in every run.
const QString& codigo(const Loja& l, std::size_t n) {
    return l.codigos.at((n * 7919) % l.codigos.size());
}

void BM_AbrirFicha(benchmark::State& state) {
    Loja& l = loja();
    kv::Database& db = l.store->app().mercado();
    const QDate hoje = l.store->clock().today();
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
    kv::Database& db = l.store->app().mercado();
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::procurarPorCodigo(db, codigo(l, n++)));
}

void BM_ProcurarDescricao(benchmark::State& state, const char* texto, kv::BuscaDescricao modo) {
    Loja& l = loja();
    kv::Database& db = l.store->app().mercado();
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
    kv::App& app = l.store->app();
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

BENCHMARK(BM_AbrirFicha)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ProcurarCodigo)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_CAPTURE(BM_ProcurarDescricao, contem_cafe, "CAFE", kv::BuscaDescricao::Contem)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
BENCHMARK_CAPTURE(BM_ProcurarDescricao, contem_raro, "DESCAFEINADO 250G",
                  kv::BuscaDescricao::Contem)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
BENCHMARK_CAPTURE(BM_ProcurarDescricao, inicio_arroz, "ARROZ", kv::BuscaDescricao::Inicio)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
BENCHMARK(BM_GravarPreco)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
