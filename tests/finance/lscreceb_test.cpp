/*
 * Drives the receivables listing window: listing a period, sorting, receiving an amount in the
 * grid, printing and exporting to a workbook. The fixture adds two accounts and a printer that
 * records its documents, and the tests insert receivables straight into CRECEBER. Most tests then
 * list March 2026 and work on the grid, where a receipt is made by leaving a filled row for column
 * 1 or by calling receber on the window. Results are read from the grid, the total label, the
 * recorded dialogs and the database tables. A listing ends with an empty row, so the grid has one
 * row more than there are receivables, or none when nothing is found.
 */
#include "finance/lscreceb.h"
#include "platform/numero_digitado.h"

#include "finance/financeiro_fixture.h"
#include "finance/recebimento.h"
#include "platform/printers.h"
#include "platform/xlsx_reader.h"
#include "startup/utilities.h"
#include "support/fonte_teste.h"
#include "support/impressora_gravada.h"
#include "support/linhas_teste.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::test {
namespace {

// Joins with line breaks so that a failed comparison prints as readable text. An empty list and a
// list of one empty string both give "", so this cannot tell them apart.
std::string txtLscreceb(const QStringList& l) {
    return l.join('\n').toStdString();
}

class LscrecebTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        auto gravada = std::make_unique<ImpressoraGravada>(impressoras);
        // The plain pointer is taken before the move, because gravada is empty afterwards and the
        // tests still need to read the recorded documents.
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        // The two accounts are edge cases: code '01' must be found by typing 1, and the other has
        // a name longer than the combo shows and a NULL balance that a receipt has to add to.
        mercado().exec("INSERT INTO CONTAS (Codigo, descricao, SALDO, debitocredito) VALUES "
                       "('01', 'CAIXA', 0, '0'), ('2', 'BANCO DO BRASIL E CIA LTDA', NULL, '0')");
    }

    void TearDown() override {
        app().windows().unload("lscreceb");
        FinanceiroFixture::TearDown();
    }

    // Inserts an open receivable and returns its key. VALOR is stored with four decimals, so 100
    // reais go in as 1000000.
    qint64 receber(const QString& vencimento, const QString& descricao, qint64 reais) {
        return mercado()
            .scalar("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR) VALUES (?, ?, ?) "
                    "RETURNING chaveprimaria",
                    {vencimento, descricao, Money::fromReais(reais).toDb()})
            .toLongLong();
    }
    // Four open rows in March, one in April.
    void quatro() {
        // The rows go in out of due-date order, so a listing by date cannot come from the
        // insertion order. March adds up to 30 + 100 + 5 + 12 = 147.
        receber("2026-03-20", "12-JOSE", 30);
        receber("2026-03-05", "40-ANA", 100);
        receber("2026-03-12", "7-MARIA", 5);
        receber("2026-03-01", "9-BETO", 12);
        receber("2026-04-02", "ABRIL", 70);
    }

    lscreceb* abrir() {
        app().windows().show("lscreceb");
        return janela<lscreceb>("lscreceb");
    }
    // The filter box is set even when filtro is empty, so the filter of an earlier listing in the
    // same test does not carry over.
    lscreceb* listar(const QString& de, const QString& ate, const QString& filtro = {}) {
        lscreceb* w = abrir();
        if (!w) return nullptr;
        w->Text1[0]->setText(de);
        w->Text1[1]->setText(ate);
        w->Text1[3]->setText(filtro);
        w->Command2->click();
        return w;
    }
    static QStringList coluna(const Grid& g, int c) { return colunaDaGrade(g, c); }
    void somenteLeitura() {
        app().state.nivel_operador = 0;
        app().state.direitos_operador_2 = "00000000";
    }
    // The operator's receipt typed into a row.
    static void digitar(Grid* g, int r, const QString& data, const QString& valor,
                        const QString& conta) {
        // Filling the cells receives nothing by itself. The test must then move the cursor to
        // column 1 or call receber on the window.
        g->setText(r, kColRecData, data);
        g->setText(r, kColRecValorRecebido, valor);
        g->setText(r, kColRecConta, conta);
    }
    // Snapshot of what a receipt can change: receivables, cash flow, movements, account balances
    // and audit lines. Each query has a fixed order, so two equal snapshots mean that nothing was
    // written in between.
    QStringList escritas() {
        return linhasDaConsulta(mercado(), "SELECT chaveprimaria, DESCRICAO, VALOR, VALORPAGO, "
                                           "BAIXA FROM CRECEBER ORDER BY chaveprimaria") +
               linhasDaConsulta(mercado(), "SELECT DESCRICAO, VALOR FROM FLUXO ORDER BY ID") +
               linhasDaConsulta(mercado(), "SELECT descricaoorigem FROM MOVIMENTO ORDER BY ID") +
               linhasDaConsulta(mercado(), "SELECT Codigo, SALDO FROM CONTAS ORDER BY ID") +
               auditoria();
    }

    Impressoras impressoras{QStringList{"HP"}, "HP"};
    // Not owned: the recorder was handed over to the application in SetUp.
    ImpressoraGravada* impressora = nullptr;
};

TEST_F(LscrecebTest, LoadsTheAccountsAndTheEmptyGrid) {
    lscreceb* w = abrir();
    ASSERT_TRUE(w);
    QStringList contas;
    for (int i = 0; i < w->Combo1->count(); ++i)
        contas << w->Combo1->itemText(i);
    // Each entry is the account number right-aligned in 5 places, a space and the name padded or
    // cut to 20 characters. '01' shows as 1, and the long name ends at "E CI". The columns only
    // line up in a fixed-width font, which is checked below.
    EXPECT_EQ(txtLscreceb(contas), txtLscreceb({"    1 " + QString("CAIXA").leftJustified(20),
                                                "    2 BANCO DO BRASIL E CI"}));
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    EXPECT_TRUE(larguraUnica(w->Combo1->font()));
    QStringList titulos;
    for (int c = 1; c <= w->grid1->maxCols(); ++c)
        titulos << w->grid1->text(0, c);
    EXPECT_EQ(txtLscreceb(titulos), txtLscreceb({"D.Vencim.", "Descrição", "Valor R$", "D.Receb.",
                                                 "Valor Receb.R$", "Entrada na Conta", ""}));
    // Column 7 has no title and is hidden, but it can still be sorted by, as the sorting test
    // does.
    EXPECT_TRUE(w->grid1->isColHidden(7));
    EXPECT_EQ(w->Label1->text(), "Para ordenar, clique no título da coluna desejada.");
    EXPECT_EQ(w->Command1[0]->toolTip(), "Selecione para imprimir");
    EXPECT_EQ(w->Command1[4]->text(), "Enviar para o e&xcel");
    // The button array has gaps: 1 and 2 hold no button and must not be dereferenced.
    EXPECT_EQ(w->Command1[1], nullptr);
    EXPECT_EQ(w->Command1[2], nullptr);
    EXPECT_TRUE(w->grid1->isEditable());
}

TEST_F(LscrecebTest, ListsOnlyWithBothDatesAndTellsWhenThereIsNothing) {
    quatro();
    lscreceb* w = listar("01/03/2026", "");
    ASSERT_TRUE(w);
    EXPECT_TRUE(dialogos().texts().isEmpty());
    // With one date missing nothing is read: the grid keeps its single empty row and no message
    // appears. A read that finds nothing leaves 0 rows and warns, as the May period below shows.
    EXPECT_EQ(w->grid1->maxRows(), 1);

    w = listar("01/03/2026", "31/03/2026");
    EXPECT_EQ(txtLscreceb(coluna(*w->grid1, 2)),
              txtLscreceb({"9-BETO", "40-ANA", "7-MARIA", "12-JOSE", ""}));
    EXPECT_EQ(txtLscreceb(coluna(*w->grid1, 3)),
              txtLscreceb({"12.00", "100.00", "5.00", "30.00", ""}));
    EXPECT_EQ(w->Label4->text(), "147.00");

    w = listar("01/05/2026", "31/05/2026");
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->Label4->text(), "");
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text, "Não há contas a receber!");
    EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);

    // The description filter, blind to case.
    w = listar("01/03/2026", "31/03/2026", "ma");
    // The total follows the filter, so only the 5.00 of the row found is added.
    EXPECT_EQ(txtLscreceb(coluna(*w->grid1, 2)), txtLscreceb({"7-MARIA", ""}));
    EXPECT_EQ(w->Label4->text(), "5.00");
}

TEST_F(LscrecebTest, PeriodBoxesClearTakeTheFirstKeyAfreshAndNormaliseOnLeaving) {
    quatro();
    lscreceb* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    // Events are sent straight to the box, so its handlers run without the window having the real
    // keyboard focus.
    auto evento = [](QWidget* c, QEvent::Type tipo) {
        QFocusEvent e(tipo, Qt::TabFocusReason);
        QCoreApplication::sendEvent(c, &e);
    };
    auto tecla = [](QWidget* c, Qt::Key k, const QString& texto) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(c, &e);
    };
    // Entering the start box empties the grid and both dates, not just its own.
    evento(w->Text1[0], QEvent::FocusIn);
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->Text1[0]->text(), "");
    EXPECT_EQ(w->Text1[1]->text(), "");
    // The first key replaces the text that was there and the second adds to it: "old" becomes "1",
    // then "15".
    w->Text1[1]->setText("old");
    tecla(w->Text1[1], Qt::Key_1, "1");
    tecla(w->Text1[1], Qt::Key_5, "5");
    EXPECT_EQ(w->Text1[1]->text(), "15");
    w->Text1[1]->setText("150326");
    evento(w->Text1[1], QEvent::FocusOut);
    EXPECT_EQ(w->Text1[1]->text(), "15/03/2026");
    // Text that is no date is emptied on leaving, without being put right.
    w->Text1[0]->setText("abc");
    evento(w->Text1[0], QEvent::FocusOut);
    EXPECT_EQ(w->Text1[0]->text(), "");
}

TEST_F(LscrecebTest, SortingKeepsTheEmptyRowLastAndIsRememberedForTheNextListing) {
    quatro();
    lscreceb* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    struct Caso {
        int coluna;
        QStringList descricoes;
    };
    // Keep the order of the cases. Column 4 is blank in all rows, so sorting by it must leave the
    // order of the case before, by amount. Column 3 sorts as numbers, 5, 12, 30, 100, where text
    // would put 100.00 first. Column 2 sorts as text, so 12 and 40 come before 7. Column 7 gives
    // the order in which quatro inserts the rows.
    const Caso casos[] = {
        {2, {"12-JOSE", "40-ANA", "7-MARIA", "9-BETO", ""}},
        {3, {"7-MARIA", "9-BETO", "12-JOSE", "40-ANA", ""}},
        {4, {"7-MARIA", "9-BETO", "12-JOSE", "40-ANA", ""}},
        {1, {"9-BETO", "40-ANA", "7-MARIA", "12-JOSE", ""}},
        {7, {"12-JOSE", "40-ANA", "7-MARIA", "9-BETO", ""}},
    };
    for (const Caso& c : casos) {
        emit w->grid1->headingClicked(c.coluna);
        EXPECT_EQ(txtLscreceb(coluna(*w->grid1, 2)), txtLscreceb(c.descricoes)) << c.coluna;
        EXPECT_EQ(w->colunaOrdenacao(), c.coluna);
    }
    // Listing again would bring back the due-date order, 9-BETO first, if the chosen column were
    // forgotten.
    emit w->grid1->headingClicked(3);
    w->Command2->click();
    EXPECT_EQ(txtLscreceb(coluna(*w->grid1, 2)),
              txtLscreceb({"7-MARIA", "9-BETO", "12-JOSE", "40-ANA", ""}));
}

TEST_F(LscrecebTest, Combo1FillsOnlyTheAccountCell) {
    quatro();
    lscreceb* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    Grid* g = w->grid1;
    const QStringList antes = linhasDaGrade(*g);
    // Setting the index from code does not emit activated, which Qt keeps for the user's choice,
    // so the test emits it. With column 5 active it must change nothing.
    w->Combo1->setCurrentIndex(1);
    g->setActiveCell(2, 5);
    emit w->Combo1->activated(1);
    EXPECT_EQ(txtLscreceb(linhasDaGrade(*g)), txtLscreceb(antes));
    g->setActiveCell(2, kColRecConta);
    emit w->Combo1->activated(1);
    // The cell receives the account's number, not its name, and since the cursor stays in the row
    // no receipt is started.
    EXPECT_EQ(g->text(2, kColRecConta), "2");
    EXPECT_EQ(g->activeRow(), 2);
    EXPECT_EQ(g->activeCol(), kColRecConta);
    EXPECT_TRUE(dialogos().texts().isEmpty());
}

TEST_F(LscrecebTest, LeavingARowIntoColumnOneLooksTheAccountUpByNumber) {
    quatro();
    lscreceb* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    Grid* g = w->grid1;
    const QStringList antes = escritas();

    // An unknown account: told, emptied and the cursor stays.
    digitar(g, 2, "10/03/2026", "100", "9");
    // The cursor has to stand in the account cell first. Moving on to column 1 of row 3 starts the
    // look-up, which then brings it back to row 2.
    g->setActiveCell(2, kColRecConta);
    g->setActiveCell(3, 1);
    EXPECT_EQ(txtLscreceb(dialogos().texts()), "Conta não cadastrada!");
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(g->text(2, kColRecConta), "");
    EXPECT_EQ(g->activeRow(), 2);
    EXPECT_EQ(g->activeCol(), kColRecConta);

    // "1" finds "01"; without an amount or a date nothing is received, the cell shows the name.
    struct Caso {
        QString data, valor;
    };
    // An amount of zero, an empty date and an unreadable date each stop the receipt, but only
    // after the account is found and its name put in the cell. receber still returns true, so its
    // result does not tell whether anything was received.
    for (const Caso& c : {Caso{"10/03/2026", "0"}, Caso{"", "100"}, Caso{"xx", "100"}}) {
        digitar(g, 2, c.data, c.valor, "1");
        EXPECT_TRUE(w->receber(2));
        EXPECT_EQ(g->text(2, kColRecConta), "CAIXA") << c.data.toStdString();
    }
    // An empty account cell does nothing at all.
    digitar(g, 2, "10/03/2026", "100", "");
    EXPECT_TRUE(w->receber(2));
    EXPECT_EQ(txtLscreceb(escritas()), txtLscreceb(antes));
    // The one message is still that of the unknown account, so none of the later attempts showed a
    // dialog.
    EXPECT_EQ(dialogos().texts().size(), 1);
}

TEST_F(LscrecebTest, AReceiptLeavesTheListAndAPartialOneComesBackWithTheRest) {
    quatro();
    lscreceb* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    Grid* g = w->grid1;
    ASSERT_EQ(g->text(2, 2), "40-ANA");
    // The date is typed as six digits, and the audit line below shows it was read as 10/03/2026.
    digitar(g, 2, "100326", "100", "1");
    g->setActiveCell(2, kColRecConta);
    g->setActiveCell(3, 1);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtLscreceb(dialogos().texts());
    EXPECT_EQ(txtLscreceb(coluna(*g, 2)), txtLscreceb({"9-BETO", "7-MARIA", "12-JOSE", ""}));
    // 147 less the 100 received. The row has gone, so 7-MARIA moves up into row 2.
    EXPECT_EQ(w->Label4->text(), "47.00");
    EXPECT_EQ(txtLscreceb(auditoria()), txtLscreceb({"Rec:40-ANA 10/03/2026 100.00"}));
    // 100.00 with the four stored decimals.
    EXPECT_EQ(mercado().scalar("SELECT SALDO FROM CONTAS WHERE Codigo = '01'").toLongLong(),
              1000000);

    // 5.00 of 12.00 into account 2: the rest is listed under the same due date.
    digitar(g, 1, "11/03/2026", "5", "2");
    EXPECT_TRUE(w->receber(1));
    // 12 less 5 leaves 7.00, and the same due date keeps the rest in row 1. The total falls from
    // 47 to 42.
    EXPECT_EQ(txtLscreceb(coluna(*g, 2)), txtLscreceb({"9-BETO", "7-MARIA", "12-JOSE", ""}));
    EXPECT_EQ(txtLscreceb(coluna(*g, 3)), txtLscreceb({"7.00", "5.00", "30.00", ""}));
    EXPECT_EQ(w->Label4->text(), "42.00");
    // This balance started as NULL and counts as zero: 5.00 is stored as 50000.
    EXPECT_EQ(mercado().scalar("SELECT SALDO FROM CONTAS WHERE Codigo = '2'").toLongLong(), 50000);

    // More than is owed is refused and the row stays as typed.
    digitar(g, 2, "11/03/2026", "6", "1");
    EXPECT_TRUE(w->receber(2));
    EXPECT_EQ(txtLscreceb(dialogos().texts()),
              "O valor recebido não pode ser maior que o valor da conta.");
    // Row 2 is 7-MARIA, which owes 5.00. The refused 6 stays for the operator to correct, but the
    // account cell already holds the name, because the look-up comes before the check of the
    // amount.
    EXPECT_EQ(g->text(2, kColRecValorRecebido), "6");
    EXPECT_EQ(g->text(2, kColRecConta), "CAIXA");
}

TEST_F(LscrecebTest, AReadOnlyOperatorReceivesNothing) {
    quatro();
    somenteLeitura();
    lscreceb* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    Grid* g = w->grid1;
    EXPECT_FALSE(g->isEditable());
    const QStringList antes = escritas();
    // Even in the account cell, where the combo normally writes, a read-only operator's choice
    // must not get in.
    g->setActiveCell(1, kColRecConta);
    emit w->Combo1->activated(0);
    EXPECT_EQ(g->text(1, kColRecConta), "");
    // setText gets past the locked grid, so this tests that receber itself refuses, in silence and
    // without writing.
    digitar(g, 1, "10/03/2026", "12", "1");
    EXPECT_TRUE(w->receber(1));
    EXPECT_EQ(txtLscreceb(escritas()), txtLscreceb(antes));
    EXPECT_EQ(txtLscreceb(coluna(*g, 2)),
              txtLscreceb({"9-BETO", "40-ANA", "7-MARIA", "12-JOSE", ""}));
    EXPECT_TRUE(dialogos().texts().isEmpty());
}

TEST_F(LscrecebTest, PrintsLandscapeOneJobPerPageOrOnlyTheSelectedBlock) {
    for (int i = 1; i <= 40; ++i)
        receber("2026-03-05", QString("CLIENTE %1").arg(i, 2, 10, QChar('0')), 1);
    lscreceb* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    // Forty receivables and the empty row at the end.
    ASSERT_EQ(w->grid1->maxRows(), 41);
    w->Command1[0]->click();
    ASSERT_EQ(impressora->documentos.size(), 2u);
    for (const DocumentoTexto& d : impressora->documentos) {
        EXPECT_EQ(d.orientacao, QPageLayout::Landscape);
        EXPECT_EQ(ImpressoraGravada::linhas(d).at(1), "Listagem Geral de Contas a Receber");
    }
    const QStringList p2 = ImpressoraGravada::linhas(impressora->documentos[1]);
    EXPECT_EQ(p2.at(5), "10/03/2026 Pg.: 2");
    EXPECT_EQ(p2.at(10), "|" + QString(10, ' ') + "|" + QString(50, ' ') + "|" + QString(10, ' ') +
                             "|" + QString(10, ' ') + "|" + QString(10, ' ') + "|");
    EXPECT_EQ(p2.at(12), "-----------------------------------------------------------------> "
                         "Total a receber R$...40.00");

    // Emptied so that the count below covers the second print alone.
    impressora->documentos.clear();
    // Rows 2 and 3 only. The selected print fits one document, says so in its period line and
    // leaves out the total.
    w->grid1->selectBlock({2, 1, 3, 7});
    w->Command1[0]->click();
    ASSERT_EQ(impressora->documentos.size(), 1u);
    const QStringList l = ImpressoraGravada::linhas(impressora->documentos[0]);
    EXPECT_EQ(l.at(3), "Período de 01/03/2026 até 31/03/2026 (Apenas os ítens selecionados)");
    EXPECT_EQ(l.size(), 13);
    EXPECT_TRUE(l.at(10).contains("CLIENTE 02"));
    EXPECT_TRUE(l.at(11).contains("CLIENTE 03"));
    EXPECT_FALSE(l.join('\n').contains("Total a receber"));
    EXPECT_TRUE(dialogos().texts().isEmpty());
}

TEST_F(LscrecebTest, SendsTheListToAWorkbookWithAndWithoutAFilter) {
    quatro();
    // Entered in lower case: the filter "jose" must find it, and the workbook shows it in
    // capitals.
    receber("2026-03-06", "13-josefa", 8);
    struct Caso {
        QString filtro;
        QString nome;
        QStringList descricoes;
    };
    const Caso casos[] = {
        {"",
         "CONTAS A RECEBER DE 01_03_2026 ATÉ 31_03_2026 _ 1 CAIXA EMITIDO "
         "EM_10_03_2026_09_30_00",
         {"9-BETO", "40-ANA", "13-JOSEFA", "7-MARIA", "12-JOSE"}},
        {"jose*",
         "CONTAS A RECEBER DE 01_03_2026 ATÉ 31_03_2026 _ 1 CAIXA EMITIDO "
         "EM_10_03_2026_09_30_00 (jose_)",
         {}},
        {"jose",
         "CONTAS A RECEBER DE 01_03_2026 ATÉ 31_03_2026 _ 1 CAIXA EMITIDO "
         "EM_10_03_2026_09_30_00 (jose)",
         {"13-JOSEFA", "12-JOSE"}},
    };
    // "jose*" is taken literally, so it matches nothing, and its asterisk becomes an underscore in
    // the file name, as the slashes of the dates do. The names also hold the account chosen in the
    // combo and the time, so they rely on the fixture's clock standing at 10/03/2026 09:30:00.
    for (const Caso& c : casos) {
        processos.opened.clear();
        dialogos().clear();
        lscreceb* w = listar("01/03/2026", "31/03/2026", c.filtro);
        ASSERT_TRUE(w);
        w->Command1[4]->click();
        ASSERT_EQ(processos.opened.size(), 1) << c.filtro.toStdString();
        const QString caminho = processos.opened.first();
        EXPECT_EQ(QFileInfo(caminho).completeBaseName().toStdString(), c.nome.toStdString());
        // Only the last text is compared, as the listing may have shown its own warning before the
        // export.
        EXPECT_EQ(dialogos().texts().last(), "Pronto...");
        const std::optional<XlsxWorkbook> wb = readXlsx(caminho);
        ASSERT_TRUE(wb);
        const XlsxSheet* s = wb->sheet("1");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->cell(1, 1), "DATA VENC.");
        EXPECT_EQ(s->cell(1, 2), "DESCRIÇÃO");
        EXPECT_EQ(s->cell(1, 3), "VALOR");
        // Headings are in row 1 and data starts in row 3, so two receivables give 4 rows. With
        // none, only the heading row is there.
        EXPECT_EQ(s->rowCount, c.descricoes.isEmpty() ? 1 : 2 + int(c.descricoes.size()));
        QStringList descricoes;
        for (int r = 3; r <= s->rowCount; ++r)
            descricoes << s->cell(r, 2);
        EXPECT_EQ(txtLscreceb(descricoes), txtLscreceb(c.descricoes));
        if (c.filtro.isEmpty()) {
            EXPECT_EQ(s->cell(3, 1), "01/03/2026");
            // Amounts are written as plain numbers, 100 and not the grid's 100.00.
            EXPECT_EQ(s->cell(4, 3), "100");
        }
    }
}

TEST_F(LscrecebTest, WalkOpenListReceiveAndCloseToTheStockWindow) {
    quatro();
    app().windows().show("lscreceb");
    auto* w = janela<lscreceb>("lscreceb");
    ASSERT_TRUE(w);
    w->Text1[0]->setText("01/03/2026");
    w->Text1[1]->setText("31/03/2026");
    w->Command2->click();
    Grid* g = w->grid1;
    ASSERT_EQ(g->maxRows(), 5);
    g->setActiveCell(3, kColRecData);
    EXPECT_EQ(w->Label5->text(), "7-MARIA");
    // "01" finds the same account as "1" does in the other tests.
    digitar(g, 3, "10/03/2026", "5", "01");
    // Column 1 of the same row is enough to start the receipt; the cursor need not go to another
    // row.
    g->setActiveCell(3, 1);
    EXPECT_EQ(txtLscreceb(coluna(*g, 2)), txtLscreceb({"9-BETO", "40-ANA", "12-JOSE", ""}));
    // Exactly one cash-flow entry, described by the receivable and the account's name rather than
    // the number typed.
    EXPECT_EQ(mercado()
                  .scalar("SELECT COUNT(*) FROM FLUXO WHERE DESCRICAO = "
                          "'Receb.da Nota:7-MARIA para: CAIXA' AND SAIDAENTRADA = 1")
                  .toLongLong(),
              1);
    w->Command1[3]->click();
    EXPECT_EQ(app().windows().loaded("lscreceb"), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtLscreceb(dialogos().texts());
}

// The export is named after the period it lists: a period that is no period is refused before
// any file is written, and a pasted page never becomes a file name.
TEST_F(LscrecebTest, TheExportRefusesAPeriodThatIsNoPeriod) {
    quatro();
    lscreceb* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    abrirJanela(w);
    for (const QString& de :
         {QStringLiteral("abc"), QStringLiteral("31/02/2026"), QString(300, '1')}) {
        // Cut to 20 characters so that the 300 digits do not flood the trace.
        SCOPED_TRACE(de.left(20).toStdString());
        dialogos().clear();
        digitarNaCaixa(w->Text1[0], de);
        clicar(w, "Enviar para o e&xcel");
        // The first message comes from the date itself and repeats what was typed; the second is
        // the export refusing to go on without a date. Both must appear, in this order.
        EXPECT_EQ(dialogos().texts(),
                  QStringList({QString::fromUtf8(kDataInexistente).arg(digitadoNaMensagem(de)),
                               "Digite uma data!"}));
        EXPECT_TRUE(processos.opened.isEmpty()) << processos.opened.join('|').toStdString();
    }
    dialogos().clear();
    // The start goes in before the end, because focus entering the start box empties both dates.
    digitarNaCaixa(w->Text1[0], "01/03/2026");
    digitarNaCaixa(w->Text1[1], "31/03/2026");
    clicar(w, "Enviar para o e&xcel");
    ASSERT_EQ(processos.opened.size(), 1) << dialogos().texts().join('|').toStdString();
    // Only the beginning is compared, as the account and the time of issue follow it.
    EXPECT_TRUE(QFileInfo(processos.opened[0])
                    .fileName()
                    .startsWith("CONTAS A RECEBER DE 01_03_2026 ATÉ 31_03_2026"))
        << processos.opened[0].toStdString();
}

} // namespace
} // namespace kv::test
