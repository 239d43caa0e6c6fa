/*
 * Lets the items of a sale be typed by hand and keeps them in memory for the window that will
 * cancel them. Leaving a box drives the work: the event filter sees the focus go and runs that
 * box's check. A code that passes its check digit and exists in PRODUTOS waits in encontrado_, and
 * leaving the quantity turns it into a row and sends the focus back to the code. The totals and
 * the cancellation are taken from itens_, which GRID1 only mirrors, so both must change together
 * and keep the same order.
 */
#include "pos/entrada_manual_cupom.h"

#include "common/periodo.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "platform/quantity.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace kv {

// The "&" sets the button's shortcut letter: "Sai&r" answers to Alt+R here, while "&Sair" in the
// other window answers to Alt+S.
LegendasEntradaManual legendasCanccup() {
    return {QStringLiteral("Digite a data da venda:"), QStringLiteral("Digite o número do cupom:"),
            QStringLiteral("Nº PDV:"), QStringLiteral("Sai&r")};
}

LegendasEntradaManual legendasCcupyanc() {
    return {QStringLiteral("Digite a data da venda (dd/mm/aaaa):"),
            QStringLiteral("Digite a hora da venda (hh:mm):"), QStringLiteral("Nº Caixa:"),
            QStringLiteral("&Sair")};
}

EntradaManualCupom::EntradaManualCupom(App& app, const LegendasEntradaManual& legendas,
                                       QWidget* parent)
    : QWidget(parent), app_(app) {
    auto* layout = new QGridLayout(this);
    const QStringList rotulos{legendas.data, legendas.cupom, legendas.caixa,
                              QStringLiteral("Código do produto:"), QStringLiteral("Qt:")};
    QFont grande = font();
    grande.setPointSize(16);
    for (int i = 0; i < 5; ++i) {
        Text1[i] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        if (i >= 3) Text1[i]->setFont(grande);
        // All five boxes share the one filter, which finds the box's index by its address in
        // Text1. The index decides the check, so reordering the boxes means changing eventFilter
        // too.
        Text1[i]->installEventFilter(this);
        layout->addWidget(new QLabel(rotulos.at(i), this), i, 0);
        layout->addWidget(Text1[i], i, 1);
    }
    Label3 = controle<QLabel>(this, QStringLiteral("Label3"));
    layout->addWidget(Label3, 5, 0, 1, 2);

    GRID1 = controle<Grid>(this, QStringLiteral("GRID1"));
    GRID1->setMaxCols(6);
    GRID1->setMaxRows(0);
    GRID1->setEditable(false);
    // The rows stay in entry order, the order of itens_.
    GRID1->setSortOnHeadingClick(false);
    const QStringList titulos{QStringLiteral("Código"),    QStringLiteral("Dg"),
                              QStringLiteral("Descrição"), QStringLiteral("P.Unitário"),
                              QStringLiteral("Quant."),    QStringLiteral("Total")};
    // Row 0 of the grid holds the headings and its columns count from 1, hence the c - 1 into the
    // list.
    for (int c = 1; c <= 6; ++c)
        GRID1->setText(0, c, titulos.at(c - 1));
    layout->addWidget(GRID1, 6, 0, 1, 2);
    Label2 = controle<QLabel>(this, QStringLiteral("Label2"));
    layout->addWidget(Label2, 7, 1);

    const QStringList botoes{QStringLiteral("&Cancelar Venda"), legendas.sair,
                             QStringLiteral("&Desistir"), QStringLiteral("&Excluir um item")};
    auto* linha = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Command1[i] =
            controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i), botoes.at(i));
        linha->addWidget(Command1[i]);
    }
    layout->addLayout(linha, 8, 0, 1, 2);

    connect(Command1[0], &QPushButton::clicked, this, [this] {
        emit cancelarVenda();
        Text1[0]->setFocus();
    });
    connect(Command1[1], &QPushButton::clicked, this, &EntradaManualCupom::sair);
    connect(Command1[3], &QPushButton::clicked, this, &EntradaManualCupom::excluirItem);
}

void EntradaManualCupom::preencherDataDeHoje() {
    Text1[0]->setText(dataNaTela(app_.clock().today()));
}

// Enter in the code or quantity box only moves the focus on; the loss of focus then runs the same
// check as Tab or a mouse click would. Events of other objects go straight to the base class.
bool EntradaManualCupom::eventFilter(QObject* objeto, QEvent* evento) {
    const auto campo = std::find(Text1.begin(), Text1.end(), objeto);
    if (campo == Text1.end()) return QWidget::eventFilter(objeto, evento);
    const auto indice = campo - Text1.begin();
    if (evento->type() == QEvent::KeyPress && indice >= 3) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    if (evento->type() == QEvent::FocusOut && !saindo_) {
        // A message box or a menu taking the keyboard is no leaving of the field, and a check
        // under way does not run again from the focus changes its own message makes.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // One flag serves every box. The setFocus calls inside a check can take the focus from
            // another box, whose own check must not start in the middle of this one. The guard
            // restores the flag on each way out, exceptions included.
            const QScopedValueRollback guarda(saindo_, true);
            if (indice == 0) sairDaData();
            if (indice == 3) sairDoCodigo();
            if (indice == 4) sairDaQuantidade();
        }
    }
    // The focus event is passed on after the check, so the line edit still does its own work on
    // losing the focus.
    return QWidget::eventFilter(objeto, evento);
}

void EntradaManualCupom::sairDaData() {
    converterDataDaCaixa(app_.dialogs(), Text1[0]);
}

// Emptying the box matters beyond looks: with no code in it, the next leave returns at once from
// sairDoCodigo, so the user can go to another field without a second message.
void EntradaManualCupom::recusarCodigo(const QString& mensagem) {
    app_.dialogs().message({mensagem,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
    Text1[3]->clear();
    Text1[3]->setFocus();
}

// Pads the text with zeros to 13 characters, then splits it into a 12-digit code and its check
// digit. Typing 17 gives 0000000000017: code 000000000001 and digit 7, which is right under EAN-13
// (1 x 3 = 3, and 10 - 3 = 7).
void EntradaManualCupom::sairDoCodigo() {
    const QString digitado = Text1[3]->text().trimmed();
    if (digitado.isEmpty()) return;
    // Dropped before the checks, so that a refused code leaves no earlier product waiting for the
    // next quantity. An empty box returns above this line and keeps the product that waits.
    encontrado_.reset();
    // Digits only: anything else has no check digit to match.
    const bool numero = std::all_of(digitado.begin(), digitado.end(),
                                    [](QChar c) { return c >= u'0' && c <= u'9'; });
    const QString completo = digitado.rightJustified(13, u'0');
    const QString codigo = completo.left(12);
    if (!numero || digito_ean13(codigo) != completo.right(1)) {
        recusarCodigo(QStringLiteral("CÓDIGO INCORRETO!"));
        return;
    }
    QVariantList produto;
    // A failed query is shown like a refused code: encontrado_ is already empty, and the user can
    // type the code again.
    try {
        produto = app_.mercado().linha(
            QStringLiteral("SELECT DIGITO, DESCRICAO, PRECOVENDA FROM PRODUTOS "
                           "WHERE COD_PRODUTO = ?"),
            {codigo});
    } catch (const DbError& e) {
        recusarCodigo(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    if (produto.isEmpty()) {
        recusarCodigo(QStringLiteral("Não encontrado."));
        return;
    }
    // Quantity and total stay zero until sairDaQuantidade fills them in its own copy. The price is
    // fixed here, so a later change in PRODUTOS does not alter the row.
    encontrado_ = ItemDigitado{.cod_produto = codigo,
                               .digito = produto.at(0).toString().trimmed(),
                               .descricao = produto.at(1).toString().trimmed(),
                               .preco_venda = Money::fromDb(produto.at(2)),
                               .quantidade = 0,
                               .total = {}};
    Label3->setText(encontrado_->descricao);
    Text1[4]->setFocus();
}

void EntradaManualCupom::sairDaQuantidade() {
    // Only a product found waits for a quantity: without one the box is emptied as before.
    const NumeroDigitado lida = lerNumeroDigitado(
        Text1[4]->text(), {QStringLiteral("Qt"), TipoNumero::Quantidade, false, true});
    // On this way out encontrado_ is kept, so the corrected quantity still finds its product.
    if (!lida.ok() && encontrado_) {
        app_.dialogs().message({lida.erro,
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        Text1[4]->setFocus();
        return;
    }
    // Rounded before the test and the multiplication: a quantity that rounds to zero adds no row,
    // and the total agrees with the quantity kept in the row.
    const double quantidade = arredondarQuantidade(lida.valor);
    if (quantidade > 0 && encontrado_) {
        ItemDigitado item = *encontrado_;
        item.quantidade = quantidade;
        item.total = item.preco_venda.times(quantidade);
        // Added to itens_ first, because its new size is the number of the grid row to fill: the
        // third item, at index 2, goes to row 3.
        itens_.push_back(item);
        GRID1->setMaxRows(static_cast<int>(itens_.size()));
        GRID1->setRowTexts(static_cast<int>(itens_.size()),
                           {item.cod_produto, item.digito, item.descricao,
                            item.preco_venda.toString(), textoQuantidade(quantidade),
                            item.total.toString()});
        mostrarTotal();
    }
    // Reached with or without a new row, so a quantity of zero drops the waiting product. The
    // boxes are then ready for the next code.
    encontrado_.reset();
    Label3->clear();
    Text1[4]->clear();
    Text1[3]->clear();
    Text1[3]->setFocus();
}

void EntradaManualCupom::excluirItem() {
    const int linha = GRID1->currentRow();
    // Grid rows count from 1 and itens_ from 0, so row 2 erases index 1. With a current row
    // outside the items, such as the heading, nothing is removed.
    if (linha >= 1 && linha <= static_cast<int>(itens_.size())) {
        itens_.erase(itens_.begin() + (linha - 1));
        GRID1->deleteRows(linha);
        GRID1->setMaxRows(static_cast<int>(itens_.size()));
        mostrarTotal();
    }
    Text1[3]->setFocus();
}

// Added up afresh from the rows at each call, so there is no running total to correct when a row
// goes.
Money EntradaManualCupom::total() const {
    Money soma;
    for (const ItemDigitado& item : itens_)
        soma += item.total;
    return soma;
}

// Prices and totals are those fixed at entry; PRODUTOS is not read again. descricao_listada is
// left empty.
std::vector<ItemCancelado> EntradaManualCupom::itensCancelados() const {
    std::vector<ItemCancelado> itens;
    for (const ItemDigitado& item : itens_)
        itens.push_back({.cod_produto = item.cod_produto,
                         .quantidade = item.quantidade,
                         .preco_unitario = item.preco_venda,
                         .total = item.total,
                         .descricao_listada = {}});
    return itens;
}

// Leaves the date, coupon and checkout boxes alone. Label2 goes blank here, whereas removing the
// last row with excluirItem shows a zero total.
void EntradaManualCupom::limparItens() {
    itens_.clear();
    encontrado_.reset();
    GRID1->setMaxRows(0);
    Label2->clear();
    Label3->clear();
    Text1[3]->clear();
    Text1[4]->clear();
}

void EntradaManualCupom::mostrarTotal() {
    Label2->setText(total().toString());
}

} // namespace kv
