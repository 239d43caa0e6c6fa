#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// The stock counts and transfers of the demo store: a count per counter in progress (two
// counters, floor and store-room, one product counted by both), a count by two teams with
// products both teams agree on, products they disagree on and products only one team has
// counted yet, and a week of moves between the store-room and the sales floor. In a demo store
// whose databases exist, in one transaction. False with the reason in *erro.
bool criarContagensDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
