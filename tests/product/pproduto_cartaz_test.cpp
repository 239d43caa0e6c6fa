#include "platform/grid.h"
#include "pproduto_fixture.h"
#include "product/pproduto_dados.h"

#include <QCheckBox>

namespace kv::test {
namespace {

class PprodutoCartazTest : public PprodutoFixture {
protected:
    QPushButton* esp() { return botao(QStringLiteral("Command27(0)")); }
    QPushButton* contagem() { return botao(QStringLiteral("Command27(1)")); }
    QListWidget* fila() { return filho<QListWidget>(QStringLiteral("List_etiq")); }
    QStringList linhasFila() {
        QStringList l;
        for (int i = 0; i < fila()->count(); ++i)
            l << fila()->item(i)->text();
        return l;
    }
    std::vector<QString> gradeCartaz() {
        std::vector<QString> v;
        for (int r = 1; r <= 27; ++r)
            v.push_back(grade(QStringLiteral("GRID_CARTAZ"))->text(r, 2));
        return v;
    }
};

TEST_F(PprodutoCartazTest, EspQueuesTheProductOnScreenWithThePriceShown) {
    item(90, QStringLiteral("N"));
    abrir();
    const Produto p = produto(4);
    digitarCodigo(p.codigo);
    ASSERT_EQ(campo(2)->text(), p.descricao);
    EXPECT_EQ(contagem()->text(), QString());
    EXPECT_FALSE(fila()->isVisible());

    // The price as the fields show it: the sale price, or the promotional one while ticked.
    campo(10)->setText(QStringLiteral("7.5"));
    campo(17)->setText(QStringLiteral("6.99"));
    filho<QCheckBox>(QStringLiteral("Check2"))->setChecked(false);
    esp()->click();
    filho<QCheckBox>(QStringLiteral("Check2"))->setChecked(true);
    esp()->click();

    const QString inicio =
        p.descricao.left(40).leftJustified(40, QLatin1Char(' ')) + QLatin1Char(' ') +
        (p.codigo + QLatin1Char('-') + p.digito).rightJustified(14) + QLatin1Char(' ');
    EXPECT_EQ(linhasFila(), QStringList({inicio + QStringLiteral("      7.50         "),
                                         inicio + QStringLiteral("      6.99         ")}));
    EXPECT_EQ(linhasFila().first().size(), 75);
    EXPECT_EQ(contagem()->text(), QStringLiteral("2"));
    EXPECT_TRUE(etiquetas_.cartazes.empty());
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PprodutoCartazTest, ItemNinetyAsksBeforeQueuing) {
    item(90, QStringLiteral("S"));
    abrir();
    const Produto p = produto(2);
    digitarCodigo(p.codigo);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::No).answer(Dialogs::Answer::Yes);
    esp()->click();
    EXPECT_EQ(fila()->count(), 0);
    EXPECT_EQ(contagem()->text(), QString());
    esp()->click();
    EXPECT_EQ(fila()->count(), 1);
    EXPECT_EQ(contagem()->text(), QStringLiteral("1"));
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    for (const Dialogs::Message& m : store.dialogs().messages) {
        EXPECT_EQ(m.text, QStringLiteral("Adiciona ") + p.descricao +
                              QStringLiteral(" para imprimir o cartaz?"));
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    }
}

TEST_F(PprodutoCartazTest, TheSixthEspPrintsTheQueueAndEmptiesIt) {
    item(90, QString());
    abrir();
    grade(QStringLiteral("GRID_CARTAZ"))->setText(3, 2, QStringLiteral("N"));
    std::vector<QString> codigos;
    for (int i = 0; i < 6; ++i) {
        const Produto p = produto(i);
        digitarCodigo(p.codigo);
        esp()->click();
        codigos.push_back(p.codigo);
        if (i < 5) {
            EXPECT_EQ(contagem()->text(), QString::number(i + 1));
            EXPECT_TRUE(etiquetas_.cartazes.empty());
        }
    }
    ASSERT_EQ(etiquetas_.cartazes.size(), 1u);
    EXPECT_EQ(etiquetas_.cartazes[0].codigos, codigos);
    // The grid as the window holds it, unsaved edits included.
    EXPECT_EQ(etiquetas_.cartazes[0].gradeCartaz, gradeCartaz());
    EXPECT_EQ(etiquetas_.cartazes[0].gradeCartaz[2], QStringLiteral("N"));
    EXPECT_EQ(contagem()->text(), QString());
    EXPECT_EQ(fila()->count(), 0);
}

TEST_F(PprodutoCartazTest, TheCountButtonPrintsWhatIsQueued) {
    item(90, QString());
    abrir();
    // Nothing queued: nothing to print.
    digitarCodigo(produto(7).codigo);
    contagem()->click();
    EXPECT_TRUE(etiquetas_.cartazes.empty());

    for (int i : {7, 3}) {
        digitarCodigo(produto(i).codigo);
        esp()->click();
    }
    contagem()->click();
    ASSERT_EQ(etiquetas_.cartazes.size(), 1u);
    EXPECT_EQ(etiquetas_.cartazes[0].codigos,
              std::vector<QString>({produto(7).codigo, produto(3).codigo}));
    EXPECT_EQ(contagem()->text(), QString());
    EXPECT_EQ(fila()->count(), 0);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// The queue keeps the code of the product on screen, whatever its length: a short code prints
// its own product.
TEST_F(PprodutoCartazTest, TheQueueKeepsTheCodeOfTheProductOnScreen) {
    item(90, QString());
    db().exec(QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = '12345', DIGITO = '', "
                             "DESCRICAO = 'BOLO DE FUBA CASEIRO' WHERE COD_PRODUTO = ?"),
              {produto(6).codigo});
    abrir();
    entrar(campo(2));
    QTest::keyClicks(campo(2), QStringLiteral("BOLO DE FUBA CASEIRO"));
    tecla(campo(2), Qt::Key_Return);
    ASSERT_EQ(campo(0)->text(), QStringLiteral("12345"));
    esp()->click();
    contagem()->click();
    ASSERT_EQ(etiquetas_.cartazes.size(), 1u);
    EXPECT_EQ(etiquetas_.cartazes[0].codigos, std::vector<QString>{QStringLiteral("12345")});
}

// A print that fails (the reason shown by the printing) keeps the queue: the retry prints it.
TEST_F(PprodutoCartazTest, AFailedPrintKeepsTheQueueForTheRetry) {
    item(90, QString());
    abrir();
    std::vector<QString> codigos;
    for (int i : {2, 5}) {
        digitarCodigo(produto(i).codigo);
        esp()->click();
        codigos.push_back(produto(i).codigo);
    }
    const QStringList enfileiradas = linhasFila();
    etiquetas_.cartazesImpressos = false;
    contagem()->click();
    ASSERT_EQ(etiquetas_.cartazes.size(), 1u);
    EXPECT_EQ(contagem()->text(), QStringLiteral("2"));
    EXPECT_EQ(linhasFila(), enfileiradas);

    etiquetas_.cartazesImpressos = true;
    contagem()->click();
    ASSERT_EQ(etiquetas_.cartazes.size(), 2u);
    EXPECT_EQ(etiquetas_.cartazes[1].codigos, codigos);
    EXPECT_EQ(contagem()->text(), QString());
    EXPECT_EQ(fila()->count(), 0);
}

TEST_F(PprodutoCartazTest, NoProductOnScreenHasNothingToPrint) {
    item(90, QStringLiteral("S"));
    abrir();
    digitarCodigo(produto(1).codigo);
    store.dialogs().answer(Dialogs::Answer::Yes);
    esp()->click();
    ASSERT_EQ(fila()->count(), 1);
    campo(2)->setText(QStringLiteral("   "));
    store.dialogs().clear();
    for (QPushButton* b : {esp(), contagem()}) {
        b->click();
        ASSERT_FALSE(store.dialogs().messages.isEmpty());
        const Dialogs::Message& m = store.dialogs().messages.last();
        EXPECT_EQ(m.text, QStringLiteral("Nenhum produto para imprimir"));
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
    }
    EXPECT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_EQ(fila()->count(), 1);
    EXPECT_TRUE(etiquetas_.cartazes.empty());
}

} // namespace
} // namespace kv::test
