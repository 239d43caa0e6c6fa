#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

class POSINV : public QWidget {
    Q_OBJECT
public:
    POSINV(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
