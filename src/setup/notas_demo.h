#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// The demo's posted and held invoices: two typed invoices of demo suppliers posted through the
// posting engine a few days before `hoje` (stock, costs, invoice lines, histories, journal and
// audit as a posting leaves them), and a third held as a copy to be finished. In a demo store
// whose databases exist. False with the reason in *erro.
bool criarNotasDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
