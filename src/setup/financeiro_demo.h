#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// The demo's finance: a chart of accounts with sub-accounts, payment methods, customers, and a
// year of payables to the demo suppliers and receivables from the customers up to `hoje`, some
// paid, some partly paid, some overdue. In a demo store whose databases exist. False with the
// reason in *erro.
bool criarFinanceiroDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
