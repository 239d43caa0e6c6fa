/*
 * Exercises the account register window against the CONTAS table. Leaving the code field looks the
 * account up and fills or frees the other fields; saving then inserts or updates a row, adds an
 * audit line, clears the fields and rebuilds the list. Most tests send focus events and set texts
 * directly, while the last one goes through the keyboard helpers. The order matters throughout:
 * the code comes first, because entering its field empties the rest.
 */
#include "finance/FF.h"

#include "finance/contas.h"
#include "financeiro_fixture.h"
#include "support/fonte_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace kv::test {
namespace {

// The account register over two accounts: 01 with a balance that movements gave it, 2 without
// one.
class FFJanela : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // SALDO is in ten-thousandths, so 1500000 is 150.00. A debitocredito of 1 stands for the
        // first option, Débito, and 0 for the second, Crédito, the reverse of their indexes in
        // Option1.
        mercado().exec("INSERT INTO CONTAS (Codigo, descricao, SALDO, debitocredito) VALUES "
                       "('01', 'CAIXA', 1500000, '1'), ('2', 'BANCO', NULL, '0'), "
                       "('10', 'COFRE', 0, '1')");
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("FF"));
        FinanceiroFixture::TearDown();
    }
    FF* abrir() {
        app().windows().show(QStringLiteral("FF"));
        return janela<FF>(QStringLiteral("FF"));
    }
    // Delivers the focus event straight to the widget, so its handler runs at once and the window
    // need not be active. It does not move the application's real focus.
    static void foco(QWidget* w, QEvent::Type tipo) {
        QFocusEvent e(tipo, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    // The operator types a code and leaves the field.
    static void digitarCodigo(FF* w, const QString& codigo) {
        // The look-up happens on FocusOut. Name and balance therefore have to be set after this
        // helper, or they are wiped when the field is entered.
        foco(w->Text1[0], QEvent::FocusIn);
        w->Text1[0]->setText(codigo);
        foco(w->Text1[0], QEvent::FocusOut);
    }
    static QStringList lista(FF* w) {
        QStringList l;
        for (int i = 0; i < w->List1->count(); ++i)
            l << w->List1->item(i)->text();
        return l;
    }
    // Ordered by ID, that is by insertion: a new account comes last here, while the list in the
    // window puts it in its numeric place.
    QStringList contas() {
        return linhasDaConsulta(mercado(), "SELECT Codigo, descricao, SALDO, debitocredito "
                                           "FROM CONTAS ORDER BY ID");
    }
};

TEST_F(FFJanela, ListaEmOrdemNumericaEmCourier) {
    FF* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Contas"));
    EXPECT_TRUE(larguraUnica(w->List1->font()));
    EXPECT_DOUBLE_EQ(w->List1->font().pointSizeF(), 8.25);
    // The code is right-aligned in four places and sorted as a number. Sorted as text, 10 would
    // come before 2.
    EXPECT_EQ(lista(w), QStringList({"  01 CAIXA", "   2 BANCO", "  10 COFRE"}));
    EXPECT_EQ(w->Option1[0]->text(), QStringLiteral("&Débito (Saída)"));
    EXPECT_EQ(w->Option1[1]->text(), QStringLiteral("&Crédito (Entrada)"));
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_EQ(w->Command1->text(), QStringLiteral("&Gravar"));
}

TEST_F(FFJanela, CodigoProcuradoPeloTextoExato) {
    FF* w = abrir();
    // saldoLivre tells whether balance and kind can be edited. They are locked for 01, which has
    // 150.00, and free for a new code or a balance of zero or NULL. Account 01 appears twice, so
    // locking is checked again after the fields have been freed.
    const struct {
        const char* codigo;
        bool existe;
        const char* nome;
        const char* saldo;
        bool saldoLivre;
        int opcao;
    } casos[] = {
        {"01", true, "CAIXA", "150.00", false, 0},
        // The exact look-up does not take 1 for 01: a new account, its balance free again.
        {"1", false, "", "", true, 0},
        {"2", true, "BANCO", "0.00", true, 1},
        {"10", true, "COFRE", "0.00", true, 0},
        {"01", true, "CAIXA", "150.00", false, 0},
        {"3", false, "", "", true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Left in the name field on purpose, to show that entering the code field clears it.
        w->Text1[1]->setText(QStringLiteral("sobra"));
        digitarCodigo(w, QString::fromLatin1(c.codigo));
        EXPECT_EQ(w->contaEmEdicao().has_value(), c.existe);
        // Entering the code field emptied the others; a new code leaves them so.
        EXPECT_EQ(w->Text1[1]->text(), QString::fromLatin1(c.nome));
        EXPECT_EQ(w->Text1[2]->text(), QString::fromLatin1(c.saldo));
        EXPECT_EQ(w->Text1[2]->isEnabled(), c.saldoLivre);
        EXPECT_EQ(w->Option1[0]->isEnabled(), c.saldoLivre);
        EXPECT_EQ(w->Option1[1]->isEnabled(), c.saldoLivre);
        if (c.existe) {
            EXPECT_TRUE(w->Option1[size_t(c.opcao)]->isChecked());
        }
    }
    // Yellow while the field has the cursor, white after.
    foco(w->Text1[1], QEvent::FocusIn);
    EXPECT_EQ(w->Text1[1]->palette().color(QPalette::Base), QColor(255, 255, 0));
    foco(w->Text1[1], QEvent::FocusOut);
    EXPECT_EQ(w->Text1[1]->palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST_F(FFJanela, GravarRecusaComAMensagem) {
    FF* w = abrir();
    const QStringList antes = contas();
    // The look-up compares codes as text but saving compares them as numbers. So 1 and 002 open as
    // new accounts and are then refused because of 01 and 2, and the message names the code
    // already stored.
    const struct {
        const char* codigo;
        const char* nome;
        const char* saldo;
        const char* mensagem;
    } casos[] = {
        {"", "BANCO", "", "O código da conta é obrigatório!"},
        {"5", " ", "", "A descrição da conta é obrigatória!"},
        {"1", "CAIXA DOIS", "", "Já existe a conta 01 com este número."},
        {"002", "BANCO DOIS", "", "Já existe a conta 2 com este número."},
        {"5", "COFRE", "cem", "Saldo Inicial R$: \"cem\" não é um número."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        dialogos().clear();
        digitarCodigo(w, QString::fromLatin1(c.codigo));
        w->Text1[1]->setText(QString::fromLatin1(c.nome));
        w->Text1[2]->setText(QString::fromLatin1(c.saldo));
        w->Command1->click();
        ASSERT_EQ(dialogos().messages.size(), 1);
        const Dialogs::Message& m = dialogos().messages[0];
        EXPECT_EQ(m.text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
    }
    // Checked once after the loop: a row or audit line left by one of the refused cases would show
    // here.
    EXPECT_EQ(contas(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(FFJanela, GravarNovaEAlterarExistente) {
    FF* w = abrir();
    digitarCodigo(w, QStringLiteral("5"));
    w->Text1[1]->setText(QStringLiteral("BANCO NOVO"));
    w->Text1[2]->setText(QStringLiteral("12,50"));
    w->Option1[1]->setChecked(true);
    w->Command1->click();
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    // The fields cleared, the outflow kind chosen again, the list rebuilt.
    for (QLineEdit* campo : w->Text1)
        EXPECT_TRUE(campo->text().isEmpty());
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_FALSE(w->contaEmEdicao().has_value());
    EXPECT_EQ(lista(w), QStringList({"  01 CAIXA", "   2 BANCO", "   5 BANCO NOVO", "  10 COFRE"}));

    // 01 keeps the balance and kind that movements gave it; 2 takes a new balance and kind.
    digitarCodigo(w, QStringLiteral("01"));
    w->Text1[1]->setText(QStringLiteral("CAIXA GERAL"));
    // Only the name was changed. The locked balance and kind must be stored as they were, not as
    // zero or the default option.
    w->Command1->click();
    digitarCodigo(w, QStringLiteral("2"));
    w->Text1[2]->setText(QStringLiteral("40"));
    w->Option1[0]->setChecked(true);
    w->Command1->click();
    // 2 went from kind 0 to 1 because the first option was chosen, and its 40 is stored as 400000.
    // The new account follows 10, as it was inserted after it.
    EXPECT_EQ(contas(), QStringList({"01|CAIXA GERAL|1500000|1", "2|BANCO|400000|1", "10|COFRE|0|1",
                                     "5|BANCO NOVO|125000|0"}));
    // One line per save, in the order of the saves, with the balance the account has afterwards. A
    // new account and a changed one start with different words.
    EXPECT_EQ(auditoria(), QStringList({"Cadastro da Conta 5 BANCO NOVO saldo 12.50",
                                        "Alteração da Conta 01 CAIXA GERAL saldo 150.00",
                                        "Alteração da Conta 2 BANCO saldo 40.00"}));
}

TEST_F(FFJanela, SomenteLeituraNaoGravaEFecharSoFecha) {
    app().state.nivel_operador = 0;
    FF* w = abrir();
    EXPECT_FALSE(w->Command1->isEnabled());
    digitarCodigo(w, QStringLiteral("7"));
    w->Text1[1]->setText(QStringLiteral("OUTRA"));
    // Called directly because the button is disabled; the method has to refuse by itself.
    w->gravar();
    EXPECT_EQ(contas().size(), 3);
    EXPECT_TRUE(auditoria().isEmpty());

    // The count is taken before closing, since the test is about the difference: closing this
    // window does not show the stock window.
    const int estoque = estoqueMostrado;
    w->close();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("FF")), nullptr);
    EXPECT_EQ(estoqueMostrado, estoque);
}

TEST_F(FFJanela, ErroDoBancoEMostrado) {
    FF* w = abrir();
    // Dropped after the window has opened, so its list has loaded and the first error comes from
    // the look-up. The messages are not cleared in between, so the failed save brings the total to
    // 2.
    mercado().exec("DROP TABLE CONTAS");
    digitarCodigo(w, QStringLiteral("01"));
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    w->Text1[1]->setText(QStringLiteral("CAIXA"));
    w->Command1->click();
    EXPECT_EQ(dialogos().messages.size(), 2);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("FF")), w);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// By keys: a new account typed field by field, its balance with a comma and a kind chosen;
// then an account with a balance opened by its code, its name changed, its balance locked.
TEST_F(FFJanela, PorTeclasCadastraEAltera) {
    FF* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], "5");
    digitarNaCaixa(w->Text1[1], QString::fromUtf8("POUPANÇA"));
    digitarNaCaixa(w->Text1[2], "1234,56");
    clicar(w, QString::fromUtf8("&Crédito (Entrada)"));
    dialogos().clear();
    clicar(w, "&Gravar");
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    EXPECT_EQ(contas().last(), QString::fromUtf8("5|POUPANÇA|12345600|0"));
    // Qualified because the fixture's own foco() hides the one in the namespace. After a save the
    // cursor returns to the code field, ready for the next account.
    EXPECT_EQ(kv::test::foco(), w->Text1[0]);
    EXPECT_TRUE(lista(w).contains(QString::fromUtf8("   5 POUPANÇA")));

    digitarNaCaixa(w->Text1[0], "01");
    EXPECT_EQ(w->Text1[1]->text(), "CAIXA");
    EXPECT_EQ(w->Text1[2]->text(), "150.00");
    EXPECT_FALSE(w->Text1[2]->isEnabled());
    digitarNaCaixa(w->Text1[1], "CAIXA DA LOJA");
    clicar(w, "&Gravar");
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    EXPECT_EQ(contas().first(), "01|CAIXA DA LOJA|1500000|1");

    // A balance that is no amount is named and nothing is stored.
    digitarNaCaixa(w->Text1[0], "7");
    digitarNaCaixa(w->Text1[1], "COFRE 2");
    digitarNaCaixa(w->Text1[2], "12,5x");
    // 12,5x is refused as a whole instead of being read as 12.50. The cursor goes to the balance,
    // and the table keeps its four accounts: the three from SetUp and the 5 saved above.
    clicar(w, "&Gravar");
    EXPECT_EQ(dialogos().texts().size(), 1);
    EXPECT_EQ(kv::test::foco(), w->Text1[2]);
    EXPECT_EQ(contas().size(), 4);
}

} // namespace
} // namespace kv::test
