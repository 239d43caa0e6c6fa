/*
 * Prints small grids through the matricial layouts and compares the result line by line or byte
 * for byte. A Grade supplies cells and headings, and texto() renders them into memory with a fixed
 * date, so the layout tests need neither files nor a clock. The fixture tests further down call
 * MATRICIAL instead, which writes IMPRESSO.TXT in the test store's TVL folder and then starts the
 * batch file through a runner. RecordingRunner only notes that start; one test uses the real
 * process runner to see what the shell receives.
 */
#include "common/matricial.h"
#include "common/recording_runner.h"
#include "support/test_store.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::RecordingRunner;
using kv::test::TestStore;

namespace {

// Rows of cells, 1-based, with column headings.
struct Grade {
    QStringList titulos;
    QList<QStringList> linhas;
    // The lambdas keep a pointer to this Grade, so it must outlive the source. The row count is
    // taken at the call: fill linhas first and ask for a new source after changing it. A missing
    // column or heading reads as empty text through value(), but a row outside the list is an
    // error in at().
    FonteMatricial fonte() const {
        return {1, int(linhas.size()),
                [this](int r, int c) { return linhas.at(r - 1).value(c - 1); },
                [this](int c) { return titulos.value(c - 1); }};
    }
};

QByteArray texto(const LayoutMatricial& layout, const FonteMatricial& fonte,
                 const QString& titulo = QStringLiteral("Listagem")) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    escreverMatricial(buffer, layout, QStringLiteral("10/03/2026"), titulo, fonte);
    return buffer.data();
}

// The last line gets its CRLF too, so an empty entry stands for a bare line end.
QByteArray linhas(std::initializer_list<QByteArray> ls) {
    QByteArray out;
    for (const QByteArray& l : ls)
        out += l + "\r\n";
    return out;
}

// Filler lines hold one blank before the CRLF, unlike the empty line under the heading; the page
// test tells the two apart.
QByteArray brancos(int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += " \r\n";
    return out;
}

TEST(Matricial, FixedFormOfTheGeneralListingByteForByte) {
    Grade g;
    g.linhas << QStringList{"789100000001-5",
                            "AÇÚCAR CRISTAL UNIÃO 1KG",
                            "COOPERATIVA",
                            "MERCEARIA",
                            "KG",
                            "12",
                            "3"}
             << QStringList{"12-3", "pão", "", "PADARIA", "UN", "1", ""};
    // Titles each followed by a blank, data fields joined by one.
    const QByteArray titulos = QByteArray("CODIGO        ") + " " + "DESCRICAO           " + " " +
                               "ULT.FORNEC.    " + " " + "GRUPO     " + " " + "UN " + " " + "TR" +
                               " " + "ET." + " ";
    // The description is cut to 20 characters after the accents are dropped: "AÇÚCAR CRISTAL UNIÃO
    // 1KG" loses " 1KG". The last field is justified to the right, so "3" prints as two blanks and
    // the digit.
    const QByteArray linha1 = QByteArray("789100000001-5") + " " + "ACUCAR CRISTAL UNIAO" + " " +
                              "COOPERATIVA    " + " " + "MERCEARIA " + " " + "KG " + " " + "12" +
                              " " + "  3";
    // Empty cells still take their full width, 15 blanks for the supplier and 3 for the last
    // field, or the columns after them would shift.
    const QByteArray linha2 = QByteArray("12-3          ") + " " + "pao                 " + " " +
                              "               " + " " + "PADARIA   " + " " + "UN " + " " + " 1" +
                              " " + "   ";
    // A first page with n rows ends in 61 - n filler lines, hence 59 after these two rows.
    const QByteArray esperado =
        linhas({"10/03/2026 - Listagem Geral de Produtos", "", titulos,
                QByteArray(70, '=') + " P. 0001", linha1, linha2, QByteArray(79, '=')}) +
        brancos(59);
    EXPECT_EQ(texto(layoutMatricial("GERALPRD", RunState{}), g.fonte(),
                    QStringLiteral("Listagem Geral de Produtos")),
              esperado);
}

TEST(Matricial, CondensedTableFormWrapsTheJobInPrintCommands) {
    Grade g;
    // The price is third in the grid but seventh on paper, so printing the cells in grid order
    // would fail here.
    g.linhas << QStringList{"0001", "Sabão", "4.50", "FORN", "GRUPO", "UN", "1", "3"};
    // Titles justified like their columns; every field followed by a blank; each printed
    // column takes the grid column it names.
    const QByteArray titulos = QByteArray("        CODIGO ") + "DESCRICAO" + QByteArray(27, ' ') +
                               "ULTIMO FORNECEDOR    " + "GRUPO" + QByteArray(16, ' ') + "UNID " +
                               "S.TR " + "   P.VENDA " + "ETIQ ";
    const QByteArray linha = QByteArray("          0001 ") + "Sabao" + QByteArray(31, ' ') +
                             "FORN" + QByteArray(17, ' ') + "GRUPO" + QByteArray(16, ' ') +
                             "UN   " + "   1 " + "      4.50 " + "   3 ";
    // The escape pairs stand on lines of their own, the first before the heading and the second
    // after the filler, which is 61 - 1 = 60 lines for one row. Both rules are 53 characters
    // longer than in the plain form: 123 against 70 and 132 against 79.
    const QByteArray esperado =
        linhas({"\x1b\x0f", "10/03/2026 - Produtos desativados", "", titulos,
                QByteArray(123, '=') + " P. 0001", linha, QByteArray(132, '=')}) +
        brancos(60) + linhas({"\x1b\x12"});
    EXPECT_EQ(texto(layoutMatricial("DESATIV", RunState{}), g.fonte(),
                    QStringLiteral("Produtos desativados")),
              esperado);
}

TEST(Matricial, PagesHoldFiftyEightRowsThenFiftyNine) {
    const LayoutMatricial layout = layoutMatricial("GERALGRP", RunState{});
    Grade g;
    // Refills the shared grid with n numbered rows and takes a new source each time, since the row
    // count is fixed when the source is made.
    auto contar = [&](int n) {
        g.linhas.clear();
        for (int i = 1; i <= n; ++i)
            g.linhas << QStringList{QString::number(i), "G", "10"};
        return QString::fromLatin1(texto(layout, g.fonte())).split("\r\n");
    };
    struct Caso {
        int linhas;
        int paginas;
        int brancosNoFim;
    };
    // The first page takes 58 rows and each later one 59, so pages fill up at 58 and 58 + 59 = 117
    // rows. One row more opens a page holding a single row and 61 filler lines, while a full last
    // page keeps 3. No rows at all still print one page with its headings.
    for (const Caso k :
         {Caso{0, 1, 61}, Caso{58, 1, 3}, Caso{59, 2, 61}, Caso{117, 2, 3}, Caso{118, 3, 61}}) {
        SCOPED_TRACE(k.linhas);
        QStringList l = contar(k.linhas);
        // The text ends in CRLF, so split() leaves an empty last element; it has to go before the
        // filler lines are counted from the end.
        ASSERT_EQ(l.takeLast(), ""); // after the last CRLF
        // Only the rule under the titles contains " P. ", so the matches count the pages.
        EXPECT_EQ(l.filter(" P. ").size(), k.paginas);
        EXPECT_EQ(l.filter(" P. ").last(),
                  QString(70, '=') + QStringLiteral(" P. %1").arg(k.paginas, 4, 10, QChar('0')));
        int fim = 0;
        // The closing rule of 79 signs stops this loop before the list runs empty.
        while (l.last() == " ") {
            l.removeLast();
            ++fim;
        }
        EXPECT_EQ(fim, k.brancosNoFim);
        EXPECT_EQ(l.last(), QString(79, '='));
        if (k.linhas == 59) {
            // Row 58 ends page 1; three blank lines and the heading come before row 59.
            const int r58 = l.indexOf(QStringLiteral("   58 G%1   10").arg(QString(20, ' ')));
            ASSERT_GT(r58, 0);
            EXPECT_EQ(l.mid(r58 + 1, 5), (QStringList{" ", " ", " ", "10/03/2026 - Listagem", ""}));
            // After row 58 come three filler lines, heading, empty line, titles and rule, seven
            // lines in all, so row 59 is the eighth.
            EXPECT_EQ(l.at(r58 + 8), QStringLiteral("   59 G%1   10").arg(QString(20, ' ')));
        }
    }
}

TEST(Matricial, CellsAndTitlesAreCutAtTheirWidthAndTitlesComeFromTheGridWhenAsked) {
    Grade g;
    g.titulos = QStringList{"Fornecedor muito longo", "Fone", "Contato", "Data"};
    g.linhas << QStringList{"123456789012", "ÇÃO", "", "01/02/2026"};
    const QStringList l =
        QString::fromLatin1(texto(layoutMatricial("pproduto", RunState{}), g.fonte()))
            .split("\r\n");
    // This layout takes its titles from the grid and cuts them like cells: ten characters and a
    // blank each. The title line keeps the blank after its last field; the data line has none.
    EXPECT_EQ(l.at(2), "Fornecedor Fone       Contato    Data       ");
    EXPECT_EQ(l.at(4), "1234567890 CAO                   01/02/2026");

    Grade codigos;
    codigos.linhas << QStringList{"1", "123456789", "789", "x"};
    const QStringList c =
        QString::fromLatin1(texto(layoutMatricial("CODFORN", RunState{}), codigos.fonte()))
            .split("\r\n");
    EXPECT_EQ(c.at(2), "COD.FORN         CODIGO DESCRICAO                      ");
    // The grid's first column is not printed. The nine digits of the second lose their last one at
    // width 8, and "789" is pushed to the right edge of its column.
    EXPECT_EQ(c.at(4), "12345678            789 x                              ");
}

// Under each title the cell of the grid column it names, also where the window's grid has
// columns the printout leaves out (the exits' current stock, hidden keys, deletion marks).
TEST(Matricial, EachListingPrintsItsGridColumnsUnderItsTitles) {
    // Each cell holds its own column number, so a printed row spells out which grid columns were
    // used and in what order.
    Grade g;
    QStringList numerados;
    for (int c = 1; c <= 12; ++c)
        numerados << QString::number(c);
    g.linhas << numerados;
    const QList<std::pair<QString, QStringList>> casos = {
        {"entrasai/MATRICIAL2", {"1", "2", "3", "5", "6", "7", "8"}},
        {"entrasai/MATRICIAL", numerados},
        {"GERALFRN", {"2", "3", "4", "5"}},
        {"CODFORN", {"2", "3", "4"}},
        {"qtdMprd", {"1", "2", "4", "5"}},
        {"LSTPROM", {"1", "2", "6", "4", "7"}},
        {"contasapg", {"2", "3", "4", "5", "6"}},
    };
    for (const auto& [membro, esperadas] : casos) {
        const LayoutMatricial layout = layoutMatricial(membro, RunState{});
        const QStringList l = QString::fromLatin1(texto(layout, g.fonte())).split("\r\n");
        // Data starts after heading, empty line, titles and rule, at index 4. A condensed layout
        // has the escape line in front, which moves it to 5.
        const int dados = layout.extra_condensado > 0 ? 5 : 4;
        // Splitting on blanks drops the padding, so this compares choice and order of columns, not
        // their widths.
        EXPECT_EQ(l.at(dados).split(' ', Qt::SkipEmptyParts), esperadas) << membro.toStdString();
    }
}

TEST(Matricial, PriceTableAddsTheSpecialPricesWhenConfigured) {
    RunState s;
    EXPECT_EQ(layoutMatricial("TABPVEND", s).colunas.size(), 6);
    // The setting is read at index 35, so the list needs 36 entries; with the empty list above,
    // the table keeps its six columns.
    s.itens_configuracao = QStringList(36, QString());
    s.itens_configuracao[35] = "s";
    const LayoutMatricial l = layoutMatricial("TABPVEND", s);
    ASSERT_EQ(l.colunas.size(), 10);
    EXPECT_EQ(l.colunas.last().titulo, "P.4");
    EXPECT_EQ(l.extra_condensado, 53);
    EXPECT_EQ(layoutMatricial("tbpcusto", s).extra_condensado, 46);
    // An unknown listing name gives a layout without columns.
    EXPECT_TRUE(layoutMatricial("nenhuma", s).colunas.isEmpty());
}

// Each test gets its own store, runner and one-row grid, so files and recorded runs don't carry
// over.
class MatricialArquivos : public ::testing::Test {
protected:
    TestStore store;
    RecordingRunner runner;
    Grade grade;

    void SetUp() override { grade.linhas << QStringList{"1", "BEBIDAS", "30"}; }
    QString tvl(const QString& nome) const { return store.driveC() + "/TVL/" + nome; }
    // Builds layout and source anew on each call, so a test may change the grid or the store's
    // state between two prints.
    bool imprimir() {
        return MATRICIAL(store.app(), runner, layoutMatricial("GERALGRP", store.app().state),
                         QStringLiteral("Grupos"), grade.fonte());
    }
};

TEST_F(MatricialArquivos, WritesTheFileAndRunsTheBatchWithItsPath) {
    ASSERT_TRUE(imprimir());
    QFile f(tvl("IMPRESSO.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("10/03/2026 - Grupos\r\n\r\nCODIG DESCRICAO"));
    ASSERT_EQ(runner.runs.size(), 1);
    EXPECT_EQ(runner.runs[0].program, "/bin/sh");
    // The text file's path goes to the script as a separate argument, which arrives there as $1.
    EXPECT_EQ(runner.runs[0].args, (QStringList{tvl("IMPRESSO.BAT"), tvl("IMPRESSO.TXT")}));
    EXPECT_EQ(runner.runs[0].folder, store.driveC() + "/TVL");
    // A missing batch file with none in the installation becomes the raw print to lp.
    QFile bat(tvl("IMPRESSO.BAT"));
    ASSERT_TRUE(bat.open(QIODevice::ReadOnly));
    // The shell takes IMPRESSO.TXT when no argument is given; that relative name resolves because
    // the script is started in the TVL folder.
    EXPECT_TRUE(bat.readAll().contains("lp -o raw \"${1:-IMPRESSO.TXT}\""));
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(MatricialArquivos, BatchFileComesFromTheInstallationAndIsNeverReplaced) {
    QFile origem(store.driveC() + "/TORVALE/DADOS/IMPRESSO.BAT");
    ASSERT_TRUE(origem.open(QIODevice::WriteOnly));
    origem.write("da instalacao\n");
    // Closing flushes the text to disk before MATRICIAL looks for the file.
    origem.close();
    ASSERT_TRUE(imprimir());
    QFile bat(tvl("IMPRESSO.BAT"));
    ASSERT_TRUE(bat.open(QIODevice::ReadOnly));
    EXPECT_EQ(bat.readAll(), "da instalacao\n");
    // A QFile that is still open can't be opened again, so it is closed before each change of
    // mode.
    bat.close();

    ASSERT_TRUE(bat.open(QIODevice::WriteOnly));
    bat.write("da loja\n");
    bat.close();
    // The installation's file is still there, so a second copy would bring back "da instalacao".
    ASSERT_TRUE(imprimir());
    ASSERT_TRUE(bat.open(QIODevice::ReadOnly));
    EXPECT_EQ(bat.readAll(), "da loja\n");
}

TEST_F(MatricialArquivos, TheRealBatchFileGetsTheFileThroughItsArgument) {
    QFile bat(tvl("IMPRESSO.BAT"));
    ASSERT_TRUE(bat.open(QIODevice::WriteOnly));
    bat.write("#!/bin/sh\ncp \"$1\" copia.txt\n");
    bat.close();
    // The cell carries quotes, a command substitution and backticks, and the title below a
    // semicolon. If the shell evaluated the substitution, a file named injetado would appear in
    // its working folder, TVL.
    grade.linhas[0][1] = QStringLiteral("A'B\"C $(touch injetado) `x`");
    SystemProcessRunner real;
    ASSERT_TRUE(MATRICIAL(store.app(), real, layoutMatricial("GERALGRP", store.app().state),
                          QStringLiteral("Grupos; rm -rf /"), grade.fonte()));
    // The batch file runs detached: wait until its copy is whole, not merely there.
    const qint64 tamanho = QFileInfo(tvl("IMPRESSO.TXT")).size();
    // Waits 250 times 20 ms at most, about five seconds. A new QFileInfo is made on each pass
    // because one object caches the size; a missing file counts as size 0 and keeps the loop
    // waiting.
    for (int i = 0; i < 250 && QFileInfo(tvl("copia.txt")).size() < tamanho; ++i)
        QThread::msleep(20);
    QFile copia(tvl("copia.txt"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    QFile original(tvl("IMPRESSO.TXT"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), original.readAll());
    EXPECT_FALSE(QFile::exists(tvl("injetado")));
}

TEST_F(MatricialArquivos, FileAndStartFailuresAreReported) {
    runner.fail = true;
    EXPECT_FALSE(imprimir());
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Ocorreu o erro: falhou"});

    store.dialogs().clear();
    runner.fail = false;
    // The recorder also notes starts that fail, so the earlier run must be cleared before the
    // check that nothing was started.
    runner.runs.clear();
    QDir(store.driveC() + "/TVL").removeRecursively();
    EXPECT_FALSE(imprimir());
    EXPECT_TRUE(runner.runs.isEmpty());
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    // The rest of the message comes from the failed file access and may differ between systems, so
    // only the prefix is compared.
    EXPECT_TRUE(store.dialogs().messages[0].text.startsWith("Ocorreu o erro: "));
}

} // namespace
