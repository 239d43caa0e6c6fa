// The restore of "Descompactar arquivo" on archives of many entries:
// - "Recusar/5000": an archive of 5,000 "dados/N.MDB" entries (the shape that once took 899 s,
//   the archive opened again for every entry), refused whole on opening;
// - "Restaurar/1000": an archive at the limit of entries, 1,000 month logs of distinct months,
//   each unpacked, opened as a database and put in place;
// - "Ler/5000": the archive layer reading 5,000 entries of one opening.
// Run from a Release build: build/restzip_bench.

#include "analysis/schema.h"
#include "loja_bench.h"
#include "platform/archive.h"
#include "platform/db.h"
#include "pos/restzip.h"
#include "startup/app.h"
#include "support/test_store.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<kv::test::TestStore> lojaAberta;

kv::test::TestStore& loja() {
    if (!lojaAberta) lojaAberta = std::make_unique<kv::test::TestStore>();
    return *lojaAberta;
}

QString pasta(const QString& nome) {
    const QString p = loja().driveC() + QLatin1Char('/') + nome;
    QDir().mkpath(p);
    return p;
}

// A small sales log, the source of every entry.
QString logPequeno() {
    const QString caminho = pasta(QStringLiteral("ORIGEM")) + QStringLiteral("/log.MDB");
    if (QFile::exists(caminho)) return caminho;
    kv::Database db;
    if (!db.open(caminho, kv::Database::Open::Create))
        qFatal("log: %s", qPrintable(db.lastError()));
    kv::criarTabelaLogs(db);
    db.close();
    return caminho;
}

QString arquivo(const QString& nome, const QStringList& entradas) {
    const QString caminho = pasta(QStringLiteral("ZIPS")) + QLatin1Char('/') + nome;
    if (QFile::exists(caminho)) return caminho;
    QList<kv::zip::Entrada> lista;
    const QString origem = logPequeno();
    for (const QString& e : entradas)
        lista.append({e, origem, {}});
    QString erro;
    if (!kv::zip::gravarArquivo(caminho, lista, &erro)) qFatal("zip: %s", qPrintable(erro));
    return caminho;
}

QStringList numeradas(int n) {
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << QStringLiteral("dados/%1.MDB").arg(i);
    return r;
}

// Distinct months "dados/MMYY.MDB", as many as asked (at most 1,200).
QStringList meses(int n) {
    QStringList r;
    for (int ano = 0; ano < 100 && r.size() < n; ++ano)
        for (int mes = 1; mes <= 12 && r.size() < n; ++mes)
            r << QStringLiteral("dados/%1%2.MDB")
                     .arg(mes, 2, 10, QLatin1Char('0'))
                     .arg(ano, 2, 10, QLatin1Char('0'));
    return r;
}

void BM_Recusar(benchmark::State& state) {
    const QString zip = arquivo(QStringLiteral("NUMERADAS.ZIP"), numeradas(int(state.range(0))));
    for (auto _ : state) {
        const kv::ResultadoRestauracao r =
            kv::restaurarZipMovimento(loja().app().paths(), QStringLiteral("C:\\SUPER\\"), zip,
                                      [](const kv::SubstituicaoMovimento&) { return true; });
        if (r.situacao != kv::ResultadoRestauracao::Situacao::Erro) qFatal("não recusou");
    }
}
BENCHMARK(BM_Recusar)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_Restaurar(benchmark::State& state) {
    const QString zip = arquivo(QStringLiteral("MESES.ZIP"), meses(int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(pasta(QStringLiteral("SUPER/dados"))).removeRecursively();
        state.ResumeTiming();
        const kv::ResultadoRestauracao r =
            kv::restaurarZipMovimento(loja().app().paths(), QStringLiteral("C:\\SUPER\\"), zip,
                                      [](const kv::SubstituicaoMovimento&) { return true; });
        if (r.substituidos.size() != state.range(0)) qFatal("restaurar: %s", qPrintable(r.erro));
    }
}
BENCHMARK(BM_Restaurar)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Ler(benchmark::State& state) {
    const QString zip = arquivo(QStringLiteral("NUMERADAS.ZIP"), numeradas(int(state.range(0))));
    for (auto _ : state) {
        kv::zip::Leitor leitor(zip, {state.range(0), qint64(1) << 30, 500});
        for (qsizetype i = 0; i < leitor.entradas().size(); ++i)
            if (!leitor.ler(i)) qFatal("ler");
    }
}
BENCHMARK(BM_Ler)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv, [] { lojaAberta.reset(); });
}
