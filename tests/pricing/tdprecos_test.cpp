#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/TDPRECOS.h"
#include "pricing/historico_precos.h"
#include "pricing/janelas_precos.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kNomeTdprecos = QStringLiteral("TDPRECOS");

// Two products of one description, a product without history and one whose history rows were
// written both with and without the leading zeros of its code.
class TdprecosTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A fatal assertion in the base set-up only returns from that call, so it is checked here
        // before the database is used.
        if (HasFatalFailure()) return;
        produto("789000000022", "ACUCAR CRISTAL 1KG");
        // Goes in after 789000000022 but must be listed before it: equal descriptions are ordered
        // by code, not by insertion.
        produto("000000000123", "ACUCAR CRISTAL 1KG");
        produto("789000000033", "BANANA PRATA");
        produto("789000000044", "ZIMBRO");
        // Product 123's rows go in out of date order, March 2 before January 10, and under two
        // code forms. The expected list therefore comes out right only if both forms are found and
        // the rows are sorted by date.
        historico("123", "2026-03-02 09:15:00", "DOCES SA", "4.5", "3", "4.99", "3.2");
        historico("000000000123", "2026-01-10 08:00:00", "DOCES SA", "", "", "4.5", "3");
        historico("000000000123", "2026-03-05 17:30:10", "ATACADO SUL", "4.99", "3.2", "5.1", "");
        historico("789000000022", "2026-02-01 10:00:00", "MOINHO", "2", "1.5", "2.2", "1.6");
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {kNomeTdprecos};
    }

    void produto(const char* codigo, const char* descricao) {
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA) "
                  "VALUES (?, '0', ?, 0)",
                  {QString::fromLatin1(codigo), QString::fromUtf8(descricao)});
    }
    // A history row; an empty price is stored as Null.
    void historico(const char* codigo, const char* data, const char* fornecedor, const char* va,
                   const char* ca, const char* vn, const char* cn) {
        auto preco = [](const char* t) {
            // An empty text becomes a null QVariant rather than a zero amount, so the grid must
            // show an empty cell and not 0.00.
            return *t ? Money::readNumber(QString::fromLatin1(t)).toDb() : QVariant();
        };
        db().exec("INSERT INTO TODOSOSPRECOS (CODIGO, DESCRICAO, FORNECEDOR, DATA, "
                  "PRECOVENDAANTERIOR, PRECOCUSTOANTERIOR, PRECOVENDAATUAL, PRECOCUSTOATUAL) "
                  "VALUES (?, 'X', ?, ?, ?, ?, ?, ?)",
                  {QString::fromLatin1(codigo), QString::fromLatin1(fornecedor),
                   QString::fromLatin1(data), preco(va), preco(ca), preco(vn), preco(cn)});
    }

    TDPRECOS* abrir() { return mostrar<TDPRECOS>(kNomeTdprecos); }
    // Chooses the item of that code in Combo1.
    static void escolher(TDPRECOS* w, const char* codigo) {
        // The code sits in the item's user role, which tells apart the two products that share a
        // description. findData gives -1 when no item has the code.
        const int i = w->Combo1->findData(QString::fromLatin1(codigo), Qt::UserRole);
        // A failed ASSERT returns from this helper only; the calling test goes on with the item
        // chosen before.
        ASSERT_GE(i, 0) << codigo;
        w->Combo1->setCurrentIndex(i);
    }
    // Gives each item as "text|code", in list order, so that one comparison covers the order, the
    // descriptions and the hidden codes.
    static QStringList itens(const TDPRECOS* w) {
        QStringList l;
        for (int i = 0; i < w->Combo1->count(); ++i)
            l << w->Combo1->itemText(i) + QLatin1Char('|') +
                     w->Combo1->itemData(i, Qt::UserRole).toString();
        return l;
    }
};

// Product 123's three rows in date order, both code forms, a missing cost shown empty.
const QStringList kHistorico123{
    "10/01/2026 08:00:00|DOCES SA|||4.50|3.00",
    "02/03/2026 09:15:00|DOCES SA|4.50|3.00|4.99|3.20",
    "05/03/2026 17:30:10|ATACADO SUL|4.99|3.20|5.10|",
};

TEST_F(TdprecosTest, TheWindowListsEveryProductByDescriptionThenCodeAndNothingUntilAsked) {
    TDPRECOS* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Fornecedores por Produto");
    EXPECT_EQ(itens(w),
              (QStringList{"ACUCAR CRISTAL 1KG|000000000123", "ACUCAR CRISTAL 1KG|789000000022",
                           "BANANA PRATA|789000000033", "ZIMBRO|789000000044"}));
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    EXPECT_EQ(w->Combo1->currentText(), "ACUCAR CRISTAL 1KG");
    // The first product is already selected when the window opens, yet no row may be listed before
    // the button is clicked.
    EXPECT_EQ(w->grade()->maxRows(), 0);

    const QStringList titulos{"Data/Hora",  "Fornecedor",   "Pr.Ven.Ant.",
                              "Pr.Cus.Ant", "Pr.Ven.Atual", "Pr.Custo Atual"};
    // Row 0 holds the headings and the tested columns start at 1, so column c has the title at
    // index c - 1.
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(w->grade()->text(0, c), titulos.at(c - 1));
    EXPECT_EQ(w->Command3->text(), "&L I S T A R");
    EXPECT_EQ(w->Label1[0]->text(), "Produto para Listagem..");
    ASSERT_NE(w->Label1[1], nullptr);
    EXPECT_EQ(w->Label1[1]->text(), "Para ordenar, clique no título da coluna desejada.");
    EXPECT_EQ(w->findChild<QPushButton*>("Command1(3)"), w->botaoSair());
    EXPECT_EQ(w->findChild<QPushButton*>("Command1(1)"), nullptr);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(TdprecosTest, ListingShowsTheChosenProductsHistoryOnlyAndKeepsItUntilAskedAgain) {
    TDPRECOS* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();

    // Same description, told apart by code: each lists its own rows.
    escolher(w, "000000000123");
    w->Command3->click();
    EXPECT_EQ(test::linhasDaGrade(*g), kHistorico123);
    escolher(w, "789000000022");
    EXPECT_EQ(test::linhasDaGrade(*g), kHistorico123) << "choosing alone does not list";
    w->Command3->click();
    // This product's single row replaces the three listed before; nothing is appended.
    EXPECT_EQ(test::linhasDaGrade(*g),
              QStringList{"01/02/2026 10:00:00|MOINHO|2.00|1.50|2.20|1.60"});

    // A product without history, listed by the rebuild button too.
    escolher(w, "789000000033");
    w->botaoReconstruir()->click();
    EXPECT_EQ(g->maxRows(), 0);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(TdprecosTest, AProductGoneSinceTheListWasReadListsNothing) {
    TDPRECOS* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, "000000000123");
    w->Command3->click();
    ASSERT_EQ(w->grade()->maxRows(), 3);

    db().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '000000000123'");
    w->Command3->click();
    EXPECT_EQ(w->grade()->maxRows(), 0);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(TdprecosTest, TheLabelEchoesTheDateOfTheRowEnteredAndTheSupplierOfACellClicked) {
    TDPRECOS* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, "000000000123");
    w->Command3->click();
    Grid* g = w->grade();
    // Column 3 is a price column: entering a row at any such cell still puts the row's date in the
    // label, here that of the second row.
    g->setActiveCell(2, 3);
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), "02/03/2026 09:15:00");
    // The signal is emitted directly for row 3, column 4. The label takes that row's supplier, not
    // the price in the clicked cell.
    emit g->cellClicked(3, 4);
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), "ATACADO SUL");
}

TEST_F(TdprecosTest, TheHistoryQueryFindsBothCodeFormsThroughTheCodeIndex) {
    const ConsultaHistorico c = consultaHistoricoPrecos(QStringLiteral("123"));
    // The code given short is searched both filled with zeros to twelve digits and without its
    // leading zeros, because the history holds rows of either form.
    EXPECT_EQ(c.parametros, (QVariantList{"000000000123", "123"}));
    // The plan must name the index and show no table scan. A query that computed on CODIGO, for
    // example to strip the zeros, could no longer use a plain index on that column.
    const PlanoConsulta p = db().plano(c.sql, c.parametros);
    EXPECT_TRUE(p.indices.contains("TODOSOSPRECOS_CODIGO")) << p.texto.toStdString();
    EXPECT_TRUE(p.varreduras.isEmpty()) << p.texto.toStdString();
}

TEST_F(TdprecosTest, TheMatrixPrintListsTheRowsUnderTheProductsTitle) {
    TDPRECOS* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, "000000000123");
    w->Command3->click();
    // The page is compared whole, spaces included: prices are right-aligned under their headings,
    // and the missing cost of the last row must print as blanks to keep the line's width.
    EXPECT_EQ(
        imprimirGradeNaMatricial(w),
        paginaMatricial(
            "Fornecedores por Produto (ACUCAR CRISTAL 1KG)",
            "DATA/HORA           FORNECEDOR           P.V.ANT. P.C.ANT. P.V.ATUAL P.C.ATUAL ",
            {"10/01/2026 08:00:00 DOCES SA                                    4.50      3.00 ",
             "02/03/2026 09:15:00 DOCES SA                 4.50     3.00      4.99      3.20 ",
             "05/03/2026 17:30:10 ATACADO SUL              4.99     3.20      5.10           "}));
    // The title with the product's description is also left in the shared state, and this way of
    // printing must not create the PDF file.
    EXPECT_EQ(app().state.form_chamador, "Fornecedores por Produto (ACUCAR CRISTAL 1KG)");
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(TdprecosTest, TheGridPrintIsTitledWithTheProduct) {
    TDPRECOS* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w, "789000000022");
    w->Command3->click();
    // Only fragments are looked for, so the layout may change as long as the shop, title,
    // supplier, date, last heading and page label are printed.
    esperarTrechos(imprimirGradeNoPdf(w),
                   {"LOJA TESTE", "Fornecedores por Produto (ACUCAR CRISTAL 1KG)", "MOINHO",
                    "01/02/2026 10:00:00", "Pr.Custo Atual", "Página"});
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(TdprecosTest, PrintingAnEmptyListAsksForRows) {
    TDPRECOS* w = abrir();
    ASSERT_NE(w, nullptr);
    // The destination is set first, so the file's absence at the end shows that printing stopped
    // at the message and did not merely lack a place to write.
    w->setDestinoImpressao(pdf());
    w->botaoImprimir()->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Selecione as linhas que deseja imprimir"});
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

} // namespace
