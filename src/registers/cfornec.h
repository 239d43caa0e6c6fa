#pragma once

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace kv {

class App;

// A minimal stand-in of the supplier register "Cadastro de Fornecedores", as the invoice windows
// open it: the CNPJ handed over in Text1(12), locked; "&Gravar" adds the FORNECEDORES row from
// Text1(1) to Text1(14) with the next code and closes when opened from an invoice window
// (`modo_fornecedor_nota` 1); every close leaves `modo_fornecedor_nota` = 12. The full register
// replaces it.
class cfornec : public QWidget {
    Q_OBJECT
public:
    explicit cfornec(App& app, QWidget* parent = nullptr);

    // 0 code, 1 company name, 2 trade name, 3 address, 4 district, 5 city, 6 postcode, 7 state,
    // 8 telephone, 9 fax, 10 contact, 11 state registration, 12 CNPJ, 13 delivery days, 14 notes.
    std::array<QLineEdit*, 15> Text1{};
    std::array<QPushButton*, 2> Command1{}; // 0 "&Gravar", 1 "&Sair"

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void gravar();

    App& app_;
};

} // namespace kv
