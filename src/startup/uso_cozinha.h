#pragma once

#include "platform/money.h"

#include <QString>
#include <utility>

namespace kv {

class App;
class Database;

// The description of the expense account that goods taken for the store's kitchen are booked to.
inline constexpr char kContaUsoCozinha[] = "USO COZINHA";

// Goods the kitchen took from stock, as the product windows name them.
struct UsoCozinha {
    QString codigo;    // the product code with its check digit
    QString descricao; // the product's description
    QString unidade;
    double quantidade = 0;
    Money preco_unitario; // the unit cost the exit is valued at

    // What the goods cost the store: quantity x unit cost, in cents as a payable is paid.
    Money valor() const { return preco_unitario.timesRounded(quantidade); }
};

// The kitchen's expense account: the code and description of the first DESPESAS row named
// "USO COZINHA", the row "10.1" "USO COZINHA" being added when there is none. Throws DbError.
std::pair<QString, QString> contaUsoCozinha(Database& db);

// The paid payable of goods the kitchen took, inside the caller's transaction on the main
// database: a CPAGAR row due and paid today for quantity x unit price on the kitchen's account
// (made when missing), VALORPAGO and BAIXA left at their defaults. Returns the audit text, for
// the caller to write just before its commit. Throws DbError; the caller rolls back.
QString lancarUsoCozinha(App& app, const UsoCozinha& uso);

} // namespace kv
