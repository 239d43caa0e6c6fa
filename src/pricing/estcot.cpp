/*
 * Builds the product list of the quotation model in use. The upper list holds products found in
 * the register, the lower grid the quotation itself; selected products are carried down or taken
 * off again, and free descriptions can be typed in. The constructor picks the model, ativar reads
 * its saved list, and gravarlistagem writes the grid back along with the rows as read, so that a
 * change made elsewhere is noticed. The upper list's row numbers index itens_, so the two must be
 * rebuilt together.
 */
#include "pricing/estcot.h"

#include "common/conflito.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/fonte_fixa.h"
#include "platform/retorno_janela.h"
#include "platform/window_registry.h"
#include "pricing/cotacao.h"
#include "product/ficha_produto.h"
#include "registers/grupos.h"
#include "startup/app.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

// Entry of the group box that means no group filter; listar compares the box's text with it.
const QString kTodosGruposEstcot = QStringLiteral("(todos)");

// Makes a coloured caption strip; the colours are style sheet texts such as "#FFFF00".
QLabel* faixa(QWidget* pai, const QString& nome, const QString& texto, const char* fundo,
              const char* letra) {
    auto* l = controle<QLabel>(pai, nome, texto);
    l->setStyleSheet(QStringLiteral("background-color: %1; color: %2; padding: 2px;")
                         .arg(QLatin1String(fundo), QLatin1String(letra)));
    return l;
}

} // namespace

// Builds and connects the widgets, fills the group box and picks the model. The saved list is not
// read here: that waits for ativar, once the window is shown.
estcot::estcot(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("estcot"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const QFont fixa = fonteFixa();

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    raiz->addLayout(topo);
    Label1 = faixa(this, QStringLiteral("Label1"),
                   QStringLiteral("Escolha abaixo os produtos que farão parte da cotação ou a "
                                  "descrição ou lado:"),
                   "#FFFF00", "#000000");
    topo->addWidget(Label1);
    Text1 = controle<QLineEdit>(this, QStringLiteral("Text1"));
    topo->addWidget(Text1, 1);
    // Lets eventFilter see the box lose the focus, so a typed description is added without
    // pressing Return.
    Text1->installEventFilter(this);

    Label3 = faixa(this, QStringLiteral("Label3"), kTituloListaMontagem, "#00FFFF", "#000000");
    // The heading and the list share the fixed font, so the heading's columns stand above those of
    // the lines.
    Label3->setFont(fixa);
    raiz->addWidget(Label3);
    // A plain list model: a catalogue of 100,000 products makes no widget per line.
    modeloList1_ = new QStringListModel(this);
    List1 = controle<QListView>(this, QStringLiteral("List1"));
    List1->setModel(modeloList1_);
    List1->setFont(fixa);
    // Lets the view take one line's size for all instead of measuring each of a long catalogue.
    List1->setUniformItemSizes(true);
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(List1, 1);

    auto* comandos = new QGridLayout;
    raiz->addLayout(comandos);
    Label5 = faixa(this, QStringLiteral("Label5"), QStringLiteral("0"), "#00C000", "#000000");
    comandos->addWidget(Label5, 0, 0);
    comandos->addWidget(new QLabel(QStringLiteral("Grupos"), this), 0, 1);
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(200);
    comandos->addWidget(Combo1, 0, 2);
    Check1 = controle<QCheckBox>(this, QStringLiteral("Check1"),
                                 QStringLiteral("Ignorar quantidade mínima = ZERO"));
    comandos->addWidget(Check1, 0, 3);
    Option1[0] =
        controle<QRadioButton>(this, QStringLiteral("Option1(0)"), QStringLiteral("Todos"));
    Option1[1] =
        controle<QRadioButton>(this, QStringLiteral("Option1(1)"), QStringLiteral("Nenhum"));
    comandos->addWidget(Option1[0], 0, 4);
    comandos->addWidget(Option1[1], 0, 5);
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"),
                                     QStringLiteral("&Listar do cadastro"));
    Command2[0] = controle<QPushButton>(this, QStringLiteral("Command2(0)"),
                                        QStringLiteral("Listar produtos em &falta"));
    Command2[1] = controle<QPushButton>(this, QStringLiteral("Command2(1)"),
                                        QStringLiteral("&Adicionar à lista abaixo"));
    Command2[2] = controle<QPushButton>(this, QStringLiteral("Command2(2)"),
                                        QStringLiteral("R&emover da lista abaixo"));
    comandos->addWidget(Command1, 1, 0);
    comandos->addWidget(Command2[0], 1, 1, 1, 2);
    comandos->addWidget(Command2[1], 1, 3);
    comandos->addWidget(Command2[2], 1, 4, 1, 2);

    raiz->addWidget(faixa(this, QStringLiteral("Label6"),
                          QStringLiteral("Para ordenar, clique no título da coluna desejada."),
                          "#C00000", "#FFFFFF"));
    // Starts without rows; lercotacao sets their number and later additions append to it.
    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("Código"), QStringLiteral("Descrição"),
                        QStringLiteral("Ult.Preço"), QStringLiteral("Data Ult.Compra"),
                        QStringLiteral("Preço Oferecido")},
                       0, {120, 330, 80, 110, 110});
    grid1->setColAlignment(montagem::UltimoPreco, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(montagem::UltimaData, Qt::AlignCenter);
    // Only a description may be typed over; codes, costs and dates come from the register.
    const bool escreve = podeGravarFicha(app_.state);
    grid1->setEditable(escreve);
    for (int c :
         {montagem::Codigo, montagem::UltimoPreco, montagem::UltimaData, montagem::Oferecido})
        grid1->setColLocked(c, true);
    // A double click takes the row off, so editing starts only by typing.
    if (escreve)
        grid1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    raiz->addWidget(grid1, 1);

    auto* rodape = new QHBoxLayout;
    raiz->addLayout(rodape);
    Label4 = controle<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("0"));
    rodape->addWidget(Label4);
    rodape->addStretch(1);
    // The order fixes the indexes connected below: 0 saves, 1 removes all, 2 prints, 3 leaves.
    const char* textos[] = {"&Gravar a listagem de produtos", "&Remover todos os produtos listados",
                            "&Imprimir", "&Sair"};
    for (int i = 0; i < 4; ++i) {
        Command6[i] = controle<QPushButton>(this, QStringLiteral("Command6(%1)").arg(i),
                                            QString::fromUtf8(textos[i]));
        rodape->addWidget(Command6[i]);
    }
    Command6[2]->setToolTip(QStringLiteral("Impressão de toda a tabela"));

    connect(Command1, &QPushButton::clicked, this, &estcot::lerprodutos);
    connect(Command2[0], &QPushButton::clicked, this, &estcot::listarFalta);
    connect(Command2[1], &QPushButton::clicked, this, &estcot::relacionar);
    connect(Command2[2], &QPushButton::clicked, this, &estcot::remover_abaixo);
    // The two options act as buttons: each clears itself again.
    for (int i : {0, 1}) {
        // Qt refuses to uncheck the checked button of an exclusive group, so without this the
        // setChecked(false) below would do nothing.
        Option1[i]->setAutoExclusive(false);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] {
            selecionarTodos(i == 0);
            Option1[i]->setChecked(false);
        });
    }
    connect(Text1, &QLineEdit::returnPressed, this, &estcot::descricaoLivre);
    connect(Command6[0], &QPushButton::clicked, this, &estcot::gravarlistagem);
    connect(Command6[1], &QPushButton::clicked, this, &estcot::removerTodos);
    connect(Command6[2], &QPushButton::clicked, this, &estcot::imprimirgrid);
    connect(Command6[3], &QPushButton::clicked, this, &estcot::sair);
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int) { excluirLinha(linha); });
    // A current row of 0 or less, as when there is none, falls back to the first row.
    connect(grid1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*grid1, linha > 0 ? linha : 1); });
    // Sorting moves the rows, so the remembered highlight no longer fits its row number.
    connect(grid1, &Grid::headingClicked, this, [this](int) { destaque_.esquecer(); });

    Combo1->addItem(kTodosGruposEstcot);
    Combo1->addItems(grupos::descricoes(app_.mercado()));
    Combo1->setCurrentIndex(0);

    // One model in use: the caption names it, and every query of the window works on it.
    try {
        // When this fails the operator sees the error and the window still opens, with an empty
        // model name and no name in the caption.
        modelo_ = cotacaoAtual(app_.mercado());
    } catch (const DbError& e) {
        erro(e.message());
    }
    app_.state.cotacao_atual = modelo_;
    QString titulo = QStringLiteral("Montagem da cotação");
    if (!modelo_.isEmpty()) titulo += QStringLiteral(" - ") + modelo_.toUpper();
    setWindowTitle(titulo);

    resize(900, 700);
    new RetornoJanela(*this, [this] { ativar(); });
}

void estcot::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // A spontaneous show comes from the window system, such as a restore after minimising. Reading
    // the list again then would throw away rows not yet saved.
    if (!evento->spontaneous()) ativar();
}

// The event is only observed and still goes on to the base class. After Return the box is already
// empty, so the focus leaving it later adds nothing a second time.
bool estcot::eventFilter(QObject* objeto, QEvent* evento) {
    // Another window taking the focus leaves the text waiting in the box.
    if (objeto == Text1 && evento->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason)
        descricaoLivre();
    return QWidget::eventFilter(objeto, evento);
}

void estcot::erro(const QString& descricao) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + descricao,
                            QString::fromLatin1(kTituloPellaro));
}

void estcot::mostrarContagem() {
    Label4->setText(QString::number(grid1->maxRows()));
}

// Replaces the grid's content with the stored list, so rows not yet saved do not survive it.
void estcot::ativar() {
    Label3->setText(kTituloListaMontagem);
    lercotacao();
}

// Empties the grid first, then fills it with the model's saved rows. The inner block ends the
// hourglass before the error message opens; listar, relacionar and gravarlistagem are laid out the
// same way.
void estcot::lercotacao() {
    QString falha;
    {
        Ampulheta ampulheta;
        grid1->clear();
        grid1->setMaxRows(0);
        destaque_.esquecer();
        try {
            // Kept after the fill as well: gravarlistagem hands these rows to the save as the
            // state the operator started from.
            lidas_ = lerListagem(app_.mercado(), modelo_);
            grid1->setMaxRows(int(lidas_.size()));
            for (int i = 0; i < lidas_.size(); ++i)
                grid1->setRowTexts(i + 1, lidas_.at(i));
        } catch (const DbError& e) {
            falha = e.message();
        }
        mostrarContagem();
    }
    if (!falha.isEmpty()) erro(falha);
}

void estcot::lerprodutos() {
    listar(false);
}

void estcot::listarFalta() {
    listar(true);
}

// Searches the register with the group and minimum-quantity choices of the window; `falta` tells
// the shortage listing from the plain one.
void estcot::listar(bool falta) {
    FiltroMontagem f;
    f.falta = falta;
    if (Combo1->currentText() != kTodosGruposEstcot) f.grupo = Combo1->currentText();
    f.ignorarMinimoZero = Check1->isChecked();
    QString falha;
    {
        Ampulheta ampulheta;
        // Emptied before the search, so a failure leaves an empty list and a count of 0 rather
        // than the products of an earlier filter.
        itens_.clear();
        try {
            itens_ = listarMontagem(app_.mercado(), f);
        } catch (const DbError& e) {
            falha = e.message();
        }
        QStringList linhas;
        linhas.reserve(itens_.size());
        for (const ItemMontagem& i : std::as_const(itens_))
            linhas << i.linha;
        // Set from itens_ in the same order, which is what lets a selected row number find its
        // product.
        modeloList1_->setStringList(linhas);
        // NoUpdate moves the current line to the top without selecting it, so nothing is carried
        // down by accident.
        if (!linhas.isEmpty())
            List1->selectionModel()->setCurrentIndex(modeloList1_->index(0),
                                                     QItemSelectionModel::NoUpdate);
        Label5->setText(QString::number(itens_.size()));
    }
    if (!falha.isEmpty()) erro(falha);
}

void estcot::selecionarTodos(bool todos) {
    if (todos)
        List1->selectAll();
    else
        List1->clearSelection();
    // Selecting or clearing may leave the current line anywhere; it goes back to the top with the
    // selection untouched.
    if (modeloList1_->rowCount() > 0)
        List1->selectionModel()->setCurrentIndex(modeloList1_->index(0),
                                                 QItemSelectionModel::NoUpdate);
}

// Returns a sorted copy: the selection model promises no order, and products should reach the grid
// in list order. Being a copy, it also stays valid while tornarAtual deselects lines during the
// loops.
QList<int> estcot::linhasSelecionadas() const {
    QList<int> linhas;
    for (const QModelIndex& i : List1->selectionModel()->selectedRows())
        linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Marks a line as handled: it becomes the current one and loses its selection. After relacionar or
// remover_abaixo nothing handled is left selected, so a second click does not repeat the work.
void estcot::tornarAtual(int linha) {
    const QModelIndex i = modeloList1_->index(linha);
    List1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    List1->selectionModel()->select(i, QItemSelectionModel::Deselect);
}

// Reads each selected product again by its code and appends it to the grid; nothing is stored
// until the list is saved. A failure on one product does not stop the others, and when several
// fail the message is the last one's.
void estcot::relacionar() {
    QString falha;
    {
        Ampulheta ampulheta;
        for (int linha : linhasSelecionadas()) {
            tornarAtual(linha);
            if (linha >= itens_.size()) continue;
            try {
                const QStringList celulas =
                    linhaDoProdutoMontagem(app_.mercado(), itens_.at(linha).codigo);
                // No cells means no row for this product, without a message.
                if (!celulas.isEmpty()) grid1->appendRow(celulas);
            } catch (const DbError& e) {
                falha = e.message();
            }
        }
        mostrarContagem();
    }
    // A product that cannot be read is left out; the operator hears why once.
    if (!falha.isEmpty()) erro(falha);
}

// Takes off at most one row for each selected product, the first that matches; a product listed
// twice needs a second pass.
void estcot::remover_abaixo() {
    for (int linha : linhasSelecionadas()) {
        tornarAtual(linha);
        if (linha >= itens_.size()) continue;
        const QString codigo = itens_.at(linha).codigo;
        for (int r = 1; r <= grid1->maxRows(); ++r) {
            // Compared by its beginning, so a cell that holds more characters than the product's
            // code still matches.
            if (grid1->text(r, montagem::Codigo).startsWith(codigo)) {
                excluirLinha(r);
                // The rows below have moved up after the deletion, so the search must not go on
                // with the old row number.
                break;
            }
        }
    }
    mostrarContagem();
}

// Serves the double click and remover_abaixo. Row numbers start at 1, and one outside the grid is
// ignored.
void estcot::excluirLinha(int linha) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    // Before the deletion, as the remembered row number may afterwards belong to another product
    // or to none.
    destaque_.esquecer();
    grid1->deleteRows(linha);
    // The row count is lowered separately, or the grid would keep an empty row at its end and the
    // save would read it.
    grid1->setMaxRows(grid1->maxRows() - 1);
    mostrarContagem();
}

// Adds a line that belongs to no registered product: only its description is filled, the code
// stays empty until the save. Blank text is ignored.
void estcot::descricaoLivre() {
    const QString texto = Text1->text().trimmed();
    if (texto.isEmpty()) return;
    // Columns count from 1, so the number of the last one is also the number of cells, and a
    // column's cell sits at its number less one.
    QStringList celulas(montagem::Oferecido);
    celulas[montagem::Descricao - 1] = texto;
    grid1->appendRow(celulas);
    mostrarContagem();
    Text1->clear();
    // Back into the box for the next description.
    QTimer::singleShot(0, Text1, [this] { Text1->setFocus(); });
}

// Stores the whole grid as the model's list. Returns true only when it was written; no permission,
// a database error and a list changed elsewhere each give their message and false.
bool estcot::gravarlistagem() {
    if (!podeGravarFicha(app_.state)) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoFicha),
                               QString::fromLatin1(kTituloPellaro));
        return false;
    }
    QString falha;
    bool gravou = false;
    {
        Ampulheta ampulheta;
        QList<QStringList> linhas;
        for (int r = 1; r <= grid1->maxRows(); ++r) {
            QStringList celulas;
            for (int c = montagem::Codigo; c <= montagem::Oferecido; ++c)
                celulas << grid1->text(r, c);
            linhas << celulas;
        }
        try {
            // Gets the rows as read beside the new ones; a false return means the stored list was
            // no longer the one read.
            gravou = gravarListagem(app_.mercado(), modelo_, lidas_, linhas);
            if (gravou)
                for (int r = 1; r <= linhas.size(); ++r)
                    grid1->setText(r, montagem::Codigo, linhas.at(r - 1).at(montagem::Codigo - 1));
        } catch (const DbError& e) {
            falha = e.message();
        }
    }
    if (!falha.isEmpty()) {
        erro(falha);
        return false;
    }
    if (!gravou) {
        app_.dialogs().warning(mensagemOutraMaquina(), QString::fromLatin1(kTituloPellaro));
        // The grid takes the list now stored, and the operator's own changes have to be made again
        // on top of it.
        lercotacao();
    }
    return gravou;
}

// Permission is checked before anything is cleared; left to gravarlistagem alone, the refusal
// would come with the grid already empty.
void estcot::removerTodos() {
    if (!podeGravarFicha(app_.state)) {
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoFicha),
                               QString::fromLatin1(kTituloPellaro));
        return;
    }
    // The saved list goes with the grid: one click must not lose it.
    if (!app_.dialogs().ask(QStringLiteral("Confirma a remoção de todos os produtos listados? "
                                           "A listagem gravada também será apagada."),
                            QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                            Dialogs::Answer::No))
        return;
    destaque_.esquecer();
    grid1->clear();
    grid1->setMaxRows(0);
    Label4->setText(QStringLiteral("0"));
    // Saving the emptied grid is what erases the stored list.
    gravarlistagem();
}

// The kv:: prefix is needed because this method has the name of the free function and hides it;
// without it the call would look for a member taking these arguments.
void estcot::imprimirgrid() {
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("estcot/imprimirgrid"));
    cfg.nome_trabalho = QStringLiteral("Imprimindo");
    // The offer column prints empty for the suppliers to fill in; the grid is left as it is.
    kv::imprimirgrid(app_, processos_, *grid1, cfg,
                     QStringLiteral("Cotação - Emitido em ") + dataNaTela(app_.clock().today()),
                     destino_);
}

// The stock window is shown before this one goes, so the operator is not left without a window.
// The unload comes last, so no member is used once the window has been given up.
void estcot::sair() {
    WindowRegistry& janelas = app_.windows();
    janelas.show(QStringLiteral("Estoque"));
    janelas.unload(objectName());
}

} // namespace kv
