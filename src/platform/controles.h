#pragma once

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace kv {

// A window's control, named as the window's code addresses it ("Text1(0)", "Command1(2)"), so
// that tests and the window's own lookups find it by that name.
template <class W> W* controle(QWidget* pai, const QString& nome) {
    auto* w = new W(pai);
    w->setObjectName(nome);
    return w;
}

// The same with its caption.
template <class W> W* controle(QWidget* pai, const QString& nome, const QString& texto) {
    auto* w = new W(texto, pai);
    w->setObjectName(nome);
    return w;
}

// Places a window in the middle of the free area of its screen, for a window that changes its
// size while shown (the registry centres every window the first time it shows it).
inline void centralizarNaTela(QWidget& janela) {
    const QScreen* tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    const QRect area = tela->availableGeometry();
    janela.move(area.left() + (area.width() - janela.width()) / 2,
                area.top() + (area.height() - janela.height()) / 2);
}

// Whether a focus event is the operator's own move into or out of a control: focus that comes and
// goes with the window's activation or a pop-up (a list, a message box) is none.
inline bool focoDoOperador(const QEvent* evento) {
    const Qt::FocusReason razao = static_cast<const QFocusEvent*>(evento)->reason();
    return razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason;
}

} // namespace kv
