/*
 * Drives the outgoing-note windows of a shop's stock menu through Qt widgets and compares what
 * they show with what reaches the database and the printer. A shared fixture seeds three products,
 * puts a recording printer in place of a real one and builds the menu from which the tests open
 * their windows. Notes come about in two ways: typed cell by cell into the entry grid and issued
 * by its button, or issued directly by a helper when a test needs notes to look up, cancel or
 * list. Dialog answers are queued before the action that asks, and a modal window is handled by a
 * timer armed before the call that opens it.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/printers.h"
#include "startup/loja_janelas.h"
#include "startup/utilities.h"
#include "stock/LSTSAIDA.h"
#include "stock/NFSAIDA.h"
#include "stock/NTSAIDA2.h"
#include "stock/menu_estoque.h"
#include "stock/notas_saida_dados.h"
#include "support/conta_teste.h"
#include "support/impressora_gravada.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kv;
using namespace kv::test;

namespace {

// The codes carry twelve digits without their check digit, which is how COD_PRODUTO stores them;
// DIGITO is a separate column. Code compared with a window or a stored note line has to add the
// digit through one of the two helpers below.
constexpr char kArrozJanelaNotas[] = "000000000123";
constexpr char kFeijaoJanelaNotas[] = "789100000001";
constexpr char kSucoJanelaNotas[] = "789100000002";

// Code and check digit run together, as an operator types them and as
// NFISCALTRANSFERENCIA.CODPRODUTO keeps them.
QString comDigitoJanela(const char* codigo) {
    return QString::fromLatin1(codigo) + digito_ean13(QString::fromLatin1(codigo));
}
// The hyphenated form that the entry grid and the printed line show once a code is accepted. The
// window that looks a note up shows the joined form after a space instead, so the two helpers are
// not interchangeable in comparisons.
QString celulaDe(const char* codigo) {
    return QString::fromLatin1(codigo) + "-" + digito_ean13(QString::fromLatin1(codigo));
}

// The three note windows behind the stock window's menu, over three products, printing into a
// recorder.
class NotasSaidaJanelaTest : public LojaJanelas {
protected:
    // The base set-up runs first because the app and its database are used right after it. The
    // operator name set here comes back in the tests as the "MARIA" of the note window and of the
    // listing.
    void SetUp() override {
        LojaJanelas::SetUp();
        app().state.nome_operador = QStringLiteral("MARIA");
        // Code, description, purchase price and sale price, both prices in cents: 1800 is 18.00.
        // The expected totals all over the tests derive from these figures. One description holds
        // an apostrophe and another a percent sign, characters with a meaning of their own in SQL
        // text and in LIKE patterns.
        const std::tuple<const char*, const char*, qint64, qint64> produtos[] = {
            {kArrozJanelaNotas, "ARROZ TIPO 1 5KG", 1800, 2590},
            {kFeijaoJanelaNotas, "FEIJAO D'OURO 1KG", 600, 899},
            {kSucoJanelaNotas, "SUCO 100% UVA", 800, 1249}};
        // Each product starts with a stock of 10, split 5 and 5 between SALAO and DEPOSITO. The
        // later stock checks count from that 10. Values are bound as parameters, so the apostrophe
        // in the description needs no escaping.
        for (const auto& [codigo, descricao, compra, venda] : produtos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, "
                      "PRECOVENDA, ESTOQUEATUAL, SALAO, DEPOSITO) VALUES (?, ?, ?, ?, ?, 10, 5, 5)",
                      {QString::fromLatin1(codigo), digito_ean13(QString::fromLatin1(codigo)),
                       QString::fromLatin1(descricao), Money::fromCents(compra).toDb(),
                       Money::fromCents(venda).toDb()});
        // The printer list has to be in place before the recorder is made, since the recorder is
        // constructed from app().impressoras().
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{QStringLiteral("Laser")},
                                                            QStringLiteral("Laser")));
        // The raw pointer is taken before the move: afterwards the unique_ptr is empty and the
        // recorder belongs to the call that received it. The tests read printed documents and
        // inject a printing failure through this pointer.
        auto gravada = std::make_unique<ImpressoraGravada>(app().impressoras());
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        registrarFalsa(QStringLiteral("pprod2"));
        menu.montar(store, processos);
    }
    // Names every window a test may leave open, including the note window reached from the listing
    // and the transfer window reached from the entry window.
    void TearDown() override { menu.fechar({"NFSAIDA", "NTSAIDA2", "LSTSAIDA", "DEPLOJA"}); }

    Database& db() { return app().mercado(); }
    Conta conta(const QString& nome) { return kv::test::contaDeTeste(db(), nome); }

    // Writes straight into the model without opening an editor. Grid rows and columns count from
    // 1, with row 0 as the header, while model indexes count from 0, hence the two subtractions. A
    // failed ASSERT here leaves this helper only; the calling test carries on.
    static void celula(Grid* g, int linha, int coluna, const QString& texto) {
        GridModel& m = g->cells();
        ASSERT_TRUE(m.setData(m.index(linha - 1, coluna - 1), texto, Qt::EditRole));
    }
    // Typed into a cell, then Enter.
    static void digitar(Grid* g, int linha, int coluna, const QString& texto) {
        // The cell is made active before the text is written, so that Enter is handled for that
        // cell. Because no editor is involved, this is the helper that can enter an empty text, as
        // the test of empty packages and units does.
        g->setFocus();
        g->setActiveCell(linha, coluna);
        celula(g, linha, coluna, texto);
        QTest::keyClick(g, Qt::Key_Return);
    }
    // Typed key by key: the first key opens the cell's editor, Enter closes it.
    static void teclar(Grid* g, int linha, int coluna, const QString& texto) {
        // Needs a text of at least one character, since the first one is sent to the grid to open
        // the editor. The editor is then found as the widget holding the focus; if that is still
        // the grid, no editor opened and the helper stops. The remaining characters go to the
        // editor itself, so the window receives the value as from a keyboard. Pending events run
        // at the end so that the caller sees the settled grid.
        g->setFocus();
        g->setActiveCell(linha, coluna);
        QTest::keyClick(g, texto.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, g);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static void cursorEm(Grid* g, int linha, int coluna) {
        EXPECT_EQ(g->activeRow(), linha);
        EXPECT_EQ(g->activeCol(), coluna);
    }
    // A note issued without the window: client and items of code, packages, units, price.
    int emitir(const QString& cliente,
               const std::vector<std::tuple<const char*, double, double, qint64>>& itens) {
        // The dates are fixed, issue on 09/03/2026 and due on 09/04/2026, and the tests that look
        // up or list notes expect exactly these. The item's second field, left empty here, comes
        // between the code and the packages.
        NotaSaida n{cliente, "RUA A, 1", "5555", "PEDRO", QDate(2026, 3, 9), QDate(2026, 4, 9), {}};
        for (const auto& [codigo, pacotes, unidades, preco] : itens)
            n.itens.push_back(
                {QString::fromLatin1(codigo), {}, pacotes, unidades, Money::fromCents(preco)});
        // The operator level stays at 1 after this call. A test that needs another level has to
        // set it after its notes are issued, as the cancelling test does with level 0.
        app().state.nivel_operador = 1;
        const ResultadoNota r = emitirNotaSaida(app(), n);
        EXPECT_TRUE(r) << r.mensagem.toStdString();
        return r.numero;
    }

    // Not owned: it points into the recorder handed over in SetUp.
    ImpressoraGravada* impressora = nullptr;
    MenuEstoque menu;
};

// Runs each typed quantity through a freshly opened window. An accepted one must complete the row
// without any dialog; a refused one must be reported as soon as it is typed, and again when the
// note is issued regardless.
TEST_F(NotasSaidaJanelaTest, ALinesNumbersAreReadAsTypedOrRefusedWithTheirReason) {
    // "Quant" typed on a line of two packages.
    struct Caso {
        const char* digitado;
        const char* linha; // the row afterwards; none: refused
    } casos[] = {
        {"1,5", "|2|1.5|3|18.00|54.00"},
        {"0,25", "|2|0.25|0.5|18.00|9.00"},
        {"-2", nullptr},
        {"abc", nullptr},
        {"1e20", nullptr},
        {"100000000000000000000", nullptr},
    };
    // Read anew from the database at each call, so it shows whether a refused issue touched the
    // stock.
    const auto estoqueArroz = [this] {
        return db().scalar("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?",
                           {QString::fromLatin1(kArrozJanelaNotas)});
    };
    // The steps sit in a lambda so that a failed ASSERT, or the early return of an accepted case,
    // leaves the lambda only. The loop below still unloads the window before the next case.
    const auto passos = [&](NFSAIDA* w, const Caso& c) {
        w->Text1[0]->setText("JOSE DA SILVA");
        store.dialogs().clear();
        teclar(w->grid1, 1, 1, comDigitoJanela(kArrozJanelaNotas));
        teclar(w->grid1, 1, 3, "2");
        teclar(w->grid1, 1, 4, QString::fromLatin1(c.digitado));
        // The refusal message begins with the column's own header, so the expected text is built
        // from header row 0 and not from a fixed word.
        const QString caption = w->grid1->text(0, 4);
        if (c.linha) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join(';').toStdString();
            // A decimal comma is read and shown as a point. With 2 packages, "1,5" gives 2 x 1.5 =
            // 3 units and 3 x 18.00 = 54.00; "0,25" gives 0.5 of a unit and 9.00.
            EXPECT_EQ(linhasDaGrade(*w->grid1).first().toStdString(),
                      (celulaDe(kArrozJanelaNotas) + "|ARROZ TIPO 1 5KG" + c.linha).toStdString());
            // Accepted cases stop before issuing, which keeps the rice at 10 for the refused cases
            // that follow them.
            return;
        }
        // Told at once, the cursor back on the cell.
        const QString mostrado = QStringLiteral("%1: \"%2\" ").arg(caption, c.digitado);
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(mostrado))
            << store.dialogs().messages[0].text.toStdString();
        cursorEm(w->grid1, 1, 4);
        // Issuing anyway is refused the same way: no note, nothing printed, the stock as it was.
        store.dialogs().clear();
        w->Command1[0]->click();
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(mostrado));
        EXPECT_EQ(w->numeroNota(), 0);
        EXPECT_TRUE(impressora->documentos.empty());
        EXPECT_EQ(estoqueArroz().toInt(), 10);
    };
    // Each case in the window as it opens.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        NFSAIDA* w = menu.abrir<NFSAIDA>("&Diversos|Nota de &Saída", "NFSAIDA");
        ASSERT_NE(w, nullptr);
        passos(w, c);
        // Unloading may leave the window to be deleted later, and deferred deletions are not
        // carried out by ordinary event processing inside a test. Sending them explicitly makes
        // sure the next case opens a new window.
        app().windows().unload(QStringLiteral("NFSAIDA"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NotasSaidaJanelaTest, APriceTypedIntoItsCellMakesTheLineAndTheNote) {
    // Over the cost the row brings (18.00), on a line of 2 packages of 3.
    struct Caso {
        const char* digitado;
        const char* linha; // price, line total; none: refused
        const char* valor; // the receivable issued, in ten-thousandths
    } casos[] = {
        {"7,5", "7.50|45.00", "450000"},   {"0,333", "0.3330|2.00", "20000"},
        {"20", "20.00|120.00", "1200000"}, {"1.234,5", "1234.50|7407.00", "74070000"},
        {"-7", nullptr, nullptr},          {"7x", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        NFSAIDA* w = menu.abrir<NFSAIDA>("&Diversos|Nota de &Saída", "NFSAIDA");
        ASSERT_NE(w, nullptr);
        w->Text1[0]->setText("JOSE DA SILVA");
        teclar(w->grid1, 1, 1, comDigitoJanela(kArrozJanelaNotas));
        teclar(w->grid1, 1, 3, "2");
        teclar(w->grid1, 1, 4, "3");
        // 2 x 3 x 18.00: confirms that the row brought the purchase price before another is typed
        // over it.
        ASSERT_EQ(w->Text1[9]->text(), "108.00");
        store.dialogs().clear();
        teclar(w->grid1, 1, 6, QString::fromLatin1(c.digitado));
        // Skips the first five columns, code to total units, and keeps price and line total.
        const QString linha = linhasDaGrade(*w->grid1).first().section('|', 5);
        if (c.linha) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join(';').toStdString();
            EXPECT_EQ(linha, QString::fromLatin1(c.linha));
            // With a single item on the note, the total box has to equal that line's total, the
            // part after the bar.
            EXPECT_EQ(w->Text1[9]->text(), QString::fromLatin1(c.linha).section('|', 1));
            cursorEm(w->grid1, 2, 1);
            // Queued ahead of the click because the question about a second copy is asked while
            // the click is still running.
            store.dialogs().answer(Dialogs::Answer::No);
            w->Command1[0]->click();
            EXPECT_EQ(linhasDaConsulta(db(), "SELECT VALOR FROM CRECEBER"),
                      QStringList{QString::fromLatin1(c.valor)});
            // Leaves the table empty, so the query of the next accepted case returns one row and
            // the refused cases can expect none.
            db().exec("DELETE FROM CRECEBER");
        } else {
            // Told with what was typed; the cursor stays on the price and nothing is issued.
            ASSERT_FALSE(store.dialogs().messages.isEmpty());
            EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(
                QStringLiteral("Custo: \"%1\" ").arg(QString(c.digitado).replace(',', '.'))))
                << store.dialogs().messages[0].text.toStdString();
            // The cursor still stands on the refused price when the button is pressed. The window
            // was opened for this case alone, so a note number of 0 means that it issued nothing,
            // whatever the earlier cases issued.
            cursorEm(w->grid1, 1, 6);
            w->Command1[0]->click();
            EXPECT_EQ(w->numeroNota(), 0);
            EXPECT_TRUE(linhasDaConsulta(db(), "SELECT VALOR FROM CRECEBER").isEmpty());
        }
        app().windows().unload(QStringLiteral("NFSAIDA"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Retyping the code of a finished row must replace the price together with the product while
// keeping the quantities. If the old 18.00 survived, the total would stay at 108.00; with the
// beans' 6.00 it has to be 6 x 6.00 = 36.00, in the grid as in the stored rows.
TEST_F(NotasSaidaJanelaTest, ARowWhoseCodeIsRetypedTakesTheNewProductsPrice) {
    NFSAIDA* w = menu.abrir<NFSAIDA>("&Diversos|Nota de &Saída", "NFSAIDA");
    ASSERT_NE(w, nullptr);
    w->Text1[0]->setText("JOSE DA SILVA");
    teclar(w->grid1, 1, 1, comDigitoJanela(kArrozJanelaNotas));
    teclar(w->grid1, 1, 3, "2");
    teclar(w->grid1, 1, 4, "3");
    ASSERT_EQ(w->Text1[9]->text(), "108.00");
    // After the units the cursor stands on the price. Enter without typing accepts the price
    // brought by the row and moves on to the blank row below.
    QTest::keyClick(w->grid1, Qt::Key_Return);
    cursorEm(w->grid1, 2, 1);
    // The operator sees the wrong product and types the right one over it, then issues.
    teclar(w->grid1, 1, 1, comDigitoJanela(kFeijaoJanelaNotas));
    cursorEm(w->grid1, 1, 3);
    EXPECT_EQ(linhasDaGrade(*w->grid1).first(),
              celulaDe(kFeijaoJanelaNotas) + "|FEIJAO D'OURO 1KG|2|3|6|6.00|36.00");
    EXPECT_EQ(w->Text1[9]->text(), "36.00");
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command1[0]->click();
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT VALOR FROM CRECEBER"), QStringList{"360000"});
    // The unit cost and the line total are checked separately in ten-thousandths: 60000 is 6.00
    // and 360000 is 36.00. The product column proves that the code was replaced too, not just its
    // price.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT CODPRODUTO, P_CUSTO_UNIDADE, TOTAL_CUSTO_UNIDADE "
                                     "FROM NFISCALTRANSFERENCIA"),
              QStringList{comDigitoJanela(kFeijaoJanelaNotas) + "|60000|360000"});
}

// Goes through a whole working session in one window: header, three ways of entering a product,
// deletion of a row, issue with a copy, the cleared form, a refused note and the auxiliary
// buttons. The steps build on one another, so a change to an early row alters the totals expected
// further down.
TEST_F(NotasSaidaJanelaTest, ANoteIsTypedIssuedAndPrintedFromTheMenu) {
    NFSAIDA* w = menu.abrir<NFSAIDA>("&Diversos|Nota de &Saída", "NFSAIDA");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Cadastro de Notas (SAÍDA)");
    EXPECT_EQ(w->Text1[4]->text(), "10/03/2026");
    EXPECT_EQ(w->Text1[5]->text(), "10/03/2026");
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_EQ(w->grid1->text(0, 6), "Custo");
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    EXPECT_EQ(w->grid1->maxRows(), 1);

    w->Text1[0]->setText("JOSE DA SILVA");
    w->Text1[1]->setText("RUA A, 1");
    w->Text1[2]->setText("5555");
    w->Text1[3]->setText("PEDRO");
    // Dates: a typed date normalised, an empty due date takes the issue date.
    w->Text1[4]->setFocus();
    w->Text1[4]->setText("090326");
    // Moving the focus to the due date is what triggers the reading of the issue date, turning
    // 090326 into 09/03/2026; setText alone would leave the short form in the box.
    w->Text1[5]->setFocus();
    EXPECT_EQ(w->Text1[4]->text(), "09/03/2026");
    w->Text1[5]->clear();
    QTest::keyClick(w->Text1[5], Qt::Key_Return);
    EXPECT_EQ(w->Text1[5]->text(), "09/03/2026");
    EXPECT_TRUE(w->grid1->hasFocus());
    cursorEm(w->grid1, 1, 1);
    // Set after the check of the empty date, since this is the due date that the printout and the
    // receivable must show later.
    w->Text1[5]->setText("09/04/2026");

    // The code with its digit: the row filled, the cursor on the packages.
    digitar(w->grid1, 1, 1, comDigitoJanela(kArrozJanelaNotas));
    EXPECT_EQ(linhasDaGrade(*w->grid1).first(),
              celulaDe(kArrozJanelaNotas) + "|ARROZ TIPO 1 5KG|||||");
    // The cursor jumps over the description, which the code has already filled. Price and totals
    // stay blank until the units are entered.
    cursorEm(w->grid1, 1, 3);
    digitar(w->grid1, 1, 3, "2");
    cursorEm(w->grid1, 1, 4);
    digitar(w->grid1, 1, 4, "6");
    // 2 packages of 6 make 12 units, and 12 x 18.00 = 216.00. A blank row follows the completed
    // line, ready for the next product.
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{celulaDe(kArrozJanelaNotas) + "|ARROZ TIPO 1 5KG|2|6|12|18.00|216.00",
                           "||||||"}));
    EXPECT_EQ(w->Text1[9]->text(), "216.00");
    cursorEm(w->grid1, 1, 6);
    QTest::keyClick(w->grid1, Qt::Key_Return);
    cursorEm(w->grid1, 2, 1);

    // A description searched in the pick list; empty packages and units are 1.
    w->grid1->setActiveCell(2, 2);
    celula(w->grid1, 2, 2, "uva");
    // Leaving the description cell is what starts the search. The lower-case "uva" finds the
    // product written in capitals, and being the sole match it still waits in the list for Enter.
    w->grid1->setActiveCell(2, 3);
    ASSERT_TRUE(w->List1->isVisible());
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_EQ(w->List1->item(0)->text(),
              "SUCO 100% UVA                       " + comDigitoJanela(kSucoJanelaNotas));
    QTest::keyClick(w->List1, Qt::Key_Return);
    EXPECT_FALSE(w->List1->isVisible());
    cursorEm(w->grid1, 2, 3);
    digitar(w->grid1, 2, 3, "");
    digitar(w->grid1, 2, 4, "");
    // Both empty quantities became 1, so the line is worth 8.00 and the note 216.00 + 8.00 =
    // 224.00.
    EXPECT_EQ(linhasDaGrade(*w->grid1)[1],
              celulaDe(kSucoJanelaNotas) + "|SUCO 100% UVA|1|1|1|8.00|8.00");
    EXPECT_EQ(w->Text1[9]->text(), "224.00");
    EXPECT_EQ(w->grid1->maxRows(), 3);

    // A wrong check digit is refused at once.
    digitar(w->grid1, 3, 1, QString(kArrozJanelaNotas) + "0");
    EXPECT_TRUE(store.dialogs().shown("CÓDIGO INCORRETO!"));
    cursorEm(w->grid1, 3, 1);
    // The sale price for the next rows; a row deleted by a double click.
    w->Option2->click();
    // The option changes the column header and the price brought by rows entered from now on. The
    // total checked below, 224.00 + 8.99 = 232.99, shows that the two earlier rows keep their cost
    // prices.
    EXPECT_EQ(w->grid1->text(0, 6), "Venda");
    // Typed without its check digit this time; the row shows the code with the digit added.
    digitar(w->grid1, 3, 1, kFeijaoJanelaNotas);
    digitar(w->grid1, 3, 3, "1");
    digitar(w->grid1, 3, 4, "1");
    EXPECT_EQ(linhasDaGrade(*w->grid1)[2],
              celulaDe(kFeijaoJanelaNotas) + "|FEIJAO D'OURO 1KG|1|1|1|8.99|8.99");
    EXPECT_EQ(w->Text1[9]->text(), "232.99");
    // Leaving the price sends the cursor to the last row's code; then onto the row to delete.
    w->grid1->setActiveCell(3, 2);
    cursorEm(w->grid1, 4, 1);
    // The first attempt was diverted to row 4 as the cursor left the price, so the move is
    // repeated from there and now holds. The double-click signal is emitted directly, since no
    // mouse event is needed to delete the row.
    w->grid1->setActiveCell(3, 2);
    emit w->grid1->cellDoubleClicked(3, 2);
    EXPECT_EQ(w->grid1->maxRows(), 3);
    // Deleting the beans takes their 8.99 off again, and the cursor ends on the blank row that
    // moved up to row 3.
    EXPECT_EQ(w->Text1[9]->text(), "224.00");
    cursorEm(w->grid1, 3, 1);

    // Issued with the sale-price layout, and a copy.
    w->Check3->setChecked(true);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().texts(), QStringList{"Imprime cópia?"});
    EXPECT_EQ(store.dialogs().messages.first().icon, Dialogs::Icon::Critical);
    EXPECT_EQ(store.dialogs().messages.first().title, "Pellaro Sistemas");
    EXPECT_EQ(w->numeroNota(), 1);
    // Answering Yes produces a second document, whose lines must equal those of the first.
    ASSERT_EQ(impressora->documentos.size(), 2u);
    const QStringList linhas = ImpressoraGravada::linhas(impressora->documentos[0]);
    EXPECT_EQ(linhas, ImpressoraGravada::linhas(impressora->documentos[1]));
    EXPECT_EQ(linhas.mid(0, 2),
              (QStringList{"MERCADO DO TESTE", "Nota de Saída Nº 000001  Pg: 1"}));
    EXPECT_TRUE(linhas.contains("Vencimento em :09/04/2026"));
    // In this layout the line carries the sale price, 25.90, beside the 18.00 actually charged.
    // The total is still 12 x 18.00.
    EXPECT_TRUE(
        linhas.contains("|" + celulaDe(kArrozJanelaNotas) +
                        "|ARROZ TIPO 1 5KG              |  2|  6|   12| 18.00| 25.90|  216.00|"))
        << linhas.join('\n').toStdString();
    // The deleted row must be absent here, leaving two lines. TOTAL_CUSTO_UNIDADE holds the line's
    // total in ten-thousandths, so 216.00 reads 2160000.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT NNOTA, CODPRODUTO, TOTAL_CUSTO_UNIDADE, DEMISSAO "
                                     "FROM NFISCALTRANSFERENCIA ORDER BY SEQUENCIA"),
              (QStringList{"1|" + comDigitoJanela(kArrozJanelaNotas) + "|2160000|2026-03-09",
                           "1|" + comDigitoJanela(kSucoJanelaNotas) + "|80000|2026-03-09"}));
    // The whole note becomes one receivable, described by note number and client, on the typed due
    // date and not on the issue date.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT DATAVENCIMENTO, DESCRICAO, VALOR FROM CRECEBER"),
              QStringList{"2026-04-09|1-JOSE DA SILVA|2240000"});
    EXPECT_EQ(auditoria(), QStringList{"Emitiu nt.saída nº 1 p/JOSE DA SILVA de R$ 224.00"});

    // Cleared for the next note.
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
    EXPECT_TRUE(w->Text1[9]->text().isEmpty());
    EXPECT_EQ(w->Text1[4]->text(), "10/03/2026");
    EXPECT_EQ(w->Text1[5]->text(), "10/03/2026");
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{"||||||"});
    EXPECT_TRUE(w->Text1[0]->hasFocus());

    // A note without client is refused and the cursor goes to the client.
    digitar(w->grid1, 1, 1, kSucoJanelaNotas);
    store.dialogs().clear();
    w->Command1[0]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Digite o nome do cliente. Nada foi gravado."});
    EXPECT_TRUE(w->Text1[0]->hasFocus());
    // The single receivable is the one from the note issued above; the refused note added none.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CRECEBER").toInt(), 1);

    // The calculator, the product search and the transfer window.
    w->Command1[4]->click();
    ASSERT_FALSE(processos.runs.isEmpty());
    EXPECT_EQ(processos.runs.last().program, "gnome-calculator");
    w->Command1[5]->click();
    EXPECT_EQ(abertas, QStringList{"pprod2"});
    bool transferencia = false;
    // The transfer window is modal, so the click below does not return until that window closes.
    // The timer has to be armed first: it fires inside the modal loop, records what it finds and
    // closes the window, without which the test would hang.
    QTimer::singleShot(0, [&] {
        QWidget* d = app().windows().loaded("DEPLOJA");
        transferencia = d && d->isVisible() && d->isModal();
        if (d) d->close();
    });
    w->Command1[6]->click();
    EXPECT_TRUE(transferencia);
}

// Without a printer the note is still issued and saved; the message says so and why it did not
// print, as a warning rather than an error.
TEST_F(NotasSaidaJanelaTest, ANoteThatCouldNotPrintSaysItWasSaved) {
    NFSAIDA* w = menu.abrir<NFSAIDA>("&Diversos|Nota de &Saída", "NFSAIDA");
    ASSERT_NE(w, nullptr);
    kv::test::abrirJanela(w);
    kv::test::digitarNaCaixa(w->Text1[0], "JOSE DA SILVA");
    kv::test::digitarNaCelula(w->grid1, 1, 1, comDigitoJanela(kArrozJanelaNotas), Qt::Key_Return);
    kv::test::digitarNaCelula(w->grid1, 1, 3, "2", Qt::Key_Return);
    kv::test::digitarNaCelula(w->grid1, 1, 4, "6", Qt::Key_Return);
    // Makes the next print fail with this reason, which must come back word for word at the end of
    // the message.
    impressora->falharProximo = QStringLiteral("Nenhuma impressora instalada");
    store.dialogs().clear();
    kv::test::clicar(w, "&Gravar e Imprimir");

    // Exactly one message: a failed print must not be followed by the question about a copy.
    ASSERT_EQ(store.dialogs().messages.size(), 1)
        << store.dialogs().texts().join('|').toStdString();
    const Dialogs::Message& m = store.dialogs().messages[0];
    EXPECT_EQ(m.text, "A nota de saída nº 1 foi gravada, mas não foi impressa: Nenhuma impressora "
                      "instalada");
    EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_TRUE(impressora->documentos.empty());
    // 12 units at 18.00 were stored as 2160000 although nothing was printed.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT DESCRICAO, VALOR FROM CRECEBER"),
              QStringList{"1-JOSE DA SILVA|2160000"});
}

// A cell retyped and "&Gravar e Imprimir" clicked, or Alt+G pressed, with its editor still open:
// the note is issued and printed as the grid shows it once that cell is left, the printout read
// back from the lines stored.
TEST_F(NotasSaidaJanelaTest, ACellStillOpenWhenTheNoteIsIssuedIsIssuedAndPrintedAsTyped) {
    struct Caso {
        const char* nome;
        int coluna; // retyped last, left open
        const char* digitado;
        bool atalho;
        const char* linha; // the printed line's packages, units, total units, price and total
        const char* valor; // the receivable, in ten-thousandths
        double estoque;    // the rice's stock after the note
    };
    // Each case leaves a different column open. A price of 8 gives 12 x 8.00 = 96.00; 3 packages
    // of 6 give 18 x 18.00 = 324.00. In the last case the cursor has not yet reached the price, so
    // the line must still pick up the product's own 18.00.
    const Caso casos[] = {
        {"price", 6, "8", false, "|    2|    6|    12|   8.00|    96.00|", "960000", -2},
        {"packages", 3, "3", true, "|    3|    6|    18|  18.00|   324.00|", "3240000", -3},
        {"units, price never reached", 4, "6", false, "|    2|    6|    12|  18.00|   216.00|",
         "2160000", -2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All cases share one database and one recorder. Receivables, stock and documents are put
        // back so that each case can expect one receivable, one document and a stock counted from
        // 10.
        db().exec("DELETE FROM CRECEBER");
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 10");
        impressora->documentos.clear();
        NFSAIDA* w = menu.abrir<NFSAIDA>("&Diversos|Nota de &Saída", "NFSAIDA");
        ASSERT_NE(w, nullptr);
        kv::test::abrirJanela(w);
        kv::test::digitarNaCaixa(w->Text1[0], "JOSE DA SILVA");
        kv::test::digitarNaCelula(w->grid1, 1, 1, comDigitoJanela(kArrozJanelaNotas),
                                  Qt::Key_Return);
        kv::test::digitarNaCelula(w->grid1, 1, 3, "2", Qt::Key_Return);
        // The case that leaves the units open skips them here, so that they are typed once, as the
        // last cell.
        if (c.coluna != 4) kv::test::digitarNaCelula(w->grid1, 1, 4, "6", Qt::Key_Return);
        // Leaving the price sends the cursor to the last row's code: the packages are clicked
        // again from there.
        if (c.coluna == 3) kv::test::clicarCelula(w->grid1, 1, 3);
        // No Enter or Tab follows the text, so the value is still in the editor when the note is
        // issued.
        kv::test::digitarNaCelula(w->grid1, 1, c.coluna, QString::fromLatin1(c.digitado),
                                  Qt::Key_unknown);
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::No);
        // The shortcut and the mouse reach the button by different routes, and both must bring the
        // open cell's value into the grid before the note is read from it.
        if (c.atalho)
            kv::test::atalhoAlt(w, "&Gravar e Imprimir");
        else
            kv::test::clicarComCelulaAberta(w, "&Gravar e Imprimir");
        EXPECT_EQ(store.dialogs().texts(), QStringList{"Imprime cópia?"});
        EXPECT_EQ(linhasDaConsulta(db(), "SELECT VALOR FROM CRECEBER"),
                  QStringList{QString::fromLatin1(c.valor)});
        // The factor is the signed number of packages, each of 6 units: -3 gives 10 - 18 = -8. The
        // stock may go below zero, and issuing is not refused for it.
        EXPECT_DOUBLE_EQ(db().scalar("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?",
                                     {QString::fromLatin1(kArrozJanelaNotas)})
                             .toDouble(),
                         10 + c.estoque * 6);
        ASSERT_EQ(impressora->documentos.size(), 1u);
        const QStringList linhas = ImpressoraGravada::linhas(impressora->documentos[0]);
        // The description is padded to 30 characters: 16 of text and 14 spaces. This layout has no
        // sale-price column, unlike the one used when Check3 is ticked.
        EXPECT_TRUE(linhas.contains("|" + celulaDe(kArrozJanelaNotas) + "|ARROZ TIPO 1 5KG" +
                                    QString(14, ' ') + QString::fromLatin1(c.linha)))
            << linhas.join('\n').toStdString();
        app().windows().unload(QStringLiteral("NFSAIDA"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Needs one paid and one open note, because the lookup window treats them differently. The paid
// note is issued first and takes number 1, the open one number 2, and the later texts contain
// these numbers.
TEST_F(NotasSaidaJanelaTest, ANoteIsFoundPrintedAndCancelledFromTheMenu) {
    const int paga = emitir("CLIENTE PAGO", {{kFeijaoJanelaNotas, 1, 1, 600}});
    // The receipt covers the full 6.00 of the note, on a day of its own, so the window can be seen
    // to show the receipt's date and not the due date.
    ASSERT_TRUE(
        receberNotaSaida(app(), paga, QDate(2026, 3, 20), Money::fromReais(6), conta("CAIXA")));
    const int aberta =
        emitir("JOSE DA SILVA", {{kArrozJanelaNotas, 2, 6, 1800}, {kSucoJanelaNotas, 1, 1, 800}});

    NTSAIDA2* w = menu.abrir<NTSAIDA2>("&Relatórios|N&otas (Saída)|&Ver uma nota", "NTSAIDA2");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Nota de Saída");
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    // Clears the recorded dialogs before searching, so that what a caller reads afterwards belongs
    // to this search.
    const auto pesquisar = [&](const QString& numero) {
        store.dialogs().clear();
        w->Text2->setFocus();
        w->Text2->clear();
        QTest::keyClicks(w->Text2, numero);
        QTest::keyClick(w->Text2, Qt::Key_Return);
    };
    struct Caso {
        const char* numero;
        const char* mensagem;
    } recusas[] = {{"0", "Digite o número da nota!"},
                   {"abc", "Nº Nota: \"abc\" não é um número."},
                   {"1,5", "Nº Nota: \"1,5\" não é um número inteiro."},
                   {"99", "Não encontrada."}};
    // Every refusal leaves the cursor in the number box, ready for another number. Zero, text that
    // is no number, a fraction and an unknown number each have a message of their own.
    for (const Caso& c : recusas) {
        pesquisar(c.numero);
        EXPECT_EQ(store.dialogs().texts(), QStringList{c.mensagem}) << c.numero;
        EXPECT_EQ(store.dialogs().messages.first().title, "Pellaro Sistemas");
        EXPECT_TRUE(w->Text2->hasFocus());
    }

    pesquisar(QString::number(paga));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"ESTA NOTA JÁ FOI PAGA"});
    // For a paid note this grid lists the receipt: day, account and amount. For the open note
    // further down, the same grid shows the receivable with its due date.
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{"20/03/2026|CAIXA|6.00|"});
    EXPECT_EQ(w->Text1[5]->text(), "09/04/2026");
    // The operator's level is 1 here, so it is the payment that keeps the cancel button disabled.
    EXPECT_FALSE(w->Command1[2]->isEnabled());

    // A level-0 operator sees the note but may not cancel it.
    app().state.nivel_operador = 0;
    pesquisar(QString::number(aberta));
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    app().state.nivel_operador = 1;
    pesquisar(QString::number(aberta));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(w->Text1[0]->text(), "JOSE DA SILVA");
    EXPECT_EQ(w->Text1[4]->text(), "09/03/2026");
    EXPECT_EQ(w->Text1[5]->text(), "09/04/2026");
    EXPECT_EQ(w->Label4->text(), "MARIA");
    EXPECT_EQ(w->Text1[9]->text(), "224.00");
    EXPECT_EQ(linhasDaGrade(*w->grid1), (QStringList{" " + comDigitoJanela(kArrozJanelaNotas) +
                                                         "|ARROZ TIPO 1 5KG|2|6|12|18.00|216.00",
                                                     " " + comDigitoJanela(kSucoJanelaNotas) +
                                                         "|SUCO 100% UVA|1|1|1|8.00|8.00"}));
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{"09/04/2026|2-JOSE DA SILVA|224.00|"});
    EXPECT_TRUE(w->Command1[2]->isEnabled());

    // The grid printout carries the header rows and the total, then the grid is as it was.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("nota.pdf");
    // Directs the printout to a file, so that its text can be read back. Whitespace is collapsed
    // before comparing, which keeps the test independent of column spacing and line breaks.
    w->setDestinoImpressao(pdf);
    w->Command1[1]->click();
    const QString texto = textoDoPdf(pdf).simplified();
    for (const char* esperado : {"Nota de Saída", "NºNota:", "CLIENTE:", "JOSE DA SILVA",
                                 "Data Vencimento:", "09/04/2026", "ARROZ TIPO 1 5KG"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    // The header rows and the total added for printing must be gone again, with the first item
    // back in row 1.
    EXPECT_EQ(w->grid1->maxRows(), 2);
    EXPECT_EQ(w->grid1->text(1, 2), "ARROZ TIPO 1 5KG");

    // "No" keeps everything; "Yes" gives the stock back and closes the window.
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command1[2]->click();
    ASSERT_EQ(store.dialogs().texts(), QStringList{"Atenção, vou CANCELAR esta nota, confirma?"});
    // No is the preselected button, so a careless Enter does not cancel the note.
    EXPECT_EQ(store.dialogs().messages.first().defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM NFISCALTRANSFERENCIA WHERE NNOTA = ?", {aberta}).toInt(),
        2);
    // Remembered before cancelling, since the menu must be told exactly once to show the stock
    // again when the window goes.
    const int mostrado = menu.estoqueMostrado;
    QPointer<NTSAIDA2> janela = w;
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[2]->click();
    // Carries out the pending deletion of the closed window before asking whether it is still
    // loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("NTSAIDA2"), nullptr);
    EXPECT_EQ(menu.estoqueMostrado, mostrado + 1);
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM NFISCALTRANSFERENCIA WHERE NNOTA = ?", {aberta}).toInt(),
        0);
    // Rice went from 10 to -2 with the note's 12 units and is back at 10, as is the juice. The
    // beans stay at 9 because the paid note was not cancelled.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL FROM PRODUTOS "
                                     "ORDER BY COD_PRODUTO"),
              (QStringList{"000000000123|10", "789100000001|9", "789100000002|10"}));
    EXPECT_EQ(auditoria().last(), "Excluiu nt saída nº : 2 de JOSE DA SILVA de R$ 224.00");
}

// The listing's main path by the keys: both days typed short and the client, each with Enter,
// the last Enter listing.
TEST_F(NotasSaidaJanelaTest, AnOperatorTypesThePeriodAndTheClientAndLists) {
    emitir("JOSE DA SILVA", {{kArrozJanelaNotas, 1, 1, 1800}});
    emitir("PADARIA", {{kSucoJanelaNotas, 2, 1, 800}});
    LSTSAIDA* w =
        menu.abrir<LSTSAIDA>("&Relatórios|N&otas (Saída)|Por Data de &Emissão", "LSTSAIDA");
    ASSERT_NE(w, nullptr);
    // Enter passes the focus to the next box, so the keys sent afterwards name no widget and land
    // wherever the cursor really is. The kv::test:: prefix is required for teclar: the fixture's
    // own member of that name would otherwise hide it.
    kv::test::digitarNaCaixa(w->Text1[0], "010326", Qt::Key_Return);
    kv::test::teclar("310326");
    kv::test::tecla(Qt::Key_Return);
    kv::test::teclar("silva");
    kv::test::tecla(Qt::Key_Return);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
    EXPECT_EQ(w->Text1[0]->text(), "01/03/2026");
    EXPECT_EQ(w->Text1[1]->text(), "31/03/2026");
    // "silva" matches part of the name regardless of case, leaving one note. The last row is the
    // total, with the amount as its sole content.
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{"09/03/2026|JOSE DA SILVA|1|18.00|MARIA", "|||18.00|"}));
}

// Covers the listing by mouse and buttons: a missing date, the full and the filtered list, opening
// a note from a row, printing and closing. The row numbers used for the double clicks refer to the
// filtered list, where row 1 is the note and row 2 the total.
TEST_F(NotasSaidaJanelaTest, TheListingOpensANoteFromItsRows) {
    emitir("JOSE DA SILVA", {{kArrozJanelaNotas, 1, 1, 1800}});
    emitir("PADARIA", {{kSucoJanelaNotas, 2, 1, 800}});
    LSTSAIDA* w =
        menu.abrir<LSTSAIDA>("&Relatórios|N&otas (Saída)|Por Data de &Emissão", "LSTSAIDA");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Listagem de Notas de Saída por DATA DE EMISSÃO");

    w->Text1[1]->setText("31/03/2026");
    w->Command2->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Digite uma data!"});
    EXPECT_EQ(store.dialogs().messages.first().icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(w->Text1[0]->hasFocus());

    w->Text1[0]->setText("010326");
    // Leaving the box is what normalises the short date, so the focus is moved before the text is
    // compared.
    w->Text1[1]->setFocus();
    EXPECT_EQ(w->Text1[0]->text(), "01/03/2026");
    w->Command2->click();
    // The second note is 2 packages of 1 at 8.00, that is 16.00, and 18.00 + 16.00 gives the 34.00
    // of the total row.
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{"09/03/2026|JOSE DA SILVA|1|18.00|MARIA",
                           "09/03/2026|PADARIA|2|16.00|MARIA", "|||34.00|"}));
    w->Text1[2]->setText("silva");
    w->Command2->click();
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{"09/03/2026|JOSE DA SILVA|1|18.00|MARIA", "|||18.00|"}));

    // The totals row opens nothing; a note row opens the note at once.
    emit w->grid1->cellDoubleClicked(2, 1);
    EXPECT_EQ(app().windows().loaded("NTSAIDA2"), nullptr);
    EXPECT_EQ(app().state.modo_abertura, 0);
    QString cliente;
    bool modal = false;
    // Armed before the double click, because the note opens modally and the emit returns after it
    // is closed. The pointer is a QPointer and is tested again before closing, since waiting for
    // activation runs events during which the window could be destroyed.
    QTimer::singleShot(0, [&] {
        QPointer<NTSAIDA2> n = qobject_cast<NTSAIDA2*>(app().windows().loaded("NTSAIDA2"));
        if (!n) return;
        modal = n->isModal();
        EXPECT_TRUE(QTest::qWaitForWindowActive(n));
        cliente = n->Text1[0]->text();
        if (n) n->close();
    });
    emit w->grid1->cellDoubleClicked(1, 2);
    EXPECT_TRUE(modal);
    EXPECT_EQ(cliente, "JOSE DA SILVA");
    // The opening mode must be back at 0 after the note closes, so that the state left by this
    // route does not carry over to the next window opened.
    EXPECT_EQ(app().state.modo_abertura, 0);

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("lista.pdf");
    w->setDestinoImpressao(pdf);
    w->Command1->click();
    EXPECT_TRUE(textoDoPdf(pdf).simplified().contains("JOSE DA SILVA"));
    EXPECT_EQ(w->grid1->maxRows(), 2);

    const int mostrado = menu.estoqueMostrado;
    w->Command3->click();
    // Closing the listing also makes the menu show the stock again, once.
    EXPECT_EQ(menu.estoqueMostrado, mostrado + 1);
}

// A due date that does not exist is said so and typed again: it no longer becomes the issue
// date without a word.
TEST_F(NotasSaidaJanelaTest, ADueDateThatDoesNotExistIsSaidSoAndTypedAgain) {
    NFSAIDA* w = menu.abrir<NFSAIDA>("&Diversos|Nota de &Saída", "NFSAIDA");
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    w->Text1[5]->setFocus();
    store.dialogs().clear();
    digitarNaCaixa(w->Text1[5], QStringLiteral("31/02/2027"), Qt::Key_Return);
    // The message quotes the date as typed, so the operator still sees it although the box has
    // been emptied for a new entry.
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QString::fromUtf8(kDataInexistente).arg("31/02/2027")});
    EXPECT_EQ(w->Text1[5]->text(), QString());
    EXPECT_TRUE(w->Text1[5]->hasFocus());
    // Typed again, it stands.
    digitarNaCaixa(w->Text1[5], QStringLiteral("28/02/2027"), Qt::Key_Return);
    EXPECT_EQ(w->Text1[5]->text(), QStringLiteral("28/02/2027"));
}

// After a date is refused the cursor stays in its box, also when the message box gives the
// window its activation back only after the check has run on, as on a desktop: the date typed
// next goes into that box, never into the client's name.
TEST_F(NotasSaidaJanelaTest, ARefusedDateKeepsTheCursorForTheDateTypedNext) {
    NFSAIDA* w = menu.abrir<NFSAIDA>("&Diversos|Nota de &Saída", "NFSAIDA");
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    // Switches the dialog double to the behaviour described above, where the activation returns
    // late. The tests before this one leave it unset.
    store.dialogs().caixaNaTela = true;
    // Box 4 is the issue date and box 5 the due date; both must hold the cursor in the same way.
    for (const int caixa : {4, 5}) {
        SCOPED_TRACE(caixa);
        store.dialogs().clear();
        digitarNaCaixa(w->Text1[caixa], QStringLiteral("31/02/2027"), Qt::Key_Tab);
        // The focus is judged after the window is active again and pending events have run,
        // because a late activation is what could move the cursor elsewhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{QString::fromUtf8(kDataInexistente).arg("31/02/2027")});
        EXPECT_EQ(foco(), w->Text1[caixa]);
        // Sent to whatever holds the focus, not to the box itself. Had the cursor strayed, the
        // digits would turn up in another box, which is why client and address are checked to be
        // empty.
        kv::test::teclar(QStringLiteral("28/02/2027"));
        EXPECT_EQ(w->Text1[caixa]->text(), QStringLiteral("28/02/2027"));
        EXPECT_EQ(w->Text1[0]->text(), QString());
        EXPECT_EQ(w->Text1[1]->text(), QString());
    }
}

} // namespace
