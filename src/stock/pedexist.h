#pragma once

#include <QWidget>
#include <array>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

class App;

// "Pesquisa de Pedidos Existentes...": the open orders by customer; the chosen one is written
// into the orders window, which this search is modal over.
class pedexist : public QWidget {
    Q_OBJECT
public:
    explicit pedexist(App& app, QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr; // "Nome do Cliente : "
    QListWidget* List1 = nullptr;
    // "&Abrir o pedido", "&Sair ".
    std::array<QPushButton*, 2> Command1{};

    // Opens the selected order in the orders window and closes the search.
    void CARREGAR();
    // Selects the first line holding the search text.
    void procurar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    App& app_;
};

} // namespace kv
