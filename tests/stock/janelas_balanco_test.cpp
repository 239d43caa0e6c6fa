/*
 * Checks the two stock count windows, opened through the stock menu. The balanco window takes one
 * product at a time: code, difference, obtained quantity, save. The ballista window lists a group
 * and saves the counts typed into its grid, with one option for counted products alone and another
 * that also zeroes the listed ones left uncounted. After a save the tests compare the stock rows,
 * the journal and the audit records, all read through the fixture, and after a refusal they check
 * that these did not move.
 */
#include "common/conflito.h"
#include "platform/grid.h"
#include "stock/balanco.h"
#include "stock/balanco_fixture.h"
#include "stock/ballista.h"
#include "stock/contagem_simples.h"
#include "stock/menu_estoque.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

// Menu captions from the top level down, joined by "|" and with their "&" marks.
const QString kSimples = QStringLiteral("&Diversos|Lançar &Balanço|&Simples");
const QString kListagem = QStringLiteral("&Diversos|Lançar &Balanço|Simples por &Listagem");
// The blank at the end belongs to the text, which is compared whole.
const QString kPergunta = QStringLiteral("ATENÇÃO, VOCÊ ESTÁ PRESTES A MUDAR AS QUANTIDADES JÁ "
                                         "EXISTENTES NO ESTOQUE, DEVO PROSSEGUIR? ");

// Both windows opened from the stock window's menu, walked as the operator does.
class JanelasBalancoTest : public BalancoFixture {
protected:
    void SetUp() override {
        BalancoFixture::SetUp();
        // The menu is built on the store, so the base SetUp has to run first.
        menu.montar(store, processos);
    }
    void TearDown() override { menu.fechar({"balanco", "ballista"}); }

    // Walks the menu path and returns the window registered under the name, or null, so callers
    // assert on it.
    template <class W> W* abrir(const QString& caminho, const char* nome) {
        return menu.abrir<W>(caminho, QString::fromLatin1(nome));
    }

    // Typed into a field, then Enter.
    static void digitar(QLineEdit* campo, const QString& texto) {
        campo->setFocus();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }
    // What the operator's typing leaves in a cell.
    static void celula(Grid* g, int linha, int coluna, const QString& texto) {
        GridModel& m = g->cells();
        ASSERT_TRUE(m.setData(m.index(linha - 1, coluna - 1), texto, Qt::EditRole));
    }
    // Finds the row by its exact code, because sorting moves rows about; 0 means the code is not
    // listed.
    static int linhaDe(Grid* g, const QString& codigo) {
        for (int r = 1; r <= g->maxRows(); ++r)
            if (g->text(r, 1) == codigo) return r;
        return 0;
    }
    // Clicks the title for real, five pixels inside the left edge of the column, so that the
    // window's own sort runs.
    static void clicarTitulo(Grid* g, int coluna) {
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(coluna - 1) + 5, h->height() / 2));
    }
    // An unknown group makes findText give -1, which empties the box and fails the ASSERT before
    // anything is listed.
    static void listar(ballista* w, const QString& grupo) {
        w->Combo1->setCurrentIndex(w->Combo1->findText(grupo));
        ASSERT_EQ(w->Combo1->currentText(), grupo);
        w->Command2->click();
    }

    MenuEstoque menu;
};

TEST_F(JanelasBalancoTest, SimpleCountLooksUpComputesAndSaves) {
    auto* w = abrir<balanco>(kSimples, "balanco");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Balanço (Contagem Simples)");

    struct Caso {
        const char* digitado;
        const char* campo; // the code field after the look-up
        const char* descricao;
        const char* atual;
    } casos[] = {
        {"123", "000000000123", "ARROZ", "7"},
        {"7891000000014", "7891000000014", "FEIJAO", "10"},
        {"789100000002", "789100000002", "OLEO", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        w->Text1[0]->clear();
        digitar(w->Text1[0], c.digitado);
        EXPECT_EQ(w->Text1[0]->text(), c.campo);
        EXPECT_EQ(w->Text1[1]->text(), c.descricao);
        EXPECT_EQ(w->Text1[2]->text(), c.atual);
        // A product that was found sends the cursor on to the difference.
        EXPECT_TRUE(w->Text1[3]->hasFocus());
    }

    // 7 - 2 = 5.
    w->Text1[0]->clear();
    digitar(w->Text1[0], "123");
    digitar(w->Text1[3], "-2");
    EXPECT_EQ(w->Text1[4]->text(), "5");
    EXPECT_TRUE(w->Command1->hasFocus());
    w->Command1->click();
    // The row reads code, stock, sales floor and store-room. The loss of 2 came off the floor, 3
    // to 1, and the store-room kept its 4.
    EXPECT_EQ(estoques().first(), "000000000123|5|1|4");
    EXPECT_EQ(auditoria(), QStringList{"Mudou a quantidade do produto ARROZ AB"});
    // After a save the fields are emptied and the cursor returns to the code, ready for the next
    // product.
    for (QLineEdit* t : w->Text1)
        EXPECT_TRUE(t->text().isEmpty());
    EXPECT_TRUE(w->Text1[0]->hasFocus());
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // An unknown code.
    digitar(w->Text1[0], "555");
    ASSERT_EQ(store.dialogs().texts(), QStringList{"Produto não cadastrado"});
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
    for (QLineEdit* t : w->Text1)
        EXPECT_TRUE(t->text().isEmpty());
    EXPECT_TRUE(w->Text1[0]->hasFocus());

    // A quantity that is not a number is refused, not ignored.
    store.dialogs().clear();
    const QStringList antes = estoques();
    digitar(w->Text1[0], "123");
    // The obtained quantity is typed over without Enter, so the save button itself has to check
    // it.
    w->Text1[4]->setFocus();
    w->Text1[4]->clear();
    QTest::keyClicks(w->Text1[4], "cinco");
    w->Command1->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Quantidade Obtida: \"cinco\" não é um número."});
    EXPECT_EQ(estoques(), antes);
    EXPECT_EQ(w->Text1[0]->text(), "000000000123");
    EXPECT_TRUE(w->Text1[4]->hasFocus());

    w->Command2->click();
    EXPECT_EQ(menu.estoqueMostrado, 1);
    // The window is deleted later by a posted event; without handling that event here it could
    // still count as loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("balanco"), nullptr);
}

// Differences are read in the Brazilian way, with a dot for thousands and a comma for decimals:
// "1.234,5" adds 1234.5 to 7 and gives 1241.5. "1 5" must not pass as 15, and twenty nines are too
// large to accept.
TEST_F(JanelasBalancoTest, TheDifferenceIsReadAsTypedOrRefusedWithItsReason) {
    auto* w = abrir<balanco>(kSimples, "balanco");
    ASSERT_TRUE(w);
    struct Caso {
        const char* diferenca;
        const char* obtida;  // none: refused, nothing saved
        const char* estoque; // ARROZ's row afterwards: a loss leaves the sales floor, a gain
                             // enters the store-room
    } casos[] = {
        {"1,5", "8.5", "000000000123|8.5|3|5.5"},
        {"-0,5", "6.5", "000000000123|6.5|2.5|4"},
        {"1.234,5", "1241.5", "000000000123|1241.5|3|1238.5"},
        {"abc", nullptr, nullptr},
        {"1 5", nullptr, nullptr},
        {"99999999999999999999", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.diferenca);
        // A case that saves changes the row, so stock, floor and store-room go back to 7, 3 and 4
        // before each one.
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 7, SALAO = 3, DEPOSITO = 4 "
                  "WHERE COD_PRODUTO = '000000000123'");
        store.dialogs().clear();
        const QStringList antes = estoques();
        digitar(w->Text1[0], "123");
        ASSERT_TRUE(w->Text1[3]->hasFocus());
        digitar(w->Text1[3], QString::fromLatin1(c.diferenca));
        if (c.obtida) {
            EXPECT_EQ(w->Text1[4]->text(), c.obtida);
            w->Command1->click();
            EXPECT_TRUE(store.dialogs().messages.isEmpty());
            EXPECT_EQ(estoques().first(), c.estoque);
            continue;
        }
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        // The message names the field and quotes what was typed.
        EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(
            QStringLiteral("Somar/Subtrair: \"%1\" ").arg(QString::fromLatin1(c.diferenca))))
            << store.dialogs().messages[0].text.toStdString();
        EXPECT_TRUE(w->Text1[3]->hasFocus());
        EXPECT_TRUE(w->Text1[4]->text().isEmpty());
        // Saving now has no obtained quantity: refused too, and nothing stored.
        w->Command1->click();
        EXPECT_TRUE(store.dialogs().texts().contains("Digite a quantidade obtida em números."));
        EXPECT_EQ(estoques(), antes);
        // A refused case leaves its text behind, and the next typing would be added to it.
        for (QLineEdit* t : w->Text1)
            t->clear();
        w->Text1[0]->setFocus();
    }
}

TEST_F(JanelasBalancoTest, ListingSavesEveryCountedRowWhateverTheSort) {
    auto* w = abrir<ballista>(kListagem, "ballista");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Balanço por listagem");
    QStringList grupos;
    for (int i = 0; i < w->Combo1->count(); ++i)
        grupos << w->Combo1->itemText(i);
    EXPECT_EQ(grupos, (QStringList{"(todos)", "MERCEARIA", "BEBIDAS"}));
    EXPECT_EQ(w->Combo1->currentText(), "(todos)");
    // Neither option is chosen at the start, so the operator has to pick one before saving.
    EXPECT_FALSE(w->Option1[0]->isChecked());
    EXPECT_FALSE(w->Option1[1]->isChecked());

    listar(w, "MERCEARIA");
    EXPECT_EQ(
        linhasDaGrade(*w->grid1),
        (QStringList{"000000000123|ARROZ||7", "789100000001|FEIJAO||10", "789100000002|OLEO||0"}));
    // A count may be a sum, one part for each place counted: 12+12+6 is saved as 30.
    celula(w->grid1, linhaDe(w->grid1, kFeijao), 3, "12+12+6");
    celula(w->grid1, linhaDe(w->grid1, kOleo), 3, "0.5");
    // The title click puts the empty count cells first.
    clicarTitulo(w->grid1, 3);
    EXPECT_EQ(w->grid1->text(1, 3), "");
    const QStringList antes = estoques();

    // No option: a message, nothing asked, nothing saved.
    w->Command1[0]->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Atenção, escolha uma das duas opções ao lado."});
    EXPECT_EQ(estoques(), antes);

    // "No" changes nothing.
    store.dialogs().clear();
    w->Option1[1]->click();
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages[0];
    EXPECT_EQ(m.text, kPergunta);
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    // "No" is the default, so pressing Enter by reflex does not change the stock.
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(estoques(), antes);

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[0]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{kPergunta});
    // Beans rise from 10 to 30 and oil from 0 to 0.5, both in the store-room. Rice was listed but
    // not counted and keeps its 7.
    EXPECT_EQ(estoques(),
              (QStringList{"000000000123|7|3|4", "789100000001|30|0|30", "789100000002|0.5|0|0.5",
                           "789200000001|24|12|12", "789200000002|5|2|3"}));
    // One journal row for each counted product, but a single audit record for the whole listing.
    EXPECT_EQ(journal().size(), 2);
    EXPECT_EQ(auditoria(), QStringList{"Balanço por listagem: MERCEARIA (2 produtos)"});
    // Listed again with the new stock and empty counts.
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{"000000000123|ARROZ||7", "789100000001|FEIJAO||30",
                           "789100000002|OLEO||0.5"}));
}

// The listing's main path by the keys and the mouse: the group chosen in its box, the counts
// typed into their cells (a decimal comma, the last count still in its editor when "&Gravar" is
// clicked), the option clicked and the count saved.
TEST_F(JanelasBalancoTest, AnOperatorListsTypesTheCountsAndSaves) {
    auto* w = abrir<ballista>(kListagem, "ballista");
    ASSERT_TRUE(w);
    // From here on the controls are worked by keys and clicks, not set directly.
    escolherNaCaixa(w->Combo1, "MERCEARIA");
    kv::test::clicar(w, "&Listar");
    ASSERT_EQ(w->grid1->maxRows(), 3);
    digitarNaCelula(w->grid1, linhaDe(w->grid1, kFeijao), 3, "12+12+6");
    // Qt::Key_unknown stands for no closing key, so the editor is still open and the save must
    // take the count from it; otherwise the 1.5 would be lost.
    digitarNaCelula(w->grid1, linhaDe(w->grid1, kOleo), 3, "1,5", Qt::Key_unknown);
    kv::test::clicar(w, "Somente os &Contados");
    store.dialogs().answer(Dialogs::Answer::Yes);
    kv::test::clicar(w, "&Gravar");
    EXPECT_EQ(store.dialogs().texts(), QStringList{kPergunta});
    EXPECT_EQ(estoques(),
              (QStringList{"000000000123|7|3|4", "789100000001|30|0|30", "789100000002|1.5|0|1.5",
                           "789200000001|24|12|12", "789200000002|5|2|3"}));
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{"000000000123|ARROZ||7", "789100000001|FEIJAO||30",
                           "789100000002|OLEO||1.5"}));
}

// Counts that move nothing: a product with no stock counted as 0 gets its stock 0 and its
// audit record, but no journal row of 0 to 0; a listing saved with nothing counted writes
// nothing, not even an audit record.
TEST_F(JanelasBalancoTest, CountsThatMoveNothingWriteNoJournalRow) {
    // NULL and 0 are different in the table but look the same in the window, which shows "0" for
    // both.
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = NULL WHERE COD_PRODUTO = ?",
              {QString::fromLatin1(kOleo)});
    auto* w = abrir<balanco>(kSimples, "balanco");
    ASSERT_TRUE(w);
    digitar(w->Text1[0], kOleo);
    EXPECT_EQ(w->Text1[2]->text(), "0");
    digitar(w->Text1[3], "0");
    kv::test::clicar(w, "&Gravar");
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    // The stock is now a real 0, where it was NULL before.
    EXPECT_EQ(estoques().at(2), "789100000002|0|0|0");
    EXPECT_TRUE(journal().isEmpty()) << journal().join('\n').toStdString();
    EXPECT_EQ(auditoria(), QStringList{"Mudou a quantidade do produto OLEO AB"});

    auto* l = abrir<ballista>(kListagem, "ballista");
    ASSERT_TRUE(l);
    const QStringList antes = estoques();
    kv::test::clicar(l, "&Listar");
    kv::test::clicar(l, "Somente os &Contados");
    // The question is asked even when there is nothing to save.
    store.dialogs().answer(Dialogs::Answer::Yes);
    kv::test::clicar(l, "&Gravar");
    EXPECT_EQ(store.dialogs().texts(), QStringList{kPergunta});
    EXPECT_EQ(estoques(), antes);
    EXPECT_TRUE(journal().isEmpty());
    // The one record is that of the simple count above.
    EXPECT_EQ(auditoria().size(), 1);
}

TEST_F(JanelasBalancoTest, ZeroingTakesTheListedGroupNotTheOneChosenAfter) {
    auto* w = abrir<ballista>(kListagem, "ballista");
    ASSERT_TRUE(w);
    listar(w, "MERCEARIA");
    // Rice falls from 7 to 2. The loss of 5 takes the 3 of the sales floor first and the other 2
    // from the store-room, which leaves 0 and 2.
    celula(w->grid1, linhaDe(w->grid1, kArroz), 3, "2");
    // Changing the group box without listing again must not change what is saved: the drinks keep
    // their stock and the audit record still names MERCEARIA.
    w->Combo1->setCurrentIndex(w->Combo1->findText("BEBIDAS"));
    w->Option1[0]->click();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[0]->click();
    EXPECT_EQ(estoques(),
              (QStringList{"000000000123|2|0|2", "789100000001|0|0|0", "789100000002|0|0|0",
                           "789200000001|24|12|12", "789200000002|5|2|3"}));
    // The number is that of the products counted, not of those set to zero.
    EXPECT_EQ(auditoria(), QStringList{"Balanço por listagem: MERCEARIA (1 produtos)"});
}

TEST_F(JanelasBalancoTest, ABadCountIsRefusedWithTheCursorOnIt) {
    auto* w = abrir<ballista>(kListagem, "ballista");
    ASSERT_TRUE(w);
    listar(w, "(todos)");
    const int linha = linhaDe(w->grid1, kCerveja);
    // A good count beside the bad one: it must not be saved either, as the listing is stored whole
    // or not at all.
    celula(w->grid1, linhaDe(w->grid1, kArroz), 3, "4");
    celula(w->grid1, linha, 3, "12+doze");
    const QStringList antes = estoques();
    w->Option1[1]->click();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[0]->click();
    // First the question, then the refusal with the product code and the text typed.
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_TRUE(store.dialogs().messages[1].text.contains(kCerveja));
    EXPECT_TRUE(store.dialogs().messages[1].text.contains("12+doze"));
    EXPECT_EQ(estoques(), antes);
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(w->grid1->activeRow(), linha);
    EXPECT_EQ(w->grid1->activeCol(), 3);
    // The bad text stays in the cell so that it can be corrected.
    EXPECT_EQ(w->grid1->text(linha, 3), "12+doze");
}

TEST_F(JanelasBalancoTest, TheSearchCellsFindARowAndEnterGoesToItsCount) {
    auto* w = abrir<ballista>(kListagem, "ballista");
    ASSERT_TRUE(w);
    listar(w, "(todos)");
    struct Caso {
        int coluna;
        const char* texto;
        const char* celula; // the search cell afterwards
        const char* codigo; // the row found
    } casos[] = {
        {2, "REF", "REF", kRefri},
        {2, "FEIJ", "FEIJ", kFeijao},
        {1, "7892000000014", "789200000001", kCerveja},
        {1, "000000000123", "000000000123", kArroz},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        celula(w->GRID500, 1, c.coluna, c.texto);
        EXPECT_EQ(w->GRID500->text(1, c.coluna), c.celula);
        const int linha = linhaDe(w->grid1, c.codigo);
        EXPECT_EQ(w->resultadoPesquisa(), linha);
        EXPECT_EQ(w->grid1->backColor(linha, 2), QColor(255, 255, 0));
        // The colour of the previous find has to be taken away, or several rows would look found.
        for (int r = 1; r <= w->grid1->maxRows(); ++r) {
            if (r != linha) {
                EXPECT_FALSE(w->grid1->backColor(r, 2).isValid()) << r;
            }
        }
    }
    // Enter in the search strip: to the count of the row found; Enter in the list: back to the
    // description search, emptied.
    w->GRID500->setFocus();
    QTest::keyClick(w->GRID500, Qt::Key_Return);
    EXPECT_TRUE(w->grid1->hasFocus());
    // Enter goes to the last row found, which was rice.
    EXPECT_EQ(w->grid1->activeRow(), linhaDe(w->grid1, kArroz));
    EXPECT_EQ(w->grid1->activeCol(), 3);
    // Text is put back into the search so that the next Enter has something to empty.
    celula(w->GRID500, 1, 2, "OLE");
    QTest::keyClick(w->grid1, Qt::Key_Return);
    EXPECT_TRUE(w->GRID500->hasFocus());
    EXPECT_EQ(w->GRID500->text(1, 2), "");

    w->Command1[1]->click();
    EXPECT_EQ(menu.estoqueMostrado, 1);
}

// One Enter after each typing, as the operator counts shelf by shelf: the description typed
// into the search strip, Enter to the count of the row found, the count typed, Enter back to
// the emptied search.
TEST_F(JanelasBalancoTest, EnterInTheOpenSearchOrCountCellMovesOn) {
    auto* w = abrir<ballista>(kListagem, "ballista");
    ASSERT_TRUE(w);
    escolherNaCaixa(w->Combo1, "(todos)");
    kv::test::clicar(w, "&Listar");
    // The same Enter closes the cell editor, runs the search and moves to the count; the operator
    // does not press it twice.
    digitarNaCelula(w->GRID500, 1, 2, "FEIJ", Qt::Key_Return);
    const int linha = linhaDe(w->grid1, kFeijao);
    EXPECT_EQ(w->resultadoPesquisa(), linha);
    EXPECT_EQ(foco(), w->grid1);
    EXPECT_EQ(w->grid1->activeRow(), linha);
    EXPECT_EQ(w->grid1->activeCol(), 3);
    digitarNaCelula(w->grid1, linha, 3, "12", Qt::Key_Return);
    // The count must be in its cell before the focus leaves for the search strip.
    EXPECT_EQ(w->grid1->text(linha, 3), "12");
    EXPECT_EQ(foco(), w->GRID500);
    EXPECT_EQ(w->GRID500->activeCol(), 2);
    EXPECT_EQ(w->GRID500->text(1, 2), "");
}

// The simple count works the obtained quantity out from the stock it shows: a count another
// machine stored in between is not overwritten. The window shows the stock again and works the
// quantity out from it; the next "&Gravar" stores that.
TEST_F(JanelasBalancoTest, ASimpleCountOverAStockAnotherMachineChangedIsReadAgain) {
    auto* w = abrir<balanco>(kSimples, "balanco");
    ASSERT_TRUE(w);
    digitar(w->Text1[0], "123");
    digitar(w->Text1[3], "-2");
    ASSERT_EQ(w->Text1[4]->text(), "5");
    // A second app on the same store, standing for another till or office machine.
    OutraMaquina outra(store);
    // Stores 20 over the 7 that the open window still shows.
    ASSERT_TRUE(gravarBalanco(outra.app, "123", "7", "20"));
    // Taken after the other machine's save, so the comparison below shows that the refused save
    // added no journal row.
    const QStringList diario = journal();

    w->Command1->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
    // The other count holds: its gain of 13 went into the store-room, 4 to 17.
    EXPECT_EQ(estoques().first(), "000000000123|20|3|17");
    EXPECT_EQ(journal(), diario);
    EXPECT_EQ(auditoria(), QStringList{"Mudou a quantidade do produto ARROZ AB"});
    EXPECT_EQ(w->Text1[2]->text(), "20");
    // The typed difference is kept and applied to the stock read again: 20 - 2 = 18.
    EXPECT_EQ(w->Text1[4]->text(), "18");

    store.dialogs().clear();
    w->Command1->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // The second save passes because the window now starts from 20; the loss of 2 comes off the
    // floor, 3 to 1.
    EXPECT_EQ(estoques().first(), "000000000123|18|1|17");
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
}

} // namespace
