#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// Lists the open receivables of a period and records their receipt into an account; prints
// and exports the list. Closing it shows the stock window.
class lscreceb : public QWidget {
    Q_OBJECT
public:
    explicit lscreceb(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
