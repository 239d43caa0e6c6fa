#pragma once

#include "pos/tvlccup_dados.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kv {

class App;
class Grid;

// "Devolução do cupom fiscal PDV Torvale ": a sale of the suite's point of sale given back to
// stock, a whole coupon found in the checkout's journal ("&Automático") or chosen rows of the
// month's LOGS ("&Manual").
class TVLCCUP : public QWidget {
    Q_OBJECT
public:
    explicit TVLCCUP(App& app, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr;
    // Automatic tab: checkout, sale date, coupon number.
    std::array<QLineEdit*, 3> Text1{};
    QPushButton* Command1 = nullptr; // "Pes&quisar"
    QPushButton* Command3 = nullptr; // "&Cancelar cupom"
    Grid* grid_cupom = nullptr;
    QLabel* Label2 = nullptr;
    // Manual tab: sale date, first hour, last hour, checkout.
    std::array<QLineEdit*, 4> Text2{};
    Grid* GRID1 = nullptr;
    QLabel* Label1_9 = nullptr;
    // "&Pesquisar", "&Sair", "E&xcluir" of the manual tab; "Sai&r" of the automatic tab at 4.
    std::array<QPushButton*, 5> Command2{};

    // "Pes&quisar": the coupon's items in grid_cupom.
    void pesquisar();
    // "&Cancelar cupom": the listed coupon given back.
    void cancelarCupom();
    // The manual search over the month's LOGS.
    void VAIPROCURAR();
    // "E&xcluir": the selected rows of GRID1 given back.
    void cancela_agora();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void aviso(const QString& texto);

    App& app_;
    // The coupon the last search listed, and its items.
    VendaCancelada listada_;
    QList<ItemCancelado> itens_;
    // The checkout and day of the last manual search, those of GRID1's rows.
    VendaCancelada procurada_;
    // The LOGS row of each item row of GRID1 (nothing on the subtotal rows).
    QList<std::optional<LinhaLogsTvl>> linhas_;
};

} // namespace kv
