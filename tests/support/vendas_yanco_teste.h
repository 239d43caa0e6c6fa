#pragma once

#include "platform/money.h"

#include <QList>
#include <QString>

namespace kv::test {

// One record of a YANCO sales file as the checkout reads it.
struct RegistroYanco {
    int linha = 0;
    QString tipo;          // "062", "254", "500" or another type
    QString codigo;        // "062"
    Money preco;           // "062"
    double quantidade = 0; // "062"
    QString cupom;         // "254", "500": 4 digits
    QString caixa;         // "254", "500": one character
    QString ddmmyy;        // "254", "500"
};

struct VendasYanco {
    QList<RegistroYanco> registros;
    QString erro; // the first fault, as "file:line: what"; empty when every line reads
};

// Reads every line of a sales file as the checkout would: Windows-1252 lines ended by CR LF, a
// type of three digits, "062" with a code of digits, a price and a quantity, "254" and "500"
// with the coupon in positions 10-13, the checkout in 25 and a real day ddmmyy in 32-37.
VendasYanco lerVendasYanco(const QString& caminho);

} // namespace kv::test
