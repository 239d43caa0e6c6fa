/*
 * Builds and takes apart the list items of the finance windows, strings that carry both the shown
 * text and the key of a row, and fills the lists from the database. The queries read a key and a
 * text per row and pass them to the item builders; codigoDoItem, textoDoItem and chaveDaParte cut
 * the pieces back out by position alone. Builders and readers therefore have to agree on the
 * widths 20, 37 and 10 and on the run of blanks between text and key.
 */
#include "finance/listas_financeiro.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"

#include <QSqlQuery>

namespace kv::listas {

namespace {

const QString& brancos() {
    static const QString b(kLarguraTexto, QLatin1Char(' '));
    return b;
}

// Cuts as well as pads, so the result has exactly `largura` characters: with 5, "Padaria" becomes
// "Padar" and "Sol" becomes "Sol" plus two blanks.
QString colunaFixa(const QString& texto, int largura) {
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// Rows of (code, description) made into coded items.
QStringList itens(Database& db, const QString& sql, const QVariantList& params = {}) {
    // Column 0 of `sql` has to be the code and column 1 the description; swapped, an item would
    // show the code and end in 0.
    QStringList lista;
    QSqlQuery q = db.query(sql, params);
    while (proximaLinha(q))
        lista << itemCodificado(q.value(1).toString().trimmed(), q.value(0).toLongLong());
    return lista;
}

} // namespace

QString itemCodificado(const QString& texto, qint64 codigo) {
    return texto.toUpper() + brancos() + QString::number(codigo);
}

qint64 codigoDoItem(const QString& item, int ultimos) {
    bool ok = false;
    // With 57 after the blanks, the last 20 characters are 18 blanks and "57", which trim to 57. A
    // prompt ends in words, so the conversion fails and gives 0.
    const qint64 codigo = item.right(ultimos).trimmed().toLongLong(&ok);
    return ok ? codigo : 0;
}

QString textoDoItem(const QString& item) {
    return item.left(kLarguraTexto).trimmed();
}

QString itemFornecedor(const QString& fantasia, const QString& cgc) {
    return colunaFixa(fantasia, 20) + brancos() + colunaFixa(cgc.trimmed(), 20);
}

QString itemCliente(const QString& cliente, qint64 id) {
    return colunaFixa(cliente, 37) + brancos() + colunaFixa(QString::number(id), 10);
}

QString itemParteGuardada(const QString& descricao, const QString& chave, titulos::Familia f) {
    const bool pagar = f == titulos::Familia::Pagar;
    // The key is padded but not cut here, unlike in itemFornecedor and itemCliente: a longer one
    // stays whole in the item, though chaveDaParte would return just its last 20 or 10 characters.
    return colunaFixa(descricao, pagar ? 20 : 37) + brancos() +
           chave.trimmed().leftJustified(pagar ? 20 : 10, QLatin1Char(' '));
}

QString chaveDaParte(const QString& item, titulos::Familia f) {
    // A prompt is shorter than the blanks that precede every key.
    if (item.size() <= kLarguraTexto) return {};
    return item.right(f == titulos::Familia::Pagar ? 20 : 10).trimmed();
}

QString promptDaParte(titulos::Familia f) {
    return QString::fromUtf8(f == titulos::Familia::Pagar ? kPromptFornecedor : kPromptCliente);
}

QStringList planos(Database& financeiro, titulos::Familia f) {
    return itens(financeiro,
                 QStringLiteral("SELECT CODIGO, DESCRICAO FROM PLANO_CONTAS WHERE INATIVO = 0 "
                                "AND TIPO IN (?, 0) ORDER BY ") +
                     ordemTexto(QStringLiteral("DESCRICAO")),
                 {f == titulos::Familia::Pagar ? 1 : 2});
}

QStringList subContas(Database& financeiro, qint64 plano) {
    // Zero and negative plans both fall through to the unfiltered query below.
    if (plano > 0)
        return itens(financeiro,
                     QStringLiteral("SELECT CODIGO, DESCRICAO FROM SUB_CONTAS WHERE INATIVO = 0 "
                                    "AND PLANO_CONTAS = ? ORDER BY ") +
                         ordemTexto(QStringLiteral("DESCRICAO")),
                     {plano});
    return itens(financeiro, QStringLiteral("SELECT CODIGO, DESCRICAO FROM SUB_CONTAS "
                                            "WHERE INATIVO = 0 ORDER BY ") +
                                 ordemTexto(QStringLiteral("DESCRICAO")));
}

QStringList formasPagamento(Database& financeiro) {
    return itens(financeiro, QStringLiteral("SELECT INDICE, DESCRICAO FROM TIPO_PAGAMENTO "
                                            "WHERE INATIVO = 0 ORDER BY ") +
                                 ordemTexto(QStringLiteral("DESCRICAO")));
}

QStringList fornecedores(Database& mercado) {
    QStringList lista;
    QSqlQuery q = mercado.query(QStringLiteral("SELECT FANTASIA, CGC FROM FORNECEDORES ORDER BY ") +
                                ordemTexto(QStringLiteral("FANTASIA")));
    while (proximaLinha(q))
        lista << itemFornecedor(q.value(0).toString().trimmed(), q.value(1).toString());
    return lista;
}

QStringList clientes(Database& clientes) {
    QStringList lista;
    QSqlQuery q = clientes.query(QStringLiteral("SELECT ID, cliente FROM clientes ORDER BY ") +
                                 ordemTexto(QStringLiteral("cliente")));
    while (proximaLinha(q))
        lista << itemCliente(q.value(1).toString().trimmed(), q.value(0).toLongLong());
    return lista;
}

} // namespace kv::listas
