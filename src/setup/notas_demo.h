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

// Older purchases of products of the first posted invoice and a few more, from two other demo
// suppliers, posted 40 and 20 days before `hoje`, so that a product's purchase history shows
// several suppliers and prices. Runs before criarNotasDemo, whose invoices are the newest.
bool criarComprasAntigasDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
