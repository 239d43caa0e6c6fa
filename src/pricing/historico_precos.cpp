/*
 * Supplies the price history window with its queries and with the text of its cells. The caller
 * runs the statement from consultaHistoricoPrecos with its parameters and passes each record to
 * celulasHistorico, which reads by position, so the SELECT's column order and the cells must
 * change together.
 */
#include "pricing/historico_precos.h"

#include "platform/db.h"
#include "platform/money.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_interno.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace kv {

namespace {

// ISO text as the operator reads it; anything else as stored.
QString momentoNaTela(const QString& iso) {
    const QString t = iso.trimmed();
    // Each format has to match the whole text: "2020-03-05" fails here, passes the date test below
    // and becomes "05/03/2020".
    const QDateTime dh = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dh.isValid()) return dh.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return d.toString(QStringLiteral("dd/MM/yyyy"));
    return t;
}

QString precoHistorico(const QVariant& v) {
    // NULL gives an empty cell, while a stored zero shows as a price.
    return v.isNull() ? QString() : Money::fromDb(v).toString(2);
}

} // namespace

QString consultaListaProdutos() {
    return QStringLiteral("SELECT COD_PRODUTO, DESCRICAO FROM PRODUTOS ORDER BY ") +
           ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", COD_PRODUTO");
}

std::optional<QString> descricaoProduto(Database& db, const QString& codigo) {
    QSqlQuery q =
        db.query(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    return q.value(0).toString();
}

ConsultaHistorico consultaHistoricoPrecos(const QString& codigo) {
    // formasDoCodigo has to return two values, one for each mark of the IN.
    return {QStringLiteral("SELECT DATA, FORNECEDOR, PRECOVENDAANTERIOR, PRECOCUSTOANTERIOR, "
                           "PRECOVENDAATUAL, PRECOCUSTOATUAL FROM TODOSOSPRECOS "
                           "WHERE CODIGO IN (?, ?) ORDER BY DATA"),
            ficha::formasDoCodigo(codigo)};
}

QStringList celulasHistorico(const QSqlQuery& registro) {
    return {momentoNaTela(registro.value(0).toString()), registro.value(1).toString().trimmed(),
            precoHistorico(registro.value(2)),           precoHistorico(registro.value(3)),
            precoHistorico(registro.value(4)),           precoHistorico(registro.value(5))};
}

} // namespace kv
