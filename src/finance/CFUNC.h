#pragma once

#include <QWidget>

namespace kv {

class App;

// Registers a new employee under the next free number. "&Sair" closes it back to the finance
// window.
class CFUNC : public QWidget {
    Q_OBJECT
public:
    explicit CFUNC(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
