/*
 * Checks the comparison of each product's lowest invoiced cost in a period with its current cost,
 * first through the query and cell functions and then through the LESSCOST window. The fixture
 * fills groups, products and a purchase history whose figures are chosen so that each rule decides
 * some row, and the expected rows are kept as constants shared by many of the tests. In the
 * window, both dates have to be entered and left before listing is enabled; the listing then reads
 * the selected groups or products, fills and colours the grid and, for an operator allowed to
 * write, records the period in INTERVALO. Printing takes its rows from that grid.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/LESSCOST.h"
#include "pricing/janelas_precos.h"
#include "pricing/menor_custo.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/matricial_teste.h"
#include "support/outra_maquina.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kNomeLesscost = QStringLiteral("LESSCOST");
const PeriodoCusto kPrimeiroTrimestre{QDate(2026, 1, 1), QDate(2026, 3, 31)};
const QColor kAmareloLesscost(255, 255, 0);
const QColor kBranco(255, 255, 255);

// Three groups with products and one without; purchases inside and outside the first quarter,
// with and without an invoice number; a tie of lowest costs; two products of one description.
class LesscostTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // The base SetUp may have stopped at a fatal assertion, which does not stop this function;
        // without the check the inserts below would run on a store that was not set up.
        if (HasFatalFailure()) return;
        int codigo = 0;
        for (const char* g : {"MERCEARIA", "LIMPEZA", "PADARIA", "BEBIDAS"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {++codigo, QString::fromLatin1(g)});
        // The 8.00 of ATACADO SUL must win the first quarter. The purchases at 7 and 6.5 are
        // cheaper but have no invoice number, one empty and one null, and those at 6 and 5 fall
        // one day before and one day after the quarter.
        produto("789000000011", "ARROZ TIPO 1 5KG", "MERCEARIA", "10", "15", "2026-03-05");
        compra("789000000011", "2026-02-01", "08:00:00", "ATACADO SUL", "8", "101");
        compra("789000000011", "2026-03-05", "10:00:00", "CEREALISTA", "10", "202");
        compra("789000000011", "2026-02-10", "11:00:00", "SEM NOTA", "7", "");
        compra("789000000011", "2026-02-11", "11:00:00", "SEM NOTA", "6.5", nullptr);
        compra("789000000011", "2025-12-31", "09:00:00", "ANO PASSADO", "6", "90");
        compra("789000000011", "2026-04-01", "09:00:00", "ABRIL", "5", "300");

        // Three purchases tie at 7.50. The later date beats 10/01, and on 15/02 the later hour,
        // 14:00 of CEREALISTA, beats 08:00 of MADRUGADA.
        produto("789000000022", "FEIJAO CARIOCA 1KG", "MERCEARIA", "7.5", "9", "2026-02-15");
        compra("789000000022", "2026-01-10", "09:00:00", "GRAOS BR", "7.5", "11");
        compra("789000000022", "2026-02-15", "14:00:00", "CEREALISTA", "7.5", "12");
        compra("789000000022", "2026-02-15", "08:00:00", "MADRUGADA", "7.5", "13");

        // A current cost of zero and no date of last purchase: there is nothing to divide by, so
        // both percentages stay blank.
        produto("789000000033", "AGUA SANITARIA 1L", "LIMPEZA", "0", "4", nullptr);
        compra("789000000033", "2026-03-01", "07:30:00", "LIMPA TUDO", "2", "55");

        // Two codes share one description, with costs that moved in opposite directions: 2.20
        // against 2.00 here and 2.10 against 2.50 in the next. Rows mixed up between them would
        // show at once.
        produto("789000000044", "DETERGENTE NEUTRO", "LIMPEZA", "2", "3", "2026-01-20");
        compra("789000000044", "2026-02-02", "10:00:00", "LIMPA TUDO", "2.2", "56");
        produto("789000000055", "DETERGENTE NEUTRO", "LIMPEZA", "2.5", "3.5", "2026-02-03");
        compra("789000000055", "2026-02-03", "10:00:00", "QUÍMICA D'OESTE", "2.1", "57");

        // The only purchase has no invoice number, so this product, and with it the whole group
        // BEBIDAS, never reaches a listing.
        produto("789000000066", "SUCO DE UVA 1L", "BEBIDAS", "5", "8", nullptr);
        compra("789000000066", "2026-02-20", "10:00:00", "SEM NOTA", "4", "");

        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {kNomeLesscost};
    }

    // `codigo` must have at least twelve characters, because the twelfth is also stored as DIGITO.
    // The grid shows the two joined: 789000000011 and 1 give 7890000000111. A null `ultima` is
    // stored as null.
    void produto(const char* codigo, const char* descricao, const char* grupo, const char* custo,
                 const char* venda, const char* ultima) {
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, PRECOCOMPRA, "
                  "PRECOVENDA, DATAULTIMACOMPRA) VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {QString::fromLatin1(codigo), QString(QLatin1Char(codigo[11])),
                   QString::fromUtf8(descricao), QString::fromLatin1(grupo), dinheiro(custo),
                   dinheiro(venda), ultima ? QVariant(QString::fromLatin1(ultima)) : QVariant()});
    }
    // A purchase of the cost history; a null invoice number when `nota` is null.
    void compra(const char* codigo, const char* data, const char* hora, const char* fornecedor,
                const char* preco, const char* nota) {
        db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, "
                  "QUANTIDADE, NOTAFISCAL) VALUES (?, ?, ?, ?, ?, 1, ?)",
                  {QString::fromLatin1(codigo), QString::fromLatin1(data),
                   QString::fromLatin1(hora), QString::fromUtf8(fornecedor), dinheiro(preco),
                   nota ? QVariant(QString::fromLatin1(nota))
                        : QVariant(QMetaType::fromType<QString>())});
    }
    // Goes through Money so that costs and prices are stored in the form the program itself
    // writes, not as the text given here.
    static QVariant dinheiro(const char* valor) {
        return Money::readNumber(QString::fromLatin1(valor)).toDb();
    }

    // Opens through the registered name, so the window is made the way the program makes it.
    LESSCOST* abrir() { return mostrar<LESSCOST>(kNomeLesscost); }
    // The period typed and each box left.
    static void periodo(LESSCOST* w, const QString& de, const QString& ate) {
        w->TEXT1[0]->setText(de);
        sair(w->TEXT1[0]);
        w->TEXT1[1]->setText(ate);
        sair(w->TEXT1[1]);
    }
    // Reads the texts from the list's model, so the row numbers are the ones that escolher and
    // codigoDoItem take.
    static QStringList itens(const LESSCOST* w) {
        QStringList l;
        const QAbstractItemModel* m = w->List1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, 0).data().toString();
        return l;
    }
    static QList<int> selecionados(const LESSCOST* w) {
        QList<int> l;
        for (int r = 0; r < w->List1->model()->rowCount(); ++r)
            if (w->List1->selectionModel()->isRowSelected(r)) l << r;
        return l;
    }
    // Only these list items selected, as a control-click would leave them.
    static void escolher(LESSCOST* w, std::initializer_list<int> linhas) {
        // clearSelection leaves the current item where it is, and Select adds to what is selected,
        // so several rows can be chosen without moving the cursor.
        QItemSelectionModel* s = w->List1->selectionModel();
        s->clearSelection();
        for (int r : linhas)
            s->select(w->List1->model()->index(r, 0), QItemSelectionModel::Select);
    }
    // Which cells of a row are painted: "Y" yellow, "W" white, "." the grid's own colour.
    static QString cores(const Grid* g, int linha) {
        QString s;
        for (int c = 1; c <= 11; ++c) {
            const QColor cor = g->backColor(linha, c);
            s += cor == kAmareloLesscost ? QLatin1Char('Y')
                 : cor == kBranco        ? QLatin1Char('W')
                                         : QLatin1Char('.');
        }
        return s;
    }
    // Returns every row of the table, so comparing with a list of one also proves that no second
    // row was left behind.
    QStringList intervalo() {
        return test::linhasDaConsulta(db(), "SELECT DATA1, DATA2 FROM INTERVALO");
    }
};

// The fields follow the grid's eleven columns: code, description, lowest cost with its date and
// supplier, current cost with its date and supplier, difference, sale price and profit. Here the
// empty ones are the last purchase date and both percentages.
const QString kAguaLesscost =
    "7890000000333|AGUA SANITARIA 1L|2.00|01/03/2026|LIMPA TUDO|0.00||LIMPA TUDO||4.00|";
// The difference is (2.20 - 2.00) / 2.00 = 10% and the profit (3.00 - 2.00) / 2.00 = 50%. Both are
// taken over the current cost, not over the lowest one.
const QString kDetergente44 = "7890000000444|DETERGENTE NEUTRO|2.20|02/02/2026|LIMPA TUDO|2.00|"
                              "20/01/2026|LIMPA TUDO|10.00|3.00|50.00";
const QString kDetergente55 = "7890000000555|DETERGENTE NEUTRO|2.10|03/02/2026|QUÍMICA D'OESTE|"
                              "2.50|03/02/2026|QUÍMICA D'OESTE|-16.00|3.50|40.00";
const QString kArrozLesscost = "7890000000111|ARROZ TIPO 1 5KG|8.00|01/02/2026|ATACADO SUL|10.00|"
                               "05/03/2026|ATACADO SUL|-20.00|15.00|50.00";
const QString kFeijaoLesscost = "7890000000222|FEIJAO CARIOCA 1KG|7.50|15/02/2026|CEREALISTA|7.50|"
                                "15/02/2026|CEREALISTA|0.00|9.00|20.00";

// --- The data functions, on either engine ---------------------------------------------------

TEST_F(LesscostTest, EachProductGetsItsLowestInvoicedCostOfThePeriodTheLatestOnATie) {
    // Only the fields that tell which purchase won are compared, so a wrong choice is not hidden
    // among the product's own data.
    const auto descrever = [](const std::vector<MenorCusto>& l) {
        QStringList s;
        for (const MenorCusto& m : l)
            s << m.codigo + QLatin1Char('|') + m.preco.toString() + QLatin1Char('|') + m.data +
                     QLatin1Char('|') + m.fornecedor;
        return s;
    };
    // Uninvoiced purchases (empty or null number) and purchases outside the period are left out.
    EXPECT_EQ(descrever(menoresCustosDoGrupo(db(), kPrimeiroTrimestre, "MERCEARIA")),
              (QStringList{"789000000011|8.00|2026-02-01|ATACADO SUL",
                           "789000000022|7.50|2026-02-15|CEREALISTA"}));
    // The period's bounds are both included.
    EXPECT_EQ(
        descrever(menoresCustosDoGrupo(db(), {QDate(2025, 12, 31), QDate(2026, 4, 1)}, "MERCEARIA"))
            .first(),
        "789000000011|5.00|2026-04-01|ABRIL");
    // The period starts one day after the last purchase of the group, at 01/04/2026, so the
    // products exist but none of them has a cost to show.
    EXPECT_EQ(
        descrever(menoresCustosDoGrupo(db(), {QDate(2026, 4, 2), QDate(2026, 4, 30)}, "MERCEARIA")),
        QStringList{});
    // A group without products or without invoiced purchases adds nothing; the match is exact.
    for (const char* g : {"PADARIA", "BEBIDAS", "mercearia", "MERC"})
        EXPECT_TRUE(menoresCustosDoGrupo(db(), kPrimeiroTrimestre, g).empty()) << g;
}

// Many groups are read in one pass over the catalogue's purchases; a few, a statement each.
// Either way a group's rows are those of its own statement, in its order, and the groups follow
// the list.
TEST_F(LesscostTest, ManyGroupsInOnePassGiveEachGroupsOwnRowsInTheListsOrder) {
    // The group is added to the cells, so a row that came out under another group's name would not
    // pass.
    const auto celulas = [](const std::vector<MenorCusto>& l) {
        QStringList s;
        for (const MenorCusto& m : l)
            s << celulasMenorCusto(m).join('|') + QLatin1Char('|') + m.grupo;
        return s;
    };
    // One short list and one longer, to take both ways of reading. The longer one is not in
    // alphabetical order and includes groups without rows and one that does not exist, which must
    // neither add rows nor shift the others.
    const QList<QStringList> listas{{"LIMPEZA", "MERCEARIA"},
                                    {"PADARIA", "MERCEARIA", "BEBIDAS", "LIMPEZA", "NENHUM"}};
    const QList<PeriodoCusto> periodos{kPrimeiroTrimestre,
                                       {QDate(2025, 12, 31), QDate(2026, 4, 1)},
                                       {QDate(2026, 4, 2), QDate(2026, 4, 30)}};
    for (const PeriodoCusto& p : periodos)
        for (const QStringList& grupos : listas) {
            // The expected rows are the results of the single-group query joined in the order of
            // the list, so the two ways are checked against each other and not against fixed text.
            QStringList esperado;
            for (const QString& g : grupos)
                esperado << celulas(menoresCustosDoGrupo(db(), p, g));
            EXPECT_EQ(celulas(menoresCustosDosGrupos(db(), p, grupos)), esperado)
                << p.de.toString(Qt::ISODate).toStdString() << " " << grupos.size();
        }
}

TEST_F(LesscostTest, ProductsAreLookedUpByCodeSoOneDescriptionKeepsEachOwnRow) {
    const std::optional<MenorCusto> a =
        menorCustoDoProduto(db(), kPrimeiroTrimestre, "789000000044");
    const std::optional<MenorCusto> b =
        menorCustoDoProduto(db(), kPrimeiroTrimestre, "789000000055");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(celulasMenorCusto(*a).join('|'), kDetergente44);
    EXPECT_EQ(celulasMenorCusto(*b).join('|'), kDetergente55);
    // No result in either case: the first code exists but has only an uninvoiced purchase, and the
    // second is not in the catalogue.
    EXPECT_FALSE(menorCustoDoProduto(db(), kPrimeiroTrimestre, "789000000066"));
    EXPECT_FALSE(menorCustoDoProduto(db(), kPrimeiroTrimestre, "000000000999"));

    const QHash<QString, MenorCusto> todos = menoresCustosPorCodigo(db(), kPrimeiroTrimestre);
    // Five of the six products have an invoiced purchase in the quarter; SUCO DE UVA, with none,
    // gets no entry instead of an empty one.
    EXPECT_EQ(todos.size(), 5);
    for (const QString& codigo : todos.keys())
        EXPECT_EQ(celulasMenorCusto(todos.value(codigo)),
                  celulasMenorCusto(*menorCustoDoProduto(db(), kPrimeiroTrimestre, codigo)));
}

// Needs no store, so it is a plain TEST: the cells and the cheaper side come from the values of
// one MenorCusto alone.
TEST(MenorCustoCelulas, PercentagesAndTheCheaperSideFollowTheCosts) {
    struct Caso {
        const char* nome;
        const char* preco;
        std::optional<const char*> compra;
        const char* venda;
        const char* difer;
        const char* lucro;
        LadoMaisBarato lado;
    };
    // With a lowest cost of 8 and a current cost of 10 the difference is (8 - 10) / 10 = -20%, and
    // a sale price of 15 gives (15 - 10) / 10 = 50% profit. A cost of zero and an absent one both
    // blank the percentages, but only the zero one counts as the cheaper side.
    const Caso casos[] = {
        {"cheaper before", "8", "10", "15", "-20.00", "50.00", LadoMaisBarato::Anterior},
        {"dearer before", "12.5", "10", "15", "25.00", "50.00", LadoMaisBarato::Atual},
        {"equal", "10", "10", "10", "0.00", "0.00", LadoMaisBarato::Nenhum},
        {"one cent", "10.01", "10", "9", "0.10", "-10.00", LadoMaisBarato::Atual},
        {"third", "1", "3", "4", "-66.67", "33.33", LadoMaisBarato::Anterior},
        {"zero cost", "2", "0", "4", "", "", LadoMaisBarato::Atual},
        {"no cost", "2", std::nullopt, "4", "", "", LadoMaisBarato::Nenhum},
    };
    for (const Caso& c : casos) {
        MenorCusto m;
        m.preco = Money::readNumber(QString::fromLatin1(c.preco));
        // Left unset for the "no cost" case, which is how an absent cost differs from a cost of
        // zero.
        if (c.compra) m.precoCompra = Money::readNumber(QString::fromLatin1(*c.compra));
        m.precoVenda = Money::readNumber(QString::fromLatin1(c.venda));
        const QStringList celulas = celulasMenorCusto(m);
        ASSERT_EQ(celulas.size(), 11) << c.nome;
        // Counted from 0 here, so 8 and 10 are the grid's columns 9 and 11.
        EXPECT_EQ(celulas.at(8), c.difer) << c.nome;
        EXPECT_EQ(celulas.at(10), c.lucro) << c.nome;
        EXPECT_EQ(ladoMaisBarato(m), c.lado) << c.nome;
    }

    // Costs kept in fractions of a cent show them: the marked side differs in sight too.
    MenorCusto m;
    // The costs differ by 0.0045. Rounded to cents both would read 1.23, and the side marked as
    // cheaper would seem to have no reason.
    m.preco = Money::readNumber(u"1.2345");
    m.precoCompra = Money::readNumber(u"1.23");
    m.precoVenda = Money::readNumber(u"1.505");
    const QStringList celulas = celulasMenorCusto(m);
    ASSERT_EQ(celulas.size(), 11);
    EXPECT_EQ(celulas.at(2), "1.2345");
    EXPECT_EQ(celulas.at(5), "1.23");
    EXPECT_EQ(celulas.at(9), "1.505");
    EXPECT_EQ(ladoMaisBarato(m), LadoMaisBarato::Atual);
}

TEST_F(LesscostTest, ThePeriodIsKeptInTheOneRowOfIntervalo) {
    gravarIntervalo(db(), kPrimeiroTrimestre);
    EXPECT_EQ(intervalo(), QStringList{"2026-01-01|2026-03-31"});
    // The second write has to replace the first: a row added beside it would make the list below
    // two long.
    gravarIntervalo(db(), {QDate(2026, 2, 1), QDate(2026, 2, 28)});
    EXPECT_EQ(intervalo(), QStringList{"2026-02-01|2026-02-28"});
}

TEST_F(LesscostTest, TheQueriesReachPurchasesThroughTheProductsCodeIndex) {
    struct Caso {
        const char* nome;
        ConsultaMenorCusto consulta;
        const char* indiceProduto;
    };
    // The query by group must start from the products of the group and the one by product from the
    // code; both then reach the purchases through MEDIACUSTO_CODIGO.
    const Caso casos[] = {
        {"group", consultaMenorCustoDoGrupo(kPrimeiroTrimestre, "MERCEARIA"), "PRODUTOS_GRUPO"},
        {"product", consultaMenorCustoDoProduto(kPrimeiroTrimestre, "789000000011"),
         "PRODUTOS_CODIGO"},
    };
    for (const Caso& c : casos) {
        // The plan is taken for the same SQL and parameters that the listing functions run, so a
        // change to the query that loses an index fails here even when the rows stay right.
        const PlanoConsulta p = db().plano(c.consulta.sql, c.consulta.parametros);
        EXPECT_TRUE(p.indices.contains(c.indiceProduto)) << c.nome << "\n" << p.texto.toStdString();
        EXPECT_TRUE(p.indices.contains("MEDIACUSTO_CODIGO")) << c.nome << "\n"
                                                             << p.texto.toStdString();
        // The window function reads its own rows; no table is read whole.
        for (const char* tabela : {"PRODUTOS", "MEDIACUSTO"})
            EXPECT_FALSE(p.varreduras.contains(tabela)) << c.nome << "\n" << p.texto.toStdString();
    }
}

// --- The window -------------------------------------------------------------------------------

TEST_F(LesscostTest, TheWindowOpensOnTheGroupsWithListingDisabled) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Listagem comparativa dos preços de custo");
    EXPECT_EQ(itens(w), (QStringList{"(todos)", "BEBIDAS", "LIMPEZA", "MERCEARIA", "PADARIA"}));
    EXPECT_EQ(w->List1->currentIndex().row(), 0);
    EXPECT_EQ(selecionados(w), QList<int>{0});
    EXPECT_EQ(w->List1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_FALSE(w->Command2->isEnabled());
    EXPECT_EQ(w->Command2->text(), "&Listar ");
    const QStringList titulos{"Código",     "Descrição",   "Custo Ant.", "Data",
                              "Fornecedor", "Custo atual", "Data",       "Fornecedor",
                              "% Difer.",   "P.Venda",     "% Lucro"};
    ASSERT_EQ(w->grade()->maxCols(), 11);
    // Grid columns count from 1 and the list of headings from 0, hence c - 1; row 0 is the heading
    // row.
    for (int c = 1; c <= 11; ++c)
        EXPECT_EQ(w->grade()->text(0, c), titulos.at(c - 1));
    EXPECT_EQ(w->Label1->text(), "Para ordenar, clique no título da coluna desejada.");
    EXPECT_EQ(w->Command1[0]->toolTip(), "Impressão de toda a tabela");
    // Looked up by object name, "Command1(3)", so renaming the object breaks this test and the one
    // that leaves the window.
    EXPECT_EQ(w->findChild<QPushButton*>("Command1(3)")->text(), "&Sair");
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(LesscostTest, DatesAreNormalisedWhenLeftAndListingNeedsBoth) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    struct Caso {
        const char* digitado;
        const char* fica;
    };
    // Six digits take the year as 20xx, blanks around the text are dropped, and a full date stays
    // as it is. What is not a date, such as 31022026 or a word, empties the box instead of staying
    // there.
    const Caso casos[] = {{"010126", "01/01/2026"},   {" 31/03/26 ", "31/03/2026"},
                          {"15022026", "15/02/2026"}, {"28/02/2026", "28/02/2026"},
                          {"31022026", ""},           {"ontem", ""}};
    for (const Caso& c : casos) {
        w->TEXT1[0]->setText(QString::fromLatin1(c.digitado));
        sair(w->TEXT1[0]);
        EXPECT_EQ(w->TEXT1[0]->text(), c.fica) << c.digitado;
        EXPECT_FALSE(w->Command2->isEnabled()) << "the end of the period is still empty";
    }
    periodo(w, "010126", "310326");
    EXPECT_TRUE(w->Command2->isEnabled());
    w->TEXT1[1]->setText("32/03/2026");
    // The box is judged when it is left, not while it is typed in; 32/03/2026 is then emptied, and
    // with one end of the period lost the button goes off again.
    sair(w->TEXT1[1]);
    EXPECT_EQ(w->TEXT1[1]->text(), "");
    EXPECT_FALSE(w->Command2->isEnabled());

    // A start after the end is refused: its empty listing would pass for no purchases.
    periodo(w, "310326", "010126");
    store.dialogs().clear();
    // Both dates are valid by themselves, so the button is enabled and the refusal comes from the
    // click: on a disabled button no message would appear.
    w->Command2->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"A data inicial é posterior à data final."});
}

TEST_F(LesscostTest, AllGroupsWhenTodosIsAmongTheChosenInTheListsOrderAndColoured) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    periodo(w, "01/01/2026", "31/03/2026");
    escolher(w, {0, 3});
    w->Command2->click();

    EXPECT_EQ(selecionados(w), (QList<int>{1, 2, 3, 4}));
    const Grid* g = w->grade();
    // Rows follow the list's groups: BEBIDAS adds none, LIMPEZA three, MERCEARIA two and PADARIA
    // none.
    EXPECT_EQ(test::linhasDaGrade(*g), (QStringList{kAguaLesscost, kDetergente44, kDetergente55,
                                                    kArrozLesscost, kFeijaoLesscost}));
    // Cheaper before: 3 to 5; dearer before (or a zero current cost): 6 to 8; equal: none.
    EXPECT_EQ(cores(g, 1), "..W..YYY...");
    EXPECT_EQ(cores(g, 2), "..W..YYY...");
    EXPECT_EQ(cores(g, 3), "..YYYW.....");
    EXPECT_EQ(cores(g, 4), "..YYYW.....");
    EXPECT_EQ(cores(g, 5), "..W..W.....");
    EXPECT_EQ(intervalo(), QStringList{"2026-01-01|2026-03-31"});
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(LesscostTest, OnlyTheChosenGroupsAreListedAndAnEmptyGroupAddsNothing) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    periodo(w, "01/01/2026", "31/03/2026");
    // Row 4 is PADARIA, which has no products: the listing runs and leaves an empty grid, without
    // a message.
    escolher(w, {4});
    w->Command2->click();
    EXPECT_EQ(w->grade()->maxRows(), 0);

    // BEBIDAS has a product but no invoiced purchase, and PADARIA has no products. Both are passed
    // over, and MERCEARIA between them still gives its two rows.
    escolher(w, {1, 3, 4});
    w->Command2->click();
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), (QStringList{kArrozLesscost, kFeijaoLesscost}));

    // A new listing empties the grid first.
    periodo(w, "01/04/2026", "30/04/2026");
    escolher(w, {3});
    // Only the rice was bought in April, at 5.00 against a current 10.00, hence -50.00. The beans
    // listed before must be gone.
    w->Command2->click();
    EXPECT_EQ(test::linhasDaGrade(*w->grade()),
              QStringList{"7890000000111|ARROZ TIPO 1 5KG|5.00|01/04/2026|ABRIL|10.00|"
                          "05/03/2026|ABRIL|-50.00|15.00|50.00"});
    EXPECT_EQ(intervalo(), QStringList{"2026-04-01|2026-04-30"});
}

TEST_F(LesscostTest, ByProductEachItemOfOneDescriptionShowsItsOwnRow) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Option1[1]->click();
    EXPECT_EQ(itens(w),
              (QStringList{"(todos)", "AGUA SANITARIA 1L", "ARROZ TIPO 1 5KG", "DETERGENTE NEUTRO",
                           "DETERGENTE NEUTRO", "FEIJAO CARIOCA 1KG", "SUCO DE UVA 1L"}));
    // The two items read the same, so only the code kept with each tells them apart; equal
    // descriptions come in order of code.
    EXPECT_EQ(w->codigoDoItem(3), "789000000044");
    EXPECT_EQ(w->codigoDoItem(4), "789000000055");
    EXPECT_EQ(selecionados(w), QList<int>{0});

    periodo(w, "01/01/2026", "31/03/2026");
    // Rows 3 and 4 are the two detergents and row 6 is the juice, which has no invoiced purchase
    // and so adds nothing.
    escolher(w, {3, 4, 6});
    w->Command2->click();
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), (QStringList{kDetergente44, kDetergente55}));

    escolher(w, {0});
    w->Command2->click();
    // By product the rows follow the order of the descriptions, so the rice comes before the
    // detergents; by group it came after them.
    EXPECT_EQ(test::linhasDaGrade(*w->grade()),
              (QStringList{kAguaLesscost, kArrozLesscost, kDetergente44, kDetergente55,
                           kFeijaoLesscost}));

    w->Option1[0]->click();
    EXPECT_EQ(itens(w).size(), 5);
    EXPECT_EQ(selecionados(w), QList<int>{0});
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(LesscostTest, ManyProductsChosenAreReadInOnePassWithTheSameRows) {
    {
        // One transaction for the 375 inserts; each would otherwise be committed on its own.
        Transaction t(db());
        for (int i = 1; i <= 250; ++i) {
            // Padding 100001 to twelve digits gives 000000100001, whose last digit is stored as
            // DIGITO, so the grid shows 0000001000011.
            const QByteArray codigo = QByteArray::number(100000 + i).rightJustified(12, '0');
            produto(codigo.constData(),
                    QByteArray("ZZ ITEM " + QByteArray::number(1000 + i)).constData(), "MERCEARIA",
                    "3", "4", nullptr);
            // Only odd numbers get a purchase, which leaves 125 of the 250 to be listed; the even
            // ones must be passed over by the single pass too.
            if (i % 2)
                compra(codigo.constData(), "2026-03-02", "09:00:00", "VAREJAO", "2.5", "900");
        }
        t.commit();
    }
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Option1[1]->click();
    periodo(w, "01/01/2026", "31/03/2026");
    w->Command2->click();
    const QStringList linhas = test::linhasDaGrade(*w->grade());
    ASSERT_EQ(linhas.size(), 5 + 125);
    EXPECT_EQ(linhas.mid(0, 5), (QStringList{kAguaLesscost, kArrozLesscost, kDetergente44,
                                             kDetergente55, kFeijaoLesscost}));
    // The description ZZ puts these after the five of the fixture. The first one has (2.5 - 3) / 3
    // = -16.67% and (4 - 3) / 3 = 33.33%.
    EXPECT_EQ(linhas.at(5), "0000001000011|ZZ ITEM 1001|2.50|02/03/2026|VAREJAO|3.00||VAREJAO|"
                            "-16.67|4.00|33.33");
    EXPECT_TRUE(linhas.last().startsWith("0000001002499|ZZ ITEM 1249|"));
}

TEST_F(LesscostTest, TypingMovesTheCursorToTheFirstItemThatBeginsSo) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Option1[1]->click();
    struct Caso {
        const char* texto;
        int linha;
    };
    // The order of the cases matters. "A" stops at AGUA, and "AR" goes on to ARROZ. The last,
    // "ar", matches nothing because case counts, so the cursor stays at row 5, where the case
    // before it left it.
    const Caso casos[] = {{"DET", 3}, {"A", 1}, {"AR", 2}, {"FEIJAO CARIOCA 1KG", 5}, {"ar", 5}};
    for (const Caso& c : casos) {
        w->Text2->setText(QString::fromLatin1(c.texto));
        EXPECT_EQ(w->List1->currentIndex().row(), c.linha) << c.texto;
    }
    // The cursor moves; the choice stays.
    EXPECT_EQ(selecionados(w), QList<int>{0});
}

TEST_F(LesscostTest, TheBandShowsTheDescriptionOfTheRowEnteredAndTheColoursStay) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    periodo(w, "01/01/2026", "31/03/2026");
    escolher(w, {0});
    w->Command2->click();
    Grid* g = w->grade();
    // Any column of the row will do: column 7 is entered here and column 1 below, and the band
    // shows the description either way.
    g->setActiveCell(4, 7);
    EXPECT_EQ(w->Label5->text(), "ARROZ TIPO 1 5KG");
    g->setActiveCell(1, 1);
    EXPECT_EQ(w->Label5->text(), "AGUA SANITARIA 1L");
    // Both rows were entered by now, and neither lost its marks to the highlight of the active
    // cell.
    EXPECT_EQ(cores(g, 4), "..YYYW.....");
    EXPECT_EQ(cores(g, 1), "..W..YYY...");
}

TEST_F(LesscostTest, AReadOnlyOperatorListsWithoutWritingThePeriod) {
    // Set before the window opens. This operator may read the list, so listing has to work without
    // the write to INTERVALO that goes with it for others.
    app().state.nivel_operador = 0;
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    periodo(w, "01/01/2026", "31/03/2026");
    escolher(w, {3});
    w->Command2->click();
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), (QStringList{kArrozLesscost, kFeijaoLesscost}));
    EXPECT_TRUE(intervalo().isEmpty());
}

// INTERVALO keeps only the last period listed on any machine: a period another machine wrote
// while this one was typing changes neither this listing nor the number of rows kept.
TEST_F(LesscostTest, AnotherMachinesPeriodLeavesThisListingAloneAndOneRowKept) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    periodo(w, "01/01/2026", "31/03/2026");
    escolher(w, {3});
    // A second instance of the program on the same store; its write goes through its own
    // connection.
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    const PeriodoCusto abril{QDate(2026, 4, 1), QDate(2026, 4, 30)};
    // Written after this window's dates were typed and before it lists. The listing must use its
    // own boxes and not the April now in the table, which would give the rice at 5.00.
    gravarIntervalo(outra.app.mercado(), abril);

    w->Command2->click();
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), (QStringList{kArrozLesscost, kFeijaoLesscost}));
    EXPECT_EQ(intervalo(), QStringList{"2026-01-01|2026-03-31"});
    // Written once more from the other side, so that replacing the single row is seen in both
    // directions.
    gravarIntervalo(outra.app.mercado(), abril);
    EXPECT_EQ(intervalo(), QStringList{"2026-04-01|2026-04-30"});
}

TEST_F(LesscostTest, AFailedQueryIsSaidAndLeavesTheGridEmpty) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    // The table is dropped after the window opened, so that opening succeeds and the failure
    // belongs to the listing.
    db().exec("DROP TABLE MEDIACUSTO");
    periodo(w, "01/01/2026", "31/03/2026");
    escolher(w, {0});
    w->Command2->click();
    EXPECT_EQ(w->grade()->maxRows(), 0);
    ASSERT_EQ(store.dialogs().texts().size(), 1);
    EXPECT_TRUE(store.dialogs().texts().first().startsWith("Ocorreu o erro: "));
}

TEST_F(LesscostTest, TheGridPrintIsTitledWithThePeriod) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    periodo(w, "01/01/2026", "31/03/2026");
    escolher(w, {3});
    w->Command2->click();
    esperarTrechos(
        imprimirGradeNoPdf(w),
        {"LOJA TESTE", "Listagem comparativa dos preços de custo - 01/01/2026 a 31/03/2026",
         "ARROZ TIPO 1 5KG", "ATACADO SUL", "-20.00", "FEIJAO CARIOCA 1KG", "% Lucro", "Página"});
    EXPECT_EQ(app().state.form_chamador,
              "Listagem comparativa dos preços de custo - 01/01/2026 a 31/03/2026");
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(LesscostTest, PrintingAnEmptyListAsksForRows) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    // The destination is set all the same, so that a print made by mistake would leave the file
    // whose absence is checked below.
    w->setDestinoImpressao(pdf());
    w->botaoImprimir()->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Selecione as linhas que deseja imprimir"});
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(LesscostTest, TheMatrixPrintIsTheCondensedTableOfElevenColumns) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    periodo(w, "01/01/2026", "31/03/2026");
    // Rows 2 and 3, LIMPEZA and MERCEARIA, are the groups with invoiced purchases, so all five
    // rows are printed.
    escolher(w, {2, 3});
    w->Command2->click();
    // Each field cut or padded to its width and followed by a blank; accents taken off.
    const QList<QByteArray> linhas{
        "7890000000333 AGUA SANITARIA 1L            2.00 01/03/2026 LIMPA TUDO            0.00 "
        "           LIMPA TUDO                  4.00       ",
        "7890000000444 DETERGENTE NEUTRO            2.20 02/02/2026 LIMPA TUDO            2.00 "
        "20/01/2026 LIMPA TUDO         10.00    3.00 50.00 ",
        "7890000000555 DETERGENTE NEUTRO            2.10 03/02/2026 QUIMICA D'OESTE       2.50 "
        "03/02/2026 QUIMICA D'OESTE    -16.0    3.50 40.00 ",
        "7890000000111 ARROZ TIPO 1 5KG             8.00 01/02/2026 ATACADO SUL          10.00 "
        "05/03/2026 ATACADO SUL        -20.0   15.00 50.00 ",
        "7890000000222 FEIJAO CARIOCA 1KG           7.50 15/02/2026 CEREALISTA            7.50 "
        "15/02/2026 CEREALISTA          0.00    9.00 20.00 "};
    // The headings too are cut to their columns' widths.
    const QByteArray pagina = test::paginaCondensada(
        "Listagem comparativa dos precos de custo - 01/01/2026 a 31/03/2026",
        "       CODIGO DESCRICAO                  C.ANT.       DATA FORNECEDOR         C.ATUAL "
        "      DATA FORNECEDOR         % DIF P.VENDA % LUC ",
        linhas);
    // The page is compared byte for byte. The difference column is five characters wide, so -16.00
    // prints as -16.0, while 10.00 fits; QUÍMICA D'OESTE comes out as QUIMICA D'OESTE.
    EXPECT_EQ(imprimirGradeNaMatricial(w), pagina.toStdString());
    // The whole page goes out in a single run, and the PDF path is not used at all.
    EXPECT_EQ(processos.runs.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(LesscostTest, SairShowsTheStockWindowAndUnloadsTheWindow) {
    LESSCOST* w = abrir();
    ASSERT_NE(w, nullptr);
    w->findChild<QPushButton*>("Command1(3)")->click();
    // The window is gone only after its deferred deletion is delivered, which no running event
    // loop does here; loaded is therefore asked afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(kNomeLesscost), nullptr);
    EXPECT_EQ(app().windows().loaded("aguarde"), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

} // namespace
