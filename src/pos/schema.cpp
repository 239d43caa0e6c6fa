/*
 * Gives the path of the card-payment file and creates the tables and indexes for card payments and
 * cancelled sales. Every statement says IF NOT EXISTS, so it can be run again without harm to the
 * data, but a column added to the text here does not reach a table that already exists.
 */
#include "pos/schema.h"

#include "platform/db.h"
#include "platform/files.h"

namespace kv {

QString caminhoTef(const Paths& paths) {
    return paths.data(QStringLiteral("TEF.MDB"));
}

void criarTabelaTef(Database& tef) {
    // valor holds ten-thousandths as an integer: 12.34 is stored as 123400.
    tef.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS TEF (caixa INTEGER, data TEXT, hora TEXT, cupom INTEGER, "
        "controle TEXT, tipo TEXT, bandeira TEXT, parcelamento INTEGER, valor INTEGER, "
        "operador TEXT, supervisor TEXT, estorno INTEGER)"));
    // The report reads a period in day and hour order.
    tef.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS TEF_DATA ON TEF (data, hora)"));
}

void criarTabelaCuponsCancelados(Database& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CUPONS_CANCELADOS (PDV TEXT NOT NULL, "
                           "CAIXA TEXT NOT NULL, DATA TEXT NOT NULL, CUPOM TEXT NOT NULL, "
                           "OPERADOR TEXT, AGORA TEXT)"));
    db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS CUPONS_CANCELADOS_CHAVE ON "
                           "CUPONS_CANCELADOS (PDV, CAIXA, DATA, CUPOM)"));
    // The items a manual tab gave back of a sale that the automatic tab may find later.
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CUPONS_CANCELADOS_ITENS (PDV TEXT NOT NULL, "
                           "CAIXA TEXT NOT NULL, DATA TEXT NOT NULL, CUPOM TEXT NOT NULL, "
                           "COD_PRODUTO TEXT NOT NULL, QUANTIDADE REAL NOT NULL)"));
    // Not unique, unlike the index above: a sale with three products has three rows with the same
    // four key values.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS CUPONS_CANCELADOS_ITENS_CHAVE ON "
                           "CUPONS_CANCELADOS_ITENS (PDV, CAIXA, DATA, CUPOM)"));
}

} // namespace kv
