#include "common/conflito.h"
#include "invoices/copias_nota.h"
#include "invoices/nfentr_fixture.h"
#include "startup/utilities.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// "Guardar" refused for a copy the window did not load under the supplier and number on screen.
const QString kOutraCopia = QStringLiteral(
    "Já há outra nota guardada deste fornecedor com este número. Nada foi guardado.");

// The full typed window walked at the keyboard: the header boxes and the grid's cells typed
// key by key, the cursor moved by Tab as the window moves it.
class NfentrOperadorTest : public NfentrTest {
protected:
    NFENTR* abrirNaTela() {
        NFENTR* w = abrir();
        if (w) abrirJanela(w);
        return w;
    }
    // The supplier by its CNPJ, then number, series and date.
    static void cabecalho(NFENTR* w, const QString& cnpj, const QString& numero) {
        digitarNaCaixa(w->Text1[0], cnpj);
        digitarNaCaixa(w->Text1[2], numero);
        digitarNaCaixa(w->Text1[3], QStringLiteral("1"));
        digitarNaCaixa(w->Text1[4], QStringLiteral("05/03/2026"));
    }
    QVariant custo(const QString& codigo12) {
        return db().scalar(QStringLiteral("SELECT PRECOCOMPRA FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                           {codigo12});
    }
    // Rice typed on row 1: 1 unit a package, 10 packages, "30,00", Tab on to the cost adjustment
    // and past it, which completes the row.
    static void arroz(NFENTR* w) {
        digitarNaCelula(w->grid1, 1, cd::Codigo, kArroz);
        for (const char* n : {"1", "10", "30,00", ""}) {
            teclar(QString::fromLatin1(n));
            tecla(Qt::Key_Tab);
        }
    }
    bool listado(NFENTR* w, const QString& mensagem) {
        return w->List2->isVisibleTo(w) &&
               !w->List2->findItems(mensagem, Qt::MatchContains).isEmpty();
    }
};

// The code typed and left with Tab, then "10 Tab 10 Tab 30,00 Tab" as the cursor leads: each
// number lands in the highlighted cell, over what it held.
TEST_F(NfentrOperadorTest, TabTypesEachNumberIntoTheHighlightedCell) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("3003"));
    digitarNaCelula(w->grid1, 1, cd::Codigo, kArroz);
    ASSERT_EQ(w->grid1->activeCol(), cd::Unidades);
    teclar(QStringLiteral("10"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w->grid1->activeCol(), cd::Quantidade);
    teclar(QStringLiteral("10"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w->grid1->text(1, cd::QtdTotal).toStdString(), "100");
    EXPECT_EQ(w->grid1->activeCol(), cd::Valor);
    teclar(QStringLiteral("200"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w->grid1->text(1, cd::QtdTotal).toStdString(), "100");
    EXPECT_EQ(w->grid1->text(1, cd::Valor).toStdString(), "200.00");
    EXPECT_EQ(w->grid1->text(1, cd::PCusto).toStdString(), "2.00");
    EXPECT_EQ(w->grid1->activeCol(), cd::Acrescimo);
    // Back to the units with the mouse: a key typed over them replaces what they held.
    digitarNaCelula(w->grid1, 1, cd::Unidades, QStringLiteral("5"), Qt::Key_unknown);
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w->grid1->text(1, cd::Unidades).toStdString(), "5");
    // Tab opened the packages cell, which holds 10: the key typed replaces it.
    ASSERT_EQ(w->grid1->activeCol(), cd::Quantidade);
    teclar(QStringLiteral("3"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w->grid1->text(1, cd::Quantidade).toStdString(), "3");
    EXPECT_EQ(w->grid1->text(1, cd::QtdTotal).toStdString(), "15");
    EXPECT_EQ(w->grid1->activeCol(), cd::Valor);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
}

// "Gravar" clicked with the cursor on the cost adjustment, or while the line value is still
// being typed: the product's cost and the invoice line are the cost the grid works out.
TEST_F(NfentrOperadorTest, PostingFromTheLastCellTypedStoresTheCostTheGridShows) {
    const struct {
        const char* numero;
        Qt::Key saida; // how the line value is left before the click
    } casos[] = {{"4004", Qt::Key_Tab}, {"4005", Qt::Key_unknown}};
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.numero);
        db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOCOMPRA = ? WHERE COD_PRODUTO = ?"),
                  {Money::fromReais(1).toDb(), kArroz.left(12)});
        cabecalho(w, kCnpj, QString::fromLatin1(k.numero));
        digitarNaCelula(w->grid1, 1, cd::Codigo, kArroz);
        teclar(QStringLiteral("1"));
        tecla(Qt::Key_Tab);
        teclar(QStringLiteral("10"));
        tecla(Qt::Key_Tab);
        ASSERT_EQ(w->grid1->activeCol(), cd::Valor);
        teclar(QStringLiteral("30,00"));
        if (k.saida != Qt::Key_unknown) {
            tecla(k.saida);
            EXPECT_EQ(w->grid1->text(1, cd::PCusto).toStdString(), "3.00");
        }
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        tirarPerguntaPrecos(dialogos());
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(custo(kArroz.left(12)).toLongLong(), Money::fromReais(3).toDb());
        EXPECT_EQ(db().linha(QStringLiteral("SELECT QUANTIDADE, VALOR, PRECOCUSTO, PRECOFINAL, "
                                            "TOTAL FROM NFISCAL WHERE NNOTA = ?"),
                             {QString::fromLatin1(k.numero)}),
                  (QVariantList{10.0, Money::fromReais(30).toDb(), Money::fromReais(3).toDb(),
                                Money::fromReais(3).toDb(), Money::fromReais(30).toDb()}));
    }
}

// Row 1 worked out for the rice, then its code retyped with the beans' and Tab: the row is the
// beans' through and through, and posting it leaves the beans' price, tax situation and taxes as
// they are stored.
TEST_F(NfentrOperadorTest, ACodeRetypedLoadsTheWholeRowForTheNewProduct) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("4010"));
    arroz(w);
    Grid* g = w->grid1;
    ASSERT_EQ(g->text(1, cd::Aliquota).toStdString(), "3");
    digitarNaCelula(g, 1, cd::Codigo, kFeijao);
    const std::pair<int, const char*> esperado[] = {
        {cd::Descricao, "FEIJAO CARIOCA"},
        {cd::Unidades, "1"},
        {cd::Quantidade, "10"},
        {cd::Valor, "30.00"},
        {cd::PCusto, "3.00"},
        {cd::CAtual, "4.00"},
        {cd::PAtual, "6.00"},
        {cd::PSugerido, "6.00"},
        {cd::Aliquota, "1"},
        {cd::Promocao, "0.00"},
        {cd::Pis, ""},
        {cd::Cfop, ""},
        {cd::Ncm, ""},
    };
    for (const auto& [col, texto] : esperado)
        EXPECT_EQ(g->text(1, col).toStdString(), texto) << "column " << col;
    EXPECT_EQ(regras_nota::lerQuantidade(g->text(1, cd::QtAtual)), 12.346);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(db().linha(QStringLiteral("SELECT PRECOVENDA, SITUACAOTRIBUTARIA, COALESCE(PIS, ''), "
                                        "COALESCE(CFOP, ''), COALESCE(NCM, ''), PRECOCOMPRA "
                                        "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                         {kFeijao.left(12)}),
              (QVariantList{Money::fromReais(6).toDb(), QStringLiteral("1"), QString(), QString(),
                            QString(), Money::fromReais(3).toDb()}));
    EXPECT_EQ(db().linha(QStringLiteral("SELECT PRECOVENDA, ESTOQUEATUAL FROM PRODUTOS WHERE "
                                        "COD_PRODUTO = ?"),
                         {kArroz.left(12)}),
              (QVariantList{Money::fromCents(260).toDb(), 7.9}));
}

// Keys go where the cursor is: after the code looked up (left by Enter), the
// highlight is on the units the cursor went to; Tab from the last cell of a row that did not open
// the next one opens it, the focus stays in the grid and the code typed goes into it.
TEST_F(NfentrOperadorTest, TheHighlightAndTheFocusFollowTheCursor) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("4013"));
    Grid* g = w->grid1;
    // Enter after the code looks it up as Tab would.
    digitarNaCelula(g, 1, cd::Codigo, kArroz, Qt::Key_Return);
    ASSERT_EQ(g->activeCol(), cd::Unidades);
    EXPECT_EQ(g->selectionModel()->selectedIndexes(),
              QModelIndexList{g->cells().index(0, cd::Unidades - 1)});
    for (const char* n : {"1", "10", "30,00"}) {
        teclar(QString::fromLatin1(n));
        tecla(Qt::Key_Tab);
    }
    ASSERT_EQ(g->activeCol(), cd::Acrescimo);
    ASSERT_EQ(g->maxRows(), 1);
    // The adjustment left by a click on the last cell, not by Tab: no row opened yet.
    clicarCelula(g, 1, cd::ValorIcms);
    ASSERT_EQ(g->maxRows(), 1);
    for (const Qt::Key aberta : {Qt::Key_unknown, Qt::Key_Tab}) {
        SCOPED_TRACE(aberta == Qt::Key_Tab ? "cell open" : "cell closed");
        if (aberta == Qt::Key_Tab) {
            // Leaving the code cell looks it up and sends the cursor to the units: clicked
            // again from there.
            clicarCelula(g, 1, cd::ValorIcms);
            clicarCelula(g, 1, cd::ValorIcms);
            ASSERT_EQ(g->activeCol(), cd::ValorIcms);
            teclar(QStringLiteral("0"));
        }
        tecla(Qt::Key_Tab);
        EXPECT_EQ(g->maxRows(), 2);
        EXPECT_EQ(g->activeRow(), 2);
        EXPECT_EQ(g->activeCol(), cd::Codigo);
        ASSERT_NE(foco(), nullptr);
        EXPECT_TRUE(foco() == g || g->isAncestorOf(foco()));
        if (aberta == Qt::Key_unknown) {
            teclar(kFeijao);
            tecla(Qt::Key_Tab);
            EXPECT_EQ(g->text(2, cd::Descricao), QStringLiteral("FEIJAO CARIOCA"));
            // Row 2 deleted by its double click, for the same Tab with the cell open.
            dialogos().answer(Dialogs::Answer::Yes);
            duploCliqueCelula(g, 2, cd::Codigo);
            ASSERT_EQ(g->maxRows(), 1);
        }
    }
}

// A held copy keeps the CNPJ's digits; taken back and posted, the invoice names the supplier
// as the register shows it, where its listings look it up.
TEST_F(NfentrOperadorTest, AHeldCopyTakenBackIsPostedUnderTheRegistersCnpj) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, somenteDigitos(kCnpj), QStringLiteral("5005"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("ALFA"));
    digitarNaCelula(w->grid1, 1, cd::Codigo, kArroz);
    for (const char* n : {"1", "10", "30", ""}) {
        teclar(QString::fromLatin1(n));
        tecla(Qt::Key_Tab);
    }
    clicar(w, QStringLiteral("Guardar"));
    ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '5005'")), 2);
    clicarAba(w, QStringLiteral("Notas sal&vas sem gravar"));
    ASSERT_EQ(w->grid3->maxRows(), 1);
    duploCliqueCelula(w->grid3, 1, 3);
    EXPECT_EQ(w->Text1[0]->text(), kCnpj);
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("5005"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT CGCFORNECEDOR FROM NFISCAL")),
              QStringList{kCnpj});

    // Typed as digits and posted at once: the register's form too.
    cabecalho(w, somenteDigitos(kCnpj), QStringLiteral("5006"));
    digitarNaCelula(w->grid1, 1, cd::Codigo, kArroz);
    for (const char* n : {"1", "10", "30", ""}) {
        teclar(QString::fromLatin1(n));
        tecla(Qt::Key_Tab);
    }
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(db().textos(QStringLiteral("SELECT CGCFORNECEDOR FROM NFISCAL WHERE NNOTA = "
                                         "'5006'")),
              QStringList{kCnpj});
}

// Another machine receives rice (stock 7.9 -> 107.9, cost 1.50 -> 5.00) while this invoice is
// typed: the stock posted adds to what is there now, and the cost kept is the invoice's unit
// cost, which this window takes whatever the stock (it keeps no average).
TEST_F(NfentrOperadorTest, AnotherMachinesReceiptWhileTypingKeepsItsStockAndTheInvoicesCost) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("7007"));
    arroz(w);
    ASSERT_EQ(w->grid1->text(1, cd::QtAtual).toStdString(), "7.9");
    ASSERT_EQ(w->grid1->text(1, cd::PUnitario).toStdString(), "3.00");
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 107.9, "
                                            "DEPOSITO = 107.9, PRECOCOMPRA = ? WHERE "
                                            "COD_PRODUTO = ?"),
                             {Money::fromReais(5).toDb(), kArroz.left(12)});
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(estoque(kArroz.left(12)), 117.9);
    EXPECT_EQ(custo(kArroz.left(12)).toLongLong(), Money::fromReais(3).toDb());
}

// Packages typed 0 over a row worked out for 10 and left to the units cell (Shift+Tab), or not
// left before "&Gravar": the row still held 10 units and their cost, and posted them while the
// screen showed 0 packages. Now the packages left either way, or finished by the button, empty
// the total quantity at once, and the row is refused for it. Nothing is written.
TEST_F(NfentrOperadorTest, PackagesTypedZeroPostNothing) {
    const struct {
        const char* nome;
        Qt::Key saida;
        const char* mensagem;
    } casos[] = {
        {"Tab", Qt::Key_Tab, "preencha o campo quantidade total"},
        {"Shift+Tab", Qt::Key_Backtab, "preencha o campo quantidade total"},
        // "Gravar" leaves the open cell as Tab would.
        {"open", Qt::Key_unknown, "preencha o campo quantidade total"},
    };
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        cabecalho(w, kCnpj, QStringLiteral("8008"));
        arroz(w);
        ASSERT_EQ(w->grid1->text(1, cd::QtdTotal).toStdString(), "10");
        digitarNaCelula(w->grid1, 1, cd::Quantidade, QStringLiteral("0"), k.saida);
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_TRUE(listado(w, QString::fromUtf8(k.mensagem)))
            << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
        EXPECT_DOUBLE_EQ(estoque(kArroz.left(12)), 7.9);
        EXPECT_EQ(custo(kArroz.left(12)).toLongLong(), Money::fromCents(150).toDb());
        // The list's heading clicked hides it; packages left forward with a quantity, the row
        // posts as the screen shows it.
        QTest::mouseClick(w->List2->viewport(), Qt::LeftButton, Qt::NoModifier,
                          w->List2->visualItemRect(w->List2->item(0)).center());
        ASSERT_FALSE(w->List2->isVisibleTo(w));
        clicarCelula(w->grid1, 1, cd::Descricao);
        tecla(Qt::Key_Tab);
        tecla(Qt::Key_Tab);
        ASSERT_EQ(w->grid1->activeCol(), cd::Quantidade);
        for (const char* n : {"4", "30,00", ""}) {
            teclar(QString::fromLatin1(n));
            tecla(Qt::Key_Tab);
        }
        ASSERT_EQ(w->grid1->text(1, cd::QtdTotal).toStdString(), "4");
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(db().linha(QStringLiteral("SELECT QTD, QUANTIDADE, PRECOCUSTO FROM NFISCAL")),
                  (QVariantList{4.0, 4.0, Money::fromCents(750).toDb()}));
        EXPECT_DOUBLE_EQ(estoque(kArroz.left(12)), 11.9);
        db().exec(QStringLiteral("DELETE FROM NFISCAL"));
        db().exec(QStringLiteral("DELETE FROM NOTA_LANCADA"));
        db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 7.9, DEPOSITO = 7.9, "
                                 "PRECOCOMPRA = ? WHERE COD_PRODUTO = ?"),
                  {Money::fromCents(150).toDb(), kArroz.left(12)});
    }
}

// The profit percent or the suggested price typed and "&Gravar" clicked with the cell still
// open: the sale price posted is the one the typed number makes, as Tab would have shown it.
TEST_F(NfentrOperadorTest, APriceTypedAndNotLeftPostsAsTyped) {
    const struct {
        const char* numero;
        int coluna;
        const char* texto;
        qint64 venda; // cents
    } casos[] = {{"9009", cd::PercLucro, "40", 420}, {"9010", cd::PSugerido, "4,50", 450}};
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.numero);
        db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = 26000 WHERE COD_PRODUTO = ?"),
                  {kArroz.left(12)});
        cabecalho(w, kCnpj, QString::fromLatin1(k.numero));
        arroz(w);
        ASSERT_EQ(w->grid1->text(1, cd::PSugerido).toStdString(), "3.90");
        digitarNaCelula(w->grid1, 1, k.coluna, QString::fromLatin1(k.texto), Qt::Key_unknown);
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        tirarPerguntaPrecos(dialogos());
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(Money::fromDb(db().scalar(QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS "
                                                           "WHERE COD_PRODUTO = ?"),
                                            {kArroz.left(12)})),
                  Money::fromCents(k.venda));
    }
    // A price typed and left makes the percent 33.33; the percent cell merely clicked before
    // "&Gravar" leaves the price as typed (leaving it would round it to 033 and 3.99).
    cabecalho(w, kCnpj, QStringLiteral("9011"));
    arroz(w);
    digitarNaCelula(w->grid1, 1, cd::PSugerido, QStringLiteral("4,00"));
    ASSERT_EQ(w->grid1->text(1, cd::PercLucro).toStdString(), "33.33");
    clicarCelula(w->grid1, 1, cd::PercLucro);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(Money::fromDb(db().scalar(QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE "
                                                       "COD_PRODUTO = ?"),
                                        {kArroz.left(12)})),
              Money::fromReais(4));
}

// The picker's line cuts the trade name to 20 characters: a supplier picked there is posted,
// and becomes the product's last supplier, under its whole name from the register.
TEST_F(NfentrOperadorTest, ASupplierPickedFromTheListIsPostedWithItsWholeName) {
    const QString nome = QStringLiteral("DISTRIBUIDORA DE ALIMENTOS DO VALE");
    const QString cnpj = QStringLiteral("98.765.432/0001-10");
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                             "VALUES (31, 'VALE DISTRIBUIDORA LTDA', ?, ?)"),
              {nome, cnpj});
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    QString linha;
    for (int i = 1; i < w->Combo1->count(); ++i)
        if (w->Combo1->itemText(i).startsWith(nome.left(20))) linha = w->Combo1->itemText(i);
    ASSERT_FALSE(linha.isEmpty());
    escolherNaCaixa(w->Combo1, linha);
    EXPECT_EQ(w->Text1[0]->text(), cnpj);
    EXPECT_EQ(w->Text1[1]->text(), nome);
    EXPECT_EQ(w->codigo_fornecedor, 31);
    EXPECT_TRUE(w->Text1[2]->hasFocus());
    digitarNaCaixa(w->Text1[2], QStringLiteral("3131"));
    digitarNaCaixa(w->Text1[3], QStringLiteral("1"));
    digitarNaCaixa(w->Text1[4], QStringLiteral("05/03/2026"));
    arroz(w);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DISTINCT RAZAOSOCIAL FROM NFISCAL")),
              QStringList{nome});
    EXPECT_EQ(db().textos(QStringLiteral("SELECT FORNECEDOR FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                          {kArroz.left(12)}),
              QStringList{nome});
}

// The read-only operator: both posting buttons and the hold refuse with the rights message and
// write nothing.
TEST_F(NfentrOperadorTest, AReadOnlyOperatorIsRefusedThePosting) {
    app().state.perfil_operador = QStringLiteral("13");
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("6006"));
    digitarNaCelula(w->grid1, 1, cd::Codigo, kArroz);
    for (const char* n : {"1", "10", "30", ""}) {
        teclar(QString::fromLatin1(n));
        tecla(Qt::Key_Tab);
    }
    for (const char* botao : {"&Gravar", "Gravar e Lançar &Forma Pagamento"}) {
        SCOPED_TRACE(botao);
        dialogos().clear();
        clicar(w, QString::fromUtf8(botao));
        EXPECT_EQ(dialogos().texts(),
                  QStringList{QStringLiteral("Operador sem permissão para lançar notas fiscais.")});
    }
    // Nor may it hold the invoice: a held copy is stock on its way.
    dialogos().clear();
    clicar(w, QStringLiteral("Guardar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Operador sem permissão para guardar notas fiscais.")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    EXPECT_DOUBLE_EQ(estoque(kArroz.left(12)), 7.9);
    // The invoice stays on screen.
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("6006"));
}

// Alt+F is the hand-over button's alone (here it answers the read-only operator, without
// posting); the supplier tab answers Alt+O.
TEST_F(NfentrOperadorTest, AltFReachesTheHandOverButtonAndAltOTheSupplierTab) {
    app().state.perfil_operador = QStringLiteral("13");
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    // The tab shows a supplier's fields: without a CNPJ it turns back to the invoice.
    digitarNaCaixa(w->Text1[0], kCnpj);
    clicarCelula(w->grid1, 1, cd::Codigo);
    tecla(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(w->SSTab1->currentIndex(), 2);
    clicarAba(w, QStringLiteral("Nota de Entrada"));
    ASSERT_EQ(w->SSTab1->currentIndex(), 0);
    clicarCelula(w->grid1, 1, cd::Codigo);
    dialogos().clear();
    atalhoAlt(w, QStringLiteral("Gravar e Lançar &Forma Pagamento"));
    QTest::qWait(200);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Operador sem permissão para lançar notas fiscais.")});
}

// Without the supplier's CNPJ or the number the invoice could never be opened nor undone: the
// posting refuses it, stores nothing and leaves it on screen.
TEST_F(NfentrOperadorTest, AnInvoiceWithoutSupplierOrNumberIsRefused) {
    const struct {
        const char* cnpj;
        const char* numero;
    } casos[] = {{"", ""}, {"12.345.678/0001-95", ""}, {"", "777"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cnpj) + "/" + c.numero);
        NFENTR* w = abrirNaTela();
        ASSERT_NE(w, nullptr);
        if (*c.cnpj) digitarNaCaixa(w->Text1[0], QString::fromLatin1(c.cnpj));
        if (*c.numero) digitarNaCaixa(w->Text1[2], QString::fromLatin1(c.numero));
        arroz(w);
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_TRUE(dialogos().texts().contains(QString::fromUtf8(kNotaSemIdentificacao)))
            << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
        EXPECT_DOUBLE_EQ(estoque(kArroz.left(12)), 7.9);
        EXPECT_FALSE(w->grid1->text(1, cd::Codigo).isEmpty());
        app().windows().unload(QStringLiteral("NFENTR"));
    }
}

// An invoice number is the number it is, however the DANFE prints it: leaving the box shows it in
// the form it is stored, so "7.201" and "000.007.201" are invoice 7201, posted already; a text
// that is not such a number is refused in its box.
TEST_F(NfentrOperadorTest, AnInvoiceNumberTypedAsTheDanfePrintsItIsTheInvoiceOfThatNumber) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("7201"));
    arroz(w);
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    ASSERT_DOUBLE_EQ(estoque(kArroz.left(12)), 17.9);
    app().windows().unload(QStringLiteral("NFENTR"));

    for (const char* numero : {"7.201", "000.007.201", "07201"}) {
        SCOPED_TRACE(numero);
        w = abrirNaTela();
        ASSERT_NE(w, nullptr);
        dialogos().clear();
        digitarNaCaixa(w->Text1[0], kCnpj);
        digitarNaCaixa(w->Text1[2], QString::fromLatin1(numero));
        EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("7201"));
        digitarNaCaixa(w->Text1[3], QStringLiteral("1"));
        EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Nota já lançada.")});
        app().windows().unload(QStringLiteral("NFENTR"));
    }
    EXPECT_EQ(db().textos(QStringLiteral("SELECT NNOTA FROM NFISCAL")), QStringList{"7201"});
    EXPECT_DOUBLE_EQ(estoque(kArroz.left(12)), 17.9);

    for (const char* numero : {"7201.0", "72.01", "7,201", "7.2010", "7201A", ".7201", "7 201"}) {
        SCOPED_TRACE(numero);
        w = abrirNaTela();
        ASSERT_NE(w, nullptr);
        dialogos().clear();
        digitarNaCaixa(w->Text1[0], kCnpj);
        digitarNaCaixa(w->Text1[2], QString::fromLatin1(numero));
        ASSERT_EQ(dialogos().texts().size(), 1);
        EXPECT_TRUE(dialogos().texts().at(0).startsWith(QStringLiteral("Número da nota inválido")))
            << dialogos().texts().at(0).toStdString();
        EXPECT_EQ(w->Text1[2]->text(), QString::fromLatin1(numero));
        EXPECT_EQ(foco(), w->Text1[2]);
        app().windows().unload(QStringLiteral("NFENTR"));
    }
}

// An invoice stored before numbers were read as numbers keeps the text typed then ("7.201",
// "07201"); typed plainly, the window finds it posted and nothing is posted again.
TEST_F(NfentrOperadorTest, AnInvoiceStoredWithPointsOrZerosIsFoundPostedWhenTypedPlainly) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("7201"));
    arroz(w);
    clicar(w, QStringLiteral("&Gravar"));
    tirarPerguntaPrecos(dialogos());
    ASSERT_DOUBLE_EQ(estoque(kArroz.left(12)), 17.9);
    app().windows().unload(QStringLiteral("NFENTR"));

    for (const char* antigo : {"7.201", "07201"}) {
        SCOPED_TRACE(antigo);
        for (const char* t : {"NFISCAL", "NOTA_LANCADA"})
            db().exec(QStringLiteral("UPDATE %1 SET NNOTA = ?").arg(QString::fromLatin1(t)),
                      {QString::fromLatin1(antigo)});
        w = abrirNaTela();
        ASSERT_NE(w, nullptr);
        dialogos().clear();
        cabecalho(w, kCnpj, QStringLiteral("7201"));
        EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Nota já lançada.")});
        app().windows().unload(QStringLiteral("NFENTR"));
        EXPECT_EQ(db().textos(QStringLiteral("SELECT NNOTA FROM NFISCAL")),
                  QStringList{QString::fromLatin1(antigo)});
        EXPECT_DOUBLE_EQ(estoque(kArroz.left(12)), 17.9);
    }
}

// A held copy taken back by its number is not loaded again over what was typed since when the
// number box is left again; a copy found under a number typed over items already typed is loaded
// only when the operator says so.
TEST_F(NfentrOperadorTest, ANumberBoxLeftAgainKeepsTheItemsTypedSince) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("4040"));
    arroz(w);
    clicar(w, QStringLiteral("Guardar"));
    ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '4040'")), 2);

    digitarNaCaixa(w->Text1[0], kCnpj);
    digitarNaCaixa(w->Text1[2], QStringLiteral("4040"));
    ASSERT_EQ(w->grid1->text(1, cd::Quantidade), QStringLiteral("10"));
    digitarNaCelula(w->grid1, 1, cd::Quantidade, QStringLiteral("7"));
    dialogos().clear();
    digitarNaCaixa(w->Text1[2], QStringLiteral("4040"));
    EXPECT_EQ(w->grid1->text(1, cd::Quantidade), QStringLiteral("7"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

    // Another invoice typed, then the held number typed over its number.
    const QString pergunta = QStringLiteral("Há uma nota guardada com este fornecedor e número. "
                                            "Deseja carregá-la no lugar dos itens digitados?");
    app().windows().unload(QStringLiteral("NFENTR"));
    w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("4041"));
    arroz(w);
    digitarNaCelula(w->grid1, 1, cd::Quantidade, QStringLiteral("5"));
    for (const Dialogs::Answer resposta : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        dialogos().clear();
        dialogos().answer(resposta);
        digitarNaCaixa(w->Text1[2], QStringLiteral("4040"));
        EXPECT_EQ(dialogos().texts(), QStringList{pergunta});
        EXPECT_EQ(w->grid1->text(1, cd::Quantidade),
                  resposta == Dialogs::Answer::Yes ? QStringLiteral("10") : QStringLiteral("5"));
    }
}

// The number looked up and no copy found, another machine then holds the same invoice:
// "Guardar" here does not overwrite it; the window says so and keeps its invoice on screen.
TEST_F(NfentrOperadorTest, GuardarDoesNotOverwriteACopyAnotherMachineHeldSinceTheLookUp) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("6060"));
    arroz(w);
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    QList<QStringList> linhas;
    for (const char* descricao : {"FEIJAO DA OUTRA", "OLEO DA OUTRA", "SAL DA OUTRA"}) {
        QStringList l(27);
        l[0] = kFeijao;
        l[2] = QString::fromLatin1(descricao);
        l[4] = l[5] = QStringLiteral("2");
        l[6] = QStringLiteral("10.00");
        linhas << l;
    }
    ASSERT_EQ(copias_nota::salvar(outra.app.mercado(), JanelaEntrada::Digitada,
                                  {kCnpj,
                                   QStringLiteral("ALFA"),
                                   QStringLiteral("6060"),
                                   QStringLiteral("1"),
                                   QStringLiteral("05/03/2026"),
                                   {},
                                   {},
                                   {},
                                   QStringLiteral("99.00")},
                                  linhas),
              copias_nota::Guarda::Guardada);
    dialogos().clear();
    clicar(w, QStringLiteral("Guardar"));
    EXPECT_EQ(dialogos().texts(), QStringList{kOutraCopia});
    EXPECT_EQ(db().textos(QStringLiteral("SELECT DESCRICAO FROM COPIANF WHERE NNOTA = '6060' AND "
                                         "SEQUENCIA > 0 ORDER BY SEQUENCIA")),
              (QStringList{"FEIJAO DA OUTRA", "OLEO DA OUTRA", "SAL DA OUTRA"}));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("6060"));
    EXPECT_EQ(grade_digitada::validarCodigo(w->grid1->text(1, cd::Codigo)), kArroz);
}

// A held copy taken back and posted under a corrected number is no longer held: taken back
// again by its old number, it would receive the same stock twice. Held again on another machine
// meanwhile, it is that machine's invoice now and stays.
TEST_F(NfentrOperadorTest, ACopyPostedUnderACorrectedNumberIsNoLongerHeld) {
    const struct {
        const char* numero;
        bool mudadaDepois;
    } casos[] = {{"4044", false}, {"4045", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        NFENTR* w = abrirNaTela();
        ASSERT_NE(w, nullptr);
        cabecalho(w, kCnpj, QStringLiteral("4040"));
        arroz(w);
        clicar(w, QStringLiteral("Guardar"));
        ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '4040'")), 2);
        digitarNaCaixa(w->Text1[0], kCnpj);
        digitarNaCaixa(w->Text1[2], QStringLiteral("4040"));
        ASSERT_EQ(w->grid1->text(1, cd::Quantidade), QStringLiteral("10"));
        digitarNaCaixa(w->Text1[2], QString::fromLatin1(c.numero));
        if (c.mudadaDepois)
            OutraMaquina(store).app.mercado().exec(QStringLiteral(
                "UPDATE COPIANF SET DESCRICAO = 'MUDADA NA OUTRA' WHERE NNOTA = '4040' AND "
                "SEQUENCIA = 1"));
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        tirarPerguntaPrecos(dialogos());
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE NNOTA = ?"),
                         {QString::fromLatin1(c.numero)}),
                  1);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COPIANF")), c.mudadaDepois ? 2 : 0);
        db().exec(QStringLiteral("DELETE FROM COPIANF"));
        app().windows().unload(QStringLiteral("NFENTR"));
    }
}

// A copy found under the number typed and not loaded (the operator answered No) is another
// invoice: "Guardar" refuses to replace it, unchanged or changed since on another machine, and
// with the invoice typed afresh or a copy taken back and renumbered onto it; that copy stays too.
TEST_F(NfentrOperadorTest, GuardarDoesNotReplaceACopyTheOperatorChoseNotToLoad) {
    const auto marca = [this](const char* numero) {
        const auto copia = copias_nota::PESQUISARNOTA(db(), JanelaEntrada::Digitada,
                                                      {kCnpj, QString::fromLatin1(numero)});
        return copia ? copia->marca : QString();
    };
    const struct {
        bool mudadaDepois;
        bool tomada; // 4041 held and taken back before the number is retyped
    } casos[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.mudadaDepois << c.tomada);
        NFENTR* w = abrirNaTela();
        ASSERT_NE(w, nullptr);
        cabecalho(w, kCnpj, QStringLiteral("4040"));
        arroz(w);
        clicar(w, QStringLiteral("Guardar"));
        if (c.tomada) {
            cabecalho(w, kCnpj, QStringLiteral("4041"));
            arroz(w);
            clicar(w, QStringLiteral("Guardar"));
        }
        cabecalho(w, kCnpj, QStringLiteral("4041"));
        if (c.tomada)
            ASSERT_EQ(w->grid1->text(1, cd::Quantidade), QStringLiteral("10"));
        else
            arroz(w);
        const QString tomada = marca("4041");
        digitarNaCelula(w->grid1, 1, cd::Quantidade, QStringLiteral("5"));
        dialogos().clear();
        dialogos().answer(Dialogs::Answer::No);
        digitarNaCaixa(w->Text1[2], QStringLiteral("4040"));
        ASSERT_EQ(dialogos().messages.size(), 1);
        if (c.mudadaDepois)
            OutraMaquina(store).app.mercado().exec(QStringLiteral(
                "UPDATE COPIANF SET DESCRICAO = 'MUDADA NA OUTRA' WHERE NNOTA = '4040' AND "
                "SEQUENCIA = 1"));
        const QString antes = marca("4040");
        dialogos().clear();
        clicar(w, QStringLiteral("Guardar"));
        EXPECT_EQ(dialogos().texts(), QStringList{kOutraCopia});
        EXPECT_EQ(marca("4040"), antes);
        EXPECT_EQ(marca("4041"), tomada);
        EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("4040"));
        EXPECT_EQ(w->grid1->text(1, cd::Quantidade), QStringLiteral("5"));
        db().exec(QStringLiteral("DELETE FROM COPIANF"));
        app().windows().unload(QStringLiteral("NFENTR"));
    }
}

// A held copy double-clicked in the list while an invoice is being typed replaces it only when
// the operator says so; the question names that copy, another invoice than the one typed.
TEST_F(NfentrOperadorTest, AHeldCopyDoubleClickedAsksBeforeReplacingTheInvoiceTyped) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("4040"));
    arroz(w);
    clicar(w, QStringLiteral("Guardar"));
    cabecalho(w, kCnpj, QStringLiteral("4041"));
    arroz(w);
    digitarNaCelula(w->grid1, 1, cd::Quantidade, QStringLiteral("5"));
    const QString pergunta = QStringLiteral(
        "Deseja carregar a nota guardada 4040 de ALFA no lugar dos itens digitados?");
    for (const Dialogs::Answer resposta : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        clicarAba(w, QStringLiteral("Notas sal&vas sem gravar"));
        ASSERT_EQ(w->grid3->maxRows(), 1);
        dialogos().clear();
        dialogos().answer(resposta);
        duploCliqueCelula(w->grid3, 1, 1);
        EXPECT_EQ(dialogos().texts(), QStringList{pergunta});
        const bool carregou = resposta == Dialogs::Answer::Yes;
        EXPECT_EQ(w->Text1[2]->text(), carregou ? QStringLiteral("4040") : QStringLiteral("4041"));
        EXPECT_EQ(w->grid1->text(1, cd::Quantidade),
                  carregou ? QStringLiteral("10") : QStringLiteral("5"));
    }
}

// Packages retyped on a row already worked out (10 -> 20 for 30.00): the row's cost follows at
// once, whether the cell is left with Tab or a button finishes it; the printout prints it and
// "&Gravar" posts it.
TEST_F(NfentrOperadorTest, PackagesRetypedWorkTheRowsCostOutAgain) {
    const struct {
        const char* numero;
        Qt::Key saida;
    } casos[] = {{"5005", Qt::Key_Tab}, {"5006", Qt::Key_unknown}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.numero);
        NFENTR* w = abrirNaTela();
        ASSERT_NE(w, nullptr);
        const QString pdf = store.programFolder() + QStringLiteral("/itens.pdf");
        w->setDestinoImpressao(pdf);
        cabecalho(w, kCnpj, QString::fromLatin1(k.numero));
        arroz(w);
        ASSERT_EQ(w->grid1->text(1, cd::PCusto), QStringLiteral("3.00"));
        digitarNaCelula(w->grid1, 1, cd::Quantidade, QStringLiteral("20"), k.saida);
        QFile::remove(pdf);
        if (k.saida == Qt::Key_unknown)
            clicarComCelulaAberta(w, QStringLiteral("&Imp.Nota"));
        else
            clicar(w, QStringLiteral("&Imp.Nota"));
        for (int col : {cd::PCusto, cd::PUnitario})
            EXPECT_EQ(w->grid1->text(1, col), QStringLiteral("1.50")) << col;
        EXPECT_EQ(w->grid1->text(1, cd::QtdTotal), QStringLiteral("20"));
        EXPECT_EQ(w->grid1->text(1, cd::Total), QStringLiteral("30.00"));
        const QString texto = textoDoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("1.50"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("3.00"))) << texto.toStdString();

        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        tirarPerguntaPrecos(dialogos());
        EXPECT_FALSE(w->List2->isVisible());
        EXPECT_EQ(db().linha(QStringLiteral("SELECT QUANTIDADE, PRECOCUSTO, PRECOFINAL FROM "
                                            "NFISCAL WHERE NNOTA = ?"),
                             {QString::fromLatin1(k.numero)}),
                  (QVariantList{20.0, Money::fromCents(150).toDb(), Money::fromCents(150).toDb()}));
        app().windows().unload(QStringLiteral("NFENTR"));
    }
}

// The supplier tab stores the days for delivery as the supplier register does: a whole number,
// none when empty; saved unchanged it changes nothing, and a text is refused as typed, naming the
// box (a warning, no error), the operator kept in the box with the text selected, nothing
// stored.
TEST_F(NfentrOperadorTest, TheSupplierTabStoresTheDeliveryDaysAsANumber) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    digitarNaCaixa(w->Text1[0], kCnpj);
    const QString sql = QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY CODIGO");
    const QString status = QStringLiteral("SELECT STATUS FROM FORNECEDORES WHERE CODIGO = 5");
    const struct {
        const char* digitado; // nullptr: the tab saved as it shows
        const char* mensagem; // nullptr: stored
        QVariant gravado;
    } casos[] = {
        {nullptr, nullptr, QVariant()},
        {"abc", "Dias p/entrega: \"abc\" não é um número.", QVariant()},
        {"00", "Status deverá ser numérico.", QVariant()},
        {"7", nullptr, QVariant(7)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado ? c.digitado : "unchanged");
        clicarAba(w, QStringLiteral("&Fornecedor"));
        ASSERT_EQ(w->SSTab1->currentIndex(), 2);
        if (c.digitado) digitarNaCaixa(w->Text4[13], QString::fromLatin1(c.digitado));
        const QStringList antes = linhasDaConsulta(db(), sql);
        dialogos().clear();
        clicar(w, QStringLiteral("Gravar"));
        if (c.mensagem) {
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(dialogos().messages.at(0).icon, Dialogs::Icon::Warning);
            EXPECT_EQ(linhasDaConsulta(db(), sql), antes);
            EXPECT_EQ(foco(), w->Text4[13]);
            EXPECT_EQ(w->Text4[13]->selectedText(), QString::fromLatin1(c.digitado));
            teclar(QStringLiteral("1"));
            EXPECT_EQ(w->Text4[13]->text(), QStringLiteral("1"));
            w->Text4[13]->clear();
            continue;
        }
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        const QVariant gravado = db().scalar(status);
        EXPECT_EQ(gravado.isNull(), c.gravado.isNull());
        if (!c.gravado.isNull()) {
            EXPECT_EQ(gravado.toLongLong(), c.gravado.toLongLong());
        }
        if (!c.digitado) {
            EXPECT_EQ(linhasDaConsulta(db(), sql), antes);
        }
    }
}

// The supplier tab keeps the supplier register's rules: a CNPJ wrong, empty or another
// supplier's and an emptied legal or trade name are refused with the register's message, the box
// selected, nothing written; a right CNPJ is stored.
TEST_F(NfentrOperadorTest, TheSupplierTabRefusesWhatTheSupplierRegisterRefuses) {
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES "
                             "(6, 'BETA LTDA', 'BETA', '11.222.333/0001-81')"));
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    digitarNaCaixa(w->Text1[0], kCnpj);
    const QString sql = QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY CODIGO");
    const struct {
        int caixa;
        const char* digitado;
        const char* mensagem; // nullptr: stored
    } casos[] = {
        {1, "12.345.678/0001-00", kCnpjCpfInvalido},
        {1, "ABC", kCnpjCpfInvalido},
        {1, "", "Preencha o CNPJ/CPF"},
        {1, "11.222.333/0001-81", kFornecedorJaCadastrado},
        {1, "11222333000181", kFornecedorJaCadastrado},
        {3, " ", "Preencha a Razão Social"},
        {4, "", "Preencha a Fantasia"},
        {1, "11.444.777/0001-61", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        clicarAba(w, QStringLiteral("&Fornecedor"));
        ASSERT_EQ(w->SSTab1->currentIndex(), 2);
        const QString mostrado = w->Text4[c.caixa]->text();
        digitarNaCaixa(w->Text4[c.caixa], QString::fromUtf8(c.digitado));
        const QStringList antes = linhasDaConsulta(db(), sql);
        dialogos().clear();
        clicar(w, QStringLiteral("Gravar"));
        if (!c.mensagem) {
            EXPECT_TRUE(dialogos().messages.isEmpty())
                << dialogos().texts().join('|').toStdString();
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT CGC FROM FORNECEDORES WHERE CODIGO = 5"))
                          .toString(),
                      QString::fromUtf8(c.digitado));
            continue;
        }
        EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        ASSERT_FALSE(dialogos().messages.isEmpty());
        EXPECT_EQ(dialogos().messages.at(0).icon, Dialogs::Icon::Warning);
        EXPECT_EQ(linhasDaConsulta(db(), sql), antes);
        EXPECT_EQ(foco(), w->Text4[c.caixa]);
        EXPECT_EQ(w->SSTab1->currentIndex(), 2);
        digitarNaCaixa(w->Text4[c.caixa], mostrado);
    }
}

// The sale price an invoice changes ("P.Sugerido", worked out from the product's profit percent
// and the new cost) is shown before the posting: No posts nothing and keeps the invoice on
// screen, Yes posts it. A store that keeps its sale prices (item 93) is asked nothing.
TEST_F(NfentrOperadorTest, TheSalePricesAnInvoiceChangesAreShownBeforeItPosts) {
    const QString venda = QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = '%1'")
                              .arg(kArroz.left(12));
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
              {Money::fromCents(1250).toDb(), kArroz.left(12)});
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("7107"));
    arroz(w);
    ASSERT_EQ(w->grid1->text(1, cd::PAtual), QStringLiteral("12.50"));
    const QString sugerido = w->grid1->text(1, cd::PSugerido);
    ASSERT_EQ(sugerido, QStringLiteral("3.90"));
    const QString pergunta = QString::fromUtf8(kPrecosAlterados).arg(1) +
                             w->grid1->text(1, cd::Descricao).trimmed() +
                             QStringLiteral(": 12.50 → 3.90\n\nLançar a nota assim mesmo?");

    dialogos().clear();
    dialogos().answer(Dialogs::Answer::No);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts(), QStringList{pergunta});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    EXPECT_EQ(Money::fromDb(db().scalar(venda)), Money::fromCents(1250));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("7107"));

    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts(), QStringList{pergunta});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 1);
    EXPECT_EQ(Money::fromDb(db().scalar(venda)), Money::fromCents(390));

    // The store keeps its prices: nothing to show.
    app().state.itens_configuracao[92] = QStringLiteral("S");
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
              {Money::fromCents(1250).toDb(), kArroz.left(12)});
    cabecalho(w, kCnpj, QStringLiteral("7108"));
    arroz(w);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 2);
    EXPECT_EQ(Money::fromDb(db().scalar(venda)), Money::fromCents(1250));
}

// Missing its supplier's CNPJ or its number, the invoice is refused before any question: the
// price question, which would have been asked, is not.
TEST_F(NfentrOperadorTest, AnInvoiceWithoutSupplierOrNumberIsRefusedBeforeThePriceQuestion) {
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
              {Money::fromCents(1250).toDb(), kArroz.left(12)});
    const struct {
        const char* cnpj;
        const char* numero;
    } casos[] = {{"12.345.678/0001-95", ""}, {"", "777"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cnpj) + "/" + c.numero);
        NFENTR* w = abrirNaTela();
        ASSERT_NE(w, nullptr);
        if (*c.cnpj) digitarNaCaixa(w->Text1[0], QString::fromLatin1(c.cnpj));
        if (*c.numero) digitarNaCaixa(w->Text1[2], QString::fromLatin1(c.numero));
        arroz(w);
        ASSERT_NE(w->grid1->text(1, cd::PSugerido), w->grid1->text(1, cd::PAtual));
        dialogos().clear();
        dialogos().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(kNotaSemIdentificacao)});
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
        app().windows().unload(QStringLiteral("NFENTR"));
    }
}

// A new sale price below the price of the product's running promotion is named in the question
// before posting (the checkouts would sell the promotion above the normal price); an inactive
// promotion, or one below the new price, is not.
TEST_F(NfentrOperadorTest, ANewPriceBelowARunningPromotionIsNamedBeforeItPosts) {
    db().exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
              {Money::fromCents(1250).toDb(), kArroz.left(12)});
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("7109"));
    arroz(w);
    ASSERT_EQ(w->grid1->text(1, cd::PSugerido), QStringLiteral("3.90"));
    const QString descricao = w->grid1->text(1, cd::Descricao).trimmed();
    const QString precos =
        QString::fromUtf8(kPrecosAlterados).arg(1) + descricao + QStringLiteral(": 12.50 → 3.90");
    const QString fim = QStringLiteral("\n\nLançar a nota assim mesmo?");
    const struct {
        int ativa;
        int promocao; // cents
        bool nomeado;
    } casos[] = {{1, 1199, true}, {0, 1199, false}, {1, 350, false}, {1, 390, false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.promocao);
        db().exec(QStringLiteral("UPDATE PRODUTOS SET PROMOCAOATIVA = ?, PRECOPROMOCAO = ? WHERE "
                                 "COD_PRODUTO = ?"),
                  {k.ativa, Money::fromCents(k.promocao).toDb(), kArroz.left(12)});
        dialogos().clear();
        dialogos().answer(Dialogs::Answer::No);
        clicar(w, QStringLiteral("&Gravar"));
        const QString abaixo =
            QStringLiteral("\n\nO novo preço fica abaixo da promoção ativa (a promoção passaria "
                           "a custar mais que o preço normal):\n") +
            descricao + QStringLiteral(": preço 3.90, promoção 11.99");
        EXPECT_EQ(dialogos().texts(), QStringList{precos + (k.nomeado ? abaixo : QString()) + fim});
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    }
}

// A barcode scanner types the code and Enter: the code is looked up as Tab would, the cursor
// going on to the next cell; Enter elsewhere only finishes the typing.
TEST_F(NfentrOperadorTest, EnterAfterACodeLooksItUpAsTabDoes) {
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, kCnpj, QStringLiteral("3004"));
    digitarNaCelula(w->grid1, 1, cd::Codigo, kArroz, Qt::Key_Return);
    EXPECT_EQ(w->grid1->text(1, cd::Codigo), kArroz.left(12) + QLatin1Char('-') + kArroz.right(1));
    EXPECT_FALSE(w->grid1->text(1, cd::Descricao).isEmpty());
    EXPECT_EQ(w->grid1->activeCol(), cd::Unidades);
    EXPECT_TRUE(celulaInteira(w->grid1, 1, cd::Codigo));
    teclar(QStringLiteral("10"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(w->grid1->text(1, cd::Unidades), QStringLiteral("10"));
    EXPECT_EQ(w->grid1->activeCol(), cd::Unidades);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
}

// Tab from the header's last box passes through the supplier picker: the supplier chosen stays;
// one picked there replaces it.
TEST_F(NfentrOperadorTest, TabThroughTheSupplierPickerKeepsTheSupplier) {
    db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                             "VALUES (31, 'DOCE LAR COMERCIO LTDA', 'DOCE LAR', "
                             "'13.581.356/0001-08')"));
    NFENTR* w = abrirNaTela();
    ASSERT_NE(w, nullptr);
    cabecalho(w, QStringLiteral("13.581.356/0001-08"), QStringLiteral("3005"));
    ASSERT_EQ(w->Text1[1]->text(), QStringLiteral("DOCE LAR"));
    ASSERT_EQ(w->codigo_fornecedor, 31);
    digitarNaCaixa(w->Text1[8], QStringLiteral("48"));
    for (int i = 0; i < 3 && foco() != w->Combo1; ++i)
        tecla(Qt::Key_Tab);
    ASSERT_EQ(foco(), w->Combo1);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("13.581.356/0001-08"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("DOCE LAR"));
    EXPECT_EQ(w->codigo_fornecedor, 31);
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("DOCE LAR"));

    QString alfa;
    for (int i = 1; i < w->Combo1->count(); ++i)
        if (w->Combo1->itemText(i).startsWith(QStringLiteral("ALFA")))
            alfa = w->Combo1->itemText(i);
    escolherNaCaixa(w->Combo1, alfa);
    EXPECT_EQ(w->Text1[0]->text(), kCnpj);
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("ALFA"));
    EXPECT_EQ(w->codigo_fornecedor, 5);
}

} // namespace
} // namespace kv::test
