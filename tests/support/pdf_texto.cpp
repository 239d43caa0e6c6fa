#include "support/pdf_texto.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace kv::test {

QString textoDoPdf(const QString& caminho) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext " << caminho.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace kv::test
