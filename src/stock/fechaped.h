#pragma once

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Fechamento de Pedido": the payments of the order the orders window holds, with the running
// remainders and the change; "&Imprimir Recibo" closes the stored order and prints its receipt.
class fechaped : public QWidget {
    Q_OBJECT
public:
    explicit fechaped(App& app, QWidget* parent = nullptr);

    // Total, discount, amount due, the seven payments, the seven remainders, received, change.
    std::array<QLineEdit*, 19> Text1{};
    // "&Imprimir Recibo" at 0 and "&Desistir" at 2, as the window numbers them.
    std::array<QPushButton*, 3> Command1{};

    // Asks, saves the order on the orders window (what the screen shows is what closes), closes
    // it in one transaction, then prints its receipt.
    void concluir();
    // The order was closed since the window was shown; "&Desistir" closes nothing and stores
    // nothing.
    bool fechou() const { return fechou_; }
    // The arithmetic of leaving field `campo`; a typed amount that does not read is refused
    // with a message, the cursor back in it, and computes nothing (false).
    bool sairDoCampo(int campo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    // A typed field read as typed amounts are read and rewritten as the order keeps it; one
    // that does not read is told and gets the cursor (false). Other fields always read.
    bool lerCampo(int campo);

    App& app_;
    bool fechou_ = false;
};

} // namespace kv
