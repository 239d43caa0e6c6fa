#pragma once

#include <QWidget>

namespace kv {

class App;

// Lists the employees, shows, changes and deletes one. "&Sair" closes it back to the finance
// window.
class PFUNC : public QWidget {
    Q_OBJECT
public:
    explicit PFUNC(App& app, QWidget* parent = nullptr);

private:
    App& app_;
};

} // namespace kv
