#pragma once

#include "finance/grade_lancamento.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace kv {

class App;

// Types new receivables row by row and saves the batch; a row already received goes straight
// into the cash flow. "&Sair" closes it back to the stock window, or to the invoice window
// that opened it.
class cntreceb : public QWidget {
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

    GradeLancamento* grid1;
    // Label1[9]: how to remove a row; the other labels of the array are not used.
    std::array<QLabel*, 10> Label1{};
    // "&Gravar", "&Sair".
    std::array<QPushButton*, 2> Command1{};

    // Leaving a cell for another: row colours, dates, copy-down of the row above, the free row
    // below the last due date, the end of a row at "Paga". Positions -1 (or 0) stand for none.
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
    void regrasDaColuna(int col, int linha);
    void habilitarGravar();
    void protegido(const std::function<void()>& acao);

    App& app_;
    bool pode_;
};

} // namespace kv
