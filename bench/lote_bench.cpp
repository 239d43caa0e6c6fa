// The batch tab of the product record over a catalogue of 100,000 products with five purchases
// each: a search of 20,000 products (one season) with the latest purchase, put into the result
// grid and its loaded copy, against the bare statement read by a plain loop; and the save of
// 5,000 changed costs (row, flags, price and cost history) against the same rows written by
// plain set-based statements in one transaction. The search should stay within 3x, the save
// within 1.5x. Run from a Release build: build/lote_bench; with
// KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are on that server.

#include "loja_bench.h"
#include "memoria.h"
#include "platform/grid.h"
#include "product/lote.h"
#include "product/sazonalidade.h"
#include "startup/app.h"

#include <QDateTime>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kProdutos = 100'000;
constexpr int kMarcados = 20'000;
constexpr int kGravados = 5'000;
const QString kSazonalidade = QStringLiteral("BENCH");

// Every fifth product in the season; five purchases a month apart for every product.
void prepararCatalogo(kv::Database& db, const QDate& hoje) {
    kv::Transaction t(db);
    QStringList codigos =
        db.textos(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY COD_PRODUTO"));
    QSqlQuery marcar =
        db.prepare(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = ? WHERE COD_PRODUTO = ?"));
    for (qsizetype i = 0; i < codigos.size(); i += kProdutos / kMarcados) {
        marcar.addBindValue(kSazonalidade + QLatin1Char('-'));
        marcar.addBindValue(codigos.at(i));
        kv::runPrepared(marcar);
    }
    for (int mes = 0; mes < 5; ++mes)
        db.exec(QStringLiteral("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, "
                               "PRECO, NOTAFISCAL) SELECT COD_PRODUTO, ?, '10:00:00', FORNECEDOR, "
                               "PRECOCOMPRA, '1' FROM PRODUTOS"),
                {hoje.addDays(-30 * mes - 1).toString(Qt::ISODate)});
    t.commit();
}

kv::App& app() {
    return kv::bench::lojaDemo(
        kProdutos, [](kv::App& a) { prepararCatalogo(a.mercado(), a.clock().today()); });
}

kv::CriteriosLote criterios() {
    kv::CriteriosLote c;
    c.sazonalidades = {kSazonalidade};
    c.data_compra = true;
    return c;
}

// The search as the tab runs it: the rows into grid4 and GRID6.
void BM_PesquisaLote(benchmark::State& state) {
    kv::App& a = app();
    kv::Grid grid4;
    kv::Grid GRID6;
    grid4.setMaxCols(22);
    GRID6.setMaxCols(21);
    double pico = 0;
    std::size_t linhas = 0;
    for (auto _ : state) {
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        const kv::PesquisaLote r = kv::pesquisarLote(a.mercado(), criterios());
        const int n = static_cast<int>(r.linhas.size());
        grid4.clear();
        GRID6.clear();
        grid4.setMaxRows(n);
        GRID6.setMaxRows(n);
        for (int i = 0; i < n; ++i) {
            const kv::LinhaLote& l = r.linhas[static_cast<std::size_t>(i)];
            const QStringList textos = kv::textosLinhaLote(l, QString::number(l.quantidade));
            grid4.setRowTexts(i + 1, textos, 2);
            GRID6.setRowTexts(i + 1, textos, 1);
        }
        linhas = r.linhas.size();
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
    }
    state.counters["linhas"] = double(linhas);
    state.counters["pico_MiB"] = pico;
}

// The same statement read to the end by a plain loop.
void BM_SelectSimples(benchmark::State& state) {
    kv::App& a = app();
    QVariantList params;
    const QString sql = kv::consultaLote(a.mercado(), criterios(), params);
    std::size_t linhas = 0;
    for (auto _ : state) {
        QSqlQuery q = a.mercado().stream(sql, params);
        linhas = 0;
        while (q.next()) {
            for (int i = 0; i < 20; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++linhas;
        }
    }
    state.counters["linhas"] = double(linhas);
}

std::vector<kv::LinhaGravacaoLote> linhasGravacao() {
    std::vector<kv::LinhaGravacaoLote> linhas;
    for (const kv::LinhaLote& l : kv::pesquisarLote(app().mercado(), criterios()).linhas) {
        if (linhas.size() == kGravados) break;
        linhas.push_back({l, l, false, false});
    }
    return linhas;
}

// Each pass changes every cost by a cent up or down.
void BM_GravarLote(benchmark::State& state) {
    kv::App& a = app();
    std::vector<kv::LinhaGravacaoLote> linhas = linhasGravacao();
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (kv::LinhaGravacaoLote& l : linhas)
            l.atual.custo = l.carregada.custo + kv::Money::fromCents(1);
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        state.ResumeTiming();
        const kv::ResultadoLote r = kv::gravarLote(a, {linhas, false, false, {}});
        if (!r.ok) state.SkipWithError(qPrintable(r.mensagem));
        state.PauseTiming();
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
        for (std::size_t i = 0; i < linhas.size(); ++i)
            linhas[i].carregada = linhas[i].atual = r.gravadas[i];
        state.ResumeTiming();
    }
    state.counters["linhas"] = double(linhas.size());
    state.counters["pico_MiB"] = pico;
}

// The same rows written by plain set-based statements in one transaction: the values into a
// scratch table by multi-row INSERTs and one UPDATE ... FROM, the price and cost history rows by
// multi-row INSERTs.
void BM_UpdatesSimples(benchmark::State& state) {
    kv::App& a = app();
    kv::Database& db = a.mercado();
    const std::vector<kv::LinhaGravacaoLote> linhas = linhasGravacao();
    const QStringList colunas = {
        QStringLiteral("CODIGO"),   QStringLiteral("DESCRICAO"), QStringLiteral("GRUPO"),
        QStringLiteral("SITUACAO"), QStringLiteral("CUSTO"),     QStringLiteral("VENDA"),
        QStringLiteral("PROMOCAO"), QStringLiteral("ATIVA"),     QStringLiteral("NCM"),
        QStringLiteral("ALIQ_NAC"), QStringLiteral("ALIQ_IMP"),  QStringLiteral("PIS"),
        QStringLiteral("COFINS"),   QStringLiteral("IPI"),       QStringLiteral("CFOP"),
        QStringLiteral("GENERO")};
    qint64 passo = 0;
    for (auto _ : state) {
        ++passo;
        const QDateTime agora = a.clock().now();
        const QString dia = agora.date().toString(Qt::ISODate);
        const QString hora = agora.time().toString(QStringLiteral("HH:mm:ss"));
        std::vector<QVariantList> valores, precos, custos;
        for (const kv::LinhaGravacaoLote& linha : linhas) {
            const kv::LinhaLote& l = linha.atual;
            const kv::Money custo = l.custo + kv::Money::fromUnits(passo);
            valores.push_back({l.codigo, l.descricao, l.grupo, l.situacao_tributaria, custo.toDb(),
                               l.venda.toDb(), l.promocao.toDb(), l.ativa, l.ncm, l.aliq_nac.toDb(),
                               l.aliq_imp.toDb(), l.pis, l.cofins, l.ipi, l.cfop, l.genero});
            precos.push_back({l.codigo, l.descricao, l.fornecedor,
                              agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), l.venda.toDb(),
                              l.custo.toDb(), l.venda.toDb(), custo.toDb()});
            custos.push_back({l.codigo, dia, hora, l.fornecedor, custo.toDb(), QStringLiteral("")});
        }
        kv::Transaction t(db);
        db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS BENCH_LOTE (CODIGO TEXT PRIMARY "
                               "KEY, DESCRICAO TEXT, GRUPO TEXT, SITUACAO TEXT, CUSTO INTEGER, "
                               "VENDA INTEGER, PROMOCAO INTEGER, ATIVA INTEGER, NCM TEXT, "
                               "ALIQ_NAC INTEGER, ALIQ_IMP INTEGER, PIS TEXT, COFINS TEXT, "
                               "IPI TEXT, CFOP TEXT, GENERO TEXT)"));
        db.exec(QStringLiteral("DELETE FROM BENCH_LOTE"));
        db.inserirLinhas(QStringLiteral("BENCH_LOTE"), colunas, valores);
        db.exec(QStringLiteral(
            "UPDATE PRODUTOS SET DESCRICAO = V.DESCRICAO, GRUPO = V.GRUPO, "
            "SITUACAOTRIBUTARIA = V.SITUACAO, PRECOCOMPRA = V.CUSTO, PRECOVENDA = V.VENDA, "
            "PRECOPROMOCAO = V.PROMOCAO, PROMOCAOATIVA = V.ATIVA, NCM = V.NCM, "
            "ALIQ_NAC = V.ALIQ_NAC, ALIQ_IMP = V.ALIQ_IMP, PIS = V.PIS, COFINS = V.COFINS, "
            "IPI = V.IPI, CFOP = V.CFOP, GENERO = V.GENERO, METODO = 1, ETIQUETAS = 1, "
            "IMPRESSO = 0 FROM BENCH_LOTE V WHERE PRODUTOS.COD_PRODUTO = V.CODIGO"));
        db.inserirLinhas(QStringLiteral("TODOSOSPRECOS"),
                         {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                          QStringLiteral("FORNECEDOR"), QStringLiteral("DATA"),
                          QStringLiteral("PRECOVENDAANTERIOR"),
                          QStringLiteral("PRECOCUSTOANTERIOR"), QStringLiteral("PRECOVENDAATUAL"),
                          QStringLiteral("PRECOCUSTOATUAL")},
                         precos);
        db.inserirLinhas(QStringLiteral("MEDIACUSTO"),
                         {QStringLiteral("COD_PRODUTO"), QStringLiteral("DATA"),
                          QStringLiteral("AGORA"), QStringLiteral("FORNECEDOR"),
                          QStringLiteral("PRECO"), QStringLiteral("NOTAFISCAL")},
                         custos);
        t.commit();
    }
    state.counters["linhas"] = double(linhas.size());
}

BENCHMARK(BM_PesquisaLote)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SelectSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_GravarLote)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_UpdatesSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(
        argc, argv, [] { kv::bench::lojaCompartilhada().reset(); },
        kv::bench::AplicacaoBench::Janelas);
}
