#pragma once

#include "platform/money.h"

#include <QString>
#include <QStringList>

namespace kv {

class Database;

// The employee entry of the payroll windows' choice boxes: the name left-aligned in 100
// characters, the number in 10 and the salary ("0.00") in 10, each cut to its width.
QString entradaFuncionario(const QString& nome, qint64 numero, Money salario);
// The number of an entry: its characters 101 to 110, trimmed; empty for a prompt.
QString numeroDaEntrada(const QString& entrada);
// The salary of an entry: its last 10 characters read as a number.
Money salarioDaEntrada(const QString& entrada);

// The order of the employees listed as entries.
enum class OrdemFuncionarios { Nome, Numero };

// One entry per active employee (EM_ATIVIDADE = 1), in the given order.
QStringList entradasFuncionariosAtivos(Database& db, OrdemFuncionarios ordem);

} // namespace kv
