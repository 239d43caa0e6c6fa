/*
 * Runs the store's once-a-day upkeep and a few machine chores. manutencaoDiaria first lets
 * testeUmaVezPorDia compare the day kept in a file with the clock, then runs passeDiario if the
 * day is due, and trims old sales figures on a set day of the month. The pass cleans, completes
 * codes, archives orders and photographs the stock, each job failing on its own. Separate routines
 * tell when the database file is worth compacting and compact it, start outside programs, and time
 * a shutdown through two small files.
 */
#include "startup/manutencao_diaria.h"

#include "platform/aplicacao.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "startup/app.h"
#include "startup/preferences.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kv {

namespace {

const QString kFormatoDia = QStringLiteral("dd/MM/yyyy");

QString iso(const QDate& dia) {
    return dia.toString(Qt::ISODate);
}

// A job that fails leaves its own data as it was (each runs in one statement or one
// transaction) and must not keep the others from running.
template <class F> bool tentar(F&& job) {
    try {
        job();
        // Only DbError counts as a failed job; any other exception passes through to the caller.
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void mostrar(const MostrarTitulo& titulo, const QString& texto) {
    // The callback may be empty, in which case the progress texts are simply dropped.
    if (titulo) titulo(texto);
}

// Column name (upper-cased) to the type the snapshot stores it as, of a table of the database
// on either engine.
QHash<QString, QString> tiposColunas(Database& db, const QString& tabela) {
    QHash<QString, QString> tipos;
    // The condition is false for every row, so nothing is read, yet the result still describes the
    // columns and their types.
    const QSqlRecord campos =
        db.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quoteIdentifier(tabela)))
            .record();
    for (int i = 0; i < campos.count(); ++i) {
        QString tipo;
        switch (campos.field(i).metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            tipo = QStringLiteral("INTEGER");
            break;
        case QMetaType::Double:
            tipo = QStringLiteral("REAL");
            break;
        case QMetaType::QByteArray:
            tipo = QStringLiteral("BLOB");
            break;
        default:
            tipo = QStringLiteral("TEXT");
            break;
        }
        tipos.insert(campos.fieldName(i).toUpper(), tipo);
    }
    return tipos;
}

int segundosDoDia(const QDateTime& agora) {
    // Seconds since midnight, 0 to 86399; the count starts over with each day.
    return QTime(0, 0).secsTo(agora.time());
}

QString caminhoOff(const App& app) {
    return app.paths().resolve(QStringLiteral("c:\\tvl\\off.txt"));
}
QString caminhoHh(const App& app) {
    return app.paths().resolve(QStringLiteral("c:\\tvl\\hh.txt"));
}

} // namespace

QString caminhoInventDad(const App& app) {
    return app.paths().data(QStringLiteral("INVENT.DAD"));
}

bool gravarInventDad(const App& app, const QDate& dia) {
    return writeTextFile(caminhoInventDad(app), {dia.toString(kFormatoDia)});
}

// Decides whether the day's jobs are due. A missing file makes them due without a question, on the
// copy that runs them; a file already holding today ends the matter; another day leads to the
// question, and only a yes makes the jobs due.
TesteDiario testeUmaVezPorDia(App& app, const std::function<bool()>& confirmarData) {
    TesteDiario r;
    const QString caminho = caminhoInventDad(app);
    const QDate hoje = app.clock().today();
    // Only the copy that runs the day's jobs records the day as done: a copy started from
    // another drive that answered first would leave the store without the day's pass.
    const bool rodaJobs = app.paths().startedFromDriveC();
    if (!QFileInfo::exists(caminho)) {
        if (rodaJobs) {
            gravarInventDad(app, hoje);
            r.rodar = true;
        }
        return r;
    }
    const QStringList linhas = readTextFile(caminho);
    const QString primeira = linhas.isEmpty() ? QString() : linhas.first().trimmed();
    if (primeira.isEmpty()) {
        gravarInventDad(app, hoje);
        return r;
    }
    // Compared as dates and for equality only: text that is no date reads as an invalid date, and
    // a day after today differs as well, so both lead to the question.
    if (QDate::fromString(primeira, kFormatoDia) == hoje) return r;
    // A copy that may not write the day remembers the yes in the program's state instead, or it
    // would ask again at each call.
    if (!rodaJobs && app.state.dia_confirmado_sem_passe == hoje) return r;
    r.perguntou = true;
    // A no, or no callback at all, leaves the file as it was, so the next call asks again.
    if (confirmarData && confirmarData()) {
        if (rodaJobs) {
            gravarInventDad(app, hoje);
            r.rodar = true;
        } else {
            app.state.dia_confirmado_sem_passe = hoje;
        }
    }
    return r;
}

void limparHistoricoPrecos(Database& db) {
    db.exec(QStringLiteral("DELETE FROM TODOSOSPRECOS WHERE CODIGO IS NULL"));
}

bool iniciarCalculadoraMinimo(App& app, ProcessRunner& processos) {
    // Item 59 switches the calculator on; zero or less leaves it unstarted.
    if (valorInteiro(app.item(59)) <= 0) return false;
    const QString programa = app.paths().resolve(QStringLiteral("C:\\TORVALE\\REPOSIC.EXE"));
    const QFileInfo info(programa);
    if (!info.isFile()) return false;
    // Started in its own folder and not waited for: true says that it was launched, not that it
    // has finished.
    return processos.startDetached(programa, {}, info.absolutePath(), nullptr);
}

void preencherCodigos(Database& db) {
    // The codes are gathered before the first update, so that the query is not walking through
    // PRODUTOS while its rows change.
    QStringList curtos;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE length(COD_PRODUTO) < 12 "
                                "ORDER BY COD_PRODUTO"));
    while (proximaLinha(q))
        curtos << q.value(0).toString();
    // A code whose 12-digit form another product already has stays as it is (codes are
    // unique); it must not keep the others short.
    Transaction t(db);
    for (const QString& codigo : std::as_const(curtos)) {
        const QString cheio = codigo.rightJustified(12, QLatin1Char('0'));
        // Asked inside the transaction, so it also sees the codes filled a moment ago. With "0789"
        // and "789" both present, "0789" comes first and becomes "000000000789"; "789" then finds
        // that code taken and stays short.
        if (db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?"), {cheio})
                .isValid())
            continue;
        db.exec(QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = ? WHERE COD_PRODUTO = ?"),
                {cheio, codigo});
    }
    t.commit();
}

// Moves old orders to the archive table and drops the oldest archived ones. With dias at 30,
// orders dated 30 days ago or earlier are moved, and archived ones dated 210 days ago or earlier
// are deleted. ISO dates sort as text in date order, which is what the comparisons rely on.
void arquivarPedidos(Database& db, const QDate& hoje, int dias) {
    const QDate corte = hoje.addDays(-dias);
    const QDate corteArquivo = corte.addDays(-180);
    Transaction t(db);
    db.exec(
        QStringLiteral(
            "INSERT INTO produtos_clientes_full (DATA_PEDIDO, ID_CLIENTE, PEDIDO_NUMERO, "
            "COD_PRODUTO, DESCRICAO, PRECO_UNITARIO, PRECO_CUSTO, QUANTIDADE, SEQUENCIA, GRUPO, "
            "DEVO_FICOU) SELECT DATA_PEDIDO, ID_CLIENTE, PEDIDO_NUMERO, COD_PRODUTO, DESCRICAO, "
            "PRECO_UNITARIO, PRECO_CUSTO, QUANTIDADE, SEQUENCIA, GRUPO, DEVO_FICOU "
            "FROM produtos_clientes WHERE DATA_PEDIDO <= ? ORDER BY DATA_PEDIDO, ID_CLIENTE"),
        {iso(corte)});
    // Uses the same cut-off as the copy above and the same transaction, so an order is neither
    // lost nor left in both tables.
    db.exec(QStringLiteral("DELETE FROM produtos_clientes WHERE DATA_PEDIDO <= ?"), {iso(corte)});
    db.exec(QStringLiteral("DELETE FROM produtos_clientes_full WHERE DATA_PEDIDO <= ?"),
            {iso(corteArquivo)});
    t.commit();
}

// The product columns a snapshot copies. The list is split at single blanks, so a doubled blank
// would add an empty name; the mixed case does no harm, as names are matched without regard to it.
const QStringList& colunasFoto() {
    static const QStringList colunas =
        QStringLiteral("COD_PRODUTO digito DESCRICAO FORNECEDOR GRUPO UNIDADE situacaotributaria "
                       "ESTOQUEATUAL ESTOQUEMINIMO PRECOCOMPRA PRECOVENDA DESCRICAOABREVIADA "
                       "PROMOCAO PROMOCAOATIVA datapromocao1 datapromocao2 PERCENTUALLUCRO "
                       "ULTPRECOVENDA ULTPRECOCUSTO iniciopromocao fimpromocao PRECOVENDAANTIGO "
                       "precopromocao SALAO DEPOSITO DATACOLETA UNIT1 PRECO1 UNIT2 PRECO2 UNIT3 "
                       "PRECO3 UNIT4 PRECO4 ABC_AGORA DATA_ABC_AGORA")
            .split(QLatin1Char(' '));
    return colunas;
}

// The snapshot table takes each column's type from PRODUTOS, so that every value (money in
// ten-thousandths, quantities, ISO dates) is stored as the product table holds it.
void criarTabelaFoto(Database& mercado, Database& foto) {
    const QHash<QString, QString> tiposProdutos = tiposColunas(mercado, QStringLiteral("PRODUTOS"));
    QStringList colunas;
    // A column PRODUTOS lacks is still created, as TEXT, so the snapshot table has the same
    // columns whatever the product table holds.
    for (const QString& coluna : colunasFoto())
        colunas << quoteIdentifier(coluna) + QLatin1Char(' ') +
                       tiposProdutos.value(coluna.toUpper(), QStringLiteral("TEXT"));
    colunas << QStringLiteral("DATA_DA_COLETA TEXT") << QStringLiteral("HORA_DA_COLETA TEXT");
    Transaction t(foto);
    // Runs at every snapshot; a table already in the file is kept with the columns it has.
    foto.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ESTOQUE (%1)").arg(colunas.join(", ")));
    foto.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ESTOQUE_DATA_GRUPO ON ESTOQUE "
                             "(DATA_DA_COLETA, GRUPO)"));
    t.commit();
}

// One file for each month, shared by the snapshots of its days: any day of March in a year ending
// in 24 gives "0324EST.MDB".
QString caminhoFotoEstoque(const Paths& paths, const QDate& dia) {
    return paths.resolve(QStringLiteral("C:\\TORVALE\\DADOS\\") +
                         dia.toString(QStringLiteral("MMyy")) + QStringLiteral("EST.MDB"));
}

QString caminhoFotoEstoque(const App& app, const QDate& dia) {
    return caminhoFotoEstoque(app.paths(), dia);
}

// Copies the product table into the month's snapshot file under today's date. Returns false when
// the operator keeps the copy already made today, and throws DbError when the file cannot be
// opened or a statement fails.
bool fotografarEstoque(App& app) {
    // Read once, so that the rows of a snapshot share one day and one hour even if the copying
    // runs past midnight.
    const QDateTime agora = app.clock().now();
    const QDate hoje = agora.date();
    Database& db = app.mercado();
    const QHash<QString, QString> tiposProdutos = tiposColunas(db, QStringLiteral("PRODUTOS"));

    const QString caminho = caminhoFotoEstoque(app, hoje);
    // SQLite creates a missing file but not its folder.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    Database foto;
    if (!foto.open(caminho, Database::Open::Create)) throw DbError(foto.lastError());
    criarTabelaFoto(db, foto);

    const bool jaCopiado =
        foto.scalar(QStringLiteral("SELECT 1 FROM ESTOQUE WHERE DATA_DA_COLETA = ? LIMIT 1"),
                    {iso(hoje)})
            .isValid();
    // The question comes up only when today already has rows; declining it leaves them untouched.
    if (jaCopiado &&
        !app.dialogs().ask(QStringLiteral("ATENÇÃO, JÁ FOI COPIADO O ESTOQUE PARA O DIA ") +
                               hoje.toString(kFormatoDia) +
                               QStringLiteral(", DESEJA SUBSTITUIR ESTE ESTOQUE PELO ESTOQUE "
                                              "DO DIA DE HOJE? "),
                           QStringLiteral("ATENÇÃO"), Dialogs::Icon::Critical, Dialogs::Answer::No))
        return false;

    // The columns both tables have: a snapshot database made by an older version keeps its
    // columns, and a product table without one of them leaves it empty.
    const QStringList colunasFotoGravada = foto.columns(QStringLiteral("ESTOQUE"));
    QStringList destino, origem;
    // Both lists grow together, so position i of the SELECT feeds position i of the INSERT.
    for (const QString& coluna : colunasFoto()) {
        if (tiposProdutos.contains(coluna.toUpper()) &&
            colunasFotoGravada.contains(coluna, Qt::CaseInsensitive)) {
            destino << quoteIdentifier(coluna);
            origem << quoteIdentifier(coluna);
        }
    }
    // Taken before the two stamp columns are added, so it counts only the product columns. With 3
    // shared columns n is 3: values 0 to 2 come from the product, 3 is the day and 4 the hour.
    const int n = destino.size();
    destino << QStringLiteral("DATA_DA_COLETA") << QStringLiteral("HORA_DA_COLETA");
    QStringList marcas;
    for (int i = 0; i < destino.size(); ++i)
        marcas << QStringLiteral("?");

    // The day's rows are replaced whole or not at all.
    Transaction t(foto);
    if (jaCopiado)
        foto.exec(QStringLiteral("DELETE FROM ESTOQUE WHERE DATA_DA_COLETA = ?"), {iso(hoje)});
    // Prepared once and run again for each product with new values; the placeholders match destino
    // in number and order.
    QSqlQuery inserir = foto.prepare(QStringLiteral("INSERT INTO ESTOQUE (%1) VALUES (%2)")
                                         .arg(destino.join(", "), marcas.join(", ")));
    const QString dia = iso(hoje);
    const QString hora = agora.time().toString(QStringLiteral("HH:mm:ss"));
    QSqlQuery produtos = db.query(QStringLiteral("SELECT %1 FROM PRODUTOS").arg(origem.join(", ")));
    while (proximaLinha(produtos)) {
        for (int i = 0; i < n; ++i)
            inserir.bindValue(i, produtos.value(i));
        inserir.bindValue(n, dia);
        inserir.bindValue(n + 1, hora);
        runPrepared(inserir);
    }
    t.commit();
    return true;
}

// Runs the day's jobs and returns true when it has gone through them, even if some failed, since
// their results are not kept. False means only that this copy was not started from drive C.
bool passeDiario(App& app, ProcessRunner& processos, const MostrarTitulo& titulo) {
    if (!app.paths().startedFromDriveC()) return false;
    const RunState& s = app.state;
    if (s.itemSim(11)) {
        mostrar(titulo, valorInteiro(s.item(59)) > 0
                            ? QStringLiteral("AGUARDE O RECÁLCULO DA QUANTIDADE MÍNIMA E O AJUSTE "
                                             "DIÁRIO DO ESTOQUE")
                            : QStringLiteral("AGUARDE O AJUSTE DIÁRIO DO ESTOQUE"));
        tentar([&] { limparHistoricoPrecos(app.mercado()); });
        iniciarCalculadoraMinimo(app, processos);
        mostrar(titulo, {});
        // Comes before the snapshot below, so that the day's copy already holds the completed
        // codes.
        tentar([&] { preencherCodigos(app.mercado()); });
    }
    // The archive needs only its own items: its cut-off comes from item 48 whatever item 11 says.
    // Item 48 must be a number of days: blank, a text or a number below 1 would move every
    // order, today's included, so the archiving waits for the item to be set.
    if (s.item(65) == QLatin1String("S")) {
        const int dias = valorInteiro(s.item(48));
        if (dias >= 1)
            tentar([&] { arquivarPedidos(app.mercado(), app.clock().today(), dias); });
        else
            registrarErroSemJanela(
                QStringLiteral("arquivamento dos pedidos"),
                QStringLiteral("o item 48 (\"%1\") não é um número de dias; os pedidos não "
                               "foram arquivados.")
                    .arg(s.item(48)));
    }
    mostrar(titulo, QStringLiteral("AJUSTANDO HISTÓRICO DO ESTOQUE, AGUARDE..."));
    tentar([&] { fotografarEstoque(app); });
    mostrar(titulo, {});
    return true;
}

// Item 81 is a day of the month, and zero or less turns the trim off. A value of 31 matches only
// in months that have 31 days.
bool diaDeAparar(const App& app) {
    const int dia = valorInteiro(app.item(81));
    return dia > 0 && dia == app.clock().today().day();
}

void aparaDesempenho(App& app) {
    const QString valor = ler_padronizacao(app, QStringLiteral("GRID_VENDIDOS"));
    // A missing, non-numeric or non-positive setting is put back to 20; a value of 1 or more is
    // kept.
    if (valorInteiro(valor) < 1)
        gravar_padronizacao(app, QStringLiteral("GRID_VENDIDOS"), QStringLiteral("20"));
    // Strictly earlier: a row dated exactly 365 days ago stays.
    app.mercado().exec(QStringLiteral("DELETE FROM DESEMPENHO WHERE DATA < ?"),
                       {iso(app.clock().today().addDays(-365))});
}

namespace {

QString marcadorCompactacao(const App& app) {
    return app.paths().data(QStringLiteral("CompacNecessaria.txt"));
}

// What a compaction of the file would win back, when the main database is open on it.
std::optional<qint64> ganhoDaCompactacao(Database& db, const QFileInfo& arquivo) {
    // The gain is asked of the open connection, so it means something only if that connection is
    // on this very file. No value means "unknown", which the caller treats differently from a
    // small gain.
    if (!db.isOpen() || QFileInfo(db.path()).absoluteFilePath() != arquivo.absoluteFilePath())
        return std::nullopt;
    try {
        return db.espacoRecuperavel();
    } catch (const DbError&) {
        return std::nullopt;
    }
}

} // namespace

// Asks, runs the pass and then trims, in that order. The trim hangs on the question having been
// asked, so a second start on a day already recorded does not trim again.
ResultadoManutencao manutencaoDiaria(App& app, ProcessRunner& processos,
                                     const std::function<bool()>& confirmarData,
                                     const MostrarTitulo& titulo) {
    ResultadoManutencao r;
    const TesteDiario teste = testeUmaVezPorDia(app, confirmarData);
    r.perguntou = teste.perguntou;
    if (teste.rodar) r.passeRodou = passeDiario(app, processos, titulo);
    // The trim follows the question whatever its answer, but not a clock the operator has just
    // called wrong: it would cut the sales history at a wrong day.
    const bool dataErrada = teste.perguntou && app.state.resposta_sim_nao == kRespostaDataErrada;
    if (teste.perguntou && !dataErrada && diaDeAparar(app)) {
        mostrar(titulo, QStringLiteral("INCREMENTANDO O DESEMPENHO PARA A IMPORTAÇÃO, AGUARDE..."));
        r.aparou = tentar([&] { aparaDesempenho(app); });
        mostrar(titulo, {});
    }
    return r;
}

// True when the database file is above the limit and compacting it seems worthwhile; it then also
// leaves a marker file, which compactarBanco removes.
bool verificarTamanhoBanco(App& app) {
    if (!app.paths().startedFromDriveC()) return false;
    const QFileInfo banco(app.paths().data(QStringLiteral("MERCADO.mdb")));
    // The server reclaims its space by itself; a file left in the data folder is not the
    // store's database then.
    if (lerServidorBanco(banco.absolutePath())) return false;
    if (!banco.isFile() || banco.size() <= kLimiteBancoBytes) return false;
    // Only a known gain below the minimum stops the warning; when the gain could not be measured,
    // the size alone decides.
    if (const auto ganho = ganhoDaCompactacao(app.mercado(), banco);
        ganho && *ganho < kGanhoMinimoCompactacao)
        return false;
    QFile marcador(marcadorCompactacao(app));
    marcador.open(QIODevice::WriteOnly | QIODevice::Truncate);
    return true;
}

ResultadoCompactacao compactarBanco(App& app) {
    Database& db = app.mercado();
    const QString caminho = app.paths().data(QStringLiteral("MERCADO.mdb"));
    // Measured before compacting, as the old size cannot be had afterwards.
    const qint64 antes = QFileInfo(caminho).size();
    // Whole MiB, cut and not rounded: a file of 1.9 MiB shows as 1.
    const auto mib = [](qint64 bytes) { return QString::number(bytes / (1024 * 1024)); };
    try {
        db.compactar();
    } catch (const DbError& e) {
        return {false,
                QStringLiteral("O banco de dados não pôde ser otimizado agora (%1). Feche o "
                               "programa nos outros computadores e as outras janelas deste, e "
                               "clique em Sim de novo na próxima vez que o aviso aparecer.")
                    .arg(e.message())};
    }
    // Reached only after success; a failed compaction returns above and keeps the marker.
    QFile::remove(marcadorCompactacao(app));
    const qint64 depois = QFileInfo(caminho).size();
    QString mensagem = QStringLiteral("O banco de dados foi otimizado: tinha %1 MiB, tem agora "
                                      "%2 MiB.")
                           .arg(mib(antes), mib(depois));
    if (depois > kLimiteBancoBytes)
        mensagem += QStringLiteral(" Ele continua acima de %1 MiB com os dados que guarda; o aviso "
                                   "só volta quando houver espaço a recuperar.")
                        .arg(mib(kLimiteBancoBytes));
    return {true, mensagem};
}

QString caminhoIniSistema(const App& app) {
    return app.paths().resolve(QStringLiteral("C:\\TVL\\KAVRON.INI"));
}

QString comandoDesligar(const App& app) {
    return ler_ini(QStringLiteral("SISTEMA"), QStringLiteral("DESLIGAR"), caminhoIniSistema(app))
        .trimmed();
}

bool executarComando(ProcessRunner& processos, const QString& comando) {
    // Splits at blanks but keeps quoted parts whole: "my calc" -x, with the quotes, gives the
    // program my calc and one argument. No shell is involved, so pipes and variables have no
    // effect. A blank command gives no parts and returns false.
    QStringList partes = QProcess::splitCommand(comando);
    if (partes.isEmpty()) return false;
    const QString programa = partes.takeFirst();
    return processos.startDetached(programa, partes, QString(), nullptr);
}

void abrirCalculadora(App& app, ProcessRunner& processos, const QString& titulo) {
    QString comando =
        ler_ini(QStringLiteral("SISTEMA"), QStringLiteral("CALCULADORA"), caminhoIniSistema(app))
            .trimmed();
    // With nothing set in the INI file, the GNOME calculator is tried.
    if (comando.isEmpty()) comando = QStringLiteral("gnome-calculator");
    if (!executarComando(processos, comando))
        app.dialogs().warning(QStringLiteral("Não foi possível abrir a calculadora: ") + comando,
                              titulo);
}

// Writes the present second of the day to hh.txt, but only while off.txt exists; horaDeDesligar
// measures its wait from that number.
bool anotarDesligamento(App& app) {
    if (!QFileInfo::exists(caminhoOff(app))) return false;
    return writeTextFile(caminhoHh(app), {QString::number(segundosDoDia(app.clock().now()))});
}

bool horaDeDesligar(App& app) {
    const QString hh = caminhoHh(app);
    if (!QFileInfo::exists(hh) || !QFileInfo::exists(caminhoOff(app))) return false;
    const QStringList linhas = readTextFile(hh);
    // An empty file counts as second 0, midnight.
    const int anotado = linhas.isEmpty() ? 0 : valorInteiro(linhas.first());
    // More than 600 seconds must have passed: noted at 36000, the answer is still false at 36600
    // and true from 36601.
    if (segundosDoDia(app.clock().now()) <= anotado + 600) return false;
    // Removing the note makes the true answer come once; another needs anotarDesligamento to write
    // it again.
    QFile::remove(hh);
    return true;
}

} // namespace kv
