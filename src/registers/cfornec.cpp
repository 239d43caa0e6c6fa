#include "registers/cfornec.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "registers/cadastros.h"
#include "registers/registro_fornecedor.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

namespace kv {

namespace {

const QString kJanelaCfornec = QStringLiteral("cfornec");

// The CNPJ box takes at most fourteen digits; separators and the rest pass.
class QuatorzeDigitos final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override {
        const auto digitos =
            std::count_if(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); });
        return digitos > 14 ? Invalid : Acceptable;
    }
};

} // namespace

cfornec::cfornec(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaCfornec);
    setWindowTitle(QStringLiteral("Cadastro de Fornecedores"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* principal = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    principal->addLayout(grade);
    montarCaixasFornecedor(this, grade, Text1);
    // The notes take several lines: their one-line box gives way to a text editor, in its place
    // and in Tab's order.
    Text1_14 = new QPlainTextEdit(this);
    Text1_14->setObjectName(QStringLiteral("Text1(14)"));
    Text1_14->setTabChangesFocus(true);
    Text1_14->setFixedHeight(Text1[13]->sizeHint().height() * 3);
    for (QLabel* rotulo : findChildren<QLabel*>())
        if (rotulo->buddy() == Text1[14]) rotulo->setBuddy(Text1_14);
    delete grade->replaceWidget(Text1[14], Text1_14);
    delete Text1[14];
    Text1[14] = nullptr;
    setTabOrder(Text1[13], Text1_14);
    QWidget* ultima = Text1_14;
    Text1[12]->setValidator(new QuatorzeDigitos(Text1[12]));
    for (int n = 0; n < 15; ++n)
        caixa(n)->installEventFilter(this);

    auto* botoes = new QHBoxLayout;
    principal->addLayout(botoes);
    Command1[0] = new QPushButton(QStringLiteral("&Gravar"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1(0)"));
    Command1[0]->setEnabled(false);
    Command1[1] = new QPushButton(QStringLiteral("&Sair"), this);
    Command1[1]->setObjectName(QStringLiteral("Command1(1)"));
    botoes->addStretch();
    botoes->addWidget(Command1[0]);
    botoes->addWidget(Command1[1]);
    setTabOrder(ultima, Command1[0]);
    setTabOrder(Command1[0], Command1[1]);
    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });

    setFixedSize(sizeHint());
}

void cfornec::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Activation: the store's defaults are put back only when the window is shown, so that a
    // message box in between never overwrites what was typed.
    if (!evento->spontaneous()) Form_Activate();
}

void cfornec::Form_Activate() {
    RunState& s = app_.state;
    limitarCaixasFornecedor(Text1);
    Text1[5]->setText(s.item(7).trimmed());
    Text1[7]->setText(s.item(8).trimmed());
    data_1_preenchida = 0;
    data_2_preenchida = 0;
    Command1[0]->setEnabled(false);
    if (s.modo_abertura == 1) {
        // A CNPJ handed over goes through the check of its box at once.
        s.modo_abertura = 0;
        entrarCaixa(12);
        if (sairCaixa(12)) focar(11);
        return;
    }
    focar(12);
}

QWidget* cfornec::caixa(int n) const {
    return n == 14 ? static_cast<QWidget*>(Text1_14) : Text1[n];
}

bool cfornec::eventFilter(QObject* objeto, QEvent* evento) {
    const int n = objeto == Text1_14 ? 14 : indiceCaixaFornecedor(Text1, objeto);
    if (n < 0) return QWidget::eventFilter(objeto, evento);
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        // Focus that comes and goes with the window's activation is no entry into a box.
        if (!tratando_ && focoDoOperador(evento)) {
            if (tipo == QEvent::FocusIn)
                entrarCaixa(n);
            else
                sairCaixa(n);
        }
    } else if (tipo == QEvent::KeyPress && (n == 5 || n == 7)) {
        // The first key typed in the city or UF box replaces the store's default.
        auto* tecla = static_cast<QKeyEvent*>(evento);
        int& flag = n == 5 ? data_1_preenchida : data_2_preenchida;
        const bool navega = tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab ||
                            tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter ||
                            tecla->key() == Qt::Key_Escape;
        if (flag == 0 && !navega && !tecla->text().isEmpty()) {
            flag = 1;
            Text1[n]->clear();
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void cfornec::entrarCaixa(int n) {
    pintarCaixa(caixa(n), kAmareloFoco);
    Command1[0]->setEnabled(!Text1[1]->text().isEmpty() && podeGravarCadastros(app_.state));
    if (n != 12) return;
    // Shown only: the save takes the code again inside its transaction.
    try {
        Text1[0]->setText(codigoFornecedorTexto(proximoCodigoFornecedor(app_.mercado())));
    } catch (const DbError&) {
        Text1[0]->clear();
    }
}

bool cfornec::sairCaixa(int n) {
    pintarCaixa(caixa(n), kCorJanela);
    try {
        if (n == 1) {
            const QString razao = Text1[1]->text();
            bool existe = false;
            if (!razao.trimmed().isEmpty()) {
                Ampulheta ampulheta;
                existe = razaoSocialCadastrada(app_.mercado(), razao);
            }
            if (existe) {
                jaCadastrado();
                return false;
            }
        } else if (n == 12) {
            const QString cnpj = Text1[12]->text();
            if (cnpj.isEmpty()) return true;
            if (semSeparadoresCnpj(cnpj).isEmpty()) {
                Text1[12]->clear();
                return true;
            }
            const QString mascarado = mascaraCnpj(cnpj);
            Text1[12]->setText(mascarado);
            bool existe = false;
            {
                Ampulheta ampulheta;
                // However the other windows stored it, masked or bare.
                existe = fornecedorDoCnpj(app_.mercado(), mascarado).has_value();
            }
            if (existe) {
                jaCadastrado();
                return false;
            }
        } else if (n == 13) {
            bool aceito = false;
            {
                const QScopedValueRollback guarda(tratando_, true);
                aceito = conferirDiasEntrega(app_, Text1[13]);
            }
            if (!aceito) pintarCaixa(Text1[13], kAmareloFoco);
            return aceito;
        }
    } catch (const DbError& e) {
        app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + e.message(), kTituloPellaro);
    }
    return true;
}

void cfornec::jaCadastrado() {
    app_.dialogs().warning(QString::fromUtf8(kFornecedorJaCadastrado), kTituloPellaro);
    LIMPAR();
    focar(12);
}

void cfornec::focar(int n) {
    {
        const QScopedValueRollback guarda(tratando_, true);
        caixa(n)->setFocus(Qt::OtherFocusReason);
    }
    entrarCaixa(n);
}

void cfornec::LIMPAR() {
    Ampulheta ampulheta;
    // The lock of the CNPJ box is the caller's and stays.
    for (QLineEdit* c : Text1)
        if (c) c->clear();
    Text1_14->clear();
    for (int n = 0; n < 15; ++n)
        pintarCaixa(caixa(n), kCorJanela);
    limitarCaixasFornecedor(Text1);
    Text1[5]->setText(app_.state.item(7).trimmed());
    Text1[7]->setText(app_.state.item(8).trimmed());
    data_1_preenchida = 0;
    data_2_preenchida = 0;
}

void cfornec::Command1_Click(int indice) {
    if (indice == 0)
        gravar();
    else
        close();
}

void cfornec::gravar() {
    if (!podeGravarCadastros(app_.state)) {
        Command1[0]->setEnabled(false);
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoCadastro), kTituloPellaro);
        return;
    }
    if (Text1[1]->text().trimmed().isEmpty()) {
        Command1[0]->setEnabled(false);
        app_.dialogs().warning(QStringLiteral("Preencha a Razão Social"), kTituloPellaro);
        focar(1);
        return;
    }
    if (!sairCaixa(13)) return;
    // The CNPJ/CPF may be left empty, never wrong.
    if (const QString cnpj = Text1[12]->text();
        !semSeparadoresCnpj(cnpj).isEmpty() && !cnpjCpfValido(cnpj)) {
        app_.dialogs().warning(QString::fromUtf8(kCnpjCpfInvalido), kTituloPellaro);
        // A CNPJ the invoice handed over locked could not be mended here.
        Text1[12]->setReadOnly(false);
        focar(12);
        Text1[12]->selectAll();
        return;
    }
    // The notes take any length; what their column cannot hold is refused, not cut.
    const QString obs = Text1_14->toPlainText();
    if (const int cabe = tamanhoColuna(QStringLiteral("FORNECEDORES"), colunaFornecedor(14));
        cabe > 0 && obs.size() > cabe) {
        app_.dialogs().warning(QStringLiteral("A observação tem %1 caracteres e cabem %2: "
                                              "encurte-a antes de gravar.")
                                   .arg(obs.size())
                                   .arg(cabe),
                               kTituloPellaro);
        focar(14);
        return;
    }

    Database& db = app_.mercado();
    try {
        if (!semSeparadoresCnpj(Text1[12]->text()).isEmpty())
            Text1[12]->setText(mascaraCnpj(Text1[12]->text()));
        Fornecedor f = fornecedorDasCaixas(Text1);
        f.obs = obs.isEmpty() ? QStringLiteral(" ") : obs;
        qint64 codigo = 0;
        {
            Ampulheta ampulheta;
            codigo = gravarFornecedor(db, f, true);
        }
        // Checked again inside the insert's transaction: another machine may have registered
        // the CNPJ or the legal name since the boxes were checked.
        if (codigo == 0) {
            jaCadastrado();
            return;
        }
        Text1[0]->setText(codigoFornecedorTexto(codigo));
    } catch (const DbError& e) {
        // Nothing was stored: the boxes stay as typed for another try.
        app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + e.message(), kTituloPellaro);
        return;
    }
    // The audit reports its own failure; the supplier is stored either way.
    gravar_auditoria(app_, QStringLiteral("Cadastro do Fornecedor ") + Text1[1]->text());

    if (app_.state.modo_fornecedor_nota == 1) {
        close();
        return;
    }
    LIMPAR();
    focar(12);
}

void cfornec::closeEvent(QCloseEvent* evento) {
    app_.state.modo_fornecedor_nota = 12;
    evento->accept();
    app_.windows().unload(kJanelaCfornec);
    app_.windows().show(QStringLiteral("Estoque"));
}

} // namespace kv
