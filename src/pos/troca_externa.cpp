/*
 * Brings products from another system's SQLite file into PRODUTOS. The constructor of
 * OrigemExterna copies the file into a temporary folder and opens the copy; importar then reads it
 * row by row, turns loosely typed values into the store's formats and inserts them.
 * criarEsquemaTrocaExterna has to run on the main database first, because the insert names
 * CODIGO_BARRAS and CST.
 */
#include "pos/troca_externa.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "product/flags.h"
#include "startup/utilities.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace kv {

namespace {

const QString kTabelaOrigem = QStringLiteral("produtoS_st");

// SQLite types each value, not the column, so one column may give a number in one row and text in
// the next; the readers below ask this per value.
bool numeroOrigem(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A source value as text: numbers in full ("18", "1.65"), texts without surrounding blanks.
QString textoOrigem(const QVariant& v) {
    // Formatting always writes ten decimals, so only zeros after the point can match:
    // "10.0000000000" becomes "10", not "1".
    static const QRegularExpression zerosNoFim(QStringLiteral("\\.?0+$"));
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 10).remove(zerosNoFim);
    return v.toString().trimmed();
}

// Numbers kept as text may carry a decimal comma ("12,50").
Money dinheiroOrigem(const QVariant& v) {
    return numeroOrigem(v) ? Money::readNumber(textoOrigem(v))
                           : Money::readCommaAsPoint(textoOrigem(v));
}

double realOrigem(const QVariant& v) {
    return numeroOrigem(v)
               ? v.toDouble()
               : valorNumerico(textoOrigem(v).replace(QLatin1Char(','), QLatin1Char('.')));
}

} // namespace

void criarEsquemaTrocaExterna(Database& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS FASTRELMAQUINAS "
                           "(SEQUENCIA INTEGER PRIMARY KEY, MAQUINA TEXT)"));
    // Appended to both tables before start-up appends its own columns to both, so that a
    // deactivation, which copies column by position, still finds each value in its column.
    for (const char* tabela : {"PRODUTOS", "PRODUTOS_INATIVOS"}) {
        const QString t = QString::fromLatin1(tabela);
        // A table that does not exist yet is skipped, not created.
        if (!db.tableExists(t)) continue;
        for (const char* coluna : {"CODIGO_BARRAS", "CST"})
            if (!db.columnExists(t, QString::fromLatin1(coluna)))
                db.addColumn(t, QString::fromLatin1(coluna), QStringLiteral("TEXT"));
    }
}

QString caminhoDigitado(const Paths& paths, const QString& digitado) {
    const QString t = digitado.trimmed();
    if (t.startsWith(QLatin1Char('/'))) return resolveCaseInsensitive(t);
    return paths.resolve(t);
}

OrigemExterna::OrigemExterna(const QString& arquivo) {
    // pasta_ is declared before fonte_, so the copy is closed before its folder is removed.
    const QString copia = pasta_.filePath(QStringLiteral("origem.db"));
    bool temTabela = false;
    try {
        // The order matters: each step needs the one before it, and the first failure skips the
        // rest and ends in OrigemSemProdutos.
        temTabela = pasta_.isValid() && QFile::copy(arquivo, copia) && fonte_.open(copia) &&
                    fonte_.tableExists(kTabelaOrigem);
    } catch (const DbError&) {
        temTabela = false; // not a database
    }
    if (!temTabela) throw OrigemSemProdutos();
}

ResultadoImportacaoExterna OrigemExterna::importar(Database& mercado) {
    QSqlQuery ler = fonte_.query(
        QStringLiteral("SELECT CODBARRA, DESCRICAO, UNIDADEVENDA, GRUPO, PERCENTUAL, PRECOVENDA, "
                       "NCM, CEST, CFOP, ICMS, IPI, ALIQ_PIS, ALIQ_COFINS, CST FROM %1")
            .arg(kTabelaOrigem));
    // The eighteen placeholders follow the order of valores below; stock, purchase price and
    // promotion fields start at zero.
    QSqlQuery gravar = mercado.prepare(QStringLiteral(
        "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, CODIGO_BARRAS, DESCRICAO, "
        "DESCRICAOABREVIADA, UNIDADE, GRUPO, PERCENTUALLUCRO, PRECOVENDA, NCM, CEST, CFOP, "
        "ALIQ_NAC, IPI, PIS, COFINS, CST, SITUACAOTRIBUTARIA, ESTOQUEATUAL, SALAO, DEPOSITO, "
        "PROMOCAO, PRECOCOMPRA, ESTOQUEMINIMO, PROMOCAOATIVA, USA_COMPOSICAO) VALUES (?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0) "
        "ON CONFLICT (COD_PRODUTO) DO NOTHING"));

    ResultadoImportacaoExterna r;
    // Inserts and change marks share this transaction, so an exception before the commit leaves
    // neither.
    Transaction t(mercado);
    while (proximaLinha(ler)) {
        const QString codbarra = textoOrigem(ler.value(0));
        if (codbarra.isEmpty()) {
            ++r.sem_codigo;
            continue;
        }
        QString codigo = codbarra.left(12);
        // "7891234567895" gives code "789123456789" and digit "5", taken as it stands. Characters
        // past the 13th are dropped here but stay in CODIGO_BARRAS.
        QString digito = codbarra.mid(12, 1);
        // "1234" becomes "000000001234" with the computed digit 8. A code of exactly 12 characters
        // gains no zeros but still gets its digit.
        if (codbarra.size() < 13) {
            codigo = codbarra.rightJustified(12, QLatin1Char('0'));
            digito = digito_ean13(codigo);
        }
        const QString descricao = ler.value(1).toString();
        const QVariant unidade = ler.value(2);
        // A numeric 2 reads as "2", not "02", hence the second test; the text "2" counts as UN.
        const bool quilo = textoOrigem(unidade) == QLatin1String("02") ||
                           (numeroOrigem(unidade) && unidade.toDouble() == 2);
        const QString cst = textoOrigem(ler.value(13));
        // Must stay in the insert's column order, since binding is by position. The group is the
        // third and fourth characters of GRUPO ("010203" gives "02"), empty when it has fewer than
        // three.
        const QVariantList valores{
            codigo,
            digito,
            codbarra,
            descricao,
            descricao.left(20),
            quilo ? QStringLiteral("KG") : QStringLiteral("UN"),
            textoOrigem(ler.value(3)).mid(2, 2),
            realOrigem(ler.value(4)),
            dinheiroOrigem(ler.value(5)).toDb(),
            textoOrigem(ler.value(6)),
            textoOrigem(ler.value(7)),
            textoOrigem(ler.value(8)),
            dinheiroOrigem(ler.value(9)).toDb(),
            textoOrigem(ler.value(10)),
            textoOrigem(ler.value(11)),
            textoOrigem(ler.value(12)),
            cst,
            cst == QLatin1String("500") ? QStringLiteral("5") : QStringLiteral("1"),
        };
        for (int i = 0; i < valores.size(); ++i)
            gravar.bindValue(i, valores.at(i));
        runPrepared(gravar);
        // A conflict on COD_PRODUTO affects no row, so the registered product keeps its data and
        // gets no change mark.
        if (gravar.numRowsAffected() <= 0) {
            ++r.existentes;
            continue;
        }
        // A new product: its labels are due and the checkouts must learn it.
        marcarAlteracao(mercado, codigo, Alteracao::EtiquetasDevidas);
        ++r.importados;
    }
    t.commit();
    return r;
}

} // namespace kv
