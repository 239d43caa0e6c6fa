#include "support/servidor_teste.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QThread>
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

namespace {
// Runs `comandos` on the connection `nome`, opened when it is not; false with the reason in
// *erro when one fails.
bool executarNaConexao(const QString& nome, const ServidorBanco& servidor, const QString& banco,
                       const QStringList& comandos, QVariant* resposta, QString* erro) {
    QSqlDatabase db = QSqlDatabase::contains(nome)
                          ? QSqlDatabase::database(nome, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    if (!db.isOpen()) {
        db.setHostName(servidor.servidor);
        db.setPort(servidor.porta);
        db.setDatabaseName(banco);
        db.setUserName(servidor.usuario);
        if (!db.open()) {
            *erro = db.lastError().text();
            return false;
        }
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET client_min_messages = warning"));
    for (const QString& sql : comandos) {
        if (!q.exec(sql)) {
            *erro = q.lastError().text();
            return false;
        }
    }
    if (q.next()) *resposta = q.value(0);
    return true;
}
} // namespace

QVariant BancoNoServidor::executarNoBanco(const ServidorBanco& servidor, const QString& banco,
                                          const QStringList& comandos) {
    // The server's own database is reached through one session per thread, kept for the
    // whole run: a session costs the server a process of its own, and every test makes and
    // drops a database there. A kept session the server has ended is replaced once.
    const bool manter = banco == QLatin1String("postgres");
    static std::atomic<int> contador{0};
    const QString nome =
        manter ? QStringLiteral("kvadm-%1:%2-%3")
                     .arg(servidor.servidor)
                     .arg(servidor.porta)
                     .arg(quintptr(QThread::currentThreadId()))
               : QStringLiteral("kvadm%1").arg(contador.fetch_add(1));
    const bool mantida = manter && QSqlDatabase::contains(nome);
    QVariant resposta;
    QString erro;
    bool feito = executarNaConexao(nome, servidor, banco, comandos, &resposta, &erro);
    if (!feito && mantida) {
        QSqlDatabase::removeDatabase(nome);
        feito = executarNaConexao(nome, servidor, banco, comandos, &resposta, &erro);
    }
    if (!manter || !feito) QSqlDatabase::removeDatabase(nome);
    if (!feito) throw std::runtime_error(erro.toStdString());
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
// - databases no test has touched: a test that copies a kept store leaves the empty database it
//   was given to the next test. A database a test has used is dropped: dropping it and making a
//   new one costs the server less than dropping the schemas of a whole store one by one.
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
    // Copied file by file: copied through the server's log, a store costs many times more.
    BancoNoServidor::administrar(
        s, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY = FILE_COPY").arg(banco, origem));
    return banco;
}

// How many things a test made in a database: schemas but "public", and relations anywhere.
const QString kFeitoNoBanco = QStringLiteral(
    "SELECT (SELECT count(*) FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
    "AND nspname NOT IN ('information_schema', 'public')) + (SELECT count(*) FROM pg_class c "
    "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname NOT LIKE 'pg\\_%' "
    "AND n.nspname <> 'information_schema')");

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
    fecharConexoesOciosas();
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
    if (origem.isEmpty() || !vazio_.isEmpty()) return false;
    try {
        // A database that holds something already is left to criarLoja, which refuses it.
        if (executarNoBanco(servidor_, servidor_.banco, {kFeitoNoBanco}).toInt() > 0) return false;
        const QString banco = copiarBanco(servidor_, origem, "kvt");
        vazio_ = servidor_.banco;
        servidor_.banco = banco;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

BancoNoServidor::~BancoNoServidor() {
    // The database the test used goes with whatever is still connected to it; an empty one it
    // did not use is left to the next test of this process.
    fecharConexoesOciosas();
    try {
        administrar(servidor_,
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(servidor_.banco));
    } catch (const std::exception&) {
        return; // the server went first; its folder goes with the run
    }
    if (vazio_.isEmpty()) return;
    BancosDoProcesso& b = bancosDoProcesso();
    QMutexLocker trava(&b.mutex);
    b.livres[chaveServidor(servidor_)].append(vazio_);
}

} // namespace kv::test
