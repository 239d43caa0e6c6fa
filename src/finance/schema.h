#pragma once

namespace kv {

class Database;

// The file names of the finance module's databases in the data folder.
inline constexpr char kArquivoFinanceiro[] = "financeiro.MDB";
inline constexpr char kArquivoClientes[] = "CLIENTES.MDB";

// "financeiro.MDB": the chart of accounts PLANO_CONTAS and SUB_CONTAS, the payment methods
// TIPO_PAGAMENTO, and the titles, instalments and payments of payables (N_CONTA_PAGAR,
// CONTA_PAGAR, P_CONTA_PAGAR) and receivables (N_CONTAS_RECEBER, CONTA_RECEBER,
// P_CONTA_RECEBER). Keys are 64-bit and numbered by the engine, every payment has its own,
// money columns are integers of ten-thousandths, dates ISO text. Creates only what is missing,
// in one transaction.
void criarEsquemaFinanceiro(Database& db);

// "CLIENTES.MDB": the customers the receivables are kept against, table clientes (ID, cliente).
void criarEsquemaClientes(Database& db);

} // namespace kv
