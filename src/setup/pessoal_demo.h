#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// The demo's cheques and payroll: customers' cheques in every situation with the customers'
// names, the cheques listed by deposit day, the store's own printed cheques in their archive,
// and employees (one no longer active) with their salary entries of the last months, vouchers
// printed and one still open this month. In a demo store whose databases exist. False with the
// reason in *erro.
bool criarChequesPessoalDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
