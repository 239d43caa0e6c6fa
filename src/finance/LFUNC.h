#pragma once

#include "platform/grid.h"

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class App;
class ProcessRunner;

// The employees with job title, salary and active flag, the salaries' total, and its print.
// "&Sair" closes it back to the finance window.
class LFUNC : public QWidget {
    Q_OBJECT
public:
    explicit LFUNC(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // 0 "&Em atividade", 1 "&Não ativos", 2 "T&odos".
    std::array<QRadioButton*, 3> Option1{};
    QLineEdit* Text3 = nullptr;      // reference month and year
    QLineEdit* Text2 = nullptr;      // date
    QPushButton* Command2 = nullptr; // "&Listar"
    Grid* grid1 = nullptr;
    Grid* grid4 = nullptr;                  // "Salário" and "A pagar" totals
    std::array<QPushButton*, 2> Command1{}; // 0 "&Imprimir listagem", 1 "&Sair"

    // Lists the employees of the option chosen; without a reference month, only the message.
    void listar();
    // The grid with a line of the totals below, printed; the grid then as before.
    void imprimir();

    // Where the print goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The grid without lines and the totals with one empty line, until the next listing.
    void esvaziar();

    App& app_;
    ProcessRunner& processos_;
    DestaqueLinha destaque_;
    QString destino_;
};

} // namespace kv
