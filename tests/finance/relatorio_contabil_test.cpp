/*
 * Checks the accounting report, which lists payables on one tab and paid expenses on the other,
 * each as a summary and a detail with totals. The fixture fills CPAGAR, FLUXO and DESPESAS with a
 * small set of March 2026 data, and each test builds a FiltroContabil, runs pesquisarContasPagar
 * or pesquisarContasPagas, and compares codes, rows or totals. The expected lists depend on the
 * whole data set, so a row added to SetUp changes the results of several tests. The last tests
 * cover the grid rows, the query plans and the export names.
 */
#include "finance/despesas.h"
#include "finance/financeiro_fixture.h"
#include "finance/relatorio_contabil.h"
#include "platform/money.h"

namespace kv::test {
namespace {

// Expense accounts 1, 1.1, 10, 2, 2.1 and 3.1 with open and settled payables and paid entries
// of each, some outside March 2026, a receipt and entries of an account that is not registered.
class RelatorioContabilTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, because the inserts below already go through
        // mercado().
        FinanceiroFixture::SetUp();
        // Only the first element names std::pair; the others take their type from it, since a bare
        // braced pair gives the compiler nothing to deduce from. Code 9.9, used further down, is
        // left unregistered.
        for (const auto& [codigo, nome] : {std::pair{"1", "ALUGUEL"},
                                           {"1.1", "AGUA"},
                                           {"10", "LUZ"},
                                           {"2", "PESSOAL"},
                                           {"2.1", "SALARIOS"},
                                           {"3.1", "BANCO"}})
            mercado().exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, ?)"),
                           {QString::fromLatin1(codigo), QString::fromLatin1(nome)});

        // Two payables with the same date and account: the detail keeps both rows, while the
        // summary joins them into 1200.00.
        apagar("2026-03-05", "ALUGUEL MARCO", "1", "ALUGUEL", "1000.00");
        apagar("2026-03-05", "ALUGUEL GARAGEM", "1", "ALUGUEL", "200.00");
        apagar("2026-03-02", "CONTA AGUA", "1.1", "AGUA", "80.50");
        apagar("2026-03-10", "CONTA LUZ", "10", "LUZ", "300.25");
        apagar("2026-03-05", "FOLHA", "2", "PESSOAL", "5000.00");
        apagar("2026-03-07", "SALARIO JOAO", "2.1", "SALARIOS", "1500.00");
        apagar("2026-03-07", "TARIFA", "3.1", "BANCO", "12.34");
        // No DESPESAS row has this code, so it can only appear when the search has no account
        // condition.
        apagar("2026-03-08", "AVULSO", "9.9", "OUTRA", "55.00");
        // Settled, or due outside the period: never listed.
        apagar("2026-03-05", "PAGO", "1", "ALUGUEL", "999.00", 1);
        // The first day after the period and, in the next row, the last day before it, so an error
        // of one day at either end would show.
        apagar("2026-04-01", "ABRIL", "1", "ALUGUEL", "777.00");
        apagar("2026-02-28", "FEVEREIRO", "1", "ALUGUEL", "666.00");

        pago("2026-03-05", "Pg. :ALUGUEL MARCO Doc.1     ALUGUEL C/Conta: 1 em 05/03/2026", "1",
             "1000.00");
        pago("2026-03-02", "Pg. :CONTA AGUA Doc.1.1   AGUA C/Conta: 1 em 02/03/2026", "1.1",
             "80.50");
        pago("2026-03-10", "Pg. :CONTA LUZ Doc.10    LUZ C/Conta: 1 em 10/03/2026", "10", "300.25");
        pago("2026-03-05", "Pg. :FOLHA Doc.2     PESSOAL C/Conta: 1 em 05/03/2026", "2", "5000.00");
        // Two payments of 2.1 on one day, 1500.00 and 1400.00. They are one summary row of 2900.00
        // when every account is searched, but two when 2.1 is chosen alone, because their
        // descriptions differ.
        pago("2026-03-07", "Pg. :SALARIO JOAO Doc.2.1   SALARIOS C/Conta: 1 em 07/03/2026", "2.1",
             "1500.00");
        pago("2026-03-07", "Pg. :SALARIO ANA Doc.2.1   SALARIOS C/Conta: 1 em 07/03/2026", "2.1",
             "1400.00");
        // Booked to 2.1 without naming it after "Doc.".
        pago("2026-03-08", "AJUSTE MANUAL", "2.1", "99.00");
        // A movement into an account linked to 3.1.
        pago("2026-03-09", "Pg: TRANSFERENCIA Doc.3.1 C/Conta 1 em 09/03/2026", "3.1", "250.00");
        // A receipt: SAIDAENTRADA is 1 and no account code is given. It must stay out of the paid
        // tab even though its date is in the period.
        mercado().exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, SAIDAENTRADA) "
                                      "VALUES ('2026-03-06', 'Receb. VENDA', ?, 1)"),
                       {Money::fromReais(700).toDb()});
        // The account has no DESPESAS row, so this entry is not found on the paid tab, neither
        // with every account nor with 9.9 chosen.
        pago("2026-03-06", "Pg. :X Doc.9.9   OUTRA C/Conta: 1 em 06/03/2026", "9.9", "44.00");
        pago("2026-04-02", "Pg. :ABRIL Doc.1     ALUGUEL C/Conta: 1 em 02/04/2026", "1", "777.00");
    }

    // Inserts one payable; baixa 0 leaves it open and 1 marks it settled. DOCUMENTO is the code
    // padded to five characters, a blank and the name, so account 1 gives "1     ALUGUEL".
    // leftJustified pads but does not cut, so a longer code has to be passed already shortened.
    void apagar(const char* vencimento, const char* descricao, const char* codigo, const char* nome,
                const char* valor, int baixa = 0) {
        mercado().exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, "
                                      "VALOR, BAIXA, CODIGO_CONTA) VALUES (?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(vencimento), QString::fromLatin1(descricao),
                        QString::fromLatin1(codigo).leftJustified(5) + QLatin1Char(' ') +
                            QString::fromLatin1(nome),
                        Money::readNumber(QString::fromLatin1(valor)).toDb(), baixa,
                        QString::fromLatin1(codigo)});
    }
    // Inserts one outgoing entry (SAIDAENTRADA 0). The amount stays positive, as the direction is
    // in that column. The description matters to the search, which looks for "Doc." and the code
    // in it when accounts are chosen.
    void pago(const char* data, const char* descricao, const char* codigo, const char* valor) {
        mercado().exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, "
                                      "SAIDAENTRADA) VALUES (?, ?, ?, ?, 0)"),
                       {QString::fromLatin1(data), QString::fromLatin1(descricao),
                        Money::readNumber(QString::fromLatin1(valor)).toDb(),
                        QString::fromLatin1(codigo)});
    }

    // Both ends of March are included in the period. The order of contas is kept, as it decides
    // the order of the results.
    static FiltroContabil marco(QStringList contas, bool porConta = false) {
        FiltroContabil f;
        f.de = QDate(2026, 3, 1);
        f.ate = QDate(2026, 3, 31);
        f.contas = std::move(contas);
        f.porConta = porConta;
        return f;
    }
    // Carries the six registered codes as well as the flag, but with todas set the search is not
    // limited to them: the payable of 9.9 is listed too.
    static FiltroContabil todas(bool porConta = false) {
        FiltroContabil f =
            marco({QStringLiteral("1"), QStringLiteral("1.1"), QStringLiteral("10"),
                   QStringLiteral("2"), QStringLiteral("2.1"), QStringLiteral("3.1")},
                  porConta);
        f.todas = true;
        return f;
    }

    // Rows as "date|code|amount|description".
    static QStringList resumidas(const std::vector<LinhaContabil>& linhas) {
        QStringList l;
        for (const LinhaContabil& x : linhas)
            l << x.data + QLatin1Char('|') + x.codigo + QLatin1Char('|') + x.valor.toString() +
                     QLatin1Char('|') + x.descricao;
        return l;
    }
    static QStringList codigos(const std::vector<LinhaContabil>& linhas) {
        QStringList l;
        for (const LinhaContabil& x : linhas)
            l << x.codigo;
        return l;
    }
};

// Each case gives the chosen accounts and the codes expected in the detail of each tab, in order.
// The text "Doc.1" is also the start of "Doc.1.1" and "Doc.10", so the description alone could not
// separate account 1 from the others; the entry's own code has to match as well.
TEST_F(RelatorioContabilTest, AnAccountMatchesItsOwnCodeOnlyOnBothTabs) {
    const struct {
        QStringList contas;
        QStringList pagar; // detail codes, payables tab
        QStringList pagas; // detail codes, paid tab
    } casos[] = {
        // Neither 1.1 nor 10 under account 1.
        {{"1"}, {"1", "1"}, {"1"}},
        // Each once with both chosen, one statement after the other in list order.
        {{"1", "1.1"}, {"1", "1", "1.1"}, {"1", "1.1"}},
        {{"1.1", "1"}, {"1.1", "1", "1"}, {"1.1", "1"}},
        {{"1", "1"}, {"1", "1"}, {"1"}},
        // A whole number is searched on the paid tab as any other code.
        {{"10"}, {"10"}, {"10"}},
        {{"2"}, {"2"}, {"2"}},
        // Only the entries of 2.1 that name "Doc.2.1".
        {{"2.1"}, {"2.1"}, {"2.1", "2.1"}},
        // The movement into the account linked to 3.1.
        {{"3.1"}, {"3.1"}, {"3.1"}},
        // Typed quotes and wildcards are plain text.
        {{"1'"}, {}, {}},
        {{"%"}, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contas.join(',').toStdString());
        const FiltroContabil f = marco(c.contas);
        EXPECT_EQ(codigos(pesquisarContasPagar(mercado(), f).detalhe), c.pagar);
        EXPECT_EQ(codigos(pesquisarContasPagas(mercado(), f).detalhe), c.pagas);
    }

    // Compares whole rows, which shows that the 99.00 booked to 2.1 is left out: its description
    // does not contain "Doc.2.1".
    const ResultadoContabil salarios = pesquisarContasPagas(mercado(), marco({"2.1"}));
    EXPECT_EQ(resumidas(salarios.detalhe),
              (QStringList{"2026-03-07|2.1|1500.00|Pg. :SALARIO JOAO Doc.2.1   SALARIOS C/Conta: "
                           "1 em 07/03/2026",
                           "2026-03-07|2.1|1400.00|Pg. :SALARIO ANA Doc.2.1   SALARIOS C/Conta: 1 "
                           "em 07/03/2026"}));
    // The account name comes from DESPESAS, as the description of this entry does not mention
    // BANCO.
    const ResultadoContabil movimento = pesquisarContasPagas(mercado(), marco({"3.1"}));
    ASSERT_EQ(movimento.detalhe.size(), 1u);
    EXPECT_EQ(movimento.detalhe[0].conta, "BANCO");
    EXPECT_EQ(movimento.detalhe[0].valor, Money::fromReais(250));
}

// An expense code longer than the list's five characters ("10.1.1"): the payables, their
// payments and the list item all carry it cut at five ("10.1."); the paid tab finds its entries
// under the account's name, with every account and with that item alone.
TEST_F(RelatorioContabilTest, ACodeLongerThanTheListItemIsFoundOnThePaidTab) {
    mercado().exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES "
                                  "('10.1.1', 'LIMPEZA')"));
    // The code is passed already cut, so that CPAGAR and FLUXO hold "10.1." while DESPESAS holds
    // "10.1.1". Comparing the codes for equality would therefore not link the payment to its
    // account.
    apagar("2026-03-11", "DETERGENTE", "10.1.", "LIMPEZA", "45.90");
    pago("2026-03-11", "Pg. :DETERGENTE Doc.10.1. LIMPEZA C/Conta: 1 em 11/03/2026", "10.1.",
         "45.90");
    // Builds the list item and reads the code back from it, the way a chosen item reaches the
    // filter: six characters go in and five come out.
    const QString item = codigoDoItemDespesa(itemDespesa(QStringLiteral("10.1.1"), "LIMPEZA"));
    ASSERT_EQ(item, QStringLiteral("10.1."));
    // The list in todas() does not contain this code, so the second filter finds it only because
    // no account condition applies.
    for (const FiltroContabil& f : {marco({item}), todas()}) {
        SCOPED_TRACE(f.todas);
        EXPECT_TRUE(codigos(pesquisarContasPagar(mercado(), f).detalhe).contains(item));
        const ResultadoContabil pagas = pesquisarContasPagas(mercado(), f);
        // Without this flag the test would pass when the entry is not found at all, since the
        // checks in the loop would not run.
        bool achada = false;
        for (const LinhaContabil& l : pagas.detalhe)
            if (l.codigo == item) {
                achada = true;
                EXPECT_EQ(l.conta, QStringLiteral("LIMPEZA"));
                EXPECT_EQ(l.valor, Money::readNumber(u"45.90"));
            }
        EXPECT_TRUE(achada);
    }
}

TEST_F(RelatorioContabilTest, EveryItemChosenSearchesWithoutAccountCondition) {
    const ResultadoContabil pagar = pesquisarContasPagar(mercado(), todas());
    // The payable of a code the list does not hold shows too.
    EXPECT_EQ(resumidas(pagar.detalhe),
              (QStringList{"2026-03-02|1.1|80.50|CONTA AGUA", "2026-03-05|1|1000.00|ALUGUEL MARCO",
                           "2026-03-05|1|200.00|ALUGUEL GARAGEM", "2026-03-05|2|5000.00|FOLHA",
                           "2026-03-07|2.1|1500.00|SALARIO JOAO", "2026-03-07|3.1|12.34|TARIFA",
                           "2026-03-08|9.9|55.00|AVULSO", "2026-03-10|10|300.25|CONTA LUZ"}));
    // The paid tab joins the expense accounts: the receipt and the unregistered code stay out,
    // the entry of 2.1 without "Doc.2.1" is in.
    const ResultadoContabil pagas = pesquisarContasPagas(mercado(), todas());
    // The order is by date first, which is why 10 comes last and 1.1 before 1.
    EXPECT_EQ(codigos(pagas.detalhe),
              (QStringList{"1.1", "1", "2", "2.1", "2.1", "2.1", "3.1", "10"}));
    // Includes the 99.00 adjustment and leaves out the receipt of 700.00 and the 44.00 of account
    // 9.9.
    EXPECT_EQ(pagas.totalDetalhe, Money::readNumber(u"9629.75"));
}

TEST_F(RelatorioContabilTest, SummariesGroupAsDescribedAndTotalAsTheirDetail) {
    const ResultadoContabil pagar = pesquisarContasPagar(mercado(), todas());
    // Rows are joined per date and account: 1000.00 + 200.00 makes 1200.00 for account 1 on 5
    // March. The total is still that of the eight payables, 8148.09.
    EXPECT_EQ(
        resumidas(pagar.resumo),
        (QStringList{"2026-03-02|1.1|80.50|", "2026-03-05|1|1200.00|", "2026-03-05|2|5000.00|",
                     "2026-03-07|2.1|1500.00|", "2026-03-07|3.1|12.34|", "2026-03-08|9.9|55.00|",
                     "2026-03-10|10|300.25|"}));
    // On the payables tab conta is the whole DOCUMENTO text, code included; on the paid tab it is
    // the account name alone.
    EXPECT_EQ(pagar.resumo[1].conta, "1     ALUGUEL");
    EXPECT_EQ(pagar.totalResumo, Money::readNumber(u"8148.09"));

    // Every account: one row per date, code and account name.
    const ResultadoContabil pagas = pesquisarContasPagas(mercado(), todas());
    // Account 2.1 keeps two rows because the date is part of the group: 1500.00 + 1400.00 on the
    // 7th and 99.00 on the 8th.
    EXPECT_EQ(
        resumidas(pagas.resumo),
        (QStringList{"2026-03-02|1.1|80.50|", "2026-03-05|1|1000.00|", "2026-03-05|2|5000.00|",
                     "2026-03-07|2.1|2900.00|", "2026-03-08|2.1|99.00|", "2026-03-09|3.1|250.00|",
                     "2026-03-10|10|300.25|"}));
    EXPECT_EQ(pagas.resumo[3].conta, "SALARIOS");
    // One account: one row per entry description as well.
    const ResultadoContabil salarios = pesquisarContasPagas(mercado(), marco({"2.1"}));
    EXPECT_EQ(salarios.resumo.size(), 2u);

    // Covers all accounts and chosen ones, in both sort orders. For accounts 1, 1.1 and 2.1 the
    // paid tab must give 1000.00 + 80.50 + 2900.00 = 3980.50 three times: as the sum of the
    // summary rows, as the summary total and as the detail total.
    const FiltroContabil casos[] = {todas(), todas(true), marco({"1", "1.1", "2.1"}),
                                    marco({"2.1", "3.1"}, true)};
    for (const FiltroContabil& f : casos)
        for (const ResultadoContabil& r :
             {pesquisarContasPagar(mercado(), f), pesquisarContasPagas(mercado(), f)}) {
            Money soma;
            for (const LinhaContabil& l : r.resumo)
                soma += l.valor;
            EXPECT_EQ(soma, r.totalResumo);
            EXPECT_EQ(r.totalResumo, r.totalDetalhe);
        }
}

TEST_F(RelatorioContabilTest, ConContaEDataSortsByAccountThenDate) {
    // Codes are sorted as text, not as numbers, so 10 comes after 1.1 and before 2.
    EXPECT_EQ(codigos(pesquisarContasPagar(mercado(), todas(true)).resumo),
              (QStringList{"1", "1.1", "10", "2", "2.1", "3.1", "9.9"}));
    // Accounts 1, 1.1 and 10 take one row each, so mid(3, 3) begins at account 2 and reaches both
    // dates of 2.1, which must be in date order.
    EXPECT_EQ(
        resumidas(pesquisarContasPagas(mercado(), todas(true)).resumo).mid(3, 3),
        (QStringList{"2026-03-05|2|5000.00|", "2026-03-07|2.1|2900.00|", "2026-03-08|2.1|99.00|"}));
    // Per account the statements still follow the list.
    EXPECT_EQ(codigos(pesquisarContasPagar(mercado(), marco({"2", "1"}, true)).detalhe),
              (QStringList{"2", "1", "1"}));
}

TEST_F(RelatorioContabilTest, ThePeriodHoldsBothDaysAndAReversedOneListsNothing) {
    FiltroContabil dia = todas();
    // With both ends on the same day the entries of that day are still found.
    dia.de = dia.ate = QDate(2026, 3, 10);
    EXPECT_EQ(codigos(pesquisarContasPagar(mercado(), dia).detalhe), QStringList{"10"});
    EXPECT_EQ(codigos(pesquisarContasPagas(mercado(), dia).detalhe), QStringList{"10"});

    FiltroContabil invertido = todas();
    invertido.de = QDate(2026, 3, 10);
    invertido.ate = QDate(2026, 3, 1);
    FiltroContabil semData = todas();
    // The end date stays valid, so this checks that a null start gives an empty result and not a
    // period open at the start.
    semData.de = QDate();
    for (const FiltroContabil& f : {invertido, semData}) {
        const ResultadoContabil r = pesquisarContasPagar(mercado(), f);
        EXPECT_TRUE(r.resumo.empty() && r.detalhe.empty());
        EXPECT_EQ(r.totalDetalhe, Money());
        EXPECT_TRUE(pesquisarContasPagas(mercado(), f).detalhe.empty());
    }
}

TEST_F(RelatorioContabilTest, GridRowsEndWithTheirTotal) {
    const ResultadoContabil pagar = pesquisarContasPagar(mercado(), marco({"1"}));
    // The grid shows dates as day/month/year, while the rows compared elsewhere in these tests
    // carry them as year-month-day.
    EXPECT_EQ(linhasResumoPagar(pagar),
              (std::vector<QStringList>{{"05/03/2026", "1     ALUGUEL", "1200.00"},
                                        {"", "TOTAL", "1200.00"}}));
    EXPECT_EQ(
        linhasDetalhePagar(pagar),
        (std::vector<QStringList>{{"05/03/2026", "1     ALUGUEL", "ALUGUEL MARCO", "1000.00"},
                                  {"05/03/2026", "1     ALUGUEL", "ALUGUEL GARAGEM", "200.00"},
                                  {"", "", "TOTAL", "1200.00"}}));
    const ResultadoContabil pagas = pesquisarContasPagas(mercado(), marco({"3.1"}));
    EXPECT_EQ(linhasResumoPagas(pagas),
              (std::vector<QStringList>{{"09/03/2026", "3.1", "BANCO", "250.00"},
                                        {"", "", "TOTAL", "250.00"}}));
    // The description comes after the amount here, so the total row ends with an empty cell to
    // keep its five columns.
    EXPECT_EQ(linhasDetalhePagas(pagas),
              (std::vector<QStringList>{{"09/03/2026", "3.1", "BANCO", "250.00",
                                         "Pg: TRANSFERENCIA Doc.3.1 C/Conta 1 em 09/03/2026"},
                                        {"", "", "TOTAL", "250.00", ""}}));
    // Nothing found: the total row alone.
    const ResultadoContabil vazio = pesquisarContasPagas(mercado(), marco({"9.9"}));
    EXPECT_EQ(linhasResumoPagas(vazio), (std::vector<QStringList>{{"", "", "TOTAL", "0.00"}}));
}

TEST_F(RelatorioContabilTest, EachStatementReadsItsTableThroughADateIndex) {
    // Plan texts and index choices differ between database engines, so the test is skipped on a
    // server.
    if (mercado().onServer()) GTEST_SKIP() << "the plan is pinned on SQLite";
    // The second value is the day after the period's last day, 31 March.
    const QVariantList periodo{QStringLiteral("2026-03-01"), QStringLiteral("2026-04-01")};
    const struct {
        QString sql;
        QVariantList params;
        QStringList indices;
    } casos[] = {
        {consultaContasPagar(false), periodo, {"CPAGAR_ABERTAS_VENCIMENTO", "CPAGAR_VENCIMENTO"}},
        {consultaContasPagar(true),
         periodo + QVariantList{"1"},
         {"CPAGAR_ABERTAS_VENCIMENTO", "CPAGAR_VENCIMENTO"}},
        {consultaContasPagas(false), periodo, {"FLUXO_DATA", "FLUXO_SAIDA_DATA"}},
        {consultaContasPagas(true),
         periodo + QVariantList{"1", "%Doc.1%"},
         {"FLUXO_DATA", "FLUXO_SAIDA_DATA"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        const PlanoConsulta plano = mercado().plano(c.sql, c.params);
        // An index name alone would not be enough, so the plan must also report no table scan.
        EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
        EXPECT_TRUE(plano.indices.contains(c.indices[0]) || plano.indices.contains(c.indices[1]))
            << plano.texto.toStdString();
    }
}

TEST(RelatorioContabilNomes, WorkbookAndSheetNamesFollowThePeriodAndStore) {
    // The name is in lower case, the slashes of the dates are dropped, the blanks around the
    // store's name are trimmed and those inside it become underscores.
    EXPECT_EQ(nomePlanilhaContabil("CT_A_PG_DE_", "01/03/2026", "31/03/2026", " MERCADO DO TESTE "),
              "ct_a_pg_de_01032026_a_31032026_mercado_do_teste");
    EXPECT_EQ(nomePlanilhaContabil("CT_PG_DE_", "01/03/2026", "31/03/2026", "LOJA"),
              "ct_pg_de_01032026_a_31032026_loja");
    // The sheet name leaves out the store and the prefix: two dates of eight digits and an
    // underscore, 17 characters.
    EXPECT_EQ(nomeFolhaContabil("01/03/2026", "31/03/2026"), "01032026_31032026");
}

} // namespace
} // namespace kv::test
