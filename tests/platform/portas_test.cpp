#include "platform/files.h"
#include "platform/ini.h"
#include "platform/portas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

TEST(DispositivoDaPorta, EachPortHasItsDeviceUnlessTheMachineNamesAnother) {
    QTemporaryDir dir;
    const Paths paths(dir.filePath("loja"), dir.filePath("C"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("C/TVL")));
    const QString ini = paths.resolve(QStringLiteral("C:\\TVL\\PORTAS.INI"));
    struct Caso {
        const char* porta;
        const char* dispositivo;
    };
    const Caso padrao[] = {{"LPT1", "/dev/usb/lp0"},
                           {"LPT2", "/dev/usb/lp1"},
                           {"COM1", "/dev/ttyS0"},
                           {"com4", "/dev/ttyS3"},
                           {" COM2 ", "/dev/ttyS1"},
                           {"COM5", ""},
                           {"", ""}};
    for (const Caso& c : padrao)
        EXPECT_EQ(dispositivoDaPorta(paths, QString::fromLatin1(c.porta)),
                  QString::fromLatin1(c.dispositivo))
            << c.porta;

    ASSERT_TRUE(gravar_ini(QStringLiteral("PORTAS"), QStringLiteral("COM1"),
                           QStringLiteral("/dev/ttyUSB0"), ini));
    ASSERT_TRUE(gravar_ini(QStringLiteral("portas"), QStringLiteral("lpt2"),
                           dir.filePath("etiquetas.prn"), ini));
    EXPECT_EQ(dispositivoDaPorta(paths, QStringLiteral("COM1")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(dispositivoDaPorta(paths, QStringLiteral("LPT2")), dir.filePath("etiquetas.prn"));
    EXPECT_EQ(dispositivoDaPorta(paths, QStringLiteral("LPT1")), QStringLiteral("/dev/usb/lp0"));
}

TEST(EscreverNaPorta, APlainFileGathersEveryJobAndAMissingPlaceIsReported) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("lpt1.prn");
    QString erro;
    ASSERT_TRUE(escreverNaPorta(arquivo, "CLS\r\n", &erro)) << erro.toStdString();
    ASSERT_TRUE(escreverNaPorta(arquivo, "PRINT 1,1\r\n", &erro)) << erro.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("CLS\r\nPRINT 1,1\r\n"));
    EXPECT_FALSE(escreverNaPorta(dir.filePath("sem/pasta.prn"), "CLS\r\n", &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(escreverNaPorta(QStringLiteral("/dev/full"), "CLS\r\n", &erro));
}

} // namespace
