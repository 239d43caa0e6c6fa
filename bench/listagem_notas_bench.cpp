// The invoice listings over a year of 300,000 posted item rows (25,000 invoices of 12 lines over
// 2026): one month by issue date (viewnota), by entry date (viewnot2) and the month's product
// receipts, each against the same SELECT read by a bare loop of value reads. A month should
// list under 0.5 s and within twice the bare loop; the "Janela" runs add the row count the
// windows make for their progress window. Run from a Release build:
// build/listagem_notas_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the store's
// databases are on that server.

#include "invoices/listagem_notas.h"
#include "loja_bench.h"
#include "product/ficha_interno.h"

#include <QDate>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kNotas = 25'000;
constexpr int kLinhas = 12;
constexpr int kFornecedores = 300;
constexpr int kProdutos = 3'000;

const kv::FiltroNotas kMarco{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"),
                             QStringLiteral("(Todos)"), QString()};

// A year of invoices, with the plans of the three listings printed.
void gravarNotas(kv::App& app) {
    kv::Database& db = app.mercado();
    kv::Transaction t(db);
    QSqlQuery inserir = db.prepare(QStringLiteral(
        "INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, VALLIQ, VALICMS, "
        "VALIPI, VALTOTAL, CODPRODUTO, DESCRICAO, QTD, QUANTIDADE, VALOR, PRECOCUSTO, TOTAL, "
        "UNIDADE, DATAENTRADA, OBSERVACAO, GRUPO, nomedooperador, CFOP, NCM) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate inicio(2026, 1, 1);
    for (int n = 0; n < kNotas; ++n) {
        const int f = (n * 7919) % kFornecedores;
        const QDate entrada = inicio.addDays(qint64(n) * 365 / kNotas);
        const QString emissao = kv::ficha::textoData(entrada.addDays(-(n % 4)));
        const QString numero =
            QString::number(10'000 + n) + (n % 40 == 0 ? QStringLiteral("(BONIF)") : QString());
        const QString nome =
            n % 500 == 0 ? QStringLiteral("FORNECEDOR CANCELADO")
                         : QStringLiteral("FORNECEDOR %1 LTDA").arg(f, 3, 10, QLatin1Char('0'));
        const kv::Money custo = kv::Money::fromCents(100 + n % 900);
        for (int i = 0; i < kLinhas; ++i) {
            const int p = (n * kLinhas + i) * 37 % kProdutos;
            const QVariantList valores{
                QStringLiteral("%1.111.111/0001-%2").arg(f, 3, 10, QLatin1Char('0')).arg(f % 100),
                nome,
                numero,
                QStringLiteral("1"),
                emissao,
                custo.times(kLinhas * 10).toDb(),
                kv::Money().toDb(),
                kv::Money().toDb(),
                custo.times(kLinhas * 10).toDb(),
                kv::codigoInterno(p),
                QStringLiteral("PRODUTO %1").arg(p, 4, 10, QLatin1Char('0')),
                1.0,
                10.0,
                custo.times(10).toDb(),
                custo.toDb(),
                custo.times(10).toDb(),
                QStringLiteral("UN"),
                kv::ficha::textoData(entrada),
                n % 10 == 0 ? QStringLiteral("ENTREGA PARCIAL") : QString(),
                QStringLiteral("GRUPO %1").arg(p % 12),
                QStringLiteral("OPERADOR %1").arg(n % 5),
                QStringLiteral("1102"),
                QStringLiteral("10063021")};
            for (int v = 0; v < valores.size(); ++v)
                inserir.bindValue(v, valores.at(v));
            kv::runPrepared(inserir);
        }
    }
    t.commit();
    // On a live server autovacuum has long visited a year of rows: the planner knows the table
    // and the index alone serves. KAVRON_BENCH_CRU=1 measures the table as just loaded.
    if (db.onServer() && qEnvironmentVariableIsEmpty("KAVRON_BENCH_CRU"))
        db.exec(QStringLiteral("VACUUM ANALYZE NFISCAL"));
    for (const kv::ConsultaNotas& c : {kv::consultaNotas(kv::ListaNotas::PorEmissao, kMarco),
                                       kv::consultaNotas(kv::ListaNotas::PorEntrada, kMarco),
                                       kv::consultaRecebimentos(kMarco, false)})
        qInfo("%s", qPrintable(db.plano(c.sql, c.parametros).texto));
}

kv::Database& banco() {
    return kv::bench::lojaVazia(QDate(2026, 12, 31), gravarNotas).mercado();
}

// The count the listing windows make for their progress window.
qint64 contar(kv::Database& db, const kv::ConsultaNotas& c) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (") + c.sql + QStringLiteral(") contagem"),
                c.parametros)
        .toLongLong();
}

// The statement's rows read by a bare loop: every value of every row.
void lacoBruto(benchmark::State& state, const kv::ConsultaNotas& c) {
    kv::Database& db = banco();
    qint64 linhas = 0;
    for (auto _ : state)
        linhas = qint64(kv::bench::lerValores(db.query(c.sql, c.parametros)));
    state.counters["registros"] = double(linhas);
}

void BM_EmissaoBruto(benchmark::State& state) {
    lacoBruto(state, kv::consultaNotas(kv::ListaNotas::PorEmissao, kMarco));
}
void BM_Emissao(benchmark::State& state) {
    kv::Database& db = banco();
    for (auto _ : state) {
        const kv::LinhasListadas l = kv::listarNotas(db, kv::ListaNotas::PorEmissao, kMarco);
        state.counters["linhas"] = double(l.linhas.size());
    }
}
void BM_EmissaoJanela(benchmark::State& state) {
    kv::Database& db = banco();
    for (auto _ : state) {
        benchmark::DoNotOptimize(contar(db, kv::consultaNotas(kv::ListaNotas::PorEmissao, kMarco)));
        benchmark::DoNotOptimize(kv::listarNotas(db, kv::ListaNotas::PorEmissao, kMarco));
    }
}

void BM_EntradaBruto(benchmark::State& state) {
    lacoBruto(state, kv::consultaNotas(kv::ListaNotas::PorEntrada, kMarco));
}
void BM_Entrada(benchmark::State& state) {
    kv::Database& db = banco();
    for (auto _ : state) {
        const kv::LinhasListadas l = kv::listarNotas(db, kv::ListaNotas::PorEntrada, kMarco);
        state.counters["linhas"] = double(l.linhas.size());
    }
}
void BM_EntradaJanela(benchmark::State& state) {
    kv::Database& db = banco();
    for (auto _ : state) {
        benchmark::DoNotOptimize(contar(db, kv::consultaNotas(kv::ListaNotas::PorEntrada, kMarco)));
        benchmark::DoNotOptimize(kv::listarNotas(db, kv::ListaNotas::PorEntrada, kMarco));
    }
}

void BM_RecebimentosBruto(benchmark::State& state) {
    lacoBruto(state, kv::consultaRecebimentos(kMarco, false));
}
void BM_Recebimentos(benchmark::State& state) {
    kv::Database& db = banco();
    for (auto _ : state) {
        const QList<QStringList> l = kv::listarRecebimentos(db, kMarco, false);
        state.counters["linhas"] = double(l.size());
    }
}
void BM_RecebimentosJanela(benchmark::State& state) {
    kv::Database& db = banco();
    for (auto _ : state) {
        const kv::ConsultaNotas contagem = kv::contagemRecebimentos(kMarco, false);
        benchmark::DoNotOptimize(db.scalar(contagem.sql, contagem.parametros));
        benchmark::DoNotOptimize(kv::listarRecebimentos(db, kMarco, false));
    }
}

BENCHMARK(BM_EmissaoBruto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Emissao)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_EmissaoJanela)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_EntradaBruto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Entrada)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_EntradaJanela)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RecebimentosBruto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Recebimentos)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RecebimentosJanela)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
