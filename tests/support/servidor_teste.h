#pragma once

#include "platform/db.h"

#include <QString>
#include <optional>

namespace kv::test {

// A PostgreSQL server named by the environment variable `variavel` as
// "socket-folder:port:user"; nothing when it is not set.
std::optional<ServidorBanco> servidorDoAmbiente(const char* variavel);

// The throw-away server of a test run, KAVRON_TEST_PG (./test.sh starts one and runs the tests a
// second time with it). Without it the stores of the tests keep their shared databases in SQLite
// files.
std::optional<ServidorBanco> servidorDeTeste();

// Skips a test that needs the server when the run has none. ./test.sh always runs the tests
// once with a server, and fails when it cannot start one.
#define KV_PRECISA_SERVIDOR()                                                                      \
    do {                                                                                           \
        if (!::kv::test::servidorDeTeste())                                                        \
            GTEST_SKIP() << "precisa do servidor de teste (KAVRON_TEST_PG)";                       \
    } while (0)

// An empty database on a server (the test server unless another is given), dropped (with
// whatever is still connected to it) when this goes.
class BancoNoServidor {
public:
    BancoNoServidor();
    explicit BancoNoServidor(const ServidorBanco& servidor);
    ~BancoNoServidor();
    BancoNoServidor(const BancoNoServidor&) = delete;
    BancoNoServidor& operator=(const BancoNoServidor&) = delete;

    const ServidorBanco& servidor() const { return servidor_; }

    // Stores made once per process and copied for the next test that makes the same store:
    // copying a database costs the server less than making its tables one by one.
    // guardarModelo keeps a copy of this database, a store just made, under `modelo`.
    // copiarModelo makes this database a copy of the store kept under `modelo`, when this
    // database holds nothing yet and such a store was kept; false otherwise, nothing changed.
    void guardarModelo(const QString& modelo);
    bool copiarModelo(const QString& modelo);
    // Runs a statement of administration (CREATE DATABASE...) on the server's own database.
    static void administrar(const ServidorBanco& servidor, const QString& sql);

private:
    // Runs statements, one after another, in the server database `banco`; the first column of
    // the last one's first row.
    static QVariant executarNoBanco(const ServidorBanco& servidor, const QString& banco,
                                    const QStringList& comandos);

    ServidorBanco servidor_;
    // The empty database this was given, when a kept store was copied in its place.
    QString vazio_;
};

} // namespace kv::test
