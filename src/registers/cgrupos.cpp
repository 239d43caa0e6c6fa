#include "registers/cgrupos.h"

#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/fonte_fixa.h"
#include "platform/numero_digitado.h"
#include "registers/cadastros.h"
#include "registers/registro_grupo.h"
#include "startup/app.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaCgrupos = QStringLiteral("cgrupos");

} // namespace

cgrupos::cgrupos(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaCgrupos);
    setWindowTitle(QStringLiteral("Cadastro de Grupos"));
    const QFont fixa = fonteFixa();
    Label1 = new QLabel(QStringLiteral("Cód.  Descrição                      Lucro"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(fixa);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fixa);

    const char* const legendas[3] = {"Código", "Descrição", "% Lucro"};
    auto* grade = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        grade->addWidget(new QLabel(QString::fromUtf8(legendas[i]), this), i, 0);
        grade->addWidget(Text1[i], i, 1);
    }
    Text1[0]->setReadOnly(true);
    Text1[0]->setFocusPolicy(Qt::NoFocus);
    Text1[1]->setMaxLength(tamanhoColuna(QStringLiteral("GRUPOS"), QStringLiteral("DESCRICAO")));
    Text1[2]->setMaxLength(
        tamanhoColuna(QStringLiteral("GRUPOS"), QStringLiteral("PERCENTUALLUCRO")));

    Command1 = new QPushButton(QStringLiteral("&Gravar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Sair"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &cgrupos::gravar);
    connect(Command2, &QPushButton::clicked, this, &cgrupos::sair);
    Command1->setEnabled(podeGravarCadastros(app_.state));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Command1);
    botoes->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(List1, 1);
    layout->addLayout(grade);
    layout->addLayout(botoes);
    resize(520, 460);
    listar();
}

QString cgrupos::linhaGrupo(qint64 codigo, const QString& descricao, const QString& percentual) {
    return QStringLiteral("%1 %2 %3")
        .arg(QString::number(codigo), 3)
        .arg(descricao.left(30), -30)
        .arg(percentual, 5);
}

void cgrupos::listar() {
    Ampulheta ampulheta;
    List1->clear();
    for (QLineEdit* t : Text1)
        t->clear();
    try {
        for (const grupos::GrupoLido& g : grupos::porCodigo(app_.mercado()))
            List1->addItem(linhaGrupo(g.codigo, g.descricao,
                                      g.percentual.isNull()
                                          ? QString()
                                          : QString::number(g.percentual.toDouble(), 'g', 15)));
        Text1[0]->setText(QStringLiteral("%1").arg(grupos::proximoCodigo(app_.mercado()), 3, 10,
                                                   QLatin1Char('0')));
    } catch (const DbError& e) {
        app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + e.message(),
                               QString::fromUtf8(kTituloPellaro));
    }
}

void cgrupos::gravar() {
    const QString titulo = QString::fromUtf8(kTituloPellaro);
    const NumeroDigitado lucro = lerNumeroDigitado(
        Text1[2]->text(), {QStringLiteral("% Lucro"), TipoNumero::Percentual, false, true});
    if (!lucro.ok()) {
        app_.dialogs().warning(lucro.erro, titulo);
        Text1[2]->setFocus(Qt::OtherFocusReason);
        return;
    }
    grupos::Resultado g{grupos::Desfecho::Feito};
    try {
        Ampulheta ampulheta;
        g = grupos::cadastrar(app_, Text1[1]->text(), lucro.valor);
    } catch (const DbError& e) {
        app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + e.message(), titulo);
        return;
    }
    switch (g.desfecho) {
    case grupos::Desfecho::Feito:
        // The code the group took, which another machine may have moved past the one proposed.
        listar();
        Text1[1]->setFocus(Qt::OtherFocusReason);
        return;
    case grupos::Desfecho::Duplicado:
        app_.dialogs().warning(QStringLiteral("Este grupo já está cadastrado!"), titulo);
        break;
    case grupos::Desfecho::Vazio:
        app_.dialogs().warning(QStringLiteral("Preencha a descrição do grupo."), titulo);
        break;
    case grupos::Desfecho::SemDireito:
        app_.dialogs().warning(QString::fromUtf8(kSemPermissaoCadastro), titulo);
        break;
    case grupos::Desfecho::NaoAchado:
    case grupos::Desfecho::Alterado:
    case grupos::Desfecho::SemAuditoria:
    case grupos::Desfecho::Repetido:
        break;
    }
    Text1[1]->setFocus(Qt::OtherFocusReason);
}

void cgrupos::sair() {
    hide();
    app_.windows().unload(kJanelaCgrupos);
    app_.windows().show(QStringLiteral("Estoque"));
}

} // namespace kv
