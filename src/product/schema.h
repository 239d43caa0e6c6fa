#pragma once

#include <QStringList>

namespace kv {

class Database;

// The columns of PRODUTOS in table order. Registers write the first twelve by position,
// deactivations copy rows by position into PRODUTOS_INATIVOS and the record reads position 18,
// so this order is part of the table; PRODUTOS_INATIVOS repeats it.
const QStringList& colunasProdutos();

// The product table and its history tables in the main database: PRODUTOS, PRODUTOS_INATIVOS,
// TODOSOSPRECOS, MEDIACUSTO, MEDIAVENDA, DFORNEC, PRECOS_ESPECIAIS, SAIDAS, COMPOSICAO, the
// point-of-sale work tables ARQUIVOPDV and ARQUIVOPDV2, the reference tables NCM and TESTAR_NCM,
// the special-price kinds and the one-row period table INTERVALO, with the indexes their
// look-ups use. Money columns are integers of ten-thousandths, dates ISO text. Creates only what
// is missing, in one transaction.
void criarEsquemaProdutos(Database& db);

} // namespace kv
