// The statistics of a sales-log search over a whole month (every checkout, group and hour), at
// 1, 2.5 and 5 million events: per day, checkout and hour (plain and suite sets) and the
// best sellers with the not-found list, each against the sqlite3 tool running the same
// grouping statement(s) on the same file ("vs_sqlite3"), with the process's peak memory over
// its resident size before the call ("pico_MiB") and the heap the result holds. BM_Indices
// reports each index's size in the 5-million month. The months are generated once into
// $TMPDIR/kavron-estatisticas-bench and kept between runs.
// Run from a Release build: build/estatisticas_bench.

#include "analysis/estatisticas_logs.h"
#include "analysis/logs_mes.h"
#include "analysis/schema.h"
#include "gerador/gerador_vendas.h"
#include "loja_bench.h"
#include "platform/db.h"
#include "sqlite3_ferramenta.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>

namespace {

using kv::ConjuntoEstatisticas;
using kv::gerador::TipoPdv;

constexpr int kProdutos = 30'000;
const QDate kMes(2026, 1, 1);

QString pasta() {
    const QString p = QDir::tempPath() + QStringLiteral("/kavron-estatisticas-bench");
    QDir().mkpath(p);
    return p;
}

// 30,000 products over 24 groups, one in twenty weighed.
QList<kv::gerador::ProdutoVenda> produtos() {
    QList<kv::gerador::ProdutoVenda> lista;
    for (int i = 1; i <= kProdutos; ++i) {
        kv::gerador::ProdutoVenda p;
        p.codigo = kv::codigoInterno(i);
        p.descricao = QStringLiteral("PRODUTO %1 EMBALAGEM %2G").arg(i).arg(100 + i % 900);
        p.unidade = i % 20 == 0 ? QStringLiteral("KG") : QStringLiteral("UN");
        p.fornecedor = QStringLiteral("FORNECEDOR %1").arg(i % 12 + 1);
        p.grupo = QStringLiteral("GRUPO %1").arg(i % 24 + 1);
        p.custo = kv::Money::fromUnits(5'000 + (i * 7919) % 400'000);
        p.preco = kv::Money::fromUnits(p.custo.units() * 13 / 10);
        p.pesado = i % 20 == 0;
        lista << p;
    }
    return lista;
}

QString caminhoMes(qint64 eventos, TipoPdv tipo) {
    return pasta() + QStringLiteral("/%1-%2.MDB").arg(eventos).arg(int(tipo));
}

// The months open in this run; closed before the SQL drivers go.
std::map<std::pair<qint64, TipoPdv>, std::unique_ptr<kv::Database>>& abertos() {
    static std::map<std::pair<qint64, TipoPdv>, std::unique_ptr<kv::Database>> m;
    return m;
}

// The month of `eventos` events, made once (written under another name and renamed when whole).
kv::Database& mes(qint64 eventos, TipoPdv tipo) {
    std::unique_ptr<kv::Database>& db = abertos()[{eventos, tipo}];
    if (!db) {
        const QString caminho = caminhoMes(eventos, tipo);
        if (!QFile::exists(caminho)) {
            const QString parcial = caminho + QStringLiteral(".parcial");
            kv::bench::gerarMes(parcial, kMes, eventos, produtos(), tipo);
            for (const char* sufixo : {"-wal", "-shm"})
                QFile::remove(parcial + QLatin1String(sufixo));
            if (!QFile::rename(parcial, caminho)) qFatal("rename %s", qPrintable(caminho));
        }
        db = std::make_unique<kv::Database>();
        QString erro;
        if (!kv::abrirMesLogs(*db, caminho, &erro)) qFatal("%s", qPrintable(erro));
    }
    return *db;
}

kv::ConsultaLogs consultaDoMes() {
    kv::FiltroLogs f;
    f.de = kMes;
    f.ate = kMes.addMonths(1).addDays(-1);
    const auto c = kv::consultaListagem(f);
    if (!c) qFatal("consultaListagem");
    return *c;
}

// A statistic's times and peak, and the groups it returned.
struct Medida : kv::bench::Medida {
    std::size_t grupos = 0;
};

Medida medir(const std::function<std::size_t()>& calcular) {
    Medida m;
    static_cast<kv::bench::Medida&>(m) = kv::bench::medirUmaVez([&] { m.grupos = calcular(); });
    return m;
}

enum Estatistica { Dia, Caixa, Hora, Ranking };

void BM_Estatistica(benchmark::State& state) {
    const qint64 eventos = state.range(0);
    const auto qual = Estatistica(state.range(1));
    const auto conjunto = ConjuntoEstatisticas(state.range(2));
    const TipoPdv tipo =
        conjunto == ConjuntoEstatisticas::Simples ? TipoPdv::Outro : TipoPdv::SuiteAntigo;
    kv::Database& db = mes(eventos, tipo);
    const kv::ConsultaLogs c = consultaDoMes();
    kv::Database estat;
    if (!estat.open(pasta() + QStringLiteral("/ESTAT1.MDB"), kv::Database::Open::Create))
        qFatal("ESTAT1");
    const std::function<std::size_t()> calculos[] = {
        [&] { return kv::somasPorDia(db, c, conjunto).size(); },
        [&] { return kv::somasPorCaixa(db, c, conjunto).size(); },
        [&] { return kv::somasPorHora(db, c, conjunto).size(); },
        [&] {
            return kv::maisVendidos(db, c, conjunto).porValor.size() +
                   kv::naoEncontrados(db, estat, c, conjunto).size();
        }};
    const QString sqls[] = {kv::sqlSomasPorDia(c), kv::sqlSomasPorCaixa(c), kv::sqlSomasPorHora(c),
                            kv::sqlRanking(c, conjunto) + QStringLiteral("; ") +
                                kv::sqlNaoEncontrados(c, conjunto)};
    QString sql = sqls[qual];
    // The second statement of the ranking's pair takes the values again.
    kv::ConsultaLogs valores = c;
    if (qual == Ranking) valores.valores += c.valores;
    Medida melhor;
    for (auto _ : state) {
        // The better of two runs, as the tool's.
        for (int i = 0; i < 2; ++i) {
            const Medida m = medir(calculos[qual]);
            if (i == 0 || m.segundos < melhor.segundos) melhor = m;
        }
        state.SetIterationTime(melhor.segundos);
    }
    const double ferramenta =
        sqlite3Ferramenta(caminhoMes(eventos, tipo), comValores(sql, valores.valores), 2,
                          pasta() + QStringLiteral("/saida.txt"));
    state.counters["segundos"] = melhor.segundos;
    state.counters["cpu_s"] = melhor.cpu;
    state.counters["pico_MiB"] = melhor.picoMiB;
    state.counters["grupos"] = double(melhor.grupos);
    state.counters["sqlite3_s"] = ferramenta;
    state.counters["vs_sqlite3"] = melhor.segundos / ferramenta;
    const char* nomes[] = {"dia", "caixa", "hora", "ranking"};
    state.SetLabel(std::string(nomes[qual]) +
                   (conjunto == ConjuntoEstatisticas::Simples ? " simples" : " suite"));
}

// Each index's size in the month of 5 million events (SQLite's dbstat table).
void BM_Indices(benchmark::State& state) {
    const qint64 eventos = state.range(0);
    kv::Database& db = mes(eventos, TipoPdv::Outro);
    for (auto _ : state) {
    }
    try {
        QSqlQuery q =
            db.query(QStringLiteral("SELECT name, SUM(pgsize) FROM dbstat GROUP BY name"));
        while (q.next())
            state.counters[q.value(0).toString().toStdString() + "_MiB"] =
                q.value(1).toDouble() / (1024.0 * 1024.0);
    } catch (const kv::DbError& e) {
        state.SkipWithError(e.what());
    }
}

void argumentos(benchmark::internal::Benchmark* b) {
    for (const qint64 eventos : {1'000'000, 2'500'000, 5'000'000})
        for (int qual = Dia; qual <= Ranking; ++qual)
            for (int conjunto = 0; conjunto < 2; ++conjunto)
                b->Args({eventos, qual, conjunto});
}

BENCHMARK(BM_Estatistica)
    ->Apply(argumentos)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_Indices)->Arg(5'000'000)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv, [] { abertos().clear(); });
}
