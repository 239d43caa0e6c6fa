#pragma once

namespace kv {

class Database;

// The file names of the finance module's databases in the data folder.
inline constexpr char kArquivoFinanceiro[] = "financeiro.MDB";
inline constexpr char kArquivoClientes[] = "CLIENTES.MDB";
inline constexpr char kArquivoCheque[] = "CHEQUE.mdb";

// "financeiro.MDB": the chart of accounts PLANO_CONTAS and SUB_CONTAS, the payment methods
// TIPO_PAGAMENTO, and the titles, instalments and payments of payables (N_CONTA_PAGAR,
// CONTA_PAGAR, P_CONTA_PAGAR) and receivables (N_CONTAS_RECEBER, CONTA_RECEBER,
// P_CONTA_RECEBER). Keys are 64-bit and numbered by the engine, every payment has its own,
// money columns are integers of ten-thousandths, dates ISO text. Creates only what is missing,
// in one transaction.
void criarEsquemaFinanceiro(Database& db);

// In the main database: the cheques received (FORMAS_DE_PAGAMENTO with the customers' names in
// ADM, and CHEQUES), the employees FUNCIONARIOS and their salary entries RECEITASDESPESAS.
// Money columns are integers of ten-thousandths, dates ISO text. Adds to a store made by an older
// version the tables and columns it lacks, in one transaction.
void criarEsquemaChequesPessoal(Database& db);

// The characters a movement's history holds, as MOVIMENTO.historico declares it.
inline constexpr int kTamanhoHistorico = 60;

// In the main database, the older finance module: payables CPAGAR (key CHAVEPRIMARIA), expense
// accounts DESPESAS, the cash flow FLUXO, the money accounts CONTAS and their movements
// MOVIMENTO (each keyed by ID), the receivables CRECEBER (key chaveprimaria), the credit
// customers CLIENTES (key CODIGO), their cheques financ (key CHAVEPRIMARIA) and the view
// CCORRENTE of those cheques. Money columns are integers of ten-thousandths, dates ISO text.
// A store made by an older version gains the columns it lacks, and its tables made without
// their key are rebuilt with one, keeping their rows; all in one transaction.
void criarEsquemaFinancasAntigas(Database& db);

// "CHEQUE.mdb": the print row of the store's own cheques DADOSDOCHEQUE and the archive of the
// printed ones ARQUIVODECHEQUES.
void criarEsquemaCheque(Database& db);

// "CLIENTES.MDB": the customers the receivables are kept against, table clientes (ID, cliente).
void criarEsquemaClientes(Database& db);

} // namespace kv
