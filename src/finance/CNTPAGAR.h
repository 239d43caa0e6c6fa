#pragma once

#include "finance/grade_lancamento.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace kv {

class App;

// Types new payables row by row, one row per bill or instalment, and saves the batch. "&Sair"
// closes it back to the stock window, or to the invoice window that opened it.
class CNTPAGAR : public QWidget {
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

    GradeLancamento* grid1;
    // Label1[9]: how to remove a row; the other labels of the array are not used.
    std::array<QLabel*, 10> Label1{};
    // "&Gravar", "&Sair".
    std::array<QPushButton*, 2> Command1{};

    // Leaving a cell for another: row colours, date normalisation, copy-down of the row above,
    // the required amount, "Paga" locking the row. Positions -1 (or 0) stand for none.
    void deixarCelula(int colAntiga, int linhaAntiga, int colNova, int linhaNova);
    // A key typed into the grid outside a cell editor; false when it is swallowed.
    bool teclaNaGrade(int tecla);
    // A double click: removes the active row.
    void EXCLUIRITEM();
    // Empties the grid down to one empty row.
    void LIMPAR();
    // "&Gravar": stores the rows, then closes back to the caller or starts a new batch.
    void gravarClicado();
    // "&Sair".
    void sairClicado();
    // Back to the invoice window named in `form_chamador`; any other caller: nothing.
    void sair();

    // 0 while the next key typed into column 1 replaces the date there.
    int data_1_preenchida = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void regrasDaColuna(int col, int linha, bool mesmaLinha);
    bool normalizarData(int col, int linha);
    // `sair` for an invoice caller; false, and nothing done, for any other.
    bool sairParaNota();
    void habilitarGravar();
    void protegido(const std::function<void()>& acao);
    void erro(const QString& mensagem);

    App& app_;
    bool pode_;
};

// The pre-filled opening for an invoice (CARREGAR_FORMAPAGAMENTO of the invoice windows): the
// supplier of the CNPJ is looked up; none, and nothing is shown. Otherwise row 1 gets today's
// date and "Forn. " + trade name + " Ref. NF " + number, `retorno_cadastro` becomes 1 and
// `form_chamador` the calling window, and CNTPAGAR is shown modally.
void carregarFormaPagamento(App& app, const QString& janelaChamadora, const QString& cnpj,
                            const QString& numeroNota);

} // namespace kv
