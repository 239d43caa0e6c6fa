#include "platform/retorno_janela.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace kv {

namespace {

// A window other than `janela` that `janela` owns: a box or dialog opened over it.
bool janelaPropria(const QWidget* ativa, const QWidget& janela) {
    if (ativa == &janela) return false;
    for (const QWidget* w = ativa; w; w = w->parentWidget())
        if (w == &janela) return true;
    return false;
}

const QWidget* janelaDoPrograma(const QWindow* w) {
    for (const QWidget* j : QApplication::topLevelWidgets())
        if (j->windowHandle() == w) return j;
    return nullptr;
}

} // namespace

RetornoJanela::RetornoJanela(QWidget& janela, std::function<void()> aoVoltar)
    : QObject(&janela), janela_(janela), aoVoltar_(std::move(aoVoltar)) {
    janela_.installEventFilter(this);
    // Back from another program, the operator may go to another window of ours first.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        if (!foraDoPrograma_ || !w) return;
        foraDoPrograma_ = false;
        const QWidget* ativa = janelaDoPrograma(w);
        if (ativa != &janela_ && !janelaPropria(ativa, janela_)) saiu_ = true;
    });
}

bool RetornoJanela::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != &janela_) return false;
    switch (evento->type()) {
    case QEvent::Show:
        // A restore from the task bar is no new showing: its activation is a return.
        if (!evento->spontaneous()) saiu_ = false;
        break;
    case QEvent::WindowDeactivate: {
        if (dialogos_ > 0) break;
        // The window taking the activation is already the active one; none: another program.
        const QWidget* ativa = QApplication::activeWindow();
        if (!ativa)
            foraDoPrograma_ = true;
        else if (!janelaPropria(ativa, janela_))
            saiu_ = true;
        break;
    }
    case QEvent::WindowActivate:
        foraDoPrograma_ = false;
        if (saiu_ && janela_.isVisible()) {
            saiu_ = false;
            aoVoltar_();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace kv
