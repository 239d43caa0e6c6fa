/*
 * Lists stock cost, sale value and profit for one day in two grids, and prints either grid. A
 * listing button, or Enter in the date box beside it, normalises the date through dataDaCaixa,
 * runs the query, fills the grid and shows a database error afterwards. The event filter and the
 * listings share a pending flag for each of the two working date boxes, so a date normalised by a
 * listing is not normalised again when the focus leaves. Closing shows the stock window again.
 */
#include "stock/INVENT.h"

#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "startup/app.h"
#include "startup/utilities.h"
#include "stock/capital_estoque.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// Serves as object name, as first part of the print settings key and as the name unloaded on
// close; a change here reaches all three.
const QString kJanelaInvent = QStringLiteral("INVENT");
const QString kTituloInvent =
    QStringLiteral("Situação do capital empatado em estoque e lucro geral.");

} // namespace

INVENT::INVENT(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaInvent);
    setWindowTitle(kTituloInvent);
    auto* layout = new QVBoxLayout(this);
    SSTab1 = controle<QTabWidget>(this, QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1);

    // Builds date box i and returns it for the layout. Ten characters are just enough for
    // dd/MM/yyyy (2+1+2+1+4). The filter is installed while later boxes are still null in Text1,
    // and a null pointer matches no event's object.
    auto caixaData = [this](QWidget* aba, int i) {
        Text1[size_t(i)] = controle<QLineEdit>(aba, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->setMaxLength(10);
        Text1[size_t(i)]->installEventFilter(this);
        return Text1[size_t(i)];
    };

    // "Por grupos".
    auto* porGrupos = new QWidget(SSTab1);
    auto* l1 = new QVBoxLayout(porGrupos);
    auto* topo1 = new QHBoxLayout;
    topo1->addWidget(new QLabel(QStringLiteral("Data para pesquisa:"), porGrupos));
    topo1->addWidget(caixaData(porGrupos, 0));
    Command1 =
        controle<QPushButton>(porGrupos, QStringLiteral("Command1"), QStringLiteral("&Listar"));
    topo1->addWidget(Command1);
    topo1->addStretch(1);
    auto* aviso = new QLabel(QStringLiteral("Desconsiderados os preços promocionais"), porGrupos);
    aviso->setStyleSheet(QStringLiteral("color: #C00000;"));
    topo1->addWidget(aviso);
    l1->addLayout(topo1);
    // Titles and widths pair up by position, five of each, and the rows given to preencher must
    // follow the same column order.
    grid1 = criarGrade(porGrupos, QStringLiteral("grid1"),
                       {QStringLiteral("Grupo"), QStringLiteral("Total Custo"),
                        QStringLiteral("Total Venda"), QStringLiteral("Saldo"),
                        QStringLiteral("% Lucro")},
                       0, {260, 120, 120, 120, 80});
    l1->addWidget(grid1, 1);
    auto* botoes1 = new QHBoxLayout;
    botoes1->addStretch(1);
    Command3 =
        controle<QPushButton>(porGrupos, QStringLiteral("Command3"), QStringLiteral("&Imprimir"));
    Command4 =
        controle<QPushButton>(porGrupos, QStringLiteral("Command4"), QStringLiteral("&Sair"));
    botoes1->addWidget(Command3);
    botoes1->addWidget(Command4);
    l1->addLayout(botoes1);
    SSTab1->addTab(porGrupos, QStringLiteral("Por grupos"));

    // "Em um grupo".
    auto* umGrupo = new QWidget(SSTab1);
    auto* l2 = new QVBoxLayout(umGrupo);
    auto* topo2 = new QGridLayout;
    topo2->addWidget(new QLabel(QStringLiteral("Escolha o grupo"), umGrupo), 0, 0);
    Combo1 = controle<QComboBox>(umGrupo, QStringLiteral("Combo1"));
    // The operator may type a group, but Enter adds nothing to the list. ler takes the current
    // text, so a name that is not in the list reaches the query as typed.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    topo2->addWidget(Combo1, 0, 1);
    Check1 = controle<QCheckBox>(umGrupo, QStringLiteral("Check1"),
                                 QStringLiteral("Remover os zerados na quantidade"));
    Check2 = controle<QCheckBox>(umGrupo, QStringLiteral("Check2"),
                                 QStringLiteral("Desconsiderar preços promocionais"));
    topo2->addWidget(Check1, 0, 2);
    topo2->addWidget(Check2, 1, 2);
    topo2->addWidget(new QLabel(QStringLiteral("Data para pesquisa:"), umGrupo), 1, 0);
    topo2->addWidget(caixaData(umGrupo, 1), 1, 1);
    Command2 =
        controle<QPushButton>(umGrupo, QStringLiteral("Command2"), QStringLiteral("&Listar"));
    Command5 =
        controle<QPushButton>(umGrupo, QStringLiteral("Command5"), QStringLiteral("&Imprimir"));
    topo2->addWidget(Command2, 0, 3);
    topo2->addWidget(Command5, 1, 3);
    topo2->setColumnStretch(1, 1);
    l2->addLayout(topo2);
    // Eleven titles and eleven widths, again paired by position; a new column needs both, and a
    // matching cell in the rows.
    grid2 = criarGrade(
        umGrupo, QStringLiteral("grid2"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Quant."),
         QStringLiteral("P.Custo"), QStringLiteral("Total custo"), QStringLiteral("P.Venda"),
         QStringLiteral("P.Promoção"), QStringLiteral("At."), QStringLiteral("Total Venda"),
         QStringLiteral("Saldo"), QStringLiteral("% Lucro")},
        0, {110, 240, 60, 70, 90, 70, 80, 30, 90, 90, 70});
    l2->addWidget(grid2, 1);
    SSTab1->addTab(umGrupo, QStringLiteral("Em um grupo"));

    // "Vago": nothing the operator sees.
    auto* vago = new QWidget(SSTab1);
    auto* l3 = new QHBoxLayout(vago);
    auto* rotuloVago = new QLabel(QStringLiteral("Data para pesquisa:"), vago);
    l3->addWidget(rotuloVago);
    l3->addWidget(caixaData(vago, 2));
    Command6 = controle<QPushButton>(vago, QStringLiteral("Command6"), QStringLiteral("&Listar"));
    l3->addWidget(Command6);
    // The casts give the braced list a single element type; three different pointer types would
    // not compile here.
    for (QWidget* w : {static_cast<QWidget*>(rotuloVago), static_cast<QWidget*>(Text1[2]),
                       static_cast<QWidget*>(Command6)})
        w->hide();
    SSTab1->addTab(vago, QStringLiteral("Vago"));
    // Tabs count from 0, so 1 is "Em um grupo". The tab must already have been added, or the call
    // has no effect.
    SSTab1->setCurrentIndex(1);

    for (Grid* g : {grid1, grid2}) {
        g->setEditable(false);
        // A heading click sorts every row but the empty row and the totals row.
        g->setLinhasFixasNoFim(2);
        for (int c = 2; c <= g->maxCols(); ++c)
            g->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    grid1->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    // The loop above has just right-aligned column 2, which holds the description in this grid, so
    // this line must come after it.
    grid2->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);

    // The groups by description; no entries in parentheses here.
    try {
        Combo1->addItems(
            app_.mercado().textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS ORDER BY ") +
                                  ordemTexto(QStringLiteral("DESCRICAO"))));
    } catch (const DbError& e) {
        // A failed query leaves the group list empty, and the window still opens.
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    // With no groups the index is -1, which means no selection.
    Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);

    connect(Command1, &QPushButton::clicked, this, &INVENT::ler2);
    // Check2 has no connection of its own: ler reads it at the next listing.
    connect(Command2, &QPushButton::clicked, this, &INVENT::ler);
    // The box lists its own tab again at once.
    connect(Check1, &QCheckBox::clicked, this, &INVENT::ler);
    connect(Command3, &QPushButton::clicked, this, &INVENT::imprimir1);
    connect(Command5, &QPushButton::clicked, this, &INVENT::imprimir2);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
}

// Handles the boxes of the two working tabs; the hidden third one is outside the loop and outside
// pendente_. A break leaves just the switch, so the event still reaches the base class. Enter is
// the one case consumed here.
bool INVENT::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 2; ++i) {
        QLineEdit* caixa = Text1[size_t(i)];
        if (objeto != caixa) continue;
        switch (evento->type()) {
        case QEvent::FocusIn:
            pendente_[size_t(i)] = true;
            break;
        case QEvent::FocusOut:
            if (pendente_[size_t(i)]) {
                // Cleared before the conversion: should that open a message box and move the
                // focus, a second focus-out finds nothing left to do.
                pendente_[size_t(i)] = false;
                converterDataDaCaixa(app_.dialogs(), caixa);
            }
            break;
        case QEvent::KeyPress: {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) break;
            (i == 0 ? Command1 : Command2)->click();
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Normalises the box, then parses it as dd/MM/yyyy. On false the date is invalid, the cursor is in
// the box and the caller must stop, which leaves the former list in the grid.
bool INVENT::dataDaCaixa(int caixa, QDate& dia) {
    QLineEdit* campo = Text1[size_t(caixa)];
    converterDataDaCaixa(app_.dialogs(), campo);
    // Enter lists without leaving the box, so the flag is still set here; left set, the later
    // focus-out would convert the same text again.
    pendente_[size_t(caixa)] = false;
    dia = QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy"));
    if (dia.isValid()) return true;
    campo->setFocus();
    return false;
}

void INVENT::preencher(Grid& grade, const std::vector<QStringList>& linhas) {
    grade.clear();
    grade.preencher(linhas);
}

void INVENT::ler2() {
    QDate dia;
    if (!dataDaCaixa(0, dia)) return;
    QString erro;
    {
        // The block ends this object's life before the error box below opens.
        Ampulheta ampulheta;
        try {
            preencher(*grid1, listarCapitalPorGrupos(app_, dia));
        } catch (const DbError& e) {
            // After a failure the grid gets the closing rows alone, so figures of an earlier day
            // do not stay under the new date.
            preencher(*grid1, fechamentoPorGrupos());
            erro = e.message();
        }
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

// Runs from the button, from Enter in the date box and from a click on Check1. Without a valid
// date each of them ends with the cursor in that box.
void INVENT::ler() {
    QDate dia;
    if (!dataDaCaixa(1, dia)) return;
    // Filled by position: group, drop zero quantities, ignore promotional prices. The last two are
    // both bool, so swapping them would still compile.
    const FiltroCapitalGrupo filtro{Combo1->currentText(), Check1->isChecked(),
                                    Check2->isChecked()};
    QString erro;
    {
        Ampulheta ampulheta;
        try {
            preencher(*grid2, listarCapitalDoGrupo(app_, dia, filtro));
        } catch (const DbError& e) {
            preencher(*grid2, fechamentoDoGrupo());
            erro = e.message();
        }
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

void INVENT::imprimir(const Grid& grade, const QString& rotina) {
    // The key joins window and button, for example "INVENT/Command3". The assignments below
    // replace part of what was fetched, so they must follow it.
    ImpressaoGrade cfg = impressaoGrade(kJanelaInvent + QLatin1Char('/') + rotina);
    cfg.selecao = ImpressaoGrade::Selecao::GradeInteira;
    cfg.nome_trabalho = QStringLiteral("Imprimindo");
    cfg.membro_matricial.clear();
    imprimirgrid(app_, processos_, grade, cfg, kTituloInvent, destino_);
}

void INVENT::imprimir1() {
    imprimir(*grid1, QStringLiteral("Command3"));
}

void INVENT::imprimir2() {
    imprimir(*grid2, QStringLiteral("Command5"));
}

// The stock window is shown while this one is still up, and this window is unloaded last, so no
// statement after that depends on the object.
void INVENT::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(QStringLiteral("aguarde"));
    app_.windows().unload(kJanelaInvent);
}

} // namespace kv
