#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// Lists the money accounts, prints them, deletes one, links each to an expense account, and serves
// as the account picker of the direct movements. Closing it shows the stock window.
class lcontas : public QWidget {
    Q_OBJECT
public:
    explicit lcontas(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
