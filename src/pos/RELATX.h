#pragma once

#include "platform/process.h"

#include <QWidget>
#include <array>

class QPushButton;

namespace kv {

class App;
class Grid;

// "Relatórios X": an X report file of a checkout shown line by line, and the lines the operator
// selects printed. Closing it shows the stock window again.
class RELATX : public QWidget {
    Q_OBJECT
public:
    RELATX(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // "&Escolher arquivo", "&Imprimir", "&Sair".
    std::array<QPushButton*, 3> Command1{};
    Grid* grid1;

    void escolherArquivo();
    void imprimir();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
    // The grid printout hands no job to outside programs here.
    ProcessRunner& processos_;
    QString destino_;
};

} // namespace kv
