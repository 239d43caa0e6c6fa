#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// An X report file (".RLX", Windows-1252) as the rows of the viewer's one-column grid: row 1
// the file's path, row 2 blank, then one row per report line. Two layouts, told apart by the
// first line:
// - tagged (it begins with "<" or three blanks): one report line per text line, shown from
//   after its first ">" (whole when it has none); the lines "<c>" and "</corte_total>" carry
//   no text and are left out;
// - LF layout (any other): the report is the first text line, up to the first CR, whose report
//   lines each end in LF; text after its last LF is a last line, but a first line without any
//   LF (a file of CR LF lines) gives no report lines.
// A file that cannot be read gives the path and the blank row alone.
QStringList linhasRelatorioX(const QString& caminho);

} // namespace kv
