/*
 * Checks the finance module's chart of accounts, where an account may be for paying, receiving or
 * both and has sub-accounts under it. The same rules are tried at two levels: straight on the
 * plano functions, whose Resultado gives the outcome and the code, and through the window, by its
 * buttons, grids and typed keys. After each write the tests read the tables back with plain SQL,
 * and compare the audit lines or the dialogs shown where these matter. A deletion only sets
 * INATIVO, so row counts include deleted rows and a description typed again can bring the old code
 * back. Rows needed in the window's grids are stored before it is opened, as it lists them then.
 */
#include "common/conflito.h"
#include "finance/Form_plano_Contas.h"
#include "finance/financeiro_fixture.h"
#include "finance/listas_financeiro.h"
#include "finance/plano_contas.h"
#include "platform/grid.h"
#include "startup/log_financeiro.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/operador.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace kv::test {
namespace {

using registros::Desfecho;
using registros::Resultado;

// Fixture that adds to the finance one the helpers for storing accounts, reading them back as raw
// rows and opening the window. The reading helpers query the tables directly, so a wrong answer
// from the plano functions cannot hide what was really stored.
class PlanoContasTest : public FinanceiroFixture {
protected:
    // The account's or sub-account's row: DESCRICAO, then TIPO or PLANO_CONTAS, then INATIVO.
    QVariantList conta(qint64 codigo) { return linha("PLANO_CONTAS", "TIPO", codigo); }
    // Here the middle value is the code of the account the sub-account belongs to, 0 when it
    // stands under none.
    QVariantList sub(qint64 codigo) { return linha("SUB_CONTAS", "PLANO_CONTAS", codigo); }

    // Stores a new account and hands back its code. The check is an EXPECT, which a function
    // returning a value may use while ASSERT may not; after a failure the test therefore goes on
    // with whatever code came back. The type defaults to kAmbos, stored as 0.
    qint64 novaConta(const QString& d, int tipo = plano::kAmbos) {
        const Resultado r = plano::gravar(app(), d, tipo, std::nullopt);
        EXPECT_EQ(r.desfecho, Desfecho::Inserido) << d.toStdString();
        return r.codigo;
    }
    // The parameter has the same name as the namespace, which does no harm: before "::" the
    // compiler looks only for namespaces and types, so plano::gravarSub still finds the function.
    qint64 novaSub(const QString& d, qint64 plano) {
        const Resultado r = plano::gravarSub(app(), d, plano, std::nullopt);
        EXPECT_EQ(r.desfecho, Desfecho::Inserido) << d.toStdString();
        return r.codigo;
    }

    // The row of an edit as the window reads it; only its code when there is none.
    std::optional<plano::Conta> lidaConta(std::optional<qint64> codigo) {
        // No code means no row under edit, and the save then treats the description as a new one.
        if (!codigo) return std::nullopt;
        const QVariantList l = conta(*codigo);
        // A code with no row gives an empty list, and value() then yields an empty text and type 0
        // instead of failing. The code itself is kept, so an edit of 9999 still reaches the save
        // and is answered there with NaoAchado.
        return plano::Conta{*codigo, l.value(0).toString(), l.value(1).toInt()};
    }
    std::optional<plano::SubConta> lidaSub(std::optional<qint64> codigo) {
        if (!codigo) return std::nullopt;
        // Reads the parent code as 64 bits, since it is a row code and not a small type number as
        // in the account.
        const QVariantList l = sub(*codigo);
        return plano::SubConta{*codigo, l.value(0).toString(), l.value(1).toLongLong()};
    }

    // Goes through the finance menu as an operator would, so the menu entry is tested too. Callers
    // check the pointer with ASSERT_NE before they use it.
    Form_plano_Contas* abrir() {
        menuFinanceiro(QStringLiteral("&Cadastro de Contas|&Contas financeiras"));
        return janela<Form_plano_Contas>(QStringLiteral("Form_plano_Contas"));
    }

    // Texts of one column from top to bottom. Grid rows count from 1 and list positions from 0, so
    // a text at position 2 stands in grid row 3; tests that look a row up with indexOf add 1 for
    // this. Column 1 holds the description and column 2 the code.
    static QStringList coluna(Grid* g, int c) {
        QStringList textos;
        for (int r = 1; r <= g->maxRows(); ++r)
            textos << g->text(r, c);
        return textos;
    }

    QString logFinanceiro() {
        return QString::fromLatin1(conteudoArquivo(store.programFolder() + QLatin1Char('/') +
                                                   QLatin1String(kLogFinanceiro)));
    }

private:
    // Table and column names cannot be bound as SQL parameters, so they are put into the text;
    // only the code is bound. The names come from the two callers above, as literals.
    QVariantList linha(const char* tabela, const char* coluna, qint64 codigo) {
        QSqlQuery q = fin().query(QStringLiteral("SELECT DESCRICAO, %1, INATIVO FROM %2 "
                                                 "WHERE CODIGO = ?")
                                      .arg(QLatin1String(coluna), QLatin1String(tabela)),
                                  {codigo});
        // A missing row gives an empty list. Its value(2) would read as 0, just like an active
        // row, so tests that must tell the two apart compare the whole list.
        if (!q.next()) return {};
        return {q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong()};
    }
};

// A description is stored without its outer blanks and in capitals, and is compared in that form.
// Refused saves must leave both the number of rows and the row under edit as they were.
TEST_F(PlanoContasTest, SavesAccountsByTheirDescription) {
    const qint64 luz = novaConta(QStringLiteral("  energia eletrica "), plano::kPagar);
    // "  energia eletrica " becomes "ENERGIA ELETRICA"; kPagar is stored as 1 and a new row has
    // INATIVO 0. QVariant compares integers by value, so the int literals match the 64-bit values
    // read.
    EXPECT_EQ(conta(luz), (QVariantList{QStringLiteral("ENERGIA ELETRICA"), 1, 0}));

    struct Caso {
        const char* nome;
        QString descricao;
        std::optional<qint64> editando;
        Desfecho esperado;
    };
    const qint64 agua = novaConta(QStringLiteral("AGUA"));
    const qint64 velha = novaConta(QStringLiteral("TELEFONE FIXO"));
    // The deleted account keeps its row and its description. An edit may not take that description
    // over, as the fourth case shows, while typing it as a new account would bring the row back.
    ASSERT_EQ(plano::excluir(app(), velha).desfecho, Desfecho::Excluido);
    const Caso casos[] = {
        {"a new one equal to an active one",
         QStringLiteral("Energia Eletrica "),
         {},
         Desfecho::Duplicado},
        {"blanks only", QStringLiteral("   "), {}, Desfecho::Vazio},
        {"an edit to another active one", QStringLiteral("energia eletrica"), agua,
         Desfecho::Duplicado},
        {"an edit to an inactive one", QStringLiteral("TELEFONE FIXO"), agua, Desfecho::Duplicado},
        {"an edit of a row that does not exist", QStringLiteral("GAS"), 9999, Desfecho::NaoAchado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The type passed is kReceber while AGUA was stored with 0, so a refused edit that wrote
        // only the type would still show up in the row check below.
        EXPECT_EQ(
            plano::gravar(app(), c.descricao, plano::kReceber, lidaConta(c.editando)).desfecho,
            c.esperado);
        // ENERGIA ELETRICA, AGUA and the inactive TELEFONE FIXO make three; a fourth row would
        // mean that a refused save had inserted something.
        EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS")), 3);
        EXPECT_EQ(conta(agua), (QVariantList{QStringLiteral("AGUA"), 0, 0}));
    }

    // An edit to a description of its own keeps the code and takes the type.
    const Resultado r =
        plano::gravar(app(), QStringLiteral("agua e esgoto"), plano::kReceber, lidaConta(agua));
    EXPECT_EQ(r.desfecho, Desfecho::Alterado);
    EXPECT_EQ(r.codigo, agua);
    EXPECT_EQ(conta(agua), (QVariantList{QStringLiteral("AGUA E ESGOTO"), 2, 0}));
    // Five writes succeeded and there are five lines: the refused saves left none. Inserting and
    // editing use the same wording, and the edit is logged under the new description.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Gravou o plano de contas ENERGIA ELETRICA"),
                                        QStringLiteral("Gravou o plano de contas AGUA"),
                                        QStringLiteral("Gravou o plano de contas TELEFONE FIXO"),
                                        QStringLiteral("Excluiu o plano de contas TELEFONE FIXO"),
                                        QStringLiteral("Gravou o plano de contas AGUA E ESGOTO")}));
}

// Deleting an account marks its sub-accounts inactive with it, and typing the description again
// undoes both. Another account with its own sub-account stands by to show that only the chosen
// branch is touched.
TEST_F(PlanoContasTest, DeletingAndRetypingAnAccountTakesItsSubAccountsOutAndBack) {
    const qint64 aluguel = novaConta(QStringLiteral("ALUGUEL"), plano::kPagar);
    const qint64 outra = novaConta(QStringLiteral("IMPOSTOS"));
    const qint64 loja = novaSub(QStringLiteral("LOJA"), aluguel);
    const qint64 deposito = novaSub(QStringLiteral("DEPOSITO"), aluguel);
    const qint64 iptu = novaSub(QStringLiteral("IPTU"), outra);
    // DEPOSITO is deleted on its own before its account is, so that the return of the account can
    // be seen to bring back this one too, and not just those that went out with it.
    ASSERT_EQ(plano::excluirSub(app(), deposito).desfecho, Desfecho::Excluido);

    EXPECT_EQ(plano::excluir(app(), aluguel).desfecho, Desfecho::Excluido);
    EXPECT_EQ(conta(aluguel).value(2).toInt(), 1);
    EXPECT_EQ(sub(loja).value(2).toInt(), 1);
    EXPECT_EQ(sub(iptu).value(2).toInt(), 0);
    // Two rows exist but the list has one, because contas() leaves out inactive accounts; only
    // IMPOSTOS remains.
    ASSERT_EQ(plano::contas(fin()).size(), 1u);
    EXPECT_TRUE(plano::subContas(fin(), aluguel).empty());

    // Typed again: the old code, the new type, and every sub-account back.
    const Resultado r = plano::gravar(app(), QStringLiteral(" aluguel"), plano::kAmbos, {});
    EXPECT_EQ(r.desfecho, Desfecho::Reativado);
    EXPECT_EQ(r.codigo, aluguel);
    EXPECT_EQ(conta(aluguel), (QVariantList{QStringLiteral("ALUGUEL"), 0, 0}));
    std::vector<QString> subs;
    for (const plano::SubConta& s : plano::subContas(fin(), aluguel))
        subs.push_back(s.descricao);
    // Sorted by description and not by code: DEPOSITO was stored after LOJA and still comes first.
    EXPECT_EQ(subs, (std::vector<QString>{QStringLiteral("DEPOSITO"), QStringLiteral("LOJA")}));
    // Bringing the account back reuses its row, so ALUGUEL and IMPOSTOS are still the only two.
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS")), 2);
    EXPECT_EQ(plano::excluir(app(), 9999).desfecho, Desfecho::NaoAchado);
}

// A sub-account's description may stand only once in the whole table, not once per account. This
// is why typing an inactive one again can find its old row even when another account is chosen.
TEST_F(PlanoContasTest, SubAccountDescriptionsAreUniqueOverAllAccounts) {
    const qint64 a = novaConta(QStringLiteral("DESPESAS"));
    const qint64 b = novaConta(QStringLiteral("RECEITAS"), plano::kReceber);
    const qint64 luz = novaSub(QStringLiteral(" conta de luz "), a);
    EXPECT_EQ(sub(luz), (QVariantList{QStringLiteral("CONTA DE LUZ"), a, 0}));
    const qint64 solta = novaSub(QStringLiteral("DIVERSOS"), 0);
    EXPECT_EQ(sub(solta), (QVariantList{QStringLiteral("DIVERSOS"), 0, 0}));
    // Account 0 selects the sub-accounts without an account and does not mean all of them: CONTA
    // DE LUZ, which belongs to the first account, is not counted.
    ASSERT_EQ(plano::subContas(fin(), 0).size(), 1u);

    struct Caso {
        const char* nome;
        QString descricao;
        std::optional<qint64> editando;
        Desfecho esperado;
    };
    const Caso casos[] = {
        {"under another account", QStringLiteral("Conta de Luz"), {}, Desfecho::Duplicado},
        {"an edit to another one", QStringLiteral("conta de luz"), solta, Desfecho::Duplicado},
        {"blanks only", QStringLiteral(" "), {}, Desfecho::Vazio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each refused save names the second account, under which neither row stands, so a move
        // made in spite of the refusal would be seen in the two checks that follow.
        EXPECT_EQ(plano::gravarSub(app(), c.descricao, b, lidaSub(c.editando)).desfecho,
                  c.esperado);
        EXPECT_EQ(sub(luz), (QVariantList{QStringLiteral("CONTA DE LUZ"), a, 0}));
        EXPECT_EQ(sub(solta), (QVariantList{QStringLiteral("DIVERSOS"), 0, 0}));
    }

    // An inactive one typed again moves to the chosen account.
    ASSERT_EQ(plano::excluirSub(app(), luz).desfecho, Desfecho::Excluido);
    const Resultado r = plano::gravarSub(app(), QStringLiteral("CONTA DE LUZ"), b, {});
    EXPECT_EQ(r.desfecho, Desfecho::Reativado);
    EXPECT_EQ(r.codigo, luz);
    EXPECT_EQ(sub(luz), (QVariantList{QStringLiteral("CONTA DE LUZ"), b, 0}));

    // An edit renames and moves.
    EXPECT_EQ(plano::gravarSub(app(), QStringLiteral("outros"), a, lidaSub(solta)).desfecho,
              Desfecho::Alterado);
    EXPECT_EQ(sub(solta), (QVariantList{QStringLiteral("OUTROS"), a, 0}));
}

// With operator level 0 each writing function answers SemDireito and leaves no trace in the tables
// or in the audit. The window is checked twice, by its disabled buttons and by calling its
// routines directly.
TEST_F(PlanoContasTest, AReadOnlyOperatorWritesNothing) {
    const qint64 a = novaConta(QStringLiteral("DESPESAS"));
    const qint64 s = novaSub(QStringLiteral("LUZ"), a);
    // Lowered only after the two rows are stored, since novaConta and novaSub need the right to
    // write.
    app().state.nivel_operador = 0;
    const QStringList antes = auditoria();
    EXPECT_EQ(plano::gravar(app(), QStringLiteral("NOVA"), 0, {}).desfecho, Desfecho::SemDireito);
    EXPECT_EQ(plano::gravar(app(), QStringLiteral("NOVA"), 0, lidaConta(a)).desfecho,
              Desfecho::SemDireito);
    EXPECT_EQ(plano::excluir(app(), a).desfecho, Desfecho::SemDireito);
    EXPECT_EQ(plano::gravarSub(app(), QStringLiteral("NOVA"), a, {}).desfecho,
              Desfecho::SemDireito);
    EXPECT_EQ(plano::excluirSub(app(), s).desfecho, Desfecho::SemDireito);
    EXPECT_EQ(conta(a), (QVariantList{QStringLiteral("DESPESAS"), 0, 0}));
    EXPECT_EQ(sub(s), (QVariantList{QStringLiteral("LUZ"), a, 0}));
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS")), 1);
    EXPECT_EQ(auditoria(), antes);

    // The window offers no writing button.
    Form_plano_Contas* w = abrir();
    ASSERT_NE(w, nullptr);
    // The double clicks would normally put the rows under edit and enable the buttons for saving
    // and deleting. Without them the buttons might be disabled merely because no row was chosen.
    emit w->grid_plano->cellDoubleClicked(1, 1);
    emit w->grid_sub->cellDoubleClicked(1, 1);
    for (QPushButton* b :
         {w->Command1[0], w->Command1[1], w->Command1[2], w->Command2[0], w->Command2[1]})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Called past the disabled buttons, so that the refusal does not rest on the buttons alone.
    w->gravar();
    w->gravar_sub(true);
    EXPECT_EQ(conta(a), (QVariantList{QStringLiteral("DESPESAS"), 0, 0}));
    EXPECT_EQ(sub(s), (QVariantList{QStringLiteral("LUZ"), a, 0}));
}

// The two halves differ in who handles the error: the plano function undoes its writes and lets
// DbError through, while the window catches it, logs it and tells the operator.
TEST_F(PlanoContasTest, AFailingSaveLeavesTheTablesAsTheyWere) {
    const qint64 a = novaConta(QStringLiteral("DESPESAS"));
    const qint64 s = novaSub(QStringLiteral("LUZ"), a);
    // The account's own row is written first; the failure of its sub-accounts undoes it.
    recusar(fin(), QStringLiteral("SUB_CONTAS"), QStringLiteral("UPDATE"),
            QStringLiteral("disco cheio"));
    EXPECT_THROW(plano::excluir(app(), a), DbError);
    EXPECT_EQ(conta(a), (QVariantList{QStringLiteral("DESPESAS"), 0, 0}));
    EXPECT_EQ(sub(s), (QVariantList{QStringLiteral("LUZ"), a, 0}));
    // Lifted so that the second half meets only the refusal on PLANO_CONTAS set next.
    permitir(fin(), QStringLiteral("SUB_CONTAS"));

    // Through the window: logged under the routine's name and shown.
    recusar(fin(), QStringLiteral("PLANO_CONTAS"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"));
    Form_plano_Contas* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command1[0]->click();
    w->Text1[0]->setText(QStringLiteral("RECEITAS"));
    w->Command1[1]->click();
    // An ASSERT, because last() may not be called on an empty list.
    ASSERT_FALSE(dialogos().messages.isEmpty());
    const Dialogs::Message& m = dialogos().messages.last();
    // Only the start of the text and the database's reason are compared; what stands between them
    // is left open.
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Ocorreu o erro: "))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("disco cheio"))) << m.text.toStdString();
    EXPECT_EQ(m.title, QStringLiteral("TorvaleQX"));
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS")), 1);
    // The log must name the routine, the window and the cause, as these tell where the failure
    // came from once the dialog is closed.
    const QString log = logFinanceiro();
    EXPECT_TRUE(log.contains(QStringLiteral("Sub gravar"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Form_plano_Contas"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("disco cheio"))) << log.toStdString();
}

// An account being edited in the window while another machine, on its own connection to the
// finance database, renames, retypes or deletes it: "&Gravar" is refused with the message, the
// other machine's row stays, and the grid lists it again.
TEST_F(PlanoContasTest, AnEditAfterAnotherMachinesChangeIsRefused) {
    // Each case holds the account, the statement the other machine runs and the row expected at
    // the end, which is the row that statement leaves. The accounts all start as kReceber, stored
    // as 2, so a TIPO of 1 can only come from the other machine.
    const struct {
        const char* conta;
        const char* sql;
        QVariantList final;
    } casos[] = {
        {"ALUGUEL",
         "UPDATE PLANO_CONTAS SET DESCRICAO = 'DA OUTRA' WHERE CODIGO = ?",
         {QStringLiteral("DA OUTRA"), 2, 0}},
        {"LUZ", "UPDATE PLANO_CONTAS SET TIPO = 1 WHERE CODIGO = ?", {QStringLiteral("LUZ"), 1, 0}},
        {"VENDAS",
         "UPDATE PLANO_CONTAS SET INATIVO = 1 WHERE CODIGO = ?",
         {QStringLiteral("VENDAS"), 2, 1}},
    };
    for (const auto& c : casos)
        novaConta(QString::fromLatin1(c.conta), plano::kReceber);
    Form_plano_Contas* w = abrir();
    ASSERT_NE(w, nullptr);
    // A second connection to the same database file, so the change arrives without passing through
    // the application's own connection or the window.
    Database outra;
    ASSERT_TRUE(outra.openShared(fin().path()));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conta);
        // Looked up anew for each case, since the refused save before it listed the grid again. A
        // missing description gives -1 + 1 = 0, which the next check catches.
        const int linha = int(coluna(w->grid_plano, 1).indexOf(QString::fromLatin1(c.conta))) + 1;
        ASSERT_GT(linha, 0);
        const qint64 codigo = w->grid_plano->text(linha, 2).toLongLong();
        emit w->grid_plano->cellDoubleClicked(linha, 1);
        ASSERT_TRUE(w->editando());
        w->Text1[0]->setText(QStringLiteral("NOVO NOME"));
        // The order matters: the double click has read the row, and the change comes before the
        // save, so what the window holds no longer matches the table. The count of 1 proves that
        // the other machine really changed it.
        ASSERT_EQ(outra.execCount(QString::fromUtf8(c.sql), {codigo}), 1);
        const QStringList antes = auditoria();
        dialogos().clear();
        w->Command1[1]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(conta(codigo), c.final);
        EXPECT_EQ(auditoria(), antes);
        EXPECT_FALSE(w->editando());
        // Listed again as the other machine left it.
        EXPECT_EQ(coluna(w->grid_plano, 1).contains(c.final.value(0).toString()),
                  c.final.value(2).toInt() == 0);
    }
}

// One long walk with the mouse through the window: adding, refusals, sub-accounts, editing,
// deleting and closing. The steps build on one another, so the row numbers and counts further down
// depend on what was stored above.
TEST_F(PlanoContasTest, TheWindowFromTheMenuKeepsTheChart) {
    const qint64 antiga = novaConta(QStringLiteral("VENDAS"), plano::kReceber);
    novaSub(QStringLiteral("BALCAO"), antiga);
    Form_plano_Contas* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Plano de contas"));
    EXPECT_EQ(coluna(w->grid_plano, 1), QStringList{QStringLiteral("VENDAS")});
    EXPECT_EQ(coluna(w->grid_sub, 1), QStringList{QStringLiteral("BALCAO")});
    EXPECT_EQ(w->grid_plano->backColor(1, 1), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_FALSE(w->Command1[4]->isVisibleTo(w));
    EXPECT_FALSE(w->Frame5->isVisibleTo(w));

    // New accounts of each type.
    const char* const nomes[3] = {"CAIXA", "FORNECEDORES", "CLIENTES"};
    // The loop index is the type itself: Option1[0], [1] and [2] must store 0, 1 and 2. The names
    // are typed in small letters and looked up in capitals, which also checks the conversion made
    // by the window's save.
    for (int tipo = 0; tipo < 3; ++tipo) {
        w->Command1[0]->click();
        EXPECT_TRUE(w->Frame5->isVisibleTo(w));
        EXPECT_EQ(w->Label2->text(), QStringLiteral("Cadastrando novo Plano de Contas"));
        EXPECT_TRUE(w->Command1[4]->isVisibleTo(w));
        w->Text1[0]->setText(QString::fromLatin1(nomes[tipo]).toLower());
        w->Option1[tipo]->setChecked(true);
        w->Command1[1]->click();
        EXPECT_EQ(fin()
                      .scalar(QStringLiteral("SELECT TIPO FROM PLANO_CONTAS WHERE DESCRICAO = ?"),
                              {QString::fromLatin1(nomes[tipo])})
                      .toInt(),
                  tipo);
        EXPECT_FALSE(w->Command1[1]->isEnabled());
        EXPECT_FALSE(w->Frame5->isVisibleTo(w));
    }
    EXPECT_EQ(coluna(w->grid_plano, 1),
              (QStringList{QStringLiteral("CAIXA"), QStringLiteral("CLIENTES"),
                           QStringLiteral("FORNECEDORES"), QStringLiteral("VENDAS")}));
    // The prompt at position 0 and the four accounts. VENDAS sorts last and so stands at position
    // 4.
    ASSERT_EQ(w->Combo1->count(), 5);
    EXPECT_EQ(w->Combo1->itemText(0), QStringLiteral("(Selecione o plano de contas)"));
    // The item's text carries the account's code after 100 blanks. Searches in this list therefore
    // have to match the start of the text and not the whole of it.
    EXPECT_EQ(w->Combo1->itemText(4),
              QStringLiteral("VENDAS") + QString(100, QLatin1Char(' ')) + QString::number(antiga));

    // The same description again: refused with the message, nothing stored.
    dialogos().clear();
    w->Command1[0]->click();
    w->Text1[0]->setText(QStringLiteral(" caixa "));
    w->Command1[1]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text,
              QStringLiteral("Já existe  um plano de contas com esta descrição!"));
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("TorvaleQX"));
    // The refusal empties the box but leaves the entry open, which is why the next step types
    // blanks without pressing the button for a new account again.
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS")), 4);
    // Blanks only: the empty-description message.
    dialogos().clear();
    w->Text1[0]->setText(QStringLiteral("   "));
    w->Command1[1]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral(
                                      "Por favor preencha o campo descrição do plano de contas!")});
    // Leaves the entry for accounts before the sub-account part is tried; the dialogs are cleared
    // after it so that only the next message is compared.
    w->Command1[4]->click();
    dialogos().clear();
    w->Text1[1]->setText(QStringLiteral("  "));
    w->Command2[0]->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Por favor preencha o campo descrição da Sub conta!")});
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM SUB_CONTAS")), 1);

    // A sub-account under the chosen account: the grids turn to that account.
    const int vendas = w->Combo1->findText(QStringLiteral("VENDAS"), Qt::MatchStartsWith);
    // The account's position in the list was found just above and is used again further down to
    // check that editing this sub-account selects the same account.
    w->Text1[1]->setText(QStringLiteral("crediario"));
    w->Combo1->setCurrentIndex(vendas);
    w->Command2[0]->click();
    EXPECT_EQ(coluna(w->grid_sub, 1),
              (QStringList{QStringLiteral("BALCAO"), QStringLiteral("CREDIARIO")}));
    // CAIXA, CLIENTES, FORNECEDORES, VENDAS: the chosen account is in row 4, and the grid has
    // moved there by itself.
    EXPECT_EQ(w->grid_plano->activeRow(), 4);
    EXPECT_EQ(w->codigoAtual(), antiga);

    // Editing a sub-account, then an account.
    emit w->grid_sub->cellDoubleClicked(2, 1);
    // Row 2 of the sub-account grid is CREDIARIO, after BALCAO. The same button inserts and saves,
    // and its caption tells which: "Gra&var" while a row is under edit and "&Inserir" again once
    // it is saved.
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("CREDIARIO"));
    EXPECT_EQ(w->Combo1->currentIndex(), vendas);
    EXPECT_EQ(w->Command2[0]->text(), QStringLiteral("Gra&var"));
    EXPECT_TRUE(w->Command2[1]->isVisibleTo(w));
    EXPECT_TRUE(w->Frame6->isVisibleTo(w));
    w->Text1[1]->setText(QStringLiteral("crediario loja"));
    w->Command2[0]->click();
    EXPECT_EQ(coluna(w->grid_sub, 1),
              (QStringList{QStringLiteral("BALCAO"), QStringLiteral("CREDIARIO LOJA")}));
    EXPECT_EQ(w->Command2[0]->text(), QStringLiteral("&Inserir"));
    EXPECT_FALSE(w->editando());

    emit w->grid_plano->cellDoubleClicked(4, 1);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("VENDAS"));
    EXPECT_TRUE(w->Option1[2]->isChecked());
    EXPECT_TRUE(w->Command1[2]->isEnabled());
    EXPECT_FALSE(w->Command1[0]->isVisibleTo(w));
    // Moving in the grid while editing does not change the row saved (the move takes the
    // type of the row entered).
    w->grid_plano->setActiveCell(1, 1);
    // Row 1 is CAIXA, of type 0, so the move selects the first option. The test sets the third one
    // again before saving, otherwise VENDAS would be stored with the type of CAIXA.
    EXPECT_TRUE(w->Option1[0]->isChecked());
    w->Option1[2]->setChecked(true);
    w->Text1[0]->setText(QStringLiteral("vendas a prazo"));
    w->Command1[1]->click();
    // The row saved is the one double clicked, although the active cell is now on CAIXA: the
    // window keeps the code under edit apart from the grid's position.
    EXPECT_EQ(conta(antiga), (QVariantList{QStringLiteral("VENDAS A PRAZO"), 2, 0}));
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS")), 4);

    // Deleting asks first; No keeps it.
    const int linha = int(coluna(w->grid_plano, 1).indexOf(QStringLiteral("VENDAS A PRAZO"))) + 1;
    emit w->grid_plano->cellDoubleClicked(linha, 1);
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::No);
    w->Command1[2]->click();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Tem certeza que desaja excluir o item VENDAS A PRAZO?")});
    EXPECT_EQ(conta(antiga).value(2).toInt(), 0);
    dialogos().answer(Dialogs::Answer::Yes);
    // Pressed again without another double click, so answering No must have left the account under
    // edit.
    w->Command1[2]->click();
    EXPECT_EQ(conta(antiga).value(2).toInt(), 1);
    // BALCAO and CREDIARIO LOJA both went out with their account, leaving no active sub-account.
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM SUB_CONTAS WHERE INATIVO = 0")),
              0);
    EXPECT_EQ(coluna(w->grid_plano, 1).size(), 3);
    EXPECT_TRUE(w->Command1[0]->isVisibleTo(w));
    EXPECT_FALSE(w->Command1[2]->isEnabled());

    // "&Sair" closes back to the finance window.
    const int antes = financMostrado;
    w->Command1[3]->click();
    // Qt runs a deferred deletion only when control returns to the event loop, which does not
    // happen inside a test. Sending the posted events here lets a closed window really go before
    // it is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("Form_plano_Contas")), nullptr);
    EXPECT_EQ(financMostrado, antes + 1);
}

// Walked by keys: an accented account typed in small letters, a sub-account under it chosen in
// the list, the same account typed again, then deleted and typed back with its sub-account.
TEST_F(PlanoContasTest, ByKeysAnAccountAndItsSubAccountGoOutAndComeBack) {
    Form_plano_Contas* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    clicar(w, QStringLiteral("&Novo"));
    // No box is named, so the text must land where "&Novo" leaves the keyboard focus.
    teclar(QStringLiteral("  aluguel março "));
    clicar(w, QStringLiteral("A Pàgar"));
    clicar(w, QStringLiteral("&Gravar"));
    // The accented letters must turn to capitals too, "ç" into "Ç", or the same name typed another
    // way would not be found as a duplicate later.
    ASSERT_EQ(coluna(w->grid_plano, 1), QStringList{QStringLiteral("ALUGUEL MARÇO")});
    const qint64 codigo = w->grid_plano->text(1, 2).toLongLong();
    EXPECT_EQ(conta(codigo), (QVariantList{QStringLiteral("ALUGUEL MARÇO"), 1, 0}));

    digitarNaCaixa(w->Text1[1], QStringLiteral("luz é já"), Qt::Key_unknown);
    // Position 0 is the prompt, so position 1 is the only account.
    escolherNaCaixa(w->Combo1, w->Combo1->itemText(1));
    clicar(w, QStringLiteral("&Inserir"));
    ASSERT_EQ(coluna(w->grid_sub, 1), QStringList{QStringLiteral("LUZ É JÁ")});
    const qint64 luz = w->grid_sub->text(1, 2).toLongLong();
    EXPECT_EQ(sub(luz), (QVariantList{QStringLiteral("LUZ É JÁ"), codigo, 0}));

    dialogos().clear();
    clicar(w, QStringLiteral("&Novo"));
    teclar(QStringLiteral("Aluguel Março"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Já existe  um plano de contas com esta descrição!")});
    // The refused entry is still open and has to be left before the row can be double clicked for
    // deletion.
    clicar(w, QStringLiteral("&Cancelar"));

    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    duploCliqueCelula(w->grid_plano, 1, 1);
    QTest::mouseClick(w->Command1[2], Qt::LeftButton);
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Tem certeza que desaja excluir o item ALUGUEL MARÇO?")});
    EXPECT_EQ(conta(codigo).value(2), 1);
    EXPECT_EQ(sub(luz).value(2), 1);
    EXPECT_EQ(w->grid_plano->maxRows(), 0);

    clicar(w, QStringLiteral("&Novo"));
    teclar(QStringLiteral("aluguel março"));
    clicar(w, QStringLiteral("Ambos"));
    clicar(w, QStringLiteral("&Gravar"));
    // Same code as at the start, now with type 0 from "Ambos" in place of the 1 it had before:
    // coming back takes the type just chosen.
    EXPECT_EQ(conta(codigo), (QVariantList{QStringLiteral("ALUGUEL MARÇO"), 0, 0}));
    EXPECT_EQ(coluna(w->grid_sub, 1), QStringList{QStringLiteral("LUZ É JÁ")});
    EXPECT_EQ(contar(fin(), QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS")), 1);
}

// Walked by keys: the row asked about was renamed by another machine after the double click;
// "Yes" deletes nothing, says so, and the lists show the other machine's row.
TEST_F(PlanoContasTest, ByKeysADeletionOfARowAnotherMachineRenamedDeletesNothing) {
    const qint64 aluguel = novaConta(QStringLiteral("ALUGUEL"));
    const qint64 luz = novaSub(QStringLiteral("LUZ"), aluguel);
    Form_plano_Contas* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);

    duploCliqueCelula(w->grid_plano, 1, 1);
    // Run on the application's own connection, which is enough here: the window still holds the
    // row as the double click read it. The table has one account, so the statement needs no
    // condition.
    fin().exec(QStringLiteral("UPDATE PLANO_CONTAS SET DESCRICAO = 'ALUGUEL LOJA 2'"));
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    QTest::mouseClick(w->Command1[2], Qt::LeftButton);
    // The question still names the old description, since that is the row the operator chose; the
    // check against the table comes after "Yes" and brings the second message.
    EXPECT_EQ(dialogos().texts(),
              (QStringList{QStringLiteral("Tem certeza que desaja excluir o item ALUGUEL?"),
                           mensagemOutraMaquina()}));
    EXPECT_EQ(conta(aluguel), (QVariantList{QStringLiteral("ALUGUEL LOJA 2"), 0, 0}));
    // The sub-account must stay active as well, as the refusal comes before the branch is marked.
    EXPECT_EQ(sub(luz).value(2), 0);
    EXPECT_EQ(coluna(w->grid_plano, 1), QStringList{QStringLiteral("ALUGUEL LOJA 2")});

    duploCliqueCelula(w->grid_sub, 1, 1);
    fin().exec(QStringLiteral("UPDATE SUB_CONTAS SET DESCRICAO = 'LUZ E AGUA'"));
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    QTest::mouseClick(w->Command2[1], Qt::LeftButton);
    EXPECT_EQ(dialogos().texts(),
              (QStringList{QStringLiteral("Tem certeza que desaja excluir o item LUZ?"),
                           mensagemOutraMaquina()}));
    EXPECT_EQ(sub(luz), (QVariantList{QStringLiteral("LUZ E AGUA"), aluguel, 0}));
    EXPECT_EQ(coluna(w->grid_sub, 1), QStringList{QStringLiteral("LUZ E AGUA")});
    // last() may not be called on an empty list, so an empty audit is accepted first. The last
    // line may belong to the rows stored at the start, but not to a deletion.
    EXPECT_TRUE(auditoria().isEmpty() || !auditoria().last().startsWith(QStringLiteral("Excluiu")));
}

} // namespace
} // namespace kv::test
