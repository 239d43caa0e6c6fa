/*
 * Opens a title chosen in the search results, pays or reverses its instalments and deletes it. The
 * open title is known by familia_ and indice_; Preencher_campos puts it in the entry page's boxes
 * and keeps lido_ and, through carregarParcelas, parcelas_lidas_ as the picture of what was read.
 * The buttons lead to methods that check the operator's right and the typed values, then to others
 * that do the database work. A payment or a reversal reads the stored data again so that the grid
 * follows it, while a deletion, or finding the title gone, ends in voltarSemTitulo. montarBaixa
 * must run first, once the entry page, both grids and the bottom buttons exist.
 */
#include "finance/Form_contas_pagar.h"

#include "finance/Form_contas_pagar_interno.h"
#include "finance/conflito_financeiro.h"
#include "finance/listas_financeiro.h"
#include "platform/ampulheta.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// grid_parcelas' columns.
enum ColunaParcela { Parcela = 1, Valor, Vencimento, VPago, DataPag, Resta, Indice, Status };

// The amount typed in "Valor " of a payment.
NumeroDigitado lerValorBaixa(const QString& texto) {
    // Leaving the field and "&Confirmar" both read through here, so the two agree on which texts
    // count as an amount.
    return lerNumeroDigitado(texto, {QStringLiteral("Valor"), TipoNumero::Centavos});
}

// Pads the number with zeros to three digits: 7 gives "Parcela N. 007", and 1234 is shown whole.
QString rotuloParcela(int parcela) {
    return QStringLiteral("Parcela N. ") +
           QStringLiteral("%1").arg(parcela, 3, 10, QLatin1Char('0'));
}

} // namespace

// Needs entrada_ with its vertical layout, botoesEntrada_, both grids and Command1(4) already
// built, because it adds to them or connects their signals.
void Form_contas_pagar::montarBaixa() {
    Command2[0] =
        contas_pagar::botao(entrada_, QStringLiteral("Command2(0)"), QStringLiteral("&Baixar"));
    Command2[1] =
        contas_pagar::botao(entrada_, QStringLiteral("Command2(1)"), QStringLiteral("&Estornar"));
    // Positions 0 and 1 put the two buttons before those already in the row.
    botoesEntrada_->insertWidget(0, Command2[0]);
    botoesEntrada_->insertWidget(1, Command2[1]);
    auto* pagina = qobject_cast<QVBoxLayout*>(entrada_->layout());

    // Payment panel.
    Frame4 = new QFrame(entrada_);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setFrameShape(QFrame::Box);
    auto* baixa = new QGridLayout(Frame4);
    // These fill Label4(0) to Label4(2). Label4(4) belongs to the reversal panel, and Label4(3) is
    // not created here, so it stays null.
    const char* const rotulos[3] = {"Data da baixa", "Parcela N. ", "Valor "};
    for (int i = 0; i < 3; ++i) {
        Label4[i] = new QLabel(QString::fromUtf8(rotulos[i]), Frame4);
        Label4[i]->setObjectName(QStringLiteral("Label4(%1)").arg(i));
    }
    Text2 = new QLineEdit(Frame4);
    Text2->setObjectName(QStringLiteral("Text2"));
    data_02 = new QCalendarWidget(Frame4);
    data_02->setObjectName(QStringLiteral("data_02"));
    Text3 = new QLineEdit(Frame4);
    Text3->setObjectName(QStringLiteral("Text3"));
    Command4[0] =
        contas_pagar::botao(Frame4, QStringLiteral("Command4(0)"), QStringLiteral("&Confirmar"));
    Command4[1] =
        contas_pagar::botao(Frame4, QStringLiteral("Command4(1)"), QStringLiteral("C&ancelar"));
    baixa->addWidget(Label4[0], 0, 0);
    baixa->addWidget(Text2, 0, 1);
    baixa->addWidget(data_02, 0, 2, 4, 1);
    baixa->addWidget(Label4[1], 1, 0, 1, 2);
    baixa->addWidget(Label4[2], 2, 0);
    baixa->addWidget(Text3, 2, 1);
    baixa->addWidget(Command4[0], 3, 0);
    baixa->addWidget(Command4[1], 3, 1);
    Frame4->hide();
    pagina->addWidget(Frame4);

    // Reversal panel.
    Frame6 = new QFrame(entrada_);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setFrameShape(QFrame::Box);
    auto* estorno = new QGridLayout(Frame6);
    // Both options have Frame6 as parent, which is enough for Qt to keep only one of them checked.
    Option2[1] = new QRadioButton(QStringLiteral("Título"), Frame6);
    Option2[1]->setObjectName(QStringLiteral("Option2(1)"));
    Option2[0] = new QRadioButton(QStringLiteral("Parcela"), Frame6);
    Option2[0]->setObjectName(QStringLiteral("Option2(0)"));
    // The reversal starts on a single instalment, which matches Text5 being enabled from the
    // start.
    Option2[0]->setChecked(true);
    Label4[4] = new QLabel(QStringLiteral("Número da parcela"), Frame6);
    Label4[4]->setObjectName(QStringLiteral("Label4(4)"));
    Text5 = new QLineEdit(Frame6);
    Text5->setObjectName(QStringLiteral("Text5"));
    Command4[2] =
        contas_pagar::botao(Frame6, QStringLiteral("Command4(2)"), QStringLiteral("&Estornar"));
    Command4[3] =
        contas_pagar::botao(Frame6, QStringLiteral("Command4(3)"), QStringLiteral("C&ancelar"));
    estorno->addWidget(Option2[1], 0, 0);
    estorno->addWidget(Option2[0], 0, 1);
    estorno->addWidget(Label4[4], 1, 0);
    estorno->addWidget(Text5, 1, 1);
    estorno->addWidget(Command4[2], 2, 0);
    estorno->addWidget(Command4[3], 2, 1);
    Frame6->hide();
    pagina->addWidget(Frame6);

    connect(grid_pesquisa, &Grid::cellDoubleClicked, this,
            [this](int linha, int) { abrirTitulo(linha); });
    connect(grid_parcelas, &Grid::cellDoubleClicked, this,
            [this](int linha, int) { escolherParcela(linha); });
    connect(Command2[0], &QPushButton::clicked, this, &Form_contas_pagar::iniciarBaixa);
    // The calendar only writes into Text2. Gravar_baixa reads the date from that text, so a typed
    // date counts as much as a clicked one.
    connect(data_02, &QCalendarWidget::clicked, this, [this](QDate dia) {
        Text2->setText(dataNaTela(dia));
        Text3->setFocus();
    });
    connect(Text3, &QLineEdit::editingFinished, this, [this] {
        // What is not an amount stays as typed: "&Confirmar" names it.
        const NumeroDigitado lido = lerValorBaixa(Text3->text());
        if (lido.ok()) Text3->setText(lido.dinheiro.toString());
    });
    connect(Command4[0], &QPushButton::clicked, this, &Form_contas_pagar::confirmarBaixa);
    // Cancelling only hides the panel. The date and amount left in it are replaced when
    // iniciarBaixa opens it again.
    connect(Command4[1], &QPushButton::clicked, this, [this] {
        Frame4->hide();
        Command2[0]->setFocus();
    });
    connect(Command2[1], &QPushButton::clicked, this, [this] {
        Frame6->show();
        Text5->setFocus();
    });
    // clicked answers the operator's choice only, unlike toggled, so the setChecked above moves no
    // focus. The whole title needs no instalment number, hence the closed field.
    connect(Option2[1], &QRadioButton::clicked, this, [this] {
        Text5->setEnabled(false);
        Command4[2]->setFocus();
    });
    connect(Option2[0], &QRadioButton::clicked, this, [this] {
        Text5->setEnabled(true);
        Text5->setFocus();
    });
    connect(Command4[2], &QPushButton::clicked, this, &Form_contas_pagar::confirmarEstorno);
    connect(Command4[3], &QPushButton::clicked, this, [this] {
        Frame6->hide();
        Command2[1]->setFocus();
    });
    connect(Command1[4], &QPushButton::clicked, this, &Form_contas_pagar::excluir);
}

void Form_contas_pagar::abrirTitulo(int linhaPesquisa) {
    Command1[3]->setText(QStringLiteral("Voltar"));
    // Column 10 of the results holds the title's key, which becomes indice_.
    const QString chave = grid_pesquisa->text(linhaPesquisa, 10).trimmed();
    // The totals row has no key.
    if (linhaPesquisa < 1 || chave.isEmpty()) return;
    indice_ = chave.toLongLong();
    // Preencher_campos leaves lido_ alone when its read fails, so it is emptied first; otherwise
    // the title opened before would pass for this one.
    lido_.reset();
    // Must be set before Preencher_campos, because carregarParcelas makes the grid editable only
    // while editando_ is true.
    editando_ = true;
    const bool lido = Preencher_campos();
    if (!lido || !lido_) {
        // Not read, or deleted elsewhere since the search: the title shown before must not
        // stay open in its place. A deleted one leaves the results.
        indice_ = 0;
        editando_ = false;
        Command1[3]->setText(QStringLiteral("&Sair"));
        // A true result with lido_ empty means the title no longer exists, so the search runs
        // again. After a failed read the message was already shown and the results stay as they
        // are.
        if (lido) {
            app_.dialogs().warning(financeiro::mensagemTituloExcluido(), contas_pagar::titulo());
            Pesquisar_financeiro();
        }
        return;
    }
    Frame5->hide();
    habilitar(Command1[4], true);
    // voltarSemTitulo hides "&Baixar", so the buttons are shown again for each title opened.
    for (QPushButton* b : Command2) {
        b->show();
        habilitar(b, true);
    }
    Command1[5]->hide();
    Command1[6]->hide();
    // Comes before the loop below, which then opens the fields an edit may change. The title
    // number, launch date, instalment count, value and discount are not among them.
    liberarCabecalho(false);
    for (QWidget* w : {static_cast<QWidget*>(Text1[2]), static_cast<QWidget*>(Text1[6]),
                       static_cast<QWidget*>(Combo1[0]), static_cast<QWidget*>(Combo1[1]),
                       static_cast<QWidget*>(Combo1[2]), static_cast<QWidget*>(Combo1[4])})
        w->setEnabled(true);
    Combo1[0]->setFocus();
    // A payment or a reversal closes "&Gravar" again; opening a title from the search is one way
    // to get it back.
    habilitar(Command1[1], true);
}

// Reports only whether the title's own row could be read. A missing title gives true with lido_
// empty, and a failure while reading the instalments shows its message but still gives true, so
// callers that care must test lido_ as well.
bool Form_contas_pagar::Preencher_campos() {
    std::optional<titulos::Titulo> t;
    try {
        t = titulos::ler(app_.financeiro(), familia_, indice_);
    } catch (const DbError& e) {
        falha(QStringLiteral("Preencher_campos"), e.message());
        return false;
    }
    // Reached only after a successful read, so a database failure leaves the earlier snapshot and
    // the boxes untouched.
    lido_ = t;
    if (!t) return true;
    Text1[0]->setText(t->titulo);
    Text1[1]->setText(dataNaTela(t->data));
    Text1[2]->setText(t->descricao);
    Text1[3]->setText(QString::number(t->parcelamento));
    Text1[4]->setText(t->valor_total.toString());
    Text1[5]->setText(t->desconto.toString());
    Text1[6]->setText(t->obs);
    escolherCodigo(Combo1[0], t->plano_contas, t->plano_contas_descricao);
    // The sub-accounts depend on the plan chosen in Combo1(0), so the plan is selected first, the
    // old list emptied and refilled, and only then the stored sub-account looked up.
    Combo1[1]->clear();
    Carregar_SubPlanos(0);
    escolherCodigo(Combo1[1], t->sub_contas, t->sub_contas_descricao);
    // The entry of the title opened before, when the list lacked its party, goes with it.
    if (parteGuardada_ > 0 && parteGuardada_ < Combo1[2]->count())
        Combo1[2]->removeItem(parteGuardada_);
    // Index 0 is the prompt and the list may have been refilled shorter since, hence both bounds
    // in the test above. The mark is dropped even when nothing was removed.
    parteGuardada_ = -1;
    int parte = 0;
    // Starts after the prompt and stops at the first match. A title without a party skips the
    // search and ends on the prompt.
    for (int i = 1; i < Combo1[2]->count() && parte == 0 && !t->parte_id.isEmpty(); ++i)
        if (listas::chaveDaParte(Combo1[2]->itemText(i), familia_) == t->parte_id) parte = i;
    // A party the list lacks (deleted from the register since, or a key no list entry holds
    // whole) shows as stored, and a save keeps its stored key.
    if (parte == 0 && !t->parte_id.trimmed().isEmpty()) {
        Combo1[2]->addItem(listas::itemParteGuardada(t->parte_descricao, t->parte_id, familia_));
        // The new entry is the last one: with the prompt and three parties the count goes from 4
        // to 5, so index 4 is chosen and remembered, and the next title opened removes it.
        parte = parteGuardada_ = Combo1[2]->count() - 1;
    }
    Combo1[2]->setCurrentIndex(parte);
    // No stored description is passed here, so a payment method the list lacks falls back to the
    // prompt.
    escolherCodigo(Combo1[4], t->forma_pagamento);
    carregarParcelas();
    return true;
}

// Needs indice_ and editando_ already set. When the read fails, the grid and parcelas_lidas_ both
// keep their former contents and so still agree with each other.
void Form_contas_pagar::carregarParcelas() {
    std::vector<titulos::Parcela> parcelas;
    try {
        parcelas = titulos::lerParcelas(app_.financeiro(), familia_, indice_);
    } catch (const DbError& e) {
        falha(QStringLiteral("Preencher_campos"), e.message());
        return;
    }
    // Estornar adds up the payments from this copy, so it has to be the same reading that fills
    // the grid.
    parcelas_lidas_ = parcelas;
    const QDate hoje = app_.clock().today();
    grid_parcelas->setEditable(editando_ && podeAlterar());
    // Only paid and overdue rows get a colour below, so without this an open row could keep the
    // colour of the instalment shown there before.
    grid_parcelas->clearColors();
    grid_parcelas->setMaxRows(static_cast<int>(parcelas.size()));
    int linha = 0;
    // Due today is not yet overdue: if today is the 10th, an unpaid instalment due on the 9th
    // turns red, one due on the 10th keeps no colour, and a paid one is green whatever its date.
    for (const titulos::Parcela& p : parcelas) {
        // The texts follow the order of ColunaParcela, and rows count from 1. The paid column
        // stays empty when there is no payment, which keeps that apart from a zero amount.
        grid_parcelas->setRowTexts(
            ++linha, {QString::number(p.parcela), p.valor.toString(), dataNaTela(p.vencimento),
                      p.tem_pagamento ? p.pago.toString() : QString(), dataNaTela(p.data_pagamento),
                      p.resta().toString(), QString::number(indice_), p.status});
        // A paid instalment keeps its due date.
        grid_parcelas->setCellLocked(linha, Vencimento, p.status == QLatin1String(titulos::kPago));
        // Paid wins over past due.
        if (p.status == QLatin1String(titulos::kPago))
            grid_parcelas->setRowBackColor(linha, QColor(0, 255, 0));
        else if (p.vencimento < hoje)
            grid_parcelas->setRowBackColor(linha, QColor(255, 0, 0));
    }
}

// Searches by the number shown, so callers need not assume that instalment 3 stands in row 3. Rows
// start at 1, which lets 0 serve as "not found" in a condition.
int Form_contas_pagar::linhaDaParcela(int parcela) const {
    for (int linha = 1; linha <= grid_parcelas->maxRows(); ++linha)
        if (valorInteiro(grid_parcelas->text(linha, Parcela)) == parcela) return linha;
    return 0;
}

// Changes only the chosen number and its label. The amount in Text3 stays, and confirmarBaixa
// works out the limit again for the new choice.
void Form_contas_pagar::escolherParcela(int linha) {
    if (linha < 1 || linha > grid_parcelas->maxRows()) return;
    parcela_escolhida_ = valorInteiro(grid_parcelas->text(linha, Parcela));
    Label4[1]->setText(rotuloParcela(parcela_escolhida_));
}

void Form_contas_pagar::iniciarBaixa() {
    if (!podeAlterar()) return;
    const QDate hoje = app_.clock().today();
    Text2->setText(dataNaTela(hoje));
    data_02->setSelectedDate(hoje);
    // Takes the first row whose status is empty, partial or open. With row 1 paid and row 2
    // partial with 60.00 remaining, instalment 2 is chosen and 60.00 is proposed. When no row
    // qualifies, the panel is not opened.
    for (int linha = 1; linha <= grid_parcelas->maxRows(); ++linha) {
        const QString status = grid_parcelas->text(linha, Status);
        if (!status.isEmpty() && status != QLatin1String("PARCIAL") &&
            status != QLatin1String(titulos::kAberto))
            continue;
        indice_ = grid_parcelas->text(linha, Indice).toLongLong();
        escolherParcela(linha);
        limite_ = Money::readNumber(grid_parcelas->text(linha, Resta));
        Text3->setText(limite_.toString());
        Frame4->show();
        Text3->setFocus();
        return;
    }
}

// Checks the amount against the grid only; Gravar_baixa checks the date, and the database call can
// still refuse the amount against what is stored.
void Form_contas_pagar::confirmarBaixa() {
    if (!podeAlterar()) return;
    const NumeroDigitado lido = lerValorBaixa(Text3->text());
    if (!lido.ok()) {
        app_.dialogs().critical(lido.erro, contas_pagar::titulo());
        Text3->setFocus();
        return;
    }
    // The limit is what remains of the instalment chosen now, which a double click on the
    // grid may have changed since "&Baixar".
    if (const int linha = linhaDaParcela(parcela_escolhida_))
        limite_ = Money::readNumber(grid_parcelas->text(linha, Resta));
    // Paying exactly what remains is allowed: with 60.00 left, 60.00 passes, while 60.01 is
    // refused and the field goes back to 60.00.
    if (lido.dinheiro > limite_) {
        app_.dialogs().critical(
            QStringLiteral("O valor para baixa não pode ser mair queo valor restante ") +
                limite_.toString(),
            contas_pagar::titulo());
        Text3->setText(limite_.toString());
        Text3->setFocus();
        return;
    }
    // After a refusal the panel is not closed here, so the operator can correct the date or the
    // amount and confirm again.
    if (!Gravar_baixa(lido.dinheiro)) return;
    Frame4->hide();
    Command2[0]->setFocus();
}

bool Form_contas_pagar::Gravar_baixa(Money valor) {
    Dialogs& d = app_.dialogs();
    const QDate data = contas_pagar::dataDigitada(Text2->text());
    if (!data.isValid()) {
        d.critical(QStringLiteral("Digite uma data de baixa válida"), contas_pagar::titulo());
        Text2->setFocus();
        return false;
    }
    titulos::ResultadoBaixa r;
    try {
        // Takes the payment date typed by the operator and today's date as separate values, since
        // a payment may be entered on a later day than it was made.
        r = titulos::baixar(app_.financeiro(), familia_, indice_, parcela_escolhida_, valor, data,
                            app_.clock().today());
    } catch (const DbError& e) {
        falha(QStringLiteral("Gravar_baixa"), e.message());
        return false;
    }
    using Estado = titulos::ResultadoBaixa::Estado;
    // Only Gravada goes on to the audit entry and the success message; the other states show their
    // reason and return false.
    switch (r.estado) {
    case Estado::Gravada:
        break;
    case Estado::AcimaDoRestante:
        // Another copy of the program paid part of it since the grid was read.
        carregarParcelas();
        // The new limit comes from the result of the refused payment, so it holds even if
        // reloading the grid failed.
        limite_ = r.restante;
        d.critical(QStringLiteral("O valor para baixa não pode ser mair queo valor restante ") +
                       r.restante.toString(),
                   contas_pagar::titulo());
        Text3->setText(r.restante.toString());
        Text3->setFocus();
        return false;
    case Estado::ValorInvalido:
        d.critical(QStringLiteral("O valor para baixa deve ser maior que zero"),
                   contas_pagar::titulo());
        Text3->setFocus();
        return false;
    // Either the whole title or just this instalment may be gone. Reading the title again tells
    // which: without a title the window goes back to the search, otherwise only the instalment is
    // reported.
    case Estado::SemParcela:
        try {
            if (!titulos::ler(app_.financeiro(), familia_, indice_)) {
                tituloExcluido();
                return false;
            }
        } catch (const DbError& e) {
            falha(QStringLiteral("Gravar_baixa"), e.message());
            return false;
        }
        d.critical(QStringLiteral("Não encontrei a parcela ") + QString::number(parcela_escolhida_),
                   contas_pagar::titulo());
        return false;
    }
    // Refreshes the status, the remainder and the colour, and also parcelas_lidas_, so that a
    // reversal made right afterwards counts this payment.
    carregarParcelas();
    gravar_auditoria(app_, QStringLiteral("Efetuou baixa no ") + legenda() +
                               QStringLiteral(" ref. ao titulo ") + Text1[0]->text());
    d.info(QStringLiteral("Lançamento efetuado!"), contas_pagar::titulo());
    // lido_ was not read again after the payment, and "&Gravar" is closed until something enables
    // it anew.
    Command1[1]->setEnabled(false);
    return true;
}

void Form_contas_pagar::confirmarEstorno() {
    if (!podeAlterar()) return;
    Dialogs& d = app_.dialogs();
    // Left empty, it stands for the whole title, which is how Estornar and the database call tell
    // the two reversals apart.
    std::optional<int> parcela;
    if (Option2[1]->isChecked()) {
        if (!d.ask(QStringLiteral(
                       "Todos os pagamentos deste título serão apagados, deseja continuar?"),
                   contas_pagar::titulo(), Dialogs::Icon::Critical))
            return;
    } else {
        const NumeroDigitado lida = lerNumeroDigitado(
            Text5->text(), {QStringLiteral("Número da parcela"), TipoNumero::Contagem});
        if (!lida.ok()) {
            d.info(lida.erro, contas_pagar::titulo());
            Text5->setFocus();
            return;
        }
        const int n = int(lida.inteiro());
        // Zero can be read as a count but is no instalment, so it gets its own message, which
        // points to the choice of the whole title.
        if (n < 1) {
            d.info(QStringLiteral("Digite a parcela ou selecione estornar o título"),
                   contas_pagar::titulo());
            Text5->setFocus();
            return;
        }
        if (!d.ask(QStringLiteral("Deseja realmente estornar a parcela N. ?") + QString::number(n),
                   contas_pagar::titulo(), Dialogs::Icon::Critical))
            return;
        parcela = n;
        parcela_escolhida_ = n;
    }
    // Estornar shows its own messages and returns nothing, so the panel closes whatever the
    // outcome.
    Estornar(parcela);
    Frame6->hide();
    Command2[1]->setFocus();
}

void Form_contas_pagar::Estornar(std::optional<int> parcela) {
    // What the grid showed as paid: the reversal is of that, not of what another machine paid
    // or reversed since.
    Money pagoLido;
    // With 50.00 paid on instalment 1, 30.00 on instalment 2 and nothing on 3, reversing the title
    // sums 80.00 and reversing instalment 2 alone sums 30.00.
    for (const titulos::Parcela& p : parcelas_lidas_)
        if (!parcela || p.parcela == *parcela) pagoLido += p.pago;
    titulos::Estorno r = titulos::Estorno::SemPagamento;
    {
        // The block keeps this object to the database call, so it has ended before the messages of
        // the switch. The failure path switches it off by hand, because falha shows its message
        // while still inside the block.
        Ampulheta ampulheta;
        try {
            r = titulos::estornar(app_.financeiro(), familia_, indice_, parcela,
                                  app_.clock().today(), pagoLido);
        } catch (const DbError& e) {
            ampulheta.desligar();
            falha(QStringLiteral("Estornar"), e.message());
            return;
        }
    }
    switch (r) {
    case titulos::Estorno::Estornado:
        break;
    case titulos::Estorno::SemPagamento:
        app_.dialogs().info(
            QStringLiteral(
                "Não encontrei pagamento para a parcela solicitada, por favor verifique!"),
            contas_pagar::titulo());
        return;
    // Reading the title again brings the grid and parcelas_lidas_ up to date, so a new attempt
    // compares with the current payments.
    case titulos::Estorno::Alterado:
        app_.dialogs().warning(mensagemOutraMaquina(), contas_pagar::titulo());
        Preencher_campos();
        return;
    case titulos::Estorno::Excluido:
        tituloExcluido();
        return;
    }
    // Reads the whole title again, which also renews lido_, unlike the path after a payment.
    Preencher_campos();
    Command1[1]->setEnabled(false);
    Command2[0]->show();
    gravar_auditoria(app_, QStringLiteral("Estornou pagamento ref. ao titulo ") + Text1[0]->text());
}

void Form_contas_pagar::excluir() {
    // indice_ is 0 when no title is open, so there is nothing to delete.
    if (!podeAlterar() || indice_ == 0) return;
    Dialogs& d = app_.dialogs();
    if (!d.ask(QStringLiteral("O processo de exclusão se for efetivado não pode ser recuperado, "
                              "está ciente?"),
               contas_pagar::titulo(), Dialogs::Icon::Critical))
        return;
    // The second question names the title, so the operator can notice that the wrong one is open.
    if (!d.ask(QStringLiteral("Desculpe por perguntar novamente, estás a excluir o título ") +
                   Text1[0]->text() + QStringLiteral(" devo prosseguir?"),
               contas_pagar::titulo(), Dialogs::Icon::Critical))
        return;
    // On false, the failure or the missing title was already shown, and in the second case the
    // window has already gone back to the search.
    if (!Excluir_Financeiro()) return;
    voltarSemTitulo();
    d.info(QStringLiteral("Exclusão efetuada com sucesso"), contas_pagar::titulo());
}

// Clears the open title before Ir_pesquisar, so that the search page is not entered with a deleted
// title still marked as open.
void Form_contas_pagar::voltarSemTitulo() {
    // The title is gone: nothing is open to go back to.
    indice_ = 0;
    lido_.reset();
    editando_ = false;
    Command1[3]->setText(QStringLiteral("&Sair"));
    Frame4->hide();
    Frame6->hide();
    Ir_pesquisar();
    // Without a title there is nothing to pay. abrirTitulo and Estornar show the button again.
    Command2[0]->hide();
}

// Turns to the search page before the warning, so the deleted title is no longer open while the
// message waits.
void Form_contas_pagar::tituloExcluido() {
    voltarSemTitulo();
    app_.dialogs().warning(financeiro::mensagemTituloExcluido(), contas_pagar::titulo());
}

// True only when this call deleted the title. A false result from the database layer is taken as
// already deleted elsewhere and is reported here, so the caller adds no message.
bool Form_contas_pagar::Excluir_Financeiro() {
    bool excluido = false;
    {
        Ampulheta ampulheta;
        try {
            excluido = titulos::excluir(app_.financeiro(), familia_, indice_);
        } catch (const DbError& e) {
            ampulheta.desligar();
            falha(QStringLiteral("Excluir_Financeiro"), e.message());
            return false;
        }
    }
    if (!excluido) {
        tituloExcluido();
        return false;
    }
    // Written before excluir leaves the entry page, while Text1(0) still holds the number of the
    // deleted title.
    gravar_auditoria(app_,
                     QStringLiteral("Excluiu o lançamento ref. ao titulo ") + Text1[0]->text());
    return true;
}

} // namespace kv
