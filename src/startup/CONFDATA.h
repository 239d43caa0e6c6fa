#pragma once

#include "startup/manutencao_diaria.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Confere data": asks the operator whether the machine's date is today's date before the daily
// pass. "&NÃO" opens a field for the right date; a typed date other than the machine's means
// the machine's clock is wrong, and nothing of the day must run on it.
class CONFDATA : public QDialog {
    Q_OBJECT
public:
    explicit CONFDATA(App& app, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Command1_0; // "&SIM"
    QPushButton* Command1_1; // "&NÃO"
    QGroupBox* Frame1;
    QLineEdit* GRID1;
    QPushButton* Command2; // "&OK"

private:
    void sim();
    void nao();
    void ok();
    void esvaziarTabEstatLog();
    void fechar();

    App& app_;
};

// Shows CONFDATA modally through the registry; true when the operator confirmed the date.
bool confirmarData(App& app);

} // namespace kv
