#include "support/duas_copias.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace kv::test {

namespace {
const QString kCopia = QStringLiteral("KV_COPIA");
const QString kPasta = QStringLiteral("KV_COPIA_PASTA");
} // namespace

QString copiaAtual() {
    return qEnvironmentVariable("KV_COPIA");
}

QString pastaDaCopia() {
    return qEnvironmentVariable("KV_COPIA_PASTA");
}

void esperarOutraCopia() {
    const QString pasta = pastaDaCopia();
    const QString copia = copiaAtual();
    QFile pronta(pasta + QStringLiteral("/pronta") + copia);
    ASSERT_TRUE(pronta.open(QIODevice::WriteOnly));
    pronta.close();
    const QString outra = pasta + (copia == QLatin1String("A") ? QStringLiteral("/prontaB")
                                                               : QStringLiteral("/prontaA"));
    for (int espera = 0; !QFile::exists(outra) && espera < 30000; ++espera)
        QThread::msleep(1);
}

void iniciarCopia(QProcess& processo, const QString& teste, const QString& pasta,
                  const QString& nome) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kCopia, nome);
    env.insert(kPasta, pasta);
    // The copy runs the one test it is given, whatever shard of the program this process runs.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    processo.setProcessEnvironment(env);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=") + teste});
}

void rodarDuasCopias(const QString& teste, const QString& pasta) {
    QProcess copias[2];
    iniciarCopia(copias[0], teste, pasta, QStringLiteral("A"));
    iniciarCopia(copias[1], teste, pasta, QStringLiteral("B"));
    for (QProcess& p : copias) {
        ASSERT_TRUE(p.waitForFinished(240000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    }
}

} // namespace kv::test
