/*
 * Checks on a database server that two processes reserving the same kit at the same time lose none
 * of each other's stock changes. One test plays both parts: started normally, it creates the
 * store, launches two copies of itself and checks the totals; started as a copy, it only runs the
 * reservation loop. The totals are exact, so a single overwritten update shows as a difference.
 */
#include "product/composicao.h"
#include "setup/loja.h"
#include "startup/app.h"
#include "startup/journal.h"
#include "support/duas_copias.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// Two copies of the program on two machines assemble the same kit at once: each reads the
// stock, computes the new one and writes it back.
constexpr int kReservasPorCopia = 500;
const QString kKitConcorrencia = QStringLiteral("000000000777");
const QString kComponente = QStringLiteral("100000000001");

void reservarComoCopia(const QString& pasta, const QString& copia) {
    // Each copy builds its own App and connection over the shared folder, so the two have only the
    // database in common.
    App app(Paths(pasta, pasta + QStringLiteral("/C")), std::make_unique<test::ScriptedDialogs>(),
            std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 10), QTime(9, 30))));
    app.state.nome_operador = QStringLiteral("COPIA ") + copia;
    app.state.codigo_operador = app.state.nome_operador;
    ASSERT_TRUE(app.mercado().openShared(app.paths().data(QStringLiteral("MERCADO.mdb"))))
        << app.mercado().lastError().toStdString();
    test::esperarOutraCopia();
    for (int i = 0; i < kReservasPorCopia; ++i) {
        // As the editor does: the composition read, then the reservation over it.
        const ResultadoReserva r = reservarComposicao(
            app, kKitConcorrencia, composicaoGravada(app.mercado(), kKitConcorrencia),
            {{kComponente, 2}}, 1);
        ASSERT_TRUE(r.concluida) << r.falha.toStdString();
    }
}

TEST(ConcorrenciaNoServidor, TwoCopiesChangingOneStockLoseNoChange) {
    // This branch has to come before the set-up, or each copy would create a store and launch
    // copies in turn.
    if (const QString copia = test::copiaAtual(); !copia.isEmpty()) {
        reservarComoCopia(test::pastaDaCopia(), copia);
        return;
    }
    KV_PRECISA_SERVIDOR();
    TestStore store;
    QString erro;
    ASSERT_TRUE(store.criarLoja({}, &erro)) << erro.toStdString();
    {
        Database db;
        ASSERT_TRUE(db.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
        const char* insercao = "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                               "ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, NA_COMPOSICAO_BAIXEI) "
                               "VALUES (?, '0', ?, 'UN', ?, ?, 0, 10000, 0)";
        db.exec(insercao, {kKitConcorrencia, QStringLiteral("CESTA"), 0.0, 0.0});
        // The starting stock must cover every reservation: 2 copies x 500 x 2 units take 2000 of
        // the 5000.
        db.exec(insercao, {kComponente, QStringLiteral("ARROZ"), 5000.0, 5000.0});
    }
    // The text must match this test's suite and name exactly; renaming the test means changing it
    // here too.
    test::rodarDuasCopias(
        QStringLiteral("ConcorrenciaNoServidor.TwoCopiesChangingOneStockLoseNoChange"),
        store.programFolder());

    Database db;
    ASSERT_TRUE(db.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
    auto estoque = [&](const QString& codigo) {
        return db.scalar("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?", {codigo})
            .toDouble();
    };
    constexpr int kTotal = 2 * kReservasPorCopia;
    // With 1000 reservations the kit ends at 1000 and the component at 5000 - 2000 = 3000. If both
    // copies read 10 and each wrote 11, the kit would end one short.
    EXPECT_DOUBLE_EQ(estoque(kKitConcorrencia), kTotal);
    EXPECT_DOUBLE_EQ(estoque(kComponente), 5000.0 - 2 * kTotal);
    EXPECT_DOUBLE_EQ(db.scalar("SELECT NA_COMPOSICAO_BAIXEI FROM PRODUTOS WHERE COD_PRODUTO = ?",
                               {kKitConcorrencia})
                         .toDouble(),
                     kTotal);
    Database journal;
    ASSERT_TRUE(journal.openShared(caminhoMovimentacao(store.app().paths())));
    // Each reservation writes two rows, one for the kit and one for its component, which makes
    // 2000.
    EXPECT_EQ(journal.scalar("SELECT count(*) FROM MOVIMENTACAO").toInt(), 2 * kTotal);
}

} // namespace
