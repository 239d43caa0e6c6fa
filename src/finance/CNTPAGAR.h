#pragma once

#include "finance/janela_lancamento.h"

namespace kv {

class App;

// Types new payables row by row, one row per bill or instalment, and saves the batch. "&Sair"
// closes it back to the stock window, or to the invoice window that opened it.
class CNTPAGAR : public JanelaLancamento {
    Q_OBJECT
public:
    explicit CNTPAGAR(App& app, QWidget* parent = nullptr);

    enum Coluna {
        kVencimento = 1, // "Dt.Vencimento"
        kDescricao,      // "Descrição"
        kConta,          // "Contabilidade": the account list
        kValor,          // "Valor R$"
        kPagamento,      // "Dt.Pagam."
        kValorPago,      // "Valor Pago R$"
        kPaga,           // "Paga": any text marks the row paid
        kOculta          // kept hidden
    };

protected:
    // The dates are normalised before anything else: a day that is none sends the cursor to the
    // due date.
    bool conferirDeixada(int col, int linha) override;
    // Copy-down of the row above, the required amount, "Paga" locking the row.
    void regrasDaColuna(int col, int linha, bool mesmaLinha) override;
    ResultadoLancamentoGrade gravarLinhas() override;
};

// The pre-filled opening for an invoice (CARREGAR_FORMAPAGAMENTO of the invoice windows): the
// supplier of the CNPJ is looked up; none, and nothing is shown. Otherwise row 1 gets today's
// date and "Forn. " + trade name + " Ref. NF " + number, `retorno_cadastro` becomes 1 and
// `form_chamador` the calling window, and CNTPAGAR is shown modally.
void carregarFormaPagamento(App& app, const QString& janelaChamadora, const QString& cnpj,
                            const QString& numeroNota);

} // namespace kv
