#include "pproduto_fixture.h"
#include "common/conflito.h"
#include "startup/journal.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QRadioButton>

using namespace kv;
using namespace kv::test;

namespace {

class PprodutoAjusteTest : public PprodutoFixture {
protected:
    // The record opened on the n-th product of the catalogue.
    Produto abrirNoProduto(int n) {
        abrir();
        const Produto p = produto(n);
        digitarCodigo(p.celula());
        EXPECT_EQ(campo(0)->text(), p.codigo);
        return p;
    }
    QWidget* painel() { return filho<QWidget>(QStringLiteral("Frame1")); }
    QRadioButton* opcao(int n) { return filho<QRadioButton>(QStringLiteral("Option%1").arg(n)); }
    QComboBox* motivos() { return filho<QComboBox>(QStringLiteral("Combo2")); }
    QLineEdit* quantidade() { return filho<QLineEdit>(QStringLiteral("Text2")); }
    QLineEdit* atual() { return filho<QLineEdit>(QStringLiteral("Text4")); }
    double estoque(const QString& codigo) {
        return coluna(codigo, QStringLiteral("ESTOQUEATUAL")).toDouble();
    }
    int journal() {
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        return j.scalar(QStringLiteral("SELECT count(*) FROM MOVIMENTACAO")).toInt();
    }
    void ajustar(QRadioButton* sentido, const QString& motivo, const QString& texto) {
        botao(QStringLiteral("Command1(2)"))->click();
        ASSERT_TRUE(painel()->isVisible());
        motivos()->setCurrentIndex(motivos()->findText(motivo));
        if (sentido) sentido->click();
        EXPECT_TRUE(quantidade()->hasFocus() || !sentido);
        QTest::keyClicks(quantidade(), texto);
        botao(QStringLiteral("Command4"))->click();
    }
};

TEST_F(PprodutoAjusteTest, AnAdjustmentShowsTheNewStockAndLeavesItSaved) {
    const Produto p = abrirNoProduto(3);
    const double antes = estoque(p.codigo);
    // The reasons in the order the reasons window keeps, the first one chosen.
    EXPECT_EQ(motivos()->count(), 5);
    EXPECT_EQ(motivos()->itemText(0), "USO COZINHA");
    EXPECT_EQ(motivos()->currentIndex(), 0);
    EXPECT_FALSE(painel()->isVisible());

    botao(QStringLiteral("Command1(2)"))->click();
    EXPECT_TRUE(painel()->isVisible());
    EXPECT_TRUE(filho<QWidget>(QStringLiteral("Frame3"))->isVisible());
    EXPECT_TRUE(opcao(1)->isVisible());
    EXPECT_EQ(atual()->text(), campo(7)->text());
    EXPECT_TRUE(motivos()->hasFocus());
    botao(QStringLiteral("Command4"))->click(); // nothing typed: closes

    // Meanwhile another machine sells 10: the adjustment adds to what is stored, and the save
    // that follows does not put the stock shown on screen back.
    db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL - 10 "
                             "WHERE COD_PRODUTO = ?"),
              {p.codigo});
    ajustar(opcao(2), QStringLiteral("QUEBRA"), QStringLiteral("4"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_FALSE(painel()->isVisible());
    EXPECT_TRUE(quantidade()->text().isEmpty());
    EXPECT_DOUBLE_EQ(estoque(p.codigo), antes - 6);
    EXPECT_EQ(campo(0)->text(), p.codigo);
    EXPECT_DOUBLE_EQ(valorNumerico(campo(7)->text()), antes - 6);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM NFISCAL WHERE CODPRODUTO = ? AND "
                                    "RAZAOSOCIAL = ?"),
                     {p.codigo, QStringLiteral("QUEBRA POR 1<GERENTE>11111111")}),
              1);
    EXPECT_EQ(journal(), 1);

    ajustar(opcao(1), QStringLiteral("VENCIDO"), QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(estoque(p.codigo), antes - 7.5);
    EXPECT_DOUBLE_EQ(valorNumerico(campo(7)->text()), antes - 7.5);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT count(*) FROM SAIDAS WHERE codigoproduto = ?"), {p.codigo}),
        1);
    EXPECT_EQ(journal(), 2);
}

// The operator opens the adjustment on a product, types the quantity, then another code into
// the code box without Enter, and presses "&Ok": leaving the box loads the other product, and
// the quantity meant for the first goes to neither.
TEST_F(PprodutoAjusteTest, AnAdjustmentIsNotMadeOnAProductLoadedAfterThePanelOpened) {
    const Produto p = abrirNoProduto(3);
    const Produto outro = produto(4);
    const double antes = estoque(p.codigo);
    const double antesOutro = estoque(outro.codigo);

    clicar(janela(), QStringLiteral("A&justar quant."));
    ASSERT_TRUE(painel()->isVisible());
    clicar(janela(), QStringLiteral("A&créscimo"));
    digitarNaCaixa(quantidade(), QStringLiteral("2"), Qt::Key_unknown);
    digitarNaCaixa(campo(0), outro.codigo, Qt::Key_unknown);
    clicar(janela(), QStringLiteral("&Ok"));

    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"O ajuste não foi feito: a ficha passou a mostrar outro produto. Abra o "
                          "ajuste de novo neste produto."});
    EXPECT_FALSE(painel()->isVisible());
    EXPECT_DOUBLE_EQ(estoque(p.codigo), antes);
    EXPECT_DOUBLE_EQ(estoque(outro.codigo), antesOutro);

    // Opened again on the product shown, the adjustment goes to it.
    store.dialogs().clear();
    clicar(janela(), QStringLiteral("A&justar quant."));
    clicar(janela(), QStringLiteral("A&créscimo"));
    digitarNaCaixa(quantidade(), QStringLiteral("2"), Qt::Key_unknown);
    clicar(janela(), QStringLiteral("&Ok"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(estoque(outro.codigo), antesOutro + 2);
    EXPECT_DOUBLE_EQ(estoque(p.codigo), antes);
}

TEST_F(PprodutoAjusteTest, TheTypedQuantityIsReadAsTheOperatorWritesIt) {
    // Each case an increase typed into the panel and confirmed with "&Ok".
    struct Caso {
        const char* digitado;
        double acrescimo;     // what the stock grows by
        const char* mensagem; // the refusal, when there is one
    } casos[] = {
        {"1,5", 1.5, nullptr},
        {"0,5", 0.5, nullptr},
        {"1.234,5", 1234.5, nullptr},
        {"2", 2, nullptr},
        {"1 5", 0, "Quantidade: \"1 5\" não é um número."},
        {"abc", 0, "Quantidade: \"abc\" não é um número."},
        {"-3", 0, "Quantidade: \"-3\" não pode ser negativo."},
        {"0,0001", 0, "Quantidade: \"0,0001\" tem mais de 3 casas decimais."},
    };
    const Produto p = abrirNoProduto(7);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        const double antes = estoque(p.codigo);
        const int movimentos = journal();
        ajustar(opcao(2), QStringLiteral("QUEBRA"), QString::fromUtf8(c.digitado));
        if (c.mensagem) {
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            EXPECT_EQ(store.dialogs().messages[0].text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
            // Nothing stored; the panel stays open on what was typed.
            EXPECT_DOUBLE_EQ(estoque(p.codigo), antes);
            EXPECT_EQ(journal(), movimentos);
            EXPECT_TRUE(painel()->isVisible());
            EXPECT_TRUE(quantidade()->hasFocus());
            EXPECT_EQ(quantidade()->text(), QString::fromUtf8(c.digitado));
            botao(QStringLiteral("Command1(2)"))->click(); // the panel opened afresh
            continue;
        }
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('\n').toStdString();
        EXPECT_DOUBLE_EQ(estoque(p.codigo), antes + c.acrescimo);
        EXPECT_EQ(journal(), movimentos + 1);
        EXPECT_FALSE(painel()->isVisible());
    }
}

TEST_F(PprodutoAjusteTest, GravarEstaQtTakesTheDecimalComma) {
    struct Caso {
        const char* digitado;
        double estoque;       // what is stored; -1: nothing
        const char* mensagem; // the refusal, when there is one
    } casos[] = {
        {"1 5", -1, "Quantidade atual: \"1 5\" não é um número."},
        {"-3", -1, "Quantidade atual: \"-3\" não pode ser negativo."},
        {"1e20", -1, "Quantidade atual: \"1e20\" não é um número."},
        {"1,5", 1.5, nullptr},
        {"1.234,25", 1234.25, nullptr},
    };
    const Produto p = abrirNoProduto(8);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        const double antes = estoque(p.codigo);
        botao(QStringLiteral("Command1(2)"))->click();
        ASSERT_TRUE(painel()->isVisible());
        atual()->setFocus();
        atual()->selectAll();
        QTest::keyClicks(atual(), QString::fromUtf8(c.digitado));
        botao(QStringLiteral("Command9"))->click();
        if (c.mensagem) {
            ASSERT_EQ(store.dialogs().messages.size(), 1);
            EXPECT_EQ(store.dialogs().messages[0].text, QString::fromUtf8(c.mensagem));
            EXPECT_DOUBLE_EQ(estoque(p.codigo), antes);
            EXPECT_TRUE(painel()->isVisible());
            EXPECT_TRUE(atual()->hasFocus());
            continue;
        }
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('\n').toStdString();
        EXPECT_DOUBLE_EQ(estoque(p.codigo), c.estoque);
        EXPECT_DOUBLE_EQ(valorNumerico(campo(7)->text()), c.estoque);
        EXPECT_FALSE(painel()->isVisible());
    }
}

TEST_F(PprodutoAjusteTest, ADirectionMustBeChosen) {
    const Produto p = abrirNoProduto(5);
    const double antes = estoque(p.codigo);
    ajustar(nullptr, QStringLiteral("QUEBRA"), QStringLiteral("3"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text, "Escolha REDUÇÃO ou ACRÉSCIMO.");
    EXPECT_EQ(store.dialogs().messages[0].title, "Pellaro Sistemas");
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::None);
    EXPECT_TRUE(painel()->isVisible());
    EXPECT_DOUBLE_EQ(estoque(p.codigo), antes);
    EXPECT_EQ(journal(), 0);
}

TEST_F(PprodutoAjusteTest, OperatorLevelsDecideWhatThePanelOffers) {
    app().state.nivel_operador = 1;
    const Produto p = abrirNoProduto(4);
    const double antes = estoque(p.codigo);
    botao(QStringLiteral("Command1(2)"))->click();
    EXPECT_TRUE(painel()->isVisible());
    EXPECT_FALSE(opcao(1)->isVisible());
    EXPECT_TRUE(opcao(2)->isChecked());
    QTest::keyClicks(quantidade(), QStringLiteral("2"));
    botao(QStringLiteral("Command4"))->click();
    EXPECT_DOUBLE_EQ(estoque(p.codigo), antes + 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM SAIDAS")), 0);
    app().windows().unload(QStringLiteral("pproduto"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    app().state.nivel_operador = 0;
    abrirNoProduto(4);
    EXPECT_FALSE(botao(QStringLiteral("Command1(2)"))->isEnabled());
    botao(QStringLiteral("Command1(2)"))->click();
    EXPECT_FALSE(painel()->isVisible());
}

TEST_F(PprodutoAjusteTest, OverwritingRefusesTextAndStoresANumber) {
    item(28, QString());
    db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 20, SALAO = 8, DEPOSITO = 12 "
                             "WHERE COD_PRODUTO = ?"),
              {produto(6).codigo});
    const Produto p = abrirNoProduto(6);
    const double antes = estoque(p.codigo);
    botao(QStringLiteral("Command1(2)"))->click();
    atual()->setText(QStringLiteral("doze"));
    botao(QStringLiteral("Command9"))->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].title, "Pellaro Sistemas");
    EXPECT_TRUE(painel()->isVisible());
    EXPECT_DOUBLE_EQ(estoque(p.codigo), antes);

    atual()->setText(QStringLiteral("12"));
    botao(QStringLiteral("Command9"))->click();
    EXPECT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_FALSE(painel()->isVisible());
    EXPECT_DOUBLE_EQ(estoque(p.codigo), 12);
    // The 8 taken leave the sales floor, as a reduction takes them.
    EXPECT_DOUBLE_EQ(coluna(p.codigo, QStringLiteral("SALAO")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(coluna(p.codigo, QStringLiteral("DEPOSITO")).toDouble(), 12);
    EXPECT_EQ(campo(0)->text(), p.codigo);
    EXPECT_DOUBLE_EQ(valorNumerico(campo(7)->text()), 12);
    EXPECT_EQ(journal(), 1);
}

// An operator of level 1 may not reduce the stock: "Gravar esta QT" does not lower it either,
// while raising it moves the store-room with it.
TEST_F(PprodutoAjusteTest, ALevelOneOperatorCannotLowerTheStockByOverwritingIt) {
    item(28, QString());
    const Produto p = produto(5);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 20, SALAO = 8, DEPOSITO = 12 "
                             "WHERE COD_PRODUTO = ?"),
              {p.codigo});
    app().state.nivel_operador = 1;
    abrirNoProduto(5);
    const struct {
        const char* digitado;
        const char* mensagem;
    } recusas[] = {
        {"-50", "Quantidade atual: \"-50\" não pode ser negativo."},
        {"15", "Operador sem permissão para ajustar o estoque."},
        {"0", "Operador sem permissão para ajustar o estoque."},
    };
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        clicar(janela(), QStringLiteral("A&justar quant."));
        digitarNaCaixa(atual(), QString::fromUtf8(c.digitado), Qt::Key_unknown);
        clicar(janela(), QStringLiteral("Gravar esta QT"));
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_DOUBLE_EQ(estoque(p.codigo), 20);
        EXPECT_EQ(journal(), 0);
    }
    store.dialogs().clear();
    digitarNaCaixa(atual(), QStringLiteral("26"), Qt::Key_unknown);
    clicar(janela(), QStringLiteral("Gravar esta QT"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(linhasDaConsulta(QStringLiteral("SELECT ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS "
                                              "WHERE COD_PRODUTO = ?"),
                               {p.codigo}),
              QStringList{"26|8|18"});
}

// A reduction that would leave the stock below zero is asked first; "Não" writes nothing and
// leaves the panel open with the quantity typed.
TEST_F(PprodutoAjusteTest, AReductionBelowZeroIsAskedFirst) {
    item(28, QStringLiteral("N"));
    const Produto p = produto(7);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 2 WHERE COD_PRODUTO = ?"),
              {p.codigo});
    abrirNoProduto(7);
    clicar(janela(), QStringLiteral("A&justar quant."));
    escolherNaCaixa(motivos(), QStringLiteral("QUEBRA"));
    clicar(janela(), QStringLiteral("Red&ução"));
    digitarNaCaixa(quantidade(), QStringLiteral("5"), Qt::Key_unknown);
    store.dialogs().answer(Dialogs::Answer::No);
    clicar(janela(), QStringLiteral("&Ok"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text,
              QStringLiteral("A redução de 5 deixa o estoque de %1 negativo: de 2 para -3. "
                             "Confirma a redução?")
                  .arg(p.descricao));
    EXPECT_EQ(store.dialogs().messages[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(store.dialogs().messages[0].defaultButton, Dialogs::Answer::No);
    EXPECT_DOUBLE_EQ(estoque(p.codigo), 2);
    EXPECT_EQ(journal(), 0);
    EXPECT_TRUE(painel()->isVisible());
    EXPECT_EQ(quantidade()->text(), "5");

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(janela(), QStringLiteral("&Ok"));
    EXPECT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_DOUBLE_EQ(estoque(p.codigo), -3);
    EXPECT_DOUBLE_EQ(valorNumerico(campo(7)->text()), -3);
    EXPECT_FALSE(painel()->isVisible());
}

// Another machine sells or adjusts the product while "Gravar esta QT" is being typed: the typed
// stock is not written over a stock the operator never saw; the record shows the stock as it is.
TEST_F(PprodutoAjusteTest, GravarEstaQtOverAStockAnotherMachineMovedIsRefusedAndReloads) {
    const Produto p = abrirNoProduto(6);
    const double mostrado = valorNumerico(campo(7)->text());
    botao(QStringLiteral("Command1(2)"))->click();
    ASSERT_TRUE(painel()->isVisible());
    atual()->setFocus();
    atual()->selectAll();
    QTest::keyClicks(atual(), QStringLiteral("12"));
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec(
        QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?"),
        {mostrado - 3, p.codigo});
    store.dialogs().clear();
    botao(QStringLiteral("Command9"))->click();

    EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
    EXPECT_DOUBLE_EQ(estoque(p.codigo), mostrado - 3);
    EXPECT_FALSE(painel()->isVisible());
    EXPECT_EQ(campo(0)->text(), p.codigo);
    EXPECT_DOUBLE_EQ(valorNumerico(campo(7)->text()), mostrado - 3);

    // Typed again over the stock now shown, it is stored.
    store.dialogs().clear();
    botao(QStringLiteral("Command1(2)"))->click();
    atual()->setFocus();
    atual()->selectAll();
    QTest::keyClicks(atual(), QStringLiteral("12"));
    botao(QStringLiteral("Command9"))->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(estoque(p.codigo), 12);
}

// The kitchen account as the expenses register may hold it, in another letter case or with
// blanks around it: the reduction books on it and makes no second account.
TEST_F(PprodutoAjusteTest, KitchenUseFindsItsAccountInAnyLetterCase) {
    abrirNoProduto(7);
    for (const char* descricao : {"Uso Cozinha", "uso cozinha ", "USO COZINHA"}) {
        SCOPED_TRACE(descricao);
        db().exec(
            QStringLiteral("DELETE FROM DESPESAS WHERE UPPER(TRIM(DESCRICAO)) = 'USO COZINHA'"));
        db().exec(QStringLiteral("DELETE FROM CPAGAR"));
        db().exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES ('7.3', ?)"),
                  {QString::fromLatin1(descricao)});
        clicar(janela(), QStringLiteral("A&justar quant."));
        escolherNaCaixa(motivos(), QStringLiteral("USO COZINHA"));
        clicar(janela(), QStringLiteral("Red&ução"));
        digitarNaCaixa(quantidade(), QStringLiteral("1"), Qt::Key_unknown);
        clicar(janela(), QStringLiteral("&Ok"));
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('\n').toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM DESPESAS WHERE CODIGO = '10.1' OR "
                                        "UPPER(TRIM(DESCRICAO)) = 'USO COZINHA'")),
                  1);
        EXPECT_EQ(linhasDaConsulta(QStringLiteral("SELECT CODIGO_CONTA FROM CPAGAR")),
                  QStringList{"7.3"});
    }
}

} // namespace
