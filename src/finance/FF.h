#pragma once

#include "finance/contas.h"

#include <QWidget>
#include <array>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kv {

class App;

// Registers a money account (cash box or bank account) with its initial balance, or edits one.
// Closing it only closes it.
class FF : public QWidget {
    Q_OBJECT
public:
    explicit FF(App& app, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    std::array<QLineEdit*, 3> Text1{}; // 0 code, 1 name, 2 initial balance
    // 0 "&Débito (Saída)", 1 "&Crédito (Entrada)".
    std::array<QRadioButton*, 2> Option1{};
    QPushButton* Command1 = nullptr; // "&Gravar"

    // Every account in numeric order of code into List1.
    void LISTACONTAS();
    // Leaving the code field: the account with exactly that code, or a new one.
    void procurarConta();
    // "&Gravar".
    void gravar();
    // The fields emptied, "&Débito (Saída)" chosen.
    void LIMPAR();

    // The key of the account the fields show; nothing for a new account.
    std::optional<qint64> contaEmEdicao() const {
        return lida_ ? std::optional<qint64>(lida_->id) : std::nullopt;
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void liberarSaldo(bool livre);
    // The account's stored values into the fields after its code, as the one being edited.
    void mostrarConta(const Conta& conta);
    void erro(const QString& descricao);

    App& app_;
    std::optional<Conta> lida_; // the account being edited, as it was read
};

} // namespace kv
