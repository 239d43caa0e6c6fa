#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kv {

class App;

// The month's audit file: fixed records of 140 bytes (date and time 20, operator 20, action 100,
// Windows-1252, blank padded, cut at the widths), no header and no separators.
inline constexpr int kTamanhoRegistroAuditoria = 140;

// "AUD" + MM + YY + ".SYS": the file of the month of `quando`.
QString nomeArquivoAuditoria(const QDate& quando);

// One record: "DD/MM/YYYY HH:MM:SS " of `quando`, the operator and the action text.
QByteArray registroAuditoria(const QDateTime& quando, const QString& operador,
                             const QString& texto);

// Appends `texto_auditoria`, signed with `nome_operador` at the clock's now, to the month's
// file in the data folder; the file is begun by the month's first record. Copies of the program
// that append at the same moment take turns under a lock on the file, so that no record
// overwrites another. A failure is shown to the operator (a missing data folder with the message
// about the regional settings) and returns false, so that a caller whose change must not go
// unaudited can undo it; the program goes on either way.
bool gravar_auditoria(App& app);
// The same after setting `texto_auditoria` to `texto`.
bool gravar_auditoria(App& app, const QString& texto);
// Every text as a record of its own, written at once: a save of thousands of products pays for
// one lock and one write.
bool gravar_auditoria(App& app, const QStringList& textos);

} // namespace kv
