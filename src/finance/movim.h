#pragma once

#include "platform/grid.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// Lists the movements of a period, for every account or one, as credits, debits or both, and
// prints them. Closing it shows the stock window.
class movim : public QWidget {
    Q_OBJECT
public:
    explicit movim(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    std::array<QLineEdit*, 2> Text1{}; // the period
    QComboBox* Combo1;                 // the account
    QCheckBox* ssCheck1;               // "Crédito"
    QCheckBox* ssCheck2;               // "Débito"
    Grid* grid1;
    std::array<QLabel*, 1> Label1{}; // the active row's date, origin code and name
    // "&Imprimir" (0) and "&Sair" (3).
    std::array<QPushButton*, 4> Command1{};

    // On every showing: with no movement at all the window closes back to the stock window.
    void Form_Activate();
    void LIMPAR();
    // The listing of the period and account, as leaving the account list builds it.
    void ler();
    void imprimirgrid();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void linhaDeixada(int linha);
    // Runs a handler; a failure is shown and the window goes on.
    void protegido(const std::function<void()>& acao);

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    DestaqueLinha destaque_;
};

} // namespace kv
