/*
 * Checks the functions behind the payables entry grid directly, without opening a window.
 * dataLancamento reads a typed date, and gravarLancamentos stores a batch of typed rows in CPAGAR,
 * with an audit record for each, as a single unit. The supplier functions look up a trade name by
 * CNPJ and build the description of an invoice from it. Results are compared with the stored rows,
 * where amounts are integers scaled by 10000.
 */
#include "finance/cpagar.h"

#include "financeiro_fixture.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

using namespace kv;
using kv::test::linhasDaConsulta;

namespace {

class CpagarTest : public kv::test::FinanceiroFixture {
protected:
    // Sorting by primary key gives the rows in the order they were stored. A NULL is printed as
    // "nulo", which tells a missing payment date from an empty text.
    QStringList pagar() {
        return linhasDaConsulta(mercado(),
                                "SELECT DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, "
                                "DATAPAGAMENTO, VALORPAGO, BAIXA, CODIGO_CONTA FROM CPAGAR "
                                "ORDER BY CHAVEPRIMARIA");
    }
};

TEST_F(CpagarTest, GridDatesAreDaysOfTheCellsRange) {
    // Accepted are day, month and a year of two or four digits, with or without slashes and with
    // blanks around them; "100326" is 10 March 2026. The range runs from 1990 to 2100, both
    // included. A default QDate is invalid and marks the entries that must be refused.
    const struct {
        const char* digitada;
        QDate dia;
    } casos[] = {
        {"100326", {2026, 3, 10}},
        {"10/03/26", {2026, 3, 10}},
        {" 10032026 ", {2026, 3, 10}},
        {"10/03/2026", {2026, 3, 10}},
        {"01/01/1990", {1990, 1, 1}},
        {"31/12/2100", {2100, 12, 31}},
        {"31/02/2026", {}},
        {"01/01/1989", {}},
        {"01/01/2101", {}},
        {"", {}},
        {"amanhã", {}},
        {"1003", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitada);
        const std::optional<QDate> dia = dataLancamento(QString::fromUtf8(c.digitada));
        EXPECT_EQ(dia.has_value(), c.dia.isValid());
        // An empty optional must not be dereferenced, so the day is compared only when there is
        // one.
        if (dia) {
            EXPECT_EQ(*dia, c.dia);
        }
    }
}

TEST_F(CpagarTest, EachDatedRowBecomesOnePayableWithItsAuditRecord) {
    // The cells are due date, description, account, amount, payment date, amount paid and the
    // settled mark. The second row has no due date and is skipped without an error, although it
    // has an amount.
    const std::vector<LancamentoCpagar> linhas = {
        {"15/03/2026", "ALUGUEL", "1.1   ALUGUEL", "1500", "", "", ""},
        {"", "SEM VENCIMENTO", "1.1   ALUGUEL", "99", "", "", ""},
        {"20/03/2026", "", "", "", "", "", ""},
        {"100426", "CONTA DE LUZ", "10.1  LUZ", "12,50", "10/04/2026", "12,5", "X"},
    };
    const ResultadoLancamentoGrade r = gravarLancamentos(app(), linhas);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // Three of the four rows count. The account code is what precedes the blanks, "1.1" from "1.1
    // ALUGUEL"; "12,50" is stored as 125000 and the "X" as 1.
    EXPECT_EQ(r.gravadas, 3);
    // A blank description or account is one blank; the code is the item's, with no blank after.
    EXPECT_EQ(pagar(), (QStringList{
                           "2026-03-15|ALUGUEL|1.1   ALUGUEL|15000000|nulo|0|0|1.1",
                           "2026-03-20| | |0|nulo|0|0|",
                           "2026-04-10|CONTA DE LUZ|10.1  LUZ|125000|2026-04-10|125000|1|10.1",
                       }));
    // The account text appears twice in each record because it is also the stored document. The
    // row without texts leaves only the opening words, with no blanks after them.
    EXPECT_EQ(auditoria(), (QStringList{
                               "Inclusão da Conta a Pagar ALUGUEL 1.1   ALUGUEL 1.1   ALUGUEL",
                               "Inclusão da Conta a Pagar",
                               "Inclusão da Conta a Pagar CONTA DE LUZ 10.1  LUZ 10.1  LUZ",
                           }));

    // Nothing dated: nothing stored, and no failure.
    const ResultadoLancamentoGrade vazio =
        gravarLancamentos(app(), {{}, {"  ", "X", "", "", "", "", ""}});
    // A due date made only of blanks counts as none, so the batch succeeds with zero rows.
    EXPECT_TRUE(vazio.ok);
    EXPECT_EQ(vazio.gravadas, 0);
    EXPECT_EQ(pagar().size(), 3);
}

TEST_F(CpagarTest, AFailingRowStoresNoneOfTheBatch) {
    // Valid by itself and placed first, so any trace of it after the second row fails would show a
    // batch stored in part.
    const LancamentoCpagar primeira{"15/03/2026", "PRIMEIRA", "", "10", "", "", ""};
    const struct {
        const char* caso;
        LancamentoCpagar segunda;
        bool recusada;      // the database refuses the row
        const char* motivo; // in the message
    } casos[] = {
        {"recusada", {"16/03/2026", "SEGUNDA", "", "20", "", "", ""}, true, "disco cheio"},
        {"vencimento", {"31/02/2026", "SEGUNDA", "", "20", "", "", ""}, false, "31/02/2026"},
        {"pagamento", {"16/03/2026", "SEGUNDA", "", "20", "99/99/99", "", ""}, false, "99/99/99"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The condition limits the refusal to SEGUNDA, so the first row is inserted and then has
        // to be undone.
        if (c.recusada)
            kv::test::recusar(mercado(), "CPAGAR", "INSERT", "disco cheio",
                              "NEW.DESCRICAO = 'SEGUNDA'");
        const ResultadoLancamentoGrade r = gravarLancamentos(app(), {primeira, c.segunda});
        // Lifted before the checks, so the refusal does not carry over into the next case.
        if (c.recusada) kv::test::permitir(mercado(), "CPAGAR");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.gravadas, 0);
        EXPECT_TRUE(r.erro.startsWith("Ocorreu o erro: ")) << r.erro.toStdString();
        // For a bad date the message quotes what was typed, which lets the operator find the cell.
        EXPECT_TRUE(r.erro.contains(QLatin1String(c.motivo))) << r.erro.toStdString();
        EXPECT_TRUE(pagar().isEmpty());
        // The audit record of the first row is undone together with its payable.
        EXPECT_TRUE(auditoria().isEmpty());
    }
}

TEST_F(CpagarTest, AReadOnlyOperatorStoresNothing) {
    app().state.nivel_operador = 0;
    const ResultadoLancamentoGrade r =
        gravarLancamentos(app(), {{"15/03/2026", "ALUGUEL", "", "10", "", "", ""}});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, "Operador sem permissão para gravar contas a pagar.");
    EXPECT_TRUE(pagar().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(CpagarTest, TheInvoiceSupplierIsFoundByItsCnpj) {
    mercado().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES "
                   "(1, 'BOA VISTA LTDA', 'DISTRIBUIDORA BOA VISTA DE ALIMENTOS', "
                   "'12.345.678/0001-90'), (2, 'O''REILLY ME', 'O''REILLY', '98.765.432/0001-10')");
    // The CNPJ must match as stored, punctuation included: blanks around it are ignored, but the
    // same number as bare digits finds nothing. Quotes in the text are compared as ordinary
    // characters.
    EXPECT_EQ(fantasiaDoFornecedor(mercado(), "12.345.678/0001-90"),
              "DISTRIBUIDORA BOA VISTA DE ALIMENTOS");
    EXPECT_EQ(fantasiaDoFornecedor(mercado(), " 98.765.432/0001-10 "), "O'REILLY");
    EXPECT_EQ(fantasiaDoFornecedor(mercado(), "12345678000190"), std::nullopt);
    EXPECT_EQ(fantasiaDoFornecedor(mercado(), "' OR '1'='1"), std::nullopt);
    // The name is cut to 20 characters, so "DISTRIBUIDORA BOA VISTA DE ALIMENTOS" ends at "BOA
    // VI"; a shorter one is used whole, without padding.
    EXPECT_EQ(descricaoNotaFornecedor("DISTRIBUIDORA BOA VISTA DE ALIMENTOS", "4321"),
              "Forn. DISTRIBUIDORA BOA VI Ref. NF 4321");
    EXPECT_EQ(descricaoNotaFornecedor("O'REILLY", "77"), "Forn. O'REILLY Ref. NF 77");
}

} // namespace
