// The cash-flow listing and the accounting report over 500,000 cash-flow entries and 200,000
// payables spread over two years: a year's listing of the money out, and both tabs of the
// report with every expense account chosen (the windows' data side, no widgets), each against
// the bare statement of the same rows read by a plain loop. Each should stay within 3x of its
// loop. Run from a Release build: build/financas_antigas_bench; with
// KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are on that server.

#include "loja_bench.h"

#include "finance/fluxo_caixa.h"
#include "finance/relatorio_contabil.h"

#include <QSqlQuery>

namespace {

using namespace kv;

constexpr int kFluxo = 500'000;
constexpr int kPagar = 200'000;
const QDate kInicio(2025, 1, 1);
const QDate kFim(2026, 12, 31);
const QDate kDe(2025, 1, 1);
const QDate kAte(2025, 12, 31);
// The position of a code in this list matters: rows take their account by i % 10, and that
// remainder is tied to the i % 4 and i % 5 choices in gravarFinancas.
const char* const kCodigos[] = {"1", "1.1", "1.2", "2", "2.1", "2.2", "3.1", "3.2", "10", "10.1"};
constexpr int kNumCodigos = int(std::size(kCodigos));

// Spreads n rows evenly over the 730 days, in date order, for i from 0 to n - 1. With n = 500,000,
// row 249,999 gives day 364 (2025-12-31) and row 250,000 gives day 365 (2026-01-01), so exactly
// half the rows fall in the year searched. The ISO text sorts as the dates do, which the period
// conditions rely on.
QString dia(int i, int n) {
    const qint64 dias = kInicio.daysTo(kFim) + 1;
    return kInicio.addDays(qint64(i) * dias / n).toString(Qt::ISODate);
}

// The accounts, the cash flow and the payables, and a manager's run state.
void gravarFinancas(App& a) {
    Database& db = a.mercado();
    Transaction t(db);
    // The bare loop over paid accounts joins on these rows, so a code used below but absent here
    // would drop out of its result.
    for (const char* c : kCodigos)
        db.exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, ?)"),
                {QString::fromLatin1(c), QStringLiteral("DESPESA ") + QLatin1String(c)});
    QSqlQuery f = db.prepare(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, "
                                            "CODIGO_CONTA, SAIDAENTRADA) VALUES (?, ?, ?, ?, ?)"));
    // One prepared statement serves every row: the values are bound in placeholder order, and each
    // run starts the binding again from the first.
    for (int i = 0; i < kFluxo; ++i) {
        const QString codigo = QString::fromLatin1(kCodigos[i % kNumCodigos]);
        // One entry in four is money in, always on an even i. Codes at odd positions therefore
        // keep all their 50,000 entries as money out, while those at even positions keep 25,000,
        // which makes 375,000 in all.
        const bool entrada = i % 4 == 0;
        f.addBindValue(dia(i, kFluxo));
        f.addBindValue(entrada
                           ? QStringLiteral("Receb.da Nota:%1-CLIENTE para: CAIXA").arg(i)
                           : QStringLiteral("Pg. :CONTA %1 Doc.%2 C/Conta: 02").arg(i).arg(codigo));
        f.addBindValue(qlonglong(100'000 + (i % 5000) * 100));
        // Money in carries a null account, which equals no code in a join.
        f.addBindValue(entrada ? QVariant() : QVariant(codigo));
        f.addBindValue(entrada ? 1 : 0);
        runPrepared(f);
    }
    QSqlQuery p = db.prepare(QStringLiteral(
        "INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, VALORPAGO, BAIXA, "
        "CODIGO_CONTA) VALUES (?, ?, ?, ?, 0, ?, ?)"));
    for (int i = 0; i < kPagar; ++i) {
        const QString codigo = QString::fromLatin1(kCodigos[i % kNumCodigos]);
        p.addBindValue(dia(i, kPagar));
        p.addBindValue(QStringLiteral("Forn. FORNECEDOR %1 Ref. NF %2").arg(i % 97).arg(i));
        p.addBindValue(codigo.leftJustified(5) + QStringLiteral(" DESPESA ") + codigo);
        p.addBindValue(qlonglong(1'000'000 + (i % 1000) * 100));
        // One payable in five is settled. As i % 5 == 0 means position 0 or 5 in the code list,
        // accounts "1" and "2.2" have settled payables only, and the 160,000 open ones share the
        // other eight.
        p.addBindValue(i % 5 == 0 ? 1 : 0);
        p.addBindValue(codigo);
        runPrepared(p);
    }
    t.commit();
    a.state.nivel_operador = 2;
    // Blank settings, enough for any index from 0 to 149.
    a.state.itens_configuracao = QStringList(150, QString());
}

App& loja() {
    return bench::lojaVazia(QDate(2026, 3, 10), gravarFinancas);
}

// Defined after kDe and kAte because it is built from them at start-up, in order of definition.
// The order of the two values matches the placeholders of the three bare statements.
const QVariantList kPeriodo{kDe.toString(Qt::ISODate), kAte.toString(Qt::ISODate)};

void BM_FluxoDoAno(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t linhas = 0;
    for (auto _ : state) {
        const ListaFluxo l = relendo(db, {kDe, kAte, false, QString()});
        linhas = l.linhas.size();
        benchmark::DoNotOptimize(l.saidas);
    }
    state.counters["linhas"] = double(linhas);
}

// Of the 250,000 entries dated 2025, the three in four that are money out match: 187,500 rows.
void BM_FluxoLacoNu(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t linhas = 0;
    for (auto _ : state)
        linhas = bench::lerValores(
            db.stream(QStringLiteral("SELECT DATA, DESCRICAO, VALOR FROM FLUXO WHERE DATA >= ? "
                                     "AND DATA <= ? AND SAIDAENTRADA = 0"),
                      kPeriodo));
    state.counters["linhas"] = double(linhas);
}

// Both report benchmarks call this inside the timed loop, so building the filter counts in their
// times.
FiltroContabil todasAsContas() {
    FiltroContabil f;
    f.de = kDe;
    f.ate = kAte;
    for (const char* c : kCodigos)
        f.contas << QString::fromLatin1(c);
    f.todas = true;
    return f;
}

void BM_ContabilAPagar(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t linhas = 0;
    for (auto _ : state) {
        const ResultadoContabil r = pesquisarContasPagar(db, todasAsContas());
        linhas = r.detalhe.size();
        benchmark::DoNotOptimize(r.totalResumo);
    }
    state.counters["linhas"] = double(linhas);
}

// 100,000 payables fall due in 2025 and a fifth are settled, so 80,000 rows match.
void BM_ContabilAPagarLacoNu(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t linhas = 0;
    for (auto _ : state)
        linhas = bench::lerValores(
            db.stream(QStringLiteral("SELECT DATAVENCIMENTO, VALOR, DOCUMENTO, DESCRICAO, "
                                     "CODIGO_CONTA FROM CPAGAR WHERE DATAVENCIMENTO >= ? AND "
                                     "DATAVENCIMENTO <= ? AND BAIXA = 0"),
                      kPeriodo));
    state.counters["linhas"] = double(linhas);
}

void BM_ContabilPagas(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t linhas = 0;
    for (auto _ : state) {
        const ResultadoContabil r = pesquisarContasPagas(db, todasAsContas());
        linhas = r.detalhe.size();
        benchmark::DoNotOptimize(r.totalResumo);
    }
    state.counters["linhas"] = double(linhas);
}

// The statement has no condition on SAIDAENTRADA: the join leaves out money in through its null
// account, and 187,500 rows remain.
void BM_ContabilPagasLacoNu(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t linhas = 0;
    for (auto _ : state)
        linhas = bench::lerValores(
            db.stream(QStringLiteral("SELECT f.DATA, f.VALOR, f.CODIGO_CONTA, d.DESCRICAO, "
                                     "f.DESCRICAO FROM FLUXO f JOIN DESPESAS d "
                                     "ON f.CODIGO_CONTA = d.CODIGO WHERE f.DATA >= ? "
                                     "AND f.DATA <= ?"),
                      kPeriodo));
    state.counters["linhas"] = double(linhas);
}

// Each benchmark is followed by its bare loop, to be compared pair by pair. The store is obtained
// before the timed loop, so filling it is not measured.
BENCHMARK(BM_FluxoDoAno)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_FluxoLacoNu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ContabilAPagar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ContabilAPagarLacoNu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ContabilPagas)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ContabilPagasLacoNu)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

// Nothing here builds a widget, so the windowed kind of application is not asked for.
int main(int argc, char** argv) {
    return bench::rodarBenchmarks(argc, argv);
}
