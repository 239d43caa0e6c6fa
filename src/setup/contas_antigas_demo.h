#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// The demo's older payables module: the kitchen and supplier expense accounts, a cash box and
// two bank accounts with their balances, the suppliers' invoices as payables ("Forn. ... Ref.
// NF ...", those already due paid from the bank into the cash flow), the kitchen's takings, a
// freezer repair in instalments and the weekly deposits of the cash box into the bank. In a demo
// store whose invoices are posted. False with the reason in *erro.
bool criarContasAntigasDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
