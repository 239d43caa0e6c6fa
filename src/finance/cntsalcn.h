#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// Lists every money account with its balance and prints the list. "&Sair" closes it back to the
// stock window.
class cntsalcn : public QWidget {
    Q_OBJECT
public:
    explicit cntsalcn(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
