#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

class INVENT : public QWidget {
    Q_OBJECT
public:
    INVENT(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
};

} // namespace kv
