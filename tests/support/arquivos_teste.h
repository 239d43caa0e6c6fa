#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace kv::test {

// The bytes of a file; `seFaltar` when it cannot be read.
inline QByteArray conteudoArquivo(const QString& caminho, const QByteArray& seFaltar = {}) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : seFaltar;
}

// A file of the tests' sources: "pos/yanco/X.TXT" is tests/pos/yanco/X.TXT.
inline QString arquivoDeTeste(const QString& relativo) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/") + relativo;
}

// The bytes of a file of the tests' sources; a failure of the test when it cannot be read.
inline QByteArray bytesDeTeste(const QString& relativo) {
    const QString caminho = arquivoDeTeste(relativo);
    EXPECT_TRUE(QFile::exists(caminho)) << caminho.toStdString();
    return conteudoArquivo(caminho);
}

} // namespace kv::test
