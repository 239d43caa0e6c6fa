#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Database;

// A row of the NCM reference table: the goods code and the approximate tax rates, percent, for
// national and for imported goods.
struct LinhaNcm {
    QString ncm;
    QString descricao;
    double aliq_nac = 0;
    double aliq_imp = 0;
};

// The row of this code (trimmed), if the table has it.
std::optional<LinhaNcm> ncmPorCodigo(Database& db, const QString& codigo);

// Every row to list in the finder (those with "#" in the description are left out), in code
// order.
std::vector<LinhaNcm> listaNcm(Database& db);

// The finder's 130-character entry: the code in 10, the description upper-cased in 100, the two
// rates right-aligned in 10 each.
QString entradaNcm(const LinhaNcm& linha);

} // namespace kv
