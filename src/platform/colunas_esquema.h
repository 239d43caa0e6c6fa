#pragma once

#include <span>

namespace kv {

class Database;

// A column that a table of a store made by an older version may lack, in SQLite's types as the
// table definitions are written.
struct ColunaEsquema {
    const char* tabela;
    const char* nome;
    const char* tipo;
};

// Adds to its table each column the table lacks; the tables exist. Throws DbError as
// Database::exec does.
void adicionarColunasQueFaltam(Database& db, std::span<const ColunaEsquema> colunas);

} // namespace kv
