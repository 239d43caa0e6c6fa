#include "platform/digitacao.h"

#include "platform/grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QShortcutEvent>

namespace kv {

namespace {

// A check that shows a message runs the message's own events (its button's click) through the
// application while the first action waits: those are not actions on the window.
bool concluindo = false;

Grid* gradeDoEditor(QWidget* w) {
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* g = qobject_cast<Grid*>(p)) return g;
    return nullptr;
}

bool ehTeclaDeAcionar(const QEvent* evento) {
    const auto* k = static_cast<const QKeyEvent*>(evento);
    if (k->isAutoRepeat()) return false;
    switch (k->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        return true;
    default:
        return false;
    }
}

// The window a menu entry acts on: the one its menu bar or button belongs to.
QWidget* janelaDoMenu(QMenu* menu) {
    QWidget* w = menu;
    while (qobject_cast<QMenu*>(w) && w->parentWidget())
        w = w->parentWidget();
    return qobject_cast<QMenu*>(w) ? nullptr : w->window();
}

} // namespace

bool concluirGrades(QWidget* janela) {
    if (!janela) return true;
    for (Grid* g : janela->findChildren<Grid*>()) {
        if (g->concluirEdicao()) continue;
        if (g->isVisible()) g->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool concluirDigitacao(QWidget* acionador, Qt::FocusReason razao) {
    QWidget* janela = acionador->window();
    QWidget* antes = QApplication::focusWidget();
    if (antes && antes != acionador && antes->window() == janela &&
        (acionador->focusPolicy() & Qt::ClickFocus)) {
        const bool editor = gradeDoEditor(antes) != nullptr;
        acionador->setFocus(razao);
        // A box whose check refused it takes the focus back.
        if (!editor && QApplication::focusWidget() == antes) return false;
    }
    return concluirGrades(janela);
}

bool antesDaAcao(QObject* receptor, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    // A window closing keeps nothing half typed: the question it may ask about unsaved data
    // sees the cell typed last.
    if (tipo == QEvent::Close && receptor->isWidgetType() &&
        static_cast<QWidget*>(receptor)->isWindow()) {
        for (Grid* g : static_cast<QWidget*>(receptor)->findChildren<Grid*>())
            g->fecharEditorAberto();
        return false;
    }
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick &&
        tipo != QEvent::MouseButtonRelease && tipo != QEvent::KeyPress && tipo != QEvent::Shortcut)
        return false;
    if (concluindo || (!receptor->isWidgetType() && tipo != QEvent::Shortcut)) return false;

    if (auto* botao = qobject_cast<QAbstractButton*>(receptor)) {
        if (!botao->isEnabled() || !botao->isVisible()) return false;
        Qt::FocusReason razao = Qt::MouseFocusReason;
        if (tipo == QEvent::Shortcut) {
            if (static_cast<QShortcutEvent*>(evento)->isAmbiguous()) return false;
            razao = Qt::ShortcutFocusReason;
        } else if (tipo == QEvent::KeyPress) {
            if (!ehTeclaDeAcionar(evento)) return false;
            razao = Qt::OtherFocusReason;
        } else if (tipo == QEvent::MouseButtonRelease ||
                   static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton) {
            return false;
        }
        const QScopedValueRollback vez(concluindo, true);
        if (!concluirDigitacao(botao, razao)) return true;
        if (tipo != QEvent::Shortcut) return false;
        // The shortcut clicks now, on what was just finished, not a moment later.
        botao->click();
        return true;
    }

    if (auto* acao = qobject_cast<QAction*>(receptor); acao && tipo == QEvent::Shortcut) {
        if (!acao->isEnabled() || static_cast<QShortcutEvent*>(evento)->isAmbiguous()) return false;
        const QScopedValueRollback vez(concluindo, true);
        for (QObject* o : acao->associatedObjects()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w) continue;
            auto* menu = qobject_cast<QMenu*>(w);
            if (!concluirGrades(menu ? janelaDoMenu(menu) : w->window())) return true;
        }
        return false;
    }

    // A menu entry chosen by a click (on the button's release) or by Enter.
    auto* menu = qobject_cast<QMenu*>(receptor);
    if (!menu) return false;
    if (tipo == QEvent::KeyPress ? !ehTeclaDeAcionar(evento) : tipo != QEvent::MouseButtonRelease)
        return false;
    QAction* acao = menu->activeAction();
    if (!acao || acao->menu() || !acao->isEnabled() || acao->isSeparator()) return false;
    const QScopedValueRollback vez(concluindo, true);
    return !concluirGrades(janelaDoMenu(menu));
}

} // namespace kv
