#include "common/aguarde.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/janelas_precos.h"
#include "pricing/lstprofo.h"
#include "pricing/produtos_fornecedor.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/matricial_teste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kNomeLstprofo = QStringLiteral("lstprofo");

struct ProdutoLstprofo {
    const char* codigo;
    const char* descricao;
    double estoque;
    std::optional<double> minimo;
    const char* venda;
};

// Shortages: 011 below its minimum, 022 at it, 066 below it, 044 at its minimum of 0 and 055,
// without a minimum, below zero. 033 is above its minimum.
const ProdutoLstprofo kProdutosLstprofo[] = {
    {"789000000011", "ACUCAR 1KG", 5, 10, "4.50"},
    {"789000000022", "BISCOITO", 10, 10, "3"},
    {"789000000033", "CAFE 500G", 11, 10, "15"},
    {"789000000044", "DOCE DE LEITE", 0, 0, "7"},
    {"789000000055", "ERVILHA", -2, std::nullopt, "0"},
    {"789000000066", "ZIMBRO", 1, 5, "9.99"},
};

struct Link {
    int fornecedor;
    const char* produto;
    const char* custo;
    const char* data; // nullptr: NULL
};

// Written out of date order: 011 and the last product, 066, have several links of DOCES SUL.
const Link kLinks[] = {
    {1, "789000000011", "3", "2026-01-10"},   {1, "789000000011", "3.6", "2026-03-01"},
    {1, "789000000011", "3.2", "2026-02-01"}, {1, "789000000022", "0", "2026-02-15"},
    {1, "789000000033", "10", "2026-02-20"},  {1, "789000000044", "5", nullptr},
    {1, "789000000055", "1", "2026-01-05"},   {1, "789000000066", "8", "2026-03-05"},
    {1, "789000000066", "6", "2025-12-01"},   {2, "789000000011", "9.99", "2026-03-09"},
    {3, "789000000033", "12", "2026-01-01"},  {4, "789000000033", "11", "2026-02-01"},
    {4, "789000000055", "0.5", "2026-02-02"},
};

const QString kAcucar = "7890000000111|ACUCAR 1KG|3.60|5|01/03/2026|4.50|25.00|10||";
const QString kBiscoitoLstprofo = "7890000000222|BISCOITO|0.00|10|15/02/2026|3.00|0.00|10||";
const QString kCafeLstprofo = "7890000000333|CAFE 500G|10.00|11|20/02/2026|15.00|50.00|10||";
const QString kDoce = "7890000000444|DOCE DE LEITE|5.00|0||7.00|40.00|0||";
const QString kErvilha = "7890000000555|ERVILHA|1.00|-2|05/01/2026|0.00|0.00|||";
const QString kZimbro = "7890000000666|ZIMBRO|8.00|1|05/03/2026|9.99|24.88|5||";

class LstprofoTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        // 3 and 4 share a trade name (4 with blanks after it); 5 has none; 6 links nothing.
        const std::pair<int, const char*> fornecedores[] = {{1, "DOCES SUL"},
                                                            {2, "D'OURO ALIMENTOS"},
                                                            {3, "ATACADO CENTRAL"},
                                                            {4, "ATACADO CENTRAL  "},
                                                            {5, ""},
                                                            {6, "  BEBIDAS NORTE"}};
        for (const auto& [codigo, fantasia] : fornecedores)
            db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) VALUES (?, 'X', ?)",
                      {codigo, QString::fromLatin1(fantasia)});
        for (const ProdutoLstprofo& p : kProdutosLstprofo)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, "
                      "ESTOQUEMINIMO, PRECOVENDA) VALUES (?, ?, ?, ?, ?, ?)",
                      {QString::fromLatin1(p.codigo), QString::fromLatin1(p.codigo).right(1),
                       QString::fromLatin1(p.descricao), p.estoque,
                       p.minimo ? QVariant(*p.minimo) : QVariant(QMetaType(QMetaType::Double)),
                       dinheiro(p.venda)});
        for (const Link& l : kLinks)
            db().exec("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO, PRECOCUSTO, DATA) "
                      "VALUES (?, ?, ?, ?)",
                      {l.fornecedor, QString::fromLatin1(l.produto), dinheiro(l.custo),
                       l.data ? QVariant(QString::fromLatin1(l.data))
                              : QVariant(QMetaType(QMetaType::QString))});
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {kNomeLstprofo};
    }

    static QVariant dinheiro(const char* texto) {
        return Money::readNumber(QString::fromLatin1(texto)).toDb();
    }

    lstprofo* abrir() { return mostrar<lstprofo>(kNomeLstprofo); }
    static void listar(lstprofo* w, const QString& fornecedor, bool faltas) {
        w->Combo1->setCurrentIndex(w->Combo1->findText(fornecedor));
        ASSERT_EQ(w->Combo1->currentText(), fornecedor);
        w->Check1->setChecked(faltas);
        w->findChild<QPushButton*>("Command1")->click();
    }
};

TEST_F(LstprofoTest, TheWindowOffersEachTradeNameOnceSortedAndListsNothingYet) {
    lstprofo* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Listagem de Produtos por Fornecedor");
    QStringList nomes;
    for (int i = 0; i < w->Combo1->count(); ++i)
        nomes << w->Combo1->itemText(i);
    EXPECT_EQ(nomes,
              (QStringList{"ATACADO CENTRAL", "BEBIDAS NORTE", "D'OURO ALIMENTOS", "DOCES SUL"}));
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    EXPECT_EQ(w->Check1->text(), "Que estão na quantidade mínima (falta)");
    EXPECT_EQ(w->Label1->text(), "Fornecedor....");
    const QStringList titulos{"Código",     "Descrição", "Custo",   "Qt.Atual", "Últ.Compra",
                              "Venda Hoje", "%Luc",      "Qt.Mín.", "",         ""};
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(w->grade()->text(0, c), titulos.at(c - 1));
    EXPECT_EQ(w->grade()->objectName(), "GRID1");
    EXPECT_TRUE(w->grade()->isColHidden(9));
    EXPECT_TRUE(w->grade()->isColHidden(10));
    const std::pair<const char*, const char*> botoes[] = {
        {"Command1", "&Listar"}, {"Command2", "&Imprimir"}, {"Command3", "&Sair"}};
    for (const auto& [nome, texto] : botoes) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_EQ(b->text(), texto);
    }
    EXPECT_EQ(w->grade()->maxRows(), 0);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(LstprofoTest, EachProductOnceWithItsLatestLinkAndTheShortagesOnly) {
    struct Caso {
        const char* fornecedor;
        bool faltas;
        QStringList linhas;
    };
    const Caso casos[] = {
        // The cost, date and markup of the latest link, also for the list's last product.
        {"DOCES SUL", false, {kAcucar, kBiscoitoLstprofo, kCafeLstprofo, kDoce, kErvilha, kZimbro}},
        // At or below the minimum, 0 included; below zero with or without one.
        {"DOCES SUL", true, {kAcucar, kBiscoitoLstprofo, kDoce, kErvilha, kZimbro}},
        // Another supplier's link of the same product; an apostrophe in the name.
        {"D'OURO ALIMENTOS",
         false,
         {"7890000000111|ACUCAR 1KG|9.99|5|09/03/2026|4.50|-54.95|10||"}},
        {"D'OURO ALIMENTOS", true, {"7890000000111|ACUCAR 1KG|9.99|5|09/03/2026|4.50|-54.95|10||"}},
        // Both suppliers of the name, the latest link of either.
        {"ATACADO CENTRAL",
         false,
         {"7890000000333|CAFE 500G|11.00|11|01/02/2026|15.00|36.36|10||",
          "7890000000555|ERVILHA|0.50|-2|02/02/2026|0.00|0.00|||"}},
        {"ATACADO CENTRAL", true, {"7890000000555|ERVILHA|0.50|-2|02/02/2026|0.00|0.00|||"}},
        {"BEBIDAS NORTE", false, {}},
    };
    lstprofo* w = abrir();
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fornecedor) + (c.faltas ? " (faltas)" : ""));
        listar(w, QString::fromLatin1(c.fornecedor), c.faltas);
        EXPECT_EQ(test::linhasDaGrade(*w->grade()), c.linhas);
        EXPECT_EQ(w->tituloRelatorio(), QStringLiteral("Produtos de ") + c.fornecedor);
    }
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(LstprofoTest, TheMarkupIsOnCostAndZeroWithoutCostOrPrice) {
    struct Caso {
        const char* venda; // nullptr: none
        const char* custo;
        const char* markup;
    };
    const Caso casos[] = {
        {"4.5", "3.6", "25.00"}, {"9.99", "8", "24.88"}, {"4.5", "9.99", "-54.95"},
        {"0", "3", "0.00"},      {"3", "0", "0.00"},     {nullptr, "3", "0.00"},
        {"3", nullptr, "0.00"},  {"10", "3", "233.33"},
    };
    auto valor = [](const char* t) -> std::optional<Money> {
        if (!t) return std::nullopt;
        return Money::readNumber(QString::fromLatin1(t));
    };
    for (const Caso& c : casos)
        EXPECT_EQ(markupSobreCusto(valor(c.venda), valor(c.custo)), c.markup)
            << (c.venda ? c.venda : "-") << " / " << (c.custo ? c.custo : "-");
}

TEST_F(LstprofoTest, PrintingAnEmptyListAsksForRows) {
    lstprofo* w = abrir();
    ASSERT_NE(w, nullptr);
    w->setDestinoImpressao(pdf());
    w->findChild<QPushButton*>("Command2")->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Selecione as linhas que deseja imprimir"});
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(LstprofoTest, ASelectedBlockPrintsOnlyItsRowsOnTheMatrixPrinterAlsoForALowerCaseS) {
    lstprofo* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, "DOCES SUL", false);
    app().state.itens_configuracao[50] = QStringLiteral("s");
    w->grade()->selectBlock({2, 1, 3, 10});
    w->findChild<QPushButton*>("Command2")->click();

    // Condensed: 132 columns between ESC SI and ESC DC2.
    const QList<QByteArray> linhas{
        "7890000000222  BISCOITO                          0.00      10 15/02/2026     3.00    "
        "0.00      10 ",
        "7890000000333  CAFE 500G                        10.00      11 20/02/2026    15.00   "
        "50.00      10 "};
    const QByteArray pagina = test::paginaCondensada(
        "Produtos de DOCES SUL",
        "CODIGO         DESCRICAO                        CUSTO     QT. D.EMISSAO  "
        "   VENDA  % LUC. QT.MIN. ",
        linhas);
    EXPECT_EQ(impresso().toStdString(), pagina.toStdString());
    EXPECT_EQ(app().state.form_chamador, "Produtos de DOCES SUL");
    EXPECT_EQ(app().state.linha_inicial_impressao, 2);
    EXPECT_EQ(app().state.linha_final_impressao, 3);
    EXPECT_EQ(processos.runs.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(LstprofoTest, ASelectedBlockPrintsOnlyItsRowsOnTheGridPrint) {
    lstprofo* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, "DOCES SUL", false);
    w->setDestinoImpressao(pdf());
    w->grade()->selectBlock({2, 1, 3, 10});
    w->findChild<QPushButton*>("Command2")->click();
    const QString texto = test::textoDoPdf(pdf());
    esperarTrechos(texto, {"LOJA TESTE", "Produtos de DOCES SUL", "BISCOITO", "CAFE 500G",
                           "Últ.Compra", "Página"});
    EXPECT_FALSE(texto.contains("ACUCAR")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("ZIMBRO")) << texto.toStdString();
    EXPECT_TRUE(processos.runs.isEmpty());
}

TEST_F(LstprofoTest, WithoutASelectionTheWholeListPrints) {
    lstprofo* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, "D'OURO ALIMENTOS", false);
    w->setDestinoImpressao(pdf());
    w->findChild<QPushButton*>("Command2")->click();
    esperarTrechos(test::textoDoPdf(pdf()),
                   {"Produtos de D'OURO ALIMENTOS", "ACUCAR 1KG", "-54.95"});
}

TEST_F(LstprofoTest, SairShowsTheStockWindowAndClosesTheProgressWindow) {
    lstprofo* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, "DOCES SUL", false);
    ASSERT_NE(app().windows().loaded(QStringLiteral("aguarde")), nullptr);
    w->findChild<QPushButton*>("Command3")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(kNomeLstprofo), nullptr);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("aguarde")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

TEST_F(LstprofoTest, TheDataFunctionCountsTheLinksItReads) {
    qint64 contados = -1;
    int lidos = 0;
    const std::vector<ProdutoFornecedor> p = produtosDoFornecedor(
        db(), QStringLiteral(" DOCES SUL "), false, [&contados](qint64 n) { contados = n; },
        [&lidos] { ++lidos; });
    EXPECT_EQ(p.size(), 6u);
    EXPECT_EQ(contados, 9);
    EXPECT_EQ(lidos, 9);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(celulasProdutoFornecedor(p.back()).join(QLatin1Char('|')), kZimbro);
}

} // namespace
