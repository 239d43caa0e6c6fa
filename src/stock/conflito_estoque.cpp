/*
 * Writes a column onto itself under the still-equal condition, so that the number of rows touched
 * tells whether the value read earlier still stands.
 */
#include "stock/conflito_estoque.h"

#include "platform/db.h"

namespace kv {

bool produtoAindaIgual(Database& db, const QString& codigo, const QString& coluna,
                       const QVariant& lido) {
    // The code goes first, since the condition appends its value after it.
    QVariantList params{codigo};
    const QString sql = QStringLiteral("UPDATE PRODUTOS SET %1 = %1 WHERE COD_PRODUTO = ?")
                            .arg(quoteIdentifier(coluna)) +
                        condicaoAindaIgual(quoteIdentifier(coluna), lido, params);
    return db.execCount(sql, params) == 1;
}

} // namespace kv
