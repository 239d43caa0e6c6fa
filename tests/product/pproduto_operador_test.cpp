#include "common/recording_runner.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "startup/Estoque.h"
#include "support/auditoria_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include "pproduto_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <memory>

namespace kv::test {
namespace {

// The product record walked along its main path: opened from the stock window's menu, a product
// called by its code, its fields typed key by key and saved with a click.
class PprodutoOperadorTest : public PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        if (HasFatalFailure()) return;
        item(30, QStringLiteral("N"));
        app().state.direitos_operador_1 = QStringLiteral("1111");
        copia_ = std::make_unique<CopiaUnica>(app().paths());
        estoque_ = std::make_unique<Estoque>(app(), processos_, *copia_);
    }
    void TearDown() override {
        estoque_.reset();
        PprodutoFixture::TearDown();
    }

    pproduto* abrirPeloMenu() {
        escolherMenu(estoque_.get(), {QStringLiteral("Pesquisa"), QStringLiteral("Produtos")});
        auto* w = janela();
        if (w) abrirJanela(w);
        return w;
    }
    // The product called by its code: typed into the code field, which has the focus on opening.
    void chamar(const Produto& p) {
        EXPECT_EQ(foco(), campo(0));
        teclar(p.codigo);
        test::tecla(Qt::Key_Return);
        EXPECT_EQ(campo(2)->text(), p.descricao);
    }

private:
    RecordingRunner processos_;
    std::unique_ptr<CopiaUnica> copia_;
    std::unique_ptr<Estoque> estoque_;
};

TEST_F(PprodutoOperadorTest, TypedFieldsAreStoredAndShownAsTyped) {
    const Produto p = produto(4);
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    chamar(p);
    digitarNaCaixa(campo(5), QStringLiteral("KG"));
    digitarNaCaixa(campo(6), QStringLiteral("3"));
    digitarNaCaixa(campo(9), QStringLiteral("4,5"));
    digitarNaCaixa(campo(10), QStringLiteral("7,99"));
    digitarNaCaixa(campo(8), QStringLiteral("12"));
    digitarNaCaixa(campo(16), QStringLiteral("Prateleira 3"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();

    EXPECT_EQ(coluna(p.codigo, QStringLiteral("UNIDADE")).toString().trimmed(),
              QStringLiteral("KG"));
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("SITUACAOTRIBUTARIA")).toString().trimmed(),
              QStringLiteral("3"));
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOCOMPRA"))),
              Money::fromCents(450));
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))), Money::fromCents(799));
    EXPECT_DOUBLE_EQ(coluna(p.codigo, QStringLiteral("ESTOQUEMINIMO")).toDouble(), 12.0);
    // The record shows the product as stored.
    EXPECT_EQ(campo(5)->text(), QStringLiteral("KG"));
    EXPECT_EQ(campo(9)->text(), QStringLiteral("4.50"));
    EXPECT_EQ(campo(10)->text(), QStringLiteral("7.99"));
    EXPECT_EQ(campo(16)->text().trimmed(), QStringLiteral("Prateleira 3"));
}

// A unit or tax situation refused when the field is left is refused by the click on "&Gravar"
// that leaves it too: nothing is stored.
TEST_F(PprodutoOperadorTest, AFieldRefusedOnLeavingItIsNotSavedByTheClickThatLeftIt) {
    struct Caso {
        int campo;
        const char* digitado;
        const char* mensagem;
        const char* coluna;
    };
    const Caso casos[] = {
        {5, "XX", "A UNIDADE está INCORRETA.", "UNIDADE"},
        {6, "13", "Deve estar entre 1 e 12", "SITUACAOTRIBUTARIA"},
    };
    const Produto p = produto(6);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        pproduto* w = abrirPeloMenu();
        ASSERT_NE(w, nullptr);
        chamar(p);
        const QString antes = coluna(p.codigo, QString::fromLatin1(c.coluna)).toString();
        digitarNaCaixa(campo(c.campo), QString::fromLatin1(c.digitado), Qt::Key_unknown);
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_TRUE(store.dialogs().shown(QString::fromUtf8(c.mensagem)))
            << store.dialogs().texts().join('|').toStdString();
        EXPECT_EQ(coluna(p.codigo, QString::fromLatin1(c.coluna)).toString(), antes);
        app().windows().unload(QStringLiteral("pproduto"));
    }
}

// A description typed in small letters finds the product whose description is stored in
// capitals, accented letters included.
TEST_F(PprodutoOperadorTest, ADescriptionTypedInSmallAccentedLettersFindsTheProduct) {
    const Produto p = produto(9);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ? WHERE COD_PRODUTO = ?"),
              {QStringLiteral("PÃO DE FORMA TRADICIONAL"), p.codigo});
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    // The first letter, typed into the code field, starts the description search.
    EXPECT_EQ(foco(), campo(0));
    teclar(QStringLiteral("pão de"));
    test::tecla(Qt::Key_Tab);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(campo(0)->text(), p.codigo);
    EXPECT_EQ(campo(2)->text(), QStringLiteral("PÃO DE FORMA TRADICIONAL"));
}

// Both shelf-life boxes show the one column: what they show after typing is what the save
// stores.
TEST_F(PprodutoOperadorTest, TheShelfLifeShownIsTheShelfLifeStored) {
    const Produto p = produto(11);
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    chamar(p);
    digitarNaCaixa(campo(20), QStringLiteral("45"));
    digitarNaCaixa(campo(21), QStringLiteral("60"));
    const QString mostrada = campo(21)->text();
    EXPECT_EQ(campo(20)->text(), mostrada);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("VALIDADE")).toString().trimmed(), mostrada);
    EXPECT_EQ(mostrada, QStringLiteral("45"));
}

// The shelf life typed is a count of days: "1.000" is a thousand days, what is no whole number
// is refused and nothing is stored.
TEST_F(PprodutoOperadorTest, TheShelfLifeTypedIsStoredAsACountOfDays) {
    const struct {
        const char* digitado;
        const char* guardado; // nullptr when refused
        const char* mensagem;
    } casos[] = {
        {"30", "30", nullptr},
        {"1.000", nullptr,
         "Validade (dias): \"1.000\" pode ser milhar ou decimais: digite \"1000\" sem o ponto."},
        {"1.000,0", "1000", nullptr},
        {"2,5", nullptr, "Validade (dias): \"2,5\" não é um número inteiro."},
        {"abc", nullptr, "Validade (dias): \"abc\" não é um número."},
    };
    const Produto p = produto(11);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        db().exec("UPDATE PRODUTOS SET VALIDADE = '7' WHERE COD_PRODUTO = ?", {p.codigo.left(12)});
        store.dialogs().clear();
        pproduto* w = abrirPeloMenu();
        ASSERT_NE(w, nullptr);
        chamar(p);
        digitarNaCaixa(campo(20), QString::fromLatin1(c.digitado), Qt::Key_unknown);
        clicar(w, QStringLiteral("&Gravar"));
        const std::string guardado =
            coluna(p.codigo, QStringLiteral("VALIDADE")).toString().trimmed().toStdString();
        if (c.guardado) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(guardado, c.guardado);
        } else {
            EXPECT_EQ(store.dialogs().texts().join('|'), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(guardado, "7");
            EXPECT_TRUE(campo(20)->hasFocus());
        }
        app().windows().unload(QStringLiteral("pproduto"));
    }
}

// The supplier and the group typed into their fields and found by the look-up are what the save
// stores (the supplier under its trade name), and what the record shows after it; an emptied
// group field stores no group.
TEST_F(PprodutoOperadorTest, TheSupplierAndGroupTypedAreTheOnesStored) {
    const Produto p = produto(2);
    struct Caso {
        const char* fornecedor; // typed; nullptr: not touched
        const char* grupo;      // typed; "": emptied
        const char* mostradoFornecedor;
        const char* mostradoGrupo;
        const char* gravadoFornecedor; // PRODUTOS.FORNECEDOR
        const char* gravadoGrupo;      // PRODUTOS.GRUPO
    };
    const Caso casos[] = {
        {"3", "BAZAR", "GELAR BEBIDAS E REFRIGERANTES LTDA", "BAZAR", "GELAR", "BAZAR"},
        {nullptr, "", "GELAR", "", "GELAR", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mostradoFornecedor);
        store.dialogs().clear();
        pproduto* w = abrirPeloMenu();
        ASSERT_NE(w, nullptr);
        chamar(p);
        if (c.fornecedor) digitarNaCaixa(campo(3), QString::fromUtf8(c.fornecedor));
        if (*c.grupo) {
            digitarNaCaixa(campo(4), QString::fromUtf8(c.grupo));
        } else {
            digitarNaCaixa(campo(4), QString(), Qt::Key_unknown);
            test::tecla(Qt::Key_Delete);
            test::tecla(Qt::Key_Tab);
        }
        EXPECT_EQ(campo(3)->text(), QString::fromUtf8(c.mostradoFornecedor));
        EXPECT_EQ(campo(4)->text(), QString::fromUtf8(c.mostradoGrupo));
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('|').toStdString();
        EXPECT_EQ(coluna(p.codigo, QStringLiteral("FORNECEDOR")).toString().trimmed(),
                  QString::fromUtf8(c.gravadoFornecedor));
        EXPECT_EQ(coluna(p.codigo, QStringLiteral("GRUPO")).toString().trimmed(),
                  QString::fromUtf8(c.gravadoGrupo));
        // The record loaded again after the save shows what was stored.
        EXPECT_EQ(campo(3)->text(), QString::fromUtf8(c.gravadoFornecedor));
        EXPECT_EQ(campo(4)->text(), QString::fromUtf8(c.gravadoGrupo));
        app().windows().unload(QStringLiteral("pproduto"));
    }
}

// A product opened and saved with nothing typed stays as stored: prices of four decimals are
// shown whole and written back unchanged, NULL columns stay NULL, and no history, mark, margin or
// new promotion date is written. (Opening repairs a NULL CEST, as loading does by design.)
TEST_F(PprodutoOperadorTest, SavedWithNothingTypedTheProductStaysAsStored) {
    const Produto p = produto(1);
    db().exec(
        "UPDATE PRODUTOS SET PRECOCOMPRA = 12345, PRECOVENDA = 29999, PRECOPROMOCAO = "
        "19999, PROMOCAOATIVA = 1, INICIOPROMOCAO = '2026-03-01', CLIENTE_MAIS = 18888, "
        "METODO = 2, ETIQUETAS = 0, AUTORIZACAO = 'JOANA', CEST = NULL, NCM = NULL, PIS = NULL, "
        "CFOP = NULL WHERE COD_PRODUTO = ?",
        {p.codigo.left(12)});
    const auto retrato = [&] {
        QStringList r =
            linhasDaConsulta("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo.left(12)});
        for (const char* t : {"TODOSOSPRECOS", "MEDIACUSTO", "MEDIAVENDA"})
            r << QString::number(contar(QStringLiteral("SELECT COUNT(*) FROM ") + t));
        return r;
    };
    const QStringList antes = retrato();
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    chamar(p);
    EXPECT_EQ(campo(9)->text(), QStringLiteral("1.2345"));
    EXPECT_EQ(campo(17)->text(), QStringLiteral("1.9999"));
    EXPECT_EQ(campo(27)->text(), QStringLiteral("1.8888"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(retrato().join('\n').toStdString(), antes.join('\n').toStdString());
}

// Prices typed the way they are written here, with the thousands point, are stored as meant;
// an amount that may be a thousand or the decimals is refused and nothing is stored.
TEST_F(PprodutoOperadorTest, PricesTypedWithTheThousandsPointAreStoredAsMeant) {
    struct Caso {
        int campo;
        const char* coluna;
        const char* digitado;
        qint64 centavos;      // what is stored; unused when refused
        const char* mensagem; // the refusal; nullptr when stored
    };
    const Caso casos[] = {
        {10, "PRECOVENDA", "1.500,00", 150000, nullptr},
        {9, "PRECOCOMPRA", "1.250,00", 125000, nullptr},
        {10, "PRECOVENDA", "1.234,5", 123450, nullptr},
        {10, "PRECOVENDA", "12.345.678,9", 1234567890, nullptr},
        {10, "PRECOVENDA", "2.000", 0,
         "P.Venda: \"2.000\" pode ser milhar ou centavos: digite \"2.000,00\" ou \"2,00\"."},
        {9, "PRECOCOMPRA", "1.500", 0,
         "P.Custo: \"1.500\" pode ser milhar ou centavos: digite \"1.500,00\" ou \"1,50\"."},
        {10, "PRECOVENDA", "1.500,00,", 0, "P.Venda: \"1.500,00,\" não é um número."},
    };
    const Produto p = produto(4);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        const QString coluna = QString::fromLatin1(c.coluna);
        const Money antes = Money::fromDb(this->coluna(p.codigo, coluna));
        pproduto* w = abrirPeloMenu();
        ASSERT_NE(w, nullptr);
        chamar(p);
        digitarNaCaixa(campo(c.campo), QString::fromLatin1(c.digitado), Qt::Key_unknown);
        EXPECT_EQ(campo(c.campo)->text(), QString::fromLatin1(c.digitado));
        clicar(w, QStringLiteral("&Gravar"));
        if (c.mensagem) {
            EXPECT_TRUE(store.dialogs().shown(QString::fromUtf8(c.mensagem)))
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(Money::fromDb(this->coluna(p.codigo, coluna)), antes);
            EXPECT_TRUE(campo(c.campo)->hasFocus());
        } else {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(Money::fromDb(this->coluna(p.codigo, coluna)), Money::fromCents(c.centavos));
        }
        app().windows().unload(QStringLiteral("pproduto"));
    }
}

// Rates typed in the tax grid with the decimal comma are stored as meant; what is no rate or no
// NCM is refused with the product rule's message and nothing is stored.
TEST_F(PprodutoOperadorTest, TaxCellsTypedAreStoredAsMeantOrRefused) {
    struct Caso {
        int linha; // of the tax grid
        const char* coluna;
        const char* digitado;
        const char* guardado; // unused when refused
        const char* mensagem; // the refusal; nullptr when stored
    };
    const Caso casos[] = {
        {1, "PIS", "1,65", "1.65", nullptr},
        {2, "COFINS", "7,6", "7.6", nullptr},
        {3, "IPI", "2.5", "2.5", nullptr},
        {3, "IPI", "0,00", "0", nullptr},
        {2, "COFINS", "1.234,5", nullptr, "Coluna \"COFINS\": \"1.234.5\" não é um número válido."},
        {3, "IPI", "abc", nullptr, "Coluna \"IPI\": \"abc\" não é um número válido."},
        {3, "IPI", "-5", nullptr, "Coluna \"IPI\": \"-5\" não é um número válido."},
        {6, "NCM", "0402.10.10", nullptr, "Coluna \"NCM\": \"0402.10.10\" não é um número válido."},
    };
    const Produto p = produto(4);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        db().exec("UPDATE PRODUTOS SET PIS = '1.65', COFINS = '7.6', IPI = '1', NCM = '22021000' "
                  "WHERE COD_PRODUTO = ?",
                  {p.codigo.left(12)});
        store.dialogs().clear();
        const QString coluna = QString::fromLatin1(c.coluna);
        const QString antes = this->coluna(p.codigo, coluna).toString();
        pproduto* w = abrirPeloMenu();
        ASSERT_NE(w, nullptr);
        chamar(p);
        digitarNaCelula(grade(QStringLiteral("GRID_IMPOSTO")), c.linha, 2,
                        QString::fromLatin1(c.digitado), Qt::Key_unknown);
        clicarComCelulaAberta(w, QStringLiteral("&Gravar"));
        if (c.mensagem) {
            EXPECT_TRUE(store.dialogs().shown(QString::fromUtf8(c.mensagem)))
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(this->coluna(p.codigo, coluna).toString().toStdString(), antes.toStdString());
        } else {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(this->coluna(p.codigo, coluna).toString().toStdString(), c.guardado);
        }
        app().windows().unload(QStringLiteral("pproduto"));
    }
}

// A row that already holds an NCM breaking the tax rule (stored by older versions): each rate
// typed is still checked on its own, and a good rate is stored while the old NCM stays untouched.
TEST_F(PprodutoOperadorTest, TaxCellsAreCheckedWhenTheRowAlreadyHoldsABadNcm) {
    struct Caso {
        int linha; // of the tax grid
        const char* coluna;
        const char* digitado;
        const char* guardado; // unused when refused
        const char* mensagem; // the refusal; nullptr when stored
    };
    const Caso casos[] = {
        {3, "IPI", "abc", nullptr, "Coluna \"IPI\": \"abc\" não é um número válido."},
        {1, "PIS", "-5", nullptr, "Coluna \"PIS\": \"-5\" não é um número válido."},
        {2, "COFINS", "1.234,5", nullptr, "Coluna \"COFINS\": \"1.234.5\" não é um número válido."},
        {1, "PIS", "1,65", "1.65", nullptr},
        {2, "COFINS", "7,6", "7.6", nullptr},
    };
    const Produto p = produto(4);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        db().exec("UPDATE PRODUTOS SET PIS = '2', COFINS = '3', IPI = '1', NCM = '0402.10.10' "
                  "WHERE COD_PRODUTO = ?",
                  {p.codigo.left(12)});
        store.dialogs().clear();
        const QString coluna = QString::fromLatin1(c.coluna);
        const QString antes = this->coluna(p.codigo, coluna).toString();
        pproduto* w = abrirPeloMenu();
        ASSERT_NE(w, nullptr);
        chamar(p);
        digitarNaCelula(grade(QStringLiteral("GRID_IMPOSTO")), c.linha, 2,
                        QString::fromLatin1(c.digitado), Qt::Key_unknown);
        clicarComCelulaAberta(w, QStringLiteral("&Gravar"));
        if (c.mensagem) {
            EXPECT_TRUE(store.dialogs().shown(QString::fromUtf8(c.mensagem)))
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(this->coluna(p.codigo, coluna).toString().toStdString(), antes.toStdString());
        } else {
            EXPECT_TRUE(store.dialogs().messages.isEmpty())
                << store.dialogs().texts().join('|').toStdString();
            EXPECT_EQ(this->coluna(p.codigo, coluna).toString().toStdString(), c.guardado);
        }
        EXPECT_EQ(this->coluna(p.codigo, QStringLiteral("NCM")).toString(),
                  QStringLiteral("0402.10.10"));
        app().windows().unload(QStringLiteral("pproduto"));
    }
}

// "Gravar+Etiq." with every price box typed with the thousands point: the product is stored
// with the prices meant, and its labels carry them.
TEST_F(PprodutoOperadorTest, TheLabelsOfPricesTypedWithTheThousandsPointCarryThem) {
    item(29, QStringLiteral("1"));
    item(104, QStringLiteral("S"));
    const Produto p = produto(7);
    db().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0, PRECOPROMOCAO = 0, CLIENTE_MAIS = NULL "
              "WHERE COD_PRODUTO = ?",
              {p.codigo});
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    chamar(p);
    digitarNaCaixa(campo(9), QStringLiteral("1.200,00"));
    digitarNaCaixa(campo(10), QStringLiteral("1.500,00"));
    filho<QCheckBox>(QStringLiteral("Check2"))->click();
    digitarNaCaixa(campo(17), QStringLiteral("1.450,00"));
    digitarNaCaixa(campo(27), QStringLiteral("1.400,00"));
    etiquetas_.pedidos.clear();
    clicar(w, QStringLiteral("Gravar+Etiq."));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    const auto guardado = [&](const char* c) {
        return Money::fromDb(coluna(p.codigo, QString::fromLatin1(c)));
    };
    EXPECT_EQ(guardado("PRECOCOMPRA"), Money::fromCents(120000));
    EXPECT_EQ(guardado("PRECOVENDA"), Money::fromCents(150000));
    EXPECT_EQ(guardado("PRECOPROMOCAO"), Money::fromCents(145000));
    EXPECT_EQ(guardado("CLIENTE_MAIS"), Money::fromCents(140000));
    ASSERT_FALSE(etiquetas_.pedidos.empty());
    for (const PedidoEtiqueta& pedido : etiquetas_.pedidos) {
        const RegraNumero regra{QStringLiteral("Preço")};
        EXPECT_EQ(lerNumeroDigitado(pedido.tela.precoVenda, regra).dinheiro,
                  Money::fromCents(150000));
        EXPECT_EQ(lerNumeroDigitado(pedido.tela.precoPromocao, regra).dinheiro,
                  Money::fromCents(145000));
        EXPECT_EQ(lerNumeroDigitado(pedido.tela.clienteMais, regra).dinheiro,
                  Money::fromCents(140000));
    }
}

// "Gravar+Etiq." with a new price typed and its box not left is one save: the price stored, one
// audit record of the change and one label request, as "&Gravar" and "Etiq.  &M" give each.
TEST_F(PprodutoOperadorTest, SaveAndLabelsIsOneSave) {
    item(29, QStringLiteral("1"));
    const Produto p = produto(6);
    db().exec("UPDATE PRODUTOS SET PRECOVENDA = ?, PROMOCAOATIVA = 0 WHERE COD_PRODUTO = ?",
              {Money::fromCents(1000).toDb(), p.codigo});
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    chamar(p);
    const QStringList antes = textosAuditoria(store);
    digitarNaCaixa(campo(10), QStringLiteral("12,5"), Qt::Key_unknown);
    etiquetas_.pedidos.clear();
    clicar(w, QStringLiteral("Gravar+Etiq."));
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))),
              Money::fromCents(1250));
    EXPECT_EQ(textosAuditoria(store).mid(antes.size()).size(), 1)
        << textosAuditoria(store).join('\n').toStdString();
    EXPECT_EQ(etiquetas_.pedidos.size(), 1u);
}

// Special prices and tax rates of four decimals are shown whole, so that a save with nothing
// typed writes them back as they are and marks nothing for the checkouts.
TEST_F(PprodutoOperadorTest, FourDecimalSpecialPricesAndRatesStayAsStoredThroughAnUnchangedSave) {
    item(12, QStringLiteral("S"));
    const Produto p = produto(2);
    db().exec("UPDATE PRODUTOS SET ALIQ_NAC = 42575, ALIQ_IMP = 135555, METODO = 2, "
              "ETIQUETAS = 0, CEST = '' WHERE COD_PRODUTO = ?",
              {p.codigo});
    db().exec("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, QUANTIDADES, SEQUENCIA) "
              "VALUES (?, 'CX', 12345, 12, 1)",
              {p.codigo});
    const auto retrato = [&] {
        return linhasDaConsulta("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo}) +
               linhasDaConsulta("SELECT * FROM PRECOS_ESPECIAIS WHERE CODIGO = ?", {p.codigo});
    };
    const QStringList antes = retrato();
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    chamar(p);
    EXPECT_EQ(campo(18)->text(), QStringLiteral("4.2575"));
    EXPECT_EQ(campo(19)->text(), QStringLiteral("13.5555"));
    EXPECT_EQ(grade(QStringLiteral("GRID_PRECOS_ESPECIAIS"))->text(1, 2), QStringLiteral("1.2345"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(retrato().join('\n').toStdString(), antes.join('\n').toStdString());
}

// A supplier stored shorter than a registered name is shown as stored, in the box and on the
// sheet: the choice alone is matched to the register's entry that contains it.
TEST_F(PprodutoOperadorTest, TheSupplierBoxAndTheSheetNameTheStoredSupplier) {
    const Produto p = produto(9);
    db().exec("UPDATE PRODUTOS SET FORNECEDOR = ' SERRA ' WHERE COD_PRODUTO = ?", {p.codigo});
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    chamar(p);
    EXPECT_EQ(campo(3)->text(), QStringLiteral("SERRA"));
    EXPECT_EQ(filho<QComboBox>(QStringLiteral("Combo1(0)"))->currentText(),
              QStringLiteral("SERRA AZUL"));
    store.dialogs().printer(store.programFolder() + QStringLiteral("/ficha.pdf"));
    clicar(w, QStringLiteral("Imp. Produto"));
    EXPECT_EQ(grade(QStringLiteral("GRID8"))->text(3, 2), QStringLiteral("SERRA"));
}

// The sheet prints the product as stored: a price typed and not saved is neither on it nor
// stored by printing, and the record keeps what was typed.
TEST_F(PprodutoOperadorTest, TheSheetPrintsTheStoredPricesNotTheOnesTyped) {
    const Produto p = produto(10);
    db().exec("UPDATE PRODUTOS SET PRECOCOMPRA = 104600, PRECOVENDA = 141900, PROMOCAOATIVA = 0, "
              "CEST = '' WHERE COD_PRODUTO = ?",
              {p.codigo});
    const QStringList antes =
        linhasDaConsulta("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo});
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    chamar(p);
    const QString pdf = store.programFolder() + QStringLiteral("/ficha.pdf");
    store.dialogs().printer(pdf);
    digitarNaCaixa(campo(10), QStringLiteral("77,77"));
    digitarNaCaixa(campo(9), QStringLiteral("50"), Qt::Key_unknown);
    clicar(w, QStringLiteral("Imp. Produto"));
    EXPECT_TRUE(QFileInfo::exists(pdf));
    Grid* ficha = grade(QStringLiteral("GRID8"));
    EXPECT_EQ(ficha->text(10, 2), QStringLiteral("10.46"));
    EXPECT_EQ(ficha->text(11, 2), QStringLiteral("14.19"));
    EXPECT_EQ(ficha->text(13, 2), QStringLiteral("35.660 %"));
    EXPECT_EQ((QStringList{ficha->text(39, 1), ficha->text(39, 2), ficha->text(39, 3)}),
              (QStringList{"10.46", "14.19", "26.29"}));
    EXPECT_EQ(campo(10)->text(), QStringLiteral("77.77"));
    EXPECT_EQ(linhasDaConsulta("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo})
                  .join('\n')
                  .toStdString(),
              antes.join('\n').toStdString());
}

// A description or abbreviation stored longer than its box takes (the external product list
// stores them whole) shows cut, and an unchanged save keeps it whole; a box the operator edits
// is stored as typed.
TEST_F(PprodutoOperadorTest, TextsStoredLongerThanTheirBoxesSurviveAnUnchangedSave) {
    const Produto p = produto(1);
    const QString descricao = QStringLiteral("ARROZ TIPO 1 LONGO FINO PACOTE ECONOMICO 5 KG MARCA");
    const QString abreviada = QStringLiteral("ARROZ T1 LONGO FINO 5K");
    db().exec("UPDATE PRODUTOS SET DESCRICAO = ?, DESCRICAOABREVIADA = ?, METODO = 2, "
              "ETIQUETAS = 0, CEST = '' WHERE COD_PRODUTO = ?",
              {descricao, abreviada, p.codigo.left(12)});
    const auto retrato = [&] {
        return linhasDaConsulta("SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo.left(12)})
               << QString::number(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"));
    };
    const QStringList antes = retrato();
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    teclar(p.codigo);
    test::tecla(Qt::Key_Return);
    EXPECT_EQ(campo(2)->text(), descricao.left(40));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(retrato().join('\n').toStdString(), antes.join('\n').toStdString());

    digitarNaCaixa(campo(2), QStringLiteral("ARROZ TIPO 1 5 KG"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(coluna(p.codigo.left(12), QStringLiteral("DESCRICAO")).toString(),
              QStringLiteral("ARROZ TIPO 1 5 KG"));
    EXPECT_EQ(coluna(p.codigo.left(12), QStringLiteral("DESCRICAOABREVIADA")).toString(),
              abreviada);
}

// "G" asks for the large label once: the next "Etiq.  &M" prints it and clears the box; the
// stored "Etiq.grande" does not make every label large.
TEST_F(PprodutoOperadorTest, TheLargeLabelBoxIsUsedOnce) {
    item(29, QStringLiteral("1"));
    const Produto p = produto(3);
    db().exec("UPDATE PRODUTOS SET ETIQUETAGRANDE = 1 WHERE COD_PRODUTO = ?", {p.codigo.left(12)});
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    chamar(p);
    auto* g = filho<QCheckBox>(QStringLiteral("Check9"));
    ASSERT_NE(g, nullptr);
    clicar(w, QStringLiteral("G"));
    ASSERT_TRUE(g->isChecked());
    clicar(w, QStringLiteral("Etiq.  &M"));
    ASSERT_FALSE(etiquetas_.pedidos.empty());
    EXPECT_TRUE(etiquetas_.pedidos.back().tela.grande);
    EXPECT_FALSE(g->isChecked());
    clicar(w, QStringLiteral("Etiq.  &M"));
    EXPECT_FALSE(etiquetas_.pedidos.back().tela.grande);
}

} // namespace
} // namespace kv::test
