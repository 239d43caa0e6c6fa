#pragma once

#include "platform/money.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace kv {

// What a number an operator types stands for: it sets the decimals it may have and how large
// it may be.
enum class TipoNumero {
    Dinheiro,   // up to 4 decimals (the money columns' ten-thousandths), at most 999,999,999,999.99
    Centavos,   // an amount kept in cents: up to 2 decimals as typed, closing zeros counted, so
                // "1.500" (fifteen hundred with the thousands point?) is refused, not taken as 1.50
    Quantidade, // up to 3 decimals (as stock is kept), at most 999,999,999
    Percentual, // up to 4 decimals, at most 999,999
    Contagem,   // a whole number, at most 999,999,999
};

// How a typed number is read and checked.
struct RegraNumero {
    QString campo; // the field's caption, named in the message ("Valor", "Quantidade")
    TipoNumero tipo = TipoNumero::Dinheiro;
    bool negativo = false; // a negative value means something in this field
    bool vazio = true;     // an empty field (blanks only) reads as zero
    qint64 maximo = 0;     // above 0: a smaller limit than the kind's, in whole units
};

// A typed number read, or why not.
struct NumeroDigitado {
    double valor = 0; // the value (a count or an amount exactly as typed, in a double)
    Money dinheiro;   // the same as money, exact
    QString erro;     // empty when read: the message for the operator
    bool ok() const { return erro.isEmpty(); }
    qint64 inteiro() const { return dinheiro.units() / Money::UnitsPerReal; }
};

// The one reading of a number an operator types into a cell or a box. "12,50" and "12.50" are
// 12.50; with both separators the Brazilian convention holds, "." grouping thousands in threes
// and "," marking the decimals ("1.234,56" is 1234.56; "1,234.56" is refused), and so does a
// text with several "." in groups of three ("1.234.567"). An amount written "2.000" or "1.500"
// (one ".", three decimals closing in zero) is refused: it may be a thousand written without the
// cents as well as the decimals, and "1.234" is read as 1.234. Blanks around are ignored; anything
// else (blanks inside, letters, an exponent, more decimals than the kind holds, a negative where
// the rule has none, a value beyond the kind's limit) is refused with a message that names the
// field and shows what was typed. Stored texts and files keep valorNumerico and
// Money::readNumber: this is for typing only.
NumeroDigitado lerNumeroDigitado(QStringView texto, const RegraNumero& regra);

// What was typed, as a message shows it: without control characters (a pasted NUL, tab or line
// break), which would cut or break the message's text.
QString semCaracteresDeControle(QStringView texto);

// What was typed as a message repeats it: without control characters, whole up to 30
// characters, else its first 30 and "…", so that a pasted page does not fill the message.
QString digitadoNaMensagem(QStringView texto);

// The largest magnitude a number of the kind may have.
Money limiteDigitado(TipoNumero tipo);

} // namespace kv
