/*
 * Lists the goods moved from the depot to the shop floor in a period, optionally for one product,
 * and prints the grid. Enter walks from the first date to the second, then to the product, and
 * there presses the listing button. listar normalises both dates, refuses an empty one, empties
 * the grid and fills it again. The row highlight remembers its row in destaque_, so code that
 * replaces or reorders the rows has to reset it.
 */
#include "stock/LSDEPSAL.h"

#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "startup/utilities.h"
#include "stock/transferencia.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaLsdepsal = QStringLiteral("LSDEPSAL");

} // namespace

LSDEPSAL::LSDEPSAL(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaLsdepsal);
    setWindowTitle(QStringLiteral("Lista de mercadorias que saíram do depósito para o salão."));
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QHBoxLayout;
    const char* const rotulos[] = {"Período ", "até", "Produto"};
    for (int i = 0; i < 3; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
        filtros->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this));
        // The product box gets twice the stretch of a date box.
        filtros->addWidget(Text1[size_t(i)], i == 2 ? 2 : 1);
    }
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Listar"));
    filtros->addWidget(Command2);
    layout->addLayout(filtros);
    // The month so far, ready to list.
    const QDate hoje = app_.clock().today();
    // Day 1 of the current month; together with today below, the window can list without any
    // typing.
    Text1[0]->setText(dataNaTela(QDate(hoje.year(), hoje.month(), 1)));
    Text1[1]->setText(dataNaTela(hoje));

    auto* aviso =
        new QLabel(QStringLiteral("Para ordenar, clique no título da coluna desejada."), this);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("background-color: #C00000; color: #FFFFFF;"));
    layout->addWidget(aviso);
    grid1 = controle<Grid>(this, QStringLiteral("grid1"));
    const QStringList titulos{QStringLiteral("Data"),           QStringLiteral("Código"),
                              QStringLiteral("Descrição"),      QStringLiteral("Quantidade"),
                              QStringLiteral("Quem solicitou"), QStringLiteral("Quem transportou"),
                              QStringLiteral("Operador")};
    grid1->setMaxCols(int(titulos.size()));
    // Row 0 holds the headings and grid columns count from 1, while the list counts from 0: column
    // 1 takes titulos[0] and column 7 takes titulos[6].
    for (int c = 1; c <= grid1->maxCols(); ++c)
        grid1->setText(0, c, titulos[c - 1]);
    grid1->setColWidth(3, 280);
    grid1->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Imprimir"));
    Command3 = controle<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Sair"));
    botoes->addWidget(Command1);
    botoes->addWidget(Command3);
    layout->addLayout(botoes);

    connect(Command2, &QPushButton::clicked, this, &LSDEPSAL::listar);
    connect(Command1, &QPushButton::clicked, this, &LSDEPSAL::imprimir);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(grid1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*grid1, linha); });
    // The sort moves the rows, the highlight with them: it starts again on the cursor's row.
    connect(grid1, &Grid::headingClicked, this, [this](int) {
        grid1->clearColors();
        destaque_.esquecer();
        destaque_.destacar(*grid1, grid1->activeRow());
    });
}

// Normalises a date once per visit to its box and turns Enter into a step forward. Events other
// than Enter go on to the base class after the handling here.
bool LSDEPSAL::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 3; ++i) {
        QLineEdit* campo = Text1[size_t(i)];
        if (objeto != campo) continue;
        // pendente_ has two elements, one per date box. Each use must test this first, because the
        // product box has index 2.
        const bool data = i < 2;
        switch (evento->type()) {
        case QEvent::FocusIn:
            if (data) pendente_[size_t(i)] = true;
            break;
        case QEvent::FocusOut:
            if (data && pendente_[size_t(i)]) {
                // Cleared first, so that a focus change during the conversion does not start
                // another one.
                pendente_[size_t(i)] = false;
                converterDataDaCaixa(app_.dialogs(), campo);
            }
            break;
        case QEvent::KeyPress: {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) break;
            // From box 0 the focus goes to 1, from 1 to 2; the index plus one stays in range
            // because the product box takes the other branch.
            if (data)
                Text1[size_t(i) + 1]->setFocus();
            else
                Command2->click();
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Both dates are checked before the grid is touched, so a refusal keeps the list on screen. Once
// the query starts the old rows are gone, and a database error leaves the grid empty.
void LSDEPSAL::listar() {
    FiltroTransferencias f;
    for (int i = 0; i < 2; ++i) {
        QLineEdit* campo = Text1[size_t(i)];
        converterDataDaCaixa(app_.dialogs(), campo);
        // The text has just been normalised; without this reset, leaving the box would do it a
        // second time.
        pendente_[size_t(i)] = false;
        // The check stops at the first empty box and puts the cursor there, so two empty dates
        // give one message and not two.
        if (campo->text().isEmpty()) {
            app_.dialogs().message({QStringLiteral("Digite as datas do período."),
                                    QString::fromLatin1(kTituloPellaro),
                                    Dialogs::Icon::None,
                                    Dialogs::Buttons::Ok,
                                    {}});
            campo->setFocus();
            return;
        }
    }
    f.inicio = QDate::fromString(Text1[0]->text(), QStringLiteral("dd/MM/yyyy"));
    f.fim = QDate::fromString(Text1[1]->text(), QStringLiteral("dd/MM/yyyy"));
    f.produto = Text1[2]->text();
    QString erro;
    {
        Ampulheta ampulheta;
        grid1->clear();
        grid1->setMaxRows(0);
        // The remembered row belongs to the rows just removed; it has to be forgotten before new
        // ones arrive.
        destaque_.esquecer();
        try {
            grid1->preencher(listarTransferencias(app_.mercado(), f));
        } catch (const DbError& e) {
            erro = e.message();
        }
    }
    // Shown outside the block, once the Ampulheta object is gone.
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
    grid1->setFocus();
}

// Uses the stored print settings unchanged and puts the period from the two boxes into the title.
void LSDEPSAL::imprimir() {
    // The rows selected, or all of them.
    imprimirgrid(app_, processos_, *grid1, impressaoGrade(QStringLiteral("LSDEPSAL/Command1")),
                 QStringLiteral("Entre depósito e salão de ") + Text1[0]->text() +
                     QStringLiteral(" até ") + Text1[1]->text(),
                 destino_);
}

// Shows the stock window first and unloads this one last, since nothing may rely on this object
// after that.
void LSDEPSAL::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaLsdepsal);
}

} // namespace kv
