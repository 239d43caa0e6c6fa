/*
 * Drives the financ window through its menu and checks which entries are enabled or shown, which
 * modes are set when another window opens, and what reaches the audit trail. Entries are addressed
 * by their captions, mnemonic marks included, joined with "|" from the top menu down. A test puts
 * the operator or data in place, opens the window with abrir() and then reads the actions. Where
 * data changes while the window is open, the test calls ativar() again or replays the opening of
 * the salary menu before looking.
 */
#include "startup/financ.h"

#include "startup/loja_janelas.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <memory>

using namespace kv;
using kv::test::LojaJanelas;

namespace {

class FinancTest : public LojaJanelas {
protected:
    // Calls ativar() by hand because the window is built without being shown. The caller owns the
    // result, so each window lives as long as the test's or loop's scope.
    std::unique_ptr<financ> abrir() {
        auto w = std::make_unique<financ>(app());
        w->ativar();
        return w;
    }

    // Emits the menu's signal directly, so the handlers run as they do when the user opens it, but
    // no popup appears.
    void abrirSalarios(financ& w) { emit w.acao("&Salários")->menu()->aboutToShow(); }

    // A path that finds nothing is recorded as a failure and yields false. An EXPECT_FALSE on a
    // mistyped caption therefore still fails the test instead of passing by accident.
    static bool habilitado(const financ& w, const QString& caminho) {
        QAction* a = w.acao(caminho);
        EXPECT_NE(a, nullptr) << caminho.toStdString();
        return a && a->isEnabled();
    }
};

TEST_F(FinancTest, LevelByDigitEightOrTheAccessRow) {
    struct Caso {
        const char* nome;
        QString digitos;
        int financeiro;
        int nivel;
    };
    // Either source alone is enough for level 1: "11111111" gives it with FINANCEIRO 0, and
    // "11111110" gives it with FINANCEIRO 2. With the last digit zero, FINANCEIRO 1 stays at level
    // 0.
    const Caso casos[] = {
        {"digit 8 set", "11111111", 0, 1},
        {"digit 8 zero, FINANCEIRO 2", "11111110", 2, 1},
        {"digit 8 zero", "11111110", 1, 0},
        {"no digits at all", "", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Has to come before abrir(), since the level and the entries are checked straight after
        // the window opens.
        operador(c.digitos, 0, c.financeiro);
        const auto w = abrir();
        EXPECT_EQ(app().state.nivel_operador, c.nivel);
        // This entry and the next follow the level; the four after them must stay enabled at level
        // 0 as well.
        EXPECT_EQ(habilitado(*w, "&Cadastro de Contas|&Contas financeiras"), c.nivel == 1);
        EXPECT_EQ(habilitado(*w, "&Lançamentos"), c.nivel == 1);
        EXPECT_TRUE(habilitado(*w, "&Cadastro de Contas|&Tipo Pagamento"));
        EXPECT_TRUE(habilitado(*w, "Lista&gens|Contas a &Pagar"));
        EXPECT_TRUE(habilitado(*w, "&Estoque"));
        EXPECT_TRUE(habilitado(*w, "Sai&r"));
    }
}

TEST_F(FinancTest, MenuBarAndHiddenEntries) {
    const auto w = abrir();
    QStringList topo;
    for (QAction* a : w->menuBar()->actions())
        topo << a->text();
    // Compares the whole list, so an added, missing or reordered top entry fails here.
    EXPECT_EQ(topo, QStringList({"&Cadastro de Contas", "&Lançamentos", "Lista&gens",
                                 "Movimento dos Cai&xas", "&Salários", "&Estoque", "Sai&r"}));
    // Hidden entries still have to exist in the menu, because acao() is expected to return each of
    // them.
    for (const char* oculto :
         {"&Cadastro de Contas|Contas &de Despesas fixas e variáveis", "&Lançamentos|-",
          "&Lançamentos|&Movimentação Direta de Contas",
          "&Lançamentos|&Valores direto no Fluxo de Caixa", "Lista&gens|&Contas",
          "Lista&gens|&Saldo de Contas", "Lista&gens|&Movimento de Contas",
          "Lista&gens|Co&ntas Pagas", "Lista&gens|&Contabilidade", "&Salários|&Salários"})
        EXPECT_FALSE(w->acao(oculto)->isVisible()) << oculto;
    // The path part "-" reaches the separator, which is one of the hidden entries above.
    EXPECT_TRUE(w->acao("&Lançamentos|-")->isSeparator());
    EXPECT_TRUE(w->acao("&Salários|&Funcionários|&Cadastro")->isVisible());
    EXPECT_EQ(w->windowTitle(), "(C)Controle Financeiro");
    EXPECT_EQ(w->Label6->text(), "MERCADO DO TESTE");
}

TEST_F(FinancTest, AccountsTableEnablesTheAccountListings) {
    // The account entries themselves are never visible (and Qt reports a hidden entry as
    // disabled); the two listings they share the rule with are.
    const auto w = abrir();
    // Switched off by hand so that the next ativar() shows whether it leaves the entry alone; an
    // entry that was already enabled could not tell the two apart.
    w->acao("Lista&gens|Contas a &Receber")->setEnabled(false);
    w->ativar();
    // Without accounts the listings keep the state they had.
    EXPECT_FALSE(habilitado(*w, "Lista&gens|Contas a &Receber"));
    EXPECT_TRUE(habilitado(*w, "Lista&gens|Contas a &Pagar"));

    // One row in CONTAS is enough. The second ativar() must then enable the listing that was
    // switched off above.
    app().mercado().exec("INSERT INTO CONTAS (CODIGO) VALUES ('1')");
    w->ativar();
    EXPECT_TRUE(habilitado(*w, "Lista&gens|Contas a &Receber"));
    EXPECT_TRUE(habilitado(*w, "Lista&gens|Contas a &Pagar"));
}

TEST_F(FinancTest, SalaryEntriesFollowTheEmployeesWhenTheMenuOpens) {
    const auto w = abrir();
    abrirSalarios(*w);
    EXPECT_FALSE(habilitado(*w, "&Salários|Emitir &Vale"));
    EXPECT_FALSE(habilitado(*w, "&Salários|&Funcionários|&Pesquisa"));
    EXPECT_FALSE(habilitado(*w, "&Salários|&Listagem Salários"));
    // The first employee can always be registered.
    EXPECT_TRUE(habilitado(*w, "&Salários|&Funcionários|&Cadastro"));

    // The window stays open and ativar() is not repeated: opening the menu again is what must pick
    // up the new employee.
    app().mercado().exec("INSERT INTO FUNCIONARIOS (NOMEDOFUNCIONARIO) VALUES ('ANA')");
    abrirSalarios(*w);
    EXPECT_TRUE(habilitado(*w, "&Salários|Emitir &Vale"));
    EXPECT_TRUE(habilitado(*w, "&Salários|&Funcionários|&Pesquisa"));
    EXPECT_TRUE(habilitado(*w, "&Salários|&Listagem Salários"));
}

TEST_F(FinancTest, HandOverOfThePayablesAndThePaymentMethods) {
    registrarFalsa("Form_contas_pagar", true);
    registrarFalsa("Form_forma_pagamentos", true);
    const auto w = abrir();

    w->clicar("&Lançamentos|Contas a &Pagar");
    // The modes are flags, -1 for on and 0 for off. Payables and receivables open the same form,
    // so modo_contas_pagar is what tells them apart.
    EXPECT_EQ(estadoAoAbrir.modo_contas_pagar, -1);
    EXPECT_EQ(estadoAoAbrir.modo_listagem_financeiro, 0);
    w->clicar("Lista&gens|Contas a &Receber");
    EXPECT_EQ(estadoAoAbrir.modo_contas_pagar, 0);
    EXPECT_EQ(estadoAoAbrir.modo_listagem_financeiro, -1);
    // Nothing clears the listing mode: the entry opens in it too.
    w->clicar("&Lançamentos|Contas a &Receber");
    EXPECT_EQ(estadoAoAbrir.modo_listagem_financeiro, -1);

    // The group register left by the stock window opens as the payment-method register here.
    app().state.modo_grupos = -1;
    w->clicar("&Cadastro de Contas|&Tipo Pagamento");
    EXPECT_EQ(estadoAoAbrir.modo_grupos, 0);
    EXPECT_EQ(abertas, QStringList({"Form_contas_pagar", "Form_contas_pagar", "Form_contas_pagar",
                                    "Form_forma_pagamentos"}));
    // Checked before the next click, so the single text expected below can only come from that
    // click.
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    w->clicar("Movimento dos Cai&xas");
    EXPECT_EQ(store.dialogs().texts(), QStringList({"Em construção."}));
}

TEST_F(FinancTest, EntryAndExitAreAudited) {
    const auto w = abrir();
    w->clicar("Sai&r");
    // The first row comes from opening the window and the second from the exit entry, in that
    // order.
    EXPECT_EQ(auditoria(), QStringList({"ENTROU NO FINANCEIRO/ESTOQUE", "SAIU DO FINANCEIRO"}));
}

TEST_F(FinancTest, ExitRefusedByAnOpenWindowIsNotRecorded) {
    const auto w = abrir();
    w->show();
    // While recusa holds, this window stays open when asked to close, and the exit must then leave
    // no row.
    kv::test::JanelaQueRecusa nota;
    nota.show();
    w->clicar("Sai&r");
    EXPECT_TRUE(nota.isVisible());
    EXPECT_EQ(auditoria(), QStringList({"ENTROU NO FINANCEIRO/ESTOQUE"}));
    // After the refusal the same window can still exit. The trail gains one exit row and no second
    // entry row.
    nota.recusa = false;
    w->clicar("Sai&r");
    EXPECT_FALSE(nota.isVisible());
    EXPECT_EQ(auditoria(), QStringList({"ENTROU NO FINANCEIRO/ESTOQUE", "SAIU DO FINANCEIRO"}));
}

} // namespace
