#pragma once

#include "invoices/monitor_nfe.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace kv {

class App;
class Database;
class Grid;
class NotaTrabalho;
namespace leitura_nfe {
class CasadorItens;
}

// "Cadastro de Notas Fiscais (ENTRADA)": an NF-e read through the NF-e monitor becomes the
// working copy in grid1, its issuer a registered supplier (or the new-supplier tab), its items
// matched to products by the supplier's item code or the barcode.
class NFENTRAUTO : public QWidget {
    Q_OBJECT
public:
    explicit NFENTRAUTO(App& app, QWidget* parent = nullptr);
    ~NFENTRAUTO() override;

    NotaTrabalho& nota() { return *nota_; }
    // The NF-e of the last reading.
    const NfeLida& nfe() const { return nfe_; }
    // How long readings wait for the monitor (tests shorten it).
    void setEsperaMonitor(const EsperaMonitor& espera) { espera_ = espera; }
    const EsperaMonitor& esperaMonitor() const { return espera_; }

    // Tab 0 "Lançar do XML".
    QTabWidget* SSTab1;
    std::array<QLineEdit*, 9> Text1{}; // header: CNPJ, name, number, series, date, four totals
    std::array<QLineEdit*, 4> Text5{}; // only Text5(3), the access key
    QComboBox* Combo1;                 // supplier picker
    Grid* grid1;
    QLabel* Label4; // status of a reading; the supplier code once found
    QLineEdit* Text13;
    QPushButton* Command17;                 // "OK": saves the monitor folder
    QPushButton* Command21;                 // "Localizar XML"
    QPushButton* Command2;                  // "Baixar NFE", connected by the DF-e tab
    QGroupBox* Frame9;                      // "Status NFe", filled by the DF-e tab
    std::array<QCheckBox*, 2> Check1{};     // "Somar IPI", "Somar ICMS ST"
    QCheckBox* Check6;                      // "Outros valores"
    QListWidget* List3;                     // free product codes
    std::array<QPushButton*, 7> Command1{}; // 6 "&Sair"; posting brings the others
    // Tab 1 "&Fornecedor".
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
    void LIMPAR();
    void codVazios();
    void Verificar_Barras();
    void Procura_item(int linha);
    void pesqfor();
    void pesqforNOME();
    // The supplier found: its code for the invoice and its line in the picker.
    void escolherFornecedor(qint64 codigo);
    // The supplier list Combo1, as loading and "Gravar novo" build it.
    void carregarFornecedores();

protected:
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
    void procurar(leitura_nfe::CasadorItens& casador, const QStringList& grupos, int linha);
    void ACEITAR();

    App& app_;
    std::unique_ptr<NotaTrabalho> nota_;
    NfeLida nfe_;
    EsperaMonitor espera_;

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
