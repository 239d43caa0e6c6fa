// The payables listing over 200,000 payables spread over seven years: a year's search with its
// seven-day forecast and the total after it (the window's data side, no widgets), against the
// bare statement of the same period's columns read by a plain loop. The search should stay
// within 3x of the bare loop. Run from a Release build: build/lstcpag_bench; with
// KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are on that server.

#include "loja_bench.h"

#include "finance/listagem_cpagar.h"

#include <QSqlQuery>

namespace {

using namespace kv;

constexpr int kContas = 200'000;
const QDate kInicio(2020, 1, 1);
const QDate kFim(2026, 12, 31);

// The payables, and a manager's run state.
void gravarContas(App& a) {
    Database& db = a.mercado();
    Transaction t(db);
    QSqlQuery q = db.prepare(QStringLiteral(
        "INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, DATAPAGAMENTO, "
        "VALORPAGO, BAIXA, CODIGO_CONTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const qint64 dias = kInicio.daysTo(kFim) + 1;
    const QStringList contas{QStringLiteral("10.1  ALUGUEL"), QStringLiteral("10.12 LUZ"),
                             QStringLiteral("20    USO COZINHA"),
                             QStringLiteral("30    FORNECEDORES")};
    for (int i = 0; i < kContas; ++i) {
        const QDate dia = kInicio.addDays(qint64(i) * dias / kContas);
        const QString& conta = contas.at(i % contas.size());
        const bool paga = i % 5 == 0;
        q.addBindValue(dia.toString(Qt::ISODate));
        q.addBindValue(QStringLiteral("Forn. FORNECEDOR %1 Ref. NF %2").arg(i % 97).arg(i));
        q.addBindValue(conta);
        q.addBindValue(qlonglong(1'000'000 + (i % 1000) * 100));
        q.addBindValue(paga ? QVariant(dia.toString(Qt::ISODate)) : QVariant());
        q.addBindValue(paga ? qlonglong(900'000) : qlonglong(0));
        q.addBindValue(paga ? 1 : 0);
        q.addBindValue(conta.left(5).trimmed());
        runPrepared(q);
    }
    t.commit();
    a.state.nivel_operador = 2;
    a.state.itens_configuracao = QStringList(150, QString());
}

App& loja() {
    return bench::lojaVazia(QDate(2026, 3, 10), gravarContas);
}

const QDate kDe(2025, 1, 1);
const QDate kAte(2025, 12, 31);

void BM_PesquisaDoAno(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t linhas = 0;
    for (auto _ : state) {
        const PesquisaCpagar p =
            novapesquisa(db, {kDe, kAte, QString::fromLatin1(kTodasContas), QString()});
        linhas = p.linhas.size();
        benchmark::DoNotOptimize(p.futuro);
    }
    state.counters["linhas"] = double(linhas);
}

void BM_LacoNu(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t linhas = 0;
    for (auto _ : state) {
        linhas = bench::lerValores(db.stream(
            QStringLiteral("SELECT DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, DATAPAGAMENTO, "
                           "VALORPAGO, BAIXA, CHAVEPRIMARIA FROM CPAGAR WHERE DATAVENCIMENTO >= ? "
                           "AND DATAVENCIMENTO <= ?"),
            {kDe.toString(Qt::ISODate), kAte.toString(Qt::ISODate)}));
    }
    state.counters["linhas"] = double(linhas);
}

BENCHMARK(BM_PesquisaDoAno)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_LacoNu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return bench::rodarBenchmarks(argc, argv);
}
