#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace kv {

// A failed statement; what() holds the engine's description, as the "Ocorreu o erro: " messages
// show it.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// One SQLite database file. Values always travel as bound parameters; table and column names
// come only from fixed lists in the code and are checked by quoteIdentifier.
class Database {
public:
    enum class Open { MustExist, Create };

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens in WAL mode with a busy timeout, so that several copies of the program can share
    // the data folder. Returns false (with lastError()) when the file is missing or unreadable.
    bool open(const QString& path, Open mode = Open::MustExist);
    void close();
    bool isOpen() const;
    QString path() const { return path_; }
    QString lastError() const { return lastError_; }

    // Runs a statement; throws DbError on failure. The query is positioned before the first row.
    QSqlQuery query(const QString& sql, const QVariantList& params = {});
    void exec(const QString& sql, const QVariantList& params = {});
    // Rows changed by the statement.
    int execCount(const QString& sql, const QVariantList& params = {});
    // A statement prepared once for many rows (bulk writes): bind each row's values, then
    // runPrepared. Throws DbError when the statement is invalid.
    QSqlQuery prepare(const QString& sql);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // The first column of every row as text, blanks around each value trimmed.
    QStringList textos(const QString& sql, const QVariantList& params = {});

    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);
    QStringList columns(const QString& table);
    void addColumn(const QString& table, const QString& column, const QString& type);
    // In place of "SELECT * INTO target FROM source": the same columns, types and rows.
    void copyTable(const QString& source, const QString& target);

    QSqlDatabase handle() const;
    int transactionDepth() const { return depth_; }

private:
    friend class Transaction;
    void begin();
    void commit();
    void rollback();

    QString connection_;
    QString path_;
    QString lastError_;
    int depth_ = 0;
};

// Rolls back unless committed. Nested transactions become savepoints of the outer one.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

// Runs a statement from Database::prepare with the values bound to it; throws DbError.
void runPrepared(QSqlQuery& statement);

// Double-quoted SQL identifier; throws DbError on anything but letters, digits, "_" and blanks.
QString quoteIdentifier(const QString& name);

} // namespace kv
