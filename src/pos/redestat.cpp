/*
 * Lets the operator choose a start and an end day on a calendar and, after a confirmation, deletes
 * that period's sales statistics. A picked day goes as text into the active grid cell, and the two
 * cells are the only input of reduzir(), which hands them to the free function kv::reduzir and
 * turns its outcome into one message. No date is checked in the window itself. Whatever the
 * outcome, the first button ends by closing the window, which brings the stock window up.
 */
#include "pos/redestat.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/grid.h"
#include "pos/reducao_logs.h"
#include "startup/app.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaRedestat = QStringLiteral("redestat");

} // namespace

redestat::redestat(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaRedestat);
    setWindowTitle(QStringLiteral("Reduzir estatística"));
    auto* layout = new QVBoxLayout(this);

    GRID2 = controle<Grid>(this, QStringLiteral("GRID2"));
    GRID2->setMaxCols(2);
    GRID2->setMaxRows(1);
    GRID2->setRowTexts(0, {QStringLiteral("Data início"), QStringLiteral("Data fim")});
    GRID2->setEditable(true);
    GRID2->setSortOnHeadingClick(false);
    GRID2->setFixedHeight(60);
    layout->addWidget(GRID2);

    Calendar1 = controle<QCalendarWidget>(this, QStringLiteral("Calendar1"));
    Calendar1->setSelectedDate(app_.clock().today());
    layout->addWidget(Calendar1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    // The index in this array is the index in Command1, so the connections below depend on its
    // order: 0 reduces, 1 leaves.
    const char* const rotulos[] = {"&Reduzir", "&Sair"};
    for (int i = 0; i < 2; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromLatin1(rotulos[i]));
        botoes->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(botoes);

    // The deletes cannot be undone from here, so No is the default answer. close() runs after
    // either answer, and after reduzir() has shown its own message; a mistyped date therefore also
    // ends with the window closed.
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        const bool continuar =
            app_.dialogs().message(
                {QStringLiteral("Esta redução do tamanho implicará na perda da estatística "
                                "relativa ao período selecionado, devo continuar?"),
                 QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                 Dialogs::Buttons::YesNo, Dialogs::Answer::No}) == Dialogs::Answer::Yes;
        if (continuar) reduzir();
        close();
    });
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
    // A day is picked by a click, or by the keys (arrows or digits, then Enter) or a double-click,
    // which the calendar reports as its activation.
    connect(Calendar1, &QCalendarWidget::clicked, this, &redestat::escolherData);
    connect(Calendar1, &QCalendarWidget::activated, this, &redestat::escolherData);
}

void redestat::escolherData(QDate dia) {
    // Any active column other than 2 counts as the start date, so a pick made before a cell is
    // chosen fills the first one. The active cell does not advance by itself: the operator moves
    // to the second cell before picking the end day, or the next pick overwrites the start.
    const int coluna = GRID2->activeCol() == 2 ? 2 : 1;
    GRID2->setText(1, coluna, dia.toString(QStringLiteral("dd/MM/yyyy")));
    GRID2->setActiveCell(1, coluna);
    GRID2->setFocus();
}

void redestat::mensagem(const QString& texto, bool erro) {
    app_.dialogs().message({texto,
                            QString::fromLatin1(kTituloPellaro),
                            erro ? Dialogs::Icon::Critical : Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
}

void redestat::reduzir() {
    using S = ResultadoReducao::Situacao;
    ResultadoReducao r;
    {
        Ampulheta ampulheta;
        // The kv:: prefix is needed, because the member of the same name hides the free function
        // inside the class. The block closes before the switch, so `ampulheta` is gone by the time
        // a message opens.
        r = kv::reduzir(app_, GRID2->text(1, 1), GRID2->text(1, 2));
    }
    switch (r.situacao) {
    // A blank cell gives no message; the window just closes.
    case S::Vazio:
        break;
    case S::DataInvalida:
        mensagem(QStringLiteral("Atenção, data inválida: ") + r.erro, true);
        break;
    case S::MesesDiferentes:
        mensagem(QStringLiteral("Atenção, só posso reduzir dentro do mesmo mes do ano."));
        break;
    case S::InicioDepoisFim:
        mensagem(QStringLiteral("Atenção, a data de início é posterior à data de fim."));
        break;
    case S::SemMovimento:
        mensagem(QStringLiteral("SEM MOVIMENTO"));
        break;
    case S::Reduzido:
        mensagem(QStringLiteral("Pronto, arquivo reduzido."));
        break;
    case S::Erro:
        mensagem(QStringLiteral("Ocorreu o erro: ") + r.erro, true);
        break;
    }
}

void redestat::closeEvent(QCloseEvent* evento) {
    evento->accept();
    // The stock window is shown before this one is unloaded, under the key that is also its object
    // name.
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaRedestat);
}

} // namespace kv
