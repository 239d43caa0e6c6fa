#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace kv {

class App;
class Grid;

// The price import "Importador de preços .txt": the column set-up of CFG_IMP.TXT in one row of
// five cells, "Gravar" to keep it, "Acionar" to store the cost and sale prices of EXPORTA.TXT in
// the products they name, "Sair". Closing shows the stock window again.
class imp_txt : public QWidget {
    Q_OBJECT
public:
    explicit imp_txt(App& app, QWidget* parent = nullptr);

    QLabel* Label1; // where EXPORTA.TXT must be
    QLabel* Label2; // what a cell means
    Grid* grid1;
    std::array<QPushButton*, 3> Command1{}; // "Gravar", "Acionar", "Sair"

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void gravar();
    void acionar();

    App& app_;
};

} // namespace kv
