#pragma once

#include "platform/numero_digitado.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kv {

// What saving an entry grid of the older finance windows tells the window.
struct ResultadoLancamentoGrade {
    bool ok = false;
    int gravadas = 0; // the grid rows stored
    QString erro;     // the message to show when not ok; empty when the operator was already told
};

// A date of an entry grid: the typed text through the date normaliser, a day from 1990 to 2100
// (the range of the grid's date cells); nothing otherwise.
std::optional<QDate> dataLancamento(const QString& texto);

// An amount in cents typed in a box or a grid cell named by its caption ("Salário", "Débitos",
// "Valor"): "," or "." before the decimals, never negative, blank reads 0; more than two decimals
// typed are refused, so that "1.500", meant as fifteen hundred, is never stored as 1.50.
NumeroDigitado valorLancamento(const QString& texto, const QString& coluna);
// Why a batch is refused for that cell of grid row `linha`; empty when its amount reads.
QString recusaValorLancamento(const QString& texto, const QString& coluna, int linha);

} // namespace kv
