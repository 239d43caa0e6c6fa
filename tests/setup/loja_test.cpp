/*
 * Builds stores on disk with criarLoja and checks them from two sides: by SQL on the databases it
 * leaves, and by running the program's own start, and once a checkout load, over them. The
 * DemoStoreTest cases share one demo store of 2000 products, made once for the suite, and each
 * opens its own connection to MERCADO.mdb. The other tests make stores of their own, since they
 * compare, refuse, restart or lock them. Small helpers turn query results into lists of text, so
 * that whole tables and schemas are compared with one equality.
 */
#include "common/recording_runner.h"
#include "labels/servico_etiquetas.h"
#include "platform/money.h"
#include "pos/carga_pdv.h"
#include "product/schema.h"
#include "setup/contas_antigas_demo.h"
#include "setup/loja.h"
#include "setup/notas_demo.h"
#include "setup/programa.h"
#include "startup/schema.h"
#include "startup/startup.h"
#include "support/outra_maquina.h"
#include "support/test_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::OutraMaquina;
using kv::test::RecordingRunner;
using kv::test::TestStore;

namespace {

// The date is fixed, so the dates a test expects can be written out and do not depend on the day
// it runs. The drive C: root is left unset; tests that need one set it themselves.
OpcoesLoja opcoesDemoLoja(int produtos = 2000) {
    OpcoesLoja o;
    o.demo = true;
    o.produtos = produtos;
    o.hoje = QDate(2026, 3, 10);
    return o;
}

// Takes the first column only, in the order the SQL gives. A NULL becomes an empty text and keeps
// its place in the list.
QStringList coluna(Database& db, const QString& sql) {
    QStringList valores;
    QSqlQuery q = db.query(sql);
    while (q.next())
        valores << q.value(0).toString();
    return valores;
}

// Every row of a table as text, in a fixed order.
QStringList linhas(Database& db, const QString& sql) {
    // The fixed order comes from the caller's ORDER BY; without one, two equal tables could give
    // different lists.
    QStringList todas;
    QSqlQuery q = db.query(sql);
    while (q.next()) {
        QStringList campos;
        // The fields are counted from the record, so SELECT * takes in columns added to the table
        // later.
        for (int i = 0; i < q.record().count(); ++i)
            campos << q.value(i).toString();
        todas << campos.join('|');
    }
    return todas;
}

// An EAN-13 code is right when its digits, weighted 1, 3, 1, 3 ... from the left, sum to a
// multiple of ten.
bool ean13Certo(const QString& codigo) {
    // The length is settled first, because the loop reads positions 0 to 12 without asking again.
    if (codigo.size() != 13) return false;
    int soma = 0;
    for (int i = 0; i < 13; ++i) {
        if (!codigo.at(i).isDigit()) return false;
        // Positions count from 0, so even ones weigh 1 and odd ones 3. For 7890000000000 the sum
        // is 7 + 24 + 9 = 40 and the code is right; ending in 1 it would give 41 and be refused.
        soma += codigo.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    }
    return soma % 10 == 0;
}

// The store outlives each test, so whatever one test writes to it the next ones find. Only the
// connection db is new for every test.
class DemoStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        store = new TestStore;
        QString erro;
        ASSERT_TRUE(criarLoja(store->programFolder(), opcoesDemoLoja(), &erro))
            << erro.toStdString();
    }
    static void TearDownTestSuite() {
        delete store;
        store = nullptr;
    }
    // A failed open here keeps the test's body from running on a closed database.
    void SetUp() override { ASSERT_TRUE(db.openShared(store->data("MERCADO.mdb"))); }

    static TestStore* store;
    Database db;
};
TestStore* DemoStoreTest::store = nullptr;

TEST_F(DemoStoreTest, StoreStartsForEachOperator) {
    // The fixture's connection is closed first, so the program starts on the store without this
    // test holding it open.
    db.close();
    EXPECT_EQ(Main(store->newApp(), "1x", "PC"), JanelaInicial::Estoque);
    EXPECT_TRUE(store->dialogs().messages.isEmpty())
        << store->dialogs().texts().join("\n").toStdString();
    // This refers to the state of the app just started, so it is read before the next newApp puts
    // another app in its place.
    const RunState& s = store->app().state;
    EXPECT_EQ(s.itens_configuracao.size(), 115);
    EXPECT_EQ(s.item(1), "SUPERMERCADO KAVRON DEMO");
    EXPECT_EQ(s.acesso_estoque, 2);

    EXPECT_EQ(Main(store->newApp(), "1F", "PC"), JanelaInicial::Financeiro);
    EXPECT_TRUE(store->dialogs().messages.isEmpty());

    EXPECT_EQ(Main(store->newApp(), "2x", "PC"), JanelaInicial::Estoque);
    EXPECT_TRUE(store->dialogs().messages.isEmpty());
    // The state is fetched again through store->app(), since the reference taken above belongs to
    // the first operator's start.
    EXPECT_EQ(store->app().state.perfil_operador, "13");
    EXPECT_EQ(store->app().state.programaAlterar(1), "13");
}

TEST_F(DemoStoreTest, ConfigurationDefaults) {
    Database cfg;
    ASSERT_TRUE(cfg.openShared(store->data("CFGTVL20.MDB")));
    const QStringList itens = coluna(cfg, "SELECT VALOR FROM CONFIGURACAO ORDER BY ID");
    // Stops the test if the size is wrong, because the cases below index the list without a bounds
    // check.
    ASSERT_EQ(itens.size(), 115);
    const std::pair<int, QString> casos[] = {{1, "SUPERMERCADO KAVRON DEMO"},
                                             {11, "N"},
                                             {18, "S"},
                                             {29, "C:\\1"},
                                             {43, "S"},
                                             {61, "N"},
                                             {82, "S"},
                                             {57, ""},
                                             {115, ""}};
    // Items are numbered from 1 and the list from 0: with the rows sorted by ID, item 115 stands
    // at index 114.
    for (const auto& [n, valor] : casos)
        EXPECT_EQ(itens.at(n - 1), valor) << n;
    // Every item the program reads is described for whoever edits the table.
    for (int n : {1, 11, 28, 29, 57, 61, 104, 113, 115})
        EXPECT_FALSE(
            cfg.scalar("SELECT DESCRICAO FROM CONFIGURACAO WHERE ID = ?", {n}).toString().isEmpty())
            << n;
}

TEST_F(DemoStoreTest, ProductAndInactiveTablesShareTheirPositions) {
    EXPECT_EQ(db.columns("PRODUTOS"), db.columns("PRODUTOS_INATIVOS"));
    QStringList colunas;
    for (const QString& c : db.columns("PRODUTOS"))
        colunas << c.toUpper();
    // Only the case of the names is evened out. Both comparisons are of ordered lists, so a column
    // with the right name in another position fails too.
    EXPECT_EQ(colunas, colunasProdutos());
}

TEST_F(DemoStoreTest, CatalogueCodesCheckDigitsAndRegisters) {
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS").toInt(), 2000);
    // The loop reads these columns by number, 0 to 9, so a change in their order here must be
    // carried into every q.value below.
    QSqlQuery q = db.query("SELECT COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, SITUACAOTRIBUTARIA, "
                           "PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS");
    QSet<QString> descricoes;
    int errados = 0;
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        SCOPED_TRACE(codigo.toStdString());
        // The table keeps the code's first 12 digits and its check digit in separate columns;
        // joined, they must make a whole EAN-13 code.
        if (codigo.size() != 12 || !ean13Certo(codigo + q.value(1).toString())) ++errados;
        const QString descricao = q.value(2).toString();
        EXPECT_LE(descricao.size(), 40);
        descricoes.insert(descricao);
        EXPECT_TRUE(q.value(3).toString() == "UN" || q.value(3).toString() == "KG");
        // A text that is not a number converts to 0, which the range check below refuses as well.
        const int situacao = q.value(4).toString().toInt();
        EXPECT_TRUE(situacao >= 1 && situacao <= 12);
        const Money custo = Money::fromDb(q.value(5));
        const Money venda = Money::fromDb(q.value(6));
        EXPECT_GT(custo, Money());
        EXPECT_GT(venda, custo);
        // The stock is split between SALAO and DEPOSITO, and the two must add up to the total. The
        // tolerance is for the rounding of doubles.
        EXPECT_NEAR(q.value(8).toDouble() + q.value(9).toDouble(), q.value(7).toDouble(), 1e-9);
    }
    EXPECT_EQ(errados, 0);
    // The set keeps one copy of equal descriptions, so a size of 2000 means that no two products
    // share one.
    EXPECT_EQ(descricoes.size(), 2000);

    // Groups and suppliers are the registers' rows, named as the products name them.
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT GRUPO) FROM PRODUTOS").toInt(), 20);
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT FORNECEDOR) FROM PRODUTOS").toInt(), 10);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS WHERE GRUPO NOT IN "
                        "(SELECT DESCRICAO FROM GRUPOS)")
                  .toInt(),
              0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS WHERE FORNECEDOR NOT IN "
                        "(SELECT FANTASIA FROM FORNECEDORES)")
                  .toInt(),
              0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM GRUPOS").toInt(), 20);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM FORNECEDORES").toInt(), 10);
    // Every tax situation a product holds has its row, with a code for the checkouts.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS WHERE CAST(SITUACAOTRIBUTARIA AS BIGINT) "
                        "NOT IN (SELECT SEQUENCIA FROM ALIQUOTA WHERE CORRESPONDENTE <> '')")
                  .toInt(),
              0);
}

TEST_F(DemoStoreTest, PromotionsAndChangedProducts) {
    const int promocoes =
        db.scalar("SELECT count(*) FROM PRODUTOS WHERE PROMOCAOATIVA = 1").toInt();
    // The bounds are loose: they ask for some promotions, but for few beside the 2000 products.
    EXPECT_GT(promocoes, 5);
    EXPECT_LT(promocoes, 100);
    QSqlQuery q = db.query("SELECT PRECOPROMOCAO, PRECOVENDA, DATAPROMOCAO1, DATAPROMOCAO2, "
                           "INICIOPROMOCAO FROM PRODUTOS WHERE PROMOCAOATIVA = 1");
    while (q.next()) {
        EXPECT_LT(Money::fromDb(q.value(0)), Money::fromDb(q.value(1)));
        EXPECT_GT(Money::fromDb(q.value(0)), Money());
        EXPECT_EQ(q.value(2).toString(), "2026-03-10");
        // Fourteen days after the date given in the options: 10 + 14 = 24 March.
        EXPECT_EQ(q.value(3).toString(), "2026-03-24");
        EXPECT_EQ(q.value(4).toString(), "2026-03-10");
    }
    // A few products changed since the last load, with their labels due; the rest sent.
    const int alterados = db.scalar("SELECT count(*) FROM PRODUTOS WHERE METODO = 1 AND "
                                    "ETIQUETAS = 1 AND IMPRESSO = 0")
                              .toInt();
    EXPECT_GT(alterados, 10);
    // The two counts must fill the catalogue: with 40 changed products, 1960 must have METODO 2. A
    // product with METODO 1 but no label due would be in neither count and break the sum.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS WHERE METODO = 2").toInt(),
              2000 - alterados);
}

TEST(CriarLoja, SameOptionsSameCatalogue) {
    // Two separate folders get the same options, so a value drawn from the clock or from an
    // unseeded random source would show as a difference between the stores.
    TestStore a, b;
    ASSERT_TRUE(criarLoja(a.programFolder(), opcoesDemoLoja(300)));
    ASSERT_TRUE(criarLoja(b.programFolder(), opcoesDemoLoja(300)));
    Database da, dbb;
    ASSERT_TRUE(da.openShared(a.data("MERCADO.mdb")));
    ASSERT_TRUE(dbb.openShared(b.data("MERCADO.mdb")));
    const QString sql = "SELECT * FROM PRODUTOS ORDER BY COD_PRODUTO";
    const QStringList produtos = linhas(da, sql);
    // Two empty lists would also be equal, so the size is checked before the comparison.
    EXPECT_EQ(produtos.size(), 300);
    EXPECT_EQ(produtos, linhas(dbb, sql));
    EXPECT_EQ(linhas(da, "SELECT * FROM FORNECEDORES ORDER BY CODIGO"),
              linhas(dbb, "SELECT * FROM FORNECEDORES ORDER BY CODIGO"));
}

TEST(CriarLoja, RefusesToReplaceAnExistingStore) {
    TestStore store;
    ASSERT_TRUE(criarLoja(store.programFolder(), opcoesDemoLoja(100)));
    QString erro;
    // These options ask for no demo, and such a store has no products. Had the refusal come after
    // a replacement, the count below would be 0 and not 100.
    EXPECT_FALSE(criarLoja(store.programFolder(), OpcoesLoja{}, &erro));
    EXPECT_TRUE(erro.contains("MERCADO.mdb")) << erro.toStdString();
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS").toInt(), 100);

    // Any one of the store's databases is enough to refuse, and nothing else is made.
    TestStore outra;
    Database cfg;
    // Create makes the file, which is then closed, so the second folder holds just this one
    // database when criarLoja looks at it.
    ASSERT_TRUE(cfg.openShared(outra.data("CFGTVL20.MDB"), Database::Open::Create));
    cfg.close();
    EXPECT_FALSE(criarLoja(outra.programFolder(), OpcoesLoja{}, &erro));
    EXPECT_TRUE(erro.contains("CFGTVL20.MDB")) << erro.toStdString();
    // Opened without Create, a database that is not there fails to open, which shows that the
    // refusal came before anything was made.
    for (const char* arquivo : {"MERCADO.mdb", "PROD_MOVIMENTACAO.MDB"})
        EXPECT_FALSE(db.openShared(outra.data(arquivo))) << arquivo;
}

// The demo store's stock window offers "E&xportador", and the catalogue goes from it to the
// checkouts whole.
TEST(CriarLoja, TheDemoStoresCheckoutsLoadIsOnAndGoesThrough) {
    TestStore store;
    ASSERT_TRUE(criarLoja(store.programFolder(), opcoesDemoLoja(300)));
    // The load reads the configuration in app.state, which this start fills, so it has to come
    // first.
    ASSERT_EQ(Main(store.app(), "1x", "PC"), JanelaInicial::Estoque);
    App& app = store.app();
    EXPECT_TRUE(app.state.itemSim(82));
    // Boxes from the start are cleared, so the check at the end speaks of the load alone.
    store.dialogs().clear();
    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app, ModoCarga::Menu);
    EXPECT_TRUE(r.concluida) << r.falha.toStdString();
    EXPECT_EQ(r.produtos, 300);
    // None left behind and 300 sent account for all of the 300 products made above.
    EXPECT_EQ(r.deixados, 0);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
}

// The demo's cash flow holds supplier payments as the payables listing books them, "Pg. :Forn.
// ... Doc.3.1" on account 3.1: no start of the program moves them to another account, also one
// whose repair marker was lost with a restored data folder.
TEST(CriarLoja, StartsKeepTheCashFlowOfAStoreItMade) {
    TestStore store(true);
    OpcoesLoja opcoes = opcoesDemoLoja(300);
    opcoes.driveC = store.driveC();
    QString erro;
    ASSERT_TRUE(store.criarLoja(opcoes, &erro)) << erro.toStdString();
    // The demo's purchases and their payables, as kavron-store --demo adds them.
    ASSERT_TRUE(criarComprasAntigasDemo(store.app().paths(), opcoes.hoje, &erro))
        << erro.toStdString();
    ASSERT_TRUE(criarContasAntigasDemo(store.app().paths(), opcoes.hoje, &erro))
        << erro.toStdString();
    const QString sql = "SELECT ID, DESCRICAO, CODIGO_CONTA, VALOR FROM FLUXO ORDER BY ID";
    QStringList antes;
    {
        // The block ends this connection before the program is started on the same file.
        Database db;
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
        antes = linhas(db, sql);
        // Without such a payment in the cash flow, the comparisons after each start would pass and
        // prove nothing.
        ASSERT_FALSE(antes.filter("Pg. :Forn. ").isEmpty());
    }
    for (int vez = 1; vez <= 2; ++vez) {
        if (vez == 2) {
            // The first start runs with the marker as it stands, the second without it. The
            // removal must succeed, so it also shows that the file was there after the first
            // start; the check at the end of the loop wants it written again.
            ASSERT_TRUE(QFile::remove(store.data("SERVICO.TXT")));
        }
        App& app = store.newApp();
        RecordingRunner processos;
        EtiquetasKavron etiquetas(app);
        montarPrograma(app, processos, etiquetas);
        // The pass stops here if the start fails, since the next line reads the cash flow through
        // the database that the start opened.
        ASSERT_EQ(Main(app, "1x", "PC-01"), JanelaInicial::Estoque) << vez;
        EXPECT_EQ(linhas(app.mercado(), sql), antes) << vez;
        EXPECT_TRUE(QFile::exists(store.data("SERVICO.TXT")));
    }
}

// The store maker makes the schema that start-up would: the first start adds no table and no
// column but the machine's own tables. A start with nothing to add only reads the schema, without
// the store's write lock, so that another machine's long write neither holds it up nor stops it.
TEST(CriarLoja, StartsFindTheSchemaWholeAndTakeNoWriteLockForIt) {
    TestStore store(true);
    OpcoesLoja opcoes;
    opcoes.hoje = QDate(2026, 3, 10);
    opcoes.driveC = store.driveC();
    QString erro;
    ASSERT_TRUE(store.criarLoja(opcoes, &erro)) << erro.toStdString();
    // Every table with its columns, but the per-machine tables of machine "PC-01".
    const auto esquema = [](Database& db) {
        // Each table becomes one line of its name and its columns in their order, in capitals.
        // Sorting the lines makes the result independent of the order in which the database lists
        // its tables, while a moved column still shows.
        QStringList tabelas;
        for (const QString& tabela : db.tables())
            if (!tabela.startsWith("PC0", Qt::CaseInsensitive))
                tabelas << (tabela + ": " + db.columns(tabela).join(',')).toUpper();
        tabelas.sort();
        return tabelas;
    };
    QStringList antes;
    {
        Database db;
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
        antes = esquema(db);
    }
    std::unique_ptr<OutraMaquina> outra;
    // Both are declared outside the loop so that the other machine's transaction stays open
    // through the second start. The transaction comes last and so is destroyed first, while the
    // database it belongs to still exists.
    std::unique_ptr<Transaction> gravando;
    for (int vez = 1; vez <= 2; ++vez) {
        App& app = store.newApp();
        RecordingRunner processos;
        EtiquetasKavron etiquetas(app);
        montarPrograma(app, processos, etiquetas);
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_EQ(Main(app, "1x", "PC-01"), JanelaInicial::Estoque) << vez;
        // A start that waited for the other machine's lock would run past this limit or fail. The
        // first pass has no such lock and shows that the limit is enough for a plain start.
        EXPECT_LT(relogio.elapsed(), 5000) << vez;
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('\n').toStdString();
        EXPECT_EQ(esquema(app.mercado()), antes) << vez;
        // The second start was the one under the lock, so nothing more is set up after it.
        if (vez == 2) break;
        // Another machine saves at length.
        outra = std::make_unique<OutraMaquina>(store);
        gravando = std::make_unique<Transaction>(outra->app.mercado());
        // The condition matches no row, so the store's data stays as it was, yet a write statement
        // inside the open transaction is enough to hold the write lock.
        outra->app.mercado().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 0 WHERE 1 = 0");
    }
    // The lock is let go only here, after the second start has been checked in full.
    gravando->commit();
}

TEST(CriarLoja, StoreWithoutDemoHasEmptyRegistersAndStarts) {
    TestStore store;
    // A program folder without its data folder yet.
    QDir(store.dataFolder()).removeRecursively();
    ASSERT_TRUE(criarLoja(store.programFolder(), OpcoesLoja{}));
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    // A table's name cannot be bound as a parameter, so it is put into the SQL text from this
    // fixed list.
    for (const char* tabela : {"PRODUTOS", "GRUPOS", "FORNECEDORES", "NFISCAL", "FLUXO"})
        EXPECT_EQ(db.scalar(QString("SELECT count(*) FROM %1").arg(tabela)).toInt(), 0) << tabela;
    // The tax table is not left empty like the registers: it has twelve rows, matching the
    // situations 1 to 12 that the demo's products use.
    EXPECT_EQ(coluna(db, "SELECT DESCRICAO FROM ALIQUOTA ORDER BY SEQUENCIA"),
              QStringList(12, "NADA"));
    EXPECT_TRUE(db.tableExists("PADRONIZACAO"));
    Database mov;
    ASSERT_TRUE(mov.openShared(store.data("PROD_MOVIMENTACAO.MDB")));
    EXPECT_TRUE(mov.tableExists("MOVIMENTACAO"));
    // Closed so that the start below has the store's main database without this connection on it.
    db.close();
    EXPECT_EQ(Main(store.app(), "1x", "CAIXA"), JanelaInicial::Estoque);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

} // namespace

// Item 46 names the program folder by its drive-C: path only for the drive C: root the store is
// made for, never for whatever root this machine's environment or home folder would give.
TEST(DemoStoreDriveC, ItemFortySixFollowsTheRootTheStoreIsMadeFor) {
    for (const bool comRaiz : {true, false}) {
        SCOPED_TRACE(comRaiz);
        TestStore store(true);
        OpcoesLoja opcoes = opcoesDemoLoja(50);
        // The test store is made the same way in both passes; only the option differs. In the
        // second pass the root is not passed on, so item 46 must stay empty.
        if (comRaiz) opcoes.driveC = store.driveC();
        QString erro;
        ASSERT_TRUE(criarLoja(store.programFolder(), opcoes, &erro)) << erro.toStdString();
        Database cfg;
        ASSERT_TRUE(cfg.openShared(store.data("CFGTVL20.MDB")));
        // The value is the path as the program writes it, with the drive letter and a closing
        // backslash, and not the folder where this machine really keeps the files.
        EXPECT_EQ(cfg.scalar("SELECT VALOR FROM CONFIGURACAO WHERE ID = 46").toString(),
                  comRaiz ? QStringLiteral("C:\\TORVALE\\") : QString());
    }
}
