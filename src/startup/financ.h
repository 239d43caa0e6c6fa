#pragma once

#include <QMainWindow>

class QLabel;

namespace kv {

class App;

// The main window of the finance side.
class financ : public QMainWindow {
    Q_OBJECT
public:
    explicit financ(App& app, QWidget* parent = nullptr);

private:
    App& app_;
    QLabel* Label6;
    QLabel* usuario;
    QLabel* revenda;
};

} // namespace kv
