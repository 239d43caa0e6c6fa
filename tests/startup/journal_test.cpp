/*
 * Checks the two ways a stock movement gets into the journal. registrar_movimentacao() works from
 * the App and reports a failure as false plus a critical message. AnexoMovimentacao attaches the
 * journal to a database the caller already has open, so the row shares the transaction of the
 * stock change and a failure arrives as DbError. Neither way creates the journal, which is why
 * tests that expect a row call criarJournal() first.
 */
#include "startup/journal.h"

#include "support/banco_teste.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

class JournalTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it. The connection is
    // local, so none is kept open for the test.
    void criarJournal() {
        Database db;
        ASSERT_TRUE(db.openShared(caminho(), Database::Open::Create));
        criarEsquemaMovimentacao(db);
    }
    QString caminho() { return caminhoMovimentacao(store.app().paths()); }
    // Counts through a connection of its own. A journal that cannot be opened gives -1, which
    // keeps it distinct from an empty one.
    int linhas() {
        Database db;
        return db.openShared(caminho()) ? db.scalar("SELECT count(*) FROM MOVIMENTACAO").toInt()
                                        : -1;
    }
    TestStore store;
};

TEST_F(JournalTest, ModesGiveTheFinalQuantity) {
    criarJournal();
    struct Caso {
        const char* nome;
        int modo;
        double anterior;
        double movimento;
        QVariant anteriorGravado;
        QVariant movimentoGravado;
        QVariant final_;
    };
    // An invalid QVariant stands for a NULL QTD_FINAL, expected when the mode is not 0, 1 or 2.
    const QVariant vazio;
    // Both quantities are rounded to three decimals before the arithmetic: 2.12349 and 1.0006
    // become 2.123 and 1.001, giving 1.122. Subtracting first would give 1.12289, which rounds to
    // 1.123.
    const Caso casos[] = {
        {"add", 0, 10, 4, 10.0, 4.0, 14.0},
        {"subtract", 1, 10, 4, 10.0, 4.0, 6.0},
        {"set", 2, 10, 4, 10.0, 4.0, 4.0},
        {"set to zero", 2, -3.5, 0, -3.5, 0.0, 0.0},
        {"unknown mode", 3, 10, 4, 10.0, 4.0, vazio},
        {"rounded to three decimals", 0, 0.1 + 0.2, -0.3, 0.3, -0.3, 0.0},
        {"weighed quantities", 1, 2.12349, 1.0006, 2.123, 1.001, 1.122},
    };
    App& app = store.app();
    for (const Caso& c : casos) {
        // The apostrophe in the description must reach the table unchanged, so the text cannot be
        // pasted raw into the SQL.
        ASSERT_TRUE(registrar_movimentacao(app, "789100000001", QStringLiteral("AÇÚCAR D'OURO"),
                                           c.anterior, c.movimento, "Ajuste estoque",
                                           "1<GERENTE>11111111", "Cadastro de produtos", c.modo))
            << c.nome;
        // Each call writes one row, read and then cleared for the next case.
        Database db;
        ASSERT_TRUE(db.openShared(caminho()));
        QSqlQuery q = db.query("SELECT * FROM MOVIMENTACAO");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value("DATA_MOVIMENTO").toString(), "2026-03-10") << c.nome;
        EXPECT_EQ(q.value("COD_PRODUTO").toString(), "789100000001") << c.nome;
        EXPECT_EQ(q.value("DESCRICAO").toString(), QStringLiteral("AÇÚCAR D'OURO")) << c.nome;
        EXPECT_EQ(q.value("QTD_ANTERIOR"), c.anteriorGravado) << c.nome;
        EXPECT_EQ(q.value("QTD_MOVIMENTO"), c.movimentoGravado) << c.nome;
        const QVariant final_ = q.value("QTD_FINAL");
        // A NULL column may come back as a typed null, which does not compare equal to an invalid
        // QVariant, so it is normalised first.
        EXPECT_EQ(final_.isNull() ? QVariant() : final_, c.final_) << c.nome;
        EXPECT_EQ(q.value("OPERADOR").toString(), "1<GERENTE>11111111") << c.nome;
        EXPECT_EQ(q.value("MOTIVO").toString(), "Ajuste estoque") << c.nome;
        EXPECT_EQ(q.value("ORIGEM").toString(), "Cadastro de produtos") << c.nome;
        EXPECT_FALSE(q.next()) << c.nome;
        // Without this the next case would find two rows and fail the single-row check.
        db.exec("DELETE FROM MOVIMENTACAO");
    }
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(JournalTest, MissingOrBrokenJournalIsReportedNotPretended) {
    App& app = store.app();
    EXPECT_FALSE(
        registrar_movimentacao(app, "1", "X", 10, 4, "ZERAR ESTOQUE", "OP", "ENTRADAS/SAIDAS", 2));
    EXPECT_FALSE(kv::test::bancoExiste(caminho())) << "the journal is never made by a write";
    // Asserted rather than expected, because first() must not be called on an empty list.
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.first().text.startsWith("Ocorreu o erro: "));
    EXPECT_EQ(store.dialogs().messages.first().icon, Dialogs::Icon::Critical);

    {
        // The file now exists but has no table, so the second write fails for a different reason,
        // and its message must name the table.
        Database semTabela;
        ASSERT_TRUE(semTabela.openShared(caminho(), Database::Open::Create));
    }
    EXPECT_FALSE(
        registrar_movimentacao(app, "1", "X", 10, 4, "ZERAR ESTOQUE", "OP", "ENTRADAS/SAIDAS", 2));
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_TRUE(store.dialogs().messages.last().text.contains("MOVIMENTACAO"));
}

// The stock change and its journal row share one transaction of the main database.
class AttachedJournalTest : public JournalTest {
protected:
    // The journal has to exist before anything attaches it. Product 1 starts at 10, so one
    // baixar(true) leaves 6.
    void SetUp() override {
        criarJournal();
        ASSERT_TRUE(mercado.openShared(store.data("MERCADO.mdb"), Database::Open::Create));
        mercado.exec("CREATE TABLE PRODUTOS (COD_PRODUTO TEXT, ESTOQUEATUAL REAL)");
        mercado.exec("INSERT INTO PRODUTOS VALUES ('1', 10)");
    }
    // Takes 4 from product 1 and journals it; commits only when asked.
    void baixar(bool confirmar) {
        // Declared before the transaction and so destroyed after it: the commit or rollback
        // finishes while the journal is still attached.
        AnexoMovimentacao journal(mercado, caminho());
        Transaction t(mercado);
        mercado.exec("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL - 4 WHERE COD_PRODUTO = '1'");
        journal.registrar({"1", "ARROZ", 10, 4, "Ajuste estoque", "OP", "Cadastro de produtos",
                           kMovimentacaoSubtrair},
                          QDate(2026, 3, 10));
        // Without the commit, t rolls back as it goes out of scope, undoing both the update and
        // the journal row.
        if (confirmar) t.commit();
    }
    double estoque() { return mercado.scalar("SELECT ESTOQUEATUAL FROM PRODUTOS").toDouble(); }
    Database mercado;
};

TEST_F(AttachedJournalTest, RolledBackChangeLeavesNoJournalRow) {
    baixar(false);
    EXPECT_EQ(estoque(), 10.0);
    // Zero rather than -1 shows that the journal opened and is empty.
    EXPECT_EQ(linhas(), 0);

    // Runs on the same connection, so the rolled-back attempt must not have left a transaction or
    // attachment in the way.
    baixar(true);
    EXPECT_EQ(estoque(), 6.0);
    ASSERT_EQ(linhas(), 1);
    Database journal;
    ASSERT_TRUE(journal.openShared(caminho()));
    EXPECT_EQ(journal.scalar("SELECT QTD_FINAL FROM MOVIMENTACAO").toDouble(), 6.0);
    // The attachment ends with its object; the server reaches the store's every schema.
    if (!mercado.onServer()) {
        // The name worked only while the attachment lived inside baixar(), so the query must now
        // fail.
        EXPECT_THROW(mercado.scalar("SELECT count(*) FROM prod_movimentacao.MOVIMENTACAO"),
                     DbError);
    }
}

TEST_F(AttachedJournalTest, FailedJournalRowRollsTheStockChangeBack) {
    {
        Database journal;
        ASSERT_TRUE(journal.openShared(caminho()));
        journal.exec("DROP TABLE MOVIMENTACAO");
    }
    // baixar() updates the stock before it journals. The exception skips the commit, and unwinding
    // rolls the 6 back to 10.
    EXPECT_THROW(baixar(true), DbError);
    EXPECT_EQ(estoque(), 10.0);
}

TEST_F(AttachedJournalTest, MissingJournalIsNotAttachedNorMade) {
    // SetUp() has already made the journal, so it is removed and its absence confirmed before the
    // attempt.
    kv::test::apagarBanco(caminho());
    ASSERT_FALSE(kv::test::bancoExiste(caminho()));
    // Only the constructor runs here. SQLite's ATTACH can itself create a missing file on a
    // connection opened with creation allowed, as mercado is, hence the check that follows.
    EXPECT_THROW({ AnexoMovimentacao anexo(mercado, caminho()); }, DbError);
    EXPECT_FALSE(kv::test::bancoExiste(caminho()));
}

} // namespace
