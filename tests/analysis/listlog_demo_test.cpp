// The sales-log window over sales as the demo store has them: the generated checkouts of the
// suite's point of sale over the demo catalogue, whose products carry seasons.

#include "analysis/janelas_analise.h"
#include "analysis/listLOG.h"
#include "finance/financeiro_fixture.h"
#include "platform/grid.h"
#include "support/vendas_teste.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

namespace kv::test {
namespace {

class ListLogDemoTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        if (HasFatalFailure()) return;
        registrarJanelasAnalise(app());
        app().state.itens_configuracao[42] = QStringLiteral("S");
        hoje = app().clock().today();
        mesPequeno(store, gerador::TipoPdv::SuiteAntigo, hoje.addDays(-2), 3, 2, 10);
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("listLOG"));
        FinanceiroFixture::TearDown();
    }

    // The codes of the products whose seasons hold `nome`.
    QSet<QString> produtosDaSazonalidade(const QString& nome) {
        QSet<QString> codigos;
        QSqlQuery q = mercado().query(QStringLiteral("SELECT COD_PRODUTO, SAZONALIDADE FROM "
                                                     "PRODUTOS"));
        while (q.next())
            if (q.value(1).toString().split(QLatin1Char('-')).contains(nome))
                codigos.insert(q.value(0).toString().trimmed());
        return codigos;
    }

    QDate hoje;
};

TEST_F(ListLogDemoTest, ListsTheMonthAndASeasonAfterTheTagging) {
    menuFinanceiro(QStringLiteral("Movimento dos Cai&xas"));
    auto* w = janela<listLOG>(QStringLiteral("listLOG"));
    ASSERT_TRUE(w);
    const QString de = hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    w->GRID2->setRowTexts(1, {de, hoje.toString(QStringLiteral("dd/MM/yyyy"))});
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    const Grid& g = *w->grid1;
    ASSERT_GT(g.maxRows(), 100);
    // The suite's coupons: every row has its coupon number, each coupon its sale total.
    int totais = 0;
    for (int r = 1; r <= g.maxRows(); ++r) {
        EXPECT_FALSE(g.text(r, 14).isEmpty()) << r;
        totais += g.text(r, 13) == QLatin1String("TOTAL VENDA") ? 1 : 0;
    }
    EXPECT_EQ(totais, 3 * 2 * 10);
    EXPECT_GT(Money::readNumber(w->GRID10->text(1, 6)), Money());
    EXPECT_GT(Money::readNumber(w->GRID10->text(1, 10)), Money());
    ASSERT_GE(w->GRID4->maxRows(), 3);
    EXPECT_EQ(w->GRID4->text(w->GRID4->maxRows(), 1), "Total");

    w->Command1[8]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"PRONTO."});
    const auto natal = w->List5->findItems(QStringLiteral("NATAL"), Qt::MatchExactly);
    ASSERT_EQ(natal.size(), 1);
    natal[0]->setCheckState(Qt::Checked);
    dialogos().clear();
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    const QSet<QString> produtos = produtosDaSazonalidade(QStringLiteral("NATAL"));
    ASSERT_GT(g.maxRows(), 0);
    for (int r = 1; r <= g.maxRows(); ++r)
        EXPECT_TRUE(produtos.contains(g.text(r, 4))) << r << " " << g.text(r, 4).toStdString();
}

} // namespace
} // namespace kv::test
