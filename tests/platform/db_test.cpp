/*
 * Checks kv::Database and its helpers on the two engines behind it, SQLite files and a PostgreSQL
 * server. The DbTest fixture opens a shared database with a table T through TestStore, and its
 * tests run on whichever engine the store has, branching on onServer() where the results differ.
 * The DbArquivo tests work with files and their names, and the DbServidor tests with the settings
 * file that names the server. Throughout, opening reports failure by its return value and
 * lastError(), while a failed statement throws DbError. Connections that prepare data are closed
 * by their scope before another one depends on the result.
 */
#include "platform/db.h"
#include "support/test_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using kv::Database;
using kv::DbError;
using kv::Transaction;
using kv::test::TestStore;

namespace {

// A shared database of a test store: a SQLite file, or a schema on the test server in a run
// that has one.
class DbTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can count on an open
    // database and an empty T.
    void SetUp() override {
        ASSERT_TRUE(db.openShared(store.data("T.mdb"), Database::Open::Create))
            << db.lastError().toStdString();
        db.exec("CREATE TABLE T (A TEXT, B INTEGER)");
    }
    int count() { return db.scalar("SELECT count(*) FROM T").toInt(); }
    // Declared before db, so it is destroyed after it: the connection closes while its store still
    // exists.
    TestStore store;
    Database db;
};

TEST_F(DbTest, OpensTheEngineTheDataFolderNames) {
    EXPECT_EQ(db.onServer(), store.servidor() != nullptr);
    if (db.onServer()) {
        // The schema takes its name from the file name T.mdb, in lower case, and no file of that
        // name is made on the server.
        EXPECT_EQ(db.esquema(), "t");
        EXPECT_EQ(db.scalar("SELECT current_schema()").toString(), "t");
        EXPECT_FALSE(QFile::exists(store.data("T.mdb")));
    } else {
        // A shared SQLite file is put in WAL mode, unlike the other program's file further down,
        // which keeps its own.
        EXPECT_EQ(db.scalar("PRAGMA journal_mode").toString(), "wal");
    }
    // Without Open::Create a missing database is an error, and the attempt must not leave an empty
    // one behind. The message names the schema on the server and the file otherwise.
    Database missing;
    EXPECT_FALSE(missing.openShared(store.data("none.mdb")));
    EXPECT_TRUE(missing.lastError().contains(db.onServer() ? "none" : "none.mdb"))
        << missing.lastError().toStdString();
    EXPECT_FALSE(QFile::exists(store.data("none.mdb")));
}

TEST(DbArquivo, RefusesMissingOrForeignFiles) {
    QTemporaryDir dir;
    Database missing;
    EXPECT_FALSE(missing.open(dir.filePath("none.mdb")));
    EXPECT_TRUE(missing.lastError().contains("none.mdb"));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.mdb")));

    QFile junk(dir.filePath("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A full 4096 bytes without the SQLite header. SQLite looks at the header only when it first
    // reads the file, so open has to touch the content to be able to refuse it.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Database foreign;
    EXPECT_FALSE(foreign.open(junk.fileName()));
}

// A file another program writes (the price-check terminals', the checkouts') keeps its journal
// mode: a reader opens it read-only and leaves its bytes alone; a writer of such a shared file
// writes in the file's own mode.
TEST(DbArquivo, AFileOfAnotherProgramKeepsItsJournalMode) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath("P032024.mdb");
    {
        Database outro;
        ASSERT_TRUE(outro.open(caminho, Database::Open::Create));
        // Rollback-journal mode, set before the tables are made. The block then closes the
        // connection, so the bytes taken below are those of a file at rest.
        outro.exec("PRAGMA journal_mode=DELETE");
        outro.exec("CREATE TABLE PESQUISA (COD_PRODUTO TEXT)");
        outro.exec("INSERT INTO PESQUISA VALUES ('789100000001')");
    }
    const auto bytes = [&caminho] {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = bytes();
    {
        // The reader has its own scope and is closed before the bytes are compared, so changes
        // made on closing would be seen too.
        Database leitor;
        ASSERT_TRUE(leitor.open(caminho, Database::Open::ReadOnly))
            << leitor.lastError().toStdString();
        EXPECT_EQ(leitor.scalar("SELECT COD_PRODUTO FROM PESQUISA").toString(), "789100000001");
        EXPECT_EQ(leitor.scalar("PRAGMA journal_mode").toString(), "delete");
        EXPECT_THROW(leitor.exec("DELETE FROM PESQUISA"), DbError);
    }
    EXPECT_EQ(bytes(), antes);
    // A -wal file here would mean that the reader had switched the file to WAL.
    EXPECT_FALSE(QFile::exists(caminho + "-wal"));

    Database ausente;
    EXPECT_FALSE(ausente.open(dir.filePath("P042024.mdb"), Database::Open::ReadOnly));
    EXPECT_FALSE(QFile::exists(dir.filePath("P042024.mdb")));

    Database compartilhado;
    // Opens for writing without the change to WAL that openShared makes, so the program that owns
    // the file still finds the mode it chose.
    ASSERT_TRUE(compartilhado.openArquivoCompartilhado(caminho));
    EXPECT_EQ(compartilhado.scalar("PRAGMA journal_mode").toString(), "delete");
    {
        Transaction t(compartilhado);
        compartilhado.exec("INSERT INTO PESQUISA VALUES ('789100000002')");
        t.commit();
    }
    // One row from the other program and one from the transaction above.
    EXPECT_EQ(compartilhado.scalar("SELECT count(*) FROM PESQUISA").toInt(), 2);
}

// The folder and the extension are dropped. An SQL name cannot start with a digit unquoted, so
// 0312EST becomes _0312est, and a hyphen turns into an underscore.
TEST(DbArquivo, SchemaOfAFileIsItsLowerCaseName) {
    EXPECT_EQ(kv::esquemaDoArquivo("/x/DADOS/MERCADO.mdb"), "mercado");
    EXPECT_EQ(kv::esquemaDoArquivo("/x/DADOS/PROD_MOVIMENTACAO.MDB"), "prod_movimentacao");
    EXPECT_EQ(kv::esquemaDoArquivo("/x/DADOS/financeiro.MDB"), "financeiro");
    EXPECT_EQ(kv::esquemaDoArquivo("/x/DADOS/0312EST.MDB"), "_0312est");
    EXPECT_EQ(kv::esquemaDoArquivo("/x/DADOS/A-B.mdb"), "a_b");
}

TEST(DbArquivo, SharedFilesOnANetworkFileSystemAreRefused) {
    TestStore store(kv::test::Bancos::Arquivos);
    // The network types come first on purpose: once a local type has created MERCADO.mdb, the
    // check that a refusal leaves no such file could no longer hold.
    struct Caso {
        qint64 tipo;
        bool rede;
    } casos[] = {{0x6969, true},     {0xFF534D42, true},         {0xFE534D42, true},
                 {0x65735546, true}, {0xEF53, false} /* ext4 */, {0x58465342, false} /* xfs */,
                 {0x01021994, false}};
    for (const Caso& c : casos) {
        // The replacement refers to the loop's current case, so it is valid only within this
        // iteration. The next one installs its own, and the reset after the loop must not be
        // skipped.
        kv::definirTipoSistemaArquivos([&](const QString&) { return c.tipo; });
        Database db;
        EXPECT_EQ(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create), !c.rede)
            << std::hex << c.tipo;
        if (c.rede) {
            EXPECT_TRUE(db.lastError().contains("PostgreSQL")) << db.lastError().toStdString();
            EXPECT_FALSE(QFile::exists(store.data("MERCADO.mdb")));
        }
        // A local database of the machine (a snapshot) is no shared one and opens anywhere.
        Database local;
        // The file stays from one iteration to the next, so Open::Create must also accept a
        // database that already exists.
        EXPECT_TRUE(local.open(store.data("LOCAL.MDB"), Database::Open::Create));
    }
    // The replacement is shared by the whole process; left in place, it would be called by later
    // tests after the case it refers to is gone.
    kv::definirTipoSistemaArquivos(nullptr);
    EXPECT_FALSE(kv::pastaEmRede(store.dataFolder()));
}

TEST(DbServidor, ConnectionFileIsReadWhateverTheCaseOfItsName) {
    QTemporaryDir dir;
    // No settings file gives an empty result, which is different from a file with a fault in it.
    EXPECT_FALSE(kv::lerServidorBanco(dir.path()));
    QFile f(dir.filePath("banco.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Section and key names come in mixed case, one with spaces around the equals sign, and the
    // lines end in CR LF.
    f.write(
        "[Servidor]\r\nservidor = dados.loja\r\nPorta=6543\r\nBANCO=loja1\r\nusuario=caixa\r\n");
    f.close();
    const auto s = kv::lerServidorBanco(dir.path());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->servidor, "dados.loja");
    EXPECT_EQ(s->porta, 6543);
    EXPECT_EQ(s->banco, "loja1");
    EXPECT_EQ(s->usuario, "caixa");
    EXPECT_EQ(kv::descreverServidor(*s), "dados.loja:6543/loja1");
}

TEST(DbServidor, APortThatIsNoPortIsRefusedNamingTheFile) {
    struct Caso {
        QByteArray porta; // the PORTA line; empty: none
        int lida;         // the port read; 0: refused
    };
    // An absent or empty port means 5432. The edges 1 and 65535 are accepted, 0 and 65536 are not,
    // and a sign, a decimal part, a trailing letter or an inner space is refused rather than cut
    // down to a number.
    const Caso casos[] = {
        {"", 5432},          {"PORTA=", 5432},         {"PORTA = 65535", 65535}, {"PORTA=1", 1},
        {"PORTA=-5", 0},     {"PORTA=99999999999", 0}, {"PORTA=0", 0},           {"PORTA=65536", 0},
        {"PORTA=5432.0", 0}, {"PORTA=5432x", 0},       {"PORTA=+5432", 0},       {"PORTA=54 32", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porta.toStdString());
        QTemporaryDir dir;
        QFile f(dir.filePath("BANCO.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The server is a socket folder that does not exist, so no case can reach a real server by
        // chance.
        f.write("[SERVIDOR]\r\nSERVIDOR=" + QFile::encodeName(dir.filePath("sem-servidor")) +
                "\r\n" + c.porta + "\r\nBANCO=loja\r\n");
        f.close();
        // Even with a bad port the settings are returned; the fault travels in defeito, and
        // openShared later gives that same text as its error.
        const auto s = kv::lerServidorBanco(dir.path());
        ASSERT_TRUE(s);
        if (c.lida) {
            EXPECT_EQ(s->porta, c.lida);
            EXPECT_TRUE(s->defeito.isEmpty()) << s->defeito.toStdString();
            continue;
        }
        // The message quotes the port as written in the file: from "PORTA=54 32" it takes "54 32".
        const QString porta = QString::fromLatin1(c.porta.mid(c.porta.indexOf('=') + 1)).trimmed();
        const QString esperado = QStringLiteral("Arquivo %1: porta \"%2\" inválida; a porta do "
                                                "servidor é um número inteiro de 1 a 65535.")
                                     .arg(dir.filePath("BANCO.INI"), porta);
        EXPECT_EQ(s->defeito, esperado);
        // Never the default port in its place, nor the SQLite file beside it.
        Database db;
        // Open::Create is given on purpose: falling back to a local file would succeed here and
        // split the store's data between two places.
        EXPECT_FALSE(db.openShared(dir.filePath("MERCADO.mdb"), Database::Open::Create));
        EXPECT_EQ(db.lastError(), esperado);
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"BANCO.INI"});
    }
}

TEST(DbServidor, UnreachableServerNamesItselfAndTheEnginesError) {
    QTemporaryDir dir;
    // A socket folder with no server in it.
    const kv::ServidorBanco s{dir.filePath("sem-servidor"), 5432, "loja", "caixa"};
    ASSERT_TRUE(kv::gravarServidorBanco(dir.path(), s));
    Database db;
    EXPECT_FALSE(db.openShared(dir.filePath("MERCADO.mdb")));
    EXPECT_TRUE(db.lastError().contains(kv::descreverServidor(s))) << db.lastError().toStdString();
    // The word comes from the client library's own message, so both the address tried and the
    // engine's reason reach the operator.
    EXPECT_TRUE(db.lastError().contains("connect")) << db.lastError().toStdString();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(QFile::exists(dir.filePath("MERCADO.mdb")));
}

TEST_F(DbTest, BoundParametersKeepApostrophesAsData) {
    // Pasted into the SQL, this text would close the string at its apostrophe and go on to drop
    // the table. As a bound value it stays plain data.
    db.exec("INSERT INTO T VALUES (?, ?)", {"D'AGUA'); DROP TABLE T; --", 1});
    EXPECT_EQ(db.scalar("SELECT A FROM T WHERE A = ?", {"D'AGUA'); DROP TABLE T; --"}).toString(),
              "D'AGUA'); DROP TABLE T; --");
    // The table was created as T, so this also shows that the lookup ignores case.
    EXPECT_TRUE(db.tableExists("t"));
}

// A pasted text's control characters are dropped alike on both engines (the server would cut the
// statement at a NUL); tab and line ends stay. A search with the same text finds the row.
TEST_F(DbTest, ControlCharactersOfATextAreDroppedOnBothEngines) {
    // A NUL, an escape and a delete character sit between the parts, so what should be stored is
    // abcd, tab, 1, CR LF, 2.
    const QString colado = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") + QChar(0x1B) +
                           QStringLiteral("\t1\r\n2") + QChar(0x7F);
    db.exec("INSERT INTO T VALUES (?, ?)", {colado, 1});
    // The search value still has its control characters. It matches because parameters are
    // stripped in the same way as stored values; otherwise no row would get B = 2.
    db.exec("UPDATE T SET B = ? WHERE A = ?", {2, colado});
    EXPECT_EQ(db.scalar("SELECT A FROM T WHERE B = 2").toString(), QStringLiteral("abcd\t1\r\n2"));
    // A statement prepared for a bulk write too.
    QSqlQuery q = db.prepare("INSERT INTO T VALUES (?, ?)");
    // The value is bound straight on the QSqlQuery, past Database, so the stripping has to happen
    // in runPrepared.
    q.bindValue(0, colado);
    q.bindValue(1, 3);
    runPrepared(q);
    EXPECT_EQ(db.scalar("SELECT A FROM T WHERE B = 3").toString(), QStringLiteral("abcd\t1\r\n2"));
    // Values that are not text pass through unchanged.
    EXPECT_EQ(semControles(QVariant(7)), QVariant(7));
}

TEST_F(DbTest, IntegersHold64BitsAndRealsADouble) {
    // Money is ten-thousandths in an INTEGER column: a 32-bit column would stop at R$ 214,748.
    const qint64 grande = Q_INT64_C(9000000000000000);
    db.exec("CREATE TABLE V (DINHEIRO INTEGER, QTD REAL)");
    // 0.1 + 0.2 differs from 0.3 in its last bits, so the exact comparison below would fail if the
    // column kept only single precision.
    db.exec("INSERT INTO V VALUES (?, ?)", {grande, 0.1 + 0.2});
    EXPECT_EQ(db.scalar("SELECT DINHEIRO FROM V").toLongLong(), grande);
    EXPECT_EQ(db.scalar("SELECT QTD FROM V").toDouble(), 0.1 + 0.2);
    // PostgreSQL gives the sum of 64-bit integers as NUMERIC; the cast brings both engines back to
    // an integer.
    EXPECT_EQ(db.scalar("SELECT CAST(SUM(DINHEIRO) AS BIGINT) FROM V").toLongLong(), grande);
    // A product code bound as text is compared as a number: its twelve digits do not fit in 32
    // bits but are well below the stored value.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V WHERE CAST(? AS BIGINT) < DINHEIRO",
                        {QString("789100010010")})
                  .toInt(),
              1);
}

TEST_F(DbTest, FailedStatementThrowsWithTheEnginesText) {
    try {
        db.exec("INSERT INTO NADA VALUES (1)");
        FAIL();
    } catch (const DbError& e) {
        // Case is ignored because the server folds unquoted names to lower case and reports nada.
        EXPECT_TRUE(e.message().contains("nada", Qt::CaseInsensitive)) << e.what();
    }
}

// A statement that fails after its first rows (the absolute value of the smallest integer
// overflows on both engines) ends the reading loop with an error, never as if the rows it gave
// were all of them: streamed or fetched, and in the reads that return one row or a column.
TEST_F(DbTest, AStatementThatFailsPartwayThrowsInsteadOfEndingTheRows) {
    // The third row holds -2^63, whose absolute value 2^63 is one more than a 64-bit integer can
    // hold. Inserting it works; only abs(B) fails.
    db.exec("INSERT INTO T (A, B) VALUES ('1', 1), ('2', 2), ('3', ?), ('4', 4)",
            {std::numeric_limits<qint64>::min()});
    const QString sql = "SELECT A, abs(B) FROM T";
    for (const bool continuo : {true, false}) {
        QStringList lidas;
        EXPECT_THROW(
            {
                QSqlQuery q = continuo ? db.stream(sql) : db.query(sql);
                while (kv::proximaLinha(q))
                    lidas << q.value(0).toString();
            },
            DbError)
            << (continuo ? "stream" : "query");
        // The third row is the one that fails, so it can never be among those read.
        EXPECT_LT(lidas.size(), 3) << lidas.join(',').toStdString();
        // SQLite computes the rows as they are asked for, so the first two arrive before the
        // error. In the other ways of reading, the error may come before any row.
        if (continuo && !db.onServer()) {
            EXPECT_EQ(lidas, QStringList({"1", "2"}));
        }
    }
    // No B is 0, so all four rows match and the read is bound to reach the failing one.
    const QString coluna = "SELECT abs(B) FROM T WHERE B <> ?";
    EXPECT_THROW(db.textos(coluna, {0}), DbError);
    // The failed read leaves the connection ready for the next statements, the same one too.
    EXPECT_EQ(db.textos("SELECT A FROM T WHERE B > ? ORDER BY A", {0}),
              QStringList({"1", "2", "4"}));
    // The same text, after a failed run and a good one of another statement, must fail again and
    // not return an earlier result.
    EXPECT_THROW(db.textos(coluna, {0}), DbError);
    db.exec("DELETE FROM T WHERE A = ?", {"3"});
    EXPECT_EQ(count(), 3);
}

TEST_F(DbTest, PreparedStatementRunsOncePerRowAndThrowsOnAFailedRow) {
    // The unique index is what makes the third insert fail, with the statement already prepared
    // and used twice.
    db.exec("CREATE UNIQUE INDEX T_A ON T (A)");
    QSqlQuery insert = db.prepare("INSERT INTO T VALUES (?, ?)");
    for (const char* a : {"x", "y"}) {
        // Positions start over after each run, so the same prepared statement takes a new pair of
        // values in every pass.
        insert.addBindValue(QString::fromLatin1(a));
        insert.addBindValue(1);
        kv::runPrepared(insert);
    }
    EXPECT_EQ(count(), 2);
    insert.addBindValue(QStringLiteral("x"));
    insert.addBindValue(2);
    EXPECT_THROW(kv::runPrepared(insert), DbError);
    // Here the missing table is already reported when preparing, before any value is bound.
    EXPECT_THROW(db.prepare("INSERT INTO NADA VALUES (?)"), DbError);
    EXPECT_EQ(count(), 2);
}

TEST_F(DbTest, RowsStayReadableWhileOtherStatementsRun) {
    for (int i = 0; i < 300; ++i)
        db.exec("INSERT INTO T VALUES (?, ?)", {QString("linha %1").arg(i), i});
    db.exec("CREATE TABLE U (B INTEGER)");
    // A job that writes as it reads (a listing that looks up each row, a load that marks), with
    // a statement run as it is and a prepared one.
    const std::pair<const char*, QVariantList> leituras[] = {
        {"SELECT B FROM T ORDER BY B", {}}, {"SELECT B FROM T WHERE B >= ? ORDER BY B", {0}}};
    // Both forms are tried because a statement without values runs as it is, while one with values
    // is prepared first.
    for (const auto& [sql, valores] : leituras) {
        db.exec("DELETE FROM U");
        // query, not stream: these rows must remain readable while the loop runs other statements
        // on the same connection.
        QSqlQuery linhas = db.query(sql, valores);
        int lidas = 0;
        while (kv::proximaLinha(linhas)) {
            db.exec("INSERT INTO U VALUES (?)", {linhas.value(0)});
            // The count follows the loop, 1 after the first row and 300 after the last, so a
            // skipped or repeated row shows at once.
            EXPECT_EQ(db.scalar("SELECT count(*) FROM U").toInt(), ++lidas);
        }
        EXPECT_EQ(lidas, 300) << sql;
    }

    // A streamed read gives the same rows when nothing else runs meanwhile.
    QSqlQuery continua = db.stream("SELECT B FROM T WHERE B >= ? ORDER BY B", {100});
    int soma = 0;
    while (kv::proximaLinha(continua))
        soma += continua.value(0).toInt();
    // B runs from 100 to 299, 200 values, so the sum is 399 * 200 / 2 = 39,900.
    EXPECT_EQ(soma, (100 + 299) * 200 / 2);
}

TEST_F(DbTest, TransactionRollsBackUnlessCommitted) {
    {
        // The block ends without a commit, and the destructor undoes the insert.
        Transaction t(db);
        db.exec("INSERT INTO T VALUES ('a', 1)");
    }
    EXPECT_EQ(count(), 0);
    // The second insert throws before the commit is reached. Leaving the try block destroys t,
    // which rolls back the first insert as well.
    try {
        Transaction t(db);
        db.exec("INSERT INTO T VALUES ('a', 1)");
        db.exec("INSERT INTO NADA VALUES (1)");
        t.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction t(db);
        db.exec("INSERT INTO T VALUES ('a', 1)");
        t.commit();
    }
    EXPECT_EQ(count(), 1);
    // A level left open by one of the failed transactions would turn the next outer transaction
    // into a nested one, whose commit makes nothing permanent.
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST_F(DbTest, NestedTransactionRollsBackOnlyItsOwnPart) {
    Transaction outer(db);
    db.exec("INSERT INTO T VALUES ('outer', 1)");
    {
        // Nested, it works on a savepoint, so its end without a commit undoes the 'inner' row and
        // leaves the 'outer' one waiting.
        Transaction inner(db);
        db.exec("INSERT INTO T VALUES ('inner', 2)");
    }
    // A statement that fails inside a savepoint leaves the outer transaction usable.
    try {
        Transaction inner(db);
        db.exec("INSERT INTO NADA VALUES (1)");
        inner.commit();
    } catch (const DbError&) {
    }
    // On the server this works because going back to the savepoint cleared the failed state;
    // otherwise the whole transaction would be lost.
    outer.commit();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(db.scalar("SELECT A FROM T").toString(), "outer");
}

TEST_F(DbTest, ATransactionBrokenOnTheServerIsNeverReportedAsCommitted) {
    if (!db.onServer())
        GTEST_SKIP() << "only the server breaks a transaction on a failed statement";
    Transaction t(db);
    db.exec("INSERT INTO T VALUES ('perdido', 1)");
    // PostgreSQL aborts the transaction at this error. A COMMIT sent afterwards is carried out as
    // a rollback without an error of its own, so commit() has to notice and throw, or the caller
    // would take 'perdido' as saved.
    EXPECT_THROW(db.exec("INSERT INTO NADA VALUES (1)"), DbError);
    EXPECT_THROW(t.commit(), DbError);
}

TEST_F(DbTest, ColumnsCanBeTestedAndAdded) {
    EXPECT_TRUE(db.columnExists("t", "a"));
    EXPECT_FALSE(db.columnExists("T", "CEST"));
    // The column is added as CEST and then found as cest: names are compared without regard to
    // case.
    db.addColumn("T", "CEST", "TEXT");
    EXPECT_TRUE(db.columnExists("T", "cest"));
    EXPECT_TRUE(db.tables().contains("T", Qt::CaseInsensitive));
    // Names and types cannot be bound as parameters, so they end up in the SQL text. One that
    // carries a further statement is refused, here in the table name and below in the type.
    EXPECT_THROW(db.addColumn("T; DROP TABLE T", "X", "TEXT"), DbError);
    db.exec("CREATE VIEW VT AS SELECT A FROM T");
    EXPECT_TRUE(db.viewExists("vt"));
    // Tables and views are kept apart: neither lookup answers for the other kind.
    EXPECT_FALSE(db.viewExists("T"));
    EXPECT_FALSE(db.tableExists("VT"));
    EXPECT_THROW(db.addColumn("T", "Y", "TEXT; DROP TABLE T"), DbError);
}

// A rehearsal runs the reads, passes over what would change nothing and notes, without running
// it, anything else; its transactions wait for no other writer.
TEST_F(DbTest, ARehearsalWritesNothingAndSaysWhetherItWould) {
    db.exec("CREATE INDEX T_A ON T (A)");
    Database outro;
    ASSERT_TRUE(outro.openShared(store.data("T.mdb")));
    // This transaction stays open with an uncommitted row during the whole loop. A rehearsal that
    // asked for the write lock would wait here for a writer that cannot finish.
    Transaction gravando(outro);
    outro.exec("INSERT INTO T (A, B) VALUES ('x', 1)");
    struct Caso {
        const char* sql;
        bool gravaria;
    };
    // The expected answer depends on what exists: T and T_A are there, U and T_B are not, so the
    // same kind of statement can go either way. The last case begins like a read but deletes.
    const Caso casos[] = {
        {"SELECT count(*) FROM T", false},
        {"CREATE TABLE IF NOT EXISTS t (A TEXT)", false},
        {"CREATE INDEX IF NOT EXISTS T_A ON T (A)", false},
        {"CREATE UNIQUE INDEX IF NOT EXISTS \"T_A\" ON T (A)", false},
        {"DROP INDEX IF EXISTS T_NENHUM", false},
        {"CREATE TABLE IF NOT EXISTS U (A TEXT)", true},
        {"CREATE INDEX IF NOT EXISTS T_B ON T (B)", true},
        {"DROP INDEX IF EXISTS T_A", true},
        {"ALTER TABLE T ADD COLUMN C TEXT", true},
        {"INSERT INTO T (A) VALUES ('y')", true},
        {"WITH n AS (SELECT 1) DELETE FROM T", true},
    };
    for (const Caso& c : casos) {
        // A new object for each case, so that gravaria() starts clean. The rehearsal ends when it
        // goes out of scope, before the real writes below.
        kv::EnsaioEsquema ensaio(db);
        // An error is let pass, because what counts is whether the statement was noted as a write.
        try {
            Transaction t(db);
            db.exec(c.sql);
            t.commit();
        } catch (const DbError&) {
        }
        EXPECT_EQ(ensaio.gravaria(), c.gravaria) << c.sql;
    }
    // Committed before the checks, so that its row is visible to db and no longer blocks the
    // insert at the end.
    gravando.commit();
    EXPECT_FALSE(db.tableExists("U"));
    EXPECT_FALSE(db.indexExists("T_B"));
    EXPECT_TRUE(db.indexExists("T_A"));
    EXPECT_FALSE(db.columnExists("T", "C"));
    // The one row is the other connection's 'x'. The rehearsed insert would have made it two, and
    // the rehearsed delete may not have removed it.
    EXPECT_EQ(count(), 1);
    // Out of the rehearsal, statements and transactions are as ever.
    Transaction t(db);
    db.exec("INSERT INTO T (A) VALUES ('y')");
    t.commit();
    EXPECT_EQ(count(), 2);
}

// Rows written and deleted leave space behind: a file says how much and gives it back; the
// server says nothing (it reclaims its space itself) and compacts its own tables only. The rows
// that stay are kept either way.
TEST_F(DbTest, ACompactionGivesBackTheSpaceOfDeletedRows) {
    {
        Transaction t(db);
        // 2000 rows of 200 characters are about 400,000 bytes, well above the 100,000 that the
        // checks use as their mark.
        for (int i = 0; i < 2000; ++i)
            db.exec("INSERT INTO T (A, B) VALUES (?, ?)", {QString(200, QLatin1Char('x')), i});
        t.commit();
    }
    // The row with B = 0 stays, to show that compacting keeps live data.
    db.exec("DELETE FROM T WHERE B > 0");
    const std::optional<qint64> antes = db.espacoRecuperavel();
    EXPECT_EQ(antes.has_value(), !db.onServer());
    if (antes) {
        EXPECT_GT(*antes, 100000);
    }
    // Called with no transaction open: neither engine can run VACUUM inside one.
    db.compactar();
    if (antes) {
        EXPECT_LT(*db.espacoRecuperavel(), 100000);
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(DbTest, CopyTableKeepsColumnsTypesOrderAndRows) {
    db.exec("INSERT INTO T VALUES ('x', 7)");
    db.copyTable("T", "CAIp");
    EXPECT_EQ(db.columns("CAIp").join(' ').toUpper(), "A B");
    EXPECT_EQ(db.scalar("SELECT B FROM CAIp WHERE A = 'x'").toInt(), 7);
    // The copy's integer column still takes 64 bits and refuses text.
    db.exec("INSERT INTO CAIp VALUES ('y', ?)", {Q_INT64_C(5000000000)});
    // 5,000,000,000 does not fit in 32 bits, so a copy that narrowed the column type would fail
    // here.
    EXPECT_EQ(db.scalar("SELECT B FROM CAIp WHERE A = 'y'").toLongLong(), Q_INT64_C(5000000000));
    EXPECT_THROW(db.copyTable("NADA", "Z"), DbError);
}

TEST_F(DbTest, RowKeysContinueAboveKeysWrittenByHand) {
    db.exec("CREATE TABLE K (ID INTEGER PRIMARY KEY, NOME TEXT)");
    db.exec("INSERT INTO K (ID, NOME) VALUES (41, 'copiado')");
    // On PostgreSQL a key written by hand does not advance the sequence behind the column, so new
    // keys could start below 41. This call moves it past the highest key, and the next row gets
    // 42.
    db.renumerarChaves();
    db.exec("INSERT INTO K (NOME) VALUES ('novo')");
    EXPECT_EQ(db.scalar("SELECT ID FROM K WHERE NOME = 'novo'").toInt(), 42);
}

TEST_F(DbTest, AttachedDatabaseSharesTheTransaction) {
    {
        // The second database is created and closed in its own scope, so it is at rest when db
        // attaches it.
        Database outro;
        ASSERT_TRUE(outro.openShared(store.data("OUTRO.MDB"), Database::Open::Create));
        outro.exec("CREATE TABLE R (X INTEGER)");
    }
    const QString alias = db.attach(store.data("OUTRO.MDB"));
    EXPECT_EQ(alias, "outro");
    {
        // Left without a commit: the rows in both databases must disappear together.
        Transaction t(db);
        db.exec("INSERT INTO T VALUES ('a', 1)");
        db.exec("INSERT INTO " + alias + ".R VALUES (1)");
    }
    {
        Transaction t(db);
        db.exec("INSERT INTO T VALUES ('b', 2)");
        db.exec("INSERT INTO " + alias + ".R VALUES (2)");
        t.commit();
    }
    // Both transactions are over by now; SQLite does not detach a database in the middle of one.
    db.detach(alias);
    Database outro;
    ASSERT_TRUE(outro.openShared(store.data("OUTRO.MDB")));
    // Read through a connection of its own, so the result is what was really saved in the other
    // database: the committed 2 and not the 1.
    EXPECT_EQ(outro.textos("SELECT X FROM R"), QStringList{"2"});
    EXPECT_EQ(count(), 1);
    EXPECT_THROW(db.attach(store.data("NENHUM.MDB")), DbError);
}

TEST_F(DbTest, PlanNamesTheIndexesReadAndTheTablesReadWhole) {
    db.exec("CREATE INDEX T_B ON T (B)");
    // An index on an expression serves only queries that use the same expression, here UPPER(A).
    db.exec("CREATE INDEX T_UA ON T (UPPER(A))");
    for (int i = 0; i < 50; ++i)
        db.exec("INSERT INTO T VALUES (?, ?)", {QString("nome %1").arg(i), i});
    const kv::PlanoConsulta porIndice = db.plano("SELECT A FROM T WHERE B = ?", {7});
    EXPECT_TRUE(porIndice.indices.contains("T_B")) << porIndice.texto.toStdString();
    EXPECT_TRUE(porIndice.varreduras.isEmpty()) << porIndice.texto.toStdString();
    // The column side matches the index expression exactly, so a search without regard to case can
    // still use T_UA.
    const kv::PlanoConsulta semCaixa =
        db.plano("SELECT A FROM T WHERE UPPER(A) = UPPER(?)", {QString("Nome 7")});
    EXPECT_TRUE(semCaixa.indices.contains("T_UA")) << semCaixa.texto.toStdString();
    // A is compared as it is, and neither B nor UPPER(A) helps with that, so the plan has to name
    // T among the tables read whole.
    const kv::PlanoConsulta inteira = db.plano("SELECT B FROM T WHERE A = ?", {QString("x")});
    EXPECT_EQ(inteira.varreduras, QStringList{"T"}) << inteira.texto.toStdString();
    EXPECT_TRUE(inteira.indices.isEmpty());
}

} // namespace
