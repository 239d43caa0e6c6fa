#pragma once

#include "product/ficha_produto.h"

#include <QSqlQuery>
#include <QVariantList>

namespace kv::ficha {

// What the record's code routines shared between loading, look-ups and saving.

// The text is wholly a number (blanks around it allowed).
bool ehNumero(const QString& texto);

// The forms a product's code takes in the history tables: zero-filled to 12 digits and without
// leading zeros, so that rows written before the daily zero fill are found too.
QVariantList formasDoCodigo(const QString& codigo);

// The record's columns of PRODUTOS, as read by lerFicha.
QString colunasFicha();
// The record from a query positioned on a row selected with colunasFicha().
FichaProduto lerFicha(const QSqlQuery& q);

// The product row with its special prices, as stored (no repair).
std::optional<FichaProduto> lerProduto(Database& db, const QString& codigo);

// A LIKE pattern matching the text literally, for "ESCAPE '\\'".
QString literalLike(const QString& texto);

// A day as the tables store it.
QString textoData(const QDate& dia);

inline constexpr char kTituloTorvaleQX[] = "TorvaleQX";

} // namespace kv::ficha
