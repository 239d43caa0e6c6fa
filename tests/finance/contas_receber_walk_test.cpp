/*
 * Fills the database with demo accounts and receivables, then drives the finance windows as an
 * operator would, by typing in their fields and clicking their buttons. What the windows show is
 * checked against sums taken straight from the tables, or against fixed demo figures. Both seeding
 * calls and the dates typed later count from the same day, read once from the application clock,
 * so the periods stay in step with the data. The tests share that fixture but no window, since the
 * ones opened are unloaded after each test.
 */
#include "finance/RELCONT.h"
#include "finance/cntreceb.h"
#include "finance/fluxcx.h"
#include "finance/grade_lancamento.h"
#include "finance/lscreceb.h"
#include "finance/ncontas.h"
#include "finance/recebimento.h"
#include "financeiro_fixture.h"
#include "platform/money.h"
#include "setup/contas_antigas_demo.h"
#include "setup/contas_receber_demo.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace kv;

namespace {

// The demo's older accounts, receivables and credit customers, walked through the windows that
// list and receive them.
class ContasReceberWalk : public kv::test::FinanceiroFixture {
protected:
    // The day is read first because both demos are dated from it. The accounts are created before
    // the receivables, and a failure of either ends the setup with its message.
    void SetUp() override {
        FinanceiroFixture::SetUp();
        hoje = app().clock().today();
        QString erro;
        ASSERT_TRUE(criarContasAntigasDemo(app().paths(), hoje, &erro)) << erro.toStdString();
        ASSERT_TRUE(criarContasReceberDemo(app().paths(), hoje, &erro)) << erro.toStdString();
    }

    // The windows are unloaded while the application and its databases still exist, before the
    // base fixture takes them down.
    void TearDown() override {
        for (const char* nome : {"fluxcx", "RELCONT", "cntreceb", "lscreceb", "ncontas"})
            app().windows().unload(QString::fromLatin1(nome));
        FinanceiroFixture::TearDown();
    }

    // Gives the date `dias` days from today as typed in the windows; negative values lie in the
    // past.
    QString tela(int dias) const {
        return hoje.addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
    }
    Money soma(const QString& sql) { return Money::fromDb(mercado().scalar(sql)); }

    QDate hoje;
};

TEST_F(ContasReceberWalk, TheCashFlowAndTheAccountingReportShowTheDemoMoney) {
    menuFinanceiro(QStringLiteral("Lista&gens|Co&ntas Pagas"));
    auto* f = janela<fluxcx>("fluxcx");
    ASSERT_TRUE(f);
    // The sum compared below has no date filter, so the period must be wide enough to take in all
    // the demo money: 400 days to either side of today.
    f->Text1[0]->setText(tela(-400));
    f->Text1[1]->setText(tela(400));
    f->Option2->setChecked(true);
    f->relendo();
    EXPECT_GT(f->GRID1->maxRows(), 0);
    EXPECT_EQ(f->Text2[0]->text().trimmed(),
              soma("SELECT SUM(VALOR) FROM FLUXO WHERE SAIDAENTRADA <> 0").toString());
    f->Command1[1]->click();
    EXPECT_EQ(estoqueMostrado, 1);

    menuFinanceiro(QStringLiteral("Lista&gens|&Contabilidade"));
    auto* r = janela<RELCONT>("RELCONT");
    ASSERT_TRUE(r);
    r->Text1[0]->setText(tela(-400));
    r->Text1[1]->setText(tela(400));
    r->Command2[0]->click();
    r->pesquisarPagas();
    // The paid tab holds every outflow booked to an expense account, and its total row says so.
    const Money pagas = soma("SELECT SUM(f.VALOR) FROM FLUXO f JOIN DESPESAS d "
                             "ON f.CODIGO_CONTA = d.CODIGO");
    // Without this, an empty demo would let the totals below agree at zero.
    EXPECT_FALSE(pagas.isZero());
    // The total is read from the last row of the grid.
    EXPECT_EQ(r->grid3->text(r->grid3->maxRows(), 4), pagas.toString());
    EXPECT_EQ(r->GRID4->text(r->GRID4->maxRows(), 4), pagas.toString());
    r->pesquisarPagar();
    EXPECT_EQ(r->grid2->text(r->grid2->maxRows(), 4),
              soma("SELECT SUM(VALOR) FROM CPAGAR WHERE BAIXA = 0").toString());
    // The guarded pointer turns null if closing deletes the window. No event loop runs here, so
    // deferred deletions are delivered by hand, and either a deleted or a hidden window counts as
    // closed.
    const QPointer<RELCONT> aberta(r);
    r->Command1[4]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aberta.isNull() || !aberta->isVisible());
}

TEST_F(ContasReceberWalk, AnOpenChequeIsReceivedIntoTheCashBoxAndATypedReceivableSaved) {
    app().windows().show(QStringLiteral("lscreceb"));
    auto* l = janela<lscreceb>("lscreceb");
    ASSERT_TRUE(l);
    l->Text1[0]->setText(tela(-60));
    l->Text1[1]->setText(tela(60));
    l->Command2->click();
    // Rows count from 1, so 0 means not found yet and also ends the loop at the first cheque.
    int linha = 0;
    for (int i = 1; i <= l->grid1->maxRows() && !linha; ++i)
        if (l->grid1->text(i, kColRecDescricao).startsWith(QLatin1String("CHEQUE "))) linha = i;
    ASSERT_GT(linha, 0);
    const QString cheque = l->grid1->text(linha, kColRecDescricao);
    // The balance, like the cheque's description and value, is taken before the row is edited, to
    // be compared after the receipt.
    const Money caixa = soma("SELECT SALDO FROM CONTAS WHERE Codigo = '01'");
    const Money valor = Money::readNumber(l->grid1->text(linha, kColRecValor));
    l->grid1->setActiveCell(linha, kColRecData);
    l->grid1->setText(linha, kColRecData, tela(0));
    l->grid1->setText(linha, kColRecValorRecebido, valor.toString());
    l->grid1->setText(linha, kColRecConta, QStringLiteral("1"));
    // No button is pressed to receive: by the time the active cell is back in column 1, the cash
    // box must have grown by the cheque's value.
    l->grid1->setActiveCell(linha, 1);
    EXPECT_EQ(soma("SELECT SALDO FROM CONTAS WHERE Codigo = '01'"), caixa + valor);
    // The received row is looked up by its description with "Rec:" put in front; the trailing %
    // allows for more text after it.
    EXPECT_EQ(mercado()
                  .scalar("SELECT BAIXA FROM CRECEBER WHERE DESCRICAO LIKE ?",
                          {QStringLiteral("Rec:") + cheque.trimmed() + QStringLiteral("%")})
                  .toInt(),
              1);
    l->Command1[3]->click();

    app().windows().show(QStringLiteral("cntreceb"));
    auto* c = janela<cntreceb>("cntreceb");
    ASSERT_TRUE(c);
    // The active cell moves to each column before its text is set, as in typing, and goes on to
    // row 2 before the save button is clicked. The amount 180,40 must be stored as 18040 cents.
    c->grid1->setActiveCell(1, 1);
    c->grid1->setText(1, 1, tela(15));
    c->grid1->setActiveCell(1, 2);
    c->grid1->setText(1, 2, QStringLiteral("ENCOMENDA DE BOLOS DA PADARIA"));
    c->grid1->setActiveCell(1, 3);
    c->grid1->setText(1, 3, QStringLiteral("180,40"));
    c->grid1->setActiveCell(1, 6);
    c->grid1->setActiveCell(2, 1);
    c->Command1[0]->click();
    EXPECT_EQ(soma("SELECT VALOR FROM CRECEBER WHERE DESCRICAO = "
                   "'ENCOMENDA DE BOLOS DA PADARIA' AND BAIXA = 0"),
              Money::fromCents(18040));
}

TEST_F(ContasReceberWalk, ACustomerWithReturnedChequesShowsThemApart) {
    app().windows().show(QStringLiteral("ncontas"));
    auto* n = janela<ncontas>("ncontas");
    ASSERT_TRUE(n);
    n->Text1[0]->setText(QStringLiteral("zeca"));
    // Called directly in place of moving the focus away; it turns the typed fragment "zeca" into
    // the customer's full name and fills the totals.
    n->saidaDoCampo(0);
    EXPECT_EQ(n->Text1[0]->text(), "BAR DO ZECA LTDA");
    // Returned cheques are kept apart yet count in the debt: 910.00 + 1230.00 = 2140.00.
    EXPECT_EQ(n->devolvidos->text().trimmed(), "910.00");
    EXPECT_EQ(n->totaldevido->text().trimmed(), "2140.00");
    EXPECT_EQ(n->totalutil->text().trimmed(), "1230.00");
}

} // namespace
