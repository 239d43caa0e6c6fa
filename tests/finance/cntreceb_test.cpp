/*
 * Drives the receivables entry window through its grid and buttons, then checks cell text, locks,
 * cursor, stored rows and audit entries. Most cell rules run when the cursor leaves a cell, so a
 * test puts text in and then moves on before it looks at the result. A row without a paid mark
 * ends in CRECEBER and a marked one in FLUXO, and a save stores the whole batch or nothing. The
 * windows that this one can go back to are fakes that log their names, so the way out is checked
 * by the order of those names.
 */
#include "finance/cntreceb.h"

#include "finance/grade_lancamento.h"
#include "financeiro_fixture.h"
#include "startup/loja_janelas.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kv;
using kv::test::linhasDaConsulta;
using kv::test::linhasDaGrade;

namespace {

// Expected background where the cursor stands; a row the cursor has left is expected to have no
// valid colour.
const QColor kAmareloCntreceb(255, 255, 0);
// Six separators stand between seven empty fields, one for each grid column with the hidden
// seventh included.
const QString kVazia = QStringLiteral("||||||");

class CntrecebTest : public kv::test::FinanceiroFixture {
protected:
    // The base set-up comes first because the fakes are added to the window registry reached
    // through app().
    void SetUp() override {
        FinanceiroFixture::SetUp();
        for (const char* nome : {"Estoque", "NFENTR"}) {
            const QString n = QString::fromLatin1(nome);
            // The name is captured by value in both lambdas because they run after this loop turn
            // has ended, when a reference to n would dangle.
            app().windows().add(n, [this, n] {
                return new kv::test::JanelaFalsa([this, n] { mostradas << n; }, false);
            });
        }
    }

    void TearDown() override {
        // The windows go before the base fixture is torn down, since the fakes hold a pointer to
        // this fixture and write to its list.
        for (const char* nome : {"cntreceb", "NFENTR"})
            app().windows().unload(QString::fromLatin1(nome));
        // No event loop runs between tests, so pending deleteLater calls are carried out here,
        // while the base fixture still stands.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FinanceiroFixture::TearDown();
    }

    // Tests that depend on app().state, such as the operator level or the caller, set it before
    // they call this.
    cntreceb* abrir() {
        app().windows().show("cntreceb");
        return janela<cntreceb>("cntreceb");
    }

    // The operator types into a cell: the cursor goes there and the text is put in.
    void digitar(cntreceb* w, int linha, int col, const QString& texto) {
        // The move comes first so that the cell being left is handled before the new text arrives.
        // Arriving at column 1 of the last row can also clear that row, which would wipe text put
        // in earlier. The new text is itself judged at the next move.
        w->grid1->setActiveCell(linha, col);
        w->grid1->setText(linha, col, texto);
    }
    // The cursor leaves for another cell.
    void ir(cntreceb* w, int linha, int col) { w->grid1->setActiveCell(linha, col); }
    std::pair<int, int> ativa(cntreceb* w) {
        return {w->grid1->activeRow(), w->grid1->activeCol()};
    }
    // A single open cell makes this false, so a false result does not mean that the whole row is
    // open. The hidden column 7 is not looked at.
    bool travada(cntreceb* w, int linha) {
        for (int c = 1; c <= 6; ++c)
            if (!w->grid1->isLocked(linha, c)) return false;
        return true;
    }

    // One row typed cell by cell and left through "Paga".
    void linhaCompleta(cntreceb* w, int linha, const QString& data, const QString& descricao,
                       const QString& valor, const QString& paga = {}) {
        // Columns 4 and 5 are visited but left blank, so a mark in "Paga" fills them from the due
        // date and the amount, while a blank mark leaves them empty. The last move aims at column
        // 1 of this same row, yet leaving "Paga" locks the row and sends the cursor to the next
        // one.
        digitar(w, linha, 1, data);
        digitar(w, linha, 2, descricao);
        digitar(w, linha, 3, valor);
        ir(w, linha, 4);
        ir(w, linha, 5);
        digitar(w, linha, 6, paga);
        ir(w, linha, 1);
    }

    QStringList receber() {
        // Ordering by the key keeps rows in the order they were inserted, so expected lists can
        // follow the order of typing.
        return linhasDaConsulta(mercado(),
                                "SELECT DATAVENCIMENTO, DESCRICAO, VALOR, DATAPAGAMENTO, "
                                "VALORPAGO, BAIXA FROM CRECEBER ORDER BY chaveprimaria");
    }
    QStringList fluxo() {
        return linhasDaConsulta(
            mercado(), "SELECT DATA, DESCRICAO, VALOR, SAIDAENTRADA FROM FLUXO ORDER BY ID");
    }

    // Names logged by the fakes, oldest first. A test that loops over several cases has to clear
    // it for each one.
    QStringList mostradas;
};

TEST_F(CntrecebTest, OpensWithOneEmptyRow) {
    cntreceb* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Lançamento de Contas a Receber");
    EXPECT_EQ(w->Label1[9]->text(), "Para EXCLUIR um ítem dê um \"Duplo Click\" na linha. ");
    EXPECT_EQ(w->Label1[9]->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(w->Label1[9]->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(w->Command1[0]->text(), "&Gravar");
    EXPECT_EQ(w->Command1[1]->text(), "&Sair");
    // Saving stays off until something has been entered; leaving the first due date turns it on.
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_EQ(w->grid1->maxRows(), 1);
    // The hidden column 7 gives the tests a cell to aim at when the cursor has to leave "Paga",
    // which is column 6.
    EXPECT_EQ(w->grid1->maxCols(), 7);
    EXPECT_TRUE(w->grid1->isColHidden(7));
    QStringList titulos;
    for (int c = 1; c <= 6; ++c)
        titulos << w->grid1->text(0, c);
    EXPECT_EQ(titulos, (QStringList{"Dt.Vencimento", "Descrição", "Valor R$", "Dt.Receb.",
                                    "Valor Receb. R$", "Paga"}));
    EXPECT_EQ(w->data_1_preenchida, 0);
}

TEST_F(CntrecebTest, ARowIsTypedCellByCell) {
    cntreceb* w = abrir();
    // Spaces around the digits are dropped and six digits are read as day, month and two-digit
    // year, so " 150326 " becomes 15/03/2026.
    digitar(w, 1, 1, " 150326 ");
    ir(w, 1, 2);
    EXPECT_EQ(w->grid1->text(1, 1), "15/03/2026");
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    EXPECT_EQ(w->grid1->backColor(1, 2), kAmareloCntreceb);
    // A due date in the last row brings a free row below it; in another row, none.
    EXPECT_EQ(w->grid1->maxRows(), 2);
    digitar(w, 1, 1, "170326");
    ir(w, 1, 2);
    EXPECT_EQ(w->grid1->text(1, 1), "17/03/2026");
    EXPECT_EQ(w->grid1->maxRows(), 2);
    digitar(w, 1, 2, "CLIENTE A");
    // The comma is the decimal mark here and the cell is rewritten with a point and two decimals,
    // so "1500,5" becomes 1500.50.
    digitar(w, 1, 3, "1500,5");
    ir(w, 1, 4);
    EXPECT_EQ(w->grid1->text(1, 3), "1500.50");
    digitar(w, 1, 4, "160326");
    ir(w, 1, 5);
    EXPECT_EQ(w->grid1->text(1, 4), "16/03/2026");
    EXPECT_EQ(w->grid1->maxRows(), 2);
    digitar(w, 1, 5, "3");
    ir(w, 1, 6);
    EXPECT_EQ(w->grid1->text(1, 5), "3.00");
    // Filling both receipt cells is not enough to lock the row; only leaving "Paga" does that.
    EXPECT_FALSE(travada(w, 1));

    // "Paga" fills the blank receipt and locks the row; the cursor goes to the free row.
    w->grid1->setText(1, 4, "");
    // The receipt cells are emptied while the cursor stands in column 6, so their own leave
    // handling does not run and the mark finds them blank.
    w->grid1->setText(1, 5, "");
    digitar(w, 1, 6, "X");
    ir(w, 1, 7);
    // The blank receipt date takes the corrected due date 17/03/2026, not the first one typed, and
    // the blank receipt amount takes 1500.50.
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{"17/03/2026|CLIENTE A|1500.50|17/03/2026|1500.50|X|", kVazia}));
    EXPECT_TRUE(travada(w, 1));
    EXPECT_EQ(ativa(w), std::pair(2, 1));
    EXPECT_EQ(w->grid1->backColor(2, 1), kAmareloCntreceb);
    EXPECT_FALSE(w->grid1->backColor(1, 1).isValid());
}

TEST_F(CntrecebTest, LeavingPagaLocksTheRowEvenWithoutAMark) {
    cntreceb* w = abrir();
    linhaCompleta(w, 1, "10/03/2026", "SEM MARCA", "10");
    EXPECT_TRUE(travada(w, 1));
    // Without a mark the receipt cells stay blank: the lock and the filling of the receipt are
    // separate effects of leaving "Paga".
    EXPECT_EQ(linhasDaGrade(*w->grid1).first(), "10/03/2026|SEM MARCA|10.00||||");
    EXPECT_EQ(ativa(w), std::pair(2, 1));
    // A locked cell left changes nothing but "&Gravar".
    w->Command1[0]->setEnabled(false);
    // The button was switched off by hand just before, so finding it enabled afterwards can only
    // come from these moves over locked cells.
    ir(w, 1, 3);
    ir(w, 1, 4);
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    EXPECT_EQ(w->grid1->text(1, 3), "10.00");
}

TEST_F(CntrecebTest, BlankDescriptionAndAmountRepeatTheRowAbove) {
    struct Caso {
        int coluna;
        const char* acima;
        const char* copiada;
    };
    // The amount is typed as 25 but copied as 25.00, because row 1 was already formatted when its
    // cell was left.
    for (const Caso c : {Caso{2, "CLIENTE A", "CLIENTE A"}, Caso{3, "25", "25.00"}}) {
        SCOPED_TRACE(c.coluna);
        cntreceb* w = abrir();
        // Row 1 has nothing above it: its blank stays.
        digitar(w, 1, 1, "10/03/2026");
        // The date was typed first so that the missing row above is the only reason for the blank
        // to stay.
        digitar(w, 1, c.coluna, "");
        ir(w, 1, c.coluna + 1);
        EXPECT_EQ(w->grid1->text(1, c.coluna), "");
        digitar(w, 1, c.coluna, QString::fromLatin1(c.acima));
        // These two moves leave the tested cell and then "Paga", which locks row 1 and brings the
        // cursor to row 2.
        ir(w, 1, 6);
        ir(w, 1, 7);
        ASSERT_EQ(ativa(w), std::pair(2, 1));

        // A dated row 2 takes the cell above.
        digitar(w, 2, 1, "11/03/2026");
        // This move also leaves the due date of row 2, the last row, and so adds the row 3 that
        // the undated case below needs.
        digitar(w, 2, c.coluna, "");
        ir(w, 2, c.coluna + 1);
        EXPECT_EQ(w->grid1->text(2, c.coluna), QString::fromLatin1(c.copiada));

        // An undated row copies nothing.
        w->grid1->setText(3, 1, "");
        digitar(w, 3, c.coluna, "");
        ir(w, 3, c.coluna + 1);
        EXPECT_EQ(w->grid1->text(3, c.coluna), "");
        app().windows().unload("cntreceb");
        // The deferred delete is flushed so that the second case starts with a new window and an
        // empty grid.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CntrecebTest, AnInvalidDateIsRefusedAndTheCellIsTypedAgain) {
    cntreceb* w = abrir();
    for (int col : {1, 4}) {
        // The first text names a day the calendar lacks and the second is no date at all, while
        // 01/01/1989 is a real day that is refused all the same.
        for (const char* data : {"31/02/2026", "ontem", "01/01/1989"}) {
            SCOPED_TRACE(testing::Message() << col << " " << data);
            dialogos().clear();
            // The receipt date is tried in a row that already has a valid due date, so the single
            // message expected can only be about column 4.
            if (col == 4) digitar(w, 1, 1, "10/03/2026");
            digitar(w, 1, col, QString::fromLatin1(data));
            // Counted after a valid due date has been left, since that move can add the free row.
            // The refused date must not add another.
            const int linhas = w->grid1->maxRows();
            ir(w, 1, col + 1);
            ASSERT_EQ(dialogos().messages.size(), 1);
            EXPECT_EQ(dialogos().messages[0].text, "Data inválida!");
            EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
            EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
            EXPECT_EQ(w->grid1->text(1, col), "");
            // The move to the next column had already been asked for, so the refusal has to bring
            // the cursor back.
            EXPECT_EQ(ativa(w), std::pair(1, col));
            EXPECT_EQ(w->grid1->maxRows(), linhas);
        }
    }
}

TEST_F(CntrecebTest, TheFirstKeyReplacesTheDateAndEnterIsSwallowed) {
    cntreceb* w = abrir();
    w->grid1->setText(1, 1, "10/03/2026");
    w->grid1->setActiveCell(1, 1);
    w->grid1->setFocus();
    // A real key press goes through the grid's own key handling. The first one clears the old date
    // and sets data_1_preenchida to 1, which stops later keys from clearing the cell again.
    QTest::keyClick(w->grid1, Qt::Key_2);
    EXPECT_EQ(w->data_1_preenchida, 1);
    EXPECT_EQ(w->grid1->text(1, 1), "");
    // The key may have opened an editor holding the "2"; Escape drops it so that it cannot be
    // committed over the text set next.
    if (auto* editor = w->grid1->findChild<QLineEdit*>()) QTest::keyClick(editor, Qt::Key_Escape);
    // Later keys are the operator's own; Enter types nothing.
    w->grid1->setText(1, 1, "2");
    // True lets the key go on to the cell and false swallows it. The handler itself writes
    // nothing, so the cell still reads "2" after all three calls.
    EXPECT_TRUE(w->teclaNaGrade(Qt::Key_0));
    EXPECT_FALSE(w->teclaNaGrade(Qt::Key_Return));
    EXPECT_FALSE(w->teclaNaGrade(Qt::Key_Enter));
    EXPECT_EQ(w->grid1->text(1, 1), "2");

    // Back to column 1 of the last row: the row starts afresh.
    w->grid1->setText(1, 1, "");
    digitar(w, 1, 2, "CLIENTE");
    ir(w, 1, 1);
    // The flag goes back to 0 together with the cleared row, so the next first key replaces the
    // date again.
    EXPECT_EQ(w->data_1_preenchida, 0);
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{kVazia});
}

TEST_F(CntrecebTest, ADoubleClickRemovesTheActiveRow) {
    cntreceb* w = abrir();
    linhaCompleta(w, 1, "10/03/2026", "UM", "1", "X");
    linhaCompleta(w, 2, "11/03/2026", "DOIS", "2", "X");
    ASSERT_EQ(w->grid1->maxRows(), 3);

    // Rows below move up with their locks.
    w->grid1->setActiveCell(1, 3);
    // Emitting the signal does not move the cursor as a real click would, so the row to remove was
    // made active just before.
    emit w->grid1->cellDoubleClicked(1, 3);
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{"11/03/2026|DOIS|2.00|11/03/2026|2.00|X|", kVazia}));
    EXPECT_TRUE(travada(w, 1));
    EXPECT_FALSE(travada(w, 2));
    EXPECT_EQ(ativa(w), std::pair(2, 1));
    EXPECT_TRUE(w->Command1[0]->isEnabled());

    // The new last row is opened again.
    w->EXCLUIRITEM();
    // The cursor stood on the free row 2, so that row went and row 1 became the last one. A last
    // row is for typing, hence it loses its lock.
    EXPECT_EQ(w->grid1->maxRows(), 1);
    EXPECT_FALSE(travada(w, 1));
    EXPECT_TRUE(w->Command1[0]->isEnabled());

    // The only row gone: one empty row and nothing to store.
    w->EXCLUIRITEM();
    // The grid keeps at least one row: removing the only one empties it, and saving is switched
    // off because nothing is left to store.
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{kVazia});
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_EQ(ativa(w), std::pair(1, 1));
    EXPECT_TRUE(receber().isEmpty());
}

TEST_F(CntrecebTest, GravarStoresTheBatchAndStartsANewOne) {
    cntreceb* w = abrir();
    linhaCompleta(w, 1, "10/03/2026", "CLIENTE A", "150");
    linhaCompleta(w, 2, "12/03/2026", "CLIENTE B", "80,5", "X");
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty());
    // Amounts are stored as integers at ten thousand to the unit, so 150.00 reads 1500000. The
    // unmarked row has no receipt date, and its received amount and BAIXA are 0.
    EXPECT_EQ(receber(), QStringList{"2026-03-10|CLIENTE A|1500000|nulo|0|0"});
    // The marked row goes straight to the cash flow and leaves nothing in CRECEBER; 80,5 is stored
    // as 805000.
    EXPECT_EQ(fluxo(), QStringList{"2026-03-12|CLIENTE B|805000|1"});
    EXPECT_EQ(auditoria(), (QStringList{"Inclusão da Conta a receber CLIENTE A",
                                        "Inclusão da Conta a receber CLIENTE B"}));
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{kVazia});
    EXPECT_EQ(ativa(w), std::pair(1, 1));
    EXPECT_EQ(app().windows().loaded("cntreceb"), w);

    // An empty grid stores and audits nothing, and the window stays.
    w->Command1[0]->click();
    // The counts from the first save are unchanged, which shows that the cleared batch was not
    // stored a second time.
    EXPECT_EQ(receber().size(), 1);
    EXPECT_EQ(auditoria().size(), 2);
    EXPECT_TRUE(mostradas.isEmpty());

    // "&Sair" of a window nobody opened: back to the stock window.
    w->Command1[1]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("cntreceb"), nullptr);
    EXPECT_EQ(mostradas, QStringList{"Estoque"});
}

TEST_F(CntrecebTest, AFailedSaveKeepsTheGridAndStoresNothing) {
    cntreceb* w = abrir();
    linhaCompleta(w, 1, "10/03/2026", "ABERTA", "10");
    linhaCompleta(w, 2, "11/03/2026", "RECEBIDA", "20", "X");
    const QStringList digitadas = linhasDaGrade(*w->grid1);
    // Only the marked row needs FLUXO, so the open row could have been stored without trouble. An
    // empty CRECEBER afterwards shows that both rows fail together.
    kv::test::recusar(mercado(), "FLUXO", "INSERT", "disco cheio");
    w->Command1[0]->click();
    kv::test::permitir(mercado(), "FLUXO");
    ASSERT_EQ(dialogos().messages.size(), 1);
    // The fixed opening is 16 characters long, its last space included; the database's own error
    // text follows it.
    EXPECT_EQ(dialogos().messages[0].text.left(16), "Ocorreu o erro: ");
    EXPECT_TRUE(dialogos().messages[0].text.contains("disco cheio"));
    EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
    EXPECT_TRUE(receber().isEmpty());
    EXPECT_TRUE(fluxo().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    // The rows stay exactly as typed, so the operator can try again without entering them anew.
    EXPECT_EQ(linhasDaGrade(*w->grid1), digitadas);
    EXPECT_EQ(app().windows().loaded("cntreceb"), w);
}

TEST_F(CntrecebTest, AReadOnlyOperatorTypesNothingIn) {
    // The level is set before the window opens because the very first row must already be locked.
    app().state.nivel_operador = 0;
    cntreceb* w = abrir();
    EXPECT_FALSE(w->grid1->isEditable());
    EXPECT_TRUE(travada(w, 1));
    // Setting text from code gets past the locks, so the grid now holds a row that this operator
    // could not have typed.
    w->grid1->setText(1, 1, "10/03/2026");
    w->grid1->setText(1, 3, "10");
    ir(w, 1, 1);
    ir(w, 1, 2);
    ir(w, 1, 6);
    ir(w, 1, 7);
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    // A click on a disabled button does nothing, so the handler is called directly to show that it
    // refuses by itself as well.
    w->gravarClicado();
    EXPECT_TRUE(receber().isEmpty());
    EXPECT_TRUE(fluxo().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(CntrecebTest, TheWayBackDependsOnTheCaller) {
    struct Caso {
        const char* chamador;
        bool gravar;
        bool volta; // closes to Estoque and then the caller
    };
    // Each caller is tried with both buttons, because the way back depends on who opened the
    // window and not on which button closes it.
    for (const Caso c : {Caso{"LSNFENTR", false, false}, Caso{"LSNFENTR", true, false},
                         Caso{"NFENTR", false, true}, Caso{"NFENTR", true, true}}) {
        SCOPED_TRACE(testing::Message() << c.chamador << " " << c.gravar);
        mostradas.clear();
        // Set again for each case, since a return to NFENTR puts it back to 0.
        app().state.retorno_cadastro = 1;
        app().state.form_chamador = QString::fromLatin1(c.chamador);
        cntreceb* w = abrir();
        linhaCompleta(w, 1, "10/03/2026", "NOTA", "10");
        (c.gravar ? w->Command1[0] : w->Command1[1])->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.volta) {
            EXPECT_EQ(app().windows().loaded("cntreceb"), nullptr);
            EXPECT_EQ(mostradas, (QStringList{"Estoque", "NFENTR"}));
            EXPECT_EQ(app().state.retorno_cadastro, 0);
        } else {
            EXPECT_EQ(app().windows().loaded("cntreceb"), w);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(mostradas.isEmpty());
            // A stored batch leaves the grid, so that it is not stored twice.
            EXPECT_EQ(linhasDaGrade(*w->grid1).first(),
                      c.gravar ? kVazia : QStringLiteral("10/03/2026|NOTA|10.00||||"));
        }
        // All three windows are unloaded so that the next case does not meet any left open by this
        // one.
        app().windows().unload("cntreceb");
        app().windows().unload("Estoque");
        app().windows().unload("NFENTR");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Two of the four cases save and each stores one unmarked row; the two that leave by "&Sair"
    // store none.
    EXPECT_EQ(receber().size(), 2);
}

TEST_F(CntrecebTest, WalkTwoRowsTypedAndSaved) {
    app().windows().show(QStringLiteral("cntreceb"));
    auto* w = janela<cntreceb>(QStringLiteral("cntreceb"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    Grid* g = w->grid1;
    // Each cell committed as its editor does, then the cursor moves on as Tab moves it.
    const auto teclar = [g](int linha, int col, const QString& texto) {
        g->setActiveCell(linha, col);
        // Grid rows and columns count from 1 with the titles in row 0, while the model counts from
        // 0, so cell (1, 1) is index (0, 0).
        g->model()->setData(g->model()->index(linha - 1, col - 1), texto, Qt::EditRole);
    };
    teclar(1, 1, "010426");
    teclar(1, 2, "12-MERCEARIA DO PORTO");
    teclar(1, 3, "350,75");
    teclar(1, 4, "");
    teclar(1, 5, "");
    teclar(1, 6, "");
    // Moving to the hidden column leaves "Paga" and so finishes the row.
    g->setActiveCell(1, 7);
    ASSERT_EQ(w->grid1->maxRows(), 2);
    teclar(2, 1, "05/04/2026");
    teclar(2, 2, "VENDA A VISTA");
    teclar(2, 3, "99.9");
    // A receipt date typed by the operator is kept, so only the blank amount is filled, from 99.9
    // to 99.90.
    teclar(2, 4, "060426");
    teclar(2, 5, "");
    teclar(2, 6, "S");
    g->setActiveCell(2, 7);
    EXPECT_EQ(linhasDaGrade(*g),
              (QStringList{"01/04/2026|12-MERCEARIA DO PORTO|350.75||||",
                           "05/04/2026|VENDA A VISTA|99.90|06/04/2026|99.90|S|", kVazia}));
    ASSERT_TRUE(w->Command1[0]->isEnabled());
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_EQ(receber(), QStringList{"2026-04-01|12-MERCEARIA DO PORTO|3507500|nulo|0|0"});
    // The cash flow takes the receipt date 06/04, not the due date 05/04.
    EXPECT_EQ(fluxo(), QStringList{"2026-04-06|VENDA A VISTA|999000|1"});
    EXPECT_EQ(auditoria().size(), 2);
    w->Command1[1]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("cntreceb")), nullptr);
    EXPECT_EQ(mostradas, QStringList{"Estoque"});
}

// By keys: "12,50" is stored as 12.50; a negative amount is refused on leaving its cell; a
// receivable of nothing (never listed, never received) is refused by "&Gravar", naming its row,
// and nothing of the batch is stored.
TEST_F(CntrecebTest, ByKeysAmountsAreReadAsMeant) {
    cntreceb* w = abrir();
    kv::test::abrirJanela(w);
    Grid* g = w->grid1;
    using kv::test::digitarNaCelula;
    using kv::test::tecla;
    // This helper also leaves the cell it typed into, so the keys that follow land in column 2.
    digitarNaCelula(g, 1, 1, "150326");
    kv::test::teclar("CLIENTE A");
    tecla(Qt::Key_Tab);
    kv::test::teclar("12,50");
    // Four Tabs leave columns 3, 4, 5 and 6 in turn, and leaving 6 takes the cursor to row 2.
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    EXPECT_EQ(linhasDaGrade(*g).first(), "15/03/2026|CLIENTE A|12.50||||");
    EXPECT_EQ(ativa(w), std::pair(2, 1));
    digitarNaCelula(g, 2, 1, "160326");
    kv::test::teclar("CLIENTE B");
    tecla(Qt::Key_Tab);
    kv::test::teclar("-5");
    tecla(Qt::Key_Tab);
    EXPECT_EQ(dialogos().texts().size(), 1) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(ativa(w), std::pair(2, 3));
    dialogos().clear();
    // Zero passes the check made on leaving the cell, unlike -5, and is refused only when the
    // batch is saved.
    digitarNaCelula(g, 2, 3, "0");
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    EXPECT_EQ(linhasDaGrade(*g).at(1), "16/03/2026|CLIENTE B|0.00||||");
    kv::test::clicar(w, "&Gravar");
    EXPECT_EQ(dialogos().texts(), QStringList{"Linha 2: Valor R$ deve ser maior que zero."});
    // Row 1 is valid, yet it is not stored either, because one bad row holds back the whole batch.
    EXPECT_TRUE(receber().isEmpty()) << receber().join('|').toStdString();

    // The row removed by a double click and typed again: the batch is stored as typed.
    dialogos().clear();
    kv::test::duploCliqueCelula(g, 2, 1);
    // With the refused row gone, the free row has moved up, so the same row number can be typed
    // into again.
    digitarNaCelula(g, 2, 1, "160326");
    kv::test::teclar("CLIENTE B");
    tecla(Qt::Key_Tab);
    kv::test::teclar("7,5");
    for (int i = 0; i < 4; ++i)
        tecla(Qt::Key_Tab);
    kv::test::clicar(w, "&Gravar");
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(receber(), (QStringList{"2026-03-15|CLIENTE A|125000|nulo|0|0",
                                      "2026-03-16|CLIENTE B|75000|nulo|0|0"}));
}

// By keys: an amount with thousands separators is read whole, a word over an amount is named
// with the cursor back in its cell (each key reaches the cell: none is swallowed on the way); a
// row marked "Paga" with nothing received would put 0.00 into the cash flow and is refused like
// the same row unmarked.
TEST_F(CntrecebTest, ByKeysEveryAmountIsReadWholeOrNamed) {
    cntreceb* w = abrir();
    kv::test::abrirJanela(w);
    Grid* g = w->grid1;
    using kv::test::digitarNaCelula;
    using kv::test::tecla;
    digitarNaCelula(g, 1, 1, "150326");
    kv::test::teclar("CLIENTE A");
    tecla(Qt::Key_Tab);
    // With a comma present the point separates thousands, giving 1234.56; a lone point, as in the
    // 99.9 of the walk above, is the decimal mark.
    kv::test::teclar("1.234,56");
    tecla(Qt::Key_Tab);
    EXPECT_EQ(g->text(1, 3), "1234.56");
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
    digitarNaCelula(g, 1, 3, "abc");
    // The message comes without a further Tab since the helper has already left the cell, and it
    // quotes both the column title and the typed word.
    EXPECT_EQ(dialogos().texts(), QStringList{"Valor R$: \"abc\" não é um número."});
    EXPECT_EQ(ativa(w), std::pair(1, 3));
    dialogos().clear();
    digitarNaCelula(g, 1, 3, "1.234,56");
    for (int i = 0; i < 3; ++i)
        tecla(Qt::Key_Tab);
    EXPECT_EQ(linhasDaGrade(*g).first(), "15/03/2026|CLIENTE A|1234.56||||");

    digitarNaCelula(g, 2, 1, "160326");
    kv::test::teclar("VENDA PAGA");
    tecla(Qt::Key_Tab);
    kv::test::teclar("0");
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    kv::test::teclar("S");
    tecla(Qt::Key_Tab);
    // The mark copies even a zero amount into the receipt, so the row looks complete and only the
    // save can refuse it.
    EXPECT_EQ(linhasDaGrade(*g).at(1), "16/03/2026|VENDA PAGA|0.00|16/03/2026|0.00|S|");
    kv::test::clicar(w, "&Gravar");
    // A marked row is judged by its received amount, so the message names that column and not
    // "Valor R$" as for an unmarked row.
    EXPECT_EQ(dialogos().texts(), QStringList{"Linha 2: Valor Receb. R$ deve ser maior que zero."});
    EXPECT_TRUE(receber().isEmpty()) << receber().join('|').toStdString();
    EXPECT_TRUE(fluxo().isEmpty()) << fluxo().join('|').toStdString();
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
