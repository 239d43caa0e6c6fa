#pragma once

#include <Qt>

class QEvent;
class QObject;
class QWidget;

namespace kv {

// Finishes what the operator is typing in the window of `acionador` before it acts, as a click
// on it would: the focus goes to it (when it takes the focus), so the box or cell left runs its
// leave check; then each grid of the window takes its open editor's text and runs the leave
// handling of the cell the operator changed (Grid::concluirEdicao). False, with the focus back
// where the check put it, when a check refused what was typed: the action must not run.
bool concluirDigitacao(QWidget* acionador, Qt::FocusReason razao = Qt::OtherFocusReason);

// The same for a window whose action has no control of its own (a menu entry, closing with a
// save): the grids' typing only, as the focus stays where it is.
bool concluirGrades(QWidget* janela);

// Called by the application for every event before it is delivered: a button about to act (a
// click, its Alt shortcut, Space or Enter on it) or a menu entry or shortcut first finishes the
// typing, and a window about to close takes its open cells' text. True when the event is to be
// dropped because a check refused the typing; a button's Alt shortcut that passes is clicked
// here, at once.
bool antesDaAcao(QObject* receptor, QEvent* evento);

} // namespace kv
