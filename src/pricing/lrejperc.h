#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// "Reajuste de preços em percentual": the sale price or cost of the listed products raised or
// lowered by a percentage.
class lrejperc : public QWidget {
    Q_OBJECT
public:
    lrejperc(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
