/*
 * Builds the movement listing window and drives it by focus changes instead of a search button.
 * Entering the first date box wipes the previous listing, leaving either box normalises its date,
 * and leaving the account list reads the filters, queries the movements and fills the grid. Cursor
 * moves in the grid then update the highlight and the label above it. Work that reaches the
 * database or the printer runs through protegido. With no movements stored, and on closing, the
 * window is unloaded and the stock window shown.
 */
#include "finance/movim.h"

#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "common/protegido.h"
#include "finance/movimentos.h"
#include "platform/controles.h"
#include "platform/fonte_fixa.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

// Object name, key for unloading the window and prefix of the name given to impressaoGrade: all
// three rely on this one text.
const QString kJanelaMovim = QStringLiteral("movim");

} // namespace

movim::movim(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaMovim);
    setWindowTitle(QStringLiteral("Listagem Geral de Movimento das Contas"));
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QHBoxLayout;
    const char* const rotulos[] = {"Período de ", "até"};
    for (int i = 0; i < 2; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->setMaximumWidth(100);
        Text1[size_t(i)]->installEventFilter(this);
        filtros->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this));
        filtros->addWidget(Text1[size_t(i)]);
    }
    filtros->addWidget(new QLabel(QStringLiteral("Conta: "), this));
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1->setFont(fonteFixa(8.25));
    Combo1->installEventFilter(this);
    filtros->addWidget(Combo1);
    ssCheck1 = controle<QCheckBox>(this, QStringLiteral("ssCheck1"), QStringLiteral("Crédito"));
    ssCheck2 = controle<QCheckBox>(this, QStringLiteral("ssCheck2"), QStringLiteral("Débito"));
    filtros->addWidget(ssCheck1);
    filtros->addWidget(ssCheck2);
    filtros->addStretch(1);
    layout->addLayout(filtros);

    Label1[0] = controle<QLabel>(this, QStringLiteral("Label1(0)"));
    Label1[0]->setAutoFillBackground(true);
    Label1[0]->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
    Label1[0]->setFont(fonteFixa(8.25));
    layout->addWidget(Label1[0]);

    // The titles follow the order of the texts listarMovimentos returns for a row. Moving a column
    // means changing that function too, and linhaDeixada, which reads columns 1 to 3.
    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("Data"), QStringLiteral("Cód."),
                        QStringLiteral("Descrição da Conta de Origem"), QStringLiteral("Cód."),
                        QStringLiteral("Descrição da Conta Destino"), QStringLiteral("Valor R$"),
                        QStringLiteral("Histórico")},
                       0, {80, 50, 220, 50, 220, 90, 300});
    grid1->setColAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Imprimir"));
    Command1[0]->setToolTip(QStringLiteral("Selecione para imprimir"));
    Command1[3] =
        controle<QPushButton>(this, QStringLiteral("Command1(3)"), QStringLiteral("&Sair"));
    botoes->addWidget(Command1[0]);
    botoes->addStretch(1);
    botoes->addWidget(Command1[3]);
    layout->addLayout(botoes);

    connect(Command1[0], &QPushButton::clicked, this,
            [this] { protegido([this] { imprimirgrid(); }); });
    connect(Command1[3], &QPushButton::clicked, this, &QWidget::close);
    connect(grid1, &Grid::currentCellChanged, this,
            [this](int linha, int, int, int) { linhaDeixada(linha); });

    // A failed read of the accounts is reported here and the window still opens, with an empty
    // account list. Otherwise item 0, "(Todas)", starts selected.
    protegido([this] {
        Combo1->addItems(itensContasMovimento(app_.mercado()));
        Combo1->setCurrentIndex(0);
    });
    resize(1000, 560);
}

void movim::protegido(const std::function<void()>& acao) {
    // The kv:: is needed: the member of the same name hides the free function.
    kv::protegido(app_.dialogs(), QString::fromLatin1(kTituloPellaro), acao);
}

void movim::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    protegido([this] { Form_Activate(); });
}

void movim::Form_Activate() {
    if (haMovimentos(app_.mercado())) return;
    app_.dialogs().message({QStringLiteral("Não há movimentos para listar."),
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::Warning,
                            Dialogs::Buttons::Ok,
                            {}});
    // Taken before unload, so that the calls from there on go through this reference and not
    // through a member of the window being unloaded.
    App& app = app_;
    app.windows().unload(kJanelaMovim);
    app.windows().show(QStringLiteral("Estoque"));
}

void movim::closeEvent(QCloseEvent* evento) {
    evento->accept();
    WindowRegistry& janelas = app_.windows();
    janelas.unload(kJanelaMovim);
    janelas.show(QStringLiteral("Estoque"));
}

bool movim::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Combo1) {
        // Leaving the account list is what starts a listing. The check boxes have no handler of
        // their own: ler reads their state at this moment, so a later change shows only when the
        // list is left again.
        if (evento->type() == QEvent::FocusOut) protegido([this] { ler(); });
        return QWidget::eventFilter(objeto, evento);
    }
    for (int i = 0; i < 2; ++i) {
        QLineEdit* campo = Text1[size_t(i)];
        if (objeto != campo) continue;
        // Only the first box clears, and it clears both dates; the second must keep the start
        // already typed.
        if (evento->type() == QEvent::FocusIn && i == 0)
            LIMPAR();
        else if (evento->type() == QEvent::FocusOut)
            converterDataDaCaixa(app_.dialogs(), campo);
    }
    return QWidget::eventFilter(objeto, evento);
}

void movim::LIMPAR() {
    grid1->setCurrentIndex({});
    grid1->clear();
    grid1->setMaxRows(0);
    // Forgotten last, because taking the cursor away and emptying the grid can run linhaDeixada,
    // which sets a highlight again.
    destaque_.esquecer();
    Label1[0]->clear();
    Text1[0]->clear();
    Text1[1]->clear();
}

void movim::ler() {
    FiltroMovimentos f;
    // The last five characters hold the account number, as itensContasMovimento lays the items
    // out. "(Todas)" ends in 0, which listarMovimentos takes as no account filter.
    f.conta = valorInteiro(Combo1->currentText().right(5));
    f.credito = ssCheck1->isChecked();
    f.debito = ssCheck2->isChecked();
    grid1->setCurrentIndex({});
    grid1->clear();
    grid1->setMaxRows(0);
    destaque_.esquecer();
    // An empty end means a single day: the start text is copied, so the operator also sees the
    // period that was used.
    if (Text1[1]->text().trimmed().isEmpty()) Text1[1]->setText(Text1[0]->text());
    const std::optional<QDate> inicio = dataDigitada(Text1[0]->text());
    const std::optional<QDate> fim = dataDigitada(Text1[1]->text());
    // An invalid start lists nothing, as neither box does.
    if (!inicio || !fim || (!f.credito && !f.debito)) {
        grid1->setFocus();
        return;
    }
    f.inicio = *inicio;
    f.fim = *fim;
    std::vector<QStringList> linhas;
    {
        // The inner block ends the Ampulheta before the message box or the filling of the grid.
        Ampulheta ampulheta;
        linhas = listarMovimentos(app_.mercado(), f);
    }
    if (linhas.empty()) {
        app_.dialogs().message({QStringLiteral("SEM MOVIMENTO NO PERÍODO"),
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        grid1->setFocus();
        return;
    }
    {
        Progresso progresso(app_, qint64(linhas.size()));
        grid1->setMaxRows(int(linhas.size()));
        int r = 0;
        for (const QStringList& l : linhas) {
            // Grid rows count from 1, hence the increment before use.
            grid1->setRowTexts(++r, l);
            progresso.avancar();
        }
    }
    grid1->setFocus();
    grid1->setActiveCell(1, 1);
}

void movim::linhaDeixada(int linha) {
    // Row 0 or below highlights row 1 instead. The label is stricter: with a row outside the grid,
    // as when it has just been emptied, it keeps its text.
    destaque_.destacar(*grid1, linha > 0 ? linha : 1);
    if (linha < 1 || linha > grid1->maxRows()) return;
    // Each part is padded or cut to a fixed width, 11, 11 and 100 characters, which the label's
    // fixed font turns into aligned columns. Code "05" is followed by nine spaces.
    Label1[0]->setText(grid1->text(linha, 1).leftJustified(11, QLatin1Char(' '), true) +
                       grid1->text(linha, 2).leftJustified(11, QLatin1Char(' '), true) +
                       grid1->text(linha, 3).leftJustified(100, QLatin1Char(' '), true));
}

void movim::imprimirgrid() {
    ImpressaoGrade cfg = impressaoGrade(kJanelaMovim + QStringLiteral("/imprimirgrid"));
    cfg.selecao = ImpressaoGrade::Selecao::BlocoOuGrade;
    // Prints the grid as it stands, without querying again; the heading joins the window title and
    // today's date from the application clock.
    kv::imprimirgrid(app_, processos_, *grid1, cfg,
                     windowTitle() + QStringLiteral(" emitido em: ") +
                         dataNaTela(app_.clock().today()),
                     destino_);
}

} // namespace kv
