#pragma once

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

} // namespace kv
