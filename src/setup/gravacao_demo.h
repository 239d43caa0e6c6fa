#pragma once

#include <QString>
#include <functional>

namespace kv {

class Database;
class Paths;

// Writes demo data: runs `gravar` on the store's main database "MERCADO.mdb" in
// one transaction. False, nothing written, with the reason in *erro when the database does not
// open or a statement fails ("Ocorreu o erro: " and the failure).
bool gravarNaLojaDemo(const Paths& paths, QString* erro,
                      const std::function<void(Database&)>& gravar);

} // namespace kv
