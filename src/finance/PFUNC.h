#pragma once

#include "finance/funcionarios.h"

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

class App;
class CamposFuncionario;

// Lists the employees, shows, changes and deletes one. "&Sair" closes it back to the finance
// window; with no employee left it closes to the stock window.
class PFUNC : public QWidget {
    Q_OBJECT
public:
    explicit PFUNC(App& app, QWidget* parent = nullptr);

    CamposFuncionario* campos = nullptr;
    std::array<QLineEdit*, 10> Text1{};
    QCheckBox* Check1 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QPushButton*, 3> Command1{}; // 0 "&Gravar", 1 "&Sair", 2 "&Excluir"

    void Command1_Click(int indice);
    // Fills List1; with no employee the window unloads and the stock window shows. False then.
    bool pesquisaragora();
    // The employee on screen.
    std::optional<qint64> numeroMostrado() const {
        return lido_ ? std::optional<qint64>(lido_->numero) : std::nullopt;
    }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void habilitar();
    void mostrarEntrada(int linha);
    void MOSTRA(const Funcionario& f);
    void gravar();
    void excluir();

    App& app_;
    std::vector<qint64> numeros_;     // of List1's entries
    std::optional<Funcionario> lido_; // the employee on screen as it was read
};

} // namespace kv
