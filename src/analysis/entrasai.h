#pragma once

#include "platform/grid.h"
#include "platform/process.h"

#include <QWidget>
#include <array>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kv {

class App;
struct FiltroSaidas;

// "Movimentação de Produtos": what came into the stock (invoice lines, with a subtotal per
// invoice and the totals) and what went out (exits line by line or merged per product) in a
// period, printed on either printer; from the entries the stock can be rebuilt, and from a
// day's merged exits that day of the daily sales table rewritten (double click on Image1).
// Opening and listing write nothing. Closing it shows the stock window again.
class entrasai : public QWidget {
    Q_OBJECT
public:
    entrasai(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    // 0, 1: the entries' period; 2, 3: the exits'; 4: the exits' reason; 5: the entries' origin.
    std::array<QLineEdit*, 6> Text1{};
    QComboBox* Combo1; // entries: product
    QLineEdit* Text2;  // entries: search text for Combo1
    QComboBox* Combo3; // entries: supplier
    QComboBox* Combo5; // entries: group
    QCalendarWidget* Calendar1;
    Grid* grid1;
    QPushButton* Command2; // "&Listar"
    QPushButton* Command1; // "&Imprimir"
    QPushButton* Command6; // "Repor as quantidades ao estoque"
    QPushButton* Command5; // "&Sair"

    QComboBox* Combo4; // exits: product
    QLineEdit* Text3;  // exits: search text for Combo4
    QComboBox* Combo2; // exits: group
    QCheckBox* Check1; // "Agrupar somente um ítem de cada."
    QCalendarWidget* Calendar2;
    QLabel* Image1;
    Grid* grid2;
    QPushButton* Command4; // "Lis&tar"
    QPushButton* Command3; // "Im&primir"

    void listarEntradas();
    void listarSaidas();
    void imprimirgrid1();
    void imprimirgrid2();
    void reporEstoque();
    // The double click on Image1: the exits listing, then the rewrite of its day in DESEMPENHO.
    void reescreverDia();

    // Where printouts go: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    FiltroSaidas filtroSaidas(const QDate& de, const QDate& ate) const;
    void procurar(QComboBox* combo, const QString& texto);
    // The printouts' titles from the period and choices as the boxes stand now.
    QString tituloEntradas() const;
    QString tituloSaidas() const;

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    int indice_calendario_ = 0;
    // The exits' cursor row; the row left takes the window's colour.
    DestaqueLinha destaqueSaida_{palette().color(QPalette::Window)};
    // The titles of what each grid lists, taken when it was listed: boxes changed after the
    // listing do not retitle its figures.
    QString tituloEntradas_;
    QString tituloSaidas_;
};

} // namespace kv
