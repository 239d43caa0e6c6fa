#include "startup/schema.h"

#include "platform/db.h"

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
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CONFIGURACAO (VALOR TEXT, DESCRICAO TEXT)"));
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

} // namespace kv
