#include "platform/db.h"

#include "platform/ini.h"
#include "platform/insercao_lotes.h"
#include "platform/trava_arquivo.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <sys/vfs.h>
#include <vector>

namespace kv {

namespace {
std::atomic<int> connectionCounter{0};

QString novaConexao() {
    return QStringLiteral("kv%1").arg(connectionCounter.fetch_add(1));
}

// Sessions on the server that a Database closed, kept open for the next Database this thread
// opens on the same server database: a new session costs the server a process of its own, and
// a window opens and closes the store's databases many times. Connections belong to the thread
// that made them, hence one keeper per thread.
class ConexoesOciosas {
public:
    static constexpr int kPorBanco = 4;
    ~ConexoesOciosas() { fechar(); }
    bool cabe(const QString& chave) const {
        return std::count(chaves_.cbegin(), chaves_.cend(), chave) < kPorBanco;
    }
    void guardar(const QString& chave, const QString& conexao) {
        chaves_.append(chave);
        conexoes_.append(conexao);
    }
    std::optional<QString> tomar(const QString& chave) {
        const qsizetype i = chaves_.lastIndexOf(chave);
        if (i < 0) return std::nullopt;
        chaves_.removeAt(i);
        return conexoes_.takeAt(i);
    }
    void fechar() {
        for (const QString& conexao : std::as_const(conexoes_))
            QSqlDatabase::removeDatabase(conexao);
        chaves_.clear();
        conexoes_.clear();
    }

private:
    QStringList chaves_;
    QStringList conexoes_;
};

ConexoesOciosas& ociosas() {
    thread_local ConexoesOciosas conexoes;
    return conexoes;
}

QString chaveDoServidor(const ServidorBanco& s) {
    return QStringLiteral("%1\n%2\n%3\n%4").arg(s.servidor).arg(s.porta).arg(s.banco, s.usuario);
}

QString describe(const QSqlError& e) {
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return text.trimmed();
}

const QString kSecaoServidor = QStringLiteral("SERVIDOR");

// The connection file of a folder, whatever the letter case its name was given.
QString arquivoServidor(const QString& pastaDados) {
    const QDir pasta(pastaDados);
    const QStringList achados = pasta.entryList({QString::fromLatin1(kArquivoServidor)},
                                                QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    if (!achados.isEmpty()) return pasta.filePath(achados.first());
    for (const QString& nome : pasta.entryList(QDir::Files | QDir::Hidden)) {
        if (nome.compare(QLatin1String(kArquivoServidor), Qt::CaseInsensitive) == 0)
            return pasta.filePath(nome);
    }
    return {};
}

std::function<qint64(const QString&)>& leitorTipo() {
    static std::function<qint64(const QString&)> leitor;
    return leitor;
}

qint64 tipoSistemaArquivos(const QString& pasta) {
    if (leitorTipo()) return leitorTipo()(pasta);
    struct statfs info {};
    if (statfs(QFile::encodeName(pasta).constData(), &info) != 0) return 0;
    return static_cast<qint64>(static_cast<quint32>(info.f_type));
}

DbError naoAberto(const QString& caminho) {
    return DbError(QStringLiteral("banco de dados não aberto: %1").arg(caminho));
}

int& limiteOcioso() {
    static int segundos = 60;
    return segundos;
}

// Key of the write lock of a schema on the server, beside the schema's own number.
constexpr int kChaveTrava = 0x4b56;

// Table names as a plan shows them, in upper case and without quotes.
QString nomePlano(QString nome) {
    nome.remove(QLatin1Char('"'));
    return nome.toUpper();
}

} // namespace

std::optional<ServidorBanco> lerServidorBanco(const QString& pastaDados) {
    const QString arquivo = arquivoServidor(pastaDados);
    if (arquivo.isEmpty()) return std::nullopt;
    ServidorBanco s;
    s.servidor = ler_ini(kSecaoServidor, QStringLiteral("SERVIDOR"), arquivo).trimmed();
    // A port written wrong is refused, never replaced by the default: the store would reach
    // another server, or none, without a word.
    const QString porta = ler_ini(kSecaoServidor, QStringLiteral("PORTA"), arquivo).trimmed();
    if (!porta.isEmpty()) {
        const bool digitos = std::all_of(porta.cbegin(), porta.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        const int numero = digitos && porta.size() <= 5 ? porta.toInt() : 0;
        if (numero >= 1 && numero <= 65535)
            s.porta = numero;
        else
            s.defeito = QStringLiteral("Arquivo %1: porta \"%2\" inválida; a porta do servidor é "
                                       "um número inteiro de 1 a 65535.")
                            .arg(QDir::toNativeSeparators(arquivo), porta);
    }
    s.banco = ler_ini(kSecaoServidor, QStringLiteral("BANCO"), arquivo).trimmed();
    s.usuario = ler_ini(kSecaoServidor, QStringLiteral("USUARIO"), arquivo).trimmed();
    return s;
}

bool gravarServidorBanco(const QString& pastaDados, const ServidorBanco& s) {
    QString arquivo = arquivoServidor(pastaDados);
    if (arquivo.isEmpty())
        arquivo = QDir(pastaDados).filePath(QString::fromLatin1(kArquivoServidor));
    return gravar_ini(kSecaoServidor, QStringLiteral("SERVIDOR"), s.servidor, arquivo) &&
           gravar_ini(kSecaoServidor, QStringLiteral("PORTA"), QString::number(s.porta), arquivo) &&
           gravar_ini(kSecaoServidor, QStringLiteral("BANCO"), s.banco, arquivo) &&
           gravar_ini(kSecaoServidor, QStringLiteral("USUARIO"), s.usuario, arquivo);
}

QString descreverServidor(const ServidorBanco& s) {
    return QStringLiteral("%1:%2/%3")
        .arg(s.servidor.isEmpty() ? QStringLiteral("localhost") : s.servidor)
        .arg(s.porta)
        .arg(s.banco);
}

QString esquemaDoArquivo(const QString& caminho) {
    QString nome = QFileInfo(caminho).completeBaseName().toLower();
    for (QChar& c : nome) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_')) c = u'_';
    }
    if (nome.isEmpty() || nome.front().isDigit()) nome.prepend(u'_');
    return nome;
}

bool pastaEmRede(const QString& pasta) {
    switch (tipoSistemaArquivos(pasta)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE (sshfs and other user-space mounts)
    case 0x01021997: // 9P
    case 0x5346414F: // AFS
    case 0x00C36400: // Ceph
    case 0x73757245: // Coda
    case 0x564C:     // NCP
    case 0x47504653: // GPFS
    case 0x0BD00BD0: // Lustre
        return true;
    default:
        return false;
    }
}

void definirTipoSistemaArquivos(std::function<qint64(const QString&)> leitor) {
    leitorTipo() = std::move(leitor);
}

void definirLimiteOciosoEmTransacao(int segundos) {
    limiteOcioso() = segundos;
}

QString quoteIdentifier(const QString& name) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_ ]+$"));
    if (!valid.match(name).hasMatch()) throw DbError(QStringLiteral("nome inválido: %1").arg(name));
    return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
}

void fecharConexoesOciosas() {
    ociosas().fechar();
}

Database::Database() : connection_(novaConexao()) {}

Database::~Database() {
    close();
}

bool Database::falhar(const QString& erro) {
    lastError_ = erro;
    close();
    return false;
}

bool Database::open(const QString& path, Open mode) {
    return abrirArquivo(path, mode, mode != Open::ReadOnly);
}

bool Database::abrirArquivo(const QString& path, Open mode, bool modoWal) {
    close();
    path_ = path;
    engine_ = Engine::SQLite;
    esquema_.clear();
    if (mode != Open::Create && !QFileInfo(path).isFile())
        return falhar(QStringLiteral("arquivo não encontrado: %1").arg(path));
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path);
        db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000") +
            (mode == Open::ReadOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        if (!db.open()) erro = describe(db.lastError());
    }
    // The connection goes only once no handle of it is left in scope.
    if (!erro.isEmpty()) return falhar(erro);
    try {
        // Reading the schema proves the file is a database and not something else.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (modoWal) query(QStringLiteral("PRAGMA journal_mode=WAL"));
    } catch (const DbError& e) {
        return falhar(e.message());
    }
    return true;
}

bool Database::openArquivoCompartilhado(const QString& path, Open mode) {
    if (!abrirArquivo(path, mode, false)) return false;
    travaPorTransacao_ = true;
    return true;
}

bool Database::openShared(const QString& path, Open mode) {
    const QString pasta = QFileInfo(path).absolutePath();
    if (const auto servidor = lerServidorBanco(pasta))
        return openServer(*servidor, esquemaDoArquivo(path), path, mode);
    if (pastaEmRede(pasta)) {
        close();
        path_ = path;
        lastError_ =
            QStringLiteral("a pasta de dados %1 está numa pasta de rede, onde os bancos de dados "
                           "podem se corromper. Com várias máquinas, a loja guarda os bancos de "
                           "dados num servidor PostgreSQL (veja \"Várias máquinas\" no README).")
                .arg(QDir::toNativeSeparators(pasta));
        return false;
    }
    return open(path, mode);
}

bool Database::openServer(const ServidorBanco& servidor, const QString& esquema,
                          const QString& path, Open mode) {
    close();
    path_ = path;
    if (!servidor.defeito.isEmpty()) return falhar(servidor.defeito);
    engine_ = Engine::PostgreSQL;
    esquema_ = esquema;
    static const QRegularExpression valido(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    const QString onde = descreverServidor(servidor);
    if (!valido.match(esquema).hasMatch())
        return falhar(
            QStringLiteral("servidor %1: nome de esquema inválido: %2").arg(onde, esquema));
    chaveServidor_ = chaveDoServidor(servidor);
    servidor_ = servidor;
    if (const auto ociosa = ociosas().tomar(chaveServidor_)) {
        connection_ = *ociosa;
        if (prepararSessao(servidor, esquema, path, mode)) return true;
        // A session the server has ended since (a restart): so have the others kept for it.
        close();
        while (const auto outra = ociosas().tomar(chaveServidor_))
            QSqlDatabase::removeDatabase(*outra);
        lastError_.clear();
        engine_ = Engine::PostgreSQL;
        servidor_ = servidor;
    }
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_);
        db.setHostName(servidor.servidor);
        db.setPort(servidor.porta);
        db.setDatabaseName(servidor.banco);
        db.setUserName(servidor.usuario);
        // Keep-alive probes tell a server that vanished from one that is slow within half a
        // minute.
        db.setConnectOptions(QStringLiteral("connect_timeout=5;keepalives=1;keepalives_idle=10;"
                                            "keepalives_interval=5;keepalives_count=3"));
        if (!db.open())
            erro = QStringLiteral("servidor %1: %2").arg(onde, describe(db.lastError()));
    }
    if (!erro.isEmpty()) return falhar(erro);
    return prepararSessao(servidor, esquema, path, mode);
}

bool Database::prepararSessao(const ServidorBanco& servidor, const QString& esquema,
                              const QString& path, Open mode) {
    const QString onde = descreverServidor(servidor);
    try {
        exec(QStringLiteral("SET client_min_messages = warning"));
        // The busy wait of the SQLite files: a lock held by another copy is waited for this long.
        exec(QStringLiteral("SET lock_timeout = '15s'"));
        // A copy that froze or vanished inside a transaction holds the store's write lock: the
        // server ends its session after this long, and the keep-alive probes find a machine
        // that is gone. No statement of the program runs near ten minutes.
        exec(QStringLiteral("SET idle_in_transaction_session_timeout = '%1s'").arg(limiteOcioso()));
        exec(QStringLiteral("SET statement_timeout = '10min'"));
        for (const char* sql : {"SET tcp_keepalives_idle = 10", "SET tcp_keepalives_interval = 5",
                                "SET tcp_keepalives_count = 3"})
            exec(QString::fromLatin1(sql));
        // Compiling a listing's plan costs more than the compiled plan saves on statements
        // that read thousands of rows, not millions.
        exec(QStringLiteral("SET jit = off"));
        if (!existeEsquema(esquema)) {
            if (mode != Open::Create)
                return falhar(QStringLiteral("servidor %1: o banco de dados %2 (esquema %3) não "
                                             "existe")
                                  .arg(onde, QFileInfo(path).fileName(), esquema));
            exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + quoteIdentifier(esquema));
        }
        exec(QStringLiteral("SET search_path TO ") + quoteIdentifier(esquema));
    } catch (const DbError& e) {
        return falhar(QStringLiteral("servidor %1: %2").arg(onde, e.message()));
    }
    return true;
}

// A session goes back to the keeper as a new one would start: what a transaction left undone is
// rolled back, and settings, temporary tables and locks of the session go.
bool Database::guardarSessao() {
    if (engine_ != Engine::PostgreSQL || !handle().isOpen() || !ociosas().cabe(chaveServidor_))
        return false;
    {
        QSqlQuery q(handle());
        for (const char* sql : {"SET client_min_messages = error", "ROLLBACK", "CLOSE ALL",
                                "RESET ALL", "DISCARD TEMP", "SELECT pg_advisory_unlock_all()"})
            if (!q.exec(QLatin1String(sql))) return false;
    }
    ociosas().guardar(chaveServidor_, connection_);
    connection_ = novaConexao();
    return true;
}

void Database::close() {
    preparadas_.clear();
    servidor_.reset();
    trava_.reset();
    travaPorTransacao_ = false;
    if (!QSqlDatabase::contains(connection_)) return;
    depth_ = 0;
    if (guardarSessao()) return;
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

// Table definitions are written in SQLite's types; the server gets their exact counterparts
// (SQLite's INTEGER holds 64 bits and its REAL is a double).
QString Database::traduzir(const QString& sql) const {
    if (engine_ != Engine::PostgreSQL) return sql;
    static const QRegularExpression ddl(
        QStringLiteral("^\\s*(CREATE\\s+(TEMP\\s+)?TABLE|ALTER\\s+TABLE)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!ddl.match(sql).hasMatch()) return sql;
    static const QRegularExpression chave(QStringLiteral("\\bINTEGER\\s+PRIMARY\\s+KEY\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inteiro(QStringLiteral("\\bINTEGER\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression real(QStringLiteral("\\bREAL\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blob(QStringLiteral("\\bBLOB\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString r = sql;
    r.replace(chave, QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    r.replace(inteiro, QStringLiteral("BIGINT"));
    r.replace(real, QStringLiteral("DOUBLE PRECISION"));
    r.replace(blob, QStringLiteral("BYTEA"));
    return r;
}

void Database::garantirConexao() {
    if (!servidor_ || depth_ > 0 || isOpen()) return;
    const ServidorBanco servidor = *servidor_;
    const QString esquema = esquema_;
    const QString caminho = path_;
    if (openServer(servidor, esquema, caminho, Open::MustExist)) return;
    // Tried again at the next statement, until the server is back.
    const QString erro = lastError_;
    path_ = caminho;
    esquema_ = esquema;
    engine_ = Engine::PostgreSQL;
    servidor_ = servidor;
    throw DbError(
        QStringLiteral("o servidor %1 não responde (%2)").arg(descreverServidor(servidor), erro));
}

DbError Database::falhaDoComando(const QSqlError& erro) const {
    if (!servidor_ || isOpen()) return DbError(describe(erro));
    return DbError(QStringLiteral("o servidor %1 não responde (%2); a conexão será refeita na "
                                  "próxima operação")
                       .arg(descreverServidor(*servidor_), describe(erro)));
}

// On SQLite a forward-only query reads as it goes and keeps nothing behind. The server's driver
// streams a forward-only query too, but drops its unread rows when another statement runs on the
// connection; so there only stream() reads forward-only, and other queries fetch their rows
// whole.
QSqlQuery Database::preparar(const QString& sql, bool continuo) {
    garantirConexao();
    if (!isOpen()) throw naoAberto(path_);
    QSqlQuery q(handle());
    q.setForwardOnly(continuo || engine_ != Engine::PostgreSQL);
    if (!q.prepare(traduzir(sql))) throw falhaDoComando(q.lastError());
    return q;
}

QSqlQuery Database::prepare(const QString& sql) {
    if (ensaio_ && noEnsaio(sql) == NoEnsaio::Dispensa) return QSqlQuery();
    return preparar(sql, false);
}

namespace {

bool controle(QChar c) {
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
}

bool temControles(const QVariant& valor) {
    if (valor.typeId() != QMetaType::QString) return false;
    const QString texto = valor.toString();
    return std::any_of(texto.cbegin(), texto.cend(), controle);
}

} // namespace

QVariant semControles(const QVariant& valor) {
    if (!temControles(valor)) return valor;
    QString limpo = valor.toString();
    limpo.removeIf(controle);
    return limpo;
}

void runPrepared(QSqlQuery& statement) {
    const QVariantList valores = statement.boundValues();
    for (qsizetype i = 0; i < valores.size(); ++i)
        if (temControles(valores.at(i)))
            statement.bindValue(static_cast<int>(i), semControles(valores.at(i)));
    if (!statement.exec()) throw DbError(describe(statement.lastError()));
}

bool proximaLinha(QSqlQuery& consulta) {
    if (consulta.next()) return true;
    const QSqlError erro = consulta.lastError();
    if (erro.type() != QSqlError::NoError) throw DbError(describe(erro));
    return false;
}

Database::NoEnsaio Database::noEnsaio(const QString& sql) {
    static const QRegularExpression leitura(QStringLiteral("^\\s*(SELECT|PRAGMA\\s+table_info)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression criar(
        QStringLiteral("^\\s*(CREATE\\s+(?:UNIQUE\\s+)?(TABLE|INDEX|VIEW)\\s+IF\\s+NOT\\s+EXISTS|"
                       "DROP\\s+(TABLE|INDEX|VIEW)\\s+IF\\s+EXISTS)\\s+\"?(\\w+)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    if (leitura.match(sql).hasMatch()) return NoEnsaio::Executa;
    const QRegularExpressionMatch m = criar.match(sql);
    if (m.hasMatch()) {
        const QString tipo = (m.captured(2) + m.captured(3)).toUpper();
        const QString nome = m.captured(4);
        const bool existe = tipo == QLatin1String("TABLE")   ? tableExists(nome)
                            : tipo == QLatin1String("INDEX") ? indexExists(nome)
                                                             : viewExists(nome);
        if (existe == m.captured(1).startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
            return NoEnsaio::Dispensa;
    }
    ensaioGravaria_ = true;
    throw DbError(QStringLiteral("ensaio: o comando gravaria: ") + sql.simplified().left(80));
}

QSqlQuery Database::executar(const QString& sql, const QVariantList& params, bool continuo) {
    if (ensaio_ && noEnsaio(sql) == NoEnsaio::Dispensa) return QSqlQuery();
    if (engine_ == Engine::PostgreSQL && params.isEmpty()) {
        // Without values a statement runs as it is: the server cannot prepare the statements
        // that are not queries (BEGIN, CREATE TABLE...), and it saves two round trips.
        garantirConexao();
        if (!isOpen()) throw naoAberto(path_);
        QSqlQuery q(handle());
        q.setForwardOnly(continuo);
        if (!q.exec(traduzir(sql))) throw falhaDoComando(q.lastError());
        return q;
    }
    QSqlQuery q = preparar(sql, continuo);
    for (const QVariant& v : params)
        q.addBindValue(semControles(v));
    if (!q.exec()) throw falhaDoComando(q.lastError());
    return q;
}

QSqlQuery Database::query(const QString& sql, const QVariantList& params) {
    return executar(sql, params, false);
}

QSqlQuery Database::stream(const QString& sql, const QVariantList& params) {
    return executar(sql, params, true);
}

void Database::executarReutilizando(const QString& sql, const QVariantList& params,
                                    const std::function<void(QSqlQuery&)>& ler) {
    if (ensaio_ && noEnsaio(sql) == NoEnsaio::Dispensa) return;
    if (engine_ == Engine::PostgreSQL && params.isEmpty()) {
        QSqlQuery q = query(sql, params);
        if (ler) ler(q);
        return;
    }
    garantirConexao();
    auto it = preparadas_.find(sql);
    if (it == preparadas_.end()) {
        // Texts built per call (lists of values) would pile up: the set starts again instead.
        if (preparadas_.size() >= 500) preparadas_.clear();
        it = preparadas_.insert(sql, preparar(sql, false));
    }
    QSqlQuery& q = *it;
    for (qsizetype i = 0; i < params.size(); ++i)
        q.bindValue(static_cast<int>(i), semControles(params.at(i)));
    // Reset for the next run however this one ends: a statement left mid-rows keeps its read
    // open on the file.
    struct Terminar {
        QSqlQuery& q;
        ~Terminar() { q.finish(); }
    } terminar{q};
    if (!q.exec()) throw falhaDoComando(q.lastError());
    if (ler) ler(q);
}

void Database::inserirLinhas(const QString& tabela, const QStringList& colunas,
                             const std::vector<QVariantList>& linhas) {
    if (colunas.isEmpty() || linhas.empty()) return;
    InsercaoEmLotes insercao(
        *this,
        QStringLiteral("INSERT INTO %1 (%2) VALUES ")
            .arg(tabela, colunas.join(QStringLiteral(", "))),
        QStringLiteral("(%1)").arg(
            QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        int(colunas.size()), qint64(linhas.size()));
    for (const QVariantList& linha : linhas) {
        if (linha.size() != colunas.size())
            throw DbError(QStringLiteral("linha de %1 com %2 valores para %3 colunas")
                              .arg(tabela)
                              .arg(linha.size())
                              .arg(colunas.size()));
        for (const QVariant& v : linha)
            insercao.valor(v);
    }
}

void Database::exec(const QString& sql, const QVariantList& params) {
    executarReutilizando(sql, params, {});
}

int Database::execCount(const QString& sql, const QVariantList& params) {
    int n = 0;
    executarReutilizando(sql, params, [&n](QSqlQuery& q) { n = q.numRowsAffected(); });
    return n;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    QVariant valor;
    executarReutilizando(sql, params, [&valor](QSqlQuery& q) {
        if (proximaLinha(q)) valor = q.value(0);
    });
    return valor;
}

QVariantList Database::linha(const QString& sql, const QVariantList& params) {
    QVariantList valores;
    executarReutilizando(sql, params, [&valores](QSqlQuery& q) {
        if (!proximaLinha(q)) return;
        for (int i = 0, n = q.record().count(); i < n; ++i)
            valores << q.value(i);
    });
    return valores;
}

QStringList Database::textos(const QString& sql, const QVariantList& params) {
    QStringList result;
    executarReutilizando(sql, params, [&result](QSqlQuery& q) {
        while (proximaLinha(q))
            result << q.value(0).toString().trimmed();
    });
    return result;
}

bool Database::tableExists(const QString& table) {
    if (engine_ == Engine::PostgreSQL)
        // A view is no table, as on SQLite.
        return scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                     "WHERE table_schema = current_schema() "
                                     "AND table_type = 'BASE TABLE' "
                                     "AND lower(table_name) = lower(?)"),
                      {table})
                   .toInt() > 0;
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                 "AND lower(name) = lower(?)"),
                  {table})
               .toInt() > 0;
}

bool Database::viewExists(const QString& view) {
    if (engine_ == Engine::PostgreSQL)
        return scalar(QStringLiteral("SELECT count(*) FROM information_schema.views "
                                     "WHERE table_schema = current_schema() "
                                     "AND lower(table_name) = lower(?)"),
                      {view})
                   .toInt() > 0;
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view' "
                                 "AND lower(name) = lower(?)"),
                  {view})
               .toInt() > 0;
}

// The statement reading `servidor` (on the server) or `arquivo` (in a file) of the catalogue
// row of an index of this database, found by its name in any case.
static QString sqlDoIndice(Database::Engine engine, const QString& servidor,
                           const QString& arquivo) {
    return engine == Database::Engine::PostgreSQL
               ? QStringLiteral("SELECT %1 FROM pg_indexes WHERE schemaname = current_schema() "
                                "AND lower(indexname) = lower(?)")
                     .arg(servidor)
               : QStringLiteral("SELECT %1 FROM sqlite_master "
                                "WHERE type = 'index' AND lower(name) = lower(?)")
                     .arg(arquivo);
}

bool Database::indexExists(const QString& index) {
    const QString contagem = QStringLiteral("count(*)");
    return scalar(sqlDoIndice(engine_, contagem, contagem), {index}).toInt() > 0;
}

QString Database::definicaoIndice(const QString& index) {
    return scalar(sqlDoIndice(engine_, QStringLiteral("indexdef"), QStringLiteral("sql")), {index})
        .toString();
}

QStringList Database::columns(const QString& table) {
    if (engine_ == Engine::PostgreSQL)
        return textos(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() "
                                     "AND lower(table_name) = lower(?) ORDER BY ordinal_position"),
                      {table});
    QStringList result;
    QSqlQuery q = query(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    while (proximaLinha(q))
        result << q.value(1).toString();
    return result;
}

QStringList Database::tables() {
    if (engine_ == Engine::PostgreSQL)
        return textos(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                     "WHERE table_schema = current_schema() "
                                     "AND table_type = 'BASE TABLE'"));
    return textos(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                 "AND name NOT LIKE 'sqlite_%'"));
}

bool Database::columnExists(const QString& table, const QString& column) {
    return columns(table).contains(column, Qt::CaseInsensitive);
}

void Database::addColumn(const QString& table, const QString& column, const QString& type) {
    static const QRegularExpression validType(QStringLiteral("^[A-Za-z ()0-9]+$"));
    if (!validType.match(type).hasMatch())
        throw DbError(QStringLiteral("tipo inválido: %1").arg(type));
    // A column already there is what the caller wants, also when another copy of the program
    // starting at the same moment added it after the caller looked. The server checks and adds
    // under the table's lock, and a failure there would end the caller's transaction; SQLite has
    // no such clause, but its failed statement changes nothing, so the column is looked for
    // again after it.
    if (engine_ == Engine::PostgreSQL) {
        exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS %2 %3")
                 .arg(quoteIdentifier(table), quoteIdentifier(column), type));
        return;
    }
    try {
        exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                 .arg(quoteIdentifier(table), quoteIdentifier(column), type));
    } catch (const DbError&) {
        if (columnExists(table, column)) return;
        throw;
    }
}

void Database::copyTable(const QString& source, const QString& target) {
    if (!tableExists(source))
        throw DbError(QStringLiteral("tabela não encontrada: %1").arg(source));
    Transaction t(*this);
    if (engine_ == Engine::PostgreSQL) {
        exec(QStringLiteral("CREATE TABLE %1 (LIKE %2 INCLUDING DEFAULTS INCLUDING IDENTITY)")
                 .arg(quoteIdentifier(target), quoteIdentifier(source)));
    } else {
        const QString create =
            scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' "
                                  "AND lower(name) = lower(?)"),
                   {source})
                .toString();
        exec(QStringLiteral("CREATE TABLE %1 %2")
                 .arg(quoteIdentifier(target), create.mid(create.indexOf(QLatin1Char('(')))));
    }
    exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
             .arg(quoteIdentifier(target), quoteIdentifier(source)));
    t.commit();
}

void Database::renumerarChaves() {
    // SQLite numbers a row key from the largest one present; the server keeps a sequence.
    if (engine_ != Engine::PostgreSQL) return;
    std::vector<std::pair<QString, QString>> chaves;
    QSqlQuery q =
        query(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                             "WHERE table_schema = current_schema() AND is_identity = 'YES'"));
    while (proximaLinha(q))
        chaves.emplace_back(q.value(0).toString(), q.value(1).toString());
    for (const auto& [tabela, coluna] : chaves) {
        const QString t = quoteIdentifier(tabela);
        exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), "
                            "COALESCE((SELECT max(%2) FROM %1), 0) + 1, false)")
                 .arg(t, quoteIdentifier(coluna)),
             {t, coluna});
    }
}

namespace {

// SQLite's rules for the affinity of a declared type; none (DATE, NUMERIC, no type...) when
// the values decide.
QString afinidade(const QString& declarado) {
    const QString t = declarado.toUpper();
    if (t.contains(QLatin1String("INT"))) return QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (t.contains(QLatin1String("BLOB"))) return QStringLiteral("BLOB");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return {};
}

} // namespace

DefinicaoTabela Database::definicao(const QString& table) {
    if (engine_ != Engine::SQLite)
        throw DbError(QStringLiteral("definição de tabela só de um arquivo SQLite: %1").arg(table));
    static const QRegularExpression literal(
        QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?|'([^']|'')*')$"));
    DefinicaoTabela d;
    const QString t = quoteIdentifier(table);
    QSqlQuery q = query(QStringLiteral("PRAGMA table_info(%1)").arg(t));
    while (proximaLinha(q)) {
        DefinicaoTabela::Coluna c;
        c.nome = q.value(1).toString();
        c.tipo = q.value(2).toString();
        c.naoNulo = q.value(3).toInt() != 0;
        // Only a plain value carries over: an expression may mean another thing elsewhere.
        if (literal.match(q.value(4).toString()).hasMatch()) c.padrao = q.value(4).toString();
        c.chave = q.value(5).toInt();
        d.colunas << c;
    }
    for (DefinicaoTabela::Coluna& c : d.colunas) {
        c.tipo = afinidade(c.tipo);
        if (!c.tipo.isEmpty()) continue;
        // A numeric or missing type: the storage classes of the values tell.
        const QStringList classes =
            textos(QStringLiteral("SELECT DISTINCT typeof(%1) FROM %2 WHERE %1 IS NOT NULL")
                       .arg(quoteIdentifier(c.nome), t));
        if (classes == QStringList{QStringLiteral("integer")})
            c.tipo = QStringLiteral("INTEGER");
        else if (classes == QStringList{QStringLiteral("blob")})
            c.tipo = QStringLiteral("BLOB");
        else if (!classes.isEmpty() && !classes.contains(QLatin1String("text")) &&
                 !classes.contains(QLatin1String("blob")))
            c.tipo = QStringLiteral("REAL");
        else
            c.tipo = QStringLiteral("TEXT");
    }
    // SQLite numbers the rows of a table whose whole key is one INTEGER column.
    const auto naChave =
        std::count_if(d.colunas.begin(), d.colunas.end(),
                      [](const DefinicaoTabela::Coluna& c) { return c.chave > 0; });
    for (DefinicaoTabela::Coluna& c : d.colunas)
        c.numerada = naChave == 1 && c.chave == 1 && c.tipo == QLatin1String("INTEGER");
    QStringList unicas;
    QSqlQuery lista = query(QStringLiteral("PRAGMA index_list(%1)").arg(t));
    while (proximaLinha(lista)) {
        if (lista.value(3).toString() == QLatin1String("u")) unicas << lista.value(1).toString();
    }
    for (const QString& indice : unicas)
        d.unicas << textos(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                           {indice});
    d.indices = textos(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                      "AND lower(tbl_name) = lower(?) AND sql IS NOT NULL"),
                       {table});
    return d;
}

void Database::reservarMemoria(int mebibytes) {
    if (engine_ != Engine::SQLite) return;
    exec(QStringLiteral("PRAGMA cache_size = -%1").arg(qint64(mebibytes) * 1024));
}

std::optional<qint64> Database::espacoRecuperavel() {
    if (engine_ != Engine::SQLite) return std::nullopt;
    const qint64 pagina = scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 paginas = scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 livres = scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    // Pages written lately may still wait in the write-ahead log, the file not yet that long.
    return livres * pagina + std::max<qint64>(0, QFileInfo(path_).size() - paginas * pagina);
}

void Database::compactar() {
    if (engine_ == Engine::SQLite) {
        exec(QStringLiteral("VACUUM"));
        exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return;
    }
    // This database's schema alone, not every store the server holds.
    QStringList tabelas;
    for (const QString& t : tables())
        tabelas << quoteIdentifier(t);
    if (!tabelas.isEmpty()) exec(QStringLiteral("VACUUM ") + tabelas.join(QStringLiteral(", ")));
}

void Database::atualizarEstatisticas(const QString& table) {
    if (engine_ == Engine::PostgreSQL)
        exec(QStringLiteral("ANALYZE %1").arg(quoteIdentifier(table)));
}

bool Database::existeEsquema(const QString& esquema) {
    return scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = ?"), {esquema})
               .toInt() > 0;
}

bool Database::temBanco(const QString& path) {
    return engine_ == Engine::PostgreSQL && existeEsquema(esquemaDoArquivo(path));
}

void Database::apagarBanco(const QString& path) {
    if (engine_ != Engine::PostgreSQL) return;
    exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE")
             .arg(quoteIdentifier(esquemaDoArquivo(path))));
}

bool Database::ordenaPorCodigo() {
    if (engine_ != Engine::PostgreSQL) return true;
    QSqlQuery ordem = query(QStringLiteral("SELECT datlocprovider, datcollate FROM pg_database "
                                           "WHERE datname = current_database()"));
    if (!proximaLinha(ordem) || ordem.value(0).toString() != QLatin1String("c")) return false;
    const QString colacao = ordem.value(1).toString();
    return colacao == QLatin1String("C") || colacao == QLatin1String("POSIX") ||
           colacao.startsWith(QLatin1String("C."));
}

QString Database::attach(const QString& path) {
    const QString alias = esquemaDoArquivo(path);
    if (engine_ == Engine::PostgreSQL) {
        if (!existeEsquema(alias))
            throw DbError(QStringLiteral("o banco de dados %1 (esquema %2) não existe no servidor")
                              .arg(QFileInfo(path).fileName(), alias));
        return alias;
    }
    // ATTACH would make an empty database of a missing file.
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("arquivo não encontrado: %1").arg(path));
    exec(QStringLiteral("ATTACH DATABASE ? AS ") + quoteIdentifier(alias), {path});
    return alias;
}

void Database::detach(const QString& alias) {
    if (engine_ == Engine::PostgreSQL) return;
    exec(QStringLiteral("DETACH DATABASE ") + quoteIdentifier(alias));
}

PlanoConsulta Database::plano(const QString& sql, const QVariantList& params) {
    PlanoConsulta p;
    QStringList linhas;
    if (engine_ == Engine::PostgreSQL) {
        // EXPLAIN cannot be prepared: the values go in as literals the driver escapes. With
        // sequential scans priced out, a table read whole means no index can serve.
        QString texto;
        qsizetype n = 0;
        bool aspas = false;
        for (const QChar c : sql) {
            if (c == u'\'') aspas = !aspas;
            if (c == u'?' && !aspas && n < params.size()) {
                const QVariant& v = params.at(n++);
                QSqlField campo(QString(), v.metaType());
                campo.setValue(v);
                texto += handle().driver()->formatValue(campo);
            } else {
                texto += c;
            }
        }
        exec(QStringLiteral("SET enable_seqscan = off"));
        try {
            linhas = textos(QStringLiteral("EXPLAIN ") + texto);
        } catch (const DbError&) {
            exec(QStringLiteral("RESET enable_seqscan"));
            throw;
        }
        exec(QStringLiteral("RESET enable_seqscan"));
        static const QRegularExpression seq(QStringLiteral("Seq Scan on (\\S+)"));
        static const QRegularExpression indice(QStringLiteral(
            "(?:Index (?:Only )?Scan(?: Backward)? using|Bitmap Index Scan on) (\\S+)"));
        for (const QString& l : linhas) {
            if (auto m = seq.match(l); m.hasMatch()) p.varreduras << nomePlano(m.captured(1));
            if (auto m = indice.match(l); m.hasMatch()) p.indices << nomePlano(m.captured(1));
        }
    } else {
        QSqlQuery q = query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
        while (proximaLinha(q))
            linhas << q.value(3).toString();
        static const QRegularExpression passo(QStringLiteral(
            "^(SCAN|SEARCH) (\\S+)(?: AS \\S+)?(?: USING (?:[A-Z ]*?)INDEX (\\S+))?"));
        for (const QString& l : linhas) {
            const auto m = passo.match(l);
            if (!m.hasMatch() || m.captured(2) == QLatin1String("CONSTANT")) continue;
            if (!m.captured(3).isEmpty())
                p.indices << nomePlano(m.captured(3));
            else if (m.captured(1) == QLatin1String("SCAN") && !l.contains(QLatin1String("USING")))
                p.varreduras << nomePlano(m.captured(2));
        }
    }
    p.texto = linhas.join(QLatin1Char('\n'));
    return p;
}

// The write lock waited for in vain: lock_timeout on the server, the busy timeout on a file.
const QString kOcupado = QStringLiteral(
    "outra máquina está gravando na loja há mais de 15 segundos; nada foi gravado. Tente de "
    "novo em instantes.");

void Database::begin() {
    if (ensaio_) {
        // Nothing is written in a rehearsal: no lock, no transaction.
    } else if (depth_ > 0) {
        exec(QStringLiteral("SAVEPOINT kv%1").arg(depth_));
    } else if (engine_ == Engine::PostgreSQL) {
        // As BEGIN IMMEDIATE on a file: one writer of the database at a time, so a row read to
        // be changed cannot change under the reader.
        exec(QStringLiteral("BEGIN"));
        try {
            exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(current_schema()))")
                     .arg(kChaveTrava));
        } catch (const DbError& e) {
            if (isOpen()) exec(QStringLiteral("ROLLBACK"));
            if (e.message().contains(QLatin1String("lock timeout"))) throw DbError(kOcupado);
            throw;
        }
    } else {
        // Other machines reach a file of the data folder over the network, where SQLite's own
        // locks cannot be trusted: they wait for the lock every writer of the file takes.
        if (travaPorTransacao_) {
            auto trava = std::make_unique<TravaArquivo>(path_, esperaTravaArquivo());
            if (!trava->obtida())
                throw DbError(trava->ocupada()
                                  ? kOcupado
                                  : QStringLiteral("não foi possível travar ") + trava->motivo());
            trava_ = std::move(trava);
        }
        // The outer level takes the write lock at once, so that two copies never deadlock on
        // an upgrade from a read lock.
        try {
            exec(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (const DbError& e) {
            trava_.reset();
            if (e.message().contains(QLatin1String("database is locked"))) throw DbError(kOcupado);
            throw;
        }
    }
    ++depth_;
}

void Database::commit() {
    // On failure the level stays open, so that the Transaction's destructor rolls it back.
    const int level = depth_ - 1;
    if (ensaio_) {
        depth_ = level;
        return;
    }
    // The server ends a transaction that a failed statement broke with a rollback, and calls
    // that a commit: a statement first makes it say so.
    if (level == 0 && engine_ == Engine::PostgreSQL) exec(QStringLiteral("SELECT 1"));
    exec(level == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE kv%1").arg(level));
    depth_ = level;
    if (level == 0) trava_.reset();
}

void Database::rollback() {
    const int level = depth_ - 1;
    depth_ = level;
    if (ensaio_) return;
    // A server session that ended took its transaction with it.
    if (servidor_ && !isOpen()) return;
    if (level == 0) {
        // The file's lock goes with the transaction, whether the rollback ran or not.
        const std::unique_ptr<TravaArquivo> trava = std::move(trava_);
        exec(QStringLiteral("ROLLBACK"));
    } else {
        exec(QStringLiteral("ROLLBACK TO kv%1").arg(level));
        exec(QStringLiteral("RELEASE kv%1").arg(level));
    }
}

AnexoBanco::AnexoBanco(Database& db, const QString& caminho)
    : db_(db), alias_(db.attach(caminho)) {}

AnexoBanco::~AnexoBanco() {
    try {
        db_.detach(alias_);
    } catch (const DbError&) {
        // A detach refused leaves the attachment to the connection's close.
    }
}

QString AnexoBanco::tabela(const QString& nome) const {
    return quoteIdentifier(alias_) + QLatin1Char('.') + quoteIdentifier(nome);
}

EnsaioEsquema::EnsaioEsquema(Database& db) : db_(db) {
    db_.ensaio_ = true;
    db_.ensaioGravaria_ = false;
}

EnsaioEsquema::~EnsaioEsquema() {
    db_.ensaio_ = false;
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

bool copiarBancoLocal(const QString& origem, const QString& destino, QString* erro) {
    Database db;
    if (!db.open(origem)) {
        *erro = db.lastError();
        return false;
    }
    try {
        db.exec(QStringLiteral("VACUUM INTO ?"), {destino});
    } catch (const DbError& e) {
        *erro = e.message();
        return false;
    }
    return true;
}

BancoLocalExclusivo::BancoLocalExclusivo(const QString& caminho)
    : conexao_(QStringLiteral("trava-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao_);
    db.setDatabaseName(caminho);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    if (!db.open()) {
        motivo_ = db.lastError().text();
        return;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
        motivo_ = q.lastError().text();
        return;
    }
    if (!proximaLinha(q) ||
        q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
        motivo_ = QStringLiteral("está em uso por outro programa");
        return;
    }
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) ||
        !q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        motivo_ = q.lastError().text();
        return;
    }
    travado_ = true;
}

BancoLocalExclusivo::~BancoLocalExclusivo() {
    {
        QSqlDatabase db = QSqlDatabase::database(conexao_, false);
        if (travado_) QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao_);
}

bool abrirCriando(Database& db, const QString& caminho, void (*criar)(Database&), QString* erro) {
    if (!db.openShared(caminho, Database::Open::Create)) {
        if (erro) *erro = db.lastError();
        return false;
    }
    try {
        criar(db);
    } catch (const DbError& e) {
        if (erro) *erro = e.message();
        db.close();
        return false;
    }
    return true;
}

} // namespace kv
