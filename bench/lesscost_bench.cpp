// The lowest-cost comparison over the demo catalogue of 100,000 products with a year of
// purchases (four invoiced ones per product spread over twelve months, and one without an
// invoice): every group over the year through the data functions, and through the window
// ("(todos)", "&Listar "), against the same statement read by a plain loop. The
// listing should take under 2 s and stay within 2x of the bare statements. Run from a Release
// build: build/lesscost_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the store's
// databases are on that server.

#include "loja_bench.h"

#include "common/recording_runner.h"
#include "platform/grid.h"
#include "pricing/LESSCOST.h"
#include "pricing/menor_custo.h"
#include "registers/grupos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <vector>

namespace {

using namespace kv;

constexpr int kProdutos = 100'000;
const QDate kHoje(2026, 3, 10);
const PeriodoCusto kAno{kHoje.addYears(-1).addDays(1), kHoje};

App& loja() {
    return bench::lojaDemo(kProdutos, [](App& app) {
        Database& db = app.mercado();
        const QStringList fornecedores = db.textos(QStringLiteral(
            "SELECT FANTASIA FROM FORNECEDORES WHERE FANTASIA <> '' ORDER BY CODIGO"));
        QStringList codigos;
        {
            QSqlQuery q = db.stream(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS"));
            while (q.next())
                codigos << q.value(0).toString();
        }
        Transaction t(db);
        QSqlQuery compra = db.prepare(QStringLiteral(
            "INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, QUANTIDADE, "
            "qt_COMPRADA, qt_atual, NOTAFISCAL) VALUES (?, ?, ?, ?, ?, 12, 12, 12, ?)"));
        for (int n = 0; n < codigos.size(); ++n) {
            for (int k = 0; k < 5; ++k) {
                const QDate dia = kAno.de.addDays((n * 7 + k * 73) % 365);
                compra.addBindValue(codigos.at(n));
                compra.addBindValue(dia.toString(Qt::ISODate));
                compra.addBindValue(QStringLiteral("%1:00:00").arg(8 + k, 2, 10, QLatin1Char('0')));
                compra.addBindValue(fornecedores.at((n + k) % fornecedores.size()));
                compra.addBindValue(10'000 + ((n * 31 + k * 17) % 50) * 1'000);
                compra.addBindValue(k == 4 ? QString() : QString::number(5'000 + n * 4 + k));
                runPrepared(compra);
            }
        }
        t.commit();
    });
}

void BM_MenorCustoTodosOsGrupos(benchmark::State& state) {
    App& app = loja();
    const QStringList descricoes = grupos::descricoes(app.mercado());
    std::size_t linhas = 0;
    for (auto _ : state) {
        std::vector<QStringList> celulas;
        for (const MenorCusto& m : menoresCustosDosGrupos(app.mercado(), kAno, descricoes))
            celulas.push_back(celulasMenorCusto(m));
        linhas = celulas.size();
        benchmark::DoNotOptimize(celulas.data());
    }
    state.counters["linhas"] = double(linhas);
    state.counters["grupos"] = double(descricoes.size());
}

void BM_JanelaTodosOsGrupos(benchmark::State& state) {
    App& app = loja();
    test::RecordingRunner processos;
    LESSCOST janela(app, processos);
    janela.show();
    QCoreApplication::processEvents();
    janela.TEXT1[0]->setText(kAno.de.toString(QStringLiteral("dd/MM/yyyy")));
    janela.TEXT1[1]->setText(kAno.ate.toString(QStringLiteral("dd/MM/yyyy")));
    for (auto _ : state) {
        janela.Command2->click();
        benchmark::DoNotOptimize(janela.grade()->maxRows());
    }
    state.counters["linhas"] = double(janela.grade()->maxRows());
}

// The statement that every group takes, each row's ten values read as text.
void BM_ConsultasNuas(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t textos = 0;
    for (auto _ : state) {
        const ConsultaMenorCusto c = consultaMenorCustoDeTodos(kAno);
        const std::vector<QString> v = bench::textosDe(db.stream(c.sql, c.parametros), 10);
        textos = v.size();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["linhas"] = double(textos / 10);
}

// The same with an index that holds every column the query reads of MEDIACUSTO, which spares a
// read of the table per purchase. Last: the index stays for the rest of the run.
void BM_ConsultasNuasComIndiceCoberto(benchmark::State& state) {
    loja().mercado().exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS MEDIACUSTO_MENOR ON MEDIACUSTO (COD_PRODUTO, DATA, AGORA, "
        "PRECO, NOTAFISCAL, FORNECEDOR)"));
    BM_ConsultasNuas(state);
}

BENCHMARK(BM_MenorCustoTodosOsGrupos)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_JanelaTodosOsGrupos)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ConsultasNuas)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ConsultasNuasComIndiceCoberto)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return bench::rodarBenchmarks(argc, argv, bench::AplicacaoBench::Janelas);
}
