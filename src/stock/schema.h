#pragma once

namespace kv {

class Database;

// The count and transfer tables of the main database:
// - CONTA_ESTOQUE, one row per count typed by a counter (sales floor or store-room), keyed by
//   SEQUENCIA in the order of entry; CONCILIADA is 1 once the row's count went into the stock,
//   so that a second conciliation does not add it again;
// - TURMAS, the count by two teams: one row per product and team, the quantity as typed;
// - DEPOSITOSALAO, one row per line moved between the store-room and the sales floor;
// - PEDIDO, PEDIDO2 (open customer orders and their items) and their archives PEDIDOARQ,
//   PEDIDO2ARQ (closed orders with their payments);
// - NFISCALTRANSFERENCIA, one row per line of an outgoing note;
// - NUMERACAO, the last number given of each numbered document.
// Money columns are integers of ten-thousandths, dates ISO text. A table left by an older store
// with only its key column (it was never written) is made afresh. Creates only what is missing,
// in one transaction.
void criarEsquemaEstoque(Database& db);

} // namespace kv
