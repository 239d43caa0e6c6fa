#pragma once

namespace kv {

class Database;

// Tables of the configuration database "CFGTVL20.MDB": operators and rights, configuration rows.
void criarEsquemaConfiguracao(Database& db);

// Tables of the main database that start-up itself owns: the template "default" of the
// per-machine tables.
void criarEsquemaInicial(Database& db);

} // namespace kv
