#include "platform/archive.h"
#include "support/arquivos_teste.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::conteudoArquivo;

namespace {

void gravar(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// Bytes that deflate cannot shrink, so that their place in the archive is known.
QByteArray aleatorios(int tamanho, quint32 semente) {
    QByteArray b(tamanho, Qt::Uninitialized);
    QRandomGenerator g(semente);
    g.fillRange(reinterpret_cast<quint32*>(b.data()), tamanho / 4);
    return b;
}

class ArchiveTest : public ::testing::Test {
public:
    QString caminho(const QString& nome) const { return dir.filePath(nome); }
    // What the folder of the archive holds besides the sources: no leftover of a write.
    QStringList pastaDoArquivo() const {
        return QDir(caminho("backup"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

TEST(Crc32, KnownValueAndPiecesAgree) {
    EXPECT_EQ(zip::crc32(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(zip::crc32(QByteArray()), 0u);
    const QByteArray dados = aleatorios(1003, 7);
    const quint32 inteiro = zip::crc32(dados);
    for (int corte : {0, 1, 7, 8, 9, 500, 1002}) {
        const quint32 parte = zip::crc32(0, dados.constData(), corte);
        EXPECT_EQ(zip::crc32(parte, dados.constData() + corte, dados.size() - corte), inteiro)
            << corte;
    }
}

TEST_F(ArchiveTest, RoundTripKeepsNamesBytesAndTimes) {
    const QByteArray mes = aleatorios(300'000, 1);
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

    const auto lista = zip::listarArquivo(zipPath, &erro);
    ASSERT_TRUE(lista) << erro.toStdString();
    ASSERT_EQ(lista->size(), 2);
    EXPECT_EQ(lista->at(0).nome, "dados/0324.MDB");
    EXPECT_EQ(lista->at(0).tamanho, mes.size());
    EXPECT_EQ(lista->at(0).crc, zip::crc32(mes));
    EXPECT_LE(qAbs(lista->at(0).modificado.secsTo(quando)), 2);
    EXPECT_EQ(lista->at(1).nome, "DADOS/2024S.MDB");
    EXPECT_LT(QFileInfo(zipPath).size(), mes.size() + resumo.size() / 10);
    EXPECT_TRUE(zip::verificarArquivo(zipPath, &erro)) << erro.toStdString();

    ASSERT_TRUE(zip::extrairEntrada(zipPath, "dados/0324.MDB", caminho("a.out"), &erro))
        << erro.toStdString();
    EXPECT_EQ(conteudoArquivo(caminho("a.out")), mes);
    ASSERT_TRUE(zip::extrairEntrada(zipPath, "DADOS/2024S.MDB", caminho("b.out"), &erro));
    EXPECT_EQ(conteudoArquivo(caminho("b.out")), resumo);
}

TEST_F(ArchiveTest, SecondWriteReplacesTheArchive) {
    gravar(caminho("src/a.bin"), "primeiro");
    const QString zipPath = caminho("backup/M050424.ZIP");
    ASSERT_TRUE(zip::gravarArquivo(zipPath, {{"dados/0324.MDB", caminho("src/a.bin"), {}}}));
    gravar(caminho("src/a.bin"), "segundo");
    ASSERT_TRUE(zip::gravarArquivo(zipPath, {{"dados/0324.MDB", caminho("src/a.bin"), {}}}));
    ASSERT_TRUE(zip::extrairEntrada(zipPath, "dados/0324.MDB", caminho("a.out")));
    EXPECT_EQ(conteudoArquivo(caminho("a.out")), "segundo");
    EXPECT_EQ(pastaDoArquivo(), QStringList{"M050424.ZIP"});
}

// A write that fails leaves the old archive as it was and nothing of its own behind.
TEST_F(ArchiveTest, FailedWriteKeepsTheOldArchive) {
    struct Caso {
        const char* nome;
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
    gravar(caminho("src/a.bin"), "antigo");
    const QString zipPath = caminho("backup/M050424.ZIP");
    ASSERT_TRUE(zip::gravarArquivo(zipPath, {{"dados/0324.MDB", caminho("src/a.bin"), {}}}));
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
    EXPECT_EQ(pastaDoArquivo(), QStringList{"M050424.ZIP"});
}

// Damaged bytes are found by the check and by the unpacking, which leaves no file.
TEST_F(ArchiveTest, DamagedArchiveIsFound) {
    gravar(caminho("src/a.bin"), aleatorios(100'000, 3));
    const QString zipPath = caminho("backup/M.ZIP");
    ASSERT_TRUE(zip::gravarArquivo(zipPath, {{"dados/0324.MDB", caminho("src/a.bin"), {}}}));
    QByteArray bytes = conteudoArquivo(zipPath);
    bytes[50'000] = char(bytes[50'000] ^ 0x5A);
    gravar(zipPath, bytes);

    QString erro;
    EXPECT_FALSE(zip::verificarArquivo(zipPath, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(zip::extrairEntrada(zipPath, "dados/0324.MDB", caminho("a.out"), &erro));
    EXPECT_FALSE(QFile::exists(caminho("a.out")));

    gravar(caminho("lixo.ZIP"), "isto não é um arquivo zip");
    EXPECT_FALSE(zip::listarArquivo(caminho("lixo.ZIP"), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(ArchiveTest, UnpackingNeverOverwritesNorInventsEntries) {
    gravar(caminho("src/a.bin"), "novo");
    const QString zipPath = caminho("backup/M.ZIP");
    ASSERT_TRUE(zip::gravarArquivo(zipPath, {{"dados/0324.MDB", caminho("src/a.bin"), {}}}));
    gravar(caminho("a.out"), "antigo");
    QString erro;
    EXPECT_FALSE(zip::extrairEntrada(zipPath, "dados/0324.MDB", caminho("a.out"), &erro));
    EXPECT_EQ(conteudoArquivo(caminho("a.out")), "antigo");
    EXPECT_FALSE(zip::extrairEntrada(zipPath, "dados/0424.MDB", caminho("b.out"), &erro));
    EXPECT_FALSE(QFile::exists(caminho("b.out")));
}

} // namespace
