/*
 * Drives the window for direct transfers between accounts through its grid, buttons and account
 * picker, then checks the cells, the dialogs raised and the rows left in CONTAS and MOVIMENTO.
 * Every test starts from two accounts and opens the window from the menu. Cells are filled by
 * writing to the grid's model and then moving the cursor, because leaving a cell is what makes the
 * window look up accounts, format values and add rows. The captured dialogs pile up, so they are
 * cleared before a step whose messages are compared.
 */
#include "finance/cntmovcn.h"
#include "finance/financeiro_fixture.h"
#include "finance/schema.h"
#include "platform/money.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kv::test {
namespace {

const QColor kAmareloCntmovcn(255, 255, 0);

// Stands in for the account list in picker mode: the chosen number is handed back and the
// window goes away as soon as its loop runs.
class LcontasFalsa final : public QWidget {
public:
    // The third argument is kept as a reference to the caller's variable, so the value seen on
    // opening can still be read after this widget is gone. That variable must outlive the widget.
    LcontasFalsa(App& app, QString escolha, int& focoAoAbrir)
        : app_(app), escolha_(std::move(escolha)), focoAoAbrir_(focoAoAbrir) {}

protected:
    // The flag is read here because the caller holds it raised only while the picker is open. The
    // hide is queued with a zero timer instead of called directly, since the show is still in
    // progress at this point.
    void showEvent(QShowEvent*) override {
        focoAoAbrir_ = app_.state.primeiro_foco;
        app_.state.codigo_conta_escolhida = escolha_;
        QTimer::singleShot(0, this, &QWidget::hide);
    }

private:
    App& app_;
    QString escolha_;
    int& focoAoAbrir_;
};

class CntmovcnTest : public FinanceiroFixture {
protected:
    // The base set-up goes first because conta() needs its database. The leading zero in "01"
    // matters: typing "1" matches that account as a number but not as text, and the tests use this
    // to tell the two lookups apart.
    void SetUp() override {
        FinanceiroFixture::SetUp();
        banco = conta("01", "BANCO", "50.00");
        caixa = conta("2", "CAIXA", "100.00");
    }
    // The windows go before the base tear-down and before the fixture's members, since a picker
    // made by lcontasEscolhe() writes into focoNoPicker.
    void TearDown() override {
        for (const char* nome : {"cntmovcn", "lcontas"})
            app().windows().unload(QString::fromLatin1(nome));
        FinanceiroFixture::TearDown();
    }

    // Returns the new account's ID by taking the highest one, which holds as long as an inserted
    // row gets a key above those still in the table.
    qint64 conta(const char* codigo, const char* nome, const char* saldo) {
        mercado().exec(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO) "
                                      "VALUES (?, ?, ?)"),
                       {QString::fromLatin1(codigo), QString::fromLatin1(nome),
                        Money::readNumber(QString::fromLatin1(saldo)).toDb()});
        return mercado().scalar(QStringLiteral("SELECT MAX(ID) FROM CONTAS")).toLongLong();
    }
    // Gives the balance as text with two decimals, so that it compares directly with values such
    // as "70.00".
    QString saldo(qint64 id) {
        return Money::fromDb(
                   mercado().scalar(QStringLiteral("SELECT SALDO FROM CONTAS WHERE ID = ?"), {id}))
            .toString(2);
    }

    // Returns null when the window did not open, so each test asserts the pointer before using it.
    // The cursor starts on the date of row 1, which makes the first move away count as leaving
    // that date.
    cntmovcn* abrir() {
        menuFinanceiro(QStringLiteral("&Lançamentos|&Movimentação Direta de Contas"));
        cntmovcn* w = janela<cntmovcn>(QStringLiteral("cntmovcn"));
        if (w) w->grid1->setActiveCell(1, 1);
        return w;
    }
    // The picker answers `escolha`.
    void lcontasEscolhe(const QString& escolha) {
        // The text is captured by value because the factory runs later, when the window asks for
        // the picker. A picker already loaded has to be unloaded first for a new answer to take
        // effect.
        app().windows().add(QStringLiteral("lcontas"), [this, escolha] {
            return new LcontasFalsa(app(), escolha, focoNoPicker);
        });
    }

    // What the operator types into the active cell, then the cell the cursor goes to.
    static void digitar(Grid* g, const QString& texto, int linha, int coluna) {
        // The position is read before anything moves. Grid cells count from 1 and model indexes
        // from 0, so cell (1, 2) is index (0, 1). The target cell is only a request: the window
        // may send the cursor elsewhere once it has handled the cell being left.
        const int r = g->activeRow();
        const int c = g->activeCol();
        g->model()->setData(g->model()->index(r - 1, c - 1), texto, Qt::EditRole);
        g->setActiveCell(linha, coluna);
    }
    // A whole row typed cell by cell, each left to the next.
    static void linha(Grid* g, int r, const QString& data, const QString& origem,
                      const QString& destino, const QString& historico, const QString& valor) {
        g->setActiveCell(r, cntmovcn::kData);
        digitar(g, data, r, cntmovcn::kCodigoOrigem);
        digitar(g, origem, r, cntmovcn::kCodigoDestino);
        digitar(g, destino, r, cntmovcn::kHistorico);
        digitar(g, historico, r, cntmovcn::kValor);
        // The row count is read only now, after leaving the date may have appended a row. With a
        // one-row grid and r = 1 there are two rows by this point, so the cursor goes to row 2 and
        // the value is left like any other cell.
        digitar(g, valor, r + 1 <= g->maxRows() ? r + 1 : r, cntmovcn::kData);
    }
    static QPair<int, int> cursor(Grid* g) { return {g->activeRow(), g->activeCol()}; }

    qint64 banco = 0;
    qint64 caixa = 0;
    // Starts at -1 so that a picker that never opened differs from one that saw the flag at 0 or
    // 1.
    int focoNoPicker = -1;
};

TEST_F(CntmovcnTest, CellsResolveTheirAccountsAndMoveTheCursorOn) {
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grid1;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Movimento Direto de Contas"));
    EXPECT_EQ(w->Command1->text(), QStringLiteral("&Gravar"));
    EXPECT_EQ(w->Command2->text(), QStringLiteral("&Listar contas"));
    EXPECT_EQ(w->Command3->text(), QStringLiteral("&Sair"));
    QStringList titulos;
    // Row 0 holds the column captions. Only the seven visible columns are read; the two account ID
    // columns are checked as hidden below.
    for (int c = 1; c <= 7; ++c)
        titulos << g->text(0, c);
    EXPECT_EQ(titulos, (QStringList{"Data", "Código", "Descrição da Conta de Origem", "Código",
                                    "Descrição da Conta de Destino", "Histórico", "Valor R$"}));
    EXPECT_TRUE(g->isColHidden(cntmovcn::kIdOrigem));
    EXPECT_TRUE(g->isColHidden(cntmovcn::kIdDestino));
    EXPECT_EQ(g->maxRows(), 1);

    // Six digits are taken as day, month and two-digit year.
    digitar(g, QStringLiteral("150326"), 1, cntmovcn::kCodigoOrigem);
    EXPECT_EQ(g->text(1, cntmovcn::kData), QStringLiteral("15/03/2026"));
    EXPECT_EQ(g->maxRows(), 2); // the last row's date appends a row

    // The origin is matched by its exact text: "1" is not "01".
    dialogos().clear();
    digitar(g, QStringLiteral("1"), 1, cntmovcn::kDescricaoOrigem);
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text, QStringLiteral("Conta não encontrada."));
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
    // A refused code is wiped and the cursor is back on it, although the move asked for the
    // description.
    EXPECT_EQ(g->text(1, cntmovcn::kCodigoOrigem), QString());
    EXPECT_EQ(cursor(g), qMakePair(1, int(cntmovcn::kCodigoOrigem)));

    digitar(g, QStringLiteral("2"), 1, cntmovcn::kDescricaoOrigem);
    EXPECT_EQ(g->text(1, cntmovcn::kDescricaoOrigem), QStringLiteral("CAIXA"));
    EXPECT_EQ(g->text(1, cntmovcn::kIdOrigem), QString::number(caixa));
    // The move asked for the description, but a code that was found sends the cursor past it to
    // the next cell to type.
    EXPECT_EQ(cursor(g), qMakePair(1, int(cntmovcn::kCodigoDestino)));

    // The destination is matched by number: "1" finds "01".
    digitar(g, QStringLiteral("1"), 1, cntmovcn::kDescricaoDestino);
    EXPECT_EQ(g->text(1, cntmovcn::kDescricaoDestino), QStringLiteral("BANCO"));
    EXPECT_EQ(g->text(1, cntmovcn::kIdDestino), QString::number(banco));
    EXPECT_EQ(cursor(g), qMakePair(1, int(cntmovcn::kHistorico)));
    g->setActiveCell(1, cntmovcn::kCodigoDestino);
    dialogos().clear();
    // The cell had already found BANCO. An unknown code must also clear the hidden ID, or a save
    // could still pay the earlier account.
    digitar(g, QStringLiteral("9"), 1, cntmovcn::kHistorico);
    EXPECT_EQ(dialogos().texts(), QStringList{"Conta não encontrada."});
    EXPECT_EQ(g->text(1, cntmovcn::kIdDestino), QString());
    EXPECT_EQ(cursor(g), qMakePair(1, int(cntmovcn::kCodigoDestino)));
    digitar(g, QStringLiteral("01"), 1, cntmovcn::kHistorico);

    digitar(g, QStringLiteral("TRANSFERENCIA"), 1, cntmovcn::kValor);
    // "," is the decimal point.
    digitar(g, QStringLiteral("12,50"), 2, cntmovcn::kData);
    EXPECT_EQ(g->text(1, cntmovcn::kValor), QStringLiteral("12.50"));
    // The row entered is yellow, the row left has the grid's colour again.
    EXPECT_EQ(g->backColor(2, 3), kAmareloCntmovcn);
    // An invalid QColor means the cell has no colour of its own.
    EXPECT_FALSE(g->backColor(1, 3).isValid());

    // An impossible date is refused and the cursor stays.
    dialogos().clear();
    // 31 February 2026 does not exist. Row 2 is the last row, so the unchanged row count also
    // shows that a refused date appends nothing.
    digitar(g, QStringLiteral("310226"), 2, cntmovcn::kCodigoOrigem);
    EXPECT_EQ(dialogos().texts(), QStringList{"Data inválida!"});
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(g->text(2, cntmovcn::kData), QString());
    EXPECT_EQ(cursor(g), qMakePair(2, int(cntmovcn::kData)));
    EXPECT_EQ(g->maxRows(), 2);

    // An empty history takes the row above's; an empty cell elsewhere stops there.
    digitar(g, QStringLiteral("16/03/26"), 2, cntmovcn::kHistorico);
    // Row 2 was still the last row, so its first accepted date brings in row 3.
    EXPECT_EQ(g->maxRows(), 3);
    dialogos().clear();
    digitar(g, QString(), 2, cntmovcn::kValor);
    EXPECT_EQ(g->text(2, cntmovcn::kHistorico), QStringLiteral("TRANSFERENCIA"));
    // The value is not copied from above: row 1 holds 12.50, yet this cell stays empty and no
    // message appears.
    digitar(g, QString(), 2, cntmovcn::kCodigoOrigem);
    EXPECT_EQ(g->text(2, cntmovcn::kValor), QString());
    EXPECT_TRUE(dialogos().messages.isEmpty());
}

TEST_F(CntmovcnTest, LeavingADateAppendsARowOnlyAtTheEndOrBeforeADatedRow) {
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grid1;
    struct Caso {
        int linha;          // the row whose date is left
        const char* depois; // dates of rows 1.. after, "|"-joined
        int linhas;
    };
    // The starting grid has two dated rows and a blank third. The dates are written straight into
    // the cells, so no row is appended yet.
    g->setMaxRows(3);
    g->setText(1, 1, QStringLiteral("01/03/2026"));
    g->setText(2, 1, QStringLiteral("02/03/2026"));
    // The cases share one grid and depend on their order. Leaving row 1 takes it from 3 rows to 4,
    // leaving row 2 keeps it at 4 because row 3 is blank, and leaving row 4 makes it 5.
    const Caso casos[] = {
        // The next row holds a date: one blank row at the end.
        {1, "01/03/2026|02/03/2026||", 4},
        // The next row is blank: none.
        {2, "01/03/2026|02/03/2026||", 4},
        // The last row: one more.
        {4, "01/03/2026|02/03/2026||05/03/2026|", 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        // Row 4 exists only after the first case has appended it, so its date cannot be set up
        // before the loop.
        if (c.linha == 4) g->setText(4, 1, QStringLiteral("05/03/2026"));
        g->setActiveCell(c.linha, cntmovcn::kData);
        g->setActiveCell(c.linha, cntmovcn::kCodigoOrigem);
        QStringList datas;
        for (int r = 1; r <= g->maxRows(); ++r)
            datas << g->text(r, cntmovcn::kData);
        // Blank rows show up as empty fields, so the trailing separators check where the new row
        // went as well as how many there are.
        EXPECT_EQ(datas.join(QLatin1Char('|')), QString::fromLatin1(c.depois));
        EXPECT_EQ(g->maxRows(), c.linhas);
    }
}

TEST_F(CntmovcnTest, TheHistoryCellHoldsWhatTheTableStores) {
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    w->show();
    Grid* g = w->grid1;
    // The date column is the control: its editor must not carry the limit meant for the history.
    for (int coluna : {int(cntmovcn::kHistorico), int(cntmovcn::kData)}) {
        SCOPED_TRACE(coluna);
        const QModelIndex i = g->model()->index(0, coluna - 1);
        g->setActiveCell(1, coluna);
        g->edit(i);
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(i));
        ASSERT_NE(editor, nullptr);
        // Comparing two conditions covers both passes in one line: the lengths must match for the
        // history column and must differ for the date column.
        EXPECT_EQ(editor->maxLength() == kTamanhoHistorico, coluna == cntmovcn::kHistorico);
        g->closePersistentEditor(i);
        g->setFocus();
    }
}

TEST_F(CntmovcnTest, SavingMovesTheAccountsTheCellsFoundAndLeavesOneBlankRow) {
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grid1;
    // Moves 30 from CAIXA to BANCO: 100.00 becomes 70.00 and 50.00 becomes 80.00.
    linha(g, 1, QStringLiteral("15/03/2026"), QStringLiteral("2"), QStringLiteral("1"),
          QStringLiteral("DEPOSITO"), QStringLiteral("30"));
    dialogos().clear();
    w->Command1->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join(';').toStdString();
    // The destination typed "1" found "01": that account gets the money.
    EXPECT_EQ(saldo(caixa), QStringLiteral("70.00"));
    EXPECT_EQ(saldo(banco), QStringLiteral("80.00"));
    // The value is stored as an integer scaled by ten thousand, so 30 reads back as 300000. The
    // destination code is recorded as 1, although the account's own code is "01".
    EXPECT_EQ(linhasDaConsulta(mercado(), QStringLiteral("SELECT data, codigoorigem, "
                                                         "descricaoorigem, codigodestino, "
                                                         "descricaodestino, valor, historico "
                                                         "FROM MOVIMENTO")),
              QStringList{"2026-03-15|2|CAIXA|1|BANCO|300000|DEPOSITO"});
    EXPECT_EQ(g->maxRows(), 1);
    // Eight separators mean nine empty cells, so the two hidden IDs are cleared too and cannot
    // leak into the next row typed.
    EXPECT_EQ(linhasDaGrade(*g), QStringList{"||||||||"});
    EXPECT_EQ(cursor(g), qMakePair(1, int(cntmovcn::kData)));
}

// By keys: a destination typed "3.9" is no account 3; and a row whose destination was deleted
// after the cell found it is refused, though a new account took its key on the files.
TEST_F(CntmovcnTest, ADestinationIsTheAccountOfTheValueTypedAndStillThereAtTheSave) {
    // Added last, so it has the highest ID when it is deleted further down.
    const qint64 cofre = conta("5", "COFRE", "0.00");
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    Grid* g = w->grid1;
    digitarNaCelula(g, 1, cntmovcn::kData, QStringLiteral("150326"));
    digitarNaCelula(g, 1, cntmovcn::kCodigoOrigem, QStringLiteral("2"));
    dialogos().clear();
    // Cutting 5.9 down to 5 would wrongly find COFRE.
    digitarNaCelula(g, 1, cntmovcn::kCodigoDestino, QStringLiteral("5.9"));
    EXPECT_EQ(dialogos().texts(), QStringList{"Conta não encontrada."});
    EXPECT_EQ(g->text(1, cntmovcn::kIdDestino), QString());
    digitarNaCelula(g, 1, cntmovcn::kCodigoDestino, QStringLiteral("5"));
    EXPECT_EQ(g->text(1, cntmovcn::kIdDestino), QString::number(cofre));
    digitarNaCelula(g, 1, cntmovcn::kHistorico, QStringLiteral("SANGRIA"));
    digitarNaCelula(g, 1, cntmovcn::kValor, QStringLiteral("30"));

    // Deletes the account behind the window's back, while the grid still holds its ID. If the next
    // account gets the same key, the ID alone would lead to OUTRA; only the code, 8 instead of the
    // 5 typed, tells them apart.
    mercado().exec(QStringLiteral("DELETE FROM CONTAS WHERE ID = ?"), {cofre});
    const qint64 outra = conta("8", "OUTRA", "1.00");
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{"Linha 1: a conta de destino 5 foi alterada ou excluída em outra "
                          "máquina; digite o código de novo."});
    // Neither side of the transfer may have moved: no credit to the new account, no debit from
    // CAIXA and no movement recorded.
    EXPECT_EQ(saldo(outra), QStringLiteral("1.00"));
    EXPECT_EQ(saldo(caixa), QStringLiteral("100.00"));
    EXPECT_TRUE(
        linhasDaConsulta(mercado(), QStringLiteral("SELECT valor FROM MOVIMENTO")).isEmpty());
    // The typed row survives the refusal, so the operator only has to enter the destination code
    // again.
    EXPECT_EQ(g->text(1, cntmovcn::kValor), QStringLiteral("30.00"));
}

TEST_F(CntmovcnTest, ARefusedOrFailedSaveKeepsTheGridAsTyped) {
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grid1;
    linha(g, 1, QStringLiteral("15/03/2026"), QStringLiteral("2"), QStringLiteral("2"),
          QStringLiteral("TROCO"), QStringLiteral("10"));
    // Taken before the save, so the comparison below covers every cell, including the hidden IDs.
    const QStringList digitado = linhasDaGrade(*g);
    dialogos().clear();
    w->Command1->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text,
              QStringLiteral("Linha 1: a conta de origem e a de destino são a mesma."));
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(linhasDaGrade(*g), digitado);

    // A code typed anew and not left has found no account yet.
    g->setActiveCell(1, cntmovcn::kCodigoDestino);
    // Writes the code without moving the cursor, so no lookup runs. The edit alone has to drop the
    // ID found for the earlier code, otherwise the save would use an account that no longer
    // matches the cell.
    g->model()->setData(g->model()->index(0, cntmovcn::kCodigoDestino - 1), QStringLiteral("01"),
                        Qt::EditRole);
    EXPECT_EQ(g->text(1, cntmovcn::kIdDestino), QString());
    dialogos().clear();
    w->Command1->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"Linha 1: a conta de destino não foi encontrada."});

    // Leaving the cell now resolves "01" to BANCO, which makes the row valid and lets the next
    // save get as far as the database.
    g->setActiveCell(1, cntmovcn::kHistorico);
    // Without this table the movement cannot be recorded. Both balances must then stay at 100.00
    // and 50.00, so the debit, the credit and the movement succeed or fail together.
    mercado().exec(QStringLiteral("DROP TABLE MOVIMENTO"));
    dialogos().clear();
    w->Command1->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    // Only the prefix is compared, because the rest comes from the database error.
    EXPECT_TRUE(dialogos().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_EQ(dialogos().messages[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(saldo(caixa), QStringLiteral("100.00"));
    EXPECT_EQ(saldo(banco), QStringLiteral("50.00"));
    EXPECT_EQ(g->text(1, cntmovcn::kDescricaoDestino), QStringLiteral("BANCO"));
}

TEST_F(CntmovcnTest, AFailingCellIsReportedOnce) {
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grid1;
    // The cell is entered while the table still exists, so the lookup made on leaving it is the
    // one that fails.
    g->setActiveCell(1, cntmovcn::kCodigoOrigem);
    mercado().exec(QStringLiteral("DROP TABLE CONTAS"));
    dialogos().clear();
    digitar(g, QStringLiteral("2"), 1, cntmovcn::kCodigoDestino);
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_EQ(dialogos().messages[0].title, QStringLiteral("Pellaro Sistemas"));
}

TEST_F(CntmovcnTest, ThePickedAccountFillsTheActiveCodeCell) {
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grid1;
    lcontasEscolhe(QStringLiteral("2"));
    g->setActiveCell(1, cntmovcn::kCodigoOrigem);
    w->Command2->click();
    // The flag is 1 while the picker is open and back to 0 once it has closed, so later openings
    // of the account list are not taken for a pick.
    EXPECT_EQ(focoNoPicker, 1);
    EXPECT_EQ(app().state.primeiro_foco, 0);
    EXPECT_EQ(g->text(1, cntmovcn::kCodigoOrigem), QStringLiteral("2"));
    EXPECT_EQ(g->text(1, cntmovcn::kDescricaoOrigem), QStringLiteral("CAIXA"));
    // A pick is handled like a typed code: the account is looked up and the cursor moves on. The
    // second pick relies on this, since it goes to the destination without the test moving the
    // cursor.
    EXPECT_EQ(cursor(g), qMakePair(1, int(cntmovcn::kCodigoDestino)));

    // Drops the picker already loaded, so the next click builds one with the new answer.
    app().windows().unload(QStringLiteral("lcontas"));
    lcontasEscolhe(QStringLiteral("1"));
    w->Command2->click();
    EXPECT_EQ(g->text(1, cntmovcn::kDescricaoDestino), QStringLiteral("BANCO"));
    EXPECT_EQ(cursor(g), qMakePair(1, int(cntmovcn::kHistorico)));

    // Nothing picked: the cell stays as it was.
    app().windows().unload(QStringLiteral("lcontas"));
    lcontasEscolhe(QString());
    g->setActiveCell(1, cntmovcn::kCodigoOrigem);
    w->Command2->click();
    EXPECT_EQ(g->text(1, cntmovcn::kCodigoOrigem), QStringLiteral("2"));
    // The flag has to be lowered on this path too, where no account came back.
    EXPECT_EQ(app().state.primeiro_foco, 0);
}

TEST_F(CntmovcnTest, AReadOnlyOperatorTypesNothingAndSavesNothing) {
    // Set before the window opens, because the buttons and the grid are expected to be locked from
    // the start.
    app().state.nivel_operador = 0;
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Command1->isEnabled());
    EXPECT_FALSE(w->Command2->isEnabled());
    EXPECT_FALSE(w->grid1->isEditable());
    Grid* g = w->grid1;
    g->setMaxRows(1);
    // Writes a complete row, IDs included, directly into the grid. With nothing missing from it,
    // the operator's level is what remains to stop the save.
    g->setRowTexts(1, {"15/03/2026", "2", "CAIXA", "1", "BANCO", "", "10.00",
                       QString::number(caixa), QString::number(banco)});
    // Called directly because clicking a disabled button does nothing in Qt, which would leave the
    // check inside the save untested.
    w->gravar();
    EXPECT_EQ(saldo(caixa), QStringLiteral("100.00"));
    EXPECT_EQ(contar(mercado(), QStringLiteral("SELECT COUNT(*) FROM MOVIMENTO")), 0);
}

TEST_F(CntmovcnTest, SairShowsTheStockWindowAndTheFrameOnlyCloses) {
    cntmovcn* w = abrir();
    ASSERT_NE(w, nullptr);
    // The counter is compared with its earlier value, so the test does not depend on what opening
    // the window did to it.
    const int antes = estoqueMostrado;
    w->close();
    // Looks the window up by name, since the old pointer may no longer be valid after the close.
    EXPECT_EQ(app().windows().loaded(QStringLiteral("cntmovcn")), nullptr);
    EXPECT_EQ(estoqueMostrado, antes);

    w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command3->click();
    EXPECT_EQ(app().windows().loaded(QStringLiteral("cntmovcn")), nullptr);
    // The button unloads the window as the frame does, and also shows the stock window exactly
    // once.
    EXPECT_EQ(estoqueMostrado, antes + 1);
}

} // namespace
} // namespace kv::test
