#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace kv::test {

// The NF-e documents the tests read: tests/data/nfe beside the sources, and the folder
// KAVRON_NFE_DIR names when set.
inline QStringList documentosNfeDeTeste() {
    // __FILE__ is relative to the build folder under Ninja.
    const QDir fonte =
        QFileInfo(
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(__FILE__)))
            .dir();
    QStringList pastas{fonte.absoluteFilePath(QStringLiteral("../data/nfe"))};
    if (!qEnvironmentVariableIsEmpty("KAVRON_NFE_DIR"))
        pastas << qEnvironmentVariable("KAVRON_NFE_DIR");
    QStringList arquivos;
    for (const QString& p : pastas)
        for (const QFileInfo& f :
             QDir(p).entryInfoList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files))
            arquivos << f.absoluteFilePath();
    return arquivos;
}

// A tool built beside the test programs, run to its end: its exit code, -1 when it did not end.
inline int rodarFerramenta(const QString& nome, const QStringList& argumentos,
                           QString* saida = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + nome, argumentos);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (saida) *saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The stand-in of the NF-e monitor on a monitor folder, while the object lives.
class MonitorStandin {
public:
    MonitorStandin(const QString& pasta, const QString& caixa) {
        processo_.start(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/nfe-monitor-standin"),
                        {QStringLiteral("--pasta"), pasta, QStringLiteral("--caixa"), caixa});
        iniciou_ = processo_.waitForStarted(10000) && processo_.waitForReadyRead(10000);
    }
    ~MonitorStandin() {
        processo_.kill();
        processo_.waitForFinished(5000);
    }
    MonitorStandin(const MonitorStandin&) = delete;
    MonitorStandin& operator=(const MonitorStandin&) = delete;
    bool iniciou() const { return iniciou_; }

private:
    QProcess processo_;
    bool iniciou_ = false;
};

} // namespace kv::test
