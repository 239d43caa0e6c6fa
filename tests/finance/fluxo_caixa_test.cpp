/*
 * Exercises the cash flow listing in two halves: queries on the FLUXO table, and the paged text
 * made from a filled-in listing. The query tests write rows straight into the table, list one
 * direction over a period, and compare the rows as joined strings and the totals as Money or
 * padded text. The print tests use no database: they build an ImpressaoFluxo by hand, turn it into
 * text pieces, and check either the lines of each page or the font and column of single pieces.
 * Expected rows follow date order, whatever the order of insertion.
 */
#include "finance/fluxo_caixa.h"

#include "financeiro_fixture.h"

using namespace kv;

namespace {

// Used for the message of a failed comparison, so that lists are read one entry per line.
std::string txtFluxoCaixa(const QStringList& l) {
    return l.join('\n').toStdString();
}

// Amounts in the tests are whole cents, so centavos(550) is shown as 5.50. Finer values use
// Money::fromUnits, which counts ten-thousandths.
Money centavos(qint64 c) {
    return Money::fromCents(c);
}

class FluxoCaixaTest : public kv::test::FinanceiroFixture {
protected:
    // An entry as the payment, movement and receipt writers leave it; a null date or value
    // stays null.
    void entrada(const QVariant& data, const QString& descricao, std::optional<Money> valor,
                 int saidaEntrada) {
        // The account code is the same on each row, so no test here can tell entries apart by
        // account. A missing value is bound as a null QVariant and not as zero, which is what the
        // empty-cell test depends on.
        mercado().exec("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, SAIDAENTRADA) "
                       "VALUES (?, ?, ?, '10.1', ?)",
                       {data, descricao, valor ? valor->toDb() : QVariant(), saidaEntrada});
    }
    // Direction 0 marks money going out. Descriptions are read as UTF-8 because some hold accents,
    // while the dates are plain ASCII.
    void saida(const char* data, const char* descricao, std::optional<Money> valor) {
        entrada(QString::fromLatin1(data), QString::fromUtf8(descricao), valor, 0);
    }
    // The direction can be replaced because any number other than 0 must count as money in;
    // marco() passes 7 to prove it.
    void recebimento(const char* data, const char* descricao, std::optional<Money> valor,
                     int saidaEntrada = 1) {
        entrada(QString::fromLatin1(data), QString::fromUtf8(descricao), valor, saidaEntrada);
    }

    // The defaults cover the whole of March 2026. Passing QDate() explicitly gives an invalid day
    // and does not bring the default back.
    ListaFluxo listar(bool credito, const QString& descricao = {}, QDate de = QDate(2026, 3, 1),
                      QDate ate = QDate(2026, 3, 31)) {
        return relendo(mercado(), {de, ate, credito, descricao});
    }

    // Joins date, description and value with bars, so one string comparison covers the whole row.
    // A row without a value ends in a bare bar.
    static QStringList linhas(const ListaFluxo& l) {
        QStringList t;
        for (const LinhaFluxo& r : l.linhas)
            t << r.data.toString("dd/MM/yyyy") + "|" + r.descricao + "|" + valorFluxo(r.valor);
        return t;
    }
    // The order is money in, money out, balance, as the expected lists have it. These are the
    // texts shown, right-justified to 18 characters.
    static QStringList totais(const ListaFluxo& l) {
        return {totalFluxo(l.entradas), totalFluxo(l.saidas), totalFluxo(l.saldo())};
    }

    qint64 entradasNoFluxo() { return contar(mercado(), "SELECT COUNT(*) FROM FLUXO"); }

    // March with outflows, inflows and entries outside the month.
    void marco() {
        // The outflows inside March add up to 10.00 + 5.50 = 15.50 and the inflows to 20.00 + 3.00
        // = 23.00. The entries of 28 February and 1 April lie one day outside each end, so a limit
        // off by one day would change both the rows and the totals.
        saida("2026-02-28", "FEVEREIRO", centavos(100));
        saida("2026-03-02", "Pg. :CONTA DE LUZ Doc.10.12 LUZ C/Conta: 1 em 02/03/2026",
              centavos(1000));
        saida("2026-03-31", "ALUGUEL", centavos(550));
        recebimento("2026-03-10", "Receb.da Nota:12-CLIENTE", centavos(2000));
        recebimento("2026-03-11", "DEPOSITO", centavos(300), 7);
        saida("2026-04-01", "ABRIL", centavos(100));
    }
};

TEST_F(FluxoCaixaTest, EachDirectionListsItsEntriesByDateWithExactTotals) {
    marco();
    // A listing holds one direction only, so the other total stays 0.00. For outflows the balance
    // is therefore 0.00 - 15.50 = -15.50.
    const struct {
        const char* caso;
        bool credito;
        QStringList linhas;
        QStringList totais;
    } casos[] = {
        {"débito",
         false,
         {"02/03/2026|Pg. :CONTA DE LUZ Doc.10.12 LUZ C/Conta: 1 em 02/03/2026|10.00",
          "31/03/2026|ALUGUEL|5.50"},
         {QString("0.00").rightJustified(18), QString("15.50").rightJustified(18),
          QString("-15.50").rightJustified(18)}},
        {"crédito: every direction but 0 is money in",
         true,
         {"10/03/2026|Receb.da Nota:12-CLIENTE|20.00", "11/03/2026|DEPOSITO|3.00"},
         {QString("23.00").rightJustified(18), QString("0.00").rightJustified(18),
          QString("23.00").rightJustified(18)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const ListaFluxo l = listar(c.credito);
        EXPECT_EQ(linhas(l), c.linhas) << txtFluxoCaixa(linhas(l));
        EXPECT_EQ(totais(l), c.totais) << txtFluxoCaixa(totais(l));
    }
}

TEST_F(FluxoCaixaTest, AnEntryWithoutValueShowsAnEmptyCellAndAddsNothing) {
    saida("2026-03-05", "SEM VALOR", std::nullopt);
    // One and two ten-thousandths each round to 0.00 on screen. Comparing the Money total with
    // three units shows that nothing was rounded on the way.
    saida("2026-03-06", "CENTAVOS", Money::fromUnits(1));
    saida("2026-03-06", "MAIS CENTAVOS", Money::fromUnits(2));
    const ListaFluxo l = listar(false);
    EXPECT_EQ(linhas(l)[0], "05/03/2026|SEM VALOR|");
    // Ten-thousandths add up exactly before the total is rounded for the screen.
    EXPECT_EQ(l.saidas, Money::fromUnits(3));
    EXPECT_EQ(l.entradas, Money());
}

TEST_F(FluxoCaixaTest, TheDescriptionFilterListsOnlyEntriesHoldingTheText) {
    // Each value is double the one before, so a sum tells exactly which entries went into it.
    saida("2026-03-02", "CONTA DE LUZ", centavos(100));
    saida("2026-03-03", "conta de luz da loja", centavos(200));
    saida("2026-03-04", "ALUGUEL", centavos(400));
    saida("2026-03-05", "DESCONTO 10% NA LUZ", centavos(800));
    saida("2026-03-06", "DESCONTO 10 NA LUZ", centavos(1600));
    saida("2026-03-07", "O'BRIEN", centavos(3200));
    saida("2026-03-08", "MANUTENÇÃO", centavos(6400));
    // The text may stand anywhere in the description and case is ignored, accented letters
    // included. Blanks alone mean no filter. The characters % and _ are matched literally: "10%"
    // must not find "DESCONTO 10 NA LUZ", and "_" finds nothing because no description holds one.
    const struct {
        const char* filtro;
        QStringList descricoes;
    } casos[] = {
        {"LUZ",
         {"CONTA DE LUZ", "conta de luz da loja", "DESCONTO 10% NA LUZ", "DESCONTO 10 NA LUZ"}},
        {"  ",
         {"CONTA DE LUZ", "conta de luz da loja", "ALUGUEL", "DESCONTO 10% NA LUZ",
          "DESCONTO 10 NA LUZ", "O'BRIEN", "MANUTENÇÃO"}},
        {"10%", {"DESCONTO 10% NA LUZ"}},
        {"manutenção", {"MANUTENÇÃO"}},
        {"O'B", {"O'BRIEN"}},
        {"_", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filtro);
        const ListaFluxo l = listar(false, QString::fromUtf8(c.filtro));
        QStringList d;
        for (const LinhaFluxo& r : l.linhas)
            d << r.descricao;
        EXPECT_EQ(d, c.descricoes) << txtFluxoCaixa(d);
    }
    // The totals follow the filter too: 100 + 200 + 800 + 1600 = 2700 cents, without ALUGUEL and
    // the other entries.
    EXPECT_EQ(listar(false, "LUZ").saidas, centavos(2700));
}

TEST_F(FluxoCaixaTest, ThePeriodIncludesBothDaysAndAnInvalidDayListsNothing) {
    saida("2026-03-01", "PRIMEIRO", centavos(100));
    saida("2026-03-31", "ULTIMO", centavos(100));
    // A date stored with a time still belongs to its day and is listed without the hour. It is
    // inserted after the 31st, so its place in the middle of the result also proves the ordering.
    entrada("2026-03-15 10:30:00", "COM HORA", centavos(100), 0);
    // Entries without a date, whether null or empty, belong to no period and must not show up at
    // either end.
    entrada(QVariant(), "SEM DATA", centavos(100), 0);
    entrada(QString(), "DATA VAZIA", centavos(100), 0);
    EXPECT_EQ(linhas(listar(false)),
              QStringList({"01/03/2026|PRIMEIRO|1.00", "15/03/2026|COM HORA|1.00",
                           "31/03/2026|ULTIMO|1.00"}));
    // A period of a single day is valid and returns the entries of that day.
    EXPECT_EQ(linhas(listar(false, {}, QDate(2026, 3, 31), QDate(2026, 3, 31))),
              QStringList({"31/03/2026|ULTIMO|1.00"}));
    // An invalid start, an invalid end and a start after the end each give an empty list, not an
    // open-ended period.
    EXPECT_TRUE(listar(false, {}, QDate(), QDate(2026, 3, 31)).linhas.empty());
    EXPECT_TRUE(listar(false, {}, QDate(2026, 3, 1), QDate()).linhas.empty());
    EXPECT_TRUE(listar(false, {}, QDate(2026, 4, 1), QDate(2026, 3, 1)).linhas.empty());
}

TEST_F(FluxoCaixaTest, CreditWithNothingInThePeriodListsNothingWithZeroTotals) {
    marco();
    // Starting on the 12th leaves out the inflows of the 10th and 11th. ALUGUEL, on the 31st, is
    // inside the period but is an outflow, so the total of money out must stay zero as well.
    const ListaFluxo l = listar(true, {}, QDate(2026, 3, 12), QDate(2026, 3, 31));
    EXPECT_TRUE(l.linhas.empty());
    EXPECT_EQ(l.entradas, Money());
    EXPECT_EQ(l.saidas, Money());
}

TEST_F(FluxoCaixaTest, ProposedDatesSkipDatelessEntriesAndDeleteNothing) {
    // With an empty table there is no date to propose, and the same must hold when the only
    // entries have none.
    EXPECT_FALSE(primeiraDataFluxo(mercado()));
    EXPECT_FALSE(ultimaDataFluxo(mercado()));

    entrada(QVariant(), "SEM DATA", centavos(100), 0);
    entrada(QString(), "DATA VAZIA", centavos(100), 1);
    EXPECT_FALSE(primeiraDataFluxo(mercado()));
    EXPECT_FALSE(ultimaDataFluxo(mercado()));

    marco();
    // Counted after the dateless entries and marco() are in, so the comparison below would notice
    // a row removed while the dates are looked up.
    const qint64 antes = entradasNoFluxo();
    EXPECT_EQ(primeiraDataFluxo(mercado()), QDate(2026, 2, 28));
    EXPECT_EQ(ultimaDataFluxo(mercado()), QDate(2026, 4, 1));
    EXPECT_EQ(entradasNoFluxo(), antes);
    // Null and empty text are both counted, so the check holds however the empty date was stored.
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM FLUXO WHERE DATA IS NULL OR DATA = ''"), 2);
}

// The plans of the listing's statements, pinned on SQLite.
TEST_F(FluxoCaixaTest, TheListingAndTheProposedDatesReadFluxoThroughADateIndex) {
    if (mercado().onServer()) GTEST_SKIP() << "plans are pinned on SQLite";
    // Both directions, each with and without a description filter, give four statements; the first
    // and last date lookups make six.
    QList<ConsultaFluxo> casos;
    for (bool credito : {false, true})
        for (const char* descricao : {"", "LUZ"})
            casos << consultaFluxo(
                {QDate(2026, 3, 1), QDate(2026, 3, 31), credito, QString::fromLatin1(descricao)});
    casos << ConsultaFluxo{consultaPrimeiraData(), {}} << ConsultaFluxo{consultaUltimaData(), {}};
    for (const ConsultaFluxo& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        const PlanoConsulta plano = mercado().plano(c.sql, c.params);
        EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
        // Either index will do, since the choice between them is left to the query planner.
        EXPECT_TRUE(plano.indices.contains("FLUXO_DATA") ||
                    plano.indices.contains("FLUXO_SAIDA_DATA"))
            << plano.texto.toStdString();
        // Only the entries of one day may be put in order of writing after the read.
        EXPECT_FALSE(plano.texto.contains("TEMP B-TREE FOR ORDER BY")) << plano.texto.toStdString();
    }
}

TEST(DescricaoImpressa, PaymentWordingIsShortened) {
    // The wording is shortened only when the text begins with "Pagamento da Conta :", so a leading
    // blank or the "Pg. :" form is left as it is. Only the first "através da Conta:" becomes "c/";
    // a second one stays, as the ":9" case shows.
    const struct {
        const char* descricao;
        const char* impressa;
    } casos[] = {
        {"Pagamento da Conta :123 através da Conta:05", "Pgt.123  c/05"},
        {"Pagamento da Conta :9 através da Conta:1 através da Conta:2",
         "Pgt.9  c/1 através da Conta:2"},
        {"Pagamento da Conta :77", "Pgt.77"},
        {"Pg. :LUZ através da Conta:1", "Pg. :LUZ através da Conta:1"},
        {" Pagamento da Conta :1", " Pagamento da Conta :1"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(descricaoImpressa(QString::fromUtf8(c.descricao)), QString::fromUtf8(c.impressa))
            << c.descricao;
}

class ImpressaoFluxoTest : public ::testing::Test {
protected:
    // Each row is worth 1.00, so 56 rows give 56.00 out and a balance of -56.00. The totals are
    // handed over as finished text and are not added up from the rows.
    static ImpressaoFluxo dados(int linhas, bool bloco) {
        ImpressaoFluxo d;
        // The blanks around the name are there to be trimmed: cabecalho() expects the name without
        // them.
        d.loja = "  MERCADO DO TESTE ";
        d.titulo = "Listagem de contas pagas";
        d.de = "01/03/2026";
        d.ate = "31/03/2026";
        d.descricao = "LUZ";
        d.hoje = "10/03/2026";
        d.bloco = bloco;
        for (int i = 1; i <= linhas; ++i)
            d.linhas << QStringList{"05/03/2026", QString("CONTA %1").arg(i), "1.00"};
        d.entradas = totalFluxo(Money());
        d.saidas = totalFluxo(Money::fromReais(linhas));
        d.saldo = totalFluxo(-Money::fromReais(linhas));
        return d;
    }
    // The document's pages, each as its printed lines.
    static QList<QStringList> paginas(const TrabalhoTexto& t) {
        // Starts with one empty page, because the first piece comes without a page break before
        // it. A piece marked novaPagina only opens the next page and its text is not kept.
        QList<QStringList> p{{}};
        for (const TrechoTexto& trecho : t) {
            if (trecho.novaPagina) {
                p << QStringList();
                continue;
            }
            p.last() << trecho.texto;
        }
        return p;
    }
    // Ten lines, which is why rows start at index 10 in the tests. "Descricao" and 56 blanks fill
    // the same 65 characters that linha() gives the description.
    static QStringList cabecalho(int pagina, const QString& periodo) {
        return {"MERCADO DO TESTE",
                "Listagem de contas pagas",
                "",
                periodo,
                "",
                "10/03/2026 Pg.: " + QString::number(pagina),
                "",
                reguaFluxo(),
                "|Data      |Descricao" + QString(56, ' ') + "|Valor     |",
                reguaFluxo()};
    }
    static QString linha(int i) {
        // Twelve characters, 65 of description and twelve more make 89, the width of the column
        // titles.
        return "|05/03/2026|" + QString("CONTA %1").arg(i).leftJustified(65) + "|      1.00|";
    }
};

TEST_F(ImpressaoFluxoTest, TheFiftySixthRowStartsANewPageUnderTheHeaderAgain) {
    const QList<QStringList> p = paginas(impressaoFluxo(dados(56, false)));
    ASSERT_EQ(p.size(), 2);
    const QString periodo = "Período de 01/03/2026 até 31/03/2026 >>> LUZ <<<";
    EXPECT_EQ(p[0].mid(0, 10), cabecalho(1, periodo));
    // Ten header lines, 55 rows and the closing rule. The last row is therefore at index 64, and
    // row 56 opens the second page.
    EXPECT_EQ(p[0].size(), 10 + 55 + 1);
    EXPECT_EQ(p[0][10], linha(1));
    EXPECT_EQ(p[0][64], linha(55));
    EXPECT_EQ(p[0].last(), reguaFluxo());
    EXPECT_EQ(p[1].mid(0, 10), cabecalho(2, periodo));
    // The totals are printed once, after the last row, and not at the foot of the first page.
    EXPECT_EQ(p[1].mid(10),
              QStringList({linha(56), reguaFluxo(), "Total de Entrada R$ " + totalFluxo(Money()),
                           "Total de Saidas  R$ " + totalFluxo(Money::fromReais(56)),
                           "--------------------------------------",
                           "Tot.Geral (Saldo)R$ " + totalFluxo(-Money::fromReais(56))}))
        << txtFluxoCaixa(p[1]);
    EXPECT_EQ(reguaFluxo(), QString(90, QChar(0xAF)));
    EXPECT_EQ(cabecalho(1, {})[8].size(), 89);
}

TEST_F(ImpressaoFluxoTest, FontsColumnsAndBoldTotalsAreTheHeadersAndFootersOwn) {
    const TrabalhoTexto t = impressaoFluxo(dados(1, false));
    // Ten header pieces, one row, one rule and four lines of totals: 16 pieces with no page break
    // among them. The indices below rely on this layout, so a new header line would shift them.
    ASSERT_EQ(t.size(), 16u);
    EXPECT_EQ(t[0].fonte, "times new roman");
    EXPECT_EQ(t[0].tamanho, 20);
    EXPECT_EQ(t[0].coluna, 3);
    EXPECT_TRUE(t[1].negrito && t[1].italico);
    EXPECT_EQ(t[1].tamanho, 12);
    EXPECT_EQ(t[1].coluna, 4);
    EXPECT_FALSE(t[3].negrito || t[3].italico);
    EXPECT_EQ(t[3].coluna, 4);
    // From the blank line under the period to the rule after the row, the text is in one
    // fixed-width font, which keeps the bars lined up.
    for (size_t i = 4; i <= 11; ++i) {
        EXPECT_EQ(t[i].fonte, "courier NEW") << i;
        EXPECT_EQ(t[i].tamanho, 10) << i;
        EXPECT_FALSE(t[i].negrito) << i;
    }
    EXPECT_EQ(t[10].coluna, 4);
    for (size_t i = 12; i < 16; ++i) {
        EXPECT_TRUE(t[i].negrito) << i;
        EXPECT_EQ(t[i].coluna, 39) << i;
    }
}

TEST_F(ImpressaoFluxoTest, ASelectedBlockSaysSoAndHasNoTotalsAndLongTextsAreCut) {
    ImpressaoFluxo d = dados(2, true);
    // The wording must be shortened before the cut to 65 characters: "Pgt." leaves room for 61 of
    // the X's, whereas cutting first would keep only 45. The value column holds ten characters.
    d.linhas[0] =
        QStringList{"05/03/2026", "Pagamento da Conta :" + QString(80, 'X'), "123456789012.00"};
    const QList<QStringList> p = paginas(impressaoFluxo(d));
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0][3], "Período de 01/03/2026 até 31/03/2026 (Apenas os ítens selecionados) "
                       ">>> LUZ <<<");
    // The page ends at the rule: with bloco set, no totals follow the rows.
    EXPECT_EQ(p[0].mid(10), QStringList({"|05/03/2026|Pgt." + QString(61, 'X') + "|1234567890|",
                                         linha(2), reguaFluxo()}))
        << txtFluxoCaixa(p[0]);
}

} // namespace
