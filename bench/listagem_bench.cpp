// The sales-log listing over a whole month of checkout events, all checkouts and groups, whole
// days, with the groups report: `listarLogs` into a fresh grid plus its two summaries, at 1 and
// 5 million events, against
// - the bare walk of the same statement that copies the 14 cell texts into a grid and nothing
//   else (BM_Base: no colours, no sums), the two run in alternate rounds and the better round
//   of each kept; "vs_base" is the listing's time over the walk's (wall clock, and "_cpu" the
//   thread's processor time), "alem_grade_MiB" the listing's peak over the walk's, which fill
//   grids of the same rows, and the walk's "MiB_por_milhao" the grid's peak per million rows;
// - the sqlite3 tool running the statement, values written in, output to a file, as the code
//   writes it (the order read from LOGS_ORDEM) and forced onto a table scan and a sort
//   ("FROM LOGS NOT INDEXED"); the label holds the plan the listing's own connection takes.
// BM_ListagemCupons lists a month of the suite's older journal as its coupon listing does.
// Run from a Release build: build/listagem_bench (offscreen unless QT_QPA_PLATFORM says
// otherwise).

#include "analysis/listagem_logs.h"
#include "analysis/logs_mes.h"
#include "gerador/gerador_vendas.h"
#include "loja_bench.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/grid_model.h"
#include "sqlite3_ferramenta.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <utility>

namespace {

using kv::gerador::TipoPdv;

constexpr int kProdutos = 30'000;
constexpr int kGrupos = 24;
constexpr int kFornecedores = 12;

// The store: 30,000 products over 24 groups and 12 suppliers, one in twenty weighed, one in fifty
// without cost (its price stands for the cost).
kv::bench::ProdutoBench produto(int i) {
    const qint64 custo = i % 50 == 0 ? 0 : 5'000 + (i * 7919) % 400'000;
    return {QStringLiteral("PRODUTO %1 EMBALAGEM %2G").arg(i).arg(100 + i % 900),
            QStringLiteral("GRUPO %1").arg(i % kGrupos + 1),
            QStringLiteral("FORNECEDOR %1").arg(i % kFornecedores + 1),
            i % 20 == 0 ? QStringLiteral("KG") : QStringLiteral("UN"),
            custo,
            custo == 0 ? 35'000 : custo * 13 / 10,
            {}};
}

kv::App& app() {
    return kv::bench::lojaVazia(QDate(2026, 3, 10), [](kv::App& a) {
        kv::bench::gravarProdutos(a.mercado(), kProdutos, produto);
    });
}

// Each (events, kind) has its own month, so that every file is written once per run.
QDate diaDoMes(qint64 eventos, TipoPdv tipo) {
    if (tipo != TipoPdv::Outro) return QDate(2025, 12, 1);
    return eventos <= 1'000'000 ? QDate(2026, 1, 1) : QDate(2026, 2, 1);
}

QString caminhoMes(const QDate& dia) {
    return kv::caminhoMesLogs(app().paths(), kv::mesAnoArquivo(dia));
}

// The months written in this run, open; dropped before the store is.
std::map<std::pair<qint64, TipoPdv>, std::unique_ptr<kv::Database>>& meses() {
    static std::map<std::pair<qint64, TipoPdv>, std::unique_ptr<kv::Database>> m;
    return m;
}

kv::Database& mes(qint64 eventos, TipoPdv tipo) {
    std::unique_ptr<kv::Database>& db = meses()[{eventos, tipo}];
    if (!db) {
        const QDate dia = diaDoMes(eventos, tipo);
        const QString caminho = caminhoMes(dia);
        kv::bench::gerarMes(caminho, dia, eventos, kv::gerador::catalogoVendas(app().mercado()),
                            tipo);
        QString erro;
        db = std::make_unique<kv::Database>();
        if (!kv::abrirMesLogs(*db, caminho, &erro)) qFatal("%s", qPrintable(erro));
    }
    return *db;
}

// The search over the whole month, whole days, every checkout and group.
kv::ConsultaLogs consultaDoMes(const QDate& dia) {
    kv::FiltroLogs f;
    f.de = dia;
    f.ate = dia.addMonths(1).addDays(-1);
    f.horaDe = QStringLiteral("00:00");
    f.horaAte = QStringLiteral("23:59");
    const auto c = kv::consultaListagem(f);
    if (!c) qFatal("consultaListagem");
    return *c;
}

// A fill's times and peak (over the process's resident size before it), the heap the filled
// grid holds and the rows listed.
struct Medida : kv::bench::Medida {
    double gradeMiB = 0;
    qint64 linhas = 0;
};

// Fills a fresh grid through `encher` (which returns the rows listed), timed; its memory.
template <typename F> Medida medir(F encher) {
    Medida m;
    malloc_trim(0);
    const double heap = heapMiB();
    auto grade = std::make_unique<kv::Grid>();
    static_cast<kv::bench::Medida&>(m) = kv::bench::medirUmaVez([&] {
        m.linhas = encher(grade->cells());
        QCoreApplication::processEvents();
    });
    m.gradeMiB = heapMiB() - heap;
    if (grade->maxRows() != m.linhas) qFatal("the grid holds %d rows", grade->maxRows());
    return m;
}

// The better of two rounds: the shorter times, the higher memory.
Medida melhor(const Medida& a, const Medida& b) {
    Medida m = a;
    m.segundos = std::min(a.segundos, b.segundos);
    m.cpu = std::min(a.cpu, b.cpu);
    m.picoMiB = std::max(a.picoMiB, b.picoMiB);
    m.gradeMiB = std::max(a.gradeMiB, b.gradeMiB);
    return m;
}

// The bare walk: the statement's 14 shown columns as plain texts, row by row into the grid.
qint64 encherSimples(kv::Database& db, const kv::ConsultaLogs& c, kv::GridModel& grade) {
    // MAQUINA, DATA, HORA, COD_PRODUTO, DESCRICAO, FORNECEDOR, GRUPO, PRECOCOMPRA, PRECOVENDA,
    // QUANTIDADE, TOTAL, VALORRECEBIDO, CODIGODAOPERACAO, numerodocupom in the statement.
    static const int colunas[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    grade.clear();
    grade.setMaxRows(0);
    grade.setMaxCols(int(std::size(colunas)));
    QStringList celulas(qsizetype(std::size(colunas)));
    QSqlQuery q = db.stream(c.sql, c.valores);
    int linha = 0;
    while (q.next()) {
        for (size_t i = 0; i < std::size(colunas); ++i)
            celulas[qsizetype(i)] = q.value(colunas[i]).toString();
        grade.setRowTexts(++linha, celulas);
    }
    grade.setMaxRows(linha);
    return linha;
}

// The listing with the window's summaries, as the search button runs it.
Medida listar(qint64 eventos, TipoPdv tipo, kv::MembroListagem membro) {
    kv::Database& db = mes(eventos, tipo);
    const kv::ConsultaLogs c = consultaDoMes(diaDoMes(eventos, tipo));
    kv::CriteriosListagem criterios;
    criterios.grupos = true;
    return medir([&](kv::GridModel& g) {
        const kv::ResumoListagem r = kv::listarLogs(db, c, membro, criterios, g);
        benchmark::DoNotOptimize(kv::linhasGrupos(membro, r));
        benchmark::DoNotOptimize(kv::linhaResumo(membro, r, criterios));
        return qint64(g.maxRows());
    });
}

// The bare walk and the plain listing of a month in alternate rounds, once per run, so that
// other work on the machine weighs on both alike; the better round of each.
struct Comparacao {
    Medida base, listagem;
};
const Comparacao& comparacao(qint64 eventos) {
    static std::map<qint64, Comparacao> medidas;
    const auto i = medidas.find(eventos);
    if (i != medidas.end()) return i->second;
    kv::Database& db = mes(eventos, TipoPdv::Outro);
    const kv::ConsultaLogs c = consultaDoMes(diaDoMes(eventos, TipoPdv::Outro));
    const int rodadas = eventos <= 1'000'000 ? 3 : 2;
    Comparacao r;
    for (int n = 0; n < rodadas; ++n) {
        const Medida b = medir([&](kv::GridModel& g) { return encherSimples(db, c, g); });
        const Medida l = listar(eventos, TipoPdv::Outro, kv::MembroListagem::Simples);
        if (l.linhas != b.linhas) qFatal("listed %lld rows of %lld", l.linhas, b.linhas);
        r.base = n == 0 ? b : melhor(r.base, b);
        r.listagem = n == 0 ? l : melhor(r.listagem, l);
    }
    return medidas[eventos] = r;
}

QString semIndice(QString sql) {
    const QString de = QStringLiteral(" FROM LOGS WHERE ");
    if (!sql.contains(de)) qFatal("no FROM LOGS WHERE");
    return sql.replace(de, QStringLiteral(" FROM LOGS NOT INDEXED WHERE "));
}

// The sqlite3 tool's run of `sql` on `arquivo`, rows written to a file; its seconds (the faster
// of two).
double sqlite3(const QString& arquivo, const QString& sql) {
    return sqlite3Ferramenta(arquivo, sql, 2, app().paths().data(QStringLiteral("LISTAGEM.TXT")));
}

void BM_Base(benchmark::State& state) {
    const qint64 eventos = state.range(0);
    const Medida& b = comparacao(eventos).base;
    for (auto _ : state)
        state.SetIterationTime(b.segundos);
    state.counters["cpu_s"] = b.cpu;
    state.counters["linhas"] = double(b.linhas);
    state.counters["pico_MiB"] = b.picoMiB;
    state.counters["grade_MiB"] = b.gradeMiB;
    state.counters["MiB_por_milhao"] = b.picoMiB / (double(b.linhas) / 1e6);
}

void BM_Listagem(benchmark::State& state) {
    const qint64 eventos = state.range(0);
    kv::Database& db = mes(eventos, TipoPdv::Outro);
    const Comparacao& r = comparacao(eventos);
    const Medida& m = r.listagem;
    for (auto _ : state)
        state.SetIterationTime(m.segundos);
    const kv::ConsultaLogs c = consultaDoMes(diaDoMes(eventos, TipoPdv::Outro));
    const QString arquivo = caminhoMes(diaDoMes(eventos, TipoPdv::Outro));
    const double ferramenta = sqlite3(arquivo, comValores(c.sql, c.valores));
    const double varredura = sqlite3(arquivo, semIndice(comValores(c.sql, c.valores)));
    state.counters["segundos"] = m.segundos;
    state.counters["cpu_s"] = m.cpu;
    state.counters["linhas"] = double(m.linhas);
    state.counters["pico_MiB"] = m.picoMiB;
    state.counters["grade_MiB"] = m.gradeMiB;
    state.counters["base_s"] = r.base.segundos;
    state.counters["vs_base"] = m.segundos / r.base.segundos;
    state.counters["vs_base_cpu"] = m.cpu / r.base.cpu;
    state.counters["alem_grade_MiB"] = m.picoMiB - r.base.picoMiB;
    state.counters["sqlite3_s"] = ferramenta;
    state.counters["vs_sqlite3"] = m.segundos / ferramenta;
    state.counters["sqlite3_varredura_s"] = varredura;
    state.SetLabel(db.plano(c.sql, c.valores).texto.simplified().toStdString());
}

// The plan of the statement forced onto a table scan, as the tool's run above reads it.
void BM_PlanoVarredura(benchmark::State& state) {
    const qint64 eventos = state.range(0);
    kv::Database& db = mes(eventos, TipoPdv::Outro);
    const kv::ConsultaLogs c = consultaDoMes(diaDoMes(eventos, TipoPdv::Outro));
    for (auto _ : state) {
    }
    state.SetLabel(db.plano(semIndice(c.sql), c.valores).texto.simplified().toStdString());
}

void BM_ListagemCupons(benchmark::State& state) {
    const qint64 eventos = state.range(0);
    mes(eventos, TipoPdv::SuiteAntigo);
    Medida m;
    for (auto _ : state) {
        m = listar(eventos, TipoPdv::SuiteAntigo, kv::MembroListagem::Cupons);
        state.SetIterationTime(m.segundos);
    }
    const kv::ConsultaLogs c = consultaDoMes(diaDoMes(eventos, TipoPdv::SuiteAntigo));
    const double ferramenta =
        sqlite3(caminhoMes(diaDoMes(eventos, TipoPdv::SuiteAntigo)), comValores(c.sql, c.valores));
    state.counters["segundos"] = m.segundos;
    state.counters["cpu_s"] = m.cpu;
    state.counters["linhas"] = double(m.linhas);
    state.counters["pico_MiB"] = m.picoMiB;
    state.counters["grade_MiB"] = m.gradeMiB;
    state.counters["sqlite3_s"] = ferramenta;
    state.counters["vs_sqlite3"] = m.segundos / ferramenta;
}

BENCHMARK(BM_Base)
    ->Arg(1'000'000)
    ->Arg(5'000'000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_Listagem)
    ->Arg(1'000'000)
    ->Arg(5'000'000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_PlanoVarredura)->Arg(1'000'000)->Iterations(1);
BENCHMARK(BM_ListagemCupons)
    ->Arg(5'000'000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(
        argc, argv,
        [] {
            meses().clear();
            kv::bench::lojaCompartilhada().reset();
        },
        kv::bench::AplicacaoBench::Janelas);
}
