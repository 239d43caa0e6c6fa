#pragma once

// CCUPYANC: cancels a sale of a YANCO 6000P checkout, by typed items or by its coupon in the
// sales files of DADOS.

#include "pos/cancelamento_cupom.h"
#include "pos/vendas_yanco.h"

#include <QWidget>
#include <array>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace kv {

class App;
class EntradaManualCupom;

class CCUPYANC : public QWidget {
    Q_OBJECT
public:
    explicit CCUPYANC(App& app, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr;
    EntradaManualCupom* manual = nullptr; // tab "&Manual": Text1, GRID1, Command1
    // Tab "&Automatico": date, coupon, checkout.
    std::array<QLineEdit*, 3> Text2{};
    // "&Pesquisar", "Sai&r", "Ca&ncelar este cupom".
    std::array<QPushButton*, 3> Command2{};
    QListWidget* List1 = nullptr; // the coupon found
    QListWidget* List2 = nullptr; // its items and total

    void cancelar_cupom();
    void LIMPAR();
    void listartudo_por_numero_do_cupom();
    void List1_Click();
    void cancela_agora();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void esquecerCupom();

    App& app_;
    // The coupon of the last successful search, its listing and the sale as it was searched:
    // "Ca&ncelar este cupom" cancels only that one.
    std::optional<CupomYanco> cupom_;
    ListagemYanco listagem_;
    VendaCancelada venda_;
};

} // namespace kv
