#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// What the purchasing windows show in the demo store: a year of purchases with invoice numbers
// for one product in twenty, from three suppliers; a quotation model in use whose list holds
// two dozen products and two free descriptions, answered by three suppliers with ties on a few
// lines; and an older model not in use. Adds nothing when a model exists, so that a second run
// changes nothing. In a demo store whose catalogue and suppliers exist. False with the reason in
// *erro.
bool criarCotacoesDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
