#include "registers/PGRUPOS.h"

#include "common/conflito.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numero_digitado.h"
#include "registers/cadastros.h"
#include "startup/app.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

const QString kJanelaPgrupos = QStringLiteral("PGRUPOS");

QString textoPercentualGrupo(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15);
}

} // namespace

PGRUPOS::PGRUPOS(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaPgrupos);
    setWindowTitle(QStringLiteral("Pesquisa de Grupos"));
    const char* const legendas[3] = {"Código.................", "Descrição.............",
                                     "% Lucro Geral...."};
    auto* grade = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[i]->installEventFilter(this);
        grade->addWidget(new QLabel(QString::fromUtf8(legendas[i]), this), i, 0);
        grade->addWidget(Text1[i], i, 1);
    }
    Text1[0]->setReadOnly(true);
    Text1[0]->setFocusPolicy(Qt::NoFocus);
    Text1[1]->setMaxLength(tamanhoColuna(QStringLiteral("GRUPOS"), QStringLiteral("DESCRICAO")));
    Text1[2]->setMaxLength(
        tamanhoColuna(QStringLiteral("GRUPOS"), QStringLiteral("PERCENTUALLUCRO")));

    const char* const legendasBotoes[3] = {"&Gravar", "&Sair", "&Excluir"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(legendasBotoes[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    }
    connect(Command1[0], &QPushButton::clicked, this, &PGRUPOS::gravar);
    connect(Command1[1], &QPushButton::clicked, this, &PGRUPOS::sair);
    connect(Command1[2], &QPushButton::clicked, this, &PGRUPOS::excluir);
    novapesquisa = new QPushButton(QStringLiteral("&Nova Pesquisa"), this);
    novapesquisa->setObjectName(QStringLiteral("novapesquisa"));
    connect(novapesquisa, &QPushButton::clicked, this, &PGRUPOS::novaPesquisa);
    OUTRO[0] = new QPushButton(QStringLiteral("<< &Anterior"), this);
    OUTRO[1] = new QPushButton(QStringLiteral("&Próximo >>"), this);
    for (int i = 0; i < 2; ++i) {
        OUTRO[i]->setObjectName(QStringLiteral("OUTRO(%1)").arg(i));
        connect(OUTRO[i], &QPushButton::clicked, this, [this, i] { OUTRO_Click(i); });
    }

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(novapesquisa);
    botoes->addWidget(OUTRO[0]);
    botoes->addWidget(OUTRO[1]);
    botoes->addStretch();
    botoes->addWidget(Command1[0]);
    botoes->addWidget(Command1[2]);
    botoes->addWidget(Command1[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(botoes);
    resize(560, sizeHint().height());
    LIMPAR();
}

bool PGRUPOS::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != Text1[1] || tratando_) return QWidget::eventFilter(objeto, evento);
    // A group on screen is being edited: its description box no longer searches.
    if (posicao_ < 0) {
        if (evento->type() == QEvent::FocusOut) {
            if (focoDoOperador(evento) && !Text1[1]->text().trimmed().isEmpty()) pesquisar();
        } else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                if (!Text1[1]->text().trimmed().isEmpty()) pesquisar();
                return true;
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void PGRUPOS::erro(const QString& descricao) {
    app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + descricao,
                           QString::fromUtf8(kTituloPellaro));
}

void PGRUPOS::LIMPAR() {
    resultado_.clear();
    posicao_ = -1;
    for (QLineEdit* t : Text1)
        t->clear();
    Command1[0]->setEnabled(false);
    Command1[2]->setEnabled(false);
}

void PGRUPOS::novaPesquisa() {
    const QScopedValueRollback guarda(tratando_, true);
    LIMPAR();
    Text1[1]->setFocus(Qt::OtherFocusReason);
}

void PGRUPOS::pesquisar() {
    const QScopedValueRollback guarda(tratando_, true);
    const QString texto = Text1[1]->text().trimmed();
    try {
        Ampulheta ampulheta;
        resultado_ = grupos::queContem(app_.mercado(), texto);
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    if (resultado_.empty()) {
        app_.dialogs().warning(QStringLiteral("Este GRUPO não está cadastrado!"),
                               QString::fromUtf8(kTituloPellaro));
        LIMPAR();
        Text1[1]->setFocus(Qt::OtherFocusReason);
        return;
    }
    carregar(0);
}

void PGRUPOS::carregar(int indice) {
    posicao_ = indice;
    const grupos::GrupoLido& g = resultado_[static_cast<size_t>(indice)];
    Text1[0]->setText(QStringLiteral("%1").arg(g.codigo));
    Text1[1]->setText(g.descricao);
    Text1[2]->setText(textoPercentualGrupo(g.percentual));
    const bool escreve = podeGravarCadastros(app_.state);
    Command1[0]->setEnabled(escreve);
    Command1[2]->setEnabled(escreve);
}

void PGRUPOS::OUTRO_Click(int indice) {
    if (posicao_ < 0) return;
    const int destino = posicao_ + (indice == 1 ? 1 : -1);
    // Past either end the group on screen stays.
    if (destino < 0 || destino >= static_cast<int>(resultado_.size())) return;
    carregar(destino);
}

void PGRUPOS::outraMaquinaAlterou() {
    // The group as the other machine left it, or a clear window when it deleted it.
    app_.dialogs().warning(mensagemOutraMaquina(), QString::fromUtf8(kTituloPellaro));
    const qint64 codigo = resultado_[static_cast<size_t>(posicao_)].codigo;
    std::vector<grupos::GrupoLido> todos;
    try {
        todos = grupos::porCodigo(app_.mercado());
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    const auto achado = std::find_if(todos.begin(), todos.end(),
                                     [codigo](const auto& g) { return g.codigo == codigo; });
    if (achado == todos.end()) {
        resultado_.erase(resultado_.begin() + posicao_);
        if (resultado_.empty()) {
            LIMPAR();
            Text1[1]->setFocus(Qt::OtherFocusReason);
        } else {
            carregar(std::min(posicao_, static_cast<int>(resultado_.size()) - 1));
        }
    } else {
        resultado_[static_cast<size_t>(posicao_)] = *achado;
        carregar(posicao_);
    }
}

bool PGRUPOS::recusado(grupos::Registro desfecho) {
    const QString titulo = QString::fromUtf8(kTituloPellaro);
    switch (desfecho) {
    case grupos::Registro::Feito:
        return false;
    case grupos::Registro::Duplicado:
        app_.dialogs().warning(QStringLiteral("Este grupo já está cadastrado!"), titulo);
        Text1[1]->setFocus(Qt::OtherFocusReason);
        break;
    case grupos::Registro::Vazio:
        app_.dialogs().warning(QStringLiteral("Preencha a descrição do grupo."), titulo);
        Text1[1]->setFocus(Qt::OtherFocusReason);
        break;
    case grupos::Registro::SemDireito:
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoCadastro), titulo);
        break;
    case grupos::Registro::Alterado:
        outraMaquinaAlterou();
        break;
    case grupos::Registro::SemAuditoria:
        // The audit said why; nothing was written and the group stays on screen as typed.
        break;
    }
    return true;
}

void PGRUPOS::gravar() {
    if (posicao_ < 0) return;
    const QScopedValueRollback guarda(tratando_, true);
    const NumeroDigitado lucro = lerNumeroDigitado(
        Text1[2]->text(), {QStringLiteral("% Lucro Geral"), TipoNumero::Percentual, false, true});
    if (!lucro.ok()) {
        app_.dialogs().warning(lucro.erro, QString::fromUtf8(kTituloPellaro));
        Text1[2]->setFocus(Qt::OtherFocusReason);
        return;
    }
    escrever([&] {
        return grupos::alterar(app_, resultado_[static_cast<size_t>(posicao_)], Text1[1]->text(),
                               lucro.valor);
    });
}

void PGRUPOS::excluir() {
    if (posicao_ < 0) return;
    const QScopedValueRollback guarda(tratando_, true);
    if (!app_.dialogs().ask(
            QStringLiteral("ATENÇÃO: Os produtos que estejam a este GRUPO vinculado, ficarão sem "
                           "GRUPO definido. Confirma a EXCLUSÃO deste GRUPO?"),
            QString::fromUtf8(kTituloPellaro), Dialogs::Icon::Warning, Dialogs::Answer::No))
        return;
    escrever(
        [this] { return grupos::excluirLido(app_, resultado_[static_cast<size_t>(posicao_)]); });
}

void PGRUPOS::escrever(const std::function<grupos::Registro()>& escrita) {
    grupos::Registro desfecho;
    try {
        Ampulheta ampulheta;
        desfecho = escrita();
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    if (recusado(desfecho)) return;
    LIMPAR();
    Text1[1]->setFocus(Qt::OtherFocusReason);
}

void PGRUPOS::sair() {
    hide();
    app_.windows().unload(kJanelaPgrupos);
    app_.windows().show(QStringLiteral("Estoque"));
}

} // namespace kv
