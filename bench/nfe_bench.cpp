// Reading an NF-e of 2,000 items (a sample's items repeated) against the 100,000-product demo
// catalogue: from the monitor's answer to the filled working copy (the answer read into memory,
// every item matched and its row written, the closing passes and totals), beside a bare loop of
// the same prepared look-ups. The reading should take under 1 s and within 3 times the bare
// loop. Run from a Release build: build/nfe_bench; with KAVRON_BENCH_PG="socket-folder:port:user"
// the store's databases are on that server.

#include "invoices/leitura_nfe.h"
#include "invoices/nota_trabalho.h"
#include "loja_bench.h"
#include "platform/grid_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProdutos = 100'000;
constexpr int kItens = 2'000;
constexpr qint64 kFornecedor = 1;

// The monitor's answer and the invoice it reads to.
struct Leitura {
    QByteArray resposta;
    kv::NfeLida nfe;
};
Leitura& leitura() {
    static Leitura l;
    return l;
}

// The sample's items repeated to 2,000: a quarter found through the supplier's item code, half
// through the barcode, a quarter new products.
void prepararLeitura(kv::App& app) {
    // The source file's path is relative to the build folder, where the program lies.
    const QDir fontes =
        QFileInfo(
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(__FILE__)))
            .dir();
    QFile amostra(fontes.filePath(
        QStringLiteral("../tests/data/nfe/35180834128745000152550010000474281920007498-nfe.xml")));
    if (!amostra.open(QIODevice::ReadOnly)) qFatal("amostra");
    QString erro;
    const auto lida = kv::lerXmlNfe(amostra.readAll(), &erro);
    if (!lida || lida->itens.isEmpty()) qFatal("amostra: %s", qPrintable(erro));
    kv::NfeLida nfe = *lida;
    nfe.itens.clear();
    kv::Database& db = app.mercado();
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO FROM PRODUTOS "
                                          "ORDER BY COD_PRODUTO LIMIT ?"),
                           {kItens});
    QStringList codigos;
    while (q.next())
        codigos << q.value(0).toString() + q.value(1).toString();
    kv::Transaction t(db);
    for (int n = 1; n <= kItens; ++n) {
        kv::ItemNfe item = lida->itens.at((n - 1) % lida->itens.size());
        item.nItem = QString::number(n);
        item.cProd = QStringLiteral("F-%1").arg(n);
        item.cEAN = item.cEANTrib = QStringLiteral("SEM GTIN");
        const QString codigo = codigos.at(n - 1);
        if (n % 4 == 1)
            db.exec(QStringLiteral("INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, "
                                   "COD_PRODUTO) VALUES (?, ?, ?)"),
                    {kFornecedor, item.cProd, QString::number(codigo.toLongLong())});
        else if (n % 4 != 0)
            item.cEAN = codigo;
        nfe.itens << item;
    }
    t.commit();
    leitura() = {kv::respostaLeitura(nfe), nfe};
}

kv::App& app() {
    return kv::bench::lojaDemo(kProdutos, prepararLeitura);
}

void BM_LeituraCompleta(benchmark::State& state) {
    kv::App& a = app();
    const Leitura& l = leitura();
    for (auto _ : state) {
        kv::GridModel celulas;
        kv::NotaTrabalho nota(a, celulas);
        const kv::NfeLida nfe = kv::lerNfe(kv::IniMemoria(l.resposta));
        const auto novos =
            kv::leitura_nfe::preencherItens(nota, a.mercado(), nfe, kFornecedor, nota.opcoes());
        if (nota.linhasItens() != kItens || novos.size() != kItens / 4)
            state.SkipWithError("itens");
        benchmark::DoNotOptimize(novos);
    }
}
BENCHMARK(BM_LeituraCompleta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The answer read into memory, without the look-ups.
void BM_RespostaSomente(benchmark::State& state) {
    app();
    const Leitura& l = leitura();
    for (auto _ : state) {
        const kv::NfeLida nfe = kv::lerNfe(kv::IniMemoria(l.resposta));
        if (nfe.itens.size() != kItens) state.SkipWithError("resposta");
        benchmark::DoNotOptimize(nfe);
    }
}
BENCHMARK(BM_RespostaSomente)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The look-ups alone: each item matched with the same prepared statements.
void BM_ConsultasSomente(benchmark::State& state) {
    kv::Database& db = app().mercado();
    const Leitura& l = leitura();
    for (auto _ : state) {
        kv::leitura_nfe::CasadorItens casador(db, kFornecedor);
        int cadastrados = 0;
        for (const kv::ItemNfe& item : l.nfe.itens)
            cadastrados += casador.casar(item).cadastrado() ? 1 : 0;
        if (cadastrados != kItens - kItens / 4) state.SkipWithError("consultas");
        benchmark::DoNotOptimize(cadastrados);
    }
}
BENCHMARK(BM_ConsultasSomente)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
