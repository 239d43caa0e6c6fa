/*
 * Lists the outgoing notes issued in a period, optionally for one client, with a closing row that
 * adds up their totals. listar checks the dates, empties the grid, reads the notes and writes one
 * row for each, followed by the total. A double click goes to remontar, which passes the note's
 * number to another window through the shared run state. The closing row has no number, and that
 * is how remontar tells it from a note.
 */
#include "stock/LSTSAIDA.h"

#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "startup/utilities.h"
#include "stock/notas_saida_dados.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaLstsaida = QStringLiteral("LSTSAIDA");

// Text in any other form gives an invalid QDate, so callers normalise the box first.
QDate diaDigitado(const QString& texto) {
    return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
}

} // namespace

LSTSAIDA::LSTSAIDA(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaLstsaida);
    setWindowTitle(QStringLiteral("Listagem de Notas de Saída por DATA DE EMISSÃO"));
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QHBoxLayout;
    const char* const rotulos[] = {"Período para Pesquisa  de ", "até", "Cliente...."};
    for (int i = 0; i < 3; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
        filtros->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this));
        // The client box takes twice the share of the width that a date box gets.
        filtros->addWidget(Text1[size_t(i)], i == 2 ? 2 : 1);
    }
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Listar"));
    filtros->addWidget(Command2);
    layout->addLayout(filtros);

    for (const char* dica : {"Duplo clique na linha desejada para abrir a nota de saída",
                             "Para ordenar, clique no título da coluna desejada."}) {
        auto* aviso = new QLabel(QString::fromUtf8(dica), this);
        aviso->setAlignment(Qt::AlignCenter);
        aviso->setStyleSheet(QStringLiteral("background-color: #C00000; color: #FFFFFF;"));
        layout->addWidget(aviso);
    }
    grid1 = controle<Grid>(this, QStringLiteral("grid1"));
    const QStringList titulos{QStringLiteral("Data"), QStringLiteral("Cliente"),
                              QStringLiteral("NºNota"), QStringLiteral("Total "),
                              QStringLiteral("Digitada por")};
    grid1->setMaxCols(int(titulos.size()));
    // Heading row 0, columns from 1, list from 0: column 5 takes titulos[4].
    for (int c = 1; c <= grid1->maxCols(); ++c)
        grid1->setText(0, c, titulos[c - 1]);
    grid1->setColWidth(2, 280);
    grid1->setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Imprimir"));
    Command3 = controle<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Sair"));
    botoes->addWidget(Command1);
    botoes->addWidget(Command3);
    layout->addLayout(botoes);

    connect(Command2, &QPushButton::clicked, this, &LSTSAIDA::listar);
    connect(Command1, &QPushButton::clicked, this, &LSTSAIDA::imprimir);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(grid1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*grid1, linha); });
    // The column clicked does not matter; remontar takes the number from column 3 of the row.
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int) { remontar(linha); });
    // The sort moves the rows, the highlight with them: it starts again on the cursor's row.
    connect(grid1, &Grid::headingClicked, this, [this](int) {
        grid1->clearColors();
        destaque_.esquecer();
        destaque_.destacar(*grid1, grid1->activeRow());
    });
}

// Normalises a date box that is left with text in it; a blank one stays blank and brings no
// message until listar runs. There is no pending flag, so each departure converts again.
bool LSTSAIDA::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 3; ++i) {
        QLineEdit* campo = Text1[size_t(i)];
        if (objeto != campo) continue;
        if (evento->type() == QEvent::FocusOut && i < 2 && !campo->text().trimmed().isEmpty())
            converterDataDaCaixa(app_.dialogs(), campo);
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            // No switch here: this break leaves the loop, and the key goes on to the base class.
            if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) break;
            if (i < 2)
                Text1[size_t(i) + 1]->setFocus();
            else
                Command2->click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Refuses to run without both dates and keeps the old list in that case. From the clearing on, a
// failed or empty query leaves the grid without rows.
void LSTSAIDA::listar() {
    for (int i = 0; i < 2; ++i)
        if (!Text1[size_t(i)]->text().trimmed().isEmpty())
            converterDataDaCaixa(app_.dialogs(), Text1[size_t(i)]);
    if (Text1[0]->text().isEmpty() || Text1[1]->text().isEmpty()) {
        app_.dialogs().warning(QStringLiteral("Digite uma data!"),
                               QString::fromLatin1(kTituloPellaro));
        Text1[0]->clear();
        Text1[0]->setFocus();
        return;
    }
    FiltroNotasSaida f{diaDigitado(Text1[0]->text()), diaDigitado(Text1[1]->text()),
                       Text1[2]->text()};
    // Emptied before the query, so that an error or an empty period cannot leave the notes of
    // another period on screen.
    grid1->clear();
    grid1->setMaxRows(0);
    destaque_.esquecer();
    std::vector<LinhaListaNotas> notas;
    try {
        // Declared inside the try, so it is destroyed before the handler opens its message box.
        Ampulheta ampulheta;
        notas = listarNotasSaida(app_.mercado(), f);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                QString::fromLatin1(kTituloPellaro));
        return;
    }
    // Without notes there is no totals row either, and the focus stays where it was.
    if (notas.empty()) return;
    Money total;
    {
        Progresso progresso(app_, qint64(notas.size()));
        // One row more than there are notes, for the total. With 3 notes the grid gets 4 rows, r
        // ends at 3 and the sum goes to row 4.
        grid1->setMaxRows(int(notas.size()) + 1);
        int r = 0;
        for (const LinhaListaNotas& n : notas) {
            // r is raised before its use because row 0 holds the headings.
            grid1->setRowTexts(++r, {n.emissao.toString(QStringLiteral("dd/MM/yyyy")), n.cliente,
                                     QString::number(n.numero), n.total.toString(), n.operador});
            total += n.total;
            progresso.avancar();
        }
        // Just column 4 is written. Column 3 must stay empty here, since remontar reads a number
        // there as a note to open.
        grid1->setText(r + 1, 4, total.toString());
    }
    grid1->setFocus();
}

// Needs a row inside the grid with a number in column 3; otherwise it resets the opening mode and
// returns.
void LSTSAIDA::remontar(int linha) {
    RunState& s = app_.state;
    const QString numero =
        linha >= 1 && linha <= grid1->maxRows() ? grid1->text(linha, 3).trimmed() : QString();
    if (numero.isEmpty()) {
        s.modo_abertura = 0;
        return;
    }
    // The note's number travels in this shared field despite its name, and must be set before the
    // window opens.
    s.codigo_produto_atual = numero;
    s.modo_abertura = 1;
    app_.windows().showModal(QStringLiteral("NTSAIDA2"));
    // The mode is 1 just for the duration of the call, so a later opening from elsewhere does not
    // inherit it.
    s.modo_abertura = 0;
}

void LSTSAIDA::imprimir() {
    imprimirgrid(app_, processos_, *grid1, impressaoGrade(QStringLiteral("LSTSAIDA/imprimirgrid")),
                 windowTitle(), destino_);
}

// The order matters: the stock window appears first, and unloading this window is the last thing
// done.
void LSTSAIDA::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaLstsaida);
}

} // namespace kv
