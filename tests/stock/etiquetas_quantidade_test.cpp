/*
 * Checks how labels and posters are printed by quantity from the qtdAprd window. SetUp seeds three
 * products and hands the app a report recorder; a test then lists the products with listar(), puts
 * counts into the grid with contagens() or the window's buttons, and clicks a print button. The
 * outcome is read in three places: the report names in the recorder, the creport rows in ID order,
 * and the ETIQUETAS column of PRODUTOS. linhasMarcadas, which turns listed counts into the rows to
 * take, is also checked alone, without a window.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "registers/loja_registros.h"
#include "stock/etiquetas_quantidade.h"
#include "stock/qtdAprd.h"
#include "support/linhas_teste.h"
#include "support/relatorios_gravados.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kv;
using namespace kv::quantidade;

namespace {

const char* const kArrozEtiquetas = "789000000011";
const char* const kFeijaoEtiquetas = "789000000022";
const char* const kCafeEtiquetas = "789000000055";

// Three products: one in promotion, one with a promotion price stored but not running.
class EtiquetasQuantidadeTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so this one has to stop by
        // itself before it touches a store that did not open.
        if (HasFatalFailure()) return;
        auto gravados = std::make_unique<RelatoriosGravados>();
        // The app takes ownership on the next line, so the plain pointer is taken first; through
        // it the tests read what was printed and order a failure.
        relatorios = gravados.get();
        app().usarRelatorios(std::move(gravados));
        // The blanks around the number must not reach the template name: the barcode button is
        // expected to print ETCOD6181.rpt.
        app().state.itens_configuracao[21] = QStringLiteral(" 6181 ");
        struct P {
            const char* codigo;
            const char* digito;
            const char* descricao;
            qint64 venda;
            qint64 promocao;
            int ativa;
        };
        // Prices are whole numbers in ten-thousandths: 90'000 prints as 9 and 75'000 as 7.5. The
        // blank that ends "ARROZ TIPO 1 " stays in the label rows and is dropped on the posters.
        const P produtos[] = {{kArrozEtiquetas, "4", "ARROZ TIPO 1 ", 90'000, 60'000, 0},
                              {kFeijaoEtiquetas, "1", "FEIJAO", 70'000, 0, 0},
                              {kCafeEtiquetas, "2", "CAFE 500G", 120'000, 75'000, 1}};
        for (const P& p : produtos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                      "ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, "
                      "METODO, ETIQUETAS) VALUES (?, ?, ?, 'MERCEARIA', 'UN', 1, 10000, ?, ?, ?, "
                      "0, 0)",
                      {QString::fromLatin1(p.codigo), QString::fromLatin1(p.digito),
                       QString::fromLatin1(p.descricao), p.venda, p.promocao, p.ativa});
        app().windows().add(QStringLiteral("qtdAprd"),
                            [this] { return new qtdAprd(app(), processos); });
        janelas = {QStringLiteral("qtdAprd")};
    }

    // Gives null when the window did not open, so callers assert on the result before they use it.
    qtdAprd* listar() {
        qtdAprd* w = mostrar<qtdAprd>(QStringLiteral("qtdAprd"));
        if (w) w->Command3->click();
        return w;
    }
    // Rows are found by the start of their code cell, which holds more than the 12 digits, so the
    // order of the listing does not matter. A code that is not listed is passed over silently.
    static void contagens(qtdAprd* w, const QList<std::pair<const char*, const char*>>& lista) {
        for (const auto& [codigo, n] : lista)
            for (int r = 1; r <= w->grade()->maxRows(); ++r)
                if (w->grade()->text(r, kCodigo).startsWith(QLatin1String(codigo)))
                    w->grade()->setText(r, kEtiquetas, QString::fromLatin1(n));
    }
    // ORDER BY ID gives the rows in the order they were written, which is how the tests see the
    // print order. A field left null comes out as "nulo".
    QStringList creport() {
        return test::linhasDaConsulta(db(), "SELECT CAMPO1, CAMPO2, CAMPO3, CAMPO4, CAMPO5, "
                                            "CAMPO6 FROM creport ORDER BY ID");
    }
    QStringList etiquetas() {
        return test::linhasDaConsulta(db(), "SELECT ETIQUETAS FROM PRODUTOS ORDER BY COD_PRODUTO");
    }
    // Comparing this with a one-name list also proves that a click printed a single report.
    QStringList modelos() const {
        QStringList m;
        for (const auto& e : relatorios->emitidos)
            m << e.relatorio.nome;
        return m;
    }

    // Owned by the app after SetUp; it must not be deleted here.
    RelatoriosGravados* relatorios = nullptr;
};

// The first row without a usable count ends the run, whatever follows it. In the second case "2.5"
// is cut to 2 and the blank of B stops there, so the 4 of C is not taken. Text such as "abc" is no
// count either, and an empty list gives an empty result. In the window this loses nothing, because
// the listing is sorted from the highest count first.
TEST(LinhasMarcadas, TakeRowsFromTheTopUntilTheFirstWithoutACount) {
    struct Caso {
        std::vector<ContagemQuantidade> linhas;
        std::vector<std::pair<QString, int>> esperado;
    };
    const Caso casos[] = {
        {{{"A", "3"}, {"B", "1"}, {"C", "0"}, {"D", "5"}}, {{"A", 3}, {"B", 1}}},
        {{{"A", "2.5"}, {"B", ""}, {"C", "4"}}, {{"A", 2}}},
        {{{"A", "0"}, {"B", "7"}}, {}},
        {{{"A", "abc"}}, {}},
        {{}, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(linhasMarcadas(c.linhas), c.esperado);
}

TEST_F(EtiquetasQuantidadeTest, MarcarTodosWithTwoThenBarcodesPrintsTwoOfEach) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    // The answer has to be waiting before the click, since the prompt opens and is answered inside
    // it.
    store.dialogs().typed("2");
    w->Command1[6]->click();
    ASSERT_EQ(store.dialogs().prompts.size(), 1);
    EXPECT_EQ(store.dialogs().prompts.first(), "Digite a quantidade para TODOS (zero, desiste)");
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), kEtiquetas), QStringList(3, "2"));
    w->Command1[4]->click();
    EXPECT_EQ(modelos(), QStringList{"ETCOD6181.rpt"});
    // Two copies of three products make six rows. Coffee has its promotion running and goes out at
    // 7.5; rice has 60'000 stored as a promotion price but not running, so it keeps 9.
    EXPECT_EQ(
        creport(),
        (QStringList{"789000000011|4|ARROZ TIPO 1 |UN|9|nulo",
                     "789000000011|4|ARROZ TIPO 1 |UN|9|nulo", "789000000022|1|FEIJAO|UN|7|nulo",
                     "789000000022|1|FEIJAO|UN|7|nulo", "789000000055|2|CAFE 500G|UN|7.5|nulo",
                     "789000000055|2|CAFE 500G|UN|7.5|nulo"}));
    // A print that succeeds also stores the counts on the products.
    EXPECT_EQ(etiquetas(), (QStringList{"2", "2", "2"}));
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(EtiquetasQuantidadeTest, CountsPrintFromTheHighestAndTheListingStaysSortedByCount) {
    // The promotion is over: the sale price holds.
    db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0");
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    // One, none and three copies make four rows, with the three of coffee first although it has
    // the highest code.
    contagens(w, {{kArrozEtiquetas, "1"}, {kFeijaoEtiquetas, "0"}, {kCafeEtiquetas, "3"}});
    w->Command1[5]->click();
    EXPECT_EQ(modelos(), QStringList{"ETIQPRAT.rpt"});
    EXPECT_EQ(creport(), (QStringList{"789000000055|2|CAFE 500G|UN|12|nulo",
                                      "789000000055|2|CAFE 500G|UN|12|nulo",
                                      "789000000055|2|CAFE 500G|UN|12|nulo",
                                      "789000000011|4|ARROZ TIPO 1 |UN|9|nulo"}));
    QStringList codigos;
    // The code cell is cut to its first 12 characters to compare it with the bare codes.
    for (const QString& c : test::colunaDaGrade(*w->grade(), kCodigo))
        codigos << c.left(12);
    EXPECT_EQ(codigos, (QStringList{kCafeEtiquetas, kArrozEtiquetas, kFeijaoEtiquetas}));
    // These follow the product code, not the count, so they read rice, beans, coffee.
    EXPECT_EQ(etiquetas(), (QStringList{"1", "0", "3"}));
}

TEST_F(EtiquetasQuantidadeTest, NoCountPrintsNothing) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    // Zero for everyone gives up; "&Desmarcar todos" empties the counts.
    store.dialogs().typed("0");
    w->Command1[6]->click();
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), kEtiquetas), QStringList(3, "0"));
    // A count is put in first so that the next button has something to empty.
    contagens(w, {{kArrozEtiquetas, "4"}});
    w->Command1[7]->click();
    EXPECT_EQ(test::colunaDaGrade(*w->grade(), kEtiquetas), QStringList(3, ""));
    // With the counts empty, none of the four print buttons may send a report, write a creport row
    // or touch ETIQUETAS.
    for (int botao : {3, 8, 4, 5})
        w->Command1[botao]->click();
    EXPECT_TRUE(relatorios->emitidos.empty());
    EXPECT_TRUE(creport().isEmpty());
    EXPECT_EQ(etiquetas(), (QStringList{"0", "0", "0"}));
}

// Button 3 prints the sale price even for coffee in promotion (R$ 12,00), while 8, 4 and 5 print
// the price in force (7.5). For button 8 the CONTORNO setting picks the template: "S" gives
// PROMOC.rpt and "N" gives PROMOCS.rpt. Posters fill just the description and price fields; labels
// also carry code, digit and unit.
TEST_F(EtiquetasQuantidadeTest, EachButtonPrintsItsPriceAndTemplate) {
    struct Caso {
        int botao;
        const char* contorno;
        const char* modelo;
        const char* cafe;  // the product in promotion
        const char* arroz; // a promotion price stored without the promotion running
    };
    const Caso casos[] = {
        {3, "S", "CARTAZ.rpt", "nulo|nulo|CAFE 500G|R$ 12,00|nulo|nulo",
         "nulo|nulo|ARROZ TIPO 1|R$ 9,00|nulo|nulo"},
        {8, "S", "PROMOC.rpt", "nulo|nulo|CAFE 500G|R$ 7,50|nulo|nulo",
         "nulo|nulo|ARROZ TIPO 1|R$ 9,00|nulo|nulo"},
        {8, "N", "PROMOCS.rpt", "nulo|nulo|CAFE 500G|R$ 7,50|nulo|nulo",
         "nulo|nulo|ARROZ TIPO 1|R$ 9,00|nulo|nulo"},
        {4, "S", "ETCOD6181.rpt", "789000000055|2|CAFE 500G|UN|7.5|nulo",
         "789000000011|4|ARROZ TIPO 1 |UN|9|nulo"},
        {5, "S", "ETIQPRAT.rpt", "789000000055|2|CAFE 500G|UN|7.5|nulo",
         "789000000011|4|ARROZ TIPO 1 |UN|9|nulo"},
    };
    for (const Caso& c : casos) {
        // The settings row is replaced in each round so that the case's own CONTORNO is the one
        // read.
        db().exec("DELETE FROM CARTAZ");
        db().exec("INSERT INTO CARTAZ (CONTORNO, COMCODIGOCARTAZ2) VALUES (?, 'COM CODIGO')",
                  {QString::fromLatin1(c.contorno)});
        // The recorder would otherwise still hold the reports of earlier rounds and modelos()
        // would return several names.
        relatorios->emitidos.clear();
        qtdAprd* w = listar();
        ASSERT_NE(w, nullptr);
        contagens(w, {{kCafeEtiquetas, "2"}, {kArrozEtiquetas, "1"}});
        w->Command1[c.botao]->click();
        EXPECT_EQ(modelos(), QStringList{QString::fromLatin1(c.modelo)}) << c.modelo;
        // creport is not emptied between rounds, so finding exactly three rows also shows that a
        // new print replaces the rows of the last one.
        EXPECT_EQ(creport(), (QStringList{QString::fromLatin1(c.cafe), QString::fromLatin1(c.cafe),
                                          QString::fromLatin1(c.arroz)}))
            << c.modelo;
        EXPECT_TRUE(store.dialogs().texts().isEmpty()) << c.modelo;
        // The window is unloaded so that the next round starts from a newly opened one.
        app().windows().unload(QStringLiteral("qtdAprd"));
    }
}

// A shop whose CARTAZ table is empty can still print a poster: the print goes out and leaves
// exactly one settings row behind.
TEST_F(EtiquetasQuantidadeTest, APosterPrintMakesTheMissingSettingsRow) {
    db().exec("DELETE FROM CARTAZ");
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    contagens(w, {{kFeijaoEtiquetas, "1"}});
    w->Command1[3]->click();
    EXPECT_EQ(modelos(), QStringList{"CARTAZ.rpt"});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CARTAZ"), 1);
}

TEST_F(EtiquetasQuantidadeTest, AFailedRunStoresNoCountsAndNoRows) {
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    contagens(w, {{kArrozEtiquetas, "2"}});
    // Makes the next report fail. The creport rows and the counts must then be as they were before
    // the click, so a run that failed leaves no trace but its message.
    relatorios->falharProximo = QStringLiteral("impressora desligada");
    w->Command1[4]->click();
    EXPECT_TRUE(creport().isEmpty());
    EXPECT_EQ(etiquetas(), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Ocorreu o erro: impressora desligada"});
}

TEST_F(EtiquetasQuantidadeTest, AReadOnlyOperatorPrintsNothing) {
    // Set before the window opens. Listing and typing counts still work at this level; the print
    // button is what refuses, with a message and nothing written.
    app().state.nivel_operador = 0;
    qtdAprd* w = listar();
    ASSERT_NE(w, nullptr);
    contagens(w, {{kArrozEtiquetas, "2"}});
    w->Command1[4]->click();
    EXPECT_TRUE(relatorios->emitidos.empty());
    EXPECT_TRUE(creport().isEmpty());
    EXPECT_EQ(etiquetas(), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Operador sem permissão para alterar produtos."});
}

} // namespace
