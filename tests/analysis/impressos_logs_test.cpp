/*
 * Checks the text printouts of sales figures at two levels. The plain tests fill the data by hand,
 * call the functions that turn it into print jobs, and compare the joined lines and the font, size
 * and column of single pieces. The window tests record one sale, search it, press the window's own
 * buttons and read back the PDF files that appear in a temporary folder. Small helpers at the top
 * turn jobs into lines and build numbered product rows, and both levels share them. In the window
 * tests the search must come before any printing, because the printouts are compared with the
 * period and hours searched.
 */
#include "analysis/impressos_logs.h"
#include "analysis/menu_financeiro.h"
#include "platform/grid.h"
#include "platform/printers.h"
#include "support/impressora_gravada.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

namespace {

// A job's lines: the texts of a line joined.
QStringList linhas(const TrabalhoTexto& t) {
    // The job is wrapped in a portrait document so that it goes through the same line joining as
    // the documents the recording printer keeps, which lets the two be compared directly.
    return ImpressoraGravada::linhas({{}, 1, QPageLayout::Portrait, t});
}

// The piece of a job that prints this text.
const TrechoTexto* trecho(const TrabalhoTexto& t, const QString& texto) {
    // The match is on the whole text of a piece, leading spaces included, and the first one wins.
    // The pointer leads into the job itself, so the job must outlive it, and callers assert it is
    // not null before reading the font.
    for (const TrechoTexto& p : t)
        if (p.texto == texto) return &p;
    return nullptr;
}

// Gives the title of each job. The sales reports start with an empty line, so the title is at
// index 1; value() yields an empty string for a shorter job, which then fails the comparison
// instead of stopping the run.
QStringList primeiras(const std::vector<TrabalhoTexto>& trabalhos) {
    QStringList t;
    for (const TrabalhoTexto& j : trabalhos)
        t << linhas(j).value(1);
    return t;
}

// Builds rows of code, description, quantity, amount and a fixed last figure, numbered from 1. Row
// 1 is 7891, PRODUTO 1, " 1 ", 1.5, and row 45 is 7935, PRODUTO 45. The spaces round the quantity
// are deliberate input for the trimming and alignment of the lists.
LinhasGrade produtos(int n) {
    LinhasGrade l;
    for (int i = 1; i <= n; ++i)
        l << QStringList{QString::number(7890 + i), QStringLiteral("PRODUTO %1").arg(i),
                         QStringLiteral(" %1 ").arg(i), QStringLiteral("%1.5").arg(i),
                         QStringLiteral("1.2")};
    return l;
}

// The ruler is spelled out here rather than taken from linhaRegua(), so a change of its length or
// character shows up as a failure.
const QString kRegua = QString(117, QChar(0x00AF));
// The store name has a space on both sides, while the pages are expected to begin with the trimmed
// name. The next two dates are the period and the last is the date of issue.
const CabecalhoListagem kCabecalho{QStringLiteral(" MERCADO DO TESTE "),
                                   QStringLiteral("01/03/2026"), QStringLiteral("10/03/2026"),
                                   QStringLiteral("10/03/2026")};

TEST(ImpressosLogsTest, TheTickedBoxesChooseTheReports) {
    const QString vendas = QStringLiteral("Relatório de vendas");
    const QString melhores = QStringLiteral("Relatório dos 20 mais vendidos");
    const QString horas = QStringLiteral("Relatório de vendas por hora  e por dia");
    // Ticking the ABC curve alone also brings the sales report, before the best sellers. Hour and
    // day share one report, so ticking both still gives a single job for them.
    const struct {
        bool grupos, abc, hora, dia;
        QStringList relatorios;
    } casos[] = {{false, false, false, false, {}},
                 {true, false, false, false, {vendas}},
                 {false, true, false, false, {vendas, melhores}},
                 {false, false, true, false, {horas}},
                 {false, false, false, true, {horas}},
                 {true, true, true, true, {vendas, melhores, horas}}};
    for (const auto& c : casos) {
        DadosRelatorioVendas d;
        d.grupos = c.grupos;
        d.curvaAbc = c.abc;
        d.porHora = c.hora;
        d.porDia = c.dia;
        // Comparing whole lists checks the number and order of the jobs as well as their titles;
        // with no box ticked the list must be empty.
        EXPECT_EQ(primeiras(relatoriosVendas(d)), c.relatorios)
            << c.grupos << c.abc << c.hora << c.dia;
    }
}

TEST(ImpressosLogsTest, TheSalesReportLaysOutTheSummaryGroupsAndCheckouts) {
    DadosRelatorioVendas d;
    d.grupos = true;
    d.dataInicial = QStringLiteral("01/03/2026");
    d.dataFinal = QStringLiteral("10/03/2026");
    d.horaInicial = QStringLiteral("00:00");
    d.horaFinal = QStringLiteral("23:59");
    d.emitido = QStringLiteral("10/03/2026 12:00:00");
    // Card first, as GRID10 holds it.
    d.resumo = QStringList{"30", "20.5", "", "1", "100", "151.5", "25.3", "2", "30.25", "121.25"};
    d.grupo = {{"MERCEARIA", "120.00", "79"}, {"BEBIDAS DE TODOS OS TIPOS", "31.50", "21"}};
    d.checkouts = {{" 7", "151.50"}};
    const auto trabalhos = relatoriosVendas(d);
    // A fatal check, because the next line indexes the job and would read past the end of an empty
    // vector.
    ASSERT_EQ(trabalhos.size(), 1u);
    const TrabalhoTexto& t = trabalhos[0];
    // The first two figures change places on paper: the input starts 30, 20.5, and the line starts
    // with Ticket 20.50 and then C.Crédito 30.00. The empty third value prints as 0.00, and the
    // others gain two decimals.
    EXPECT_EQ(
        linhas(t),
        QStringList({"", "Relatório de vendas",
                     "Período: 01/03/2026 - 10/03/2026 entre 00:00 e 23:59 Emitido em "
                     "10/03/2026 12:00:00",
                     "",
                     "   Ticket C.Crédito    Cheque    OUTROS  Dinheiro     Total   % Lucro"
                     "  Cancel.    Lucro    Custo",
                     "    20.50     30.00      0.00      1.00    100.00    151.50     25.30"
                     "     2.00    30.25   121.25",
                     "", "Desempenho dos grupos", " 1 MERCEARIA              120.00    79",
                     " 2 BEBIDAS DE TODOS OS     31.50    21", "Relatório do movim dos Check-outs",
                     "", "Desempenho dos Check-outs", "", " 7        151.50"}));
    // Joined lines carry no formatting, so the pieces themselves are looked up for font, size and
    // column.
    const TrechoTexto* titulo = trecho(t, QStringLiteral("Relatório de vendas"));
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->fonte, "Arial");
    EXPECT_EQ(titulo->tamanho, 18);
    EXPECT_EQ(titulo->coluna, 4);
    const TrechoTexto* grupos = trecho(t, QStringLiteral("Desempenho dos grupos"));
    ASSERT_TRUE(grupos);
    EXPECT_EQ(grupos->fonte, "Courier New");
    EXPECT_EQ(grupos->tamanho, 11);
    EXPECT_TRUE(grupos->sublinhado);
    // The checkout rows end the report, so the last piece of the job belongs to checkout 7.
    const TrechoTexto& caixa = t.back();
    EXPECT_EQ(caixa.coluna, 10);
    EXPECT_EQ(caixa.tamanho, 10);
    EXPECT_TRUE(caixa.sublinhado);
}

TEST(ImpressosLogsTest, TheBestSellerReportPrintsTheRowsThereAreUpToTwenty) {
    // One count below the limit of twenty and one above it: 3 rows must all print, and 25 must
    // stop at 20.
    for (int n : {3, 25}) {
        DadosRelatorioVendas d;
        d.curvaAbc = true;
        d.porValor = produtos(n);
        d.porQuantidade = produtos(1);
        const auto trabalhos = relatoriosVendas(d);
        ASSERT_EQ(trabalhos.size(), 2u);
        // The ABC curve puts the sales report at index 0, so the ranking is job 1.
        const QStringList l = linhas(trabalhos[1]);
        const qsizetype valor = l.indexOf(QStringLiteral("Desempenho por valor"));
        const qsizetype quantidade = l.indexOf(QStringLiteral("Desempenho por quantidade"));
        ASSERT_GE(valor, 0);
        // The rows of the first ranking stand directly between the two titles, so the distance
        // less one is their number. A missing second title gives -1 and fails here too.
        EXPECT_EQ(quantidade - valor - 1, std::min(n, 20)) << n;
        // The ranking prints the amount as the grid holds it, 1.5, whereas the separate lists
        // format theirs to two decimals.
        EXPECT_EQ(
            l[valor + 1],
            QStringLiteral(" 1         7891 PRODUTO 1                    1            1.5   1.2"));
        // After the title of the second ranking, an empty line and its one row.
        EXPECT_EQ(l.size(), quantidade + 3);
        EXPECT_TRUE(l.last().startsWith(QStringLiteral(" 1         7891 PRODUTO 1")));
    }
}

TEST(ImpressosLogsTest, ACodeOrAmountWiderThanItsFieldPrintsWhole) {
    DadosRelatorioVendas d;
    d.curvaAbc = true;
    // Six of the ten figures are given. The four that are absent must print as 0.00, just like the
    // four empty ones.
    d.resumo = QStringList{"", "", "", "", "1234567.89", "1234567.89"};
    // Unlike a long group name, an amount or a code is not cut: the line grows and what follows
    // moves right. A shortened number would still look like a valid one.
    d.grupo = {{"MERCEARIA", "123456.78", "79"}};
    d.checkouts = {{"100", "1234567.89"}};
    d.porValor = {{"7891000100103", "ARROZ 5KG", "12345678.000", "12345678901.50", "100"}};
    d.porQuantidade = d.porValor;
    const auto trabalhos = relatoriosVendas(d);
    ASSERT_EQ(trabalhos.size(), 2u);
    const QStringList vendas = linhas(trabalhos[0]);
    EXPECT_TRUE(vendas.contains(
        "     0.00      0.00      0.00      0.00 1234567.89 1234567.89      0.00     0.00"
        "     0.00     0.00"))
        << vendas.join('\n').toStdString();
    EXPECT_TRUE(vendas.contains(" 1 MERCEARIA            123456.78    79"));
    EXPECT_TRUE(vendas.contains("100    1234567.89"));
    const QStringList melhores = linhas(trabalhos[1]);
    EXPECT_TRUE(melhores.contains(
        " 1 7891000100103 ARROZ 5KG            12345678.000 12345678901.50   100"))
        << melhores.join('\n').toStdString();
    // The 14-digit code is one wider than its column of 13, so the first bar moves one place to
    // the right. The row has four fields, which is enough for this list, and the amount gains its
    // second decimal.
    const auto lista = listagemMaisVendidos(ListagemMaisVendidos::PorValor, kCabecalho,
                                            {{"17891000100103", "ARROZ", "1", "12345678.9"}});
    // Index 6 is the first row, after the six header lines.
    EXPECT_EQ(linhas(lista[0])[6],
              "17891000100103|ARROZ                                   |         1|12345678.90");
}

TEST(ImpressosLogsTest, TheHourAndDayReportPrintsTheFiguresUnderTheirHeadings) {
    DadosRelatorioVendas d;
    d.porHora = true;
    d.horaInicial = QStringLiteral("08:00");
    d.horaFinal = QStringLiteral("20:00");
    d.rotulosHoras = QStringList{"08h", "09h"};
    d.horas = {{"08", "10.00"}, {"09", "25.50"}};
    // The second day is an empty grid row and must leave no line behind.
    d.dias = {{"01/03/2026", "35.50"}, {"", ""}};
    const auto trabalhos = relatoriosVendas(d);
    ASSERT_EQ(trabalhos.size(), 1u);
    const QStringList l = linhas(trabalhos[0]);
    const qsizetype horas = l.indexOf(QStringLiteral("Vendas nos horários"));
    ASSERT_GE(horas, 0);
    // No issue time is set in this data, so the check stops right after "Emitido em ".
    EXPECT_TRUE(l[2].contains(QStringLiteral(" Horário: 08:00 - 20:00 Emitido em ")));
    // Taking everything after the title proves that nothing follows the last day. The hour labels
    // form one line, each right-aligned in six places, and the rows below carry the values.
    EXPECT_EQ(l.mid(horas + 1),
              QStringList({"   08h   09h", "08                 10.00", "09                 25.50",
                           "Vendas nos dias", "01/03/2026         35.50"}));
    const TrechoTexto* rotulos = trecho(trabalhos[0], QStringLiteral("   08h   09h"));
    ASSERT_TRUE(rotulos);
    EXPECT_EQ(rotulos->coluna, 7);
    EXPECT_EQ(rotulos->tamanho, 9);
}

TEST(ImpressosLogsTest, ABestSellerListBreaksItsPagesWithTheirHeaders) {
    // A page that fills up opens the next one at once, so 45 rows by value give a second page with
    // headers and no rows, and 46 put one row there. The limit depends on the list: by quantity
    // and for products not found it is 55, and the new quantity list still holds 54 on one page.
    const struct {
        ListagemMaisVendidos tipo;
        int linhas;
        std::vector<int> porPagina;
    } casos[] = {{ListagemMaisVendidos::PorValor, 3, {3}},
                 {ListagemMaisVendidos::PorValor, 45, {45, 0}},
                 {ListagemMaisVendidos::PorValor, 46, {45, 1}},
                 {ListagemMaisVendidos::PorQuantidadeNova, 54, {54}},
                 {ListagemMaisVendidos::PorQuantidade, 56, {55, 1}},
                 {ListagemMaisVendidos::NaoEncontrados, 55, {55, 0}}};
    for (const auto& c : casos) {
        const auto trabalhos = listagemMaisVendidos(c.tipo, kCabecalho, produtos(c.linhas));
        // Must be fatal, since the loop uses the same index for the jobs and the expected counts.
        ASSERT_EQ(trabalhos.size(), c.porPagina.size()) << c.linhas;
        for (size_t p = 0; p < trabalhos.size(); ++p) {
            const QStringList l = linhas(trabalhos[p]);
            // Store, title, period, rule, heading, rule; the rows; the closing rule.
            ASSERT_EQ(l.size(), 6 + c.porPagina[p] + 1) << c.linhas << " página " << p;
            EXPECT_EQ(l[0], "MERCADO DO TESTE");
            // Pages count from 1 within a list, and each page is a job of its own with the full
            // header.
            EXPECT_EQ(l[2], QStringLiteral("Período de 01/03/2026 até 10/03/2026 Emitido em:"
                                           "10/03/2026 Pg.: %1")
                                .arg(p + 1));
            EXPECT_EQ(l[3], kRegua);
            EXPECT_EQ(l[5], kRegua);
            EXPECT_EQ(l.last(), kRegua);
        }
    }
    EXPECT_EQ(linhaRegua(), kRegua);
    // Without rows there is no job at all, not even a page of headers.
    EXPECT_TRUE(listagemMaisVendidos(ListagemMaisVendidos::PorValor, kCabecalho, {}).empty());
}

TEST(ImpressosLogsTest, EachListHasItsTitleHeadingAndLineLayout) {
    const LinhasGrade linha{{"7891", "ARROZ 5KG", " 12 ", "35.5", "1.2"}};
    // A product not found has no description, so its row holds code, quantity and amount, and the
    // amount is in the third field instead of the fourth.
    const LinhasGrade naoEncontrado{{"7899", " 3 ", "4.5"}};
    const QString quatro = QStringLiteral(
        "Codigo       |Descricao                               |    Quant.|    Valor");
    const QString produto = QStringLiteral(
        "         7891|ARROZ 5KG                               |        12|     35.50");
    // The two quantity lists share title, heading and layout here; the page length is what the
    // test above tells apart.
    const struct {
        ListagemMaisVendidos tipo;
        LinhasGrade linhas;
        QString titulo, cabecalho, linha;
    } casos[] = {{ListagemMaisVendidos::PorValor, linha, "Listagem dos mais vendidos por Valor",
                  quatro, produto},
                 {ListagemMaisVendidos::PorQuantidadeNova, linha,
                  "Listagem dos mais vendidos por Quantidade", quatro, produto},
                 {ListagemMaisVendidos::PorQuantidade, linha,
                  "Listagem dos mais vendidos por Quantidade", quatro, produto},
                 {ListagemMaisVendidos::NaoEncontrados, naoEncontrado,
                  "Listagem dos códigos dos produtos não encontrados",
                  "Codigo       |    Quant.|     Valor", "         7899|         3|      4.50"}};
    for (const auto& c : casos) {
        const auto trabalhos = listagemMaisVendidos(c.tipo, kCabecalho, c.linhas);
        ASSERT_EQ(trabalhos.size(), 1u);
        const QStringList l = linhas(trabalhos[0]);
        EXPECT_EQ(l[1], c.titulo);
        EXPECT_EQ(l[4], c.cabecalho);
        EXPECT_EQ(l[6], c.linha);
        // From here the indexes count pieces of the job, while those of l count joined lines.
        const TrabalhoTexto& t = trabalhos[0];
        EXPECT_EQ(t[0].fonte, "Times New Roman");
        EXPECT_EQ(t[0].tamanho, 20);
        EXPECT_EQ(t[0].coluna, 3);
        EXPECT_TRUE(t[1].negrito && t[1].italico);
        EXPECT_EQ(t[1].tamanho, 12);
        EXPECT_EQ(t[1].coluna, 4);
        EXPECT_FALSE(t[2].negrito || t[2].italico);
        EXPECT_EQ(t[2].fonte, "Courier New");
        EXPECT_EQ(t[2].tamanho, 10);
        EXPECT_EQ(t[6].coluna, 4);
    }
    // The heading stands over the columns it names.
    EXPECT_EQ(casos[3].cabecalho.size(), casos[3].linha.size());
    // The search starts at 14 to skip the bar that closes the 13-place code column, so it compares
    // the bar after the description.
    EXPECT_EQ(quatro.indexOf('|', 14), produto.indexOf('|', 14));
}

TEST(ImpressosLogsTest, EachJobIsADocumentAndARefusedOneIsSkipped) {
    // The printer is built on this list of printers, so the list is declared first and is
    // destroyed after it.
    Impressoras impressoras(QStringList{QStringLiteral("Laser")}, QStringLiteral("Laser"));
    ImpressoraGravada impressora(impressoras);
    const auto trabalhos =
        listagemMaisVendidos(ListagemMaisVendidos::PorValor, kCabecalho, produtos(46));
    // The refusal applies to the next document alone: page 1 is lost, page 2 still goes out, and
    // the result is false with this text as the error.
    impressora.falharProximo = QStringLiteral("sem papel");
    QString erro;
    EXPECT_FALSE(enviarTrabalhos(impressora, trabalhos, &erro));
    EXPECT_EQ(erro, "sem papel");
    ASSERT_EQ(impressora.documentos.size(), 1u);
    EXPECT_TRUE(ImpressoraGravada::linhas(impressora.documentos[0])[2].endsWith("Pg.: 2"));
    EXPECT_EQ(ImpressoraGravada::linhas(impressora.documentos[0]), linhas(trabalhos[1]));

    // The refusal is used up by now, so both pages go out and the record grows from one document
    // to three.
    EXPECT_TRUE(enviarTrabalhos(impressora, trabalhos, &erro));
    EXPECT_EQ(impressora.documentos.size(), 3u);
}

// The window's printouts after a search of the month, to PDF files on A4.
class ImpressosJanelaTest : public MenuFinanceiroLogs {
protected:
    void SetUp() override {
        MenuFinanceiroLogs::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it has to be asked for
        // here before the application is used.
        if (HasFatalFailure()) return;
        // The list of printers is replaced first because the PDF printer on the next statement is
        // built from it. Jobs sent to that printer land in the folder as Laser-1.pdf, Laser-2.pdf
        // and so on.
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{QStringLiteral("Laser")},
                                                            QStringLiteral("Laser")));
        app().usarImpressora(std::make_unique<ImpressoraQt>(app().impressoras(), pasta.path(),
                                                            QPageSize(QPageSize::A4)));
        LinhaLog l;
        l.data = QDate(2026, 3, 10);
        l.codigo = QString::fromLatin1(kArroz);
        l.descricao = QStringLiteral("ARROZ 5KG");
        l.grupo = QStringLiteral("MERCEARIA");
        l.preco = l.total = Money::fromCents(2500);
        l.quantidade = 1;
        // The sale must be recorded before the search below, which is what fills the window's
        // figures.
        gravarMes({l});
        w = abrir();
        ASSERT_TRUE(w);
        // Printed grids go to this fixed name, which lets the tests tell them from the text jobs.
        w->setDestinoImpressao(pasta.filePath(QStringLiteral("grade.pdf")));
        // Runs the search with the dates and hours the window opened with: 10/03/2026, from 00:00
        // to 23:59. The printouts must keep to these values whatever is typed later.
        w->Command1[0]->click();
    }

    // Sorting by name is case-sensitive, so Laser-1.pdf comes before grade.pdf in the expected
    // lists. The order says nothing about which was printed first.
    QStringList pdfs() const {
        return QDir(pasta.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    // Runs of spaces and line breaks collapse to one space, so expected texts are written with
    // single spaces even where the paper has padded columns.
    QString texto(const QString& arquivo) {
        return textoDoPdf(pasta.filePath(arquivo)).simplified();
    }

    QTemporaryDir pasta;
    listLOG* w = nullptr;
};

TEST_F(ImpressosJanelaTest, TheSummaryShowsTheStoreThePeriodAndNotTheLastColumn) {
    // Messages from the set-up are dropped, so the check below sees just those raised by printing.
    dialogos().clear();
    // Changes the dates on the panel after the search, without searching again.
    w->GRID2->setRowTexts(1, {QStringLiteral("01/01/2026"), QStringLiteral("01/01/2026")});
    w->Command1[7]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    ASSERT_EQ(pdfs(), QStringList{"grade.pdf"});
    const QString t = texto(QStringLiteral("grade.pdf"));
    EXPECT_TRUE(t.contains(QStringLiteral("MERCADO DO TESTE"))) << t.toStdString();
    // The searched period, not what the panel holds now.
    EXPECT_TRUE(t.contains(QStringLiteral("Período: 10/03/2026 - 10/03/2026 entre 00:00 e 23:59")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Lucro")));
    EXPECT_FALSE(t.contains(QStringLiteral("Custo")));
}

TEST_F(ImpressosJanelaTest, NothingTickedAndNothingSelectedPrintsNothing) {
    for (QCheckBox* c : w->Check4)
        c->setChecked(false);
    w->Command1[2]->click();
    EXPECT_TRUE(pdfs().isEmpty());
    // Likewise a list without a selected block.
    w->GRID5->setMaxRows(2);
    w->GRID5->setRowTexts(1, produtos(1).first());
    w->Command2[0]->click();
    EXPECT_TRUE(pdfs().isEmpty());
}

TEST_F(ImpressosJanelaTest, TheSalesButtonPrintsTheSelectionThenTheReports) {
    for (QCheckBox* c : w->Check4)
        c->setChecked(false);
    w->Check4[0]->setChecked(true);
    // The block is first row, first column, last row, last column, counted from 1; here it is the
    // whole first row.
    w->grid1->selectBlock({1, 1, 1, w->grid1->maxCols()});
    w->Command1[2]->click();
    // One click gives two outputs: the selected rows through the grid's own printing and the
    // ticked report as a text job.
    ASSERT_EQ(pdfs(), QStringList({"Laser-1.pdf", "grade.pdf"}));
    const QString grade = texto(QStringLiteral("grade.pdf"));
    // The missing space in "entre00:00" belongs to the expected text and is compared as it stands.
    EXPECT_TRUE(grade.contains(
        QStringLiteral("Relativo a 10/03/2026 até 10/03/2026 entre00:00 e 23:59 emitido em")))
        << grade.toStdString();
    EXPECT_TRUE(grade.contains(QStringLiteral("ARROZ 5KG")));
    const QString relatorio = texto(QStringLiteral("Laser-1.pdf"));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("Relatório de vendas")))
        << relatorio.toStdString();
    EXPECT_TRUE(relatorio.contains(QStringLiteral("Desempenho dos grupos")));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("1 MERCEARIA 25.00")));
}

TEST_F(ImpressosJanelaTest, ThePrintoutsShowThePeriodAndHoursTheFiguresWereSearchedWith) {
    abrirJanela(w);
    digitarNaCelula(w->grid3, 1, 1, QStringLiteral("08:00"));
    digitarNaCelula(w->grid3, 1, 2, QStringLiteral("12:00"));
    digitarNaCelula(w->GRID2, 1, 1, QStringLiteral("01/01/2026"));
    // Confirms that the cells took the typed values. Otherwise the checks below would pass with
    // the panel still showing the searched ones.
    ASSERT_EQ(w->grid3->text(1, 1), "08:00");
    ASSERT_EQ(w->GRID2->text(1, 1), "01/01/2026");
    for (QCheckBox* c : w->Check4)
        c->setChecked(false);
    w->Check4[0]->setChecked(true);
    // Box 0 brings the sales report and box 3 the hour and day report, which become Laser-1 and
    // Laser-2.
    w->Check4[3]->setChecked(true);
    w->grid1->selectBlock({1, 1, 1, w->grid1->maxCols()});
    clicar(w, QStringLiteral("&Imprimir listagem das vendas"));
    ASSERT_EQ(pdfs(), QStringList({"Laser-1.pdf", "Laser-2.pdf", "grade.pdf"}));
    EXPECT_TRUE(texto(QStringLiteral("grade.pdf"))
                    .contains(QStringLiteral("Relativo a 10/03/2026 até 10/03/2026 entre00:00 e "
                                             "23:59")));
    EXPECT_TRUE(texto(QStringLiteral("Laser-1.pdf"))
                    .contains(QStringLiteral("Período: 10/03/2026 - 10/03/2026 entre 00:00 e "
                                             "23:59 Emitido em")));
    const QString horas = texto(QStringLiteral("Laser-2.pdf"));
    EXPECT_TRUE(horas.contains(QStringLiteral("Período: 10/03/2026 - 10/03/2026 Horário: 00:00 - "
                                              "23:59")))
        << horas.toStdString();
    // Likewise the best-seller lists of the search.
    w->GRID5->selectBlock({1, 1, 1, 5});
    clicarAba(w, QStringLiteral("Mais vendidos"));
    w->Command2[0]->click();
    const QString lista = texto(QStringLiteral("Laser-3.pdf"));
    EXPECT_TRUE(lista.contains(QStringLiteral("Período de 10/03/2026 até 10/03/2026 Emitido em:")))
        << lista.toStdString();
}

TEST_F(ImpressosJanelaTest, AListPrintsTheSelectedBlockPageByPage) {
    const LinhasGrade linhas = produtos(46);
    // The grid needs its 46 rows before they are filled; its rows count from 1 and the list from
    // 0, hence r + 1.
    w->GRID5->setMaxRows(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r)
        w->GRID5->setRowTexts(r + 1, linhas[r]);
    // All 46 rows are selected, one more than a page by value holds, so two files are expected.
    w->GRID5->selectBlock({1, 1, 46, 5});
    w->Command2[0]->click();
    ASSERT_EQ(pdfs(), QStringList({"Laser-1.pdf", "Laser-2.pdf"}));
    const QString p1 = texto(QStringLiteral("Laser-1.pdf"));
    EXPECT_TRUE(p1.contains(QStringLiteral("Listagem dos mais vendidos por Valor")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Período de 10/03/2026 até 10/03/2026 Emitido "
                                           "em:10/03/2026 Pg.: 1")))
        << p1.toStdString();
    // The last row of the first page is 45, with code 7890 + 45 = 7935; row 46 with 7936 opens the
    // second.
    EXPECT_TRUE(p1.contains(QStringLiteral("7935|PRODUTO 45")));
    const QString p2 = texto(QStringLiteral("Laser-2.pdf"));
    EXPECT_TRUE(p2.contains(QStringLiteral("Pg.: 2")));
    EXPECT_TRUE(p2.contains(QStringLiteral("7936|PRODUTO 46")));
    // The description is padded before its bar, so a space would follow "PRODUTO 45" if the row
    // were repeated on this page.
    EXPECT_FALSE(p2.contains(QStringLiteral("PRODUTO 45 ")));
}

} // namespace
