/*
 * Cancels a checkout sale by two routes that both end in devolverVenda, which returns the goods to
 * stock. The manual tab takes its date, coupon, checkout and items from EntradaManualCupom. The
 * automatic tab runs in a fixed order: pesquisar finds the coupon in the journals, escolherCupom
 * lists its items and keeps the bytes it read, and cancela_agora compares those bytes with the
 * file, updates the database and then replaces the journal. The list rows are indexes into cupons_
 * and itens_, so widgets and vectors must change together.
 */
#include "pos/CANCCUP.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/fonte_fixa.h"
#include "platform/numero_digitado.h"
#include "pos/cancelamento_cupom.h"
#include "pos/entrada_manual_cupom.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

constexpr char kJanelaCanccup[] = "CANCCUP";

QDate dataDigitadaCanccup(const QString& texto) {
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// Unreadable and empty files both give empty bytes, so *lido is what tells them apart.
QByteArray lerArquivo(const QString& caminho, bool* lido) {
    QFile f(caminho);
    *lido = f.open(QIODevice::ReadOnly);
    return *lido ? f.readAll() : QByteArray();
}

} // namespace

CANCCUP::CANCCUP(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setWindowTitle(QStringLiteral("Cancelamento do cupom fiscal POLICAIX"));
    auto* layout = new QVBoxLayout(this);
    SSTab1 = controle<QTabWidget>(this, QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1);

    manual = new EntradaManualCupom(app_, legendasCanccup(), this);
    SSTab1->addTab(manual, QStringLiteral("&Manual"));
    // The typed sale is cleared just on a true result. A refusal leaves the fields as they are,
    // with the focus on the one at fault when a check failed.
    connect(manual, &EntradaManualCupom::cancelarVenda, this, [this] {
        if (cancelar_cupom()) LIMPAR();
    });
    connect(manual, &EntradaManualCupom::sair, this, &QWidget::close);

    auto* automatico = new QWidget(this);
    auto* externo = new QVBoxLayout(automatico);
    Frame2 = controle<QGroupBox>(automatico, QStringLiteral("Frame2"));
    externo->addWidget(Frame2);
    auto* grade = new QGridLayout(Frame2);
    const char* const rotulos[] = {"Digite a data da venda:", "Digite o número do cupom:"};
    for (int i = 0; i < 2; ++i) {
        // One index picks the array slot, the text Text2(0) or Text2(1) and the grid row, so
        // rotulos must keep the order date, then coupon.
        Text2[size_t(i)] = controle<QLineEdit>(Frame2, QStringLiteral("Text2(%1)").arg(i));
        grade->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), Frame2), i, 0);
        grade->addWidget(Text2[size_t(i)], i, 1);
    }
    const char* const botoes[] = {"&Pesquisar", "&Sair", "Ca&ncelar este cupom"};
    for (int i = 0; i < 3; ++i)
        Command2[size_t(i)] = controle<QPushButton>(Frame2, QStringLiteral("Command2(%1)").arg(i),
                                                    QString::fromUtf8(botoes[i]));
    grade->addWidget(Command2[0], 1, 2);
    const QFont fixa = fonteFixa();
    List1 = controle<QListWidget>(Frame2, QStringLiteral("List1"));
    List2 = controle<QListWidget>(Frame2, QStringLiteral("List2"));
    List1->setFont(fixa);
    List2->setFont(fixa);
    grade->addWidget(new QLabel(QStringLiteral("Cupons encontrados, escolha somente um"), Frame2),
                     2, 0, 1, 3);
    grade->addWidget(List1, 3, 0, 1, 3);
    grade->addWidget(
        new QLabel(QStringLiteral(
                       "Produtos do cupom selecionado, se forem estes, clique no botao abaixo."),
                   Frame2),
        4, 0, 1, 3);
    grade->addWidget(List2, 5, 0, 1, 3);
    grade->addWidget(Command2[2], 6, 0);
    grade->addWidget(Command2[1], 6, 2);
    Command2[1]->setDefault(true);
    // Nothing can be cancelled until escolherCupom has listed items, so the button starts
    // disabled.
    Command2[2]->setEnabled(false);
    SSTab1->addTab(automatico, QStringLiteral("&Automático"));

    // Leaving the date shows it as it is read.
    connect(Text2[0], &QLineEdit::editingFinished, this,
            [this] { converterDataDaCaixa(app_.dialogs(), Text2[0]); });
    connect(Command2[0], &QPushButton::clicked, this, &CANCCUP::pesquisar);
    connect(Command2[1], &QPushButton::clicked, this, &QWidget::close);
    connect(Command2[2], &QPushButton::clicked, this, &CANCCUP::cancela_agora);
    // The row number is enough to identify the coupon because pesquisar adds one List1 row for
    // each element of cupons_, in the same order.
    connect(List1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { escolherCupom(List1->row(item)); });

    const bool policaix = app_.state.item(41).toUpper().contains(u'S');
    if (!app_.state.item(47).toUpper().contains(u'S') || !policaix) {
        // The automatic tab is barred: it keeps its place under another caption.
        SSTab1->setTabText(1, QStringLiteral("Sem acesso"));
    }
    // The setting is read again at each tab change. Going back to index 0 fires this slot a second
    // time with aba 0, which fails the test, so it does not loop.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 1 && !app_.state.item(41).toUpper().contains(u'S')) SSTab1->setCurrentIndex(0);
    });
}

void CANCCUP::aviso(const QString& texto) {
    app_.dialogs().message({texto,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
}

bool CANCCUP::confirmar(const QString& texto) {
    return app_.dialogs().ask(texto, QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                              Dialogs::Answer::No);
}

void CANCCUP::showEvent(QShowEvent* evento) {
    // On each showing rather than on every activation: a message box closing must not put
    // today back over a date the operator typed.
    manual->preencherDataDeHoje();
    QWidget::showEvent(evento);
}

// Unloading from inside the window's own handler works because the registry defers the deletion:
// this object lives until control is back in the event loop. The next opening then builds a new
// window, with no lists or search carried over.
void CANCCUP::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(QString::fromLatin1(kJanelaCanccup));
}

// The sale reaches devolverVenda only after the date, the coupon and checkout fields and the
// operator's confirmation have passed, in that order. Each failed check shows its message, moves
// the focus and returns false before anything is written.
bool CANCCUP::cancelar_cupom() {
    const QString data = manual->Text1[0]->text().trimmed();
    // A day that does not exist ("31/02/2026") would be stored as no day at all.
    const QDate dia = dataDigitadaCanccup(data);
    // Both tests are needed. The text 1/2/2026 has 8 characters and fails on length, while
    // 31/02/2026 has the right 10 and fails because it gives an invalid QDate.
    if (data.size() != 10 || !dia.isValid()) {
        aviso(QStringLiteral("Preciso da DATA do cancelamento deste cupom."));
        manual->Text1[0]->setFocus();
        return false;
    }
    if (const auto falta = conferirVendaDigitada(
            FluxoCancelamento::CanccupManual, manual->Text1[1]->text(), manual->Text1[2]->text())) {
        aviso(falta->mensagem);
        // The campo of the result is used as an index into Text1, so its numbering must follow the
        // order of those fields: 0 date, 1 coupon, 2 checkout.
        manual->Text1[size_t(falta->campo)]->setFocus();
        return false;
    }
    if (!confirmar(QStringLiteral("Confirma a exclusão desta venda e consequente reposição ao "
                                  "estoque das mercadorias nela contida?")))
        return true;
    // Nothing typed, nothing to give back.
    if (manual->itens().empty()) return true;
    const VendaCancelada venda{.fluxo = FluxoCancelamento::CanccupManual,
                               .caixa = manual->Text1[2]->text().trimmed(),
                               .data = dia,
                               .cupom = manual->Text1[1]->text().trimmed(),
                               .hora = {},
                               .total = manual->total()};
    Ampulheta ampulheta;
    // An empty recusa means success. A refusal returned by devolverVenda and a DbError both become
    // text here, so one exit below reports either.
    std::optional<QString> recusa;
    try {
        recusa = devolverVenda(app_, venda, manual->itensCancelados());
    } catch (const DbError& e) {
        recusa = QStringLiteral("Ocorreu o erro: ") + e.message() +
                 QStringLiteral("\nNada foi cancelado.");
    }
    if (!recusa) return true;
    // Without this the Ampulheta would last until the function returns, and so for as long as the
    // message box waits for an answer.
    ampulheta.desligar();
    aviso(*recusa);
    return false;
}

// Text1 includes the date, so that field is blank too until the operator types one or showEvent
// fills it again.
void CANCCUP::LIMPAR() {
    manual->limparItens();
    for (QLineEdit* campo : manual->Text1)
        campo->clear();
}

// Lists and vectors are emptied together so that no row points at an element that is gone. The
// chosen coupon and its saved bytes may stay behind, because cancela_agora does nothing while
// itens_ is empty.
void CANCCUP::esvaziarListas() {
    List1->clear();
    List2->clear();
    cupons_.clear();
    itens_.clear();
    Command2[2]->setEnabled(false);
}

void CANCCUP::pesquisar() {
    if (Text2[0]->text().trimmed().isEmpty() || Text2[1]->text().trimmed().isEmpty()) return;
    // A date that is none is said so, not searched as a day without sales.
    if (!converterDataDaCaixa(app_.dialogs(), Text2[0])) return;
    // Parsed only after converterDataDaCaixa has accepted the field, since this reading takes
    // dd/MM/yyyy and gives an invalid date for anything else.
    const QDate data = dataDigitadaCanccup(Text2[0]->text());
    const NumeroDigitado cupom = lerNumeroDigitado(
        Text2[1]->text(), {QStringLiteral("Número do cupom"), TipoNumero::Contagem, false, true});
    if (!cupom.ok()) {
        aviso(cupom.erro);
        Text2[1]->setFocus();
        return;
    }
    // The old results go only once both fields are accepted. After a mistyped date or number, the
    // lists and the saved search values still belong to each other.
    esvaziarListas();
    // The coupon of this search is the one listed and cancelled, whatever the field holds later.
    cupomPesquisado_ = cupom.inteiro();
    cupomDigitado_ = Text2[1]->text().trimmed();
    diaPesquisado_ = data;
    Ampulheta ampulheta;
    QStringList recusados;
    // Each checkout has its own journal for the day. One that cannot be opened is passed over
    // without a message, and a defective one is noted while the search goes on through the rest.
    for (int caixa = kPrimeiroCaixaPolicaix; caixa <= kUltimoCaixaPolicaix; ++caixa) {
        const QString caminho =
            caminhoDiarioPolicaix(app_.paths(), app_.state.item(42), caixa, data);
        bool lido = false;
        const QByteArray conteudo = lerArquivo(caminho, &lido);
        if (!lido) continue;
        if (const auto defeito = defeitoCupomPolicaix(conteudo, caminho, cupomPesquisado_)) {
            recusados << *defeito;
            continue;
        }
        // Taken by value because the checkout number is filled in here. cancela_agora later passes
        // that number on as the caixa of the sale.
        for (CupomPolicaix achado : cuponsNoDiario(conteudo, caminho, cupomPesquisado_)) {
            achado.caixa = caixa;
            cupons_.push_back(achado);
            List1->addItem(linhaListaCupom(achado));
        }
    }
    // Defects are reported once, after the loop, in a single message with one line each. Coupons
    // found in other journals stay listed and can still be chosen.
    if (!recusados.isEmpty()) {
        ampulheta.desligar();
        aviso(recusados.join(QLatin1Char('\n')));
    }
}

void CANCCUP::escolherCupom(int linha) {
    if (linha < 0 || linha >= static_cast<int>(cupons_.size())) return;
    Ampulheta ampulheta;
    List2->clear();
    itens_.clear();
    // Disabled before the journal is read, so the early return on a defect leaves no items and no
    // way to cancel.
    Command2[2]->setEnabled(false);
    // A copy, so the choice does not depend on cupons_, which the next search clears.
    escolhido_ = cupons_[size_t(linha)];
    bool lido = false;
    // These bytes are the baseline that cancela_agora compares with the file, so they must be the
    // same ones the items below are listed from.
    conteudoListado_ = lerArquivo(escolhido_.caminho, &lido);
    // The journal is read again: the checkout may have written it since the search.
    if (const auto defeito =
            defeitoCupomPolicaix(conteudoListado_, escolhido_.caminho, cupomPesquisado_)) {
        ampulheta.desligar();
        aviso(*defeito);
        return;
    }
    try {
        for (const ItemPolicaix& item : itensNoDiario(conteudoListado_, cupomPesquisado_)) {
            const auto produto = lerProdutoCancelado(app_.mercado(), item.cod_produto);
            // A product that is not found is still listed, with an empty description, and its item
            // still counts for the cancellation.
            List2->addItem(linhaListaItem(item, produto ? produto->descricao : QString()));
            itens_.push_back(item);
        }
    } catch (const DbError& e) {
        ampulheta.desligar();
        aviso(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    Command2[2]->setEnabled(List2->count() > 0);
}

// The order of steps matters: check the journal, prepare its replacement, update the database,
// then put the replacement in place. A failure in the first three stops before the journal is
// replaced, and only the last can fail with the stock already returned.
void CANCCUP::cancela_agora() {
    if (itens_.empty()) return;
    if (confirmar(QStringLiteral("Tem certeza que deseja cancelar esta nota?"))) {
        Ampulheta ampulheta;
        // The coupon must still be as listed; what the checkout wrote since of its other sales
        // is kept by the replacement below.
        bool lido = false;
        const QByteArray atual = lerArquivo(escolhido_.caminho, &lido);
        // Only this coupon's records are compared. A journal that has grown by other sales passes,
        // while a change to this coupon forces a new search.
        if (!lido || registrosDoCupom(atual, cupomPesquisado_) !=
                         registrosDoCupom(conteudoListado_, cupomPesquisado_)) {
            ampulheta.desligar();
            aviso(QStringLiteral("O arquivo do caixa ") + escolhido_.caminho +
                  QStringLiteral(" mudou desde a pesquisa; pesquise o cupom de novo.\n"
                                 "Nada foi cancelado."));
            return;
        }
        // Built from the bytes just read and not from conteudoListado_, which would drop sales
        // written since the listing.
        const QByteArray novo = cancelarCupomNoDiario(atual, cupomPesquisado_);
        const VendaCancelada venda{.fluxo = FluxoCancelamento::CanccupAutomatico,
                                   .caixa = QString::number(escolhido_.caixa),
                                   .data = diaPesquisado_,
                                   .cupom = cupomDigitado_,
                                   .hora = {},
                                   .total = escolhido_.valor};
        // The journal's new bytes wait beside it and take its place once the database kept the
        // cancellation.
        SubstituicaoArquivo diario(escolhido_.caminho);
        QString erro;
        // Prepared ahead of the database call so that a failure to write the new bytes is found
        // while the stock is still untouched.
        if (!diario.preparar(novo, &erro)) {
            ampulheta.desligar();
            aviso(QStringLiteral("Ocorreu o erro: ") + erro +
                  QStringLiteral("\nNada foi cancelado."));
            return;
        }
        std::optional<QString> recusa;
        std::vector<ItemCancelado> devolvidos;
        // The goods come from the items shown in List2, which the comparison above has just
        // confirmed against the file. Code and quantity are the two values passed on.
        for (const ItemPolicaix& item : itens_) {
            ItemCancelado devolvido;
            devolvido.cod_produto = item.cod_produto;
            devolvido.quantidade = item.quantidade;
            devolvidos.push_back(devolvido);
        }
        try {
            // Another machine may have cancelled this coupon since the check of the journal.
            recusa = devolverVenda(app_, venda, devolvidos);
        } catch (const DbError& e) {
            recusa = QStringLiteral("Ocorreu o erro: ") + e.message() +
                     QStringLiteral("\nNada foi cancelado.");
        }
        if (recusa) {
            ampulheta.desligar();
            aviso(*recusa);
            return;
        }
        // The checkout may have appended to the journal since it was read: that is kept.
        if (!diario.confirmarRelendo(atual, &erro)) {
            // The stock has already been returned here, so this message says so instead of ending
            // with "Nada foi cancelado." like the earlier ones.
            ampulheta.desligar();
            aviso(QStringLiteral("As mercadorias voltaram ao estoque, mas o cupom não foi marcado "
                                 "como cancelado no arquivo ") +
                  escolhido_.caminho + QStringLiteral(": ") + erro);
            return;
        }
    }
    // Emptying itens_ also makes a second click harmless: the same goods cannot be returned again
    // without a new search.
    esvaziarListas();
    // The date stays, so another coupon of the same day needs only its number.
    Text2[1]->clear();
    Text2[0]->setFocus();
}

} // namespace kv
