#include "platform/db.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>

namespace kv {

namespace {
std::atomic<int> connectionCounter{0};

QString describe(const QSqlError& e) {
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return text.trimmed();
}
} // namespace

QString quoteIdentifier(const QString& name) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_ ]+$"));
    if (!valid.match(name).hasMatch()) throw DbError(QStringLiteral("nome inválido: %1").arg(name));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

Database::Database() : connection_(QStringLiteral("kv%1").arg(connectionCounter.fetch_add(1))) {}

Database::~Database() {
    close();
}

bool Database::open(const QString& path, Open mode) {
    close();
    path_ = path;
    if (mode == Open::MustExist && !QFileInfo(path).isFile()) {
        lastError_ = QStringLiteral("arquivo não encontrado: %1").arg(path);
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        if (!db.open()) {
            lastError_ = describe(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection_);
            return false;
        }
    }
    try {
        // Reading the schema proves the file is a database and not something else.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        query(QStringLiteral("PRAGMA journal_mode=WAL"));
    } catch (const DbError& e) {
        lastError_ = e.message();
        close();
        return false;
    }
    return true;
}

void Database::close() {
    if (!QSqlDatabase::contains(connection_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
    depth_ = 0;
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(connection_) &&
           QSqlDatabase::database(connection_, false).isOpen();
}

QSqlDatabase Database::handle() const {
    return QSqlDatabase::database(connection_, false);
}

QSqlQuery Database::prepare(const QString& sql) {
    if (!isOpen()) throw DbError(QStringLiteral("banco de dados não aberto: %1").arg(path_));
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw DbError(describe(q.lastError()));
    return q;
}

void runPrepared(QSqlQuery& statement) {
    if (!statement.exec()) throw DbError(describe(statement.lastError()));
}

QSqlQuery Database::query(const QString& sql, const QVariantList& params) {
    QSqlQuery q = prepare(sql);
    for (const QVariant& v : params)
        q.addBindValue(v);
    runPrepared(q);
    return q;
}

void Database::exec(const QString& sql, const QVariantList& params) {
    query(sql, params);
}

int Database::execCount(const QString& sql, const QVariantList& params) {
    return query(sql, params).numRowsAffected();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q = query(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

QStringList Database::textos(const QString& sql, const QVariantList& params) {
    QStringList result;
    QSqlQuery q = query(sql, params);
    while (q.next())
        result << q.value(0).toString().trimmed();
    return result;
}

bool Database::tableExists(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                 "AND lower(name) = lower(?)"),
                  {table})
               .toInt() > 0;
}

QStringList Database::columns(const QString& table) {
    QStringList result;
    QSqlQuery q = query(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    while (q.next())
        result << q.value(1).toString();
    return result;
}

bool Database::columnExists(const QString& table, const QString& column) {
    return columns(table).contains(column, Qt::CaseInsensitive);
}

void Database::addColumn(const QString& table, const QString& column, const QString& type) {
    static const QRegularExpression validType(QStringLiteral("^[A-Za-z ()0-9]+$"));
    if (!validType.match(type).hasMatch())
        throw DbError(QStringLiteral("tipo inválido: %1").arg(type));
    exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
             .arg(quoteIdentifier(table), quoteIdentifier(column), type));
}

void Database::copyTable(const QString& source, const QString& target) {
    const QString create =
        scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' "
                              "AND lower(name) = lower(?)"),
               {source})
            .toString();
    const int paren = create.indexOf(QLatin1Char('('));
    if (paren < 0) throw DbError(QStringLiteral("tabela não encontrada: %1").arg(source));
    Transaction t(*this);
    exec(QStringLiteral("CREATE TABLE %1 %2").arg(quoteIdentifier(target), create.mid(paren)));
    exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
             .arg(quoteIdentifier(target), quoteIdentifier(source)));
    t.commit();
}

void Database::begin() {
    // The outer level takes the write lock at once, so that two copies never deadlock on an
    // upgrade from a read lock; inner levels are savepoints.
    exec(depth_ == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                     : QStringLiteral("SAVEPOINT kv%1").arg(depth_));
    ++depth_;
}

void Database::commit() {
    // On failure the level stays open, so that the Transaction's destructor rolls it back.
    const int level = depth_ - 1;
    exec(level == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE kv%1").arg(level));
    depth_ = level;
}

void Database::rollback() {
    const int level = depth_ - 1;
    depth_ = level;
    if (level == 0) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        exec(QStringLiteral("ROLLBACK TO kv%1").arg(level));
        exec(QStringLiteral("RELEASE kv%1").arg(level));
    }
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.begin();
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.rollback();
    } catch (const DbError&) {
        // The connection is gone; nothing was committed.
    }
}

void Transaction::commit() {
    db_.commit();
    done_ = true;
}

} // namespace kv
