#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// The accountant's report: the open payables and the paid ones of a period by expense account,
// each as a summary and a detail, printed and exported. "&Sair" shows the stock window.
class RELCONT : public QWidget {
    Q_OBJECT
public:
    explicit RELCONT(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
