/*
 * Tests the yearly sales summary, from the views in its SQLite file up to the window that shows
 * them. Helpers build LOGS rows in memory, write them to a year's file and add the INTERVALO table
 * and the views; pesquisarResumoAnual then stores the asked period in INTERVALO and returns group
 * totals and two product rankings. The period stays in the file, so searches within one test build
 * on each other and their order matters. Grid lines are compared as text joined by "|". The later
 * tests compare a generated summary with its month files and drive the listLOG window.
 */
#include "analysis/logs_mes.h"
#include "analysis/menu_financeiro.h"
#include "analysis/resumo_anual.h"
#include "gerador/gerador_vendas.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "support/linhas_teste.h"
#include "support/logs_teste.h"
#include "support/vendas_teste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The last four digits differ from code to code because itemAnual builds the description from
// them: kFeijaoAnual becomes "PRODUTO 0001", kSuco "PRODUTO 0002". A new code with the same ending
// would make two products look alike in the expected lines.
const char* const kArrozAnual = "000000000123";
const char* const kFeijaoAnual = "789100000001";
const char* const kSuco = "789100000002";
const char* const kDesconhecido = "000000009999";
const char* const kAvulso = "000000000555";

// Operation 62, the default, is an item line, the kind the views add up. The amount is the line's
// total in cents, not its unit price, and a negative one stands for an item taken back.
LinhaLog itemAnual(const QDate& dia, const char* codigo, const char* grupo, double quantidade,
                   qint64 centavos, int operacao = 62) {
    LinhaLog l;
    l.data = dia;
    l.operacao = operacao;
    l.codigo = QString::fromLatin1(codigo);
    l.descricao = QStringLiteral("PRODUTO ") + l.codigo.right(4);
    l.grupo = QString::fromLatin1(grupo);
    l.quantidade = quantidade;
    l.total = Money::fromCents(centavos);
    // The unit price is derived from the total, rounded to the cent: 600 cents for 2 units gives
    // 3.00. A quantity of zero, as in tender and cancellation rows, would divide by zero, so the
    // total itself becomes the price.
    l.preco = quantidade != 0 ? Money::fromCents(qRound64(double(centavos) / quantidade))
                              : Money::fromCents(centavos);
    return l;
}

// A spring of sales: two groups, items of no group (one blank, one of blanks), a cancelled
// rice, and rows the views must leave out (a tender, a day after the period).
QList<LinhaLog> vendasDaPrimavera() {
    // Within March to May the rows add up to 23.00: rice 10.00 (two sales less one taken back),
    // beans 6.00, juice 4.00, and 2.00 plus 1.00 of no group. The tender's 50.00 and the 100.00 of
    // 1 June are large enough to upset every share if a view let them in.
    const QDate marco(2026, 3, 2), maio(2026, 5, 31);
    return {itemAnual(marco, kArrozAnual, "MERCEARIA", 1, 1000),
            itemAnual(marco, kArrozAnual, "MERCEARIA", 1, 1000),
            itemAnual(marco, kArrozAnual, "MERCEARIA", 1, -1000), // taken back
            itemAnual(maio, kFeijaoAnual, "MERCEARIA", 2, 600),
            itemAnual(marco, kSuco, "BEBIDAS", 2, 400),
            itemAnual(marco, kDesconhecido, "", 1, 200),
            itemAnual(maio, kAvulso, "   ", 1, 100),
            itemAnual(marco, "", "", 0, 5000, 54),
            itemAnual(QDate(2026, 6, 1), kArrozAnual, "MERCEARIA", 10, 10000)};
}

// One string for each grid line keeps the number of cells visible: a missing last cell and an
// empty one give different text, "A|0.00" against "A|0.00|".
QStringList juntarAnual(const QList<QStringList>& linhas) {
    QStringList t;
    for (const QStringList& l : linhas)
        t << l.join(QLatin1Char('|'));
    return t;
}

// A yearly summary file as the program outside writes it.
void gravarResumo(const QString& caminho, const QList<LinhaLog>& linhas) {
    // The year's folder may not exist yet, and opening a database file does not create folders.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // The LOGS rows are written first; criarResumoAnual then adds INTERVALO and the views to that
    // same file.
    gravarLogs(caminho, linhas);
    Database anual;
    // ASSERT_TRUE returns from this helper alone. The calling test goes on after a failed open, so
    // its later failures may only be consequences of this one.
    ASSERT_TRUE(anual.open(caminho)) << anual.lastError().toStdString();
    criarResumoAnual(anual);
}

// Ordering by ID makes the lowest row, the one a search rewrites, come first in the result. EXPECT
// is used because ASSERT can't be used in a function that returns a value.
QStringList intervalo(const QString& caminho) {
    Database anual;
    EXPECT_TRUE(anual.open(caminho));
    return linhasDaConsulta(
        anual, QStringLiteral("SELECT ID, DATA1, DATA2, GRUPO FROM INTERVALO ORDER BY ID"));
}

// Gives each test its own temporary folder and the path of the 2026 summary. The file itself is
// not made here: a test calls gravarResumo when it wants one, which lets the missing-year test
// start with none.
class ResumoAnualTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.path() + QStringLiteral("/dados"));
        caminho = caminhoResumoAnual(paths, 2026);
    }
    // A request for 1 March to 31 May 2026, the period the expected values are worked out for. An
    // empty group means every sector; the two flags ask for the group totals and for the product
    // rankings.
    PedidoSintetico pedido(const char* grupo = "", bool grupos = true, bool produtos = true) {
        return {QDate(2026, 3, 1), QDate(2026, 5, 31), QString::fromLatin1(grupo), grupos,
                produtos};
    }
    // dir must stay declared before paths, since members are initialised in declaration order and
    // paths is built from dir.path().
    QTemporaryDir dir;
    Paths paths{dir.path(), dir.path() + QStringLiteral("/C")};
    QString caminho;
};

// With both flags off a search does nothing visible except store its period, which isolates the
// writing of INTERVALO: an empty table gets row 1, a filled one has its lowest ID rewritten.
TEST_F(ResumoAnualTest, IntervaloGetsAFirstRowThenOnlyItsLowestRowChanges) {
    gravarResumo(caminho, vendasDaPrimavera());
    ASSERT_TRUE(pesquisarResumoAnual(paths, pedido("", false, false)));
    EXPECT_EQ(intervalo(caminho), QStringList{"1|2026-03-01|2026-05-31|"});

    {
        Database anual;
        ASSERT_TRUE(anual.open(caminho));
        // ID 9 is inserted before ID 5, so the test can tell the lowest ID from the first row
        // written. The search must rewrite row 5 and leave row 9 with its old dates.
        anual.exec(QStringLiteral("DELETE FROM INTERVALO"));
        anual.exec(QStringLiteral("INSERT INTO INTERVALO (ID, DATA1, DATA2, GRUPO) VALUES "
                                  "(9, '2020-01-01', '2020-01-02', 'X'), "
                                  "(5, '2021-01-01', '2021-01-02', 'Y')"));
    }
    // The blanks around the group must be gone in the stored row, which is expected to hold plain
    // "BEBIDAS".
    PedidoSintetico p = pedido("  BEBIDAS ", false, false);
    p.de = QDate(2026, 4, 1);
    ASSERT_TRUE(pesquisarResumoAnual(paths, p));
    EXPECT_EQ(intervalo(caminho),
              QStringList({"5|2026-04-01|2026-05-31|BEBIDAS", "9|2020-01-01|2020-01-02|X"}));
}

// Three searches run on one file: with the full set of views, for one sector after the plain views
// are dropped, and for every sector with those views still gone. Each depends on the state the one
// before it left.
TEST_F(ResumoAnualTest, TheSectorChoosesTheViewsAndTheRankingsComeBestFirst) {
    gravarResumo(caminho, vendasDaPrimavera());
    // Shares are parts of the 23.00 sold: 16.00 / 23.00 is 69.57%. The blank group and the group
    // of three spaces meet in "Sem Código", 2.00 + 1.00 = 3.00. The rice shows quantity 1 because
    // the line taken back also takes its unit off: 1 + 1 - 1.
    const auto todos = pesquisarResumoAnual(paths, pedido());
    ASSERT_TRUE(todos);
    ASSERT_TRUE(todos->grupos);
    EXPECT_EQ(juntarAnual(linhasGruposSinteticos(*todos->grupos)),
              QStringList({"MERCEARIA|16.00|69.57", "BEBIDAS|4.00|17.39", "Sem Código|3.00|13.04",
                           "Total|23.00|100.00"}));
    EXPECT_EQ(juntarAnual(linhasProdutosSinteticos(todos->porValor, MedidaSintetica::Valor)),
              QStringList({"000000000123|PRODUTO 0123|1|10.00|43.48",
                           "789100000001|PRODUTO 0001|2|6.00|26.09",
                           "789100000002|PRODUTO 0002|2|4.00|17.39",
                           "000000009999|PRODUTO 9999|1|2.00|8.70",
                           "000000000555|PRODUTO 0555|1|1.00|4.35"}));
    // Equal quantities: the larger value first.
    EXPECT_EQ(
        juntarAnual(linhasProdutosSinteticos(todos->porQuantidade, MedidaSintetica::Quantidade)),
        QStringList(
            {"789100000001|PRODUTO 0001|2|6.00|28.57", "789100000002|PRODUTO 0002|2|4.00|28.57",
             "000000000123|PRODUTO 0123|1|10.00|14.29", "000000009999|PRODUTO 9999|1|2.00|14.29",
             "000000000555|PRODUTO 0555|1|1.00|14.29"}));

    // A sector reads the "_COM_GRUPO" views: without the plain ones it still answers.
    {
        Database anual;
        ASSERT_TRUE(anual.open(caminho));
        for (const char* v : {"GRUPOS", "SOMATORIO_POR_VALOR", "SOMATORIO_POR_QUANTIDADE"})
            anual.exec(QStringLiteral("DROP VIEW ") + QString::fromLatin1(v));
    }
    // The sector's own sales become the whole: 10.00 of 16.00 is 62.50%. The "Sem Código" line is
    // still listed, at zero, although the sector holds no item without a group.
    const auto setor = pesquisarResumoAnual(paths, pedido(" MERCEARIA "));
    ASSERT_TRUE(setor);
    ASSERT_TRUE(setor->grupos);
    EXPECT_EQ(
        juntarAnual(linhasGruposSinteticos(*setor->grupos)),
        QStringList({"MERCEARIA|16.00|100.00", "Sem Código|0.00|0.00", "Total|16.00|100.00"}));
    EXPECT_EQ(juntarAnual(linhasProdutosSinteticos(setor->porValor, MedidaSintetica::Valor)),
              QStringList({"000000000123|PRODUTO 0123|1|10.00|62.50",
                           "789100000001|PRODUTO 0001|2|6.00|37.50"}));
    // Only rice and beans belong to the sector, so the ranking by quantity must drop the other
    // three products too.
    EXPECT_EQ(setor->porQuantidade.size(), 2);
    // Every sector, now without its views: the grids stay empty, and the period is written.
    const auto semViews = pesquisarResumoAnual(paths, pedido());
    // Missing views are not a failed search: the result exists, but its groups are unset and its
    // rankings empty.
    ASSERT_TRUE(semViews);
    EXPECT_FALSE(semViews->grupos);
    EXPECT_TRUE(semViews->porValor.isEmpty());
    EXPECT_TRUE(semViews->porQuantidade.isEmpty());
    // The sector search before this one stored its own group in the row, so the empty group here
    // shows that the last search wrote the period even though it had no views to read.
    EXPECT_EQ(intervalo(caminho), QStringList{"1|2026-03-01|2026-05-31|"});
}

// A coupon cancelled whole sold nothing: its items leave every view, matched by the checkout,
// day and number of its "CUPOM CANCELADO" row; the same number on another checkout or day, and
// a cancellation of no coupon, take nothing off.
TEST_F(ResumoAnualTest, TheItemsOfACouponCancelledWholeCountNowhere) {
    const QDate dia(2026, 3, 2);
    // Builds an item of one unit with the checkout and coupon number set, the fields that tie it
    // to a cancellation row.
    const auto item = [&](int maquina, const QDate& d, int cupom, const char* codigo,
                          const char* grupo, qint64 centavos) {
        LinhaLog l = itemAnual(d, codigo, grupo, 1, centavos);
        l.maquina = maquina;
        l.cupom = cupom;
        return l;
    };
    const auto cancelamento = [](int maquina, const QDate& d, int cupom, qint64 centavos) {
        LinhaLog l = itemAnual(d, "", "", 0, centavos, 70);
        l.maquina = maquina;
        l.cupom = cupom;
        // itemAnual has already filled in a description, so it must be replaced: operation 70
        // alone does not mark a whole coupon, the text "CUPOM CANCELADO" does.
        l.descricao = QStringLiteral("CUPOM CANCELADO");
        return l;
    };
    // Coupon number 0 is no coupon. The beans below also carry number 0 on the same checkout and
    // day, so a plain match on the three fields would wrongly remove their 4.00.
    LinhaLog semCupom = cancelamento(1, dia, 0, 400);
    gravarResumo(caminho, {item(1, dia, 1, kArrozAnual, "MERCEARIA", 1000),
                           item(1, dia, 2, kArrozAnual, "MERCEARIA", 700),
                           item(1, dia, 2, kSuco, "BEBIDAS", 300), cancelamento(1, dia, 2, 1000),
                           item(2, dia, 2, kSuco, "BEBIDAS", 400),
                           item(1, dia.addDays(1), 2, kArrozAnual, "MERCEARIA", 200), semCupom,
                           item(1, dia, 0, kFeijaoAnual, "MERCEARIA", 400)});
    // Coupon 2 of checkout 1 on 2 March loses its 7.00 and 3.00. What remains is rice 10.00 +
    // 2.00, beans 4.00 and juice 4.00, 20.00 in all, which makes the rice 60.00%.
    const auto r = pesquisarResumoAnual(paths, pedido());
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->grupos);
    EXPECT_EQ(juntarAnual(linhasGruposSinteticos(*r->grupos)),
              QStringList({"MERCEARIA|16.00|80.00", "BEBIDAS|4.00|20.00", "Sem Código|0.00|0.00",
                           "Total|20.00|100.00"}));
    // Beans and juice tie at 4.00 and at one unit. The lower code is expected first even though
    // its row was written last, so the order can't come from the file's row order.
    EXPECT_EQ(juntarAnual(linhasProdutosSinteticos(r->porValor, MedidaSintetica::Valor)),
              QStringList({"000000000123|PRODUTO 0123|2|12.00|60.00",
                           "789100000001|PRODUTO 0001|1|4.00|20.00",
                           "789100000002|PRODUTO 0002|1|4.00|20.00"}));
    EXPECT_EQ(r->porQuantidade.size(), 3);
}

// Guards the speed of the views rather than their results: a year of rows must be searched through
// an index that holds all the needed columns, without going to the table.
TEST_F(ResumoAnualTest, TheViewsReadThePeriodsItemsFromAnIndexAlone) {
    gravarResumo(caminho, vendasDaPrimavera());
    Database anual;
    ASSERT_TRUE(anual.open(caminho));
    for (const char* v : kViewsResumoAnual) {
        const PlanoConsulta plano =
            anual.plano(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(v));
        // The text is SQLite's own query plan wording, and L is the alias the views give to LOGS.
        // Renaming the alias in a view breaks this check without any loss of speed.
        EXPECT_TRUE(plano.texto.contains(QStringLiteral("SEARCH L USING COVERING INDEX")))
            << v << "\n"
            << plano.texto.toStdString();
        // A scan may be reported under the table's name or under its alias, so both are refused.
        EXPECT_FALSE(plano.varreduras.contains(QStringLiteral("LOGS")) ||
                     plano.varreduras.contains(QStringLiteral("L")))
            << v;
    }
}

// Works on the formatting functions alone, with no database. A share needs a sum above zero to
// divide by; with none, a group line simply has no third cell, while a product line keeps an empty
// one.
TEST(LinhasSinteticas, SharesOnlyOfASumAboveZero) {
    struct Caso {
        const char* nome;
        QList<GrupoSintetico> grupos;
        QStringList esperado;
    };
    // The "Sem Código" and "Total" lines appear even when nothing was sold. In the net loss case
    // the sum is -1.00, and a share of a negative sum would read as 100% of a loss, so none is
    // given.
    const Caso casos[] = {
        {"nothing sold", {}, {"Sem Código|0.00", "Total|0.00"}},
        {"no group only",
         {{QString(), Money::fromCents(250)}},
         {"Sem Código|2.50|100.00", "Total|2.50|100.00"}},
        {"a net loss",
         {{QStringLiteral("A"), Money::fromCents(-100)}},
         {"A|-1.00", "Sem Código|0.00", "Total|-1.00"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(juntarAnual(linhasGruposSinteticos(c.grupos)), c.esperado) << c.nome;

    // Both values are zero, so the value ranking has no shares. The quantities add up to 1.5, so
    // in the other measure the same two products get 0.00 and 100.00.
    const QList<ProdutoSintetico> zerados{{QStringLiteral("1"), QStringLiteral("A"), 0, Money()},
                                          {QStringLiteral("2"), QStringLiteral("B"), 1.5, Money()}};
    EXPECT_EQ(juntarAnual(linhasProdutosSinteticos(zerados, MedidaSintetica::Valor)),
              QStringList({"1|A|0|0.00|", "2|B|1.5|0.00|"}));
    EXPECT_EQ(juntarAnual(linhasProdutosSinteticos(zerados, MedidaSintetica::Quantidade)),
              QStringList({"1|A|0|0.00|0.00", "2|B|1.5|0.00|100.00"}));
}

// Opening a database can create an empty file. A search for a year that has no summary must return
// nothing and leave the folder as it was.
TEST_F(ResumoAnualTest, AMissingYearGivesNothingAndMakesNoFile) {
    EXPECT_FALSE(pesquisarResumoAnual(paths, pedido()));
    EXPECT_FALSE(QFileInfo::exists(caminho));
}

// The year of the first day picks the file. The sale of 1 January 2027 lies inside the asked
// period but in the other file, so it is not counted, and that file's INTERVALO stays empty.
TEST_F(ResumoAnualTest, APeriodAcrossTwoYearsReadsTheFirstYear) {
    const QString seguinte = caminhoResumoAnual(paths, 2027);
    gravarResumo(caminho, {itemAnual(QDate(2026, 12, 31), kArrozAnual, "MERCEARIA", 1, 700)});
    gravarResumo(seguinte, {itemAnual(QDate(2027, 1, 1), kSuco, "BEBIDAS", 1, 300)});
    // The products flag is off here; the group totals are enough to tell which file was read.
    const PedidoSintetico p{QDate(2026, 12, 30), QDate(2027, 1, 2), QString(), true, false};
    const auto r = pesquisarResumoAnual(paths, p);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->grupos);
    ASSERT_EQ(r->grupos->size(), 1);
    EXPECT_EQ(r->grupos->at(0).grupo, "MERCEARIA");
    EXPECT_EQ(intervalo(caminho), QStringList{"1|2026-12-30|2027-01-02|"});
    EXPECT_TRUE(intervalo(seguinte).isEmpty());
}

// The generator writes the summary of each year its days touch, with the month files' rows.
TEST(GeradorResumoAnual, TheSummaryHoldsTheYearsMonthFiles) {
    TestStore loja(Bancos::Arquivos);
    // Starting on 29 November makes the days run into December, so two month files feed one yearly
    // summary.
    mesPequeno(loja, gerador::TipoPdv::SuiteAntigo, QDate(2026, 11, 29), 5, 2, 6);
    const Paths& paths = loja.app().paths();
    // Month files are named month first, then a two-digit year: "1126" is November 2026. The empty
    // list for 2027 says that no day fell in that year, so no summary may exist.
    const struct {
        int ano;
        QStringList meses;
    } anos[] = {{2026, {"1126", "1226"}}, {2027, {}}};
    for (const auto& a : anos) {
        const QString caminho = caminhoResumoAnual(paths, a.ano);
        if (a.meses.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(caminho)) << a.ano;
            continue;
        }
        ASSERT_TRUE(QFileInfo::exists(caminho)) << a.ano;
        // No file with the ".novo" ending may be left beside the finished summary.
        EXPECT_FALSE(QFileInfo::exists(caminho + QStringLiteral(".novo")));
        // The month files' rows, and what their items sold per group: each item line's total as
        // written (a cancelled item's line negative), but for the coupons cancelled whole.
        qint64 linhas = 0;
        QMap<QString, Money> porGrupo;
        for (const QString& m : a.meses) {
            Database mes;
            ASSERT_TRUE(mes.open(caminhoMesLogs(paths, m)));
            linhas += mes.scalar(QStringLiteral("SELECT count(*) FROM LOGS")).toLongLong();
            QSqlQuery q = mes.query(
                QStringLiteral("SELECT GRUPO, TOTAL, CODIGODAOPERACAO, DESCRICAO, MAQUINA, DATA, "
                               "numerodocupom FROM LOGS"));
            // Items are collected first and filtered after the loop, because a cancellation row
            // can come after the items of its coupon and the query asks for no order.
            QSet<QString> anulados;
            QList<std::pair<QString, std::pair<QString, Money>>> itens;
            while (q.next()) {
                // Checkout, day and coupon number form the key. The slashes keep the parts apart,
                // so that different numbers can't run together into the same text.
                const QString cupom = q.value(4).toString() + '/' + q.value(5).toString() + '/' +
                                      q.value(6).toString();
                if (q.value(2).toInt() == 70 && q.value(3).toString() == "CUPOM CANCELADO")
                    anulados.insert(cupom);
                // The group is trimmed so that blank and empty groups add up under one key, as the
                // summary reports them.
                if (q.value(2).toInt() == 62)
                    itens.append(
                        {cupom, {q.value(0).toString().trimmed(), Money::fromDb(q.value(1))}});
            }
            for (const auto& [cupom, item] : itens)
                if (!anulados.contains(cupom)) porGrupo[item.first] += item.second;
        }
        ASSERT_GT(linhas, 0);
        Database anual;
        ASSERT_TRUE(anual.open(caminho));
        // The row count covers every operation, not just items: the summary must hold all the rows
        // of its month files, even those the views skip.
        EXPECT_EQ(anual.scalar(QStringLiteral("SELECT count(*) FROM LOGS")).toLongLong(), linhas);
        anual.close();
        // The whole year is asked for, so the period cuts nothing off and the totals can be
        // compared with sums over entire month files.
        const auto r = pesquisarResumoAnual(
            paths, {QDate(a.ano, 1, 1), QDate(a.ano, 12, 31), QString(), true, true});
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->grupos);
        QMap<QString, Money> lidos;
        Money soma;
        for (const GrupoSintetico& g : *r->grupos) {
            lidos[g.grupo] = g.total;
            soma += g.total;
        }
        // The maps are compared as wholes, so a group missing on either side fails as surely as a
        // wrong amount.
        EXPECT_EQ(lidos, porGrupo);
        Money somaProdutos;
        for (const ProdutoSintetico& p : r->porValor)
            somaProdutos += p.total;
        // Groups and products are two ways of cutting the same items, so their sums must agree; a
        // ranking cut to a best few would fall short here.
        EXPECT_EQ(somaProdutos, soma);
        EXPECT_EQ(r->porQuantidade.size(), r->porValor.size());
    }
}

// The window: "Sintética" with both boxes ticked again shows the summary; with them cleared it
// writes the period alone.
class SinteticaTest : public MenuFinanceiroLogs {
protected:
    // Types the period into row 1 of GRID2 as day/month/year and presses the first button, which
    // runs the search.
    void pesquisar(listLOG* w, const char* de, const char* ate) {
        w->GRID2->setRowTexts(1, {QString::fromLatin1(de), QString::fromLatin1(ate)});
        w->Command1[0]->click();
    }
    QString resumo() { return caminhoResumoAnual(app().paths(), 2026); }
};

// Two searches in one window: the first fills the grids, the second must empty them again, so they
// share both the widgets and the file.
TEST_F(SinteticaTest, ASearchFillsTheGroupsAndTheBestSellersFromTheYearlySummary) {
    gravarResumo(resumo(), vendasDaPrimavera());
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->Check5->setChecked(true);
    w->Check4[0]->setChecked(true);
    w->Check4[1]->setChecked(true);
    // The first entry of the list stands for every sector, which is why the stored group is empty
    // at the end of this search.
    w->Combo1->setCurrentIndex(0);
    pesquisar(w, "01/03/2026", "31/05/2026");
    // Checked before the grids, so that a failing search shows its own message instead of a mere
    // difference in rows.
    EXPECT_FALSE(dialogos().texts().join('|').contains(QStringLiteral("Ocorreu o erro")))
        << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(linhasDaGrade(*w->GRID4),
              QStringList({"MERCEARIA|16.00|69.57", "BEBIDAS|4.00|17.39", "Sem Código|3.00|13.04",
                           "Total|23.00|100.00"}));
    ASSERT_EQ(w->GRID5->maxRows(), 5);
    // GRID5 ranks by value and GRID7 by quantity, so the same sales put a different product first.
    // The two trailing bars are columns this search leaves blank.
    EXPECT_EQ(linhasDaGrade(*w->GRID5).first(), "000000000123|PRODUTO 0123|1|10.00|43.48||");
    ASSERT_EQ(w->GRID7->maxRows(), 5);
    EXPECT_EQ(linhasDaGrade(*w->GRID7).first(), "789100000001|PRODUTO 0001|2|6.00|28.57||");
    EXPECT_EQ(intervalo(resumo()), QStringList{"1|2026-03-01|2026-05-31|"});

    // Boxes cleared, another sector: the period is written and the grids stay empty.
    w->Check4[0]->setChecked(false);
    w->Check4[1]->setChecked(false);
    const int bebidas = w->Combo1->findText(QStringLiteral("BEBIDAS"));
    // findText gives -1 for a missing entry, and 0 is the entry for every sector; either would
    // make the second search meaningless.
    ASSERT_GT(bebidas, 0);
    w->Combo1->setCurrentIndex(bebidas);
    pesquisar(w, "02/03/2026", "30/04/2026");
    EXPECT_EQ(intervalo(resumo()), QStringList{"1|2026-03-02|2026-04-30|BEBIDAS"});
    // The grids held rows from the first search, so zero rows shows that they were cleared, not
    // merely left unfilled.
    EXPECT_EQ(w->GRID4->maxRows(), 0);
    EXPECT_EQ(w->GRID5->maxRows(), 0);
    EXPECT_EQ(w->GRID7->maxRows(), 0);
}

// The file exists and has its sales, but the search can't store a period in it. The operator must
// get a message and an empty grid, unlike a missing year, where pesquisarResumoAnual just returns
// nothing.
TEST_F(SinteticaTest, ABrokenSummaryIsReportedAndLeavesTheGridsEmpty) {
    QDir().mkpath(QFileInfo(resumo()).absolutePath());
    gravarLogs(resumo(), vendasDaPrimavera()); // no INTERVALO
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->Check5->setChecked(true);
    w->Check4[0]->setChecked(true);
    pesquisar(w, "01/03/2026", "31/03/2026");
    EXPECT_TRUE(dialogos().texts().join('|').contains(QStringLiteral("Ocorreu o erro: ")))
        << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(w->GRID4->maxRows(), 0);
}

} // namespace
