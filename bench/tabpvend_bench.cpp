// The sale-price table over the demo catalogue of 100,000 products: the window's fill of every
// product (both boxes clear, "(Todos)"), without and with the special-price columns, against the
// bare statement "SELECT * FROM PRODUTOS ORDER BY COD_PRODUTO" read by a plain loop into a vector
// of strings. The fill should stay within 2x of the bare statement. Run from a Release build:
// build/tabpvend_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are
// on that server.

#include "loja_bench.h"

#include "common/recording_runner.h"
#include "pricing/TABPVEND.h"
#include "pricing/tabela_precos.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSqlQuery>
#include <vector>

namespace {

using namespace kv;

constexpr int kProdutos = 100'000;

// The demo catalogue with three special-price kinds and, for one product in ten, a price of
// each.
App& loja() {
    return bench::lojaDemo(kProdutos, [](App& app) {
        Database& db = app.mercado();
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM DESCRICAO_DOS_PRECOS_ESPECIAIS"));
        db.exec(QStringLiteral("DELETE FROM PRECOS_ESPECIAIS"));
        const QStringList tipos{QStringLiteral("ATACADO"), QStringLiteral("CAIXA"),
                                QStringLiteral("FARDO")};
        for (int i = 0; i < tipos.size(); ++i)
            db.exec(QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, "
                                   "DESCRICAO) VALUES (?, ?)"),
                    {i + 1, tipos.at(i)});
        QSqlQuery q =
            db.prepare(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                                      "QUANTIDADES, SEQUENCIA) VALUES (?, ?, ?, 6, ?)"));
        QSqlQuery codigos =
            db.query(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY COD_PRODUTO"));
        for (int n = 0; codigos.next(); ++n) {
            if (n % 10) continue;
            for (int i = 0; i < tipos.size(); ++i) {
                q.addBindValue(codigos.value(0).toString());
                q.addBindValue(tipos.at(i));
                q.addBindValue(10'000 * (i + 1));
                q.addBindValue(i + 1);
                runPrepared(q);
            }
        }
        t.commit();
    });
}

void listar(benchmark::State& state, bool especiais) {
    App& app = loja();
    app.state.itens_configuracao[35] = especiais ? QStringLiteral("S") : QString();
    test::RecordingRunner processos;
    TABPVEND janela(app, processos);
    janela.show();
    QCoreApplication::processEvents();
    janela.Check2->setChecked(false);
    janela.Check3->setChecked(false);
    for (auto _ : state) {
        janela.Command3->click();
        benchmark::DoNotOptimize(janela.grade()->maxRows());
    }
    state.counters["linhas"] = double(janela.grade()->maxRows());
    state.counters["colunas"] = double(janela.grade()->maxCols());
}

void BM_ListarTabpvend(benchmark::State& state) {
    listar(state, false);
}

void BM_ListarTabpvendComEspeciais(benchmark::State& state) {
    listar(state, true);
}

void BM_ConsultaNua(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t textos = 0;
    for (auto _ : state) {
        const std::vector<QString> v = bench::textosDe(
            db.stream(QStringLiteral("SELECT * FROM PRODUTOS ORDER BY COD_PRODUTO")));
        textos = v.size();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["textos"] = double(textos);
}

// The listing's own statement read the same way.
void BM_ConsultaDaListagem(benchmark::State& state) {
    Database& db = loja().mercado();
    const ConsultaTabelaPrecos c = consultaTabelaPrecos({QString(), false, false});
    std::size_t textos = 0;
    for (auto _ : state) {
        const std::vector<QString> v = bench::textosDe(db.stream(c.sql, c.parametros), 7);
        textos = v.size();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["textos"] = double(textos);
}

BENCHMARK(BM_ListarTabpvend)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ListarTabpvendComEspeciais)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ConsultaNua)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ConsultaDaListagem)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return bench::rodarBenchmarks(argc, argv, bench::AplicacaoBench::Janelas);
}
