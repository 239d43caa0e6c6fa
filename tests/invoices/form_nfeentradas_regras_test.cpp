/*
 * Checks the rules behind the simplified invoice grid: completing codes, working out quantities
 * and costs, linking percent and sale price, comparing totals, listing what is missing and turning
 * rows into an invoice for posting. Most tests put texts into a bare grid model from `grade`, call
 * one rule and compare the texts or values it leaves, so they need neither window nor database.
 * Results are written back into the same row that holds the inputs, which is why the table-driven
 * grid tests build a new grid for each case. Only the supplier search at the end runs on the
 * fixture's store, against the suppliers inserted there.
 */
#include "invoices/form_nfeentradas_fixture.h"
#include "invoices/grade_simplificada.h"
#include "platform/grid_model.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

namespace cs = col_simples;
namespace g = grade_simplificada;

// A grid of the window's columns with `linhas` empty rows.
std::unique_ptr<GridModel> grade(int linhas) {
    // Item rows count from 1, so a test with `linhas` rows writes to 1 up to `linhas`. The size is
    // set before the titles and before a test writes any cell.
    auto m = std::make_unique<GridModel>();
    m->setMaxCols(cs::Total);
    m->setMaxRows(linhas);
    g::titular(*m);
    return m;
}

// Up to 12 digits are padded with zeros on the left and given a check digit, so "123" and
// "000000000123" both become `kArroz`. A code of 13 digits is kept as typed if its last digit is
// right. Blanks around the digits are dropped, while a code of zeros, letters or nothing gives no
// value.
TEST(GradeSimplificada, CodesAreCompletedOrRefused) {
    const struct {
        const char* digitado;
        std::optional<QString> esperado;
    } casos[] = {
        {"123", kArroz},
        {" 123 ", kArroz},
        {"000000000123", kArroz},
        {"7891234567895", QStringLiteral("7891234567895")},
        {"7891234567891", std::nullopt},  // wrong check digit
        {"78912345678951", std::nullopt}, // 14 characters
        {"0", std::nullopt},
        {"000", std::nullopt},
        {"ABC", std::nullopt},
        {"12A", std::nullopt},
        {"", std::nullopt},
    };
    // The two 13-digit cases rest on this digit: 36 from the odd places plus 3 x 33 from the even
    // ones is 135, and 5 more reaches 140. The code ending in 5 must therefore pass and the one
    // ending in 1 must not.
    ASSERT_EQ(digito_ean13(QStringLiteral("789123456789")), QStringLiteral("5"));
    for (const auto& k : casos)
        EXPECT_EQ(g::codigoCompleto(QString::fromLatin1(k.digitado)), k.esperado) << k.digitado;
}

// Each case gives the typed cells and the product's stock and cost, then the four cells worked out
// from them. For 12 units, 2 packages at 24.00: 24 units, 24.00 / 12 = 2.00 each, 48.00 for the
// line. A zero or empty input must give zeros and not a division by zero; with no units entering,
// the average falls back to the stock's cost, 30.00 / 10 = 3.00.
TEST(GradeSimplificada, RecalculationOfARow) {
    const struct {
        const char *undEmb, *qtd, *valorEmb, *estoque, *custo;
        const char *qtdTot, *pCusto, *custoTot, *medio;
    } casos[] = {
        // No stock: the average cost is the unit cost.
        {"12", "2", "24.00", "", "", "24.000", "2.00", "48.00", "2.00"},
        {"12", "2", "24.00", "0", "3.00", "24.000", "2.00", "48.00", "2.00"},
        // Stock without a cost: the unit cost too.
        {"12", "2", "24.00", "10", "0", "24.000", "2.00", "48.00", "2.00"},
        // (48.00 + 10 x 3.00) / (24 + 10)
        {"12", "2", "24.00", "10", "3.00", "24.000", "2.00", "48.00", "2.29"},
        // The line cost is exact where the unit cost is rounded for showing.
        {"12", "1", "10.00", "", "", "12.000", "0.83", "10.00", "0.83"},
        // Units per package or package price unknown: no cost.
        {"0", "2", "24.00", "", "", "0.000", "0.00", "0.00", "0.00"},
        {"12", "2", "", "", "", "24.000", "0.00", "0.00", "0.00"},
        {"0", "2", "24.00", "10", "3.00", "0.000", "0.00", "0.00", "3.00"},
    };
    for (const auto& k : casos) {
        auto m = grade(1);
        m->setText(1, cs::Codigo, kArroz);
        m->setText(1, cs::UndEmb, QString::fromLatin1(k.undEmb));
        m->setText(1, cs::Qtd, QString::fromLatin1(k.qtd));
        m->setText(1, cs::ValorEmb, QString::fromLatin1(k.valorEmb));
        m->setText(1, cs::QtAtual, QString::fromLatin1(k.estoque));
        m->setText(1, cs::CAtual, QString::fromLatin1(k.custo));
        // Both sides are set by now: the typed cells and the stock and cost that the average
        // needs.
        g::recalcular(*m, 1, false);
        const QStringList obtido{m->text(1, cs::QtdTot), m->text(1, cs::PCusto),
                                 m->text(1, cs::CustoTot), m->text(1, cs::CustoMedio)};
        // The comparison is of texts, so the decimals count too: three for the quantity, two for
        // money. The parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ(obtido, (QStringList{k.qtdTot, k.pCusto, k.custoTot, k.medio}))
            << k.undEmb << " " << k.qtd << " " << k.valorEmb << " " << k.estoque << " " << k.custo;
    }
    // A row without a code is left alone.
    auto m = grade(1);
    // With a code, 12 x 2 would give 24.000, and a zero quantity would show as 0.000. An empty
    // cell therefore shows that the row was not written at all.
    m->setText(1, cs::UndEmb, QStringLiteral("12"));
    m->setText(1, cs::Qtd, QStringLiteral("2"));
    g::recalcular(*m, 1, false);
    EXPECT_TRUE(m->text(1, cs::QtdTot).isEmpty());
}

TEST(GradeSimplificada, PriceRuleBothWaysOnEitherCostBase) {
    const struct {
        // Picks the base: true takes the invoice's unit cost in `PCusto`, false the average in
        // `CustoMedio`.
        bool custoDaNota;
        const char *pCusto, *medio;
        // The column being left, which also receives `digitado`.
        int saida;
        const char* digitado;
        const char *percentual, *venda; // after leaving
    } casos[] = {
        {true, "2.00", "4.00", cs::PercLucro, "30", "30", "2.60"},
        {true, "2.00", "4.00", cs::PVenda, "3.00", "50.00", "3.00"},
        {false, "2.00", "4.00", cs::PercLucro, "25", "25", "5.00"},
        {false, "2.00", "4.00", cs::PVenda, "3.00", "-25.00", "3.00"},
        // Base 0: no price from a percent, and the percent stays.
        {true, "0.00", "4.00", cs::PercLucro, "30", "30", "0.00"},
        {false, "2.00", "", cs::PVenda, "3.00", "12", "3.00"},
    };
    for (const auto& k : casos) {
        auto m = grade(1);
        m->setText(1, cs::PCusto, QString::fromLatin1(k.pCusto));
        m->setText(1, cs::CustoMedio, QString::fromLatin1(k.medio));
        // A percent already in the row before the typing. In the last case the base is empty, so
        // this 12 must survive; in the other price cases it must be replaced.
        m->setText(1, cs::PercLucro, QStringLiteral("12"));
        m->setText(1, k.saida, QString::fromLatin1(k.digitado));
        g::regraPreco(*m, 1, k.saida, k.custoDaNota);
        EXPECT_EQ(m->text(1, cs::PercLucro), QString::fromLatin1(k.percentual))
            << k.custoDaNota << " " << k.saida << " " << k.digitado;
        EXPECT_EQ(m->text(1, cs::PVenda), QString::fromLatin1(k.venda))
            << k.custoDaNota << " " << k.saida << " " << k.digitado;
    }
}

TEST(GradeSimplificada, ToleranceOfFiveReais) {
    const struct {
        qint64 itens, digitado; // cents
        bool fora;
    } casos[] = {{10500, 10000, false}, {10501, 10000, true}, {9500, 10000, false},
                 {9499, 10000, true},   {0, 0, false},        {600, 0, true}};
    for (const auto& k : casos)
        EXPECT_EQ(g::foraDaTolerancia(Money::fromCents(k.itens), Money::fromCents(k.digitado)),
                  k.fora)
            << k.itens << " " << k.digitado;
}

// The check-list line of row `linha`.
QString linhaVerificacaoSimplificada(int linha, const QString& mensagem, int col) {
    // The row is padded to three digits, as in "Item 001 ", and the column number closes the line
    // after 100 blanks. `destinoDaLinha` reads both back, so this layout is part of what the test
    // fixes.
    return QStringLiteral("Item %1 ").arg(linha, 3, 10, QLatin1Char('0')) + mensagem +
           QString(100, QLatin1Char(' ')) + QString::number(col);
}

// Row 1 lacks only a sale price, row 2 has nothing but a code and row 3 is empty.
TEST(GradeSimplificada, CheckListOfAnEmptyAndAnUnregisteredRow) {
    auto m = grade(3);
    // The texts fill the columns in order from the code. The last one is the sale price, and its
    // "0" must count as not filled in.
    m->setRowTexts(1, {kArroz, QStringLiteral("ARROZ 5KG"), QStringLiteral("12"),
                       QStringLiteral("2"), QStringLiteral("1"), QString(), QStringLiteral("24.00"),
                       QString(), QString(), QString(), QString(), QString(), QString(),
                       QStringLiteral("30"), QStringLiteral("0")});
    // The check digit is right (the weighted sum is 216, so 4), which leaves the lookup below,
    // true for `kArroz` alone, as the reason for the complaint.
    m->setText(2, cs::Codigo, QStringLiteral("9999999999994"));
    const QStringList linhas =
        g::xValidacao(*m, [](const QString& codigo) { return codigo == kArroz; });
    // Every gap of a row is reported, not just the first, by row and then in this field order. An
    // empty code gets its own message in place of the unregistered one. A missing sale price sends
    // the operator to the percent column, not to the price.
    const QStringList esperadas{
        linhaVerificacaoSimplificada(1, QStringLiteral("preencha o campo preço de venda"),
                                     cs::PercLucro),
        linhaVerificacaoSimplificada(2, QStringLiteral("Produto não cadastrado"), cs::Codigo),
        linhaVerificacaoSimplificada(2, QStringLiteral("preencha o campo descrição"),
                                     cs::Descricao),
        linhaVerificacaoSimplificada(2, QStringLiteral("preencha o campo unidade da embalagem"),
                                     cs::UndEmb),
        linhaVerificacaoSimplificada(2, QStringLiteral("preencha o campo quantidade da embalagem"),
                                     cs::Qtd),
        linhaVerificacaoSimplificada(2, QStringLiteral("preencha o campo valor da embalagem"),
                                     cs::ValorEmb),
        linhaVerificacaoSimplificada(2, QStringLiteral("preencha o campo percentual"),
                                     cs::PercLucro),
        linhaVerificacaoSimplificada(2, QStringLiteral("preencha o campo preço de venda"),
                                     cs::PercLucro),
        linhaVerificacaoSimplificada(3, QStringLiteral("Verifique o campo código de barras"),
                                     cs::Codigo),
        linhaVerificacaoSimplificada(3, QStringLiteral("preencha o campo descrição"),
                                     cs::Descricao),
        linhaVerificacaoSimplificada(3, QStringLiteral("preencha o campo unidade da embalagem"),
                                     cs::UndEmb),
        linhaVerificacaoSimplificada(3, QStringLiteral("preencha o campo quantidade da embalagem"),
                                     cs::Qtd),
        linhaVerificacaoSimplificada(3, QStringLiteral("preencha o campo valor da embalagem"),
                                     cs::ValorEmb),
        linhaVerificacaoSimplificada(3, QStringLiteral("preencha o campo percentual"),
                                     cs::PercLucro),
        linhaVerificacaoSimplificada(3, QStringLiteral("preencha o campo preço de venda"),
                                     cs::PercLucro),
    };
    EXPECT_EQ(linhas, esperadas);
    // The way back from a line to its cell. A heading names no item and gives row 0, outside the
    // item rows.
    const g::Destino d = g::destinoDaLinha(linhas.at(0));
    EXPECT_EQ(d.linha, 1);
    EXPECT_EQ(d.col, cs::PercLucro);
    EXPECT_EQ(g::destinoDaLinha(QStringLiteral("Verifique os itens abaixo:")).linha, 0);
}

TEST(GradeSimplificada, PostingTakesTheRowsUpToTheFirstWithoutACode) {
    auto m = grade(3);
    m->setRowTexts(1, {kArroz, QStringLiteral("ARROZ 5KG"), QStringLiteral("12"),
                       QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("24.000"),
                       QStringLiteral("24.00"), QStringLiteral("2.00"), QStringLiteral("48.00"),
                       QStringLiteral("10.000"), QStringLiteral("3.00"), QStringLiteral("3.50"),
                       QStringLiteral("2.29"), QStringLiteral("30"), QStringLiteral("2.60")});
    // Row 2 stays without a code, so this row must be left out although it has one.
    m->setText(3, cs::Codigo, kFeijao);
    CabecalhoLancado cab;
    cab.numero = QStringLiteral("77");
    for (bool custoDaNota : {true, false}) {
        const NotaLancada n = g::notaLancada(*m, cab, {}, custoDaNota);
        EXPECT_EQ(n.janela, JanelaEntrada::Simplificada);
        EXPECT_EQ(n.cabecalho.numero, QStringLiteral("77"));
        // Stops the test here on a wrong count, since `front()` on an empty list is undefined.
        ASSERT_EQ(n.itens.size(), 1u);
        const ItemLancado& i = n.itens.front();
        EXPECT_EQ(i.codigo, kArroz);
        EXPECT_EQ(i.descricao, QStringLiteral("ARROZ 5KG"));
        // The quantity is in units, 12 x 2, while `valor` below stays the price of a package.
        // Multiplying the two would give 576.00, so the line's 48.00 has to come from its own
        // cell.
        EXPECT_DOUBLE_EQ(i.quantidade, 24);
        EXPECT_DOUBLE_EQ(i.quantidade_total, 24);
        EXPECT_EQ(i.valor, Money::fromReais(24));
        EXPECT_EQ(i.total, Money::fromReais(48));
        EXPECT_EQ(i.preco_custo, Money::fromReais(2));
        EXPECT_EQ(i.preco_final, Money::fromReais(2));
        EXPECT_EQ(i.custo_unitario, Money::fromReais(2));
        // Only the product's cost and its base follow the flag: 2.00 from the invoice, or the 2.29
        // average.
        EXPECT_EQ(i.custo_produto, custoDaNota ? Money::fromReais(2) : Money::fromCents(229));
        // The posting works the average out again over the stock and cost it finds.
        EXPECT_EQ(i.base_custo,
                  custoDaNota ? ItemLancado::Base::Celula : ItemLancado::Base::CustoMedio);
        EXPECT_EQ(i.venda_atual, Money::fromCents(350));
        EXPECT_DOUBLE_EQ(i.percentual_lucro, 30);
        EXPECT_EQ(i.venda, Money::fromCents(260));
        EXPECT_DOUBLE_EQ(i.acrescimo, 0);
    }
}

// The data functions, on the store's main database (SQLite file or server).
using GradeSimplificadaDados = FormNfeEntradasTest;

TEST_F(GradeSimplificadaDados, SupplierSearchByTheStartOfEitherName) {
    // `fantasia` chooses which name is searched, but the list always holds `razaosoc`. Sorting
    // makes the result independent of the database's order; "%" sorts before "0", so "50%_OFF"
    // comes ahead of "500".
    const auto nomes = [this](const QString& texto, bool fantasia) {
        QStringList r;
        for (const g::FornecedorListado& f : g::fornecedoresPorInicio(db(), texto, fantasia))
            r << f.razaosoc;
        r.sort();
        return r;
    };
    EXPECT_EQ(nomes(QStringLiteral("atacado"), false),
              QStringList{QStringLiteral("Atacado Central Ltda")});
    // The pattern's wildcards are the supplier's characters.
    EXPECT_EQ(nomes(QStringLiteral("50%"), false),
              QStringList{QStringLiteral("50%_OFF DISTRIBUIDORA")});
    // As a wildcard, "_" would match the 0 in both names starting with "50"; taken as a plain
    // character it matches neither.
    EXPECT_EQ(nomes(QStringLiteral("5_"), false), QStringList());
    EXPECT_EQ(nomes(QStringLiteral(" 50 "), false),
              (QStringList{QStringLiteral("50%_OFF DISTRIBUIDORA"),
                           QStringLiteral("500 DISTRIBUIDORA")}));
    // The apostrophe has to reach the search as text: no supplier is found and the query does not
    // fail.
    EXPECT_EQ(nomes(QStringLiteral("d'ata"), false), QStringList());
    // Found through its other name, ATACADAO, and listed as "500 DISTRIBUIDORA". Letter case does
    // not matter, as the search in capitals below shows too.
    EXPECT_EQ(nomes(QStringLiteral("ata"), true), QStringList{QStringLiteral("500 DISTRIBUIDORA")});
    const auto f = g::fornecedoresPorInicio(db(), QStringLiteral("ATACADO"), false);
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f.at(0).cgc, kCnpjAtacado);
    EXPECT_EQ(f.at(0).fantasia, QStringLiteral("CENTRAL"));
}

} // namespace
} // namespace kv::test
