#pragma once

#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "platform/quantity.h"

#include <QString>

namespace kv {

// The numbers typed in a product record, read before anything is written: the first one that
// is not a number (or passes its field's limit) is the refusal of the whole save. An empty box
// reads as zero, as the records always took it.
struct LeituraCadastro {
    QString erro; // the first refusal's message; empty while every number read

    NumeroDigitado ler(const QString& texto, const QString& campo, TipoNumero tipo,
                       bool negativo = false) {
        NumeroDigitado n = lerNumeroDigitado(texto, {campo, tipo, negativo, true});
        if (!n.ok() && erro.isEmpty()) erro = n.erro;
        return n;
    }
    double quantidade(const QString& texto, const QString& campo) {
        return arredondarQuantidade(ler(texto, campo, TipoNumero::Quantidade).valor);
    }
    Money dinheiro(const QString& texto, const QString& campo) {
        return ler(texto, campo, TipoNumero::Dinheiro).dinheiro;
    }
    // A tax rate (PIS, COFINS, IPI...), a percentage never negative, in the plain form the text
    // columns keep: "1.65", "7.6", "0".
    QString taxa(const QString& texto, const QString& campo) {
        return ler(texto, campo, TipoNumero::Percentual).dinheiro.toPlainString();
    }
};

} // namespace kv
