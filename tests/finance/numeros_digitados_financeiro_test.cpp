/*
 * Drives the finance windows with simulated keystrokes and checks what becomes of a typed number:
 * either the exact amount reaches the database, or a message names the field and the text and
 * nothing is written. Most tests walk a table of cases in which an empty message marks an accepted
 * entry, and branch on that. The two typing helpers put text into a grid cell or a box, a button
 * found by its caption saves or searches, and the recorded dialogs and the tables are then
 * compared. Dialogs are cleared just before the step under test, so messages left by earlier
 * typing do not mix in. Cases must not see each other's rows, so the loops delete rows, reread the
 * state beforehand or filter by key.
 */
#include "finance/CCHEQUE.h"
#include "finance/CFUNC.h"
#include "finance/CNTPAGAR.h"
#include "finance/cntmovcn.h"
#include "finance/contas_pagar_fixture.h"
#include "finance/contasapg.h"
#include "finance/emvales.h"
#include "finance/financeiro_fixture.h"
#include "finance/lscreceb.h"
#include "finance/recebimento.h"
#include "platform/money.h"
#include "startup/utilities.h"
#include "support/linhas_teste.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QTest>

namespace kv::test {
namespace {

// The button of the window whose caption (without its "&") is `legenda`.
QAbstractButton* botaoFinanceiro(QWidget* janela, const QString& legenda) {
    // The search goes through nested children and returns the first match, so passing a smaller
    // parent, such as a frame, tells apart buttons with the same caption. The "&" is removed from
    // a copy of the text, so "&Gravar" matches "Gravar" and the button keeps its shortcut. Callers
    // click the result directly, so the caption has to match exactly, accents and case included.
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->text().remove(QLatin1Char('&')) == legenda) return b;
    return nullptr;
}

// The operator goes to a cell, opens it with F2, types over what it holds and leaves it with
// Tab.
void teclarNaCelula(Grid* g, int linha, int coluna, const QString& texto) {
    // Focus and active cell come before F2, because the key acts on whatever cell is current at
    // that moment.
    g->setFocus();
    g->setActiveCell(linha, coluna);
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    // The viewport may also hold hidden line edits, so visibility decides which one is the open
    // editor; if several were visible, the last would be taken.
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    // A fatal assertion in a helper returns from the helper alone: the failure is recorded, but
    // the calling test goes on with its next statement.
    ASSERT_NE(editor, nullptr) << "no editor opened in cell " << linha << "," << coluna;
    // Selecting the whole text first makes the typed keys replace it. Tests that keep one window
    // for several cases rely on this, or "99" would be added to the previous case's text.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, texto);
    // Leaving the cell is part of what is tested: some grids check the amount at this point, so a
    // message may be recorded before the helper returns.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// The operator types over a box's text and confirms it with Return.
void teclarNaCaixa(QLineEdit* caixa, const QString& texto) {
    // Unlike a grid cell, the box is itself the line edit, so the keys go straight to it and there
    // is no editor to look for.
    caixa->setFocus();
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caixa, texto);
    QTest::keyClick(caixa, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// What the operator types as an amount, and what comes of it.
struct ValorDigitado {
    // Holds accented text as UTF-8, so the tests decode it with fromUtf8 before typing or
    // comparing. In refused cases the units are not read.
    const char* digitado;
    // For example "12,50" is 12.50 x 10000 = 125000.
    qint64 unidades;      // ten-thousandths of a real stored when read
    const char* mensagem; // empty: read
};

// ---- Direct movements between accounts ----

class MovimentoDigitadoTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // The codes are text and keep their form: "01" has its leading zero, "2" has none, and the
        // stored movement is expected to show them as "2|01|...".
        banco = conta("01", "BANCO", Money::fromReais(50));
        caixa = conta("2", "CAIXA", Money::fromReais(100));
    }
    void TearDown() override {
        // The window is unloaded before the base fixture tears down, the reverse of the order in
        // which they were set up.
        app().windows().unload(QStringLiteral("cntmovcn"));
        FinanceiroFixture::TearDown();
    }
    qint64 conta(const char* codigo, const char* nome, Money saldo) {
        mercado().exec(
            QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO) VALUES (?, ?, ?)"),
            {QString::fromLatin1(codigo), QString::fromLatin1(nome), saldo.toDb()});
        // The new row's id is read back as the largest in the table, which holds as long as ids
        // grow and nothing else inserts between the two statements.
        return mercado().scalar(QStringLiteral("SELECT MAX(ID) FROM CONTAS")).toLongLong();
    }
    Money saldo(qint64 id) {
        // Reads the table rather than the window, so the tests compare what was really saved.
        return Money::fromDb(
            mercado().scalar(QStringLiteral("SELECT SALDO FROM CONTAS WHERE ID = ?"), {id}));
    }
    QStringList movimentos() {
        // Each row becomes one string with its columns joined by "|", for example "2|01|12345600",
        // the amount being in raw stored units.
        return linhasDaConsulta(mercado(), QStringLiteral("SELECT codigoorigem, codigodestino, "
                                                          "valor FROM MOVIMENTO"));
    }
    cntmovcn* abrir() {
        // Unloading first gives each case a new window; otherwise the text of a refused amount
        // would still be in row 1 when the next case starts.
        app().windows().unload(QStringLiteral("cntmovcn"));
        menuFinanceiro(QStringLiteral("&Lançamentos|&Movimentação Direta de Contas"));
        return janela<cntmovcn>(QStringLiteral("cntmovcn"));
    }
    // A movement from CAIXA to BANCO typed cell by cell, the amount last.
    void movimento(cntmovcn* w, const QString& valor) {
        // Dates are typed as bare digits, day, month and two-digit year. The first four cells must
        // be left without any dialog, since the caller expects either no message or just the one
        // about the amount.
        teclarNaCelula(w->grid1, 1, cntmovcn::kData, QStringLiteral("150326"));
        teclarNaCelula(w->grid1, 1, cntmovcn::kCodigoOrigem, QStringLiteral("2"));
        teclarNaCelula(w->grid1, 1, cntmovcn::kCodigoDestino, QStringLiteral("01"));
        teclarNaCelula(w->grid1, 1, cntmovcn::kHistorico, QStringLiteral("DEPOSITO"));
        teclarNaCelula(w->grid1, 1, cntmovcn::kValor, valor);
    }

    // These are row ids for the balance queries, not the account codes typed into the grid.
    qint64 banco = 0;
    qint64 caixa = 0;
};

TEST_F(MovimentoDigitadoTest, OValorDigitadoMoveOsSaldosOuERecusadoSemGravarNada) {
    // With a comma present, dots before it group thousands: "1.234,56" is 1234.56, stored as
    // 12345600. A lone dot is the decimal mark, so "0.75" gives 7500. A dot after the comma, as in
    // "1,234.56", is refused rather than guessed at. The twenty nines are a well-formed number and
    // fail on size instead, with a different message.
    const ValorDigitado casos[] = {
        {"1.234,56", 12345600, ""},
        {"12,50", 125000, ""},
        {"0.75", 7500, ""},
        {"1,234.56", 0, "Valor R$: \"1,234.56\" não é um número."},
        {"1 5", 0, "Valor R$: \"1 5\" não é um número."},
        {"abc", 0, "Valor R$: \"abc\" não é um número."},
        {"-10", 0, "Valor R$: \"-10\" não pode ser negativo."},
        {"99999999999999999999", 0,
         "Valor R$: \"99999999999999999999\" passa do maior valor aceito (999999999999.99)."},
    };
    for (const ValorDigitado& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Balances are reread for each case because accepted movements add up: CAIXA starts at
        // 100.00 and is already at -1134.56 after the first one. This also shows that an overdraft
        // does not block a movement.
        const Money caixaAntes = saldo(caixa);
        const Money bancoAntes = saldo(banco);
        const QStringList antes = movimentos();
        cntmovcn* w = abrir();
        ASSERT_NE(w, nullptr);
        // Cleared after the window opens and before typing, so the next check sees just what
        // leaving the cells produced.
        dialogos().clear();
        movimento(w, QString::fromUtf8(c.digitado));
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos().texts().isEmpty());
        } else {
            // Leaving the cell says what is wrong, and the text stays there to be mended.
            EXPECT_EQ(dialogos().texts(), QStringList{mensagem});
            EXPECT_EQ(w->grid1->text(1, cntmovcn::kValor), QString::fromUtf8(c.digitado));
            // Tab must not carry the operator past a refused amount: the cell stays the active
            // one.
            EXPECT_EQ(w->grid1->activeCol(), int(cntmovcn::kValor));
        }
        // The cell's own message is dropped here so that the one given by saving can be checked
        // separately.
        dialogos().clear();
        botaoFinanceiro(w, QStringLiteral("Gravar"))->click();
        if (mensagem.isEmpty()) {
            const Money valor = Money::fromUnits(c.unidades);
            EXPECT_TRUE(dialogos().texts().isEmpty());
            // Both sides are checked, because a movement that changed one account alone would
            // create or lose money.
            EXPECT_EQ(saldo(caixa), caixaAntes - valor);
            EXPECT_EQ(saldo(banco), bancoAntes + valor);
            EXPECT_EQ(movimentos().size(), antes.size() + 1);
            EXPECT_EQ(movimentos().last(), QStringLiteral("2|01|") + QString::number(c.unidades));
        } else {
            // Saving checks the amount again and does not count on the operator having mended it;
            // the same message now comes with the grid row in front.
            EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Linha 1: ") + mensagem});
            EXPECT_EQ(saldo(caixa), caixaAntes);
            EXPECT_EQ(saldo(banco), bancoAntes);
            // Comparing the complete list, not its size, also catches a change to a movement saved
            // by an earlier case.
            EXPECT_EQ(movimentos(), antes);
        }
    }
}

TEST_F(MovimentoDigitadoTest, UmSaldoQuePassariaDoMaiorValorNaoGravaNada) {
    // An account already overdrawn near the largest amount: one more outflow would pass it.
    const Money limite = Money::fromCents(99'999'999'999'999);
    // CAIXA is set to -999999999999.99 + 500 = -999999999499.99. Taking out 1000.00 would give
    // -1000000000499.99, which is 500.00 past the limit, so the limit holds for the size of a
    // balance below zero too.
    mercado().exec(QStringLiteral("UPDATE CONTAS SET SALDO = ? WHERE ID = ?"),
                   {(-limite + Money::fromReais(500)).toDb(), caixa});
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    movimento(w, QStringLiteral("1.000,00"));
    // The typed 1000.00 is a valid amount; what is refused is the resulting balance, and that
    // shows up on saving.
    dialogos().clear();
    botaoFinanceiro(w, QStringLiteral("Gravar"))->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral(
                  "A conta de origem 2 ficaria com saldo acima de 999999999999.99.")});
    EXPECT_EQ(saldo(caixa), -limite + Money::fromReais(500));
    // BANCO could have taken the money, since 1050.00 is far below the limit, yet it must stay at
    // 50.00: one account failing stops the whole movement.
    EXPECT_EQ(saldo(banco), Money::fromReais(50));
    EXPECT_TRUE(movimentos().isEmpty());
    // A refused movement must leave no audit entry either.
    EXPECT_TRUE(auditoria().isEmpty());
}

// ---- Payables entry ----

class TituloDigitadoTest : public ContasPagarFixture {
protected:
    // A table name cannot be a bound parameter, so it is joined into the SQL text; callers pass
    // literals.
    qint64 titulos(const char* tabela = "N_CONTA_PAGAR") {
        return fin()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela))
            .toLongLong();
    }
};

TEST_F(TituloDigitadoTest, ValorDescontoEParcelasLidosComoDigitadosOuRecusados) {
    // The same total is reached in two ways: "1.500,50" and "1500.5" both store 15005000. The
    // instalment count follows a stricter rule: "2,5" would do as an amount but is refused as a
    // whole number, with its own wording.
    const struct {
        int campo; // Text1 index: 3 "N. Parcelas", 4 "Valor ", 5 "Desconto"
        const char* digitado;
        const char* mensagem; // empty: stored
        const char* total;    // VALOR_TOTAL stored, in ten-thousandths
    } casos[] = {
        {4, "1.500,50", "", "15005000"},
        {4, "1500.5", "", "15005000"},
        {4, "1,500.50", "Valor: \"1,500.50\" não é um número.", ""},
        {4, "1 5", "Valor: \"1 5\" não é um número.", ""},
        {4, "-80", "Valor: \"-80\" não pode ser negativo.", ""},
        {5, "abc", "Desconto: \"abc\" não é um número.", ""},
        {3, "2,5", "N. Parcelas: \"2,5\" não é um número inteiro.", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        Form_contas_pagar* w = abrirJanela();
        // The form is first filled with acceptable entries and then a single box is typed over, so
        // a refusal can come from that box alone.
        preencherNovo(w, QStringLiteral("77"), QStringLiteral("100"), QStringLiteral("1"));
        teclarNaCaixa(w->Text1[size_t(c.campo)], QString::fromUtf8(c.digitado));
        dialogos().clear();
        // The search starts at the parent of Command1[1], not at the window, so a "Gravar" button
        // elsewhere in the window is not picked by mistake.
        botaoFinanceiro(w->Command1[1]->parentWidget(), QStringLiteral("Gravar"))->click();
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Lançamento efetuado!")});
            EXPECT_EQ(linhasDaConsulta(fin(), QStringLiteral("SELECT VALOR_TOTAL FROM "
                                                             "N_CONTA_PAGAR")),
                      QStringList{QString::fromLatin1(c.total)});
            // Both tables are emptied after an accepted case, because the refused cases that
            // follow expect a count of zero in each.
            fin().exec(QStringLiteral("DELETE FROM CONTA_PAGAR"));
            fin().exec(QStringLiteral("DELETE FROM N_CONTA_PAGAR"));
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{mensagem});
            EXPECT_EQ(dialogos().messages.last().title, QStringLiteral("TorvaleQX"));
            // The refused text stays in the box, so the operator can correct it instead of typing
            // it again.
            EXPECT_EQ(w->Text1[size_t(c.campo)]->text(), QString::fromUtf8(c.digitado));
            EXPECT_EQ(titulos(), 0);
            EXPECT_EQ(titulos("CONTA_PAGAR"), 0);
        }
        w->close();
    }
}

// ---- The payables entry grid ----

class LancamentoDigitadoTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // The test types this description into the grid, so the expense has to exist before the
        // window is used.
        mercado().exec("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES ('1.1', 'ALUGUEL')");
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("CNTPAGAR"));
        FinanceiroFixture::TearDown();
    }
    QStringList valores() {
        // The paid amount is read along with the value to show that a new entry starts unpaid:
        // "1.500,50" must give "15005000|0".
        return linhasDaConsulta(mercado(), "SELECT VALOR, VALORPAGO FROM CPAGAR");
    }
};

TEST_F(LancamentoDigitadoTest, OValorDaGradeLidoComoDigitadoOuRecusado) {
    const ValorDigitado casos[] = {
        {"1.500,50", 15005000, ""},
        {"12,5", 125000, ""},
        {"1,500.50", 0, "Valor R$: \"1,500.50\" não é um número."},
        {"dez", 0, "Valor R$: \"dez\" não é um número."},
    };
    for (const ValorDigitado& c : casos) {
        SCOPED_TRACE(c.digitado);
        // A new window for each case keeps the row typed in the previous one out of the next save.
        app().windows().unload(QStringLiteral("CNTPAGAR"));
        app().windows().show(QStringLiteral("CNTPAGAR"));
        auto* w = janela<CNTPAGAR>(QStringLiteral("CNTPAGAR"));
        ASSERT_NE(w, nullptr);
        dialogos().clear();
        teclarNaCelula(w->grid1, 1, CNTPAGAR::kVencimento, QStringLiteral("150326"));
        teclarNaCelula(w->grid1, 1, CNTPAGAR::kDescricao, QStringLiteral("ALUGUEL"));
        teclarNaCelula(w->grid1, 1, CNTPAGAR::kValor, QString::fromUtf8(c.digitado));
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos().texts().isEmpty());
        } else {
            // As in the direct movements, the amount is checked twice: here on leaving the cell,
            // and again on saving, with the row number in front.
            EXPECT_EQ(dialogos().texts(), QStringList{mensagem});
            EXPECT_EQ(w->grid1->text(1, CNTPAGAR::kValor), QString::fromUtf8(c.digitado));
            EXPECT_EQ(w->grid1->activeCol(), int(CNTPAGAR::kValor));
        }
        dialogos().clear();
        botaoFinanceiro(w, QStringLiteral("Gravar"))->click();
        if (mensagem.isEmpty()) {
            EXPECT_EQ(valores(), QStringList{QString::number(c.unidades) + QStringLiteral("|0")});
            // valores() reads the whole table, so an accepted entry left behind would break the
            // next case's comparison.
            mercado().exec("DELETE FROM CPAGAR");
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Linha 1: ") + mensagem});
            EXPECT_TRUE(valores().isEmpty());
        }
    }
}

// ---- Received cheques: the search by value ----

class ChequeDigitadoTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // Two cheques with different values are stored so that a search ignoring the value would
        // find both and fail the check for a single result.
        for (const Money valor : {Money::fromCents(123456), Money::fromReais(99)})
            mercado().exec(QStringLiteral("INSERT INTO FORMAS_DE_PAGAMENTO (data_entrada, "
                                          "DATA_VENCIMENTO, VALOR, SITUACAO, MODALIDADE, "
                                          "NUM_CHEQUE, OPERADOR) VALUES ('2026-03-01', "
                                          "'2026-04-01', ?, 'AGUARDANDO', 'CHEQUE', '1', 'ANA')"),
                           {valor.toDb()});
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("CCHEQUE"));
        FinanceiroFixture::TearDown();
    }
};

TEST_F(ChequeDigitadoTest, OValorPesquisadoLidoComoDigitadoOuRecusado) {
    // The window is opened once and serves all the cases, so each search starts with the previous
    // one's results still listed.
    menuEstoque(QStringLiteral("Ch&eques|&Cadastrar cheque recebido"));
    auto* w = janela<CCHEQUE>(QStringLiteral("CCHEQUE"));
    ASSERT_NE(w, nullptr);
    // The value found is compared as the grid shows it, with a dot and two decimals, whatever form
    // was typed: "1.234,56" and "1234,56" both find "1234.56".
    const struct {
        const char* digitado;
        const char* achado;   // the value of the one cheque found, or empty for none
        const char* mensagem; // empty: searched
    } casos[] = {
        {"1.234,56", "1234.56", ""},
        {"1234,56", "1234.56", ""},
        {"99", "99.00", ""},
        {"1,234.56", "", "Valor: \"1,234.56\" não é um número."},
        {"abc", "", "Valor: \"abc\" não é um número."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // grid2 takes the search criteria and grid1 lists the cheques found.
        teclarNaCelula(w->grid2, 1, CCHEQUE::kCritValor, QString::fromUtf8(c.digitado));
        dialogos().clear();
        botaoFinanceiro(w, QStringLiteral("Pesquisar"))->click();
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos().texts().isEmpty());
            // This check is fatal because the next line reads row 1, which must exist.
            ASSERT_EQ(w->grid1->maxRows(), 1);
            EXPECT_EQ(w->grid1->text(1, CCHEQUE::kValor), QString::fromLatin1(c.achado));
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{mensagem});
            // The case before, "99", left one cheque listed, so zero rows here means a refused
            // search also clears old results rather than showing them as if they matched.
            EXPECT_EQ(w->grid1->maxRows(), 0);
            EXPECT_EQ(w->grid2->activeCol(), int(CCHEQUE::kCritValor));
        }
    }
}

// ---- Employees: salary and purchase limit ----

class FuncionarioDigitadoTest : public FinanceiroFixture {
protected:
    void TearDown() override {
        app().windows().unload(QStringLiteral("CFUNC"));
        FinanceiroFixture::TearDown();
    }
};

TEST_F(FuncionarioDigitadoTest, SalarioELimiteLidosComoDigitadosOuRecusados) {
    // Both columns are compared although one box is typed: the box left blank must be stored as 0,
    // so "2.000,5" in the limit gives "0|20005000". One decimal is enough, while a third is
    // refused and not rounded, as "150,255" shows.
    const struct {
        int campo; // Text1 index: 2 "Salário:", 9 "Limite para compra:"
        const char* digitado;
        const char* mensagem; // empty: stored
        const char* gravado;  // SALARIO_NOMINAL|LIMITE in ten-thousandths
    } casos[] = {
        {2, "1.500,00", "", "15000000|0"},
        {9, "2.000,5", "", "0|20005000"},
        {2, "1,500.00", "Salário: \"1,500.00\" não é um número.", ""},
        {9, "-50", "Limite para compra: \"-50\" não pode ser negativo.", ""},
        // A thousands point without the cents would be R$ 1,50.
        {2, "1.500", "Salário: \"1.500\" tem mais de 2 casas decimais.", ""},
        {9, "150,255", "Limite para compra: \"150,255\" tem mais de 2 casas decimais.", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        app().windows().unload(QStringLiteral("CFUNC"));
        menuFinanceiro(QStringLiteral("&Salários|&Funcionários|&Cadastro"));
        auto* w = janela<CFUNC>(QStringLiteral("CFUNC"));
        ASSERT_NE(w, nullptr);
        teclarNaCaixa(w->Text1[0], QStringLiteral("ANA"));
        // Nothing is checked between typing and saving here: the dialogs are cleared after Return,
        // and the message expected below is the one given by "Gravar".
        teclarNaCaixa(w->Text1[size_t(c.campo)], QString::fromUtf8(c.digitado));
        dialogos().clear();
        botaoFinanceiro(w, QStringLiteral("Gravar"))->click();
        const QStringList gravados = linhasDaConsulta(
            mercado(), QStringLiteral("SELECT SALARIO_NOMINAL, LIMITE FROM FUNCIONARIOS"));
        if (QString::fromUtf8(c.mensagem).isEmpty()) {
            EXPECT_TRUE(dialogos().texts().isEmpty());
            EXPECT_EQ(gravados, QStringList{QString::fromLatin1(c.gravado)});
            mercado().exec(QStringLiteral("DELETE FROM FUNCIONARIOS"));
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(w->Text1[size_t(c.campo)]->text(), QString::fromUtf8(c.digitado));
            // The refused amount stops the whole employee record, not just its own column.
            EXPECT_TRUE(gravados.isEmpty());
        }
    }
}

// ---- Expense accounts: the monthly value ----

class DespesaDigitadaTest : public FinanceiroFixture {
protected:
    void TearDown() override {
        app().windows().unload(QStringLiteral("contasapg"));
        FinanceiroFixture::TearDown();
    }
};

TEST_F(DespesaDigitadaTest, OValorLidoComoDigitadoOuRecusado) {
    // One window is kept for the whole table of cases, so row 1 is typed over each time and an
    // accepted expense is deleted before the next case.
    app().windows().show(QStringLiteral("contasapg"));
    auto* w = janela<contasapg>(QStringLiteral("contasapg"));
    ASSERT_NE(w, nullptr);
    // The grid turns the "," key after a bare number into ".": "150,50" arrives as "150.50";
    // "1.500,50" keeps its comma and reads as meant.
    const ValorDigitado casos[] = {
        {"150,50", 1505000, ""},
        {"1500", 15000000, ""},
        {"1.500,50", 15005000, ""},
        {"abc", 0, "Valor: \"abc\" não é um número."},
    };
    for (const ValorDigitado& c : casos) {
        SCOPED_TRACE(c.digitado);
        teclarNaCelula(w->GRID2, 1, contasapg::kCodigo, QStringLiteral("10.1"));
        teclarNaCelula(w->GRID2, 1, contasapg::kDescricao, QStringLiteral("LUZ"));
        teclarNaCelula(w->GRID2, 1, contasapg::kValor, QString::fromUtf8(c.digitado));
        // Clearing after the cells are typed leaves just the message from saving, which in this
        // window has no row number in front.
        dialogos().clear();
        botaoFinanceiro(w, QStringLiteral("Gravar"))->click();
        const QStringList gravados =
            linhasDaConsulta(mercado(), QStringLiteral("SELECT VALOR FROM DESPESAS"));
        if (QString::fromUtf8(c.mensagem).isEmpty()) {
            EXPECT_TRUE(dialogos().texts().isEmpty());
            EXPECT_EQ(gravados, QStringList{QString::number(c.unidades)});
            mercado().exec(QStringLiteral("DELETE FROM DESPESAS"));
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(gravados.isEmpty());
            // After a refusal the grid must be standing on the value column, where the correction
            // is due.
            EXPECT_EQ(w->GRID2->activeCol(), int(contasapg::kValor));
        }
    }
}

// ---- Payables: the amount of a payment ----

TEST_F(TituloDigitadoTest, OValorDaBaixaLidoComoDigitadoOuRecusado) {
    // The amounts stay below the 2000.00 of the title, so the accepted "1.000,5", stored as
    // 10005000, is a part payment.
    const ValorDigitado casos[] = {
        {"1.000,5", 10005000, ""},
        {"1,000.50", 0, "Valor: \"1,000.50\" não é um número."},
        {"dez", 0, "Valor: \"dez\" não é um número."},
    };
    for (const ValorDigitado& c : casos) {
        SCOPED_TRACE(c.digitado);
        // A new title is seeded for each case and payments are later read by its index, so earlier
        // payments need no deleting.
        const qint64 indice = semear(QStringLiteral("600"), Money::fromReais(2000), 1);
        Form_contas_pagar* w = abrirJanela();
        abrirTitulo(w, indice);
        botaoFinanceiro(w, QStringLiteral("Baixar"))->click();
        // "Baixar" opens the payment panel; if it did not show, typing the amount and confirming
        // would test nothing, hence the fatal check.
        ASSERT_TRUE(w->Frame4->isVisible());
        teclarNaCaixa(w->Text3, QString::fromUtf8(c.digitado));
        dialogos().clear();
        botaoFinanceiro(w->Frame4, QStringLiteral("Confirmar"))->click();
        const QStringList pagos = fin().textos(
            QStringLiteral("SELECT VALOR FROM P_CONTA_PAGAR WHERE INDICE = ?"), {indice});
        if (QString::fromUtf8(c.mensagem).isEmpty()) {
            EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Lançamento efetuado!")});
            EXPECT_EQ(pagos, QStringList{QString::number(c.unidades)});
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(dialogos().messages.last().icon, Dialogs::Icon::Critical);
            EXPECT_EQ(w->Text3->text(), QString::fromUtf8(c.digitado));
            EXPECT_TRUE(pagos.isEmpty());
            // The panel stays open with the typed text after a refusal, so the payment can be
            // corrected and confirmed again.
            EXPECT_TRUE(w->Frame4->isVisible());
        }
        w->close();
    }
}

// ---- Receivables: the amount received into an account ----

class RecebimentoDigitadoTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        mercado().exec(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO) "
                                      "VALUES ('01', 'CAIXA', 0)"));
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("lscreceb"));
        FinanceiroFixture::TearDown();
    }
    Money saldoCaixa() {
        // The query has no filter and relies on the account inserted in SetUp being the one row in
        // the table.
        return Money::fromDb(mercado().scalar(QStringLiteral("SELECT SALDO FROM CONTAS")));
    }
};

TEST_F(RecebimentoDigitadoTest, OValorRecebidoLidoComoDigitadoOuRecusado) {
    const Money limite = Money::fromCents(99'999'999'999'999);
    // The last case has a valid amount and an account too full for it: the balance is 10.00 below
    // the limit and 20.00 would take it 10.00 past, so the message is about the account, not the
    // typed text.
    const struct {
        const char* digitado;
        Money saldoAntes;
        const char* mensagem; // empty: received
    } casos[] = {
        // The grid turns the "," key into ".".
        {"12,5", Money(), ""},
        {"1 5", Money(), "Valor Receb.R$: \"1 5\" não é um número."},
        {"abc", Money(), "Valor Receb.R$: \"abc\" não é um número."},
        {"-5", Money(), "Valor Receb.R$: \"-5\" não pode ser negativo."},
        // The account's balance would pass the largest amount: nothing is received.
        {"20", limite - Money::fromReais(10),
         "A conta ficaria com saldo acima do maior valor aceito."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // The tables are reset before each case rather than after, so every case starts from one
        // open receivable of 100.00 and its own opening balance.
        mercado().exec(QStringLiteral("DELETE FROM CRECEBER"));
        mercado().exec(QStringLiteral("DELETE FROM FLUXO"));
        mercado().exec(QStringLiteral("UPDATE CONTAS SET SALDO = ?"), {c.saldoAntes.toDb()});
        mercado().exec(QStringLiteral("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR) "
                                      "VALUES ('2026-03-05', 'ANA', ?)"),
                       {Money::fromReais(100).toDb()});
        app().windows().unload(QStringLiteral("lscreceb"));
        app().windows().show(QStringLiteral("lscreceb"));
        auto* w = janela<lscreceb>(QStringLiteral("lscreceb"));
        ASSERT_NE(w, nullptr);
        // The period as the listing tests give it; the amount below is typed.
        w->Text1[0]->setText(QStringLiteral("01/03/2026"));
        w->Text1[1]->setText(QStringLiteral("31/03/2026"));
        botaoFinanceiro(w, QStringLiteral("Listar agora"))->click();
        // Makes sure the listing put the seeded receivable in row 1 before anything is typed into
        // that row.
        ASSERT_EQ(w->grid1->text(1, kColRecDescricao), QStringLiteral("ANA"));
        // Cleared before typing, not after as in the tests with a save button: here leaving the
        // cells is what receives the row, so its messages come during the typing.
        dialogos().clear();
        // Date and amount go in before the account, because leaving the account cell completes the
        // row with whatever has been typed by then.
        teclarNaCelula(w->grid1, 1, kColRecData, QStringLiteral("100326"));
        teclarNaCelula(w->grid1, 1, kColRecValorRecebido, QString::fromUtf8(c.digitado));
        // Tab out of the account goes on to the next row: the row left is received.
        teclarNaCelula(w->grid1, 1, kColRecConta, QStringLiteral("1"));
        const QStringList recebidas = linhasDaConsulta(
            mercado(), QStringLiteral("SELECT VALORPAGO FROM CRECEBER WHERE BAIXA = 1"));
        if (QString::fromUtf8(c.mensagem).isEmpty()) {
            EXPECT_TRUE(dialogos().texts().isEmpty());
            // The expected amounts are fixed for the single accepted case, "12,5": 125000 units,
            // or 1250 cents. Another accepted case would need its own expected value in the table.
            EXPECT_EQ(recebidas, QStringList{QStringLiteral("125000")});
            // The account was typed as "1" while its stored code is "01", so a credited balance
            // also shows that the two are matched.
            EXPECT_EQ(saldoCaixa(), Money::fromCents(1250));
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(recebidas.isEmpty());
            EXPECT_EQ(saldoCaixa(), c.saldoAntes);
            // A refused receipt must leave no cash flow entry behind.
            EXPECT_TRUE(
                linhasDaConsulta(mercado(), QStringLiteral("SELECT VALOR FROM FLUXO")).isEmpty());
        }
    }
}

// ---- Employees' vouchers: credits and debits ----

// The columns of the vouchers' grid.
constexpr int kDescricaoVale = 1;
constexpr int kDataVale = 2;
constexpr int kDebitosVale = 4;

class ValeDigitadoTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // The application state gets the year 26 first and is then handed to preencher_meses; both
        // happen before the window is shown. The dates typed in the test fall in that year.
        app().state.ano_2digitos = QStringLiteral("26");
        preencher_meses(app().state);
        mercado().exec(QStringLiteral("INSERT INTO FUNCIONARIOS (NUMEROINTERNO, "
                                      "NOMEDOFUNCIONARIO, SALARIO_NOMINAL, EM_ATIVIDADE) "
                                      "VALUES (7, 'JOSE', 0, 1)"));
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("emvales"));
        FinanceiroFixture::TearDown();
    }
};

TEST_F(ValeDigitadoTest, ODebitoLidoComoDigitadoOuRecusado) {
    // The grid turns the "," key into "."; what is no amount stays typed for the save to name.
    const ValorDigitado casos[] = {
        {"50,5", 505000, ""},
        {"-5", 0, "Débitos: \"-5\" não pode ser negativo."},
        {".", 0, "Débitos: \".\" não é um número."},
    };
    for (const ValorDigitado& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Emptied before each case because the refused branch expects the whole table to be empty,
        // not just to lack this voucher.
        mercado().exec(QStringLiteral("DELETE FROM RECEITASDESPESAS"));
        app().windows().unload(QStringLiteral("emvales"));
        app().windows().show(QStringLiteral("emvales"));
        auto* w = qobject_cast<emvales*>(app().windows().loaded(QStringLiteral("emvales")));
        ASSERT_NE(w, nullptr);
        // The name is matched as a prefix, so an item with more text after "JOSE" is still found.
        // If there were no match, findText would give -1 and the box would be left with nothing
        // selected.
        w->Combo1->setCurrentIndex(
            w->Combo1->findText(QStringLiteral("JOSE"), Qt::MatchStartsWith));
        teclarNaCelula(w->grid1, 2, kDescricaoVale, QStringLiteral("VALE"));
        teclarNaCelula(w->grid1, 2, kDataVale, QStringLiteral("050326"));
        teclarNaCelula(w->grid1, 2, kDebitosVale, QString::fromUtf8(c.digitado));
        teclarNaCaixa(w->Text2, QStringLiteral("20/03/2026"));
        dialogos().clear();
        botaoFinanceiro(w, QStringLiteral("Gravar"))->click();
        // The filter on the description keeps the comparison to the typed voucher, so other rows
        // that saving may add to the table do not disturb it.
        const QStringList vale = linhasDaConsulta(
            mercado(),
            QStringLiteral("SELECT VALORDEBITO FROM RECEITASDESPESAS WHERE DESCRICAO = 'VALE'"));
        if (QString::fromUtf8(c.mensagem).isEmpty()) {
            EXPECT_TRUE(dialogos().texts().isEmpty());
            EXPECT_EQ(vale, QStringList{QString::number(c.unidades)});
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(linhasDaConsulta(mercado(), QStringLiteral("SELECT SEQUENCIA FROM "
                                                                   "RECEITASDESPESAS"))
                            .isEmpty());
            // The text must survive in the grid exactly as typed, even a lone ".", so the operator
            // can see what the message refers to.
            EXPECT_EQ(w->grid1->text(2, kDebitosVale), QString::fromUtf8(c.digitado));
        }
    }
}

} // namespace
} // namespace kv::test
