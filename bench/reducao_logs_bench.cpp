// The reduction of ten days out of a month of 5,000,000 checkout events, against the sqlite3
// tool's run of the same DELETE on a fresh copy of the same file in the same run: the counter
// "vs_sqlite3" is our mean time over the tool's. Each run starts from its own copy of the month,
// made outside the timing. Run from a Release build: build/reducao_logs_bench.

#include "analysis/logs_mes.h"
#include "gerador/gerador_vendas.h"
#include "loja_bench.h"
#include "pos/reducao_logs.h"
#include "sqlite3_ferramenta.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr qint64 kEventos = 5'000'000;
constexpr int kProdutos = 30'000;
const QDate kMes(2026, 3, 1);
const QDate kUltimo(2026, 3, 10);

// The store: 30,000 products to sell.
kv::App& app() {
    return kv::bench::lojaDeProdutos(kProdutos, QDate(2026, 4, 2), [](kv::App& a) {
        a.state.nome_operador = QStringLiteral("1<GERENTE>11220001");
    });
}

QString caminhoMes() {
    return kv::caminhoMesLogs(app().paths(), kv::mesAnoArquivo(kMes));
}

// The big month, written once per run; every reduction works on a copy of it.
QString caminhoMestre;
const QString& mestre() {
    QString& caminho = caminhoMestre;
    if (caminho.isEmpty()) {
        caminho = app().paths().data(QStringLiteral("MESTRE.MDB"));
        kv::bench::gerarMes(caminho, kMes, kEventos, kv::gerador::catalogoVendas(app().mercado()));
    }
    return caminho;
}

void copiar(const QString& destino) {
    kv::bench::apagarBanco(destino);
    if (!QFile::copy(mestre(), destino)) qFatal("cópia de %s", qPrintable(mestre()));
}

// The sqlite3 tool's run of the same delete on a fresh copy; its seconds.
double sqlite3() {
    const QString copia = app().paths().data(QStringLiteral("COPIA.MDB"));
    copiar(copia);
    const QString sql =
        QStringLiteral("DELETE FROM LOGS WHERE DATA >= '%1' AND DATA < '%2'")
            .arg(kMes.toString(Qt::ISODate), kUltimo.addDays(1).toString(Qt::ISODate));
    const double segundos = sqlite3Ferramenta(copia, sql, 1);
    kv::bench::apagarBanco(copia);
    return segundos;
}

void BM_ReduzirDezDias(benchmark::State& state) {
    app();
    mestre();
    double nosso = 0, ferramenta = 0;
    std::int64_t vezes = 0, apagados = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copiar(caminhoMes());
        state.ResumeTiming();
        QElapsedTimer relogio;
        relogio.start();
        const kv::ResultadoReducao r =
            kv::reduzir(app(), kMes.toString(QStringLiteral("dd/MM/yyyy")),
                        kUltimo.toString(QStringLiteral("dd/MM/yyyy")));
        nosso += relogio.nsecsElapsed() / 1e9;
        state.PauseTiming();
        if (r.situacao != kv::ResultadoReducao::Situacao::Reduzido)
            qFatal("reduzir: %s", qPrintable(r.erro));
        apagados = r.logsApagados;
        ferramenta += sqlite3();
        ++vezes;
        state.ResumeTiming();
    }
    kv::bench::apagarBanco(caminhoMes());
    state.counters["linhas_apagadas"] = double(apagados);
    state.counters["sqlite3_ms"] = ferramenta / double(vezes) * 1000;
    state.counters["vs_sqlite3"] = nosso / ferramenta;
}

BENCHMARK(BM_ReduzirDezDias)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv, [] {
        if (!caminhoMestre.isEmpty()) kv::bench::apagarBanco(caminhoMestre);
    });
}
