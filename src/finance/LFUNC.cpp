/*
 * Lists employees with their salary and amount due for a reference month, shows the two totals
 * below and prints both. listar checks the month in Text3, takes the option chosen, gets the rows
 * from listagemSalarios and fills grid1 and grid4. Clicking an option or entering a date field
 * empties both grids, so a list does not stay beside filters it was not made with. imprimir sends
 * what the grids hold and does not query again.
 */
#include "finance/LFUNC.h"

#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "finance/funcionarios.h"
#include "finance/receitas_despesas.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "startup/app.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

namespace kv {

namespace {

const QString kJanelaLfunc = QStringLiteral("LFUNC");
// Columns of grid1, counted from 1. They have to match the order of the titles in the constructor
// and of the values in listar.
constexpr int kColunaSalario = 4;
constexpr int kColunaReceber = 6;

} // namespace

// `processos` is kept as a reference and used at each print, so it has to outlive the window.
LFUNC::LFUNC(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaLfunc);
    setWindowTitle(QStringLiteral("Listagem de funcionários"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QHBoxLayout;
    layout->addLayout(filtros);
    auto* opcoes = new QGroupBox(this);
    auto* caixaOpcoes = new QHBoxLayout(opcoes);
    const char* const textos[] = {"&Em atividade", "&Não ativos", "T&odos"};
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = controle<QRadioButton>(this, QStringLiteral("Option1(%1)").arg(i),
                                                    QString::fromUtf8(textos[i]));
        caixaOpcoes->addWidget(Option1[size_t(i)]);
        // Connected to clicked, which setChecked does not emit. The setChecked(true) below
        // therefore does not reach esvaziar while grid1 and grid4 are still null.
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, &LFUNC::esvaziar);
    }
    Option1[0]->setChecked(true);
    filtros->addWidget(opcoes);
    Text3 = controle<QLineEdit>(this, QStringLiteral("Text3"));
    Text2 = controle<QLineEdit>(this, QStringLiteral("Text2"));
    Text2->setText(dataNaTela(app_.clock().today()));
    filtros->addWidget(new QLabel(QStringLiteral("Mês/Ano Ref."), this));
    filtros->addWidget(Text3);
    filtros->addWidget(new QLabel(QStringLiteral("Data :"), this));
    filtros->addWidget(Text2);
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Listar"));
    // Tab from the date comes here without listing: Enter then lists, as Space does.
    Command2->setAutoDefault(true);
    filtros->addWidget(Command2);
    for (QLineEdit* campo : {Text3, Text2})
        campo->installEventFilter(this);

    auto* aviso =
        controle<QLabel>(this, QStringLiteral("Label1(0)"),
                         QStringLiteral("&Para ordenar, clique no título da coluna desejada."));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("color: white; background-color: rgb(128, 0, 0)"));
    layout->addWidget(aviso);

    // Widths in characters of the window's font; the amount columns fit "99999.99".
    const int letra = fontMetrics().averageCharWidth();
    // The cast drops the fraction: with an average character of 7 pixels, 4.62 characters give 32
    // pixels and 10 give 70.
    auto largura = [letra](double caracteres) { return static_cast<int>(caracteres * letra); };
    grid1 = criarGrade(this, QStringLiteral("grid1"),
                       {QStringLiteral("Nº"), QStringLiteral("Nome"), QStringLiteral("Cargo"),
                        QStringLiteral("Salário"), QStringLiteral("Ativ"),
                        QStringLiteral("A receber"), QStringLiteral("Pg"), QStringLiteral("CC")},
                       0,
                       {largura(4.62), largura(31.62), largura(16.37), largura(10), largura(4),
                        largura(10), 0, 0});
    aviso->setBuddy(grid1);
    // Columns 7 and 8 are hidden but still exist, so listar supplies eight values for each row.
    grid1->setColHidden(7, true);
    grid1->setColHidden(8, true);
    for (int c : {kColunaSalario, kColunaReceber})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setEditable(false);
    layout->addWidget(grid1, 1);

    grid4 = criarGrade(this, QStringLiteral("grid4"),
                       {QStringLiteral("Salário"), QStringLiteral("A pagar")}, 1,
                       {largura(10), largura(10)});
    for (int c : {1, 2})
        grid4->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid4->setEditable(false);
    // Limits the totals to three default row heights, for example 90 pixels at 30 each, leaving
    // the spare height to grid1.
    grid4->setMaximumHeight(3 * grid4->verticalHeader()->defaultSectionSize());
    layout->addWidget(grid4);

    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    Command1[0] = controle<QPushButton>(this, QStringLiteral("Command1(0)"),
                                        QStringLiteral("&Imprimir listagem"));
    Command1[1] =
        controle<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("&Sair"));
    botoes->addStretch(1);
    for (QPushButton* b : Command1)
        botoes->addWidget(b);

    connect(Command2, &QPushButton::clicked, this, &LFUNC::listar);
    connect(Command1[0], &QPushButton::clicked, this, &LFUNC::imprimir);
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
    connect(grid1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*grid1, linha); });
    // The sort moves the rows, the highlight with them: it starts again on the cursor's row.
    connect(grid1, &Grid::headingClicked, this, [this](int) {
        grid1->clearColors();
        destaque_.esquecer();
        destaque_.destacar(*grid1, grid1->activeRow());
    });

    resize(760, 520);
}

// Watches the two fields without consuming anything: the event goes on to the base class, so they
// keep their normal focus behaviour. Entering either one empties the list, but only leaving Text2
// can start listar. Qt has already updated focusWidget() when FocusOut arrives, so it names the
// widget that receives the focus.
bool LFUNC::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Text2 || objeto == Text3) {
        if (evento->type() == QEvent::FocusIn) {
            esvaziar();
        } else if (evento->type() == QEvent::FocusOut && objeto == Text2) {
            // Leaving for "&Listar" lists once, by its click.
            if (focoDoOperador(evento) && QApplication::focusWidget() != Command2) listar();
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void LFUNC::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaLfunc);
    app_.windows().show(QStringLiteral("financ"));
}

// Drops the highlight together with the rows it belonged to. grid1 goes down to no rows, but grid4
// keeps one, because listar writes the totals to row 1 without setting the row count.
void LFUNC::esvaziar() {
    destaque_.esquecer();
    grid1->clearColors();
    grid1->clear();
    grid1->setMaxRows(0);
    grid4->clear();
    grid4->setMaxRows(1);
}

void LFUNC::listar() {
    if (Text3->text().trimmed().isEmpty()) {
        app_.dialogs().critical(QStringLiteral("Digite o mês e o ano de referência."),
                                QString::fromLatin1(kTituloPellaro));
        Text3->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The vouchers are those of the month typed, as the voucher window reads it.
    const std::optional<QDate> mes = mesDeReferencia(normalizarReferencia(Text3->text().trimmed()));
    // Text that gives no month stops here, before any query, with the focus back in the field to
    // be corrected.
    if (!mes) {
        app_.dialogs().critical(QStringLiteral("INFORME A REFERÊNCIA COMO MM/AAAA."),
                                QString::fromLatin1(kTituloPellaro));
        Text3->setFocus(Qt::OtherFocusReason);
        return;
    }
    // EmAtividade holds unless one of the other two options is checked.
    SituacaoFuncionarios situacao = SituacaoFuncionarios::EmAtividade;
    if (Option1[1]->isChecked()) situacao = SituacaoFuncionarios::NaoAtivos;
    if (Option1[2]->isChecked()) situacao = SituacaoFuncionarios::Todos;
    Ampulheta ampulheta;
    // Emptied before the query, so after an error the grids are blank instead of showing the
    // previous list.
    esvaziar();
    ListagemSalarios l;
    try {
        l = listagemSalarios(app_.mercado(), situacao, *mes);
    } catch (const std::exception& e) {
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") +
                                    QString::fromStdString(e.what()),
                                QString::fromLatin1(kTituloPellaro));
        return;
    }
    // The row count is set first, then `r` is raised before each write, as row 0 holds the titles:
    // three employees fill rows 1 to 3.
    grid1->setMaxRows(static_cast<int>(l.linhas.size()));
    int r = 0;
    for (const LinhaSalario& linha : l.linhas)
        grid1->setRowTexts(++r, {QString::number(linha.numero), linha.nome, linha.cargo,
                                 linha.salario.toString(),
                                 linha.ativo ? QStringLiteral("1") : QStringLiteral("0"),
                                 linha.aReceber.toString(), QString(), QStringLiteral("1")});
    grid4->setRowTexts(1, {l.total.toString(), l.aPagar.toString()});
}

// Borrows grid1 for the print by adding two rows: one as a gap, one for the totals. With 12
// employees row 13 is the gap and row 14 takes the salary total in column 4 and the amount to pay
// in column 6. Both are copied from grid4 as text, not added up again.
void LFUNC::imprimir() {
    const int linhas = grid1->maxRows();
    grid1->setMaxRows(linhas + 2);
    grid1->setText(linhas + 2, kColunaSalario, grid4->text(1, 1));
    grid1->setText(linhas + 2, kColunaReceber, grid4->text(1, 2));
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("LFUNC/imprimirgrid"));
    // "CC" serves only the receipts, never the print.
    cfg.colunas_omitidas = 1;
    const QString titulo =
        windowTitle().trimmed() + QStringLiteral("/Salários-Vales  Ref.") + Text3->text();
    // Errors are caught here so that the clean-up below runs after a failed print too.
    try {
        imprimirgrid(app_, processos_, *grid1, cfg, titulo, destino_);
    } catch (const std::exception& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") +
                                    QString::fromStdString(e.what()),
                                QString::fromLatin1(kTituloPellaro));
    }
    // The totals line belongs to the print only; emptied first, as the grid keeps the cells of
    // rows beyond its count.
    for (int c = 1; c <= grid1->maxCols(); ++c)
        grid1->setText(linhas + 2, c, QString());
    // Back to the employees alone. Without it, a second print would count the totals row as an
    // employee and add two more rows after it.
    grid1->setMaxRows(linhas);
}

} // namespace kv
