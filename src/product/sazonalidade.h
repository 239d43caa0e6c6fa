#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kv {

class Database;

// A product's seasons are one text of PRODUTOS.SAZONALIDADE: the names, each followed by "-",
// in the order of the season list. A name belongs to the product only whole, between the
// separators, so a season never finds or cuts another whose name contains it.

// Every season name of SAZONALIDADE in SEQUENCIA order, trimmed.
QStringList listaSazonalidades(Database& db);

// The season text of these names.
QString textoSazonalidades(const QStringList& nomes);

// The text holds this name whole.
bool temSazonalidade(const QString& texto, const QString& nome);

// An SQL condition, for a WHERE clause, that holds for rows whose season text in `coluna` (a
// column name of the code's own) holds at least one of the seasons (whole names, letter case
// aside); its parameters are appended to `params`. Empty for no season.
QString condicaoSazonalidades(const QStringList& nomes, QVariantList& params,
                              const QString& coluna = QStringLiteral("SAZONALIDADE"));

// Stores the product's season text.
void gravarSazonalidades(Database& db, const QString& codigo, const QString& texto);
// Stores the product's season text over the text `lida` read before (trimmed): false, with
// nothing written, when the product no longer holds it (another machine changed or removed it).
bool trocarSazonalidades(Database& db, const QString& codigo, const QString& lida,
                         const QString& texto);

// Takes these names out of every product that has them, in one transaction; the number of
// products changed.
int removerSazonalidades(Database& db, const QStringList& nomes);

} // namespace kv
