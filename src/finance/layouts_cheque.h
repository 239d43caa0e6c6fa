#pragma once

#include "finance/cheques_impressos.h"
#include "platform/relatorio.h"

namespace kv {

// The size of a Brazilian cheque, in millimetres, as the layouts draw it.
inline constexpr double kLarguraCheque = 175;
inline constexpr double kAlturaCheque = 80;

// The front of a cheque as it goes to the printer, from this print's values: the figure at the
// top right, the amount in words on the two lines below it, the payee, then the city and the
// date (day, month name, year) on the signature line. A crossed cheque carries two parallel
// oblique lines across its left side. Named after the layout it stands for: "NCRUZADO" and
// "CRUZADO" for a cheque fed upright, "NCRUZMAT" and "CRUZMAT" for one fed sideways.
Relatorio relatorioFrente(const FrenteCheque& frente, bool cruzado, OrientacaoCheque orientacao);

// The back: the telephone, address, district, city, state and note, one a line.
// "VERSO" upright, "VERSOMAT" sideways.
Relatorio relatorioVerso(const VersoCheque& verso, OrientacaoCheque orientacao);

} // namespace kv
