#pragma once

#include "platform/grid.h"
#include "platform/process.h"
#include "stock/contagem_turmas.h"

#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;

// "Lançador do Balanço Especial": the count by two teams. Each team types its counts into
// TURMAS; the check compares them product by product, and applying sets the stock of the
// products both teams agree on and deactivates the products nobody counted. Closing shows the
// stock window again.
class turmas : public QWidget {
    Q_OBJECT
public:
    turmas(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // Where the grid printouts go: a printer's name or a ".pdf" path; empty for the current
    // printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

    QLineEdit* Text1;      // "Equipe"
    QLineEdit* Text2;      // "Código do produto"
    QLabel* Label2;        // "Descrição"
    QLineEdit* Text3;      // "Quantidade"
    QPushButton* Command1; // "&Sair"
    QPushButton* Command2; // "&Trocar Equipe"
    QPushButton* Command3; // "&Conferir contagem"
    Grid* grid1;           // equal counts
    Grid* grid2;           // different counts
    Grid* grid3;           // missing products
    QPushButton* Command4; // "Imprimir acima", one below each grid
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7; // "Ajustar as quantidades (Acionar somente ao finalizar)"
    QPushButton* Command8; // "&Apagar tudo"
    QPushButton* Command9; // "Formulário para contagem de balanço (Vazio)"

    // The selected team, if any.
    std::optional<int> equipe() const { return equipe_; }
    EstadoTurma estado() const { return estado_; }

    void VAI2();
    void VAI3();
    // "&Conferir contagem"; false when the check failed (the error was shown).
    bool ESTATISTICA();
    void ajustar();
    void apagarTudo();
    void formularioVazio();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Text1_Change();
    // Entering "Equipe": empty for another team, with the count being typed.
    void trocarEquipe();
    void limparLancamento();
    void imprimir(const Grid& grade, const QString& rotina, const QString& titulo);

    App& app_;
    // Never used to run a program: these printouts have no matrix-printer road.
    ProcessRunner& processos_;
    QString destino_;
    std::array<DestaqueLinha, 3> destaques_; // of grid1, grid2 and grid3
    std::optional<int> equipe_;
    EstadoTurma estado_ = EstadoTurma::Novo;
    // The team's row the look-up saw, which the store may replace.
    std::optional<QString> vista_;
    // The look-up and the store are still due on this visit of the code field.
    bool pendenteConsulta_ = false;
    bool pendenteGravacao_ = false;
};

} // namespace kv
