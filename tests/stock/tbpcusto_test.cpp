/*
 * Exercises the stock position window against a small store database: listing, filtering, sorting,
 * editing, replacing quantities, printing and exporting. The fixture takes a snapshot and then
 * adds 10 to the stock, so a quantity tells which source was listed: for the rice, 2.5 means the
 * snapshot and 12.5 the current stock. Tests open the window, list a group and check the grids,
 * the database and the recorded dialogs; answers to questions are queued before the click that
 * asks them. Grid rows and columns count from 1, and a listing with products ends in an empty row
 * and a totals row.
 */
#include "common/conflito.h"
#include "platform/db.h"
#include "platform/xlsx_reader.h"
#include "registers/loja_registros.h"
#include "startup/journal.h"
#include "startup/manutencao_diaria.h"
#include "stock/edicao_posicao.h"
#include "stock/tbpcusto.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// Sorted by description this product follows ACUCAR in MERCEARIA, which is why the tests address
// it as grid row 2. The code cell adds the check digit, "000000000001-1", so a comparison cuts the
// cell at 12 characters or appends the suffix.
const QString kArrozTbpcusto = QStringLiteral("000000000001");

// Three groups with products, one without; today's snapshot is taken before the quantities of
// the catalogue change, so that the day's listing and the current one differ.
class TbpcustoTest : public LojaRegistros {
protected:
    // The order matters: groups and products, then the snapshot, then the change of the stock, and
    // the window's factory last. A product that a test inserts later is in no snapshot and does
    // not get the +10.
    void SetUp() override {
        LojaRegistros::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function; without this check
        // the inserts would still run on a half-built fixture.
        if (HasFatalFailure()) return;
        // Numbers the groups 1 to 4 in array order; a test that adds a group takes a code outside
        // that range, as AÇOUGUE does with 9.
        int n = 1;
        for (const char* g : {"BEBIDAS", "MERCEARIA", "PADARIA D'OURO", "VAZIO"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {n++, QString::fromUtf8(g)});
        // Prices are written here in cents. An invalid QVariant as estoque means a product with no
        // quantity at all, which the zero filter treats differently from 0.
        struct P {
            const char* codigo;
            const char* descricao;
            const char* grupo;
            QVariant estoque;
            qint64 custo, venda, promocao;
            int ativa;
        } produtos[] = {
            {"000000000001", "ARROZ 5KG", "MERCEARIA", 2.5, 1000, 1500, 1200, 0},
            {"000000000002", "FEIJAO 1KG", "MERCEARIA", 0.0, 500, 800, 0, 0},
            {"000000000003", "ACUCAR", "MERCEARIA", QVariant(), 300, 400, 0, 0},
            {"000000000004", "BISCOITO", "MERCEARIA", 4.0, 100, 200, 0, 0},
            {"000000000005", "CERVEJA", "BEBIDAS", 3.0, 200, 300, 250, 1},
            {"000000000006", "PAO D'AGUA", "PADARIA D'OURO", 1.25, 0, 1000, 0, 0},
        };
        // The price columns hold ten-thousandths, hence the factor of 100: 1000 cents become
        // 100000 and are listed as 10.00. The twelfth character of the code is reused as DIGITO,
        // and a missing quantity is bound as a null of type double.
        for (const P& p : produtos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, "
                      "UNIDADE, ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, "
                      "PROMOCAOATIVA, METODO, ETIQUETAS, IMPRESSO) "
                      "VALUES (?, ?, ?, 'Atacadao', ?, 'UN', ?, ?, ?, ?, ?, 0, 0, 1)",
                      {p.codigo, QString(QChar(p.codigo[11])), p.descricao,
                       QString::fromUtf8(p.grupo),
                       p.estoque.isValid() ? p.estoque : QVariant(QMetaType(QMetaType::Double)),
                       p.custo * 100, p.venda * 100, p.promocao * 100, p.ativa});
        ASSERT_TRUE(fotografarEstoque(app()));
        // The quantities become 12.5, 10, 14, 13 and 11.25. The sugar stays null, because null
        // plus 10 is null in SQL.
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL + 10");
        // The window is built by this factory when it is opened by name, so a test can unload it,
        // change the operator's level and open a new one.
        app().windows().add("tbpcusto", [this] { return new tbpcusto(app(), processos); });
        janelas = {QStringLiteral("tbpcusto")};
    }

    // Printing is directed to the fixture's PDF path, from which the print test reads the text
    // back.
    tbpcusto* abrir() {
        tbpcusto* w = mostrar<tbpcusto>("tbpcusto");
        w->setDestinoImpressao(pdf());
        return w;
    }
    // Choosing an entry is only half of a listing: the tests follow it with Command3 or with a
    // click on a filter box.
    static void escolher(tbpcusto* w, const char* entrada) {
        w->Combo1->setCurrentText(QString::fromUtf8(entrada));
    }
    static QStringList linhas(const Grid* g) { return linhasDaGrade(*g); }
    // Gives one "code|quantity" string per product in code order, so at(0) is the rice, and the
    // whole stock can be compared before and after an operation.
    QStringList estoques() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL FROM PRODUTOS ORDER BY "
                                      "COD_PRODUTO");
    }
};

TEST_F(TbpcustoTest, OpeningListsTodaysSnapshotAndOffersTheReplacementToManagersOnly) {
    tbpcusto* w = abrir();
    EXPECT_EQ(w->windowTitle(), "Situação do estoque");
    EXPECT_EQ(w->Text1->text(), "10/03/2026");
    EXPECT_FALSE(w->Frame1->isEnabled());
    // Two fixed entries plus the fixture's four groups. Fatal, because the entries below are read
    // by index.
    ASSERT_GE(w->Combo1->count(), 6);
    EXPECT_EQ(w->Combo1->itemText(0), "(Todos)");
    EXPECT_EQ(w->Combo1->itemText(1), "(Todos juntos)");
    EXPECT_EQ(w->Combo1->itemText(2), "BEBIDAS");
    EXPECT_TRUE(w->Command2->isVisible());

    escolher(w, "MERCEARIA");
    w->Command3->click();
    // The snapshot's quantities (before the +10), "Sem &zerados": 0 out, empty in.
    EXPECT_EQ(colunaDaGrade(*w->grid1, 1),
              QStringList({"000000000003-3", "000000000001-1", "000000000004-4", "", ""}));
    EXPECT_EQ(w->grid1->text(2, 6), "2.5");
    // The sugar has no quantity in the snapshot: the cell is blank and adds nothing to the totals,
    // yet the row passes the zero filter.
    EXPECT_EQ(w->grid1->text(1, 6), "");
    // Cost is 2.5 x 10.00 + 4 x 1.00 = 29.00 and sale is 2.5 x 15.00 + 4 x 2.00 = 45.50. The
    // balance of 16.50 over the cost of 29.00 gives 56.90 percent.
    EXPECT_EQ(linhas(w->grid2), QStringList({"MERCEARIA|29.00|45.50|16.50|56.90"}));
    EXPECT_FALSE(w->grid1->isEditable());

    // The level is changed while no window is loaded, so each pass checks a window opened under
    // that level.
    for (int nivel : {1, 0}) {
        app().windows().unload("tbpcusto");
        app().state.nivel_operador = nivel;
        EXPECT_FALSE(abrir()->Command2->isVisible()) << nivel;
    }
}

TEST_F(TbpcustoTest, AFilterBoxListsTheCurrentStockAtOnceZeroOutEmptyIn) {
    // Takes back the +10 on the beans, so that one product has a true zero in the current stock.
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 0 WHERE COD_PRODUTO = '000000000002'");
    tbpcusto* w = abrir();
    escolher(w, "MERCEARIA");
    w->Check2->click(); // "Sem &zerados" off, with the mode box unticked
    // The first 0 is the sugar, whose null quantity reads as 0 in the current listing instead of
    // blank; the last is the beans. When the filter is ticked again below, the beans go and the
    // sugar stays, so the filter goes by the stored value and not by the text of the cell.
    EXPECT_EQ(colunaDaGrade(*w->grid1, 6), QStringList({"0", "12.5", "14", "0", "", ""}));
    EXPECT_TRUE(w->grid1->isEditable());
    // A double click is reserved for opening the product's form, so it must not start an edit in
    // the cell.
    EXPECT_FALSE(w->grid1->editTriggers() & QAbstractItemView::DoubleClicked);
    w->Check2->click();
    EXPECT_EQ(colunaDaGrade(*w->grid1, 2),
              QStringList({"ACUCAR", "ARROZ 5KG", "BISCOITO", "", ""}));
}

TEST_F(TbpcustoTest, ThePromotionPriceByListing) {
    tbpcusto* w = abrir();
    // Check5 selects the current stock, and unticking Check1 lets promotion prices into the sale
    // column.
    w->Check5->click();
    w->Check1->setChecked(false);
    escolher(w, "BEBIDAS");
    w->Command3->click();
    // The beer's promotion is active, so 2.50 takes the place of the normal 3.00 and the cell is
    // painted to show it.
    EXPECT_EQ(w->grid1->text(1, 5), "2.50");
    EXPECT_EQ(w->grid1->backColor(1, 5), QColor(255, 255, 0));
    escolher(w, "MERCEARIA");
    w->Command3->click();
    // Not active: the normal price in a single group, the promotion in the all-group listing.
    EXPECT_EQ(w->grid1->text(2, 5), "15.00");
    escolher(w, "(Todos)");
    w->Command3->click();
    // Row 2 is MERCEARIA and column 3 its sale total: 12.5 x 12.00 + 14 x 2.00 + 10 x 8.00 =
    // 258.00. At the rice's normal price it would be 295.50.
    EXPECT_EQ(w->grid2->text(2, 3), "258.00") << linhas(w->grid2).join("\n").toStdString();
}

TEST_F(TbpcustoTest, AllGroupsEndOnTheLastGroupWithProductsAndTheGrandTotal) {
    tbpcusto* w = abrir();
    w->Check5->click();
    escolher(w, "(Todos)");
    w->Command3->click();
    // 11.25 x 10.00 = 112.50. The cost is zero, so there is nothing to divide the balance by, and
    // the percentage is given as 0.00.
    EXPECT_EQ(linhas(w->grid1),
              QStringList({"000000000006-6|PAO D'AGUA|Atacadao|0.00|10.00|11.25|0.00|112.50|"
                           "112.50|0.00|",
                           "||||||||||", "||||||0.00|112.50|112.50|0.00|"}));
    // MERCEARIA costs 125.00 + 50.00 + 14.00 = 189.00. The grand total adds the three groups,
    // 26.00 + 189.00 + 0.00 = 215.00, and leaves its percentage cell empty. VAZIO gets no row.
    EXPECT_EQ(
        linhas(w->grid2),
        QStringList({"BEBIDAS|26.00|39.00|13.00|50.00", "MERCEARIA|189.00|295.50|106.50|56.35",
                     "PADARIA D'OURO|0.00|112.50|112.50|0.00", "||||", "|215.00|447.00|232.00|"}));
    // The box follows the groups as they are walked and stops on the last one, even though that
    // group has no products and the grid still shows the one before it.
    EXPECT_EQ(w->Combo1->currentText(), "VAZIO");
    w->Check4->setChecked(true);
    w->Command3->click();
    EXPECT_EQ(w->Combo1->currentText(), "(Todos)");
    // The past day, all together.
    w->Check5->click();
    escolher(w, "(Todos juntos)");
    w->Command3->click();
    // Five products pass the zero filter, since only the beans had 0 in the snapshot; the empty
    // row and the totals row make seven.
    EXPECT_EQ(w->grid1->maxRows(), 7);
    // Cost is 25.00 + 4.00 + 6.00 + 0.00 = 35.00 and sale 37.50 + 8.00 + 9.00 + 12.50 = 67.00;
    // 32.00 over 35.00 is 91.43 percent.
    EXPECT_EQ(linhas(w->grid2).first(), "(Todos)|35.00|67.00|32.00|91.43");
}

TEST_F(TbpcustoTest, APastDayWithoutSnapshotListsNothingAndADateIsAskedFor) {
    tbpcusto* w = abrir();
    // Two clicks bring Check5 back to unticked, so Command3 still reads the snapshot of the day in
    // Text1.
    w->Check5->click();
    w->Check5->click();
    w->Text1->setText("05/01/2026");
    escolher(w, "(Todos)");
    w->Command3->click();
    // With no products the listing has no totals row either, while the totals grid still gets its
    // empty row and a grand total of zeros.
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(linhas(w->grid2), QStringList({"||||", "|0.00|0.00|0.00|"}));
    // The date is read day first, so this is 5 January. Asking for a day must not create a
    // snapshot file for it.
    EXPECT_FALSE(QFile::exists(caminhoFotoEstoque(app(), QDate(2026, 1, 5))));
    w->Text1->clear();
    w->Command3->click();
    EXPECT_EQ(store.dialogs().texts().last(), "Preciso de uma data para pesquisar.");
    EXPECT_EQ(store.dialogs().messages.last().title, "ATENÇÃO");
}

TEST_F(TbpcustoTest, SortingKeepsTheEmptyAndTotalsRowsLast) {
    tbpcusto* w = abrir();
    w->Check5->click();
    escolher(w, "MERCEARIA");
    w->Command3->click();
    // Header sections count from 0 and grid columns from 1: section 5 is the quantity, column 6.
    emit w->grid1->horizontalHeader()->sectionClicked(5);
    EXPECT_EQ(colunaDaGrade(*w->grid1, 6), QStringList({"0", "10", "12.5", "14", "", ""}));
    // Four products and the empty row put the totals on row 6, where the sort must leave them.
    EXPECT_EQ(w->grid1->text(6, 7), "189.00");
    emit w->grid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(colunaDaGrade(*w->grid1, 2),
              QStringList({"ACUCAR", "ARROZ 5KG", "BISCOITO", "FEIJAO 1KG", "", ""}));
}

TEST_F(TbpcustoTest, EditsWriteTheirFieldAndRecomputeTheRow) {
    tbpcusto* w = abrir();
    w->Check5->click();
    escolher(w, "MERCEARIA");
    w->Command3->click();
    ASSERT_TRUE(w->grid1->isEditable());
    struct Caso {
        const char* texto;
        const char* celula;
        const char* estoque;
        const char* totalCusto;
    } casos[] = {{"3*4", "12", "12", "120.00"},
                 {"10-3", "7", "7", "70.00"},
                 {"-5", "-5", "-5", "-50.00"},
                 {"1,5*2", "3", "3", "30.00"}};
    // The cases edit the same cell one after another, each replacing the result of the one before.
    // The text is worked out before it is stored: "1,5*2" takes the comma as a decimal point and
    // gives 3, and 3 x 10.00 is a total cost of 30.00. A negative result is accepted.
    for (const Caso& c : casos) {
        editar(w->grid1, 2, 6, c.texto);
        EXPECT_EQ(w->grid1->text(2, 6), c.celula) << c.texto;
        EXPECT_EQ(w->grid1->text(2, 7), c.totalCusto) << c.texto;
        EXPECT_EQ(estoques().at(0), kArrozTbpcusto + "|" + c.estoque) << c.texto;
    }
    // The movements are kept in a database of their own, opened separately here. The four quantity
    // edits leave four records.
    Database diario;
    ASSERT_TRUE(diario.openShared(caminhoMovimentacao(app().paths())));
    EXPECT_EQ(diario.scalar("SELECT COUNT(*) FROM MOVIMENTACAO").toInt(), 4);

    editar(w->grid1, 2, 2, "ARROZ T-1");
    EXPECT_EQ(db().scalar("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?", {kArrozTbpcusto}),
              "ARROZ T-1");
    // The product was inserted with 0 here, and a new description leaves it so.
    EXPECT_EQ(db().scalar("SELECT ETIQUETAS FROM PRODUTOS WHERE COD_PRODUTO = ?", {kArrozTbpcusto})
                  .toInt(),
              0);
    // The empty row and the totals row take nothing.
    EXPECT_TRUE(w->grid1->isLocked(5, 6));
    EXPECT_TRUE(w->grid1->isLocked(6, 2));

    // A promotion price cell is shown, not written.
    w->Check1->click();
    escolher(w, "BEBIDAS");
    w->Command3->click();
    // Unticking Check1 makes this cell show the beer's promotion price. Were it open to edits, a
    // typed value would be taken for the normal price.
    EXPECT_TRUE(w->grid1->isLocked(1, 5));

    // The level is lowered between two windows; at level 0 the same current-stock listing,
    // editable above, comes up read-only.
    app().windows().unload("tbpcusto");
    app().state.nivel_operador = 0;
    w = abrir();
    w->Check5->click();
    w->Command3->click();
    EXPECT_FALSE(w->grid1->isEditable());
}

// The main path by the keys and the mouse: the current stock of a group listed, a counted
// quantity worked out in its cell and a cost typed with a decimal comma, each left with Tab.
TEST_F(TbpcustoTest, AnOperatorListsAGroupAndTypesAQuantityAndACost) {
    tbpcusto* w = abrir();
    abrirJanela(w);
    clicar(w, "No &estoque AGORA");
    escolherNaCaixa(w->Combo1, "MERCEARIA");
    clicar(w, "&Listar");
    ASSERT_TRUE(w->grid1->isEditable());
    // Fatal, because the typing below goes to row 2 by position and must reach the rice.
    ASSERT_EQ(w->grid1->text(2, 1).left(12), kArrozTbpcusto);
    digitarNaCelula(w->grid1, 2, 6, "3*4");
    digitarNaCelula(w->grid1, 2, 4, "12,5");
    // The description opens with F2: a letter typed on it looks a row up.
    clicarCelula(w->grid1, 2, 2);
    tecla(Qt::Key_F2);
    // F2 opens the editor on the present text, so it is selected first and the typed description
    // replaces it instead of joining it.
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclar("ARROZ T-1");
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
    EXPECT_EQ(db().scalar("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?", {kArrozTbpcusto}),
              "ARROZ T-1");
    EXPECT_EQ(w->grid1->text(2, 2), "ARROZ T-1");
    EXPECT_EQ(estoques().at(0), kArrozTbpcusto + "|12");
    const QVariant custo =
        db().scalar("SELECT PRECOCOMPRA FROM PRODUTOS WHERE COD_PRODUTO = ?", {kArrozTbpcusto});
    // The typed "12,5" is 12.50, stored in ten-thousandths as 125000.
    EXPECT_EQ(custo.toLongLong(), 125'000);
    EXPECT_EQ(w->grid1->text(2, 6), "12");
    EXPECT_EQ(w->grid1->text(2, 4), "12.50");
    // 12 x 12.50: the total takes in both edits, the quantity typed first and the cost typed after
    // it.
    EXPECT_EQ(w->grid1->text(2, 7), "150.00");
}

// The totals grid is printed as the stock's final position: an edited row moves its group's
// totals there and the grand total, as it moves the listing's own totals row.
TEST_F(TbpcustoTest, TheTotalsGridFollowsTheEditedRows) {
    tbpcusto* w = abrir();
    abrirJanela(w);
    clicar(w, "No &estoque AGORA");
    escolherNaCaixa(w->Combo1, "(Todos)");
    clicar(w, "&Listar");
    ASSERT_TRUE(w->grid1->isEditable());
    ASSERT_EQ(w->grid1->text(1, 2), "PAO D'AGUA");
    digitarNaCelula(w->grid1, 1, 6, "12,5");
    digitarNaCelula(w->grid1, 1, 4, "2");
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    // 12.5 x 2.00 = 25.00 at cost and 12.5 x 10.00 = 125.00 at sale; the balance of 100.00 is 400
    // percent of the cost.
    EXPECT_EQ(linhas(w->grid1).last(), "||||||25.00|125.00|100.00|400.00|");
    // Only the edited group and the grand total move: the cost goes from 215.00 to 240.00, and the
    // sale from 447.00 to 459.50, which is 12.50 more for the extra 1.25 units at 10.00.
    EXPECT_EQ(linhas(w->grid2),
              QStringList(
                  {"BEBIDAS|26.00|39.00|13.00|50.00", "MERCEARIA|189.00|295.50|106.50|56.35",
                   "PADARIA D'OURO|25.00|125.00|100.00|400.00", "||||", "|240.00|459.50|219.50|"}));

    // One group: its one row, no grand total.
    escolherNaCaixa(w->Combo1, "BEBIDAS");
    clicar(w, "&Listar");
    digitarNaCelula(w->grid1, 1, 6, "-1");
    // -1 x 2.00 and -1 x 3.00 leave a balance of -1.00; a negative balance over a negative cost
    // gives a positive 50 percent.
    EXPECT_EQ(linhas(w->grid2), QStringList{"BEBIDAS|-2.00|-3.00|-1.00|50.00"});
    EXPECT_EQ(linhas(w->grid1).last(), "||||||-2.00|-3.00|-1.00|50.00|");
}

TEST_F(TbpcustoTest, AQuantityLeftAsTypedAfterItsRefusalReplacesNothing) {
    tbpcusto* w = abrir();
    w->Check5->click();
    escolher(w, "MERCEARIA");
    w->Command3->click();
    ASSERT_TRUE(w->grid1->isEditable());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Typed key by key, the "," after a bare number taken as "." as it is typed.
    const std::pair<const char*, const char*> casos[] = {
        {"1,5,3", "1.5,3"}, {"abc", "abc"}, {"1 5", "1 5"}};
    // In "1,5,3" the first comma turns into a point, but the second follows "1.5", which is no
    // longer a bare number, and stays as typed. None of the three texts can be worked out as a
    // quantity.
    for (const auto& [digitado, naCelula] : casos) {
        SCOPED_TRACE(digitado);
        store.dialogs().clear();
        // Left with Tab.
        const QString texto = QString::fromLatin1(digitado);
        w->grid1->setFocus();
        w->grid1->setActiveCell(2, 6);
        // The first key goes to the grid, which opens an editor holding that character. The rest
        // must go to the editor, so it is looked up as the focus widget and checked not to be the
        // grid itself.
        QTest::keyClick(w->grid1, texto.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, w->grid1);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Tab);
        const QString celula = QString::fromLatin1(naCelula);
        // The refusal gives one message and leaves the text in the cell, so the listing now holds
        // a quantity that cannot be written.
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(w->grid1->text(2, 6), celula);
        // Read after the refusal, so that the comparison at the end of the pass covers what
        // Command2 does and nothing earlier.
        const QStringList antes = estoques();
        store.dialogs().clear();
        w->Command2->click();
        // Told which row and why, before any question; the cursor on the quantity.
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_TRUE(store.dialogs().texts().at(0).startsWith(
            QStringLiteral("Na linha 2, Quantidade: \"%1\"").arg(celula)))
            << store.dialogs().texts().at(0).toStdString();
        EXPECT_EQ(w->grid1->activeRow(), 2);
        EXPECT_EQ(w->grid1->activeCol(), 6);
        EXPECT_EQ(estoques(), antes);
    }
}

TEST_F(TbpcustoTest, TheReplacementPutsThePastDayBackAfterTwoQuestions) {
    tbpcusto* w = abrir();
    escolher(w, "MERCEARIA");
    w->Command3->click(); // today's snapshot
    // The answers are taken in order, one for each question. Yes and then No must leave the stock
    // as it was: both questions have to be accepted.
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::No);
    w->Command2->click();
    EXPECT_EQ(estoques().at(0), kArrozTbpcusto + "|12.5");
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_TRUE(store.dialogs().texts().at(0).endsWith(
        "listagem acima de 10/03/2026, e NÃO poderão ser mais recuperadas. Deseja fazê-lo assim "
        "mesmo?"));
    // With No as the default button, a bare Enter does not go on with the replacement.
    EXPECT_EQ(store.dialogs().messages.at(0).defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(store.dialogs().messages.at(1).icon, Dialogs::Icon::Critical);

    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command2->click();
    // The zero quantity was not listed and keeps its current stock.
    EXPECT_EQ(estoques(), QStringList({kArrozTbpcusto + "|2.5", "000000000002|10", "000000000003|0",
                                       "000000000004|4", "000000000005|13", "000000000006|11.25"}));
}

// The replacement's questions name the day whose quantities are listed, not what the date box
// was changed to since: a snapshot listed and the box retyped, or the current stock listed by a
// filter box while the box holds a past day.
TEST_F(TbpcustoTest, TheReplacementNamesTheDayTheListingShows) {
    tbpcusto* w = abrir();
    abrirJanela(w);
    escolherNaCaixa(w->Combo1, "MERCEARIA");
    clicar(w, "&Listar");
    // 2.5 shows that the snapshot of 10/03/2026 is on the grid before the date box is changed.
    ASSERT_EQ(w->grid1->text(2, 6), "2.5");
    // Clicked twice, the box ends unticked again and the grid is not listed anew.
    clicar(w, "No &estoque AGORA");
    clicar(w, "No &estoque AGORA");
    digitarNaCaixa(w->Text1, "01/03/2026");
    store.dialogs().answer(Dialogs::Answer::No);
    clicar(w, "Atualizar quantidades em estoque com os valores da listagem acima.");
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().texts().at(0).contains("listagem acima de 10/03/2026,"))
        << store.dialogs().texts().at(0).toStdString();

    digitarNaCaixa(w->Text1, "09/03/2026");
    clicar(w, "Sem &zerados");
    // 12.5 shows that the filter box listed the current stock, so the day to be named is the
    // store's today and not the 09/03/2026 in the date box.
    ASSERT_EQ(w->grid1->text(2, 6), "12.5");
    store.dialogs().clear();
    // Yes to the first question is needed to reach the second, whose text must name the same day;
    // No to that one keeps the stock at 12.5.
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::No);
    clicar(w, "Atualizar quantidades em estoque com os valores da listagem acima.");
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_TRUE(store.dialogs().texts().at(1).contains("encontradas em 10/03/2026,"))
        << store.dialogs().texts().at(1).toStdString();
    EXPECT_EQ(estoques().at(0), kArrozTbpcusto + "|12.5");
}

TEST_F(TbpcustoTest, PrintsReadBack) {
    tbpcusto* w = abrir();
    w->Check5->click();
    escolher(w, "(Todos)");
    w->Command3->click();
    // Command4 prints the totals grid and Command1, further down, the listing grid. The listing's
    // title takes its group from the box, which the walk left on VAZIO, although the printed row
    // belongs to PADARIA D'OURO.
    w->Command4->click();
    esperarTrechos(textoDoPdf(pdf()),
                   {"LOJA TESTE", "Posição final do estoque em 10/03/2026 (Todos os grupos)",
                    "MERCEARIA", "189.00", "447.00"});
    w->grid1->selectAll();
    w->Command1->click();
    esperarTrechos(textoDoPdf(pdf()),
                   {"Situação do estoque em 10/03/2026 VAZIO", "PAO D'AGUA", "112.50"});

    // With "S" in this setting Command1 sends plain text to the printer, without accents, in place
    // of the PDF; impresso() gives back the bytes sent.
    app().state.itens_configuracao[50] = QStringLiteral("S");
    w->grid1->selectAll();
    w->Command1->click();
    const QByteArray impressao = impresso();
    // Condensed, the nine printed columns, the empty row and the totals row, then the page
    // filled with blank lines.
    QByteArray esperado = "\x1b\x0f\r\n10/03/2026 - Situacao do estoque em 10/03/2026 VAZIO\r\n\r\n"
                          "CODIGO         DESCRICAO                 FORNECEDOR           CUSTO    "
                          "VENDA     Q.T.   TT.CUSTO TT.VENDA   SALDO     \r\n" +
                          QByteArray(116, '=') + " P. 0001\r\n" +
                          "000000000006-6 PAO D'AGUA                Atacadao                 "
                          "0.00     10.00  11.25     0.00     112.50    112.50 \r\n" +
                          QByteArray(118, ' ') + "\r\n" + QByteArray(92, ' ') +
                          "0.00     112.50    112.50 \r\n" + QByteArray(125, '=') + "\r\n";
    // Nine lines have gone before these, from the opening sequence to the closing rule, so the 58
    // blank ones bring the page to 67 before the final sequence.
    for (int i = 0; i < 58; ++i)
        esperado += " \r\n";
    esperado += "\x1b\x12\r\n";
    EXPECT_EQ(impressao.toStdString(), esperado.toStdString());
    EXPECT_TRUE(impressao.contains("000000000006-6 PAO D'AGUA                Atacadao              "
                                   "   0.00     10.00  11.25     0.00     112.50    112.50"))
        << impressao.toStdString();
}

TEST_F(TbpcustoTest, TheWorkbookHasASheetPerGroupOfTheCurrentStock) {
    tbpcusto* w = abrir();
    // Text2 is still empty, so the export stops at the message.
    w->Command5->click();
    EXPECT_EQ(store.dialogs().texts().last(), "Preciso da data do arquivo do excel");
    EXPECT_EQ(store.dialogs().messages.last().icon, Dialogs::Icon::Critical);

    w->Text2->setText("09/03/2026");
    w->Check1->setChecked(false);
    w->Command5->click();
    EXPECT_EQ(store.dialogs().texts().last(), "Pronto...");
    // The date typed in Text2 goes into the file name as ddmmyyyy, followed by the store's name.
    // It does not choose the quantities: the sheets hold the current stock, as the 12.5 below
    // shows.
    const QString caminho = store.data("09032026_LOJA TESTE.xlsx");
    QString erro;
    const std::optional<XlsxWorkbook> wb = readXlsx(caminho, &erro);
    ASSERT_TRUE(wb) << erro.toStdString();
    QStringList nomes;
    for (const XlsxSheet& s : wb->sheets)
        nomes << s.name;
    // VAZIO has no products and gets no sheet.
    EXPECT_EQ(nomes, QStringList({"BEBIDAS", "MERCEARIA", "PADARIA D'OURO"}));
    const XlsxSheet* m = wb->sheet("MERCEARIA");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->cell(1, 1), "CODIGO");
    EXPECT_EQ(m->cell(1, 10), "UNIDADE");
    // Row 1 holds the headings and the products start on row 3: sugar, rice, biscuits and beans.
    // An empty row 7 follows, and row 8 has the totals.
    EXPECT_EQ(m->cell(3, 1), "000000000003-3");
    // The supplier is stored as "Atacadao"; the sheet has it in capitals.
    EXPECT_EQ(m->cell(4, 3), "ATACADAO");
    // With Check1 unticked the export takes the rice's promotion price although it is not active,
    // as the listing of all groups does. This is why the sale total below is 258.00 and not
    // 295.50.
    EXPECT_EQ(m->cell(4, 5), "12.00");
    EXPECT_EQ(m->cell(4, 6), "12.5");
    EXPECT_EQ(m->cell(4, 10), "UN");
    EXPECT_EQ(m->cell(8, 8), "258.00");
    // The grid is left on the last group; the totals show each group and the grand total.
    EXPECT_EQ(w->grid1->text(1, 2), "PAO D'AGUA");
    EXPECT_EQ(w->grid2->maxRows(), 5);
}

TEST_F(TbpcustoTest, QuickSearchDateBoxesHandOverAndLeaving) {
    tbpcusto* w = abrir();
    w->Check5->click();
    escolher(w, "MERCEARIA");
    w->Command3->click();
    // A typed letter in the description column finds the first description that begins with
    // it, letter case counting.
    w->grid1->setActiveCell(1, 2);
    // A hit moves the cursor to the code column of the row found, so the cursor has to be put back
    // on the description before the next search.
    QTest::keyClicks(w->grid1, "B");
    EXPECT_EQ(w->grid1->activeRow(), 3);
    EXPECT_EQ(w->grid1->activeCol(), 1);
    w->grid1->setActiveCell(1, 2);
    w->grid1->setActiveCell(1, 2);
    // No description begins with a small "f", so the cursor stays where it was and the capital
    // typed next searches from the same column.
    QTest::keyClicks(w->grid1, "f");
    EXPECT_EQ(w->grid1->activeRow(), 1);
    QTest::keyClicks(w->grid1, "F");
    EXPECT_EQ(w->grid1->activeRow(), 4);
    EXPECT_EQ(w->Label2->text(), "FEIJAO 1KG");

    struct Caso {
        const char* digitada;
        const char* mostrada;
    } casos[] = {
        {"050326", "05/03/2026"}, {" 5/3/26", ""}, {"05/03/26", "05/03/2026"}, {"abc", ""}};
    // Leaving the box puts an accepted date into the full dd/mm/yyyy form, with the year 26
    // becoming 2026. A text it does not accept, such as one with a leading space and single
    // digits, empties the box.
    for (const Caso& c : casos) {
        w->Text2->setText(c.digitada);
        sair(w->Text2);
        EXPECT_EQ(w->Text2->text(), c.mostrada) << c.digitada;
    }

    RunState visto;
    // Stands in for the product form and copies the application state when it is called, so the
    // checks see what the listing handed over at that moment.
    app().windows().add("pproduto", [this, &visto] {
        return new FichaSimulada([this, &visto] { visto = app().state; });
    });
    w->grid1->setActiveCell(2, 3);
    emit w->grid1->cellDoubleClicked(2, 3);
    // The code is handed over with its check digit and without the dash: "000000000001" and "1"
    // make 13 digits.
    EXPECT_EQ(visto.codigo_para_ficha, "0000000000011");
    EXPECT_EQ(visto.form_chamador, "tbpcusto");
    // The listing is still there after the form, with its four products, empty row and totals row.
    EXPECT_EQ(w->grid1->maxRows(), 6);

    w->Command6->click();
    EXPECT_EQ(app().windows().loaded("tbpcusto"), nullptr);
    EXPECT_GE(estoqueMostrado, 1);
}

TEST_F(TbpcustoTest, AFailingListingSaysSoAndListsNothing) {
    tbpcusto* w = abrir();
    w->Check5->click();
    escolher(w, "PADARIA D'OURO");
    w->Command3->click();
    EXPECT_EQ(w->grid1->maxRows(), 3);
    // With the column renamed, a listing that reads UNIDADE fails in the database. The window
    // stays open with the earlier rows in its grid, so the checks also show that those rows are
    // cleared.
    db().exec("ALTER TABLE PRODUTOS RENAME COLUMN UNIDADE TO UNIDADE_ANTIGA");
    for (const char* entrada : {"PADARIA D'OURO", "(Todos)"}) {
        store.dialogs().clear();
        escolher(w, entrada);
        w->Command3->click();
        ASSERT_EQ(store.dialogs().messages.size(), 1) << entrada;
        EXPECT_TRUE(store.dialogs().texts().at(0).startsWith("Ocorreu o erro: ")) << entrada;
        EXPECT_EQ(w->grid1->maxRows(), 0) << entrada;
        EXPECT_EQ(w->grid2->maxRows(), 0) << entrada;
    }
    db().exec("ALTER TABLE PRODUTOS RENAME COLUMN UNIDADE_ANTIGA TO UNIDADE");
}

TEST_F(TbpcustoTest, TheHiddenRecalculationLogsTheChosenGroupUnlessTheDataIsOnAShare) {
    tbpcusto* w = abrir();
    EXPECT_FALSE(w->Recalcular->isVisible());
    escolher(w, "MERCEARIA");
    // Item 46 naming a network share: nothing is logged.
    app().state.itens_configuracao[45] = QStringLiteral("\\\\SERVIDOR\\DADOS");
    // click() works on a hidden button as long as it is enabled, so the handler can be run without
    // showing it.
    w->Recalcular->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM INVENTARIO").toInt(), 0);
    app().state.itens_configuracao[45].clear();
    // The balance of 690000 over the cost of 1890000 is about 36.5 percent, recorded as 36. The
    // sugar, without a quantity, adds nothing.
    w->Recalcular->click();
    // 12.5 x 10.00 + 10 x 5.00 + 14 x 1.00 at cost; at sale the promotion price of the rice
    // (12.00) as the valuation pass takes it.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT GRUPO, TOTAL_DO_CUSTO, TOTAL_DA_VENDA, SALDO, "
                                     "PERCENTUAL_DE_LUCRO, DATA FROM INVENTARIO"),
              QStringList{"MERCEARIA|1890000|2580000|690000|36|" +
                          store.clock().today().toString(Qt::ISODate)});
    EXPECT_TRUE(store.dialogs().messages.empty());
}

// A cell typed over after another machine changed its field since the listing: refused, the
// cell shows what the product holds now, and typing again saves over that.
TEST_F(TbpcustoTest, ACellAnotherMachineChangedSinceTheListingIsReadAgain) {
    tbpcusto* w = abrir();
    w->Check5->click();
    escolher(w, "MERCEARIA");
    w->Command3->click();
    ASSERT_TRUE(w->grid1->isEditable());
    ASSERT_EQ(w->grid1->text(2, 1), kArrozTbpcusto + "-1");
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // F2 on the cell, its text replaced key by key, left with Tab.
    const auto digitar = [w](int coluna, const QString& texto) {
        w->grid1->setFocus();
        w->grid1->setActiveCell(2, coluna);
        QTest::keyClick(w->grid1, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, w->grid1);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Tab);
    };
    // A column name cannot be bound as a parameter, so it is put into the text of the query; the
    // names come from the constants in this test.
    const auto campo = [this](const char* coluna) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?")
                        .arg(QString::fromLatin1(coluna)),
                    {kArrozTbpcusto})
            .toString();
    };
    OutraMaquina outra(store);
    // Each case goes through the same steps: the listed text is confirmed, the other machine saves
    // its own over it, and this window then types a third value, which must be refused.
    const struct {
        CampoPosicao campo;
        const char* coluna;
        const char* listado;
        const char* daOutra;
        const char* digitado;
        const char* guardado; // the column afterwards
    } casos[] = {
        {CampoPosicao::Descricao, "DESCRICAO", "ARROZ 5KG", "ARROZ DA OUTRA", "ARROZ MEU",
         "ARROZ DA OUTRA"},
        {CampoPosicao::Custo, "PRECOCOMPRA", "10.00", "11.00", "9", "110000"},
        {CampoPosicao::Venda, "PRECOVENDA", "15.00", "16.00", "14", "160000"},
        {CampoPosicao::Quantidade, "ESTOQUEATUAL", "12.5", "20", "3*4", "20"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        // The value of the enumeration is also the number of the field's column in the grid.
        const int coluna = int(c.campo);
        ASSERT_EQ(w->grid1->text(2, coluna), c.listado);
        // The last argument is the text the cell showed when listed. It still matches the product
        // here, so the other machine's write is accepted; the window's own write then fails the
        // same comparison.
        ASSERT_EQ(
            gravarCelulaPosicao(outra.app, kArrozTbpcusto, c.campo, c.daOutra, c.listado).desfecho,
            DesfechoEdicaoPosicao::Gravado);
        // Taken after the other machine's write, so that equality at the end means the refused
        // edit left no audit entry.
        const QStringList auditado = textosAuditoria(store);
        store.dialogs().clear();
        digitar(coluna, QString::fromLatin1(c.digitado));
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(campo(c.coluna), c.guardado);
        // The refusal also refreshes the cell, which makes the next edit start from the value now
        // stored.
        EXPECT_EQ(w->grid1->text(2, coluna), c.daOutra);
        EXPECT_EQ(textosAuditoria(store), auditado);
    }

    // Read again, the cell saves.
    store.dialogs().clear();
    // The cell now shows 20, the same as the product, so this edit passes the comparison that
    // refused "3*4".
    digitar(int(CampoPosicao::Quantidade), QStringLiteral("7"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(campo("ESTOQUEATUAL"), "7");
    // 7 x 11.00: the cost cell was refreshed by its own refusal, and the row's total uses it.
    EXPECT_EQ(w->grid1->text(2, 7), "77.00"); // at the other machine's cost

    // Deleted there: nothing is saved, and the operator is told.
    outra.app.mercado().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {kArrozTbpcusto});
    digitar(int(CampoPosicao::Quantidade), QStringLiteral("8"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"O produto 000000000001 foi excluído do cadastro. Nada foi gravado."});
}

// Walked by keys: a value of quantity x price whose exact figure ends in ...495 beyond the cent
// is rounded once, in its row and in the group's totals alike.
TEST_F(TbpcustoTest, TheListedValuesAreRoundedOnceFromTheExactProduct) {
    // The group and its product are added after the snapshot and the +10, so the quantity stays
    // 73.812 and only a listing of the current stock can show it.
    db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (9, ?)", {QStringLiteral("AÇOUGUE")});
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, UNIDADE, "
              "ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, METODO, "
              "ETIQUETAS, IMPRESSO) VALUES ('000000000009', '9', 'PICANHA', 'Atacadao', ?, 'KG', "
              "73.812, 650800, 650800, 0, 0, 0, 0, 1)",
              {QStringLiteral("AÇOUGUE")});
    tbpcusto* w = abrir();
    abrirJanela(w);
    clicar(w, QStringLiteral("No &estoque AGORA"));
    escolherNaCaixa(w->Combo1, QStringLiteral("AÇOUGUE"));
    clicar(w, QStringLiteral("&Listar"));
    ASSERT_GE(w->grid1->maxRows(), 1);
    EXPECT_EQ(w->grid1->text(1, 2).toStdString(), "PICANHA");
    // 73.812 x 65.08 = 4803.68496, which rounds to 4803.68. Rounding first to three decimals would
    // give 4803.685 and then 4803.69.
    EXPECT_EQ(w->grid1->text(1, 7).toStdString(), "4803.68");
    EXPECT_EQ(w->grid1->text(1, 8).toStdString(), "4803.68");
    // The group's total must agree with its single row to the cent.
    EXPECT_EQ(linhas(w->grid2).join('\n').toStdString(), "AÇOUGUE|4803.68|4803.68|0.00|0.00");
}

// Codes shorter than 12 digits, as the new-product register leaves them until the daily pass:
// the code cell "1234-5" is product 1234, whose first 12 characters name no product.
TEST_F(TbpcustoTest, AProductWithAShortCodeTakesItsTypedQuantity) {
    // Inserted after the +10, so the stock starts at 2. The group is the one with four other
    // products, among which this one is sorted by description.
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, UNIDADE, "
              "ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, METODO, "
              "ETIQUETAS, IMPRESSO) VALUES ('1234', '5', 'CURTO', 'Atacadao', 'MERCEARIA', 'UN', "
              "2, 1000000, 1500000, 0, 0, 0, 0, 1)");
    tbpcusto* w = abrir();
    abrirJanela(w);
    clicar(w, "No &estoque AGORA");
    escolherNaCaixa(w->Combo1, "MERCEARIA");
    clicar(w, "&Listar");
    int r = 0;
    // The row is found by its code cell, so the test does not depend on where the sort puts CURTO;
    // r stays 0 if it is not listed.
    for (int l = 1; l <= w->grid1->maxRows() && r == 0; ++l)
        if (w->grid1->text(l, 1) == "1234-5") r = l;
    ASSERT_GT(r, 0);
    // The edit has to take the code from what stands before the dash. A fixed cut of 12 characters
    // would give "1234-5", and the update would find no product.
    digitarNaCelula(w->grid1, r, 6, "7");
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(
        db().scalar("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = '1234'").toDouble(), 7);
    EXPECT_EQ(w->grid1->text(r, 6), "7");
}

} // namespace
