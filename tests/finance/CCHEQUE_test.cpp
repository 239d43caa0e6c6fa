/*
 * Drives the received-cheques window as an operator would and checks what it leaves in the
 * database, the audit trail, the dialogs and the purge settings file. Tests insert cheques
 * straight into FORMAS_DE_PAGAMENTO, open the window from the stock menu and fill grid1 by
 * searching with the criteria in grid2. A click on a row number selects the cheque that the next
 * save works on. That save either changes the situation typed in GRID3 or, once the replacement
 * frame is shown, puts the cheques of grid_trocar_cheques in its place. Cheques, and the settings
 * file where a test sets it, must be in place before the window opens or searches.
 */
#include "finance/CCHEQUE.h"
#include "finance/cheques_recebidos.h"
#include "finance/financeiro_fixture.h"
#include "platform/money.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kv::test {
namespace {

// The same text answers a save without a selected row in both modes, change of situation and
// replacement.
const QString kSelecione = QStringLiteral("SELECIONE O CHEQUE PELA LINHA NUMERADA");

// The reader's line of bank 237, branch 3456, cheque 000123, account 567890.
const QString kLeitura = QStringLiteral("<2373456<0180000123>5012356789012:");

class CCHEQUETest : public FinanceiroFixture {
protected:
    // The window goes before the base class tears down what it works on. This also runs after
    // tests that have already closed the window.
    void TearDown() override {
        app().windows().unload(QStringLiteral("CCHEQUE"));
        FinanceiroFixture::TearDown();
    }

    // The due date counts from the application's clock, so a negative number gives an overdue
    // cheque. The clock stands at 10/03/2026: 36 days ahead is 15/04/2026. Leaving obs out stores
    // a null, not an empty text.
    qint64 cheque(int diasAteVencer, const QString& valor, const QString& situacao,
                  const QString& operador, const QString& obs = {}, qint64 matricula = 501) {
        mercado().exec(
            QStringLiteral(
                "INSERT INTO FORMAS_DE_PAGAMENTO (data_entrada, DATA_VENCIMENTO, VALOR, SITUACAO, "
                "MODALIDADE, NUM_BANCO, CONTA_CORRENTE_DV, AGENCIA_DV, NUM_CHEQUE, "
                "NOME_CORRENTISTA, TERCEIROS, TELEFONE, OPERADOR, matricula, OBS) VALUES "
                "('2026-03-01', ?, ?, ?, 'CHEQUE', 1, '12345-6', '0001-2', '000101', "
                "'MARIA SOUZA', 0, '2222-3333', ?, ?, ?)"),
            {app().clock().today().addDays(diasAteVencer).toString(Qt::ISODate),
             Money::readNumber(valor).toDb(), situacao, operador, matricula, obs});
        // Finds the new row by the highest ID, which holds because the IDs grow and nothing else
        // inserts in between.
        return mercado()
            .scalar(QStringLiteral("SELECT MAX(ID) FROM FORMAS_DE_PAGAMENTO"))
            .toLongLong();
    }
    qint64 existe(qint64 id) {
        return contar(mercado(),
                      QStringLiteral("SELECT COUNT(*) FROM FORMAS_DE_PAGAMENTO WHERE ID = ?"),
                      {id});
    }
    // The file has two lines ending in CRLF: the number of days shown in Text1, then 1 or 0 for
    // the tick in Check1.
    QString arquivoPurga() const { return store.driveC() + QStringLiteral("/APAGACH.DAD"); }
    QByteArray purga() const { return conteudoArquivo(arquivoPurga(), "sem arquivo"); }
    // Call this before abrir(), since the window takes days and tick from the file when it opens.
    // A failed ASSERT here leaves only this helper; the test itself goes on.
    void definirPurga(const QByteArray& conteudo) {
        QFile f(arquivoPurga());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    // Returns null when the menu opened no such window, so callers check the pointer before using
    // it. Waiting for exposure matters for the tests that click at positions inside the grids.
    CCHEQUE* abrir() {
        menuEstoque(QStringLiteral("Ch&eques|&Cadastrar cheque recebido"));
        auto* w = janela<CCHEQUE>(QStringLiteral("CCHEQUE"));
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // The operator types into a cell and moves on to another one.
    static void digitar(Grid* g, int linha, int coluna, const QString& texto, int proxima) {
        // Grid cells count from 1 and the model from 0, hence the - 1 below. The text goes in
        // through the model as an edit, and the move to proxima makes the window treat the cell as
        // left, which is when dates and reader lines are processed.
        g->setActiveCell(linha, coluna);
        g->model()->setData(g->model()->index(linha - 1, coluna - 1), texto, Qt::EditRole);
        g->setActiveCell(linha, proxima);
    }
    static void clicarNumero(Grid* g, int linha) {
        QHeaderView* h = g->verticalHeader();
        // Row selection is tested with a real click in the middle of the number. The event goes to
        // the header's viewport, which receives the mouse in Qt's scrolling views, and the
        // position already allows for scrolling.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->width() / 2, h->sectionViewportPosition(linha - 1) +
                                                     h->sectionSize(linha - 1) / 2));
    }
    static void clicarTitulo(Grid* g, int coluna) {
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(coluna - 1) + h->sectionSize(coluna - 1) / 2,
                   h->height() / 2));
    }
    // Lists the cheques of an operator through the criteria grid.
    static void pesquisarOperador(CCHEQUE* w, const QString& operador) {
        // Sets only the operator criterion; whatever the other criteria cells hold stays in force.
        w->grid2->setText(1, CCHEQUE::kCritOperador, operador);
        w->Command2->click();
    }
};

TEST_F(CCHEQUETest, OpeningPurgesNothingAndTheCriteriaSearch) {
    const qint64 velho =
        cheque(-400, "10.00", QStringLiteral("AGUARDANDO"), QStringLiteral("CAIXA"));
    // MARIANA contains "ana", so the search by operator below must find this cheque as well as
    // Ana's.
    const qint64 devolvido =
        cheque(-400, "11.00", QStringLiteral("DEV.1ªVEZ"), QStringLiteral("MARIANA"));
    const qint64 novo = cheque(36, "12.00", QStringLiteral("AGUARDANDO"), QStringLiteral("Ana"));
    // Gives this cheque the bank, branch, account and number of the reader's line, so that line
    // finds it alone.
    mercado().exec(QStringLiteral("UPDATE FORMAS_DE_PAGAMENTO SET NUM_BANCO = 237, "
                                  "CONTA_CORRENTE_DV = '567890', AGENCIA_DV = '3456', "
                                  "NUM_CHEQUE = '000123' WHERE ID = ?"),
                   {devolvido});
    // Without a file the window starts with its defaults, 400 days and the tick set, and writes
    // them at once.
    QFile::remove(arquivoPurga());

    CCHEQUE* w = abrir();
    ASSERT_NE(w, nullptr);
    // The first cheque is waiting and exactly 400 days overdue, so it meets the very settings
    // written here and must still be there after the opening.
    EXPECT_EQ(purga(), QByteArray("400\r\n1\r\n"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("400"));
    EXPECT_TRUE(w->Check1->isChecked());
    // Waiting cheques are money to receive: an opening deletes none, whatever the settings.
    EXPECT_EQ(existe(velho), 1);
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_EQ(existe(devolvido), 1);
    EXPECT_EQ(existe(novo), 1);
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Pesquisa de cheques recebidos"));
    EXPECT_EQ(w->GRID3->cellType(1, 1), CellType::ComboBox);
    EXPECT_EQ(w->GRID3->comboItems(1, 1), cheques::situacoes());
    EXPECT_FALSE(w->Frame2->isHidden());
    EXPECT_TRUE(w->Frame1->isHidden());

    // A search without any criterion lists nothing rather than the whole table.
    w->Command2->click();
    EXPECT_EQ(w->grid1->maxRows(), 0);

    // The due date is normalised when the cell is left.
    digitar(w->grid2, 1, CCHEQUE::kCritVencimento, QStringLiteral("150426"), 2);
    EXPECT_EQ(w->grid2->text(1, CCHEQUE::kCritVencimento), QStringLiteral("15/04/2026"));
    w->Command2->click();
    // Only the cheque due 36 days after 10/03/2026 falls on 15/04/2026.
    EXPECT_EQ(colunaDaGrade(*w->grid1, CCHEQUE::kId), QStringList{QString::number(novo)});
    // February has no 31st, so the cell is emptied on leaving instead of keeping a date that can't
    // exist.
    digitar(w->grid2, 1, CCHEQUE::kCritVencimento, QStringLiteral("31/02/2026"), 2);
    EXPECT_EQ(w->grid2->text(1, CCHEQUE::kCritVencimento), QString());

    // The operator matches in any part of the name and in either case: "ana" finds MARIANA and Ana
    // but not CAIXA.
    pesquisarOperador(w, QStringLiteral("ana"));
    EXPECT_EQ(colunaDaGrade(*w->grid1, CCHEQUE::kId),
              (QStringList{QString::number(devolvido), QString::number(novo)}));

    // The reader's line fills bank, account, branch and number and searches at once.
    w->grid2->setText(1, CCHEQUE::kCritOperador, QString());
    // The blank in front of the reader's line must not stop it from being recognised.
    digitar(w->grid2, 1, CCHEQUE::kCritBanco, QStringLiteral(" ") + kLeitura, 4);
    EXPECT_EQ(linhasDaGrade(*w->grid2), QStringList{QStringLiteral("||237|567890|3456|000123||")});
    // The helper moved to column 4, but the window goes on to the situation, since the line has
    // already filled the cells in between.
    EXPECT_EQ(w->grid2->activeCol(), CCHEQUE::kCritSituacao);
    EXPECT_EQ(colunaDaGrade(*w->grid1, CCHEQUE::kId), QStringList{QString::number(devolvido)});

    dialogos().clear();
    w->Command1[1]->click();
    // Qt deletes a window given to deleteLater() only when that event is handled. No event loop
    // runs here, so the test delivers it before looking the window up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("CCHEQUE")), nullptr);
    // Closing brings the stock window back exactly once.
    EXPECT_EQ(estoqueMostrado, 1);
    EXPECT_TRUE(dialogos().messages.isEmpty());
}

TEST_F(CCHEQUETest, TheSituationIsSavedForTheRowSelectedByItsNumber) {
    // The two cheques differ in matricula, 11 and 22, so the audit line shows which of them was
    // really changed.
    const qint64 x = cheque(10, "30.00", QStringLiteral("AGUARDANDO"), QStringLiteral("CAIXA"),
                            QStringLiteral("primeira"), 11);
    const qint64 y = cheque(20, "20.00", QStringLiteral("DEV.1ªVEZ"), QStringLiteral("CAIXA"),
                            QStringLiteral("segunda"), 22);
    CCHEQUE* w = abrir();
    ASSERT_NE(w, nullptr);
    pesquisarOperador(w, QStringLiteral("caixa"));
    ASSERT_EQ(w->grid1->maxRows(), 2);

    dialogos().clear();
    // The list has rows but none is selected yet, so the save must ask for one and not fall back
    // on the first.
    w->Command1[0]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text, kSelecione);
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));

    clicarNumero(w->grid1, 2);
    EXPECT_EQ(w->linhaSelecionada(), 2);
    EXPECT_EQ(w->GRID3->text(1, 1), QStringLiteral("DEV.1ªVEZ"));
    // Selecting a row shows its stored observation in column 3; the new one is typed in column 2.
    EXPECT_EQ(w->GRID3->text(1, 3), QStringLiteral("segunda"));
    // Index 4 of the list is SUSTADO, as the saved row shows.
    w->GRID3->setComboIndex(1, 1, 4);
    w->GRID3->setText(1, 2, QStringLiteral("banco recusou"));
    dialogos().clear();
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    // The whole table is read back to prove that the other cheque kept both its situation and its
    // observation.
    EXPECT_EQ(linhasDaConsulta(mercado(),
                               QStringLiteral("SELECT ID, SITUACAO, OBS FROM FORMAS_DE_PAGAMENTO "
                                              "ORDER BY ID")),
              (QStringList{QString::number(x) + QStringLiteral("|AGUARDANDO|primeira"),
                           QString::number(y) + QStringLiteral("|SUSTADO|banco recusou")}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Mudou situacao cheque para SUSTADO MATR.22"));
    // The list is built again with the same criteria and the edit cells start blank.
    EXPECT_EQ(colunaDaGrade(*w->grid1, CCHEQUE::kSituacao),
              (QStringList{QStringLiteral("AGUARDANDO"), QStringLiteral("SUSTADO")}));
    EXPECT_EQ(linhasDaGrade(*w->GRID3), QStringList{QStringLiteral("       ||")});

    // A click on a column title sorts the rows by it.
    clicarTitulo(w->grid1, CCHEQUE::kValor);
    // Before the click the order was 30.00, 20.00. Sorting puts the cheque of 20.00 first, so row
    // 1 below is no longer the row 1 of the search.
    EXPECT_EQ(colunaDaGrade(*w->grid1, CCHEQUE::kValor),
              (QStringList{QStringLiteral("20.00"), QStringLiteral("30.00")}));

    // A failing save is shown and the window goes on.
    recusar(mercado(), QStringLiteral("FORMAS_DE_PAGAMENTO"), QStringLiteral("UPDATE"),
            QStringLiteral("disco cheio"));
    clicarNumero(w->grid1, 1);
    w->GRID3->setText(1, 2, QStringLiteral("reapresentar"));
    dialogos().clear();
    // The database now refuses the update. The operator must see its message inside the window's
    // own text, and the list must keep its two rows.
    w->Command1[0]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(dialogos().messages[0].text.contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(w->grid1->maxRows(), 2);
}

TEST_F(CCHEQUETest, TheSelectedChequeIsReplacedAndTheWindowStartsAfresh) {
    const qint64 x = cheque(10, "30.00", QStringLiteral("AGUARDANDO"), QStringLiteral("CAIXA"));
    // Second in the list, with a value and a matricula of its own, so that a replacement taking
    // data from the first row would show.
    const qint64 y = cheque(20, "100.00", QStringLiteral("DEV.1ªVEZ"), QStringLiteral("CAIXA"),
                            QStringLiteral("devolvido"), 612);
    CCHEQUE* w = abrir();
    ASSERT_NE(w, nullptr);

    // Nothing to replace while the list is empty.
    w->Command1[2]->click();
    EXPECT_TRUE(w->Frame1->isHidden());

    pesquisarOperador(w, QStringLiteral("CAIXA"));
    w->Command1[2]->click();
    EXPECT_FALSE(w->Frame1->isHidden());
    EXPECT_TRUE(w->Frame2->isHidden());
    Grid* g = w->grid_trocar_cheques;
    // Value and due date are filled in, which leaves the missing selection as the only reason for
    // the refusal.
    g->setText(1, CCHEQUE::kTrocaValor, QStringLiteral("60"));
    g->setText(1, CCHEQUE::kTrocaVencimento, QStringLiteral("20/04/2026"));
    dialogos().clear();
    // The same button saves the replacement now, because Frame1 is the frame on show.
    w->Command1[0]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{kSelecione});
    EXPECT_EQ(existe(y), 1);

    // The copies come from the row selected, not the first one.
    clicarNumero(w->grid1, 2);
    // The signal is emitted directly in place of a double click. On the value cell it copies the
    // selected cheque's 100.00 and moves on to the bank; on the observation it copies that and
    // moves to the value of the next row.
    emit g->cellDoubleClicked(1, CCHEQUE::kTrocaValor);
    EXPECT_EQ(g->text(1, CCHEQUE::kTrocaValor), QStringLiteral("100.00"));
    EXPECT_EQ(g->activeCol(), CCHEQUE::kTrocaBanco);
    emit g->cellDoubleClicked(1, CCHEQUE::kTrocaObs);
    EXPECT_EQ(g->text(1, CCHEQUE::kTrocaObs), QStringLiteral("devolvido"));
    EXPECT_EQ(g->activeRow(), 2);
    EXPECT_EQ(g->activeCol(), CCHEQUE::kTrocaValor);
    // Overwrites the copied value so that the two new cheques, 70.00 and 30.00, add up to the
    // 100.00 being replaced.
    g->setText(1, CCHEQUE::kTrocaValor, QStringLiteral("70.00"));
    // The reader's line works here as it does among the criteria: it fills bank, account, branch
    // and number, and the cursor ends at the account holder instead of column 3.
    digitar(g, 1, CCHEQUE::kTrocaBanco, kLeitura, 3);
    EXPECT_EQ(linhasDaGrade(*g).first(),
              QStringLiteral("70.00|237|567890|3456|000123||||20/04/2026|devolvido"));
    EXPECT_EQ(g->activeCol(), CCHEQUE::kTrocaCorrentista);
    digitar(g, 1, CCHEQUE::kTrocaVencimento, QStringLiteral("200426"), 10);
    EXPECT_EQ(g->text(1, CCHEQUE::kTrocaVencimento), QStringLiteral("20/04/2026"));
    // The second row gives its value without decimals and leaves out branch, account and
    // observation; none of this keeps it from being stored.
    g->setRowTexts(2, {QStringLiteral("30"), QStringLiteral("1"), QString(), QString(),
                       QStringLiteral("000777"), QString(), QString(), QString(),
                       QStringLiteral("01/05/2026")});

    const int estoqueAntes = estoqueMostrado;
    dialogos().clear();
    w->Command1[0]->click();
    // The save may have scheduled the old window for deletion, so w must not be used after this
    // line; the checks below look the window up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(existe(x), 1);
    EXPECT_EQ(existe(y), 0);
    // Only rows with an ID above the replaced cheque's are new. Values are stored times 10000, so
    // 70.00 reads 700000. Both take matricula 612 from the old cheque, but start as AGUARDANDO
    // although that one was DEV.1ªVEZ.
    EXPECT_EQ(linhasDaConsulta(mercado(),
                               QStringLiteral("SELECT VALOR, NUM_BANCO, NUM_CHEQUE, "
                                              "DATA_VENCIMENTO, SITUACAO, matricula FROM "
                                              "FORMAS_DE_PAGAMENTO WHERE ID > ? ORDER BY ID"),
                               {y}),
              (QStringList{QStringLiteral("700000|237|000123|2026-04-20|AGUARDANDO|612"),
                           QStringLiteral("300000|1|000777|2026-05-01|AGUARDANDO|612")}));
    EXPECT_EQ(auditoria().size(), 2);
    // The stock window is shown once on the way from the old cheque window to the new one.
    EXPECT_EQ(estoqueMostrado, estoqueAntes + 1);
    auto* nova = janela<CCHEQUE>(QStringLiteral("CCHEQUE"));
    ASSERT_NE(nova, nullptr);
    EXPECT_FALSE(nova->isHidden());
    EXPECT_TRUE(nova->Frame1->isHidden());
    EXPECT_EQ(nova->grid1->maxRows(), 0);
}

TEST_F(CCHEQUETest, AReplacementRowWithoutDueDateStoresNothingWhenItIsTheFirst) {
    const qint64 y = cheque(20, "100.00", QStringLiteral("AGUARDANDO"), QStringLiteral("CAIXA"));
    CCHEQUE* w = abrir();
    ASSERT_NE(w, nullptr);
    pesquisarOperador(w, QStringLiteral("CAIXA"));
    // Here the row is picked before the replacement frame opens, the other way round from the test
    // above; the selection has to survive the switch.
    clicarNumero(w->grid1, 1);
    w->Command1[2]->click();
    w->grid_trocar_cheques->setText(1, CCHEQUE::kTrocaValor, QStringLiteral("100"));
    dialogos().clear();
    w->Command1[0]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text, QStringLiteral("FALTA A DATA..."));
    EXPECT_EQ(dialogos().messages[0].title, QString());
    // The old cheque must still be there: deleting it before the new rows are checked would lose
    // it.
    EXPECT_EQ(linhasDaConsulta(mercado(), QStringLiteral("SELECT ID FROM FORMAS_DE_PAGAMENTO")),
              QStringList{QString::number(y)});
    EXPECT_TRUE(auditoria().isEmpty());
    // The same window stays open on the replacement frame, so the operator can add the date and
    // save again.
    EXPECT_EQ(janela<CCHEQUE>(QStringLiteral("CCHEQUE")), w);
    EXPECT_FALSE(w->Frame1->isHidden());
}

// By keys: the operator's name typed as a criterion, the row picked by its number, a situation
// chosen in its list and an observation typed, then "&Gravar".
TEST_F(CCHEQUETest, BySituationTypedByKeys) {
    const qint64 a = cheque(10, "30.00", QStringLiteral("AGUARDANDO"), QStringLiteral("CAIXA 1"));
    const qint64 b = cheque(20, "45.50", QStringLiteral("AGUARDANDO"), QStringLiteral("Joana"));
    CCHEQUE* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    // "joa" is found in Joana but not in CAIXA 1, so one row remains and row 1 is known to be
    // hers.
    digitarNaCelula(w->grid2, 1, CCHEQUE::kCritOperador, QStringLiteral("joa"));
    clicar(w, QStringLiteral("&Pesquisar"));
    ASSERT_EQ(colunaDaGrade(*w->grid1, CCHEQUE::kId), QStringList{QString::number(b)});
    EXPECT_EQ(w->grid1->text(1, CCHEQUE::kValor), QStringLiteral("45.50"));
    clicarNumero(w->grid1, 1);
    // The row's situation is the list's choice; the click opens the cell's list box, Alt+Down
    // its list.
    EXPECT_EQ(w->GRID3->text(1, 1), QStringLiteral("AGUARDANDO"));
    clicarCelula(w->GRID3, 1, 1);
    tecla(Qt::Key_Down, Qt::AltModifier);
    // Two steps down from AGUARDANDO reach DEV.2ªVEZ; a change in the order of the situations
    // would break this.
    for (int i = 0; i < 2; ++i)
        tecla(Qt::Key_Down);
    tecla(Qt::Key_Return);
    EXPECT_EQ(w->GRID3->text(1, 1).toStdString(), "DEV.2ªVEZ");
    digitarNaCelula(w->GRID3, 1, 2, QStringLiteral("sem fundos, avisar cliente"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    // The untouched cheque was inserted without an observation, so its null reads back as "nulo".
    EXPECT_EQ(linhasDaConsulta(mercado(), QStringLiteral("SELECT SITUACAO, OBS FROM "
                                                         "FORMAS_DE_PAGAMENTO ORDER BY ID")),
              (QStringList{QStringLiteral("AGUARDANDO|nulo"),
                           QStringLiteral("DEV.2ªVEZ|sem fundos, avisar cliente")}));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Mudou situacao cheque para DEV.2ªVEZ M"
                                                      "ATR.501")});
    (void)a;
}

// By keys: the days typed are kept; ticking the box asks, names the count and the sum, and only
// a yes deletes, each cheque audited.
TEST_F(CCHEQUETest, ThePurgeRunsOnlyWhenTheTickIsConfirmed) {
    definirPurga("30\r\n0\r\n");
    // With 45 days set, the limit itself counts: 45 and 60 days overdue are taken and 44 is not.
    // That makes two cheques, 10.00 + 5.50 = 15.50; the recent one would turn this into three and
    // 25.50.
    const qint64 antigo = cheque(-45, "10.00", QStringLiteral("AGUARDANDO"), QStringLiteral("A"));
    const qint64 outro = cheque(-60, "5.50", QStringLiteral("AGUARDANDO"), QStringLiteral("A"));
    const qint64 recente = cheque(-44, "10.00", QStringLiteral("AGUARDANDO"), QStringLiteral("A"));
    CCHEQUE* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("30"));
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(existe(antigo), 1);

    // Changing the days is stored at once but deletes nothing, even though two cheques are now
    // past the limit.
    digitarNaCaixa(w->Text1, QStringLiteral("45"));
    EXPECT_EQ(purga(), QByteArray("45\r\n0\r\n"));
    EXPECT_EQ(existe(antigo), 1);

    const QString pergunta = QStringLiteral("Apagar 2 cheque(s) AGUARDANDO vencido(s) há 45 dias "
                                            "ou mais, somando R$ 15.50? Não há como recuperá-los.");
    // No: nothing goes; the default button is No.
    dialogos().answer(Dialogs::Answer::No);
    w->Check1->setFocus();
    tecla(Qt::Key_Space);
    // The tick is stored even though the question is answered No; the answer decides only about
    // deleting.
    EXPECT_EQ(purga(), QByteArray("45\r\n1\r\n"));
    ASSERT_EQ(dialogos().texts(), QStringList{pergunta});
    EXPECT_EQ(dialogos().messages[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogos().messages[0].defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(existe(antigo), 1);
    EXPECT_EQ(existe(outro), 1);
    EXPECT_TRUE(auditoria().isEmpty());

    // Clears the tick, since the question comes when it is set; the next press can then ask again.
    tecla(Qt::Key_Space);
    EXPECT_EQ(purga(), QByteArray("45\r\n0\r\n"));
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    tecla(Qt::Key_Space);
    EXPECT_EQ(dialogos().texts(), QStringList{pergunta});
    EXPECT_EQ(existe(antigo), 0);
    EXPECT_EQ(existe(outro), 0);
    EXPECT_EQ(existe(recente), 1);
    ASSERT_EQ(auditoria().size(), 2);
    for (const QString& a : auditoria())
        EXPECT_TRUE(a.startsWith(QStringLiteral("APAGOU CHEQUE AGUARDANDO BC:1 CH:000101")))
            << a.toStdString();
    // The entry of 10.00 comes first although the other cheque has been overdue longer, so the
    // order follows the insertion and not the due date.
    EXPECT_TRUE(auditoria()[0].endsWith(QStringLiteral(" 10.00")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Pesquisa de cheques recebidos"));
}

TEST_F(CCHEQUETest, AReadOnlyOperatorChangesNothing) {
    // The level must be set before the window opens, since the controls are checked as the opening
    // left them.
    app().state.nivel_operador = 0;
    const qint64 antigo = cheque(-500, "10.00", QStringLiteral("AGUARDANDO"), QStringLiteral("A"));
    CCHEQUE* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(existe(antigo), 1);
    for (QWidget* c : {static_cast<QWidget*>(w->Command1[0]), static_cast<QWidget*>(w->Command1[2]),
                       static_cast<QWidget*>(w->Text1), static_cast<QWidget*>(w->Check1)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // Searching stays open to this operator; only what would write is disabled.
    EXPECT_TRUE(w->Command2->isEnabled());

    pesquisarOperador(w, QStringLiteral("A"));
    ASSERT_EQ(w->grid1->maxRows(), 1);
    clicarNumero(w->grid1, 1);
    w->GRID3->setComboIndex(1, 1, 5);
    // Called directly because a click on a disabled button does nothing in Qt. This way the
    // methods themselves must refuse, whatever state the buttons are in.
    w->gravar();
    // A selected row, a value and a due date are all present, so the operator's level is what must
    // stop the replacement.
    w->grid_trocar_cheques->setText(1, CCHEQUE::kTrocaValor, QStringLiteral("10"));
    w->grid_trocar_cheques->setText(1, CCHEQUE::kTrocaVencimento, QStringLiteral("01/05/2026"));
    w->trocar_cheque_e_gravar();
    // One row with its old ID and situation shows that neither call updated, deleted or inserted a
    // cheque.
    EXPECT_EQ(
        linhasDaConsulta(mercado(), QStringLiteral("SELECT ID, SITUACAO FROM FORMAS_DE_PAGAMENTO")),
        QStringList{QString::number(antigo) + QStringLiteral("|AGUARDANDO")});
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
} // namespace kv::test
