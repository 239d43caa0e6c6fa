#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// What leaves the demo store besides the checkouts: customer orders, two closed and two open,
// and outgoing notes over its last months, one of them received. In a demo store whose
// databases and catalogue exist. False with the reason in *erro.
bool criarSaidasDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
