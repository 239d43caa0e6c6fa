/*
 * Window for counting stock in two places, shop floor and storeroom, for listing the counts by
 * group and for applying them to the main stock. Opening it fills the group list and takes the
 * snapshot that product searches read. Each entry box runs its leaving action once per visit:
 * gaining focus notes the box in pendentes_, and leaving it uses the note up. A search that
 * succeeds keeps its product in encontrado_, without which no quantity is written. The buttons
 * that clear or apply quantities ask twice before acting.
 */
#include "stock/BALANCO2.h"

#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/quantity.h"
#include "platform/retorno_janela.h"
#include "startup/app.h"
#include "startup/utilities.h"
#include "stock/contagem_simples.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Serves as object name, as the name closeEvent unloads and as the start of the name the print
// settings are asked for, so these stay in step.
const QString kNomeBalanco2 = QString::fromLatin1(kJanelaBalanco2);
// Grid columns count from 1, so this is "Descrição" in the headings of GRID1.
constexpr int kColunaDescricao = 4;

} // namespace

// Controls come first, then the event filter and the connections that point at them. Form_Load has
// to be last because it fills Combo1.
BALANCO2::BALANCO2(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kNomeBalanco2);
    setWindowTitle(QStringLiteral("Balanço (SALÃO E DEPÓSITO)"));
    auto* layout = new QVBoxLayout(this);

    // The count entry, with the counter's list beside it.
    auto* topo = new QHBoxLayout;
    auto* entrada = new QGridLayout;
    Text1 = controle<QLineEdit>(this, QStringLiteral("Text1"));
    Text12 = controle<QLineEdit>(this, QStringLiteral("Text12"));
    entrada->addWidget(new QLabel(QStringLiteral("Data da coleta dos dados:"), this), 0, 0, 1, 2);
    entrada->addWidget(Text1, 0, 2, 1, 2);
    entrada->addWidget(new QLabel(QStringLiteral("Nome do digitador:"), this), 1, 0, 1, 2);
    entrada->addWidget(Text12, 1, 2, 1, 2);
    Text2 = controle<QLineEdit>(this, QStringLiteral("Text2"));
    Text3 = controle<QLineEdit>(this, QStringLiteral("Text3"));
    Text4 = controle<QLineEdit>(this, QStringLiteral("Text4"));
    Text5 = controle<QLineEdit>(this, QStringLiteral("Text5"));
    // Only the search fills the description. Without focus it is skipped on the way from the code
    // to the quantities, and it needs no event filter.
    Text3->setReadOnly(true);
    Text3->setFocusPolicy(Qt::NoFocus);
    Label_salao = new QLabel(QStringLiteral("Salão"), this);
    entrada->addWidget(new QLabel(QStringLiteral("Código"), this), 2, 0);
    entrada->addWidget(new QLabel(QStringLiteral("Descrição"), this), 2, 1);
    entrada->addWidget(Label_salao, 2, 2);
    entrada->addWidget(new QLabel(QStringLiteral("Depósito"), this), 2, 3);
    entrada->addWidget(Text2, 3, 0);
    entrada->addWidget(Text3, 3, 1);
    entrada->addWidget(Text4, 3, 2);
    entrada->addWidget(Text5, 3, 3);
    entrada->setColumnStretch(1, 3);
    // The height the list beside it takes goes below the boxes, each caption staying on its box.
    entrada->setRowStretch(4, 1);
    topo->addLayout(entrada, 3);

    auto* lista = new QVBoxLayout;
    Check1 = controle<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("Lista&r sempre"));
    // Here 0 is the storeroom and 1 the shop floor, the reverse of Command2, where 0 lists the
    // shop floor.
    Option3[0] =
        controle<QRadioButton>(this, QStringLiteral("Option3(0)"), QStringLiteral("&Depósito"));
    Option3[1] =
        controle<QRadioButton>(this, QStringLiteral("Option3(1)"), QStringLiteral("Salã&o"));
    Option3[0]->setChecked(true);
    // Radio buttons with the same parent exclude one another. Without this group and the one for
    // the sort order, choosing an order would clear the chosen place.
    auto* locais = new QButtonGroup(this);
    locais->addButton(Option3[0]);
    locais->addButton(Option3[1]);
    Command9 = controle<QPushButton>(this, QStringLiteral("Command9"),
                                     QStringLiteral("&Últimos Lançamentos"));
    List1 = controle<QListWidget>(this, QStringLiteral("List1"));
    List1->setFont(fonteFixa());
    auto* opcoesLista = new QHBoxLayout;
    opcoesLista->addWidget(Option3[0]);
    opcoesLista->addWidget(Option3[1]);
    lista->addWidget(Check1);
    lista->addLayout(opcoesLista);
    lista->addWidget(Command9);
    lista->addWidget(List1, 1);
    topo->addLayout(lista, 1);
    layout->addLayout(topo);

    // The listing per group.
    auto* listagem = new QHBoxLayout;
    listagem->addWidget(new QLabel(QStringLiteral("Grupos/Setores"), this));
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    listagem->addWidget(Combo1, 1);
    Option1 = controle<QRadioButton>(this, QStringLiteral("Option1"), QStringLiteral("Códi&go"));
    Option2 = controle<QRadioButton>(this, QStringLiteral("Option2"), QStringLiteral("D&escrição"));
    Option2->setChecked(true);
    auto* ordens = new QButtonGroup(this);
    ordens->addButton(Option1);
    ordens->addButton(Option2);
    listagem->addWidget(Option1);
    listagem->addWidget(Option2);
    // The order of the captions must match the connections below: index 0 lists the shop floor,
    // index 1 the storeroom.
    const char* const rotulosListar[] = {"Lis&tar Salão", "&Listar Depósito"};
    for (int i = 0; i < 2; ++i) {
        Command2[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command2(%1)").arg(i),
                                                    QString::fromUtf8(rotulosListar[i]));
        listagem->addWidget(Command2[size_t(i)]);
    }
    Command3 = controle<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Imprimir"));
    Command8 = controle<QPushButton>(this, QStringLiteral("Command8"),
                                     QStringLiteral("Imprimir só res&umo"));
    listagem->addWidget(Command3);
    listagem->addWidget(Command8);
    layout->addLayout(listagem);

    GRID1 = controle<Grid>(this, QStringLiteral("GRID1"));
    GRID1->setMaxCols(11);
    const char* const titulos1[] = {"Nº",         "Código",      "D",     "Descrição",
                                    "Custo",      "Total Custo", "Venda", "Total Venda",
                                    "Quantidade", "Lucro",       "Markup"};
    // Row 0 holds the headings. Columns start at 1 and the array at 0, hence the shift by one.
    for (int c = 1; c <= 11; ++c)
        GRID1->setText(0, c, QString::fromUtf8(titulos1[c - 1]));
    // Columns 3 and 4 are left out and keep the grid's own alignment.
    for (int c : {1, 2, 5, 6, 7, 8, 9, 10, 11})
        GRID1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Each group's rows stand between its heading and its total: a title click would scatter
    // them.
    GRID1->setSortOnHeadingClick(false);
    layout->addWidget(GRID1, 1);
    GRID2 = controle<Grid>(this, QStringLiteral("GRID2"));
    GRID2->setMaxCols(6);
    const char* const titulos2[] = {"Grupo", "Itens", "Custo", "Venda", "Lucro", "Markup Médio"};
    for (int c = 1; c <= 6; ++c)
        GRID2->setText(0, c, QString::fromUtf8(titulos2[c - 1]));
    // The summary stays hidden: listar fills it so that imprimir can print the totals.
    GRID2->hide();
    layout->addWidget(GRID2);

    auto* botoes = new QHBoxLayout;
    Command4 = controle<QPushButton>(this, QStringLiteral("Command4"),
                                     QStringLiteral("Zer&ar contagem atual Salão"));
    Command5 = controle<QPushButton>(this, QStringLiteral("Command5"),
                                     QStringLiteral("&Zerar contagem atual Depósito"));
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"),
                                     QStringLiteral("Zerar quantidades atuais do estoque "
                                                    "&PRINCIPAL."));
    Command7 = controle<QPushButton>(this, QStringLiteral("Command7"),
                                     QStringLiteral("&Conciliar a contagem atual no estoque "
                                                    "PRINCIPAL e sair"));
    Command6 = controle<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("&Sair"));
    for (QPushButton* b : {Command4, Command5, Command1, Command7, Command6})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    Label_descricao = controle<QLabel>(this, QStringLiteral("Label_descricao"));
    layout->addWidget(Label_descricao);

    // These are the boxes whose focus and Enter key drive the entry. A new entry box must be added
    // here and given a branch in enter and in sairDoCampo.
    for (QLineEdit* campo : {Text1, Text12, Text2, Text4, Text5})
        campo->installEventFilter(this);
    setTabOrder(Text1, Text12);
    setTabOrder(Text12, Text2);
    setTabOrder(Text2, Text4);
    setTabOrder(Text4, Text5);

    connect(Command9, &QPushButton::clicked, this, &BALANCO2::ultimosLancamentos);
    connect(Command2[0], &QPushButton::clicked, this, [this] { listar(LocalContagem::Salao); });
    connect(Command2[1], &QPushButton::clicked, this, [this] { listar(LocalContagem::Deposito); });
    connect(Command3, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(Command8, &QPushButton::clicked, this, [this] { imprimir(true); });
    connect(Command4, &QPushButton::clicked, this, &BALANCO2::zerarContagemSalao);
    connect(Command5, &QPushButton::clicked, this, &BALANCO2::zerarContagemDeposito);
    connect(Command1, &QPushButton::clicked, this, &BALANCO2::zerarEstoquePrincipal);
    connect(Command7, &QPushButton::clicked, this, &BALANCO2::CONCILIAR_ESTOQUE);
    connect(Command6, &QPushButton::clicked, this, &QWidget::close);
    connect(GRID1, &Grid::currentRowChanged, this, [this](int linha, int) { destacar(linha); });
    new RetornoJanela(*this, [this] { ativar(); });
    Form_Load();
}

// The message waits until the inner block has ended, and the Ampulheta with it, so the dialog does
// not open while that object lives. The other methods that use one follow the same order.
void BALANCO2::Form_Load() {
    QString erro;
    {
        Ampulheta ampulheta;
        try {
            Combo1->addItems(gruposBalanco(app_.mercado()));
        } catch (const DbError& e) {
            // Even after a failure the list needs an entry at index 0, which ativar selects and
            // listar takes as all groups.
            Combo1->addItem(QString::fromLatin1(kTodosGruposContagem));
            erro = e.message();
        }
        // Skipped when the groups could not be read, so the first error is the one reported.
        if (erro.isEmpty())
            retrato_.gravar(app_.mercado(),
                            app_.paths().resolve(QString::fromLatin1(kArquivoLocal)), &erro);
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

void BALANCO2::mostrarControlesSalao() {
    const bool separado = salaoSeparado(app_.state);
    // The element type is spelled out because the pointers have different classes, from which no
    // common type would be deduced.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label_salao, Text4, Command4, Command2[0], Option3[1]})
        w->setVisible(separado);
    // A hidden option could still be the checked one, and the list of entries would go on showing
    // the shop floor with no visible way to change it.
    if (!separado) Option3[0]->setChecked(true);
}

void BALANCO2::showEvent(QShowEvent* evento) {
    ativar();
    QWidget::showEvent(evento);
}

// Runs each time the window is shown and from the callback given to RetornoJanela. Both times the
// group choice goes back to the first entry.
void BALANCO2::ativar() {
    Combo1->setCurrentIndex(0);
    // Another window may have changed whether the shop floor is counted apart.
    mostrarControlesSalao();
}

// Keeps track of visits to the boxes. Other than for Enter, the event is passed on, so the box
// still does its normal work with it.
bool BALANCO2::eventFilter(QObject* objeto, QEvent* evento) {
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (!campo) return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn: {
        campo->setStyleSheet(QStringLiteral("background-color: yellow"));
        // Back from a message box: the same visit goes on.
        const bool volta = !focoDoOperador(evento) && campo == saiuDaJanela_;
        // Cleared only after the comparison, and whichever box gained focus, so that an old mark
        // cannot pass a later visit off as a return.
        saiuDaJanela_ = nullptr;
        if (volta) break;
        // A refused quantity may have put the box back already. One entry per box is needed, since
        // removeOne takes out a single one.
        if (!pendentes_.contains(campo)) pendentes_ << campo;
        // Entering the code box starts a new product, so the previous one and its quantities go. A
        // return from a message never gets here and keeps what was typed.
        if (campo == Text2) {
            for (QLineEdit* t : {Text2, Text3, Text4, Text5})
                t->clear();
            encontrado_.reset();
        }
        break;
    }
    case QEvent::FocusOut: {
        // The focus was not moved by the operator: the box is remembered, stays yellow and does
        // not run its leaving action.
        if (!focoDoOperador(evento)) {
            saiuDaJanela_ = campo;
            break;
        }
        campo->setStyleSheet({});
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        // Tab and Shift+Tab count as leaving by keyboard. The difference matters only for Text5,
        // which then sends the cursor back to the code.
        sairDoCampo(campo, razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason);
        break;
    }
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            enter(campo);
            // True stops the key here, so the box does not handle Enter a second time.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// Most boxes just pass the focus on and leave their work to the focus change. The code box runs
// its search directly, since the result decides where the cursor goes. With a blank code, Enter
// does nothing.
void BALANCO2::enter(QLineEdit* campo) {
    if (campo == Text1)
        Text12->setFocus();
    else if (campo == Text12)
        Text2->setFocus();
    else if (campo == Text2 && !Text2->text().trimmed().isEmpty())
        sairDoCampo(Text2, true);
    else if (campo == Text4)
        Text5->setFocus();
    else if (campo == Text5)
        Text2->setFocus();
}

void BALANCO2::sairDoCampo(QLineEdit* campo, bool teclado) {
    // The note is removed before the action runs. Actions move the focus themselves, and the focus
    // loss this causes must find nothing left to do, or a count could be written twice.
    if (!pendentes_.removeOne(campo)) return;
    if (campo == Text1) {
        // The result is not needed: a refused date has already been reported and the box has the
        // focus again.
        converterDataDaCaixa(app_.dialogs(), Text1);
    } else if (campo == Text12) {
        if (Check1->isChecked()) ultimosLancamentos();
    } else if (campo == Text2) {
        SAITEXT2();
    } else if (campo == Text4) {
        // The result can be ignored, because a refused quantity has already brought the cursor
        // back to this box.
        saitext4();
    } else if (campo == Text5) {
        // A click elsewhere keeps its target.
        if (SAITEXT5() && teclado) Text2->setFocus();
    }
}

// Looks the typed code up in the snapshot through the function of the same name in kv, and puts
// the cursor where the operator has to act: on the missing date or name, on the code again, or on
// the first quantity.
void BALANCO2::SAITEXT2() {
    if (Text2->text().trimmed().isEmpty()) return;
    BuscaBalcao b = kv::SAITEXT2(retrato_, Text1->text(), Text12->text(), Text2->text());
    switch (b.falha) {
    case FalhaBusca::Nenhuma:
        break;
    case FalhaBusca::CodigoVazio:
        return;
    case FalhaBusca::SemData:
        app_.dialogs().info(mensagemBusca(b.falha), QString::fromLatin1(kTituloPellaro));
        Text1->setFocus();
        return;
    case FalhaBusca::SemNome:
        // From here on the search has a date to give, and the box shows it in that form even
        // though the search failed.
        Text1->setText(b.data);
        app_.dialogs().info(mensagemBusca(b.falha), QString::fromLatin1(kTituloPellaro));
        Text12->setFocus();
        return;
    case FalhaBusca::CodigoIncorreto:
    case FalhaBusca::NaoEncontrado:
        Text1->setText(b.data);
        app_.dialogs().info(mensagemBusca(b.falha), QString::fromLatin1(kTituloPellaro));
        // An unknown code is removed. An incorrect one stays, selected, so that typing replaces
        // it.
        if (b.falha == FalhaBusca::NaoEncontrado) Text2->clear();
        Text2->selectAll();
        Text2->setFocus();
        // Another try in the same visit.
        if (Text2->hasFocus() && !pendentes_.contains(Text2)) pendentes_ << Text2;
        return;
    }
    Text1->setText(b.data);
    // The code as the search returns it replaces the typed one, because gravarQuantidade later
    // takes the code from this box.
    Text2->setText(b.codigo);
    Text3->setText(b.produto.descricao);
    // Moved only after the lines above have read b, and before the cursor reaches a quantity box,
    // where a missing product means nothing is written.
    encontrado_ = std::move(b);
    (salaoSeparado(app_.state) ? Text4 : Text5)->setFocus();
}

// Shared by both quantity boxes. False means that the typed number was refused and the cursor is
// back in the box; the other outcomes give true.
bool BALANCO2::gravarQuantidade(QLineEdit* campo, LocalContagem local) {
    // With no product there is nothing to write, and the operator may leave the box freely.
    if (!encontrado_) return true;
    const bool salao = local == LocalContagem::Salao;
    const NumeroDigitado lida = quantidadeDigitada(
        campo->text(), salao ? QStringLiteral("Salão") : QStringLiteral("Depósito"));
    if (!lida.ok()) {
        app_.dialogs().warning(lida.erro, QString::fromLatin1(kTituloPellaro));
        campo->setFocus();
        campo->selectAll();
        // sairDoCampo has used up the visit by now. Without a new note the corrected quantity
        // would be neither checked nor written on the next leaving. The focus change may already
        // have added it, hence the test.
        if (!pendentes_.contains(campo)) pendentes_ << campo;
        return false;
    }
    // Zero records nothing.
    if (lida.valor == 0) return true;
    // A text with "*" is replaced by the quantity read from it, so the box shows what is about to
    // be written.
    if (campo->text().contains(QLatin1Char('*'))) campo->setText(textoQuantidade(lida.valor));
    ContagemBalcao c;
    c.data = Text1->text();
    c.codigo = Text2->text();
    c.descricao = Text3->text();
    // The product comes from the search result, while code, description, date and operator are
    // read from the boxes as they stand now.
    c.produto = encontrado_->produto;
    c.operador = Text12->text();
    c.local = local;
    c.quantidade = lida.valor;
    try {
        gravarContagem(app_, c);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    return true;
}

bool BALANCO2::saitext4() {
    return gravarQuantidade(Text4, LocalContagem::Salao);
}

// Ends the entry of one product. The shop-floor quantity was handled when its box was left, so one
// product can write a count for each place. The list is refreshed after the write, so that it is
// read with the new count in place.
bool BALANCO2::SAITEXT5() {
    if (!gravarQuantidade(Text5, LocalContagem::Deposito)) return false;
    if (Check1->isChecked()) ultimosLancamentos();
    for (QLineEdit* t : {Text3, Text4, Text5, Text2})
        t->clear();
    // Without the reset, a quantity typed before the next search would be written for the previous
    // product.
    encontrado_.reset();
    return true;
}

void BALANCO2::ultimosLancamentos() {
    QString erro;
    {
        Ampulheta ampulheta;
        // Emptied before the query, so a failed read does not leave another operator's entries on
        // show.
        List1->clear();
        try {
            List1->addItems(kv::ultimosLancamentos(app_.mercado(), Text12->text(),
                                                   Option3[0]->isChecked() ? LocalContagem::Deposito
                                                                           : LocalContagem::Salao));
        } catch (const DbError& e) {
            erro = e.message();
        }
        if (List1->count() > 0) {
            // Selecting and scrolling to the last row shows the end of a list longer than the box.
            List1->setCurrentRow(List1->count() - 1);
            List1->scrollToBottom();
        }
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

// Fills both grids for one place. They are emptied first, so after an error there are no old rows
// that could be printed under the new title.
void BALANCO2::listar(LocalContagem local) {
    QString erro;
    {
        Ampulheta ampulheta;
        GRID1->clear();
        GRID1->setMaxRows(0);
        GRID2->clear();
        GRID2->setMaxRows(0);
        // The highlight remembers a row of the listing being removed, so it has to be dropped
        // before new rows arrive.
        destaque_.esquecer();
        Label_descricao->clear();
        QStringList grupos;
        // Entry 0 stands for all groups and is no group name itself, so the loop collects the
        // names from index 1 on.
        if (Combo1->currentIndex() <= 0) {
            for (int i = 1; i < Combo1->count(); ++i)
                grupos << Combo1->itemText(i);
        } else {
            grupos << Combo1->currentText();
        }
        // Kept for imprimir, so the printed titles name the place that was listed.
        palavraTitulo_ =
            local == LocalContagem::Salao ? QStringLiteral("SALÃO") : QStringLiteral("DEPÓSITO");
        try {
            // Rows and totals come from one result, so the summary belongs to the rows shown.
            const ListagemBalcao l = listarContagem(
                app_.mercado(), grupos, local,
                Option1->isChecked() ? OrdemListagem::Codigo : OrdemListagem::Descricao);
            GRID1->preencher(l.grade1);
            GRID2->preencher(l.grade2);
        } catch (const DbError& e) {
            erro = e.message();
        }
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

void BALANCO2::destacar(int linha) {
    destaque_.destacar(*GRID1, linha);
    // Row 0 is the heading, so the description is copied only when a row below it is highlighted.
    if (destaque_.linha() > 0)
        Label_descricao->setText(GRID1->text(destaque_.linha(), kColunaDescricao));
}

// The summary is printed in both cases, the rows only when soResumo is false. Each printout has
// its own entry in destino_, 0 for the rows and 1 for the totals.
void BALANCO2::imprimir(bool soResumo) {
    const QString emitido = QStringLiteral(" emitido em ") + dataNaTela(app_.clock().today());
    const ImpressaoGrade cfg = impressaoGrade(kNomeBalanco2 + QStringLiteral("/imprimirgrid"));
    if (!soResumo)
        kv::imprimirgrid(app_, processos_, *GRID1, cfg,
                         QStringLiteral("Listagem do ") + palavraTitulo_ + emitido, destino_[0]);
    kv::imprimirgrid(app_, processos_, *GRID2, cfg,
                     QStringLiteral("Totalização do ") + palavraTitulo_ + emitido, destino_[1]);
}

// Callers join two of these with ||, so the second question appears only after a yes to the first,
// and a no to either one ends the action.
bool BALANCO2::perguntar(const QString& texto) {
    return app_.dialogs().ask(texto, QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                              Dialogs::Answer::No);
}

void BALANCO2::zerarContagemSalao() {
    if (!perguntar(QStringLiteral("ATENÇÃO, você está prestes a zerar a CONTAGEM DO SALÃO, devo "
                                  "continuar?")) ||
        !perguntar(QStringLiteral("TEM CERTEZA QUE QUER ZERAR A CONTAGEM DO SALÃO?")))
        return;
    const std::optional<QString> resposta = app_.dialogs().input(
        QStringLiteral("DIGITE O NOME DO OPERADOR PARA ZERAR A CONTAGEM DO SALÃO OU 'TODOS' PARA "
                       "ZERAR TODOS OS OPERADORES"),
        QString::fromLatin1(kTituloPellaro), QStringLiteral("NENHUM"));
    // Cancelling gives no value at all, so that is tested before the answer is looked into.
    if (!resposta || respostaEncerraZeramento(*resposta)) return;
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        r = zerarContagem(app_, LocalContagem::Salao, *resposta);
    }
    mostrarResultadoFicha(app_.dialogs(), r);
}

void BALANCO2::zerarContagemDeposito() {
    if (!perguntar(QStringLiteral("ATENÇÃO, você está prestes a zerar a CONTAGEM, devo "
                                  "continuar?")) ||
        !perguntar(QStringLiteral("TEM CERTEZA QUE QUER ZERAR A CONTAGEM?")))
        return;
    const std::optional<QString> resposta = app_.dialogs().input(
        QStringLiteral("Digite o nome do operador para zerar a CONTAGEM ou (TODOS) para zerar "
                       "todos os operadores"),
        QString::fromLatin1(kTituloPellaro), QStringLiteral("NENHUM"));
    if (!resposta || respostaEncerraZeramento(*resposta)) return;
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        r = zerarContagem(app_, LocalContagem::Deposito, *resposta);
    }
    mostrarResultadoFicha(app_.dialogs(), r);
    // Only after success: the list may show storeroom entries that no longer exist, while after a
    // failure they still stand.
    if (r) List1->clear();
}

// Works on the quantities of the main stock, unlike the two methods above, which clear counts.
void BALANCO2::zerarEstoquePrincipal() {
    if (!perguntar(QStringLiteral("ATENÇÃO, VOCE ESTÁ PRESTES A ZERAR AS QUANTIDADES DOS PRODUTOS "
                                  "EXISTENTES NO BANCO DE DADOS PRINCIPAL, DEVO ZERÁ-LAS?")) ||
        !perguntar(QStringLiteral("TEM CERTEZA QUE QUER ZERAR AS QUANTIDADES DE TODOS OS "
                                  "PRODUTOS?")))
        return;
    ResultadoFicha r;
    {
        Ampulheta ampulheta;
        // The kv:: is needed, since the bare name would find this method and not the function that
        // does the work.
        r = kv::zerarEstoquePrincipal(app_);
    }
    mostrarResultadoFicha(app_.dialogs(), r);
}

// Applies the counts to the main stock. There are three outcomes: an error is shown and the window
// stays, no count left to apply is explained and the window stays, and otherwise the window
// closes.
void BALANCO2::CONCILIAR_ESTOQUE() {
    if (!perguntar(QStringLiteral("ATENÇÃO, VOCE ESTÁ PRESTES AJUSTAR AS QUANTIDADES CONTADAS NOS "
                                  "PRODUTOS EXISTENTES NO BANCO DE DADOS PRINCIPAL, DEVO "
                                  "CONTINUAR?")) ||
        !perguntar(QStringLiteral("TEM CERTEZA QUE QUER AJUSTAR AS QUANTIDADES PARA TODOS OS "
                                  "PRODUTOS?")))
        return;
    ResultadoConciliacao r;
    {
        Ampulheta ampulheta;
        r = kv::CONCILIAR_ESTOQUE(app_);
    }
    // Tested before the count of applied entries, which would otherwise send a failed run into the
    // "nothing to apply" message.
    if (!r) {
        mostrarResultadoFicha(app_.dialogs(), r);
        return;
    }
    // Nothing left to apply: the window stays, the operator told why nothing changed.
    if (r.contagens == 0) {
        app_.dialogs().info(QStringLiteral("Nenhuma contagem a conciliar: todas as contagens "
                                           "listadas já foram aplicadas ao estoque. Depois de "
                                           "zerar as quantidades do estoque principal elas "
                                           "voltam a ser aplicadas."),
                            QString::fromLatin1(kTituloPellaro));
        return;
    }
    // Products that were counted but are no longer registered do not stop the run. Their codes are
    // named before the window closes, as the operator could not look them up here afterwards.
    if (!r.ausentes.isEmpty())
        app_.dialogs().warning(
            QStringLiteral("Estes produtos foram contados mas não estão mais no cadastro e ficaram "
                           "de fora: ") +
                r.ausentes.join(QStringLiteral(", ")),
            QString::fromLatin1(kTituloPellaro));
    close();
}

// Any way of closing the window goes through here, the Sair button and a finished reconciliation
// included. Estoque is shown first; the unload stays last, so that nothing after it touches this
// window.
void BALANCO2::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kNomeBalanco2);
}

} // namespace kv
