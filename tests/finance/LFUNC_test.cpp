/*
 * Drives the salary listing window over a small staff table and checks what its grids, dialogs and
 * printout hold. SetUp stores three employees, abrir opens the window through the finance menu,
 * and a test then picks an option, types the reference month and lists. Rows are compared as text
 * with cells joined by "|", so the constants ana, beto and carlos fix the column order for the
 * whole fixture. A listing needs a month in Text3 first, and choosing an option or entering a
 * filter field empties the grids again, so the order of clicks within a test matters.
 */
#include "finance/LFUNC.h"

#include "finance/funcionarios.h"
#include "financeiro_fixture.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::test {
namespace {

// The salary listing opened from the finance window's menu over three employees, one of them
// no longer active.
class LfuncJanela : public FinanceiroFixture {
protected:
    // Stored as CARLOS, ANA, BETO, which is not name order, so a listing that merely kept
    // insertion order would fail the comparisons. BETO is the single inactive employee and tells
    // the three options apart.
    void SetUp() override {
        FinanceiroFixture::SetUp();
        cadastrar("CARLOS", 4, "CAIXA", "12000", true);
        cadastrar("ANA", 2, "GERENTE", "1000.10", true);
        cadastrar("BETO", 3, "REPOSITOR", "900", false);
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("LFUNC"));
        FinanceiroFixture::TearDown();
    }
    // Text is read as Latin-1 here, so an accented letter must be passed as its one-byte escape
    // and not as a UTF-8 literal.
    void cadastrar(const char* nome, qint64 numero, const char* cargo, const char* salario,
                   bool ativo) {
        FichaFuncionario f;
        f.nome = QString::fromLatin1(nome);
        f.numero = QString::number(numero);
        f.cargo = QString::fromLatin1(cargo);
        f.salario = QString::fromLatin1(salario);
        f.ativo = ativo;
        // A failed ASSERT leaves only this helper; the calling test goes on, and the streamed name
        // tells which record was refused.
        ASSERT_TRUE(gravarNovoFuncionario(mercado(), app().state, f).ok()) << nome;
    }
    LFUNC* abrir() {
        menuFinanceiro(QStringLiteral("&Salários|&Listagem Salários"));
        return janela<LFUNC>(QStringLiteral("LFUNC"));
    }
    // sendEvent delivers synchronously, so the window's focus handling has finished when this
    // returns, and the widget need not hold the real keyboard focus.
    static void foco(QWidget* w, QEvent::Type tipo) {
        QFocusEvent e(tipo, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    static QStringList totais(LFUNC* w) { return linhasDaGrade(*w->grid4); }

    // A month without entries: each still receives the whole salary.
    const QString ana = QStringLiteral("2|ANA|GERENTE|1000.10|1|1000.10||1");
    // Cells are number, name, post, salary, active flag, amount to receive and two more that the
    // window hides. The 0 in the fifth cell marks BETO as inactive.
    const QString beto = QStringLiteral("3|BETO|REPOSITOR|900.00|0|900.00||1");
    const QString carlos = QStringLiteral("4|CARLOS|CAIXA|12000.00|1|12000.00||1");
};

TEST_F(LfuncJanela, SemMesDeReferenciaSoAvisa) {
    LFUNC* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Listagem de funcionários"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("10/03/2026"));
    EXPECT_TRUE(w->Option1[0]->isChecked());
    for (int opcao : {0, 1, 2}) {
        // By "&Listar" and by leaving the date field.
        for (bool peloBotao : {true, false}) {
            dialogos().clear();
            w->Option1[size_t(opcao)]->click();
            // Two blanks must count as no month, just like an empty field.
            w->Text3->setText(QStringLiteral("  "));
            if (peloBotao)
                w->Command2->click();
            else
                foco(w->Text2, QEvent::FocusOut);
            // Exactly one message per attempt: neither the button nor the date field may warn
            // twice or stay silent.
            ASSERT_EQ(dialogos().messages.size(), 1) << opcao;
            const Dialogs::Message& m = dialogos().messages[0];
            EXPECT_EQ(m.text, QStringLiteral("Digite o mês e o ano de referência."));
            EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
            EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
            EXPECT_EQ(w->grid1->maxRows(), 0);
        }
    }
}

// Option 0 lists the active employees, 1 the inactive and 2 both. Without vouchers the two totals
// agree: 1000.10 + 12000.00 = 13000.10, and BETO's 900.00 makes it 13900.10.
TEST_F(LfuncJanela, OpcoesListamESomamOsSalarios) {
    LFUNC* w = abrir();
    w->Text3->setText(QStringLiteral("03/2026"));
    const struct {
        int opcao;
        QStringList linhas;
        const char* total;
    } casos[] = {{0, {ana, carlos}, "13000.10|13000.10"},
                 {1, {beto}, "900.00|900.00"},
                 {2, {ana, beto, carlos}, "13900.10|13900.10"}};
    for (const auto& c : casos) {
        w->Option1[size_t(c.opcao)]->click();
        w->Command2->click();
        EXPECT_EQ(linhasDaGrade(*w->grid1), c.linhas) << c.opcao;
        EXPECT_EQ(totais(w), QStringList{QString::fromLatin1(c.total)}) << c.opcao;
    }
    EXPECT_TRUE(dialogos().texts().isEmpty());
    // The row comparisons above still include these two columns, because hiding a column does not
    // remove its cells.
    EXPECT_TRUE(w->grid1->isColHidden(7));
    EXPECT_TRUE(w->grid1->isColHidden(8));

    // A new option, or the cursor in a filter field, empties the list until the next listing.
    w->Option1[1]->click();
    EXPECT_EQ(w->grid1->maxRows(), 0);
    // An emptied totals line is "|", two blank cells; a listing that ran and found nobody gives
    // "0.00|0.00" instead, as checked at the end of this test.
    EXPECT_EQ(totais(w), QStringList{"|"});
    w->Command2->click();
    foco(w->Text3, QEvent::FocusIn);
    EXPECT_EQ(w->grid1->maxRows(), 0);

    // No employee left inactive: nothing listed, totals of zero.
    mercado().exec(QStringLiteral("UPDATE FUNCIONARIOS SET EM_ATIVIDADE = 1"));
    // Option 1 and the month are still set from before, so this lists the inactive employees of a
    // table that now has none.
    w->Command2->click();
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(totais(w), QStringList{"0.00|0.00"});
}

// The month's vouchers come off what each employee receives and off the total to pay; another
// month's do not. A month that is no month is refused.
// The names read as a person reads them: "Águia", "ÁLVARO" and "beto" among the others, not
// after Z.
TEST_F(LfuncJanela, NomesEmOrdemSemAcentosNemCaixa) {
    cadastrar("ZECA", 5, "CAIXA", "100", true);
    // The hex escape stops at "g" because that is no hex digit. A name whose next letter is A to F
    // would be swallowed into the escape and needs a split literal.
    cadastrar("\xc1guia", 6, "CAIXA", "100", true);
    cadastrar("\xc1LVARO", 7, "CAIXA", "100", true);
    cadastrar("beto", 8, "CAIXA", "100", true);
    LFUNC* w = abrir();
    w->Text3->setText(QStringLiteral("03/2026"));
    w->Option1[2]->click();
    w->Command2->click();
    QStringList nomes;
    for (int r = 1; r <= w->grid1->maxRows(); ++r)
        nomes << w->grid1->text(r, 2);
    // Without accents the first two read AGUIA and ALVARO, which puts both ahead of ANA. BETO (3)
    // and beto (8) differ only in case, and the expected order has BETO first.
    EXPECT_EQ(nomes,
              (QStringList{QStringLiteral("Águia"), QStringLiteral("ÁLVARO"), QStringLiteral("ANA"),
                           QStringLiteral("BETO"), QStringLiteral("beto"), QStringLiteral("CARLOS"),
                           QStringLiteral("ZECA")}));
}

// CARLOS has 250 and 100.50 in December vouchers, so 12000.00 becomes 11649.50. The salary credit
// of the same month changes nothing, and ANA's November voucher leaves her 1000.10 whole, so the
// total to pay is 12649.60.
TEST_F(LfuncJanela, AReceberTiraOsValesDoMesDeReferencia) {
    const auto lancar = [this](qint64 numero, int seq, const char* dia, const char* descricao,
                               const char* credito, const char* debito) {
        mercado().exec(QStringLiteral("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, "
                                      "DATA, DESCRICAO, VALORCREDITO, VALORDEBITO) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {numero, seq, QString::fromLatin1(dia), QString::fromUtf8(descricao),
                        Money::readNumber(QString::fromLatin1(credito)).toDb(),
                        Money::readNumber(QString::fromLatin1(debito)).toDb()});
    };
    lancar(4, 1, "2026-12-01", "SALÁRIO REF. DEZEMBRO/2026", "12000", "0");
    lancar(4, 2, "2026-12-05", "VALE", "0", "250");
    lancar(4, 3, "2026-12-12", "VALE", "0", "100.50");
    lancar(2, 1, "2026-11-20", "VALE DE NOVEMBRO", "0", "300");
    LFUNC* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCaixa(w->Text3, QStringLiteral("12/2026"));
    clicar(w, QStringLiteral("&Listar"));
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{ana, QStringLiteral("4|CARLOS|CAIXA|12000.00|1|11649.50||1")}));
    EXPECT_EQ(totais(w), QStringList{"13000.10|12649.60"});

    dialogos().clear();
    digitarNaCaixa(w->Text3, QStringLiteral("13/2026"));
    clicar(w, QStringLiteral("&Listar"));
    EXPECT_EQ(dialogos().texts(), QStringList{"INFORME A REFERÊNCIA COMO MM/AAAA."});
    // The two rows of the December listing must be gone too, so a refused month never stands
    // beside another month's figures.
    EXPECT_EQ(w->grid1->maxRows(), 0);
}

// By keys: the month typed with one digit, with the year in two or four digits, then Tab from
// the date to "&Listar" and Enter there lists.
TEST_F(LfuncJanela, MesDeUmDigitoETabDaDataAteListarComEnter) {
    LFUNC* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    for (const char* mes : {"3/26", "3/2026"}) {
        SCOPED_TRACE(mes);
        dialogos().clear();
        digitarNaCaixa(w->Text3, QString::fromLatin1(mes));
        digitarNaCaixa(w->Text2, QStringLiteral("10/03/2026"));
        ASSERT_EQ(QApplication::focusWidget(), w->Command2);
        // Leaving the date field with a good month lists nothing by itself. On the second pass
        // this also shows that the rows of the first were cleared on the way through the filter
        // fields.
        EXPECT_EQ(w->grid1->maxRows(), 0);
        tecla(Qt::Key_Return);
        EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(linhasDaGrade(*w->grid1), (QStringList{ana, carlos}));
    }
}

TEST_F(LfuncJanela, TituloDaColunaOrdena) {
    LFUNC* w = abrir();
    w->Text3->setText(QStringLiteral("03/2026"));
    w->Option1[2]->click();
    w->Command2->click();
    // Header sections count from 0 and grid columns from 1, so section 3 is the salary in column
    // 4. By value 900.00 comes first; compared as text it would come after 12000.00.
    emit w->grid1->horizontalHeader()->sectionClicked(3); // "Salário", by value
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList({beto, ana, carlos}));
    emit w->grid1->horizontalHeader()->sectionClicked(2); // "Cargo"
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList({carlos, ana, beto}));
    emit w->grid1->horizontalHeader()->sectionClicked(1); // "Nome"
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList({ana, beto, carlos}));

    // The cursor's line is yellow, the line it left the grid's own colour again.
    w->grid1->setActiveCell(1, 2);
    w->grid1->setActiveCell(3, 2);
    // The cursor is in column 2 but column 1 is checked, since the whole line is coloured. An
    // invalid QColor below means the cell has no colour of its own.
    EXPECT_EQ(w->grid1->backColor(3, 1), QColor(255, 255, 0));
    EXPECT_FALSE(w->grid1->backColor(1, 1).isValid());
}

TEST_F(LfuncJanela, ImpressaoLevaTotaisETituloEDeixaAGrade) {
    LFUNC* w = abrir();
    const QString pdf = store.programFolder() + QStringLiteral("/salarios.pdf");
    w->setDestinoImpressao(pdf);
    w->Text3->setText(QStringLiteral("03/2026"));
    // No option is clicked, so the one checked on opening applies and only active employees are
    // listed; that is why REPOSITOR must be missing from the printout.
    w->Command2->click();
    const QStringList antes = linhasDaGrade(*w->grid1);
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
    EXPECT_EQ(linhasDaGrade(*w->grid1), antes);
    // The cells of the totals line are gone too, not only hidden below the count.
    w->grid1->setMaxRows(antes.size() + 2);
    EXPECT_EQ(linhasDaGrade(*w->grid1).mid(antes.size()), QStringList({"|||||||", "|||||||"}));

    const QString texto = textoDoPdf(pdf);
    for (const char* trecho : {"MERCADO DO TESTE", "Listagem de funcionários/Salários-Vales",
                               "Ref.03/2026", "Pág. 1", "GERENTE", "13000.10"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n"
                                                               << texto.toStdString();
    // Once for the salaries and once for the amount to pay, which are equal in a month without
    // vouchers.
    EXPECT_EQ(texto.count(QStringLiteral("13000.10")), 2) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("REPOSITOR")));
}

TEST_F(LfuncJanela, SairVoltaAoFinanceiro) {
    LFUNC* w = abrir();
    // Taken after opening, so that only the return to the finance window is counted.
    const int financ = financMostrado;
    w->Command1[1]->click();
    // Deferred deletions run only from an event loop, and none is running here, so they are
    // delivered by hand before the window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("LFUNC")), nullptr);
    EXPECT_EQ(financMostrado, financ + 1);
}

TEST_F(LfuncJanela, ErroDoBancoEMostradoEAListaFicaVazia) {
    LFUNC* w = abrir();
    // Dropped after the window is open, so the error arises in the listing and not while opening.
    mercado().exec(QStringLiteral("DROP TABLE FUNCIONARIOS"));
    w->Text3->setText(QStringLiteral("03/2026"));
    w->Command2->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().messages[0].text.startsWith(QStringLiteral("Ocorreu o erro: ")));
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("LFUNC")), w);
}

} // namespace
} // namespace kv::test
