// The new-product register's product list over the 100,000-product demo catalogue:
// - BM_LeituraBase: the bare query of the list's six columns read into a plain vector, the floor
//   any list of every product stands on;
// - BM_Lista: listaCadastro alone (the same read into the list's rows);
// - BM_ListaComEntradas: listaCadastro and both lists' entries, as the window builds them;
// - BM_CodigosVazios: the free-code list with the default count of 50.
// Target: BM_ListaComEntradas under 500 ms and within twice BM_LeituraBase. Run from a Release
// build: build/cprodut_lista_bench; with KAVRON_BENCH_PG the store is on that server.

#include "loja_bench.h"
#include "registers/cprodut_lista.h"
#include "registers/novo_produto.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kProdutos = 100'000;

kv::Database& banco() {
    return kv::bench::lojaDemo(kProdutos).mercado();
}

struct LinhaBruta {
    QString codigo;
    QString digito;
    QString descricao;
    qlonglong custo = 0;
    qlonglong venda = 0;
    double margem = 0;
};

void BM_LeituraBase(benchmark::State& state) {
    kv::Database& db = banco();
    size_t linhas = 0;
    for (auto _ : state) {
        std::vector<LinhaBruta> v;
        QSqlQuery q = db.stream(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, "
                                               "PRECOCOMPRA, PRECOVENDA, PERCENTUALLUCRO "
                                               "FROM PRODUTOS"));
        while (q.next())
            v.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toDouble()});
        linhas = v.size();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["linhas"] = static_cast<double>(linhas);
}
BENCHMARK(BM_LeituraBase)->Unit(benchmark::kMillisecond);

void BM_Lista(benchmark::State& state) {
    kv::Database& db = banco();
    size_t linhas = 0;
    for (auto _ : state) {
        const std::vector<kv::LinhaListaCadastro> l = kv::listaCadastro(db);
        linhas = l.size();
        benchmark::DoNotOptimize(l.data());
    }
    state.counters["linhas"] = static_cast<double>(linhas);
}
BENCHMARK(BM_Lista)->Unit(benchmark::kMillisecond);

// The window's list: the products read, both orders sorted and the entries a view shows at
// once written.
void BM_ListaDaJanela(benchmark::State& state) {
    kv::Database& db = banco();
    kv::ModeloListaCadastro modelo;
    for (auto _ : state) {
        modelo.preencher(kv::listaCadastro(db));
        for (int coluna = 0; coluna < 2; ++coluna)
            for (int linha = 0; linha < 30 && linha < modelo.rowCount(); ++linha)
                benchmark::DoNotOptimize(modelo.entrada(coluna, linha));
    }
    state.counters["linhas"] = static_cast<double>(modelo.rowCount());
}
BENCHMARK(BM_ListaDaJanela)->Unit(benchmark::kMillisecond);

void BM_CodigosVazios(benchmark::State& state) {
    kv::Database& db = banco();
    size_t vazios = 0;
    for (auto _ : state) {
        const std::vector<qint64> v = kv::codigosVaziosCadastro(db, 50);
        vazios = v.size();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["vazios"] = static_cast<double>(vazios);
}
BENCHMARK(BM_CodigosVazios)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
