#pragma once

#include <QString>

namespace kv {

class Database;

// The season tagging of a month file (`acertar_sazonalidades_no_mes`): every row of a product
// that has a season text in PRODUTOS gets that text in OK, every other row an empty OK (a product
// whose season was taken away loses its old tag), in one transaction of the month file. Only the
// rows whose tag changes are written, so tagging a month again costs little. The products are
// read from the main database and the month file written in code, with bound values. Returns
// the number of rows tagged. Throws DbError; the month file is then as it was.
qint64 acertarSazonalidades(Database& mercado, Database& mes);

// Its statements, for the plan tests: the tags in the file (OK and product, each pair once); the
// emptying of one pair's rows (values OK and product); one product's tagging (values season
// text, product code and season text again); the count of rows tagged.
QString consultaTagsSazonalidade();
QString comandoLimparSazonalidade();
QString comandoMarcarSazonalidade();
QString consultaLinhasMarcadas();

} // namespace kv
