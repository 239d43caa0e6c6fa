/*
 * Drives the employee register window through its real widgets and checks the rows that reach
 * FUNCIONARIOS and the messages shown to the operator. A test opens the window from the finance
 * menu, fills fields by their index in Text1, lets the cursor leave where that matters, and saves
 * with Command1[0]. Leaving a date field rewrites its text and leaving the re-typed password
 * checks it, while saving repeats the password checks and validates the rest. Database, dialogs
 * and operator level come from the fixture, so they are set or cleared before the step that
 * depends on them.
 */
#include "finance/CFUNC.h"

#include "financeiro_fixture.h"
#include "support/linhas_teste.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kv::test {
namespace {

// The register window opened from the finance window's menu, its fields typed as the operator
// types them.
class CfuncJanela : public FinanceiroFixture {
protected:
    void TearDown() override {
        // The window goes first, while the application and database that the base fixture provides
        // are still up.
        app().windows().unload(QStringLiteral("CFUNC"));
        FinanceiroFixture::TearDown();
    }
    CFUNC* abrir() {
        menuFinanceiro(QStringLiteral("&Salários|&Funcionários|&Cadastro"));
        return janela<CFUNC>(QStringLiteral("CFUNC"));
    }
    // The cursor leaving a field as Tab moves it.
    static void sair(QLineEdit* w) {
        // The event is sent straight to the field, so the test needs no real keyboard focus.
        // sendEvent returns only after the handlers have run, which lets callers read the
        // rewritten text on the next line.
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    static void preencher(CFUNC* w, std::initializer_list<std::pair<int, const char*>> campos) {
        for (const auto& [n, texto] : campos)
            w->Text1[size_t(n)]->setText(QString::fromUtf8(texto));
    }
    // One string per employee with the columns joined by "|", in number order, so index 1 is the
    // second employee by number.
    QStringList funcionarios() {
        return linhasDaConsulta(
            mercado(), QStringLiteral("SELECT NUMEROINTERNO, NOMEDOFUNCIONARIO, SALARIO_NOMINAL, "
                                      "DATA_ADMISSAO, DATA_DEMISSAO, EM_ATIVIDADE, LIMITE, SENHA "
                                      "FROM FUNCIONARIOS ORDER BY NUMEROINTERNO"));
    }
    QStringList campos(CFUNC* w) {
        QStringList textos;
        for (QLineEdit* c : w->Text1)
            textos << c->text();
        return textos;
    }
};

TEST_F(CfuncJanela, GravaPropoeOProximoNumeroEVoltaAoFinanceiro) {
    CFUNC* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Funcionários"));
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->Text1[4]->isReadOnly());
    EXPECT_EQ(w->Text1[7]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->Text1[8]->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w->Check1->isChecked());

    // Indexes are positions in Text1: 0 name, 2 salary, 4 the proposed number, 5 admission, 6
    // dismissal, 7 password, 8 the password re-typed, 9 purchase limit.
    preencher(
        w, {{0, "ANA SILVA"}, {2, "1500.50"}, {5, "050326"}, {7, "abc"}, {8, "abc"}, {9, "200"}});
    sair(w->Text1[5]);
    EXPECT_EQ(w->Text1[5]->text(), QStringLiteral("05/03/2026"));
    sair(w->Text1[8]);
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    // Money is stored as an integer with four decimals: 1500.50 becomes 15005000 and 200 becomes
    // 2000000. The password is stored as the decimal codes of its characters run together: a, b, c
    // are 97, 98, 99, hence 979899.
    EXPECT_EQ(funcionarios(), QStringList{"2|ANA SILVA|15005000|2026-03-05||1|2000000|979899"});
    // A save blanks the fields except the number, which moves on from 2 to 3.
    EXPECT_EQ(campos(w), QStringList({"", "", "", "", "3", "", "", "", "", ""}));
    EXPECT_TRUE(w->Check1->isChecked());

    preencher(w, {{0, "BETO"}});
    w->Check1->setChecked(false);
    w->Command1[0]->click();
    // A name alone is enough: blank salary and limit are stored as 0, blank dates and password as
    // empty text, and the unticked box as 0 in EM_ATIVIDADE.
    EXPECT_EQ(funcionarios().value(1), QStringLiteral("3|BETO|0|||0|0|"));
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("4"));

    const int antes = financMostrado;
    w->Command1[1]->click();
    // Deferred deletions wait for an event loop, which the test does not run, so they are
    // delivered by hand before the window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("CFUNC")), nullptr);
    EXPECT_EQ(financMostrado, antes + 1);
}

TEST_F(CfuncJanela, DatasSaoNormalizadasAoSairDoCampo) {
    CFUNC* w = abrir();
    // A text that is no date stays as typed, for "&Gravar" to name it.
    const struct {
        // Digits without separators are read as day, month, year: "010226" gives 01/02/2026, and a
        // two-digit year 26 becomes 2026. An empty field stays empty in both columns.
        int campo;
        const char* digitado;
        const char* fica;
    } casos[] = {{5, "010226", "01/02/2026"},
                 {5, "01/02/26", "01/02/2026"},
                 {5, "", ""},
                 {5, "32/13/2026", "32/13/2026"},
                 {6, "", ""},
                 {6, "15032026", "15/03/2026"},
                 {6, "ontem", "ontem"}};
    for (const auto& c : casos) {
        w->Text1[size_t(c.campo)]->setText(QString::fromUtf8(c.digitado));
        sair(w->Text1[size_t(c.campo)]);
        EXPECT_EQ(w->Text1[size_t(c.campo)]->text(), QString::fromUtf8(c.fica)) << c.digitado;
    }
}

TEST_F(CfuncJanela, SenhaConferidaAoSairDaRedigitadaEAoGravar) {
    // Number 2 is taken and password ABC is in use before the window opens, so it proposes 3 and
    // has a password to collide with.
    ASSERT_TRUE(gravarNovoFuncionario(mercado(), app().state,
                                      {"ANA", {}, {}, {}, "2", {}, {}, "ABC", "ABC", {}, true})
                    .ok());
    CFUNC* w = abrir();
    EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("3"));
    const QString incorreta = QStringLiteral("A senha está INCORRETA, redigite com cuidado.");
    const QString existe = QStringLiteral("A senha JÁ EXISTE, crie outra.");
    const QString recusada =
        QStringLiteral("A senha só pode ter letras maiúsculas, algarismos, espaço, sinais de "
                       "pontuação e as letras minúsculas a, b e c.");
    // Both routes must give the same answer. The comparison of the two fields comes first, so ABC
    // against ABD is reported as mistyped even though ABC is already in use. "dez" is refused
    // because d, e and z lie outside the lowercase letters allowed.
    const struct {
        const char* senha;
        const char* redigitada;
        bool gravar; // by "&Gravar", the cursor never leaving the re-typed field
        QString mensagem;
    } casos[] = {{"ABC", "ABD", false, incorreta}, {"ABC", "ABC", false, existe},
                 {"ABC", "ABD", true, incorreta},  {"ABC", "ABC", true, existe},
                 {"", "SEGREDO", true, incorreta}, {"dez", "dez", true, recusada},
                 {"ação", "ação", false, recusada}};
    for (const auto& c : casos) {
        // Exactly one message is expected per case, so those of the previous case must go. A
        // refusal wipes both password fields but leaves the name.
        dialogos().clear();
        preencher(w, {{0, "BETO"}, {7, c.senha}, {8, c.redigitada}});
        if (c.gravar)
            w->Command1[0]->click();
        else
            sair(w->Text1[8]);
        EXPECT_EQ(dialogos().texts(), QStringList{c.mensagem}) << c.senha;
        EXPECT_TRUE(w->Text1[7]->text().isEmpty()) << c.senha;
        EXPECT_TRUE(w->Text1[8]->text().isEmpty()) << c.senha;
        EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("BETO")) << c.senha;
    }
    // Only ANA is there: none of the refused saves left a row behind.
    EXPECT_EQ(funcionarios().size(), 1);

    // Case counts: "abc" is another password.
    dialogos().clear();
    preencher(w, {{7, "abc"}, {8, "abc"}});
    sair(w->Text1[8]);
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().texts().isEmpty());
    EXPECT_EQ(funcionarios().value(1), QStringLiteral("3|BETO|0|||1|0|979899"));
}

TEST_F(CfuncJanela, ValoresInvalidosENumeroUsadoNaoGravam) {
    CFUNC* w = abrir();
    const struct {
        int campo;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {0, "", "Preciso do nome"},
        {2, "1,500.00", "Salário: \"1,500.00\" não é um número."},
        {9, "cem", "Limite para compra: \"cem\" não é um número."},
        {5, "30/02/2026", "Data de admissão inválida."},
        {6, "2026-03-01", "Data de demissão inválida."},
    };
    for (const auto& c : casos) {
        dialogos().clear();
        // All fields are put back to valid values before one is spoiled, so the message can come
        // only from the field under test. No focus event is sent, so the dates reach the save
        // exactly as typed.
        preencher(w, {{0, "ANA"}, {2, "1000"}, {9, "50"}, {5, ""}, {6, ""}});
        preencher(w, {{c.campo, c.texto}});
        w->Command1[0]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.texto;
        EXPECT_EQ(w->Text1[size_t(c.campo)]->text(), QString::fromUtf8(c.texto));
    }
    EXPECT_TRUE(funcionarios().isEmpty());

    // Another machine saved number 2 after this window proposed it.
    ASSERT_TRUE(gravarNovoFuncionario(mercado(), app().state,
                                      {"BETO", {}, {}, {}, "2", {}, {}, {}, {}, {}, true})
                    .ok());
    dialogos().clear();
    preencher(w, {{0, "ANA"}});
    // The window still holds the number 2 it proposed at opening; the save must notice the clash
    // and leave BETO's row as it was.
    w->Command1[0]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text, QStringLiteral("Este número já existe."));
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(funcionarios(), QStringList{"2|BETO|0|||1|0|"});
}

TEST_F(CfuncJanela, OperadorSomenteLeituraNaoGrava) {
    // The level is lowered before the window opens, since the save button is expected to be
    // disabled from the start.
    app().state.nivel_operador = 0;
    CFUNC* w = abrir();
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    preencher(w, {{0, "ANA"}});
    // A disabled button ignores click(), so the handler is called directly to reach its own
    // permission check.
    w->Command1_Click(0);
    EXPECT_EQ(dialogos().texts(), QStringList{"Operador sem permissão para alterar funcionários."});
    EXPECT_TRUE(funcionarios().isEmpty());
}

TEST_F(CfuncJanela, ErroDoBancoEMostradoEAJanelaContinua) {
    CFUNC* w = abrir();
    // The table is dropped only once the window is open, so the failure falls on the save. The
    // typed name and the window itself must survive it.
    mercado().exec(QStringLiteral("DROP TABLE FUNCIONARIOS"));
    w->Text1[0]->setText(QStringLiteral("ANA"));
    w->Command1[0]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")))
        << dialogos().messages[0].text.toStdString();
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("ANA"));
    EXPECT_EQ(app().windows().loaded(QStringLiteral("CFUNC")), w);
}

} // namespace
} // namespace kv::test
