/*
 * Exercises the salary window through its widgets: a test seeds employees and their credit and
 * debit rows, opens the window, picks an employee, edits lines, saves or prints, then compares the
 * grids with the tables, the audit lines and the recorded print jobs. Two rules run through the
 * cases: a positive net is rounded up, with the cents added by a receipt carried to a later
 * fortnight, and receipts go to the printer in pairs. An employee has to be chosen before lines
 * can be edited, and unloading the window sends a receipt that is still waiting.
 */
#include "common/conflito.h"
#include "finance/entrada_funcionario.h"
#include "finance/lancasal.h"
#include "financeiro_fixture.h"
#include "platform/grid.h"
#include "platform/ini.h"
#include "platform/printers.h"
#include "startup/manutencao_diaria.h"
#include "support/impressora_gravada.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>

namespace kv::test {
namespace {

// Reads an amount written with a decimal point, such as "1000.50", so seeded and expected values
// go through the same Money parsing. Latin-1 is enough because the amounts hold only digits, a
// sign and a point.
Money mLancasal(const char* texto) {
    return Money::readNumber(QString::fromLatin1(texto));
}

// Decodes literals that hold accents, ª or º. Their source bytes are UTF-8, so QString::fromLatin1
// would turn each such letter into two characters and the comparison would fail.
QString u(const char* texto) {
    return QString::fromUtf8(texto);
}

// Background expected on a printed line, and on the net once the whole fortnight is printed.
const QColor kCiano{0, 255, 255};

// The finance store with three active employees and one who left, the receipt texts set, and a
// printer that keeps what it is sent. The clock stands on 10/03/2026.
class LancasalTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is checked
        // here before app() is used.
        if (HasFatalFailure()) return;
        app().usarImpressoras(std::make_unique<Impressoras>(QStringList{QStringLiteral("Laser")},
                                                            QStringLiteral("Laser")));
        // The raw pointer is taken before the move, because the application owns the printer from
        // then on. It outlives the window, so a test can still read the jobs after unloading.
        auto gravada = std::make_unique<ImpressoraGravada>(app().impressoras());
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        QStringList& itens = app().state.itens_configuracao;
        // Entries 23 and 24 are the texts printed above and below the signature line of a receipt.
        // The first has an accent, so the paper also shows whether the encoding survived.
        itens[23] = u("RECEBI A IMPORTÂNCIA ACIMA");
        itens[24] = QStringLiteral("GUARDE ESTE RECIBO");
        itens[25] = QStringLiteral("2");
        itens[26] = QStringLiteral("1");
        // The numbers do not follow the names: Alice is 4 yet sorts first, which tells sorting by
        // text from sorting by number.
        funcionario(1, "ANA SOUZA", "1500");
        funcionario(2, "BRUNO LIMA", "2000");
        funcionario(4, "ALICE REIS", "1000.50");
        funcionario(3, "CARLA SAIU", "900", false);
    }

    void TearDown() override {
        // The window goes before the base fixture, since unloading can still print a waiting
        // receipt. A deferred delete happens only when its event is delivered, and no event loop
        // is running here, so the event is sent by hand.
        app().windows().unload(QStringLiteral("lancasal"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FinanceiroFixture::TearDown();
    }

    // Adds an employee with no carry (AJUSTE 0). The name is read as Latin-1, so it must stay
    // plain ASCII; an accented one would be stored garbled.
    void funcionario(qint64 n, const char* nome, const char* salario, bool ativo = true) {
        mercado().exec(
            QStringLiteral("INSERT INTO FUNCIONARIOS (NUMEROINTERNO, NOMEDOFUNCIONARIO, "
                           "SALARIO_NOMINAL, EM_ATIVIDADE, AJUSTE) VALUES (?, ?, ?, ?, 0)"),
            {n, QString::fromLatin1(nome), mLancasal(salario).toDb(), ativo ? 1 : 0});
    }
    // Stores a row as an earlier save would have left it: data is yyyy-mm-dd text, and registrado
    // is "1" for a printed line and empty for one still open.
    void linha(qint64 n, int seq, const char* data, const char* descricao, const char* credito,
               const char* debito, const char* registrado = "") {
        mercado().exec(QStringLiteral("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, "
                                      "DATA, DESCRICAO, VALORCREDITO, VALORDEBITO, REGISTRADO) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {n, seq, QString::fromLatin1(data), u(descricao), mLancasal(credito).toDb(),
                        mLancasal(debito).toDb(), QString::fromLatin1(registrado)});
    }
    // Sets the carry directly, as the receipt of an earlier fortnight would have left it.
    void definirAjuste(qint64 n, const char* valor) {
        mercado().exec(QStringLiteral("UPDATE FUNCIONARIOS SET AJUSTE = ? WHERE NUMEROINTERNO = ?"),
                       {mLancasal(valor).toDb(), n});
    }
    Money ajuste(qint64 n) {
        return Money::fromDb(mercado().scalar(
            QStringLiteral("SELECT AJUSTE FROM FUNCIONARIOS WHERE NUMEROINTERNO = ?"), {n}));
    }
    QStringList tabela() {
        QStringList linhas;
        QSqlQuery q = mercado().query(
            QStringLiteral("SELECT NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, VALORCREDITO, "
                           "VALORDEBITO, REGISTRADO FROM RECEITASDESPESAS "
                           "ORDER BY NUMEROINTERNO, DATA, SEQUENCIA, DESCRICAO"));
        while (q.next())
            linhas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                          .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), Money::fromDb(q.value(4)).toString(),
                               Money::fromDb(q.value(5)).toString(), q.value(6).toString());
        return linhas;
    }

    lancasal* abrir() {
        menuFinanceiro(u("&Salários|&Salários"));
        return janela<lancasal>(QStringLiteral("lancasal"));
    }
    // The operator's choice of an employee by the start of the entry.
    static void escolher(lancasal* w, const char* nome) {
        // Index 0 is the prompt and -1 means no match, so a real choice is above 0.
        // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so
        // the signal is emitted by hand to make the window list the employee.
        const int i = w->Combo1->findText(QString::fromLatin1(nome), Qt::MatchStartsWith);
        ASSERT_GT(i, 0) << nome;
        w->Combo1->setCurrentIndex(i);
        emit w->Combo1->activated(i);
    }
    // Writes through the model, turning the grid's line and column, counted from 1, into Qt's
    // index, counted from 0. The result is false when the cell refuses the edit, as on a printed
    // line or for a read-only operator.
    static bool editar(Grid* g, int linha, int coluna, const QString& texto) {
        return g->model()->setData(g->model()->index(linha - 1, coluna - 1), texto, Qt::EditRole);
    }
    // grid1's lines: description, date, credit, debit and the printed flag.
    static QStringList linhas(lancasal* w) {
        QStringList r;
        for (int i = 1; i <= w->grid1->maxRows(); ++i) {
            QStringList celulas;
            for (int c = 1; c <= 5; ++c)
                celulas << w->grid1->text(i, c);
            if (!celulas.join(QString()).isEmpty()) r << celulas.join(QLatin1Char('|'));
        }
        return r;
    }
    // The sums, the adjustment and the net, as grid2 shows them.
    static QStringList totais(lancasal* w) {
        return {w->grid2->text(1, 2), w->grid2->text(1, 3), w->grid2->text(2, 3),
                w->grid2->text(3, 3)};
    }
    // How many receipts each document sent holds.
    QList<int> recibosPorDocumento() const {
        // Both titles are compared as whole lines, so a second copy is not counted twice although
        // its title begins with the same words. A result of {2, 1} means two jobs, the first with
        // two receipts and the second with one.
        QList<int> r;
        for (const DocumentoTexto& d : impressora->documentos)
            r << int(ImpressoraGravada::linhas(d).count(u("DEMONSTRATIVO DE SALÁRIOS")) +
                     ImpressoraGravada::linhas(d).count(u("DEMONSTRATIVO DE SALÁRIOS  (2ªVIA)")));
        return r;
    }
    // Unloads in mid-test, so that a loop can open a fresh window or a waiting receipt reaches the
    // printer. The deferred delete is delivered at once, so the old window pointer must not be
    // used afterwards.
    void descarregar() {
        app().windows().unload(QStringLiteral("lancasal"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ImpressoraGravada* impressora = nullptr;
};

// Looks at the window before an employee is chosen: there are no lines yet, so the single receipt
// and the save are off, while receipts for all employees are already on.
TEST_F(LancasalTest, TheHiddenFinanceEntryOpensItOnTodayWithThePromptAndSairShowsTheStock) {
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), u("Lançador de valores"));
    QStringList itens;
    for (int i = 0; i < w->Combo1->count(); ++i)
        itens << w->Combo1->itemText(i);
    // Sorted by their text, the prompt first; who left is not there.
    EXPECT_EQ(itens, (QStringList{
                         u("(escolha um funcionário)"),
                         entradaFuncionario(QStringLiteral("ALICE REIS"), 4, mLancasal("1000.50")),
                         entradaFuncionario(QStringLiteral("ANA SOUZA"), 1, mLancasal("1500")),
                         entradaFuncionario(QStringLiteral("BRUNO LIMA"), 2, mLancasal("2000"))}));
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    // The first fortnight runs from day 1 to day 15, so the 10th falls in it.
    EXPECT_EQ(w->Label5->text(), u("1ªQuinzena MARÇO 2026"));
    EXPECT_EQ(w->Text1->text(), "10/03/2026");
    EXPECT_EQ(w->Calendar1->selectedDate(), QDate(2026, 3, 10));
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->Command2[2]->text(), "Emitir &Recibo e gravar");
    EXPECT_FALSE(w->Command2[2]->isEnabled());
    EXPECT_FALSE(w->Command2[3]->isEnabled());
    EXPECT_TRUE(w->Command2[4]->isEnabled());
    EXPECT_TRUE(w->Check1->isEnabled());

    // The emission date typed short is written out on leaving the box.
    for (const auto& [digitado, convertido] :
         {std::pair{"200326", "20/03/2026"}, std::pair{" 20/03/26 ", "20/03/2026"},
          std::pair{"abc", ""}}) {
        // setText does not move the focus, so the FocusOut event is delivered by hand to run the
        // conversion. Blanks around the date are dropped, and text that is no date leaves the box
        // empty.
        w->Text1->setText(QString::fromLatin1(digitado));
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w->Text1, &saida);
        EXPECT_EQ(w->Text1->text(), QString::fromLatin1(convertido)) << digitado;
    }

    const int antes = estoqueMostrado;
    w->Command2[0]->click();
    EXPECT_EQ(estoqueMostrado, antes + 1);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("lancasal")), nullptr);
}

// The command is looked up at each click, not when the window opens, so the setting written
// between the two clicks takes effect in the same window. Its value is split at the blank into
// program and argument.
TEST_F(LancasalTest, CalculadoraStartsTheConfiguredCommandOrTheDesktopsOne) {
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    w->Command2[1]->click();
    ASSERT_EQ(processos.runs.size(), 1);
    EXPECT_EQ(processos.runs[0].program, "gnome-calculator");

    QDir().mkpath(QFileInfo(caminhoIniSistema(app())).path());
    ASSERT_TRUE(gravar_ini(QStringLiteral("SISTEMA"), QStringLiteral("CALCULADORA"),
                           QStringLiteral("galculator --rpn"), caminhoIniSistema(app())));
    w->Command2[1]->click();
    ASSERT_EQ(processos.runs.size(), 2);
    EXPECT_EQ(processos.runs[1].program, "galculator");
    EXPECT_EQ(processos.runs[1].args, QStringList{QStringLiteral("--rpn")});
}

TEST_F(LancasalTest, ListingShowsEveryStoredRowAndWritesNothing) {
    linha(1, 1, "2026-03-02", "ADIANTAMENTO", "0", "100");
    linha(1, 2, "2026-03-05", "SALÁRIO QUINZENAL", "700", "0");
    linha(1, 3, "2026-03-06", "AJUSTE", "0", "0.30");
    linha(1, 1, "2026-03-16", "OUTRA QUINZENA", "0", "1");
    definirAjuste(1, "0.40");
    const QStringList antes = tabela();
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    escolher(w, "ANA");

    EXPECT_EQ(tabela(), antes);
    EXPECT_EQ(ajuste(1), mLancasal("0.40"));
    EXPECT_EQ(w->Label2->text(), "1500.00");
    EXPECT_EQ(w->Label3->text(), "750.00");
    // Ten lines for three rows: an open fortnight has blank lines to type in, while a printed one
    // is listed without them.
    EXPECT_EQ(w->grid1->maxRows(), 10);
    // The stored salary keeps its amount; the stored adjustment row is the fortnight's
    // deduction, so the carry is not added again.
    EXPECT_EQ(linhas(w), (QStringList{QStringLiteral("ADIANTAMENTO|02/03/2026|0.00|100.00|"),
                                      u("SALÁRIO QUINZENAL|05/03/2026|700.00|0.00|"),
                                      QStringLiteral("AJUSTE|06/03/2026|0.00|0.30|")}));
    // 700.00 - 100.30 = 599.70, which goes up by 0.30 to 600.00. That this equals the stored 0.30
    // deduction is a coincidence of the amounts; adding the 0.40 carry as well would give debits
    // of 100.70.
    EXPECT_EQ(totais(w), (QStringList{"700.00", "100.30", "0.30", "600.00"}));
    // The tag is empty while the fortnight is open and "1" once it has been printed.
    EXPECT_TRUE(w->tagTotais().isEmpty());
    EXPECT_EQ(w->numero_funcionario(), "1");
    EXPECT_TRUE(w->Command2[2]->isEnabled());
    EXPECT_TRUE(w->Command2[3]->isEnabled());
}

// A positive net goes up to the next whole amount and the cents added are shown: 750.00 - 626.65 =
// 123.35 gives 0.65 and 124.00. A net that is already whole adds nothing. A negative one is not
// rounded: 750.00 - 760.40 stays -10.40, with its cents shown as -0.40.
TEST_F(LancasalTest, TheNetIsRoundedOnEveryCellLeft) {
    struct Caso {
        const char* debito;
        QStringList totais;
    };
    const Caso casos[] = {
        {"626.65", {"750.00", "626.65", "0.65", "124.00"}},
        {"626.00", {"750.00", "626.00", "0.00", "124.00"}},
        {"760.40", {"750.00", "760.40", "-0.40", "-10.40"}},
    };
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    escolher(w, "ANA");
    EXPECT_EQ(linhas(w), QStringList{u("SALÁRIO QUINZENAL|10/03/2026|750.00|0.00|")});
    EXPECT_EQ(totais(w), (QStringList{"750.00", "0.00", "0.00", "750.00"}));
    ASSERT_TRUE(editar(w->grid1, 2, 1, QStringLiteral("VALE")));
    for (const Caso& c : casos) {
        ASSERT_TRUE(editar(w->grid1, 2, 4, QString::fromLatin1(c.debito)));
        EXPECT_EQ(totais(w), c.totais) << c.debito;
    }
}

// Follows one carry over three fortnights: the first receipt leaves 0.65 with the employee, the
// second takes it as a debit and ends on a whole net, which writes zero, and April starts without
// a deduction.
TEST_F(LancasalTest, TheRoundingIsCarriedOnceAndAWholeNetClearsTheCarry) {
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    escolher(w, "ANA");
    editar(w->grid1, 2, 1, QStringLiteral("VALE"));
    editar(w->grid1, 2, 4, QStringLiteral("626.65"));
    w->Command2[2]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

    // Saved as printed, the dateless line on the listed day; 0.65 carried.
    EXPECT_EQ(tabela(), (QStringList{u("1|1|2026-03-10|SALÁRIO QUINZENAL|750.00|0.00|1"),
                                     QStringLiteral("1|2|2026-03-10|VALE|0.00|626.65|1")}));
    EXPECT_EQ(ajuste(1), mLancasal("0.65"));
    EXPECT_EQ(auditoria(), QStringList{u("Recibo salário p/nº1 valor: 124.00")});
    // The receipt is counted but not sent yet: it waits for a second one to share the print job.
    EXPECT_EQ(w->contador_recibos(), 1);
    // Listed again, printed: locked, light cyan, only second copies.
    EXPECT_EQ(w->tagTotais(), "1");
    EXPECT_EQ(w->grid1->maxRows(), 2);
    EXPECT_EQ(w->grid1->backColor(2, 1), kCiano);
    EXPECT_EQ(w->grid2->backColor(3, 3), kCiano);
    EXPECT_FALSE(editar(w->grid1, 2, 4, QStringLiteral("1")));
    EXPECT_EQ(w->Command2[2]->text(), u("Emitir 2ªVia do &Recibo"));
    EXPECT_TRUE(w->Command2[2]->isEnabled());
    EXPECT_FALSE(w->Command2[3]->isEnabled());

    // The next fortnight deducts the carry once.
    w->grid1->setActiveCell(1, 1);
    // With the active cell outside the date column, the click lists the fortnight of the chosen
    // day. From a date cell, and with cents in the net, a click can fill that cell instead.
    emit w->Calendar1->clicked(QDate(2026, 3, 20));
    EXPECT_EQ(w->Label5->text(), u("2ªQuinzena MARÇO 2026"));
    EXPECT_EQ(linhas(w), (QStringList{u("SALÁRIO QUINZENAL|20/03/2026|750.00|0.00|"),
                                      QStringLiteral("AJUSTE|20/03/2026|0.00|0.65|")}));
    editar(w->grid1, 3, 1, QStringLiteral("FARMÁCIA"));
    editar(w->grid1, 3, 2, QStringLiteral("18/03/2026"));
    editar(w->grid1, 3, 4, QStringLiteral("100.35"));
    // 0.65 + 100.35 = 101.00 of debits leaves exactly 649.00. With no cents to round, the receipt
    // that follows sets the carry to zero.
    EXPECT_EQ(totais(w), (QStringList{"750.00", "101.00", "0.00", "649.00"}));
    w->Command2[2]->click();
    EXPECT_EQ(ajuste(1), Money());
    EXPECT_EQ(auditoria().value(1), u("Recibo salário p/nº1 valor: 649.00"));
    EXPECT_EQ(tabela().mid(2), (QStringList{QStringLiteral("1|3|2026-03-18|FARMÁCIA|0.00|100.35|1"),
                                            u("1|1|2026-03-20|SALÁRIO QUINZENAL|750.00|0.00|1"),
                                            QStringLiteral("1|2|2026-03-20|AJUSTE|0.00|0.65|1")}));

    // Two receipts made one print job: the first one exactly as printed.
    ASSERT_EQ(recibosPorDocumento(), QList<int>{2});
    const QStringList papel = ImpressoraGravada::linhas(impressora->documentos[0]);
    // A receipt takes 33 lines, so the second begins at index 33 and its employee row, at index 7
    // of a receipt, is found at 33 + 7.
    const QStringList primeiro = papel.mid(0, 33);
    EXPECT_EQ(primeiro.mid(0, 3), (QStringList{"", "", "MERCADO DO TESTE"}));
    EXPECT_EQ(primeiro[7],
              u("|   1 |ANA SOUZA                                      |  1ª/03/2026 |"));
    EXPECT_EQ(primeiro[11],
              u("|10/03/2026|SALÁRIO QUINZENAL                     |  750.00|        |"));
    EXPECT_EQ(primeiro[12],
              u("|10/03/2026|VALE                                  |        |  626.65|"));
    EXPECT_EQ(primeiro[22],
              u("                                                  |  750.00|  626.65|"));
    EXPECT_EQ(primeiro[24],
              u("                                          AJUSTE        -->|    0.65|"));
    EXPECT_EQ(primeiro[25],
              u("                                          VALOR LÍQUIDO -->|  124.00|"));
    EXPECT_EQ(primeiro.mid(27, 6),
              (QStringList{u("RECEBI A IMPORTÂNCIA ACIMA"), "",
                           "DATA  _____/_____/_________   ASSINATURA: ____________________________",
                           "", "GUARDE ESTE RECIBO", ""}));
    EXPECT_EQ(papel.value(33 + 7),
              u("|   1 |ANA SOUZA                                      |  2ª/03/2026 |"));

    // The one after has no carry, and the printed fortnight shows its stored deduction once.
    emit w->Calendar1->clicked(QDate(2026, 4, 2));
    EXPECT_EQ(linhas(w), QStringList{u("SALÁRIO QUINZENAL|02/04/2026|750.00|0.00|")});
    emit w->Calendar1->clicked(QDate(2026, 3, 31));
    EXPECT_EQ(linhas(w), (QStringList{u("SALÁRIO QUINZENAL|20/03/2026|750.00|0.00|1"),
                                      QStringLiteral("AJUSTE|20/03/2026|0.00|0.65|1"),
                                      QStringLiteral("FARMÁCIA|18/03/2026|0.00|100.35|1")}));
    EXPECT_EQ(totais(w), (QStringList{"750.00", "101.00", "0.00", "649.00"}));
}

TEST_F(LancasalTest, SaveWithoutReceiptStoresEveryDescribedLineAndUsesUpTheCarry) {
    linha(1, 1, "2026-03-02", "ADIANTAMENTO", "0", "100");
    linha(1, 2, "2026-03-03", "VALE IMPRESSO", "0", "50", "1");
    definirAjuste(1, "0.30");
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    escolher(w, "ANA");
    EXPECT_EQ(linhas(w), (QStringList{u("SALÁRIO QUINZENAL|10/03/2026|750.00|0.00|"),
                                      QStringLiteral("ADIANTAMENTO|02/03/2026|0.00|100.00|"),
                                      QStringLiteral("VALE IMPRESSO|03/03/2026|0.00|50.00|1"),
                                      QStringLiteral("AJUSTE|10/03/2026|0.00|0.30|")}));
    // The printed flag locks its own line only; the rest of this fortnight stays open for typing
    // and saving.
    EXPECT_EQ(w->grid1->backColor(3, 1), kCiano);
    EXPECT_FALSE(editar(w->grid1, 3, 4, QStringLiteral("5")));
    // A line typed far below, after more than four empty lines, counts and is kept.
    ASSERT_TRUE(editar(w->grid1, 10, 1, QStringLiteral("FARMÁCIA")));
    ASSERT_TRUE(editar(w->grid1, 10, 4, QStringLiteral("20")));
    // 100.00 + 50.00 + 0.30 + 20.00 = 170.30 of debits, and 750.00 - 170.30 = 579.70 goes up by
    // 0.30 to 580.00.
    EXPECT_EQ(totais(w), (QStringList{"750.00", "170.30", "0.30", "580.00"}));
    w->Command2[3]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

    EXPECT_EQ(tabela(), (QStringList{QStringLiteral("1|2|2026-03-02|ADIANTAMENTO|0.00|100.00|"),
                                     QStringLiteral("1|3|2026-03-03|VALE IMPRESSO|0.00|50.00|1"),
                                     u("1|1|2026-03-10|SALÁRIO QUINZENAL|750.00|0.00|"),
                                     QStringLiteral("1|4|2026-03-10|AJUSTE|0.00|0.30|"),
                                     QStringLiteral("1|10|2026-03-10|FARMÁCIA|0.00|20.00|")}));
    // A save without a receipt uses up the old carry and starts no new one: the totals show 0.30
    // of rounding, yet the employee is left with zero.
    EXPECT_EQ(ajuste(1), Money());
    EXPECT_EQ(auditoria(), QStringList{u("Somente gravação salário p/nº1 valor: 580.00")});
    EXPECT_TRUE(impressora->documentos.empty());
    EXPECT_EQ(w->contador_recibos(), 0);
    // Listed again: the stored deduction is an ordinary line and is not added twice.
    EXPECT_EQ(linhas(w).size(), 5);
    // The same totals as before the save, with the 0.30 now read from its own row. Counting the
    // carry again would give debits of 170.60.
    EXPECT_EQ(totais(w), (QStringList{"750.00", "170.30", "0.30", "580.00"}));
    EXPECT_TRUE(w->tagTotais().isEmpty());
}

// "Gravar" after another machine, on its own connection, wrote between this window's listing and
// its save: a row of the same fortnight or the carry this save uses up is another machine's
// save, refused and listed again; a row of another fortnight is none.
TEST_F(LancasalTest, ASaveOverAnotherMachinesChangeIsRefusedAndListedAgain) {
    // The SQL holds amounts in ten-thousandths, as Money stores them: 4000 is 0.40 and 100000 is
    // 10.00. ajusteFinal is the carry right after the first save: still 0.30 or the other
    // machine's 0.40 when refused, zero when the save went through.
    const struct {
        const char* nome;
        const char* sql;
        bool recusada;
        const char* ajusteFinal;
        qsizetype daOutra; // the other machine's rows kept
    } casos[] = {
        {"a mesma quinzena",
         "INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, VALORCREDITO, "
         "VALORDEBITO, REGISTRADO) VALUES (1, 7, '2026-03-04', 'DA OUTRA', 0, 100000, '')",
         true, "0.30", 1},
        {"o ajuste carregado", "UPDATE FUNCIONARIOS SET AJUSTE = 4000 WHERE NUMEROINTERNO = 1",
         true, "0.40", 0},
        {"outra quinzena",
         "INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, VALORCREDITO, "
         "VALORDEBITO, REGISTRADO) VALUES (1, 7, '2026-03-20', 'DA OUTRA', 0, 100000, '')",
         false, "0.00", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        mercado().exec(QStringLiteral("DELETE FROM RECEITASDESPESAS"));
        definirAjuste(1, "0.30");
        lancasal* w = abrir();
        ASSERT_TRUE(w);
        escolher(w, "ANA");
        ASSERT_TRUE(editar(w->grid1, 3, 1, QStringLiteral("FARMÁCIA")));
        ASSERT_TRUE(editar(w->grid1, 3, 4, QStringLiteral("20")));
        // Audit lines stay from one case to the next, so the test looks for growth over this
        // count.
        const qsizetype auditadas = auditoria().size();
        {
            // The other machine writes after this window has listed and before it saves, which is
            // the order that can conflict. The inner block destroys it before the click.
            OutraMaquina outra(store);
            outra.app.mercado().exec(QString::fromLatin1(c.sql));
        }
        dialogos().clear();
        w->Command2[3]->click();
        EXPECT_EQ(dialogos().texts(),
                  c.recusada ? QStringList{mensagemOutraMaquina()} : QStringList());
        EXPECT_EQ(ajuste(1), mLancasal(c.ajusteFinal));
        EXPECT_EQ(auditoria().size() > auditadas, !c.recusada);
        EXPECT_EQ(tabela().filter(QStringLiteral("FARMÁCIA")).size(), c.recusada ? 0 : 1);
        EXPECT_EQ(tabela().filter(QStringLiteral("DA OUTRA")).size(), c.daOutra);
        if (c.recusada) {
            // Listed again: the typed line is gone and the other machine's values show.
            EXPECT_TRUE(linhas(w).filter(QStringLiteral("FARMÁCIA")).isEmpty());
            // A second "Gravar" over what is now listed is saved.
            dialogos().clear();
            // The refusal listed the fortnight again, so this save starts from the current rows
            // and uses up the carry now stored, 0.30 or 0.40 depending on the case.
            w->Command2[3]->click();
            EXPECT_TRUE(dialogos().texts().isEmpty());
            EXPECT_EQ(ajuste(1), Money());
        }
        descarregar();
    }
}

// Covers two failures at different moments: a date that does not exist is refused before anything
// is written, and a refused print job leaves the employee being printed unsaved.
TEST_F(LancasalTest, ABadDateOrAFailedPrintSavesNothing) {
    definirAjuste(1, "0.30");
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    escolher(w, "ANA");
    editar(w->grid1, 3, 1, QStringLiteral("VALE"));
    editar(w->grid1, 3, 2, QStringLiteral("31/02/2026"));
    w->Command2[3]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{u("DATA INVÁLIDA NA LINHA 3")});
    EXPECT_TRUE(tabela().isEmpty());
    dialogos().clear();

    // The first receipt of the job waits for its pair; the pair's job is refused.
    escolher(w, "BRUNO");
    // Bruno's row is stored as printed at once, while his receipt waits for another. No job is
    // sent here, so the failure set up further down meets the second receipt.
    w->Command2[2]->click();
    ASSERT_EQ(tabela().size(), 1);
    escolher(w, "ANA");
    editar(w->grid1, 3, 1, QStringLiteral("VALE"));
    editar(w->grid1, 3, 4, QStringLiteral("10"));
    impressora->falharProximo = QStringLiteral("impressora sem papel");
    w->Command2[2]->click();

    EXPECT_EQ(dialogos().texts(),
              QStringList{QStringLiteral("Ocorreu o erro: impressora sem papel")});
    // Stops the test before messages[0] would be read from an empty list.
    ASSERT_FALSE(dialogos().messages.isEmpty());
    EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
    // The refused job leaves Ana's rows and carry untouched. Bruno's row, saved with the earlier
    // receipt, is not undone.
    EXPECT_EQ(tabela(), QStringList{u("2|1|2026-03-10|SALÁRIO QUINZENAL|1000.00|0.00|1")});
    EXPECT_EQ(ajuste(1), mLancasal("0.30"));
    EXPECT_EQ(auditoria(), QStringList{u("Recibo salário p/nº2 valor: 1000.00")});
    EXPECT_EQ(w->contador_recibos(), 0);
    // The window goes on with the fortnight as it was typed.
    EXPECT_TRUE(w->tagTotais().isEmpty());
    EXPECT_EQ(w->grid1->text(3, 1), "VALE");
}

// Ana is listed without trouble first, so the window holds lines when Bruno's listing fails.
// Saving must not remain possible in that state, or lines that do not belong to Bruno's fortnight
// could replace his rows.
TEST_F(LancasalTest, AListingThatFailsIsReportedAndLeavesNothingToSaveOver) {
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    escolher(w, "ANA");
    EXPECT_TRUE(w->Command2[3]->isEnabled());
    mercado().exec(QStringLiteral("ALTER TABLE RECEITASDESPESAS RENAME TO RECEITASDESPESAS_FORA"));
    escolher(w, "BRUNO");
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_EQ(dialogos().messages[0].title, "Pellaro Sistemas");
    EXPECT_FALSE(w->Command2[2]->isEnabled());
    EXPECT_FALSE(w->Command2[3]->isEnabled());

    mercado().exec(QStringLiteral("ALTER TABLE RECEITASDESPESAS_FORA RENAME TO RECEITASDESPESAS"));
    // Gives Bruno a stored row, so that an unwanted save would show as a changed table.
    linha(2, 1, "2026-03-02", "VALE", "0", "10");
    // Called directly, because a disabled button ignores click(). The methods themselves have to
    // refuse when the last listing failed.
    w->gravarSemRecibo();
    w->emitirRecibo();
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("2|1|2026-03-02|VALE|0.00|10.00|")});
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(w->contador_recibos(), 0);
}

// A carry of 0.30 is pending here, but a printed fortnight is shown as it was stored: no AJUSTE
// line is added, and the second copy leaves the carry alone.
TEST_F(LancasalTest, ASecondCopyIsAuditedSavesNothingAndIsSentWhenTheWindowUnloads) {
    linha(1, 1, "2026-03-10", "SALÁRIO QUINZENAL", "750", "0", "1");
    definirAjuste(1, "0.30");
    const QStringList antes = tabela();
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    escolher(w, "ANA");
    EXPECT_EQ(w->tagTotais(), "1");
    EXPECT_EQ(linhas(w), QStringList{u("SALÁRIO QUINZENAL|10/03/2026|750.00|0.00|1")});
    // The save button is off for a printed fortnight and click() does nothing on a disabled
    // button, so the single audit line comes from the second copy.
    w->Command2[3]->click();
    w->Command2[2]->click();
    EXPECT_EQ(tabela(), antes);
    EXPECT_EQ(ajuste(1), mLancasal("0.30"));
    EXPECT_EQ(auditoria(), QStringList{u("2ªvia salário p/nº1 valor: 750.00")});
    EXPECT_TRUE(impressora->documentos.empty());

    // The lone receipt has found no pair; unloading the window sends it by itself.
    descarregar();
    ASSERT_EQ(impressora->documentos.size(), 1u);
    EXPECT_TRUE(ImpressoraGravada::linhas(impressora->documentos[0])
                    .contains(u("DEMONSTRATIVO DE SALÁRIOS  (2ªVIA)")));
}

TEST_F(LancasalTest, ReceiptsForAllSkipPrintedFortnightsUnlessAskedToPrintAgain) {
    // documentos counts the receipts in each job. Without reprinting, Ana and Bruno share one job.
    // With it, Alice and Ana fill the first and Bruno goes alone in the second, hence {2, 1}.
    struct Caso {
        bool novamente;
        QList<int> documentos;
        QStringList segundasVias; // the employees whose receipt is a second copy
    };
    const Caso casos[] = {
        {false, {2}, {}},
        {true, {2, 1}, {QStringLiteral("ALICE REIS")}},
    };
    for (const Caso& c : casos) {
        mercado().exec(QStringLiteral("DELETE FROM RECEITASDESPESAS"));
        // Alice's fortnight is already printed, the case that the check box decides.
        linha(4, 1, "2026-03-01", "SALÁRIO QUINZENAL", "500.25", "0", "1");
        impressora->documentos.clear();
        // Audit lines of the previous case remain, so the new ones are read from this position on.
        // Alice's reprint adds none in a run for all, unlike a second copy asked for on its own.
        const qsizetype auditadas = auditoria().size();
        lancasal* w = abrir();
        ASSERT_TRUE(w);
        w->Check1->setChecked(c.novamente);
        w->Command2[4]->click();

        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(recibosPorDocumento(), c.documentos) << c.novamente;
        QStringList segundas;
        QStringList nomes;
        for (const DocumentoTexto& d : impressora->documentos) {
            const QStringList l = ImpressoraGravada::linhas(d);
            for (int i = 0; i < l.size(); ++i)
                if (l[i].startsWith(u("DEMONSTRATIVO"))) {
                    // The employee row stands four lines below the title. The name starts after
                    // the seven characters of "|   1 |" and its field is 47 wide.
                    const QString nome = l.value(i + 4).mid(7, 47).trimmed();
                    nomes << nome;
                    if (l[i].endsWith(u("(2ªVIA)"))) segundas << nome;
                }
        }
        QStringList esperados{QStringLiteral("ANA SOUZA"), QStringLiteral("BRUNO LIMA")};
        if (c.novamente) esperados.prepend(QStringLiteral("ALICE REIS"));
        EXPECT_EQ(nomes, esperados) << c.novamente;
        EXPECT_EQ(segundas, c.segundasVias) << c.novamente;
        // Only the open fortnights were saved and audited.
        EXPECT_EQ(auditoria().mid(auditadas),
                  (QStringList{u("Recibo salário p/nº1 valor: 750.00"),
                               u("Recibo salário p/nº2 valor: 1000.00")}));
        EXPECT_EQ(tabela(), (QStringList{u("1|1|2026-03-10|SALÁRIO QUINZENAL|750.00|0.00|1"),
                                         u("2|1|2026-03-10|SALÁRIO QUINZENAL|1000.00|0.00|1"),
                                         u("4|1|2026-03-01|SALÁRIO QUINZENAL|500.25|0.00|1")}));
        // The odd receipt is sent when the run ends and does not wait for a later one, so the
        // count is zero. The window is back on the prompt with no lines.
        EXPECT_EQ(w->contador_recibos(), 0);
        EXPECT_EQ(w->Combo1->currentIndex(), 0);
        EXPECT_EQ(w->grid1->maxRows(), 0);
        descarregar();
    }
}

// The single receipt and the run for all both ask for the emission date before they save or print,
// so two clicks give two equal messages and leave the table and the audit unchanged.
TEST_F(LancasalTest, NoEmissionDateNoReceipt) {
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    escolher(w, "ANA");
    w->Text1->clear();
    w->Command2[2]->click();
    w->Command2[4]->click();
    EXPECT_EQ(dialogos().texts(), QStringList(2, u("PRECISO DA DATA DE EMISSÃO")));
    for (const auto& msg : dialogos().messages)
        EXPECT_EQ(msg.title, "Pellaro Sistemas");
    EXPECT_TRUE(tabela().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(w->contador_recibos(), 0);
}

// A calendar click has two meanings. With a date cell active and a net of 123.35 it fills that
// cell, moves on to the credit column and keeps the typed lines. With a whole net it lists the
// fortnight of the day instead.
TEST_F(LancasalTest, ACalendarClickFillsTheActiveDateCellWhileTheNetHasCents) {
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    escolher(w, "ANA");
    editar(w->grid1, 2, 1, QStringLiteral("VALE"));
    editar(w->grid1, 2, 4, QStringLiteral("626.65"));
    w->grid1->setActiveCell(2, 2);
    emit w->Calendar1->clicked(QDate(2026, 3, 12));
    EXPECT_EQ(w->grid1->text(2, 2), "12/03/2026");
    EXPECT_EQ(w->grid1->activeCol(), 3);
    EXPECT_EQ(w->grid1->text(2, 1), "VALE");

    // A whole net: the click lists the fortnight of the day clicked.
    editar(w->grid1, 2, 4, QStringLiteral("626.00"));
    // The same cell is active as before, so the net alone makes the difference: 750.00 - 626.00 =
    // 124.00. The new listing proposes the salary on the 13th, and VALE, which was never saved, is
    // gone.
    w->grid1->setActiveCell(2, 2);
    emit w->Calendar1->clicked(QDate(2026, 3, 13));
    EXPECT_EQ(linhas(w), QStringList{u("SALÁRIO QUINZENAL|13/03/2026|750.00|0.00|")});
}

TEST_F(LancasalTest, AReadOnlyOperatorWritesAndPrintsNothing) {
    linha(1, 1, "2026-03-02", "VALE", "0", "10");
    definirAjuste(1, "0.30");
    app().state.nivel_operador = 0;
    const QStringList antes = tabela();
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    escolher(w, "ANA");
    EXPECT_FALSE(w->Check1->isEnabled());
    for (int i : {2, 3, 4})
        EXPECT_FALSE(w->Command2[i]->isEnabled()) << i;
    EXPECT_FALSE(editar(w->grid1, 3, 1, QStringLiteral("OUTRO")));
    // The buttons are disabled for this operator, so the methods are called directly: each one has
    // to refuse by itself.
    w->emitirRecibo();
    w->gravarSemRecibo();
    w->recibosDeTodos();
    EXPECT_EQ(tabela(), antes);
    EXPECT_EQ(ajuste(1), mLancasal("0.30"));
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(w->contador_recibos(), 0);
    // Unloading would send a receipt still waiting, so the printer is checked only after it.
    descarregar();
    EXPECT_TRUE(impressora->documentos.empty());
}

// A fortnight of a high salary: every amount and total shows whole, each column in its grid's
// view.
TEST_F(LancasalTest, HighAmountsShowWhole) {
    // Half of 22940.00 is 11470.00, one digit longer than the fortnight amounts of the other
    // employees.
    funcionario(5, "DIRETOR", "22940");
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    // A desktop with a larger font than the test platform's.
    QFont fonte = w->font();
    // The font grows before the employee is listed, so the columns have to be sized from the font
    // in use; widths fixed for the smaller one would cut the amounts.
    fonte.setPointSize(fonte.pointSize() + 4);
    w->setFont(fonte);
    abrirJanela(w);
    escolherNaCaixa(w->Combo1, w->Combo1->itemText(w->Combo1->findText(QStringLiteral("DIRETOR"),
                                                                       Qt::MatchStartsWith)));
    ASSERT_EQ(w->grid2->text(1, 2), QStringLiteral("11470.00"));
    const struct {
        Grid* grade;
        QList<int> colunas;
    } casos[] = {{w->grid1, {3, 4}}, {w->grid2, {2, 3}}};
    for (const auto& c : casos) {
        // The room a cell needs beside its text: the style's focus frame margin plus one pixel, on
        // both sides.
        const int margens =
            2 * (c.grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, c.grade) + 1);
        for (int col : c.colunas) {
            SCOPED_TRACE(c.grade->objectName().toStdString() + " " + std::to_string(col));
            for (int r = 1; r <= c.grade->maxRows(); ++r)
                EXPECT_GE(c.grade->colWidth(col),
                          c.grade->fontMetrics().horizontalAdvance(c.grade->text(r, col)) + margens)
                    << c.grade->text(r, col).toStdString();
            // Qt counts columns from 0 and the grid from 1, hence col - 1. A right edge beyond the
            // viewport would mean that the column is partly hidden.
            EXPECT_LE(c.grade->columnViewportPosition(col - 1) + c.grade->colWidth(col),
                      c.grade->viewport()->width());
        }
    }
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// By keys, as the operator types a fortnight: the amounts with a comma, a date in its short
// form, and a line dated in another fortnight, which this receipt would pay and the other
// fortnight's list would count again.
TEST_F(LancasalTest, TypedByKeysTheLinesReadAsMeantAndStayInTheirFortnight) {
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    escolherNaCaixa(w->Combo1, w->Combo1->itemText(w->Combo1->findText(QStringLiteral("ANA"),
                                                                       Qt::MatchStartsWith)));
    EXPECT_EQ(linhas(w), QStringList{u("SALÁRIO QUINZENAL|10/03/2026|750.00|0.00|")});
    digitarNaCelula(w->grid1, 2, 1, u("VALE FARMÁCIA"));
    digitarNaCelula(w->grid1, 2, 2, QStringLiteral("050326"));
    digitarNaCelula(w->grid1, 2, 4, QStringLiteral("100,35"));
    // The comma is read as the decimal mark: 750.00 - 100.35 = 649.65, which goes up by 0.35 to
    // 650.00.
    EXPECT_EQ(totais(w), (QStringList{"750.00", "100.35", "0.35", "650.00"}))
        << totais(w).join(QLatin1Char('|')).toStdString();
    digitarNaCelula(w->grid1, 3, 1, QStringLiteral("VALE"));
    digitarNaCelula(w->grid1, 3, 2, QStringLiteral("20/03/2026"));
    digitarNaCelula(w->grid1, 3, 4, QStringLiteral("50"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar sem emitir recibo"));
    EXPECT_EQ(dialogos().texts(), QStringList{u("DATA FORA DA QUINZENA NA LINHA 3")});
    EXPECT_TRUE(tabela().isEmpty());
    // The 15th is the last day of the first fortnight, so this checks that the limit itself is
    // accepted.
    digitarNaCelula(w->grid1, 3, 2, QStringLiteral("15/03/2026"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar sem emitir recibo"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    // The sequence is the grid line while the dump sorts by date, so 2 comes before 1. The date
    // typed as 050326 was stored as 5 March 2026.
    EXPECT_EQ(tabela(), (QStringList{u("1|2|2026-03-05|VALE FARMÁCIA|0.00|100.35|"),
                                     u("1|1|2026-03-10|SALÁRIO QUINZENAL|750.00|0.00|"),
                                     QStringLiteral("1|3|2026-03-15|VALE|0.00|50.00|")}));
}

// A line of the operator's own that holds "AJUSTE" in its description ("REAJUSTE SALARIAL") is
// not the carried rounding: the carry is still deducted once. "AJUSTE" itself is the carry's
// description, which no typed line may take.
TEST_F(LancasalTest, AnOperatorsLineNamingAnAdjustmentIsNotTakenForTheCarriedRounding) {
    linha(1, 2, "2026-03-05", "REAJUSTE SALARIAL", "100.20", "0");
    definirAjuste(1, "0.65");
    lancasal* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    escolherNaCaixa(w->Combo1, w->Combo1->itemText(w->Combo1->findText(QStringLiteral("ANA"),
                                                                       Qt::MatchStartsWith)));
    EXPECT_EQ(linhas(w), (QStringList{u("SALÁRIO QUINZENAL|10/03/2026|750.00|0.00|"),
                                      QStringLiteral("REAJUSTE SALARIAL|05/03/2026|100.20|0.00|"),
                                      QStringLiteral("AJUSTE|10/03/2026|0.00|0.65|")}));
    // 750.00 + 100.20 = 850.20, less 0.65 is 849.55, which goes up by 0.45 to 850.00. Taking the
    // REAJUSTE line for the carry would leave the 0.65 out.
    EXPECT_EQ(totais(w), (QStringList{"850.20", "0.65", "0.45", "850.00"}))
        << totais(w).join(QLatin1Char('|')).toStdString();

    // The blanks and the small letters show that the reserved description is compared trimmed and
    // without regard to case. "AJUSTE DE CAIXA" is accepted further down, so it is the whole
    // description that counts and not its first word.
    digitarNaCelula(w->grid1, 4, 1, QStringLiteral(" ajuste "));
    digitarNaCelula(w->grid1, 4, 4, QStringLiteral("1"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar sem emitir recibo"));
    EXPECT_EQ(dialogos().texts(),
              QStringList{u("A DESCRIÇÃO AJUSTE É A DO ARREDONDAMENTO LEVADO DE OUTRA QUINZENA: "
                            "ESCREVA OUTRA NA LINHA 4")});
    EXPECT_EQ(tabela().size(), 1);
    digitarNaCelula(w->grid1, 4, 1, QStringLiteral("AJUSTE DE CAIXA"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar sem emitir recibo"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    // The extra debit makes the net 850.20 - 1.65 = 848.55, but its rounding of 0.45 is not
    // carried, because no receipt was issued.
    EXPECT_EQ(ajuste(1), Money());
    EXPECT_EQ(tabela(), (QStringList{QStringLiteral("1|2|2026-03-05|REAJUSTE SALARIAL|100.20|0.00|"),
                                     u("1|1|2026-03-10|SALÁRIO QUINZENAL|750.00|0.00|"),
                                     QStringLiteral("1|3|2026-03-10|AJUSTE|0.00|0.65|"),
                                     QStringLiteral("1|4|2026-03-10|AJUSTE DE CAIXA|0.00|1.00|")}));

    // Listed again, the stored carry is known by its description and saved again as such.
    w->grid1->setActiveCell(1, 1);
    // The 12th is in the same fortnight, so the click reads the saved rows back. The net has
    // cents, so the active cell was moved off the date column first to keep the click from filling
    // a date.
    emit w->Calendar1->clicked(QDate(2026, 3, 12));
    EXPECT_EQ(linhas(w).size(), 4);
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar sem emitir recibo"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(tabela().size(), 4);
}

} // namespace
} // namespace kv::test
