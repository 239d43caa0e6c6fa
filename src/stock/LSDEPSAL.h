#pragma once

#include "platform/grid.h"
#include "platform/process.h"

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Lista de mercadorias que saíram do depósito para o salão.": the transfers of a period,
// optionally of one product, sorted by a column title click and printed. "&Sair" shows the
// stock window again.
class LSDEPSAL : public QWidget {
    Q_OBJECT
public:
    LSDEPSAL(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The period's first and last day, and the product.
    std::array<QLineEdit*, 3> Text1{};
    QPushButton* Command2; // "&Listar"
    Grid* grid1;
    QPushButton* Command1; // "&Imprimir"
    QPushButton* Command3; // "&Sair"

    void listar();
    void imprimir();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
    // The grid printout hands no job to outside programs here.
    ProcessRunner& processos_;
    QString destino_;
    DestaqueLinha destaque_;
    // The field's normalisation is still due on this visit.
    std::array<bool, 2> pendente_{};
};

} // namespace kv
