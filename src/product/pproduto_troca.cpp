#include "product/pproduto.h"

#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/troca.h"
#include "startup/app.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kv {

namespace {

// Columns of grid10.
constexpr int kColunaCodigoTroca = 1;
constexpr int kColunaDescricaoTroca = 2;
constexpr int kColunaQuantidadeTroca = 3;
constexpr int kColunaEntradaTroca = 4;
constexpr int kColunaSaidaTroca = 5;

} // namespace

void pproduto::construirAbaTroca(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(rotulo(aba, QStringLiteral("Label7(1)"),
                             QStringLiteral("Listagem de produtos a serem devolvidos ao estoque "
                                            "ou entregues ao cliente:")));

    const char* const legendas[] = {"Procurar", "E&fetuar operações", "&Imprimir",
                                    "Sair",     "Adicionar a lista",  "Remover da lista"};
    for (int i = 0; i < 6; ++i) {
        Command8[i] =
            botao(aba, QStringLiteral("Command8(%1)").arg(i), QString::fromUtf8(legendas[i]));
        connect(Command8[i], &QPushButton::clicked, this, [this, i] { Command8_Click(i); });
    }

    auto* busca = new QHBoxLayout;
    const char* const modos[] = {"Pes&quisar por Código ou", "&Descrição"};
    for (int i = 0; i < 2; ++i) {
        Option44[i] = new QRadioButton(QString::fromUtf8(modos[i]), aba);
        Option44[i]->setObjectName(QStringLiteral("Option44(%1)").arg(i));
        connect(Option44[i], &QRadioButton::clicked, this, [this, i] { Option44_Click(i); });
        busca->addWidget(Option44[i]);
    }
    Option44[0]->setChecked(true);
    Text3 = new QLineEdit(aba);
    Text3->setObjectName(QStringLiteral("Text3"));
    connect(Text3, &QLineEdit::textChanged, this, &pproduto::Text3_Change);
    // Focus moves within the window only: a message box or another window taking the focus and
    // giving it back is no exit from the field nor an entry into it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        const auto nestaJanela = [this](const QWidget* w) { return w && w->window() == window(); };
        if (!nestaJanela(antes) || !nestaJanela(agora)) return;
        if (agora == Text3)
            Text3_GotFocus();
        else if (antes == Text3)
            Text3_LostFocus(agora);
    });
    busca->addWidget(Text3, 1);
    busca->addWidget(Command8[0]);
    layout->addLayout(busca);

    List2 = lista(aba, QStringLiteral("List2"));
    connect(List2, &QListWidget::itemDoubleClicked, this,
            &pproduto::SELECIONAR_PRODUTO_PARA_O_GRID10);
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(tecla), List2);
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, &pproduto::SELECIONAR_PRODUTO_PARA_O_GRID10);
    }
    layout->addWidget(List2, 1);

    auto* botoesLista = new QHBoxLayout;
    botoesLista->addWidget(Command8[4]);
    botoesLista->addWidget(Command8[5]);
    botoesLista->addStretch(1);
    layout->addLayout(botoesLista);

    grid10 =
        criarGrade(aba, QStringLiteral("grid10"),
                   {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Quant."),
                    QStringLiteral("Entrada"), QStringLiteral("Saída")},
                   0, {130, 200, 80, 70, 70});
    grid10->setEditable(true);
    grid10->setColLocked(kColunaCodigoTroca, true);
    grid10->setColLocked(kColunaDescricaoTroca, true);
    grid10->setColAlignment(kColunaQuantidadeTroca, Qt::AlignRight | Qt::AlignVCenter);
    grid10->setVirgulaComoPonto(true);
    grid10->setColType(kColunaEntradaTroca, CellType::CheckBox);
    grid10->setColType(kColunaSaidaTroca, CellType::CheckBox);
    // A double click removes the row: it opens no editor there. Typing starts the quantity.
    grid10->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(grid10, &Grid::cellDoubleClicked, this,
            [this](int linha, int) { removerLinhaTroca(linha); });
    connect(grid10, &Grid::headingClicked, this,
            [this](int) { app_.state.coluna_ordenacao = grid10->lastSortColumn(); });
    layout->addWidget(grid10, 2);

    auto* botoes = new QHBoxLayout;
    for (int i : {1, 2, 3})
        botoes->addWidget(Command8[i]);
    botoes->addStretch(1);
    layout->addLayout(botoes);
}

void pproduto::entrarAbaTroca() {
    grid10->clear();
    grid10->setMaxRows(0);
    Text3->setFocus();
}

void pproduto::Option44_Click(int indice) {
    List2->clear();
    if (indice == 0) Text3->clear();
    Text3->setFocus();
}

void pproduto::Command8_Click(int indice) {
    switch (indice) {
    case 0:
        PROCURAR_PRODUTO();
        break;
    case 1:
        EFETUAR_ALTERACOES();
        break;
    case 3:
        fechar();
        break;
    case 4:
        SELECIONAR_PRODUTO_PARA_O_GRID10();
        break;
    case 5:
        if (grid10->currentRow() > 0) removerLinhaTroca(grid10->activeRow());
        break;
    default: // "&Imprimir" prints nothing.
        break;
    }
}

void pproduto::Text3_GotFocus() {
    Text3->clear();
}

void pproduto::Text3_LostFocus(const QWidget* destino) {
    // "Procurar" searches by itself when it is pressed.
    if (destino == Command8[0]) return;
    if (Option44[0]->isChecked() && !Text3->text().trimmed().isEmpty()) PROCURAR_PRODUTO();
}

void pproduto::Text3_Change() {
    if (!Option44[1]->isChecked()) return;
    // Descriptions are searched while typing; a number waits for "Procurar".
    if (Text3->text().trimmed().isEmpty())
        List2->clear();
    else if (!buscaPorCodigo(Text3->text()))
        PROCURAR_PRODUTO();
}

void pproduto::PROCURAR_PRODUTO() {
    if (buscaPorCodigo(Text3->text()))
        procurar_produto_POR_CODIGO();
    else
        PROCURAR_PRODUTO_POR_DESCRICAO();
}

void pproduto::PROCURAR_PRODUTO_POR_DESCRICAO() {
    List2->clear();
    std::vector<ItemLista> itens;
    try {
        Ampulheta ampulheta;
        itens = procurarPorDescricao(app_.mercado(), Text3->text(), BuscaDescricao::Inicio);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    QStringList entradas;
    entradas.reserve(static_cast<qsizetype>(itens.size()));
    for (const ItemLista& item : itens)
        entradas << entradaTroca(item);
    List2->addItems(entradas);
}

void pproduto::procurar_produto_POR_CODIGO() {
    List2->clear();
    const CodigoTroca codigo = lerCodigoTroca(Text3->text());
    switch (codigo.leitura) {
    case CodigoTroca::Leitura::Nenhuma:
        return;
    case CodigoTroca::Leitura::Recusada:
        Text3->clear();
        Text3->setFocus();
        return;
    case CodigoTroca::Leitura::Valida:
        break;
    }
    std::optional<ItemLista> item;
    try {
        item = procurarPorCodigo(app_.mercado(), codigo.codigo);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    if (!item) {
        app_.dialogs().message(
            {QStringLiteral("Não encontrado."), {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
        return;
    }
    List2->addItem(entradaTroca(*item));
    List2->setCurrentRow(0);
    SELECIONAR_PRODUTO_PARA_O_GRID10();
}

void pproduto::SELECIONAR_PRODUTO_PARA_O_GRID10() {
    const QListWidgetItem* escolhido = List2->currentItem();
    if (!escolhido || !escolhido->isSelected()) {
        app_.dialogs().critical(QStringLiteral("Precisa selecionar um item."),
                                QString::fromUtf8(kTituloPellaro));
        return;
    }
    const QStringList colunas = colunasTroca(escolhido->text());
    const int linha =
        grid10->appendRow({colunas.at(0), colunas.at(1), QString(), QString(), QString()});
    grid10->setActiveCell(linha, kColunaQuantidadeTroca);
    grid10->setFocus();
}

void pproduto::removerLinhaTroca(int linha) {
    if (linha < 1 || linha > grid10->maxRows()) return;
    grid10->deleteRows(linha);
    grid10->setMaxRows(grid10->maxRows() - 1);
}

void pproduto::EFETUAR_ALTERACOES() {
    // A refused quantity is shown to the operator, the cursor on it, and nothing is applied.
    for (int r = 1; r <= grid10->maxRows(); ++r)
        if (!numeroDigitado(grid10, r, kColunaQuantidadeTroca, regraQuantidadeTroca())) return;
    Ampulheta ampulheta;
    std::vector<LinhaTroca> linhas;
    linhas.reserve(static_cast<std::size_t>(grid10->maxRows()));
    // A box ticked and cleared again reads "0": only "1" is a mark.
    for (int r = 1; r <= grid10->maxRows(); ++r)
        linhas.push_back(
            {grid10->text(r, kColunaCodigoTroca), grid10->text(r, kColunaQuantidadeTroca),
             grid10->isChecked(r, kColunaEntradaTroca), grid10->isChecked(r, kColunaSaidaTroca)});
    const ResultadoFicha r = efetuarTrocas(app_, linhas);
    ampulheta.desligar();
    if (!r) {
        // The list stays on screen: nothing of it was applied.
        mostrarRecusa(r);
        return;
    }
    if (linhas.empty()) return;
    QStringList codigos;
    for (const LinhaTroca& l : linhas)
        codigos << codigoDaLinhaTroca(l.codigo);
    acompanharMudancaPropria(codigos);
    grid10->clear();
    grid10->setMaxRows(0);
    Text3->setFocus();
}

} // namespace kv
