/*
 * Drives the payables entry grid as an operator would and checks the cells, the rows stored in
 * CPAGAR, the audit trail and the windows shown on leaving. Most of the grid's work happens when
 * the active cell changes: the cell being left is validated, formatted or filled from the row
 * above, and an accepted amount on the last row appends a new one. The helpers therefore separate
 * putting text in a cell from moving the cursor. Where the window returns to depends on
 * retorno_cadastro and form_chamador in the shared state, which must be set before it opens.
 */
#include "finance/CNTPAGAR.h"

#include "financeiro_fixture.h"
#include "platform/grid.h"
#include "startup/loja_janelas.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kv;
using kv::test::linhasDaConsulta;
using kv::test::linhasDaGrade;

namespace {

// Background of the cell under the cursor; a cell the cursor has left goes back to having no
// colour of its own.
const QColor kAmareloCntpagar(255, 255, 0);

class CNTPAGARTest : public kv::test::FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // The accounts go in out of order on purpose, so that the sorted list the grid offers
        // cannot come from insertion order.
        mercado().exec("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES ('2.5', 'AGUA'), "
                       "('1.1', 'ALUGUEL'), ('10.1', 'LUZ')");
        mercado().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES (1, "
                       "'BOA VISTA LTDA', 'DISTRIBUIDORA BOA VISTA DE ALIMENTOS', "
                       "'12.345.678/0001-90')");
        for (const char* nome : {"Estoque", "NFENTR", "NFENTRAUTO", "LSNFENTR"}) {
            const QString n = QString::fromLatin1(nome);
            app().windows().add(n, [this, n] {
                return new kv::test::JanelaFalsa([this, n] { mostradas << n; }, false);
            });
        }
    }

    void TearDown() override {
        for (const char* nome : {"CNTPAGAR", "NFENTR", "NFENTRAUTO", "LSNFENTR"})
            app().windows().unload(QString::fromLatin1(nome));
        FinanceiroFixture::TearDown();
    }

    CNTPAGAR* abrir() {
        app().windows().show("CNTPAGAR");
        return janela<CNTPAGAR>("CNTPAGAR");
    }

    // The operator types into a cell: the cursor goes there and the text is put in.
    void digitar(CNTPAGAR* w, int linha, int col, const QString& texto) {
        // The move comes first because it runs the checks of the cell being left, and because
        // entering column 1 of the last row blanks that row. Text put in before the move could be
        // lost.
        w->grid1->setActiveCell(linha, col);
        w->grid1->setText(linha, col, texto);
    }
    // The cursor leaves for another cell.
    void ir(CNTPAGAR* w, int linha, int col) { w->grid1->setActiveCell(linha, col); }
    std::pair<int, int> ativa(CNTPAGAR* w) {
        return {w->grid1->activeRow(), w->grid1->activeCol()};
    }
    // True only when columns 1 to 7 are all locked; the hidden column 8 is left out. A false
    // result therefore means that at least one cell is open, not that the whole row is.
    bool travada(CNTPAGAR* w, int linha) {
        for (int c = 1; c <= 7; ++c)
            if (!w->grid1->isLocked(linha, c)) return false;
        return true;
    }

    // One finished row: date, description, account, amount, then "Paga" left as given.
    void linhaCompleta(CNTPAGAR* w, int linha, const QString& data, const QString& descricao,
                       const QString& conta, const QString& valor, const QString& paga = {}) {
        // The moves matter as much as the texts. Leaving the amount for column 5 formats it and
        // appends a row below, so the final return to column 1 is no longer on the last row and
        // does not blank what was typed. That return is also what makes the cursor leave "Paga",
        // so that an X takes effect.
        digitar(w, linha, 1, data);
        digitar(w, linha, 2, descricao);
        digitar(w, linha, 3, conta);
        digitar(w, linha, 4, valor);
        ir(w, linha, 5);
        ir(w, linha, 6);
        digitar(w, linha, 7, paga);
        ir(w, linha, 1);
    }

    QStringList pagar() {
        // Ordered by primary key to follow the order in which the batch was stored. A null payment
        // date is printed as "nulo".
        return linhasDaConsulta(mercado(),
                                "SELECT DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, "
                                "DATAPAGAMENTO, VALORPAGO, BAIXA, CODIGO_CONTA FROM CPAGAR "
                                "ORDER BY CHAVEPRIMARIA");
    }

    QStringList mostradas;
};

TEST_F(CNTPAGARTest, OpensWithOneRowAndTheAccountList) {
    CNTPAGAR* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Lançamento de Contas a Pagar");
    EXPECT_EQ(w->Label1[9]->text(), "Para EXCLUIR um ítem dê um \"Duplo Click\" na linha. ");
    EXPECT_EQ(w->Command1[0]->text(), "&Gravar");
    EXPECT_EQ(w->Command1[1]->text(), "&Sair");
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_EQ(w->grid1->maxRows(), 1);
    EXPECT_EQ(w->grid1->maxCols(), 8);
    EXPECT_TRUE(w->grid1->isColHidden(8));
    QStringList titulos;
    for (int c = 1; c <= 7; ++c)
        titulos << w->grid1->text(0, c);
    EXPECT_EQ(titulos, (QStringList{"Dt.Vencimento", "Descrição", "Contabilidade", "Valor R$",
                                    "Dt.Pagam.", "Valor Pago R$", "Paga"}));
    // By code as text; the first row starts on the second account.
    const QStringList contas{"1.1   ALUGUEL", "10.1  LUZ", "2.5   AGUA"};
    // Sorting is by text, character by character, so 10.1 comes before 2.5.
    EXPECT_EQ(w->grid1->comboItems(1, 3), contas);
    EXPECT_EQ(w->grid1->text(1, 3), "10.1  LUZ");

    // Every later row offers the list too.
    linhaCompleta(w, 1, "150326", "ALUGUEL", "1.1   ALUGUEL", "1500", "");
    // The row below was appended by the accepted amount, not by "Paga", which was left blank here.
    ASSERT_EQ(w->grid1->maxRows(), 2);
    EXPECT_EQ(w->grid1->cellType(2, 3), CellType::ComboBox);
    EXPECT_EQ(w->grid1->comboItems(2, 3), contas);

    // With a single account nothing is chosen beforehand.
    app().windows().unload("CNTPAGAR");
    mercado().exec("DELETE FROM DESPESAS WHERE CODIGO <> '1.1'");
    // The account list is expected to follow the table, so the window is opened afresh after the
    // deletion.
    w = abrir();
    EXPECT_EQ(w->grid1->comboItems(1, 3), QStringList{"1.1   ALUGUEL"});
    EXPECT_EQ(w->grid1->text(1, 3), "");
}

TEST_F(CNTPAGARTest, ARowIsTypedCellByCell) {
    CNTPAGAR* w = abrir();
    digitar(w, 1, 1, " 150326 ");
    ir(w, 1, 2);
    EXPECT_EQ(w->grid1->text(1, 1), "15/03/2026");
    // Saving becomes possible as soon as a due date is accepted, before the row has an amount.
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    EXPECT_EQ(w->grid1->backColor(1, 2), kAmareloCntpagar);
    digitar(w, 1, 2, "ALUGUEL");
    digitar(w, 1, 3, "1.1   ALUGUEL");

    // The amount is required of a dated row.
    for (const char* valor : {"", "0", "0,00", "abc"}) {
        SCOPED_TRACE(valor);
        digitar(w, 1, 4, QString::fromLatin1(valor));
        ir(w, 1, 5);
        // A missing, zero or unreadable amount sends the cursor back to column 4, and no row is
        // appended until it is corrected.
        EXPECT_EQ(ativa(w), std::pair(1, 4));
        EXPECT_EQ(w->grid1->maxRows(), 1);
    }
    digitar(w, 1, 4, "1500,5");
    ir(w, 1, 5);
    // The comma is taken as the decimal mark and the cell is rewritten with a point and two
    // decimals: "1500,5" becomes "1500.50".
    EXPECT_EQ(w->grid1->text(1, 4), "1500.50");
    EXPECT_EQ(w->grid1->maxRows(), 2);
    EXPECT_EQ(ativa(w), std::pair(1, 5));
    ir(w, 1, 6);
    digitar(w, 1, 6, "3");
    ir(w, 1, 7);
    EXPECT_EQ(w->grid1->text(1, 6), "3.00");
    // The paid amount is blanked again so that "Paga" has both payment cells to fill: the date
    // from the due date and the amount from the row's own 1500.50.
    w->grid1->setText(1, 6, "");
    EXPECT_FALSE(travada(w, 1));

    // "Paga" fills the blank payment and locks the row; the cursor goes to the new row.
    w->grid1->setText(1, 7, "X");
    ir(w, 1, 8);
    EXPECT_EQ(
        linhasDaGrade(*w->grid1),
        (QStringList{"15/03/2026|ALUGUEL|1.1   ALUGUEL|1500.50|15/03/2026|1500.50|X|", "|||||||"}));
    EXPECT_TRUE(travada(w, 1));
    EXPECT_EQ(ativa(w), std::pair(2, 1));
    EXPECT_EQ(w->grid1->backColor(2, 1), kAmareloCntpagar);
    EXPECT_FALSE(w->grid1->backColor(1, 1).isValid());
}

TEST_F(CNTPAGARTest, BlankCellsRepeatTheRowAbove) {
    CNTPAGAR* w = abrir();
    // The first row has nothing above it: its blanks stay.
    digitar(w, 1, 1, "10/03/2026");
    digitar(w, 1, 2, "");
    digitar(w, 1, 3, "");
    digitar(w, 1, 4, "100");
    digitar(w, 1, 5, "12/03/2026");
    ir(w, 1, 6);
    ir(w, 1, 7);
    ir(w, 2, 1);
    // A grid line has eight cells, the last being the hidden column, so an empty row reads as
    // seven bars.
    EXPECT_EQ(linhasDaGrade(*w->grid1).first(), "10/03/2026|||100.00|12/03/2026|||");
    // Filled in from code after the cursor has passed, so that row 2 finds a text and an account
    // above it to repeat.
    w->grid1->setText(1, 2, "LUZ PARCELA");
    w->grid1->setText(1, 3, "10.1  LUZ");

    // Row 2 left blank in every cell takes the date, text, account and payment date above.
    for (int c = 2; c <= 5; ++c)
        ir(w, 2, c);
    // The amount is the one cell here that is not repeated: after date, text and account have been
    // copied, the move to column 5 is refused and the cursor returns to column 4.
    EXPECT_EQ(ativa(w), std::pair(2, 4));
    EXPECT_EQ(linhasDaGrade(*w->grid1).at(1), "10/03/2026|LUZ PARCELA|10.1  LUZ|||||");
    digitar(w, 2, 4, "100");
    ir(w, 2, 5);
    // The payment date is copied only when the cursor leaves column 5, which the missing amount
    // had prevented so far.
    ir(w, 2, 6);
    EXPECT_EQ(w->grid1->text(2, 5), "12/03/2026");

    // Typed cells keep what was typed; an undated row copies no text nor account.
    digitar(w, 3, 1, "10/04/2026");
    digitar(w, 3, 2, "OUTRA");
    ir(w, 3, 3);
    EXPECT_EQ(w->grid1->text(3, 2), "OUTRA");
    EXPECT_EQ(w->grid1->text(3, 1), "10/04/2026");
    // Row 3 has no amount yet and so has appended nothing; the fourth row is added by hand. The
    // cursor then enters it at column 2, skipping the date column, whose blank would otherwise be
    // filled from above.
    w->grid1->setMaxRows(4);
    digitar(w, 4, 2, "");
    ir(w, 4, 3);
    ir(w, 4, 4);
    EXPECT_EQ(w->grid1->text(4, 2), "");
    EXPECT_EQ(w->grid1->text(4, 3), "");
}

TEST_F(CNTPAGARTest, AnInvalidDateIsRefusedAndTheCursorGoesToTheDueDate) {
    CNTPAGAR* w = abrir();
    for (int col : {1, 5}) {
        // The last one is a real calendar date that is refused all the same, so being a valid day
        // is not enough.
        for (const char* data : {"31/02/2026", "99/99/99", "ontem", "01/01/1989"}) {
            SCOPED_TRACE(testing::Message() << col << " " << data);
            dialogos().clear();
            // The payment date can be reached only past an accepted due date and amount, so both
            // are supplied when column 5 is under test.
            digitar(w, 1, 1, col == 1 ? QString::fromLatin1(data) : QStringLiteral("10/03/2026"));
            if (col == 5) {
                digitar(w, 1, 4, "5");
                digitar(w, 1, 5, QString::fromLatin1(data));
            }
            ir(w, 1, col + 1);
            ASSERT_EQ(dialogos().messages.size(), 1);
            EXPECT_EQ(dialogos().messages[0].text, "Data Inválida!");
            EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
            EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
            EXPECT_EQ(w->grid1->text(1, col), "");
            // The cursor lands on the due date even when the refused date was the payment date in
            // column 5.
            EXPECT_EQ(ativa(w), std::pair(1, 1));
        }
    }
}

TEST_F(CNTPAGARTest, ThePrefilledDateGivesWayToTheFirstKey) {
    CNTPAGAR* w = abrir();
    w->grid1->setText(1, 1, "10/03/2026");
    w->grid1->setActiveCell(1, 1);
    w->grid1->setFocus();
    QTest::keyClick(w->grid1, Qt::Key_2);
    // The flag records that the first key has already cleared the prefilled date. While it is 1
    // further keys leave the cell alone; starting the row afresh sets it back to 0.
    EXPECT_EQ(w->data_1_preenchida, 1);
    EXPECT_EQ(w->grid1->text(1, 1), "");
    // The cell editor the key opened is let go of, as Escape does.
    if (auto* editor = w->grid1->findChild<QLineEdit*>()) QTest::keyClick(editor, Qt::Key_Escape);
    // Later keys are the operator's own; Enter does nothing.
    w->grid1->setText(1, 1, "2");
    EXPECT_TRUE(w->teclaNaGrade(Qt::Key_0));
    EXPECT_EQ(w->grid1->text(1, 1), "2");
    EXPECT_FALSE(w->teclaNaGrade(Qt::Key_Return));

    // Going back to column 1 of the last row starts the row afresh.
    digitar(w, 1, 1, "200326");
    digitar(w, 1, 2, "ALUGUEL");
    ir(w, 1, 1);
    EXPECT_EQ(w->data_1_preenchida, 0);
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{"|||||||"});
}

TEST_F(CNTPAGARTest, ADoubleClickRemovesTheActiveRow) {
    CNTPAGAR* w = abrir();
    linhaCompleta(w, 1, "10/03/2026", "UM", "1.1   ALUGUEL", "1", "X");
    linhaCompleta(w, 2, "11/03/2026", "DOIS", "2.5   AGUA", "2", "X");
    ASSERT_EQ(w->grid1->maxRows(), 3);
    ASSERT_TRUE(travada(w, 1));
    ASSERT_TRUE(travada(w, 2));

    // Rows below move up with their locks.
    w->grid1->setActiveCell(1, 3);
    emit w->grid1->cellDoubleClicked(1, 3);
    // Row 2 shows 10/03/2026 as its payment date, not its own due date of 11/03/2026: the blank
    // cell repeated the row above before "Paga" could fill it. The empty third row has moved up to
    // second place, still unlocked.
    EXPECT_EQ(linhasDaGrade(*w->grid1).join("\n").toStdString(),
              "11/03/2026|DOIS|2.5   AGUA|2.00|10/03/2026|2.00|X|\n|||||||");
    EXPECT_TRUE(travada(w, 1));
    EXPECT_FALSE(travada(w, 2));
    EXPECT_EQ(ativa(w), std::pair(2, 1));
    EXPECT_TRUE(w->Command1[0]->isEnabled());

    // The last row is opened again when it is the one left at the bottom.
    w->EXCLUIRITEM();
    EXPECT_EQ(w->grid1->maxRows(), 1);
    EXPECT_FALSE(travada(w, 1));
    EXPECT_TRUE(w->Command1[0]->isEnabled());

    // The only row gone: one empty row and nothing to store.
    w->EXCLUIRITEM();
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{"|||||||"});
    EXPECT_FALSE(travada(w, 1));
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_EQ(ativa(w), std::pair(1, 1));
}

TEST_F(CNTPAGARTest, GravarStoresTheBatchAndStartsANewOne) {
    CNTPAGAR* w = abrir();
    linhaCompleta(w, 1, "10/03/2026", "ALUGUEL", "10.1  LUZ", "1500", "");
    // Blank text and account are taken from row 1. The payment date above is blank too, so the X
    // fills it from this row's own due date, 10/04/2026.
    linhaCompleta(w, 2, "10/04/2026", "", "", "12,5", "X");
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty());
    // Amounts are stored with four decimals: 1500 becomes 15000000 and 12,5 becomes 125000. The
    // account code is stored on its own as well, 10.1 out of "10.1  LUZ".
    EXPECT_EQ(pagar(),
              (QStringList{"2026-03-10|ALUGUEL|10.1  LUZ|15000000|nulo|0|0|10.1",
                           "2026-04-10|ALUGUEL|10.1  LUZ|125000|2026-04-10|125000|1|10.1"}));
    // One audit entry for each stored row.
    EXPECT_EQ(auditoria().size(), 2);
    EXPECT_EQ(auditoria().first(), "Inclusão da Conta a Pagar ALUGUEL 10.1  LUZ 10.1  LUZ");
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{"|||||||"});
    EXPECT_EQ(ativa(w), std::pair(1, 1));
    EXPECT_EQ(app().windows().loaded("CNTPAGAR"), w);
    EXPECT_TRUE(mostradas.isEmpty());

    // An empty grid stores nothing and stays.
    w->Command1[0]->click();
    EXPECT_EQ(pagar().size(), 2);

    // "&Sair" from the listing: back to the stock window.
    w->Command1[1]->click();
    EXPECT_EQ(app().windows().loaded("CNTPAGAR"), nullptr);
    EXPECT_EQ(mostradas, QStringList{"Estoque"});
}

TEST_F(CNTPAGARTest, AFailedSaveKeepsTheGridAndStoresNothing) {
    CNTPAGAR* w = abrir();
    linhaCompleta(w, 1, "10/03/2026", "PRIMEIRA", "10.1  LUZ", "10", "");
    linhaCompleta(w, 2, "11/03/2026", "SEGUNDA", "10.1  LUZ", "20", "");
    const QStringList digitadas = linhasDaGrade(*w->grid1);
    // Only the second row is refused, so the first insert would go through. The empty table and
    // audit trail checked below show that the batch is stored whole or not at all.
    kv::test::recusar(mercado(), "CPAGAR", "INSERT", "disco cheio", "NEW.DESCRICAO = 'SEGUNDA'");
    w->Command1[0]->click();
    kv::test::permitir(mercado(), "CPAGAR");
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(dialogos().messages[0].text.contains("disco cheio"));
    EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
    EXPECT_TRUE(pagar().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(linhasDaGrade(*w->grid1), digitadas);
}

TEST_F(CNTPAGARTest, AReadOnlyOperatorTypesNothingIn) {
    app().state.nivel_operador = 0;
    CNTPAGAR* w = abrir();
    EXPECT_FALSE(w->grid1->isEditable());
    EXPECT_TRUE(w->grid1->isLocked(1, 3));
    // Text set from code gets past the lock that stops the operator, so the grid does hold values
    // when the cursor moves and the save are tried.
    w->grid1->setText(1, 1, "10/03/2026");
    w->grid1->setText(1, 4, "10");
    ir(w, 1, 1);
    ir(w, 1, 2);
    ir(w, 1, 5);
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    // Called directly because a disabled button emits no click; the save itself must also refuse
    // this operator.
    w->gravarClicado();
    EXPECT_TRUE(pagar().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(CNTPAGARTest, ThePrefilledOpeningSavesAndGoesBackToTheInvoice) {
    struct Caso {
        const char* chamador;
        bool gravar;
    };
    for (const Caso c : {Caso{"NFENTR", false}, Caso{"NFENTRAUTO", true}}) {
        SCOPED_TRACE(c.chamador);
        const QString chamador = QString::fromLatin1(c.chamador);
        mostradas.clear();
        QStringList linha;
        bool modal = false;
        // The call below opens the window modally and returns only when it closes. The timer,
        // queued beforehand, fires inside that nested event loop, and the lambda must close the
        // window or the test would hang.
        QTimer::singleShot(0, [&] {
            CNTPAGAR* w = janela<CNTPAGAR>("CNTPAGAR");
            ASSERT_NE(w, nullptr);
            modal = w->isModal();
            linha = linhasDaGrade(*w->grid1);
            EXPECT_EQ(app().state.retorno_cadastro, 1);
            EXPECT_EQ(app().state.form_chamador, chamador);
            if (c.gravar) {
                w->grid1->setText(1, 3, "1.1   ALUGUEL");
                w->grid1->setText(1, 4, "250");
                // The cells were set without moving the cursor, and it is leaving the date cell
                // that enables the button, so it is enabled by hand.
                w->Command1[0]->setEnabled(true);
                w->Command1[0]->click();
            } else {
                w->Command1[1]->click();
            }
        });
        carregarFormaPagamento(app(), chamador, "12.345.678/0001-90", "4321");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(modal);
        // The trade name is cut to 20 characters, "DISTRIBUIDORA BOA VI", before the invoice
        // number is added. The account is the second in the list, as in an ordinary opening.
        EXPECT_EQ(linha, QStringList{"10/03/2026|Forn. DISTRIBUIDORA BOA VI Ref. NF 4321|"
                                     "10.1  LUZ|||||"});
        EXPECT_EQ(app().windows().loaded("CNTPAGAR"), nullptr);
        EXPECT_EQ(mostradas, (QStringList{"Estoque", chamador}));
        EXPECT_EQ(app().state.retorno_cadastro, 0);
        // Both fakes are unloaded so that the second caller starts with neither of them open.
        app().windows().unload("Estoque");
        app().windows().unload(chamador);
    }
    // A single row: the first pass left through "&Sair" and stored nothing.
    EXPECT_EQ(pagar(), QStringList{"2026-03-10|Forn. DISTRIBUIDORA BOA VI Ref. NF 4321|"
                                   "1.1   ALUGUEL|2500000|nulo|0|0|1.1"});

    // No supplier of that CNPJ: nothing opens.
    carregarFormaPagamento(app(), "NFENTR", "00.000.000/0000-00", "1");
    EXPECT_EQ(app().windows().loaded("CNTPAGAR"), nullptr);
    EXPECT_EQ(app().state.retorno_cadastro, 0);
}

TEST_F(CNTPAGARTest, AnotherCallerIsNotReturnedTo) {
    app().state.retorno_cadastro = 1;
    app().state.form_chamador = "LSNFENTR";
    CNTPAGAR* w = abrir();
    w->Command1[1]->click();
    // With a return pending to a caller other than the two invoice windows, "&Sair" neither closes
    // the window nor shows another.
    EXPECT_EQ(app().windows().loaded("CNTPAGAR"), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(mostradas.isEmpty());

    // A stored batch leaves the grid, so that it is not stored twice.
    linhaCompleta(w, 1, "10/03/2026", "UMA VEZ", "10.1  LUZ", "10", "");
    w->Command1[0]->click();
    EXPECT_EQ(pagar().size(), 1);
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{"|||||||"});
    EXPECT_EQ(app().windows().loaded("CNTPAGAR"), w);
    EXPECT_TRUE(mostradas.isEmpty());
}

// The payables and receivables entry windows closed by the title bar's button: opened from a
// menu, back to the stock window; opened by an invoice window each goes back to, to the stock
// window and that invoice window; opened by any other, simply closed. No way back is left
// pending in `retorno_cadastro`.
TEST_F(CNTPAGARTest, BothEntryWindowsCloseBackToWhereTheyWereOpenedFrom) {
    // With `retorno` 0 the caller is ignored. The two windows differ in one case: cntreceb goes
    // back to NFENTR but not to NFENTRAUTO, for which it simply closes.
    const struct {
        const char* janela;
        int retorno;
        const char* chamador;
        QStringList mostradas;
    } casos[] = {
        {"CNTPAGAR", 0, "", {"Estoque"}},
        {"CNTPAGAR", 1, "NFENTR", {"Estoque", "NFENTR"}},
        {"CNTPAGAR", 1, "NFENTRAUTO", {"Estoque", "NFENTRAUTO"}},
        {"CNTPAGAR", 1, "LSNFENTR", {}},
        {"cntreceb", 0, "", {"Estoque"}},
        {"cntreceb", 1, "NFENTR", {"Estoque", "NFENTR"}},
        {"cntreceb", 1, "NFENTRAUTO", {}},
        {"cntreceb", 1, "LSNFENTR", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.janela << " " << c.chamador);
        const QString nome = QString::fromLatin1(c.janela);
        app().state.retorno_cadastro = c.retorno;
        app().state.form_chamador = QString::fromLatin1(c.chamador);
        app().windows().show(nome);
        // Both windows are reached through their common base, so one loop can close either.
        auto* w = janela<JanelaLancamento>(nome);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        // Cleared after opening, so that only what the closing shows is compared.
        mostradas.clear();
        EXPECT_TRUE(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app().windows().loaded(nome), nullptr);
        EXPECT_EQ(mostradas, c.mostradas);
        EXPECT_EQ(app().state.retorno_cadastro, 0);
        for (const char* outra : {"Estoque", "NFENTR", "NFENTRAUTO"})
            app().windows().unload(QString::fromLatin1(outra));
        // The fakes' own pending deletions are delivered here as well, before the next case opens
        // its window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
