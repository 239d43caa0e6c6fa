// The movement history and the products without movement on the 100,000-product demo with a
// year of DESEMPENHO, of exits and of invoice lines: a month's entries listing, a month's exits
// line by line and merged, and the list of products without movement. Each against the same
// statement run by the sqlite3 tool on the same file in the same run: the counter "vs_sqlite3"
// is our time over the tool's; "pico_MiB" the peak memory above what was held before. Run from
// a Release build: build/movimento_bench.

#include "analysis/encalhe_dados.h"
#include "analysis/movimento_dados.h"
#include "loja_bench.h"
#include "sqlite3_ferramenta.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProdutos = 100'000;
const QDate kHoje(2026, 3, 10);
constexpr int kDias = 365;

// A year of sales, exits and purchases before today; then half the catalogue last on a note
// some time in the year.
void preparar(kv::App& app) {
    QRandomGenerator sorte(20261214);
    kv::bench::MovimentoAno m;
    m.hoje = kHoje;
    m.dias = kDias;
    kv::bench::gerarMovimentoAno(app, m, sorte);
    kv::Database& db = app.mercado();
    const QStringList codigos = db.textos(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS"));
    kv::Transaction t(db);
    QSqlQuery nota =
        db.prepare(QStringLiteral("UPDATE PRODUTOS SET DATAULTIMAVENDA = ? WHERE COD_PRODUTO = ?"));
    for (int i = 0; i < codigos.size(); i += 2) {
        nota.addBindValue(kHoje.addDays(-int(sorte.bounded(kDias))).toString(Qt::ISODate));
        nota.addBindValue(codigos.at(i));
        kv::runPrepared(nota);
    }
    t.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

kv::App& app() {
    return kv::bench::lojaDemo(kProdutos, preparar);
}

// Against the sqlite3 tool's run of the same statement on the main database (the fastest of
// three).
template <typename F>
void comparar(benchmark::State& state, F medir, const std::pair<QString, QVariantList>& consulta) {
    app();
    std::size_t linhas = 0;
    const kv::bench::Rodadas r = kv::bench::medirRodadas(state, [&] { linhas = medir(); });
    kv::bench::contraSqlite3(state, r,
                             sqlite3Ferramenta(kv::bench::lojaCompartilhada()->store().data(
                                                   QStringLiteral("MERCADO.mdb")),
                                               comValores(consulta.first, consulta.second)));
    state.counters["linhas"] = double(linhas);
}

kv::FiltroEntradas mesEntradas() {
    kv::FiltroEntradas f;
    f.de = kHoje.addMonths(-1);
    f.ate = kHoje.addDays(-1);
    return f;
}

kv::FiltroSaidas mesSaidas() {
    kv::FiltroSaidas f;
    f.de = kHoje.addMonths(-1);
    f.ate = kHoje.addDays(-1);
    return f;
}

void BM_EntradasMes(benchmark::State& state) {
    comparar(
        state,
        [] {
            const auto l = kv::listarEntradas(app().mercado(), mesEntradas());
            return l.size() + kv::recalculo(l).size();
        },
        kv::consultaEntradas(mesEntradas()));
}

void BM_SaidasMes(benchmark::State& state) {
    comparar(
        state, [] { return kv::listarSaidas(app().mercado(), mesSaidas()).size(); },
        kv::consultaSaidas(mesSaidas(), false));
}

void BM_SaidasMesJuntas(benchmark::State& state) {
    comparar(
        state, [] { return kv::juntarSaidas(app().mercado(), mesSaidas()).size(); },
        kv::consultaSaidas(mesSaidas(), true));
}

void BM_Encalhe(benchmark::State& state) {
    const QDate limite = kHoje.addDays(-60);
    comparar(
        state, [&] { return kv::listarEncalhados(app().mercado(), limite).size(); },
        kv::consultaEncalhados(limite));
}

BENCHMARK(BM_EntradasMes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaidasMes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaidasMesJuntas)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Encalhe)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
