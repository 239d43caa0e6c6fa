/*
 * Tests the cheque listing window from the outside: it is opened through the menu, given a period,
 * and then checked through its grid, the CHEQUES rows, the audit entries and the recorded dialogs.
 * The fixture seeds cheques on both sides of the period's edges, and its helpers turn a test step
 * into the events the window reacts to. An edit travels from the grid cell to the database and
 * back, because the window lists again after storing, so row numbers must be worked out anew after
 * each change. Typing the period has to come after the window has taken its first focus.
 */
#include "common/aguarde.h"
#include "finance/financeiro_fixture.h"
#include "finance/lstcheq.h"
#include "platform/money.h"
#include "platform/printers.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kv::test {
namespace {

const QColor kAmareloLstcheq(255, 255, 0);

class LstcheqTest : public FinanceiroFixture {
protected:
    // The printer list is replaced before the base SetUp runs, so pdf() must already be usable at
    // that point. The PDF path is the only printer name offered.
    void SetUp() override {
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{pdf()}, pdf()));
        FinanceiroFixture::SetUp();
        // These three fall due inside March 2026 and keep their ids. The two after them fall due
        // on 28/02 and 01/04, one day outside each edge, and their 999.00 would stand out in the
        // rows and the total if the period let them in.
        a = cheque("BRADESCO", "100", "100.00", QDate(2026, 3, 5), 0);
        b = cheque("BB", "200", "50.00", QDate(2026, 3, 20), 0);
        c = cheque("ITAU", "300", "20.00", QDate(2026, 3, 25), 1);
        cheque("CAIXA", "900", "999.00", QDate(2026, 2, 28), 0);
        cheque("CAIXA", "901", "999.00", QDate(2026, 4, 1), 0);
    }
    void TearDown() override {
        // The window goes first, while the fixture it works on is still standing.
        app().windows().unload(QStringLiteral("lstcheq"));
        FinanceiroFixture::TearDown();
    }

    // Stores a cheque with a fixed issue date of 20/02/2026 and returns its id. The id is read
    // back as MAX(ID), which holds because the cheques are inserted one at a time with growing
    // ids.
    qint64 cheque(const QString& banco, const QString& numero, const QString& valor,
                  const QDate& bomPara, int situacao) {
        mercado().exec(QStringLiteral("INSERT INTO CHEQUES (BANCO, NUM_CHEQUE, DATA_EMISSAO, "
                                      "VALOR, BOM_PARA, SITUACAO) VALUES (?, ?, '2026-02-20', ?, "
                                      "?, ?)"),
                       {banco, numero, Money::readNumber(valor).toDb(),
                        bomPara.toString(Qt::ISODate), situacao});
        return mercado().scalar(QStringLiteral("SELECT MAX(ID) FROM CHEQUES")).toLongLong();
    }
    // Reads the three March cheques as stored, in id order, so first() is cheque a however the
    // grid is sorted. Amounts come back scaled by 10000: 100.00 reads as 1000000.
    QStringList gravados() {
        return linhasDaConsulta(mercado(),
                                QStringLiteral("SELECT ID, VALOR, BOM_PARA, SITUACAO FROM CHEQUES "
                                               "WHERE ID IN (?, ?, ?) ORDER BY ID"),
                                {a, b, c});
    }
    QString pdf() const { return store.programFolder() + QStringLiteral("/impresso.pdf"); }

    lstcheq* abrir() {
        menuEstoque(QStringLiteral("Ch&eques|&Listar cheques"));
        auto* w = janela<lstcheq>(QStringLiteral("lstcheq"));
        // The first box takes the focus as the window shows: it is empty then.
        if (w) {
            // Entering the first box clears both boxes and the list, so a period typed before that
            // first focus arrived would be lost.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // The event is delivered directly, so the window's handler has finished when this returns; the
    // real keyboard focus does not move.
    static void foco(QWidget* w, QEvent::Type tipo) {
        QFocusEvent e(tipo, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    // The period typed into both boxes, each left by Tab, then "&Listar".
    static void listar(lstcheq* w, const QString& de, const QString& ate) {
        for (int i = 0; i < 2; ++i) {
            w->Text1[size_t(i)]->setText(i == 0 ? de : ate);
            // Leaving the box is what rewrites a short date in full. No FocusIn is sent, since
            // that would empty the boxes just filled.
            foco(w->Text1[size_t(i)], QEvent::FocusOut);
        }
        w->Command2->click();
    }
    // Takes the grid's row and column numbers, which start at 1, and converts them to the model's,
    // which start at 0. The result tells whether the cell accepted the text, not whether the
    // cheque was stored.
    static bool editar(Grid* g, int linha, int coluna, const QString& texto) {
        return g->model()->setData(g->model()->index(linha - 1, coluna - 1), texto, Qt::EditRole);
    }
    QString id(qint64 n) const { return QString::number(n); }

    qint64 a = 0;
    qint64 b = 0;
    qint64 c = 0;
};

TEST_F(LstcheqTest, ThePeriodIsListedWithReturnedChequesInYellowAndTheWaitingTotal) {
    lstcheq* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->grid1->isEnabled());
    EXPECT_TRUE(w->grid1->isColHidden(lstcheq::kId));

    // An empty box lists nothing.
    dialogos().clear();
    w->Text1[0]->setText(QStringLiteral("01/03/2026"));
    w->Command2->click();
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_TRUE(dialogos().messages.isEmpty());

    // Two short forms are tried: six digits with no separators, and a two-digit year with spaces
    // around it.
    listar(w, QStringLiteral("010326"), QStringLiteral(" 31/03/26 "));
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("01/03/2026"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("31/03/2026"));
    // Rows come by due date, followed by a total row with no id. The total counts only situation
    // 0: 100.00 + 50.00 = 150.00, leaving out the returned 20.00.
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{"BRADESCO|100|20/02/2026|100.00|05/03/2026|0-Aguardando/OK|" + id(a),
                           "BB|200|20/02/2026|50.00|20/03/2026|0-Aguardando/OK|" + id(b),
                           "ITAU|300|20/02/2026|20.00|25/03/2026|1-Devolvido 1vez|" + id(c),
                           "|||150.00|||"}));
    for (int col = 1; col <= 7; ++col) {
        EXPECT_EQ(w->grid1->backColor(3, col), kAmareloLstcheq) << col;
        EXPECT_FALSE(w->grid1->backColor(1, col).isValid()) << col;
        EXPECT_FALSE(w->grid1->backColor(4, col).isValid()) << col;
    }
    EXPECT_EQ(w->grid1->cellType(2, lstcheq::kSituacao), CellType::ComboBox);
    EXPECT_EQ(w->grid1->comboItems(2, lstcheq::kSituacao),
              (QStringList{"0-Aguardando/OK", "1-Devolvido 1vez", "2-Devolvido 2vez", "3-Sustado",
                           "4-Roubado"}));
    EXPECT_TRUE(dialogos().messages.isEmpty());

    // A click on a column title sorts every row by it.
    QHeaderView* h = w->grid1->horizontalHeader();
    // Header sections count from 0, hence kValor - 1. The click lands in the middle of the title,
    // away from the edges where a drag resizes the column.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(lstcheq::kValor - 1) +
                                 h->sectionSize(lstcheq::kValor - 1) / 2,
                             h->height() / 2));
    // The order is numeric: compared as text, "100.00" would come before "20.00".
    EXPECT_EQ(colunaDaGrade(*w->grid1, lstcheq::kValor),
              (QStringList{"20.00", "50.00", "100.00", "150.00"}));

    // Entering the first box clears the list and both boxes.
    foco(w->Text1[0], QEvent::FocusIn);
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->Text1[0]->text(), QString());
    EXPECT_EQ(w->Text1[1]->text(), QString());

    listar(w, QStringLiteral("01/01/2026"), QStringLiteral("31/01/2026"));
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text, QStringLiteral("Listagem encerrada."));
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(w->grid1->maxRows(), 0);

    // The waiting window is put up first so that closing the listing can be seen to take it down
    // too.
    janelaAguarde(app()).show();
    w->Command1[3]->click();
    // Deferred deletions wait for the event loop, which the test does not run here, so they are
    // carried out by hand before the windows are looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("lstcheq")), nullptr);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("aguarde")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

TEST_F(LstcheqTest, AChangedCellStoresTheChequeWithItsAuditAndListsAgain) {
    lstcheq* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
    ASSERT_EQ(w->grid1->maxRows(), 4);

    EXPECT_TRUE(editar(w->grid1, 2, lstcheq::kSituacao, QStringLiteral("3-Sustado")));
    EXPECT_EQ(gravados(),
              (QStringList{id(a) + "|1000000|2026-03-05|0", id(b) + "|500000|2026-03-20|3",
                           id(c) + "|200000|2026-03-25|1"}));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral(
                               "Sit.cheque: 200 - 20/02/2026 do BB de 50.00 de 0 para 3")});
    // The grid was listed again after the save: BB is no longer waiting, so its row turns yellow
    // and the total falls from 150.00 to 100.00.
    EXPECT_EQ(w->grid1->backColor(2, 1), kAmareloLstcheq);
    EXPECT_EQ(w->grid1->text(2, lstcheq::kSituacao), QStringLiteral("3-Sustado"));
    EXPECT_EQ(w->grid1->text(4, lstcheq::kValor), QStringLiteral("100.00"));

    // Value with a comma and a due date typed short; the list follows the new date.
    EXPECT_TRUE(editar(w->grid1, 1, lstcheq::kValor, QStringLiteral("90,5")));
    EXPECT_TRUE(editar(w->grid1, 1, lstcheq::kVencimento, QStringLiteral("280326")));
    EXPECT_EQ(gravados().first(), id(a) + "|905000|2026-03-28|0");
    // Moving BRADESCO from 05/03 to 28/03 puts it after ITAU's 25/03, so cheque a is now row 3.
    EXPECT_EQ(colunaDaGrade(*w->grid1, lstcheq::kId), (QStringList{id(b), id(c), id(a), ""}));
    EXPECT_EQ(w->grid1->text(4, lstcheq::kValor), QStringLiteral("90.50"));
    // One entry for each stored edit, including the two that left the situation alone.
    EXPECT_EQ(auditoria().size(), 3);

    // A date that does not exist is refused and the list shows what is stored.
    dialogos().clear();
    // The cell accepts the text, so this is true; the refusal comes afterwards, as a dialog and a
    // fresh listing.
    EXPECT_TRUE(editar(w->grid1, 3, lstcheq::kVencimento, QStringLiteral("31/02/2026")));
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Data inválida.")});
    EXPECT_EQ(gravados().first(), id(a) + "|905000|2026-03-28|0");
    EXPECT_EQ(w->grid1->text(3, lstcheq::kVencimento), QStringLiteral("28/03/2026"));

    // The total row and the columns that are not stored take no change.
    const QStringList antes = gravados();
    EXPECT_FALSE(editar(w->grid1, 4, lstcheq::kValor, QStringLiteral("999")));
    // Calls the handler directly, past the cell's own refusal, to show that it ignores the total
    // row as well.
    w->alterarCelula(4, lstcheq::kValor);
    EXPECT_FALSE(editar(w->grid1, 1, lstcheq::kBanco, QStringLiteral("OUTRO")));
    EXPECT_FALSE(editar(w->grid1, 1, lstcheq::kEmissao, QStringLiteral("01/01/2026")));
    EXPECT_EQ(gravados(), antes);
    EXPECT_EQ(auditoria().size(), 3);
    // Still just the invalid date message: the refused cells raise no dialog.
    EXPECT_EQ(dialogos().texts().size(), 1);
}

// After a click on a heading has sorted the rows, the row typed in is the cheque it shows.
TEST_F(LstcheqTest, AfterASortTheRowTypedInChangesTheChequeItShows) {
    lstcheq* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], QStringLiteral("01/03/2026"));
    digitarNaCaixa(w->Text1[1], QStringLiteral("31/03/2026"));
    clicar(w, QStringLiteral("&Listar"));
    ASSERT_EQ(w->grid1->maxRows(), 4);
    QHeaderView* h = w->grid1->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(lstcheq::kValor - 1) +
                                 h->sectionSize(lstcheq::kValor - 1) / 2,
                             h->height() / 2));
    ASSERT_EQ(colunaDaGrade(*w->grid1, lstcheq::kId), (QStringList{id(c), id(b), id(a), ""}));

    dialogos().clear();
    // Row 1 is now ITAU. By due date it would be BRADESCO, so a row looked up in the order first
    // listed would change the wrong cheque.
    digitarNaCelula(w->grid1, 1, lstcheq::kValor, QStringLiteral("25,50"));
    EXPECT_EQ(gravados(),
              (QStringList{id(a) + "|1000000|2026-03-05|0", id(b) + "|500000|2026-03-20|0",
                           id(c) + "|255000|2026-03-25|1"}));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral(
                               "Sit.cheque: 300 - 20/02/2026 do ITAU de 25.50 de 1 para 1")});
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('\n').toStdString();
    // Saving lists by due date again, which undoes the sort. The total stays at 150.00 because
    // ITAU is a returned cheque.
    EXPECT_EQ(colunaDaGrade(*w->grid1, lstcheq::kValor),
              (QStringList{"100.00", "50.00", "25.50", "150.00"}));

    // "1.500", meant as fifteen hundred, is refused rather than stored as 1.50.
    const QStringList antes = gravados();
    digitarNaCelula(w->grid1, 2, lstcheq::kValor, QStringLiteral("1.500"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Valor: \"1.500\" tem mais de 2 casas decimais.")});
    EXPECT_EQ(gravados(), antes);
    EXPECT_EQ(w->grid1->text(2, lstcheq::kValor), QStringLiteral("50.00"));
}

TEST_F(LstcheqTest, AReadOnlyOperatorOrAFailingSaveChangesNothing) {
    const QStringList antes = gravados();
    app().state.nivel_operador = 0;
    lstcheq* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->grid1->isEnabled());
    listar(w, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
    ASSERT_EQ(w->grid1->maxRows(), 4);
    // The result is not checked, as only the stored data matters here; the direct call that
    // follows tries the handler itself.
    editar(w->grid1, 1, lstcheq::kSituacao, QStringLiteral("4-Roubado"));
    w->alterarCelula(1, lstcheq::kSituacao);
    EXPECT_EQ(gravados(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
    // Closes the window completely, so that the next abrir() starts with a new one under the
    // higher operator level.
    w->Command1[3]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    app().state.nivel_operador = 2;
    // From here on an UPDATE of CHEQUES fails with this text, which must reach the operator inside
    // the error dialog.
    recusar(mercado(), QStringLiteral("CHEQUES"), QStringLiteral("UPDATE"),
            QStringLiteral("disco cheio"));
    w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
    dialogos().clear();
    EXPECT_TRUE(editar(w->grid1, 1, lstcheq::kSituacao, QStringLiteral("4-Roubado")));
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(dialogos().messages[0].text.contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(gravados(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
    // After the failed save the cell shows the stored situation again, not the one typed.
    EXPECT_EQ(w->grid1->text(1, lstcheq::kSituacao), QStringLiteral("0-Aguardando/OK"));
}

TEST_F(LstcheqTest, ThePrintTakesTheSelectedRowsAndNeverTheMatrixPrinter) {
    lstcheq* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
    w->setDestinoImpressao(pdf());
    // Item 51 would send other listings to the matrix printer.
    app().state.itens_configuracao[50] = QStringLiteral("S");

    // Rows 1 to 2 across all seven columns: BRADESCO and BB, without ITAU.
    w->grid1->selectBlock({1, 1, 2, 7});
    w->Command1[0]->click();
    QString texto = textoDoPdf(pdf());
    for (const char* t : {"MERCADO DO TESTE", "Listagem de Cheques", "BRADESCO", "BB"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("ITAU"))) << texto.toStdString();

    // Removes the first print so that the text read next can only come from the second one, which
    // has no selection and so takes the whole list with its total.
    QFile::remove(pdf());
    w->grid1->clearSelection();
    w->Command1[0]->click();
    texto = textoDoPdf(pdf());
    for (const char* t : {"BRADESCO", "ITAU", "150.00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    EXPECT_FALSE(QFile::exists(store.driveC() + QStringLiteral("/TVL/IMPRESSO.TXT")));
}

} // namespace
} // namespace kv::test
