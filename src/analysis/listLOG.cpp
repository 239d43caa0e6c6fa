/*
 * Builds the sales-log window in code and handles its lighter controls: the tabs, grids and lists
 * are created first, then the signals are connected, then the start data is read in. Each step
 * dereferences controls made by the one before, so that order must hold. The widgets themselves
 * carry most of the data, both search input and results, while a few members keep what the
 * handlers must remember, such as the payment modalities and the competitor names as last read.
 * Those names live in a small file that another machine may also change, so saving compares before
 * it writes.
 */
#include "analysis/listLOG.h"

#include "analysis/listagem_logs.h"
#include "common/conflito.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/pesquisa_texto.h"
#include "product/sazonalidade.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

const QString kJanelaListlog = QStringLiteral("listLOG");
// Qt's own format letters: MM is the month, while mm would give minutes. The same pattern writes
// dates into the grids and parses them back, so both directions change together.
const QString kDataMostradaListlog = QStringLiteral("dd/MM/yyyy");
// Each caption names what the next click will do, not the present state: the "diminuir" text is
// shown while the grid is large.
const QString kGrandeCaption = QStringLiteral("clique aqui para diminuir a grade abaixo");
const QString kPequenaCaption = QStringLiteral("clique aqui para aumentar a grade abaixo");
// SETUP_M.CFG names at most this many: the journal grid's columns run to 50.
constexpr int kMaxModalidades = 47;

// The titles decide the column count, so a grid gets exactly as many columns as it has titles. Row
// 0 is the header and columns count from 1 while the list counts from 0: two titles fill cells
// (0,1) and (0,2) from positions 0 and 1.
Grid* novaGrade(QWidget* pai, const QString& nome, const QStringList& titulos, int linhas = 0) {
    Grid* g = controle<Grid>(pai, nome);
    g->setMaxCols(int(titulos.size()));
    for (int c = 1; c <= g->maxCols(); ++c)
        g->setText(0, c, titulos[c - 1]);
    g->setMaxRows(linhas);
    return g;
}

// Decodes the literals as UTF-8, which the accented titles such as "Código" need; reading them as
// Latin-1 would garble them.
QStringList titulos(std::initializer_list<const char*> textos) {
    QStringList lista;
    for (const char* t : textos)
        lista << QString::fromUtf8(t);
    return lista;
}

// The modality grids' columns after the modalities.
struct ColunaFixa {
    const char* titulo;
    int largura; // characters
    // Palette numbers. -1 means the cell keeps the grid's own colours, and `texto` is looked at
    // only when `fundo` is 0 or more.
    int fundo = -1;
    int texto = -1;
};

// Used both by the start-up, which reads the number, and by the "Totais" tab, which may rewrite
// it, so both work on one file.
QString caminhoMaqnow(const Paths& paths) {
    return paths.resolve(QStringLiteral("C:\\TVL\\MAQNOW.QRV"));
}

QString caminhoConcorre(const Paths& paths) {
    return paths.resolve(QStringLiteral("DADOS\\CONCORRE.DAD"));
}

} // namespace

// The build methods put their controls on pages of SSTab1, so the tabs come first. Connecting only
// after everything is built keeps the handlers silent meanwhile: QTabWidget, for one, reports a
// tab change as soon as its first page is added.
listLOG::listLOG(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaListlog);
    setWindowTitle(QStringLiteral("Saída de Produtos"));
    auto* layout = new QVBoxLayout(this);
    SSTab1 = controle<QTabWidget>(this, QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1);
    // The order must follow the tab constants (Analise, Grupos, MaisVendidos and so on), because
    // these serve as page indexes here and are compared with the index that aoMudarAba receives.
    const char* const abas[] = {"Análise",  "&Grupos", "Mais vendidos", "Ch&eck-Outs",
                                "Por Hora", "Por Dia", "Cur&va ABC",    "Totais"};
    for (const char* aba : abas)
        SSTab1->addTab(new QWidget(SSTab1), QString::fromUtf8(aba));
    montarAnalise(SSTab1->widget(Analise));
    montarEstatisticas();
    montarCurvaAbc(SSTab1->widget(CurvaAbc));
    montarTotais(SSTab1->widget(Totais));
    ligarEventos();
    iniciar();
}

void listLOG::montarAnalise(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    // The whole search area sits in one widget of its own, so that alternarTamanhoGrade can hide
    // it in a single step and leave the listing below untouched.
    painel_ = new QWidget(aba);
    auto* painel = new QGridLayout(painel_);
    painel->setContentsMargins(0, 0, 0, 0);

    GRID2 = novaGrade(painel_, QStringLiteral("GRID2"), titulos({"Data início", "Data fim"}), 1);
    GRID2->setEditable(true);
    grid3 = novaGrade(painel_, QStringLiteral("grid3"), titulos({"Hora início", "Hora fim"}), 1);
    grid3->setEditable(true);
    for (Grid* g : {GRID2, grid3})
        g->setMaximumHeight(60);
    Calendar1 = controle<QCalendarWidget>(painel_, QStringLiteral("Calendar1"));
    Combo2 = controle<QComboBox>(painel_, QStringLiteral("Combo2"));
    Combo1 = controle<QComboBox>(painel_, QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Text typed into the box filters nothing by itself and is not added to the list of groups,
    // which stays as read from the database.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Label3 = controle<QLabel>(painel_, QStringLiteral("Label3"), QStringLiteral("Escolha o setor"));
    auto* datas = new QVBoxLayout;
    datas->addWidget(GRID2);
    datas->addWidget(grid3);
    datas->addWidget(Combo2);
    datas->addWidget(Label3);
    datas->addWidget(Combo1);
    painel->addLayout(datas, 0, 0);
    painel->addWidget(Calendar1, 0, 1);

    auto* produtos = new QVBoxLayout;
    Text2 = controle<QLineEdit>(painel_, QStringLiteral("Text2"));
    List1 = controle<QListWidget>(painel_, QStringLiteral("List1"));
    List2 = controle<QListWidget>(painel_, QStringLiteral("List2"));
    // With sorting on, an entry moved between the two lists falls into its alphabetical place by
    // itself. The fixed-width font lines up the product codes that follow the padded descriptions.
    for (QListWidget* l : {List1, List2}) {
        l->setSortingEnabled(true);
        l->setFont(fonteFixa());
    }
    produtos->addWidget(Text2);
    produtos->addWidget(List1);
    produtos->addWidget(List2);
    painel->addLayout(produtos, 0, 2);

    List5 = controle<QListWidget>(painel_, QStringLiteral("List5"));
    painel->addWidget(List5, 0, 3);

    Frame1 = controle<QGroupBox>(painel_, QStringLiteral("Frame1"));
    auto* caixas = new QVBoxLayout(Frame1);
    // Positions matter: the handlers address these boxes by index, with 0 and 1 for groups and ABC
    // curve, and 2 to 4 for check-outs, hour and day.
    const char* const estatisticas[] = {"Grup&os", "Mais vendidos C&urva ABC", "Chec&k-Outs",
                                        "Por &hora", "Por dia"};
    for (int i = 0; i < 5; ++i) {
        Check4[size_t(i)] = controle<QCheckBox>(Frame1, QStringLiteral("Check4(%1)").arg(i),
                                                QString::fromUtf8(estatisticas[i]));
        caixas->addWidget(Check4[size_t(i)]);
    }
    Check3 = controle<QCheckBox>(Frame1, QStringLiteral("Check3"), QStringLiteral("Analítica"));
    Check5 = controle<QCheckBox>(Frame1, QStringLiteral("Check5"), QStringLiteral("Sintética"));
    caixas->addWidget(Check3);
    caixas->addWidget(Check5);
    // The same state aoAnalitica produces when "Analítica" is ticked: boxes 0 and 1 on, the others
    // off. It is set by hand because that handler answers only to real clicks.
    Check4[0]->setChecked(true);
    Check4[1]->setChecked(true);
    Check3->setChecked(true);
    painel->addWidget(Frame1, 0, 4);

    auto* opcoes = new QVBoxLayout;
    Option1[1] = controle<QRadioButton>(painel_, QStringLiteral("Option1(1)"),
                                        QStringLiteral("Listar os cupons (mais demorado)"));
    Option1[0] = controle<QRadioButton>(painel_, QStringLiteral("Option1(0)"),
                                        QStringLiteral("Sem listar os cupons (mais rápido)"));
    // Ticked before the signals are connected, so aoEscolherOpcao does not run at opening. It has
    // nothing to do then, since the controls it governs start out enabled and visible.
    Option1[1]->setChecked(true);
    opcoes->addWidget(Option1[1]);
    opcoes->addWidget(Option1[0]);
    // The numbers are positions in Command1, which other methods use to reach the buttons.
    // Positions 5 and 6 are left out here because montarTotais creates those two on its own tab,
    // so nothing may use them before it has run.
    const std::pair<int, const char*> botoes[] = {
        {0, "&Pesquisar agora"},
        {1, "&Sair"},
        {2, "&Imprimir listagem das vendas"},
        {3, "&Juntar produto"},
        {4, "&Retirar produto"},
        {7, "Imprimir resumo acima"},
        {8, "Acertar sazonalidades nos produtos no mês e ano (demora)"}};
    for (const auto& [i, texto] : botoes) {
        Command1[size_t(i)] = controle<QPushButton>(painel_, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(texto));
        opcoes->addWidget(Command1[size_t(i)]);
    }
    painel->addLayout(opcoes, 0, 5);
    layout->addWidget(painel_);

    Frame4 = controle<QGroupBox>(aba, QStringLiteral("Frame4"));
    auto* listagem = new QVBoxLayout(Frame4);
    auto* topo = new QHBoxLayout;
    Command11 = controle<QPushButton>(Frame4, QStringLiteral("Command11"), kPequenaCaption);
    Label1_1 =
        controle<QLabel>(Frame4, QStringLiteral("Label1(1)"),
                         QStringLiteral("Para ordenar, clique no título da coluna desejada."));
    Label2_2 = controle<QLabel>(Frame4, QStringLiteral("Label2(2)"));
    topo->addWidget(Command11);
    topo->addWidget(Label1_1);
    topo->addWidget(Label2_2, 1);
    listagem->addLayout(topo);
    // The column count comes from kTitulosListagem; the fixed column numbers used below and in the
    // row handler depend on the order of those titles.
    grid1 = novaGrade(Frame4, QStringLiteral("grid1"), kTitulosListagem);
    grid1->setColWidth(5, 260);
    for (int c = 8; c <= 13; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    listagem->addWidget(grid1, 1);
    // The waiting notice stays hidden, and takes no room in the layout, until it is shown.
    Frame5 = controle<QGroupBox>(Frame4, QStringLiteral("Frame5"));
    Frame5->setTitle(QStringLiteral("Aguarde..."));
    Frame5->hide();
    listagem->addWidget(Frame5);
    // The stretch of 1 gives the listing the spare height of the tab, and with it the room set
    // free when the search panel is hidden.
    layout->addWidget(Frame4, 1);

    GRID10 = novaGrade(aba, QStringLiteral("GRID10"),
                       titulos({"Cartão", "Ticket", "Cheque", "Outros", "Dinheiro", "TOTAL",
                                "% Lucro", "Itens Canc.", "Lucro", "Custo"}),
                       1);
    COLOR1 = novaGrade(aba, QStringLiteral("COLOR1"),
                       titulos({"Ticket", "C.Crédito", "Cheque", "Vasilham.", "Dinheiro", "TOTAL",
                                "% Lucro", "Itens Canc."}),
                       1);
    // The legend shows each tender in the colour of its listing rows.
    const std::pair<int, int> legenda[] = {{14, 0}, {5, 15}, {1, 15}, {8, 0}, {2, 15}};
    // Each pair is background then text colour, for columns 1 to 5: c = 0 paints "Ticket" with
    // palette 14 and text 0. "TOTAL" and "% Lucro" keep the default colours, and column 8 gets its
    // own pair after the loop.
    for (int c = 0; c < 5; ++c) {
        COLOR1->setBackColor(1, c + 1, corPaleta(legenda[c].first));
        COLOR1->setForeColor(1, c + 1, corPaleta(legenda[c].second));
    }
    COLOR1->setBackColor(1, 8, corPaleta(3));
    COLOR1->setForeColor(1, 8, corPaleta(15));
    // These ten headers are only a starting layout. With the new format montarModalidades replaces
    // them by the store's own modalities; if the file cannot be read they remain, and with the old
    // format iniciar hides the grid.
    grid_pag_modalidades = novaGrade(aba, QStringLiteral("grid_pag_modalidades"),
                                     titulos({"Cartão", "Ticket", "Cheque", "Outros", "Dinheiro",
                                              "TOTAL", "% Lucro", "Itens Canc.", "Lucro", "Custo"}),
                                     1);
    for (Grid* g : {GRID10, COLOR1, grid_pag_modalidades}) {
        g->setMaximumHeight(60);
        layout->addWidget(g);
    }
    Label_total = controle<QLabel>(aba, QStringLiteral("Label_total"));
    Label_total->setWordWrap(true);
    layout->addWidget(Label_total);
}

// Fills the five tabs between the search and the ABC curve. It takes the pages from SSTab1 itself,
// so it can run only after the constructor has added them.
void listLOG::montarEstatisticas() {
    auto* grupos = new QVBoxLayout(SSTab1->widget(Grupos));
    GRID4 = novaGrade(SSTab1->widget(Grupos), QStringLiteral("GRID4"),
                      titulos({"Grupo", "Total", "%"}));
    grupos->addWidget(GRID4);

    QWidget* mais = SSTab1->widget(MaisVendidos);
    auto* maisLayout = new QGridLayout(mais);
    Text1 = controle<QLineEdit>(mais, QStringLiteral("Text1"));
    Command10 = controle<QPushButton>(mais, QStringLiteral("Command10"),
                                      QStringLiteral("Pesq.Cód/Descrição"));
    Label15_0 = controle<QLabel>(mais, QStringLiteral("Label15(0)"));
    Label15_2 = controle<QLabel>(mais, QStringLiteral("Label15(2)"));
    const QStringList porPreco =
        titulos({"Código", "Descrição", "Quant.", "Total R$", "%", "Compra", "Venda"});
    GRID5 = novaGrade(mais, QStringLiteral("GRID5"), porPreco);
    GRID7 = novaGrade(mais, QStringLiteral("GRID7"), porPreco);
    GRID12 = novaGrade(mais, QStringLiteral("GRID12"),
                       titulos({"Código", "Descrição", "Quant.", "Total R$", "%"}));
    grid_ne = novaGrade(mais, QStringLiteral("grid_ne"), titulos({"Código", "Quant.", "Valor"}));
    // The right-aligned figures start at column 3 after code and description; grid_ne has no
    // description, so its figures start at column 2.
    for (Grid* g : {GRID5, GRID7, GRID12, grid_ne})
        for (int c = g == grid_ne ? 2 : 3; c <= g->maxCols(); ++c)
            g->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < 4; ++i)
        Command2[size_t(i)] =
            controle<QPushButton>(mais, QStringLiteral("Command2(%1)").arg(i),
                                  i == 3 ? QStringLiteral("Imprimir listagem acima")
                                         : QStringLiteral("Imprimir listagem abaixo"));
    maisLayout->addWidget(Text1, 0, 0);
    maisLayout->addWidget(Command10, 0, 1);
    maisLayout->addWidget(Label15_0, 0, 2);
    maisLayout->addWidget(Label15_2, 0, 3);
    Label_cobertura = controle<QLabel>(mais, QStringLiteral("Label_cobertura"));
    Label_cobertura->setWordWrap(true);
    // Row 7 is the first one free: the four ranking blocks placed below use rows 1 to 6.
    maisLayout->addWidget(Label_cobertura, 7, 0, 1, 4);
    const std::pair<Grid*, const char*> rankings[] = {{GRID5, "Por Valor"},
                                                      {GRID7, "Por Quantidade (analítico)"},
                                                      {GRID12, "Por Quantidade (sintético)"},
                                                      {grid_ne, "Produtos NÃO Encontrados"}};
    // Places the rankings two by two, each as title, grid and button on three rows, two columns
    // wide. For i = 3 the row is 1 + 1 * 3 = 4 and the column 1 * 2 = 2, so title, grid and button
    // go to rows 4, 5 and 6 at the right.
    for (int i = 0; i < 4; ++i) {
        const int linha = 1 + (i / 2) * 3;
        const int coluna = (i % 2) * 2;
        maisLayout->addWidget(new QLabel(QString::fromUtf8(rankings[i].second), mais), linha,
                              coluna, 1, 2);
        maisLayout->addWidget(rankings[i].first, linha + 1, coluna, 1, 2);
        maisLayout->addWidget(Command2[size_t(i)], linha + 2, coluna, 1, 2);
    }

    auto* checkouts = new QVBoxLayout(SSTab1->widget(CheckOuts));
    grid6 = novaGrade(SSTab1->widget(CheckOuts), QStringLiteral("grid6"),
                      titulos({"Máquina", "Total R$"}));
    checkouts->addWidget(grid6);

    QWidget* hora = SSTab1->widget(PorHora);
    auto* horaLayout = new QGridLayout(hora);
    grid8 = novaGrade(hora, QStringLiteral("grid8"), titulos({"Hora", "Total R$"}));
    // Made without novaGrade because it has no fixed titles to take a column count from; only its
    // single row is settled here.
    GRID9 = controle<Grid>(hora, QStringLiteral("GRID9"));
    GRID9->setMaxRows(1);
    GRID9->setMaximumHeight(60);
    List3 = controle<QListWidget>(hora, QStringLiteral("List3"));
    List4 = controle<QListWidget>(hora, QStringLiteral("List4"));
    // The widget keeps the entries of List4 in ascending text order, whatever the order they are
    // added in; List3 has no such sorting and shows its entries in the order given.
    List4->setSortingEnabled(true);
    List4->hide();
    for (QListWidget* l : {List3, List4})
        l->setFont(fonteFixa());
    horaLayout->addWidget(new QLabel(QStringLiteral("Todos os horários"), hora), 0, 0);
    horaLayout->addWidget(new QLabel(QStringLiteral("Ordenado pelos melhores horários"), hora), 0,
                          1);
    horaLayout->addWidget(grid8, 1, 0);
    horaLayout->addWidget(List3, 1, 1);
    horaLayout->addWidget(GRID9, 2, 0, 1, 2);

    auto* dia = new QVBoxLayout(SSTab1->widget(PorDia));
    GRID11 = novaGrade(SSTab1->widget(PorDia), QStringLiteral("GRID11"),
                       titulos({"Dia", "Total R$"}), 1);
    dia->addWidget(GRID11);
    for (Grid* g : {grid6, grid8, GRID11, GRID4})
        g->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
}

// Builds the three inner tabs: the curve with its classes A, B and C, the sub-curves a, b and c,
// and the operating costs used for the selling price. The class grids share one set of titles, so
// a column number means the same in each.
void listLOG::montarCurvaAbc(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    GRID16 = novaGrade(aba, QStringLiteral("GRID16"), titulos({"Classe", "Total", "%"}));
    GRID16->setMaximumHeight(120);
    layout->addWidget(GRID16);
    SSTab2 = controle<QTabWidget>(aba, QStringLiteral("SSTab2"));
    layout->addWidget(SSTab2, 1);
    auto* curva = new QWidget(SSTab2);
    auto* sub = new QWidget(SSTab2);
    auto* calculo = new QWidget(SSTab2);
    SSTab2->addTab(curva, QStringLiteral("Curva ABC"));
    SSTab2->addTab(sub, QStringLiteral("Sub-Curva abc"));
    SSTab2->addTab(calculo, QStringLiteral("Cálculo  do preço de venda"));

    // Columns 11 to 14 carry the competitors, headed by their names.
    const QStringList abc = titulos({"Código", "Descrição", "Quant.", "Total R$", "%", "Custo Un",
                                     "Venda Un", "% Luc.Un", "Lucro", "Lucro TT", "MERCADO 1",
                                     "MERCADO 2", "MERCADO 3", "MERCADO 4", "% Calc.", "P.Venda"});
    // Columns 3 to 10, quantity to total profit, are common to the curve grids and the sub-curve
    // grids, so one lambda serves both. The competitor columns from 11 on keep the default
    // alignment.
    const auto alinharNumeros = [](Grid* g) {
        for (int c = 3; c <= 10; ++c)
            g->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    };

    auto* curvaLayout = new QGridLayout(curva);
    auto* medida = new QHBoxLayout;
    Option3[0] =
        controle<QRadioButton>(curva, QStringLiteral("Option3(0)"), QStringLiteral("Valor"));
    Option3[1] =
        controle<QRadioButton>(curva, QStringLiteral("Option3(1)"), QStringLiteral("&Quant."));
    Command3 =
        controle<QPushButton>(curva, QStringLiteral("Command3"), QStringLiteral("Analisar agora"));
    medida->addWidget(Option3[0]);
    medida->addWidget(Option3[1]);
    medida->addWidget(Command3);
    medida->addStretch(1);
    curvaLayout->addLayout(medida, 0, 0, 1, 3);
    GRIDABC = novaGrade(curva, QStringLiteral("GRIDABC"), titulos({"A", "B", "C", "TT."}), 1);
    // The percentage shares of the classes, kept as grid text although the grid is hidden. Column
    // 4 is their sum, 70 + 20 + 10 = 100, and has to be changed along with them.
    GRIDABC->setRowTexts(1, {QStringLiteral("70"), QStringLiteral("20"), QStringLiteral("10"),
                             QStringLiteral("100")});
    GRIDABC->hide();
    GRID13 = novaGrade(curva, QStringLiteral("GRID13"), abc);
    grid14 = novaGrade(curva, QStringLiteral("grid14"), abc);
    grid15 = novaGrade(curva, QStringLiteral("grid15"), abc);
    Label6 = controle<QLabel>(curva, QStringLiteral("Label6"), QStringLiteral("0"));
    Label7 = controle<QLabel>(curva, QStringLiteral("Label7"), QStringLiteral("0"));
    Label8 = controle<QLabel>(curva, QStringLiteral("Label8"), QStringLiteral("0"));
    // Both arrays run in the order A, B, C, so that one index picks the letter, the count label
    // and the grid of the same class in the loop.
    const std::array<QLabel*, 3> contagens{Label6, Label7, Label8};
    const std::array<Grid*, 3> classes{GRID13, grid14, grid15};
    // Each class takes two rows, its label line at 1 + 2 * i and its grid right below: class C (i
    // = 2) lands on rows 5 and 6, which leaves row 7 for the totals. The print buttons use
    // positions 1 to 3 of Command4, one above the class index, and position 4 is the button that
    // marks the products.
    for (int i = 0; i < 3; ++i) {
        Label5[size_t(i)] = controle<QLabel>(curva, QStringLiteral("Label5(%1)").arg(i),
                                             QString(QLatin1Char(char('A' + i))));
        Command4[size_t(i + 1)] =
            controle<QPushButton>(curva, QStringLiteral("Command4(%1)").arg(i + 1),
                                  QStringLiteral("Imprimir ") + QLatin1Char(char('A' + i)));
        auto* rotulo = new QHBoxLayout;
        rotulo->addWidget(Label5[size_t(i)]);
        rotulo->addWidget(contagens[size_t(i)]);
        rotulo->addWidget(Command4[size_t(i + 1)]);
        rotulo->addStretch(1);
        curvaLayout->addLayout(rotulo, 1 + 2 * i, 0, 1, 3);
        alinharNumeros(classes[size_t(i)]);
        curvaLayout->addWidget(classes[size_t(i)], 2 + 2 * i, 0, 1, 3);
    }
    GRIDTOTAL = novaGrade(curva, QStringLiteral("GRIDTOTAL"), titulos({"Quant.", "Total R$"}), 1);
    GRIDTOTAL->setMaximumHeight(60);
    Command4[4] = controle<QPushButton>(
        curva, QStringLiteral("Command4(4)"),
        QStringLiteral("Gravar i&ndicação da curva (não calculada) nos produtos"));
    Command8 =
        controle<QPushButton>(curva, QStringLiteral("Command8"),
                              QStringLiteral("Nomes dos mercados concorrentes da redondeza"));
    Frame3 = controle<QGroupBox>(curva, QStringLiteral("Frame3"));
    Frame3->setTitle(QStringLiteral("Mercados concorrentes"));
    auto* mercados = new QVBoxLayout(Frame3);
    // Four rows, one for each competitor column 11 to 14 of the curve grids.
    Grid_mercados = novaGrade(Frame3, QStringLiteral("Grid_mercados"), titulos({"Mercado"}), 4);
    Grid_mercados->setEditable(true);
    Command9 =
        controle<QPushButton>(Frame3, QStringLiteral("Command9"), QStringLiteral("Gravar e sair"));
    mercados->addWidget(Grid_mercados);
    mercados->addWidget(Command9);
    // Opened by Command8 and closed again by gravarMercados once the names are saved.
    Frame3->hide();
    curvaLayout->addWidget(GRIDTOTAL, 7, 0);
    curvaLayout->addWidget(Command4[4], 7, 1);
    curvaLayout->addWidget(Command8, 7, 2);
    curvaLayout->addWidget(Frame3, 8, 0, 1, 3);
    Label_cobertura_abc =
        controle<QLabel>(curva, QStringLiteral("Label_cobertura_abc"), kCoberturaCurva);
    Label_cobertura_abc->setWordWrap(true);
    curvaLayout->addWidget(Label_cobertura_abc, 9, 0, 1, 3);

    auto* subLayout = new QGridLayout(sub);
    auto* escolha = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Option4[size_t(i)] =
            controle<QRadioButton>(sub, QStringLiteral("Option4(%1)").arg(i),
                                   QStringLiteral("&") + QLatin1Char(char('A' + i)));
        escolha->addWidget(Option4[size_t(i)]);
    }
    Command_sub_curvas[0] = controle<QPushButton>(sub, QStringLiteral("Command_sub_curvas(0)"),
                                                  QStringLiteral("Usar dados da curva"));
    escolha->addWidget(Command_sub_curvas[0]);
    escolha->addStretch(1);
    subLayout->addLayout(escolha, 0, 0);
    GRID_SERVICO = novaGrade(sub, QStringLiteral("GRID_SERVICO"), abc.mid(0, 10));
    GRID_SERVICO->hide();
    // The sub-curves' four last headers are free: the window names no competitor there.
    QStringList sub_abc = abc.mid(0, 10);
    // The column count follows the number of titles, so the four empty ones are needed to give
    // these grids columns 11 to 14; without them they would end at column 10.
    sub_abc << QString() << QString() << QString() << QString();
    grid_sub_a = novaGrade(sub, QStringLiteral("grid_sub_a"), sub_abc);
    grid_sub_b = novaGrade(sub, QStringLiteral("grid_sub_b"), sub_abc);
    grid_sub_c = novaGrade(sub, QStringLiteral("grid_sub_c"), sub_abc);
    const std::array<Grid*, 3> subcurvas{grid_sub_a, grid_sub_b, grid_sub_c};
    // Same arrangement as the curve tab, but every array here counts from 0: sub-curve b (i = 1)
    // uses Label4, Command_sub and rows 3 and 4 under index 1.
    for (int i = 0; i < 3; ++i) {
        Label4[size_t(i)] =
            controle<QLabel>(sub, QStringLiteral("Label4(%1)").arg(i), QStringLiteral("0"));
        Command_sub[size_t(i)] =
            controle<QPushButton>(sub, QStringLiteral("Command_sub(%1)").arg(i),
                                  QStringLiteral("Imprimir ") + QLatin1Char(char('a' + i)));
        auto* rotulo = new QHBoxLayout;
        rotulo->addWidget(new QLabel(QString(QLatin1Char(char('a' + i))), sub));
        rotulo->addWidget(Label4[size_t(i)]);
        rotulo->addWidget(Command_sub[size_t(i)]);
        rotulo->addStretch(1);
        subLayout->addLayout(rotulo, 1 + 2 * i, 0);
        alinharNumeros(subcurvas[size_t(i)]);
        subLayout->addWidget(subcurvas[size_t(i)], 2 + 2 * i, 0);
    }

    auto* calculoLayout = new QGridLayout(calculo);
    calculoLayout->addWidget(new QLabel(QStringLiteral("Receita e Despesas Operacionais"), calculo),
                             0, 0, 1, 6);
    calculoLayout->addWidget(new QLabel(QStringLiteral("Período de:"), calculo), 1, 0);
    calculoLayout->addWidget(new QLabel(QStringLiteral("até"), calculo), 1, 2);
    // The two fields go on either side of the "até" label in column 2: field 0 into column 1 + 0 =
    // 1, field 1 into column 1 + 2 = 3.
    for (int i = 0; i < 2; ++i) {
        Text3[size_t(i)] = controle<QLineEdit>(calculo, QStringLiteral("Text3(%1)").arg(i));
        calculoLayout->addWidget(Text3[size_t(i)], 1, 1 + 2 * i);
    }
    Command5 =
        controle<QPushButton>(calculo, QStringLiteral("Command5"), QStringLiteral("Pesquisar"));
    Command6 = controle<QPushButton>(calculo, QStringLiteral("Command6"),
                                     QStringLiteral("Apagar toda a grade abaixo"));
    calculoLayout->addWidget(Command5, 1, 4);
    calculoLayout->addWidget(Command6, 1, 5);
    // apagarOperacionais sets the same 100 rows again after clearing, so the two numbers belong
    // together.
    grid_operacionais = novaGrade(calculo, QStringLiteral("grid_operacionais"),
                                  titulos({"Descrição", "Valor"}), 100);
    grid_operacionais->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    grid_total = controle<Grid>(calculo, QStringLiteral("grid_total"));
    grid_total->setMaxCols(4);
    grid_total->setMaxRows(1);
    // Columns 1 and 4 hold fixed captions; columns 2 and 3 are the values, and those are the two
    // that apagarOperacionais resets.
    grid_total->setRowTexts(
        1, {QStringLiteral("Despesas>"), QString(), QString(), QStringLiteral("% Custo")});
    grid_total->setMaximumHeight(60);
    calculoLayout->addWidget(grid_operacionais, 2, 0, 1, 6);
    calculoLayout->addWidget(grid_total, 3, 0, 1, 6);
}

// Two result grids are stacked here, but aoMudarAba shows just one of them according to
// itemTorvale each time the tab is opened.
void listLOG::montarTotais(QWidget* aba) {
    auto* layout = new QGridLayout(aba);
    grid2000 = novaGrade(aba, QStringLiteral("grid2000"), titulos({"Data início", "Data fim"}), 1);
    grid2000->setEditable(true);
    grid2000->setMaximumHeight(60);
    Calendar2 = controle<QCalendarWidget>(aba, QStringLiteral("Calendar2"));
    Label2_3 = controle<QLabel>(aba, QStringLiteral("Label2(3)"));
    auto* uso = new QLabel(QStringLiteral("Somente para uso com PDV"), aba);
    // Fills positions 6 and 5 of Command1, which montarAnalise skipped. ligarEventos connects
    // position 6, so this tab must be built before it.
    Command1[6] =
        controle<QPushButton>(aba, QStringLiteral("Command1(6)"), QStringLiteral("&Listar"));
    Command1[5] =
        controle<QPushButton>(aba, QStringLiteral("Command1(5)"), QStringLiteral("I&mprimir"));
    GRID1000 = novaGrade(aba, QStringLiteral("GRID1000"),
                         titulos({"TICKET", "CARTAO", "CHEQUE", "OUTROS", "DINHEIRO", "CANCELADO",
                                  "TOTAL", "CLIENTES"}));
    // As with grid_pag_modalidades, these headers are a starting layout that montarModalidades
    // overwrites when the new format is in use and its file can be read.
    GRID_TORVALE = novaGrade(aba, QStringLiteral("GRID_TORVALE"),
                             titulos({"pdv", "Cartão", "Ticket", "Cheque", "Outros", "Dinheiro",
                                      "Gaveta", "Troco", "Vago", "TOTAL", "Clientes"}));
    for (Grid* g : {GRID1000, GRID_TORVALE})
        for (int c = 1; c <= g->maxCols(); ++c)
            g->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(grid2000, 0, 0);
    layout->addWidget(Calendar2, 0, 1, 2, 1);
    layout->addWidget(Label2_3, 1, 0);
    layout->addWidget(uso, 2, 0);
    layout->addWidget(Command1[6], 3, 0);
    layout->addWidget(Command1[5], 3, 1);
    layout->addWidget(GRID1000, 4, 0, 1, 2);
    layout->addWidget(GRID_TORVALE, 5, 0, 1, 2);
    // Rows 4 and 5 get equal stretch, so whichever of the two grids is visible can grow with the
    // window.
    layout->setRowStretch(4, 1);
    layout->setRowStretch(5, 1);
}

// Reads the start data in separate attempts, so that a store lacking one table still gets the
// rest: a DbError on seasons, products or groups leaves that list short and the method goes on.
void listLOG::iniciar() {
    QCoreApplication::processEvents();
    try {
        for (const QString& nome : listaSazonalidades(app_.mercado())) {
            // Passing List5 as the parent already adds the item to the list, which then owns it.
            // Each season starts unticked.
            auto* item = new QListWidgetItem(nome, List5);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const DbError&) {
        // A store without seasons offers none.
    }
    // Entry 0 stands for every till, which makes the position of the other entries equal to the
    // till number: n = 7 is padded to two digits, reads "Cx.07" and sits at index 7.
    Combo2->addItem(QStringLiteral("(Todos Cx)"));
    for (int n = 1; n <= 99; ++n)
        Combo2->addItem(QStringLiteral("Cx.%1").arg(n, 2, 10, QLatin1Char('0')));
    Combo2->setCurrentIndex(0);
    // The folder is made when missing, so that the window always opens.
    QDir().mkpath(app_.paths().resolve(QStringLiteral("C:\\TVL")));
    // ReadWrite creates the file when it is missing, which is why its folder is made first.
    QFile maqnow(caminhoMaqnow(app_.paths()));
    // Just the first three characters count. A file newly created here gives an empty text, and if
    // opening fails `maquina_` keeps the value it had.
    if (maqnow.open(QIODevice::ReadWrite)) maquina_ = QString::fromLatin1(maqnow.read(3));

    Ampulheta ampulheta;
    const QDate hoje = app_.clock().today();
    Calendar1->setSelectedDate(hoje);
    Calendar2->setSelectedDate(hoje);
    List1->clear();
    List2->clear();
    try {
        // The entries are gathered first and handed to List1 after the loop, so an error halfway
        // through the query leaves the list empty instead of holding part of the products.
        QStringList entradas;
        QSqlQuery q = app_.mercado().query(
            QStringLiteral("SELECT DESCRICAO, COD_PRODUTO FROM PRODUTOS ORDER BY ") +
            ordemTexto(QStringLiteral("DESCRICAO")));
        // Each description is padded or cut to exactly 26 characters, so the product code always
        // starts at position 26: "ARROZ" is followed by 21 blanks and then its code.
        while (proximaLinha(q))
            entradas << q.value(0).toString().leftJustified(26, QLatin1Char(' '), true) +
                            q.value(1).toString().trimmed();
        List1->addItems(entradas);
    } catch (const DbError&) {
        // From the hourglass on, a failing step of the start-up is skipped.
    }
    // Added outside the attempt below, so index 0 exists even when the groups cannot be read;
    // aoEscolherOpcao relies on it to go back to all the sectors.
    Combo1->addItem(QStringLiteral("(todos os setores)"));
    try {
        Combo1->addItems(
            app_.mercado().textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS ORDER BY ") +
                                  ordemTexto(QStringLiteral("DESCRICAO"))));
    } catch (const DbError&) {
        // The search then offers every group only.
    }
    GRID2->setRowTexts(1,
                       {hoje.toString(kDataMostradaListlog), hoje.toString(kDataMostradaListlog)});
    // Together with today's date in both cells of GRID2, the default search covers the present day
    // from its first minute to its last.
    grid3->setRowTexts(1, {QStringLiteral("00:00"), QStringLiteral("23:59")});
    // The modality columns apply to the new format only. When lerModalidades gives no list, the
    // grids simply keep the titles they were built with.
    if (novoFormato()) {
        if (auto modalidades = lerModalidades(app_.paths())) montarModalidades(*modalidades);
    } else {
        grid_pag_modalidades->hide();
    }
    Combo1->setCurrentIndex(0);
}

// Lays out both modality grids from the names in SETUP_M.CFG: the modalities first, then the fixed
// columns. With three names, grid_pag_modalidades has them in columns 1 to 3 and the fixed ones in
// 4 to 9, while GRID_TORVALE starts with "CX" and so has them in 2 to 4 and the fixed ones in 5 to
// 10.
void listLOG::montarModalidades(QStringList modalidades) {
    // The cut comes before any column is counted, so that both grids and the stored list work with
    // the same names. The user is told how many the file has and how many are used.
    if (modalidades.size() > kMaxModalidades) {
        mensagem(QStringLiteral("O arquivo SETUP_M.CFG tem %1 modalidades de pagamento; só as "
                                "%2 primeiras serão usadas.")
                     .arg(modalidades.size())
                     .arg(kMaxModalidades),
                 QString::fromLatin1(kTituloPellaro));
        modalidades = modalidades.mid(0, kMaxModalidades);
    }
    // Columns are at least 10 characters wide, leaving room for amounts under short names: a name
    // of 3 letters gets 10 characters, one of 14 gets 14.
    const auto largura = [](const QString& nome) {
        return int(std::max<qsizetype>(nome.size(), 10)) * kLarguraCaractere;
    };
    const int k = int(modalidades.size());
    // Title, width in characters, then background and text colour. Cash (2 on 15) and cancelled
    // items (3 on 15) repeat the pairs of the COLOR1 legend, so a change there belongs here too.
    const ColunaFixa pagamento[] = {{"DINHEIRO", 10, 2, 15}, {"TOTAL", 7},
                                    {"CUSTO", 12},           {"LUCRO%", 12},
                                    {"LUCRO R$", 10},        {"ITENS.CANC", 12, 3, 15}};
    // Colours belong to cells, so any set for another column layout would stay behind under the
    // wrong titles.
    grid_pag_modalidades->clearColors();
    // The 6 is the number of entries in `pagamento`; the loop that places them uses the same
    // count.
    grid_pag_modalidades->setMaxCols(k + 6);
    for (int c = 1; c <= k; ++c) {
        grid_pag_modalidades->setText(0, c, modalidades[c - 1]);
        grid_pag_modalidades->setColWidth(c, largura(modalidades[c - 1]));
        grid_pag_modalidades->setBackColor(1, c, corModalidade(c));
    }
    for (int i = 0; i < 6; ++i) {
        // The fixed columns follow the last modality: with k = 3, i = 0 puts "DINHEIRO" in column
        // 4 and i = 5 puts "ITENS.CANC" in column 9.
        const int c = k + 1 + i;
        grid_pag_modalidades->setText(0, c, QString::fromLatin1(pagamento[i].titulo));
        grid_pag_modalidades->setColWidth(c, pagamento[i].largura * kLarguraCaractere);
        if (pagamento[i].fundo >= 0) {
            grid_pag_modalidades->setBackColor(1, c, corPaleta(pagamento[i].fundo));
            grid_pag_modalidades->setForeColor(1, c, corPaleta(pagamento[i].texto));
        }
    }

    const ColunaFixa caixa[] = {{"DINHEIRO", 10}, {"GAVETA", 7},   {"SUPRIMENTO", 9},
                                {"SANGRIA", 10},  {"CLIENTES", 7}, {"TOTAL", 12}};
    // One column for the till, k for the modalities and the 6 of `caixa`. The till takes column 1,
    // hence every position here is one higher than in grid_pag_modalidades.
    GRID_TORVALE->setMaxCols(k + 7);
    GRID_TORVALE->setText(0, 1, QStringLiteral("CX"));
    GRID_TORVALE->setColWidth(1, 4 * kLarguraCaractere);
    for (int c = 1; c <= k; ++c) {
        GRID_TORVALE->setText(0, c + 1, modalidades[c - 1]);
        GRID_TORVALE->setColWidth(c + 1, largura(modalidades[c - 1]));
    }
    for (int i = 0; i < 6; ++i) {
        GRID_TORVALE->setText(0, k + 2 + i, QString::fromLatin1(caixa[i].titulo));
        GRID_TORVALE->setColWidth(k + 2 + i, caixa[i].largura * kLarguraCaractere);
    }
    // Kept after the cut, so that position c - 1 of the list is the title of column c in the
    // payment grid.
    modalidades_ = modalidades;
}

// Connects the controls of the search, best-sellers and totals tabs, and leaves the ABC curve and
// the printouts to the two methods called at the end.
void listLOG::ligarEventos() {
    connect(Command1[0], &QPushButton::clicked, this, &listLOG::pesquisar);
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
    connect(Command1[3], &QPushButton::clicked, this, &listLOG::juntarProduto);
    connect(Command1[4], &QPushButton::clicked, this, &listLOG::retirarProduto);
    connect(Command1[6], &QPushButton::clicked, this, &listLOG::listarTotais);
    connect(Command1[8], &QPushButton::clicked, this, &listLOG::acertar_sazonalidades_no_mes);
    // The lambdas drop the item the signal carries, because both methods work on the current item
    // and serve the buttons as well.
    connect(List1, &QListWidget::itemActivated, this, [this] { juntarProduto(); });
    connect(List2, &QListWidget::itemActivated, this, [this] { retirarProduto(); });
    // Moves the selection to the first product whose text starts with what was typed, ignoring
    // case; as the list is sorted, "caf" stops at the alphabetically first "CAF...". Without a
    // match the selection stays where it was.
    connect(Text2, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Every text starts with the empty one, so without this check clearing the field would
        // jump to the first product.
        if (texto.isEmpty()) return;
        const QString procurado = texto.toUpper();
        for (int i = 0; i < List1->count(); ++i)
            if (List1->item(i)->text().toUpper().startsWith(procurado)) {
                List1->setCurrentRow(i);
                return;
            }
    });
    connect(Calendar1, &QCalendarWidget::clicked, this, [this](QDate dia) {
        // The calendar fills the date cell last used. Clamping keeps the write inside the two date
        // columns when no cell is active: 0 becomes 1, the start date.
        const int c = std::clamp(GRID2->activeCol(), 1, 2);
        GRID2->setText(1, c, dia.toString(kDataMostradaListlog));
        Command1[0]->setFocus();
    });
    // Typed dates are rewritten in place by converter_data in both date grids. The lambda copies
    // the pointer `g`, since the loop variable is gone by the time the signal arrives.
    for (Grid* g : {GRID2, grid2000})
        connect(g, &Grid::cellChanged, this, [g](int linha, int coluna) {
            g->setText(linha, coluna, converter_data(g->text(linha, coluna)));
        });
    // A click on an empty date cell fills in today, then the calendar moves to the cell's date.
    // Text that does not parse as dd/MM/yyyy leaves the calendar alone, and clicks on the header
    // are ignored.
    connect(grid2000, &Grid::cellClicked, this, [this](int linha, int coluna) {
        if (linha != 1 || coluna < 1) return;
        if (grid2000->text(1, coluna).trimmed().isEmpty())
            grid2000->setText(1, coluna, app_.clock().today().toString(kDataMostradaListlog));
        const QDate dia = QDate::fromString(grid2000->text(1, coluna), kDataMostradaListlog);
        if (dia.isValid()) Calendar2->setSelectedDate(dia);
    });
    connect(Calendar2, &QCalendarWidget::clicked, this, [this](QDate dia) {
        grid2000->setText(1, std::clamp(grid2000->activeCol(), 1, 2),
                          dia.toString(kDataMostradaListlog));
    });
    // The two options exclude each other, so the toggling of this one reports both directions and
    // the other needs no connection.
    connect(Option1[0], &QRadioButton::toggled, this, &listLOG::aoEscolherOpcao);
    // `clicked` answers to the user only, whereas `toggled` in the next connection also fires when
    // code changes the box. Setting Check3 from code therefore leaves the statistics boxes as they
    // are.
    connect(Check3, &QCheckBox::clicked, this, &listLOG::aoAnalitica);
    connect(Check5, &QCheckBox::toggled, this, &listLOG::aoSintetica);
    // Row 0 is the header, so the label keeps its last text when no listing row is current.
    connect(grid1, &Grid::currentRowChanged, this, [this](int linha, int) {
        if (linha > 0)
            Label2_2->setText(grid1->text(linha, 4) + QLatin1Char(' ') + grid1->text(linha, 5));
    });
    connect(Command11, &QPushButton::clicked, this, &listLOG::alternarTamanhoGrade);
    connect(Command10, &QPushButton::clicked, this, &listLOG::procurarMaisVendido);
    connect(Command8, &QPushButton::clicked, Frame3, &QWidget::show);
    connect(Command9, &QPushButton::clicked, this, &listLOG::gravarMercados);
    connect(Command6, &QPushButton::clicked, this, &listLOG::apagarOperacionais);
    connect(SSTab1, &QTabWidget::currentChanged, this, &listLOG::aoMudarAba);
    ligarEventosAbc();
    ligarEventosImpressos();
}

// Both items must agree, and case matters: "SIM" in item 113 with "N" in item 115 gives true, but
// a lower-case "s" or an "N" followed by anything else gives false.
bool listLOG::novoFormato() const {
    return app_.item(113).startsWith(QLatin1Char('S')) && app_.item(115) == QLatin1String("N");
}

// Takes "s" as well as "S", but unlike novoFormato it wants the single letter: "SIM" gives false.
bool listLOG::itemTorvale() const {
    return app_.item(43).toUpper() == QLatin1String("S");
}

void listLOG::mensagem(const QString& texto, const QString& titulo) {
    app_.dialogs().message({texto, titulo, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
}

void listLOG::erro(const QString& descricao) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + descricao,
                            QString::fromLatin1(kTituloPellaro));
}

// Refreshes a tab when it is opened, since its contents may have changed since the last visit.
// Tabs without a branch here need no preparation.
void listLOG::aoMudarAba(int aba) {
    if (aba == MaisVendidos) {
        // Adds up the ranking by value, quantity from column 3 and amount from column 4. The
        // quantity is shown with three decimals, so 1.5 and 2 give "3.500", while Money does the
        // adding for the amount.
        double quantidade = 0;
        Money valor;
        for (int r = 1; r <= GRID5->maxRows(); ++r) {
            quantidade += valorNumerico(GRID5->text(r, 3));
            valor += Money::readNumber(GRID5->text(r, 4));
        }
        Label15_0->setText(QString::number(quantidade, 'f', 3));
        Label15_2->setText(valor.toString());
    } else if (aba == Totais) {
        // Exactly one of the two grids is visible, both answers coming from the same configuration
        // item.
        GRID_TORVALE->setVisible(itemTorvale());
        GRID1000->setVisible(!itemTorvale());
        QFile maqnow(caminhoMaqnow(app_.paths()));
        if (maqnow.open(QIODevice::ReadWrite) &&
            valorNumerico(QString::fromLatin1(maqnow.read(3))) == 0) {
            // Reading has moved the position to the end of the three characters, so the write must
            // go back to the start. "1  " is padded to the same three characters and thus covers
            // the old number completely.
            maqnow.seek(0);
            maqnow.write("1  ");
        }
        const QDate hoje = app_.clock().today();
        Calendar1->setSelectedDate(hoje);
        // Both dates return to today at every opening of the tab, so dates entered on an earlier
        // visit are not kept.
        grid2000->setRowTexts(
            1, {hoje.toString(kDataMostradaListlog), hoje.toString(kDataMostradaListlog)});
    } else if (aba == CurvaAbc) {
        // A missing file is created with the four default names, the same that head the columns
        // from the start; an existing one is never touched here.
        const QString caminho = caminhoConcorre(app_.paths());
        if (!QFile::exists(caminho))
            writeTextFile(caminho, {QStringLiteral("MERCADO 1"), QStringLiteral("MERCADO 2"),
                                    QStringLiteral("MERCADO 3"), QStringLiteral("MERCADO 4")});
        lerMercados();
    }
}

// Reads the file into the edit grid and remembers it in `mercadosLidos_`, the copy gravarMercados
// compares against. The grid has at least 4 rows even for an empty file, so there is always room
// to type the names.
void listLOG::lerMercados() {
    mercadosLidos_ = readTextFile(caminhoConcorre(app_.paths()));
    Grid_mercados->setMaxRows(std::max<int>(4, int(mercadosLidos_.size())));
    for (int r = 0; r < mercadosLidos_.size(); ++r)
        Grid_mercados->setText(r + 1, 1, mercadosLidos_[r]);
    PREENCHE_GRID_MERCADOS();
}

// Copies up to four names from the file to the headers of the three curve grids: i = 0 goes to
// column 11, i = 3 to column 14. With fewer names in the file the remaining headers keep their
// text, and names after the fourth are ignored.
void listLOG::PREENCHE_GRID_MERCADOS() {
    const QStringList nomes = readTextFile(caminhoConcorre(app_.paths()));
    for (int i = 0; i < 4 && i < nomes.size(); ++i)
        for (Grid* g : {GRID13, grid14, grid15})
            g->setText(0, 11 + i, nomes[i]);
}

// Saves the typed names only if the file still equals what this window last read. Otherwise it
// warns, loads the other machine's names in place of the typed ones and leaves the frame open for
// another try.
void listLOG::gravarMercados() {
    const QString caminho = caminhoConcorre(app_.paths());
    // Names another machine saved since the tab read them are not overwritten.
    if (readTextFile(caminho) != mercadosLidos_) {
        app_.dialogs().message({mensagemOutraMaquina(),
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        lerMercados();
        return;
    }
    QFile::remove(caminho);
    QStringList nomes;
    for (int r = 1; r <= 4; ++r)
        nomes << Grid_mercados->text(r, 1);
    QString falha;
    // On failure the error is shown and the method stops here, with the frame still open, the
    // typed names in the grid and the column headers unchanged.
    if (!writeTextFile(caminho, nomes, &falha)) {
        erro(falha);
        return;
    }
    // The saved names become the new basis for comparison; without this the next save from this
    // window would take its own change for another machine's.
    mercadosLidos_ = nomes;
    PREENCHE_GRID_MERCADOS();
    Frame3->hide();
}

void listLOG::apagarOperacionais() {
    // Down to the first row, whose value becomes 0; the grid keeps rows beyond its count, so the
    // others are emptied rather than hidden.
    const QString primeira = grid_operacionais->text(1, 1);
    // Clearing wipes the first description too, which is why it was copied beforehand and is put
    // back below.
    grid_operacionais->clear();
    grid_operacionais->setMaxRows(100);
    grid_operacionais->setRowTexts(1, {primeira, QStringLiteral("0")});
    grid_total->setText(1, 2, QStringLiteral("0.00"));
    grid_total->setText(1, 3, QString());
}

// Switches between listing the receipts and the quicker search without them. The inputs that only
// the listing uses are greyed but stay in view, while the listing grid and its labels disappear.
void listLOG::aoEscolherOpcao() {
    const bool listar = Option1[1]->isChecked();
    // The sector box is about to be disabled, so a sector chosen earlier could no longer be seen
    // as a choice or changed; index 0 puts it back to all the sectors.
    if (!listar) Combo1->setCurrentIndex(0);
    for (QWidget* w :
         std::initializer_list<QWidget*>{List5, Frame1, Combo1, Text2, List1, List2, Command1[2],
                                         Command1[3], Command1[4], Command1[8], Label3})
        w->setEnabled(listar);
    for (QWidget* w : std::initializer_list<QWidget*>{grid1, Command11, Label1_1, Label2_2})
        w->setVisible(listar);
}

// The first two statistics follow the box, on or off; check-outs, hour and day are cleared in both
// cases and have to be ticked again by hand.
void listLOG::aoAnalitica() {
    const bool marcada = Check3->isChecked();
    Check4[0]->setChecked(marcada);
    Check4[1]->setChecked(marcada);
    for (int i = 2; i < 5; ++i)
        Check4[size_t(i)]->setChecked(false);
}

// The synthetic search works without the product choice and the listing, so their controls are
// hidden, and they return when the box is cleared.
void listLOG::aoSintetica(bool marcada) {
    for (QWidget* w : std::initializer_list<QWidget*>{List1, List2, Text2, Command1[3], Command1[4],
                                                      Check3, grid1, COLOR1})
        w->setVisible(!marcada);
    // The groups and the best sellers are the synthetic search's own results: cleared, they stay
    // at hand to be ticked again.
    if (marcada) {
        Check4[0]->setChecked(false);
        Check4[1]->setChecked(false);
    }
    // Hiding does not clear these three boxes, so a tick set before is still there when they
    // reappear.
    for (int i = 2; i < 5; ++i)
        Check4[size_t(i)]->setVisible(!marcada);
    if (!marcada) GRID10->show();
    // Hidden whichever way the box goes; aoEscolherOpcao is what shows both labels again.
    Label1_1->hide();
    Label2_2->hide();
}

void listLOG::alternarTamanhoGrade() {
    // The flag is flipped first, and both the panel and the caption then follow its new value, so
    // the two cannot disagree.
    gradeGrande_ = !gradeGrande_;
    // The large listing takes the room of the search panel.
    painel_->setVisible(!gradeGrande_);
    Command11->setText(gradeGrande_ ? kGrandeCaption : kPequenaCaption);
}

// Moves the selected product from the full list to the chosen ones. It is moved, not copied, so
// the same entry cannot be chosen twice.
void listLOG::juntarProduto() {
    QListWidgetItem* item = List1->currentItem();
    // An item can be current, through the keyboard focus, without being selected; such an item is
    // not taken as the user's choice.
    if (!item || !item->isSelected()) {
        mensagem(QStringLiteral("Selecione um item na lista de cima!"),
                 QString::fromLatin1(kTituloPellaro));
        return;
    }
    // takeItem only detaches the item and leaves it without an owner; addItem hands it to List2 at
    // once, so it is neither lost nor deleted twice.
    List2->addItem(List1->takeItem(List1->row(item)));
}

// The reverse of juntarProduto, under the same conditions. The sorting of List1 puts the product
// back into its old alphabetical place.
void listLOG::retirarProduto() {
    QListWidgetItem* item = List2->currentItem();
    if (!item || !item->isSelected()) {
        mensagem(QStringLiteral("Selecione um item na lista de baixo!"),
                 QString::fromLatin1(kTituloPellaro));
        return;
    }
    List1->addItem(List2->takeItem(List2->row(item)));
}

// Looks the text up in the two rankings that share the price columns, GRID5 and GRID7, and
// activates the first match in each. No match leaves the active cell as it was, without a message.
void listLOG::procurarMaisVendido() {
    const QString procurado = Text1->text();
    if (procurado.isEmpty()) {
        Text1->setFocus();
        return;
    }
    // A text with a value above zero is taken for a product code and anything else for part of a
    // description, so a description cannot be looked up by a plain number.
    const bool porCodigo = valorNumerico(procurado) > 0;
    for (Grid* g : {GRID5, GRID7})
        for (int r = 1; r <= GRID5->maxRows() && r <= g->maxRows(); ++r) {
            // Codes are compared by value and must be equal; descriptions need only contain the
            // text, but in the same upper or lower case.
            const bool achou = porCodigo ? valorNumerico(g->text(r, 1)) == valorNumerico(procurado)
                                         : g->text(r, 2).contains(procurado, Qt::CaseSensitive);
            if (achou) {
                g->setActiveCell(r, 1);
                // Ends the search in this grid only; the outer loop still goes on to the other
                // ranking, where the product may stand on a different row.
                break;
            }
        }
}

} // namespace kv
