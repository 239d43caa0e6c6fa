/*
 * Moves a store's SQLite files onto a PostgreSQL server and checks the copy before the store
 * switches over. moverLojaParaServidor first refuses the cases it could not undo cleanly, then
 * takes one database at a time through copiarBanco, which makes the tables, inserts the rows and
 * returns a count and checksum taken from the file. The same figures are computed again from the
 * committed server rows and compared. The source files stay open and locked until the last
 * database has passed; then they are renamed, and the connection file is written last. Once
 * copying has begun, a failure ends in one undo step.
 */
#include "setup/mudanca.h"

#include "platform/files.h"
#include "platform/insercao_lotes.h"
#include "setup/bancos_loja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <list>
#include <optional>
#include <vector>

namespace kv {

namespace {

// The rows of a table and the sum, modulo 2^64, of a hash of each row: the same on both sides
// when every row crossed whole, whatever order the engines return them in.
struct ResumoTabela {
    qint64 linhas = 0;
    // Unsigned addition wraps and does not depend on order; unlike XOR, it does not let two
    // identical rows cancel each other out.
    quint64 soma = 0;
    bool operator==(const ResumoTabela&) const = default;
};

// 64-bit FNV-1a.
void misturar(quint64& hash, const QByteArray& bytes) {
    // The hash is updated in place, so successive calls continue one byte sequence; the caller
    // supplies the starting value. The cast keeps a byte such as 0xC3 from being sign-extended
    // into the upper bits where char is signed.
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
}

// A value as the same bytes on both engines: integers in decimal, doubles with 17 significant
// digits (enough to tell any two apart), text in UTF-8.
QByteArray normalizar(const QVariant& valor) {
    switch (valor.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // A boolean true becomes "1", so a flag hashes alike whether the engine returns it as a
        // boolean or as an integer.
        return QByteArray::number(valor.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        // The 'g' format drops trailing zeros: 2.0 gives "2", the same bytes as the integer 2,
        // while 0.1 gives "0.10000000000000001".
        return QByteArray::number(valor.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return valor.toByteArray();
    default:
        return valor.toString().toUtf8();
    }
}

// Each value goes in with its length, so that ("ab", "c") and ("a", "bc") differ; NULL has a
// mark no length starts with, so that it differs from the empty text.
void somarLinha(ResumoTabela& resumo, const QSqlQuery& linha, int colunas) {
    // For the values "ab" and "c" the hashed bytes are "2:ab1:c", for "a" and "bc" they are
    // "1:a2:bc". An empty text gives "0:" and a NULL gives "N;". Changing this layout is harmless
    // only because both sides are summed by this same function.
    quint64 hash = 14695981039346656037ULL;
    for (int i = 0; i < colunas; ++i) {
        if (linha.isNull(i)) {
            misturar(hash, QByteArrayLiteral("N;"));
            continue;
        }
        const QByteArray valor = normalizar(linha.value(i));
        misturar(hash, QByteArray::number(valor.size()) + ':');
        misturar(hash, valor);
    }
    ++resumo.linhas;
    resumo.soma += hash;
}

// The column order of the result is the order of `colunas`. The row hash depends on that order, so
// the file and the server must be read with the same list.
QString selecionar(const QString& tabela, const QStringList& colunas) {
    QStringList nomes;
    for (const QString& c : colunas)
        nomes << quoteIdentifier(c);
    return QStringLiteral("SELECT %1 FROM %2")
        .arg(nomes.join(QStringLiteral(", ")), quoteIdentifier(tabela));
}

// Reads the rows back from `db` instead of relying on what was sent, so a value changed while
// being stored shows up in the sum. Columns outside `colunas` do not take part, such as those only
// the server's table has.
ResumoTabela resumir(Database& db, const QString& tabela, const QStringList& colunas) {
    ResumoTabela resumo;
    QSqlQuery linhas = db.stream(selecionar(tabela, colunas));
    while (proximaLinha(linhas))
        somarLinha(resumo, linhas, int(colunas.size()));
    return resumo;
}

// A table the store's schema functions do not make, as the file declares it.
void criarTabela(Database& servidor, const QString& tabela, const DefinicaoTabela& definicao) {
    const QList<DefinicaoTabela::Coluna>& colunas = definicao.colunas;
    QStringList chave;
    // `chave` holds a column's 1-based place in the primary key, which may differ from its place
    // in the table. With A at 2 and B at 1 the key becomes (B, A); the loop ends at the first
    // place no column has.
    for (int posicao = 1;; ++posicao) {
        const auto c = std::find_if(
            colunas.begin(), colunas.end(),
            [posicao](const DefinicaoTabela::Coluna& c) { return c.chave == posicao; });
        if (c == colunas.end()) break;
        chave << quoteIdentifier(c->nome);
    }
    // A numbered column carries its PRIMARY KEY in its own definition, so the table-level clause
    // below must be left out: a table can have only one primary key.
    const bool numerada = std::any_of(colunas.begin(), colunas.end(),
                                      [](const DefinicaoTabela::Coluna& c) { return c.numerada; });
    QStringList definicoes;
    for (const DefinicaoTabela::Coluna& c : colunas) {
        QString d = quoteIdentifier(c.nome) + QLatin1Char(' ') +
                    (c.numerada ? QStringLiteral("INTEGER PRIMARY KEY") : c.tipo);
        if (c.naoNulo && !c.numerada) d += QStringLiteral(" NOT NULL");
        // The default is appended as the SQL text the file declares, without quoting or
        // conversion.
        if (!c.padrao.isEmpty()) d += QStringLiteral(" DEFAULT ") + c.padrao;
        definicoes << d;
    }
    if (!chave.isEmpty() && !numerada)
        definicoes << QStringLiteral("PRIMARY KEY (%1)").arg(chave.join(QStringLiteral(", ")));
    servidor.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                      .arg(quoteIdentifier(tabela), definicoes.join(QStringLiteral(", "))));

    // UNIQUE constraints by their columns; the other indexes as the file's schema writes them,
    // less the NOCASE collation older files still carry.
    for (int i = 0; i < definicao.unicas.size(); ++i) {
        // The index is named after the table and its position, counted from 1: the second
        // constraint of a table T becomes "T_unica2".
        QStringList nomes;
        for (const QString& c : definicao.unicas.at(i))
            nomes << quoteIdentifier(c);
        servidor.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                          .arg(quoteIdentifier(QStringLiteral("%1_unica%2").arg(tabela).arg(i + 1)),
                               quoteIdentifier(tabela), nomes.join(QStringLiteral(", "))));
    }
    static const QRegularExpression nocase(QStringLiteral("\\s+COLLATE\\s+NOCASE\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // `sql` is a copy because remove() edits the string in place; "(NOME COLLATE NOCASE)" becomes
    // "(NOME)", and the definition itself stays unchanged.
    for (QString sql : definicao.indices)
        servidor.exec(sql.remove(nocase));
}

// Inserts the file's rows and sums them in the same pass, so the result describes what was read
// from the file, not what the server stored; resumir supplies the other half of the comparison.
// The row count is queried before the rows are read, and the caller's lock on the file keeps the
// two in agreement.
ResumoTabela copiarLinhas(Database& arquivo, Database& servidor, const QString& tabela,
                          const QStringList& colunas) {
    QStringList nomes, marcas;
    for (const QString& c : colunas) {
        nomes << quoteIdentifier(c);
        marcas << QStringLiteral("?");
    }
    InsercaoEmLotes insert(
        servidor,
        QStringLiteral("INSERT INTO %1 (%2) VALUES ")
            .arg(quoteIdentifier(tabela), nomes.join(QStringLiteral(", "))),
        QStringLiteral("(%1)").arg(marcas.join(QStringLiteral(", "))), int(colunas.size()),
        arquivo.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(tabela)))
            .toLongLong());
    ResumoTabela resumo;
    QSqlQuery linhas = arquivo.query(selecionar(tabela, colunas));
    while (proximaLinha(linhas)) {
        // Values go in one by one, in the order of the column list, exactly as many per row as
        // there are markers. A NULL is passed as an invalid QVariant, without the column's type.
        for (int i = 0; i < colunas.size(); ++i)
            insert.valor(linhas.isNull(i) ? QVariant() : linhas.value(i));
        somarLinha(resumo, linhas, int(colunas.size()));
    }
    return resumo;
}

// The figures are those of the file. The names are kept with them so that the server's table is
// read back with the same columns in the same order.
struct TabelaCopiada {
    QString nome;
    QStringList colunas;
    ResumoTabela resumo;
};

// The database file into its schema on the server, in one transaction: the store's own tables
// first, then whatever else the file holds, then every row, and the engine's key numbering
// past the keys copied.
std::vector<TabelaCopiada> copiarBanco(Database& arquivo, Database& servidor,
                                       void (*criarEsquema)(Database&)) {
    std::vector<TabelaCopiada> copiadas;
    Transaction t(servidor);
    // The store's own schema has to come first: the loop below then finds those tables present and
    // only fills them, and criarTabela is left with the tables the schema does not know.
    criarEsquema(servidor);
    for (const QString& tabela : arquivo.tables()) {
        try {
            const DefinicaoTabela definicao = arquivo.definicao(tabela);
            QStringList nomes;
            for (const DefinicaoTabela::Coluna& c : definicao.colunas)
                nomes << c.nome;
            if (!servidor.tableExists(tabela)) {
                criarTabela(servidor, tabela, definicao);
            } else {
                // The server's table may lack a column the file has, and the INSERT names every
                // column of the file. Names are compared without regard to case, so a difference
                // in case alone does not add a second column. An added column gets only its type,
                // not its default or NOT NULL.
                const QStringList existentes = servidor.columns(tabela);
                for (const DefinicaoTabela::Coluna& c : definicao.colunas) {
                    if (!existentes.contains(c.nome, Qt::CaseInsensitive))
                        servidor.addColumn(tabela, c.nome, c.tipo);
                }
                // The file's rows take the place of those a new table starts with.
                servidor.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(tabela)));
            }
            copiadas.push_back({tabela, nomes, copiarLinhas(arquivo, servidor, tabela, nomes)});
        } catch (const DbError& e) {
            // Thrown again with the table's name in front, since the engine's message alone may
            // not tell which table failed. It leaves before commit().
            throw DbError(QStringLiteral("tabela %1: %2").arg(tabela, e.message()));
        }
    }
    // The rows were inserted with their existing keys, which does not advance a PostgreSQL
    // sequence; without this step a later generated key could repeat a copied one.
    servidor.renumerarChaves();
    t.commit();
    return copiadas;
}

// A shared database file of the store while it moves: locked against writers until the
// copy is checked.
struct Origem {
    QString caminho;
    Database arquivo;
    // Declared after `arquivo` so that it is destroyed first: the transaction ends while its
    // database is still open.
    std::optional<Transaction> trava;
};

} // namespace

bool moverLojaParaServidor(const QString& programFolder, const ServidorBanco& servidor,
                           QString* erro, ResultadoMudanca* resultado) {
    const auto falhar = [erro](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    const Paths paths(programFolder, programFolder);
    const QString mercado = paths.data(QStringLiteral("MERCADO.mdb"));
    const QString pastaDados = QFileInfo(mercado).absolutePath();
    const QString loja = QDir::toNativeSeparators(programFolder);
    const QString onde = descreverServidor(servidor);
    // This test comes before the one for the main file, because after a move that file has been
    // renamed and the folder would otherwise be reported as having no store.
    if (const auto atual = lerServidorBanco(pastaDados))
        return falhar(QStringLiteral("A loja de %1 já está no servidor %2: uma loja não é movida "
                                     "duas vezes.")
                          .arg(loja, descreverServidor(*atual)));
    if (!QFileInfo(mercado).isFile())
        return falhar(QStringLiteral("Não há loja em %1: falta %2.")
                          .arg(loja, QDir::toNativeSeparators(mercado)));
    QStringList caminhos;
    for (const BancoCompartilhado& banco : bancosCompartilhados()) {
        caminhos << paths.data(QString::fromLatin1(banco.arquivo));
        // The names set aside later are tested now, for example "MERCADO.mdb.no-servidor-wal".
        // QFile::rename does not overwrite, so a leftover would otherwise stop the move only after
        // the whole copy.
        for (const char* sufixo : kSufixosSqlite) {
            const QString aparte =
                caminhos.last() + QLatin1String(kSufixoForaDoServidor) + QLatin1String(sufixo);
            if (QFile::exists(aparte))
                return falhar(QStringLiteral("%1 já existe: a loja de %2 não foi movida.")
                                  .arg(QDir::toNativeSeparators(aparte), loja));
        }
    }

    Database admin;
    if (!abrirServidor(admin, servidor, pastaDados, erro)) return false;
    // Every schema is checked before the first is created. The undo step drops the schemas of all
    // these paths, so none of them may have held another store's data when the move began.
    for (const QString& caminho : caminhos) {
        if (admin.temBanco(caminho))
            return falhar(QStringLiteral("O servidor %1 já guarda uma loja (esquema %2): a loja "
                                         "de %3 não foi movida.")
                              .arg(onde, esquemaDoArquivo(caminho), loja));
    }

    ResultadoMudanca feito;
    // A std::list does not relocate its elements, so each open transaction keeps referring to a
    // Database that stays in place while more files are added.
    std::list<Origem> origens;
    QString arquivoAtual;
    bool copiado = true;
    try {
        // `caminhos` was filled by walking bancosCompartilhados(), so index n means the same
        // database in both. A mismatch clears `copiado` in the inner loop, and this condition then
        // stops the outer one.
        for (qsizetype n = 0; n < caminhos.size() && copiado; ++n) {
            const QString& caminho = caminhos.at(n);
            arquivoAtual = QFileInfo(caminho).fileName();
            Database destino;
            if (!destino.openServer(servidor, esquemaDoArquivo(caminho), caminho,
                                    Database::Open::Create)) {
                copiado = falhar(destino.lastError());
                break;
            }
            const auto criarEsquema = bancosCompartilhados()[n].criarEsquema;
            if (!QFileInfo(caminho).isFile()) {
                // A database this store has not made yet starts empty on the server.
                Transaction t(destino);
                criarEsquema(destino);
                t.commit();
                continue;
            }
            // The entry outlives this iteration: the file remains locked while the following
            // databases are copied, so none of them changes after its check.
            Origem& origem = origens.emplace_back();
            origem.caminho = caminho;
            if (!origem.arquivo.open(caminho)) {
                copiado = falhar(origem.arquivo.lastError());
                break;
            }
            origem.trava.emplace(origem.arquivo);
            for (const TabelaCopiada& t : copiarBanco(origem.arquivo, destino, criarEsquema)) {
                // copiarBanco has already committed, so this reads the stored rows. The count is
                // compared first because it gives the more precise message; equal counts with
                // different sums mean altered contents.
                const ResumoTabela noServidor = resumir(destino, t.nome, t.colunas);
                if (noServidor.linhas != t.resumo.linhas)
                    copiado = falhar(QStringLiteral("Não foi possível mover %1 para o servidor %2: "
                                                    "a tabela %3 tem %4 linhas no arquivo e %5 no "
                                                    "servidor.")
                                         .arg(arquivoAtual, onde, t.nome)
                                         .arg(t.resumo.linhas)
                                         .arg(noServidor.linhas));
                else if (noServidor.soma != t.resumo.soma)
                    copiado = falhar(QStringLiteral("Não foi possível mover %1 para o servidor %2: "
                                                    "as linhas da tabela %3 diferem no servidor.")
                                         .arg(arquivoAtual, onde, t.nome));
                if (!copiado) break;
                ++feito.tabelas;
                feito.linhas += t.resumo.linhas;
            }
        }
    } catch (const DbError& e) {
        copiado = falhar(QStringLiteral("Não foi possível mover %1 para o servidor %2: %3")
                             .arg(arquivoAtual, onde, e.message()));
    }
    // Closing the files folds their write-ahead logs back into them.
    origens.clear();

    // Pairs of old and new name, in the order the renames succeeded.
    QList<std::pair<QString, QString>> renomeados;
    // The reason must be set before this is called, since it reports nothing itself. Renames are
    // reverted newest first, then the schemas are dropped; it returns false so that callers can
    // return its result directly.
    const auto desfazer = [&] {
        for (auto r = renomeados.crbegin(); r != renomeados.crend(); ++r)
            QFile::rename(r->second, r->first);
        try {
            for (const QString& caminho : caminhos)
                admin.apagarBanco(caminho);
        } catch (const DbError&) {
            // The server went away: a new attempt finds the schemas and says so.
        }
        return false;
    };
    if (!copiado) return desfazer();
    for (const QString& caminho : caminhos) {
        for (const char* sufixo : kSufixosSqlite) {
            const QString de = caminho + QLatin1String(sufixo);
            // The side files exist only in some cases, so a missing one is skipped and never
            // enters the undo list.
            if (!QFile::exists(de)) continue;
            const QString para =
                caminho + QLatin1String(kSufixoForaDoServidor) + QLatin1String(sufixo);
            if (!QFile::rename(de, para)) {
                falhar(QStringLiteral("Não foi possível renomear %1: a loja de %2 não foi movida.")
                           .arg(QDir::toNativeSeparators(de), loja));
                return desfazer();
            }
            renomeados.append({de, para});
        }
    }
    // Written last because its presence is what marks the store as being on the server. If writing
    // fails, a partial file must go too, or the next attempt would be refused as already moved.
    if (!gravarServidorBanco(pastaDados, servidor)) {
        QFile::remove(QDir(pastaDados).filePath(QLatin1String(kArquivoServidor)));
        falhar(
            QStringLiteral("Não foi possível gravar %1 em %2: a loja de %3 não foi movida.")
                .arg(QLatin1String(kArquivoServidor), QDir::toNativeSeparators(pastaDados), loja));
        return desfazer();
    }
    if (resultado) *resultado = feito;
    return true;
}

} // namespace kv
