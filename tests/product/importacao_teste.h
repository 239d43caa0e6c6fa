#pragma once

#include "platform/db.h"
#include "platform/money.h"

namespace kv::test {

// The three products the price files of the import's tests name: bought at 1.00, sold at 2.00,
// their labels printed and nothing changed since.
inline void produtosDaImportacao(Database& db) {
    for (const char* codigo : {"789100010010", "000123456789", "789100010011"})
        db.exec(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA, PRECOVENDA, "
            "METODO, ETIQUETAS, IMPRESSO) VALUES (?, '0', 'PRODUTO', ?, ?, 0, 0, 1)",
            {QString::fromLatin1(codigo), Money::fromReais(1).toDb(), Money::fromReais(2).toDb()});
}

} // namespace kv::test
