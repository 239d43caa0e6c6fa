/*
 * Checks the card operations report from the query up to the window. A fixture fills the TEF table
 * with rows inside and outside a period, and ListarTef() is tested on it by period, checkout and
 * kind. The window tests reuse those rows and go through search, paint, total, printing and
 * export, comparing the grid with the same text constants. Between them stand two tests that need
 * no store: the parsing of a typed date, and the demonstration data written to a temporary folder.
 */
#include "common/periodo.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/xlsx_reader.h"
#include "pos/Form_Rel_Tef.h"
#include "pos/janelas_pos.h"
#include "pos/relatorio_tef.h"
#include "pos/relatorio_x.h"
#include "pos/schema.h"
#include "setup/pos_demo.h"
#include "startup/app.h"
#include "startup/loja_janelas.h"
#include "stock/menu_estoque.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using Tipo = FiltroTef::Tipo;

// The rows as the list shows them, twelve columns joined by bars: an empty supervisor gives "||".
// They have to agree with the values inserted in SetUp(), where money is in ten-thousandths, so
// 255000 there is 25.50 here.
const char kDebito1[] = "1|01/03/2026|09:00:00|10|000101|DEBITO|VISA ELECTRON|1|25.50|MARIA||Ativa";
const char kCredito2[] = "2|01/03/2026|08:30:00|20|000102|CREDITO|VISA|3|120.00|JOAO||Ativa";
const char kEstorno1[] =
    "1|02/03/2026|10:00:00|11|000103|CREDITO|ELO|1|40.00|MARIA|CARLOS|Cancelada";
const char kDebito2[] = "2|05/03/2026|13:00:00|21|000104|DEBITO|MAESTRO|1|10.00|JOAO||Ativa";

// A store whose checkouts recorded, from 28/02 to 06/03/2026, valid, reversed and failed card
// operations (those without a control number never show).
class TefTeste : public LojaJanelas {
protected:
    void SetUp() override {
        LojaJanelas::SetUp();
        Database tef;
        // A failed ASSERT in SetUp() makes gtest skip the test's body, so no test runs on a
        // half-filled table.
        ASSERT_TRUE(tef.open(caminhoTef(app().paths()), Database::Open::Create));
        criarTabelaTef(tef);
        // A null that keeps the string type. It is used for a missing control number and for a
        // missing reversal mark, which must read as "Ativa" just like 0.
        const QVariant nulo(QMetaType(QMetaType::QString));
        // The rows of 28/02 and 06/03 lie one day outside the period 01/03 to 05/03 that most
        // tests use. The two without a control number, one empty and one null, have large values
        // that would stand out in a total.
        const QVariantList linhas[] = {
            {1, "2026-02-28", "20:00:00", 9, "000100", "DEBITO", "ELO DEBITO", 1, 990000, "MARIA",
             "", 0},
            {1, "2026-03-01", "09:00:00", 10, "000101", "DEBITO", "VISA ELECTRON", 1, 255000,
             "MARIA", "", 0},
            {2, "2026-03-01", "08:30:00", 20, "000102", "CREDITO", "VISA", 3, 1200000, "JOAO", "",
             nulo},
            {1, "2026-03-02", "10:00:00", 11, "000103", "CREDITO", "ELO", 1, 400000, "MARIA",
             "CARLOS", 1},
            {1, "2026-03-02", "11:00:00", 12, "", "DEBITO", "MAESTRO", 1, 999900, "MARIA", "", 0},
            {3, "2026-03-03", "12:00:00", 30, nulo, "CREDITO", "VISA", 1, 777700, "ANA", "", 0},
            {2, "2026-03-05", "13:00:00", 21, "000104", "DEBITO", "MAESTRO", 1, 100000, "JOAO", "",
             0},
            {2, "2026-03-06", "07:00:00", 22, "000105", "CREDITO", "AMEX", 2, 880000, "JOAO", "",
             0},
        };
        for (const QVariantList& l : linhas)
            tef.exec("INSERT INTO TEF (caixa, data, hora, cupom, controle, tipo, bandeira, "
                     "parcelamento, valor, operador, supervisor, estorno) VALUES (?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?, ?, ?)",
                     l);
    }
};

// Checkout 0 stands for every checkout. A reversed operation is listed but not added: 25.50 +
// 120.00 + 10.00 makes 155.50, without the 40.00 of kEstorno1. Dates the other way round give an
// empty list, and are neither swapped nor reported.
TEST_F(TefTeste, ThePeriodCheckoutAndKindChooseTheOperations) {
    const QDate d1(2026, 3, 1), d5(2026, 3, 5);
    struct Caso {
        const char* nome;
        FiltroTef filtro;
        QStringList linhas;
        Money total;
    } casos[] = {
        {"every checkout, both kinds, in day and hour order",
         {d1, d5, 0, Tipo::Ambos},
         {kCredito2, kDebito1, kEstorno1, kDebito2},
         Money::fromCents(15550)},
        {"one checkout", {d1, d5, 1, Tipo::Ambos}, {kDebito1, kEstorno1}, Money::fromCents(2550)},
        {"debit", {d1, d5, 0, Tipo::Debito}, {kDebito1, kDebito2}, Money::fromCents(3550)},
        {"credit of one checkout", {d1, d5, 2, Tipo::Credito}, {kCredito2}, Money::fromReais(120)},
        {"only a reversed operation",
         {{2026, 3, 2}, {2026, 3, 2}, 0, Tipo::Ambos},
         {kEstorno1},
         {}},
        {"a checkout without operations", {d1, d5, 9, Tipo::Ambos}, {}, {}},
        {"the dates the other way round", {d5, d1, 0, Tipo::Ambos}, {}, {}},
    };
    Database tef;
    ASSERT_TRUE(tef.open(caminhoTef(app().paths())));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The rows are compared in order. kCredito2, of 08:30, comes before kDebito1, of 09:00,
        // although it was inserted after it.
        const ResultadoTef r = ListarTef(tef, c.filtro);
        QStringList linhas;
        for (const LinhaTef& l : r.linhas) {
            linhas << l.colunas.join('|');
            // The flag and the text of the last column must agree, because callers may use either
            // one.
            EXPECT_EQ(l.cancelada, l.colunas.last() == "Cancelada");
        }
        EXPECT_EQ(linhas, c.linhas);
        EXPECT_EQ(r.total, c.total);
    }
}

// Both the form and the calendar are checked: 29/02 passes in 2024 and fails in 2026, and 1/3/2026
// fails for want of its leading zeros.
TEST(DataTef, OnlyARealDayAsDdMmYyyy) {
    struct Caso {
        const char* digitada;
        QDate dia;
    } casos[] = {
        {"01/03/2026", {2026, 3, 1}},
        {"29/02/2024", {2024, 2, 29}},
        {"31/02/2026", {}},
        {"29/02/2026", {}},
        {"1/3/2026", {}},
        {"01/03/26", {}},
        {"01-03-2026", {}},
        {"aa/bb/cccc", {}},
        {"", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitada);
        // A refused text gives an empty optional, turned here into a null QDate so that it
        // compares equal to the {} of its case.
        EXPECT_EQ(dataDigitada(c.digitada).value_or(QDate()), c.dia);
    }
}

TEST(PosDemo, AMonthOfCardPaymentsAndAnXReportOfEachLayout) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const Paths paths(pasta.path(), pasta.path() + "/C");
    // The DADOS folder is made before the demonstration data is asked for.
    ASSERT_TRUE(QDir().mkpath(pasta.path() + "/DADOS"));
    const QDate hoje(2026, 3, 10);
    QString erro;
    ASSERT_TRUE(criarPosDemo(paths, hoje, &erro)) << erro.toStdString();

    Database tef;
    ASSERT_TRUE(tef.open(caminhoTef(paths)));
    // The range covers the whole year, so a payment outside the expected month would appear at one
    // end of the list. With 10/03/2026 as today, the payments run from 10/02 to the day before,
    // 09/03.
    const ResultadoTef todas = ListarTef(tef, {{2026, 1, 1}, {2026, 12, 31}, 0, Tipo::Ambos});
    ASSERT_FALSE(todas.linhas.empty());
    EXPECT_EQ(todas.linhas.front().colunas[1], "10/02/2026");
    EXPECT_EQ(todas.linhas.back().colunas[1], "09/03/2026");
    QSet<QString> caixas, tipos, situacoes;
    for (const LinhaTef& l : todas.linhas) {
        caixas << l.colunas[0];
        tipos << l.colunas[5];
        situacoes << l.colunas[11];
    }
    EXPECT_EQ(caixas, (QSet<QString>{"1", "2", "3", "4"}));
    EXPECT_EQ(tipos, (QSet<QString>{"DEBITO", "CREDITO"}));
    EXPECT_EQ(situacoes, (QSet<QString>{"Ativa", "Cancelada"}));
    // ListarTef() leaves out the rows without a control number, so the table itself is asked
    // whether the demonstration has some.
    EXPECT_GT(
        tef.scalar("SELECT COUNT(*) FROM TEF WHERE controle = '' OR controle IS NULL").toInt(), 0);

    // One report of each layout, both read whole.
    const QStringList x = QDir(pasta.path() + "/DADOS").entryList({"*.RLX"}, QDir::Files);
    // QDir lists by name unless told otherwise, so the two reports come in a fixed order.
    ASSERT_EQ(x, (QStringList{"X001_090326.RLX", "X002_090326.RLX"}));
    for (const QString& nome : x) {
        SCOPED_TRACE(nome.toStdString());
        const QStringList linhas = linhasRelatorioX(pasta.path() + "/DADOS/" + nome);
        ASSERT_GT(linhas.size(), 20);
        EXPECT_TRUE(linhas.join('\n').contains("LEITURA X"));
        EXPECT_TRUE(linhas.join('\n').contains("CARTÃO DÉBITO"));
    }
}

// The window as the operator reaches it from the stock window's menu.
class TefJanelaTeste : public TefTeste {
protected:
    void SetUp() override {
        TefTeste::SetUp();
        registrarJanelasPos(app(), processos);
        menu.montar(store, processos);
    }
    void TearDown() override { menu.fechar({"Form_Rel_Tef"}); }

    Form_Rel_Tef* janela() {
        return menu.abrir<Form_Rel_Tef>("&Relatórios|Relatório TEF", "Form_Rel_Tef");
    }
    // Sets the boxes directly, without typing or moving the focus, which the test of refused dates
    // relies on.
    static void periodo(Form_Rel_Tef* w, const QString& de, const QString& ate) {
        w->Text1[0]->setText(de);
        w->Text1[1]->setText(ate);
    }
    // Gives the grid in the form of the row constants. The headings in row 0 are left out, and a
    // grid without rows gives an empty list.
    static QStringList linhas(const Grid& g) {
        QStringList l;
        for (int r = 1; r <= g.maxRows(); ++r) {
            QStringList c;
            for (int col = 1; col <= g.maxCols(); ++col)
                c << g.text(r, col);
            l << c.join('|');
        }
        return l;
    }

    MenuEstoque menu;
};

TEST_F(TefJanelaTeste, ListsPaintsTotalsAndPrints) {
    Form_Rel_Tef* w = janela();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Relatório de Vendas Tef");
    EXPECT_EQ(w->data_01->selectedDate(), QDate(2026, 3, 10));
    EXPECT_EQ(w->data_02->selectedDate(), QDate(2026, 3, 10));
    EXPECT_FALSE(w->data_01->isVisible());
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
    ASSERT_EQ(w->Combo1->count(), 10);
    EXPECT_EQ(w->Combo1->currentText(), "(Todos)");
    EXPECT_EQ(w->Combo1->itemText(9), "9");
    for (QRadioButton* o : w->Option1)
        EXPECT_FALSE(o->isChecked());
    EXPECT_EQ(w->grid_pesquisa->maxRows(), 0);

    // Printing an empty grid does nothing.
    const QString vazio = store.programFolder() + "/vazio.pdf";
    // Printing goes to this file, so a missing file shows that nothing was printed.
    w->setDestinoImpressao(vazio);
    w->Command1[1]->click();
    EXPECT_FALSE(QFile::exists(vazio));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    // The calendars write the dates.
    w->Command2[0]->click();
    // Each calendar stays hidden until its button is clicked, and hides again once a day is
    // picked.
    EXPECT_TRUE(w->data_01->isVisible());
    emit w->data_01->clicked(QDate(2026, 3, 1));
    EXPECT_EQ(w->Text1[0]->text(), "01/03/2026");
    EXPECT_FALSE(w->data_01->isVisible());
    w->Command2[1]->click();
    emit w->data_02->clicked(QDate(2026, 3, 5));
    EXPECT_EQ(w->Text1[1]->text(), "05/03/2026");

    w->Command1[0]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    // Eight bars put the total in the ninth column, under the values; the other cells of that row
    // are empty.
    const QString total = "||||||||155.50|||";
    EXPECT_EQ(linhas(*w->grid_pesquisa),
              (QStringList{kCredito2, kDebito1, kEstorno1, kDebito2, total}));
    EXPECT_EQ(w->Label6_1->text(), "Total de vendas R$ 155.50");
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        // Only row 3, the reversed operation, is painted. QColor() is the invalid colour, meaning
        // none was set, and columns 1 and 12 are checked to show that the paint covers the row
        // from end to end.
        const QColor esperada = r == 3 ? QColor(255, 128, 128) : QColor();
        EXPECT_EQ(w->grid_pesquisa->backColor(r, 1), esperada);
        EXPECT_EQ(w->grid_pesquisa->backColor(r, 12), esperada);
    }

    const QString pdf = store.programFolder() + "/tef.pdf";
    w->setDestinoImpressao(pdf);
    w->Command1[1]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message ok = store.dialogs().messages[0];
    EXPECT_EQ(ok.text, "Impressão ok");
    EXPECT_EQ(ok.title, "TorvaleQX");
    EXPECT_EQ(ok.icon, Dialogs::Icon::Information);
    // Runs of blanks and line ends in the extracted text become single blanks, so the expected
    // sentences match wherever the page breaks them.
    const QString texto = textoDoPdf(pdf).simplified();
    for (const char* esperado :
         {"MERCADO DO TESTE", "Total de vendas R$ 155.50",
          "Relatório de Vendas TEF periodo de: 01/03/2026 até 05/03/2026", "Cancelada", "000104"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    store.dialogs().clear();

    // A checkout and a kind narrow the list.
    w->Combo1->setCurrentIndex(1);
    w->Option1[1]->setChecked(true);
    w->Command1[0]->click();
    EXPECT_EQ(linhas(*w->grid_pesquisa), (QStringList{kEstorno1, "||||||||0.00|||"}));
    EXPECT_EQ(w->grid_pesquisa->backColor(1, 1), QColor(255, 128, 128));
    // The third option brings the debits back, and the reversed row moves from row 1 to row 2. Row
    // 1 was painted by the search before, so paint left behind would show there.
    w->Option1[2]->setChecked(true);
    w->Command1[0]->click();
    EXPECT_EQ(linhas(*w->grid_pesquisa), (QStringList{kDebito1, kEstorno1, "||||||||25.50|||"}));
    // The paint of the earlier search goes with its rows.
    EXPECT_EQ(w->grid_pesquisa->backColor(1, 1), QColor());
    EXPECT_EQ(w->grid_pesquisa->backColor(2, 1), QColor(255, 128, 128));

    // A period without operations: the total row alone.
    w->Combo1->setCurrentIndex(0);
    periodo(w, "10/03/2026", "31/03/2026");
    w->Command1[0]->click();
    EXPECT_EQ(linhas(*w->grid_pesquisa), QStringList{"||||||||0.00|||"});
    EXPECT_EQ(w->Label6_1->text(), "Total de vendas R$ 0.00");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    w->Command1[3]->click();
    // The closed window is freed by a deferred delete, which has to be run by hand without an
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("Form_Rel_Tef"), nullptr);
}

// The operator's path: the menu, the period typed, a checkout and a kind chosen, "Pesquisar".
TEST_F(TefJanelaTeste, OperatorTypesThePeriodAndNarrowsTheList) {
    escolherMenu(&menu.estoque(), {"Relatórios", "Relatório TEF"});
    auto* w = qobject_cast<Form_Rel_Tef*>(app().windows().loaded("Form_Rel_Tef"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], "01/03/2026");
    digitarNaCaixa(w->Text1[1], "05/03/2026");
    clicar(w, "&Pesquisar");
    EXPECT_EQ(linhas(*w->grid_pesquisa),
              (QStringList{kCredito2, kDebito1, kEstorno1, kDebito2, "||||||||155.50|||"}));
    escolherNaCaixa(w->Combo1, "1");
    clicar(w, "Débito e Crédito");
    clicar(w, "&Pesquisar");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    EXPECT_EQ(linhas(*w->grid_pesquisa), (QStringList{kDebito1, kEstorno1, "||||||||25.50|||"}));
    EXPECT_EQ(w->Label6_1->text(), "Total de vendas R$ 25.50");
}

// The operator searches a day, types a wider period and prints or exports without searching
// again: the printout's title and total, and the workbook's name, are those of the rows printed.
TEST_F(TefJanelaTeste, APeriodTypedAfterTheSearchDoesNotNameItsRows) {
    escolherMenu(&menu.estoque(), {"Relatórios", "Relatório TEF"});
    auto* w = qobject_cast<Form_Rel_Tef*>(app().windows().loaded("Form_Rel_Tef"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], "02/03/2026");
    digitarNaCaixa(w->Text1[1], "02/03/2026");
    clicar(w, "&Pesquisar");
    // The only operation of 02/03 is the reversed one, so this search is known by its total of
    // 0.00, and a fresh search of the wider period would change it.
    ASSERT_EQ(linhas(*w->grid_pesquisa), (QStringList{kEstorno1, "||||||||0.00|||"}));

    digitarNaCaixa(w->Text1[0], "01/03/2026");
    digitarNaCaixa(w->Text1[1], "31/03/2026");
    const QString pdf = store.programFolder() + "/tef.pdf";
    w->setDestinoImpressao(pdf);
    clicar(w, "&Imprimir");
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Impressão ok"});
    const QString texto = textoDoPdf(pdf).simplified();
    for (const char* esperado :
         {"Total de vendas R$ 0.00",
          "Relatório de Vendas TEF periodo de: 02/03/2026 até 02/03/2026", "000103"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                 << texto.toStdString();
    // The period typed later must not appear anywhere on the page, not only be missing from the
    // title.
    EXPECT_FALSE(texto.contains("31/03/2026")) << texto.toStdString();
    store.dialogs().clear();

    clicar(w, "&Excel");
    ASSERT_EQ(processos.opened.size(), 1);
    const QString nome = QFileInfo(processos.opened[0]).fileName();
    // Only the start of the name is compared, which leaves the rest of it free.
    EXPECT_TRUE(nome.startsWith("relatorio_tef_02_03_2026_a_02_03_2026")) << nome.toStdString();

    // Searched again, the new period names the new rows.
    clicar(w, "&Pesquisar");
    // From 01/03 to 31/03 the operation of 06/03, of 88.00, comes in as well: five operations and
    // the total row make six, and 155.50 + 88.00 is 243.50.
    EXPECT_EQ(w->grid_pesquisa->maxRows(), 6);
    // A second file, so that the text read next cannot come from the first printout.
    w->setDestinoImpressao(store.programFolder() + "/tef2.pdf");
    clicar(w, "&Imprimir");
    const QString novo = textoDoPdf(store.programFolder() + "/tef2.pdf").simplified();
    EXPECT_TRUE(novo.contains("Relatório de Vendas TEF periodo de: 01/03/2026 até 31/03/2026"))
        << novo.toStdString();
    EXPECT_TRUE(novo.contains("Total de vendas R$ 243.50")) << novo.toStdString();
}

TEST_F(TefJanelaTeste, ADateThatIsNoDateIsRefused) {
    Form_Rel_Tef* w = janela();
    ASSERT_TRUE(w);
    // A good search comes first, so that there is a list and a total for the refusals to leave
    // alone.
    periodo(w, "01/03/2026", "05/03/2026");
    w->Command1[0]->click();
    ASSERT_EQ(w->grid_pesquisa->maxRows(), 5);
    struct Caso {
        const char *de, *ate;
    } casos[] = {{"31/02/2026", "05/03/2026"},
                 {"01/03/2026", "xx/03/2026"},
                 {"01/03/26", "05/03/2026"},
                 {"", "05/03/2026"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.de + std::string(" ") + c.ate);
        store.dialogs().clear();
        // The focus is put on the second box beforehand, otherwise finding it on the first would
        // prove nothing. It goes to the first box even when the second date is the wrong one.
        w->Text1[1]->setFocus();
        periodo(w, c.de, c.ate);
        w->Command1[0]->click();
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message m = store.dialogs().messages[0];
        EXPECT_EQ(m.text, "Digite uma data valida!");
        EXPECT_EQ(m.title, "Alerta");
        EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        EXPECT_TRUE(w->Text1[0]->hasFocus());
        // The list searched before stays.
        EXPECT_EQ(w->grid_pesquisa->maxRows(), 5);
        EXPECT_EQ(w->Label6_1->text(), "Total de vendas R$ 155.50");
    }
}

TEST_F(TefJanelaTeste, ExcelExportsTheListWithNumericValues) {
    Form_Rel_Tef* w = janela();
    ASSERT_TRUE(w);
    periodo(w, "01/03/2026", "05/03/2026");
    w->Command1[0]->click();
    w->Command1[6]->click();
    ASSERT_EQ(processos.opened.size(), 1);
    // The export ends with a single message, and the workbook is handed over to be opened, which
    // is where its path is read from.
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Pronto..."});
    QString erro;
    const std::optional<XlsxWorkbook> pasta = readXlsx(processos.opened[0], &erro);
    ASSERT_TRUE(pasta) << erro.toStdString();
    ASSERT_EQ(pasta->sheets.size(), 1);
    const XlsxSheet& folha = pasta->sheets[0];
    EXPECT_EQ(folha.cell(1, 1), "Caixa");
    EXPECT_EQ(folha.cell(1, 9), "Valor");
    EXPECT_EQ(folha.cell(1, 12), "Situação");
    // The headings are in row 1 and the operations start in row 3, so grid row 1 is read here and
    // the total, grid row 5, is in row 7. The control number keeps its leading zeros, as text
    // would.
    EXPECT_EQ(folha.cell(3, 5), "000102");
    EXPECT_EQ(folha.cell(3, 9).toDouble(), 120.0);
    EXPECT_EQ(folha.cell(5, 12), "Cancelada");
    EXPECT_EQ(folha.cell(7, 9).toDouble(), 155.5);
    // The empty cells of the total row are left out of the sheet and not written as empty text.
    EXPECT_FALSE(folha.has(7, 1));
}

} // namespace
} // namespace kv::test
