/*
 * Checks the line layout of the financial log and how lines are added to its file. The first test
 * compares whole lines from linhaLogFinanceiro for a fixed moment; the second writes twice through
 * gravar_log_financeiro and reads the bytes back from the test store's program folder.
 */
#include "startup/log_financeiro.h"

#include "support/test_store.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kv;

namespace {

TEST(LogFinanceiro, ItemsStartAtTheNextPrintZoneOf14Columns) {
    const QDateTime quando(QDate(2026, 12, 13), QTime(10, 15, 30));
    struct Caso {
        int numero;
        const char* descricao;
        const char* esperado;
    };
    // Counting columns from 0, zones start at 0, 14, 28, 42 and so on. A positive number keeps a
    // blank for its sign, so 3146 has its digits from column 29, while -5 starts at 28. The 26
    // characters of the long text fill columns 42 to 67, so the next item starts at 70.
    const Caso casos[] = {
        // The date and time take 19 columns: the number starts at column 28, the description
        // at 42; a text longer than a zone pushes the next item to the zone after it.
        {3146, "falhou",
         "13/12/2026 10:15:30          3146         falhou        Sub Gravar_baixa            "
         "Form_contas_pagar\r\n"},
        {-5, "Uma descrição bem comprida",
         "13/12/2026 10:15:30         -5            Uma descrição bem comprida  Sub Gravar_baixa  "
         "          Form_contas_pagar\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        EXPECT_EQ(linhaLogFinanceiro(quando, c.numero, QString::fromUtf8(c.descricao),
                                     QStringLiteral("Gravar_baixa"),
                                     QStringLiteral("Form_contas_pagar")),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(LogFinanceiro, LinesAreAppendedInTheProgramFolder) {
    test::TestStore store;
    gravar_log_financeiro(store.app(), QStringLiteral("um"), QStringLiteral("a"),
                          QStringLiteral("J"));
    gravar_log_financeiro(store.app(), QStringLiteral("dois"), QStringLiteral("b"),
                          QStringLiteral("J"));
    QFile f(store.programFolder() + QStringLiteral("/Log_financeiro.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // Two lines ending in \r\n, split at \n, give three parts: the two lines, still with their \r,
    // and an empty part after the last break.
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].contains("um") && linhas[0].endsWith('\r'));
    EXPECT_TRUE(linhas[1].contains("Sub b"));
}

} // namespace
