/*
 * Reads PDF files for tests by running the command-line PDF tools and returning what they print.
 */
#include "support/pdf_texto.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kv::test {

QString saidaDe(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    // A run past 30 seconds fails the test, but whatever was printed is still returned.
    EXPECT_TRUE(p.waitForFinished(30000)) << programa.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString textoDoPdf(const QString& caminho) {
    return saidaDe(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
}

QString infoDoPdf(const QString& caminho, const QString& campo) {
    const QRegularExpression linha(QStringLiteral("^") + campo + QStringLiteral(":\\s*(.*)$"),
                                   QRegularExpression::MultilineOption);
    // From the line "Pages:   3" this returns "3"; a field not in the report gives an empty text.
    return linha.match(saidaDe(QStringLiteral("pdfinfo"), {caminho})).captured(1).trimmed();
}

} // namespace kv::test
