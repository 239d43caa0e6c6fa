// The simplified register's look-up over the 100,000-product demo catalogue, and its free codes:
// - BM_Tecla: one keystroke's search in each option (0 start of the description, 1 anywhere in
//   it, 2 code) for the typical texts "A", "AR", "ARROZ" and an existing code, with and without
//   "Listar os 200 primeiros produtos"; the rows are read and converted, no grid: the database
//   time of a keystroke (target: under 50 ms);
// - BM_ListagemGrade against BM_ListagemLaco: the empty-text listing of every product into the
//   look-up grid, against the same statement exported by a plain loop (each row's nine values
//   turned into text and appended to a buffer). Their ratio should stay under 2;
// - BM_CodigosLivres: the free-code list (bound 100) and the proposal, on the demo catalogue
//   and on a catalogue numbered 1 to 100,000 without gaps.
// Run from a Release build: build/pesquisa_produtos_bench; with KAVRON_BENCH_PG the stores are
// on that server.

#include "loja_bench.h"
#include "platform/grid.h"
#include "registers/pesquisa_produtos.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kProdutos = 100'000;

kv::App& demo() {
    return kv::bench::lojaDemo(kProdutos);
}

// A catalogue numbered 1 to 100,000 without gaps, made on first use.
std::unique_ptr<kv::bench::LojaBench>& lojaCorrida() {
    static std::unique_ptr<kv::bench::LojaBench> l;
    return l;
}

kv::Database& corrida() {
    std::unique_ptr<kv::bench::LojaBench>& l = lojaCorrida();
    if (!l) {
        kv::OpcoesLoja opcoes;
        opcoes.hoje = QDate(2026, 3, 10);
        l = std::make_unique<kv::bench::LojaBench>(opcoes);
        kv::bench::gravarProdutos(l->app().mercado(), kProdutos, [](int) {
            kv::bench::ProdutoBench p;
            p.descricao = QStringLiteral("X");
            return p;
        });
    }
    return l->app().mercado();
}

QString codigoExistente() {
    static const QString c =
        demo()
            .mercado()
            .scalar(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY COD_PRODUTO "
                                   "LIMIT 1 OFFSET 5000"))
            .toString();
    return c;
}

void BM_Tecla(benchmark::State& state) {
    kv::Database& db = demo().mercado();
    kv::FiltroPesquisa f;
    f.opcao = static_cast<kv::OpcaoPesquisa>(state.range(0));
    static const char* const textos[] = {"A", "AR", "ARROZ"};
    f.texto = state.range(1) < 3 ? QString::fromLatin1(textos[state.range(1)]) : codigoExistente();
    f.primeiros200 = state.range(2) != 0;
    qint64 linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        kv::pesquisarProdutos(db, f, [&](const kv::LinhaPesquisa& l) {
            benchmark::DoNotOptimize(l);
            ++linhas;
        });
    }
    state.counters["linhas"] = static_cast<double>(linhas);
    state.SetLabel(f.texto.toStdString());
}
// Options 0 and 1 with the three texts; option 2 with the code.
BENCHMARK(BM_Tecla)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {0, 1}})
    ->Args({2, 3, 0})
    ->Args({2, 3, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ListagemGrade(benchmark::State& state) {
    kv::Database& db = demo().mercado();
    kv::Grid grade;
    grade.setMaxCols(9);
    const kv::FiltroPesquisa todos;
    int linhas = 0;
    for (auto _ : state)
        linhas = kv::preencherPesquisa(grade.cells(), db, todos);
    state.counters["linhas"] = linhas;
}
BENCHMARK(BM_ListagemGrade)->Unit(benchmark::kMillisecond);

void BM_ListagemLaco(benchmark::State& state) {
    kv::Database& db = demo().mercado();
    const kv::ConsultaPesquisa c = kv::consultaPesquisa({});
    int linhas = 0;
    for (auto _ : state) {
        QString saida;
        linhas = 0;
        QSqlQuery q = db.stream(c.sql, c.valores);
        while (q.next()) {
            for (int i = 0; i < 9; ++i) {
                saida += q.value(i).toString();
                saida += QLatin1Char(';');
            }
            saida += QLatin1Char('\n');
            ++linhas;
        }
        benchmark::DoNotOptimize(saida);
    }
    state.counters["linhas"] = linhas;
}
BENCHMARK(BM_ListagemLaco)->Unit(benchmark::kMillisecond);

// Catalogue 0 the demo's, 1 numbered without gaps.
void BM_CodigosLivres(benchmark::State& state) {
    kv::Database& db = state.range(0) == 0 ? demo().mercado() : corrida();
    std::size_t n = 0;
    for (auto _ : state) {
        const std::vector<qint64> livres = kv::codigosLivres(db, 100);
        const std::optional<QString> primeiro = kv::primeiroCodigoLivre(db, 100);
        n = livres.size();
        benchmark::DoNotOptimize(primeiro);
    }
    state.counters["codigos"] = static_cast<double>(n);
}
BENCHMARK(BM_CodigosLivres)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(
        argc, argv,
        [] {
            lojaCorrida().reset();
            kv::bench::lojaCompartilhada().reset();
        },
        kv::bench::AplicacaoBench::Janelas);
}
