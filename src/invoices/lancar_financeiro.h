#pragma once

#include <QString>

namespace kv {

class App;

// What an entry window hands to the payables window about the invoice it has just posted: its
// number, its total and its supplier's CNPJ, as the window's fields hold them.
struct NotaParaFinanceiro {
    QString janela; // the entry window's name, for the error log
    QString numero;
    QString total;
    QString cnpj;
};

// Lancar_financeiro of the three entry windows: opens the payables window "Form_contas_pagar"
// modally, pre-filled with the invoice's number, today's date, "Entrada Nfe " + number, the
// total and the invoice's supplier (compared by the CNPJ's digits; with none of them the list
// stays on "Selecione o Fornecedor"), and returns once it is closed, nota_para_contas_pagar back
// at "0". The caller runs it only after a posting that was committed. A step that fails is
// logged to "Log_financeiro.txt" under the entry window's name; the window still opens.
void Lancar_financeiro(App& app, const NotaParaFinanceiro& nota);

} // namespace kv
