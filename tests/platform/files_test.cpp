/*
 * Checks the text encoding, text file, path and disk-sync helpers against real files in temporary
 * folders. Text goes out as one byte per character with CRLF line ends and must come back as the
 * same strings. The path tests build a small drive C under a temporary folder and compare the
 * resolved path with an exact string, so the letter case of each result matters. A test that
 * touches the disk makes its own QTemporaryDir, which removes its tree on leaving the test.
 */
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

TEST(Cp1252, RoundTripsPortugueseAndTheHighRange) {
    const QString text = QStringLiteral("AÇÚCAR 1ª pão € – “x”");
    const QByteArray bytes = toCp1252(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(1)), 0xC7);
    // Index 14 is the euro sign: "AÇÚCAR " takes 0 to 6, "1ª " 7 to 9 and "pão " 10 to 13.
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(14)), 0x80);
    EXPECT_EQ(fromCp1252(bytes), text);
    EXPECT_EQ(toCp1252(QStringLiteral("漢")), QByteArray("?"));
}

TEST(Cp1252, FixedFieldCutsAndPads) {
    EXPECT_EQ(fixedField("ABC", 5), QByteArray("ABC  "));
    EXPECT_EQ(fixedField("ABCDEFG", 5), QByteArray("ABCDE"));
    // The width counts encoded bytes: "AÇ" is two here, so one blank fills the field of three.
    EXPECT_EQ(fixedField(QStringLiteral("AÇ"), 3), QByteArray("A\xC7 "));
}

TEST(TextFiles, WriteCrlfCp1252AndReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.txt");
    ASSERT_TRUE(writeTextFile(path, {QStringLiteral("MARÇO"), QString(), "fim"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The empty string gives a bare CRLF and the last line is ended too, yet reading back must not
    // add a fourth, empty line.
    EXPECT_EQ(f.readAll(), QByteArray("MAR\xC7O\r\n\r\nfim\r\n"));
    EXPECT_EQ(readTextFile(path), (QStringList{QStringLiteral("MARÇO"), QString(), "fim"}));
    QString error;
    EXPECT_FALSE(writeTextFile(dir.filePath("no/such/dir/x.txt"), {"a"}, &error));
    // Told in the operator's language, naming the folder.
    EXPECT_EQ(error, QStringLiteral("a pasta %1 não existe").arg(dir.filePath("no/such/dir")));
    // Starts true so that the check for false proves the call wrote it.
    bool ok = true;
    EXPECT_TRUE(readTextFile(dir.filePath("none.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(Paths, MapsDriveCAndFindsFilesWhateverTheirCase) {
    QTemporaryDir dir;
    const QString c = dir.path() + "/C";
    QDir().mkpath(c + "/TVL");
    QDir().mkpath(c + "/TORVALE/DADOS");
    QFile(c + "/TVL/Termica.dad").open(QIODevice::WriteOnly);
    Paths paths(c + "/TORVALE", c);

    struct Case {
        QString windows;
        QString expected;
    };
    // A file found takes its spelling on disk. In "C:\\tvl\\IMPRESSO.TXT" only the folder is
    // found, so it becomes "TVL" and the file name stays as given. Paths without a drive hang from
    // the start folder, even with a leading backslash.
    const Case cases[] = {
        {"C:\\TVL\\TERMICA.DAD", c + "/TVL/Termica.dad"},
        {"c:\\tvl\\termica.dad", c + "/TVL/Termica.dad"},
        {"C:\\tvl\\IMPRESSO.TXT", c + "/TVL/IMPRESSO.TXT"},
        {"dados\\MERCADO.mdb", c + "/TORVALE/DADOS/MERCADO.mdb"},
        {"\\dados\\CompacNecessaria.txt", c + "/TORVALE/DADOS/CompacNecessaria.txt"},
        {"NOVA\\PASTA\\X.TXT", c + "/TORVALE/NOVA/PASTA/X.TXT"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(paths.resolve(k.windows), k.expected) << k.windows.toStdString();
    EXPECT_EQ(paths.data("mercado.MDB"), c + "/TORVALE/DADOS/mercado.MDB");
    EXPECT_TRUE(paths.startedFromDriveC());
    EXPECT_FALSE(Paths(dir.path() + "/D/TORVALE", c).startedFromDriveC());
    // "CX" begins with the same letters as the root "C", so comparing bare prefixes would wrongly
    // accept it.
    EXPECT_FALSE(Paths(dir.path() + "/CX", c).startedFromDriveC());
}

TEST(Paths, DriveCPathsNeverClimbOutOfTheRoot) {
    QTemporaryDir dir;
    const QString c = dir.path() + "/C";
    QDir().mkpath(c + "/TVL");
    // A real folder beside drive C, where a path that climbed out would land.
    QDir().mkpath(dir.path() + "/etc");
    const Paths paths(dir.path() + "/loja", c);

    // As on Windows, ".." at the root of drive C: stays at the root.
    struct Case {
        QString windows;
        QString expected;
    };
    const Case cases[] = {
        {"C:\\..\\..", c},
        {"C:\\..\\..\\etc\\passwd", c + "/etc/passwd"},
        {"C:\\TVL\\..\\..\\..\\ACBr\\Sai", c + "/ACBr/Sai"},
        {"C:\\TVL\\.\\..\\TVL\\X.DAD", c + "/TVL/X.DAD"},
        {"C:..\\etc", c + "/etc"},
        {"C:/../../../etc", c + "/etc"},
        {"C:\\ACBr\\..\\TVL\\\\PORTAS.INI", c + "/TVL/PORTAS.INI"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(paths.resolve(k.windows), k.expected) << k.windows.toStdString();
}

// A file and a folder go to the disk; a path that is not there is a failure with its reason, so
// that a writer never takes a file as safe that was not.
TEST(TextFiles, SincronizarNoDiscoTakesFilesAndFoldersAndRefusesWhatIsMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(writeTextFile(dir.filePath("x.txt"), {"a"}));
    const struct {
        QString caminho;
        bool ok;
    } casos[] = {{dir.filePath("x.txt"), true},
                 {dir.path(), true},
                 {dir.filePath("falta.txt"), false},
                 {dir.filePath("falta/x.txt"), false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caminho.toStdString());
        QString erro;
        EXPECT_EQ(sincronizarNoDisco(caso.caminho, &erro), caso.ok);
        EXPECT_EQ(erro.isEmpty(), caso.ok) << erro.toStdString();
    }
}
