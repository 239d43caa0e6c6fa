#pragma once

// The store a benchmark runs on: SQLite files, or a database of its own on the PostgreSQL
// server that KAVRON_BENCH_PG names as "socket-folder:port:user" (the format of
// KAVRON_TEST_PG), made fresh for the run and dropped at its end. Beside it, what the
// benchmarks share: the catalogues and histories they write, the months of sales logs, the
// bare reads they compare with, and the measure of a round's time and memory.

#include "gerador/gerador_vendas.h"
#include "memoria.h"
#include "platform/db.h"
#include "registers/pesquisa_produtos.h"
#include "setup/loja.h"
#include "startup/app.h"
#include "startup/journal.h"
#include "support/servidor_teste.h"
#include "support/test_store.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace kv::bench {

// A store made by criarLoja with `opcoes`, its main database open in app().mercado(). Must go
// before the QCoreApplication does: Qt's SQL drivers go with it.
class LojaBench {
public:
    explicit LojaBench(const OpcoesLoja& opcoes)
        : store_(std::make_unique<test::TestStore>(test::Bancos::Arquivos)) {
        if (const auto s = test::servidorDoAmbiente("KAVRON_BENCH_PG")) {
            banco_ = std::make_unique<test::BancoNoServidor>(*s);
            if (!gravarServidorBanco(store_->dataFolder(), banco_->servidor())) qFatal("BANCO.INI");
        }
        QString erro;
        if (!criarLoja(store_->programFolder(), opcoes, &erro))
            qFatal("criarLoja: %s", qPrintable(erro));
        if (!app().mercado().openShared(store_->data(QStringLiteral("MERCADO.mdb"))))
            qFatal("MERCADO.mdb: %s", qPrintable(app().mercado().lastError()));
    }
    LojaBench(const LojaBench&) = delete;
    LojaBench& operator=(const LojaBench&) = delete;

    test::TestStore& store() { return *store_; }
    App& app() { return store_->app(); }

private:
    // The store and its connections go before its database.
    std::unique_ptr<test::BancoNoServidor> banco_;
    std::unique_ptr<test::TestStore> store_;
};

// The store a program's benchmarks share, made on first use by one of the builders below and
// dropped by rodarBenchmarks at the program's end.
inline std::unique_ptr<LojaBench>& lojaCompartilhada() {
    static std::unique_ptr<LojaBench> loja;
    return loja;
}

// The shared store made with `opcoes` on first use, then readied once by `preparar`.
inline App& lojaCompartilhadaCom(const OpcoesLoja& opcoes,
                                 const std::function<void(App&)>& preparar) {
    std::unique_ptr<LojaBench>& l = lojaCompartilhada();
    if (!l) {
        l = std::make_unique<LojaBench>(opcoes);
        if (preparar) preparar(l->app());
    }
    return l->app();
}

// The demo store of `produtos` products on 10/03/2026, the manager signed in ("1<GERENTE>"
// with rights 11220001, level 2, 150 blank configuration items) before `preparar` runs.
inline App& lojaDemo(int produtos, const std::function<void(App&)>& preparar = {}) {
    OpcoesLoja opcoes;
    opcoes.demo = true;
    opcoes.produtos = produtos;
    opcoes.hoje = QDate(2026, 3, 10);
    return lojaCompartilhadaCom(opcoes, [&preparar](App& a) {
        lojaCompartilhada()->store().entrarComoGerente(QStringLiteral("11220001"));
        if (preparar) preparar(a);
    });
}

// A store without demo data on `hoje`, readied by `preparar`.
inline App& lojaVazia(const QDate& hoje, const std::function<void(App&)>& preparar = {}) {
    OpcoesLoja opcoes;
    opcoes.hoje = hoje;
    return lojaCompartilhadaCom(opcoes, preparar);
}

// A product of the numbered catalogues: the columns left null are not written.
struct ProdutoBench {
    QString descricao;
    QVariant grupo;
    QVariant fornecedor;
    QVariant unidade;
    QVariant custo; // ten-thousandths
    QVariant venda;
    QVariant sazonalidade;
};

// Products 1 to `n` (codes as codigoInterno makes them), `produto(i)` describing the i-th, in
// one transaction with one prepared statement.
inline void gravarProdutos(Database& db, int n, const std::function<ProdutoBench(int)>& produto) {
    Transaction t(db);
    QSqlQuery q = db.prepare(QStringLiteral(
        "INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, GRUPO, FORNECEDOR, UNIDADE, PRECOCOMPRA, "
        "PRECOVENDA, SAZONALIDADE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= n; ++i) {
        const ProdutoBench p = produto(i);
        for (const QVariant& v : {QVariant(codigoInterno(i)), QVariant(p.descricao), p.grupo,
                                  p.fornecedor, p.unidade, p.custo, p.venda, p.sazonalidade})
            q.addBindValue(v);
        runPrepared(q);
    }
    t.commit();
}

// "PRODUTO i" of group MERCEARIA in units, bought at 2.00 and sold at 3.00.
inline ProdutoBench produtoSimples(int i) {
    return {QStringLiteral("PRODUTO %1").arg(i),
            QStringLiteral("MERCEARIA"),
            {},
            QStringLiteral("UN"),
            qlonglong(20000),
            qlonglong(30000),
            {}};
}

// A store on `hoje` whose catalogue is `produtos` plain products (produtoSimples), then readied
// by `preparar`.
inline App& lojaDeProdutos(int produtos, const QDate& hoje,
                           const std::function<void(App&)>& preparar = {}) {
    return lojaVazia(hoje, [produtos, &preparar](App& a) {
        gravarProdutos(a.mercado(), produtos, produtoSimples);
        if (preparar) preparar(a);
    });
}

// "(0, ?), (1, ?), ..." numbering `dias` for a VALUES list, their texts added to `valores`.
inline QString diasNumerados(const QList<QDate>& dias, QVariantList& valores) {
    QStringList linhas;
    for (const QDate& dia : dias) {
        linhas << QStringLiteral("(%1, CAST(? AS TEXT))").arg(linhas.size());
        valores << dia.toString(Qt::ISODate);
    }
    return linhas.join(QStringLiteral(", "));
}

// Daily sales (DESEMPENHO) of every product, or of those `onde` keeps (a condition on the
// products "p"), on each of `dias`, in the order the daily writer leaves them: by product,
// then day. `quantidade` is an expression of d.i, the day's place in `dias` from 0.
inline void vendasDiarias(Database& db, const QList<QDate>& dias, const QString& quantidade,
                          const QString& onde = {}) {
    QVariantList valores;
    const QString lista = diasNumerados(dias, valores);
    db.exec(QStringLiteral("WITH d (i, dia) AS (VALUES %1) "
                           "INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) "
                           "SELECT p.COD_PRODUTO, d.dia, %2 FROM PRODUTOS p, d %3"
                           "ORDER BY p.COD_PRODUTO, d.dia")
                .arg(lista, quantidade,
                     onde.isEmpty() ? QString() : QStringLiteral("WHERE ") + onde + u' '),
            valores);
}

// A year of a store's movement before `hoje`, written in one transaction: each day
// `vendidosPorDia` products (a run of codes, every seventh from a random start) sold, with their
// DESEMPENHO and SAIDAS rows (two exits in three from the checkout, one from an order), and
// `entradasPorDia` invoice lines of random products, 20 to an invoice, from 40 suppliers; with
// `compras`, each line's purchase (MEDIACUSTO) and its journal row too. The codes and days are
// drawn from `sorte`.
struct MovimentoAno {
    QDate hoje;
    int dias = 365;
    int vendidosPorDia = 3'000;
    int entradasPorDia = 300;
    bool compras = false;
};
inline void gerarMovimentoAno(App& app, const MovimentoAno& m, QRandomGenerator& sorte) {
    Database& db = app.mercado();
    const QStringList codigos = db.textos(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS"));
    AnexoBanco diario(db, caminhoMovimentacao(app.paths()));
    Transaction t(db);
    QSqlQuery desempenho = db.prepare(
        QStringLiteral("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, ?)"));
    QSqlQuery saida = db.prepare(QStringLiteral(
        "INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, grupo, quantidade, data, "
        "origem) VALUES (?, 'PRODUTO', 39900, 'MERCEARIA', ?, ?, ?)"));
    QSqlQuery entrada = db.prepare(QStringLiteral(
        "INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, CODPRODUTO, "
        "DESCRICAO, QUANTIDADE, PRECOFINAL, PRECOVENDA) VALUES (?, ?, ?, '1', ?, ?, 'ITEM', ?, "
        "25000, 39900)"));
    QSqlQuery custo = db.prepare(
        QStringLiteral("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO) "
                       "VALUES (?, ?, '10:00:00', ?, 25000)"));
    QSqlQuery journal = db.prepare(
        QStringLiteral("INSERT INTO %1 (DATA_MOVIMENTO, COD_PRODUTO, DESCRICAO, QTD_ANTERIOR, "
                       "QTD_MOVIMENTO, QTD_FINAL, OPERADOR, MOTIVO, ORIGEM) VALUES (?, ?, "
                       "'ITEM', 0, ?, ?, 'GERENTE', 'Entrada', 'Nota')")
            .arg(diario.tabela(QStringLiteral("MOVIMENTACAO"))));
    for (int d = 1; d <= m.dias; ++d) {
        const QString dia = m.hoje.addDays(-d).toString(Qt::ISODate);
        const int inicio = int(sorte.bounded(codigos.size()));
        for (int i = 0; i < m.vendidosPorDia; ++i) {
            const QString& c = codigos.at((inicio + i * 7) % codigos.size());
            desempenho.addBindValue(c);
            desempenho.addBindValue(dia);
            desempenho.addBindValue(double(1 + i % 5));
            runPrepared(desempenho);
            saida.addBindValue(c);
            saida.addBindValue(double(1 + i % 5));
            saida.addBindValue(dia);
            saida.addBindValue(i % 3 ? QStringLiteral("PDV001") : QStringLiteral("Pedido 12"));
            runPrepared(saida);
        }
        for (int i = 0; i < m.entradasPorDia; ++i) {
            const QString& c = codigos.at(int(sorte.bounded(codigos.size())));
            const QString fornecedor = QStringLiteral("FORNECEDOR %1").arg(i % 40);
            const double quantidade = 6 + i % 12;
            entrada.addBindValue(QStringLiteral("%1").arg(i % 40, 14, 10, QLatin1Char('0')));
            entrada.addBindValue(fornecedor);
            entrada.addBindValue(QString::number(d * 100 + i / 20));
            entrada.addBindValue(dia);
            entrada.addBindValue(c);
            entrada.addBindValue(quantidade);
            runPrepared(entrada);
            if (!m.compras) continue;
            custo.addBindValue(c);
            custo.addBindValue(dia);
            custo.addBindValue(fornecedor);
            runPrepared(custo);
            for (const QVariant& v :
                 {QVariant(dia), QVariant(c), QVariant(quantidade), QVariant(quantidade)})
                journal.addBindValue(v);
            runPrepared(journal);
        }
    }
    t.commit();
}

// Removes a SQLite database file and the files SQLite keeps beside it.
inline void apagarBanco(const QString& caminho) {
    for (const char* sufixo : {"", "-wal", "-shm"})
        QFile::remove(caminho + QLatin1String(sufixo));
}

// A month of `eventos` checkout events over `produtos` written afresh to `caminho`.
inline void gerarMes(const QString& caminho, const QDate& mes, qint64 eventos,
                     const QList<gerador::ProdutoVenda>& produtos,
                     gerador::TipoPdv tipo = gerador::TipoPdv::Outro, quint32 semente = 20261214) {
    apagarBanco(caminho);
    QString erro;
    if (!gerador::gerarMesLogs(caminho, mes, eventos, produtos, tipo, semente, &erro))
        qFatal("gerarMesLogs: %s", qPrintable(erro));
}

// Every value of the rows left in `q`, as text, into one vector: the first `colunas` columns,
// or every column.
inline std::vector<QString> textosDe(QSqlQuery q, int colunas = -1) {
    std::vector<QString> textos;
    while (q.next()) {
        if (colunas < 0) colunas = q.record().count();
        for (int i = 0; i < colunas; ++i)
            textos.push_back(q.value(i).toString());
    }
    return textos;
}

// Every value of the rows left in `q` read and dropped (the first `colunas` columns, or every
// column); the rows read.
inline std::size_t lerValores(QSqlQuery q, int colunas = -1) {
    if (colunas < 0) colunas = q.record().count();
    std::size_t linhas = 0;
    while (q.next()) {
        for (int i = 0; i < colunas; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++linhas;
    }
    return linhas;
}

// The resident memory a stretch of work adds at its peak: iniciar() before it, medir() after;
// maximo() is the most over every stretch.
class PicoMemoria {
public:
    void iniciar() {
        zerarPico();
        antes_ = statusMiB("VmRSS:");
    }
    void medir() { maximo_ = std::max(maximo_, statusMiB("VmHWM:") - antes_); }
    double maximo() const { return maximo_; }

private:
    double antes_ = 0;
    double maximo_ = 0;
};

// One timed run: wall-clock seconds, the thread's processor seconds (less disturbed by other
// work on the machine) and the resident memory it added at its peak.
struct Medida {
    double segundos = 0;
    double cpu = 0;
    double picoMiB = 0;
};
template <typename F> Medida medirUmaVez(F&& trabalho) {
    PicoMemoria pico;
    pico.iniciar();
    QElapsedTimer relogio;
    relogio.start();
    const double cpu = cpuSegundos();
    trabalho();
    Medida m;
    m.cpu = cpuSegundos() - cpu;
    m.segundos = relogio.nsecsElapsed() / 1e9;
    pico.medir();
    m.picoMiB = pico.maximo();
    return m;
}

// The rounds of a benchmark's loop, each a medirUmaVez of `rodada`.
struct Rodadas {
    double segundos = 0; // every round
    double melhor = 0;   // the fastest
    std::int64_t vezes = 0;
    double picoMiB = 0; // the most a round added
    double media() const { return vezes == 0 ? 0 : segundos / double(vezes); }
};
template <typename F> Rodadas medirRodadas(benchmark::State& state, F&& rodada) {
    Rodadas r;
    for (auto _ : state) {
        const Medida m = medirUmaVez(rodada);
        r.segundos += m.segundos;
        r.melhor = r.vezes++ == 0 ? m.segundos : std::min(r.melhor, m.segundos);
        r.picoMiB = std::max(r.picoMiB, m.picoMiB);
    }
    return r;
}

// The rounds' mean against the sqlite3 tool's seconds for the same work: "sqlite3_ms",
// "vs_sqlite3" (ours over the tool's) and "pico_MiB".
inline void contraSqlite3(benchmark::State& state, const Rodadas& r, double ferramenta) {
    state.counters["sqlite3_ms"] = ferramenta * 1000;
    state.counters["vs_sqlite3"] = r.media() / ferramenta;
    state.counters["pico_MiB"] = r.picoMiB;
}

// What a benchmark program needs of Qt: its SQL drivers, or windows and painting too (drawn
// offscreen unless QT_QPA_PLATFORM says otherwise).
enum class AplicacaoBench { Console, Janelas };

// The main() of a benchmark program: the benchmarks run, then `fim` drops what the program
// keeps and the shared store goes, while Qt's SQL drivers are still there.
inline int rodarBenchmarks(int argc, char** argv, const std::function<void()>& fim,
                           AplicacaoBench tipo = AplicacaoBench::Console) {
    std::unique_ptr<QCoreApplication> aplicacao;
    if (tipo == AplicacaoBench::Janelas) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        aplicacao = std::make_unique<QApplication>(argc, argv);
    } else {
        aplicacao = std::make_unique<QCoreApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fim();
    lojaCompartilhada().reset();
    return 0;
}
inline int rodarBenchmarks(int argc, char** argv, AplicacaoBench tipo = AplicacaoBench::Console) {
    return rodarBenchmarks(
        argc, argv, [] {}, tipo);
}

} // namespace kv::bench
