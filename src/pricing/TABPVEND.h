#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

class TABPVEND : public QWidget {
    Q_OBJECT
public:
    TABPVEND(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
