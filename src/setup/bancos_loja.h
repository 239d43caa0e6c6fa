#pragma once

#include <QString>
#include <span>

namespace kv {

class Database;
struct ServidorBanco;

// A database the copies of a store share: its file in DADOS (a schema of the same name on the
// server) and what makes its tables.
struct BancoCompartilhado {
    const char* arquivo;
    void (*criarEsquema)(Database& db);
};

// The files one SQLite database lives in: its own and its journals'.
inline constexpr const char* kSufixosSqlite[] = {"", "-wal", "-shm", "-journal"};

// The later subsystems' schema routines that start-up runs on the main database of every store,
// in their order. A new store's main database is made by them too, and by start-up's column
// upgrade, so that its first start finds nothing to add.
std::span<void (*const)(Database& db)> esquemasMercado();

// Every shared database of a store. A subsystem that adds one lists it here, so that a new
// store makes it and a move onto a server takes it along.
std::span<const BancoCompartilhado> bancosCompartilhados();

// The server of a store reached through its ever-present "public" schema, to ask after the
// schemas of the store's databases. False with the reason in *erro.
bool abrirServidor(Database& admin, const ServidorBanco& servidor, const QString& pastaDados,
                   QString* erro);

} // namespace kv
