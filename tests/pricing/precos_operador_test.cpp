/*
 * Drives the pricing windows of a store by menu picks, keystrokes and button clicks, then compares
 * what the database holds with what the window shows. SetUp inserts two products and builds the
 * stock window; menu() picks an entry of its menu bar and hands back the window that opened, and
 * the test carries on from there. Prices are stored in ten-thousandths, so 10.00 reads as 100000
 * in a query. The base fixture provides the database, clock, dialogs and application state that
 * the tests lean on.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/COTACAO.h"
#include "pricing/LESSCOST.h"
#include "pricing/arredondamento.h"
#include "pricing/cotacao.h"
#include "pricing/estcot.h"
#include "pricing/janelas_precos.h"
#include "pricing/lrejperc.h"
#include "pricing/reg_arre.h"
#include "pricing/schema.h"
#include "registers/loja_registros.h"
#include "startup/Estoque.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {
namespace {

// The pricing windows that store what the operator types, each walked once along its main path:
// opened from the stock window's menu, typed key by key, saved with a click.
class PrecosOperadorTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // An ASSERT that fails inside the base SetUp only returns from that function, so the
        // failure is checked here before the database is used.
        if (HasFatalFailure()) return;
        db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'BEBIDAS')");
        produto("101", "SUCO DE UVA", "6", "10");
        produto("102", "AGUA MINERAL", "2", "4.47");
        store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)));
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {QStringLiteral("lrejperc"), QStringLiteral("LESSCOST"),
                   QStringLiteral("reg_arre"), QStringLiteral("estcot"), QStringLiteral("COTACAO")};
        // Operator 1: the stock window takes the level from these rights.
        app().state.direitos_operador_1 = QStringLiteral("1111");
        // The Estoque constructor is given *copia_, so this object has to exist first.
        copia_ = std::make_unique<CopiaUnica>(app().paths());
        estoque_ = std::make_unique<Estoque>(app(), processos, *copia_);
    }
    void TearDown() override {
        // The window was built on app() and processos from the base fixture, so it goes before the
        // base is torn down. reset() on a null pointer does nothing, which covers a SetUp that
        // returned early.
        estoque_.reset();
        LojaRegistros::TearDown();
    }

    void produto(const char* codigo, const char* descricao, const char* custo, const char* venda) {
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                  "PRECOVENDA, PRECOCOMPRA, CLIENTE_MAIS, ESTOQUEATUAL, FORNECEDOR, METODO, "
                  "IMPRESSO, ETIQUETAS, PROMOCAOATIVA, PRECOPROMOCAO, PERCENTUALLUCRO) "
                  "VALUES (?, '7', ?, 'BEBIDAS', 'UN', ?, ?, 0, 5, 'ACME', 0, 1, 0, 0, 0, 0)",
                  {QString::fromLatin1(codigo), QString::fromLatin1(descricao),
                   Money::readNumber(QString::fromLatin1(venda)).toDb(),
                   Money::readNumber(QString::fromLatin1(custo)).toDb()});
    }

    // The entry of `janela`'s menu bar (the stock window's when none), then the window it opened.
    template <class W>
    W* menu(const QStringList& caminho, const QString& nome, QWidget* janela = nullptr) {
        escolherMenu(janela ? janela : estoque_.get(), caminho);
        // The cast gives nullptr both when no window of that name is loaded and when it is of
        // another class; the tests assert on the result before touching a control.
        auto* w = qobject_cast<W*>(app().windows().loaded(nome));
        if (w) abrirJanela(w);
        return w;
    }

    // Rows come in code order, 101 before 102, while the lrejperc grid lists by description with
    // AGUA MINERAL (102) first. The same two prices therefore stand in opposite order in the two
    // checks.
    QStringList vendas() {
        return linhasDaConsulta(
            db(), "SELECT COD_PRODUTO, PRECOVENDA FROM PRODUTOS ORDER BY COD_PRODUTO");
    }

private:
    // Members are destroyed in reverse order of declaration, so copia_ stays above estoque_, which
    // was constructed with it.
    std::unique_ptr<CopiaUnica> copia_;
    std::unique_ptr<Estoque> estoque_;
};

TEST_F(PrecosOperadorTest, ReajusteTypedPercentIsComputedStoredAndShown) {
    auto* w =
        menu<lrejperc>({"Diversos", "Reajustar preços em percentual"}, QStringLiteral("lrejperc"));
    ASSERT_NE(w, nullptr);
    clicar(w, QStringLiteral("&Listar"));
    ASSERT_EQ(w->grade()->maxRows(), 2);
    // The progress window took the focus; on a display the window manager gives it back.
    abrirJanela(w);
    escolherNaCaixa(w->Combo2, QStringLiteral("Para menos"));
    digitarNaCaixa(w->Text1, QStringLiteral("10,5"), Qt::Key_unknown);
    clicar(w, QStringLiteral("&Reajustar preços usando -->"));
    // 10.5 percent down multiplies by 0.895: 4.47 gives 4.00065, shown as 4.00, and 10.00 gives
    // 8.95.
    EXPECT_EQ(colunaDaGrade(*w->grade(), 6), (QStringList{"4.00", "8.95"}));
    // The question comes up during the click on Gravar, so the answer has to be waiting
    // beforehand.
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"ATENÇÃO, ESTA OPÇÃO VAI ALTERAR OS PREÇOS DE VENDA DOS PRODUTOS "
                          "ACIMA, DEVO CONTINUAR?"});
    // The rounded price is what gets stored: 40000 for AGUA MINERAL, with nothing left of the
    // 0.00065.
    EXPECT_EQ(vendas(), (QStringList{"101|89500", "102|40000"}));
    // Read again: the stored prices are what the list shows.
    EXPECT_EQ(colunaDaGrade(*w->grade(), 5), (QStringList{"4.00", "8.95"}));
}

TEST_F(PrecosOperadorTest, MenorCustoTypedPeriodIsKeptAndListed) {
    auto* w = menu<LESSCOST>({"Relatórios", "Menor preço de custo"}, QStringLiteral("LESSCOST"));
    ASSERT_NE(w, nullptr);
    // Six digits without separators are expanded by the box, 010126 to 01/01/2026, while the
    // second box gets the full form. Both reach INTERVALO as year-month-day.
    digitarNaCaixa(w->TEXT1[0], QStringLiteral("010126"));
    digitarNaCaixa(w->TEXT1[1], QStringLiteral("31/03/2026"));
    EXPECT_EQ(w->TEXT1[0]->text(), "01/01/2026");
    clicar(w, QStringLiteral("&Listar "));
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT DATA1, DATA2 FROM INTERVALO"),
              QStringList{"2026-01-01|2026-03-31"});
    EXPECT_EQ(store.dialogs().texts(), QStringList());
}

TEST_F(PrecosOperadorTest, ArredondamentoTypedRuleIsStoredAndShown) {
    auto* w = menu<reg_arre>({"Diversos", "Programar Arredondamento"}, QStringLiteral("reg_arre"));
    ASSERT_NE(w, nullptr);
    clicar(w, QStringLiteral("&Incluir"));
    // The new row's first cell takes the keys at once.
    teclar(QStringLiteral("91"));
    // Keys go to whatever holds the focus: Tab moves from the TEM cell to the SERA cell, and
    // Return ends the entry.
    tecla(Qt::Key_Tab);
    teclar(QStringLiteral("99"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(store.dialogs().texts(), QStringList());
    Database banco;
    // The rule is read through a Database opened here and not through the window, so a row that
    // had only reached the grid would fail the test.
    ASSERT_TRUE(abrirArredonda(banco, app().paths(), nullptr));
    EXPECT_EQ(linhasDaConsulta(banco, "SELECT TEM, SERA FROM ARREDONDAMENTO"),
              QStringList{"91|99"});
    EXPECT_EQ(linhasDaGrade(*w->vaSpread1), QStringList{"91|99"});
}

TEST_F(PrecosOperadorTest, MontagemDaCotacaoTypedListIsStoredAndShown) {
    // The model is stored before COTACAO opens, because the list saved at the end is filed under
    // its name.
    ASSERT_TRUE(gravarModelos(db(), {{QStringLiteral("Semanal"), true}}));
    auto* cotacao = menu<COTACAO>({"Diversos", "Cotação de preços"}, QStringLiteral("COTACAO"));
    ASSERT_NE(cotacao, nullptr);
    auto* w = menu<estcot>({"Montar"}, QStringLiteral("estcot"), cotacao);
    ASSERT_NE(w, nullptr);
    clicar(w, QStringLiteral("&Listar do cadastro"));
    clicar(w, QStringLiteral("Todos"));
    clicar(w, QStringLiteral("&Adicionar à lista abaixo"));
    ASSERT_EQ(w->grid1->maxRows(), 2);
    digitarNaCaixa(w->Text1, QStringLiteral("SACOLA PLASTICA"), Qt::Key_Return);
    // The cell is left by the click on the button.
    digitarNaCelula(w->grid1, 1, 2, QStringLiteral("AGUA MINERAL 500ML"), Qt::Key_unknown);
    clicar(w, QStringLiteral("&Gravar a listagem de produtos"));
    EXPECT_EQ(store.dialogs().texts(), QStringList());
    // CODIGO joins code and digit, so 102 with 7 makes 1027. SACOLA PLASTICA was typed and matches
    // no product; it carries 3, the same number as its line. The retyped description takes the
    // place of AGUA MINERAL under the same code.
    EXPECT_EQ(
        linhasDaConsulta(db(), "SELECT LINHA, CODIGO, PRODUTO FROM COTACAOPROD "
                               "WHERE MODELO = 'Semanal' ORDER BY LINHA"),
        (QStringList{"1|1027|AGUA MINERAL 500ML", "2|1017|SUCO DE UVA", "3|3|SACOLA PLASTICA"}));
    EXPECT_EQ(colunaDaGrade(*w->grid1, 2),
              (QStringList{"AGUA MINERAL 500ML", "SUCO DE UVA", "SACOLA PLASTICA"}));
}

} // namespace
} // namespace kv::test
