/*
 * Walks through the older payables windows with the real windows they open, one transfer between
 * two accounts and one trip from the listing to the entry window and back. Each of those inner
 * windows holds up the click that opens it, so the operator's answer is queued on a timer before
 * the click and runs while the inner window is open. The results are read from the grid, the
 * account balances and the registry of loaded windows.
 */
#include "finance/CNTPAGAR.h"
#include "finance/cntmovcn.h"
#include "finance/lcontas.h"
#include "finance/lstcpag.h"
#include "financeiro_fixture.h"
#include "platform/grid.h"
#include "platform/money.h"

#include <QPushButton>
#include <QTimer>

using namespace kv;
using kv::test::FinanceiroFixture;

namespace {

// The older payables windows walked together, each opening the next as the operator does.
class ContasAntigasWalk : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        mercado().exec("INSERT INTO CONTAS (Codigo, descricao, SALDO) VALUES "
                       "('007', 'COFRE', 1000000), ('1', 'BANCO', 500000)");
    }
    void TearDown() override {
        // The inner windows are named as well, so that a test that stopped halfway leaves none of
        // them open.
        for (const char* nome : {"cntmovcn", "lcontas", "lstcpag", "CNTPAGAR"})
            app().windows().unload(QString::fromLatin1(nome));
        FinanceiroFixture::TearDown();
    }

    // While the picker is open, the operator double-clicks the account shown as `numero`.
    void escolherNoPicker(const QString& numero) {
        // The click that opens the picker does not return until the picker closes, so this must be
        // queued beforehand. An ASSERT in here ends only the lambda, not the test.
        QTimer::singleShot(0, [this, numero] {
            auto* picker = janela<lcontas>(QStringLiteral("lcontas"));
            ASSERT_NE(picker, nullptr);
            ASSERT_TRUE(picker->modoEscolha());
            for (int r = 1; r <= picker->grid1->maxRows(); ++r)
                if (picker->grid1->text(r, 1) == numero) {
                    // The loop has to stop here, because the double click picks the account and
                    // closes the picker whose grid is being read.
                    emit picker->grid1->cellDoubleClicked(r, 2);
                    return;
                }
            ADD_FAILURE() << "sem a conta " << numero.toStdString();
        });
    }

    Money saldo(const char* codigo) {
        return Money::fromDb(mercado().scalar("SELECT SALDO FROM CONTAS WHERE Codigo = ?",
                                              {QString::fromLatin1(codigo)}));
    }
};

TEST_F(ContasAntigasWalk, AMovementBetweenAccountsPickedFromTheRealList) {
    menuFinanceiro(QStringLiteral("&Lançamentos|&Movimentação Direta de Contas"));
    auto* w = janela<cntmovcn>(QStringLiteral("cntmovcn"));
    ASSERT_NE(w, nullptr);
    Grid* g = w->grid1;
    g->setActiveCell(1, cntmovcn::kData);
    // Only the column constant needs lowering by one; row 1 of the grid is written directly as
    // index 0 of the model.
    g->model()->setData(g->model()->index(0, cntmovcn::kData - 1), "15/03/2026", Qt::EditRole);
    g->setActiveCell(1, cntmovcn::kCodigoOrigem);

    // "007" shows as "07" in the list; the origin cell, which wants the exact code, gets "007".
    escolherNoPicker(QStringLiteral("07"));
    w->Command2->click();
    EXPECT_EQ(g->text(1, cntmovcn::kCodigoOrigem), QStringLiteral("007"));
    EXPECT_EQ(g->text(1, cntmovcn::kDescricaoOrigem), QStringLiteral("COFRE"));
    // The pick itself moves the cursor on to the destination code, so the second picker fills that
    // side without a move from the test.
    ASSERT_EQ(g->activeCol(), int(cntmovcn::kCodigoDestino));
    escolherNoPicker(QStringLiteral("01"));
    w->Command2->click();
    EXPECT_EQ(g->text(1, cntmovcn::kDescricaoDestino), QStringLiteral("BANCO"));
    EXPECT_EQ(app().state.primeiro_foco, 0);

    ASSERT_EQ(g->activeCol(), int(cntmovcn::kHistorico));
    g->model()->setData(g->model()->index(0, cntmovcn::kHistorico - 1), "DEPOSITO", Qt::EditRole);
    g->setActiveCell(1, cntmovcn::kValor);
    g->model()->setData(g->model()->index(0, cntmovcn::kValor - 1), "25,50", Qt::EditRole);
    // Going back to the date leaves the amount cell, so that 25,50 is taken in before the save.
    g->setActiveCell(1, cntmovcn::kData);
    dialogos().clear();
    w->Command1->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join(';').toStdString();
    // 1000000 is 100.00, less 25.50 leaves 74.50; the other account goes from 50.00 to 75.50.
    EXPECT_EQ(saldo("007"), Money::fromCents(7450));
    EXPECT_EQ(saldo("1"), Money::fromCents(7550));
}

TEST_F(ContasAntigasWalk, TheListingOpensTheEntryWindowAndGetsItBack) {
    app().windows().show(QStringLiteral("lstcpag"));
    auto* lista = janela<lstcpag>(QStringLiteral("lstcpag"));
    ASSERT_NE(lista, nullptr);
    bool viuEntrada = false;
    // The flag is captured by reference, which holds because the click below returns only after
    // this has run.
    QTimer::singleShot(0, [this, &viuEntrada] {
        auto* entrada = janela<CNTPAGAR>(QStringLiteral("CNTPAGAR"));
        ASSERT_NE(entrada, nullptr);
        viuEntrada = entrada->isVisible() && entrada->grid1->maxRows() == 1 &&
                     !entrada->Command1[0]->isEnabled();
        entrada->Command1[1]->click();
    });
    const int estoque = estoqueMostrado;
    lista->Command4->click();
    // Without this check the test could pass even if the entry window had never been seen open.
    EXPECT_TRUE(viuEntrada);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("CNTPAGAR")), nullptr);
    EXPECT_EQ(estoqueMostrado, estoque + 1);
    // The very same listing is still loaded, not a new one opened on the way back.
    EXPECT_EQ(janela<lstcpag>(QStringLiteral("lstcpag")), lista);
}

} // namespace
