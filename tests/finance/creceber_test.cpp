/*
 * Checks how a grid of receivables is stored. gravarContasReceber takes a batch of rows as typed
 * and sends a dated row either to CRECEBER, while it is open, or to FLUXO, once its last field
 * marks it as received. The tests call it directly, then read both tables back through receber()
 * and fluxo() and the audit trail through auditoria(). Amounts are stored in ten-thousandths of a
 * real, and a batch is stored whole or not at all.
 */
#include "finance/creceber.h"

#include "financeiro_fixture.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

using namespace kv;
using kv::test::linhasDaConsulta;

namespace {

class CreceberTest : public kv::test::FinanceiroFixture {
protected:
    // Joins the columns of a row with "|" and shows NULL as "nulo", so an expected row tells NULL,
    // empty and zero apart. The ORDER BY keeps the comparison independent of the order in which
    // the database returns rows.
    QStringList receber() {
        return linhasDaConsulta(mercado(),
                                "SELECT DATAVENCIMENTO, DESCRICAO, VALOR, DATAPAGAMENTO, "
                                "VALORPAGO, BAIXA, INDICERECEBER FROM CRECEBER "
                                "ORDER BY chaveprimaria");
    }
    QStringList fluxo() {
        return linhasDaConsulta(mercado(), "SELECT DATA, DESCRICAO, VALOR, CODIGO_CONTA, "
                                           "SAIDAENTRADA FROM FLUXO ORDER BY ID");
    }
};

TEST_F(CreceberTest, OpenRowsAreReceivablesAndReceivedRowsGoToTheCashFlow) {
    // The last field decides where a row goes: ADIANTADO has a receipt date but no mark and stays
    // open, while "X" and "S" both count as received. The second row has no due date and is passed
    // over although it is marked, which leaves 6 of the 7 rows.
    const std::vector<LancamentoCreceber> linhas = {
        {"15/03/2026", "CLIENTE A", "150,5", "", "", ""},
        {"", "SEM VENCIMENTO", "99", "", "", "X"},
        {"200326", "", "5", "", "", ""},
        {"10/04/2026", "ADIANTADO", "100", "12/04/2026", "", ""},
        {"05/03/2026", "RECEBIDO", "80", "", "", "X"},
        {"06/03/2026", "RECEBIDO DEPOIS", "80", "07/03/2026", "75,5", "S"},
        {"08/03/2026", "", "12", " ", " ", "X"},
    };
    // In the last row the receipt date and value are single blanks and count as missing, so it
    // enters the cash flow on its due date, 08/03, with the 12 owed, stored as 120000.
    const ResultadoLancamentoGrade r = gravarContasReceber(app(), linhas);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.gravadas, 6);
    // A blank description is one blank, no receipt date is NULL, no received value 0.
    EXPECT_EQ(receber(), (QStringList{
                             "2026-03-15|CLIENTE A|1505000|nulo|0|0|nulo",
                             "2026-03-20| |50000|nulo|0|0|nulo",
                             "2026-04-10|ADIANTADO|1000000|2026-04-12|0|0|nulo",
                         }));
    // Money in, on the receipt date and value, else the due ones; no account code.
    EXPECT_EQ(fluxo(), (QStringList{
                           "2026-03-05|RECEBIDO|800000|nulo|1",
                           "2026-03-07|RECEBIDO DEPOIS|755000|nulo|1",
                           "2026-03-08||120000|nulo|1",
                       }));
    // There is one entry per stored row, in grid order and whichever table took it. A blank
    // description leaves no trailing blank in the text.
    EXPECT_EQ(auditoria(), (QStringList{
                               "Inclusão da Conta a receber CLIENTE A",
                               "Inclusão da Conta a receber",
                               "Inclusão da Conta a receber ADIANTADO",
                               "Inclusão da Conta a receber RECEBIDO",
                               "Inclusão da Conta a receber RECEBIDO DEPOIS",
                               "Inclusão da Conta a receber",
                           }));
}

// The second row carries a value, a receipt date and the mark, and still leaves no trace without a
// due date. The result is ok with a count of zero, not an error.
TEST_F(CreceberTest, RowsWithoutADueDateStoreAndAuditNothing) {
    const ResultadoLancamentoGrade r =
        gravarContasReceber(app(), {{}, {"  ", "SEM DATA", "10", "10/03/2026", "10", "X"}});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.gravadas, 0);
    EXPECT_TRUE(receber().isEmpty());
    EXPECT_TRUE(fluxo().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(CreceberTest, AFailingRowStoresNoneOfTheBatch) {
    // Rows stored beforehand let the comparison tell an undone batch from an emptied table.
    mercado().exec("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR) "
                   "VALUES ('2026-01-10', '12-CLIENTE', 50000)");
    mercado().exec("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, SAIDAENTRADA) "
                   "VALUES ('2026-01-11', 'ANTES', 70000, 1)");
    const QStringList receberAntes = receber();
    const QStringList fluxoAntes = fluxo();
    const LancamentoCreceber primeira{"15/03/2026", "PRIMEIRA", "10", "", "", ""};
    const LancamentoCreceber recebida{"16/03/2026", "RECEBIDA", "20", "", "", "X"};
    // primeira is open and recebida is received, so each batch aims at both tables in one call.
    // The two bad dates stand in the third row, after two valid ones.
    const struct {
        const char* caso;
        const char* tabela; // refuses every insert; none: a bad date
        LancamentoCreceber segunda;
        const char* motivo;
    } casos[] = {
        {"fluxo recusado", "FLUXO", recebida, "disco cheio"},
        {"receber recusado",
         "CRECEBER",
         {"16/03/2026", "SEGUNDA", "20", "", "", ""},
         "disco cheio"},
        {"vencimento", nullptr, {"31/02/2026", "SEGUNDA", "20", "", "", ""}, "31/02/2026"},
        {"recebimento", nullptr, {"16/03/2026", "SEGUNDA", "20", "99/99/99", "", "X"}, "99/99/99"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // fromLatin1 of a null pointer gives a null QString, so this line also serves the date
        // cases, which block no table.
        const QString tabela = QString::fromLatin1(c.tabela);
        if (c.tabela) kv::test::recusar(mercado(), tabela, "INSERT", "disco cheio");
        const ResultadoLancamentoGrade r = gravarContasReceber(app(), {primeira, recebida, c.segunda});
        // Lifted before the next case runs: left in place, the refusal would also meet the bad
        // dates, and their error could name the wrong cause.
        if (c.tabela) kv::test::permitir(mercado(), tabela);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.gravadas, 0);
        EXPECT_TRUE(r.erro.startsWith("Ocorreu o erro: ")) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QLatin1String(c.motivo))) << r.erro.toStdString();
        // A bad date names its grid row.
        if (!c.tabela) {
            EXPECT_TRUE(r.erro.contains("linha 3")) << r.erro.toStdString();
        }
        EXPECT_EQ(receber(), receberAntes);
        EXPECT_EQ(fluxo(), fluxoAntes);
        EXPECT_TRUE(auditoria().isEmpty());
    }
}

// An open receivable that owes nothing, or that already took money without the "Paga" mark,
// would be listed and received by nothing: the batch is refused naming the row and the column.
TEST_F(CreceberTest, AnOpenRowNoListingWouldShowIsRefused) {
    // Comes first so that the refused row is number 2, as the messages must say, and so that a
    // valid row before it is shown not to be stored either.
    const LancamentoCreceber boa{"15/03/2026", "BOA", "10", "", "", ""};
    const struct {
        LancamentoCreceber linha;
        const char* erro;
    } casos[] = {
        {{"16/03/2026", "SEM VALOR", "", "", "", ""}, "Linha 2: Valor R$ deve ser maior que zero."},
        {{"16/03/2026", "ZERO", "0,00", "", "", ""}, "Linha 2: Valor R$ deve ser maior que zero."},
        {{"16/03/2026", "ADIANTADO", "100", "", "40", ""},
         "Linha 2: marque Paga para o Valor Receb. R$ ou apague-o."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.erro);
        const ResultadoLancamentoGrade r = gravarContasReceber(app(), {boa, c.linha});
        EXPECT_FALSE(r.ok);
        // Compared whole: unlike the failures of the previous test, this refusal carries no
        // "Ocorreu o erro: " prefix.
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        EXPECT_TRUE(receber().isEmpty());
        EXPECT_TRUE(auditoria().isEmpty());
    }
    // Marked "Paga", the money is in the cash flow.
    EXPECT_TRUE(
        gravarContasReceber(app(), {boa, {"16/03/2026", "ADIANTADO", "100", "", "40", "X"}}).ok);
    // The 40 received is booked, not the 100 owed, and the blank receipt date falls back to the
    // due date.
    EXPECT_EQ(fluxo(), QStringList{"2026-03-16|ADIANTADO|400000|nulo|1"});
}

TEST_F(CreceberTest, AReadOnlyOperatorStoresNothing) {
    // Level 0 must stop the whole batch. It holds one open and one received row, so both tables
    // would show a write that got through.
    app().state.nivel_operador = 0;
    const ResultadoLancamentoGrade r = gravarContasReceber(
        app(), {{"15/03/2026", "CLIENTE", "10", "", "", ""}, {"16/03/2026", "", "5", "", "", "X"}});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, "Operador sem permissão para gravar contas a receber.");
    EXPECT_TRUE(receber().isEmpty());
    EXPECT_TRUE(fluxo().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
