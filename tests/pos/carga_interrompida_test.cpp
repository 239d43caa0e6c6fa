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

} // namespace
