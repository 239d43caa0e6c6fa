#include "common/recording_runner.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/grid_model.h"
#include "product/schema.h"
#include "registers/Form_Produtos.h"
#include "registers/pesquisa_produtos.h"
#include "setup/loja.h"
#include "startup/app.h"
#include "support/etiquetas_registradas.h"
#include "support/linhas_teste.h"
#include "support/test_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace kv;

namespace {

// code, description, supplier, group, promotion running, stock
void inserirProdutos(Database& db) {
    struct P {
        int codigo;
        const char* descricao;
        const char* fornecedor;
        const char* grupo;
        int promocao;
        double estoque;
    };
    const P produtos[] = {
        {123, "ARROZ TIPO 1", "ALFA", "MERCEARIA", 1, -2},
        {124, "FEIJAO PRETO", "BETA", "MERCEARIA", 0, 10},
        {125, "COPO D'AGUA", "ALFA", "BEBIDAS", 0, 3},
        {126, "ÁGUA D'ÁGUA 500ML", "BETA", "BEBIDAS", 0, 1.5},
        {127, "DESCONTO 50% LEITE", "ALFA", "LATICINIOS", 0, 0},
        {128, "DESCONTO 50X LEITE", "ALFA", "LATICINIOS", 0, 0},
        {129, "SABAO_PO", "GAMA", "LIMPEZA", 0, 0},
        {130, "SABAOXPO", "GAMA", "LIMPEZA", 0, 0},
        {131, "ARROZAL INTEGRAL", "BETA", "MERCEARIA", 0, 0},
        {132, "BISCOITO DE ARROZ", "ALFA", "MERCEARIA", 0, 0},
    };
    for (const P& p : produtos)
        db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, FORNECEDOR, GRUPO, "
                "PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, CLIENTE_MAIS, PROMOCAOATIVA, "
                "ESTOQUEATUAL) VALUES (?, ?, ?, ?, 50000, 80000, 75000, NULL, ?, ?)",
                {codigoInterno(p.codigo), QString::fromUtf8(p.descricao),
                 QString::fromLatin1(p.fornecedor), QString::fromLatin1(p.grupo), p.promocao,
                 p.estoque});
}

class PesquisaProdutosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.abrirMercadoVazio({criarEsquemaProdutos}));
        inserirProdutos(db());
    }

    Database& db() { return store.app().mercado(); }

    QStringList codigos(const FiltroPesquisa& f) {
        QStringList c;
        for (const LinhaPesquisa& l : pesquisarProdutos(db(), f))
            c << l.codigo.right(3);
        return c;
    }

    test::TestStore store;
};

TEST_F(PesquisaProdutosTest, EachOptionFindsItsProductsLiterallyAndInAnyCase) {
    using O = OpcaoPesquisa;
    struct Caso {
        O opcao;
        const char* texto;
        const char* fornecedor;
        const char* grupo;
        QStringList esperado;
    };
    const Caso casos[] = {
        {O::Inicio, "ARROZ", "", "", {"123", "131"}},
        {O::Inicio, "arroz", "", "", {"123", "131"}},
        {O::Inicio, "ARROZ ", "", "", {"123"}},
        {O::QualquerParte, "ARROZ", "", "", {"123", "131", "132"}},
        {O::QualquerParte, "arroz", "", "", {"123", "131", "132"}},
        // A quote is text like any other.
        {O::Inicio, "COPO D'", "", "", {"125"}},
        // Accents and case aside: both spellings, in description order.
        {O::QualquerParte, "D'AGUA", "", "", {"126", "125"}},
        {O::QualquerParte, "d'água", "", "", {"126", "125"}},
        // The wildcards of LIKE match only themselves.
        {O::QualquerParte, "50%", "", "", {"127"}},
        {O::Inicio, "DESCONTO 50%", "", "", {"127"}},
        {O::QualquerParte, "_", "", "", {"129"}},
        {O::Inicio, "SABAO_", "", "", {"129"}},
        {O::QualquerParte, "\\", "", "", {}},
        {O::Inicio, "%", "", "", {}},
        // Filters: whole names, trimmed, in any case.
        {O::Inicio, "", "beta ", "", {"126", "131", "124"}},
        {O::Inicio, "", "", " bebidas", {"126", "125"}},
        {O::QualquerParte, "ARROZ", "ALFA", "MERCEARIA", {"123", "132"}},
        {O::Inicio, "A", "BETA", "MERCEARIA", {"131"}},
        {O::Inicio, "", "ALF", "", {}},
        // A code search takes the code whole and ignores the filters.
        {O::Codigo, "123", "BETA", "BEBIDAS", {"123"}},
        {O::Codigo, "000000000123", "", "", {"123"}},
        {O::Codigo, "12", "", "", {}},
        {O::Codigo, "D'AGUA", "", "", {}},
        {O::Codigo, "", "", "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " / " + c.fornecedor + " / " + c.grupo);
        FiltroPesquisa f;
        f.opcao = c.opcao;
        f.texto = QString::fromUtf8(c.texto);
        f.fornecedor = QString::fromLatin1(c.fornecedor);
        f.grupo = QString::fromLatin1(c.grupo);
        EXPECT_EQ(codigos(f), c.esperado);
    }
}

// A supplier or group stored with small accented letters, which SQLite's UPPER leaves as they
// are, is found whatever the case of the filter.
TEST_F(PesquisaProdutosTest, FiltersFindAccentedNamesInAnyCase) {
    db().exec(
        "INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, FORNECEDOR, GRUPO, PRECOCOMPRA, "
        "PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, ESTOQUEATUAL) "
        "VALUES (?, 'IOGURTE NATURAL', ?, ?, 50000, 80000, 75000, 0, 0)",
        {codigoInterno(133), QString::fromUtf8("Água Pura"), QString::fromUtf8("Laticínios")});
    const std::pair<const char*, const char*> filtros[] = {
        {"", "laticínios"}, {"", "LATICÍNIOS"}, {"água pura", ""}, {"ÁGUA PURA", "Laticínios"}};
    for (const auto& [fornecedor, grupo] : filtros) {
        SCOPED_TRACE(std::string(fornecedor) + " / " + grupo);
        FiltroPesquisa f;
        f.opcao = OpcaoPesquisa::Inicio;
        f.fornecedor = QString::fromUtf8(fornecedor);
        f.grupo = QString::fromUtf8(grupo);
        EXPECT_EQ(codigos(f), QStringList{"133"});
    }
}

TEST_F(PesquisaProdutosTest, EmptyTextListsEveryProductByDescription) {
    FiltroPesquisa f;
    // As a person reads them: "ÁGUA" among the A's, not after Z.
    EXPECT_EQ(codigos(f),
              QStringList({"126", "123", "131", "132", "125", "127", "128", "124", "130", "129"}));
}

TEST_F(PesquisaProdutosTest, RowsCarryTheGridCellsAndColours) {
    FiltroPesquisa f;
    f.opcao = OpcaoPesquisa::Codigo;
    f.texto = "123";
    const std::vector<LinhaPesquisa> linhas = pesquisarProdutos(db(), f);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(celulasPesquisa(linhas[0]), QStringList({"000000000123", "ARROZ TIPO 1", "MERCEARIA",
                                                       "5.00", "8.00", "7.50", "0.00", "-2", ""}));

    GridModel grade;
    grade.setMaxCols(9);
    grade.setMaxRows(30); // an earlier search's rows go
    grade.setText(30, 1, "velho");
    f.opcao = OpcaoPesquisa::QualquerParte;
    f.texto = "ARROZ";
    ASSERT_EQ(preencherPesquisa(grade, db(), f), 3);
    EXPECT_EQ(grade.maxRows(), 3);
    EXPECT_EQ(grade.text(30, 1), "");
    EXPECT_EQ(grade.text(1, 2), "ARROZ TIPO 1");
    EXPECT_EQ(grade.text(2, 8), "0");
    EXPECT_EQ(grade.backColor(1, kColunaPromocao), QColor(0, 255, 0));
    EXPECT_EQ(grade.backColor(1, kColunaEstoque), QColor(0xFF, 0x80, 0x80));
    EXPECT_FALSE(grade.backColor(1, 5).isValid());
    for (int c = 1; c <= 9; ++c)
        EXPECT_FALSE(grade.backColor(2, c).isValid()) << c;
}

TEST_F(PesquisaProdutosTest, TheFirst200ByDescription) {
    Transaction t(db());
    for (int i = 0; i < 250; ++i)
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, PROMOCAOATIVA, ESTOQUEATUAL) "
                  "VALUES (?, ?, 0, 0)",
                  {codigoInterno(1000 + i), QString("ITEM %1").arg(249 - i, 3, 10, QChar('0'))});
    t.commit();
    FiltroPesquisa f;
    f.texto = "item";
    f.primeiros200 = true;
    const std::vector<LinhaPesquisa> linhas = pesquisarProdutos(db(), f);
    ASSERT_EQ(linhas.size(), 200u);
    EXPECT_EQ(linhas.front().descricao, "ITEM 000");
    EXPECT_EQ(linhas.back().descricao, "ITEM 199");
    f.primeiros200 = false;
    EXPECT_EQ(pesquisarProdutos(db(), f).size(), 250u);
    f.texto.clear();
    f.primeiros200 = true;
    EXPECT_EQ(pesquisarProdutos(db(), f).size(), 200u);
    // The code search has no limit to keep and finds one product anyway.
    f.opcao = OpcaoPesquisa::Codigo;
    f.texto = "1000";
    EXPECT_EQ(pesquisarProdutos(db(), f).size(), 1u);
}

TEST_F(PesquisaProdutosTest, CodeSearchFormatsTheFirst12Characters) {
    const struct {
        const char* texto;
        const char* codigo;
    } casos[] = {
        {"123", "000000000123"},
        {" 45 ", "000000000045"},
        {"0000000001234", "000000000123"},
        {"7891234567890", "789123456789"},
        {"ABC", "ABC"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(codigoPesquisado(c.texto), c.codigo) << c.texto;
}

TEST_F(PesquisaProdutosTest, PrefixAndCodeSearchesReadIndexes) {
    struct Caso {
        const char* nome;
        FiltroPesquisa filtro;
        QStringList indices; // any of them
    };
    auto filtro = [](OpcaoPesquisa o, const char* texto, bool limite, const char* fornecedor = "",
                     const char* grupo = "") {
        FiltroPesquisa f;
        f.opcao = o;
        f.texto = texto;
        f.primeiros200 = limite;
        f.fornecedor = fornecedor;
        f.grupo = grupo;
        return f;
    };
    const Caso casos[] = {
        {"prefixo", filtro(OpcaoPesquisa::Inicio, "ARR", false), {"PRODUTOS_DESCRICAO"}},
        {"prefixo 200", filtro(OpcaoPesquisa::Inicio, "ARR", true), {"PRODUTOS_DESCRICAO"}},
        {"todos 200", filtro(OpcaoPesquisa::Inicio, "", true), {"PRODUTOS_DESCRICAO"}},
        {"prefixo e fornecedor",
         filtro(OpcaoPesquisa::Inicio, "ARR", false, "ALFA"),
         {"PRODUTOS_FORNECEDOR", "PRODUTOS_DESCRICAO"}},
        {"prefixo e grupo",
         filtro(OpcaoPesquisa::Inicio, "ARR", false, "", "MERCEARIA"),
         {"PRODUTOS_GRUPO", "PRODUTOS_DESCRICAO"}},
        {"código", filtro(OpcaoPesquisa::Codigo, "123", false), {"PRODUTOS_CODIGO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ConsultaPesquisa q = consultaPesquisa(c.filtro);
        const PlanoConsulta p = db().plano(q.sql, q.valores);
        bool algum = false;
        for (const QString& i : c.indices)
            algum = algum || p.indices.contains(i);
        EXPECT_TRUE(algum) << p.texto.toStdString();
        EXPECT_FALSE(p.varreduras.contains("PRODUTOS")) << p.texto.toStdString();
        if (!db().onServer() && c.filtro.opcao == OpcaoPesquisa::Inicio) {
            EXPECT_FALSE(p.texto.contains("TEMP B-TREE")) << p.texto.toStdString();
        }
    }
}

} // namespace

namespace {

// The register over a new store with the products above, opened in Search mode.
class PesquisaJanelaTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        inserirProdutos(app().mercado());
        store.entrarComoGerente(QStringLiteral("11220001"));
        app().state.modo_novo_produto = 0;
        janela = std::make_unique<Form_Produtos>(app(), processos, etiquetas);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
    void TearDown() override { janela.reset(); }

    App& app() { return store.app(); }
    Grid& grade() { return *janela->grid_pesquisa; }
    QStringList codigos() {
        QStringList c;
        for (const QString& t : test::colunaDaGrade(grade(), 1))
            c << t.right(3);
        return c;
    }
    // The search as the operator types it.
    void digitar(int opcao, const QString& texto) {
        janela->Option1[opcao]->click();
        janela->Text2->clear();
        janela->Text2->setText(texto);
    }

    test::TestStore store;
    test::RecordingRunner processos;
    EtiquetasRegistradas etiquetas;
    std::unique_ptr<Form_Produtos> janela;
};

TEST_F(PesquisaJanelaTest, SearchesAsTheOperatorTypes) {
    Form_Produtos& w = *janela;
    ASSERT_EQ(w.modo(), Form_Produtos::Modo::Pesquisa);
    EXPECT_EQ(grade().maxRows(), 10); // entering Search mode lists every product
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);

    const struct {
        int opcao;
        const char* texto;
        QStringList esperado;
    } casos[] = {
        {1, "arroz", {"123", "131", "132"}},
        {0, "arroz", {"123", "131"}},
        {1, "D'AGUA", {"126", "125"}},
        {1, "50%", {"127"}},
        {2, "123", {"123"}},
        {2, "999", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        digitar(c.opcao, QString::fromUtf8(c.texto));
        EXPECT_EQ(codigos(), c.esperado);
    }
    // "&Pesquisar" runs it again: a product added meanwhile shows.
    app().mercado().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO) VALUES (?, ?)",
                         {codigoInterno(140), QStringLiteral("ARROZ NOVO")});
    digitar(0, "ARROZ");
    EXPECT_EQ(codigos(), QStringList({"140", "123", "131"}));
    w.Check3->setChecked(true);
    w.Command6->click();
    EXPECT_EQ(codigos(), QStringList({"140", "123", "131"}));
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(PesquisaJanelaTest, YellowRowKeepsThePromotionAndStockColours) {
    Form_Produtos& w = *janela;
    digitar(1, "ARROZ");
    ASSERT_EQ(grade().maxRows(), 3);
    const QColor amarelo(255, 255, 0);
    const QColor verde(0, 255, 0);
    const QColor vermelho(0xFF, 0x80, 0x80);

    QTest::keyClick(w.Text2, Qt::Key_Down);
    EXPECT_EQ(grade().activeRow(), 1);
    EXPECT_EQ(grade().activeCol(), 2);
    EXPECT_EQ(QApplication::focusWidget(), &grade());
    EXPECT_EQ(grade().backColor(1, 1), amarelo);
    EXPECT_EQ(grade().backColor(1, kColunaPromocao), verde);
    EXPECT_EQ(grade().backColor(1, kColunaEstoque), vermelho);

    QTest::keyClick(&grade(), Qt::Key_Down);
    EXPECT_EQ(grade().activeRow(), 2);
    EXPECT_FALSE(grade().backColor(1, 1).isValid());
    EXPECT_EQ(grade().backColor(1, kColunaPromocao), verde);
    EXPECT_EQ(grade().backColor(1, kColunaEstoque), vermelho);
    EXPECT_EQ(grade().backColor(2, 1), amarelo);
    EXPECT_EQ(grade().backColor(2, kColunaPromocao), amarelo);

    // Esc goes back to the search box, caret at the end.
    w.Text2->setCursorPosition(0);
    QTest::keyClick(&grade(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);
    EXPECT_EQ(w.Text2->cursorPosition(), 5);

    // A title click sorts by that column and keeps it as the grid's Tag.
    emit grade().horizontalHeader()->sectionClicked(kColunaEstoque - 1);
    EXPECT_EQ(grade().property("Tag").toInt(), kColunaEstoque);
    EXPECT_EQ(app().state.coluna_ordenacao, kColunaEstoque);
    EXPECT_EQ(test::colunaDaGrade(grade(), kColunaEstoque), QStringList({"-2", "0", "0"}));
    int amarelas = 0;
    for (int r = 1; r <= 3; ++r)
        amarelas += grade().backColor(r, 1) == amarelo;
    EXPECT_EQ(amarelas, 1);
}

TEST_F(PesquisaJanelaTest, TodosTicksEveryLabelMarkAndEnterOpensTheRecord) {
    Form_Produtos& w = *janela;
    digitar(1, "ARROZ");
    w.Check4->setChecked(true);
    EXPECT_EQ(test::colunaDaGrade(grade(), kColunaEtiqueta), QStringList({"1", "1", "1"}));
    w.Check4->setChecked(false);
    EXPECT_EQ(test::colunaDaGrade(grade(), kColunaEtiqueta), QStringList({"0", "0", "0"}));

    grade().setFocus();
    grade().setActiveCell(2, 2);
    QTest::keyClick(&grade(), Qt::Key_Return);
    EXPECT_EQ(w.modo(), Form_Produtos::Modo::Ficha);
}

TEST_F(PesquisaJanelaTest, AFailingSearchLeavesTheGridEmptyAndTheWindowUsable) {
    digitar(1, "ARROZ");
    ASSERT_EQ(grade().maxRows(), 3);
    Database& db = app().mercado();
    db.exec("ALTER TABLE PRODUTOS RENAME TO PRODUTOS_FORA");
    digitar(1, "ARROZA");
    EXPECT_EQ(grade().maxRows(), 0);
    db.exec("ALTER TABLE PRODUTOS_FORA RENAME TO PRODUTOS");
    digitar(1, "ARROZ");
    EXPECT_EQ(codigos(), QStringList({"123", "131", "132"}));
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

} // namespace
