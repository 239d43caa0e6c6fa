#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;

// Being written.
class GERALGRP : public QWidget {
    Q_OBJECT
public:
    explicit GERALGRP(App& app, ProcessRunner& processos, QWidget* parent = nullptr);
};

} // namespace kv
