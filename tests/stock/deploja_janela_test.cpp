/*
 * Walks the stock transfer window through its real controls, from typed dates, codes and
 * quantities to what a save leaves in the database, the printer record and the audit trail. Each
 * test hands its steps to naJanela, which opens the window from the menu, runs them while it is
 * modal and closes it again. Lines reach the grid either typed cell by cell, which brings the
 * look-ups into play, or written directly by linhas when only the buttons matter. Dialogs are read
 * from a record, so tests that click more than once clear it between clicks and count what the
 * next click adds.
 */
#include "platform/grid.h"
#include "stock/DEPLOJA.h"
#include "stock/deploja_fixture.h"
#include "stock/transferencia.h"
#include "support/banco_teste.h"
#include "support/operador.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

// Menu title and entry are parted by "|"; each "&" marks an access key, as in a Qt caption, and
// belongs to the text that menu.clicar is given.
const QString kMenuDeploja = QStringLiteral("&Diversos|Movimento entre o &Depósito e o Salão");
// Fill of the row the cursor is on; backColor is compared with it exactly.
const QColor kAmarelo(255, 255, 0);

// The transfer window opened modally from the stock window's menu and walked as the operator
// does; "&Sair" closes it after each walk.
class DeplojaJanelaTest : public MenuTransferenciaFixture {
protected:
    // Runs passos inside the open window. menu.clicar does not return until the modal window
    // closes, so the steps are queued first on a zero timer and run from the window's own event
    // loop. The queued step uses this call's locals by reference, so it has to finish while
    // menu.clicar is still running. An ASSERT that fails in passos leaves only passos, so the
    // window is still closed; andou tells whether the window was found and the steps were run.
    void naJanela(const std::function<void(DEPLOJA*)>& passos) {
        bool andou = false;
        QTimer::singleShot(0, [&] {
            QPointer<DEPLOJA> w = qobject_cast<DEPLOJA*>(app().windows().loaded("DEPLOJA"));
            // Without a window there is nothing to close, and andou stays false, so the check
            // after the menu click fails as well.
            if (!w) {
                ADD_FAILURE() << "DEPLOJA não abriu";
                return;
            }
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->isModal());
            // The focus and key checks depend on the window being active, so the steps wait for
            // that.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            passos(w);
            andou = true;
            // The QPointer turns null if the window is destroyed, hence the second test in case
            // the steps closed it. Of the three buttons used, index 0 prints and saves, 1 only
            // saves and 2 leaves.
            if (w) w->Command1[2]->click();
        });
        menu.clicar(kMenuDeploja);
        EXPECT_TRUE(andou);
        // The window must no longer count as loaded, so that a later naJanela call cannot pick up
        // the old one.
        EXPECT_EQ(app().windows().loaded("DEPLOJA"), nullptr);
    }

    // What the operator's typing leaves in a cell.
    static void celula(Grid* g, int linha, int coluna, const QString& texto) {
        // Grid counts rows and columns from 1, with row 0 for the headings, while its model counts
        // from 0: cell (1, 4) is index (0, 3). A refused setData ends this helper only, not the
        // test that called it.
        GridModel& m = g->cells();
        ASSERT_TRUE(m.setData(m.index(linha - 1, coluna - 1), texto, Qt::EditRole));
    }
    // Typed into a cell, then Enter.
    static void digitarCelula(Grid* g, int linha, int coluna, const QString& texto) {
        g->setFocus();
        g->setActiveCell(linha, coluna);
        // The text goes in first and Enter comes last, so Enter acts on a filled cell; on an empty
        // quantity it would send the cursor back to the code.
        celula(g, linha, coluna, texto);
        QTest::keyClick(g, Qt::Key_Return);
    }
    // Typed key by key: the first key opens the cell's editor, Enter closes it.
    static void teclarCelula(Grid* g, int linha, int coluna, const QString& texto) {
        g->setFocus();
        g->setActiveCell(linha, coluna);
        // texto must not be empty: its first character opens the editor and is kept there, so only
        // the rest is sent afterwards. For "2,5" the grid gets "2" and the editor ",5".
        QTest::keyClick(g, texto.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        // Focus has to have left the grid, or the remaining keys would go to the grid instead of
        // an editor.
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, g);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets events queued while the editor closes run before the caller looks at the cursor.
        QCoreApplication::processEvents();
    }
    static void cursorEm(Grid* g, int linha, int coluna) {
        EXPECT_EQ(g->activeRow(), linha);
        EXPECT_EQ(g->activeCol(), coluna);
    }
    // setText skips the tidying that typed input gets, so data has to be given as dd/mm/yyyy
    // already. With all three boxes filled, a click gets past the header checks to the lines
    // themselves.
    static void cabecalho(DEPLOJA* w, const QString& data = QStringLiteral("10/03/2026")) {
        w->Text1[0]->setText(data);
        w->Text1[1]->setText(QStringLiteral("JOAO"));
        w->Text1[2]->setText(QStringLiteral("PEDRO"));
    }
    // Lines written straight into the grid: code, quantity.
    static void linhas(DEPLOJA* w, const std::vector<std::pair<QString, QString>>& l) {
        // Grid rows start at 1, hence the increment before use. Description and price are passed
        // empty, yet the printed lines show both, so they come from the product's code and not
        // from this helper.
        int r = 0;
        for (const auto& [codigo, quantidade] : l)
            w->grid1->setRowTexts(++r, {codigo, QString(), QString(), quantidade});
    }
    // Counts rows with text in at least one of the four columns; the break keeps a row with
    // several filled cells from counting more than once. Gaps do not end the count, so leftovers
    // further down the grid are found too.
    static int linhasPreenchidas(const Grid* g) {
        int n = 0;
        for (int r = 1; r <= g->maxRows(); ++r)
            for (int c = 1; c <= 4; ++c)
                if (!g->text(r, c).isEmpty()) {
                    ++n;
                    break;
                }
        return n;
    }
};

// Takes one transfer from the first key to the saved rows. The steps build on each other: rows 1
// and 2 become the two lines saved, while row 3 serves for trials and is emptied before the save.
TEST_F(DeplojaJanelaTest, TypedLinesAreLookedUpAndSavedFromTheMenu) {
    naJanela([this](DEPLOJA* w) {
        EXPECT_EQ(w->windowTitle(), "Transferência de mercadorias entre o Depósito e o Salão");
        EXPECT_EQ(w->grid1->maxRows(), 500);
        EXPECT_EQ(w->grid1->maxCols(), 4);
        EXPECT_EQ(linhasDaGrade(*w->grid1).size(), 500);
        EXPECT_EQ(w->grid1->text(0, 3), "Preço Venda");
        EXPECT_TRUE(w->Option1->isChecked());
        EXPECT_FALSE(w->Option2->isChecked());

        // The date is normalised as it is left, and the cursor goes to the grid.
        w->Text1[0]->setFocus();
        EXPECT_TRUE(w->Text1[0]->styleSheet().contains("yellow"));
        QTest::keyClicks(w->Text1[0], "100326");
        QTest::keyClick(w->Text1[0], Qt::Key_Return);
        EXPECT_EQ(w->Text1[0]->text(), "10/03/2026");
        EXPECT_TRUE(w->Text1[0]->styleSheet().isEmpty());
        EXPECT_TRUE(w->grid1->hasFocus());
        cursorEm(w->grid1, 1, 1);
        // The cursor is in column 1, but column 2 is yellow too: the colour marks the row, not
        // just the active cell.
        EXPECT_EQ(w->grid1->backColor(1, 2), kAmarelo);

        // A code: the row filled, the cursor on its quantity; "6*4" becomes 24 and the cursor
        // goes to the next row's code.
        digitarCelula(w->grid1, 1, 1, "123");
        EXPECT_EQ(linhasDaGrade(*w->grid1).first(), "000000000123|ARROZ TIPO 1 5KG|25.90|");
        cursorEm(w->grid1, 1, 4);
        digitarCelula(w->grid1, 1, 4, "6*4");
        EXPECT_EQ(w->grid1->text(1, 4), "24");
        cursorEm(w->grid1, 2, 1);
        EXPECT_EQ(w->grid1->backColor(2, 1), kAmarelo);
        // An invalid colour means no fill of its own, so the row just left has lost its yellow.
        EXPECT_FALSE(w->grid1->backColor(1, 1).isValid());

        // Part of a description, an apostrophe in it; a plain quantity keeps the cursor's way.
        w->grid1->setActiveCell(2, 2);
        digitarCelula(w->grid1, 2, 2, "d'ouro");
        EXPECT_EQ(linhasDaGrade(*w->grid1)[1], "789100000001|FEIJAO D'OURO 1KG|8.99|");
        cursorEm(w->grid1, 2, 4);
        digitarCelula(w->grid1, 2, 4, "2.5");
        EXPECT_EQ(w->grid1->text(2, 4), "2.5");
        cursorEm(w->grid1, 3, 1);

        // A 13-digit barcode finds its product by the first 12.
        digitarCelula(w->grid1, 3, 1, "7891000000021");
        // The cell is left holding the 12-digit code, not the 13 digits typed.
        EXPECT_EQ(linhasDaGrade(*w->grid1)[2], "789100000002|SUCO 100% UVA|12.49|");
        // Nothing typed in the quantity: back to the code.
        QTest::keyClick(w->grid1, Qt::Key_Return);
        cursorEm(w->grid1, 3, 1);

        // Unknown code and description: the row emptied, the cursor back where it was.
        struct Caso {
            int coluna;
            const char* texto;
        } desconhecidos[] = {{1, "555"}, {2, "zzz"}};
        for (const Caso& c : desconhecidos) {
            digitarCelula(w->grid1, 3, c.coluna, c.texto);
            // Four empty cells. The first pass starts with the juice still on row 3, so it also
            // shows that a failed look-up wipes the earlier product.
            EXPECT_EQ(linhasDaGrade(*w->grid1)[2], "|||") << c.texto;
            cursorEm(w->grid1, 3, c.coluna);
        }
        // A quantity with no code, or of 0: back to the code.
        for (const char* q : {"5", "0"}) {
            // "5" is tried on the row that the failed look-ups emptied; "0" needs a product on the
            // row first, so that the zero itself is what is turned down.
            if (QString(q) == "0") digitarCelula(w->grid1, 3, 1, "123");
            digitarCelula(w->grid1, 3, 4, q);
            cursorEm(w->grid1, 3, 1);
        }
        // Row 3 still holds product 123, so it is emptied to leave only the first two lines for
        // the save.
        w->grid1->setRowTexts(3, {"", "", "", ""});

        w->Text1[1]->setText("JOAO");
        w->Text1[2]->setText("PEDRO");
        w->Command1[1]->click();
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join(';').toStdString();
        // Each entry is code, total, sales floor and store-room. The first product started at
        // 32|2|30: moving 24 gives 2+24=26 and 30-24=6, and the total stays 32. Products outside
        // the transfer keep their figures.
        EXPECT_EQ(estoques(), (QStringList{"000000000123|32|26|6", "789100000001|10|8.5|1.5",
                                           "789100000002|5|5|0", "789200000001|3|0|3"}));
        EXPECT_EQ(linhasDaConsulta(db(), "SELECT cod_produto, quantidade FROM DEPOSITOSALAO "
                                         "ORDER BY SEQUENCIA"),
                  (QStringList{"000000000123|24", "789100000001|2.5"}));
        // Lines are counted, not units: quantities of 24 and 2.5 make 2 items.
        EXPECT_EQ(auditoria(), QStringList{"Transferiu 2 itens do depósito para o salão"});
        EXPECT_TRUE(impressora->documentos.empty());
        // Ready for the next transfer on the same day.
        EXPECT_EQ(linhasPreenchidas(w->grid1), 0);
        EXPECT_EQ(w->grid1->maxRows(), 500);
        EXPECT_EQ(w->Text1[0]->text(), "10/03/2026");
        EXPECT_TRUE(w->Text1[1]->text().isEmpty());
        EXPECT_TRUE(w->Text1[2]->text().isEmpty());
        EXPECT_TRUE(w->Text1[0]->hasFocus());
    });
    EXPECT_EQ(menu.estoqueMostrado, 1);
}

// A read-only operator types a whole transfer; neither button prints or saves it.
TEST_F(DeplojaJanelaTest, AReadOnlyOperatorCannotSaveATransfer) {
    // Typing and look-ups still work at level 0; it is the buttons that refuse.
    app().state.nivel_operador = 0;
    const QStringList antes = estoques();
    naJanela([this](DEPLOJA* w) {
        digitarNaCaixa(w->Text1[0], QStringLiteral("100326"), Qt::Key_Return);
        digitarNaCelula(w->grid1, 1, 1, QStringLiteral("123"), Qt::Key_Return);
        digitarNaCelula(w->grid1, 1, 4, QStringLiteral("2"), Qt::Key_Return);
        digitarNaCaixa(w->Text1[1], QStringLiteral("JOAO"));
        digitarNaCaixa(w->Text1[2], QStringLiteral("PEDRO"));
        // Shows that a complete line is in place, so a refusal below cannot come from missing
        // data.
        ASSERT_EQ(w->grid1->text(1, 4), "2");
        for (const char* botao : {"Só &Gravar", "&Imprimir e Gravar"}) {
            // Cleared for each button, so each has to give the permission message by itself and
            // nothing besides.
            store.dialogs().clear();
            clicar(w, QString::fromUtf8(botao));
            EXPECT_EQ(store.dialogs().texts(), QStringList{semPermissaoFicha().mensagem}) << botao;
        }
        EXPECT_EQ(w->grid1->text(1, 1), "000000000123");
    });
    EXPECT_EQ(estoques(), antes);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM DEPOSITOSALAO").toInt(), 0);
    EXPECT_TRUE(impressora->documentos.empty());
}

// Each case opens a window of its own, but the database carries over from one case to the next.
// The expected rows are therefore read before the click and added to: after "2,5" and "1,5*2" the
// table holds 2.5 and 3, and the refused cases must leave it so.
TEST_F(DeplojaJanelaTest, ATypedQuantityIsReadAsTypedOrRefusedWithItsReason) {
    // A comma is read as the decimal sign and a product is worked out, so "1,5*2" is saved as 3.
    // Input that is too large, negative, in words or split by a space is refused.
    struct Caso {
        const char* digitado;
        const char* gravada; // as DEPOSITOSALAO keeps it; none: refused
    } casos[] = {
        {"2,5", "2.5"},  {"1,5*2", "3"},    {"1e20", nullptr}, {"100000000000000000000", nullptr},
        {"-3", nullptr}, {"doze", nullptr}, {"1 5", nullptr},
    };
    const auto movidas = [this] {
        return linhasDaConsulta(db(), "SELECT quantidade FROM DEPOSITOSALAO ORDER BY SEQUENCIA");
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        naJanela([&](DEPLOJA* w) {
            store.dialogs().clear();
            const QStringList estoquesAntes = estoques();
            QStringList esperadas = movidas();
            // The header is filled so that the save reaches the quantity check and does not stop
            // at the date or a name.
            cabecalho(w);
            teclarCelula(w->grid1, 1, 1, "123");
            cursorEm(w->grid1, 1, 4);
            teclarCelula(w->grid1, 1, 4, QString::fromLatin1(c.digitado));
            const QString mostrado = QStringLiteral("Quantidade: \"%1\" ").arg(c.digitado);
            if (c.gravada) {
                EXPECT_TRUE(store.dialogs().messages.isEmpty());
                w->Command1[1]->click();
                EXPECT_TRUE(store.dialogs().messages.isEmpty())
                    << store.dialogs().texts().join(';').toStdString();
                esperadas << QString::fromLatin1(c.gravada);
                EXPECT_EQ(movidas(), esperadas);
                // Leaves only this walk; naJanela still closes the window.
                return;
            }
            // Told at once, the cursor kept on the quantity.
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(mostrado))
                << store.dialogs().messages[0].text.toStdString();
            cursorEm(w->grid1, 1, 4);
            // Saving anyway is refused on that line, with nothing written.
            store.dialogs().clear();
            w->Command1[1]->click();
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("Linha 1: " + mostrado))
                << store.dialogs().messages[0].text.toStdString();
            EXPECT_EQ(movidas(), esperadas);
            EXPECT_EQ(estoques(), estoquesAntes);
        });
    }
}

// Checks that one Enter in the editor is acted on once. If the grid took it as well, the empty
// quantity in row 1 would send the cursor back to the code, so finding it at (1, 4) rules that
// out. The quantity "2*3" then gives 6 and a single step on to (2, 1).
TEST_F(DeplojaJanelaTest, EnterInACellsEditorMovesOnOnce) {
    naJanela([](DEPLOJA* w) {
        w->grid1->setFocus();
        w->grid1->setActiveCell(1, 1);
        // The first key opens the cell's editor; the rest go to it.
        QTest::keyClick(w->grid1, Qt::Key_1);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, w->grid1);
        QTest::keyClicks(editor, "23");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->grid1->text(1, 2), "ARROZ TIPO 1 5KG");
        cursorEm(w->grid1, 1, 4);
        QTest::keyClick(w->grid1, Qt::Key_2);
        editor = QApplication::focusWidget();
        QTest::keyClicks(editor, "*3");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->grid1->text(1, 4), "6");
        cursorEm(w->grid1, 2, 1);
    });
}

// A barcode typed with its check digit shows whole in the code cell's editor as it is typed, not
// its first or last digits scrolled away.
TEST_F(DeplojaJanelaTest, ATypedBarcodeShowsWholeInItsCell) {
    naJanela([](DEPLOJA* w) {
        w->grid1->setFocus();
        w->grid1->setActiveCell(1, 1);
        // The first key opens the code cell's editor.
        QTest::keyClick(w->grid1, Qt::Key_7);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Width left for text once the frame, the text margins and 4 further pixels are taken off.
        // The 13 digits are then measured in the editor's own font, without being typed.
        const int util = editor->contentsRect().width() - editor->textMargins().left() -
                         editor->textMargins().right() - 4;
        EXPECT_LE(editor->fontMetrics().horizontalAdvance(QStringLiteral("7891873000290")), util)
            << editor->width();
        // Escape gives up the edit instead of entering the lone 7 as a code.
        QTest::keyClick(editor, Qt::Key_Escape);
    });
}

// A barcode typed with a wrong check digit names no product: the line stays empty and the
// cursor on its code; with the right digit the product comes.
TEST_F(DeplojaJanelaTest, ABarcodeWithAWrongCheckDigitFindsNoProduct) {
    naJanela([](DEPLOJA* w) {
        // Check digit for 789100000001: the digits in odd places add up to 16 and those in even
        // places to 10, and 16+3*10=46 needs 4 to reach 50. So a final 5 is wrong, and a final 4,
        // tried next on the same line, is right.
        digitarNaCelula(w->grid1, 1, 1, QStringLiteral("7891000000015"), Qt::Key_Return);
        EXPECT_TRUE(w->grid1->text(1, 2).isEmpty());
        cursorEm(w->grid1, 1, 1);
        digitarNaCelula(w->grid1, 1, 1, QStringLiteral("7891000000014"), Qt::Key_Return);
        EXPECT_EQ(w->grid1->text(1, 2), "FEIJAO D'OURO 1KG");
        // The cursor gone on to the quantity, the code the look-up left stays whole in view.
        EXPECT_TRUE(celulaInteira(w->grid1, 1, 1)) << w->grid1->text(1, 1).toStdString();
        EXPECT_TRUE(celulaInteira(w->grid1, 1, 4));
    });
}

// The second case leaves both names empty, so its single message shows that checking stops at the
// first gap: the date, then who asked, then who carried. Buttons 0 and 1 go through the same
// checks.
TEST_F(DeplojaJanelaTest, TheThreeChecksComeInOrderWithTheCursorOnTheField) {
    naJanela([this](DEPLOJA* w) {
        // A complete line is in the grid, so only the header can hold the transfer back.
        linhas(w, {{kArroz, "1"}});
        const QStringList antes = estoques();
        struct Caso {
            const char* data;
            const char* pediu;
            const char* transportou;
            const char* mensagem;
            int campo;
        } casos[] = {
            {"", "JOAO", "PEDRO", "PRECISO DA DATA", 0},
            {"10/03/2026", "", "", "QUEM SOLICITOU?", 1},
            {"10/03/2026", "JOAO", "", "QUEM TRANSPORTOU?", 2},
        };
        for (const Caso& c : casos) {
            for (int botao : {0, 1}) {
                SCOPED_TRACE(std::string(c.mensagem) + " " + std::to_string(botao));
                store.dialogs().clear();
                w->Text1[0]->setText(c.data);
                w->Text1[1]->setText(c.pediu);
                w->Text1[2]->setText(c.transportou);
                w->Command1[size_t(botao)]->click();
                ASSERT_EQ(store.dialogs().messages.size(), 1);
                const Dialogs::Message& m = store.dialogs().messages[0];
                EXPECT_EQ(m.text, c.mensagem);
                EXPECT_EQ(m.title, "Pellaro Sistemas");
                EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
                EXPECT_EQ(m.icon, Dialogs::Icon::None);
                // campo is the index in Text1 of the box the message is about.
                EXPECT_TRUE(w->Text1[size_t(c.campo)]->hasFocus());
            }
        }
        EXPECT_TRUE(impressora->documentos.empty());
        nadaGravado(antes);

        // An empty grid passes them, records nothing and readies the window for the next one.
        store.dialogs().clear();
        w->grid1->clear();
        cabecalho(w);
        w->Command1[0]->click();
        // With no lines there is no question about a second copy either, although button 0 is the
        // one that prints.
        EXPECT_TRUE(store.dialogs().messages.isEmpty());
        EXPECT_TRUE(impressora->documentos.empty());
        nadaGravado(antes);
        EXPECT_EQ(w->Text1[0]->text(), "10/03/2026");
        EXPECT_TRUE(w->Text1[1]->text().isEmpty());
        EXPECT_TRUE(w->Text1[2]->text().isEmpty());
        EXPECT_TRUE(w->Text1[0]->hasFocus());
    });
}

// Sixty lines put 47 on page one and leave 13 for page two. The four codes take turns, so each
// comes up 15 times, and repeated codes are saved as separate rows rather than merged.
TEST_F(DeplojaJanelaTest, SixtyLinesPrintOnTwoPagesTwiceOnRequestThenSave) {
    naJanela([this](DEPLOJA* w) {
        cabecalho(w);
        const QString codigos[] = {kArroz, kFeijao, kSuco, kSuco1000};
        std::vector<std::pair<QString, QString>> l;
        for (int i = 0; i < 60; ++i)
            l.push_back({codigos[i % 4], "1"});
        linhas(w, l);
        // The reply is set before the click, because the question is asked while the click is
        // still being handled.
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command1[0]->click();

        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& m = store.dialogs().messages[0];
        EXPECT_EQ(m.text, "Deseja imprimir uma 2ª Via?");
        EXPECT_EQ(m.title, "Pellaro Sistemas");
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
        // Two copies of two pages, each page its own job.
        ASSERT_EQ(impressora->documentos.size(), 4u);
        const QStringList pagina1 = ImpressoraGravada::linhas(impressora->documentos[0]);
        const QStringList pagina2 = ImpressoraGravada::linhas(impressora->documentos[1]);
        // Ten lines come before the items, then 47 items and one closing line, which makes index
        // 10 the first item. Page two has 5 lines, the other 13 items and 6 closing lines, so the
        // total, fifth from the end, is at index 19.
        EXPECT_EQ(pagina1.size(), 10 + 47 + 1);
        EXPECT_EQ(pagina2.size(), 5 + 13 + 6);
        EXPECT_EQ(pagina1.mid(0, 7),
                  (QStringList{"MERCADO DO TESTE",
                               "Transferência de mercadoria do depósito para o salão.",
                               "+" + QString(82, '-') + "+",
                               "DATA... ........:10/03/2026   09:30:00", "Solicitado por..:JOAO",
                               "Transportado por:PEDRO", "Operador........:MARIA"}));
        EXPECT_EQ(pagina1[10], "|000000000123|" + QString("ARROZ TIPO 1 5KG").leftJustified(40) +
                                   "|      25.90|         1|");
        EXPECT_EQ(pagina2[pagina2.size() - 5],
                  "|                                     Total de itens  |         60|");
        // The second copy follows the first as a whole: pages 1, 2, 1, 2.
        EXPECT_EQ(ImpressoraGravada::linhas(impressora->documentos[2]), pagina1);
        EXPECT_EQ(ImpressoraGravada::linhas(impressora->documentos[3]), pagina2);

        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM DEPOSITOSALAO").toInt(), 60);
        // Fifteen lines of 1 each: 2+15=17 on the sales floor and 30-15=15 in the store-room.
        EXPECT_EQ(estoques().first(), "000000000123|32|17|15");
        EXPECT_EQ(linhasPreenchidas(w->grid1), 0);

        // "No": one copy.
        store.dialogs().clear();
        // Earlier jobs are dropped so that the count below covers this transfer alone; the saved
        // rows stay, so they go from 60 to 61.
        impressora->documentos.clear();
        cabecalho(w);
        linhas(w, {{kFeijao, "1"}});
        w->Command1[0]->click();
        EXPECT_EQ(store.dialogs().texts(), QStringList{"Deseja imprimir uma 2ª Via?"});
        EXPECT_EQ(impressora->documentos.size(), 1u);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM DEPOSITOSALAO").toInt(), 61);
    });
}

// The incomplete line sits between two good ones, so the test also shows that nothing is printed
// or saved in part: the good first line must not go through either.
TEST_F(DeplojaJanelaTest, ALineWithoutQuantityStopsPrintAndSaveWithTheCursorOnIt) {
    naJanela([this](DEPLOJA* w) {
        cabecalho(w);
        linhas(w, {{kArroz, "1"}, {kFeijao, ""}, {kSuco, "2"}});
        const QStringList antes = estoques();
        for (int botao : {0, 1}) {
            store.dialogs().clear();
            w->Command1[size_t(botao)]->click();
            ASSERT_EQ(store.dialogs().messages.size(), 1) << botao;
            EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("Linha 2: "));
            // linhas gave this row no description, so the name in the message comes from the
            // product's code.
            EXPECT_TRUE(store.dialogs().messages[0].text.contains("FEIJAO D'OURO 1KG"));
            EXPECT_TRUE(w->grid1->hasFocus());
            cursorEm(w->grid1, 2, 4);
        }
        EXPECT_TRUE(impressora->documentos.empty());
        nadaGravado(antes);
        EXPECT_EQ(linhasPreenchidas(w->grid1), 3);
    });
}

// A double-click on a line's number removes that line and the ones below move up: the juice goes
// from row 3 to row 2. The grid must still have 500 rows afterwards.
TEST_F(DeplojaJanelaTest, RemovingALineByItsNumberKeepsFiveHundredLines) {
    naJanela([this](DEPLOJA* w) {
        cabecalho(w);
        linhas(w, {{kArroz, "1"}, {kFeijao, "2"}, {kSuco, "3"}});
        QHeaderView* numeros = w->grid1->verticalHeader();
        // Header sections count from 0, so section 1 is row 2; 3 pixels down puts the click inside
        // it and off its edge.
        QTest::mouseDClick(numeros->viewport(), Qt::LeftButton, {},
                           QPoint(numeros->width() / 2, numeros->sectionViewportPosition(1) + 3));
        EXPECT_EQ(w->grid1->maxRows(), 500);
        EXPECT_EQ(linhasPreenchidas(w->grid1), 2);
        EXPECT_EQ(w->grid1->text(2, 1), kSuco);
        // The second option turns the direction round, and the quantities are then saved as
        // negative: 1 and 3 become -1 and -3.
        w->Option2->click();
        w->Command1[1]->click();
        EXPECT_TRUE(store.dialogs().messages.isEmpty());
        EXPECT_EQ(linhasDaConsulta(db(), "SELECT cod_produto, quantidade FROM DEPOSITOSALAO "
                                         "ORDER BY SEQUENCIA"),
                  (QStringList{"000000000123|-1", "789100000002|-3"}));
        EXPECT_EQ(auditoria(), QStringList{"Transferiu 2 itens do salão para o depósito"});
    });
}

// A refused insert must leave the stock as it was and the window as the operator filled it, names
// and lines included, so the save can be tried again.
TEST_F(DeplojaJanelaTest, AFailedSaveShowsTheErrorAndKeepsTheLines) {
    naJanela([this](DEPLOJA* w) {
        cabecalho(w);
        linhas(w, {{kArroz, "1"}, {kFeijao, "2"}});
        const QStringList antes = estoques();
        recusar(db(), "DEPOSITOSALAO", "INSERT", "disco cheio");
        w->Command1[1]->click();
        // The refusal is lifted before the first check, since a failing ASSERT would leave the
        // walk early with it still in place.
        permitir(db(), "DEPOSITOSALAO");
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("Ocorreu o erro: "));
        EXPECT_TRUE(store.dialogs().messages[0].text.contains("disco cheio"));
        nadaGravado(antes);
        EXPECT_EQ(linhasPreenchidas(w->grid1), 2);
        EXPECT_EQ(w->Text1[1]->text(), "JOAO");
    });
}

} // namespace
