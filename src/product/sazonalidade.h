#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kv {

class Database;

// A product's seasons are one text of PRODUTOS.SAZONALIDADE: the names, each followed by "-",
// in the order of the season list. A name belongs to the product only whole, between the
// separators, so a season never finds or cuts another whose name contains it. Names written
// before "-" was refused in them (stored "PRE-NATAL-") are read whole where the season list
// (`conhecidas`) holds them. Names are compared letter case aside.

// Every season name of SAZONALIDADE in SEQUENCIA order, trimmed.
QStringList listaSazonalidades(Database& db);

// The season text of these names.
QString textoSazonalidades(const QStringList& nomes);

// The season text of these names that reads back (nomesSazonalidades) as these names: in their
// order, or, where a run of them would spell a longer name of `conhecidas` ("PRE" and "NATAL"
// beside "PRE-NATAL"), in the first other order that does not. None when no order does.
std::optional<QString> textoLegivel(const QStringList& nomes, const QStringList& conhecidas);

// The refusal of a choice of seasons no text can hold (textoLegivel found none).
QString mensagemSazonalidadesIlegiveis(const QStringList& nomes);

// The names of a season text as stored, in its order: at each place the longest name of
// `conhecidas` that stands there whole, or else the text up to the next "-".
QStringList nomesSazonalidades(const QString& texto, const QStringList& conhecidas);

// The text holds this name whole, its names read by the season list `conhecidas`
// (listaSazonalidades): without it a name holding "-" is taken for the names around its "-".
bool temSazonalidade(const QString& texto, const QString& nome, const QStringList& conhecidas);

// The season text after the operator's choice `escolhidas` in the list of seasons `conhecidas`:
// the chosen names in list order, then the names of the text read, `lida`, that the list does not
// hold (they cannot be chosen, so they are kept), written by textoLegivel. None when no text
// reads back as that choice.
std::optional<QString> textoEscolhido(const QString& lida, const QStringList& conhecidas,
                                      const QStringList& escolhidas);

// A wide SQL condition, for a WHERE clause, that holds for every row whose season text in
// `coluna` (a column name of the code's own) contains one of the names' letters anywhere, letter
// case aside; its parameters are appended to `params`. Empty for no season. The rows it lets
// through are kept by temAlgumaSazonalidade: only the reader follows a text's longest names.
QString condicaoContemSazonalidades(const QStringList& nomes, QVariantList& params,
                                    const QString& coluna = QStringLiteral("SAZONALIDADE"));

// The text holds at least one of these names, as temSazonalidade reads it.
bool temAlgumaSazonalidade(const QString& texto, const QStringList& nomes,
                           const QStringList& conhecidas);

// An SQL condition, for a WHERE clause over `tabela` of `db` (table and column names of the
// code's own), that holds for exactly the rows whose season text in `coluna` holds at least one
// of the names as temAlgumaSazonalidade reads it by the season list `conhecidas`: the distinct
// texts condicaoContemSazonalidades lets through are read once, and the condition names those
// the reader keeps (none: a condition no row meets). Its parameters are appended to `params`.
// Empty for no season. Throws DbError.
QString condicaoTemSazonalidades(Database& db, const QString& tabela, const QStringList& nomes,
                                 const QStringList& conhecidas, QVariantList& params,
                                 const QString& coluna = QStringLiteral("SAZONALIDADE"));

// Stores the product's season text.
void gravarSazonalidades(Database& db, const QString& codigo, const QString& texto);
// Stores the product's season text over the text `lida` read before (trimmed): false, with
// nothing written, when the product no longer holds it (another machine changed or removed it).
bool trocarSazonalidades(Database& db, const QString& codigo, const QString& lida,
                         const QString& texto);

// Takes these names out of every product that has them (whole names, as the season list holds
// them), in one transaction; the number of products changed. The names left are written by
// textoLegivel; throws DbError, with nothing written, where they cannot be. `alterados`, when
// given, receives the codes of the products changed. A product whose seasons another machine
// changed since the read is left as that machine wrote it and not counted; `deixados`, when
// given, receives its code.
int removerSazonalidades(Database& db, const QStringList& nomes, QStringList* alterados = nullptr,
                         QStringList* deixados = nullptr);

} // namespace kv
