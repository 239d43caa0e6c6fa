#pragma once

#include <QString>

namespace kv {

class Database;

// How a change reaches the labels and the checkouts, through PRODUTOS.METODO, ETIQUETAS and
// IMPRESSO. Every writer that changes a product marks it through these functions.
enum class Alteracao {
    EtiquetasDevidas,     // changed, labels due: METODO 1, ETIQUETAS 1 unless a count of 1
                          // or more is queued (IMPRESSO 0: kept), IMPRESSO 0
    SemEtiquetas,         // changed, no new labels: METODO 1 only
    Liberado,             // sent to the checkouts or released: METODO 2
    LiberadoComEtiquetas, // a new price released at once, labels due: METODO 2, ETIQUETAS as
                          // for EtiquetasDevidas, IMPRESSO 0
    CotacaoAcimaDoCusto,  // a quotation's best price is above the last cost: METODO 3
};

// The SET assignments of these marks, for a writer that marks the rows in its own UPDATE (a
// batch that prepares one statement for thousands of rows).
QString atribuicaoAlteracao(Alteracao tipo);

// Marks the product with this code; false when no product has it.
bool marcarAlteracao(Database& db, const QString& codigo, Alteracao tipo);
// Stores how many labels the general listing printed of the product in ETIQUETAS; false when
// no product has the code.
bool gravarContagemEtiquetas(Database& db, const QString& codigo, int contagem);
// Marks every product, as the point-of-sale load does, but for those whose COD_PRODUTO the
// one-column text table `exceto` lists, "" standing for a missing code (empty name: none left
// out; the table holds no NULL). Rows already so marked are not written again, so that a load
// every minute does not rewrite the whole table. Returns how many rows were written.
int marcarTodos(Database& db, Alteracao tipo, const QString& exceto = {});

} // namespace kv
