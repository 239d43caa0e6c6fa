/*
 * Drives the stock window through its menus, timers and activations and checks what the operator
 * would see, the state handed to other windows and the audit lines left behind. Most tests put
 * products, configuration items and an operator in place, then call abrir(), which loads the
 * window and activates it once; a later ativar() makes it read them again. Windows opened from the
 * menu are replaced by registered fakes, and message boxes are collected by the store's scripted
 * dialogs. The fixture marks the day's pass as done, so the tests of that pass first set the
 * recorded day back.
 */
#include "startup/CONFDATA.h"
#include "startup/Estoque.h"
#include "startup/financ.h"
#include "startup/janelas_principais.h"
#include "startup/manutencao_diaria.h"

#include "startup/loja_janelas.h"
#include "support/operador.h"
#include "support/paginas_abertas.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace kv;
using kv::test::LojaJanelas;

namespace {

// Expected state of a menu entry; habilitado counts for nothing when visivel is false.
struct Estado {
    bool visivel;
    bool habilitado;
};
// VE is visible and enabled, VD visible but disabled.
constexpr Estado VE{true, true};
constexpr Estado VD{true, false};
// A hidden entry: Qt reports every hidden action as disabled, so only the visibility counts.
constexpr Estado H{false, false};

// Qt destroys a window given to deleteLater when its DeferredDelete event is handled. The tests
// run outside an event loop, so they deliver those events by hand before asking whether a window
// is gone.
void processarExclusoes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The clock starts on 10 March 2026 at 9:30. The constructor's parameters let derived fixtures
// drop drive C or keep the databases in real files.
class EstoqueTest : public LojaJanelas {
protected:
    explicit EstoqueTest(bool driveC = true, kv::test::Bancos bancos = kv::test::Bancos::DaExecucao)
        : LojaJanelas(driveC, QDateTime(QDate(2026, 3, 10), QTime(9, 30)), bancos) {}

    void SetUp() override {
        LojaJanelas::SetUp();
        // The day's pass is done: the activation asks nothing.
        ASSERT_TRUE(gravarInventDad(app(), store.clock().today()));
    }

    // This copy's program lock, taken at the first use as the program takes it at its start.
    const CopiaUnica& copia() {
        // Later calls return the same lock, so windows opened one after another in a test belong
        // to one copy of the program.
        if (!copia_) copia_ = std::make_unique<CopiaUnica>(app().paths());
        return *copia_;
    }

    // The window loaded and activated once.
    std::unique_ptr<Estoque> abrir() {
        // The window is activated by a direct call and never shown here. Its children therefore
        // report isVisible() as false whatever their own state, which is why the tests ask
        // isHidden() about frames and labels.
        auto w = std::make_unique<Estoque>(app(), processos, copia());
        w->ativar();
        return w;
    }

    // The path joins the captions from the menu bar down with a bar and keeps their ampersands. It
    // names the entry even when the caption on screen has changed.
    static void esperarEstado(const Estoque& w, const QString& caminho, Estado e) {
        SCOPED_TRACE(caminho.toStdString());
        QAction* a = w.acao(caminho);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isVisible(), e.visivel);
        if (e.visivel) {
            EXPECT_EQ(a->isEnabled(), e.habilitado);
        }
    }

    // As a member the lock outlives the windows that tests keep in local variables; resetting it
    // stands for the end of the program.
    std::unique_ptr<CopiaUnica> copia_;
};

TEST_F(EstoqueTest, MenuStatesByOperator) {
    // With an empty product table the product entries would be disabled for every operator and
    // hide the differences between rights.
    for (int i = 0; i < 3; ++i)
        produto(QStringLiteral("00000000000%1").arg(i));
    // These four items bring into view entries that would otherwise be hidden, such as the
    // exporter with item 82, so that the operator's rights alone decide the rest.
    item(28, "S");
    item(77, "S");
    item(82, "S");
    item(112, "S");

    struct Operador {
        const char* nome;
        QString digitos;
        int estoque;
        int nivel;
    };
    // estoque is the access value given to operador(), nivel the level expected in the state once
    // the window is active.
    const Operador operadores[] = {
        {"full rights", "11111111", 2, 2},
        {"level 0", "11100000", 0, 0},
        {"profile 13 at level 2", "10130001", 2, 2},
    };
    struct Linha {
        QString caminho;
        Estado estados[3];
    };
    // The three states follow the order of the operators above. Each entry is judged by itself:
    // for the third operator the maintenance menu is disabled while the entries inside it stay
    // enabled.
    const Linha linhas[] = {
        {"&Cadastros", {VE, VD, VE}},
        {"&Cadastros|&Fornecedores", {VE, VE, VE}},
        {"&Cadastros|&Grupos", {VE, VE, VD}},
        {"&Cadastros|&Produtos", {VE, VE, VE}},
        {"&Cadastros|Produtos Simpli&ficados", {VE, VE, VE}},
        {"&Pesquisa", {VE, VE, VE}},
        {"&Pesquisa|&Grupos", {VE, VE, VD}},
        {"&Pesquisa|&Produtos", {VE, VE, VE}},
        {"&Pesquisa|Clientes &Especiais", {H, H, H}},
        {"&Diversos", {VE, VE, VE}},
        {"&Diversos|Nota de Entrada usando &XML", {VE, VE, VE}},
        {"&Diversos|Nota de &Saída", {VE, VE, VD}},
        {"&Diversos|Movimento entre o &Depósito e o Salão", {VE, VE, VD}},
        {"&Diversos|&Controle de Pedidos", {VE, VE, VD}},
        {"&Diversos|Lançar &Balanço", {VE, H, VD}},
        {"&Diversos|C&otação de preços", {VE, VE, VD}},
        {"&Diversos|Alteração por &Lote", {VE, VE, VE}},
        {"&Diversos|&Reajustar preços em percentual", {VE, VD, VD}},
        {"&Diversos|Programar Arr&edondamento", {VE, VD, VD}},
        {"&Diversos|Motivos, sa&zonalidades e chamadas", {VE, VD, VD}},
        {"&Diversos|&Mudar alíquotas dos produtos", {VE, VD, VD}},
        {"&Diversos|Criar/Al&terar Alíquotas", {VE, VD, VD}},
        {"&Diversos|Definir a &impressora para gôndola", {VE, VE, VD}},
        {"&Diversos|Cancelar &venda pelo cupom", {VE, VD, VD}},
        {"&Diversos|E&xportar para contabilidade", {VE, VE, VD}},
        {"&Diversos|Trocar Código dos produtos", {H, H, H}},
        {"&Diversos|M&anutenção", {VE, VE, VD}},
        {"&Diversos|M&anutenção|&Reduzir tamanho da estatística", {VE, H, VE}},
        {"&Diversos|M&anutenção|Ár&ea de download", {VE, VE, VE}},
        {"&Diversos|&Transportadora", {H, H, H}},
        {"&Relatórios", {VE, VE, VD}},
        {"&Relatórios|Relatórios &X", {H, H, H}},
        {"&Relatórios|&Fornecedores de um Produto", {VE, VE, VE}},
        {"&Relatórios|Preços Promoc&ionais", {H, H, H}},
        {"&Relatórios|Do Depósito pa&ra o Salão", {VE, VE, VE}},
        {"&Listagem", {H, H, H}},
        {"&Listagem|&Grupos", {VE, VE, VD}},
        {"Ch&eques", {H, H, H}},
        {"E&xportador", {VE, VE, VD}},
        {"&Financeiro", {VE, VE, VD}},
        {"Sa&ir", {VE, VE, VE}},
        {"&Saídas", {H, H, H}},
    };
    for (int o = 0; o < 3; ++o) {
        SCOPED_TRACE(operadores[o].nome);
        operador(operadores[o].digitos, operadores[o].estoque);
        // Declared inside the loop, so each operator gets a newly loaded window and the previous
        // one is gone first.
        const auto w = abrir();
        ASSERT_TRUE(w->carregado());
        EXPECT_EQ(app().state.nivel_operador, operadores[o].nivel);
        for (const Linha& l : linhas)
            esperarEstado(*w, l.caminho, l.estados[o]);
    }
}

TEST_F(EstoqueTest, TheAccessRowRaisesALevelZeroOperatorToLevelTwo) {
    produto("000000000123");
    // The digits are those of the level 0 operator in the test above; the access value of 2
    // instead of 0 makes the difference. The entries checked below were disabled or hidden for
    // that operator.
    operador("11100000", 2);
    const auto w = abrir();
    EXPECT_EQ(app().state.nivel_operador, 2);
    for (const char* c :
         {"&Cadastros", "&Diversos|Lançar &Balanço", "&Diversos|Cancelar &venda pelo cupom",
          "&Diversos|M&anutenção|&Reduzir tamanho da estatística"})
        esperarEstado(*w, c, VE);
}

TEST_F(EstoqueTest, EveryEntryHasItsCaptionInTheMenuBar) {
    const auto w = abrir();
    // actions() also returns hidden entries, so "&Listagem" and "&Saídas" belong in the expected
    // list.
    const QList<QAction*> barra = w->menuBar()->actions();
    QStringList topo;
    for (QAction* a : barra)
        topo << a->text();
    EXPECT_EQ(topo, QStringList({"&Cadastros", "&Pesquisa", "&Diversos", "&Relatórios", "&Listagem",
                                 "Ch&eques", "E&xportador", "&Financeiro", "Sa&ir", "&Saídas"}));
    QStringList balanco;
    for (QAction* a : w->acao("&Diversos|Lançar &Balanço")->menu()->actions())
        balanco << a->text();
    // The third caption belongs to the entry whose path says "Simples Salão/&Depósito": its text
    // depends on item 28, which is not set here.
    EXPECT_EQ(balanco, QStringList({"&Simples", "Simples por &Listagem", "Simples &Depósito",
                                    "Por &Equipe"}));
    EXPECT_TRUE(w->acao("&Saídas|-")->isSeparator());
    // The counts take in separators and hidden entries, so adding either to these menus changes
    // them.
    EXPECT_EQ(w->acao("&Diversos")->menu()->actions().size(), 20);
    EXPECT_EQ(w->acao("&Relatórios")->menu()->actions().size(), 24);
}

TEST_F(EstoqueTest, NoProductDisablesTheProductEntries) {
    operador("11111111", 2);
    auto w = abrir();
    // Passing the entry's own visibility back leaves only the enabled flag under test, whether or
    // not the configuration shows the entry.
    for (const char* c :
         {"&Pesquisa|&Produtos", "&Diversos", "&Diversos|Lançar &Balanço",
          "&Diversos|C&otação de preços", "&Relatórios|&Fornecedores de um Produto", "&Relatórios"})
        esperarEstado(*w, c, {w->acao(c)->isVisible(), false});
    esperarEstado(*w, "&Cadastros", VE);
    produto("000000000123");
    // The new product counts from the next activation on, without loading the window again.
    w->ativar();
    for (const char* c :
         {"&Pesquisa|&Produtos", "&Diversos", "&Diversos|Lançar &Balanço", "&Relatórios"})
        esperarEstado(*w, c, VE);
}

TEST_F(EstoqueTest, ConfigurationItemsShowAndHideEntries) {
    produto("000000000123");
    struct Caso {
        const char* nome;
        int item;
        QString valor;
        QString caminho;
        Estado estado;
    };
    // The items differ in how their text is read: a small "s" is enough for 28 and 82 but not for
    // 77 and 112. Item 29 goes by its last character, so "  1" with leading blanks still hides the
    // printer entry. The doubled backslashes are C++ escapes: the share reads as two backslashes,
    // the server, one backslash and the folder.
    const Caso casos[] = {
        {"112 S shows the simplified register", 112, "S", "&Cadastros|Produtos Simpli&ficados", VE},
        {"112 compared as written", 112, "s", "&Pesquisa|Produtos Simpli&ficados", H},
        {"112 empty", 112, "", "&Cadastros|Produtos Simpli&ficados", H},
        {"28 upper-cased", 28, "s", "&Relatórios|Do Depósito pa&ra o Salão", VE},
        {"28 empty", 28, "", "&Diversos|Movimento entre o &Depósito e o Salão", H},
        {"29 empty keeps the printer entry", 29, "", "&Diversos|Definir a &impressora para gôndola",
         VE},
        {"29 ending in 1 hides it", 29, "  1", "&Diversos|Definir a &impressora para gôndola", H},
        {"29 ending in 3", 29, "3", "&Diversos|Definir a &impressora para gôndola", VE},
        {"77 S", 77, "S", "&Diversos|E&xportar para contabilidade", VE},
        {"77 compared as written", 77, "s", "&Diversos|E&xportar para contabilidade", H},
        {"82 upper-cased", 82, "s", "E&xportador", VE},
        {"82 empty", 82, "", "E&xportador", H},
        {"46 network share", 46, "\\\\SERVIDOR\\DADOS", "&Relatórios|Si&tuação do Estoque", VD},
        {"46 share: no archive", 46, "\\\\SERVIDOR\\DADOS",
         "&Diversos|M&anutenção|Compactar/Descompactar &arquivos do movimento|&Compactar movimento",
         VD},
        {"46 local folder", 46, "C:\\TORVALE\\", "&Relatórios|Si&tuação do Estoque", VE},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clearing the items first keeps a value from one case out of the next.
        app().state.itens_configuracao.clear();
        item(c.item, c.valor);
        const auto w = abrir();
        esperarEstado(*w, c.caminho, c.estado);
    }

    // This setup line brings up a report entry that stays hidden for all three operators in the
    // rights test.
    app().state.setup_linha84 = "S";
    item(28, "N");
    const auto w = abrir();
    esperarEstado(*w, "&Relatórios|Relatórios &X", VE);
    EXPECT_EQ(w->acao("&Diversos|Lançar &Balanço|Simples Salão/&Depósito")->text(),
              "Simples &Depósito");
    // Blanks around the letter and its case are ignored for item 28, and the caption changes at
    // the next activation of the same window.
    item(28, " s ");
    w->ativar();
    EXPECT_EQ(w->acao("&Diversos|Lançar &Balanço|Simples Salão/&Depósito")->text(),
              "Simples Salão/&Depósito");
}

TEST_F(EstoqueTest, CaptionAndTimers) {
    struct Caso {
        bool promocao;
        QString item61;
        QString titulo;
    };
    // With both notices the caption uses a different wording, not the two single ones joined, so
    // each combination has its own text.
    const Caso casos[] = {
        {false, "N", "Controle de Estoque"},
        {true, "", "Controle de Estoque  ***** EXISTEM PRODUTOS EM PROMOÇÃO *****"},
        {false, "s", "Controle de Estoque * CARGA AUTOMÁTICA LIGADA *"},
        {true, "S",
         "Controle de Estoque * EXISTEM PRODUTOS EM PROMOÇÃO * CARGA AUTOMÁTICA LIGADA *"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        // Each case starts from an empty table so that it can insert the same product again, with
        // or without its promotion.
        app().mercado().exec("DELETE FROM PRODUTOS");
        produto("000000000123", c.promocao ? 1 : 0);
        item(61, c.item61);
        const auto w = abrir();
        EXPECT_EQ(w->windowTitle(), c.titulo);
        EXPECT_EQ(w->Timer1->interval(), 32767);
        EXPECT_TRUE(w->Timer1->isActive());
        EXPECT_EQ(w->Timer2->interval(), 65000);
        // Timer1 runs in every case, Timer2 only where item 61 is an S in either case; an empty
        // item leaves it off.
        EXPECT_EQ(w->Timer2->isActive(), c.item61.toUpper() == "S");
    }

    // Timer1's tick follows the promotions.
    app().mercado().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 0");
    item(61, "N");
    const auto w = abrir();
    // The promotion is set after the window was activated, so the tick is what can bring the
    // notice into the caption.
    app().mercado().exec("UPDATE PRODUTOS SET PROMOCAOATIVA = 1");
    // Changing the interval of a running timer restarts it, which spares the test the wait of
    // 32767 milliseconds.
    w->Timer1->setInterval(1);
    QTRY_COMPARE(w->windowTitle(),
                 QString("Controle de Estoque  ***** EXISTEM PRODUTOS EM PROMOÇÃO *****"));
}

TEST_F(EstoqueTest, Timer2RunsTheLoadHookWhileItem61Holds) {
    produto("000000000123");
    item(61, "S");
    QList<bool> cargas;
    QString tituloDurante;
    // The timer's load ends when the test says so, as one on another thread would; a tick
    // while it runs starts none.
    std::function<void(const QString&)> fimPendente;
    // fimPendente is declared before the window, so it still exists while the window's timer can
    // call the hook below.
    auto w = abrir();
    const QString titulo = "Controle de Estoque * CARGA AUTOMÁTICA LIGADA *";
    // Stands in for the load. An automatic call keeps its end callback for the test to fire and
    // answers false while one is pending; a call from the menu ends at once. An empty text given
    // to the callback means success, any other text is the reason of the failure.
    app().cargaPdv = [&](bool automatica, std::function<void(const QString&)> fim) {
        if (automatica && fimPendente) return false;
        cargas << automatica;
        tituloDurante = w->windowTitle();
        if (automatica)
            fimPendente = fim;
        else
            fim({});
        return true;
    };
    w->Timer2->setInterval(1);
    QTRY_VERIFY(!cargas.isEmpty());
    QTest::qWait(20);
    // Timer2 had time for many ticks in those 20 milliseconds, yet one load was started.
    EXPECT_EQ(cargas, QList<bool>{true});
    EXPECT_EQ(tituloDurante, "ENVIANDO A CARGA DOS PDVS AGORA...");
    EXPECT_EQ(w->windowTitle(), "ENVIANDO A CARGA DOS PDVS AGORA...");
    // A load that did not go through says why in the status bar, with no box, until one does.
    std::exchange(fimPendente, {})(QStringLiteral("ALIQUOTA EM BRANCO"));
    EXPECT_FALSE(w->statusCarga->isHidden());
    EXPECT_EQ(w->statusCarga->text(), "Carga automática dos PDVs: ALIQUOTA EM BRANCO");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // std::exchange emptied fimPendente before calling it, so the hook accepts the next tick and a
    // new load begins.
    QTRY_VERIFY(fimPendente != nullptr);
    // The empty text reports success, which takes the earlier failure out of the status bar.
    std::exchange(fimPendente, {})({});
    EXPECT_TRUE(w->statusCarga->isHidden());
    // Stopped so that no further tick starts a load and changes the caption before it is compared.
    w->Timer2->stop();
    EXPECT_EQ(w->windowTitle(), titulo);

    // Item 61 switched off: the next tick stops the timer and loads nothing.
    const qsizetype antes = cargas.size();
    item(61, "N");
    // The interval is still 1 millisecond, so the tick that finds item 61 off comes almost at
    // once.
    w->Timer2->start();
    QTRY_VERIFY(!w->Timer2->isActive());
    EXPECT_EQ(cargas.size(), antes);

    // The menu's "E&xportador" runs the same load by hand, and the caption comes back.
    w->clicar("E&xportador");
    // false marks a load asked for by hand. The hook ended it before returning, so the caption is
    // already back when clicar returns.
    EXPECT_EQ(cargas.last(), false);
    EXPECT_EQ(w->windowTitle(), titulo);

    // The window closed while a timer load runs: the load's end finds nothing to put back.
    item(61, "S");
    w->Timer2->start();
    QTRY_VERIFY(fimPendente != nullptr);
    // Destroys the window while its callback is still held; calling it afterwards must not touch
    // the window.
    w.reset();
    std::exchange(fimPendente, {})(QStringLiteral("ALIQUOTA EM BRANCO"));
}

TEST_F(EstoqueTest, WithoutTheLoadTheMenuSaysSoAndTheTimerDoesNothing) {
    produto("000000000123");
    item(61, "S");
    const auto w = abrir();
    w->Timer2->setInterval(1);
    // Long enough for Timer2 to tick with no load hook installed: the operator, who asked for
    // nothing, gets no message.
    QTest::qWait(20);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    w->clicar("E&xportador");
    EXPECT_EQ(store.dialogs().texts(), QStringList({"Em construção."}));
}

class EstoqueForaDoDriveC : public EstoqueTest {
protected:
    // false is the driveC argument of the base fixture; clock and databases stay as they are
    // there.
    EstoqueForaDoDriveC() : EstoqueTest(false) {}
};

TEST_F(EstoqueForaDoDriveC, NoAutomaticLoadFromAnotherDrive) {
    item(61, "S");
    const auto w = abrir();
    EXPECT_EQ(w->windowTitle(), "Controle de Estoque");
    // The same item 61 that starts Timer2 in the other tests has no effect here.
    EXPECT_FALSE(w->Timer2->isActive());
}

TEST_F(EstoqueTest, EntriesWithoutTheirWindowSayEmConstrucaoAndChangeNothing) {
    // With items 38, 41 and 43 all empty the coupon cancellation picks no window and stays silent,
    // so item 38 gives it one to miss.
    item(38, "S");
    const auto w = abrir();
    const RunState antes = app().state;
    for (const ItemMenu& i : menuEstoque()) {
        // Skips entries that neither name a window nor choose one when clicked, such as those that
        // act by themselves. Hidden entries are clicked as well.
        if (i.janela.isEmpty() && !i.escolherJanela) continue;
        SCOPED_TRACE(i.caminho.toStdString());
        store.dialogs().clear();
        w->clicar(i.caminho);
        EXPECT_EQ(store.dialogs().texts(), QStringList({"Em construção."}));
        EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Information);
    }
    // These fields are set by entries when their window opens; a missing window must leave them
    // untouched.
    EXPECT_EQ(app().state.modo_grupos, antes.modo_grupos);
    EXPECT_EQ(app().state.cadastro_pelo_menu, antes.cadastro_pelo_menu);
    EXPECT_EQ(app().state.modo_fornecedores, antes.modo_fornecedores);
    // The code change writes an audit line when its window exists, but none here.
    EXPECT_EQ(auditoria(), QStringList({"ENTROU NO ESTOQUE/FINANCEIRO"}));
}

TEST_F(EstoqueTest, EntriesHandOverAndShowTheirWindow) {
    produto("000000000123");
    const auto w = abrir();
    struct Caso {
        QString caminho;
        QString janela;
        bool modal;
        // Receives the state as it was when the window opened, because some fields are cleared
        // again afterwards; null where there is nothing to check.
        std::function<void(const RunState&)> conferir;
    };
    // Form_Produtos appears twice: the register menu opens it with modo_novo_produto at -1, the
    // search menu with 0.
    const Caso casos[] = {
        {"&Cadastros|&Grupos", "Form_forma_pagamentos", false,
         [](const RunState& s) { EXPECT_EQ(s.modo_grupos, -1); }},
        {"&Cadastros|&Produtos", "cprodut", true,
         [](const RunState& s) { EXPECT_EQ(s.cadastro_pelo_menu, "1"); }},
        {"&Pesquisa|&Fornecedores", "Form_Fornecedores", false,
         [](const RunState& s) {
             EXPECT_EQ(s.modo_abertura, 0);
             EXPECT_EQ(s.modo_fornecedores, -1);
         }},
        {"&Pesquisa|&Produtos", "pproduto", false,
         [](const RunState& s) { EXPECT_EQ(s.modo_pesquisa, 1); }},
        {"&Cadastros|Produtos Simpli&ficados", "Form_Produtos", false,
         [](const RunState& s) { EXPECT_EQ(s.modo_novo_produto, -1); }},
        {"&Pesquisa|Produtos Simpli&ficados", "Form_Produtos", false,
         [](const RunState& s) { EXPECT_EQ(s.modo_novo_produto, 0); }},
        {"&Diversos|Movimento entre o &Depósito e o Salão", "DEPLOJA", true, nullptr},
        {"&Relatórios|&Notas Fiscais (Entrada)|Por Data de E&ntrada", "viewnot2", false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        abertas.clear();
        // Form_Produtos occurs in two cases, so the instance left by the first must go before its
        // fake is registered again.
        app().windows().unload(c.janela);
        registrarFalsa(c.janela, c.modal);
        // A value that no entry sets, so the 0 expected for the suppliers' search has to come from
        // the click.
        app().state.modo_abertura = 5;
        w->clicar(c.caminho);
        EXPECT_EQ(abertas, QStringList({c.janela}));
        if (c.conferir) c.conferir(estadoAoAbrir);
        // A modal window has already closed when clicar returns, while the others are still on
        // screen.
        EXPECT_EQ(app().windows().loaded(c.janela)->isVisible(), !c.modal);
    }
    // The new-product register's mode is cleared when it closes.
    EXPECT_EQ(app().state.cadastro_pelo_menu, "");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // The hidden code change is audited before its window opens.
    registrarFalsa("trocacod");
    // The rights test finds this entry hidden for each of its operators; clicar reaches it all the
    // same.
    w->clicar("&Diversos|Trocar Código dos produtos");
    EXPECT_EQ(auditoria().last(), "TROCAR CODIGOS");
}

TEST_F(EstoqueTest, CouponCancellationByPointOfSaleKind) {
    for (const char* nome : {"CCUPYANC", "CANCCUP", "TVLCCUP"})
        registrarFalsa(nome);
    struct Caso {
        QString i38, i41, i43;
        QStringList abertas;
    };
    // Item 38 is preferred to 43, and so is 41; 43 decides when the others do not say S. Small
    // letters count for 41 and 43. With all three empty nothing opens and no message appears.
    const Caso casos[] = {
        {"S", "", "S", {"CCUPYANC"}},
        {"", "s", "S", {"CANCCUP"}},
        {"N", "", "s", {"TVLCCUP"}},
        {"", "", "", {}},
    };
    // One window serves all the cases because the items are read at the click, not at loading.
    const auto w = abrir();
    for (const Caso& c : casos) {
        abertas.clear();
        item(38, c.i38);
        item(41, c.i41);
        item(43, c.i43);
        w->clicar("&Diversos|Cancelar &venda pelo cupom");
        EXPECT_EQ(abertas, c.abertas);
    }
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(EstoqueTest, DownloadAreaOpensThePageAndTheProgramGoesOn) {
    const auto w = abrir();
    {
        // Collects the addresses the program asks to open; the block ends the collecting before
        // the remaining checks.
        test::PaginasAbertas paginas;
        w->clicar("&Diversos|M&anutenção|Ár&ea de download");
        ASSERT_EQ(paginas.abertas.size(), 1);
        EXPECT_EQ(paginas.abertas[0].toString(), QString::fromLatin1(kEnderecoDownload));
    }
    // Opening the page leaves no exit line in the audit file.
    EXPECT_EQ(auditoria(), QStringList({"ENTROU NO ESTOQUE/FINANCEIRO"}));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(EstoqueTest, ExitIsAudited) {
    const auto w = abrir();
    w->clicar("Sa&ir");
    EXPECT_EQ(auditoria(), QStringList({"ENTROU NO ESTOQUE/FINANCEIRO", "SAIU DO ESTOQUE"}));
}

// A window that will not close (an invoice not saved) keeps the program going: no exit is
// recorded until the operator lets it close.
TEST_F(EstoqueTest, ExitRefusedByAnOpenWindowIsNotRecorded) {
    // Shown here, unlike in most tests, because the exit has to deal with windows that are really
    // open.
    const auto w = abrir();
    w->show();
    kv::test::JanelaQueRecusa nota;
    nota.show();
    w->clicar("Sa&ir");
    // The window was asked once and refused, which was enough to call off the exit.
    EXPECT_EQ(nota.pedidos, 1);
    EXPECT_TRUE(nota.isVisible());
    EXPECT_EQ(auditoria(), QStringList({"ENTROU NO ESTOQUE/FINANCEIRO"}));
    nota.recusa = false;
    // The refused exit left the stock window usable, so the same entry works again and records the
    // exit once.
    w->clicar("Sa&ir");
    EXPECT_FALSE(nota.isVisible());
    EXPECT_EQ(auditoria(), QStringList({"ENTROU NO ESTOQUE/FINANCEIRO", "SAIU DO ESTOQUE"}));
}

TEST_F(EstoqueTest, SecondCopyOnTheSameMachineEnds) {
    auto primeira = abrir();
    ASSERT_TRUE(primeira->carregado());

    // Another copy: its own App and program lock over the same folders.
    App outra(Paths(store.programFolder(), store.driveC()),
              std::make_unique<test::ScriptedDialogs>(),
              std::make_unique<ManualClock>(store.clock().now()));
    // The second copy gets the same operator and configuration, so the lock is the difference
    // between the two.
    outra.state = app().state;
    {
        // The block limits the life of this second lock and its window; the checks further down
        // make locks of their own.
        const CopiaUnica segundaCopia(outra.paths());
        EXPECT_TRUE(segundaCopia.outraCopia());
        auto segunda = std::make_unique<Estoque>(outra, processos, segundaCopia);
        EXPECT_FALSE(segunda->carregado());
        // A window that did not load ignores both show() and ativar(), so no second entry line
        // reaches the audit file.
        segunda->show();
        EXPECT_FALSE(segunda->isVisible());
        segunda->ativar();
        EXPECT_EQ(auditoria(), QStringList({"ENTROU NO ESTOQUE/FINANCEIRO"}));
    }

    // The first copy keeps its place while it shows the finance window: a copy started then
    // still comes second, and the first copy's stock window loads again.
    primeira.reset();
    // The stock window is gone but copia_ still holds the lock; the temporary made here is
    // released at the end of the statement.
    EXPECT_TRUE(CopiaUnica(outra.paths()).outraCopia());
    primeira = abrir();
    EXPECT_TRUE(primeira->carregado());

    // Once the first copy has ended, the machine is free again.
    primeira.reset();
    // Destroying the window is not enough to free the machine: the lock goes with copia_, after
    // the window that was given a reference to it.
    copia_.reset();
    const CopiaUnica terceiraCopia(outra.paths());
    EXPECT_FALSE(terceiraCopia.outraCopia());
    Estoque terceira(outra, processos, terceiraCopia);
    EXPECT_TRUE(terceira.carregado());
}

// The compaction prompt follows the size of the main database's file.
class EstoqueEmArquivos : public EstoqueTest {
protected:
    // A database in a real file is needed because the tests below change the size of that file.
    EstoqueEmArquivos() : EstoqueTest(true, kv::test::Bancos::Arquivos) {}
};

TEST_F(EstoqueEmArquivos, CompactionPromptAboveTheLimit) {
    // A level 0 operator has "&Cadastros" disabled by its rights, which lets the test tell
    // restored rules from a blanket enabling of the menus.
    operador("11100000");
    produto("000000000123");
    // Stretches the file to one byte over the limit without adding data, so compaction can bring
    // it back to almost nothing.
    ASSERT_TRUE(QFile(store.data("MERCADO.mdb")).resize(kLimiteBancoBytes + 1));
    const auto w = abrir();
    // The marker file appears together with the prompt and stays until a compaction succeeds.
    EXPECT_TRUE(QFileInfo::exists(store.data("CompacNecessaria.txt")));
    EXPECT_FALSE(w->Frame2->isHidden());
    EXPECT_EQ(w->Command2_0->text(), "&Sim");
    EXPECT_EQ(w->Command2_1->text(), "&Nao");
    // The prompt's seven entries but "&Listagem", which is never visible (Qt reports a hidden
    // entry as disabled whatever its rules).
    const QStringList sete = {"&Cadastros",  "&Pesquisa",   "&Diversos",
                              "&Relatórios", "&Financeiro", "Sa&ir"};
    for (const QString& c : sete)
        EXPECT_FALSE(w->acao(c)->isEnabled()) << c.toStdString();

    // "&Nao" gives each entry back the state its rules give it: a level-0 operator does not
    // get "&Cadastros" through the prompt.
    w->Command2_1->click();
    EXPECT_TRUE(w->Frame2->isHidden());
    EXPECT_FALSE(w->acao("&Cadastros")->isEnabled());
    // mid(1) leaves out "&Cadastros", the entry the operator's rights keep disabled.
    for (const QString& c : sete.mid(1))
        EXPECT_TRUE(w->acao(c)->isEnabled()) << c.toStdString();

    // The prompt comes again at the next activation. "&Sim" while this machine still reads the
    // database cannot compact it: the operator is told what to do, nothing is restarted.
    w->ativar();
    EXPECT_FALSE(w->Frame2->isHidden());
    {
        // A query that has stepped to a row and is not finished keeps the database in use. It ends
        // with the block, so the second attempt below finds the database free.
        QSqlQuery lendo = app().mercado().query("SELECT COD_PRODUTO FROM PRODUTOS");
        ASSERT_TRUE(lendo.next());
        w->Command2_0->click();
    }
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith(
        QString("O banco de dados não pôde ser otimizado agora")))
        << store.dialogs().messages[0].text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(store.data("CompacNecessaria.txt")));
    // processos.runs lists the programs started; it stays empty because the compaction happens
    // inside this one.
    EXPECT_TRUE(processos.runs.isEmpty());
    store.dialogs().clear();

    // "&Sim" compacts it here and now, with nothing restarted, and says what it won; the
    // prompt is gone for good, the menus back and the product still there.
    w->ativar();
    w->Command2_0->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"O banco de dados foi otimizado: tinha 800 MiB, tem agora 0 MiB."});
    EXPECT_TRUE(processos.runs.isEmpty());
    EXPECT_LT(QFileInfo(store.data("MERCADO.mdb")).size(), 1024 * 1024);
    EXPECT_FALSE(QFileInfo::exists(store.data("CompacNecessaria.txt")));
    EXPECT_TRUE(w->Frame2->isHidden());
    EXPECT_TRUE(w->acao("Sa&ir")->isEnabled());
    // The file is now below the limit, so a new activation has no reason to bring the prompt back.
    w->ativar();
    EXPECT_TRUE(w->Frame2->isHidden());
    EXPECT_EQ(app().mercado().scalar("SELECT COD_PRODUTO FROM PRODUTOS").toString(),
              "000000000123");
}

TEST_F(EstoqueEmArquivos, NoPromptAtTheLimit) {
    // Exactly at the limit there is no prompt: the size must exceed it, as the extra byte in the
    // test above does.
    ASSERT_TRUE(QFile(store.data("MERCADO.mdb")).resize(kLimiteBancoBytes));
    const auto w = abrir();
    EXPECT_TRUE(w->Frame2->isHidden());
    EXPECT_FALSE(QFileInfo::exists(store.data("CompacNecessaria.txt")));
}

TEST_F(EstoqueTest, PowerOffCheckTellsTheOperatorWhenNoCommandIsConfigured) {
    // The file exists but is empty, so it names no command.
    ASSERT_TRUE(writeTextFile(store.driveC() + "/TVL/off.txt", {}));
    const auto w = abrir();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // The first activation at 9:30 was silent; the message comes once the clock has moved on by
    // 601 seconds.
    store.clock().set(store.clock().now().addSecs(601));
    w->ativar();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(
        store.dialogs().messages[0].text.startsWith(QString("ESTE COMPUTADOR ESTÁ PROGRAMADO")));
    // Another activation at the same time does not repeat the message.
    w->ativar();
    EXPECT_EQ(store.dialogs().messages.size(), 1);
}

TEST_F(EstoqueTest, DailyPassAtTheFirstActivationOfANewDayOnly) {
    // Sets the recorded day back to yesterday, undoing what SetUp wrote, so the first activation
    // finds a new day.
    ASSERT_TRUE(gravarInventDad(app(), QDate(2026, 3, 9)));
    // The short code shows that the pass ran: it is filled up with zeros to 12 digits,
    // "000000000123".
    produto("123");
    item(11, "S");
    int perguntas = 0;
    // The question holds up the activation until it is answered, so the answer is queued before
    // the window is returned and runs once its event loop turns. With the window as its context,
    // the timer is dropped if the window goes first.
    app().windows().add("CONFDATA", [this, &perguntas] {
        ++perguntas;
        auto* c = new CONFDATA(app());
        QTimer::singleShot(0, c, [c] { c->Command1_0->click(); });
        return c;
    });
    const auto w = abrir();
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(readTextFile(caminhoInventDad(app())), QStringList({"10/03/2026"}));
    EXPECT_EQ(app().mercado().scalar("SELECT COD_PRODUTO FROM PRODUTOS").toString(),
              "000000000123");
    EXPECT_TRUE(QFileInfo::exists(caminhoFotoEstoque(app(), QDate(2026, 3, 10))));
    EXPECT_EQ(w->windowTitle(), "Controle de Estoque");
    // The day recorded is now today's, so a second activation does not ask.
    w->ativar();
    EXPECT_EQ(perguntas, 1);
}

// The date question answered by keys at the first activation of a new day: Enter answers
// "&NÃO"; an empty box, a day that does not exist and a long text ask again; the machine's own
// date typed short confirms it and the day's pass runs.
TEST_F(EstoqueTest, TheDateQuestionIsAnsweredByKeys) {
    ASSERT_TRUE(gravarInventDad(app(), QDate(2026, 3, 9)));
    // A failed ASSERT in the queued function leaves just that function, so this flag tells the
    // test whether the keys were typed to the end.
    bool andou = false;
    app().windows().add("CONFDATA", [this, &andou] {
        auto* c = new CONFDATA(app());
        QTimer::singleShot(0, c, [c, &andou] {
            using namespace kv::test;
            // Keys go to whatever has the focus, so typing waits until the question is the active
            // window.
            ASSERT_TRUE(QTest::qWaitForWindowActive(c));
            for (const QString& digitada :
                 {QString(), QStringLiteral("31/02/2026"), QString(300, QLatin1Char('9'))}) {
                SCOPED_TRACE(digitada.left(12).toStdString());
                // The focus is on "&NÃO", and Enter opens the date box with the focus inside it.
                tecla(Qt::Key_Return);
                ASSERT_FALSE(c->Frame1->isHidden());
                ASSERT_EQ(foco(), c->GRID1);
                teclar(digitada);
                tecla(Qt::Key_Return);
                // A refused date closes the box and returns the focus to "&NÃO", so each round of
                // the loop starts from the same place.
                EXPECT_TRUE(c->Frame1->isHidden());
                EXPECT_EQ(foco(), c->Command1_1);
            }
            tecla(Qt::Key_Return);
            // Six digits are read as day, month and two-digit year: 100326 is 10/03/2026, the day
            // on the test's clock.
            teclar(QStringLiteral("100326"));
            // Set before the last key, because that key confirms the date and ends the question.
            andou = true;
            tecla(Qt::Key_Return);
        });
        return c;
    });
    const auto w = abrir();
    EXPECT_TRUE(andou);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(app().windows().loaded("CONFDATA"), nullptr);
    EXPECT_EQ(readTextFile(caminhoInventDad(app())), QStringList({"10/03/2026"}));
}

// Clicked and typed: another day than the machine's says the clock is wrong, and nothing of the
// day runs.
TEST_F(EstoqueTest, AnotherDateTypedAtTheQuestionStopsTheDaysPass) {
    ASSERT_TRUE(gravarInventDad(app(), QDate(2026, 3, 9)));
    app().windows().add("CONFDATA", [this] {
        auto* c = new CONFDATA(app());
        QTimer::singleShot(0, c, [c] {
            using namespace kv::test;
            ASSERT_TRUE(QTest::qWaitForWindowActive(c));
            // Answering no opens the box in which the other date is typed.
            clicar(c, QStringLiteral("&NÃO"));
            digitarNaCaixa(c->GRID1, QStringLiteral("11/03/2026"), Qt::Key_unknown);
            clicar(c, QStringLiteral("&OK"));
        });
        return c;
    });
    const auto w = abrir();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("A DATA DESTE COMPUTADOR ESTÁ ERRADA"));
    EXPECT_EQ(app().windows().loaded("CONFDATA"), nullptr);
    // The recorded day stays at 9 March, so the day's pass still counts as not done.
    EXPECT_EQ(readTextFile(caminhoInventDad(app())), QStringList({"09/03/2026"}));
    EXPECT_FALSE(QFileInfo::exists(caminhoFotoEstoque(app(), QDate(2026, 3, 10))));
}

TEST_F(EstoqueTest, TheQuestionsOwnReturnDoesNotStartTheActivationOver) {
    ASSERT_TRUE(gravarInventDad(app(), QDate(2026, 3, 9)));
    // Built without abrir(), so that its activations come from the events sent below and not from
    // a direct call.
    Estoque w(app(), processos, copia());
    // sendEvent delivers at once, so the handler has finished, question included, when enviar
    // returns.
    auto enviar = [&w](QEvent::Type tipo) {
        QEvent e(tipo);
        QCoreApplication::sendEvent(&w, &e);
    };
    // The date question takes the focus from the stock window and is closed unanswered.
    int perguntas = 0;
    app().windows().add("CONFDATA", [&] {
        ++perguntas;
        // Sent while the activation is still being handled, as happens when a modal window takes
        // the focus.
        enviar(QEvent::WindowDeactivate);
        auto* c = new CONFDATA(app());
        QTimer::singleShot(0, c, [c] { c->close(); });
        return c;
    });
    enviar(QEvent::WindowActivate);
    EXPECT_EQ(perguntas, 1);
    // The stock window becomes active again as the question goes: no new activation.
    enviar(QEvent::WindowActivate);
    EXPECT_EQ(perguntas, 1);
    // Coming back from another window later is a new activation, which asks again.
    enviar(QEvent::WindowDeactivate);
    enviar(QEvent::WindowActivate);
    EXPECT_EQ(perguntas, 2);
    // Closing the question unanswered records no day, however often it is asked.
    EXPECT_EQ(readTextFile(caminhoInventDad(app())), QStringList({"09/03/2026"}));
}

TEST_F(EstoqueTest, SwitchingBetweenStockAndFinance) {
    // Registers the real stock and finance windows, so the menu entries switch between them and
    // not to fakes.
    registrarJanelasPrincipais(app(), processos);
    app().windows().show("Estoque");
    auto* estoque = app().windows().get<Estoque>("Estoque");
    ASSERT_NE(estoque, nullptr);
    estoque->clicar("&Financeiro");
    // The old window is still in memory here, because its deletion waits for processarExclusoes();
    // after that the pointer must not be used.
    EXPECT_FALSE(estoque->Frame1->isHidden());
    processarExclusoes();
    EXPECT_EQ(app().windows().loaded("Estoque"), nullptr);
    auto* fin = app().windows().get<financ>("financ");
    ASSERT_NE(fin, nullptr);
    EXPECT_TRUE(fin->isVisible());

    fin->clicar("&Estoque");
    processarExclusoes();
    EXPECT_EQ(app().windows().loaded("financ"), nullptr);
    // Looked up again because this is a new window, loaded when the finance window gave way.
    auto* volta = app().windows().get<Estoque>("Estoque");
    ASSERT_NE(volta, nullptr);
    EXPECT_TRUE(volta->carregado());
    EXPECT_TRUE(volta->isVisible());
    // Each switch records the exit of one window before the entry of the next.
    EXPECT_EQ(auditoria(), QStringList({"ENTROU NO ESTOQUE/FINANCEIRO", "SAIU DO ESTOQUE",
                                        "ENTROU NO FINANCEIRO/ESTOQUE", "SAIU DO FINANCEIRO",
                                        "ENTROU NO ESTOQUE/FINANCEIRO"}));
    // Destroys the window while the App and processos it was given still exist.
    app().windows().unload("Estoque");
    processarExclusoes();
}

} // namespace
