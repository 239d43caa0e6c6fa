/*
 * Drives the Listagem base class through a small product listing over a five-row table. relendo
 * asks consulta for the SQL and its values and fills the grid, and the tests then sort, search,
 * print or open a record from those rows. Opening a record passes through the run state, and the
 * fake record deletes its product, so a rebuilt grid can be told from one that kept its old rows.
 * Listings are opened through the window registry under a name that decides both how the record
 * returns and which print settings apply. Call abrir before using the listing pointer or coluna,
 * since the registry creates the window.
 */
#include "common/aguarde.h"
#include "common/handover.h"
#include "common/listagem.h"
#include "common/recording_runner.h"
#include "platform/printers.h"
#include "support/operador.h"
#include "support/pdf_texto.h"
#include "support/test_store.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::RecordingRunner;
using kv::test::TestStore;

namespace {

// A product listing on the base: code cell, description and group, optionally one group's.
class ListagemDeTeste : public Listagem {
public:
    ListagemDeTeste(App& app, ProcessRunner& processos, const QString& nome)
        : Listagem(app, processos, nome) {
        setWindowTitle(QStringLiteral("  Listagem Geral de Produtos "));
        // The blanks around the caption are deliberate: the printouts are expected to carry it
        // trimmed.
        definirColunas({"Código", "Descrição", "Grupo"}, {120, 200, 100});
        contador = new QLabel(this);
        setContador(contador);
        mostrarFaixaPesquisa();
    }
    QString grupo;
    // The marker takes the optional filter. Sorting by code fixes the row numbers that the tests
    // rely on.
    QString sql = QStringLiteral("SELECT COD_PRODUTO || '-' || DIGITO, DESCRICAO, GRUPO FROM "
                                 "PRODUTOS %1 ORDER BY COD_PRODUTO");
    int preenchimentos = 0;
    QLabel* contador;

    // Counts the fills and still runs the base version, which does the reading. Tests set the
    // counter back to zero after the first fill, so it shows only the rebuilds caused by a return.
    void relendo() override {
        ++preenchimentos;
        Listagem::relendo();
    }

protected:
    // The group is passed as a bound value, not pasted into the SQL, so a name with an apostrophe
    // such as O'BRIEN works. Without a group the marker is replaced by nothing.
    Consulta consulta() override {
        if (grupo.isEmpty()) return {sql.arg(QString()), {}};
        return {sql.arg(QStringLiteral("WHERE GRUPO = ?")), {grupo}};
    }
};

// The product record: on opening, the operator deletes the product and the record returns.
class FichaQueExclui : public QWidget {
public:
    explicit FichaQueExclui(App& app) : app_(app) {}
    RunState visto;

protected:
    void showEvent(QShowEvent*) override {
        visto = app_.state;
        // Queued so that the deletion happens after the window has opened, inside the event loop
        // that the opening waits in.
        QTimer::singleShot(0, this, [this] {
            app_.mercado().exec("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?",
                                {app_.state.codigo_grade_fixo});
            // A value of 1 asks for a return that rebuilds the caller. Otherwise the record just
            // unloads and the listing keeps its rows.
            if (app_.state.retorno_cadastro == 1)
                retorno(app_, QStringLiteral("pproduto"));
            else
                app_.windows().unload(QStringLiteral("pproduto"));
            app_.state.retorno_cadastro = 0;
            app_.state.modo_abertura = 0;
        });
    }

private:
    App& app_;
};

class ListagemBase : public ::testing::Test {
protected:
    TestStore store;
    RecordingRunner runner;
    ListagemDeTeste* listagem = nullptr;

    void SetUp() override {
        App& app = store.app();
        ASSERT_TRUE(app.mercado().openShared(store.data("MERCADO.mdb"), Database::Open::Create));
        app.mercado().exec("CREATE TABLE PRODUTOS (COD_PRODUTO TEXT, DIGITO TEXT, DESCRICAO TEXT, "
                           "GRUPO TEXT)");
        // Inserted out of code order, so a sorted grid proves the query's ordering. Two
        // descriptions share the beginning ARROZ, which the search test needs.
        const QList<QStringList> produtos = {{"000000000005", "7", "FEIJAO PRETO", "GRAOS"},
                                             {"000000000001", "4", "ARROZ TIPO 1", "GRAOS"},
                                             {"000000000003", "1", "CAFE TORRADO", "O'BRIEN"},
                                             {"000000000002", "0", "ACUCAR CRISTAL", "MERCEARIA"},
                                             {"000000000004", "8", "ARROZ INTEGRAL", "GRAOS"}};
        for (const QStringList& p : produtos)
            app.mercado().exec("INSERT INTO PRODUTOS VALUES (?, ?, ?, ?)",
                               {p[0], p[1], p[2], p[3]});
        // Leaving a listing or returning from a record shows this window, so it has to be
        // registered.
        app.windows().add("Estoque", [] { return new QWidget; });
    }

    ListagemDeTeste& abrir(const QString& nome = "GERALPRD") {
        store.app().windows().add(nome, [this, nome] {
            return listagem = new ListagemDeTeste(store.app(), runner, nome);
        });
        store.app().windows().show(nome);
        // Waits until the window is really on screen, because the mouse tests depend on a finished
        // layout.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(listagem));
        return *listagem;
    }
    QStringList coluna(int c) const {
        QStringList out;
        // Starts at row 1, as row 0 holds the headings.
        for (int r = 1; r <= listagem->grade()->maxRows(); ++r)
            out << listagem->grade()->text(r, c);
        return out;
    }
};

TEST_F(ListagemBase, FillsFromItsQueryUnderTheProgressWindow) {
    ListagemDeTeste& l = abrir();
    l.botaoReconstruir()->click();
    EXPECT_EQ(coluna(1), (QStringList{"000000000001-4", "000000000002-0", "000000000003-1",
                                      "000000000004-8", "000000000005-7"}));
    EXPECT_EQ(l.grade()->text(3, 3), "O'BRIEN");
    EXPECT_EQ(l.contador->text(), "5");
    // The full bar width of 2015 over 5 rows gives a step of 403.
    EXPECT_DOUBLE_EQ(store.app().state.passo_progresso, 403);
    EXPECT_FALSE(janelaAguarde(store.app()).isVisible());
    EXPECT_TRUE(l.grade()->hasFocus());

    l.grupo = "O'BRIEN";
    l.relendo();
    EXPECT_EQ(coluna(2), QStringList{"CAFE TORRADO"});
    // An empty result is no error: the grid and the counter drop to zero and no message appears.
    l.grupo = "NENHUM";
    l.relendo();
    EXPECT_EQ(l.grade()->maxRows(), 0);
    EXPECT_EQ(l.contador->text(), "0");
    EXPECT_TRUE(store.dialogs().texts().isEmpty());

    // An unknown column makes the query fail, which has to reach the operator as a message and not
    // as an escaping exception.
    l.sql = "SELECT NADA FROM PRODUTOS %1";
    l.relendo();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("Ocorreu o erro: "));
}

TEST_F(ListagemBase, TitleClickSortsAscendingEveryTime) {
    ListagemDeTeste& l = abrir();
    l.relendo();
    QHeaderView* titulos = l.grade()->horizontalHeader();
    // Header sections count from 0, so section 1 is the description, which the grid and
    // coluna_ordenacao call column 2.
    const QPoint descricao(titulos->sectionViewportPosition(1) + 5, titulos->height() / 2);
    // The second click must give the same order, not the reverse.
    for (int vez = 0; vez < 2; ++vez) {
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, descricao);
        EXPECT_EQ(coluna(2), (QStringList{"ACUCAR CRISTAL", "ARROZ INTEGRAL", "ARROZ TIPO 1",
                                          "CAFE TORRADO", "FEIJAO PRETO"}));
        EXPECT_EQ(store.app().state.coluna_ordenacao, 2);
    }
}

TEST_F(ListagemBase, CurrentRowIsHighlightedAndEchoedInLabel2) {
    ListagemDeTeste& l = abrir();
    l.relendo();
    Grid* g = l.grade();
    // Row 2 is visited first so that the later check can show its colour was removed. Label2 takes
    // the description of the current row even when the cursor stands in column 3.
    g->setActiveCell(2, 1);
    g->setActiveCell(4, 3);
    EXPECT_EQ(l.findChild<QLabel*>("Label2")->text(), "ARROZ INTEGRAL");
    EXPECT_EQ(g->backColor(4, 1), QColor(255, 255, 0));
    EXPECT_EQ(g->backColor(4, 3), QColor(255, 255, 0));
    EXPECT_FALSE(g->backColor(2, 1).isValid());

    // The focus leaving the grid paints row 1.
    l.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
    g->setFocus();
    l.botaoReconstruir()->setFocus();
    EXPECT_EQ(g->backColor(1, 2), QColor(255, 255, 0));
    EXPECT_FALSE(g->backColor(4, 1).isValid());
    // Back in the grid, the cursor's next row is the only yellow one.
    g->setFocus();
    g->setActiveCell(3, 1);
    for (int r = 1; r <= g->maxRows(); ++r)
        EXPECT_EQ(g->backColor(r, 1) == QColor(255, 255, 0), r == 3) << r;
}

TEST_F(ListagemBase, SearchStripFindsTheFirstRowBeginningWithWhatIsTyped) {
    ListagemDeTeste& l = abrir();
    l.relendo();
    Grid* faixa = l.findChild<Grid*>("GRID500");
    ASSERT_NE(faixa, nullptr);
    EXPECT_EQ(faixa->text(0, 2), "Descrição");
    faixa->setFocus();
    faixa->setActiveCell(1, 2);
    QTest::keyClick(faixa, Qt::Key_X); // a key typed in the strip opens its cell
    // The editor exists only after a key has opened the cell, so it cannot be looked up earlier.
    auto* editor = faixa->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    Grid* g = l.grade();
    auto amarelas = [&] {
        QList<int> linhas;
        for (int r = 1; r <= g->maxRows(); ++r)
            if (g->backColor(r, 1) == QColor(255, 255, 0)) linhas << r;
        return linhas;
    };

    struct Caso {
        const char* digitado;
        QList<int> destacadas;
    };
    for (const Caso& k : {Caso{"AR", {1}}, Caso{"ARROZ I", {4}}, Caso{"arroz", {}},
                          Caso{"TIPO", {}}, Caso{"", {}}, Caso{"CAFE", {3}}}) {
        SCOPED_TRACE(k.digitado);
        editor->selectAll();
        // Typing an empty string sends no key at all, so the selected text is removed with
        // Backspace.
        if (QString(k.digitado).isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, k.digitado);
        EXPECT_EQ(amarelas(), k.destacadas);
        if (!k.destacadas.isEmpty()) {
            // The cursor moves to the row found, in the column where the text was typed.
            EXPECT_EQ(g->activeRow(), k.destacadas.first());
            EXPECT_EQ(g->activeCol(), 2);
        }
    }
}

TEST_F(ListagemBase, DoubleClickOpensTheRecordAndItsReturnRebuildsTheListingOnce) {
    App& app = store.app();
    FichaQueExclui* ficha = nullptr;
    app.windows().add("pproduto", [&] { return ficha = new FichaQueExclui(app); });
    ListagemDeTeste& l = abrir("qtdMprd");
    l.relendo();
    l.preenchimentos = 0;
    Grid* g = l.grade();
    // The model counts from 0, so index (2, 1) is row 3, column 2: the product 000000000003-1,
    // handed over as 0000000000031.
    const QRect celula = g->visualRect(g->model()->index(2, 1)); // row 3
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celula.center());

    ASSERT_NE(ficha, nullptr);
    EXPECT_EQ(ficha->visto.form_chamador, "qtdMprd");
    EXPECT_EQ(ficha->visto.codigo_produto_atual, "0000000000031");
    EXPECT_EQ(ficha->visto.retorno_cadastro, 1);
    EXPECT_EQ(ficha->visto.retornar_apos_gravar, 1);
    // Exactly one fill: the return rebuilds the listing, and closing the record must not cause a
    // second one.
    EXPECT_EQ(l.preenchimentos, 1);
    EXPECT_EQ(coluna(2),
              (QStringList{"ARROZ TIPO 1", "ACUCAR CRISTAL", "ARROZ INTEGRAL", "FEIJAO PRETO"}));
    EXPECT_TRUE(l.isVisible());
    EXPECT_EQ(app.windows().loaded("pproduto"), nullptr);
    EXPECT_EQ(app.state.retornar_apos_gravar, 0); // reset once the record closed
}

TEST_F(ListagemBase, ListingWithoutReturnKeepsItsRowsAfterTheRecordCloses) {
    App& app = store.app();
    app.windows().add("pproduto", [&] { return new FichaQueExclui(app); });
    ListagemDeTeste& l = abrir("GERALPRD");
    l.relendo();
    l.preenchimentos = 0;
    l.grade()->setActiveCell(1, 2);
    // Opens the record of the current row without the mouse. GERALPRD does not ask for a return,
    // so the deleted product stays in the grid until the next fill.
    l.alterar();
    EXPECT_EQ(l.preenchimentos, 0);
    EXPECT_EQ(l.grade()->maxRows(), 5);
    EXPECT_EQ(app.state.retornar_apos_gravar, 0);
    EXPECT_EQ(app.state.modo_abertura, 0);
}

TEST_F(ListagemBase, PrintsItsCaptionToThePrinterOrTheMatrixFile) {
    ListagemDeTeste& l = abrir();
    l.relendo();
    const QString pdf = store.programFolder() + "/lista.pdf";
    l.setDestinoImpressao(pdf);
    l.botaoImprimir()->click();
    // The first click has no selection to print, so it only shows the message and writes no file.
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Selecione as linhas que deseja imprimir"});
    EXPECT_FALSE(QFile::exists(pdf));

    l.grade()->selectAll();
    l.botaoImprimir()->click();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(store.app().state.form_chamador, "Listagem Geral de Produtos");

    store.app().state.itens_configuracao = QStringList(51, QString());
    store.app().state.itens_configuracao[50] = "S";
    l.grade()->selectBlock({2, 1, 3, 3});
    l.botaoImprimir()->click();
    QFile f(store.driveC() + "/TVL/IMPRESSO.TXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // The 14 characters of the code cell are followed by one blank and then the description.
    EXPECT_TRUE(linhas[4].startsWith("000000000002-0 ACUCAR CRISTAL"));
    EXPECT_TRUE(linhas[5].startsWith("000000000003-1 CAFE TORRADO"));
}

// The operator marks three rows with the keyboard; item 51 in lower case still sends them, and
// only them, to the matrix printer.
TEST_F(ListagemBase, RowsMarkedByKeysGoToTheMatrixPrinter) {
    store.app().state.itens_configuracao = QStringList(51, QString());
    store.app().state.itens_configuracao[50] = "s";
    ListagemDeTeste& l = abrir();
    kv::test::abrirJanela(&l);
    kv::test::clicar(&l, "&Reconstruir Listagem");
    kv::test::clicarCelula(l.grade(), 2, 1);
    // Each Shift and Down extends the selection from the clicked row 2, ending at rows 2 to 4.
    kv::test::tecla(Qt::Key_Down, Qt::ShiftModifier);
    kv::test::tecla(Qt::Key_Down, Qt::ShiftModifier);
    kv::test::clicar(&l, "&Imprimir");

    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    ASSERT_EQ(runner.runs.size(), 1);
    QFile f(store.driveC() + "/TVL/IMPRESSO.TXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // Makes sure the indexes read below exist before they are used.
    ASSERT_GT(linhas.size(), 8);
    // The line begins with the date, so only its ending is compared.
    EXPECT_TRUE(linhas[0].endsWith(" - Listagem Geral de Produtos\r"));
    EXPECT_TRUE(linhas[4].startsWith("000000000002-0 ACUCAR CRISTAL"));
    EXPECT_TRUE(linhas[5].startsWith("000000000003-1 CAFE TORRADO"));
    EXPECT_TRUE(linhas[6].startsWith("000000000004-8 ARROZ INTEGRAL"));
    // The rule directly after the third row shows that row 5 was not sent.
    EXPECT_EQ(linhas[7], QByteArray(79, '=') + "\r");
}

TEST_F(ListagemBase, SairUnloadsTheListingAndShowsTheStockWindow) {
    ListagemDeTeste& l = abrir();
    l.botaoSair()->click();
    EXPECT_EQ(store.app().windows().loaded("GERALPRD"), nullptr);
    EXPECT_TRUE(store.app().windows().loaded("Estoque")->isVisible());
}

// On a machine with no printer every listing's printout opens in the preview window, from
// which a PDF file is written, instead of only saying that no printer is installed.
TEST_F(ListagemBase, WithoutAPrinterThePrintoutOpensInThePreview) {
    // An empty printer list and no default printer stand for such a machine. No row is marked
    // either, since LSTPROM prints the whole grid without a selection.
    store.app().usarImpressoras(std::make_unique<Impressoras>(QStringList{}, QString()));
    ListagemDeTeste& l = abrir("LSTPROM");
    kv::test::abrirJanela(&l);
    kv::test::clicar(&l, "&Reconstruir Listagem");
    kv::test::clicar(&l, "&Imprimir");

    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    ASSERT_EQ(store.dialogs().previews.size(), 1);
    const auto& previa = store.dialogs().previews[0];
    EXPECT_EQ(previa.title, "Listagem Geral de Produtos");
    EXPECT_TRUE(previa.drawn);
    // The first code and the last description together show that the preview holds the rows from
    // top to bottom.
    const QString texto = kv::test::textoDoPdf(previa.pdf);
    for (const char* linha :
         {"Listagem Geral de Produtos", "000000000001-4", "FEIJAO PRETO", "O'BRIEN"})
        EXPECT_TRUE(texto.contains(linha)) << linha << "\n" << texto.toStdString();
}

} // namespace
