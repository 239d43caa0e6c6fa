/*
 * Checks what becomes of an exception thrown in a button's slot: the operator sees an error box,
 * the log gets a line, the open transaction is undone and the window stays usable. The fixture
 * makes an empty store, adds table T to it and puts the guard in place. The test window writes to
 * T through that same store's database, so the rows counted afterwards show which action was kept.
 */
#include "platform/aplicacao.h"
#include "platform/db.h"
#include "setup/programa.h"
#include "support/arquivos_teste.h"
#include "support/operador.h"
#include "support/test_store.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace kv::test {
namespace {

// A window whose first button writes a row and throws before it commits, and whose second writes
// and commits.
class JanelaQueFalha : public QWidget {
public:
    explicit JanelaQueFalha(Database& db) {
        setObjectName(QStringLiteral("FALHA"));
        setWindowTitle(QStringLiteral("Janela de teste"));
        auto* layout = new QHBoxLayout(this);
        for (const bool falhar : {true, false}) {
            auto* b = new QPushButton(
                falhar ? QStringLiteral("&Falhar") : QStringLiteral("&Gravar"), this);
            layout->addWidget(b);
            connect(b, &QPushButton::clicked, this, [&db, falhar] {
                // The throw leaves the slot past this local before commit, so its destructor ends
                // the transaction with the row undone.
                Transaction t(db);
                db.exec(QStringLiteral("INSERT INTO T (N) VALUES (?)"), {falhar ? 1 : 2});
                if (falhar) throw std::runtime_error("falhou no meio");
                t.commit();
            });
        }
    }
};

// The program's guard over a window of the store: restores the tests' own when the test ends.
class GuardaProgramaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.abrirMercadoVazio({}));
        db().exec(QStringLiteral("CREATE TABLE T (N INTEGER)"));
        anterior = Aplicacao::instancia()->definirGuarda(guardaDoPrograma(store.app()));
    }
    // Runs before the fixture's members are destroyed, so the guard made from store.app() is out
    // of use before that app goes.
    void TearDown() override { Aplicacao::instancia()->definirGuarda(anterior); }
    Database& db() { return store.app().mercado(); }

    TestStore store;
    Aplicacao::Guarda anterior;
};

TEST_F(GuardaProgramaTest, AButtonThatThrowsIsToldLoggedAndUndoneAndTheWindowGoesOn) {
    JanelaQueFalha w(db());
    abrirJanela(&w);
    clicar(&w, QStringLiteral("&Falhar"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text, QStringLiteral("Ocorreu o erro: falhou no meio"));
    EXPECT_EQ(store.dialogs().messages[0].title, QStringLiteral("Janela de teste"));
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
    const QString log = QString::fromLatin1(conteudoArquivo(
        store.app().paths().resolve(QStringLiteral("c:\\tvl\\erro_log_brindo.txt"))));
    // The log names the window by its object name, FALHA, while the box above carries its title.
    EXPECT_TRUE(log.contains(QStringLiteral(" 0 falhou no meio FALHA\r\n"))) << log.toStdString();

    // The same window's next action runs and is kept; so does its Alt shortcut.
    store.dialogs().clear();
    clicar(&w, QStringLiteral("&Gravar"));
    QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);
    // A button's shortcut presses it and releases it a moment later, and clicked comes only with
    // the release, so the count must wait.
    QTest::qWait(200);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE N = 2")).toInt(), 2);
    EXPECT_TRUE(w.isVisible());
}

} // namespace
} // namespace kv::test
