#pragma once

#include "platform/numero_digitado.h"

#include <QString>

namespace kv {

// A quantity typed as one number, or as two joined by "*" (their product: "12*6" for twelve
// boxes of six), each read as typed numbers are ("1,5*2" is 3), negative only where `negativo`
// says a negative means something, and rounded as quantities are; an empty text reads as zero.
// `erro` names the field `campo` and shows what was typed.
NumeroDigitado lerQuantidadeDigitada(const QString& texto, const QString& campo,
                                     bool negativo = false);

// A quantity worked out from the typed numbers of `texto` ("12*6", "12+12+6"), rounded as
// quantities are and held to the limit a single typed quantity has, so that no sum or product
// reaches a column that cannot hold it.
NumeroDigitado quantidadeCalculada(double valor, const QString& texto, const QString& campo);

// A typed amount as cells and text columns keep it: two decimals, four when typed with more, so
// that it reads back as it was typed.
QString textoDinheiroDigitado(Money valor);

} // namespace kv
