/*
 * Runs payments and edits of payables against a real database and compares whole tables before and
 * after. Each test stores payables with pagar(), builds the row a listing would hand over with
 * linha() or lida(), calls pagarContaPagar or alterarContasPagar, then reads the tables back as
 * text lines. The payable must be stored before its row is built, because lida() reads it from the
 * database at that moment. Successful calls are checked down to the stored text, and refused or
 * failing ones must leave the tables as they were. Amounts are stored in ten-thousandths, so
 * 100.00 reads back as 1000000.
 */
#include "finance/financeiro_fixture.h"
#include "finance/listagem_cpagar.h"
#include "finance/pagamento_cpagar.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

namespace kv::test {
namespace {

// Holds two accounts, helpers that store payables, and readers that turn the tables into
// comparable text. The readers sort by key, so a comparison also fixes the order in which rows
// were inserted.
class PagamentoCpagarTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // The two accounts cover both kinds of balance: a known one of 500.00 and NULL, from which
        // a payment has to count as from zero.
        caixa = conta(QStringLiteral("01"), QStringLiteral("CAIXA"), QStringLiteral("500.00"));
        banco = conta(QStringLiteral("02"), QStringLiteral("BANCO"), {});
    }

    // Returns the new account's ID. An empty saldo is bound as a typed null, so the column holds
    // NULL and not 0; "500.00" is stored as 5000000.
    qint64 conta(const QString& codigo, const QString& descricao, const QString& saldo) {
        return mercado()
            .scalar(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO, debitocredito) "
                                   "VALUES (?, ?, ?, '1') RETURNING ID"),
                    {codigo, descricao,
                     saldo.isEmpty() ? QVariant(QMetaType(QMetaType::LongLong))
                                     : Money::readNumber(saldo).toDb()})
            .toLongLong();
    }
    // A payable as the entry window stores it, open.
    qint64 pagar(const QString& vencimento, const QString& descricao, const QString& documento,
                 const QString& valor, const QVariant& codigoConta) {
        // codigoConta is bound as given, so a test can store NULL or a code with a trailing blank
        // such as "10.1 ". The returned key is what the listing row later carries.
        return mercado()
            .scalar(
                QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, "
                               "VALOR, CODIGO_CONTA) VALUES (?, ?, ?, ?, ?) "
                               "RETURNING CHAVEPRIMARIA"),
                {vencimento, descricao, documento, Money::readNumber(valor).toDb(), codigoConta})
            .toLongLong();
    }
    // The row as the listing shows it.
    LinhaCpagar linha(qint64 chave, const QString& valorPago = {}, const QString& pagamento = {}) {
        // The text is fixed and need not match the stored description: the failing-write test pays
        // a payable stored as ALUGUEL through this row. The amount due is 100.00 and the mark is
        // "x"; an empty valorPago or pagamento stands for a cell left blank.
        return lida({chave, QStringLiteral("05/03/2026"),
                     QStringLiteral("Forn. ATACADAO Ref. NF 123"),
                     QStringLiteral("3.2   MERCADORIAS"), QStringLiteral("100.00"), pagamento,
                     valorPago, QStringLiteral("x")});
    }
    // With the payable as the listing read it, when it is there.
    LinhaCpagar lida(LinhaCpagar l) {
        // A key that is not in CPAGAR yields a default CpagarLido instead of a failure, so the
        // tests can also build a row for a payable that does not exist.
        l.lido = lerContaPagar(mercado(), l.chave).value_or(CpagarLido{});
        return l;
    }

    // The fields are joined by "|" and NULL reads as "nulo". The key comes first so that a test
    // can cut it off, as its value depends on earlier inserts.
    QStringList cpagar() {
        return linhasDaConsulta(mercado(), QStringLiteral("SELECT CHAVEPRIMARIA, DATAVENCIMENTO, "
                                                          "VALOR, DATAPAGAMENTO, VALORPAGO, "
                                                          "BAIXA FROM CPAGAR ORDER BY "
                                                          "CHAVEPRIMARIA"));
    }
    QStringList fluxo() {
        return linhasDaConsulta(mercado(), QStringLiteral("SELECT DATA, DESCRICAO, VALOR, "
                                                          "CODIGO_CONTA, SAIDAENTRADA FROM FLUXO "
                                                          "ORDER BY ID"));
    }
    QStringList movimento() {
        return linhasDaConsulta(mercado(),
                                QStringLiteral("SELECT data, codigoorigem, descricaoorigem, "
                                               "codigodestino, descricaodestino, valor, "
                                               "CODIGO_CONTA FROM MOVIMENTO ORDER BY ID"));
    }
    // CONTAS is sorted by ID, so "01" comes before "02", in the order SetUp inserted them.
    QStringList saldos() {
        return linhasDaConsulta(mercado(),
                                QStringLiteral("SELECT Codigo, SALDO FROM CONTAS ORDER BY ID"));
    }
    // Everything a payment writes, to show that a refusal wrote nothing.
    QStringList tudo() { return cpagar() + fluxo() + movimento() + saldos() + auditoria(); }

    // IDs for resetting balances between cases. The payment itself is given the account's code as
    // typed, not these.
    qint64 caixa = 0;
    qint64 banco = 0;
};

// The description, " Doc." and the document of linha() joined, as the payment writes them into the
// cash flow, the movement and the audit text. It has to change together with linha().
const QString kDoc = QStringLiteral("Forn. ATACADAO Ref. NF 123 Doc.3.2   MERCADORIAS");

// Follows one payment through everything it writes. In the partial case 40,00 of 100.00 is paid:
// 400000 goes to cash flow and movement, the NULL balance becomes -400000, and the payable stays
// open with 1000000 - 400000 = 600000.
TEST_F(PagamentoCpagarTest, OnePaidAmountAndDayGoToCashFlowMovementAndBalance) {
    struct Caso {
        const char* nome;
        QString valorPago;
        QString pagamento;
        // The account as the operator types it: "1" and " 01 " both have to find the account
        // stored as "01".
        QString contaSaida;
        QVariant codigoGuardado; // CPAGAR.CODIGO_CONTA before the payment
        QString pago;            // in ten-thousandths
        QString dia;
        // The code expected in FLUXO and MOVIMENTO. A stored code wins and is trimmed, "10.1 "
        // giving "10.1"; when it is NULL, the code at the start of the document is used, "3.2
        // MERCADORIAS" giving "3.2".
        QString codigoConta;
        QStringList saldos;
        // Empty after a full payment, since the payable is then deleted; a partial payment leaves
        // one row with the rest due and no payment date.
        QStringList restante; // CPAGAR afterwards, the key left out
    };
    // A typed null, so that the binding stores NULL and not an empty text.
    const QVariant nulo(QMetaType(QMetaType::QString));
    // A blank payment day falls back to the due date, here 2026-03-05. The days and amounts are
    // written in several forms on purpose: "12/03/2026" and "120326" mean the same day, and
    // "40,00" has a decimal comma.
    const Caso casos[] = {
        {"in full, the day left blank",
         QString(),
         QString(),
         QStringLiteral("1"),
         QStringLiteral("10.1 "),
         QStringLiteral("1000000"),
         QStringLiteral("2026-03-05"),
         QStringLiteral("10.1"),
         {QStringLiteral("01|4000000"), QStringLiteral("02|nulo")},
         {}},
        {"a paid amount of 0 pays the amount due",
         QStringLiteral("0.00"),
         QStringLiteral("12/03/2026"),
         QStringLiteral(" 01 "),
         nulo,
         QStringLiteral("1000000"),
         QStringLiteral("2026-03-12"),
         QStringLiteral("3.2"),
         {QStringLiteral("01|4000000"), QStringLiteral("02|nulo")},
         {}},
        {"in part from an account without a balance",
         QStringLiteral("40,00"),
         QStringLiteral("120326"),
         QStringLiteral("2"),
         QStringLiteral("3.2"),
         QStringLiteral("400000"),
         QStringLiteral("2026-03-12"),
         QStringLiteral("3.2"),
         {QStringLiteral("01|5000000"), QStringLiteral("02|-400000")},
         {QStringLiteral("2026-03-05|600000|nulo|0|0")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The checks below compare entire tables, so rows left by the previous case would break
        // them. CONTAS is reset by UPDATE instead, which keeps the IDs in caixa and banco valid.
        for (const char* t : {"CPAGAR", "FLUXO", "MOVIMENTO"})
            mercado().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        mercado().exec(QStringLiteral("UPDATE CONTAS SET SALDO = ? WHERE ID = ?"),
                       {Money::readNumber(QStringLiteral("500.00")).toDb(), caixa});
        mercado().exec(QStringLiteral("UPDATE CONTAS SET SALDO = NULL WHERE ID = ?"), {banco});
        const qint64 chave =
            pagar(QStringLiteral("2026-03-05"), QStringLiteral("Forn. ATACADAO Ref. NF 123"),
                  QStringLiteral("3.2   MERCADORIAS"), QStringLiteral("100.00"), c.codigoGuardado);
        // The audit is not emptied between cases, so the entries already there are counted and
        // skipped later.
        const qsizetype auditados = auditoria().size();

        const ResultadoCpagar r =
            pagarContaPagar(app(), linha(chave, c.valorPago, c.pagamento), c.contaSaida);
        // A refused payment ends the whole test here, as the comparisons below would only repeat
        // the failure.
        ASSERT_TRUE(r.ok) << r.erro.toStdString();

        const QString dia = QDate::fromString(c.dia, Qt::ISODate).toString(u"dd/MM/yyyy");
        // The written texts carry the code as typed, without its outer blanks: "1" stays "1" and
        // is not widened to "01".
        const QString codigo = c.contaSaida.trimmed();
        // For the first case this is 2026-03-05, then "Pg. :" with the payable's text, " C/Conta:
        // 1 em 05/03/2026", then 1000000, 10.1 and 0. The day appears in ISO form in its column
        // and as dd/MM/yyyy inside the text.
        EXPECT_EQ(fluxo(), QStringList{c.dia + QStringLiteral("|Pg. :") + kDoc +
                                       QStringLiteral(" C/Conta: ") + codigo +
                                       QStringLiteral(" em ") + dia + QLatin1Char('|') + c.pago +
                                       QLatin1Char('|') + c.codigoConta + QStringLiteral("|0")});
        // Of the typed codes only "2" means BANCO; "1" and " 01 " both lead to CAIXA.
        const QString destino =
            codigo == QLatin1String("2") ? QStringLiteral("BANCO") : QStringLiteral("CAIXA");
        EXPECT_EQ(movimento(),
                  QStringList{c.dia + QStringLiteral("|0|Pagamento da Conta :") + kDoc +
                              QLatin1Char('|') + codigo + QLatin1Char('|') + destino +
                              QLatin1Char('|') + c.pago + QLatin1Char('|') + c.codigoConta});
        EXPECT_EQ(saldos(), c.saldos);
        // Drops the key by keeping the fields from index 1 on, so the expected text does not
        // depend on the generated number.
        QStringList restante;
        for (const QString& l : cpagar())
            restante << l.section(QLatin1Char('|'), 1);
        EXPECT_EQ(restante, c.restante);
        // Exactly one entry is expected per payment. The text is limited to 100 characters; with a
        // code of one or two characters it has 88 or 89, so it stays whole here.
        EXPECT_EQ(auditoria().mid(auditados),
                  QStringList{(QStringLiteral("Pagamento da Conta :") + kDoc +
                               QStringLiteral(" através da Conta: ") + codigo)
                                  .left(100)});
    }
}

// Each case spoils one thing in an otherwise payable row, so the expected message can come from
// that alone. A code that is not a number gives the same message as an unknown one.
TEST_F(PagamentoCpagarTest, ARefusedPaymentWritesNothing) {
    const qint64 chave =
        pagar(QStringLiteral("2026-03-05"), QStringLiteral("ALUGUEL"),
              QStringLiteral("3.2   MERCADORIAS"), QStringLiteral("100.00"), QStringLiteral("3.2"));
    struct Caso {
        const char* nome;
        LinhaCpagar linha;
        QString contaSaida;
        QString erro;
    };
    // Returns a valid row after applying one change to it, for fields that linha() takes no
    // argument for. The stored payable is untouched, so just the handed-over text is wrong.
    auto com = [&](auto mudar) {
        LinhaCpagar l = linha(chave);
        mudar(l);
        return l;
    };
    // 100.01 is one cent above the 100.00 due, and "1OO" is written with the letter O. The rows
    // are read while this table is built, before any payment is tried.
    const Caso casos[] = {
        {"no paying account", linha(chave), QStringLiteral("  "),
         QStringLiteral("É obrigatório o uso da conta Pagadora!")},
        {"an unknown account", linha(chave), QStringLiteral("9"),
         QStringLiteral("Conta não cadastrada!")},
        {"an account that is no number", linha(chave), QStringLiteral("CX"),
         QStringLiteral("Conta não cadastrada!")},
        {"more paid than due", linha(chave, QStringLiteral("100.01")), QStringLiteral("1"),
         QStringLiteral("O valor pago não pode ser maior que o valor da conta.")},
        {"a negative paid amount", linha(chave, QStringLiteral("-5")), QStringLiteral("1"),
         QStringLiteral("Valor Pago: \"-5\" não pode ser negativo.")},
        {"an amount due that is no number",
         com([](LinhaCpagar& l) { l.valor = QStringLiteral("1OO"); }), QStringLiteral("1"),
         QStringLiteral("Valor: \"1OO\" não é um número.")},
        {"a due date that does not exist",
         com([](LinhaCpagar& l) { l.vencimento = QStringLiteral("31/02/2026"); }),
         QStringLiteral("1"), QStringLiteral("Data de vencimento inválida!")},
        {"a payment date that is no date", linha(chave, {}, QStringLiteral("amanhã")),
         QStringLiteral("1"), QStringLiteral("Data de pagamento inválida!")},
        {"a payable no longer there", linha(chave + 1000), QStringLiteral("1"),
         QStringLiteral("Esta conta a pagar não existe mais.")},
    };
    // One snapshot serves all the cases because none may write. It includes balances and audit, so
    // a refusal that logged something would also fail.
    const QStringList antes = tudo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoCpagar r = pagarContaPagar(app(), c.linha, c.contaSaida);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.erro, c.erro);
        EXPECT_EQ(tudo(), antes);
    }

    // Comes last because the level stays at 0 for the rest of the test. The row and account are
    // valid, which leaves the missing permission as the reason for the refusal.
    app().state.nivel_operador = 0;
    const ResultadoCpagar r = pagarContaPagar(app(), linha(chave), QStringLiteral("1"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, QStringLiteral("Operador sem permissão para pagar contas."));
    EXPECT_EQ(tudo(), antes);
}

// A payment writes to several tables, so a failure in one of them must take back what the others
// received, the balance and the audit entry included.
TEST_F(PagamentoCpagarTest, AFailingWriteUndoesThePaymentWhole) {
    const qint64 chave =
        pagar(QStringLiteral("2026-03-05"), QStringLiteral("ALUGUEL"),
              QStringLiteral("3.2   MERCADORIAS"), QStringLiteral("100.00"), QStringLiteral("3.2"));
    const QStringList antes = tudo();
    // Makes inserts into MOVIMENTO fail with this text, which the error returned to the caller
    // must contain.
    recusar(mercado(), QStringLiteral("MOVIMENTO"), QStringLiteral("INSERT"),
            QStringLiteral("movimento travado"));
    const ResultadoCpagar r = pagarContaPagar(app(), linha(chave), QStringLiteral("1"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("movimento travado"))) << r.erro.toStdString();
    EXPECT_EQ(tudo(), antes);
    // With the block lifted the same payment succeeds, which shows that the failed attempt left
    // neither the payable nor the connection in a state that prevents a retry.
    permitir(mercado(), QStringLiteral("MOVIMENTO"));
    EXPECT_TRUE(pagarContaPagar(app(), linha(chave), QStringLiteral("1")).ok);
    EXPECT_TRUE(cpagar().isEmpty());
}

// Reuses the accounts and helpers above for alterarContasPagar, which stores a list of edited rows
// together.
class AlteracaoCpagarTest : public PagamentoCpagarTest {
protected:
    // Reads more columns than cpagar(), texts and account code included, since an edit can change
    // them. The key is used for sorting but not shown.
    QStringList gravadas() {
        return linhasDaConsulta(
            mercado(), QStringLiteral("SELECT DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, "
                                      "DATAPAGAMENTO, VALORPAGO, BAIXA, CODIGO_CONTA "
                                      "FROM CPAGAR ORDER BY CHAVEPRIMARIA"));
    }
};

// Covers both directions of the paid mark: a goes from open to paid, and b from paid back to open.
TEST_F(AlteracaoCpagarTest, StoresEachRowByItsKeyWithItsMarkAndAccount) {
    const qint64 a = pagar(QStringLiteral("2026-03-05"), QStringLiteral("ALUGUEL"),
                           QStringLiteral("3.2   MERCADORIAS"), QStringLiteral("100.00"),
                           QStringLiteral("3.2 "));
    const qint64 b =
        pagar(QStringLiteral("2026-03-06"), QStringLiteral("LUZ"), QStringLiteral("4.1   ENERGIA"),
              QStringLiteral("80.00"), QStringLiteral("4.1"));
    // Stores b as already paid, so that its blank cells in the edited row have something to clear.
    mercado().exec(QStringLiteral("UPDATE CPAGAR SET DATAPAGAMENTO = '2026-03-06', VALORPAGO = ?, "
                                  "BAIXA = 1 WHERE CHAVEPRIMARIA = ?"),
                   {Money::readNumber(QStringLiteral("80.00")).toDb(), b});

    // Listed b first: each row goes to its own key, whatever its place.
    const QList<LinhaCpagar> linhas{
        lida({b, QStringLiteral("07/03/2026"), QStringLiteral("LUZ MARÇO"),
              QStringLiteral("10.15 GÁS"), QStringLiteral("81,50"), QString(), QString(), QString(),
              1}),
        lida({a, QStringLiteral("050426"), QStringLiteral("ALUGUEL"),
              QStringLiteral("3.2   MERCADORIAS"), QStringLiteral("100.00"),
              QStringLiteral("06/04/2026"), QStringLiteral("100"), QStringLiteral("x"), 2}),
        {0, QStringLiteral("linha sem chave"), {}, {}, {}, {}, {}, {}, 3},
    };
    const ResultadoCpagar r = alterarContasPagar(app(), linhas);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // The rows read back in key order, a before b. "050426" becomes 2026-04-05 and "81,50" becomes
    // 815000. The mark "x" gives BAIXA 1; a blank one gives 0, with no payment date and a paid
    // amount of 0. The account code follows the document, so b moves from 4.1 to 10.15. The row
    // with key 0 is passed over without an error.
    EXPECT_EQ(
        gravadas(),
        (QStringList{QStringLiteral("2026-04-05|ALUGUEL|3.2   MERCADORIAS|1000000|2026-04-06|"
                                    "1000000|1|3.2"),
                     QStringLiteral("2026-03-07|LUZ MARÇO|10.15 GÁS|815000|nulo|0|0|10.15")}));
    // The audit follows the order of the list handed over, b first, and has no entry for the row
    // without a key.
    EXPECT_EQ(auditoria(),
              (QStringList{QStringLiteral("Alteração da Conta a Pagar LUZ MARÇO Doc.10.15 GÁS"),
                           QStringLiteral("Alteração da Conta a Pagar ALUGUEL Doc.3.2   "
                                          "MERCADORIAS")}));
}

TEST_F(AlteracaoCpagarTest, OneBadRowStoresNone) {
    const qint64 a =
        pagar(QStringLiteral("2026-03-05"), QStringLiteral("ALUGUEL"),
              QStringLiteral("3.2   MERCADORIAS"), QStringLiteral("100.00"), QStringLiteral("3.2"));
    // A row that could be stored by itself. It is handed over before the bad one, so its staying
    // unstored shows that the list is accepted or refused as a whole.
    const LinhaCpagar boa =
        lida({a, QStringLiteral("06/03/2026"), QStringLiteral("NOVO"), QString(),
              QStringLiteral("1.00"), QString(), QString(), QString(), 4});
    struct Caso {
        const char* nome;
        LinhaCpagar ruim;
        QString erro;
    };
    // Grid row 7 differs from the bad row's place in the list, which is 2, so the messages prove
    // that they name the grid row.
    auto com = [&](auto mudar) {
        LinhaCpagar l = boa;
        l.linha = 7;
        mudar(l);
        return l;
    };
    const Caso casos[] = {
        {"a due date that does not exist",
         com([](LinhaCpagar& l) { l.vencimento = QStringLiteral("30/02/2026"); }),
         QStringLiteral("Data de vencimento inválida na linha 7.")},
        {"a blank due date", com([](LinhaCpagar& l) { l.vencimento.clear(); }),
         QStringLiteral("Data de vencimento inválida na linha 7.")},
        {"a payment date that is no date",
         com([](LinhaCpagar& l) { l.pagamento = QStringLiteral("ontem"); }),
         QStringLiteral("Data de pagamento inválida na linha 7.")},
        {"a negative amount", com([](LinhaCpagar& l) { l.valor = QStringLiteral("-1"); }),
         QStringLiteral("Linha 7: Valor: \"-1\" não pode ser negativo.")},
        {"a paid amount that is no number",
         com([](LinhaCpagar& l) { l.valor_pago = QStringLiteral("dez"); }),
         QStringLiteral("Linha 7: Valor Pago: \"dez\" não é um número.")},
        {"a key no longer there", com([&](LinhaCpagar& l) { l.chave = a + 1000; }),
         QStringLiteral("A conta a pagar da linha 7 não existe mais.")},
    };
    const QStringList antes = gravadas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoCpagar r = alterarContasPagar(app(), {boa, c.ruim});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.erro, c.erro);
        EXPECT_EQ(gravadas(), antes);
        // Nothing was logged earlier in this test, so an empty audit means that the good row left
        // no entry either.
        EXPECT_TRUE(auditoria().isEmpty());
    }

    // Without a grid row the message counts the rows handed over.
    LinhaCpagar semLinha = com([](LinhaCpagar& l) { l.valor = QStringLiteral("x"); });
    // Row 0 means no grid row, so the message falls back to the place in the list, counted from 1.
    semLinha.linha = 0;
    EXPECT_EQ(alterarContasPagar(app(), {boa, semLinha}).erro,
              QStringLiteral("Linha 2: Valor: \"x\" não é um número."));

    app().state.nivel_operador = 0;
    const ResultadoCpagar r = alterarContasPagar(app(), {boa});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, QStringLiteral("Operador sem permissão para alterar as contas a pagar."));
    EXPECT_EQ(gravadas(), antes);
}

// Here both rows pass the checks and the database refuses the second, so the first row's finished
// update has to be rolled back.
TEST_F(AlteracaoCpagarTest, AFailingRowUndoesTheEarlierOnes) {
    const qint64 a =
        pagar(QStringLiteral("2026-03-05"), QStringLiteral("ALUGUEL"),
              QStringLiteral("3.2   MERCADORIAS"), QStringLiteral("100.00"), QStringLiteral("3.2"));
    const qint64 b =
        pagar(QStringLiteral("2026-03-06"), QStringLiteral("LUZ"), QStringLiteral("4.1   ENERGIA"),
              QStringLiteral("80.00"), QStringLiteral("4.1"));
    const QStringList antes = gravadas();
    // The condition limits the block to b. It tests the old description because the update itself
    // changes LUZ to B.
    recusar(mercado(), QStringLiteral("CPAGAR"), QStringLiteral("UPDATE"),
            QStringLiteral("cpagar travado"), QStringLiteral("OLD.DESCRICAO = 'LUZ'"));
    // The order matters: a must be written before b fails, or there would be nothing to undo.
    const ResultadoCpagar r = alterarContasPagar(
        app(),
        {lida({a, QStringLiteral("01/04/2026"), QStringLiteral("A"), {}, {}, {}, {}, {}, 1}),
         lida({b, QStringLiteral("01/04/2026"), QStringLiteral("B"), {}, {}, {}, {}, {}, 2})});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("cpagar travado"))) << r.erro.toStdString();
    EXPECT_EQ(gravadas(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
    permitir(mercado(), QStringLiteral("CPAGAR"));
}

} // namespace
} // namespace kv::test
