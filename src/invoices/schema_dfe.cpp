#include "invoices/dfe.h"

#include "platform/db.h"

namespace kv {

void criarEsquemaDfe(Database& dfe) {
    const char* const sql[] = {
        // The first seven columns are the same, in the same order, in both tables.
        "CREATE TABLE IF NOT EXISTS CIENCIA (chave TEXT, cnpj TEXT, fornecedor TEXT, "
        "numeracao TEXT, dataemissao TEXT, valor INTEGER, caminhoxml TEXT, status INTEGER, "
        "ID INTEGER PRIMARY KEY)",
        "CREATE UNIQUE INDEX IF NOT EXISTS CIENCIA_CHAVE ON CIENCIA (chave)",
        "CREATE INDEX IF NOT EXISTS CIENCIA_STATUS ON CIENCIA (status, numeracao)",
        "CREATE TABLE IF NOT EXISTS LIXEIRA (chave TEXT, cnpj TEXT, fornecedor TEXT, "
        "numeracao TEXT, dataemissao TEXT, valor INTEGER, caminhoxml TEXT, "
        "ID INTEGER PRIMARY KEY)",
        "CREATE UNIQUE INDEX IF NOT EXISTS LIXEIRA_CHAVE ON LIXEIRA (chave)",
    };
    Transaction t(dfe);
    for (const char* s : sql)
        dfe.exec(QString::fromLatin1(s));
    t.commit();
}

void criarEsquemaChavesDfe(Database& mercado) {
    const char* const sql[] = {
        "CREATE TABLE IF NOT EXISTS XML_MANIFESTADA (XML_MANIFESTADA TEXT)",
        "CREATE UNIQUE INDEX IF NOT EXISTS XML_MANIFESTADA_CHAVE "
        "ON XML_MANIFESTADA (XML_MANIFESTADA)",
        "CREATE TABLE IF NOT EXISTS XML_BAIXADA (XML_BAIXADA TEXT)",
        "CREATE UNIQUE INDEX IF NOT EXISTS XML_BAIXADA_CHAVE ON XML_BAIXADA (XML_BAIXADA)",
    };
    Transaction t(mercado);
    for (const char* s : sql)
        mercado.exec(QString::fromLatin1(s));
    t.commit();
}

} // namespace kv
