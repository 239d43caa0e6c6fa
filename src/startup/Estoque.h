#pragma once

#include <QMainWindow>

class QLabel;

namespace kv {

class App;

// The main window of the stock side: the store, the operator and the reseller, and the menu bar
// from which the other windows are opened.
class Estoque : public QMainWindow {
    Q_OBJECT
public:
    explicit Estoque(App& app, QWidget* parent = nullptr);

private:
    App& app_;
    QLabel* Label6;
    QLabel* usuario;
    QLabel* revenda;
};

// "Revenda: " and the reseller's name (item 21), or the supplier's credit line when there is none.
QString textoRevenda(const QString& item21);

} // namespace kv
