#pragma once

#include "invoices/cabecalho_entrada.h"
#include "invoices/copias_nota.h"
#include "invoices/grade_digitada.h"

#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <span>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QTabWidget;

namespace kv {

class App;
class Grid;
class ProcessRunner;

// "Cadastro de Notas Fiscais (ENTRADA)", typed in full: the header with the supplier, then the
// items cell after cell in grid1, each code checked and looked up (typed, from the supplier's
// item-code link or picked by its description), the cost adjusted and the sale price suggested
// as the operator moves on; the invoice is checked and posted, handed to the payables window,
// held to be finished later or printed.
//
// The window is split over two files: NFENTR.cpp (controls, loading, the header, the tabs,
// the buttons and posting) and NFENTR_grade.cpp (the item grid: leaving a cell, the code
// check, the pick list, deleting an item). The rules that write the cells are
// grade_digitada's.
class NFENTR : public QWidget, public cabecalho_entrada::Rotinas {
    Q_OBJECT
public:
    NFENTR(App& app, ProcessRunner& processos, QWidget* parent = nullptr);
    ~NFENTR() override;

    // Where "&Imp.Nota" prints: a printer's name or a ".pdf" path; empty: the current printer.
    void setDestinoImpressao(const QString& destino) { destino_impressao_ = destino; }

    // Tab 0 "&Nota de Entrada".
    QTabWidget* SSTab1;
    std::array<QLineEdit*, 10> Text1{};     // header 0 to 8; 9 the items total
    QLineEdit* Text3;                       // "Obs/ NºNFe:"
    QComboBox* Combo1;                      // supplier picker
    QComboBox* Combo2;                      // the invoice's group, "(Escolha o Grupo)"
    QLabel* Label2;                         // description of the row the cursor entered
    QLabel* Label3;                         // legend of the tax situations
    QCheckBox* Check1;                      // "Não &Alterar Preço de Custo"
    QCheckBox* Check2;                      // "Não a&lterar último fornecedor"
    QCheckBox* Check3;                      // "&Enviar p/alterados"
    QCheckBox* Check4;                      // "&Bonificação"
    std::array<QRadioButton*, 2> Option1{}; // "Sem impostos", "Com impostos"
    Grid* grid1;
    QListView* List1;                       // product pick list, over modeloList1()
    QListWidget* List2;                     // the check before posting
    std::array<QPushButton*, 7> Command1{}; // "&Gravar" to "Guardar"
    Grid* GRID_SEM;                         // hidden: the printout without taxes
    Grid* GRID_COM;                         // hidden: the printout with taxes
    // Tab 1 "Notas sal&vas sem gravar".
    Grid* grid3;
    QPushButton* Command4; // "Excluir notas marcadas"
    // Tab 2 "F&ornecedor" (Alt+F is the hand-over button's).
    std::array<QLineEdit*, 15> Text4{};
    QPushButton* Command5; // "Gravar"

    // The supplier's register code, 0 while none is known.
    qint64 codigo_fornecedor = 0;
    // 1 while a held copy is written or taken back, 2 after the question on a supplier's item
    // code (the next cell left is ignored), 0 otherwise.
    int carregando = 0;

    QStringListModel& modeloList1() { return *modeloList1_; }

    // The header.
    void Text1_GotFocus(int index) override;
    void Text1_LostFocus(int index) override;
    void ACEITAR() override;
    void pesqfor();
    void pesqforNOME();
    void LIBERAR() override;
    void LIMPAR() override;
    void PESQUISARNOTA() override;
    // The supplier list Combo1, its code beside each line, and the supplier found.
    void carregarFornecedores() override;
    void escolherFornecedor(qint64 codigo) override;

    // The item grid (NFENTR_grade.cpp). Leaving cell (c, r) for cell (c2, r2); false when the
    // cell's check refused what it holds.
    bool grid1_LeaveCell(int r, int c, int r2, int c2);
    // The code check of row r, and PESQPRO: the product of the code, or the register. A row
    // that held `anterior`, another product's code, is loaded anew for the product found.
    // False when the code is refused.
    bool verificarCodigo(int r, const QString& anterior = {});
    // grade_digitada::recalcularLinha for row r, and the items total; false when nothing was
    // worked out.
    bool recalcularLinha(int r);
    // LERLIST fills the pick list from the last description search (every product when there
    // was none); listagemprod shows it with its first line chosen.
    void LERLIST();
    void listagemprod();
    // Enter or a double click on the pick list's current line.
    void achou();
    void novo();
    // A double click on the grid: the active row deleted once the operator confirms.
    void EXCLUIRITEM();

    // The buttons.
    void Command1_Click(int index);
    // The check before posting: List2 rebuilt; true when it found nothing.
    bool verificarItens();
    void List2_Click(int linha);
    void Lancar_financeiro();
    // Tab 1.
    void listar_notas_salvas();
    void Command4_Click();
    void grid3_DblClick(int linha);
    // The held copy of the supplier and number, on tab 0 in place of what it showed.
    void abrirCopia(const QString& cnpj, const QString& nome, const QString& numero);
    // Tab 2.
    void procurar_fornecedor();
    void Command5_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    void Form_Activate();
    // Text1(0) to Text1(8), without the items total.
    std::span<QLineEdit* const> caixasCabecalho() const { return {Text1.data(), 9}; }
    void atualizarTotal();
    // Moves the cursor without the grid's leaving of a cell.
    void irPara(int linha, int col);
    // A product saved by the register (its code in codigo_novo_produto) taken into row r, or
    // the row emptied when nothing was saved.
    void depoisDoCadastro(int r, bool listaFica, const QString& anterior = {});
    void abrirCadastro(const QString& codigo, const QString& descricao);
    void APAGARCODIGO(int r, const QString& codigo);
    void gravar(bool financeiro);
    void salvar();
    void imprimirNota();
    void construirGrade(QWidget* aba);

    App& app_;
    ProcessRunner& processos_;
    QString destino_impressao_;
    QStringListModel* modeloList1_ = nullptr;
    // The description start of the last search; empty: every product.
    QString pesquisaList1_;
    // The product lines of List1 at its last filling.
    int produtosList1_ = 0;
    // The held copy the window took back last, which "Guardar" replaces.
    std::optional<copias_nota::CopiaLida> copiaCarregada_;
    // The held copies grid3 shows, as read then: "Excluir notas marcadas" deletes only those.
    QList<copias_nota::CopiaListada> copiasListadas_;
    // The cell the check list marked last.
    int linhaMarcada_ = 0;
    int colunaMarcada_ = 0;
    // True while the window moves the cursor itself.
    bool movendo_ = false;
    // What the cell under the cursor held when the cursor came to it.
    QString textoAoEntrar_;
    // The supplier the supplier tab shows, as it was read: "Gravar" rewrites it only while the
    // row still holds this.
    std::optional<grade_digitada::FornecedorDigitado> fornecedorLido_;
};

} // namespace kv
