#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// The employees with job title, salary and active flag, the salaries' total, and its print.
// "&Sair" closes it back to the finance window.
class LFUNC : public QWidget {
    Q_OBJECT
public:
    explicit LFUNC(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
