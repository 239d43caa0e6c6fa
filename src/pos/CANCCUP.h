#pragma once

#include "pos/diario_policaix.h"

#include <QByteArray>
#include <QDate>
#include <QWidget>
#include <array>
#include <vector>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace kv {

class App;
class EntradaManualCupom;

// "Cancelamento do cupom fiscal POLICAIX": a sale of a POLICAIX checkout given back to stock,
// typed item by item ("&Manual") or found in the checkouts' journals ("&Automático"), where
// its items are then marked as cancelled.
class CANCCUP : public QWidget {
    Q_OBJECT
public:
    explicit CANCCUP(App& app, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr;
    EntradaManualCupom* manual = nullptr;
    QGroupBox* Frame2 = nullptr;
    // Date and coupon of the automatic tab.
    std::array<QLineEdit*, 2> Text2{};
    // "&Pesquisar", "&Sair", "Ca&ncelar este cupom".
    std::array<QPushButton*, 3> Command2{};
    QListWidget* List1 = nullptr; // the coupons found
    QListWidget* List2 = nullptr; // the chosen coupon's items

    // "&Cancelar Venda". False when the sale was refused (its date or fields, given back
    // already, a failure): the typed items stay for another try.
    bool cancelar_cupom();
    void LIMPAR();
    // "&Pesquisar": the coupon in the journals of checkouts 001 to 100.
    void pesquisar();
    // A click on List1: the chosen coupon's items.
    void escolherCupom(int linha);
    void cancela_agora();

    // The 12-digit code derived for each line of List2.
    const std::vector<ItemPolicaix>& itensListados() const { return itens_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void aviso(const QString& texto);
    bool confirmar(const QString& texto);
    void esvaziarListas();

    App& app_;
    // The coupon of the last search: its value, the text typed and the sale's day.
    qint64 cupomPesquisado_ = 0;
    QString cupomDigitado_;
    QDate diaPesquisado_;
    std::vector<CupomPolicaix> cupons_;
    std::vector<ItemPolicaix> itens_;
    // The journal chosen in List1, and its content as it was listed.
    CupomPolicaix escolhido_;
    QByteArray conteudoListado_;
};

} // namespace kv
