#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kv {

class Database;

// The product list of the price history window, streamed: COD_PRODUTO, DESCRICAO, sorted by
// description and then by code so that products of one description keep a stable order.
QString consultaListaProdutos();

// The description of the product of that code; none when it is no longer in PRODUTOS.
std::optional<QString> descricaoProduto(Database& db, const QString& codigo);

// The price history rows of a product in date order. History rows may hold the code without
// its leading zeros, so both forms are bound.
struct ConsultaHistorico {
    QString sql;
    QVariantList parametros;
};
ConsultaHistorico consultaHistoricoPrecos(const QString& codigo);

// The six cells of a history row read by consultaHistoricoPrecos: the moment as
// "dd/mm/yyyy hh:mm:ss", the supplier and the four prices as "0.00" (empty when not recorded).
QStringList celulasHistorico(const QSqlQuery& registro);

} // namespace kv
