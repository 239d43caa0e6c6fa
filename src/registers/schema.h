#pragma once

namespace kv {

class Database;

// The register tables of the main database: GRUPOS (groups with their profit percent),
// FORNECEDORES (suppliers), MOTIVOS (stock-change reasons), SAZONALIDADE (seasons) and cst_csosn
// (the tax-situation codes offered per tax regime). Code names their columns, never positions.
// Creates what is missing, gives an older store the columns it lacks and fills a new cst_csosn
// with the CSOSN (regime 1) and CST (regime 3) codes, in one transaction. Suppliers are unique
// by CNPJ (separators aside) through an index, made only while no two suppliers share one.
void criarEsquemaRegistros(Database& db);

} // namespace kv
