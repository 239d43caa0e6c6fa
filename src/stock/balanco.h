#pragma once

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Balanço (Contagem Simples)": one product at a time, its stock set from a count typed as a
// difference or as the quantity obtained. Closing shows the stock window again.
class balanco : public QWidget {
    Q_OBJECT
public:
    explicit balanco(App& app, QWidget* parent = nullptr);

    // Code, description, current stock, difference, quantity obtained.
    std::array<QLineEdit*, 5> Text1{};
    QPushButton* Command1; // "&Gravar"
    QPushButton* Command2; // "&Sair"

    // Leaving the code field: the look-up; `avancar` (left by Enter or Tab) moves the cursor on
    // to the difference when the product is found.
    void Text1_0_Sair(bool avancar);
    // Leaving "Somar/Subtrair...............": the quantity obtained, and with `avancar` the
    // cursor on to "&Gravar".
    void Text1_3_Sair(bool avancar);
    void gravar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void LIMPAR();
    void sairDoCampo(int indice, bool avancar);

    App& app_;
    // The field's action is still due on this visit.
    std::array<bool, 5> pendente_{};
};

} // namespace kv
