/*
 * Exercises the accounts-payable listing window against a market database: the tests seed CPAGAR,
 * open the window by name, drive its boxes, buttons and grid, then compare the grid, the totals
 * panel, the recorded dialogs and the tables. The fixture fills the accounts and expense codes
 * first, because the window refuses to open without an account. It also registers recording
 * windows and a recording printer, so that what the listing opens or prints can be read back. Most
 * tests go through cinco() and then listar(), which gives March rows in due-date order; their row
 * numbers and totals rest on that data.
 */
#include "finance/lstcpag.h"

#include "finance/listagem_cpagar.h"
#include "financeiro_fixture.h"
#include "platform/printers.h"
#include "platform/xlsx_reader.h"
#include "startup/utilities.h"
#include "support/impressora_gravada.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace kv;
using kv::test::linhasDaConsulta;

namespace {

std::string txtLstcpag(const QStringList& l) {
    return l.join('\n').toStdString();
}

// Whole reais keep the expected sums easy to check. The database holds ten-thousandths, so 20
// reais reads as 200000 in the SQL expectations below.
Money reaisLstcpag(qint64 r) {
    return Money::fromReais(r);
}

// A totals row of the panel as linhasDaGrade reads it.
QString linhaTotal(const char* legenda, const char* valor) {
    return QString::fromUtf8(legenda) + "|" + QString(valor).rightJustified(17);
}

// The code takes the first five characters and the name starts at the seventh, hence two spaces
// after "10.1" and one after "10.12". conta() cuts the code back out by that position.
const QString kAluguelLstcpag = "10.1  ALUGUEL";
const QString kLuzLstcpag = "10.12 LUZ";

// A window opened by name that records the run state it was opened with and closes at once.
class JanelaGravada : public QWidget {
public:
    struct Abertura {
        QString nome, numero, serie;
        int modo_abertura = 0;
    };
    JanelaGravada(App& app, QList<Abertura>& aberturas) : app_(app), aberturas_(aberturas) {}

protected:
    // Copies the run state at the moment of showing, since the opening mode is back at 0 once the
    // listing has finished opening the window. The hide is queued for the event loop and so runs
    // after this event has returned.
    void showEvent(QShowEvent*) override {
        const RunState& s = app_.state;
        aberturas_ << Abertura{s.nome_fornecedor_nota, s.numero_nota, s.serie_nota,
                               s.modo_abertura};
        QTimer::singleShot(0, this, &QWidget::hide);
    }

private:
    App& app_;
    // Refers to a list of the fixture, so the recorded openings can still be read after the window
    // itself is gone.
    QList<Abertura>& aberturas_;
};

class LstcpagTest : public kv::test::FinanceiroFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the registrations and inserts that follow go through
        // app() and mercado().
        FinanceiroFixture::SetUp();
        app().windows().add("LSNFENTR", [this] { return new JanelaGravada(app(), notas); });
        app().windows().add("CNTPAGAR", [this] { return new JanelaGravada(app(), lancamentos); });
        // The raw pointer is taken before the move, as ownership passes to the application there.
        // PrintsToAReadablePdf installs another printer and does not touch this pointer again.
        auto gravada = std::make_unique<ImpressoraGravada>(impressoras);
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        // The two accounts cover the awkward cases: a code with a leading zero, which the window
        // shows as 1 and accepts typed as "1", a name longer than the 20 characters the list
        // shows, and a NULL balance, which counts as zero when a payment is taken from it.
        mercado().exec("INSERT INTO CONTAS (Codigo, descricao, SALDO, debitocredito) VALUES "
                       "('01', 'CAIXA', 0, '1'), ('2', 'BANCO DO BRASIL E CIA LTDA', NULL, '1')");
        mercado().exec("INSERT INTO DESPESAS (CODIGO, DESCRICAO, VARIAVEL_OU_FIXA) VALUES "
                       "('10.1', 'ALUGUEL', 'F'), ('10.12', 'LUZ', 'V')");
    }

    void TearDown() override {
        // The windows go before the base tear-down, while the application and the lists that the
        // recording windows refer to still exist.
        for (const char* nome : {"lstcpag", "LSNFENTR", "CNTPAGAR"})
            app().windows().unload(nome);
        FinanceiroFixture::TearDown();
    }

    // Inserts an open payable, with nothing paid, BAIXA 0 and no payment date, and returns its
    // key. The account code is the trimmed first five characters of the document: "10.1  ALUGUEL"
    // gives "10.1". Reading the key back as the maximum relies on keys growing with each insert.
    qint64 conta(const QString& vencimento, const QString& descricao, const QString& documento,
                 Money valor) {
        mercado().exec(
            "INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, "
            "VALORPAGO, BAIXA, CODIGO_CONTA) VALUES (?, ?, ?, ?, 0, 0, ?)",
            {vencimento, descricao, documento, valor.toDb(), documento.left(5).trimmed()});
        return mercado().scalar("SELECT MAX(CHAVEPRIMARIA) FROM CPAGAR").toLongLong();
    }

    // Five payables in March, a kitchen one and one in April.
    void cinco() {
        conta("2026-03-02", "Forn. ATACADO ALFA Ref. NF 123", kAluguelLstcpag, reaisLstcpag(100));
        conta("2026-03-03", "SEGUNDA", kLuzLstcpag, reaisLstcpag(20));
        conta("2026-03-04", "TERCEIRA", kAluguelLstcpag, reaisLstcpag(30));
        conta("2026-03-05", "QUARTA", kLuzLstcpag, reaisLstcpag(40));
        conta("2026-03-06", "QUINTA", kAluguelLstcpag, reaisLstcpag(50));
        conta("2026-03-06", "LANCHE", "20    USO COZINHA", reaisLstcpag(5));
        conta("2026-04-01", "ABRIL", kAluguelLstcpag, reaisLstcpag(70));
    }

    lstcpag* abrir() {
        app().windows().show("lstcpag");
        return janela<lstcpag>("lstcpag");
    }
    // Fills the period and lists, returning null if the window did not open. Setting text and
    // clicking from code send no focus events, so an empty or invalid date reaches the button as
    // it is and has to be settled there.
    lstcpag* listar(const QString& de = {}, const QString& ate = {}) {
        lstcpag* w = abrir();
        if (!w) return nullptr;
        w->Text1[0]->setText(de);
        w->Text1[1]->setText(ate);
        w->Command2->click();
        return w;
    }
    static QStringList coluna(const Grid& g, int c) { return kv::test::colunaDaGrade(g, c); }
    static QStringList painel(lstcpag* w) { return kv::test::linhasDaGrade(*w->grid2); }
    // Takes away the operator's level and rights. It is called while the window is unloaded, so
    // the next abrir() builds the window under this state.
    void somenteLeitura() {
        app().state.nivel_operador = 0;
        app().state.direitos_operador_2 = "00000000";
    }
    // The operator's typing in a cell, as the cell editor commits it.
    static void editar(Grid* g, int r, int c, const QString& texto) {
        ASSERT_TRUE(g->model()->setData(g->model()->index(r - 1, c - 1), texto, Qt::EditRole));
    }

    // The printer's name also ends up in the file name of the PDF test, HP-1.pdf.
    Impressoras impressoras{QStringList{"HP"}, "HP"};
    ImpressoraGravada* impressora = nullptr;
    // Openings of LSNFENTR go to the first list and those of CNTPAGAR to the second.
    QList<JanelaGravada::Abertura> notas, lancamentos;
};

// SetUp has inserted two accounts, so they are deleted before the window is shown. The refusal
// must leave nothing loaded under the window's name and bring up the stock window once.
TEST_F(LstcpagTest, WithoutAccountsItRefusesToOpenAndShowsTheStockWindow) {
    mercado().exec("DELETE FROM CONTAS");
    app().windows().show("lstcpag");
    EXPECT_EQ(txtLstcpag(dialogos().texts()),
              "Não posso iniciar esta rotina porque nenhuma CONTA de "
              "entrada ou saída existe.");
    EXPECT_EQ(dialogos().messages.first().title, "Pellaro Sistemas");
    EXPECT_EQ(app().windows().loaded("lstcpag"), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

TEST_F(LstcpagTest, LoadsTheAccountListsAndDisablesWritingForAReadOnlyOperator) {
    lstcpag* w = abrir();
    ASSERT_TRUE(w);
    QStringList despesas, saida;
    for (int i = 0; i < w->Combo2->count(); ++i)
        despesas << w->Combo2->itemText(i);
    for (int i = 0; i < w->Combo1->count(); ++i)
        saida << w->Combo1->itemText(i);
    EXPECT_EQ(txtLstcpag(despesas), txtLstcpag({"(Todos)", "10.1  ALUGUEL", "10.12 LUZ"}));
    // An entry is the code right-aligned in five characters, a space, and the description padded
    // or cut to 20. Code '01' therefore shows as "    1", and the bank's long name ends at "E CI".
    EXPECT_EQ(txtLstcpag(saida), txtLstcpag({"    1 " + QString("CAIXA").leftJustified(20),
                                             "    2 BANCO DO BRASIL E CI"}));
    EXPECT_EQ(w->Text1[2]->text(), "(Todos)");
    EXPECT_EQ(w->grid1->maxCols(), 12);
    // Column 12 holds the payable's primary key, which the tests read to tell rows apart. Columns
    // 8 and 9 being hidden is why the cursor goes from 7 straight to 10 in the payment tests.
    for (int c : {8, 9, 12})
        EXPECT_TRUE(w->grid1->isColHidden(c)) << c;
    EXPECT_TRUE(w->Command1[2]->isEnabled());
    EXPECT_TRUE(w->Command1[3]->isEnabled());
    w->Combo2->activated(2);
    EXPECT_EQ(w->Text1[2]->text(), "10.12 LUZ");
    // The first window was built for an operator who may write, so it is unloaded before the
    // rights are taken away.
    app().windows().unload("lstcpag");

    somenteLeitura();
    cinco();
    w = listar();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    EXPECT_FALSE(w->Command1[3]->isEnabled());
    EXPECT_FALSE(w->grid1->isEditable());
    // The handlers refuse too, and the payment aids write nothing.
    w->grid1->setActiveCell(1, 2);
    // These are direct calls because a disabled button ignores click(), so the refusal inside the
    // handlers would otherwise go untested.
    w->excluir();
    w->duploClique(1, 5);
    w->duploClique(1, 7);
    // Text set from code gets into the grid even though it is not editable. That leaves a changed
    // description for gravaralteracoes() to refuse; without it the count of 'OUTRA' would prove
    // nothing.
    w->grid1->setText(1, 2, "OUTRA");
    w->gravaralteracoes();
    EXPECT_EQ(w->grid1->text(1, 5), "");
    EXPECT_EQ(w->grid1->text(1, 7), "");
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR"), 7);
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR WHERE DESCRICAO = 'OUTRA'"), 0);
    EXPECT_TRUE(auditoria().isEmpty());
}

// An empty start takes the earliest due date and an impossible end the latest, here 2 March and 1
// April. A valid period without payables is kept as typed and ends in a warning with an empty
// grid.
TEST_F(LstcpagTest, EmptyOrInvalidPeriodListsFromTheEarliestToTheLatestDueDate) {
    cinco();
    lstcpag* w = listar("", "31/02/2026");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Text1[0]->text(), "02/03/2026");
    EXPECT_EQ(w->Text1[1]->text(), "01/04/2026");
    EXPECT_EQ(txtLstcpag(coluna(*w->grid1, 2)),
              txtLstcpag({"Forn. ATACADO ALFA Ref. NF 123", "SEGUNDA", "TERCEIRA", "QUARTA",
                          "QUINTA", "ABRIL"}));
    EXPECT_EQ(w->grid1->activeRow(), 1);
    EXPECT_EQ(w->grid1->activeCol(), 1);
    const QStringList p = painel(w);
    EXPECT_EQ(p[0].toStdString(), linhaTotal("Total Geral R$", "310.00").toStdString());
    // Panel row 3 sums from the day after the period up to the latest due date. The period already
    // ends on that latest date, so the range runs backwards and comes to zero. Rows 4 to 10 are
    // the seven days that follow the period, 2 to 8 April.
    EXPECT_EQ(p[3], "De 02/04/2026 até 01/04/2026|0.00");
    EXPECT_EQ(p[4], "Lançamentos para o dia 02/04/2026|0.00");
    EXPECT_EQ(p[10], "Lançamentos para o dia 08/04/2026|0.00");
    // The impossible date is reported, while the empty one is filled in silently.
    EXPECT_EQ(dialogos().texts(),
              QStringList{QString::fromUtf8(kDataInexistente).arg("31/02/2026")});
    dialogos().clear();

    // The week after March: the kitchen row is in the forecast, not in the grid.
    w = listar("01/03/2026", "05/03/2026");
    EXPECT_EQ(w->grid1->maxRows(), 4);
    // 6 March holds QUINTA at 50 and the kitchen row at 5, hence 55. The row for the whole
    // remaining range adds April's 70 and gives 125.
    EXPECT_EQ(painel(w)[4], "Lançamentos para o dia 06/03/2026|55.00");
    EXPECT_EQ(painel(w)[3], "De 06/03/2026 até 01/04/2026|125.00");

    w->Text1[0]->setText("01/01/2025");
    w->Text1[1]->setText("31/01/2025");
    w->Command2->click();
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(txtLstcpag(dialogos().texts()), "Movimento não existente.");
    EXPECT_EQ(dialogos().messages.last().icon, Dialogs::Icon::Warning);
}

TEST_F(LstcpagTest, PeriodBoxesClearTakeTheFirstKeyAfreshAndNormaliseOnLeaving) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    // Events are sent straight to the widget and handled before the call returns, so the test
    // needs neither a shown window nor real focus.
    auto evento = [](QWidget* c, QEvent::Type tipo) {
        QFocusEvent e(tipo, Qt::TabFocusReason);
        QCoreApplication::sendEvent(c, &e);
    };
    auto tecla = [](QWidget* c, Qt::Key k, const QString& texto) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(c, &e);
    };
    // Entering the start box discards the listing: the grid loses its rows and the panel its
    // general total, so old figures cannot stand beside a new period.
    evento(w->Text1[0], QEvent::FocusIn);
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->grid2->text(1, 2), "");
    // The box held 31/03/2026 from the listing. Two keys must leave just "15", neither added to
    // the old date nor replacing one another.
    tecla(w->Text1[1], Qt::Key_1, "1");
    tecla(w->Text1[1], Qt::Key_5, "5");
    EXPECT_EQ(w->Text1[1]->text(), "15");
    // "15" is no complete date, so leaving the end box puts in the latest due date; "abc" in the
    // start box gives way to the earliest.
    evento(w->Text1[1], QEvent::FocusOut);
    EXPECT_EQ(w->Text1[1]->text(), "01/04/2026");
    w->Text1[0]->setText("abc");
    evento(w->Text1[0], QEvent::FocusOut);
    EXPECT_EQ(w->Text1[0]->text(), "02/03/2026");
    w->Text1[2]->setText("10.1");
    evento(w->Text1[2], QEvent::FocusIn);
    EXPECT_EQ(w->Text1[2]->text(), "(Todos)");
}

// Row 2 is due at 20 but marked with 15 paid, and a marked row counts with its paid amount. The
// general total is thus 100 + 15 + 30 + 40 + 50 = 235 and the block of rows 2 and 3 gives 15 + 30
// = 45. The amount to pay, 30, is the block's unmarked row.
TEST_F(LstcpagTest, TotalsFollowTheSelectedBlockAndMarkedRows) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    w->grid1->setText(2, 6, "15.00");
    w->grid1->setText(2, 7, "X");
    // A block is first row, first column, last row, last column. The totals are recomputed by the
    // click that follows, not by setting the cells.
    w->grid1->selectBlock({2, 1, 3, 7});
    w->Command3->click();
    EXPECT_EQ(txtLstcpag(painel(w).mid(0, 3)),
              txtLstcpag({linhaTotal("Total Geral R$", "235.00"),
                          linhaTotal("Total Selecionado R$", "45.00"),
                          linhaTotal("Total a Pagar R$", "30.00")}));
}

// Guards the link between a grid row and its payable. The hidden keys must move up together with
// the visible cells; otherwise a later store would write one row's edits to another payable.
TEST_F(LstcpagTest, DeletingTheThirdOfFiveKeepsEveryOtherRowsKey) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    const QStringList chaves = coluna(*w->grid1, 12);
    w->grid1->setActiveCell(3, 2);
    // The queued No serves the first question alone. The second click finds no queued answer and
    // the deletion goes ahead, so the same question appears twice in the dialog texts.
    dialogos().answer(Dialogs::Answer::No);
    w->Command1[2]->click();
    EXPECT_EQ(w->grid1->maxRows(), 5);
    w->Command1[2]->click();
    EXPECT_EQ(txtLstcpag(dialogos().texts()),
              txtLstcpag({"Confirma a EXCLUSÃO deste lançamento?",
                          "Confirma a EXCLUSÃO deste lançamento?"}));
    EXPECT_EQ(dialogos().messages.last().icon, Dialogs::Icon::Warning);
    EXPECT_EQ(txtLstcpag(coluna(*w->grid1, 12)),
              txtLstcpag({chaves[0], chaves[1], chaves[3], chaves[4]}));
    EXPECT_EQ(txtLstcpag(coluna(*w->grid1, 2)),
              txtLstcpag({"Forn. ATACADO ALFA Ref. NF 123", "SEGUNDA", "QUARTA", "QUINTA"}));
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR WHERE DESCRICAO = 'TERCEIRA'"), 0);
    EXPECT_EQ(txtLstcpag(auditoria()), "Exclusão da Conta a Pagar TERCEIRA");
    EXPECT_EQ(painel(w)[0].toStdString(), linhaTotal("Total Geral R$", "210.00").toStdString());

    // The stored edits land on the rows' own payables.
    w->grid1->setText(3, 2, "QUARTA CORRIGIDA");
    w->grid1->setText(4, 4, "55.00");
    w->Command1[3]->click();
    EXPECT_EQ(
        txtLstcpag(linhasDaConsulta(mercado(), "SELECT CHAVEPRIMARIA, DESCRICAO, VALOR FROM CPAGAR "
                                               "WHERE DESCRICAO LIKE 'Q%' ORDER BY CHAVEPRIMARIA")),
        txtLstcpag({chaves[3] + "|QUARTA CORRIGIDA|400000", chaves[4] + "|QUINTA|550000"}));
}

TEST_F(LstcpagTest, DeletingWithoutAnActiveRowAsksForOne) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    // Listing leaves the cursor on cell (1, 1), so an invalid index is needed to have no active
    // row.
    w->grid1->setCurrentIndex({});
    w->excluir();
    EXPECT_EQ(txtLstcpag(dialogos().texts()), "Selecione uma linha para alterar.");
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR"), 7);
}

// Storing a marked row from the button sets BAIXA to 1 and keeps the payable in the table. This
// differs from paying through the account cell, which removes a fully paid row from CPAGAR and
// records it in FLUXO.
TEST_F(LstcpagTest, OkEditedToLowerXAndStoredSettlesThePayable) {
    const qint64 chave = conta("2026-03-02", "LUZ", kLuzLstcpag, reaisLstcpag(20));
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    w->grid1->setText(1, 7, "x");
    w->Command1[3]->click();
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtLstcpag(dialogos().texts());
    EXPECT_EQ(contar(mercado(), "SELECT BAIXA FROM CPAGAR WHERE CHAVEPRIMARIA = ?", {chave}), 1);
}

TEST_F(LstcpagTest, ADoubleClickOutsideThePaymentColumnsOpensTheInvoice) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    // The supplier and invoice number are taken from the description: "Forn. ATACADO ALFA Ref. NF
    // 123" gives "ATACADO ALFA" and "123", with an empty series. The opening mode is 1 while the
    // invoice window shows and must be 0 afterwards.
    w->grid1->cellDoubleClicked(1, 2);
    ASSERT_EQ(notas.size(), 1);
    EXPECT_EQ(notas[0].nome, "ATACADO ALFA");
    EXPECT_EQ(notas[0].numero, "123");
    EXPECT_EQ(notas[0].serie, "");
    EXPECT_EQ(notas[0].modo_abertura, 1);
    EXPECT_EQ(app().state.modo_abertura, 0);

    // "SEGUNDA" does not have that form, so no window opens and a message appears instead.
    w->grid1->cellDoubleClicked(2, 12);
    EXPECT_EQ(notas.size(), 1);
    EXPECT_EQ(txtLstcpag(dialogos().texts()), "Não posso remontar a nota...");
}

TEST_F(LstcpagTest, PrintsLandscapeOneDocumentWithTotalsOrABlockWithout) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    w->Command1[0]->click();
    ASSERT_EQ(impressora->documentos.size(), 1u);
    EXPECT_EQ(impressora->documentos[0].orientacao, QPageLayout::Landscape);
    const QStringList l = ImpressoraGravada::linhas(impressora->documentos[0]);
    EXPECT_EQ(l[0], "MERCADO DO TESTE");
    EXPECT_EQ(l[3], "Período de 01/03/2026 até 31/03/2026");
    EXPECT_EQ(l[4], "Documentos listados : (Todos)");
    EXPECT_EQ(l[11], "|02/03/2026|" + QString("Forn. ATACADO ALFA Ref. NF 123").leftJustified(50) +
                         "|10.1  ALUGUEL       |    100.00|          |          |");
    // With no block selected, the selected total equals the general one, so both print as 240.00.
    const QString total = QString("240.00").rightJustified(17);
    EXPECT_TRUE(l.contains("Total Geral R$..." + total + "   Total Selecionado R$..." + total))
        << txtLstcpag(l);
    // The forecast is printed too: the day after the period, 1 April, has the 70.00 of ABRIL.
    EXPECT_TRUE(l.contains("------------------------------------------------------------------> "
                           "para 01/04/2026 --->    70.00"))
        << txtLstcpag(l);

    // A block of two rows prints the eleven heading lines, those two rows and one closing line, 14
    // in all, so the totals and the forecast have no room there.
    w->grid1->selectBlock({2, 1, 3, 12});
    w->Command1[0]->click();
    ASSERT_EQ(impressora->documentos.size(), 2u);
    const QStringList b = ImpressoraGravada::linhas(impressora->documentos[1]);
    EXPECT_EQ(b[3], "Período de 01/03/2026 até 31/03/2026 (Apenas os ítens selecionados)");
    EXPECT_EQ(b.size(), 11 + 2 + 1);
}

TEST_F(LstcpagTest, PrintsToAReadablePdf) {
    QTemporaryDir pasta;
    // Replaces the recording printer before the window opens, so the listing goes through the Qt
    // printer and produces a real file in the temporary folder.
    app().usarImpressora(
        std::make_unique<ImpressoraQt>(impressoras, pasta.path(), QPageSize(QPageSize::A4)));
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    w->Command1[0]->click();
    const QString texto = kv::test::textoDoPdf(pasta.path() + "/HP-1.pdf");
    for (const char* trecho :
         {"MERCADO DO TESTE", "Período de 01/03/2026 até 31/03/2026", "TERCEIRA",
          "Total Geral R$...", "Total a Pagar R$...", "para 01/04/2026 --->"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n"
                                                               << texto.toStdString();
}

TEST_F(LstcpagTest, SendsTheListToAWorkbookKeepingOtherFiles) {
    cinco();
    // A spreadsheet of someone else's lies in the data folder before the export, which must not
    // remove it.
    QFile alheio(store.data("PLANILHA DO DONO.xls"));
    ASSERT_TRUE(alheio.open(QIODevice::WriteOnly));
    alheio.write("x");
    alheio.close();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    w->Command1[6]->click();
    ASSERT_EQ(processos.opened.size(), 1);
    const QString caminho = processos.opened.first();
    // The name is built from the period, the document filter and the time of issue. Slashes and
    // colons cannot stand in a file name on Windows, and underscores take their places.
    EXPECT_EQ(
        QFileInfo(caminho).completeBaseName(),
        "CONTAS A PAGAR DE_01_03_2026 ATÉ 31_03_2026 _ (Todos) EMITIDO EM_10_03_2026_09_30_00");
    const std::optional<XlsxWorkbook> wb = readXlsx(caminho);
    ASSERT_TRUE(wb);
    const XlsxSheet* s = wb->sheet("1");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->cell(1, 1), "DATA VENC.");
    EXPECT_EQ(s->cell(1, 2), "DESCRIÇÃO");
    EXPECT_EQ(s->cell(1, 3), "CONTABILIDADE");
    EXPECT_EQ(s->cell(1, 4), "VALOR");
    // Headings are on row 1 and payables start on row 3, so the fifth one is on row 7.
    // Descriptions come out in capitals and the amount as a plain number, 100 instead of 100.00.
    EXPECT_EQ(s->cell(3, 1), "02/03/2026");
    EXPECT_EQ(s->cell(3, 2), "FORN. ATACADO ALFA REF. NF 123");
    EXPECT_EQ(s->cell(3, 3), "10.1  ALUGUEL");
    EXPECT_EQ(s->cell(3, 4), "100");
    EXPECT_EQ(s->cell(7, 2), "QUINTA");
    EXPECT_TRUE(QFile::exists(alheio.fileName()));
}

// Follows a full payment cell by cell: the current date, the amount due, the mark, then the
// account. The aids fill a cell and move the cursor on, and the payment itself happens on moving
// from the account cell to another cell of the same row.
TEST_F(LstcpagTest, DoubleClicksFillThePaymentAndLeavingTheAccountCellPays) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    Grid* g = w->grid1;
    const QString chave = g->text(2, 12);
    g->setActiveCell(2, 5);
    w->duploClique(2, 5);
    EXPECT_EQ(g->text(2, 5), "10/03/2026");
    EXPECT_EQ(g->activeCol(), 6);
    w->duploClique(2, 6);
    EXPECT_EQ(g->text(2, 6), "20.00");
    EXPECT_EQ(g->activeCol(), 7);
    w->duploClique(2, 7);
    EXPECT_EQ(g->text(2, 7), "x");
    EXPECT_EQ(g->activeRow(), 2);
    EXPECT_EQ(g->activeCol(), 10);
    EXPECT_EQ(g->backColor(2, 1), QColor(255, 255, 255));
    // A filled cell keeps its text.
    w->duploClique(2, 6);
    EXPECT_EQ(g->text(2, 6), "20.00");

    // The account from the list, then leaving the cell within the row.
    w->Combo1->setCurrentIndex(1);
    w->combo1Click();
    EXPECT_EQ(g->text(2, 10), "2");
    g->setActiveCell(2, 11);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtLstcpag(dialogos().texts());
    EXPECT_EQ(txtLstcpag(coluna(*g, 2)),
              txtLstcpag({"Forn. ATACADO ALFA Ref. NF 123", "TERCEIRA", "QUARTA", "QUINTA"}));
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR WHERE CHAVEPRIMARIA = ?", {chave}), 0);
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM FLUXO WHERE SAIDAENTRADA = 0"), 1);
    // This account started with a NULL balance, so paying 20.00 leaves -20.00, stored as -200000.
    EXPECT_EQ(contar(mercado(), "SELECT SALDO FROM CONTAS WHERE Codigo = '2'"), -200000);
    // A payment leaves the totals alone until "&Recalcular".
    EXPECT_EQ(painel(w)[0].toStdString(), linhaTotal("Total Geral R$", "240.00").toStdString());
}

// The same payment by the mouse and the keys: each double click leaves the cursor on the next
// cell with no editor left open behind it, and the account typed there and left with Tab pays.
TEST_F(LstcpagTest, TheDoubleClickAidsLeaveTheKeysOnTheNextCell) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    kv::test::abrirJanela(w);
    Grid* g = w->grid1;
    const QString chave = g->text(1, 12);
    for (int coluna : {5, 6, 7}) {
        kv::test::duploCliqueCelula(g, 1, coluna);
        // Focus on the grid itself shows that no cell editor is still open; an open editor would
        // hold the focus and take the next keys.
        EXPECT_EQ(kv::test::foco(), g) << "column " << coluna;
        EXPECT_EQ(g->activeCol(), coluna == 7 ? 10 : coluna + 1);
    }
    EXPECT_EQ(g->text(1, 5), "10/03/2026");
    EXPECT_EQ(g->text(1, 6), "100.00");
    EXPECT_EQ(g->text(1, 7), "x");
    // The account is stored as '01' but found from a typed "1". Row 1 is worth 100.00, so its
    // balance goes from 0 to -1000000.
    kv::test::teclar("1");
    kv::test::tecla(Qt::Key_Tab);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtLstcpag(dialogos().texts());
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR WHERE CHAVEPRIMARIA = ?", {chave}), 0);
    EXPECT_EQ(contar(mercado(), "SELECT SALDO FROM CONTAS WHERE Codigo = '01'"), -1000000);
}

// By keys, Enter in "Conta de Saída" stores the row as leaving the cell within the row does: a
// marked row is paid, an unmarked one stored as edited, its payment date and paid amount left
// blank as an open payable holds them.
TEST_F(LstcpagTest, EnterInThePayingAccountPaysOrStoresTheEditWithoutAPayment) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    kv::test::abrirJanela(w);
    Grid* g = w->grid1;
    const QString paga = g->text(1, 12);
    for (int coluna : {5, 6, 7})
        kv::test::duploCliqueCelula(g, 1, coluna);
    ASSERT_EQ(g->activeCol(), 10);
    kv::test::teclar("1");
    kv::test::tecla(Qt::Key_Return);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtLstcpag(dialogos().texts());
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CPAGAR WHERE CHAVEPRIMARIA = ?", {paga}), 0);
    EXPECT_EQ(contar(mercado(), "SELECT SALDO FROM CONTAS WHERE Codigo = '01'"), -1000000);
    // The paid row has left the grid and the next payable has moved up to row 1, which the second
    // half of the test then edits.
    EXPECT_EQ(g->text(1, 2), "SEGUNDA");

    const QString editada = g->text(1, 12);
    kv::test::digitarNaCelula(g, 1, 2, "SEGUNDA CORRIGIDA");
    kv::test::digitarNaCelula(g, 1, 10, "1", Qt::Key_Return);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtLstcpag(dialogos().texts());
    // The paid amount is stored as 0 and the payment date as NULL, yet both cells stay blank in
    // the grid.
    EXPECT_EQ(txtLstcpag(linhasDaConsulta(mercado(),
                                          "SELECT DATAVENCIMENTO, DESCRICAO, VALOR, "
                                          "DATAPAGAMENTO, VALORPAGO, BAIXA FROM CPAGAR "
                                          "WHERE CHAVEPRIMARIA = ?",
                                          {editada})),
              "2026-03-03|SEGUNDA CORRIGIDA|200000|nulo|0|0");
    EXPECT_EQ(g->text(1, 5), "");
    EXPECT_EQ(g->text(1, 6), "");
    EXPECT_EQ(g->maxRows(), 4);
    // The one cash-flow row comes from the payment above; storing the unmarked row adds none.
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM FLUXO"), 1);
}

TEST_F(LstcpagTest, PayingLessThanDueKeepsTheRowWithWhatIsStillOpen) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    Grid* g = w->grid1;
    // 40 of the 100 due is paid. The row stays listed with the remaining 60.00, its mark is
    // cleared so that it can be paid again, and the account goes down by 40 alone.
    editar(g, 1, 6, "40");
    g->setActiveCell(1, 7);
    editar(g, 1, 7, "x");
    // Column 8 is hidden, so the cursor lands on 10. The blank payment date has by then been
    // filled with the due date, 2 March, and not with the current date that a double click would
    // give.
    g->setActiveCell(1, 8);
    EXPECT_EQ(g->activeCol(), 10);
    EXPECT_EQ(g->text(1, 5), "02/03/2026");
    editar(g, 1, 10, "01");
    g->setActiveCell(1, 11);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtLstcpag(dialogos().texts());
    EXPECT_EQ(g->maxRows(), 5);
    EXPECT_EQ(g->text(1, 4), "60.00");
    EXPECT_EQ(g->text(1, 7), "");
    EXPECT_EQ(contar(mercado(), "SELECT SALDO FROM CONTAS WHERE Codigo = '01'"), -400000);
}

TEST_F(LstcpagTest, LeavingAnAccountCellWithAnUnknownCodeOrOnAnUnmarkedRow) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    Grid* g = w->grid1;
    const QString chave = g->text(3, 12);
    g->setActiveCell(3, 10);
    // No account has code 9, so leaving the cell warns, empties it and records nothing in FLUXO.
    editar(g, 3, 10, "9");
    g->setActiveCell(3, 11);
    EXPECT_EQ(txtLstcpag(dialogos().texts()), "Conta não cadastrada!");
    EXPECT_EQ(dialogos().messages.last().icon, Dialogs::Icon::Warning);
    EXPECT_EQ(g->text(3, 10), "");
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM FLUXO"), 0);

    // Unmarked: the row's edits are stored and it stays listed.
    dialogos().clear();
    editar(g, 3, 2, "TERCEIRA CORRIGIDA");
    g->setActiveCell(3, 10);
    // A known account on an unmarked row fills in the account's name beside it and stores the
    // edited description, without settling the payable.
    editar(g, 3, 10, "1");
    g->setActiveCell(3, 11);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << txtLstcpag(dialogos().texts());
    EXPECT_EQ(g->text(3, 11), "CAIXA");
    EXPECT_EQ(g->maxRows(), 5);
    EXPECT_EQ(contar(mercado(),
                     "SELECT COUNT(*) FROM CPAGAR WHERE CHAVEPRIMARIA = ? AND "
                     "DESCRICAO = 'TERCEIRA CORRIGIDA' AND BAIXA = 0",
                     {chave}),
              1);
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM FLUXO"), 0);
}

TEST_F(LstcpagTest, CellRulesCopyDownUnchangedFormatAndCheckDates) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    Grid* g = w->grid1;
    // The altered document text exists in row 1 alone, so finding it in row 2 proves a copy from
    // the row above.
    g->setText(1, 3, "10.1  ALUGUEL 001");
    // Emptying a description, document or amount cell and leaving it copies the cell above. Row 2
    // therefore ends up with the description, document and 100.00 of row 1.
    for (int c : {2, 3, 4}) {
        g->setActiveCell(2, c);
        editar(g, 2, c, "");
        g->setActiveCell(2, c + 1);
    }
    EXPECT_EQ(g->text(2, 2), "Forn. ATACADO ALFA Ref. NF 123");
    EXPECT_EQ(g->text(2, 3), "10.1  ALUGUEL 001");
    EXPECT_EQ(g->text(2, 4), "100.00");
    EXPECT_EQ(w->Label4->text(), "Forn. ATACADO ALFA Ref. NF 123");

    g->setActiveCell(3, 6);
    editar(g, 3, 6, "7.5");
    g->setActiveCell(3, 7);
    EXPECT_EQ(g->text(3, 6), "7.50");

    g->setActiveCell(4, 1);
    // 31 February has the right shape but does not exist, so the message names the column and
    // repeats the date as typed. The row stays in the grid.
    editar(g, 4, 1, "31/02/2026");
    g->setActiveCell(4, 2);
    EXPECT_EQ(txtLstcpag(dialogos().texts()),
              "Dt.Vencimento: A data \"31/02/2026\" não existe: digite-a de novo.");
    EXPECT_EQ(g->maxRows(), 5);

    // Combo1 fills only the account cell.
    w->Combo1->setCurrentIndex(0);
    // The cursor is not on the account cell here, so choosing an account must leave the
    // description as it was.
    w->combo1Click();
    EXPECT_EQ(g->text(4, 2), "QUARTA");
}

// An amount typed by keys with its thousands marked ("1.234,56") reads as meant, with no
// message; one typed with a bare comma too.
TEST_F(LstcpagTest, AnAmountTypedWithThousandsReadsAsMeant) {
    cinco();
    lstcpag* w = listar("01/03/2026", "31/03/2026");
    ASSERT_TRUE(w);
    test::abrirJanela(w);
    test::digitarNaCelula(w->grid1, 3, 6, QStringLiteral("1.234,56"), Qt::Key_Tab);
    EXPECT_EQ(w->grid1->text(3, 6), "1234.56");
    test::digitarNaCelula(w->grid1, 2, 6, QStringLiteral("7,5"), Qt::Key_Tab);
    EXPECT_EQ(w->grid1->text(2, 6), "7.50");
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
}

// Opening the entry window leaves the listing loaded behind it, whereas the leave button unloads
// the listing and shows the stock window.
TEST_F(LstcpagTest, WalkOpensTheEntryWindowAndLeavesToTheStockWindow) {
    lstcpag* w = abrir();
    ASSERT_TRUE(w);
    w->Command4->click();
    ASSERT_EQ(lancamentos.size(), 1);
    EXPECT_EQ(app().windows().loaded("lstcpag"), w);
    w->Command1[5]->click();
    EXPECT_EQ(app().windows().loaded("lstcpag"), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

} // namespace
