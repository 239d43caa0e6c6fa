/*
 * Shows a list of employees beside a form and lets the user change or delete the selected one.
 * pesquisaragora rebuilds the list, and selecting a row runs mostrarEntrada, which reads that
 * employee again and lets MOSTRA fill the form. numeros_ ties list rows to employee numbers, while
 * lido_ keeps the employee as it was read. gravar and excluir pass lido_ to the operation and do
 * nothing while it is empty.
 */
#include "finance/PFUNC.h"

#include "common/periodo.h"
#include "finance/CFUNC.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/fonte_fixa.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

const QString kJanelaPfunc = QStringLiteral("PFUNC");

} // namespace

PFUNC::PFUNC(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaPfunc);
    setWindowTitle(QStringLiteral("Pesquisa de Funcionários"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* principal = new QHBoxLayout(this);
    List1 = controle<QListWidget>(this, QStringLiteral("List1"));
    const QFont fixa = fonteFixa(8.25);
    List1->setFont(fixa);
    List1->setMinimumWidth(QFontMetrics(fixa).horizontalAdvance(QString(43, QLatin1Char('M'))));
    principal->addWidget(List1);

    auto* ficha = new QVBoxLayout;
    principal->addLayout(ficha);
    auto* grade = new QGridLayout;
    ficha->addLayout(grade);
    campos = new CamposFuncionario(app_, this, grade);
    // The lambda looks at lido_ when it is called, so campos gets the number of the employee shown
    // at that moment, or nullopt when there is none.
    campos->excluido = [this] { return numeroMostrado(); };
    Text1 = campos->Text1;
    Check1 = campos->Check1;

    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Gravar"));
    Command1[2] =
        controle<QPushButton>(this, QStringLiteral("Command1(2)"), QStringLiteral("&Excluir"));
    Command1[1] =
        controle<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("&Sair"));
    auto* botoes = new QHBoxLayout;
    ficha->addLayout(botoes);
    // On screen the order is save, delete, exit, so index 2 comes before index 1.
    for (int i : {0, 2, 1}) {
        botoes->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    connect(List1, &QListWidget::currentRowChanged, this, &PFUNC::mostrarEntrada);

    // The size is fixed last, because sizeHint must already count the list, the form and the
    // buttons.
    setFixedSize(sizeHint());
}

bool PFUNC::event(QEvent* evento) {
    // Permission may have changed while another window was in front, so both buttons are set again
    // on each activation.
    if (evento->type() == QEvent::WindowActivate) habilitar();
    return QWidget::event(evento);
}

void PFUNC::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Spontaneous show events come from the window system, not from the program; reloading on them
    // would discard typed changes.
    if (evento->spontaneous()) return;
    habilitar();
    pesquisaragora();
}

void PFUNC::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaPfunc);
    app_.windows().show(QStringLiteral("financ"));
}

void PFUNC::habilitar() {
    const bool pode = podeGravarFicha(app_.state);
    Command1[0]->setEnabled(pode);
    Command1[2]->setEnabled(pode);
}

bool PFUNC::pesquisaragora() {
    std::vector<EntradaPesquisaFuncionario> entradas;
    try {
        Ampulheta ampulheta;
        // The result goes into a local first: if the read throws, List1, numeros_ and lido_ keep
        // their old, matching contents. That path returns true because the window stays open.
        entradas = pesquisaFuncionarios(app_.mercado());
    } catch (const std::exception& e) {
        campos->erro(QString::fromStdString(e.what()));
        return true;
    }
    {
        // Blocked signals keep mostrarEntrada from running while List1 and numeros_ are out of
        // step. The block must end before setCurrentRow(0), whose signal shows the first employee.
        const QSignalBlocker bloqueio(List1);
        List1->clear();
        numeros_.clear();
        for (const EntradaPesquisaFuncionario& e : entradas) {
            List1->addItem(e.texto);
            numeros_.push_back(e.numero);
        }
    }
    lido_.reset();
    if (numeros_.empty()) {
        app_.windows().unload(kJanelaPfunc);
        app_.windows().show(QStringLiteral("Estoque"));
        return false;
    }
    List1->setCurrentRow(0);
    List1->setFocus(Qt::OtherFocusReason);
    return true;
}

void PFUNC::mostrarEntrada(int linha) {
    if (linha < 0 || linha >= static_cast<int>(numeros_.size())) return;
    std::optional<Funcionario> f;
    try {
        f = lerFuncionario(app_.mercado(), numeros_[static_cast<size_t>(linha)]);
    } catch (const std::exception& e) {
        campos->erro(QString::fromStdString(e.what()));
        return;
    }
    if (!f) {
        campos->recusar({ResultadoFuncionario::Codigo::NaoEncontrado, -1, {}});
        campos->LIMPAR(false);
        // With lido_ empty, a later save or delete returns at once instead of acting on the
        // employee shown before.
        lido_.reset();
        return;
    }
    MOSTRA(*f);
}

void PFUNC::MOSTRA(const Funcionario& f) {
    // Text1[7] and Text1[8] are not set below, so they keep what this call leaves in them.
    campos->LIMPAR(false);
    lido_ = f;
    Text1[0]->setText(f.nome);
    Text1[1]->setText(f.ctps);
    Text1[2]->setText(f.salario.toWholeString());
    Text1[3]->setText(f.cargo);
    Text1[4]->setText(QString::number(f.numero));
    Text1[5]->setText(dataNaTela(f.admissao));
    Text1[6]->setText(dataNaTela(f.demissao));
    // The password fields stay empty: a stored password is never shown.
    Text1[9]->setText(f.limite.toWholeString());
    Check1->setChecked(f.ativo);
    campos->focar(0);
}

void PFUNC::Command1_Click(int indice) {
    switch (indice) {
    case 0:
        gravar();
        break;
    case 2:
        excluir();
        break;
    default:
        close();
        break;
    }
}

void PFUNC::gravar() {
    if (!lido_) return;
    ResultadoFuncionario r;
    try {
        // The copy as read goes along with the typed form. On Alterado the entry is read again,
        // which also renews lido_ for the next attempt; other refusals skip that reload.
        r = alterarFuncionario(app_.mercado(), app_.state, *lido_, campos->ficha());
    } catch (const std::exception& e) {
        campos->erro(QString::fromStdString(e.what()));
        return;
    }
    if (!r.ok()) {
        if (r.codigo == ResultadoFuncionario::Codigo::SemPermissao) habilitar();
        campos->recusar(r);
        // What the other machine wrote replaces what was typed.
        if (r.codigo == ResultadoFuncionario::Codigo::Alterado) mostrarEntrada(List1->currentRow());
        return;
    }
    campos->LIMPAR(false);
    // The entry's text in List1 stays as it was until the list is rebuilt.
    mostrarEntrada(List1->currentRow());
    campos->focar(0);
}

void PFUNC::excluir() {
    const QString nome = Text1[0]->text();
    if (!lido_ || nome.trimmed().isEmpty()) return;
    // Checked before the question, so that nobody confirms a deletion that would then be refused.
    if (!podeGravarFicha(app_.state)) {
        habilitar();
        campos->recusar({ResultadoFuncionario::Codigo::SemPermissao, -1, {}});
        return;
    }
    const bool sim = app_.dialogs().ask(
        QStringLiteral("DESEJA REALMENTE EXCLUIR ESTE FUNCIONÁRIO?"),
        QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical, Dialogs::Answer::No);
    if (!sim) return;
    ResultadoFuncionario r;
    try {
        r = excluirFuncionario(app_, *lido_, nome);
    } catch (const std::exception& e) {
        campos->erro(QString::fromStdString(e.what()));
        return;
    }
    if (!r.ok()) {
        if (r.codigo == ResultadoFuncionario::Codigo::SemPermissao) habilitar();
        campos->recusar(r);
        // Gone, or another employee under the number now: the list is read again.
        if (r.codigo != ResultadoFuncionario::Codigo::NaoEncontrado &&
            r.codigo != ResultadoFuncionario::Codigo::Alterado)
            return;
    }
    // Success, NaoEncontrado and Alterado all end here. Deleting the last employee makes this call
    // unload the window, so keep it the final step.
    pesquisaragora();
}

} // namespace kv
