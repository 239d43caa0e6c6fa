#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// One employee's fortnight: half the salary, other credits and debits, the net rounded up to whole
// reais with the rounding carried to the next fortnight, and the salary receipt. "&Sair" closes it
// back to the stock window.
class lancasal : public QWidget {
    Q_OBJECT
public:
    explicit lancasal(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
