#include "product/pproduto.h"

#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "common/ver_nota.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/historico_fornecedores.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// Columns of grid_fornecedores and of grid1 that this page reads.
constexpr int kFornecedor = 2;
constexpr int kForneceuGrid1 = 2;
constexpr int kNotaGrid1 = 7;

const QString kOrdenar = QStringLiteral("Para ordenar, clique no título da coluna desejada.");
// Days as the grids show them; a missing day shows as an empty cell.
const QString kDia = QStringLiteral("dd/MM/yyyy");

} // namespace

void pproduto::construirEsteProduto(QWidget* pagina) {
    auto* layout = new QVBoxLayout(pagina);
    SSTab3 = new QTabWidget(pagina);
    SSTab3->setObjectName(QStringLiteral("SSTab3"));
    layout->addWidget(SSTab3);
    const char* const paginas[] = {"Fornecedores deste produto", "Produtos deste fornecedor",
                                   "Vago"};
    for (const char* legenda : paginas) {
        auto* p = new QWidget(SSTab3);
        p->setObjectName(QString::fromUtf8(legenda));
        SSTab3->addTab(p, QString::fromUtf8(legenda));
    }

    // "Fornecedores deste produto".
    QWidget* deste = SSTab3->widget(0);
    auto* dl = new QVBoxLayout(deste);
    auto* topo = new QHBoxLayout;
    Grid_produto =
        criarGrade(deste, QStringLiteral("Grid_produto"), {QString(), QString()}, 1, {130, 380});
    Grid_produto->setSortOnHeadingClick(false);
    Grid_produto->setMaximumHeight(60);
    topo->addWidget(Grid_produto, 1);
    for (int i : {29, 30}) {
        Text1[i] = new QLineEdit(deste);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[i]->setReadOnly(true);
    }
    topo->addWidget(rotulo(deste, QStringLiteral("Label1(28)"), QStringLiteral("Na Curva")));
    topo->addWidget(Text1[29]);
    topo->addWidget(rotulo(deste, QStringLiteral("Label1(29)"), QStringLiteral("em")));
    topo->addWidget(Text1[30]);
    dl->addLayout(topo);

    dl->addWidget(rotulo(deste, QStringLiteral("Label14"), QStringLiteral("Dados atuais")));
    GRID_COPIA =
        criarGrade(deste, QStringLiteral("GRID_COPIA"),
                   {QStringLiteral("Custo"), QStringLiteral("Venda"), QStringLiteral("Quant."),
                    QStringLiteral("T.Custo"), QStringLiteral("T.Venda"), QStringLiteral("Lucro"),
                    QStringLiteral("% Lucro")},
                   1);
    GRID_COPIA->setSortOnHeadingClick(false);
    GRID_COPIA->setMaximumHeight(60);
    dl->addWidget(GRID_COPIA);

    grid_fornecedores =
        criarGrade(deste, QStringLiteral("grid_fornecedores"),
                   {QStringLiteral("Data"), QStringLiteral("Fornecedor"),
                    QStringLiteral("Telefone"), QStringLiteral("Contato"),
                    QStringLiteral("Comprei"), QStringLiteral("Pr.Unit."), QStringLiteral("Total")},
                   0, {80, 220, 110, 140, 70, 70, 80});
    connect(grid_fornecedores, &Grid::cellClicked, this,
            [this](int linha, int) { escolherFornecedor(linha); });
    connect(grid_fornecedores, &Grid::headingClicked, this, [this](int) {
        app_.state.coluna_ordenacao = grid_fornecedores->lastSortColumn();
        escolherFornecedor(grid_fornecedores->activeRow());
    });
    dl->addWidget(grid_fornecedores, 1);

    auto* base = new QHBoxLayout;
    base->addWidget(
        rotulo(deste, QStringLiteral("Label15"), QStringLiteral("Quantidade média de compra:")));
    Label16 = rotulo(deste, QStringLiteral("Label16"), QString());
    base->addWidget(Label16);
    Command14 = botao(deste, QStringLiteral("Command14"), QStringLiteral("Imprimir"));
    connect(Command14, &QPushButton::clicked, this, &pproduto::Command14_Click);
    base->addWidget(Command14);
    base->addWidget(rotulo(deste, QStringLiteral("Label1(19)"), kOrdenar));
    base->addStretch(1);
    dl->addLayout(base);

    // "Produtos deste fornecedor".
    QWidget* produtos = SSTab3->widget(1);
    auto* pl = new QVBoxLayout(produtos);
    auto* escolha = new QHBoxLayout;
    Combo_fornecedor = new QComboBox(produtos);
    Combo_fornecedor->setObjectName(QStringLiteral("Combo_fornecedor"));
    escolha->addWidget(Combo_fornecedor, 1);
    Command15 = botao(produtos, QStringLiteral("Command15"), QStringLiteral("Pesquisar"));
    connect(Command15, &QPushButton::clicked, this, &pproduto::LISTAR_PRODUTOS_DO_FORNECEDOR);
    escolha->addWidget(Command15);
    escolha->addStretch(1);
    pl->addLayout(escolha);
    GRID_PRODUTO_DO_FORNECEDOR = criarGrade(
        produtos, QStringLiteral("GRID_PRODUTO_DO_FORNECEDOR"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Data compra"),
         QStringLiteral("Qt.Hoje"), QStringLiteral("Custo no dia"), QStringLiteral("Custo Hoje"),
         QStringLiteral("Venda Hoje"), QStringLiteral("%Luc.Hoje")},
        0, {120, 300, 85, 70, 85, 85, 85, 80});
    connect(GRID_PRODUTO_DO_FORNECEDOR, &Grid::headingClicked, this, [this](int) {
        app_.state.coluna_ordenacao = GRID_PRODUTO_DO_FORNECEDOR->lastSortColumn();
    });
    pl->addWidget(GRID_PRODUTO_DO_FORNECEDOR, 1);
    pl->addWidget(rotulo(produtos, QStringLiteral("Label1(30)"), kOrdenar));

    connect(SSTab3, &QTabWidget::currentChanged, this, &pproduto::SSTab3_Click);

    // The record tab's entries into the invoice viewer.
    connect(grid1, &Grid::cellDoubleClicked, this,
            [this](int linha, int) { grid1_DblClick(linha); });
    connect(Command2, &QPushButton::clicked, this, &pproduto::Command2_Click);
}

void pproduto::entrarAbaDiversos() {
    Text1[29]->setText(Text1[25]->text());
    Text1[30]->setText(Text1[26]->text());
    listar_fornecedores();
    Grid_produto->setRowTexts(1, {Text1[0]->text() + Text1[1]->text(), Text1[2]->text()});

    // The totals of the prices as typed; none of a refused one, which leaving its box said.
    const NumeroDigitado custo = lerNumeroDigitado(Text1[9]->text(), regraPrecoFicha(Text1[9]));
    const NumeroDigitado venda = lerNumeroDigitado(Text1[10]->text(), regraPrecoFicha(Text1[10]));
    QStringList totais = {QString(), QString(), QString()};
    if (custo.ok() && venda.ok()) {
        // The stock box only shows what loading or an adjustment wrote.
        const double estoque = valorNumerico(Text1[7]->text());
        const PosicaoEstoque p = posicaoEstoque(custo.dinheiro, venda.dinheiro, estoque);
        totais = {p.total_custo.toString(), p.total_venda.toString(), p.lucro().toString()};
    }
    GRID_COPIA->setRowTexts(1, QStringList{Text1[9]->text(), Text1[10]->text(), Text1[7]->text()} +
                                   totais + QStringList{Label8->text()});
}

void pproduto::listar_fornecedores() {
    Ampulheta ampulheta;
    grid_fornecedores->clear();
    grid_fornecedores->setMaxRows(0);
    Label16->clear();
    HistoricoFornecedores h;
    try {
        h = historicoFornecedores(app_.mercado(), Text1[0]->text());
    } catch (const DbError&) {
        // A history that cannot be read stays as cleared.
        return;
    }
    grid_fornecedores->setMaxRows(static_cast<int>(h.compras.size()));
    int linha = 0;
    for (const CompraDoProduto& c : h.compras) {
        const std::optional<Money> total = c.total();
        grid_fornecedores->setRowTexts(++linha,
                                       {c.data.toString(kDia), c.fornecedor, c.telefone, c.contato,
                                        c.comprei ? textoQuantidade(*c.comprei) : QString(),
                                        c.preco ? c.preco->toString() : QString(),
                                        total ? total->toString() : QString()});
    }
    if (h.media) Label16->setText(QString::number(*h.media, 'f', 3));
}

void pproduto::escolherFornecedor(int linha) {
    if (linha < 1 || linha > grid_fornecedores->maxRows()) return;
    fornecedor_selecionado = grid_fornecedores->text(linha, kFornecedor).trimmed();
}

void pproduto::SSTab3_Click(int pagina) {
    if (pagina == 0) fornecedor_selecionado.clear();
    if (pagina == 1) {
        PREENCHEFORNECEDOR();
        pesquisa_fornecedor();
    }
}

void pproduto::PREENCHEFORNECEDOR() {
    Ampulheta ampulheta;
    Combo_fornecedor->clear();
    try {
        Combo_fornecedor->addItems(listaFornecedores(app_.mercado()));
    } catch (const DbError&) {
        // The list stays empty; nothing can be searched.
    }
    Combo_fornecedor->setCurrentIndex(Combo_fornecedor->count() > 0 ? 0 : -1);
    Combo_fornecedor->setFocus();
}

void pproduto::pesquisa_fornecedor() {
    if (fornecedor_selecionado.isEmpty()) return;
    // Trade names are compared without regard to case, as the purchase rows were matched.
    const int indice = Combo_fornecedor->findText(fornecedor_selecionado, Qt::MatchFixedString);
    if (indice < 0) return;
    Combo_fornecedor->setCurrentIndex(indice);
    LISTAR_PRODUTOS_DO_FORNECEDOR();
}

void pproduto::LISTAR_PRODUTOS_DO_FORNECEDOR() {
    const QString fornecedor = Combo_fornecedor->currentText();
    if (fornecedor.isEmpty()) return;
    std::vector<ProdutoDoFornecedor> produtos;
    {
        Ampulheta ampulheta;
        Progresso progresso(app_, 0);
        try {
            produtos = produtosDoFornecedor(app_.mercado(), fornecedor);
        } catch (const DbError&) {
            // As a supplier without products: the grid keeps what it showed.
        }
    }
    if (produtos.empty()) {
        Combo_fornecedor->setFocus();
        return;
    }
    Ampulheta ampulheta;
    GRID_PRODUTO_DO_FORNECEDOR->clear();
    GRID_PRODUTO_DO_FORNECEDOR->setMaxRows(static_cast<int>(produtos.size()));
    int linha = 0;
    for (const ProdutoDoFornecedor& p : produtos)
        GRID_PRODUTO_DO_FORNECEDOR->setRowTexts(
            ++linha, {p.celula(), p.descricao, p.data_compra.toString(kDia), textoNumero(p.estoque),
                      p.custo_no_dia.toString(), p.custo_hoje.toString(), p.venda_hoje.toString(),
                      QString::number(p.markupHoje(), 'f', 3)});
}

void pproduto::Command14_Click() {
    if (grid_fornecedores->maxRows() == 0) return;
    // The matrix printout goes to its own printer.
    QString destino;
    if (!app_.state.itemSim(51)) {
        destino = app_.dialogs().choosePrinter(QStringLiteral("Imprimir"));
        if (destino.isEmpty()) return;
    }
    imprimirgrid(app_, processos_, *grid_fornecedores,
                 impressaoGrade(QStringLiteral("pproduto/Command14")),
                 app_.clock().today().toString(kDia) + QStringLiteral(" - Fornecedores de ") +
                     Grid_produto->text(1, 2),
                 destino);
}

void pproduto::grid1_DblClick(int linha) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    RunState& s = app_.state;
    s.nome_fornecedor_nota = grid1->text(linha, kForneceuGrid1).trimmed();
    s.serie_nota.clear();
    s.numero_nota = grid1->text(linha, kNotaGrid1);
    try {
        if (const std::optional<QString> cnpj =
                cnpjDaNota(app_.mercado(), s.nome_fornecedor_nota, s.numero_nota))
            s.cnpj_fornecedor_nota = *cnpj;
    } catch (const DbError&) {
        // The viewer searches without the CNPJ it would have had.
    }
    // Stock adjustments and other rows without an invoice number have no invoice to show.
    if (valorNumerico(s.numero_nota) == 0) return;
    abrirNota(s.numero_nota, s.serie_nota);
}

void pproduto::Command2_Click() {
    const QString numero = Text1[13]->text();
    if (numero.trimmed().isEmpty()) return;
    RunState& s = app_.state;
    // The supplier of the first purchase row of that invoice; none found keeps the last one.
    const double valor = valorNumerico(numero);
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const double nota = valorNumerico(grid1->text(r, kNotaGrid1));
        if (nota > 0 && nota == valor) {
            s.nome_fornecedor_nota = grid1->text(r, kForneceuGrid1).trimmed();
            break;
        }
    }
    abrirNota(numero, Text1[14]->text());
}

void pproduto::abrirNota(const QString& numero, const QString& serie) {
    RunState& s = app_.state;
    {
        Ampulheta ampulheta;
        verNota(app_, {s.nome_fornecedor_nota, numero, serie, s.cnpj_fornecedor_nota});
    }
    s.modo_abertura = 2;
}

} // namespace kv
