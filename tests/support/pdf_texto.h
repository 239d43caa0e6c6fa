#pragma once

#include <QString>
#include <QStringList>

namespace kv::test {

// What a PDF file says, as `pdftotext -layout` reads it (pages separated by form feeds).
QString textoDoPdf(const QString& caminho);
// What a program of the PDF tools writes on its standard output.
QString saidaDe(const QString& programa, const QStringList& argumentos);
// A value of `pdfinfo`'s report, such as "Pages" or "Page size".
QString infoDoPdf(const QString& caminho, const QString& campo);

} // namespace kv::test
