/*
 * Lets the operator type a transfer between the store-room and the sales floor and save it, with
 * or without a printed sheet. The constructor ties the controls to their handlers: the three
 * header boxes go through eventFilter, and moves in the grid go through grid1_LeaveCell, which
 * looks products up, reads quantities and decides where the cursor goes next. Two flags keep this
 * in order: dataPendente_ has the date converted once per visit, and movendo_ keeps the window's
 * own cursor moves from counting as the operator leaving a cell. To save, ler() copies the window
 * into a Transferencia, the stock functions judge it, and aceita() either lets it through or puts
 * the cursor on what was refused.
 */
#include "stock/DEPLOJA.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/grid.h"
#include "platform/janela_na_tela.h"
#include "platform/quantity.h"
#include "startup/app.h"
#include "startup/utilities.h"
#include "stock/transferencia.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace col = coluna_transferencia;

namespace {

// Both the object name and the name closeEvent unloads the window by, so the two must stay the
// same.
const QString kJanelaDeploja = QStringLiteral("DEPLOJA");

} // namespace

DEPLOJA::DEPLOJA(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaDeploja);
    setWindowTitle(QStringLiteral("Transferência de mercadorias entre o Depósito e o Salão"));
    auto* layout = new QVBoxLayout(this);

    auto* campos = new QFormLayout;
    const char* const rotulos[] = {"Data:", "Quem solicitou:", "Quem transp.:"};
    for (int i = 0; i < 3; ++i) {
        // The index is what eventFilter tells the boxes apart by: 0 is the date, with its own
        // leave action, while 1 and 2 are plain names.
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
        campos->addRow(QString::fromUtf8(rotulos[i]), Text1[size_t(i)]);
    }
    layout->addLayout(campos);

    auto* aviso =
        new QLabel(QStringLiteral("Para APAGAR uma linha, dê duplo clique em seu número"), this);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("background-color: #C00000; color: #FFFFFF;"));
    layout->addWidget(aviso);
    grid1 = controle<Grid>(this, QStringLiteral("grid1"));
    grid1->setMaxCols(4);
    grid1->setMaxRows(kLinhasTransferencia);
    const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Descrição"),
                              QStringLiteral("Preço Venda"), QStringLiteral("Quantidade")};
    // Column 0 is the line's number, so the heading of column c is titulos[c - 1].
    for (int c = 1; c <= 4; ++c)
        grid1->setText(0, c, titulos[c - 1]);
    grid1->setColWidth(col::Descricao, 320);
    // A code typed with its check digit, 13 digits, shows whole in its editor too.
    caberDigitos(*grid1, col::Codigo, 13);
    // Every column in view: the grid would scroll the code out of sight to show the quantity.
    grid1->setMinimumWidth(grid1->larguraDasColunas());
    grid1->setEditable(true);
    // The price comes from the look-up.
    grid1->setColLocked(col::Preco, true);
    grid1->setColAlignment(col::Preco, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(col::Quantidade, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setVirgulaComoPonto(true);
    grid1->setSortOnHeadingClick(false);
    // Enter moves on to the next cell, from the quantity to the next row's code.
    grid1->setAoEnter([this](int, int) { proximaCelula(); });
    layout->addWidget(grid1, 1);

    auto* baixo = new QHBoxLayout;
    Option1 = controle<QRadioButton>(this, QStringLiteral("Option1"),
                                     QStringLiteral("Do Depósito para o Salão"));
    Option2 = controle<QRadioButton>(this, QStringLiteral("Option2"),
                                     QStringLiteral("Do Salão para o Depósito"));
    // One direction is chosen from the start. ler() and imprimir() look at Option2 alone, so
    // anything but Option2 checked means DepositoParaSalao.
    Option1->setChecked(true);
    baixo->addWidget(Option1);
    baixo->addWidget(Option2);
    baixo->addStretch(1);
    const char* const botoes[] = {"&Imprimir e Gravar", "Só &Gravar", "&Sair"};
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(botoes[i]));
        baixo->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(baixo);

    connect(Command1[0], &QPushButton::clicked, this, &DEPLOJA::imprimirEGravar);
    connect(Command1[1], &QPushButton::clicked, this, &DEPLOJA::gravar);
    connect(Command1[2], &QPushButton::clicked, this, &QWidget::close);
    // The highlight follows every change of cell, but the leave actions run only when the operator
    // made the move, not when irPara() did.
    connect(grid1, &Grid::currentCellChanged, this,
            [this](int linha, int, int linhaAnterior, int colunaAnterior) {
                destaque_.destacar(*grid1, linha);
                if (!movendo_) grid1_LeaveCell(linhaAnterior, colunaAnterior);
            });
    grid1->setAoSairDaCelula([this](int linha, int coluna) {
        grid1_LeaveCell(linha, coluna);
        return true;
    });
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int coluna) {
        if (coluna == 0) apagarLinha(linha);
    });
}

bool DEPLOJA::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 3; ++i) {
        QLineEdit* campo = Text1[size_t(i)];
        if (objeto != campo) continue;
        switch (evento->type()) {
        case QEvent::FocusIn:
            if (i == 0) dataPendente_ = true;
            campo->setStyleSheet(QStringLiteral("background-color: yellow"));
            break;
        case QEvent::FocusOut: {
            campo->setStyleSheet({});
            // Leaving by the keyboard moves the cursor on; a click elsewhere keeps its target.
            const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
            // Shift+Tab counts as leaving by the keyboard just like Tab, so both lead into the
            // grid once the date is accepted.
            if (i == 0) sairDaData(razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason);
            break;
        }
        case QEvent::KeyPress: {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) break;
            if (i == 0)
                sairDaData(true);
            else
                focusNextChild();
            // The key is consumed here. The focus events above are not: they break out of the
            // switch and still reach the box.
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void DEPLOJA::sairDaData(bool avancar) {
    if (!dataPendente_) return;
    // Cleared before anything else, because entrarNaGrade() takes the focus from the box and the
    // FocusOut that follows calls this method again; with the flag still set the date would be
    // converted twice.
    dataPendente_ = false;
    // A refused date is typed again in its box, not left for the grid.
    if (converterDataDaCaixa(app_.dialogs(), Text1[0]) && avancar) entrarNaGrade();
}

void DEPLOJA::entrarNaGrade() {
    grid1->setFocus();
    // By irPara(), so that the cell the grid's cursor was left on does not run its look-up and
    // send the cursor somewhere else.
    irPara(1, col::Codigo);
}

// Moves with movendo_ false, so the leave actions of the old cell run and may overrule the target.
// Enter on a known code aims at the description, but grid1_LeaveCell finds the product and goes on
// to the quantity. On the last line's quantity there is no next cell and the cursor stays.
void DEPLOJA::proximaCelula() {
    const int linha = grid1->activeRow();
    const int coluna = grid1->activeCol();
    if (coluna >= 1 && coluna < col::Quantidade)
        grid1->setActiveCell(linha, coluna + 1);
    else if (linha >= 1 && linha < grid1->maxRows())
        grid1->setActiveCell(linha + 1, col::Codigo);
}

void DEPLOJA::irPara(int linha, int coluna) {
    // currentCellChanged is handled inside setActiveCell, so the flag has to be up around the
    // call. Without it, sending the cursor back to a refused cell would set off the leave actions
    // of the cell it came from.
    movendo_ = true;
    grid1->setActiveCell(linha, coluna);
    movendo_ = false;
}

void DEPLOJA::esvaziarLinha(int linha) {
    grid1->setRowTexts(linha, {QString(), QString(), QString(), QString()});
}

void DEPLOJA::grid1_LeaveCell(int linha, int coluna) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    const QString texto = grid1->text(linha, coluna).trimmed();
    if (coluna == col::Codigo || coluna == col::Descricao) {
        // An empty code or description is no error: the operator may pass through an unused line
        // freely.
        if (texto.isEmpty()) return;
        std::optional<ProdutoTransferencia> p;
        try {
            // Lives inside the try block, so it is gone before the catch opens the error message.
            // After such an error the line stays as typed.
            Ampulheta ampulheta;
            p = coluna == col::Codigo ? produtoPorCodigo(app_.mercado(), texto)
                                      : produtoPorDescricao(app_.mercado(), texto);
        } catch (const DbError& e) {
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
            return;
        }
        if (!p) {
            // An unknown product empties the whole line, any quantity included, so no old
            // description or price stays beside a code that was not found.
            esvaziarLinha(linha);
            irPara(linha, coluna);
            return;
        }
        // The product's own code replaces what was typed, whether it was found by code or by
        // description.
        grid1->setRowTexts(linha, {p->cod_produto, p->descricao, p->precovenda.toString()});
        irPara(linha, col::Quantidade);
    } else if (coluna == col::Quantidade) {
        const NumeroDigitado q = quantidadeTransferencia(texto);
        if (!q.ok()) {
            // Back on the quantity, which the operator sees refused and why.
            irPara(linha, col::Quantidade);
            app_.dialogs().warning(q.erro, QString::fromLatin1(kTituloPellaro));
        } else if (q.valor == 0 || grid1->text(linha, col::Codigo).trimmed().isEmpty()) {
            // A quantity of zero, or one on a line without a code, sends the cursor to the code;
            // the text in the quantity cell is left alone.
            irPara(linha, col::Codigo);
        } else if (texto.contains(QLatin1Char('*'))) {
            // "3*12" is read as 36 and the cell then shows the product, so leaving it again does
            // not multiply anew. A plain "36" skips this branch: it stays as typed and the cursor
            // goes where the operator sent it.
            grid1->setText(linha, col::Quantidade, textoQuantidade(q.valor));
            if (linha < grid1->maxRows()) irPara(linha + 1, col::Codigo);
        }
    }
}

void DEPLOJA::apagarLinha(int linha) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    grid1->deleteRows(linha);
    grid1->clearColors();
    // Deleting moves the lines below up, so the line the highlight remembers is dropped before the
    // current one is coloured.
    destaque_.esquecer();
    destaque_.destacar(*grid1, grid1->activeRow());
}

Transferencia DEPLOJA::ler() const {
    Transferencia t;
    t.data = Text1[0]->text();
    t.quem_pediu = Text1[1]->text();
    t.quem_transportou = Text1[2]->text();
    t.sentido = Option2->isChecked() ? SentidoTransferencia::SalaoParaDeposito
                                     : SentidoTransferencia::DepositoParaSalao;
    // Empty lines are copied too, so grid line r is always linhas[r - 1] and a place in the list
    // can be traced back to its line.
    for (int r = 1; r <= grid1->maxRows(); ++r)
        t.linhas.push_back(
            {grid1->text(r, 1), grid1->text(r, 2), grid1->text(r, 3), grid1->text(r, 4)});
    return t;
}

bool DEPLOJA::aceita(const ResultadoTransferencia& r) {
    if (r) return true;
    mostrarResultadoFicha(app_.dialogs(), r);
    using Foco = ResultadoTransferencia::Foco;
    switch (r.foco) {
    case Foco::Data:
        Text1[0]->setFocus();
        break;
    case Foco::QuemPediu:
        Text1[1]->setFocus();
        break;
    case Foco::QuemTransportou:
        Text1[2]->setFocus();
        break;
    case Foco::Linha:
        grid1->setFocus();
        // r.linha and r.coluna are used as grid positions, counted from 1. irPara() gets there
        // without running the leave actions of the cell where the cursor stood.
        irPara(r.linha, r.coluna);
        break;
    case Foco::Nenhum:
        break;
    }
    return false;
}

bool DEPLOJA::imprimir(const ResultadoTransferencia& r) {
    FolhaTransferencia f;
    f.loja = app_.item(1);
    f.sentido = Option2->isChecked() ? SentidoTransferencia::SalaoParaDeposito
                                     : SentidoTransferencia::DepositoParaSalao;
    f.data = converter_data(Text1[0]->text());
    f.hora = app_.clock().now().toString(QStringLiteral("hh:mm:ss"));
    f.quem_pediu = Text1[1]->text();
    f.quem_transportou = Text1[2]->text();
    f.operador = app_.state.nome_operador.trimmed();
    // The items come from the check, while the header is read from the window again.
    f.itens = r.itens;
    QString erro;
    bool impresso = false;
    {
        Ampulheta ampulheta;
        impresso = imprimirFolha(app_.impressora(), paginasFolha(f), &erro);
    }
    if (!impresso) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
    return impresso;
}

void DEPLOJA::imprimirEGravar() {
    // No sheet is printed for a transfer the operator may not save.
    if (!podeGravarFicha(app_.state)) {
        mostrarResultadoFicha(app_.dialogs(), semPermissaoFicha());
        return;
    }
    ResultadoTransferencia r;
    try {
        // Checked before printing, so a refused transfer never gets a sheet.
        r = verificarTransferencia(app_.mercado(), ler());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    if (!aceita(r)) return;
    // A sheet without lines has nothing to sign for.
    if (!r.itens.empty()) {
        // Saving comes after printing: if either copy fails, the method ends here and the stock is
        // not touched, even when the first copy is already on paper.
        if (!imprimir(r)) return;
        if (app_.dialogs().ask(QStringLiteral("Deseja imprimir uma 2ª Via?"),
                               QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                               Dialogs::Answer::No) &&
            !imprimir(r))
            return;
    }
    // Takes nothing from r: gravar() reads the window afresh and has its own result judged by
    // aceita().
    gravar();
}

void DEPLOJA::gravar() {
    ResultadoTransferencia r;
    {
        Ampulheta ampulheta;
        r = gravarTransferencia(app_, ler());
    }
    // On a refusal everything typed stays for correction; the clearing below is for a saved
    // transfer.
    if (!aceita(r)) return;
    grid1->clear();
    destaque_.esquecer();
    Text1[1]->clear();
    Text1[2]->clear();
    // The date is kept for the next transfer, and the focus on it makes its conversion due again.
    Text1[0]->setFocus();
}

void DEPLOJA::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    // Comes last, after the stock window is shown, and nothing here touches this window
    // afterwards.
    app_.windows().unload(kJanelaDeploja);
}

} // namespace kv
