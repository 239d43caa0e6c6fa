#pragma once

#include "invoices/aliquotas.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace kv {

class App;
class Grid;

// The tax-situation window "Compatibilidade entre alíquotas.": the twelve situations of
// ALIQUOTA in grid1 (created on an empty table) and the default product taxes of IMPOSTOS in
// GRID_IMPOSTO, the only place they are edited. "&Gravar" saves both and closes (unless another
// machine changed them since they were read: they are read again); "&Sair" closes
// without saving. Closing shows the stock window again.
class aliq : public QWidget {
    Q_OBJECT
public:
    explicit aliq(App& app, QWidget* parent = nullptr);

    Grid* grid1;
    Grid* GRID_IMPOSTO;
    QLabel* Label_imposto;                  // explains GRID_IMPOSTO
    std::array<QPushButton*, 2> Command1{}; // "&Sair", "&Gravar"

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    void gravar();

    App& app_;
    bool carregado_ = false;
    // The table as Form_Load read it, which "&Gravar" expects to find.
    AliquotasLidas lidas_;
};

} // namespace kv
