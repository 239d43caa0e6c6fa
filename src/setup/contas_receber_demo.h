#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// The demo's older receivables and credit customers: four customers with their limits, their
// cheques in every situation (waiting, cleared, returned once, presented again, returned twice)
// each with its receivable, the debt of the cheques still owed, and the store's own typed
// receivables, some open and some already received into the cash box (an inflow of the cash
// flow and a movement of account 01). In a demo store whose older accounts exist. False with
// the reason in *erro.
bool criarContasReceberDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
