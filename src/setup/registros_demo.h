#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// What the simplified product register and the promotions listing show in the demo store that
// the rest of the demo leaves empty: a few dozen products with months of purchases (cost
// history rows with the invoice lines they came from, one product with more than the panel's 20),
// sale-price history, three weeks of daily sales, special prices (one product with more than 10),
// deactivated products, products on promotion when the catalogue has none, and configuration
// item 112 "S" so that the register's menu entries show. Adds only what is missing, so that a
// second run changes nothing. In a demo store whose databases exist. False with the reason in
// *erro.
bool criarRegistrosDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
