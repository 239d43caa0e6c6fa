/*
 * Builds the employee fields shared by two windows and the window that registers a new employee
 * with them. CamposFuncionario creates the fields on the grid its owner passes in, watches focus
 * through an event filter and turns the screen into a FichaFuncionario. CFUNC adds the buttons,
 * proposes the next number and hands that record to gravarNovoFuncionario. A refusal comes back as
 * a ResultadoFuncionario, which recusar turns into a message, cleared passwords and a cursor
 * position. Exceptions from the database calls end in erro, so the window stays open.
 */
#include "finance/CFUNC.h"

#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

const QString kJanelaCfunc = QStringLiteral("CFUNC");

} // namespace

// Lays the fields out in form order while storing each box under its own index, so Text1[9] sits
// in the fourth row although it is the last element. The rest of the code addresses fields by
// index, so rows can move without touching it.
CamposFuncionario::CamposFuncionario(App& app, QWidget* janela, QGridLayout* grade)
    : QObject(janela), app_(app) {
    struct Campo {
        int indice;
        const char* rotulo;
    };
    // The order of the form, top to bottom, which is also the Tab order.
    const Campo campos[] = {{0, "Nome:"},
                            {1, "CTPS/Série:"},
                            {2, "Salário:"},
                            {9, "Limite para compra:"},
                            {3, "Cargo:"},
                            {4, "Nº Interno:"},
                            {5, "Data Admissão"},
                            {6, "Data Demissão"},
                            {7, "Senha para comprar:"},
                            {8, "Redigitar a senha:"}};
    int linha = 0;
    QWidget* anterior = nullptr;
    for (const Campo& c : campos) {
        auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), janela);
        auto* caixa = controle<QLineEdit>(janela, QStringLiteral("Text1(%1)").arg(c.indice));
        Text1[c.indice] = caixa;
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(caixa, linha, 1);
        ++linha;
        if (c.indice == 7 || c.indice == 8) {
            rotulo->setAutoFillBackground(true);
            rotulo->setStyleSheet(QStringLiteral("background-color: yellow"));
            caixa->setEchoMode(QLineEdit::Password);
        }
        caixa->installEventFilter(this);
        // The number takes no focus, so it is left out of the Tab chain: anterior still points at
        // field 3 and the next link goes from 3 to 5.
        if (c.indice == 4) continue;
        if (anterior) QWidget::setTabOrder(anterior, caixa);
        anterior = caixa;
    }
    Text1[9]->setAlignment(Qt::AlignRight);
    // The number is the program's: it is shown, never typed.
    Text1[4]->setReadOnly(true);
    Text1[4]->setFocusPolicy(Qt::NoFocus);
    Check1 = controle<QCheckBox>(janela, QStringLiteral("Check1"), QStringLiteral("Em atividade"));
    Check1->setChecked(true);
    grade->addWidget(Check1, linha, 1);
}

// Finds the index of the box that lost focus and runs its leaving rule. The base result is
// returned in every case, so the box still handles the event itself.
bool CamposFuncionario::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && !tratando_) {
        // Focus that goes with the window's activation or a message box is no leaving.
        if (focoDoOperador(evento))
            for (int n = 0; n < static_cast<int>(Text1.size()); ++n)
                if (Text1[n] == objeto) sairCampo(n);
    }
    return QObject::eventFilter(objeto, evento);
}

// An empty admission date still goes through converter_data and takes what that returns, while an
// empty dismissal date is left blank. Leaving field 8 compares both passwords at once, before any
// save; excluido() supplies the employee whose own password must not count as taken.
void CamposFuncionario::sairCampo(int n) {
    const QString texto = Text1[n]->text().trimmed();
    if (n == 5 || (n == 6 && !texto.isEmpty())) {
        // A text that is no date stays as typed, for the save to refuse it by name: emptied,
        // it would be saved as no date at all.
        const QString data = converter_data(texto);
        if (!data.isEmpty() || texto.isEmpty()) Text1[n]->setText(data);
        return;
    }
    if (n != 8) return;
    try {
        const ResultadoFuncionario r =
            conferirSenha(app_.mercado(), Text1[7]->text(), Text1[8]->text(), excluido());
        if (!r.ok()) recusar(r);
    } catch (const std::exception& e) {
        erro(QString::fromStdString(e.what()));
    }
}

// Copies the texts exactly as typed, without trimming or converting, so judging them is left to
// the save.
FichaFuncionario CamposFuncionario::ficha() const {
    FichaFuncionario f;
    f.nome = Text1[0]->text();
    f.ctps = Text1[1]->text();
    f.salario = Text1[2]->text();
    f.cargo = Text1[3]->text();
    f.numero = Text1[4]->text();
    f.admissao = Text1[5]->text();
    f.demissao = Text1[6]->text();
    f.senha = Text1[7]->text();
    f.redigitada = Text1[8]->text();
    f.limite = Text1[9]->text();
    f.ativo = Check1->isChecked();
    return f;
}

void CamposFuncionario::LIMPAR(bool ativo) {
    for (QLineEdit* caixa : Text1)
        caixa->clear();
    Check1->setChecked(ativo);
}

// Shows the message first, then clears, then moves the cursor. A negative campo means the refusal
// belongs to no field and the focus stays where it is.
void CamposFuncionario::recusar(const ResultadoFuncionario& r) {
    using Codigo = ResultadoFuncionario::Codigo;
    const MensagemFuncionario m = mensagemFuncionario(r);
    app_.dialogs().message({m.texto, m.titulo, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
    if (r.codigo == Codigo::SenhaIncorreta || r.codigo == Codigo::SenhaInvalida ||
        r.codigo == Codigo::SenhaExiste) {
        Text1[7]->clear();
        Text1[8]->clear();
    }
    if (r.campo >= 0) focar(r.campo);
}

// Moving the focus makes the box being left send a FocusOut. With tratando_ set, the filter
// ignores it; otherwise a refusal raised on leaving field 8 could start the leaving rules again.
// The guard restores the previous value on return.
void CamposFuncionario::focar(int n) {
    const QScopedValueRollback guarda(tratando_, true);
    Text1[n]->setFocus(Qt::OtherFocusReason);
}

void CamposFuncionario::erro(const QString& descricao) {
    app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + descricao,
                            QString::fromLatin1(kTituloPellaro));
}

CFUNC::CFUNC(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaCfunc);
    setWindowTitle(QStringLiteral("Cadastro de Funcionários"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* principal = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    principal->addLayout(grade);
    campos = new CamposFuncionario(app_, this, grade);
    // These are copies of the pointers, so both objects act on the same widgets.
    Text1 = campos->Text1;
    Check1 = campos->Check1;

    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Gravar"));
    Command1[1] =
        controle<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("&Sair"));
    auto* botoes = new QHBoxLayout;
    principal->addLayout(botoes);
    for (int i : {0, 1}) {
        botoes->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }

    setFixedSize(sizeHint());
}

// Permission is checked again on each activation, because app_.state may have changed while
// another window was in front.
bool CFUNC::event(QEvent* evento) {
    if (evento->type() == QEvent::WindowActivate) habilitar();
    return QWidget::event(evento);
}

void CFUNC::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // must not replace the number already proposed.
    if (evento->spontaneous()) return;
    habilitar();
    proporNumero();
}

void CFUNC::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaCfunc);
    app_.windows().show(QStringLiteral("financ"));
}

void CFUNC::habilitar() {
    Command1[0]->setEnabled(podeGravarFicha(app_.state));
}

void CFUNC::proporNumero() {
    try {
        Text1[4]->setText(QString::number(proximoNumeroFuncionario(app_.mercado())));
    } catch (const std::exception& e) {
        campos->erro(QString::fromStdString(e.what()));
    }
}

void CFUNC::Command1_Click(int indice) {
    if (indice == 0)
        gravar();
    else
        close();
}

// The form is emptied only after a successful save, so a refusal or an exception keeps what was
// typed. LIMPAR also wipes the number, which is why proporNumero has to follow it.
void CFUNC::gravar() {
    ResultadoFuncionario r;
    try {
        r = gravarNovoFuncionario(app_.mercado(), app_.state, campos->ficha());
    } catch (const std::exception& e) {
        campos->erro(QString::fromStdString(e.what()));
        return;
    }
    if (!r.ok()) {
        // The permission was lost after the button was enabled, so the button is brought back in
        // line with the state.
        if (r.codigo == ResultadoFuncionario::Codigo::SemPermissao) habilitar();
        campos->recusar(r);
        return;
    }
    campos->LIMPAR(true);
    proporNumero();
    campos->focar(0);
}

} // namespace kv
