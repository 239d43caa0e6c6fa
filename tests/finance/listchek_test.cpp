/*
 * Drives the printed-cheques listing window through its widgets and checks what its grids, the
 * dialogs and a printed PDF end up holding. The fixture opens a cheque database and stores five
 * cheques by passing each through conferirFrente and then gravarFrente. A test opens the window,
 * may change the period grid, the date option, the field combo or the search text, clicks the list
 * button and reads the result grid back. The cheques' dates lie on both sides of the default
 * period, 01/01/1999 to 10/03/2026, so the rows that are missing matter as much as the rows
 * listed.
 */
#include "finance/cheques_impressos.h"
#include "finance/financeiro_fixture.h"
#include "finance/listchek.h"
#include "platform/grid.h"
#include "platform/printers.h"
#include "support/pdf_texto.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::test {
namespace {

class ListchekTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{QStringLiteral("PDF")},
                                                            QStringLiteral("PDF")));
        QString erro;
        ASSERT_TRUE(abrirBancoCheque(app(), cheque, &erro)) << erro.toStdString();
        // Due date, value, bank, number, emission date, payee.
        const char* const cheques[][6] = {
            {"15/03/2026", "150", "BRADESCO", "312", "01/03/2026", "ANA"},
            {"10/01/2026", "50", "ITAU", "123", "02/01/2026", "BRUNO"},
            {"20/02/2026", "1234,5", "Banco Bradesco SA", "0", "", "CARLA"},
            {"01/12/1998", "9", "ITAU", "0", "", "DIEGO"},
            {"02/03/2026", "75", "CAIXA", "0", "", "EDU"},
        };
        // The table's columns are not in the order conferirFrente takes them, hence the indices 0,
        // 1, 5, 3, 2, 4.
        for (const auto& c : cheques) {
            const ConferenciaFrente f = conferirFrente(
                {QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), QString::fromLatin1(c[5]),
                 QStringLiteral("NITEROI"), QString::fromLatin1(c[3]), QString::fromLatin1(c[2]),
                 QStringLiteral("MARIA"), QStringLiteral("ALUGUEL"), QStringLiteral("CAIXA 1"),
                 QString::fromLatin1(c[4])},
                QString());
            // A refused cheque ends the set-up here, before the empty result is dereferenced, and
            // its message tells why.
            ASSERT_TRUE(f.frente) << f.mensagem.toStdString();
            gravarFrente(cheque, *f.frente);
        }
    }
    // The window goes first, while the application and the cheque database it reads still exist.
    void TearDown() override {
        app().windows().unload(QStringLiteral("listchek"));
        FinanceiroFixture::TearDown();
    }

    listchek* abrir() {
        app().windows().show(QStringLiteral("listchek"));
        return janela<listchek>(QStringLiteral("listchek"));
    }
    // Rows count from 1 because row 0 holds the headings.
    static QStringList coluna(const Grid* g, int c) {
        QStringList t;
        for (int r = 1; r <= g->maxRows(); ++r)
            t << g->text(r, c);
        return t;
    }
    // A period cell typed and then left for the other one.
    static void digitarPeriodo(listchek* w, int c, const QString& texto) {
        // The cell has to be the active one first, or the move at the end would not count as
        // leaving it.
        w->GRID2->setActiveCell(1, c);
        ASSERT_TRUE(
            w->GRID2->model()->setData(w->GRID2->model()->index(0, c - 1), texto, Qt::EditRole));
        // 3 - c is the other cell, 2 for 1 and 1 for 2, so c may only be 1 or 2. The model call
        // above counts from 0 where Grid counts from 1, hence its c - 1.
        w->GRID2->setActiveCell(1, 3 - c);
    }

    // Stays open for the whole test, so a test can also change the table behind the window.
    Database cheque;
};

TEST_F(ListchekTest, DefaultPeriodListsEveryChequeByDueDate) {
    listchek* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Listagem dos cheques impressos"));
    EXPECT_EQ(w->GRID2->text(1, 1), QStringLiteral("01/01/1999"));
    EXPECT_EQ(w->GRID2->text(1, 2), QStringLiteral("10/03/2026"));
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_EQ(w->Combo1->count(), 7);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Valor do Cheque"));
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(w->grid1->text(0, c), colunasArquivo().at(c - 1));

    // Of the five cheques, DIEGO's (due in 1998) falls before the period and ANA's (due
    // 15/03/2026) after it. The other three come by due date: 10/01, 20/02, 02/03.
    w->Command1[0]->click();
    EXPECT_EQ(coluna(w->grid1, 6), (QStringList{"BRUNO", "CARLA", "EDU"}));
    QStringList primeira;
    for (int c = 1; c <= 9; ++c)
        primeira << w->grid1->text(1, c);
    // The grid puts the emission date before the due date, and the value typed as 50 is shown as
    // 50.00.
    EXPECT_EQ(primeira, (QStringList{"02/01/2026", "10/01/2026", "50.00", "ITAU", "123", "BRUNO",
                                     "ALUGUEL", "MARIA", "CAIXA 1"}));
    EXPECT_TRUE(dialogos().messages.isEmpty());

    // A period without cheques leaves the grid empty, without a message.
    digitarPeriodo(w, 1, QStringLiteral("01/01/2000"));
    digitarPeriodo(w, 2, QStringLiteral("31/12/2000"));
    w->Command1[0]->click();
    // Three rows were listed before, so 0 also shows that an empty result removes the old ones.
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_TRUE(dialogos().messages.isEmpty());
}

// In the table, data picks the date option (0 due date, 1 emission date) and campo the combo
// entry. "brad" fits ANA and CARLA: by due date ANA is outside the period, by emission date CARLA
// has none. "12" fits 123 and 312, but 312 is ANA's again.
TEST_F(ListchekTest, TextSearchesTheChosenFieldAndTheDateOption) {
    listchek* w = abrir();
    const struct {
        const char* caso;
        int data;
        int campo;
        const char* texto;
        QStringList nomes;
    } casos[] = {
        {"bank", 0, 3, "brad", {"CARLA"}},
        {"bank, emission dates", 1, 3, "brad", {"ANA"}},
        {"emission dates, no text", 1, 0, "", {"BRUNO", "ANA"}},
        {"value as shown", 0, 0, "75.00", {"EDU"}},
        {"value with the decimal comma", 0, 0, "75,0", {"EDU"}},
        {"number", 0, 4, "12", {"BRUNO"}},
        {"quote typed", 0, 1, "D'", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // All three inputs are set for each case, since the same window serves them all and keeps
        // what the last case left.
        w->Option1[c.data]->click();
        w->Combo1->setCurrentIndex(c.campo);
        w->Text1->setText(QString::fromUtf8(c.texto));
        w->Command1[0]->click();
        EXPECT_EQ(coluna(w->grid1, 6), c.nomes);
    }
    // Covers the typed quote too: it must find nothing, not make the read fail with a message.
    EXPECT_TRUE(dialogos().messages.isEmpty());
}

TEST_F(ListchekTest, PeriodCellsAreNormalisedWhenLeft) {
    listchek* w = abrir();
    const struct {
        const char* digitado;
        const char* fica;
    } casos[] = {
        {" 150226 ", "15/02/2026"},
        {"01/03/26", "01/03/2026"},
        {"31022026", ""},
        {"ontem", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        digitarPeriodo(w, 1, QString::fromLatin1(c.digitado));
        EXPECT_EQ(w->GRID2->text(1, 1), QLatin1String(c.fica));
    }
    // Emptied cells take the default period when listing.
    digitarPeriodo(w, 2, QString());
    // The start cell is already empty from the last case, "ontem", so both defaults are tested at
    // once.
    w->Command1[0]->click();
    EXPECT_EQ(w->GRID2->text(1, 1), QStringLiteral("01/01/1999"));
    EXPECT_EQ(w->GRID2->text(1, 2), QStringLiteral("10/03/2026"));
    EXPECT_EQ(w->grid1->maxRows(), 3);
}

TEST_F(ListchekTest, HeadingSortRowHighlightAndWholeGridPrint) {
    listchek* w = abrir();
    w->Command1[0]->click();
    // The header counts its sections from 0, so section 3 is grid column 4.
    emit w->grid1->horizontalHeader()->sectionClicked(3); // "Banco"
    EXPECT_EQ(coluna(w->grid1, 4), (QStringList{"Banco Bradesco SA", "CAIXA", "ITAU"}));

    // The active cell is in column 1 but column 9 is checked, as the whole row is coloured. Moving
    // to row 3 must also take the colour off row 2.
    w->grid1->setActiveCell(2, 1);
    EXPECT_EQ(w->grid1->backColor(2, 9), QColor(255, 255, 0));
    w->grid1->setActiveCell(3, 1);
    EXPECT_EQ(w->grid1->backColor(3, 1), QColor(255, 255, 0));
    EXPECT_NE(w->grid1->backColor(2, 1), QColor(255, 255, 0));

    // The whole grid, on the printer even when listings go to the matrix printer.
    app().state.itens_configuracao[50] = QStringLiteral("S");
    const QString pdf = store.programFolder() + QStringLiteral("/listagem.pdf");
    w->setDestinoImpressao(pdf);
    // Only row 2 is selected, yet all three names are expected in the PDF: the print ignores the
    // selection.
    w->grid1->selectBlock({2, 1, 2, 9});
    w->Command1[2]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join(u'\n').toStdString();
    const QString texto = textoDoPdf(pdf);
    for (const char* trecho :
         {"MERCADO DO TESTE", "Listagem dos cheques impressos", "BRUNO", "CARLA", "EDU", "1234.50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n"
                                                               << texto.toStdString();
    EXPECT_FALSE(QFile::exists(store.driveC() + QStringLiteral("/TVL/IMPRESSO.TXT")));
}

TEST_F(ListchekTest, FailingReadIsReportedAndTheWindowStays) {
    listchek* w = abrir();
    w->Command1[0]->click();
    ASSERT_EQ(w->grid1->maxRows(), 3);
    // The window is already open and has listed once, so it is the next read that fails, not the
    // opening.
    cheque.exec(QStringLiteral("DROP TABLE ARQUIVODECHEQUES"));
    w->Command1[0]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages.front().text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_EQ(dialogos().messages.front().title, QStringLiteral("Pellaro Sistemas"));
    // The three rows of the earlier listing must not stay on show after the failed read.
    EXPECT_EQ(w->grid1->maxRows(), 0);

    w->Command1[1]->click();
    // Delivers pending deferred deletions, which otherwise wait for an event loop that the test
    // does not run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("listchek")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

} // namespace
} // namespace kv::test
