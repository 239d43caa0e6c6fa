#include "platform/archive.h"
#include "platform/db.h"
#include "platform/trava_arquivo.h"
#include "pos/arquivo_movimento.h"
#include "pos/restzip.h"
#include "support/arquivos_teste.h"
#include "support/logs_teste.h"
#include "support/test_store.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace kv;
using namespace kv::test;

namespace {

// Far above a month's archive.
constexpr zip::Limites kLimitesMovimentoTeste{10, qint64(1) << 30, 1000};

const QDate kMarco(2024, 3, 1);
const QDate kHojeMovimento(2024, 4, 5);
const QString kItem46 = QStringLiteral("C:\\SUPER\\");
const QString kItem13 = QStringLiteral("D:\\BACKUP\\");

LinhaLog vendaMovimento(const QDate& dia) {
    LinhaLog l;
    l.data = dia;
    l.codigo = QStringLiteral("789100000001");
    return l;
}

int linhas(const QString& caminho) {
    Database db;
    if (!db.open(caminho)) return -1;
    return db.scalar(QStringLiteral("SELECT count(*) FROM LOGS")).toInt();
}

void gravarMovimento(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// Sets a file's time, as a database last written then.
void tocar(const QString& caminho, const QDateTime& quando) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
}

// A store whose item 46 is "C:\SUPER\" with March 2024's sales log (3 rows) and the year's
// summary (1 row), archived on 05/04/2024 into item 13 "D:\BACKUP\".
class ArquivoMovimentoTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(dados());
        vendas(mes(), 3);
        vendas(resumo(), 1);
    }

    QString dados() const { return store.driveC() + QStringLiteral("/SUPER/dados"); }
    QString mes() const { return dados() + QStringLiteral("/0324.MDB"); }
    QString resumo() const { return dados() + QStringLiteral("/2024S.MDB"); }
    QString zipPath() const { return store.driveC() + QStringLiteral("/BACKUP/M050424.ZIP"); }
    const Paths& paths() { return store.app().paths(); }

    void vendas(const QString& caminho, int n) {
        QList<LinhaLog> l;
        for (int i = 0; i < n; ++i)
            l.append(vendaMovimento(QDate(2024, 3, 10 + i)));
        gravarLogs(caminho, l);
    }

    ResultadoArquivamento arquivar() {
        return arquivarMovimento(paths(), kItem46, kItem13, kMarco, kHojeMovimento);
    }
    ResultadoRestauracao restaurar(const QString& arquivo, QStringList* perguntados = nullptr,
                                   bool resposta = false) {
        return restaurarZipMovimento(paths(), kItem46, arquivo,
                                     [=](const SubstituicaoMovimento& s) {
                                         if (perguntados) *perguntados << s.caminho;
                                         return resposta;
                                     });
    }
    // Nothing of a restore's work is left in the data folder.
    QStringList sobras() const {
        return QDir(dados()).entryList({QStringLiteral(".*")},
                                       QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TestStore store;
};

TEST(MesDigitado, OnlyARealMonthAsMmYyyy) {
    EXPECT_EQ(mesDigitado("03/2024"), QDate(2024, 3, 1));
    EXPECT_EQ(mesDigitado("12/1999"), QDate(1999, 12, 1));
    for (const char* errado :
         {"3/2024", "13/2024", "00/2024", "03/24", "03-2024", "ab/cdef", "03/20245", ""})
        EXPECT_FALSE(mesDigitado(errado)) << errado;
}

TEST(NomeArquivoMovimento, DayOfArchivingBehindTheFolderAsStored) {
    EXPECT_EQ(nomeArquivoMovimento("D:\\BACKUP\\", kHojeMovimento), "D:\\BACKUP\\M050424.ZIP");
    EXPECT_EQ(nomeArquivoMovimento("", QDate(2024, 12, 31)), "M311224.ZIP");
}

TEST_F(ArquivoMovimentoTest, ArchiveThenRestoreBringsBothDatabasesBack) {
    const ResultadoArquivamento a = arquivar();
    ASSERT_TRUE(a.ok) << a.erro.toStdString();
    // The day of archiving names it, not the month archived.
    EXPECT_EQ(a.arquivo, zipPath());
    EXPECT_EQ(a.entradas, (QStringList{"dados/0324.MDB", "dados/2024S.MDB"}));
    EXPECT_EQ(zip::Leitor(zipPath(), kLimitesMovimentoTeste).entradas().size(), 2);
    EXPECT_EQ(QDir(store.driveC() + QStringLiteral("/BACKUP"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".arquivamento-trava", "M050424.ZIP"}));

    ASSERT_TRUE(QFile::remove(mes()));
    ASSERT_TRUE(QFile::remove(resumo()));
    QStringList perguntados;
    const ResultadoRestauracao r = restaurar(zipPath(), &perguntados);
    ASSERT_EQ(r.situacao, ResultadoRestauracao::Situacao::Restaurado) << r.erro.toStdString();
    EXPECT_EQ(r.substituidos, (QStringList{mes(), resumo()}));
    EXPECT_TRUE(perguntados.isEmpty());
    EXPECT_EQ(linhas(mes()), 3);
    EXPECT_EQ(linhas(resumo()), 1);
    EXPECT_TRUE(sobras().isEmpty()) << sobras().join(' ').toStdString();
}

// A month archived again on the same day never replaces the copy archived before: a reduction
// in between leaves the deleted days only in that copy. Each archiving of the month goes into the
// day's next archive ("_2", "_3" …), each restores its own copy, and another month archived
// that day still joins the day's first archive.
TEST_F(ArquivoMovimentoTest, SecondArchivingOfTheMonthOnTheSameDayGoesBesideTheFirst) {
    ASSERT_TRUE(arquivar().ok);
    const QByteArray primeiro = conteudoArquivo(zipPath());
    const QString backup = store.driveC() + QStringLiteral("/BACKUP/");
    for (const auto& [novas, arquivo] :
         {std::pair{2, "M050424_2.ZIP"}, std::pair{1, "M050424_3.ZIP"}}) {
        vendas(mes(), novas);
        const ResultadoArquivamento a = arquivar();
        ASSERT_TRUE(a.ok) << a.erro.toStdString();
        EXPECT_EQ(a.arquivo, backup + QLatin1String(arquivo));
        EXPECT_EQ(a.entradas, (QStringList{"dados/0324.MDB", "dados/2024S.MDB"}));
    }
    EXPECT_EQ(conteudoArquivo(zipPath()), primeiro);

    for (const auto& [arquivo, n] : {std::pair{"M050424.ZIP", 3}, std::pair{"M050424_2.ZIP", 5},
                                     std::pair{"M050424_3.ZIP", 6}}) {
        SCOPED_TRACE(arquivo);
        ASSERT_TRUE(QFile::remove(mes()));
        ASSERT_EQ(restaurar(backup + QLatin1String(arquivo), nullptr, true).situacao,
                  ResultadoRestauracao::Situacao::Restaurado);
        EXPECT_EQ(linhas(mes()), n);
    }

    QList<LinhaLog> fevereiro{vendaMovimento(QDate(2024, 2, 10))};
    gravarLogs(dados() + QStringLiteral("/0224.MDB"), fevereiro);
    const ResultadoArquivamento a =
        arquivarMovimento(paths(), kItem46, kItem13, QDate(2024, 2, 1), kHojeMovimento);
    ASSERT_TRUE(a.ok) << a.erro.toStdString();
    EXPECT_EQ(a.arquivo, zipPath());
    EXPECT_EQ(a.entradas, (QStringList{"dados/0224.MDB", "dados/2024S.MDB", "dados/0324.MDB"}));
    zip::Leitor z(zipPath(), kLimitesMovimentoTeste);
    ASSERT_TRUE(z.extrair(z.procurar("dados/0324.MDB"), store.driveC() + "/marco.MDB"));
    EXPECT_EQ(linhas(store.driveC() + "/marco.MDB"), 3);
}

// Another machine archiving into the same folder is waited for: its archive is read only once it
// is in place, so that both months stay in the day's archive. One waited for too long writes
// nothing and says why.
TEST_F(ArquivoMovimentoTest, AnotherMachinesArchivingIsWaitedForAndNoMonthIsLost) {
    ASSERT_TRUE(arquivar().ok);
    const QByteArray soMarco = conteudoArquivo(zipPath());
    for (int m : {1, 2})
        gravarLogs(dados() + QStringLiteral("/%1.MDB").arg(QDate(2024, m, 1).toString("MMyy")),
                   {vendaMovimento(QDate(2024, m, 10))});
    const auto arquivarMes = [&](int m) {
        return arquivarMovimento(paths(), kItem46, kItem13, QDate(2024, m, 1), kHojeMovimento);
    };
    struct Espera {
        ~Espera() { definirEsperaTravaArquivo(15000); }
    } restaura;
    // What the other machine holds while it rebuilds the day's archive.
    auto outra =
        std::make_unique<TravaArquivo>(store.driveC() + QStringLiteral("/BACKUP/.arquivamento"), 0);
    ASSERT_TRUE(outra->obtida());

    definirEsperaTravaArquivo(100);
    const ResultadoArquivamento recusado = arquivarMes(1);
    EXPECT_FALSE(recusado.ok);
    EXPECT_EQ(recusado.erro, "outra máquina está compactando o movimento em " +
                                 QDir::toNativeSeparators(store.driveC() + "/BACKUP") +
                                 "; nada foi gravado. Tente de novo em instantes.");
    EXPECT_EQ(conteudoArquivo(zipPath()), soMarco);

    definirEsperaTravaArquivo(20000);
    std::atomic<bool> pronto{false};
    ResultadoArquivamento janeiro;
    std::thread maquina([&] {
        janeiro = arquivarMes(1);
        pronto = true;
    });
    QThread::msleep(300);
    EXPECT_FALSE(pronto);
    EXPECT_EQ(conteudoArquivo(zipPath()), soMarco);
    outra.reset();
    maquina.join();
    ASSERT_TRUE(janeiro.ok) << janeiro.erro.toStdString();

    // And two at the same moment.
    ResultadoArquivamento fevereiro, marco;
    vendas(mes(), 1);
    std::thread m1([&] { fevereiro = arquivarMes(2); });
    std::thread m2([&] { marco = arquivarMes(3); });
    m1.join();
    m2.join();
    ASSERT_TRUE(fevereiro.ok) << fevereiro.erro.toStdString();
    ASSERT_TRUE(marco.ok) << marco.erro.toStdString();
    EXPECT_EQ(fevereiro.arquivo, zipPath());
    EXPECT_EQ(marco.arquivo, store.driveC() + QStringLiteral("/BACKUP/M050424_2.ZIP"));

    zip::Leitor z(zipPath(), kLimitesMovimentoTeste);
    for (const auto& [entrada, n] : {std::pair{"dados/0124.MDB", 1}, std::pair{"dados/0224.MDB", 1},
                                     std::pair{"dados/0324.MDB", 3}}) {
        SCOPED_TRACE(entrada);
        const QString copia = store.driveC() + QStringLiteral("/copia.MDB");
        QFile::remove(copia);
        ASSERT_TRUE(z.extrair(z.procurar(QLatin1String(entrada)), copia));
        EXPECT_EQ(linhas(copia), n);
    }
}

// Item 46 is read alike by the archiving and the restore, with or without its closing
// backslash; one that climbs out of its place is refused by both.
TEST_F(ArquivoMovimentoTest, Item46IsReadAlikeWithOrWithoutItsBackslash) {
    for (const char* item46 : {"C:\\SUPER", " C:\\SUPER\\ ", "C:/SUPER/", "c:\\super\\"}) {
        SCOPED_TRACE(item46);
        const ResultadoArquivamento a = arquivarMovimento(paths(), QString::fromLatin1(item46),
                                                          kItem13, kMarco, kHojeMovimento);
        ASSERT_TRUE(a.ok) << a.erro.toStdString();
        EXPECT_EQ(a.entradas, (QStringList{"dados/0324.MDB", "dados/2024S.MDB"}));
        ASSERT_TRUE(QFile::remove(mes()));
        const ResultadoRestauracao r =
            restaurarZipMovimento(paths(), QString::fromLatin1(item46), a.arquivo,
                                  [](const SubstituicaoMovimento&) { return true; });
        ASSERT_EQ(r.situacao, ResultadoRestauracao::Situacao::Restaurado) << r.erro.toStdString();
        EXPECT_EQ(linhas(mes()), 3);
        ASSERT_TRUE(QFile::remove(a.arquivo));
    }
    const QString sobe = QStringLiteral("C:\\SUPER\\..\\SUPER");
    const QString erro = "a pasta dos dados (item 46) \"" + sobe + "\" não é válida";
    EXPECT_EQ(arquivarMovimento(paths(), sobe, kItem13, kMarco, kHojeMovimento).erro, erro);
    EXPECT_EQ(restaurarZipMovimento(paths(), sobe, zipPath(), {}).erro, erro);
    EXPECT_FALSE(QFile::exists(zipPath()));
}

// The copy is what one read transaction sees: a checkout's sale not yet committed is not in.
TEST_F(ArquivoMovimentoTest, ArchivedCopyLeavesOutUncommittedRows) {
    Database caixa;
    ASSERT_TRUE(caixa.open(mes()));
    Transaction venda(caixa);
    caixa.exec("INSERT INTO LOGS (MAQUINA, DATA, HORA, COD_PRODUTO) VALUES (1, '2024-03-20', "
               "'10:00:00', '789100000002')");
    ASSERT_TRUE(arquivar().ok);
    zip::Leitor z(zipPath(), kLimitesMovimentoTeste);
    ASSERT_TRUE(z.extrair(z.procurar("dados/0324.MDB"), store.driveC() + "/copia.MDB"));
    EXPECT_EQ(linhas(store.driveC() + "/copia.MDB"), 3);
}

TEST_F(ArquivoMovimentoTest, MissingMonthLogWritesNothingMissingSummaryIsLeftOut) {
    ASSERT_TRUE(QFile::remove(resumo()));
    ResultadoArquivamento a = arquivar();
    ASSERT_TRUE(a.ok) << a.erro.toStdString();
    EXPECT_EQ(a.entradas, QStringList{"dados/0324.MDB"});

    ASSERT_TRUE(QFile::remove(zipPath()));
    ASSERT_TRUE(QFile::remove(mes()));
    a = arquivar();
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.erro.contains(mes())) << a.erro.toStdString();
    EXPECT_FALSE(QFile::exists(zipPath()));
}

TEST_F(ArquivoMovimentoTest, FailedArchivingKeepsTheOldArchive) {
    ASSERT_TRUE(arquivar().ok);
    const QByteArray antigo = conteudoArquivo(zipPath());
    gravarMovimento(mes(), QByteArray("não é um banco de dados").repeated(200));
    const ResultadoArquivamento a = arquivar();
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.erro.contains(mes())) << a.erro.toStdString();
    EXPECT_EQ(conteudoArquivo(zipPath()), antigo);
    EXPECT_EQ(QDir(store.driveC() + QStringLiteral("/BACKUP"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".arquivamento-trava", "M050424.ZIP"}));
}

// Empty items 46 and 13: the program folder, whose data folder is "DADOS"; the entry keeps
// the folder's own spelling and the restore finds it again.
TEST_F(ArquivoMovimentoTest, EmptyItemsMeanTheProgramFolder) {
    const QString local = store.data(QStringLiteral("0324.MDB"));
    vendas(local, 2);
    const ResultadoArquivamento a = arquivarMovimento(paths(), {}, {}, kMarco, kHojeMovimento);
    ASSERT_TRUE(a.ok) << a.erro.toStdString();
    EXPECT_EQ(a.arquivo, store.programFolder() + QStringLiteral("/M050424.ZIP"));
    EXPECT_EQ(a.entradas, QStringList{"DADOS/0324.MDB"});
    ASSERT_TRUE(QFile::remove(local));
    const ResultadoRestauracao r = restaurarZipMovimento(
        paths(), {}, a.arquivo, [](const SubstituicaoMovimento&) { return false; });
    ASSERT_EQ(r.situacao, ResultadoRestauracao::Situacao::Restaurado) << r.erro.toStdString();
    EXPECT_EQ(linhas(local), 2);
}

TEST_F(ArquivoMovimentoTest, AnExistingDatabaseIsReplacedOnlyWhenTheOperatorSaysSo) {
    ASSERT_TRUE(arquivar().ok);
    vendas(mes(), 1);
    tocar(mes(), QDateTime::currentDateTime().addSecs(3600));

    QStringList perguntados;
    ResultadoRestauracao r = restaurar(zipPath(), &perguntados, false);
    ASSERT_EQ(r.situacao, ResultadoRestauracao::Situacao::NadaSubstituido) << r.erro.toStdString();
    EXPECT_EQ(perguntados, (QStringList{mes(), resumo()}));
    EXPECT_EQ(linhas(mes()), 4);

    perguntados.clear();
    r = restaurar(zipPath(), &perguntados, true);
    ASSERT_EQ(r.situacao, ResultadoRestauracao::Situacao::Restaurado) << r.erro.toStdString();
    EXPECT_EQ(perguntados, (QStringList{mes(), resumo()}));
    EXPECT_EQ(r.substituidos, (QStringList{mes(), resumo()}));
    EXPECT_EQ(linhas(mes()), 3);
    EXPECT_TRUE(sobras().isEmpty());
}

TEST_F(ArquivoMovimentoTest, KeepingEveryDatabaseReplacesNothing) {
    ASSERT_TRUE(QFile::remove(resumo()));
    ASSERT_TRUE(arquivar().ok);
    tocar(mes(), QDateTime::currentDateTime().addSecs(3600));
    const ResultadoRestauracao r = restaurar(zipPath());
    EXPECT_EQ(r.situacao, ResultadoRestauracao::Situacao::NadaSubstituido);
    EXPECT_TRUE(sobras().isEmpty());
}

TEST_F(ArquivoMovimentoTest, DatabaseInUseIsNotReplaced) {
    ASSERT_TRUE(arquivar().ok);
    tocar(mes(), QDateTime::currentDateTime().addDays(-30));
    {
        Database caixa;
        ASSERT_TRUE(caixa.open(mes()));
        caixa.exec("DELETE FROM LOGS");
        const ResultadoRestauracao r = restaurar(zipPath(), nullptr, true);
        EXPECT_EQ(r.situacao, ResultadoRestauracao::Situacao::Erro);
        EXPECT_TRUE(r.erro.contains(mes())) << r.erro.toStdString();
        EXPECT_EQ(caixa.scalar("SELECT count(*) FROM LOGS").toInt(), 0);
    }
    EXPECT_EQ(linhas(mes()), 0);
    EXPECT_TRUE(sobras().isEmpty());
    ASSERT_EQ(restaurar(zipPath(), nullptr, true).situacao,
              ResultadoRestauracao::Situacao::Restaurado);
    EXPECT_EQ(linhas(mes()), 3);
}

// A refused or damaged archive replaces nothing, not even its good entries.
TEST_F(ArquivoMovimentoTest, BadArchiveReplacesNothing) {
    const QString lixo = store.driveC() + QStringLiteral("/lixo.bin");
    gravarMovimento(lixo, "isto não é um banco de dados");
    struct Caso {
        const char* entrada;
        const char* origem; // "mes" or "lixo"
    };
    const Caso casos[] = {
        {"../dados/0324.MDB", "mes"},  {"dados/../0324.MDB", "mes"},
        {"/dados/0324.MDB", "mes"},    {"dados\\..\\..\\0324.MDB", "mes"},
        {"dados/sub/0324.MDB", "mes"}, {"outra/0324.MDB", "mes"},
        {"dados/0324.TXT", "mes"},     {"C:/dados/0324.MDB", "mes"},
        {"dados/0324.mdb", "mes"},     {"dados/2024S.MDB", "lixo"},
    };
    const QByteArray original = conteudoArquivo(mes());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        const QString arquivo = store.driveC() + QStringLiteral("/ruim.ZIP");
        // The month's entry would be good: only the other one is wrong.
        ASSERT_TRUE(zip::gravarArquivo(
            arquivo, {{"dados/0324.MDB", mes(), {}},
                      {c.entrada, QLatin1String(c.origem) == "lixo" ? lixo : mes(), {}}}));
        tocar(mes(), QDateTime::currentDateTime().addDays(-30));
        const ResultadoRestauracao r = restaurar(arquivo);
        EXPECT_EQ(r.situacao, ResultadoRestauracao::Situacao::Erro);
        EXPECT_FALSE(r.erro.isEmpty());
        EXPECT_EQ(conteudoArquivo(mes()), original);
        EXPECT_TRUE(sobras().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(store.driveC() + QStringLiteral("/0324.MDB")));
    EXPECT_FALSE(QFile::exists(store.driveC() + QStringLiteral("/SUPER/0324.MDB")));

    ASSERT_TRUE(arquivar().ok);
    QByteArray danificado = conteudoArquivo(zipPath());
    danificado[danificado.size() / 3] = char(danificado[danificado.size() / 3] ^ 0x5A);
    gravarMovimento(zipPath(), danificado);
    tocar(mes(), QDateTime::currentDateTime().addDays(-30));
    EXPECT_EQ(restaurar(zipPath()).situacao, ResultadoRestauracao::Situacao::Erro);
    EXPECT_EQ(conteudoArquivo(mes()), original);
    EXPECT_TRUE(sobras().isEmpty());
}

} // namespace
