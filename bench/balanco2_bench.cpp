// The count per counter over a catalogue of 100,000 products: the window's load (the snapshot
// "C:\TVL\LOCAL.TXT" written and indexed) against the same statement's rows written as the
// same lines by a plain loop; a look-up of a typed code (under 1 ms); and the zeroing of the
// whole stock with a journal row per product against the same UPDATE and journal rows by plain
// statements in one transaction. Each pair should stay within 2x. Run from a Release build:
// build/balanco2_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the store's databases
// are on that server.

#include "labels/relatorios_etiquetas.h"
#include "loja_bench.h"
#include "memoria.h"
#include "platform/files.h"
#include "platform/money.h"
#include "startup/app.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "stock/contagem_balcao.h"

#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kProdutos = 100'000;

kv::App& app() {
    return kv::bench::lojaDemo(kProdutos);
}

QString caminhoLocal() {
    return app().paths().resolve(QString::fromLatin1(kv::kArquivoLocal));
}

// The window's load: the snapshot written and indexed.
void BM_CargaJanela(benchmark::State& state) {
    kv::App& a = app();
    // The catalogue's pages read once, as for the plain loop that runs after this one.
    {
        kv::RetratoLocal aquecimento;
        QString erro;
        aquecimento.gravar(a.mercado(), caminhoLocal(), &erro);
    }
    double pico = 0;
    double retido = 0;
    std::size_t linhas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        state.ResumeTiming();
        kv::RetratoLocal retrato;
        QString erro;
        if (!retrato.gravar(a.mercado(), caminhoLocal(), &erro))
            state.SkipWithError(qPrintable(erro));
        linhas = retrato.produtos();
        state.PauseTiming();
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
        // What the snapshot keeps, without the heap's free pages.
        malloc_trim(0);
        retido = statusMiB("VmRSS:") - antes;
        state.ResumeTiming();
    }
    state.counters["linhas"] = double(linhas);
    state.counters["pico_MiB"] = pico;
    state.counters["retido_MiB"] = retido;
}

QString preco(const QVariant& v) {
    return v.isNull() ? QString() : kv::Money::fromDb(v).toPlainString();
}

// The same statement's rows written as the same lines, one at a time, to the same file.
void BM_CargaSimples(benchmark::State& state) {
    kv::App& a = app();
    double pico = 0;
    std::size_t linhas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        state.ResumeTiming();
        QFile f(caminhoLocal());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) state.SkipWithError("LOCAL.TXT");
        QSqlQuery q = a.mercado().stream(
            QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, PRECOCOMPRA, "
                           "PRECOVENDA FROM PRODUTOS ORDER BY COD_PRODUTO"));
        linhas = 0;
        while (q.next()) {
            QByteArray l = "(1)" + kv::fixedField(q.value(0).toString(), 12) + "(2)" +
                           kv::fixedField(q.value(1).toString(), 1) + "(3)" +
                           kv::fixedField(q.value(2).toString(), 40) + "(4)" +
                           kv::fixedField(q.value(3).toString(), 40) + "(5)" +
                           kv::fixedField(q.value(4).toString(), 10) + "(6)" +
                           kv::fixedField(preco(q.value(5)), 10) + "(7)" +
                           kv::fixedField(preco(q.value(6)), 10) + "\r\n";
            f.write(l);
            ++linhas;
        }
        f.close();
        state.PauseTiming();
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
        state.ResumeTiming();
    }
    state.counters["linhas"] = double(linhas);
    state.counters["pico_MiB"] = pico;
}

// A typed code looked up, as the code field does: date, name, check digit and snapshot.
void BM_Procura(benchmark::State& state) {
    kv::App& a = app();
    kv::RetratoLocal retrato;
    QString erro;
    if (!retrato.gravar(a.mercado(), caminhoLocal(), &erro)) state.SkipWithError(qPrintable(erro));
    QStringList codigos;
    for (const QString& c :
         a.mercado().textos(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY DESCRICAO")))
        codigos << c + kv::digito_ean13(c);
    qsizetype i = 0;
    std::size_t achados = 0;
    for (auto _ : state) {
        const kv::BuscaBalcao b =
            kv::SAITEXT2(retrato, QStringLiteral("100326"), QStringLiteral("ANA"),
                         codigos.at(i++ % codigos.size()));
        achados += b.falha == kv::FalhaBusca::Nenhuma;
    }
    if (achados != std::size_t(state.iterations())) state.SkipWithError("código não encontrado");
}

// Every product back to a stock of 5, and an empty journal.
void reporEstoque(kv::App& a) {
    a.mercado().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 5, SALAO = 2, "
                                    "DEPOSITO = 3"));
    kv::Database j;
    if (!j.openShared(kv::caminhoMovimentacao(a.paths()))) qFatal("journal");
    j.exec(QStringLiteral("DELETE FROM MOVIMENTACAO"));
}

// "Zerar quantidades atuais do estoque &PRINCIPAL.".
void BM_ZerarEstoque(benchmark::State& state) {
    kv::App& a = app();
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reporEstoque(a);
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        state.ResumeTiming();
        const kv::ResultadoFicha r = kv::zerarEstoquePrincipal(a);
        if (!r) state.SkipWithError(qPrintable(r.mensagem));
        state.PauseTiming();
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
        state.ResumeTiming();
    }
    state.counters["linhas"] = kProdutos;
    state.counters["pico_MiB"] = pico;
}

// The same journal rows and UPDATE by plain statements in one transaction: the journal in one
// INSERT ... SELECT.
void BM_ZerarSimples(benchmark::State& state) {
    kv::App& a = app();
    kv::Database& db = a.mercado();
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reporEstoque(a);
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        state.ResumeTiming();
        {
            kv::AnexoBanco journal(db, kv::caminhoMovimentacao(a.paths()));
            kv::Transaction t(db);
            db.exec(QStringLiteral("INSERT INTO %1 (DATA_MOVIMENTO, COD_PRODUTO, DESCRICAO, "
                                   "QTD_ANTERIOR, QTD_MOVIMENTO, QTD_FINAL, OPERADOR, MOTIVO, "
                                   "ORIGEM) SELECT '2026-03-10', COD_PRODUTO, DESCRICAO, "
                                   "ESTOQUEATUAL, 0, 0, ?, 'BALANÇO', 'BALANCO2' FROM PRODUTOS "
                                   "WHERE ESTOQUEATUAL <> 0")
                        .arg(journal.tabela(QStringLiteral("MOVIMENTACAO"))),
                    {a.state.codigo_operador});
            db.exec(
                QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 0, SALAO = 0, DEPOSITO = 0"));
            t.commit();
        }
        state.PauseTiming();
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
        state.ResumeTiming();
    }
    state.counters["linhas"] = kProdutos;
    state.counters["pico_MiB"] = pico;
}

BENCHMARK(BM_CargaJanela)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_CargaSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Procura)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ZerarEstoque)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ZerarSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv, [] { kv::bench::lojaCompartilhada().reset(); });
}
