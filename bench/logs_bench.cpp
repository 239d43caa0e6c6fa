// A month of 5,000,000 checkout events: its writing (time and peak memory at 1, 2.5 and 5 million
// events), the tender totals per checkout for the month and for a day, both summaries without
// coupons over the month, the season tagging of 3,000 seasonal products out of 30,000 and the
// listing of one season's rows. Each against the same aggregate (or updates) as one plain
// statement run by the sqlite3 tool on the same file in the same run: the counter "vs_sqlite3" is
// our time over the tool's. The last benchmark gives each index's size. Run from a Release build:
// build/logs_bench.

#include "analysis/logs_mes.h"
#include "analysis/resumo_sem_cupons.h"
#include "analysis/sazonalidades_logs.h"
#include "analysis/schema.h"
#include "analysis/totais_caixa.h"
#include "gerador/gerador_vendas.h"
#include "loja_bench.h"
#include "sqlite3_ferramenta.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr qint64 kEventos = 5'000'000;
constexpr int kProdutos = 30'000;
constexpr int kSazonais = 3'000;
const QDate kMes(2026, 3, 1);
constexpr int kModalidades = 3; // the newer format's modality count

// The store: 30,000 products, one in ten with a season text (one with an apostrophe).
kv::bench::ProdutoBench produto(int i) {
    static const QString sazonalidades[] = {"NATAL-", "PASCOA-NATAL-", "DIA D'AGUA-"};
    kv::bench::ProdutoBench p = kv::bench::produtoSimples(i);
    p.sazonalidade = i % (kProdutos / kSazonais) == 0 ? sazonalidades[i % 3] : QString("");
    return p;
}

kv::App& app() {
    return kv::bench::lojaVazia(QDate(2026, 3, 10), [](kv::App& a) {
        kv::bench::gravarProdutos(a.mercado(), kProdutos, produto);
    });
}

QList<kv::gerador::ProdutoVenda> produtos() {
    return kv::gerador::catalogoVendas(app().mercado());
}

QString caminhoMes() {
    return kv::caminhoMesLogs(app().paths(), kv::mesAnoArquivo(kMes));
}

// Writes a month of `eventos` events to `caminho`; the seconds it took.
double escreverMes(const QString& caminho, qint64 eventos) {
    kv::bench::apagarBanco(caminho);
    QElapsedTimer relogio;
    relogio.start();
    kv::bench::gerarMes(caminho, kMes, eventos, produtos());
    return relogio.nsecsElapsed() / 1e9;
}

// The big month, written once per run.
kv::Database& mes() {
    static kv::Database db;
    if (!db.isOpen()) {
        escreverMes(caminhoMes(), kEventos);
        QString erro;
        if (!kv::abrirMesLogs(db, caminhoMes(), &erro)) qFatal("%s", qPrintable(erro));
    }
    return db;
}

// The sqlite3 tool's run of `sql` on the month file; its seconds (the fastest of three).
double sqlite3(const QString& sql) {
    return sqlite3Ferramenta(caminhoMes(), sql);
}

// Runs `medir` as the benchmark's body, with its peak memory, against `sql` through the tool.
template <typename F> void comparar(benchmark::State& state, F medir, const QString& sql) {
    const kv::bench::Rodadas r = kv::bench::medirRodadas(state, medir);
    kv::bench::contraSqlite3(state, r, sqlite3(sql));
}

void BM_EscreverMes(benchmark::State& state) {
    app();
    const QString caminho = app().paths().data(QStringLiteral("ESCRITA.MDB"));
    const kv::bench::Rodadas r =
        kv::bench::medirRodadas(state, [&] { escreverMes(caminho, state.range(0)); });
    state.counters["eventos"] = double(state.range(0));
    state.counters["pico_MiB"] = r.picoMiB;
    state.counters["arquivo_MiB"] = double(QFileInfo(caminho).size()) / (1 << 20);
    QFile::remove(caminho);
}

QString periodo(const QDate& de, const QDate& ate) {
    return QStringLiteral("DATA BETWEEN '%1' AND '%2'")
        .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate));
}

void totais(benchmark::State& state, const QDate& de, const QDate& ate) {
    kv::Database& m = mes();
    comparar(
        state, [&] { benchmark::DoNotOptimize(kv::totaisPorCaixa(m, de, ate)); },
        QStringLiteral("SELECT MAX(MAQUINA) FROM LOGS; SELECT CODIGODAOPERACAO, MAQUINA, "
                       "SUM(VALORRECEBIDO), COUNT(*) FROM LOGS WHERE CODIGODAOPERACAO IN "
                       "(57, 58, 55, 56, 70, 4, 7) AND %1 GROUP BY CODIGODAOPERACAO, MAQUINA")
            .arg(periodo(de, ate)));
}

void BM_TotaisMes(benchmark::State& state) {
    totais(state, kMes, kMes.addMonths(1).addDays(-1));
}

void BM_TotaisDia(benchmark::State& state) {
    totais(state, kMes.addDays(14), kMes.addDays(14));
}

kv::FiltroLogs filtroMes() {
    kv::FiltroLogs f;
    f.de = kMes;
    f.ate = kMes.addMonths(1).addDays(-1);
    f.horaDe = QStringLiteral("00:01");
    return f;
}

const QString kHoras = QStringLiteral("HORA BETWEEN '00:01:00' AND '23:59:59'");

void BM_ResumoSemCupons(benchmark::State& state) {
    kv::Database& m = mes();
    comparar(
        state, [&] { benchmark::DoNotOptimize(kv::resumoSemCupons(m, filtroMes())); },
        QStringLiteral("SELECT CODIGODAOPERACAO, SUM(VALORRECEBIDO) FROM LOGS WHERE %1 AND %2 "
                       "AND CODIGODAOPERACAO <> 62 GROUP BY CODIGODAOPERACAO")
            .arg(periodo(filtroMes().de, filtroMes().ate), kHoras));
}

void BM_ResumoModalidades(benchmark::State& state) {
    kv::Database& m = mes();
    comparar(
        state,
        [&] { benchmark::DoNotOptimize(kv::resumoModalidades(m, filtroMes(), kModalidades)); },
        QStringLiteral("SELECT CODIGODAOPERACAO, SUM(VALORRECEBIDO), SUM(TOTAL), COUNT(*) FROM "
                       "LOGS WHERE %1 AND %2 GROUP BY CODIGODAOPERACAO")
            .arg(periodo(filtroMes().de, filtroMes().ate), kHoras));
}

// The same statements as a script: the tags read, then one UPDATE per seasonal product.
QString scriptSazonalidades() {
    const QString caminho = app().paths().data(QStringLiteral("SAZONAL.SQL"));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("SAZONAL.SQL");
    f.write("BEGIN;\nSELECT COUNT(*) FROM (SELECT DISTINCT OK, COD_PRODUTO FROM LOGS WHERE OK <> "
            "'');\n");
    QSqlQuery q = app().mercado().query(
        QStringLiteral("SELECT COD_PRODUTO, SAZONALIDADE FROM PRODUTOS WHERE SAZONALIDADE <> ''"));
    while (q.next()) {
        const QString texto =
            q.value(1).toString().replace(QLatin1String("'"), QLatin1String("''"));
        f.write(QStringLiteral("UPDATE LOGS SET OK = '%1' WHERE COD_PRODUTO = '%2' AND "
                               "COALESCE(OK, '') <> '%1';\n")
                    .arg(texto, q.value(0).toString().trimmed())
                    .toUtf8());
    }
    f.write("SELECT COUNT(*) FROM LOGS WHERE OK <> '';\nCOMMIT;\n");
    return QStringLiteral(".read ") + caminho;
}

// The month tagged for the first time (every seasonal row written; its seconds in "primeira_s"),
// then tagged again as the timed body: only what changed is written.
void BM_Sazonalidades(benchmark::State& state) {
    kv::Database& m = mes();
    QElapsedTimer relogio;
    relogio.start();
    qint64 marcadas = kv::acertarSazonalidades(app().mercado(), m);
    state.counters["primeira_s"] = relogio.nsecsElapsed() / 1e9;
    comparar(
        state, [&] { marcadas = kv::acertarSazonalidades(app().mercado(), m); },
        scriptSazonalidades());
    state.counters["marcadas"] = double(marcadas);
}

// The season listing over the tagged month: NATAL ticked, the statement built (the texts of OK
// read by the season list) and its rows read to the end, against the tool reading the same rows
// by the texts that hold the name.
void BM_ListagemSazonal(benchmark::State& state) {
    kv::Database& m = mes();
    kv::acertarSazonalidades(app().mercado(), m);
    kv::FiltroLogs f = filtroMes();
    f.sazonalidades = {QStringLiteral("NATAL")};
    f.sazonalidadesConhecidas = {QStringLiteral("NATAL"), QStringLiteral("PASCOA"),
                                 QStringLiteral("DIA D'AGUA")};
    qint64 linhas = 0;
    comparar(
        state,
        [&] {
            const auto c = kv::consultaListagem(f, &m);
            if (!c) qFatal("consultaListagem");
            QSqlQuery q = m.stream(c->sql, c->valores);
            linhas = 0;
            while (q.next())
                ++linhas;
        },
        QStringLiteral("SELECT * FROM LOGS WHERE %1 AND %2 AND OK IN ('NATAL-', 'PASCOA-NATAL-') "
                       "ORDER BY DATA, HORA, MAQUINA, ID")
            .arg(periodo(f.de, f.ate), kHoras));
    state.counters["linhas"] = double(linhas);
}

// Each index's size in the month file, from the sqlite3 tool's dbstat.
void BM_TamanhoIndices(benchmark::State& state) {
    mes();
    for (auto _ : state) {
    }
    QProcess p;
    p.start(QStringLiteral("/usr/bin/sqlite3"),
            {caminhoMes(), QStringLiteral("SELECT name, SUM(pgsize) FROM dbstat GROUP BY name")});
    p.waitForFinished(-1);
    for (const QByteArray& linha : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> campos = linha.split('|');
        if (campos.size() == 2)
            state.counters[campos.at(0).toStdString() + "_MiB"] =
                campos.at(1).toDouble() / (1 << 20);
    }
}

BENCHMARK(BM_EscreverMes)
    ->Arg(1'000'000)
    ->Arg(2'500'000)
    ->Arg(5'000'000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_TotaisMes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_TotaisDia)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_ResumoSemCupons)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ResumoModalidades)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Sazonalidades)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ListagemSazonal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_TamanhoIndices)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
