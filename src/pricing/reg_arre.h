#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// "Arredondamento": the cents-rounding rules of the percent readjust.
class reg_arre : public QWidget {
    Q_OBJECT
public:
    reg_arre(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
