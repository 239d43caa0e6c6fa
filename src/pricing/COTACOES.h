#pragma once

#include "pricing/cotacao.h"

#include <QList>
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
    // when they were stored. Models another machine saved since the read are not replaced: the
    // grid reads them again.
    void Command1_Click();

    Grid* GRID1;
    QPushButton* Command1;

private:
    void carregar();

    App& app_;
    // The models as the grid was filled from them, which the save expects to find stored.
    QList<ModeloCotacao> lidos_;
};

} // namespace kv
