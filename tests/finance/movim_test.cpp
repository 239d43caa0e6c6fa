/*
 * Exercises the window that lists movements between accounts, from its opening through the finance
 * menu to the printed PDF. The tests seed CONTAS and MOVIMENTO, then use listar() to type a
 * period, pick an account and tick credits or debits; leaving the account box is what runs the
 * listing. Results are read from the grid, the recorded dialogs and the text of the PDF. Entering
 * the start date clears the earlier listing, so one window can serve several listings in a row.
 */
#include "finance/financeiro_fixture.h"
#include "finance/movim.h"
#include "platform/money.h"
#include "platform/printers.h"
#include "startup/utilities.h"
#include "support/fonte_teste.h"
#include "support/linhas_teste.h"
#include "support/pdf_texto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::test {
namespace {

class MovimTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        // The printer list is in place before the base set-up runs. Its one printer is named after
        // the PDF path, which the print test also sets as its destination.
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{pdf()}, pdf()));
        FinanceiroFixture::SetUp();
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("movim"));
        FinanceiroFixture::TearDown();
    }

    QString pdf() const { return store.programFolder() + QStringLiteral("/impresso.pdf"); }

    void conta(const char* codigo, const char* nome) {
        mercado().exec(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO) "
                                      "VALUES (?, ?, 0)"),
                       {QString::fromLatin1(codigo), QString::fromLatin1(nome)});
    }
    // The descriptions are built from the codes, so a row shows which side a code came from:
    // origin "05" gives "DE 05" and destination "7" gives "PARA 7". The amount is text with a
    // decimal point and may be negative.
    void movimento(const char* data, const char* origem, const char* destino, const char* valor,
                   const char* historico) {
        mercado().exec(
            QStringLiteral("INSERT INTO MOVIMENTO (data, codigoorigem, "
                           "descricaoorigem, codigodestino, descricaodestino, valor, "
                           "historico) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(data), QString::fromLatin1(origem),
             QStringLiteral("DE ") + QString::fromLatin1(origem), QString::fromLatin1(destino),
             QStringLiteral("PARA ") + QString::fromLatin1(destino),
             Money::readNumber(QString::fromLatin1(valor)).toDb(), QString::fromLatin1(historico)});
    }
    // Account 5 appears both as "05" and as "5", so a comparison of codes as text would miss the
    // second movement. The third has origin 0 and a negative amount, which is how a payment is
    // stored, and the fourth lies outside March.
    void dados() {
        conta("05", "CAIXA");
        conta("7", "BANCO");
        movimento("2026-03-01", "05", "7", "10.00", "SANGRIA");
        movimento("2026-03-02", "7", "5", "20.00", "RETORNO");
        movimento("2026-03-03", "0", "05", "-30.00", "");
        movimento("2026-04-01", "05", "7", "99.00", "ABRIL");
    }

    movim* abrir() {
        menuFinanceiro(QStringLiteral("Lista&gens|&Movimento de Contas"));
        return janela<movim>(QStringLiteral("movim"));
    }
    static void foco(QWidget* w, QEvent::Type tipo) {
        QFocusEvent e(tipo, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    // The period typed, the account chosen by its text's start, the boxes ticked, and the list
    // left.
    static void listar(movim* w, const QString& de, const QString& ate, const QString& conta,
                       bool credito, bool debito) {
        // Entering the start box empties the grid and both dates, so this has to come before the
        // period is typed.
        foco(w->Text1[0], QEvent::FocusIn);
        for (int i = 0; i < 2; ++i) {
            w->Text1[size_t(i)]->setText(i == 0 ? de : ate);
            // Leaving a date box completes what was typed: "010326" becomes 01/03/2026. The end
            // box is left second, as an empty end takes its date from the start.
            foco(w->Text1[size_t(i)], QEvent::FocusOut);
        }
        w->Combo1->setCurrentIndex(w->Combo1->findText(conta, Qt::MatchStartsWith));
        // The boxes are ticked before the account box is left, because the listing runs at that
        // point with whatever is ticked.
        w->ssCheck1->setChecked(credito);
        w->ssCheck2->setChecked(debito);
        foco(w->Combo1, QEvent::FocusOut);
    }
};

TEST_F(MovimTest, WithoutMovementsTheWindowSaysSoAndCloses) {
    conta("05", "CAIXA");
    // The test compares with the count before opening, so stock windows shown earlier do not
    // matter.
    const int antes = estoqueMostrado;
    abrir();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text, QStringLiteral("Não há movimentos para listar."));
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("movim")), nullptr);
    EXPECT_EQ(estoqueMostrado, antes + 1);
}

TEST_F(MovimTest, ThePeriodIsListedForTheAccountAsCreditsDebitsOrBoth) {
    dados();
    movim* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Listagem Geral de Movimento das Contas"));
    EXPECT_TRUE(larguraUnica(w->Combo1->font()));
    QStringList itens;
    for (int i = 0; i < w->Combo1->count(); ++i)
        itens << w->Combo1->itemText(i);
    // Accounts follow "(Todas)" in order of name, and the stored code '05' appears as 5.
    EXPECT_EQ(itens, (QStringList{"(Todas)                           0",
                                  "BANCO                             7",
                                  "CAIXA                             5"}));
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    EXPECT_FALSE(w->ssCheck1->isChecked());
    EXPECT_FALSE(w->ssCheck2->isChecked());

    struct Caso {
        const char* conta;
        bool credito;
        bool debito;
        QStringList linhas;
    };
    const QString sangria = QStringLiteral("01/03/2026|05|DE 05|7|PARA 7|10.00|SANGRIA");
    const QString retorno = QStringLiteral("02/03/2026|7|DE 7|5|PARA 5|20.00|RETORNO");
    // A payment has no origin: it is a credit of the paying account, shown without sign.
    const QString pagamento = QStringLiteral("03/03/2026|0|DE 0|05|PARA 05|30.00|");
    // A movement is a credit for its destination and a debit for its origin. For CAIXA, RETORNO
    // and the payment are credits and SANGRIA is a debit, while for BANCO SANGRIA is the credit.
    // With neither box ticked the grid stays empty and no message appears.
    const Caso casos[] = {
        {"(Todas)", true, true, {sangria, retorno, pagamento}},
        {"CAIXA", true, false, {retorno, pagamento}},
        {"CAIXA", false, true, {sangria}},
        {"CAIXA", true, true, {sangria, retorno, pagamento}},
        {"BANCO", true, false, {sangria}},
        {"CAIXA", false, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.conta) + (c.credito ? " C" : "") + (c.debito ? " D" : ""));
        dialogos().clear();
        listar(w, QStringLiteral("010326"), QStringLiteral("31/03/26"),
               QString::fromLatin1(c.conta), c.credito, c.debito);
        EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("01/03/2026"));
        EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("31/03/2026"));
        EXPECT_EQ(linhasDaGrade(*w->grid1), c.linhas);
        EXPECT_TRUE(dialogos().messages.isEmpty());
    }

    // The white line echoes the row the cursor enters.
    listar(w, QStringLiteral("01/03/2026"), QString(), QStringLiteral("(Todas)"), true, true);
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("01/03/2026"));
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{sangria});
    EXPECT_EQ(w->Label1[0]->text(),
              QStringLiteral("01/03/2026 05         DE 05") + QString(95, QLatin1Char(' ')));

    // Entering the start field empties the grid and both dates.
    foco(w->Text1[0], QEvent::FocusIn);
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->Text1[0]->text(), QString());
    EXPECT_EQ(w->Text1[1]->text(), QString());
}

TEST_F(MovimTest, AnEmptyPeriodSaysSoAndAStartThatIsNoDateListsNothing) {
    dados();
    movim* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, QStringLiteral("01/05/2026"), QStringLiteral("31/05/2026"), QStringLiteral("(Todas)"),
           true, true);
    EXPECT_EQ(dialogos().texts(), QStringList{"SEM MOVIMENTO NO PERÍODO"});
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(w->grid1->maxRows(), 0);

    dialogos().clear();
    // "99" cannot be read as a date: the box is emptied on leaving and the message about the date
    // is the only one. The message for an empty period does not follow, since no listing is made.
    listar(w, QStringLiteral("99"), QStringLiteral("31/05/2026"), QStringLiteral("(Todas)"), true,
           true);
    EXPECT_EQ(w->Text1[0]->text(), QString());
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(kDataInexistente).arg("99")});
}

TEST_F(MovimTest, ThePrintTakesTheSelectionOrEveryRowUnderItsTitle) {
    dados();
    movim* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, QStringLiteral("01/03/2026"), QStringLiteral("30/04/2026"), QStringLiteral("(Todas)"),
           true, true);
    ASSERT_EQ(w->grid1->maxRows(), 4);
    w->setDestinoImpressao(pdf());
    // Rows 1 and 2 are SANGRIA and RETORNO. ABRIL is the fourth row of the grid, so its absence
    // from the PDF shows that the selection was respected.
    w->grid1->selectBlock({1, 1, 2, 7});
    w->Command1[0]->click();
    QString texto = textoDoPdf(pdf());
    for (const char* t :
         {"MERCADO DO TESTE", "Listagem Geral de Movimento das Contas emitido em: 10/03/2026",
          "SANGRIA", "RETORNO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("ABRIL"))) << texto.toStdString();

    // The first PDF is removed so that the next check cannot read old output. With the selection
    // cleared, all four rows are printed.
    QFile::remove(pdf());
    w->grid1->clearSelection();
    w->Command1[0]->click();
    texto = textoDoPdf(pdf());
    for (const char* t : {"SANGRIA", "ABRIL", "30.00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

// The leave button unloads the listing and shows the stock window once more than before.
TEST_F(MovimTest, SairShowsTheStockWindow) {
    dados();
    movim* w = abrir();
    ASSERT_NE(w, nullptr);
    const int antes = estoqueMostrado;
    w->Command1[3]->click();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("movim")), nullptr);
    EXPECT_EQ(estoqueMostrado, antes + 1);
}

} // namespace
} // namespace kv::test
