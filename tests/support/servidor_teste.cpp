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

QVariant BancoNoServidor::executarNoBanco(const ServidorBanco& servidor, const QString& banco,
                                          const QStringList& comandos) {
    QVariant resposta;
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
        if (q.next()) resposta = q.value(0);
    }
    QSqlDatabase::removeDatabase(nome);
    return resposta;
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

QString chaveServidor(const ServidorBanco& s);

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
    static QString chave(const ServidorBanco& s) { return chaveServidor(s); }
    QMutex mutex_;
    QHash<QString, QStringList> livres_;
};

BancosLivres& bancosLivres() {
    static BancosLivres livres;
    return livres;
}

QString chaveServidor(const ServidorBanco& s) {
    return QStringLiteral("%1:%2:%3").arg(s.servidor).arg(s.porta).arg(s.usuario);
}

// The stores kept by guardarModelo: the name of the database that holds each, by server and
// store.
struct Modelos {
    QMutex mutex;
    QHash<QString, QString> bancos;
};

Modelos& modelos() {
    static Modelos m;
    return m;
}

QString novoNome(const char* prefixo) {
    static std::atomic<int> contador{0};
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefixo))
        .arg(QCoreApplication::applicationPid())
        .arg(contador.fetch_add(1));
}

} // namespace

BancoNoServidor::BancoNoServidor(const ServidorBanco& servidor) : servidor_(servidor) {
    if (const auto livre = bancosLivres().tomar(servidor)) {
        servidor_.banco = *livre;
        return;
    }
    servidor_.banco = novoNome("kvt");
    administrar(servidor_,
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 STRATEGY = FILE_COPY")
                    .arg(servidor_.banco));
}

void BancoNoServidor::guardarModelo(const QString& modelo) {
    const QString chave = chaveServidor(servidor_) + QLatin1Char('|') + modelo;
    {
        QMutexLocker trava(&modelos().mutex);
        if (modelos().bancos.contains(chave)) return;
    }
    const QString banco = novoNome("kvm");
    try {
        // The store's own connections have closed; the server waits for their sessions to end.
        administrar(servidor_, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY = WAL_LOG")
                                   .arg(banco, servidor_.banco));
    } catch (const std::exception&) {
        return; // still in use: the next test makes its store itself
    }
    QMutexLocker trava(&modelos().mutex);
    modelos().bancos.insert(chave, banco);
}

bool BancoNoServidor::copiarModelo(const QString& modelo) {
    QString origem;
    {
        QMutexLocker trava(&modelos().mutex);
        origem = modelos().bancos.value(chaveServidor(servidor_) + QLatin1Char('|') + modelo);
    }
    if (origem.isEmpty()) return false;
    try {
        // A database that holds something already is left to criarLoja, which refuses it.
        if (executarNoBanco(servidor_, servidor_.banco,
                            {QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname NOT "
                                            "LIKE 'pg\\_%' AND nspname NOT IN "
                                            "('information_schema', 'public')")})
                .toInt() > 0)
            return false;
        const QString banco = novoNome("kvt");
        administrar(servidor_, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY = WAL_LOG")
                                   .arg(banco, origem));
        bancosLivres().devolver(servidor_);
        servidor_.banco = banco;
    } catch (const std::exception&) {
        return false;
    }
    return true;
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
