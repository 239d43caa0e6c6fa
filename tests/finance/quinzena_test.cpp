/*
 * Checks the fortnightly pay of an employee: which days a fortnight covers, how the net is
 * rounded, what the listing shows and what saving writes. Positive nets are rounded up to whole
 * units, and the difference is kept in FUNCIONARIOS.AJUSTE to be taken off as an "AJUSTE" line
 * later. The first tests need no database; the others use a store with two employees, where
 * listarQuinzena reads the rows of RECEITASDESPESAS and gravarQuinzena replaces them. A save must
 * be given what the listing read, so the tests list before they save.
 */
#include "finance/quinzena.h"
#include "platform/db.h"
#include "setup/loja.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <stdexcept>

namespace kv::test {
namespace {

// Amounts are written as text with a decimal point, so the cases never pass through a binary
// floating-point number.
Money mQuinzena(const char* texto) {
    return Money::readNumber(QString::fromLatin1(texto));
}

// Text that is not a valid ISO date gives an invalid QDate, and two of those compare equal, so a
// mistyped date in a case could go unnoticed.
QDate dia(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

TEST(QuinzenaDatas, DaysUpTo15AreTheFirstAndTheSecondEndsOnTheMonthsLastDay) {
    struct Caso {
        const char* dia;
        const char* inicio;
        const char* fim;
        const char* ordinal;
    };
    // The cases stand on the borders: the 15th and the 16th, and months ending on the 28th, 29th,
    // 30th and 31st. February has 29 days in 2024, but 28 in 2100, which divides by 100 and not by
    // 400.
    const Caso casos[] = {
        {"2026-03-01", "2026-03-01", "2026-03-15", "1ª"},
        {"2026-03-15", "2026-03-01", "2026-03-15", "1ª"},
        {"2026-03-16", "2026-03-16", "2026-03-31", "2ª"},
        {"2024-02-16", "2024-02-16", "2024-02-29", "2ª"},
        {"2023-02-28", "2023-02-16", "2023-02-28", "2ª"},
        {"2100-02-20", "2100-02-16", "2100-02-28", "2ª"},
        {"2026-04-30", "2026-04-16", "2026-04-30", "2ª"},
    };
    for (const Caso& c : casos) {
        const Quinzena q = quinzenaDe(dia(c.dia));
        EXPECT_EQ(q.inicio, dia(c.inicio)) << c.dia;
        EXPECT_EQ(q.fim, dia(c.fim)) << c.dia;
        // The first fortnight is told by its start on day 1; the second starts on day 16.
        EXPECT_EQ(q.primeira(), q.inicio.day() == 1) << c.dia;
        EXPECT_EQ(ordinalQuinzena(dia(c.dia)), QString::fromUtf8(c.ordinal)) << c.dia;
    }
}

TEST(QuinzenaArredondamento, PositiveCentsRoundUpAndCarryTheRestOtherwiseTheNetStays) {
    struct Caso {
        const char* creditos;
        const char* debitos;
        const char* liquido;
        const char* ajuste;
    };
    // 750 - 626.65 = 123.35 is paid as 124 and carries 0.65. 750 - 760.40 = -10.40 is not rounded,
    // and its cents stay negative in the carry, -0.40. 100.999 comes to 101.00 in cents first, so
    // nothing is left to carry.
    const Caso casos[] = {
        {"750", "626.65", "124", "0.65"},     {"124", "0", "124", "0"},
        {"750", "760.40", "-10.40", "-0.40"}, {"0.01", "0", "1", "0.99"},
        {"740", "750", "-10", "0"},           {"0", "0", "0", "0"},
        {"100.999", "0", "101", "0"},         {"0.99", "0", "1", "0.01"},
    };
    for (const Caso& c : casos) {
        const TotaisQuinzena t = arredondarQuinzena(mQuinzena(c.creditos), mQuinzena(c.debitos));
        EXPECT_EQ(t.creditos, mQuinzena(c.creditos)) << c.creditos << " " << c.debitos;
        EXPECT_EQ(t.debitos, mQuinzena(c.debitos)) << c.creditos << " " << c.debitos;
        EXPECT_EQ(t.liquido, mQuinzena(c.liquido)) << c.creditos << " " << c.debitos;
        EXPECT_EQ(t.ajuste, mQuinzena(c.ajuste)) << c.creditos << " " << c.debitos;
    }
}

// Lines whose description is empty or blank are left out, whatever amounts they hold: the 500 on
// both sides and the 1. The debits are 600 + 26.65 = 626.65, so the AJUSTE line is added even
// though its last flag is false.
TEST(QuinzenaArredondamento, TotalsTakeEveryDescribedLineWhereverItStands) {
    const std::vector<LinhaQuinzena> linhas = {
        {QStringLiteral("SALÁRIO QUINZENAL"), {}, mQuinzena("750"), {}, false, true},
        {QString(), {}, mQuinzena("500"), mQuinzena("500"), false, true},
        {QStringLiteral("  "), {}, mQuinzena("1"), {}, false, true},
        {QStringLiteral("VALE"), {}, {}, mQuinzena("600"), false, true},
        {QStringLiteral("AJUSTE"), {}, {}, mQuinzena("26.65"), false, false},
    };
    const TotaisQuinzena t = totalizarQuinzena(linhas);
    EXPECT_EQ(t.creditos, mQuinzena("750"));
    EXPECT_EQ(t.debitos, mQuinzena("626.65"));
    EXPECT_EQ(t.liquido, mQuinzena("124"));
    EXPECT_EQ(t.ajuste, mQuinzena("0.65"));
}

// A store with employee 1 (salary 1500.00) and the rows each test stores.
class QuinzenaTest : public ::testing::Test {
protected:
    // The ASSERT ends the setup if the store does not open, and the test body is then not run.
    // Employee 1 has no carry and employee 2 has 0.30, which gives the tests both situations.
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        funcionario(1, mQuinzena("0"));
        funcionario(2, mQuinzena("0.30"));
    }

    Database& db() { return store.app().mercado(); }

    // Both employees get the same salary; only the carry differs.
    void funcionario(qint64 n, Money ajuste) {
        db().exec(
            QStringLiteral("INSERT INTO FUNCIONARIOS (NUMEROINTERNO, NOMEDOFUNCIONARIO, "
                           "SALARIO_NOMINAL, EM_ATIVIDADE, AJUSTE) VALUES (?, ?, ?, 1, ?)"),
            {n, QStringLiteral("FUNCIONÁRIO %1").arg(n), mQuinzena("1500").toDb(), ajuste.toDb()});
    }
    // Stores a row directly, without the rules of the save, so tests can set up rows in odd
    // orders. An empty registrado means not yet printed and "1" printed.
    void linha(qint64 n, int seq, const char* data, const char* descricao, const char* credito,
               const char* debito, const char* registrado = "") {
        db().exec(QStringLiteral("INSERT INTO RECEITASDESPESAS (NUMEROINTERNO, SEQUENCIA, DATA, "
                                 "DESCRICAO, VALORCREDITO, VALORDEBITO, REGISTRADO) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {n, seq, QString::fromLatin1(data), QString::fromUtf8(descricao),
                   mQuinzena(credito).toDb(), mQuinzena(debito).toDb(),
                   QString::fromLatin1(registrado)});
    }
    // What the listing of the fortnight read, as the window keeps it for the save.
    void lida(GravacaoQuinzena& g) {
        // Needs the employee and the fortnight already set in g. The salary is passed as zero
        // because only the stored rows and the carry read are kept from this listing.
        const ListagemQuinzena l = listarQuinzena(db(), g.numero, Money(), g.quinzena.inicio);
        g.guardadas = l.guardadas;
        g.ajusteLido = l.ajusteLido;
    }
    Money ajuste(qint64 n) {
        return Money::fromDb(db().scalar(
            QStringLiteral("SELECT AJUSTE FROM FUNCIONARIOS WHERE NUMEROINTERNO = ?"), {n}));
    }
    // Every row of the table, one text each, in a fixed order.
    QStringList tabela() {
        QStringList linhas;
        // A NULL in REGISTRADO is shown as "(nulo)", so it can be told from an empty text when two
        // states of the table are compared.
        QSqlQuery q = db().query(
            QStringLiteral("SELECT NUMEROINTERNO, SEQUENCIA, DATA, DESCRICAO, VALORCREDITO, "
                           "VALORDEBITO, COALESCE(REGISTRADO, '(nulo)') FROM RECEITASDESPESAS "
                           "ORDER BY NUMEROINTERNO, DATA, SEQUENCIA, DESCRICAO"));
        while (q.next())
            linhas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                          .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), Money::fromDb(q.value(4)).toString(),
                               Money::fromDb(q.value(5)).toString(), q.value(6).toString());
        return linhas;
    }
    // One text per line of the listing; the last two fields are "R" when registrado is set and "c"
    // when contada is set, and empty otherwise.
    static QStringList textos(const ListagemQuinzena& l) {
        QStringList r;
        for (const LinhaQuinzena& x : l.linhas)
            r << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(x.descricao, x.data, x.credito.toString(), x.debito.toString(),
                          x.registrado ? QStringLiteral("R") : QString(),
                          x.contada ? QStringLiteral("c") : QString());
        return r;
    }

    TestStore store;
};

// The rows are stored out of order, with others from the second fortnight, from February and from
// another employee around them. The sequence decides over the date: AJUSTE, of the 10th, comes
// after the salary of the 15th.
TEST_F(QuinzenaTest, ListingWritesNothingAndShowsEveryRowOfTheFortnightInSequenceOrder) {
    linha(2, 2, "2026-03-15", "SALÁRIO QUINZENAL", "700", "0");
    linha(2, 1, "2026-03-02", "VALE", "0", "50");
    linha(2, 3, "2026-03-10", "AJUSTE", "0", "0.65");
    linha(2, 1, "2026-03-16", "VALE DA SEGUNDA", "0", "10");
    linha(2, 1, "2026-02-28", "VALE DE FEVEREIRO", "0", "10");
    linha(1, 1, "2026-03-05", "OUTRO FUNCIONÁRIO", "0", "10");
    const QStringList antes = tabela();
    const ListagemQuinzena l = listarQuinzena(db(), 2, mQuinzena("750"), QDate(2026, 3, 10));

    EXPECT_EQ(tabela(), antes);
    // The stored salary keeps its own amount; the stored adjustment row stands in for the carry
    // still held by the employee.
    EXPECT_EQ(textos(l), (QStringList{QStringLiteral("VALE|02/03/2026|0.00|50.00||c"),
                                      QStringLiteral("SALÁRIO QUINZENAL|15/03/2026|700.00|0.00||c"),
                                      QStringLiteral("AJUSTE|10/03/2026|0.00|0.65||c")}));
    EXPECT_FALSE(l.impressa);
    // -1 means that the listing added no carry line of its own. Listing does not use up the carry
    // either, which is still 0.30 below.
    EXPECT_EQ(l.linhaAjuste, -1);
    EXPECT_EQ(ajuste(2), mQuinzena("0.30"));
}

TEST_F(QuinzenaTest, ANewSalaryLineComesFirstAndAnOpenFortnightGetsTheCarryLast) {
    struct Caso {
        qint64 funcionario;
        const char* registrado;
        QStringList esperado;
        bool impressa;
        int linhaAjuste;
    };
    // With registrado null no row is stored; with "" there is one open row; with "1" there are a
    // printed row and a printed salary. The salary line that the listing adds is dated on the day
    // asked for, 20/03. The carry line is at position 2, counted from 0, and is not yet marked as
    // counted.
    const Caso casos[] = {
        // No rows: the salary line alone, and no carry for an employee without one.
        {1, nullptr, {QStringLiteral("SALÁRIO QUINZENAL|20/03/2026|750.00|0.00||c")}, false, -1},
        {2,
         "",
         {QStringLiteral("SALÁRIO QUINZENAL|20/03/2026|750.00|0.00||c"),
          QStringLiteral("VALE|18/03/2026|0.00|40.00||c"),
          QStringLiteral("AJUSTE|20/03/2026|0.00|0.30||")},
         false,
         2},
        // A printed fortnight already had its deduction.
        {2,
         "1",
         {QStringLiteral("VALE|18/03/2026|0.00|40.00|R|c"),
          QStringLiteral("SALÁRIO QUINZENAL|31/03/2026|750.00|0.00|R|c")},
         true,
         -1},
    };
    for (const Caso& c : casos) {
        db().exec(QStringLiteral("DELETE FROM RECEITASDESPESAS"));
        if (c.registrado) {
            linha(c.funcionario, 1, "2026-03-18", "VALE", "0", "40", c.registrado);
            // True only for "1", as the empty text begins with the closing zero.
            if (*c.registrado)
                linha(c.funcionario, 2, "2026-03-31", "SALÁRIO QUINZENAL", "750", "0", "1");
        }
        const ListagemQuinzena l =
            listarQuinzena(db(), c.funcionario, mQuinzena("750"), QDate(2026, 3, 20));
        EXPECT_EQ(textos(l), c.esperado) << c.funcionario;
        EXPECT_EQ(l.impressa, c.impressa) << c.funcionario;
        EXPECT_EQ(l.linhaAjuste, c.linhaAjuste) << c.funcionario;
    }
}

// Only the line described "AJUSTE" is the carried rounding; an operator's text that merely holds
// the word is an ordinary line, and no ordinary line may be stored as "AJUSTE".
TEST_F(QuinzenaTest, TheCarryIsKnownByItsOwnDescriptionOnly) {
    linha(2, 1, "2026-03-05", "REAJUSTE SALARIAL", "100.20", "0");
    ListagemQuinzena l = listarQuinzena(db(), 2, mQuinzena("750"), QDate(2026, 3, 10));
    // The added salary is at 0, REAJUSTE SALARIAL at 1 and the carry at 2: the word inside the
    // longer description did not count as a stored adjustment.
    EXPECT_EQ(l.linhaAjuste, 2);
    EXPECT_EQ(l.linhaAjusteGuardada, -1);
    EXPECT_EQ(textos(l).value(2), QStringLiteral("AJUSTE|10/03/2026|0.00|0.30||"));

    linha(2, 2, "2026-03-10", " Ajuste ", "0", "0.30");
    l = listarQuinzena(db(), 2, mQuinzena("750"), QDate(2026, 3, 10));
    EXPECT_EQ(l.linhaAjuste, -1);
    // " Ajuste " is recognised in spite of its blanks and small letters. The two positions exclude
    // each other here: once a stored adjustment is found, the listing adds none.
    EXPECT_EQ(l.linhaAjusteGuardada, 2);

    GravacaoQuinzena g;
    g.numero = 2;
    g.quinzena = quinzenaDe(QDate(2026, 3, 10));
    g.linhas = {{1, QStringLiteral("AJUSTE"), QDate(2026, 3, 10), {}, mQuinzena("1"), false}};
    lida(g);
    const QStringList antes = tabela();
    // The line is described "AJUSTE" without being marked as the carry, the last field left at its
    // default, and that is refused before the table is touched.
    EXPECT_THROW(gravarQuinzena(db(), g), std::invalid_argument);
    EXPECT_EQ(tabela(), antes);
}

TEST_F(QuinzenaTest, SaveReplacesOnlyTheFortnightOfTheEmployeeAndSettlesTheCarry) {
    struct Caso {
        bool comRecibo;
        bool consome;
        const char* novo;
        const char* ajusteDepois;
        const char* registrado;
    };
    // Without a receipt the new carry is ignored: 0.30 stays, or becomes 0 when the save consumes
    // it. With a receipt the new carry replaces the old one, 0.30 by 0.65, but a negative one such
    // as -0.40 is stored as 0.
    const Caso casos[] = {
        {false, false, "0.65", "0.30", ""},  {false, true, "0.65", "0.00", ""},
        {true, false, "0.65", "0.65", "1"},  {true, true, "0.00", "0.00", "1"},
        {true, false, "-0.40", "0.00", "1"},
    };
    for (const Caso& c : casos) {
        db().exec(QStringLiteral("DELETE FROM RECEITASDESPESAS"));
        // Each case starts again from 0.30, since the one before may have changed it.
        db().exec(QStringLiteral("UPDATE FUNCIONARIOS SET AJUSTE = ? WHERE NUMEROINTERNO = 2"),
                  {mQuinzena("0.30").toDb()});
        linha(2, 1, "2026-03-01", "SALÁRIO QUINZENAL", "750", "0");
        linha(2, 2, "2026-03-15", "VALE ANTIGO", "0", "99");
        linha(2, 1, "2026-03-16", "SEGUNDA QUINZENA", "0", "5");
        linha(1, 1, "2026-03-05", "OUTRO", "0", "7");

        GravacaoQuinzena g;
        g.numero = 2;
        g.quinzena = quinzenaDe(QDate(2026, 3, 3));
        g.comRecibo = c.comRecibo;
        g.consomeAjuste = c.consome;
        g.ajusteNovo = mQuinzena(c.novo);
        // The second line ends with true, which marks it as the carry and allows its description.
        // The third has sequence 5 and is marked as printed in all cases, to show that the save
        // keeps each line's own sequence and mark.
        g.linhas = {
            {1,
             QStringLiteral("SALÁRIO QUINZENAL"),
             QDate(2026, 3, 1),
             mQuinzena("750"),
             {},
             c.comRecibo},
            {2,
             QStringLiteral("AJUSTE"),
             QDate(2026, 3, 10),
             {},
             mQuinzena("0.30"),
             c.comRecibo,
             true},
            {5, QStringLiteral("VALE"), QDate(2026, 3, 12), {}, mQuinzena("625.35"), true}};
        // Comes after the rows are stored and the fortnight is set, so that what g holds matches
        // the table at the moment of saving.
        lida(g);
        EXPECT_TRUE(gravarQuinzena(db(), g));

        const QString r = QString::fromLatin1(c.registrado);
        // VALE ANTIGO is gone because the save replaces the whole first fortnight. The row of the
        // 16th and that of employee 1 are outside it and stay.
        EXPECT_EQ(tabela(),
                  (QStringList{QStringLiteral("1|1|2026-03-05|OUTRO|0.00|7.00|"),
                               "2|1|2026-03-01|SALÁRIO QUINZENAL|750.00|0.00|" + r,
                               "2|2|2026-03-10|AJUSTE|0.00|0.30|" + r,
                               QStringLiteral("2|5|2026-03-12|VALE|0.00|625.35|1"),
                               QStringLiteral("2|1|2026-03-16|SEGUNDA QUINZENA|0.00|5.00|")}))
            << c.comRecibo << c.consome << c.novo;
        EXPECT_EQ(ajuste(2), mQuinzena(c.ajusteDepois)) << c.comRecibo << c.consome << c.novo;
        EXPECT_EQ(ajuste(1), Money());
    }
}

// The rows and the carry are written as one unit: an error thrown by the function passed in, such
// as a failed print, undoes both and reaches the caller.
TEST_F(QuinzenaTest, AFailureBeforeTheCommitLeavesRowsAndCarryAsTheyWere) {
    linha(2, 1, "2026-03-01", "SALÁRIO QUINZENAL", "750", "0");
    linha(2, 2, "2026-03-02", "VALE", "0", "10");
    const QStringList antes = tabela();
    GravacaoQuinzena g;
    g.numero = 2;
    g.quinzena = quinzenaDe(QDate(2026, 3, 1));
    g.comRecibo = true;
    g.consomeAjuste = true;
    g.ajusteNovo = mQuinzena("0.65");
    g.linhas = {
        {1, QStringLiteral("SALÁRIO QUINZENAL"), QDate(2026, 3, 1), mQuinzena("750"), {}, true}};
    lida(g);
    bool chamado = false;
    EXPECT_THROW(gravarQuinzena(db(), g,
                                [&] {
                                    // Proves that the function was really called, so the exception
                                    // expected is its own and not an earlier one.
                                    chamado = true;
                                    // The writes are there until the failure undoes them.
                                    EXPECT_EQ(tabela().size(), 1);
                                    // At this point one new row has taken the place of the two old
                                    // ones, and it is this exception that brings them back.
                                    throw std::runtime_error("impressora sem papel");
                                }),
                 std::runtime_error);
    EXPECT_TRUE(chamado);
    EXPECT_EQ(tabela(), antes);
    EXPECT_EQ(ajuste(2), mQuinzena("0.30"));

    // A line without a valid date is refused before anything is written.
    g.linhas.push_back({3, QStringLiteral("VALE"), QDate(), {}, mQuinzena("1"), true});
    // The first line is still valid, so the refusal shows that all lines are checked before the
    // first is written.
    EXPECT_THROW(gravarQuinzena(db(), g), std::invalid_argument);
    EXPECT_EQ(tabela(), antes);
}

} // namespace
} // namespace kv::test
