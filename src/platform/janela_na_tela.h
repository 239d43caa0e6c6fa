#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace kv {

class Grid;

// Fits a window about to be shown into the free area of its screen, less the frame a window
// manager puts around it. The first time, a window its code did not size takes the size its
// content asks for, in the middle of the screen; a window whose content cannot shrink to the
// screen gets that content in a scroll area. Later shows keep the size and place the operator
// left, pulled inside the screen where they no longer fit; a window that grows past the screen's
// edge while shown is pulled back the same way.
void caberNaTela(QWidget& janela);

// The width a box needs to show the text whole: the text in the box's font, its frame, its text
// margins and the two pixels a box keeps on each side.
int larguraParaTexto(const QLineEdit& caixa, const QString& texto);

// Keeps the box at least as wide as `quantos` digits, what its code or number needs.
void caberDigitos(QLineEdit& caixa, int quantos);
// Keeps the grid's column (1-based) at least as wide as `quantos` digits and the margins of a
// cell, so that a code typed or shown there is whole, in the editor too.
void caberDigitos(Grid& grade, int coluna, int quantos);

} // namespace kv
