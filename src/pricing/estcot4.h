#pragma once

#include "platform/grid.h"
#include "pricing/janela_melhores_precos.h"

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// "Melhores preços de Cotação": the winning offers of the model in use, grouped by supplier.
class estcot4 : public JanelaMelhoresPrecos {
    Q_OBJECT
public:
    estcot4(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    Grid* grid1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command7;                  // "&Procurar"
    std::array<QPushButton*, 2> Command6{}; // "&Imprimir a listagem de produtos" at 1
    QPushButton* Command1;                  // "&Sair"

    // The listing, run at every activation.
    void melhorpreco();
    void Form_Activate() override { melhorpreco(); }
    // "&Procurar".
    void procurar();
    void imprimirgrid();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The cursor's row in light yellow, every other cell in the grid's colour.
    void destacar(int linha);
};

} // namespace kv
