/*
 * Drives the voucher window from the reference month to the stored, printed and audited lines. A
 * test seeds RECEITASDESPESAS, opens the window, chooses an employee, fills grid1 and presses a
 * button; it then compares the table, the view, the messages, the recorded printouts and the audit
 * trail. The month in Text5 and the employee in Combo1 select the lines, and Text2 gives the date
 * to lines typed without one. Cells show reais with two decimals, while the table holds
 * ten-thousandths, so 50.00 on screen is 500000 stored. Some tests set cells directly; others go
 * by keys and focus, where the path of the typing matters.
 */
#include "finance/emvales.h"

#include "common/conflito.h"
#include "finance/entrada_funcionario.h"
#include "financeiro_fixture.h"
#include "platform/grid.h"
#include "platform/printers.h"
#include "startup/utilities.h"
#include "support/fonte_teste.h"
#include "support/impressora_gravada.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kv;
using kv::test::linhasDaConsulta;
using kv::test::linhasDaGrade;

namespace {

// Lists compared as text, so that a failure shows them readably.
std::string txtEmvales(const QStringList& l) {
    return l.join('\n').toStdString();
}

// The description the window gives the salary line of March 2026. Lines are compared with this
// exact text, month name and four-digit year included.
const QString kSalario = "SALÁRIO REF. MARÇO/2026";

// Sets up three employees and a printer that records its documents, so that a voucher can be read
// back as text.
class EmvalesTest : public kv::test::FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        RunState& s = app().state;
        s.ano_2digitos = "26";
        // The month names end up in the run state; the tests read nomes_meses from there to build
        // the salary description they expect.
        preencher_meses(s);
        // The text of item 23 has to appear on the printed voucher, where the printing tests look
        // for it.
        s.itens_configuracao[23] = "RECEBI A IMPORTÂNCIA ACIMA";
        s.itens_configuracao[24] = "OBRIGADO";
        auto gravada = std::make_unique<ImpressoraGravada>(impressoras);
        // The raw pointer is taken before the move, because the application owns the printer
        // afterwards and gravada is then empty.
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        // Salaries are in ten-thousandths: 150000000 is 15000.00 and 20000000 is 2000.00. The
        // third employee has EM_ATIVIDADE 0 and must not be offered in the list.
        funcionario(7, "JOSÉ DA SILVA", 150000000, 1);
        funcionario(9, "ANA LIMA", 20000000, 1);
        funcionario(11, "DEMITIDO", 10000000, 0);
    }

    // Unloads the window while the application it runs on still stands; the tests can therefore
    // leave it open.
    void TearDown() override {
        app().windows().unload("emvales");
        FinanceiroFixture::TearDown();
    }

    void funcionario(int numero, const char* nome, qint64 salario, int ativo) {
        mercado().exec("INSERT INTO FUNCIONARIOS (NUMEROINTERNO, NOMEDOFUNCIONARIO, "
                       "SALARIO_NOMINAL, EM_ATIVIDADE) VALUES (?, ?, ?, ?)",
                       {numero, QString::fromUtf8(nome), salario, ativo});
    }

public:
    // Public because the case table of a test calls it through an EmvalesTest reference. A test
    // class derived from this one may not reach a protected member through a reference to its
    // base. SALDO is seeded as 0, so a balance found later was written by the window.
    void linha(qint64 numero, int seq, const QString& data, const QString& descricao,
               qint64 credito, qint64 debito, const QString& ok = "") {
        mercado().exec("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, "
                       "VALORCREDITO, VALORDEBITO, SALDO, PAGOEM, REGISTRADO) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0, '', ?)",
                       {numero, seq, data, descricao, credito, debito, ok});
    }

protected:
    // The last three fields are the balance, the "paid at" text and the printed mark. NULL appears
    // as "nulo" and an empty text as nothing, which the test of an unchanged month relies on.
    QStringList tabela() {
        return linhasDaConsulta(mercado(), "SELECT NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, "
                                           "VALORCREDITO, VALORDEBITO, SALDO, PAGOEM, REGISTRADO "
                                           "FROM RECEITASDESPESAS ORDER BY NUMEROINTERNO, "
                                           "SEQUENCIA");
    }

    // The result is null when the window is not loaded or is of another type, since qobject_cast
    // passes a null pointer through.
    emvales* abrir() {
        app().windows().show("emvales");
        return qobject_cast<emvales*>(app().windows().loaded("emvales"));
    }

    // Chooses the employee whose entry starts with `nome`.
    static void escolher(emvales* w, const QString& nome) {
        for (int i = 0; i < w->Combo1->count(); ++i)
            if (w->Combo1->itemText(i).startsWith(nome)) {
                // A combo box reports a change of index only when the index really changes, so
                // choosing the employee already chosen would list nothing by this way.
                w->Combo1->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "no entry " << nome.toStdString();
    }

    // Hands the box a focus event directly. The handler has run when sendEvent returns, and the
    // window need not be active on the desktop for it.
    static void sair(QWidget* c) {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(c, &e);
    }
    static void entrar(QWidget* c) {
        QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(c, &e);
    }
    // The operator's typing in a cell, as the cell editor commits it.
    static void editar(Grid* g, int r, int c, const QString& texto) {
        // Grid rows and columns count from 1 and the model's from 0, hence the subtraction.
        // setData returns false for a locked cell, which fails the assertion; the assertion ends
        // this helper, not the test.
        ASSERT_TRUE(g->model()->setData(g->model()->index(r - 1, c - 1), texto, Qt::EditRole));
    }
    // The described lines of the view, its cells joined by "|".
    static QStringList vista(emvales* w) {
        // Six bars are a row with its seven cells empty. Such rows are dropped from the end of the
        // list, while an empty row between two lines stays visible.
        QStringList l = linhasDaGrade(*w->grid1);
        while (!l.isEmpty() && l.last() == "||||||")
            l.removeLast();
        return l;
    }
    static QStringList totais(emvales* w) { return linhasDaGrade(*w->grid2); }
    QStringList mensagens() { return dialogos().texts(); }

    Impressoras impressoras{QStringList{"VALES"}, "VALES"};
    // Points to the printer owned by the application, and so may be read only until the
    // application is given another one.
    ImpressoraGravada* impressora = nullptr;
};

TEST_F(EmvalesTest, LoadsReferenceMonthPaymentDateAndActiveEmployees) {
    const QString arquivo = app().paths().resolve(kArquivoReferenciaVales);
    // The absence of the file matters: the month must come from the window's own proposal, which
    // it writes to the file on opening.
    ASSERT_FALSE(QFile::exists(arquivo));
    emvales* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Emissor de vales");
    EXPECT_EQ(w->Text5->text(), "03/2026");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "03/2026\r\n");
    EXPECT_EQ(w->Text2->text(), "10/03/2026");
    QStringList entradas;
    for (int i = 0; i < w->Combo1->count(); ++i)
        entradas << w->Combo1->itemText(i);
    // The entries are in order of name, not of number: ANA LIMA, number 9, comes before number 7.
    // DEMITIDO is missing, and the first entry is a prompt that stands for no employee.
    EXPECT_EQ(entradas,
              QStringList({"(Escolha um funcionário)",
                           entradaFuncionario("ANA LIMA", 9, Money::fromReais(2000)),
                           entradaFuncionario("JOSÉ DA SILVA", 7, Money::fromReais(15000))}));
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    // The entries hold name, number and salary in one text, and a fixed-width font keeps those
    // parts aligned.
    EXPECT_TRUE(test::larguraUnica(w->Combo1->font()));
    EXPECT_EQ(w->Combo1->font().pointSizeF(), 8.25);
    EXPECT_EQ(w->grid1->maxRows(), 100);
    EXPECT_EQ(w->grid1->maxCols(), 7);
    // The hidden seventh column holds the printed mark, "1" for a line already on a voucher.
    EXPECT_TRUE(w->grid1->isColHidden(7));
    EXPECT_EQ(txtEmvales(totais(w)), txtEmvales(QStringList({"0.00|0.00|0.00"})));
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    EXPECT_TRUE(w->Command1[2]->isEnabled());
    EXPECT_EQ(w->Command1[2]->text(), "Gravar e &Imprimir");
}

TEST_F(EmvalesTest, ReferenceMonthIsNormalisedSavedAndListed) {
    struct Caso {
        const char* digitada;
        const char* campo;
    };
    // A month typed with one digit and a year with two are completed: "2/14" becomes "02/2014".
    const Caso casos[] = {{"2/14", "02/2014"}, {"02/14", "02/2014"}, {"11/2025", "11/2025"}};
    emvales* w = abrir();
    escolher(w, "JOSÉ");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitada);
        // Entering the box empties the view, so lines of the old month are never shown beside a
        // month being typed. Leaving it completes the text, writes the file and lists again.
        entrar(w->Text5);
        EXPECT_TRUE(vista(w).isEmpty());
        w->Text5->setText(c.digitada);
        sair(w->Text5);
        EXPECT_EQ(w->Text5->text(), c.campo);
        QFile f(app().paths().resolve(kArquivoReferenciaVales));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(c.campo) + "\r\n");
        // Turns the completed text into an index for the month names: "02/2014" gives "02", and so
        // entry 1 of an array that starts at 0.
        const QString mes = mesDeReferencia(c.campo)->toString("MM");
        EXPECT_EQ(vista(w).value(0).section('|', 0, 0),
                  "SALÁRIO REF. " + app().state.nomes_meses[mes.toInt() - 1] + "/" +
                      QString(c.campo).right(4));
    }
    // A new reference month does not move the payment date, which still is the one proposed on
    // opening.
    EXPECT_EQ(w->Text2->text(), "10/03/2026");
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(EmvalesTest, UnwritableReferenceFileKeepsTheMonthInTheField) {
    emvales* w = abrir();
    const QString arquivo = app().paths().resolve(kArquivoReferenciaVales);
    // The window wrote the file when it opened, so it has to go before a folder can take its name.
    QFile::remove(arquivo);
    // A folder in the file's place: it cannot be written.
    ASSERT_TRUE(QDir().mkpath(arquivo));
    w->Text5->setText("4/26");
    sair(w->Text5);
    // The failed write is reported, but the month is still completed and stays in use in the
    // window.
    EXPECT_EQ(w->Text5->text(), "04/2026");
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].startsWith("Ocorreu o erro: ")) << mensagens()[0].toStdString();
    EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
}

TEST_F(EmvalesTest, ListingShowsTheMonthAsStored) {
    struct Caso {
        const char* nome;
        std::function<void(EmvalesTest&)> linhas;
        QStringList vista;
        QString totais;
    };
    // Each case gives the rows to store, the lines the view must show and the totals of credit,
    // debit and balance. The salary line is supplied by the window when the month has no row;
    // stored rows are shown as they are.
    const Caso casos[] = {
        {"no row: one salary line with the current salary",
         [](EmvalesTest&) {},
         {kSalario + "||15000.00|0.00|15000.00||"},
         "15000.00|0.00|15000.00"},
        {"stored salary keeps its amount; the voucher follows with the balance",
         [](EmvalesTest& t) {
             // Row 2 is stored first and has the earlier date, so the view can put the salary on
             // top only by following SEQUENCIA. The balance runs down the lines: 12000.00, less
             // 50.00, gives 11950.00.
             t.linha(7, 2, "2026-03-05", "VALE", 0, 500000);
             t.linha(7, 1, "2026-03-10", kSalario, 120000000, 0);
         },
         {kSalario + "|10/03/2026|12000.00|0.00|12000.00||",
          "VALE|05/03/2026|0.00|50.00|11950.00||"},
         "12000.00|50.00|11950.00"},
        {"an advance described with SALÁRIO is an ordinary line",
         [](EmvalesTest& t) {
             // Neither the word SALÁRIO nor the salary description of another month makes a line
             // the salary of this one. Both debits are taken off: 15000.00 less 300.00 less 10.00
             // leaves 14690.00.
             t.linha(7, 1, "2026-03-10", kSalario, 150000000, 0, "1");
             t.linha(7, 2, "2026-03-12", "ADIANTAMENTO SALÁRIO", 0, 3000000);
             t.linha(7, 3, "2026-03-13", "SALÁRIO REF. FEVEREIRO/2026", 0, 100000);
         },
         {kSalario + "|10/03/2026|15000.00|0.00|15000.00||1",
          "ADIANTAMENTO SALÁRIO|12/03/2026|0.00|300.00|14700.00||",
          "SALÁRIO REF. FEVEREIRO/2026|13/03/2026|0.00|10.00|14690.00||"},
         "15000.00|310.00|14690.00"},
        {"rows of another month or employee are not listed",
         [](EmvalesTest& t) {
             // With these rows left out the month counts as empty, so the proposed salary line
             // appears as in the first case.
             t.linha(7, 1, "2026-02-28", "FEVEREIRO", 0, 10000);
             t.linha(9, 1, "2026-03-02", "OUTRO", 0, 10000);
         },
         {kSalario + "||15000.00|0.00|15000.00||"},
         "15000.00|0.00|15000.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mercado().exec("DELETE FROM RECEITASDESPESAS");
        c.linhas(*this);
        emvales* w = abrir();
        escolher(w, "JOSÉ");
        EXPECT_EQ(w->Label2->text(), "7");
        // The label shows the employee's current salary, also in the case where the stored salary
        // line says 12000.00.
        EXPECT_EQ(w->Label3->text(), "15000.00");
        EXPECT_EQ(txtEmvales(vista(w)), txtEmvales(c.vista));
        EXPECT_EQ(txtEmvales(totais(w)), txtEmvales(QStringList{c.totais}));
        // The cursor lands on the last line listed, in the debit column.
        EXPECT_EQ(w->grid1->activeRow(), int(c.vista.size()));
        EXPECT_EQ(w->grid1->activeCol(), 4);
        // A fresh window per case starts again on the prompt entry, so choosing the employee is a
        // change and lists the month.
        app().windows().unload("emvales");
    }
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(EmvalesTest, MonthLongerThanTheViewKeepsEveryRow) {
    // Five rows more than the 100 the grid starts with. Rows beyond its size must neither be cut
    // from the view nor lost when the month is saved.
    for (int i = 1; i <= 105; ++i)
        linha(7, i, "2026-03-05", QString("VALE %1").arg(i), 0, 10000);
    emvales* w = abrir();
    escolher(w, "JOSÉ");
    EXPECT_EQ(w->grid1->maxRows(), 105);
    // No salary line is added to a month that has rows, so the balance is made of the vouchers
    // alone: 105 times 1.00, below zero.
    EXPECT_EQ(w->grid1->text(105, 5), "-105.00");
    editar(w->grid1, 1, 4, "2,00");
    w->Command1[0]->click();
    EXPECT_TRUE(mensagens().isEmpty()) << txtEmvales(mensagens());
    EXPECT_EQ(tabela().size(), 105);
    // Raising one voucher from 1.00 to 2.00 makes the month's balance -106.00. SALDO holds this
    // final balance in the first row as well as in the last, not the running one seen in the view.
    EXPECT_EQ(tabela().first(), "7|1|2026-03-05|VALE 1|0|20000|-1060000||");
    EXPECT_EQ(tabela().last(), "7|105|2026-03-05|VALE 105|0|10000|-1060000||");
}

TEST_F(EmvalesTest, PrintedLinesAreCyanAndLocked) {
    linha(7, 1, "2026-03-10", kSalario, 150000000, 0);
    linha(7, 2, "2026-03-11", "VALE", 0, 500000, "1");
    emvales* w = abrir();
    escolher(w, "JOSÉ");
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(w->grid1->backColor(1, c), QColor(255, 255, 255));
        // The balance column is left out because it is calculated, and this test makes no
        // statement about its lock on an open line.
        if (c != 5) {
            EXPECT_FALSE(w->grid1->isLocked(1, c));
        }
        EXPECT_EQ(w->grid1->backColor(2, c), QColor(0, 255, 255));
        EXPECT_TRUE(w->grid1->isLocked(2, c));
    }
    // The model refuses the edit as well, so the lock does not depend on how the cell editor is
    // opened. Model row 1 is grid row 2.
    EXPECT_FALSE(w->grid1->model()->setData(w->grid1->model()->index(1, 0), "OUTRO", Qt::EditRole));
    EXPECT_EQ(w->grid1->text(2, 1), "VALE");
}

TEST_F(EmvalesTest, BalancesFollowEveryDescribedLine) {
    emvales* w = abrir();
    escolher(w, "JOSÉ");
    // A line with a description and no amounts counts as zero and carries the balance on. Row 4
    // stays empty on purpose, to cut row 5 off from the lines above.
    editar(w->grid1, 2, 1, "OBSERVAÇÃO");
    editar(w->grid1, 3, 1, "VALE");
    editar(w->grid1, 3, 4, "50,5");
    editar(w->grid1, 5, 1, "DEPOIS DA LINHA VAZIA");
    editar(w->grid1, 5, 4, "10");
    w->grid1->setActiveCell(3, 1);
    // The calculation stops at the first line without a description. Row 5 therefore keeps its
    // "10" as typed, has no balance and is missing from the totals, where 15000.00 less 50.50
    // gives 14949.50.
    EXPECT_EQ(
        vista(w),
        QStringList({kSalario + "||15000.00|0.00|15000.00||", "OBSERVAÇÃO||0.00|0.00|15000.00||",
                     "VALE||0.00|50.50|14949.50||", "||||||", "DEPOIS DA LINHA VAZIA|||10|||"}));
    EXPECT_EQ(txtEmvales(totais(w)), txtEmvales(QStringList({"15000.00|50.50|14949.50"})));
}

TEST_F(EmvalesTest, SaveWritesEveryLineWithThePaymentDate) {
    emvales* w = abrir();
    escolher(w, "JOSÉ");
    // Column 6 is stored in PAGOEM; setText puts the text there without going through the editor.
    w->grid1->setText(1, 6, "CAIXA");
    editar(w->grid1, 2, 1, "VALE");
    editar(w->grid1, 2, 2, "050326");
    editar(w->grid1, 2, 4, "50");
    editar(w->grid1, 3, 1, "LEMBRETE");
    // Typed without separators, the date is completed when the box is left: 200326 becomes
    // 20/03/2026. It then fills the lines that have no date, the first and the third, while the
    // voucher keeps 05/03.
    w->Text2->setText("200326");
    sair(w->Text2);
    EXPECT_EQ(w->Text2->text(), "20/03/2026");
    w->Command1[0]->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("\n").toStdString();
    EXPECT_EQ(
        txtEmvales(tabela()),
        txtEmvales(QStringList({"7|1|2026-03-20|" + kSalario + "|150000000|0|149500000|CAIXA|",
                                "7|2|2026-03-05|VALE|0|500000|149500000||",
                                "7|3|2026-03-20|LEMBRETE|0|0|149500000||"})));
    // A save that was done empties the view and the totals. Several tests use this to tell it from
    // a refusal, which keeps the lines.
    EXPECT_TRUE(vista(w).isEmpty());
    EXPECT_EQ(txtEmvales(totais(w)), txtEmvales(QStringList({"0.00|0.00|0.00"})));
    EXPECT_EQ(auditoria().size(), 3);
    EXPECT_TRUE(impressora->documentos.empty());
    // Listed again: the stored salary line with its date and the balance.
    w->Command2->click();
    // The view calculates the balance line by line again, 15000.00 and then 14950.00, although
    // each stored row holds 14950.00.
    EXPECT_EQ(txtEmvales(vista(w)),
              txtEmvales(QStringList({kSalario + "|20/03/2026|15000.00|0.00|15000.00|CAIXA|",
                                      "VALE|05/03/2026|0.00|50.00|14950.00||",
                                      "LEMBRETE|20/03/2026|0.00|0.00|14950.00||"})));
    EXPECT_EQ(txtEmvales(totais(w)), txtEmvales(QStringList({"15000.00|50.00|14950.00"})));
}

// Another machine, on its own connection, saves a line of the listed month before this window's
// save: the save is refused, nothing of this window written or audited, and the month listed
// again with the other machine's line.
TEST_F(EmvalesTest, ASaveAfterAnotherMachineSavedTheMonthIsRefusedAndListedAgain) {
    emvales* w = abrir();
    escolher(w, "JOSÉ");
    editar(w->grid1, 2, 1, "VALE");
    editar(w->grid1, 2, 4, "50");
    {
        // The row goes in after this window listed an empty month and before it saves. The block
        // ends the other machine before the button is pressed.
        kv::test::OutraMaquina outra(store);
        outra.app.mercado().exec(
            "INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, "
            "VALORCREDITO, VALORDEBITO, SALDO, PAGOEM, REGISTRADO) "
            "VALUES (7, 1, '2026-03-04', 'DA OUTRA', 0, 100000, 0, '', '')");
    }
    w->Command1[0]->click();
    EXPECT_EQ(mensagens(), QStringList{mensagemOutraMaquina()});
    // The other machine's row is untouched, its SALDO of 0 included: a save that went on would
    // have put a balance there.
    EXPECT_EQ(tabela(), QStringList{"7|1|2026-03-04|DA OUTRA|0|100000|0||"});
    EXPECT_TRUE(auditoria().isEmpty());
    // Now that the month has a stored row, the proposed salary line is gone, and the balance
    // starts from the other machine's debit of 10.00.
    EXPECT_EQ(vista(w).value(0), "DA OUTRA|04/03/2026|0.00|10.00|-10.00||");
}

TEST_F(EmvalesTest, RefusalsSaveNothingAndKeepTheLines) {
    struct Caso {
        const char* nome;
        bool imprimir;
        std::function<void(emvales*)> preparar;
        const char* mensagem; // empty: refused without a message
    };
    // The common starting point is a salary line, an open voucher in row 2 and a line in row 3
    // that carries the printed mark. The cells are set directly, so the balances have to be asked
    // for with recalcular().
    auto comFuncionario = [](emvales* w) {
        for (int i = 0; i < w->Combo1->count(); ++i)
            if (w->Combo1->itemText(i).startsWith("JOSÉ")) w->Combo1->setCurrentIndex(i);
        w->grid1->setText(2, 1, "VALE");
        w->grid1->setText(2, 4, "50.00");
        w->grid1->setText(3, 1, "OUTRO");
        w->grid1->setText(3, 7, "1");
        w->recalcular();
    };
    const Caso casos[] = {
        {"no employee", false, [](emvales* w) { w->grid1->setText(1, 1, "VALE"); },
         "ESCOLHA UM FUNCIONÁRIO"},
        {"no line", false,
         [&](emvales* w) {
             // Clearing the grid after the employee was chosen leaves an employee with no lines, a
             // case that is refused in silence.
             comFuncionario(w);
             w->grid1->clear();
         },
         ""},
        {"no payment date", false,
         [&](emvales* w) {
             comFuncionario(w);
             w->Text2->clear();
         },
         "PRECISO DA DATA DE PAGAMENTO"},
        {"payment date that is no date", true,
         [&](emvales* w) {
             comFuncionario(w);
             // The day does not exist, so the box counts as having no date and gives the same
             // message as an empty one.
             w->Text2->setText("31/02/2026");
         },
         "PRECISO DA DATA DE PAGAMENTO"},
        {"reference that is no month", false,
         [&](emvales* w) {
             comFuncionario(w);
             w->Text5->setText("13/2026");
         },
         "INFORME A REFERÊNCIA COMO MM/AAAA."},
        {"lines below an empty description", false,
         [&](emvales* w) {
             comFuncionario(w);
             // Lines end in row 3, and the amount in row 6 lies below the gap. The message names
             // row 4, where the description is missing, because saving up to there would drop row
             // 6 unnoticed.
             w->grid1->setText(6, 4, "10.00");
         },
         "A LINHA 4 ESTÁ SEM DESCRIÇÃO."},
        {"nothing selected", true, comFuncionario,
         "SELECIONE A(S) LINHA(S) QUE DESEJA IMPRIMIR PELO SEU NÚMERO."},
        {"selection below the lines", true,
         [&](emvales* w) {
             comFuncionario(w);
             // Rows 5 to 8 are selected, but none of them holds a line, so this counts as no
             // selection.
             w->grid1->selectBlock({5, 1, 8, 7});
         },
         "SELECIONE A(S) LINHA(S) QUE DESEJA IMPRIMIR PELO SEU NÚMERO."},
        {"a selected line already printed", true,
         [&](emvales* w) {
             comFuncionario(w);
             // One printed line in the selection refuses all of it: row 2 could be printed, but
             // row 3 has the mark.
             w->grid1->selectBlock({2, 1, 3, 7});
         },
         "ATENÇÃO, UMA DA(S) LINHA(S) SELECIONADAS JÁ FOI IMPRESSA."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos().clear();
        emvales* w = abrir();
        c.preparar(w);
        const QStringList antes = linhasDaGrade(*w->grid1);
        (c.imprimir ? w->Command1[2] : w->Command1[0])->click();
        // An empty message in the case means that no dialog at all may appear, which is why the
        // expected list is then empty.
        EXPECT_EQ(txtEmvales(mensagens()),
                  txtEmvales(*c.mensagem ? QStringList{c.mensagem} : QStringList()));
        for (const auto& m : dialogos().messages)
            EXPECT_EQ(m.title, "Pellaro Sistemas");
        EXPECT_TRUE(tabela().isEmpty());
        EXPECT_EQ(txtEmvales(linhasDaGrade(*w->grid1)), txtEmvales(antes));
        EXPECT_TRUE(impressora->documentos.empty());
        EXPECT_TRUE(auditoria().isEmpty());
        app().windows().unload("emvales");
    }
}

// The operator types a voucher with a day that does not exist and amounts that are no amount of
// cents: each is named by "&Gravar" with the cursor back in its cell and nothing stored, and the
// voucher saves once every cell is mended.
TEST_F(EmvalesTest, ABadDateOrAmountTypedIsNamedWithTheCursorInItsCell) {
    emvales* w = abrir();
    test::abrirJanela(w);
    const int jose = w->Combo1->findText("JOSÉ", Qt::MatchStartsWith);
    ASSERT_GT(jose, 0);
    test::escolherNaCaixa(w->Combo1, w->Combo1->itemText(jose));
    // Confirms that the choice by keys reached the window before any cell is typed; without an
    // employee the save would be refused for another reason.
    ASSERT_EQ(w->numero_funcionario, "7");
    test::digitarNaCelula(w->grid1, 2, 1, "VALE");
    struct Caso {
        int coluna;
        const char* digitado;
        const char* mensagem;
        const char* certo;
    };
    // Columns 2, 3 and 4 are the date, the credit and the debit. A comma is the decimal mark, so
    // "12,345" has three decimals and is refused, not read as twelve thousand.
    const Caso casos[] = {
        {2, "31/02/2026", "DATA INVÁLIDA NA LINHA 2", "050326"},
        {2, "abc", "DATA INVÁLIDA NA LINHA 2", "05/03/2026"},
        {4, "abc", "Débitos: \"abc\" não é um número.", "50,00"},
        {3, "12,345", "Créditos: \"12,345\" tem mais de 2 casas decimais.", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        test::digitarNaCelula(w->grid1, 2, c.coluna, QString::fromUtf8(c.digitado));
        dialogos().clear();
        test::clicar(w, "&Gravar");
        EXPECT_EQ(txtEmvales(mensagens()), c.mensagem);
        for (const auto& m : dialogos().messages)
            EXPECT_EQ(m.title, "Pellaro Sistemas");
        EXPECT_TRUE(tabela().isEmpty());
        EXPECT_EQ(test::foco(), w->grid1);
        EXPECT_EQ(w->grid1->currentIndex().row() + 1, 2);
        EXPECT_EQ(w->grid1->currentIndex().column() + 1, c.coluna);
        // The cell is mended before the next case, so there is one bad cell at a time and the
        // message can only be about that one.
        test::digitarNaCelula(w->grid1, 2, c.coluna, QString::fromUtf8(c.certo));
    }
    dialogos().clear();
    test::clicar(w, "&Gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("\n").toStdString();
    EXPECT_EQ(txtEmvales(tabela()),
              txtEmvales(QStringList({"7|1|2026-03-10|" + kSalario + "|150000000|0|149500000||",
                                      "7|2|2026-03-05|VALE|0|500000|149500000||"})));
}

// Walked by keys: amounts typed the Brazilian way and a description with a comma are stored as
// typed; a line dated outside the reference month is refused (saved, it left the month it was
// typed in while that month's balance counted it).
TEST_F(EmvalesTest, ByKeysAmountsAreStoredAsTypedAndALineOutsideTheMonthIsRefused) {
    emvales* w = abrir();
    test::abrirJanela(w);
    const int jose = w->Combo1->findText("JOSÉ", Qt::MatchStartsWith);
    ASSERT_GT(jose, 0);
    test::escolherNaCaixa(w->Combo1, w->Combo1->itemText(jose));
    test::digitarNaCelula(w->grid1, 2, 1, "VALE, ADIANTAMENTO");
    // Brazilian notation: the point groups thousands and the comma starts the cents, so 1.234,56
    // is stored as 12345600.
    test::digitarNaCelula(w->grid1, 2, 4, "1.234,56");
    test::digitarNaCelula(w->grid1, 3, 1, "FARMÁCIA");
    test::digitarNaCelula(w->grid1, 3, 2, "05/04/2026");
    test::digitarNaCelula(w->grid1, 3, 4, "12,5");
    dialogos().clear();
    test::clicar(w, "&Gravar");
    EXPECT_EQ(txtEmvales(mensagens()), "DATA FORA DO MÊS DE REFERÊNCIA NA LINHA 3");
    EXPECT_TRUE(tabela().isEmpty());
    // The cursor goes to the date cell of the refused line, row 3 and column 2, so that it can be
    // corrected at once.
    EXPECT_EQ(w->grid1->currentIndex().row() + 1, 3);
    EXPECT_EQ(w->grid1->currentIndex().column() + 1, 2);

    test::digitarNaCelula(w->grid1, 3, 2, "050326");
    dialogos().clear();
    test::clicar(w, "&Gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << txtEmvales(mensagens());
    // The stored balance is 150000000 less 12345600 less 125000, which is 137529400. Row 2 had no
    // date and took the payment date.
    EXPECT_EQ(txtEmvales(tabela()),
              txtEmvales(QStringList({"7|1|2026-03-10|" + kSalario + "|150000000|0|137529400||",
                                      "7|2|2026-03-10|VALE, ADIANTAMENTO|0|12345600|137529400||",
                                      "7|3|2026-03-05|FARMÁCIA|0|125000|137529400||"})));
}

TEST_F(EmvalesTest, PrintingMarksTheSelectedLinesAndSendsTheVoucher) {
    linha(7, 1, "2026-03-10", kSalario, 150000000, 0);
    emvales* w = abrir();
    escolher(w, "JOSÉ");
    editar(w->grid1, 2, 1, "VALE");
    editar(w->grid1, 2, 4, "50");
    editar(w->grid1, 3, 1, "VALE 2");
    editar(w->grid1, 3, 2, "12/03/2026");
    editar(w->grid1, 3, 4, "20");
    editar(w->grid1, 4, 1, "FORA DO VALE");
    editar(w->grid1, 4, 4, "5");
    // The block runs from row 2 to row 3 over the seven columns. It decides what is printed and
    // marked, not what is saved.
    w->grid1->selectBlock({2, 1, 3, 7});
    w->Command1[2]->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("\n").toStdString();
    // Row 4 was not selected: it is stored with the others and counts in the balance, but has no
    // "1" at the end and stays open for a later voucher.
    EXPECT_EQ(txtEmvales(tabela()),
              txtEmvales(QStringList({"7|1|2026-03-10|" + kSalario + "|150000000|0|149250000||",
                                      "7|2|2026-03-10|VALE|0|500000|149250000||1",
                                      "7|3|2026-03-12|VALE 2|0|200000|149250000||1",
                                      "7|4|2026-03-10|FORA DO VALE|0|50000|149250000||"})));
    ASSERT_EQ(impressora->documentos.size(), 1u);
    const QStringList impresso = ImpressoraGravada::linhas(impressora->documentos[0]);
    // The expected lines are in the fixed widths of the voucher. Each must occur twice in the one
    // document, which holds the voucher in two copies.
    const QStringList corpo = {
        "|VALE                                  |10/03/2026|        |   50.00|",
        "|VALE 2                                |12/03/2026|        |   20.00|"};
    for (const QString& l : corpo)
        EXPECT_EQ(impresso.count(l), 2) << l.toStdString();
    EXPECT_EQ(
        impresso.count("|   7 |JOSÉ DA SILVA                                  |  03/2026    |"), 2);
    // The printed totals add up the selected debits, 50.00 and 20.00; the salary and the 5.00 of
    // row 4 are not in them.
    EXPECT_EQ(impresso.count("|    0.00|   70.00|"), 2);
    EXPECT_EQ(impresso.count("RECEBI A IMPORTÂNCIA ACIMA"), 2);
    EXPECT_TRUE(vista(w).isEmpty());
    // After a voucher, choosing an employee does not list by itself; "Listar" does.
    escolher(w, "ANA");
    EXPECT_TRUE(vista(w).isEmpty());
    escolher(w, "JOSÉ");
    EXPECT_TRUE(vista(w).isEmpty());
    w->Command2->click();
    EXPECT_EQ(vista(w).size(), 4);
    EXPECT_TRUE(w->grid1->isLocked(2, 1));
    EXPECT_TRUE(w->grid1->isLocked(3, 1));
    EXPECT_FALSE(w->grid1->isLocked(4, 1));
}

TEST_F(EmvalesTest, FailedPrintSavesNothing) {
    linha(7, 1, "2026-03-10", kSalario, 150000000, 0);
    const QStringList antes = tabela();
    emvales* w = abrir();
    escolher(w, "JOSÉ");
    editar(w->grid1, 2, 1, "VALE");
    editar(w->grid1, 2, 4, "50");
    w->grid1->selectBlock({2, 1, 2, 7});
    // The whole grid is kept for comparison, hidden column included, so a printed mark left behind
    // by the failed attempt would show.
    const QStringList vistaAntes = linhasDaGrade(*w->grid1);
    // Makes the next document fail and no later one; the second attempt below relies on that.
    impressora->falharProximo = "impressora sem papel";
    w->Command1[2]->click();
    EXPECT_EQ(txtEmvales(mensagens()),
              txtEmvales(QStringList({"Ocorreu o erro: impressora sem papel"})));
    EXPECT_EQ(dialogos().messages.value(0).title, "Pellaro Sistemas");
    EXPECT_EQ(txtEmvales(tabela()), txtEmvales(antes));
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(txtEmvales(linhasDaGrade(*w->grid1)), txtEmvales(vistaAntes));
    // The window goes on: the next try prints and saves.
    dialogos().clear();
    // No new selection is made before this click, so the failed attempt must have left the
    // selected rows as they were.
    w->Command1[2]->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(impressora->documentos.size(), 1u);
    EXPECT_EQ(tabela().value(1).toStdString(), "7|2|2026-03-10|VALE|0|500000|149500000||1");
}

// A machine with no printer shows the voucher on screen, where its PDF can be kept, and saves
// it as printed: it no longer refuses it and saves nothing.
TEST_F(EmvalesTest, WithNoPrinterTheVoucherIsShownOnScreenAndSaved) {
    // Both have to go: the list of printers is emptied, and the recording printer from SetUp is
    // taken away, or the voucher would still go to it.
    app().usarImpressoras(std::make_unique<Impressoras>(QStringList{}, QString()));
    app().usarImpressora(nullptr);
    linha(7, 1, "2026-03-10", kSalario, 150000000, 0);
    emvales* w = abrir();
    escolher(w, "JOSÉ");
    editar(w->grid1, 2, 1, "VALE");
    editar(w->grid1, 2, 4, "50");
    w->grid1->selectBlock({2, 1, 2, 7});
    kv::test::clicar(w, QStringLiteral("Gravar e &Imprimir"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("\n").toStdString();
    // The voucher appears as one preview whose PDF text can be searched. It counts as printed, so
    // the stored line carries the mark "1".
    ASSERT_EQ(dialogos().previews.size(), 1);
    EXPECT_TRUE(dialogos().previews[0].drawn);
    const QString texto = kv::test::textoDoPdf(dialogos().previews[0].pdf);
    EXPECT_TRUE(texto.contains("JOSÉ DA SILVA")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("RECEBI A IMPORTÂNCIA ACIMA")) << texto.toStdString();
    EXPECT_EQ(tabela().value(1).toStdString(), "7|2|2026-03-10|VALE|0|500000|149500000||1");
}

TEST_F(EmvalesTest, ReadOnlyOperatorWritesNothing) {
    // The stored salary line has no credit amount. It must list as 0.00 and not take the
    // employee's current 15000.00, because a stored line is shown as it is.
    mercado().exec("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, "
                   "VALORCREDITO, VALORDEBITO) VALUES (7, 1, '2026-03-10', ?, NULL, 0)",
                   {kSalario});
    const QStringList antes = tabela();
    // Set before the window is opened, since the buttons and the grid are checked as soon as it is
    // there.
    app().state.nivel_operador = 0;
    emvales* w = abrir();
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    EXPECT_FALSE(w->grid1->isEditable());
    escolher(w, "JOSÉ");
    EXPECT_EQ(txtEmvales(vista(w)),
              txtEmvales(QStringList({kSalario + "|10/03/2026|0.00|0.00|0.00||"})));
    // setText fills the cells although the grid cannot be edited, so there is something to save
    // and a selection to print.
    w->grid1->setText(2, 1, "VALE");
    w->grid1->setText(2, 4, "50");
    w->grid1->selectBlock({1, 1, 2, 7});
    // Called directly because a click on a disabled button does nothing: the refusal must hold in
    // the methods too, not just in the buttons.
    w->gravar();
    w->gravarEImprimir();
    EXPECT_EQ(txtEmvales(tabela()), txtEmvales(antes));
    EXPECT_TRUE(impressora->documentos.empty());
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(EmvalesTest, OpenedFromTheFinanceMenuAndClosedBackToIt) {
    menuFinanceiro("&Salários|Emitir &Vale");
    emvales* w = janela<emvales>("emvales");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    escolher(w, "ANA");
    EXPECT_EQ(txtEmvales(vista(w)),
              txtEmvales(QStringList({"SALÁRIO REF. MARÇO/2026||2000.00|0.00|2000.00||"})));
    // Counts how often the finance window was shown, so the check below can ask for exactly one
    // more showing when this window closes.
    const int antes = financMostrado;
    w->Command1[1]->click();
    EXPECT_EQ(financMostrado, antes + 1);
    EXPECT_EQ(app().windows().loaded("emvales"), nullptr);
}

} // namespace

namespace {

// By keys: a voucher line without a date takes the payment date, so a payment date of another
// month would move the line out of the month (and the salary with it, to be saved again when
// the month is listed): refused like a typed line date, with the cursor in the payment box.
TEST_F(EmvalesTest, APaymentDateOutsideTheMonthIsRefusedWhereItFillsALine) {
    emvales* w = abrir();
    test::abrirJanela(w);
    test::escolherNaCaixa(w->Combo1,
                          w->Combo1->itemText(w->Combo1->findText("JOSÉ", Qt::MatchStartsWith)));
    ASSERT_EQ(w->numero_funcionario, "7");
    test::digitarNaCelula(w->grid1, 2, 1, "VALE");
    test::digitarNaCelula(w->grid1, 2, 4, "50");
    test::digitarNaCaixa(w->Text2, "05/04/2026");
    dialogos().clear();
    test::clicar(w, "&Gravar");
    EXPECT_EQ(txtEmvales(mensagens()), "DATA DE PAGAMENTO FORA DO MÊS DE REFERÊNCIA");
    EXPECT_EQ(dialogos().messages.value(0).title, "Pellaro Sistemas");
    EXPECT_EQ(test::foco(), w->Text2);
    EXPECT_TRUE(tabela().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    // The refusal keeps the salary line and the voucher in the view, and the operator can go on
    // from there.
    EXPECT_EQ(vista(w).size(), 2);

    // With every line dated in the month the payment date fills nothing and is not in the way.
    test::digitarNaCelula(w->grid1, 1, 2, "10/03/2026");
    test::digitarNaCelula(w->grid1, 2, 2, "12/03/2026");
    dialogos().clear();
    test::clicar(w, "&Gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << txtEmvales(mensagens());
    EXPECT_EQ(txtEmvales(tabela()),
              txtEmvales(QStringList({"7|1|2026-03-10|" + kSalario + "|150000000|0|149500000||",
                                      "7|2|2026-03-12|VALE|0|500000|149500000||"})));

    // Listed again, the month holds its salary once; the empty dates take a payment date of it.
    test::clicar(w, "Listar");
    test::digitarNaCelula(w->grid1, 3, 1, "FARMÁCIA");
    test::digitarNaCelula(w->grid1, 3, 4, "10");
    // The new payment date goes to the third line alone; the two stored lines keep 10/03 and
    // 12/03.
    test::digitarNaCaixa(w->Text2, "20/03/2026");
    dialogos().clear();
    test::clicar(w, "&Gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << txtEmvales(mensagens());
    // The new voucher changes the balance stored in the two older rows as well: 150000000 less
    // 500000 less 100000 is 149400000.
    EXPECT_EQ(txtEmvales(tabela()),
              txtEmvales(QStringList({"7|1|2026-03-10|" + kSalario + "|150000000|0|149400000||",
                                      "7|2|2026-03-12|VALE|0|500000|149400000||",
                                      "7|3|2026-03-20|FARMÁCIA|0|100000|149400000||"})));
}

// A month listed and saved with nothing typed stays as stored: an amount finer than the cents the
// cells show, missing texts and the balance; nothing is audited. A line changed afterwards writes
// the month, and the lines left as listed keep what is stored.
TEST_F(EmvalesTest, AMonthSavedUnchangedStaysAsStored) {
    // The stored values would each betray a rewrite: a SALDO of 5 that fits no calculation, NULL
    // texts, and a debit of 12.3456. The cell shows 12.35, and saving that text back would store
    // 123500.
    mercado().exec("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, "
                   "VALORCREDITO, VALORDEBITO, SALDO, PAGOEM, REGISTRADO) VALUES "
                   "(7, 1, '2026-03-10', ?, 150000000, 0, 5, NULL, NULL), "
                   "(7, 2, '2026-03-05', 'VALE', 0, 123456, 5, NULL, NULL)",
                   {kSalario});
    const QStringList antes = tabela();
    emvales* w = abrir();
    test::abrirJanela(w);
    test::escolherNaCaixa(w->Combo1,
                          w->Combo1->itemText(w->Combo1->findText("JOSÉ", Qt::MatchStartsWith)));
    EXPECT_EQ(vista(w).value(1), "VALE|05/03/2026|0.00|12.35|14987.65||");
    test::clicar(w, "&Gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << txtEmvales(mensagens());
    EXPECT_EQ(txtEmvales(tabela()), txtEmvales(antes));
    EXPECT_TRUE(auditoria().isEmpty());

    // From here one line is added, so the month does have to be written this time.
    test::clicar(w, "Listar");
    test::digitarNaCelula(w->grid1, 3, 1, "FARMÁCIA");
    test::digitarNaCelula(w->grid1, 3, 4, "10");
    test::clicar(w, "&Gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << txtEmvales(mensagens());
    // The balance uses the stored 123456 and not the rounded cell: 150000000 less 123456 less
    // 100000 is 149776544. The old rows keep their NULL texts, while the new one gets empty texts.
    EXPECT_EQ(
        txtEmvales(tabela()),
        txtEmvales(QStringList({"7|1|2026-03-10|" + kSalario + "|150000000|0|149776544|nulo|nulo",
                                "7|2|2026-03-05|VALE|0|123456|149776544|nulo|nulo",
                                "7|3|2026-03-10|FARMÁCIA|0|100000|149776544||"})));
    // One entry per line of the month, the two lines that were left as listed included.
    EXPECT_EQ(auditoria().size(), 3);
}

// An employee without salary: the month's only line balances to nothing, and "&Gravar" stores
// nothing and says nothing.
TEST_F(EmvalesTest, AFirstLineWithoutBalanceIsNotSaved) {
    // Entered before the window is opened, so that the employee is among the entries of the list.
    funcionario(13, "ESTAGIÁRIO SEM SALÁRIO", 0, 1);
    emvales* w = abrir();
    test::abrirJanela(w);
    test::escolherNaCaixa(
        w->Combo1, w->Combo1->itemText(w->Combo1->findText("ESTAGIÁRIO", Qt::MatchStartsWith)));
    ASSERT_EQ(w->numero_funcionario, "13");
    EXPECT_EQ(vista(w), QStringList{"SALÁRIO REF. MARÇO/2026||0.00|0.00|0.00||"});
    test::clicar(w, "&Gravar");
    EXPECT_TRUE(mensagens().isEmpty()) << txtEmvales(mensagens());
    EXPECT_TRUE(tabela().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    // The line is still in the view, whereas a save that was done would have emptied it.
    EXPECT_EQ(vista(w).size(), 1);
}

} // namespace
