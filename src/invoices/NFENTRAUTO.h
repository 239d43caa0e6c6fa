#pragma once

#include "invoices/copias_nota.h"

#include "invoices/cabecalho_entrada.h"
#include "invoices/monitor_nfe.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QTabWidget;

namespace kv {

class App;
class Database;
class Grid;
class NotaTrabalho;
enum class CaixaNota;
class ProcessRunner;
namespace leitura_nfe {
class CasadorItens;
}

// The DF-e list: what a posted document's number shows, and the buttons with no row chosen.
inline constexpr char kMarcaJaLancada[] = " (JÁ LANÇADA)";
inline constexpr char kEscolhaNotaDaLista[] = "Escolha na lista a nota a %1.";

// "Cadastro de Notas Fiscais (ENTRADA)": an NF-e read through the NF-e monitor becomes the
// working copy in grid1, its issuer a registered supplier (or the new-supplier tab), its items
// matched to products by the supplier's item code or the barcode; checked, it is posted and,
// from "Gravar e Lançar &Forma Pagamento", handed to the payables window.
//
// The window is split over three files: NFENTRAUTO.cpp (controls, loading, reading the XML,
// the supplier), NFENTRAUTO_dfe.cpp (the DF-e tab) and NFENTRAUTO_lancar.cpp (the header's
// rules, the pick list, the check list, posting and the other buttons).
class NFENTRAUTO : public QWidget, public cabecalho_entrada::Rotinas {
    Q_OBJECT
public:
    NFENTRAUTO(App& app, ProcessRunner& processos, QWidget* parent = nullptr);
    ~NFENTRAUTO() override;

    NotaTrabalho& nota() { return *nota_; }
    // The NF-e of the last reading.
    const NfeLida& nfe() const { return nfe_; }
    // How long readings wait for the monitor (tests shorten it).
    void setEsperaMonitor(const EsperaMonitor& espera) { espera_ = espera; }
    // Where "&Imp.Nota" prints: a printer's name or a ".pdf" path; empty: the current printer.
    void setDestinoImpressao(const QString& destino) { destino_impressao_ = destino; }
    const EsperaMonitor& esperaMonitor() const { return espera_; }

    // Tab 0 "Lançar do XML".
    QTabWidget* SSTab1;
    std::array<QLineEdit*, 9> Text1{}; // header: CNPJ, name, number, series, date, four totals
    std::array<QLineEdit*, 4> Text5{}; // only Text5(3), the access key
    QComboBox* Combo1;                 // supplier picker
    Grid* grid1;
    QLabel* Label2; // description of the row the cursor entered
    QLabel* Label3; // legend of the tax situations
    QLabel* Label4; // status of a reading; the supplier code once found
    QLineEdit* Text13;
    QPushButton* Command17;                 // "OK": saves the monitor folder
    QPushButton* Command21;                 // "Localizar XML"
    QPushButton* Command2;                  // "Baixar NFE", connected by the DF-e tab
    QGroupBox* Frame9;                      // "Status NFe", filled by the DF-e tab
    std::array<QCheckBox*, 2> Check1{};     // "Somar IPI", "Somar ICMS ST"
    QCheckBox* Check6;                      // "Outros valores"
    QCheckBox* Check2;                      // "Todos em alterados"
    QCheckBox* Check3;                      // "Imprimir antes de gravar"
    QCheckBox* Check5;                      // "Não a&lterar último fornecedor"
    std::array<QRadioButton*, 3> Option2{}; // the cost the product keeps
    QListView* List1;                       // product pick list, over modeloList1()
    QListWidget* List2;                     // pre-posting check list
    QListWidget* List3;                     // free product codes
    std::array<QPushButton*, 7> Command1{}; // the button row, "&Gravar" to "&Sair"
    Grid* GRID_SEM;                         // hidden: the item printout's grid
    // Tab 1 "F&ornecedor" (Alt+F is the hand-over button's).
    std::array<QLineEdit*, 15> Text4{};
    QPushButton* Command5; // "Gravar novo"
    // Tab 2 "Configuração p/entradas".
    QCheckBox* Check8; // "Compor com valor voutros"
    QCheckBox* Check9; // "Manter CFOP e CST do produto cadastrado"
    // Tab 3 "Listagem NFe".
    QCheckBox* Check7; // "Tentar converter unidade para menor unidade"

    // Set by the DF-e list before Pegar_xml, read by "Gravar novo".
    QString caminho_xml_escolhido;
    bool nota_da_lista_dfe = false;
    // The monitor's folder, renewed at each activation.
    QString pasta_acbr;
    // The reading's state that posting takes.
    QString caminho_xml;
    QString nome_xml_arquivo;
    QString pasta_xml_mes;
    QString cnpj_emitente;
    qint64 codigo_fornecedor = 0;
    std::vector<int> linhas_produtos_novos;

    // "Localizar XML".
    void Command21_Click();
    // A document of the DF-e list (or "Gravar novo" after one): reads caminho_xml_escolhido.
    void Pegar_xml();
    // The reading half of "Baixar NFE", once the download left its file at `caminho`.
    void lerNotaBaixada(const QString& caminho);
    // "Gravar novo": the issuer of tab 1 becomes a supplier, then the document is read again.
    void Command5_Click();
    void LIMPAR() override;
    // Enables the header and the grid and puts the focus on the invoice number.
    void LIBERAR() override;
    void codVazios();
    void Verificar_Barras();
    void Procura_item(int linha);
    void pesqfor();
    void pesqforNOME();
    // The supplier found: its code for the invoice and its line in the picker.
    void escolherFornecedor(qint64 codigo) override;
    // The supplier list Combo1, as loading and "Gravar novo" build it.
    void carregarFornecedores() override;
    // Takes the supplier chosen in Combo1 into the header.
    void ACEITAR() override;

    // NFENTRAUTO_lancar.cpp
    // A header box gained or lost the focus.
    void Text1_GotFocus(int index) override;
    void Text1_LostFocus(int index) override;
    // The held copy of the invoice of Text1(0) and Text1(2), loaded when there is one.
    void PESQUISARNOTA() override;
    // F1 and F5 released in grid1, at its active cell.
    void grid1_KeyUp(int tecla);
    // The pick list: LERLIST fills its model from the description search of the last F5
    // (every product at loading), listagemprod shows it, achou takes its current line into
    // the active row.
    void LERLIST();
    void listagemprod();
    void achou();
    QStringListModel& modeloList1() { return *modeloList1_; }
    // The pre-posting check: List2 rebuilt; true when it found nothing.
    bool verificarItens();
    // A click and a double click on line `linha` (0-based) of List2.
    void List2_Click(int linha);
    void List2_DblClick(int linha);
    void Command1_Click(int index);
    // The payables hand-over of the invoice on screen.
    void Lancar_financeiro();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    void Form_Activate();
    // The read request and everything after it; false when no answer came.
    bool ler(const QString& caminho);
    void MONTA_GRID_EMITENTE();
    void MONTA_NFE_DO_EMITENTE();
    void Preencher_campos();
    void prepararPastaMes();
    // Tab 0 shown after a reading started on another tab, the focus on the grid.
    void mostrarAbaLeitura();
    void procurar(leitura_nfe::CasadorItens& casador, const QStringList& grupos, int linha);

    // NFENTRAUTO_lancar.cpp
    // Builds the option boxes, the lists and the button row into tab 0 and connects them.
    void construirLancamento(QWidget* aba, QLayout* opcoes, QLayout* botoes);
    // A box kept as a preference: each change is stored, and one that cannot be stored is
    // undone, so that the box shows the state posting uses.
    void ligarPreferencia(QCheckBox* caixa, CaixaNota chave);
    // "&Gravar" (0) and "Gravar e Lançar &Forma Pagamento" (3): check, post, hand over.
    void gravar(bool financeiro);
    // "&Imp.Nota": the items without taxes, then both posting buttons enabled.
    void imprimirNota();
    // The header boxes into the working copy, as posting reads it.
    void copiarCabecalho();
    // The product search of "&Pesq. produtos" and the calculator of "&Calc.".
    void pesquisarProdutos();
    void abrirCalculadora();

    App& app_;
    ProcessRunner& processos_;
    std::unique_ptr<NotaTrabalho> nota_;
    NfeLida nfe_;
    EsperaMonitor espera_;
    QString destino_impressao_;
    QStringListModel* modeloList1_ = nullptr;
    // The description start the pick list was last filled for; empty: every product.
    QString pesquisaList1_;
    // The codes (12 digits) F1 took from the free-code list for this invoice.
    QSet<QString> codigos_livres_;
    // The held copy on screen, as taken back: posting deletes it, and leaving the number box
    // again does not load it over what was typed since.
    std::optional<copias_nota::CopiaLida> copiaCarregada_;
    // The cell the check list marked last: row and column, 0 when none.
    int linhaMarcada_ = 0;
    int colunaMarcada_ = 0;

    // NFENTRAUTO_dfe.cpp: the DF-e tab
public:
    Grid* grid_dfe = nullptr;               // the documents found for the store
    QLineEdit* Text2 = nullptr;             // search text
    QCheckBox* Check10 = nullptr;           // "Por numeração"
    std::array<QLabel*, 3> Label10{};       // only Label10(2): the highlighted document
    std::array<QPushButton*, 2> Command3{}; // "Lançar Nota Selecionada", "Remover..."
    QPushButton* Command4 = nullptr;        // "Imprimir Danfe"
    QListWidget* List_nfe = nullptr;        // Frame9's progress lines
    // Outcomes of the last manifest and download answers.
    QString status_manifesto;
    QString status_download;
    // The row the list's buttons act on: the highlighted one, 0 when none.
    int linha_dfe() const;
    // The pause between download attempts (tests shorten it).
    void setEsperaDownload(std::chrono::milliseconds espera) { espera_download_ = espera; }

    void PreencherGridDfe();
    void PesquisarDfe(const QString& texto);
    // A click on a heading: the rows sorted by that column, the highlighted document kept.
    void grid_dfe_HeadingClick(int col);
    // Moves the document into the bin; also called by posting with the posted key.
    void LixeiraDfe(const QString& chave);
    void Command3_Click(int index);
    void Command4_Click();
    void Command2_Click();
    // Manifest and download of the key in caminho_xml_escolhido; true with the downloaded file's
    // path left there.
    bool Manifestar_nfe();

private:
    // Builds the tab "Listagem NFe" into `aba` and connects Command2; called by the constructor.
    void construirAbaDfe(QWidget* aba);
    void mostrarLinhaDfe(int linha);
    // The manifest, then the download: the message that ends the procedure, empty to go on.
    QString manifestarDfe(MonitorNfe& monitor, const QString& chave, const QString& cnpjLoja);
    QString baixarDfe(MonitorNfe& monitor, const QString& chave, const QString& cnpjLoja);
    // Ends a manifest or download with its message, Frame9 hidden.
    void encerrarManifesto(const QString& mensagem);

    std::unique_ptr<Database> db_dfe;
    std::chrono::milliseconds espera_download_{5000};
};

} // namespace kv
