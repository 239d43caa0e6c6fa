#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

class qtdMprd : public QWidget {
    Q_OBJECT
public:
    qtdMprd(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
