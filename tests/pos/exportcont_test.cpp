/*
 * Checks the accounting export at two levels: the export function with its month keys, file name
 * and monthly query, and the window an operator opens from the stock menu. The fixture fills the
 * product table and writes one sales file per month. An export sums the chosen months per product,
 * hands each row to a callback and creates one text file named after the store and the first and
 * last month. A failure must leave an earlier file untouched and nothing partial beside it. The
 * window tests reuse the same data and the same expected file.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "pos/EXPORTCONT.h"
#include "pos/exportacao_contabil.h"
#include "pos/janelas_pos.h"
#include "startup/loja_janelas.h"
#include "stock/menu_estoque.h"
#include "support/arquivos_teste.h"
#include "support/logs_teste.h"
#include "support/operador.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kv;
using namespace kv::test;

namespace {

// Twelve digits without the check digit. The export appends the DIGITO column as stored, so
// 000000000017 with 5 comes out as 0000000000175.
constexpr char kAcucar[] = "000000000017";
constexpr char kBiscoito[] = "000000000024";
constexpr char kQueijo[] = "000000000031";
constexpr char kFeijao[] = "789100000001";

// Truncate lets this replace an existing file, which is how tests spoil a month file. It returns
// void because ASSERT needs that, and a failed ASSERT ends only this helper, not the calling test.
void gravarExportcont(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The expected files beside this test.
QString fixtureExportcont(const QString& nome) {
    return arquivoDeTeste(QStringLiteral("pos/exportcont/") + nome);
}

// Fields not set here keep the defaults of LinhaLog, operacao included, and a line left that way
// is summed as a sale.
LinhaLog vendaExportcont(const QDate& dia, const char* codigo, double quantidade,
                         const char* hora = "10:00:00") {
    LinhaLog l;
    l.data = dia;
    l.hora = QString::fromLatin1(hora);
    l.codigo = QString::fromLatin1(codigo);
    l.quantidade = quantidade;
    return l;
}

// Store "MERCADO" with four products (accents, a description and a group beyond their widths,
// a tax situation without ALIQUOTA row, a weighed product, one never sold in January or March)
// and the month files of January to March 2013.
class ExportContTest : public LojaJanelas {
protected:
    void SetUp() override {
        LojaJanelas::SetUp();
        item(1, QStringLiteral("MERCADO"));
        Database& db = app().mercado();
        // Leaves only sequences 1 and 2, so that the cheese's situation 99 matches no row and its
        // tax text comes out empty.
        db.exec("DELETE FROM ALIQUOTA");
        db.exec("INSERT INTO ALIQUOTA (SEQUENCIA, DESCRICAO) VALUES (1, 'TRIBUTADO 18%'), "
                "(2, 'SUBSTITUICAO TRIBUTARIA ICMS')");
        // Listed out of code order, while the export must deliver them sorted. The beans have a
        // null purchase price, exported as 0.00; prices are in ten-thousandths, so 32000 becomes
        // 3.20.
        struct P {
            const char *codigo, *digito, *descricao, *grupo, *unidade, *situacao;
            QVariant compra, venda;
        } produtos[] = {
            {kFeijao, "0", "FEIJÃO D'OURO 1KG", "GRÃOS", "UN", "01", QVariant(), 74900},
            {kAcucar, "5", "AÇÚCAR REFINADO UNIÃO 1KG", "MERCEARIA", "UN", "1", 32000, 49900},
            {kQueijo, "2", "QUEIJO MUSSARELA KG", "FRIOS", "KG", "99", 299000, 429000},
            {kBiscoito, "9", "BISCOITO RECHEADO CHOCOLATE COM MORANGO 140G",
             "BISCOITOS E BOLACHAS DOCES", "UN", "2", 15000, 27900},
        };
        for (const P& p : produtos)
            db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                    "SITUACAOTRIBUTARIA, PRECOCOMPRA, PRECOVENDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {p.codigo, p.digito, QString::fromUtf8(p.descricao), QString::fromUtf8(p.grupo),
                     p.unidade, p.situacao, p.compra, p.venda});

        const QDate jan(2013, 1, 10), fev(2013, 2, 10), mar(2013, 3, 10);
        // Neither this line nor the one with code 999999999999, which is not in PRODUTOS, may
        // yield a row: the export still counts four products.
        LinhaLog pagamento = vendaExportcont(jan, "", 0);
        pagamento.operacao = 51;
        // January adds up to 2 + 3 = 5 of sugar, 0.345 + 1.2 = 1.545 of cheese and 12 of beans.
        // The sugar sales at the first and the last second of the day must both count.
        gravarLogs(store.data("0113.MDB"), {
                                               vendaExportcont(jan, kAcucar, 2, "00:00:00"),
                                               vendaExportcont(jan, kQueijo, 0.345),
                                               vendaExportcont(jan, kAcucar, 3, "23:59:59"),
                                               vendaExportcont(jan, kFeijao, 12),
                                               vendaExportcont(jan, kQueijo, 1.2),
                                               vendaExportcont(jan, "999999999999", 7),
                                               pagamento,
                                           });
        gravarLogs(store.data("0213.MDB"),
                   {vendaExportcont(fev, kAcucar, 4), vendaExportcont(fev, kBiscoito, 2)});
        gravarLogs(store.data("0313.MDB"),
                   {vendaExportcont(mar, kAcucar, 1), vendaExportcont(mar, kQueijo, 0.5)});
    }

    // Rows reach linhas through the callback during the export. Clearing first keeps the rows of
    // an earlier call in the same test out of the comparison.
    ResultadoExportacaoContabil exportar(const std::array<QString, 3>& meses) {
        linhas.clear();
        return exportarContabil(
            app().paths(), app().mercado(), app().item(1), meses,
            [this](const LinhaExportacaoContabil& l) { linhas << l.textosGrade(); });
    }

    // The quantity column of each product exported, by code with check digit.
    QMap<QString, QString> quantidades() const {
        QMap<QString, QString> q;
        for (const QStringList& l : linhas)
            q.insert(l.at(0), l.at(6));
        return q;
    }

    // Grid texts of the last export, seven to a row: code with digit, description, group, tax
    // text, purchase price, sale price and quantity.
    QList<QStringList> linhas;

public:
    // For the failures made from outside.
    using LojaJanelas::app;
    using LojaJanelas::store;
};

TEST_F(ExportContTest, TheFileIsTheAccountantsLayoutByteForByte) {
    // January typed twice counts twice; the middle month does not name the file.
    const ResultadoExportacaoContabil r = exportar({"01/2013", "01/2013", "03/2013"});
    ASSERT_EQ(r.situacao, ResultadoExportacaoContabil::Situacao::Criado) << r.erro.toStdString();
    EXPECT_EQ(r.arquivo, store.data("MERCADO_0113_0313.TXT"));
    EXPECT_EQ(r.produtos, 4);
    const QByteArray esperado = conteudoArquivo(fixtureExportcont("MERCADO_0113_0313.TXT"));
    // Without this, a missing expected file and an empty export could pass as equal.
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(conteudoArquivo(r.arquivo), esperado);

    // The grid sees each product in code order, the numbers as the file writes them.
    ASSERT_EQ(linhas.size(), 4);
    // Sugar: 5 from January, counted twice, plus 1 from March give 11.000.
    EXPECT_EQ(linhas.at(0), QStringList({"0000000000175", "AÇÚCAR REFINADO UNIÃO 1KG", "MERCEARIA",
                                         "TRIBUTADO 18%", "3.20", "4.99", "11.000"}));
    EXPECT_EQ(linhas.at(2).at(3), "");
    EXPECT_EQ(linhas.at(3).at(4), "0.00");
    // Nothing of the batch is left beside the file.
    EXPECT_EQ(QDir(store.dataFolder()).entryList({"MERCADO_*"}, QDir::Files),
              QStringList({"MERCADO_0113_0313.TXT"}));
}

TEST_F(ExportContTest, EachChosenMonthAddsItsSalesAndAMissingMonthFileAddsNothing) {
    // In the second case March is chosen three times, so its 1 sugar and 0.5 cheese become 3.000
    // and 1.500. In the third only February has a file: December and April add nothing, yet they
    // still form the file name. Products without sales are exported with 0.000.
    struct Caso {
        std::array<QString, 3> meses;
        const char* arquivo;
        QMap<QString, QString> quantidades;
    } casos[] = {
        {{"01/2013", "02/2013", "03/2013"},
         "MERCADO_0113_0313.TXT",
         {{"0000000000175", "10.000"},
          {"0000000000249", "2.000"},
          {"0000000000312", "2.045"},
          {"7891000000010", "12.000"}}},
        {{"03/2013", "03/2013", "03/2013"},
         "MERCADO_0313_0313.TXT",
         {{"0000000000175", "3.000"},
          {"0000000000249", "0.000"},
          {"0000000000312", "1.500"},
          {"7891000000010", "0.000"}}},
        {{"12/2012", "02/2013", "04/2013"},
         "MERCADO_1212_0413.TXT",
         {{"0000000000175", "4.000"},
          {"0000000000249", "2.000"},
          {"0000000000312", "0.000"},
          {"7891000000010", "0.000"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const ResultadoExportacaoContabil r = exportar(c.meses);
        ASSERT_EQ(r.situacao, ResultadoExportacaoContabil::Situacao::Criado)
            << r.erro.toStdString();
        EXPECT_EQ(r.arquivo, store.data(c.arquivo));
        EXPECT_EQ(quantidades(), c.quantidades);
        const QByteArray bytes = conteudoArquivo(r.arquivo);
        // One line per product even when nothing was sold, each two bytes longer than the layout
        // width for its line ending.
        EXPECT_EQ(bytes.size(), 4 * (kTamanhoLinhaContabil + 2));
    }
}

// What the checkouts undid is not sold: two ACUCAR sold and then cancelled at the checkout
// (the cancelled item keeps its quantity, its total below zero), and coupon 8 of checkout 1
// cancelled whole; coupon 8 of checkout 2 and of another day stay sold.
TEST_F(ExportContTest, WhatTheCheckoutsUndidIsNotSold) {
    const QDate mai(2013, 5, 10);
    // Hides the fixture's item() within this test. Totals are in ten-thousandths like the prices:
    // 2 x 49900 = 99800.
    const auto item = [](const QDate& dia, int maquina, const char* codigo, double q, qint64 total,
                         int cupom) {
        LinhaLog l = vendaExportcont(dia, codigo, q);
        l.maquina = maquina;
        l.total = Money::fromDb(total);
        l.cupom = cupom;
        return l;
    };
    LinhaLog cancelado = item(mai, 1, "", 0, 149700, 8);
    cancelado.operacao = 70;
    cancelado.descricao = QStringLiteral("CUPOM CANCELADO");
    // Sugar: 2 sold, 2 taken back and 1 sold leave 1. Biscuits: 3 fall with coupon 8 of checkout
    // 1, and 1 stays from checkout 2. Beans: 2 fall with that same coupon, and 1 stays from the
    // next day, which uses the number 8 again.
    gravarLogs(store.data("0513.MDB"),
               {item(mai, 1, kAcucar, 2, 99800, 7), item(mai, 1, kAcucar, 2, -99800, 7),
                item(mai, 1, kAcucar, 1, 49900, 7), item(mai, 1, kBiscoito, 3, 83700, 8),
                item(mai, 1, kFeijao, 2, 149800, 8), cancelado,
                item(mai, 2, kBiscoito, 1, 27900, 8),
                item(mai.addDays(1), 1, kFeijao, 1, 74900, 8)});
    const ResultadoExportacaoContabil r = exportar({"05/2013", "06/2013", "07/2013"});
    ASSERT_EQ(r.situacao, ResultadoExportacaoContabil::Situacao::Criado) << r.erro.toStdString();
    EXPECT_EQ(quantidades(), (QMap<QString, QString>{{"0000000000175", "1.000"},
                                                     {"0000000000249", "1.000"},
                                                     {"0000000000312", "0.000"},
                                                     {"7891000000010", "1.000"}}));
}

TEST_F(ExportContTest, MonthFieldsMustBeMonthsOfAYear) {
    struct Caso {
        const char* digitado;
        // The key is the month and the last two digits of the year, as in the month file names; no
        // value means the text is refused. Blanks around it are dropped, but the month needs two
        // digits and the year four.
        std::optional<QString> chave;
    } casos[] = {
        {"01/2013", "0113"}, {" 12/1999 ", "1299"}, {"1/2013", {}},   {"13/2013", {}},
        {"00/2013", {}},     {"01-2013", {}},       {"01/13", {}},    {"", {}},
        {"ab/cdef", {}},     {"01/2013x", {}},      {"01/20131", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(chaveMesContabil(QString::fromLatin1(c.digitado)), c.chave) << c.digitado;

    // The field is named and nothing is written.
    for (int campo = 0; campo < 3; ++campo) {
        // Rebuilt on each pass so that only one field is wrong; campo must then give its index,
        // counted from 0.
        std::array<QString, 3> meses{"01/2013", "02/2013", "03/2013"};
        meses[size_t(campo)] = "13/2013";
        const ResultadoExportacaoContabil r = exportar(meses);
        EXPECT_EQ(r.situacao, ResultadoExportacaoContabil::Situacao::MesInvalido);
        EXPECT_EQ(r.campo, campo);
    }
    EXPECT_TRUE(QDir(store.dataFolder()).entryList({"MERCADO_*"}, QDir::AllEntries).isEmpty());
}

TEST_F(ExportContTest, TheFileNameKeepsTheStoreNameWithinTheDataFolder) {
    const Paths& p = app().paths();
    EXPECT_EQ(caminhoExportacaoContabil(p, "MERCADO", "0113", "0313"),
              store.data("MERCADO_0113_0313.TXT"));
    // Blanks at the ends are dropped, and colons, slashes and backslashes become underscores. A
    // name with parent-folder steps therefore stays a single file name inside the data folder.
    EXPECT_EQ(caminhoExportacaoContabil(p, " LOJA 2: A/B ", "1212", "0213"),
              store.data("LOJA 2_ A_B_1212_0213.TXT"));
    EXPECT_EQ(caminhoExportacaoContabil(p, "..\\..\\X", "0113", "0313"),
              store.data(".._.._X_0113_0313.TXT"));
    // A store without a name still gets a name that says what the file is.
    for (const char* semNome : {"", "   ", "."})
        EXPECT_EQ(caminhoExportacaoContabil(p, semNome, "0113", "0313"),
                  store.data("CONTABIL_0113_0313.TXT"))
            << semNome;
}

// What goes wrong before the file is whole, and a part of the reason the message gives.
struct Falha {
    // Becomes the end of the test's name, so it must be unique and free of blanks and punctuation.
    const char* nome;
    // Runs after SetUp and after the old export was written, just before the export that has to
    // fail.
    std::function<void(ExportContTest&)> estragar;
    const char* erro;
};

class ExportContFalhaTest : public ExportContTest, public ::testing::WithParamInterface<Falha> {};

// The old file stands under the very name this export would use. After the failure it must keep
// its bytes and be the only file starting with MERCADO_, which rules out leftovers from writing.
TEST_P(ExportContFalhaTest, IsReportedAndKeepsTheOldFile) {
    const QString exportacao = store.data("MERCADO_0113_0313.TXT");
    gravarExportcont(exportacao, "ARQUIVO ANTERIOR\r\n");
    GetParam().estragar(*this);
    const ResultadoExportacaoContabil r = exportar({"01/2013", "02/2013", "03/2013"});
    EXPECT_EQ(r.situacao, ResultadoExportacaoContabil::Situacao::Erro);
    EXPECT_TRUE(r.erro.contains(QString::fromLatin1(GetParam().erro), Qt::CaseInsensitive))
        << r.erro.toStdString();
    EXPECT_EQ(conteudoArquivo(exportacao), "ARQUIVO ANTERIOR\r\n");
    EXPECT_EQ(QDir(store.dataFolder()).entryList({"MERCADO_*"}, QDir::Files),
              QStringList({"MERCADO_0113_0313.TXT"}));
}

// A missing month file adds nothing, but one that exists and cannot be read is an error: here
// March is first no database at all, then a database without LOGS. The third case breaks the main
// database, where the tax texts come from.
INSTANTIATE_TEST_SUITE_P(
    Falhas, ExportContFalhaTest,
    ::testing::Values(
        Falha{"MesQueNaoEBanco",
              [](ExportContTest& t) {
                  gravarExportcont(t.store.data("0313.MDB"), QByteArray(4096, 'x'));
              },
              "not a database"},
        Falha{"MesSemLogs",
              [](ExportContTest& t) {
                  // Removed first, so that Create starts a new database instead of meeting the one
                  // SetUp filled.
                  QFile::remove(t.store.data("0313.MDB"));
                  Database vazio;
                  ASSERT_TRUE(vazio.open(t.store.data("0313.MDB"), Database::Open::Create));
                  vazio.exec("CREATE TABLE OUTRA (X INTEGER)");
              },
              "LOGS"},
        Falha{"AliquotasIlegiveis",
              [](ExportContTest& t) { t.app().mercado().exec("DROP TABLE ALIQUOTA"); },
              "aliquota"}),
    [](const ::testing::TestParamInfo<Falha>& info) { return std::string(info.param.nome); });

TEST_F(ExportContTest, AFileThatCannotTakeItsPlaceIsReported) {
    // A folder stands where the file goes: the rename fails after every line was written.
    const QString lugar = store.data("MERCADO_0113_0313.TXT");
    // The inner folder keeps the blocking folder from being empty, so a rename cannot simply
    // replace it, and it shows afterwards that the folder was left alone.
    ASSERT_TRUE(QDir().mkpath(lugar + "/dentro"));
    const ResultadoExportacaoContabil r = exportar({"01/2013", "02/2013", "03/2013"});
    EXPECT_EQ(r.situacao, ResultadoExportacaoContabil::Situacao::Erro);
    EXPECT_FALSE(r.erro.isEmpty());
    EXPECT_TRUE(QFileInfo(lugar + "/dentro").isDir());
    EXPECT_EQ(
        QDir(store.dataFolder()).entryList({"MERCADO_*"}, QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList({"MERCADO_0113_0313.TXT"}));
}

TEST_F(ExportContTest, AMonthIsSummedInOneGroupedPassOverTheTable) {
    Database mes;
    ASSERT_TRUE(mes.open(store.data("0113.MDB")));
    // The two parameters are the first and last second of a day. A single LOGS entry means the
    // table is walked once, and a second scan would add another. Checking the plan tests the shape
    // of the query, however little data the file holds.
    const PlanoConsulta plano =
        mes.plano(QString::fromLatin1(kVendasDoMes), {"00:00:00", "23:59:59"});
    EXPECT_EQ(plano.varreduras, QStringList({"LOGS"})) << plano.texto.toStdString();
    EXPECT_EQ(plano.indices, QStringList({"LOGS_TOTAIS"})) << plano.texto.toStdString();
}

// The window as the operator reaches it from the stock window's menu.
class ExportContJanelaTest : public ExportContTest {
protected:
    void SetUp() override {
        // The base creates the app and the data, so it comes first. The windows are registered in
        // processos before the menu that opens them is built from it.
        ExportContTest::SetUp();
        app().state.nivel_operador = 2;
        item(77, QStringLiteral("S"));
        registrarJanelasPos(app(), processos);
        menu.montar(store, processos);
    }
    // GoogleTest calls this even after a failed ASSERT, so the window does not stay open. It also
    // runs when the test has already closed the window.
    void TearDown() override { menu.fechar({"EXPORTCONT"}); }

    EXPORTCONT* abrir() {
        return menu.abrir<EXPORTCONT>("&Diversos|E&xportar para contabilidade", "EXPORTCONT");
    }

    MenuEstoque menu;
};

TEST_F(ExportContJanelaTest, CreatesTheFileShowsTheProductsAndLeavesFromTheMenu) {
    EXPORTCONT* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Exportador/Importador contábil");
    QStringList iniciais;
    for (QLineEdit* t : w->Text2)
        iniciais << t->text();
    EXPECT_EQ(iniciais, QStringList({"01/2013", "02/2013", "03/2013"}));
    int rotulos = 0;
    for (const QLabel* l : w->findChildren<QLabel*>())
        rotulos += l->text() == "Mes/ano";
    EXPECT_EQ(rotulos, 3);
    EXPECT_EQ(w->Command1[0]->text(), "&Criar arquivo");
    EXPECT_EQ(w->Command1[1]->text(), "&Sair");
    EXPECT_EQ(w->GRID1->maxCols(), 7);

    // January, January, March is the choice behind the expected file.
    w->Text2[1]->setText("01/2013");
    // Runs while the message is shown: the wait cursor must already be gone by then, not just
    // after the click returns.
    store.dialogs().aoMostrar = [](const Dialogs::Message&) {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    };
    w->Command1[0]->click();
    const QString arquivo = store.data("MERCADO_0113_0313.TXT");
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.at(0);
    EXPECT_EQ(m.text, "PRONTO, O ARQUIVO CRIADO É ESTE:" + QDir::toNativeSeparators(arquivo));
    EXPECT_EQ(m.title, "");
    EXPECT_EQ(m.icon, Dialogs::Icon::None);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(conteudoArquivo(arquivo),
              conteudoArquivo(fixtureExportcont("MERCADO_0113_0313.TXT")));
    ASSERT_EQ(w->GRID1->maxRows(), 4);
    EXPECT_EQ(w->GRID1->text(4, 1), "7891000000010");
    EXPECT_EQ(w->GRID1->text(4, 7), "24.000");
    EXPECT_EQ(w->GRID1->text(2, 2), "BISCOITO RECHEADO CHOCOLATE COM MORANGO 140G");

    // A field that is no month: refused, the grid left empty, the field chosen.
    store.dialogs().clear();
    w->Text2[2]->setText("3/2013");
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text, "Digite o mês e o ano como MM/AAAA!");
    // The four rows of the previous run must go even though this one stops at the month check.
    EXPECT_EQ(w->GRID1->maxRows(), 0);
    EXPECT_EQ(w->GRID1->text(1, 1), "");
    EXPECT_EQ(QApplication::focusWidget(), w->Text2[2]);

    // A month file that cannot be read: the error, no rows, the file of the last run kept.
    store.dialogs().clear();
    w->Text2[2]->setText("03/2013");
    gravarExportcont(store.data("0213.MDB"), QByteArray(4096, 'x'));
    // The middle month is not part of the file name, so this failing run aims at the file made
    // above, whose bytes must still be those of the first run.
    w->Text2[1]->setText("02/2013");
    w->Command1[0]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.at(0).text.startsWith("Ocorreu o erro: "));
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Critical);
    EXPECT_EQ(w->GRID1->maxRows(), 0);
    EXPECT_EQ(conteudoArquivo(arquivo),
              conteudoArquivo(fixtureExportcont("MERCADO_0113_0313.TXT")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    w->Command1[1]->click();
    EXPECT_EQ(menu.estoqueMostrado, 1);
    // Qt holds back deferred deletions until an event loop runs, and this test runs none. Sending
    // them here lets the window go before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("EXPORTCONT"), nullptr);
}

// The operator's path: the menu, a month typed over the first one shown, "Criar arquivo".
TEST_F(ExportContJanelaTest, OperatorTypesTheMonthsAndCreatesTheFile) {
    // Here the window is reached by its captions without ampersands and then fetched by name. The
    // cast gives null for a window of another type, which the ASSERT catches.
    escolherMenu(&menu.estoque(), {"Diversos", "Exportar para contabilidade"});
    auto* w = qobject_cast<EXPORTCONT*>(app().windows().loaded("EXPORTCONT"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCaixa(w->Text2[1], "01/2013");
    clicar(w, "&Criar arquivo");
    const QString arquivo = store.data("MERCADO_0113_0313.TXT");
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"PRONTO, O ARQUIVO CRIADO É ESTE:" + QDir::toNativeSeparators(arquivo)});
    EXPECT_EQ(conteudoArquivo(arquivo),
              conteudoArquivo(fixtureExportcont("MERCADO_0113_0313.TXT")));
    ASSERT_EQ(w->GRID1->maxRows(), 4);
    EXPECT_EQ(w->GRID1->text(4, 7), "24.000");
}

} // namespace
