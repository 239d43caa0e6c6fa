/*
 * Drives the expense accounts window through its buttons and grids, then checks the DESPESAS
 * table, the dialogs and the audit records. GRID1 is the list with a tick column; GRID2 is a
 * single entry row that Alterar fills and Gravar saves. Tests usually insert accounts directly,
 * open the window with abrir(), act, and compare linhasDaGrade, what the operator sees, with
 * listadas(), what is stored. Amounts are stored as integers scaled by 10000, so 150.50 in the
 * grid is 1505000 in the table. Where OutraMaquina changes the same store, the window is opened
 * first so that its list is out of date.
 */
#include "common/conflito.h"
#include "finance/contasapg.h"
#include "finance/despesas.h"
#include "finance/financeiro_fixture.h"
#include "platform/money.h"
#include "platform/printers.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/matricial_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace kv::test {
namespace {

// The Command1 indexes used throughout are 0 save, 1 delete, 2 change, 3 print and 4 close. Grid
// rows count from 1, with row 0 holding the headings.
class ContasapgTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        // Installed ahead of the base SetUp, so whatever that sets up already finds a printer list
        // holding just the PDF path.
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{pdf()}, pdf()));
        FinanceiroFixture::SetUp();
    }
    void TearDown() override {
        // The window goes first, while the database and application state it works on are still
        // there; the base TearDown follows.
        app().windows().unload(QStringLiteral("contasapg"));
        FinanceiroFixture::TearDown();
    }

    QString pdf() const { return store.programFolder() + QStringLiteral("/impresso.pdf"); }

    // Inserts straight into the table, past the window, so the account leaves no audit record and
    // the tests can compare auditoria() with the window's own actions alone. The amount goes
    // through Money, so "150.5" is stored as 1505000. Returns the new key.
    qint64 despesa(const QString& codigo, const QString& descricao, const QString& vf = {},
                   const QString& dia = {}, const QString& valor = QStringLiteral("0")) {
        return mercado()
            .scalar(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO, VARIAVEL_OU_FIXA, "
                                   "DIA_MES_VENCIMENTO, VALOR) VALUES (?, ?, ?, ?, ?) "
                                   "RETURNING ID"),
                    {codigo, descricao, vf, dia, Money::readNumber(valor).toDb()})
            .toLongLong();
    }
    // Three accounts, typed in another order than their codes.
    void tresDespesas() {
        // Keys rise in the order of these inserts, so listadas() gives cozinha, manutencao, agua,
        // while the window gives agua, cozinha, manutencao. An expected list must follow the order
        // of whichever source it is compared with.
        cozinha = despesa(QStringLiteral("10.1"), QStringLiteral("USO COZINHA"),
                          QStringLiteral("V"), QStringLiteral("10"), QStringLiteral("150.5"));
        manutencao = despesa(QStringLiteral("2.1"), QStringLiteral("MANUTENÇÃO ELÉTRICA"),
                             QStringLiteral("F"), QStringLiteral("15/20"), QStringLiteral("1200"));
        agua = despesa(QStringLiteral("1.5"), QStringLiteral("AGUA"), QStringLiteral("F"),
                       QStringLiteral("5"), QStringLiteral("80"));
    }
    // Reads the stored values unformatted and sorts by key, so a renamed or recoded account keeps
    // its place in the result.
    QStringList listadas() {
        return linhasDaConsulta(mercado(),
                                QStringLiteral("SELECT ID, CODIGO, DESCRICAO, VARIAVEL_OU_FIXA, "
                                               "DIA_MES_VENCIMENTO, VALOR FROM DESPESAS "
                                               "ORDER BY ID"));
    }

    // Gives null when no such window is found, which is why callers assert the pointer before
    // touching a grid.
    contasapg* abrir() {
        app().windows().show(QStringLiteral("contasapg"));
        return janela<contasapg>(QStringLiteral("contasapg"));
    }
    // Keys are known only at run time, so they are put in front of the fixed part of the row. The
    // text is read as UTF-8 because of names such as MANUTENÇÃO.
    static QString linha(qint64 id, const char* resto) {
        return QString::number(id) + QLatin1Char('|') + QString::fromUtf8(resto);
    }
    // excluirDespesa takes a whole account, not just a key, so the account is read through the
    // connection that will delete it. An unknown key gives a blank Despesa.
    static Despesa lida(Database& db, qint64 id) {
        for (const Despesa& d : despesas(db))
            if (d.id == id) return d;
        return {};
    }
    // Fills cells from the code column on and leaves the key column alone. An entry row with an
    // empty key is saved as a new account; one that Alterar filled carries a key and is saved over
    // that account.
    static void digitar(contasapg* w, const QStringList& celulas) {
        w->GRID2->setRowTexts(1, celulas, contasapg::kCodigo);
    }

    // Zero until tresDespesas() runs, and set again each time it runs.
    qint64 cozinha = 0;
    qint64 manutencao = 0;
    qint64 agua = 0;
};

TEST_F(ContasapgTest, ListsTheAccountsByCodeAsTextUnderAnEmptyEntryRow) {
    tresDespesas();
    contasapg* w = abrir();
    ASSERT_NE(w, nullptr);
    // Codes compare as text, character by character: "1.5" precedes "10.1" because '.' sorts
    // before '0', and "10.1" precedes "2.1" because '1' sorts before '2'. The last cell, 0, is the
    // unticked box.
    EXPECT_EQ(linhasDaGrade(*w->GRID1),
              (QStringList{linha(agua, "1.5|AGUA|F|5|80.00|0"),
                           linha(cozinha, "10.1|USO COZINHA|V|10|150.50|0"),
                           linha(manutencao, "2.1|MANUTENÇÃO ELÉTRICA|F|15/20|1200.00|0")}));
    EXPECT_TRUE(w->GRID1->isColHidden(contasapg::kId));
    EXPECT_EQ(w->GRID1->cellType(1, contasapg::kEsta), CellType::CheckBox);
    // After loading, the active row is the last account, not the first.
    EXPECT_EQ(w->GRID1->activeRow(), 3);
    // Five separators mean six empty cells: the key and the five fields the operator types.
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{QStringLiteral("|||||")});
    EXPECT_EQ(w->GRID2->text(0, contasapg::kCodigo), QStringLiteral("Código"));
}

TEST_F(ContasapgTest, SavingListsAgainWithTheEntryRowEmpty) {
    contasapg* w = abrir();
    ASSERT_NE(w, nullptr);
    // A blank entry row makes an account without code or name.
    w->Command1[0]->click();
    // The stored row is the key, four empty texts and an amount of 0. A NULL would be printed as
    // "nulo", so the blank cells were saved as empty strings.
    const QStringList uma = listadas();
    ASSERT_EQ(uma.size(), 1);
    EXPECT_TRUE(uma.first().endsWith(QStringLiteral("|||||0")));

    // The amount is typed with a decimal comma and comes back in the list with a point, as 150.50.
    digitar(w, {QStringLiteral("10.1"), QStringLiteral("USO COZINHA"), QStringLiteral("V"),
                QStringLiteral("10"), QStringLiteral("150,50")});
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().texts().isEmpty());
    // The account just saved has the highest key, as nothing has been deleted in this test.
    const qint64 id = mercado().scalar(QStringLiteral("SELECT MAX(ID) FROM DESPESAS")).toLongLong();
    // The nameless account comes first because an empty code sorts before "10.1". Its key is cut
    // from the stored row, up to the first separator.
    EXPECT_EQ(linhasDaGrade(*w->GRID1), (QStringList{uma.first().section(QLatin1Char('|'), 0, 0) +
                                                         QStringLiteral("|||||0.00|0"),
                                                     linha(id, "10.1|USO COZINHA|V|10|150.50|0")}));
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{QStringLiteral("|||||")});
    EXPECT_EQ(w->GRID2->activeCol(), contasapg::kCodigo);
    // The audit text of the blank account ends after "despesa": the missing code and name leave no
    // trailing blanks.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Cadastro da despesa"),
                                        QStringLiteral("Cadastro da despesa 10.1 USO COZINHA")}));
}

TEST_F(ContasapgTest, AlterarAndExcluirTakeTheUppermostTickedAccount) {
    tresDespesas();
    contasapg* w = abrir();
    ASSERT_NE(w, nullptr);
    // Nothing ticked: nothing happens and nothing is said.
    w->Command1[2]->click();
    w->Command1[1]->click();
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{QStringLiteral("|||||")});
    EXPECT_TRUE(dialogos().texts().isEmpty());

    // Rows 2 and 3 are cozinha and manutencao. Only the upper one may reach the entry row.
    w->GRID1->setChecked(2, contasapg::kEsta, true);
    w->GRID1->setChecked(3, contasapg::kEsta, true);
    w->Command1[2]->click();
    // The key travels into the entry row with the data, and this is what makes the next save an
    // update instead of a fourth account.
    EXPECT_EQ(linhasDaGrade(*w->GRID2),
              QStringList{linha(cozinha, "10.1|USO COZINHA|V|10|150.50")});
    EXPECT_EQ(w->GRID2->activeCol(), contasapg::kCodigo);
    w->GRID2->setText(1, contasapg::kDescricao, QStringLiteral("COZINHA"));
    w->Command1[0]->click();
    // There are still three rows, and manutencao, although it was ticked too, is unchanged.
    EXPECT_EQ(listadas(),
              (QStringList{linha(cozinha, "10.1|COZINHA|V|10|1505000"),
                           linha(manutencao, "2.1|MANUTENÇÃO ELÉTRICA|F|15/20|12000000"),
                           linha(agua, "1.5|AGUA|F|5|800000")}));

    // Row 1 is agua and row 3 manutencao, so agua is the account to be deleted.
    w->GRID1->setChecked(1, contasapg::kEsta, true);
    w->GRID1->setChecked(3, contasapg::kEsta, true);
    // Unscripted, the question gets its default button: No.
    w->Command1[1]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    // Refers into the recorded messages, so its checks are finished before another click can add
    // to them.
    const Dialogs::Message& pergunta = dialogos().messages.first();
    EXPECT_EQ(pergunta.text, QStringLiteral("Tem certeza que deseja excluir esta despesa?"));
    EXPECT_EQ(pergunta.title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(pergunta.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(pergunta.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(pergunta.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(listadas().size(), 3);

    // The ticks survive the refused question: the second click deletes agua without anything being
    // ticked again.
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command1[1]->click();
    EXPECT_EQ(listadas(),
              (QStringList{linha(cozinha, "10.1|COZINHA|V|10|1505000"),
                           linha(manutencao, "2.1|MANUTENÇÃO ELÉTRICA|F|15/20|12000000")}));
    EXPECT_EQ(linhasDaGrade(*w->GRID1),
              (QStringList{linha(cozinha, "10.1|COZINHA|V|10|150.50|0"),
                           linha(manutencao, "2.1|MANUTENÇÃO ELÉTRICA|F|15/20|1200.00|0")}));
    // One record for the change and one for the deletion; the question answered No left none.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Alteração da despesa 10.1 COZINHA"),
                                        QStringLiteral("Exclusão da despesa 1.5 AGUA")}));
}

TEST_F(ContasapgTest, AnAccountInUseIsKeptAndTheOperatorToldWhy) {
    tresDespesas();
    // The payable's amount is 0, so the account counts as in use because the row exists, whatever
    // its value.
    mercado().exec(
        QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, "
                       "CODIGO_CONTA) VALUES ('2026-03-01', 'GAS', '10.1  USO COZINHA', "
                       "0, '10.1')"));
    contasapg* w = abrir();
    ASSERT_NE(w, nullptr);
    w->GRID1->setChecked(2, contasapg::kEsta, true);
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command1[1]->click();
    EXPECT_EQ(dialogos().texts(),
              (QStringList{QStringLiteral("Tem certeza que deseja excluir esta despesa?"),
                           QStringLiteral("Esta despesa tem lançamentos e não pode ser "
                                          "excluída.")}));
    EXPECT_EQ(listadas().size(), 3);
    // A refused deletion leaves the operator's tick in place, so the list still shows which
    // account was meant.
    EXPECT_TRUE(w->GRID1->isChecked(2, contasapg::kEsta));
    EXPECT_TRUE(auditoria().isEmpty());
}

// By keys: the code of an account with a payable and a paid cash-flow row retyped is refused
// and nothing changes (the payable would name no account, and the renamed account could then be
// deleted); an account another machine deleted while it was being changed is said once, and
// the list and the entry row are read again.
TEST_F(ContasapgTest, ACodeInUseIsKeptAndAnAccountDeletedElsewhereLeavesTheList) {
    tresDespesas();
    mercado().exec(
        QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, "
                       "CODIGO_CONTA) VALUES ('2026-03-01', 'GAS', '10.1  USO COZINHA', "
                       "300000, '10.1')"));
    mercado().exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, "
                                  "SAIDAENTRADA) VALUES ('2026-03-02', 'Pg. :GAS', 300000, "
                                  "'10.1', 0)"));
    contasapg* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    // Taken before the attempt, so the refusal can be checked against the whole table and not just
    // the one account.
    const QStringList antes = listadas();
    clicarCelula(w->GRID1, 2, contasapg::kEsta);
    ASSERT_TRUE(w->GRID1->isChecked(2, contasapg::kEsta));
    clicar(w, QStringLiteral("&Alterar"));
    digitarNaCelula(w->GRID2, 1, contasapg::kCodigo, QStringLiteral("10.9"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Esta despesa tem lançamentos e seu código não pode ser "
                                         "alterado.")});
    EXPECT_EQ(listadas(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
    // The refused code stays in the entry row for the operator to correct; it is not replaced by
    // the stored one.
    EXPECT_EQ(w->GRID2->text(1, contasapg::kCodigo), QStringLiteral("10.9"));

    // The code typed back, the account changes; the water account is deleted elsewhere.
    dialogos().clear();
    // The entry row still holds the key of cozinha, so with the old code back this is a change of
    // name only, which an account in use allows.
    digitarNaCelula(w->GRID2, 1, contasapg::kCodigo, QStringLiteral("10.1"));
    digitarNaCelula(w->GRID2, 1, contasapg::kDescricao, QStringLiteral("COZINHA"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
    // Row 1 is agua, whose code 1.5 sorts first. Its copy is in the entry row before the other
    // machine deletes it.
    clicarCelula(w->GRID1, 1, contasapg::kEsta);
    clicar(w, QStringLiteral("&Alterar"));
    digitarNaCelula(w->GRID2, 1, contasapg::kDescricao, QStringLiteral("ÁGUA E ESGOTO"));
    {
        // The block closes the second application before the window under test saves.
        OutraMaquina outra(store);
        ASSERT_EQ(excluirDespesa(outra.app, lida(outra.app.mercado(), agua)).desfecho,
                  ResultadoDespesa::Desfecho::Excluida);
    }
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Esta despesa não existe mais.")});
    EXPECT_EQ(colunaDaGrade(*w->GRID1, contasapg::kDescricao),
              (QStringList{QStringLiteral("COZINHA"), QStringLiteral("MANUTENÇÃO ELÉTRICA")}));
    // The entry row is emptied too, so another click cannot save under the key that no longer
    // exists.
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{QStringLiteral("|||||")});
    EXPECT_EQ(listadas().size(), 2);
}

// A SQLite file gives a deleted account's key to the next account saved: an account the list
// showed, deleted by another machine and followed there by a new account under its key, is
// neither deleted nor overwritten through the list; the operator is told and the list read again.
TEST_F(ContasapgTest, AnAccountDeletedElsewhereDoesNotLendItsKeyToTheNext) {
    const struct {
        const char* nome;
        // Each case performs the whole action, because deleting takes one button and changing
        // takes two with typing between them.
        std::function<void(contasapg*)> acao;
    } casos[] = {
        {"excluir",
         [this](contasapg* w) {
             // Queued before the click, since the question is asked and answered while the click
             // is being handled.
             dialogos().answer(Dialogs::Answer::Yes);
             clicar(w, QStringLiteral("&Excluir"));
         }},
        {"alterar",
         [](contasapg* w) {
             clicar(w, QStringLiteral("&Alterar"));
             digitarNaCelula(w->GRID2, 1, contasapg::kDescricao, QStringLiteral("ÁGUA E ESGOTO"));
             clicar(w, QStringLiteral("&Gravar"));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both cases share one database, so the accounts the first case left are removed before
        // the three are inserted again.
        mercado().exec(QStringLiteral("DELETE FROM DESPESAS"));
        tresDespesas();
        dialogos().clear();
        contasapg* w = abrir();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->GRID1->text(1, contasapg::kDescricao), QStringLiteral("AGUA"));
        // Ticked while the list still shows AGUA. From here on the window's copy and the stored
        // row under that key differ.
        clicarCelula(w->GRID1, 1, contasapg::kEsta);
        {
            OutraMaquina outra(store);
            ASSERT_EQ(excluirDespesa(outra.app, lida(outra.app.mercado(), agua)).desfecho,
                      ResultadoDespesa::Desfecho::Excluida);
            // The key the file gives out again (the server, which does not, is told it).
            outra.app.mercado().exec(
                QStringLiteral("INSERT INTO DESPESAS (ID, CODIGO, DESCRICAO, VARIAVEL_OU_FIXA, "
                               "DIA_MES_VENCIMENTO, VALOR) VALUES (?, '1.6', 'LUZ', 'F', '8', "
                               "950000)"),
                {agua});
        }
        // Counted after the other machine has finished, so only records added by the window's own
        // action would change the number.
        const qsizetype auditados = auditoria().size();
        c.acao(w);
        // Only the last message is compared: deleting asks its question first, while changing goes
        // straight to the notice.
        EXPECT_EQ(dialogos().texts().mid(dialogos().texts().size() - 1),
                  QStringList{mensagemOutraMaquina()});
        // LUZ stands intact under the key that was agua's, 950000 being 95.00, and comes last
        // because listadas() sorts by key.
        EXPECT_EQ(listadas(),
                  (QStringList{linha(cozinha, "10.1|USO COZINHA|V|10|1505000"),
                               linha(manutencao, "2.1|MANUTENÇÃO ELÉTRICA|F|15/20|12000000"),
                               linha(agua, "1.6|LUZ|F|8|950000")}));
        EXPECT_EQ(auditoria().size(), auditados);
        // The list shows the account now under the key.
        EXPECT_EQ(w->GRID1->text(1, contasapg::kDescricao), QStringLiteral("LUZ"));
        // Unloaded so that the next case opens a window of its own, which reads the accounts
        // inserted for it.
        app().windows().unload(QStringLiteral("contasapg"));
    }
}

TEST_F(ContasapgTest, AFailedSaveIsShownAndTheTypedRowKept) {
    contasapg* w = abrir();
    ASSERT_NE(w, nullptr);
    // Makes inserts into DESPESAS fail with this text, which must then turn up inside the message
    // shown.
    recusar(mercado(), QStringLiteral("DESPESAS"), QStringLiteral("INSERT"),
            QStringLiteral("despesas travadas"));
    digitar(w, {QStringLiteral("3.1"), QStringLiteral("ALUGUEL")});
    w->Command1[0]->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages.first().text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_TRUE(dialogos().messages.first().text.contains(QStringLiteral("despesas travadas")));
    EXPECT_EQ(dialogos().messages.first().title, QStringLiteral("Pellaro Sistemas"));
    // The key cell is still empty, so the row remains a new account after the failure.
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{QStringLiteral("|3.1|ALUGUEL|||")});
    EXPECT_TRUE(listadas().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());

    // With inserts allowed again, the same click stores the account without retyping, which shows
    // that the kept row can still be saved.
    permitir(mercado(), QStringLiteral("DESPESAS"));
    w->Command1[0]->click();
    EXPECT_EQ(listadas().size(), 1);
}

TEST_F(ContasapgTest, AReadOnlyOperatorLooksAndPrintsOnly) {
    tresDespesas();
    // Set before the window opens, as the checks below look at the buttons and grids as opening
    // left them.
    app().state.nivel_operador = 0;
    contasapg* w = abrir();
    ASSERT_NE(w, nullptr);
    // Save, delete and change are off; print and close stay on.
    for (int i : {0, 1, 2})
        EXPECT_FALSE(w->Command1[size_t(i)]->isEnabled()) << i;
    for (int i : {3, 4})
        EXPECT_TRUE(w->Command1[size_t(i)]->isEnabled()) << i;
    EXPECT_FALSE(w->GRID2->isEditable());
    EXPECT_TRUE(w->GRID1->isLocked(1, contasapg::kEsta));
    EXPECT_EQ(w->GRID1->maxRows(), 3);
    // Called past the buttons, the save still writes nothing.
    w->gravar();
    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Operador sem permissão para alterar as despesas.")});
    EXPECT_EQ(listadas().size(), 3);
}

TEST_F(ContasapgTest, TheMatrixPrintoutShowsCodeNameKindDayAndAmount) {
    tresDespesas();
    contasapg* w = abrir();
    ASSERT_NE(w, nullptr);
    // With this item set to "s" the print button writes the text file and makes no PDF. The next
    // test leaves it unset and gets the PDF.
    app().state.itens_configuracao[50] = QStringLiteral("s");
    w->Command1[3]->click();
    QFile f(store.driveC() + QStringLiteral("/TVL/IMPRESSO.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Accents are dropped here, so MANUTENÇÃO becomes MANUTENCAO. Codes are padded to 14
    // characters and names to 26, with the day and the amount aligned to the right; the whole page
    // is compared byte for byte.
    const QByteArray pagina =
        paginaCondensada("Cadastro de despesas fixas e variaveis",
                         "CODIGO        DESCRICAO                 F/V       DIA      VALOR ",
                         {"1.5           AGUA                      F           5      80.00 ",
                          "10.1          USO COZINHA               V          10     150.50 ",
                          "2.1           MANUTENCAO ELETRICA       F       15/20    1200.00 "});
    EXPECT_EQ(f.readAll().toStdString(), pagina.toStdString());
    EXPECT_EQ(processos.runs.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(ContasapgTest, TheGridPrintoutCarriesStoreTitleAndAccounts) {
    tresDespesas();
    contasapg* w = abrir();
    ASSERT_NE(w, nullptr);
    w->setDestinoImpressao(pdf());
    w->Command1[3]->click();
    const QString texto = textoDoPdf(pdf());
    // Looks for fragments, not a whole page, because text taken from a PDF need not keep the
    // layout. Unlike the matrix printout, this one keeps its accents.
    for (const char* trecho : {"MERCADO DO TESTE", "Cadastro de despesas fixas e variáveis",
                               "Página", "USO COZINHA", "MANUTENÇÃO ELÉTRICA", "1200.00", "15/20"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n"
                                                               << texto.toStdString();
    EXPECT_EQ(app().state.form_chamador, QStringLiteral("Cadastro de despesas fixas e variáveis"));
}

TEST_F(ContasapgTest, OpensModallyFromTheFinanceMenuAndClosesToTheStockWindow) {
    tresDespesas();
    bool rodou = false;
    // Queued before the menu is used: the modal window holds up menuFinanceiro until it closes, so
    // only a callback run by the window's own event loop can inspect and close it.
    QTimer::singleShot(0, [&] {
        auto* w = janela<contasapg>(QStringLiteral("contasapg"));
        // Without the window rodou stays false, and the check after the menu call reports it.
        if (!w) return;
        rodou = true;
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(w->GRID1->maxRows(), 3);
        w->Command1[4]->click();
    });
    menuFinanceiro(QStringLiteral("&Cadastro de Contas|Contas &de Despesas fixas e variáveis"));
    // Deferred deletions normally wait for an event loop, and none is running here, so they are
    // carried out by hand before the window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(rodou);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("contasapg")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

} // namespace
} // namespace kv::test
