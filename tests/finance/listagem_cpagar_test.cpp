/*
 * Checks the payables listing through its functions, without opening a window. One fixture fills
 * CPAGAR with a fixed set of ten payables and runs the search, the totals, the deletion and the
 * query plans against it. The other needs no database: it builds print data by hand and compares
 * the resulting text jobs line by line. Many expectations name keys 1 to 10, so they depend on the
 * order of the inserts in mes() and on a table that starts empty.
 */
#include "finance/listagem_cpagar.h"

#include "financeiro_fixture.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

using namespace kv;

namespace kv::test {

// A payable written as the entry window writes it; its key.
inline qint64 contaPagar(Database& db, const QString& vencimento, const QString& descricao,
                         const QString& documento, Money valor, const QString& pagamento = {},
                         Money pago = {}, bool baixa = false) {
    // An empty payment date is stored as NULL. The account code is the first five characters of
    // the document without padding: "10.1  ALUGUEL" gives "10.1" and "10.12 LUZ" gives "10.12".
    db.exec("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, DATAPAGAMENTO, "
            "VALORPAGO, BAIXA, CODIGO_CONTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {vencimento, descricao, documento, valor.toDb(),
             pagamento.isEmpty() ? QVariant() : QVariant(pagamento), pago.toDb(), baixa ? 1 : 0,
             documento.left(5).trimmed()});
    // The highest key is the new row's as long as keys grow and nothing else inserts in between.
    return db.scalar("SELECT MAX(CHAVEPRIMARIA) FROM CPAGAR").toLongLong();
}

} // namespace kv::test

namespace {

using kv::test::contaPagar;

// Lists are compared as one text with a line per item, so a failure prints the whole list and
// shows the line that differs.
std::string txtListagem(const QStringList& l) {
    return l.join('\n').toStdString();
}

Money reaisListagem(qint64 r) {
    return Money::fromReais(r);
}

// The code is padded to six characters before the name. contaPagar cuts the code from this layout,
// and the padding keeps "10.1  ALUGUEL" from being found inside a 10.12 item.
const QString kAluguelListagem = "10.1  ALUGUEL";
const QString kLuzListagem = "10.12 LUZ";
const QString kCozinha = "20    USO COZINHA";

class ListagemCpagarTest : public kv::test::FinanceiroFixture {
protected:
    // March 2026 with the week after it and a payable in May.
    void mes() {
        // The inserts give keys 1 to 10 in this order, and the tests refer to rows by them. A new
        // payable belongs at the end, and even there it changes the totals and lists expected
        // below.
        contaPagar(mercado(), "2026-03-01", "Forn. ATACADO Ref. NF 100", kAluguelListagem,
                   reaisListagem(100));
        // The one settled row: 50.00 due but 45.00 paid, so the two amounts cannot be mistaken for
        // each other.
        contaPagar(mercado(), "2026-03-05", "conta de luz", kLuzListagem, reaisListagem(50),
                   "2026-03-05", reaisListagem(45), true);
        contaPagar(mercado(), "2026-03-05", "lanche 100%", kCozinha, reaisListagem(7));
        contaPagar(mercado(), "2026-03-31", "ALUGUEL MARÇO", kAluguelListagem, reaisListagem(1000));
        contaPagar(mercado(), "2026-04-01", "ALUGUEL ABRIL", kAluguelListagem, reaisListagem(1000));
        contaPagar(mercado(), "2026-04-01", "lanche", kCozinha, reaisListagem(3));
        contaPagar(mercado(), "2026-04-03", "LUZ ABRIL", kLuzListagem, reaisListagem(60));
        // This document contains "10.1  ALUGUEL" without being equal to it, which separates the
        // listing's filter from the forecast's.
        contaPagar(mercado(), "2026-04-07", "ALUGUEL EXTRA", "10.1  ALUGUEL SALA",
                   reaisListagem(200));
        // Falls one day after the seven days from 1 to 7 April, so it counts in the future total
        // but in no forecast day.
        contaPagar(mercado(), "2026-04-08", "LUZ FORA DA SEMANA", kLuzListagem, reaisListagem(9));
        contaPagar(mercado(), "2026-05-20", "ALUGUEL MAIO", kAluguelListagem, reaisListagem(1000));
    }

    PesquisaCpagar pesquisar(QDate de, QDate ate, const QString& conta = kTodasContas,
                             const QString& descricao = {}) {
        return novapesquisa(mercado(), {de, ate, conta, descricao});
    }

    static QStringList grade(const PesquisaCpagar& p) {
        QStringList l;
        // The cells keep their places, so an empty cell shows as two bars together.
        for (const QStringList& r : p.linhas)
            l << r.join('|');
        return l;
    }
    static QStringList dias(const PesquisaCpagar& p) {
        QStringList l;
        for (const PrevisaoDia& d : p.dias)
            l << d.dia.toString("dd/MM") + " " + d.total.toString();
        return l;
    }
};

TEST_F(ListagemCpagarTest, EarliestAndLatestDueDatesComeFromTheTableOrNothing) {
    EXPECT_FALSE(primeiroVencimento(mercado()));
    EXPECT_FALSE(ultimoVencimento(mercado()));
    // A search without dates on an empty table gives no rows instead of failing.
    EXPECT_TRUE(novapesquisa(mercado(), {}).linhas.empty());
    mes();
    // A row without a date is no bound of the period.
    mercado().exec("INSERT INTO CPAGAR (DESCRICAO, VALOR) VALUES ('SEM DATA', 0)");
    EXPECT_EQ(primeiroVencimento(mercado()), QDate(2026, 3, 1));
    EXPECT_EQ(ultimoVencimento(mercado()), QDate(2026, 5, 20));
}

TEST_F(ListagemCpagarTest, ListsThePeriodByDueDateWithoutKitchenRowsInGridCells) {
    mes();
    // Key 3, the kitchen row of 5 March, lies in the period but is left out. An open payable has
    // blank payment cells rather than 0.00, and the key appears in the eighth and the twelfth
    // cells.
    const PesquisaCpagar p = pesquisar({2026, 3, 1}, {2026, 3, 31});
    const QStringList esperado{
        "01/03/2026|Forn. ATACADO Ref. NF 100|10.1  ALUGUEL|100.00||||1||||1",
        "05/03/2026|conta de luz|10.12 LUZ|50.00|05/03/2026|45.00|X|2||||2",
        "31/03/2026|ALUGUEL MARÇO|10.1  ALUGUEL|1000.00||||4||||4",
    };
    EXPECT_EQ(txtListagem(grade(p)), txtListagem(esperado));
}

TEST_F(ListagemCpagarTest, FiltersMatchAccountByContainmentDescriptionBlindToCase) {
    mes();
    // The range covers all ten payables, so what is missing from a result was removed by a filter
    // or is one of the kitchen rows, 3 and 6.
    const QDate de(2026, 3, 1), ate(2026, 5, 31);
    const struct {
        const char* conta;
        const char* descricao;
        // Were "%" a wildcard, "100%" would find key 1, whose text ends in "NF 100", and "_" would
        // find all the rows. The one text that really holds "100%" is key 3, a kitchen row.
        QStringList chaves;
    } casos[] = {
        {"(Todos)", "", {"1", "2", "4", "5", "7", "8", "9", "10"}},
        {"10.1  ALUGUEL", "", {"1", "4", "5", "8", "10"}},
        {"10.12", "", {"2", "7", "9"}},
        {"(Todos)", "aluguel", {"4", "5", "8", "10"}},
        {"10.1  ALUGUEL", "Abril", {"5"}},
        // The description's own wildcard characters are letters.
        {"(Todos)", "100%", {}},
        {"(Todos)", "_", {}},
        {"(Todos)", "Ref. NF", {"1"}},
        // Accented letters typed small find the stored capitals on both engines.
        {"(Todos)", "março", {"4"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.conta) + " / " + c.descricao);
        // kColChave counts grid columns from 1 and the cell list counts from 0, hence the
        // subtraction.
        QStringList chaves;
        for (const QStringList& l :
             pesquisar(de, ate, QString::fromUtf8(c.conta), QString::fromUtf8(c.descricao)).linhas)
            chaves << l.at(kColChave - 1);
        EXPECT_EQ(txtListagem(chaves), txtListagem(c.chaves));
    }
}

TEST_F(ListagemCpagarTest, ForecastCountsKitchenAndSettledRowsAndMatchesAccountExactly) {
    mes();
    // The forecast starts the day after the period ends, so 31 March gives 1 to 7 April. The first
    // day is 1000.00 of rent plus 3.00 from the kitchen, and days without payables stay in the
    // list with 0.00.
    PesquisaCpagar p = pesquisar({2026, 3, 1}, {2026, 3, 31});
    EXPECT_EQ(txtListagem(dias(p)),
              txtListagem({"01/04 1003.00", "02/04 0.00", "03/04 60.00", "04/04 0.00", "05/04 0.00",
                           "06/04 0.00", "07/04 200.00"}));
    EXPECT_EQ(p.inicioFuturo, QDate(2026, 4, 1));
    EXPECT_EQ(p.fimFuturo, QDate(2026, 5, 20));
    // The future total has no seven-day limit: it also takes the 9.00 of 8 April and the 1000.00
    // of May, which makes 2272.00.
    EXPECT_EQ(p.futuro, reaisListagem(1000 + 3 + 60 + 200 + 9 + 1000));

    // The listing contains "10.1  ALUGUEL SALA" too; the forecast only the exact item.
    p = pesquisar({2026, 3, 1}, {2026, 3, 31}, kAluguelListagem);
    // These are keys 1 and 4. The "ALUGUEL SALA" payable is due in April, outside the listed
    // period.
    EXPECT_EQ(p.linhas.size(), 2u);
    EXPECT_EQ(txtListagem(dias(p)),
              txtListagem({"01/04 1000.00", "02/04 0.00", "03/04 0.00", "04/04 0.00", "05/04 0.00",
                           "06/04 0.00", "07/04 0.00"}));
    // The April and May rents, without the 200.00 of "ALUGUEL SALA".
    EXPECT_EQ(p.futuro, reaisListagem(2000));

    // The description filter bounds the end too; the kitchen list still forecasts.
    p = pesquisar({2026, 3, 1}, {2026, 3, 31}, kCozinha, "LANCHE");
    // "lanche 100%" matches both filters in March, yet kitchen rows are not listed even when their
    // own account is asked for.
    EXPECT_TRUE(p.linhas.empty());
    EXPECT_EQ(p.dias[0].total, reaisListagem(3));
    EXPECT_EQ(p.fimFuturo, QDate(2026, 4, 1));
    EXPECT_EQ(p.futuro, reaisListagem(3));
}

TEST_F(ListagemCpagarTest, TotalsCountPaidAmountOfMarkedRowsAndTheSelectedBlock) {
    // Each row holds the value, the amount paid and the settled mark, as text from the grid. The
    // set includes a row of blank cells, which adds zero, and a mark in small "x", which counts
    // like the capital.
    const std::vector<ValoresLinhaCpagar> linhas{
        {"100.00", "", ""}, {"50.00", "45.00", "X"}, {"10.10", "", ""},
        {"", "", ""},       {"20.00", "20.00", "x"},
    };
    const struct {
        int primeira, ultima;
        // The general total ignores the block and takes the paid amount where a row is marked:
        // 100.00 + 45.00 + 10.10 + 0 + 20.00 = 175.10. The other two stay inside the block: rows 2
        // to 3 select 45.00 + 10.10 = 55.10 and leave 10.10 to pay.
        const char *geral, *selecionado, *aPagar;
    } casos[] = {
        {1, 5, "175.10", "175.10", "110.10"},
        {2, 3, "175.10", "55.10", "10.10"},
        {5, 5, "175.10", "20.00", "0.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.primeira);
        const TotaisCpagar t = calcularTotais(linhas, c.primeira, c.ultima);
        EXPECT_EQ(t.geral.toString(), c.geral);
        EXPECT_EQ(t.selecionado.toString(), c.selecionado);
        EXPECT_EQ(t.a_pagar.toString(), c.aPagar);
    }
    // The amount is padded on the left to 17 characters, the same width as the totals handed to
    // the printout.
    EXPECT_EQ(totalNoPainel(reaisListagem(1234)), "          1234.00");
}

TEST_F(ListagemCpagarTest, DeletesByKeyWithItsAuditInOneTransaction) {
    mes();
    {
        // The payable is read first and handed over as read. Key 4 exists because mes() has just
        // run, which the dereference needs.
        const ResultadoExclusao r =
            excluirContaPagar(app(), *lerContaPagar(mercado(), 4), "ALUGUEL MARÇO");
        EXPECT_TRUE(r.ok) << r.erro.toStdString();
    }
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR WHERE CHAVEPRIMARIA = 4"), 0);
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR"), 9);
    EXPECT_EQ(txtListagem(auditoria()), txtListagem({"Exclusão da Conta a Pagar ALUGUEL MARÇO"}));

    // With the operator's level and rights lowered, the same call must refuse before it touches
    // either the table or the audit.
    app().state.nivel_operador = 0;
    app().state.direitos_operador_2 = "00000000";
    const ResultadoExclusao negado =
        excluirContaPagar(app(), *lerContaPagar(mercado(), 5), "ALUGUEL ABRIL");
    EXPECT_FALSE(negado.ok);
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR"), 9);
    EXPECT_EQ(auditoria().size(), 1);
}

TEST_F(ListagemCpagarTest, AFailedDeleteLeavesThePayableAndNoAudit) {
    mes();
    // Makes deletes on CPAGAR fail with this text until permitir lifts it. The checks come after
    // that, and the database's own message must reach the caller.
    kv::test::recusar(mercado(), "CPAGAR", "DELETE", "disco cheio");
    const ResultadoExclusao r =
        excluirContaPagar(app(), *lerContaPagar(mercado(), 4), "ALUGUEL MARÇO");
    kv::test::permitir(mercado(), "CPAGAR");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains("disco cheio")) << r.erro.toStdString();
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR WHERE CHAVEPRIMARIA = 4"), 1);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(ListagemCpagarTest, InvoiceKeysComeFromTheDescription) {
    const struct {
        // The name runs from "Forn." to "Ref. NF", wherever "Forn." stands in the text, and the
        // number keeps its leading zeros. Without "Ref. NF" the number is empty; without "Forn."
        // in exactly this case there is no invoice.
        const char* descricao;
        bool nota;
        const char *nome, *numero;
    } casos[] = {
        {"Forn. ATACADO ALFA Ref. NF 123 ", true, "ATACADO ALFA", "123"},
        {"Parc. 1 Forn. BETA LTDA Ref. NF 0045", true, "BETA LTDA", "0045"},
        {"Forn. SEM REFERENCIA", true, "SEM REFERENCIA", ""},
        {"ALUGUEL", false, "", ""},
        {"forn. minusculo Ref. NF 1", false, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        const std::optional<NotaParaVer> n = notaDaDescricao(QString::fromUtf8(c.descricao));
        ASSERT_EQ(n.has_value(), c.nota);
        if (!n) continue;
        EXPECT_EQ(n->nome, QString::fromUtf8(c.nome));
        EXPECT_EQ(n->numero, QString::fromUtf8(c.numero));
        EXPECT_TRUE(n->serie.isEmpty());
    }
}

TEST_F(ListagemCpagarTest, AnOpenPayableReadsBackAsItsGridRow) {
    const qint64 chave =
        contaPagar(mercado(), "2026-03-01", "X", kAluguelListagem, reaisListagem(40));
    // A single arg call fills both places of the key, because QString replaces each occurrence of
    // the same marker.
    EXPECT_EQ(linhaContaPagar(mercado(), chave)->join('|'),
              QString("01/03/2026|X|10.1  ALUGUEL|40.00||||%1||||%1").arg(chave));
    EXPECT_FALSE(linhaContaPagar(mercado(), chave + 1));
}

// The plans of the listing's queries, pinned on SQLite.
TEST_F(ListagemCpagarTest, PeriodForecastAndBoundQueriesUseTheDueDateIndex) {
    // The checks below read SQLite's own plan wording and index choice, which say nothing about
    // the server.
    if (mercado().onServer()) GTEST_SKIP() << "plans are pinned on SQLite";
    const QString de = "2026-03-01";
    const struct {
        // The statements are written out here rather than taken from the listing, so a change to
        // its queries has to be repeated in this table to stay covered.
        const char* sql;
        QVariantList params;
    } casos[] = {
        {"SELECT DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, DATAPAGAMENTO, VALORPAGO, BAIXA, "
         "CHAVEPRIMARIA FROM CPAGAR WHERE DATAVENCIMENTO >= ? AND DATAVENCIMENTO <= ? AND "
         "UPPER(DOCUMENTO) LIKE UPPER(?) ESCAPE '\\' ORDER BY DATAVENCIMENTO, CHAVEPRIMARIA",
         {de, de, "%A%"}},
        {"SELECT DATAVENCIMENTO, VALOR FROM CPAGAR WHERE DATAVENCIMENTO >= ? AND "
         "DATAVENCIMENTO <= ? AND UPPER(DOCUMENTO) = UPPER(?)",
         {de, de, "A"}},
        {"SELECT COALESCE(SUM(VALOR), 0) FROM CPAGAR WHERE DATAVENCIMENTO >= ?", {de}},
        {"SELECT DATAVENCIMENTO FROM CPAGAR WHERE DATAVENCIMENTO > '' ORDER BY DATAVENCIMENTO "
         "DESC LIMIT 1",
         {}},
        {"SELECT DATAVENCIMENTO FROM CPAGAR WHERE DATAVENCIMENTO > '' ORDER BY DATAVENCIMENTO "
         "LIMIT 1",
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        const PlanoConsulta plano = mercado().plano(c.sql, c.params);
        // No table may be read from end to end; the due date has to narrow the search through one
        // of the two indexes accepted below.
        EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
        EXPECT_TRUE(plano.indices.contains("CPAGAR_VENCIMENTO") ||
                    plano.indices.contains("CPAGAR_ABERTAS_VENCIMENTO"))
            << plano.texto.toStdString();
        // SQLite reports a temporary B-tree when it sorts by itself, so its absence shows that the
        // index already delivers the rows in order.
        EXPECT_FALSE(plano.texto.contains("TEMP B-TREE")) << plano.texto.toStdString();
    }
}

class ImpressaoCpagarTest : public ::testing::Test {
protected:
    // The rows are alike except the first, which is settled with 90.00 paid. The number of rows
    // sets the page count, and bloco tells a printed selection from the whole listing.
    static ImpressaoCpagar dados(int linhas, bool bloco) {
        ImpressaoCpagar d;
        // The spaces around the name are deliberate: the expected header has it trimmed.
        d.loja = "  MERCADO DO TESTE ";
        d.titulo = "Listagem Geral de Contas a Pagar";
        d.de = "01/03/2026";
        d.ate = "31/03/2026";
        d.contas = "(Todos)";
        d.hoje = "10/03/2026";
        d.bloco = bloco;
        for (int i = 1; i <= linhas; ++i)
            d.linhas << QStringList{
                "05/03/2026", QString("CONTA %1").arg(i), "10.1  ALUGUEL",
                "100.00",     i == 1 ? "05/03/2026" : "", i == 1 ? "90.00" : ""};
        // Totals arrive as finished text and are printed as given. They fit two rows, 90.00 paid
        // plus 100.00 open, and are not recalculated for longer lists.
        d.total_geral = "           190.00";
        d.total_selecionado = "           190.00";
        d.total_a_pagar = "           100.00";
        d.fim_futuro = "20/05/2026";
        d.total_futuro = "1000.00";
        // The second day has a blank total, and the expected printout has no line for it.
        d.dias = {{"Lançamentos para o dia 01/04/2026", "1003.00"},
                  {"Lançamentos para o dia 02/04/2026", ""}};
        return d;
    }
    static QStringList linhas(const TrabalhoTexto& t) {
        QStringList l;
        for (const TrechoTexto& p : t)
            l << p.texto;
        return l;
    }
    // The header takes eleven lines, so the first row of a page is item 11 of its job; the font
    // checks rely on that index.
    static QStringList cabecalho(int pagina, bool bloco) {
        return {"MERCADO DO TESTE",
                "Listagem Geral de Contas a Pagar",
                "",
                QString("Período de 01/03/2026 até 31/03/2026") +
                    (bloco ? " (Apenas os ítens selecionados)" : ""),
                "Documentos listados : (Todos)",
                "",
                QString("10/03/2026 Pg.: %1").arg(pagina),
                "",
                linhaRegua(),
                "|Vencimento|Descricao                                         |Documento      "
                "     |Valor     |Pago em   |Valor Pago|",
                linhaRegua()};
    }
    // Cells have fixed widths, 50 characters for the description and 10 for each amount, aligned
    // right. Blank cells keep their width so the bars line up.
    static QString linha(int i) {
        return QString("|05/03/2026|%1|10.1  ALUGUEL       |    100.00|%2|%3|")
            .arg(QString("CONTA %1").arg(i).leftJustified(50), i == 1 ? "05/03/2026" : "          ",
                 i == 1 ? "     90.00" : "          ");
    }
};

TEST_F(ImpressaoCpagarTest, AllRowsAreOneJobWithTotalsAndForecast) {
    const std::vector<TrabalhoTexto> t = impressaoCpagar(dados(2, false));
    ASSERT_EQ(t.size(), 1u);
    QStringList esperado = cabecalho(1, false);
    // After the rows come the totals, the future total and the forecast days, separated by rules.
    // The day's text is shortened to its date, and only 01/04 appears because 02/04 has no amount.
    esperado << linha(1) << linha(2) << linhaRegua()
             << "Total Geral R$..." + QString("190.00").rightJustified(17) +
                    "   Total Selecionado R$..." + QString("190.00").rightJustified(17)
             << "-----------------------------------------------------------------> Total a "
                "Pagar R$...     100.00"
             << linhaRegua()
             << "------------------------------------------------------------> Lançamentos "
                "futuros para:20/05/2026"
             << "-------------------------------------------------------------> Total "
                "R$................ 1000.00"
             << linhaRegua()
             << "------------------------------------------------------------------> para "
                "01/04/2026 --->  1003.00"
             << linhaRegua();
    EXPECT_EQ(txtListagem(linhas(t[0])), txtListagem(esperado));

    // Fonts and columns of the header, the rows and the totals.
    const TrabalhoTexto& p = t[0];
    // These indexes follow the expected list above: 0 to 10 are the header, 11 and 12 the rows, 13
    // a rule, 14 the general totals and 15 the total to pay. Another header line or row would
    // shift them.
    EXPECT_EQ(p[0].fonte, "times new roman");
    EXPECT_EQ(p[0].tamanho, 20);
    EXPECT_EQ(p[0].coluna, 3);
    EXPECT_TRUE(p[1].negrito && p[1].italico);
    EXPECT_EQ(p[1].tamanho, 12);
    EXPECT_EQ(p[1].coluna, 4);
    EXPECT_FALSE(p[3].negrito || p[3].italico);
    EXPECT_EQ(p[11].fonte, "courier NEW");
    EXPECT_EQ(p[11].tamanho, 10);
    EXPECT_EQ(p[11].coluna, 4);
    EXPECT_EQ(p[14].coluna, 23);
    EXPECT_TRUE(p[15].negrito);
    EXPECT_FALSE(p.back().negrito);
}

TEST_F(ImpressaoCpagarTest, PagesHold36RowsAndABlockPrintsAJobPerPageWithoutTotals) {
    // One row more than a page holds, so the last one has to open a second page, which for a block
    // is a job of its own.
    std::vector<TrabalhoTexto> t = impressaoCpagar(dados(37, true));
    ASSERT_EQ(t.size(), 2u);
    QStringList primeira = cabecalho(1, true);
    for (int i = 1; i <= 36; ++i)
        primeira << linha(i);
    // A block's page closes with a rule and nothing more; the totals and the forecast belong to
    // the full listing.
    primeira << linhaRegua();
    EXPECT_EQ(txtListagem(linhas(t[0])), txtListagem(primeira));
    EXPECT_EQ(txtListagem(linhas(t[1])),
              txtListagem(cabecalho(2, true) << linha(37) << linhaRegua()));

    // Exactly a page: no empty page after it.
    EXPECT_EQ(impressaoCpagar(dados(36, true)).size(), 1u);
    // All rows: one job, the second page's header inside it.
    t = impressaoCpagar(dados(37, false));
    ASSERT_EQ(t.size(), 1u);
    // Searching for the page number shows that the second header is printed once, inside the
    // single job.
    EXPECT_EQ(linhas(t[0]).count("10/03/2026 Pg.: 2"), 1);
}

} // namespace
