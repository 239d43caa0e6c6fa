/*
 * Drives a listing window built around one grid. The constructor makes the widgets and wires the
 * signals but loads no data; relendo does that, asking the derived class for its consulta and
 * passing each record through linha, which may turn it into a row or skip it. Cursor moves, loss
 * of focus and matches from the search strip all reach destaque_, which marks one row. Column 1 of
 * the grid links a row to its product record, and nome_ links the window to its print settings and
 * its registry entry.
 */
#include "common/listagem.h"

#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "startup/app.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace kv {

namespace {

QLabel* barra(const QString& texto, const char* fundo, const char* letra, QWidget* parent) {
    auto* l = new QLabel(texto, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("background-color: %1; color: %2; padding: 2px;")
                         .arg(QLatin1String(fundo), QLatin1String(letra)));
    return l;
}

} // namespace

// consulta is pure virtual, so the first fill cannot happen here: relendo has to be called once
// the derived object exists.
Listagem::Listagem(App& app, ProcessRunner& processos, const QString& nome, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos), nome_(nome) {
    layout_ = new QVBoxLayout(this);
    filtros_ = new QHBoxLayout;
    layout_->addLayout(filtros_);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout_->addWidget(Label2);
    barraFicha_ =
        barra(QStringLiteral("Duplo clique na linha desejada para abrir a ficha do produto"),
              "#FFFF00", "#000000", this);
    layout_->addWidget(barraFicha_);
    layout_->addWidget(barra(QStringLiteral("Para ordenar, clique no título da coluna desejada."),
                             "#C00000", "#FFFFFF", this));
    grid1 = new Grid(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    layout_->addWidget(grid1, 1);
    botoes_ = new QHBoxLayout;
    layout_->addLayout(botoes_);

    reconstruir_ = new QPushButton(QStringLiteral("&Reconstruir Listagem"), this);
    reconstruir_->setObjectName(QStringLiteral("Command1(2)"));
    imprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir_->setObjectName(QStringLiteral("Command1(0)"));
    imprimir_->setToolTip(QStringLiteral("Selecione para imprimir"));
    sair_ = new QPushButton(QStringLiteral("&Sair"), this);
    sair_->setObjectName(QStringLiteral("Command1(1)"));
    botoes_->addWidget(reconstruir_);
    botoes_->addWidget(imprimir_);
    botoes_->addStretch(1);
    botoes_->addWidget(sair_);

    connect(reconstruir_, &QPushButton::clicked, this, &Listagem::reconstruirListagem);
    connect(imprimir_, &QPushButton::clicked, this, &Listagem::imprimirgrid);
    connect(sair_, &QPushButton::clicked, this, &Listagem::sair);
    // The column sent with the signal is ignored; the shared state takes the one the grid reports
    // as sorted.
    connect(grid1, &Grid::headingClicked, this,
            [this](int) { app_.state.coluna_ordenacao = grid1->lastSortColumn(); });
    // Row 0 and column 0 are headings and open nothing. The yellow bar doubles as the switch:
    // isHidden reports only an explicit hide, while isVisible would also be false whenever the
    // window itself is not shown.
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int coluna) {
        if (linha > 0 && coluna > 0 && !barraFicha_->isHidden()) alterar();
    });
    connect(grid1, &Grid::currentRowChanged, this, [this](int linha, int) { destacar(linha); });
    grid1->installEventFilter(this);
}

Database& Listagem::banco() {
    return app_.mercado();
}

std::optional<QStringList> Listagem::linha(const QSqlQuery& registro) {
    QStringList celulas;
    const int campos = registro.record().count();
    for (int i = 0; i < campos; ++i)
        celulas << registro.value(i).toString();
    return celulas;
}

// The lists count from 0 and the columns from 1, so titulos.at(0) heads column 1. larguras may be
// shorter: with three titles and two widths, column 3 keeps the width it has.
void Listagem::definirColunas(const QStringList& titulos, const QList<int>& larguras) {
    for (Grid* g : {grid1, GRID500}) {
        if (!g) continue;
        g->setMaxCols(int(titulos.size()));
        for (int c = 1; c <= titulos.size(); ++c) {
            g->setText(0, c, titulos.at(c - 1));
            if (c <= larguras.size()) g->setColWidth(c, larguras.at(c - 1));
        }
    }
}

// Copies the titles and widths grid1 has now; later changes through definirColunas reach both
// grids. A second call does nothing, so the search is connected once.
void Listagem::mostrarFaixaPesquisa() {
    if (GRID500) return;
    GRID500 = new Grid(this);
    GRID500->setObjectName(QStringLiteral("GRID500"));
    GRID500->setEditable(true);
    GRID500->setSortOnHeadingClick(false);
    GRID500->setMaxCols(grid1->maxCols());
    GRID500->setMaxRows(1);
    for (int c = 1; c <= grid1->maxCols(); ++c) {
        GRID500->setText(0, c, grid1->text(0, c));
        GRID500->setColWidth(c, grid1->colWidth(c));
    }
    GRID500->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GRID500->setFixedHeight(GRID500->horizontalHeader()->sizeHint().height() +
                            GRID500->verticalHeader()->defaultSectionSize() +
                            2 * GRID500->frameWidth());
    layout_->insertWidget(layout_->indexOf(grid1), GRID500);
    // Typing happens in the cell's editor: each key typed searches.
    connect(GRID500, &Grid::editorTextEdited, this,
            [this](int, int coluna, const QString& texto) { pesquisar(coluna, texto); });
}

void Listagem::somenteOrdenacao() {
    setAbreFicha(false);
    setColunaDescricao(0);
    Label2->hide();
    // The lambda was connected with this as its context, which is how this call finds it. The
    // title click connection stays, so sorting is still recorded.
    disconnect(grid1, &Grid::currentRowChanged, this, nullptr);
    grid1->removeEventFilter(this);
}

void Listagem::setAbreFicha(bool abre, const QString& aviso) {
    barraFicha_->setVisible(abre);
    if (!aviso.isEmpty()) barraFicha_->setText(aviso);
}

QPushButton* Listagem::botao(int indice, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QStringLiteral("Command1(%1)").arg(indice));
    // The stretch sits just before sair_, so the new button goes in front of it. With the three
    // standard buttons sair_ is item 3 and the first extra button becomes item 2, right after
    // imprimir_; the next becomes item 3. The caller connects the click.
    botoes_->insertWidget(botoes_->indexOf(sair_) - 1, b);
    return b;
}

void Listagem::relendo() {
    QString erro;
    {
        Ampulheta ampulheta;
        grid1->clear();
        grid1->setMaxRows(0);
        // The rows are gone, so the remembered highlight must go too.
        destaque_.esquecer();
        try {
            const Consulta c = consulta();
            Database& db = banco();
            // The listing's SQL is wrapped as a subquery with the same parameters, so it must be
            // valid inside parentheses, without a closing semicolon.
            const qint64 total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + c.sql +
                                               QStringLiteral(") contagem"),
                                           c.parametros)
                                     .toLongLong();
            Progresso progresso(app_, total);
            QSqlQuery registros = db.query(c.sql, c.parametros);
            while (proximaLinha(registros)) {
                progresso.avancar();
                if (const std::optional<QStringList> celulas = linha(registros))
                    grid1->appendRow(*celulas);
            }
        } catch (const DbError& e) {
            erro = e.message();
        }
        // Counts the rows in the grid and not the records read: if linha skips 20 of 200 records,
        // the progress total is 200 and this shows 180. After an error it shows the rows added
        // before it.
        if (contador_) contador_->setText(QString::number(grid1->maxRows()));
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

void Listagem::reconstruirListagem() {
    relendo();
    grid1->setFocus();
}

// Column 1 must hold the product's code; a listing with another key there overrides this.
void Listagem::alterar() {
    const int linha = grid1->activeRow();
    if (linha < 1) return;
    grid1->setActiveCell(linha, 1);
    abrir_ficha_produto(app_, nome_, grid1->text(linha, 1));
}

void Listagem::imprimirgrid() {
    // The kv:: prefix is required: inside the class the plain name finds this member instead of
    // the free function.
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(nome_ + QLatin1Char('/') + rotinaImpressao_),
                     windowTitle().trimmed(), destino_);
}

void Listagem::sair() {
    WindowRegistry& janelas = app_.windows();
    janelas.show(QStringLiteral("Estoque"));
    // Kept last, so nothing of this window is used after it is unloaded.
    janelas.unload(nome_);
}

// A row of 0 or less leaves Label2 with its last text.
void Listagem::destacar(int linha) {
    if (colunaDescricao_ > 0 && linha > 0) Label2->setText(grid1->text(linha, colunaDescricao_));
    // When the focus leaves the grid the first row is painted.
    destaque_.destacar(*grid1, linha > 0 ? linha : 1);
}

// Colours are cleared first, so a blank text or one with no match leaves no row marked. The trim
// serves only the blank test; the comparison uses the text as typed, leading blanks included.
void Listagem::pesquisar(int coluna, const QString& texto) {
    grid1->clearColors();
    if (texto.trimmed().isEmpty() || coluna < 1) return;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        if (grid1->text(r, coluna).startsWith(texto)) {
            grid1->setActiveCell(r, coluna);
            // Called directly because somenteOrdenacao may have dropped the connection that
            // highlights on a row change.
            destaque_.destacar(*grid1, r);
            return;
        }
    }
}

bool Listagem::eventFilter(QObject* objeto, QEvent* evento) {
    // The cell editor the first key opens is still the grid: a repaint of the rows now would
    // load the cell's old text over that key.
    if (objeto == grid1 && evento->type() == QEvent::FocusOut &&
        !grid1->isAncestorOf(QApplication::focusWidget()))
        destacar(-1);
    // The event is only observed and still reaches the grid.
    return QWidget::eventFilter(objeto, evento);
}

} // namespace kv
