#include "invoices/nfentr_fixture.h"
#include "startup/utilities.h"
#include "support/operador.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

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
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(custo(kArroz.left(12)).toLongLong(), Money::fromReais(3).toDb());
        EXPECT_EQ(db().linha(QStringLiteral("SELECT QUANTIDADE, VALOR, PRECOCUSTO, PRECOFINAL, "
                                            "TOTAL FROM NFISCAL WHERE NNOTA = ?"),
                             {QString::fromLatin1(k.numero)}),
                  (QVariantList{10.0, Money::fromReais(30).toDb(), Money::fromReais(3).toDb(),
                                Money::fromReais(3).toDb(), Money::fromReais(30).toDb()}));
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

// The read-only operator: both posting buttons refuse with the rights message and write
// nothing.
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
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    EXPECT_DOUBLE_EQ(estoque(kArroz.left(12)), 7.9);
    // The invoice stays on screen.
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("6006"));
}

} // namespace
} // namespace kv::test
