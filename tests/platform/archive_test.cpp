/*
 * Packs small files into ZIP archives with zip::gravarArquivo, opens them with zip::Leitor and
 * compares what comes out with what went in. The fixture's temporary folder holds the sources
 * under src and most archives under backup, whose listing shows whether a write left extra files
 * there. Sources must be on disk before packing, and the archive must be finished before a Leitor
 * opens it. Other tests damage or rewrite archive bytes, or pass tight limits, and check at which
 * point the reader refuses.
 */
#include "platform/archive.h"
#include "support/arquivos_teste.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::conteudoArquivo;

namespace {

// Far above what these tests pack.
constexpr zip::Limites kLimitesArquivoTeste{100, qint64(1) << 30, 1000};

// Creates the missing parent folders and replaces earlier contents. The file closes when the
// function returns, so the bytes can be packed right after the call. The ASSERT leaves only this
// helper, and the calling test goes on after it.
void gravar(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// Bytes that deflate cannot shrink, so that their place in the archive is known.
QByteArray aleatorios(int tamanho, quint32 semente) {
    QByteArray b(tamanho, Qt::Uninitialized);
    // The caller's seed makes the generated words the same in each run, so a failure can be
    // repeated.
    QRandomGenerator g(semente);
    g.fillRange(reinterpret_cast<quint32*>(b.data()), tamanho / 4);
    return b;
}

// The members are public because the case lambdas of FailedWriteKeepsTheOldArchive reach caminho
// through an ArchiveTest reference, which a derived test class could not do with protected ones.
class ArchiveTest : public ::testing::Test {
public:
    QString caminho(const QString& nome) const { return dir.filePath(nome); }
    // What the folder of the archive holds besides the sources: no leftover of a write.
    QStringList pastaDoArquivo() const {
        // Hidden entries are listed too, so a temporary file whose name starts with a dot would
        // also show up.
        return QDir(caminho("backup"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

// 0xCBF43926 is the published check value of CRC-32 for these nine digits. The cuts cover an empty
// first piece, both sides of an eight-byte boundary and a last piece of a single byte.
TEST(Crc32, KnownValueAndPiecesAgree) {
    EXPECT_EQ(zip::crc32(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(zip::crc32(QByteArray()), 0u);
    const QByteArray dados = aleatorios(1003, 7);
    const quint32 inteiro = zip::crc32(dados);
    for (int corte : {0, 1, 7, 8, 9, 500, 1002}) {
        // The result of the first piece is the starting value of the second: a cut at 7 takes 7
        // bytes and then 996, and must give the checksum of all 1003.
        const quint32 parte = zip::crc32(0, dados.constData(), corte);
        EXPECT_EQ(zip::crc32(parte, dados.constData() + corte, dados.size() - corte), inteiro)
            << corte;
    }
}

TEST_F(ArchiveTest, RoundTripKeepsNamesBytesAndTimes) {
    const QByteArray mes = aleatorios(300'000, 1);
    // 15 bytes repeated 10,000 times make 150,000 bytes that deflate shrinks well, beside 300,000
    // random ones that it cannot.
    const QByteArray resumo = QByteArray("SQLite format 3").repeated(10'000);
    gravar(caminho("src/a.bin"), mes);
    gravar(caminho("src/b.bin"), resumo);
    const QDateTime quando(QDate(2024, 3, 31), QTime(22, 15, 40));
    const QString zipPath = caminho("backup/M050424.ZIP");
    QString erro;
    ASSERT_TRUE(zip::gravarArquivo(zipPath,
                                   {{"dados/0324.MDB", caminho("src/a.bin"), quando},
                                    {"DADOS/2024S.MDB", caminho("src/b.bin"), {}}},
                                   &erro))
        << erro.toStdString();
    EXPECT_EQ(pastaDoArquivo(), QStringList{"M050424.ZIP"});

    zip::Leitor z(zipPath, kLimitesArquivoTeste);
    ASSERT_TRUE(z.erro().isEmpty()) << z.erro().toStdString();
    const QList<zip::InfoEntrada>& lista = z.entradas();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.at(0).nome, "dados/0324.MDB");
    EXPECT_EQ(lista.at(0).tamanho, mes.size());
    EXPECT_EQ(lista.at(0).crc, zip::crc32(mes));
    // ZIP keeps times in steps of two seconds, so an exact comparison would be too strict for odd
    // seconds.
    EXPECT_LE(qAbs(lista.at(0).modificado.secsTo(quando)), 2);
    EXPECT_EQ(lista.at(1).nome, "DADOS/2024S.MDB");
    // The bound is 300,000 + 15,000 bytes, against 450,000 of sources: it holds only if the
    // repetitive entry was really compressed.
    EXPECT_LT(QFileInfo(zipPath).size(), mes.size() + resumo.size() / 10);
    EXPECT_EQ(z.ler(1, &erro), resumo) << erro.toStdString();

    // Entries are read by index, and procurar turns a name into that index.
    ASSERT_TRUE(z.extrair(z.procurar("dados/0324.MDB"), caminho("a.out"), &erro))
        << erro.toStdString();
    EXPECT_EQ(conteudoArquivo(caminho("a.out")), mes);
}

TEST_F(ArchiveTest, SecondWriteReplacesTheArchive) {
    gravar(caminho("src/a.bin"), "primeiro");
    const QString zipPath = caminho("backup/M050424.ZIP");
    ASSERT_TRUE(zip::gravarArquivo(zipPath, {{"dados/0324.MDB", caminho("src/a.bin"), {}}}));
    // The new text is shorter than the old one, so remains of the first archive would be noticed
    // in the content read back.
    gravar(caminho("src/a.bin"), "segundo");
    ASSERT_TRUE(zip::gravarArquivo(zipPath, {{"dados/0324.MDB", caminho("src/a.bin"), {}}}));
    zip::Leitor z(zipPath, kLimitesArquivoTeste);
    EXPECT_EQ(z.ler(0), "segundo");
    EXPECT_EQ(pastaDoArquivo(), QStringList{"M050424.ZIP"});
}

// A write that fails leaves the old archive as it was and nothing of its own behind.
TEST_F(ArchiveTest, FailedWriteKeepsTheOldArchive) {
    struct Caso {
        const char* nome;
        // A function instead of a ready list, because the paths depend on the running test's
        // temporary folder and one case must first create a folder there.
        std::function<QList<zip::Entrada>(ArchiveTest&)> entradas;
    };
    const Caso casos[] = {
        {"missing source",
         [](ArchiveTest& t) {
             return QList<zip::Entrada>{{"dados/0324.MDB", t.caminho("src/nada.bin"), {}}};
         }},
        {"source is a folder",
         [](ArchiveTest& t) {
             QDir().mkpath(t.caminho("src/pasta.bin"));
             return QList<zip::Entrada>{{"dados/0324.MDB", t.caminho("src/pasta.bin"), {}}};
         }},
        {"same name twice",
         [](ArchiveTest& t) {
             return QList<zip::Entrada>{{"dados/0324.MDB", t.caminho("src/a.bin"), {}},
                                        {"dados/0324.MDB", t.caminho("src/a.bin"), {}}};
         }},
    };
    // This source has to exist, so that in the repeated-name case the name is the one thing that
    // can make the write fail.
    gravar(caminho("src/a.bin"), "antigo");
    const QString zipPath = caminho("backup/M050424.ZIP");
    ASSERT_TRUE(zip::gravarArquivo(zipPath, {{"dados/0324.MDB", caminho("src/a.bin"), {}}}));
    // The three cases run against the same archive, and its whole content is compared after each
    // of them, not just its size or date.
    const QByteArray antigo = conteudoArquivo(zipPath);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString erro;
        EXPECT_FALSE(zip::gravarArquivo(zipPath, c.entradas(*this), &erro));
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(conteudoArquivo(zipPath), antigo);
        EXPECT_EQ(pastaDoArquivo(), QStringList{"M050424.ZIP"});
    }
}

TEST_F(ArchiveTest, ArchivePathThatIsAFolderIsRefused) {
    gravar(caminho("src/a.bin"), "x");
    QDir().mkpath(caminho("backup/M050424.ZIP"));
    QString erro;
    EXPECT_FALSE(zip::gravarArquivo(caminho("backup/M050424.ZIP"),
                                    {{"dados/0324.MDB", caminho("src/a.bin"), {}}}, &erro));
    EXPECT_TRUE(QFileInfo(caminho("backup/M050424.ZIP")).isDir());
    // The folder itself is the one entry expected here, so a temporary file left by the refused
    // write would break the comparison.
    EXPECT_EQ(pastaDoArquivo(), QStringList{"M050424.ZIP"});
}

// Damaged bytes are found by the check and by the unpacking, which leaves no file.
TEST_F(ArchiveTest, DamagedArchiveIsFound) {
    gravar(caminho("src/a.bin"), aleatorios(100'000, 3));
    const QString zipPath = caminho("backup/M.ZIP");
    ASSERT_TRUE(zip::gravarArquivo(zipPath, {{"dados/0324.MDB", caminho("src/a.bin"), {}}}));
    QByteArray bytes = conteudoArquivo(zipPath);
    // Random data is stored at about its full 100,000 bytes, so offset 50,000 falls inside the
    // entry's data and not in a header. XOR with a nonzero value is certain to change the byte.
    bytes[50'000] = char(bytes[50'000] ^ 0x5A);
    gravar(zipPath, bytes);

    QString erro;
    {
        // The reading and the unpacking each get their own Leitor, so the second result cannot
        // come from state left by the first failure.
        zip::Leitor z(zipPath, kLimitesArquivoTeste);
        EXPECT_FALSE(z.ler(0, &erro));
        EXPECT_FALSE(erro.isEmpty());
    }
    zip::Leitor z(zipPath, kLimitesArquivoTeste);
    // Without this, the message left by ler would satisfy the check after extrair.
    erro.clear();
    EXPECT_FALSE(z.extrair(0, caminho("a.out"), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(caminho("a.out")));

    gravar(caminho("lixo.ZIP"), "isto não é um arquivo zip");
    zip::Leitor lixo(caminho("lixo.ZIP"), kLimitesArquivoTeste);
    EXPECT_FALSE(lixo.aberto());
    EXPECT_FALSE(lixo.erro().isEmpty());
}

TEST_F(ArchiveTest, UnpackingNeverOverwritesNorInventsEntries) {
    gravar(caminho("src/a.bin"), "novo");
    const QString zipPath = caminho("backup/M.ZIP");
    ASSERT_TRUE(zip::gravarArquivo(zipPath, {{"dados/0324.MDB", caminho("src/a.bin"), {}}}));
    gravar(caminho("a.out"), "antigo");
    zip::Leitor z(zipPath, kLimitesArquivoTeste);
    QString erro;
    // The name is in the archive, so the refusal comes from the target file that already exists.
    EXPECT_FALSE(z.extrair(z.procurar("dados/0324.MDB"), caminho("a.out"), &erro));
    EXPECT_EQ(conteudoArquivo(caminho("a.out")), "antigo");
    EXPECT_EQ(z.procurar("dados/0424.MDB"), -1);
}

// The archive with the uncompressed size of its first entry rewritten in both its headers, as a
// forged archive declares it.
QByteArray comTamanhoDeclarado(QByteArray zip, quint32 declarado) {
    // The size field starts 22 bytes into a local file header and 24 bytes into a central
    // directory header, each found by its signature.
    for (const auto& [assinatura, posicao] :
         {std::pair{QByteArray("PK\x03\x04"), 22}, std::pair{QByteArray("PK\x01\x02"), 24}}) {
        const qsizetype i = zip.indexOf(assinatura);
        // ZIP fields are little-endian. The compressed size and the checksum stay as they were, so
        // just the declared size disagrees with the data.
        if (i >= 0) qToLittleEndian(declarado, zip.data() + i + posicao);
    }
    return zip;
}

// What the opening refuses is refused before any entry is read; what only the reading finds
// leaves nothing behind. Each message names the archive.
TEST_F(ArchiveTest, ReaderRefusesArchivesPastItsLimits) {
    // At most 3 entries, 8 MiB (8,388,608 bytes) in total and a growth of 100 times. Each case
    // below is built to trip one chosen limit.
    const zip::Limites limites{3, qint64(8) << 20, 100};
    gravar(caminho("src/pequeno.bin"), aleatorios(200'000, 5));
    // 4 MiB stays under the total limit, so it is the growth that refuses this one: zeros pack
    // into far less than a hundredth of their size.
    gravar(caminho("src/zeros.bin"), QByteArray(4 << 20, '\0'));
    auto arquivo = [&](const QString& nome, const QStringList& origens) {
        QList<zip::Entrada> entradas;
        // The list size before the append numbers the entries, so the first is dados/0.MDB and the
        // same source can be packed repeatedly under different names.
        for (const QString& o : origens)
            entradas.append({QStringLiteral("dados/%1.MDB").arg(entradas.size()), caminho(o), {}});
        const QString zipPath = caminho(nome);
        EXPECT_TRUE(zip::gravarArquivo(zipPath, entradas));
        return zipPath;
    };
    const QString grande = caminho("grande.ZIP");
    // 0xC0000000 declares 3,221,225,472 bytes for an entry that holds 200,000, far past the 8 MiB
    // allowed.
    gravar(grande, comTamanhoDeclarado(conteudoArquivo(arquivo("base1.ZIP", {"src/pequeno.bin"})),
                                       0xC0000000u));
    const QString mentiroso = caminho("mentiroso.ZIP");
    // A declared 1000 bytes passes the limits at opening, so the mismatch with the real 200,000
    // can come out only while unpacking.
    gravar(mentiroso,
           comTamanhoDeclarado(conteudoArquivo(arquivo("base2.ZIP", {"src/pequeno.bin"})), 1000));

    struct Caso {
        QString arquivo;
        const char* mensagem;
        bool naAbertura; // refused before any read
    } casos[] = {
        {arquivo("muitas.ZIP",
                 {"src/pequeno.bin", "src/pequeno.bin", "src/pequeno.bin", "src/pequeno.bin"}),
         "tem 4 entradas, mais que as 3 aceitas", true},
        {grande, "passam de 8388608 bytes", true},
        {arquivo("bomba.ZIP", {"src/zeros.bin"}), "cresce mais de 100 vezes", true},
        {mentiroso, "dados/0.MDB", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        zip::Leitor leitor(c.arquivo, limites);
        QString erro = leitor.erro();
        // An archive past the limits still counts as open; its refusal is in erro(). A file that
        // is no ZIP gives false here, as checked at the end.
        EXPECT_EQ(leitor.aberto(), true);
        if (c.naAbertura) {
            EXPECT_TRUE(leitor.entradas().isEmpty() || !erro.isEmpty());
            EXPECT_FALSE(leitor.ler(0, &erro));
        } else {
            ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
            EXPECT_FALSE(leitor.extrair(0, caminho("saida.MDB"), &erro));
            EXPECT_FALSE(QFile::exists(caminho("saida.MDB")));
        }
        EXPECT_TRUE(erro.startsWith(c.arquivo + ": ")) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem))) << erro.toStdString();
    }

    // The reads together: one entry named again and again is read up to the limit, no further.
    zip::Leitor leitor(arquivo("repetida.ZIP", {"src/pequeno.bin"}), {3, 500'000, 100});
    QString erro;
    // The lookup ignores case: the entry was packed as dados/0.MDB.
    const qsizetype i = leitor.procurar("DADOS/0.mdb");
    ASSERT_EQ(i, 0);
    EXPECT_TRUE(leitor.ler(i, &erro)) << erro.toStdString();
    EXPECT_TRUE(leitor.ler(i, &erro)) << erro.toStdString();
    // Two reads add up to 400,000 bytes; a third would make 600,000, over the 500,000 given to
    // this reader.
    EXPECT_FALSE(leitor.ler(i, &erro));
    EXPECT_TRUE(erro.contains("a leitura passa de 500000 bytes")) << erro.toStdString();

    zip::Leitor lixo(caminho("src/pequeno.bin"), limites);
    EXPECT_FALSE(lixo.aberto());
    EXPECT_FALSE(lixo.erro().isEmpty());
}

// One opening serves every entry: a thousand entries read back whole at once.
TEST_F(ArchiveTest, ReaderReadsEveryEntryOfOneOpening) {
    QList<zip::Entrada> entradas;
    for (int i = 0; i < 1000; ++i) {
        const QString origem = caminho(QStringLiteral("src/%1.bin").arg(i));
        // Each file holds its own number, so an entry read from the wrong place gives a different
        // text.
        gravar(origem, QByteArray::number(i));
        entradas.append({QStringLiteral("dados/%1.MDB").arg(i), origem, {}});
    }
    ASSERT_TRUE(zip::gravarArquivo(caminho("mil.ZIP"), entradas));
    // The limit equals the number of entries, which must still be accepted.
    zip::Leitor leitor(caminho("mil.ZIP"), {1000, 1 << 20, 100});
    ASSERT_TRUE(leitor.erro().isEmpty()) << leitor.erro().toStdString();
    // A failed read becomes "nada", which matches no number, so it fails the comparison instead of
    // dereferencing an empty optional.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(leitor.ler(leitor.procurar(entradas.at(i).nome)).value_or("nada"),
                  QByteArray::number(i));
}

} // namespace
