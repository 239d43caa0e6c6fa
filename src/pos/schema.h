#pragma once

#include <QString>

namespace kv {

class Database;
class Paths;

// "DADOS\TEF.MDB": the card payments the checkouts record, a SQLite file on both engines (it is
// exchanged with the checkouts, not shared by the back-office copies).
QString caminhoTef(const Paths& paths);

// Table TEF, one row per card operation: caixa, data (ISO "YYYY-MM-DD"), hora ("HH:MM:SS"),
// cupom, controle (the operation's control number), tipo ("DEBITO" or "CREDITO"), bandeira,
// parcelamento, valor (money in ten-thousandths), operador, supervisor and estorno (above 0
// when the operation was reversed). Creates the table and the report's index when missing.
void criarTabelaTef(Database& tef);

// Table CUPONS_CANCELADOS of the main database: one row per sale given back to stock (pdv: the
// kind of checkout and how the sale is named; caixa, data ISO, cupom: the sale), so that no
// sale is given back twice, from this machine or another. The unique index refuses the second.
// Made when missing, with the main database's schema at every start.
void criarTabelaCuponsCancelados(Database& db);

} // namespace kv
