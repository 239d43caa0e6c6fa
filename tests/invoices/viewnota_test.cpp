/*
 * Drives the two invoice listings, viewnota by issue date and viewnot2 by entry date, through
 * their menus, fields, buttons and grids. The fixture writes one known month of NFISCAL rows
 * before any window opens, and each test compares what the grids, totals, dialogs or printouts
 * show with that month. Double-clicks end in the recording viewer, whose aberturas list tells
 * which invoice keys were handed over. Printouts are read back from a PDF or, once the matrix
 * printer is configured, from a text file. A period must be entered before a listing is asked for.
 */
#include "common/aguarde.h"
#include "invoices/viewnot2.h"
#include "invoices/viewnota.h"
#include "invoices/viewnota_fixture.h"
#include "startup/utilities.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;
using Chaves = kv::test::VisualizadorGravado::Chaves;

namespace {

// The bars separate the menu levels and each & marks a shortcut letter, so these paths must match
// the menu captions exactly.
const QString kMenuEmissao =
    QStringLiteral("&Relatórios|&Notas Fiscais (Entrada)|Por Data de &Emissão");
const QString kMenuEntrada =
    QStringLiteral("&Relatórios|&Notas Fiscais (Entrada)|Por Data de E&ntrada");
// The colour viewnot2 gives the value cell, column 5, of a bonus invoice that is left out of the
// total.
const QColor kVerde(0, 255, 0);

// Adds to the invoice fixture the steps these tests share: opening a listing, entering its period,
// reading a grid column and reading a printout back.
class ListagensDeNotas : public test::ListagemNotasFixture {
protected:
    // The groups must be in GRUPOS before a window opens and offers them in Combo1, where several
    // tests choose HORTIFRUTI.
    void SetUp() override {
        ListagemNotasFixture::SetUp();
        for (const char* g : {"HORTIFRUTI", "LATICINIOS"})
            db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)"),
                      {900 + int(qstrlen(g)), QString::fromLatin1(g)});
        gravarMes();
    }

    // A function that returns a value cannot use ASSERT_NE, so a missing window is recorded as a
    // failure and returned as null; callers must check the pointer before using it. Waiting until
    // the window is exposed gives the later mouse clicks a real layout to land on.
    template <class W> W* abrir(const QString& caminho, const QString& nome) {
        menu(caminho);
        W* w = janela<W>(nome);
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    viewnota* emissao() { return abrir<viewnota>(kMenuEmissao, QStringLiteral("viewnota")); }
    viewnot2* entrada() { return abrir<viewnot2>(kMenuEntrada, QStringLiteral("viewnot2")); }

    // The period typed and each field left, as the operator does.
    static void periodo(JanelaListaNotas& w, const QString& de, const QString& ate) {
        // setText does not emit editingFinished, so the signal is sent by hand. It is what turns
        // "010326" into 01/03/2026 and what makes the window report a date that does not exist.
        for (auto [campo, texto] : {std::pair{w.Text1[0], de}, std::pair{w.Text1[1], ate}}) {
            campo->setText(texto);
            emit campo->editingFinished();
        }
    }
    // Grid rows count from 1 and row 0 holds the headings, so the loop takes in the last row and
    // leaves the headings out.
    static QStringList coluna(const Grid& g, int c) {
        QStringList out;
        for (int r = 1; r <= g.maxRows(); ++r)
            out << g.text(r, c);
        return out;
    }
    // Takes the grid's numbering from 1 and converts it to the model's numbering from 0. The cell
    // is scrolled into view first, because a point outside the viewport would not hit it. A plain
    // click comes before the double one, as with a real mouse.
    static void duploClique(Grid& g, int linha, int col) {
        const QModelIndex indice = g.model()->index(linha - 1, col - 1);
        g.scrollTo(indice);
        const QRect celula = g.visualRect(indice);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, celula.center());
    }
    QString pdf() const { return store.programFolder() + QStringLiteral("/listagem.pdf"); }
    // Splitting at the line feed leaves the carriage return at the end of each line, which is why
    // expected lines end in \r or are trimmed first. A file that cannot be opened gives a single
    // empty line, so check the size before reading by index.
    QList<QByteArray> impresso() const {
        QFile f(store.driveC() + QStringLiteral("/TVL/IMPRESSO.TXT"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().split('\n');
    }
    // Printed titles carry the app clock's date, so the expected text must come from the same
    // clock and not from the system's.
    QString hoje() { return app().clock().today().toString(QStringLiteral("dd/MM/yyyy")); }
};

TEST_F(ListagensDeNotas, OpenFromTheMenuWithTheirFiltersAndCaptions) {
    const QStringList grupos =
        db().textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS ORDER BY DESCRICAO"));
    // Without this, two empty lists would also compare equal below.
    ASSERT_TRUE(grupos.contains("HORTIFRUTI"));
    struct Caso {
        QString menu, nome, titulo, operador, cnpj;
    };
    for (const Caso& c :
         {Caso{kMenuEmissao, "viewnota", "Listagem de Notas Fiscais por DATA DE EMISSÃO",
               "Digitada por", "CNPJ"},
          Caso{kMenuEntrada, "viewnot2", "Listagem de Notas Fiscais", "Quem digitou", "cnpj"}}) {
        SCOPED_TRACE(c.nome.toStdString());
        // Both windows are handled through their common base, which holds the fields, the group
        // list and the grid compared here.
        auto* w = abrir<JanelaListaNotas>(c.menu, c.nome);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), c.titulo);
        EXPECT_EQ(w->Text1[2]->text(), "(Todos)");
        EXPECT_EQ(w->Combo1->currentText(), "(Escolha o Grupo)");
        QStringList itens;
        // Item 0 is the "(Escolha o Grupo)" prompt, so the groups start at 1.
        for (int i = 1; i < w->Combo1->count(); ++i)
            itens << w->Combo1->itemText(i);
        EXPECT_EQ(itens, grupos);
        const Grid* g = w->grade();
        EXPECT_EQ(g->maxCols(), 8);
        EXPECT_EQ(g->text(0, 5), "Valor R$");
        EXPECT_EQ(g->text(0, 6), c.operador);
        EXPECT_EQ(g->text(0, 8), c.cnpj);
        EXPECT_EQ(w->findChild<QPushButton*>("Command2")->text(), "&Listar");
    }
    // The loop left viewnot2 open, so it is fetched by name and not opened a second time.
    viewnot2* w = janela<viewnot2>("viewnot2");
    EXPECT_EQ(w->SSTab1->tabText(0), "&POR DATA DE ENTRADA");
    EXPECT_EQ(w->SSTab1->tabText(1), "POR R&ECEBIMENTO DE PRODUTO");
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_FALSE(w->Check2->isChecked());
    EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "I&mprimir");
    EXPECT_EQ(w->GRID3->text(0, 8), "C.Total");
}

TEST_F(ListagensDeNotas, ListingWithoutBothDatesAsksForThem) {
    viewnota* a = emissao();
    viewnot2* b = entrada();
    ASSERT_TRUE(a && b);
    struct Caso {
        const char* de;
        const char* ate;
    };
    // The three ways to list: viewnota's button, then viewnot2's button for each of its two tabs.
    // The order matters, since vez 0 picks viewnota's fields and 1 and 2 pick viewnot2's.
    const std::function<void()> listagens[] = {[a] { a->botaoReconstruir()->click(); },
                                               [b] { b->botaoReconstruir()->click(); },
                                               [b] { b->Command4->click(); }};
    int vez = 0;
    for (const auto& listar : listagens) {
        for (const Caso& c :
             {Caso{"", "31/03/2026"}, Caso{"01/03/2026", ""}, Caso{"31/02/2026", "31/03/2026"}}) {
            SCOPED_TRACE(std::to_string(vez) + " " + c.de + " " + c.ate);
            JanelaListaNotas& w = vez == 0 ? static_cast<JanelaListaNotas&>(*a) : *b;
            store.dialogs().clear();
            periodo(w, QString::fromLatin1(c.de), QString::fromLatin1(c.ate));
            listar();
            // A date that does not exist is said so as the box is left.
            const bool inexistente = QLatin1String(c.de) == QLatin1String("31/02/2026");
            // The date 31/02/2026 gives two messages: one on leaving the box, then the request for
            // a date when the listing is asked for. A box that is merely empty gives only the
            // second.
            ASSERT_EQ(store.dialogs().messages.size(), inexistente ? 2 : 1);
            if (inexistente) {
                EXPECT_EQ(store.dialogs().messages.first().text,
                          QString::fromUtf8(kDataInexistente).arg(c.de));
            }
            const Dialogs::Message& m = store.dialogs().messages.last();
            EXPECT_EQ(m.text, "Digite uma data!");
            EXPECT_EQ(m.title, "Pellaro Sistemas");
            EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
            // The start date ends up empty even in the case where it was valid and only the end
            // date was missing; the operator begins the period again from the first box.
            EXPECT_EQ(w.Text1[0]->text(), "");
            EXPECT_EQ(w.focusWidget(), w.Text1[0]);
            EXPECT_EQ(w.grade()->maxRows(), 0);
            EXPECT_EQ(b->GRID3->maxRows(), 0);
        }
        ++vez;
    }
}

TEST_F(ListagensDeNotas, ViewnotaListsTheMonthByIssueDateWithItsTotal) {
    viewnota* w = emissao();
    ASSERT_NE(w, nullptr);
    periodo(*w, "010326", "31/03/26");
    EXPECT_EQ(w->Text1[0]->text(), "01/03/2026");
    EXPECT_EQ(w->Text1[1]->text(), "31/03/2026");
    w->findChild<QPushButton*>("Command2")->click();
    const Grid& g = *w->grade();
    // In order of issue, from 1 to 31 March. Invoices 101 and 102 are absent for want of an
    // operator, the register's stock entry has no number, and 400 was issued in February. The ten
    // item rows of invoice 100 make one line.
    EXPECT_EQ(coluna(g, 3),
              (QStringList{"300", "100", "100", "123(BONIF)", "200", "500", "9(bonif)", "301"}));
    EXPECT_EQ(g.text(2, 7), "entregue no sábado");
    // 60 + 150 + 10 + 30 + 40 + 0 + 9 + 70 = 369. Invoice 100 counts its 150 once, not once for
    // each of its ten rows, and bonus and cancelled invoices count too.
    EXPECT_EQ(w->grid2->text(1, 5), "369.00");
    // Row 4 is the bonus invoice 123(BONIF); this listing does not paint it.
    EXPECT_FALSE(g.backColor(4, 5).isValid());
    EXPECT_FALSE(janelaAguarde(app()).isVisible());
    // The progress counter has moved although the waiting window is hidden again, so the listing
    // did report its progress while it ran.
    EXPECT_GT(app().state.passo_progresso, 0);

    w->Combo1->setCurrentText("HORTIFRUTI");
    // Group and supplier apply together. The name matches in lower case and on a part of it, and
    // its quote must reach the query as plain text.
    w->Text1[2]->setText("o'brien");
    w->botaoReconstruir()->click();
    EXPECT_EQ(coluna(g, 2), QStringList{"BETA 50% O'BRIEN"});
    EXPECT_EQ(w->grid2->text(1, 5), "60.00");

    periodo(*w, "01/01/2026", "31/01/2026");
    w->botaoReconstruir()->click();
    // A period without invoices is not an error: the list is empty, the total goes back to 0.00
    // and no message appears.
    EXPECT_EQ(g.maxRows(), 0);
    EXPECT_EQ(w->grid2->text(1, 5), "0.00");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(ListagensDeNotas, Viewnot2PaintsBonusInvoicesAndCountsThemWhenAsked) {
    viewnot2* w = entrada();
    ASSERT_NE(w, nullptr);
    periodo(*w, "01/03/2026", "31/03/2026");
    struct Caso {
        bool somar, somente;
        int linhas;
        QList<int> verdes;
        const char* total;
    };
    // The eight lines add up to 5 + 150 + 20 + 21 + 10 + 70 + 60 = 336 without the bonus of 30,
    // and to 366 with it. By entry date the bonus, entered on 7 March, is the sixth line. Listed
    // alone, bonuses are totalled and painted whether or not Check1 is ticked.
    for (const Caso& c : {Caso{false, false, 8, {6}, "336.00"}, Caso{true, false, 8, {}, "366.00"},
                          Caso{false, true, 1, {1}, "30.00"}, Caso{true, true, 1, {1}, "30.00"}}) {
        SCOPED_TRACE(std::to_string(c.somar) + std::to_string(c.somente));
        w->Check1->setChecked(c.somar);
        w->Check2->setChecked(c.somente);
        w->botaoReconstruir()->click();
        const Grid& g = *w->grade();
        ASSERT_EQ(g.maxRows(), c.linhas);
        QList<int> verdes;
        for (int r = 1; r <= g.maxRows(); ++r)
            if (g.backColor(r, 5) == kVerde) verdes << r;
        EXPECT_EQ(verdes, c.verdes);
        EXPECT_EQ(w->grid2->text(1, 1), c.total);
        // The cancelled supplier stays out under every option, which is why its 9(bonif) does not
        // join the bonus-only list. The invoice of no value is missing from the eight lines as
        // well.
        EXPECT_FALSE(coluna(g, 2).contains("Cancelado Distribuidora"));
        if (c.somente) {
            EXPECT_EQ(g.text(1, 3), "123(BONIF)");
            // The eighth column is the CNPJ; it is blank here although the row was written with
            // one.
            EXPECT_EQ(g.text(1, 8), "");
        }
    }
}

// The first tab of the listing by entry date shows its buttons: the operator lists and prints
// by clicking them, maximised or not.
TEST_F(ListagensDeNotas, Viewnot2ListsAndPrintsByTheButtonsOfItsFirstTab) {
    viewnot2* w = entrada();
    ASSERT_NE(w, nullptr);
    w->setDestinoImpressao(pdf());
    for (const bool maximizada : {false, true}) {
        SCOPED_TRACE(maximizada ? "maximised" : "normal");
        if (maximizada) w->showMaximized();
        test::abrirJanela(w);
        test::digitarNaCaixa(w->Text1[0], QStringLiteral("01/03/2026"));
        test::digitarNaCaixa(w->Text1[1], QStringLiteral("31/03/2026"));
        // Emptying the grid first means that the eight rows of the second pass can come only from
        // the click in that pass.
        w->grade()->setMaxRows(0);
        test::clicar(w, QStringLiteral("&Listar"));
        EXPECT_EQ(w->grade()->maxRows(), 8);
        // The old PDF is removed so that the text checked below can come only from this click.
        QFile::remove(pdf());
        test::clicar(w, QStringLiteral("I&mprimir"));
        EXPECT_TRUE(test::textoDoPdf(pdf()).contains("336.00"));
    }
}

TEST_F(ListagensDeNotas, HeadingClickSortsAndTheCurrentRowIsYellow) {
    viewnot2* w = entrada();
    ASSERT_NE(w, nullptr);
    periodo(*w, "01/03/2026", "31/03/2026");
    w->botaoReconstruir()->click();
    Grid& g = *w->grade();
    QHeaderView* titulos = g.horizontalHeader();
    // Header sections count from 0, so section 1 is the grid's column 2, the supplier; five pixels
    // in lands inside the heading.
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(1) + 5, titulos->height() / 2));
    EXPECT_EQ(coluna(g, 2), (QStringList{"ATACADO ALFA", "ATACADO ALFA", "ATACADO OMEGA",
                                         "BETA 50% O'BRIEN", "Entrada no cadastro", "GAMA 500 LTDA",
                                         "OPERADOR VAZIO SA", "SEM OPERADOR LTDA"}));
    // The green value cell went with its invoice.
    const int bonus = int(coluna(g, 3).indexOf("123(BONIF)")) + 1;
    // The row is looked up by its number, because the sort by name does not tell which of the two
    // ATACADO ALFA lines comes first.
    EXPECT_EQ(g.backColor(bonus, 5), kVerde);
    // Row 3 is made current first so that there is a painted row to restore when the cursor moves
    // on to row 5.
    g.setActiveCell(3, 1);
    g.setActiveCell(5, 2);
    EXPECT_EQ(g.backColor(5, 1), QColor(255, 255, 0));
    EXPECT_FALSE(g.backColor(3, 1).isValid());
}

TEST_F(ListagensDeNotas, DoubleClickOpensTheInvoiceInTheViewer) {
    viewnota* a = emissao();
    ASSERT_NE(a, nullptr);
    periodo(*a, "01/03/2026", "31/03/2026");
    a->botaoReconstruir()->click();
    duploClique(*a->grade(), 1, 3);
    ASSERT_EQ(aberturas.size(), 1);
    // The first line is BETA, issued on 1 March. Its series 2 and its own CNPJ differ from the
    // fixture's defaults, so a viewer given default keys would fail here.
    EXPECT_EQ(aberturas.at(0), (Chaves{"BETA 50% O'BRIEN", "300", "2", "33.333.333/0001-33", 1}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    viewnot2* b = entrada();
    ASSERT_NE(b, nullptr);
    periodo(*b, "01/03/2026", "31/03/2026");
    b->Combo1->setCurrentText("MERCEARIA");
    b->botaoReconstruir()->click();
    // Within MERCEARIA the entry of 4 March comes first and invoice 100, entered on 5 March,
    // second. Column 5 is clicked to show that the double-click need not fall on the number.
    duploClique(*b->grade(), 2, 5);
    b->SSTab1->setCurrentIndex(1);
    b->Combo1->setCurrentText("HORTIFRUTI");
    b->Command4->click();
    ASSERT_EQ(b->GRID3->maxRows(), 3);
    duploClique(*b->GRID3, 1, 1);
    duploClique(*b->GRID3, 3, 8); // the grand total's line
    ASSERT_EQ(aberturas.size(), 4);
    EXPECT_EQ(aberturas.at(1), (Chaves{"ATACADO ALFA", "100", "1", "11.111.111/0001-11", 1}));
    // The receipts list hands over only the supplier and the number; series and CNPJ arrive empty.
    EXPECT_EQ(aberturas.at(2), (Chaves{"BETA 50% O'BRIEN", "300", "", "", 1}));
    // The total's line names no invoice, so the keys are blank and nothing remains from the
    // double-click before it.
    EXPECT_EQ(aberturas.at(3), (Chaves{"", "", "", "", 1}));
}

// At the keyboard: the period and a supplier typed, "&Listar" clicked; the second series of an
// invoice number has its own line, counts in the total and opens as itself.
TEST_F(ListagensDeNotas, AnOperatorListsTwoSeriesOfOneNumberAndOpensTheSecond) {
    test::LinhaNf segunda{"ATACADO ALFA", "100", "2026-03-20", "2026-03-21", Money::fromReais(40)};
    segunda.serie = QStringLiteral("2");
    gravar(segunda);
    viewnota* w = emissao();
    ASSERT_NE(w, nullptr);
    kv::test::abrirJanela(w);
    kv::test::digitarNaCaixa(w->Text1[0], "010326");
    kv::test::digitarNaCaixa(w->Text1[1], "31/03/26");
    kv::test::digitarNaCaixa(w->Text1[2], "alfa");
    kv::test::clicar(w, "&Listar");
    const Grid& g = *w->grade();
    // Lines follow the issue dates 2, 5 and 20 March, so the new series comes last. ATACADO ALFA's
    // invoice 400 is outside the period.
    ASSERT_EQ(coluna(g, 3), (QStringList{"100", "123(BONIF)", "100"}));
    EXPECT_EQ(coluna(g, 4), (QStringList{"1", "1", "2"}));
    // 150 + 30 + 40 = 220: if the two series were merged into one line, one of their values would
    // be lost.
    EXPECT_EQ(w->grid2->text(1, 5), "220.00");
    duploClique(*w->grade(), 3, 3);
    ASSERT_EQ(aberturas.size(), 1);
    EXPECT_EQ(aberturas.at(0), (Chaves{"ATACADO ALFA", "100", "2", "11.111.111/0001-11", 1}));
}

TEST_F(ListagensDeNotas, ProductReceiptsTabListsSubtotalsAndPrints) {
    viewnot2* w = entrada();
    ASSERT_NE(w, nullptr);
    periodo(*w, "01/03/2026", "31/03/2026");
    w->Combo1->setCurrentText("HORTIFRUTI");
    // The title tells the option the receipts were listed under.
    w->Check1->setChecked(true);
    w->Command4->click();
    const Grid& g = *w->GRID3;
    // One receipt, its subtotal and the grand total.
    ASSERT_EQ(g.maxRows(), 3);
    EXPECT_EQ(g.text(1, 1), "ARROZ");
    EXPECT_EQ(g.text(1, 3), "BETA 50% O'BRIEN");
    EXPECT_EQ(g.text(1, 6), "1.000");
    // The total is the quantity 1 times the cost 1.00, not the invoice's own value of 60.00.
    EXPECT_EQ(g.text(2, 8), "1.00");
    EXPECT_EQ(g.text(3, 8), "1.00");
    EXPECT_FALSE(janelaAguarde(app()).isVisible());

    w->setDestinoImpressao(pdf());
    w->Command5->click();
    const QString texto = test::textoDoPdf(pdf());
    EXPECT_TRUE(texto.contains(QRegularExpression(
        "Listagem de Notas Fiscais\\(Por recebimento de produtos\\)\\s+\\(COM Bonif\\.\\) - "
        "Período:01/03/2026 a 31/03/20")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("MERCADO DO TESTE"));
    EXPECT_TRUE(texto.contains("C.Total"));
    // Printing must leave the list on screen as it was.
    EXPECT_EQ(g.maxRows(), 3);

    // The matrix form prints the same eight columns, condensed.
    app().state.itens_configuracao[50] = "s";
    // The setting is accepted in lower case here and in upper case in the invoice list's test.
    w->Command5->click();
    const QList<QByteArray> linhas = impresso();
    ASSERT_GE(linhas.size(), 9);
    // The printer's control codes take a line of their own, so the title comes at index 1 and not
    // at 0.
    EXPECT_EQ(linhas.at(0), "\x1b\x0f\r");
    EXPECT_EQ(linhas.at(1),
              (hoje() + " - Listagem de Notas Fiscais(Por recebimento de produtos)  (COM "
                        "Bonif.) - Periodo:01/03/2026 a 31/03/2026\r")
                  .toLatin1());
    EXPECT_TRUE(linhas.at(3).startsWith("PRODUTO"));
    EXPECT_TRUE(linhas.at(3).contains("FORNECEDOR"));
    EXPECT_TRUE(linhas.at(3).contains("C.TOTAL"));
    EXPECT_TRUE(linhas.at(5).startsWith("ARROZ "));
    // The entry date stands before the supplier; 01/03/2026, checked next, is the same invoice's
    // issue date.
    EXPECT_TRUE(linhas.at(5).contains("31/03/2026 BETA 50% O'BRIEN"));
    EXPECT_TRUE(linhas.at(5).contains("01/03/2026"));
    EXPECT_TRUE(linhas.at(7).trimmed().endsWith("1.00"));
}

TEST_F(ListagensDeNotas, InvoiceListPrintsWithATotalLineAndWithoutTheCnpj) {
    viewnota* a = emissao();
    ASSERT_NE(a, nullptr);
    periodo(*a, "01/03/2026", "31/03/2026");
    a->botaoReconstruir()->click();
    a->setDestinoImpressao(pdf());
    a->findChild<QPushButton*>("Command1")->click();
    QString texto = test::textoDoPdf(pdf());
    EXPECT_TRUE(texto.contains("Listagem de Notas Fiscais por DATA DE EMISSÃO"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("369.00"));
    EXPECT_TRUE(texto.contains("Observação"));
    // The CNPJ column is left out on paper only: the checks after this one find it in the grid,
    // which still has eight rows and eight columns and no total line.
    EXPECT_FALSE(texto.contains("11.111.111/0001-11"));
    EXPECT_EQ(a->grade()->maxRows(), 8);
    EXPECT_EQ(a->grade()->maxCols(), 8);
    EXPECT_EQ(a->grade()->text(1, 8), "33.333.333/0001-33");
    EXPECT_EQ(a->grade()->text(10, 5), "");

    viewnot2* b = entrada();
    ASSERT_NE(b, nullptr);
    periodo(*b, "01/03/2026", "31/03/2026");
    b->botaoReconstruir()->click();
    b->setDestinoImpressao(pdf());
    b->findChild<QPushButton*>("Command1")->click();
    texto = test::textoDoPdf(pdf());
    // Check1 was not ticked when the list was made, so the title says SEM and the 336.00 leaves
    // the bonus out.
    EXPECT_TRUE(texto.contains(QRegularExpression(
        "Listagem de Notas Fiscais\\(Por data de entrada\\)\\s+\\(SEM Bonif\\.\\) - "
        "Período:01/03/2026 a 31/03/2026")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("336.00"));
    EXPECT_EQ(b->grade()->maxRows(), 8);

    // Item 51: the matrix printer's five columns, the total on the last line.
    app().state.itens_configuracao[50] = "S";
    a->grade()->selectBlock({2, 1, 3, 8});
    a->findChild<QPushButton*>("Command1")->click();
    QList<QByteArray> linhas = impresso();
    // Unlike the receipts printout, this one has no line of control codes, so its title is at
    // index 0.
    EXPECT_EQ(linhas.at(0),
              (hoje() + " - Listagem de Notas Fiscais por DATA DE EMISSAO\r").toLatin1());
    EXPECT_TRUE(linhas.at(2).startsWith("DATA "));
    EXPECT_TRUE(linhas.at(4).startsWith("02/03/2026   ATACADO ALFA"));
    EXPECT_TRUE(linhas.at(5).startsWith("03/03/2026   ATACADO OMEGA"));
    EXPECT_TRUE(linhas.at(6).startsWith("====")); // the selected block only
    // A block of a single cell does not count as a selection, so the whole list is printed: eight
    // invoices from index 4 to 11 and the total at index 13.
    a->grade()->selectBlock({1, 1, 1, 1});
    a->grade()->setActiveCell(1, 1);
    a->findChild<QPushButton*>("Command1")->click();
    linhas = impresso();
    ASSERT_GE(linhas.size(), 15);
    EXPECT_TRUE(linhas.at(4).startsWith("01/03/2026   BETA 50% O'BRIEN"));
    EXPECT_EQ(linhas.at(13).trimmed(), "369.00");
    // Two matrix printouts, two programs run; the two PDFs before them started none.
    EXPECT_EQ(processos_.runs.size(), 2);
    EXPECT_EQ(a->grade()->maxRows(), 8);
}

// A printout's title describes the list its tab shows: "Somar as bonificações" ticked after
// listing, or another period listed on the other tab, change neither until the tab lists again.
TEST_F(ListagensDeNotas, EachTabsPrintoutIsTitledByTheListItShows) {
    viewnot2* w = entrada();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    w->setDestinoImpressao(pdf());
    // Deletes the last PDF before each click, so a print that fails cannot pass on the old text.
    // simplified() joins line breaks and runs of spaces, so a title can be compared as one string.
    const auto imprimir = [&](const QString& botao) {
        QFile::remove(pdf());
        test::clicar(w, botao);
        return test::textoDoPdf(pdf()).simplified();
    };
    const QString marco = QStringLiteral("Período:01/03/2026 a 31/03/2026");
    const QString abril = QStringLiteral("Período:01/04/2026 a 30/04/2026");
    test::digitarNaCaixa(w->Text1[0], QStringLiteral("01/03/2026"));
    test::digitarNaCaixa(w->Text1[1], QStringLiteral("31/03/2026"));
    test::clicar(w, QStringLiteral("&Listar"));
    ASSERT_EQ(w->grid2->text(1, 1), "336.00");
    test::clicar(w, QStringLiteral("S&omar as bonificações"));
    ASSERT_TRUE(w->Check1->isChecked());
    // The box was ticked after the listing, so the title still says SEM, in agreement with the
    // 336.00 on the list.
    QString texto = imprimir(QStringLiteral("I&mprimir"));
    EXPECT_TRUE(texto.contains("(SEM Bonif.) - " + marco)) << texto.toStdString();
    EXPECT_TRUE(texto.contains("336.00"));

    test::clicarAba(w, QStringLiteral("POR R&ECEBIMENTO DE PRODUTO"));
    test::digitarNaCaixa(w->Text1[0], QStringLiteral("01/04/2026"));
    test::digitarNaCaixa(w->Text1[1], QStringLiteral("30/04/2026"));
    test::clicar(w, QStringLiteral("Lis&tar"));
    test::clicar(w, QStringLiteral("S&omar as bonificações"));
    ASSERT_FALSE(w->Check1->isChecked());
    // The reverse case: April was listed with the box ticked, and unticking it afterwards leaves
    // COM in the title.
    texto = imprimir(QStringLiteral("Imp&rimir"));
    EXPECT_TRUE(texto.contains("(COM Bonif.) - " + abril)) << texto.toStdString();

    test::clicarAba(w, QStringLiteral("&POR DATA DE ENTRADA"));
    // The date boxes serve both tabs and now hold April, yet this tab still shows March and must
    // say so.
    texto = imprimir(QStringLiteral("I&mprimir"));
    EXPECT_TRUE(texto.contains("(SEM Bonif.) - " + marco)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(abril));
    // Listed again, the title follows.
    test::clicar(w, QStringLiteral("&Listar"));
    texto = imprimir(QStringLiteral("I&mprimir"));
    // The new listing reads the shared boxes as they stand now: April, with Check1 unticked.
    EXPECT_TRUE(texto.contains("(SEM Bonif.) - " + abril)) << texto.toStdString();
}

TEST_F(ListagensDeNotas, AFailedListingIsReportedAndLeavesEmptyLists) {
    viewnot2* w = entrada();
    ASSERT_NE(w, nullptr);
    periodo(*w, "01/03/2026", "31/03/2026");
    w->botaoReconstruir()->click();
    w->Command4->click();
    // The lists must hold rows first, or finding them empty after the failure would prove nothing.
    ASSERT_GT(w->grade()->maxRows(), 0);
    // With its table renamed, each listing's query fails in the database.
    db().exec(QStringLiteral("ALTER TABLE NFISCAL RENAME TO NFISCAL_FORA"));
    w->botaoReconstruir()->click();
    w->Command4->click();
    const QStringList textos = store.dialogs().texts();
    // One message for each failed listing, and none from the two that worked.
    ASSERT_EQ(textos.size(), 2);
    for (const QString& t : textos)
        EXPECT_TRUE(t.startsWith("Ocorreu o erro: ")) << t.toStdString();
    EXPECT_EQ(w->grade()->maxRows(), 0);
    EXPECT_EQ(w->grid2->text(1, 1), "0.00");
    EXPECT_EQ(w->GRID3->maxRows(), 0);
    // The failure must also take down the waiting window and the wait cursor, or the operator
    // could not go on working.
    EXPECT_FALSE(janelaAguarde(app()).isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    db().exec(QStringLiteral("ALTER TABLE NFISCAL_FORA RENAME TO NFISCAL"));
}

TEST_F(ListagensDeNotas, LeavingShowsTheStockWindow) {
    viewnota* a = emissao();
    ASSERT_NE(a, nullptr);
    const int antes = estoqueMostrado;
    a->findChild<QPushButton*>("Command3")->click();
    // The window is unloaded, not just hidden, so the next opening starts with fresh filters.
    EXPECT_EQ(app().windows().loaded("viewnota"), nullptr);
    viewnot2* b = entrada();
    ASSERT_NE(b, nullptr);
    b->Command6->click();
    EXPECT_EQ(app().windows().loaded("viewnot2"), nullptr);
    // Each of the two exits shows the stock window once.
    EXPECT_EQ(estoqueMostrado, antes + 2);
}

} // namespace
