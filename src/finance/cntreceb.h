#pragma once

#include "finance/janela_lancamento.h"

namespace kv {

class App;

// Types new receivables row by row and saves the batch; a row already received goes straight
// into the cash flow. "&Sair" closes it back to the stock window, or to the invoice window
// that opened it.
class cntreceb : public JanelaLancamento {
    Q_OBJECT
public:
    explicit cntreceb(App& app, QWidget* parent = nullptr);

    enum Coluna {
        kVencimento = 1, // "Dt.Vencimento"
        kDescricao,      // "Descrição"
        kValor,          // "Valor R$"
        kRecebimento,    // "Dt.Receb."
        kValorRecebido,  // "Valor Receb. R$"
        kPaga,           // "Paga": any text, the amount is already received
        kOculta          // kept hidden
    };

protected:
    // Dates, copy-down of the row above, the free row below the last due date, the end of a row
    // at "Paga".
    void regrasDaColuna(int col, int linha, bool mesmaLinha) override;
    ResultadoLancamentoGrade gravarLinhas() override;
};

} // namespace kv
