#pragma once

#include "platform/grid.h"
#include "stock/capital_estoque.h"

#include <QTime>
#include <QWidget>
#include <array>

class QComboBox;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// "Tabela de Preços de Custo": the valuation pass. Loading it values every group of the
// catalogue and logs one INVENTARIO row per group; the first time it is shown it unloads itself
// and shows the stock window, so its controls are never offered to the operator.
class POSINV : public QWidget {
    Q_OBJECT
public:
    POSINV(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QComboBox* Combo1; // the group list
    Grid* grid1;       // the listing: columns 1 to 9 of the stock-position listing
    Grid* grid2;       // the totals: "Total do custo", "Total da venda", "Saldo", "% de lucro"
    // "&Imprimir", "&Sair", "&Reconstruir Listagem".
    std::array<QPushButton*, 3> Command1{};
    QPushButton* Command2; // "Imprimir si&tuação atual do estoque"
    QPushButton* Command3; // "&Listar" (hidden)
    QPushButton* Command4; // "&Alterar ou Excluir" (hidden)
    QPushButton* Command6; // "&Recalcular" (hidden)

    // Form_Load: the pass.
    void passe();
    // One group of the current stock, listed by the pass rules, without a log row.
    void listar();
    // `calcula` of the hidden "&Recalcular": the chosen group logged again.
    void recalcular();
    // "&Imprimir": the selected rows of the listing.
    void imprimirgrid();
    // "Imprimir si&tuação atual do estoque": the totals grid.
    void imprimirgrid2();
    // The product record of the active row, or the supplier record from column 3.
    void alterar(int coluna);

    const ResultadoPasse& resultado() const { return resultado_; }
    QTime horaPasse() const { return hora_; }

    // Where the printouts go: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void mostrarLinhas(const std::vector<LinhaPosicao>& linhas);
    void mostrarTotais(const ValorGrupo& valor);

    App& app_;
    ProcessRunner& processos_;
    ResultadoPasse resultado_;
    QTime hora_;
    QString destino_;
    DestaqueLinha destaque_;
    bool ativado_ = false;
};

} // namespace kv
