/*
 * Checks the manual coupon entry window against a database with two products, by filling its text
 * boxes and calling the methods that handle leaving them. A code finds the product, then a
 * quantity turns it into a grid row and an item, and the total follows the rows. The order
 * matters, because a quantity without a product found adds nothing. Messages are collected by the
 * store's dialogs, so the tests clear them between cases.
 */
#include "platform/grid.h"
#include "pos/entrada_manual_cupom.h"
#include "startup/app.h"

#include "startup/loja_janelas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

class EntradaManualTeste : public LojaJanelas {
protected:
    void SetUp() override {
        // The base goes first, since app() and its database are used right below. Prices are
        // stored in ten-thousandths: 45000 is shown as 4.50 and 12500 as 1.25. The blanks around
        // ARROZ 5KG must be gone when the window shows it.
        LojaJanelas::SetUp();
        // 789 is the code 000000000078 with its check digit 9.
        app().mercado().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA) "
                             "VALUES ('000000000078', '9', '  ARROZ 5KG  ', 45000), "
                             "('789123456789', '5', 'FEIJAO 1KG', 12500)");
        entrada = std::make_unique<EntradaManualCupom>(app(), legendasCanccup());
    }

    // Types a code and leaves the field, then a quantity and leaves it.
    void digitar(const QString& codigo, const QString& quantidade) {
        // Setting the text from code does not leave the field, so the leave step is called by
        // hand.
        entrada->Text1[3]->setText(codigo);
        entrada->sairDoCodigo();
        entrada->Text1[4]->setText(quantidade);
        entrada->sairDaQuantidade();
    }

    // Row 0 holds the headings, so r counts from 1. The columns are code, digit, description, unit
    // price, quantity and line total.
    QStringList linha(int r) const {
        QStringList textos;
        for (int c = 1; c <= 6; ++c)
            textos << entrada->GRID1->text(r, c);
        return textos;
    }

    std::unique_ptr<EntradaManualCupom> entrada;
};

TEST_F(EntradaManualTeste, CodigoConferidoPeloDigitoEProcuradoNosProdutos) {
    struct Caso {
        const char* digitado;
        const char* mensagem; // empty: found
        const char* descricao;
    };
    // The last digit typed is the check digit, and the rest is padded with zeros to twelve. For
    // 788 the sum is 7 + 3 x 8 = 31, which asks for 9, so 8 is refused. For 17 it is 3 x 1 = 3,
    // which asks for 7: a correct code, but not registered.
    const Caso casos[] = {
        {"789", "", "ARROZ 5KG"},
        {" 7891234567895 ", "", "FEIJAO 1KG"},
        {"788", "CÓDIGO INCORRETO!", ""},
        {"7891234567890", "CÓDIGO INCORRETO!", ""},
        {"78a9", "CÓDIGO INCORRETO!", ""},
        {"17", "Não encontrado.", ""}, // 000000000001 with its digit 7, not registered
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        entrada->Text1[3]->setText(QString::fromUtf8(c.digitado));
        entrada->sairDoCodigo();
        if (*c.mensagem) {
            EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(store.dialogs().messages.at(0).title, QStringLiteral("Pellaro Sistemas"));
            EXPECT_TRUE(entrada->Text1[3]->text().isEmpty());
        } else {
            EXPECT_TRUE(store.dialogs().messages.isEmpty());
            EXPECT_EQ(entrada->Label3->text(), QString::fromUtf8(c.descricao));
        }
    }
}

TEST_F(EntradaManualTeste, DigitoErradoRecusadoSemLerOBanco) {
    // Without PRODUTOS any look-up fails: the refusal must come before it.
    app().mercado().exec("DROP TABLE PRODUTOS");
    entrada->Text1[3]->setText(QStringLiteral("788"));
    entrada->sairDoCodigo();
    EXPECT_EQ(store.dialogs().texts(), QStringList{QStringLiteral("CÓDIGO INCORRETO!")});
    store.dialogs().clear();
    // This code has the right digit, so the look-up runs and its failure is reported. It shows
    // that the missing table would have been noticed above.
    entrada->Text1[3]->setText(QStringLiteral("789"));
    entrada->sairDoCodigo();
    ASSERT_EQ(store.dialogs().texts().size(), 1);
    EXPECT_TRUE(store.dialogs().texts().at(0).startsWith(QStringLiteral("Ocorreu o erro")));
}

TEST_F(EntradaManualTeste, QuantidadeAcrescentaLinhaSomenteAcimaDeZero) {
    struct Caso {
        const char* quantidade;
        bool acrescenta;
        const char* mensagem; // empty: read
    };
    const Caso casos[] = {{"2", true, ""},
                          {"0", false, ""},
                          {"-1", false, "Qt: \"-1\" não pode ser negativo."},
                          {"abc", false, "Qt: \"abc\" não é um número."},
                          {"1 5", false, "Qt: \"1 5\" não é um número."},
                          {"", false, ""},
                          {"1.5", true, ""},
                          {"1,5", true, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quantidade);
        store.dialogs().clear();
        const size_t antes = entrada->itens().size();
        entrada->Text1[3]->setText(QStringLiteral("789"));
        entrada->sairDoCodigo();
        entrada->Text1[4]->clear();
        // Typed key by key rather than set, so whatever the box does with each key takes part.
        QTest::keyClicks(entrada->Text1[4], QString::fromUtf8(c.quantidade));
        entrada->sairDaQuantidade();
        EXPECT_EQ(entrada->itens().size(), antes + (c.acrescenta ? 1 : 0));
        if (*c.mensagem) {
            // Refused: said, and the product waits for its quantity.
            EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(entrada->Label3->text(), QStringLiteral("ARROZ 5KG"));
            EXPECT_EQ(entrada->Text1[4]->text(), QString::fromUtf8(c.quantidade));
            continue;
        }
        // Zero and an empty quantity are not errors: there is no row and no message, yet the
        // product is dropped and the boxes are emptied as after an accepted quantity.
        EXPECT_TRUE(store.dialogs().messages.isEmpty());
        EXPECT_TRUE(entrada->Label3->text().isEmpty());
        EXPECT_TRUE(entrada->Text1[3]->text().isEmpty());
        EXPECT_TRUE(entrada->Text1[4]->text().isEmpty());
    }
    // Only 2, 1.5 and 1,5 added rows: 2 x 4.50 = 9.00 and twice 1.5 x 4.50 = 6.75, together 22.50.
    ASSERT_EQ(entrada->GRID1->maxRows(), 3);
    EXPECT_EQ(linha(1), (QStringList{"000000000078", "9", "ARROZ 5KG", "4.50", "2", "9.00"}));
    EXPECT_EQ(linha(2), (QStringList{"000000000078", "9", "ARROZ 5KG", "4.50", "1.5", "6.75"}));
    EXPECT_EQ(linha(3), linha(2));
    EXPECT_EQ(entrada->Label2->text(), QStringLiteral("22.50"));
    EXPECT_EQ(entrada->total(), Money::fromCents(2250));
    // A quantity without a product found adds nothing either.
    entrada->Text1[4]->setText(QStringLiteral("3"));
    entrada->sairDaQuantidade();
    EXPECT_EQ(entrada->itens().size(), 3u);
}

TEST_F(EntradaManualTeste, ExcluirUmItemRecalculaOTotal) {
    digitar(QStringLiteral("789"), QStringLiteral("2"));
    digitar(QStringLiteral("7891234567895"), QStringLiteral("3"));
    EXPECT_EQ(entrada->Label2->text(), QStringLiteral("12.75"));
    // Deleting acts on the active row. The total falls from 9.00 + 3.75 = 12.75 to 3.75, and the
    // second product moves up to row 1.
    entrada->GRID1->setActiveCell(1, 1);
    entrada->Command1[3]->click();
    ASSERT_EQ(entrada->itens().size(), 1u);
    EXPECT_EQ(entrada->itens().at(0).cod_produto, QStringLiteral("789123456789"));
    EXPECT_EQ(linha(1), (QStringList{"789123456789", "5", "FEIJAO 1KG", "1.25", "3", "3.75"}));
    EXPECT_EQ(entrada->Label2->text(), QStringLiteral("3.75"));
    const auto itens = entrada->itensCancelados();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].quantidade, 3);
    EXPECT_EQ(itens[0].preco_unitario, Money::fromCents(125));
    EXPECT_EQ(itens[0].total, Money::fromCents(375));
}

TEST_F(EntradaManualTeste, DesistirNaoMudaNada) {
    digitar(QStringLiteral("789"), QStringLiteral("2"));
    entrada->Text1[1]->setText(QStringLiteral("55"));
    int pedidos = 0;
    // Counts the requests to cancel the sale: button 2 must send none and leave items, total and
    // box as they were, while button 0 sends one.
    QObject::connect(entrada.get(), &EntradaManualCupom::cancelarVenda, [&] { ++pedidos; });
    entrada->Command1[2]->click();
    EXPECT_EQ(pedidos, 0);
    EXPECT_EQ(entrada->itens().size(), 1u);
    EXPECT_EQ(entrada->Label2->text(), QStringLiteral("9.00"));
    EXPECT_EQ(entrada->Text1[1]->text(), QStringLiteral("55"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    entrada->Command1[0]->click();
    EXPECT_EQ(pedidos, 1);
}

TEST_F(EntradaManualTeste, DataPassaPorConverterData) {
    // Six digits are read as day, month and two-digit year, and blanks around them are ignored. A
    // day that does not exist empties the field, just as letters do.
    const std::pair<const char*, const char*> casos[] = {
        {" 101226 ", "10/12/2026"}, {"10/12/2026", "10/12/2026"}, {"31/02/2026", ""}, {"abc", ""}};
    for (const auto& [digitada, mostrada] : casos) {
        entrada->Text1[0]->setText(QString::fromUtf8(digitada));
        entrada->sairDaData();
        EXPECT_EQ(entrada->Text1[0]->text(), QString::fromUtf8(mostrada)) << digitada;
    }
    entrada->preencherDataDeHoje();
    // The expected day is a constant, so this holds only while the application takes that day as
    // today.
    EXPECT_EQ(entrada->Text1[0]->text(), QStringLiteral("10/03/2026"));
}

TEST_F(EntradaManualTeste, LegendasDeCadaJanela) {
    // A second window over the same app, differing in its captions: the ampersand marks the
    // shortcut letter, S here and R in the fixture's window.
    EntradaManualCupom yanco(app(), legendasCcupyanc());
    EXPECT_EQ(yanco.Command1[1]->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(entrada->Command1[1]->text(), QStringLiteral("Sai&r"));
    EXPECT_EQ(entrada->GRID1->text(0, 4), QStringLiteral("P.Unitário"));
}

} // namespace
} // namespace kv::test
