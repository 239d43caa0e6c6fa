#pragma once

#include "platform/grid.h"
#include "platform/process.h"

#include <QWidget>
#include <array>

class QCalendarWidget;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kv {

class App;

// "Produtos consultas no salão": the look-ups made at the price-check terminals in a period of
// one month and a span of hours, for every product or one, found, not found or both; listed,
// sorted by a column title click and printed. Closing it shows the stock window again.
class SALAO : public QWidget {
    Q_OBJECT
public:
    SALAO(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QListWidget* List1;
    Grid* GRID2; // "Data início", "Data fim"
    Grid* grid3; // "Hora início", "Hora fim"
    QCalendarWidget* Calendar1;
    // "Produtos não encontrados", "Produtos existentes", "Todos".
    std::array<QRadioButton*, 3> Option1{};
    Grid* grid1;
    std::array<QPushButton*, 3> Command1{}; // "&Listar", "&Imprimir", "&Sair"

    void listar();
    void imprimir();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // The product chosen: empty for "(todos)".
    QString produtoEscolhido() const;

    App& app_;
    // The grid printout hands no job to outside programs here.
    ProcessRunner& processos_;
    QString destino_;
    DestaqueLinha destaque_;
};

} // namespace kv
