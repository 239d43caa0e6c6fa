/*
 * Tests the listing of product look-ups, first through its query functions and then through the
 * SALAO window opened from the stock menu. SalaoTest fills a store with products and two monthly
 * files of look-ups whose rows sit right at the limits of day and hour; SalaoJanelaTest inherits
 * that data and adds the menu and the window. A listing takes a period within one month, hours, a
 * kind and perhaps one product, and reads that month's file. Expected rows are shared constants,
 * so the function and the window are held to the same text.
 */
#include "analysis/SALAO.h"
#include "analysis/consultas_salao.h"
#include "analysis/janelas_analise.h"
#include "analysis/schema.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "startup/loja_janelas.h"
#include "stock/menu_estoque.h"
#include "support/arquivos_teste.h"
#include "support/fonte_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// The beans have the lower code but come later in the alphabet than the rice, so an order by code
// and an order by description give different lists.
constexpr char kFeijaoSalao[] = "789100000001";
constexpr char kArrozSalao[] = "789100000002";
constexpr char kNaoCadastrado[] = "999999999999";

// A store with three products and the look-ups of March 2024, plus a February file whose
// only row is dated in March: a listing that read it would show "ARQUIVO ERRADO".
class SalaoTest : public LojaJanelas {
protected:
    void SetUp() override {
        LojaJanelas::SetUp();
        struct P {
            const char* codigo;
            // The apostrophe in the description would end a quoted SQL text, so it also shows
            // whether values are bound. The 44 characters of the biscuit's name force the cut at
            // 35 in the product list.
            const char* descricao;
        } produtos[] = {
            {kFeijaoSalao, "FEIJAO D'OURO 1KG"},
            {kArrozSalao, "ARROZ TIPO 1 5KG"},
            {"000000000123", "BISCOITO RECHEADO CHOCOLATE COM MORANGO 140G"},
        };
        for (const P& p : produtos)
            app().mercado().exec(
                "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO) VALUES (?, '0', ?)",
                {QString::fromLatin1(p.codigo), QString::fromLatin1(p.descricao)});
        // The default hours run from 07:00:00 to 21:00:00: rows at 06:59:59 and 21:00:01 miss by
        // one second, those at 07:00:00 and 21:00:00 just fit. The beans of 10 March are written
        // last, so a right order can't come from the file. "S" marks a product that was found, "N"
        // one that was not.
        pesquisas("P032024.mdb",
                  {
                      {kArrozSalao, "4", "ARROZ TIPO 1 5KG", "2024-03-01", "07:00:00", "S"},
                      {kFeijaoSalao, "1", "FEIJAO D'OURO 1KG", "2024-03-05", "06:59:59", "S"},
                      {kFeijaoSalao, "1", "FEIJAO D'OURO 1KG", "2024-03-05", "09:15:00", "N"},
                      {kNaoCadastrado, "0", "", "2024-03-15", "21:00:00", "N"},
                      {kNaoCadastrado, "0", "", "2024-03-15", "21:00:01", "N"},
                      {kArrozSalao, "4", "ARROZ TIPO 1 5KG", "2024-03-16", "10:00:00", "S"},
                      {kFeijaoSalao, "1", "FEIJAO D'OURO 1KG", "2024-03-10", "20:30:00", "S"},
                  });
        pesquisas("P022024.mdb",
                  {{kArrozSalao, "4", "ARQUIVO ERRADO", "2024-03-02", "10:00:00", "S"}});
    }

    struct Pesquisa {
        const char *codigo, *digito, *descricao, *data, *hora, *ok;
    };
    // Creates the file with its table before filling it. The ASSERT returns from this helper
    // alone, so a test can go on with a file that was never made.
    void pesquisas(const QString& arquivo, std::initializer_list<Pesquisa> linhas) {
        Database db;
        ASSERT_TRUE(db.open(store.data(arquivo), Database::Open::Create));
        criarTabelaPesquisa(db);
        for (const Pesquisa& p : linhas)
            db.exec("INSERT INTO PESQUISA (COD_PRODUTO, DIGITO, DESCRICAO, DATA, HORA, OK) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    {p.codigo, p.digito, p.descricao, p.data, p.hora, p.ok});
    }
};

// The column titles of a grid, joined by "|".
QString titulos(const Grid& g) {
    QStringList t;
    for (int c = 1; c <= g.maxCols(); ++c)
        t << g.text(0, c);
    return t.join('|');
}

// Rows as the grid shows them: day/month/year, and a trailing bar for the empty Terminal column. A
// double bar in the last one is the missing description of an unregistered product.
const char* const kFeijaoCedo = "789100000001|1|FEIJAO D'OURO 1KG|05/03/2024|06:59:59|";
const char* const kFeijaoN = "789100000001|1|FEIJAO D'OURO 1KG|05/03/2024|09:15:00|";
const char* const kFeijaoS = "789100000001|1|FEIJAO D'OURO 1KG|10/03/2024|20:30:00|";
const char* const kArrozS = "789100000002|4|ARROZ TIPO 1 5KG|01/03/2024|07:00:00|";
const char* const kArrozDepois = "789100000002|4|ARROZ TIPO 1 5KG|16/03/2024|10:00:00|";
const char* const kNaoCadastradoN = "999999999999|0||15/03/2024|21:00:00|";

// What was typed is filled up with zeros on the right, so "07:3" is 07:30:00, not 07:03:00. A
// one-digit hour is taken only when it stands alone: "7" works and "7:30" does not. Empty text
// takes the given default, and anything that makes no hour gives no value.
TEST_F(SalaoTest, TypedHoursAreCompletedAsTheWindowDoes) {
    struct Caso {
        const char* digitada;
        std::optional<QString> hora;
    } casos[] = {
        {"7", "07:00:00"},      {"07", "07:00:00"},      {"07:", "07:00:00"},
        {"07:3", "07:30:00"},   {"07:30", "07:30:00"},   {"07:30:15", "07:30:15"},
        {"", "21:00:00"},       {"25", std::nullopt},    {"ab", std::nullopt},
        {"7:30", std::nullopt}, {"12:60", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitada);
        EXPECT_EQ(horaPesquisaSalao(c.digitada, "21:00:00"), c.hora);
    }
}

// Each line is a description padded or cut to 35 characters with the code right behind it. The
// fixed width lets codigoDaLinhaSalao get the code back, even when the cut leaves no space between
// the two. The lines are in order of description.
TEST_F(SalaoTest, TheProductListStartsWithTodosAndCutsDescriptionsAt35) {
    const QStringList linhas = linhasProdutosSalao(app().mercado());
    EXPECT_EQ(linhas, (QStringList{"(todos)", "ARROZ TIPO 1 5KG                   789100000002",
                                   "BISCOITO RECHEADO CHOCOLATE COM MOR000000000123",
                                   "FEIJAO D'OURO 1KG                  789100000001"}));
    EXPECT_EQ(codigoDaLinhaSalao(linhas[2]), "000000000123");
    EXPECT_EQ(codigoDaLinhaSalao(linhas[3]), kFeijaoSalao);
}

// Calls consultarSalao directly, so hours, kinds and refusals can be tried without a window. Rows
// come back by code and then by day, and the situation tells an empty period from a wrong request.
TEST_F(SalaoTest, ThePeriodHoursKindAndProductChooseTheLookUps) {
    using T = FiltroSalao::Tipo;
    using S = ResultadoSalao::Situacao;
    const QDate d1(2024, 3, 1), d15(2024, 3, 15);
    struct Caso {
        const char* nome;
        FiltroSalao filtro;
        S situacao;
        QStringList linhas;
    } casos[] = {
        {"every look-up of the period, default hours, in code order",
         {d1, d15, "", "", T::Todos, ""},
         S::Listado,
         {kFeijaoN, kFeijaoS, kArrozS, kNaoCadastradoN}},
        {"not found only",
         {d1, d15, "", "", T::NaoEncontrados, ""},
         S::Listado,
         {kFeijaoN, kNaoCadastradoN}},
        {"found only", {d1, d15, "", "", T::Existentes, ""}, S::Listado, {kFeijaoS, kArrozS}},
        {"one product",
         {d1, d15, "", "", T::Todos, kFeijaoSalao},
         S::Listado,
         {kFeijaoN, kFeijaoS}},
        {"one product found",
         {d1, d15, "", "", T::Existentes, kFeijaoSalao},
         S::Listado,
         {kFeijaoS}},
        {"single-digit hours",
         {d1, d15, "6", "9", T::Todos, ""},
         S::Listado,
         {kFeijaoCedo, kArrozS}},
        {"hours of three and four characters",
         {d1, d15, "06:5", "20:", T::Todos, ""},
         S::Listado,
         {kFeijaoCedo, kFeijaoN, kArrozS}},
        {"an empty end hour is 21:00:00",
         {d1, d15, "21", "", T::Todos, ""},
         S::Listado,
         {kNaoCadastradoN}},
        {"later days",
         {{2024, 3, 16}, {2024, 3, 31}, "", "", T::Todos, ""},
         S::Listado,
         {kArrozDepois}},
        {"no look-up in the period",
         {{2024, 3, 20}, {2024, 3, 31}, "", "", T::Todos, ""},
         S::SemPesquisa,
         {}},
        {"no file for the month",
         {{2024, 4, 1}, {2024, 4, 2}, "", "", T::Todos, ""},
         S::SemPesquisa,
         {}},
        {"days of two months",
         {{2024, 2, 28}, {2024, 3, 2}, "", "", T::Todos, ""},
         S::MesesDiferentes,
         {}},
        {"the same month of another year",
         {{2023, 3, 1}, {2024, 3, 2}, "", "", T::Todos, ""},
         S::MesesDiferentes,
         {}},
        {"an hour that is none", {d1, d15, "ab", "", T::Todos, ""}, S::Erro, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoSalao r = consultarSalao(app().paths(), c.filtro);
        EXPECT_EQ(r.situacao, c.situacao) << r.erro.toStdString();
        QStringList linhas;
        for (const QStringList& l : r.linhas)
            linhas << l.join('|');
        EXPECT_EQ(linhas, c.linhas);
    }
}

// The choice of a product changes which index serves best, so both forms of the query are checked,
// and neither may scan a whole table.
TEST_F(SalaoTest, TheListingSearchesThroughAnIndex) {
    Database db;
    ASSERT_TRUE(db.open(store.data("P032024.mdb")));
    struct Caso {
        const char* produto;
        const char* indice;
    } casos[] = {{"", "PESQUISA_PERIODO"}, {kFeijaoSalao, "PESQUISA_PRODUTO"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        const auto consulta = consultaSalao(
            {{2024, 3, 1}, {2024, 3, 15}, "", "", FiltroSalao::Tipo::NaoEncontrados, c.produto});
        // consultaSalao can return no query, as for hours it can't read, so the result is tested
        // before it is used.
        ASSERT_TRUE(consulta);
        const PlanoConsulta plano = db.plano(consulta->sql, consulta->valores);
        EXPECT_TRUE(plano.indices.contains(c.indice)) << plano.texto.toStdString();
        EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
    }
}

// The window as the operator reaches it from the stock window's menu.
class SalaoJanelaTest : public SalaoTest {
protected:
    void SetUp() override {
        // The base sets up the store and its files first; the menu is mounted on that store, and
        // the window is registered before a test tries to open it.
        SalaoTest::SetUp();
        menu.montar(store, processos);
        registrarJanelasAnalise(app(), processos);
    }
    void TearDown() override { menu.fechar({"SALAO"}); }

    SALAO* abrir() { return menu.abrir<SALAO>("&Relatórios|Consultados no &Salão", "SALAO"); }
    // Writes the two day cells directly, without the keyboard, so any text gets in, including an
    // empty one.
    static void periodo(SALAO* w, const char* de, const char* ate) {
        w->GRID2->setText(1, 1, de);
        w->GRID2->setText(1, 2, ate);
    }

    MenuEstoque menu;
};

// One long pass through the window, where each step builds on the last: the rows listed are the
// rows sorted, and the sorted order decides which rows the printed block holds.
TEST_F(SalaoJanelaTest, ListsSortsPrintsAndLeavesFromTheMenu) {
    SALAO* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Produtos consultas no salão");
    ASSERT_EQ(w->List1->count(), 4);
    EXPECT_EQ(w->List1->item(0)->text(), "(todos)");
    EXPECT_TRUE(w->List1->item(0)->isSelected());
    EXPECT_TRUE(larguraUnica(w->List1->font()));
    EXPECT_EQ(titulos(*w->GRID2), "Data início|Data fim");
    // Both day cells open on the store's current day, and the calendar shows the same one.
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{"10/03/2026|10/03/2026"});
    EXPECT_EQ(titulos(*w->grid3), "Hora início|Hora fim");
    EXPECT_EQ(linhasDaGrade(*w->grid3), QStringList{"07:00|21:00"});
    EXPECT_EQ(w->Calendar1->selectedDate(), QDate(2026, 3, 10));
    EXPECT_TRUE(w->Option1[2]->isChecked());
    EXPECT_EQ(w->Option1[0]->text(), "Produtos não encontrados");
    EXPECT_EQ(w->Option1[1]->text(), "Produtos existentes");
    EXPECT_EQ(titulos(*w->grid1), "Código|D|Descrição do produto|Data|Hora|Terminal");
    EXPECT_EQ(w->Command1[1]->toolTip(), "Selecione para imprimir");

    // A calendar click writes into the active day cell.
    w->GRID2->setActiveCell(1, 2);
    emit w->Calendar1->clicked(QDate(2024, 3, 15));
    w->GRID2->setActiveCell(1, 1);
    emit w->Calendar1->clicked(QDate(2024, 3, 1));
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{"01/03/2024|15/03/2024"});
    EXPECT_TRUE(w->GRID2->hasFocus());

    // The hours still hold their opening values, 07:00 and 21:00, so the rows at 06:59:59 and
    // 21:00:01 stay out.
    w->Command1[0]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{kFeijaoN, kFeijaoS, kArrozS, kNaoCadastradoN}));

    // A title click sorts by that column; the cursor's row is yellow.
    QHeaderView* h = w->grid1->horizontalHeader();
    // Sections count from 0, so section 1 is the D column. The digits then read 0, 1, 1, 4, and
    // the two rows of beans keep the order they had. The 5 pixels put the click inside the title,
    // away from its edge.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{kNaoCadastradoN, kFeijaoN, kFeijaoS, kArrozS}));
    w->grid1->setActiveCell(2, 1);
    EXPECT_EQ(w->grid1->backColor(2, 3), QColor(255, 255, 0));
    // Moving the cursor must also take the colour off the row it left, otherwise yellow rows would
    // pile up.
    w->grid1->setActiveCell(3, 1);
    EXPECT_FALSE(w->grid1->backColor(2, 3).isValid());
    EXPECT_EQ(w->grid1->backColor(3, 3), QColor(255, 255, 0));

    // Printing: every row when none is selected, else the block, under the caption.
    struct Caso {
        std::optional<GridBlock> bloco;
        QStringList dentro, fora;
    } casos[] = {
        {std::nullopt, {"ARROZ TIPO 1 5KG", "09:15:00", "20:30:00", "999999999999"}, {}},
        {GridBlock{2, 1, 3, 6}, {"09:15:00", "20:30:00"}, {"ARROZ TIPO 1 5KG", "999999999999"}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        if (c.bloco) w->grid1->selectBlock(*c.bloco);
        // Each case prints to its own file, so the second can't pass on the text of the first.
        const QString pdf = store.programFolder() + QStringLiteral("/salao%1.pdf").arg(++n);
        w->setDestinoImpressao(pdf);
        w->Command1[1]->click();
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join(';').toStdString();
        // Runs of white space are reduced to single blanks, since the text taken from a PDF may be
        // spaced differently from the grid.
        const QString texto = textoDoPdf(pdf).simplified();
        for (const QString& esperado :
             QStringList{"MERCADO DO TESTE", "Produtos consultas no salão"} + c.dentro)
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
        for (const QString& ausente : c.fora)
            EXPECT_FALSE(texto.contains(ausente)) << ausente.toStdString();
    }

    w->Command1[2]->click();
    EXPECT_EQ(menu.estoqueMostrado, 1);
    // Qt carries out a deleteLater only when the event is delivered. No event loop runs here, so
    // the pending deletions are sent by hand before asking whether the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("SALAO"), nullptr);
}

// A day that is no day, typed into the period, is a warning to mend it, not a program error; a
// long text is not repeated whole.
TEST_F(SalaoJanelaTest, ADayThatIsNoDayIsAWarningOnTheCell) {
    SALAO* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    const struct {
        QString digitado;
        QString mensagem;
    } casos[] = {
        {"abc", "Data inválida: abc"},
        {"31/02/2026", "Data inválida: 31/02/2026"},
        {QString(40, '9'), "Data inválida: " + QString(30, '9') + QChar(0x2026)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        // The messages of the case before are dropped, so the count of one below belongs to this
        // case.
        store.dialogs().clear();
        digitarNaCelula(w->GRID2, 1, 2, c.digitado);
        clicar(w, QStringLiteral("&Listar"));
        ASSERT_EQ(store.dialogs().messages.size(), 1)
            << store.dialogs().texts().join(';').toStdString();
        EXPECT_EQ(store.dialogs().messages[0].text, c.mensagem);
        EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
        // The cursor is back on the cell with the bad day, ready for it to be typed again.
        EXPECT_EQ(w->GRID2->activeCol(), 2);
    }
}

// The terminals' file is only read: a listing leaves its bytes and its journal mode as the
// terminals made them.
TEST_F(SalaoJanelaTest, AListingLeavesTheTerminalsFileAsItWas) {
    const QString arquivo = store.data("P032024.mdb");
    {
        // SQLite keeps the write-ahead mode in the file's header. Setting DELETE first means that
        // an opening which switched the mode would change the bytes compared below. The block ends
        // this connection before the snapshot is taken.
        Database terminais;
        ASSERT_TRUE(terminais.open(arquivo));
        terminais.exec("PRAGMA journal_mode=DELETE");
    }
    const QByteArray antes = conteudoArquivo(arquivo);
    SALAO* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    digitarNaCelula(w->GRID2, 1, 1, "01/03/2024");
    digitarNaCelula(w->GRID2, 1, 2, "15/03/2024");
    clicar(w, QStringLiteral("&Listar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join(';').toStdString();
    // The four rows prove that the file was really read; without them an unchanged file would
    // prove nothing.
    EXPECT_EQ(w->grid1->maxRows(), 4);
    EXPECT_EQ(conteudoArquivo(arquivo), antes);
    EXPECT_FALSE(QFile::exists(arquivo + "-wal"));
}

TEST_F(SalaoJanelaTest, OneProductAKindAndTheHoursNarrowTheList) {
    SALAO* w = abrir();
    ASSERT_TRUE(w);
    periodo(w, "01/03/2024", "15/03/2024");
    w->List1->clearSelection();
    w->List1->item(3)->setSelected(true); // FEIJAO
    w->Option1[0]->setChecked(true);
    w->Command1[0]->click();
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{kFeijaoN});

    // With "(todos)" among the lines selected, every product.
    w->List1->item(0)->setSelected(true);
    w->Command1[0]->click();
    EXPECT_EQ(linhasDaGrade(*w->grid1), (QStringList{kFeijaoN, kNaoCadastradoN}));

    // "6" to an empty end hour: 06:00:00 to 21:00:00.
    w->Option1[2]->setChecked(true);
    w->List1->clearSelection();
    w->List1->item(0)->setSelected(true);
    w->grid3->setText(1, 1, "6");
    w->grid3->setText(1, 2, "");
    w->Command1[0]->click();
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              (QStringList{kFeijaoCedo, kFeijaoN, kFeijaoS, kArrozS, kNaoCadastradoN}));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

// A refused or empty search must clear the old rows, show one message and leave the typed days
// alone, so that the operator can correct them.
TEST_F(SalaoJanelaTest, RefusalsLeaveTheListEmptyAndTheChoicesAsTheyWere) {
    SALAO* w = abrir();
    ASSERT_TRUE(w);
    struct Caso {
        const char *de, *ate;
        const char* mensagem;
    } casos[] = {
        {"28/02/2024", "02/03/2024", "Atenção, só posso pesquisar dentro do mesmo mes do ano."},
        {"01/04/2024", "30/04/2024", "SEM PESQUISA NO PERÍODO"},
        {"20/03/2024", "31/03/2024", "SEM PESQUISA NO PERÍODO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.de);
        // A good search comes first in each round. Its four rows make the later zero mean that the
        // list was emptied, and clearing the messages after it leaves just the refusal to count.
        periodo(w, "01/03/2024", "15/03/2024");
        w->Command1[0]->click();
        ASSERT_EQ(w->grid1->maxRows(), 4);
        store.dialogs().clear();
        periodo(w, c.de, c.ate);
        w->Command1[0]->click();
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        EXPECT_EQ(store.dialogs().messages[0].text, c.mensagem);
        EXPECT_EQ(store.dialogs().messages[0].title, "Pellaro Sistemas");
        EXPECT_EQ(w->grid1->maxRows(), 0);
        EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{QStringLiteral("%1|%2").arg(c.de, c.ate)});
        store.dialogs().clear();
    }

    // An empty day cell is today's.
    periodo(w, "", "");
    w->Command1[0]->click();
    EXPECT_EQ(linhasDaGrade(*w->GRID2), QStringList{"10/03/2026|10/03/2026"});
    EXPECT_EQ(store.dialogs().texts(), QStringList{"SEM PESQUISA NO PERÍODO"});
}

} // namespace
