#include "platform/numero_digitado.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

struct Caso {
    const char* digitado;
    TipoNumero tipo;
    bool negativo;
    const char* lido; // the value in ten-thousandths as text, or nullptr when refused
    const char* motivo = "";
};

constexpr auto D = TipoNumero::Dinheiro;
constexpr auto Q = TipoNumero::Quantidade;
constexpr auto P = TipoNumero::Percentual;
constexpr auto C = TipoNumero::Contagem;
constexpr auto CT = TipoNumero::Centavos;

const Caso kCasos[] = {
    {"12,50", D, false, "12.5000"},
    {"12.50", D, false, "12.5000"},
    {" 12,5 ", D, false, "12.5000"},
    {"1.234,56", D, false, "1234.5600"},
    {"1.234.567,8", D, false, "1234567.8000"},
    {"1.234.567", D, false, "1234567.0000"},
    {"1.234", D, false, "1.2340"},
    {"1.501", D, false, "1.5010"},
    {"0.100", D, false, "0.1000"},
    {"2.000,00", D, false, "2000.0000"},
    {"1.500", Q, false, "1.5000"},
    {",5", Q, false, "0.5000"},
    {"5,", Q, false, "5.0000"},
    {"0,5", Q, false, "0.5000"},
    {"1,5", Q, false, "1.5000"},
    {"-1,5", Q, true, "-1.5000"},
    {"+3", C, false, "3.0000"},
    {"007", C, false, "7.0000"},
    {"", D, false, "0.0000"},
    {"   ", Q, false, "0.0000"},
    {"-0", Q, false, "0.0000"},
    {"0,0001", D, false, "0.0001"},
    {"999.999.999.999,99", D, false, "999999999999.9900"},
    {"999999999", C, false, "999999999.0000"},
    {"150", P, false, "150.0000"},
    {"0,001", Q, false, "0.0010"},
    {"2,5000", Q, false, "2.5000"},
    {"3,0", C, false, "3.0000"},
    {"1.000.000", C, false, "1000000.0000"},
    {"1.000,0", C, false, "1000.0000"},
    {"0.000", C, false, "0.0000"},
    {"1.500,00", CT, false, "1500.0000"},
    {"1.500.000", CT, false, "1500000.0000"},
    {"12,50", CT, false, "12.5000"},
    {"12.5", CT, false, "12.5000"},
    // refused
    {"abc", D, false, nullptr, "não é um número"},
    {"1 5", Q, false, nullptr, "não é um número"},
    {"1,234.56", D, false, nullptr, "não é um número"},
    {"1,2,3", D, false, nullptr, "não é um número"},
    {"1.23.4", D, false, nullptr, "não é um número"},
    {"12.34,5", D, false, nullptr, "não é um número"},
    {"1e20", Q, false, nullptr, "não é um número"},
    {"12abc", D, false, nullptr, "não é um número"},
    {"R$ 12", D, false, nullptr, "não é um número"},
    {",", D, false, nullptr, "não é um número"},
    {".", D, false, nullptr, "não é um número"},
    {"-", D, false, nullptr, "não é um número"},
    {"--1", D, false, nullptr, "não é um número"},
    {"2.5", C, false, nullptr, "não é um número inteiro"},
    {"2,5", C, false, nullptr, "não é um número inteiro"},
    {"1.50", C, false, nullptr, "não é um número inteiro"},
    {"-1", C, false, nullptr, "não pode ser negativo"},
    {"-3", Q, false, nullptr, "não pode ser negativo"},
    {"-0,5", D, false, nullptr, "não pode ser negativo"},
    {"12,34567", D, false, nullptr, "tem mais de 4 casas decimais"},
    {"0,0001", Q, false, nullptr, "tem mais de 3 casas decimais"},
    {"1.500", CT, false, nullptr, "tem mais de 2 casas decimais"},
    // An amount that may be a thousand or the decimals.
    {"2.000", D, false, nullptr, "pode ser milhar ou centavos: digite \"2.000,00\" ou \"2,00\""},
    {"12.340", D, false, nullptr, "digite \"12.340,00\" ou \"12,34\""},
    {"-1.500", D, true, nullptr, "digite \"-1.500,00\" ou \"-1,50\""},
    // A count with one "." and three digits after it: a thousand or decimals?
    {"1.000", C, false, nullptr, "pode ser milhar ou decimais: digite \"1000\" sem o ponto"},
    {"12.500", C, false, nullptr, "digite \"12500\" sem o ponto"},
    {"-1.500", C, true, nullptr, "digite \"-1500\" sem o ponto"},
    {"0.500", C, false, nullptr, "não é um número inteiro"},
    {"2,500", CT, false, nullptr, "tem mais de 2 casas decimais"},
    {"999.999.999.999,999", CT, false, nullptr, "tem mais de 2 casas decimais"},
    {"99999999999999999999", D, true, nullptr, "passa do maior valor aceito"},
    {"-99999999999999999999", D, true, nullptr, "passa do maior valor aceito"},
    {"1.000.000.000.000", D, false, nullptr, "passa do maior valor aceito"},
    {"1000000000", Q, false, nullptr, "passa do maior valor aceito"},
    {"99999999999999", P, false, nullptr, "passa do maior valor aceito"},
    {"1000000000", C, false, nullptr, "passa do maior valor aceito"},
};

TEST(NumeroDigitado, ReadsAsPeopleHereTypeAndRefusesTheRest) {
    for (const Caso& c : kCasos) {
        const QString digitado = QString::fromUtf8(c.digitado);
        const NumeroDigitado n =
            lerNumeroDigitado(digitado, RegraNumero{QStringLiteral("Valor"), c.tipo, c.negativo});
        if (c.lido) {
            EXPECT_TRUE(n.ok()) << c.digitado << ": " << n.erro.toStdString();
            EXPECT_EQ(n.dinheiro.toString(4), QString::fromLatin1(c.lido)) << c.digitado;
            EXPECT_DOUBLE_EQ(n.valor, n.dinheiro.toDoubleForRatio()) << c.digitado;
        } else {
            EXPECT_FALSE(n.ok()) << c.digitado << " read as "
                                 << n.dinheiro.toString(4).toStdString();
            EXPECT_TRUE(n.erro.startsWith(QStringLiteral("Valor: \"%1\" ").arg(digitado.trimmed())))
                << n.erro.toStdString();
            EXPECT_TRUE(n.erro.contains(QString::fromUtf8(c.motivo))) << n.erro.toStdString();
            EXPECT_TRUE(n.dinheiro.isZero()) << c.digitado;
        }
    }
}

TEST(NumeroDigitado, AnEmptyFieldIsRefusedWhereTheFieldMustBeFilled) {
    const NumeroDigitado n = lerNumeroDigitado(
        u"  ", RegraNumero{QStringLiteral("Quantidade"), TipoNumero::Quantidade, false, false});
    EXPECT_FALSE(n.ok());
    EXPECT_EQ(n.erro, QStringLiteral("Quantidade: digite um valor."));
}

// A pasted page is refused without being repeated whole: the message shows its first 30
// characters.
TEST(NumeroDigitado, ALongTextIsShownByItsStartInTheMessage) {
    const QString longo = QStringLiteral("12") + QString(298, QLatin1Char('a'));
    const NumeroDigitado n =
        lerNumeroDigitado(longo, RegraNumero{QStringLiteral("Valor"), TipoNumero::Dinheiro});
    EXPECT_FALSE(n.ok());
    EXPECT_EQ(n.erro,
              QStringLiteral("Valor: \"%1\" não é um número.").arg(longo.left(30) + QChar(0x2026)));
    EXPECT_EQ(digitadoNaMensagem(longo.left(30)), longo.left(30));
}

// Pasted control characters (a NUL, a tab, a line break) are refused, and the message shows what
// was typed without them, so that it is neither cut at a NUL nor broken across lines.
TEST(NumeroDigitado, ControlCharactersPastedAreLeftOutOfTheMessage) {
    const struct {
        QString digitado;
        QString mostrado;
    } casos[] = {
        {QStringLiteral("12") + QChar(0) + QStringLiteral("5"), QStringLiteral("125")},
        {QStringLiteral("1\t2\r\n3"), QStringLiteral("123")},
        {QString(40, QChar(0)) + QStringLiteral("7a"), QStringLiteral("7a")},
        {QStringLiteral("a") + QChar(0x7F) + QChar(0x85) + QStringLiteral("ção"),
         QStringLiteral("ação")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mostrado.toStdString());
        const NumeroDigitado n = lerNumeroDigitado(
            c.digitado, RegraNumero{QStringLiteral("Valor"), TipoNumero::Dinheiro});
        EXPECT_FALSE(n.ok());
        EXPECT_EQ(n.erro, QStringLiteral("Valor: \"%1\" não é um número.").arg(c.mostrado));
    }
    const QString longo = QString(10, QChar(0)) + QString(40, QLatin1Char('x'));
    EXPECT_EQ(digitadoNaMensagem(longo), QString(30, QLatin1Char('x')) + QChar(0x2026));
}

TEST(NumeroDigitado, ACountReadsAsAWholeNumber) {
    const NumeroDigitado n = lerNumeroDigitado(
        u"1.500.000", RegraNumero{QStringLiteral("Cópias"), TipoNumero::Contagem});
    ASSERT_TRUE(n.ok()) << n.erro.toStdString();
    EXPECT_EQ(n.inteiro(), 1500000);
}

// A box whose grid or list shows a few thousand rows at most takes no more than that.
TEST(NumeroDigitado, AFieldsOwnLimitIsBelowItsKinds) {
    const RegraNumero regra{QStringLiteral("Compras"), TipoNumero::Contagem, false, true, 9999};
    EXPECT_EQ(lerNumeroDigitado(u"9999", regra).inteiro(), 9999);
    EXPECT_EQ(lerNumeroDigitado(u"99999999", regra).erro,
              QStringLiteral("Compras: \"99999999\" passa do maior valor aceito (9999)."));
}

} // namespace
