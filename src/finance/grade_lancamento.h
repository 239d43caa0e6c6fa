#pragma once

#include "platform/grid.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <optional>

class QKeyEvent;
class QLabel;
class QWidget;

namespace kv {

class App;

// The entry grid of the older finance windows (payables, receivables): rows typed one by one
// under a yellow cursor row, a finished row locked, a free row kept below the last one, rows
// removed by a double click. The last column is hidden and only moves with its row.
class GradeLancamento final : public Grid {
public:
    explicit GradeLancamento(QWidget* parent = nullptr);

    // The window moves the cursor itself: no cell is left by the operator meanwhile.
    void ativar(int linha, int col);
    bool movendo() const { return movendo_; }

    // The row left loses its colour; the row entered (row 1 when none) turns yellow.
    void pintar(int linhaAntiga, int linhaNova);
    // Whether the operator left a cell of a row that still exists.
    bool celulaDeixada(int col, int linha) const;
    // Going back to column 1 of the last row from another column of it starts the row afresh.
    void recomecarLinha(int colAntiga, int linhaAntiga, int colNova, int linhaNova);
    // A key typed outside a cell editor: Enter is swallowed (false); the first key typed into
    // an unlocked column 1 replaces the date there (flag 0: not yet).
    bool receberTecla(int tecla, int& data_1_preenchida);

    void travarLinha(int linha, bool travada);
    void copiarDeCima(int col, int linha);
    // One empty, unlocked row below the last.
    void acrescentarLinha();
    // The double click: the active row goes and the rows below move up with their colours and
    // locks; the new last row is unlocked and its column 1 becomes active. True when the grid
    // was left with its one empty row.
    bool excluirLinhaAtiva();
    // Down to one empty row.
    void limpar();
    // A date cell's text normalised to dd/mm/yyyy; false, with the cell emptied, when it is no
    // day. A blank cell stays blank.
    bool normalizarData(int linha, int col);

protected:
    // An editor opens only on the active cell: when leaving a cell sends the cursor elsewhere,
    // the editor Tab would open on the next cell stays shut.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    bool movendo_ = false;
};

// A grid made for an entry window: the headings (the last one, hidden, empty), widths in pixels,
// one row, no sorting; a read-only operator gets every cell locked. A double click removes rows
// instead of opening the cell.
GradeLancamento* criarGradeLancamento(QWidget* janela, const QStringList& titulos,
                                      const QList<int>& larguras, bool podeGravar);

// A key typed into the grid outside a cell editor (Tab, Escape and keys without text are not).
bool teclaDigitada(const QKeyEvent& tecla);

// The banner Label1(9) above an entry grid, white on dark blue.
QLabel* faixaExcluir(QWidget* janela);

// A cell left with no day or no amount in it: the window's own warning (title "Pellaro
// Sistemas").
void avisarLancamento(App& app, const QString& texto);

// An amount cell left, under its column's caption: the amount it holds (0 when blank). A text
// that is not an amount keeps its cell and the cursor, with the window's warning naming it;
// nothing then.
std::optional<Money> valorDeixado(App& app, GradeLancamento& grade, int linha, int col,
                                  const QString& coluna);

// Back to the invoice window that opened `janela`: when `form_chamador` is one of `chamadores`,
// `janela` unloads, "Estoque" is shown and then the caller, and `retorno_cadastro` is 0 again.
// For any other caller nothing is done and false is returned.
bool voltarParaNota(App& app, const QString& janela, const QStringList& chamadores);

} // namespace kv
