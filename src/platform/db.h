#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kv {

class TravaArquivo;

// A failed statement; what() holds the engine's description, as the "Ocorreu o erro: " messages
// show it.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The PostgreSQL server that holds the shared databases of a store whose copies run on several
// machines, as its connection file names it. The password is libpq's business (.pgpass or
// PGPASSFILE): no file of ours holds one.
struct ServidorBanco {
    QString servidor; // host name, address or Unix-socket folder; empty: the local socket
    int porta = 5432;
    QString banco; // the server database that holds one schema per shared database file
    QString usuario;
    // Why the connection file cannot be used as written (a port that is no port); empty when it
    // can. Nothing connects to a server so described: opening fails with this text.
    QString defeito{};
};

// The connection file of a data folder: "BANCO.INI", section [SERVIDOR], keys SERVIDOR, PORTA,
// BANCO, USUARIO. PORTA is a whole number from 1 to 65535, 5432 when absent.
inline constexpr char kArquivoServidor[] = "BANCO.INI";
// The server named in `pastaDados`'s connection file; nothing when the folder has none (the
// store keeps its shared databases in SQLite files there).
std::optional<ServidorBanco> lerServidorBanco(const QString& pastaDados);
bool gravarServidorBanco(const QString& pastaDados, const ServidorBanco& servidor);
// "servidor:porta/banco" for messages.
QString descreverServidor(const ServidorBanco& servidor);

// The schema on the server that stands for a shared database file: its name without extension,
// in lower case ("MERCADO.mdb" -> "mercado", "PROD_MOVIMENTACAO.MDB" -> "prod_movimentacao").
QString esquemaDoArquivo(const QString& caminho);

// Whether `pasta` lies on a network file system (NFS, SMB/CIFS, sshfs and other FUSE mounts,
// 9P, AFS, Ceph...), where SQLite's locks cannot be trusted.
bool pastaEmRede(const QString& pasta);
// Tests replace the file-system type statfs reports (nullptr restores statfs).
void definirTipoSistemaArquivos(std::function<qint64(const QString&)> leitor);
// How long the server lets a session sit idle inside a transaction before it ends it (60 s),
// for the sessions opened after the call; tests shorten it.
void definirLimiteOciosoEmTransacao(int segundos);

// The plan the engine chose for a statement: the indexes it reads and the tables it reads
// whole, names in upper case.
struct PlanoConsulta {
    QStringList indices;
    QStringList varreduras;
    QString texto;
};

// A table as a SQLite file declares it.
struct DefinicaoTabela {
    struct Coluna {
        QString nome;
        QString tipo; // INTEGER, REAL, TEXT or BLOB: SQLite's affinity of the declared type,
                      // or of the values held where the type names none
        bool naoNulo = false;
        QString padrao;        // a literal default value, else empty
        int chave = 0;         // place in the primary key; 0 outside it
        bool numerada = false; // the table's one integer key, which the engine numbers
    };
    QList<Coluna> colunas;
    QList<QStringList> unicas; // the columns of each UNIQUE constraint
    QStringList indices;       // the CREATE INDEX statements, as the file wrote them
};

// One database: a SQLite file, or a schema of a PostgreSQL server. Values always travel as
// bound parameters; table and column names come only from fixed lists in the code and are
// checked by quoteIdentifier.
//
// SQL runs unchanged on both engines, written to their common ground: tables are created with
// the types TEXT, INTEGER (64 bits), REAL (double) and "INTEGER PRIMARY KEY" for a key the
// engine numbers, which the server gets as BIGINT, DOUBLE PRECISION and an identity column.
class Database {
public:
    // ReadOnly: a file another program writes and this one only reads (the price-check
    // terminals' look-ups, the checkouts' card payments and sales): it must exist and is opened
    // read-only, in the journal mode its writer chose.
    enum class Open { MustExist, Create, ReadOnly };
    enum class Engine { SQLite, PostgreSQL };

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A SQLite file, in WAL mode with a busy timeout so that several copies of the program on
    // this machine can share it. Returns false (with lastError()) when the file is missing or
    // unreadable. For local databases: snapshots, scratch data; a peer's file only ReadOnly.
    bool open(const QString& path, Open mode = Open::MustExist);
    // A SQLite file of the data folder that the checkouts and the store's other machines write
    // as a file on both engines (the month sales files, TEF.MDB, reclamacao.mdb, the price-check
    // look-ups): as open, but in the journal mode its writer chose (WAL would also be unsafe on
    // a network folder), and every outer transaction first takes the file's TravaArquivo, which
    // every writer of the file takes, for as long as it lasts. A lock held elsewhere beyond
    // esperaTravaArquivo() fails the transaction with the busy message. Writes to such a file
    // go in transactions.
    bool openArquivoCompartilhado(const QString& path, Open mode = Open::MustExist);
    // A database the copies of a store share ("DADOS\MERCADO.mdb"): on the server when the
    // file's folder holds a connection file, otherwise the SQLite file, which must then lie on
    // a local disk.
    bool openShared(const QString& path, Open mode = Open::MustExist);
    // The schema `esquema` on the server; `path` only names it in messages. MustExist fails
    // when the schema is missing; Create makes it.
    bool openServer(const ServidorBanco& servidor, const QString& esquema, const QString& path,
                    Open mode = Open::MustExist);
    void close();
    bool isOpen() const;
    QString path() const { return path_; }
    QString lastError() const { return lastError_; }
    Engine engine() const { return engine_; }
    bool onServer() const { return engine_ == Engine::PostgreSQL; }
    // The hidden column that addresses a row of a table without a key column (rowid on
    // SQLite, ctid on the server): valid within one statement only.
    QString enderecoLinha() const {
        return onServer() ? QStringLiteral("ctid") : QStringLiteral("rowid");
    }
    // The schema of a database on the server; empty for a SQLite file.
    QString esquema() const { return esquema_; }

    // Runs a statement; throws DbError on failure. The query is positioned before the first row.
    // Other statements may run on this connection while its rows are read.
    QSqlQuery query(const QString& sql, const QVariantList& params = {});
    // As query, for reads too big to hold (a whole catalogue): the rows arrive as they are read.
    // No other statement may run on this connection until the last row has been read; the
    // server would drop the rows not yet read.
    QSqlQuery stream(const QString& sql, const QVariantList& params = {});
    void exec(const QString& sql, const QVariantList& params = {});
    // Rows changed by the statement.
    int execCount(const QString& sql, const QVariantList& params = {});
    // A statement prepared once for many rows (bulk writes): bind each row's values, then
    // runPrepared. Throws DbError when the statement is invalid.
    QSqlQuery prepare(const QString& sql);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Every column of the first row; empty when there is no row.
    QVariantList linha(const QString& sql, const QVariantList& params = {});
    // The first column of every row as text, blanks around each value trimmed.
    QStringList textos(const QString& sql, const QVariantList& params = {});
    // Appends `linhas` (a value per column of `colunas`) to `tabela`, a name from the code, many
    // rows to a statement: on the server a round trip per row costs more than the writing.
    // Throws DbError.
    void inserirLinhas(const QString& tabela, const QStringList& colunas,
                       const std::vector<QVariantList>& linhas);

    bool tableExists(const QString& table);
    bool viewExists(const QString& view);
    bool indexExists(const QString& index);
    // The statement that makes the index, as the engine keeps it (the server's own rendering,
    // names in lower case); empty when there is no such index.
    QString definicaoIndice(const QString& index);
    bool columnExists(const QString& table, const QString& column);
    // Column names in their order, as the engine keeps them (the server in lower case).
    QStringList columns(const QString& table);
    // The tables of the database, in no particular order.
    QStringList tables();
    void addColumn(const QString& table, const QString& column, const QString& type);
    // In place of "SELECT * INTO target FROM source": the same columns, types and rows.
    void copyTable(const QString& source, const QString& target);
    // After rows were written with their keys given: the engine numbers the next ones above,
    // in every table.
    void renumerarChaves();
    // Memory for the pages of a large write (a whole catalogue made at once), so that they are
    // not written out and read back while its transaction grows. The server manages its own.
    void reservarMemoria(int mebibytes);
    // The bytes a compaction would give back: on a SQLite file, what lies beyond its pages in
    // use (free pages, a tail grown outside); nothing on the server, which reclaims its space by
    // itself. Throws DbError.
    std::optional<qint64> espacoRecuperavel();
    // Gives the free space back: on a file, the file rewritten and its write-ahead log written
    // back into it, so that it shrinks; on the server, VACUUM of its tables. Not inside a
    // transaction; refused while another statement of this connection is still reading. Throws
    // DbError.
    void compactar();
    // After a write that changed much of `table`: the server plans the next statements on it
    // with fresh counts instead of waiting for its automatic pass. SQLite files keep none.
    void atualizarEstatisticas(const QString& table);
    // How a table of a SQLite file is declared, to make it again on the server (the source of a
    // move is always a file). Throws DbError on the server.
    DefinicaoTabela definicao(const QString& table);

    // Another shared database of the store made reachable from this connection under the
    // name esquemaDoArquivo(path), so that one transaction covers both: an attached file on
    // SQLite, the sibling schema on the server. Not inside a transaction. Throws DbError.
    QString attach(const QString& path);
    // On the server: whether the schema of the shared database file `path` is there, and its
    // removal with everything in it. A SQLite file has no other databases: false / nothing.
    bool temBanco(const QString& path);
    void apagarBanco(const QString& path);
    // Whether texts sort in code-point order, as searches by a text's start read ranges in it:
    // always on SQLite files; on the server, for a database made with the C locale.
    bool ordenaPorCodigo();
    void detach(const QString& alias);

    // How the engine would run the statement.
    PlanoConsulta plano(const QString& sql, const QVariantList& params = {});

    QSqlDatabase handle() const;
    int transactionDepth() const { return depth_; }

private:
    friend class Transaction;
    friend class EnsaioEsquema;
    enum class NoEnsaio { Executa, Dispensa, Gravaria };
    // What a rehearsal does with a statement (EnsaioEsquema).
    NoEnsaio noEnsaio(const QString& sql);
    void begin();
    void commit();
    void rollback();
    bool falhar(const QString& erro);
    bool abrirArquivo(const QString& path, Open mode, bool modoWal);
    QString traduzir(const QString& sql) const;
    QSqlQuery executar(const QString& sql, const QVariantList& params, bool continuo);
    QSqlQuery preparar(const QString& sql, bool continuo);
    // Runs a statement whose result the caller reads before anything else runs (exec, execCount,
    // scalar, textos): prepared once per connection and run again with new values, which spares
    // the server a prepare per row of a bulk write. `ler` reads the result; the statement is
    // then reset for its next run.
    void executarReutilizando(const QString& sql, const QVariantList& params,
                              const std::function<void(QSqlQuery&)>& ler);
    bool existeEsquema(const QString& esquema);
    // After a server connection opened or was taken back: the session's settings and schema.
    bool prepararSessao(const ServidorBanco& servidor, const QString& esquema, const QString& path,
                        Open mode);
    // Keeps the open server session for the next Database of this thread; false when it cannot.
    bool guardarSessao();
    // A server session that ended (a restart, a limit of the server) is opened again before the
    // next statement outside a transaction.
    void garantirConexao();
    // The error of a failed statement; one that cost the server session says so.
    DbError falhaDoComando(const QSqlError& erro) const;

    QString connection_;
    QString chaveServidor_; // the server database of connection_, on the server
    // The server this was opened on, until close(): a lost session is opened there again.
    std::optional<ServidorBanco> servidor_;
    // The statements of executarReutilizando, by their text.
    QHash<QString, QSqlQuery> preparadas_;
    QString path_;
    QString lastError_;
    QString esquema_;
    Engine engine_ = Engine::SQLite;
    int depth_ = 0;
    bool travaPorTransacao_ = false;
    bool ensaio_ = false;                 // an EnsaioEsquema is running
    bool ensaioGravaria_ = false;         // it met a statement that would write
    std::unique_ptr<TravaArquivo> trava_; // held while an outer transaction is open
};

// A rehearsal of schema work, for as long as this lives: a start checks what its schema routines
// would change without the store's write lock, and takes the lock only when something is
// missing. Statements that only read run; a CREATE TABLE, INDEX or VIEW ... IF NOT EXISTS of an
// object that is there and a DROP ... IF EXISTS of one that is not are passed over; any other
// statement is not run: the rehearsal notes that it would write, and the statement fails with
// DbError. Transactions take no lock meanwhile.
class EnsaioEsquema {
public:
    explicit EnsaioEsquema(Database& db);
    ~EnsaioEsquema();
    EnsaioEsquema(const EnsaioEsquema&) = delete;
    EnsaioEsquema& operator=(const EnsaioEsquema&) = delete;
    bool gravaria() const { return db_.ensaioGravaria_; }

private:
    Database& db_;
};

// Rolls back unless committed. Nested transactions become savepoints of the outer one. The
// outer level takes the database's write lock at once, so writers queue instead of reading a
// row that another is about to change.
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

// A text value without its control characters but tab, line feed and carriage return: what a
// pasted text may carry (a NUL, an escape) is stored the same on both engines, where the server
// would otherwise refuse the statement. Other values as they are. Every statement's values
// pass through it.
QVariant semControles(const QVariant& valor);

// Runs a statement from Database::prepare with the values bound to it; throws DbError.
void runPrepared(QSqlQuery& statement);

// Moves to the next row of a query: false after the last one. QSqlQuery::next() also answers
// false when the statement fails partway (a value it cannot compute, a lost connection), which
// would pass a listing's first rows off as all of them: that failure throws DbError here.
// Every loop over a query's rows, and every read of its one row, goes through this.
bool proximaLinha(QSqlQuery& consulta);

// Another shared database attached to `db` for as long as this lives (Database::attach), so
// that one transaction on `db` covers both. Throws DbError when it cannot be attached.
class AnexoBanco {
public:
    AnexoBanco(Database& db, const QString& caminho);
    ~AnexoBanco();
    AnexoBanco(const AnexoBanco&) = delete;
    AnexoBanco& operator=(const AnexoBanco&) = delete;
    const QString& alias() const { return alias_; }
    // A table of the attached database, quoted and qualified by its alias.
    QString tabela(const QString& nome) const;

private:
    Database& db_;
    QString alias_;
};

// Local SQLite files (the checkouts' month files and the databases a restore puts back): engine
// work that has no counterpart on the server.

// A copy of the file as one read transaction sees it, so that rows another program writes
// meanwhile are either all in or all out. False, with the reason in *erro, when it cannot.
bool copiarBancoLocal(const QString& origem, const QString& destino, QString* erro);

// Holds a file that is about to be replaced: out of write-ahead mode, which only succeeds when
// no other connection anywhere has it open, and locked so that none opens it until the holder
// goes.
class BancoLocalExclusivo {
public:
    explicit BancoLocalExclusivo(const QString& caminho);
    ~BancoLocalExclusivo();
    BancoLocalExclusivo(const BancoLocalExclusivo&) = delete;
    BancoLocalExclusivo& operator=(const BancoLocalExclusivo&) = delete;

    bool travado() const { return travado_; }
    QString motivo() const { return motivo_; } // why it is not held

private:
    QString conexao_;
    QString motivo_;
    bool travado_ = false;
};

// Opens a shared database (creating it when missing) and makes its tables with `criar`; false
// with the reason in *erro, the database left closed.
bool abrirCriando(Database& db, const QString& caminho, void (*criar)(Database&), QString* erro);

// Closes the server sessions this thread keeps for reuse (Database::close keeps a few open);
// for a server database about to be copied or dropped.
void fecharConexoesOciosas();

// Double-quoted SQL identifier, in lower case so that it names the same table or column as the
// bare name on both engines; throws DbError on anything but letters, digits, "_" and blanks.
QString quoteIdentifier(const QString& name);

} // namespace kv
