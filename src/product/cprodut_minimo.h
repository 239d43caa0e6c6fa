#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;

// A minimal stand-in of the new-product register "Cadastro de Produtos": it takes the code that
// the product record could not find (`codigo_novo_produto`), or a code typed when it is opened
// from the menu, and registers the product with the few fields every product needs. The full
// register replaces it.
//
// Opened by an invoice window (`retorno_cadastro` = 1), it leaves 11 when it closes without
// saving and, after a save, the saved code and check digit in `codigo_novo_produto`, so that
// the window can take the new product into its row.
class cprodut : public QWidget {
    Q_OBJECT
public:
    explicit cprodut(App& app, QWidget* parent = nullptr);

    // The description field, filled before the register is shown (an invoice row's text).
    void preencherDescricao(const QString& descricao);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void gravar();
    void sair(bool gravado);

    App& app_;
    bool gravado_ = false;
    // Code, description, unit, tax situation, CST or CSOSN, sale price.
    std::array<QLineEdit*, 11> Text1{};
    QLabel* Label1 = nullptr; // the check digit of the code
    std::array<QPushButton*, 2> Command1{};
};

} // namespace kv
