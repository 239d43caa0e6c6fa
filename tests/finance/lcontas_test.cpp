/*
 * Drives the account listing window through its menu, grid and buttons, over accounts inserted
 * into CONTAS by the fixture, and checks the stored rows, the audit texts, the dialogs and the
 * shared application state afterwards. The window works in two ways. As a listing it deletes
 * accounts and, when left by "&Sair", saves the links typed in the grid. Opened with primeiro_foco
 * at 1 it is a picker that returns a code through codigo_conta_escolhida and saves nothing. State
 * flags are set before the window opens, and dialog answers are queued before the click that asks
 * the question.
 */
#include "finance/lcontas.h"

#include "common/conflito.h"
#include "financeiro_fixture.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>

namespace kv::test {
namespace {

// The account listing opened from the finance window's menu, over accounts whose codes are
// written in several ways and two expense accounts to link them to.
class LcontasJanela : public FinanceiroFixture {
protected:
    // The base fixture goes first, because the inserts need its database. The accounts get their
    // IDs in the order 02, 007, 01, 9, which differs from both the text order and the number order
    // of their codes.
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // Each row has a purpose: two accounts share the name BANCO, so a name cannot identify
        // one; 007 and 9 are not two digits wide; 9 has a blank name; and links are present in
        // some rows and NULL in others.
        mercado().exec("INSERT INTO CONTAS (Codigo, descricao, SALDO, CONTABILIDADE) VALUES "
                       "('02', 'BANCO', 0, '3.1'), ('007', 'COFRE', 0, NULL), "
                       "('01', 'BANCO', 0, NULL), ('9', '', 0, '2.1')");
        mercado().exec("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES ('3.1', 'ALUGUEL'), "
                       "('2.1', 'LUZ')");
    }
    // The window is unloaded while the fixture's application and database still exist, so it has
    // to come before the base TearDown.
    void TearDown() override {
        app().windows().unload(QStringLiteral("lcontas"));
        FinanceiroFixture::TearDown();
    }
    lcontas* abrir() {
        menuFinanceiro(QStringLiteral("Lista&gens|&Contas"));
        return janela<lcontas>(QStringLiteral("lcontas"));
    }
    // The row of the grid whose name and "Nº" are these.
    static int linha(lcontas* w, const QString& numero) {
        // Row 0 holds the titles, so the search starts at 1 and 0 is free to mean "not listed".
        // The number sought is the one shown, such as "07", not the stored "007".
        for (int r = 1; r <= w->grid1->maxRows(); ++r)
            if (w->grid1->text(r, 1) == numero) return r;
        return 0;
    }
    // Ordering by ID gives 02, 007, 01, 9 whatever the grid shows, so index 1 is account 007 while
    // 02 exists. A NULL link reads "nulo" and an emptied one reads as nothing, which lets the
    // tests tell a link never made from one undone.
    QStringList contas() {
        return linhasDaConsulta(mercado(),
                                "SELECT Codigo, descricao, CONTABILIDADE FROM CONTAS ORDER BY ID");
    }
    bool fechada() { return app().windows().loaded(QStringLiteral("lcontas")) == nullptr; }
};

// The stored codes sort as text, 007, 01, 02, 9, so account 007 comes first although its number is
// 7. The grid then shows them two digits wide, "07" and "09".
TEST_F(LcontasJanela, ListaNaOrdemDoTextoComNumeroDeDoisAlgarismos) {
    // Set to 1 so that the check for 0 below proves that opening the window resets it.
    app().state.modo_abertura = 1;
    lcontas* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Listagem Geral de Contas"));
    EXPECT_EQ(app().state.modo_abertura, 0);
    // "Nº", name, link; the key hidden beside them.
    QStringList semChave;
    // Sections 0 to 2 are grid columns 1 to 3. The key is left out because the database assigns
    // it; it is compared with a fresh query after the sort.
    for (const QString& l : linhasDaGrade(*w->grid1))
        semChave << l.section(QLatin1Char('|'), 0, 2);
    EXPECT_EQ(semChave, QStringList({"07|COFRE|", "01|BANCO|", "02|BANCO|3.1", "09||2.1"}));
    EXPECT_TRUE(w->grid1->isColHidden(4));
    EXPECT_EQ(w->grid1->text(0, 1), QStringLiteral("Nº"));
    EXPECT_EQ(w->grid1->text(0, 2), QStringLiteral("Descrição das Contas"));
    EXPECT_EQ(w->grid1->text(0, 3), QStringLiteral("Nº Contábil"));
    EXPECT_EQ(linhasDaGrade(*w->grid_contabil), QStringList({"2.1|LUZ", "3.1|ALUGUEL"}));
    EXPECT_TRUE(w->grid1->isEditable());
    // The grid as a whole accepts editing, so it is the lock on the number column that protects
    // the code, while the link column stays open for typing.
    EXPECT_TRUE(w->grid1->isLocked(1, 1));
    EXPECT_FALSE(w->grid1->isLocked(1, 3));
    const char* const botoes[] = {"&Imprimir", "&Excluir", "&Sair"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w->Command1[size_t(i)]->text(), QString::fromLatin1(botoes[i]));

    // A title click sorts; the key goes with its row.
    emit w->grid1->horizontalHeader()->sectionClicked(0);
    // Row 1 held "07" before the click, because 007 comes first as text. Sorted by the number
    // shown, "01" leads.
    EXPECT_EQ(w->grid1->text(1, 1), QStringLiteral("01"));
    // Deleting and linking find the account by the hidden key, so a sort that moved just the
    // visible cells would make them act on another account.
    EXPECT_EQ(w->grid1->text(1, 4),
              mercado().scalar("SELECT ID FROM CONTAS WHERE Codigo = '01'").toString());
}

TEST_F(LcontasJanela, ExcluiAContaDaLinhaPelaChave) {
    lcontas* w = abrir();
    // Of the two accounts named BANCO, the second one listed (02) is asked for.
    w->grid1->setActiveCell(linha(w, QStringLiteral("02")), 2);
    // The answer is queued first because the click asks at once and returns with the question
    // already answered.
    dialogos().answer(Dialogs::Answer::No);
    w->Command1[1]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    const Dialogs::Message& m = dialogos().messages[0];
    EXPECT_EQ(
        m.text,
        QStringLiteral("Tem certeza que deseja EXCLUIR A CONTA \n*** BANCO *** PERMANENTEMENTE?"));
    EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(contas().size(), 4);

    // The row is looked up and selected again, so the second request does not depend on where the
    // refused one left the active cell.
    w->grid1->setActiveCell(linha(w, QStringLiteral("02")), 2);
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command1[1]->click();
    // Account 01, also named BANCO, survives, which shows that the deletion went by key and not by
    // the name in the question.
    EXPECT_EQ(contas(), QStringList({"007|COFRE|nulo", "01|BANCO|nulo", "9||2.1"}));
    EXPECT_EQ(linha(w, QStringLiteral("02")), 0);
    EXPECT_EQ(w->grid1->maxRows(), 3);
    EXPECT_EQ(auditoria(), QStringList{"Exclusão da Conta 02 BANCO"});
}

TEST_F(LcontasJanela, ContaComMovimentosFica) {
    // A movement into 7 names the account 007.
    mercado().exec("INSERT INTO MOVIMENTO (data, codigoorigem, codigodestino, valor) "
                   "VALUES ('2026-03-01', '01', '7', 10000)");
    lcontas* w = abrir();
    w->grid1->setActiveCell(linha(w, QStringLiteral("07")), 1);
    // The operator agrees, so what stops the deletion is the movement. The question is message 0
    // and the refusal message 1, hence two messages.
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command1[1]->click();
    ASSERT_EQ(dialogos().messages.size(), 2);
    const Dialogs::Message& m = dialogos().messages[1];
    EXPECT_EQ(m.text, QStringLiteral("A conta 007 tem movimentos e não pode ser excluída."));
    EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(contas().size(), 4);
    EXPECT_EQ(w->grid1->maxRows(), 4);
    EXPECT_TRUE(auditoria().isEmpty());
}

// Links typed in the grid reach the database when "&Sair" is clicked. Three rows are changed here,
// but just two are stored and audited.
TEST_F(LcontasJanela, SairGravaAsLigacoesEMostraOEstoque) {
    lcontas* w = abrir();
    w->grid1->setText(linha(w, QStringLiteral("07")), 3, QStringLiteral("2.1"));
    w->grid1->setText(linha(w, QStringLiteral("02")), 3, QString()); // the link cleared
    // Account 9 has no name; its typed 5 must be dropped and its stored 2.1 kept.
    w->grid1->setText(linha(w, QStringLiteral("09")), 3, QStringLiteral("5"));
    // The count is taken just before leaving and compared as a difference, so earlier showings of
    // the stock window do not matter.
    const int estoque = estoqueMostrado;
    w->Command1[2]->click();
    // The blank-named row is not saved.
    EXPECT_EQ(contas(), QStringList({"02|BANCO|", "007|COFRE|2.1", "01|BANCO|nulo", "9||2.1"}));
    // The records follow the grid, 007 before 02, not the ID order of contas(). They carry the
    // stored code, and a cleared link has its own wording.
    EXPECT_EQ(auditoria(), QStringList({"Ligação da Conta 007 ao código contábil 2.1",
                                        "Ligação contábil da Conta 02 desfeita"}));
    EXPECT_TRUE(fechada());
    EXPECT_EQ(estoqueMostrado, estoque + 1);
}

// "&Sair" after another machine, on its own connection, linked account 02 elsewhere: a link left
// as shown keeps the other machine's; a link typed over it refuses the whole save, and the
// listing shows what is stored.
TEST_F(LcontasJanela, SairNaoGravaPorCimaDaLigacaoDeOutraMaquina) {
    const struct {
        const char* nome;
        // Account 07 is linked to 3.1 in both cases. In the second that link must be lost as well,
        // because one conflicting row holds back the whole save.
        const char* digitadaEm02; // nullptr: left as shown
        bool recusada;
        QStringList final;
    } casos[] = {
        {"ligação deixada como estava",
         nullptr,
         false,
         {"02|BANCO|2.1", "007|COFRE|3.1", "01|BANCO|nulo", "9||2.1"}},
        {"ligação digitada por cima",
         "5",
         true,
         {"02|BANCO|2.1", "007|COFRE|nulo", "01|BANCO|nulo", "9||2.1"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both cases share one database, and the first leaves 02 at 2.1 and 007 at 3.1. The links
        // are put back before the window opens, so that it reads 3.1 for account 02.
        mercado().exec("UPDATE CONTAS SET CONTABILIDADE = '3.1' WHERE Codigo = '02'");
        mercado().exec("UPDATE CONTAS SET CONTABILIDADE = NULL WHERE Codigo = '007'");
        lcontas* w = abrir();
        ASSERT_NE(w, nullptr);
        w->grid1->setText(linha(w, QStringLiteral("07")), 3, QStringLiteral("3.1"));
        if (c.digitadaEm02)
            w->grid1->setText(linha(w, QStringLiteral("02")), 3,
                              QString::fromLatin1(c.digitadaEm02));
        {
            // The other machine writes after the listing has read its rows and before "&Sair", so
            // the listing holds an outdated 3.1. The block ends its connection before the click.
            OutraMaquina outra(store);
            outra.app.mercado().exec("UPDATE CONTAS SET CONTABILIDADE = '2.1' WHERE Codigo = '02'");
        }
        // Audit records of the earlier case are still there, so a refused save is checked by the
        // count not growing.
        const qsizetype auditadas = auditoria().size();
        dialogos().clear();
        w->Command1[2]->click();
        EXPECT_EQ(dialogos().texts(),
                  c.recusada ? QStringList{mensagemOutraMaquina()} : QStringList());
        EXPECT_EQ(contas(), c.final);
        EXPECT_EQ(fechada(), !c.recusada);
        if (c.recusada) {
            EXPECT_EQ(auditoria().size(), auditadas);
            // The typed 5 is gone from the grid, replaced by the 2.1 stored by the other machine.
            EXPECT_EQ(w->grid1->text(linha(w, QStringLiteral("02")), 3), QStringLiteral("2.1"));
            // A refused save leaves the window open, so it is unloaded here rather than by the
            // save.
            app().windows().unload(QStringLiteral("lcontas"));
        }
    }
}

// A SQLite file gives a deleted account's key to the next account saved. Account 07, listed,
// is deleted by another machine, which then saves a new account under its key: neither this
// listing's deletion nor its link reaches the new account; a deletion is refused with the usual
// message and the list read again.
TEST_F(LcontasJanela, ContaExcluidaNaOutraMaquinaNaoEmprestaAChave) {
    const struct {
        const char* nome;
        // Each action works through keys and shortcuts on an open listing. The deletion is refused
        // with a message; the link is dropped without one, so its list of messages is empty.
        std::function<void(lcontas*)> acao;
        QStringList mensagens;
    } casos[] = {
        {"excluir",
         [this](lcontas* w) {
             dialogos().answer(Dialogs::Answer::Yes);
             atalhoAlt(w, QStringLiteral("&Excluir"));
         },
         {QStringLiteral("Tem certeza que deseja EXCLUIR A CONTA \n*** COFRE *** "
                         "PERMANENTEMENTE?"),
          mensagemOutraMaquina()}},
        {"ligar e sair",
         [](lcontas* w) {
             digitarNaCelula(w->grid1, linha(w, QStringLiteral("07")), 3, QStringLiteral("2.1"));
             atalhoAlt(w, QStringLiteral("&Sair"));
         },
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Code 5 is what the previous pass left under the reused key, and 007 is the fixture's own
        // row on the first pass. Removing both brings the table back to three accounts before
        // COFRE is added.
        mercado().exec("DELETE FROM CONTAS WHERE Codigo IN ('5', '007')");
        // The key is kept because the other machine reuses it below and the final query looks the
        // account up by it.
        const qint64 cofre = mercado()
                                 .scalar("INSERT INTO CONTAS (Codigo, descricao, SALDO) VALUES "
                                         "('007', 'COFRE', 0) RETURNING ID")
                                 .toLongLong();
        dialogos().clear();
        lcontas* w = abrir();
        ASSERT_NE(w, nullptr);
        // Makes the row of account 07 current, since the deletion acts on the active row.
        clicarCelula(w->grid1, linha(w, QStringLiteral("07")), 2);
        {
            OutraMaquina outra(store);
            outra.app.mercado().exec("DELETE FROM CONTAS WHERE ID = ?", {cofre});
            // The key the file gives out again (the server, which does not, is told it).
            outra.app.mercado().exec("INSERT INTO CONTAS (ID, Codigo, descricao, SALDO) VALUES "
                                     "(?, '5', 'CAIXA DA LOJA', 250000)",
                                     {cofre});
        }
        const qsizetype auditadas = auditoria().size();
        c.acao(w);
        EXPECT_EQ(dialogos().texts(), c.mensagens);
        // Balance and link are compared too: a link written by key alone would show 2.1 here
        // instead of "nulo".
        EXPECT_EQ(linhasDaConsulta(mercado(),
                                   "SELECT Codigo, descricao, SALDO, CONTABILIDADE "
                                   "FROM CONTAS WHERE ID = ?",
                                   {cofre}),
                  QStringList{"5|CAIXA DA LOJA|250000|nulo"});
        EXPECT_EQ(auditoria().size(), auditadas);
        if (!fechada()) {
            // The list read again shows the account now under the key.
            EXPECT_EQ(w->grid1->maxRows(), 4);
            EXPECT_EQ(w->grid1->text(linha(w, QStringLiteral("05")), 2),
                      QStringLiteral("CAIXA DA LOJA"));
            app().windows().unload(QStringLiteral("lcontas"));
        }
    }
}

// Closing by the frame discards the typed link, unlike "&Sair", but still brings the stock window
// back once.
TEST_F(LcontasJanela, FecharPelaMolduraNaoGravaLigacoes) {
    lcontas* w = abrir();
    w->grid1->setText(linha(w, QStringLiteral("07")), 3, QStringLiteral("2.1"));
    const int estoque = estoqueMostrado;
    w->close();
    EXPECT_EQ(contas()[1], QStringLiteral("007|COFRE|nulo"));
    EXPECT_TRUE(fechada());
    EXPECT_EQ(estoqueMostrado, estoque + 1);
}

// The picker hands over the account's own code: the movement window finds an origin account by
// its exact code, which the "Nº" shown ("07" for "007") would miss.
TEST_F(LcontasJanela, EscolhaEntregaOCodigoDaConta) {
    const struct {
        const char* jeito;
        std::function<void(lcontas*, int)> escolher;
    } jeitos[] = {
        {"metodo", [](lcontas* w, int r) { w->escolher(r); }},
        {"duplo clique", [](lcontas* w, int r) { emit w->grid1->cellDoubleClicked(r, 2); }},
        {"Enter",
         [](lcontas* w, int r) {
             w->grid1->setActiveCell(r, 2);
             QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QCoreApplication::sendEvent(w->grid1, &tecla);
         }},
    };
    for (const auto& j : jeitos) {
        SCOPED_TRACE(j.jeito);
        // The flag and the code are set anew for each way of choosing, so a code left by the
        // previous pass cannot make this one succeed.
        app().state.primeiro_foco = 1;
        app().state.codigo_conta_escolhida.clear();
        app().windows().hide(QStringLiteral("Estoque"));
        lcontas* w = abrir();
        ASSERT_TRUE(w->modoEscolha());
        EXPECT_FALSE(w->grid1->isEditable());
        // setText bypasses the grid's refusal of typing, which plants a changed link that a
        // mistaken save would store.
        w->grid1->setText(linha(w, QStringLiteral("07")), 3, QStringLiteral("2.1"));
        const int estoque = estoqueMostrado;
        j.escolher(w, linha(w, QStringLiteral("07")));
        EXPECT_EQ(app().state.codigo_conta_escolhida, QStringLiteral("007"));
        EXPECT_TRUE(fechada());
        EXPECT_EQ(estoqueMostrado, estoque + 1);
        // Qt holds deferred deletions until an event loop runs them. Sending them here destroys
        // what the pass left pending before the next one opens the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The picker stores no links.
    EXPECT_EQ(contas()[1], QStringLiteral("007|COFRE|nulo"));
}

TEST_F(LcontasJanela, SairDaEscolhaNaoEscolheNemGrava) {
    app().state.primeiro_foco = 1;
    // A code chosen earlier must survive: leaving the picker neither replaces it nor clears it.
    app().state.codigo_conta_escolhida = QStringLiteral("05");
    lcontas* w = abrir();
    w->grid1->setText(linha(w, QStringLiteral("07")), 3, QStringLiteral("2.1"));
    w->Command1[2]->click();
    EXPECT_EQ(app().state.codigo_conta_escolhida, QStringLiteral("05"));
    EXPECT_TRUE(fechada());
    EXPECT_EQ(contas()[1], QStringLiteral("007|COFRE|nulo"));
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(LcontasJanela, NaListagemDuploCliqueEEnterNaoEscolhem) {
    lcontas* w = abrir();
    ASSERT_FALSE(w->modoEscolha());
    // Both routes that choose in the picker are tried here, and neither may set a code or close
    // the window.
    w->escolher(1);
    emit w->grid1->cellDoubleClicked(1, 2);
    EXPECT_TRUE(app().state.codigo_conta_escolhida.isEmpty());
    EXPECT_FALSE(fechada());
}

TEST_F(LcontasJanela, SomenteLeituraNaoExcluiNemLiga) {
    // The level is lowered before the window opens, as the button and the grid are checked right
    // after opening.
    app().state.nivel_operador = 0;
    app().windows().show(QStringLiteral("lcontas"));
    lcontas* w = janela<lcontas>(QStringLiteral("lcontas"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Command1[1]->isEnabled());
    EXPECT_FALSE(w->grid1->isEditable());
    w->grid1->setActiveCell(1, 1);
    // With Yes waiting, a question that did appear would go on to delete. The empty dialog list
    // shows that none was asked.
    dialogos().answer(Dialogs::Answer::Yes);
    // The button is disabled, so the methods are called directly to show that they refuse by
    // themselves.
    w->excluir();
    w->grid1->setText(1, 3, QStringLiteral("2.1"));
    w->sair();
    EXPECT_EQ(contas(), QStringList({"02|BANCO|3.1", "007|COFRE|nulo", "01|BANCO|nulo", "9||2.1"}));
    EXPECT_TRUE(dialogos().texts().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(fechada());
}

TEST_F(LcontasJanela, ImprimeTodasAsLinhasComOTitulo) {
    lcontas* w = abrir();
    const QString pdf = store.programFolder() + QStringLiteral("/contas.pdf");
    w->setDestinoImpressao(pdf);
    // An active cell in the third row must not limit the printout: COFRE, in the first row, is
    // still expected.
    w->grid1->setActiveCell(3, 1);
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    const QString texto = textoDoPdf(pdf);
    for (const char* trecho :
         {"MERCADO DO TESTE", "Listagem Geral de Contas", "COFRE", "BANCO", "3.1", "Nº Contábil"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n"
                                                               << texto.toStdString();
    // Two accounts bear this name, so a count of two shows both rows printed, each once.
    EXPECT_EQ(texto.count(QStringLiteral("BANCO")), 2) << texto.toStdString();
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// By keys: links typed into "Nº Contábil" and one cleared, then "&Sair".
TEST_F(LcontasJanela, PorTeclasLigaEDesfazEAoSairGrava) {
    lcontas* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    digitarNaCelula(w->grid1, linha(w, QStringLiteral("07")), 3, QStringLiteral("2.1"));
    clicarCelula(w->grid1, linha(w, QStringLiteral("02")), 3);
    // The grid clears no cell on Delete: the operator edits it and erases the text.
    tecla(Qt::Key_F2);
    // Select all and erase empty the open editor, and Tab leaves the cell so that the grid takes
    // the empty text.
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Backspace);
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w->grid1->text(linha(w, QStringLiteral("02")), 3).toStdString(), "");
    clicar(w, QStringLiteral("&Sair"));
    // The cleared link is stored as empty text, not NULL, the same result as when setText clears
    // it.
    EXPECT_EQ(contas(), QStringList({"02|BANCO|", "007|COFRE|2.1", "01|BANCO|nulo", "9||2.1"}))
        << contas().join(' ').toStdString();
    EXPECT_TRUE(fechada());
}

} // namespace
} // namespace kv::test
