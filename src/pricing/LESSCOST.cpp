#include "pricing/LESSCOST.h"

#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "pricing/historico_precos.h"
#include "product/ficha_produto.h"
#include "registers/grupos.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QAbstractListModel>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <iterator>

namespace kv {

namespace {

const QString kTodosLesscost = QStringLiteral("(todos)");
const QColor kAmareloLesscost(255, 255, 0);
const QColor kBrancoBrilhante(255, 255, 255);
constexpr int kColunaDescricaoLesscost = 2;
// Above this many products chosen, one pass over the catalogue costs less than a look-up each.
constexpr int kProdutosPorConsulta = 200;

} // namespace

// The items of List1: their texts and, for products, their codes, so that a catalogue of a
// hundred thousand products costs two strings each and no widget item.
class ListaLESSCOST : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A flat list: Qt also asks for the rows below an item, and the answer there has to be 0.
    int rowCount(const QModelIndex& pai = {}) const override {
        return pai.isValid() ? 0 : int(textos_.size());
    }
    // The display role gives the text List1 draws, the user role the code, which is empty for
    // groups and for row 0. Any other role gets an empty value, so the view falls back on its own
    // font and colours.
    QVariant data(const QModelIndex& indice, int papel) const override {
        if (!indice.isValid() || indice.row() >= rowCount()) return {};
        const auto i = std::size_t(indice.row());
        if (papel == Qt::DisplayRole) return textos_[i];
        if (papel == Qt::UserRole) return codigos_[i];
        return {};
    }
    // texto and codigo expect a row from 0 to rowCount() - 1. The loops that call them stay within
    // it, and codigoDoItem tests the row first.
    const QString& texto(int linha) const { return textos_[std::size_t(linha)]; }
    const QString& codigo(int linha) const { return codigos_[std::size_t(linha)]; }
    // "(todos)" first, then the items given.
    void trocar(std::vector<QString> textos, std::vector<QString> codigos) {
        // The reset tells the view that all rows are new. It also drops the selection and the
        // current row, which is why both callers go on to primeiroItem.
        beginResetModel();
        textos_ = {kTodosLesscost};
        codigos_ = {QString()};
        textos_.insert(textos_.end(), std::make_move_iterator(textos.begin()),
                       std::make_move_iterator(textos.end()));
        codigos_.insert(codigos_.end(), std::make_move_iterator(codigos.begin()),
                        std::make_move_iterator(codigos.end()));
        endResetModel();
    }

private:
    std::vector<QString> textos_;
    std::vector<QString> codigos_;
};

LESSCOST::LESSCOST(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("LESSCOST"));
    setWindowTitle(QStringLiteral("Listagem comparativa dos preços de custo"));
    resize(1100, 680);
    Ampulheta ampulheta;

    auto* layout = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    layout->addLayout(filtros);
    const char* rotulos[] = {"Período de ", "até", "Pesquisar", "ou", "<-Descrição"};
    for (int i = 0; i < 5; ++i)
        Label2[i] = controle<QLabel>(this, QStringLiteral("Label2(%1)").arg(i),
                                     QString::fromUtf8(rotulos[i]));
    for (int i = 0; i < 2; ++i) {
        TEXT1[i] = controle<QLineEdit>(this, QStringLiteral("TEXT1(%1)").arg(i));
        TEXT1[i]->setMaximumWidth(100);
        // Lets eventFilter notice when the box loses the focus, the moment its date is normalised.
        TEXT1[i]->installEventFilter(this);
    }
    auto* opcoes = new QButtonGroup(this);
    Option1[0] =
        controle<QRadioButton>(this, QStringLiteral("Option1(0)"), QStringLiteral("Por &Grupo"));
    Option1[1] =
        controle<QRadioButton>(this, QStringLiteral("Option1(1)"), QStringLiteral("Por &Produto"));
    for (QRadioButton* b : Option1)
        opcoes->addButton(b);
    // Setting the state in code does not emit clicked, so this loads nothing; the constructor ends
    // by calling carregarGrupos itself.
    Option1[0]->setChecked(true);
    Text2 = controle<QLineEdit>(this, QStringLiteral("Text2"));
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Listar "));
    Command2->setEnabled(false);

    auto* periodoLinha = new QHBoxLayout;
    periodoLinha->addWidget(Label2[0]);
    periodoLinha->addWidget(TEXT1[0]);
    periodoLinha->addWidget(Label2[1]);
    periodoLinha->addWidget(TEXT1[1]);
    periodoLinha->addSpacing(20);
    periodoLinha->addWidget(Label2[2]);
    periodoLinha->addWidget(Option1[0]);
    periodoLinha->addWidget(Label2[3]);
    periodoLinha->addWidget(Option1[1]);
    periodoLinha->addStretch(1);
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(Text2, 1);
    pesquisa->addWidget(Label2[4]);
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(periodoLinha);
    esquerda->addLayout(pesquisa);
    esquerda->addWidget(Command2, 0, Qt::AlignLeft);
    esquerda->addStretch(1);
    filtros->addLayout(esquerda);

    List1 = controle<QListView>(this, QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With equal heights the view need not measure each item, which counts when a whole catalogue
    // is listed.
    List1->setUniformItemSizes(true);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setFont(fonteFixa(8.25));
    List1->setMinimumWidth(420);
    List1->setFixedHeight(140);
    // List1 is the model's parent and deletes it along with itself.
    itens_ = new ListaLESSCOST(List1);
    List1->setModel(itens_);
    filtros->addWidget(List1, 1);

    Label5 = controle<QLabel>(this, QStringLiteral("Label5"));
    Label5->setAutoFillBackground(true);
    Label5->setFrameShape(QFrame::Box);
    Label5->setStyleSheet(QStringLiteral("background-color: #FFFFFF; padding: 2px;"));
    layout->addWidget(Label5);
    Label1 = controle<QLabel>(this, QStringLiteral("Label1"),
                              QStringLiteral("Para ordenar, clique no título da coluna desejada."));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(
        QStringLiteral("background-color: #C00000; color: #FFFFFF; padding: 2px;"));
    layout->addWidget(Label1);

    grid1 = criarGrade(
        this, QStringLiteral("grid1"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Custo Ant."),
         QStringLiteral("Data"), QStringLiteral("Fornecedor"), QStringLiteral("Custo atual"),
         QStringLiteral("Data"), QStringLiteral("Fornecedor"), QStringLiteral("% Difer."),
         QStringLiteral("P.Venda"), QStringLiteral("% Lucro")},
        0, {110, 260, 75, 80, 140, 75, 80, 140, 65, 75, 65});
    // The numeric columns, counted from 1: the two costs, the difference, the sale price and the
    // profit.
    for (int c : {3, 6, 9, 10, 11})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Imprimir"));
    Command1[0]->setToolTip(QStringLiteral("Impressão de toda a tabela"));
    Command1[3] =
        controle<QPushButton>(this, QStringLiteral("Command1(3)"), QStringLiteral("&Sair"));
    botoes->addWidget(Command1[0]);
    botoes->addStretch(1);
    botoes->addWidget(Command1[3]);
    layout->addLayout(botoes);

    // clicked fires just for the button pressed, so one list is loaded per change; toggled would
    // fire for both buttons. Clicking the option that is already on loads its list again.
    connect(Option1[0], &QRadioButton::clicked, this, &LESSCOST::carregarGrupos);
    connect(Option1[1], &QRadioButton::clicked, this, &LESSCOST::carregarProdutos);
    connect(Text2, &QLineEdit::textChanged, this, &LESSCOST::procurar);
    for (QLineEdit* t : TEXT1)
        connect(t, &QLineEdit::textChanged, this, &LESSCOST::atualizarListar);
    connect(Command2, &QPushButton::clicked, this, &LESSCOST::listar);
    connect(Command1[0], &QPushButton::clicked, this, &LESSCOST::imprimirgrid);
    connect(Command1[3], &QPushButton::clicked, this, &LESSCOST::sair);
    connect(grid1, &Grid::headingClicked, this,
            [this](int) { app_.state.coluna_ordenacao = grid1->lastSortColumn(); });
    // Only the band follows the cursor: the rows keep their comparison colours.
    connect(grid1, &Grid::currentRowChanged, this, [this](int linha, int) {
        // Row 0 is the headings and a row past the end has no text; for these the band keeps what
        // it shows.
        if (linha > 0 && linha <= grid1->maxRows())
            Label5->setText(grid1->text(linha, kColunaDescricaoLesscost));
    });

    // Needs the model to be set on List1, since it fills the model and then selects its first row.
    carregarGrupos();
}

// Groups have no code, so trocar gets one empty string per description to keep its vectors level.
// lerSelecionados identifies a group by its text instead.
void LESSCOST::carregarGrupos() {
    Ampulheta ampulheta;
    const QStringList descricoes = grupos::descricoes(app_.mercado());
    itens_->trocar(std::vector<QString>(descricoes.begin(), descricoes.end()),
                   std::vector<QString>(std::size_t(descricoes.size())));
    primeiroItem();
}

void LESSCOST::carregarProdutos() {
    Ampulheta ampulheta;
    std::vector<QString> descricoes;
    std::vector<QString> codigos;
    // An unreadable catalogue offers "(todos)" alone, as the groups' list does.
    try {
        QSqlQuery q = app_.mercado().stream(consultaListaProdutos());
        while (proximaLinha(q)) {
            // The code is kept exactly as read, while the description is trimmed: the code is used
            // again to look the product up, the description is for showing and searching.
            codigos.push_back(q.value(0).toString());
            descricoes.push_back(q.value(1).toString().trimmed());
        }
    } catch (const DbError&) {
        // The error can come after some rows were read. Part of a catalogue would look like all of
        // it, so what was read is dropped.
        descricoes.clear();
        codigos.clear();
    }
    itens_->trocar(std::move(descricoes), std::move(codigos));
    primeiroItem();
}

void LESSCOST::primeiroItem() {
    const QModelIndex primeiro = itens_->index(0);
    List1->selectionModel()->setCurrentIndex(primeiro, QItemSelectionModel::ClearAndSelect);
    List1->scrollTo(primeiro);
}

QString LESSCOST::codigoDoItem(int linha) const {
    if (linha < 0 || linha >= itens_->rowCount()) return {};
    return itens_->codigo(linha);
}

// The button is looked at again afterwards, since the box may hold a different text by then.
void LESSCOST::normalizarData(int i) {
    converterDataDaCaixa(app_.dialogs(), TEXT1[i]);
    atualizarListar();
}

// Looks for text, not for valid dates; whether the text is a date is settled in listar through
// periodo().
void LESSCOST::atualizarListar() {
    Command2->setEnabled(!TEXT1[0]->text().isEmpty() && !TEXT1[1]->text().isEmpty());
}

// Acts on the focus leaving a date box before the box handles the event itself. The base class's
// answer then lets the event go on to the box.
bool LESSCOST::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        for (int i = 0; i < 2; ++i)
            if (objeto == TEXT1[i]) normalizarData(i);
    }
    return QWidget::eventFilter(objeto, evento);
}

// Goes to the first row that begins with the text, upper and lower case told apart. An empty text
// matches row 0, so emptying the box returns to the top; without a match nothing moves.
void LESSCOST::procurar(const QString& texto) {
    for (int r = 0; r < itens_->rowCount(); ++r) {
        if (itens_->texto(r).startsWith(texto)) {
            const QModelIndex i = itens_->index(r);
            // NoUpdate moves the current row and leaves the selection alone, so looking for a
            // second product does not lose the first one chosen.
            List1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
            List1->scrollTo(i, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

// Gives a value only when both boxes can be read as dates. It does not compare them; listar does.
std::optional<PeriodoCusto> LESSCOST::periodo() const {
    const std::optional<QDate> de = dataDigitada(TEXT1[0]->text());
    const std::optional<QDate> ate = dataDigitada(TEXT1[1]->text());
    if (!de || !ate) return std::nullopt;
    return PeriodoCusto{*de, *ate};
}

void LESSCOST::listar() {
    // The focus may still be in a date box, for example when the button's Alt shortcut is used, so
    // the text may not have been normalised yet.
    for (int i = 0; i < 2; ++i)
        normalizarData(i);
    const std::optional<PeriodoCusto> p = periodo();
    if (!p) return;
    // Its empty listing would pass for a period without purchases.
    if (p->de > p->ate) {
        app_.dialogs().warning(QStringLiteral("A data inicial é posterior à data final."));
        TEXT1[0]->setFocus();
        return;
    }

    QItemSelectionModel* selecao = List1->selectionModel();
    const int itens = itens_->rowCount();
    if (selecao->isRowSelected(0)) {
        selecao->select(itens_->index(0), QItemSelectionModel::Deselect);
        if (itens > 1)
            selecao->select(QItemSelection(itens_->index(1), itens_->index(itens - 1)),
                            QItemSelectionModel::Select);
    }

    // The listing takes the period as its own values: INTERVALO only keeps the last one, so a
    // failure to write it loses nothing and the listing goes on. A read-only operator keeps it.
    if (podeGravarFicha(app_.state)) {
        try {
            gravarIntervalo(app_.mercado(), *p);
        } catch (const DbError&) {
        }
    }

    // The old rows go only after the dates have passed the checks; until then each return leaves
    // the previous listing on screen.
    grid1->clear();
    grid1->setMaxRows(0);
    Label5->clear();
    QString erro;
    {
        Ampulheta ampulheta;
        std::vector<MenorCusto> linhas;
        try {
            linhas = lerSelecionados(*p);
        } catch (const DbError& e) {
            erro = e.message();
        }
        // After an error linhas is still empty, so this leaves the grid without rows and the
        // message follows.
        preencher(linhas);
    }
    // A failed query would pass for products without purchases: it is said.
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

std::vector<MenorCusto> LESSCOST::lerSelecionados(const PeriodoCusto& p) {
    QItemSelectionModel* selecao = List1->selectionModel();
    const int itens = itens_->rowCount();
    Database& db = app_.mercado();
    std::vector<MenorCusto> linhas;
    // Sized without row 0. The loops that advance it take one step per item, chosen or not, so
    // each of them reaches the end.
    Progresso progresso(app_, itens - 1);

    if (Option1[0]->isChecked()) {
        QStringList grupos;
        for (int r = 1; r < itens; ++r) {
            progresso.avancar();
            if (selecao->isRowSelected(r)) grupos << itens_->texto(r);
        }
        return menoresCustosDosGrupos(db, p, grupos);
    }

    // Counting stops at 201, as a higher number would not change the choice: 200 products are
    // still looked up one by one, 201 take the full pass.
    int escolhidos = 0;
    for (int r = 1; r < itens && escolhidos <= kProdutosPorConsulta; ++r)
        if (selecao->isRowSelected(r)) ++escolhidos;
    if (escolhidos > kProdutosPorConsulta) {
        const QHash<QString, MenorCusto> todos = menoresCustosPorCodigo(db, p);
        // Walks the list and not the hash, whose order is arbitrary, so both ways of reading
        // products return them in the order of List1. A product missing from the hash gets no row.
        for (int r = 1; r < itens; ++r) {
            progresso.avancar();
            if (!selecao->isRowSelected(r)) continue;
            const auto i = todos.constFind(itens_->codigo(r));
            if (i != todos.cend()) linhas.push_back(*i);
        }
        return linhas;
    }
    for (int r = 1; r < itens; ++r) {
        progresso.avancar();
        if (!selecao->isRowSelected(r)) continue;
        // An empty result means no row for that product, as in the full pass above.
        if (std::optional<MenorCusto> m = menorCustoDoProduto(db, p, itens_->codigo(r)))
            linhas.push_back(std::move(*m));
    }
    return linhas;
}

void LESSCOST::preencher(const std::vector<MenorCusto>& linhas) {
    grid1->setMaxRows(int(linhas.size()));
    int r = 0;
    for (const MenorCusto& m : linhas) {
        ++r;
        grid1->setRowTexts(r, celulasMenorCusto(m));
        // Both cost cells start white. When neither side is cheaper they stay so, because the loop
        // moves on before any yellow is set.
        grid1->setBackColor(r, 3, kBrancoBrilhante);
        grid1->setBackColor(r, 6, kBrancoBrilhante);
        const LadoMaisBarato lado = ladoMaisBarato(m);
        if (lado == LadoMaisBarato::Nenhum) continue;
        // Each side is three columns wide, cost, date and supplier: Anterior paints columns 3 to
        // 5, the other side 6 to 8.
        const int primeira = lado == LadoMaisBarato::Anterior ? 3 : 6;
        for (int c = primeira; c < primeira + 3; ++c)
            grid1->setBackColor(r, c, kAmareloLesscost);
    }
}

void LESSCOST::imprimirgrid() {
    // The kv:: is needed: inside the class the bare name finds this method, which hides the free
    // function of the same name.
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(QStringLiteral("LESSCOST/imprimirgrid")),
                     windowTitle().trimmed() + QStringLiteral(" - ") + TEXT1[0]->text() +
                         QStringLiteral(" a ") + TEXT1[1]->text(),
                     destino_);
}

// Estoque is shown before this window goes. The registry is taken into a local reference first, so
// the last call does not go through app_ once LESSCOST has been unloaded.
void LESSCOST::sair() {
    WindowRegistry& janelas = app_.windows();
    janelas.show(QStringLiteral("Estoque"));
    janelas.unload(QStringLiteral("LESSCOST"));
    janelas.unload(QStringLiteral("aguarde"));
}

} // namespace kv
