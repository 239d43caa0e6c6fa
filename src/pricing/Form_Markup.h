#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// The margin report: the period's exits with cost, profit, markup and margin.
class Form_Markup : public QWidget {
    Q_OBJECT
public:
    Form_Markup(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
