#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// Being written.
class GERALFRN : public QWidget {
    Q_OBJECT
public:
    explicit GERALFRN(App& app, ProcessRunner& processos, QWidget* parent = nullptr);
};

} // namespace kv
