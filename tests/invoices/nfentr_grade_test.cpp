#include "invoices/grade_digitada.h"
#include "invoices/nfentr_fixture.h"
#include "platform/grid_model.h"
#include "startup/utilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

namespace gd = grade_digitada;

// A bare grid of the typed window, as the rules see it.
class NfentrGradeTest : public NfentrTest {
protected:
    void SetUp() override {
        NfentrTest::SetUp();
        gd::preparar(celulas);
    }
    GridModel celulas;
};

TEST_F(NfentrGradeTest, ACodeIsAcceptedOnlyWithItsCheckDigit) {
    const struct {
        const char* celula;
        std::optional<QString> codigo;
    } casos[] = {
        {"123", QStringLiteral("0000000000123")}, // 3 is the check digit of 000000000012
        {"124", std::nullopt},
        {"7891000000011", std::nullopt}, // a wrong 13th digit
        {"78910000000111", std::nullopt},
        {"ABC", std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"12A", std::nullopt},
    };
    for (const auto& k : casos)
        EXPECT_EQ(gd::validarCodigo(QString::fromLatin1(k.celula)), k.codigo) << k.celula;
    // 13 digits with their check digit, as typed, and as the look-up writes them back.
    EXPECT_EQ(gd::validarCodigo(kArroz), kArroz);
    EXPECT_EQ(gd::validarCodigo(QStringLiteral(" ") + kArroz.left(12) + QLatin1Char('-') +
                                kArroz.right(1)),
              kArroz);
    EXPECT_EQ(gd::validarCodigo(kArroz.left(12) + QStringLiteral("-0")),
              kArroz.right(1) == QLatin1String("0") ? std::optional(kArroz) : std::nullopt);
    // Twelve digits typed without their check digit are read as code plus digit.
    EXPECT_EQ(gd::validarCodigo(kArroz.left(12)).has_value(),
              digito_ean13(QStringLiteral("0") + kArroz.left(11)) == kArroz.mid(11, 1));
}

TEST_F(NfentrGradeTest, QuantityLineValueAndCostAdjustment) {
    // The ICMS of the last invoice posted, kept on the product.
    db().exec(QStringLiteral("UPDATE PRODUTOS SET BASE_CALCULO_ICMS = ?, VALOR_ICMS = ? "
                             "WHERE COD_PRODUTO = ?"),
              {Money::fromReais(48).toDb(), Money::fromCents(864).toDb(), kArroz.left(12)});
    const auto arroz =
        gd::lerProduto(db(), kArroz.left(12) + QStringLiteral("-") + kArroz.right(1));
    ASSERT_TRUE(arroz);
    celulas.setText(1, cd::Unidades, QStringLiteral("12"));
    celulas.setText(1, cd::Quantidade, QStringLiteral("2"));
    EXPECT_TRUE(gd::calcularQuantidadeTotal(celulas, 1));
    EXPECT_EQ(celulas.text(1, cd::QtdTotal), QStringLiteral("24"));
    celulas.setText(1, cd::Valor, QStringLiteral("48"));
    gd::calcularValor(celulas, 1, arroz);
    const struct {
        int col;
        const char* texto;
    } depoisDoValor[] = {{cd::Valor, "48.00"}, {cd::PCusto, "2.00"}, {cd::QtAtual, "7.9"},
                         {cd::CAtual, "1.50"}, {cd::PAtual, "2.60"}, {cd::PSugerido, "2.60"}};
    for (const auto& k : depoisDoValor)
        EXPECT_EQ(celulas.text(1, k.col), QString::fromLatin1(k.texto)) << k.col;
    // The line value only shows the stock: posting moves it.
    EXPECT_DOUBLE_EQ(estoque(QStringLiteral("789100000001")), 7.9);

    const struct {
        const char* acrescimo;
        const char* unitario;
        const char* total;
        const char* sugerido;
    } ajustes[] = {
        {"", "2.00", "48.00", "2.60"},   // no adjustment: the unit cost; 30 % on 2.00
        {"10", "2.20", "52.80", "2.86"}, // 10 % more
        {"-25", "1.50", "36.00", "1.95"},
    };
    for (const auto& k : ajustes) {
        celulas.setText(1, cd::Acrescimo, QString::fromLatin1(k.acrescimo));
        gd::calcularAcrescimo(celulas, 1, arroz, 0, false, false);
        EXPECT_EQ(celulas.text(1, cd::PUnitario), QString::fromLatin1(k.unitario)) << k.acrescimo;
        EXPECT_EQ(celulas.text(1, cd::Total), QString::fromLatin1(k.total)) << k.acrescimo;
        EXPECT_EQ(celulas.text(1, cd::PercLucro), QStringLiteral("30.000"));
        EXPECT_EQ(celulas.text(1, cd::PSugerido), QString::fromLatin1(k.sugerido)) << k.acrescimo;
        EXPECT_EQ(celulas.text(1, cd::PrecoGerado), QString::fromLatin1(k.sugerido));
    }
    EXPECT_EQ(celulas.text(1, cd::Aliquota), QStringLiteral("3"));
    EXPECT_EQ(celulas.text(1, cd::Promocao), QStringLiteral("2.20"));
    EXPECT_EQ(celulas.backColor(1, cd::Promocao), gd::kAmarelo);
    // Taxes only once the cursor went on to column 12.
    EXPECT_TRUE(celulas.text(1, cd::Pis).isEmpty());
    celulas.setText(1, cd::Ipi, QStringLiteral("9"));
    gd::calcularAcrescimo(celulas, 1, arroz, 0, false, true);
    const struct {
        int col;
        const char* texto;
    } impostos[] = {{cd::Pis, "1.65"},       {cd::Cofins, "7.6"},    {cd::Ipi, "0"},
                    {cd::Cfop, "5102"},      {cd::Cst, "00"},        {cd::Ncm, "10063021"},
                    {cd::BaseIcms, "48.00"}, {cd::ValorIcms, "8.64"}};
    for (const auto& k : impostos)
        EXPECT_EQ(celulas.text(1, k.col), QString::fromLatin1(k.texto)) << k.col;

    // Packages typed as 0: no total quantity.
    celulas.setText(1, cd::Quantidade, QStringLiteral("0"));
    EXPECT_FALSE(gd::calcularQuantidadeTotal(celulas, 1));
    EXPECT_TRUE(celulas.text(1, cd::QtdTotal).isEmpty());
}

TEST_F(NfentrGradeTest, ProfitPercentAndSuggestedPriceFollowEachOther) {
    const struct {
        const char* unitario;
        int coluna; // the cell typed and left
        const char* digitado;
        const char* margem;
        const char* sugerido;
    } casos[] = {
        {"2.00", cd::PercLucro, "30", "030", "2.60"},
        {"10.00", cd::PercLucro, "25", "025", "12.50"},
        {"10.00", cd::PercLucro, "25.6", "026", "12.60"},
        {"2.00", cd::PSugerido, "3.00", "50.00", "3.00"},
        {"10.00", cd::PSugerido, "15.00", "50.00", "15.00"},
        {"10.00", cd::PSugerido, "10.00", "0.00", "10.00"}, // no margin
        {"0.00", cd::PSugerido, "4.00", "0.00", "4.00"},    // no cost
        {"10.00", cd::PSugerido, "8.00", "-20.00", "8.00"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.unitario) + " " + k.digitado);
        celulas.setText(1, cd::PUnitario, QString::fromLatin1(k.unitario));
        celulas.setText(1, k.coluna, QString::fromLatin1(k.digitado));
        if (k.coluna == cd::PercLucro)
            gd::calcularPelaMargem(celulas, 1);
        else
            gd::calcularPeloPreco(celulas, 1);
        EXPECT_EQ(celulas.text(1, cd::PercLucro), QString::fromLatin1(k.margem));
        EXPECT_EQ(celulas.text(1, cd::PSugerido), QString::fromLatin1(k.sugerido));
    }
}

TEST_F(NfentrGradeTest, WithoutAProfitPercentTheGroupsOrTheSalePriceIsSuggested) {
    const auto feijao = gd::lerProduto(db(), kFeijao);
    ASSERT_TRUE(feijao);
    celulas.setText(1, cd::PCusto, QStringLiteral("5.00"));
    // Neither the product nor its group has a percent: the current sale price.
    gd::calcularAcrescimo(celulas, 1, feijao, gd::percentualDoGrupo(db(), feijao->grupo), false,
                          false);
    EXPECT_EQ(celulas.text(1, cd::PercLucro), QStringLiteral("0.000"));
    EXPECT_EQ(celulas.text(1, cd::PSugerido), QStringLiteral("6.00"));
    // Promotion not active: the cell white, or left as it is with item 85.
    EXPECT_EQ(celulas.backColor(1, cd::Promocao), gd::kBranco);
    EXPECT_EQ(celulas.text(1, cd::Promocao), QStringLiteral("0.00"));
    celulas.setBackColor(1, cd::Promocao, gd::kAmarelo);
    celulas.setText(1, cd::Promocao, QStringLiteral("9.99"));
    gd::calcularAcrescimo(celulas, 1, feijao, 0, true, false);
    EXPECT_EQ(celulas.backColor(1, cd::Promocao), gd::kAmarelo);
    EXPECT_EQ(celulas.text(1, cd::Promocao), QStringLiteral("9.99"));

    // A group that keeps a percent lends it.
    db().exec(QStringLiteral("UPDATE GRUPOS SET PERCENTUALLUCRO = 30 WHERE CODIGO = 2"));
    EXPECT_DOUBLE_EQ(gd::percentualDoGrupo(db(), QStringLiteral("sem margem")), 30);
    gd::calcularAcrescimo(celulas, 1, feijao, gd::percentualDoGrupo(db(), feijao->grupo), false,
                          false);
    EXPECT_EQ(celulas.text(1, cd::PercLucro), QStringLiteral("30.000"));
    EXPECT_EQ(celulas.text(1, cd::PSugerido), QStringLiteral("6.50"));
    EXPECT_EQ(celulas.text(1, cd::PUnitario), QStringLiteral("5.00"));

    // No product with the row's code: the product's cells stay empty.
    for (int col = cd::PAtual; col <= cd::Promocao; ++col)
        celulas.setText(1, col, QStringLiteral("x"));
    gd::calcularAcrescimo(celulas, 1, std::nullopt, 0, false, true);
    for (int col = cd::PAtual; col <= cd::ValorIcms; ++col)
        EXPECT_TRUE(celulas.text(1, col).isEmpty()) << col;
    EXPECT_EQ(celulas.text(1, cd::PUnitario), QStringLiteral("5.00"));
}

TEST_F(NfentrGradeTest, TheCheckNamesEachMissingValueAndIgnoresEmptyRowsAtTheEnd) {
    // An empty grid: no item.
    EXPECT_EQ(gd::verificarItens(db(), celulas),
              QStringList{QStringLiteral("Item 001 Verifique o campo código de barras") +
                          QString(100, QLatin1Char(' ')) + QStringLiteral("1")});
    const auto linha = [](int r, const char* m, int col) {
        return QStringLiteral("Item %1 ").arg(r, 3, 10, QLatin1Char('0')) + QString::fromUtf8(m) +
               QString(100, QLatin1Char(' ')) + QString::number(col);
    };
    const QStringList completa{kArroz,
                               {},
                               QStringLiteral("ARROZ"),
                               QStringLiteral("1"),
                               QStringLiteral("2"),
                               QStringLiteral("2"),
                               QStringLiteral("5.00"),
                               QStringLiteral("2.50"),
                               {},
                               {},
                               {},
                               QStringLiteral("2.50")};
    celulas.setMaxRows(4);
    celulas.setRowTexts(1, completa);
    celulas.setRowTexts(3, completa);
    celulas.setText(3, cd::Descricao, QStringLiteral(" "));
    celulas.setText(3, cd::QtdTotal, QStringLiteral("0"));
    celulas.setText(3, cd::Valor, QString());
    // Row 2 empty between items, row 4 empty at the end.
    EXPECT_EQ(gd::verificarItens(db(), celulas),
              (QStringList{linha(2, "Verifique o campo código de barras", 1),
                           linha(2, "preencha o campo descrição", 3),
                           linha(2, "preencha o campo quantidade total", 6),
                           linha(2, "preencha o campo valor total", 7),
                           linha(3, "preencha o campo descrição", 3),
                           linha(3, "preencha o campo quantidade total", 6),
                           linha(3, "preencha o campo valor total", 7)}));
    // A code with a valid digit that no product has.
    gd::excluirLinha(celulas, 2);
    celulas.setRowTexts(2, completa);
    celulas.setText(2, cd::Codigo, QStringLiteral("0000000000123"));
    EXPECT_EQ(gd::verificarItens(db(), celulas),
              QStringList{linha(2, "Verifique o campo código de barras", 1)});
    celulas.setText(2, cd::Codigo, kFeijao.left(12) + QLatin1Char('-') + kFeijao.right(1));
    EXPECT_TRUE(gd::verificarItens(db(), celulas).isEmpty());
    EXPECT_EQ(gd::linhasItens(celulas), 2);
    // Posting takes the item rows, the code as its 13 digits.
    const NotaLancada nota = gd::notaDigitada(celulas, {}, {});
    ASSERT_EQ(nota.itens.size(), 2u);
    EXPECT_EQ(nota.janela, JanelaEntrada::Digitada);
    EXPECT_EQ(nota.itens.at(1).codigo, kFeijao);
    EXPECT_DOUBLE_EQ(nota.itens.at(1).quantidade_total, 2);
    EXPECT_EQ(nota.itens.at(1).valor, Money::fromReais(5));
}

// The costs a row posts are worked out when its line value and its cost adjustment are left;
// one not worked out again since is listed with the cell to leave.
TEST_F(NfentrGradeTest, TheCheckListsACostNotWorkedOutFromTheRow) {
    const QString brancos = QString(100, QLatin1Char(' '));
    const struct {
        const char *pCusto, *acrescimo, *pUnitario;
        const char* linha; // empty: no problem
    } casos[] = {
        {"3.00", "", "3.00", ""},
        {"3.00", "10", "3.30", ""},
        {"", "", "", "saia do campo valor total para calcular o custo|7"},
        {"2.00", "", "2.00", "saia do campo valor total para calcular o custo|7"},
        {"3.00", "", "", "saia do campo +/- % para calcular o preço unitário|11"},
        {"3.00", "10", "3.00", "saia do campo +/- % para calcular o preço unitário|11"},
    };
    celulas.setRowTexts(1, {kArroz,
                            {},
                            QStringLiteral("ARROZ"),
                            QStringLiteral("1"),
                            QStringLiteral("10"),
                            QStringLiteral("10"),
                            QStringLiteral("30.00")});
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.pCusto) + " " + k.acrescimo + " " + k.pUnitario);
        celulas.setText(1, cd::PCusto, QString::fromLatin1(k.pCusto));
        celulas.setText(1, cd::Acrescimo, QString::fromLatin1(k.acrescimo));
        celulas.setText(1, cd::PUnitario, QString::fromLatin1(k.pUnitario));
        const QStringList partes = QString::fromUtf8(k.linha).split(QLatin1Char('|'));
        EXPECT_EQ(gd::verificarItens(db(), celulas),
                  *k.linha ? QStringList{QStringLiteral("Item 001 ") + partes.at(0) + brancos +
                                         partes.at(1)}
                           : QStringList());
    }
}

TEST_F(NfentrGradeTest, RowsAreAddedDeletedAndTotalled) {
    EXPECT_EQ(celulas.maxRows(), 1);
    EXPECT_FALSE(gd::temItens(celulas));
    celulas.setText(1, cd::Valor, QStringLiteral("10.50"));
    celulas.setText(1, cd::Codigo, kArroz);
    EXPECT_TRUE(gd::temItens(celulas));
    EXPECT_EQ(gd::adicionarLinha(celulas), 2);
    celulas.setText(2, cd::Valor, QStringLiteral("4.25"));
    EXPECT_EQ(gd::textoTotal(gd::somaValores(celulas)), QString(15, QLatin1Char(' ')) + "14.75");
    gd::excluirLinha(celulas, 1);
    EXPECT_EQ(celulas.maxRows(), 1);
    EXPECT_EQ(celulas.text(1, cd::Valor), QStringLiteral("4.25"));
    // The only row deleted: one empty row stays, and a row added later starts empty.
    gd::excluirLinha(celulas, 1);
    EXPECT_EQ(celulas.maxRows(), 1);
    EXPECT_TRUE(celulas.text(1, cd::Valor).isEmpty());
    EXPECT_EQ(gd::textoTotal(gd::somaValores(celulas)).trimmed(), QStringLiteral("0.00"));
    EXPECT_EQ(gd::adicionarLinha(celulas), 2);
    EXPECT_TRUE(celulas.text(2, cd::Valor).isEmpty());
    EXPECT_EQ(gd::formatoMargem(-4.6), QStringLiteral("-005"));
    EXPECT_EQ(gd::formatoMargem(125), QStringLiteral("125"));
}

TEST_F(NfentrGradeTest, SupplierLinksAreFoundAndDeletedByTheirCodeAsText) {
    db().exec(QStringLiteral(
                  "INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, COD_PRODUTO, PIS, CFOP, "
                  "GENERO, NCM, BASE_CALCULO_ICMS) VALUES (5, 'A25', ?, '0.65', '1102', '00', "
                  "'0713', 125000), (5, '25', ?, NULL, NULL, NULL, NULL, NULL), "
                  "(6, '25', ?, NULL, NULL, NULL, NULL, NULL)"),
              {produtoDoFornecedor(kFeijao.left(12), kFeijao.right(1)),
               produtoDoFornecedor(kArroz.left(12), kArroz.right(1)),
               produtoDoFornecedor(kArroz.left(12), kArroz.right(1))});
    EXPECT_FALSE(gd::vinculo(db(), 5, QStringLiteral("A2")));
    EXPECT_FALSE(gd::vinculo(db(), 7, QStringLiteral("A25")));
    const auto v = gd::vinculo(db(), 5, QStringLiteral(" A25 "));
    ASSERT_TRUE(v);
    gd::preencherVinculo(celulas, 1, *v);
    EXPECT_EQ(gd::validarCodigo(celulas.text(1, cd::Codigo)), kFeijao);
    EXPECT_EQ(celulas.text(1, cd::Pis), QStringLiteral("0.65"));
    EXPECT_EQ(celulas.text(1, cd::Cfop), QStringLiteral("1102"));
    EXPECT_TRUE(celulas.text(1, cd::Cst).isEmpty()); // "00" reads as 0
    EXPECT_EQ(celulas.text(1, cd::BaseIcms), QStringLiteral("12.50"));

    EXPECT_EQ(gd::contarVinculos(db(), 5, QStringLiteral("25")), 1);
    EXPECT_TRUE(gd::apagarVinculos(db(), 5, QStringLiteral("25"), 1));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CODIGODOFORNECEDOR")), 2);
    EXPECT_EQ(gd::contarVinculos(db(), 6, QStringLiteral("25")), 1);
}

TEST_F(NfentrGradeTest, TheSupplierTabReadsAndRewritesTheRowOfTheCnpj) {
    EXPECT_FALSE(gd::lerFornecedor(db(), QStringLiteral("99.999.999/0001-99")));
    auto f = gd::lerFornecedor(db(), QStringLiteral("12345678000195"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->codigo, 5);
    ASSERT_EQ(f->campos.size(), 14);
    EXPECT_EQ(f->campos.at(0), kCnpj);
    EXPECT_EQ(f->campos.at(1), QStringLiteral("111"));
    EXPECT_EQ(f->campos.at(3), QStringLiteral("ALFA"));
    QStringList campos = f->campos;
    campos[3] = QStringLiteral("ALFA D'OESTE");
    campos[8] = QStringLiteral("SP");
    EXPECT_TRUE(gd::atualizarFornecedor(db(), *f, campos).gravado);
    EXPECT_EQ(db().linha(QStringLiteral("SELECT FANTASIA, UF, RAZAOSOC FROM FORNECEDORES "
                                        "WHERE CODIGO = 5")),
              (QVariantList{QStringLiteral("ALFA D'OESTE"), QStringLiteral("SP"),
                            QStringLiteral("ALFA ALIMENTOS LTDA")}));
}

// The item grid of the window itself, typed into as the operator does.
class NfentrPercentuaisTest : public NfentrTest {
protected:
    // The cell opened with F2, typed over and left with Tab.
    static void teclar(NFENTR* w, int linha, int col, const QString& texto) {
        w->grid1->setFocus();
        w->grid1->setActiveCell(linha, col);
        QTest::keyClick(w->grid1, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : w->grid1->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void caixa(NFENTR* w, int i, const QString& texto) {
        w->Text1_GotFocus(i);
        w->Text1[i]->selectAll();
        QTest::keyClicks(w->Text1[i], texto);
        w->Text1_LostFocus(i);
    }
};

TEST_F(NfentrPercentuaisTest, AMarkUpOrProfitTypedMustLeaveAPrice) {
    NFENTR* w = abrir();
    ASSERT_NE(w, nullptr);
    caixa(w, 0, kCnpj);
    caixa(w, 2, QStringLiteral("3005"));
    caixa(w, 3, QStringLiteral("1"));
    caixa(w, 4, QStringLiteral("050326"));
    teclar(w, 1, cd::Codigo, kArroz);
    teclar(w, 1, cd::Unidades, QStringLiteral("1"));
    teclar(w, 1, cd::Quantidade, QStringLiteral("2"));
    teclar(w, 1, cd::Valor, QStringLiteral("10"));
    ASSERT_EQ(w->grid1->text(1, cd::PCusto), QStringLiteral("5.00"));
    const struct {
        int col;
        const char* digitado;
        const char* mensagem; // empty: read
        const char* preco;    // the price it works out: P.Unitário or P.Sugerido
    } casos[] = {
        {cd::Acrescimo, "-100", "+/- %: \"-100\" deixaria o preço zero ou negativo.", ""},
        {cd::Acrescimo, "-250,5", "+/- %: \"-250,5\" deixaria o preço zero ou negativo.", ""},
        {cd::Acrescimo, "1 0", "+/- %: \"1 0\" não é um número.", ""},
        {cd::Acrescimo, "-10", "", "4.50"},
        {cd::Acrescimo, "10,5", "", "5.53"},
        {cd::PercLucro, "-100", "% L: \"-100\" deixaria o preço zero ou negativo.", ""},
        {cd::PercLucro, "abc", "% L: \"abc\" não é um número.", ""},
        {cd::PercLucro, "20", "", "6.64"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.digitado);
        const QString antes =
            w->grid1->text(1, k.col == cd::Acrescimo ? cd::PUnitario : cd::PSugerido);
        dialogos().clear();
        teclar(w, 1, k.col, QString::fromUtf8(k.digitado));
        const QString preco =
            w->grid1->text(1, k.col == cd::Acrescimo ? cd::PUnitario : cd::PSugerido);
        if (*k.mensagem) {
            // Told, nothing worked out, the cursor back on the cell.
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(k.mensagem)});
            EXPECT_EQ(preco, antes);
            EXPECT_EQ(w->grid1->activeCol(), k.col);
        } else {
            EXPECT_TRUE(dialogos().messages.isEmpty())
                << dialogos().texts().join('|').toStdString();
            EXPECT_EQ(preco, QString::fromLatin1(k.preco));
        }
    }

    // A refused one left in the cell stops the posting; read, it is posted as typed.
    teclar(w, 1, cd::Acrescimo, QStringLiteral("-100"));
    QAbstractButton* gravar = nullptr;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text() == QStringLiteral("&Gravar")) gravar = b;
    ASSERT_NE(gravar, nullptr);
    dialogos().clear();
    gravar->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    teclar(w, 1, cd::Acrescimo, QStringLiteral("12,5"));
    dialogos().clear();
    gravar->click();
    tirarPerguntaPrecos(dialogos());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT ACRESCIMO FROM NFISCAL WHERE NNOTA = '3005'"))
            .toDouble(),
        12.5);
}

} // namespace
} // namespace kv::test
