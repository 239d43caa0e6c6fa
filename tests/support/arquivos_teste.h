#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kv::test {

// The bytes of a file; empty when it cannot be read.
inline QByteArray conteudoArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file of the tests' sources: "pos/yanco/X.TXT" is tests/pos/yanco/X.TXT.
inline QString arquivoDeTeste(const QString& relativo) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/") + relativo;
}

} // namespace kv::test
