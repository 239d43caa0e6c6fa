/*
 * Edits accounts and their sub-accounts in one window, with the grids as working copy: codes and
 * types are read back from grid text. Moving in grid_plano sets codigo_, and Carregar_grid_sub
 * queries by it, so codigo_ has to be set before that call. A double click fills the fields and
 * keeps the row in conta_editada_ or sub_editada_, which tell gravar and gravar_sub whether a
 * listed row is being changed. After a write both reload the lists and drop the edited rows;
 * database errors end in falha.
 */
#include "finance/Form_plano_Contas.h"

#include "common/conflito.h"
#include "finance/bancos.h"
#include "finance/listas_financeiro.h"
#include "finance/plano_contas.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "startup/log_financeiro.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kv {

namespace {

// Serves as object name, as the key for unload and as the window name in the error log, so these
// stay equal.
const QString kJanelaPlanoContas = QStringLiteral("Form_plano_Contas");
const QColor kVerdeClaro(0xC0, 0xFF, 0xC0);

QString tituloPlanoContas() {
    return QString::fromLatin1(kTituloTorvaleQX);
}

// The number of titles sets the number of columns. Titles go in row 0 and columns count from 1:
// three titles fill cells (0,1) to (0,3), and data starts at row 1.
Grid* novaGrade(QWidget* pai, const char* nome, std::initializer_list<const char*> titulos) {
    auto* g = new Grid(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setEditable(false);
    g->setMaxCols(int(titulos.size()));
    int c = 1;
    for (const char* t : titulos)
        g->setText(0, c++, QString::fromUtf8(t));
    return g;
}

// The index becomes part of the object name: "Command1" with 4 gives "Command1(4)".
QPushButton* novoBotao(QWidget* pai, const char* nome, int indice, const char* legenda) {
    auto* b = new QPushButton(QString::fromUtf8(legenda), pai);
    b->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(indice));
    return b;
}

// A banner: a frame holding one label.
QFrame* novaFaixa(QWidget* pai, const char* nome, QLabel*& rotulo, const char* nomeRotulo,
                  const char* texto) {
    auto* f = new QFrame(pai);
    f->setObjectName(QString::fromLatin1(nome));
    f->setFrameShape(QFrame::StyledPanel);
    rotulo = new QLabel(QString::fromUtf8(texto), f);
    rotulo->setObjectName(QString::fromLatin1(nomeRotulo));
    (new QHBoxLayout(f))->addWidget(rotulo);
    f->hide();
    return f;
}

} // namespace

Form_plano_Contas::Form_plano_Contas(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaPlanoContas);
    setWindowTitle(QStringLiteral("Plano de contas"));
    auto* layout = new QVBoxLayout(this);

    Frame5 = novaFaixa(this, "Frame5", Label2, "Label2", "Editando plano de contas");
    layout->addWidget(Frame5);

    auto* campos = new QGridLayout;
    Text1[0] = new QLineEdit(this);
    Text1[0]->setObjectName(QStringLiteral("Text1(0)"));
    campos->addWidget(new QLabel(QStringLiteral("Descrição do Plano de Contas"), this), 0, 0);
    campos->addWidget(Text1[0], 1, 0);
    // The radio buttons share this group box as parent, which makes them exclusive in Qt: checking
    // one unchecks the others. Limpar_campos, moverPlano and editarPlano rely on that.
    auto* vinculado = new QGroupBox(QStringLiteral("Vinculado"), this);
    auto* opcoes = new QHBoxLayout(vinculado);
    const char* const legendas[3] = {"Ambos", "A Pàgar", "A Receber"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(legendas[i]), vinculado);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        opcoes->addWidget(Option1[i]);
    }
    campos->addWidget(vinculado, 0, 1, 2, 1);
    layout->addLayout(campos);

    auto* grades = new QHBoxLayout;
    // moverPlano, editarPlano and editarSub read these columns by number, so a new order has to be
    // carried into them and into the loading methods.
    grid_plano = novaGrade(this, "grid_plano", {"Plano de Contas", "Codigo", "Tipo"});
    grid_sub = novaGrade(this, "grid_sub", {"Sub Contas", "Codigo", "Plano_contas"});
    grades->addWidget(grid_plano);
    grades->addWidget(grid_sub);
    layout->addLayout(grades);
    layout->addWidget(
        new QLabel(QStringLiteral("Duplo clique no Plano de Contas ou Sub Contas para alterar ou "
                                  "excluir"),
                   this));

    Frame6 = novaFaixa(this, "Frame6", Label3, "Label3", "Editando Sub contas");
    layout->addWidget(Frame6);
    auto* sub = new QGroupBox(QStringLiteral("Sub contas"), this);
    auto* subLayout = new QGridLayout(sub);
    Text1[1] = new QLineEdit(sub);
    Text1[1]->setObjectName(QStringLiteral("Text1(1)"));
    Combo1 = new QComboBox(sub);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Command2[0] = novoBotao(sub, "Command2", 0, "&Inserir");
    Command2[1] = novoBotao(sub, "Command2", 1, "&Excluir");
    Command2[1]->hide();
    subLayout->addWidget(new QLabel(QStringLiteral("Descrição da Sub Contas"), sub), 0, 0);
    subLayout->addWidget(new QLabel(QStringLiteral("Seleciona o plano de contas"), sub), 0, 1);
    subLayout->addWidget(Text1[1], 1, 0);
    subLayout->addWidget(Combo1, 1, 1);
    subLayout->addWidget(Command2[0], 1, 2);
    subLayout->addWidget(Command2[1], 1, 3);
    layout->addWidget(sub);

    auto* botoes = new QHBoxLayout;
    const char* const botao[5] = {"&Novo", "&Gravar", "&Excluir", "&Sair", "&Cancelar"};
    for (int i = 0; i < 5; ++i)
        Command1[i] = novoBotao(this, "Command1", i, botao[i]);
    // "&Cancelar" stands where "&Novo" stands, shown instead of it while editing.
    for (int i : {0, 4, 1, 2, 3})
        botoes->addWidget(Command1[i]);
    Command1[4]->hide();
    layout->addLayout(botoes);
    // Nothing is written before the load has checked the operator's rights.
    for (QPushButton* b : {Command1[0], Command1[1], Command1[2], Command2[0], Command2[1]})
        b->setEnabled(false);

    connect(Command1[0], &QPushButton::clicked, this, &Form_plano_Contas::novo);
    // The lambda drops the flag of clicked(bool). Connected directly, that flag would arrive as
    // the `excluir` argument of gravar.
    connect(Command1[1], &QPushButton::clicked, this, [this] { gravar(); });
    connect(Command1[2], &QPushButton::clicked, this, &Form_plano_Contas::excluirPlano);
    // close() leads to closeEvent, so this button and the title bar share one way out.
    connect(Command1[3], &QPushButton::clicked, this, &QWidget::close);
    connect(Command1[4], &QPushButton::clicked, this, &Form_plano_Contas::cancelar);
    connect(Command2[0], &QPushButton::clicked, this, &Form_plano_Contas::clicarInserir);
    connect(Command2[1], &QPushButton::clicked, this, &Form_plano_Contas::excluirSub);
    connect(grid_plano, &Grid::currentRowChanged, this, &Form_plano_Contas::moverPlano);
    connect(grid_plano, &Grid::cellDoubleClicked, this,
            [this](int linha, int) { editarPlano(linha); });
    connect(grid_sub, &Grid::cellDoubleClicked, this, [this](int linha, int) { editarSub(linha); });
}

void Form_plano_Contas::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and must not load again. The flag is set before Form_Load, so a show event during
    // the load cannot start a second one.
    if (!carregado_ && !e->spontaneous()) {
        carregado_ = true;
        Form_Load();
    }
}

void Form_plano_Contas::Form_Load() {
    // Without the database the window stays open but empty, its writing buttons still disabled by
    // the constructor.
    if (!abrirBancosFinanceiro(app_)) return;
    // Has to come before the habilitar calls, which combine each request with this flag.
    pode_alterar_ = registros::podeAlterar(app_);
    habilitar(Command1[0], true);
    habilitar(Command2[0], true);
    habilitar(Command2[1], true);
    Limpar_campos();
    Carregar_grid();
    Carregar_combo();
    // Starts on the first account. With no accounts codigo_ keeps 0 and no sub-accounts are
    // queried.
    if (grid_plano->maxRows() > 0) {
        codigo_ = grid_plano->text(1, 2).toLongLong();
        Carregar_grid_sub();
        grid_plano->setBackColor(1, 1, kVerdeClaro);
    }
}

void Form_plano_Contas::closeEvent(QCloseEvent* e) {
    e->accept();
    app_.windows().unload(kJanelaPlanoContas);
    app_.windows().show(QStringLiteral("financ"));
}

void Form_plano_Contas::habilitar(QPushButton* botao, bool sim) {
    botao->setEnabled(sim && pode_alterar_);
}

// Leaves Combo1 with no item selected, not even the prompt. The prompt returns when Carregar_combo
// runs afterwards, as in Form_Load, gravar and gravar_sub.
void Form_plano_Contas::Limpar_campos() {
    Text1[0]->clear();
    Text1[1]->clear();
    Option1[0]->setChecked(true);
    Combo1->setCurrentIndex(-1);
}

void Form_plano_Contas::Carregar_grid() {
    // Emptied before the query, so a failure leaves no rows from an earlier load to be
    // double-clicked.
    grid_plano->clear();
    grid_plano->setMaxRows(0);
    try {
        const std::vector<plano::Conta> contas = plano::contas(app_.financeiro());
        grid_plano->setMaxRows(int(contas.size()));
        int linha = 1;
        for (const plano::Conta& c : contas)
            grid_plano->setRowTexts(
                linha++, {c.descricao, QString::number(c.codigo), QString::number(c.tipo)});
    } catch (const DbError& e) {
        falha(QStringLiteral("Carregar_grid"), e.message());
    }
}

// The prompt takes item 0, so accounts start at item 1, where the search in editarSub begins. If
// the query fails, the prompt is still there to be selected.
void Form_plano_Contas::Carregar_combo() {
    Combo1->clear();
    Combo1->addItem(QString::fromLatin1(listas::kPromptPlano));
    try {
        for (const plano::Conta& c : plano::contas(app_.financeiro()))
            Combo1->addItem(listas::itemCodificado(c.descricao, c.codigo));
    } catch (const DbError& e) {
        falha(QStringLiteral("Carregar_combo"), e.message());
    }
    Combo1->setCurrentIndex(0);
}

// Lists the sub-accounts of codigo_. Emptying first means a failed query cannot leave another
// account's rows under the current one.
void Form_plano_Contas::Carregar_grid_sub() {
    grid_sub->clear();
    grid_sub->setMaxRows(0);
    try {
        const std::vector<plano::SubConta> subs = plano::subContas(app_.financeiro(), codigo_);
        grid_sub->setMaxRows(int(subs.size()));
        int linha = 1;
        for (const plano::SubConta& s : subs)
            grid_sub->setRowTexts(
                linha++, {s.descricao, QString::number(s.codigo), QString::number(s.plano_contas)});
    } catch (const DbError& e) {
        falha(QStringLiteral("Carregar_grid_sub"), e.message());
    }
}

// Keeps the highlight, codigo_, the option and grid_sub in step with the current row. Going from
// row 2 to row 5 gives row 2 its default colour back, paints row 5, takes the code from cell (5,2)
// and reloads grid_sub for it. `anterior` is checked against maxRows because a reload may have
// left fewer rows.
void Form_plano_Contas::moverPlano(int linha, int anterior) {
    if (linha <= 0) return;
    // The row left takes the grid's own colour back.
    if (anterior > 0 && anterior <= grid_plano->maxRows())
        grid_plano->setRowBackColor(anterior, QColor());
    grid_plano->setRowBackColor(linha, kVerdeClaro);
    codigo_ = grid_plano->text(linha, 2).toLongLong();
    const int tipo = grid_plano->text(linha, 3).toInt();
    // A type outside 0 to 2 would index past Option1, so it leaves the choice as it was.
    if (tipo >= 0 && tipo <= 2) Option1[tipo]->setChecked(true);
    Carregar_grid_sub();
}

void Form_plano_Contas::editarPlano(int linha) {
    if (linha < 1 || linha > grid_plano->maxRows()) return;
    descricao_ = grid_plano->text(linha, 1);
    Text1[0]->setText(descricao_);
    codigo_ = grid_plano->text(linha, 2).toLongLong();
    const int tipo = grid_plano->text(linha, 3).toInt();
    // The row as listed, handed later to plano::gravar or plano::excluir. Text1(0) can change
    // meanwhile without losing the code or the old values.
    conta_editada_ = plano::Conta{codigo_, descricao_, tipo};
    // Type 0 checks option 0, type 1 option 1 and any other value option 2, so the index stays
    // inside the array.
    Option1[tipo == 0 ? 0 : tipo == 1 ? 1 : 2]->setChecked(true);
    Text1[0]->setCursorPosition(Text1[0]->text().size());
    Command1[0]->hide();
    habilitar(Command1[1], true);
    habilitar(Command1[2], true);
    Command1[4]->show();
    Label2->setText(QStringLiteral("Editando plano de contas"));
    Frame5->show();
}

void Form_plano_Contas::editarSub(int linha) {
    if (linha < 1 || linha > grid_sub->maxRows()) return;
    descricao_ = grid_sub->text(linha, 1);
    Text1[1]->setText(descricao_);
    // An account no longer active, or none: the prompt.
    const qint64 plano = grid_sub->text(linha, 3).toLongLong();
    // Keeps the account the sub-account was listed under, while Combo1 may be moved to another;
    // gravar_sub passes both.
    sub_editada_ = plano::SubConta{grid_sub->text(linha, 2).toLongLong(), descricao_, plano};
    // Finds the combo item of the sub-account's account, stopping at the first match. With codes
    // 3, 7 and 9 at items 1 to 3, account 7 gives item 2, and account 12 leaves 0.
    int item = 0;
    for (int i = 1; i < Combo1->count() && item == 0; ++i)
        if (listas::codigoDoItem(Combo1->itemText(i)) == plano) item = i;
    Combo1->setCurrentIndex(item);
    Text1[1]->setCursorPosition(Text1[1]->text().size());
    Command1[0]->hide();
    // Command1(2) deletes accounts; while a sub-account is edited, Command2(1) does the deleting.
    Command1[2]->setEnabled(false);
    Command2[1]->show();
    Command2[0]->setText(QStringLiteral("Gra&var"));
    Command1[4]->show();
    Frame6->show();
}

void Form_plano_Contas::novo() {
    // With both empty, gravar hands over no edited row, so the new text is not saved over the
    // account last double-clicked.
    conta_editada_.reset();
    sub_editada_.reset();
    Limpar_campos();
    Text1[0]->setFocus();
    Label2->setText(QStringLiteral("Cadastrando novo Plano de Contas"));
    Frame5->show();
    Command1[0]->hide();
    habilitar(Command1[1], true);
    Command1[4]->show();
}

// Changes only the buttons and Frame6. Frame5, the fields and the edited rows are not touched
// here.
void Form_plano_Contas::botoesDeEntrada(bool gravarHabilitado) {
    Command1[0]->show();
    habilitar(Command1[1], gravarHabilitado);
    Command1[2]->setEnabled(false);
    Command2[1]->hide();
    Command2[0]->setText(QStringLiteral("&Inserir"));
    Command1[4]->hide();
    Frame6->hide();
}

// descricao_ holds the text as listed, so the question names the stored row even after the
// operator has typed over the field.
bool Form_plano_Contas::confirmarExclusao() {
    return app_.dialogs().ask(QStringLiteral("Tem certeza que desaja excluir o item ") +
                                  descricao_ + QStringLiteral("?"),
                              tituloPlanoContas(), Dialogs::Icon::Critical);
}

void Form_plano_Contas::excluirPlano() {
    if (!confirmarExclusao()) return;
    gravar(true);
    botoesDeEntrada(false);
}

// Drops the edit without reading the database; the grids and codigo_ stay as they were.
void Form_plano_Contas::cancelar() {
    Limpar_campos();
    Text1[0]->setFocus();
    Frame5->hide();
    botoesDeEntrada(false);
    conta_editada_.reset();
    sub_editada_.reset();
}

void Form_plano_Contas::clicarInserir() {
    // gravar_sub disables Command1(1) after a write, so botoesDeEntrada(true) has to follow it to
    // leave that button enabled.
    gravar_sub();
    botoesDeEntrada(true);
}

void Form_plano_Contas::excluirSub() {
    if (!confirmarExclusao()) return;
    gravar_sub(true);
    botoesDeEntrada(true);
}

// True makes the caller stop; false lets it go on to reload the lists, which covers NaoAchado and
// Desatualizado as well as a stored row.
bool Form_plano_Contas::recusado(const registros::Resultado& r, const QString& duplicado,
                                 const QString& vazio, QLineEdit* campo) {
    switch (r.desfecho) {
    case registros::Desfecho::Duplicado:
        app_.dialogs().critical(duplicado, tituloPlanoContas());
        // A duplicate clears the fields, while an empty description below keeps them, and with
        // them the type or account already chosen.
        Limpar_campos();
        campo->setFocus();
        return true;
    case registros::Desfecho::Vazio:
        app_.dialogs().info(vazio, tituloPlanoContas());
        campo->setFocus();
        return true;
    case registros::Desfecho::SemDireito:
        return true;
    case registros::Desfecho::NaoAchado:
    case registros::Desfecho::Desatualizado:
        // Another machine deleted or changed the row: the lists read again show what it did.
        app_.dialogs().warning(mensagemOutraMaquina(), tituloPlanoContas());
        return false;
    default:
        return false;
    }
}

// With neither option 2 nor option 1 checked the result is kAmbos, so there is a type in every
// state.
int Form_plano_Contas::tipoEscolhido() const {
    return Option1[2]->isChecked()   ? plano::kReceber
           : Option1[1]->isChecked() ? plano::kPagar
                                     : plano::kAmbos;
}

void Form_plano_Contas::gravar(bool excluir) {
    Ampulheta ampulheta;
    try {
        // A delete takes the double-clicked account if there is one, otherwise codigo_ with an
        // empty description. A save passes conta_editada_ even when empty, which tells
        // plano::gravar that no listed row is being changed.
        const registros::Resultado r =
            excluir ? plano::excluir(app_, conta_editada_ ? conta_editada_->codigo : codigo_,
                                     conta_editada_ ? conta_editada_->descricao : QString())
                    : plano::gravar(app_, Text1[0]->text(), tipoEscolhido(), conta_editada_);
        if (recusado(r, QStringLiteral("Já existe  um plano de contas com esta descrição!"),
                     QStringLiteral("Por favor preencha o campo descrição do plano de contas!"),
                     Text1[0]))
            return;
    } catch (const DbError& e) {
        falha(QStringLiteral("gravar"), e.message());
        return;
    }
    Carregar_grid();
    // The first account becomes current again: codes 3 and 7 give 3, an empty list gives 0.
    codigo_ = grid_plano->maxRows() > 0 ? grid_plano->text(1, 2).toLongLong() : 0;
    Carregar_grid_sub();
    // Has to precede Carregar_combo: the other way round, Combo1 would end with nothing selected
    // instead of on the prompt.
    Limpar_campos();
    Carregar_combo();
    Text1[0]->setFocus();
    Command1[4]->hide();
    Command1[0]->show();
    Command1[1]->setEnabled(false);
    Command1[2]->setEnabled(false);
    Frame5->hide();
    conta_editada_.reset();
    sub_editada_.reset();
}

void Form_plano_Contas::gravar_sub(bool excluir) {
    // "&Excluir" shows only while a sub-account is being edited.
    if (excluir && !sub_editada_) return;
    Ampulheta ampulheta;
    // Read now because Limpar_campos below deselects the combo, and the code is needed again to
    // return to this account.
    const qint64 plano = listas::codigoDoItem(Combo1->currentText());
    try {
        const registros::Resultado r =
            excluir ? plano::excluirSub(app_, sub_editada_->codigo, sub_editada_->descricao)
                    : plano::gravarSub(app_, Text1[1]->text(), plano, sub_editada_);
        if (recusado(r, QStringLiteral("Já existe  uma Sub conta com esta descrição!"),
                     QStringLiteral("Por favor preencha o campo descrição da Sub conta!"),
                     Text1[1]))
            return;
    } catch (const DbError& e) {
        falha(QStringLiteral("gravar_sub"), e.message());
        return;
    }
    Limpar_campos();
    Carregar_grid();
    // Set before Carregar_grid_sub so that the sub-accounts shown are those of the account chosen
    // in the combo, even if another was current.
    codigo_ = plano;
    Carregar_grid_sub();
    Carregar_combo();
    Text1[0]->setFocus();
    // Makes that account's row active again after the reload. With codes 3, 7 and 9 and `plano` 7,
    // row 2 is chosen; with no match no row is activated here.
    for (int linha = 1; linha <= grid_plano->maxRows(); ++linha) {
        if (grid_plano->text(linha, 2).toLongLong() != plano) continue;
        grid_plano->setActiveCell(linha, 1);
        grid_plano->setBackColor(linha, 1, kVerdeClaro);
        break;
    }
    Command1[1]->setEnabled(false);
    conta_editada_.reset();
    sub_editada_.reset();
}

void Form_plano_Contas::falha(const QString& rotina, const QString& erro) {
    // Logged before the dialog, which waits for the operator, so the entry does not depend on an
    // answer.
    gravar_log_financeiro(app_, erro, rotina, kJanelaPlanoContas);
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro, tituloPlanoContas());
}

} // namespace kv
