#pragma once

#include "platform/numero_digitado.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace kv {

// Fields of the fixed-width files the checkouts and the price-check terminals read.

// A whole number written with leading zeros to `largura` characters; a negative one keeps its
// minus sign in front of the zeros, within the width ("-000000015" in 10).
QByteArray inteiroZeros(qint64 valor, int largura);

// The same written over `destino`: `digitos` digits with leading zeros, the minus sign of a
// negative number in front of them, the whole right-aligned in `largura` bytes after blanks.
void escreverZeros(char* destino, int largura, int digitos, qint64 valor);

// A quantity in thousandths, rounded half away from zero: quantities carry three decimals.
qint64 milesimos(double quantidade);

// Thousandths divided by ten, rounded half away from zero: a quantity x 100.
qint64 centesimosDeMilesimos(qint64 milesimos);

// A quantity as "0.000" (three decimals, '.', a minus sign when below zero).
QString decimal3(double quantidade);

// A quantity as short text: no trailing zeros after the point, no point for a whole number
// ("2", "2.5", "0.125").
QByteArray quantidadeTexto(double quantidade);

// What a number field of a checkout's file may hold.
struct RegraCampoArquivo {
    QString campo; // the field as the message names it ("quantidade", "preço")
    TipoNumero tipo = TipoNumero::Dinheiro;
    bool negativo = false;  // the format gives the field a minus sign
    bool soDigitos = false; // a fixed-width field: digits only, no sign, point or blanks
};

// Why a number field of a checkout's file cannot be taken, worded to follow "traz" in the
// readers' messages: not written as the checkouts write numbers (blanks around, a minus sign
// where the rule has one, digits, one "." with digits; no exponent, "inf" or "nan"), more
// decimals than its kind keeps, or a value beyond what the columns of its kind hold. Empty when
// it can be taken: valorNumerico and Money::readNumber then read it exactly as written.
QString defeitoNumeroArquivo(QStringView texto, const RegraCampoArquivo& regra);

} // namespace kv
