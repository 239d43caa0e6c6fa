#include "support/servidor_teste.h"

#include <QCoreApplication>
#include <QSqlError>
#include <atomic>
#include <stdexcept>

namespace kv::test {

std::optional<ServidorBanco> servidorDeTeste() {
    const QString valor = qEnvironmentVariable("KAVRON_TEST_PG");
    if (valor.isEmpty()) return std::nullopt;
    const QStringList partes = valor.split(QLatin1Char(':'));
    ServidorBanco s;
    s.servidor = partes.value(0);
    s.porta = partes.value(1, QStringLiteral("5432")).toInt();
    s.usuario = partes.value(2, QStringLiteral("postgres"));
    s.banco = QStringLiteral("postgres");
    return s;
}

void BancoNoServidor::administrar(const QString& sql) {
    const auto s = servidorDeTeste();
    if (!s) throw std::runtime_error("KAVRON_TEST_PG não definido");
    static std::atomic<int> contador{0};
    const QString nome = QStringLiteral("kvadm%1").arg(contador.fetch_add(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        db.setHostName(s->servidor);
        db.setPort(s->porta);
        db.setDatabaseName(s->banco);
        db.setUserName(s->usuario);
        if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET client_min_messages = warning"));
        if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
    }
    QSqlDatabase::removeDatabase(nome);
}

BancoNoServidor::BancoNoServidor() {
    static std::atomic<int> contador{0};
    servidor_ = *servidorDeTeste();
    servidor_.banco = QStringLiteral("kvt_%1_%2")
                          .arg(QCoreApplication::applicationPid())
                          .arg(contador.fetch_add(1));
    administrar(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 STRATEGY = FILE_COPY").arg(servidor_.banco));
}

BancoNoServidor::~BancoNoServidor() {
    try {
        administrar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(servidor_.banco));
    } catch (const std::exception&) {
        // The server went first; its folder goes with the run.
    }
}

} // namespace kv::test
