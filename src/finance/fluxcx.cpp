/*
 * Lists the cash-flow entries of a period in one direction and prints what the list shows. The
 * work is driven by focus: entering one of the three filter boxes empties the grid, leaving a date
 * box normalises or proposes its date, and leaving the description box runs the search. The search
 * reads the filter boxes and the chosen direction, then fills the grid and the totals; printing
 * takes its data from those same widgets and does not query the entries again. Closing sets a flag
 * that stops the focus handling before the window is unloaded.
 */
#include "finance/fluxcx.h"

#include "common/aguarde.h"
#include "common/linhas_impressas.h"
#include "common/periodo.h"
#include "common/protegido.h"
#include "finance/fluxo_caixa.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/fonte_fixa.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaFluxcx = QStringLiteral("fluxcx");
const QString kTelaFluxcx = QStringLiteral("dd/MM/yyyy");

QString tituloFluxcx() {
    return QString::fromLatin1(kTituloPellaro);
}

} // namespace

fluxcx::fluxcx(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaFluxcx);
    setWindowTitle(QStringLiteral("Listagem de contas pagas"));
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QGridLayout;
    // The event filter on these three boxes is what starts the date handling and the search; no
    // button does.
    for (int i = 0; i < 3; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
    }
    Text1[0]->setMaximumWidth(110);
    Text1[1]->setMaximumWidth(110);
    filtros->addWidget(new QLabel(QStringLiteral("Período"), this), 0, 0);
    filtros->addWidget(Text1[0], 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("até"), this), 0, 2);
    filtros->addWidget(Text1[1], 0, 3);
    Option1 = controle<QRadioButton>(this, QStringLiteral("Option1"), QStringLiteral("Débito"));
    Option2 = controle<QRadioButton>(this, QStringLiteral("Option2"), QStringLiteral("Crédito"));
    // One of the two is checked from the start. Changing the choice does not search by itself; it
    // counts the next time the description box is left.
    Option1->setChecked(true);
    filtros->addWidget(Option1, 0, 4);
    filtros->addWidget(Option2, 0, 5);
    filtros->addWidget(new QLabel(QStringLiteral("Descrição:"), this), 1, 0);
    filtros->addWidget(Text1[2], 1, 1, 1, 5);
    filtros->setColumnStretch(6, 1);
    layout->addLayout(filtros);

    DATAPESQ = controle<QLabel>(this, QStringLiteral("DATAPESQ"));
    layout->addWidget(DATAPESQ);
    auto* dica = controle<QLabel>(this, QStringLiteral("Label1"),
                                  QStringLiteral("Para ordenar, clique no título da coluna "
                                                 "desejada."));
    dica->setAlignment(Qt::AlignCenter);
    dica->setStyleSheet(QStringLiteral("color: white; background-color: rgb(128, 0, 0)"));
    layout->addWidget(dica);

    const int letra = fontMetrics().averageCharWidth();
    GRID1 = criarGrade(
        this, QStringLiteral("GRID1"),
        {QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Valor R$")}, 0,
        {12 * letra, 70 * letra, 14 * letra});
    GRID1->setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    GRID1->setEditable(false);
    layout->addWidget(GRID1, 1);

    auto* rodape = new QHBoxLayout;
    const QFont fixa = fonteFixa();
    // The order is fixed by index: relendo writes money in to Text2(0), money out to Text2(1) and
    // the balance to Text2(2).
    const std::pair<const char*, const char*> totais[] = {
        {"Entradas", "rgb(0, 255, 255)"}, // light cyan
        {"Saídas", "rgb(255, 0, 0)"},     // light red
        {"Saldo", "rgb(255, 255, 0)"}};   // yellow
    for (int i = 0; i < 3; ++i) {
        QLineEdit*& t = Text2[size_t(i)];
        t = controle<QLineEdit>(this, QStringLiteral("Text2(%1)").arg(i));
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setFont(fixa);
        t->setStyleSheet(QStringLiteral("background-color: %1; color: black;")
                             .arg(QLatin1String(totais[i].second)));
        rodape->addWidget(new QLabel(QString::fromUtf8(totais[i].first), this));
        rodape->addWidget(t);
    }
    rodape->addStretch(1);
    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Imprimir"));
    Command1[0]->setToolTip(QStringLiteral("Selecione para imprimir"));
    Command1[1] =
        controle<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("&Sair"));
    rodape->addWidget(Command1[0]);
    rodape->addWidget(Command1[1]);
    layout->addLayout(rodape);

    connect(Command1[0], &QPushButton::clicked, this,
            [this] { protegido([this] { imprimir(); }); });
    connect(Command1[1], &QPushButton::clicked, this, &fluxcx::sair);

    resize(900, 600);
}

void fluxcx::protegido(const std::function<void()>& acao) {
    // Qualified, because the plain name would find this member function again instead of the one
    // in the namespace.
    kv::protegido(app_.dialogs(), tituloFluxcx(), acao);
}

bool fluxcx::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < 3; ++i) {
        QLineEdit* campo = Text1[size_t(i)];
        // Once closing has begun, focus changes are ignored, so that leaving a box neither
        // searches nor opens a message on a window going away.
        if (objeto != campo || fechando_) continue;
        const QEvent::Type tipo = evento->type();
        // Emptying the grid on entry keeps rows of the previous filter from standing beside a
        // filter being edited.
        if (tipo == QEvent::FocusIn && focoDoOperador(evento)) {
            esvaziarGrade();
            if (i == 0) LIMPAR();
        } else if (tipo == QEvent::KeyPress && i < 2) {
            // Only the two date boxes have a flag in preenchida_; the description box, index 2, is
            // past the end of that array.
            substituirProposta(*campo, *static_cast<QKeyEvent*>(evento), preenchida_[size_t(i)]);
        } else if (tipo == QEvent::FocusOut && focoDoOperador(evento)) {
            if (i < 2)
                protegido([this, i] { normalizarPeriodo(i); });
            else
                protegido([this] { relendo(); });
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void fluxcx::esvaziarGrade() {
    GRID1->clear();
    GRID1->setMaxRows(0);
}

void fluxcx::LIMPAR() {
    Ampulheta ampulheta;
    Text1[0]->clear();
    Text1[1]->clear();
    preenchida_ = {};
}

void fluxcx::normalizarPeriodo(int indice) {
    QLineEdit* campo = Text1[size_t(indice)];
    converterDataDaCaixa(app_.dialogs(), campo);
    // A proposal is made only for a box that is still empty after the conversion. With no dated
    // entry there is nothing to propose and it stays empty.
    if (!campo->text().isEmpty()) return;
    const std::optional<QDate> d =
        indice == 0 ? primeiraDataFluxo(app_.mercado()) : ultimaDataFluxo(app_.mercado());
    if (d) campo->setText(d->toString(kTelaFluxcx));
}

void fluxcx::relendo() {
    // Cleared before the search, so that a search without entries does not leave the totals of the
    // previous one standing.
    for (QLineEdit* t : Text2)
        t->clear();
    Ampulheta ampulheta;
    DATAPESQ->setText(QStringLiteral("Pesquisa..."));
    esvaziarGrade();
    FiltroFluxo f;
    // An empty or unreadable date becomes an invalid QDate, for which the data side returns no
    // lines; the operator then gets the same message as for a period without entries.
    f.de = dataDigitada(Text1[0]->text()).value_or(QDate());
    f.ate = dataDigitada(Text1[1]->text()).value_or(QDate());
    f.credito = Option2->isChecked();
    f.descricao = Text1[2]->text();
    // Qualified to reach the query function; the plain name would find this method, which takes no
    // arguments.
    const ListaFluxo lista = kv::relendo(app_.mercado(), f);
    if (lista.linhas.empty()) {
        ampulheta.desligar();
        app_.dialogs().warning(QStringLiteral("NÃO EXISTE MOVIMENTO!"), tituloFluxcx());
        return;
    }
    {
        Progresso progresso(app_, qint64(lista.linhas.size()));
        GRID1->setMaxRows(int(lista.linhas.size()));
        int r = 0;
        for (const LinhaFluxo& l : lista.linhas) {
            GRID1->setRowTexts(++r,
                               {l.data.toString(kTelaFluxcx), l.descricao, valorFluxo(l.valor)});
            progresso.avancar();
        }
    }
    DATAPESQ->setText(QStringLiteral("Pesquisa Finalizada..."));
    Text2[0]->setText(totalFluxo(lista.entradas));
    Text2[1]->setText(totalFluxo(lista.saidas));
    Text2[2]->setText(totalFluxo(lista.saldo()));
}

void fluxcx::imprimir() {
    ImpressaoFluxo d;
    d.loja = app_.state.itens_configuracao.value(0);
    d.titulo = windowTitle();
    d.de = Text1[0]->text();
    d.ate = Text1[1]->text();
    d.descricao = Text1[2]->text();
    d.hoje = app_.clock().today().toString(kTelaFluxcx);
    d.entradas = Text2[0]->text();
    d.saidas = Text2[1]->text();
    d.saldo = Text2[2]->text();
    const FaixaImpressa faixa = faixaImpressa(*GRID1);
    d.bloco = faixa.bloco;
    QString erro;
    bool ok = false;
    {
        Ampulheta ampulheta;
        // Both ends of the range are printed, so rows 3 to 7 count as 5 steps.
        Progresso progresso(app_, qint64(faixa.ultima - faixa.primeira + 1));
        for (const QStringList& l : linhasImpressas(*GRID1, faixa, 1, 3)) {
            d.linhas << l;
            progresso.avancar();
        }
        ImpressoraTexto& impressora = app_.impressora();
        // 55 rows under the header fill a standing page.
        impressora.orientacao(QPageLayout::Portrait);
        ok = enviarTrabalhos(impressora, {impressaoFluxo(d)}, &erro);
    }
    QApplication::beep();
    app_.windows().unload(QStringLiteral("aguarde"));
    // Shown after the block above has ended, so the hourglass and the progress are gone before the
    // message waits for an answer.
    if (!ok) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro, tituloFluxcx());
}

void fluxcx::sair() {
    close();
}

void fluxcx::closeEvent(QCloseEvent* evento) {
    fechando_ = true;
    evento->accept();
    // Taken before the unloading, so the steps after it use this local reference and no member of
    // the window.
    WindowRegistry& janelas = app_.windows();
    janelas.unload(QStringLiteral("aguarde"));
    janelas.unload(kJanelaFluxcx);
    janelas.show(QStringLiteral("Estoque"));
}

} // namespace kv
