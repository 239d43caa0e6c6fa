/*
 * Checks how an employee's month of credits and debits in RECEITASDESPESAS is read, rewritten and
 * refused, together with the date and reference-month helpers around it. A save hands regravarMes
 * both the rows as lerMes gave them earlier and the edited ones. Equal lists write nothing;
 * otherwise the month is replaced as a whole, and a failure leaves the table and the audit as they
 * were. The tests seed rows, run the call and compare the table as text. Stored amounts have four
 * decimals, so 1500 reais is 15000000.
 */
#include "finance/receitas_despesas.h"

#include "financeiro_fixture.h"
#include "startup/utilities.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

#include <QFile>
#include <stdexcept>

using namespace kv;
using kv::test::linhasDaConsulta;

namespace {

// Lists compared as text, so that a failure shows them readably.
std::string txtReceitasDespesas(const QStringList& l) {
    return l.join('\n').toStdString();
}

class ReceitasDespesasTest : public kv::test::FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        app().state.ano_2digitos = QStringLiteral("26");
        preencher_meses(app().state);
    }

    void linha(qint64 numero, int seq, const QString& data, const QString& descricao,
               const QVariant& credito, const QVariant& debito) {
        // Seeding by SQL goes around regravarMes, so the row keeps a SALDO of 0 and leaves no
        // audit entry. Amounts are in database units, 10000 for 1.00, and an empty QVariant stores
        // a null.
        mercado().exec("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, "
                       "VALORCREDITO, VALORDEBITO, SALDO, PAGOEM, REGISTRADO) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0, '', '')",
                       {numero, seq, data, descricao, credito, debito});
    }

    // Every row of the table: employee, sequence, date, description, credit, debit, balance,
    // paid-on and printed flag.
    QStringList tabela() {
        return linhasDaConsulta(mercado(),
                                "SELECT NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, VALORCREDITO, "
                                "VALORDEBITO, SALDO, PAGOEM, REGISTRADO FROM RECEITASDESPESAS "
                                "ORDER BY NUMEROINTERNO, DATA, SEQUENCIA");
    }

    // The month's rows as the window lists them before a save.
    std::vector<LancamentoMes> lidas(qint64 numero, const QDate& mes) {
        // Passing false keeps the read from filling in missing amounts, so taking this list
        // changes nothing in the table.
        return lerMes(mercado(), numero, mes, false);
    }

    static LancamentoMes lanc(const char* descricao, const char* data, qint64 credito,
                              qint64 debito, const char* pagoEm = "", const char* ok = "") {
        return {QString::fromUtf8(descricao), QString::fromLatin1(data), Money::fromReais(credito),
                Money::fromReais(debito),     QString::fromUtf8(pagoEm), QString::fromLatin1(ok)};
    }

    static QDate mes(int ano, int m) { return QDate(ano, m, 1); }
};

// Rows share the month's final balance instead of a running one: 1500 - 50 gives 14500000 in all
// three lines of the first case. An empty date takes the payment date, which is also written back
// into the caller's list, while a typed one stays there as typed, even "99/99/9999", stored as the
// first of the month. From the first line without a description on, lines are neither stored nor
// given a date.
TEST_F(ReceitasDespesasTest, RewriteReplacesTheMonthWithEveryDescribedLine) {
    struct Caso {
        const char* nome;
        std::vector<LancamentoMes> linhas;
        QStringList esperadas; // employee 7's rows after the rewrite
        QStringList dataNaVista;
    };
    const Caso casos[] = {
        {"a line without amounts between two others is written too",
         {lanc("SALÁRIO REF. MARÇO/2026", "", 1500, 0, "CAIXA"), lanc("OBSERVAÇÃO", "", 0, 0),
          lanc("VALE", "05/03/2026", 0, 50, "", "1")},
         {"7|3|2026-03-05|VALE|0|500000|14500000||1",
          "7|1|2026-03-20|SALÁRIO REF. MARÇO/2026|15000000|0|14500000|CAIXA|",
          "7|2|2026-03-20|OBSERVAÇÃO|0|0|14500000||"},
         {"20/03/2026", "20/03/2026", "05/03/2026"}},
        {"the first line without a description ends the lines",
         {lanc("VALE", "02/03/2026", 0, 30), lanc("", "", 10, 0), lanc("DEPOIS", "", 0, 5)},
         {"7|1|2026-03-02|VALE|0|300000|-300000||"},
         {"02/03/2026", "", ""}},
        {"typed dates are read as the date fields read them; a wrong one is the first day",
         {lanc("A", "040326", 1, 0), lanc("B", "99/99/9999", 2, 0)},
         {"7|2|2026-03-01|B|20000|0|30000||", "7|1|2026-03-04|A|10000|0|30000||"},
         {"040326", "99/99/9999"}},
        {"no line at all empties the month", {}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mercado().exec("DELETE FROM RECEITASDESPESAS");
        linha(7, 1, "2026-03-02", "ANTIGA", 900000, 0);
        linha(7, 1, "2026-02-27", "FEVEREIRO", 0, 10000);
        linha(8, 1, "2026-03-02", "OUTRO", 0, 10000);
        // regravarMes fills dates into the list it gets, so it works on a copy and the case table
        // stays constant.
        std::vector<LancamentoMes> linhas = c.linhas;
        ASSERT_EQ(regravarMes(app(), 7, mes(2026, 3), "20/03/2026", lidas(7, mes(2026, 3)), linhas),
                  GravacaoMes::Gravado);
        // Rows in date order: the other month and the other employee stay as they were.
        QStringList esperadas = {"7|1|2026-02-27|FEVEREIRO|0|10000|0||"};
        esperadas << c.esperadas;
        esperadas << "8|1|2026-03-02|OUTRO|0|10000|0||";
        EXPECT_EQ(txtReceitasDespesas(tabela()), txtReceitasDespesas(esperadas));
        QStringList datas;
        for (const LancamentoMes& l : linhas)
            datas << l.data;
        EXPECT_EQ(datas, c.dataNaVista);
    }
}

// A line dated in another month, typed or taken from the payment date, would leave the month
// whose balance counts it (and a month listed without its salary is saved again beside it): the
// rewrite refuses it and writes nothing.
TEST_F(ReceitasDespesasTest, ALineOutsideTheMonthIsRefusedAndNothingWritten) {
    struct Caso {
        const char* nome;
        std::vector<LancamentoMes> linhas;
        const char* pagamento;
        const char* erro;
    };
    const Caso casos[] = {
        {"a typed date of the next month",
         {lanc("SALÁRIO REF. MARÇO/2026", "", 1500, 0), lanc("ADIANTADO", "05/04/2026", 0, 100)},
         "20/03/2026",
         "DATA FORA DO MÊS DE REFERÊNCIA NA LINHA 2"},
        {"the payment date of the next month filling empty dates",
         {lanc("SALÁRIO REF. MARÇO/2026", "", 1500, 0), lanc("VALE", "", 0, 50)},
         "05/04/2026",
         "DATA FORA DO MÊS DE REFERÊNCIA NA LINHA 1"},
        {"a typed date of the month before",
         {lanc("VALE", "28/02/2026", 0, 50)},
         "20/03/2026",
         "DATA FORA DO MÊS DE REFERÊNCIA NA LINHA 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mercado().exec("DELETE FROM RECEITASDESPESAS");
        linha(7, 1, "2026-03-02", "ANTIGA", 900000, 0);
        const QStringList antes = tabela();
        std::vector<LancamentoMes> linhas = c.linhas;
        try {
            regravarMes(app(), 7, mes(2026, 3), c.pagamento, lidas(7, mes(2026, 3)), linhas);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.erro));
        }
        EXPECT_EQ(tabela(), antes);
        EXPECT_TRUE(auditoria().isEmpty());
    }
}

// Saved as it was read, a month is not written again: a stored amount finer than cents and a
// missing text stay, and nothing is audited.
TEST_F(ReceitasDespesasTest, AMonthSavedAsReadWritesNothing) {
    // The debit 123456 is 12.3456, the SALDO of 77 fits no sum of the row, and two texts are null.
    // A rewrite would replace these values, so finding them unchanged shows that the row was not
    // touched.
    mercado().exec("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, "
                   "VALORCREDITO, VALORDEBITO, SALDO, PAGOEM, REGISTRADO) "
                   "VALUES (7, 1, '2026-03-05', 'VALE', 0, 123456, 77, NULL, NULL)");
    const QStringList antes = tabela();
    std::vector<LancamentoMes> linhas = lidas(7, mes(2026, 3));
    ASSERT_EQ(regravarMes(app(), 7, mes(2026, 3), "20/03/2026", lidas(7, mes(2026, 3)), linhas),
              GravacaoMes::Gravado);
    EXPECT_EQ(tabela(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(ReceitasDespesasTest, MonthIsReadByItsDatesAndInSequenceOrder) {
    std::vector<LancamentoMes> linhas = {lanc("SALÁRIO REF. FEVEREIRO/2014", "", 1000, 0),
                                         lanc("VALE", "28/02/2014", 0, 50, "LOJA")};
    // The month is still empty, so an empty list stands for what was read. The salary has no date
    // and takes 10/02/2014; the second line keeps 28/02, the last day, which must still belong to
    // February. The March line and employee 4 stay out of that reading.
    ASSERT_EQ(regravarMes(app(), 3, mes(2014, 2), "10/02/2014", {}, linhas), GravacaoMes::Gravado);
    std::vector<LancamentoMes> deMarco = {lanc("MARÇO", "05/03/2014", 0, 40)};
    ASSERT_EQ(regravarMes(app(), 3, mes(2014, 3), "10/03/2014", {}, deMarco), GravacaoMes::Gravado);
    const std::vector<LancamentoMes> fevereiro = {
        {"SALÁRIO REF. FEVEREIRO/2014", "10/02/2014", Money::fromReais(1000), {}, {}, {}},
        {"VALE", "28/02/2014", {}, Money::fromReais(50), "LOJA", {}}};
    EXPECT_EQ(lerMes(mercado(), 3, mes(2014, 2), true), fevereiro);
    const std::vector<LancamentoMes> marco = {
        {"MARÇO", "05/03/2014", {}, Money::fromReais(40), {}, {}}};
    EXPECT_EQ(lerMes(mercado(), 3, mes(2014, 3), true), marco);
    EXPECT_TRUE(lerMes(mercado(), 4, mes(2014, 2), true).empty());
}

// A null amount reads as zero either way, but it is stored as zero only when reparar is true. The
// loop order matters: the pass with false has to leave the nulls in place for the next pass to
// fill. ABRIL keeps its nulls because it lies outside the month read.
TEST_F(ReceitasDespesasTest, ReadingRepairsMissingAmountsOnlyWhenAllowed) {
    linha(5, 1, "2026-03-01", "SEM CRÉDITO", QVariant(), 20000);
    linha(5, 2, "2026-03-02", "SEM DÉBITO", 30000, QVariant());
    linha(5, 1, "2026-04-01", "ABRIL", QVariant(), QVariant());
    for (bool reparar : {false, true}) {
        SCOPED_TRACE(reparar);
        const std::vector<LancamentoMes> lidas = lerMes(mercado(), 5, mes(2026, 3), reparar);
        ASSERT_EQ(lidas.size(), 2u);
        EXPECT_EQ(lidas[0].credito, Money());
        EXPECT_EQ(lidas[1].debito, Money());
        EXPECT_EQ(
            txtReceitasDespesas(linhasDaConsulta(mercado(),
                                                 "SELECT DESCRICAO, VALORCREDITO, VALORDEBITO FROM "
                                                 "RECEITASDESPESAS ORDER BY DATA")),
            txtReceitasDespesas(QStringList(
                {reparar ? "SEM CRÉDITO|0|20000" : "SEM CRÉDITO|nulo|20000",
                 reparar ? "SEM DÉBITO|30000|0" : "SEM DÉBITO|30000|nulo", "ABRIL|nulo|nulo"})));
    }
}

// Audit amounts drop trailing zeros: 5050 cents become 50.5, one cent 0.01, and 1234 stays without
// decimals. An empty paid-on text leaves two spaces after EM.
TEST_F(ReceitasDespesasTest, EachWrittenLineIsAudited) {
    std::vector<LancamentoMes> linhas = {
        lanc("SALÁRIO REF. MARÇO/2026", "", 1234, 0, "CAIXA"),
        {"VALE", "", Money::fromCents(5050), Money::fromCents(1), "", ""}};
    ASSERT_EQ(regravarMes(app(), 12, mes(2026, 3), "10/03/2026", {}, linhas), GravacaoMes::Gravado);
    EXPECT_EQ(
        txtReceitasDespesas(auditoria()),
        txtReceitasDespesas(QStringList({"FUNC.12 SALÁRIO REF. MARÇO/2026 EM CAIXA C.1234 D.0",
                                         "FUNC.12 VALE EM  C.50.5 D.0.01"})));
}

// The failure comes either from the table or from the callback that runs before the commit. Work
// is already under way by then, so the old row ANTIGA must still be there afterwards and the audit
// must stay empty.
TEST_F(ReceitasDespesasTest, AFailureHalfwayChangesNothing) {
    struct Caso {
        const char* nome;
        bool insercaoRecusada;
        const char* erro;
    };
    const Caso casos[] = {
        {"an insert refused by the table", true, "disco cheio"},
        {"the step before the commit fails", false, "sem papel"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mercado().exec("DELETE FROM RECEITASDESPESAS");
        linha(7, 1, "2026-03-02", "ANTIGA", 900000, 0);
        const QStringList antes = tabela();
        // The condition refuses the second line alone, so PRIMEIRA gets past the table before the
        // error arrives and there is something to undo.
        if (c.insercaoRecusada)
            kv::test::recusar(mercado(), "RECEITASDESPESAS", "INSERT", c.erro,
                              "NEW.DESCRICAO = 'SEGUNDA'");
        std::vector<LancamentoMes> linhas = {lanc("PRIMEIRA", "", 1, 0), lanc("SEGUNDA", "", 2, 0)};
        try {
            regravarMes(app(), 7, mes(2026, 3), "10/03/2026", lidas(7, mes(2026, 3)), linhas, [&c] {
                if (!c.insercaoRecusada) throw std::runtime_error(c.erro);
            });
            ADD_FAILURE() << "no failure reached the caller";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.erro)) << e.what();
        }
        // Lifted before the next case, which also inserts SEGUNDA and must fail in its callback
        // and not here.
        if (c.insercaoRecusada) kv::test::permitir(mercado(), "RECEITASDESPESAS");
        EXPECT_EQ(txtReceitasDespesas(tabela()), txtReceitasDespesas(antes));
        EXPECT_TRUE(auditoria().isEmpty());
    }
}

// Level 0 makes the save return SemDireito rather than throw, so callers have to look at the
// result as well as catch exceptions.
TEST_F(ReceitasDespesasTest, ReadOnlyOperatorWritesNothing) {
    linha(7, 1, "2026-03-02", "ANTIGA", 900000, 0);
    const QStringList antes = tabela();
    app().state.nivel_operador = 0;
    std::vector<LancamentoMes> linhas = {lanc("NOVA", "", 1, 0)};
    EXPECT_EQ(regravarMes(app(), 7, mes(2026, 3), "10/03/2026", lidas(7, mes(2026, 3)), linhas),
              GravacaoMes::SemDireito);
    EXPECT_EQ(txtReceitasDespesas(tabela()), txtReceitasDespesas(antes));
    EXPECT_TRUE(auditoria().isEmpty());
}

// Today's day is kept when the month has it and cut to the last day otherwise: the 31st gives
// 28/02/2023, 29/02/2024 in a leap year and 30/04/2026. The year comes from the chosen month, not
// from today.
TEST_F(ReceitasDespesasTest, PaymentDateIsTodaysDayInTheMonthOrItsLastDay) {
    struct Caso {
        QDate hoje;
        QDate mes;
        const char* esperada;
    };
    const Caso casos[] = {
        {QDate(2026, 3, 10), QDate(2026, 3, 1), "10/03/2026"},
        {QDate(2026, 1, 31), QDate(2023, 2, 1), "28/02/2023"},
        {QDate(2026, 1, 31), QDate(2024, 2, 1), "29/02/2024"},
        {QDate(2026, 3, 31), QDate(2026, 4, 1), "30/04/2026"},
        {QDate(2026, 3, 30), QDate(2024, 2, 1), "29/02/2024"},
        {QDate(2026, 5, 29), QDate(2023, 2, 1), "28/02/2023"},
        {QDate(2026, 5, 31), QDate(2014, 12, 1), "31/12/2014"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(dataPagamento(c.hoje, c.mes), c.esperada) << c.hoje.toString().toStdString();
}

// Normalising pads the month and puts 20 before a two-digit year, so "12/99" is 2099 and not 1999;
// text it can't read comes back unchanged. mesDeReferencia takes two-digit month and four-digit
// year alone: it rejects "1/2014" and "02/14", so typed input has to be normalised first.
TEST_F(ReceitasDespesasTest, ReferenceMonthIsNormalisedAndRead) {
    const std::pair<const char*, const char*> normalizadas[] = {
        {"2/14", "02/2014"},    {"02/14", "02/2014"},     {"12/99", "12/2099"},
        {"02/2014", "02/2014"}, {"1/2014", "01/2014"},    {"", ""},
        {"abc", "abc"},         {"123/2014", "123/2014"},
    };
    for (const auto& [digitada, esperada] : normalizadas)
        EXPECT_EQ(normalizarReferencia(digitada), esperada) << digitada;
    EXPECT_EQ(mesDeReferencia("02/2014"), QDate(2014, 2, 1));
    for (const char* invalida : {"13/2014", "00/2014", "1/2014", "02/14", "", "ab/cdef"})
        EXPECT_FALSE(mesDeReferencia(invalida)) << invalida;
    EXPECT_EQ(descricaoSalario(app().state, QDate(2014, 3, 1)), "SALÁRIO REF. MARÇO/2014");
}

// Reading has a side effect: a missing file is created with the current month, expected to be
// March 2026 here. Later reads return what is stored, such as 02/2014, whatever the current month
// is. The file holds one line ended by CR LF.
TEST_F(ReceitasDespesasTest, ReferenceFileIsCreatedWithTheCurrentMonthAndRewritten) {
    const QString caminho = app().paths().resolve(kArquivoReferenciaVales);
    // Opens the file again at each call, so the checks see what is on disk at that moment.
    auto conteudo = [&caminho] {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
    };
    EXPECT_EQ(conteudo(), "(sem arquivo)");
    EXPECT_EQ(lerReferenciaVales(app()), "03/2026");
    EXPECT_EQ(conteudo(), "03/2026\r\n");
    ASSERT_TRUE(gravarReferenciaVales(app(), "02/2014"));
    EXPECT_EQ(conteudo(), "02/2014\r\n");
    EXPECT_EQ(lerReferenciaVales(app()), "02/2014");
}

} // namespace
