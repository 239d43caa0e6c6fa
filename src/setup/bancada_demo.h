#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// What the product record's workbench tabs work on in the demo store: products that ask for a
// supervisor, per-sale limits, products missing NCM, PIS or CFOP or with an NCM outside the new
// official list (TESTAR_NCM, filled from the store's NCM table), a flyer folder with a flyer
// file of another store, a price collector's file and a price file with its column set-up. In a
// demo store whose databases exist. False with the reason in *erro.
bool criarBancadaDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
