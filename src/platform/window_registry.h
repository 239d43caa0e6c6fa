#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace kv {

// Every window exists once and is addressed by name: the registry creates it on first use and
// returns the same instance until it is unloaded. Showing, hiding and unloading go through it.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    ~WindowRegistry();

    void add(const QString& name, Factory factory);
    bool has(const QString& name) const { return factories_.contains(name); }
    // Every registered name, sorted.
    QStringList names() const;
    // The window, created on first use; nullptr for a name nobody registered.
    QWidget* window(const QString& name);
    template <class W> W* get(const QString& name) { return qobject_cast<W*>(window(name)); }
    // The window when it exists now, without creating it.
    QWidget* loaded(const QString& name) const;

    void show(const QString& name);
    // Shows the window modally and returns when it is hidden or unloaded.
    void showModal(const QString& name);
    void hide(const QString& name);
    // Destroys the window; the next use creates it afresh.
    void unload(const QString& name);

private:
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<QWidget>> windows_;
};

} // namespace kv
