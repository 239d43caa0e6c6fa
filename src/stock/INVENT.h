#pragma once

#include "platform/grid.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kv {

class App;
class ProcessRunner;

// "Situação do capital empatado em estoque e lucro geral.": the capital tied up in stock and the
// expected profit on a past day, from the month's stock snapshot: per group ("Por grupos") or
// per product of one group ("Em um grupo", the tab it opens on).
class INVENT : public QWidget {
    Q_OBJECT
public:
    INVENT(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QTabWidget* SSTab1; // "Por grupos", "Em um grupo", "Vago"
    // The date boxes of "Por grupos", "Em um grupo" and the hidden one of "Vago".
    std::array<QLineEdit*, 3> Text1{};

    // "Por grupos".
    Grid* grid1;
    QPushButton* Command1; // "&Listar"
    QPushButton* Command3; // "&Imprimir"
    QPushButton* Command4; // "&Sair"

    // "Em um grupo".
    QComboBox* Combo1;
    QCheckBox* Check1; // "Remover os zerados na quantidade"
    QCheckBox* Check2; // "Desconsiderar preços promocionais"
    Grid* grid2;
    QPushButton* Command2; // "&Listar"
    QPushButton* Command5; // "&Imprimir"

    QPushButton* Command6; // the hidden "&Listar" of "Vago", without action

    // "&Listar" of "Por grupos" and of "Em um grupo".
    void ler2();
    void ler();
    // "&Imprimir" of each tab: every row and column of its grid.
    void imprimir1();
    void imprimir2();

    // Where the printouts go: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // The date of a box after the normaliser; the cursor goes to the box when it holds none.
    bool dataDaCaixa(int caixa, QDate& dia);
    void preencher(Grid& grade, const std::vector<QStringList>& linhas);
    void imprimir(const Grid& grade, const QString& rotina);

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    // The box's normalisation is still due on this visit.
    std::array<bool, 2> pendente_{};
};

} // namespace kv
