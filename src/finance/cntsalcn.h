#pragma once

#include "platform/grid.h"

#include <QWidget>

class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// Lists every money account with its balance and prints the list. "&Sair" closes it back to the
// stock window.
class cntsalcn : public QWidget {
    Q_OBJECT
public:
    explicit cntsalcn(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    Grid* GRID1 = nullptr;           // "Código", "Descrição", "Saldo R$"
    QPushButton* Command1 = nullptr; // "&Imprimir"
    QPushButton* Command2 = nullptr; // "&Sair"

    // Every account in numeric order of code with its balance.
    void ler();
    // From the first selected row (the active row when none is selected) to the last.
    void imprimirgrid();
    // Unloads the window and shows the stock window.
    void sair();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
    ProcessRunner& processos_;
    DestaqueLinha destaque_;
    QString destino_;
};

} // namespace kv
