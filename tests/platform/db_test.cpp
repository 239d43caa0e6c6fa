#include "platform/db.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kv::Database;
using kv::DbError;
using kv::Transaction;

namespace {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open(dir.filePath("t.mdb"), Database::Open::Create))
            << db.lastError().toStdString();
        db.exec("CREATE TABLE T (A TEXT, B INTEGER)");
    }
    int count() { return db.scalar("SELECT count(*) FROM T").toInt(); }
    QTemporaryDir dir;
    Database db;
};

TEST_F(DbTest, OpensInWalModeAndRefusesMissingOrForeignFiles) {
    EXPECT_EQ(db.scalar("PRAGMA journal_mode").toString(), "wal");
    Database missing;
    EXPECT_FALSE(missing.open(dir.filePath("none.mdb")));
    EXPECT_TRUE(missing.lastError().contains("none.mdb"));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.mdb")));

    QFile junk(dir.filePath("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Database foreign;
    EXPECT_FALSE(foreign.open(junk.fileName()));
}

TEST_F(DbTest, BoundParametersKeepApostrophesAsData) {
    db.exec("INSERT INTO T VALUES (?, ?)", {"D'AGUA'); DROP TABLE T; --", 1});
    EXPECT_EQ(db.scalar("SELECT A FROM T WHERE A = ?", {"D'AGUA'); DROP TABLE T; --"}).toString(),
              "D'AGUA'); DROP TABLE T; --");
    EXPECT_TRUE(db.tableExists("t"));
}

TEST_F(DbTest, FailedStatementThrowsWithTheEnginesText) {
    try {
        db.exec("INSERT INTO NADA VALUES (1)");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("NADA"));
    }
}

TEST_F(DbTest, PreparedStatementRunsOncePerRowAndThrowsOnAFailedRow) {
    db.exec("CREATE UNIQUE INDEX T_A ON T (A)");
    QSqlQuery insert = db.prepare("INSERT INTO T VALUES (?, ?)");
    for (const char* a : {"x", "y"}) {
        insert.addBindValue(QString::fromLatin1(a));
        insert.addBindValue(1);
        kv::runPrepared(insert);
    }
    EXPECT_EQ(count(), 2);
    insert.addBindValue(QStringLiteral("x"));
    insert.addBindValue(2);
    EXPECT_THROW(kv::runPrepared(insert), DbError);
    EXPECT_THROW(db.prepare("INSERT INTO NADA VALUES (?)"), DbError);
    EXPECT_EQ(count(), 2);
}

TEST_F(DbTest, TransactionRollsBackUnlessCommitted) {
    {
        Transaction t(db);
        db.exec("INSERT INTO T VALUES ('a', 1)");
    }
    EXPECT_EQ(count(), 0);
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
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST_F(DbTest, NestedTransactionRollsBackOnlyItsOwnPart) {
    Transaction outer(db);
    db.exec("INSERT INTO T VALUES ('outer', 1)");
    {
        Transaction inner(db);
        db.exec("INSERT INTO T VALUES ('inner', 2)");
    }
    outer.commit();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(db.scalar("SELECT A FROM T").toString(), "outer");
}

TEST_F(DbTest, ColumnsCanBeTestedAndAdded) {
    EXPECT_TRUE(db.columnExists("t", "a"));
    EXPECT_FALSE(db.columnExists("T", "CEST"));
    db.addColumn("T", "CEST", "TEXT");
    EXPECT_TRUE(db.columnExists("T", "cest"));
    EXPECT_THROW(db.addColumn("T; DROP TABLE T", "X", "TEXT"), DbError);
    EXPECT_THROW(db.addColumn("T", "Y", "TEXT; DROP TABLE T"), DbError);
}

TEST_F(DbTest, CopyTableKeepsColumnsTypesOrderAndRows) {
    db.exec("INSERT INTO T VALUES ('x', 7)");
    db.copyTable("T", "CAIp");
    EXPECT_EQ(db.columns("CAIp"), (QStringList{"A", "B"}));
    EXPECT_EQ(db.scalar("SELECT B FROM CAIp WHERE A = 'x'").toInt(), 7);
    EXPECT_EQ(db.scalar("SELECT type FROM pragma_table_info('CAIp') WHERE name = 'B'").toString(),
              "INTEGER");
    EXPECT_THROW(db.copyTable("NADA", "Z"), DbError);
}

} // namespace
