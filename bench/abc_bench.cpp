// The ABC split of the sales-log window over a whole month's ranking by value (60,000 product-
// price rows), against a plain loop that reads and copies the same rows; and the operating
// result over a year of cash flow and payables (200,000 rows each, 40 accounts), against the
// same two aggregates run by the sqlite3 tool. Both should stay within 2 times their reference.
// Run from a Release build: build/abc_bench; with KAVRON_BENCH_PG="socket-folder:port:user"
// the store's databases are on that server (the sqlite3 reference is then skipped).

#include "analysis/curva_abc.h"
#include "analysis/resultado_operacional.h"
#include "loja_bench.h"
#include "sqlite3_ferramenta.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLinhas = 60'000;
constexpr int kMovimentos = 200'000;
const QDate kHoje(2026, 3, 10);
const QDate kInicio(2025, 1, 1);

// A ranking by value as the best-seller statistic leaves it: values falling along the rows,
// shares in "0.000".
const std::vector<QStringList>& ranking() {
    static const std::vector<QStringList> linhas = [] {
        std::vector<qint64> valores(kLinhas);
        qint64 total = 0;
        for (int i = 0; i < kLinhas; ++i)
            total += valores[size_t(i)] = 10'000'000 / (i + 10) + 100;
        std::vector<QStringList> r;
        r.reserve(kLinhas);
        for (int i = 0; i < kLinhas; ++i) {
            const kv::Money valor = kv::Money::fromCents(valores[size_t(i)]);
            r.push_back(
                {kv::codigoInterno(i + 1), QStringLiteral("PRODUTO %1").arg(i + 1),
                 QString::number(1 + i % 50), valor.toString(),
                 QString::number(double(valores[size_t(i)]) * 100.0 / double(total), 'f', 3),
                 QStringLiteral("2.00"), QStringLiteral("3.10")});
        }
        return r;
    }();
    return linhas;
}

void BM_DividirCurva(benchmark::State& state) {
    const std::vector<QStringList>& origem = ranking();
    for (auto _ : state) {
        kv::CurvaAbc c = kv::dividirCurva(origem, kv::MedidaAbc::Valor);
        benchmark::DoNotOptimize(c);
    }
    state.counters["linhas"] = double(origem.size());
}

// Each row read (its numbers) and copied out once, nothing worked out.
void BM_LacoRanking(benchmark::State& state) {
    const std::vector<QStringList>& origem = ranking();
    for (auto _ : state) {
        std::vector<QStringList> copia;
        copia.reserve(origem.size());
        double soma = 0;
        for (const QStringList& l : origem) {
            soma += kv::valorNumerico(l[2]) + kv::valorNumerico(l[4]);
            soma += kv::Money::readNumber(l[3]).toDoubleForRatio();
            QStringList c = l;
            c.append(QString::number(soma, 'f', 2));
            copia.push_back(std::move(c));
        }
        benchmark::DoNotOptimize(copia);
    }
}

// Forty accounts (eight with four sub-accounts each) and a year of cash flow and payables.
void gravarMovimentos(kv::App& app) {
    kv::Database& db = app.mercado();
    kv::Transaction t(db);
    QSqlQuery conta =
        db.prepare(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, 'CONTA')"));
    for (int g = 1; g <= 8; ++g) {
        conta.addBindValue(QString::number(g));
        kv::runPrepared(conta);
        for (int s = 1; s <= 4; ++s) {
            conta.addBindValue(QStringLiteral("%1.%2").arg(g).arg(s));
            kv::runPrepared(conta);
        }
    }
    QSqlQuery fluxo = db.prepare(
        QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, SAIDAENTRADA) "
                       "VALUES (?, 'MOVIMENTO', ?, ?, ?)"));
    QSqlQuery pagar = db.prepare(
        QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, VALOR, DESCRICAO, CODIGO_CONTA, "
                       "BAIXA) VALUES (?, ?, 'TITULO', ?, ?)"));
    for (int i = 0; i < kMovimentos; ++i) {
        const QString dia = kInicio.addDays(i % 365).toString(Qt::ISODate);
        const int g = 1 + i % 8, s = i % 5; // s 0: the account itself
        const QString codigo = s == 0 ? QString::number(g) : QStringLiteral("%1.%2").arg(g).arg(s);
        fluxo.addBindValue(dia);
        fluxo.addBindValue(qlonglong(10000 + i % 997 * 100));
        fluxo.addBindValue(codigo);
        fluxo.addBindValue(i % 3 == 0 ? 1 : 0);
        kv::runPrepared(fluxo);
        pagar.addBindValue(dia);
        pagar.addBindValue(qlonglong(20000 + i % 991 * 100));
        pagar.addBindValue(codigo);
        pagar.addBindValue(i % 2);
        kv::runPrepared(pagar);
    }
    t.commit();
    if (db.onServer()) db.exec(QStringLiteral("VACUUM ANALYZE"));
}

kv::Database& mercado() {
    return kv::bench::lojaVazia(kHoje, gravarMovimentos).mercado();
}

void BM_ResultadoOperacionalAno(benchmark::State& state) {
    kv::Database& db = mercado();
    kv::DespesasOperacionais d;
    for (auto _ : state) {
        d = kv::despesasOperacionais(db, kInicio, kInicio.addDays(364));
        benchmark::DoNotOptimize(d);
    }
    state.counters["pagas"] = d.pagas.toDoubleForRatio();
}

// The same two aggregates by the sqlite3 tool, process start included.
void BM_Sqlite3FerramentaAno(benchmark::State& state) {
    kv::Database& db = mercado();
    if (db.onServer()) {
        state.SkipWithError("SQLite files only");
        return;
    }
    const QString de = kInicio.toString(Qt::ISODate);
    const QString ate = kInicio.addDays(365).toString(Qt::ISODate);
    const QString sql =
        QStringLiteral("SELECT CODIGO_CONTA, SUM(VALOR) FROM FLUXO WHERE SAIDAENTRADA = 0 AND "
                       "DATA >= '%1' AND DATA < '%2' GROUP BY CODIGO_CONTA; "
                       "SELECT CODIGO_CONTA, SUM(VALOR) FROM CPAGAR WHERE BAIXA = 0 AND "
                       "DATAVENCIMENTO >= '%1' AND DATAVENCIMENTO < '%2' GROUP BY CODIGO_CONTA;")
            .arg(de, ate);
    const QString arquivo =
        kv::bench::lojaCompartilhada()->store().data(QStringLiteral("MERCADO.mdb"));
    for (auto _ : state)
        state.SetIterationTime(sqlite3Ferramenta(arquivo, sql, 1));
}

BENCHMARK(BM_LacoRanking)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(BM_DividirCurva)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(BM_Sqlite3FerramentaAno)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1);
BENCHMARK(BM_ResultadoOperacionalAno)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
