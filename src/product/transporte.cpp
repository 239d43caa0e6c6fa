/*
 * Moves the rows of PRODUTOS between the main database and a transport file. Both directions pair
 * columns by upper-cased name into two parallel lists, destino and origem, where position i is
 * also placeholder i and result column i; reordering one list alone would put values in wrong
 * columns. Exporting empties and refills the file's table, while importing converts values to the
 * main column's type, inserts or updates, and has the rules checked before the commit. A DbError
 * raised while rows move becomes an ErroTransporte with the current linha and codigo.
 */
#include "product/transporte.h"

#include "platform/db.h"
#include "product/regras_produto.h"
#include "product/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <optional>
#include <vector>

namespace kv {

namespace {

const QString kTabelaProdutos = QStringLiteral("PRODUTOS");
// The import compares it with upper-cased names, so it must stay in upper case.
const QString kColunaCodigoProduto = QStringLiteral("COD_PRODUTO");

// Keeps the order given, so that a column list lines up with the placeholders of marcadores: 3
// columns go with "?, ?, ?".
QString listaColunas(const QStringList& colunas) {
    QStringList q;
    for (const QString& c : colunas)
        q << quoteIdentifier(c);
    return q.join(QStringLiteral(", "));
}

QString marcadores(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The main column of each name, whatever its letter case (the server keeps names in lower case).
QHash<QString, QString> porNome(const QStringList& colunas) {
    // cod_produto is found under COD_PRODUTO, with its own spelling as the value. Of two names
    // that differ only in case the later one stays.
    QHash<QString, QString> nomes;
    for (const QString& c : colunas)
        nomes.insert(c.toUpper(), c);
    return nomes;
}

// Opens caminho but names arquivo in the errors: the import opens a temporary copy, and the
// operator must read the name of the file chosen.
void abrirTransporte(Database& db, const QString& caminho, const QString& arquivo) {
    if (!db.open(caminho)) throw ErroTransporte(arquivo, db.lastError());
    if (!db.tableExists(kTabelaProdutos))
        throw ErroTransporte(arquivo, QStringLiteral("o arquivo não tem a tabela PRODUTOS"));
}

// What a main column holds, so that a value of the transport file, whose columns SQLite does
// not hold to their types, is stored as that type or refused.
enum class Tipo { Inteiro, Real, Texto };

// Types not listed, dates among them, count as text, for which converter refuses only byte arrays.
Tipo tipoDe(const QSqlField& campo) {
    switch (campo.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return Tipo::Inteiro;
    case QMetaType::Double:
    case QMetaType::Float:
        return Tipo::Real;
    default:
        return Tipo::Texto;
    }
}

bool numerico(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The value as the main column stores it; an invalid QVariant when it cannot be.
std::optional<QVariant> converter(const QVariant& v, Tipo tipo) {
    // NULL passes as an invalid QVariant, which is an accepted result; a refusal is nullopt, which
    // the import turns into an error naming the column.
    if (v.isNull()) return QVariant();
    if (v.metaType().id() == QMetaType::QByteArray) return std::nullopt;
    const bool texto = !numerico(v);
    // A file made by other tools may hold an empty text where a number is missing.
    if (texto && tipo != Tipo::Texto && v.toString().trimmed().isEmpty()) return QVariant();
    bool ok = false;
    switch (tipo) {
    case Tipo::Inteiro: {
        if (texto) {
            const qlonglong n = v.toString().trimmed().toLongLong(&ok);
            if (ok) return QVariant(n);
            return std::nullopt;
        }
        const double d = v.toDouble();
        // The round trip through qlonglong refuses fractions instead of cutting them: 12.0 is
        // stored as 12, but 12.5 becomes 12 and differs.
        if (d != double(qlonglong(d))) return std::nullopt;
        return QVariant(qlonglong(d));
    }
    case Tipo::Real: {
        const double d = texto ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok) return std::nullopt;
        return QVariant(d);
    }
    case Tipo::Texto:
        return QVariant(v.toString());
    }
    return std::nullopt;
}

} // namespace

// The base class is built first, so descricao_ is read for what() before it is moved into the
// member.
ErroTransporte::ErroTransporte(QString arquivo_, QString descricao_, qint64 linha_, QString codigo_)
    : std::runtime_error(descricao_.toStdString()), arquivo(std::move(arquivo_)),
      descricao(std::move(descricao_)), linha(linha_), codigo(std::move(codigo_)) {}

QString ErroTransporte::mensagem() const {
    QString texto = QStringLiteral("Ocorreu o erro: %1\nArquivo: %2").arg(descricao, arquivo);
    // Row 7 of product 000123 adds "Linha 7, produto 000123"; with linha 0 no row is named.
    if (linha > 0) texto += QStringLiteral("\nLinha %1").arg(linha);
    if (!codigo.isEmpty()) texto += QStringLiteral(", produto ") + codigo;
    return texto + QStringLiteral("\nNada foi gravado.");
}

qint64 exportarProdutos(Database& mercado, const QString& arquivo, const QString& modelo,
                        const ContagemTransporte& contagem) {
    if (!QFileInfo::exists(arquivo)) {
        if (QFileInfo::exists(modelo)) {
            if (!QFile::copy(modelo, arquivo))
                throw ErroTransporte(arquivo, QStringLiteral("não foi possível copiar %1")
                                                  .arg(QDir::toNativeSeparators(modelo)));
        } else {
            // novo ends with this block, before transporte opens the same file. Its DbError is
            // caught here because the try below has not begun.
            Database novo;
            if (!novo.open(arquivo, Database::Open::Create))
                throw ErroTransporte(arquivo, novo.lastError());
            try {
                criarEsquemaProdutos(novo);
            } catch (const DbError& e) {
                throw ErroTransporte(arquivo, e.message());
            }
        }
    }
    Database transporte;
    abrirTransporte(transporte, arquivo, arquivo);
    qint64 linha = 0;
    QString codigo;
    try {
        const qint64 total =
            mercado.scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toLongLong();
        // Left before the DELETE, so that an empty main table does not wipe the products the file
        // holds.
        if (total == 0) return 0;
        const QHash<QString, QString> principais = porNome(mercado.columns(kTabelaProdutos));
        // destino has the transport's spelling and origem the main table's, filled in pairs. A
        // transport column the main table lacks enters neither and is not named in the INSERT.
        QStringList destino;
        QStringList origem;
        for (const QString& c : transporte.columns(kTabelaProdutos))
            if (const auto m = principais.constFind(c.toUpper()); m != principais.cend()) {
                destino << c;
                origem << *m;
            }
        const qsizetype posCodigo = destino.indexOf(kColunaCodigoProduto, 0);

        // Begun before the DELETE, so that the old rows go only if the whole refill reaches the
        // commit.
        Transaction t(transporte);
        transporte.exec(QStringLiteral("DELETE FROM PRODUTOS"));
        QSqlQuery inserir =
            transporte.prepare(QStringLiteral("INSERT INTO PRODUTOS (%1) VALUES (%2)")
                                   .arg(listaColunas(destino), marcadores(destino.size())));
        QSqlQuery ler =
            mercado.stream(QStringLiteral("SELECT %1 FROM PRODUTOS ORDER BY COD_PRODUTO")
                               .arg(listaColunas(origem)));
        while (proximaLinha(ler)) {
            // Counted before the write, so that the catch names the row that failed and not the
            // one before.
            ++linha;
            for (int i = 0; i < destino.size(); ++i)
                inserir.bindValue(i, ler.value(i));
            if (posCodigo >= 0) codigo = ler.value(int(posCodigo)).toString();
            runPrepared(inserir);
            // With 3 products the calls are (2, 2), (1, 2) and (0, 2).
            if (contagem) contagem(total - linha, total - 1);
        }
        t.commit();
        return linha;
    } catch (const DbError& e) {
        throw ErroTransporte(arquivo, e.message(), linha, codigo);
    }
}

qint64 importarProdutos(Database& mercado, const RunState& s, const QString& arquivo,
                        const QStringList& marcadas, const ContagemTransporte& contagem) {
    if (!QFileInfo::exists(arquivo))
        throw ErroTransporte(arquivo, QStringLiteral("arquivo não encontrado"));
    // The medium's file is only read: its working copy goes with the temporary folder.
    QTemporaryDir pasta;
    // transporte is declared after pasta and is therefore destroyed first, before the folder
    // holding its file is removed.
    const QString copia = pasta.filePath(QStringLiteral("TRANSP.MDB"));
    if (!pasta.isValid() || !QFile::copy(arquivo, copia))
        throw ErroTransporte(arquivo, QStringLiteral("não foi possível copiar o arquivo"));
    Database transporte;
    abrirTransporte(transporte, copia, arquivo);

    qint64 linha = 0;
    QString codigo;
    try {
        const QHash<QString, QString> nomes = porNome(mercado.columns(kTabelaProdutos));
        QSet<QString> marcados;
        for (const QString& c : marcadas)
            marcados.insert(c.trimmed().toUpper());
        // Each transport column goes to the main column of its name; a mark names the column
        // it governs for a known product, whatever its place in either table.
        QStringList origem;
        QStringList destino;
        QStringList atualizadas;
        for (const QString& c : transporte.columns(kTabelaProdutos))
            if (const auto m = nomes.constFind(c.toUpper()); m != nomes.cend()) {
                origem << c;
                destino << *m;
                // The code is left out even when marked: it is the conflict key that identifies
                // the product.
                if (marcados.contains(m.key()) && m.key() != kColunaCodigoProduto)
                    atualizadas << *m;
            }
        const qsizetype posCodigo = [&] {
            for (qsizetype i = 0; i < destino.size(); ++i)
                if (destino[i].toUpper() == kColunaCodigoProduto) return i;
            return qsizetype(-1);
        }();
        if (posCodigo < 0)
            throw ErroTransporte(
                arquivo, QStringLiteral("a tabela PRODUTOS do arquivo não tem COD_PRODUTO"));

        // tipos[i] is the type of destino[i]; the query below returns no row and serves only for
        // its record.
        std::vector<Tipo> tipos;
        const QSqlRecord campos = mercado
                                      .query(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE 1 = 0")
                                                 .arg(listaColunas(destino)))
                                      .record();
        for (int i = 0; i < campos.count(); ++i)
            tipos.push_back(tipoDe(campos.field(i)));

        // A marked column c becomes "c = EXCLUDED.c", the value the conflicting insert carried.
        // With no mark a known product is left alone and only new ones are added. A code that
        // comes twice in the file counts as known the second time.
        QStringList atualizar;
        for (const QString& c : atualizadas)
            atualizar << QStringLiteral("%1 = EXCLUDED.%1").arg(quoteIdentifier(c));
        const QString conflito = atualizar.isEmpty()
                                     ? QStringLiteral("DO NOTHING")
                                     : QStringLiteral("DO UPDATE SET ") + atualizar.join(", ");

        const qint64 total =
            transporte.scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toLongLong();
        // The products the file touches, for the rules: what a known one already broke before
        // the import stays its own.
        QStringList codigos;
        {
            QSqlQuery q = transporte.query(
                QStringLiteral("SELECT %1 FROM PRODUTOS").arg(quoteIdentifier(origem[posCodigo])));
            while (proximaLinha(q))
                codigos << q.value(0).toString().trimmed();
        }
        QSqlQuery gravar = mercado.prepare(
            QStringLiteral("INSERT INTO PRODUTOS (%1) VALUES (%2) ON CONFLICT (COD_PRODUTO) %3")
                .arg(listaColunas(destino), marcadores(destino.size()), conflito));
        Transaction t(mercado);
        // Built inside the transaction but before the first write, while the main table still
        // shows what each product broke beforehand.
        ConferenciaProdutos conferencia(mercado, s, codigos,
                                        kRegrasPreco | kRegraTributacao | kRegraImpostos |
                                            kRegraCadastro | kRegraCodigo | kRegraValores);
        // The last row of each product, to name the one a rule refuses.
        QHash<QString, qint64> linhaDoCodigo;
        QSqlQuery ler =
            transporte.stream(QStringLiteral("SELECT %1 FROM PRODUTOS").arg(listaColunas(origem)));
        while (proximaLinha(ler)) {
            ++linha;
            // Trimmed as in codigos, and bound trimmed below: a padded code would not meet its
            // product in ON CONFLICT.
            codigo = ler.value(int(posCodigo)).toString().trimmed();
            if (codigo.isEmpty())
                throw ErroTransporte(arquivo, QStringLiteral("produto sem código"), linha);
            linhaDoCodigo.insert(codigo, linha);
            for (int i = 0; i < destino.size(); ++i) {
                const std::optional<QVariant> v = converter(ler.value(i), tipos[size_t(i)]);
                if (!v)
                    throw ErroTransporte(arquivo,
                                         QStringLiteral("valor inválido na coluna %1: %2")
                                             .arg(origem[i], ler.value(i).toString()),
                                         linha, codigo);
                gravar.bindValue(i, i == posCodigo ? QVariant(codigo) : *v);
            }
            runPrepared(gravar);
            if (contagem) contagem(total - linha, total - 1);
        }
        // Checked once, after the last row is written, and a refusal skips the commit. The refused
        // code is trimmed because the loop noted the rows under trimmed codes.
        try {
            conferencia.conferir();
        } catch (const ProdutoRecusado& e) {
            const QString recusado = e.codigo.trimmed();
            throw ErroTransporte(arquivo, e.message(), linhaDoCodigo.value(recusado), recusado);
        }
        t.commit();
        return linha;
    } catch (const DbError& e) {
        // ErroTransporte is not a DbError, so those thrown above with their own row pass this
        // catch unchanged.
        throw ErroTransporte(arquivo, e.message(), linha, codigo);
    }
}

} // namespace kv
