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

// The condition of the column (a name from the code) equal to the text regardless of case,
// accented letters included, served by an UPPER(column) index; its values are appended.
QString condicaoIgual(const QString& coluna, const QString& texto, QVariantList& valores);

} // namespace kv
