#pragma once

#include "finance/receitas_despesas.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class ImpressoraTexto;

// What one voucher shows.
struct DadosVale {
    QString loja;       // first header line, already trimmed
    QString numero;     // employee number
    QString entrada;    // the employee's list entry; its first 30 characters name him
    QString referencia; // "MM/YYYY"
    std::vector<LancamentoMes> linhas;
    QString texto1; // the two receipt texts of the configuration
    QString texto2;
    int linhasApos = 0; // blank lines after each copy
};

// The voucher's fixed-pitch lines from the first rule to the closing rule of the body: the
// lines up to the first one without a description, then fillers up to ten body lines.
QStringList quadroVale(const DadosVale& vale);
// The totals of the printed credits and debits, printed under the amount columns.
QString totaisVale(const DadosVale& vale);

// Prints two copies of "DEMONSTRATIVO DE VALE" one after the other as one document. False,
// with the printer's reason in *erro, when the printer refused it.
bool imprimirVale(ImpressoraTexto& impressora, const DadosVale& vale, QString* erro);

} // namespace kv
