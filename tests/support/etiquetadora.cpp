#include "support/etiquetadora.h"

#include <QCoreApplication>

namespace kv::test {

namespace {

QString programa() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/etiquetadora-standin");
}

// Reads the finished stand-in: "etiqueta N: ..." lines on stdout, the reason on stderr.
ResultadoEtiquetadora resultado(QProcess& p) {
    ResultadoEtiquetadora r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.erro = QStringLiteral("a etiquetadora não terminou");
        return r;
    }
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& linha : saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype dois = linha.indexOf(QStringLiteral(": "));
        if (linha.startsWith(QStringLiteral("etiqueta ")) && dois > 0)
            r.etiquetas << linha.mid(dois + 2);
    }
    r.erro = QString::fromUtf8(p.readAllStandardError()).trimmed();
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok && r.erro.isEmpty())
        r.erro = QStringLiteral("a etiquetadora terminou com erro: ") + p.errorString();
    return r;
}

} // namespace

ResultadoEtiquetadora conferirArquivo(const QString& caminho, const QString& linguagem) {
    QProcess p;
    p.start(programa(),
            {QStringLiteral("--linguagem"), linguagem, QStringLiteral("--arquivo"), caminho});
    return resultado(p);
}

EtiquetadoraSerial::EtiquetadoraSerial(QString linguagem) {
    processo_.start(programa(),
                    {QStringLiteral("--linguagem"), linguagem, QStringLiteral("--pty")});
    if (!processo_.waitForStarted(10000)) return;
    while (!processo_.canReadLine() && processo_.waitForReadyRead(10000)) {
    }
    if (processo_.canReadLine()) dispositivo_ = QString::fromUtf8(processo_.readLine()).trimmed();
}

EtiquetadoraSerial::~EtiquetadoraSerial() {
    if (processo_.state() != QProcess::NotRunning) {
        processo_.kill();
        processo_.waitForFinished(5000);
    }
}

ResultadoEtiquetadora EtiquetadoraSerial::terminar() {
    if (dispositivo_.isEmpty()) {
        ResultadoEtiquetadora r;
        r.erro = QStringLiteral("a etiquetadora não abriu o pseudo-terminal: ") +
                 QString::fromUtf8(processo_.readAllStandardError()).trimmed();
        return r;
    }
    return resultado(processo_);
}

} // namespace kv::test
