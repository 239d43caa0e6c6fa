/*
 * Creates demo stores on files or on a PostgreSQL server, moves file stores to the server, and
 * checks the results row by row. The helper ler turns a whole database into a map from table name
 * to columns and sorted row texts, a form in which two engines, or one store before and after a
 * move, can be compared directly. The MudancaTest fixture prepares a fresh file store for each
 * move test, and the test itself adds the server database when it needs it. The last two tests
 * look at the server side: the sort order a store accepts and the reuse of closed sessions.
 */
#include "common/recording_runner.h"
#include "gerador/gerador_vendas.h"
#include "platform/db.h"
#include "product/janelas_produto.h"
#include "product/pproduto.h"
#include "setup/cotacoes_demo.h"
#include "setup/fotos_estoque_demo.h"
#include "setup/loja.h"
#include "setup/mudanca.h"
#include "setup/precos_demo.h"
#include "startup/startup.h"
#include "support/etiquetas_registradas.h"
#include "support/servidor_teste.h"
#include "support/test_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace kv;
using kv::test::BancoNoServidor;
using kv::test::Bancos;
using kv::test::TestStore;

namespace {

// The databases checked for each store, by file name. On the server each one is a schema, whose
// name esquemaDoArquivo derives from this name.
const char* const kArquivos[] = {"MERCADO.mdb", "CFGTVL20.MDB", "PROD_MOVIMENTACAO.MDB"};

// The date is fixed so that two stores made from the same options can be compared row for row, and
// so that literal dates in the tests stay valid.
OpcoesLoja opcoesDemoServidor(int produtos) {
    OpcoesLoja o;
    o.demo = true;
    o.produtos = produtos;
    o.hoje = QDate(2026, 3, 10);
    return o;
}

// A value as text that reads the same from both engines.
QString texto(const QSqlQuery& q, int i) {
    // NULL gets its own mark, because toString would turn it into an empty text and a lost NULL
    // would then look like "".
    if (q.isNull(i)) return QStringLiteral("<NULL>");
    const QVariant v = q.value(i);
    // Seventeen significant digits are enough to tell any two doubles apart, so a value that
    // changed in its last bit still shows as a difference.
    if (v.metaType().id() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

// Every table of a database: its columns (lower case) and its rows as sorted texts.
struct Conteudo {
    QStringList colunas;
    QStringList linhas;
    // Column order counts as well as names, since both members are ordered lists.
    bool operator==(const Conteudo&) const = default;
};
using Banco = std::map<QString, Conteudo>;

// Reads the given columns in the given order, so the caller decides what is compared; columns of
// the table that are not in the list are ignored.
QStringList linhasOrdenadas(Database& db, const QString& tabela, const QStringList& colunas) {
    QStringList todas;
    QStringList nomes;
    for (const QString& c : colunas)
        nomes << quoteIdentifier(c);
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2")
                               .arg(nomes.join(QStringLiteral(", ")), quoteIdentifier(tabela)));
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < colunas.size(); ++i)
            campos << texto(q, i);
        // The separator keeps field borders visible: without it the rows ("a", "bc") and ("ab",
        // "c") would give the same text.
        todas << campos.join(QChar(0x1f));
    }
    // The query has no ORDER BY, and the engines may return rows in different orders. Sorting the
    // finished texts removes that difference, while duplicate rows still count.
    todas.sort();
    return todas;
}

Banco ler(Database& db) {
    Banco banco;
    for (const QString& tabela : db.tables()) {
        // Lower case makes the table names of both engines meet under the same key.
        Conteudo& c = banco[tabela.toLower()];
        for (const QString& coluna : db.columns(tabela))
            c.colunas << coluna.toLower();
        c.linhas = linhasOrdenadas(db, tabela, c.colunas);
    }
    return banco;
}

// Whether the store's databases exist on the server, as schemas.
int esquemasNoServidor(const ServidorBanco& servidor) {
    int n = 0;
    for (const char* arquivo : kArquivos) {
        Database db;
        // Opened without Open::Create, so a schema that is missing counts as 0 instead of being
        // made by the check itself.
        n += db.openServer(servidor, esquemaDoArquivo(QString::fromLatin1(arquivo)),
                           QString::fromLatin1(arquivo))
                 ? 1
                 : 0;
    }
    return n;
}

TEST(LojaNoServidor, StartsForBothOperatorsAndOpensTheProductRecord) {
    KV_PRECISA_SERVIDOR();
    BancoNoServidor banco;
    TestStore store(Bancos::Arquivos);
    OpcoesLoja opcoes = opcoesDemoServidor(50);
    opcoes.servidor = banco.servidor();
    QString erro;
    ASSERT_TRUE(criarLoja(store.programFolder(), opcoes, &erro)) << erro.toStdString();
    ASSERT_TRUE(lerServidorBanco(store.dataFolder()));
    EXPECT_EQ(descreverServidor(*lerServidorBanco(store.dataFolder())),
              descreverServidor(banco.servidor()));
    // With a server in the options no local database file may appear, or the store would have its
    // data in two places.
    for (const char* arquivo : kArquivos)
        EXPECT_FALSE(QFile::exists(store.data(QString::fromLatin1(arquivo)))) << arquivo;
    EXPECT_EQ(esquemasNoServidor(banco.servidor()), 3);

    EXPECT_EQ(Main(store.newApp(), "2x", "PC"), JanelaInicial::Estoque);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join("\n").toStdString();
    EXPECT_EQ(store.app().state.perfil_operador, "13");
    App& app = store.newApp();
    ASSERT_EQ(Main(app, "1x", "PC"), JanelaInicial::Estoque);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    ASSERT_TRUE(app.mercado().onServer());

    QSqlQuery produto = app.mercado().query(
        "SELECT COD_PRODUTO, DESCRICAO FROM PRODUTOS ORDER BY COD_PRODUTO LIMIT 1");
    ASSERT_TRUE(produto.next());
    const QString codigo = produto.value(0).toString();
    // Static, so that both objects outlive this test's App and the windows registered with them.
    static EtiquetasRegistradas etiquetas;
    static kv::test::RecordingRunner processos;
    registrarJanelasProduto(app, processos, etiquetas);
    // An empty widget stands in for the stock window, which this test does not look at.
    app.windows().add(QStringLiteral("Estoque"), [] { return new QWidget; });
    app.state.modo_pesquisa = 1;
    app.state.modo_abertura = 0;
    app.windows().show(QStringLiteral("pproduto"));
    auto* ficha = app.windows().get<pproduto>(QStringLiteral("pproduto"));
    ASSERT_NE(ficha, nullptr);
    // A field takes the keyboard focus only in an active window, so the wait has to come before
    // setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ficha));
    const auto campo = [ficha](int i) {
        return ficha->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(i));
    };
    campo(0)->setFocus();
    QTest::keyClicks(campo(0), codigo);
    QTest::keyClick(campo(0), Qt::Key_Return);
    // Return in field 0 looks the typed code up, and field 2 must then show the description
    // without its surrounding blanks.
    EXPECT_EQ(campo(2)->text(), produto.value(1).toString().trimmed());
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    app.windows().unload(QStringLiteral("pproduto"));
    // The record goes now, while the App it works on is still there: deleted by a later test's
    // event loop it would be a window of an App gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The demo's bulk writers batch their rows on both engines; the rows must come out the same.
TEST(LojaNoServidor, ADemoStoreHoldsTheSameRowsAsOnFiles) {
    KV_PRECISA_SERVIDOR();
    BancoNoServidor banco;
    TestStore arquivos(Bancos::Arquivos);
    TestStore servidor(Bancos::Arquivos);
    OpcoesLoja opcoes = opcoesDemoServidor(230);
    // Captures opcoes by reference, so setting opcoes.servidor between the two calls is all that
    // separates the second store from the first.
    const auto criar = [&opcoes](TestStore& store) {
        QString erro;
        ASSERT_TRUE(criarLoja(store.programFolder(), opcoes, &erro)) << erro.toStdString();
        const Paths& paths = store.app().paths();
        // Three weeks of two checkouts' sales: the window of the minimum quantities.
        gerador::OpcoesVendas vendas;
        // From 2026-02-17 to 2026-03-09, both included: 21 days that end the day before the
        // store's today.
        vendas.inicio = opcoes.hoje.addDays(-21);
        vendas.fim = opcoes.hoje.addDays(-1);
        vendas.caixas = 2;
        vendas.cuponsPorCaixaDia = 5;
        Database mercado;
        ASSERT_TRUE(mercado.openShared(store.data("MERCADO.mdb")));
        ASSERT_TRUE(gerador::gerarVendas(paths, mercado, vendas, &erro)) << erro.toStdString();
        mercado.close();
        ASSERT_TRUE(criarPrecosDemo(paths, opcoes.hoje, &erro)) << erro.toStdString();
        ASSERT_TRUE(criarCotacoesDemo(paths, opcoes.hoje, &erro)) << erro.toStdString();
        // Comes after the sales are generated, because the minimum quantities are worked out from
        // them.
        ASSERT_TRUE(calcularQuantidadesMinimasDemo(paths, opcoes.hoje, &erro))
            << erro.toStdString();
    };
    criar(arquivos);
    // The first store is already made on files by now; from here on the same options create on the
    // server.
    opcoes.servidor = banco.servidor();
    criar(servidor);

    Database deArquivo, doServidor;
    // Both stores are opened by the same kind of path. Which engine answers depends on the data
    // folder, and the onServer check below makes sure two file stores are not compared.
    ASSERT_TRUE(deArquivo.openShared(arquivos.data("MERCADO.mdb")));
    ASSERT_TRUE(doServidor.openShared(servidor.data("MERCADO.mdb")));
    ASSERT_TRUE(doServidor.onServer());
    const Banco esperado = ler(deArquivo);
    // Every writer changed above had rows to write.
    for (const char* tabela : {"saidas", "desempenho", "todososprecos", "mediacusto"})
        EXPECT_GT(esperado.at(tabela).linhas.size(), 60) << tabela;
    EXPECT_EQ(deArquivo.scalar("SELECT COUNT(*) FROM PRODUTOS WHERE CLIENTE_MAIS > 0").toInt(), 23);
    // The minimum quantities follow the sales: none for what did not sell.
    EXPECT_GT(deArquivo.scalar("SELECT COUNT(*) FROM PRODUTOS WHERE ESTOQUEMINIMO = 0").toInt(),
              100);
    EXPECT_GT(deArquivo.scalar("SELECT COUNT(*) FROM PRODUTOS WHERE ESTOQUEMINIMO > 0").toInt(),
              30);
    const Banco obtido = ler(doServidor);
    // With equal sizes, finding each expected table in the loop below also proves that the server
    // has no extra one.
    ASSERT_EQ(obtido.size(), esperado.size());
    for (const auto& [tabela, conteudo] : esperado)
        EXPECT_EQ(obtido.at(tabela), conteudo) << tabela.toStdString();
}

// A one-machine demo store with what later versions and other subsystems leave in its files:
// a table the schema functions do not make, a column they lack, journal rows.
class MudancaTest : public ::testing::Test {
protected:
    void SetUp() override {
        KV_PRECISA_SERVIDOR();
        QString erro;
        ASSERT_TRUE(criarLoja(store.programFolder(), opcoesDemoServidor(300), &erro))
            << erro.toStdString();
        Database db;
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
        ASSERT_FALSE(db.onServer());
        db.exec("CREATE TABLE EXTRA_TESTE (ID INTEGER PRIMARY KEY, NOME TEXT NOT NULL DEFAULT "
                "'X', VALOR REAL, QTD INTEGER, CODIGO TEXT UNIQUE, QUANDO DATE)");
        // An index on an expression rather than on a plain column, which has to be carried over as
        // an expression.
        db.exec("CREATE INDEX EXTRA_TESTE_NOME ON EXTRA_TESTE (UPPER(NOME))");
        // Values that a careless copy would change: accented text, an empty text beside NULLs,
        // 0.1, 1e300, and 9007199254740993, which is 2^53 + 1 and would become 9007199254740992 if
        // it passed through a double. The IDs have gaps and end at 7, which the key check after
        // the move relies on.
        const QVariantList linhas[] = {
            {1, QString::fromUtf8("AÇÚCAR ção"), 0.1, 9007199254740993LL, "a", "2026-03-10"},
            {5, QString(""), QVariant(), -3, "b", QVariant()},
            {7, "x", 1e300, QVariant(), QVariant(), "2026-01-31"},
        };
        for (const QVariantList& l : linhas)
            db.exec("INSERT INTO EXTRA_TESTE (ID, NOME, VALOR, QTD, CODIGO, QUANDO) VALUES (?, ?, "
                    "?, ?, ?, ?)",
                    l);
        db.addColumn("PRODUTOS", "COLUNA_NOVA", "TEXT");
        // Only rows with PROMOCAOATIVA = 1 get a value; the others keep what adding the column
        // gave them.
        db.exec("UPDATE PRODUTOS SET COLUNA_NOVA = DESCRICAO WHERE PROMOCAOATIVA = 1");
        Database mov;
        ASSERT_TRUE(mov.openShared(store.data("PROD_MOVIMENTACAO.MDB")));
        // A double holds 2.5 exactly but not 0.3 or 2.2, so this row would show digits lost on the
        // way.
        mov.exec("INSERT INTO MOVIMENTACAO (DATA_MOVIMENTO, COD_PRODUTO, QTD_ANTERIOR, "
                 "QTD_MOVIMENTO, QTD_FINAL, OPERADOR) VALUES ('2026-03-09', '7891234', 2.5, "
                 "0.3, 2.2, '1<GERENTE>')");
        mov.exec("INSERT INTO MOVIMENTACAO (DATA_MOVIMENTO, COD_PRODUTO, QTD_ANTERIOR) VALUES "
                 "('2026-03-09', '7891234', 2.5)");
    }

    // Every table of every shared database, read from the files.
    std::map<QString, Banco> lerArquivos(const QString& sufixo = {}) {
        std::map<QString, Banco> bancos;
        for (const char* arquivo : kArquivos) {
            Database db;
            // Uses open on the exact path, not openShared, which goes to the server once the store
            // has moved. EXPECT is used because a gtest ASSERT cannot stand in a function that
            // returns a value.
            EXPECT_TRUE(db.open(store.data(QString::fromLatin1(arquivo) + sufixo))) << arquivo;
            // The key leaves the suffix out, so a reading of the renamed files compares directly
            // with one taken before the move.
            bancos[arquivo] = ler(db);
        }
        return bancos;
    }

    TestStore store{Bancos::Arquivos};
    // Empty until a test calls emplace, so SetUp always builds its store on files. Being declared
    // after the store, it is destroyed first.
    std::optional<BancoNoServidor> banco;
};

TEST_F(MudancaTest, EveryRowMovesAndTheStoreStartsOnTheServer) {
    const std::map<QString, Banco> antes = lerArquivos();
    // Makes sure the reading taken as reference really holds the products, since two empty
    // readings would also be equal.
    ASSERT_EQ(antes.at("MERCADO.mdb").at("produtos").linhas.size(), 300);
    banco.emplace();
    QString erro;
    ResultadoMudanca resultado;
    ASSERT_TRUE(moverLojaParaServidor(store.programFolder(), banco->servidor(), &erro, &resultado))
        << erro.toStdString();
    EXPECT_GT(resultado.linhas, 300);

    // The connection file names the server; the files are aside, whole, not deleted.
    const auto ini = lerServidorBanco(store.dataFolder());
    ASSERT_TRUE(ini);
    EXPECT_EQ(descreverServidor(*ini), descreverServidor(banco->servidor()));
    EXPECT_EQ(ini->usuario, banco->servidor().usuario);
    for (const char* arquivo : kArquivos) {
        const QString nome = QString::fromLatin1(arquivo);
        EXPECT_FALSE(QFile::exists(store.data(nome))) << arquivo;
        // SQLite's write-ahead log can hold committed rows that are not in the main file yet, so
        // none may be left behind under the old name.
        EXPECT_FALSE(QFile::exists(store.data(nome + "-wal"))) << arquivo;
        EXPECT_TRUE(QFile::exists(store.data(nome + ".no-servidor"))) << arquivo;
    }
    EXPECT_EQ(lerArquivos(".no-servidor"), antes);

    // Every table of every file, with every row, on the server.
    for (const auto& [arquivo, tabelas] : antes) {
        Database db;
        // The path names a file that is gone from the folder; openShared must follow the
        // connection file to the server instead.
        ASSERT_TRUE(db.openShared(store.data(arquivo))) << db.lastError().toStdString();
        ASSERT_TRUE(db.onServer());
        for (const auto& [tabela, conteudo] : tabelas) {
            ASSERT_TRUE(db.tableExists(tabela)) << tabela.toStdString();
            // Reads only the columns the file had, so a table on the server may have more of them
            // without failing here. The demo comparison above is stricter.
            EXPECT_EQ(linhasOrdenadas(db, tabela, conteudo.colunas), conteudo.linhas)
                << arquivo.toStdString() << " " << tabela.toStdString();
        }
    }

    // The table the schema functions do not make keeps its key, index, uniqueness and default.
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    // The search repeats the index's expression, UPPER(NOME), since an index on an expression
    // serves only queries that use the same one.
    EXPECT_TRUE(db.plano("SELECT ID FROM EXTRA_TESTE WHERE UPPER(NOME) = UPPER(?)", {"x"})
                    .indices.contains("EXTRA_TESTE_NOME"));
    // Gives neither ID nor NOME, so the key must come from the server's counter and the name from
    // the copied default.
    db.exec("INSERT INTO EXTRA_TESTE (CODIGO) VALUES ('c')");
    // The code 'a' already belongs to the copied row with ID 1.
    EXPECT_THROW(db.exec("INSERT INTO EXTRA_TESTE (CODIGO) VALUES ('a')"), DbError);
    // The highest copied ID was 7, so the new row gets 8, with the default X as its name. It comes
    // last because the texts "1", "5", "7" and "8" sort in that order.
    EXPECT_EQ(linhasOrdenadas(db, "EXTRA_TESTE", {"id", "nome"}).last(), QStringLiteral("8\x1fX"));
    // Keys go on past the copied ones.
    Database cfg;
    ASSERT_TRUE(cfg.openShared(store.data("CFGTVL20.MDB")));
    cfg.exec("INSERT INTO CONFIGURACAO (VALOR) VALUES ('novo')");
    EXPECT_EQ(cfg.scalar("SELECT ID FROM CONFIGURACAO WHERE VALOR = 'novo'").toLongLong(), 116);

    EXPECT_EQ(Main(store.newApp(), "1x", "PC"), JanelaInicial::Estoque);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_TRUE(store.app().mercado().onServer());
}

TEST_F(MudancaTest, NotMovedTwice) {
    banco.emplace();
    ASSERT_TRUE(moverLojaParaServidor(store.programFolder(), banco->servidor()));
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    // Makes the server differ from the files set aside. A second copy would bring these products
    // back, and the count further down would show it.
    db.exec("DELETE FROM PRODUTOS WHERE PROMOCAOATIVA = 1");
    const int produtos = db.scalar("SELECT count(*) FROM PRODUTOS").toInt();
    const std::map<QString, Banco> aparte = lerArquivos(".no-servidor");

    BancoNoServidor outro;
    // Tries the server that already holds the store and also an unused one: the refusal must come
    // from the store having moved, not only from the target being full.
    for (const ServidorBanco& destino : {banco->servidor(), outro.servidor()}) {
        QString erro;
        EXPECT_FALSE(moverLojaParaServidor(store.programFolder(), destino, &erro));
        EXPECT_TRUE(erro.contains("duas vezes")) << erro.toStdString();
    }
    EXPECT_EQ(descreverServidor(*lerServidorBanco(store.dataFolder())),
              descreverServidor(banco->servidor()));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS").toInt(), produtos);
    EXPECT_EQ(lerArquivos(".no-servidor"), aparte);
    EXPECT_FALSE(QFile::exists(store.data("MERCADO.mdb")));
    // The refusal has to come before anything is created on the other server.
    EXPECT_EQ(esquemasNoServidor(outro.servidor()), 0);
}

TEST_F(MudancaTest, RefusedOntoAServerThatHoldsAStore) {
    banco.emplace();
    TestStore outra(Bancos::Arquivos);
    // Twenty products against the fixture's 300, so the count at the end tells whose rows are on
    // the server.
    OpcoesLoja opcoes = opcoesDemoServidor(20);
    opcoes.servidor = banco->servidor();
    ASSERT_TRUE(criarLoja(outra.programFolder(), opcoes));
    const std::map<QString, Banco> antes = lerArquivos();

    QString erro;
    EXPECT_FALSE(moverLojaParaServidor(store.programFolder(), banco->servidor(), &erro));
    EXPECT_TRUE(erro.contains("já guarda uma loja")) << erro.toStdString();
    // No connection file may be written on a refusal, or the next start would open the other
    // store's data.
    EXPECT_FALSE(lerServidorBanco(store.dataFolder()));
    EXPECT_EQ(lerArquivos(), antes);
    Database db;
    ASSERT_TRUE(db.openShared(outra.data("MERCADO.mdb")));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS").toInt(), 20);
}

// A value the server cannot hold in its column stops the move: what was copied before is
// dropped from the server, and the files stay where the store uses them.
TEST_F(MudancaTest, FailureLeavesNothingOnTheServerAndTheFilesInPlace) {
    {
        // The inner block closes this connection before the files are read and the move begins.
        // The file accepts the text 'muito' in a column that otherwise holds quantities.
        Database mov;
        ASSERT_TRUE(mov.openShared(store.data("PROD_MOVIMENTACAO.MDB")));
        mov.exec("INSERT INTO MOVIMENTACAO (DATA_MOVIMENTO, QTD_ANTERIOR) VALUES "
                 "('2026-03-09', 'muito')");
    }
    const std::map<QString, Banco> antes = lerArquivos();
    banco.emplace();
    QString erro;
    EXPECT_FALSE(moverLojaParaServidor(store.programFolder(), banco->servidor(), &erro));
    // The message must name both the file and the table, so that the user can find the value that
    // stopped the move.
    EXPECT_TRUE(erro.contains("PROD_MOVIMENTACAO.MDB")) << erro.toStdString();
    EXPECT_TRUE(erro.contains("MOVIMENTACAO")) << erro.toStdString();
    EXPECT_EQ(esquemasNoServidor(banco->servidor()), 0);
    EXPECT_FALSE(lerServidorBanco(store.dataFolder()));
    EXPECT_FALSE(QFile::exists(store.data("MERCADO.mdb.no-servidor")));
    EXPECT_EQ(lerArquivos(), antes);
    // A normal start after the failed move shows that the store still works on its files.
    EXPECT_EQ(Main(store.newApp(), "1x", "PC"), JanelaInicial::Estoque);
    EXPECT_FALSE(store.app().mercado().onServer());
}

// A database that sorts texts by a language would let the searches by the start of a
// description miss products: no store is made or moved onto one.
TEST(LojaNoServidor, RefusedOnADatabaseThatSortsByALanguage) {
    KV_PRECISA_SERVIDOR();
    const ServidorBanco base = *test::servidorDeTeste();
    ServidorBanco servidor = base;
    // The process number keeps test runs going on at the same time from using the same database
    // name.
    servidor.banco = QStringLiteral("kvt_icu_%1").arg(QCoreApplication::applicationPid());
    // PostgreSQL accepts a locale other than the template's only with template0. Here LOCALE says
    // C.UTF-8 while the ICU provider sorts by pt-BR, so looking at LOCALE alone would not reveal
    // the language order.
    BancoNoServidor::administrar(base, "CREATE DATABASE " + servidor.banco +
                                           " TEMPLATE template0 LOCALE_PROVIDER icu "
                                           "ICU_LOCALE 'pt-BR' LOCALE 'C.UTF-8'");
    TestStore nova(Bancos::Arquivos);
    OpcoesLoja opcoes;
    opcoes.servidor = servidor;
    QString erro;
    EXPECT_FALSE(criarLoja(nova.programFolder(), opcoes, &erro));
    EXPECT_TRUE(erro.contains("C.UTF-8")) << erro.toStdString();
    EXPECT_FALSE(lerServidorBanco(nova.dataFolder()));

    // The second half tries the other way in: a store already working on files, which must keep
    // them when the move is refused.
    TestStore antiga(Bancos::Arquivos);
    ASSERT_TRUE(criarLoja(antiga.programFolder(), opcoesDemoServidor(20)));
    EXPECT_FALSE(moverLojaParaServidor(antiga.programFolder(), servidor, &erro));
    EXPECT_TRUE(erro.contains("C.UTF-8")) << erro.toStdString();
    EXPECT_TRUE(QFile::exists(antiga.data("MERCADO.mdb")));
    // Run from the base database, since a session cannot drop the one it is connected to. FORCE
    // ends sessions still open on it, which would otherwise block the drop.
    BancoNoServidor::administrar(base, "DROP DATABASE " + servidor.banco + " WITH (FORCE)");
}

// A closed database's session serves the next one opened on the same server database, as a
// new session would start: nothing of an unfinished transaction, no temporary table, no lock;
// a kept session the server has ended since is replaced without a word.
TEST(LojaNoServidor, AClosedSessionServesTheNextDatabaseAsANewOne) {
    KV_PRECISA_SERVIDOR();
    BancoNoServidor banco;
    // The server process number identifies the session: the same number means the same session was
    // used again.
    const auto pid = [](Database& db) { return db.scalar("SELECT pg_backend_pid()").toInt(); };
    int primeiro = 0;
    {
        Database db;
        ASSERT_TRUE(db.openServer(banco.servidor(), "um", "UM.MDB", Database::Open::Create))
            << db.lastError().toStdString();
        db.exec("CREATE TABLE T (A INTEGER)");
        db.exec("CREATE TEMP TABLE PASSAGEIRA (A INTEGER)");
        // A session-level advisory lock survives a rollback, so undoing the transaction alone
        // would not release it.
        db.exec("SELECT pg_advisory_lock(77)");
        primeiro = pid(db);
        // Begun after the table is made and still open at close, so T must stay while its row must
        // vanish.
        Transaction t(db);
        db.exec("INSERT INTO T VALUES (1)");
        db.close();
    }
    Database db;
    ASSERT_TRUE(db.openServer(banco.servidor(), "um", "UM.MDB")) << db.lastError().toStdString();
    // Without this the checks below would prove nothing, because a brand-new session has no
    // leftovers anyway.
    EXPECT_EQ(pid(db), primeiro);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T").toInt(), 0);
    // PostgreSQL folds unquoted names to lower case, hence 'passageira'.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM pg_tables WHERE tablename = 'passageira'").toInt(),
              0);
    // Limited to this session's own process, as pg_locks also lists the locks of other sessions.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                        "AND pid = pg_backend_pid()")
                  .toInt(),
              0);
    // Clearing the session must not lose the schema, which is what lets plain names such as T be
    // found.
    EXPECT_EQ(db.scalar("SHOW search_path").toString(), "um");
    db.close();

    // The second argument makes the call wait up to 5000 ms for the session to end, so the next
    // open does not race with its shutdown.
    BancoNoServidor::administrar(
        banco.servidor(), QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(primeiro));
    ASSERT_TRUE(db.openServer(banco.servidor(), "um", "UM.MDB")) << db.lastError().toStdString();
    EXPECT_NE(pid(db), primeiro);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T").toInt(), 0);
}

} // namespace
