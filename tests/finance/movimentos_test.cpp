/*
 * Tests gravarMovimentos, which moves money between two accounts of CONTAS, together with the
 * listing, the account list and the period query over the MOVIMENTO table. The tests seed accounts
 * or movements with plain SQL, call the function under test, then read the tables back as text
 * rows and compare them with literal strings. A save answers with one ResultadoMovimentos: ok, a
 * count in gravados, a refusal text in recusa for input it will not take, or an error text in erro
 * for a database failure. Amounts are stored as integers of ten-thousandths, so 30.00 reads back
 * raw as 300000.
 */
#include "finance/financeiro_fixture.h"
#include "finance/movimentos.h"
#include "platform/money.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

namespace kv::test {
namespace {

// The seeding helpers write with SQL and not through gravarMovimentos, so a mistake in the save
// cannot hide in its own set-up.
class MovimentosTest : public FinanceiroFixture {
protected:
    // Returns the key of the new row by taking the highest ID, which holds as long as nothing else
    // inserts accounts in between. A null QVariant as saldo stores NULL, and a contabilidade left
    // out leaves the account without an expense link.
    qint64 conta(const QString& codigo, const QString& nome, const QVariant& saldo,
                 const QString& contabilidade = {}) {
        mercado().exec(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO, "
                                      "debitocredito, CONTABILIDADE) VALUES (?, ?, ?, '0', ?)"),
                       {codigo, nome, saldo, contabilidade});
        return mercado().scalar(QStringLiteral("SELECT MAX(ID) FROM CONTAS")).toLongLong();
    }
    // Goes through readNumber and toDb, so a seeded balance has the same scale that saldo() later
    // reads with fromDb.
    static QVariant reais(const char* valor) {
        return Money::readNumber(QString::fromLatin1(valor)).toDb();
    }
    // Reads the table on each call, so it shows what was stored and not what a result object
    // claims.
    QString saldo(qint64 id) {
        return Money::fromDb(
                   mercado().scalar(QStringLiteral("SELECT SALDO FROM CONTAS WHERE ID = ?"), {id}))
            .toString(2);
    }
    // The whole table in key order, one string per row with the cells joined by "|". A NULL cell
    // reads "nulo" and an empty text reads as nothing, which keeps the two apart: a historico left
    // out comes back empty, while CODIGO_CONTA comes back as "nulo".
    QStringList movimentos() {
        return linhasDaConsulta(
            mercado(), QStringLiteral("SELECT data, codigoorigem, descricaoorigem, "
                                      "codigodestino, descricaodestino, valor, "
                                      "historico, CODIGO_CONTA FROM MOVIMENTO ORDER BY ID"));
    }
    // Same form as movimentos(). DESCRICAO is the second cell, and the expense test cuts it out of
    // the expected row to compare it with the audit text.
    QStringList fluxo() {
        return linhasDaConsulta(mercado(),
                                QStringLiteral("SELECT DATA, DESCRICAO, VALOR, CODIGO_CONTA, "
                                               "SAIDAENTRADA FROM FLUXO ORDER BY ID"));
    }
    // Builds the typed row by position, so the values must follow the field order of
    // MovimentoDigitado, where historico comes before valor, the reverse of the parameters here.
    // Codes and names are fixed as 1 CAIXA and 02 BANCO while the keys come from the caller. A
    // test that uses other accounts must set the codes too, because the save refuses a key whose
    // account has another code.
    MovimentoDigitado linha(const QString& data, qint64 origem, qint64 destino,
                            const QString& valor, const QString& historico = {}) {
        return {data,
                QStringLiteral("1"),
                QStringLiteral("CAIXA"),
                QStringLiteral("02"),
                QStringLiteral("BANCO"),
                historico,
                valor,
                origem,
                destino};
    }
    // Puts a movement in the table without touching a balance. valor is in whole reais and may be
    // negative, as a payment is stored. The names are made from the codes, "DE 7" and "PARA 05",
    // so an expected row shows which side each cell came from.
    void movimento(const char* data, const char* origem, const char* destino, qint64 valor,
                   const char* historico) {
        mercado().exec(QStringLiteral("INSERT INTO MOVIMENTO (data, codigoorigem, "
                                      "descricaoorigem, codigodestino, descricaodestino, valor, "
                                      "historico) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(data), QString::fromLatin1(origem),
                        QStringLiteral("DE ") + QString::fromLatin1(origem),
                        QString::fromLatin1(destino),
                        QStringLiteral("PARA ") + QString::fromLatin1(destino),
                        Money::fromReais(valor).toDb(), QString::fromLatin1(historico)});
    }
};

// The rows add up on the same accounts: a goes 100.00 - 30.00 - 12.50 = 57.50, b goes 50.00 +
// 30.00 + 12.50 - 5.00 = 87.50, and c goes from NULL to 5.00.
TEST_F(MovimentosTest, AMovementLowersTheOriginRaisesTheDestinationAndIsRecorded) {
    const qint64 a = conta(QStringLiteral("1"), QStringLiteral("CAIXA"), reais("100.00"));
    const qint64 b = conta(QStringLiteral("02"), QStringLiteral("BANCO"), reais("50.00"));
    // An old row without balance counts as 0.
    const qint64 c = conta(QStringLiteral("3"), QStringLiteral("COFRE"), QVariant());

    // linha() fills in codes 1 and 02, so codes and names are replaced below to agree with keys b
    // and c; otherwise the save would refuse the row.
    MovimentoDigitado terceira = linha(QStringLiteral("16/03/2026"), b, c, QStringLiteral("5"));
    terceira.codigoOrigem = QStringLiteral("02");
    terceira.descricaoOrigem = QStringLiteral("BANCO");
    terceira.codigoDestino = QStringLiteral("3");
    terceira.descricaoDestino = QStringLiteral("COFRE");
    const ResultadoMovimentos r = gravarMovimentos(
        app(), {linha(QStringLiteral("15/03/2026"), a, b, QStringLiteral("30.00"),
                      QStringLiteral("DEPOSITO")),
                // Without a date nothing of the row is saved, even with its other cells filled.
                linha(QString(), a, b, QStringLiteral("99.00"), QStringLiteral("NAO")),
                // "," is the decimal point as typed.
                linha(QStringLiteral(" 15/03/2026 "), a, b, QStringLiteral("12,50")), terceira});
    ASSERT_TRUE(r.ok) << r.recusa.toStdString() << r.erro.toStdString();
    // Four rows went in. The undated one is skipped without a refusal and is not counted.
    EXPECT_EQ(r.gravados, 3);
    EXPECT_EQ(saldo(a), QStringLiteral("57.50"));
    EXPECT_EQ(saldo(b), QStringLiteral("87.50"));
    EXPECT_EQ(saldo(c), QStringLiteral("5.00"));
    // Dates typed as dd/MM/yyyy, one of them with blanks around it, are stored as yyyy-MM-dd.
    // "12,50" becomes 125000 and "5" becomes 50000.
    EXPECT_EQ(movimentos(), (QStringList{"2026-03-15|1|CAIXA|02|BANCO|300000|DEPOSITO|nulo",
                                         "2026-03-15|1|CAIXA|02|BANCO|125000||nulo",
                                         "2026-03-16|02|BANCO|3|COFRE|50000||nulo"}))
        << movimentos().join(QLatin1Char(';')).toStdString();
    // None of the three accounts has a CONTABILIDADE, so there is neither a cash-flow row nor the
    // audit entry that goes with one.
    EXPECT_TRUE(fluxo().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

// CONTABILIDADE of the destination decides whether the save also writes to FLUXO. Empty and "0"
// both mean no link: the balances move, but no cash-flow row and no audit entry appear.
TEST_F(MovimentosTest, ADestinationLinkedToAnExpenseAccountGetsItsOutflowAndAudit) {
    struct Caso {
        const char* contabilidade;
        const char* fluxo; // "" when none
    };
    // The description takes the link as stored, blank included, so " 10.1" gives "Doc. 10.1" and
    // "3" gives "Doc.3", while CODIGO_CONTA holds it trimmed. "Conta 1" is the code of the origin
    // account.
    const Caso casos[] = {
        {"3", "2026-03-15|Pg: ALUGUEL Doc.3 C/Conta 1 em 15/03/2026|300000|3|0"},
        {" 10.1", "2026-03-15|Pg: ALUGUEL Doc. 10.1 C/Conta 1 em 15/03/2026|300000|10.1|0"},
        {"", ""},
        {"0", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contabilidade);
        // Cleared for each case so that the balances start again from 100.00 and 50.00 and fluxo()
        // holds this case's row alone. The audit is not cleared, hence the count taken in antes.
        mercado().exec(QStringLiteral("DELETE FROM CONTAS"));
        mercado().exec(QStringLiteral("DELETE FROM FLUXO"));
        const qint64 a = conta(QStringLiteral("1"), QStringLiteral("CAIXA"), reais("100.00"));
        const qint64 b = conta(QStringLiteral("02"), QStringLiteral("BANCO"), reais("50.00"),
                               QString::fromLatin1(c.contabilidade));
        const QStringList antes = auditoria();
        // The date is typed here as six digits, ddMMyy, and is stored as 2026-03-15.
        const ResultadoMovimentos r =
            gravarMovimentos(app(), {linha(QStringLiteral("150326"), a, b, QStringLiteral("30"),
                                           QStringLiteral("ALUGUEL"))});
        ASSERT_TRUE(r.ok) << r.recusa.toStdString() << r.erro.toStdString();
        const QString esperado = QString::fromLatin1(c.fluxo);
        EXPECT_EQ(fluxo(), esperado.isEmpty() ? QStringList() : QStringList{esperado});
        const QStringList novas = auditoria().mid(antes.size());
        // Section 1, counted from 0, is DESCRICAO: the audit repeats the text of the cash-flow
        // row.
        EXPECT_EQ(novas, esperado.isEmpty()
                             ? QStringList()
                             : QStringList{esperado.section(QLatin1Char('|'), 1, 1)});
        EXPECT_EQ(saldo(a), QStringLiteral("70.00"));
        EXPECT_EQ(saldo(b), QStringLiteral("80.00"));
    }
}

// Each case puts a valid first row before one wrong row. A save that kept the first row and
// refused the second would leave 10.00 moved, so the untouched balances show that the list stands
// or falls as a whole.
TEST_F(MovimentosTest, AWrongRowRefusesTheWholeSaveBeforeAnythingIsWritten) {
    const qint64 a = conta(QStringLiteral("1"), QStringLiteral("CAIXA"), reais("100.00"));
    // The link to expense account 3 gives the fluxo() check its point: had the valid row been
    // saved, it would have left a cash-flow row as well.
    const qint64 b = conta(QStringLiteral("02"), QStringLiteral("BANCO"), reais("50.00"), "3");
    const MovimentoDigitado boa =
        linha(QStringLiteral("15/03/2026"), a, b, QStringLiteral("10.00"));
    struct Caso {
        MovimentoDigitado linha;
        const char* recusa;
    };
    // Key 0 stands for a code that found no account. The messages about the value quote it as
    // typed. "1,234.56" has both separators and is not read as a thousand, "0,001" is refused and
    // not rounded, and 31/02 has the right form but is no day.
    const Caso casos[] = {
        {linha(QStringLiteral("15/03/2026"), 0, b, QStringLiteral("10")),
         "Linha 2: a conta de origem não foi encontrada."},
        {linha(QStringLiteral("15/03/2026"), a, 0, QStringLiteral("10")),
         "Linha 2: a conta de destino não foi encontrada."},
        {linha(QStringLiteral("15/03/2026"), a, a, QStringLiteral("10")),
         "Linha 2: a conta de origem e a de destino são a mesma."},
        {linha(QStringLiteral("15/03/2026"), a, b, QStringLiteral("0")),
         "Linha 2: o valor deve ser maior que zero."},
        {linha(QStringLiteral("15/03/2026"), a, b, QStringLiteral("-5.00")),
         "Linha 2: Valor R$: \"-5.00\" não pode ser negativo."},
        {linha(QStringLiteral("15/03/2026"), a, b, QStringLiteral("1,234.56")),
         "Linha 2: Valor R$: \"1,234.56\" não é um número."},
        {linha(QStringLiteral("15/03/2026"), a, b, QStringLiteral("0,001")),
         "Linha 2: Valor R$: \"0,001\" tem mais de 2 casas decimais."},
        {linha(QStringLiteral("31/02/2026"), a, b, QStringLiteral("10")),
         "Linha 2: data inválida."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.recusa);
        const ResultadoMovimentos r = gravarMovimentos(app(), {boa, c.linha});
        EXPECT_FALSE(r.ok);
        // Input that is turned down is reported in recusa, with rows numbered from 1, and erro
        // stays empty.
        EXPECT_EQ(r.recusa, QString::fromUtf8(c.recusa));
        EXPECT_TRUE(r.erro.isEmpty());
        EXPECT_EQ(saldo(a), QStringLiteral("100.00"));
        EXPECT_EQ(saldo(b), QStringLiteral("50.00"));
        EXPECT_TRUE(movimentos().isEmpty());
        EXPECT_TRUE(fluxo().isEmpty());
    }

    // An account deleted after the cell found it, and another registered since: on the files
    // it takes the freed key, and must not receive the money.
    mercado().exec(QStringLiteral("DELETE FROM CONTAS WHERE ID = ?"), {b});
    // Where the key is reused, nova equals b and both passes try a key now held by code 7. Where
    // it is not, the first pass has a key without a row and the second a key of another account.
    // The typed code is still 02, so the save must check that key and code agree, not just that
    // the key exists.
    const qint64 nova = conta(QStringLiteral("7"), QStringLiteral("NOVA"), reais("1.00"));
    for (const qint64 destino : {b, nova}) {
        MovimentoDigitado l = boa;
        l.idDestino = destino;
        const ResultadoMovimentos r = gravarMovimentos(app(), {l});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.recusa,
                  QStringLiteral("Linha 1: a conta de destino 02 foi alterada ou excluída "
                                 "em outra máquina; digite o código de novo."));
        EXPECT_EQ(saldo(a), QStringLiteral("100.00"));
        EXPECT_EQ(saldo(nova), QStringLiteral("1.00"));
        EXPECT_TRUE(movimentos().isEmpty());
        EXPECT_TRUE(auditoria().isEmpty());
    }
    // The origin likewise: "7" found an account since deleted.
    MovimentoDigitado l = boa;
    l.codigoOrigem = QStringLiteral("7");
    // Code 7 does exist, as nova, but this key is not its own. The save does not look the account
    // up again by its code, so nova keeps its 1.00.
    l.idOrigem = nova + 100;
    l.codigoDestino = QStringLiteral("1");
    l.idDestino = a;
    const ResultadoMovimentos r = gravarMovimentos(app(), {l});
    EXPECT_EQ(r.recusa, QStringLiteral("Linha 1: a conta de origem 7 foi alterada ou excluída em "
                                       "outra máquina; digite o código de novo."));
    EXPECT_EQ(saldo(nova), QStringLiteral("1.00"));
}

TEST_F(MovimentosTest, AFailureHalfWayRollsEverythingBack) {
    const qint64 a = conta(QStringLiteral("1"), QStringLiteral("CAIXA"), reais("100.00"));
    // The link is needed here: without it nothing would be inserted in FLUXO and the INSERT made
    // to fail would not be reached.
    const qint64 b = conta(QStringLiteral("02"), QStringLiteral("BANCO"), reais("50.00"), "3");
    recusar(mercado(), QStringLiteral("FLUXO"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"));
    const ResultadoMovimentos r = gravarMovimentos(
        app(), {linha(QStringLiteral("15/03/2026"), a, b, QStringLiteral("30.00")),
                linha(QStringLiteral("16/03/2026"), a, b, QStringLiteral("20.00"))});
    EXPECT_FALSE(r.ok);
    // The opposite of a refusal: a database failure fills erro and leaves recusa empty.
    EXPECT_TRUE(r.recusa.isEmpty());
    EXPECT_TRUE(r.erro.contains(QStringLiteral("disco cheio"))) << r.erro.toStdString();
    // Balances, movements and audit are all as before, so they must share one transaction with the
    // cash-flow insert.
    EXPECT_EQ(saldo(a), QStringLiteral("100.00"));
    EXPECT_EQ(saldo(b), QStringLiteral("50.00"));
    EXPECT_TRUE(movimentos().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

// The row is valid, so the refusal comes from the operator level alone, and from gravarMovimentos
// itself, with no window involved.
TEST_F(MovimentosTest, AReadOnlyOperatorMovesNothing) {
    const qint64 a = conta(QStringLiteral("1"), QStringLiteral("CAIXA"), reais("100.00"));
    const qint64 b = conta(QStringLiteral("02"), QStringLiteral("BANCO"), reais("50.00"));
    app().state.nivel_operador = 0;
    const ResultadoMovimentos r = gravarMovimentos(
        app(), {linha(QStringLiteral("15/03/2026"), a, b, QStringLiteral("30.00"))});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.recusa, QStringLiteral("Operador sem permissão para movimentar contas."));
    EXPECT_EQ(saldo(a), QStringLiteral("100.00"));
    EXPECT_TRUE(movimentos().isEmpty());
}

// Credit selects movements where the account is the destination, debit those where it is the
// origin. Codes are compared as numbers, so account 5 matches both "5" and "05".
TEST_F(MovimentosTest, TheListingSelectsByPeriodAndAccountNumber) {
    EXPECT_FALSE(haMovimentos(mercado()));
    movimento("2026-03-01", "5", "7", 10, "A");
    movimento("2026-03-02", "7", "05", 20, "B");
    // A payment: no origin, the paying account as destination, stored negative.
    movimento("2026-03-03", "0", "5", -30, "");
    movimento("2026-03-04", "8", "9", 40, "D");
    // This row and the next lie one day outside each end of the period and have 5 on both sides,
    // so a slip at either end would show FORA in the account 5 cases too.
    movimento("2026-02-28", "5", "5", 99, "FORA");
    movimento("2026-04-01", "5", "5", 99, "FORA");
    EXPECT_TRUE(haMovimentos(mercado()));

    const QDate inicio(2026, 3, 1);
    const QDate fim(2026, 3, 31);
    struct Caso {
        const char* nome;
        qint64 conta;
        bool credito;
        bool debito;
        const char* historicos; // of the rows listed, in order
    };
    // With account 0 either flag lists the whole period, and with neither flag nothing is listed,
    // account or not. For account 5, credit gives B, sent to "05", and then the payment, whose
    // empty historico leaves the trailing comma in "B,"; debit gives A.
    const Caso casos[] = {
        {"todas, ambos", 0, true, true, "A,B,,D"},   {"todas, credito", 0, true, false, "A,B,,D"},
        {"todas, debito", 0, false, true, "A,B,,D"}, {"5, ambos", 5, true, true, "A,B,"},
        {"5, credito", 5, true, false, "B,"},        {"5, debito", 5, false, true, "A"},
        {"7, credito", 7, true, false, "A"},         {"nenhum", 5, false, false, ""},
        {"nenhum, todas", 0, false, false, ""},      {"sem conta", 3, true, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList historicos;
        for (const QStringList& l :
             listarMovimentos(mercado(), {inicio, fim, c.conta, c.credito, c.debito}))
            historicos << l.at(6);
        EXPECT_EQ(historicos.join(QLatin1Char(',')), QString::fromLatin1(c.historicos));
    }

    // The cells of a row: date shown, as stored, the amount without sign.
    const std::vector<QStringList> credito =
        listarMovimentos(mercado(), {inicio, fim, 5, true, false});
    ASSERT_EQ(credito.size(), 2u);
    // The code comes out as stored, "05", though the filter took it as 5.
    EXPECT_EQ(credito[0].join(QLatin1Char('|')),
              QStringLiteral("02/03/2026|7|DE 7|05|PARA 05|20.00|B"));
    // The payment was stored as -30 reais and is shown as 30.00.
    EXPECT_EQ(credito[1].join(QLatin1Char('|')),
              QStringLiteral("03/03/2026|0|DE 0|5|PARA 5|30.00|"));

    // One day; an end left empty is the start; a start that is no date lists nothing.
    EXPECT_EQ(
        listarMovimentos(mercado(), {QDate(2026, 3, 2), QDate(2026, 3, 2), 0, true, true}).size(),
        1u);
    EXPECT_EQ(listarMovimentos(mercado(), {QDate(2026, 3, 4), QDate(), 0, true, true}).size(), 1u);
    EXPECT_TRUE(listarMovimentos(mercado(), {QDate(), fim, 0, true, true}).empty());
}

// A name is cut to 30 characters and the number takes 5 more, so "APLICACAO COM UM NOME MUITO CO"
// is followed by "   10". Code 02 shows as 2. "(Todas)" comes before the sorted names with 0, the
// number listarMovimentos takes as no account filter.
TEST_F(MovimentosTest, TheAccountListIsByNameWithTheNumberRightAligned) {
    conta(QStringLiteral("02"), QStringLiteral("BANCO"), reais("0"));
    conta(QStringLiteral("1"), QStringLiteral("CAIXA"), reais("0"));
    conta(QStringLiteral("10"), QStringLiteral("APLICACAO COM UM NOME MUITO COMPRIDO DEMAIS"),
          reais("0"));
    EXPECT_EQ(itensContasMovimento(mercado()),
              (QStringList{
                  "(Todas)                           0", "APLICACAO COM UM NOME MUITO CO   10",
                  "BANCO                             2", "CAIXA                             1"}));
}

TEST_F(MovimentosTest, ThePeriodQueryReadsTheDateIndex) {
    if (mercado().onServer()) GTEST_SKIP() << "the plan is pinned on SQLite";
    // The dates are bound in the stored yyyy-MM-dd form. Dropping the index, or wrapping the date
    // column in a function, would turn the search into a scan and fail here.
    const PlanoConsulta plano = mercado().plano(
        consultaMovimentosPeriodo(), {QStringLiteral("2026-03-01"), QStringLiteral("2026-04-01")});
    EXPECT_TRUE(plano.indices.contains(QStringLiteral("MOVIMENTO_DATA")))
        << plano.texto.toStdString();
    // Checked besides the index, because a plan can use an index in one part and still read a
    // table in full in another.
    EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
}

} // namespace
} // namespace kv::test
