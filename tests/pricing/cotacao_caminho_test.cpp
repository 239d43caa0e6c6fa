/*
 * Carries one quotation through its windows on a demo catalogue: a model is put in use, its lines
 * are built, two suppliers answer, and the offers are compared and grouped. Each window works on
 * what the earlier ones stored in the database, so the steps cannot be reordered. The windows are
 * opened by triggering the hub's menu actions and driven through their own controls. Expected
 * counts derive from the number of products stored.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/grid_model.h"
#include "pricing/COTACAO.h"
#include "pricing/COTACOES.h"
#include "pricing/cotacao.h"
#include "pricing/estcot.h"
#include "pricing/estcot2.h"
#include "pricing/estcot3.h"
#include "pricing/estcot4.h"
#include "pricing/janelas_precos.h"
#include "registers/loja_registros.h"
#include "setup/catalogo_demo.h"
#include "support/linhas_teste.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

using namespace kv;

namespace {

class CotacaoCaminhoTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it is checked
        // here before the database is used.
        if (HasFatalFailure()) return;
        gerarCatalogoDemo(db(), 40, app().clock().today());
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {"COTACOES", "estcot", "estcot2", "estcot3", "estcot4", "COTACAO"};
    }

    // Opens a window by triggering the hub action that the member pointer names, loading the hub
    // first if it is absent. The result is null when no window of that name is loaded or it is not
    // a W, so callers assert on it.
    template <class W> W* abrirPeloHub(QAction* COTACAO::*item, const char* nome) {
        auto* hub = qobject_cast<COTACAO*>(app().windows().loaded("COTACAO"));
        if (!hub) hub = mostrar<COTACAO>("COTACAO");
        (hub->*item)->trigger();
        return qobject_cast<W*>(app().windows().loaded(QString::fromLatin1(nome)));
    }

    // One supplier's offers typed line by line and saved.
    void responder(estcot2* w, const QString& fornecedor,
                   const std::function<QString(int)>& oferta) {
        // findText gives -1 for an absent name. The ASSERT leaves this helper but not the calling
        // test.
        const int i = w->Combo1->findText(fornecedor);
        ASSERT_GE(i, 0) << fornecedor.toStdString();
        w->Combo1->setCurrentIndex(i);
        w->VAI();
        // The bound is read after VAI has listed the lines; an offer returned as an empty string
        // leaves that line unpriced.
        for (int r = 1; r <= w->grade()->maxRows(); ++r)
            ASSERT_TRUE(editar(w->grade(), r, 5, oferta(r)));
        w->Command6[0]->click();
    }
};

// From the hub through every quotation window, as a buyer works: a model put in use, its list
// built from the catalogue with a free description, two suppliers' answers, the best prices
// with the dearer products flagged, and the winners grouped by supplier.
TEST_F(CotacaoCaminhoTest, FromTheModelToTheBestOffers) {
    auto* modelos = abrirPeloHub<COTACOES>(&COTACAO::escolher, "COTACOES");
    ASSERT_TRUE(modelos);
    ASSERT_TRUE(editar(modelos->GRID1, 1, 2, "FEIRA DE SABADO"));
    GridModel& celulas = modelos->GRID1->cells();
    // Model indexes count from zero, so (0, 0) is the tick box of grid row 1.
    ASSERT_TRUE(celulas.setData(celulas.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    modelos->Command1->click();
    EXPECT_EQ(cotacaoAtual(db()), "FEIRA DE SABADO");

    auto* montagem = abrirPeloHub<estcot>(&COTACAO::montar, "estcot");
    ASSERT_TRUE(montagem);
    EXPECT_EQ(montagem->windowTitle(), "Montagem da cotação - FEIRA DE SABADO");
    montagem->Command1->click();
    montagem->Option1[0]->click();
    montagem->Command2[1]->click();
    const int produtos = montagem->grid1->maxRows();
    ASSERT_EQ(produtos, db().scalar("SELECT COUNT(*) FROM PRODUTOS").toInt());
    montagem->Text1->setText("CARVAO VEGETAL 5KG");
    montagem->descricaoLivre();
    montagem->Command6[0]->click();
    const QList<LinhaCotacao> linhas = lerLinhasCotacao(db(), "FEIRA DE SABADO");
    // With 40 products the free line would be the 41st, and its code is that number, "41".
    ASSERT_EQ(linhas.size(), produtos + 1);
    EXPECT_EQ(linhas.last().codigo, QString::number(produtos + 1));

    const QStringList fornecedores = db().textos(
        "SELECT FANTASIA FROM FORNECEDORES WHERE FANTASIA <> '' ORDER BY UPPER(FANTASIA) LIMIT 2");
    ASSERT_EQ(fornecedores.size(), 2);
    auto* lancamento = abrirPeloHub<estcot2>(&COTACAO::lancar, "estcot2");
    ASSERT_TRUE(lancamento);
    // The first supplier is cheaper on everything but the first line, which only the second
    // prices, far above its cost; both price the free line alike.
    responder(lancamento, fornecedores[0], [&](int r) {
        return r == 1 ? QString() : r == produtos + 1 ? QStringLiteral("30") : QStringLiteral("1");
    });
    responder(lancamento, fornecedores[1], [&](int r) {
        return r == 1              ? QStringLiteral("9999")
               : r == produtos + 1 ? QStringLiteral("30")
                                   : QStringLiteral("2");
    });
    // Lines left without a price are stored too: with 40 products, 2 x 41 = 82 answers.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM COTACAO WHERE MODELO = 'FEIRA DE SABADO'").toInt(),
              2 * (produtos + 1));

    auto* melhores = abrirPeloHub<estcot3>(&COTACAO::melhores, "estcot3");
    ASSERT_TRUE(melhores);
    melhores->Check2->setChecked(true);
    melhores->Command2->click();
    Grid& g = *melhores->grid1;
    ASSERT_EQ(g.maxRows(), produtos + 1);
    ASSERT_EQ(g.maxCols(), 11);
    int primeiro = 0;
    // The row is searched by code, so the check does not depend on the order in which the grid
    // lists the lines.
    for (int r = 1; r <= g.maxRows(); ++r)
        if (g.text(r, 1) == linhas.first().codigo) primeiro = r;
    ASSERT_GT(primeiro, 0);
    EXPECT_EQ(g.text(primeiro, 11), "9999.00***");
    // Takes a row other than the first line's: row 2 if that line is on row 1, otherwise row 1.
    EXPECT_EQ(g.text(primeiro == 1 ? 2 : 1, 10), "1.00***");
    EXPECT_EQ(db().scalar("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = ?",
                          {linhas.first().codigo.left(12)})
                  .toInt(),
              3);

    auto* agrupados = abrirPeloHub<estcot4>(&COTACAO::agrupar, "estcot4");
    ASSERT_TRUE(agrupados);
    // One winner a line, the free line tied between both suppliers.
    EXPECT_EQ(agrupados->grid1->maxRows(), produtos + 2);
    EXPECT_EQ(test::colunaDaGrade(*agrupados->grid1, 1).filter(" --> ").size(), 2);
    agrupados->Command1->click();
    EXPECT_EQ(app().windows().loaded("estcot4"), nullptr);
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
}

} // namespace
