/*
 * Checks the ABC split on plain rows of text, without the window, and then the storing of the
 * classes in PRODUTOS. A ranking goes into dividirCurva, which returns three classes with rows and
 * totals and keeps the ranking's order instead of sorting. linhasDaGrade lays a class out for a
 * grid and classeDaGrade reads it back; linhasSubCurva works out shares within one class for
 * dividirSubCurva to split again. The storing tests open a store for each test and pass
 * gravarIndicacaoCurvas the code columns of the classes.
 */
#include "analysis/curva_abc.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "setup/loja.h"
#include "support/banco_teste.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A best seller by value: code, description, quantity, value, share, cost, price.
QStringList porValor(const char* codigo, const char* quantidade, const char* valor,
                     const char* share, const char* custo = "1.00", const char* venda = "2.00") {
    return {
        QString::fromLatin1(codigo),     QStringLiteral("PRODUTO ") + QString::fromLatin1(codigo),
        QString::fromLatin1(quantidade), QString::fromLatin1(valor),
        QString::fromLatin1(share),      QString::fromLatin1(custo),
        QString::fromLatin1(venda)};
}

QStringList codigos(const ClasseAbc& c) {
    QStringList t;
    for (const QStringList& l : c.linhas)
        t << l.value(0);
    return t;
}

// A class stays open until its sum goes beyond the limit, and the row that does so still belongs
// to it. With 50/30/15/5, A takes 50 and 30 (80, beyond 70) and B takes 15 and 5.
TEST(CurvaAbc, SplitsByShareWithTheCrossingRowInTheClass) {
    const struct {
        const char* nome;
        std::vector<const char*> shares;
        // A case with {} uses the default limits, where A closes beyond 70.
        LimitesAbc limites;
        int a, b, c;
    } casos[] = {
        {"50/30/15/5", {"50.000", "30.000", "15.000", "5.000"}, {}, 2, 2, 0},
        {"one product", {"100.000"}, {}, 1, 0, 0},
        {"exactly at the limit", {"70.000", "10.000", "10.000", "5.000", "5.000"}, {}, 2, 3, 0},
        {"four decimals count", {"69.9999", "0.0001", "0.0001", "30.000"}, {}, 3, 1, 0},
        {"C takes every row left", {"60", "20", "10", "5", "5"}, {10, 10, 10}, 1, 1, 3},
        {"returns after C's limit", {"40", "31", "15", "6", "10", "1", "-3"}, {}, 2, 2, 3},
        {"nothing", {}, {}, 0, 0, 0},
    };
    // Reaching a limit is not crossing it: 70.000 leaves A open, so the next 10.000 joins it.
    // 69.9999 + 0.0001 is exactly 70 and another 0.0001 closes A at three rows; shares rounded to
    // three decimals would let the 30.000 in too. C does not close: 10, 1 and -3 all stay there.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::vector<QStringList> origem;
        int n = 0;
        for (const char* s : caso.shares)
            origem.push_back(porValor(QByteArray::number(++n).constData(), "1", "10.00", s));
        const CurvaAbc curva = dividirCurva(origem, MedidaAbc::Valor, caso.limites);
        EXPECT_EQ(curva.classes[0].contagem(), caso.a);
        EXPECT_EQ(curva.classes[1].contagem(), caso.b);
        EXPECT_EQ(curva.classes[2].contagem(), caso.c);
        // Classes follow the source's order without gaps.
        QStringList todos;
        for (const ClasseAbc& c : curva.classes)
            todos << codigos(c);
        for (int i = 0; i < todos.size(); ++i)
            EXPECT_EQ(todos[i], QString::number(i + 1));
        // An empty class has no rows at all, not even totals.
        for (const ClasseAbc& c : curva.classes)
            EXPECT_EQ(c.linhasDaGrade().empty(), c.contagem() == 0);
    }
}

TEST(CurvaAbc, ValueRowsCarryMarginsProfitAndTotals) {
    const std::vector<QStringList> origem = {
        porValor("1", "2", "10.00", "50.000", "4.00", "5.00"),
        porValor("2", "3", "6.00", "30.000", "0.00", "2.00"), // no cost: no margin
        porValor("3", "1.5", "3.00", "15.000", "1.00", "0"),  // no price
        porValor("4", "1", "1.00", "5.000", "0.50", "1.00"),
    };
    const CurvaAbc curva = dividirCurva(origem, MedidaAbc::Valor);
    const ClasseAbc& a = curva.classes[0];
    ASSERT_EQ(a.contagem(), 2);
    // The last three columns are worked out: margin (5 - 4) / 4 = 25 %, profit 1.00 a unit, and
    // quantity times price, 2 x 5.00.
    EXPECT_EQ(a.linhas[0], (QStringList{"1", "PRODUTO 1", "2", "10.00", "50.000", "4.00", "5.00",
                                        "25.00", "1.00", "10.00"}));
    // A zero cost cannot be divided by, so margin and profit stay empty, while 3 x 2.00 still
    // gives 6.00.
    EXPECT_EQ(a.linhas[1].mid(5), (QStringList{"0.00", "2.00", "", "", "6.00"}));
    // Sums of quantity and value, averages of columns 5 to 10.
    EXPECT_EQ(a.totais, (QStringList{"", "", "5", "16.00", "40.000", "2.00", "3.50", "12.50",
                                     "0.50", "8.00"}));
    const ClasseAbc& b = curva.classes[1];
    ASSERT_EQ(b.contagem(), 2);
    EXPECT_EQ(b.linhas[0].mid(7), (QStringList{"", "", "0.00"}));
    EXPECT_EQ(b.linhas[1].mid(7), (QStringList{"100.00", "0.50", "1.00"}));
    const std::vector<QStringList> grade = b.linhasDaGrade();
    ASSERT_EQ(grade.size(), 4u);
    EXPECT_TRUE(grade[2].join(QString()).isEmpty());
    EXPECT_EQ(curva.textoQuantidade(), "7.5");
    EXPECT_EQ(curva.textoValor(), "20.00");
}

TEST(CurvaAbc, QuantityLeavesCostColumnsEmptyAndNoMeasureSplitsNothing) {
    const std::vector<QStringList> origem = {
        {"1", "ARROZ", "8", "40.00", "60.000"},
        {"2", "SUCO", "2", "10.00", "40.000"},
    };
    const CurvaAbc q = dividirCurva(origem, MedidaAbc::Quantidade);
    ASSERT_EQ(q.classes[0].contagem(), 2);
    for (const QStringList& l : q.classes[0].linhas)
        EXPECT_TRUE(l.mid(5).join(QString()).isEmpty());
    // By quantity the totals row has no averages, not even of the share.
    EXPECT_EQ(q.classes[0].totais, (QStringList{"", "", "10", "50.00", "", "", "", "", "", ""}));

    const CurvaAbc nada = dividirCurva(origem, MedidaAbc::Nenhuma);
    for (const ClasseAbc& c : nada.classes)
        EXPECT_EQ(c.contagem(), 0);
    EXPECT_EQ(nada.textoQuantidade(), "0");
    EXPECT_EQ(nada.textoValor(), "0.00");
}

TEST(CurvaAbc, IncoherentLimits) {
    const struct {
        LimitesAbc l;
        bool incoerente;
    } casos[] = {{{70, 20, 10}, false}, {{0, 50, 50}, true},  {{-1, 50, 50}, true},
                 {{100.5, 0, 0}, true}, {{100, 0, 0}, false}, {{70, 40, -10}, true},
                 {{70, -5, 35}, false}};
    // Adding up to 100 is not enough: {0, 50, 50} and {70, 40, -10} do and are still refused. B
    // and C may be zero, as {100, 0, 0} shows.
    for (const auto& c : casos)
        EXPECT_EQ(limitesIncoerentes(c.l), c.incoerente) << c.l.a << " " << c.l.b << " " << c.l.c;
    EXPECT_EQ(QString::fromUtf8(kRateioIncoerente),
              QStringLiteral("NÃO POSSO FAZER O RATEIO COM PERCENTUAIS INCOERENTES."));
}

TEST(CurvaAbc, SubCurveSharesOfValueOrQuantityAndZeroTotal) {
    ClasseAbc classe;
    classe.linhas = {{"1", "A", "1", "30.00", "", "", "", "", "", ""},
                     {"2", "B", "3", "10.00", "", "", "", "", "", ""}};
    classe.totais = {"", "", "4", "40.00", "", "", "", "", "", ""};
    const std::vector<QStringList> valor = linhasSubCurva(classe, MedidaAbc::Valor);
    ASSERT_EQ(valor.size(), 2u);
    EXPECT_EQ(valor[0][4], "75.000");
    EXPECT_EQ(valor[1][4], "25.000");
    const std::vector<QStringList> quant = linhasSubCurva(classe, MedidaAbc::Quantidade);
    EXPECT_EQ(quant[0][4], "25.000");
    EXPECT_EQ(quant[1][4], "75.000");

    // Only the totals change and the rows keep their amounts, which shows that the divisor is the
    // totals row and not a new sum. A zero total gives 0.000 instead of a division by zero.
    classe.totais = {"", "", "0", "0.00", "", "", "", "", "", ""};
    for (const QStringList& l : linhasSubCurva(classe, MedidaAbc::Valor))
        EXPECT_EQ(l[4], "0.000");

    // The sub-split copies the rows as they are.
    const CurvaAbc sub = dividirSubCurva(valor, MedidaAbc::Valor, {100, 0, 0});
    ASSERT_EQ(sub.classes[0].contagem(), 2);
    EXPECT_EQ(sub.classes[0].linhas[0], valor[0]);
    EXPECT_EQ(sub.classes[0].totais.mid(2, 3), (QStringList{"4", "40.00", "50.000"}));
}

TEST(CurvaAbc, ClassGridReadBackAndHeaderSortKeepsTotalsLast) {
    // A class grid as the window sets it up.
    Grid g;
    // Must match the closing rows linhasDaGrade adds, the empty one and the totals; otherwise a
    // sort would mix them in among the products.
    g.setLinhasFixasNoFim(kFechamentoClasse);
    g.setMaxCols(16);
    const std::vector<QStringList> origem = {
        porValor("789000000003", "10", "100.00", "40", "1", "10"),
        porValor("789000000001", "9", "20.00", "30", "1", "2"),
        porValor("789000000002", "100", "3.00", "5", "1", "2"),
    };
    const ClasseAbc a = dividirCurva(origem, MedidaAbc::Valor, {100, 0, 0}).classes[0];
    const std::vector<QStringList> linhas = a.linhasDaGrade();
    g.setMaxRows(int(linhas.size()));
    for (size_t i = 0; i < linhas.size(); ++i)
        g.setRowTexts(int(i) + 1, linhas[i]);
    const auto ordem = [&g] {
        QStringList t;
        for (int r = 1; r <= g.maxRows(); ++r)
            t << g.text(r, 1);
        return t;
    };
    g.sortByColumn(3); // quantities as numbers: 9 < 10 < 100
    EXPECT_EQ(ordem(), (QStringList{"789000000001", "789000000003", "789000000002", "", ""}));
    EXPECT_EQ(g.text(5, 3), "119");
    // Compared as text, "100.00" would come before "3.00"; as numbers the order is 3.00, 20.00,
    // 100.00.
    g.sortByColumn(4);
    EXPECT_EQ(ordem(), (QStringList{"789000000002", "789000000001", "789000000003", "", ""}));
    g.sortByColumn(1);
    EXPECT_EQ(ordem(), (QStringList{"789000000001", "789000000002", "789000000003", "", ""}));
    g.sortByColumn(2);
    EXPECT_EQ(g.text(1, 2), "PRODUTO 789000000001");

    // Reading back has to tell products from closing rows: three products out of five rows, with
    // the totals unchanged by the sorting.
    const ClasseAbc lida = classeDaGrade(g.cells());
    EXPECT_EQ(lida.contagem(), 3);
    EXPECT_EQ(lida.totais, a.totais);
}

// The storing of the classes, on the main database of a store.
class GravarCurvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a store
        // that did not open.
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        for (const char* c : {"000000000001", "000000000002", "000000000003", "000000000004"})
            db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, ABC_AGORA, "
                                     "DATA_ABC_AGORA) VALUES (?, 'P', '', '')"),
                      {QString::fromLatin1(c)});
    }
    Database& db() { return store.app().mercado(); }
    QStringList letras() {
        return db().textos(QStringLiteral("SELECT COALESCE(ABC_AGORA, '') || '|' || "
                                          "COALESCE(DATA_ABC_AGORA, '') FROM PRODUTOS "
                                          "ORDER BY COD_PRODUTO"));
    }
    TestStore store;
};

TEST_F(GravarCurvasTest, StoresTheLastClassesOnly) {
    const QDate hoje(2026, 3, 10);
    // The totals rows' empty codes match nothing; a product at two prices keeps the later class.
    gravarIndicacaoCurvas(db(),
                          {QStringList{"000000000001", "000000000002", "", ""},
                           QStringList{"000000000002", "", ""}, QStringList{"000000000003"}},
                          hoje);
    const QStringList primeira{"A|2026-03-10", "B|2026-03-10", "C|2026-03-10", "|"};
    EXPECT_EQ(letras(), primeira);
    gravarIndicacaoCurvas(db(),
                          {QStringList{"000000000001", "000000000002", "", ""},
                           QStringList{"000000000002", "", ""}, QStringList{"000000000003"}},
                          hoje);
    EXPECT_EQ(letras(), primeira);

    // A new analysis: products no longer classified lose their letter.
    gravarIndicacaoCurvas(db(), {QStringList{"000000000004"}, QStringList{}, QStringList{}},
                          hoje.addDays(1));
    EXPECT_EQ(letras(), (QStringList{"|", "|", "|", "A|2026-03-11"}));
}

TEST_F(GravarCurvasTest, AFailureKeepsTheOldLetters) {
    const QDate hoje(2026, 3, 10);
    gravarIndicacaoCurvas(db(), {QStringList{"000000000001"}, QStringList{"000000000002"}, {}},
                          hoje);
    const QStringList antes = letras();
    // Only the update of product 3, listed in B, is refused. Product 4, listed in A, is acceptable
    // by itself, so its letter must be undone along with the failed one.
    recusar(db(), QStringLiteral("PRODUTOS"), QStringLiteral("UPDATE"),
            QStringLiteral("disco cheio"), QStringLiteral("NEW.COD_PRODUTO = '000000000003'"));
    EXPECT_THROW(
        gravarIndicacaoCurvas(db(), {QStringList{"000000000004"}, QStringList{"000000000003"}, {}},
                              hoje.addDays(1)),
        DbError);
    permitir(db(), QStringLiteral("PRODUTOS"));
    // Products 1 and 2 must keep their letters with the old date, and product 4 must not have
    // gained one.
    EXPECT_EQ(letras(), antes);
}

} // namespace
