#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// Being written.
class CODFORN : public QWidget {
    Q_OBJECT
public:
    explicit CODFORN(App& app, ProcessRunner& processos, QWidget* parent = nullptr);
};

} // namespace kv
