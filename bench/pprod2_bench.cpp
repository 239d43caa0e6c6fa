// The product search window's description search over the 100,000-product demo catalogue:
// - BM_LeituraBase: the bare streamed read of every code and description in description order,
//   the floor any search that may have to look at every product stands on;
// - BM_Pesquisa: a search whose only match is the last product in description order (0) and
//   one that matches nothing (1), both reading the whole order;
// - BM_Passo: "&Próximo >>" from the first "ARROZ" product (0, the next match is close) and from
//   the first product with a text found nowhere after it (1, the whole order read).
// Target: each under 100 ms and within twice BM_LeituraBase. Run from a Release build:
// build/pprod2_bench; with KAVRON_BENCH_PG the store is on that server.

#include "loja_bench.h"
#include "registers/consulta_produtos.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProdutos = 100'000;

kv::Database& banco() {
    return kv::bench::lojaDemo(kProdutos).mercado();
}

// The description of the last product in description order.
QString ultimaDescricao() {
    static const QString d =
        banco()
            .scalar(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS WHERE DESCRICAO IS NOT NULL "
                                   "ORDER BY UPPER(DESCRICAO) DESC, DESCRICAO DESC, "
                                   "COD_PRODUTO DESC LIMIT 1"))
            .toString();
    return d;
}

void BM_LeituraBase(benchmark::State& state) {
    kv::Database& db = banco();
    qint64 linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        QSqlQuery q = db.stream(QStringLiteral("SELECT COD_PRODUTO, DESCRICAO FROM PRODUTOS "
                                               "ORDER BY UPPER(DESCRICAO), DESCRICAO, "
                                               "COD_PRODUTO"));
        while (q.next()) {
            const QString codigo = q.value(0).toString();
            const QString descricao = q.value(1).toString();
            benchmark::DoNotOptimize(codigo);
            benchmark::DoNotOptimize(descricao);
            ++linhas;
        }
    }
    state.counters["linhas"] = static_cast<double>(linhas);
}
BENCHMARK(BM_LeituraBase)->Unit(benchmark::kMillisecond);

void BM_Pesquisa(benchmark::State& state) {
    kv::Database& db = banco();
    const QString texto = state.range(0) == 0 ? ultimaDescricao() : QStringLiteral("#NENHUM#");
    QString achado;
    for (auto _ : state) {
        const auto p = kv::consultarPorDescricao(db, texto);
        achado = p ? p->posicao.codigo : QString();
        benchmark::DoNotOptimize(achado);
    }
    state.SetLabel((texto + QStringLiteral(" -> ") + achado).toStdString());
}
BENCHMARK(BM_Pesquisa)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Passo(benchmark::State& state) {
    kv::Database& db = banco();
    const QString texto =
        state.range(0) == 0 ? QStringLiteral("ARROZ") : QStringLiteral("#NENHUM#");
    // The step starts from the first product the text shows, or from the first product.
    const auto inicio = kv::consultarPorDescricao(db, state.range(0) == 0 ? texto : QString());
    if (!inicio) {
        state.SkipWithError("no product to start from");
        return;
    }
    QString achado;
    for (auto _ : state) {
        const auto p = kv::consultarPorDescricao(db, texto, inicio->posicao);
        achado = p ? p->posicao.codigo : QString();
        benchmark::DoNotOptimize(achado);
    }
    state.SetLabel((inicio->posicao.codigo + QStringLiteral(" -> ") + achado).toStdString());
}
BENCHMARK(BM_Passo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
