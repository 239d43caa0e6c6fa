#pragma once

#include "platform/grid.h"
#include "stock/posicao_estoque.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// "Situação do estoque": the stock valued at cost and at sale price, group by group or for one
// group, now or on a past day (the day's snapshot), with the totals of each group; printed,
// sent to a workbook with a sheet per group, and edited in place (a cell written back to its
// product, arithmetic in the quantity column, and the current quantities replaced by the
// listed ones). Closing shows the stock window again.
class tbpcusto : public QWidget {
    Q_OBJECT
public:
    tbpcusto(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    static inline const QString kTodos = QStringLiteral("(Todos)");
    static inline const QString kTodosJuntos = QStringLiteral("(Todos juntos)");

    QComboBox* Combo1;       // "(Todos)", "(Todos juntos)", then the groups
    QCheckBox* Check1;       // "Se&m promoção"
    QCheckBox* Check2;       // "Sem &zerados"
    QCheckBox* Check3;       // "Sem qua&nt. negativa"
    QCheckBox* Check4;       // "Manter o grupo em &Todos"
    QCheckBox* Check5;       // "No &estoque AGORA"
    QGroupBox* Frame1;       // "Na data abaixo"
    QLineEdit* Text1;        // the day listed
    QLineEdit* Text2;        // "Data Refer.": the day that names the workbook
    QLabel* Label2;          // the description of the row the cursor is on
    Grid* grid1;             // the listing
    Grid* grid2;             // the totals of each group
    QPushButton* Command3;   // "&Listar"
    QPushButton* Command1;   // "&Imprimir"
    QPushButton* Command4;   // "Imprimir &acima"
    QPushButton* Command5;   // "Enviar para o E&xcel"
    QPushButton* Command2;   // the replacement of the current quantities
    QPushButton* Command6;   // "&Sair"
    QPushButton* Recalcular; // "&Recalcular", hidden

    // "&Listar": the chosen mode's listing.
    void listar();
    // The current stock of the chosen entry ("(Todos)": every group).
    void ler();
    void lertodos();
    // The chosen day's snapshot of the chosen entry.
    void ler_2();
    void LERTODOS2();
    void imprimir();
    void imprimirgrid2();
    void p_excell();
    // The replacement of the current quantities by the listed ones, after two questions.
    void trocarQuantidades();
    // The product record of the active row.
    void alterar();
    // "&Recalcular": the valuation log row of the chosen group, as the valuation pass writes it.
    void recalcular();

    // Where the printouts go: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }
    // The listing on the grid, which decides the cells that may be edited.
    ListagemPosicao listagem() const { return listagem_; }
    bool listagemEditavel() const { return editavel_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    FiltrosPosicao filtros() const;
    // Empties both grids and marks the listing as not editable until it is filled.
    void limpar();
    void mostrarGrupo(const GrupoPosicao& g, ListagemPosicao listagem);
    void linhaTotaisGrupo(const QString& texto, const GrupoPosicao& g, ListagemPosicao listagem);
    void totalGeral(Money custo, Money venda);
    void listarTodos(Database& db, const OrigemPosicao& origem, ListagemPosicao listagem);
    void listarGrupo(Database& db, const OrigemPosicao& origem, ListagemPosicao listagem);
    void listarJuntos(Database& db, const OrigemPosicao& origem, ListagemPosicao listagem);
    // The chosen day, or the message that asks for one.
    std::optional<QDate> diaDaListagem();
    void depoisDaListagem();
    void erro(const QString& mensagem);
    void celulaAlterada(int linha, int coluna);
    void recalcularLinha(int linha);
    void recalcularTotais();
    QStringList grupos() const;

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    ListagemPosicao listagem_ = ListagemPosicao::GrupoAtual;
    bool editavel_ = false;
    // The cells of each product of an editable listing as they were read, by code: an edit is
    // written only while the product still holds what its cell showed.
    QHash<QString, QStringList> lidos_;
    DestaqueLinha destaque_;
    // The totals grid's row of the group the listing shows, and its grand-total row (0: none),
    // which follow the edits of the listing's rows.
    int linhaTotaisMostrada_ = 0;
    int linhaTotalGeral_ = 0;
    // The day whose quantities the listing shows ("dd/mm/yyyy"; today for the current stock),
    // which the replacement's questions name whatever the date box holds since.
    QString diaListado_;
};

} // namespace kv
