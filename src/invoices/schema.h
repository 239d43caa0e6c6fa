#pragma once

namespace kv {

class Database;

// The invoice tables of the main database "MERCADO.mdb": the posted items NFISCAL, the products
// to review after posting ALTERADO, the suppliers' item codes CODIGODOFORNECEDOR, the posted
// access keys XML_ENTRADA, the twelve tax situations ALIQUOTA (made in an empty table) and the
// default taxes of a new product IMPOSTOS, the held invoice copies COPIANF, and the DF-e keys
// XML_MANIFESTADA and XML_BAIXADA
// (invoices/dfe.h). Money columns are integers of ten-thousandths, dates
// ISO text, tax codes and rates text. Creates only what is missing, in one transaction.
void criarEsquemaNotas(Database& db);

} // namespace kv
