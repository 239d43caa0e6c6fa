/*
 * Checks how an invoice's header boxes and item grid become a print grid and then a PDF. Two tests
 * call montarGrade directly and inspect cells, captions and hidden columns; the other two run
 * imprimirItens and search the text extracted from the PDF. Item cells are filled with their own
 * coordinates, so a printed value reveals the row and column it was copied from. Grids are reused
 * inside a test, so each rebuild must also undo the size, text and hidden columns left by the
 * previous layout.
 */
#include "invoices/impressao_itens.h"

#include "common/recording_runner.h"
#include "invoices/nota_trabalho.h"
#include "platform/grid.h"
#include "support/pdf_texto.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::impressao_itens;
using kv::test::RecordingRunner;
using kv::test::TestStore;

namespace {

const QString kTitulo = QStringLiteral("Cadastro de Notas Fiscais (ENTRADA)");

// Amounts carry leading blanks, a single decimal or nothing at all, so the tests can tell
// reformatting from plain trimming: "  126.5" prints as "126.50" in the XML layout and "126.5" in
// the typed ones.
CabecalhoItens cabecalhoDosItens() {
    return {"12.345.678/0001-90",
            "DISTRIBUIDORA ALFA",
            "550",
            "1",
            "05/03/2026",
            "  126.5",
            "12.3",
            "",
            "  130.5",
            "CONFERIR LOTE"};
}

// An item grid whose cell (r, c) holds "r.c".
void preencher(GridModel& itens, int colunas, int linhas) {
    // The size is set before any cell is written. With zero rows the loop writes nothing, which
    // gives the empty invoice case.
    itens.setMaxCols(colunas);
    itens.setMaxRows(linhas);
    for (int r = 1; r <= linhas; ++r)
        for (int c = 1; c <= colunas; ++c)
            itens.setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
}

class ImpressaoItensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name that imprimirItens puts on the page comes from this list, so it must be set
        // before printing.
        store.app().state.itens_configuracao = QStringList{"  MERCADO DO TESTE  "};
    }
    QString pdf() const { return store.programFolder() + "/itens.pdf"; }

    // GoogleTest builds a new fixture for each test, so grid state carries over only between calls
    // within one test.
    TestStore store;
    RecordingRunner processos;
    Grid grade;
    GridModel itens;
};

// Header block, one print row per item (two with taxes) and the typed window's end mark.
TEST_F(ImpressaoItensTest, PrintGridHoldsHeaderBlockItemsAndEndMark) {
    // linhasGrade is 10 header rows plus the item rows, plus one end mark row in the typed
    // layouts. Two items with taxes give 10 + 2 * 2 + 1 = 15.
    struct Caso {
        Layout layout;
        int colunas;
        int linhas;
        int linhasGrade;
    };
    const Caso casos[] = {
        {Layout::XmlSemImpostos, 30, 2, 12},      {Layout::XmlSemImpostos, 30, 0, 10},
        {Layout::DigitadaSemImpostos, 27, 2, 13}, {Layout::DigitadaSemImpostos, 27, 0, 11},
        {Layout::DigitadaComImpostos, 27, 2, 15}, {Layout::DigitadaComImpostos, 27, 0, 11},
    };
    const QStringList rotulos{
        "CGC FORNECEDOR:", "Fantasia:",   "Nº Nota",    "Série:",       "Data Emissão:",
        "Valor Liq.:",     "Valor ICMS:", "Valor IPI:", "Valor Total:", "Observação:"};
    for (const Caso& c : casos) {
        // Gives each case its own tag in failure output, as long as the item count stays below 10.
        SCOPED_TRACE(int(c.layout) * 10 + c.linhas);
        preencher(itens, c.colunas, c.linhas);
        montarGrade(grade, c.layout, cabecalhoDosItens(), itens, c.linhas);
        const bool xml = c.layout == Layout::XmlSemImpostos;
        // These are assertions because the reads below depend on the size; a wrong one ends the
        // test at once.
        ASSERT_EQ(grade.maxRows(), c.linhasGrade);
        ASSERT_EQ(grade.maxCols(), xml ? 20 : 19);
        // The XML window prints its money boxes "0.00", the typed window as they stand.
        const QStringList valores{"12.345.678/0001-90",
                                  "DISTRIBUIDORA ALFA",
                                  "550",
                                  "1",
                                  "05/03/2026",
                                  xml ? "126.50" : "126.5",
                                  xml ? "12.30" : "12.3",
                                  xml ? "0.00" : "",
                                  xml ? "130.50" : "130.5",
                                  xml ? "" : "CONFERIR LOTE"};
        // Grid rows count from 1 and the lists from 0, hence r - 1.
        for (int r = 1; r <= 10; ++r) {
            EXPECT_EQ(grade.text(r, 1), rotulos.at(r - 1));
            EXPECT_EQ(grade.text(r, 3), valores.at(r - 1));
        }
        // The end mark alone on the typed window's last row.
        const int ultima = grade.maxRows();
        // The last XML row is the second item, so its column 20 holds "2.20"; without items it is
        // header row 10, where that column is empty.
        EXPECT_EQ(grade.text(ultima, grade.maxCols()),
                  xml ? (c.linhas ? "2.20" : "") : QStringLiteral("-"));
        if (!xml) {
            EXPECT_EQ(grade.text(ultima, 1), "");
        }
    }
}

// Every column but the XML window's "UN" comes from the same item column; with taxes the
// second line of an item carries its taxes under the captions that name them.
TEST_F(ImpressaoItensTest, ItemColumnsAndTaxLines) {
    preencher(itens, 30, 1);
    montarGrade(grade, Layout::XmlSemImpostos, cabecalhoDosItens(), itens, 1);
    for (int c = 1; c <= 20; ++c)
        EXPECT_EQ(grade.text(11, c), c == 5 ? QString() : QStringLiteral("1.%1").arg(c)) << c;
    // Columns 14 and 18 are filled yet hidden, while column 5 is both empty and hidden.
    for (int c : {5, 14, 18})
        EXPECT_TRUE(grade.isColHidden(c)) << c;
    EXPECT_EQ(grade.text(0, 11), "Em Estoq");

    preencher(itens, 27, 2);
    montarGrade(grade, Layout::DigitadaComImpostos, cabecalhoDosItens(), itens, 2);
    EXPECT_EQ(grade.text(0, 11), "+/- %        PIS");
    EXPECT_EQ(grade.text(0, 19), "Promoção  Calc.ICMS");
    EXPECT_TRUE(grade.isColHidden(2));
    EXPECT_TRUE(grade.isColHidden(17));
    EXPECT_FALSE(grade.isColHidden(5)) << "the XML layout's hidden columns are undone";
    // Indexed by print column, giving the item column whose tax value belongs there; 0 means the
    // cell stays empty. Print column 14, for example, takes item column 23.
    const int impostos[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 21, 22, 23, 24, 25, 0, 26, 27};
    for (int item = 1; item <= 2; ++item) {
        // Items start after the 10 header rows and take two rows each: item 1 uses 11 and 12, item
        // 2 uses 13 and 14.
        const int r = 9 + 2 * item;
        for (int c = 1; c <= 19; ++c) {
            EXPECT_EQ(grade.text(r, c), QStringLiteral("%1.%2").arg(item).arg(c));
            EXPECT_EQ(grade.text(r + 1, c),
                      impostos[c] ? QStringLiteral("%1.%2").arg(item).arg(impostos[c]) : QString())
                << item << " " << c;
        }
    }

    // Switching back to the layout without taxes: one line per item.
    montarGrade(grade, Layout::DigitadaSemImpostos, cabecalhoDosItens(), itens, 2);
    EXPECT_EQ(grade.text(0, 11), "+/- % ");
    // Row 12 held the first item's tax line a moment ago, with column 1 empty; now it is the
    // second item.
    EXPECT_EQ(grade.text(12, 1), "2.1");
}

TEST_F(ImpressaoItensTest, XmlPrintoutToPdfWithHeaderPageWordAndInactivePromotionEmpty) {
    preencher(itens, 30, 2);
    itens.setText(1, col_nota::Descricao, "ARROZ TIPO 1");
    itens.setText(2, col_nota::Descricao, "FEIJAO CARIOCA");
    itens.setText(1, col_nota::VPromocao, "4.99");
    // The text colour decides whether a promotion price is printed: the green one is kept, the
    // light red one is blanked.
    itens.setForeColor(1, col_nota::VPromocao, NotaTrabalho::kVerdeTexto);
    itens.setText(2, col_nota::VPromocao, "6.49");
    itens.setForeColor(2, col_nota::VPromocao, NotaTrabalho::kVermelhoClaro);
    ASSERT_TRUE(imprimirItens(store.app(), processos, grade, Layout::XmlSemImpostos,
                              cabecalhoDosItens(), itens, 2, "  " + kTitulo + " ", pdf()));
    // Row 12 is the second item, after 10 header rows.
    EXPECT_EQ(grade.text(12, col_nota::VPromocao), "");
    const QString texto = test::textoDoPdf(pdf());
    for (const char* esperado :
         {"MERCADO DO TESTE", "Cadastro de Notas Fiscais (ENTRADA)", "Pág 1",
          "CGC FORNECEDOR:", "12.345.678/0001-90", "Fantasia:", "DISTRIBUIDORA ALFA",
          "Valor Total:", "130.50", "ARROZ TIPO 1", "FEIJAO CARIOCA", "4.99"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(texto.contains("6.49"));
    EXPECT_FALSE(texto.contains("Página"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(ImpressaoItensTest, TypedPrintoutWithTaxesToPdfHidesItsHiddenColumns) {
    preencher(itens, 27, 1);
    itens.setText(1, 3, "OLEO DE SOJA");
    itens.setText(1, 17, "SUGERIDO-OCULTO");
    // Item column 23 is a tax value, so finding "5102" in the PDF shows that the second line of
    // the item is printed.
    itens.setText(1, 23, "5102");
    ASSERT_TRUE(imprimirItens(store.app(), processos, grade, Layout::DigitadaComImpostos,
                              cabecalhoDosItens(), itens, 1, kTitulo, pdf()));
    const QString texto = test::textoDoPdf(pdf());
    for (const char* esperado :
         {"Pág 1", "CONFERIR LOTE", "130.5", "OLEO DE SOJA", "5102", "Observação:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(texto.contains("SUGERIDO-OCULTO"));
    EXPECT_FALSE(texto.contains("PRECOGERADO"));
}

} // namespace
