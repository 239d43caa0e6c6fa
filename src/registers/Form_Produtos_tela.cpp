#include "registers/Form_Produtos.h"

#include "platform/controles.h"
#include "platform/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

QString indexadoTelaProdutos(const char* nome, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(i);
}

// A caption and its box, in the next row of a form grid.
void linha(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* campo) {
    grade->addWidget(new QLabel(rotulo), linha, coluna);
    grade->addWidget(campo, linha, coluna + 1);
}

} // namespace

void Form_Produtos::construirTela() {
    setObjectName(QStringLiteral("Form_Produtos"));
    setWindowTitle(QStringLiteral("Produtos"));
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i)
        Text1[i] = controle<QLineEdit>(this, indexadoTelaProdutos("Text1", i));
    for (int i : {10, 11, 13, 22})
        Text1[i]->hide();

    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->addWidget(construirFicha(), 0);
    construirFrameMais();
    raiz->addWidget(Frame_mais, 1);
    Frame_mais->hide();
    construirFrame5();
    construirFrame6();
}

QWidget* Form_Produtos::construirFicha() {
    auto* ficha = new QWidget(this);
    ficha->setObjectName(QStringLiteral("ficha"));
    auto* v = new QVBoxLayout(ficha);
    v->setContentsMargins(0, 0, 0, 0);

    auto* form = new QGridLayout;
    Label5 = controle<QLabel>(ficha, QStringLiteral("Label5"));
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(Text1[0]);
    codigo->addWidget(Label5);
    form->addWidget(new QLabel(QStringLiteral("Código")), 0, 0);
    form->addLayout(codigo, 0, 1);
    linha(form, 1, 0, QStringLiteral("Descrição"), Text1[1]);
    linha(form, 2, 0, QStringLiteral("Descr. Abreviada"), Text1[2]);
    Combo1[0] = controle<QComboBox>(ficha, QStringLiteral("Combo1(0)"));
    Combo1[1] = controle<QComboBox>(ficha, QStringLiteral("Combo1(1)"));
    linha(form, 3, 0, QStringLiteral("Fornecedor"), Combo1[0]);
    linha(form, 4, 0, QStringLiteral("Grupo"), Combo1[1]);
    Combo3 = controle<QComboBox>(ficha, QStringLiteral("Combo3"));
    linha(form, 5, 0, QStringLiteral("Unidade"), Combo3);

    linha(form, 0, 2, QStringLiteral("Custo"), Text1[3]);
    linha(form, 1, 2, QStringLiteral("Margem %"), Text1[4]);
    linha(form, 2, 2, QStringLiteral("Venda"), Text1[5]);
    Check1 = controle<QCheckBox>(ficha, QStringLiteral("Check1"), QStringLiteral("-"));
    auto* promocao = new QHBoxLayout;
    promocao->addWidget(Text1[6]);
    promocao->addWidget(Check1);
    form->addWidget(new QLabel(QStringLiteral("Promoção")), 3, 2);
    form->addLayout(promocao, 3, 3);
    Label_cliente_mais = controle<QLabel>(ficha, QStringLiteral("Label_cliente_mais"),
                                          QStringLiteral("P. Cliente Mais"));
    form->addWidget(Label_cliente_mais, 4, 2);
    form->addWidget(Text1[7], 4, 3);
    Check2 = controle<QCheckBox>(ficha, QStringLiteral("Check2"),
                                 QStringLiteral("Solicitar Supervisor"));
    form->addWidget(Check2, 5, 3);

    linha(form, 0, 4, QStringLiteral("Estoque atual"), Text1[12]);
    linha(form, 1, 4, QStringLiteral("Est. Mínimo"), Text1[8]);
    linha(form, 2, 4, QStringLiteral("Est. Segurança"), Text1[9]);
    linha(form, 3, 4, QStringLiteral("Validade"), Text1[14]);
    v->addLayout(form);

    grid_sazon = criarGrade(ficha, QStringLiteral("grid_sazon"), {}, 1);
    grid_sazon->setFixedHeight(pixels(285) + 6);
    grid_sazon2 = criarGrade(ficha, QStringLiteral("grid_sazon2"), {}, 1);
    grid_sazon2->hide();
    v->addWidget(grid_sazon);
    v->addWidget(construirImpostos());

    grid_vazios = criarGrade(ficha, QStringLiteral("grid_vazios"), {}, 1);
    grid_vazios->setFixedHeight(54);
    Text4 = controle<QLineEdit>(ficha, QStringLiteral("Text4"));
    Text4->setText(QStringLiteral("100"));
    Text4->setMaximumWidth(60);
    Label_vazios =
        controle<QLabel>(ficha, QStringLiteral("Label_vazios"), QStringLiteral("Códigos vazios"));
    auto* vazios = new QHBoxLayout;
    vazios->addWidget(Label_vazios);
    vazios->addWidget(grid_vazios, 1);
    vazios->addWidget(Text4);
    v->addLayout(vazios);

    const char* const botoes[] = {"&Novo",    "&Gravar",   "&Listar", "&Sair",
                                  "E&xcluir", "E&tiqueta", "&Excel"};
    auto* linhaBotoes = new QHBoxLayout;
    for (int i = 0; i < static_cast<int>(Command1.size()); ++i) {
        Command1[i] = controle<QPushButton>(ficha, indexadoTelaProdutos("Command1", i),
                                            QString::fromUtf8(botoes[i]));
        Command1[i]->setAutoDefault(false);
        linhaBotoes->addWidget(Command1[i]);
    }
    Command5 = controle<QPushButton>(ficha, QStringLiteral("Command5"),
                                     QStringLiteral("&Ajustar Estoque"));
    Command2 =
        controle<QPushButton>(ficha, QStringLiteral("Command2"), QStringLiteral("Mais >>>>>"));
    for (QPushButton* b : {Command5, Command2}) {
        b->setAutoDefault(false);
        linhaBotoes->addWidget(b);
    }
    v->addLayout(linhaBotoes);
    ficha->setFixedWidth(pixels(9210) - 8);
    return ficha;
}

QWidget* Form_Produtos::construirImpostos() {
    SSTab1 = controle<QTabWidget>(this, QStringLiteral("SSTab1"));
    auto* icms = new QWidget;
    auto* g = new QGridLayout(icms);
    linha(g, 0, 0, QStringLiteral("NCM *"), Text1[15]);
    linha(g, 0, 2, QStringLiteral("CEST"), Text1[16]);
    linha(g, 0, 4, QStringLiteral("CFOP *"), Text1[17]);
    linha(g, 1, 0, QStringLiteral("CST/CSOSN *"), Text1[18]);
    linha(g, 1, 2, QStringLiteral("ICMS%"), Text1[19]);
    linha(g, 1, 4, QStringLiteral("FCP%"), Text1[20]);
    linha(g, 2, 0, QStringLiteral("MVA%"), Text1[21]);
    Combo4 = controle<QComboBox>(icms, QStringLiteral("Combo4"));
    linha(g, 2, 2, QStringLiteral("Origem"), Combo4);
    Combo2 = controle<QComboBox>(icms, QStringLiteral("Combo2"));
    g->addWidget(new QLabel(QStringLiteral("Situação tributária")), 3, 0);
    g->addWidget(Combo2, 3, 1, 1, 5);
    SSTab1->addTab(icms, QStringLiteral("ICMS"));

    auto* ipi = new QWidget;
    auto* gi = new QGridLayout(ipi);
    linha(gi, 0, 0, QStringLiteral("CST IPI"), Text1[23]);
    linha(gi, 0, 2, QStringLiteral("IPI%"), Text1[24]);
    SSTab1->addTab(ipi, QStringLiteral("IPI"));

    auto* pis = new QWidget;
    auto* gp = new QGridLayout(pis);
    linha(gp, 0, 0, QStringLiteral("CST PIS"), Text1[25]);
    linha(gp, 0, 2, QStringLiteral("PIS%"), Text1[26]);
    linha(gp, 1, 0, QStringLiteral("CST COFINS"), Text1[27]);
    linha(gp, 1, 2, QStringLiteral("COFINS%"), Text1[28]);
    SSTab1->addTab(pis, QStringLiteral("PIS/COFINS"));
    return SSTab1;
}

void Form_Produtos::construirFrameMais() {
    Frame_mais = controle<QFrame>(this, QStringLiteral("Frame_mais"));
    auto* abas = controle<QTabWidget>(Frame_mais, QStringLiteral("SSTab2"));
    auto* v = new QVBoxLayout(Frame_mais);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(abas);

    auto* historicos = new QWidget;
    auto* h = new QVBoxLayout(historicos);
    grid1 = criarGrade(historicos, QStringLiteral("grid1"),
                       {QStringLiteral("Data"), QStringLiteral("Fornecedor"),
                        QStringLiteral("Preço"), QStringLiteral("Q.Ant."), QStringLiteral("Compra"),
                        QStringLiteral("Atual"), QStringLiteral("Nota")},
                       0, {82, 90, 52, 52, 52, 52, 52});
    grid2 = criarGrade(historicos, QStringLiteral("grid2"),
                       {QStringLiteral("Data"), QStringLiteral("Preço")}, 0, {82, 52});
    GRID_VENDIDOS = criarGrade(historicos, QStringLiteral("GRID_VENDIDOS"),
                               {QStringLiteral("Data"), QStringLiteral("Qtd.")}, 0, {82, 52});
    grid3 = criarGrade(
        historicos, QStringLiteral("grid3"),
        {QStringLiteral("Custo"), QStringLiteral("Venda"), QStringLiteral("Margem %")}, 1);
    h->addWidget(new QLabel(QStringLiteral("Ultimas compras")));
    h->addWidget(grid1, 3);
    auto* meio = new QHBoxLayout;
    auto* precos = new QVBoxLayout;
    precos->addWidget(new QLabel(QStringLiteral("Ult. Prec. vendas")));
    precos->addWidget(grid2);
    auto* vendidos = new QVBoxLayout;
    vendidos->addWidget(new QLabel(QStringLiteral("Vendidos na data")));
    vendidos->addWidget(GRID_VENDIDOS);
    meio->addLayout(precos);
    meio->addLayout(vendidos);
    h->addLayout(meio, 2);
    h->addWidget(new QLabel(QStringLiteral("Lucro (venda - custo)")));
    grid3->setFixedHeight(60);
    h->addWidget(grid3);
    abas->addTab(historicos, QStringLiteral("Históricos"));

    auto* especiais = new QWidget;
    auto* e = new QVBoxLayout(especiais);
    GRID_PRECOS_ESPECIAIS = criarGrade(especiais, QStringLiteral("GRID_PRECOS_ESPECIAIS"),
                                       {QStringLiteral("Vendido como"), QStringLiteral("Preço"),
                                        QStringLiteral("Quantidades"), QStringLiteral("Etiq.")},
                                       10, {130, 70, 80, 40});
    e->addWidget(GRID_PRECOS_ESPECIAIS);
    abas->addTab(especiais, QStringLiteral("Preços especiais"));
}

void Form_Produtos::construirFrame5() {
    Frame5 = controle<QFrame>(this, QStringLiteral("Frame5"));
    Frame5->setFrameShape(QFrame::Box);
    Frame5->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(Frame5);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Digite para pesquisar")));
    Text2 = controle<QLineEdit>(Frame5, QStringLiteral("Text2"));
    topo->addWidget(Text2, 1);
    Command6 =
        controle<QPushButton>(Frame5, QStringLiteral("Command6"), QStringLiteral("&Pesquisar"));
    Command6->setAutoDefault(false);
    topo->addWidget(Command6);
    v->addLayout(topo);

    auto* opcoes = new QHBoxLayout;
    const char* const textos[] = {"Por Inicio da  Descrição", "Qualquer parte da Descrição",
                                  "Por Código"};
    for (int i = 0; i < static_cast<int>(Option1.size()); ++i) {
        Option1[i] = controle<QRadioButton>(Frame5, indexadoTelaProdutos("Option1", i),
                                            QString::fromUtf8(textos[i]));
        opcoes->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);
    opcoes->addStretch(1);
    v->addLayout(opcoes);
    auto* filtros = new QHBoxLayout;
    Check3 = controle<QCheckBox>(Frame5, QStringLiteral("Check3"),
                                 QStringLiteral("Listar os 200 primeiros produtos"));
    filtros->addWidget(Check3);
    for (int i = 0; i < static_cast<int>(Combo6.size()); ++i) {
        Combo6[i] = controle<QComboBox>(Frame5, indexadoTelaProdutos("Combo6", i));
        Combo6[i]->setMinimumWidth(220);
        filtros->addWidget(Combo6[i]);
    }
    filtros->addStretch(1);
    v->addLayout(filtros);

    grid_pesquisa = criarGrade(
        Frame5, QStringLiteral("grid_pesquisa"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Grupo"),
         QStringLiteral("Custo"), QStringLiteral("Venda"), QStringLiteral("Promoção"),
         QStringLiteral("Cliente +"), QStringLiteral("Estoque"), QStringLiteral("Etiq.")},
        0, {110, 330, 130, 80, 80, 80, 80, 80, 40});
    v->addWidget(grid_pesquisa, 1);

    auto* rodape = new QHBoxLayout;
    Check4 = controle<QCheckBox>(Frame5, QStringLiteral("Check4"), QStringLiteral("Todos"));
    rodape->addWidget(Check4);
    rodape->addWidget(new QLabel(QStringLiteral("Duplo clique para alterar ou excluir")));
    rodape->addWidget(new QLabel(QStringLiteral("Clique no nome da coluna para ordenar")));
    rodape->addStretch(1);
    v->addLayout(rodape);
    Frame5->hide();
}

void Form_Produtos::construirFrame6() {
    Shape3 = controle<QFrame>(this, QStringLiteral("Shape3"));
    Shape3->setFrameShape(QFrame::Box);
    Shape3->hide();
    Frame6 = controle<QFrame>(this, QStringLiteral("Frame6"));
    Frame6->setFrameShape(QFrame::Box);
    Frame6->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(Frame6);
    v->addWidget(new QLabel(QStringLiteral("Escolha um dos motivos abaixo")));
    Combo5 = controle<QComboBox>(Frame6, QStringLiteral("Combo5"));
    v->addWidget(Combo5);
    auto* sentido = new QHBoxLayout;
    Option2 =
        controle<QRadioButton>(Frame6, QStringLiteral("Option2"), QStringLiteral("A&créscimo"));
    Option3 = controle<QRadioButton>(Frame6, QStringLiteral("Option3"), QStringLiteral("Red&ução"));
    sentido->addWidget(Option2);
    sentido->addWidget(Option3);
    v->addLayout(sentido);
    Text3 = controle<QLineEdit>(Frame6, QStringLiteral("Text3"));
    v->addWidget(Text3);
    auto* botoes = new QHBoxLayout;
    Command4 = controle<QPushButton>(Frame6, QStringLiteral("Command4"), QStringLiteral("&Ok"));
    Command3 =
        controle<QPushButton>(Frame6, QStringLiteral("Command3"), QStringLiteral("&Cancelar"));
    for (QPushButton* b : {Command4, Command3}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    Frame6->hide();
}

int Form_Produtos::pixels(int twips) {
    // Twelve twips to the pixel: the design's fifteen leave today's fonts no room.
    return twips / 12;
}

void Form_Produtos::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    posicionarFrame5();
}

void Form_Produtos::posicionarFrame5() {
    // The look-up frame covers the record in Search mode, down to the button row, whose
    // "E&tiqueta", "&Excel", "&Novo" and "&Sair" serve the look-up and stay within the mouse's
    // reach.
    if (!Frame5 || !Command1[0]) return;
    const int topo = pixels(30);
    const int botoes = Command1[0]->mapTo(this, QPoint(0, 0)).y() - pixels(30);
    Frame5->setGeometry(pixels(75), topo, width() - 2 * pixels(75), std::max(0, botoes - topo));
}

void Form_Produtos::definirLargura(int twips) {
    largura_twips_ = twips;
    resize(pixels(twips), height());
}

void Form_Produtos::AjustaPosicao() {
    centralizarNaTela(*this);
}

} // namespace kv
