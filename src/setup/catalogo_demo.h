#pragma once

#include <QDate>

namespace kv {

class Database;

// A demo catalogue in a main database whose tables exist: 20 groups, 10 suppliers, `produtos`
// products spread over them with grocery descriptions, units UN or KG, cost and sale prices,
// stock split between sales floor and store-room, tax situations 1 to 12 with the twelve
// ALIQUOTA rows they refer to, EAN-13 codes with their check digits, a few promotions running
// from `hoje` and a few products changed since the last load. The same arguments always give the
// same rows. Runs in one transaction; throws DbError.
void gerarCatalogoDemo(Database& db, int produtos, const QDate& hoje);

} // namespace kv
