/*
 * Registers accounts and shows the existing ones in a list beside the form. Leaving the code field
 * looks the account up: a known one is shown and kept in lida_, an unknown one leaves lida_ empty.
 * gravar passes the typed record together with lida_ to gravarConta, which can report that the
 * account was changed meanwhile. The opening balance and its debit or credit side can be edited
 * only for a new account or one whose balance is zero. The list is read again on show, on
 * activation and after a save.
 */
#include "finance/FF.h"

#include "finance/contas.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/fonte_fixa.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

const QString kJanelaFf = QStringLiteral("FF");
const QColor kAmareloFf(255, 255, 0);
const QColor kBrancoFf(255, 255, 255);

// Changes only the Base colour of the field's own palette, which is the background behind the
// text.
void pintar(QLineEdit* campo, const QColor& cor) {
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, cor);
    campo->setPalette(p);
}

} // namespace

FF::FF(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaFf);
    setWindowTitle(QStringLiteral("Cadastro de Contas"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QHBoxLayout(this);

    List1 = controle<QListWidget>(this, QStringLiteral("List1"));
    List1->setFont(fonteFixa(8.25));
    // The list is for reading only: nothing can be selected, and taking no focus keeps it out of
    // the Tab order.
    List1->setSelectionMode(QAbstractItemView::NoSelection);
    List1->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(List1, 1);

    auto* campos = new QGridLayout;
    layout->addLayout(campos, 1);
    const char* const rotulos[] = {"Código da Conta....", "Descrição...............",
                                   "Saldo Inicial R$..."};
    for (int i = 0; i < 3; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        auto* rotulo = new QLabel(QString::fromUtf8(rotulos[i]), this);
        rotulo->setBuddy(Text1[size_t(i)]);
        campos->addWidget(rotulo, i, 0);
        campos->addWidget(Text1[size_t(i)], i, 1);
        // The filter provides both the highlight and the lookup, so a field without it would have
        // neither.
        Text1[size_t(i)]->installEventFilter(this);
    }
    campos->addWidget(new QLabel(QStringLiteral("Ex: 1, 2 ou 01, 02 ou 001, 002"), this), 3, 1);
    Option1[0] = controle<QRadioButton>(this, QStringLiteral("Option1(0)"),
                                        QStringLiteral("&Débito (Saída)"));
    Option1[1] = controle<QRadioButton>(this, QStringLiteral("Option1(1)"),
                                        QStringLiteral("&Crédito (Entrada)"));
    Option1[0]->setChecked(true);
    campos->addWidget(Option1[0], 4, 1);
    campos->addWidget(Option1[1], 5, 1);
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Gravar"));
    Command1->setEnabled(podeGravarFicha(app_.state));
    campos->addWidget(Command1, 6, 1);
    campos->setRowStretch(7, 1);

    connect(Command1, &QPushButton::clicked, this, &FF::gravar);

    resize(640, 320);
}

void FF::erro(const QString& descricao) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + descricao,
                            QString::fromLatin1(kTituloPellaro));
}

// Clears before reading, so repeated calls never duplicate rows. If the read fails, the list stays
// empty and the error is shown.
void FF::LISTACONTAS() {
    List1->clear();
    try {
        for (const Conta& c : contasEmOrdemNumerica(app_.mercado()))
            List1->addItem(linhaListaContas(c));
    } catch (const std::exception& e) {
        erro(QString::fromStdString(e.what()));
    }
}

// The amount and its side are locked or freed together, since one has no meaning without the
// other.
void FF::liberarSaldo(bool livre) {
    Text1[2]->setEnabled(livre);
    for (QRadioButton* o : Option1)
        o->setEnabled(livre);
}

// After a failed read the method returns before touching lida_ or the fields, because a database
// error does not mean that the account is new.
void FF::procurarConta() {
    std::optional<Conta> conta;
    try {
        conta = contaPorCodigo(app_.mercado(), Text1[0]->text());
    } catch (const std::exception& e) {
        erro(QString::fromStdString(e.what()));
        return;
    }
    if (!conta) {
        lida_.reset();
        // A new account starts with its balance, whatever account was shown before.
        liberarSaldo(true);
        return;
    }
    mostrarConta(*conta);
}

// The code field is left to the caller: after a lookup it already holds what was typed. A balance
// of 150 locks the balance and both options, while a balance of 0 leaves them open.
void FF::mostrarConta(const Conta& conta) {
    lida_ = conta;
    Text1[1]->setText(conta.descricao);
    Text1[2]->setText(conta.saldo.toString());
    liberarSaldo(conta.saldo.isZero());
    // A stored "0" ticks Option1[1], credit; any other text ticks Option1[0], debit.
    Option1[conta.debitocredito == QLatin1String("0") ? 1 : 0]->setChecked(true);
}

// Resets only what is on screen. lida_ and the locks stay, so gravar resets them itself after a
// save.
void FF::LIMPAR() {
    for (QLineEdit* campo : Text1)
        campo->clear();
    Option1[0]->setChecked(true);
}

// Typed values survive a refusal, except when the account was changed elsewhere. The form is
// cleared only once gravarConta has succeeded.
void FF::gravar() {
    const FichaConta ficha{Text1[0]->text(), Text1[1]->text(), Text1[2]->text(),
                           Option1[0]->isChecked()};
    ResultadoConta r;
    try {
        r = gravarConta(app_, ficha, lida_);
    } catch (const std::exception& e) {
        erro(QString::fromStdString(e.what()));
        return;
    }
    if (!r.ok()) {
        // A result can be a refusal without a text; then no box appears, but the steps below still
        // apply.
        if (!r.mensagem().isEmpty())
            app_.dialogs().message({r.mensagem(),
                                    QString::fromLatin1(kTituloPellaro),
                                    Dialogs::Icon::Warning,
                                    Dialogs::Buttons::Ok,
                                    {}});
        // What the other machine wrote replaces what was typed.
        if (r.codigo == ResultadoConta::Codigo::Alterada) {
            // Going through mostrarConta also renews lida_, so the next attempt is compared with
            // the account as it is now. The separate try shows a failed read and still lets the
            // cursor move below.
            try {
                if (const std::optional<Conta> conta = contaPorId(app_.mercado(), lida_->id)) {
                    Text1[0]->setText(conta->codigo);
                    mostrarConta(*conta);
                }
            } catch (const std::exception& e) {
                erro(QString::fromStdString(e.what()));
            }
        }
        if (r.campo() >= 0) Text1[size_t(r.campo())]->setFocus(Qt::OtherFocusReason);
        return;
    }
    LIMPAR();
    // Forgetting the saved account keeps the next entry from being taken as a change to it.
    lida_.reset();
    liberarSaldo(true);
    Text1[0]->setFocus(Qt::OtherFocusReason);
    LISTACONTAS();
}

// Entering the code field empties all three texts, so each visit there begins a fresh entry. The
// base result is returned in the end, so the field still receives its focus events.
bool FF::eventFilter(QObject* objeto, QEvent* evento) {
    if (auto* campo = qobject_cast<QLineEdit*>(objeto)) {
        if (evento->type() == QEvent::FocusIn) {
            pintar(campo, kAmareloFf);
            if (campo == Text1[0])
                for (QLineEdit* c : Text1)
                    c->clear();
        } else if (evento->type() == QEvent::FocusOut) {
            pintar(campo, kBrancoFf);
            // A look at another window is no leaving of the field.
            if (campo == Text1[0] && focoDoOperador(evento)) procurarConta();
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void FF::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    LISTACONTAS();
}

void FF::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    // ActivationChange is sent both when the window gains and when it loses activation;
    // isActiveWindow() keeps only the gain, which picks up accounts changed in the meantime.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) LISTACONTAS();
}

void FF::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaFf);
}

} // namespace kv
