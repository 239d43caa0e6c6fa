#include "platform/files.h"
#include "platform/ini.h"
#include "platform/portas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

TEST(EscreverNaPorta, ADeviceOfPortasIniThatIsNoFullPathIsRefused) {
    QTemporaryDir dir;
    const Paths paths(dir.filePath("loja"), dir.filePath("C"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("C/TVL")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("trabalho")));
    // The folder the program runs in, where a relative device would have landed.
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.filePath("trabalho")));
    struct Caso {
        QByteArray valor;
        QString mostrado;
        QString defeito;
    };
    const QString destino = dir.filePath("etiquetas.prn");
    const QString naoCompleto = QStringLiteral("não é um caminho completo (começa por \"/\").");
    const QString controle = QStringLiteral("tem um caractere de controle.");
    const Caso casos[] = {
        {QFile::encodeName(destino) + QByteArray("\0.bak", 5), destino + "?.bak", controle},
        {QFile::encodeName(destino) + "\x01", destino + "?", controle},
        {"etiquetas.prn", "etiquetas.prn", naoCompleto},
        {"..\\etiquetas.prn", "..\\etiquetas.prn", naoCompleto},
        {"ttyUSB0", "ttyUSB0", naoCompleto},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        QFile ini(dir.filePath("C/TVL/PORTAS.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[PORTAS]\r\nLPT1=" + c.valor + "\r\n");
        ini.close();
        QString erro;
        EXPECT_FALSE(
            escreverNaPorta(dispositivoDaPorta(paths, QStringLiteral("LPT1")), "CLS\r\n", &erro));
        EXPECT_EQ(
            erro,
            QStringLiteral("Arquivo C:\\TVL\\PORTAS.INI: o dispositivo \"%1\" ").arg(c.mostrado) +
                c.defeito);
        EXPECT_TRUE(QDir(dir.filePath("trabalho")).isEmpty());
        EXPECT_FALSE(QFile::exists(destino));
    }
    QDir::setCurrent(antes);
}

TEST(EscreverNaPorta, APipeThatTakesNothingFailsWithinTheTimeLimit) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("lpt1");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer relogio;
    QString erro;

    // Nobody reads it: opening fails at once instead of waiting for a reader.
    relogio.start();
    EXPECT_FALSE(escreverNaPorta(fifo, "CLS\r\n", &erro, 200));
    EXPECT_LT(relogio.elapsed(), 200);
    EXPECT_EQ(erro, "o dispositivo não está pronto: nenhuma impressora ou programa o lê.");

    // A reader that never reads: the pipe fills and the job ends at the limit.
    const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    const QByteArray grande(4 << 20, 'X');
    relogio.restart();
    EXPECT_FALSE(escreverNaPorta(fifo, grande, &erro, 100));
    EXPECT_GE(relogio.elapsed(), 90);
    EXPECT_LT(relogio.elapsed(), 1000);
    EXPECT_EQ(erro, "o dispositivo não recebeu os dados em 0.1 s.");

    // A reader that goes away in the middle: the job fails and the program goes on.
    std::thread fecha([leitor] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::close(leitor);
    });
    EXPECT_FALSE(escreverNaPorta(fifo, grande, &erro, 5000));
    fecha.join();
    EXPECT_EQ(erro, qt_error_string(EPIPE));
}

} // namespace
