#pragma once

#include "platform/db.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class App;
class Grid;
class ProcessRunner;

// The archive of the cheques the store printed, by due or emission date and a text in one field.
// "&Sair" closes it back to the stock window.
class listchek : public QWidget {
    Q_OBJECT
public:
    explicit listchek(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // "Data &Vencimento" (the default), "Data &Emissão": the date the period reads.
    std::array<QRadioButton*, 2> Option1{};
    // The period: "Data início" and "Data fim" in row 1.
    Grid* GRID2 = nullptr;
    // The field the text searches (itensPesquisaArquivo()).
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    // (0) "&Listar", (1) "&Sair", (2) "&Imprimir".
    std::array<QPushButton*, 3> Command1{};
    // The cheques found, in the columns of colunasArquivo().
    Grid* grid1 = nullptr;

    void listar();
    // The whole grid on the printer (or `destino`), titled with the caption.
    void imprimirgrid();
    void sair();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // A period cell left: its text through the date normaliser, the result written back.
    void converterCelula(int coluna);

    App& app_;
    ProcessRunner& processos_;
    Database cheque_;
    QString destino_;
};

} // namespace kv
