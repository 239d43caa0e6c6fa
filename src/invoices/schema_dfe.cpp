#include "invoices/dfe.h"

#include "platform/db.h"
#include "platform/indice_unico.h"

namespace kv {

void criarEsquemaDfe(Database& dfe) {
    const char* const sql[] = {
        // The first seven columns are the same, in the same order, in both tables.
        "CREATE TABLE IF NOT EXISTS CIENCIA (chave TEXT, cnpj TEXT, fornecedor TEXT, "
        "numeracao TEXT, dataemissao TEXT, valor INTEGER, caminhoxml TEXT, status INTEGER, "
        "ID INTEGER PRIMARY KEY)",
        "CREATE INDEX IF NOT EXISTS CIENCIA_STATUS ON CIENCIA (status, numeracao)",
        "CREATE TABLE IF NOT EXISTS LIXEIRA (chave TEXT, cnpj TEXT, fornecedor TEXT, "
        "numeracao TEXT, dataemissao TEXT, valor INTEGER, caminhoxml TEXT, "
        "ID INTEGER PRIMARY KEY)",
    };
    Transaction t(dfe);
    for (const char* s : sql)
        dfe.exec(QString::fromLatin1(s));
    criarIndiceUnico(dfe, {"CIENCIA_CHAVE", "CIENCIA", "chave", "Um documento por chave"});
    criarIndiceUnico(dfe,
                     {"LIXEIRA_CHAVE", "LIXEIRA", "chave", "Um documento descartado por chave"});
    t.commit();
}

void criarEsquemaChavesDfe(Database& mercado) {
    const char* const sql[] = {
        "CREATE TABLE IF NOT EXISTS XML_MANIFESTADA (XML_MANIFESTADA TEXT)",
        "CREATE TABLE IF NOT EXISTS XML_BAIXADA (XML_BAIXADA TEXT)",
    };
    Transaction t(mercado);
    for (const char* s : sql)
        mercado.exec(QString::fromLatin1(s));
    criarIndiceUnico(mercado, {"XML_MANIFESTADA_CHAVE", "XML_MANIFESTADA", "XML_MANIFESTADA",
                               "Uma manifestação por chave de NF-e"});
    criarIndiceUnico(mercado, {"XML_BAIXADA_CHAVE", "XML_BAIXADA", "XML_BAIXADA",
                               "Um download por chave de NF-e"});
    t.commit();
}

} // namespace kv
