#include "registers/form_produtos_fixture.h"

#include "registers/reativacao.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_janela.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QRadioButton>

using namespace kv;
using kv::test::FormProdutosFixture;

namespace {

const QString kLeiteWalk = QStringLiteral("000000000123");

// The operator's walks through the register, from both menu entries, on both engines.
class FormProdutosWalk : public FormProdutosFixture {
protected:
    void SetUp() override {
        FormProdutosFixture::SetUp();
        if (HasFatalFailure()) return;
        db().exec(QStringLiteral("INSERT INTO MOTIVOS (SEQUENCIA, DESCRICAO_DO_MOTIVO) VALUES "
                                 "(1, 'AJUSTE'), (2, 'USO COZINHA')"));
    }

    // The milk at 10 (cost 8), with its labels printed and no change waiting.
    void leite() {
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, "
                                 "DESCRICAOABREVIADA, UNIDADE, FORNECEDOR, GRUPO, PRECOCOMPRA, "
                                 "PRECOVENDA, ESTOQUEATUAL, METODO, ETIQUETAS, IMPRESSO) "
                                 "VALUES (?, ?, 'LEITE INTEGRAL 1L', 'LEITE INTEGRAL', 'UN', "
                                 "'ZETA DIST', 'BEBIDAS', 80000, 100000, 3, 0, 0, 1)"),
                  {kLeiteWalk, digito_ean13(kLeiteWalk)});
    }

    int linhaDoCodigo(const QString& codigo) {
        Grid* g = janela()->grid_pesquisa;
        for (int r = 1; r <= g->maxRows(); ++r)
            if (g->text(r, 1).startsWith(codigo)) return r;
        return 0;
    }
    void pesquisar(int opcao, const QString& texto) {
        Form_Produtos* w = janela();
        w->Option1[opcao]->setChecked(true);
        w->Text2->setText(texto);
        w->Command6->click();
    }
    // Record mode for the product, as a double click on its look-up row opens it.
    void abrirFicha(const QString& codigo) {
        Form_Produtos* w = janela();
        if (w->modo() != Form_Produtos::Modo::Pesquisa) w->Command1[2]->click();
        pesquisar(2, codigo);
        const int linha = linhaDoCodigo(codigo);
        ASSERT_GT(linha, 0);
        w->grid_pesquisa->setActiveCell(linha, 1);
        emit w->grid_pesquisa->cellDoubleClicked(linha, 1);
        ASSERT_EQ(w->modo(), Form_Produtos::Modo::Ficha);
    }
    QVariant coluna(const QString& nome, const QString& codigo = kLeiteWalk) {
        return db().scalar(
            QStringLiteral("SELECT %1 FROM PRODUTOS WHERE COD_PRODUTO = ?").arg(nome), {codigo});
    }
    QStringList auditoria() { return test::textosAuditoria(store); }
};

TEST_F(FormProdutosWalk, CreatesAProductWithItsOpeningStockFromBothEntries) {
    struct Caso {
        const char* entrada;
        const char* digitado;
        QString codigo;
    } casos[] = {
        {kCadastro, "123", QStringLiteral("000000000123")},
        {kPesquisa, "124", QStringLiteral("000000000124")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        Form_Produtos* w = abrir(c.entrada);
        ASSERT_NE(w, nullptr);
        if (w->modo() != Form_Produtos::Modo::Novo) w->Command1[0]->click();
        ASSERT_EQ(w->modo(), Form_Produtos::Modo::Novo);
        store.dialogs().clear();

        const QString descricao = QStringLiteral("LEITE ") + QString::fromLatin1(c.digitado);
        digitar(0, QString::fromLatin1(c.digitado));
        EXPECT_EQ(w->Text1[0]->text(), c.codigo);
        EXPECT_EQ(w->Label5->text(), digito_ean13(c.codigo));
        digitar(1, descricao);
        digitar(3, QStringLiteral("4"));
        digitar(5, QStringLiteral("6"));
        digitar(12, QStringLiteral("5"));
        EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("50.00"));
        w->Command1[1]->click();
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('|').toStdString();

        EXPECT_EQ(coluna(QStringLiteral("DIGITO"), c.codigo).toString(), digito_ean13(c.codigo));
        EXPECT_EQ(coluna(QStringLiteral("DESCRICAO"), c.codigo).toString(), descricao);
        EXPECT_DOUBLE_EQ(coluna(QStringLiteral("ESTOQUEATUAL"), c.codigo).toDouble(), 5.0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM MEDIACUSTO WHERE COD_PRODUTO = ? "
                                        "AND FORNECEDOR = 'PRODUTO NOVO'"),
                         {c.codigo}),
                  1);
        EXPECT_EQ(
            contar(QStringLiteral("SELECT COUNT(*) FROM NFISCAL WHERE CODPRODUTO = ? AND "
                                  "RAZAOSOCIAL = ?"),
                   {c.codigo, QStringLiteral("PRODUTO NOVO POR ") + app().state.nome_operador}),
            1);
        Database diario;
        ASSERT_TRUE(diario.openShared(caminhoMovimentacao(app().paths())));
        EXPECT_EQ(diario
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM MOVIMENTACAO WHERE "
                                             "COD_PRODUTO = ?"),
                              {c.codigo})
                      .toInt(),
                  1);
        EXPECT_TRUE(auditoria().contains(QStringLiteral("Cadastro do Produto ") + descricao));

        // A fresh New mode follows, with another code proposed.
        EXPECT_EQ(w->modo(), Form_Produtos::Modo::Novo);
        EXPECT_TRUE(w->Text1[1]->text().isEmpty());
        EXPECT_NE(w->Text1[0]->text(), c.codigo);
        app().windows().unload(QStringLiteral("Form_Produtos"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The operator types a new product box by box, each box selected with Ctrl+A and typed over,
// and clicks "Gravar" while still in the last box: what was typed is stored and shown.
TEST_F(FormProdutosWalk, ANewProductTypedByKeysIsSavedWithAClick) {
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    if (w->modo() != Form_Produtos::Modo::Novo) clicar(w, QStringLiteral("&Novo"));
    ASSERT_EQ(w->modo(), Form_Produtos::Modo::Novo);
    const QString codigo = w->Text1[0]->text();
    store.dialogs().clear();
    digitarNaCaixa(w->Text1[1], QStringLiteral("SUCO DE UVA"));
    digitarNaCaixa(w->Text1[3], QStringLiteral("4"));
    // Leaving the margin filled the price from the cost: the operator types over it.
    digitarNaCaixa(w->Text1[5], QStringLiteral("6,5"));
    EXPECT_EQ(w->Text1[5]->text(), QStringLiteral("6.50"));
    digitarNaCaixa(w->Text1[12], QStringLiteral("5"), Qt::Key_unknown);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(test::linhasDaConsulta(db(),
                                     "SELECT DESCRICAO, PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL "
                                     "FROM PRODUTOS WHERE COD_PRODUTO = ?",
                                     {codigo})
                  .join('/')
                  .toStdString(),
              "SUCO DE UVA|40000|65000|5");
}

// A code typed over the one proposed and the product saved by Alt+G, the focus still in the code
// box: the code is checked and given its check digit first, as leaving the box does.
TEST_F(FormProdutosWalk, ACodeTypedAndSavedByItsShortcutIsCheckedFirst) {
    const std::pair<const char*, const char*> casos[] = {{"125", "000000000125"},
                                                         {"7891234567895", "789123456789"}};
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    for (const auto& [digitado, codigo] : casos) {
        SCOPED_TRACE(digitado);
        if (w->modo() != Form_Produtos::Modo::Novo) clicar(w, QStringLiteral("&Novo"));
        ASSERT_EQ(w->modo(), Form_Produtos::Modo::Novo);
        store.dialogs().clear();
        const QString descricao = QStringLiteral("SUCO ") + QString::fromLatin1(digitado);
        digitarNaCaixa(w->Text1[1], descricao);
        digitarNaCaixa(w->Text1[3], QStringLiteral("4"));
        digitarNaCaixa(w->Text1[5], QStringLiteral("6,5"));
        digitarNaCaixa(w->Text1[0], QString::fromLatin1(digitado), Qt::Key_unknown);
        atalhoAlt(w, QStringLiteral("&Gravar"));
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('|').toStdString();
        const QString doze = QString::fromLatin1(codigo);
        EXPECT_EQ(test::linhasDaConsulta(db(),
                                         "SELECT COD_PRODUTO, DIGITO FROM PRODUTOS WHERE "
                                         "DESCRICAO = ?",
                                         {descricao}),
                  QStringList{doze + QLatin1Char('|') + digito_ean13(doze)});
    }
}

// A code typed while creating that a deactivated product keeps, or a product stored without the
// zero fill: refused as the box is left and a free code proposed; the product saved then takes
// the free code, and the one that keeps the typed code loses no row (the deactivated one can
// still be reactivated).
TEST_F(FormProdutosWalk, ACodeAnotherProductKeepsIsRefusedInItsBox) {
    const struct {
        const char* tabela;
        const char* guardado;
        const char* digitado;
        const char* mensagem;
    } casos[] = {
        {"PRODUTOS_INATIVOS", "000000000050", "50",
         "Este código é do produto DESATIVADO: PRODUTO GUARDADO. Reative-o para usar o código."},
        {"PRODUTOS", "123", "123", "Este código já esta em uso no produto: PRODUTO GUARDADO"},
    };
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        const QString guardado = QString::fromLatin1(c.guardado);
        db().exec(QStringLiteral("INSERT INTO %1 (COD_PRODUTO, DIGITO, DESCRICAO, PRECOVENDA) "
                                 "VALUES (?, '0', 'PRODUTO GUARDADO', 50000)")
                      .arg(QLatin1String(c.tabela)),
                  {guardado});
        db().exec(QStringLiteral("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, PRECO) "
                                 "VALUES (?, '2025-01-05', 30000)"),
                  {guardado});
        db().exec(QStringLiteral("INSERT INTO MEDIAVENDA (COD_PRODUTO, DATA, PRECO) "
                                 "VALUES (?, '2025-01-05', 50000)"),
                  {guardado});
        db().exec(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                                 "QUANTIDADES, SEQUENCIA) VALUES (?, 'FARDO', 40000, 6, 1)"),
                  {guardado});
        if (w->modo() != Form_Produtos::Modo::Novo) clicar(w, QStringLiteral("&Novo"));
        ASSERT_EQ(w->modo(), Form_Produtos::Modo::Novo);
        store.dialogs().clear();
        digitarNaCaixa(w->Text1[0], QString::fromLatin1(c.digitado));
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        const QString proposto = w->Text1[0]->text();
        const QString digitado = codigoFormatado(QString::fromLatin1(c.digitado));
        EXPECT_NE(proposto, digitado);
        const QString descricao = QStringLiteral("NOVO ") + QString::fromLatin1(c.digitado);
        digitarNaCaixa(w->Text1[1], descricao);
        digitarNaCaixa(w->Text1[3], QStringLiteral("4"));
        digitarNaCaixa(w->Text1[5], QStringLiteral("6"));
        store.dialogs().clear();
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('|').toStdString();
        EXPECT_EQ(test::linhasDaConsulta(db(),
                                         "SELECT COD_PRODUTO FROM PRODUTOS WHERE "
                                         "DESCRICAO = ?",
                                         {descricao}),
                  QStringList{proposto});
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                         {digitado}),
                  0);
        for (const char* t : {"MEDIACUSTO", "MEDIAVENDA"})
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COD_PRODUTO = ? AND "
                                            "DATA = '2025-01-05'")
                                 .arg(QLatin1String(t)),
                             {guardado}),
                      1)
                << t;
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRECOS_ESPECIAIS WHERE CODIGO = ?"),
                         {guardado}),
                  1);
    }
    const ResultadoReativacao r = reativarProdutos(app(), {QStringLiteral("000000000050")}, true);
    EXPECT_EQ(r.reativados, QStringList{QStringLiteral("000000000050")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM MEDIACUSTO WHERE COD_PRODUTO = ? AND "
                                    "DATA = '2025-01-05'"),
                     {QStringLiteral("000000000050")}),
              1);
}

// A code whose number is 0 names no product: refused as the box is left, by Tab or by the save's
// shortcut, the operator kept in the box with the text selected to type over, nothing stored.
TEST_F(FormProdutosWalk, ACodeWhoseNumberIsZeroIsRefusedInItsBox) {
    const std::pair<const char*, Qt::Key> casos[] = {
        {"0", Qt::Key_Tab}, {"0000000000000", Qt::Key_unknown}, {"00", Qt::Key_Tab}};
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    const int antes = db().scalar("SELECT COUNT(*) FROM PRODUTOS").toInt();
    for (const auto& [digitado, sair] : casos) {
        SCOPED_TRACE(digitado);
        if (w->modo() != Form_Produtos::Modo::Novo) clicar(w, QStringLiteral("&Novo"));
        ASSERT_EQ(w->modo(), Form_Produtos::Modo::Novo);
        digitarNaCaixa(w->Text1[1], QStringLiteral("SUCO ZERO"));
        digitarNaCaixa(w->Text1[3], QStringLiteral("4"));
        digitarNaCaixa(w->Text1[5], QStringLiteral("6,5"));
        store.dialogs().clear();
        digitarNaCaixa(w->Text1[0], QString::fromLatin1(digitado), sair);
        if (sair == Qt::Key_unknown) atalhoAlt(w, QStringLiteral("&Gravar"));
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages[0].text,
                  QStringLiteral("Código: \"%1\" não serve: o código de um produto não pode ser "
                                 "zero.")
                      .arg(QString::fromLatin1(digitado)));
        EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
        EXPECT_EQ(foco(), w->Text1[0]);
        EXPECT_EQ(w->Text1[0]->selectedText(), w->Text1[0]->text());
        EXPECT_FALSE(w->Text1[0]->text().isEmpty());
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRODUTOS").toInt(), antes);
        // The code typed over it is taken.
        teclar(QStringLiteral("126"));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("000000000126"));
    }
}

// A new product's numbers typed in their boxes: what is read is stored; a number a field cannot
// take is refused with its message, the operator is kept in the box and nothing is stored.
TEST_F(FormProdutosWalk, TypedNumbersOfANewProductAreStoredAsReadOrRefused) {
    struct Caso {
        const char* codigo;
        const char* venda;    // typed in "Venda"
        const char* minimo;   // typed in "Est. Mínimo"
        const char* mensagem; // empty: stored
        const char* gravado;  // PRECOVENDA|ESTOQUEMINIMO
    } casos[] = {
        {"131", "6,5", "1,5", "", "65000|1.5"},
        {"132", "1234.56", "0.25", "", "12345600|0.25"},
        // The thousands point as written here; an amount that may be a thousand is asked again.
        {"135", "1.500,00", "1", "", "15000000|1"},
        {"136", "2.000", "1",
         "Venda: \"2.000\" pode ser milhar ou centavos: digite \"2.000,00\" ou \"2,00\".", ""},
        {"133", "99999999999999", "1",
         "Venda: \"99999999999999\" passa do maior valor aceito (999999999999.99).", ""},
        {"134", "6", "9999999999",
         "Est. Mínimo: \"9999999999\" passa do maior valor aceito "
         "(999999999).",
         ""},
    };
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        if (w->modo() != Form_Produtos::Modo::Novo) w->Command1[0]->click();
        ASSERT_EQ(w->modo(), Form_Produtos::Modo::Novo);
        const QString codigo = QString::fromLatin1(c.codigo).rightJustified(12, QLatin1Char('0'));
        digitar(0, QString::fromLatin1(c.codigo));
        digitar(1, QStringLiteral("PRODUTO ") + QString::fromLatin1(c.codigo));
        store.dialogs().clear();
        digitar(3, QStringLiteral("4"));
        digitar(5, QString::fromLatin1(c.venda));
        digitar(8, QString::fromUtf8(c.minimo));
        QPushButton* gravar = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Gravar")) gravar = b;
        ASSERT_NE(gravar, nullptr);
        gravar->click();
        if (*c.mensagem) {
            EXPECT_TRUE(store.dialogs().shown(QString::fromUtf8(c.mensagem)))
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_FALSE(coluna(QStringLiteral("COD_PRODUTO"), codigo).isValid());
        } else {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(test::linhasDaConsulta(db(),
                                             "SELECT PRECOVENDA, ESTOQUEMINIMO FROM PRODUTOS "
                                             "WHERE COD_PRODUTO = ?",
                                             {codigo}),
                      QStringList{QString::fromLatin1(c.gravado)});
        }
    }
}

// A new product's tax rates typed in their boxes (a comma typed there becomes the point): what
// is read is stored, a rate the field cannot take is refused with its message and nothing is
// stored.
TEST_F(FormProdutosWalk, TypedTaxRatesOfANewProductAreStoredAsReadOrRefused) {
    struct Caso {
        const char* codigo;
        int caixa;            // the rate's box
        const char* digitado; // typed in it
        const char* coluna;   // the PRODUTOS column it is stored in
        const char* gravado;  // empty: refused with `mensagem`
        const char* mensagem;
    } casos[] = {
        {"141", 26, "1,65", "PIS", "1.65", ""},
        {"142", 28, "7.60", "COFINS", "7.6", ""},
        {"143", 24, "5", "IPI", "5", ""},
        {"144", 20, "2,5", "FCP", "2.5", ""},
        {"145", 21, "35.42", "MVA", "35.42", ""},
        {"146", 19, "18", "ALIQ_NAC", "180000", ""},
        {"147", 26, "1,23456", "PIS", "", "PIS%: \"1.23456\" tem mais de 4 casas decimais."},
        {"148", 21, "1234567", "MVA", "",
         "MVA%: \"1234567\" passa do maior valor aceito (999999.00)."},
        {"149", 19, "1000000", "ALIQ_NAC", "",
         "ICMS%: \"1000000\" passa do maior valor aceito (999999.00)."},
    };
    Form_Produtos* w = abrir(kCadastro);
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // "&Novo" clears what a refused case left in the boxes.
        w->Command1[0]->click();
        ASSERT_EQ(w->modo(), Form_Produtos::Modo::Novo);
        const QString codigo = QString::fromLatin1(c.codigo).rightJustified(12, QLatin1Char('0'));
        digitar(0, QString::fromLatin1(c.codigo));
        digitar(1, QStringLiteral("PRODUTO ") + QString::fromLatin1(c.codigo));
        digitar(3, QStringLiteral("4"));
        digitar(5, QStringLiteral("6"));
        store.dialogs().clear();
        digitar(c.caixa, QString::fromLatin1(c.digitado));
        QPushButton* gravar = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Gravar")) gravar = b;
        ASSERT_NE(gravar, nullptr);
        gravar->click();
        const QVariant gravado = coluna(QString::fromLatin1(c.coluna), codigo);
        if (*c.mensagem) {
            EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_FALSE(coluna(QStringLiteral("COD_PRODUTO"), codigo).isValid());
        } else {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(gravado.toString(), QString::fromLatin1(c.gravado));
        }
    }
}

// An exempt or untaxed product saved with its ICMS box emptied takes the tax situation of its
// code at the rate 0, not the store's first (taxed) one.
TEST_F(FormProdutosWalk, AnExemptProductWithoutARateTakesItsCodesSituation) {
    db().exec(QStringLiteral("UPDATE ALIQUOTA SET CST = '00', CORRESPONDENTE = '18' "
                             "WHERE SEQUENCIA = 1"));
    db().exec(QStringLiteral("UPDATE ALIQUOTA SET CST = '40', CORRESPONDENTE = 'II' "
                             "WHERE SEQUENCIA = 4"));
    db().exec(QStringLiteral("UPDATE ALIQUOTA SET CST = '41', CORRESPONDENTE = 'NN' "
                             "WHERE SEQUENCIA = 6"));
    leite();
    struct Caso {
        const char* cst;
        const char* icms;
        const char* situacao;
    } casos[] = {
        {"040", "", "4"},
        {"041", "", "6"},
        {"040", "0", "4"},
        {"000", "18", "1"},
    };
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cst) + " [" + c.icms + "]");
        // Stored as a taxed product, which the operator retypes.
        db().exec(QStringLiteral("UPDATE PRODUTOS SET GENERO = '000', ALIQ_NAC = 180000, "
                                 "SITUACAOTRIBUTARIA = '1' WHERE COD_PRODUTO = ?"),
                  {kLeiteWalk});
        abrirFicha(kLeiteWalk);
        clicarAba(w, QStringLiteral("ICMS"));
        store.dialogs().clear();
        digitarNaCaixa(w->Text1[18], QString::fromLatin1(c.cst));
        digitarNaCaixa(w->Text1[19], QString::fromLatin1(c.icms), Qt::Key_unknown);
        atalhoAlt(w, QStringLiteral("&Gravar"));
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('|').toStdString();
        EXPECT_EQ(coluna(QStringLiteral("SITUACAOTRIBUTARIA")).toString(),
                  QString::fromLatin1(c.situacao));
    }
}

TEST_F(FormProdutosWalk, FindsTheProductByEachOption) {
    leite();
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    struct Caso {
        int opcao;
        const char* texto;
        bool acha;
    } casos[] = {
        {0, "LEITE", true},        {0, "leite int", true}, {0, "INTEGRAL", false},
        {1, "INTEGRAL", true},     {1, "1L", true},        {2, "123", true},
        {2, "000000000123", true}, {2, "12", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.opcao) + " " + c.texto);
        pesquisar(c.opcao, QString::fromUtf8(c.texto));
        EXPECT_EQ(linhaDoCodigo(kLeiteWalk) > 0, c.acha);
    }
    // The code search ignores the filters.
    w->Combo6[0]->setCurrentIndex(1);
    pesquisar(2, QStringLiteral("123"));
    EXPECT_GT(linhaDoCodigo(kLeiteWalk), 0);
    w->Combo6[0]->setCurrentIndex(0);

    abrirFicha(kLeiteWalk);
    EXPECT_EQ(w->Text1[0]->text(), kLeiteWalk);
    EXPECT_EQ(w->Label5->text(), digito_ean13(kLeiteWalk));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("LEITE INTEGRAL 1L"));
    EXPECT_EQ(w->Text1[5]->text(), QStringLiteral("10.00"));
    EXPECT_EQ(w->Combo1[0]->currentText(), QStringLiteral("ZETA DIST"));
    EXPECT_EQ(w->Combo1[1]->currentText(), QStringLiteral("BEBIDAS"));
    EXPECT_FALSE(w->Text1[0]->isEnabled());
    EXPECT_FALSE(w->Text1[12]->isEnabled());
    EXPECT_EQ(fundo(w->Text1[12]), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    EXPECT_TRUE(w->Command1[4]->isEnabled());
    EXPECT_TRUE(w->Command2->isEnabled());
    EXPECT_FALSE(w->Command5->isHidden());
    EXPECT_EQ(w->larguraTwips(), 9210);
}

TEST_F(FormProdutosWalk, SeasonsLoadInAnyLetterCase) {
    leite();
    db().exec(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = 'natal-' WHERE COD_PRODUTO = ?"),
              {kLeiteWalk});
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    w->grid_sazon->setChecked(1, 2, true);
    abrirFicha(kLeiteWalk);
    EXPECT_TRUE(w->grid_sazon->isChecked(1, 1));
    EXPECT_FALSE(w->grid_sazon->isChecked(1, 2));
}

// Season names may hold "-", the stored separator: a loaded product ticks exactly its seasons,
// its text read by the season list; "DIA" and "MAES" are not ticked for "DIA-DAS-MAES", nor the
// other way round.
TEST_F(FormProdutosWalk, AHyphenatedSeasonTicksOnlyItself) {
    db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                             "VALUES (3, 'DIA'), (4, 'DIA-DAS-MAES'), (5, 'MAES')"));
    leite();
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    const struct {
        const char* texto;
        QStringList marcadas;
    } casos[] = {
        {"DIA-DAS-MAES-", {"DIA-DAS-MAES"}},
        {"MAES-DIA-", {"DIA", "MAES"}},
        {"natal-dia-das-maes-", {"Natal", "DIA-DAS-MAES"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        db().exec(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = ? WHERE COD_PRODUTO = ?"),
                  {QString::fromLatin1(c.texto), kLeiteWalk});
        abrirFicha(kLeiteWalk);
        QStringList marcadas;
        for (int col = 1; col <= w->grid_sazon->maxCols(); ++col)
            if (w->grid_sazon->isChecked(1, col)) marcadas << w->grid_sazon->text(0, col);
        EXPECT_EQ(marcadas, c.marcadas);
    }
}

TEST_F(FormProdutosWalk, APriceChangeFlagsTheProductAndIsAudited) {
    leite();
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirFicha(kLeiteWalk);
    store.dialogs().clear();
    digitar(5, QStringLiteral("12"));
    EXPECT_EQ(w->Text1[5]->text(), QStringLiteral("12.00"));
    w->Command1[1]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(coluna(QStringLiteral("PRECOVENDA")).toLongLong(), 120000);
    EXPECT_EQ(coluna(QStringLiteral("METODO")).toInt(), 1);
    EXPECT_EQ(coluna(QStringLiteral("ETIQUETAS")).toInt(), 1);
    EXPECT_EQ(coluna(QStringLiteral("IMPRESSO")).toInt(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM MEDIAVENDA WHERE COD_PRODUTO = ?"),
                     {kLeiteWalk}),
              1);
    EXPECT_TRUE(
        auditoria().contains(QStringLiteral("Alterado: LEITE INTEGRAL 1L -> Venda: 10 -> 12.00")))
        << auditoria().join('|').toStdString();
    EXPECT_EQ(w->modo(), Form_Produtos::Modo::Pesquisa);
}

// A product stored without price or cost gets its first ones typed: a change like any other,
// flagged for labels and checkouts, recorded in both histories and audited from 0.
TEST_F(FormProdutosWalk, AFirstPriceTypedWhereNoneWasStoredIsFlaggedAndRecorded) {
    const QString codigo = QStringLiteral("000000000060");
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                             "FORNECEDOR, PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL, METODO, "
                             "ETIQUETAS, IMPRESSO) VALUES (?, '0', 'SEM PRECO', 'UN', "
                             "'ZETA DIST', NULL, NULL, 0, 2, 0, 1)"),
              {codigo});
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicar(w, QStringLiteral("Por Código"));
    digitarNaCaixa(w->Text2, QStringLiteral("60"), Qt::Key_unknown);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Return);
    ASSERT_EQ(w->modo(), Form_Produtos::Modo::Ficha);
    digitarNaCaixa(w->Text1[3], QStringLiteral("4"));
    digitarNaCaixa(w->Text1[5], QStringLiteral("7,90"));
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(test::linhasDaConsulta(db(),
                                     "SELECT PRECOCOMPRA, PRECOVENDA, METODO, ETIQUETAS, IMPRESSO "
                                     "FROM PRODUTOS WHERE COD_PRODUTO = ?",
                                     {codigo}),
              QStringList{QStringLiteral("40000|79000|1|1|0")});
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT PRECO FROM MEDIAVENDA WHERE COD_PRODUTO = ?",
                                     {codigo}),
              QStringList{QStringLiteral("79000")});
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT PRECO FROM MEDIACUSTO WHERE COD_PRODUTO = ?",
                                     {codigo}),
              QStringList{QStringLiteral("40000")});
    EXPECT_TRUE(
        auditoria().contains(QStringLiteral("Alterado: SEM PRECO -> Custo: 0 -> 4.00 Venda: 0 -> "
                                            "7.90")))
        << auditoria().join('|').toStdString();
}

// A product whose unit, supplier and group are not in the window's lists, opened after one whose
// are: the lists show what the product stores, and a price edit keeps it.
TEST_F(FormProdutosWalk, APriceEditKeepsAUnitSupplierAndGroupTheListsLack) {
    const QString primeiro = QStringLiteral("000000000051");
    const QString segundo = QStringLiteral("000000000050");
    db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, "
                             "DESCRICAOABREVIADA, UNIDADE, FORNECEDOR, GRUPO, PRECOCOMPRA, "
                             "PRECOVENDA, ESTOQUEATUAL, METODO, ETIQUETAS, IMPRESSO) VALUES "
                             "(?, ?, 'AGUA MINERAL', 'AGUA', 'KG', 'Alfa Alimentos', 'BEBIDAS', "
                             "10000, 20000, 1, 0, 0, 1), "
                             "(?, ?, 'SABAO EM PO', 'SABAO', 'CX', 'FORNECEDOR ANTIGO', 'LIMPEZA', "
                             "30000, 50000, 1, 0, 0, 1)"),
              {primeiro, digito_ean13(primeiro), segundo, digito_ean13(segundo)});
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirFicha(primeiro);
    w->Command1[2]->click();
    abrirFicha(segundo);
    EXPECT_EQ(w->Combo3->currentText(), QStringLiteral("CX"));
    EXPECT_EQ(w->Combo1[0]->currentText(), QStringLiteral("FORNECEDOR ANTIGO"));
    EXPECT_EQ(w->Combo1[1]->currentText(), QStringLiteral("LIMPEZA"));
    store.dialogs().clear();
    digitar(5, QStringLiteral("6"));
    test::clicar(w, w->Command1[1]->text());
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(test::linhasDaConsulta(db(),
                                     "SELECT UNIDADE, FORNECEDOR, GRUPO, PRECOVENDA FROM "
                                     "PRODUTOS WHERE COD_PRODUTO = ?",
                                     {segundo}),
              QStringList{QStringLiteral("CX|FORNECEDOR ANTIGO|LIMPEZA|60000")});
}

TEST_F(FormProdutosWalk, OnlyTheLongDescriptionIsAuditedWithoutFlags) {
    leite();
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirFicha(kLeiteWalk);
    store.dialogs().clear();
    digitar(1, QStringLiteral("LEITE DESNATADO 1L"));
    w->Command1[1]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(coluna(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("LEITE DESNATADO 1L"));
    EXPECT_EQ(coluna(QStringLiteral("DESCRICAOABREVIADA")).toString(),
              QStringLiteral("LEITE INTEGRAL"));
    EXPECT_EQ(coluna(QStringLiteral("METODO")).toInt(), 0);
    EXPECT_EQ(coluna(QStringLiteral("ETIQUETAS")).toInt(), 0);
    EXPECT_EQ(coluna(QStringLiteral("IMPRESSO")).toInt(), 1);
    EXPECT_TRUE(auditoria().contains(
        QStringLiteral("Alterado: LEITE INTEGRAL 1L<para> LEITE DESNATADO 1L")))
        << auditoria().join('|').toStdString();
}

// A description pasted with its line break would cut the checkouts' line there: the save is
// refused with a message and nothing is stored.
TEST_F(FormProdutosWalk, ADescriptionPastedWithALineBreakIsRefused) {
    leite();
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirFicha(kLeiteWalk);
    store.dialogs().clear();
    const QStringList registros = auditoria();
    QLineEdit* descricao = w->Text1[1];
    entrar(descricao);
    descricao->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("LEITE\nDESNATADO 1L"));
    QTest::keySequence(descricao, QKeySequence::Paste);
    sair(descricao);
    ASSERT_EQ(descricao->text(), QStringLiteral("LEITE\nDESNATADO 1L"));
    w->Command1[1]->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"Descrição não pode ter quebra de linha nem tabulação."});
    EXPECT_EQ(coluna(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("LEITE INTEGRAL 1L"));
    EXPECT_EQ(auditoria(), registros);
}

TEST_F(FormProdutosWalk, KitchenUseTwiceMakesOneAccountAndTwoPaidPayables) {
    leite();
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirFicha(kLeiteWalk);
    store.dialogs().clear();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        w->Command5->click();
        ASSERT_TRUE(w->Frame6->isVisible());
        w->Combo5->setCurrentIndex(w->Combo5->findText(QStringLiteral("USO COZINHA")));
        w->Option3->setChecked(true);
        w->Text3->setText(QStringLiteral("2"));
        // The stock goes below zero: the operator confirms.
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command4->click();
        EXPECT_FALSE(w->Frame6->isVisible());
    }
    for (const QString& texto : store.dialogs().texts())
        EXPECT_TRUE(texto.endsWith(QStringLiteral("Confirma a redução?"))) << texto.toStdString();
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM DESPESAS WHERE DESCRICAO = 'USO COZINHA'")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CPAGAR WHERE DATAPAGAMENTO IS NOT NULL")),
              2);
    EXPECT_DOUBLE_EQ(coluna(QStringLiteral("ESTOQUEATUAL")).toDouble(), -1.0);
}

// The detail panel only reads: a purchase row that names no product stays. Once the operator has
// been in another window of the program, the register comes back with the panel closed.
TEST_F(FormProdutosWalk, TheDetailPanelReadsOnlyAndClosesOnReturnFromAnotherWindow) {
    leite();
    db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, PRECO) "
              "VALUES (NULL, '2026-03-03', '08:00:00', 100)");
    const auto semProduto = [this] {
        return contar(QStringLiteral("SELECT COUNT(*) FROM MEDIACUSTO WHERE COD_PRODUTO IS NULL"));
    };
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirFicha(kLeiteWalk);
    test::abrirJanela(w);
    test::clicar(w, QStringLiteral("Mais >>>>"));
    ASSERT_FALSE(w->Frame_mais->isHidden());
    EXPECT_EQ(semProduto(), 1);

    test::voltarDeOutraJanela(w);
    EXPECT_TRUE(w->Frame_mais->isHidden());
    EXPECT_EQ(w->Command2->text(), QStringLiteral("Mais >>>>"));
    EXPECT_EQ(w->larguraTwips(), 9210);
    EXPECT_EQ(semProduto(), 1);
}

TEST_F(FormProdutosWalk, DeletesTheProductShown) {
    leite();
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    abrirFicha(kLeiteWalk);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command1[4]->click();
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?"), {kLeiteWalk}),
        0);
    EXPECT_EQ(w->modo(), Form_Produtos::Modo::Pesquisa);
    EXPECT_EQ(linhaDoCodigo(kLeiteWalk), 0);
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Exclusão do Produto LEITE INTEGRAL 1L")));
}

} // namespace
