/*
 * Exercises the register of payment methods and the register of product groups, which share the
 * window Form_forma_pagamentos. The stock menu opens it for groups and the finance menu opens it,
 * modally, for payment methods. Tests call the saving functions directly or drive the window by
 * clicks, signals and keys, then compare the stored rows, the grid, the recorded dialogs and the
 * audit lines. Payment methods are deactivated and can come back, while groups are removed from
 * their table. Answers to a question are queued before the click that asks it, because the click
 * runs to its end before returning.
 */
#include "common/conflito.h"
#include "finance/Form_forma_pagamentos.h"
#include "finance/financeiro_fixture.h"
#include "finance/formas_pagamento.h"
#include "finance/listas_financeiro.h"
#include "platform/grid.h"
#include "registers/grupos.h"
#include "support/banco_teste.h"
#include "support/operador.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace kv::test {
namespace {

using registros::Desfecho;
using registros::Resultado;

// Methods live in the database of fin() and groups in that of mercado(), so each helper reads from
// its own. Helpers that read tables go around the window, which lets a test compare what is stored
// with what the grid shows.
class FormasPagamentoTest : public FinanceiroFixture {
protected:
    // DESCRICAO and INATIVO of a payment method.
    QVariantList forma(qint64 indice) {
        QSqlQuery q = fin().query(
            QStringLiteral("SELECT DESCRICAO, INATIVO FROM TIPO_PAGAMENTO WHERE INDICE = ?"),
            {indice});
        // An INDICE that does not exist gives an empty list, which differs from any stored method,
        // so a comparison fails instead of passing by chance.
        if (!q.next()) return {};
        return {q.value(0).toString(), q.value(1).toLongLong()};
    }
    // Goes through the real save, so it needs an operator with the right to write and leaves an
    // audit line, which the expected audit lists have to count.
    qint64 novaForma(const QString& d) {
        const Resultado r = formas::gravar(app(), d, std::nullopt);
        EXPECT_EQ(r.desfecho, Desfecho::Inserido) << d.toStdString();
        return r.codigo;
    }

    // In order of code, which is the order of creation when codes are handed out by the save; the
    // grid goes by description instead.
    QStringList gruposGravados() {
        return mercado().textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS ORDER BY CODIGO"));
    }
    QStringList listados(const QString& inicio = {}) {
        QStringList nomes;
        for (const grupos::Grupo& g : grupos::listar(mercado(), inicio))
            nomes << g.descricao;
        return nomes;
    }
    // Clears the table first so that the counts are exactly six. The apostrophe, the percent sign
    // and the underscore are there to catch a search that treats them as special characters.
    void gruposDeExemplo() {
        mercado().exec(QStringLiteral("DELETE FROM GRUPOS"));
        mercado().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES "
                                      "(3, 'BEBIDAS'), (7, 'BISCOITOS'), (12, 'CARNES'), "
                                      "(15, 'D''AGUA'), (20, '100% SUCO'), (21, 'BEBIDAS_ZERO')"));
    }

    // Starts at row 1 because row 0 holds the column titles.
    static QStringList coluna(Grid* g, int c) {
        QStringList textos;
        for (int r = 1; r <= g->maxRows(); ++r)
            textos << g->text(r, c);
        return textos;
    }

    // Not modal, so the window is returned to the test and stays open until the test closes it.
    // The result can be null, so callers check it first.
    Form_forma_pagamentos* janelaGrupos() {
        menuEstoque(QStringLiteral("&Cadastros|&Grupos"));
        return janela<Form_forma_pagamentos>(QStringLiteral("Form_forma_pagamentos"));
    }

    // The payment methods from the finance menu, shown modally: `passos` runs inside, then
    // "&Sair" closes the window whatever the steps asserted.
    void formasPeloMenu(const std::function<void(Form_forma_pagamentos*)>& passos) {
        bool rodou = false;
        // The timer must be set before the menu is opened: the menu call blocks while the modal
        // window is up, and the steps can only run from inside its event loop.
        QTimer::singleShot(0, [&] {
            auto* w = janela<Form_forma_pagamentos>(QStringLiteral("Form_forma_pagamentos"));
            // Without a window there is nothing to drive; rodou stays false and the check at the
            // end fails the test.
            if (!w) return;
            rodou = true;
            passos(w);
            // A failed ASSERT inside the steps only leaves the lambda, so the window may still be
            // open here and would block the test for good. If the steps closed it themselves, w
            // must not be touched.
            if (app().windows().loaded(QStringLiteral("Form_forma_pagamentos")))
                w->Command1[3]->click();
        });
        menuFinanceiro(QStringLiteral("&Cadastro de Contas|&Tipo Pagamento"));
        // Carries out the pending deletion now, so that callers see the window as gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(rodou);
    }
};

TEST_F(FormasPagamentoTest, SavesPaymentMethodsByTheirDescription) {
    // Descriptions are stored trimmed and in upper case, so "  pix " becomes PIX.
    const qint64 pix = novaForma(QStringLiteral("  pix "));
    EXPECT_EQ(forma(pix), (QVariantList{QStringLiteral("PIX"), 0}));
    const qint64 boleto = novaForma(QStringLiteral("BOLETO"));

    struct Caso {
        const char* nome;
        QString descricao;
        std::optional<qint64> editando;
        Desfecho esperado;
    };
    // An empty editando means a new method. The edit of PIX to "boleto " must be refused as well,
    // or two methods would share one description.
    const Caso casos[] = {
        {"a new one equal to an active one", QStringLiteral("Pix"), {}, Desfecho::Duplicado},
        {"an edit to another one", QStringLiteral("boleto "), pix, Desfecho::Duplicado},
        {"blanks only", QStringLiteral("  "), {}, Desfecho::Vazio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(formas::gravar(app(), c.descricao, c.editando).desfecho, c.esperado);
        // Checked after each refusal: PIX is unchanged and no third row has appeared.
        EXPECT_EQ(forma(pix), (QVariantList{QStringLiteral("PIX"), 0}));
        EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM TIPO_PAGAMENTO")), 2);
    }

    // Deleted, then typed again: the old INDICE comes back.
    EXPECT_EQ(formas::excluir(app(), boleto).desfecho, Desfecho::Excluido);
    // Deleting only sets INATIVO to 1. The row stays, which is what lets the same INDICE be used
    // again.
    EXPECT_EQ(forma(boleto), (QVariantList{QStringLiteral("BOLETO"), 1}));
    ASSERT_EQ(listas::formasPagamento(fin()).size(), 1);
    // An inactive description is taken by no edit either.
    EXPECT_EQ(formas::gravar(app(), QStringLiteral("BOLETO"), pix).desfecho, Desfecho::Duplicado);
    // Typing an inactive description as a new method reactivates its row, here from different
    // letter case, and returns the old code instead of adding a row.
    const Resultado r = formas::gravar(app(), QStringLiteral("boleto"), std::nullopt);
    EXPECT_EQ(r.desfecho, Desfecho::Reativado);
    EXPECT_EQ(r.codigo, boleto);
    EXPECT_EQ(forma(boleto), (QVariantList{QStringLiteral("BOLETO"), 0}));
    EXPECT_EQ(formas::gravar(app(), QStringLiteral("pix instantaneo"), pix).desfecho,
              Desfecho::Alterado);
    EXPECT_EQ(forma(pix), (QVariantList{QStringLiteral("PIX INSTANTANEO"), 0}));
    EXPECT_EQ(formas::excluir(app(), 9999).desfecho, Desfecho::NaoAchado);

    // Insertion, reactivation and renaming all write the same audit text: PIX, BOLETO, the
    // deletion, BOLETO again and the rename make five lines. Refused saves and the unknown code
    // leave none.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Gravou novo tipo de pagamento"),
                                        QStringLiteral("Gravou novo tipo de pagamento"),
                                        QStringLiteral("Excluiu o tipo de pagamento BOLETO"),
                                        QStringLiteral("Gravou novo tipo de pagamento"),
                                        QStringLiteral("Gravou novo tipo de pagamento")}));
}

TEST_F(FormasPagamentoTest, ThePaymentMethodsFromTheFinanceMenu) {
    const qint64 cheque = novaForma(QStringLiteral("CHEQUE"));
    formasPeloMenu([&](Form_forma_pagamentos* w) {
        EXPECT_FALSE(w->modoGrupos());
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de forma de pagamentos"));
        EXPECT_EQ(coluna(w->grid_pagamento, 1), QStringList{QStringLiteral("CHEQUE")});
        // Saving is off until a new entry or an edit is started; in group mode it is on from the
        // beginning.
        EXPECT_FALSE(w->Command1[1]->isEnabled());

        w->Command1[0]->click();
        w->Text1->setText(QStringLiteral("dinheiro"));
        w->Command1[1]->click();
        EXPECT_EQ(coluna(w->grid_pagamento, 1),
                  (QStringList{QStringLiteral("CHEQUE"), QStringLiteral("DINHEIRO")}));
        EXPECT_TRUE(w->Text1->text().isEmpty());

        // The same one again: refused.
        dialogos().clear();
        // Command1[0] is not clicked again, so this also shows that a further new method can be
        // typed right after a save.
        w->Text1->setText(QStringLiteral("Dinheiro"));
        w->Command1[1]->click();
        ASSERT_EQ(dialogos().messages.size(), 1);
        EXPECT_EQ(dialogos().messages[0].text,
                  QStringLiteral("Já existe  um Tipo de Pagamento com esta descrição!"));
        EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("TorvaleQX"));
        EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Critical);

        // A double click edits.
        emit w->grid_pagamento->cellDoubleClicked(1, 1);
        EXPECT_TRUE(w->editando());
        EXPECT_EQ(w->Text1->text(), QStringLiteral("CHEQUE"));
        w->Text1->setText(QStringLiteral("cheque pre-datado"));
        w->Command1[1]->click();
        EXPECT_FALSE(w->editando());
        EXPECT_EQ(forma(cheque), (QVariantList{QStringLiteral("CHEQUE PRE-DATADO"), 0}));

        // "&Excluir" before a click asks nothing: it says to choose a row.
        dialogos().clear();
        // A Yes is ready on purpose: if the window did ask for confirmation with no row chosen,
        // the deletion would go through and the count below would show it.
        dialogos().answer(Dialogs::Answer::Yes);
        w->Command1[2]->click();
        EXPECT_EQ(dialogos().texts(),
                  QStringList{QStringLiteral("Selecione na lista o tipo de pagamento a excluir.")});
        EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM TIPO_PAGAMENTO "
                                               "WHERE INATIVO = 1")),
                  0);
        // The clicked row is deactivated.
        emit w->grid_pagamento->cellClicked(1, 1);
        dialogos().answer(Dialogs::Answer::Yes);
        w->Command1[2]->click();
        EXPECT_EQ(forma(cheque), (QVariantList{QStringLiteral("CHEQUE PRE-DATADO"), 1}));
        EXPECT_EQ(coluna(w->grid_pagamento, 1), QStringList{QStringLiteral("DINHEIRO")});
    });
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_forma_pagamentos")), nullptr);
    // Closing the window must bring back the finance window once and never the stock window, which
    // is where the group register returns.
    EXPECT_EQ(estoqueMostrado, 0);
    EXPECT_EQ(financMostrado, 1);
    // CHEQUE, DINHEIRO and the rename of CHEQUE give three equal lines before the deletion. The
    // refused duplicate adds none.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Gravou novo tipo de pagamento"),
                                        QStringLiteral("Gravou novo tipo de pagamento"),
                                        QStringLiteral("Gravou novo tipo de pagamento"),
                                        QStringLiteral("Excluiu o tipo de pagamento "
                                                       "CHEQUE PRE-DATADO")}));
}

// Walked by keys: "&Novo" after a double click types a new method, it does not rename the one
// double clicked; an edit of a method another machine renamed meanwhile is refused.
TEST_F(FormasPagamentoTest, NovoAfterADoubleClickAddsAndAnEditKeepsAnotherMachinesName) {
    // Created in this order but listed by description, so DINHEIRO is on row 2 and CHEQUE on row
    // 1.
    const qint64 dinheiro = novaForma(QStringLiteral("DINHEIRO"));
    const qint64 cheque = novaForma(QStringLiteral("CHEQUE"));
    formasPeloMenu([&](Form_forma_pagamentos* w) {
        abrirJanela(w);
        ASSERT_EQ(coluna(w->grid_pagamento, 1),
                  (QStringList{QStringLiteral("CHEQUE"), QStringLiteral("DINHEIRO")}));
        duploCliqueCelula(w->grid_pagamento, 2, 1);
        clicar(w, QStringLiteral("&Novo"));
        // No box is named here, so the text reaches the description only if "&Novo" has left the
        // focus on it.
        teclar(QStringLiteral("pix é já"));
        clicar(w, QStringLiteral("&Gravar"));
        // The row double clicked before "&Novo" keeps its name; had the edit survived, DINHEIRO
        // would have been renamed.
        EXPECT_EQ(forma(dinheiro), (QVariantList{QStringLiteral("DINHEIRO"), 0}));
        EXPECT_EQ(coluna(w->grid_pagamento, 1),
                  (QStringList{QStringLiteral("CHEQUE"), QStringLiteral("DINHEIRO"),
                               QStringLiteral("PIX É JÁ")}));

        dialogos().clear();
        duploCliqueCelula(w->grid_pagamento, 1, 1);
        // Done after the double click, so the window still holds CHEQUE while the table already
        // says CHEQUE PRE. The save has to notice the difference and write nothing.
        fin().exec(QStringLiteral("UPDATE TIPO_PAGAMENTO SET DESCRICAO = 'CHEQUE PRE' "
                                  "WHERE INDICE = ?"),
                   {cheque});
        digitarNaCaixa(w->Text1, QStringLiteral("cheque a vista"));
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(forma(cheque), (QVariantList{QStringLiteral("CHEQUE PRE"), 0}));
        EXPECT_EQ(dialogos().texts(), QStringList{mensagemOutraMaquina()});
        // After the refusal the grid is read again and shows the other machine's name, and the
        // edit is over, so a further save cannot overwrite it.
        EXPECT_EQ(coluna(w->grid_pagamento, 1),
                  (QStringList{QStringLiteral("CHEQUE PRE"), QStringLiteral("DINHEIRO"),
                               QStringLiteral("PIX É JÁ")}));
        EXPECT_FALSE(w->editando());

        // A method deleted is forgotten: "&Excluir" again asks nothing and writes nothing.
        clicarCelula(w->grid_pagamento, 2, 1);
        dialogos().clear();
        // Two answers are queued although one question is expected; a second question would be
        // answered Yes and appear in the list of dialogs.
        dialogos().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("&Excluir"));
        clicar(w, QStringLiteral("&Excluir"));
        EXPECT_EQ(
            dialogos().texts(),
            (QStringList{QStringLiteral("Tem certeza que deseja excluir o item DINHEIRO?"),
                         QStringLiteral("Selecione na lista o tipo de pagamento a excluir.")}));
        EXPECT_EQ(forma(dinheiro), (QVariantList{QStringLiteral("DINHEIRO"), 1}));
    });
    // DINHEIRO, CHEQUE PRE and PIX É JÁ: the deactivated method still counts as a row.
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM TIPO_PAGAMENTO")), 3);
}

// "&Sair" goes back to the window the register came from: the payment methods to the finance
// window, the groups to the stock window.
TEST_F(FormasPagamentoTest, SairGoesBackToTheWindowItCameFrom) {
    bool rodou = false;
    // formasPeloMenu() is not used because its own closing click would hide a "&Sair" that failed.
    // Here the click is made as a user would, and the direct one is only a way out.
    QTimer::singleShot(0, [&] {
        auto* w = janela<Form_forma_pagamentos>(QStringLiteral("Form_forma_pagamentos"));
        if (!w) return;
        rodou = true;
        abrirJanela(w);
        clicar(w, QStringLiteral("&Sair"));
        // A walk that failed still closes the modal window.
        if (app().windows().loaded(QStringLiteral("Form_forma_pagamentos")))
            w->Command1[3]->click();
    });
    menuFinanceiro(QStringLiteral("&Cadastro de Contas|&Tipo Pagamento"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(rodou);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_forma_pagamentos")), nullptr);
    EXPECT_EQ(financMostrado, 1);
    EXPECT_EQ(estoqueMostrado, 0);

    Form_forma_pagamentos* w = janelaGrupos();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicar(w, QStringLiteral("&Sair"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_forma_pagamentos")), nullptr);
    // The counters run through the whole test: finance stays at 1 from the first half and only the
    // stock window gains a showing.
    EXPECT_EQ(financMostrado, 1);
    EXPECT_EQ(estoqueMostrado, 1);
}

TEST_F(FormasPagamentoTest, GroupsAreListedByTheStartOfTheirDescription) {
    gruposDeExemplo();
    struct Caso {
        const char* digitado;
        QStringList esperados;
    };
    // Only the beginning counts, in any letter case. "%" finds nothing although "100% SUCO"
    // contains it, and "BEBIDAS_" does not bring BEBIDAS, as it would if the underscore stood for
    // any character or none.
    const Caso casos[] = {
        {"", {"100% SUCO", "BEBIDAS", "BEBIDAS_ZERO", "BISCOITOS", "CARNES", "D'AGUA"}},
        {"b", {"BEBIDAS", "BEBIDAS_ZERO", "BISCOITOS"}},
        {"Beb", {"BEBIDAS", "BEBIDAS_ZERO"}},
        {"BEBIDAS_", {"BEBIDAS_ZERO"}},
        {"d'", {"D'AGUA"}},
        {"100%", {"100% SUCO"}},
        {"%", {}},
        {"_", {}},
        {"X", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(listados(QString::fromUtf8(c.digitado)), c.esperados);
    }
    // The search reads the UPPER(DESCRICAO) index.
    const PlanoConsulta plano = mercado().plano(
        QStringLiteral("SELECT CODIGO, DESCRICAO FROM GRUPOS WHERE UPPER(DESCRICAO) >= UPPER(?) "
                       "AND UPPER(DESCRICAO) < UPPER(?) ORDER BY UPPER(DESCRICAO), CODIGO"),
        {QStringLiteral("B"), QStringLiteral("B") + QString::fromUcs4(U"\U0010FFFF")});
    // The beginning is searched as a range, from "B" up to but not including "B" followed by the
    // highest Unicode code point. BISCOITOS falls inside it and CARNES outside, and an index on
    // the upper-case description can serve it.
    EXPECT_TRUE(plano.indices.contains(QStringLiteral("GRUPOS_DESCRICAO")))
        << plano.texto.toStdString();

    // Typing in the window searches.
    Form_forma_pagamentos* w = janelaGrupos();
    ASSERT_NE(w, nullptr);
    // The same class serves both registers; the titles and labels below are what changes with the
    // mode.
    EXPECT_TRUE(w->modoGrupos());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Grupos"));
    EXPECT_EQ(w->grid_pagamento->text(0, 1), QStringLiteral("Grupos"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Descrição/Pesquisar"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Para excluir selecione o grupo na lista"));
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    EXPECT_EQ(coluna(w->grid_pagamento, 1).size(), 6);
    // Column 2 carries the code. "100% SUCO" sorts first and has code 20.
    EXPECT_EQ(coluna(w->grid_pagamento, 2).first(), QStringLiteral("20"));
    // Setting the text is enough to search; no button is pressed. Clearing it brings the six
    // groups back.
    w->Text1->setText(QStringLiteral("b"));
    EXPECT_EQ(coluna(w->grid_pagamento, 1),
              (QStringList{QStringLiteral("BEBIDAS"), QStringLiteral("BEBIDAS_ZERO"),
                           QStringLiteral("BISCOITOS")}));
    w->Text1->setText(QStringLiteral("bx"));
    EXPECT_EQ(w->grid_pagamento->maxRows(), 0);
    w->Text1->clear();
    EXPECT_EQ(w->grid_pagamento->maxRows(), 6);
    // A double click changes nothing in group mode.
    emit w->grid_pagamento->cellDoubleClicked(1, 1);
    EXPECT_FALSE(w->editando());
    EXPECT_TRUE(w->Text1->text().isEmpty());
}

TEST_F(FormasPagamentoTest, GroupsTakeTheNextCodeAndAreDeletedByCode) {
    mercado().exec(QStringLiteral("DELETE FROM GRUPOS"));
    // On an empty table the first code is 1, and the description is trimmed and put in upper case
    // as with payment methods.
    grupos::Resultado r = grupos::gravar(app(), QStringLiteral(" laticinios "));
    EXPECT_EQ(r.desfecho, grupos::Desfecho::Feito);
    EXPECT_EQ(r.codigo, 1);
    // Leaves a gap after code 1. The next save takes 42, one above the highest code, and does not
    // fill the gap.
    mercado().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (41, 'PADARIA')"));
    r = grupos::gravar(app(), QStringLiteral("Hortifruti"));
    EXPECT_EQ(r.codigo, 42);
    EXPECT_EQ(r.descricao, QStringLiteral("HORTIFRUTI"));
    EXPECT_EQ(grupos::gravar(app(), QStringLiteral("padaria ")).desfecho,
              grupos::Desfecho::Duplicado);
    EXPECT_EQ(grupos::gravar(app(), QStringLiteral("  ")).desfecho, grupos::Desfecho::Vazio);
    // By code the order is 1, 41, 42; the two refused saves have added nothing.
    EXPECT_EQ(gruposGravados(),
              (QStringList{QStringLiteral("LATICINIOS"), QStringLiteral("PADARIA"),
                           QStringLiteral("HORTIFRUTI")}));

    // Through the window: the duplicate is refused, a new one listed, the chosen row deleted.
    mercado().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, GRUPO) VALUES "
                                  "('000000000017', 'PAO FRANCES', 'PADARIA')"));
    Form_forma_pagamentos* w = janelaGrupos();
    ASSERT_NE(w, nullptr);
    dialogos().clear();
    w->Text1->setText(QStringLiteral(" Padaria"));
    w->Command1[1]->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Já existe  um grupo com esta descrição!")});
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("TorvaleQX"));
    // The box is emptied after the refusal too. As its text is also the search, the grid is back
    // to the full list.
    EXPECT_TRUE(w->Text1->text().isEmpty());
    w->Text1->setText(QStringLiteral("   "));
    w->Command1[1]->click();
    EXPECT_EQ(dialogos().texts().last(), QStringLiteral("Digite uma descrição para o grupo"));
    w->Text1->setText(QStringLiteral("frios"));
    w->Command1[1]->click();
    EXPECT_TRUE(w->Text1->text().isEmpty());
    EXPECT_EQ(coluna(w->grid_pagamento, 1),
              (QStringList{QStringLiteral("FRIOS"), QStringLiteral("HORTIFRUTI"),
                           QStringLiteral("LATICINIOS"), QStringLiteral("PADARIA")}));
    // The highest code was 42, so FRIOS gets 43.
    EXPECT_EQ(mercado()
                  .scalar(QStringLiteral("SELECT CODIGO FROM GRUPOS WHERE DESCRICAO = 'FRIOS'"))
                  .toLongLong(),
              43);

    // By description PADARIA is the fourth row. In group mode the row to delete is taken from the
    // active cell, so no click signal is needed.
    w->grid_pagamento->setActiveCell(4, 1);
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::No);
    w->Command1[2]->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Tem certeza que deseja excluir o grupo PADARIA?")});
    // Answering No keeps the four groups, and the row stays chosen, so the second click asks about
    // the same one.
    EXPECT_EQ(gruposGravados().size(), 4);
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command1[2]->click();
    // The row is really removed, unlike a payment method, which would only be marked inactive.
    EXPECT_EQ(gruposGravados(),
              (QStringList{QStringLiteral("LATICINIOS"), QStringLiteral("HORTIFRUTI"),
                           QStringLiteral("FRIOS")}));
    EXPECT_EQ(w->grid_pagamento->maxRows(), 3);
    // The products keep the description.
    EXPECT_EQ(mercado().scalar(QStringLiteral("SELECT GRUPO FROM PRODUTOS WHERE COD_PRODUTO = "
                                              "'000000000017'")),
              QStringLiteral("PADARIA"));
    // PADARIA was inserted by SQL and has no line for its creation. The answer No and the refused
    // saves left no trace either.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Cadastrou o grupo LATICINIOS"),
                                        QStringLiteral("Cadastrou o grupo HORTIFRUTI"),
                                        QStringLiteral("Cadastrou o grupo FRIOS"),
                                        QStringLiteral("Excluiu o Grupo PADARIA")}));
}

// A listed group typed again by keys with a blank after it, or one stored with blanks around
// it, is the same group: refused, nothing added.
TEST_F(FormasPagamentoTest, AGroupTypedAgainWithABlankIsADuplicate) {
    // LIMPEZA is stored with a blank at its end, so trimming only what was typed would not find
    // it; the stored text must be compared trimmed as well.
    mercado().exec(QStringLiteral("DELETE FROM GRUPOS"));
    mercado().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (3, 'BEBIDAS'), "
                                  "(7, 'LIMPEZA ')"));
    Form_forma_pagamentos* w = janelaGrupos();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    // The list mixes exact text, lower case and blanks on either side, against both the clean and
    // the padded row.
    for (const char* digitado : {"BEBIDAS ", "bebidas", "LIMPEZA ", "limpeza", " Limpeza"}) {
        SCOPED_TRACE(digitado);
        dialogos().clear();
        digitarNaCaixa(w->Text1, QString::fromLatin1(digitado), Qt::Key_unknown);
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_EQ(dialogos().texts().join('|').toStdString(),
                  "Já existe  um grupo com esta descrição!");
        // Still the two rows inserted above, whatever was typed.
        EXPECT_EQ(contar(mercado(), QStringLiteral("SELECT COUNT(*) FROM GRUPOS")), 2);
    }
}

TEST_F(FormasPagamentoTest, LeavingTheGroupRegisterLeavesThePaymentMethodsForTheFinanceMenu) {
    novaForma(QStringLiteral("PIX"));
    Form_forma_pagamentos* w = janelaGrupos();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->modoGrupos());
    // The mode is kept in the application's state, so it outlives the window. It is -1 while the
    // groups are open and must be back at 0 afterwards, or the finance menu could find the group
    // mode still set.
    EXPECT_EQ(app().state.modo_grupos, -1);
    w->Command1[3]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_forma_pagamentos")), nullptr);
    EXPECT_EQ(app().state.modo_grupos, 0);
    EXPECT_EQ(estoqueMostrado, 1);

    // Closed by its frame: unloaded, the stock window not shown again.
    w = janelaGrupos();
    ASSERT_NE(w, nullptr);
    // Closing by the frame skips the "&Sair" click, so the mode has to be reset on this path too.
    // The stock counter stays at 1 because only "&Sair" shows that window again.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_forma_pagamentos")), nullptr);
    EXPECT_EQ(app().state.modo_grupos, 0);
    EXPECT_EQ(estoqueMostrado, 1);

    // After both ways of leaving, the finance menu must get the payment methods.
    formasPeloMenu([&](Form_forma_pagamentos* f) {
        EXPECT_FALSE(f->modoGrupos());
        EXPECT_EQ(coluna(f->grid_pagamento, 1), QStringList{QStringLiteral("PIX")});
    });
}

TEST_F(FormasPagamentoTest, AReadOnlyOperatorWritesNothing) {
    const qint64 pix = novaForma(QStringLiteral("PIX"));
    gruposDeExemplo();
    // Lowered only after PIX has been saved, since novaForma() would be refused as well from here
    // on.
    app().state.nivel_operador = 0;
    const QStringList antes = auditoria();
    EXPECT_EQ(formas::gravar(app(), QStringLiteral("BOLETO"), {}).desfecho, Desfecho::SemDireito);
    EXPECT_EQ(formas::gravar(app(), QStringLiteral("BOLETO"), pix).desfecho, Desfecho::SemDireito);
    EXPECT_EQ(formas::excluir(app(), pix).desfecho, Desfecho::SemDireito);
    EXPECT_EQ(grupos::gravar(app(), QStringLiteral("FRIOS")).desfecho,
              grupos::Desfecho::SemDireito);
    // Code 3 is BEBIDAS, an existing group, so the refusal comes from the operator's level and not
    // from a missing row.
    EXPECT_EQ(grupos::excluir(app(), 3).desfecho, grupos::Desfecho::SemDireito);
    EXPECT_EQ(forma(pix), (QVariantList{QStringLiteral("PIX"), 0}));
    EXPECT_EQ(gruposGravados().size(), 6);
    EXPECT_EQ(auditoria(), antes);

    Form_forma_pagamentos* w = janelaGrupos();
    ASSERT_NE(w, nullptr);
    // New, save and delete are off; the fourth button, "&Sair", still has to work.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w->Command1[i]->isEnabled()) << i;
    w->Text1->setText(QStringLiteral("FRIOS"));
    // The handlers are called directly, past the disabled buttons, to show that the refusal does
    // not depend on the buttons alone.
    w->GravarGrupos();
    w->grid_pagamento->setActiveCell(1, 1);
    w->ExcluirGrupos();
    EXPECT_EQ(gruposGravados().size(), 6);
    // The group window is closed first, because both registers use the same window name and the
    // finance menu opens its own.
    w->Command1[3]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    formasPeloMenu([&](Form_forma_pagamentos* f) {
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(f->Command1[i]->isEnabled()) << i;
        // The double click, the save, the choice of a row and the deletion are all tried; PIX must
        // come out unchanged and still active.
        emit f->grid_pagamento->cellDoubleClicked(1, 1);
        f->gravar();
        emit f->grid_pagamento->cellClicked(1, 1);
        f->Excluir_tipo_pagamento();
    });
    EXPECT_EQ(forma(pix), (QVariantList{QStringLiteral("PIX"), 0}));
}

TEST_F(FormasPagamentoTest, AFailingSaveShowsTheErrorAndStoresNothing) {
    gruposDeExemplo();
    // Set after the sample groups are in, since from here on an INSERT into GRUPOS fails with this
    // text.
    recusar(mercado(), QStringLiteral("GRUPOS"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"));
    Form_forma_pagamentos* w = janelaGrupos();
    ASSERT_NE(w, nullptr);
    dialogos().clear();
    w->Text1->setText(QStringLiteral("FRIOS"));
    w->Command1[1]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(dialogos().messages[0].text.contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("TorvaleQX"));
    EXPECT_EQ(gruposGravados().size(), 6);
    // The audit line must not be written when the row was not: the attempt to save leaves neither.
    EXPECT_TRUE(auditoria().isEmpty());
    w->Command1[3]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const qint64 pix = novaForma(QStringLiteral("PIX"));
    // The deletion of a method is an UPDATE of INATIVO, so that is the statement to refuse. PIX is
    // saved before it.
    recusar(fin(), QStringLiteral("TIPO_PAGAMENTO"), QStringLiteral("UPDATE"),
            QStringLiteral("disco cheio"));
    dialogos().clear();
    formasPeloMenu([&](Form_forma_pagamentos* f) {
        emit f->grid_pagamento->cellClicked(1, 1);
        dialogos().answer(Dialogs::Answer::Yes);
        f->Command1[2]->click();
        // The first text is the question answered with Yes and the second is the error.
        EXPECT_EQ(dialogos().texts().size(), 2);
        EXPECT_TRUE(dialogos().texts().last().startsWith(QStringLiteral("Ocorreu o erro: ")));
    });
    EXPECT_EQ(forma(pix), (QVariantList{QStringLiteral("PIX"), 0}));
    // The one line comes from novaForma(); the failed deletion adds none.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Gravou novo tipo de pagamento")});
    // Both failures must also reach the log file in the program folder, under the name of the
    // routine and of the window. The file is read only at the end, so one reading covers the two.
    QFile log(store.programFolder() + QStringLiteral("/Log_financeiro.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linhas = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(linhas.contains(QStringLiteral("Sub GravarGrupos"))) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Sub Excluir_tipo_pagamento")))
        << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Form_forma_pagamentos")));
}

} // namespace
} // namespace kv::test
