/*
 * Collects the payments of an order and closes it. Showing the window clears the fields and takes
 * the total from the orders window; leaving a field validates it, then recalculates the dependent
 * ones. Confirming validates every field again, saves the order, closes it in the database and
 * prints the receipt from the stored result. The 19 text boxes are the working state throughout,
 * and their index decides whether a field is typed or computed, which label it has and where it
 * stands.
 */
#include "stock/fechaped.h"

#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "product/estoque_movimento.h"
#include "startup/app.h"
#include "startup/utilities.h"
#include "stock/mstped1.h"
#include "stock/pedidos_dados.h"
#include "stock/quantidade_digitada.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

QString tituloFechaped() {
    return QString::fromLatin1(kTituloPellaro);
}

// Entries match Text1 indexes 0 to 9, so reordering them would put captions on the wrong amounts.
const char* const kRotulosFechaped[] = {
    "Total R$...........", "Desconto R$....",  "A pagar R$ .......", "Dinheiro R$.......",
    "Cheque R$..........", "Cheque pré R$..",  "Cartão R$.........", "Ticket R$............",
    "Fiado R$ ..........", "Outros R$........"};
const char kRotuloRecebido[] = "Recebido .......................";

// The fields the window fills: total, amount due, remainders and change.
bool calculado(int campo) {
    // Together with digitadoFechaped this splits the 19 fields with no overlap: ten computed here,
    // nine typed there. The computed ones are made read-only.
    return campo == 0 || campo == 2 || (campo >= 10 && campo <= 16) || campo == 18;
}

// The fields the operator types amounts into: discount, the seven payments and the received.
bool digitadoFechaped(int campo) {
    return campo == 1 || (campo >= 3 && campo <= 9) || campo == 17;
}

// A field's caption as its label shows it, without the dots that lead to the box.
QString campoFechaped(int campo) {
    // Valid for fields 0 to 9 and 17; another index would run past the caption table. lerCampo
    // meets this by returning early for computed fields.
    QString rotulo =
        QString::fromUtf8(campo == 17 ? kRotuloRecebido : kRotulosFechaped[size_t(campo)]);
    // Dots and spaces are removed in any mix: "Fiado R$ .........." loses its dots, then the
    // space, and becomes "Fiado R$".
    while (rotulo.endsWith(QLatin1Char('.')) || rotulo.endsWith(QLatin1Char(' ')))
        rotulo.chop(1);
    return rotulo;
}

} // namespace

fechaped::fechaped(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("fechaped"));
    setWindowTitle(QStringLiteral("Fechamento de Pedido"));
    auto* layout = new QVBoxLayout(this);
    auto* colunas = new QHBoxLayout;
    auto* pagamentos = new QFormLayout;
    auto* restos = new QFormLayout;
    // Creation order matters as well as the index, since Qt's default tab order follows it. Fields
    // 17 and 18 get their rows after the loop.
    for (int i = 0; i < 19; ++i) {
        QLineEdit* campo = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)] = campo;
        campo->setAlignment(Qt::AlignRight);
        campo->setReadOnly(calculado(i));
        campo->installEventFilter(this);
        if (i < 10)
            pagamentos->addRow(QString::fromUtf8(kRotulosFechaped[i]), campo);
        else if (i <= 16)
            restos->addRow(QStringLiteral("Resta R$ ........."), campo);
    }
    pagamentos->addRow(QString::fromUtf8(kRotuloRecebido), Text1[17]);
    pagamentos->addRow(QStringLiteral("Troco R$........................."), Text1[18]);
    // Each remainder stands beside its payment.
    restos->insertRow(0, QString(), new QWidget(this));
    // Three blank rows in all push remainder 10 down to the level of payment 3, so that field 10+k
    // stands beside field 3+k.
    restos->insertRow(0, QString(), new QWidget(this));
    restos->insertRow(0, QString(), new QWidget(this));
    colunas->addLayout(pagamentos);
    colunas->addLayout(restos);
    layout->addLayout(colunas);
    auto* botoes = new QHBoxLayout;
    // Slots 0 and 2 are filled; Command1[1] stays null, so a loop over the array must check for
    // it.
    Command1[0] = controle<QPushButton>(this, QStringLiteral("Command1(0)"),
                                        QStringLiteral("&Imprimir Recibo"));
    Command1[2] =
        controle<QPushButton>(this, QStringLiteral("Command1(2)"), QStringLiteral("&Desistir"));
    botoes->addWidget(Command1[0]);
    botoes->addWidget(Command1[2]);
    layout->addLayout(botoes);
    connect(Command1[0], &QPushButton::clicked, this, &fechaped::concluir);
    connect(Command1[2], &QPushButton::clicked, this, &QWidget::hide);
}

void fechaped::showEvent(QShowEvent* evento) {
    fechou_ = false;
    for (QLineEdit* campo : Text1)
        campo->clear();
    // Without the orders window the total stays empty after the clearing above.
    if (auto* pedidos = app_.windows().get<mstped1>(QStringLiteral("mstped1")))
        Text1[0]->setText(pedidos->GRID2->text(1, coluna_pedido::Total));
    QWidget::showEvent(evento);
    Text1[1]->setFocus();
}

bool fechaped::lerCampo(int campo) {
    if (!digitadoFechaped(campo)) return true;
    QLineEdit* caixa = Text1[size_t(campo)];
    // An empty box is accepted and is left empty below instead of being rewritten as an amount.
    const NumeroDigitado n =
        lerNumeroDigitado(caixa->text(), {campoFechaped(campo), TipoNumero::Dinheiro, false, true});
    QString erro = n.erro;
    // A discount above the total would close the order at a negative amount due.
    const Money total = Money::readNumber(Text1[0]->text());
    if (n.ok() && campo == 1 && n.dinheiro > total)
        erro = QStringLiteral("%1: \"%2\" passa do total do pedido (R$ %3).")
                   .arg(campoFechaped(campo), caixa->text().trimmed(), total.toString());
    // Handles both the reader's refusal and the discount limit. With a total of 50, a discount of
    // 50 passes and 60 is refused.
    if (!erro.isEmpty()) {
        app_.dialogs().warning(erro, tituloFechaped());
        caixa->setFocus();
        return false;
    }
    // Kept as the receipt and the closed orders read it back.
    if (!caixa->text().trimmed().isEmpty()) caixa->setText(textoDinheiroDigitado(n.dinheiro));
    return true;
}

bool fechaped::sairDoCampo(int campo) {
    // Validation comes first because it rewrites the box in the stored form, which the copy below
    // then picks up.
    if (!lerCampo(campo)) return false;
    CamposFechamento c;
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = Text1[i]->text();
    calcularFechamento(c, campo);
    // Writing just the texts that differ leaves the other boxes' cursor and selection alone, as
    // setText resets both.
    for (size_t i = 0; i < c.size(); ++i)
        if (Text1[i]->text() != c[i]) Text1[i]->setText(c[i]);
    return true;
}

bool fechaped::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 19; ++i) {
        if (objeto != Text1[size_t(i)]) continue;
        if (evento->type() == QEvent::FocusIn)
            Text1[size_t(i)]->setStyleSheet(QStringLiteral("background-color: yellow"));
        if (evento->type() == QEvent::FocusOut) {
            Text1[size_t(i)]->setStyleSheet({});
            // The arithmetic runs only for focus changes that focoDoOperador accepts; the
            // highlight is removed in either case.
            if (focoDoOperador(evento)) sairDoCampo(i);
        }
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // Leaving the field runs its arithmetic; the discount goes on to the cash.
                if (i == 1)
                    Text1[3]->setFocus();
                else
                    focusNextChild();
                // The key is consumed here, so the box itself does not handle Enter as well.
                return true;
            }
        }
        break;
    }
    // Focus events go on to the box after the work above; swallowing them would stop the line edit
    // from handling its own focus.
    return QWidget::eventFilter(objeto, evento);
}

// Each step must succeed before the next: field checks, confirmation, saving, closing, printing. A
// refused field, a failed save or a failed closing returns with the window still open and its
// amounts in place.
void fechaped::concluir() {
    auto* pedidos = app_.windows().get<mstped1>(QStringLiteral("mstped1"));
    if (!pedidos) return;
    // The field that has the cursor counts as left.
    for (int i = 0; i < 19; ++i)
        if (Text1[size_t(i)]->hasFocus() && !sairDoCampo(i)) return;
    // An amount that does not read closes nothing: the cursor goes to it.
    for (int i = 0; i < 19; ++i)
        if (!lerCampo(i)) return;
    if (!app_.dialogs().ask(QStringLiteral("Confirma o fechamento do pedido ?"), tituloFechaped(),
                            Dialogs::Icon::Warning, Dialogs::Answer::Yes)) {
        hide();
        return;
    }
    // Stored only now that the closing is confirmed: one given up leaves the order unsaved.
    if (!pedidos->gravar()) return;
    // Copied from the boxes starting at index 0, after the checks have put the typed amounts in
    // their stored form.
    PagamentosPedido pagamentos;
    for (size_t i = 0; i < pagamentos.size(); ++i)
        pagamentos[i] = Text1[i]->text();
    ResultadoFechamento r;
    {
        // The inner block ends this object's life before the error dialog below can open.
        Ampulheta ampulheta;
        r = fecharPedido(app_.mercado(), pedidos->numeroPedido(), pagamentos, app_.clock().today(),
                         estoqueDividido(app_.state));
    }
    if (!r) {
        app_.dialogs().critical(r.mensagem, tituloFechaped());
        return;
    }
    // Set before printing, because the order is already closed and a printer failure does not undo
    // that.
    fechou_ = true;
    // The receipt shows what was closed, as it is stored.
    ImpressaoPedido recibo;
    recibo.loja = app_.item(1);
    recibo.numero = pedidos->Text1[0]->text();
    recibo.cliente = r.pedido.cliente;
    recibo.data = r.pedido.data.toString(QStringLiteral("dd/MM/yyyy"));
    recibo.emitido = dataNaTela(app_.clock().today());
    recibo.itens = r.pedido.itens;
    QString erro;
    bool impresso = false;
    {
        Ampulheta ampulheta;
        impresso = imprimirLinhas(app_.impressora(), linhasRecibo(recibo, r.pagamentos), &erro);
    }
    // A failed print is reported and the window still hides, since there is nothing left to close.
    if (!impresso)
        app_.dialogs().critical(
            QStringLiteral("O pedido foi fechado, mas o recibo não foi impresso: ") + erro,
            tituloFechaped());
    hide();
}

} // namespace kv
