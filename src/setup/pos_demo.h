#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// What the demo's checkouts leave besides their sales: "DADOS\TEF.MDB" with a month of card
// payments, the X report files of both layouts, and the line of "DADOS\SETUP1.CFG" that shows
// them in the stock window's menu.
bool criarPosDemo(const Paths& paths, const QDate& hoje, QString* erro);

} // namespace kv
