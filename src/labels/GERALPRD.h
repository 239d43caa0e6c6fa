#pragma once

#include <QWidget>

namespace kv {

class App;
class EtiquetasServico;
class ProcessRunner;

class GERALPRD : public QWidget {
    Q_OBJECT
public:
    GERALPRD(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
             QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
    EtiquetasServico& etiquetas_;
};

} // namespace kv
