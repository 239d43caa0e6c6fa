#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// The expense accounts the payables are booked to: lists them, adds and changes one through the
// entry grid, deletes the ticked one and prints the list. "&Sair" closes it back to the stock
// window.
class contasapg : public QWidget {
    Q_OBJECT
public:
    explicit contasapg(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
