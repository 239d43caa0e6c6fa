#include "product/pproduto.h"

#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/janela_na_tela.h"
#include "product/grade_cartaz.h"
#include "product/pproduto_dados.h"

#include <QCheckBox>
#include <QComboBox>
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

namespace kv {

namespace {

// Captions of the record's fields, by index of Text1.
struct Campo {
    int indice;
    const char* rotulo;
};
constexpr Campo kCampos[] = {
    {0, "Código"},
    {1, "Díg."},
    {2, "Descrição"},
    {3, "Fornecedor"},
    {4, "Grupo"},
    {5, "Unidade"},
    {6, "Sit.Tributária"},
    {7, "Qt.Atual"},
    {8, "Qt.Mínima"},
    {31, "Est.Segurança"},
    {23, "Qt.Depósito"},
    {22, "Qt. Salão"},
    {9, "P.Custo"},
    {10, "P.Venda"},
    {17, "P.Promocional"},
    {27, "Cliente +"},
    {12, "Comp% Luc......."},
    {11, "Descr.Abreviada"},
    {13, "Última Nota"},
    {14, "Série......."},
    {15, "Autorização............."},
    {16, "Obs......................."},
    {18, "Alíq.Nac."},
    {19, "Alíq.Imp."},
    {20, "Validade (dias)"},
    {21, "Validade"},
    {24, "Nº.(S.I.F.)..........."},
    {25, "Curva"},
    {26, "Data Curva"},
};

} // namespace

QLabel* pproduto::rotulo(QWidget* pai, const QString& nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

QPushButton* pproduto::botao(QWidget* pai, const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QListWidget* pproduto::lista(QWidget* pai, const QString& nome) {
    auto* l = new QListWidget(pai);
    l->setObjectName(nome);
    l->setFont(fonteFixa());
    return l;
}

void pproduto::construirTela() {
    setWindowTitle(QStringLiteral("Ficha do produto"));
    auto* layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1);

    SSTab1->addTab(construirAbaFicha(), QStringLiteral("&Pesquisar/Alterar"));
    // The workbench tabs: each is filled by its own piece of the window.
    const char* const abas[] = {"Lote",    "&Troca",   "Em promoção", "Imp/Exp Encarte",
                                "Coletor", "Diversos", "Prod.Comp.",  "Qt.Limit.",
                                "NCM"};
    for (const char* aba : abas) {
        auto* pagina = new QWidget(SSTab1);
        pagina->setObjectName(QString::fromUtf8(aba).remove(QLatin1Char('&')));
        SSTab1->addTab(pagina, QString::fromUtf8(aba));
    }
    construirAbaLote(SSTab1->widget(1));
    construirAbaTroca(SSTab1->widget(2));
    construirAbaPromocao(SSTab1->widget(3));
    construirAbaEncarte(SSTab1->widget(4));
    construirAbaColetor(SSTab1->widget(5));
    construirAbaDiversos(SSTab1->widget(6));
    construirAbaCompostos(SSTab1->widget(7));
    construirAbaLimites(SSTab1->widget(8));
    construirAbaNcm(SSTab1->widget(9));
    layout->addWidget(construirFrame5());
    prepararGrades();
    resize(1200, 760);
}

QWidget* pproduto::construirAbaFicha() {
    auto* aba = new QWidget(SSTab1);
    auto* principal = new QHBoxLayout(aba);

    // Left: the record's fields.
    auto* campos = new QGridLayout;
    int linha = 0;
    int coluna = 0;
    for (const Campo& c : kCampos) {
        auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), aba);
        auto* campo = new QLineEdit(aba);
        campo->setObjectName(QStringLiteral("Text1(%1)").arg(c.indice));
        rotulo->setBuddy(campo);
        Text1[c.indice] = campo;
        rotulos_[c.indice] = rotulo;
        campo->installEventFilter(this);
        const bool larga = c.indice == 2 || c.indice == 16;
        if (larga && coluna != 0) {
            ++linha;
            coluna = 0;
        }
        campos->addWidget(rotulo, linha, coluna);
        campos->addWidget(campo, linha, coluna + 1, 1, larga ? 5 : 1);
        coluna += larga ? 6 : 2;
        if (coluna >= 6) {
            ++linha;
            coluna = 0;
        }
    }
    Text1[0]->setMaxLength(13);
    caberDigitos(*Text1[0], 13);
    Text1[1]->setReadOnly(true);
    Text1[2]->setMaxLength(40);
    for (int i : {7, 22, 23, 25, 26})
        Text1[i]->setReadOnly(true);
    // The second shelf-life box shows the one the save stores, so that nothing typed is lost.
    Text1[21]->setReadOnly(true);
    connect(Text1[20], &QLineEdit::textChanged, Text1[21], &QLineEdit::setText);

    ++linha;
    Combo1[0] = new QComboBox(aba);
    Combo1[0]->setObjectName(QStringLiteral("Combo1(0)"));
    Combo1[1] = new QComboBox(aba);
    Combo1[1]->setObjectName(QStringLiteral("Combo1(1)"));
    for (QComboBox* c : Combo1)
        c->installEventFilter(this);
    campos->addWidget(new QLabel(QStringLiteral("Fornecedores"), aba), linha, 0);
    campos->addWidget(Combo1[0], linha, 1, 1, 2);
    campos->addWidget(new QLabel(QStringLiteral("Grupos"), aba), linha, 3);
    campos->addWidget(Combo1[1], linha, 4, 1, 2);

    ++linha;
    Text11 = new QLineEdit(aba);
    Text11->setObjectName(QStringLiteral("Text11"));
    Text7[0] = new QLineEdit(aba);
    Text7[0]->setObjectName(QStringLiteral("Text7(0)"));
    Text7[0]->setVisible(false);
    Text7[1] = new QLineEdit(aba);
    Text7[1]->setObjectName(QStringLiteral("Text7(1)"));
    Text7[1]->setReadOnly(true);
    campos->addWidget(new QLabel(QStringLiteral("Qt. Máx."), aba), linha, 0);
    campos->addWidget(Text11, linha, 1);
    campos->addWidget(new QLabel(QStringLiteral("Sazonalidade"), aba), linha, 2);
    campos->addWidget(Text7[1], linha, 3, 1, 3);
    ++linha;
    campos->addWidget(construirSazonalidade(), linha, 0, 1, 6);

    ++linha;
    Check1 = new QCheckBox(QStringLiteral("Etiq.grande"), aba);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Pr. promocional"), aba);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check6 = new QCheckBox(QStringLiteral("Pede Supervisor no pdv"), aba);
    Check6->setObjectName(QStringLiteral("Check6"));
    Check4 = new QCheckBox(QStringLiteral("Sem preços (+rápido)"), aba);
    Check4->setObjectName(QStringLiteral("Check4"));
    campos->addWidget(Check2, linha, 0, 1, 2);
    campos->addWidget(Check1, linha, 2);
    campos->addWidget(Check6, linha, 3, 1, 2);
    campos->addWidget(Check4, linha, 5);

    ++linha;
    Label8 = new QLabel(aba);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAutoFillBackground(true);
    Label25 = new QLabel(aba);
    Label25->setObjectName(QStringLiteral("Label25"));
    Label26 = new QLabel(aba);
    Label26->setObjectName(QStringLiteral("Label26"));
    Label28 = new QLabel(aba);
    Label28->setObjectName(QStringLiteral("Label28"));
    Command7[0] = botao(aba, QStringLiteral("Command7(0)"), QStringLiteral("&>"));
    Command7[1] = botao(aba, QStringLiteral("Command7(1)"), QStringLiteral("&<"));
    campos->addWidget(new QLabel(QStringLiteral("Markup"), aba), linha, 0);
    campos->addWidget(Label8, linha, 1);
    campos->addWidget(Command7[0], linha, 2);
    campos->addWidget(Command7[1], linha, 3);
    campos->addWidget(Label25, linha, 4);
    campos->addWidget(Label26, linha, 5);

    // The tax, special-price and poster grids under the fields.
    ++linha;
    GRID_IMPOSTO =
        criarGrade(aba, QStringLiteral("GRID_IMPOSTO"),
                   {QStringLiteral("Imposto"), QStringLiteral("Perc."), QStringLiteral(" ")}, 6);
    GRID_PRECOS_ESPECIAIS = criarGrade(aba, QStringLiteral("GRID_PRECOS_ESPECIAIS"),
                                       {QStringLiteral("Vendido como"), QStringLiteral("Preço"),
                                        QStringLiteral("Qt."), QStringLiteral("Et")},
                                       5);
    Command30 = botao(aba, QStringLiteral("Command30"), QStringLiteral("P.cest"));
    auto* impostos = new QHBoxLayout;
    impostos->addWidget(GRID_IMPOSTO, 1);
    Command25 = botao(aba, QStringLiteral("Command25"), QStringLiteral("NCM"));
    auto* botoesImposto = new QVBoxLayout;
    botoesImposto->addWidget(Command30);
    botoesImposto->addWidget(Command25);
    botoesImposto->addStretch();
    impostos->addLayout(botoesImposto);
    campos->addLayout(impostos, linha, 0, 1, 3);
    campos->addWidget(GRID_PRECOS_ESPECIAIS, linha, 3, 1, 3);

    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(campos);

    // The record's buttons.
    auto* botoes = new QGridLayout;
    const char* const legendas[] = {"&Gravar", "&Excluir", "A&justar quant.", "Imp. Produto",
                                    "Gravar+Etiq."};
    for (int i = 0; i < 5; ++i) {
        Command1[i] =
            botao(aba, QStringLiteral("Command1(%1)").arg(i), QString::fromUtf8(legendas[i]));
        botoes->addWidget(Command1[i], 0, i);
    }
    Command3 = botao(aba, QStringLiteral("Command3"), QStringLiteral("Desat.produto"));
    novapesquisa = botao(aba, QStringLiteral("novapesquisa"), QStringLiteral("&Nova Pesquisa"));
    Command18 = botao(aba, QStringLiteral("Command18"), QStringLiteral("Fazer composição"));
    Command5[0] = botao(aba, QStringLiteral("Command5(0)"), QStringLiteral("Etiq.  &M"));
    Command5[1] = botao(aba, QStringLiteral("Command5(1)"), QStringLiteral("Iniciar Etiq."));
    Combo3 = new QComboBox(aba);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    botoes->addWidget(Command3, 1, 0);
    botoes->addWidget(novapesquisa, 1, 1);
    botoes->addWidget(Command18, 1, 2);
    botoes->addWidget(Command5[0], 1, 3);
    botoes->addWidget(Command5[1], 1, 4);
    Check9 = new QCheckBox(QStringLiteral("G"), aba);
    Check9->setObjectName(QStringLiteral("Check9"));
    botoes->addWidget(Check9, 2, 5);
    Command27[0] = botao(aba, QStringLiteral("Command27(0)"), QStringLiteral("Esp"));
    Command27[1] = botao(aba, QStringLiteral("Command27(1)"), QString());
    botoes->addWidget(Command27[0], 1, 5);
    botoes->addWidget(Command27[1], 1, 6);
    List_etiq = lista(aba, QStringLiteral("List_etiq"));
    List_etiq->setVisible(false);
    botoes->addWidget(new QLabel(QStringLiteral("Impressora de etiquetas"), aba), 2, 0);
    botoes->addWidget(Combo3, 2, 1, 1, 4);
    esquerda->addLayout(botoes);
    principal->addLayout(esquerda, 3);

    // Right: the result list, the histories and the daily sales.
    auto* direita = new QVBoxLayout;
    List1 = lista(aba, QStringLiteral("List1"));
    Label17 = new QLabel(aba);
    Label17->setObjectName(QStringLiteral("Label17"));
    auto* navegacao = new QHBoxLayout;
    OUTRO[0] = botao(aba, QStringLiteral("OUTRO(0)"), QStringLiteral("<< Anterior"));
    OUTRO[1] = botao(aba, QStringLiteral("OUTRO(1)"), QStringLiteral("Próximo >>"));
    Command23 = botao(aba, QStringLiteral("Command23"), QStringLiteral("Só o grupo"));
    Command21 = botao(aba, QStringLiteral("Command21"), QStringLiteral("P.deste Forn."));
    for (QPushButton* b : {OUTRO[0], OUTRO[1], Command23, Command21})
        navegacao->addWidget(b);
    direita->addWidget(List1, 2);
    direita->addWidget(construirFrame1());
    direita->addWidget(Label17);
    direita->addLayout(navegacao);

    grid1 =
        criarGrade(aba, QStringLiteral("grid1"),
                   {QStringLiteral("Data"), QStringLiteral("Forn./Motivo"), QStringLiteral("Custo"),
                    QStringLiteral("Q.Ant."), QStringLiteral("Ajuste"), QStringLiteral("Atual"),
                    QStringLiteral("N.Fiscal"), QStringLiteral("cnpj")},
                   11);
    grid2 = criarGrade(aba, QStringLiteral("grid2"),
                       {QStringLiteral("Data"), QStringLiteral("M.Venda")}, 10);
    grid3 = criarGrade(
        aba, QStringLiteral("grid3"),
        {QStringLiteral("Custo"), QStringLiteral("Venda"), QStringLiteral("% Lucro (Venda)")}, 1);
    GRID_VENDIDOS = criarGrade(aba, QStringLiteral("GRID_VENDIDOS"),
                               {QStringLiteral("Data"), QStringLiteral("Vendidos")}, 0);
    direita->addWidget(grid1, 2);
    Command2 = botao(aba, QStringLiteral("Command2"), QStringLiteral("&Remont Nota"));
    direita->addWidget(Command2, 0, Qt::AlignLeft);
    auto* historicos = new QHBoxLayout;
    historicos->addWidget(grid2);
    historicos->addWidget(grid3);
    direita->addLayout(historicos, 1);

    auto* vendas = new QHBoxLayout;
    UltVendas = new QRadioButton(QStringLiteral("Últ.Vendas"), aba);
    UltVendas->setObjectName(QStringLiteral("UltVendas"));
    UltDias = new QRadioButton(QStringLiteral("Últ.Dias"), aba);
    UltDias->setObjectName(QStringLiteral("UltDias"));
    Text13 = new QLineEdit(aba);
    Text13->setObjectName(QStringLiteral("Text13"));
    Text14 = new QLineEdit(aba);
    Text14->setObjectName(QStringLiteral("Text14"));
    caberDigitos(*Text13, 4);
    caberDigitos(*Text14, 4);
    Text13->installEventFilter(this);
    Text14->installEventFilter(this);
    vendas->addWidget(UltVendas);
    vendas->addWidget(UltDias);
    vendas->addWidget(new QLabel(QStringLiteral("Dias"), aba));
    vendas->addWidget(Text13);
    vendas->addWidget(new QLabel(QStringLiteral("Compras"), aba));
    vendas->addWidget(Text14);
    vendas->addWidget(Label28);
    direita->addLayout(vendas);
    direita->addWidget(GRID_VENDIDOS, 1);

    auto* cartaz = new QGroupBox(QStringLiteral("Cartaz"), aba);
    auto* cartazLayout = new QVBoxLayout(cartaz);
    GRID_CARTAZ = criarGrade(cartaz, QStringLiteral("GRID_CARTAZ"),
                             {QStringLiteral("Item"), QStringLiteral("Valor")},
                             static_cast<int>(linhasCartaz().size()));
    cartazLayout->addWidget(GRID_CARTAZ);
    direita->addWidget(cartaz, 1);
    principal->addLayout(direita, 2);

    // The product sheet is composed here and printed; nobody sees or edits it.
    GRID8 = criarGrade(aba, QStringLiteral("GRID8"),
                       {QString(), QString(), QString(), QString(), QString()}, 62);
    GRID8->setVisible(false);
    // Wide enough for a description and the supplier's name on paper.
    const int larguras[] = {110, 280, 90, 90, 90};
    for (int c = 1; c <= 5; ++c)
        GRID8->setColWidth(c, larguras[c - 1]);
    return aba;
}

void pproduto::prepararGrades() {
    const char* const impostos[] = {"PIS", "COFINS", "IPI", "CFOP", "cst/csosn", "NCM"};
    for (int i = 0; i < 6; ++i)
        GRID_IMPOSTO->setText(i + 1, 1, QString::fromLatin1(impostos[i]));
    GRID_IMPOSTO->setEditable(true);
    GRID_IMPOSTO->setColLocked(1, true);
    for (int r = 1; r <= 6; ++r)
        if (r != 5) GRID_IMPOSTO->setCellLocked(r, 3, true);
    GRID_IMPOSTO->setSortOnHeadingClick(false);
    GRID_IMPOSTO->installEventFilter(this);

    GRID_PRECOS_ESPECIAIS->setEditable(true);
    // The fourth column marks a row for its special-price label, ticked by a click or Space.
    GRID_PRECOS_ESPECIAIS->setColType(4, CellType::CheckBox);
    GRID_PRECOS_ESPECIAIS->setSortOnHeadingClick(false);

    prepararGradeCartaz(*GRID_CARTAZ, true);
    // The margin row and the daily sales under their "TOTAL:" row keep their order.
    grid3->setSortOnHeadingClick(false);
    GRID_VENDIDOS->setSortOnHeadingClick(false);
}

} // namespace kv
