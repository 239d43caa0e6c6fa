/*
 * Changes the tax situation of many products at once, with grid1 as the working copy. ler fills
 * the grid from the filters, mudar or typing fills the Nova column, and gravar turns the rows into
 * LinhaMudanca records and hands them to one of two save functions. Nothing typed reaches the
 * database before gravar, and a finished save calls ler again so that the grid shows stored
 * values. The filters of the last ler are kept beside the grid, because a save as a set needs the
 * ones the list was made with.
 */
#include "invoices/REAJALIQ.h"

#include "common/aguarde.h"
#include "common/conflito.h"
#include "common/imprimirgrid.h"
#include "invoices/aliquotas.h"
#include "invoices/reajaliq_dados.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/pesquisa_texto.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

// Serves as object name, as the key closeEvent unloads the window by and as the prefix of the
// print setup's name, so a change here reaches all three.
const QString kJanelaReajaliq = QStringLiteral("REAJALIQ");
const QColor kAmareloReajaliq(255, 255, 0);

// Columns count from 1, in the order of the headings and of the texts ler writes. Colunas is an
// alias of the last one, so both it and Nova are 7; a column added after Nova must take the alias
// over.
enum ColunaReajaliq { Codigo = 1, Descricao, Unidade, Custo, Venda, Antiga, Nova, Colunas = Nova };

// The label belongs to pai through Qt's parent ownership, so callers need not delete it.
QLabel* faixa(const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background-color: #FFFF00; color: #000000; padding: 2px;"));
    return l;
}

} // namespace

REAJALIQ::REAJALIQ(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaReajaliq);
    setWindowTitle(QStringLiteral("Mudar alíquotas"));
    auto* layout = new QVBoxLayout(this);
    auto* filtros = new QFormLayout;
    layout->addLayout(filtros);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    filtros->addRow(QStringLiteral("Descrição do produto..."), Text2);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    filtros->addRow(QStringLiteral("Grupo para Listagem...."), Combo1);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // The entries are laid out in columns.
    Combo2->setFont(fonteFixa());
    filtros->addRow(QStringLiteral("Escolha a alíquota:........"), Combo2);

    auto* acoes = new QHBoxLayout;
    Command3 = new QPushButton(QStringLiteral("&Pesquisar"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = new QPushButton(QStringLiteral("&Mudar"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    acoes->addWidget(Command3);
    acoes->addWidget(Command2);
    acoes->addStretch(1);
    layout->addLayout(acoes);

    layout->addWidget(faixa(
        QStringLiteral("Duplo clique na linha desejada para retirar o produto da lista"), this));
    layout->addWidget(
        faixa(QStringLiteral("Para ordenar, clique no título da coluna desejada."), this));
    grid1 = new Grid(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setMaxCols(Colunas);
    const char* const titulos[] = {"Código", "Descrição", "Unidade", "Custo",
                                   "Venda",  "Antiga",    "Nova"};
    for (int c = 1; c <= Colunas; ++c) {
        grid1->setText(0, c, QString::fromUtf8(titulos[c - 1]));
        // Only the new situation is typed.
        grid1->setColLocked(c, c != Nova);
    }
    grid1->setColAlignment(Custo, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(Venda, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setEditable(true);
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    // The index is the place in Command1, not the place on screen: "&Gravar" is shown second but
    // is Command1[4]. Slots 2 and 3 get no button here and stay null.
    const struct {
        int indice;
        const char* texto;
    } definicoes[] = {{0, "&Imprimir"}, {4, "&Gravar"}, {1, "&Sair"}};
    for (const auto& d : definicoes) {
        auto* b = new QPushButton(QString::fromUtf8(d.texto), this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(d.indice));
        Command1[d.indice] = b;
        botoes->addWidget(b);
    }
    Command1[0]->setToolTip(QStringLiteral("Selecione para imprimir"));
    layout->addLayout(botoes);

    connect(Command3, &QPushButton::clicked, this, &REAJALIQ::ler);
    connect(Command2, &QPushButton::clicked, this, &REAJALIQ::mudar);
    connect(Command1[0], &QPushButton::clicked, this, &REAJALIQ::imprimirgrid);
    connect(Command1[4], &QPushButton::clicked, this, &REAJALIQ::gravar);
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
    // Filling Combo1 in Form_Load changes its index too. Without the flag that would already run a
    // product query while the window is being built.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        if (!carregando_) ler();
    });
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int) {
        // Row 0 holds the headings and must not be taken off.
        if (linha > 0) retirarLinha(linha);
    });
    // The lambda owns its DestaqueLinha and is mutable, so the same object sees each row change
    // and can carry state from one call to the next.
    connect(grid1, &Grid::currentRowChanged, this,
            [this, destaque = DestaqueLinha()](int linha, int) mutable {
                destaque.destacar(*grid1, linha);
            });

    // Runs with the signals already connected, hence the flag lowered only afterwards. The product
    // list stays empty until a search or a change of group.
    Form_Load();
    carregando_ = false;
}

// Both combos are filled in one try block: an error while reading the situations leaves Combo1
// filled and Combo2 empty. The error is shown and goes no further, so the constructor still
// completes.
void REAJALIQ::Form_Load() {
    Database& db = app_.mercado();
    try {
        QStringList grupos = gruposDaLista(db);
        grupos << QString::fromLatin1(kTodosGrupos);
        // A sorted list.
        std::sort(grupos.begin(), grupos.end(), antesNaOrdem);
        Combo1->addItems(grupos);
        // The all-groups entry was sorted in among the others, so it is selected by its text and
        // not by a fixed index.
        Combo1->setCurrentText(QString::fromLatin1(kTodosGrupos));
        Combo2->addItems(entradasSituacoes(db));
        Combo2->setCurrentIndex(0);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
}

// Replaces the whole list, which drops whatever was typed in Nova and brings back rows taken off
// by double click if they still match the filters. After an error the old rows do not stay:
// produtos is empty, so the grid ends with no rows and mudar and gravar find nothing to work on.
void REAJALIQ::ler() {
    std::vector<ProdutoAliquota> produtos;
    // Taken before the query, since gravarConjunto later gets these copies and not the fields.
    // With "ARROZ" listed and "FEIJAO" typed afterwards without a search, the set save still
    // receives "ARROZ".
    descricaoListada_ = Text2->text();
    grupoListado_ = Combo1->currentText();
    try {
        // Lives only inside the try block, so it is already destroyed when the catch shows its
        // message.
        Ampulheta ampulheta;
        produtos = listarProdutosAliquota(app_.mercado(), descricaoListada_, grupoListado_);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    grid1->clear();
    grid1->clearColors();
    grid1->setMaxRows(int(produtos.size()));
    // Raised before each write, so the first product lands on row 1, under the headings. Code 123
    // with digit 4 shows as "123-4", and Nova starts empty.
    int linha = 0;
    for (const ProdutoAliquota& p : produtos)
        grid1->setRowTexts(++linha,
                           {p.codigo + QLatin1Char('-') + p.digito, p.descricao, p.unidade,
                            p.custo.toString(), p.venda.toString(), p.situacao, QString()});
}

// Writes to the grid only: each row gets the situation of Combo2 in Nova, over anything typed
// there, and nothing is stored until gravar.
void REAJALIQ::mudar() {
    const int total = grid1->maxRows();
    // An empty list has nothing to change.
    if (total == 0) return;
    const QString situacao = situacaoDaEntrada(Combo2->currentText());
    Progresso progresso(app_, total);
    for (int r = 1; r <= total; ++r) {
        grid1->setText(r, Nova, situacao);
        progresso.avancar();
    }
}

// Reads the rows in the order the grid now has, so element i is grid row i + 1. gravar relies on
// this to get from a wrong element back to its row.
std::vector<LinhaMudanca> REAJALIQ::linhas() const {
    std::vector<LinhaMudanca> l;
    for (int r = 1; r <= grid1->maxRows(); ++r)
        l.push_back({grid1->text(r, Codigo), grid1->text(r, Descricao), grid1->text(r, Antiga),
                     grid1->text(r, Nova)});
    return l;
}

// Checks permission, reads the rows, chooses between the set and the product-by-product save,
// checks the situations, and only then writes. The early returns all skip the final ler, so the
// rows stay in the grid for another try.
void REAJALIQ::gravar() {
    // The menu hides this window from such an operator; the save asks again, as the entry
    // windows' postings do, since the operator may change while the window stays open.
    if (!app_.state.podeAlterarEstoque()) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoAliquotas),
                               QString::fromLatin1(kTituloPellaro));
        return;
    }
    std::vector<LinhaMudanca> lista = linhas();
    if (lista.empty()) return;
    const QString grupo = Combo1->currentText();
    const QString situacao = situacaoDaEntrada(Combo2->currentText());
    const bool diversas = situacao == QLatin1String(kDiversas);
    // A group with "(diversas)" has no set statement: its rows go product by product.
    const bool conjunto =
        todasComSituacao(lista) && !(diversas && grupo != QLatin1String(kTodosGrupos));
    // A single situation in Combo2 wins over the grid: it replaces what was typed in Nova in every
    // row. conjunto has to be worked out before this, on the rows as the grid held them. With
    // three rows, one of them without a new situation, conjunto is false, yet all three receive
    // the chosen situation and are saved product by product.
    if (!diversas) {
        for (LinhaMudanca& l : lista)
            l.nova = situacao;
        // The product-by-product save shows the situation it writes in every row.
        if (!conjunto)
            for (int r = 1; r <= grid1->maxRows(); ++r)
                grid1->setText(r, Nova, situacao);
    }
    if (const std::optional<size_t> errada = linhaIncorreta(lista)) {
        // The place found counts from 0 and grid rows from 1, so place 4 is row 5. One wrong row
        // stops the whole save before anything is written.
        const int r = int(*errada) + 1;
        app_.dialogs().message({QStringLiteral("Atenção, a alíquota do produto '") +
                                    lista[*errada].descricao +
                                    QStringLiteral("' está incorreta e não será gravada."),
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        grid1->setRowBackColor(r, kAmareloReajaliq);
        grid1->setActiveCell(r, Nova);
        return;
    }
    GravacaoReajaliq gravacao;
    try {
        if (conjunto) {
            const qsizetype n = qsizetype(lista.size());
            const QString quantos =
                n == 1 ? QStringLiteral("DE 1 PRODUTO") : QStringLiteral("DE %1 PRODUTOS").arg(n);
            // Only the set save is confirmed here, with No as the default answer. A refusal
            // returns before gravarConjunto is called.
            if (!app_.dialogs().ask(QStringLiteral("ATENÇÃO, ESTA OPÇÃO VAI ALTERAR A SITUAÇÃO "
                                                   "TRIBUTÁRIA %1, DEVO CONTINUAR?")
                                        .arg(quantos),
                                    QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                                    Dialogs::Answer::No))
                return;
            gravacao = gravarConjunto(app_, lista, descricaoListada_, grupoListado_, situacao);
        } else {
            gravacao = gravarPorProduto(app_, lista);
        }
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // The list is read again before the warning, so the grid behind the message already holds the
    // stored values. Refused products are named from gravacao, which ler does not touch.
    ler();
    if (!gravacao.recusados.isEmpty())
        app_.dialogs().warning(mensagemOutraMaquinaProdutos() +
                                   gravacao.recusados.join(QLatin1Char('\n')),
                               QString::fromLatin1(kTituloPellaro));
}

void REAJALIQ::imprimirgrid() {
    const QString titulo = windowTitle().trimmed() + QStringLiteral(" - ") + Combo1->currentText() +
                           QLatin1Char(' ') +
                           app_.clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The kv:: is needed: inside the class the plain name finds this member and hides the free
    // function.
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(kJanelaReajaliq + QStringLiteral("/imprimirgrid")), titulo,
                     destino_);
}

// Takes the product off the grid only; the database is not touched. The row count must drop as
// well, from 10 to 9 for example, because mudar and linhas run up to maxRows and would otherwise
// treat the leftover row as a product.
void REAJALIQ::retirarLinha(int linha) {
    grid1->deleteRows(linha);
    grid1->setMaxRows(grid1->maxRows() - 1);
}

// The "&Sair" button comes through here too, by way of QWidget::close. Nothing asks about or saves
// what is still in Nova, so unsaved changes are dropped.
void REAJALIQ::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().hide(QStringLiteral("aguarde"));
    app_.windows().unload(kJanelaReajaliq);
}

} // namespace kv
