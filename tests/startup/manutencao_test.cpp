/*
 * Exercises the daily maintenance: the once-a-day test, the day's pass and its jobs, the sales
 * table trim, the size check, the shutdown note and the window that asks for the date. The
 * ManutencaoTest fixtures fix the clock, so expected dates and cutoffs follow from it. A run goes
 * from the first line of the InventDad file to the date question, and from its answer to the pass
 * and the trim, which are decided separately. The tests set numbered configuration items and
 * database rows first, run a step, then read back tables, files, dialogs and started programs.
 * ConfdataTest drives the question window itself.
 */
#include "startup/CONFDATA.h"
#include "startup/manutencao_diaria.h"
#include "startup/preferences.h"

#include "startup/loja_janelas.h"
#include "support/banco_teste.h"
#include "support/operador.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kv;
using kv::test::LojaJanelas;

namespace {

// Returns the first line alone, and an empty string when there are no lines, so the result can be
// compared with a date directly.
QString lerInvent(const QString& caminho) {
    const QStringList linhas = readTextFile(caminho);
    return linhas.isEmpty() ? QString() : linhas.first();
}

class ManutencaoTest : public LojaJanelas {
protected:
    // The default moment, 10/03/2026 09:30, is what the expected dates, the snapshot file name and
    // the cutoffs below are worked out from. Changing it means recalculating them.
    ManutencaoTest(bool driveC = true,
                   QDateTime agora = QDateTime(QDate(2026, 3, 10), QTime(9, 30)))
        : LojaJanelas(driveC, std::move(agora)) {}

    // A failed ASSERT returns from this helper alone: the failure is recorded, but the calling
    // test goes on.
    void inventDad(const QString& linha) {
        ASSERT_TRUE(writeTextFile(caminhoInventDad(app()), {linha}));
    }

    // Runs activation steps 5 and 6 answering the date question with `resposta`; counts the
    // questions.
    ResultadoManutencao rodar(bool resposta = true) {
        // The counter and the captions are fixture members and are not reset here, so after two
        // calls in one test they hold the sum of both.
        return manutencaoDiaria(
            app(), processos,
            [this, resposta] {
                ++perguntas;
                return resposta;
            },
            [this](const QString& t) { titulos << t; });
    }

    // Reads one value from the main database through app(). A value that is not a number comes out
    // as 0, as QVariant::toInt does.
    int contar(const QString& sql) { return app().mercado().scalar(sql).toInt(); }

    int perguntas = 0;
    QStringList titulos;
};

TEST_F(ManutencaoTest, OnceADayTestByTheFirstLineOfInventDad) {
    struct Caso {
        const char* nome;
        std::optional<QString> linha; // no value: no file
        bool resposta;
        bool pergunta;
        bool roda;
        QString depois;
    };
    // An absent file and a file with an empty first line are different cases: the first runs the
    // jobs, the second just records today. In the rows where no question is expected, the prepared
    // answer must have no effect on the outcome. A refusal leaves yesterday's date in place, which
    // is why the question can come back.
    const Caso casos[] = {
        {"no file: runs without asking", std::nullopt, false, false, true, "10/03/2026"},
        {"empty line: today written, nothing runs", QString(), true, false, false, "10/03/2026"},
        {"today: nothing", "10/03/2026", true, false, false, "10/03/2026"},
        {"yesterday confirmed", "09/03/2026", true, true, true, "10/03/2026"},
        {"yesterday refused: asked again later", "09/03/2026", false, true, false, "09/03/2026"},
        {"unreadable line counts as another day", "ontem", true, true, true, "10/03/2026"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts without the file, otherwise the "no file" case or a later one would
        // read what an earlier round wrote.
        QFile::remove(caminhoInventDad(app()));
        if (c.linha) inventDad(*c.linha);
        int perguntasFeitas = 0;
        const TesteDiario r = testeUmaVezPorDia(app(), [&] {
            ++perguntasFeitas;
            return c.resposta;
        });
        EXPECT_EQ(r.perguntou, c.pergunta);
        // The reported flag and the real number of calls are checked apart, so a question that was
        // asked but not reported, or asked twice, fails.
        EXPECT_EQ(perguntasFeitas, c.pergunta ? 1 : 0);
        EXPECT_EQ(r.rodar, c.roda);
        EXPECT_EQ(lerInvent(caminhoInventDad(app())), c.depois);
    }
}

TEST_F(ManutencaoTest, DailyPassRunsOnceOnANewDay) {
    item(11, "S");
    item(65, "S");
    item(48, "30");
    produto("123");
    produto("7891234567895");
    app().mercado().exec(
        "INSERT INTO TODOSOSPRECOS (CODIGO, DESCRICAO) VALUES (NULL, 'SEM CODIGO')");
    app().mercado().exec(
        "INSERT INTO TODOSOSPRECOS (CODIGO, DESCRICAO) VALUES ('000000000123', 'X')");
    // This order is 64 days old on 10/03/2026, well past the 30 days of item 48, so it is expected
    // in produtos_clientes_full after the pass.
    app().mercado().exec("INSERT INTO produtos_clientes (DATA_PEDIDO, ID_CLIENTE, COD_PRODUTO) "
                         "VALUES ('2026-01-05', 7, '000000000123')");
    inventDad("09/03/2026");

    const ResultadoManutencao r = rodar();
    EXPECT_TRUE(r.perguntou);
    EXPECT_TRUE(r.passeRodou);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(lerInvent(caminhoInventDad(app())), "10/03/2026");
    EXPECT_EQ(contar("SELECT count(*) FROM TODOSOSPRECOS"), 1);
    EXPECT_EQ(contar("SELECT count(*) FROM PRODUTOS WHERE COD_PRODUTO = '000000000123'"), 1);
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_clientes_full"), 1);
    EXPECT_TRUE(QFileInfo::exists(caminhoFotoEstoque(app(), QDate(2026, 3, 10))));
    EXPECT_TRUE(titulos.contains("AGUARDE O AJUSTE DIÁRIO DO ESTOQUE"));
    EXPECT_TRUE(titulos.contains("AJUSTANDO HISTÓRICO DO ESTOQUE, AGUARDE..."));
    // The window's own caption comes back after the pass.
    EXPECT_EQ(titulos.last(), QString());

    // The same day again: no question, no job, no second snapshot question.
    produto("456");
    // The first run left 10/03/2026 in the file, so this one stops before asking. The new product
    // 456 is the probe: its code is still three digits long afterwards, which shows that code
    // filling did not run again.
    const ResultadoManutencao again = rodar();
    EXPECT_FALSE(again.perguntou);
    EXPECT_FALSE(again.passeRodou);
    EXPECT_EQ(perguntas, 1);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(contar("SELECT count(*) FROM PRODUTOS WHERE COD_PRODUTO = '456'"), 1);
}

class ManutencaoForaDoDriveC : public ManutencaoTest {
protected:
    // Passing false makes the store one whose program was not started from drive C:, with the same
    // default clock.
    ManutencaoForaDoDriveC() : ManutencaoTest(false) {}
};

// A copy started from another drive asks once a day and trims on the day, but leaves the day
// unrecorded: the store's own copy answering afterwards still runs the day's pass.
TEST_F(ManutencaoForaDoDriveC, AsksOnceRunsNoJobTrimStillRunsAndTheDayStaysOpen) {
    item(11, "S");
    item(81, "10");
    produto("123");
    // A sale from 2024 is more than 365 days old, and item 81 holds 10, today's day of the month,
    // so the trim has something to delete and a reason to run.
    app().mercado().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) "
                         "VALUES ('000000000123', '2024-01-01', 3)");
    inventDad("09/03/2026");
    const ResultadoManutencao r = rodar();
    EXPECT_TRUE(r.perguntou);
    EXPECT_FALSE(r.passeRodou);
    EXPECT_TRUE(r.aparou);
    EXPECT_EQ(lerInvent(caminhoInventDad(app())), "09/03/2026");
    EXPECT_EQ(contar("SELECT count(*) FROM PRODUTOS WHERE COD_PRODUTO = '123'"), 1);
    EXPECT_FALSE(QFileInfo::exists(caminhoFotoEstoque(app(), QDate(2026, 3, 10))));
    EXPECT_EQ(contar("SELECT count(*) FROM DESEMPENHO"), 0);
    // The file still says 09/03/2026, so it cannot be what silences the second question: the
    // running copy has to remember by itself that it has asked.
    EXPECT_FALSE(rodar().perguntou);
    EXPECT_EQ(perguntas, 1);

    // The store's machine, whose drive C: holds the program and data folder.
    App loja(Paths(app().paths().programFolder(), QFileInfo(app().paths().programFolder()).path()),
             std::make_unique<kv::test::ScriptedDialogs>(),
             std::make_unique<ManualClock>(store.clock().now()));
    // Brings over the operator and the configuration items, without which this copy would run with
    // nothing configured.
    loja.state = app().state;
    ASSERT_TRUE(loja.paths().startedFromDriveC());
    // Both copies work on the same database file, so contar(), which reads through the first one,
    // sees what this one changes.
    ASSERT_TRUE(loja.mercado().openShared(app().paths().data("MERCADO.mdb")));
    int perguntasLoja = 0;
    const ResultadoManutencao l = manutencaoDiaria(loja, processos,
                                                   [&] {
                                                       ++perguntasLoja;
                                                       return true;
                                                   },
                                                   {});
    EXPECT_EQ(perguntasLoja, 1);
    EXPECT_TRUE(l.passeRodou);
    EXPECT_EQ(lerInvent(caminhoInventDad(app())), "10/03/2026");
    EXPECT_EQ(contar("SELECT count(*) FROM PRODUTOS WHERE COD_PRODUTO = '000000000123'"), 1);
}

// Codes are filled with zeros on the left. "0124" would become 000000000124, which another product
// already holds, so it stays short. "45" and "045" both lead to 000000000045 and one of them can
// have it: "045" does, although it was stored later. The empty code becomes twelve zeros and the
// 13-digit code is left alone.
TEST_F(ManutencaoTest, CodeFillingToTwelveDigits) {
    produto("123");
    produto("000000000124");
    produto("7891234567895");
    produto("");
    // Short codes whose filled form is taken stay as they are and keep no other code short.
    produto("0124");
    produto("45");
    produto("045");
    preencherCodigos(app().mercado());
    // Each product keeps its description, which names the code it was stored with.
    QSqlQuery q = app().mercado().query("SELECT DESCRICAO, COD_PRODUTO FROM PRODUTOS");
    QMap<QString, QString> codigos;
    // produto() writes "PRODUTO " before the code, so skipping 8 characters gives back the code as
    // first stored, which serves as the key for following each row through the change.
    while (q.next())
        codigos.insert(q.value(0).toString().mid(8), q.value(1).toString());
    const QMap<QString, QString> esperados = {
        {"123", "000000000123"},
        {"000000000124", "000000000124"},
        {"7891234567895", "7891234567895"},
        {"", "000000000000"},
        {"0124", "0124"},
        {"45", "45"},
        {"045", "000000000045"},
    };
    EXPECT_EQ(codigos, esperados);
}

// Item 59 and the program file are both required. The first call has the setting without the file,
// the second the file with the setting at "0", and the third has both. The empty list of runs in
// between shows that neither refusal started anything.
TEST_F(ManutencaoTest, CalculatorStartsOnlyWhenConfiguredAndPresent) {
    const QString programa = store.driveC() + "/TORVALE/REPOSIC.EXE";
    item(59, "3");
    EXPECT_FALSE(iniciarCalculadoraMinimo(app(), processos));
    QFile f(programa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    item(59, "0");
    EXPECT_FALSE(iniciarCalculadoraMinimo(app(), processos));
    EXPECT_TRUE(processos.runs.isEmpty());
    item(59, "3");
    EXPECT_TRUE(iniciarCalculadoraMinimo(app(), processos));
    ASSERT_EQ(processos.runs.size(), 1);
    // Canonical paths are compared because the same file may be spelled in more than one way. Qt
    // returns an empty string for a file that does not exist, so the file has to have been created
    // by now.
    EXPECT_EQ(QFileInfo(processos.runs[0].program).canonicalFilePath(),
              QFileInfo(programa).canonicalFilePath());
    EXPECT_TRUE(processos.runs[0].args.isEmpty());
}

class ManutencaoFimDeMarco : public ManutencaoTest {
protected:
    // The clock stands at 31/03/2026, which makes 01/03/2026 exactly 30 days ago.
    ManutencaoFimDeMarco() : ManutencaoTest(true, QDateTime(QDate(2026, 3, 31), QTime(8, 0))) {}
};

TEST_F(ManutencaoFimDeMarco, OrderArchivingByAgeWithoutItem11) {
    item(11, "N");
    item(48, "30");
    item(65, "S");
    Database& db = app().mercado();
    // With 30 days in item 48 the limit is inclusive: 28/02 (31 days) and 01/03 (30 days) move to
    // the archive, while 02/03 (29 days) stays.
    for (const char* dia : {"2026-02-28", "2026-03-01", "2026-03-02"})
        db.exec("INSERT INTO produtos_clientes (DATA_PEDIDO, ID_CLIENTE, PEDIDO_NUMERO, "
                "COD_PRODUTO, QUANTIDADE, DEVO_FICOU) VALUES (?, 5, 9, '000000000123', 1.5, 'F')",
                {QString::fromLatin1(dia)});
    // These rows find the age at which archived orders are dropped. On 31/03/2026, 02/09/2025 is
    // 210 days back and goes, while 03/09/2025, at 209 days, is kept.
    for (const char* dia : {"2025-09-01", "2025-09-02", "2025-09-03"})
        db.exec("INSERT INTO produtos_clientes_full (DATA_PEDIDO, ID_CLIENTE) VALUES (?, 1)",
                {QString::fromLatin1(dia)});

    passeDiario(app(), processos, {});

    QSqlQuery ficou = db.query("SELECT DATA_PEDIDO FROM produtos_clientes");
    ASSERT_TRUE(ficou.next());
    EXPECT_EQ(ficou.value(0).toString(), "2026-03-02");
    EXPECT_FALSE(ficou.next());
    QSqlQuery arquivo =
        db.query("SELECT DATA_PEDIDO, QUANTIDADE, DEVO_FICOU FROM produtos_clientes_full "
                 "ORDER BY DATA_PEDIDO");
    QStringList dias;
    while (arquivo.next()) {
        dias << arquivo.value(0).toString();
        // The rows of 2026 are the ones just moved, and they must arrive with their quantity and
        // flag. The row of 2025 was inserted without either.
        if (arquivo.value(0).toString().startsWith("2026")) {
            EXPECT_DOUBLE_EQ(arquivo.value(1).toDouble(), 1.5);
            EXPECT_EQ(arquivo.value(2).toString(), "F");
        }
    }
    EXPECT_EQ(dias, QStringList({"2025-09-03", "2026-02-28", "2026-03-01"}));
}

// Item 48 that is no number of days archives nothing (it would move every order, today's
// included); one with words after the number is read by its number.
TEST_F(ManutencaoFimDeMarco, OrderArchivingWaitsForANumberOfDaysInItem48) {
    item(11, "N");
    item(65, "S");
    Database& db = app().mercado();
    // The number is what stays in produtos_clientes out of three orders. "30 dias" is read as 30,
    // so 28/02 and 01/03 leave and today's order stays. Taken literally, "0" would put the limit
    // at today and "-5" at 05/04/2026, and both would sweep up all three.
    const struct {
        const char* item48;
        int ficam;
    } casos[] = {{"", 3}, {"abc", 3}, {"-5", 3}, {"0", 3}, {"30 dias", 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item48);
        db.exec("DELETE FROM produtos_clientes");
        for (const char* dia : {"2026-02-28", "2026-03-01", "2026-03-31"})
            db.exec("INSERT INTO produtos_clientes (DATA_PEDIDO, ID_CLIENTE) VALUES (?, 5)",
                    {QString::fromLatin1(dia)});
        item(48, c.item48);
        // Calling the pass directly skips the once-a-day test, so it can run for each case without
        // moving the clock.
        passeDiario(app(), processos, {});
        EXPECT_EQ(contar("SELECT count(*) FROM produtos_clientes"), c.ficam);
    }
}

TEST_F(ManutencaoTest, ArchivingIsWholeOrNothing) {
    Database& db = app().mercado();
    db.exec("INSERT INTO produtos_clientes (DATA_PEDIDO, ID_CLIENTE) VALUES ('2026-01-01', 1)");
    // Makes deleting from the source table fail. The order is 68 days old and due for archiving,
    // so the call does reach that point and throws; afterwards the order must be in its old table
    // and not in the archive as well.
    kv::test::recusar(db, "produtos_clientes", "DELETE", "bloqueado");
    EXPECT_THROW(arquivarPedidos(db, QDate(2026, 3, 10), 30), DbError);
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_clientes"), 1);
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_clientes_full"), 0);
}

TEST_F(ManutencaoTest, StockSnapshotOfEveryProductAndTheReplaceQuestion) {
    produto("000000000123", 1);
    produto("000000000456");
    app().mercado().exec("UPDATE PRODUTOS SET PRECO2 = 2.5, ABC_AGORA = 'A' "
                         "WHERE COD_PRODUTO = '000000000456'");
    ASSERT_TRUE(fotografarEstoque(app()));

    const QString caminho = caminhoFotoEstoque(app(), QDate(2026, 3, 10));
    // The name is built from month and year, 03 and 26, so the days of one month share a database.
    EXPECT_EQ(QFileInfo(caminho).fileName(), "0326EST.MDB");
    EXPECT_TRUE(caminho.startsWith(store.driveC() + "/TORVALE/"));
    // Opens the snapshot file anew on each call and joins a row's fields with '|', a NULL giving
    // an empty field. It uses EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    auto linhas = [&](const QString& sql) {
        Database foto;
        EXPECT_TRUE(foto.open(caminho));
        QStringList r;
        QSqlQuery q = foto.query(sql);
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).toString();
            r << campos.join('|');
        }
        return r;
    };
    // The first product has neither PRECO2 nor ABC_AGORA, hence the three bars in a row after its
    // promotion flag 1. typeof guards the storage type: the price must arrive as the integer
    // 39900, not as text or a real number.
    EXPECT_EQ(linhas("SELECT COD_PRODUTO, PRECOVENDA, typeof(PRECOVENDA), ESTOQUEATUAL, "
                     "PROMOCAOATIVA, PRECO2, ABC_AGORA, DATA_DA_COLETA, HORA_DA_COLETA "
                     "FROM ESTOQUE ORDER BY COD_PRODUTO"),
              QStringList({"000000000123|39900|integer|2.5|1|||2026-03-10|09:30:00",
                           "000000000456|39900|integer|2.5|0|2.5|A|2026-03-10|09:30:00"}));

    // A second snapshot the same day asks first; No keeps the day's rows as they were.
    store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
    // A third product is added before the question, so a replacement would show. After No there
    // are still two rows stamped 09:30:00.
    produto("000000000789");
    store.dialogs().answer(Dialogs::Answer::No);
    EXPECT_FALSE(fotografarEstoque(app()));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages[0];
    EXPECT_EQ(m.text, QString("ATENÇÃO, JÁ FOI COPIADO O ESTOQUE PARA O DIA 10/03/2026, DESEJA "
                              "SUBSTITUIR ESTE ESTOQUE PELO ESTOQUE DO DIA DE HOJE? "));
    EXPECT_EQ(m.title, QString("ATENÇÃO"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(linhas("SELECT HORA_DA_COLETA FROM ESTOQUE"), QStringList({"09:30:00", "09:30:00"}));

    // Yes replaces them with the products of now.
    store.dialogs().answer(Dialogs::Answer::Yes);
    EXPECT_TRUE(fotografarEstoque(app()));
    // Three rows, not five: the two of 09:30 were removed before the three current products were
    // written.
    EXPECT_EQ(linhas("SELECT HORA_DA_COLETA FROM ESTOQUE"),
              QStringList({"11:00:00", "11:00:00", "11:00:00"}));

    // The next day adds its own rows to the month's database.
    store.clock().set(QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
    EXPECT_TRUE(fotografarEstoque(app()));
    EXPECT_EQ(linhas("SELECT DATA_DA_COLETA, count(*) FROM ESTOQUE GROUP BY DATA_DA_COLETA"),
              QStringList({"2026-03-10|3", "2026-03-11|3"}));
}

TEST_F(ManutencaoTest, SalesTableTrimmedOnTheConfiguredDayOnly) {
    Database& db = app().mercado();
    // 10/03/2026 minus 365 days is 10/03/2025: that day stays, the day before goes.
    for (const char* dia : {"2025-03-09", "2025-03-10", "2026-03-09"})
        for (const char* codigo : {"000000000123", "000000000456"})
            db.exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, 1)",
                    {QString::fromLatin1(codigo), QString::fromLatin1(dia)});
    inventDad("09/03/2026");
    // Item 81 is the day of the month on which the trim runs. With 11 on the 10th, the six rows
    // stay.
    item(81, "11");
    EXPECT_FALSE(rodar(false).aparou);
    EXPECT_EQ(contar("SELECT count(*) FROM DESEMPENHO"), 6);

    // The refusal above left 09/03/2026 in the file, so this run asks again. Answering false holds
    // back the pass but not the trim, which removes the two rows of 09/03/2025 and leaves four.
    item(81, "10");
    const ResultadoManutencao r = rodar(false);
    EXPECT_TRUE(r.perguntou);
    EXPECT_FALSE(r.passeRodou);
    EXPECT_TRUE(r.aparou);
    EXPECT_EQ(contar("SELECT count(*) FROM DESEMPENHO WHERE DATA = '2025-03-09'"), 0);
    EXPECT_EQ(contar("SELECT count(*) FROM DESEMPENHO"), 4);
    EXPECT_TRUE(titulos.contains("INCREMENTANDO O DESEMPENHO PARA A IMPORTAÇÃO, AGUARDE..."));
    // The test has not set this value before, so after the trim it must read 20. The value 35
    // written next must survive a further trim.
    EXPECT_EQ(ler_padronizacao(app(), "GRID_VENDIDOS"), "20");

    // An operator's own row count stays.
    gravar_padronizacao(app(), "GRID_VENDIDOS", "35");
    aparaDesempenho(app());
    EXPECT_EQ(ler_padronizacao(app(), "GRID_VENDIDOS"), "35");
}

// On the trim's day, the date question walked by keys: once the operator has called the machine's
// date wrong ("&NÃO", the default button), neither the trim nor the day's pass runs until a date
// is confirmed, however the question is left. A question closed unanswered still trims.
TEST_F(ManutencaoTest, NoTrimOnAClockTheOperatorCalledWrong) {
    item(81, "10");
    struct Caso {
        const char* nome;
        std::function<void()> resposta;
        bool aparou;
        qsizetype avisos;
    };
    using namespace kv::test;
    // In none of the four cases is the day confirmed, so the pass stays off throughout; what
    // differs is whether "&NÃO" was pressed. The first Enter presses that default button, later
    // ones confirm the typed date. A date that does not exist leads back to the question without a
    // warning, while a real but different date gives one warning.
    const Caso casos[] = {
        {"\"&NÃO\" and Esc without a date",
         [] {
             tecla(Qt::Key_Return);
             tecla(Qt::Key_Escape);
         },
         false, 0},
        {"\"&NÃO\", a day that does not exist, then Esc",
         [] {
             tecla(Qt::Key_Return);
             teclar(QStringLiteral("31/02/2026"));
             tecla(Qt::Key_Return);
             tecla(Qt::Key_Escape);
         },
         false, 0},
        {"\"&NÃO\" and another date",
         [] {
             tecla(Qt::Key_Return);
             teclar(QStringLiteral("10/03/2025"));
             tecla(Qt::Key_Return);
         },
         false, 1},
        {"closed unanswered", [] { tecla(Qt::Key_Escape); }, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        store.dialogs().clear();
        app().mercado().exec("DELETE FROM DESEMPENHO");
        app().mercado().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) "
                             "VALUES ('000000000123', '2025-01-01', 1)");
        inventDad("09/03/2026");
        bool respondeu = false;
        // Registered again in each round because the function holds references to this round's
        // case and flag, which end with the loop body.
        app().windows().add("CONFDATA", [this, &c, &respondeu] {
            auto* w = new CONFDATA(app());
            // The question blocks its caller, so the keys are queued beforehand and sent once the
            // window's event loop runs. Waiting for the window to be active matters, since keys
            // sent earlier could miss it. The flag then proves that the answer was really played.
            QTimer::singleShot(0, w, [w, &c, &respondeu] {
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                respondeu = true;
                c.resposta();
            });
            return w;
        });
        // Uses the real question instead of a fixed answer. A plain false is not enough to stop
        // the trim, as rodar(false) shows in the test before; the answer left by the window has to
        // count too.
        const ResultadoManutencao r =
            manutencaoDiaria(app(), processos, [this] { return confirmarData(app()); }, {});
        EXPECT_TRUE(respondeu);
        EXPECT_TRUE(r.perguntou);
        EXPECT_FALSE(r.passeRodou);
        EXPECT_EQ(r.aparou, c.aparou);
        EXPECT_EQ(contar("SELECT count(*) FROM DESEMPENHO"), c.aparou ? 0 : 1);
        EXPECT_EQ(lerInvent(caminhoInventDad(app())), "09/03/2026");
        EXPECT_EQ(store.dialogs().messages.size(), c.avisos);
        EXPECT_EQ(app().windows().loaded("CONFDATA"), nullptr);
    }
}

TEST_F(ManutencaoTest, DayLookupsUseTheirIndexes) {
    // A month's snapshots hold a row per product per day, the sales table a row per product
    // per day sold: both are reached by the day.
    const QVariantList dia = {QString("2026-03-10")};
    // Creates the month's database, which the plan below needs in order to be asked for.
    ASSERT_TRUE(fotografarEstoque(app()));
    Database foto;
    ASSERT_TRUE(foto.open(caminhoFotoEstoque(app(), QDate(2026, 3, 10))));
    EXPECT_TRUE(foto.plano("SELECT 1 FROM ESTOQUE WHERE DATA_DA_COLETA = ? LIMIT 1", dia)
                    .indices.contains("ESTOQUE_DATA_GRUPO"));
    EXPECT_TRUE(app()
                    .mercado()
                    .plano("DELETE FROM DESEMPENHO WHERE DATA < ?", dia)
                    .indices.contains("DESEMPENHO_DATA"));
}

// Without an InventDad file no question is asked and the pass runs at once. The trim waits for a
// run in which the question was put, so even a sale from 2020 stays, although item 81 matches the
// day.
TEST_F(ManutencaoTest, NoTrimOnAFirstStartWithoutQuestion) {
    item(81, "10");
    app().mercado().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) "
                         "VALUES ('000000000123', '2020-01-01', 1)");
    const ResultadoManutencao r = rodar();
    EXPECT_FALSE(r.perguntou);
    EXPECT_TRUE(r.passeRodou);
    EXPECT_FALSE(r.aparou);
    EXPECT_EQ(contar("SELECT count(*) FROM DESEMPENHO"), 1);
}

// The size check reads the main database's file, in a copy started from drive C: only.
TEST(TamanhoDoBanco, AboveEightHundredMebibytesLeavesTheCompactionMarker) {
    // 800 * 1024 * 1024 = 838860800. The comparison is strict: a file of exactly this size gets no
    // marker, one byte more does.
    EXPECT_EQ(kLimiteBancoBytes, 838860800);
    struct Caso {
        const char* nome;
        bool driveC;
        bool servidor;
        qint64 tamanho;
        bool marca;
    };
    const Caso casos[] = {
        {"at the limit", true, false, kLimiteBancoBytes, false},
        {"above the limit", true, false, kLimiteBancoBytes + 1, true},
        {"above the limit, outside drive C:", false, false, kLimiteBancoBytes + 1, false},
        {"a file left beside a store on the server", true, true, kLimiteBancoBytes + 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new store for each case keeps a marker written in one round from being found in the
        // next.
        kv::test::TestStore store(c.driveC, QDateTime(QDate(2026, 3, 10), QTime(9, 30)),
                                  kv::test::Bancos::Arquivos);
        // Naming the server is enough: the check opens no database.
        if (c.servidor) {
            ASSERT_TRUE(
                gravarServidorBanco(store.dataFolder(), {"/nao/existe", 5432, "loja", "kavron"}));
        }
        QFile banco(store.data("MERCADO.mdb"));
        ASSERT_TRUE(banco.open(QIODevice::WriteOnly));
        // Sets the length without writing any content, which is enough because the check goes by
        // the file's size.
        ASSERT_TRUE(banco.resize(c.tamanho));
        banco.close();
        const QString marcador = store.data("CompacNecessaria.txt");
        EXPECT_EQ(verificarTamanhoBanco(store.app()), c.marca);
        EXPECT_EQ(QFileInfo::exists(marcador), c.marca);
        if (c.marca) {
            // The marker says what it has to by existing, so it is expected to be empty.
            EXPECT_EQ(QFileInfo(marcador).size(), 0);
        }
    }
}

TEST_F(ManutencaoTest, PowerOffOnlyOnceAndOnlyWhileTheMachineIsMarked) {
    const QString off = store.driveC() + "/TVL/off.txt";
    const QString hh = store.driveC() + "/TVL/hh.txt";
    EXPECT_FALSE(anotarDesligamento(app()));
    EXPECT_FALSE(QFileInfo::exists(hh));
    ASSERT_TRUE(writeTextFile(off, {}));
    EXPECT_TRUE(anotarDesligamento(app()));
    // The note holds the seconds since midnight: 9 * 3600 + 30 * 60 = 34200 for 09:30. It is
    // written only while off.txt marks the machine.
    EXPECT_EQ(readTextFile(hh), QStringList({QString::number(9 * 3600 + 30 * 60)}));

    // At 09:40:00 exactly 600 seconds have passed and it is not yet time; at 09:40:01, with 601,
    // it is. The second call at that same moment returns false, so one note leads to one shutdown.
    store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 40)));
    EXPECT_FALSE(horaDeDesligar(app()));
    store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 40, 1)));
    EXPECT_TRUE(horaDeDesligar(app()));
    EXPECT_FALSE(horaDeDesligar(app()));

    // A note left behind by a machine no longer marked does nothing.
    ASSERT_TRUE(writeTextFile(hh, {"0"}));
    QFile::remove(off);
    EXPECT_FALSE(horaDeDesligar(app()));
}

TEST_F(ManutencaoTest, SystemCommandsComeFromTheMachineIniAndAreEmptyByDefault) {
    EXPECT_EQ(comandoDesligar(app()), QString());
    // The quotes keep the space inside the program's path. Without them the program would end at
    // "desligar" and "agora.sh" would become an argument.
    ASSERT_TRUE(writeTextFile(store.driveC() + "/TVL/KAVRON.INI",
                              {"[SISTEMA]", "DESLIGAR=\"/opt/loja/desligar agora.sh\" -f"}));
    EXPECT_TRUE(executarComando(processos, comandoDesligar(app())));
    ASSERT_EQ(processos.runs.size(), 1);
    EXPECT_EQ(processos.runs[0].program, "/opt/loja/desligar agora.sh");
    EXPECT_EQ(processos.runs[0].args, QStringList({"-f"}));
    // A command of blanks counts as none: nothing is started and the result is false.
    EXPECT_FALSE(executarComando(processos, "   "));
}

class ConfdataTest : public ManutencaoTest {
protected:
    // Creates the window through the registry without showing it. Once an answer has closed it,
    // the tests ask the registry whether it is loaded and leave the returned reference alone.
    CONFDATA& janela() {
        app().windows().add("CONFDATA", [this] { return new CONFDATA(app()); });
        return *app().windows().get<CONFDATA>("CONFDATA");
    }
};

TEST_F(ConfdataTest, SimConfirmsAndEmptiesTheStatisticsTable) {
    app().mercado().exec("INSERT INTO TABESTATLOG (ID) VALUES (1)");
    CONFDATA& w = janela();
    EXPECT_EQ(w.windowTitle(), "Confere data");
    EXPECT_EQ(w.Label2->text(), QString("HOJE SÃO 10/03/2026, ESTÁ CORRETO?"));
    // The default button is "&NÃO", so an Enter pressed without reading cannot confirm the date.
    EXPECT_TRUE(w.Command1_1->isDefault());
    w.Command1_0->click();
    EXPECT_EQ(app().state.resposta_sim_nao, kRespostaSim);
    EXPECT_EQ(contar("SELECT count(*) FROM TABESTATLOG"), 0);
    EXPECT_EQ(app().windows().loaded("CONFDATA"), nullptr);
}

TEST_F(ConfdataTest, EnterAnswersNaoThenTheTypedDate) {
    CONFDATA& w = janela();
    w.show();
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(app().state.resposta_sim_nao, kRespostaDataErrada);
    EXPECT_FALSE(w.Frame1->isHidden());
    // Enter in the date cell presses "&OK": a day that does not exist asks again.
    QTest::keyClicks(w.GRID1, "31/02/2026");
    QTest::keyClick(w.GRID1, Qt::Key_Return);
    EXPECT_TRUE(w.Frame1->isHidden());
    // After the rejected date the window is back at its question, so Enter presses "&NÃO" again
    // and brings the date cell back.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_FALSE(w.Frame1->isHidden());
    // Typed keys are added to the text already in the cell, so a leftover of the rejected date
    // would spoil the new one.
    w.GRID1->clear();
    QTest::keyClicks(w.GRID1, "10/03/2026");
    QTest::keyClick(w.GRID1, Qt::Key_Return);
    // Typing the machine's own date overrides the earlier "&NÃO": the answer changes from
    // kRespostaDataErrada to kRespostaSim.
    EXPECT_EQ(app().state.resposta_sim_nao, kRespostaSim);
    EXPECT_EQ(app().windows().loaded("CONFDATA"), nullptr);
}

TEST_F(ConfdataTest, TypedDateDecides) {
    struct Caso {
        const char* nome;
        QString digitada;
        int resposta;
        bool fechou;
        bool aviso;
    };
    // "100326" is read as day, month and two-digit year, so it equals 10/03/2026 and confirms. A
    // different valid date closes the window with a warning and keeps the "wrong date" answer; an
    // invalid one keeps the window open and gives no warning.
    const Caso casos[] = {
        {"not a date: asked again in the window", "31/02/2026", kRespostaDataErrada, false, false},
        {"the machine's own date", "100326", kRespostaSim, true, false},
        {"another date: the machine's clock is wrong", "11/03/2026", kRespostaDataErrada, true,
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        store.dialogs().clear();
        // The first case leaves its window open. Without unloading it, the next round could get
        // that same window back in the state it was left in.
        app().windows().unload("CONFDATA");
        CONFDATA& w = janela();
        w.Command1_1->click();
        // isHidden() looks at the frame's own state. isVisible() would be false here in any case,
        // because this test does not show the window.
        EXPECT_FALSE(w.Frame1->isHidden());
        EXPECT_FALSE(w.Command1_0->isEnabled());
        EXPECT_FALSE(w.Command1_1->isEnabled());
        w.GRID1->setText(c.digitada);
        w.Command2->click();
        EXPECT_EQ(app().state.resposta_sim_nao, c.resposta);
        EXPECT_EQ(app().windows().loaded("CONFDATA") == nullptr, c.fechou);
        // The widgets are looked at only when the window is expected to be still open, with the
        // frame gone and the question's button usable again.
        if (!c.fechou) {
            EXPECT_TRUE(w.Frame1->isHidden());
            EXPECT_TRUE(w.Command1_0->isEnabled());
        }
        EXPECT_EQ(store.dialogs().messages.size(), c.aviso ? 1 : 0);
    }
}

} // namespace
