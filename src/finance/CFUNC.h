#pragma once

#include "finance/funcionarios.h"

#include <QObject>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace kv {

class App;

// The fields of both employee windows, Text1(0) to Text1(9) and Check1, with what leaving them
// does: the admission and dismissal dates normalised, the re-typed password checked.
class CamposFuncionario : public QObject {
    Q_OBJECT
public:
    CamposFuncionario(App& app, QWidget* janela, QGridLayout* grade);

    std::array<QLineEdit*, 10> Text1{};
    QCheckBox* Check1 = nullptr;
    // The employee on screen, whose own password is no other's (PFUNC).
    std::function<std::optional<qint64>()> excluido = [] { return std::nullopt; };

    // What leaving field n does.
    void sairCampo(int n);
    FichaFuncionario ficha() const;
    // Every field emptied, Check1 as given.
    void LIMPAR(bool ativo);
    // The refusal's message; a refused password empties both password fields; then the cursor
    // goes to the field named in the result.
    void recusar(const ResultadoFuncionario& r);
    void focar(int n);
    // "Ocorreu o erro: " + the description.
    void erro(const QString& descricao);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    App& app_;
    bool tratando_ = false;
};

// Registers a new employee under the next free number. "&Sair" closes it back to the finance
// window.
class CFUNC : public QWidget {
    Q_OBJECT
public:
    explicit CFUNC(App& app, QWidget* parent = nullptr);

    CamposFuncionario* campos = nullptr;
    std::array<QLineEdit*, 10> Text1{};
    QCheckBox* Check1 = nullptr;
    std::array<QPushButton*, 2> Command1{}; // 0 "&Gravar", 1 "&Sair"

    void Command1_Click(int indice);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void habilitar();
    void proporNumero();
    void gravar();

    App& app_;
};

} // namespace kv
