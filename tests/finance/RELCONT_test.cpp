/*
 * Checks the accounting report window, which lists payables on one tab and paid entries on the
 * other, each as a summary grid above a detail grid. SetUp fills the account, payable and cash
 * flow tables; a test then sets the period and accounts with escolher, clicks a search button and
 * reads the grids. Printing and exporting work on what the searches left in the grids, so both
 * searches must run before those buttons are used. Output is read back from its real form: PDF
 * text, the matrix printer's text file or the exported workbook. The expected totals all derive
 * from the amounts in SetUp, so changing one there affects several tests.
 */
#include "finance/RELCONT.h"
#include "finance/financeiro_fixture.h"
#include "platform/money.h"
#include "platform/printers.h"
#include "platform/xlsx_reader.h"
#include "support/arquivos_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace kv::test {
namespace {

// The title carries the day, so it matches only while the application's date under this fixture is
// 10/03/2026. The print tests reuse it as the expected heading.
const QString kCaption = QStringLiteral("Relatório contábil - 10/03/2026");

class RELCONTTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        // The only printer, and the default one, is named after the PDF path. This lets the matrix
        // test verify that no PDF was written when printing takes the other way.
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{pdf()}, pdf()));
        FinanceiroFixture::SetUp();
        // Only the first element names std::pair; the compiler deduces the list type from it and
        // converts the other braces. Code 9.9, used by a payable below, is deliberately not among
        // the accounts.
        for (const auto& [codigo, nome] : {std::pair{"1", "ALUGUEL"},
                                           {"1.1", "AGUA"},
                                           {"2", "PESSOAL"},
                                           {"2.1", "SALARIOS"},
                                           {"3.1", "BANCO"}})
            mercado().exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, ?)"),
                           {QString::fromLatin1(codigo), QString::fromLatin1(nome)});
        // Two payables share day and account, so the summary must merge them into 1200 while the
        // detail keeps both. All five add up to 6335.
        apagar("2026-03-05", "ALUGUEL MARCO", "1", "ALUGUEL", 1000);
        apagar("2026-03-05", "ALUGUEL GARAGEM", "1", "ALUGUEL", 200);
        apagar("2026-03-02", "CONTA AGUA", "1.1", "AGUA", 80);
        apagar("2026-03-05", "FOLHA", "2", "PESSOAL", 5000);
        apagar("2026-03-08", "AVULSO", "9.9", "OUTRA", 55);
        // These add up to 2929. The descriptions vary on purpose: most name the account after
        // "Doc.", one carries just the code there, and AJUSTE MANUAL has no such part although its
        // row has code 2.1.
        pago("2026-03-02", "Pg. :CONTA AGUA Doc.1.1   AGUA C/Conta: 1 em 02/03/2026", "1.1", 80);
        pago("2026-03-05", "Pg. :ALUGUEL MARCO Doc.1     ALUGUEL C/Conta: 1 em 05/03/2026", "1",
             1000);
        pago("2026-03-07", "Pg. :SALARIO JOAO Doc.2.1   SALARIOS C/Conta: 1 em 07/03/2026", "2.1",
             1500);
        pago("2026-03-08", "AJUSTE MANUAL", "2.1", 99);
        pago("2026-03-09", "Pg: TRANSFERENCIA Doc.3.1 C/Conta 1 em 09/03/2026", "3.1", 250);
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("RELCONT"));
        FinanceiroFixture::TearDown();
    }

    QString pdf() const { return store.programFolder() + QStringLiteral("/relcont.pdf"); }

    void apagar(const char* vencimento, const char* descricao, const char* codigo, const char* nome,
                qint64 reais) {
        // DOCUMENTO is the code padded to five characters, a blank and the name, so 1.1 with AGUA
        // becomes "1.1   AGUA", the same shape as a line of the account list. CODIGO_CONTA takes
        // the bare code.
        mercado().exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, "
                                      "VALOR, CODIGO_CONTA) VALUES (?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(vencimento), QString::fromLatin1(descricao),
                        QString::fromLatin1(codigo).leftJustified(5) + QLatin1Char(' ') +
                            QString::fromLatin1(nome),
                        Money::fromReais(reais).toDb(), QString::fromLatin1(codigo)});
    }
    // The last column is fixed at 0, and rows written that way are the ones the paid tab lists.
    void pago(const char* data, const char* descricao, const char* codigo, qint64 reais) {
        mercado().exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, "
                                      "SAIDAENTRADA) VALUES (?, ?, ?, ?, 0)"),
                       {QString::fromLatin1(data), QString::fromLatin1(descricao),
                        Money::fromReais(reais).toDb(), QString::fromLatin1(codigo)});
    }

    RELCONT* abrir() {
        // Shown directly by name; the way through the finance menu has its own test at the end.
        app().windows().show(QStringLiteral("RELCONT"));
        return janela<RELCONT>(QStringLiteral("RELCONT"));
    }
    // The period typed, and the items whose codes are given selected (none: every item).
    static void escolher(RELCONT* w, const QStringList& codigos = {},
                         const QString& de = QStringLiteral("01/03/2026"),
                         const QString& ate = QStringLiteral("31/03/2026")) {
        w->Text1[0]->setText(de);
        w->Text1[1]->setText(ate);
        if (codigos.isEmpty()) {
            w->Command2[0]->click();
            return;
        }
        // The selection is cleared first, so exactly the given codes end up selected. A code that
        // is not in the list selects nothing, which the test of the checks uses to get an empty
        // choice.
        w->Command2[1]->click();
        // The first five characters, trimmed, are compared whole, so "1" picks "1     ALUGUEL" but
        // not "1.1   AGUA".
        for (int i = 0; i < w->List1->count(); ++i)
            if (codigos.contains(w->List1->item(i)->text().left(5).trimmed()))
                w->List1->item(i)->setSelected(true);
    }
    static void sair(QWidget* campo) {
        QFocusEvent saida(QEvent::FocusOut);
        QCoreApplication::sendEvent(campo, &saida);
    }
    // One page of a matrix printout on 80 columns, printed on 10/03/2026.
    static QByteArray pagina(const QByteArray& titulo, const QByteArray& cabecalho,
                             const QList<QByteArray>& linhas) {
        QByteArray p;
        auto linha = [&p](const QByteArray& l) { p += l + "\r\n"; };
        linha("10/03/2026 - " + titulo);
        linha("");
        linha(cabecalho);
        // The rule is 70 characters wide and leaves room for the page number at its right end.
        linha(QByteArray(70, '=') + " P. 0001");
        for (const QByteArray& l : linhas)
            linha(l);
        linha(QByteArray(79, '='));
        // Rows and filler lines together make 61, so with four heading lines and the closing rule
        // a page has 66 lines whatever it lists. Filler lines hold one blank, unlike the empty
        // second heading line, and the comparison tells them apart.
        for (qsizetype i = 0; i < 61 - linhas.size(); ++i)
            linha(" ");
        return p;
    }
    QByteArray impresso() {
        return conteudoArquivo(store.driveC() + QStringLiteral("/TVL/IMPRESSO.TXT"));
    }
};

TEST_F(RELCONTTest, OpensOnThePaidTabWithEveryExpenseAccountListed) {
    RELCONT* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), kCaption);
    EXPECT_EQ(w->SSTab1->currentIndex(), 1);
    EXPECT_EQ(w->SSTab1->tabText(0), "Contas a pagar");
    EXPECT_EQ(w->SSTab1->tabText(1), "Contas pa&gas");
    QStringList itens;
    for (int i = 0; i < w->List1->count(); ++i)
        itens << w->List1->item(i)->text();
    EXPECT_EQ(itens, (QStringList{"1     ALUGUEL", "1.1   AGUA", "2     PESSOAL", "2.1   SALARIOS",
                                  "3.1   BANCO"}));
    // Several accounts can be chosen together only in this mode; the selections made by escolher
    // depend on it.
    EXPECT_EQ(w->List1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(w->List1->font().pointSizeF(), 9.75);
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_EQ(w->Option1[1]->text(), "Conta e data");
    // The ampersands count: "Pesq&uisar" and "Pesquisar" are the search buttons of different tabs,
    // and the test by keys finds them by these texts. The export captions occur twice, so those
    // buttons are reached by member instead.
    for (const auto& [botao, texto] : {std::pair{w->Command1[0], "Pesq&uisar"},
                                       {w->Command1[2], "Imprimir"},
                                       {w->Command1[3], "&Imprimir abaixo"},
                                       {w->Command1[4], "&Sair"},
                                       {w->Command3[0], "Pesquisar"},
                                       {w->Command3[1], "<<p/Excel"},
                                       {w->Command3[2], "Imp&rimir"},
                                       {w->Command3[3], "Im&primir abaixo"},
                                       {w->Command3[4], "abaixo p/Excel"},
                                       {w->Command3[5], "<<p/Excel"},
                                       {w->Command3[6], "abaixo p/Excel"},
                                       {w->Command2[0], "&Todas"},
                                       {w->Command2[1], "Nen&huma"}})
        EXPECT_EQ(botao->text(), QString::fromUtf8(texto));
    // Row 0 of a grid holds the column titles; data starts at row 1.
    EXPECT_EQ(w->grid3->text(0, 2), "Código");
    EXPECT_EQ(w->GRID4->text(0, 5), "Descrição");
}

TEST_F(RELCONTTest, TheChecksComeInOrderBeforeAnySearch) {
    RELCONT* w = abrir();
    ASSERT_NE(w, nullptr);
    for (QPushButton* pesquisar : {w->Command1[0], w->Command3[0]}) {
        dialogos().clear();
        // No account is chosen and the first date is missing, yet only the message about the dates
        // may come, which fixes the order of the checks.
        w->Command2[1]->click();
        w->Text1[0]->clear();
        w->Text1[1]->setText("31/03/2026");
        pesquisar->click();
        ASSERT_EQ(dialogos().messages.size(), 1);
        const Dialogs::Message& m = dialogos().messages.first();
        EXPECT_EQ(m.text, "Preciso das datas para pesquisar.");
        EXPECT_TRUE(m.title.isEmpty());
        EXPECT_EQ(m.icon, Dialogs::Icon::None);
        EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);

        // A reversed period empties both fields, without a word.
        w->Text1[0]->setText("10/03/2026");
        w->Text1[1]->setText("01/03/2026");
        pesquisar->click();
        // Still the one message from before, so the reversed period raised none, and the missing
        // account was not reported either.
        EXPECT_EQ(dialogos().messages.size(), 1);
        EXPECT_TRUE(w->Text1[0]->text().isEmpty());
        EXPECT_TRUE(w->Text1[1]->text().isEmpty());
        EXPECT_EQ(w->focusWidget(), w->Text1[0]);

        // 9.9 is not in the list, so the period is now good and nothing is selected; only this
        // leads to the message about accounts.
        escolher(w, {"9.9"});
        pesquisar->click();
        EXPECT_EQ(dialogos().texts().last(),
                  "Precisa selecionar ao menos uma conta na listagem ao lado");
        // Neither tab may have rows after the refused searches, and a sum of zero covers both.
        EXPECT_EQ(w->GRID1->maxRows() + w->grid3->maxRows(), 0);
    }

    // Leaving a date field normalises it; what is no date is emptied.
    w->Text1[0]->setText("050326");
    sair(w->Text1[0]);
    EXPECT_EQ(w->Text1[0]->text(), "05/03/2026");
    // A day that does not exist is cleared on leaving the field, whereas the short form above is
    // completed to 05/03/2026.
    w->Text1[1]->setText("31/02/2026");
    sair(w->Text1[1]);
    EXPECT_TRUE(w->Text1[1]->text().isEmpty());
}

TEST_F(RELCONTTest, SearchesFillSummaryAndDetailWithTheTotalRowActive) {
    RELCONT* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w);
    w->Command1[0]->click();
    // Every item chosen: the payable of the unlisted code 9.9 shows too.
    EXPECT_EQ(linhasDaGrade(*w->GRID1),
              (QStringList{"02/03/2026|1.1   AGUA|80.00", "05/03/2026|1     ALUGUEL|1200.00",
                           "05/03/2026|2     PESSOAL|5000.00", "08/03/2026|9.9   OUTRA|55.00",
                           "|TOTAL|6335.00"}));
    EXPECT_EQ(linhasDaGrade(*w->grid2).last(), "||TOTAL|6335.00");
    // Five payables and the total row. The summary has one row fewer because the two rents of
    // 05/03 are merged.
    EXPECT_EQ(w->grid2->maxRows(), 6);
    for (Grid* g : {w->GRID1, w->grid2}) {
        // The cursor ends on the total, which brings the end of a long list into view.
        EXPECT_EQ(g->activeRow(), g->maxRows());
        EXPECT_EQ(g->activeCol(), g->maxCols());
    }
    EXPECT_TRUE(dialogos().messages.isEmpty());

    // All but one: one search per chosen account, exact codes only.
    w->List1->item(4)->setSelected(false);
    w->Command3[0]->click();
    // 1000 + 80 + 1500 = 2580. The 99 of AJUSTE MANUAL is not in this result, although it does
    // count in the search over all accounts, whose total is 2929.
    EXPECT_EQ(linhasDaGrade(*w->grid3),
              (QStringList{"05/03/2026|1|ALUGUEL|1000.00", "02/03/2026|1.1|AGUA|80.00",
                           "07/03/2026|2.1|SALARIOS|1500.00", "||TOTAL|2580.00"}));
    EXPECT_EQ(linhasDaGrade(*w->GRID4).at(2),
              "07/03/2026|2.1|SALARIOS|1500.00|Pg. :SALARIO JOAO Doc.2.1   SALARIOS C/Conta: 1 em "
              "07/03/2026");
    EXPECT_EQ(w->GRID4->activeRow(), 4);
    // Column 4 is the amount. This grid has the description in a fifth column, so here the cursor
    // does not stop in the last one.
    EXPECT_EQ(w->GRID4->activeCol(), 4);

    // "Conta e data".
    w->Option1[1]->setChecked(true);
    w->Command2[0]->click();
    w->Command3[0]->click();
    // Account 2.1 appears twice because its entries of 07/03 and 08/03 are different days and are
    // not merged. The empty last entry is the code cell of the total row.
    EXPECT_EQ(colunaDaGrade(*w->grid3, 2), (QStringList{"1", "1.1", "2.1", "2.1", "3.1", ""}));
}

TEST_F(RELCONTTest, AClickOnASummaryRowFindsItsFirstDetailRow) {
    RELCONT* w = abrir();
    ASSERT_NE(w, nullptr);
    escolher(w);
    w->Command1[0]->click();
    w->Command3[0]->click();
    // In the payables, summary row 2 stands for the two rents in detail rows 2 and 3 and must lead
    // to the first, which moves PESSOAL from summary row 3 to detail row 4. In the paid grids, row
    // 4 is 2.1 on 08/03 and must not stop at row 3, the same code one day earlier.
    const struct {
        Grid* resumo;
        Grid* detalhe;
        int linha;
        int esperada;
    } casos[] = {{w->GRID1, w->grid2, 2, 2},
                 {w->GRID1, w->grid2, 3, 4},
                 {w->grid3, w->GRID4, 4, 4},
                 {w->grid3, w->GRID4, 1, 1}};
    for (const auto& c : casos) {
        // The detail cursor is parked on its total row first, so a click that moved nothing would
        // be noticed.
        c.detalhe->setActiveCell(c.detalhe->maxRows(), 2);
        c.resumo->setActiveCell(c.linha, 2);
        emit c.resumo->cellClicked(c.linha, 2);
        EXPECT_EQ(c.detalhe->activeRow(), c.esperada) << c.linha;
        // The row found must agree in both date and account, as neither is enough alone.
        EXPECT_EQ(c.detalhe->text(c.esperada, 1), c.resumo->text(c.linha, 1));
        EXPECT_EQ(c.detalhe->text(c.esperada, 2), c.resumo->text(c.linha, 2));
    }
}

TEST_F(RELCONTTest, EachPrintButtonPrintsItsGridUnderItsOwnHeader) {
    RELCONT* w = abrir();
    ASSERT_NE(w, nullptr);
    w->setDestinoImpressao(pdf());
    escolher(w, {"1", "3.1"});
    w->Command1[0]->click();
    w->Command3[0]->click();
    // The words "Contas pagas" stand in the title for the paid summary but on the store's line for
    // the paid detail. The line text is one that tells a detail from its summary, such as ALUGUEL
    // GARAGEM.
    const struct {
        QPushButton* botao;
        const char* loja;
        QString titulo;
        const char* linha;
    } casos[] = {
        {w->Command1[2], "MERCADO DO TESTE Contas a pagar", kCaption, "ALUGUEL"},
        {w->Command1[3], "MERCADO DO TESTE Contas a pagar", kCaption, "ALUGUEL GARAGEM"},
        {w->Command3[2], "MERCADO DO TESTE", kCaption + " Contas pagas", "BANCO"},
        {w->Command3[3], "MERCADO DO TESTE Contas pagas", kCaption, "TRANSFERENCIA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao->objectName().toStdString());
        // Removed before each click, so that a button that prints nothing cannot pass on the
        // previous button's file.
        QFile::remove(pdf());
        c.botao->click();
        const QString texto = textoDoPdf(pdf());
        for (const QString& trecho : {QString::fromUtf8(c.loja), c.titulo,
                                      QString::fromUtf8(c.linha), QStringLiteral("TOTAL")})
            EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n"
                                                << texto.toStdString();
        // The shared application state keeps the title of the last printout, so it has to change
        // along with the button.
        EXPECT_EQ(app().state.form_chamador, c.titulo);
    }
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join(';').toStdString();
    // No external program is started on this path, in contrast to the matrix layout.
    EXPECT_TRUE(processos.runs.isEmpty());
}

TEST_F(RELCONTTest, Item51SendsEachGridToItsMatrixLayout) {
    RELCONT* w = abrir();
    ASSERT_NE(w, nullptr);
    // The list counts from 0, so index 50 is item 51. With "s" there, the print buttons write the
    // matrix text instead of using the PDF printer.
    app().state.itens_configuracao[50] = QStringLiteral("s");
    escolher(w, {"1", "3.1"});
    w->Command1[0]->click();
    w->Command3[0]->click();
    const QByteArray tres = "DATA           CONTA                VALOR      ";
    // In the layout with four columns the description is cut to 20 characters: "Pg. :ALUGUEL MARCO
    // Doc.1 ..." prints as "Pg. :ALUGUEL MARCO D", followed by a blank and the amount.
    const QByteArray quatro = "DATA           CONTA                DESCRICAO            VALOR     ";
    // The expected text is compared byte for byte, so trailing blanks in these rows matter. TOTAL
    // stands under the description in the payable detail but under the account in the paid detail,
    // following the grids.
    const struct {
        QPushButton* botao;
        QByteArray titulo;
        QByteArray cabecalho;
        QList<QByteArray> linhas;
    } casos[] = {
        {w->Command1[2],
         "Relatorio contabil - 10/03/2026",
         tres,
         {"05/03/2026     1     ALUGUEL        1200.00   ",
          "               TOTAL                1200.00   "}},
        {w->Command1[3],
         "Relatorio contabil - 10/03/2026",
         quatro,
         {"05/03/2026     1     ALUGUEL        ALUGUEL MARCO        1000.00  ",
          "05/03/2026     1     ALUGUEL        ALUGUEL GARAGEM      200.00   ",
          "                                    TOTAL                1200.00  "}},
        // The paid grids: date, account name, (description,) amount.
        {w->Command3[2],
         "Relatorio contabil - 10/03/2026 Contas pagas",
         tres,
         {"05/03/2026     ALUGUEL              1000.00   ",
          "09/03/2026     BANCO                250.00    ",
          "               TOTAL                1250.00   "}},
        {w->Command3[3],
         "Relatorio contabil - 10/03/2026",
         quatro,
         {"05/03/2026     ALUGUEL              Pg. :ALUGUEL MARCO D 1000.00  ",
          "09/03/2026     BANCO                Pg: TRANSFERENCIA Do 250.00   ",
          "               TOTAL                                     1250.00  "}},
    };
    int execucoes = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao->objectName().toStdString());
        c.botao->click();
        // The whole file is compared, so each printout must replace the one before it and not be
        // appended.
        EXPECT_EQ(impresso().toStdString(), pagina(c.titulo, c.cabecalho, c.linhas).toStdString());
        // One more process run per button: a click sends its text exactly once.
        EXPECT_EQ(processos.runs.size(), ++execucoes);
    }
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(RELCONTTest, EachGridGoesToItsWorkbook) {
    RELCONT* w = abrir();
    ASSERT_NE(w, nullptr);
    // A workbook that is not the program's own lies in the data folder during the exports and must
    // still be there at the end.
    QFile alheio(store.data(QStringLiteral("PLANILHA DO DONO.xls")));
    ASSERT_TRUE(alheio.open(QIODevice::WriteOnly));
    alheio.write("x");
    alheio.close();
    escolher(w, {"1", "3.1"});
    w->Command1[0]->click();
    w->Command3[0]->click();
    // The summary and the detail of a tab export under the same file name, so each workbook has to
    // be read before the next button is clicked. Differing titles, columns and row counts show
    // which of the two it holds.
    const struct {
        QPushButton* botao;
        const char* arquivo;
        QStringList titulos;
        int linhas;      // grid rows, the total row included
        int valores;     // the amount column
        QString segunda; // row 3, column 2
        double total;
    } casos[] = {
        {w->Command3[5],
         "ct_a_pg_de_01032026_a_31032026_mercado_do_teste.xlsx",
         {"Data", "Conta", "Valores"},
         2,
         3,
         "1     ALUGUEL",
         1200},
        {w->Command3[6],
         "ct_a_pg_de_01032026_a_31032026_mercado_do_teste.xlsx",
         {"Data", "Conta", "Descrição", "Valores"},
         3,
         4,
         "1     ALUGUEL",
         1200},
        {w->Command3[1],
         "ct_pg_de_01032026_a_31032026_mercado_do_teste.xlsx",
         {"Data", "Código", "Conta", "Valores"},
         3,
         4,
         "1",
         1250},
        {w->Command3[4],
         "ct_pg_de_01032026_a_31032026_mercado_do_teste.xlsx",
         {"Data", "Código", "Conta", "Valores", "Descrição"},
         3,
         4,
         "1",
         1250},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao->objectName().toStdString());
        dialogos().clear();
        processos.opened.clear();
        c.botao->click();
        EXPECT_EQ(dialogos().texts(), QStringList{"Pronto..."});
        ASSERT_EQ(processos.opened.size(), 1);
        EXPECT_EQ(QFileInfo(processos.opened.first()).fileName(), QString::fromLatin1(c.arquivo));
        const std::optional<XlsxWorkbook> wb = readXlsx(processos.opened.first());
        ASSERT_TRUE(wb);
        // The sheet is named after the period, both dates without separators.
        const XlsxSheet* s = wb->sheet(QStringLiteral("01032026_31032026"));
        ASSERT_TRUE(s);
        for (int i = 0; i < c.titulos.size(); ++i)
            EXPECT_EQ(s->cell(1, i + 1), c.titulos.at(i));
        // The cell holds a date serial number and not text, so it can be converted back; row 3 is
        // the first grid row.
        EXPECT_EQ(xlsxDate(s->cell(3, 1).toDouble()), QDate(2026, 3, 5));
        EXPECT_EQ(s->cell(3, 2), c.segunda);
        // Grid row r lands in sheet row r + 2, so a grid of 3 rows including its total ends in
        // sheet row 5.
        const int total = c.linhas + 2;
        EXPECT_EQ(s->rowCount, total);
        // The total has no date, and its cell must be missing altogether rather than hold a zero
        // that would show as a day.
        EXPECT_FALSE(s->has(total, 1));
        // The word follows the grid's own layout: column 2 for the payable summary, column 3 for
        // the others.
        EXPECT_TRUE(s->cell(total, 2) == "TOTAL" || s->cell(total, 3) == "TOTAL");
        EXPECT_EQ(s->cell(total, c.valores).toDouble(), c.total);
    }
    EXPECT_TRUE(QFile::exists(alheio.fileName()));
}

// By keys: the period typed in short shapes, every account, each tab searched by its button;
// every exported sheet holds the grid row for row, dates as dates and amounts as numbers, its
// total as the grid's.
TEST_F(RELCONTTest, ByKeysBothTabsAreSearchedAndExportedRowForRow) {
    RELCONT* w = abrir();
    ASSERT_NE(w, nullptr);
    kv::test::abrirJanela(w);
    // Six digits and a year of two digits are both completed when the field is left; the search
    // and the sheet name need the full dates.
    kv::test::digitarNaCaixa(w->Text1[0], "010326");
    kv::test::digitarNaCaixa(w->Text1[1], "31/03/26");
    EXPECT_EQ(w->Text1[0]->text(), "01/03/2026");
    EXPECT_EQ(w->Text1[1]->text(), "31/03/2026");
    kv::test::clicar(w, "&Todas");
    kv::test::clicarAba(w, "Contas a pagar");
    kv::test::clicar(w, "Pesq&uisar");
    kv::test::clicarAba(w, "Contas pa&gas");
    kv::test::clicar(w, "Pesquisar");
    // Four payable groups or five paid entries, plus the total row in each case.
    ASSERT_EQ(w->GRID1->maxRows(), 5);
    ASSERT_EQ(w->GRID4->maxRows(), 6);
    EXPECT_EQ(linhasDaGrade(*w->grid3).last(), "||TOTAL|2929.00");
    const struct {
        Grid* grade;
        QPushButton* botao;
        int valores;
    } casos[] = {{w->GRID1, w->Command3[5], 3},
                 {w->grid2, w->Command3[6], 4},
                 {w->grid3, w->Command3[1], 4},
                 {w->GRID4, w->Command3[4], 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao->objectName().toStdString());
        processos.opened.clear();
        c.botao->click();
        ASSERT_EQ(processos.opened.size(), 1);
        const std::optional<XlsxWorkbook> wb = readXlsx(processos.opened.first());
        ASSERT_TRUE(wb);
        const XlsxSheet* folha = wb->sheet(QStringLiteral("01032026_31032026"));
        ASSERT_TRUE(folha);
        // Two sheet rows stand above the grid's first row, so an extra or a lost line shows up
        // here before the cells are compared.
        EXPECT_EQ(folha->rowCount, c.grade->maxRows() + 2);
        for (int r = 1; r <= c.grade->maxRows(); ++r)
            for (int col = 1; col <= c.grade->maxCols(); ++col) {
                const QString celula = c.grade->text(r, col);
                const QString lida = folha->cell(r + 2, col);
                // Dates are compared as days and amounts as money, so a number stored without its
                // trailing zeros still equals "80.00". The total row's blank date skips the first
                // branch and is compared as plain text.
                if (col == 1 && !celula.isEmpty())
                    EXPECT_EQ(xlsxDate(lida.toDouble()).toString("dd/MM/yyyy"), celula) << r;
                else if (col == c.valores)
                    EXPECT_EQ(Money::readNumber(lida), Money::readNumber(celula)) << r;
                else
                    EXPECT_EQ(lida, celula) << r << "," << col;
            }
    }
}

TEST_F(RELCONTTest, TheFinanceMenuOpensItAndSairReturnsToTheStockWindow) {
    menuFinanceiro(QStringLiteral("Lista&gens|&Contabilidade"));
    auto* w = janela<RELCONT>(QStringLiteral("RELCONT"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    w->Text1[0]->setText("01/03/2026");
    // setText does not move the cursor, so the leave event is sent by hand; for the second field
    // it turns "310326" into a full date before the search.
    sair(w->Text1[0]);
    w->Text1[1]->setText("310326");
    sair(w->Text1[1]);
    w->Command2[0]->click();
    w->Command3[0]->click();
    EXPECT_EQ(w->grid3->text(w->grid3->maxRows(), 4), "2929.00");
    // The window opens on the paid tab, so the payables are searched only after switching to tab
    // 0.
    w->SSTab1->setCurrentIndex(0);
    w->Command1[0]->click();
    EXPECT_EQ(w->GRID1->text(w->GRID1->maxRows(), 3), "6335.00");
    EXPECT_TRUE(dialogos().messages.isEmpty());
    w->Command1[4]->click();
    // Although opened from the finance menu, the window leads back to the stock window, which must
    // be shown exactly once.
    EXPECT_EQ(estoqueMostrado, 1);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("RELCONT")), nullptr);
}

} // namespace
} // namespace kv::test
