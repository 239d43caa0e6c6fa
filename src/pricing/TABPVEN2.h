#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

class TABPVEN2 : public QWidget {
    Q_OBJECT
public:
    TABPVEN2(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
