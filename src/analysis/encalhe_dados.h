#pragma once

#include "analysis/movimento_dados.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

class App;
class Database;

// The data of the products without movement ("Encalhe").

// The columns of the list: code, description, stock, cost, last sale, mark.
inline constexpr int kColunasEncalhe = 6;

// The limit day of a listing: the start day ("dd/mm/yyyy", as converter_data leaves it) less
// the days; nothing when the start day is no date.
std::optional<QDate> limiteEncalhe(const QString& inicio, int dias);

// The products whose last sale lies before `limite`, the most recent first. The last sale is the
// later of DATAULTIMAVENDA and the newest day of the product in DESEMPENHO, so that checkout
// sales count as well as outgoing notes; a product with neither is never listed. Each row:
// code, description, stock, cost, last sale as "dd/mm/yyyy", mark "0". Throws DbError.
std::vector<QStringList> listarEncalhados(Database& db, const QDate& limite);
// The statement listarEncalhados runs and its values, for its plan.
std::pair<QString, QVariantList> consultaEncalhados(const QDate& limite);

// Moves each product to PRODUTOS_INATIVOS whole, as the product record's deactivation does (its
// stock leaves through SAIDAS and the journal), one audit record per product ending in
// " DESATIVADO". A product that is no longer one without movement before `limite`, the listing's
// limit (gone, or sold since, on this machine or another), is left out and named in the
// message of a result that is still done. One transaction; not for level-0 operators.
ResultadoMovimento desativarEncalhados(App& app, const QStringList& codigos, const QDate& limite);
// Deletes each product from PRODUTOS, one audit record per product ending in " EXCLUÍDO"; the
// products left out as desativarEncalhados leaves them. One transaction; not for level-0
// operators.
ResultadoMovimento excluirEncalhados(App& app, const QStringList& codigos, const QDate& limite);

} // namespace kv
