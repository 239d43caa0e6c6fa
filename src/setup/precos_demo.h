#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// What the pricing windows show in the demo store: cents-rounding rules, products changed
// (METODO 1) and flagged by a quotation (METODO 3), cliente+ prices, a year of price changes
// of a few hundred products ending at today's prices, the exits' unit costs and the checkouts'
// daily sale totals. Adds only what is missing, so that a second run changes nothing. In a demo
// store whose catalogue and exits exist. False with the reason in *erro.
bool criarPrecosDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
