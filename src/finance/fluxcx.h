#pragma once

#include "platform/grid.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class App;

// Lists the cash-flow entries of a period, money out or money in, with their totals, and prints
// them. Closing it shows the stock window.
class fluxcx : public QWidget {
    Q_OBJECT
public:
    explicit fluxcx(App& app, QWidget* parent = nullptr);

    // The period (0, 1) and the description filter (2).
    std::array<QLineEdit*, 3> Text1{};
    QRadioButton* Option1; // "Débito"
    QRadioButton* Option2; // "Crédito"
    Grid* GRID1;
    // "Entradas", "Saídas", "Saldo".
    std::array<QLineEdit*, 3> Text2{};
    QLabel* DATAPESQ;
    // "&Imprimir" (0) and "&Sair" (1).
    std::array<QPushButton*, 2> Command1{};

    // Entering the start box: both dates emptied, their first keys replacing the text again.
    void LIMPAR();
    // Leaving a date box: the date normalised, the earliest or latest dated entry when empty.
    void normalizarPeriodo(int indice);
    // Leaving the description box: the totals emptied and the list built.
    void relendo();
    // "&Imprimir": the selected block or the whole list.
    void imprimir();
    // "&Sair".
    void sair();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void protegido(const std::function<void()>& acao);
    void esvaziarGrade();

    App& app_;
    bool fechando_ = false;
    // data_1_preenchida, data_2_preenchida: the first key typed after LIMPAR replaces the date.
    std::array<bool, 2> preenchida_{};
};

} // namespace kv
