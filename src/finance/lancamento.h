#pragma once

#include "platform/numero_digitado.h"

#include <QDate>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>

namespace kv {

class App;

// What saving an entry grid of the older finance windows tells the window.
struct ResultadoLancamentoGrade {
    bool ok = false;
    int gravadas = 0; // the grid rows stored
    QString erro;     // the message to show when not ok; empty when the operator was already told
};

// Stores the rows of an entry grid in the main database, all in one transaction:
// `gravarLinha(i)` writes row i (from 0) and returns its audit record, or nothing for a row it
// leaves out. The records are written last, at once, as the audit file cannot be rolled back;
// when they cannot be, no row is kept (the audit routine has told the operator). Whatever a row
// throws undoes them all, with "Ocorreu o erro: " and why.
ResultadoLancamentoGrade
gravarLinhasLancamento(App& app, std::size_t linhas,
                       const std::function<std::optional<QString>(std::size_t)>& gravarLinha);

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
