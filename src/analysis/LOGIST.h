#pragma once

#include "platform/grid.h"
#include "platform/process.h"

#include <QStringList>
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

// "Movimentação de Produtos (Logística)": one product over a period from the buyer's side: its
// entries from the invoice lines and its exits through the checkouts, turned into the monthly
// consumption, the minimum and safety stock for a delivery time and a delay, the turnover and
// how long the stock lasts. A double click on an entry opens that invoice in the viewer. The
// window writes nothing; no menu opens it. Leaving it shows the stock window again.
class LOGIST : public QWidget {
    Q_OBJECT
public:
    LOGIST(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    QTabWidget* SSTab1;

    // "Pesquisa". Text1(0), Text1(1): the period; Text1(5): the reason. No other index exists.
    std::array<QLineEdit*, 6> Text1{};
    QComboBox* Combo1;                  // "(Todos)" and the products
    QLineEdit* Text3;                   // search text for Combo1
    QCheckBox* Check1;                  // "Agrupar somente um ítem de cada."
    std::array<QCheckBox*, 2> Check4{}; // "Entre lojas", "Pelos check-outs"
    QCalendarWidget* Calendar1;
    QPushButton* Command2; // "&Pesquisar"
    QPushButton* Command1; // "&Imprimir"
    QPushButton* Command3; // "&Sair"
    Grid* grid1;           // entries
    Grid* grid2;           // exits

    // "Logística".
    // The last search: first day, last day, reason, product.
    std::array<QLabel*, 4> Label4{};
    QLabel* consumo_medio_mensal;
    QLineEdit* prazo_de_entrega_em_dias;
    QLabel* estoque_minimo;
    QLineEdit* prazo_de_atrazo_em_dias;
    QLabel* estoque_de_seguranca;
    QLabel* consumo_medio_no_periodo;
    QLabel* estoque_medio_mensal;
    QLabel* giro_do_produto;
    QLabel* totaldoconsumonoperiodo;
    QLabel* numero_de_dias;
    QLabel* tempo_de_duracao;
    QPushButton* Command4; // "&Sair"

    // "Tab 2".
    QLabel* Label8;

    // "&Pesquisar": entries, checkout exits, their totals and the figures.
    void pesquisar();
    // `CALC_DE_ESTOQUEMINIMO` and `CALC_ESTOQUE_DE_SEGURANCA`.
    void calcularEstoques();
    // `imprimirgrid1`: the entries, then the exits.
    void imprimirgrid1();
    // `remontar`: the invoice of an entries row in the viewer, waiting until it closes; a team
    // count's row names no invoice.
    void remontar(int linha);

    // Where printouts go: a printer's name or a ".pdf" path; empty for the current printer. A
    // PDF holds one printout: the exits go to a second file beside it, named with "-saidas".
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void calcularFiguras();

    App& app_;
    // The grid printout takes a runner for the matrix printer, which this window never uses.
    ProcessRunner& processos_;
    QString destino_;
    QStringList produtos_; // Combo1's entries, for the search box
    int indice_calendario_ = 0;
    DestaqueLinha destaque1_, destaque2_;
};

} // namespace kv
