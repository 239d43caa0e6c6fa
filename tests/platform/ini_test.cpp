/*
 * Exercises ler_ini and gravar_ini on a real file in a temporary folder. The fixture writes exact
 * bytes, the function under test runs, and the result is compared as text after reading or byte
 * for byte after writing. Names match without regard to case, text is stored as Windows-1252, and
 * a write must leave the rest of the file untouched.
 */
#include "platform/ini.h"
#include "support/arquivos_teste.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::conteudoArquivo;

namespace {

class IniTest : public ::testing::Test {
protected:
    // Opening with WriteOnly empties the file, so each case starts from its own bytes alone, and
    // without the Text flag the line ends go out exactly as given. The assertion leaves just this
    // helper when it fails; the calling test goes on.
    void escrever(const QByteArray& bytes) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray conteudo() { return conteudoArquivo(caminho); }
    // Must stay declared before caminho, whose initialiser uses it.
    QTemporaryDir dir;
    QString caminho = dir.filePath("mantem.ini");
};

TEST_F(IniTest, ReadsLikeWindowsProfileFiles) {
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        QString secao;
        QString chave;
        QString padrao;
        QString esperado;
    };
    // Quotes are dropped only as a pair, and the blanks inside them survive. The limit of 254
    // characters holds for values and for defaults alike. In the Windows-1252 case the literal is
    // split before "car" because c and a are hex digits and would be read as part of \xFA.
    const Caso casos[] = {
        {"plain", "[Check]\r\n1<ANA>11111111=1\r\n", "Check", "1<ANA>11111111", "", "1"},
        {"case of names ignored", "[CHECK]\r\nChave=v\r\n", "check", "CHAVE", "", "v"},
        {"blanks around names and value", "  [ Check ]  \r\n\t chave \t=  a b  \r\n", "Check",
         "chave", "", "a b"},
        {"double quotes dropped", "[S]\r\nk=\" a b \"\r\n", "S", "k", "", " a b "},
        {"single quotes dropped", "[S]\r\nk='x'\r\n", "S", "k", "", "x"},
        {"unmatched quote kept", "[S]\r\nk=\"x\r\n", "S", "k", "", "\"x"},
        {"empty value is not the default", "[S]\r\nk=\r\n", "S", "k", "d", ""},
        {"missing key gives the default", "[S]\r\nj=1\r\n", "S", "k", "d", "d"},
        {"default loses trailing blanks", "[S]\r\n", "S", "k", "  d  ", "  d"},
        {"key of another section not seen", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "B", "k", "", ""},
        {"keys before any section not seen", "k=1\r\n[S]\r\n", "S", "k", "", ""},
        {"comment is not a key", "[S]\r\n;k=1\r\n k2=2\r\n", "S", "k", "", ""},
        {"LF line ends", "[S]\nk=lf\n", "S", "k", "", "lf"},
        {"last line without line end", "[S]\r\nk=fim", "S", "k", "", "fim"},
        {"Windows-1252 text",
         "[Se\xE7\xE3o]\r\nchave=A\xE7\xFA"
         "car\r\n",
         QStringLiteral("SEÇÃO"), "chave", "", QStringLiteral("Açúcar")},
        {"value cut to 254", "[S]\r\nk=" + QByteArray(300, 'x') + "\r\n", "S", "k", "",
         QString(254, 'x')},
        {"default cut to 254", "", "S", "k", QString(300, 'y'), QString(254, 'y')},
    };
    for (const Caso& c : casos) {
        escrever(c.arquivo);
        EXPECT_EQ(ler_ini(c.secao, c.chave, caminho, c.padrao), c.esperado) << c.nome;
    }
}

TEST_F(IniTest, MissingFileReadsAsDefaultAndWriteCreatesIt) {
    EXPECT_EQ(ler_ini("Check", "k", caminho), "");
    EXPECT_EQ(ler_ini("Check", "k", caminho, "0"), "0");
    ASSERT_TRUE(gravar_ini("Check", QStringLiteral("1<JOÃO>"), "1", caminho));
    // "Ã" is the single byte C3 here; in UTF-8 it would take two.
    EXPECT_EQ(conteudo(), QByteArray("[Check]\r\n1<JO\xC3O>=1\r\n"));
    EXPECT_EQ(ler_ini("CHECK", QStringLiteral("1<joão>"), caminho), "1");
    // A missing folder is not created; the write reports failure.
    EXPECT_FALSE(gravar_ini("Check", "k", "1", dir.filePath("sem/pasta/x.ini")));
}

TEST_F(IniTest, WriteChangesOnlyWhatItMust) {
    // Comments, blank lines, other keys and mixed line ends must survive byte for byte.
    const QByteArray antes = "; arquivo do monitor\r\n"
                             "[Geral]\n"
                             "Versao = 1.0\r\n"
                             "\r\n"
                             "[Check]\r\n"
                             "; por operador\r\n"
                             "  ANA  =  0\r\n"
                             "BETO=1\r\n"
                             "\r\n"
                             "[Fim]\r\n"
                             "x=1";
    struct Caso {
        const char* nome;
        QString secao;
        QString chave;
        QString valor;
        QByteArray depois;
    };
    // A rewritten value keeps the blanks around the name and the equals sign. A new key goes after
    // the last key, before the blank line that closes the section. Text added after x=1 first
    // needs the missing line end, or it would join that value.
    const Caso casos[] = {
        {"value rewritten in place", "check", "ana", QStringLiteral("Sim é"),
         "; arquivo do monitor\r\n[Geral]\nVersao = 1.0\r\n\r\n[Check]\r\n; por operador\r\n"
         "  ANA  =  Sim \xE9\r\nBETO=1\r\n\r\n[Fim]\r\nx=1"},
        {"key added after the section's last key", "Check", "CAIO", "1",
         "; arquivo do monitor\r\n[Geral]\nVersao = 1.0\r\n\r\n[Check]\r\n; por operador\r\n"
         "  ANA  =  0\r\nBETO=1\r\nCAIO=1\r\n\r\n[Fim]\r\nx=1"},
        {"key added to a last section without line end", "Fim", "y", "2",
         "; arquivo do monitor\r\n[Geral]\nVersao = 1.0\r\n\r\n[Check]\r\n; por operador\r\n"
         "  ANA  =  0\r\nBETO=1\r\n\r\n[Fim]\r\nx=1\r\ny=2\r\n"},
        {"section added at the end", "Novo", "k", "",
         "; arquivo do monitor\r\n[Geral]\nVersao = 1.0\r\n\r\n[Check]\r\n; por operador\r\n"
         "  ANA  =  0\r\nBETO=1\r\n\r\n[Fim]\r\nx=1\r\n[Novo]\r\nk=\r\n"},
    };
    for (const Caso& c : casos) {
        escrever(antes);
        ASSERT_TRUE(gravar_ini(c.secao, c.chave, c.valor, caminho)) << c.nome;
        EXPECT_EQ(conteudo(), c.depois) << c.nome;
        // The default "?" tells an empty value from a missing key: the new section's k= must read
        // as "" and not as "?".
        EXPECT_EQ(ler_ini(c.secao, c.chave, caminho, "?"), c.valor) << c.nome;
    }
}

TEST_F(IniTest, KeyInEmptySectionGoesRightAfterItsHeader) {
    escrever("[A]\r\n\r\n[B]\r\nk=1\r\n");
    // "a" has to find [A]; otherwise a second section would be added at the end. The key goes
    // above the blank line, and the k of [B] keeps its value.
    ASSERT_TRUE(gravar_ini("a", "k", "2", caminho));
    EXPECT_EQ(conteudo(), QByteArray("[A]\r\nk=2\r\n\r\n[B]\r\nk=1\r\n"));
    EXPECT_EQ(ler_ini("B", "k", caminho), "1");
}

} // namespace
