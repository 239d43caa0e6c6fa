#include "startup/schema.h"

#include "platform/db.h"
#include "startup/preferences.h"

namespace kv {

void criarEsquemaConfiguracao(Database& db) {
    QString acesso = QStringLiteral("CREATE TABLE IF NOT EXISTS ACESSO (ID INTEGER PRIMARY KEY, "
                                    "OPERADOR TEXT, ESTOQUE INTEGER, FINANCEIRO INTEGER");
    for (int i = 1; i <= 11; ++i)
        acesso += QStringLiteral(", PROGRAMA%1 TEXT").arg(i);
    for (int i = 1; i <= 11; ++i)
        acesso += QStringLiteral(", ALTERAR%1 TEXT").arg(i);
    acesso += QLatin1Char(')');
    Transaction t(db);
    db.exec(acesso);
    // Item n is the value of row n in stored order; the description only helps whoever edits it.
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CONFIGURACAO (VALOR TEXT, DESCRICAO TEXT, "
                           "ID INTEGER PRIMARY KEY)"));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS AUDITORIA (DATA TEXT, OPERADOR TEXT, "
                           "TEXTO TEXT)"));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS AUDITORIABK (DATA TEXT, OPERADOR TEXT, "
                           "TEXTO TEXT)"));
    t.commit();
}

void criarEsquemaInicial(Database& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"default\" (COD_PRODUTO TEXT, "
                           "DESCRICAO TEXT, QUANTIDADE REAL, VALOR INTEGER)"));
}

void criarEsquemaMercado(Database& db) {
    // Tables whose columns belong wholly to a subsystem not built yet start with their key
    // (or, where nothing names one, a row key ID); that subsystem adds the rest.
    const char* const sql[] = {
        // Labels and posters: the second report work table (the first, with the poster
        // settings, belongs to the labels).
        "CREATE TABLE IF NOT EXISTS creport2 (ID INTEGER PRIMARY KEY)",

        // Pricing and quotations.
        "CREATE TABLE IF NOT EXISTS ORDEMnumero (CAMPO REAL)",
        "CREATE TABLE IF NOT EXISTS ORDEMCONTA (ID INTEGER PRIMARY KEY)",

        // Items of customers' orders and their archive; the daily run moves them by age.
        "CREATE TABLE IF NOT EXISTS produtos_clientes (DATA_PEDIDO TEXT, ID_CLIENTE INTEGER, "
        "PEDIDO_NUMERO INTEGER, COD_PRODUTO TEXT, DESCRICAO TEXT, PRECO_UNITARIO INTEGER, "
        "PRECO_CUSTO INTEGER, QUANTIDADE REAL, SEQUENCIA INTEGER, GRUPO TEXT, DEVO_FICOU TEXT, "
        "INDICE INTEGER PRIMARY KEY)",
        "CREATE INDEX IF NOT EXISTS produtos_clientes_DATA ON produtos_clientes (DATA_PEDIDO)",
        "CREATE INDEX IF NOT EXISTS produtos_clientes_PRODUTO ON produtos_clientes (COD_PRODUTO)",
        "CREATE TABLE IF NOT EXISTS produtos_clientes_full (DATA_PEDIDO TEXT, "
        "ID_CLIENTE INTEGER, PEDIDO_NUMERO INTEGER, COD_PRODUTO TEXT, DESCRICAO TEXT, "
        "PRECO_UNITARIO INTEGER, PRECO_CUSTO INTEGER, QUANTIDADE REAL, SEQUENCIA INTEGER, "
        "GRUPO TEXT, DEVO_FICOU TEXT)",
        "CREATE INDEX IF NOT EXISTS produtos_clientes_full_DATA "
        "ON produtos_clientes_full (DATA_PEDIDO)",
        "CREATE INDEX IF NOT EXISTS produtos_clientes_full_PRODUTO "
        "ON produtos_clientes_full (COD_PRODUTO)",

        "CREATE TABLE IF NOT EXISTS TABESTATLOG (ID INTEGER PRIMARY KEY)",
    };
    Transaction t(db);
    for (const char* s : sql)
        db.exec(QString::fromLatin1(s));
    criarEsquemaInicial(db);
    criarEsquemaPadronizacao(db);
    t.commit();
}

} // namespace kv
