#include "platform/db.h"
#include "platform/grid.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "registers/lsprod.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <vector>

using namespace kv;

namespace {

// The product picker opened by name over four products stored out of description order.
class LsprodTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        produto("000000000300", "4", "FEIJAO PRETO");
        produto("000000000100", "2", "arroz integral");
        produto("000000000200", "5", "ARROZ TIPO 1");
        produto("000000000400", "1", "CAFE");
        registrarJanelasRegistros(app(), processos, etiquetas);
        janelas = {QStringLiteral("lsprod")};
        app().state.codigo_produto_atual = QStringLiteral("999");
    }
    void produto(const char* codigo, const char* digito, const char* descricao) {
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO) "
                                 "VALUES (?, ?, ?)"),
                  {QString::fromLatin1(codigo), QString::fromLatin1(digito),
                   QString::fromLatin1(descricao)});
    }
    lsprod* abrir() {
        lsprod* w = mostrar<lsprod>(QStringLiteral("lsprod"));
        if (w) test::abrirJanela(w);
        return w;
    }
    bool fechado() { return app().windows().loaded(QStringLiteral("lsprod")) == nullptr; }
};

TEST_F(LsprodTest, OpensWithTheNewProductLineThenTheCatalogueByDescription) {
    lsprod* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Listagem de Produtos");
    EXPECT_EQ(test::linhasDaGrade(*w->GRID1),
              (QStringList{"(Cadastrar um novo produto)|x-x--x-x", "arroz integral|0000000001002",
                           "ARROZ TIPO 1|0000000002005", "CAFE|0000000004001",
                           "FEIJAO PRETO|0000000003004"}));
    EXPECT_EQ(app().state.codigo_produto_atual, "");
    EXPECT_EQ(w->GRID1->activeRow(), 1);
    EXPECT_EQ(w->GRID1->activeCol(), 1);
    EXPECT_EQ(w->GRID1->backColor(1, 1), QColor(255, 255, 0));
}

// The operator's keys: a letter goes to the first description that begins with it (none: the
// cursor stays), the yellow row follows the cursor; Enter hands over the line's code, the new
// product's mark on the first line, Esc nothing; each closes and shows the stock window.
TEST_F(LsprodTest, WalkLettersThenEnterOrEsc) {
    struct Caso {
        const char* nome;
        std::vector<Qt::Key> teclas;
        const char* entregue;
    };
    const Caso casos[] = {
        {"F then Enter", {Qt::Key_F, Qt::Key_Return}, "0000000003004"},
        {"a then Enter", {Qt::Key_A, Qt::Key_Enter}, "0000000001002"},
        {"C, Z (none), Enter", {Qt::Key_C, Qt::Key_Z, Qt::Key_Return}, "0000000004001"},
        {"arrow down then Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "0000000002005"},
        {"Enter on the first line", {Qt::Key_Return}, "x-x--x-x"},
        {"F then Esc", {Qt::Key_F, Qt::Key_Escape}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        app().state.codigo_produto_atual = QStringLiteral("999");
        if (QWidget* e = app().windows().loaded(QStringLiteral("Estoque"))) e->hide();
        const int mostrado = estoqueMostrado;
        lsprod* w = abrir();
        ASSERT_NE(w, nullptr);
        for (size_t i = 0; i + 1 < c.teclas.size(); ++i)
            test::tecla(c.teclas[i]);
        const int linha = w->GRID1->activeRow();
        EXPECT_EQ(w->GRID1->backColor(linha, 1), QColor(255, 255, 0));
        if (linha != 1) {
            EXPECT_NE(w->GRID1->backColor(1, 1), QColor(255, 255, 0));
        }
        test::tecla(c.teclas.back());
        EXPECT_EQ(app().state.codigo_produto_atual, QString::fromLatin1(c.entregue));
        EXPECT_TRUE(fechado());
        EXPECT_EQ(estoqueMostrado, mostrado + 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LsprodTest, DoubleClickHandsTheLineOver) {
    lsprod* w = abrir();
    ASSERT_NE(w, nullptr);
    test::duploCliqueCelula(w->GRID1, 3, 1);
    EXPECT_EQ(app().state.codigo_produto_atual, "0000000002005");
    EXPECT_TRUE(fechado());
}

// The whole catalogue is read along the description index, without a sort.
TEST_F(LsprodTest, ReadsTheDescriptionIndex) {
    const PlanoConsulta plano = db().plano(lsprod::consulta());
    EXPECT_TRUE(plano.indices.contains(QLatin1String("PRODUTOS_DESCRICAO")))
        << plano.texto.toStdString();
    if (!db().onServer()) {
        EXPECT_FALSE(plano.texto.contains(QLatin1String("TEMP B-TREE")))
            << plano.texto.toStdString();
    }
}

} // namespace
