#pragma once

#include "finance/cheques_recebidos.h"
#include "platform/grid.h"

#include <QWidget>
#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// The cheques of CHEQUES due in a period, with the total of those still waiting; value, due date
// and situation are corrected in place. "&Sair" closes it back to the stock window.
class lstcheq : public QWidget {
    Q_OBJECT
public:
    explicit lstcheq(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    enum Coluna { kBanco = 1, kNumero, kEmissao, kValor, kVencimento, kSituacao, kId };

    std::array<QLineEdit*, 2> Text1{}; // the period
    QPushButton* Command2;             // "&Listar"
    Grid* grid1;
    // "&Imprimir" (0) and "&Sair" (3).
    std::array<QPushButton*, 4> Command1{};

    void LIMPAR();
    // "&Listar": the listing when both period boxes hold a date.
    void listar();
    void ler();
    void imprimirgrid();
    // The operator changed a cell of the row: the cheque is stored and the period listed again.
    void alterarCelula(int linha, int coluna);

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // Runs a handler; a failure is shown and the window goes on.
    void protegido(const std::function<void()>& acao);

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    std::vector<cheques::ChequeLido> lidos_; // the listed cheques as read, by ID
};

} // namespace kv
