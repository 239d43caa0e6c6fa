#pragma once

// The store a benchmark runs on: SQLite files, or a database of its own on the PostgreSQL
// server that KAVRON_BENCH_PG names as "socket-folder:port:user" (the format of
// KAVRON_TEST_PG), made fresh for the run and dropped at its end.

#include "platform/db.h"
#include "setup/loja.h"
#include "startup/app.h"
#include "support/servidor_teste.h"
#include "support/test_store.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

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

// The demo store of `produtos` products on 10/03/2026 that a program's benchmarks share, made on
// first use with a level-2 operator and 150 empty configuration items, then readied once by
// `preparar`. The program's end drops it through lojaCompartilhada().
inline std::unique_ptr<LojaBench>& lojaCompartilhada() {
    static std::unique_ptr<LojaBench> loja;
    return loja;
}
inline App& lojaDemo(int produtos, const std::function<void(App&)>& preparar = {}) {
    std::unique_ptr<LojaBench>& l = lojaCompartilhada();
    if (!l) {
        OpcoesLoja opcoes;
        opcoes.demo = true;
        opcoes.produtos = produtos;
        opcoes.hoje = QDate(2026, 3, 10);
        l = std::make_unique<LojaBench>(opcoes);
        App& a = l->app();
        a.state.nivel_operador = 2;
        a.state.codigo_operador = a.state.nome_operador = QStringLiteral("1<GERENTE>11220001");
        a.state.itens_configuracao = QStringList(150, QString());
        if (preparar) preparar(a);
    }
    return l->app();
}

// A store on `hoje` whose catalogue is `produtos` plain products (codes 1 to `produtos`, one
// group, one cost and price), made on first use and shared as lojaDemo's is.
inline App& lojaDeProdutos(int produtos, const QDate& hoje) {
    std::unique_ptr<LojaBench>& l = lojaCompartilhada();
    if (!l) {
        OpcoesLoja opcoes;
        opcoes.hoje = hoje;
        l = std::make_unique<LojaBench>(opcoes);
        Database& db = l->app().mercado();
        Transaction t(db);
        QSqlQuery q = db.prepare(QStringLiteral(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, GRUPO, UNIDADE, PRECOCOMPRA, "
            "PRECOVENDA) VALUES (?, ?, 'MERCEARIA', 'UN', 20000, 30000)"));
        for (int i = 1; i <= produtos; ++i) {
            q.addBindValue(QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("PRODUTO %1").arg(i));
            runPrepared(q);
        }
        t.commit();
    }
    return l->app();
}

// What a benchmark program needs of Qt: its SQL drivers, or windows and painting too (drawn
// offscreen unless QT_QPA_PLATFORM says otherwise).
enum class AplicacaoBench { Console, Janelas };

// The main() of a benchmark program on stores: the benchmarks run, then `fim` drops the stores
// while Qt's SQL drivers are still there.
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
    return 0;
}

} // namespace kv::bench
