/*
 * Checks the booking of goods taken for the kitchen as a payable that is already paid.
 * lancarUsoCozinha finds or creates the expense account, adds the payable under it and returns the
 * text for the audit trail. It commits nothing itself, so the account and the payable stand or
 * fall with the caller's transaction.
 */
#include "startup/uso_cozinha.h"

#include "financeiro_fixture.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

using namespace kv;
using kv::test::linhasDaConsulta;

namespace {

class UsoCozinhaTest : public kv::test::FinanceiroFixture {
protected:
    // The kitchen's payable in a transaction of the test's own, committed.
    QString lancar(const UsoCozinha& uso) {
        // The commit belongs to the caller; without it the rows would go when the transaction
        // ends.
        Transaction t(mercado());
        const QString auditoria = lancarUsoCozinha(app(), uso);
        t.commit();
        return auditoria;
    }

    QStringList despesas() {
        return linhasDaConsulta(mercado(), "SELECT CODIGO, DESCRICAO FROM DESPESAS ORDER BY ID");
    }

    QStringList pagar() {
        return linhasDaConsulta(mercado(),
                                "SELECT DATAVENCIMENTO, DATAPAGAMENTO, VALOR, DOCUMENTO, "
                                "DESCRICAO, CODIGO_CONTA, VALORPAGO, BAIXA FROM CPAGAR "
                                "ORDER BY CHAVEPRIMARIA");
    }

    const UsoCozinha arroz{"1000000000011", "ARROZ", "UN", 2, Money::fromReais(5)};
};

// 2 x 5.00 is 10.00, stored as 100000, and 0.25 x 8.00 is 2.00, stored as 20000: VALOR counts
// ten-thousandths. The second booking reuses the account made by the first.
TEST_F(UsoCozinhaTest, MakesTheAccountOnceAndBooksAPaidPayable) {
    EXPECT_EQ(lancar(arroz), "Inclusão no USO COZINHA de 2 UN de ARROZ (1000000000011)");
    EXPECT_EQ(lancar({"2000000000022", "FEIJAO", "KG", 0.25, Money::fromReais(8)}),
              "Inclusão no USO COZINHA de 0.25 KG de FEIJAO (2000000000022)");
    EXPECT_EQ(despesas(), QStringList{"10.1|USO COZINHA"});
    // Due and paid today, the code bare; VALORPAGO and BAIXA keep the table's defaults.
    EXPECT_EQ(pagar(), (QStringList{"2026-03-10|2026-03-10|100000|10.1 USO COZINHA|"
                                    "2 UN de ARROZ (1000000000011)|10.1|0|0",
                                    "2026-03-10|2026-03-10|20000|10.1 USO COZINHA|"
                                    "0.25 KG de FEIJAO (2000000000022)|10.1|0|0"}));
}

// The account is found by its description, and the first of two matches is used. 1.5 x 5.00 is
// 7.50, stored as 75000.
TEST_F(UsoCozinhaTest, AnAccountKeptUnderAnotherCodeIsTheOneUsed) {
    mercado().exec("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES ('1.1', 'ALUGUEL'), "
                   "('7.3', 'USO COZINHA'), ('9.9', 'USO COZINHA')");
    lancar({"1000000000011", "ARROZ", "UN", 1.5, Money::fromReais(5)});
    EXPECT_EQ(linhasDaConsulta(mercado(), "SELECT VALOR, DOCUMENTO, CODIGO_CONTA FROM CPAGAR"),
              QStringList{"75000|7.3 USO COZINHA|7.3"});
    EXPECT_EQ(despesas().size(), 3);
}

TEST_F(UsoCozinhaTest, BelongsToTheCallersTransaction) {
    {
        // Left without a commit, so both the new account and the payable must vanish.
        Transaction t(mercado());
        lancarUsoCozinha(app(), arroz);
    }
    EXPECT_TRUE(despesas().isEmpty());
    EXPECT_TRUE(pagar().isEmpty());

    // The payable's insert is refused, and the account created for it must not survive alone.
    kv::test::recusar(mercado(), "CPAGAR", "INSERT", "disco cheio");
    {
        Transaction t(mercado());
        EXPECT_THROW(lancarUsoCozinha(app(), arroz), DbError);
    }
    kv::test::permitir(mercado(), "CPAGAR");
    EXPECT_TRUE(despesas().isEmpty());
    EXPECT_TRUE(pagar().isEmpty());
}

} // namespace
