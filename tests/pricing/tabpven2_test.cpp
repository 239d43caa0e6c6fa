#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/TABPVEN2.h"
#include "pricing/janelas_precos.h"
#include "pricing/tabela_vendedores.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Prices are text and pass through Money::readNumber and toDb on insertion, which turns "2.5" into
// the stored 25000.
struct ProdutoTabpven2 {
    const char* codigo;
    const char* digito;
    const char* descricao;
    const char* grupo;
    const char* unidade;
    const char* venda;
    const char* custo;
    double estoque;
};

// Inserted in neither code nor description order, so a sorted listing cannot come from the
// insertion order alone. Sorted either way these three come out as 101, 102, 103, which puts SUCO
// on row 3, the row most edits aim at. One product has no stock and another no price, which the
// print filters need.
const ProdutoTabpven2 kProdutosTabpven2[] = {
    {"000000000103", "3", "SUCO", "BEBIDAS", "UN", "10", "6", 5},
    {"000000000101", "1", "AGUA MINERAL", "BEBIDAS", "CX", "2.5", "1.2", 0},
    {"000000000102", "2", "BISCOITO", "D'OURO", "PC", "0", "1", 3},
};

class Tabpven2Test : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        int codigo = 0;
        for (const char* g : {"D'OURO", "BEBIDAS"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {++codigo, QString::fromUtf8(g)});
        for (const ProdutoTabpven2& p : kProdutosTabpven2)
            inserir(p);
        // History rows and page headings carry this moment, so the tests can compare 2026-03-10
        // 09:30:00 and 10/03/2026 literally.
        store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)));
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {QStringLiteral("TABPVEN2"), QStringLiteral("pproduto")};
    }

    // METODO 0, IMPRESSO 1 and ETIQUETAS 0 are the starting state; the tests recognise what kind
    // of edit was stored by how these three change.
    void inserir(const ProdutoTabpven2& p) {
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                  "PRECOVENDA, PRECOCOMPRA, ESTOQUEATUAL, FORNECEDOR, METODO, IMPRESSO, "
                  "ETIQUETAS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'ACME', 0, 1, 0)",
                  {QString::fromLatin1(p.codigo), QString::fromLatin1(p.digito),
                   QString::fromUtf8(p.descricao), QString::fromUtf8(p.grupo),
                   QString::fromLatin1(p.unidade),
                   Money::readNumber(QString::fromLatin1(p.venda)).toDb(),
                   Money::readNumber(QString::fromLatin1(p.custo)).toDb(), p.estoque});
    }

    TABPVEN2* abrir() { return mostrar<TABPVEN2>(QStringLiteral("TABPVEN2")); }

    // DESCRICAO, PRECOVENDA, METODO, IMPRESSO, ETIQUETAS of a product.
    QStringList produto(const QString& codigo) {
        // The fields of the row come back joined by "|" in a single string, so one comparison
        // covers the price and the three status columns together.
        return test::linhasDaConsulta(
            db(),
            "SELECT DESCRICAO, PRECOVENDA, METODO, IMPRESSO, ETIQUETAS FROM PRODUTOS "
            "WHERE COD_PRODUTO = ?",
            {codigo});
    }
    QStringList historico() {
        return test::linhasDaConsulta(
            db(), "SELECT CODIGO, DESCRICAO, FORNECEDOR, DATA, PRECOVENDAANTERIOR, "
                  "PRECOCUSTOANTERIOR, PRECOVENDAATUAL, PRECOCUSTOATUAL FROM TODOSOSPRECOS");
    }
};

// Compares the whole label, ampersand included, and returns the first match, or nullptr when no
// button has that text. The percentage test clicks the result directly, so the label must exist
// there.
QPushButton* botaoTabpven2(QWidget* w, const QString& texto) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == texto) return b;
    return nullptr;
}

// Grid rows as expected: code and digit, description, unit, sale price, cost, stock. Money has two
// decimals, while stock is shown plain.
const QString kSucoTabpven2 = "000000000103-3|SUCO|UN|10.00|6.00|5";
const QString kAguaTabpven2 = "000000000101-1|AGUA MINERAL|CX|2.50|1.20|0";
const QString kBiscoitoTabpven2 = "000000000102-2|BISCOITO|PC|0.00|1.00|3";

TEST_F(Tabpven2Test, OpensInDescriptionOrderAndListsLaterInCodeOrder) {
    TABPVEN2* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Tabela de Preços de Venda para Vendedores Externos");
    QStringList itens;
    for (int i = 0; i < w->Combo1->count(); ++i)
        itens << w->Combo1->itemText(i);
    EXPECT_EQ(itens, (QStringList{"(Todos)", "BEBIDAS", "D'OURO"}));
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_TRUE(w->Option2[1]->isChecked());
    EXPECT_EQ(w->Command2->text(), "&Recalcular");
    EXPECT_EQ(w->Command1[4]->objectName(), "Command1(4)");
    Grid* g = w->grade();
    QStringList titulos;
    for (int c = 1; c <= g->maxCols(); ++c)
        titulos << g->text(0, c);
    EXPECT_EQ(titulos,
              (QStringList{"Código", "Descrição", "Unidade", "Venda ", "Custo", "Qtd.Atual"}));
    EXPECT_EQ(test::linhasDaGrade(*g),
              (QStringList{kAguaTabpven2, kBiscoitoTabpven2, kSucoTabpven2}));

    w->Command1[2]->click();
    EXPECT_EQ(test::linhasDaGrade(*g),
              (QStringList{kAguaTabpven2, kBiscoitoTabpven2, kSucoTabpven2}));
    // A group click lists its products in code order and empties the percentage.
    w->Text1->setText("10");
    w->Combo1->setCurrentIndex(1);
    // QComboBox sends activated for a choice made by the user and not for setCurrentIndex, so the
    // signal is emitted by hand to run what a click on the group would run.
    emit w->Combo1->activated(1);
    EXPECT_EQ(test::linhasDaGrade(*g), (QStringList{kAguaTabpven2, kSucoTabpven2}));
    EXPECT_TRUE(w->Text1->text().isEmpty());
    // The group is bound: the apostrophe lists its product.
    w->Combo1->setCurrentIndex(2);
    emit w->Combo1->activated(2);
    EXPECT_EQ(test::linhasDaGrade(*g), QStringList{kBiscoitoTabpven2});
}

// Each click works on the figure already in the cell, so two clicks compound: 10.00 at 10 percent
// goes to 11.00 and then 12.10, and 2.50 goes to 2.75 and then 3.025, shown as 3.03. An empty,
// zero or negative percentage leaves the column as it is, and a zero price stays zero. Only the
// column chosen in Option1 moves: with the cost chosen, 6.00 becomes 7.26 and the sale prices
// hold.
TEST_F(Tabpven2Test, RecalcularRaisesTheChosenColumnOnTheGridOnly) {
    TABPVEN2* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    struct Caso {
        const char* percentual;
        bool custo;
        QStringList venda; // column 4 after each of two clicks, rows in description order
        QStringList custos;
    };
    const Caso casos[] = {
        {"", false, {"2.50", "0.00", "10.00"}, {"1.20", "1.00", "6.00"}},
        {"0", false, {"2.50", "0.00", "10.00"}, {"1.20", "1.00", "6.00"}},
        {"-5", false, {"2.50", "0.00", "10.00"}, {"1.20", "1.00", "6.00"}},
        {"10", false, {"3.03", "0.00", "12.10"}, {"1.20", "1.00", "6.00"}},
        {"10,5", false, {"3.05", "0.00", "12.21"}, {"1.20", "1.00", "6.00"}},
        {"10", true, {"2.50", "0.00", "10.00"}, {"1.45", "1.21", "7.26"}},
    };
    for (const Caso& c : casos) {
        // click() on a radio button that is already checked still emits clicked, so each case
        // starts from the stored prices and not from the ones the case before had raised.
        w->Option1[c.custo ? 1 : 0]->click(); // lists again
        w->Text1->setText(QString::fromLatin1(c.percentual));
        w->Command2->click();
        // Checked between the two clicks to pin the single step; the totals further down would not
        // show where the compounding began.
        if (QLatin1String(c.percentual) == QLatin1String("10") && !c.custo) {
            EXPECT_EQ(g->text(3, 4), "11.00");
        }
        w->Command2->click();
        QStringList venda, custo;
        for (int r = 1; r <= g->maxRows(); ++r) {
            venda << g->text(r, 4);
            custo << g->text(r, 5);
        }
        EXPECT_EQ(venda, c.venda) << c.percentual;
        EXPECT_EQ(custo, c.custos) << c.percentual;
    }
    // 100000 is the 10.00 of SUCO in ten-thousandths: after all the raises the product keeps its
    // price and the history is empty.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PRECOVENDA = 100000"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"), 0);
}

// The comma is the decimal mark, and when one is present the dot separates thousands: "1.000,5" is
// 1000.5 percent and takes 10.00 to 110.05. A dot alone is the decimal point, as in "7.25".
// Refused text gives one message that names the field and quotes what was typed, and the price
// stays as it was.
TEST_F(Tabpven2Test, TypedPercentageAndPriceAreReadOrRefusedWithAMessage) {
    struct Percentual {
        const char* digitado;
        const char* vendaSuco; // the sale cell of SUCO (10.00) after "&Recalcular"
        QStringList mensagens;
    };
    const Percentual percentuais[] = {
        {"10,5", "11.05", {}},
        {"1.000,5", "110.05", {}},
        {"abc", "10.00", {"Percentual do Vendedor: \"abc\" não é um número."}},
        {"-5", "10.00", {"Percentual do Vendedor: \"-5\" não pode ser negativo."}},
        {"99999999999999",
         "10.00",
         {"Percentual do Vendedor: \"99999999999999\" passa do maior valor aceito "
          "(999999.00)."}},
    };
    for (const Percentual& c : percentuais) {
        SCOPED_TRACE(c.digitado);
        TABPVEN2* w = abrir();
        ASSERT_NE(w, nullptr);
        // Emptied after the window has opened, so that only messages caused by the typing and the
        // click are compared.
        store.dialogs().clear();
        w->Text1->setFocus();
        QTest::keyClicks(w->Text1, QString::fromLatin1(c.digitado));
        botaoTabpven2(w, "&Recalcular")->click();
        EXPECT_EQ(w->grade()->text(3, 4), QString::fromLatin1(c.vendaSuco));
        EXPECT_EQ(store.dialogs().texts(), c.mensagens);
        // Unloaded at the end of each turn so that the next percentage is applied once to the
        // stored 10.00, not on top of the previous raise.
        app().windows().unload(QStringLiteral("TABPVEN2"));
    }

    // A price the percentage would carry past the largest one accepted leaves the grid alone.
    db().exec("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = '000000000101'",
              {Money::fromCents(99'999'999'999'999).toDb()});
    {
        // AGUA MINERAL now stands at the ceiling itself, 999999999999.99, so ten percent more
        // cannot be accepted and the message gives its code. SUCO would fit at 11.00 but stays at
        // 10.00 too: one row over the limit holds back the raise for the other rows.
        TABPVEN2* w = abrir();
        ASSERT_NE(w, nullptr);
        store.dialogs().clear();
        QTest::keyClicks(w->Text1, QStringLiteral("10"));
        botaoTabpven2(w, "&Recalcular")->click();
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{"O preço de 000000000101-1 passaria do maior valor aceito "
                              "(999999999999.99)."});
        EXPECT_EQ(w->grade()->text(3, 4), "10.00");
        app().windows().unload(QStringLiteral("TABPVEN2"));
    }

    struct Preco {
        const char* digitado;
        const char* celula; // the sale cell of SUCO after Return
        qint64 gravado;     // PRECOVENDA in ten-thousandths
        QStringList mensagens;
    };
    // The cases run in order on one open window and build on each other: the refused entries after
    // "12,5" expect 12.50 because the first case stored it. In the last two, 7,125 is kept as
    // 71250 and the cell shows 7.125; when blanks are then refused, the cell is filled from the
    // stored price, rounded to 7.13.
    const Preco precos[] = {
        {"12,5", "12.50", 125000, {}},
        {"abc", "12.50", 125000, {"Venda: \"abc\" não é um número."}},
        {"-3", "12.50", 125000, {"Venda: \"-3\" não pode ser negativo."}},
        {"1 5", "12.50", 125000, {"Venda: \"1 5\" não é um número."}},
        {"99999999999999",
         "12.50",
         125000,
         {"Venda: \"99999999999999\" passa do maior valor aceito (999999999999.99)."}},
        {"7.25", "7.25", 72500, {}},
        // Stored as typed, not cut to cents.
        {"7,125", "7.125", 71250, {}},
        // Blanks are no price: the stored one comes back.
        {"  ", "7.13", 71250, {"Venda: digite um valor."}},
    };
    TABPVEN2* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    ASSERT_EQ(w->grade()->text(3, 1), "000000000103-3");
    for (const Preco& c : precos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        test::digitarNaCelula(w->grade(), 3, 4, QString::fromLatin1(c.digitado));
        EXPECT_EQ(w->grade()->text(3, 4), QString::fromLatin1(c.celula));
        // The stored number is checked beside the cell because a cell filled from the database
        // shows two decimals and would hide a third.
        EXPECT_EQ(contar("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = '000000000103'"),
                  c.gravado);
        EXPECT_EQ(store.dialogs().texts(), c.mensagens);
    }
}

// Runs one product through successive edits, so each expected row carries what the earlier ones
// left. The last three fields are METODO, IMPRESSO and ETIQUETAS: 0|1|0 on insertion, 1|1|0 after
// a new description and 2|0|1 after a new sale price. The same price typed again puts METODO back
// to 1 and leaves the other two at 0 and 1.
TEST_F(Tabpven2Test, ARowEditStoresOnlyTheTypedCell) {
    TABPVEN2* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    ASSERT_EQ(g->text(3, 1), "000000000103-3");

    // A description with the price unchanged: METODO 1, no history.
    EXPECT_TRUE(editar(g, 3, 2, "SUCO DE UVA"));
    EXPECT_EQ(produto("000000000103"), QStringList{"SUCO DE UVA|100000|1|1|0"});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"), 0);

    // A raised column never reaches the product by an edit of the description.
    w->Text1->setText("10");
    w->Command2->click();
    EXPECT_EQ(g->text(3, 4), "11.00");
    EXPECT_TRUE(editar(g, 3, 2, "SUCO DE UVA 1L"));
    // PRECOVENDA is still 100000 although the price cell showed 11.00 just before the edit: the
    // typed column is written, not the whole grid row.
    EXPECT_EQ(produto("000000000103"), QStringList{"SUCO DE UVA 1L|100000|1|1|0"});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"), 0);

    // A sale price typed ("," as the decimal point): released with labels due, and its history.
    EXPECT_TRUE(editar(g, 3, 4, "12,5"));
    EXPECT_EQ(g->text(3, 4), "12.50");
    EXPECT_EQ(produto("000000000103"), QStringList{"SUCO DE UVA 1L|125000|2|0|1"});
    // The previous sale price is the stored 100000 and not the 11.00 left on the grid by the
    // raise. The cost is the same on both sides because the edit did not touch it.
    EXPECT_EQ(historico(), QStringList{"000000000103|SUCO DE UVA 1L|ACME|2026-03-10 09:30:00|"
                                       "100000|60000|125000|60000"});

    // The same price again: METODO 1, no new history row.
    EXPECT_TRUE(editar(g, 3, 4, "12.5"));
    // "12,5" and "12.5" are the same amount, 125000, so the second entry counts as unchanged even
    // though the typed text differs.
    EXPECT_EQ(produto("000000000103"), QStringList{"SUCO DE UVA 1L|125000|1|0|1"});
    EXPECT_EQ(historico().size(), 1);
}

TEST_F(Tabpven2Test, NothingIsStoredForAnEmptyCellATextPriceALockedCellOrALevelZeroOperator) {
    TABPVEN2* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    // The snapshot includes METODO, which an accepted edit sets to 1 or 2, so even a save that
    // kept the same description and price would be noticed.
    const QStringList antes = produto("000000000103");
    editar(g, 3, 2, "");
    // Blanks are no description: the listed one comes back.
    editar(g, 3, 2, "   ");
    EXPECT_EQ(g->text(3, 2), "SUCO");
    editar(g, 3, 4, "");
    editar(g, 3, 4, "abc");
    EXPECT_EQ(g->text(3, 4), "10.00"); // the stored price comes back
    editar(g, 3, 4, "-3");
    EXPECT_EQ(g->text(3, 4), "10.00");
    // The description (2) and the sale price (4) are the two columns left open to typing.
    for (int c : {1, 3, 5, 6})
        EXPECT_TRUE(g->isLocked(3, c)) << c;
    EXPECT_EQ(produto("000000000103"), antes);

    // A code no longer in the table stores nothing.
    EXPECT_EQ(gravarEdicaoVendedores(db(),
                                     {"999", QStringLiteral("X"), Money::fromReais(1), {}, {}},
                                     store.clock().now()),
              GravacaoVendedores::Ausente);

    app().windows().unload(QStringLiteral("TABPVEN2"));
    // The level is changed while the window is unloaded, so the next opening meets it. The grid
    // then refuses editing as a whole, and the 99 sent to the price cell reaches nothing.
    app().state.nivel_operador = 0;
    w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->grade()->isEditable());
    editar(w->grade(), 3, 4, "99");
    EXPECT_EQ(produto("000000000103"), antes);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"), 0);
}

// An edit is refused when the column it writes no longer holds what was listed; the cell then
// takes the other machine's value and one message says so. A change to a different column does not
// stand in the way: in the third case the cost has become 70000, the sale price is stored, and the
// history has 70000 as both previous and current cost.
TEST_F(Tabpven2Test, ACellAnotherMachineChangedSinceTheListingIsNotOverwritten) {
    // A second connection to the same shared file plays the other machine, apart from the
    // connection behind db().
    Database outra;
    ASSERT_TRUE(outra.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
    struct Caso {
        const char* nome;
        const char* outra; // written by the other machine after the listing
        int coluna;
        const char* digitado;
        bool recusado;
        const char* produto;   // DESCRICAO, PRECOVENDA, METODO, IMPRESSO, ETIQUETAS after it
        const char* historico; // its TODOSOSPRECOS row ("" when none)
        const char* celula;    // the typed cell after it
    };
    const Caso casos[] = {
        {"preço", "PRECOVENDA = 110000", 4, "12,5", true, "SUCO|110000|0|1|0", "", "11.00"},
        {"descrição", "DESCRICAO = 'SUCO DE UVA'", 2, "SUCO 1L", true, "SUCO DE UVA|100000|0|1|0",
         "", "SUCO DE UVA"},
        // A column the edit leaves alone: stored, the history with the cost as it stands.
        {"custo", "PRECOCOMPRA = 70000", 4, "12,5", false, "SUCO|125000|2|0|1",
         "000000000103|SUCO|ACME|2026-03-10 09:30:00|100000|70000|125000|70000", "12.50"},
    };
    for (const Caso& c : casos) {
        // Products and history are put back for each case; otherwise a price stored by one case,
        // with its METODO and history row, would show up in the next.
        db().exec("DELETE FROM PRODUTOS");
        db().exec("DELETE FROM TODOSOSPRECOS");
        for (const ProdutoTabpven2& p : kProdutosTabpven2)
            inserir(p);
        store.dialogs().clear();
        app().windows().unload(QStringLiteral("TABPVEN2"));
        TABPVEN2* w = abrir();
        ASSERT_NE(w, nullptr);
        Grid* g = w->grade();
        ASSERT_EQ(g->text(3, 1), "000000000103-3");
        // This has to come after abrir(): there is a conflict only if the listing still holds the
        // old value. c.outra is a whole assignment with its column name, which cannot be bound as
        // a parameter, so it is joined to the statement.
        outra.exec(QStringLiteral("UPDATE PRODUTOS SET ") + QString::fromLatin1(c.outra) +
                   QStringLiteral(" WHERE COD_PRODUTO = '000000000103'"));
        editar(g, 3, c.coluna, QString::fromUtf8(c.digitado));

        EXPECT_EQ(produto("000000000103"), QStringList{QString::fromUtf8(c.produto)}) << c.nome;
        // Joining an empty list gives an empty text, which is how the table can write "" for a
        // case that leaves no history.
        EXPECT_EQ(historico().join(""), QString::fromUtf8(c.historico)) << c.nome;
        EXPECT_EQ(g->text(3, c.coluna), QString::fromUtf8(c.celula)) << c.nome;
        EXPECT_EQ(store.dialogs().texts(),
                  c.recusado ? QStringList{"Outra máquina alterou este registro depois que ele foi "
                                           "lido. Os dados foram lidos de novo."}
                             : QStringList())
            << c.nome;
        if (!c.recusado) continue;
        // Typed again over what was read again, it is stored.
        editar(g, 3, c.coluna, QString::fromUtf8(c.digitado));
        // The new attempt is measured against the value just read again, so 12,5 over 11.00 goes
        // through and is shown as 12.50. A description is shown exactly as typed.
        EXPECT_EQ(g->text(3, c.coluna).toStdString(), c.coluna == 4 ? "12.50" : c.digitado)
            << c.nome;
        // The one message is still the refusal; the accepted attempt adds none.
        EXPECT_EQ(store.dialogs().texts().size(), 1) << c.nome;
    }

    // A product the other machine deleted since the listing: nothing stored, and said so.
    store.dialogs().clear();
    app().windows().unload(QStringLiteral("TABPVEN2"));
    TABPVEN2* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    ASSERT_EQ(g->text(3, 1), "000000000103-3");
    // The cost case left SUCO at 125000, so the listed text is 12.50, and that is what the cell
    // has to return to once the save finds no product.
    const QString listado = g->text(3, 4);
    outra.exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '000000000103'"));
    // The cost case also left a history row, which would make the check for an empty history fail.
    db().exec("DELETE FROM TODOSOSPRECOS");
    test::digitarNaCelula(g, 3, 4, QStringLiteral("13,5"));
    EXPECT_EQ(g->text(3, 4), listado);
    EXPECT_EQ(historico(), QStringList{});
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"O produto 000000000103-3 não existe mais. Nada foi gravado."});
}

TEST_F(Tabpven2Test, WithoutQuibaImprimirIsTheGridPrintTitledWithTheGroup) {
    TABPVEN2* w = abrir();
    ASSERT_NE(w, nullptr);
    const QString texto = imprimirGradeNoPdf(w);
    esperarTrechos(texto,
                   {"LOJA TESTE", "Tabela de Preços de Venda para Vendedores Externos - (Todos)",
                    "000000000103-3", "AGUA MINERAL"});
}

// The store's plain layout on a machine with no printer: the preview, not only a message.
TEST_F(Tabpven2Test, WithoutAPrinterThePlainPrintOpensInThePreview) {
    app().state.itens_configuracao[0] = QStringLiteral("Mercado Quibana ");
    // An empty list of printers with an empty default name is how the test describes a machine
    // that has none; it is in place before the window opens.
    app().usarImpressoras(std::make_unique<Impressoras>(QStringList{}, QString()));
    TABPVEN2* w = abrir();
    ASSERT_NE(w, nullptr);
    // A simulated mouse press is delivered to a window on the screen, so the test waits until it
    // is exposed. The click() calls used elsewhere do not depend on that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QPushButton* imprimir = botaoTabpven2(w, QStringLiteral("&Imprimir"));
    ASSERT_NE(imprimir, nullptr);
    QTest::mouseClick(imprimir, Qt::LeftButton);
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    ASSERT_EQ(store.dialogs().previews.size(), 1);
    EXPECT_TRUE(store.dialogs().previews[0].drawn);
    const QString texto = test::textoDoPdf(store.dialogs().previews[0].pdf);
    for (const char* trecho : {"Mercado Quibana", "10/03/2026 Pg.: 1", "SUCO", "BISCOITO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << texto.toStdString();
}

// Of the 118 items those with an even i have stock, which makes 59; BISCOITO and SUCO bring it to
// 61 rows, 50 on the first page and 11 on the second. A page has nine heading lines before the
// rows and one rule after them, hence 9 + 50 + 1 and 9 + 11 + 1.
TEST_F(Tabpven2Test, ThePlainPrintHasFiftyRowsAPageAndOnlyRowsInStockWithoutABlock) {
    app().state.itens_configuracao[0] = QStringLiteral("Mercado Quibana ");
    for (int i = 0; i < 118; ++i) {
        // ProdutoTabpven2 holds bare pointers, so both byte arrays are named variables that live
        // until inserir has returned; temporaries would leave the pointers dangling.
        const QByteArray codigo = QByteArray::number(200000000000LL + i);
        const QByteArray descricao = "ITEM " + QByteArray::number(1000 + i);
        inserir({codigo.constData(), "0", descricao.constData(), "BEBIDAS", "UN", "1.5", "1",
                 i % 2 ? 0.0 : 2.0});
    }
    TABPVEN2* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();

    // No block: the rows in stock (59 items, BISCOITO, SUCO), even with "Imprimir Todos".
    w->Option2[0]->click();
    QList<QStringList> paginas = w->paginasSimples();
    ASSERT_EQ(paginas.size(), 2);
    const QString regua(64, QChar(0xAF));
    // The store name was set with a trailing space and is expected without it.
    EXPECT_EQ(
        paginas[0].mid(0, 9),
        (QStringList{"Mercado Quibana", "Tabela de Preços de Venda para Vendedores Externos",
                     "Grupo : (Todos)", "", "10/03/2026 Pg.: 1", "", regua,
                     "|Código        |Descrição                     |UNIDADE|  Preço  |", regua}));
    EXPECT_EQ(paginas[0].size(), 9 + 50 + 1);
    EXPECT_EQ(paginas[1].size(), 9 + 11 + 1);
    EXPECT_EQ(paginas[1][4], "10/03/2026 Pg.: 2");
    EXPECT_EQ(paginas[1].last(), regua);
    // BISCOITO is printed at 0.00: without a block it is the stock that decides, not the price.
    EXPECT_EQ(paginas[0][9], "|000000000102-2|BISCOITO                      |     PC|     0.00|");
    EXPECT_FALSE(paginas[0].join('\n').contains("AGUA"));

    // A block: its rows under the filter, with the sale price whatever column is chosen.
    w->Option1[1]->click();
    w->Option2[1]->click();
    // Row 3 is SUCO only because the list is in code order by now. In description order the 118
    // items would stand between BISCOITO and SUCO, and the block would take in one of them.
    g->selectBlock({1, 1, 3, 6}); // AGUA (no stock), BISCOITO (no price), SUCO
    paginas = w->paginasSimples();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(
        paginas[0].mid(9),
        (QStringList{"|000000000101-1|AGUA MINERAL                  |     CX|     2.50|",
                     "|000000000103-3|SUCO                          |     UN|    10.00|", regua}));
    w->Option2[2]->click();
    g->selectBlock({1, 1, 3, 6});
    EXPECT_EQ(w->paginasSimples()[0].size(), 9 + 2 + 1);

    // To the PDF: one page per 50 rows, read back.
    g->setActiveCell(1, 1);
    w->Option1[0]->click();
    w->setDestinoImpressao(pdf());
    // A PDF left at this path by an earlier print could otherwise be read back as the result of
    // this one.
    QFile::remove(pdf());
    w->Command1[0]->click();
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    const QString texto = test::textoDoPdf(pdf());
    // The text read back has one form feed per page, so two of them mean two pages.
    EXPECT_EQ(texto.count(QLatin1Char('\f')), 2) << texto.toStdString();
    // ITEM 1116 is the last item with stock, from i = 116; i = 117 is odd and has none. Finding it
    // shows that the second page is complete.
    esperarTrechos(texto, {"Mercado Quibana", "Grupo : (Todos)", "Pg.: 1", "Pg.: 2", "|Código",
                           "000000000103-3", "SUCO", "10.00", "ITEM 1116"});
    EXPECT_FALSE(texto.contains("AGUA MINERAL"));
    // The PDF is produced without starting any outside process.
    EXPECT_EQ(processos.runs.size(), 0);
}

} // namespace
