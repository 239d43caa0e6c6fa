#pragma once

#include "platform/grid.h"
#include "pricing/janela_melhores_precos.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// What the two best-price windows share.
// The caption: "Melhores preços de Cotação" and, when there is one, " - " and the model in
// upper case.
QString legendaMelhoresPrecos(const QString& modelo);
// The printouts' title, dated today.
QString tituloImpressaoMelhoresPrecos(const QDate& hoje);
// The red label above the grid.
QLabel* rotuloOrdenar(QWidget* pai);
// The frames "Procurar Código" (Text1) and "Procurar Descrição" (Text2) and "&Procurar"
// (Command7), in one strip.
QWidget* caixasProcura(QWidget* pai, QLineEdit*& Text1, QLineEdit*& Text2, QPushButton*& Command7);
// "&Procurar": the text of the code box in column 1, else that of the description box in
// `colunaDescricao`; the first row whose cell holds it (letter case counts) becomes the current
// row, painted light yellow once every cell's colour is reset; the box is emptied. Nothing when
// both boxes are empty, else whether a row was found.
std::optional<bool> procurarNaGrade(Grid& grade, QLineEdit* codigo, QLineEdit* descricao,
                                    int colunaDescricao);

// "Melhores preços de Cotação": the model's lines against every supplier that answered, the best
// offer marked.
class estcot3 : public JanelaMelhoresPrecos {
    Q_OBJECT
public:
    estcot3(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QPushButton* Command2; // "&Listar"
    QCheckBox* Check1;     // skip the last purchase and units sold
    QCheckBox* Check2;     // "Alterados"
    Grid* grid1;
    QLabel* Label2; // the countdown
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command7;                  // "&Procurar"
    std::array<QPushButton*, 2> Command6{}; // "&Imprimir" at 1
    QPushButton* Command1;                  // "&Sair"

    // "&Listar".
    void melhorpreco();
    // "&Procurar".
    void procurar();
    void imprimirgrid();
    // The return to the window: the listing has to be run again.
    void Form_Activate() override;

protected:
private:
};

} // namespace kv
