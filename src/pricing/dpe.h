#pragma once

#include "platform/grid.h"

#include <QStringList>
#include <QWidget>

class QPushButton;

namespace kv {

class App;

// "Descriçao dos preços especiais": the names of the extra price kinds, typed into four rows
// and stored by "&Sair" in their row order.
class dpe : public QWidget {
    Q_OBJECT
public:
    explicit dpe(App& app, QWidget* parent = nullptr);

    static constexpr int kLinhasDpe = 4;

    Grid* GRID1;
    QPushButton* Command1; // "&Sair"

protected:
    // Closing other than by "&Sair" stores nothing.
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    void Command1_Click();
    void descarregar();

    App& app_;
    DestaqueLinha destaque_;
    QStringList lidos_; // the names as read, for the save to compare
    bool lido_ = false;
};

} // namespace kv
