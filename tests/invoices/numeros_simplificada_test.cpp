#include "invoices/form_nfeentradas_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

namespace cs = col_simples;

class SimplificadaNumerosTest : public FormNfeEntradasTest {
protected:
    // The operator opens the cell with F2, types over what it holds and leaves it with Tab.
    static void teclar(Form_NfeEntradas* w, int linha, int col, const QString& texto) {
        w->grid_itens->setFocus();
        w->grid_itens->setActiveCell(linha, col);
        QTest::keyClick(w->grid_itens, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : w->grid_itens->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

TEST_F(SimplificadaNumerosTest, APackagePriceIsReadAsWrittenHereAndRefusedOtherwise) {
    Form_NfeEntradas* w = abrir();
    ASSERT_NE(w, nullptr);
    cabecalho(w, QStringLiteral("4004"), QStringLiteral("49,00"));
    teclar(w, 1, cs::Codigo, kArroz);
    teclar(w, 1, cs::UndEmb, QStringLiteral("12"));
    teclar(w, 1, cs::Qtd, QStringLiteral("2"));
    const struct {
        const char* digitado;
        const char* mensagem; // empty: read
    } casos[] = {
        {"-24", "Valor Emb: \"-24\" não pode ser negativo."},
        {"abc", "Valor Emb: \"abc\" não é um número."},
        {"1.000.000.000.000", "Valor Emb: \"1.000.000.000.000\" passa do maior valor aceito "
                              "(999999999999.99)."},
        {"24,50", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        dialogos().clear();
        teclar(w, 1, cs::ValorEmb, QString::fromUtf8(caso.digitado));
        if (*caso.mensagem) {
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(caso.mensagem)});
            EXPECT_EQ(w->grid_itens->activeCol(), cs::ValorEmb);
        } else {
            EXPECT_TRUE(dialogos().messages.isEmpty())
                << dialogos().texts().join('|').toStdString();
            EXPECT_EQ(w->grid_itens->text(1, cs::CustoTot), QStringLiteral("49.00"));
        }
    }
    teclar(w, 1, cs::PercLucro, QStringLiteral("30"));

    // Posted (No to the payables): the package price and the line cost as typed.
    dialogos().clear();
    w->Command1[1]->click();
    EXPECT_EQ(Money::fromDb(
                  db().scalar(QStringLiteral("SELECT VALOR FROM NFISCAL WHERE NNOTA = '4004'"))),
              Money::fromCents(2450));
    EXPECT_EQ(Money::fromDb(
                  db().scalar(QStringLiteral("SELECT TOTAL FROM NFISCAL WHERE NNOTA = '4004'"))),
              Money::fromCents(4900));
}

} // namespace
} // namespace kv::test
