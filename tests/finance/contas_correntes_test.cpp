/*
 * Exercises the customer cheque account on a seeded main database: finding a customer, listing
 * cheques, totalling, saving, recalculating the debt and laying out the statement. Helpers insert
 * cheques with plain SQL and read tables back as text lines, so checks compare stored values,
 * where money is an integer in ten-thousandths (150.00 is 1500000). Writing calls go through
 * app(), whose operator level decides whether they may write and whose audit entries are checked
 * with the rows. Totals and statement tests work on rows built in memory. Failure tests compare
 * the tables before and after, because a save must be stored whole or not at all.
 */
#include "finance/contas_correntes.h"

#include "financeiro_fixture.h"
#include "support/banco_teste.h"
#include "support/impressora_gravada.h"
#include "support/linhas_teste.h"

using namespace kv;
using kv::test::linhasDaConsulta;

namespace {

// Adds the customers and the table readers that the tests below share. Their expected codes, names
// and debts depend on the rows of SetUp, so a changed row there moves results in several tests.
class ContasCorrentesTest : public kv::test::FinanceiroFixture {
protected:
    // The base SetUp has to run first, since the insert needs its database. The rows are chosen
    // for the search: 2 and 6 share a name to show the tie on the code, 3 is in lower case with an
    // accent, 4 holds an apostrophe and a percent sign, and 5 has NULL in the columns after the
    // name. Customer 1 starts with a limit of 1000.00 and a debt of 250.00.
    void SetUp() override {
        FinanceiroFixture::SetUp();
        mercado().exec("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, CEP, "
                       "LIMITE, TOTALDEVIDO) VALUES "
                       "(1, 'MARIA SILVA', 'RUA A, 10', 'CENTRO', 'ITU', '13300-000', "
                       "10000000, 2500000), "
                       "(2, 'ANA SILVEIRA', '', '', '', '', 5000000, 0), "
                       "(3, 'joão da silva', '', '', '', '', 0, 0), "
                       "(4, 'O''BRIEN 100% SILVA', '', '', '', '', 0, 0), "
                       "(5, 'PEDRO', NULL, NULL, NULL, NULL, NULL, NULL), "
                       "(6, 'ANA SILVEIRA', '', '', '', '', 0, 0)");
    }

    // Stores a cheque directly, with no receivable, no audit entry and no change to TOTALDEVIDO,
    // so a test can set up a debt that disagrees with the cheques. The amount is in stored units:
    // 300000 is 30.00.
    void cheque(qint64 cliente, const char* vencimento, const char* numero, qint64 valor,
                int situacao) {
        mercado().exec("INSERT INTO financ (CODIGOCLIENTE, DATAVENCIMENTO, BANCO, CONTACORRENTE, "
                       "CHEQUENUMERO, VALOR, SITUACAO, OBS) VALUES (?, ?, '001', '1234-5', ?, ?, "
                       "?, ' ')",
                       {cliente, vencimento, numero, valor, situacao});
    }

    // Snapshot of the customer columns that a search, a refused save or an unknown code must leave
    // unchanged.
    QStringList clientes() {
        return linhasDaConsulta(mercado(), "SELECT CODIGO, NOME, ENDERECO, LIMITE, TOTALDEVIDO "
                                           "FROM CLIENTES ORDER BY CODIGO");
    }
    // Reads through CCORRENTE although cheque() inserts into financ; the save test expects the
    // seeded row back here, so both names must lead to the same cheques. Ordering by the key gives
    // the order of insertion.
    QStringList financ() {
        return linhasDaConsulta(mercado(),
                                "SELECT CHAVEPRIMARIA, CODIGOCLIENTE, DATAVENCIMENTO, BANCO, "
                                "CONTACORRENTE, CHEQUENUMERO, VALOR, SITUACAO, OBS FROM CCORRENTE "
                                "ORDER BY CHAVEPRIMARIA");
    }
    // The last column, INDICERECEBER, ties a receivable to the CHAVEPRIMARIA of its cheque. A
    // payment date that is NULL comes out as "nulo".
    QStringList receber() {
        return linhasDaConsulta(mercado(),
                                "SELECT DATAVENCIMENTO, DESCRICAO, VALOR, DATAPAGAMENTO, "
                                "VALORPAGO, BAIXA, INDICERECEBER FROM CRECEBER "
                                "ORDER BY chaveprimaria");
    }
    // Returns the debt in stored units, so 103450 stands for 10.345 and fractions of a cent stay
    // visible.
    qint64 devido(qint64 cliente) {
        return contar(mercado(), "SELECT TOTALDEVIDO FROM CLIENTES WHERE CODIGO = ?", {cliente});
    }
};

// Names are compared without regard to letter case both for the match and for the order. "SILVA"
// is held by customers 1, 3 and 4, and "joão da silva" wins because j sorts before M and O; in
// plain byte order the upper case MARIA would come first.
TEST_F(ContasCorrentesTest, TheSearchTakesTheFirstNameInAlphabeticalOrderThatHoldsTheText) {
    const QStringList antes = clientes();
    const struct {
        const char* texto;
        qint64 codigo; // 0: none
    } casos[] = {
        {"silv", 2},     // ANA SILVEIRA before joão, MARIA and O'BRIEN; of two, the first code
        {"SILVA", 3},    // "joão da silva": letter case ignored
        {"JOÃO", 3},     // beyond ASCII too
        {"o'brien", 4},  // an apostrophe is just a letter
        {"100%", 4},     // and so is a LIKE wildcard
        {"%", 4},        //
        {"_", 0},        // no name holds an underscore
        {"  pedro ", 5}, // blanks around the text do not count
        {"ANA  SILVEIRA", 0}, // inner blanks do
        {"xyz", 0},
        {"", 0},
        {"   ", 0},
    };
    // Code 0 stands for an empty result, which works because the seeded codes start at 1. For "%"
    // the answer 4 proves a literal match: as a wildcard it would fit every name and give ANA
    // SILVEIRA, code 2.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<ClienteCredito> achado = pesqcli(mercado(), QString::fromUtf8(c.texto));
        EXPECT_EQ(achado ? achado->codigo : 0, c.codigo);
    }
    // Reading a customer writes nothing, and a NULL reads as empty or zero.
    const std::optional<ClienteCredito> pedro = pesqcli(mercado(), "PEDRO");
    // Stops the test here if nothing was found, since the next lines dereference the optional.
    ASSERT_TRUE(pedro);
    EXPECT_EQ(pedro->endereco, "");
    EXPECT_EQ(pedro->limite, Money());
    EXPECT_EQ(pedro->totaldevido, Money());
    const std::optional<ClienteCredito> maria = pesqcli(mercado(), "maria");
    ASSERT_TRUE(maria);
    EXPECT_EQ(maria->nome, "MARIA SILVA");
    EXPECT_EQ(maria->endereco, "RUA A, 10");
    EXPECT_EQ(maria->cep, "13300-000");
    EXPECT_EQ(maria->limite, Money::fromReais(1000));
    EXPECT_EQ(maria->totaldevido, Money::fromReais(250));
    // Compared with the snapshot taken before the first search, so it covers the lookups of the
    // whole test.
    EXPECT_EQ(clientes(), antes);
    EXPECT_EQ(clientePorCodigo(mercado(), 99), std::nullopt);
}

// The cheques go in out of date order and with one of another customer between them, so neither
// insertion order nor a missing customer filter could pass. Cheques 1 and 2 fall due on the same
// day and are expected in the order they were stored.
TEST_F(ContasCorrentesTest, ChequesComeByDueDateOfTheirCustomerOnly) {
    cheque(1, "2026-05-10", "3", 300000, 2);
    cheque(1, "2026-04-10", "1", 100000, 0);
    cheque(2, "2026-04-01", "9", 900000, 0);
    cheque(1, "2026-04-10", "2", 200000, 1);
    // Cheques of situations 0, 1 and 2 all come back: the list does not leave out the deposited
    // one, which the debt calculation does.
    const std::vector<ChequeCliente> c = chequesDoCliente(mercado(), 1);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].numero, "1");
    EXPECT_EQ(c[0].vencimento, "2026-04-10");
    EXPECT_EQ(c[0].banco, "001");
    EXPECT_EQ(c[0].conta, "1234-5");
    EXPECT_EQ(c[0].valor, Money::fromReais(10));
    EXPECT_EQ(c[1].numero, "2");
    EXPECT_EQ(c[1].situacao, 1);
    EXPECT_EQ(c[2].numero, "3");
    EXPECT_EQ(c[2].situacao, 2);
    // A customer without cheques gives an empty list, not an error.
    EXPECT_TRUE(chequesDoCliente(mercado(), 5).empty());
}

// Ties the code, the text and the colours of a situation together. Codes 1 and 5 have neither text
// nor colours, and the statement and the totals work from the text, so a changed wording here
// reaches them too.
TEST_F(ContasCorrentesTest, SituationsHaveTheirTextsAndColours) {
    const QColor ciano(0, 255, 255), vermelho(255, 0, 0), amarelo(255, 255, 0);
    const QColor preto(0, 0, 0), branco(255, 255, 255);
    const struct {
        int situacao;
        const char* texto;
        QColor fundo, letra; // invalid: no colours
    } casos[] = {
        {0, "00 - Aguardando Compensação", ciano, preto},
        {1, "", {}, {}},
        {2, "02 - Devolvido uma vez", vermelho, branco},
        {3, "03 - Reapresentado", amarelo, preto},
        {4, "04 - Devolvido duas vezes", vermelho, branco},
        {5, "", {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        EXPECT_EQ(textoSituacao(c.situacao), QString::fromUtf8(c.texto));
        const std::optional<CoresSituacao> cores = coresSituacao(c.situacao);
        // A default QColor is invalid, so {} in the table means that no colours at all are
        // expected, rather than black.
        EXPECT_EQ(cores.has_value(), c.fundo.isValid());
        if (cores) {
            EXPECT_EQ(cores->fundo, c.fundo);
            EXPECT_EQ(cores->texto, c.letra);
        }
        // The way back from text to code is checked just for situations with a text. Codes 1 and 5
        // share the empty one, which therefore cannot lead back to a single code.
        if (!QString::fromUtf8(c.texto).isEmpty()) {
            EXPECT_EQ(situacaoDoTexto(textoSituacao(c.situacao)), c.situacao);
        }
    }
    // Amounts for the screen and the printout are padded on the left to 25 characters, with a
    // point and no thousands separator: 123456 cents become 18 blanks and "1234.56". Typed amounts
    // also accept a comma and blanks around them, so "  12,5 " is 1250 cents.
    EXPECT_EQ(dinheiroNoCampo(Money::fromCents(123456)), QString("1234.56").rightJustified(25));
    EXPECT_EQ(dinheiroNoCampo(Money()), QString("0.00").rightJustified(25));
    EXPECT_EQ(dinheiroDigitado("  12,5 "), Money::fromCents(1250));
}

// Works on the text of the grid rows: amount, situation text and a mark that is "-1" for a cheque
// loaded from the table and empty for a new one. The mark decides what counts as new, and the text
// decides what counts as owed or returned.
TEST_F(ContasCorrentesTest, TotalsCountByTheSituationAndNewChequesByTheMissingMark) {
    const std::vector<LinhaContaCorrente> linhas = {
        {"100.00", "00 - Aguardando Compensação", "-1"},
        {"20.00", "02 - Devolvido uma vez", "-1"},
        {"3.00", "03 - Reapresentado", "-1"},
        {"0.40", "04 - Devolvido duas vezes", "-1"},
        {"5000.00", "", "-1"}, // a loaded cheque of a situation without text
        {"50.00", "00 - Aguardando Compensação", ""},
        {"7,5", "", ""}, // typed but not dated yet
        {"", "", ""},
    };
    const TotaisContaCorrente t = calcularTotais(linhas);
    // The 5000 in this sum is the new cheque of 50.00 in cents. The loaded row of 5000.00 is left
    // out because it has no situation text, while the new row of 7,5 counts without one. The
    // result is 180.90.
    EXPECT_EQ(t.totaldevido, Money::fromCents(10000 + 2000 + 300 + 40 + 5000 + 750));
    // Situations 02 and 04 count as returned, 20.00 + 0.40 = 20.40. A cheque presented again, 03,
    // is owed but no longer returned, so 160.50 remains usable.
    EXPECT_EQ(t.devolvidos, Money::fromCents(2040));
    EXPECT_EQ(t.totalutil, t.totaldevido - t.devolvidos);
    // The two amounts without a mark, 50.00 + 7.50; the last row has no amount and adds zero.
    EXPECT_EQ(t.novos, Money::fromCents(5750));
    const TotaisContaCorrente vazio = calcularTotais({});
    EXPECT_EQ(vazio.totaldevido, Money());
    EXPECT_EQ(vazio.novos, Money());
}

// One save writes to three tables and the audit log: the cheque, a receivable that points to it,
// and the customer's debt.
TEST_F(ContasCorrentesTest, SavingStoresEachChequeWithItsReceivableAndRaisesTheDebt) {
    // This cheque takes key 1, so the new ones get 2 and 3 while their receivables are the first
    // in CRECEBER. That way the test sees whether INDICERECEBER holds the cheque's key.
    cheque(1, "2026-03-01", "7", 250000, 0);
    const ClienteCredito maria = *clientePorCodigo(mercado(), 1);
    // The second cheque uses the short forms an operator may type: "150526" is stored as
    // 2026-05-15 and "99,5" as 995000. Its empty note is stored as a single blank.
    const ResultadoContaCorrente r =
        gravarCheques(app(), maria,
                      {{"15/04/2026", "001", "1234-5", "000101", "150.00", "PRIMEIRO"},
                       {"150526", "", "", "102", "99,5", ""}});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.gravados, 2);
    EXPECT_EQ(financ(), (QStringList{
                            "1|1|2026-03-01|001|1234-5|7|250000|0| ",
                            "2|1|2026-04-15|001|1234-5|000101|1500000|0|PRIMEIRO",
                            "3|1|2026-05-15|||102|995000|0| ",
                        }));
    EXPECT_EQ(receber(), (QStringList{
                             "2026-04-15|CHEQUE 000101 do Cliente:MARIA SILVA|1500000|nulo|0|0|2",
                             "2026-05-15|CHEQUE 102 do Cliente:MARIA SILVA|995000|nulo|0|0|3",
                         }));
    // The new amounts are added to the stored debt of 250.00. The debt is not recalculated from
    // the cheques, which would give 274.50 here instead of 499.50.
    EXPECT_EQ(devido(1), 2500000 + 1500000 + 995000);
    EXPECT_EQ(devido(2), 0);
    EXPECT_EQ(auditoria(), (QStringList{"Lançamento do Cheque nº 000101 do Cliente MARIA SILVA",
                                        "Lançamento do Cheque nº 102 do Cliente MARIA SILVA"}));

    // Nothing new: nothing written, and no failure.
    const ResultadoContaCorrente nada = gravarCheques(app(), maria, {});
    EXPECT_TRUE(nada.ok);
    EXPECT_EQ(nada.gravados, 0);
    // Still the two receivables of the first save.
    EXPECT_EQ(receber().size(), 2);
}

// The first cheque of each pair is good and the second one fails, so the checks show that work
// already done for the first is undone as well.
TEST_F(ContasCorrentesTest, AFailureLeavesEverythingAsItWas) {
    const ClienteCredito maria = *clientePorCodigo(mercado(), 1);
    const NovoCheque primeiro{"15/04/2026", "001", "1", "1", "10", ""};
    const struct {
        const char* caso;
        const char* tabela; // refuses the second cheque's row; empty: the data fails
        NovoCheque segundo;
        const char* motivo;
    } casos[] = {
        {"receber", "CRECEBER", {"16/04/2026", "001", "1", "2", "20", ""}, "disco cheio"},
        {"cheque", "financ", {"16/04/2026", "001", "1", "2", "20", ""}, "disco cheio"},
        {"cliente", "CLIENTES", {"16/04/2026", "001", "1", "2", "20", ""}, "disco cheio"},
        {"data", "", {"31/02/2026", "001", "1", "2", "20", ""}, "31/02/2026"},
    };
    const QStringList clientesAntes = clientes();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString tabela = QString::fromLatin1(c.tabela);
        // The conditions let the first cheque through. Its 10.00 is stored as 100000, and 200000
        // matches the second alone. For the customer, the debt after the first is 2500000 + 100000
        // = 2600000, which is not above the bound; with the second it is 2800000 and the update is
        // refused.
        if (tabela == "CRECEBER")
            kv::test::recusar(mercado(), tabela, "INSERT", "disco cheio", "NEW.VALOR = 200000");
        else if (tabela == "financ")
            kv::test::recusar(mercado(), tabela, "INSERT", "disco cheio", "NEW.VALOR = 200000");
        else if (tabela == "CLIENTES")
            kv::test::recusar(mercado(), tabela, "UPDATE", "disco cheio",
                              "NEW.TOTALDEVIDO > 2600000");
        const ResultadoContaCorrente r = gravarCheques(app(), maria, {primeiro, c.segundo});
        // Lifts the refusal before the next case, which must meet its own failure and no earlier
        // one.
        if (!tabela.isEmpty()) kv::test::permitir(mercado(), tabela);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.gravados, 0);
        EXPECT_TRUE(r.erro.startsWith("Ocorreu o erro: ")) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QLatin1String(c.motivo))) << r.erro.toStdString();
        EXPECT_TRUE(financ().isEmpty());
        EXPECT_TRUE(receber().isEmpty());
        EXPECT_EQ(clientes(), clientesAntes);
        // Audit entries belong to the same unit of work, so a failed save leaves none for the
        // first cheque either.
        EXPECT_TRUE(auditoria().isEmpty());
    }
    // A customer gone since the search.
    ClienteCredito ausente = maria;
    // The caller's copy of the customer still looks complete; the save has to notice by itself
    // that no row has this code.
    ausente.codigo = 99;
    const ResultadoContaCorrente r = gravarCheques(app(), ausente, {primeiro});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, "Ocorreu o erro: Cliente não encontrado.");
    EXPECT_TRUE(financ().isEmpty());
    EXPECT_TRUE(receber().isEmpty());
}

// Recalculates from the stored cheques and replaces the old debt instead of adding to it.
// Situations 0, 2, 3 and 4 count; 1 and 5 do not, and neither do cheques of other customers. The
// distinct digits of the amounts show in the sum which cheque was taken.
TEST_F(ContasCorrentesTest, TheDebtIsTheSumOfTheStoredChequesThatAreStillOwed) {
    cheque(1, "2026-03-01", "1", 100000, 0);
    cheque(1, "2026-03-02", "2", 20000, 1); // deposited
    cheque(1, "2026-03-03", "3", 3000, 2);
    cheque(1, "2026-03-04", "4", 400, 3);
    cheque(1, "2026-03-05", "5", 50, 4);
    cheque(1, "2026-03-06", "6", 6, 5); // a code this window does not know
    cheque(2, "2026-03-07", "7", 7000000, 0);
    const ResultadoAtualizacaoLimite r = atualizarTotalDevido(app(), 1);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_TRUE(r.encontrado);
    // 10.00 + 0.30 + 0.04 + 0.005 = 10.345. The stored value keeps the half cent, while the audit
    // text below rounds it to 10.35.
    EXPECT_EQ(r.totaldevido, Money::fromUnits(100000 + 3000 + 400 + 50));
    EXPECT_EQ(devido(1), 103450);
    EXPECT_EQ(devido(2), 0);
    EXPECT_EQ(auditoria(),
              QStringList{"Atualização do Total Devido do Cliente MARIA SILVA para R$ 10.35"});

    // No cheque at all: no debt.
    ASSERT_TRUE(atualizarTotalDevido(app(), 3).ok);
    EXPECT_EQ(devido(3), 0);

    const QStringList antes = clientes();
    // An unknown code is no failure: ok stays true and encontrado tells the caller that nothing
    // was updated.
    const ResultadoAtualizacaoLimite ausente = atualizarTotalDevido(app(), 99);
    EXPECT_TRUE(ausente.ok);
    EXPECT_FALSE(ausente.encontrado);
    EXPECT_EQ(clientes(), antes);
    // The entries of customers 1 and 3. An update to zero is logged too, but the unknown code adds
    // nothing.
    EXPECT_EQ(auditoria().size(), 2);
}

// Both writing calls check the operator's level themselves and answer with their own message, so
// the rule holds whatever the window allows.
TEST_F(ContasCorrentesTest, AReadOnlyOperatorWritesNothing) {
    cheque(1, "2026-03-01", "1", 100000, 0);
    // Level 0 is the one that may not write. The cheque above goes in by plain SQL and does not
    // depend on it.
    app().state.nivel_operador = 0;
    const QStringList antes = clientes();
    const ResultadoContaCorrente g = gravarCheques(app(), *clientePorCodigo(mercado(), 1),
                                                   {{"15/04/2026", "001", "1", "2", "20", ""}});
    EXPECT_FALSE(g.ok);
    EXPECT_EQ(g.erro, "Operador sem permissão para lançar cheques.");
    const ResultadoAtualizacaoLimite a = atualizarTotalDevido(app(), 1);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.erro, "Operador sem permissão para atualizar o saldo.");
    EXPECT_EQ(clientes(), antes);
    // The seeded cheque alone, so the refused one was not stored.
    EXPECT_EQ(financ().size(), 1);
    EXPECT_TRUE(receber().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

// Builds a statement with the given number of rows, odd ones awaiting clearance and even ones
// returned twice, numbered from 101. The blanks around the shop name are there to see them
// trimmed. The totals are fixed texts that match two rows; other row counts do not change them.
ExtratoContaCorrente extrato(int linhas) {
    ExtratoContaCorrente d;
    d.loja = "  MERCADO DO TESTE ";
    d.titulo = "Lançamento de Nova Conta";
    d.cliente = "MARIA SILVA";
    d.hoje = "10/03/2026";
    for (int i = 1; i <= linhas; ++i)
        d.linhas << QStringList{
            "15/04/2026", "001",
            "1234-5",     QString::number(100 + i),
            "150.00",     i % 2 ? "00 - Aguardando Compensação" : "04 - Devolvido duas vezes",
            "OBS"};
    d.limite = dinheiroNoCampo(Money::fromReais(1000));
    d.totaldevido = dinheiroNoCampo(Money::fromReais(300));
    d.devolvidos = dinheiroNoCampo(Money::fromReais(150));
    d.totalutil = dinheiroNoCampo(Money::fromReais(150));
    return d;
}

// The expected lines fix the column widths and the order of the blocks, so a change of layout has
// to be made here too.
TEST_F(ContasCorrentesTest, TheStatementLaysOutItsPagesRowsAndTotals) {
    const QString regua(122, QChar(0x00AF));
    const QString traco = QString(44, '-');
    // Each element is one print job. Two rows fit in the first, so the header, the rows and the
    // totals are all in t[0].
    const std::vector<TrabalhoTexto> t = extratoContaCorrente(extrato(2));
    ASSERT_EQ(t.size(), 1u);
    DocumentoTexto doc;
    doc.trechos = t[0];
    EXPECT_EQ(ImpressoraGravada::linhas(doc),
              (QStringList{
                  "MERCADO DO TESTE",
                  "Lançamento de Nova Conta",
                  "Cliente : MARIA SILVA",
                  "",
                  "10/03/2026 Pg.: 1",
                  "",
                  regua,
                  " Dt.Vencimento|Banco  |Conta Corrente |Núm. Cheque |Valor R$ |Situação         "
                  "          |Obs             ",
                  regua,
                  " 15/04/2026   |001    |1234-5         |101         |   150.00|00 - Aguardando "
                  "Compensação|OBS             ",
                  " 15/04/2026   |001    |1234-5         |102         |   150.00|04 - Devolvido "
                  "duas vezes  |OBS             ",
                  regua,
                  "Limite          R$ " + QString("1000.00").rightJustified(25),
                  traco,
                  "Total Devido    R$ " + QString("300.00").rightJustified(25),
                  "Total Devolvido R$ " + QString("150.00").rightJustified(25),
                  "Total Útil      R$ " + QString("150.00").rightJustified(25),
                  traco,
              }));
    // Fonts and places of the header; the returned cheque in bold.
    const TrabalhoTexto& p = t[0];
    // Up to the rule below the rows, each printed line is one piece of text, so the indices follow
    // the list above: 0 to 2 the headings, 4 the date and page, 9 and 10 the rows, 11 the rule.
    EXPECT_EQ(p[0].fonte, "times new roman");
    EXPECT_EQ(p[0].tamanho, 20);
    EXPECT_EQ(p[0].coluna, 3);
    EXPECT_TRUE(p[1].italico);
    EXPECT_EQ(p[1].tamanho, 15);
    EXPECT_EQ(p[1].coluna, 4);
    EXPECT_FALSE(p[2].italico);
    EXPECT_EQ(p[2].tamanho, 12);
    EXPECT_EQ(p[4].fonte, "courier NEW");
    EXPECT_EQ(p[4].tamanho, 10);
    EXPECT_EQ(p[6].coluna, 4);
    EXPECT_FALSE(p[9].negrito);
    EXPECT_TRUE(p[10].negrito);
    EXPECT_FALSE(p[11].negrito);

    // A block prints its rows in regular type.
    ExtratoContaCorrente bloco = extrato(2);
    // The same two rows, one of them returned, so the bold seen above would show up here if the
    // flag were ignored.
    bloco.bloco = true;
    const std::vector<TrabalhoTexto> semNegrito = extratoContaCorrente(bloco);
    for (const TrechoTexto& trecho : semNegrito[0])
        EXPECT_FALSE(trecho.negrito) << trecho.texto.toStdString();
}

// A job is closed as soon as it holds forty rows, even when none follow. Exactly 40 rows therefore
// give a second job without rows that carries the totals.
TEST_F(ContasCorrentesTest, EachFortyRowsEndAPrintJob) {
    const struct {
        int linhas;
        std::vector<int> porTrabalho; // row lines in each job
    } casos[] = {{0, {0}}, {39, {39}}, {40, {40, 0}}, {41, {40, 1}}, {81, {40, 40, 1}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas);
        const std::vector<TrabalhoTexto> t = extratoContaCorrente(extrato(c.linhas));
        ASSERT_EQ(t.size(), c.porTrabalho.size());
        for (size_t i = 0; i < t.size(); ++i) {
            DocumentoTexto doc;
            doc.trechos = t[i];
            const QStringList l = ImpressoraGravada::linhas(doc);
            // The account number occurs in the row lines and not in the headings, so counting it
            // counts the rows.
            EXPECT_EQ(l.filter("|1234-5").size(), c.porTrabalho[i]);
            // Page numbers run on across the jobs instead of starting again at 1.
            EXPECT_EQ(l[4], "10/03/2026 Pg.: " + QString::number(i + 1));
            // The dashes close the totals block, which must end the last job and no earlier one.
            EXPECT_EQ(l.last() == QString(44, '-'), i + 1 == t.size());
        }
    }
}

} // namespace
