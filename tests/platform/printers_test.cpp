/*
 * Checks which printer the program works with: the machine's default at first, then one chosen by
 * name or by the first line of TERMICA.DAD. The plain tests build Impressoras from a fixed list,
 * so they need no real printer. The TermicaTest fixture adds a temporary folder holding C/TVL,
 * where each test writes the file before asking for the label printer. Both the returned result
 * and atual() are checked, since a failed choice has to leave the current printer alone.
 */
#include "platform/files.h"
#include "platform/printers.h"

#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

TEST(AcharImpressoraPadrao, IsTheMachinesDefaultPrinterOrNothing) {
    const QString padrao = achar_impressora_padrao();
    // Holds on a machine with no printer too, where the name is empty.
    EXPECT_TRUE(padrao.isEmpty() || QPrinterInfo::availablePrinterNames().contains(padrao));
    EXPECT_EQ(Impressoras().atual(), padrao);
}

TEST(Impressoras, SelectsOnlyAPrinterOfThatExactName) {
    Impressoras impressoras({QStringLiteral("Laser"), QStringLiteral("Argox OS-214")},
                            QStringLiteral("Laser"));
    // A name differing only in letter case is refused, and so is a null one; neither moves the
    // selection away from "Laser".
    EXPECT_FALSE(impressoras.selecionar(QStringLiteral("argox os-214")));
    EXPECT_FALSE(impressoras.selecionar(QString()));
    EXPECT_EQ(impressoras.atual(), QStringLiteral("Laser"));
    EXPECT_TRUE(impressoras.selecionar(QStringLiteral("Argox OS-214")));
    EXPECT_EQ(impressoras.atual(), QStringLiteral("Argox OS-214"));
}

class TermicaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir.filePath("C/TVL"))); }
    void escreverTermica(const QStringList& linhas) {
        ASSERT_TRUE(writeTextFile(dir.filePath("C/TVL/TERMICA.DAD"), linhas));
    }
    // Must stay declared before paths, whose initialiser already calls dir.filePath().
    QTemporaryDir dir;
    Paths paths{dir.filePath("loja"), dir.filePath("C")};
    Impressoras impressoras{
        {QStringLiteral("Laser"), QStringLiteral("Zebra Térmica"), QStringLiteral("Argox")},
        QStringLiteral("Laser")};
};

TEST_F(TermicaTest, FirstLineNamesTheLabelPrinter) {
    escreverTermica({QStringLiteral("Zebra Térmica"), QStringLiteral("Argox")});
    EXPECT_EQ(selecionar_impressora_termica(paths, impressoras), ImpressoraTermica::Selecionada);
    EXPECT_EQ(impressoras.atual(), QStringLiteral("Zebra Térmica"));
}

TEST_F(TermicaTest, UnknownOrEmptyNameKeepsTheCurrentPrinter) {
    for (const QStringList& linhas :
         {QStringList{QStringLiteral("Elgin L42")}, QStringList{QString()}, QStringList{}}) {
        escreverTermica(linhas);
        EXPECT_EQ(selecionar_impressora_termica(paths, impressoras),
                  ImpressoraTermica::NaoEncontrada);
        EXPECT_EQ(impressoras.atual(), QStringLiteral("Laser"));
    }
}

TEST_F(TermicaTest, MissingFileIsReportedAndKeepsTheCurrentPrinter) {
    EXPECT_EQ(selecionar_impressora_termica(paths, impressoras), ImpressoraTermica::SemArquivo);
    EXPECT_EQ(impressoras.atual(), QStringLiteral("Laser"));
}

TEST_F(TermicaTest, FileIsFoundWhateverTheLetterCaseOnDisk) {
    ASSERT_TRUE(QDir().mkpath(dir.filePath("C/tvl")));
    // SetUp made C/TVL, so it has to go for the lower-case folder to be the one match left.
    ASSERT_TRUE(QDir(dir.filePath("C/TVL")).removeRecursively());
    ASSERT_TRUE(writeTextFile(dir.filePath("C/tvl/termica.dad"), {QStringLiteral("Argox")}));
    EXPECT_EQ(selecionar_impressora_termica(paths, impressoras), ImpressoraTermica::Selecionada);
    EXPECT_EQ(impressoras.atual(), QStringLiteral("Argox"));
}

} // namespace
