// The best-price grid on a model of 1,000 lines answered by 10 suppliers, each product with a
// year of purchases and daily sales: `melhorpreco` with the purchases and sales, without them,
// and the window's whole listing, against the listing's bare statements read by a plain loop.
// The listing should stay within 2x of its bare statements. Run from a Release build:
// build/estcot3_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are
// on that server.

#include "loja_bench.h"

#include "common/recording_runner.h"
#include "pricing/cotacao.h"
#include "pricing/estcot3.h"
#include "pricing/melhores_precos.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSqlQuery>
#include <vector>

namespace {

using namespace kv;

constexpr int kLinhas = 1'000;
constexpr int kFornecedores = 10;
const QString kModelo = QStringLiteral("MAIO");

// Each product on a line of the model, answered by every supplier, with a purchase a month and
// a year of daily sales.
void prepararCotacao(App& app) {
    Database& db = app.mercado();
    gravarModelos(db, {{QStringLiteral("ABRIL"), false}, {kModelo, true}});
    Transaction t(db);
    QSqlQuery linha = db.prepare(QStringLiteral(
        "INSERT INTO COTACAOPROD (MODELO, LINHA, CODIGO, PRODUTO, ULTIMOPRECO, ULTIMADATA) "
        "VALUES (?, ?, ?, ?, 20000, '2026-02-01')"));
    QSqlQuery resposta = db.prepare(
        QStringLiteral("INSERT INTO COTACAO (MODELO, FORNECEDOR, CODIGO, DESCRICAO, ULTIMOPRECO, "
                       "PRECOOFERECIDO, DATACOTACAO) VALUES (?, ?, ?, ?, 20000, ?, '2026-03-09')"));
    QSqlQuery compra = db.prepare(QStringLiteral(
        "INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, "
        "QUANTIDADE, NOTAFISCAL) VALUES (?, ?, '10:00:00', 'ATACADO', 20000, 12, ?)"));
    const QDate hoje(2026, 3, 10);
    for (int i = 1; i <= kLinhas; ++i) {
        const QString c = codigoInterno(i);
        for (const QVariant& v :
             QVariantList{kModelo, i, c + QLatin1Char('0'), QStringLiteral("PRODUTO %1").arg(i)})
            linha.addBindValue(v);
        runPrepared(linha);
        for (int f = 0; f < kFornecedores; ++f) {
            for (const QVariant& v :
                 QVariantList{kModelo, QStringLiteral("FORNECEDOR %1").arg(f), c + QLatin1Char('0'),
                              QStringLiteral("PRODUTO %1").arg(i),
                              qlonglong(19000 + ((i * 7 + f * 13) % 10) * 200)})
                resposta.addBindValue(v);
            runPrepared(resposta);
        }
        for (int m = 0; m < 12; ++m) {
            compra.addBindValue(c);
            compra.addBindValue(hoje.addDays(-30 * m - i % 30).toString(Qt::ISODate));
            compra.addBindValue(QString::number(i * 100 + m));
            runPrepared(compra);
        }
    }
    QList<QDate> ano;
    for (int d = 0; d < 365; ++d)
        ano << hoje.addDays(-d);
    bench::vendasDiarias(db, ano, QStringLiteral("1"));
    t.commit();
}

App& loja() {
    return bench::lojaDeProdutos(kLinhas, QDate(2026, 3, 10), prepararCotacao);
}

void listar(benchmark::State& state, bool semCompras) {
    Database& db = loja().mercado();
    std::size_t linhas = 0;
    for (auto _ : state) {
        const MelhoresPrecos m = melhorPreco(db, kModelo, {semCompras});
        linhas = m.linhas.size();
        benchmark::DoNotOptimize(m.linhas.data());
    }
    state.counters["linhas"] = double(linhas);
}

void BM_MelhorPreco(benchmark::State& state) {
    listar(state, false);
}

void BM_MelhorPrecoSemCompras(benchmark::State& state) {
    listar(state, true);
}

// The window's "&Listar": the listing laid into the grid.
void BM_JanelaListar(benchmark::State& state) {
    App& app = loja();
    test::RecordingRunner processos;
    estcot3 janela(app, processos);
    janela.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        janela.Command2->click();
        benchmark::DoNotOptimize(janela.grid1->maxRows());
    }
    state.counters["linhas"] = double(janela.grid1->maxRows());
}

// The listing's statements alone: each read by a plain loop into a vector of values.
void BM_ConsultasNuas(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t valores = 0;
    for (auto _ : state) {
        std::vector<QVariant> v;
        QStringList codigos;
        QSqlQuery linhas = db.query(QStringLiteral("SELECT CODIGO, PRODUTO, ULTIMOPRECO, "
                                                   "ULTIMADATA FROM COTACAOPROD WHERE MODELO = ? "
                                                   "ORDER BY LINHA"),
                                    {kModelo});
        while (linhas.next()) {
            codigos << linhas.value(0).toString();
            for (int i = 1; i < 4; ++i)
                v.push_back(linhas.value(i));
        }
        v.push_back(db.scalar(QStringLiteral("SELECT 1 FROM COTACAO LIMIT 1")));
        for (const QString& f : db.textos(QString::fromLatin1(kSqlFornecedoresDoModelo), {kModelo}))
            v.push_back(f);
        QSqlQuery respostas = db.query(QString::fromLatin1(kSqlRespostasDoModelo), {kModelo});
        while (respostas.next())
            for (int i = 0; i < 8; ++i)
                v.push_back(respostas.value(i));
        for (const QString& c : codigos) {
            const QString produto = c.left(12);
            for (const QVariant& x : db.linha(QString::fromLatin1(kSqlProdutoDaLinha), {produto}))
                v.push_back(x);
            const QVariant dia = db.scalar(QString::fromLatin1(kSqlUltimaCompra), {produto});
            v.push_back(dia);
            v.push_back(db.scalar(QString::fromLatin1(kSqlVendidosDesde), {produto, dia}));
        }
        valores = v.size();
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["valores"] = double(valores);
}

BENCHMARK(BM_MelhorPreco)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_MelhorPrecoSemCompras)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_JanelaListar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ConsultasNuas)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return bench::rodarBenchmarks(argc, argv, bench::AplicacaoBench::Janelas);
}
