#pragma once

#include "platform/grid.h"
#include "pricing/margem.h"

#include <QWidget>
#include <array>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// The margin report: the period's exits with cost, profit, markup and margin, per exit or per
// product, of one group or all, with the totals and their markup and margin. It writes nothing.
class Form_Markup : public QWidget {
    Q_OBJECT
public:
    Form_Markup(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    std::array<QLineEdit*, 2> Text1{};      // "Data inicial", "Data. final"
    std::array<QPushButton*, 2> Command2{}; // show data_01, data_02
    QCalendarWidget* data_01;
    QCalendarWidget* data_02;
    QComboBox* Combo1; // "(Selecione o Grupo)" (all groups), then GRUPOS by description
    QCheckBox* Check1; // "Agrupar produtos"
    QCheckBox* Check2; // "Usar custo atual"
    QCheckBox* Check3; // "Usar grupo atual"
    Grid* grid_pesquisa;
    std::array<QLabel*, 2> Label6{}; // the sort hint; the totals' markup and margin
    // "&Pesquisar", "&Imprimir", "&Sair" and "&Excel" at 0, 1, 3 and 6.
    std::array<QPushButton*, 7> Command1{};

    void CarregarGrupos();
    void ListarMarkup();
    void Imprimir_markup();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alerta(const QString& texto);

    App& app_;
    ProcessRunner& processos_;
    DestaqueLinha destaque_;
    QString destino_;
};

} // namespace kv
