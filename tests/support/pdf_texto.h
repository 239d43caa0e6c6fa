#pragma once

#include <QString>

namespace kv::test {

// What a PDF file says, as `pdftotext -layout` reads it (pages separated by form feeds).
QString textoDoPdf(const QString& caminho);

} // namespace kv::test
