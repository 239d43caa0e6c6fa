#pragma once

namespace kv {

class Database;

// The NCM reference table of the demo store: the goods codes a supermarket sells, with their
// descriptions and the approximate tax rates for national and imported goods, and a few chapter
// headings marked with "#", as the published tables carry them. Runs in the caller's
// transaction; throws DbError.
void gravarNcmDemo(Database& db);

} // namespace kv
