/*
 * Keeps at most one live widget per name. A registered factory runs on the first request for its
 * window and the result is cached. Showing goes through that lookup, while hiding and unloading
 * act just on a window that exists. The cache holds QPointers, so a widget destroyed elsewhere
 * reads as null and the next request builds it again.
 */
#include "platform/window_registry.h"

#include "platform/ampulheta.h"
#include "platform/janela_na_tela.h"

#include <QEventLoop>

namespace kv {

WindowRegistry::~WindowRegistry() {
    for (const QPointer<QWidget>& w : std::as_const(windows_))
        delete w.data();
}

void WindowRegistry::add(const QString& name, Factory factory) {
    factories_.insert(name, std::move(factory));
}

QWidget* WindowRegistry::loaded(const QString& name) const {
    const auto it = windows_.constFind(name);
    return it == windows_.constEnd() ? nullptr : it->data();
}

QWidget* WindowRegistry::window(const QString& name) {
    if (QWidget* w = loaded(name)) return w;
    const auto factory = factories_.constFind(name);
    if (factory == factories_.constEnd()) return nullptr;
    QWidget* w = nullptr;
    {
        Ampulheta ampulheta;
        w = (*factory)();
    }
    if (w) {
        w->setObjectName(name);
        // This also replaces a null entry left by a destroyed window. A null factory result is not
        // stored, so the next call runs the factory again.
        windows_.insert(name, w);
    }
    return w;
}

void WindowRegistry::show(const QString& name) {
    if (QWidget* w = window(name)) {
        caberNaTela(*w);
        w->show();
        w->raise();
        w->activateWindow();
    }
}

QStringList WindowRegistry::names() const {
    QStringList nomes = factories_.keys();
    nomes.sort();
    return nomes;
}

void WindowRegistry::showModal(const QString& name) {
    QWidget* w = window(name);
    if (!w) return;
    QPointer<QWidget> guard(w);
    w->setWindowModality(Qt::ApplicationModal);
    caberNaTela(*w);
    w->show();
    w->raise();
    w->activateWindow();
    QEventLoop loop;
    // The loop ends when the window is hidden or destroyed.
    struct Watcher : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) loop->quit();
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    w->installEventFilter(&watcher);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A window hidden before the filter was installed would send no further Hide, and the loop
    // would never end.
    if (w->isVisible()) loop.exec();
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(Qt::NonModal);
    }
}

void WindowRegistry::hide(const QString& name) {
    if (QWidget* w = loaded(name)) w->hide();
}

void WindowRegistry::unload(const QString& name) {
    QPointer<QWidget> w = windows_.take(name);
    if (w) {
        w->hide();
        // Deferred deletion lets a window unload itself from its own event handler, as
        // CANCCUP::closeEvent does.
        w->deleteLater();
    }
}

} // namespace kv
