#include "product/ajuste_estoque.h"

#include "form_produtos_fixture.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QFrame>
#include <QRadioButton>

using namespace kv;
using namespace kv::test;

namespace {

const QString kLeiteAjuste = QStringLiteral("000000000123");
const QString kOperadorAjuste = QStringLiteral("1<TESTE>11111111");

// The stock adjustment as the simplified register calls it, and its frame.
class AjusteSimplificadoTest : public FormProdutosFixture {
protected:
    void SetUp() override {
        // The shared fixture reads the store's clock before it makes the App that holds it.
        store.app();
        FormProdutosFixture::SetUp();
        if (HasFatalFailure()) return;
        db().exec(QStringLiteral("INSERT INTO MOTIVOS (SEQUENCIA, DESCRICAO_DO_MOTIVO) VALUES "
                                 "(2, 'USO COZINHA'), (1, 'AJUSTE'), (3, 'QUEBRA')"));
        leite();
        // What the stock window audited on opening is not the save's.
        QFile::remove(store.data(nomeArquivoAuditoria(store.clock().today())));
    }

    // The milk at cost 7 and price 10, 3 in stock split 1 on the floor and 2 in the store-room.
    void leite() {
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                 "GRUPO, PRECOCOMPRA, PRECOVENDA, PERCENTUALLUCRO, ESTOQUEATUAL, "
                                 "SALAO, DEPOSITO) VALUES (?, '4', 'LEITE INTEGRAL 1L', 'UN', "
                                 "'BEBIDAS', 70000, 100000, 42, 3, 1, 2)"),
                  {kLeiteAjuste});
    }

    // An adjustment with the register's boxes: cost 10, margin 30.
    ResultadoAjuste ajustar(SentidoAjuste sentido, const QString& quantidade,
                            const QString& motivo = QStringLiteral("AJUSTE"),
                            const QString& codigo = kLeiteAjuste) {
        AjusteEstoque a;
        a.cod_produto = codigo;
        a.sentido = sentido;
        a.quantidade = quantidade;
        a.motivo = motivo;
        a.custo = Money::fromReais(10);
        a.margem = 30;
        a.titulo = QStringLiteral("TorvaleQX");
        return ajustarEstoque(app(), a);
    }

    QStringList linhas(const QString& sql, const QVariantList& params = {}) {
        return linhasDaConsulta(db(), sql, params);
    }
    QStringList journal() {
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        return linhasDaConsulta(j, QStringLiteral("SELECT COD_PRODUTO, QTD_ANTERIOR, "
                                                  "QTD_MOVIMENTO, QTD_FINAL FROM MOVIMENTACAO"));
    }
    QString estoque(const QString& codigo = kLeiteAjuste) {
        return linhas(QStringLiteral("SELECT ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS "
                                     "WHERE COD_PRODUTO = ?"),
                      {codigo})
            .value(0);
    }
    void nadaGravado() {
        EXPECT_EQ(estoque(), QStringLiteral("3|1|2"));
        for (const char* tabela : {"SAIDAS", "MEDIACUSTO", "NFISCAL", "CPAGAR", "DESPESAS"})
            EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabela)), 0)
                << tabela;
        EXPECT_TRUE(journal().isEmpty());
        EXPECT_TRUE(textosAuditoria(store).isEmpty());
    }

    // Record mode for the product, as a double click on its look-up row opens it.
    void abrirFicha(Form_Produtos* w, const QString& codigo) {
        if (w->modo() != Form_Produtos::Modo::Pesquisa) w->Command1[2]->click();
        w->Option1[2]->setChecked(true);
        w->Text2->setText(codigo);
        w->Command6->click();
        Grid* g = w->grid_pesquisa;
        int linha = 0;
        for (int r = 1; r <= g->maxRows() && linha == 0; ++r)
            if (g->text(r, 1).startsWith(codigo)) linha = r;
        ASSERT_GT(linha, 0);
        g->setActiveCell(linha, 1);
        emit g->cellDoubleClicked(linha, 1);
        ASSERT_EQ(w->modo(), Form_Produtos::Modo::Ficha);
    }
};

// The operator finds the milk by its code, opens it with a double click and adjusts its stock
// in the frame by clicks and keys: the stock moves by what was typed, under the reason chosen,
// and the record shows the new stock.
TEST_F(AjusteSimplificadoTest, TheOperatorAdjustsTheStockByKeysAndClicks) {
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    store.dialogs().clear();
    clicar(w, QStringLiteral("Por Código"));
    digitarNaCaixa(w->Text2, QStringLiteral("123"), Qt::Key_unknown);
    clicar(w, QStringLiteral("&Pesquisar"));
    Grid* g = w->grid_pesquisa;
    ASSERT_EQ(g->maxRows(), 1);
    duploCliqueCelula(g, 1, 1);
    ASSERT_EQ(w->modo(), Form_Produtos::Modo::Ficha);
    clicar(w, QStringLiteral("&Ajustar Estoque"));
    ASSERT_TRUE(w->Frame6->isVisible());
    clicar(w, QStringLiteral("A&créscimo"));
    digitarNaCaixa(w->Text3, QStringLiteral("4"), Qt::Key_unknown);
    escolherNaCaixa(w->Combo5, QStringLiteral("QUEBRA"));
    clicar(w, QStringLiteral("&Ok"));
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_FALSE(w->Frame6->isVisible());
    EXPECT_EQ(estoque().section('|', 0, 0), QStringLiteral("7"));
    EXPECT_EQ(w->Text1[12]->text(), QStringLiteral("7"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT FORNECEDOR, QUANTIDADE, qt_COMPRADA, qt_atual "
                                    "FROM MEDIACUSTO"))
                  .join('/')
                  .toStdString(),
              "QUEBRA|3|4|7");
    EXPECT_EQ(journal().join('/'), kLeiteAjuste + QStringLiteral("|3|4|7"));
}

// A quantity typed in the frame and left there, the frame closed by a change of mode or by
// "&Cancelar": the frame opens for the next product with an empty quantity box.
TEST_F(AjusteSimplificadoTest, TheFrameOpensWithAnEmptyQuantityForTheNextProduct) {
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    const auto abrirPorCodigo = [&](const QString& codigo) {
        if (w->modo() != Form_Produtos::Modo::Pesquisa) clicar(w, QStringLiteral("&Listar"));
        clicar(w, QStringLiteral("Por Código"));
        digitarNaCaixa(w->Text2, codigo, Qt::Key_unknown);
        clicar(w, QStringLiteral("&Pesquisar"));
        duploCliqueCelula(w->grid_pesquisa, 1, 1);
        ASSERT_EQ(w->modo(), Form_Produtos::Modo::Ficha);
    };
    for (const char* fechar : {"&Listar", "&Cancelar"}) {
        SCOPED_TRACE(fechar);
        abrirPorCodigo(QStringLiteral("123"));
        clicar(w, QStringLiteral("&Ajustar Estoque"));
        clicar(w, QStringLiteral("A&créscimo"));
        digitarNaCaixa(w->Text3, QStringLiteral("5"), Qt::Key_unknown);
        clicar(w, QString::fromUtf8(fechar));
        ASSERT_FALSE(w->Frame6->isVisible());
        abrirPorCodigo(QStringLiteral("1"));
        clicar(w, QStringLiteral("&Ajustar Estoque"));
        ASSERT_TRUE(w->Frame6->isVisible());
        EXPECT_EQ(w->Text3->text(), QString());
    }
    nadaGravado();
}

// A reduction that would leave the stock below zero is asked first, as in the product record;
// "Não" writes nothing and leaves the frame open with the quantity typed.
TEST_F(AjusteSimplificadoTest, AReductionBelowZeroIsAskedFirst) {
    item(28, QStringLiteral("N"));
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    abrirFicha(w, kLeiteAjuste);
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Ajustar Estoque"));
    clicar(w, QStringLiteral("Red&ução"));
    digitarNaCaixa(w->Text3, QStringLiteral("5"), Qt::Key_unknown);
    store.dialogs().answer(Dialogs::Answer::No);
    clicar(w, QStringLiteral("&Ok"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text,
              QStringLiteral("A redução de 5 deixa o estoque de LEITE INTEGRAL 1L negativo: de 3 "
                             "para -2. Confirma a redução?"));
    EXPECT_EQ(store.dialogs().messages[0].defaultButton, Dialogs::Answer::No);
    nadaGravado();
    EXPECT_TRUE(w->Frame6->isVisible());
    EXPECT_EQ(w->Text3->text(), QStringLiteral("5"));

    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Ok"));
    EXPECT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(estoque(), QStringLiteral("-2|1|2"));
    EXPECT_EQ(w->Text1[12]->text(), QStringLiteral("-2"));
    EXPECT_FALSE(w->Frame6->isVisible());
}

TEST_F(AjusteSimplificadoTest, KitchenReductionUsesTheCostBox) {
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const ResultadoAjuste r =
            ajustar(SentidoAjuste::Reducao, QStringLiteral("2"), QStringLiteral("uso cozinha"));
        ASSERT_TRUE(r) << r.mensagem.toStdString();
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigoproduto, precovenda, quantidade, origem "
                                    "FROM SAIDAS")),
              QStringList(2, kLeiteAjuste + QStringLiteral("|200000|2|uso cozinha POR ") +
                                 kOperadorAjuste));
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODIGO, DESCRICAO FROM DESPESAS")),
              QStringList{QStringLiteral("10.1|USO COZINHA")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT VALOR, CODIGO_CONTA, DOCUMENTO, DATAPAGAMENTO, "
                                    "DESCRICAO FROM CPAGAR")),
              QStringList(2, QStringLiteral("200000|10.1|10.1 USO COZINHA|2026-03-10|"
                                            "2 UN de LEITE INTEGRAL 1L (0000000001234)")));
    EXPECT_EQ(linhas(QStringLiteral("SELECT FORNECEDOR, PRECO, QUANTIDADE, qt_COMPRADA, qt_atual "
                                    "FROM MEDIACUSTO ORDER BY qt_atual DESC")),
              QStringList({"uso cozinha|100000|3|-2|1", "uso cozinha|100000|1|-2|-1"}));
    EXPECT_EQ(textosAuditoria(store),
              QStringList(2, QStringLiteral("Inclusão no USO COZINHA de 2 UN de LEITE INTEGRAL 1L "
                                            "(0000000001234)")));
}

// Kitchen use from the record with its description, unit and cost retyped and not saved: the
// payable takes its value and its text from the record's boxes alike; the exit keeps the stored
// description.
TEST_F(AjusteSimplificadoTest, KitchenUseNamesAndValuesTheGoodsFromTheRecordsBoxes) {
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    abrirFicha(w, kLeiteAjuste);
    digitarNaCaixa(w->Text1[1], QStringLiteral("LEITE DESNATADO 1L"));
    escolherNaCaixa(w->Combo3, QStringLiteral("FD"));
    digitarNaCaixa(w->Text1[3], QStringLiteral("12,50"));
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Ajustar Estoque"));
    ASSERT_TRUE(w->Frame6->isVisible());
    escolherNaCaixa(w->Combo5, QStringLiteral("USO COZINHA"));
    clicar(w, QStringLiteral("Red&ução"));
    digitarNaCaixa(w->Text3, QStringLiteral("1"), Qt::Key_unknown);
    clicar(w, QStringLiteral("&Ok"));
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT VALOR, DESCRICAO FROM CPAGAR")),
              QStringList{QStringLiteral("125000|1 FD de LEITE DESNATADO 1L (0000000001234)")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT DESCRICAO, precovenda FROM SAIDAS")),
              QStringList{QStringLiteral("LEITE INTEGRAL 1L|125000")});
    EXPECT_EQ(textosAuditoria(store),
              QStringList{QStringLiteral("Inclusão no USO COZINHA de 1 FD de LEITE DESNATADO 1L "
                                         "(0000000001234)")});
}

TEST_F(AjusteSimplificadoTest, IncreaseRecordsTheStockAroundItAndTheMargin) {
    const ResultadoAjuste r = ajustar(SentidoAjuste::Acrescimo, QStringLiteral("5"));
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(r.anterior, 3);
    EXPECT_EQ(r.atual, 8);
    EXPECT_EQ(linhas(QStringLiteral("SELECT FORNECEDOR, PRECO, QUANTIDADE, qt_COMPRADA, qt_atual "
                                    "FROM MEDIACUSTO")),
              QStringList{QStringLiteral("AJUSTE|100000|3|5|8")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT RAZAOSOCIAL, QTD, QUANTIDADE, PRECOCUSTO, "
                                    "PERCENTUALLUCRO FROM NFISCAL")),
              QStringList{QStringLiteral("AJUSTE POR ") + kOperadorAjuste +
                          QStringLiteral("|5|5|70000|30")});
    EXPECT_EQ(journal(), QStringList{kLeiteAjuste + QStringLiteral("|3|5|8")});
}

TEST_F(AjusteSimplificadoTest, NewProductTextsAreParameters) {
    AjusteEstoque a;
    a.cod_produto = kLeiteAjuste;
    a.sentido = SentidoAjuste::Acrescimo;
    a.quantidade = QStringLiteral("5");
    a.motivo = QStringLiteral("AJUSTE");
    a.fornecedor_historico = QStringLiteral("PRODUTO NOVO");
    a.origem = QStringLiteral("PRODUTO NOVO POR ") + kOperadorAjuste;
    ASSERT_TRUE(ajustarEstoque(app(), a));
    EXPECT_EQ(linhas(QStringLiteral("SELECT FORNECEDOR, PRECO FROM MEDIACUSTO")),
              QStringList{QStringLiteral("PRODUTO NOVO|70000")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT CGCFORNECEDOR, RAZAOSOCIAL, PERCENTUALLUCRO "
                                    "FROM NFISCAL")),
              QStringList{QStringLiteral("PRODUTO NOVO POR ") + kOperadorAjuste +
                          QStringLiteral("|PRODUTO NOVO POR ") + kOperadorAjuste +
                          QStringLiteral("|42")});
}

TEST_F(AjusteSimplificadoTest, SplitByItem28) {
    struct Caso {
        const char* item28;
        SentidoAjuste sentido;
        const char* depois;
    };
    const Caso casos[] = {
        {"N", SentidoAjuste::Reducao, "1|1|2"},
        {"N", SentidoAjuste::Acrescimo, "5|1|2"},
        {"S", SentidoAjuste::Reducao, "1|-1|2"},
        {"", SentidoAjuste::Acrescimo, "5|1|4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.item28) + (c.sentido == SentidoAjuste::Reducao ? " -" : " +"));
        db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 3, SALAO = 1, DEPOSITO = 2"));
        item(28, QString::fromLatin1(c.item28));
        ASSERT_TRUE(ajustar(c.sentido, QStringLiteral("2")));
        EXPECT_EQ(estoque(), QString::fromLatin1(c.depois));
    }
}

TEST_F(AjusteSimplificadoTest, OnlyTheKeysStockMoves) {
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, ESTOQUEATUAL, SALAO, "
                             "DEPOSITO) VALUES ('123', 'CODIGO CURTO', 7, 0, 0)"));
    item(28, QStringLiteral("N"));
    ASSERT_TRUE(ajustar(SentidoAjuste::Acrescimo, QStringLiteral("5")));
    ASSERT_TRUE(ajustar(SentidoAjuste::Reducao, QStringLiteral("1")));
    EXPECT_EQ(estoque(), QStringLiteral("7|1|2"));
    EXPECT_EQ(estoque(QStringLiteral("123")), QStringLiteral("7|0|0"));
}

TEST_F(AjusteSimplificadoTest, NothingIsWrittenWithoutQuantityOrDirectionOrOnFailure) {
    for (const char* q : {"", "0"}) {
        const ResultadoAjuste r = ajustar(SentidoAjuste::Acrescimo, QString::fromLatin1(q));
        EXPECT_TRUE(r);
        EXPECT_FALSE(r.gravado);
    }
    // What is no quantity is refused with the reader's message.
    const ResultadoAjuste texto = ajustar(SentidoAjuste::Acrescimo, QStringLiteral("abc"));
    EXPECT_FALSE(texto);
    EXPECT_EQ(texto.mensagem, QStringLiteral("Quantidade: \"abc\" não é um número."));
    const ResultadoAjuste semOpcao = ajustar(SentidoAjuste::Nenhum, QStringLiteral("2"));
    EXPECT_FALSE(semOpcao);
    EXPECT_EQ(semOpcao.mensagem, QStringLiteral("Escolha REDUÇÃO ou ACRÉSCIMO."));
    EXPECT_EQ(semOpcao.titulo, QStringLiteral("TorvaleQX"));
    nadaGravado();

    for (const char* tabela : {"NFISCAL", "CPAGAR"}) {
        SCOPED_TRACE(tabela);
        recusar(db(), QString::fromLatin1(tabela), QStringLiteral("INSERT"),
                QStringLiteral("disco cheio"));
        const ResultadoAjuste r = QLatin1String(tabela) == QLatin1String("NFISCAL")
                                      ? ajustar(SentidoAjuste::Acrescimo, QStringLiteral("5"))
                                      : ajustar(SentidoAjuste::Reducao, QStringLiteral("2"),
                                                QStringLiteral("USO COZINHA"));
        permitir(db(), QString::fromLatin1(tabela));
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu o erro: ")));
        nadaGravado();
    }
}

TEST_F(AjusteSimplificadoTest, FrameAdjustsTheProductShown) {
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Combo5->count(), 3);
    EXPECT_EQ(w->Combo5->currentText(), QStringLiteral("USO COZINHA"));
    abrirFicha(w, kLeiteAjuste);
    store.dialogs().clear();

    w->Command5->click();
    ASSERT_TRUE(w->Frame6->isVisible());
    EXPECT_TRUE(w->Shape3->isVisible());
    EXPECT_EQ(w->Frame6->pos(), QPoint(Form_Produtos::pixels(1875), Form_Produtos::pixels(4305)));

    // The quantity box: digits and the separators, the first (a comma too) taken as the point;
    // a later one is kept for the reader, which refuses "1.5.2".
    w->Text3->clear();
    QTest::keyClicks(w->Text3, QStringLiteral("-1a,5.2"));
    EXPECT_EQ(w->Text3->text(), QStringLiteral("1.5.2"));

    // No direction: the message, and the frame stays open with nothing written.
    w->Option2->setAutoExclusive(false);
    w->Option2->setChecked(false);
    w->Option3->setChecked(false);
    w->Option2->setAutoExclusive(true);
    w->Text3->setText(QStringLiteral("4"));
    w->Command4->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text, QStringLiteral("Escolha REDUÇÃO ou ACRÉSCIMO."));
    EXPECT_EQ(store.dialogs().messages.at(0).title, QStringLiteral("TorvaleQX"));
    EXPECT_TRUE(w->Frame6->isVisible());
    EXPECT_EQ(w->Text3->text(), QStringLiteral("4"));
    EXPECT_EQ(estoque(), QStringLiteral("3|1|2"));

    // An increase of 4 at the cost box's 9.50.
    w->Text1[3]->setText(QStringLiteral("9.50"));
    w->Combo5->setCurrentIndex(w->Combo5->findText(QStringLiteral("QUEBRA")));
    w->Option2->setChecked(true);
    w->Command4->click();
    EXPECT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_FALSE(w->Frame6->isVisible());
    EXPECT_FALSE(w->Shape3->isVisible());
    EXPECT_TRUE(w->Text3->text().isEmpty());
    EXPECT_EQ(w->Text1[12]->text(), QStringLiteral("7"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT FORNECEDOR, PRECO, QUANTIDADE, qt_COMPRADA, qt_atual "
                                    "FROM MEDIACUSTO")),
              QStringList{QStringLiteral("QUEBRA|95000|3|4|7")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT RAZAOSOCIAL FROM NFISCAL")),
              QStringList{QStringLiteral("QUEBRA POR ") + kOperadorAjuste});

    // A weighed unit shows three decimals; quantity 0 closes the frame writing nothing.
    w->Combo3->setCurrentIndex(w->Combo3->findText(QStringLiteral("KG")));
    w->Command5->click();
    w->Option3->setChecked(true);
    w->Text3->setText(QStringLiteral("0.5"));
    w->Command4->click();
    EXPECT_EQ(w->Text1[12]->text(), QStringLiteral("6.500"));
    w->Command5->click();
    w->Text3->setText(QStringLiteral("0"));
    w->Command4->click();
    EXPECT_FALSE(w->Frame6->isVisible());
    EXPECT_EQ(estoque(), QStringLiteral("6.5|0.5|6"));

    w->Command5->click();
    w->Command3->click();
    EXPECT_FALSE(w->Frame6->isVisible());
    EXPECT_FALSE(w->Shape3->isVisible());
    EXPECT_EQ(store.dialogs().messages.size(), 1);
}

// The cost and margin the adjustment records are the record's "Custo" and "Margem %" boxes as
// typed (a comma typed there becomes the point): read as those boxes read them, or refused with
// the frame left open and nothing written.
TEST_F(AjusteSimplificadoTest, TheFrameTakesTheTypedCostAndMarginOrRefusesThem) {
    struct Caso {
        const char* custo;
        const char* margem;
        const char* mensagem; // empty: adjusted
        const char* gravado;  // MEDIACUSTO.PRECO|NFISCAL.PERCENTUALLUCRO
    } casos[] = {
        {"9,50", "12,5", "", "95000|12.5"},
        {"9.5", "", "", "95000|0"},
        {"99999999999999", "10",
         "Custo: \"99999999999999\" passa do maior valor aceito (999999999999.99).", ""},
        {"9,12345", "10", "Custo: \"9.12345\" tem mais de 4 casas decimais.", ""},
        {"9.50", "1234567", "Margem %: \"1234567\" passa do maior valor aceito (999999.00).", ""},
    };
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirFicha(w, kLeiteAjuste);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.custo + std::string(" ") + c.margem);
        db().exec(QStringLiteral("DELETE FROM MEDIACUSTO"));
        db().exec(QStringLiteral("DELETE FROM NFISCAL"));
        const QString estoqueAntes = estoque();
        store.dialogs().clear();
        for (const auto& [caixa, texto] : {std::pair{3, c.custo}, std::pair{4, c.margem}}) {
            QLineEdit* t = w->Text1[caixa];
            entrar(t);
            t->clear();
            QTest::keyClicks(t, QString::fromLatin1(texto));
        }
        w->Command5->click();
        ASSERT_TRUE(w->Frame6->isVisible());
        w->Option2->setChecked(true);
        w->Text3->setText(QStringLiteral("1"));
        QPushButton* ok = nullptr;
        for (QPushButton* b : w->Frame6->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Ok")) ok = b;
        ASSERT_NE(ok, nullptr);
        ok->click();
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(store.dialogs().texts().isEmpty())
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_FALSE(w->Frame6->isVisible());
            EXPECT_EQ(linhas(QStringLiteral("SELECT M.PRECO, N.PERCENTUALLUCRO FROM MEDIACUSTO M, "
                                            "NFISCAL N")),
                      QStringList{QString::fromLatin1(c.gravado)});
        } else {
            EXPECT_EQ(store.dialogs().texts(), QStringList{mensagem});
            EXPECT_TRUE(w->Frame6->isVisible());
            EXPECT_EQ(estoque(), estoqueAntes);
            EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM MEDIACUSTO")) +
                          contar(QStringLiteral("SELECT count(*) FROM NFISCAL")),
                      0);
            w->Command3->click();
        }
    }
}

} // namespace
