#include "support/servidor_teste.h"

#include <QCoreApplication>
#include <QSqlError>
#include <atomic>
#include <stdexcept>

namespace kv::test {

std::optional<ServidorBanco> servidorDeTeste() {
    return servidorDoAmbiente("KAVRON_TEST_PG");
}

std::optional<ServidorBanco> servidorDoAmbiente(const char* variavel) {
    const QString valor = qEnvironmentVariable(variavel);
    if (valor.isEmpty()) return std::nullopt;
    const QStringList partes = valor.split(QLatin1Char(':'));
    ServidorBanco s;
    s.servidor = partes.value(0);
    s.porta = partes.value(1, QStringLiteral("5432")).toInt();
    s.usuario = partes.value(2, QStringLiteral("postgres"));
    s.banco = QStringLiteral("postgres");
    return s;
}

void BancoNoServidor::administrar(const ServidorBanco& servidor, const QString& sql) {
    static std::atomic<int> contador{0};
    const QString nome = QStringLiteral("kvadm%1").arg(contador.fetch_add(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        db.setHostName(servidor.servidor);
        db.setPort(servidor.porta);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(servidor.usuario);
        if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET client_min_messages = warning"));
        if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
    }
    QSqlDatabase::removeDatabase(nome);
}

namespace {
ServidorBanco servidorExigido() {
    const auto s = servidorDeTeste();
    if (!s) throw std::runtime_error("KAVRON_TEST_PG não definido");
    return *s;
}
} // namespace

BancoNoServidor::BancoNoServidor() : BancoNoServidor(servidorExigido()) {}

BancoNoServidor::BancoNoServidor(const ServidorBanco& servidor) : servidor_(servidor) {
    static std::atomic<int> contador{0};
    servidor_.banco = QStringLiteral("kvt_%1_%2")
                          .arg(QCoreApplication::applicationPid())
                          .arg(contador.fetch_add(1));
    administrar(servidor_,
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 STRATEGY = FILE_COPY")
                    .arg(servidor_.banco));
}

BancoNoServidor::~BancoNoServidor() {
    try {
        administrar(servidor_,
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(servidor_.banco));
    } catch (const std::exception&) {
        // The server went first; its folder goes with the run.
    }
}

} // namespace kv::test
