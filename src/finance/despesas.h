#pragma once

#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class Database;

// An expense account of DESPESAS, the account a payable is booked to.
struct Despesa {
    qint64 id = 0;
    QString codigo;
    QString descricao;
    QString variavel_ou_fixa;
    QString dia_mes_vencimento;
    Money valor;
};

// Every expense account, by code as text.
std::vector<Despesa> despesas(Database& db);

// How an account is offered in a list: the code left-justified in five characters (cut at
// five), one blank, the name.
QString itemDespesa(const QString& codigo, const QString& descricao);
// The items of every account, by code.
QStringList itensDespesas(Database& db);
// The account code an item names: its first five characters, trimmed.
QString codigoDoItemDespesa(const QString& item);

} // namespace kv
