#pragma once

#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/retorno_janela.h"
#include "product/composicao.h"
#include "product/etiquetas_servico.h"
#include "registers/novo_produto.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace kv {

class App;
class ModeloListaCadastro;

// The kit panel's hidden column: each row's product code as stored.
constexpr int kCodigoComponente = 4;

// The operator's preference of the box "Sem estatística é mais rápido": the window's name, then
// the box's.
inline const QString kChaveCheck2Cprodut = QStringLiteral("cprodut/Check2");

// The new-product register "Cadastro de Produtos": one new product at a time, typed box by box,
// its code checked as it is left (a registered code refused, a deactivated one offered back),
// saved with its histories, special prices, kit and opening stock. Opened modally from the
// menu, from the product record's question and from the invoice windows for an unknown item;
// it always leaves `retorno_cadastro` at 11 and, when not opened from the menu, hands the saved
// code and check digit back in `codigo_novo_produto`.
class cprodut : public QWidget {
    Q_OBJECT
public:
    cprodut(App& app, EtiquetasServico& etiquetas, QWidget* parent = nullptr);
    ~cprodut() override;

    // The description an invoice row carries, put in before the window is shown.
    void preencherDescricao(const QString& descricao);

    // Boxes of the record; 17, 20 to 23, 25 and 26 hold nothing and stay hidden.
    std::array<QLineEdit*, 28> Text1{};
    QLineEdit* Text11;                  // "Qt. Máxima"
    QLineEdit* Text2;                   // how many free codes the list examines
    std::array<QLineEdit*, 1> Text7{};  // the season text, hidden
    QLineEdit* Text15;                  // the NCM finder's search box
    std::array<QComboBox*, 2> Combo1{}; // 0 suppliers, 1 groups
    QComboBox* Combo2;                  // units
    QComboBox* Combo3;                  // printers
    QComboBox* Combo4;                  // tax situations
    QCheckBox* Check1;                  // large label
    QCheckBox* Check2;                  // "Sem estatística é mais rápido"
    QCheckBox* Check6;                  // "Pede Supervisor no pdv"
    QTabWidget* SSTab1;
    std::array<QListView*, 2> List1{}; // product list: 0 led by the code, 1 by the description
    std::array<QLabel*, 2> Label2{};   // their headers
    QListWidget* List2;                // free codes
    QListWidget* List4;                // seasons
    QListWidget* List7;                // NCM entries
    QLabel* Label5;                    // room left in the description
    QLabel* Label6;                    // room left in the short description
    QLabel* Label_cliente_mais;        // "Cliente +"
    std::array<QLabel*, 2> Label_salao_deposito{};
    Grid* GRID_IMPOSTO;
    Grid* GRID_PRECOS_ESPECIAIS;
    Grid* grid3; // cost, price, margin
    // The kit panel.
    QFrame* Frame2;
    Grid* GRID500;
    Grid* grid_compor;
    std::array<QPushButton*, 2> Command33{}; // 0 "Gravar TUDO e sair", 1 "Sair sem gravar"
    // 0 "&Gravar", 1 "&Sair", 2 "&Imp.Etiq.Gôndola e Gravar", 3 "Produto &Composto".
    std::array<QPushButton*, 4> Command1{};
    QPushButton* Command25;                  // "NCM"
    std::array<QPushButton*, 2> Command26{}; // 0 "Desistir", 1 "OK"

    // The product list's model: column 0 the code-led entries, column 1 the description-led
    // ones, each column sorted by its text.
    const QAbstractItemModel* modeloLista() const;
    // Whether the product list is in use and which view shows (0 code-led, 1 description-led).
    int listaVisivel() const { return lista_visivel_; }
    // The kit rows waiting for the save; none unless the panel was left by "Gravar TUDO e sair".
    const std::optional<QList<LinhaComposicao>>& kit() const { return kit_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // cprodut.cpp: layout, opening, activation, lists, clear, buttons, box checks.
    void construirTela();
    QWidget* construirCadastro();
    QWidget* construirNcm();
    void construirFrame2();
    void ligarEventos();
    void Form_Load();
    void Form_Activate();
    void LERCOMBO();
    void LIMPAR();
    void tamanhosMaximos();
    void impostosPadrao();
    void Command1_Click(int indice);
    bool gravar();
    NovoProduto lerCampos() const;
    EtiquetaTela telaEtiqueta() const;
    void fechar();
    void habilitarBotoes();
    void entrarCaixa(int i);
    void sairCaixa(int i);
    void verificarCodigo(const QString& digitado);
    void marcarCodigoExistente();
    void margem();
    // Where the store keeps its stock apart, the stock box shows the sales floor plus the
    // store-room once either is typed.
    void somarLugares();
    void calcularGrid3();
    bool teclaCaixa(int i, QKeyEvent* tecla);
    void sairLista(int indice);
    void caixasDasListas();
    // Moves the focus as the window does itself: the box left runs no check, the box entered
    // runs its entry steps.
    void irPara(QWidget* w);
    void corCodigo(bool existente);
    void registrarErroCarga(const QString& erro);
    void definirAltura(int twips);
    // Message boxes of the window, so that the activation they cause is no return to it.
    void avisar(const QString& texto, Dialogs::Icon icone);
    bool perguntar(const QString& texto);

    // cprodut_paineis.cpp: product list, free codes, kit panel, NCM finder, special prices,
    // seasons.
    void ligarEventosPaineis();
    void listagem();
    void mostrarLista(int indice, bool foco);
    void selecionarPorDescricao(const QString& texto);
    void selecionarPorCodigo(const QString& codigoComDigito);
    void escolherDaLista();
    void Check2_Click();
    void codigos_vazios();
    // The "Max>" box read as a count; a text that is no count is said and gives nothing.
    std::optional<int> limiteVazios();
    void List2_DblClick(const QString& numero);
    void Command3_Click(); // "Produto &Composto"
    void pesquisarComposicao(const QString& texto, int coluna);
    void Command33_Click(int indice);
    void Command25_Click();
    void pesquisarNcm(const QString& texto);
    void escolherNcm();
    void preencherPrecosEspeciais();
    // After a save: the grid emptied, with the kinds' names again for the next product.
    void recomecarPrecosEspeciais();
    std::vector<PrecoEspecialTela> lerPrecosEspeciais() const;
    void carregarSazonalidades();
    void List4_Click();

    App& app_;
    EtiquetasServico& etiquetas_;
    ModeloListaCadastro* modelo_lista_;
    int lista_visivel_ = 0;
    bool pular_listagem_ = false;
    QString chave_lista_;           // "COD_PRODUTO" or "DESCRICAO": the box last entered
    bool codigo_existente_ = false; // a registered code was refused
    bool acabou_de_gravar_ = false; // a save since the last clear
    QString codigo_livre_;          // a free code picked, waiting for the code box
    std::optional<QList<LinhaComposicao>> kit_;
    int contador_geral_ = 1;
    bool movendo_foco_ = false;
    bool verificando_ = false;
    RetornoJanela* retorno_;
    bool primeira_ativacao_ = true;
    QString codigo_gravado_; // code and check digit of the last save, for the opener
};

} // namespace kv
