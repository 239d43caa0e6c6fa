#pragma once

#include <QDateTime>
#include <QString>

namespace kv {

class App;

// The error log of the finance windows and of the invoices' payables hand-over,
// "Log_financeiro.txt" in the program folder.
inline constexpr char kLogFinanceiro[] = "Log_financeiro.txt";

// One line of the log: the moment, the error number, its description, "Sub " + the routine and
// the window, each item starting at the next print zone of 14 columns (a number with a blank
// for its sign before it and one blank after), ended by CR LF.
QString linhaLogFinanceiro(const QDateTime& quando, int numero, const QString& descricao,
                           const QString& rotina, const QString& janela);

// Appends that line for the App's moment; a log that cannot be written is left alone, as the
// failure it records has already been shown.
void gravar_log_financeiro(App& app, const QString& descricao, const QString& rotina,
                           const QString& janela, int numero = 0);

} // namespace kv
