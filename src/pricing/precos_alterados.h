#pragma once

#include <QString>
#include <QVariantList>

namespace kv {

class Database;

// The changed-price listing's query: the products flagged `metodo` (1 changed, 3 above the last
// cost in a quotation), of one group or of all (empty group), by description. Columns:
// COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL.
struct ConsultaAlterados {
    QString sql;
    QVariantList parametros;
};
ConsultaAlterados consultaAlterados(int metodo, const QString& grupo);

// The sale price before and after the product's latest price change (its newest TODOSOSPRECOS
// row), as "0.00"; empty where the history has none.
struct UltimaAlteracao {
    QString antigo;
    QString novo;
};
UltimaAlteracao ultimaAlteracao(Database& db, const QString& codigo);

} // namespace kv
