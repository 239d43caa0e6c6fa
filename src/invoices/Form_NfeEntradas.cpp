#include "invoices/Form_NfeEntradas.h"

#include "invoices/cabecalho_entrada.h"
#include "invoices/grade_simplificada.h"
#include "invoices/nota_trabalho.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "registers/cprodut.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <utility>

namespace kv {

namespace cs = col_simples;
namespace g = grade_simplificada;

namespace {

const QString kJanelaNfeEntradas = QStringLiteral("Form_NfeEntradas");
// The pick list's first entry, before the products.
const QString kCadastrarNovo = QStringLiteral("(Cadastrar um produto novo)");

QString tituloNfeEntradas() {
    return QString::fromLatin1(kTituloTorvaleQX);
}

// The header boxes that take digits and one decimal point only.
bool caixaNumerica(int index) {
    return index == 0 || index == 1 || index == 3;
}

} // namespace

Form_NfeEntradas::Form_NfeEntradas(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaNfeEntradas);
    setWindowTitle(QStringLiteral("Entradas de Notas "));
    // Never narrower than its controls ask, even for the held copies' list: labels stay apart.
    auto* raiz = new QVBoxLayout(this);

    // Supplier and header: frame "Dados da Nota".
    auto* dados = new QGroupBox(QStringLiteral("Dados da Nota"), this);
    auto* ld = new QGridLayout(dados);
    ld->addWidget(new QLabel(QStringLiteral("Selecionar Fornecedor"), dados), 0, 0);
    Text2 = new QLineEdit(dados);
    Text2->setObjectName(QStringLiteral("Text2"));
    ld->addWidget(Text2, 0, 1);
    const char* const buscas[2] = {"Razão Social", "Fantasia"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(QString::fromUtf8(buscas[i]), dados);
        Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        ld->addWidget(Option2[i], 0, 2 + i);
    }
    Option2[0]->setChecked(true);
    const char* const fornecedor[3] = {"CNJP/CPF", "Razão Social", "Fantasia"};
    for (int i = 0; i < 3; ++i) {
        ld->addWidget(new QLabel(QString::fromUtf8(fornecedor[i]), dados), 1, 2 * i);
        Label8[i] = controle<QLabel>(dados, QStringLiteral("Label8(%1)").arg(i));
        ld->addWidget(Label8[i], 1, 2 * i + 1);
    }
    const char* const cabecalho[5] = {"Número Nota", "Série", "Data Emissão", "Valor total da Nota",
                                      "Observação"};
    for (int i = 0; i < 5; ++i) {
        ld->addWidget(new QLabel(QString::fromUtf8(cabecalho[i]), dados), 2, i);
        Text5[i] = new QLineEdit(dados);
        Text5[i]->setObjectName(QStringLiteral("Text5(%1)").arg(i));
        Text5[i]->installEventFilter(this);
        ld->addWidget(Text5[i], 3, i);
    }
    for (int i : {0, 1, 3})
        Text5[i]->setAlignment(Qt::AlignRight);
    Text5[2]->setAlignment(Qt::AlignCenter);
    raiz->addWidget(dados);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* lf = new QVBoxLayout(Frame2);
    gridF = new Grid(Frame2);
    gridF->setObjectName(QStringLiteral("gridF"));
    gridF->setMaxCols(3);
    gridF->setRowTexts(
        0, {QStringLiteral("CNPJ"), QStringLiteral("Razão Social"), QStringLiteral("Fantazia")});
    gridF->setMaxRows(0);
    gridF->setEditable(false);
    lf->addWidget(gridF);
    lf->addWidget(new QLabel(QStringLiteral("Duplo clique para selecionar"), Frame2));
    Command2 = controle<QPushButton>(Frame2, QStringLiteral("Command2"), QStringLiteral("Voltar"));
    lf->addWidget(Command2);
    Frame2->hide();
    raiz->addWidget(Frame2);

    // Items.
    auto* itens = new QGroupBox(QStringLiteral("Itens da Nota"), this);
    auto* li = new QVBoxLayout(itens);
    li->addWidget(new QLabel(
        QStringLiteral("Para pequisar use o campo  descrição abaixo(F5) ou (Enter)"), itens));
    grid_itens = new Grid(itens);
    grid_itens->setObjectName(QStringLiteral("grid_itens"));
    grid_itens->setMaxCols(cs::Total);
    g::titular(grid_itens->cells());
    grid_itens->setEditable(true);
    // What the recalculation and the code look-up write takes no typing.
    for (int col : {cs::UndVenda, cs::QtdTot, cs::PCusto, cs::CustoTot, cs::QtAtual, cs::CAtual,
                    cs::PAtual, cs::CustoMedio})
        grid_itens->setColLocked(col, true);
    for (int col = cs::UndEmb; col <= cs::Total; ++col)
        grid_itens->setColAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    grid_itens->installEventFilter(this);
    grid_itens->setVirgulaComoPonto(true);
    cabecalho_entrada::enterNoCodigoComoTab(grid_itens, cs::Codigo,
                                            [this] { enterNoCodigo_ = true; });
    li->addWidget(grid_itens, 1);
    Label5[3] = controle<QLabel>(itens, QStringLiteral("Label5(3)"));
    Label5[4] = controle<QLabel>(itens, QStringLiteral("Label5(4)"));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(Label5[3], 1);
    rodape->addWidget(Label5[4]);
    Command3 =
        controle<QPushButton>(itens, QStringLiteral("Command3"), QStringLiteral("E&xcluir Itens"));
    rodape->addWidget(Command3);
    li->addLayout(rodape);
    raiz->addWidget(itens, 1);

    modeloList1_ = new QStringListModel(this);
    List1 = cabecalho_entrada::criarList1(this, modeloList1_, this);
    raiz->addWidget(List1);
    List2 = cabecalho_entrada::criarList2(this);
    raiz->addWidget(List2);

    Frame7 = new QGroupBox(this);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    auto* l7 = new QVBoxLayout(Frame7);
    grid3 = new Grid(Frame7);
    grid3->setObjectName(QStringLiteral("grid3"));
    grid3->setEditable(true);
    l7->addWidget(grid3);
    l7->addWidget(new QLabel(QStringLiteral("Duplo clique remonta a nota"), Frame7));
    l7->addWidget(
        new QLabel(QStringLiteral("Para ordenar, clique no título da coluna desejada."), Frame7));
    Command4 = controle<QPushButton>(Frame7, QStringLiteral("Command4"),
                                     QStringLiteral("Excluir notas marcadas"));
    l7->addWidget(Command4);
    Frame7->hide();
    raiz->addWidget(Frame7);

    // Cost base, posting options and buttons.
    auto* baixo = new QHBoxLayout;
    auto* custo = new QGroupBox(QStringLiteral("Qual custo gravar"), this);
    auto* lc = new QVBoxLayout(custo);
    const char* const custos[2] = {"P.Custo da nfe", "Custo Médio"};
    for (int i = 0; i < 2; ++i) {
        Option3[i] = new QRadioButton(QString::fromUtf8(custos[i]), custo);
        Option3[i]->setObjectName(QStringLiteral("Option3(%1)").arg(i));
        lc->addWidget(Option3[i]);
    }
    Option3[1]->setChecked(true);
    baixo->addWidget(custo);
    auto* opcoes = new QVBoxLayout;
    Check1 = new QCheckBox(QStringLiteral("Não &Alterar Preço de Custo"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Não a&lterar último fornecedor"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check3 = new QCheckBox(QStringLiteral("&Enviar p/alterados"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    for (QCheckBox* b : {Check1, Check2, Check3})
        opcoes->addWidget(b);
    baixo->addLayout(opcoes);
    const char* const legendas[5] = {"&Novo", "&Gravar", "G&uardar", "&Notas guardadas", "&Sair"};
    for (int i = 0; i < 5; ++i) {
        Command1[i] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                            QString::fromUtf8(legendas[i]));
        baixo->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    raiz->addLayout(baixo);

    connect(Text2, &QLineEdit::textChanged, this, &Form_NfeEntradas::Text2_Change);
    connect(gridF, &Grid::cellDoubleClicked, this,
            [this](int linha, int) { gridF_DblClick(linha); });
    connect(Command2, &QPushButton::clicked, Frame2, &QWidget::hide);
    connect(grid_itens, &Grid::currentCellChanged, this,
            [this](int linha, int col, int linhaAnterior, int colAnterior) {
                grid_itens_LeaveCell(linhaAnterior, colAnterior, linha, col);
            });
    grid_itens->setAoSairDaCelula(
        [this](int linha, int col) { return grid_itens_LeaveCell(linha, col, 0, 0); });
    connect(List1, &QListView::activated, this, &Form_NfeEntradas::achou);
    connect(List2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { List2_Click(List2->row(item)); });
    connect(List2, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { List2_DblClick(List2->row(item)); });
    connect(Command3, &QPushButton::clicked, this, &Form_NfeEntradas::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form_NfeEntradas::Command4_Click);
    connect(grid3, &Grid::cellDoubleClicked, this, [this](int linha, int) { MontarNota(linha); });

    // At load: one empty row, everything locked until "&Novo".
    xLimpar();
    resize(kLarguraEntrada, height());
}

Form_NfeEntradas::~Form_NfeEntradas() = default;

bool Form_NfeEntradas::itensDigitados() const {
    // Any cell, not only row 1's code: a code refused and emptied leaves the other rows typed.
    for (int linha = 1; linha <= grid_itens->maxRows(); ++linha)
        for (int col = 0; col < grid_itens->maxCols(); ++col)
            if (!grid_itens->text(linha, col).trimmed().isEmpty()) return true;
    return false;
}

bool Form_NfeEntradas::descartarItens(const QString& pergunta) {
    return !itensDigitados() || app_.dialogs().ask(pergunta, tituloNfeEntradas(),
                                                   Dialogs::Icon::Question, Dialogs::Answer::No);
}

void Form_NfeEntradas::closeEvent(QCloseEvent* evento) {
    if (!descartarItens(QStringLiteral("Parece haver um lançamento em aberto se sair perderá "
                                       "dados não salvos deseja sair?"))) {
        evento->ignore();
        return;
    }
    evento->accept();
    app_.windows().unload(kJanelaNfeEntradas);
    app_.windows().show(QStringLiteral("Estoque"));
}

void Form_NfeEntradas::mostrarErro(const QString& erro) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro, tituloNfeEntradas());
}

// --- States ------------------------------------------------------------------------------------

void Form_NfeEntradas::xBloqueio() {
    Text2->setEnabled(false);
    for (QLineEdit* t : Text5)
        t->setEnabled(false);
    grid_itens->setEnabled(false);
    Command1[1]->setEnabled(false);
    Command1[2]->setEnabled(false);
}

void Form_NfeEntradas::xDesbloqueio() {
    Text2->setEnabled(true);
    for (QLineEdit* t : Text5)
        t->setEnabled(true);
    grid_itens->setEnabled(true);
    Command1[1]->setEnabled(true);
    Command1[2]->setEnabled(true);
}

void Form_NfeEntradas::xLimpar() {
    for (QLineEdit* t : Text5) {
        const QSignalBlocker bloqueio(t);
        t->clear();
    }
    {
        const QSignalBlocker bloqueio(grid_itens);
        grid_itens->setActiveCell(0, 0);
        grid_itens->clear();
        grid_itens->setMaxRows(1);
    }
    for (QLabel* l : Label8)
        l->clear();
    Label5[3]->clear();
    Label5[4]->clear();
    List2->clear();
    List2->hide();
    List1->hide();
    carregada_.reset();
    xBloqueio();
}

void Form_NfeEntradas::mostrarOpcoes(bool visiveis) {
    for (QCheckBox* b : {Check1, Check2, Check3})
        b->setVisible(visiveis);
}

void Form_NfeEntradas::voltarDaLista() {
    if (!Frame7->isVisibleTo(this)) return;
    Frame7->hide();
    resize(kLarguraEntrada, height());
    mostrarOpcoes(true);
}

void Form_NfeEntradas::novo() {
    grid3->clear();
    grid3->setMaxRows(0);
    Frame7->hide();
    resize(kLarguraEntrada, height());
    mostrarOpcoes(true);
    xLimpar();
    xDesbloqueio();
    Text2->setFocus();
}

void Form_NfeEntradas::Command1_Click(int index) {
    switch (index) {
    case 0:
        if (descartarItens(QStringLiteral("Parece haver um lançamento em aberto se começar outro "
                                          "perderá dados não salvos deseja começar outro?")))
            novo();
        break;
    case 1:
        voltarDaLista();
        gravar();
        break;
    case 2:
        voltarDaLista();
        guardar();
        break;
    case 3:
        listar_notas_salvas();
        break;
    case 4:
        close();
        break;
    default:
        break;
    }
}

// --- Supplier and header -----------------------------------------------------------------------

void Form_NfeEntradas::Text2_Change() {
    if (Text2->text().trimmed().isEmpty()) return;
    QList<g::FornecedorListado> lista;
    try {
        lista = g::fornecedoresPorInicio(app_.mercado(), Text2->text(), !Option2[0]->isChecked());
    } catch (const DbError&) {
        return; // the search is skipped; the next character typed searches again
    }
    gridF->setMaxRows(0);
    gridF->setMaxRows(int(lista.size()));
    int linha = 0;
    for (const g::FornecedorListado& f : lista)
        gridF->setRowTexts(++linha, {f.cgc, f.razaosoc, f.fantasia});
    Frame2->show();
    Frame2->raise();
}

void Form_NfeEntradas::gridF_DblClick(int linha) {
    if (linha < 1 || linha > gridF->maxRows()) return;
    for (int i = 0; i < 3; ++i)
        Label8[i]->setText(gridF->text(linha, i + 1));
    {
        const QSignalBlocker bloqueio(Text2);
        Text2->clear();
    }
    Frame2->hide();
    Text5[0]->setFocus();
}

bool Form_NfeEntradas::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        if (!focoDoOperador(evento)) break;
        for (int i = 0; i < int(Text5.size()); ++i) {
            if (objeto != Text5[i]) continue;
            if (evento->type() == QEvent::FocusIn) {
                QPalette amarelo = Text5[i]->palette();
                amarelo.setColor(QPalette::Base, g::kAmareloClaro);
                Text5[i]->setPalette(amarelo);
            } else {
                Text5[i]->setPalette(QPalette());
                Text5_LostFocus(i);
            }
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (objeto == List1 && tecla->key() == Qt::Key_Escape) {
            modeloList1_->setStringList({});
            List1->hide();
            grid_itens->setFocus();
            return true;
        }
        if (objeto == grid_itens) enterNoCodigo_ = false;
        if (filtrarTecla(objeto, tecla)) return true;
        break;
    }
    case QEvent::KeyRelease:
        if (objeto == grid_itens) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
            if (enter && std::exchange(enterNoCodigo_, false)) break;
            if (tecla == Qt::Key_F5 || enter || tecla == Qt::Key_Down) grid_itens_KeyUp(tecla);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

bool Form_NfeEntradas::filtrarTecla(QObject* alvo, QKeyEvent* tecla) {
    for (int i = 0; i < int(Text5.size()); ++i)
        if (alvo == Text5[i] && caixaNumerica(i))
            return filtrar_tecla_numerica(Text5[i], tecla, true);
    return false;
}

void Form_NfeEntradas::Text5_LostFocus(int index) {
    QLineEdit* caixa = Text5[index];
    const QString texto = caixa->text().trimmed();
    if (texto.isEmpty()) return;
    const QSignalBlocker bloqueio(caixa);
    if (index == 0) {
        const NumeroNota numero = lerNumeroNota(texto);
        if (!numero.ok()) {
            app_.dialogs().warning(numero.erro, tituloNfeEntradas());
            caixa->setFocus();
            return;
        }
        caixa->setText(numero.numero);
    } else if (index == 2) {
        const QString data = converter_data(texto);
        if (data.isEmpty()) {
            app_.dialogs().warning(QStringLiteral("Data inválida!"), tituloNfeEntradas());
            caixa->clear();
            return;
        }
        caixa->setText(data);
    } else if (index == 3) {
        const NumeroDigitado n = lerTotalDigitado();
        if (!n.ok()) {
            app_.dialogs().warning(n.erro, tituloNfeEntradas());
            caixa->setFocus();
            return;
        }
        caixa->setText(n.dinheiro.toString(2));
    }
}

// --- Item grid ---------------------------------------------------------------------------------

NumeroDigitado Form_NfeEntradas::lerTotalDigitado() const {
    // Shown, compared and handed to the payables in cents: a third decimal is refused, not cut,
    // and "1.500" may be fifteen hundred.
    return lerNumeroDigitado(Text5[3]->text(), {QStringLiteral("Valor total da Nota"),
                                                TipoNumero::Centavos, false, true});
}

bool Form_NfeEntradas::grid_itens_LeaveCell(int linha, int col, int linhaEntrada, int colEntrada) {
    if (linha < 1 || linha > grid_itens->maxRows() || col < 1) return true;
    GridModel& celulas = grid_itens->cells();
    // A number that does not read, or that takes the line cost past the largest amount,
    // computes nothing: the cursor goes back to it.
    if (const auto regra = g::regraDigitada(col)) {
        QString erro = regras_nota::conferirDigitado(celulas, linha, col, *regra);
        if (erro.isEmpty()) erro = g::custoAlemDoLimite(celulas, linha);
        if (!erro.isEmpty()) {
            app_.dialogs().warning(erro, tituloNfeEntradas());
            grid_itens->setActiveCell(linha, col);
            return false;
        }
    }
    const bool marcada = grid_itens->backColor(linha, col) == g::kVermelhoClaro;
    if (col == cs::PercLucro || col == cs::PVenda)
        g::regraPreco(celulas, linha, col, Option3[0]->isChecked());
    QColor cor;
    if (col >= cs::QtAtual && col <= cs::PAtual)
        cor = g::kCinza;
    else if (col == cs::PVenda)
        cor = g::kVerdeClaro;
    grid_itens->setBackColor(linha, col, cor);
    if (colEntrada > 0 && linhaEntrada >= 1)
        grid_itens->setBackColor(linhaEntrada, colEntrada, g::kAmareloClaro);
    if (col == cs::Codigo) {
        const QString antes = grid_itens->text(linha, cs::Descricao);
        Procura_item(linha);
        // Another product: the sale price worked out for the one before is not carried over,
        // the row waits for its own, as a row typed fresh does.
        if (grid_itens->text(linha, cs::Descricao) != antes)
            for (int c : {cs::PercLucro, cs::PVenda})
                grid_itens->setText(linha, c, QString());
    }
    if (col == cs::Qtd) grid_itens->setText(linha, cs::UndVenda, QStringLiteral("1"));
    if (linhaEntrada >= 1) Label5[3]->setText(grid_itens->text(linhaEntrada, cs::Descricao));
    recalcula_grid1_com_check4(linha);
    if (marcada) grid_itens->setBackColor(linha, col, g::kAmarelo);
    return true;
}

void Form_NfeEntradas::Procura_item(int linha) {
    try {
        g::procurarItem(app_.mercado(), grid_itens->cells(), linha);
    } catch (const DbError&) {
        // The look-up is skipped: the row keeps what it holds until the code is left again.
    }
}

void Form_NfeEntradas::atualizarTotal() {
    Label5[4]->setText(g::legendaTotal(g::totalItens(grid_itens->cells())));
}

void Form_NfeEntradas::recalcula_grid1_com_check4(int linha) {
    if (linha >= 1 && linha <= grid_itens->maxRows())
        g::recalcular(grid_itens->cells(), linha, Option3[0]->isChecked());
    atualizarTotal();
}

void Form_NfeEntradas::grid_itens_KeyUp(int tecla) {
    const int linha = grid_itens->activeRow();
    const int col = grid_itens->activeCol();
    if (linha < 1 || linha > grid_itens->maxRows()) return;
    if (tecla == Qt::Key_Down) {
        if (linha != grid_itens->maxRows() || grid_itens->text(linha, cs::Codigo).isEmpty()) return;
        grid_itens->setBackColor(linha, col, QColor());
        const int nova = linha + 1;
        grid_itens->setMaxRows(nova);
        grid_itens->setText(nova, cs::UndVenda, QStringLiteral("1"));
        grid_itens->setActiveCell(nova, cs::Codigo);
        return;
    }
    if (col != cs::Descricao) return;
    const QString descricao = grid_itens->text(linha, cs::Descricao).trimmed();
    if (!descricao.isEmpty() && !grid_itens->text(linha, cs::Codigo).trimmed().isEmpty()) return;
    Ampulheta ampulheta;
    try {
        modeloList1_->setStringList(QStringList{kCadastrarNovo} +
                                    cabecalho_entrada::linhasProdutos(app_.mercado(), descricao));
    } catch (const DbError& e) {
        ampulheta.desligar();
        mostrarErro(e.message());
        return;
    }
    if (!descricao.isEmpty() && modeloList1_->rowCount() == 1) {
        grid_itens->setText(linha, cs::Descricao, QString());
        grid_itens->setActiveCell(linha, cs::Descricao);
        return;
    }
    listagemprod();
}

void Form_NfeEntradas::listagemprod() {
    List1->show();
    List1->raise();
    List1->setCurrentIndex(modeloList1_->index(0));
    List1->setFocus();
}

void Form_NfeEntradas::achou() {
    const QModelIndex atual = List1->currentIndex();
    const int linha = grid_itens->activeRow();
    if (!atual.isValid() || linha < 1 || linha > grid_itens->maxRows()) return;
    List1->hide();
    if (atual.row() == 0) {
        cadastrarProduto(linha);
        return;
    }
    grid_itens->setText(linha, cs::Codigo, atual.data().toString().right(13).trimmed());
    grid_itens->setFocus();
    // Leaving the code cell for column 3 looks the code up, as the operator's keys would.
    grid_itens->setActiveCell(linha, cs::Codigo);
    grid_itens->setActiveCell(linha, cs::UndEmb);
}

void Form_NfeEntradas::cadastrarProduto(int linha) {
    RunState& s = app_.state;
    auto* registro = app_.windows().get<cprodut>(QStringLiteral("cprodut"));
    if (!registro) return;
    s.retorno_cadastro = 1;
    s.codigo_novo_produto.clear();
    registro->preencherDescricao(grid_itens->text(linha, cs::Descricao));
    app_.windows().showModal(QStringLiteral("cprodut"));
    // The register always leaves 11; the code it hands back says whether it saved.
    const QString codigo = s.codigo_novo_produto;
    s.codigo_novo_produto.clear();
    s.retorno_cadastro = 0;
    grid_itens->setFocus();
    if (codigo.isEmpty()) {
        // Nothing registered: the row is left empty for a new try.
        for (int col = 1; col <= cs::Total; ++col)
            grid_itens->setText(linha, col, QString());
        grid_itens->setActiveCell(linha, cs::Codigo);
        return;
    }
    grid_itens->setText(linha, cs::Codigo, codigo);
    grid_itens->setActiveCell(linha, cs::Codigo);
    grid_itens->setActiveCell(linha, cs::UndEmb);
}

} // namespace kv
