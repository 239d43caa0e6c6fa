#include "platform/grid.h"
#include "pos/carga_pdv.h"
#include "product/ncm.h"
#include "registers/cprodut.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "registers/reativacao.h"
#include "startup/Estoque.h"
#include "startup/manutencao_diaria.h"
#include "startup/preferences.h"
#include "startup/utilities.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_janela.h"
#include "support/outra_maquina.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The new-product register over a store with two suppliers (one with an apostrophe), two
// groups, the default taxes, one product (000000000001 ARROZ TIPO 1) and one deactivated product
// (000000000005 OLEO DE SOJA, stock 12, METODO 2, a CEST of its own).
class CprodutTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        app().state.unidades_validas = {QStringLiteral("UN"), QStringLiteral("KG"),
                                        QStringLiteral("CX")};
        registrarJanelasRegistros(app(), processos, etiquetas);
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES "
                                 "(1, 'ATACADO LTDA', 'ATACADO'), (2, 'DOURO LTDA', 'D''OURO')"));
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES "
                                 "(1, 'MERCEARIA'), (2, 'BEBIDAS')"));
        db().exec(QStringLiteral("DELETE FROM IMPOSTOS"));
        db().exec(QStringLiteral("INSERT INTO IMPOSTOS (ID, PIS, COFINS, IPI, CFOP, GENERO, CEST, "
                                 "NCM) VALUES (1, '1.65', '7.6', '0', '5102', '00', '1234567', "
                                 "'10063021')"));
        produto(QStringLiteral("000000000001"), QStringLiteral("ARROZ TIPO 1"));
        db().exec(QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO, DIGITO, DESCRICAO, "
                                 "UNIDADE, PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL, METODO, CEST) "
                                 "VALUES ('000000000005', ?, 'OLEO DE SOJA', 'UN', 50000, 70000, "
                                 "12, 2, '1700100')"),
                  {digito_ean13(QStringLiteral("000000000005"))});
        janelas << QStringLiteral("cprodut");
    }

    void item(int n, const QString& valor) { app().state.itens_configuracao[n - 1] = valor; }
    ScriptedDialogs& dialogos() { return store.dialogs(); }
    void produto(const QString& codigo, const QString& descricao) {
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                 "PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL, METODO) "
                                 "VALUES (?, ?, ?, 'UN', 80000, 100000, 3, 0)"),
                  {codigo, digito_ean13(codigo), descricao});
    }

    cprodut* abrir() { return mostrar<cprodut>(QStringLiteral("cprodut")); }

    // The operator enters the code box, types and leaves it.
    static void digitarCodigo(cprodut* w, const QString& texto) {
        entrar(w->Text1[0]);
        w->Text1[0]->setText(texto);
        sair(w->Text1[0]);
    }
    static void digitar(cprodut* w, int caixa, const QString& texto) {
        entrar(w->Text1[caixa]);
        w->Text1[caixa]->setText(texto);
        sair(w->Text1[caixa]);
    }
    // A whole new product typed: code with its digit, description, situation 1, cost 2.00, price
    // 3.50, the first supplier and group.
    static void preencher(cprodut* w, const QString& codigo, const QString& descricao) {
        if (!codigo.isEmpty()) digitarCodigo(w, codigo);
        digitar(w, 2, descricao);
        digitar(w, 5, QStringLiteral("UN"));
        digitar(w, 6, QStringLiteral("1"));
        digitar(w, 9, QStringLiteral("2.00"));
        digitar(w, 10, QStringLiteral("3.50"));
        if (w->Combo1[0]->isEnabled() && w->Combo1[0]->currentIndex() < 0)
            w->Combo1[0]->setCurrentIndex(0);
        sair(w->Combo1[0]);
        sair(w->Combo1[1]);
    }
    static void ativar(QWidget* w, QEvent::Type tipo) {
        QEvent e(tipo);
        QCoreApplication::sendEvent(w, &e);
    }
    // A whole new product typed by keys: code with its digit, description, situation 1, cost
    // 2,00, price 3,50, supplier D'OURO and group MERCEARIA (the second entry of each list).
    static void digitarProduto(cprodut* w, const QString& codigo, const QString& descricao) {
        digitarNaCaixa(w->Text1[0], codigo);
        digitarNaCaixa(w->Text1[2], descricao);
        digitarNaCaixa(w->Text1[6], QStringLiteral("1"));
        digitarNaCaixa(w->Text1[9], QStringLiteral("2,00"));
        digitarNaCaixa(w->Text1[10], QStringLiteral("3,50"));
        escolherNaCaixa(w->Combo1[0], QStringLiteral("D'OURO"));
        escolherNaCaixa(w->Combo1[1], QStringLiteral("MERCEARIA"));
    }
    QVariant coluna(const QString& codigo, const char* nome) {
        return db().scalar(
            QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?").arg(nome), {codigo});
    }
};

TEST_F(CprodutTest, TheCodeBoxTurnsATypedCodeIntoTheProductCode) {
    const struct {
        const char* digitado;
        const char* item23;
        const char* codigo; // empty: refused
    } casos[] = {
        {"7891234567895", "", "789123456789"}, // 13 digits lose the typed check digit
        {"12345670", "", "000001234567"},
        {"12348", "4", "000000001234"}, // longer than item 23: the last digit goes
        {"1234", "4", "000000001234"},
        {"123", "", "000000000012"},
        {"12A4", "", ""},
        {"12 4", "", ""},
    };
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos().clear();
        item(23, QString::fromLatin1(c.item23));
        digitarCodigo(w, QString::fromLatin1(c.digitado));
        const QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(w->Text1[0]->text(), codigo);
        if (codigo.isEmpty()) {
            ASSERT_EQ(dialogos().messages.size(), 1);
            EXPECT_EQ(dialogos().messages[0].text, QStringLiteral("ATENÇÃO, USE SOMENTE NÚMEROS."));
            EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Critical);
            EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
            continue;
        }
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(w->Text1[1]->text(), digito_ean13(codigo));
        EXPECT_EQ(app().state.codigo_produto_atual, codigo);
    }
}

// With item 23 empty a lone digit is taken for a check digit and leaves no code: typed and left
// with Tab, or double-clicked in the free-code list, the boxes stay empty for the code and the
// window goes on.
TEST_F(CprodutTest, ALoneDigitLeavesTheCodeBoxEmptyAndTheWindowGoesOn) {
    item(23, QString());
    // Free codes are offered once the catalogue holds 14 products.
    for (int n = 2; n <= 26; n += 2)
        produto(QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0')),
                QStringLiteral("P%1").arg(n));
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], QStringLiteral("5"));
    EXPECT_EQ(foco(), w->Text1[0]);
    EXPECT_EQ(w->Text1[0]->text(), QString());
    EXPECT_EQ(w->Text1[1]->text(), QString());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

    digitarNaCaixa(w->Text2, QStringLiteral("10"));
    QTest::mouseClick(w->Text1[2], Qt::LeftButton);
    QTest::mouseClick(w->Text1[0], Qt::LeftButton);
    const QList<QListWidgetItem*> livres =
        w->List2->findItems(QStringLiteral("3"), Qt::MatchExactly);
    ASSERT_EQ(livres.size(), 1);
    QTest::mouseDClick(w->List2->viewport(), Qt::LeftButton, {},
                       w->List2->visualItemRect(livres[0]).center());
    EXPECT_EQ(w->Text1[0]->text(), QString());
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

    // The next code typed is checked as usual.
    digitarNaCaixa(w->Text1[0], QStringLiteral("7891234567895"));
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("789123456789"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("5"));
}

// A code whose number is 0 names no product: refused as its box is left, the box empty again
// with the focus for the code to be typed anew, and no save button on; the next box typed into
// does not take what follows.
TEST_F(CprodutTest, ACodeWhoseNumberIsZeroIsRefusedInItsBox) {
    item(23, QStringLiteral("4"));
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    for (const char* digitado : {"0", "0000000000000", "000000000005", "00"}) {
        SCOPED_TRACE(digitado);
        dialogos().clear();
        digitarNaCaixa(w->Text1[0], QString::fromLatin1(digitado));
        ASSERT_EQ(dialogos().messages.size(), 1);
        EXPECT_EQ(dialogos().messages[0].text,
                  QStringLiteral("Código: \"%1\" não serve: o código de um produto não pode ser "
                                 "zero.")
                      .arg(QString::fromLatin1(digitado)));
        EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
        EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(foco(), w->Text1[0]);
        EXPECT_EQ(w->Text1[0]->text(), QString());
        EXPECT_EQ(w->Text1[1]->text(), QString());
        EXPECT_FALSE(w->Command1[0]->isEnabled());
    }
    teclar(QStringLiteral("7891234567895"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("789123456789"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = '000000000000'").toInt(), 0);
}

TEST_F(CprodutTest, ARegisteredCodeIsMarkedWhileTypedAndClearsTheWindow) {
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    entrar(w->Text1[0]);
    QTest::keyClicks(w->Text1[0], QStringLiteral("1"));
    EXPECT_EQ(w->Text1[0]->palette().color(QPalette::Base), QColor(Qt::red));
    QTest::keyClicks(w->Text1[0], QStringLiteral("2"));
    EXPECT_EQ(w->Text1[0]->palette().color(QPalette::Base), QColor(Qt::white));

    w->Text1[2]->setText(QStringLiteral("DIGITADA ANTES"));
    const QString digito = digito_ean13(QStringLiteral("000000000001"));
    digitarCodigo(w, QStringLiteral("000000000001") + digito);
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text,
              QStringLiteral("Este produto 000000000001-") + digito +
                  QStringLiteral(" já está cadastrado, é ARROZ TIPO 1"));
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
    EXPECT_TRUE(w->Text1[2]->text().isEmpty());
    EXPECT_FALSE(w->Command1[0]->isEnabled());
}

TEST_F(CprodutTest, ADeactivatedCodeIsBroughtBackOnlyOnYes) {
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    const QString codigo = QStringLiteral("000000000005");
    const QString digitado = codigo + digito_ean13(codigo);
    const QString pergunta =
        QStringLiteral("Este produto está DESATIVADO!  Deseja ATIVÁ-LO agora?");

    dialogos().answer(Dialogs::Answer::No);
    digitarCodigo(w, digitado);
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text, pergunta);
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(dialogos().messages[0].defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo}), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_INATIVOS")), 1);
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());

    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    digitarCodigo(w, digitado);
    EXPECT_EQ(dialogos().texts(),
              (QStringList{pergunta, QStringLiteral("Pronto, este produto está ATIVADO.")}));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_INATIVOS")), 0);
    EXPECT_EQ(coluna(codigo, "DESCRICAO").toString(), QStringLiteral("OLEO DE SOJA"));
    EXPECT_EQ(coluna(codigo, "ESTOQUEATUAL").toDouble(), 0.0);
    EXPECT_EQ(coluna(codigo, "METODO").toInt(), 1);
    EXPECT_EQ(coluna(codigo, "CEST").toString(), QStringLiteral("1700100"));
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
}

// Another machine brings the product back while the question is on the screen: "Sim" is told so
// and nothing is copied twice.
TEST_F(CprodutTest, ADeactivatedCodeAnotherMachineBroughtBackMeanwhileIsSaidSo) {
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    const QString codigo = QStringLiteral("000000000005");
    OutraMaquina outra(store);
    dialogos().responder = [&](const Dialogs::Message&) {
        EXPECT_TRUE(reativarProdutos(outra.app, {codigo}, false).resultado);
        return Dialogs::Answer::Yes;
    };
    digitarCodigo(w, codigo + digito_ean13(codigo));
    dialogos().responder = {};
    EXPECT_EQ(dialogos().texts(),
              (QStringList{QStringLiteral("Este produto está DESATIVADO!  Deseja ATIVÁ-LO agora?"),
                           QStringLiteral("Este produto já foi ativado em outra máquina.")}));
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo}), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
}

// The code typed last and the product saved by Alt+G, the focus still in the code box: the box's
// check runs first, as leaving it with the mouse does.
TEST_F(CprodutTest, ACodeTypedAndSavedByItsShortcutIsCheckedFirst) {
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    // A whole product typed from a code of its own, whose code is then typed over.
    const auto digitarProduto = [&](const QString& codigo, const QString& descricao) {
        const QString proprio = QStringLiteral("000000000009");
        digitarNaCaixa(w->Text1[0], proprio + digito_ean13(proprio));
        digitarNaCaixa(w->Text1[2], descricao);
        digitarNaCaixa(w->Text1[6], QStringLiteral("1"));
        digitarNaCaixa(w->Text1[9], QStringLiteral("2.00"));
        digitarNaCaixa(w->Text1[10], QStringLiteral("3.50"));
        escolherNaCaixa(w->Combo1[0], w->Combo1[0]->itemText(0));
        escolherNaCaixa(w->Combo1[1], w->Combo1[1]->itemText(0));
        digitarNaCaixa(w->Text1[0], codigo, Qt::Key_unknown);
    };
    const QString inativo = QStringLiteral("000000000005");
    dialogos().answer(Dialogs::Answer::No);
    digitarProduto(inativo + digito_ean13(inativo), QStringLiteral("OLEO NOVO"));
    dialogos().clear();
    atalhoAlt(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts().value(0),
              QStringLiteral("Este produto está DESATIVADO!  Deseja ATIVÁ-LO agora?"));
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"), {inativo}),
        0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_INATIVOS")), 1);

    dialogos().clear();
    digitarProduto(QStringLiteral("7891234567895"), QStringLiteral("SUCO DE UVA"));
    atalhoAlt(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(db().textos(QStringLiteral("SELECT COD_PRODUTO || DIGITO FROM PRODUTOS WHERE "
                                         "DESCRICAO = 'SUCO DE UVA'")),
              QStringList{QStringLiteral("7891234567895")})
        << dialogos().texts().join('|').toStdString();
}

// A code free when typed that another machine's deactivated product keeps by the save: the save
// refuses it and the deactivated product keeps its history, to come back with it.
TEST_F(CprodutTest, ACodeDeactivatedMeanwhileIsRefusedByTheSave) {
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    const QString codigo = QStringLiteral("000000000007");
    digitarNaCaixa(w->Text1[0], codigo + digito_ean13(codigo));
    digitarNaCaixa(w->Text1[2], QStringLiteral("SUCO NOVO"));
    digitarNaCaixa(w->Text1[6], QStringLiteral("1"));
    digitarNaCaixa(w->Text1[9], QStringLiteral("2.00"));
    digitarNaCaixa(w->Text1[10], QStringLiteral("3.50"));
    escolherNaCaixa(w->Combo1[0], w->Combo1[0]->itemText(0));
    escolherNaCaixa(w->Combo1[1], w->Combo1[1]->itemText(0));
    {
        OutraMaquina outra(store);
        Database& o = outra.app.mercado();
        o.exec(QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO, DIGITO, DESCRICAO) "
                              "VALUES (?, '0', 'SUCO ANTIGO')"),
               {codigo});
        o.exec(QStringLiteral("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, PRECO) "
                              "VALUES (?, '2025-01-05', 30000)"),
               {codigo});
        o.exec(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                              "QUANTIDADES, SEQUENCIA) VALUES (?, 'FARDO', 40000, 6, 1)"),
               {codigo});
    }
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Este código é do produto DESATIVADO: SUCO ANTIGO. "
                                         "Reative-o para usar o código.")});
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo}), 0);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM MEDIACUSTO WHERE COD_PRODUTO = ?"), {codigo}),
        1);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM PRECOS_ESPECIAIS WHERE CODIGO = ?"), {codigo}),
        1);
}

TEST_F(CprodutTest, DescriptionAndTaxSituationAreCheckedAsTheyAreLeft) {
    const struct {
        int caixa;
        const char* texto;
        const char* mensagem; // empty: accepted
    } casos[] = {
        {2, "arroz tipo 1 ", "Este produto já está cadastrado escrito assim, digite DIFERENTE."},
        {2, "CAFE D'OURO", ""},
        {6, "", "Deve estar entre 1 e 12"},
        {6, "13", "Deve estar entre 1 e 12"},
        {6, "0", "Deve estar entre 1 e 12"},
        {6, "12", ""},
    };
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.caixa) + " " + c.texto);
        dialogos().clear();
        w->Text1[c.caixa]->setText(QString::fromUtf8(c.texto));
        sair(w->Text1[c.caixa]);
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos().messages.isEmpty());
            continue;
        }
        ASSERT_EQ(dialogos().messages.size(), 1);
        EXPECT_EQ(dialogos().messages[0].text, mensagem);
        EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
        // Emptied and entered again, the situation box starts over at 1.
        if (c.caixa == 6) {
            EXPECT_EQ(w->Text1[6]->text(), QStringLiteral("1"));
        }
    }
    // The description is copied into the short one.
    EXPECT_EQ(w->Text1[11]->text(), QStringLiteral("CAFE D'OURO"));
}

// The save takes a unit and a tax situation only as the product record does, the boxes never
// entered or typed outside the unit list included; the unit list offers only those units.
TEST_F(CprodutTest, TheSaveTakesOnlyTheUnitsAndTaxSituationsTheRecordTakes) {
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    QStringList lista;
    for (int i = 0; i < w->Combo2->count(); ++i)
        lista << w->Combo2->itemText(i);
    EXPECT_EQ(lista, app().state.unidades_validas);

    const QString codigo = QStringLiteral("789123456789");
    const struct {
        const char* unidade;  // typed, or chosen in the list when it starts with "="
        const char* situacao; // empty: the box is never entered
        const char* mensagem; // empty: saved
    } casos[] = {
        {"KG", "", "Deve estar entre 1 e 12"},
        {"XYZ", "1", "A UNIDADE está INCORRETA."},
        {"POT", "1", "A UNIDADE está INCORRETA."},
        {"=CX", "1", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.unidade);
        digitarNaCaixa(w->Text1[0], QStringLiteral("7891234567895"));
        digitarNaCaixa(w->Text1[2], QStringLiteral("SUCO DE UVA"));
        const QString unidade = QString::fromLatin1(c.unidade);
        if (unidade.startsWith('='))
            escolherNaCaixa(w->Combo2, unidade.mid(1));
        else
            digitarNaCaixa(w->Text1[5], unidade, Qt::Key_unknown);
        if (*c.situacao) digitarNaCaixa(w->Text1[6], QString::fromLatin1(c.situacao));
        digitarNaCaixa(w->Text1[9], QStringLiteral("2.00"));
        digitarNaCaixa(w->Text1[10], QStringLiteral("3.50"));
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos().messages.isEmpty())
                << dialogos().texts().join('|').toStdString();
            EXPECT_EQ(coluna(codigo, "UNIDADE").toString(), unidade.mid(1));
            EXPECT_EQ(coluna(codigo, "SITUACAOTRIBUTARIA").toString(), QStringLiteral("1"));
            continue;
        }
        EXPECT_EQ(dialogos().texts(), QStringList{mensagem});
        EXPECT_EQ(
            contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo}),
            0);
        // The typing is kept for the operator to mend.
        EXPECT_EQ(w->Text1[5]->text(), unidade);
        EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("SUCO DE UVA"));
    }
}

// The group and supplier chosen from the lists are checked again when the product is saved:
// another machine may have deleted them since the lists were filled.
TEST_F(CprodutTest, AGroupOrSupplierAnotherMachineDeletedIsRefusedAtTheSave) {
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    const QString codigo = QStringLiteral("789123456789");
    const struct {
        bool grupo;      // MERCEARIA deleted
        bool fornecedor; // D'OURO deleted
        const char* mensagem;
    } casos[] = {
        {true, false, "789123456789 FEIJAO: Este grupo não está cadastrado!"},
        {false, true, "Este fornecedor não está cadastrado!"},
        {true, true, "Este fornecedor não está cadastrado!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        digitarNaCaixa(w->Text1[0], QStringLiteral("7891234567895"));
        digitarNaCaixa(w->Text1[2], QStringLiteral("FEIJAO"));
        digitarNaCaixa(w->Text1[5], QStringLiteral("UN"), Qt::Key_unknown);
        digitarNaCaixa(w->Text1[6], QStringLiteral("1"));
        digitarNaCaixa(w->Text1[9], QStringLiteral("2.00"));
        digitarNaCaixa(w->Text1[10], QStringLiteral("3.50"));
        escolherNaCaixa(w->Combo1[0], QStringLiteral("D'OURO"));
        escolherNaCaixa(w->Combo1[1], QStringLiteral("MERCEARIA"));
        {
            OutraMaquina outra(store);
            Database& dela = outra.app.mercado();
            if (c.grupo) dela.exec(QStringLiteral("DELETE FROM GRUPOS WHERE CODIGO = 1"));
            if (c.fornecedor)
                dela.exec(QStringLiteral("DELETE FROM FORNECEDORES WHERE CODIGO = 2"));
        }
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(
            contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo}),
            0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC")), 0);
        EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("FEIJAO"));
        EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("MERCEARIA"));
        // Registered again meanwhile.
        OutraMaquina outra(store);
        if (c.grupo)
            outra.app.mercado().exec(
                QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA')"));
        if (c.fornecedor)
            outra.app.mercado().exec(
                QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, "
                               "FANTASIA) VALUES (2, 'DOURO LTDA', 'D''OURO')"));
    }
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(coluna(codigo, "GRUPO").toString(), QStringLiteral("MERCEARIA"));
    EXPECT_EQ(db().linha(QStringLiteral("SELECT FORNECEDOR, PRODUTO FROM DFORNEC")),
              QVariantList({2, codigo}));
}

TEST_F(CprodutTest, CostPriceAndMarginFollowEachOther) {
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Text1[12]->setText(QStringLiteral("30"));
    digitar(w, 9, QStringLiteral("10.00"));
    EXPECT_EQ(w->Text1[10]->text(), QStringLiteral("13.00"));
    sair(w->Text1[12]);
    EXPECT_EQ(w->Text1[12]->text(), QStringLiteral("30.00"));
    sair(w->Text1[10]);
    EXPECT_EQ(w->grid3->text(1, 1), QStringLiteral("10.00"));
    EXPECT_EQ(w->grid3->text(1, 2), QStringLiteral("13.00"));
    EXPECT_EQ(w->grid3->text(1, 3), QStringLiteral("23.08"));
    // A price below the cost shows its margin in red.
    digitar(w, 10, QStringLiteral("8.00"));
    EXPECT_EQ(w->grid3->text(1, 3), QStringLiteral("-25.00"));
    EXPECT_EQ(w->grid3->backColor(1, 3), QColor(Qt::red));
    // Price with no cost: the margin gives the cost.
    w->Text1[9]->clear();
    w->Text1[10]->setText(QStringLiteral("13.00"));
    w->Text1[12]->setText(QStringLiteral("30"));
    sair(w->Text1[12]);
    EXPECT_EQ(w->Text1[9]->text(), QStringLiteral("9.10"));
    // Enter stays in the cost box; letters are not typed there.
    entrar(w->Text1[9]);
    w->Text1[9]->clear();
    QTest::keyClicks(w->Text1[9], QStringLiteral("1a,5"));
    EXPECT_EQ(w->Text1[9]->text(), QStringLiteral("1.5"));
}

// A price typed after the margin was worked out takes the margin with it, on the screen and in
// the stored row, whether the price box is left or the save clicked straight away: the invoices
// suggest sale prices from the stored margin.
TEST_F(CprodutTest, APriceTypedAfterTheMarginTakesTheMarginWithIt) {
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], QStringLiteral("7891234567895"));
    digitarNaCaixa(w->Text1[2], QStringLiteral("FEIJAO"));
    digitarNaCaixa(w->Text1[5], QStringLiteral("UN"), Qt::Key_unknown);
    digitarNaCaixa(w->Text1[6], QStringLiteral("1"));
    digitarNaCaixa(w->Text1[9], QStringLiteral("2.00"));
    digitarNaCaixa(w->Text1[10], QStringLiteral("3.50"));
    digitarNaCaixa(w->Text1[12], QStringLiteral("30"));
    EXPECT_EQ(w->Text1[12]->text(), QStringLiteral("75.00"));
    digitarNaCaixa(w->Text1[9], QStringLiteral("10"));
    EXPECT_EQ(w->Text1[10]->text(), QStringLiteral("17.50"));

    digitarNaCaixa(w->Text1[10], QStringLiteral("3"));
    EXPECT_EQ(w->Text1[12]->text(), QStringLiteral("-70.00"));
    EXPECT_EQ(w->grid3->text(1, 3), QStringLiteral("-233.33"));

    digitarNaCaixa(w->Text1[10], QStringLiteral("13"), Qt::Key_unknown);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    const QString codigo = QStringLiteral("789123456789");
    EXPECT_EQ(Money::fromDb(coluna(codigo, "PRECOCOMPRA")), Money::fromReais(10));
    EXPECT_EQ(Money::fromDb(coluna(codigo, "PRECOVENDA")), Money::fromReais(13));
    EXPECT_DOUBLE_EQ(coluna(codigo, "PERCENTUALLUCRO").toDouble(), 30.0);
}

TEST_F(CprodutTest, TheStockBoxSumsTheTwoPlacesOnlyWhenTheStoreSplitsThem) {
    item(28, QStringLiteral("N"));
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Text1[14]->isEnabled());
    digitar(w, 7, QStringLiteral("7"));
    entrar(w->Text1[7]);
    EXPECT_EQ(w->Text1[7]->text(), QStringLiteral("7"));

    item(28, QStringLiteral("S"));
    w->Text1[14]->setText(QStringLiteral("2"));
    w->Text1[15]->setText(QStringLiteral("3.5"));
    entrar(w->Text1[7]);
    EXPECT_EQ(w->Text1[7]->text(), QStringLiteral("5.5"));
}

TEST_F(CprodutTest, FromTheMenuASaveClearsForTheNextProductAndSairGives11) {
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GRID_IMPOSTO->text(5, 3), QStringLiteral("1234567"));
    preencher(w, QStringLiteral("7891234567895"), QStringLiteral("SUCO DE UVA 1L"));
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("ATACADO"));
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("BEBIDAS"));
    ASSERT_TRUE(w->Command1[0]->isEnabled());
    w->GRID_IMPOSTO->setText(5, 3, QStringLiteral("2800100"));
    w->Command1[0]->click();
    const QString codigo = QStringLiteral("789123456789");
    EXPECT_EQ(coluna(codigo, "DESCRICAO").toString(), QStringLiteral("SUCO DE UVA 1L"));
    EXPECT_EQ(coluna(codigo, "CEST").toString(), QStringLiteral("2800100"));
    EXPECT_EQ(coluna(codigo, "METODO").toInt(), 1);
    // Cleared for the next product, with the store's default taxes again.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
    EXPECT_TRUE(w->Text1[2]->text().isEmpty());
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_EQ(w->GRID_IMPOSTO->text(5, 3), QStringLiteral("1234567"));
    EXPECT_EQ(w->GRID_IMPOSTO->text(1, 2), QStringLiteral("1.65"));
    // The product list was read again and shows the new product.
    EXPECT_EQ(w->modeloLista()->rowCount(), 2);

    const int mostrado = estoqueMostrado;
    w->Command1[1]->click();
    EXPECT_EQ(app().state.retorno_cadastro, 11);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("cprodut")), nullptr);
    EXPECT_TRUE(app().state.codigo_novo_produto.isEmpty());
    EXPECT_GT(estoqueMostrado, mostrado);
}

// The supplier and group lists count as chosen as they stand, on opening and after a save: the
// save buttons no longer wait for a list to be picked again while it shows an entry.
TEST_F(CprodutTest, TheListsAsTheyStandCountAsChosen) {
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const auto& [codigo, descricao] :
         {std::pair{QStringLiteral("7891234567895"), QStringLiteral("SUCO DE UVA 1L")},
          std::pair{QStringLiteral("7890000000017"), QStringLiteral("SUCO DE MACA 1L")}}) {
        SCOPED_TRACE(descricao.toStdString());
        digitarCodigo(w, codigo);
        digitar(w, 2, descricao);
        digitar(w, 5, QStringLiteral("UN"));
        digitar(w, 6, QStringLiteral("1"));
        ASSERT_FALSE(w->Combo1[0]->currentText().isEmpty());
        const QString fornecedor = w->Combo1[0]->currentText();
        const QString grupo = w->Combo1[1]->currentText();
        ASSERT_TRUE(w->Command1[0]->isEnabled());
        w->Command1[0]->click();
        const QString c12 = codigo.left(12);
        EXPECT_EQ(coluna(c12, "DESCRICAO").toString(), descricao);
        EXPECT_EQ(coluna(c12, "FORNECEDOR").toString().trimmed(), fornecedor);
        EXPECT_EQ(coluna(c12, "GRUPO").toString().trimmed(), grupo);
    }
}

TEST_F(CprodutTest, AnOperatorWhoMayNotSaveNeverGetsTheSaveButtons) {
    app().state.nivel_operador = 0;
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    preencher(w, QStringLiteral("7891234567895"), QStringLiteral("SUCO DE UVA 1L"));
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[2]->isEnabled());
}

TEST_F(CprodutTest, TheMenuWalkStopsTheStockTimerAndStartsItAgain) {
    RunState& s = app().state;
    s.acesso_estoque = 2;
    s.perfil_operador = QStringLiteral("11");
    ASSERT_TRUE(gravarInventDad(app(), app().clock().today()));
    CopiaUnica copia(app().paths());
    app().windows().add(QStringLiteral("Estoque"),
                        [&] { return new Estoque(app(), processos, copia); });
    auto* estoque = app().windows().get<Estoque>(QStringLiteral("Estoque"));
    ASSERT_NE(estoque, nullptr);
    estoque->Timer1->start();
    bool timerDurante = true;
    bool limpou = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<cprodut*>(app().windows().loaded(QStringLiteral("cprodut")));
        ASSERT_NE(w, nullptr);
        timerDurante = estoque->Timer1->isActive();
        preencher(w, QStringLiteral("7891234567895"), QStringLiteral("SUCO DE UVA 1L"));
        w->Command1[0]->click();
        limpou = w->isVisible() && w->Text1[2]->text().isEmpty();
        w->Command1[1]->click();
    });
    estoque->clicar(QStringLiteral("&Cadastros|&Produtos"));
    EXPECT_FALSE(timerDurante);
    EXPECT_TRUE(limpou);
    EXPECT_TRUE(estoque->Timer1->isActive());
    EXPECT_EQ(s.retorno_cadastro, 11);
    EXPECT_TRUE(s.cadastro_pelo_menu.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                     {QStringLiteral("789123456789")}),
              1);
}

// The typed-invoice window's supplier box, as the register reads it.
class NfentrFalso : public QWidget {
public:
    NfentrFalso() {
        setObjectName(QStringLiteral("NFENTR"));
        caixa = new QLineEdit(this);
        caixa->setObjectName(QStringLiteral("Text1(1)"));
    }
    QLineEdit* caixa;
};

TEST_F(CprodutTest, OpenedByAnInvoiceTheSupplierIsLockedAndTheSavedCodeGoesBack) {
    const struct {
        const char* fornecedor;
        bool travado;
    } casos[] = {{"D'OURO", true}, {"NAO CADASTRADO", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fornecedor);
        app().windows().add(QStringLiteral("NFENTR"), [&c] {
            auto* n = new NfentrFalso;
            n->caixa->setText(QString::fromUtf8(c.fornecedor));
            return n;
        });
        app().windows().window(QStringLiteral("NFENTR"));
        RunState& s = app().state;
        s.retorno_cadastro = 1;
        s.codigo_novo_produto = QStringLiteral("7891234567895");
        bool travado = false;
        QString codigoNaJanela, fornecedor;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<cprodut*>(app().windows().loaded(QStringLiteral("cprodut")));
            ASSERT_NE(w, nullptr);
            travado = !w->Combo1[0]->isEnabled();
            codigoNaJanela = w->Text1[0]->text() + w->Text1[1]->text();
            preencher(w, {}, QStringLiteral("SUCO DE UVA 1L"));
            fornecedor = w->Text1[3]->text();
            w->Command1[0]->click();
        });
        app().windows().showModal(QStringLiteral("cprodut"));
        EXPECT_EQ(travado, c.travado);
        EXPECT_EQ(codigoNaJanela, QStringLiteral("7891234567895"));
        EXPECT_EQ(fornecedor, c.travado ? QStringLiteral("D'OURO") : QStringLiteral("ATACADO"));
        EXPECT_EQ(app().windows().loaded(QStringLiteral("cprodut")), nullptr);
        EXPECT_EQ(s.retorno_cadastro, 11);
        EXPECT_EQ(s.codigo_novo_produto, QStringLiteral("7891234567895"));
        // The supplier found gets its link.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DFORNEC WHERE PRODUTO = ? AND "
                                        "FORNECEDOR = ?"),
                         {QStringLiteral("789123456789"), c.travado ? 2 : 1}),
                  1);
        db().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '789123456789'"));
        app().windows().unload(QStringLiteral("NFENTR"));
    }
}

TEST_F(CprodutTest, ClosedWithoutSavingHandsNothingBack) {
    RunState& s = app().state;
    s.retorno_cadastro = 1;
    s.codigo_novo_produto = QStringLiteral("7891234567895");
    QTimer::singleShot(0, [&] { app().windows().loaded(QStringLiteral("cprodut"))->close(); });
    app().windows().showModal(QStringLiteral("cprodut"));
    EXPECT_EQ(s.retorno_cadastro, 11);
    EXPECT_TRUE(s.codigo_novo_produto.isEmpty());
}

TEST_F(CprodutTest, TheLabelButtonSavesPrintsAndStaysOpen) {
    item(29, QStringLiteral("C:\\1"));
    app().state.retorno_cadastro = 1;
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Command1[2]->isHidden());
    preencher(w, QStringLiteral("7891234567895"), QStringLiteral("SUCO DE UVA 1L"));
    w->Command1[2]->click();
    ASSERT_EQ(etiquetas.pedidos.size(), 1u);
    const PedidoEtiqueta& p = etiquetas.pedidos[0];
    EXPECT_EQ(p.janela, PedidoEtiqueta::Janela::cprodut);
    EXPECT_EQ(p.botao, PedidoEtiqueta::Botao::EtiqM);
    EXPECT_EQ(p.tela.codigo, QStringLiteral("789123456789"));
    EXPECT_EQ(p.tela.digito, QStringLiteral("5"));
    EXPECT_EQ(p.tela.descricao, QStringLiteral("SUCO DE UVA 1L"));
    EXPECT_EQ(p.tela.precoVenda, QStringLiteral("3.50"));
    EXPECT_EQ(coluna(QStringLiteral("789123456789"), "DESCRICAO").toString(),
              QStringLiteral("SUCO DE UVA 1L"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
}

TEST_F(CprodutTest, TheKitPanelSavesTheKitOnlyThroughGravarTudo) {
    produto(QStringLiteral("000000000002"), QStringLiteral("FEIJAO PRETO"));
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    const QString codigo = QStringLiteral("789123456789");
    preencher(w, QStringLiteral("7891234567895"), QStringLiteral("CESTA BASICA"));
    w->Command1[3]->click();
    ASSERT_TRUE(w->Frame2->isVisibleTo(w));
    ASSERT_EQ(w->grid_compor->maxRows(), 2);
    EXPECT_EQ(w->grid_compor->text(1, 2), QStringLiteral("ARROZ TIPO 1"));
    EXPECT_EQ(w->grid_compor->text(2, 1),
              QStringLiteral("000000000002") + digito_ean13(QStringLiteral("000000000002")));
    // Typing in the search row finds the first row beginning so.
    editar(w->GRID500, 1, 2, QStringLiteral("FEI"));
    EXPECT_EQ(w->grid_compor->activeRow(), 2);

    // "Sair sem gravar" leaves the panel and saves nothing.
    editar(w->grid_compor, 1, 3, QStringLiteral("2"));
    editar(w->grid_compor, 2, 3, QStringLiteral("1"));
    w->Command33[1]->click();
    EXPECT_FALSE(w->Frame2->isVisibleTo(w));
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo}), 0);
    EXPECT_FALSE(w->kit().has_value());

    w->Command1[3]->click();
    editar(w->grid_compor, 1, 3, QStringLiteral("2"));
    editar(w->grid_compor, 2, 3, QStringLiteral("1"));
    w->Command33[0]->click();
    EXPECT_FALSE(w->Frame2->isVisibleTo(w));
    EXPECT_NE(coluna(codigo, "USA_COMPOSICAO").toInt(), 0);
    QSqlQuery q = db().query(QStringLiteral("SELECT COD_PRODUTO, QUANTIDADE FROM COMPOSICAO WHERE "
                                            "COD_PRODUTO_MASTER = ? ORDER BY ID"),
                             {codigo});
    QStringList linhas;
    while (q.next())
        linhas << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble());
    EXPECT_EQ(linhas,
              (QStringList{QStringLiteral("000000000002=1"), QStringLiteral("000000000001=2")}));
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
}

TEST_F(CprodutTest, TheNcmFinderListsOnceAndFillsTheTaxGrid) {
    db().exec(
        QStringLiteral("INSERT INTO NCM (NCM, DESCRICAO, ALIQ_NAC, ALIQ_IMP) VALUES "
                       "('22021000', 'agua mineral', 16.5, 20.1), "
                       "('10063021', 'arroz', 4.2, 6.1), ('99999999', 'USO # INTERNO', 1, 1)"));
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command25->click();
    EXPECT_EQ(w->SSTab1->currentIndex(), 1);
    EXPECT_EQ(w->Text15->text(), QStringLiteral("10063021"));
    EXPECT_EQ(app().state.flag_ncm, 1);
    w->Command25->click();
    ASSERT_EQ(w->List7->count(), 2);
    // Again after the window was left and entered: the list stays as read.
    test::voltarDeOutraJanela(w);
    EXPECT_EQ(app().state.flag_ncm, 0);
    w->Command25->click();
    ASSERT_EQ(w->List7->count(), 2);

    w->Text15->clear();
    QTest::keyClicks(w->Text15, QStringLiteral("AGUA"));
    ASSERT_EQ(w->List7->currentRow(), 1);
    w->Command26[1]->click();
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->GRID_IMPOSTO->text(6, 2), QStringLiteral("22021000"));
    const QString entrada =
        entradaNcm({QStringLiteral("22021000"), QStringLiteral("agua mineral"), 16.5, 20.1});
    EXPECT_EQ(w->Text1[18]->text(), entrada.mid(110, 10).trimmed());
    EXPECT_EQ(w->Text1[19]->text(), entrada.mid(120, 10).trimmed());
    w->Command25->click();
    w->Command26[0]->click();
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->GRID_IMPOSTO->text(6, 2), QStringLiteral("22021000"));
}

TEST_F(CprodutTest, OnlyAReturnFromAnotherWindowActivatesAndKeepsATypedProductsTaxes) {
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    // A message box of the window coming and going is no return to it.
    w->GRID_IMPOSTO->setText(1, 2, QStringLiteral("9.99"));
    dialogos().aoMostrar = [w](const Dialogs::Message&) { ativar(w, QEvent::WindowDeactivate); };
    digitar(w, 6, QStringLiteral("13"));
    dialogos().aoMostrar = nullptr;
    ativar(w, QEvent::WindowActivate);
    EXPECT_EQ(w->GRID_IMPOSTO->text(1, 2), QStringLiteral("9.99"));
    // Back from another window with no product typed: the defaults again.
    test::voltarDeOutraJanela(w);
    EXPECT_EQ(w->GRID_IMPOSTO->text(1, 2), QStringLiteral("1.65"));
    // With a product being typed its cells stay, and the save waits for a box to be left.
    preencher(w, QStringLiteral("7891234567895"), QStringLiteral("SUCO DE UVA 1L"));
    w->GRID_IMPOSTO->setText(1, 2, QStringLiteral("9.99"));
    test::voltarDeOutraJanela(w);
    EXPECT_EQ(w->GRID_IMPOSTO->text(1, 2), QStringLiteral("9.99"));
    EXPECT_FALSE(w->Command1[0]->isEnabled());
}

TEST_F(CprodutTest, APickedFreeCodeGoesThroughTheCodeRules) {
    item(23, QStringLiteral("1"));
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    // Longer than item 23: the last digit, 8, is the check digit of 4.
    w->List2->addItem(QStringLiteral("48"));
    emit w->List2->itemDoubleClicked(w->List2->item(w->List2->count() - 1));
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("000000000004"));
    EXPECT_EQ(w->List2->findItems(QStringLiteral("48"), Qt::MatchExactly).size(), 0);
}

// The operator types the numbers of a new product, a price by quantity and the PIS rate in their
// grid cells, and clicks "&Gravar": what is read is stored, and a number the field cannot take
// refuses the whole save.
TEST_F(CprodutTest, TypedNumbersAreStoredAsReadOrRefuseTheSave) {
    db().exec(QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, DESCRICAO) "
                             "VALUES (1, 'ATACADO')"));
    item(12, QStringLiteral("s"));
    item(36, QStringLiteral("S"));
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    struct Caso {
        const char* especial; // typed in the special-price cell of "ATACADO"
        const char* minimo;   // "Estoque Mínimo"
        const char* validade; // "Dias Validade"
        const char* maxima;   // "Qt. Máxima"
        const char* pis;      // typed in the tax grid's "PIS" cell
        const char* mensagem; // empty: stored
        const char* gravado;  // PRECOS_ESPECIAIS.PRECO|ESTOQUEMINIMO|VALIDADE|PRECO2|PIS
    };
    const Caso casos[] = {
        {"12,50", "1,5", "30", "0", "0,65", "", "125000|1.5|30|0|0.65"},
        {"1.234,56", "0,25", "", "2", "1.65", "", "12345600|0.25|0|2|1.65"},
        {"12.5", "3", "7", "", "7,60", "", "125000|3|7|0|7.6"},
        {"abc", "1", "", "0", "1", "Preço: \"abc\" não é um número.", ""},
        {"12,50", "1 5", "", "0", "1", "Estoque Mínimo: \"1 5\" não é um número.", ""},
        {"12,50", "1", "2,5", "0", "1", "Dias Validade: \"2,5\" não é um número inteiro.", ""},
        {"12,50", "1", "", "-2", "1", "Qt. Máxima: \"-2\" não pode ser negativo.", ""},
        {"99999999999999", "1", "", "0", "1",
         "Preço: \"99999999999999\" passa do maior valor aceito (999999999999.99).", ""},
        {"12,50", "1", "", "0", "1,5%", "PIS: \"1,5%\" não é um número.", ""},
        {"12,50", "1", "", "0", "-1,65", "PIS: \"-1,65\" não pode ser negativo.", ""},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.especial + std::string(" ") + c.minimo);
        const QString codigo = QStringLiteral("78912345%1").arg(++n, 4, 10, QLatin1Char('0'));
        cprodut* w = abrir();
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        dialogos().clear();
        preencher(w, codigo + digito_ean13(codigo), QStringLiteral("PRODUTO %1").arg(n));
        const auto caixa = [](QLineEdit* t, const char* texto) {
            entrar(t);
            t->selectAll();
            QTest::keyClick(t, Qt::Key_Delete);
            QTest::keyClicks(t, QString::fromUtf8(texto));
            sair(t);
        };
        caixa(w->Text1[8], c.minimo);
        caixa(w->Text1[13], c.validade);
        caixa(w->Text11, c.maxima);
        Grid* g = w->GRID_PRECOS_ESPECIAIS;
        const QString especial = QString::fromUtf8(c.especial);
        digitarNaCelula(g, 1, 2, especial);
        digitarNaCelula(g, 1, 3, QStringLiteral("1"));
        ASSERT_EQ(w->GRID_IMPOSTO->text(1, 1), QStringLiteral("PIS"));
        digitarNaCelula(w->GRID_IMPOSTO, 1, 2, QString::fromUtf8(c.pis));

        QPushButton* gravar = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Gravar")) gravar = b;
        ASSERT_NE(gravar, nullptr);
        gravar->click();
        const QStringList gravado = linhasDaConsulta(
            db(),
            "SELECT E.PRECO, P.ESTOQUEMINIMO, P.VALIDADE, P.PRECO2, P.PIS FROM PRODUTOS P "
            "JOIN PRECOS_ESPECIAIS E ON E.CODIGO = P.COD_PRODUTO WHERE P.COD_PRODUTO = ?",
            {codigo});
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos().texts().isEmpty());
            EXPECT_EQ(gravado, QStringList{QString::fromUtf8(c.gravado)});
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{mensagem});
            EXPECT_FALSE(coluna(codigo, "COD_PRODUTO").isValid());
            // The boxes stay as typed for the operator to mend.
            EXPECT_EQ(g->text(1, 2), especial);
        }
        app().windows().unload(QStringLiteral("cprodut"));
    }
}

// A component whose code is shorter than 12 digits, as the register leaves it until the daily
// pass: its "Código" cell glues the check digit on, so the kit must name it by its stored code and
// not by the cell, which here reads as another product's code.
TEST_F(CprodutTest, AKitComponentWithAShortCodeIsStoredUnderItsOwnCode) {
    const QString curto = QStringLiteral("1234");
    const QString colado = curto + digito_ean13(curto);
    produto(curto, QStringLiteral("ABACATE CURTO"));
    produto(colado, QStringLiteral("ABACAXI OUTRO"));
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    preencher(w, QStringLiteral("7891234567895"), QStringLiteral("CESTA FRUTAS"));
    w->Command1[3]->click();
    ASSERT_TRUE(w->Frame2->isVisibleTo(w));
    int linha = 0;
    for (int r = 1; r <= w->grid_compor->maxRows(); ++r)
        if (w->grid_compor->text(r, 2) == QStringLiteral("ABACATE CURTO")) linha = r;
    ASSERT_GT(linha, 0);
    EXPECT_EQ(w->grid_compor->text(linha, 1), colado);
    digitarNaCelula(w->grid_compor, linha, 3, QStringLiteral("2"));
    w->Command33[0]->click();
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT COD_PRODUTO, QUANTIDADE FROM COMPOSICAO WHERE "
                                     "COD_PRODUTO_MASTER = '789123456789'"),
              QStringList{curto + QStringLiteral("|2")});
}

// The operator types a kit quantity in the panel's "Quantidade" cell and clicks "Gravar TUDO e
// sair": the quantity is stored as read; one that is not a quantity keeps the panel open on its
// cell and saves nothing.
TEST_F(CprodutTest, TheKitQuantityIsStoredAsReadOrKeepsThePanelOpen) {
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    const struct {
        const char* quantidade;
        const char* mensagem; // empty: saved
        const char* kit;      // COMPOSICAO: COD_PRODUTO=QUANTIDADE
    } casos[] = {
        {"1,5", "", "000000000001=1.5"},
        {"0.25", "", "000000000001=0.25"},
        {"abc", "Quantidade: \"abc\" não é um número.", ""},
        {"-2", "Quantidade: \"-2\" não pode ser negativo.", ""},
        {"1,2345", "Quantidade: \"1,2345\" tem mais de 3 casas decimais.", ""},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quantidade);
        const QString codigo = QStringLiteral("78912346%1").arg(++n, 4, 10, QLatin1Char('0'));
        cprodut* w = abrir();
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        preencher(w, codigo + digito_ean13(codigo), QStringLiteral("CESTA %1").arg(n));
        dialogos().clear();
        w->Command1[3]->click();
        ASSERT_TRUE(w->Frame2->isVisibleTo(w));
        ASSERT_EQ(w->grid_compor->text(1, 2), QStringLiteral("ARROZ TIPO 1"));
        digitarNaCelula(w->grid_compor, 1, 3, QString::fromUtf8(c.quantidade));
        QPushButton* gravarTudo = nullptr;
        for (QPushButton* b : w->Frame2->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Gravar TUDO e sair")) gravarTudo = b;
        ASSERT_NE(gravarTudo, nullptr);
        gravarTudo->click();
        const QStringList kit = linhasDaConsulta(
            db(), "SELECT COD_PRODUTO, QUANTIDADE FROM COMPOSICAO WHERE COD_PRODUTO_MASTER = ?",
            {codigo});
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
            EXPECT_EQ(kit, QStringList{QString::fromUtf8(c.kit).replace('=', '|')});
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{mensagem});
            EXPECT_TRUE(w->Frame2->isVisibleTo(w));
            EXPECT_EQ(w->grid_compor->activeRow(), 1);
            EXPECT_EQ(w->grid_compor->activeCol(), 3);
            EXPECT_TRUE(kit.isEmpty());
            EXPECT_FALSE(coluna(codigo, "COD_PRODUTO").isValid());
        }
        app().windows().unload(QStringLiteral("cprodut"));
    }
}

// The operator types how many free codes to examine in "Max>" and leaves the box: a count is
// kept for the next opening and bounds the list the code box shows; any other text is refused,
// and nothing of it is kept.
TEST_F(CprodutTest, TheFreeCodeLimitIsACountOrIsRefused) {
    // Codes 1 and 2 to 30 by twos: the odd numbers from 3 are free.
    for (int c = 2; c <= 30; c += 2)
        produto(QStringLiteral("%1").arg(c, 12, 10, QLatin1Char('0')),
                QStringLiteral("P %1").arg(c));
    const struct {
        const char* digitado;
        const char* mensagem; // empty: kept
        const char* guardado; // NUM_VAZIOS after leaving the box
        const char* lista;    // the free codes listed on entering the code box
    } casos[] = {
        {"3", "", "3", "3|7|9"}, // 5 is a deactivated product's: examined, not offered
        {"abc", "Max>: \"abc\" não é um número.", "3", ""},
        {" 5 ", "", "5", "3|7|9|11|13"},
        {"2,5", "Max>: \"2,5\" não é um número inteiro.", "5", ""},
        {"-1", "Max>: \"-1\" não pode ser negativo.", "5", ""},
        // The box holds four digits, and its list would take as many numbers as typed.
        {"10000", "Max>: \"10000\" passa do maior valor aceito (9999).", "5", ""},
        {"9999", "", "9999", "3|7|9|11|13|15|17|19|21|23|25|27|29"},
    };
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos().clear();
        w->Text2->selectAll();
        QTest::keyClick(w->Text2, Qt::Key_Delete);
        QTest::keyClicks(w->Text2, QString::fromUtf8(c.digitado));
        sair(w->Text2);
        EXPECT_EQ(ler_padronizacao(app(), QStringLiteral("NUM_VAZIOS")),
                  QString::fromLatin1(c.guardado));
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (!mensagem.isEmpty()) {
            EXPECT_EQ(dialogos().texts(), QStringList{mensagem});
            continue;
        }
        EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
        entrar(w->Text1[0]);
        QStringList lista;
        for (int i = 0; i < w->List2->count(); ++i)
            lista << w->List2->item(i)->text();
        EXPECT_EQ(lista.join('|'), QString::fromLatin1(c.lista));
    }
}

// A count stored beyond what the list can show (an older version took any number) gives way to
// the default, which is stored, so that the register opens at once.
TEST_F(CprodutTest, AStoredFreeCodeCountBeyondTheListOpensWithTheDefault) {
    gravar_padronizacao(app(), QStringLiteral("NUM_VAZIOS"), QStringLiteral("999999999"));
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text2->text(), QStringLiteral("50"));
    EXPECT_EQ(ler_padronizacao(app(), QStringLiteral("NUM_VAZIOS")), QStringLiteral("50"));
}

// "Sem estatística é mais rápido" is kept for the operator under the window's name and the box's,
// "cprodut/Check2"; what earlier versions kept under "/Check2cprodut" is taken over once.
TEST_F(CprodutTest, NoStatisticsBoxIsKeptUnderTheWindowsNameThenTheBoxs) {
    gravar_padronizacao(app(), QStringLiteral("/Check2cprodut"), QStringLiteral("1"));
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Check2->isChecked());
    EXPECT_EQ(ler_padronizacao(app(), QStringLiteral("cprodut/Check2")), QStringLiteral("1"));
    clicar(w, QStringLiteral("Sem estatística é mais rápido"));
    EXPECT_EQ(ler_padronizacao(app(), QStringLiteral("cprodut/Check2")), QStringLiteral("0"));
    app().windows().unload(QStringLiteral("cprodut"));
    w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Check2->isChecked());
}

TEST_F(CprodutTest, SeasonsAndSpecialPricesAreSavedWithTheProduct) {
    db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                             "VALUES (1, 'NATAL'), (2, 'PASCOA'), (3, 'VERAO')"));
    db().exec(QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, DESCRICAO) "
                             "VALUES (1, 'ATACADO'), (2, 'CAIXA')"));
    item(12, QStringLiteral("s"));
    item(36, QStringLiteral("S"));
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->GRID_PRECOS_ESPECIAIS->isHidden());
    EXPECT_EQ(w->GRID_PRECOS_ESPECIAIS->text(2, 1), QStringLiteral("CAIXA"));
    w->List4->item(2)->setSelected(true);
    w->List4->item(0)->setSelected(true);
    EXPECT_EQ(w->Text7[0]->text(), QStringLiteral("NATAL-VERAO-"));
    w->GRID_PRECOS_ESPECIAIS->setText(1, 2, QStringLiteral("3.20"));
    w->GRID_PRECOS_ESPECIAIS->setText(1, 3, QStringLiteral("6"));
    preencher(w, QStringLiteral("7891234567895"), QStringLiteral("SUCO DE UVA 1L"));
    w->Command1[0]->click();
    const QString codigo = QStringLiteral("789123456789");
    EXPECT_EQ(coluna(codigo, "SAZONALIDADE").toString(), QStringLiteral("NATAL-VERAO-"));
    // CAIXA was left with its name only: the product is not sold as it, and nothing is stored.
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM PRECOS_ESPECIAIS WHERE CODIGO = ?"), {codigo}),
        1);
    // Cleared: no season chosen, the price grid emptied to 10 rows with the kinds' names again
    // for the next product.
    EXPECT_TRUE(w->List4->selectedItems().isEmpty());
    EXPECT_TRUE(w->Text7[0]->text().isEmpty());
    EXPECT_EQ(w->GRID_PRECOS_ESPECIAIS->maxRows(), 10);
    EXPECT_EQ(w->GRID_PRECOS_ESPECIAIS->text(1, 1), QStringLiteral("ATACADO"));
    EXPECT_TRUE(w->GRID_PRECOS_ESPECIAIS->text(1, 2).isEmpty());
    EXPECT_TRUE(w->GRID_PRECOS_ESPECIAIS->text(1, 3).isEmpty());
}

// Old names holding "-" that two shorter names joined would spell: the choice is written so that
// it reads back as chosen, or refused when no text can hold it.
TEST_F(CprodutTest, SeasonsChosenTogetherReadBackAsChosen) {
    int sequencia = 0;
    for (const char* nome : {"PRE", "NATAL", "PRE-NATAL", "VERAO", "NATAL-VERAO", "VERAO-NATAL"})
        db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                                 "VALUES (?, ?)"),
                  {++sequencia, QString::fromLatin1(nome)});
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    const auto clicarSazonalidade = [w](const QString& nome) {
        QListWidgetItem* item = w->List4->findItems(nome, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << nome.toStdString();
        w->List4->scrollToItem(item);
        QTest::mouseClick(w->List4->viewport(), Qt::LeftButton, {},
                          w->List4->visualItemRect(item).center());
    };
    const auto escolhidas = [w] {
        QStringList nomes;
        for (int i = 0; i < w->List4->count(); ++i)
            if (w->List4->item(i)->isSelected()) nomes << w->List4->item(i)->text();
        return nomes;
    };
    clicarSazonalidade(QStringLiteral("NATAL"));
    clicarSazonalidade(QStringLiteral("VERAO"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{"As sazonalidades NATAL, VERAO não podem ser gravadas juntas: o texto "
                          "gravado seria lido como outra sazonalidade. Nada foi gravado."});
    EXPECT_EQ(escolhidas(), QStringList{"NATAL"});
    EXPECT_EQ(w->Text7[0]->text(), QStringLiteral("NATAL-"));

    dialogos().clear();
    clicarSazonalidade(QStringLiteral("PRE"));
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    EXPECT_EQ(escolhidas(), QStringList({"PRE", "NATAL"}));
    EXPECT_EQ(w->Text7[0]->text(), QStringLiteral("NATAL-PRE-"));
    preencher(w, QStringLiteral("7891234567895"), QStringLiteral("SUCO DE UVA 1L"));
    w->Command1[0]->click();
    EXPECT_EQ(coluna(QStringLiteral("789123456789"), "SAZONALIDADE").toString(),
              QStringLiteral("NATAL-PRE-"));
}

// Several products typed in one opening, each with its special prices: every save finds the kinds'
// names in the grid again, and a price typed on a row without a name refuses the save instead
// of being dropped.
TEST_F(CprodutTest, SpecialPricesOfEveryProductInOneOpeningAreSaved) {
    db().exec(QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, DESCRICAO) "
                             "VALUES (1, 'ATACADO'), (2, 'CAIXA')"));
    item(12, QStringLiteral("S"));
    item(36, QStringLiteral("S"));
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    Grid* g = w->GRID_PRECOS_ESPECIAIS;
    const struct {
        const char* codigo;
        const char* preco;
        const char* quantidade;
    } produtos[] = {{"7891234567895", "3,00", "6"}, {"7890000000017", "3,10", "12"}};
    for (const auto& p : produtos) {
        SCOPED_TRACE(p.codigo);
        dialogos().clear();
        digitarProduto(w, QString::fromLatin1(p.codigo), QStringLiteral("PRODUTO ") + p.codigo);
        ASSERT_EQ(g->text(1, 1), QStringLiteral("ATACADO"));
        ASSERT_EQ(g->text(2, 1), QStringLiteral("CAIXA"));
        digitarNaCelula(g, 1, 2, QString::fromLatin1(p.preco));
        digitarNaCelula(g, 1, 3, QString::fromLatin1(p.quantidade));
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
    }
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT CODIGO, VENDIDO_COMO, PRECO, QUANTIDADES, SEQUENCIA "
                                     "FROM PRECOS_ESPECIAIS ORDER BY CODIGO, SEQUENCIA"),
              (QStringList{"789000000001|ATACADO|31000|12|1", "789123456789|ATACADO|30000|6|1"}));

    // Row 3 holds no kind: its price refuses the save, and stays in its cell to be mended.
    dialogos().clear();
    digitarProduto(w, QStringLiteral("7890000000024"), QStringLiteral("PRODUTO TRES"));
    digitarNaCelula(g, 3, 2, QStringLiteral("2,90"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Preço especial \"2,90\" sem nome em \"Vendido como\": "
                                         "escreva o nome ou apague a linha.")});
    EXPECT_FALSE(coluna(QStringLiteral("789000000002"), "COD_PRODUTO").isValid());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRECOS_ESPECIAIS")), 2);
    EXPECT_EQ(g->text(3, 2), QStringLiteral("2,90"));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("PRODUTO TRES"));
}

// The grid comes with the kinds' names filled in, shown or not: a kind left without price and
// quantity is one the product is not sold as. Nothing is stored for it, so every product saved
// here reaches the checkouts' load.
TEST_F(CprodutTest, ProductsSavedWithTheKindsNamedReachTheCheckouts) {
    db().exec(QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, DESCRICAO) "
                             "VALUES (1, 'ATACADO'), (2, 'CAIXA')"));
    for (const char* grade : {"S", "N"}) {
        SCOPED_TRACE(grade);
        db().exec(QStringLiteral("DELETE FROM PRECOS_ESPECIAIS"));
        db().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO <> '000000000001'"));
        item(12, QString::fromLatin1(grade));
        item(36, QStringLiteral("S"));
        app().state.cadastro_pelo_menu = QStringLiteral("1");
        cprodut* w = abrir();
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        Grid* g = w->GRID_PRECOS_ESPECIAIS;
        ASSERT_EQ(g->text(2, 1), QStringLiteral("CAIXA"));
        dialogos().clear();
        digitarProduto(w, QStringLiteral("7891234567895"), QStringLiteral("FEIJAO COM ATACADO"));
        if (!g->isHidden()) {
            digitarNaCelula(g, 1, 2, QStringLiteral("3,00"));
            digitarNaCelula(g, 1, 3, QStringLiteral("6"));
        }
        clicar(w, QStringLiteral("&Gravar"));
        digitarProduto(w, QStringLiteral("7890000000017"), QStringLiteral("ARROZ SEM ESPECIAL"));
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(linhasDaConsulta(db(), "SELECT CODIGO, VENDIDO_COMO, PRECO, QUANTIDADES "
                                         "FROM PRECOS_ESPECIAIS ORDER BY CODIGO, SEQUENCIA"),
                  g->isHidden() ? QStringList{} : QStringList{"789123456789|ATACADO|30000|6"});
        const ResultadoCarga carga = cargaPdv(db(), contextoCarga(app()));
        EXPECT_TRUE(carga.concluida) << carga.falha.toStdString();
        // The store's product and the two saved here.
        EXPECT_EQ(carga.produtos, 3);
        EXPECT_EQ(carga.deixados, 0);
        app().windows().unload(QStringLiteral("cprodut"));
    }
}

// A kind with a price but no quantity, or a quantity but no price, is refused naming the kind;
// nothing is stored and the cells stay to be mended.
TEST_F(CprodutTest, ASpecialPriceWithoutItsQuantityIsRefused) {
    db().exec(QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, DESCRICAO) "
                             "VALUES (1, 'ATACADO'), (2, 'CAIXA')"));
    item(12, QStringLiteral("S"));
    item(36, QStringLiteral("S"));
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    const struct {
        int coluna;
        const char* texto;
    } casos[] = {{2, "3,00"}, {3, "6"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        cprodut* w = abrir();
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        Grid* g = w->GRID_PRECOS_ESPECIAIS;
        dialogos().clear();
        digitarProduto(w, QStringLiteral("7891234567895"), QStringLiteral("FEIJAO"));
        digitarNaCelula(g, 2, c.coluna, QString::fromLatin1(c.texto));
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(dialogos().texts(),
                  QStringList{QStringLiteral("Preço especial \"CAIXA\": digite o preço e a "
                                             "quantidade, ou apague os dois.")});
        EXPECT_FALSE(coluna(QStringLiteral("789123456789"), "COD_PRODUTO").isValid());
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRECOS_ESPECIAIS")), 0);
        EXPECT_EQ(g->text(2, c.coluna), QString::fromLatin1(c.texto));
        app().windows().unload(QStringLiteral("cprodut"));
    }
}

// Where the store keeps its stock apart in sales floor and store-room, the stock stored is their
// sum whichever box the operator typed first, the stock box shows it, and the opening-stock
// entry carries it; a stock typed over the sum refuses the save.
TEST_F(CprodutTest, WithTheStockSplitTheStockStoredIsTheSumOfTheTwoPlaces) {
    item(28, QStringLiteral("S"));
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    const struct {
        std::vector<std::pair<int, const char*>> digitado; // box, text, in the order typed
        const char* caixa;                                 // the stock box before the save
        const char* gravado; // ESTOQUEATUAL|SALAO|DEPOSITO|NFISCAL.QTD|QUANTIDADE; empty: refused
        const char* mensagem;
    } casos[] = {
        {{{14, "4"}, {15, "6"}}, "10", "10|4|6|10|10", ""},
        {{{7, "10"}, {14, "4"}}, "4", "4|4|0|4|4", ""},
        {{{15, "2,5"}, {7, "3"}, {14, "1"}}, "3.5", "3.5|1|2.5|3.5|3.5", ""},
        {{{14, "4"}, {15, "6"}, {7, "12"}},
         "12",
         "",
         "Estoque Atual: \"12\" não é a soma da Quant. no Salão com a Quant. Depósito (10). "
         "Confira as quantidades."},
        {{{7, "5"}},
         "5",
         "",
         "Estoque Atual: \"5\" não é a soma da Quant. no Salão com a Quant. Depósito (0). "
         "Confira as quantidades."},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        const QString codigo = QStringLiteral("78912347%1").arg(++n, 4, 10, QLatin1Char('0'));
        cprodut* w = abrir();
        ASSERT_NE(w, nullptr);
        abrirJanela(w);
        digitarProduto(w, codigo + digito_ean13(codigo), QStringLiteral("PRODUTO %1").arg(n));
        for (const auto& [caixa, texto] : c.digitado)
            digitarNaCaixa(w->Text1[caixa], QString::fromLatin1(texto));
        EXPECT_EQ(w->Text1[7]->text(), QString::fromLatin1(c.caixa));
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        const QStringList gravado = linhasDaConsulta(
            db(),
            "SELECT P.ESTOQUEATUAL, P.SALAO, P.DEPOSITO, N.QTD, N.QUANTIDADE FROM PRODUTOS P "
            "JOIN NFISCAL N ON N.CODPRODUTO = P.COD_PRODUTO WHERE P.COD_PRODUTO = ?",
            {codigo});
        if (*c.gravado) {
            EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
            EXPECT_EQ(gravado, QStringList{QString::fromLatin1(c.gravado)});
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(gravado.isEmpty());
            EXPECT_FALSE(coluna(codigo, "COD_PRODUTO").isValid());
        }
        app().windows().unload(QStringLiteral("cprodut"));
    }
}

// Wherever the code box reads the last digit typed as the check digit (13 digits, the 12 of a
// UPC-A and the 8 of an EAN-8, any code of 7 or more, a shorter one longer than item 23), one
// that disagrees with the code is refused as the box is left, never stored with the digit worked
// out in its place. A code whose every digit is kept carries none to compare.
TEST_F(CprodutTest, ATypedCheckDigitThatDisagreesIsRefused) {
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    const auto recusa = [](const char* digitado, const char* codigo, const char* digito) {
        return QStringLiteral("O dígito verificador do código %1 não confere: o código %2 tem o "
                              "dígito %3. Confira o código digitado.")
            .arg(QString::fromLatin1(digitado), QString::fromLatin1(codigo),
                 QString::fromLatin1(digito));
    };
    const struct {
        const char* digitado;
        const char* item23;
        const char* codigo; // empty: refused with `mensagem`
        QString mensagem;
    } casos[] = {
        {"7891234567890", "", "", recusa("7891234567890", "789123456789", "5")},
        {"7890000000018", "", "", recusa("7890000000018", "789000000001", "7")},
        {"7891234567895", "", "789123456789", {}},
        {"789123456780", "", "", recusa("789123456780", "078912345678", "8")},
        {"789123456788", "", "078912345678", {}},
        {"12345678", "", "", recusa("12345678", "000001234567", "0")},
        {"12345670", "", "000001234567", {}},
        {"96385074", "", "000009638507", {}},
        {"1234567", "", "", recusa("1234567", "000000123456", "5")},
        {"12345", "4", "", recusa("12345", "000000001234", "8")},
        {"12348", "4", "000000001234", {}},
        {"1234", "4", "000000001234", {}},
        {"124", "", "", recusa("124", "000000000012", "3")},
        {"123", "", "000000000012", {}},
    };
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos().clear();
        item(23, QString::fromLatin1(c.item23));
        digitarNaCaixa(w->Text1[0], QString::fromLatin1(c.digitado));
        const QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(w->Text1[0]->text(), codigo);
        if (codigo.isEmpty()) {
            EXPECT_EQ(dialogos().texts(), QStringList{c.mensagem});
            EXPECT_EQ(foco(), w->Text1[0]);
            EXPECT_TRUE(w->Text1[1]->text().isEmpty());
            EXPECT_TRUE(app().state.codigo_produto_atual.isEmpty());
            digitarNaCaixa(w->Text1[2], QStringLiteral("PRODUTO"));
            EXPECT_FALSE(w->Command1[0]->isEnabled());
        } else {
            EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
            EXPECT_EQ(w->Text1[1]->text(), digito_ean13(codigo));
        }
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);
}

// The operator chooses a supplier and a group, visits another window and comes back: the choices
// stay and are saved. One that another machine deleted meanwhile leaves its list unchosen, and the
// save waits for a new choice.
TEST_F(CprodutTest, AReturnFromAnotherWindowKeepsTheChosenSupplierAndGroup) {
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarProduto(w, QStringLiteral("7891234567895"), QStringLiteral("FEIJAO"));
    voltarDeOutraJanela(w);
    EXPECT_EQ(w->Combo1[0]->currentText(), QStringLiteral("D'OURO"));
    EXPECT_EQ(w->Combo1[1]->currentText(), QStringLiteral("MERCEARIA"));
    digitarNaCaixa(w->Text1[16], QStringLiteral("obs"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT FORNECEDOR, GRUPO, APLICACAO FROM PRODUTOS WHERE "
                                     "COD_PRODUTO = '789123456789'"),
              QStringList{"D'OURO|MERCEARIA|obs"});
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT FORNECEDOR FROM DFORNEC WHERE PRODUTO = "
                                     "'789123456789'"),
              QStringList{"2"});

    // The next product keeps the choices too, until another machine deletes the group.
    digitarProduto(w, QStringLiteral("7890000000017"), QStringLiteral("ARROZ"));
    {
        OutraMaquina outra(store);
        outra.app.mercado().exec(QStringLiteral("DELETE FROM GRUPOS WHERE CODIGO = 1"));
    }
    voltarDeOutraJanela(w);
    EXPECT_EQ(w->Combo1[0]->currentText(), QStringLiteral("D'OURO"));
    EXPECT_EQ(w->Combo1[1]->currentIndex(), -1);
    digitarNaCaixa(w->Text1[16], QStringLiteral("obs"));
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    escolherNaCaixa(w->Combo1[1], QStringLiteral("BEBIDAS"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT FORNECEDOR, GRUPO FROM PRODUTOS WHERE "
                                     "COD_PRODUTO = '789000000001'"),
              QStringList{"D'OURO|BEBIDAS"});
}

// Another machine deletes a component while the kit panel is open: "Gravar TUDO e sair" refuses
// the kit naming the component, and stores neither the product nor any of its kit rows.
TEST_F(CprodutTest, AKitComponentAnotherMachineDeletedRefusesTheSave) {
    produto(QStringLiteral("000000000002"), QStringLiteral("FEIJAO PRETO"));
    app().state.cadastro_pelo_menu = QStringLiteral("1");
    cprodut* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarProduto(w, QStringLiteral("7891234567895"), QStringLiteral("CESTA BASICA"));
    clicar(w, QStringLiteral("Produto &Composto"));
    ASSERT_EQ(w->grid_compor->text(2, 2), QStringLiteral("FEIJAO PRETO"));
    digitarNaCelula(w->grid_compor, 1, 3, QStringLiteral("2"));
    digitarNaCelula(w->grid_compor, 2, 3, QStringLiteral("1"));
    {
        OutraMaquina outra(store);
        outra.app.mercado().exec(
            QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = '000000000002'"));
    }
    dialogos().clear();
    clicar(w, QStringLiteral("Gravar TUDO e sair"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("O produto 000000000002, componente deste produto "
                                         "composto, não está mais cadastrado. Nada foi gravado.")});
    EXPECT_FALSE(coluna(QStringLiteral("789123456789"), "COD_PRODUTO").isValid());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM COMPOSICAO")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL")), 0);
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("CESTA BASICA"));
}

} // namespace
} // namespace kv::test
