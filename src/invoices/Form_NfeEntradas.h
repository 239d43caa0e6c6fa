#pragma once

#include "invoices/copias_nota.h"
#include "platform/numero_digitado.h"

#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStringListModel;

namespace kv {

class App;
class Grid;

// "Entradas de Notas ": the simplified typed entry of a supplier's invoice. The supplier comes
// from a search list, the items are typed as packages (units per package, packages, package
// price) into grid_itens, whose rules live in grade_simplificada; checked against the invoice's
// total, the invoice is posted and may be handed to the payables window, or held and taken
// back later.
//
// The window is split over two files: Form_NfeEntradas.cpp (controls, states, supplier, header
// and the item grid) and Form_NfeEntradas_gravar.cpp (check list, posting, held copies, item
// deletion).
class Form_NfeEntradas : public QWidget {
    Q_OBJECT
public:
    // The window's widths in pixels (12765 and 10635 twips): entering an invoice and showing the
    // held copies.
    static constexpr int kLarguraEntrada = 851;
    static constexpr int kLarguraCopias = 709;

    explicit Form_NfeEntradas(App& app, QWidget* parent = nullptr);
    ~Form_NfeEntradas() override;

    // Supplier.
    QLineEdit* Text2;                       // search text
    std::array<QRadioButton*, 2> Option2{}; // "Razão Social", "Fantasia"
    QGroupBox* Frame2;                      // the picker
    Grid* gridF;
    QPushButton* Command2;           // "Voltar"
    std::array<QLabel*, 3> Label8{}; // CNPJ, company name, trade name
    // Header: number, series, emission date, total, observation.
    std::array<QLineEdit*, 5> Text5{};
    Grid* grid_itens;
    std::array<QRadioButton*, 2> Option3{}; // the cost base: "P.Custo da nfe", "Custo Médio"
    QCheckBox* Check1;                      // "Não &Alterar Preço de Custo"
    QCheckBox* Check2;                      // "Não a&lterar último fornecedor"
    QCheckBox* Check3;                      // "&Enviar p/alterados"
    std::array<QLabel*, 5> Label5{};        // only Label5(3) and Label5(4)
    QListView* List1;                       // product pick list, over modeloList1()
    QListWidget* List2;                     // check list
    QGroupBox* Frame7;                      // held copies
    Grid* grid3;
    QPushButton* Command4;                  // "Excluir notas marcadas"
    std::array<QPushButton*, 5> Command1{}; // "&Novo" to "&Sair"
    QPushButton* Command3;                  // "E&xcluir Itens"

    void xLimpar();
    void xBloqueio();
    void xDesbloqueio();
    void Command1_Click(int index);
    // Text2 changed: the supplier search.
    void Text2_Change();
    void gridF_DblClick(int linha);
    // Leaving cell (linha, col) of grid_itens for (linhaEntrada, colEntrada); false when the
    // number typed there does not read and the cursor went back to it.
    bool grid_itens_LeaveCell(int linha, int col, int linhaEntrada, int colEntrada);
    void Procura_item(int linha);
    void recalcula_grid1_com_check4(int linha);
    // F5, Enter and Down released in grid_itens.
    void grid_itens_KeyUp(int tecla);
    void listagemprod();
    // The pick list's current entry taken into the active row.
    void achou();
    QStringListModel& modeloList1() { return *modeloList1_; }
    // The check: List2 rebuilt; true when it found nothing.
    bool xValidacao();
    void List2_Click(int linha);
    void List2_DblClick(int linha);
    // "E&xcluir Itens" and its deletion.
    void Command3_Click();
    void EXCLUIRITEM();
    void listar_notas_salvas();
    // A double click on row `linha` of grid3.
    void MontarNota(int linha);
    void Command4_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void novo();
    // The held copies' list put away, the invoice being typed in view again.
    void voltarDaLista();
    void gravar();
    void guardar();
    // The held copy of the key loaded in place of the invoice shown; false when none is held.
    bool montarCopia(const copias_nota::ChaveCopia& chave);
    // The supplier, number, series and date filled: what posting and holding need.
    bool cabecalhoPreenchido() const;
    // Whether a row of the grid holds something typed, whichever row: what "&Sair" and "&Novo"
    // would throw away. descartarItens asks `pergunta` when it holds something; true to go on.
    bool itensDigitados() const;
    bool descartarItens(const QString& pergunta);
    // The name the posting gives the supplier: its trade name, as the other entry windows give
    // it, so that the product's history and its supplier look-ups find it; the company name
    // when the register has no trade name.
    QString nomeDoFornecedor() const;
    void Text5_LostFocus(int index);
    // "Valor total da Nota" as typed.
    NumeroDigitado lerTotalDigitado() const;
    // Keys typed into a box of Text5 (the numeric filter); true when swallowed.
    bool filtrarTecla(QObject* alvo, QKeyEvent* tecla);
    void mostrarOpcoes(bool visiveis);
    void atualizarTotal();
    void cadastrarProduto(int linha);
    void mostrarErro(const QString& erro);

    App& app_;
    QStringListModel* modeloList1_ = nullptr;
    // Enter ended a code (a scanner's): its release, in the description cell it moved to, is no
    // description search.
    bool enterNoCodigo_ = false;
    // The active cell was typed into and not yet left.
    // The held copy the window took back, replaced when the invoice is held again.
    std::optional<copias_nota::CopiaLida> carregada_;
    // The held copies grid3 shows, as read then: "Excluir notas marcadas" deletes only those.
    QList<copias_nota::CopiaListada> copiasListadas_;
};

} // namespace kv
