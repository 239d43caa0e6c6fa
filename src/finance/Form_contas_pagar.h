#pragma once

#include "finance/titulos.h"
#include "platform/money.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class App;
class Grid;
class ProcessRunner;

// The payables and receivables window ("Contas a pagar" / "Contas a Receber", by
// modo_contas_pagar when it loads). The entry page enters a title with its instalment split
// and saves it, or edits a title opened from the search; on it an open title is paid,
// reversed and deleted. The search page (Frame5) finds titles, prints and exports them.
//
// The window is split over three files: Form_contas_pagar.cpp (load, lists, entry page,
// saving, hand-over, leaving), Form_contas_pagar_baixa.cpp (opening a title, payment, reversal,
// deletion) and Form_contas_pagar_pesquisa.cpp (search page, prints, Excel).
class Form_contas_pagar : public QWidget {
    Q_OBJECT
public:
    Form_contas_pagar(App& app, ProcessRunner& processos, QWidget* parent = nullptr);
    ~Form_contas_pagar() override;

    // Entry page: Text1(0..6); search page: Text1(7..11).
    std::array<QLineEdit*, 12> Text1{};
    // Entry page: Combo1(0) plan, (1) sub-account, (2) party, (3) interval, (4) payment method;
    // search page: (5) sub-account, (6) plan, (7) party, (8) payment method.
    std::array<QComboBox*, 9> Combo1{};
    // Labels by index as designed; Label1(4) names the party on the entry page, Label1(15) on
    // the search page, Label1(12..20) the search criteria. Unused indexes stay null.
    std::array<QLabel*, 21> Label1{};
    std::array<QLabel*, 3> Label2{};  // legend "Pago", "Em aberto", "Atrasado"
    std::array<QLabel*, 10> Label3{}; // "*" beside the required fields
    QPushButton* Command3 = nullptr;  // "ººº": the launch-date calendar
    QFrame* Frame3 = nullptr;
    QCalendarWidget* data_1 = nullptr;
    Grid* grid_parcelas = nullptr;

    // Bottom row (Frame1): "&Novo", "&Gravar", "&Listar", "&Sair"/"Voltar", "E&xcluir",
    // "&Imprimir", "&Excel".
    QFrame* Frame1 = nullptr;
    std::array<QPushButton*, 7> Command1{};
    QCheckBox* Check1 = nullptr; // "Impressão preta e branca"

    // Entry page: "&Baixar", "&Estornar", "Imprimir &parcelas".
    std::array<QPushButton*, 2> Command2{};
    QPushButton* Command7 = nullptr;

    // Payment panel Frame4 and reversal panel Frame6.
    QFrame* Frame4 = nullptr;
    std::array<QLabel*, 5> Label4{};
    QLineEdit* Text2 = nullptr; // payment date
    QCalendarWidget* data_02 = nullptr;
    QLineEdit* Text3 = nullptr; // amount
    // "&Confirmar", "C&ancelar" (payment); "&Estornar", "C&ancelar" (reversal).
    std::array<QPushButton*, 4> Command4{};
    QFrame* Frame6 = nullptr;
    std::array<QRadioButton*, 2> Option2{}; // (0) "Parcela", (1) "Título"
    QLineEdit* Text5 = nullptr;             // instalment to reverse

    // Search page.
    QFrame* Frame5 = nullptr;
    std::array<QRadioButton*, 4> Option1{}; // "Pago", "Atrasado", "Em aberto", "Ambos"
    QPushButton* Command6 = nullptr;        // "&Pesquisar"
    std::array<QPushButton*, 4> Command5{}; // "ººº" of Text1(8), (9), (10), (11)
    QCalendarWidget* data_03 = nullptr;
    Grid* grid_pesquisa = nullptr;
    QFrame* Frame7 = nullptr;               // print choice
    std::array<QPushButton*, 3> Command8{}; // (0) "Vencimentos", (1) "Resumido", (2) "Geral"

    // Where prints go: a printer's name or a ".pdf" path; empty: the current printer.
    void setDestinoImpressao(const QString& destino) { destino_impressao_ = destino; }

    // Routines the invoice windows' hand-over and the menus call.
    // Both invokable by name: the invoice windows' hand-over reaches this window through the
    // registry.
    Q_INVOKABLE void Listar_Fornecedor();
    // Chooses in the entry party list the supplier whose CNPJ has the digits of `cnpj`; the
    // prompt when none has.
    Q_INVOKABLE void selecionarFornecedor(const QString& cnpj);

    // Entry page.
    void Carregar_combo();
    void Carregar_SubPlanos(int comboPlano);
    void Carregar_Pagamento();
    void listar_clientes();
    void Limpar_campos();
    void BloquearCampos();
    void DesbloquearCampos();
    void Vencimento_financeiro();
    // The split of the typed value into grid_parcelas.
    void dividirParcelas();
    bool Gravar_financeiro();
    bool Gravar_edicao();

    // Opening a title, payment, reversal, deletion.
    void abrirTitulo(int linhaPesquisa);
    // False when the title could not be read (the failure was shown).
    bool Preencher_campos();
    void escolherParcela(int linha);
    bool Gravar_baixa(Money valor);
    void Estornar(std::optional<int> parcela);
    bool Excluir_Financeiro();

    // Search page, prints and export.
    void Ir_pesquisar();
    void Pesquisar_financeiro();
    enum class Layout { Vencimentos = 0, Resumido = 1, Geral = 2 };
    void Imprimir_financeiro(Layout layout);
    void Imprimir_parcelas();
    void Salvar_excel();

    // State, read by tests.
    bool editando() const { return editando_; }
    bool paginaPesquisa() const { return pagina_pesquisa_; }
    qint64 indiceAberto() const { return indice_; }
    titulos::Familia familia() const { return familia_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The search page hides the entry page while it shows; the Text1 fields' focus colour.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Construction of each page's controls, in the file of its routines.
    void montarEntrada();
    void montarBaixa();
    void montarPesquisa();
    void Form_Load();
    void ativar();
    // The caption of the window by mode: "Contas a pagar" or "Contas a Receber".
    QString legenda() const;
    // Shows a database failure: logged to "Log_financeiro.txt" with the routine's name, then
    // "Ocorreu o erro: " + the reason.
    void falha(const QString& rotina, const QString& erro);
    // Whether the operator may change data (not a read-only operator).
    bool podeAlterar() const;
    // Enables a button that changes data only for an operator who may change data.
    void habilitar(QPushButton* botao, bool ligado);
    void sair();

    // Entry page.
    // The title's own boxes and the launch-date calendar button: closed while a title is paid,
    // open again for a new one, after an edit and for a search.
    void liberarCabecalho(bool ligado);
    void novo();
    void gravar();
    // The typed amount of Text1(4) or Text1(5) shown "0.00".
    void formatarValor(int campo);
    // Fills a coded list: the prompt and `itens`, item 0 chosen.
    static void preencherLista(QComboBox* lista, const QString& prompt, const QStringList& itens);
    // The party list of the page in use from `ler`; an empty reading changes the list only when
    // `tambemVazia`.
    void preencherPartes(const QString& rotina, const QString& prompt,
                         const std::function<QStringList()>& ler, bool tambemVazia);
    // Chooses in `lista` the first item from 1 on whose code is `codigo`; the prompt when none,
    // or an entry of its own for a stored code with its description (`guardado`) the list lacks.
    static void escolherCodigo(QComboBox* lista, qint64 codigo, const QString& guardado = {});
    // The title as the entry page holds it.
    titulos::Titulo tituloDaTela() const;
    // Turns to the search page showing the titles numbered `numero`.
    void mostrarTituloGravado(const QString& numero);

    // Payment, reversal, deletion.
    void iniciarBaixa();
    void confirmarBaixa();
    void confirmarEstorno();
    void excluir();
    // The open title's instalments into grid_parcelas with their payments and colours.
    void carregarParcelas();
    // The grid row of instalment `parcela`; 0 when none.
    int linhaDaParcela(int parcela) const;
    // Back to the search page with no title open, after a deletion here or by another machine.
    void voltarSemTitulo();
    // The open title was deleted by another machine: says so and goes back to the search page.
    void tituloExcluido();

    App& app_;
    ProcessRunner& processos_;
    QWidget* entrada_ = nullptr; // the entry page's fields, grid and panels
    QHBoxLayout* botoesEntrada_ = nullptr;
    titulos::Familia familia_ = titulos::Familia::Pagar;
    QString destino_impressao_;
    bool carregado_ = false;
    bool pagina_pesquisa_ = false;
    bool editando_ = false;
    qint64 indice_ = 0;
    // The open title as it was read, which an edit's save compares with the stored row.
    std::optional<titulos::Titulo> lido_;
    std::vector<titulos::Parcela> parcelas_lidas_; // its instalments as they were read
    // The party list's entry of the open title's stored party, which the list lacked; -1: none.
    int parteGuardada_ = -1;
    int parcela_escolhida_ = 0;
    Money limite_;
    bool partes_pesquisa_ = false; // the search party list was filled
    bool planos_pesquisa_ = false; // the search plan list was filled

    // Search page's own members.
    // (pesquisa: begin)
    // Hides or shows the criteria beside the title number, moving "&Pesquisar" with them.
    void criteriosVisiveis(bool visiveis);
    // The date typed in Text1(campo), written back as dd/mm/yyyy; a null date for an empty field.
    // False, with the message shown and the focus on the field, for a date that does not exist.
    bool dataDaPesquisa(int campo, QDate& data);
    // The results row of the totals (a sort by a column title may have moved it); 0: none.
    int linhaTotaisPesquisa() const;
    // "c:\tvl\mantem.ini", where the black-and-white option is kept per operator.
    QString arquivoMantem() const;
    // The option's key there: the operator's code without its blanks.
    QString chaveMantem() const;
    // Shows the print choice after "&Imprimir".
    void escolherImpressao();
    // The column widths of the results grid, in characters of its font.
    void larguraPesquisa(int coluna, double caracteres);

    int campo_calendario_ = 8; // the Text1 field data_03 writes into
    // Where "&Pesquisar" stands: beside the title number alone, or after the criteria.
    QWidget* lugar_pesquisar_numero_ = nullptr;
    QWidget* lugar_pesquisar_criterios_ = nullptr;
    // (pesquisa: end)
};

} // namespace kv
