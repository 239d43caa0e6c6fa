#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "setup/contas_antigas_demo.h"
#include "setup/loja.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

const QDate kHojeContasAntigas(2026, 3, 10);

// A new store with two posted invoices of one supplier, one issued long enough ago to be due.
class ContasAntigasDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpcoesLoja o;
        o.hoje = kHojeContasAntigas;
        QString erro;
        ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
        db.exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES "
                "(7, 'DISTRIBUIDORA DE ALIMENTOS BOA MESA LTDA', "
                "'BOA MESA DISTRIBUIDOA DE ALIMENTOS', '11222333000181')");
        for (const auto& [numero, emissao, total] :
             {std::tuple{"1488", "2025-11-20", 55000}, std::tuple{"1501", "2026-01-20", 123450},
              std::tuple{"1533", "2026-03-02", 98700}})
            for (int item = 0; item < 2; ++item)
                db.exec("INSERT INTO NFISCAL (CGCFORNECEDOR, NNOTA, DEMISSA, VALTOTAL) "
                        "VALUES ('11222333000181', ?, ?, ?)",
                        {QString::fromLatin1(numero), QString::fromLatin1(emissao),
                         Money::fromCents(total).toDb()});
        ASSERT_TRUE(criarContasAntigasDemo(store.app().paths(), kHojeContasAntigas, &erro))
            << erro.toStdString();
    }

    Money saldo(const char* conta) {
        return Money::fromDb(
            db.scalar("SELECT SALDO FROM CONTAS WHERE Codigo = ?", {QString::fromLatin1(conta)}));
    }

    TestStore store;
    Database db;
};

TEST_F(ContasAntigasDemoTest, InvoicesArePayablesTheViewerFindsAndThoseDueWerePaidFromTheBank) {
    // The open invoice, as the invoice viewer looks its payable up.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CPAGAR WHERE DESCRICAO LIKE ? AND DESCRICAO LIKE ? "
                        "AND VALOR = ? AND VALORPAGO = 0 AND DATAVENCIMENTO = '2026-03-23'",
                        {"%BOA MESA DISTRIBUIDO%", "%1533%", Money::fromCents(98700).toDb()})
                  .toInt(),
              1);
    EXPECT_EQ(db.scalar("SELECT DESCRICAO FROM CPAGAR WHERE DESCRICAO LIKE 'Forn.%'").toString(),
              "Forn. BOA MESA DISTRIBUIDO Ref. NF 1533");
    // The one due on 10/02 left the payables for the cash flow and a movement of account 02.
    QSqlQuery f = db.query("SELECT DATA, DESCRICAO, VALOR, CODIGO_CONTA, SAIDAENTRADA FROM FLUXO "
                           "WHERE DESCRICAO LIKE '%1501%'");
    ASSERT_TRUE(f.next());
    EXPECT_EQ(f.value(0).toString(), "2026-02-10");
    EXPECT_EQ(f.value(1).toString(), "Pg. :Forn. BOA MESA DISTRIBUIDO Ref. NF 1501 "
                                     "Doc.3.1   FORNECEDORES C/Conta: 02 em 10/02/2026");
    EXPECT_EQ(Money::fromDb(f.value(2)), Money::fromCents(123450));
    EXPECT_EQ(f.value(3).toString(), "3.1");
    EXPECT_EQ(f.value(4).toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CPAGAR WHERE DESCRICAO LIKE '%1501%'").toInt(), 0);
    // An invoice of more than three months ago is no longer the module's.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM FLUXO WHERE DESCRICAO LIKE '%1488%'").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MOVIMENTO WHERE codigoorigem = '0' "
                        "AND codigodestino = '02' AND valor = ? AND data = '2026-02-10'",
                        {Money::fromCents(123450).toDb()})
                  .toInt(),
              1);
}

TEST_F(ContasAntigasDemoTest, BalancesFollowTheirMovementsAndEveryCodeIsTrimmed) {
    // Each account's balance is its opening plus what its movements brought and took.
    for (const auto& [conta, abertura] :
         {std::pair{"01", 9850}, std::pair{"02", 18400}, std::pair{"03", 9150}}) {
        Money movido;
        QSqlQuery q = db.query("SELECT codigoorigem, codigodestino, valor FROM MOVIMENTO");
        while (q.next()) {
            const Money v = Money::fromDb(q.value(2));
            if (q.value(0).toString() == QLatin1String(conta)) movido -= v;
            // A payment row names the paying account as its destination.
            if (q.value(1).toString() == QLatin1String(conta))
                movido += q.value(0).toString() == "0" ? -v : v;
        }
        EXPECT_EQ(saldo(conta), Money::fromReais(abertura) + movido) << conta;
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MOVIMENTO WHERE codigoorigem = '01'").toInt(), 6);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM DESPESAS WHERE DESCRICAO = 'USO COZINHA' "
                        "AND CODIGO = '10.1'")
                  .toInt(),
              1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CPAGAR WHERE DOCUMENTO LIKE '%USO COZINHA%'").toInt(),
              3);
    for (const char* tabela : {"CPAGAR", "FLUXO"})
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGO_CONTA <> "
                                           "TRIM(CODIGO_CONTA) OR CODIGO_CONTA IS NULL")
                                .arg(QLatin1String(tabela)))
                      .toInt(),
                  0)
            << tabela;
    // The freezer repair: the first instalment paid, three open.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CPAGAR WHERE DESCRICAO LIKE 'CONSERTO FREEZER%' "
                        "AND BAIXA = 0")
                  .toInt(),
              3);
}

} // namespace
