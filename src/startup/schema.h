#pragma once

namespace kv {

class Database;

// Tables of the configuration database "CFGTVL20.MDB": operators and rights, configuration rows.
void criarEsquemaConfiguracao(Database& db);

// Tables of the main database that start-up itself owns: the template "default" of the
// per-machine tables.
void criarEsquemaInicial(Database& db);

// The other tables of the main database "MERCADO.mdb" that start-up opens and the shared
// routines use, owned by the register, label, pricing, stock, analysis and finance subsystems:
// created with the columns known so far (each subsystem adds its own), with the upgrade's columns
// already in place; also the template "default" and the per-operator preferences PADRONIZACAO.
// Money columns are integers of ten-thousandths, dates ISO text. Creates only what is missing
// (tables, and the older finance tables' later columns), in one transaction. The product and
// invoice tables are their subsystems' own.
void criarEsquemaMercado(Database& db);

} // namespace kv
