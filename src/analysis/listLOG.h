#pragma once

#include "analysis/listagem_logs.h"
#include "analysis/logs_mes.h"
#include "platform/db.h"
#include "platform/process.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QCalendarWidget;
class QCloseEvent;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kv {

class App;
class Grid;
struct ResumoModalidades;
struct ResumoTenders;
struct TotaisPorCaixa;

// What the best sellers' totals cover, shown under them: the suite's checkouts rank every sale;
// the plain checkouts' rankings leave returns and cancelled items out.
inline const QString kCoberturaMaisVendidos = QStringLiteral(
    "Estes totais são só dos produtos encontrados: os NÃO encontrados somam à parte, no seu "
    "quadro.");
inline const QString kCoberturaMaisVendidosSimples = QStringLiteral(
    "Estes totais são só dos produtos encontrados e vendidos: devoluções e itens cancelados "
    "ficam fora, e os NÃO encontrados somam à parte, no seu quadro.");
inline const QString kCoberturaCurva = QStringLiteral(
    "A curva reparte os Mais vendidos: os produtos NÃO encontrados ficam fora do seu total.");

// What the summary's "TOTAL" counts, shown under it after each search: the searches differ in
// it by design, and the tenders beside it need not add up to it.
inline const QString kTotalCupons = QStringLiteral(
    "TOTAL: as vendas dos cupons (o \"TOTAL VENDA\" de cada cupom, menos os cupons cancelados). "
    "Os pagamentos somam o que os caixas receberam, com o troco devolvido, e por isso podem "
    "passar do TOTAL.");
inline const QString kTotalFiltrado =
    QStringLiteral("TOTAL: o que venderam os itens listados do setor ou dos produtos escolhidos, "
                   "menos os itens e os cupons cancelados.");
inline const QString kTotalItens = QStringLiteral(
    "TOTAL: o que venderam os itens listados, menos os itens cancelados e devolvidos.");
inline const QString kTotalRegistrado =
    QStringLiteral("TOTAL: o total registrado pelos caixas, com os itens cancelados; as vendas "
                   "são o TOTAL menos os \"Itens Canc.\".");
inline const QString kTotalSintetico = QStringLiteral(
    "TOTAL: o total registrado pelos caixas no período (aba \"Totais\"); os grupos e os mais "
    "vendidos vêm do resumo anual, só dos itens vendidos.");
// The newer journal's searches without the payment modalities' file.
inline const QString kSemModalidades = QStringLiteral(
    "O arquivo DADOS\\SETUP_M.CFG, com as modalidades de pagamento dos caixas, não foi "
    "encontrado: sem ele os pagamentos não podem ser somados por modalidade. Nada foi "
    "pesquisado.");

// "Saída de Produtos": the analysis desk for the checkouts' month files. Its first tab chooses a
// period inside one month, hours, a checkout, a group, products or seasons and lists the sale
// lines with their tender summary; the other tabs hold the statistics, the ABC curves with the
// competitors, the operating result and the cash per checkout of one day ("Totais"). Opened
// from the finance window; "&Sair" shows that window again.
class listLOG : public QWidget {
    Q_OBJECT
public:
    listLOG(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // The modality columns' widths count characters of this many pixels.
    static constexpr int kLarguraCaractere = 8;
    // The tabs, in their order.
    enum Aba { Analise, Grupos, MaisVendidos, CheckOuts, PorHora, PorDia, CurvaAbc, Totais };

    QTabWidget* SSTab1;
    // "Análise": the search panel.
    Grid* GRID2; // "Data início", "Data fim"
    Grid* grid3; // "Hora início", "Hora fim"
    QCalendarWidget* Calendar1;
    QComboBox* Combo2; // "(Todos Cx)", "Cx.01" .. "Cx.99"
    QComboBox* Combo1; // "(todos os setores)" and the groups; text may be typed
    QLabel* Label3;    // "Escolha o setor"
    QLineEdit* Text2;
    QListWidget* List1; // every product: description in 26 characters, then the code
    QListWidget* List2; // the chosen products
    QListWidget* List5; // the seasons, with a check box each
    QGroupBox* Frame1;
    std::array<QCheckBox*, 5> Check4{};
    QCheckBox* Check3; // "Analítica"
    QCheckBox* Check5; // "Sintética"
    std::array<QRadioButton*, 2> Option1{};
    std::array<QPushButton*, 9> Command1{};
    QGroupBox* Frame4;
    Grid* grid1;
    QPushButton* Command11;
    QLabel* Label1_1;  // "Label1(1)"
    QLabel* Label2_2;  // "Label2(2)"
    QGroupBox* Frame5; // "Aguarde..."
    Grid* GRID10;
    Grid* COLOR1;
    Grid* grid_pag_modalidades;
    QLabel* Label_total; // what the summary's "TOTAL" counts
    // The statistics' grids.
    Grid* GRID4;
    Grid *GRID5, *GRID7, *GRID12, *grid_ne;
    // "Imprimir listagem abaixo" under GRID5, GRID7, GRID12; "Imprimir listagem acima" over
    // grid_ne.
    std::array<QPushButton*, 4> Command2{};
    QLineEdit* Text1;
    QPushButton* Command10;
    QLabel* Label15_0;
    QLabel* Label15_2;
    // What the rankings' totals cover, beside them, and the same for the curve's total.
    QLabel* Label_cobertura;
    Grid* grid6;
    Grid *grid8, *GRID9;
    QListWidget *List3, *List4;
    Grid* GRID11;
    // "Cur&va ABC".
    QTabWidget* SSTab2;
    Grid* GRID16;
    // "Curva ABC": the measure, the split, the classes with their counts, the prints and the
    // storing; GRIDABC holds the class limits, hidden.
    std::array<QRadioButton*, 2> Option3{}; // "Valor", "&Quant."
    QPushButton* Command3;                  // "Analisar agora"
    std::array<QPushButton*, 5> Command4{}; // 1-3 "Imprimir A/B/C", 4 the storing
    Grid* GRIDABC;
    Grid *GRID13, *grid14, *grid15;
    QLabel *Label6, *Label7, *Label8;
    std::array<QLabel*, 3> Label5{};
    Grid* GRIDTOTAL;
    QLabel* Label_cobertura_abc;
    QGroupBox* Frame3; // "Mercados concorrentes"
    Grid* Grid_mercados;
    QPushButton* Command8;
    QPushButton* Command9;
    // "Sub-Curva abc".
    std::array<QRadioButton*, 3> Option4{};
    std::array<QPushButton*, 1> Command_sub_curvas{}; // "Usar dados da curva"
    Grid* GRID_SERVICO;                               // hidden
    Grid *grid_sub_a, *grid_sub_b, *grid_sub_c;
    std::array<QLabel*, 3> Label4{};
    std::array<QPushButton*, 3> Command_sub{};
    // "Cálculo  do preço de venda": the operating result.
    std::array<QLineEdit*, 2> Text3{};
    QPushButton* Command5; // "Pesquisar"
    Grid *grid_operacionais, *grid_total;
    QPushButton* Command6;
    // "Totais".
    Grid* grid2000;
    QCalendarWidget* Calendar2;
    Grid* GRID1000;
    Grid* GRID_TORVALE;
    QLabel* Label2_3; // "Label2(3)"

    // Where the printouts go: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }
    // Record 1 of "C:\TVL\MAQNOW.QRV" as read at start-up.
    QString maquinaAtual() const { return maquina_; }

    // The buttons' and the events' work, as the controls run it.
    void pesquisar();
    void listartudo();
    void LISTAR_TUDO_COM_SAZONALIDADE();
    void listarTotais();
    void listartudodenovo();
    void acertar_sazonalidades_no_mes();
    void PREENCHE_GRID_MERCADOS();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    struct Periodo {
        QDate de, ate;
    };
    // The competitors' names from CONCORRE into Grid_mercados and the grids' titles.
    void lerMercados();
    void montarAnalise(QWidget* aba);
    void montarEstatisticas();
    void montarCurvaAbc(QWidget* aba);
    void montarTotais(QWidget* aba);
    void iniciar();
    void montarModalidades(QStringList modalidades);
    void ligarEventos();

    // The search the four listings share; each lists and sums by its own rules.
    void listar(MembroListagem membro);
    void LISTARTUDO_TORVALEPDV();
    void LISTARTUDO_TORVALEPDV_NOVO();
    void LISTARTUDO_TORVALEPDV_SEM_CUPONS();
    void LISTARTUDO_TORVALEPDV_SEM_COPONS_NOVO();
    void resumirSemCupons(bool novo);
    void esvaziarGrades();
    // Row 1 of the modality grid and what its "TOTAL" counts: no search's figures outlive it.
    void esvaziarModalidades();
    std::optional<Periodo> lerPeriodo(const QString& mensagemMes, bool conferirMes);
    std::optional<FiltroLogs> lerFiltro(const Periodo& periodo, const QString& horaInicio);
    bool ABRIRARQUIVO(Database& mes, const QString& caminho);
    // GRID1000 over the whole period, from every month file it touches (the synthetic search);
    // false when it got nothing.
    bool totaisDoPeriodo(const Periodo& periodo);
    // The suite's tender summary of the synthetic search, over every month file of the period:
    // GRID10 in the older journal, the modality grid in the newer one. Their checkouts write no
    // registered totals for GRID1000.
    void resumoSinteticoCupons(const Periodo& periodo, FiltroLogs filtro);
    // The summaries without coupons into their grids, with what their "TOTAL" counts.
    int modalidadesAntesDoDinheiro() const;
    void mostrarTenders(const ResumoTenders& r);
    void mostrarModalidades(const ResumoModalidades& r);
    // `maquina`: the checkout searched, 0 for all.
    void listar_valores_corretos(Database& mes, const Periodo& periodo, int maquina);
    void preencherGrid1000(const TotaisPorCaixa& totais);
    void LISTAR_TORVALE(const QDate& dia);
    void LISTAR_TORVALE_NOVO(const QDate& dia);

    // The statistics a search runs in their order, under their check boxes, over `rs_listagem`
    // on `db_mes` (listLOG_estatisticas.cpp).
    void MAISVENDIDOS();
    void CHECKOUTS();
    void HORARIOS();
    void DIARIO();
    void maisvendidos_torvalepdv();
    void CHECKOUTS_TORVALE();
    void HORARIOS_TORVALE();
    void DIARIO_TORVALE();
    // The yearly summary in place of the month's search, its groups and best sellers read with
    // the period it writes (listLOG_sintetico.cpp).
    void SINTETICO();

    // ABC curves and the operating result (listLOG_abc.cpp).
    void ligarEventosAbc();

    // The printouts (listLOG_impressos.cpp).
    void ligarEventosImpressos();

    // Events.
    void aoMudarAba(int aba);
    void aoEscolherOpcao();
    void aoAnalitica();
    void aoSintetica(bool marcada);
    void juntarProduto();
    void retirarProduto();
    void procurarMaisVendido();
    void gravarMercados();
    void apagarOperacionais();
    void alternarTamanhoGrade();
    void imprimir(const Grid& grade, const QString& membro, const QString& titulo);
    // The day of "Totais" (today written into an empty cell); nothing when it is no date.
    std::optional<QDate> diaTotais();

    bool novoFormato() const;
    bool itemTorvale() const;
    void erro(const QString& descricao);
    void mensagem(const QString& texto, const QString& titulo);

    // The last search, as the statistics and the printouts read it: the month file (the yearly
    // summary after "Sintética"), the selection, its period and hours.
    Database db_mes;
    std::optional<ConsultaLogs> rs_listagem;
    QDate data_inicial_sql, data_final_sql;
    QString hora_inicial, hora_final;

    App& app_;
    ProcessRunner& processos_;
    QString destino_;
    QString maquina_;
    // The modality headers of the newer journal grid; nothing while it keeps its older columns.
    std::optional<QStringList> modalidades_;
    bool gradeGrande_ = false;
    QWidget* painel_ = nullptr;
    // The competitors' names as CONCORRE held them when they were last read or saved here.
    QStringList mercadosLidos_;
};

} // namespace kv
