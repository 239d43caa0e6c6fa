#include "support/servidor_teste.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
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
    executarNoBanco(servidor, QStringLiteral("postgres"), {sql});
}

void BancoNoServidor::executarNoBanco(const ServidorBanco& servidor, const QString& banco,
                                      const QStringList& comandos) {
    static std::atomic<int> contador{0};
    const QString nome = QStringLiteral("kvadm%1").arg(contador.fetch_add(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        db.setHostName(servidor.servidor);
        db.setPort(servidor.porta);
        db.setDatabaseName(banco);
        db.setUserName(servidor.usuario);
        if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET client_min_messages = warning"));
        for (const QString& sql : comandos)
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

namespace {

// The databases of this process's earlier tests, emptied and ready for the next ones, by server.
// Making and dropping a database costs the server two checkpoints each, which the tests running
// beside this one wait for too; emptying one costs only its catalogue rows.
class BancosLivres {
public:
    std::optional<QString> tomar(const ServidorBanco& s) {
        QMutexLocker trava(&mutex_);
        QStringList& lista = livres_[chave(s)];
        if (lista.isEmpty()) return std::nullopt;
        return lista.takeLast();
    }
    void devolver(const ServidorBanco& s) {
        QMutexLocker trava(&mutex_);
        livres_[chave(s)].append(s.banco);
    }

private:
    static QString chave(const ServidorBanco& s) {
        return QStringLiteral("%1:%2:%3").arg(s.servidor).arg(s.porta).arg(s.usuario);
    }
    QMutex mutex_;
    QHash<QString, QStringList> livres_;
};

BancosLivres& bancosLivres() {
    static BancosLivres livres;
    return livres;
}

} // namespace

BancoNoServidor::BancoNoServidor(const ServidorBanco& servidor) : servidor_(servidor) {
    if (const auto livre = bancosLivres().tomar(servidor)) {
        servidor_.banco = *livre;
        return;
    }
    static std::atomic<int> contador{0};
    servidor_.banco = QStringLiteral("kvt_%1_%2")
                          .arg(QCoreApplication::applicationPid())
                          .arg(contador.fetch_add(1));
    administrar(servidor_,
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 STRATEGY = FILE_COPY")
                    .arg(servidor_.banco));
}

BancoNoServidor::~BancoNoServidor() {
    // Whatever the test left connected goes first, then every schema with what it holds; the
    // database is then as CREATE DATABASE made it, and the next test of this process takes it.
    try {
        executarNoBanco(
            servidor_, servidor_.banco,
            {QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                            "WHERE datname = current_database() AND pid <> pg_backend_pid()"),
             QStringLiteral(
                 "DO $$DECLARE e text; BEGIN "
                 "FOR e IN SELECT nspname FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                 "AND nspname <> 'information_schema' LOOP "
                 "EXECUTE format('DROP SCHEMA %I CASCADE', e); END LOOP; "
                 "CREATE SCHEMA public; END$$")});
        bancosLivres().devolver(servidor_);
        return;
    } catch (const std::exception&) {
        // Not emptied: dropped below, so that no test meets another's tables.
    }
    try {
        administrar(servidor_,
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(servidor_.banco));
    } catch (const std::exception&) {
        // The server went first; its folder goes with the run.
    }
}

} // namespace kv::test
