/*
 * Cancels a checkout sale from a window with two tabs. The manual tab hands typed items, with
 * date, hour and checkout, to cancelarVendaManualYanco(). The automatic tab works in a fixed
 * order: the search sets cupom_ and venda_, the listing adds listagem_ and the sale's total, and
 * the cancelling works on copies of these. esquecerCupom() puts the automatic tab back to the
 * state before a search, and both a new search and an attempted cancelling pass through it.
 */
#include "pos/CCUPYANC.h"

#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/fonte_fixa.h"
#include "platform/numero_digitado.h"
#include "pos/entrada_manual_cupom.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// Serves both as the object name and as the key that closeEvent() gives to unload(), so the two
// cannot drift apart.
const QString kJanelaCcupyanc = QStringLiteral("CCUPYANC");

QString hoje(const App& app) {
    return dataNaTela(app.clock().today());
}

// A message box with its OK button: titled "Pellaro Sistemas", or the program's title.
void mensagem(App& app, const QString& texto,
              const QString& titulo = QString::fromLatin1(kTituloPellaro)) {
    app.dialogs().message({texto, titulo, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
}

// Used by both tabs. QDate::fromString() yields an invalid date when the converted text does not
// match dd/MM/yyyy, so callers must test isValid() before using the result.
QDate dataDigitadaCcupyanc(const QString& texto) {
    return QDate::fromString(converter_data(texto.trimmed()), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

CCUPYANC::CCUPYANC(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaCcupyanc);
    setWindowTitle(QStringLiteral("Cancelamento do cupom fiscal YANCO 6000P"));
    auto* layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    layout->addWidget(SSTab1);

    manual = new EntradaManualCupom(app_, legendasCcupyanc(), SSTab1);
    SSTab1->addTab(manual, QStringLiteral("&Manual"));
    connect(manual, &EntradaManualCupom::cancelarVenda, this, [this] { cancelar_cupom(); });
    connect(manual, &EntradaManualCupom::sair, this, &QWidget::close);

    auto* automatico = new QWidget(SSTab1);
    auto* grade = new QGridLayout(automatico);
    const std::array<QString, 3> legendas{QStringLiteral("Digite a data da venda (dd/mm/aaaa):"),
                                          QStringLiteral("Digite o Nº do cupom:"),
                                          QStringLiteral("Nº Caixa:")};
    for (int i = 0; i < 3; ++i) {
        Text2[i] = new QLineEdit(automatico);
        Text2[i]->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        grade->addWidget(new QLabel(legendas[i], automatico), 0, i);
        grade->addWidget(Text2[i], 1, i);
    }
    const std::array<QString, 3> botoes{QStringLiteral("&Pesquisar"), QStringLiteral("Sai&r"),
                                        QStringLiteral("Ca&ncelar este cupom")};
    for (int i = 0; i < 3; ++i) {
        Command2[i] = new QPushButton(botoes[i], automatico);
        Command2[i]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
    }
    grade->addWidget(Command2[0], 1, 3);
    List1 = new QListWidget(automatico);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new QListWidget(automatico);
    List2->setObjectName(QStringLiteral("List2"));
    // The item lines are laid out in columns of characters.
    List2->setFont(fonteFixa());
    grade->addWidget(
        new QLabel(QStringLiteral("Cupons encontrados, escolha somente um"), automatico), 2, 0, 1,
        4);
    grade->addWidget(List1, 3, 0, 1, 4);
    grade->addWidget(new QLabel(QStringLiteral("Produtos do cupom selecionado, se forem estes, "
                                               "clique Cancelar este cupom."),
                                automatico),
                     4, 0, 1, 4);
    grade->addWidget(List2, 5, 0, 1, 4);
    grade->addWidget(Command2[2], 6, 2);
    grade->addWidget(Command2[1], 6, 3);
    // Stays off until a search leaves a coupon in cupom_; esquecerCupom() turns it off again.
    Command2[2]->setEnabled(false);
    SSTab1->addTab(automatico, QStringLiteral("&Automatico"));

    connect(Command2[0], &QPushButton::clicked, this, [this] { listartudo_por_numero_do_cupom(); });
    connect(Command2[1], &QPushButton::clicked, this, &QWidget::close);
    connect(Command2[2], &QPushButton::clicked, this, [this] { cancela_agora(); });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    // Connected after both addTab() calls, since adding the first page already changes the current
    // tab. The focus goes to field 1, the hour or the coupon number, because the date in field 0
    // is filled in on showing.
    connect(SSTab1, &QTabWidget::currentChanged, this,
            [this](int aba) { (aba == 0 ? manual->Text1[1] : Text2[1])->setFocus(); });
}

void CCUPYANC::showEvent(QShowEvent* evento) {
    // On each showing rather than on every activation: a message box closing must not put
    // today back over a date the operator typed.
    manual->preencherDataDeHoje();
    Text2[0]->setText(hoje(app_));
    QWidget::showEvent(evento);
    manual->Text1[1]->setFocus();
}

// Checks the date first, then the hour and checkout, and puts the focus on the field at fault.
// Nothing is cancelled before the operator confirms, and the typed items are cleared only on
// success.
void CCUPYANC::cancelar_cupom() {
    const QString data = manual->Text1[0]->text().trimmed();
    const QDate dia = dataDigitadaCcupyanc(data);
    // The length is tested on the text as typed, not as converted: 1/2/2024 has 8 characters and
    // is refused here, while 01/02/2024 has 10 and passes.
    if (data.size() != 10 || !dia.isValid()) {
        mensagem(app_, QStringLiteral("Preciso da DATA do cancelamento desta venda."));
        manual->Text1[0]->setFocus();
        return;
    }
    if (const auto falta = conferirVendaDigitada(
            FluxoCancelamento::YancManual, manual->Text1[1]->text(), manual->Text1[2]->text())) {
        mensagem(app_, falta->mensagem);
        // The field reported by the check is used directly as an index into Text1, so its values
        // must follow the order of those boxes.
        manual->Text1[size_t(falta->campo)]->setFocus();
        return;
    }
    if (!app_.dialogs().ask(QStringLiteral("Confirma a exclusão desta venda e reposição ao "
                                           "estoque das mercadorias nela contida?"),
                            QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                            Dialogs::Answer::No))
        return;
    // A typed sale has no coupon number; it is described by its checkout, day, hour and total, and
    // the items go along separately.
    VendaCancelada venda{.fluxo = FluxoCancelamento::YancManual,
                         // In the one form the sales files and the other tab use.
                         .caixa = chaveNumero(manual->Text1[2]->text()),
                         .data = dia,
                         .cupom = {},
                         .hora = horaDigitada(manual->Text1[1]->text()),
                         .total = manual->total()};
    QString erro;
    bool feito = false;
    {
        // The inner block ends the hourglass before an error message can open below.
        Ampulheta ampulheta;
        feito = cancelarVendaManualYanco(app_, venda, manual->itensCancelados(), &erro);
    }
    if (!feito) {
        // The typed items stay for another try: nothing was changed.
        mensagem(app_, erro);
        return;
    }
    LIMPAR();
}

void CCUPYANC::LIMPAR() {
    manual->limparItens();
}

// Clears the lists, the coupon and its listing and disables the button in one go, so that what is
// shown and what can be cancelled agree. venda_ may keep old values: the search overwrites it
// whole, and cancela_agora() does not read it without a coupon.
void CCUPYANC::esquecerCupom() {
    List1->clear();
    List2->clear();
    cupom_.reset();
    listagem_ = {};
    Command2[2]->setEnabled(false);
}

// The earlier coupon is dropped before the fields are checked, so every early return leaves
// nothing to cancel.
void CCUPYANC::listartudo_por_numero_do_cupom() {
    esquecerCupom();
    const QString caixa = Text2[2]->text().trimmed();
    if (caixa.isEmpty()) {
        Text2[2]->setFocus();
        return;
    }
    const NumeroDigitado digitado = lerNumeroDigitado(
        Text2[1]->text(), {QStringLiteral("Nº do cupom"), TipoNumero::Contagem, false, true});
    if (!digitado.ok()) {
        mensagem(app_, digitado.erro);
        Text2[1]->setFocus();
        return;
    }
    // The search takes the coupon in the form cupomYanco() gives, while venda_ below keeps the
    // trimmed text as typed. An empty result ends the search with just the focus moved.
    const QString cupom = cupomYanco(Text2[1]->text());
    if (cupom.isEmpty()) {
        Text2[1]->setFocus();
        return;
    }
    // A blank date means today, and it is written into the box so that the operator sees which day
    // was searched.
    if (Text2[0]->text().trimmed().isEmpty()) Text2[0]->setText(hoje(app_));
    const QDate dia = dataDigitadaCcupyanc(Text2[0]->text());
    Ampulheta ampulheta;
    std::optional<CupomYanco> achado;
    // An invalid date skips the search and ends in the same "NÃO ENCONTRADO." as a coupon that is
    // not there.
    if (dia.isValid())
        achado =
            procurarCupomYanco(app_.paths().resolve(QStringLiteral("DADOS")), dia, cupom, caixa);
    if (!achado) {
        // The message opens while the hourglass is still in scope, so it has to be switched off by
        // hand.
        ampulheta.desligar();
        mensagem(app_, QStringLiteral("NÃO ENCONTRADO."), {});
        return;
    }
    cupom_ = std::move(achado);
    // The total is left empty here; List1_Click() fills it from the listing.
    venda_ = {.fluxo = FluxoCancelamento::YancAutomatico,
              .caixa = caixa,
              .data = dia,
              .cupom = Text2[1]->text().trimmed(),
              .hora = {},
              .total = {}};
    List1->addItem(cupom_->cupom + QStringLiteral(" Máquina: ") + cupom_->caixa);
    List1->setCurrentRow(0);
    // setCurrentRow() does not emit itemClicked, so the listing is started directly.
    List1_Click();
    // The listing may have dropped the coupon again, after a defect or a database error, so the
    // button follows cupom_ instead of simply being enabled.
    Command2[2]->setEnabled(cupom_.has_value());
}

// Runs from the search and from a click on the coupon. A defective coupon or a database error
// undoes the whole search before the message opens, so a coupon that could not be listed cannot be
// cancelled.
void CCUPYANC::List1_Click() {
    List2->clear();
    if (!cupom_) return;
    if (const auto erro = defeitoCupomYanco(*cupom_)) {
        esquecerCupom();
        mensagem(app_, *erro);
        return;
    }
    try {
        listagem_ = listarCupomYanco(app_.mercado(), *cupom_);
    } catch (const DbError& e) {
        esquecerCupom();
        mensagem(app_, QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // Completes the sale begun by the search; without this step cancela_agora() would pass on a
    // sale with no total.
    venda_.total = listagem_.total;
    List2->addItems(listagem_.linhas);
}

void CCUPYANC::cancela_agora() {
    if (!cupom_) return;
    if (!app_.dialogs().ask(QStringLiteral("Tem certeza que deseja cancelar esta venda?"),
                            QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                            Dialogs::Answer::No))
        return;
    // Copies are needed because esquecerCupom() empties cupom_ and listagem_ before
    // cancelarCupomYanco() uses them.
    const CupomYanco cupom = *cupom_;
    const ListagemYanco listagem = listagem_;
    VendaCancelada venda = venda_;
    // An error in this query returns before esquecerCupom(), so the coupon stays listed and can be
    // tried again. When the question is asked, answering No sets outraVendaDaHora to true: the
    // sale given back by hand was another one.
    try {
        // A sale of this minute given back by hand before the sales file held it: the operator
        // tells whether it was this coupon.
        if (const auto pergunta = perguntaVendaDaHoraYanco(app_, cupom, venda.data))
            venda.outraVendaDaHora =
                !app_.dialogs().ask(*pergunta, QString::fromLatin1(kTituloPellaro),
                                    Dialogs::Icon::Question, Dialogs::Answer::Yes);
    } catch (const DbError& e) {
        mensagem(app_, QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // Whatever the outcome, the coupon is searched again before another try: a failure after
    // the commit has already returned its goods.
    esquecerCupom();
    QString erro;
    bool feito = false;
    {
        Ampulheta ampulheta;
        feito = cancelarCupomYanco(app_, cupom, listagem, venda, &erro);
    }
    if (!feito) {
        mensagem(app_, erro);
        return;
    }
    // The date and the coupon number stay in their boxes; the next search needs at least a
    // checkout typed again.
    Text2[2]->clear();
    Text2[0]->setFocus();
}

// The "Sai&r" buttons of both tabs arrive here through close(). The event is accepted without a
// question, so typed items or a coupon found do not hold the window open.
void CCUPYANC::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaCcupyanc);
}

} // namespace kv
