#pragma once

#include "platform/grid.h"
#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class App;
struct ResultadoTransferencia;
struct Transferencia;

// "Transferência de mercadorias entre o Depósito e o Salão": products and quantities typed in a
// 500-line grid move between DEPOSITO and SALAO, with an optional transfer sheet printed first.
// "&Sair" shows the stock window again.
class DEPLOJA : public QWidget {
    Q_OBJECT
public:
    explicit DEPLOJA(App& app, QWidget* parent = nullptr);

    // "Data:", "Quem solicitou:", "Quem transp.:".
    std::array<QLineEdit*, 3> Text1{};
    Grid* grid1 = nullptr;
    QRadioButton* Option1; // "Do Depósito para o Salão"
    QRadioButton* Option2; // "Do Salão para o Depósito"
    // "&Imprimir e Gravar", "Só &Gravar", "&Sair".
    std::array<QPushButton*, 3> Command1{};

    // The cursor left cell (linha, coluna) of the grid: look-ups, "a*b" and where it goes next.
    void grid1_LeaveCell(int linha, int coluna);
    // A double click on a line's number: the line goes, the lines below move up.
    void apagarLinha(int linha);
    void imprimirEGravar();
    void gravar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    Transferencia ler() const;
    // The checks; a refusal is shown and the cursor put on its field or line.
    bool aceita(const ResultadoTransferencia& r);
    bool imprimir(const ResultadoTransferencia& r);
    void sairDaData(bool avancar);
    // The cursor to the grid's first cell.
    void entrarNaGrade();
    // Enter: the cursor to the next cell, as the operator moves it.
    void proximaCelula();
    // Moves the cursor without the leave actions of the cell it leaves.
    void irPara(int linha, int coluna);
    void esvaziarLinha(int linha);

    App& app_;
    bool movendo_ = false;
    DestaqueLinha destaque_;
    // The date's normalisation is still due on this visit of the field.
    bool dataPendente_ = false;
};

} // namespace kv
