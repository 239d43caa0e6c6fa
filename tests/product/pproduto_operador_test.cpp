#include "common/recording_runner.h"
#include "platform/money.h"
#include "startup/Estoque.h"
#include "startup/utilities.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include "pproduto_fixture.h"

#include <QCheckBox>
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
    db().exec("UPDATE PRODUTOS SET PRECOCOMPRA = 12345, PRECOVENDA = 29999, PRECOPROMOCAO = "
              "19999, PROMOCAOATIVA = 1, INICIOPROMOCAO = '2026-03-01', CLIENTE_MAIS = 18888, "
              "METODO = 2, ETIQUETAS = 0, AUTORIZACAO = 'JOANA', CEST = '' WHERE COD_PRODUTO = ?",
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

// The seasons ticked beside the record narrow the description search; with seasons ticked an
// empty description lists every product of them.
TEST_F(PprodutoOperadorTest, TickedSeasonsNarrowTheDescriptionSearch) {
    struct Caso {
        const char* descricao;
        QStringList sazonalidades;
    };
    const std::vector<Caso> casos{
        {"a", {QStringLiteral("NATAL")}},
        {"", {QStringLiteral("NATAL")}},
        {"", {QStringLiteral("CARNAVAL"), QStringLiteral("PASCOA")}},
    };
    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    Grid* g = grade(QStringLiteral("grid_sazon"));
    const auto clicarSazonalidades = [g](const QStringList& nomes) {
        for (int c = 1; c <= g->maxCols(); ++c)
            if (nomes.contains(g->text(0, c))) clicarCelula(g, 1, c);
    };
    for (const Caso& c : casos) {
        const QString descricao = QString::fromUtf8(c.descricao);
        QStringList esperadas;
        QSqlQuery q = db().query(
            QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, SAZONALIDADE FROM PRODUTOS"));
        while (q.next()) {
            const QStringList dele = q.value(3).toString().split(QLatin1Char('-'));
            bool naSazonalidade = false;
            for (const QString& n : c.sazonalidades)
                naSazonalidade = naSazonalidade || dele.contains(n);
            const ItemLista item{q.value(0).toString(), q.value(1).toString().trimmed(),
                                 q.value(2).toString().trimmed()};
            if (naSazonalidade && item.descricao.toUpper().contains(descricao.toUpper()))
                esperadas << item.textoLista();
        }
        ASSERT_GT(esperadas.size(), 1) << c.descricao;
        esperadas.sort();

        clicarSazonalidades(c.sazonalidades);
        QTest::mouseClick(campo(0), Qt::LeftButton);
        ASSERT_EQ(foco(), campo(0));
        // A letter typed into the code field goes on in the description, as Enter does.
        if (descricao.isEmpty()) test::tecla(Qt::Key_Return);
        teclar(descricao);
        test::tecla(Qt::Key_Return);
        QStringList listadas;
        for (int i = 0; i < lista()->count(); ++i)
            listadas << lista()->item(i)->text();
        listadas.sort();
        EXPECT_EQ(listadas.join('\n').toStdString(), esperadas.join('\n').toStdString())
            << c.descricao;
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('|').toStdString();

        clicarSazonalidades(c.sazonalidades);
        clicar(w, QStringLiteral("&Nova Pesquisa"));
    }
}

// "Próximo >>" and "<< Anterior" step through the entries by their whole code: an entry whose
// code and digit hold another listed code does not stand for it, and a product without a check
// digit is loaded from its entry.
TEST_F(PprodutoOperadorTest, TheResultListIsSteppedThroughByEachEntrysWholeCode) {
    // An internal code 2000000000NN and the short code that its entry holds from its second
    // character on, with its digit.
    const QString interno =
        db().scalar(QStringLiteral("SELECT MIN(COD_PRODUTO) FROM PRODUTOS WHERE COD_PRODUTO "
                                   "LIKE '2000000000%'"))
            .toString();
    ASSERT_FALSE(interno.isEmpty());
    const QString contido =
        (interno + coluna(interno, QStringLiteral("DIGITO")).toString()).trimmed().mid(1);
    ASSERT_EQ(contido.size(), 12);
    const Produto semDigito = produto(31), ultimo = produto(32);
    ASSERT_NE(semDigito.codigo, interno);
    ASSERT_NE(ultimo.codigo, interno);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = 'ZZTESTE 1' WHERE COD_PRODUTO = ?"),
              {interno});
    db().exec(QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = ?, DIGITO = ?, DESCRICAO = "
                             "'ZZTESTE 2' WHERE COD_PRODUTO = ?"),
              {contido, digito_ean13(contido), produto(30).codigo});
    db().exec(QStringLiteral("UPDATE PRODUTOS SET DIGITO = '', DESCRICAO = 'ZZTESTE 3' WHERE "
                             "COD_PRODUTO = ?"),
              {semDigito.codigo});
    db().exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = 'ZZTESTE 4' WHERE COD_PRODUTO = ?"),
              {ultimo.codigo});

    pproduto* w = abrirPeloMenu();
    ASSERT_NE(w, nullptr);
    teclar(QStringLiteral("zzteste"));
    test::tecla(Qt::Key_Return);
    ASSERT_EQ(lista()->count(), 4);
    const auto mostrado = [&](const QString& descricao, const QString& codigo, int linha) {
        EXPECT_EQ(campo(2)->text(), descricao);
        EXPECT_EQ(campo(0)->text(), codigo);
        EXPECT_EQ(lista()->currentRow(), linha);
    };
    mostrado(QStringLiteral("ZZTESTE 1"), interno, 0);
    clicar(w, QStringLiteral("Próximo >>"));
    mostrado(QStringLiteral("ZZTESTE 2"), contido, 1);
    clicar(w, QStringLiteral("Próximo >>"));
    mostrado(QStringLiteral("ZZTESTE 3"), semDigito.codigo, 2);
    clicar(w, QStringLiteral("Próximo >>"));
    mostrado(QStringLiteral("ZZTESTE 4"), ultimo.codigo, 3);
    EXPECT_FALSE(botao(QStringLiteral("OUTRO(1)"))->isEnabled());
    clicar(w, QStringLiteral("<< Anterior"));
    mostrado(QStringLiteral("ZZTESTE 3"), semDigito.codigo, 2);
    clicar(w, QStringLiteral("<< Anterior"));
    mostrado(QStringLiteral("ZZTESTE 2"), contido, 1);

    // A click on the entry without a check digit loads its product.
    QListWidget* l = lista();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(2)).center());
    mostrado(QStringLiteral("ZZTESTE 3"), semDigito.codigo, 2);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
}

} // namespace
} // namespace kv::test
