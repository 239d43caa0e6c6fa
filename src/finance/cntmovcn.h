#pragma once

#include "finance/movimentos.h"
#include "platform/grid.h"

#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;

namespace kv {

class App;

// Moves money between accounts: the movements typed in the grid are saved at once, each lowering
// the origin's balance and raising the destination's. "&Sair" closes it back to the stock window.
class cntmovcn : public QWidget {
    Q_OBJECT
public:
    explicit cntmovcn(App& app, QWidget* parent = nullptr);

    // The seven columns the operator sees, then the keys of the accounts the codes resolved.
    enum Coluna {
        kData = 1,
        kCodigoOrigem,
        kDescricaoOrigem,
        kCodigoDestino,
        kDescricaoDestino,
        kHistorico,
        kValor,
        kIdOrigem,
        kIdDestino
    };

    Grid* grid1;
    QPushButton* Command1; // "&Gravar"
    QPushButton* Command2; // "&Listar contas"
    QPushButton* Command3; // "&Sair"

    // What the window does when the cursor leaves the cell (linha, coluna) for another.
    void grid1_LeaveCell(int linha, int coluna);
    // "&Listar contas": the account picked in lcontas goes into the active cell.
    void listarContas();
    // "&Gravar".
    void gravar();
    // The grid back to one blank row, with the focus.
    void LIMPAR();
    // "&Sair".
    void sair();

    // The grid's rows as the save takes them.
    std::vector<MovimentoDigitado> movimentos() const;

protected:
    // The frame's close discards the typed rows, without showing the stock window.
    void closeEvent(QCloseEvent* evento) override;

private:
    void celulaAlterada(int linha, int coluna);
    void moverPara(int linha, int coluna);
    void acrescentarLinha();
    void aviso(const QString& texto);
    // Runs a handler; a failure is shown once and the window goes on.
    void protegido(const std::function<void()>& acao);

    App& app_;
    DestaqueLinha destaque_;
    bool movendo_ = false;
};

} // namespace kv
