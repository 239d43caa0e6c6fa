#pragma once

#include <QWidget>

namespace kv {

class App;
class ProcessRunner;
class EtiquetasServico;

// "Listagem de produtos com Preços Alterados": the changed products, their labels and their
// release.
class PRECALT : public QWidget {
    Q_OBJECT
public:
    PRECALT(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
            QWidget* parent = nullptr);

private:
    App& app_;
    ProcessRunner& processos_;
    EtiquetasServico& etiquetas_;
};

} // namespace kv
