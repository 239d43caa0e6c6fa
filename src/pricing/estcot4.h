#pragma once

#include "platform/grid.h"

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// "Melhores preços de Cotação": the winning offers of the model in use, grouped by supplier.
class estcot4 : public QWidget {
    Q_OBJECT
public:
    estcot4(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    Grid* grid1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command7;                  // "&Procurar"
    std::array<QPushButton*, 2> Command6{}; // "&Imprimir a listagem de produtos" at 1
    QPushButton* Command1;                  // "&Sair"

    // The listing, run at every activation.
    void melhorpreco();
    // "&Procurar".
    void procurar();
    void imprimirgrid();
    void sair();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool event(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void aviso(const QString& texto);
    // The cursor's row in light yellow, every other cell in the grid's colour.
    void destacar(int linha);

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    int em_dialogo_ = 0;
    bool desativada_fora_ = false; // another window took the activation since the last one
};

} // namespace kv
