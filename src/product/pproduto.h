#pragma once

#include "platform/numero_digitado.h"
#include "product/composicao.h"
#include "product/etiquetas_servico.h"
#include "product/ficha_produto.h"
#include "product/impostos_produto.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kv {

class App;
class Grid;
class ProcessRunner;
struct LinhaLote;

// The public table of CEST codes ("P.cest"): the CEST agreement on the CONFAZ site.
inline constexpr const char* kEnderecoTabelaCest =
    "https://www.confaz.fazenda.gov.br/legislacao/convenios/2018/CV142_18";

// The product record "Ficha do produto": one product at a time is looked up, shown, edited,
// saved, deleted or deactivated on the first tab; the other tabs are the workbench. Opened from
// the stock window's menu, by a listing with a product code (modo_abertura 1) or as the product
// search of the automatic invoice entry (Tag "1"); it goes back to its caller when it closes.
class pproduto : public QWidget {
    Q_OBJECT
public:
    pproduto(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
             QWidget* parent = nullptr);
    ~pproduto() override;

    // "1" while the window serves as the product search of the automatic invoice entry.
    void setTag(const QString& tag) { tag_ = tag; }

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // pproduto_tela.cpp: the controls.
    void construirTela();
    // A push button that Enter does not press.
    static QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto);
    // A list in a fixed-width font, whose entries are laid out in columns.
    static QListWidget* lista(QWidget* pai, const QString& nome);
    // A label the tests and the code find by name.
    static QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto);
    QWidget* construirAbaFicha();
    void prepararGrades();

    // pproduto.cpp: opening, tabs, rights and closing.
    void Form_Load();
    void Form_Activate();
    void SSTab1_Click(int aba);
    void Check4_Click();
    void LERCOMBO();
    void aplicarDireitos();
    void prepararBotoesEtiqueta();
    void preencherImpressorasEtiqueta();
    // The Unload steps: printer document, flags, the stock window.
    void aoDescarregar();
    // Closes the window the way Unload does.
    void fechar();
    void retorno();

    // pproduto_carga.cpp: putting a product on screen and taking it off.
    void carregarcampos(const FichaProduto& f);
    bool carregarProduto(const QString& codigo);
    // Reads the stored row under a code into `f`; false after saying a database error.
    bool lerFichaGravada(const QString& codigo, std::optional<FichaProduto>& f);
    void preencherHistoricos();
    void preencherVendidos();
    void preencherPrecosEspeciais(const std::vector<PrecoEspecial>& precos);
    void LIMPAR();
    void mostrarPromocao();
    // The record's price boxes: "P.Custo" (Text1[9]), "P.Venda" (Text1[10]) and
    // "P.Promocional" (Text1[17]), money as typed.
    RegraNumero regraPrecoFicha(const QLineEdit* campo) const;
    // The box of the price in force: the promotional one while the promotion is ticked.
    QLineEdit* caixaPrecoVigente() const;
    // The cost and the price in force as typed; none while a box holds what the reader refuses
    // (leaving the box says why), and the markup and margin are then shown empty.
    std::optional<std::pair<Money, Money>> custoEPrecoDigitados() const;
    void atualizarMarkup();
    void atualizarGrid3();
    // The average cost, the price and the margin on the price as grid3 shows them.
    static QStringList textosMargem(std::optional<std::pair<Money, Money>> custoEPreco);
    void sincronizarLista();
    // "Últ.Vendas" chosen for the daily-sales grid, which is filled again when that changes it.
    void selecionarUltVendas();
    QString textoQuantidade(double valor) const;
    // The counts of the sales view, "Dias" (Text13) and "Compras" (Text14), as typed; 0 while
    // the box holds no count, which leaving the box refuses.
    RegraNumero regraVista(const QLineEdit* campo) const;
    int contagemVista(const QLineEdit* campo) const;
    // A number with up to 15 significant digits and no trailing zeros.
    static QString textoNumero(double valor);

    // pproduto_pesquisa.cpp: look-up and navigation.
    void pesquisarCodigoDoCampo();
    void PESQUISARCodigo(const QString& codigo);
    void pesquisarDescricao();
    void LISTAPRODUTOS(const std::vector<ItemLista>& itens);
    void clicado();
    void soOGrupo();
    void desteFornecedor();
    void OUTRO_Click(int indice);
    void novaPesquisa();
    void mostrarContagem();

    // pproduto_campos.cpp: field entry and validation.
    void entrarCampo(int indice);
    // False when the field refused what it holds and took the focus back.
    bool sairCampo(int indice);
    // The unit (5) or tax situation (6) checked as leaving the field does, and again by the save,
    // which a click may start from the field it leaves; false when refused (said so).
    bool campoAceito(int indice);
    bool teclaAbaixo(int indice, QKeyEvent* tecla);
    bool teclaPressionada(int indice, QKeyEvent* tecla);
    void teclaSolta(int indice, QKeyEvent* tecla);
    void devolverFoco(QWidget* campo);
    void Check2_Click();
    void Combo1_Sair(int indice);
    void Command7_Click(int indice);
    void Command30_Click();
    void pesqfor(int indice);
    void PESQGRU(int indice);
    void escolherNaLista(int lista, const QString& nome);

    // pproduto_gravar.cpp: saving, deleting, deactivating, labels, the product sheet.
    // A number the operator typed into a box or a cell, read by the one reader; on a refusal the
    // operator is told, the focus goes back where it was typed and nothing comes back.
    std::optional<NumeroDigitado> numeroDigitado(QLineEdit* campo, const RegraNumero& regra);
    std::optional<NumeroDigitado> numeroDigitado(Grid* grade, int linha, int coluna,
                                                 const RegraNumero& regra);
    // The record as typed; nothing when a number was refused (the operator has been told).
    std::optional<FichaProduto> lerFicha();
    bool gravar();
    void Command1_Click(int indice);
    void gravarPeloBotao();
    void gravarEEtiquetar();
    bool gravarComEtiquetas();
    void depoisDeGravar();
    void pedirEtiquetas(PedidoEtiqueta::Botao botao);
    void Command5_Click(int indice);
    void excluir();
    void desativar();
    // Removes the product's entry from the result list and loads the one now in its place.
    void moverListaAposRemocao(const QString& codigo);
    // "Imp. Produto": the sheet of the product as stored; prices typed and not saved are not
    // on it.
    void imprimirFicha();
    void mostrarRecusa(const ResultadoFicha& r);
    // The outcome of a batch tab's save: a refusal is shown; the products another machine
    // changed are named and the tab's rows read again by `reler`. True when the rows were stored.
    bool gravacaoDoLote(const ResultadoFicha& r, const std::function<void()>& reler);

    // pproduto_cartaz.cpp: the poster queue List_etiq, at most six products.
    // "Esp" (0) queues the product on screen, the sixth printing at once; the count (1) prints.
    void Command27_Click(int indice);
    void imprimirFilaCartaz();

    // pproduto_composicao.cpp: composite products, the editor Frame5 and the tab "Prod.Comp.".
    QWidget* construirFrame5();
    void construirAbaCompostos(QWidget* aba);
    void preencherGruposCompostos(const QStringList& grupos);
    // `produto_composto`: the product on screen has a composition.
    bool produtoComposto() const;
    void definirProdutoComposto(bool composto);
    void Command18_Click();
    void fecharFrame5();
    void pesquisarComposicao(const QString& texto);
    void irParaQuantidade();
    void voltarAPesquisa();
    bool teclaComposicao(QObject* objeto, QEvent* evento);
    // The rows with a code; nothing when a typed quantity was refused (the operator was told).
    std::optional<QList<LinhaComposicao>> linhasComposicao();
    void Command33_Click(int indice);
    void gravarComposicaoESair();
    void reservarJa();
    // Another machine changed the composition since the editor opened: said, and the editor
    // opened again on what is stored.
    void composicaoAlterada();
    void zerarComposicao();
    void imprimir_composicao();
    void Command19_Click(int indice);
    void listarProdutosCompostos();
    void LISTACOMPOSICAO();
    void imp_compostos();
    void implistadebaixo();
    void listarProdutosQueCompoem();

    // pproduto_ajuste.cpp: the stock-adjustment panel Frame1 over the result list.
    QWidget* construirFrame1();
    // The reasons of the panel, refilled at every activation.
    void preencherMotivos();
    // "A&justar quant.": opens the panel.
    void abrirAjuste();
    // "&Ok": the relative adjustment.
    void Command4_Click();
    // "Gravar esta QT": the overwrite.
    void Command9_Click();
    void fecharAjuste();
    // The panel's buttons act on the product it was opened on: false, with the panel closed
    // and the operator told, when the record shows another one since.
    bool ajusteDoProdutoAberto();

    // pproduto_sazonalidade.cpp: the seasons of the product (List4, grid_sazon).
    QWidget* construirSazonalidade();
    // List4, grid_sazon and the batch tab's grid_sazon2, rebuilt at every activation.
    void prepararSazonalidades();
    // Selects in List4 the seasons of the loaded product's season text.
    void mostrarSazonalidades(const QString& texto);
    // Leaving List4 stores the product's seasons at once.
    void List4_Sair();
    // "Pesq.Sazon." (0) and "Remover Sazon." (1).
    void Command22_Click(int indice);
    // The seasons ticked in grid_sazon, which narrow the description search.
    QStringList sazonalidadesMarcadas() const;

    // pproduto_lote.cpp: the tab "Lote".
    void construirAbaLote(QWidget* aba);
    // The drop-down lists of the criteria and repeat rows (groups, seasons), once per load.
    void prepararListasLote();
    // Entering the tab: "Descrição" chosen, the criteria row focused.
    void entrarAbaLote();
    void Option5_Click();
    void Command6_Click(int indice);
    // The search of "Iniciar Pesquisa": fills grid4, GRID6 and Label5.
    void iniciar_pesquisa();
    // The batch save; false when it was refused or failed (the operator has been told).
    bool GRAVA_EM_LOTE();
    void repetirLote();
    void desfazerLote();
    // Marks "Et" of every row ("Todas" 0, "Nenhuma" 1).
    void Command17_Click(int indice);
    // The label buttons of the tab: save, search again, labels for the rows marked "1".
    void Command16_Click(int indice);
    // The codes of the batch tab's rows marked for labels, in the grid's order.
    QStringList codigosMarcados() const;
    void ordenarLote(int coluna);
    // The loaded copy follows the result's sort.
    void ORDENAGRID6(const std::vector<int>& ordem);
    void removerLinhaLote(int linha);
    void imprimirgridcomum();
    void imprimirgrid4();
    void exportarLote();
    // The loaded copy's row of result row `linha`, found by its product code; 0: none.
    int linhaCopia(int linha) const;
    // Result row `linha` as typed; nothing when a typed number was refused (the operator was
    // told).
    std::optional<LinhaLote> linhaDigitadaLote(int linha);

    // pproduto_diversos.cpp: the tab "Diversos" and its pages (SSTab4).
    void construirAbaDiversos(QWidget* aba);

    // pproduto_fornecedores.cpp: "Êste produto", the purchase and supplier history; the
    // purchase invoice opened from grid1 and by "&Remont Nota".
    void construirEsteProduto(QWidget* pagina);
    // Entering "Diversos": the first page shows the product on screen.
    void entrarAbaDiversos();
    void Command2_Click();
    // Page 0 forgets the picked supplier; page 1 lists the supplier's products.
    void SSTab3_Click(int pagina);
    void listar_fornecedores();
    // A click on a row of grid_fornecedores (or on a title, after the sort) picks its supplier.
    void escolherFornecedor(int linha);
    void PREENCHEFORNECEDOR();
    void pesquisa_fornecedor();
    void LISTAR_PRODUTOS_DO_FORNECEDOR();
    void Command14_Click();
    // Double click on a row of grid1: the purchase's invoice in the viewer.
    void grid1_DblClick(int linha);
    // The viewer shown on the keys handed over; afterwards `modo_abertura` = 2.
    void abrirNota(const QString& numero, const QString& serie);

    // pproduto_troca.cpp: the tab "&Troca", exchanges and returns.
    void construirAbaTroca(QWidget* aba);
    // Entering the tab: the list emptied, the search field focused.
    void entrarAbaTroca();
    // Click on Option44(i): the search mode.
    void Option44_Click(int indice);
    void Command8_Click(int indice);
    void Text3_GotFocus();
    // Text3 left for `destino`.
    void Text3_LostFocus(const QWidget* destino);
    void Text3_Change();
    void PROCURAR_PRODUTO();
    void PROCURAR_PRODUTO_POR_DESCRICAO();
    void procurar_produto_POR_CODIGO();
    void SELECIONAR_PRODUTO_PARA_O_GRID10();
    // Deletes grid10's row `linha`.
    void removerLinhaTroca(int linha);
    void EFETUAR_ALTERACOES();

    // pproduto_promocao.cpp: the tabs "Em promoção" and "Imp/Exp Encarte".
    void construirAbaPromocao(QWidget* aba);
    void construirAbaEncarte(QWidget* aba);
    // Entering "Em promoção": the products on promotion listed.
    void encarte();
    // Entering "Imp/Exp Encarte": folder, export button and proposed file name.
    void entrarAbaEncarte();
    // File1 lists the ".ENC" files of the folder in Text5.
    void atualizarFile1();
    void voltar_encarte();
    // After this window's own change of these products in a workbench tab, the record's copy of
    // its product as read follows the stored row.
    void acompanharMudancaPropria(const QStringList& codigos);
    void imprimir_promocao();
    // Text5 left: its folder becomes arqconf.txt's line.
    void gravarArqconf();
    // The folder of Text5 as a local folder.
    QString pastaDoEncarte() const;
    void EXPORTACAO();
    void IMPORTACAO();
    void ativar_todos();
    void imprimirgrid_nao_encontrados();

    // pproduto_coletor.cpp: the tab "Coletor", the price collector's file.
    void construirAbaColetor(QWidget* aba);
    // "Agora": a collector file chosen, copied to its working copy and listed.
    void PROCURAR_ARQUIVO();
    // List3 from the working copy: the header and the lines whose price differs.
    void LISTA_COLETA();
    // The listed product with its latest purchases and sale prices; the header clears the view.
    void List3_Click(int linha);
    // "Gravar": the corrections of grid33 into the product.
    void Command13_Click();

    // pproduto_impostos.cpp: the pages "Produtos com Supervisor" and
    // "Sem NCM/PIS/COFINS/IPI/CFOP" of "Diversos".
    void construirSupervisor(QWidget* pagina);
    void construirSemImpostos(QWidget* pagina);
    void listar_superv();
    // Opening the tax page: Combo7 filled, missing tax values stored as 0 or empty.
    void prepararSemImpostos();
    // "Desmarcar todos" (0), "Gravar" (1) and "Imprimir" (2) of the supervisor page.
    void Command20_Click(int indice);
    void imprimir_superv();
    // "Listar" (0), "Imprimir" (1) and "Gravar" (2) of the tax page.
    void Command24_Click(int indice);
    // GRID_NCM filled for Combo7's entry, or with the NCM codes TESTAR_NCM lacks (Command29).
    void listarImpostos(bool foraDaTabela);
    void gravarSemImpostos();
    void IMPRIMIR_NCM();

    // pproduto_limites.cpp: the tab "Qt.Limit.", the quantity limits per sale.
    void construirAbaLimites(QWidget* aba);
    // Entering the tab: the group filter refilled, "Gravar alterações" by the operator's rights.
    void preencherGruposLimites(const QStringList& grupos);
    void Command40_Click(int indice);
    void listarQtLimite();
    // Every "Limitado a" cell to 0, on screen only.
    void zerarQtLimite();
    void gravarQtLimite();

    // pproduto_ncm.cpp: the tab "NCM".
    enum class OrigemNcm { Ficha, Lote };
    void construirAbaNcm(QWidget* aba);
    // Shows the finder; what is taken goes to the record or to the repeat row of "Lote".
    void abrirNcm(OrigemNcm origem);
    // Fills List7 from the NCM table unless it was loaded since the last activation.
    void carregarNcm();
    // Selects the first entry that holds the text (as typed: letter case counts).
    void pesquisarNcm(const QString& texto);
    // The selected entry's code and rates into the record or the repeat row.
    void tomarNcm();
    // Enter, arrow down and Esc between Text15 and List7; true when the key was taken.
    bool teclaNcm(QObject* objeto, QKeyEvent* tecla);

    App& app_;
    EtiquetasServico& etiquetas_;
    ProcessRunner& processos_;
    QString tag_;

    // The product as it was loaded: what saving compares against.
    std::optional<FichaProduto> carregada_;
    QString produtoDoAjuste_; // the product the adjustment panel was opened on
    // The supplier choice's entry that the loaded product's supplier was matched to: while it
    // stays chosen, the product keeps its stored supplier.
    QString fornecedor_carregado;
    int sincronizar_lista = -1;
    int indice_lista = 0;
    bool data_1_preenchida = false;
    bool devolvendoFoco_ = false;
    bool descarregado_ = false;
    // The listing that handed the product over: the record's printouts put their titles in
    // `form_chamador`, and the return still goes to the listing.
    QString chamador_;

    QTabWidget* SSTab1 = nullptr;
    std::array<QLineEdit*, 32> Text1{}; // 28 to 30 belong to the workbench tabs
    std::array<QLabel*, 32> rotulos_{};
    QLineEdit* Text11 = nullptr;
    QLineEdit* Text13 = nullptr;
    QLineEdit* Text14 = nullptr;
    std::array<QLineEdit*, 2> Text7{};
    std::array<QComboBox*, 2> Combo1{};
    QComboBox* Combo3 = nullptr;
    QListWidget* List1 = nullptr;
    Grid* grid1 = nullptr;
    Grid* grid2 = nullptr;
    Grid* grid3 = nullptr;
    Grid* GRID_VENDIDOS = nullptr;
    Grid* GRID_IMPOSTO = nullptr;
    Grid* GRID_PRECOS_ESPECIAIS = nullptr;
    Grid* GRID_CARTAZ = nullptr;
    Grid* GRID8 = nullptr;
    QRadioButton* UltVendas = nullptr;
    QRadioButton* UltDias = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    // "G": the next label of "Etiq.  &M" is the large label; not stored, cleared once used.
    QCheckBox* Check9 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check6 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label28 = nullptr;
    std::array<QPushButton*, 5> Command1{};
    QPushButton* Command3 = nullptr;
    QPushButton* Command18 = nullptr;
    QPushButton* Command21 = nullptr;
    QPushButton* Command23 = nullptr;
    QPushButton* novapesquisa = nullptr;
    std::array<QPushButton*, 2> OUTRO{};
    std::array<QPushButton*, 2> Command5{};
    // The poster queue: "Esp" and the count, which prints it.
    std::array<QPushButton*, 2> Command27{};
    QListWidget* List_etiq = nullptr;
    std::array<QPushButton*, 2> Command7{};
    QPushButton* Command30 = nullptr;

    // The composition editor and the tab "Prod.Comp.".
    QWidget* Frame5 = nullptr;
    QLabel* Label23 = nullptr;
    Grid* grid_compor = nullptr;
    Grid* GRID5000 = nullptr;
    QLineEdit* Text10 = nullptr;
    std::array<QPushButton*, 5> Command33{};
    QTabWidget* SSTab5 = nullptr;
    QComboBox* Combo4 = nullptr;
    QComboBox* Combo6 = nullptr;
    std::array<QPushButton*, 4> Command19{};
    QListWidget* List5 = nullptr;
    QListWidget* List6 = nullptr;
    Grid* grid_composto_de = nullptr;
    Grid* grid_imprimir_compostos = nullptr;
    // Hands the key releases of the editor's grids to teclaComposicao.
    QObject* filtroComposicao_ = nullptr;
    // The composition the editor showed when it opened, as stored: its saves write over it only.
    QList<LinhaComposicao> composicaoLida_;

    // The stock-adjustment panel.
    QWidget* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command4 = nullptr;
    QWidget* Frame2 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command9 = nullptr;
    QWidget* Frame3 = nullptr;

    // The seasons of the product.
    QListWidget* List4 = nullptr;
    Grid* grid_sazon = nullptr;
    std::array<QPushButton*, 2> Command22{};

    // The tab "Lote"; the seasons and the NCM finder fill grid_sazon2 and grid7.
    Grid* grid_sazon2 = nullptr;
    Grid* grid7 = nullptr;
    Grid* grid5 = nullptr;
    Grid* grid4 = nullptr;
    Grid* GRID6 = nullptr;
    Grid* grid_sjoao = nullptr;
    std::array<QRadioButton*, 2> Option5{};
    QCheckBox* Check7 = nullptr;
    QCheckBox* Check3 = nullptr;
    std::array<QPushButton*, 9> Command6{};
    std::array<QPushButton*, 2> Command17{};
    std::array<QPushButton*, 3> Command16{};
    QPushButton* Command28 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    // `coluna_descricao_lote`: the description column searched, shown and stored.
    QString coluna_descricao_lote = QStringLiteral("DESCRICAO");

    // The tab "Diversos".
    QTabWidget* SSTab4 = nullptr;

    // "Êste produto" and "&Remont Nota".
    QPushButton* Command2 = nullptr;
    QTabWidget* SSTab3 = nullptr;
    Grid* Grid_produto = nullptr;
    Grid* GRID_COPIA = nullptr;
    Grid* grid_fornecedores = nullptr;
    QLabel* Label16 = nullptr;
    QPushButton* Command14 = nullptr;
    QComboBox* Combo_fornecedor = nullptr;
    QPushButton* Command15 = nullptr;
    Grid* GRID_PRODUTO_DO_FORNECEDOR = nullptr;
    // `fornecedor_selecionado`: the trade name last picked in grid_fornecedores; empty: none.
    QString fornecedor_selecionado;

    // The tab "&Troca".
    std::array<QRadioButton*, 2> Option44{};
    QLineEdit* Text3 = nullptr;
    QListWidget* List2 = nullptr;
    Grid* grid10 = nullptr;
    std::array<QPushButton*, 6> Command8{};

    // The tabs "Em promoção" and "Imp/Exp Encarte".
    Grid* grid_promocao = nullptr;
    std::array<QPushButton*, 3> Command10{}; // 1 and 2
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QListWidget* File1 = nullptr;
    std::array<QPushButton*, 4> Command11{};
    Grid* GRID_PROM_PROVISORIA = nullptr;
    Grid* grid_nao_encontrados = nullptr;
    std::array<QLabel*, 2> Label12{};

    // The tab "Coletor".
    QTabWidget* SSTab2 = nullptr;
    QPushButton* Command12 = nullptr;
    QLabel* Label13 = nullptr;
    std::array<QRadioButton*, 2> Option3{};
    QListWidget* List3 = nullptr;
    Grid* grid33 = nullptr;
    Grid* grid11 = nullptr;
    Grid* grid12 = nullptr;
    QPushButton* Command13 = nullptr;
    // `arquivo_coleta`: the working copy of the chosen file; empty before one is chosen.
    QString arquivo_coleta;
    // `linha_preco_alterada`: the row of grid33 whose price the operator touched (5 "Venda",
    // 6 "Promoção"), 0 for none since the product was shown.
    int linha_preco_alterada = 0;
    // The product the view shows, as read: the corrections are saved over it.
    std::optional<FichaProduto> coletado_;

    // "Produtos com Supervisor" and "Sem NCM/PIS/COFINS/IPI/CFOP".
    Grid* Grid_supervisor = nullptr;
    std::array<QPushButton*, 3> Command20{};
    QComboBox* Combo7 = nullptr;
    Grid* GRID_NCM = nullptr;
    // Each product listed, by its code, as read, and which listing it was: the save writes over
    // the values read only, and a save that left products out lists the same way again.
    QHash<QString, LinhaImposto> impostosLidos_;
    bool impostosForaDaTabela_ = false;
    std::array<QPushButton*, 3> Command24{};
    QPushButton* Command29 = nullptr;

    // The tab "Qt.Limit.".
    QComboBox* Combo5 = nullptr;
    std::array<QPushButton*, 3> Command40{};
    Grid* grid_qt_limite = nullptr;
    // The limit of each product listed, by its code, as read: the save writes over it only.
    QHash<QString, double> limitesLidos_;

    // The tab "NCM".
    OrigemNcm origem_ncm = OrigemNcm::Ficha;
    QPushButton* Command25 = nullptr;
    QLineEdit* Text15 = nullptr;
    QListWidget* List7 = nullptr;
    std::array<QPushButton*, 2> Command26{};
};

} // namespace kv
