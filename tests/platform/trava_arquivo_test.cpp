/*
 * Checks that a database transaction on a shared file holds that file's lock from start to end,
 * and that a writer finding it taken waits, then gives up without writing. Each test opens a fresh
 * file in a temporary folder and plays the other machine by making a second TravaArquivo on the
 * same path. The waiting time is a setting outside the fixture's objects, so SetUp shortens it and
 * TearDown puts it back.
 */
#include "platform/db.h"
#include "platform/trava_arquivo.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using kv::Database;
using kv::DbError;
using kv::Transaction;
using kv::TravaArquivo;

namespace {

// The text says 15 seconds although the tests wait only 150 ms: the figure doesn't follow the
// current setting.
const QString kOcupado = QStringLiteral(
    "outra máquina está gravando na loja há mais de 15 segundos; nada foi gravado. Tente de "
    "novo em instantes.");

// A file of the data folder that other machines write too, opened as its writers open it.
class TravaArquivoTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::definirEsperaTravaArquivo(150);
        ASSERT_TRUE(db.openArquivoCompartilhado(caminho(), Database::Open::Create))
            << db.lastError().toStdString();
        db.exec("CREATE TABLE T (A INTEGER)");
    }
    // Puts back 15 seconds, so that tests run later in the same process don't inherit the short
    // wait.
    void TearDown() override { kv::definirEsperaTravaArquivo(15000); }
    QString caminho() const { return dir.filePath("0326.MDB"); }
    // Whether another writer could take the file's lock now.
    bool livre() const { return TravaArquivo(caminho(), 0).obtida(); }
    int linhas() { return db.scalar("SELECT COUNT(*) FROM T").toInt(); }

    QTemporaryDir dir;
    Database db;
};

TEST_F(TravaArquivoTest, EachTransactionHoldsTheLockFromItsStartToItsEnd) {
    EXPECT_TRUE(livre());
    {
        Transaction t(db);
        EXPECT_FALSE(livre());
        db.exec("INSERT INTO T VALUES (1)");
        {
            // A Transaction inside another is only a savepoint; if its commit released the lock,
            // other machines could write in the middle of the outer one.
            Transaction dentro(db);
            dentro.commit();
        }
        EXPECT_FALSE(livre()) << "a savepoint's end is not the transaction's";
        t.commit();
    }
    EXPECT_TRUE(livre());
    {
        // Never committed, so leaving the block rolls it back and only the row with 1 stays.
        Transaction t(db);
        db.exec("INSERT INTO T VALUES (2)");
        EXPECT_FALSE(livre());
    }
    EXPECT_TRUE(livre()) << "released by the rollback";
    EXPECT_EQ(linhas(), 1);
    // The lock's file stays on disk after release; its presence doesn't mean the lock is held.
    EXPECT_TRUE(QFileInfo::exists(kv::caminhoTrava(caminho())));
}

// Another machine holds the file: a writer waits for it, then gives the busy message and writes
// nothing; one that lets go in time is waited for.
TEST_F(TravaArquivoTest, AWriterWaitsForAnotherHolderThenSaysBusyAndWritesNothing) {
    {
        const TravaArquivo outra(caminho(), 0);
        ASSERT_TRUE(outra.obtida());
        // Two locks on one path exclude each other even within one process, which the whole test
        // depends on.
        EXPECT_FALSE(TravaArquivo(caminho(), 0).obtida());
        QElapsedTimer relogio;
        relogio.start();
        try {
            Transaction t(db);
            db.exec("INSERT INTO T VALUES (1)");
            t.commit();
            ADD_FAILURE() << "written under another holder's lock";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), kOcupado);
        }
        EXPECT_GE(relogio.elapsed(), 150);
        // The failed start must leave no open level behind, or the next Transaction on this
        // connection would count as nested.
        EXPECT_EQ(db.transactionDepth(), 0);
    }
    EXPECT_EQ(linhas(), 0);

    // Far longer than the 100 ms the other holder keeps the lock, so a slow machine doesn't turn
    // the wait into a busy error.
    kv::definirEsperaTravaArquivo(5000);
    auto outra = std::make_unique<TravaArquivo>(caminho(), 0);
    ASSERT_TRUE(outra->obtida());
    QElapsedTimer relogio;
    relogio.start();
    // From here until join() only this thread may touch the pointer. The clock starts before the
    // thread does, so a writer that truly waited shows at least 100 ms.
    std::thread soltar([&outra] {
        QThread::msleep(100);
        outra.reset();
    });
    {
        Transaction t(db);
        db.exec("INSERT INTO T VALUES (1)");
        t.commit();
    }
    soltar.join();
    EXPECT_GE(relogio.elapsed(), 100);
    EXPECT_EQ(linhas(), 1);
}

TEST_F(TravaArquivoTest, ALockThatCannotBeMadeSaysWhy) {
    // The folder doesn't exist, so the lock file can't be created. That is a different failure
    // from a lock held by someone else, and ocupada() has to tell them apart.
    const TravaArquivo trava(dir.filePath("sem-pasta/0326.MDB"), 0);
    EXPECT_FALSE(trava.obtida());
    EXPECT_FALSE(trava.ocupada());
    EXPECT_TRUE(trava.motivo().contains("sem-pasta/0326.MDB-trava"))
        << trava.motivo().toStdString();
}

} // namespace
