#include "analysis/schema.h"

#include "platform/db.h"
#include "platform/indice_unico.h"

namespace kv {

namespace {

void executarComandos(Database& db, const char* const* comandos, size_t n) {
    Transaction t(db);
    for (size_t i = 0; i < n; ++i)
        db.exec(QString::fromLatin1(comandos[i]));
    t.commit();
}

} // namespace

void criarTabelaLogs(Database& mes) {
    static const char* const comandos[] = {
        "CREATE TABLE IF NOT EXISTS LOGS (ID INTEGER PRIMARY KEY, MAQUINA INTEGER, DATA TEXT, "
        "HORA TEXT, COD_PRODUTO TEXT, DESCRICAO TEXT, UNIDADE TEXT, FORNECEDOR TEXT, GRUPO TEXT, "
        "PRECOCOMPRA INTEGER, PRECOVENDA INTEGER, QUANTIDADE REAL, TOTAL INTEGER, "
        "VALORRECEBIDO INTEGER, CODIGODAOPERACAO INTEGER, numerodocupom INTEGER, OK TEXT)",
    };
    executarComandos(mes, comandos, std::size(comandos));
    garantirIndicesLogs(mes);
}

void garantirIndicesLogs(Database& mes) {
    // The totals and summaries read an index that holds every column they need, so a month of
    // millions of events is never read row by row from the table; the listing reads its rows in
    // an index's order. LOGS_ORDEM: the listing's order (ID included, so no sort) and the
    // summaries over a period and hours. LOGS_CAIXA: the same for
    // one checkout, and the highest checkout. LOGS_TOTAIS: one operation code at a time, day by
    // day and checkout by checkout, as the per-checkout totals group them. LOGS_PRODUTO: the
    // product searches and the tagging, which finds a product's rows whose tag is not yet its
    // season without reading them. LOGS_SAZONAL holds only the tagged rows, which the tagging
    // checks against the products. LOGS_VENDAS holds only the item and cancellation rows, with
    // what the best-seller rankings group, so they read no row from the table.
    static const char* const comandos[] = {
        "CREATE INDEX IF NOT EXISTS LOGS_ORDEM ON LOGS "
        "(DATA, HORA, MAQUINA, ID, CODIGODAOPERACAO, VALORRECEBIDO, TOTAL)",
        "CREATE INDEX IF NOT EXISTS LOGS_CAIXA ON LOGS "
        "(MAQUINA, DATA, HORA, ID, CODIGODAOPERACAO, VALORRECEBIDO, TOTAL)",
        "CREATE INDEX IF NOT EXISTS LOGS_TOTAIS ON LOGS "
        "(CODIGODAOPERACAO, DATA, MAQUINA, HORA, VALORRECEBIDO, TOTAL)",
        "CREATE INDEX IF NOT EXISTS LOGS_PRODUTO ON LOGS (COD_PRODUTO, OK)",
        "CREATE INDEX IF NOT EXISTS LOGS_SAZONAL ON LOGS (OK, COD_PRODUTO) WHERE OK <> ''",
        "CREATE INDEX IF NOT EXISTS LOGS_VENDAS ON LOGS (CODIGODAOPERACAO, DATA, HORA, MAQUINA, "
        "COD_PRODUTO, DESCRICAO, PRECOCOMPRA, PRECOVENDA, QUANTIDADE, TOTAL, GRUPO, OK) "
        "WHERE CODIGODAOPERACAO = 62 OR CODIGODAOPERACAO = 70",
    };
    executarComandos(mes, comandos, std::size(comandos));
}

void criarEsquemaAnalise(Database& mercado) {
    static const char* const comandos[] = {
        "CREATE TABLE IF NOT EXISTS DESEMPENHO (COD_PRODUTO TEXT, DATA TEXT, QUANTIDADE REAL, "
        "RANKING INTEGER, CONTADOR INTEGER)",
        "DROP INDEX IF EXISTS DESEMPENHO_CODIGO",
        "CREATE INDEX IF NOT EXISTS DESEMPENHO_DATA ON DESEMPENHO (DATA)",
    };
    executarComandos(mercado, comandos, std::size(comandos));
    // The day's rewrite finds a product's row of a day by this key, and the histories read a
    // product's days newest first from it.
    criarIndiceUnico(mercado, {"DESEMPENHO_PRODUTO_DIA", "DESEMPENHO", "COD_PRODUTO, DATA",
                               "Um desempenho por produto e dia"});
}

void criarTabelaPesquisa(Database& db) {
    static const char* const comandos[] = {
        "CREATE TABLE IF NOT EXISTS PESQUISA (COD_PRODUTO TEXT, DIGITO TEXT, DESCRICAO TEXT, "
        "DATA TEXT, HORA TEXT, OK TEXT)",
        "CREATE INDEX IF NOT EXISTS PESQUISA_PERIODO ON PESQUISA (DATA, HORA)",
        "CREATE INDEX IF NOT EXISTS PESQUISA_PRODUTO ON PESQUISA (COD_PRODUTO, DATA)",
    };
    executarComandos(db, comandos, std::size(comandos));
}

void criarTabelaLogs2(Database& db) {
    static const char* const comandos[] = {
        "CREATE TABLE IF NOT EXISTS LOGS2 (GRUPO TEXT, TOTAL INTEGER)",
    };
    executarComandos(db, comandos, std::size(comandos));
}

void criarTabelaEstatistica(Database& db) {
    static const char* const comandos[] = {
        "CREATE TABLE IF NOT EXISTS ESTATISTICA (COD_PRODUTO TEXT, DESCRICAO TEXT, "
        "QUANTIDADE REAL, TOTAL INTEGER, PRECOCUSTO INTEGER, PRECOVENDA INTEGER, DATA TEXT, "
        "HORA TEXT, MAQUINA INTEGER)",
    };
    executarComandos(db, comandos, std::size(comandos));
}

} // namespace kv
