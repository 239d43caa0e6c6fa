#pragma once

#include <QStringList>

namespace kv {

class Database;

// Rewrites the names of the extra price kinds whole, in one transaction: the grid's names
// down to its first empty one, each at its row as SEQUENCIA (1, 2, 3 ...). Only while the table
// still holds the names `lidos` the window read (as tiposPrecosEspeciais gives them): false,
// having written nothing, when another machine changed them. Throws DbError, leaving the old
// names.
bool gravarNomesTiposPreco(Database& db, const QStringList& lidos, const QStringList& nomes);

} // namespace kv
