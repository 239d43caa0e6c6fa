#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace kv {
class Grid;
}

namespace kv::test {

// The operator at the keyboard and mouse: every key goes to the widget that has the focus at
// that moment, as on a real display, so an editor a key opens receives the keys after it, and
// a check that runs when a box or cell loses the focus runs. Each routine fails the test (and
// does nothing more) when the operator could not do it: nothing focused, no such caption, a
// button hidden or disabled, a cell that opens no editor.

// Shows the window and waits until it is the active one, so that it takes the keys.
void abrirJanela(QWidget* janela);

// The widget with the keyboard focus (nullptr when none).
QWidget* foco();

// Types the text, one key at a time, into whatever has the focus.
void teclar(const QString& texto);
// One key (Tab, Enter, F2, Escape …) into whatever has the focus.
void tecla(Qt::Key k, Qt::KeyboardModifiers modificadores = Qt::NoModifier);

// Clicks the cell (1-based row and column), which becomes the current one.
void clicarCelula(Grid* grade, int linha, int coluna);
void duploCliqueCelula(Grid* grade, int linha, int coluna);
// Clicks the cell and types the text, which opens the cell's editor with its first key; then
// `sair` (Tab by default, Qt::Key_unknown for none) leaves it.
void digitarNaCelula(Grid* grade, int linha, int coluna, const QString& texto,
                     Qt::Key sair = Qt::Key_Tab);

// Whether the operator sees the cell's text whole where the grid now stands, without scrolling:
// the cell lies inside the grid's view and its column is wide enough for the text, with the
// margin a real display's font needs.
bool celulaInteira(Grid* grade, int linha, int coluna);

// Clicks into the box, selects what it holds (Ctrl+A) and types over it; then `sair` leaves it.
void digitarNaCaixa(QWidget* caixa, const QString& texto, Qt::Key sair = Qt::Key_Tab);

// The button of this caption ("&Gravar" and "Gravar" are one caption) among the window's
// visible buttons; nullptr, failing the test, when there is none.
QAbstractButton* botao(QWidget* janela, const QString& legenda);
// Clicks it with the mouse, which takes the focus from the box or cell being typed in; fails when
// another widget covers it or it lies outside its window, where the operator cannot click it.
void clicar(QWidget* janela, const QString& legenda);

// Clicks the button while a cell's editor is still open, as an operator who types a value and
// goes straight to the mouse; fails when no cell editor has the focus.
void clicarComCelulaAberta(QWidget* janela, const QString& legenda);
// Presses the button's Alt shortcut (the letter after "&" in its caption) from wherever the
// focus is, a box or an open cell editor.
void atalhoAlt(QWidget* janela, const QString& legenda);

// Clicks the tab of this caption ("&Fornecedor" and "Fornecedor" are one caption) on the
// window's visible tab bars.
void clicarAba(QWidget* janela, const QString& legenda);

// Opens the drop-down box with a click and chooses its entry `texto` in the list with the arrow
// keys and Enter.
void escolherNaCaixa(QComboBox* caixa, const QString& texto);

// Chooses a menu entry by its captions from the window's menu bar, e.g. {"Cadastro",
// "Produtos"}.
void escolherMenu(QWidget* janela, const QStringList& caminho);

} // namespace kv::test
