// The finance search over 100,000 payable titles launched over four years, with 400,000
// instalments and 300,000 payments: a year's titles listed with what remains of each and its next
// instalment, against a plain loop over the same title rows. The search should stay within 3
// times the loop. Opening a title and the overdue marking are measured beside. Run from a
// Release build: build/financeiro_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the
// store's databases are on that server.

#include "finance/bancos.h"
#include "finance/titulos.h"
#include "loja_bench.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTitulos = 100'000;
constexpr int kDias = 4 * 365;
const QDate kHoje(2026, 3, 10);
const QDate kInicio = kHoje.addDays(-kDias);

// Title i is launched on day i % kDias and split into four monthly instalments of which the
// first three are paid.
void gerarTitulos(kv::Database& db) {
    QList<QDate> desdeOInicio;
    for (int i = 0; i < kDias + 4 * 30 + 1; ++i)
        desdeOInicio << kInicio.addDays(i);
    QVariantList valores;
    const QString dias = kv::bench::diasNumerados(desdeOInicio, valores);
    const QString numeros =
        QStringLiteral("WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < %1), d (i, dia) AS (VALUES %2) ")
            .arg(kTitulos)
            .arg(dias);
    kv::Transaction t(db);
    db.exec(numeros +
                QStringLiteral(
                    "INSERT INTO N_CONTA_PAGAR (INDICE, TITULO, PLANO_CONTAS, "
                    "PLANO_CONTAS_DESCRICAO, SUB_CONTAS, SUB_CONTAS_DESCRICAO, FORNECEDOR_ID, "
                    "FORNECEDOR_DESCRICAO, DATA, DESCRICAO, FORMA_PAGAMENTO, PARCELAMENTO, "
                    "VALOR_TOTAL, DESCONTO, OBS, STATUS, VENCIMENTO) "
                    "SELECT n.i, CAST(n.i AS TEXT), 1 + n.i % 7, 'PLANO', 1 + n.i % 13, 'SUB', "
                    "CAST(10000000000000 + n.i % 97 AS TEXT), 'FORNECEDOR', d.dia, "
                    "'NOTA DE COMPRA', 1 + n.i % 5, 4, 4000000 + n.i % 1000 * 10000, 0, '', "
                    "'ABERTO', v.dia FROM n JOIN d ON d.i = n.i % %1 "
                    "JOIN d v ON v.i = n.i % %1 + 120")
                    .arg(kDias),
            valores);
    db.exec(numeros + QStringLiteral("INSERT INTO CONTA_PAGAR (INDICE, PARCELA, VALOR, "
                                     "VENCIMENTO, STATUS) SELECT n.i, k.k, "
                                     "1000000 + n.i % 1000 * 2500, d.dia, "
                                     "CASE WHEN k.k < 4 THEN 'PAGO' ELSE 'ABERTO' END "
                                     "FROM n CROSS JOIN (SELECT 1 AS k UNION ALL SELECT 2 UNION "
                                     "ALL SELECT 3 UNION ALL SELECT 4) k "
                                     "JOIN d ON d.i = n.i % %1 + 30 * k.k ORDER BY n.i, k.k")
                          .arg(kDias),
            valores);
    db.exec(numeros +
                QStringLiteral(
                    "INSERT INTO P_CONTA_PAGAR (INDICE, PARCELA, VALOR, "
                    "DATA_PAGAMENTO) SELECT n.i, k.k, "
                    "1000000 + n.i % 1000 * 2500, d.dia "
                    "FROM n CROSS JOIN (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3) k "
                    "JOIN d ON d.i = n.i % %1 + 30 * k.k ORDER BY n.i, k.k")
                    .arg(kDias),
            valores);
    t.commit();
    db.renumerarChaves();
    // As the server's autovacuum leaves a table some time after a bulk load: statistics taken,
    // pages marked all-visible for index-only reads.
    if (db.onServer()) db.exec(QStringLiteral("VACUUM ANALYZE"));
}

kv::Database& financeiro() {
    return kv::bench::lojaVazia(kHoje,
                                [](kv::App& app) {
                                    if (!kv::abrirBancosFinanceiro(app)) qFatal("financeiro.MDB");
                                    gerarTitulos(app.financeiro());
                                })
        .financeiro();
}

kv::titulos::Filtro umAno() {
    kv::titulos::Filtro f;
    f.lancamento_de = kHoje.addDays(-365);
    f.lancamento_ate = kHoje;
    return f;
}

void BM_PesquisarAno(benchmark::State& state) {
    kv::Database& db = financeiro();
    std::size_t linhas = 0;
    for (auto _ : state) {
        const auto r = kv::titulos::pesquisar(db, kv::titulos::Familia::Pagar, umAno());
        linhas = r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["titulos"] = double(linhas);
}

// The same title rows read in a plain loop, with nothing worked out per title.
void BM_LacoTitulosAno(benchmark::State& state) {
    kv::Database& db = financeiro();
    const kv::titulos::Filtro f = umAno();
    std::size_t linhas = 0;
    for (auto _ : state) {
        QSqlQuery q = db.query(
            QStringLiteral("SELECT t.INDICE, t.TITULO, t.PLANO_CONTAS, t.PLANO_CONTAS_DESCRICAO, "
                           "t.SUB_CONTAS, t.SUB_CONTAS_DESCRICAO, t.FORNECEDOR_ID, "
                           "t.FORNECEDOR_DESCRICAO, t.DATA, t.DESCRICAO, t.FORMA_PAGAMENTO, "
                           "t.PARCELAMENTO, t.VALOR_TOTAL, t.DESCONTO, t.OBS, t.STATUS, "
                           "t.VENCIMENTO FROM N_CONTA_PAGAR t WHERE t.DATA >= ? AND t.DATA <= ? "
                           "ORDER BY t.INDICE DESC"),
            {f.lancamento_de.toString(Qt::ISODate), f.lancamento_ate.toString(Qt::ISODate)});
        std::vector<kv::titulos::Titulo> titulos;
        while (q.next()) {
            kv::titulos::Titulo t;
            t.indice = q.value(0).toLongLong();
            t.titulo = q.value(1).toString();
            t.plano_contas_descricao = q.value(3).toString();
            t.sub_contas_descricao = q.value(5).toString();
            t.parte_descricao = q.value(7).toString();
            t.data = QDate::fromString(q.value(8).toString(), Qt::ISODate);
            t.descricao = q.value(9).toString();
            t.valor_total = kv::Money::fromDb(q.value(12));
            t.desconto = kv::Money::fromDb(q.value(13));
            t.status = q.value(15).toString();
            t.vencimento = QDate::fromString(q.value(16).toString(), Qt::ISODate);
            titulos.push_back(std::move(t));
        }
        linhas = titulos.size();
        benchmark::DoNotOptimize(titulos);
    }
    state.counters["titulos"] = double(linhas);
}

void BM_AbrirTitulo(benchmark::State& state) {
    kv::Database& db = financeiro();
    qint64 n = 0;
    for (auto _ : state) {
        const qint64 indice = 1 + (n++ * 7919) % kTitulos;
        auto t = kv::titulos::ler(db, kv::titulos::Familia::Pagar, indice);
        auto p = kv::titulos::lerParcelas(db, kv::titulos::Familia::Pagar, indice);
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(p);
    }
}

// Titles already marked: what each opening of the window costs once the day's marking is done.
void BM_MarcarAtrasados(benchmark::State& state) {
    kv::Database& db = financeiro();
    kv::titulos::marcarAtrasados(db, kv::titulos::Familia::Pagar, kHoje);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kv::titulos::marcarAtrasados(db, kv::titulos::Familia::Pagar, kHoje));
}

BENCHMARK(BM_LacoTitulosAno)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_PesquisarAno)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_AbrirTitulo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(BM_MarcarAtrasados)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
