#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

class tbpcusto : public QWidget {
    Q_OBJECT
public:
    tbpcusto(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
