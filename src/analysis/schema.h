#pragma once

namespace kv {

class Database;

// The checkouts' month file "dados\MMYY.MDB" (a SQLite file on both engines: it belongs to the
// checkouts, not to the shared databases). Table LOGS, one row per checkout event: ID numbers the
// rows in the order written; DATA is ISO text "YYYY-MM-DD", HORA "HH:MM:SS"; PRECOCOMPRA,
// PRECOVENDA, TOTAL and VALORRECEBIDO are money in ten-thousandths; QUANTIDADE is real; OK holds
// the season text the tagging copies from the product. Creates the table and the searches'
// indexes when missing.
void criarTabelaLogs(Database& mes);

// The searches' indexes, made once on a month file written without them (a file from the
// checkouts themselves); nothing when they are there.
void garantirIndicesLogs(Database& mes);

// The index names garantirIndicesLogs makes, for the plan tests and the size figures.
inline constexpr const char* kIndicesLogs[] = {"LOGS_ORDEM",   "LOGS_CAIXA",   "LOGS_TOTAIS",
                                               "LOGS_PRODUTO", "LOGS_SAZONAL", "LOGS_VENDAS"};

// The price-check terminals' look-ups, "DADOS\PMMYYYY.mdb": table PESQUISA with COD_PRODUTO,
// DIGITO, DESCRICAO, DATA (ISO), HORA ("HH:MM:SS") and OK ("S" found, "N" not found), indexed on
// the day and hour the listing searches.
void criarTabelaPesquisa(Database& db);

// The work databases of a search, per machine under "C:\TVL": LOGS2 (GRUPO, TOTAL) of
// SERVLOG1/SERVLOG2 and ESTATISTICA (COD_PRODUTO, DESCRICAO, QUANTIDADE, TOTAL, PRECOCUSTO,
// PRECOVENDA, DATA, HORA, MAQUINA) of ESTAT1 to ESTAT4.
void criarTabelaLogs2(Database& db);
void criarTabelaEstatistica(Database& db);

// The main database's daily sales table DESEMPENHO: the quantity of each product (COD_PRODUTO,
// 12 digits) that left on each day (DATA, ISO), at most one row per product and day; RANKING
// and CONTADOR belong to the program outside that fills it. Creates what is missing.
void criarEsquemaAnalise(Database& mercado);

} // namespace kv
