#include "platform/grid.h"
#include "pproduto_fixture.h"
#include "product/historico_fornecedores.h"
#include "product/pproduto_dados.h"
#include "support/operador.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

namespace kv::test {
namespace {

// The record's price boxes as the operator types into them: the box keeps digits and the
// separators (the first, a comma too, becomes a point), so what reaches the reader is "12.5",
// "1.234,56" or a long number.
class PprodutoPrecosDigitadosTest : public PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        item(90, QStringLiteral("N"));
        abrir();
        p = produto(4);
        digitarCodigo(p.codigo);
        ASSERT_EQ(campo(2)->text(), p.descricao);
        filho<QCheckBox>(QStringLiteral("Check2"))->setChecked(false);
        store.dialogs().clear();
    }

    // Focus in the box (where a refusal leaves it already), what it held selected, the keys
    // typed.
    void digitar(int indice, const QString& texto) {
        if (!campo(indice)->hasFocus()) entrar(campo(indice));
        campo(indice)->selectAll();
        QTest::keyClicks(campo(indice), texto);
    }
    QListWidget* fila() { return filho<QListWidget>(QStringLiteral("List_etiq")); }
    QString markup() { return filho<QLabel>(QStringLiteral("Label8"))->text(); }

    Produto p;
};

struct CasoPreco {
    const char* digitado;
    const char* caixa;    // what the box shows once typed
    qint64 centavos;      // the price read
    const char* mensagem; // the refusal; nullptr when read
};
const CasoPreco kCasosPreco[] = {
    {"12,5", "12.5", 1250, nullptr},
    {"1234,56", "1234.56", 123456, nullptr},
    // The box keeps a separator after the first as typed: the thousands point holds.
    {"1.234,56", "1.234,56", 123456, nullptr},
    {"1.500,00", "1.500,00", 150000, nullptr},
    {"2.000", "2.000", 0,
     "P.Venda: \"2.000\" pode ser milhar ou centavos: digite \"2.000,00\" ou \"2,00\"."},
    {"9999999999999", "9999999999999", 0,
     "P.Venda: \"9999999999999\" passa do maior valor aceito (999999999999.99)."},
};

TEST_F(PprodutoPrecosDigitadosTest, ThePosterQueueTakesThePriceAsTypedOrRefusesIt) {
    for (const CasoPreco& c : kCasosPreco) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        const int naFila = fila()->count();
        digitar(10, QString::fromLatin1(c.digitado));
        ASSERT_EQ(campo(10)->text(), QString::fromLatin1(c.caixa));
        botao(QStringLiteral("Command27(0)"))->click();
        if (!c.mensagem) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('\n').toStdString();
            ASSERT_EQ(fila()->count(), naFila + 1);
            EXPECT_EQ(fila()->item(naFila)->text(),
                      linhaListaCartaz(p.descricao, campo(0)->text(), campo(1)->text(),
                                       Money::fromCents(c.centavos), QString()));
            continue;
        }
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
        // Nothing queued; the operator is back in the box.
        EXPECT_EQ(fila()->count(), naFila);
        EXPECT_TRUE(campo(10)->hasFocus());
    }
    EXPECT_TRUE(etiquetas_.cartazes.empty());
}

TEST_F(PprodutoPrecosDigitadosTest, LeavingAPriceBoxShowsTheMarkupOfThePriceAsTyped) {
    digitar(9, QStringLiteral("8"));
    for (const CasoPreco& c : kCasosPreco) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        digitar(10, QString::fromLatin1(c.digitado));
        entrar(campo(16));
        if (!c.mensagem) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty());
            const double esperado = (c.centavos / 800.0 - 1) * 100;
            EXPECT_EQ(markup(), QString::number(esperado, 'f', 3) + QStringLiteral(" %"));
            continue;
        }
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages[0].text, QString::fromUtf8(c.mensagem));
        // No markup of a price that was not read; the operator is back in the box.
        EXPECT_EQ(markup(), QStringLiteral(" %"));
        EXPECT_TRUE(campo(10)->hasFocus());
    }
}

TEST_F(PprodutoPrecosDigitadosTest, TheOtherTabShowsNoMoneyOfARefusedPrice) {
    auto* abas = filho<QTabWidget>(QStringLiteral("SSTab1"));
    Grid* copia = grade(QStringLiteral("GRID_COPIA"));
    const auto linhaCopia = [&] {
        QStringList textos;
        for (int coluna = 1; coluna <= 7; ++coluna)
            textos << copia->text(1, coluna);
        return textos;
    };
    digitar(10, QStringLiteral("4"));

    // Read: the money of the stock at the prices typed.
    digitar(9, QStringLiteral("2,5"));
    abas->setCurrentIndex(6);
    const QString estoque = campo(7)->text();
    const QString markup = filho<QLabel>(QStringLiteral("Label8"))->text();
    const PosicaoEstoque p =
        posicaoEstoque(Money::fromCents(250), Money::fromCents(400), estoque.toDouble());
    EXPECT_EQ(linhaCopia(), (QStringList{"2.5", "4", estoque, p.total_custo.toString(),
                                         p.total_venda.toString(), p.lucro().toString(), markup}));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // Refused: the boxes as they are, no money; leaving the box said why.
    abas->setCurrentIndex(0);
    digitar(9, QStringLiteral("1,23456"));
    abas->setCurrentIndex(6);
    EXPECT_EQ(linhaCopia(), (QStringList{"1.23456", "4", estoque, "", "", "",
                                         filho<QLabel>(QStringLiteral("Label8"))->text()}));
    EXPECT_TRUE(store.dialogs().shown(
        QStringLiteral("P.Custo: \"1.23456\" tem mais de 4 casas decimais.")));
}

TEST_F(PprodutoPrecosDigitadosTest, ThePosterQueueWaitsForASettingsGridItCanRead) {
    digitar(10, QStringLiteral("7,5"));
    botao(QStringLiteral("Command27(0)"))->click();
    ASSERT_EQ(fila()->count(), 1);
    Grid* cartaz = grade(QStringLiteral("GRID_CARTAZ"));
    struct Caso {
        const char* tamanho; // "Tamanho da fonte: Máx.80" of the title
        const char* mensagem;
    } casos[] = {
        {"4O", "Tamanho da fonte: Máx.80: \"4O\" não é um número."},
        {"-40", "Tamanho da fonte: Máx.80: \"-40\" não pode ser negativo."},
        {"40,5", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tamanho);
        store.dialogs().clear();
        digitarNaCelula(cartaz, 7, 2, QString::fromLatin1(c.tamanho));
        botao(QStringLiteral("Command27(1)"))->click();
        if (c.mensagem) {
            // Nothing printed; the queue is kept for another try.
            EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(etiquetas_.cartazes.empty());
            EXPECT_EQ(fila()->count(), 1);
            EXPECT_EQ(cartaz->activeRow(), 7);
            EXPECT_EQ(cartaz->activeCol(), 2);
            continue;
        }
        EXPECT_TRUE(store.dialogs().messages.isEmpty());
        ASSERT_EQ(etiquetas_.cartazes.size(), 1u);
        EXPECT_EQ(fila()->count(), 0);
    }
}

} // namespace
} // namespace kv::test
