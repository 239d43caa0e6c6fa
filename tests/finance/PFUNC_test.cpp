/*
 * Exercises the employee search window: its list, the edit fields beside it, saving, deleting and
 * the rights of the operator. Tests store employees first and then call abrir, because the window
 * reads the table on opening and closes itself when it finds nobody. Selecting a list row fills
 * Text1 and Check1, and Command1 saves (0), leaves (1) or deletes (2) the employee shown. Results
 * are checked on three sides: the dialogs raised, the fields, and the table rows read back by
 * funcionarios.
 */
#include "finance/PFUNC.h"

#include "financeiro_fixture.h"
#include "support/fonte_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kv::test {
namespace {

// The search window opened from the finance window's menu over a few employees.
class PfuncJanela : public FinanceiroFixture {
protected:
    void TearDown() override {
        app().windows().unload(QStringLiteral("PFUNC"));
        FinanceiroFixture::TearDown();
    }
    void cadastrar(const char* nome, qint64 numero, const char* salario, const char* senha,
                   bool ativo = true) {
        FichaFuncionario f;
        f.nome = QString::fromUtf8(nome);
        f.numero = QString::number(numero);
        f.salario = QString::fromLatin1(salario);
        // Both password fields get the same text, since the record carries the password and its
        // retyped copy. An empty string registers an employee without one.
        f.senha = f.redigitada = QString::fromLatin1(senha);
        f.admissao = QStringLiteral("01/02/2025");
        f.limite = QStringLiteral("150");
        f.cargo = QStringLiteral("CAIXA");
        f.ativo = ativo;
        ASSERT_TRUE(gravarNovoFuncionario(mercado(), app().state, f).ok()) << nome;
    }
    // Stored out of name order so that the list has to sort. The three also cover the password
    // cases: CARLOS has none, ANA has her own, and BETO has one although inactive.
    void tresFuncionarios() {
        cadastrar("CARLOS", 4, "1300", "");
        cadastrar("ANA", 2, "1000", "ABC");
        cadastrar("BETO", 3, "1200", "XYZ", false);
    }
    PFUNC* abrir() {
        menuFinanceiro(QStringLiteral("&Salários|&Funcionários|&Pesquisa"));
        return janela<PFUNC>(QStringLiteral("PFUNC"));
    }
    // Only the focus-out event is delivered, so a field's leave handling runs without the window
    // being shown or another field gaining the cursor.
    static void sair(QLineEdit* w) {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    static QStringList lista(PFUNC* w) {
        QStringList textos;
        for (int i = 0; i < w->List1->count(); ++i)
            textos << w->List1->item(i)->text();
        return textos;
    }
    // The position in the result is the Text1 index: 0 name, 2 salary, 3 post, 4 number, 5
    // admission, 6 dismissal, 7 and 8 the password and its repetition, 9 limit. The state of
    // Check1 comes last as a word.
    static QStringList campos(PFUNC* w) {
        QStringList textos;
        for (QLineEdit* c : w->Text1)
            textos << c->text();
        textos << (w->Check1->isChecked() ? QStringLiteral("ativo") : QStringLiteral("inativo"));
        return textos;
    }
    // Values appear as stored, not as shown: a salary of 1000 reads 10000000 (four implied
    // decimals) and dates are in ISO form. Ordering by number keeps ANA at index 0 and BETO at 1,
    // even after a rename.
    QStringList funcionarios() {
        return linhasDaConsulta(
            mercado(), QStringLiteral("SELECT NUMEROINTERNO, NOMEDOFUNCIONARIO, SALARIO_NOMINAL, "
                                      "DATA_DEMISSAO, EM_ATIVIDADE, SENHA "
                                      "FROM FUNCIONARIOS ORDER BY NUMEROINTERNO"));
    }
    void descarregar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PfuncJanela, ListaPorNomeEMostraSemASenha) {
    tresFuncionarios();
    PFUNC* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Pesquisa de Funcionários"));
    // A list line is one string with the name padded to 36 characters and the number right-aligned
    // in 5, so the columns line up only in a fixed-width font.
    EXPECT_TRUE(larguraUnica(w->List1->font()));
    EXPECT_EQ(w->List1->font().pointSizeF(), 8.25);
    // ANA plus 33 blanks makes 36. Each longer name drops as many blanks as it has extra letters:
    // one for BETO, three for CARLOS.
    const QString brancos(33, QLatin1Char(' '));
    EXPECT_EQ(lista(w), QStringList({"ANA" + brancos + "    2", "BETO" + brancos.mid(1) + "    3",
                                     "CARLOS" + brancos.mid(3) + "    4"}));
    EXPECT_EQ(w->List1->currentRow(), 0);
    // The password fields stay empty even though ANA has one stored.
    EXPECT_EQ(campos(w), QStringList({"ANA", "", "1000.00", "CAIXA", "2", "01/02/2025", "", "", "",
                                      "150.00", "ativo"}));
    w->List1->setCurrentRow(1);
    EXPECT_EQ(campos(w), QStringList({"BETO", "", "1200.00", "CAIXA", "3", "01/02/2025", "", "", "",
                                      "150.00", "inativo"}));
    EXPECT_EQ(w->numeroMostrado(), 3);
}

TEST_F(PfuncJanela, GravaAlteracoesEMantemOTextoDaLista) {
    tresFuncionarios();
    PFUNC* w = abrir();
    w->List1->setCurrentRow(1);
    w->Text1[0]->setText(QStringLiteral("ROBERTO"));
    w->Text1[2]->setText(QStringLiteral("1250,40"));
    // Typed without separators; leaving the field turns it into 10/03/2026, which is stored as
    // 2026-03-10. The salary above is typed with a decimal comma and comes back as 1250.40.
    w->Text1[6]->setText(QStringLiteral("100326"));
    sair(w->Text1[6]);
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    // The stored password stays: the empty fields are no new one.
    EXPECT_EQ(funcionarios(),
              QStringList({"2|ANA|10000000||1|656667", "3|ROBERTO|12504000|2026-03-10|0|888990",
                           "4|CARLOS|13000000||1|"}));
    EXPECT_EQ(campos(w), QStringList({"ROBERTO", "", "1250.40", "CAIXA", "3", "01/02/2025",
                                      "10/03/2026", "", "", "150.00", "inativo"}));
    // Saving renames the employee in the table and in the field, while the list line keeps the
    // text it was loaded with.
    EXPECT_TRUE(w->List1->item(1)->text().startsWith(QStringLiteral("BETO ")));

    w->Text1[7]->setText(QStringLiteral("NOVA"));
    w->Text1[8]->setText(QStringLiteral("NOVA"));
    w->Command1[0]->click();
    EXPECT_EQ(funcionarios().value(1), QStringLiteral("3|ROBERTO|12504000|2026-03-10|0|78798665"));
}

// A date typed that is no day stays in its field when the cursor leaves it, and "&Gravar" names
// it with the cursor back there and the stored row untouched; a real day then saves.
TEST_F(PfuncJanela, DataDigitadaInvalidaERecusadaSemApagarADoCadastro) {
    tresFuncionarios();
    PFUNC* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    ASSERT_EQ(w->Text1[0]->text(), QStringLiteral("ANA"));
    const auto datas = [this] {
        return linhasDaConsulta(mercado(), QStringLiteral("SELECT DATA_ADMISSAO, DATA_DEMISSAO "
                                                          "FROM FUNCIONARIOS "
                                                          "WHERE NUMEROINTERNO = 2"));
    };
    const struct {
        int campo;
        const char* digitado;
        const char* mensagem;
        const char* certo;
    } casos[] = {
        {5, "31/02/2026", "Data de admissão inválida.", "050326"},
        {6, "32/13/2026", "Data de demissão inválida.", "31/12/2026"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        QLineEdit* campo = w->Text1[size_t(c.campo)];
        digitarNaCaixa(campo, QString::fromUtf8(c.digitado));
        EXPECT_EQ(campo->text(), QString::fromUtf8(c.digitado));
        dialogos().clear();
        clicar(w, QStringLiteral("&Gravar"));
        ASSERT_EQ(dialogos().messages.size(), 1);
        EXPECT_EQ(dialogos().messages[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(foco(), campo);
        // Holds on the second pass as well: the admission date has been corrected in its field by
        // then, but the save refused for the dismissal date must not write it.
        EXPECT_EQ(datas(), QStringList{QStringLiteral("2025-02-01|")});
        digitarNaCaixa(campo, QString::fromUtf8(c.certo));
    }
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    EXPECT_EQ(datas(), QStringList{QStringLiteral("2026-03-05|2026-12-31")});
}

TEST_F(PfuncJanela, SenhaPropriaNaoEContadaASenhaDeOutroE) {
    tresFuncionarios();
    PFUNC* w = abrir(); // ANA, password "ABC"
    const QString existe = QStringLiteral("A senha JÁ EXISTE, crie outra.");
    const QString incorreta = QStringLiteral("A senha está INCORRETA, redigite com cuidado.");
    // gravar chooses the trigger: true clicks the save button, false only leaves the repetition
    // field. XYZ belongs to BETO and is refused either way, while ABC is ANA's own and passes. A
    // repetition without a password counts as a mismatch.
    const struct {
        const char* senha;
        const char* redigitada;
        bool gravar;
        QStringList mensagens;
    } casos[] = {{"ABC", "ABC", false, {}},      {"XYZ", "XYZ", false, {existe}},
                 {"XYZ", "XYZ", true, {existe}}, {"ABC", "AB", true, {incorreta}},
                 {"", "XYZ", true, {incorreta}}, {"abc", "abc", false, {}}};
    for (const auto& c : casos) {
        dialogos().clear();
        w->Text1[7]->setText(QString::fromLatin1(c.senha));
        w->Text1[8]->setText(QString::fromLatin1(c.redigitada));
        if (c.gravar)
            w->Command1[0]->click();
        else
            sair(w->Text1[8]);
        EXPECT_EQ(dialogos().texts(), c.mensagens) << c.senha << "/" << c.redigitada;
        // Unchanged after each case: a case either only leaves the field or has its save refused.
        EXPECT_EQ(funcionarios().value(0), QStringLiteral("2|ANA|10000000||1|656667"));
    }
}

TEST_F(PfuncJanela, ExcluiComPerguntaEAuditoria) {
    tresFuncionarios();
    PFUNC* w = abrir();
    // Answers are used in order, so the first click on delete meets No and the second Yes.
    dialogos().answer(Dialogs::Answer::No).answer(Dialogs::Answer::Yes);
    w->Command1[2]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    const Dialogs::Message& m = dialogos().messages[0];
    EXPECT_EQ(m.text, QStringLiteral("DESEJA REALMENTE EXCLUIR ESTE FUNCIONÁRIO?"));
    EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(funcionarios().size(), 3);

    w->Command1[2]->click();
    EXPECT_EQ(funcionarios(), QStringList({"3|BETO|12000000||0|888990", "4|CARLOS|13000000||1|"}));
    EXPECT_EQ(auditoria(), QStringList{"Excluiu funcionário: ANA"});
    EXPECT_EQ(lista(w).size(), 2);
    // After the deletion the window shows the next remaining employee instead of the deleted one.
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("BETO"));
}

TEST_F(PfuncJanela, SemFuncionarioFechaParaOEstoque) {
    // Opened on an empty table, or emptied by deleting the last employee.
    for (bool excluindo : {false, true}) {
        if (excluindo) cadastrar("ANA", 2, "1000", "");
        const int estoque = estoqueMostrado;
        // In the pass with an empty table the window has already closed itself, so this pointer
        // must not be used there; only the deleting pass touches it.
        PFUNC* w = abrir();
        if (excluindo) {
            ASSERT_NE(app().windows().loaded(QStringLiteral("PFUNC")), nullptr);
            dialogos().answer(Dialogs::Answer::Yes);
            w->Command1[2]->click();
            EXPECT_EQ(auditoria().value(0), QStringLiteral("Excluiu funcionário: ANA"));
        }
        EXPECT_EQ(app().windows().loaded(QStringLiteral("PFUNC")), nullptr) << excluindo;
        EXPECT_EQ(estoqueMostrado, estoque + 1) << excluindo;
        // The stock window that came up is hidden again and the closed search window's deletion
        // carried out, so the second pass does not start with leftovers of the first.
        app().windows().hide(QStringLiteral("Estoque"));
        descarregar();
    }
}

TEST_F(PfuncJanela, SairVoltaAoFinanceiro) {
    tresFuncionarios();
    PFUNC* w = abrir();
    const int financ = financMostrado;
    w->Command1[1]->click();
    descarregar();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("PFUNC")), nullptr);
    EXPECT_EQ(financMostrado, financ + 1);
}

TEST_F(PfuncJanela, OperadorSomenteLeituraNaoAlteraNemExclui) {
    tresFuncionarios();
    // Set before opening, because the buttons are checked as they stand right after the window
    // opens.
    app().state.nivel_operador = 0;
    PFUNC* w = abrir();
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    const QStringList antes = funcionarios();
    w->Text1[0]->setText(QStringLiteral("OUTRO NOME"));
    // click() does nothing on a disabled button, so the handlers are called directly to show that
    // they refuse by themselves.
    w->Command1_Click(0);
    // A Yes is kept ready so that, if the delete handler asked its question, the deletion would go
    // through and the row comparison would fail.
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command1_Click(2);
    EXPECT_EQ(funcionarios(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(
        dialogos().shown(QStringLiteral("Operador sem permissão para alterar funcionários.")));
}

} // namespace
} // namespace kv::test
