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

// What this process keeps on each server between tests, by server:
// - the databases of earlier tests, emptied and ready for the next ones. Making and dropping a
//   database costs the server two checkpoints each, which the tests running beside this one
//   wait for too; emptying one costs only its catalogue rows.
// - the stores kept by guardarModelo, by their options: copying a database costs the server
//   less than making its tables one by one.
struct BancosDoProcesso {
    QMutex mutex;
    QHash<QString, QStringList> livres;
    QHash<QString, QString> modelos;
};

BancosDoProcesso& bancosDoProcesso() {
    static BancosDoProcesso bancos;
    return bancos;
}

QString chaveServidor(const ServidorBanco& s) {
    return QStringLiteral("%1:%2:%3").arg(s.servidor).arg(s.porta).arg(s.usuario);
}

QString chaveModelo(const ServidorBanco& s, const QString& modelo) {
    return chaveServidor(s) + QLatin1Char('|') + modelo;
}

std::optional<QString> tomarLivre(const ServidorBanco& s) {
    BancosDoProcesso& b = bancosDoProcesso();
    QMutexLocker trava(&b.mutex);
    QStringList& lista = b.livres[chaveServidor(s)];
    if (lista.isEmpty()) return std::nullopt;
    return lista.takeLast();
}

void devolverLivre(const ServidorBanco& s) {
    BancosDoProcesso& b = bancosDoProcesso();
    QMutexLocker trava(&b.mutex);
    b.livres[chaveServidor(s)].append(s.banco);
}

QString novoNome(const char* prefixo) {
    static std::atomic<int> contador{0};
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefixo))
        .arg(QCoreApplication::applicationPid())
        .arg(contador.fetch_add(1));
}

// A new database on the server of `s`, a copy of `origem`; its name. Throws while `origem` is in
// use.
QString copiarBanco(const ServidorBanco& s, const QString& origem, const char* prefixo) {
    const QString banco = novoNome(prefixo);
    BancoNoServidor::administrar(
        s, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY = WAL_LOG").arg(banco, origem));
    return banco;
}

// The schemas a test made in a database: all but the server's own and "public".
const QString kEsquemasDoTeste =
    QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                   "AND nspname NOT IN ('information_schema', 'public')");

} // namespace

BancoNoServidor::BancoNoServidor(const ServidorBanco& servidor) : servidor_(servidor) {
    if (const auto livre = tomarLivre(servidor)) {
        servidor_.banco = *livre;
        return;
    }
    servidor_.banco = novoNome("kvt");
    administrar(servidor_,
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 STRATEGY = FILE_COPY")
                    .arg(servidor_.banco));
}

void BancoNoServidor::guardarModelo(const QString& modelo) {
    const QString chave = chaveModelo(servidor_, modelo);
    BancosDoProcesso& b = bancosDoProcesso();
    {
        QMutexLocker trava(&b.mutex);
        if (b.modelos.contains(chave)) return;
    }
    QString banco;
    try {
        // The store's own connections have closed; the server waits for their sessions to end.
        banco = copiarBanco(servidor_, servidor_.banco, "kvm");
    } catch (const std::exception&) {
        return; // still in use: the next test makes its store itself
    }
    QMutexLocker trava(&b.mutex);
    b.modelos.insert(chave, banco);
}

bool BancoNoServidor::copiarModelo(const QString& modelo) {
    QString origem;
    {
        BancosDoProcesso& b = bancosDoProcesso();
        QMutexLocker trava(&b.mutex);
        origem = b.modelos.value(chaveModelo(servidor_, modelo));
    }
    if (origem.isEmpty()) return false;
    try {
        // A database that holds something already is left to criarLoja, which refuses it.
        if (executarNoBanco(servidor_, servidor_.banco,
                            {QStringLiteral("SELECT count(*) FROM (%1) e").arg(kEsquemasDoTeste)})
                .toInt() > 0)
            return false;
        const QString banco = copiarBanco(servidor_, origem, "kvt");
        // The empty database goes: kept, every copy would leave one more behind on the server.
        administrar(servidor_,
                    QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(servidor_.banco));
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
             QStringLiteral("DO $$DECLARE e text; BEGIN FOR e IN %1 LOOP "
                            "EXECUTE format('DROP SCHEMA %I CASCADE', e); END LOOP; "
                            "DROP SCHEMA public CASCADE; CREATE SCHEMA public; END$$")
                 .arg(kEsquemasDoTeste)});
        devolverLivre(servidor_);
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
