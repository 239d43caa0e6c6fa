#pragma once

#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "platform/process.h"
#include "stock/notas_saida_dados.h"

#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Nota de Saída": one outgoing note by its number with its lines and its receivable (open, or
// the receipt of a paid note), printed as a grid, and cancelled while the receivable is open.
class NTSAIDA2 : public QWidget {
    Q_OBJECT
public:
    NTSAIDA2(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QLineEdit* Text2 = nullptr; // "Nº Nota"
    // 0 client, 1 address, 2 telephone, 3 who asked, 4 issue date, 5 due date, 9 total.
    std::array<QLineEdit*, 10> Text1{};
    QLabel* Label4 = nullptr; // "Digitada por:"
    Grid* grid1 = nullptr;
    Grid* GRID2 = nullptr;
    // "&Pesquisar", "&Imprimir Nota", "&Cancelar nota".
    std::array<QPushButton*, 3> Command1{};

    void procuraanota();
    void imprimirgrid();
    void cancelar();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void esvaziar();
    void sairDoNumero();
    // "Nº Nota" as typed: a whole number, empty being none.
    NumeroDigitado lerNumero() const;

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    std::optional<NotaGravada> nota_;
    DestaqueLinha destaque1_, destaque2_;
    bool procurando_ = false;
};

} // namespace kv
