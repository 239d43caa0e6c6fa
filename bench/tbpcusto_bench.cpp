// The stock-position window over the demo catalogue of 100,000 products with a month of daily
// snapshots (30 days, one row per product and day): the all-group listing of the current stock,
// its workbook with a sheet per group, the listing of every product of a past day, and the
// replacement of every current quantity by a listing's. Each against its bare baseline, run
// in the same program: the listing's statement read by a plain loop into strings (and, for the
// workbook, those strings written by the export family into one sheet), and for the replacement
// the same three statements per product run in one transaction by a plain loop. Each figure
// should stay within 2x of its baseline; "pico_MiB" is the memory added at the peak. Run from a
// Release build: build/tbpcusto_bench.

#include "loja_bench.h"

#include "common/excel_export.h"
#include "common/recording_runner.h"
#include "platform/db.h"
#include "startup/journal.h"
#include "startup/manutencao_diaria.h"
#include "stock/edicao_posicao.h"
#include "stock/posicao_estoque.h"
#include "stock/tbpcusto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

namespace {

using namespace kv;

constexpr int kProdutos = 100'000;
constexpr int kDias = 30;
const QDate kPassado(2026, 3, 5);

// Today's snapshot copied to the other days of the month in one statement.
App& loja() {
    return bench::lojaDemo(kProdutos, [](App& app) {
        fotografarEstoque(app);
        Database foto;
        foto.open(caminhoFotoEstoque(app, app.clock().today()));
        QStringList colunas = foto.columns(QStringLiteral("ESTOQUE"));
        colunas.removeAll(QStringLiteral("DATA_DA_COLETA"));
        const QString lista = colunas.join(QStringLiteral(", "));
        Transaction t(foto);
        foto.exec(QStringLiteral("WITH RECURSIVE dias(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM "
                                 "dias WHERE n < %1) INSERT INTO ESTOQUE (%2, DATA_DA_COLETA) "
                                 "SELECT %2, '2026-03-' || substr('0' || (n %3), -2) FROM ESTOQUE, "
                                 "dias WHERE DATA_DA_COLETA = '2026-03-10'")
                      .arg(kDias - 1)
                      .arg(lista)
                      .arg(QStringLiteral("+ CASE WHEN n >= 10 THEN 1 ELSE 0 END")));
        t.commit();
    });
}

// The listing's eleven columns read as texts.
std::vector<QString> lerTextos(Database& db, const QString& sql, const QVariantList& p) {
    return bench::textosDe(db.stream(sql, p), 11);
}

tbpcusto& janela() {
    static test::RecordingRunner processos;
    static tbpcusto* w = [] {
        auto* j = new tbpcusto(loja(), processos);
        j->show();
        QCoreApplication::processEvents();
        return j;
    }();
    return *w;
}

void BM_TodosAtual(benchmark::State& state) {
    tbpcusto& w = janela();
    w.Check5->setChecked(true);
    bench::PicoMemoria pico;
    for (auto _ : state) {
        w.Combo1->setCurrentIndex(0);
        pico.iniciar();
        w.Command3->click();
        pico.medir();
        benchmark::DoNotOptimize(w.grid2->maxRows());
    }
    state.counters["grupos"] = double(w.grid2->maxRows() - 2);
    state.counters["pico_MiB"] = pico.maximo();
}

void BM_TodosAtualNua(benchmark::State& state) {
    Database& db = loja().mercado();
    bench::PicoMemoria pico;
    for (auto _ : state) {
        pico.iniciar();
        const std::vector<QString> v = lerTextos(db, consultaTodosPosicao({}), {});
        pico.medir();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["pico_MiB"] = pico.maximo();
}

void BM_ExcelTodos(benchmark::State& state) {
    tbpcusto& w = janela();
    w.Text2->setText(QStringLiteral("10/03/2026"));
    bench::PicoMemoria pico;
    for (auto _ : state) {
        pico.iniciar();
        w.Command5->click();
        pico.medir();
    }
    state.counters["pico_MiB"] = pico.maximo();
}

void BM_ExcelNua(benchmark::State& state) {
    App& app = loja();
    test::RecordingRunner processos;
    const MembroExcel membro = membroExcel(QStringLiteral("tbpcusto/p_excell"), app.state);
    bench::PicoMemoria pico;
    for (auto _ : state) {
        pico.iniciar();
        const std::vector<QString> v = lerTextos(app.mercado(), consultaTodosPosicao({}), {});
        ExportacaoExcel e;
        e.nome_arquivo = QStringLiteral("nua");
        e.mostrar_pronto = false;
        e.planilhas << PlanilhaExcel{
            QStringLiteral("TODOS"), membro.colunas, [&v] { return int(v.size() / 11); },
            [&v](int l, int c) { return v[std::size_t(l - 1) * 11 + std::size_t(c - 1)]; }};
        p_excell(e, app.paths(), app.dialogs(), processos);
        pico.medir();
    }
    state.counters["pico_MiB"] = pico.maximo();
}

void BM_DiaPassadoJuntos(benchmark::State& state) {
    tbpcusto& w = janela();
    w.Check5->setChecked(false);
    w.Text1->setText(kPassado.toString(QStringLiteral("dd/MM/yyyy")));
    bench::PicoMemoria pico;
    for (auto _ : state) {
        w.Combo1->setCurrentIndex(1);
        pico.iniciar();
        w.Command3->click();
        pico.medir();
    }
    state.counters["linhas"] = double(w.grid1->maxRows());
    state.counters["pico_MiB"] = pico.maximo();
}

void BM_DiaPassadoNua(benchmark::State& state) {
    Database foto;
    abrirFotoEstoque(loja(), kPassado, foto);
    bench::PicoMemoria pico;
    for (auto _ : state) {
        pico.iniciar();
        const std::vector<QString> v =
            lerTextos(foto, consultaTodosPosicao({kPassado}), parametrosPosicao({kPassado}));
        pico.medir();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["pico_MiB"] = pico.maximo();
}

std::vector<QuantidadeListada> listados() {
    std::vector<QuantidadeListada> v;
    QSqlQuery q = loja().mercado().query(
        QStringLiteral("SELECT COD_PRODUTO, ESTOQUEATUAL FROM PRODUTOS ORDER BY COD_PRODUTO"));
    while (q.next())
        v.push_back({q.value(0).toString(), q.value(1).toDouble() + 1});
    return v;
}

void BM_Troca(benchmark::State& state) {
    const std::vector<QuantidadeListada> v = listados();
    for (auto _ : state) {
        const ResultadoTroca r = trocarQuantidades(loja(), v);
        if (!r.ok) state.SkipWithError(r.erro.toStdString().c_str());
    }
    state.counters["produtos"] = double(v.size());
}

void BM_TrocaNua(benchmark::State& state) {
    App& app = loja();
    Database& db = app.mercado();
    const std::vector<QuantidadeListada> v = listados();
    for (auto _ : state) {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        for (const QuantidadeListada& l : v) {
            const QVariantList a =
                db.linha(QStringLiteral(
                             "SELECT DESCRICAO, ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                         {l.codigo});
            journal.registrar({l.codigo, a.value(0).toString(), a.value(1).toDouble(), l.quantidade,
                               QStringLiteral("NUA"), QString(), QString(), 2},
                              QDate(2026, 3, 10));
            db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?"),
                    {l.quantidade, l.codigo});
        }
        t.commit();
    }
}

BENCHMARK(BM_TodosAtual)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_TodosAtualNua)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ExcelTodos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExcelNua)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DiaPassadoJuntos)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_DiaPassadoNua)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Troca)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TrocaNua)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bench::rodarBenchmarks(
        argc, argv,
        [] {
            delete &janela();
            bench::lojaCompartilhada().reset();
        },
        bench::AplicacaoBench::Janelas);
}
