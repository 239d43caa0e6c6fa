/*
 * Drives two list pages of the product window from their controls down to the PRODUTOS table: one
 * holds the products whose UNIT1 is set, the other those lacking a tax value. A typical test puts
 * chosen products into a known state with definir, enters a page, edits grid cells, presses a
 * button by its control name, then compares dialogs, grid and stored rows. Order matters: entering
 * a page and pressing a list button read the table, so a change made in the database shows up only
 * after one of them. Other tests call the functions behind the buttons directly, let a second
 * machine write between listing and saving, or use codes shorter than 12 digits whose cells are
 * ambiguous. Snapshots taken with produtos() before an action and compared after it show that
 * nothing else was written.
 */
#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/impostos_produto.h"
#include "product/pproduto_fixture.h"
#include "product/regras_produto.h"
#include "support/banco_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <tuple>

using namespace kv;
using kv::test::Produto;

namespace {

// The pages "Produtos com Supervisor" and "Sem NCM/PIS/COFINS/IPI/CFOP" of "Diversos" over a
// demo store whose products all have their tax values and ask for no supervisor.
class PprodutoImpostosTest : public test::PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        // Runs after the base SetUp, which supplies the store it writes to. Full values everywhere
        // mean that a list holds just the rows a test alters on purpose. METODO = 2 and ETIQUETAS
        // = 0 are also baselines: tests later count the rows that differ from them to show that a
        // save touched neither.
        db().exec("UPDATE PRODUTOS SET NCM = '22021000', PIS = '1.65', COFINS = '7.6', "
                  "IPI = '5', CFOP = '5102', GENERO = '60', UNIT1 = 0, METODO = 2, "
                  "ETIQUETAS = 0");
    }

    // The record opened, "Diversos" chosen and its page `pagina` entered.
    void entrarNaPagina(int pagina) {
        // The window is opened just when it is not visible yet, so repeated calls in one test work
        // on the same window and a Grid pointer taken earlier stays in use.
        if (!janela() || !janela()->isVisible()) abrir();
        filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(6);
        auto* sstab4 = filho<QTabWidget>(QStringLiteral("SSTab4"));
        // Entering a page runs its preparation, as a click on its title does.
        if (sstab4->currentIndex() == pagina) sstab4->setCurrentIndex(0);
        // QTabWidget signals a page change only when the index really changes. A page that is
        // already current was left for page 0 above, so this call causes a signal in that case
        // too.
        sstab4->setCurrentIndex(pagina);
    }
    Grid* supervisor() { return grade(QStringLiteral("Grid_supervisor")); }
    Grid* ncm() { return grade(QStringLiteral("GRID_NCM")); }
    QComboBox* combo7() { return filho<QComboBox>(QStringLiteral("Combo7")); }
    void clicar(const QString& nome) { botao(nome)->click(); }
    // Chooses what the tax list looks for, then presses its list button. findText gives -1 for an
    // unknown entry, which would leave the combo without a choice, so the text is asserted before
    // the click. A failing ASSERT here ends this helper alone, and the calling test goes on.
    void listar(const QString& entrada) {
        combo7()->setCurrentIndex(combo7()->findText(entrada));
        ASSERT_EQ(combo7()->currentText(), entrada);
        clicar(QStringLiteral("Command24(0)"));
    }
    // What the operator's typing or click leaves in a cell.
    static void digitar(Grid* g, int linha, int coluna, const QString& texto) {
        // Grid rows and columns are counted from 1, with row 0 holding the titles, while model
        // indexes start at 0: cell (2, 5) is index (1, 4). Asserting the result of setData makes a
        // cell that refuses the edit fail the test.
        GridModel& m = g->cells();
        ASSERT_TRUE(m.setData(m.index(linha - 1, coluna - 1), texto, Qt::EditRole));
    }
    static void marcar(Grid* g, int linha, int coluna, bool marcado) {
        GridModel& m = g->cells();
        // A mark is written under the check-state role, apart from the text that digitar writes
        // under the edit role.
        ASSERT_TRUE(m.setData(m.index(linha - 1, coluna - 1), marcado ? Qt::Checked : Qt::Unchecked,
                              Qt::CheckStateRole));
    }
    void clicarTitulo(Grid* g, int coluna) {
        QHeaderView* h = g->horizontalHeader();
        // sectionViewportPosition gives the left edge of the column in the viewport's own
        // coordinates, so the click still lands right when the header is scrolled. The 5 pixels
        // move it off the border between two sections, where a press could start a resize.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(coluna - 1) + 5, h->height() / 2));
    }
    static QStringList codigos(const Grid* g) {
        QStringList c;
        for (int r = 1; r <= g->maxRows(); ++r)
            c << g->text(r, 1).left(12);
        return c;
    }
    static QStringList ordenados(QStringList l) {
        // The list came in by value, so the caller's copy keeps its order. Comparing two lists
        // sorted this way checks which products are there and leaves their order open.
        l.sort();
        return l;
    }
    static int linhaDe(const Grid* g, const Produto& p) {
        // An absent product gives indexOf = -1 and so row 0, the title row; the first data row
        // gives 0 + 1 = 1. Callers look the row up again after a new listing, since its position
        // depends on what else is listed.
        return static_cast<int>(codigos(g).indexOf(p.codigo)) + 1;
    }
    void definir(const Produto& p, const QString& coluna, const QVariant& valor) {
        // The column name is pasted into the statement because a placeholder can stand for a value
        // but not for a name; the value and the code are bound. Writing straight to the table goes
        // round the grid's checks, which lets a test store values that typing would have refused.
        db().exec(QStringLiteral("UPDATE PRODUTOS SET %1 = ? WHERE COD_PRODUTO = ?").arg(coluna),
                  {valor, p.codigo});
    }
    QString texto(const Produto& p, const QString& nome) {
        // A NULL column turns into an empty string here, so NULL and "" look the same. Tests that
        // must tell them apart ask coluna(...).isNull().
        return coluna(p.codigo, nome).toString();
    }
    // The product table but the row of `exceto`, to see that nothing changed.
    QStringList produtos(const QString& exceto = QString()) {
        return linhasDaConsulta(
                   "SELECT COD_PRODUTO, DESCRICAO, GRUPO, NCM, PIS, COFINS, IPI, CFOP, GENERO, "
                   "UNIT1, METODO, ETIQUETAS, IMPRESSO, PRECOVENDA FROM PRODUTOS "
                   "WHERE COD_PRODUTO <> ? ORDER BY COD_PRODUTO",
                   {exceto.isEmpty() ? QStringLiteral("-") : exceto})
               << QString::number(contar("SELECT COUNT(*) FROM TODOSOSPRECOS") +
                                  contar("SELECT COUNT(*) FROM MEDIAVENDA"));
    }
    void nivel(int n, const char* alterar1 = "") {
        // Changes the operator in the running program's state, with no new login. Leaving out the
        // second argument empties the first programa_alterar entry, so a value from an earlier
        // call does not linger.
        app().state.nivel_operador = n;
        app().state.programa_alterar[0] = QString::fromLatin1(alterar1);
    }
    // This path is handed to dialogs().printer as the chosen printer, and the printout can then be
    // read back from it as text.
    QString pdf(const QString& nome) { return store.programFolder() + "/" + nome + ".pdf"; }
};

TEST_F(PprodutoImpostosTest, ListsTheProductsThatAskForASupervisorInDescriptionOrder) {
    // The descriptions run against the order in which the products are picked: a gets "ZZZ", b
    // "AAA" and c "MMM". The expected b, c, a therefore cannot come from their indices.
    const Produto a = produto(2), b = produto(7), c = produto(30);
    const struct {
        Produto p;
        const char* descricao;
    } marcados[] = {{a, "ZZZ ULTIMO"}, {b, "AAA PRIMEIRO"}, {c, "MMM MEIO"}};
    for (const auto& m : marcados) {
        definir(m.p, "UNIT1", 1);
        definir(m.p, "DESCRICAO", QString::fromLatin1(m.descricao));
    }
    entrarNaPagina(1);
    Grid* g = supervisor();
    EXPECT_EQ(g->text(0, 1), "Código");
    EXPECT_EQ(g->text(0, 2), "Descrição");
    EXPECT_EQ(g->text(0, 3), "Supervisor");
    ASSERT_EQ(g->maxRows(), 3);
    EXPECT_EQ(codigos(g), (QStringList{b.codigo, c.codigo, a.codigo}));
    EXPECT_EQ(g->text(1, 1), b.celula());
    EXPECT_EQ(g->text(1, 2), "AAA PRIMEIRO");
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g->cellType(r, 3), CellType::CheckBox);
        EXPECT_TRUE(g->isChecked(r, 3)) << r;
    }
    // The code and description cannot be changed.
    EXPECT_TRUE(g->isLocked(1, 1));
    EXPECT_TRUE(g->isLocked(1, 2));

    // The list is read again at every entry into the page.
    definir(c, "UNIT1", 0);
    // Page 1 is already current, so this call goes by way of page 0 to have the list read again.
    // With c's mark cleared in the table, the same grid shows b and a.
    entrarNaPagina(1);
    EXPECT_EQ(codigos(g), (QStringList{b.codigo, a.codigo}));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoImpostosTest, ASavedClearedMarkLeavesTheListAndNothingElseChanges) {
    const Produto a = produto(2), b = produto(7), c = produto(30);
    for (const Produto& p : {a, b, c})
        definir(p, "UNIT1", 1);
    entrarNaPagina(1);
    Grid* g = supervisor();
    ASSERT_EQ(g->maxRows(), 3);
    // The row is looked up by product because no descriptions were set here, so the position of a
    // in the list is not known beforehand.
    marcar(g, linhaDe(g, a), 3, false);
    // Not stored until "Gravar".
    EXPECT_EQ(coluna(a.codigo, "UNIT1").toInt(), 1);
    // A product deleted since the listing, its mark left as read, has nothing to save.
    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {c.codigo});
    // Taken after c was deleted and without a. What remains must come out of the save unchanged,
    // and c coming back as a new row would show up as a difference.
    const QStringList antesSemA = produtos(a.codigo);

    clicar(QStringLiteral("Command20(1)"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(coluna(a.codigo, "UNIT1").toInt(), 0);
    EXPECT_EQ(coluna(b.codigo, "UNIT1").toInt(), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?", {c.codigo}), 0);
    // Saving reads the list again: a no longer has its mark and c no longer exists, which leaves
    // b.
    EXPECT_EQ(codigos(g), QStringList{b.codigo});
    // Only the mark changed: no change flag, no price history, no row added.
    EXPECT_EQ(produtos(a.codigo), antesSemA);
    // The snapshot above leaves a out, so this count covers METODO for the saved product as well.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO <> 2"), 0);

    // A mark set again is stored as 1.
    marcar(g, 1, 3, true);
    // After the new reading b sits in row 1 with its mark on, both on screen and in the table.
    // Saving must leave the 1 as it is and not toggle it.
    clicar(QStringLiteral("Command20(1)"));
    EXPECT_EQ(coluna(b.codigo, "UNIT1").toInt(), 1);
}

TEST_F(PprodutoImpostosTest, DesmarcarTodosClearsTheScreenOnly) {
    const Produto a = produto(2), b = produto(7);
    for (const Produto& p : {a, b})
        definir(p, "UNIT1", 1);
    const QStringList antes = produtos();
    entrarNaPagina(1);
    Grid* g = supervisor();
    ASSERT_EQ(g->maxRows(), 2);

    clicar(QStringLiteral("Command20(0)"));
    for (int r = 1; r <= g->maxRows(); ++r)
        EXPECT_FALSE(g->isChecked(r, 3)) << r;
    // Leaving the page and the record stores nothing.
    entrarNaPagina(2);
    entrarNaPagina(1);
    // Both products are back because the page was read from the table, where their marks are still
    // 1. Had leaving the page stored the cleared marks, the list would be empty.
    EXPECT_EQ(codigos(g).size(), 2);
    clicar(QStringLiteral("Command20(0)"));
    // Closing the whole window is the second way out with unsaved marks, so they are cleared once
    // more just before it.
    app().windows().unload(QStringLiteral("pproduto"));
    EXPECT_EQ(produtos(), antes);
}

TEST_F(PprodutoImpostosTest, OpeningTheTaxPageStoresTheMissingValues) {
    // Each case spoils one column of one product. A QVariant built from a bare QString type is
    // null and is stored as NULL, unlike an empty string. The expected fill differs by column:
    // PIS, COFINS, IPI and GENERO become "0", CFOP and NCM become "". A PIS of two spaces counts
    // as missing too, while an NCM of "0" is kept.
    const Produto cheio = produto(0);
    const struct {
        Produto p;
        const char* coluna;
        QVariant valor;
        const char* gravado;
    } casos[] = {
        {produto(1), "PIS", QVariant(QMetaType(QMetaType::QString)), "0"},
        {produto(2), "COFINS", QVariant(QMetaType(QMetaType::QString)), "0"},
        {produto(3), "IPI", QVariant(QMetaType(QMetaType::QString)), "0"},
        {produto(4), "GENERO", QVariant(QMetaType(QMetaType::QString)), "0"},
        {produto(5), "PIS", QStringLiteral("  "), "0"},
        {produto(6), "CFOP", QVariant(QMetaType(QMetaType::QString)), ""},
        {produto(7), "NCM", QVariant(QMetaType(QMetaType::QString)), ""},
        {produto(8), "NCM", QStringLiteral("0"), "0"},
    };
    for (const auto& c : casos)
        definir(c.p, QString::fromLatin1(c.coluna), c.valor);
    const int faltando = contar("SELECT COUNT(*) FROM PRODUTOS WHERE PIS IS NULL OR "
                                "COFINS IS NULL OR IPI IS NULL OR GENERO IS NULL OR "
                                "CFOP IS NULL OR NCM IS NULL");
    // Six of the eight cases are NULL; the two spaces and the "0" are values and do not count.
    // Checking the number first proves that there was something to fill, so the zero found after
    // entering the page means something.
    ASSERT_EQ(faltando, 6);

    entrarNaPagina(2);
    ASSERT_EQ(combo7()->count(), 6);
    QStringList entradas;
    for (int i = 0; i < combo7()->count(); ++i)
        entradas << combo7()->itemText(i);
    EXPECT_EQ(entradas, (QStringList{"NCM", "PIS", "COFINS", "IPI", "CFOP", "CST/CSOSN"}));
    EXPECT_EQ(combo7()->currentText(), "NCM");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PIS IS NULL OR COFINS IS NULL OR "
                     "IPI IS NULL OR GENERO IS NULL OR CFOP IS NULL OR NCM IS NULL"),
              0);
    for (const auto& c : casos)
        EXPECT_EQ(texto(c.p, QString::fromLatin1(c.coluna)), QString::fromUtf8(c.gravado))
            << c.coluna;
    // What had its values keeps them.
    EXPECT_EQ(texto(cheio, "PIS"), "1.65");
    EXPECT_EQ(texto(cheio, "NCM"), "22021000");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO <> 2"), 0);

    // Choosing another entry and opening the page again starts from "NCM".
    combo7()->setCurrentIndex(3);
    // Index 3 is "IPI". Entering again has to refill the combo without doubling its entries, hence
    // the second check for six.
    entrarNaPagina(2);
    EXPECT_EQ(combo7()->count(), 6);
    EXPECT_EQ(combo7()->currentText(), "NCM");
}

TEST_F(PprodutoImpostosTest, OpeningTheTaxPageWithNothingMissingWritesNoRow) {
    // Any row written would fail.
    test::recusar(db(), "PRODUTOS", "UPDATE", "escrita");
    // The return value is the number of products completed, so 0 together with the refusal set
    // above shows that no UPDATE reached a row.
    EXPECT_EQ(completarImpostos(app()), 0);
    entrarNaPagina(2);
    entrarNaPagina(1);
    entrarNaPagina(2);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();

    // One value missing is written, and here fails whole.
    test::permitir(db(), "PRODUTOS");
    // definir is itself an UPDATE on PRODUTOS, so the refusal has to be lifted for it and set
    // again afterwards.
    definir(produto(3), "CFOP", QVariant(QMetaType(QMetaType::QString)));
    test::recusar(db(), "PRODUTOS", "UPDATE", "escrita");
    EXPECT_THROW(completarImpostos(app()), DbError);
    entrarNaPagina(1);
    entrarNaPagina(2);
    // The direct call threw DbError; reached through the page, the same failure becomes one
    // message on screen. Going to page 1 first adds no message of its own, which is why exactly
    // one is expected.
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(coluna(produto(3).codigo, "CFOP").isNull());

    test::permitir(db(), "PRODUTOS");
    definir(produto(9), "PIS", QVariant(QMetaType(QMetaType::QString)));
    // Product 3 still lacks its CFOP because the refused attempt stored nothing, and product 9 now
    // lacks its PIS: two products are completed. The second call finds none left.
    EXPECT_EQ(completarImpostos(app()), 2);
    EXPECT_EQ(completarImpostos(app()), 0);
}

TEST_F(PprodutoImpostosTest, EveryEntryListsExactlyTheProductsThatLackIt) {
    // Each product lacks what its values say; the others have everything.
    const struct {
        // colunas[i] goes with valores[i]. The values mark the borders of "lacking": for NCM an
        // empty text, "0" and "SEM NCM" count; for CFOP "0000" counts like "0"; "0.00" counts as
        // zero for PIS. An IPI of "0.5" on product 12 does not count, which would go wrong if the
        // value were cut to a whole number.
        int produto;
        QStringList colunas;
        QStringList valores;
    } dados[] = {
        {1, {"NCM"}, {""}},
        {2, {"NCM"}, {"0"}},
        {3, {"NCM"}, {"SEM NCM"}},
        {4, {"NCM"}, {"02011000"}}, // a leading zero is still a code
        {5, {"CFOP"}, {""}},
        {6, {"CFOP", "NCM"}, {"0", ""}},
        {7, {"CFOP", "NCM"}, {"0000", "04012010"}},
        {8, {"PIS"}, {"0"}},
        {9, {"PIS", "COFINS"}, {"0.00", "0"}},
        {10, {"IPI"}, {"0"}},
        {11, {"GENERO"}, {"0"}},
        {12, {"GENERO", "IPI"}, {"00", "0.5"}},
    };
    for (const auto& d : dados)
        for (int i = 0; i < d.colunas.size(); ++i)
            definir(produto(d.produto), d.colunas[i], d.valores[i]);
    // Turns product numbers into sorted codes, so that the expected lists compare with what is
    // read whatever order the query returns.
    const auto de = [&](std::initializer_list<int> indices) {
        QStringList c;
        for (int i : indices)
            c << produto(i).codigo;
        return ordenados(c);
    };
    // A product belongs to every list whose value it lacks: 6 has CFOP "0" and an empty NCM and
    // appears under both, while 7 has the NCM "04012010" and appears under CFOP alone. Product 9
    // is under PIS and COFINS, and product 12 under "CST/CSOSN" but not under IPI.
    const struct {
        const char* entrada;
        ImpostoFaltando campo;
        QStringList codigos;
    } casos[] = {
        {"NCM", ImpostoFaltando::Ncm, de({1, 2, 3, 6})},
        {"PIS", ImpostoFaltando::Pis, de({8, 9})},
        {"COFINS", ImpostoFaltando::Cofins, de({9})},
        {"IPI", ImpostoFaltando::Ipi, de({10})},
        {"CFOP", ImpostoFaltando::Cfop, de({5, 6, 7})},
        {"CST/CSOSN", ImpostoFaltando::Genero, de({11, 12})},
    };
    entrarNaPagina(2);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        QStringList lidos;
        // Every entry is checked twice, first through the query function and then through the
        // combo and button, so a failure tells whether the query or the page is at fault.
        for (const LinhaImposto& l : listarSemImposto(db(), c.campo))
            lidos << l.codigo;
        EXPECT_EQ(ordenados(lidos), c.codigos);
        listar(QString::fromLatin1(c.entrada));
        EXPECT_EQ(ordenados(codigos(ncm())), c.codigos);
    }

    // The row: the code with its digit, the texts, the NCM as stored, the rest as numbers.
    listar("CFOP");
    const Produto p = produto(7);
    const int linha = linhaDe(ncm(), p);
    ASSERT_GT(linha, 0);
    // Product 7 stores CFOP "0000", which the grid shows as "0", while its NCM keeps the leading
    // zero of "04012010".
    const QStringList esperado = {p.celula(), p.descricao, p.grupo, "04012010", "1.65",
                                  "7.6",      "5",         "0",     "60"};
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(ncm()->text(linha, c), esperado[c - 1]) << c;
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoImpostosTest, GravarStoresEveryRowWithTheNcmAsTyped) {
    // A store under Simples Nacional, whose CSOSN 500 the record takes.
    item(64, QStringLiteral("1"));
    const Produto a = produto(4), b = produto(11), c = produto(20), d = produto(33);
    for (const Produto& p : {a, b, c, d})
        definir(p, "CFOP", "");
    definir(a, "NCM", "02011000");
    entrarNaPagina(2);
    listar("CFOP");
    Grid* g = ncm();
    ASSERT_EQ(g->maxRows(), 4);
    const int la = linhaDe(g, a), lb = linhaDe(g, b), lc = linhaDe(g, c);
    EXPECT_EQ(g->text(la, 4), "02011000");
    // CFOP is stored empty but shown as "0", so the screen and the table differ from the start. A
    // save that simply copied the screen would turn "" into "0" in rows nobody touched; the checks
    // on a and d after saving rule that out.
    EXPECT_EQ(g->text(la, 8), "0");
    // Column 1 is the product and stays; 2 to 9 take typing.
    EXPECT_TRUE(g->isLocked(la, 1));
    for (int col = 2; col <= 9; ++col)
        EXPECT_FALSE(g->isLocked(la, col)) << col;

    // Row b covers the conversions on the way to the table: the spaces around the description are
    // dropped, its apostrophe must survive the SQL, and "0,65" is stored as "0.65". In row c an
    // emptied COFINS is stored as "0".
    digitar(g, lb, 2, "  NOVA DESCRICAO D'AGUA  ");
    digitar(g, lb, 3, "BEBIDAS");
    digitar(g, lb, 4, "04012010");
    digitar(g, lb, 5, "0,65");
    digitar(g, lb, 8, "5405");
    digitar(g, lb, 9, "500");
    digitar(g, lc, 6, "");

    clicar(QStringLiteral("Command24(2)"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages[0];
    EXPECT_EQ(m.text, "PRONTO.");
    EXPECT_EQ(m.icon, Dialogs::Icon::None);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
    // A save that goes through empties the list. Refused and failed saves keep the rows, as a
    // later test checks.
    EXPECT_EQ(g->maxRows(), 0);

    // Unchanged rows are not written: the leading zero and the CFOP left empty stay.
    EXPECT_EQ(texto(a, "NCM"), "02011000");
    EXPECT_EQ(texto(a, "CFOP"), "");
    EXPECT_EQ(texto(a, "PIS"), "1.65");
    EXPECT_EQ(texto(a, "DESCRICAO"), a.descricao);
    // COFINS and IPI were not typed in this row; they are in the table to show that saving a row
    // leaves its untouched columns alone.
    const struct {
        const char* coluna;
        const char* valor;
    } gravados[] = {{"DESCRICAO", "NOVA DESCRICAO D'AGUA"},
                    {"GRUPO", "BEBIDAS"},
                    {"NCM", "04012010"},
                    {"PIS", "0.65"},
                    {"COFINS", "7.6"},
                    {"IPI", "5"},
                    {"CFOP", "5405"},
                    {"GENERO", "500"}};
    for (const auto& v : gravados)
        EXPECT_EQ(texto(b, QString::fromLatin1(v.coluna)), QString::fromLatin1(v.valor))
            << v.coluna;
    EXPECT_EQ(texto(c, "COFINS"), "0");
    EXPECT_EQ(texto(d, "CFOP"), "");
    // No change flag, no labels, no price history.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO <> 2 OR ETIQUETAS <> 0"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS") +
                  contar("SELECT COUNT(*) FROM MEDIAVENDA"),
              0);
}

TEST_F(PprodutoImpostosTest, ATitleClickSortsAndSavingAfterItKeepsEachRowWithItsProduct) {
    const Produto a = produto(3), b = produto(15), c = produto(27);
    const char* ncms[] = {"30049099", "02011000", "19053100"};
    int i = 0;
    for (const Produto& p : {a, b, c}) {
        definir(p, "IPI", "0");
        definir(p, "NCM", QString::fromLatin1(ncms[i++]));
    }
    entrarNaPagina(2);
    listar("IPI");
    Grid* g = ncm();
    clicarTitulo(g, 4);
    EXPECT_EQ(g->lastSortColumn(), 4);
    EXPECT_EQ(app().state.coluna_ordenacao, 4);
    // Column 4 is the NCM, so the order is "02011000" (b), "19053100" (c), "30049099" (a).
    EXPECT_EQ(codigos(g), (QStringList{b.codigo, c.codigo, a.codigo}));

    // Row 1 is b after the sort. If saving matched rows by the order in which they were first
    // listed, this IPI could end up on another product, so a is checked as well as b.
    digitar(g, 1, 7, "2");
    clicar(QStringLiteral("Command24(2)"));
    EXPECT_EQ(texto(b, "IPI"), "2");
    EXPECT_EQ(texto(b, "NCM"), "02011000");
    EXPECT_EQ(texto(a, "IPI"), "0");
    EXPECT_EQ(texto(a, "NCM"), "30049099");
}

TEST_F(PprodutoImpostosTest, Command29ListsTheCodesTheNewTableLacks) {
    for (const char* codigo : {"22021000", "02011000"})
        db().exec("INSERT INTO TESTAR_NCM (NCM) VALUES (?)", {QString::fromLatin1(codigo)});
    // Of these five, fora and comZero carry codes that TESTAR_NCM does not hold. An NCM of "0" or
    // empty is left out of the list even though the table lacks it too. The remaining products
    // have "22021000" from SetUp, which is why that code was inserted.
    const Produto naTabela = produto(1), fora = produto(5), zero = produto(8), vazio = produto(12),
                  comZero = produto(40);
    const struct {
        Produto p;
        const char* ncm;
    } dados[] = {{naTabela, "02011000"},
                 {fora, "99999999"},
                 {zero, "0"},
                 {vazio, ""},
                 {comZero, "01234567"}};
    for (const auto& d : dados)
        definir(d.p, "NCM", QString::fromLatin1(d.ncm));
    const QStringList esperado = ordenados({fora.codigo, comZero.codigo});

    QStringList lidos;
    for (const LinhaImposto& l : listarNcmForaDaTabela(db()))
        lidos << l.codigo;
    EXPECT_EQ(ordenados(lidos), esperado);

    entrarNaPagina(2);
    clicar(QStringLiteral("Command29"));
    EXPECT_EQ(ordenados(codigos(ncm())), esperado);
    EXPECT_EQ(ncm()->text(linhaDe(ncm(), comZero), 4), "01234567");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // Each product is looked up in the table through its index.
    const PlanoConsulta p = db().plano(consultaNcmForaDaTabela());
    EXPECT_TRUE(p.indices.contains("TESTAR_NCM_NCM")) << p.texto.toStdString();
    EXPECT_FALSE(p.varreduras.contains("TESTAR_NCM")) << p.texto.toStdString();

    // The corrected code saved from that list.
    digitar(ncm(), linhaDe(ncm(), fora), 4, "22021000");
    clicar(QStringLiteral("Command24(2)"));
    EXPECT_EQ(texto(fora, "NCM"), "22021000");
    clicar(QStringLiteral("Command29"));
    EXPECT_EQ(codigos(ncm()), QStringList{comZero.codigo});
}

TEST(ImpostosProdutoTest, ATypedValueThatIsNoNumberIsRefusedNamingRowAndColumn) {
    const struct {
        const char* coluna;
        const char* valor;
        bool aceito;
    } casos[] = {
        {"NCM", "02011000", true},  {"NCM", "", true},         {"NCM", "0201.10.00", false},
        {"NCM", "12A", false},      {"PIS", "1.65", true},     {"PIS", "1,65", true},
        {"PIS", "", true},          {"PIS", "abc", false},     {"PIS", "-1", false},
        {"COFINS", "7.6%", false},  {"IPI", " 5 ", true},      {"IPI", "1 2", false},
        {"CFOP", "5102", true},     {"CFOP", "", true},        {"CFOP", "5.102", false},
        {"CST/CSOSN", "060", true}, {"CST/CSOSN", "x", false}, {"CST/CSOSN", "-10", false},
    };
    for (const auto& c : casos) {
        // Starts from a record that is valid in every column, so the one value replaced through
        // alvo is the sole possible cause of a refusal. NCM and CFOP refuse a dot in these cases,
        // whereas PIS takes either a dot or a comma as decimal mark. Empty values pass, spaces
        // around a number are tolerated, and a space inside it, a minus sign or a percent sign is
        // refused.
        ImpostoDigitado d{"789000000001", "ARROZ", "GRAOS", "22021000", "1.65",
                          "7.6",          "0",     "5102",  "60"};
        const QString coluna = QString::fromLatin1(c.coluna);
        QString* alvo = coluna == "NCM"      ? &d.ncm
                        : coluna == "PIS"    ? &d.pis
                        : coluna == "COFINS" ? &d.cofins
                        : coluna == "IPI"    ? &d.ipi
                        : coluna == "CFOP"   ? &d.cfop
                                             : &d.genero;
        *alvo = QString::fromLatin1(c.valor);
        // The 7 is handed in just to be found again in the message. The refused value is quoted
        // there without its outer spaces.
        const QString motivo = recusaImposto(d, 7);
        if (c.aceito) {
            EXPECT_TRUE(motivo.isEmpty()) << c.coluna << " " << c.valor;
        } else {
            EXPECT_EQ(motivo, QStringLiteral("Linha 7, coluna \"%1\": \"%2\" não é um número "
                                             "válido.")
                                  .arg(coluna, QString::fromLatin1(c.valor).trimmed()))
                << c.coluna << " " << c.valor;
        }
    }
}

TEST_F(PprodutoImpostosTest, ARefusedOrFailedSaveWritesNothing) {
    for (int i : {2, 6, 9})
        definir(produto(i), "GENERO", "0");
    entrarNaPagina(2);
    listar("CST/CSOSN");
    Grid* g = ncm();
    ASSERT_EQ(g->maxRows(), 3);
    const int primeira = linhaDe(g, produto(2));
    // Picks a row other than the one of product 2: for row 1 or 3 it gives 2, for row 2 it gives
    // 3. One good edit and one bad edit on different rows show that the bad one also holds back
    // the good one.
    const int ruim = primeira == 2 ? 3 : 2;
    digitar(g, primeira, 2, "OUTRA DESCRICAO");
    digitar(g, ruim, 5, "abc");
    const QStringList antes = produtos();

    clicar(QStringLiteral("Command24(2)"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(
        store.dialogs().messages[0].text,
        QStringLiteral("Linha %1, coluna \"PIS\": \"abc\" não é um número válido.").arg(ruim));
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(produtos(), antes);
    // What was typed stays, to be corrected.
    EXPECT_EQ(g->maxRows(), 3);
    EXPECT_EQ(g->text(ruim, 5), "abc");

    // The last row written fails after the other was written: none stays written.
    digitar(g, ruim, 5, "1");
    // With "abc" replaced by "1" the save passes the checks and reaches the database. The refusal
    // is tied to the lower of the two edited rows, for example row 2 when they are rows 1 and 2.
    // Saving from top to bottom has then already written one product when the other fails, and the
    // snapshot shows that write undone.
    const QString ultimo = g->text(std::max(primeira, ruim), 1).left(12);
    test::recusar(db(), "PRODUTOS", "UPDATE", "disco cheio",
                  QStringLiteral("OLD.COD_PRODUTO = '%1'").arg(ultimo));
    store.dialogs().clear();
    clicar(QStringLiteral("Command24(2)"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages[0];
    EXPECT_TRUE(m.text.startsWith("Ocorreu o erro: ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("disco cheio")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(ultimo)) << m.text.toStdString();
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(produtos(), antes);
    EXPECT_EQ(g->maxRows(), 3);

    test::permitir(db(), "PRODUTOS");
    store.dialogs().clear();
    // The same grid is saved again without typing anything, which proves that the failed attempt
    // lost none of the edits.
    clicar(QStringLiteral("Command24(2)"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"PRONTO."});
    EXPECT_EQ(texto(produto(2), "DESCRICAO"), "OUTRA DESCRICAO");
}

TEST_F(PprodutoImpostosTest, OperatorsWhoMayNotSaveProductsCannotSaveEitherList) {
    const Produto p = produto(5);
    definir(p, "UNIT1", 1);
    definir(p, "NCM", "");
    const QStringList antes = produtos();
    const struct {
        int nivel;
        const char* alterar1;
    } casos[] = {{0, ""}, {2, "13"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nivel);
        nivel(c.nivel, c.alterar1);
        // The saving functions are called without the window, so their own permission check is
        // tested apart from the disabled buttons. Both must refuse at level 0, and also at level 2
        // when programa_alterar holds "13".
        const ResultadoFicha s = gravarSupervisor(app(), {{p.celula(), false}});
        const ResultadoFicha i = gravarImpostos(
            app(), {{p.celula(), "X", "Y", "22021000", "1", "1", "1", "5102", "60"}});
        for (const ResultadoFicha& r : {s, i}) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.mensagem, "Operador sem permissão para alterar produtos.");
            EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
        }
        EXPECT_EQ(produtos(), antes);
    }

    // Level 0 lists and marks on screen; both "Gravar" buttons stay off.
    nivel(0);
    entrarNaPagina(1);
    ASSERT_EQ(supervisor()->maxRows(), 1);
    EXPECT_TRUE(botao(QStringLiteral("Command20(0)"))->isEnabled());
    EXPECT_FALSE(botao(QStringLiteral("Command20(1)"))->isEnabled());
    clicar(QStringLiteral("Command20(0)"));
    // QPushButton::click does nothing on a disabled button, so the cleared mark stays on screen
    // and the final snapshot still finds it stored.
    clicar(QStringLiteral("Command20(1)"));
    entrarNaPagina(2);
    listar("NCM");
    ASSERT_EQ(ncm()->maxRows(), 1);
    digitar(ncm(), 1, 4, "22021000");
    EXPECT_FALSE(botao(QStringLiteral("Command24(2)"))->isEnabled());
    clicar(QStringLiteral("Command24(2)"));
    EXPECT_EQ(produtos(), antes);
    // The row is still listed; a save that had gone through would have emptied the grid.
    EXPECT_EQ(ncm()->maxRows(), 1);
}

TEST_F(PprodutoImpostosTest, BothListsPrintUnderTheirTitles) {
    const Produto a = produto(4), b = produto(9);
    definir(a, "UNIT1", 1);
    definir(b, "CFOP", "0");
    entrarNaPagina(1);
    store.dialogs().printer(pdf("supervisor"));
    clicar(QStringLiteral("Command20(2)"));
    ASSERT_TRUE(QFileInfo::exists(pdf("supervisor")));
    QString t = test::textoDoPdf(pdf("supervisor"));
    // Just the first 20 characters of the description are looked for, so the check does not depend
    // on how the rest of a long text is laid out.
    for (const QString& e :
         {QStringLiteral("LOJA TESTE"), QStringLiteral("Produtos que pedem supervisor nos pdvs"),
          a.celula(), a.descricao.left(20)})
        EXPECT_TRUE(t.contains(e)) << e.toStdString();

    entrarNaPagina(2);
    listar("CFOP");
    store.dialogs().printer(pdf("ncm"));
    clicar(QStringLiteral("Command24(1)"));
    t = test::textoDoPdf(pdf("ncm"));
    for (const QString& e : {QStringLiteral("Produtos sem NCM"), b.celula(), b.descricao.left(20)})
        EXPECT_TRUE(t.contains(e)) << e.toStdString();
    // Product a has its CFOP and was on the supervisor list alone, so finding it here would mean
    // that the rows of the wrong list were printed.
    EXPECT_FALSE(t.contains(a.celula()));

    // No printer chosen: nothing printed.
    store.dialogs().printer(QString());
    clicar(QStringLiteral("Command24(1)"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoImpostosTest, TheRecordLeadsToBothPagesWithTheirControls) {
    abrir();
    filho<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(6);
    auto* sstab4 = filho<QTabWidget>(QStringLiteral("SSTab4"));
    ASSERT_EQ(sstab4->count(), 3);
    EXPECT_EQ(sstab4->tabText(1), "Produtos com Supervisor");
    EXPECT_EQ(sstab4->tabText(2), "Sem NCM/PIS/COFINS/IPI/CFOP");
    const struct {
        const char* nome;
        const char* texto;
    } botoes[] = {{"Command20(0)", "Desmarcar todos"},
                  {"Command20(1)", "Gravar"},
                  {"Command20(2)", "Imprimir"},
                  {"Command24(0)", "Listar"},
                  {"Command24(1)", "Imprimir"},
                  {"Command24(2)", "Gravar"},
                  {"Command29", "Listar os NCM que NÃO existem na tabela nova"}};
    for (const auto& b : botoes)
        EXPECT_EQ(botao(QString::fromLatin1(b.nome))->text(), QString::fromUtf8(b.texto));
    QWidget* pagina = sstab4->widget(2);
    // Searching from the page and not from the window also proves that the label sits on this tab.
    auto* label6 = pagina->findChild<QLabel*>(QStringLiteral("Label6"));
    ASSERT_NE(label6, nullptr);
    EXPECT_EQ(label6->text().toStdString(),
              "ATENÇÃO, QUALQUER MUDANÇA NAS LINHAS BRANCAS SERÃO GRAVADAS.");
    auto* label33 = pagina->findChild<QLabel*>(QStringLiteral("Label1(33)"));
    ASSERT_NE(label33, nullptr);
    EXPECT_EQ(label33->text(), "Para ordenar, clique no título da coluna desejada.");
    const QStringList titulos = {"Código", "Descrição", "Grupo", "NCM",      "PIS",
                                 "COFINS", "IPI",       "CFOP",  "CST/CSOSN"};
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(ncm()->text(0, c), titulos[c - 1]);

    // The pages as an operator walks them: marks, then the NCM list.
    const Produto p = produto(12);
    definir(p, "UNIT1", 1);
    definir(p, "NCM", QVariant(QMetaType(QMetaType::QString)));
    sstab4->setCurrentIndex(1);
    ASSERT_EQ(codigos(supervisor()), QStringList{p.codigo});
    sstab4->setCurrentIndex(2);
    // Entering the page turned the NULL into "". The list button is then pressed without touching
    // the combo, since "NCM" is chosen on entry.
    EXPECT_FALSE(coluna(p.codigo, "NCM").isNull());
    EXPECT_EQ(texto(p, "NCM"), "");
    clicar(QStringLiteral("Command24(0)"));
    ASSERT_EQ(codigos(ncm()), QStringList{p.codigo});
    EXPECT_EQ(ncm()->text(1, 4), "");
    sstab4->setCurrentIndex(0);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
}

// Another machine changes and removes listed products between the listing and "Gravar": only the
// cells typed here are written, each over the value read; a product whose typed column the other
// machine changed, or that it removed, is named, left as it left it, and the list is read again.
TEST_F(PprodutoImpostosTest, GravarWritesOnlyOverWhatWasReadAndNamesWhatAnotherMachineChanged) {
    const Produto a = produto(4), b = produto(11), c = produto(20), d = produto(33);
    for (const Produto& p : {a, b, c, d})
        definir(p, "CFOP", "");
    entrarNaPagina(2);
    listar("CFOP");
    Grid* g = ncm();
    ASSERT_EQ(g->maxRows(), 4);
    digitar(g, linhaDe(g, a), 5, "0,5");
    digitar(g, linhaDe(g, b), 5, "0,7");
    digitar(g, linhaDe(g, c), 8, "5405");
    // The second machine is opened after the listing and the typing, so that its writes fall
    // between what was read here and what is saved here. It has its own application and its own
    // access to the database.
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    Database& o = outra.app.mercado();
    // Four kinds of meeting: on a the two machines change different columns and both changes stay;
    // on b both change PIS and the other machine's "9" stands; c is gone; d was changed there but
    // not typed on here, so it is not a conflict.
    const struct {
        const Produto& p;
        const char* sql;
    } laFora[] = {
        {a, "UPDATE PRODUTOS SET COFINS = '3' WHERE COD_PRODUTO = ?"},
        {b, "UPDATE PRODUTOS SET PIS = '9' WHERE COD_PRODUTO = ?"},
        {c, "DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"},
        {d, "UPDATE PRODUTOS SET NCM = '04012010' WHERE COD_PRODUTO = ?"},
    };
    for (const auto& f : laFora)
        o.exec(QString::fromLatin1(f.sql), {f.p.codigo});

    store.dialogs().clear();
    clicar(QStringLiteral("Command24(2)"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const QString aviso = store.dialogs().messages[0].text;
    ASSERT_TRUE(aviso.startsWith(mensagemOutraMaquinaProdutos())) << aviso.toStdString();
    // After the fixed opening text the message carries one "code description" entry per line.
    // Cutting off the opening and splitting gives the products named, and d must not be among
    // them.
    const QStringList nomeados = aviso.mid(mensagemOutraMaquinaProdutos().size()).split('\n');
    EXPECT_EQ(ordenados(nomeados),
              ordenados({b.codigo + ' ' + b.descricao, c.codigo + ' ' + c.descricao}));
    EXPECT_EQ(texto(a, "PIS"), "0.5");
    EXPECT_EQ(texto(a, "COFINS"), "3");
    EXPECT_EQ(texto(b, "PIS"), "9");
    EXPECT_EQ(texto(d, "NCM"), "04012010");
    // Listed again as stored now: the products still without a CFOP.
    EXPECT_EQ(ordenados(codigos(g)), ordenados({a.codigo, b.codigo, d.codigo}));
}

// Another machine clears or removes a listed product's supervisor mark while it is cleared here:
// the mark read is the one written over, those left out are named and the list is read again.
TEST_F(PprodutoImpostosTest, ClearingMarksNamesTheProductsAnotherMachineChanged) {
    const Produto a = produto(2), b = produto(7), c = produto(30);
    for (const Produto& p : {a, b, c})
        definir(p, "UNIT1", 1);
    entrarNaPagina(1);
    Grid* g = supervisor();
    ASSERT_EQ(g->maxRows(), 3);
    // The marks of a and b are cleared here and that of c is left on, so c is the one product
    // expected after the new reading.
    for (const Produto& p : {a, b})
        marcar(g, linhaDe(g, p), 3, false);
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?", {b.codigo});

    store.dialogs().clear();
    clicar(QStringLiteral("Command20(1)"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text,
              mensagemOutraMaquinaProdutos() + b.codigo + ' ' + b.descricao);
    // A conflict leaves out just the product concerned: a is still saved although b could not be.
    // A value that fails the checks, by contrast, holds back the whole save.
    EXPECT_EQ(coluna(a.codigo, "UNIT1").toInt(), 0);
    EXPECT_EQ(codigos(g), QStringList{c.codigo});
}

// A CSOSN on a store outside Simples Nacional is refused by the grid as by the record: nothing of
// the save is stored.
TEST_F(PprodutoImpostosTest, ACodeTheStoresRegimeRefusesStoresNothing) {
    item(64, QString());
    const Produto a = produto(4), b = produto(11);
    for (const Produto& p : {a, b})
        definir(p, "CFOP", "");
    entrarNaPagina(2);
    listar("CFOP");
    Grid* g = ncm();
    // A valid edit on another product goes along with the refused code, so that a partial save
    // would show in the description of a.
    digitar(g, linhaDe(g, a), 2, "OUTRA DESCRICAO");
    digitar(g, linhaDe(g, b), 9, "102");
    clicar(QStringLiteral("Command24(2)"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.endsWith(
        "CST não permitido para Lucro Real, Permitidos: 00,10,20,30,40,41,50,51,60,70,90."))
        << store.dialogs().messages[0].text.toStdString();
    EXPECT_EQ(texto(a, "DESCRICAO"), a.descricao);
    EXPECT_NE(texto(b, "GENERO"), "102");
}

// Codes shorter than 12 digits, as the new-product register leaves them until the daily pass:
// "Código" glues the check digit on, so X's cell reads as Y's code.
class PprodutoImpostosCurtosTest : public PprodutoImpostosTest {
protected:
    void SetUp() override {
        PprodutoImpostosTest::SetUp();
        for (const auto& [codigo, digito, descricao] :
             {std::tuple{"1234", "5", "AAAA CURTO X"}, std::tuple{"12345", "8", "AAAA CURTO Y"}})
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, NCM, PIS, "
                      "COFINS, IPI, CFOP, GENERO, UNIT1, METODO, ETIQUETAS) VALUES (?, ?, ?, "
                      "'CURTOS', '22021000', '1.65', '7.6', '5', '', '60', 1, 2, 0)",
                      {codigo, digito, descricao});
    }
    // The code cell cannot tell the two products apart, so rows are found by their description.
    // The result 0 means that the row is absent, as row 0 holds the titles.
    static int linhaDaDescricao(const Grid* g, const QString& descricao) {
        for (int r = 1; r <= g->maxRows(); ++r)
            if (g->text(r, 2) == descricao) return r;
        return 0;
    }
    QString de(const char* codigo, const char* nome) {
        return coluna(QString::fromLatin1(codigo), QString::fromLatin1(nome)).toString();
    }
};

TEST_F(PprodutoImpostosCurtosTest, AClearedSupervisorMarkIsSavedOnItsOwnProduct) {
    entrarNaPagina(1);
    Grid* g = supervisor();
    const int x = linhaDaDescricao(g, "AAAA CURTO X");
    ASSERT_GT(x, 0);
    EXPECT_EQ(g->text(x, 1), "12345");
    test::clicarCelula(g, x, 3);
    ASSERT_FALSE(g->isChecked(x, 3));
    test::clicar(janela(), QStringLiteral("Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    // The save has to know the product from something other than the text of its cell: taking
    // "12345" from the screen would have cleared the mark of Y and left X as it was.
    EXPECT_EQ(de("1234", "UNIT1"), "0");
    EXPECT_EQ(de("12345", "UNIT1"), "1");
    EXPECT_EQ(linhaDaDescricao(g, "AAAA CURTO X"), 0);

    const int y = linhaDaDescricao(g, "AAAA CURTO Y");
    ASSERT_GT(y, 0);
    test::clicarCelula(g, y, 3);
    test::clicar(janela(), QStringLiteral("Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(de("12345", "UNIT1"), "0");
    EXPECT_EQ(g->maxRows(), 0);
}

TEST_F(PprodutoImpostosCurtosTest, TaxesTypedOnAShortCodeAreSavedOnItsOwnProduct) {
    entrarNaPagina(2);
    listar("CFOP");
    Grid* g = ncm();
    ASSERT_EQ(g->maxRows(), 2);
    const int x = linhaDaDescricao(g, "AAAA CURTO X");
    ASSERT_GT(x, 0);
    test::digitarNaCelula(g, x, 8, "5405");
    test::digitarNaCelula(g, x, 4, "04012010");
    test::clicar(janela(), QStringLiteral("Gravar"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"PRONTO."});
    EXPECT_EQ(de("1234", "CFOP"), "5405");
    EXPECT_EQ(de("1234", "NCM"), "04012010");
    EXPECT_EQ(de("1234", "DESCRICAO"), "AAAA CURTO X");
    // The values typed on X must not show up on Y, whose code is what the cell of X displays.
    EXPECT_EQ(de("12345", "CFOP"), "");
    EXPECT_EQ(de("12345", "NCM"), "22021000");
    EXPECT_EQ(de("12345", "DESCRICAO"), "AAAA CURTO Y");
}

TEST_F(PprodutoImpostosCurtosTest, TheTaxPrintoutPrintsEachShortCodedProductAsStored) {
    entrarNaPagina(2);
    listar("CFOP");
    ASSERT_EQ(ncm()->maxRows(), 2);
    store.dialogs().printer(pdf("curtos"));
    test::clicar(janela(), QStringLiteral("Imprimir"));
    const QString t = test::textoDoPdf(pdf("curtos"));
    // A printout that looked its products up by the text of the cell would find Y for both rows,
    // printing it twice and X not at all. Counting the occurrences catches this where a plain
    // contains would not for Y.
    EXPECT_EQ(t.count("AAAA CURTO X"), 1) << t.toStdString();
    EXPECT_EQ(t.count("AAAA CURTO Y"), 1) << t.toStdString();
}

TEST_F(PprodutoImpostosTest, StoredValuesTheOperatorDidNotTypeAreNeitherCheckedNorWritten) {
    // What an import or an older version stored: a description longer than the record's box, a
    // CFOP with its dot, a CST outside the store's regime, a group no longer registered, none.
    const struct {
        const char* coluna;
        QString guardado;
    } casos[] = {
        {"DESCRICAO", "CERVEJA PILSEN PREMIUM PURO MALTE LATA 350ML PACK 12 UNIDADES"},
        {"CFOP", "5.102"},
        {"GENERO", "102"},
        {"GRUPO", "GRUPO EXTINTO"},
        {"GRUPO", " "},
    };
    const Produto a = produto(4), b = produto(5);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        // Both products are put back on the NCM list in each round, because the previous round's
        // save gave b its code. Product a carries the odd stored value and is listed but not typed
        // on; the edit is on b.
        for (const Produto& p : {a, b})
            definir(p, "NCM", "");
        definir(a, QString::fromLatin1(c.coluna), c.guardado);
        const QStringList antes = produtos(b.codigo);
        store.dialogs().clear();
        entrarNaPagina(2);
        listar("NCM");
        Grid* g = ncm();
        ASSERT_EQ(g->maxRows(), 2);
        test::digitarNaCelula(g, linhaDe(g, b), 4, "22021000");
        test::clicar(janela(), QStringLiteral("Gravar"));
        EXPECT_EQ(store.dialogs().texts(), QStringList{"PRONTO."});
        EXPECT_EQ(texto(b, "NCM"), "22021000");
        EXPECT_EQ(produtos(b.codigo), antes);
        // Takes the regular value back from product 7, which no case alters, so that the next
        // round starts with a single odd value again.
        definir(a, QString::fromLatin1(c.coluna), coluna(produto(7).codigo, c.coluna));
    }
}

TEST_F(PprodutoImpostosTest, ATypedDescriptionOrGroupIsCheckedAsTheRecordChecksIt) {
    const QString longa = "DESCRICAO MUITO LONGA COM MAIS DE QUARENTA CARACTERES XYZ";
    // The length limit is tested on both sides: the long text is refused and its first 40
    // characters are stored. A typed blank group is quoted as "" because the space is trimmed
    // before the message is built.
    const struct {
        int coluna;
        QString digitado;
        QString recusa; // empty: stored
        const char* gravada;
        QString valor;
    } casos[] = {
        {2, " ", "coluna \"Descrição\": precisa ser preenchida.", "DESCRICAO", {}},
        {2, longa, "coluna \"Descrição\": aceita até 40 caracteres.", "DESCRICAO", {}},
        {2, longa.left(40), {}, "DESCRICAO", longa.left(40)},
        {3,
         "GRUPO QUE NAO EXISTE",
         "coluna \"Grupo\": \"GRUPO QUE NAO EXISTE\" não está cadastrado.",
         "GRUPO",
         {}},
        {3, " ", "coluna \"Grupo\": \"\" não está cadastrado.", "GRUPO", {}},
        // A registered group typed in other letters is stored as registered.
        {3, "bebidas", {}, "GRUPO", "BEBIDAS"},
    };
    const Produto a = produto(4), b = produto(5);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        for (const Produto& p : {a, b})
            definir(p, "CFOP", "");
        // Gives b a group other than the one typed in the last case, so that finding "BEBIDAS"
        // afterwards proves a write.
        definir(b, "GRUPO", "LIMPEZA");
        const QStringList antes = produtos();
        store.dialogs().clear();
        entrarNaPagina(2);
        listar("CFOP");
        Grid* g = ncm();
        ASSERT_EQ(g->maxRows(), 2);
        // A valid edit on the other product: it must be stored when the case is accepted and held
        // back when the case is refused.
        test::digitarNaCelula(g, linhaDe(g, a), 8, "5102");
        test::digitarNaCelula(g, linhaDe(g, b), c.coluna, c.digitado);
        test::clicar(janela(), QStringLiteral("Gravar"));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(store.dialogs().messages[0].text, "PRONTO.");
            EXPECT_EQ(texto(b, QString::fromLatin1(c.gravada)), c.valor);
            EXPECT_EQ(texto(a, "CFOP"), "5102");
        } else {
            EXPECT_EQ(store.dialogs().messages[0].text,
                      QStringLiteral("Linha %1, ").arg(linhaDe(g, b)) + c.recusa);
            EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
            EXPECT_EQ(produtos(), antes);
            EXPECT_EQ(g->maxRows(), 2);
        }
    }
}

TEST_F(PprodutoImpostosTest, EveryWriterOfTheDescriptionOrGroupIsRefusedWhatTheRecordRefuses) {
    const Produto p = produto(4), longo = produto(5);
    definir(longo, "DESCRICAO", QString(45, QLatin1Char('X')));
    // The description that is refused for its length has 41 characters and the accepted one 40. A
    // blank group passes here, although the grid refuses one that was typed, and "bebidas" passes
    // in spite of its small letters.
    const struct {
        const char* atribuicao;
        QString regra; // empty: accepted
    } casos[] = {
        {"DESCRICAO = ' '", "O campo \"Descrição\" precisa ser preenchido."},
        {"DESCRICAO = 'ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJK'",
         "O campo \"Descrição\" aceita até 40 caracteres."},
        {"GRUPO = 'GRUPO QUE NAO EXISTE'", "Este grupo não está cadastrado!"},
        {"GRUPO = 'bebidas'", {}},
        {"GRUPO = ' '", {}},
        {"DESCRICAO = 'ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ'", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.atribuicao);
        Transaction t(db());
        // The checker is built before the write and asked after it, and the order counts: longo
        // had its 45 characters beforehand and is let through although its row is updated, while
        // an overlong description newly written to p is refused.
        ConferenciaProdutos conferencia(db(), app().state, {p.codigo, longo.codigo},
                                        kRegraCadastro);
        db().exec(QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ?")
                      .arg(QLatin1String(c.atribuicao)),
                  {p.codigo});
        // A row stored long before the writer came is no change of it.
        db().exec("UPDATE PRODUTOS SET PRECOVENDA = PRECOVENDA + 1 WHERE COD_PRODUTO = ?",
                  {longo.codigo});
        if (c.regra.isEmpty()) {
            EXPECT_NO_THROW(conferencia.conferir());
        } else {
            // The exception is caught by hand because its rule and product code have to be
            // compared; a call that does not throw is reported as a failure.
            try {
                conferencia.conferir();
                ADD_FAILURE() << "accepted";
            } catch (const ProdutoRecusado& e) {
                EXPECT_EQ(e.regra, c.regra);
                EXPECT_EQ(e.codigo.trimmed(), p.codigo);
            }
        }
    }
}

TEST_F(PprodutoImpostosTest, OpeningTheTaxPageWritesNothingForAnOperatorWhoMayNotSaveProducts) {
    const Produto a = produto(4);
    definir(a, "PIS", QVariant(QMetaType(QMetaType::QString)));
    definir(a, "COFINS", "");
    definir(a, "NCM", QVariant(QMetaType(QMetaType::QString)));
    const QStringList antes = produtos();
    nivel(0);
    abrir();
    test::clicarAba(janela(), QStringLiteral("Diversos"));
    test::clicarAba(janela(), QStringLiteral("Sem NCM/PIS/COFINS/IPI/CFOP"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(produtos(), antes);
    EXPECT_TRUE(coluna(a.codigo, "PIS").isNull());
    EXPECT_TRUE(coluna(a.codigo, "NCM").isNull());
    // The listing still finds what is missing.
    for (const char* entrada : {"PIS", "COFINS", "NCM"}) {
        // Nothing was filled in on entry for this operator, so the lists must find a NULL PIS, an
        // empty COFINS and a NULL NCM as they stand in the table.
        listar(QString::fromLatin1(entrada));
        EXPECT_EQ(codigos(ncm()), QStringList{a.codigo}) << entrada;
    }
}

TEST_F(PprodutoImpostosTest, BothPrintoutsPrintTheStoredRowsNotTheScreen) {
    const Produto a = produto(4), b = produto(9);
    definir(a, "NCM", "");
    entrarNaPagina(2);
    listar("NCM");
    Grid* g = ncm();
    ASSERT_EQ(g->maxRows(), 1);
    // Typed and deliberately not saved, so the screen and the table differ when the button is
    // pressed.
    test::digitarNaCelula(g, 1, 4, "99887766");
    test::digitarNaCelula(g, 1, 2, "DESCRICAO NAO GRAVADA");
    store.dialogs().printer(pdf("ncm"));
    test::clicar(janela(), QStringLiteral("Imprimir"));
    QString t = test::textoDoPdf(pdf("ncm"));
    EXPECT_TRUE(t.contains(a.celula()));
    EXPECT_TRUE(t.contains(a.descricao.left(20))) << t.toStdString();
    EXPECT_FALSE(t.contains("99887766"));
    EXPECT_FALSE(t.contains("DESCRICAO NAO GRAVADA"));
    // What was typed stays on screen, to be saved.
    EXPECT_EQ(g->text(1, 4), "99887766");

    // A mark cleared on screen and not saved still prints as stored.
    for (const Produto& p : {a, b})
        definir(p, "UNIT1", 1);
    entrarNaPagina(1);
    Grid* s = supervisor();
    ASSERT_EQ(s->maxRows(), 2);
    // Clears the mark of a on screen alone; the row is looked up by product because both marked
    // products are listed.
    test::clicarCelula(s, linhaDe(s, a), 3);
    ASSERT_FALSE(s->isChecked(linhaDe(s, a), 3));
    store.dialogs().printer(pdf("supervisor"));
    test::clicar(janela(), QStringLiteral("Imprimir"));
    t = test::textoDoPdf(pdf("supervisor")).simplified();
    // simplified() turns each run of white space into one space, so that a row can be matched as
    // cell, description and mark in sequence. The final "1" is the stored UNIT1, expected for a
    // too in spite of its cleared mark on screen.
    for (const Produto& p : {a, b})
        EXPECT_TRUE(t.contains(p.celula() + " " + p.descricao + " 1")) << t.toStdString();
    EXPECT_EQ(coluna(a.codigo, "UNIT1").toInt(), 1);
}

} // namespace
