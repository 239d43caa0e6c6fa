#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// The cheques of CHEQUES due in a period, with the total of those still waiting; value, due date
// and situation are corrected in place. "&Sair" closes it back to the stock window.
class lstcheq : public QWidget {
    Q_OBJECT
public:
    explicit lstcheq(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
