#pragma once

#include "platform/process.h"

#include <QWidget>
#include <array>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class App;
class Grid;

// "Relatório de Vendas Tef": the card payments the checkouts recorded in a period, of one
// checkout or all and of one kind of operation or both; the reversed ones painted and left
// out of the total. Printed and exported to Excel; it writes nothing.
class Form_Rel_Tef : public QWidget {
    Q_OBJECT
public:
    Form_Rel_Tef(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    std::array<QLineEdit*, 2> Text1{};      // "Data inicial", "Data. final"
    std::array<QPushButton*, 2> Command2{}; // show data_01, data_02
    QCalendarWidget* data_01;
    QCalendarWidget* data_02;
    QComboBox* Combo1; // "(Todos)", "1" to "9"
    // "Débito", "Crédito", "Débito e Crédito"; none chosen when the window opens.
    std::array<QRadioButton*, 3> Option1{};
    // "&Pesquisar", "&Imprimir", "&Sair" and "&Excel" at 0, 1, 3 and 6; the others are not on
    // this window.
    std::array<QPushButton*, 7> Command1{};
    Grid* grid_pesquisa;
    QLabel* Label6_1; // "Label6(1)": the total

    void ListarTef();
    void Imprimir_Tef();
    void exportarExcel();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    // The search whose rows the grid holds: its printout and workbook are named after it, not
    // after a period typed since.
    struct Pesquisa {
        QString de, ate; // dd/mm/yyyy
        QString total;   // the total label it set
    };
    Pesquisa pesquisa_;
};

} // namespace kv
