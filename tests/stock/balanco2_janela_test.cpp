/*
 * Drives the stock-count window by menu, keyboard and buttons, and checks what it shows against
 * what reaches the database, the printed PDFs and the audit log. A count is entered in the order
 * date, counter, code, floor quantity, store-room quantity, with Enter carrying the focus onward,
 * and ends up as rows in CONTA_ESTOQUE. Listing, clearing and conciliation then work on those
 * rows, whether they were typed or written directly by the fixture's contar. Message boxes go
 * through store.dialogs(): answers are queued before the click that needs them and the logged
 * texts are compared afterwards, so the log is cleared between steps.
 */
#include "platform/files.h"
#include "platform/grid.h"
#include "startup/utilities.h"
#include "stock/BALANCO2.h"
#include "stock/balanco2_fixture.h"
#include "stock/menu_estoque.h"
#include "support/fonte_teste.h"
#include "support/operador.h"
#include "support/outra_janela.h"
#include "support/pdf_texto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

// The menu levels are separated by '|'; the slash belongs to the text of the last entry.
const QString kCaminho = QStringLiteral("&Diversos|Lançar &Balanço|Simples Salão/&Depósito");

// The window opened from the stock window's menu and walked as the counters do.
class Balanco2JanelaTest : public Balanco2Fixture {
protected:
    void SetUp() override {
        Balanco2Fixture::SetUp();
        // Setting 28 decides whether the floor is counted apart from the store room: "S" shows the
        // floor controls, "N" hides them. It is in place before a window is opened, and a test
        // that needs "N" overrides it.
        item(28, QStringLiteral("S"));
        menu.montar(store, processos);
    }
    void TearDown() override { menu.fechar({"BALANCO2"}); }

    BALANCO2* abrir() { return menu.abrir<BALANCO2>(kCaminho, "BALANCO2"); }

    // Typed into a field, then Enter.
    static void digitar(QLineEdit* campo, const QString& texto) {
        // The focus is moved first because leaving the previous box is itself an event the window
        // reacts to, with date checks and list refreshes. The keys are added to whatever the box
        // already holds, so callers clear a box before retyping in it.
        campo->setFocus();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }
    // Date and counter, ready for codes.
    static void comecar(BALANCO2* w, const QString& nome) {
        // Six digits without separators are enough: the window turns 100326 into 10/03/2026.
        digitar(w->Text1, "100326");
        digitar(w->Text12, nome);
    }

    // The rows in the order they were entered, as code|digit|floor|store room|counter, so a
    // comparison also catches a missing, extra or misplaced row.
    QStringList salaoDeposito() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, DIGITO, SALAO, DEPOSITO, OPERADOR "
                                      "FROM CONTA_ESTOQUE ORDER BY SEQUENCIA");
    }

    // The questions' form: stop icon, Yes/No with No the default, the program's title.
    void perguntas(const QStringList& textos) {
        // Compares the whole log, so a question asked too many or too few times fails here. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(store.dialogs().texts(), textos);
        for (const Dialogs::Message& m : store.dialogs().messages) {
            EXPECT_EQ(m.title, "Pellaro Sistemas");
            EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
            EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
            EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
        }
    }

    MenuEstoque menu;
};

// Walks a counter's whole session: opening state, keyboard path through the boxes, rows recorded,
// then the refusals for a bad code, date or name.
TEST_F(Balanco2JanelaTest, CountersTypeFloorAndStoreRoomCounts) {
    BALANCO2* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Balanço (SALÃO E DEPÓSITO)"));
    // Seven is the five products the fixture updates plus the two it inserts; the local file must
    // hold the same number.
    EXPECT_EQ(w->retrato().produtos(), 7u);
    EXPECT_EQ(readTextFile(local()).size(), 7);
    QStringList grupos;
    for (int i = 0; i < w->Combo1->count(); ++i)
        grupos << w->Combo1->itemText(i);
    EXPECT_EQ(grupos, (QStringList{"(todos)", "MERCEARIA", "BEBIDAS", "FRIOS D'ÁGUA"}));
    EXPECT_EQ(w->Combo1->currentText(), "(todos)");
    // These five controls belong to the floor and appear or vanish together with setting 28; the
    // tests with "N" check the same set.
    for (QWidget* c : std::initializer_list<QWidget*>{w->Label_salao, w->Text4, w->Command4,
                                                      w->Command2[0], w->Option3[1]})
        EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
    EXPECT_TRUE(w->Option3[0]->isChecked());
    EXPECT_TRUE(w->Option2->isChecked());

    comecar(w, "ANA");
    EXPECT_EQ(w->Text1->text(), "10/03/2026");
    EXPECT_TRUE(w->Text2->hasFocus());
    // The field that has the focus is yellow.
    EXPECT_TRUE(w->Text2->styleSheet().contains("yellow"));
    EXPECT_TRUE(w->Text12->styleSheet().isEmpty());

    // The last digit typed is the check digit: 1236 is padded to thirteen digits, giving code
    // 000000000123 and digit 6.
    digitar(w->Text2, "1236");
    EXPECT_EQ(w->Text2->text(), "0000000001236");
    EXPECT_EQ(w->Text3->text(), "ARROZ");
    EXPECT_TRUE(w->Text4->hasFocus());
    digitar(w->Text4, "10");
    EXPECT_TRUE(w->Text5->hasFocus());
    digitar(w->Text5, "5");
    // Enter in the store-room box completes the product: the four boxes are emptied and the cursor
    // is back at the code, ready for the next one.
    EXPECT_TRUE(w->Text2->hasFocus());
    for (QLineEdit* t : {w->Text2, w->Text3, w->Text4, w->Text5})
        EXPECT_TRUE(t->text().isEmpty());

    // A product typed as a product; 0 records nothing.
    digitar(w->Text2, "7891000000014");
    // A quantity may be a product of two factors: 3*12 becomes 36 in the box itself, while 0*5
    // comes to 0 and leaves no row.
    digitar(w->Text4, "3*12");
    EXPECT_EQ(w->Text4->text(), "36");
    digitar(w->Text5, "0*5");
    digitar(w->Text2, "7891000000021");
    digitar(w->Text4, "0");
    digitar(w->Text5, "-2");
    // Floor and store room are recorded as separate rows with 0 in the other column, so the first
    // product yields two. The third product has only its store-room row, since its floor count was
    // 0, and shows that a negative count is accepted.
    EXPECT_EQ(salaoDeposito(), (QStringList{"000000000123|6|10|0|ANA", "000000000123|6|0|5|ANA",
                                            "789100000001|4|36|0|ANA", "789100000002|1|0|-2|ANA"}));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // The look-up's refusals, each an OK box under the program's title.
    struct Caso {
        const char* codigo;
        const char* mensagem;
        const char* campo; // the code field afterwards
    } casos[] = {
        {"7891000000015", "CÓDIGO INCORRETO!", "7891000000015"},
        {"789100000001", "CÓDIGO INCORRETO!", "789100000001"},
        {"123", "Não encontrado.", ""},
    };
    // The log is emptied for each code because the comparison expects exactly one message. An
    // incorrect code stays in the box to be corrected, whereas one that was not found is wiped; in
    // both cases the cursor stays there and no description is shown.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        store.dialogs().clear();
        w->Text2->clear();
        digitar(w->Text2, c.codigo);
        ASSERT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(store.dialogs().messages[0].title, "Pellaro Sistemas");
        EXPECT_EQ(store.dialogs().messages[0].buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(w->Text2->text(), QString::fromLatin1(c.campo));
        EXPECT_TRUE(w->Text2->hasFocus());
        EXPECT_TRUE(w->Text3->text().isEmpty());
    }
    // Another try in the same visit finds it.
    w->Text2->clear();
    // Typed without digitar, so the box does not lose and regain the focus between the refused
    // code and this one.
    QTest::keyClicks(w->Text2, "7892000000011");
    QTest::keyClick(w->Text2, Qt::Key_Return);
    EXPECT_EQ(w->Text3->text(), "CERVEJA");

    // Without a date or a name.
    store.dialogs().clear();
    // The date is demanded when a code is entered, not when the date box is emptied, and the
    // cursor is sent to the missing field.
    w->Text1->clear();
    digitar(w->Text2, "1236");
    EXPECT_EQ(store.dialogs().texts(), QStringList{"PRECISO DA DATA DA COLETA"});
    EXPECT_TRUE(w->Text1->hasFocus());
    // A date that does not exist is said so as the box is left, not emptied silently.
    store.dialogs().clear();
    // Month 13 makes the date impossible; the message quotes the text as typed and the box ends up
    // empty.
    digitar(w->Text1, "31/13/2026");
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QString::fromUtf8(kDataInexistente).arg("31/13/2026")});
    EXPECT_TRUE(w->Text1->text().isEmpty());
    store.dialogs().clear();
    digitar(w->Text1, "10/03/26");
    w->Text12->clear();
    digitar(w->Text2, "1236");
    EXPECT_EQ(store.dialogs().texts(), QStringList{"PRECISO DO SEU NOME"});
    EXPECT_TRUE(w->Text12->hasFocus());
    // Being sent back for the name must not cost the counter the date already accepted.
    EXPECT_EQ(w->Text1->text(), "10/03/2026");
    // Still the four rows from before: none of the refused entries above recorded anything.
    EXPECT_EQ(salaoDeposito().size(), 4);
}

// A date refused as its box is left keeps the cursor there, whether Tab or Enter left it, also
// when the message box gives the window its activation back only afterwards, as on a desktop:
// the date typed next goes into the date box, not into the counter's name.
TEST_F(Balanco2JanelaTest, ARefusedDateKeepsTheCursorInItsBox) {
    BALANCO2* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    // Makes the test message box take the activation from the window, which is the condition under
    // which the cursor could end up in the wrong box.
    store.dialogs().caixaNaTela = true;
    for (const Qt::Key sair : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(sair == Qt::Key_Tab ? "Tab" : "Enter");
        store.dialogs().clear();
        w->Text12->clear();
        digitarNaCaixa(w->Text1, QStringLiteral("31/02/2027"), sair);
        // The activation comes back asynchronously. Waiting for it and then draining the event
        // queue lets late focus changes happen before the focus is checked; checking sooner could
        // pass by accident.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{QString::fromUtf8(kDataInexistente).arg("31/02/2027")});
        EXPECT_EQ(foco(), w->Text1);
        // No box is named here, so the keys go wherever the focus really is. If the cursor had
        // slipped on, the digits would land in Text12, which is why that box is checked to be
        // empty below.
        teclar(QStringLiteral("10/03/26"));
        tecla(sair);
        EXPECT_EQ(w->Text1->text(), QStringLiteral("10/03/2026"));
        EXPECT_EQ(w->Text12->text(), QString());
    }
}

// Checks how a typed quantity is interpreted. A value that cannot be read must be refused with a
// reason, not cut down to the part that makes sense: 12abc is not taken as 12.
TEST_F(Balanco2JanelaTest, ACountIsReadAsTypedOrRefusedWithItsReason) {
    BALANCO2* w = abrir();
    ASSERT_TRUE(w);
    comecar(w, "ANA");
    // With a comma present the dot groups thousands, so 1.234,5 is 1234.5, and 2*1,5 gives 3.
    // Exponent notation, a 21-digit number and a multiplication reaching 9999800001 are refused as
    // well.
    struct Caso {
        const char* digitado;
        const char* salao; // as recorded; none: refused, nothing recorded
    } casos[] = {
        {"1,5", "1.5"},           {"2*1,5", "3"},
        {"1.234,5", "1234.5"},    {"abc", nullptr},
        {"12abc", nullptr},       {"1 5", nullptr},
        {"1e20", nullptr},        {"100000000000000000000", nullptr},
        {"99999*99999", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        // Starts from the rows already stored, since the cases share one window and the table
        // grows by one row per accepted case; a refused case must leave the list as it was.
        QStringList esperado = salaoDeposito();
        digitar(w->Text2, "1236");
        ASSERT_TRUE(w->Text4->hasFocus());
        digitar(w->Text4, QString::fromLatin1(c.digitado));
        if (c.salao) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty());
            EXPECT_TRUE(w->Text5->hasFocus());
            esperado << QStringLiteral("000000000123|6|%1|0|ANA").arg(QString::fromLatin1(c.salao));
        } else {
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(
                QStringLiteral("Salão: \"%1\" ").arg(QString::fromLatin1(c.digitado))))
                << store.dialogs().messages[0].text.toStdString();
            EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
            // The cursor stays on the count, with the product still there.
            EXPECT_TRUE(w->Text4->hasFocus());
            EXPECT_EQ(w->Text3->text(), "ARROZ");
            // The refused text is still in the box and has to be removed first. A 0 then gets past
            // the floor without recording, so the row comparison below holds for refusals too.
            w->Text4->clear();
            digitar(w->Text4, "0");
        }
        EXPECT_EQ(salaoDeposito(), esperado);
        // Finishes the product with nothing for the store room, which returns the cursor to the
        // code for the next case.
        digitar(w->Text5, "0");
        EXPECT_TRUE(w->Text2->hasFocus());
    }
}

TEST_F(Balanco2JanelaTest, TheCounterListFollowsTheEntriesWhenAskedTo) {
    BALANCO2* w = abrir();
    ASSERT_TRUE(w);
    comecar(w, "BETO");
    digitar(w->Text2, "1236");
    digitar(w->Text4, "2");
    digitar(w->Text5, "7");
    // Check1 is still off, so the entries just made do not show. Once it is on, the next entry
    // brings in the earlier count as well, because the list is built from the stored counts.
    EXPECT_EQ(w->List1->count(), 0);
    w->Check1->setChecked(true);
    digitar(w->Text2, "7891000000014");
    digitar(w->Text4, "");
    digitar(w->Text5, "2.5");
    // The thirteen-digit code is followed by the quantity right-aligned in eleven columns, which
    // lines up only in a fixed-width font. A dot with no comma is a decimal point, so 2.5 stays
    // 2.5.
    const QStringList deposito{"0000000001236          7", "7891000000014        2.5"};
    QStringList lista;
    for (int i = 0; i < w->List1->count(); ++i)
        lista << w->List1->item(i)->text();
    EXPECT_EQ(lista, deposito);
    // The newest entry is the selected one.
    EXPECT_EQ(w->List1->currentRow(), 1);
    EXPECT_TRUE(larguraUnica(w->List1->font()));

    // Option3 chooses the side that is listed, index 0 for the store room and 1 for the floor. The
    // second product left its floor box empty and so has no line here.
    w->Option3[1]->setChecked(true);
    w->Command9->click();
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_EQ(w->List1->item(0)->text(), "0000000001236          2");

    // Leaving the name field refreshes it for the counter named there.
    w->Option3[0]->setChecked(true);
    // The text is set while the box has the focus, so that moving to Text2 counts as leaving it.
    // No counts exist for this name, hence the empty list.
    w->Text12->setFocus();
    w->Text12->setText("carla");
    w->Text2->setFocus();
    EXPECT_EQ(w->List1->count(), 0);
}

TEST_F(Balanco2JanelaTest, WithoutTheSplitTheFloorIsHiddenAndTheCodeGoesToTheStoreRoom) {
    // Replaces the "S" from SetUp before the window is opened, so this covers the state on
    // opening; the change while a window is open has its own test.
    item(28, QStringLiteral("N"));
    BALANCO2* w = abrir();
    ASSERT_TRUE(w);
    for (QWidget* c : std::initializer_list<QWidget*>{w->Label_salao, w->Text4, w->Command4,
                                                      w->Command2[0], w->Option3[1]})
        EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
    EXPECT_TRUE(w->Text5->isVisible());
    comecar(w, "ANA");
    digitar(w->Text2, "7892000000011");
    // With the floor box hidden, the code must lead straight to the store room, and the row
    // carries 0 for the floor.
    EXPECT_TRUE(w->Text5->hasFocus());
    digitar(w->Text5, "6");
    EXPECT_EQ(salaoDeposito(), QStringList{"789200000001|1|0|6|ANA"});
}

TEST_F(Balanco2JanelaTest, AReturnToTheWindowTakesEveryGroupAndTheFloorSettingAgain) {
    BALANCO2* w = abrir();
    ASSERT_TRUE(w);
    w->Combo1->setCurrentIndex(w->Combo1->findText("BEBIDAS"));
    // Set meanwhile in another window.
    item(28, QStringLiteral("N"));
    // Coming back reads setting 28 again and drops the group filter, so both changes made above
    // are visible in one step.
    test::voltarDeOutraJanela(w);
    EXPECT_EQ(w->Combo1->currentText(), "(todos)");
    for (QWidget* c : std::initializer_list<QWidget*>{w->Label_salao, w->Text4, w->Command4,
                                                      w->Command2[0], w->Option3[1]})
        EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
    EXPECT_TRUE(w->Option3[0]->isChecked());
}

TEST_F(Balanco2JanelaTest, ListsPrintsAndClearsTheCounts) {
    BALANCO2* w = abrir();
    ASSERT_TRUE(w);
    // Written directly to the table, two counts for each side and two for each counter, so that
    // filters by side and by name give different results.
    contar(w->retrato(), kArroz, "ANA", LocalContagem::Deposito, 10);
    contar(w->retrato(), kCerveja, "BETO", LocalContagem::Deposito, 2);
    contar(w->retrato(), kOleo, "ANA", LocalContagem::Salao, 3);
    contar(w->retrato(), kAgua, "BETO", LocalContagem::Salao, 1);

    w->Combo1->setCurrentIndex(w->Combo1->findText("BEBIDAS"));
    w->Command2[1]->click();
    // Prices are stored in ten-thousandths: 20000 and 30000 show as 2.00 and 3.00. Two units give
    // 4.00 at cost and 6.00 at sale, a margin of 2.00, which is 50.00 percent of the cost. The
    // group's total, a blank row and the grand total follow.
    EXPECT_EQ(linhasDaGrade(*w->GRID1),
              (QStringList{"|||** BEBIDAS **|||||||",
                           "1|789200000001|1|CERVEJA|2.00|4.00|3.00|6.00|2|2.00|50.00",
                           "|||||4.00||6.00||2.00|50.00", "||||||||||", "|||||4.00||6.00|||"}));
    // GRID2 is filled along with the listing even though it stays hidden.
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{"BEBIDAS|1|4.00|6.00|2.00|50.00"});
    EXPECT_FALSE(w->GRID2->isVisible());
    // Row 1 is the group title, so the product is in row 2. Selecting it paints the row yellow and
    // shows its description; moving to row 3 must take the colour off again.
    w->GRID1->setActiveCell(2, 2);
    EXPECT_EQ(w->GRID1->backColor(2, 5), QColor(255, 255, 0));
    EXPECT_EQ(w->Label_descricao->text(), "CERVEJA");
    w->GRID1->setActiveCell(3, 2);
    EXPECT_FALSE(w->GRID1->backColor(2, 5).isValid());

    w->Combo1->setCurrentIndex(0);
    w->Command2[0]->click();
    QStringList titulos;
    for (const QString& l : linhasDaGrade(*w->GRID1))
        if (l.contains("**")) titulos << l.split('|').value(3);
    // A group gets its title even with nothing counted on the floor, as the drinks show, but the
    // summary has just two rows, for the two floor counts.
    EXPECT_EQ(titulos, (QStringList{"** MERCEARIA **", "** BEBIDAS **", "** FRIOS D'ÁGUA **"}));
    EXPECT_EQ(w->GRID2->maxRows(), 2);

    const QString pdf1 = store.programFolder() + "/listagem.pdf";
    const QString pdf2 = store.programFolder() + "/resumo.pdf";
    // Sends the two printouts to PDF files, the listing to the first path and the summary to the
    // second, so their text can be read back.
    w->setDestinoImpressao(pdf1, pdf2);
    // To the printer even when listings go to the matrix printer.
    item(51, QStringLiteral("S"));
    w->Command3->click();
    const QString listagem = textoDoPdf(pdf1);
    EXPECT_TRUE(listagem.contains("MERCADO DO TESTE")) << listagem.toStdString();
    // The heading carries the day of printing, not the 09/03/2026 stored in the counts.
    EXPECT_TRUE(listagem.contains("Listagem do SALÃO emitido em 10/03/2026"))
        << listagem.toStdString();
    EXPECT_TRUE(listagem.contains("OLEO"));
    const QString resumo = textoDoPdf(pdf2);
    EXPECT_TRUE(resumo.contains("Totalização do SALÃO emitido em 10/03/2026"))
        << resumo.toStdString();
    EXPECT_FALSE(resumo.contains("OLEO"));
    // Both files are removed so that what exists after the next click was made by it: Command8
    // prints the summary alone, while Command3 printed both.
    ASSERT_TRUE(QFile::remove(pdf1));
    ASSERT_TRUE(QFile::remove(pdf2));
    w->Command8->click();
    EXPECT_FALSE(QFile::exists(pdf1));
    EXPECT_TRUE(textoDoPdf(pdf2).contains("Totalização do SALÃO"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // The store-room clearing: "No" to either question, or "NENHUM", changes nothing.
    const QString primeira =
        QStringLiteral("ATENÇÃO, você está prestes a zerar a CONTAGEM, devo continuar?");
    const QString segunda = QStringLiteral("TEM CERTEZA QUE QUER ZERAR A CONTAGEM?");
    const QStringList todas = salaoDeposito();
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command5->click();
    perguntas({primeira});
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::No);
    w->Command5->click();
    perguntas({primeira, segunda});
    store.dialogs().clear();
    // Both questions are accepted but no name is queued for the prompt, so the clearing stops at
    // the last step: rows intact and no audit entry.
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command5->click();
    EXPECT_EQ(store.dialogs().prompts,
              QStringList{"Digite o nome do operador para zerar a CONTAGEM ou (TODOS) para zerar "
                          "todos os operadores"});
    EXPECT_EQ(salaoDeposito(), todas);
    EXPECT_TRUE(auditoria().isEmpty());

    // Puts a line in the counter list first, so that its disappearance after the clearing proves
    // the list was refreshed.
    w->Text12->setText("ANA");
    w->Command9->click();
    EXPECT_EQ(w->List1->count(), 1);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes).typed("(todos)");
    w->Command5->click();
    // Only the store-room rows are gone; the two floor rows stay, whoever counted them.
    EXPECT_EQ(salaoDeposito(), (QStringList{"789100000002|1|3|0|ANA", "789400000001|5|1|0|BETO"}));
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(auditoria(), QStringList{"Zerou a CONTAGEM dos produtos de (TODOS)"});

    // The floor clearing for one counter.
    store.dialogs().clear();
    // The name is typed in lower case and still matches BETO. ANA's floor row must survive.
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes).typed("beto");
    w->Command4->click();
    perguntas({"ATENÇÃO, você está prestes a zerar a CONTAGEM DO SALÃO, devo continuar?",
               "TEM CERTEZA QUE QUER ZERAR A CONTAGEM DO SALÃO?"});
    EXPECT_EQ(store.dialogs().prompts,
              QStringList{"DIGITE O NOME DO OPERADOR PARA ZERAR A CONTAGEM DO SALÃO OU 'TODOS' "
                          "PARA ZERAR TODOS OS OPERADORES"});
    EXPECT_EQ(salaoDeposito(), QStringList{"789100000002|1|3|0|ANA"});
    EXPECT_EQ(auditoria().last(), "Zerou a quantidade dos produtos no Salão de BETO");
}

// Runs the two operations that change the main stock, zeroing and then conciliation, and checks
// that an answer of No at either stage leaves the quantities alone.
TEST_F(Balanco2JanelaTest, ZeroingAndConciliationAskTwiceThenPost) {
    BALANCO2* w = abrir();
    ASSERT_TRUE(w);
    const QString zerar1 = QStringLiteral(
        "ATENÇÃO, VOCE ESTÁ PRESTES A ZERAR AS QUANTIDADES DOS PRODUTOS EXISTENTES NO BANCO DE "
        "DADOS PRINCIPAL, DEVO ZERÁ-LAS?");
    const QString zerar2 =
        QStringLiteral("TEM CERTEZA QUE QUER ZERAR AS QUANTIDADES DE TODOS OS PRODUTOS?");
    const QStringList antes = estoques();
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::No);
    w->Command1->click();
    perguntas({zerar1, zerar2});
    EXPECT_EQ(estoques(), antes);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command1->click();
    perguntas({zerar1, zerar2});
    // Rows of estoques end in total, floor and store room, and zeroing must clear the three of
    // them for every product.
    for (const QString& e : estoques())
        EXPECT_TRUE(e.endsWith("|0|0|0")) << e.toStdString();
    EXPECT_EQ(journal().size(), 6);

    comecar(w, "ANA");
    digitar(w->Text2, "1236");
    digitar(w->Text4, "10");
    digitar(w->Text5, "5");
    // The same product is counted a second time, store room only, to show that conciliation adds
    // counts up instead of taking the last one.
    digitar(w->Text2, "1236");
    digitar(w->Text4, "");
    digitar(w->Text5, "3");
    const QString conciliar1 = QStringLiteral(
        "ATENÇÃO, VOCE ESTÁ PRESTES AJUSTAR AS QUANTIDADES CONTADAS NOS PRODUTOS EXISTENTES NO "
        "BANCO DE DADOS PRINCIPAL, DEVO CONTINUAR?");
    const QString conciliar2 =
        QStringLiteral("TEM CERTEZA QUE QUER AJUSTAR AS QUANTIDADES PARA TODOS OS PRODUTOS?");
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command7->click();
    perguntas({conciliar1});
    // A No to the first question stops everything: the stock is still zero and the stock window
    // has not been brought back.
    EXPECT_EQ(estoques().first(), "000000000123|0|0|0");
    EXPECT_EQ(menu.estoqueMostrado, 0);

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command7->click();
    perguntas({conciliar1, conciliar2});
    // Floor 10, store room 5 + 3 = 8, total 18.
    EXPECT_EQ(estoques().first(), "000000000123|18|10|8");
    EXPECT_EQ(auditoria(), (QStringList{"Zerou TODAS as quantidades dos produtos",
                                        "Conciliou a quantidade dos produtos em 10/03/2026"}));
    EXPECT_EQ(menu.estoqueMostrado, 1);
    // The window is destroyed through a deferred delete, which does not run by itself in a test
    // without an event loop. It is flushed here so that the window registry can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("BALANCO2"), nullptr);
}

// Conciliated before the stock was zeroed: a second conciliation says every count was applied
// already; after the zeroing the counts are applied again, so the stock is what was counted.
TEST_F(Balanco2JanelaTest, CountsConciliatedBeforeAZeroingAreAppliedAgainAfterIt) {
    BALANCO2* w = abrir();
    ASSERT_TRUE(w);
    comecar(w, "ANA");
    digitar(w->Text2, "1236");
    digitar(w->Text4, "10");
    digitar(w->Text5, "5");
    const QString antes = estoques().first();
    // Captures w by reference, so after the window is opened again the same lambda clicks the
    // button of the new one.
    const auto conciliar = [&] {
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
        w->Command7->click();
    };
    conciliar();
    EXPECT_NE(estoques().first(), antes);
    const QString conciliado = estoques().first();

    // A conciliation that posts something closes its window, so the old pointer must not be used
    // again.
    w = abrir();
    ASSERT_TRUE(w);
    conciliar();
    // The two questions come first, so the notice is the third text; value(2) gives an empty
    // string instead of failing hard if it is absent.
    EXPECT_EQ(store.dialogs().texts().value(2),
              QStringLiteral("Nenhuma contagem a conciliar: todas as contagens listadas já foram "
                             "aplicadas ao estoque. Depois de zerar as quantidades do estoque "
                             "principal elas voltam a ser aplicadas."));
    EXPECT_EQ(estoques().first(), conciliado);
    // With nothing to apply the window stays open, unlike after a conciliation that posted counts.
    EXPECT_EQ(app().windows().loaded("BALANCO2"), w);

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command1->click();
    EXPECT_EQ(estoques().first(), "000000000123|0|0|0");
    conciliar();
    // The result is exactly the count, 10 + 5 = 15, starting from zero; the log is printed on
    // failure because a notice there would explain why nothing was applied.
    EXPECT_EQ(estoques().first(), "000000000123|15|10|5")
        << store.dialogs().texts().join('|').toStdString();
}

TEST_F(Balanco2JanelaTest, SairShowsTheStockWindow) {
    BALANCO2* w = abrir();
    ASSERT_TRUE(w);
    w->Command6->click();
    EXPECT_EQ(menu.estoqueMostrado, 1);
    // Leaving also destroys the window by deferred delete, so it has to be flushed before the
    // registry is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("BALANCO2"), nullptr);
}

} // namespace
