/*
 * Drives the ncontas window as an operator would: find a customer, give an amount to split, type
 * new cheques in the grid, save, print the statement and recompute the debt. The fixture seeds
 * three customers and their cheques, and the results are checked both in the widgets and in the
 * tables. Most tests set texts and call the leave handlers directly; the last one sends keys. A
 * cell's rules run when the cursor leaves it, so a test has to move on before it reads the
 * outcome. Stored amounts are in ten-thousandths: 3000000 is 300.00.
 */
#include "finance/ncontas.h"

#include "financeiro_fixture.h"
#include "platform/grid.h"
#include "support/banco_teste.h"
#include "support/impressora_gravada.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kv;
using kv::test::linhasDaConsulta;
using kv::test::linhasDaGrade;

namespace {

// Red with white letters marks a returned cheque, cyan with black a waiting one. Yellow serves
// twice, for a cheque presented again and for the row the cursor is in.
const QColor kCiano(0, 255, 255);
const QColor kVermelho(255, 0, 0);
const QColor kAmareloNcontas(255, 255, 0);
const QColor kPreto(0, 0, 0);
const QColor kBranco(255, 255, 255);

// The money boxes pad the amount on the left to 25 characters, and the comparison includes the
// padding. The free balance is the exception once a cheque has been typed: it then shows bare, as
// "580.00".
QString campo(const char* valor) {
    return QString::fromLatin1(valor).rightJustified(25);
}

// The three customers cover three states: MARIA has free balance and a cheque in each situation
// from 0 to 4, MARIANA owes as much as her limit, and ZECA has a limit and no cheque.
class NcontasTest : public kv::test::FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        auto gravada = std::make_unique<ImpressoraGravada>(impressoras);
        // Taken before the move below, which leaves gravada empty and makes the app the owner of
        // the recorder.
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        // MARIA owes 300.00 of 1000.00 and MARIANA 500.00 of 500.00. MARIANA's debt has no cheque
        // behind it, and the test that recomputes it relies on that.
        mercado().exec("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECO, LIMITE, TOTALDEVIDO) VALUES "
                       "(1, 'MARIA SILVA', 'RUA A', 10000000, 3000000), "
                       "(2, 'MARIANA COSTA', 'RUA B', 5000000, 5000000), "
                       "(3, 'ZECA SEM CHEQUES', 'RUA C', 2000000, 0)");
        // MARIA's debt is her cheques of situations 0, 2, 3 and 4.
        cheque(1, "2026-04-10", "101", 1000000, 0, "PRIMEIRO");
        // Stored after number 101 but due before it, so the grid shows whether it sorts by due
        // date or by key.
        cheque(1, "2026-03-20", "100", 500000, 2, " ");
        cheque(1, "2026-05-01", "102", 1500000, 1, " ");
        cheque(1, "2026-05-10", "103", 1000000, 4, " ");
        cheque(1, "2026-06-01", "104", 500000, 3, " ");
    }

    // The window is unloaded before the base class takes the rest down, so it is not left open
    // over a fixture being dismantled.
    void TearDown() override {
        app().windows().unload("ncontas");
        FinanceiroFixture::TearDown();
    }

    // Goes straight to the table: no receivable, no audit entry and no change to TOTALDEVIDO, so a
    // caller has to keep the debt in step itself. The account 1234-5 is fixed, and the print tests
    // count cheque lines by it.
    void cheque(qint64 cliente, const QString& vencimento, const QString& numero, qint64 valor,
                int situacao, const QString& obs) {
        mercado().exec("INSERT INTO financ (CODIGOCLIENTE, DATAVENCIMENTO, BANCO, CONTACORRENTE, "
                       "CHEQUENUMERO, VALOR, SITUACAO, OBS) VALUES (?, ?, '001', '1234-5', ?, ?, "
                       "?, ?)",
                       {cliente, vencimento, numero, valor, situacao, obs});
    }

    ncontas* abrir() {
        app().windows().show("ncontas");
        return janela<ncontas>("ncontas");
    }

    // The operator types a name and leaves the box.
    void buscar(ncontas* w, const QString& nome) {
        // Setting the text does not search by itself; the search runs when the box is left, which
        // the next call stands for.
        w->Text1[0]->setText(nome);
        w->saidaDoCampo(0);
    }
    // The operator types the amount to split and leaves the box.
    void parcelar(ncontas* w, const QString& valor) {
        // Leaving this box checks the amount against the free balance, then opens the grid or
        // locks it.
        w->Text1[4]->setText(valor);
        w->saidaDoCampo(4);
    }
    // The operator types into a cell: the cursor goes there and the text is put in.
    void digitar(ncontas* w, int linha, int col, const QString& texto) {
        // Moving here also leaves the previous cell and so runs that cell's checks. The text put
        // in next is checked in its turn on the following move, or when the grid is left.
        w->grid1->setActiveCell(linha, col);
        w->grid1->setText(linha, col, texto);
    }
    void ir(ncontas* w, int linha, int col) { w->grid1->setActiveCell(linha, col); }
    // Read after a move because the window may send the cursor elsewhere: past the situation
    // column, or back to a refused cell.
    std::pair<int, int> ativa(ncontas* w) { return {w->grid1->activeRow(), w->grid1->activeCol()}; }

    // In key order, so cheques saved during a test come after the old ones and can be compared as
    // antes plus the new rows.
    QStringList financ() {
        return linhasDaConsulta(mercado(), "SELECT CODIGOCLIENTE, DATAVENCIMENTO, BANCO, "
                                           "CONTACORRENTE, CHEQUENUMERO, VALOR, SITUACAO, OBS "
                                           "FROM CCORRENTE ORDER BY CHAVEPRIMARIA");
    }
    // Each receivable is joined to its cheque by INDICERECEBER, so the last cell shows which
    // cheque it points to. A receivable without that link would drop out of the list.
    QStringList receber() {
        return linhasDaConsulta(mercado(),
                                "SELECT r.DATAVENCIMENTO, r.DESCRICAO, r.VALOR, r.DATAPAGAMENTO, "
                                "r.VALORPAGO, r.BAIXA, f.CHEQUENUMERO FROM CRECEBER r "
                                "JOIN financ f ON f.CHAVEPRIMARIA = r.INDICERECEBER "
                                "ORDER BY r.chaveprimaria");
    }
    // The stored integer, unformatted; the expected sums in the tests are written on the same
    // scale.
    qint64 devido(qint64 cliente) {
        return contar(mercado(), "SELECT TOTALDEVIDO FROM CLIENTES WHERE CODIGO = ?", {cliente});
    }

    // MARIA found, 300.00 to split, two new cheques typed below her four listed ones.
    ncontas* doisChequesNovos() {
        // Row 5 is the open row only because the set-up lists four cheques for MARIA; a change
        // there moves these row numbers. The two values, 120.00 and 180.00, use up the 300.00
        // exactly.
        ncontas* w = abrir();
        buscar(w, "maria");
        parcelar(w, "300");
        digitar(w, 5, 1, "150426");
        digitar(w, 5, 2, "237");
        digitar(w, 5, 3, "9999-1");
        digitar(w, 5, 4, "000501");
        digitar(w, 5, 5, "120");
        // Leaving the value cell is what checks and formats the 120.
        ir(w, 5, 6);
        digitar(w, 6, 1, "16/05/2026");
        // The cursor passes bank, account and number without typing, which copies 237 and 9999-1
        // from the row above and puts 502 after 000501.
        ir(w, 6, 2);
        ir(w, 6, 3);
        ir(w, 6, 4);
        digitar(w, 6, 5, "180");
        ir(w, 6, 7);
        return w;
    }

    // The printer's name also forms the name of the PDF file that the read-back test opens.
    Impressoras impressoras{QStringList{"HP"}, "HP"};
    // Borrowed: the app owns the recorder. The PDF test hands the app another printer and must not
    // use this pointer afterwards.
    ImpressoraGravada* impressora = nullptr;
};

// Before a search the window has one open row, and typing, saving and printing are locked.
TEST_F(NcontasTest, OpensEmptyAndLocked) {
    ncontas* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Lançamento de Nova Conta");
    const QStringList legendas{
        "Nome do Cliente...", "Limite R$..............", "Total Devido R$...", "Saldo  R$....",
        "Tot.a Parcelar R$",  "Total Devido R$..",       "Devolvidos R$...",   "Total Útil R$...."};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w->Label1[i]->text(), legendas[i]);
    EXPECT_EQ(w->Label1[9]->text(),
              "Para excluir uma linha, dê um DUPLO CLIQUE na linha desejada.");
    EXPECT_EQ(w->Command3->text(), "Pesquisar &Outro Cliente");
    EXPECT_EQ(w->Command2->text(), "Ficha do &Cliente");
    EXPECT_EQ(w->Command1[3]->text(), "&Atualizar Limite");
    EXPECT_EQ(w->Command1[1]->text(), "&Cobrança Bancária");
    EXPECT_EQ(w->Command1[2]->text(), "&Imprimir");
    EXPECT_EQ(w->Command1[2]->toolTip(), "Selecione para imprimir");
    EXPECT_EQ(w->Command1[0]->text(), "&Gravar");
    QStringList titulos;
    for (int c = 1; c <= 7; ++c)
        titulos << w->grid1->text(0, c);
    EXPECT_EQ(titulos, (QStringList{"Dt.Vencimento", "Banco", "Conta Corrente", "Número Cheque",
                                    "Valor R$", "Situação", "Obs"}));
    // Column 8 is hidden and holds -1 on rows loaded from the table. The save needs to tell those
    // from typed rows, so that a stored cheque is not stored again.
    EXPECT_EQ(w->grid1->maxCols(), 8);
    EXPECT_TRUE(w->grid1->isColHidden(8));
    EXPECT_EQ(w->grid1->maxRows(), 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(w->Text1[i]->isReadOnly());
    for (QLineEdit* caixa : {w->totaldevido, w->devolvidos, w->totalutil})
        EXPECT_TRUE(caixa->isReadOnly());
    EXPECT_EQ(w->devolvidos->palette().color(QPalette::Base), kVermelho);
    EXPECT_EQ(w->devolvidos->palette().color(QPalette::Text), kBranco);
    // TRAVAR
    for (int i = 2; i <= 4; ++i)
        EXPECT_FALSE(w->Text1[i]->isEnabled());
    EXPECT_FALSE(w->grid1->isEnabled());
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    // This button is not locked with the others, so a click without a customer has to be answered
    // by the message below.
    EXPECT_TRUE(w->Command1[3]->isEnabled());
    // Nothing to atualizar without a customer.
    w->Command1[3]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"Cliente não encontrado."});
    EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
}

// The limit of 1000.00 less the debt of 300.00 leaves 700.00 free. The totals under the grid come
// from the listed rows: 50 + 100 + 100 + 50 = 300.00, of which 50 + 100 are returned, leaving
// 150.00 usable.
TEST_F(NcontasTest, TheSearchShowsTheFirstCustomerWithHerChequesAndTotals) {
    ncontas* w = abrir();
    buscar(w, "maria"); // MARIA SILVA comes before MARIANA COSTA
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    ASSERT_TRUE(w->cliente());
    EXPECT_EQ(w->cliente()->codigo, 1);
    // Part of the name in lower case was enough, and the box now shows the full stored name.
    EXPECT_EQ(w->Text1[0]->text(), "MARIA SILVA");
    EXPECT_EQ(w->Text1[1]->text(), campo("1000.00"));
    EXPECT_EQ(w->Text1[2]->text(), campo("300.00"));
    EXPECT_EQ(w->Text1[3]->text(), campo("700.00"));
    // By due date; the deposited cheque is not listed; an open row below.
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{
                  "20/03/2026|001|1234-5|100|50.00|02 - Devolvido uma vez| |-1",
                  "10/04/2026|001|1234-5|101|100.00|00 - Aguardando Compensação|PRIMEIRO|-1",
                  "10/05/2026|001|1234-5|103|100.00|04 - Devolvido duas vezes| |-1",
                  "01/06/2026|001|1234-5|104|50.00|03 - Reapresentado| |-1",
                  "|||||||",
              }));
    // The situation decides the colours: 02 and 04 red, 00 cyan, 03 yellow. Column 5 is sampled
    // for the colour, and the first and last visible columns for the lock.
    const struct {
        int linha;
        QColor fundo, letra;
    } cores[] = {{1, kVermelho, kBranco},
                 {2, kCiano, kPreto},
                 {3, kVermelho, kBranco},
                 {4, kAmareloNcontas, kPreto}};
    for (const auto& c : cores) {
        SCOPED_TRACE(c.linha);
        EXPECT_EQ(w->grid1->backColor(c.linha, 5), c.fundo);
        EXPECT_EQ(w->grid1->foreColor(c.linha, 5), c.letra);
        EXPECT_TRUE(w->grid1->isLocked(c.linha, 1));
        EXPECT_TRUE(w->grid1->isLocked(c.linha, 7));
    }
    EXPECT_FALSE(w->grid1->isLocked(5, 1));
    EXPECT_EQ(ativa(w), std::make_pair(5, 1));
    // Returned cheques count in the debt and in devolvidos, not in the usable total.
    EXPECT_EQ(w->totaldevido->text(), campo("300.00"));
    EXPECT_EQ(w->devolvidos->text(), campo("150.00"));
    EXPECT_EQ(w->totalutil->text(), campo("150.00"));
    // LIBERAR
    for (int i = 2; i <= 4; ++i)
        EXPECT_TRUE(w->Text1[i]->isEnabled());
    EXPECT_TRUE(w->grid1->isEnabled());
    EXPECT_TRUE(w->Command1[2]->isEnabled());
    // Saving stays off after a search and is enabled by a due date typed in a new row.
    EXPECT_FALSE(w->Command1[0]->isEnabled());

    // The register and the bank collection are not in the program.
    w->Command2->click();
    w->Command1[1]->click();
    EXPECT_TRUE(dialogos().texts().isEmpty());
    EXPECT_EQ(w->Text1[0]->text(), "MARIA SILVA");

    // A customer without cheques: one open row, no totals.
    buscar(w, "zeca");
    EXPECT_EQ(w->Text1[0]->text(), "ZECA SEM CHEQUES");
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{"|||||||"});
    // The totals are blank and not 0.00, and nothing of MARIA's figures stays behind.
    EXPECT_EQ(w->totaldevido->text(), "");
    EXPECT_EQ(w->devolvidos->text(), "");
    EXPECT_EQ(w->totalutil->text(), "");
}

// The amount typed for MARIA shows that this box is emptied with the others, and so is the name
// that found nobody. An unsuccessful search gives no message.
TEST_F(NcontasTest, ASearchWithoutMatchClearsTheWindow) {
    ncontas* w = abrir();
    buscar(w, "MARIA");
    parcelar(w, "100");
    buscar(w, "NINGUÉM");
    EXPECT_FALSE(w->cliente());
    for (QLineEdit* t : w->Text1)
        EXPECT_EQ(t->text(), "");
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{"|||||||"});
    EXPECT_EQ(w->totaldevido->text(), "");
    EXPECT_FALSE(w->grid1->isEnabled());
    EXPECT_FALSE(w->Text1[4]->isEnabled());
    EXPECT_FALSE(w->Command1[2]->isEnabled());
    EXPECT_TRUE(dialogos().texts().isEmpty());

    // "Pesquisar &Outro Cliente" clears too.
    buscar(w, "MARIA");
    w->Command3->click();
    EXPECT_FALSE(w->cliente());
    EXPECT_EQ(w->Text1[0]->text(), "");
    EXPECT_EQ(w->grid1->maxRows(), 1);
}

// A debt equal to the limit leaves 0.00, which already counts as no free balance: the warning
// comes with the search and the grid stays locked.
TEST_F(NcontasTest, ACustomerWithoutFreeBalanceCannotTypeChequesButPrintsAndUpdates) {
    ncontas* w = abrir();
    buscar(w, "mariana");
    EXPECT_EQ(w->Text1[3]->text(), campo("0.00"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{"O limite pré-aprovado para este cliente é insuficiente para novas "
                          "compras. Se desejar acesse a ficha de cadastro e altere o limite."});
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_FALSE(w->grid1->isEnabled());
    EXPECT_FALSE(w->Text1[4]->isEnabled());
    EXPECT_TRUE(w->Command1[2]->isEnabled());

    w->Command1[2]->click();
    // The statement is printed even though she has no cheque to list.
    EXPECT_EQ(impressora->documentos.size(), 1u);

    // She has no cheque stored: her debt is none.
    dialogos().clear();
    w->Command1[3]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"Saldo Atualizado."});
    // The update sums the stored cheques, so the 500.00 set up without any cheque behind it falls
    // to 0.
    EXPECT_EQ(devido(2), 0);
    EXPECT_EQ(w->Text1[2]->text(), campo("0.00"));
}

// The whole free balance may be split, but not a cent more: with 700.00 free, 700,01 is refused
// and 700 accepted. A refusal empties the box and locks the grid, so no cheque can be typed
// against a refused amount.
TEST_F(NcontasTest, TheAmountToSplitMustFitTheFreeBalance) {
    ncontas* w = abrir();
    buscar(w, "MARIA");
    parcelar(w, "700,01");
    EXPECT_EQ(dialogos().texts(), QStringList{"Valor acima do saldo disponível."});
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(w->Text1[4]->text(), "");
    EXPECT_FALSE(w->grid1->isEnabled());

    parcelar(w, "700");
    // The message list was not cleared, so one message still means the second amount raised none.
    EXPECT_EQ(dialogos().texts().size(), 1);
    EXPECT_EQ(w->Text1[4]->text(), campo("700.00"));
    EXPECT_TRUE(w->grid1->isEnabled());
    EXPECT_EQ(ativa(w), std::make_pair(5, 1));
}

// One run over the same grid, where each block builds on the rows left by the one before. At the
// end row 5 holds 120.00, row 6 holds 180.00 and row 7 is open.
TEST_F(NcontasTest, TypingAChequeFollowsTheRulesOfEachCell) {
    ncontas* w = abrir();
    buscar(w, "MARIA");
    parcelar(w, "300");

    // The due date: the situation and a new open row.
    digitar(w, 5, 1, "150426");
    ir(w, 5, 2);
    EXPECT_EQ(w->grid1->text(5, 1), "15/04/2026");
    EXPECT_EQ(w->grid1->text(5, 6), "00 - Aguardando Compensação");
    // Four listed cheques, the row being typed and a new open row below it.
    EXPECT_EQ(w->grid1->maxRows(), 6);
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    // The row's situation is 00, which is cyan elsewhere; yellow shows here because the cursor is
    // in it.
    EXPECT_EQ(w->grid1->backColor(5, 1), kAmareloNcontas);
    // Row 1 gets back its situation's colours once the cursor has passed.
    ir(w, 1, 1);
    ir(w, 5, 2);
    EXPECT_EQ(w->grid1->backColor(1, 1), kVermelho);

    digitar(w, 5, 2, "237");
    digitar(w, 5, 3, "9999-1");
    digitar(w, 5, 4, "000501");
    digitar(w, 5, 5, "120");
    // Going on to the situation skips it.
    ir(w, 5, 6);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    EXPECT_EQ(w->grid1->text(5, 5), "120.00");
    EXPECT_EQ(ativa(w), std::make_pair(5, 7));
    // The free balance is the limit less the grid's debt.
    EXPECT_EQ(w->Text1[3]->text(), "580.00");
    // 300.00 listed plus 120.00 typed makes 420.00, and 1000.00 - 420.00 leaves the 580.00 above.
    EXPECT_EQ(w->totaldevido->text(), campo("420.00"));

    // The next row repeats bank and account and numbers on.
    digitar(w, 6, 1, "16/05/2026");
    ir(w, 6, 2);
    ir(w, 6, 3);
    ir(w, 6, 4);
    ir(w, 6, 5);
    EXPECT_EQ(w->grid1->text(6, 2), "237");
    EXPECT_EQ(w->grid1->text(6, 3), "9999-1");
    EXPECT_EQ(w->grid1->text(6, 4), "502");

    // After the first cheque 180.00 of the split and 580.00 of the balance are left. 580.01 breaks
    // both limits and the balance message is the one shown; 180,01 fits the balance but not the
    // split; 180 fits exactly. The accepted value has to stay last, since the refused ones expect
    // 580.00 and 420.00 still on the screen.
    const struct {
        const char* valor;
        const char* mensagem; // empty: accepted
        const char* saldo;    // Text1(3) after
    } casos[] = {
        {"580.01", "Valor acima do saldo disponível.", "580.00"},
        {"180,01", "O somatório dos valores excede o Total a parcelar.", "580.00"},
        {"180", "", "400.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        dialogos().clear();
        digitar(w, 6, 5, QString::fromLatin1(c.valor));
        ir(w, 6, 7);
        const QString mensagem = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(dialogos().texts(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        EXPECT_EQ(w->Text1[3]->text(), c.saldo);
        // A refused value is wiped and left out of the totals, and the cursor is pulled back from
        // column 7 to the value cell.
        if (!mensagem.isEmpty()) {
            EXPECT_EQ(w->grid1->text(6, 5), "");
            EXPECT_EQ(ativa(w), std::make_pair(6, 5));
            EXPECT_EQ(w->totaldevido->text(), campo("420.00"));
        }
    }
    EXPECT_EQ(w->grid1->text(6, 5), "180.00");
    EXPECT_EQ(w->totaldevido->text(), campo("600.00"));

    // A date that is no day.
    dialogos().clear();
    digitar(w, 7, 1, "31/02/2026");
    ir(w, 7, 2);
    EXPECT_EQ(dialogos().texts(), QStringList{"Data inválida!"});
    // The refused date is wiped, so the row stays undated and gets no situation.
    EXPECT_EQ(w->grid1->text(7, 1), "");
    EXPECT_EQ(w->grid1->text(7, 6), "");
    EXPECT_EQ(ativa(w), std::make_pair(7, 1));
    // An undated row copies nothing.
    ir(w, 7, 2);
    ir(w, 7, 3);
    EXPECT_EQ(w->grid1->text(7, 2), "");

    // Enter is swallowed, other keys go on; leaving the grid disables it.
    EXPECT_FALSE(w->teclaNaGrade(Qt::Key_Return));
    EXPECT_FALSE(w->teclaNaGrade(Qt::Key_Enter));
    EXPECT_TRUE(w->teclaNaGrade(Qt::Key_5));
    w->saidaDaGrade();
    EXPECT_FALSE(w->grid1->isEnabled());
}

TEST_F(NcontasTest, SavingStoresOnlyTheNewChequesAndRemovalsDeleteNothing) {
    const QStringList antes = financ();
    ncontas* w = doisChequesNovos();
    ASSERT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    // A loaded cheque leaves the grid only.
    w->EXCLUIRITEM(1, 3);
    EXPECT_EQ(w->grid1->text(1, 4), "101");
    // The row taken out was a returned cheque of 50.00, so this total falls from 150.00 to 100.00.
    EXPECT_EQ(w->devolvidos->text(), campo("100.00"));
    EXPECT_EQ(ativa(w), std::make_pair(w->grid1->maxRows(), 1));
    EXPECT_EQ(financ(), antes);

    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    // The cheque taken off the grid is part of antes and so must still be stored. In the new rows
    // an Obs left untyped is stored as one blank, and the situation text as its bare number, 0.
    EXPECT_EQ(financ(), antes + QStringList({"1|2026-04-15|237|9999-1|000501|1200000|0| ",
                                             "1|2026-05-16|237|9999-1|502|1800000|0| "}));
    // Each new cheque gets an open receivable with its own due date and value: no payment date,
    // nothing paid and BAIXA 0.
    EXPECT_EQ(
        receber(),
        (QStringList{"2026-04-15|CHEQUE 000501 do Cliente:MARIA SILVA|1200000|nulo|0|0|000501",
                     "2026-05-16|CHEQUE 502 do Cliente:MARIA SILVA|1800000|nulo|0|0|502"}));
    // The old 300.00 plus 120.00 + 180.00. Taking the 50.00 cheque off the grid does not lower the
    // debt.
    EXPECT_EQ(devido(1), 3000000 + 3000000);
    EXPECT_EQ(auditoria(), (QStringList{"Lançamento do Cheque nº 000501 do Cliente MARIA SILVA",
                                        "Lançamento do Cheque nº 502 do Cliente MARIA SILVA"}));
    // The window is empty again: nothing can be stored twice.
    EXPECT_FALSE(w->cliente());
    EXPECT_EQ(w->Text1[0]->text(), "");
    EXPECT_EQ(w->grid1->maxRows(), 1);
    EXPECT_FALSE(w->Command1[0]->isEnabled());

    // Listed again, the cheques are the table's and another save stores nothing.
    buscar(w, "MARIA");
    // Four old cheques, the two new ones and the open row.
    EXPECT_EQ(w->grid1->maxRows(), 7);
    EXPECT_EQ(w->grid1->text(2, 8), "-1");
    // Called directly: the button is disabled after a search, so a click would not reach the save.
    w->gravar();
    EXPECT_EQ(financ().size(), antes.size() + 2);
    EXPECT_EQ(receber().size(), 2);
}

TEST_F(NcontasTest, AFailingSaveStoresNothingAndKeepsTheRows) {
    ncontas* w = doisChequesNovos();
    const QStringList antes = financ();
    // The condition picks out the receivable of the second cheque, 180.00. The first cheque passes
    // it, so the test needs a rollback of work already done and not just a first write that fails.
    kv::test::recusar(mercado(), "CRECEBER", "INSERT", "disco cheio", "NEW.VALOR = 1800000");
    w->Command1[0]->click();
    kv::test::permitir(mercado(), "CRECEBER");
    ASSERT_EQ(dialogos().texts().size(), 1);
    EXPECT_TRUE(dialogos().texts()[0].startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(dialogos().texts()[0].contains("disco cheio"));
    EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
    EXPECT_EQ(financ(), antes);
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CRECEBER"), 0);
    EXPECT_EQ(devido(1), 3000000);
    EXPECT_TRUE(auditoria().isEmpty());
    // The typed rows and the customer stay in the window, so the operator can save again without
    // retyping.
    EXPECT_EQ(w->grid1->text(6, 5), "180.00");
    EXPECT_TRUE(w->cliente());
}

// The stored debt starts at 999.00, out of step with the cheques, which leaves 1.00 of the limit
// free. With nothing free the search would add its warning to the messages checked below.
TEST_F(NcontasTest, UpdatingTheDebtCountsTheStoredChequesNotTheGrid) {
    mercado().exec("UPDATE CLIENTES SET TOTALDEVIDO = 9990000 WHERE CODIGO = 1");
    ncontas* w = abrir();
    buscar(w, "MARIA SILVA");
    EXPECT_EQ(w->Text1[2]->text(), campo("999.00"));
    // The cheque of 100.00 leaves the grid but is still owed.
    w->EXCLUIRITEM(2, 1);
    // The grid's total follows the removal, 300.00 to 200.00. An update that took this figure
    // would store the wrong debt.
    EXPECT_EQ(w->totaldevido->text(), campo("200.00"));
    w->Command1[3]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"Saldo Atualizado."});
    // Situations 0, 2, 3 and 4; not the deposited cheque of 150.00.
    EXPECT_EQ(devido(1), 3000000);
    EXPECT_EQ(w->Text1[2]->text(), campo("300.00"));
    EXPECT_EQ(auditoria(),
              QStringList{"Atualização do Total Devido do Cliente MARIA SILVA para R$ 300.00"});

    // Gone since the search.
    dialogos().clear();
    mercado().exec("DELETE FROM CLIENTES WHERE CODIGO = 1");
    w->Command1[3]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"Cliente não encontrado."});
    // Still the entry of the first update: a customer who is gone leaves no audit.
    EXPECT_EQ(auditoria().size(), 1);
}

// Another machine, on its own connection, stores a cheque of MARIA (raising her debt) after this
// window found her: this window's new cheques raise the debt from what is stored, and "&Atualizar
// Limite" sums what is stored then; nothing counted twice or lost.
TEST_F(NcontasTest, TheDebtMovesFromWhatIsStoredWhenAnotherMachineSavedMeanwhile) {
    // Each call opens a second app on the same store, reads MARIA afresh and saves one cheque of
    // 50.00. An ASSERT that fails in here ends the lambda and not the test, though the failure is
    // still recorded.
    auto outraGrava = [this] {
        kv::test::OutraMaquina outra(store);
        const std::optional<ClienteCredito> maria = clientePorCodigo(outra.app.mercado(), 1);
        ASSERT_TRUE(maria);
        ASSERT_TRUE(
            gravarCheques(outra.app, *maria, {{"01/07/2026", "1", "2", "700", "50", ""}}).ok);
    };
    ncontas* w = doisChequesNovos();
    outraGrava();
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    // 300.00 when this window found her, 50.00 from the other machine, 300.00 from here: 650.00.
    // Adding to the figure read at the search would give 600.00 and lose the other machine's
    // cheque.
    EXPECT_EQ(devido(1), 3000000 + 500000 + 3000000);

    buscar(w, "MARIA SILVA");
    // Saved after the search, so the window's figures are out of date again when the update is
    // clicked.
    outraGrava();
    dialogos().clear();
    w->Command1[3]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"Saldo Atualizado."});
    // The stored cheques still owed: 300.00 of the set-up, 300.00 of this window, 100.00 of the
    // other machine.
    EXPECT_EQ(devido(1), 3000000 + 3000000 + 1000000);
    EXPECT_EQ(w->Text1[2]->text(), campo("700.00"));
}

TEST_F(NcontasTest, TheStatementPrintsReturnedChequesInBold) {
    ncontas* w = abrir();
    buscar(w, "MARIA");
    w->Command1[2]->click();
    ASSERT_EQ(impressora->documentos.size(), 1u);
    const DocumentoTexto& doc = impressora->documentos[0];
    EXPECT_EQ(doc.orientacao, QPageLayout::Landscape);
    const QStringList l = ImpressoraGravada::linhas(doc);
    EXPECT_EQ(l[0], "MERCADO DO TESTE");
    EXPECT_EQ(l[2], "Cliente : MARIA SILVA");
    EXPECT_EQ(l[4], "10/03/2026 Pg.: 1");
    // Four cheques; the open row is not printed.
    EXPECT_EQ(l.filter("|1234-5").size(), 4);
    EXPECT_TRUE(l.contains("Limite          R$ " + campo("1000.00")));
    EXPECT_TRUE(l.contains("Total Devolvido R$ " + campo("150.00")));
    EXPECT_TRUE(l.contains("Total Útil      R$ " + campo("150.00")));
    QStringList negritos;
    // The 27 characters from position 62 hold the situation text of a cheque line. The cheque
    // presented again, 03, is not among the bold ones.
    for (const TrechoTexto& t : doc.trechos)
        if (t.negrito) negritos << t.texto.mid(62, 27).trimmed();
    EXPECT_EQ(negritos, (QStringList{"02 - Devolvido uma vez", "04 - Devolvido duas vezes"}));

    // A selected block: its rows only, in regular type.
    w->grid1->selectBlock({1, 1, 2, 7});
    w->Command1[2]->click();
    ASSERT_EQ(impressora->documentos.size(), 2u);
    const DocumentoTexto& bloco = impressora->documentos[1];
    EXPECT_EQ(ImpressoraGravada::linhas(bloco).filter("|1234-5").size(), 2);
    for (const TrechoTexto& t : bloco.trechos)
        EXPECT_FALSE(t.negrito);
}

TEST_F(NcontasTest, FortyOneChequesPrintInTwoJobs) {
    // Cheques of 1.00, one due each day. They do not touch TOTALDEVIDO, so ZECA still has his
    // whole limit free when the search runs.
    for (int i = 1; i <= 41; ++i)
        cheque(3, QDate(2026, 4, 1).addDays(i).toString(Qt::ISODate), QString::number(i), 10000, 0,
               " ");
    ncontas* w = abrir();
    buscar(w, "ZECA");
    w->Command1[2]->click();
    // A job takes 40 cheque lines, so the forty-first goes to a second one, which repeats the
    // heading and goes on to page 2.
    ASSERT_EQ(impressora->documentos.size(), 2u);
    EXPECT_EQ(ImpressoraGravada::linhas(impressora->documentos[0]).filter("|1234-5").size(), 40);
    const QStringList segundo = ImpressoraGravada::linhas(impressora->documentos[1]);
    EXPECT_EQ(segundo.filter("|1234-5").size(), 1);
    EXPECT_EQ(segundo[4], "10/03/2026 Pg.: 2");
}

// Checks real output, which the recorder cannot: that the text reaches the PDF and its accents can
// be read back.
TEST_F(NcontasTest, TheStatementReadsBackFromAPdf) {
    QTemporaryDir pasta;
    // Replaces the recorder from SetUp with a printer that writes PDF files into the temporary
    // folder, which is removed when pasta goes out of scope.
    app().usarImpressora(
        std::make_unique<ImpressoraQt>(impressoras, pasta.path(), QPageSize(QPageSize::A4)));
    ncontas* w = abrir();
    buscar(w, "MARIA");
    w->Command1[2]->click();
    const QString texto = kv::test::textoDoPdf(pasta.path() + "/HP-1.pdf");
    for (const char* trecho :
         {"MERCADO DO TESTE", "Lançamento de Nova Conta", "Cliente : MARIA SILVA",
          "Dt.Vencimento|Banco", "PRIMEIRO", "04 - Devolvido duas vezes", "Total Útil      R$"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n"
                                                               << texto.toStdString();
}

TEST_F(NcontasTest, AReadOnlyOperatorWritesNothing) {
    // Set before the window opens, because the update button and the grid are already checked for
    // their locks right after opening.
    app().state.nivel_operador = 0;
    const QStringList antes = financ();
    ncontas* w = abrir();
    EXPECT_FALSE(w->Command1[3]->isEnabled());
    EXPECT_FALSE(w->grid1->isEditable());
    buscar(w, "MARIA");
    parcelar(w, "100");
    EXPECT_TRUE(w->grid1->isLocked(5, 1));
    // The cells are written from code, past the lock that stops the operator. Even then the row
    // must not enable saving.
    w->grid1->setText(5, 1, "15/04/2026");
    w->grid1->setText(5, 5, "50");
    ir(w, 5, 2);
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    // The three actions are called directly, past the disabled buttons, so each has to check the
    // operator's level itself.
    w->gravar();
    w->atualizar();
    w->EXCLUIRITEM(1, 1);
    EXPECT_EQ(w->grid1->text(1, 4), "100");
    EXPECT_EQ(financ(), antes);
    EXPECT_EQ(devido(1), 3000000);
    EXPECT_TRUE(auditoria().isEmpty());
    // Printing writes nothing and stays open to them.
    w->Command1[2]->click();
    EXPECT_EQ(impressora->documentos.size(), 1u);
}

TEST_F(NcontasTest, OpenedByNameOnTheStoreAndClosedAway) {
    app().windows().show("ncontas");
    auto* w = janela<ncontas>("ncontas");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    buscar(w, "ZE");
    parcelar(w, "100");
    // ZECA has no cheques, so the open row is row 1.
    digitar(w, 1, 1, "01/05/2026");
    digitar(w, 1, 5, "100");
    // The cursor is still in the value cell, so leaving the grid has to run that cell's check,
    // which turns 100 into 100.00.
    w->saidaDaGrade();
    EXPECT_EQ(w->grid1->text(1, 5), "100.00");
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    w->Command1[0]->click();
    // Bank, account and number were left empty, and the cheque is stored and added to the debt all
    // the same.
    EXPECT_EQ(devido(3), 1000000);
    EXPECT_EQ(contar(mercado(), "SELECT COUNT(*) FROM CRECEBER WHERE INDICERECEBER IS NOT NULL"),
              1);
    w->close();
    // Closing takes the window out of the app's loaded windows and does not merely hide it.
    EXPECT_EQ(app().windows().loaded("ncontas"), nullptr);
    EXPECT_EQ(estoqueMostrado, 0);
}

} // namespace

namespace {

using namespace kv::test;

// By keys, as the operator works: the name searched, the amount to split, two cheques typed
// cell by cell with Tab, the value with a comma, then "&Gravar".
TEST_F(NcontasTest, ByKeysACustomerGetsTwoChequesSaved) {
    const QStringList antes = financ();
    ncontas* w = abrir();
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], "maria");
    EXPECT_EQ(w->Text1[0]->text(), "MARIA SILVA");
    // The focus skips the read-only boxes and lands on the amount to split, and from there it goes
    // to the grid.
    EXPECT_EQ(foco(), w->Text1[4]);
    digitarNaCaixa(w->Text1[4], "300,50");
    EXPECT_EQ(foco(), w->grid1);
    // The open row below the listed cheques, taken from the grid so that the row numbers need not
    // be fixed here.
    const int r = w->grid1->maxRows();
    EXPECT_EQ(ativa(w), std::make_pair(r, 1));
    digitarNaCelula(w->grid1, r, 1, "150426");
    digitarNaCelula(w->grid1, r, 2, "237");
    digitarNaCelula(w->grid1, r, 3, "9999-1");
    digitarNaCelula(w->grid1, r, 4, "000501");
    digitarNaCelula(w->grid1, r, 5, "120,50");
    EXPECT_EQ(w->grid1->text(r, 5), "120.50");
    // Bank, account and number repeat the row above as Tab passes them.
    digitarNaCelula(w->grid1, r + 1, 1, "16/05/2026");
    // Tab out of the date lands on the bank, so three more pass bank, account and number and reach
    // the value in column 5.
    for (int i = 0; i < 3; ++i)
        tecla(Qt::Key_Tab);
    EXPECT_EQ(ativa(w), std::make_pair(r + 1, 5));
    teclar("180");
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    clicar(w, "&Gravar");
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    // "120,50" is stored as 1205000. The number carried on from 000501 loses its leading zeros and
    // is stored as 502.
    EXPECT_EQ(financ(), antes + QStringList({"1|2026-04-15|237|9999-1|000501|1205000|0| ",
                                             "1|2026-05-16|237|9999-1|502|1800000|0| "}))
        << financ().join('\n').toStdString();
    // 120.50 + 180.00 = 300.50, the whole amount to split, added to the 300.00 already owed.
    EXPECT_EQ(devido(1), 3000000 + 3005000);
}

} // namespace
