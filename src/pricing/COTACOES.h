#pragma once

#include <QWidget>

class QPushButton;

namespace kv {

class App;
class Grid;
class ProcessRunner;

// "Manutenção das Cotações": the quotation models and the one in use. Only one model can be
// ticked, so that every quotation window works on the same one.
class COTACOES : public QWidget {
    Q_OBJECT
public:
    COTACOES(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // "&Gravar e sair": the models replaced as the grid lists them; the window closes only
    // when they were stored.
    void Command1_Click();

    Grid* GRID1;
    QPushButton* Command1;

private:
    void carregar();

    App& app_;
};

} // namespace kv
