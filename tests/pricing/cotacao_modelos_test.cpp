/*
 * Covers the list of quotation models and the hub that leads to the quotation windows.
 * gravarModelos replaces the stored list as a whole, and the tests check what survives: one model
 * in use, the rows up to the first blank name, and the old list when the rewrite fails. The window
 * tests tick and type in the grid, save with Command1 and then look at the table, the messages and
 * whether the window is still loaded. One test saves from a second machine between the window's
 * read and its save.
 */
#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "pricing/COTACAO.h"
#include "pricing/COTACOES.h"
#include "pricing/cotacao.h"
#include "pricing/estcot.h"
#include "pricing/janelas_precos.h"
#include "registers/loja_registros.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kv;

namespace {

class CotacaoModelosTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {QStringLiteral("COTACOES"), QStringLiteral("COTACAO"),
                   QStringLiteral("estcot"),   QStringLiteral("estcot2"),
                   QStringLiteral("estcot3"),  QStringLiteral("estcot4")};
    }

    // The stored models as "name|in use", in their order.
    QStringList modelos() {
        return test::linhasDaConsulta(
            db(), QStringLiteral("SELECT NOME_DA_COTACAO, USANDO FROM COTACOES ORDER BY ORDEM"));
    }
    // Sets the tick through the cell model with the check-state role. Grid rows count from 1 and
    // model rows from 0, so linha 2 is index 1.
    static void marcar(Grid* g, int linha, bool marcado) {
        GridModel& m = g->cells();
        ASSERT_TRUE(m.setData(m.index(linha - 1, 0), marcado ? Qt::Checked : Qt::Unchecked,
                              Qt::CheckStateRole));
    }
    QStringList textos() { return store.dialogs().texts(); }
};

TEST_F(CotacaoModelosTest, ModelsAreRewrittenWithOneInUseUpToTheFirstEmptyName) {
    EXPECT_EQ(cotacaoAtual(db()), QString());
    gravarModelos(db(), {{"VELHO", true}});
    // The first ticked row wins: " Mercearia " keeps the 1 and "Bebidas" goes in as 0. The name
    // made of blanks counts as empty and ends the list, so "Depois do vazio" is not stored
    // although it has a name.
    gravarModelos(db(), {{"Hortifruti", false},
                         {" Mercearia ", true},
                         {"Bebidas", true},
                         {"   ", true},
                         {"Depois do vazio", true}});
    EXPECT_EQ(modelos(), QStringList({"Hortifruti|0", " Mercearia |1", "Bebidas|0"}));
    // The name in use is trimmed; the second ticked row is stored as not in use.
    EXPECT_EQ(cotacaoAtual(db()), QStringLiteral("Mercearia"));
    const QList<ModeloCotacao> lidos = lerModelos(db());
    ASSERT_EQ(lidos.size(), 3);
    EXPECT_TRUE(lidos.at(1).usando);
    EXPECT_FALSE(lidos.at(2).usando);

    // With no row ticked there is no current quotation, which reads as an empty name.
    gravarModelos(db(), {{"Sem uso", false}});
    EXPECT_EQ(cotacaoAtual(db()), QString());
}

TEST_F(CotacaoModelosTest, AFailedRewriteKeepsTheModels) {
    gravarModelos(db(), {{"A", true}, {"B", false}});
    // The refusal hits the second insert, when "C" has already gone in, so A and B survive only if
    // the rewrite is undone as a whole.
    test::recusar(db(), QStringLiteral("COTACOES"), QStringLiteral("INSERT"),
                  QStringLiteral("disco cheio"), QStringLiteral("NEW.NOME_DA_COTACAO = 'D'"));
    EXPECT_THROW(gravarModelos(db(), {{"C", true}, {"D", false}}), DbError);
    EXPECT_EQ(modelos(), QStringList({"A|1", "B|0"}));
}

TEST_F(CotacaoModelosTest, TheWindowListsTheModelsAndKeepsOneTicked) {
    gravarModelos(db(), {{"Hortifruti", false}, {"Mercearia", true}});
    // An older store may hold two ticked; the window shows the one the others use.
    db().exec(QStringLiteral("UPDATE COTACOES SET USANDO = '1'"));
    auto* w = mostrar<COTACOES>(QStringLiteral("COTACOES"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Manutenção das Cotações"));
    EXPECT_EQ(w->GRID1->text(0, 1), QStringLiteral("Usando"));
    EXPECT_EQ(w->GRID1->text(0, 2), QStringLiteral("Descrição da Cotação"));
    EXPECT_EQ(w->GRID1->text(1, 2), QStringLiteral("Hortifruti"));
    // Both rows are stored ticked; the grid keeps the tick of the first in order.
    EXPECT_TRUE(w->GRID1->isChecked(1, 1));
    EXPECT_FALSE(w->GRID1->isChecked(2, 1));
    EXPECT_GE(w->GRID1->maxRows(), 3);

    // Ticking a row takes the tick off the one that had it, so the save below finds a single tick,
    // on "Bebidas".
    marcar(w->GRID1, 2, true);
    EXPECT_FALSE(w->GRID1->isChecked(1, 1));
    EXPECT_TRUE(w->GRID1->isChecked(2, 1));
    ASSERT_TRUE(editar(w->GRID1, 3, 2, QStringLiteral("Bebidas")));
    marcar(w->GRID1, 3, true);
    EXPECT_FALSE(w->GRID1->isChecked(2, 1));
    // A name typed into the last row opens a new one.
    const int ultima = w->GRID1->maxRows();
    ASSERT_TRUE(editar(w->GRID1, ultima, 2, QStringLiteral("Limpeza")));
    EXPECT_EQ(w->GRID1->maxRows(), ultima + 1);

    w->Command1->click();
    EXPECT_EQ(textos(), QStringList());
    // The empty rows before "Limpeza" end the list.
    EXPECT_EQ(modelos(), QStringList({"Hortifruti|0", "Mercearia|0", "Bebidas|1"}));
    // A save that succeeds unloads the window and shows the stock window once.
    EXPECT_EQ(app().windows().loaded(QStringLiteral("COTACOES")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

TEST_F(CotacaoModelosTest, AFailedSaveIsToldAndTheWindowStays) {
    gravarModelos(db(), {{"Hortifruti", true}});
    auto* w = mostrar<COTACOES>(QStringLiteral("COTACOES"));
    ASSERT_TRUE(editar(w->GRID1, 2, 2, QStringLiteral("Mercearia")));
    test::recusar(db(), QStringLiteral("COTACOES"), QStringLiteral("INSERT"),
                  QStringLiteral("disco cheio"));
    w->Command1->click();
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().at(0).startsWith(QStringLiteral("Ocorreu o erro: ")))
        << textos().at(0).toStdString();
    EXPECT_TRUE(textos().at(0).contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(store.dialogs().messages.at(0).title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(modelos(), QStringList({"Hortifruti|1"}));
    // The window stays loaded after the failure, and the stock window is not shown.
    EXPECT_EQ(app().windows().loaded(QStringLiteral("COTACOES")), w);
    EXPECT_EQ(estoqueMostrado, 0);
}

TEST_F(CotacaoModelosTest, AReadOnlyOperatorChangesNoModel) {
    gravarModelos(db(), {{"Hortifruti", true}});
    app().state.nivel_operador = 0;
    auto* w = mostrar<COTACOES>(QStringLiteral("COTACOES"));
    EXPECT_FALSE(w->GRID1->isEditable());
    // setText writes from code even though the grid is not editable, so there is a change to save
    // and Command1 has to refuse it by the operator's level.
    w->GRID1->setText(2, 2, QStringLiteral("Mercearia"));
    w->Command1->click();
    EXPECT_EQ(textos(), QStringList({"Operador sem permissão para alterar produtos."}));
    EXPECT_EQ(modelos(), QStringList({"Hortifruti|1"}));
    EXPECT_EQ(app().windows().loaded(QStringLiteral("COTACOES")), w);
}

// The other machine saves its models after this window read them: this save is refused with
// the one message, the window stays with the other's models read again, and the name typed
// again over them is stored with them.
TEST_F(CotacaoModelosTest, ModelsAnotherMachineSavedSinceTheReadAreNotReplaced) {
    struct Caso {
        const char* nome;
        QList<ModeloCotacao> outra; // the models the other machine saves
        QStringList lidos;          // the window's rows after the refusal, "ticked|name"
        QStringList gravados;       // stored once "Bebidas" is typed below them and saved
    };
    // The first case adds a model and moves the tick. The second takes the tick away while the
    // name stays the same, so a comparison of names alone would miss it.
    const Caso casos[] = {
        {"modelo acrescentado",
         {{"Hortifruti", false}, {"Mercearia", true}},
         {"0|Hortifruti", "1|Mercearia"},
         {"Hortifruti|0", "Mercearia|1", "Bebidas|0"}},
        {"nenhum em uso", {{"Hortifruti", false}}, {"0|Hortifruti"}, {"Hortifruti|0", "Bebidas|0"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the table back to one ticked model before the window reads it, since the previous
        // case left its own rows.
        gravarModelos(db(), {{"Hortifruti", true}});
        auto* w = mostrar<COTACOES>(QStringLiteral("COTACOES"));
        ASSERT_TRUE(w);
        test::abrirJanela(w);
        store.dialogs().clear();
        // The second machine saves after the window has read its rows; done earlier, there would
        // be no conflict to detect.
        test::OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        Database& la = outra.app.mercado();
        // The third argument is the list as just read on that machine, so this save meets no
        // conflict and returns true.
        ASSERT_TRUE(gravarModelos(la, c.outra, lerModelos(la)));

        test::digitarNaCelula(w->GRID1, 2, 2, QStringLiteral("Limpeza"));
        w->Command1->click();
        EXPECT_EQ(textos(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(store.dialogs().messages.at(0).title, QStringLiteral("Pellaro Sistemas"));
        QStringList modelosDaOutra;
        for (const ModeloCotacao& m : c.outra)
            modelosDaOutra << m.nome + (m.usando ? QStringLiteral("|1") : QStringLiteral("|0"));
        EXPECT_EQ(modelos(), modelosDaOutra);
        EXPECT_EQ(app().windows().loaded(QStringLiteral("COTACOES")), w);
        QStringList linhas;
        // Rows with an empty name are skipped, as the grid has spare ones below the models.
        for (int r = 1; r <= w->GRID1->maxRows(); ++r)
            if (!w->GRID1->text(r, 2).isEmpty())
                linhas << w->GRID1->text(r, 1) + QLatin1Char('|') + w->GRID1->text(r, 2);
        EXPECT_EQ(linhas, c.lidos);

        // The first row below the other machine's models: row 3 in the first case, row 2 in the
        // second.
        test::digitarNaCelula(w->GRID1, int(c.outra.size()) + 1, 2, QStringLiteral("Bebidas"));
        w->Command1->click();
        // The messages were not cleared after the refusal, so the same single text means that the
        // second save raised none.
        EXPECT_EQ(textos(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(modelos(), c.gravados);
        EXPECT_EQ(app().windows().loaded(QStringLiteral("COTACOES")), nullptr);
    }
}

// A window of the hub that is someone else's, as it stands in for the test.
class JanelaDoHub final : public QWidget {};

TEST_F(CotacaoModelosTest, TheHubShowsEachWindowByNameAndLeavesForTheStockWindow) {
    // These three names are given plain widgets, so the hub is tested on showing a window by name
    // and not on what that window does.
    for (const char* nome : {"estcot2", "estcot3", "estcot4"})
        app().windows().add(QString::fromLatin1(nome), [] { return new JanelaDoHub; });
    auto* hub = mostrar<COTACAO>(QStringLiteral("COTACAO"));
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->windowTitle(), QStringLiteral("Cotações"));
    struct Item {
        QAction* acao;
        const char* objeto;
        const char* texto;
        const char* janela;
    };
    const Item itens[] = {{hub->escolher, "escolher", "&Escolher uma", "COTACOES"},
                          {hub->montar, "montar", "&Montar", "estcot"},
                          {hub->lancar, "lancar", "&Lançar preços", "estcot2"},
                          {hub->melhores, "melhores", "Melhores &preços", "estcot3"},
                          {hub->agrupar, "agrupar", "&Agrupar Fornecedores", "estcot4"}};
    for (const Item& i : itens) {
        EXPECT_EQ(i.acao->objectName(), QString::fromLatin1(i.objeto));
        EXPECT_EQ(i.acao->text(), QString::fromUtf8(i.texto));
        i.acao->trigger();
        QWidget* janela = app().windows().loaded(QString::fromLatin1(i.janela));
        ASSERT_TRUE(janela) << i.janela;
        EXPECT_TRUE(janela->isVisible()) << i.janela;
        EXPECT_FALSE(janela->isModal()) << i.janela;
        // The hub stays behind them.
        EXPECT_TRUE(hub->isVisible());
    }
    EXPECT_EQ(hub->sair->text(), QStringLiteral("&Sair"));
    // Leaving unloads the hub and shows the stock window, but a window opened from it stays, as
    // the check on estcot shows.
    hub->sair->trigger();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("COTACAO")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
    EXPECT_TRUE(app().windows().loaded(QStringLiteral("estcot"))->isVisible());
}

} // namespace
