#include "invoices/nfentr_fixture.h"
#include "invoices/nfentrauto_fixture.h"
#include "invoices/teclar_grade.h"
#include "platform/grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The button of the window whose caption is `legenda`.
QAbstractButton* botao(QWidget* janela, const QString& legenda) {
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->text() == legenda) return b;
    return nullptr;
}

class NfentrNumerosTest : public NfentrTest {
protected:
    static void teclar(NFENTR* w, int linha, int col, const QString& texto) {
        teclarNaGrade(w->grid1, linha, col, texto);
    }

    // A header box entered, typed into and left.
    static void caixa(NFENTR* w, int i, const QString& texto) {
        w->Text1_GotFocus(i);
        w->Text1[i]->selectAll();
        QTest::keyClicks(w->Text1[i], texto);
        w->Text1_LostFocus(i);
    }

    NFENTR* comFornecedor(const QString& numero) {
        NFENTR* w = abrir();
        if (!w) return nullptr;
        caixa(w, 0, kCnpj);
        caixa(w, 2, numero);
        caixa(w, 3, QStringLiteral("1"));
        caixa(w, 4, QStringLiteral("050326"));
        return w;
    }
};

TEST_F(NfentrNumerosTest, TheItemQuantityIsReadAsWrittenHereAndRefusedOtherwise) {
    NFENTR* w = comFornecedor(QStringLiteral("3003"));
    ASSERT_NE(w, nullptr);
    teclar(w, 1, cd::Codigo, kArroz);
    teclar(w, 1, cd::Unidades, QStringLiteral("1"));
    const struct {
        const char* digitado;
        const char* mensagem; // empty: read
    } casos[] = {
        {"-2", "Qt.: \"-2\" não pode ser negativo."},
        {"1 5", "Qt.: \"1 5\" não é um número."},
        {"abc", "Qt.: \"abc\" não é um número."},
        {"1.5.0", "Qt.: \"1.5.0\" não é um número."},
        {"1000000000", "Qt.: \"1000000000\" passa do maior valor aceito (999999999)."},
        {"1,5", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        dialogos().clear();
        teclar(w, 1, cd::Quantidade, QString::fromUtf8(caso.digitado));
        if (*caso.mensagem) {
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(caso.mensagem)});
            // Nothing computed; the cursor is back in the cell typed.
            EXPECT_TRUE(w->grid1->text(1, cd::QtdTotal).isEmpty());
            EXPECT_EQ(w->grid1->activeCol(), cd::Quantidade);
        } else {
            EXPECT_TRUE(dialogos().messages.isEmpty())
                << dialogos().texts().join('|').toStdString();
            EXPECT_EQ(w->grid1->text(1, cd::QtdTotal), QStringLiteral("1.5"));
            EXPECT_EQ(w->grid1->activeCol(), cd::Valor);
        }
    }
    // The line value is kept in cents: a third decimal is refused, not posted as 1.23.
    dialogos().clear();
    teclar(w, 1, cd::Valor, QStringLiteral("1.234"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Valor R$: \"1.234\" tem mais de 2 casas decimais.")});
    EXPECT_EQ(w->grid1->activeCol(), cd::Valor);
    teclar(w, 1, cd::Valor, QStringLiteral("12,50"));
    EXPECT_EQ(w->grid1->text(1, cd::Valor), QStringLiteral("12.50"));
    teclar(w, 1, cd::Acrescimo, QStringLiteral("0"));
    // The ICMS base is an amount too: refused when it does not read, kept as typed otherwise.
    dialogos().clear();
    teclar(w, 1, cd::BaseIcms, QStringLiteral("abc"));
    EXPECT_EQ(dialogos().texts(), QStringList{"B.Calc.ICMS: \"abc\" não é um número."});
    teclar(w, 1, cd::BaseIcms, QStringLiteral("60,50"));

    // Posted: the quantity and value as typed, the stock raised by one and a half.
    dialogos().clear();
    ASSERT_NE(botao(w, QStringLiteral("&Gravar")), nullptr);
    botao(w, QStringLiteral("&Gravar"))->click();
    tirarPerguntaPrecos(dialogos());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(db().linha(QStringLiteral("SELECT QTD, QUANTIDADE, VALOR FROM NFISCAL "
                                        "WHERE NNOTA = '3003'")),
              (QVariantList{1.5, 1.5, Money::fromCents(1250).toDb()}));
    EXPECT_DOUBLE_EQ(estoque(QStringLiteral("789100000001")), 9.4);
    const QVariant base = Money::fromCents(6050).toDb();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT BASE_CALCULO_ICMS FROM NFISCAL WHERE NNOTA = '3003'")),
        base);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT BASE_CALCULO_ICMS FROM PRODUTOS "
                                         "WHERE COD_PRODUTO = '789100000001'")),
              base);
}

TEST_F(NfentrNumerosTest, AHeaderValueThatDoesNotReadIsRefusedAndNothingIsPosted) {
    NFENTR* w = comFornecedor(QStringLiteral("3004"));
    ASSERT_NE(w, nullptr);
    caixa(w, 8, QStringLiteral("1.234,56"));
    EXPECT_EQ(w->Text1[8]->text().trimmed(), QStringLiteral("1234.56"));
    teclar(w, 1, cd::Codigo, kArroz);
    teclar(w, 1, cd::Unidades, QStringLiteral("1"));
    teclar(w, 1, cd::Quantidade, QStringLiteral("2"));
    teclar(w, 1, cd::Valor, QStringLiteral("10"));
    teclar(w, 1, cd::Acrescimo, QStringLiteral("0"));

    dialogos().clear();
    caixa(w, 8, QStringLiteral("12,5,0"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Valor Total: \"12,5,0\" não é um número.")});
    // Posting asks for it again and writes nothing.
    dialogos().clear();
    botao(w, QStringLiteral("&Gravar"))->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Valor Total: \"12,5,0\" não é um número.")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    EXPECT_DOUBLE_EQ(estoque(QStringLiteral("789100000001")), 7.9);

    caixa(w, 8, QStringLiteral("20,00"));
    dialogos().clear();
    botao(w, QStringLiteral("&Gravar"))->click();
    tirarPerguntaPrecos(dialogos());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT VALTOTAL FROM NFISCAL WHERE NNOTA = '3004'"))
                  .toLongLong(),
              Money::fromReais(20).units());
}

// An NF-e whose first item is worth about 920 trillion reais: beyond what any money column
// holds, it is refused naming the file and the item, and nothing of it is read.
TEST_F(NfentrautoTest, AnNfeWithAnAmountBeyondTheColumnsIsNotRead) {
    fornecedorDaAmostra(31);
    MonitorStandin monitor(pasta_, caixa_);
    ASSERT_TRUE(monitor.iniciou());
    QFile original(amostra_);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray xml = original.readAll();
    const qsizetype de = xml.indexOf("<vProd>");
    const qsizetype ate = xml.indexOf("</vProd>", de);
    ASSERT_GT(de, 0);
    xml.replace(de + 7, ate - de - 7, "920000000000000.00");
    const QString pasta = store.programFolder() + QStringLiteral("/enorme");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString enorme = pasta + QLatin1Char('/') + kAmostra;
    QFile f(enorme);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();

    NFENTRAUTO* w = janela();
    dialogos().file(enorme);
    botao(w, QStringLiteral("Localizar XML"))->click();
    ASSERT_EQ(dialogos().texts().size(), 1) << dialogos().texts().join('|').toStdString();
    const QString aviso = dialogos().texts().first();
    EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(enorme))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("item 1: vProd 920000000000000.00")))
        << aviso.toStdString();
    EXPECT_EQ(w->nota().linhasItens(), 0);
    EXPECT_TRUE(w->Text5[3]->text().isEmpty());
    EXPECT_TRUE(w->Text1[8]->text().isEmpty());
}

} // namespace
} // namespace kv::test
