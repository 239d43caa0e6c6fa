#include "invoices/form_nfeentradas_fixture.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QStringListModel>

namespace kv::test {
namespace {

namespace cs = col_simples;

const QString kFinanceiroTeclado = QStringLiteral("Deseja lançar o financeiro?");

// The simplified window walked at the keyboard: the operator types comma decimals, changes a
// cell of a row already worked out and clicks a button with the cell still open.
class FormNfeEntradasTecladoTest : public FormNfeEntradasTest {
protected:
    Form_NfeEntradas* abrirPeloMenu() {
        menu(QStringLiteral("&Diversos|Nota de Entrada Di&gitada (simplificada)"));
        auto* w = janela<Form_NfeEntradas>(QStringLiteral("Form_NfeEntradas"));
        if (!w) return nullptr;
        abrirJanela(w);
        clicar(w, QStringLiteral("&Novo"));
        digitarNaCaixa(w->Text2, QStringLiteral("atacado"), Qt::Key_unknown);
        duploCliqueCelula(w->gridF, 1, 1);
        return w;
    }
    void cabecalhoTeclado(Form_NfeEntradas* w, const QString& numero, const QString& total) {
        const QString campos[4] = {numero, QStringLiteral("1"), QStringLiteral("05/03/2026"),
                                   total};
        for (int i = 0; i < 4; ++i)
            digitarNaCaixa(w->Text5[i], campos[i]);
    }
    // Rice: 6 units a package, 3 packages at "12,50", 30 % over the cost.
    void arrozTeclado(Form_NfeEntradas* w) {
        const std::pair<int, QString> celulas[] = {{cs::Codigo, QStringLiteral("123")},
                                                   {cs::UndEmb, QStringLiteral("6")},
                                                   {cs::Qtd, QStringLiteral("3")},
                                                   {cs::ValorEmb, QStringLiteral("12,50")},
                                                   {cs::PercLucro, QStringLiteral("30")}};
        for (const auto& [col, texto] : celulas)
            digitarNaCelula(w->grid_itens, 1, col, texto);
    }
    double estoqueArroz() {
        return db()
            .scalar(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                    {kArroz.left(12)})
            .toDouble();
    }
};

// The packages changed from 3 to 4 after the row was worked out, "&Gravar" clicked with the
// cell still open: the invoice posts the 24 units and 50.00 the screen then shows, not the
// 18 units and 37.50 of before.
TEST_F(FormNfeEntradasTecladoTest, ACellChangedAndNotLeftPostsAsTheScreenShows) {
    Form_NfeEntradas* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    cabecalhoTeclado(w, QStringLiteral("8010"), QStringLiteral("50,00"));
    arrozTeclado(w);
    ASSERT_EQ(w->grid_itens->text(1, cs::CustoTot), QStringLiteral("37.50"));
    ASSERT_EQ(w->grid_itens->text(1, cs::ValorEmb), QStringLiteral("12.50"));
    digitarNaCelula(w->grid_itens, 1, cs::Qtd, QStringLiteral("4"), Qt::Key_unknown);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_EQ(dialogos().texts(), QStringList{kFinanceiroTeclado});
    const QVariantList n = db().linha(QStringLiteral("SELECT QUANTIDADE, TOTAL, VALTOTAL FROM "
                                                     "NFISCAL WHERE NNOTA = '8010'"));
    ASSERT_EQ(n.size(), 3);
    EXPECT_DOUBLE_EQ(n.at(0).toDouble(), 24);
    EXPECT_EQ(Money::fromDb(n.at(1)), Money::fromReais(50));
    EXPECT_EQ(Money::fromDb(n.at(2)), Money::fromReais(50));
    EXPECT_DOUBLE_EQ(estoqueArroz(), 34);
}

// Down pressed with the sale price still being typed: the price goes in and a new row opens,
// where the next keys land.
TEST_F(FormNfeEntradasTecladoTest, DownFromAnOpenPriceCellOpensTheNextRow) {
    Form_NfeEntradas* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    cabecalhoTeclado(w, QStringLiteral("8012"), QStringLiteral("50,00"));
    arrozTeclado(w);
    digitarNaCelula(w->grid_itens, 1, cs::PVenda, QStringLiteral("2,60"), Qt::Key_unknown);
    tecla(Qt::Key_Down);
    EXPECT_EQ(w->grid_itens->text(1, cs::PVenda), QStringLiteral("2.60"));
    ASSERT_EQ(w->grid_itens->maxRows(), 2);
    EXPECT_EQ(w->grid_itens->activeRow(), 2);
    EXPECT_EQ(w->grid_itens->activeCol(), cs::Codigo);
    teclar(QStringLiteral("456"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w->grid_itens->text(1, cs::PVenda), QStringLiteral("2.60"));
    EXPECT_FALSE(w->grid_itens->text(2, cs::Codigo).isEmpty());
}

// Packages and package prices each within their limits whose line cost passes what an amount
// holds: refused at the cell with the reason, as a number that does not read, instead of a
// total that cannot be summed (which ended the program with two such rows).
TEST_F(FormNfeEntradasTecladoTest, ALineCostBeyondAnyAmountIsRefusedAtItsCell) {
    Form_NfeEntradas* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    cabecalhoTeclado(w, QStringLiteral("8011"), QStringLiteral("10,00"));
    const QString alem = QStringLiteral("Custo Tot.: 999999999 x 999999999 passa do maior valor "
                                        "aceito (999999999999.99).");
    for (int linha : {1, 2}) {
        SCOPED_TRACE(linha);
        const std::pair<int, QString> celulas[] = {
            {cs::Codigo, linha == 1 ? QStringLiteral("123") : QStringLiteral("456")},
            {cs::UndEmb, QStringLiteral("1")},
            {cs::Qtd, QStringLiteral("999999999")}};
        for (const auto& [col, texto] : celulas)
            digitarNaCelula(w->grid_itens, linha, col, texto);
        dialogos().clear();
        digitarNaCelula(w->grid_itens, linha, cs::ValorEmb, QStringLiteral("999999999"));
        EXPECT_EQ(dialogos().texts(), QStringList{alem});
        EXPECT_EQ(w->grid_itens->activeRow(), linha);
        EXPECT_EQ(w->grid_itens->activeCol(), cs::ValorEmb);
        digitarNaCelula(w->grid_itens, linha, cs::ValorEmb, QStringLiteral("0,01"));
        EXPECT_EQ(w->grid_itens->text(linha, cs::CustoTot), QStringLiteral("9999999.99"));
        if (linha == 1) tecla(Qt::Key_Down);
    }
    EXPECT_EQ(w->Label5[4]->text(), QStringLiteral("Total dos Itens R$  19999999.98"));
}

// A total typed with the thousands point, "1.234,5", is read as written; "1.500", which may be
// fifteen hundred, is refused aloud instead of going on as 1.50.
TEST_F(FormNfeEntradasTecladoTest, ATotalTypedWithAThousandsPointIsReadAsWrittenOrRefused) {
    Form_NfeEntradas* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    dialogos().clear();
    cabecalhoTeclado(w, QStringLiteral("8013"), QStringLiteral("1.234,5"));
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(w->Text5[3]->text(), QStringLiteral("1234.50"));
    digitarNaCaixa(w->Text5[3], QStringLiteral("1.500"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{
                  QStringLiteral("Valor total da Nota: \"1.500\" tem mais de 2 casas decimais.")});
    EXPECT_EQ(w->Text5[3]->text(), QStringLiteral("1.500"));
}

// The invoice number as the DANFE prints it is the invoice of that number: "8.201" and
// "000.008.201" show as 8201 when left, and the posting refuses them once 8201 is posted; a text
// that is not such a number is refused in its box.
TEST_F(FormNfeEntradasTecladoTest, AnInvoiceNumberTypedAsTheDanfePrintsItIsTheInvoiceOfThatNumber) {
    Form_NfeEntradas* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    cabecalhoTeclado(w, QStringLiteral("8201"), QStringLiteral("37,50"));
    arrozTeclado(w);
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    const double estoque = estoqueArroz();
    app().windows().unload(QStringLiteral("Form_NfeEntradas"));
    for (const char* numero : {"8.201", "000.008.201"}) {
        SCOPED_TRACE(numero);
        w = abrirPeloMenu();
        ASSERT_NE(w, nullptr);
        cabecalhoTeclado(w, QString::fromLatin1(numero), QStringLiteral("37,50"));
        EXPECT_EQ(w->Text5[0]->text(), QStringLiteral("8201"));
        arrozTeclado(w);
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        tirarPerguntaPrecos(dialogos());
        EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Nota já lançada.")});
        app().windows().unload(QStringLiteral("Form_NfeEntradas"));
    }
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT NNOTA FROM NFISCAL")),
              QStringList{"8201"});
    EXPECT_DOUBLE_EQ(estoqueArroz(), estoque);

    w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    for (const char* numero : {"8201.0", "82.01", "8.2.01"}) {
        SCOPED_TRACE(numero);
        dialogos().clear();
        digitarNaCaixa(w->Text5[0], QString::fromLatin1(numero));
        ASSERT_EQ(dialogos().texts().size(), 1);
        EXPECT_TRUE(dialogos().texts().at(0).startsWith(QStringLiteral("Número da nota inválido")))
            << dialogos().texts().at(0).toStdString();
        EXPECT_EQ(w->Text5[0]->text(), QString::fromLatin1(numero));
        EXPECT_EQ(foco(), w->Text5[0]);
    }
}

// An invoice stored before numbers were read as numbers keeps the text typed then ("8.201",
// "08201"); typed plainly, the posting refuses it and the stock moves once.
TEST_F(FormNfeEntradasTecladoTest, AnInvoiceStoredWithPointsOrZerosIsRefusedWhenTypedPlainly) {
    Form_NfeEntradas* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    cabecalhoTeclado(w, QStringLiteral("8201"), QStringLiteral("37,50"));
    arrozTeclado(w);
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    const double estoque = estoqueArroz();
    app().windows().unload(QStringLiteral("Form_NfeEntradas"));
    for (const char* antigo : {"8.201", "08201"}) {
        SCOPED_TRACE(antigo);
        for (const char* t : {"NFISCAL", "NOTA_LANCADA"})
            db().exec(QStringLiteral("UPDATE %1 SET NNOTA = ?").arg(QString::fromLatin1(t)),
                      {QString::fromLatin1(antigo)});
        w = abrirPeloMenu();
        ASSERT_NE(w, nullptr);
        cabecalhoTeclado(w, QStringLiteral("8201"), QStringLiteral("37,50"));
        arrozTeclado(w);
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        tirarPerguntaPrecos(dialogos());
        EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Nota já lançada.")});
        app().windows().unload(QStringLiteral("Form_NfeEntradas"));
        EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT NNOTA FROM NFISCAL")),
                  QStringList{QString::fromLatin1(antigo)});
        EXPECT_DOUBLE_EQ(estoqueArroz(), estoque);
    }
}

// Older versions also stored the number with a decimal part of zeros or with commas, and left
// no mark of the posting: typed plainly, the invoice is refused all the same and the stock moves
// once.
TEST_F(FormNfeEntradasTecladoTest, AnInvoiceStoredWithDecimalsOrCommasIsRefusedWhenTypedPlainly) {
    Form_NfeEntradas* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    cabecalhoTeclado(w, QStringLiteral("7220"), QStringLiteral("37,50"));
    arrozTeclado(w);
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    const double estoque = estoqueArroz();
    app().windows().unload(QStringLiteral("Form_NfeEntradas"));
    for (const char* antigo : {"7220.0", "7,220", "7.220,0", "7220,00", "007.220,00"}) {
        SCOPED_TRACE(antigo);
        db().exec(QStringLiteral("UPDATE NFISCAL SET NNOTA = ?"), {QString::fromLatin1(antigo)});
        db().exec(QStringLiteral("DELETE FROM NOTA_LANCADA"));
        w = abrirPeloMenu();
        ASSERT_NE(w, nullptr);
        cabecalhoTeclado(w, QStringLiteral("7220"), QStringLiteral("37,50"));
        arrozTeclado(w);
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        tirarPerguntaPrecos(dialogos());
        EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Nota já lançada.")});
        app().windows().unload(QStringLiteral("Form_NfeEntradas"));
        EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT NNOTA FROM NFISCAL")),
                  QStringList{QString::fromLatin1(antigo)});
        EXPECT_DOUBLE_EQ(estoqueArroz(), estoque);
    }
}

// A copy held keeps the invoice total typed from the paper: taken back, the window shows it,
// and posting still asks about items that differ from it.
TEST_F(FormNfeEntradasTecladoTest, AHeldCopyKeepsTheTotalTypedAndThePostingStillChecksIt) {
    Form_NfeEntradas* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    cabecalhoTeclado(w, QStringLiteral("8301"), QStringLiteral("30,00"));
    arrozTeclado(w);
    ASSERT_EQ(w->Label5[4]->text(), QStringLiteral("Total dos Itens R$  37.50"));
    clicar(w, QStringLiteral("G&uardar"));
    clicar(w, QStringLiteral("&Notas guardadas"));
    ASSERT_EQ(w->grid3->maxRows(), 1);
    EXPECT_EQ(w->grid3->text(1, 6), QStringLiteral("30.00"));
    duploCliqueCelula(w->grid3, 1, 1);
    EXPECT_EQ(w->Text5[3]->text(), QStringLiteral("30.00"));
    EXPECT_EQ(w->Label5[4]->text(), QStringLiteral("Total dos Itens R$  37.50"));
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::No);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral(
                  "Total dos itens(37.50) difere do total da nota (30.00) deseja continuar?")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
}

// Another machine receives more of the rice at another cost while this invoice is typed: the
// average cost kept is worked out over the stock and cost as they are at the posting.
TEST_F(FormNfeEntradasTecladoTest, TheAverageCostTakesWhatAnotherMachineReceivedMeanwhile) {
    Form_NfeEntradas* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    cabecalhoTeclado(w, QStringLiteral("8012"), QStringLiteral("37,50"));
    arrozTeclado(w);
    // (37.50 + 10 x 2.00) / (18 + 10)
    ASSERT_EQ(w->grid_itens->text(1, cs::CustoMedio), QStringLiteral("2.05"));

    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 110, "
                                            "PRECOCOMPRA = ? WHERE COD_PRODUTO = ?"),
                             {Money::fromReais(5).toDb(), kArroz.left(12)});
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_EQ(dialogos().texts(), QStringList{kFinanceiroTeclado});
    EXPECT_DOUBLE_EQ(estoqueArroz(), 128);
    // (37.50 + 110 x 5.00) / (18 + 110)
    EXPECT_EQ(Money::fromDb(db().scalar(QStringLiteral("SELECT PRECOCOMPRA FROM PRODUTOS WHERE "
                                                       "COD_PRODUTO = ?"),
                                        {kArroz.left(12)})),
              Money::fromCents(459));
}

// The description searched at the keyboard, in small accented letters: Enter lists the products
// that begin with it, Down and Enter take the product into the row.
TEST_F(FormNfeEntradasTecladoTest, ADescriptionTypedInSmallAccentedLettersFindsTheProduct) {
    const QString acucar = comDigito(QStringLiteral("000000000789"));
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, "
                             "UNIDADE, ESTOQUEATUAL, SALAO, DEPOSITO, PRECOCOMPRA, PRECOVENDA, "
                             "METODO, ETIQUETAS, IMPRESSO, PROMOCAOATIVA) VALUES (?, ?, ?, "
                             "'MERCEARIA', 'UN', 0, 0, 0, 0, ?, 0, 0, 0, 0)"),
              {acucar.left(12), acucar.right(1), QStringLiteral("AÇÚCAR CRISTAL 1KG"),
               Money::fromReais(5).toDb()});
    Form_NfeEntradas* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    digitarNaCelula(w->grid_itens, 1, cs::Descricao, QStringLiteral("açúcar"), Qt::Key_Return);
    ASSERT_TRUE(w->List1->isVisible());
    ASSERT_EQ(w->modeloList1().rowCount(), 2)
        << w->modeloList1().stringList().join('|').toStdString();
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Return);
    EXPECT_EQ(w->grid_itens->text(1, cs::Codigo), acucar);
    EXPECT_EQ(w->grid_itens->text(1, cs::Descricao), QStringLiteral("AÇÚCAR CRISTAL 1KG"));
    EXPECT_EQ(w->grid_itens->text(1, cs::PAtual), QStringLiteral("5.00"));
    EXPECT_EQ(w->grid_itens->activeCol(), cs::UndEmb);
}

} // namespace
} // namespace kv::test
