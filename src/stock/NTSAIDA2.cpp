/*
 * Shows one recorded outgoing note, looked up by its number, and lets the operator print it or
 * cancel it. The number is typed in Text2 or, when app_.state.modo_abertura is 1, taken from the
 * application state; both ways end in procuraanota, which fills the fields, the two grids and
 * nota_. Cancelling works on nota_, and esvaziar resets it together with the widgets so that the
 * two stay in step. procurando_ is raised around the window's own setFocus calls on Text2, because
 * a focus gained in the ordinary way empties the window.
 */
#include "stock/NTSAIDA2.h"

#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "platform/quantity.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Serves as the object name and as the key closeEvent unloads the window by.
const QString kJanelaNtsaida2 = QStringLiteral("NTSAIDA2");

QString tituloNtsaida2() {
    return QString::fromLatin1(kTituloPellaro);
}

} // namespace

// Only indexes 0 to 5 and 9 of Text1 receive a field here, so a loop over the array has to test
// for null, as esvaziar does.
NTSAIDA2::NTSAIDA2(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaNtsaida2);
    setWindowTitle(QStringLiteral("Nota de Saída"));
    auto* layout = new QVBoxLayout(this);

    auto* numero = new QHBoxLayout;
    numero->addWidget(new QLabel(QStringLiteral("Nº Nota"), this));
    Text2 = controle<QLineEdit>(this, QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignRight);
    Text2->installEventFilter(this);
    numero->addWidget(Text2);
    numero->addStretch(1);
    Label4 = controle<QLabel>(this, QStringLiteral("Label4"));
    numero->addWidget(new QLabel(QStringLiteral("Digitada por:"), this));
    numero->addWidget(Label4);
    layout->addLayout(numero);

    auto* campos = new QGridLayout;
    const std::pair<int, const char*> rotulos[] = {{0, "Cliente:"},  {1, "Endereço:"},
                                                   {2, "Telefone:"}, {3, "A pedido de quem:"},
                                                   {4, "D.Saída:"},  {5, "D.Vencimento:"}};
    int n = 0;
    for (const auto& [i, rotulo] : rotulos) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->setReadOnly(true);
        campos->addWidget(new QLabel(QString::fromUtf8(rotulo), this), n / 2, (n % 2) * 2);
        campos->addWidget(Text1[size_t(i)], n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    layout->addLayout(campos);

    grid1 = controle<Grid>(this, QStringLiteral("grid1"));
    grid1->setMaxCols(7);
    const QStringList titulos{QStringLiteral("Código"),   QStringLiteral("Descrição"),
                              QStringLiteral("Unid."),    QStringLiteral("Quant"),
                              QStringLiteral("Qtd.Tot."), QStringLiteral("P.Custo"),
                              QStringLiteral("Total")};
    for (int c = 1; c <= 7; ++c)
        grid1->setText(0, c, titulos[c - 1]);
    grid1->setColWidth(2, 300);
    for (int c = 3; c <= 7; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setSortOnHeadingClick(false);
    layout->addWidget(grid1, 1);

    GRID2 = controle<Grid>(this, QStringLiteral("GRID2"));
    GRID2->setMaxCols(4);
    const QStringList titulos2{QStringLiteral("Data"), QStringLiteral("Cliente"),
                               QStringLiteral("NºNota"), QString()};
    for (int c = 1; c <= 4; ++c)
        GRID2->setText(0, c, titulos2[c - 1]);
    GRID2->setColWidth(2, 300);
    GRID2->setSortOnHeadingClick(false);
    GRID2->setMaximumHeight(70);
    layout->addWidget(GRID2);

    auto* baixo = new QHBoxLayout;
    const char* const botoes[] = {"&Pesquisar", "&Imprimir Nota", "&Cancelar nota"};
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(botoes[i]));
        baixo->addWidget(Command1[size_t(i)]);
    }
    baixo->addStretch(1);
    baixo->addWidget(new QLabel(QStringLiteral("Total Nota R$..."), this));
    Text1[9] = controle<QLineEdit>(this, QStringLiteral("Text1(9)"));
    Text1[9]->setReadOnly(true);
    Text1[9]->setAlignment(Qt::AlignRight);
    baixo->addWidget(Text1[9]);
    layout->addLayout(baixo);
    // Stays disabled until procuraanota finds a note whose receivable is open and the operator's
    // level is not 0.
    Command1[2]->setEnabled(false);

    connect(Command1[0], &QPushButton::clicked, this, &NTSAIDA2::procuraanota);
    connect(Command1[1], &QPushButton::clicked, this, &NTSAIDA2::imprimirgrid);
    connect(Command1[2], &QPushButton::clicked, this, &NTSAIDA2::cancelar);
    connect(grid1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque1_.destacar(*grid1, linha); });
    connect(GRID2, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque2_.destacar(*GRID2, linha); });
}

// ActivationChange comes both when the window gains and when it loses activation; the
// isActiveWindow test keeps the gain. While modo_abertura is 1, every such gain reads the note
// again.
void NTSAIDA2::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    if (evento->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    if (app_.state.modo_abertura != 1) return;
    // Opened for a note of the listing: looked up at once.
    esvaziar();
    // In this mode codigo_produto_atual carries the note number, despite its name.
    Text2->setText(app_.state.codigo_produto_atual);
    procuraanota();
}

bool NTSAIDA2::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != Text2) return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
        // Focus set by the window itself must not empty it, so that a refused number stays in the
        // field to be corrected.
        if (procurando_) break;
        // Opened for a note of the listing: the note stays.
        if (app_.state.modo_abertura == 1) {
            if (!nota_) Text2->setText(app_.state.codigo_produto_atual);
            break;
        }
        esvaziar();
        Text2->clear();
        break;
    case QEvent::FocusOut:
        // Leaving with Tab looks the note up; leaving by a mouse click or Shift+Tab has another
        // reason and does not.
        if (static_cast<QFocusEvent*>(evento)->reason() == Qt::TabFocusReason) sairDoNumero();
        break;
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            sairDoNumero();
            // Returning true consumes the key, so Enter goes no further than the look-up.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// Sends the typed number to procuraanota, except a 0, which gets a request for the number and the
// focus back. ok() is tested first, so inteiro() is read only from a number that was accepted.
void NTSAIDA2::sairDoNumero() {
    const NumeroDigitado numero = lerNumero();
    // A refused number is told by the look-up.
    if (!numero.ok() || numero.inteiro() != 0) {
        procuraanota();
        return;
    }
    app_.dialogs().message({QStringLiteral("Digite o número da nota!"),
                            tituloNtsaida2(),
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
    procurando_ = true;
    Text2->setFocus();
    procurando_ = false;
}

// Leaves Text2 alone, since procuraanota calls this while the number just looked up must remain
// visible; callers that want it blank clear it themselves. The row highlights are forgotten
// because their rows no longer exist.
void NTSAIDA2::esvaziar() {
    for (QLineEdit* campo : Text1)
        if (campo) campo->clear();
    Label4->clear();
    grid1->clear();
    grid1->setMaxRows(0);
    GRID2->clear();
    GRID2->setMaxRows(0);
    destaque1_.esquecer();
    destaque2_.esquecer();
    Command1[2]->setEnabled(false);
    nota_.reset();
}

// Shared by sairDoNumero and procuraanota, so both refuse the same input.
NumeroDigitado NTSAIDA2::lerNumero() const {
    return lerNumeroDigitado(Text2->text(),
                             {QStringLiteral("Nº Nota"), TipoNumero::Contagem, false, true});
}

// A refused number or a DbError returns before esvaziar, leaving the window and nota_ as they
// were; only a completed search replaces them, whether or not it found a note.
void NTSAIDA2::procuraanota() {
    const NumeroDigitado lido = lerNumero();
    if (!lido.ok()) {
        app_.dialogs().message(
            {lido.erro, tituloNtsaida2(), Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
        procurando_ = true;
        Text2->setFocus();
        procurando_ = false;
        return;
    }
    // Within the count's limit, the number fits an int.
    const int numero = int(lido.inteiro());
    std::optional<NotaGravada> nota;
    try {
        // Lives only inside the try block, so it is gone before the error dialog opens.
        Ampulheta ampulheta;
        // The search button comes here without passing through sairDoNumero, so 0 can arrive; it
        // skips the query and is reported as not found.
        nota = numero == 0 ? std::nullopt : procurarNotaSaida(app_.mercado(), numero);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), tituloNtsaida2());
        return;
    }
    esvaziar();
    if (!nota) {
        app_.dialogs().message({QStringLiteral("Não encontrada."),
                                tituloNtsaida2(),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        Text2->clear();
        procurando_ = true;
        Text2->setFocus();
        procurando_ = false;
        return;
    }
    nota_ = nota;
    Text1[0]->setText(nota->cliente);
    Text1[1]->setText(nota->endereco);
    Text1[2]->setText(nota->telefone);
    Text1[3]->setText(nota->quem_pediu);
    Text1[4]->setText(dataNaTela(nota->emissao));
    Text1[5]->setText(dataNaTela(nota->receber.vencimento));
    Label4->setText(nota->operador);
    grid1->setMaxRows(int(nota->linhas.size()));
    // Row 0 holds the headings, so r is raised before use and the first item goes to row 1. The
    // code is padded on the left to 14 characters, and the total quantity is worked out here: 3
    // packages of 12 units show 36. The line total is shown as recorded.
    int r = 0;
    for (const LinhaNotaGravada& l : nota->linhas)
        grid1->setRowTexts(++r,
                           {l.codprod.rightJustified(14), l.descricao, textoQuantidade(l.pacotes),
                            textoQuantidade(l.unidades), textoQuantidade(l.pacotes * l.unidades),
                            l.preco.toString(), l.total.toString()});
    Text1[9]->setText(nota->total.toString());
    if (!nota->receber.linha.isEmpty()) {
        GRID2->setMaxRows(1);
        GRID2->setRowTexts(1, nota->receber.linha);
    }
    // An open receivable may enable the cancel button; a paid one is announced and returns without
    // moving the focus to the grid. In any other situation the button keeps the disabled state
    // esvaziar gave it.
    if (nota->receber.situacao == ReceberNota::Situacao::Aberto) {
        Command1[2]->setEnabled(app_.state.nivel_operador != 0);
    } else if (nota->receber.situacao == ReceberNota::Situacao::Pago) {
        app_.dialogs().message({QStringLiteral("ESTA NOTA JÁ FOI PAGA"),
                                tituloNtsaida2(),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    grid1->setFocus();
    grid1->setActiveCell(1, 1);
}

// Prints the grid itself, with the note's data lent to it as extra rows and taken out afterwards.
// With 5 items the grid grows to 13 rows: 1 to 7 hold the heading data, 8 to 12 the items and 13
// the total. Deleting the first 7 brings the total to row 6, which is blanked before the grid
// returns to 5 rows.
void NTSAIDA2::imprimirgrid() {
    if (grid1->maxRows() == 0) return;
    const QStringList cabecalho[] = {
        {QStringLiteral("NºNota:"), Text2->text()},
        {QStringLiteral("CLIENTE:"), Text1[0]->text()},
        {QStringLiteral("Endereco:"), Text1[1]->text()},
        {QStringLiteral("Telefone"), Text1[2]->text()},
        {QStringLiteral("A pedido de:"), Text1[3]->text()},
        {QStringLiteral("Data Saída:"), Text1[4]->text()},
        {QStringLiteral("Data Vencimento:"), Text1[5]->text()},
    };
    const int linhas = grid1->maxRows();
    grid1->setMaxRows(linhas + 8);
    grid1->insertRows(1, 7);
    for (int i = 0; i < 7; ++i)
        grid1->setRowTexts(i + 1, cabecalho[i]);
    // Written after the insertion, when linhas + 8 is the final position of the last row.
    grid1->setText(linhas + 8, 7, Text1[9]->text());
    // The kv:: is needed: inside this method the plain name finds the member, which hides the free
    // function.
    kv::imprimirgrid(app_, processos_, *grid1,
                     impressaoGrade(QStringLiteral("NTSAIDA2/imprimirgrid")), windowTitle(),
                     destino_);
    grid1->deleteRows(1, 7);
    grid1->setText(linhas + 1, 7, {});
    grid1->setMaxRows(linhas);
}

// Cancels the note held in nota_, as it was read by the look-up, and not whatever number Text2
// shows. Without a loaded note or the operator's confirmation nothing happens.
void NTSAIDA2::cancelar() {
    if (!nota_) return;
    if (!app_.dialogs().ask(QStringLiteral("Atenção, vou CANCELAR esta nota, confirma?"),
                            tituloNtsaida2(), Dialogs::Icon::Critical, Dialogs::Answer::No))
        return;
    // Declared outside the block so that the result outlives the Ampulheta, which ends before any
    // message is shown.
    ResultadoNota r;
    {
        Ampulheta ampulheta;
        r = cancelarNotaSaida(app_, *nota_);
    }
    // On failure the note stays on screen and the window open; an empty mensagem means there is
    // nothing to tell the operator.
    if (!r) {
        if (!r.mensagem.isEmpty())
            app_.dialogs().message(
                {r.mensagem, tituloNtsaida2(), r.icone, Dialogs::Buttons::Ok, {}});
        return;
    }
    esvaziar();
    Text2->clear();
    app_.windows().show(QStringLiteral("Estoque"));
    // Keep this as the last step, since it leads to closeEvent, which unloads the window.
    close();
}

// Runs for a close by the operator as well as for the one at the end of cancelar, so the unloading
// is done in this one place.
void NTSAIDA2::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaNtsaida2);
}

} // namespace kv
