/*
 * Drives the cash-flow listing window through the real menu and checks its grid, totals, messages
 * and printouts. A test puts rows in FLUXO, opens the window, passes through the start date, end
 * date and description boxes in that order, and then reads the widgets. Most tests send focus
 * events straight to the boxes, while one types and clicks through the shared keyboard helpers.
 * Printing goes to a recording printer, or to PDF files that are read back as text. The box order
 * matters, because entering a box clears state that earlier steps filled.
 */
#include "finance/fluxcx.h"

#include "finance/fluxo_caixa.h"
#include "financeiro_fixture.h"
#include "platform/printers.h"
#include "startup/utilities.h"
#include "support/impressora_gravada.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace kv;

namespace {

// Joins with newlines, so comparing the result with one message also proves that no second message
// was shown.
std::string txtFluxcx(const QStringList& l) {
    return l.join('\n').toStdString();
}

// The totals boxes hold right-aligned text 18 characters wide, so "15.50" is expected behind 13
// spaces. The printout is searched for the same padded form.
QString total(const char* valor) {
    return QString::fromLatin1(valor).rightJustified(18);
}

// Adds a recording printer, FLUXO rows and ways to drive the boxes to the finance fixture. Each
// test gets a fresh store, so row counts and first or last dates depend only on what that test
// inserted.
class FluxcxTest : public kv::test::FinanceiroFixture {
protected:
    // The base set-up runs first because it opens the store whose app receives the printer. The
    // plain pointer is taken before the move, since ownership then passes to the app.
    void SetUp() override {
        FinanceiroFixture::SetUp();
        auto gravada = std::make_unique<ImpressoraGravada>(impressoras);
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
    }
    // The base class does not unload this window, so it goes here, before the base destroys the
    // stock window and flushes deferred deletions. Tests that already closed the window pass
    // through here too.
    void TearDown() override {
        app().windows().unload("fluxcx");
        FinanceiroFixture::TearDown();
    }

    // The date is a QVariant so that a test can store a null or an empty date as well as an ISO
    // one. In the last argument 0 is a payment and 1 a receipt; a payment's value is stored
    // positive.
    void entrada(const QVariant& data, const QString& descricao, Money valor, int saidaEntrada) {
        mercado().exec("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, SAIDAENTRADA) "
                       "VALUES (?, ?, ?, '10.1', ?)",
                       {data, descricao, valor.toDb(), saidaEntrada});
    }
    // Two payments in March and a receipt, between entries of February and April.
    void marco() {
        // This is the earliest date and ABRIL's the latest, so they are what empty date boxes
        // should propose: 20/02/2026 and 03/04/2026.
        entrada("2026-02-20", "FEVEREIRO", Money::fromCents(100), 0);
        // Inserted before the entry of 2 March on purpose: the expected grids show 02/03 first,
        // which proves sorting by date and not by insertion.
        entrada("2026-03-31", "ALUGUEL", Money::fromCents(550), 0);
        entrada("2026-03-02", "CONTA DE LUZ", Money::fromCents(1000), 0);
        entrada("2026-03-10", "Receb.da Nota:12-CLIENTE", Money::fromCents(2000), 1);
        entrada("2026-04-03", "ABRIL", Money::fromCents(100), 0);
    }

    // Returns null when the menu did not load the window or loaded another type, so each test
    // asserts the pointer before using it.
    fluxcx* abrir() {
        menuFinanceiro(QStringLiteral("Lista&gens|Co&ntas Pagas"));
        return janela<fluxcx>("fluxcx");
    }
    // Delivers the event at once, with no need for the window to be shown or active. The reason
    // matters, as the window treats a return from another window differently from a Tab.
    static void foco(QWidget* w, QEvent::Type tipo, Qt::FocusReason razao = Qt::TabFocusReason) {
        QFocusEvent e(tipo, razao);
        QCoreApplication::sendEvent(w, &e);
    }
    // Sends only the press. The text argument is what a line edit inserts, so it must match the
    // key.
    static void tecla(QWidget* w, Qt::Key k, const QString& texto) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(w, &e);
    }
    // The operator passes through the three boxes with these texts, as the window asks.
    static void percorrer(fluxcx* w, const QString& de, const QString& ate,
                          const QString& descricao = {}) {
        // Each text is set after its box gets the focus, because entering the first box empties
        // both dates and would wipe a value set earlier. The list is expected once the third box
        // has been left.
        foco(w->Text1[0], QEvent::FocusIn);
        w->Text1[0]->setText(de);
        foco(w->Text1[0], QEvent::FocusOut);
        foco(w->Text1[1], QEvent::FocusIn);
        w->Text1[1]->setText(ate);
        foco(w->Text1[1], QEvent::FocusOut);
        foco(w->Text1[2], QEvent::FocusIn);
        w->Text1[2]->setText(descricao);
        foco(w->Text1[2], QEvent::FocusOut);
    }
    // The order is receipts, payments, balance, with the balance being receipts minus payments:
    // 0.00, 15.50 and -15.50 for the March payments.
    static QStringList totais(fluxcx* w) {
        return {w->Text2[0]->text(), w->Text2[1]->text(), w->Text2[2]->text()};
    }
    static QStringList grade(fluxcx* w) { return kv::test::linhasDaGrade(*w->GRID1); }

    // The PDF tests open a file whose name begins with this printer's name, so a change here must
    // be made in their paths too.
    Impressoras impressoras{QStringList{"HP"}, "HP"};
    // Not owned. Tests that install a PDF printer in place of the recording one must not use it.
    ImpressoraGravada* impressora = nullptr;
};

TEST_F(FluxcxTest, FromTheMenuItListsSortsByATitleClickAndClosesBackToTheStockWindow) {
    marco();
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Listagem de contas pagas");
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_EQ(w->Option1->text(), "Débito");
    EXPECT_EQ(w->Option2->text(), "Crédito");
    EXPECT_EQ(w->Command1[0]->text(), "&Imprimir");
    EXPECT_EQ(w->Command1[0]->toolTip(), "Selecione para imprimir");
    EXPECT_EQ(w->Command1[1]->text(), "&Sair");
    EXPECT_EQ(w->GRID1->text(0, 3), "Valor R$");
    EXPECT_TRUE(w->Text2[0]->isReadOnly());
    ASSERT_TRUE(w->findChild<QLabel*>("Label1"));
    EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(),
              "Para ordenar, clique no título da coluna desejada.");

    percorrer(w, "010326", "31/03/26");
    EXPECT_EQ(w->Text1[0]->text(), "01/03/2026");
    EXPECT_EQ(w->Text1[1]->text(), "31/03/2026");
    // Both ends of the period count, since the entry of 31 March is listed. The receipt of 10
    // March is left out because "Débito" is the choice at opening.
    EXPECT_EQ(grade(w), QStringList({"02/03/2026|CONTA DE LUZ|10.00", "31/03/2026|ALUGUEL|5.50"}));
    EXPECT_EQ(totais(w), QStringList({total("0.00"), total("15.50"), total("-15.50")}));
    EXPECT_EQ(w->DATAPESQ->text(), "Pesquisa Finalizada...");
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtFluxcx(dialogos().texts());

    // Header sections count from 0 but grid columns from 1, so section 2 is column 3. Compared as
    // text, "10.00" would come before "5.50"; the expected order shows a numeric comparison.
    emit w->GRID1->horizontalHeader()->sectionClicked(2); // "Valor R$", by value
    EXPECT_EQ(grade(w), QStringList({"31/03/2026|ALUGUEL|5.50", "02/03/2026|CONTA DE LUZ|10.00"}));
    emit w->GRID1->horizontalHeader()->sectionClicked(0); // "Data"
    EXPECT_EQ(kv::test::colunaDaGrade(*w->GRID1, 1), QStringList({"02/03/2026", "31/03/2026"}));

    w->Command1[1]->click();
    EXPECT_EQ(estoqueMostrado, 1);
    EXPECT_EQ(app().windows().loaded("fluxcx"), nullptr);
    EXPECT_EQ(app().windows().loaded("aguarde"), nullptr);
}

// By keys: the period typed in two shapes, a description in small letters, then "Crédito"
// and the list again; the printout read back from the print job holds every listed row and the
// totals shown.
TEST_F(FluxcxTest, ByKeysAPeriodADescriptionAndTheOtherDirectionAreListedAndPrinted) {
    marco();
    // A negative payment lowers the total instead of counting as a receipt: 10.00 - 3.00 gives
    // 7.00 paid and a balance of -7.00.
    entrada("2026-03-15", "Luz do deposito", Money::fromReais(-3), 0);
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    kv::test::abrirJanela(w);
    kv::test::digitarNaCaixa(w->Text1[0], "010326");
    kv::test::digitarNaCaixa(w->Text1[1], "31/03/26");
    kv::test::digitarNaCaixa(w->Text1[2], "luz");
    EXPECT_EQ(w->Text1[0]->text(), "01/03/2026");
    EXPECT_EQ(w->Text1[1]->text(), "31/03/2026");
    EXPECT_EQ(grade(w),
              QStringList({"02/03/2026|CONTA DE LUZ|10.00", "15/03/2026|Luz do deposito|-3.00"}));
    EXPECT_EQ(totais(w), QStringList({total("0.00"), total("7.00"), total("-7.00")}));

    kv::test::clicar(w, "&Imprimir");
    ASSERT_EQ(impressora->documentos.size(), 1u);
    const QString impresso = ImpressoraGravada::linhas(impressora->documentos[0]).join('\n');
    for (const char* t :
         {"Período de 01/03/2026 até 31/03/2026 >>> luz <<<", "|02/03/2026|CONTA DE LUZ",
          "|15/03/2026|Luz do deposito", "Total de Saidas  R$ ", "Tot.Geral (Saldo)R$ "})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(t))) << t << "\n" << impresso.toStdString();
    EXPECT_TRUE(impresso.contains("-3.00|")) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(total("-7.00"))) << impresso.toStdString();

    // The progress window has come and gone: the operator brings the window forward again.
    kv::test::abrirJanela(w);
    kv::test::clicar(w, "Crédito");
    kv::test::digitarNaCaixa(w->Text1[0], "010326");
    kv::test::digitarNaCaixa(w->Text1[1], "310326");
    kv::test::digitarNaCaixa(w->Text1[2], "");
    EXPECT_EQ(grade(w), QStringList({"10/03/2026|Receb.da Nota:12-CLIENTE|20.00"}));
    EXPECT_EQ(totais(w), QStringList({total("20.00"), total("0.00"), total("20.00")}));
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtFluxcx(dialogos().texts());
}

TEST_F(FluxcxTest, EmptyDatesTakeTheFirstAndLastDatedEntriesAndNothingIsDeleted) {
    entrada(QVariant(), "SEM DATA", Money::fromCents(100), 0);
    // An empty string and a null are separate cases in the database, and neither may be proposed
    // as a first or last date.
    entrada(QString(), "DATA VAZIA", Money::fromCents(100), 0);
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    // Only dateless entries: nothing to propose.
    foco(w->Text1[0], QEvent::FocusIn);
    foco(w->Text1[0], QEvent::FocusOut);
    EXPECT_EQ(w->Text1[0]->text(), "");

    marco();
    // A shape converter_data does not know becomes empty and then the proposed date.
    percorrer(w, "1/3", "");
    EXPECT_EQ(w->Text1[0]->text(), "20/02/2026");
    EXPECT_EQ(w->Text1[1]->text(), "03/04/2026");
    // The four dated payments. The receipt is of the other direction and the two dateless rows
    // fall outside any period, yet all 7 rows (2 + 5) must still be in the table.
    EXPECT_EQ(grade(w).size(), 4);
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM FLUXO"), 7);
}

TEST_F(FluxcxTest, TheFirstKeyAfterLimparReplacesAProposedDateLaterKeysEdit) {
    marco();
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    percorrer(w, "", "");
    ASSERT_EQ(w->Text1[1]->text(), "03/04/2026");
    foco(w->Text1[1], QEvent::FocusIn);
    // The 3 replaces the whole proposed 03/04/2026 and the 1 is added after it, giving "31".
    tecla(w->Text1[1], Qt::Key_3, "3");
    tecla(w->Text1[1], Qt::Key_1, "1");
    EXPECT_EQ(w->Text1[1]->text(), "31");

    // Entering the start box empties both dates and the first keys replace again.
    foco(w->Text1[0], QEvent::FocusIn);
    EXPECT_EQ(w->Text1[0]->text(), "");
    EXPECT_EQ(w->Text1[1]->text(), "");
    // Setting the text from code is not a key press, so the replacement is still pending. The end
    // box gets no focus event here: entering the start box alone must have prepared it.
    w->Text1[1]->setText("15/03/2026");
    tecla(w->Text1[1], Qt::Key_2, "2");
    EXPECT_EQ(w->Text1[1]->text(), "2");
}

TEST_F(FluxcxTest, EnteringABoxEmptiesTheGridButComingBackToTheWindowDoesNot) {
    marco();
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    percorrer(w, "01/03/2026", "31/03/2026");
    ASSERT_EQ(w->GRID1->maxRows(), 2);
    // Qt gives this reason when the window itself is activated or deactivated, not when the
    // operator moves between boxes.
    foco(w->Text1[2], QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    foco(w->Text1[2], QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(w->GRID1->maxRows(), 2);
    EXPECT_EQ(w->Text1[0]->text(), "01/03/2026");
    foco(w->Text1[1], QEvent::FocusIn);
    EXPECT_EQ(w->GRID1->maxRows(), 0);
    // Totals stay until the list is built again.
    EXPECT_EQ(w->Text2[1]->text(), total("15.50"));
}

TEST_F(FluxcxTest, CreditWithNothingInThePeriodSaysSoAndLeavesTheTotalsEmpty) {
    marco();
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    percorrer(w, "01/03/2026", "31/03/2026");
    w->Option2->setChecked(true);
    // The only receipt is dated 10 March, one day before this period. The payments were listed
    // first so that the totals held values, which proves they are emptied and not merely never
    // filled.
    percorrer(w, "11/03/2026", "31/03/2026");
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(txtFluxcx(dialogos().texts()), "NÃO EXISTE MOVIMENTO!");
    EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(w->GRID1->maxRows(), 0);
    EXPECT_EQ(totais(w), QStringList({"", "", ""}));

    dialogos().clear();
    percorrer(w, "01/03/2026", "31/03/2026", "receb");
    EXPECT_EQ(grade(w), QStringList({"10/03/2026|Receb.da Nota:12-CLIENTE|20.00"}));
    EXPECT_EQ(totais(w), QStringList({total("20.00"), total("0.00"), total("20.00")}));
}

TEST_F(FluxcxTest, AnImpossibleDateIsReplacedOnLeavingAndListsNothingWhenKept) {
    marco();
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    percorrer(w, "32/13/2026", "31/03/2026");
    EXPECT_EQ(w->Text1[0]->text(), "20/02/2026");
    // The start became 20/02/2026, so FEVEREIRO joins the two March payments.
    EXPECT_EQ(w->GRID1->maxRows(), 3);
    // With no focus events the replacement on leaving is bypassed, so relendo meets the bad date
    // itself and must give both messages, in this order.
    w->Text1[0]->setText("32/13/2026");
    w->relendo();
    EXPECT_EQ(dialogos().texts(),
              QStringList({QString::fromUtf8(kDataInexistente).arg("32/13/2026"),
                           QStringLiteral("NÃO EXISTE MOVIMENTO!")}));
    EXPECT_EQ(w->GRID1->maxRows(), 0);
}

TEST_F(FluxcxTest, ThePrintedPagesReadBackFromAPdf) {
    QTemporaryDir pasta;
    app().usarImpressora(
        std::make_unique<ImpressoraQt>(impressoras, pasta.path(), QPageSize(QPageSize::A4)));
    // Dates advance one day every three rows, from 01/03 to 19/03 (56 / 3 = 18 days), all inside
    // the period. Rows 54 to 56 share the last day, so the page checks also need same-day rows to
    // stay in number order.
    for (int i = 1; i <= 56; ++i)
        entrada(QDate(2026, 3, 1).addDays(i / 3).toString(Qt::ISODate),
                QString("Pagamento da Conta :%1 através da Conta:7").arg(i, 3, 10, QChar('0')),
                Money::fromCents(100), 0);
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    percorrer(w, "01/03/2026", "31/03/2026");
    ASSERT_EQ(w->GRID1->maxRows(), 56);
    w->Command1[0]->click();
    EXPECT_EQ(app().windows().loaded("aguarde"), nullptr);
    // A form feed separates the pages in the extracted text. One after the last page would leave a
    // blank third piece, which the check below accepts.
    const QStringList paginas = kv::test::textoDoPdf(pasta.path() + "/HP-1.pdf").split('\f');
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas.size() == 2 || paginas[2].trimmed().isEmpty()) << paginas.size();
    const QString hoje = app().clock().today().toString("dd/MM/yyyy");
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const QString& pagina = paginas[p];
        for (const QString& trecho :
             {QString("MERCADO DO TESTE"), QString("Listagem de contas pagas"),
              QString("Período de 01/03/2026 até 31/03/2026 >>> <<<"),
              hoje + " Pg.: " + QString::number(p + 1), QString("|Data |Descricao")})
            EXPECT_TRUE(pagina.simplified().contains(trecho.simplified()))
                << trecho.toStdString() << "\n"
                << pagina.toStdString();
    }
    // The first page holds exactly 55 rows, so row 56 is the smallest list that needs a second
    // page. The long description is printed shortened, with its two numbers kept.
    EXPECT_TRUE(paginas[0].simplified().contains("Pgt.055 c/7")) << paginas[0].toStdString();
    EXPECT_FALSE(paginas[0].contains("Pgt.056")) << paginas[0].toStdString();
    EXPECT_FALSE(paginas[0].contains("Total de Entrada"));
    EXPECT_TRUE(paginas[1].simplified().contains("Pgt.056 c/7")) << paginas[1].toStdString();
    for (const char* t :
         {"Total de Entrada R$", "Total de Saidas R$", "Tot.Geral (Saldo)R$", "-56.00"})
        EXPECT_TRUE(paginas[1].simplified().contains(t)) << t << "\n" << paginas[1].toStdString();
}

TEST_F(FluxcxTest, APrintedSelectionSaysSoAndHasNoTotals) {
    QTemporaryDir pasta;
    app().usarImpressora(
        std::make_unique<ImpressoraQt>(impressoras, pasta.path(), QPageSize(QPageSize::A4)));
    marco();
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    // Both descriptions contain a U, so the filter keeps both rows and only the selection can
    // explain a missing one.
    percorrer(w, "01/03/2026", "31/03/2026", "U");
    ASSERT_EQ(w->GRID1->maxRows(), 2);
    // Row 2, columns 1 to 3: ALUGUEL, the later of the two dates.
    w->GRID1->selectBlock({2, 1, 2, 3});
    w->Command1[0]->click();
    const QString texto = kv::test::textoDoPdf(pasta.path() + "/HP-1.pdf");
    EXPECT_TRUE(texto.simplified().contains(
        "Período de 01/03/2026 até 31/03/2026 (Apenas os ítens selecionados) >>> U <<<"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("ALUGUEL")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("CONTA DE LUZ")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Total de")) << texto.toStdString();
}

TEST_F(FluxcxTest, APrinterFailureIsReportedAndTheWindowGoesOn) {
    marco();
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    percorrer(w, "01/03/2026", "31/03/2026");
    // Fails only the next print. The second click must succeed and leave one document, so the
    // failed attempt is not recorded.
    impressora->falharProximo = "sem papel";
    w->Command1[0]->click();
    EXPECT_EQ(txtFluxcx(dialogos().texts()), "Ocorreu o erro: sem papel");
    EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
    w->Command1[0]->click();
    ASSERT_EQ(impressora->documentos.size(), 1u);
    EXPECT_EQ(impressora->documentos[0].orientacao, QPageLayout::Portrait);
    EXPECT_EQ(app().windows().loaded("fluxcx"), w);
}

TEST_F(FluxcxTest, ClosingByTheFrameShowsTheStockWindowToo) {
    fluxcx* w = abrir();
    ASSERT_TRUE(w);
    // Takes the close event path instead of the "&Sair" button. No list has been built, so closing
    // must work on an untouched window too.
    w->close();
    EXPECT_EQ(estoqueMostrado, 1);
    EXPECT_EQ(app().windows().loaded("fluxcx"), nullptr);
}

} // namespace
