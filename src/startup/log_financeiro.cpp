/*
 * Formats an error line in fixed print zones and appends it, in Windows-1252, to the log in the
 * program folder.
 */
#include "startup/log_financeiro.h"

#include "platform/files.h"
#include "startup/app.h"

#include <QFile>

namespace kv {

namespace {

constexpr int kZona = 14;

} // namespace

QString linhaLogFinanceiro(const QDateTime& quando, int numero, const QString& descricao,
                           const QString& rotina, const QString& janela) {
    // A negative number brings its own minus sign, which takes the place of the blank.
    const QString sinal = numero < 0 ? QString() : QStringLiteral(" ");
    const QString itens[] = {quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                             sinal + QString::number(numero) + QLatin1Char(' '), descricao,
                             QStringLiteral("Sub ") + rotina, janela};
    QString linha;
    for (const QString& item : itens) {
        // Pads to the next zone start: the 19 characters of the moment grow to 28. Text ending
        // exactly on a boundary still moves on a whole zone, 28 to 42, so items never touch.
        if (!linha.isEmpty()) linha = linha.leftJustified((linha.size() / kZona + 1) * kZona);
        linha += item;
    }
    return linha + QStringLiteral("\r\n");
}

void gravar_log_financeiro(App& app, const QString& descricao, const QString& rotina,
                           const QString& janela, int numero) {
    QFile log(app.paths().programFolder() + QLatin1Char('/') + QLatin1String(kLogFinanceiro));
    if (!log.open(QIODevice::Append)) return;
    log.write(toCp1252(linhaLogFinanceiro(app.clock().now(), numero, descricao, rotina, janela)));
}

} // namespace kv
