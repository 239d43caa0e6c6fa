#include "pos/carga_pdv.h"
#include "pos/catalogo_teste.h"
#include "setup/loja.h"
#include "support/duas_copias.h"
#include "support/test_store.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

const QString kTeste = QStringLiteral("CargaInterrompida.TheNextLoadRemovesWhatAKilledLoadLeft");
const QString kMorta =
    QStringLiteral("CargaInterrompida.ALoadKilledBeforeItsCommitIsSentWholeByTheNext");

// What loads left beside the files of the drive-C data folder: temporary files and the second
// names of old files.
QStringList restos(const QString& pasta) {
    QStringList r;
    for (const QString& f : QDir(pasta).entryList(QDir::Files)) {
        if (f.contains(QLatin1String(".TXT.")) || f.contains(QLatin1String(".DAT."))) r << f;
    }
    return r;
}

std::unique_ptr<App> abrirLoja(const QString& programa) {
    auto app = std::make_unique<App>(
        Paths(programa, QFileInfo(programa).path()), std::make_unique<test::ScriptedDialogs>(),
        std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 10), QTime(9, 30))));
    EXPECT_TRUE(app->mercado().openShared(app->paths().data(QStringLiteral("MERCADO.mdb"))));
    return app;
}

// The program is killed (a power cut) while a load of a large catalogue writes its files; the
// next load finds what it left and takes it away. As the copy that is killed, it only loads.
TEST(CargaInterrompida, TheNextLoadRemovesWhatAKilledLoadLeft) {
    if (!test::copiaAtual().isEmpty()) {
        std::unique_ptr<App> app = abrirLoja(test::pastaDaCopia());
        for (;;)
            CARGA_AUTOMATICA_TORVALE_PDV(*app, ModoCarga::Timer);
    }
    TestStore store;
    OpcoesLoja opcoes;
    opcoes.demo = true;
    opcoes.produtos = 20000;
    opcoes.hoje = QDate(2026, 3, 10);
    QString erro;
    ASSERT_TRUE(store.criarLoja(opcoes, &erro)) << erro.toStdString();
    const QString dados = store.driveC() + QStringLiteral("/TORVALE/DADOS");

    QProcess copia;
    test::iniciarCopia(copia, kTeste, store.programFolder(), QStringLiteral("A"));
    // Killed once a load is writing its files.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !restos(dados).isEmpty(); }, 120000))
        << copia.readAll().toStdString();
    ::kill(static_cast<pid_t>(copia.processId()), SIGKILL);
    ASSERT_TRUE(copia.waitForFinished(30000));
    ASSERT_FALSE(restos(dados).isEmpty());

    std::unique_ptr<App> app = abrirLoja(store.programFolder());
    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(*app, ModoCarga::Timer);
    ASSERT_TRUE(r.concluida) << r.falha.toStdString();
    EXPECT_TRUE(restos(dados).isEmpty()) << restos(dados).join(' ').toStdString();
    const test::SaidaStandin s = test::rodarStandin(
        {dados + QStringLiteral("/BASEPDV.TXT"), dados + QStringLiteral("/ITP.TXT")});
    EXPECT_EQ(s.codigo, 0) << s.erro.toStdString();
}

// A load holds the database's write lock while it writes: a temporary file beside the load's
// files stays as long as another load may be writing it, and goes once that lock is free.
TEST(CargaInterrompida, AFileAnotherLoadMayBeWritingStays) {
    TestStore store;
    ASSERT_TRUE(store.criarLoja({}));
    const QString dados = store.driveC() + QStringLiteral("/TORVALE/DADOS");
    const QString alheio = dados + QStringLiteral("/BASEPDV.TXT.Zz9Yy8");
    std::unique_ptr<App> app = abrirLoja(store.programFolder());
    CargaAutomatica carga(*app);
    bool terminou = false;
    {
        Database outra;
        ASSERT_TRUE(outra.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
        Transaction trava(outra);
        QFile arquivo(alheio);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        ASSERT_TRUE(carga.iniciar([&](const ResultadoCarga&) { terminou = true; }));
        QTest::qWait(300);
        EXPECT_TRUE(QFileInfo::exists(alheio));
        EXPECT_FALSE(terminou);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminou; }, 60000));
    EXPECT_FALSE(QFileInfo::exists(alheio));
    EXPECT_TRUE(QFileInfo::exists(dados + QStringLiteral("/BASEPDV.TXT")));
}

// The program killed (a power cut) at each point between the load's files and its commit: the
// marks and ARQUIVOPDV2 stay as before it, the checkouts read a whole BASEPDV.TXT (the old one
// or the new one; BASEPDVA.TXT is only ever a whole earlier copy), and the next load sends
// everything and makes the pairs again. The copy killed is told the point by its name.
TEST(CargaInterrompida, ALoadKilledBeforeItsCommitIsSentWholeByTheNext) {
    if (!test::copiaAtual().isEmpty()) {
        const auto etapa = static_cast<EtapaCarga>(test::copiaAtual().toInt());
        std::unique_ptr<App> app = abrirLoja(test::pastaDaCopia());
        ContextoCarga contexto = contextoCarga(*app);
        contexto.aoPassar = [etapa](EtapaCarga e) {
            if (e == etapa) ::raise(SIGKILL);
        };
        cargaPdv(app->mercado(), contexto);
        std::_Exit(1);
    }
    TestStore store;
    OpcoesLoja opcoes;
    opcoes.demo = true;
    opcoes.produtos = 200;
    opcoes.hoje = QDate(2026, 3, 10);
    QString erro;
    ASSERT_TRUE(store.criarLoja(opcoes, &erro)) << erro.toStdString();
    const QString dados = store.driveC() + QStringLiteral("/TORVALE/DADOS");
    const auto ler = [&](const char* nome) {
        QFile f(dados + QLatin1Char('/') + QLatin1String(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    std::unique_ptr<App> app = abrirLoja(store.programFolder());
    Database& db = app->mercado();
    ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(*app, ModoCarga::Timer).concluida);
    const QString codigo =
        db.scalar(QStringLiteral("SELECT MIN(COD_PRODUTO) FROM PRODUTOS WHERE METODO = 2"))
            .toString();
    ASSERT_FALSE(codigo.isEmpty());
    const auto metodo = [&] {
        return db.scalar(QStringLiteral("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                         {codigo})
            .toInt();
    };
    const auto enviados = [&] {
        return db.scalar(QStringLiteral("SELECT SUM(PRECOVENDA) FROM ARQUIVOPDV2")).toDouble();
    };

    const struct {
        EtapaCarga etapa;
        bool baseNova;  // BASEPDV.TXT is the new one
        bool copiaNova; // and BASEPDVA.TXT too
    } casos[] = {{EtapaCarga::ArquivosEscritos, false, false},
                 {EtapaCarga::BasePdvNoLugar, true, false},
                 {EtapaCarga::ArquivosNoLugar, true, true}};
    int preco = 10000; // R$ 1,00 as PRECOVENDA holds it
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.etapa));
        const QByteArray base = ler("BASEPDV.TXT");
        const double enviadosAntes = enviados();
        preco += 10000;
        db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ?, METODO = 1 "
                               "WHERE COD_PRODUTO = ?"),
                {preco, codigo});

        QProcess copia;
        test::iniciarCopia(copia, kMorta, store.programFolder(),
                           QString::number(static_cast<int>(caso.etapa)));
        ASSERT_TRUE(copia.waitForFinished(120000));
        ASSERT_EQ(copia.exitStatus(), QProcess::CrashExit) << copia.readAll().toStdString();

        EXPECT_EQ(metodo(), 1);
        EXPECT_EQ(enviados(), enviadosAntes);
        EXPECT_EQ(ler("BASEPDV.TXT") != base, caso.baseNova);
        EXPECT_EQ(ler("BASEPDVA.TXT") == ler("BASEPDV.TXT"), caso.baseNova == caso.copiaNova);
        EXPECT_EQ(ler("BASEPDVA.TXT") == base, !caso.copiaNova);
        const test::SaidaStandin lida = test::rodarStandin(
            {dados + QStringLiteral("/BASEPDV.TXT"), dados + QStringLiteral("/ITP.TXT")});
        EXPECT_EQ(lida.codigo, 0) << lida.erro.toStdString();

        const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(*app, ModoCarga::Timer);
        ASSERT_TRUE(r.concluida) << r.falha.toStdString();
        EXPECT_EQ(metodo(), 2);
        EXPECT_NE(enviados(), enviadosAntes);
        EXPECT_EQ(ler("BASEPDVA.TXT"), ler("BASEPDV.TXT"));
        EXPECT_EQ(ler("ITPA.TXT"), ler("ITP.TXT"));
        EXPECT_TRUE(restos(dados).isEmpty()) << restos(dados).join(' ').toStdString();
    }
}

} // namespace
