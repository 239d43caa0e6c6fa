/*
 * Runs one small editing window in two modes: payment methods, or groups when
 * app_.state.modo_grupos is -1 at load time. Form_Load copies the mode into grupos_, and saving,
 * deleting, searching and the way back follow it. For payment methods a click keeps the row to
 * delete in codigo_ and descricao_, while a double click keeps the row to rename in indice_ and
 * lida_ and sets editando_; a group is deleted by the grid's active row. The writing is done by
 * formas and grupos, whose outcomes become messages here before the list is read again, and
 * database errors end in falha.
 */
#include "finance/Form_forma_pagamentos.h"

#include "common/conflito.h"
#include "finance/bancos.h"
#include "finance/formas_pagamento.h"
#include "finance/listas_financeiro.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "startup/log_financeiro.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kv {

namespace {

// One name for three uses: the widget's object name, the key for unloading the window and the
// window's name in the error log.
const QString kJanelaFormasPagamento = QStringLiteral("Form_forma_pagamentos");

QString tituloFormasPagamento() {
    return QString::fromLatin1(kTituloTorvaleQX);
}

// Shows why a save of a payment method or a group stored nothing (`duplicado`: the message of a
// description in use); true when it stored nothing.
template <class Desfecho>
bool recusado(Dialogs& dialogos, QLineEdit* campo, Desfecho desfecho, const QString& duplicado) {
    // Serves the outcome types of both registros and grupos, so each needs these three values. Any
    // other outcome, a missing row included, gives false, and the caller goes on to read the list
    // again.
    switch (desfecho) {
    case Desfecho::Duplicado:
        dialogos.critical(duplicado, tituloFormasPagamento());
        // A duplicate empties the field, which in group mode fires textChanged and lists the
        // groups again. An empty description merely gets the focus back.
        campo->clear();
        campo->setFocus();
        return true;
    case Desfecho::Vazio:
        dialogos.critical(QStringLiteral("Digite uma descrição para o grupo"),
                          tituloFormasPagamento());
        campo->setFocus();
        return true;
    // No message here, but still true: nothing was stored, so the caller must leave the text and
    // the list alone.
    case Desfecho::SemDireito:
        return true;
    default:
        return false;
    }
}

// The row was gone when the save or the deletion came: another machine deleted it since the
// list was read. Says so; the caller reads the list again.
template <class Desfecho> void avisarSeOutraExcluiu(Dialogs& dialogos, Desfecho desfecho) {
    if (desfecho == Desfecho::NaoAchado)
        dialogos.warning(mensagemOutraMaquina(), tituloFormasPagamento());
}

} // namespace

// Only builds the widgets and connects them; the database is first touched by Form_Load, on the
// first showing. "&Sair" stays enabled, so the window can be left even when the load stops early.
Form_forma_pagamentos::Form_forma_pagamentos(App& app, QWidget* parent)
    : QWidget(parent), app_(app) {
    setObjectName(kJanelaFormasPagamento);
    setWindowTitle(QStringLiteral("Cadastro de forma de pagamentos"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Descrição"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    layout->addWidget(Label1);
    layout->addWidget(Text1);
    grid_pagamento = new Grid(this);
    grid_pagamento->setObjectName(QStringLiteral("grid_pagamento"));
    grid_pagamento->setEditable(false);
    grid_pagamento->setMaxCols(2);
    grid_pagamento->setText(0, 1, QStringLiteral("Forma de Pagamentos"));
    grid_pagamento->setText(0, 2, QStringLiteral("Codigo"));
    grid_pagamento->setToolTip(QStringLiteral("Dê um duplo click para alterar ou excluir"));
    layout->addWidget(grid_pagamento);
    Label2 = new QLabel(QStringLiteral("Duplo clique na lista para alterar"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2);
    auto* botoes = new QHBoxLayout;
    const char* const legendas[4] = {"&Novo", "&Gravar", "&Excluir", "&Sair"};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(legendas[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        botoes->addWidget(Command1[i]);
    }
    layout->addLayout(botoes);
    // Nothing is written before the load has checked the operator's rights.
    for (int i = 0; i < 3; ++i)
        Command1[i]->setEnabled(false);

    connect(Command1[0], &QPushButton::clicked, this, &Form_forma_pagamentos::novo);
    connect(Command1[1], &QPushButton::clicked, this, &Form_forma_pagamentos::clicarGravar);
    connect(Command1[2], &QPushButton::clicked, this, &Form_forma_pagamentos::excluir);
    connect(Command1[3], &QPushButton::clicked, this, &Form_forma_pagamentos::sair);
    // In group mode the description field is also the search box. For payment methods typing has
    // no effect until the save.
    connect(Text1, &QLineEdit::textChanged, this, [this] {
        if (grupos_) PesquisarGrupos();
    });
    // A single click marks what "&Excluir" will act on; a double click takes the row into the
    // field to be renamed.
    connect(grid_pagamento, &Grid::cellClicked, this, [this](int linha, int) { lembrar(linha); });
    connect(grid_pagamento, &Grid::cellDoubleClicked, this,
            [this](int linha, int) { editar(linha); });
}

Form_forma_pagamentos::~Form_forma_pagamentos() {
    // The finance window's entry sets nothing: it must find the payment methods.
    app_.state.modo_grupos = 0;
}

// Spontaneous events come from the window system, for instance on restoring a minimised window,
// and must not load again. carregado_ is set before Form_Load so that another show event during
// the load cannot start a second one.
void Form_forma_pagamentos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (e->spontaneous()) return;
    if (!carregado_) {
        carregado_ = true;
        Form_Load();
    }
    if (grupos_) Text1->setFocus();
}

// When the databases do not open, the method leaves before any button is enabled. pode_alterar_
// has to be read before the first call to habilitar, which depends on it.
void Form_forma_pagamentos::Form_Load() {
    if (!abrirBancosFinanceiro(app_)) return;
    pode_alterar_ = registros::podeAlterar(app_);
    // Kept in a member for the life of the window, as later steps go by grupos_ and not by the
    // shared state.
    grupos_ = app_.state.modo_grupos == -1;
    habilitar(Command1[0], true);
    habilitar(Command1[2], true);
    if (grupos_) {
        CarregarGrupos();
        Label2->setText(QStringLiteral("Para excluir selecione o grupo na lista"));
        // Groups can be typed and saved at once. For payment methods "&Gravar" waits until novo
        // enables it.
        habilitar(Command1[1], true);
        Label1->setText(QStringLiteral("Descrição/Pesquisar"));
    } else {
        Carregar_grid();
    }
}

// Closing by the title bar unloads the window without bringing up the one it came from, which sair
// does.
void Form_forma_pagamentos::closeEvent(QCloseEvent* e) {
    e->accept();
    app_.windows().unload(kJanelaFormasPagamento);
}

void Form_forma_pagamentos::sair() {
    // Back to the window it came from: the groups from the stock window, the payment methods
    // from the finance window.
    const QString chamadora = grupos_ ? QStringLiteral("Estoque") : QStringLiteral("financ");
    app_.windows().unload(kJanelaFormasPagamento);
    app_.windows().show(chamadora);
}

// Every enabling of a button goes through here, so an operator without the right to change data
// cannot get one switched on by a later step such as novo.
void Form_forma_pagamentos::habilitar(QPushButton* botao, bool sim) {
    botao->setEnabled(sim && pode_alterar_);
}

// Grid rows count from 1. Description in column 1 and code in column 2 is a fixed arrangement:
// lembrar, editar and ExcluirGrupos read the cells back by these numbers.
void Form_forma_pagamentos::preencher(const std::vector<grupos::Grupo>& linhas) {
    grid_pagamento->setMaxRows(int(linhas.size()));
    int linha = 1;
    for (const grupos::Grupo& g : linhas)
        grid_pagamento->setRowTexts(linha++, {g.descricao, QString::number(g.codigo)});
}

// The list arrives as texts that carry both name and code; they are split here into the two
// columns. The grid is emptied first, so a failed read does not leave old rows behind.
void Form_forma_pagamentos::Carregar_grid() {
    grid_pagamento->clear();
    grid_pagamento->setMaxRows(0);
    try {
        const QStringList itens = listas::formasPagamento(app_.financeiro());
        grid_pagamento->setMaxRows(int(itens.size()));
        int linha = 1;
        for (const QString& item : itens)
            grid_pagamento->setRowTexts(
                linha++, {listas::textoDoItem(item), QString::number(listas::codigoDoItem(item))});
    } catch (const DbError& e) {
        falha(QStringLiteral("Carregar_grid"), e.message());
    }
}

void Form_forma_pagamentos::CarregarGrupos() {
    Ampulheta ampulheta;
    setWindowTitle(QStringLiteral("Cadastro de Grupos"));
    grid_pagamento->setText(0, 1, QStringLiteral("Grupos"));
    grid_pagamento->clear();
    grid_pagamento->setMaxRows(0);
    try {
        preencher(grupos::listar(app_.mercado()));
    } catch (const DbError& e) {
        falha(QStringLiteral("CarregarGrupos"), e.message());
    }
}

// Runs at every change of the text, so each character typed in group mode is a new query with the
// whole text as filter.
void Form_forma_pagamentos::PesquisarGrupos() {
    Ampulheta ampulheta;
    grid_pagamento->clear();
    grid_pagamento->setMaxRows(0);
    try {
        preencher(grupos::listar(app_.mercado(), Text1->text()));
    } catch (const DbError& e) {
        falha(QStringLiteral("PesquisarGrupos"), e.message());
    }
}

// Row 0 is the heading and is ignored. A code cell that is no number reads as 0, which excluir
// treats as nothing selected.
void Form_forma_pagamentos::lembrar(int linha) {
    if (linha < 1 || linha > grid_pagamento->maxRows()) return;
    codigo_ = grid_pagamento->text(linha, 2).toLongLong();
    descricao_ = grid_pagamento->text(linha, 1);
}

void Form_forma_pagamentos::editar(int linha) {
    // A group's description is not changed here.
    if (grupos_ || linha < 1 || linha > grid_pagamento->maxRows()) return;
    // The name as it was read goes along with the save, so that a rename made meanwhile on another
    // machine can be noticed and reported as Desatualizado.
    lida_ = grid_pagamento->text(linha, 1);
    Text1->setText(lida_);
    indice_ = grid_pagamento->text(linha, 2).toLongLong();
    editando_ = true;
}

void Form_forma_pagamentos::novo() {
    // What is typed now is a new method, not a new name for the one double clicked.
    editando_ = false;
    Text1->clear();
    Text1->setFocus();
    habilitar(Command1[1], true);
}

// Stops a blank description before either kind of save, so GravarGrupos and gravar start with some
// text in the field.
void Form_forma_pagamentos::clicarGravar() {
    // A description of blanks only is no description either.
    if (Text1->text().trimmed().isEmpty()) {
        app_.dialogs().critical(QStringLiteral("Digite uma descrição para o grupo"),
                                tituloFormasPagamento());
        Text1->setFocus();
        return;
    }
    if (grupos_)
        GravarGrupos();
    else
        gravar();
}

// Adds a payment method or renames one. Without editando_ the key is passed as nullopt, meaning a
// new one; with it, indice_ names the row to change.
void Form_forma_pagamentos::gravar() {
    Ampulheta ampulheta;
    try {
        const registros::Resultado r = formas::gravar(
            app_, Text1->text(), editando_ ? std::optional<qint64>(indice_) : std::nullopt, lida_);
        // On a refusal editando_ and indice_ stay as they are, so after a duplicate name the next
        // attempt still renames the same row.
        if (recusado(app_.dialogs(), Text1, r.desfecho,
                     QStringLiteral("Já existe  um Tipo de Pagamento com esta descrição!")))
            return;
        avisarSeOutraExcluiu(app_.dialogs(), r.desfecho);
        // Renamed by another machine since the double click: its name is kept.
        if (r.desfecho == registros::Desfecho::Desatualizado)
            app_.dialogs().warning(mensagemOutraMaquina(), tituloFormasPagamento());
    } catch (const DbError& e) {
        falha(QStringLiteral("gravar"), e.message());
        return;
    }
    // Also reached when the row was gone or renamed elsewhere, so the list then shows what is
    // really stored. Dropping editando_ makes the next save an addition.
    Carregar_grid();
    Text1->clear();
    editando_ = false;
}

// Asks before deleting. The two modes take the row from different places: groups from the grid's
// active row, payment methods from what lembrar kept at the last click.
void Form_forma_pagamentos::excluir() {
    if (grupos_) {
        const int linha = grid_pagamento->activeRow();
        if (linha < 1 || linha > grid_pagamento->maxRows()) return;
        if (app_.dialogs().ask(QStringLiteral("Tem certeza que deseja excluir o grupo ") +
                                   grid_pagamento->text(linha, 1) + QStringLiteral("?"),
                               tituloFormasPagamento(), Dialogs::Icon::Critical))
            ExcluirGrupos();
        return;
    }
    // Before a row is chosen there is nothing to ask about.
    if (codigo_ <= 0) {
        app_.dialogs().info(QStringLiteral("Selecione na lista o tipo de pagamento a excluir."),
                            tituloFormasPagamento());
        return;
    }
    if (app_.dialogs().ask(QStringLiteral("Tem certeza que deseja excluir o item ") + descricao_ +
                               QStringLiteral("?"),
                           tituloFormasPagamento(), Dialogs::Icon::Critical))
        Excluir_tipo_pagamento();
}

// Deletes by the remembered code. An error skips the reset of codigo_, so the same row can be
// tried again without another click.
void Form_forma_pagamentos::Excluir_tipo_pagamento() {
    Ampulheta ampulheta;
    try {
        // Before any row was clicked there is nothing to deactivate.
        if (codigo_ > 0)
            avisarSeOutraExcluiu(app_.dialogs(), formas::excluir(app_, codigo_).desfecho);
        // Gone from the list, it is no longer the row clicked.
        codigo_ = 0;
        descricao_.clear();
    } catch (const DbError& e) {
        falha(QStringLiteral("Excluir_tipo_pagamento"), e.message());
        return;
    }
    Carregar_grid();
}

// Groups are only added, never renamed, so no key goes along. A refused save returns before the
// list is read again.
void Form_forma_pagamentos::GravarGrupos() {
    Ampulheta ampulheta;
    try {
        const grupos::Resultado r = grupos::gravar(app_, Text1->text());
        if (recusado(app_.dialogs(), Text1, r.desfecho,
                     QStringLiteral("Já existe  um grupo com esta descrição!")))
            return;
    } catch (const DbError& e) {
        falha(QStringLiteral("GravarGrupos"), e.message());
        return;
    }
    CarregarGrupos();
    // Emptying the search lists every group again.
    Text1->clear();
    Text1->setFocus();
}

// Reads the active row again after the question was answered and checks its range once more before
// taking the code from column 2.
void Form_forma_pagamentos::ExcluirGrupos() {
    Ampulheta ampulheta;
    const int linha = grid_pagamento->activeRow();
    if (linha < 1 || linha > grid_pagamento->maxRows()) return;
    try {
        avisarSeOutraExcluiu(
            app_.dialogs(),
            grupos::excluir(app_, grid_pagamento->text(linha, 2).toLongLong()).desfecho);
    } catch (const DbError& e) {
        falha(QStringLiteral("ExcluirGrupos"), e.message());
        return;
    }
    CarregarGrupos();
}

// Logs before showing the message, so the entry is written without waiting for the operator to
// close the box.
void Form_forma_pagamentos::falha(const QString& rotina, const QString& erro) {
    gravar_log_financeiro(app_, erro, rotina, kJanelaFormasPagamento);
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro, tituloFormasPagamento());
}

} // namespace kv
