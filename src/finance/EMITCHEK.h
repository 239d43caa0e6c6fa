#pragma once

#include "finance/cheques_impressos.h"
#include "platform/db.h"

#include <QWidget>
#include <array>
#include <functional>

class QCalendarWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kv {

class App;
class Grid;
struct Relatorio;

// Fills in the store's own cheques on the printer: the front, crossed or not, with the amount in
// words, archived once printed, or the back. "&Sair" closes it back to the stock window.
class EMITCHEK : public QWidget {
    Q_OBJECT
public:
    explicit EMITCHEK(App& app, QWidget* parent = nullptr);

    // Tabs "FRENTE" and "VERSO".
    QTabWidget* SSTab1 = nullptr;
    // The front's form: the labels of rotulosFrente() in column 1, the values in column 2.
    Grid* grid1 = nullptr;
    // The back's form: the labels of rotulosVerso() in column 1, the values in column 2.
    Grid* grid2 = nullptr;
    QCalendarWidget* Calendar1 = nullptr;
    // "Vertical", "Horizontal": how the cheque goes into the printer.
    std::array<QRadioButton*, 2> Option1{};
    // (0) "&Hoje", (1) "Frente &Não Cruzado", (2) "Frente &Cruzado", (3) "&Verso", (4) "&Sair",
    // (5) "&Listar Cheques".
    std::array<QPushButton*, 6> Command1{};

    // The date picked (or today's) into column 2 of grid1's active row.
    void escolherData(const QDate& data);
    void hoje();
    // Prints the front and archives it; nothing is stored when the print fails.
    void frente(bool cruzado);
    // Prints the back and keeps its fields in the print row.
    void verso();
    void listarCheques();
    void sair();

    OrientacaoCheque orientacao() const;

private:
    void Form_Load();
    void escolherOrientacao(OrientacaoCheque orientacao);
    // Opens the cheque database, sends the layout to the printer and, once printed, stores
    // through `gravar`; a failure at any step is shown and stops there.
    void imprimirEGravar(const Relatorio& relatorio, const std::function<void(Database&)>& gravar);
    void falha(const QString& erro);

    App& app_;
    Database cheque_;
};

} // namespace kv
