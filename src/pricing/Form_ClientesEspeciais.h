#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;
class EtiquetasServico;

// "Alteração por Lote": many products edited in one grid.
class Form_ClientesEspeciais : public QWidget {
    Q_OBJECT
public:
    Form_ClientesEspeciais(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
                           QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
    EtiquetasServico& etiquetas_;
};

} // namespace kv
