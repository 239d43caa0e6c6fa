/*
 * Checks the helpers that turn typed or stored text into usable values: numbers, dates,
 * accent-free text, check digits, filtered keys, calendar names and tax situations, plus a wait
 * that keeps events running. Most tests push a table of inputs through one function and print the
 * input that failed. Some helpers have a second form that works in place on a RunState or on the
 * caller's string, and the tests hold that form to the same results. The tax look-ups need a
 * database, so AliquotaTest builds and fills its table again before each of its tests, and one of
 * them can drop the table without harming the others.
 */
#include "platform/db.h"
#include "startup/run_state.h"
#include "startup/utilities.h"
#include "support/test_store.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

using namespace kv;

namespace {

// Input and expected output are UTF-8 literals. They go through QString::fromUtf8 before use,
// because some tables hold accented letters that take more than one byte.
struct Caso {
    const char* entrada;
    const char* esperado;
};

// Reading stops at the first character that cannot continue the number, and blanks are skipped
// even between digits: "2 0 ,9" gives 20 because the comma ends it. A comma is no decimal mark
// here, so "12,50" gives 12, and an exponent is not read, so "1e3" gives 1. Text without a leading
// number gives 0 instead of an error.
TEST(ValorNumerico, ReadsTheNumberATextStartsWith) {
    const std::pair<const char*, double> casos[] = {
        {"12", 12},    {" 7x", 7},         {"x7", 0},  {"", 0},        {"18T", 18},
        {"1 2", 12},   {"\t-3.5kg", -3.5}, {"+4", 4},  {".5", 0.5},    {"1.2.3", 1.2},
        {"12,50", 12}, {"- 5", -5},        {"5-", 5},  {"-", 0},       {".", 0},
        {"1e3", 1},    {"007", 7},         {"abc", 0}, {"2 0 ,9", 20},
    };
    for (const auto& [texto, valor] : casos)
        EXPECT_DOUBLE_EQ(valorNumerico(QString::fromUtf8(texto)), valor) << texto;
}

// The fraction is dropped, not rounded, so 2.9 gives 2 and -2.9 gives -2. A number too large for
// an int stops at the largest int instead of wrapping.
TEST(ValorInteiro, CutsTheNumberTowardsZero) {
    const std::pair<const char*, int> casos[] = {
        {"12", 12},
        {"1 ", 1},
        {"2.9", 2},
        {"-2.9", -2},
        {"x", 0},
        {"0.5", 0},
        {"99999999999", std::numeric_limits<int>::max()},
    };
    for (const auto& [texto, valor] : casos)
        EXPECT_EQ(valorInteiro(QString::fromUtf8(texto)), valor) << texto;
}

// Two-digit years fall in the 2000s, so "290200" becomes 29/02/2000, which exists because 2000 is
// a leap year. The result has one form, dd/mm/yyyy, whichever of the four was typed.
TEST(ConverterData, AcceptsTheFourTypedFormsAsFullDates) {
    const Caso casos[] = {
        {"010324", "01/03/2024"},     {"01/03/24", "01/03/2024"}, {"01032024", "01/03/2024"},
        {"01/03/2024", "01/03/2024"}, {"29/02/24", "29/02/2024"}, {"31121999", "31/12/1999"},
        {"290200", "29/02/2000"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(converter_data(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado))
            << c.entrada;
}

// A refusal is an empty string, not an exception. Length and separators must fit exactly, so a
// stray blank or a one-digit day is refused, and the day must exist in that month and year:
// "290223" fails because 2023 has no 29 February.
TEST(ConverterData, RefusesTextsThatAreNotARealDateInAnAcceptedForm) {
    const char* casos[] = {
        "0103",       "",           "1/3/2024",    "01/3/2024",  "1/03/2024",
        "ab/cd/efgh", "01-03-2024", "010324 ",     " 01/03/24",  "32/01/2024",
        "31/04/2024", "29/02/2023", "290223",      "00/01/2024", "01/13/2024",
        "01/00/24",   "0103202",    "01/03/2024x", "01/03/0000",
        // A year with a digit missing is no store's date.
        "01030024",   "01/03/0024", "01/03/1899",
    };
    for (const char* c : casos)
        EXPECT_EQ(converter_data(QString::fromUtf8(c)), QString()) << c;
}

// The second conversion fails on purpose while data_convertida still holds 15/06/2024. The old
// date must be cleared, or a caller would take it for the date just typed.
TEST(ConverterData, RunStateFormWritesTheResultAndClearsAnEarlierOne) {
    RunState s;
    s.data_digitada = QStringLiteral("150624");
    converter_data(s);
    EXPECT_EQ(s.data_convertida, QStringLiteral("15/06/2024"));
    s.data_digitada = QStringLiteral("1/3/2024");
    converter_data(s);
    EXPECT_EQ(s.data_convertida, QString());
}

// Only the letters in the table change. Others with marks, such as è and ñ, come back as they
// were, and the ordinal signs ª and º become plain letters.
TEST(TirarAcentos, ReplacesTheTableLetterForLetterAndKeepsTheRest) {
    const Caso casos[] = {
        {"AÇÚCAR CRISTAL 1ª", "ACUCAR CRISTAL 1a"},
        {"pão doce", "pao doce"},
        {"lâmpada", "lampada"},
        {"àáâã ÀÁÂÃ éê ÉÊ í Í óôõº ÓÔÕ úü ÚÜ ç Ç", "aaaa AAAA ee EE i I oooo OOO uu UU c C"},
        {"è ñ È Ñ ì ò ù ÿ", "è ñ È Ñ ì ò ù ÿ"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        const QString entrada = QString::fromUtf8(c.entrada);
        const QString plano = tirar_acentos(entrada);
        EXPECT_EQ(plano, QString::fromUtf8(c.esperado)) << c.entrada;
        // One letter must become exactly one letter, so text laid out in columns stays aligned
        // after the change.
        EXPECT_EQ(plano.size(), entrada.size()) << c.entrada;
    }
    // The RunState form reads and overwrites the same field. The run of blanks before the bar must
    // survive.
    RunState s;
    s.texto_sem_acento = QStringLiteral("FEIJÃO   | 1,000");
    tirar_acentos(s);
    EXPECT_EQ(s.texto_sem_acento, QStringLiteral("FEIJAO   | 1,000"));
}

// Weights 3 and 1 alternate from the right-hand end, and the digit brings the sum up to a multiple
// of ten. For "12345": 5*3 + 4 + 3*3 + 2 + 1*3 = 33, so the digit is 7. Outer blanks are trimmed,
// while a letter inside keeps its place and counts as 0. A code of any other length is worked the
// same way, as the 13-digit case shows.
TEST(DigitoEan13, GivesTheCheckDigitOfTheCode) {
    const Caso casos[] = {
        {"200012345678", "2"},
        {"000000000000", "0"},
        {"12345", "7"},
        {"400638133393", "1"}, // printed under a real EAN-13 bar code: 4006381333931
        {"789100031550", "7"},
        {"   ", "0"},
        {"20001234567A", "6"},
        {"7891000315507", "6"},
        {"0", "0"},
        {" 12345 ", "7"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(digito_ean13(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado))
            << c.entrada;
}

// An empty code is an error, whereas the three blanks in the table above give "0".
TEST(DigitoEan13, EmptyCodeThrows) {
    EXPECT_THROW(digito_ean13(QString()), std::invalid_argument);
}

// Each number is checked digit by digit: a CNPJ's two digits wrap the weights after 9, a CPF's
// run to 11, the access keys are those of the NF-e files issued by real stores.
TEST(DigitoModulo11, GivesTheCheckDigitsOfCnpjCpfAndAccessKey) {
    // digitos is how many check digits end the number. pesoMaximo is the highest weight before the
    // weights start again at 2.
    struct Numero {
        const char* numero;
        int digitos;
        int pesoMaximo;
    };
    const Numero numeros[] = {
        {"75335849000115", 2, 9},
        {"34128745000152", 2, 9},
        {"75277525000178", 2, 9},
        {"00000000000191", 2, 9},
        {"33000167000101", 2, 9}, // remainder 0 and then 1: both give 0
        {"11144477735", 2, 11},
        {"52998224725", 2, 11},
        {"12345678909", 2, 11},                                 // remainder 1 gives 0
        {"26180875335849000115550010000016871192213331", 1, 9}, // remainder 10 gives 1
        {"35180834128745000152550010000474281920007498", 1, 9},
        {"35180834128745000152550010000474491454651420", 1, 9}, // remainder 0
        {"35180834128745000152550010000474501597356342", 1, 9},
        {"35180834128745000152550010000476711079516696", 1, 9},
        {"42210775277525000178550030000266631762885493", 1, 9},
        {"35200159594315000157550010000000012062777161", 1, 9},
    };
    for (const Numero& n : numeros) {
        const QString numero = QString::fromLatin1(n.numero);
        // Each check digit is computed from all the digits before it, so the second one includes
        // the first. For 11144477735, the weights 2 to 10 from the right give 162, remainder 8,
        // digit 3. The ten digits up to that 3 then give 204, remainder 6, digit 5.
        for (qsizetype fim = numero.size() - n.digitos; fim < numero.size(); ++fim)
            EXPECT_EQ(digitoModulo11(QStringView(numero).first(fim), n.pesoMaximo),
                      numero.mid(fim, 1))
                << n.numero << " digit " << fim + 1;
    }
}

// With a usable code the two modes agree; they part only on empty or blank codes. The argument is
// overwritten, so a caller that still needs the code must keep a copy.
TEST(DigitoVerificador, ReplacesTheCodeByItsDigit) {
    for (CodigoEmBranco modo : {CodigoEmBranco::Erro, CodigoEmBranco::Manter}) {
        QString codigo = QStringLiteral("200012345678");
        DIGITOVERIFICADOR(codigo, modo);
        EXPECT_EQ(codigo, QStringLiteral("2"));
    }
}

TEST(DigitoVerificador, GuardedFormLeavesEmptyAndBlankCodesAlone) {
    QString vazio;
    DIGITOVERIFICADOR(vazio, CodigoEmBranco::Manter);
    EXPECT_EQ(vazio, QString());
    QString branco = QStringLiteral("   ");
    DIGITOVERIFICADOR(branco, CodigoEmBranco::Manter);
    EXPECT_EQ(branco, QStringLiteral("   "));
}

// The exception must come before the argument is touched, so the caller's string is still empty
// afterwards. Blanks are not empty: they have a sum of 0 and are replaced by "0".
TEST(DigitoVerificador, UnguardedFormThrowsOnEmptyAndDigitsBlanks) {
    QString vazio;
    EXPECT_THROW(DIGITOVERIFICADOR(vazio, CodigoEmBranco::Erro), std::invalid_argument);
    EXPECT_EQ(vazio, QString());
    QString branco = QStringLiteral("   ");
    DIGITOVERIFICADOR(branco, CodigoEmBranco::Erro);
    EXPECT_EQ(branco, QStringLiteral("0"));
}

// The return value is the key to accept, and 0 swallows it. Where a separator is allowed, a comma
// typed into "12" becomes a point, but in "1.500" or "1,5", which already hold a separator, it
// stays a comma. Backspace (8) passes through, while Enter (13) and the minus sign are swallowed.
TEST(FiltrarTeclaNumerica, KeepsDigitsAndTheSeparatorsAfterTheFirstAsTyped) {
    struct Tecla {
        int tecla;
        bool ponto;
        const char* texto;
        int esperado;
    };
    const Tecla casos[] = {
        {'0', true, "", '0'},      {'9', false, "1.5", '9'}, {8, false, "12", 8},
        {',', true, "12", '.'},    {'.', true, "12", '.'},   {',', true, "1.500", ','},
        {'.', true, "1.234", '.'}, {',', true, "1,5", ','},  {',', false, "12", 0},
        {'.', false, "12", 0},     {'-', true, "", 0},       {'-', false, "12", 0},
        {'a', true, "", 0},        {' ', true, "", 0},       {13, true, "1", 0},
        {'/', true, "", 0},        {':', true, "", 0},
    };
    for (const Tecla& c : casos)
        EXPECT_EQ(filtrar_tecla_numerica(c.tecla, c.ponto, QString::fromUtf8(c.texto)), c.esperado)
            << c.tecla << " in \"" << c.texto << "\"";
}

TEST(PreencherMeses, FebruaryFollowsTheTwoDigitYear) {
    const Caso casos[] = {{"24", "29"}, {"00", "29"}, {"23", "28"}, {"26", "28"}, {"96", "29"}};
    for (const Caso& c : casos) {
        RunState s;
        s.ano_2digitos = QString::fromUtf8(c.entrada);
        preencher_meses(s);
        // This stops the test if the list is short, because at(1), February, would otherwise read
        // past its end.
        ASSERT_EQ(s.dias_mes.size(), 12);
        EXPECT_EQ(s.dias_mes.at(1), QString::fromUtf8(c.esperado)) << c.entrada;
    }
}

TEST(PreencherMeses, FillsTheCalendarNames) {
    RunState s;
    s.ano_2digitos = QStringLiteral("23");
    preencher_meses(s);
    EXPECT_EQ(s.nomes_meses.size(), 12);
    EXPECT_EQ(s.nomes_meses.at(2), QStringLiteral("MARÇO"));
    EXPECT_EQ(s.nomes_meses.at(11), QStringLiteral("DEZEMBRO"));
    EXPECT_EQ(s.dias_mes.join(QLatin1Char(' ')),
              QStringLiteral("31 28 31 30 31 30 31 31 30 31 30 31"));
    EXPECT_EQ(s.nomes_dias_semana,
              QStringList({QStringLiteral("Domingo"), QStringLiteral("Segunda-feira"),
                           QStringLiteral("Terça-feira"), QStringLiteral("Quarta-feira"),
                           QStringLiteral("Quinta-feira"), QStringLiteral("Sexta-feira"),
                           QStringLiteral("Sábado")}));
}

// The year must be parsed before any list is filled, so that a failure leaves no half-filled
// calendar.
TEST(PreencherMeses, YearThatIsNotANumberThrowsAndChangesNothing) {
    RunState s;
    s.ano_2digitos = QStringLiteral("xx");
    EXPECT_THROW(preencher_meses(s), std::invalid_argument);
    EXPECT_TRUE(s.dias_mes.isEmpty());
    EXPECT_TRUE(s.nomes_meses.isEmpty());
}

// The 20 ms timer can fire only if esperar runs the event loop during its 250 ms. A plain sleep
// would leave disparou false.
TEST(Esperar, WaitsTheSecondsWhileEventsAreProcessed) {
    bool disparou = false;
    QTimer::singleShot(20, [&] { disparou = true; });
    QElapsedTimer relogio;
    relogio.start();
    esperar(0.25);
    EXPECT_GE(relogio.elapsed(), 250);
    // The upper bound is loose, so a slow machine does not fail the test.
    EXPECT_LT(relogio.elapsed(), 2000);
    EXPECT_TRUE(disparou);
}

// Zero and negative waits are accepted and count as no wait at all.
TEST(Esperar, NothingToWaitReturnsAtOnce) {
    QElapsedTimer relogio;
    relogio.start();
    esperar(0);
    esperar(-3);
    EXPECT_LT(relogio.elapsed(), 50);
}

// Twelve tax situations as a store fills them, out of order on disk.
class AliquotaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT leaves SetUp at once when the store cannot be opened, so no statement runs on a
        // closed database.
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create));
        db.exec("CREATE TABLE ALIQUOTA (SEQUENCIA INTEGER, CORRESPONDENTE TEXT, DESCRICAO TEXT, "
                "CFOP TEXT, CST TEXT, CSOSN TEXT, ORIGEM TEXT)");
        // Values are SEQUENCIA, CORRESPONDENTE, DESCRICAO, CST and CSOSN. Row 12 goes in first, so
        // insertion order differs from SEQUENCIA order. Rows 3 and 8, and rows 4 and 5, share code
        // and rate so that the choice of the first one shows. The null QVariants test empty
        // columns.
        const QVariantList linhas[] = {
            {12, "II", "ISENTO", "40", "300"},         {1, "07", "ICMS 7", "00", "101"},
            {2, "12", "ICMS 12", "00", "101"},         {3, "18", "ICMS 18", "00", "102"},
            {4, "FF", "SUBST 1", "60", "500"},         {5, "FF", "SUBST 2", "60", "500"},
            {6, "18T", "ICMS 18T", "20", "900"},       {7, "25", "ICMS 25", "0", "103"},
            {8, "18", "ICMS 18 B", "00", "102"},       {9, "NN", "NAO INCIDE", "41", "400"},
            {10, QVariant(), "SEM ALIQ", "51", "201"}, {11, "17", "SEM CST", QVariant(), "202"},
        };
        for (const QVariantList& l : linhas)
            db.exec("INSERT INTO ALIQUOTA (SEQUENCIA, CORRESPONDENTE, DESCRICAO, CST, CSOSN) "
                    "VALUES (?, ?, ?, ?, ?)",
                    l);
    }
    // Members are destroyed in reverse order, so db goes before the store that holds its file.
    kv::test::TestStore store;
    Database db;
};

// Codes and rates are compared as numbers, so "000" matches CST "0" and "18.00" matches "18T". The
// typed code may match either the CST or the CSOSN. When no row fits both code and rate, the
// answer is "1" rather than an empty text.
TEST_F(AliquotaTest, SequenciaAliquotaFindsTheFirstRowOfCodeAndRate) {
    struct Busca {
        const char* codigo;
        const char* aliquota;
        const char* esperado;
    };
    const Busca casos[] = {
        {"060", "0", "4"},                     // substitution: first CST 60 row whatever the rate
        {"60", "99", "4"},   {"500", "", "4"}, // the same under the simplified regime
        {"00", "18", "3"},                     // first of two rows with CST 0 and rate 18
        {"0", "18.00", "3"}, {"00", "12", "2"},
        {"000", "25", "7"},  {"20", "18", "6"}, // "18T" holds the rate 18
        {"40", "0", "12"},                      // "II" has no number: its rate reads as 0
        {"40", "", "12"},    {"41", " ", "9"},  // an exempt item typed without a rate: 0
        {"101", "12", "2"},                     // matched by CSOSN
        {"102", "18", "3"},  {"99", "18", "1"}, // no row has the code
        {"00", "5", "1"},                       // code known, rate not
        {"51", "0", "1"},                       // empty CORRESPONDENTE matches no rate
        {"", "12", "1"},                        // empty code matches no CST
        {"202", "17", "11"},                    // empty CST passed over, CSOSN still compared
        {"0'0", "18", "3"}, // read as far as it is a number, never joined into SQL
    };
    for (const Busca& c : casos)
        EXPECT_EQ(
            sequencia_aliquota(db, QString::fromUtf8(c.codigo), QString::fromUtf8(c.aliquota)),
            QString::fromUtf8(c.esperado))
            << c.codigo << " / " << c.aliquota;
}

// The comparison is numeric here too: "0102" and " 900 " find rows 3 and 6. An unknown or
// unreadable CSOSN falls back to "1".
TEST_F(AliquotaTest, SequenciaPorCsosnFindsTheFirstRowWithTheCsosn) {
    const Caso casos[] = {
        {"101", "1"}, {"500", "4"},  {"300", "12"}, {"0102", "3"}, {" 900 ", "6"},
        {"999", "1"}, {"10'1", "1"}, {"", "1"},     {"abc", "1"},  {"101' OR '1'='1", "1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(sequencia_por_csosn(db, QString::fromUtf8(c.entrada)),
                  QString::fromUtf8(c.esperado))
            << c.entrada;
    // The quoted texts above must be handled as values, so the table is still there afterwards.
    EXPECT_TRUE(db.tableExists(QStringLiteral("ALIQUOTA")));
}

TEST_F(AliquotaTest, MissingTableGivesTheFirstSituation) {
    db.exec("DROP TABLE ALIQUOTA");
    db.exec("CREATE TABLE NOTA (SITUACAO TEXT)");
    // Within a writer's transaction, which goes on to commit.
    Transaction t(db);
    EXPECT_EQ(sequencia_aliquota(db, QStringLiteral("00"), QStringLiteral("18")),
              QStringLiteral("1"));
    EXPECT_EQ(sequencia_por_csosn(db, QStringLiteral("500")), QStringLiteral("1"));
    // This write comes after both look-ups on the missing table. It succeeds only if they left the
    // open transaction usable, and the count read after the commit proves that the row was kept.
    db.exec("INSERT INTO NOTA (SITUACAO) VALUES ('1')");
    ASSERT_NO_THROW(t.commit());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM NOTA").toInt(), 1);
}

} // namespace
