/*
 * Checks the margin report on sold products at three levels: the calculation over SAIDAS, PRODUTOS
 * and tvendas, the window that shows and prints it, and the rounding of a percentage. The fixture
 * loads exits and daily store sales placed on and just outside the edges of one period. Most
 * calculation tests fill a filter and compare the rows, joined as text, with the totals row last.
 * The window tests go through the date fields, the search button and the print button, and check
 * that a failed search leaves the earlier result on screen.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/Form_Markup.h"
#include "pricing/janelas_precos.h"
#include "pricing/margem.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kv;

namespace {

struct Saida {
    const char* codigo;
    const char* descricao;
    const char* preco;
    const char* grupo;
    double quantidade;
    const char* data;
    const char* custo; // nullptr: NULL
};

// Period 2026-03-01 .. 2026-03-10. 102 sells at its cost of 2.346; 101 has a quantity-0 exit;
// codes of value 0 and exits outside the period never count.
const Saida kSaidas[] = {
    {"000000000101", "AGUA", "2", "BEBIDAS", 3, "2026-03-02", "1"},
    {"000000000104", "ARROZ", "10", "D'OURO", 1, "2026-03-06", "8"},
    {"000000000101", "AGUA", "2", "BEBIDAS", 2, "2026-03-05", "1.2"},
    {"000000000102", "BISCOITO", "2.346", "BEBIDAS", 1, "2026-03-03", "2.346"},
    {"000000000103", "SUCO", "5", "BEBIDAS", 1.5, "2026-03-04", "3"},
    {"000000000101", "AGUA", "2", "BEBIDAS", 0, "2026-03-04", "1"},
    {"ABC", "SEM CODIGO", "9", "BEBIDAS", 1, "2026-03-04", "1"},
    {"000000000000", "ZERO", "9", "BEBIDAS", 1, "2026-03-04", "1"},
    {"000000000101", "AGUA", "2", "BEBIDAS", 7, "2026-02-28", "1"},
    {"000000000101", "AGUA", "2", "BEBIDAS", 7, "2026-03-11", nullptr},
};

// The cost adds up the rows, 3.00 + 2.40 + 2.35 + 4.50 + 8.00 = 20.25. The sales do not: 150.00 is
// the store's own total in tvendas, 100 + 50, while the rows sell only 29.85. Profit is 129.75,
// which gives 129.75 / 20.25 = 640.74% markup and 129.75 / 150.00 = 86.50% margin.
const char* const kTotaisTodos = "|Totais|>>>||||20.25|150.00|129.75|640.74|86.50";

class FormMarkupTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        int codigo = 0;
        // Inserted out of alphabetical order, so the sorted group list in the window test cannot
        // come from the insertion order.
        for (const char* g : {"D'OURO", "BEBIDAS", "DOCES", "MERCEARIA"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {++codigo, QString::fromUtf8(g)});
        // 103 is no longer in the catalogue; 102 costs 0 today and changed group, as did 104.
        produto("000000000101", "AGUA", "BEBIDAS", "1.5");
        produto("000000000102", "BISCOITO", "DOCES", "0");
        produto("000000000104", "ARROZ", "MERCEARIA", "9");
        for (const Saida& s : kSaidas)
            db().exec("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, grupo, "
                      "quantidade, data, origem, custo) VALUES (?, ?, ?, ?, ?, ?, 'PDV', ?)",
                      {QString::fromLatin1(s.codigo), QString::fromLatin1(s.descricao),
                       dinheiro(s.preco), QString::fromUtf8(s.grupo), s.quantidade,
                       QString::fromLatin1(s.data),
                       s.custo ? dinheiro(s.custo) : QVariant(QMetaType(QMetaType::LongLong))});
        // The first and last day of the period count, and the 999 amounts one day outside would
        // spoil the total if a bound slipped. The January sale serves the period that has no
        // exits.
        for (const auto& [data, valor] :
             std::initializer_list<std::pair<const char*, const char*>>{{"2026-02-28", "999"},
                                                                        {"2026-03-01", "100"},
                                                                        {"2026-03-10", "50"},
                                                                        {"2026-03-11", "999"},
                                                                        {"2026-01-15", "30"}})
            db().exec("INSERT INTO tvendas (data, Valor) VALUES (?, ?)",
                      {QString::fromLatin1(data), dinheiro(valor)});
        // Fixes today's date, which the window's calendar shows when it opens.
        store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)));
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {QStringLiteral("Form_Markup")};
    }

    static QVariant dinheiro(const char* texto) {
        return Money::readNumber(QString::fromLatin1(texto)).toDb();
    }
    // The catalogue sale price is always 1, unlike any price in kSaidas, so a report that took the
    // price from the catalogue instead of the exit would be noticed.
    void produto(const char* codigo, const char* descricao, const char* grupo, const char* custo) {
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, PRECOVENDA, "
                  "PRECOCOMPRA) VALUES (?, '0', ?, ?, ?, ?)",
                  {QString::fromLatin1(codigo), QString::fromLatin1(descricao),
                   QString::fromUtf8(grupo), dinheiro("1"), dinheiro(custo)});
    }

    // An empty group means all groups. The dates are both included in the period.
    static FiltroMargem filtro(const QString& grupo = {}) {
        FiltroMargem f;
        f.de = QDate(2026, 3, 1);
        f.ate = QDate(2026, 3, 10);
        f.grupo = grupo;
        return f;
    }
    // The totals row is appended even when no exit matches, so the result is never empty.
    QStringList linhas(const FiltroMargem& f) {
        const ResultadoMargem r = calcularMargem(db(), f);
        QStringList todas;
        for (const LinhaMargem& l : r.linhas)
            todas << celulasMargem(l).join(QLatin1Char('|'));
        todas << celulasTotais(r).join(QLatin1Char('|'));
        return todas;
    }

    Form_Markup* abrir() { return mostrar<Form_Markup>(QStringLiteral("Form_Markup")); }
    void pesquisar(Form_Markup* w, const QString& de, const QString& ate) {
        w->Text1[0]->setText(de);
        w->Text1[1]->setText(ate);
        w->Command1[0]->click();
    }
};

TEST_F(FormMarkupTest, EachExitInCodeOrderWithCentsRoundedAndTheStoreSales) {
    // Sale and cost both rounded to cents: 2.346 sold at a cost of 2.346 is no profit.
    EXPECT_EQ(linhas(filtro()),
              (QStringList{"000000000101|AGUA|BEBIDAS|1.00|2.00|3.000|3.00|6.00|3.00|100.00|50.00",
                           "000000000101|AGUA|BEBIDAS|1.20|2.00|2.000|2.40|4.00|1.60|66.67|40.00",
                           "000000000102|BISCOITO|BEBIDAS|2.35|2.35|1.000|2.35|2.35|0.00|0.00|0.00",
                           "000000000103|SUCO|BEBIDAS|3.00|5.00|1.500|4.50|7.50|3.00|66.67|40.00",
                           "000000000104|ARROZ|D'OURO|8.00|10.00|1.000|8.00|10.00|2.00|25.00|20.00",
                           kTotaisTodos}));
}

// With a group chosen, the sales total is the sum of its rows and not the store's sales, since
// tvendas has no group here.
TEST_F(FormMarkupTest, OneGroupTotalsItsOwnRowsAndGroupingSumsPerCode) {
    EXPECT_EQ(linhas(filtro("D'OURO")),
              (QStringList{"000000000104|ARROZ|D'OURO|8.00|10.00|1.000|8.00|10.00|2.00|25.00|20.00",
                           "|Totais|>>>||||8.00|10.00|2.00|25.00|20.00"}));
    FiltroMargem f = filtro("BEBIDAS");
    // Grouping joins the two 101 exits: quantity 3 + 2 = 5, cost 3.00 + 2.40 = 5.40, and the unit
    // cost becomes the average, 5.40 / 5 = 1.08. Summing comes first, so markup is 4.60 / 5.40 =
    // 85.19% and not a mean of 100.00 and 66.67.
    f.agrupar = true;
    EXPECT_EQ(linhas(f),
              (QStringList{"000000000101|AGUA|BEBIDAS|1.08|2.00|5.000|5.40|10.00|4.60|85.19|46.00",
                           "000000000102|BISCOITO|BEBIDAS|2.35|2.35|1.000|2.35|2.35|0.00|0.00|0.00",
                           "000000000103|SUCO|BEBIDAS|3.00|5.00|1.500|4.50|7.50|3.00|66.67|40.00",
                           "|Totais|>>>||||12.25|19.85|7.60|62.04|38.29"}));
}

TEST_F(FormMarkupTest, CurrentCostAndGroupOnlyWhereTheProductHasThem) {
    FiltroMargem f = filtro("BEBIDAS");
    // Today's cost replaces the exit's only when the product exists and its cost is not 0. Taking
    // the 0 of product 102 would turn its whole sale into profit.
    f.custoAtual = true;
    f.agrupar = true;
    // 101 at today's 1.50; 102 (cost 0 today) and 103 (gone) keep their exits' costs.
    EXPECT_EQ(linhas(f),
              (QStringList{"000000000101|AGUA|BEBIDAS|1.50|2.00|5.000|7.50|10.00|2.50|33.33|25.00",
                           "000000000102|BISCOITO|BEBIDAS|2.35|2.35|1.000|2.35|2.35|0.00|0.00|0.00",
                           "000000000103|SUCO|BEBIDAS|3.00|5.00|1.500|4.50|7.50|3.00|66.67|40.00",
                           "|Totais|>>>||||14.35|19.85|5.50|38.33|27.71"}));
    // The filter tests the exit's own group; the row shows the product's current one.
    f = filtro("BEBIDAS");
    f.grupoAtual = true;
    f.agrupar = true;
    QStringList grupos;
    for (const LinhaMargem& l : calcularMargem(db(), f).linhas)
        grupos << l.codigo + QLatin1Char(' ') + l.grupo;
    EXPECT_EQ(grupos,
              (QStringList{"000000000101 BEBIDAS", "000000000102 DOCES", "000000000103 BEBIDAS"}));
    // Without the group filter 104 joins as the fourth row. It was sold under D'OURO at a cost of
    // 8.00 and now shows MERCEARIA and 9.00, so both switches work together.
    f.grupo.clear();
    f.custoAtual = true;
    const ResultadoMargem r = calcularMargem(db(), f);
    ASSERT_EQ(r.linhas.size(), 4u);
    EXPECT_EQ(r.linhas[3].grupo, "MERCEARIA");
    EXPECT_EQ(r.linhas[3].custo.toString(), "9.00");
}

// January has no exits but 30.00 of store sales. With a cost of 0 the markup has no base and its
// cell stays blank, while the margin is 30.00 / 30.00 = 100.00%. The label writes 0.00% where the
// cell is blank.
TEST_F(FormMarkupTest, AnEmptyPeriodGivesTheTotalsRowAlone) {
    FiltroMargem f = filtro();
    f.de = QDate(2026, 1, 1);
    f.ate = QDate(2026, 1, 31);
    EXPECT_EQ(linhas(f), QStringList{"|Totais|>>>||||0.00|30.00|30.00||100.00"});
    EXPECT_EQ(rotuloMargem(calcularMargem(db(), f)),
              "Markup do Grupo 0.00%             Margem do Grupo 100.00%");
    // With a group the store's sales no longer count, so sales are 0 as well and both percentages
    // are left without a base.
    f.grupo = QStringLiteral("BEBIDAS");
    EXPECT_EQ(linhas(f), QStringList{"|Totais|>>>||||0.00|0.00|0.00||"});
    EXPECT_EQ(rotuloMargem(calcularMargem(db(), f)),
              "Markup do Grupo 0.00%             Margem do Grupo 0.00%");
}

TEST_F(FormMarkupTest, WindowListsLabelsAndPrints) {
    Form_Markup* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Relatorio de margem produtos vendidos ");
    QStringList itens;
    for (int i = 0; i < w->Combo1->count(); ++i)
        itens << w->Combo1->itemText(i);
    EXPECT_EQ(itens,
              (QStringList{"(Selecione o Grupo)", "BEBIDAS", "D'OURO", "DOCES", "MERCEARIA"}));
    // The calendar opens on the day set in the store's clock.
    EXPECT_EQ(w->data_01->selectedDate(), QDate(2026, 3, 10));
    Grid* g = w->grid_pesquisa;
    EXPECT_EQ(g->text(0, 5), "Venda ");
    EXPECT_EQ(g->text(0, 11), "%Margem Rent.");

    // Nothing to print yet; "&Excel" does nothing at all.
    w->setDestinoImpressao(pdf());
    w->Command1[1]->click();
    w->Command1[6]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf()));

    // A calendar click writes its day.
    emit w->data_01->clicked(QDate(2026, 3, 1));
    EXPECT_EQ(w->Text1[0]->text(), "01/03/2026");
    // Check1 groups by code, so the five exits become four products and the totals make the fifth
    // row. AGUA then shows a quantity of 5.000.
    w->Check1->setChecked(true);
    pesquisar(w, w->Text1[0]->text(), "10/03/2026");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    ASSERT_EQ(g->maxRows(), 5);
    EXPECT_EQ(test::linhasDaGrade(*g).last(), kTotaisTodos);
    EXPECT_EQ(g->text(1, 6), "5.000");
    EXPECT_EQ(w->Label6[1]->text(), "Markup do Grupo 640.74%             Margem do Grupo 86.50%");
    // The search leaves the totals row active, the last of the grid.
    EXPECT_EQ(g->activeRow(), 5);

    w->Command1[1]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message ok = store.dialogs().messages[0];
    EXPECT_EQ(ok.text, "Impressão ok");
    EXPECT_EQ(ok.title, "TorvaleQX");
    EXPECT_EQ(ok.icon, Dialogs::Icon::Information);
    // The report title is passed through the shared state, with the dates as typed in the two
    // fields. It has two blanks before "periodo"; the text from the PDF is compared after
    // simplified(), which folds them into one.
    EXPECT_EQ(app().state.form_chamador,
              "Relatório de Margem  periodo de: 01/03/2026 até 10/03/2026 ");
    esperarTrechos(test::textoDoPdf(pdf()).simplified(),
                   {"LOJA TESTE", "Markup do Grupo 640.74%", "Margem do Grupo 86.50%",
                    "Relatório de Margem periodo de: 01/03/2026 até 10/03/2026", "Totais",
                    "BISCOITO"});
}

TEST_F(FormMarkupTest, BadDatesAndFailuresAreReportedAndKeepTheGrid) {
    Form_Markup* w = abrir();
    ASSERT_NE(w, nullptr);
    // A good search comes first, so that there is a result on screen, five exits and the totals,
    // which the failures below must not disturb.
    pesquisar(w, "01/03/2026", "10/03/2026");
    const QStringList antes = test::linhasDaGrade(*w->grid_pesquisa);
    ASSERT_EQ(antes.size(), 6);
    // The last one starts after the end: the report would pass for a period without sales.
    for (const char* data : {"31/02/2026", "aa/bb/cccc", "", "1/3/2026x", "11/03/2026"}) {
        // Cleared for each date, so that exactly one message is counted per attempt.
        store.dialogs().clear();
        // Covers a day that does not exist, letters, an empty field, text after a valid date and a
        // start later than the end. Each must stop the search before the grid is touched.
        pesquisar(w, QString::fromLatin1(data), "10/03/2026");
        ASSERT_EQ(store.dialogs().messages.size(), 1) << data;
        const Dialogs::Message m = store.dialogs().messages[0];
        EXPECT_EQ(m.text, "Digite uma data valida!");
        EXPECT_EQ(m.title, "Alerta");
        EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(test::linhasDaGrade(*w->grid_pesquisa), antes);
    }
    // A missing table is said as it is, not as a bad date.
    db().exec("DROP TABLE tvendas");
    store.dialogs().clear();
    pesquisar(w, "01/03/2026", "10/03/2026");
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("Ocorreu o erro: "))
        << store.dialogs().messages[0].text.toStdString();
    // The failure comes from the database and not from the input, yet the old rows remain: the
    // grid may be refilled only after the calculation has succeeded.
    EXPECT_EQ(test::linhasDaGrade(*w->grid_pesquisa), antes);
}

} // namespace

// The result is 100 x part / base, kept to two decimals and rounded in a single step. For -54900 /
// 99900 the exact value is -54.95495...; going through four decimals first would give -54.9550 and
// then -54.96, one hundredth off.
TEST(PercentualMargem, RoundsOnceHalfAwayFromZero) {
    struct Caso {
        qint64 parte, base; // ten-thousandths
        // Hundredths of a percent, so 5000 means 50.00%. No value is expected when the base is 0,
        // which is different from a result of 0.
        std::optional<qint64> centesimos;
    };
    const Caso casos[] = {
        {-54900, 99900, -5495},  // -54.9549...: not -54.96 by a second rounding
        {50000, 100000, 5000},   // 50.00
        {1, 30000, 0},           // 0.0033...
        {1, 20000, 1},           // exactly 0.005 rounds away from zero
        {-1, 20000, -1},         //
        {20000, -80000, -2500},  // a negative base
        {12345, 0, std::nullopt} // no base
    };
    for (const Caso& c : casos) {
        const std::optional<Money> p =
            percentualMargem(Money::fromUnits(c.parte), Money::fromUnits(c.base));
        // Stops the test on a mismatch, since the comparison below reads both values and an empty
        // optional must not be dereferenced.
        ASSERT_EQ(p.has_value(), c.centesimos.has_value()) << c.parte << "/" << c.base;
        if (p) {
            EXPECT_EQ(*p, Money::fromCents(*c.centesimos)) << c.parte << "/" << c.base;
        }
    }
}
