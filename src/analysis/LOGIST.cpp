/*
 * Builds a three-tab window that lists product entries and exits over a period and derives stock
 * figures from them. A search reads the filter fields, fills grid1 and grid2, then takes the
 * totals back from the grids' last rows to work out consumption and turnover. The minimum and
 * safety stocks are computed later, from the text of one of those labels, when the second tab
 * opens or a day count is typed. Grid cells and labels are therefore the shared state: grids must
 * be filled before the figures, and figures before the stocks. Printing and the invoice viewer
 * read them too.
 */
#include "analysis/LOGIST.h"

#include "analysis/logistica.h"
#include "analysis/movimento_dados.h"
#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "common/ver_nota.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/fonte_fixa.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

namespace kv {

namespace {

// Serves as the object name and as the key closeEvent unloads by, so both uses have to keep the
// same text.
const QString kJanelaLogist = QStringLiteral("LOGIST");
const QString kAvisoOrdenarLogist =
    QStringLiteral("Para ordenar, clique no título da coluna desejada.");
// The day boxes' captions, named when what is typed in them does not read.
constexpr char kRotuloPrazoEntrega[] = "Prazo de Entrega (em dias)";
constexpr char kRotuloTempoAtraso[] = "Tempo de Atraso (em dias)";

// Captions are UTF-8 literals with accented letters, hence fromUtf8. The parent widget owns the
// label.
QLabel* rotulo(QWidget* pai, const char* texto) {
    return new QLabel(QString::fromUtf8(texto), pai);
}

// A label for a computed figure; the minimum width keeps its place in the layout while it is still
// empty.
QLabel* valor(QWidget* pai, const QString& nome) {
    auto* l = controle<QLabel>(pai, nome);
    l->setMinimumWidth(80);
    return l;
}

} // namespace

// Loads the products first because Combo1 is filled from them, then builds the tabs and connects
// the signals last, so that filling the controls runs none of the connected handlers. The child
// widgets belong to their Qt parents and go with the window.
LOGIST::LOGIST(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaLogist);
    setWindowTitle(QStringLiteral("Movimentação de Produtos (Logística)"));

    // Set before the query so that a failed read still leaves one entry: the list is replaced only
    // when produtosLogistica returns, and index 0 of Combo1 exists either way.
    produtos_ = {kTodosLogistica};
    try {
        Ampulheta ampulheta;
        Database& db = app_.mercado();
        // The count is queried first because the progress display needs its total; the callback
        // then moves it on while the list is read. Progresso and Ampulheta live inside the try
        // block, so both are gone before the error dialog opens.
        Progresso progresso(app_, contarProdutosLogistica(db));
        produtos_ = produtosLogistica(db, [&progresso] { progresso.avancar(); });
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                QString::fromLatin1(kTituloPellaro));
    }

    auto* layout = new QVBoxLayout(this);
    SSTab1 = controle<QTabWidget>(this, QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1, 1);

    // "Pesquisa".
    auto* pesquisa = new QWidget(SSTab1);
    auto* lp = new QVBoxLayout(pesquisa);
    // Slots 2, 3 and 4 of Text1 stay null, so code that indexes the array has to use one of these
    // three or test the pointer.
    for (int i : {0, 1, 5}) {
        Text1[size_t(i)] = controle<QLineEdit>(pesquisa, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
    }
    Combo1 = controle<QComboBox>(pesquisa, QStringLiteral("Combo1"));
    Combo1->setFont(fonteFixa());
    Combo1->addItems(produtos_);
    Combo1->setCurrentIndex(0);
    Text3 = controle<QLineEdit>(pesquisa, QStringLiteral("Text3"));
    Check1 = controle<QCheckBox>(pesquisa, QStringLiteral("Check1"),
                                 QStringLiteral("Agrupar somente um ítem de cada."));
    Check4[0] =
        controle<QCheckBox>(pesquisa, QStringLiteral("Check4(0)"), QStringLiteral("Entre lojas"));
    Check4[1] = controle<QCheckBox>(pesquisa, QStringLiteral("Check4(1)"),
                                    QStringLiteral("Pelos check-outs"));
    Calendar1 = controle<QCalendarWidget>(pesquisa, QStringLiteral("Calendar1"));

    auto* filtros = new QGridLayout;
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(Text1[0]);
    periodo->addWidget(rotulo(pesquisa, "até"));
    periodo->addWidget(Text1[1]);
    periodo->addStretch(1);
    filtros->addWidget(rotulo(pesquisa, "Período de:........."), 0, 0);
    filtros->addLayout(periodo, 0, 1);
    filtros->addWidget(rotulo(pesquisa, "Produto............."), 1, 0);
    filtros->addWidget(Combo1, 1, 1);
    filtros->addWidget(rotulo(pesquisa, "Descrição"), 2, 0);
    filtros->addWidget(Text3, 2, 1);
    filtros->addWidget(rotulo(pesquisa, "Origem/Motivo.........."), 3, 0);
    filtros->addWidget(Text1[5], 3, 1);
    filtros->addWidget(Check1, 4, 1);
    auto* nasSaidas = new QHBoxLayout;
    nasSaidas->addWidget(Check4[0]);
    nasSaidas->addWidget(Check4[1]);
    nasSaidas->addStretch(1);
    filtros->addWidget(rotulo(pesquisa, "Nas saídas:......."), 5, 0);
    filtros->addLayout(nasSaidas, 5, 1);
    filtros->addWidget(rotulo(pesquisa, "Essencial para que a logística seja acionada. Basta "
                                        "selecionar um produto para pesquisar."),
                       6, 0, 1, 2);
    // Spans the seven filter rows, 0 to 6, beside the fields; another row below them needs a
    // larger span here.
    filtros->addWidget(Calendar1, 0, 2, 7, 1);
    lp->addLayout(filtros);

    // Later reads count these columns from 1: remontar takes the invoice from columns 2 to 4 and
    // calcularFiguras the total quantity from column 7. Moving a column means changing those
    // reads.
    grid1 = criarGrade(
        pesquisa, QStringLiteral("grid1"),
        {QStringLiteral("Data"), QStringLiteral("Origem/Motivo"), QStringLiteral("Nt.Fiscal"),
         QStringLiteral("Série"), QStringLiteral("Código"), QStringLiteral("Descrição Produto"),
         QStringLiteral("Quant."), QStringLiteral("P.Custo"), QStringLiteral("P.Venda")});
    // calcularFiguras reads the date from column 1 and the quantity from column 4, so this order
    // is tied to that code.
    grid2 = criarGrade(pesquisa, QStringLiteral("grid2"),
                       {QStringLiteral("Data"), QStringLiteral("Código"),
                        QStringLiteral("Descrição"), QStringLiteral("Quant."),
                        QStringLiteral("P.Venda"), QStringLiteral("Origem/Motivo")});
    auto* grades = new QHBoxLayout;
    for (auto [g, titulo, nota] :
         {std::tuple{grid1, "ENTRADAS",
                     "Duplo clique na linha desejada para refazer a nota fiscal"},
          std::tuple{grid2, "SAÍDAS", ""}}) {
        // The cells stay read-only because the invoice opened by a double click is identified by
        // the text in its row.
        g->setEditable(false);
        auto* coluna = new QVBoxLayout;
        coluna->addWidget(rotulo(pesquisa, titulo));
        coluna->addWidget(new QLabel(kAvisoOrdenarLogist, pesquisa));
        coluna->addWidget(g, 1);
        if (*nota) coluna->addWidget(rotulo(pesquisa, nota));
        grades->addLayout(coluna, 1);
    }
    lp->addLayout(grades, 1);

    Command2 =
        controle<QPushButton>(pesquisa, QStringLiteral("Command2"), QStringLiteral("&Pesquisar"));
    Command1 =
        controle<QPushButton>(pesquisa, QStringLiteral("Command1"), QStringLiteral("&Imprimir"));
    Command1->setToolTip(QStringLiteral("Impressão de toda a tabela"));
    Command3 = controle<QPushButton>(pesquisa, QStringLiteral("Command3"), QStringLiteral("&Sair"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QPushButton* b : {Command2, Command1, Command3})
        botoes->addWidget(b);
    lp->addLayout(botoes);
    SSTab1->addTab(pesquisa, QStringLiteral("Pesquisa"));

    // "Logística".
    auto* logistica = new QWidget(SSTab1);
    auto* ll = new QVBoxLayout(logistica);
    ll->addWidget(
        rotulo(logistica, "Funciona quando selecionamos somente um produto na pesquisa:"));

    auto* relativo =
        new QGroupBox(QStringLiteral("Relativo aos parâmetros abaixo definidos."), logistica);
    for (int i = 0; i < 4; ++i)
        Label4[size_t(i)] = valor(relativo, QStringLiteral("Label4(%1)").arg(i));
    auto* lr = new QGridLayout(relativo);
    lr->addWidget(rotulo(relativo, "Período:"), 0, 0);
    lr->addWidget(Label4[0], 0, 1);
    lr->addWidget(rotulo(relativo, "até"), 0, 2);
    lr->addWidget(Label4[1], 0, 3);
    lr->addWidget(rotulo(relativo, "Produto:"), 1, 0);
    // Label4 is not laid out in index order: slot 3 is the product and sits above slot 2, the
    // reason.
    lr->addWidget(Label4[3], 1, 1, 1, 3);
    lr->addWidget(rotulo(relativo, "Origem/Motivo:"), 2, 0);
    lr->addWidget(Label4[2], 2, 1, 1, 3);
    ll->addWidget(relativo);

    auto* minimo = new QGroupBox(QStringLiteral("Estoque Mínimo"), logistica);
    consumo_medio_mensal = valor(minimo, QStringLiteral("consumo_medio_mensal"));
    prazo_de_entrega_em_dias =
        controle<QLineEdit>(minimo, QStringLiteral("prazo_de_entrega_em_dias"));
    estoque_minimo = valor(minimo, QStringLiteral("estoque_minimo"));
    auto* lm = new QGridLayout(minimo);
    lm->addWidget(rotulo(minimo, "Consumo Médio Mensal = "), 0, 0);
    lm->addWidget(consumo_medio_mensal, 0, 1);
    lm->addWidget(rotulo(minimo, kRotuloPrazoEntrega), 1, 0);
    lm->addWidget(prazo_de_entrega_em_dias, 1, 1);
    lm->addWidget(rotulo(minimo, "Estoque Mínimo:"), 2, 0);
    lm->addWidget(estoque_minimo, 2, 1);

    auto* seguranca = new QGroupBox(QStringLiteral("Estoque de Segurança"), logistica);
    prazo_de_atrazo_em_dias =
        controle<QLineEdit>(seguranca, QStringLiteral("prazo_de_atrazo_em_dias"));
    estoque_de_seguranca = valor(seguranca, QStringLiteral("estoque_de_seguranca"));
    auto* ls = new QGridLayout(seguranca);
    ls->addWidget(rotulo(seguranca, kRotuloTempoAtraso), 0, 0);
    ls->addWidget(prazo_de_atrazo_em_dias, 0, 1);
    ls->addWidget(rotulo(seguranca, "Estoque de Segurança:"), 1, 0);
    ls->addWidget(estoque_de_seguranca, 1, 1);

    auto* giro = new QGroupBox(QStringLiteral("Giro de Estoque"), logistica);
    consumo_medio_no_periodo = valor(giro, QStringLiteral("consumo_medio_no_periodo"));
    estoque_medio_mensal = valor(giro, QStringLiteral("estoque_medio_mensal"));
    giro_do_produto = valor(giro, QStringLiteral("giro_do_produto"));
    totaldoconsumonoperiodo = valor(giro, QStringLiteral("totaldoconsumonoperiodo"));
    numero_de_dias = valor(giro, QStringLiteral("numero_de_dias"));
    tempo_de_duracao = valor(giro, QStringLiteral("tempo_de_duracao"));
    auto* lg = new QGridLayout(giro);
    int linha = 0;
    for (auto [texto, campo] : {std::pair{"Cons. Médio Período:", consumo_medio_no_periodo},
                                std::pair{"Estoque Médio Mensal:", estoque_medio_mensal},
                                std::pair{"Giro do Produto:", giro_do_produto},
                                std::pair{"Total do Consumo:", totaldoconsumonoperiodo},
                                std::pair{"Número de Dias de Cons.:", numero_de_dias},
                                std::pair{"Tempo de Duração Est.:", tempo_de_duracao}}) {
        lg->addWidget(rotulo(giro, texto), linha, 0);
        // The row number advances only after the value is placed, so that caption and value share
        // a row.
        lg->addWidget(campo, linha++, 1);
    }

    auto* quadros = new QHBoxLayout;
    auto* estoques = new QVBoxLayout;
    estoques->addWidget(minimo);
    estoques->addWidget(seguranca);
    quadros->addLayout(estoques);
    quadros->addWidget(giro);
    ll->addLayout(quadros);
    ll->addStretch(1);
    Command4 =
        controle<QPushButton>(logistica, QStringLiteral("Command4"), QStringLiteral("&Sair"));
    auto* botoesL = new QHBoxLayout;
    botoesL->addStretch(1);
    botoesL->addWidget(Command4);
    ll->addLayout(botoesL);
    // The second tab added, so its index is 1, the value the currentChanged handler tests. A tab
    // inserted before it would need that test changed.
    SSTab1->addTab(logistica, QStringLiteral("Logística"));

    // "Tab 2".
    auto* tab2 = new QWidget(SSTab1);
    auto* l2 = new QVBoxLayout(tab2);
    Label8 = controle<QLabel>(tab2, QStringLiteral("Label8"));
    l2->addWidget(Label8);
    l2->addStretch(1);
    SSTab1->addTab(tab2, QStringLiteral("Tab 2"));

    Calendar1->setSelectedDate(app_.clock().today());

    connect(Command2, &QPushButton::clicked, this, &LOGIST::pesquisar);
    connect(Command1, &QPushButton::clicked, this, &LOGIST::imprimirgrid1);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    // Writes into the Text1 field that last had the focus, as noted by eventFilter; before any of
    // them has had it, that is Text1(0).
    connect(Calendar1, &QCalendarWidget::clicked, this, [this](QDate dia) {
        if (QLineEdit* campo = Text1[size_t(indice_calendario_)])
            campo->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
    });
    // The index found in produtos_ is used on Combo1 directly, which works because the box was
    // filled from that list in the same order. A negative index means no match and leaves the
    // current choice alone.
    connect(Text3, &QLineEdit::textChanged, this, [this](const QString& texto) {
        const int i = procurarEntradaLogistica(produtos_, texto);
        if (i >= 0) Combo1->setCurrentIndex(i);
    });
    // A search changes the monthly consumption without recomputing the stocks. The search button
    // sits on the first tab, so the user passes through this handler before seeing them.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 1) calcularEstoques();
    });
    connect(prazo_de_entrega_em_dias, &QLineEdit::textChanged, this, &LOGIST::calcularEstoques);
    connect(prazo_de_atrazo_em_dias, &QLineEdit::textChanged, this, &LOGIST::calcularEstoques);
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int r, int) { remontar(r); });
    // The pairs hold pointers and the lambdas copy them, so they stay good after the loop ends.
    // Each grid has its own highlight, because the cursor rows move independently.
    for (auto [g, destaque] : {std::pair{grid1, &destaque1_}, std::pair{grid2, &destaque2_}}) {
        connect(g, &Grid::currentRowChanged, this,
                [g, destaque](int r, int) { destaque->destacar(*g, r); });
        // The sort takes the colours away with the rows.
        connect(g, &Grid::headingClicked, this, [destaque](int) { destaque->esquecer(); });
    }
}

// Watches the three fields for focus changes and returns the base result, so the fields still
// handle the events themselves. Focus entering a field makes it the calendar's target; moving on
// to a widget outside these three leaves the target as it was, which is how a click in the
// calendar finds its field.
bool LOGIST::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i : {0, 1, 5}) {
        QLineEdit* campo = Text1[size_t(i)];
        if (objeto != campo) continue;
        if (evento->type() == QEvent::FocusIn) indice_calendario_ = i;
        // The period's fields keep a typed date in its full form; what is no date is emptied,
        // and an empty field stays empty.
        if (evento->type() == QEvent::FocusOut && i <= 1) {
            if (!campo->text().trimmed().isEmpty()) converterDataDaCaixa(app_.dialogs(), campo);
            indice_calendario_ = i;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Runs one search from start to end. Grids and highlights are cleared before the period is
// checked, so a rejected period leaves both lists empty and no query is made.
void LOGIST::pesquisar() {
    grid1->clear();
    grid1->setMaxRows(0);
    grid2->clear();
    grid2->setMaxRows(0);
    destaque1_.esquecer();
    destaque2_.esquecer();

    FiltroLogistica f;
    if (!periodoDigitado(app_.dialogs(), *Text1[0], *Text1[1], f.de, f.ate)) return;
    // The product code is cut out of the chosen entry's text, so the layout of the entries and
    // this parser have to agree.
    f.produto = codigoDaEntradaLogistica(Combo1->currentText());
    f.motivo = Text1[5]->text().trimmed();
    f.juntar = Check1->isChecked();

    // Declared outside the try block because the steps after it need the list in every case. With
    // the checkout box unticked or a failed read it is simply empty.
    std::vector<QStringList> saidas;
    try {
        Ampulheta ampulheta;
        // The entries go into grid1 before the exits are read, so a failure in the second read
        // leaves the entries listed. After the error dialog the method carries on with what it
        // has.
        grid1->preencher(entradasLogistica(app_.mercado(), f));
        // Both grids were emptied: "Entre lojas" lists nothing of its own, so the checkout
        // exits are all grid2 holds.
        if (Check4[1]->isChecked()) saidas = saidasCheckouts(app_.paths(), f);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                QString::fromLatin1(kTituloPellaro));
    }
    // Has to come before the fill: calcularFiguras expects the total quantity in grid2's last row.
    recalculosaida(saidas);
    grid2->preencher(saidas);
    // A heading click sorts the rows above each grid's empty row and totals row.
    grid1->setLinhasFixasNoFim(grid1->maxRows() > 0 ? 2 : 0);
    // Not conditional as for grid1, because recalculosaida has worked on the exits of each search
    // that gets this far, even when there were none.
    grid2->setLinhasFixasNoFim(2);

    // Copies the parameters of this search out of the fields, which can be edited afterwards.
    Label4[0]->setText(Text1[0]->text());
    Label4[1]->setText(Text1[1]->text());
    Label4[2]->setText(f.motivo);
    Label4[3]->setText(Combo1->currentText());
    // Comes last because it reads the totals out of the filled grids.
    calcularFiguras();
}

// Works from the text in the grids, not from the query results: valorNumerico turns the totals
// back into numbers, and figurasLogistica returns the finished texts for the labels.
void LOGIST::calcularFiguras() {
    // The totals row is the last one, so maxRows is also its row number. A grid1 without rows has
    // no such row and counts as 0.
    const double entradas =
        grid1->maxRows() > 0 ? valorNumerico(grid1->text(grid1->maxRows(), 7)) : 0;
    const double consumo = valorNumerico(grid2->text(grid2->maxRows(), 4));
    std::vector<QStringList> saidas;
    // Stops two rows short of the end to leave out the empty row and the totals row: with 5 rows
    // it reads 1 to 3, with 2 rows none. Grid columns count from 1 and list positions from 0, so
    // the date in column 1 goes to position 0 and the quantity in column 4 to position 3.
    for (int r = 1; r <= grid2->maxRows() - 2; ++r)
        saidas.push_back({grid2->text(r, 1), {}, {}, grid2->text(r, 4)});
    const FigurasLogistica fig = figurasLogistica(entradas, consumo, diasComSaidas(saidas));
    estoque_medio_mensal->setText(fig.estoque_medio_mensal);
    totaldoconsumonoperiodo->setText(fig.totaldoconsumonoperiodo);
    numero_de_dias->setText(fig.numero_de_dias);
    // calcularEstoques reads this label back, so its text is input as well as display.
    consumo_medio_mensal->setText(fig.consumo_medio_mensal);
    consumo_medio_no_periodo->setText(fig.consumo_medio_no_periodo);
    giro_do_produto->setText(fig.giro_do_produto);
    tempo_de_duracao->setText(fig.tempo_de_duracao);
}

// Both stocks come from the same calculation on the same monthly consumption; only the number of
// days differs, the delivery time for one and the delay for the other. It runs on each change to
// either field, so half-typed numbers pass through here as well.
void LOGIST::calcularEstoques() {
    estoque_minimo->setText(estoquePorPrazo(consumo_medio_mensal->text(),
                                            prazo_de_entrega_em_dias->text(),
                                            QString::fromUtf8(kRotuloPrazoEntrega)));
    estoque_de_seguranca->setText(estoquePorPrazo(consumo_medio_mensal->text(),
                                                  prazo_de_atrazo_em_dias->text(),
                                                  QString::fromUtf8(kRotuloTempoAtraso)));
}

// Row 0 holds the headings, so only rows from 1 to maxRows are taken. The invoice is read from the
// cells as they now stand, so a sort needs no separate list kept in step.
void LOGIST::remontar(int linha) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    // The empty row and the totals row name no invoice, nor does a team count's line.
    if (grid1->text(linha, 2).isEmpty() && grid1->text(linha, 3).isEmpty()) return;
    // A team count is recognised by the text in column 2, so it passes the check for empty cells
    // above and needs this test of its own.
    if (linhaDeContagem(grid1->text(linha, 2))) return;
    verNota(app_, {grid1->text(linha, 2), grid1->text(linha, 3), grid1->text(linha, 4), {}});
}

void LOGIST::imprimirgrid1() {
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("LOGIST/imprimirgrid1"));
    cfg.nome_trabalho = QStringLiteral("Imprimindo");
    // The period the grids were listed for, not the boxes as retyped since.
    const QString periodo = Label4[0]->text() + QStringLiteral(" até ") + Label4[1]->text();
    // A destination set by the caller wins; otherwise the current printer is looked up at the
    // moment of printing.
    const QString destino = destino_.isEmpty() ? app_.impressoras().atual() : destino_;
    QString destinoSaidas = destino;
    // The last four characters are cut whatever their case: "rel.PDF" has 7, so the first 3 are
    // kept and the exits go to "rel-saidas.pdf". Without a second name both printouts would be
    // written to one path. A printer's name is used unchanged for both.
    if (destino.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        destinoSaidas = destino.left(destino.size() - 4) + QStringLiteral("-saidas.pdf");
    // A false result from the entries' printout ends the method, so the exits are not printed on
    // their own.
    if (!imprimirgrid(app_, processos_, *grid1, cfg, QStringLiteral("Entradas de ") + periodo,
                      destino))
        return;
    imprimirgrid(app_, processos_, *grid2, cfg, QStringLiteral("Saídas de ") + periodo,
                 destinoSaidas);
}

// The stock window is shown before this one is unloaded. The unload stays last, so that nothing
// here touches the window after it.
void LOGIST::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaLogist);
}

} // namespace kv
