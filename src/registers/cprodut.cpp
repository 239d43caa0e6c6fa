#include "registers/cprodut.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/fonte_fixa.h"
#include "platform/janela_na_tela.h"
#include "platform/money.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "platform/printers.h"
#include "platform/quantity.h"
#include "platform/window_registry.h"
#include "product/ficha_interno.h"
#include "product/ficha_produto.h"
#include "product/schema.h"
#include "registers/Form_Produtos.h"
#include "registers/cadastros.h"
#include "registers/reativacao.h"
#include "startup/Estoque.h"
#include "startup/app.h"
#include "startup/preferences.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

const QString kJanelaCprodut = QStringLiteral("cprodut");
const QString kTituloCprodut = QString::fromLatin1(kTituloPellaro);

const QColor kAmareloCprodut(0xFF, 0xFF, 0x00);
const QColor kVermelhoCprodut(0xFF, 0x00, 0x00);
const QColor kBrancoCprodut(0xFF, 0xFF, 0xFF);
const QColor kPreto(0x00, 0x00, 0x00);
const QColor kCianoCprodut(0x00, 0xFF, 0xFF);

// The boxes the record uses; the others exist only to keep the indexes.
constexpr int kCaixasUsadas[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                 11, 12, 13, 14, 15, 16, 18, 19, 24, 27};

void pintarCprodut(QWidget* w, const QColor& fundo, const QColor& texto = kPreto) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, fundo);
    p.setColor(QPalette::Button, fundo);
    p.setColor(QPalette::Text, texto);
    w->setPalette(p);
}

// The units the unit list offers: the ones the save takes, up to the first empty one.
QStringList unidadesDaLista(const RunState& s) {
    QStringList unidades;
    for (const QString& u : s.unidades_validas) {
        if (u.isEmpty()) break;
        unidades << u;
    }
    return unidades;
}

QString formatar(Money m) {
    return m.rounded(2).toString(2);
}

// The first row of the default product taxes: PIS, COFINS, IPI, CFOP, GENERO, CEST, NCM.
QStringList impostosDaTabela(Database& db) {
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT PIS, COFINS, IPI, CFOP, GENERO, CEST, NCM FROM IMPOSTOS ORDER BY ID LIMIT 1"));
    if (!proximaLinha(q)) return {};
    QStringList v;
    for (int i = 0; i < 7; ++i)
        v << q.value(i).toString();
    return v;
}

// The tax-situation entries: "SEQUENCIA=DESCRICAO " of the first 12 rows with a description.
QStringList entradasAliquota(Database& db) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT SEQUENCIA, DESCRICAO FROM ALIQUOTA ORDER BY SEQUENCIA LIMIT 12"));
    QStringList entradas;
    while (proximaLinha(q)) {
        const QString descricao = q.value(1).toString().trimmed();
        if (!descricao.isEmpty())
            entradas << q.value(0).toString().trimmed() + QLatin1Char('=') + descricao +
                            QLatin1Char(' ');
    }
    return entradas;
}

} // namespace

cprodut::cprodut(App& app, EtiquetasServico& etiquetas, QWidget* parent)
    : QWidget(parent), app_(app), etiquetas_(etiquetas),
      retorno_(new RetornoJanela(*this, [this] { Form_Activate(); })) {
    setObjectName(kJanelaCprodut);
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    construirTela();
    ligarEventos();
    Form_Load();
}

cprodut::~cprodut() = default;

// --- Layout -----------------------------------------------------------------------------------

void cprodut::construirTela() {
    auto* v = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(construirCadastro(), QStringLiteral("Cadastro"));
    SSTab1->addTab(construirNcm(), QStringLiteral("NCM"));
    SSTab1->addTab(new QWidget(SSTab1), QStringLiteral("Vago"));
    v->addWidget(SSTab1);
    construirFrame2();
}

QWidget* cprodut::construirCadastro() {
    auto* aba = new QWidget(this);
    auto* v = new QVBoxLayout(aba);
    auto* g = new QGridLayout;
    v->addLayout(g);
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i) {
        Text1[i] = new QLineEdit(aba);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[i]->hide();
    }
    auto rotulo = [aba](const char* texto) { return new QLabel(QString::fromUtf8(texto), aba); };
    auto caixa = [&](int linha, int coluna, const char* texto, QWidget* w, int largura = 1) {
        QLabel* l = rotulo(texto);
        g->addWidget(l, linha, coluna);
        g->addWidget(w, linha, coluna + 1, 1, largura);
        w->show();
        return l;
    };
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(Text1[0]);
    codigo->addWidget(Text1[1]);
    Text1[0]->show();
    Text1[1]->show();
    // The check digit's box, narrow beside the code but wide enough to read what it holds.
    Text1[1]->setFixedWidth(larguraParaTexto(*Text1[1], QStringLiteral("0000")));
    g->addWidget(rotulo("Código..............."), 0, 0);
    g->addLayout(codigo, 0, 1);
    Text1[0]->setToolTip(QStringLiteral("Digite o código completo"));
    // The box takes the last digit of a code of 7 to 13 digits for its check digit, where the
    // product record takes 12 digits as the code alone: the screen says which it expects.
    g->addWidget(rotulo("com o dígito verificador (o último número)"), 0, 2, 1, 2);
    caixa(1, 0, "Descrição...........", Text1[2], 3);
    Text1[2]->setToolTip(QStringLiteral("Máx. de 40 dígitos"));
    Label5 = new QLabel(aba);
    Label5->setObjectName(QStringLiteral("Label5"));
    g->addWidget(Label5, 1, 5);
    for (int i = 0; i < 2; ++i) {
        Combo1[i] = new QComboBox(aba);
        Combo1[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    }
    Combo1[0]->setToolTip(QStringLiteral("Escolha um fornecedor"));
    Combo1[1]->setToolTip(QStringLiteral("Selecione o grupo ou departamento"));
    caixa(2, 0, "Fornecedor..........", Combo1[0], 3);
    caixa(3, 0, "Grupo..................", Combo1[1], 3);
    Text1[3]->hide();
    Text1[4]->hide();
    Combo2 = new QComboBox(aba);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo4 = new QComboBox(aba);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo4->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    caixa(4, 0, "Unidade................", Text1[5]);
    g->addWidget(Combo2, 4, 2);
    caixa(4, 3, "S.Trib.", Text1[6]);
    g->addWidget(Combo4, 4, 5);
    caixa(5, 0, "Estoque Atual.....", Text1[7]);
    caixa(5, 3, "Estoque Mínimo.....", Text1[8]);
    caixa(6, 0, "Ult.Preço Custo..", Text1[9]);
    caixa(6, 3, "Preço Venda.........", Text1[10]);
    caixa(7, 0, "D.Abreviada", Text1[11]);
    Label6 = new QLabel(aba);
    Label6->setObjectName(QStringLiteral("Label6"));
    g->addWidget(Label6, 7, 2);
    caixa(7, 3, "% Lucro............", Text1[12]);
    caixa(8, 0, "Dias Validade....", Text1[13]);
    Label_salao_deposito[0] = caixa(8, 3, "Quant. no Salão....", Text1[14]);
    Label_salao_deposito[1] = caixa(9, 0, "Quant. Depósito.", Text1[15]);
    caixa(9, 3, "NºRg.Fab.(S.I.F.)", Text1[24]);
    caixa(10, 0, "Obs.......................", Text1[16], 3);
    Label_cliente_mais = caixa(11, 0, "Cliente +", Text1[27]);
    Text1[27]->setToolTip(QStringLiteral("Somente o valor ou percentual"));
    Text11 = new QLineEdit(QStringLiteral("0"), aba);
    Text11->setObjectName(QStringLiteral("Text11"));
    Text11->setToolTip(QStringLiteral("0 = Liberado"));
    caixa(11, 3, "Qt. Máxima...........", Text11);
    Check1 = new QCheckBox(QStringLiteral("&Usar etiqueta para fatiados (grande)"), aba);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check6 = new QCheckBox(QStringLiteral("Pede Supervisor no pdv"), aba);
    Check6->setObjectName(QStringLiteral("Check6"));
    g->addWidget(Check1, 12, 0, 1, 3);
    g->addWidget(Check6, 12, 3, 1, 3);

    // NCM button with the two rates beside it.
    Command25 = new QPushButton(QStringLiteral("NCM"), aba);
    Command25->setObjectName(QStringLiteral("Command25"));
    auto* ncm = new QHBoxLayout;
    ncm->addWidget(Command25);
    ncm->addWidget(Text1[18]);
    ncm->addWidget(Text1[19]);
    Text1[18]->show();
    Text1[19]->show();
    Text1[18]->setReadOnly(true);
    Text1[19]->setReadOnly(true);
    g->addLayout(ncm, 13, 0, 1, 3);

    auto* lado = new QHBoxLayout;
    v->addLayout(lado);
    auto* impostos = new QVBoxLayout;
    impostos->addWidget(rotulo("Impostos ->"));
    GRID_IMPOSTO = criarGrade(aba, QStringLiteral("GRID_IMPOSTO"),
                              {QString(), QString(), QString()}, 6, {60, 90, 90});
    const char* nomes[] = {"PIS", "COFINS", "IPI", "CFOP", "CST/CSOSN", "NCM"};
    for (int r = 1; r <= 6; ++r)
        GRID_IMPOSTO->setText(r, 1, QString::fromLatin1(nomes[r - 1]));
    GRID_IMPOSTO->setEditable(true);
    GRID_IMPOSTO->setColLocked(1, true);
    impostos->addWidget(GRID_IMPOSTO);
    lado->addLayout(impostos);
    GRID_PRECOS_ESPECIAIS = criarGrade(
        aba, QStringLiteral("GRID_PRECOS_ESPECIAIS"),
        {QStringLiteral("Vendido como"), QStringLiteral("Preço"), QStringLiteral("Qtd.")}, 10,
        {120, 60, 50});
    GRID_PRECOS_ESPECIAIS->setEditable(true);
    lado->addWidget(GRID_PRECOS_ESPECIAIS);
    grid3 =
        criarGrade(aba, QStringLiteral("grid3"),
                   {QStringLiteral("Custo"), QStringLiteral("Venda"), QStringLiteral("% Margem")},
                   1, {60, 60, 60});
    grid3->setEditable(false);
    lado->addWidget(grid3);
    auto* sazon = new QVBoxLayout;
    sazon->addWidget(rotulo("Sazonalidade"));
    List4 = new QListWidget(aba);
    List4->setObjectName(QStringLiteral("List4"));
    List4->setSelectionMode(QAbstractItemView::MultiSelection);
    sazon->addWidget(List4);
    Text7[0] = new QLineEdit(aba);
    Text7[0]->setObjectName(QStringLiteral("Text7(0)"));
    Text7[0]->hide();
    lado->addLayout(sazon);
    auto* vazios = new QVBoxLayout;
    vazios->addWidget(rotulo("Max>"));
    Text2 = new QLineEdit(aba);
    Text2->setObjectName(QStringLiteral("Text2"));
    vazios->addWidget(Text2);
    vazios->addWidget(rotulo("Cód.Vazios"));
    List2 = new QListWidget(aba);
    List2->setObjectName(QStringLiteral("List2"));
    vazios->addWidget(List2);
    lado->addLayout(vazios);

    auto* botoes = new QHBoxLayout;
    const char* titulos[] = {"&Gravar", "&Sair", "&Imp.Etiq.Gôndola e Gravar", "Produto &Composto"};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(titulos[i]), aba);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        botoes->addWidget(Command1[i]);
    }
    Check2 = new QCheckBox(QStringLiteral("Sem estatística é mais rápido"), aba);
    Check2->setObjectName(QStringLiteral("Check2"));
    botoes->addWidget(Check2);
    Combo3 = new QComboBox(aba);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    botoes->addWidget(Combo3);
    v->addLayout(botoes);

    const char* cabecalhos[] = {
        "     Código+DV   Descrição do Produto                        Custo     Venda  % Lucro",
        " Descrição do Produto                        Código          Custo     Venda  % Lucro"};
    for (int i = 0; i < 2; ++i) {
        Label2[i] = new QLabel(QString::fromUtf8(cabecalhos[i]), aba);
        Label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        List1[i] = new QListView(aba);
        List1[i]->setObjectName(QStringLiteral("List1(%1)").arg(i));
        List1[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        const QFont fixa = fonteFixa();
        List1[i]->setFont(fixa);
        List1[i]->setUniformItemSizes(true);
        Label2[i]->setFont(fixa);
        v->addWidget(Label2[i]);
        v->addWidget(List1[i]);
    }
    return aba;
}

QWidget* cprodut::construirNcm() {
    auto* aba = new QWidget(this);
    auto* v = new QVBoxLayout(aba);
    v->addWidget(new QLabel(QStringLiteral("BUSCADOR DE NCM"), aba));
    v->addWidget(new QLabel(QStringLiteral("Escreva aqui:"), aba));
    Text15 = new QLineEdit(aba);
    Text15->setObjectName(QStringLiteral("Text15"));
    v->addWidget(Text15);
    List7 = new QListWidget(aba);
    List7->setObjectName(QStringLiteral("List7"));
    List7->setSortingEnabled(true);
    v->addWidget(List7);
    auto* botoes = new QHBoxLayout;
    Command26[0] = new QPushButton(QStringLiteral("Desistir"), aba);
    Command26[1] = new QPushButton(QStringLiteral("OK"), aba);
    for (int i = 0; i < 2; ++i) {
        Command26[i]->setObjectName(QStringLiteral("Command26(%1)").arg(i));
        botoes->addWidget(Command26[i]);
    }
    v->addLayout(botoes);
    return aba;
}

void cprodut::construirFrame2() {
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::Box);
    Frame2->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(Frame2);
    auto* Label3 = new QLabel(
        QStringLiteral("Basta colocar a quantidade desejada para compor este produto."), Frame2);
    Label3->setObjectName(QStringLiteral("Label3"));
    v->addWidget(Label3);
    v->addWidget(
        new QLabel(QStringLiteral("Para ordenar, clique no título da coluna desejada."), Frame2));
    auto* pesquisa = new QHBoxLayout;
    GRID500 = criarGrade(Frame2, QStringLiteral("GRID500"), {QString(), QString(), QString()}, 1,
                         {110, 300, 60});
    GRID500->setEditable(true);
    GRID500->setFixedHeight(48);
    pesquisa->addWidget(GRID500);
    pesquisa->addWidget(new QLabel(QStringLiteral("<-Pesquise aqui"), Frame2));
    v->addLayout(pesquisa);
    grid_compor = criarGrade(
        Frame2, QStringLiteral("grid_compor"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Quantidade")}, 0,
        {110, 300, 60});
    grid_compor->setEditable(true);
    grid_compor->setColLocked(1, true);
    grid_compor->setColLocked(2, true);
    // Hidden: the product's code as stored. "Código" glues the check digit on, so a code shorter
    // than 12 digits cannot be read back from it.
    grid_compor->setMaxCols(kCodigoComponente);
    grid_compor->setColLocked(kCodigoComponente, true);
    grid_compor->setColHidden(kCodigoComponente, true);
    v->addWidget(grid_compor);
    auto* botoes = new QHBoxLayout;
    Command33[0] = new QPushButton(QStringLiteral("Gravar TUDO e sair"), Frame2);
    Command33[1] = new QPushButton(QStringLiteral("Sair sem gravar"), Frame2);
    for (int i = 0; i < 2; ++i) {
        Command33[i]->setObjectName(QStringLiteral("Command33(%1)").arg(i));
        botoes->addWidget(Command33[i]);
    }
    v->addLayout(botoes);
    Frame2->hide();
}

void cprodut::definirAltura(int twips) {
    const bool lista = twips == 7155;
    for (int i = 0; i < 2; ++i) {
        List1[i]->setVisible(lista && lista_visivel_ == i);
        Label2[i]->setVisible(lista && lista_visivel_ == i);
    }
    resize(width() > 100 ? width() : Form_Produtos::pixels(11000), Form_Produtos::pixels(twips));
}

// --- Events -----------------------------------------------------------------------------------

void cprodut::ligarEventos() {
    for (int i : kCaixasUsadas)
        Text1[i]->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(Combo1[0]), static_cast<QWidget*>(Combo1[1]),
                       static_cast<QWidget*>(GRID_IMPOSTO), static_cast<QWidget*>(List4),
                       static_cast<QWidget*>(Text2)})
        w->installEventFilter(this);
    for (int i = 0; i < static_cast<int>(Command1.size()); ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    for (int i = 0; i < 2; ++i) {
        connect(Combo1[i], &QComboBox::activated, this, [this, i] { sairLista(i); });
    }
    connect(Combo2, &QComboBox::activated, this,
            [this] { Text1[5]->setText(Combo2->currentText()); });
    connect(Combo4, &QComboBox::activated, this,
            [this] { Text1[6]->setText(Combo4->currentText().section(QLatin1Char('='), 0, 0)); });
    ligarEventosPaineis();
}

void cprodut::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!evento->spontaneous()) Form_Activate();
}

void cprodut::avisar(const QString& texto, Dialogs::Icon icone) {
    const auto guarda = retorno_->emDialogo();
    app_.dialogs().message({texto, kTituloCprodut, icone, Dialogs::Buttons::Ok, {}});
}

bool cprodut::perguntar(const QString& texto) {
    const auto guarda = retorno_->emDialogo();
    return app_.dialogs().ask(texto, kTituloCprodut, Dialogs::Icon::Critical, Dialogs::Answer::No);
}

bool cprodut::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        // Focus that comes and goes with the window's activation, a list's pop-up or the window
        // moving it itself is no operator entering or leaving a box.
        if (movendo_foco_ || !focoDoOperador(evento)) return QWidget::eventFilter(objeto, evento);
    }
    for (int i : kCaixasUsadas) {
        if (objeto != Text1[i]) continue;
        if (tipo == QEvent::FocusIn) entrarCaixa(i);
        if (tipo == QEvent::FocusOut) sairCaixa(i);
        if (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease)
            return teclaCaixa(i, static_cast<QKeyEvent*>(evento));
        return QWidget::eventFilter(objeto, evento);
    }
    if ((objeto == Combo1[0] || objeto == Combo1[1]) && tipo == QEvent::FocusOut)
        sairLista(objeto == Combo1[0] ? 0 : 1);
    if (objeto == Text2 && tipo == QEvent::FocusOut) {
        // A limit that is no count is not kept: the operator mends it in its box.
        if (const std::optional<int> limite = limiteVazios()) {
            try {
                gravar_padronizacao(app_, QStringLiteral("NUM_VAZIOS"), QString::number(*limite));
            } catch (const DbError& e) {
                avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
            }
        } else {
            irPara(Text2);
        }
    }
    if (objeto == GRID_IMPOSTO && tipo == QEvent::FocusIn) GRID_IMPOSTO->setActiveCell(1, 2);
    if (objeto == List4 && (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut))
        pintarCprodut(List4, tipo == QEvent::FocusIn ? kAmareloCprodut : kBrancoCprodut);
    return QWidget::eventFilter(objeto, evento);
}

void cprodut::irPara(QWidget* w) {
    {
        const QScopedValueRollback<bool> guarda(movendo_foco_, true);
        w->setFocus(Qt::OtherFocusReason);
    }
    for (int i : kCaixasUsadas)
        if (w == Text1[i]) entrarCaixa(i);
}

// --- Opening ----------------------------------------------------------------------------------

void cprodut::registrarErroCarga(const QString& erro) {
    QFile log(app_.paths().resolve(QStringLiteral("c:\\tvl\\erro_log_brindo.txt")));
    if (!log.open(QIODevice::Append)) return;
    log.write(
        (app_.clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + erro).toLatin1() +
        "\r\n");
}

void cprodut::Form_Load() {
    RunState& s = app_.state;
    Database& db = app_.mercado();
    // From the menu the operator types the code: a code left by an earlier search is not his.
    if (!s.cadastro_pelo_menu.isEmpty()) s.codigo_novo_produto.clear();
    try {
        const bool dividido = app_.item(28) == QLatin1String("S");
        for (QWidget* w : {static_cast<QWidget*>(Text1[14]), static_cast<QWidget*>(Text1[15]),
                           static_cast<QWidget*>(Label_salao_deposito[0]),
                           static_cast<QWidget*>(Label_salao_deposito[1])})
            w->setVisible(dividido);
        // A count beyond what the list can show would keep the window from opening: the
        // default takes its place, as for one below 1.
        Text2->setText(QString::number(ler_contagem_padronizacao(
            app_.mercado(), QStringLiteral("NUM_VAZIOS"), s.nome_operador, 50)));
    } catch (const DbError& e) {
        registrarErroCarga(e.message());
    }
    acabou_de_gravar_ = false;
    // The stock window's caption timer rests while products are registered (back on at close).
    if (auto* estoque = qobject_cast<Estoque*>(app_.windows().loaded(QStringLiteral("Estoque"))))
        estoque->Timer1->stop();
    GRID_PRECOS_ESPECIAIS->setVisible(app_.state.itemSim(12));

    // Printers as "device ON port"; the label printer of TERMICA.DAD chosen.
    Impressoras& impressoras = app_.impressoras();
    for (const QString& nome : impressoras.disponiveis())
        Combo3->addItem(nome + QStringLiteral(" ON ") + impressoras.porta(nome));
    const QStringList termica =
        readTextFile(app_.paths().resolve(QStringLiteral("C:\\TVL\\TERMICA.DAD")));
    if (!termica.isEmpty()) Combo3->setCurrentIndex(Combo3->findText(termica.first()));

    try {
        if (app_.item(36).trimmed() == QLatin1String("S")) preencherPrecosEspeciais();
        const QStringList aliquotas = entradasAliquota(db);
        Combo4->addItems(aliquotas);
        Text1[6]->setToolTip(aliquotas.join(QString()));
        carregarSazonalidades();
    } catch (const DbError& e) {
        avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
    }
    Text1[11]->setToolTip(QStringLiteral("Máx. de %1 dígitos").arg(s.tamanho_max_codigo));
    const QStringList unidades = unidadesDaLista(s);
    Combo2->addItems(unidades);
    Text1[5]->setToolTip(unidades.join(QStringLiteral(", ")));
}

void cprodut::tamanhosMaximos() {
    const QStringList& colunas = colunasProdutos();
    for (int i = 0; i < 12; ++i) {
        const int tamanho = tamanhoColuna(QStringLiteral("PRODUTOS"), colunas.value(i));
        Text1[i]->setMaxLength(i == 3 || i == 4 ? 250 : (tamanho > 0 ? tamanho : 32767));
    }
    const int lucro = tamanhoColuna(QStringLiteral("PRODUTOS"), colunas.value(18));
    Text1[12]->setMaxLength(lucro > 0 ? lucro : 32767);
    Text1[1]->setMaxLength(40);
    Text1[11]->setMaxLength(app_.state.tamanho_max_codigo);
    Text1[7]->setMaxLength(15);
    Text1[0]->setMaxLength(13);
}

void cprodut::Form_Activate() {
    RunState& s = app_.state;
    s.flag_ncm = 0;
    {
        const QSignalBlocker bloqueio(Check2);
        QString marcado;
        try {
            marcado = ler_padronizacao(app_, kChaveCheck2Cprodut);
            // Earlier versions kept the box under "/Check2cprodut": taken over once.
            if (marcado.isNull()) {
                marcado = ler_padronizacao(app_, QStringLiteral("/Check2") + kJanelaCprodut);
                if (!marcado.isNull()) gravar_padronizacao(app_, kChaveCheck2Cprodut, marcado);
            }
        } catch (const DbError&) {
        }
        Check2->setChecked(valorNumerico(marcado) != 0);
    }
    const bool dividido = app_.item(28) != QLatin1String("N");
    for (int i : {14, 15}) {
        Text1[i]->setEnabled(dividido);
        pintarCprodut(Text1[i], dividido ? kBrancoCprodut : kCianoCprodut);
    }
    tamanhosMaximos();
    for (int i : {0, 2, 3})
        Command1[i]->setEnabled(false);
    Command1[2]->setVisible(!app_.item(29).trimmed().isEmpty());
    LERCOMBO();
    if (!Check2->isChecked()) {
        lista_visivel_ = 0;
        definirAltura(7155);
        listagem();
    } else {
        definirAltura(5820);
    }
    // A product being typed keeps its tax cells; a new one starts from the defaults.
    if (Text1[0]->text().trimmed().isEmpty()) impostosPadrao();
    const bool clienteMais = app_.item(104).toUpper() == QLatin1String("S");
    Text1[27]->setVisible(clienteMais);
    Label_cliente_mais->setVisible(clienteMais);

    // The first activation takes the code handed by the opener and checks it at once.
    const bool primeira = primeira_ativacao_;
    primeira_ativacao_ = false;
    if (primeira &&
        (!s.codigo_novo_produto.trimmed().isEmpty() || !Text1[0]->text().trimmed().isEmpty())) {
        QString entregue = s.codigo_novo_produto.trimmed();
        s.codigo_novo_produto.clear();
        if (entregue.isEmpty()) entregue = Text1[0]->text().trimmed();
        {
            const QScopedValueRollback<bool> guarda(movendo_foco_, true);
            Text1[0]->setFocus(Qt::OtherFocusReason);
        }
        Text1[0]->setText(entregue);
        sairCaixa(0);
        return;
    }
    irPara(Text1[0]->text().trimmed().isEmpty() ? Text1[0] : Text1[2]);
}

void cprodut::impostosPadrao() {
    QStringList v;
    try {
        v = impostosDaTabela(app_.mercado());
    } catch (const DbError& e) {
        registrarErroCarga(e.message());
    }
    if (v.isEmpty()) return;
    // PIS, COFINS, IPI, CFOP, GENERO in rows 1 to 5; CEST beside GENERO; NCM in row 6.
    for (int r = 1; r <= 5; ++r)
        GRID_IMPOSTO->setText(r, 2, v[r - 1]);
    GRID_IMPOSTO->setText(5, 3, v[5]);
    GRID_IMPOSTO->setText(6, 2, v[6]);
}

void cprodut::LERCOMBO() {
    Database& db = app_.mercado();
    QStringList fornecedores, grupos;
    try {
        fornecedores = db.textos(QStringLiteral("SELECT FANTASIA FROM FORNECEDORES ORDER BY ") +
                                 ordemTexto(QStringLiteral("FANTASIA")));
        grupos = db.textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS ORDER BY ") +
                           ordemTexto(QStringLiteral("DESCRICAO")));
    } catch (const DbError& e) {
        avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
    }
    const QSignalBlocker b0(Combo1[0]), b1(Combo1[1]), b2(Combo2);
    // A return to the window keeps what the operator chose; an entry no longer listed leaves
    // its list unchosen, to be chosen again, rather than another entry taken for it.
    const auto escolher = [](QComboBox* lista, const QString& antes) {
        lista->setCurrentIndex(
            antes.isEmpty() ? (lista->count() > 0 ? 0 : -1)
                            : lista->findText(antes, Qt::MatchExactly | Qt::MatchCaseSensitive));
    };
    const QString fornecedorEscolhido = Combo1[0]->currentText();
    const QString grupoEscolhido = Combo1[1]->currentText();
    Combo1[0]->clear();
    Combo1[0]->addItems(fornecedores);
    Combo1[0]->setEnabled(true);
    Combo1[1]->clear();
    Combo1[1]->addItems(grupos);
    escolher(Combo1[0], fornecedorEscolhido);
    if (app_.state.retorno_cadastro == 1) {
        // The invoice's supplier, from the typed-invoice window's supplier box.
        QString nota;
        if (QWidget* nfentr = app_.windows().loaded(QStringLiteral("NFENTR")))
            if (auto* caixa = nfentr->findChild<QLineEdit*>(QStringLiteral("Text1(1)")))
                nota = caixa->text();
        const int i = nota.isEmpty() ? -1 : Combo1[0]->findText(nota, Qt::MatchExactly);
        if (i >= 0) {
            Combo1[0]->setCurrentIndex(i);
            Text1[3]->setText(nota);
            Combo1[0]->setEnabled(false);
        } else if (fornecedorEscolhido.isEmpty()) {
            // An invoice supplier the list lacks: none chosen until the operator picks one.
            Combo1[0]->setCurrentIndex(-1);
        }
    }
    escolher(Combo1[1], grupoEscolhido);
    Combo2->clear();
    Combo2->addItems(unidadesDaLista(app_.state));
    Combo2->setCurrentIndex(0);
    caixasDasListas();
}

void cprodut::caixasDasListas() {
    // The supplier and group boxes hold what their lists show, so that the save buttons follow
    // the screen: a list left as it stands counts as chosen.
    for (int i : {0, 1})
        Text1[3 + i]->setText(Combo1[i]->currentText());
}

void cprodut::preencherDescricao(const QString& descricao) {
    Text1[2]->setText(descricao.trimmed().left(Text1[2]->maxLength()));
}

// --- Clear ------------------------------------------------------------------------------------

void cprodut::LIMPAR() {
    RunState& s = app_.state;
    for (int i = 0; i < 12; ++i)
        Text1[i]->clear();
    for (int i : {12, 16, 14, 15, 24, 18, 19})
        Text1[i]->clear();
    Text7[0]->clear();
    tamanhosMaximos();
    {
        const QSignalBlocker bloqueio(List4);
        List4->clearSelection();
    }
    Check1->setChecked(false);
    Check6->setChecked(false);
    s.modo_pesquisa = 0;
    for (int i : {0, 2, 3})
        Command1[i]->setEnabled(false);
    caixasDasListas();
    // The tax cells start again from the store's defaults (never a placeholder as the CEST).
    for (int r = 1; r <= 6; ++r)
        GRID_IMPOSTO->setText(r, 2, QString());
    GRID_IMPOSTO->setText(5, 3, QString());
    impostosPadrao();
    kit_.reset();
    corCodigo(false);
    acabou_de_gravar_ = false;
}

// --- Buttons ----------------------------------------------------------------------------------

void cprodut::Command1_Click(int indice) {
    RunState& s = app_.state;
    switch (indice) {
    case 0: {
        if (!gravar()) return;
        acabou_de_gravar_ = true;
        if (!Check2->isChecked()) {
            if (!pular_listagem_) listagem();
            pular_listagem_ = false;
        }
        if (s.retorno_cadastro == 1 || s.cadastro_pelo_produto == 1) {
            fechar();
            return;
        }
        LIMPAR();
        irPara(Text1[0]);
        return;
    }
    case 1:
        s.retorno_cadastro = 11;
        fechar();
        return;
    case 2: {
        const EtiquetaTela tela = telaEtiqueta();
        if (!gravar()) return;
        acabou_de_gravar_ = true;
        if (!app_.item(29).trimmed().isEmpty()) {
            PedidoEtiqueta pedido;
            pedido.janela = PedidoEtiqueta::Janela::cprodut;
            pedido.botao = PedidoEtiqueta::Botao::EtiqM;
            pedido.tela = tela;
            const auto guarda = retorno_->emDialogo();
            etiquetas_.imprimir(pedido);
        }
        LIMPAR();
        irPara(Text1[0]);
        return;
    }
    case 3:
        Command3_Click();
        return;
    default:
        return;
    }
}

NovoProduto cprodut::lerCampos() const {
    NovoProduto p;
    p.cod_produto = Text1[0]->text();
    p.digito = Text1[1]->text();
    p.descricao = Text1[2]->text();
    p.fornecedor = Text1[3]->text();
    p.grupo = Text1[4]->text();
    p.unidade = Text1[5]->text();
    p.situacao_tributaria = Text1[6]->text();
    p.estoque_atual = Text1[7]->text();
    p.estoque_minimo = Text1[8]->text();
    p.preco_compra = Text1[9]->text();
    p.preco_venda = Text1[10]->text();
    p.descricao_abreviada = Text1[11]->text();
    p.percentual_lucro = Text1[12]->text();
    p.validade = Text1[13]->text();
    p.salao = Text1[14]->text();
    p.deposito = Text1[15]->text();
    p.aplicacao = Text1[16]->text();
    p.sif = Text1[24]->text();
    p.cliente_mais = Text1[27]->text();
    p.qt_maxima = Text11->text();
    p.etiqueta_grande = Check1->isChecked();
    p.pede_supervisor = Check6->isChecked();
    p.sazonalidade = Text7[0]->text().trimmed();
    p.pis = GRID_IMPOSTO->text(1, 2);
    p.cofins = GRID_IMPOSTO->text(2, 2);
    p.ipi = GRID_IMPOSTO->text(3, 2);
    p.cfop = GRID_IMPOSTO->text(4, 2);
    p.genero = GRID_IMPOSTO->text(5, 2);
    p.cest = GRID_IMPOSTO->text(5, 3);
    p.ncm = GRID_IMPOSTO->text(6, 2);
    p.precos_especiais = lerPrecosEspeciais();
    p.kit = kit_;
    return p;
}

EtiquetaTela cprodut::telaEtiqueta() const {
    EtiquetaTela t;
    t.codigo = Text1[0]->text();
    t.digito = Text1[1]->text();
    t.descricao = Text1[2]->text();
    t.unidade = Text1[5]->text();
    t.precoVenda = Text1[10]->text();
    t.clienteMais = Text1[27]->text();
    t.grande = Check1->isChecked();
    t.precosEspeciais = lerPrecosEspeciais();
    return t;
}

bool cprodut::gravar() {
    const NovoProduto p = lerCampos();
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        r = gravarNovoProduto(app_, p);
    }
    if (!r.ok) {
        // The boxes stay as typed so that the operator can try again.
        const auto guarda = retorno_->emDialogo();
        mostrarResultadoFicha(app_.dialogs(), r);
        return false;
    }
    if (app_.state.cadastro_pelo_menu.isEmpty())
        codigo_gravado_ = p.cod_produto.trimmed() + p.digito.trimmed();
    recomecarPrecosEspeciais();
    return true;
}

void cprodut::fechar() {
    close();
}

void cprodut::closeEvent(QCloseEvent* evento) {
    RunState& s = app_.state;
    s.retorno_cadastro = 11;
    // The opener takes the code saved here, or nothing when none was.
    if (s.cadastro_pelo_menu.isEmpty()) s.codigo_novo_produto = codigo_gravado_;
    if (auto* estoque = qobject_cast<Estoque*>(app_.windows().loaded(QStringLiteral("Estoque")))) {
        estoque->Timer1->start();
    }
    evento->accept();
    app_.windows().unload(kJanelaCprodut);
    app_.windows().show(QStringLiteral("Estoque"));
}

void cprodut::habilitarBotoes() {
    bool cheios = true;
    for (int i : {0, 1, 2, 3, 4})
        cheios = cheios && !Text1[i]->text().isEmpty();
    // An operator who may not change products never gets the save buttons.
    const bool pode = cheios && podeGravarFicha(app_.state);
    for (int i : {0, 2, 3})
        Command1[i]->setEnabled(pode);
}

// --- Boxes ------------------------------------------------------------------------------------

void cprodut::corCodigo(bool existente) {
    for (int i : {0, 1})
        pintarCprodut(Text1[i], existente ? kVermelhoCprodut : kBrancoCprodut,
                      existente ? kAmareloCprodut : kPreto);
}

void cprodut::entrarCaixa(int i) {
    RunState& s = app_.state;
    if (i == 0) {
        corCodigo(false);
        if (!codigo_livre_.isEmpty()) {
            Text1[0]->setText(codigo_livre_);
            codigo_livre_.clear();
            return;
        }
        Text1[0]->clear();
        Text1[1]->clear();
        codigos_vazios();
        if (!s.codigo_novo_produto.trimmed().isEmpty()) {
            Text1[0]->setText(s.codigo_novo_produto.trimmed());
            s.codigo_novo_produto.clear();
            sairCaixa(0);
            return;
        }
    }
    if (codigo_existente_) {
        codigo_existente_ = false;
    } else if (i == 0) {
        chave_lista_ = QStringLiteral("COD_PRODUTO");
    } else if (i == 2) {
        chave_lista_ = QStringLiteral("DESCRICAO");
    }
    if (i != 0 && i != 1) pintarCprodut(Text1[i], kAmareloCprodut);
    if (i == 7) somarLugares();
    if (i == 7 || i == 8 || i == 14 || i == 15) Text1[i]->selectAll();
    if (i == 6 || i == 5) {
        if (Text1[i]->text().isEmpty())
            Text1[i]->setText(i == 6 ? QStringLiteral("1") : QStringLiteral("UN"));
        contador_geral_ = 1;
    }
}

void cprodut::somarLugares() {
    // The stock is the sum of the two places only where the store keeps them apart, and only
    // once a place was typed: a stock typed with both places empty stays as typed (the save
    // refuses it unless it is 0). A place that is not a number is left for the save to refuse,
    // not summed.
    if (app_.item(28) != QLatin1String("S") ||
        (Text1[14]->text().trimmed().isEmpty() && Text1[15]->text().trimmed().isEmpty()))
        return;
    const NumeroDigitado salao =
        lerNumeroDigitado(Text1[14]->text(),
                          {QStringLiteral("Quant. no Salão"), TipoNumero::Quantidade, false, true});
    const NumeroDigitado deposito =
        lerNumeroDigitado(Text1[15]->text(),
                          {QStringLiteral("Quant. Depósito"), TipoNumero::Quantidade, false, true});
    if (salao.ok() && deposito.ok())
        Text1[7]->setText(QString::number(arredondarQuantidade(salao.valor + deposito.valor)));
}

void cprodut::sairCaixa(int i) {
    if (verificando_) return;
    QLineEdit* caixa = Text1[i];
    if (i == 0 && !codigoSomenteDigitos(caixa->text())) {
        avisar(QStringLiteral("ATENÇÃO, USE SOMENTE NÚMEROS."), Dialogs::Icon::Critical);
        caixa->clear();
        irPara(caixa);
        return;
    }
    if (i != 0 && i != 1) pintarCprodut(caixa, kBrancoCprodut);
    corCodigo(false);
    habilitarBotoes();
    if (i == 2) {
        if (!Check2->isChecked()) mostrarLista(1, false);
        Text1[11]->setText(caixa->text().left(Text1[11]->maxLength()));
    }
    switch (i) {
    case 0:
        if (!caixa->text().isEmpty()) verificarCodigo(caixa->text());
        break;
    case 2: {
        bool repetida = false;
        try {
            repetida =
                !caixa->text().isEmpty() && descricaoCadastrada(app_.mercado(), caixa->text());
        } catch (const DbError& e) {
            avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
        }
        if (repetida) {
            avisar(
                QStringLiteral("Este produto já está cadastrado escrito assim, digite DIFERENTE."),
                Dialogs::Icon::Warning);
            pular_listagem_ = true;
            caixa->selectAll();
            irPara(caixa);
        }
        break;
    }
    case 6: {
        if (!situacaoTributariaAceita(caixa->text())) {
            avisar(QString::fromUtf8(kSituacaoForaDaFaixa), Dialogs::Icon::Warning);
            caixa->clear();
            irPara(caixa);
        }
        break;
    }
    case 9: {
        const Money custo = valorCaixa(Text1[9]->text());
        const Money margem = valorCaixa(Text1[12]->text());
        if (custo > Money() && !margem.isZero())
            Text1[10]->setText(formatar(precoPorMarkup(custo, margem)));
        break;
    }
    case 10: {
        calcularGrid3();
        // A margin given follows the price, as the save stores it.
        const Money custo = valorCaixa(Text1[9]->text());
        const Money preco = valorCaixa(Text1[10]->text());
        if (!Text1[12]->text().trimmed().isEmpty() && !custo.isZero() && !preco.isZero())
            Text1[12]->setText(formatar(lucroPorPrecos(custo, preco)));
        break;
    }
    case 12:
        margem();
        break;
    case 14:
    case 15:
        // The stock box shows what the save stores: the two places added up.
        somarLugares();
        break;
    default:
        break;
    }
}

void cprodut::calcularGrid3() {
    const Money custo = valorCaixa(Text1[9]->text());
    const Money preco = valorCaixa(Text1[10]->text());
    grid3->setText(1, 1, formatar(custo));
    grid3->setText(1, 2, formatar(preco));
    if (preco.isZero()) return;
    const Money margem = (preco - custo).times(100).dividedBy(preco.toDoubleForRatio());
    grid3->setText(1, 3, formatar(margem));
    const bool negativa = margem < Money();
    grid3->setBackColor(1, 3, negativa ? kVermelhoCprodut : kBrancoCprodut);
    grid3->setForeColor(1, 3, negativa ? kBrancoCprodut : kPreto);
}

void cprodut::margem() {
    const Money preco = valorCaixa(Text1[10]->text());
    const Money custo = valorCaixa(Text1[9]->text());
    const Money m = valorCaixa(Text1[12]->text());
    if (!preco.isZero() && !custo.isZero()) {
        Text1[12]->setText(formatar(lucroPorPrecos(custo, preco)));
    } else if (!m.isZero() && preco.isZero() && !custo.isZero()) {
        Text1[10]->setText(formatar(precoPorMarkup(custo, m)));
    } else if (!m.isZero() && !preco.isZero() && custo.isZero()) {
        Text1[9]->setText(formatar(custoPorMarkup(preco, m)));
    }
}

void cprodut::verificarCodigo(const QString& digitado) {
    RunState& s = app_.state;
    const QScopedValueRollback<bool> guarda(verificando_, true);
    Database& db = app_.mercado();
    const QString codigo = codigoDoCadastro(digitado, app_.item(23));
    if (codigo.isEmpty()) {
        // One digit where item 23 counts none was all check digit: no code is left, and the
        // boxes stay empty for the code to be typed again.
        Text1[0]->clear();
        Text1[1]->clear();
        s.codigo_produto_atual.clear();
        irPara(Text1[0]);
        return;
    }
    if (valorInteiro(codigo) == 0) {
        // Entering the code box again empties it and its check digit, for the code to be typed
        // again.
        avisar(mensagemCodigoZero(digitado), Dialogs::Icon::Warning);
        s.codigo_produto_atual.clear();
        irPara(Text1[0]);
        habilitarBotoes();
        return;
    }
    if (!digitoConfere(digitado, app_.item(23))) {
        // A mistyped barcode would become a registered code with another digit than typed.
        avisar(QStringLiteral("O dígito verificador do código %1 não confere: o código %2 tem o "
                              "dígito %3. Confira o código digitado.")
                   .arg(digitado.trimmed(), codigo, digito_ean13(codigo)),
               Dialogs::Icon::Warning);
        s.codigo_produto_atual.clear();
        irPara(Text1[0]);
        habilitarBotoes();
        return;
    }
    try {
        if (const auto p = produtoCadastrado(db, codigo, s.tamanho_max_codigo)) {
            Text1[1]->setText(p->digito);
            if (!Check2->isChecked()) selecionarPorCodigo(codigo + p->digito.trimmed());
            avisar(QStringLiteral("Este produto ") + p->cod_produto + QLatin1Char('-') + p->digito +
                       QStringLiteral(" já está cadastrado, é ") + p->descricao,
                   Dialogs::Icon::Warning);
            LIMPAR();
            codigo_existente_ = true;
            irPara(Text1[0]);
            return;
        }
        if (ficha::desativado(db, codigo)) {
            if (perguntar(
                    QStringLiteral("Este produto está DESATIVADO!  Deseja ATIVÁ-LO agora?"))) {
                const ResultadoReativacao r = reativarProdutos(app_, {codigo}, true);
                if (!r.resultado.ok) {
                    const auto g = retorno_->emDialogo();
                    mostrarResultadoFicha(app_.dialogs(), r.resultado);
                } else if (!r.varios.isEmpty()) {
                    avisar(QStringLiteral("Este código tem mais de um produto desativado: escolha "
                                          "qual ativar na lista de produtos desativados."),
                           Dialogs::Icon::Warning);
                } else if (r.reativados.isEmpty()) {
                    // Brought back, or registered again, on another machine meanwhile.
                    avisar(r.jaReativados.isEmpty()
                               ? QString::fromUtf8(kReativacaoConflito) +
                                     r.conflitos.join(QStringLiteral(", "))
                               : QStringLiteral("Este produto já foi ativado em outra máquina."),
                           Dialogs::Icon::Warning);
                } else {
                    avisar(QStringLiteral("Pronto, este produto está ATIVADO."),
                           Dialogs::Icon::None);
                }
            }
            LIMPAR();
            irPara(Text1[0]);
            return;
        }
    } catch (const DbError& e) {
        avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
        return;
    }
    Text1[0]->setText(codigo);
    s.codigo_produto_atual = codigo;
    Text1[1]->setText(digito_ean13(codigo));
    habilitarBotoes();
    irPara(Text1[2]);
}

void cprodut::marcarCodigoExistente() {
    bool existe = false;
    try {
        existe = codigoCadastrado(app_.mercado(), Text1[0]->text(), app_.state.tamanho_max_codigo);
    } catch (const DbError&) {
        // The mark is a help while typing; the code check says what matters.
    }
    corCodigo(existe);
}

bool cprodut::teclaCaixa(int i, QKeyEvent* tecla) {
    const int k = tecla->key();
    if (tecla->type() == QEvent::KeyRelease) {
        if (i == 0 &&
            ((k >= Qt::Key_0 && k <= Qt::Key_9 && !(tecla->modifiers() & Qt::KeypadModifier)) ||
             k == Qt::Key_Backspace))
            marcarCodigoExistente();
        if (i == 2) {
            Label5->setText(QString::number(40 - Text1[2]->text().size()));
            if (!Check2->isChecked()) {
                mostrarLista(1, false);
                selecionarPorDescricao(Text1[2]->text());
            }
        }
        if (i == 11) Label6->setText(QString::number(20 - Text1[11]->text().size()));
        return false;
    }
    // Cost, price and "Cliente +" take a number only; Enter stays there.
    if (i == 9 || i == 10 || i == 27) {
        if (k == Qt::Key_Return || k == Qt::Key_Enter) return true;
        return filtrar_tecla_numerica(Text1[i], tecla, true);
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if ((k == Qt::Key_Down || k == Qt::Key_Up) && (i == 6 || i == 5)) {
        const int maximo =
            i == 6 ? 12 : std::clamp(static_cast<int>(unidadesDaLista(app_.state).size()), 1, 9);
        contador_geral_ = std::clamp(contador_geral_ + (k == Qt::Key_Down ? 1 : -1), 1, maximo);
        if (i == 6) {
            Text1[6]->setText(QString::number(contador_geral_));
        } else {
            Text1[5]->setText(app_.state.unidades_validas.value(contador_geral_ - 1));
        }
        return true;
    }
    if (k == Qt::Key_Down && (i == 0 || i == 2) && !Check2->isChecked()) {
        mostrarLista(i == 0 ? 0 : 1, true);
        return true;
    }
    return false;
}

void cprodut::sairLista(int indice) {
    Text1[3 + indice]->setText(Combo1[indice]->currentText());
    if (indice == 1 && !Combo1[0]->isEnabled()) Text1[3]->setText(Combo1[0]->currentText());
    habilitarBotoes();
}

} // namespace kv
