/*
 * Builds the price table's product query and reads the special prices of those products. Both pass
 * the same filter through condicoes, so they select the same products. The product query is only
 * returned, as SQL with its parameters, while the special prices are read here and grouped by
 * product code and type.
 */
#include "pricing/tabela_precos.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace kv {

namespace {

// The conditions shared by the products query and the special prices of the same products.
QString condicoes(const FiltroTabelaPrecos& filtro, QVariantList& parametros) {
    // Each "?" must be added together with its parameter, since they are bound in order. With no
    // filter set the text is empty and every product is taken.
    QStringList partes;
    if (!filtro.grupo.isEmpty()) {
        partes << QStringLiteral("GRUPO = ?");
        parametros << filtro.grupo;
    }
    if (filtro.excetoPrecoZero) partes << QStringLiteral("PRECOVENDA > 0");
    if (filtro.excetoQuantidadeZero) partes << QStringLiteral("ESTOQUEATUAL > 0");
    return partes.isEmpty() ? QString()
                            : QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

} // namespace

ConsultaTabelaPrecos consultaTabelaPrecos(const FiltroTabelaPrecos& filtro) {
    ConsultaTabelaPrecos c;
    c.sql = QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, ESTOQUEATUAL, "
                           "PRECOVENDA, PRECOPROMOCAO FROM PRODUTOS") +
            condicoes(filtro, c.parametros) + QStringLiteral(" ORDER BY COD_PRODUTO");
    return c;
}

PrecosPorTipo precosEspeciaisDaTabela(Database& db, const FiltroTabelaPrecos& filtro) {
    QVariantList parametros;
    const QString sql =
        QStringLiteral("SELECT CODIGO, VENDIDO_COMO, PRECO FROM PRECOS_ESPECIAIS WHERE CODIGO IN "
                       "(SELECT COD_PRODUTO FROM PRODUTOS") +
        condicoes(filtro, parametros) + QStringLiteral(") ORDER BY CODIGO, SEQUENCIA");
    PrecosPorTipo precos;
    QSqlQuery q = db.query(sql, parametros);
    while (proximaLinha(q)) {
        QHash<QString, qint64>& doProduto = precos[q.value(0).toString().trimmed()];
        const QString tipo = q.value(1).toString().trimmed().toUpper();
        // Types that differ only in case or outer blanks are one type here. Rows come in SEQUENCIA
        // order, so the lowest one sets the price and later ones are ignored.
        if (!doProduto.contains(tipo)) doProduto.insert(tipo, q.value(2).toLongLong());
    }
    return precos;
}

} // namespace kv
