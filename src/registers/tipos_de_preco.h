#pragma once

#include <QStringList>

namespace kv {

class Database;

// The names of the special-price kinds (DESCRICAO_DOS_PRECOS_ESPECIAIS) in SEQUENCIA order, as
// the windows title their special-price rows: trimmed, each cut to the column's size. Throws
// DbError.
QStringList tiposPrecosEspeciais(Database& db);

// The longest name a kind takes.
int tamanhoNomeTipoPreco();

} // namespace kv
