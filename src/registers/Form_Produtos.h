#pragma once

#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "product/etiquetas_servico.h"
#include "registers/produto_simplificado.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QResizeEvent;
class QTabWidget;

namespace kv {

class App;
class ProcessRunner;

// The simplified product register "Produtos": one window to create a product, find one, edit
// its prices, stock limits, taxes, seasons and special prices, adjust its stock, print its
// labels and delete it. Three modes: New (a product being typed, free codes shown), Record (a
// product found, its code and stock locked) and Search (the look-up frame over the record).
class Form_Produtos : public QWidget {
    Q_OBJECT
public:
    Form_Produtos(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
                  QWidget* parent = nullptr);
    ~Form_Produtos() override;

    enum class Modo { Novo, Ficha, Pesquisa };
    Modo modo() const { return modo_; }
    // The window's width in the design's twips (9210, 13470 or 13625).
    int larguraTwips() const { return largura_twips_; }
    // A length of the design, in twips, on the screen.
    static int pixels(int twips);

    // The record. Text1(10), (11), (13) and (22) hold no data.
    std::array<QLineEdit*, 29> Text1{};
    QLabel* Label5;                     // the check digit
    QCheckBox* Check1;                  // promotion on ("-")
    QCheckBox* Check2;                  // "Solicitar Supervisor"
    std::array<QComboBox*, 2> Combo1{}; // 0 suppliers, 1 groups
    QComboBox* Combo2;                  // tax situation
    QComboBox* Combo3;                  // unit
    QComboBox* Combo4;                  // origin
    QTabWidget* SSTab1;                 // the tax groups
    Grid* grid_sazon;
    Grid* grid_sazon2;
    QLabel* Label_cliente_mais; // "P. Cliente Mais"
    // 0 "&Novo", 1 "&Gravar", 2 "&Listar", 3 "&Sair", 4 "E&xcluir", 5 "E&tiqueta", 6 "&Excel".
    std::array<QPushButton*, 7> Command1{};
    QPushButton* Command2; // "Mais >>>>>": the detail panel
    QPushButton* Command5; // "&Ajustar Estoque"

    // Free codes.
    Grid* grid_vazios;
    QLineEdit* Text4;     // how many codes the list examines
    QLabel* Label_vazios; // "Códigos vazios"

    // The look-up frame.
    QFrame* Frame5;
    QLineEdit* Text2;
    std::array<QRadioButton*, 3> Option1{};
    QCheckBox* Check3;                  // "Listar os 200 primeiros produtos"
    std::array<QComboBox*, 2> Combo6{}; // 0 supplier filter, 1 group filter
    QPushButton* Command6;              // "&Pesquisar"
    Grid* grid_pesquisa;
    QCheckBox* Check4; // "Todos"

    // The stock adjustment.
    QFrame* Frame6;
    QComboBox* Combo5;     // reasons
    QRadioButton* Option2; // "A&créscimo"
    QRadioButton* Option3; // "Red&ução"
    QLineEdit* Text3;      // quantity
    QPushButton* Command4; // "&Ok"
    QPushButton* Command3; // "&Cancelar"
    QFrame* Shape3;

    // The detail panel.
    QFrame* Frame_mais;
    Grid* grid1;         // "Ultimas compras"
    Grid* grid2;         // "Ult. Prec. vendas"
    Grid* GRID_VENDIDOS; // "Vendidos na data"
    Grid* grid3;         // "Lucro (venda - custo)"
    Grid* GRID_PRECOS_ESPECIAIS;

    // Where the "&Excel" export goes: empty for the data folder's dated file.
    void setDestinoExcel(const QString& caminho) { destino_excel_ = caminho; }

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Form_Produtos_tela.cpp: the controls.
    void construirTela();
    QWidget* construirFicha();
    QWidget* construirImpostos();
    void construirFrame5();
    void construirFrame6();
    void construirFrameMais();
    void definirLargura(int twips);
    void posicionarFrame5();
    void AjustaPosicao();

    // Form_Produtos.cpp: opening, modes, clearing, loading, typing checks, buttons.
    void ligarEventos();
    void Form_Load();
    void Form_Activate();
    void modoNovo();     // "&Novo"
    void modoPesquisa(); // "&Listar"
    void modoFicha();    // a look-up row opened
    void Limpar_campos();
    void LERCOMBO();
    void Carregar_Sazonalidades();
    void CarregarProduto();
    // The product with this code into the boxes; a failure is told.
    void carregarPorCodigo(const QString& codigo);
    void mostrarProduto(const ProdutoSimplificado& p);
    ProdutoSimplificado lerCampos() const;
    void Command1_Click(int indice);
    void gravarPeloBotao();
    // The save of what the boxes hold, with its checks; false, told, when refused.
    bool gravarTela();
    void excluir();
    // "E&tiqueta": a record changed on screen is saved first; false when the save refused.
    bool gravarAntesDaEtiqueta();
    void etiqueta();
    void exportarExcel();
    void entrarCampo(int indice);
    bool sairCampo(int indice);
    // Box 3 to 7 (Custo, Margem %, Venda, Promoção, P. Cliente Mais) as typed.
    NumeroDigitado lerCaixaFormProdutos(int indice) const;
    bool So_numeros(int indice, QKeyEvent* tecla);
    // The numeric boxes' key filter: true when the key was swallowed or typed otherwise.
    void corPromocao();
    // Moves the focus without checking the box it leaves, as the window does after a mode
    // change or a refused box.
    void devolverFoco(QWidget* campo);

    // Form_Produtos_pesquisa.cpp: the look-up grid and the free codes.
    void ligarEventosPesquisa();
    void PesquisarProdutos();
    void codVazios();
    void codigos_vazios();
    // The "Códigos vazios" box (Text4): how many codes the free-code walk examines.
    NumeroDigitado lerLimiteVazios() const;
    bool eventoPesquisa(QObject* objeto, QEvent* evento);

    // Form_Produtos_impostos.cpp: the tax-situation and origin lists.
    void ligarEventosImpostos();
    // Refills Combo2 from cst_csosn by configuration item 64 and Combo4 with the origins, and
    // chooses the defaults.
    void preencherImpostos();
    void Combo2_Click();
    void mostrarImpostos(const ProdutoSimplificado& p);
    void lerImpostos(ProdutoSimplificado& p) const;

    // Form_Produtos_ajuste.cpp: the stock adjustment.
    void ligarEventosAjuste();
    void preencherMotivos();
    void Command5_Click();
    void Command4_Click();
    void Command3_Click();

    // Form_Produtos_painel.cpp: the detail panel.
    void ligarEventosPainel();
    void Command2_Click();
    void fecharPainel();
    void CarregarProdRelatorios();
    void grid1_DblClick(int linha);
    // The special-price grid: shows the rows (at least 10) or reads the filled ones.
    void mostrarPrecosEspeciais(const std::vector<PrecoEspecialTela>& precos);
    std::vector<PrecoEspecialTela> lerPrecosEspeciais() const;
    // Ticks the filled rows as `precos` (lerPrecosEspeciais) had them, in order.
    void marcarPrecosEspeciais(const std::vector<PrecoEspecialTela>& precos);

    App& app_;
    ProcessRunner& processos_;
    EtiquetasServico& etiquetas_;
    Modo modo_ = Modo::Novo;
    bool editando_produto = false;
    // The product as loaded, which an edit's save compares with the row stored then.
    std::optional<ProdutoSimplificado> carregado_;
    // The boxes as that product showed in them, to tell what the operator changed.
    ProdutoSimplificado mostrado_;
    bool devolvendo_foco_ = false;
    // The look-up's yellow row, and a keystroke's search under way with the text changed again
    // meanwhile.
    DestaqueLinha destaque_pesquisa_;
    bool pesquisando_ = false;
    bool pesquisa_pendente_ = false;
    QString tag_ = QStringLiteral("1");
    int largura_twips_ = 9210;
    QString destino_excel_;
};

} // namespace kv
