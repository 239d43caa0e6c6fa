#include "labels/CARTAZ.h"

#include "common/conflito.h"
#include "labels/cartaz.h"
#include "labels/folha_pimaco.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/pesquisa_texto.h"
#include "product/grade_cartaz.h"
#include "product/pproduto_dados.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace kv {

namespace {

const QString kJanelaCartaz = QStringLiteral("CARTAZ");

// The print buttons of Command2 but the label sheet (2) and "&Sair" (3).
BotaoCartaz botaoDoIndice(int indice) {
    switch (indice) {
    case 0:
        return BotaoCartaz::Cartaz1;
    case 1:
        return BotaoCartaz::Prateleiras1;
    case 4:
        return BotaoCartaz::Prateleiras2;
    case 5:
        return BotaoCartaz::Cartaz2;
    case 6:
        return BotaoCartaz::Cartaz3;
    default:
        return BotaoCartaz::CodigoBarras;
    }
}

} // namespace

CARTAZ::CARTAZ(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaCartaz);
    setWindowTitle(QStringLiteral("Cartaz"));
    auto* principal = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    principal->addLayout(topo, 1);

    auto* configuracao = new QVBoxLayout;
    GRID1 = controle<Grid>(this, QStringLiteral("GRID1"));
    GRID1->setMaxCols(2);
    GRID1->setText(0, 1, QStringLiteral("Item"));
    GRID1->setText(0, 2, QStringLiteral("Valor"));
    prepararGradeCartaz(*GRID1, false);
    GRID1->setColWidth(1, 300);
    GRID1->setColWidth(2, 160);
    // The settings show their item and value side by side.
    GRID1->setMinimumWidth(GRID1->larguraDasColunas());
    configuracao->addWidget(GRID1, 1);
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"),
                                     QStringLiteral("&Gravar configuração acima"));
    configuracao->addWidget(Command1);
    topo->addLayout(configuracao, 2);

    auto* produtos = new QVBoxLayout;
    Label1 = controle<QLabel>(
        this, QStringLiteral("Label1"),
        QStringLiteral(
            "Descrição                                   Código        P.Venda  Qt.Atual"));
    Label1->setFont(fonteFixa());
    List1 = controle<QListView>(this, QStringLiteral("List1"));
    List1->setFont(fonteFixa());
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setUniformItemSizes(true);
    linhas_ = new QStandardItemModel(this);
    List1->setModel(linhas_);
    // Each product line shows whole, its stock at the end included.
    List1->setMinimumWidth(
        List1->fontMetrics().horizontalAdvance(Label1->text() + QLatin1Char(' ')) +
        List1->verticalScrollBar()->sizeHint().width() + 2 * List1->frameWidth());
    produtos->addWidget(Label1);
    produtos->addWidget(List1, 1);
    topo->addLayout(produtos, 3);

    const char* const legendas[] = {
        "Cartaz 1", "Prateleiras 1", "Imprimir Cód. EAN Pimaco 6080", "&Sair", "Prateleiras 2",
        "Cartaz 2", "Cartaz 3",      "Imprimir Código de barras"};
    for (int i = 0; i < static_cast<int>(Command2.size()); ++i)
        Command2[i] = controle<QPushButton>(this, QStringLiteral("Command2(%1)").arg(i),
                                            QString::fromUtf8(legendas[i]));

    auto* botoes = new QHBoxLayout;
    for (int i : {0, 5, 6, 1, 4, 7})
        botoes->addWidget(Command2[i]);
    botoes->addStretch();
    botoes->addWidget(Command2[3]);
    principal->addLayout(botoes);

    auto* folha = new QHBoxLayout;
    Text1 = controle<QLineEdit>(this, QStringLiteral("Text1"));
    Text2 = controle<QLineEdit>(this, QStringLiteral("Text2"));
    CheckP = controle<QCheckBox>(this, QStringLiteral("CheckP"), QStringLiteral("Com Preço"));
    folha->addWidget(new QLabel(QStringLiteral("N. inicial da etiqueta"), this));
    folha->addWidget(Text1);
    folha->addWidget(new QLabel(QStringLiteral("Qtd de etiqueta"), this));
    folha->addWidget(Text2);
    folha->addWidget(CheckP);
    folha->addWidget(Command2[2]);
    folha->addStretch();
    principal->addLayout(folha);

    auto* modelos = new QGroupBox(QStringLiteral("Modelos de Etiquetas"), this);
    auto* layoutModelos = new QVBoxLayout(modelos);
    layoutModelos->addWidget(
        controle<QLabel>(modelos, QStringLiteral("Label2"),
                         QStringLiteral("Código de barras: Pimaco 6180 ou Avery 8160/8660\n"
                                        "Prateleiras 1: Pimaco 6181 ou Avery 8161\n"
                                        "Prateleiras 2: Pimaco 6182 ou Avery 8162/8662")));
    principal->addWidget(modelos);

    connect(Command1, &QPushButton::clicked, this, &CARTAZ::Command1_Click);
    for (int i = 0; i < static_cast<int>(Command2.size()); ++i)
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });

    Form_Load();
}

void CARTAZ::Form_Load() {
    Ampulheta ampulheta;
    std::vector<LinhaListaCartaz> linhas;
    try {
        linhas = linhasListaCartaz(app_.mercado());
    } catch (const DbError& e) {
        ampulheta.desligar();
        mostrarErro(e.message());
    }
    // The list keeps itself sorted, as the operator reads it, accents and case aside: each
    // line's key is made once, not at every comparison.
    std::vector<std::tuple<QString, QString, std::size_t>> ordem;
    ordem.reserve(linhas.size());
    for (std::size_t i = 0; i < linhas.size(); ++i)
        ordem.emplace_back(chaveDoTexto(linhas[i].texto), linhas[i].texto, i);
    std::sort(ordem.begin(), ordem.end());
    linhas_->clear();
    for (const auto& [chave, texto, i] : ordem) {
        auto* item = new QStandardItem(linhas[i].texto);
        item->setData(linhas[i].codigo, kPapelCodigoCartaz);
        item->setEditable(false);
        linhas_->appendRow(item);
    }
}

void CARTAZ::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (evento->spontaneous()) return;
    if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    Form_Activate();
}

void CARTAZ::Form_Activate() {
    try {
        lido_ = carregarCartaz(app_.mercado(), *GRID1);
    } catch (const DbError& e) {
        mostrarErro(e.message());
    }
}

void CARTAZ::Command1_Click() {
    if (!gradeCartazAceita(app_.dialogs(), *GRID1)) return;
    try {
        if (gravarCartaz(app_.mercado(), valoresGradeCartaz(*GRID1), lido_) ==
            GravacaoCartaz::OutraMaquina) {
            app_.dialogs().warning(mensagemOutraMaquina(), QString::fromLatin1(kTituloPellaro));
            Form_Activate();
        }
    } catch (const DbError& e) {
        mostrarErro(e.message());
    }
}

std::vector<QString> CARTAZ::selecionados() const {
    QModelIndexList indices = List1->selectionModel()->selectedRows();
    std::sort(indices.begin(), indices.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<QString> codigos;
    for (const QModelIndex& i : indices)
        codigos.push_back(i.data(kPapelCodigoCartaz).toString());
    return codigos;
}

void CARTAZ::Command2_Click(int indice) {
    if (indice == 3) {
        close();
        return;
    }
    const std::vector<QString> codigos = selecionados();
    if (codigos.empty()) {
        app_.dialogs().message({QStringLiteral("Precisa selecionar ao menos um item."),
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    // The label sheet reads nothing of the settings grid.
    if (indice != 2 && !gradeCartazAceita(app_.dialogs(), *GRID1)) return;
    Ampulheta ampulheta;
    if (indice == 2) {
        const FolhaPimaco f =
            imprimirPimaco6080(app_, codigos, Text1->text(), Text2->text(), CheckP->isChecked());
        if (f == FolhaPimaco::SemQuantidade) Text2->setFocus();
        if (f == FolhaPimaco::InicialRecusada) Text1->setFocus();
        return;
    }
    imprimirCartaz(app_, botaoDoIndice(indice), codigos, valoresGradeCartaz(*GRID1));
}

void CARTAZ::mostrarErro(const QString& erro) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro,
                            QString::fromLatin1(kTituloPellaro));
}

void CARTAZ::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaCartaz);
}

} // namespace kv
