#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// The demo store's operating expenses, for the sales-log window's operating result: the
// sub-accounts of the chart of expenses, the bills of its last months paid out of the cash flow
// and those still open. In a demo store whose databases exist. False with the reason in *erro.
bool criarOperacionalDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
