/*
 * Runs the hand-over between listings and record windows against a test store whose window
 * registry is filled with small fake widgets. Going out, abrir_ficha_produto splits the code cell
 * and writes the shared run state, which the fake record copies when it is shown. Coming back,
 * retorno reads form_chamador to decide which loaded listing to show and rebuild. The fakes keep
 * what they saw in their own fields, because the run state can change again before the checks run.
 * The last test follows the progress window, whose step also lives in the run state.
 */
#include "common/aguarde.h"
#include "common/handover.h"
#include "support/test_store.h"

#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// The product record as the hand-over sees it: its first code field, what it found in the run
// state when shown, and a close right after it opened.
class FichaFalsa : public QWidget {
public:
    explicit FichaFalsa(App& app) : app_(app) {
        codigo = new QLineEdit(this);
        // abrir_ficha_produto knows this local class only as a QWidget, so the object name is its
        // way to the field.
        codigo->setObjectName(QStringLiteral("Text1(0)"));
    }
    QLineEdit* codigo;
    // A copy, not a reference: flags such as retornar_apos_gravar can be reset once the record
    // closes, and the live state would then no longer show what was handed over.
    RunState visto;
    QString codigoNoCampo;
    // Starts true so that the check fails if showEvent never ran.
    bool aguardeVisivel = true;
    bool modal = false;

protected:
    void showEvent(QShowEvent*) override {
        visto = app_.state;
        codigoNoCampo = codigo->text();
        aguardeVisivel = janelaAguarde(app_).isVisible();
        modal = isModal();
        // The hide is queued, so it runs in the event loop of the modal opening and ends it.
        // Hiding does not delete the widget, which the test still reads.
        QTimer::singleShot(0, this, &QWidget::hide);
    }

private:
    App& app_;
};

// The visto values are what the record sees, the depois values what remains after it closes. The
// test presets both return flags to 5, so a 5 here means the listing left that flag alone.
struct Abertura {
    const char* listagem;
    int vistoRetornar;
    int vistoRetorno;
    int depoisRetornar;
    int depoisModo;
};

class AberturaDaFicha : public ::testing::TestWithParam<Abertura> {};

TEST_P(AberturaDaFicha, HandsTheCodeAndTheListingsFlagsOverAndResetsThem) {
    const Abertura& k = GetParam();
    TestStore store;
    App& app = store.app();
    FichaFalsa* ficha = nullptr;
    app.windows().add("pproduto", [&] { return ficha = new FichaFalsa(app); });
    app.state.retornar_apos_gravar = 5; // values the listing must not touch stay
    app.state.retorno_cadastro = 5;

    abrir_ficha_produto(app, k.listagem, QStringLiteral("789100000001-5"));

    ASSERT_NE(ficha, nullptr);
    EXPECT_TRUE(ficha->modal);
    EXPECT_FALSE(ficha->aguardeVisivel);
    EXPECT_EQ(ficha->visto.form_chamador, k.listagem);
    // The first twelve characters go to codigo_grade_fixo; the digit after the hyphen is joined to
    // them, without the hyphen, for the full code 7891000000015.
    EXPECT_EQ(ficha->visto.codigo_grade_fixo, "789100000001");
    EXPECT_EQ(ficha->visto.codigo_produto_atual, "7891000000015");
    EXPECT_EQ(ficha->visto.codigo_para_ficha, "7891000000015");
    EXPECT_EQ(ficha->codigoNoCampo, "7891000000015");
    EXPECT_EQ(ficha->visto.modo_abertura, 1);
    EXPECT_EQ(ficha->visto.retornar_apos_gravar, k.vistoRetornar);
    EXPECT_EQ(ficha->visto.retorno_cadastro, k.vistoRetorno);
    EXPECT_EQ(app.state.retornar_apos_gravar, k.depoisRetornar);
    EXPECT_EQ(app.state.modo_abertura, k.depoisModo);
}

// The listing name doubles as the test name, so it must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Listagens, AberturaDaFicha,
    ::testing::Values(Abertura{"GERALPRD", 1, 5, 0, 0}, Abertura{"PRECALT", 1, 5, 0, 0},
                      Abertura{"Encalhe", 1, 5, 0, 0},
                      Abertura{"Form_ClientesEspeciais", 1, 5, 0, 0},
                      Abertura{"qtdAprd", 1, 5, 0, 1}, Abertura{"tbpcusto", 1, 1, 0, 1},
                      Abertura{"qtdMprd", 1, 1, 0, 1}, Abertura{"TABPVEND", 5, 1, 5, 1},
                      Abertura{"TABPVEN2", 5, 1, 5, 1}, Abertura{"LSTPROM", 5, 1, 5, 1},
                      Abertura{"POSINV", 5, 1, 5, 1}),
    [](const auto& info) { return std::string(info.param.listagem); });

TEST(FichaDoProduto, ShortCodeCellIsPaddedToTwelve) {
    TestStore store;
    App& app = store.app();
    app.windows().add("pproduto", [&] { return new FichaFalsa(app); });
    abrir_ficha_produto(app, "GERALPRD", "123-4");
    // Five characters plus seven blanks make twelve. The product code is then the unpadded 123-4
    // with the cell's last character, 4, appended.
    EXPECT_EQ(app.state.codigo_grade_fixo, "123-4       ");
    EXPECT_EQ(app.state.codigo_produto_atual, "123-44");
}

class ListagemFalsa : public QWidget, public RetornoListagem {
public:
    explicit ListagemFalsa(App& app) : app_(app) {}
    void reconstruirListagem() override {
        ++reconstrucoes;
        visivel = isVisible();
        fichaCarregada = app_.windows().loaded("pproduto") || app_.windows().loaded("PFORNEC") ||
                         app_.windows().loaded("PGRUPOS");
    }
    int reconstrucoes = 0;
    bool visivel = false;
    // The opposite starting values of visivel and fichaCarregada keep a listing that was never
    // rebuilt from passing.
    bool fichaCarregada = true;

private:
    App& app_;
};

struct Retorno {
    const char* chamador; // form_chamador as the caller left it
    const char* registro; // the record window returning
    const char* listagem; // the listing window of the registry
    bool carregada;       // the listing is loaded when the record returns
    int reconstrucoes;
};

class RetornoDaFicha : public ::testing::TestWithParam<Retorno> {};

TEST_P(RetornoDaFicha, ShowsAndRebuildsTheLoadedCallerOnceAfterTheRecordIsGone) {
    const Retorno& k = GetParam();
    TestStore store;
    App& app = store.app();
    ListagemFalsa* listagem = nullptr;
    int criadas = 0;
    app.windows().add(k.listagem, [&] {
        ++criadas;
        return listagem = new ListagemFalsa(app);
    });
    app.windows().add("Estoque", [] { return new QWidget; });
    app.windows().add(k.registro, [] { return new QWidget; });
    if (k.carregada) app.windows().window(k.listagem);
    app.windows().show(k.registro);
    app.state.form_chamador = k.chamador;

    retorno(app, k.registro);

    EXPECT_EQ(app.windows().loaded(k.registro), nullptr);
    EXPECT_TRUE(app.windows().loaded("Estoque")->isVisible());
    // A listing that was not loaded must stay that way: retorno may not create it just to rebuild
    // it.
    EXPECT_EQ(criadas, k.carregada ? 1 : 0);
    if (!k.carregada) return;
    EXPECT_EQ(listagem->reconstrucoes, k.reconstrucoes);
    if (k.reconstrucoes) {
        EXPECT_TRUE(listagem->visivel);
        EXPECT_FALSE(listagem->fichaCarregada);
    }
}

// Case does not matter in the caller: TbPcUsTo finds tbpcusto. The returning record does: tbpcusto
// is rebuilt after PFORNEC but not after pproduto.
INSTANTIATE_TEST_SUITE_P(Chamadores, RetornoDaFicha,
                         ::testing::Values(Retorno{"qtdMprd", "pproduto", "qtdMprd", true, 1},
                                           Retorno{"QTDAPRD", "pproduto", "qtdAprd", true, 1},
                                           Retorno{"GERALPRD", "pproduto", "GERALPRD", true, 1},
                                           Retorno{"TbPcUsTo", "PFORNEC", "tbpcusto", true, 1},
                                           Retorno{"geralgrp", "PGRUPOS", "GERALGRP", true, 1},
                                           Retorno{"tbpcusto", "pproduto", "tbpcusto", true, 0},
                                           Retorno{"", "pproduto", "qtdMprd", true, 0},
                                           Retorno{"qtdMprd", "pproduto", "qtdMprd", false, 0}));

TEST(Aguarde, BarGrowsByTheStepPerRowAndAnEmptyJobDividesNothing) {
    TestStore store;
    App& app = store.app();
    {
        // The step is the full width over the rows, 2015 / 403 = 5. The opening width of 15 is not
        // a base to add to: the first advance gives 5, not 20, and 403 advances give 2015.
        Progresso progresso(app, 403);
        aguarde& janela = janelaAguarde(app);
        EXPECT_TRUE(janela.isVisible());
        EXPECT_DOUBLE_EQ(janela.larguraBarra(), 15);
        EXPECT_DOUBLE_EQ(app.state.passo_progresso, 5);
        progresso.avancar();
        EXPECT_DOUBLE_EQ(janela.larguraBarra(), 5);
        for (int i = 1; i < 403; ++i)
            progresso.avancar();
        EXPECT_DOUBLE_EQ(janela.larguraBarra(), 2015);
    }
    EXPECT_FALSE(janelaAguarde(app).isVisible());
    {
        // The step still reads 5 because the job before left it there, so this block relies on
        // running second.
        Progresso vazio(app, 0);
        EXPECT_DOUBLE_EQ(app.state.passo_progresso, 5);
        EXPECT_DOUBLE_EQ(janelaAguarde(app).larguraBarra(), 15);
    }
    EXPECT_EQ(janelaAguarde(app).findChild<QWidget*>("Frame1")->property("title").toString(),
              "Aguarde...");
}

} // namespace
