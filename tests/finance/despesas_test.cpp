/*
 * Checks how expense accounts are saved, listed and deleted, without a window. gravarDespesa
 * inserts a record whose id is 0 and updates one that has an id; excluirDespesa removes by id;
 * both answer with an outcome, a message and, when something was written, an audit entry. What
 * ties the tests together is the account code: payables, cash-flow rows and money accounts refer
 * to an account by it, so codigoDespesaEmUso stands between a change and those rows. The tests
 * compare the table and the length of the audit trail before and after, to show that a refusal
 * leaves both alone.
 */
#include "finance/despesas.h"
#include "finance/financeiro_fixture.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

namespace kv::test {
namespace {

using DesfechoDespesa = ResultadoDespesa::Desfecho;

class DespesasTest : public FinanceiroFixture {
protected:
    // EXPECT is used and not ASSERT because an ASSERT cannot stand in a function that returns a
    // value. The id returned is the key given to the new row.
    qint64 nova(const QString& codigo, const QString& descricao) {
        Despesa d;
        d.codigo = codigo;
        d.descricao = descricao;
        const ResultadoDespesa r = gravarDespesa(app(), d);
        EXPECT_EQ(r.desfecho, DesfechoDespesa::Incluida) << r.mensagem.toStdString();
        return r.id;
    }
    // The account of that key as the window lists it.
    Despesa lida(qint64 id) {
        // When the key is not listed, the record returned still carries the id asked for. That
        // lets a test try to delete a key that does not exist, where a default record would ask
        // for id 0.
        for (const Despesa& d : despesas(mercado()))
            if (d.id == id) return d;
        Despesa nenhuma;
        nenhuma.id = id;
        return nenhuma;
    }
    // Every column the tests change is in the line, with the value in ten-thousandths of a real,
    // so comparing two results shows a write to any of them.
    QStringList gravadas() {
        return linhasDaConsulta(mercado(),
                                QStringLiteral("SELECT ID, CODIGO, DESCRICAO, VARIAVEL_OU_FIXA, "
                                               "DIA_MES_VENCIMENTO, VALOR FROM DESPESAS "
                                               "ORDER BY ID"));
    }
};

TEST_F(DespesasTest, SavesNewAndChangedAccountsAsTypedAndAuditsThem) {
    // Nothing is checked: a blank entry row makes an account without code or name.
    const qint64 vazia = nova({}, {});
    // The id 0 makes this an insertion. Further down the same record is saved with the id it was
    // given, and that turns the save into a change.
    Despesa d{0,
              QStringLiteral("10.1"),
              QStringLiteral("USO COZINHA"),
              QStringLiteral("V"),
              QStringLiteral("10"),
              Money::readNumber(QStringLiteral("150.5"))};
    const ResultadoDespesa r = gravarDespesa(app(), d);
    ASSERT_EQ(r.desfecho, DesfechoDespesa::Incluida);
    EXPECT_GT(r.id, vazia);
    d.id = r.id;
    d.descricao = QStringLiteral("COZINHA");
    d.variavel_ou_fixa = QStringLiteral("F");
    EXPECT_EQ(gravarDespesa(app(), d).desfecho, DesfechoDespesa::Alterada);

    EXPECT_EQ(gravadas(),
              (QStringList{QString::number(vazia) + QStringLiteral("|||||0"),
                           QString::number(r.id) + QStringLiteral("|10.1|COZINHA|F|10|1505000")}));
    // The change is audited under the new name, COZINHA, not under the one it replaced. The
    // account without code or name leaves the bare text with no trailing blanks.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Cadastro da despesa"),
                                        QStringLiteral("Cadastro da despesa 10.1 USO COZINHA"),
                                        QStringLiteral("Alteração da despesa 10.1 COZINHA")}));

    // An account deleted meanwhile is not made again by a change.
    d.id = r.id + 1000;
    // The id lies 1000 above the last one given, so no row has it. The save must report that and
    // not fall back to an insertion.
    const QStringList antes = gravadas();
    const ResultadoDespesa perdida = gravarDespesa(app(), d);
    EXPECT_EQ(perdida.desfecho, DesfechoDespesa::NaoExiste);
    EXPECT_EQ(perdida.mensagem, QStringLiteral("Esta despesa não existe mais."));
    EXPECT_EQ(gravadas(), antes);
    EXPECT_EQ(auditoria().size(), 3);
}

TEST_F(DespesasTest, ListsByCodeAsText) {
    // Saved out of order on purpose. As text "1.5" comes before "10.1", because "." sorts before
    // "0", and "10.15" comes before "2.1"; sorted as numbers, 2.1 would come before 10.1.
    for (const char* codigo : {"2.1", "10.1", "1.5", "10.15"})
        nova(QString::fromLatin1(codigo), QStringLiteral("CONTA ") + QString::fromLatin1(codigo));
    QStringList codigos;
    for (const Despesa& d : despesas(mercado()))
        codigos << d.codigo;
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("1.5"), QStringLiteral("10.1"),
                                    QStringLiteral("10.15"), QStringLiteral("2.1")}));
}

TEST_F(DespesasTest, AnAccountInUseIsKeptOnDelete) {
    struct Caso {
        const char* nome;
        const char* sql; // books something to code 10.1
    };
    // Each case books to the code from a different table. The amounts are 0, which shows that the
    // existence of a row counts and not its value.
    const Caso casos[] = {
        {"a payable, its code padded as old rows keep it",
         "INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, CODIGO_CONTA) "
         "VALUES ('2026-03-01', 'GAS', '10.1  COZINHA', 0, '10.1 ')"},
        {"a cash-flow row",
         "INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, SAIDAENTRADA) "
         "VALUES ('2026-03-01', 'Pg. :GAS', 0, '10.1', 0)"},
        {"a money account linked to it",
         "INSERT INTO CONTAS (Codigo, descricao, SALDO, debitocredito, CONTABILIDADE) "
         "VALUES ('5', 'COZINHA', 0, '1', '10.1')"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears the tables that can refer to the code along with the accounts, so that the row of
        // the present case is the one thing that holds the account.
        for (const char* t : {"DESPESAS", "CPAGAR", "FLUXO", "CONTAS"})
            mercado().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        const qint64 id = nova(QStringLiteral("10.1"), QStringLiteral("COZINHA"));
        const qint64 outra = nova(QStringLiteral("10.2"), QStringLiteral("LIMPEZA"));
        mercado().exec(QString::fromLatin1(c.sql));
        // Blanks around a code do not count on either side: " 10.1" asked for here finds the "10.1
        // " stored in the payable.
        EXPECT_TRUE(codigoDespesaEmUso(mercado(), QStringLiteral(" 10.1")));
        const QStringList antes = gravadas();
        // Taken after the two accounts were entered, so that the entries checked below belong to
        // the deletions and to the copy.
        const qsizetype auditados = auditoria().size();

        const ResultadoDespesa r = excluirDespesa(app(), lida(id));
        EXPECT_EQ(r.desfecho, DesfechoDespesa::EmUso);
        EXPECT_EQ(r.mensagem,
                  QStringLiteral("Esta despesa tem lançamentos e não pode ser excluída."));
        EXPECT_EQ(gravadas(), antes);
        EXPECT_EQ(auditoria().size(), auditados);

        // A second account with the code still names what was booked: one of them may go.
        const qint64 copia = nova(QStringLiteral("10.1 "), QStringLiteral("COZINHA 2"));
        EXPECT_EQ(excluirDespesa(app(), lida(id)).desfecho, DesfechoDespesa::Excluida);
        EXPECT_EQ(excluirDespesa(app(), lida(copia)).desfecho, DesfechoDespesa::EmUso);
        // Only its own row goes, by its key.
        EXPECT_EQ(excluirDespesa(app(), lida(outra)).desfecho, DesfechoDespesa::Excluida);
        EXPECT_EQ(mercado().textos(QStringLiteral("SELECT DESCRICAO FROM DESPESAS")),
                  QStringList{QStringLiteral("COZINHA 2")});
        EXPECT_EQ(auditoria().mid(auditados),
                  (QStringList{QStringLiteral("Cadastro da despesa 10.1 COZINHA 2"),
                               QStringLiteral("Exclusão da despesa 10.1 COZINHA"),
                               QStringLiteral("Exclusão da despesa 10.2 LIMPEZA")}));
    }
    // No code is no account: rows without one do not hold the blank account.
    EXPECT_FALSE(codigoDespesaEmUso(mercado(), QStringLiteral("  ")));
    // The record has no code but does have an id, so the answer is that the account does not
    // exist, not that it is in use.
    EXPECT_EQ(excluirDespesa(app(), lida(9999)).desfecho, DesfechoDespesa::NaoExiste);
}

// What is booked to an account names it by its code: a new code for an account in use would
// leave those rows naming no account (and the renamed account free to be deleted), so it is
// refused as a deletion is; the other columns change freely, and so does the code while another
// account holds the old one.
TEST_F(DespesasTest, AnAccountInUseKeepsItsCode) {
    // The same three kinds of booking as in the deletion test, since one rule has to cover both
    // operations.
    const char* const reservas[] = {
        "INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, CODIGO_CONTA) "
        "VALUES ('2026-03-01', 'GAS', '10.1  COZINHA', 0, '10.1 ')",
        "INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, SAIDAENTRADA) "
        "VALUES ('2026-03-01', 'Pg. :GAS', 300000, '10.1', 0)",
        "INSERT INTO CONTAS (Codigo, descricao, SALDO, debitocredito, CONTABILIDADE) "
        "VALUES ('5', 'COZINHA', 0, '1', '10.1')"};
    for (const char* sql : reservas) {
        SCOPED_TRACE(sql);
        for (const char* t : {"DESPESAS", "CPAGAR", "FLUXO", "CONTAS"})
            mercado().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        const qint64 id = nova(QStringLiteral("10.1"), QStringLiteral("COZINHA"));
        mercado().exec(QString::fromLatin1(sql));
        const QStringList antes = gravadas();
        const qsizetype auditados = auditoria().size();
        // The tables were just emptied, so the first account listed is the one saved above.
        Despesa d = despesas(mercado()).front();
        d.codigo = QStringLiteral("10.9");
        // The row is read again as the previous record, so a conflict with another machine is
        // ruled out and the refusal can come from the code alone.
        const ResultadoDespesa r = gravarDespesa(app(), d, despesas(mercado()).front());
        EXPECT_EQ(r.desfecho, DesfechoDespesa::EmUso);
        EXPECT_EQ(r.mensagem, QStringLiteral("Esta despesa tem lançamentos e seu código não pode "
                                             "ser alterado."));
        EXPECT_EQ(gravadas(), antes);
        EXPECT_EQ(auditoria().size(), auditados);

        // The code kept (blanks aside), the name changes.
        d.codigo = QStringLiteral(" 10.1");
        d.descricao = QStringLiteral("COZINHA E COPA");
        EXPECT_EQ(gravarDespesa(app(), d).desfecho, DesfechoDespesa::Alterada);
        // Another account holds the code: this one may take another.
        nova(QStringLiteral("10.1"), QStringLiteral("COZINHA 2"));
        // The same change that was refused above now passes, because COZINHA 2 still answers for
        // the code 10.1 in the booked rows.
        d.codigo = QStringLiteral("10.9");
        EXPECT_EQ(gravarDespesa(app(), d).desfecho, DesfechoDespesa::Alterada);
        EXPECT_EQ(
            mercado().textos(QStringLiteral("SELECT CODIGO FROM DESPESAS WHERE ID = ?"), {id}),
            QStringList{QStringLiteral("10.9")});
    }
}

TEST_F(DespesasTest, ReadOnlyOperatorAndFailuresWriteNothing) {
    const qint64 id = nova(QStringLiteral("3.1"), QStringLiteral("ALUGUEL"));
    const QStringList antes = gravadas();
    const qsizetype auditados = auditoria().size();

    app().state.nivel_operador = 0;
    // A blank account is accepted at a sufficient level, as the first test shows, so this refusal
    // comes from level 0 and not from the empty record.
    const ResultadoDespesa semDireito = gravarDespesa(app(), {});
    EXPECT_EQ(semDireito.desfecho, DesfechoDespesa::SemPermissao);
    EXPECT_EQ(semDireito.mensagem,
              QStringLiteral("Operador sem permissão para alterar as despesas."));
    EXPECT_EQ(excluirDespesa(app(), lida(id)).desfecho, DesfechoDespesa::SemPermissao);
    EXPECT_EQ(gravadas(), antes);
    // Writing rights come back here; otherwise the deletion below would end as SemPermissao and
    // never reach the database error.
    app().state.nivel_operador = 2;

    // Makes the database itself refuse the deletion. The outcome must be Falhou with the
    // database's text in the message, and no audit entry may remain for a deletion that did not
    // happen.
    recusar(mercado(), QStringLiteral("DESPESAS"), QStringLiteral("DELETE"),
            QStringLiteral("despesas travadas"));
    const ResultadoDespesa falha = excluirDespesa(app(), lida(id));
    EXPECT_EQ(falha.desfecho, DesfechoDespesa::Falhou);
    EXPECT_TRUE(falha.mensagem.contains(QStringLiteral("despesas travadas")));
    EXPECT_EQ(gravadas(), antes);
    EXPECT_EQ(auditoria().size(), auditados);
}

} // namespace
} // namespace kv::test
