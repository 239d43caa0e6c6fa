#pragma once

#include <QDate>
#include <QString>

namespace kv {

class Paths;

// The daily stock snapshots of the demo store, one for each day from three months back to
// yesterday (today's is the daily pass's), in their month files. A day's quantity is today's
// stock plus what the store sold after that day, so that past days list as a store's would.
// Days their month's file already holds are left as they are. In a demo store whose catalogue
// and sales exist. False with the reason in *erro.
bool criarFotosEstoqueDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

// Every product's minimum and safety quantities computed once from its sales of the last 30
// days, as the minimum-quantity window does, with the store's configured safety days (item 59).
// False with the reason in *erro.
bool calcularQuantidadesMinimasDemo(const Paths& paths, const QDate& hoje, QString* erro = nullptr);

} // namespace kv
