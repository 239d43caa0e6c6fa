#include "common/conflito.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "product/pproduto.h"
#include "product/sazonalidade.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// One row of check boxes, one per season, each column a little wider than its name.
void prepararGradeSazonalidades(Grid* g, const QStringList& nomes) {
    g->clear();
    g->setMaxCols(static_cast<int>(nomes.size()));
    g->setMaxRows(1);
    const int largura = g->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    for (int c = 1; c <= nomes.size(); ++c) {
        const QString& nome = nomes.at(c - 1);
        g->setText(0, c, nome);
        g->setColType(c, CellType::CheckBox);
        g->setChecked(1, c, false);
        g->setColWidth(c, largura * (static_cast<int>(nome.size()) + 2));
    }
}

QStringList marcadas(const Grid* g) {
    QStringList nomes;
    for (int c = 1; c <= g->maxCols(); ++c)
        if (g->isChecked(1, c)) nomes << g->text(0, c);
    return nomes;
}

} // namespace

QWidget* pproduto::construirSazonalidade() {
    auto* painel = new QWidget(this);
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    List4 = new QListWidget(painel);
    List4->setObjectName(QStringLiteral("List4"));
    List4->setSelectionMode(QAbstractItemView::MultiSelection);
    List4->setMaximumHeight(90);
    List4->installEventFilter(this);
    layout->addWidget(List4, 1);

    auto* direita = new QVBoxLayout;
    grid_sazon = new Grid(painel);
    grid_sazon->setObjectName(QStringLiteral("grid_sazon"));
    grid_sazon->setEditable(true);
    grid_sazon->setSortOnHeadingClick(false);
    grid_sazon->setMaximumHeight(70);
    direita->addWidget(grid_sazon);
    auto* botoes = new QHBoxLayout;
    Command22[0] = botao(painel, QStringLiteral("Command22(0)"), QStringLiteral("Pesq.Sazon."));
    Command22[1] = botao(painel, QStringLiteral("Command22(1)"), QStringLiteral("Remover Sazon."));
    for (int i = 0; i < 2; ++i) {
        botoes->addWidget(Command22[i]);
        connect(Command22[i], &QPushButton::clicked, this, [this, i] { Command22_Click(i); });
    }
    direita->addLayout(botoes);
    layout->addLayout(direita, 2);
    return painel;
}

void pproduto::prepararSazonalidades() {
    const QStringList nomes = listaSazonalidades(app_.mercado());
    {
        const QSignalBlocker bloqueio(List4);
        List4->clear();
        List4->addItems(nomes);
    }
    mostrarSazonalidades(Text7[0]->text());
    prepararGradeSazonalidades(grid_sazon, nomes);
    if (grid_sazon2) prepararGradeSazonalidades(grid_sazon2, nomes);
}

namespace {

QStringList nomesDaLista(const QListWidget* lista, bool soEscolhidos) {
    QStringList nomes;
    for (int i = 0; i < lista->count(); ++i)
        if (!soEscolhidos || lista->item(i)->isSelected()) nomes << lista->item(i)->text();
    return nomes;
}

// The names of the list a season text selects.
QStringList escolhidosPeloTexto(const QString& texto, const QStringList& nomes) {
    QStringList escolhidos;
    for (const QString& n : nomes)
        if (temSazonalidade(texto, n, nomes)) escolhidos << n;
    return escolhidos;
}

} // namespace

void pproduto::mostrarSazonalidades(const QString& texto) {
    const QSignalBlocker bloqueio(List4);
    List4->clearSelection();
    const QStringList escolhidos = escolhidosPeloTexto(texto, nomesDaLista(List4, false));
    for (int i = 0; i < List4->count(); ++i)
        if (escolhidos.contains(List4->item(i)->text())) List4->item(i)->setSelected(true);
}

void pproduto::List4_Sair() {
    // The list follows the product on screen; with none there is nothing to store.
    const QString codigo = Text1[0]->text().trimmed();
    if (!carregada_ || codigo.isEmpty() || !podeGravarFicha(app_.state)) return;
    // Passing through the list without a change stores nothing: the text may hold names the
    // list does not, or in another letter case.
    const QStringList nomes = nomesDaLista(List4, false);
    const QStringList escolhidos = nomesDaLista(List4, true);
    if (escolhidos == escolhidosPeloTexto(carregada_->sazonalidade, nomes)) return;
    const std::optional<QString> escolhido =
        textoEscolhido(carregada_->sazonalidade, nomes, escolhidos);
    if (!escolhido) {
        app_.dialogs().warning(mensagemSazonalidadesIlegiveis(escolhidos), kTituloPellaro);
        mostrarSazonalidades(carregada_->sazonalidade);
        return;
    }
    const QString texto = *escolhido;
    if (texto == carregada_->sazonalidade) return;
    try {
        if (!trocarSazonalidades(app_.mercado(), carregada_->cod_produto, carregada_->sazonalidade,
                                 texto)) {
            app_.dialogs().warning(mensagemOutraMaquina(), kTituloPellaro);
            const QString produto = carregada_->cod_produto;
            LIMPAR();
            carregarProduto(produto);
            return;
        }
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    Text7[1]->setText(texto);
    Text7[0]->setText(texto);
    carregada_->sazonalidade = texto;
}

QStringList pproduto::sazonalidadesMarcadas() const {
    return marcadas(grid_sazon);
}

void pproduto::Command22_Click(int indice) {
    const QStringList nomes = sazonalidadesMarcadas();
    if (indice == 0) {
        Label8->clear();
        Label17->clear();
        grid1->clear();
        grid1->setMaxRows(contagemVista(Text14));
        grid2->clear();
        grid2->setMaxRows(10);
        app_.state.codigo_produto_atual.clear();
        indice_lista = 1;
        if (nomes.isEmpty()) {
            Text1[0]->setFocus(Qt::OtherFocusReason);
            return;
        }
        std::vector<ItemLista> itens;
        try {
            Ampulheta ampulheta;
            itens = procurarPorDescricao(app_.mercado(), QString(), BuscaDescricao::Contem, nomes);
        } catch (const DbError& e) {
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
            return;
        }
        if (itens.empty()) {
            Text1[0]->setFocus(Qt::OtherFocusReason);
            return;
        }
        LISTAPRODUTOS(itens);
        List1->setCurrentRow(0);
        mostrarContagem();
        return;
    }

    if (!podeGravarFicha(app_.state)) return;
    if (!app_.dialogs().ask(QStringLiteral("Tem certeza que deseja APAGAR a(s) sazonalidades "
                                           "marcadas ao lado de todos os produtos?"),
                            QStringLiteral("Pellaro Sistemas"), Dialogs::Icon::Critical,
                            Dialogs::Answer::No))
        return;
    QStringList alterados, deixados;
    try {
        Ampulheta ampulheta;
        removerSazonalidades(app_.mercado(), nomes, &alterados, &deixados);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // The product on screen takes the seasons this removal left it, so that its next save does
    // not take them for another machine's change.
    acompanharMudancaPropria(alterados);
    if (!deixados.isEmpty())
        app_.dialogs().warning(
            QStringLiteral("Outra máquina alterou as sazonalidades destes produtos depois que "
                           "eles foram lidos; eles ficaram como estão:\n") +
                deixados.join(QLatin1Char('\n')),
            QStringLiteral("Pellaro Sistemas"));
}

} // namespace kv
