#pragma once

#include "platform/grid.h"
#include "platform/process.h"

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Listagem de Notas de Saída por DATA DE EMISSÃO": the outgoing notes of a period, optionally
// of one client, with their totals; printed as a grid, and a double click opens a note in
// `NTSAIDA2`. "&Sair" shows the stock window again.
class LSTSAIDA : public QWidget {
    Q_OBJECT
public:
    LSTSAIDA(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The period's first and last day, and the client.
    std::array<QLineEdit*, 3> Text1{};
    Grid* grid1 = nullptr;
    QPushButton* Command2 = nullptr; // "&Listar"
    QPushButton* Command1 = nullptr; // "&Imprimir"
    QPushButton* Command3 = nullptr; // "&Sair"

    void listar();
    void imprimir();
    // The note of the row opened in NTSAIDA2; the totals row opens nothing.
    void remontar(int linha);

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    DestaqueLinha destaque_;
};

} // namespace kv
