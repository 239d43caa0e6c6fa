#pragma once

#include "platform/money.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Database;

// A money account of CONTAS.
struct Conta {
    qint64 id = 0;
    QString codigo;
    QString descricao;
    Money saldo;
    QString debitocredito; // "1" outflow, "0" inflow
    QString contabilidade; // the linked expense-account code, or empty
};

// The number an account code stands for, read as the numeric reading of typed text reads it
// (leading blanks, digits, up to the first other character): "01" and "1" are both 1; text
// without digits is 0.
qint64 numeroDaConta(const QString& codigo);

// The account whose code is exactly `codigo` (blanks around it trimmed), the first by key.
std::optional<Conta> contaPorCodigo(Database& db, const QString& codigo);
// The account whose code stands for `numero` ("1" finds "01" and "001"), the first by key; none
// for a number not above 0.
std::optional<Conta> contaPorNumero(Database& db, qint64 numero);
// Every account, by code.
std::vector<Conta> todasAsContas(Database& db);

} // namespace kv
