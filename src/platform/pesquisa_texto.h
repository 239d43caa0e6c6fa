#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kv {

// Searches by typed text that run the same on both engines, case ignored: UPPER(column) compared
// with the typed text in every form UPPER may have stored it in, served by an UPPER(column)
// index.

// A LIKE pattern matching the text literally, for "ESCAPE '\\'".
QString literalLike(const QString& texto);

// What UPPER may give a text stored in capitals, in small letters or with capital initials, on
// either engine ("pão": "PÃO", "PãO"; "água sanitária": also "ÁGUA SANITáRIA"), for a comparison
// of UPPER(column) with a typed text that finds it as the server would.
QStringList formasMaiusculas(const QString& texto);

// The condition on the column (a name from the code) of a search by the text's start (`inicio`:
// a range that an UPPER(column) index serves on both engines) or by any part, the text matched
// literally and regardless of case, accented letters included; its values are appended.
QString condicaoTexto(const QString& coluna, const QString& texto, bool inicio,
                      QVariantList& valores);

// Accents and case set aside: the key of a text that a person reads in order or looks up by what
// it says, whichever spelling the catalogue or the operator used ("Pão", "PAO", "pão"). The
// key is the same on both engines: SQLite's UPPER folds a to z only, so the accented letters are
// replaced in both cases, with built-in functions alone, so that an index on the key serves every
// reader of the file.

// The key of the column (a name from the code), an SQL expression that an index may hold.
QString chaveTexto(const QString& coluna);
// The key of a text, as chaveTexto gives it for a stored one.
QString chaveDoTexto(const QString& texto);
// An ORDER BY list that sorts the column as a person reads it: by the key, then by the text
// itself, so that spellings of one key keep one order on both engines.
QString ordemTexto(const QString& coluna);
// The order of two texts as ordemTexto sorts them, for lists sorted in the code.
bool antesNaOrdem(const QString& a, const QString& b);
// The condition of a search by the text's start (`inicio`: a range of an index on the column's
// key) or by any part, with accents and case set aside; its values are appended.
QString condicaoSemAcento(const QString& coluna, const QString& texto, bool inicio,
                          QVariantList& valores);

// The condition of the column (a name from the code) equal to the text regardless of case,
// accented letters included, served by an UPPER(column) index; its values are appended.
QString condicaoIgual(const QString& coluna, const QString& texto, QVariantList& valores);

// condicaoIgual on a column whose index holds its key rather than UPPER(column): the same rows,
// found through that index.
QString condicaoIgualPelaChave(const QString& coluna, const QString& texto, QVariantList& valores);

} // namespace kv
