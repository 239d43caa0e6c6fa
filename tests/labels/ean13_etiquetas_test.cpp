/*
 * Checks that codes of varied length are completed to 13 digits and that a label draws the symbol
 * of the completed code. The symbol is compared with what figuraEan13 returns, so the second test
 * pins which code is encoded, not how its bars look.
 */
#include "labels/ean13_etiquetas.h"
#include "platform/ean13.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

TEST(CompletarCodigoEan13, TakesTwelveCharactersAndAddsTheirCheckDigit) {
    struct Caso {
        const char* codigo;
        const char* completo;
    };
    // Short codes are zero-padded before the digit is computed: 000000012345 sums to 33 with
    // weights 1 and 3, so 7 is added.
    const Caso casos[] = {
        {"400638133393", "4006381333931"},
        {"4006381333935", "4006381333931"}, // the stored digit is replaced
        {"40063813339312345", "4006381333931"},
        {"12345", "0000000123457"},
        {"", "0000000000000"},
        {"789100000000", "7891000000007"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(completar_codigo_ean13(QString::fromLatin1(c.codigo)).toStdString(), c.completo)
            << c.codigo;
}

TEST(FiguraEan13Etiqueta, DrawsTheCompletedCodeAndNothingForAnotherText) {
    const QByteArray simbolo = figuraEan13(QStringLiteral("4006381333931"));
    ASSERT_FALSE(simbolo.isEmpty());
    EXPECT_EQ(figuraEan13Etiqueta(QStringLiteral("4006381333931")), simbolo);
    EXPECT_EQ(figuraEan13Etiqueta(QStringLiteral("4006381333930")), simbolo);
    EXPECT_EQ(figuraEan13Etiqueta(QStringLiteral("400638133393")), simbolo);
    EXPECT_EQ(figuraEan13Etiqueta(QStringLiteral("12345")),
              figuraEan13(QStringLiteral("0000000123457")));
    // The empty code completes to thirteen zeros above, yet draws nothing here; outer spaces are
    // refused, not trimmed.
    for (const char* c : {"", "40063813339A1", " 4006381333931", "4006381333931 "})
        EXPECT_TRUE(figuraEan13Etiqueta(QString::fromLatin1(c)).isEmpty()) << c;
}

} // namespace
