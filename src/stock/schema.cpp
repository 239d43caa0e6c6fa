#include "stock/schema.h"

#include "platform/db.h"

namespace kv {

namespace {

// Older stores made these tables with one column before anything wrote them.
void descartarEsboco(Database& db, const QString& tabela) {
    if (db.tableExists(tabela) && db.columns(tabela).size() == 1)
        db.exec(QStringLiteral("DROP TABLE %1").arg(tabela));
}

} // namespace

void criarEsquemaEstoque(Database& db) {
    Transaction t(db);
    for (const char* tabela : {"CONTA_ESTOQUE", "DEPOSITOSALAO"})
        descartarEsboco(db, QString::fromLatin1(tabela));
    static const char* const comandos[] = {
        "CREATE TABLE IF NOT EXISTS CONTA_ESTOQUE (COD_PRODUTO TEXT, DIGITO TEXT, "
        "DESCRICAO TEXT, GRUPO TEXT, UNIDADE TEXT, PRECOCOMPRA INTEGER, PRECOVENDA INTEGER, "
        "SALAO REAL NOT NULL DEFAULT 0, DEPOSITO REAL NOT NULL DEFAULT 0, DATA TEXT, HORA TEXT, "
        "OPERADOR TEXT, SEQUENCIA INTEGER PRIMARY KEY, CONCILIADA INTEGER NOT NULL DEFAULT 0)",
        // The counter's list and the listing per group match names in any letter case; the
        // conciliation reads the rows not applied yet.
        "CREATE INDEX IF NOT EXISTS CONTA_ESTOQUE_OPERADOR ON CONTA_ESTOQUE "
        "(UPPER(OPERADOR), SEQUENCIA)",
        "CREATE INDEX IF NOT EXISTS CONTA_ESTOQUE_GRUPO ON CONTA_ESTOQUE (UPPER(GRUPO))",
        "CREATE INDEX IF NOT EXISTS CONTA_ESTOQUE_PENDENTES ON CONTA_ESTOQUE (SEQUENCIA) "
        "WHERE CONCILIADA = 0",

        "CREATE TABLE IF NOT EXISTS TURMAS (NUMERODATURMA INTEGER, DATA TEXT, HORA TEXT, "
        "OPERADOR TEXT, DESCRICAO TEXT, CODIGOPRODUTO TEXT, SOCODIGODOPRODUTO TEXT, "
        "QUANTIDADE TEXT, PRECOVENDA INTEGER, PRECOCOMPRA INTEGER, ESTOQUEATUAL REAL, "
        "UNIQUE (CODIGOPRODUTO, NUMERODATURMA))",
        "CREATE INDEX IF NOT EXISTS TURMAS_PRODUTO ON TURMAS (SOCODIGODOPRODUTO)",

        // SEQUENCIA keeps the lines of one day in the order they were moved.
        "CREATE TABLE IF NOT EXISTS DEPOSITOSALAO (data TEXT, cod_produto TEXT, DIGITO TEXT, "
        "DESCRICAO TEXT, precovenda INTEGER, precoCOMPRA INTEGER, quantidade REAL, "
        "QUEMPEDIU TEXT, QUEMTRANSPORTOU TEXT, OPERADOR TEXT, SEQUENCIA INTEGER PRIMARY KEY)",
        "CREATE INDEX IF NOT EXISTS DEPOSITOSALAO_DATA ON DEPOSITOSALAO (data)",
    };
    for (const char* c : comandos)
        db.exec(QString::fromLatin1(c));
    t.commit();
}

} // namespace kv
