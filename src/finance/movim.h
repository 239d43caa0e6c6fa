#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// Lists the movements of a period, for every account or one, as credits, debits or both, and
// prints them. Closing it shows the stock window.
class movim : public QWidget {
    Q_OBJECT
public:
    explicit movim(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
