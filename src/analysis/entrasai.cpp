/*
 * Builds the window with the Entradas and Saídas tabs and connects its filters, grids, printing
 * and two writing commands. Each listing checks the typed period, packs the boxes into a filter,
 * runs a query and fills grid1 or grid2; the title is kept at that moment for the printout. The
 * stock rebuild reads its lines back from grid1 and the rewrite of a day reads them from grid2, so
 * column positions and the rows without a code are part of the contract between listing and
 * writing. The event filter and the tab handler share indice_calendario_, which tells a clicked
 * calendar day which box to fill.
 */
#include "analysis/entrasai.h"

#include "analysis/movimento_dados.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// The same name serves as the object name and as the key closeEvent unloads the window by, so the
// two must stay equal.
const QString kJanelaEntrasai = QStringLiteral("entrasai");
const QColor kAmarelo(255, 255, 0);
const QColor kBranco(255, 255, 255);
const QString kAvisoOrdenarEntrasai =
    QStringLiteral("Para ordenar, clique no título da coluna desejada.");

// The first entry starts selected. For the suppliers, listarEntradas reads index 0 as no filter,
// so the entry for all of them has to come first.
QComboBox* lista(QWidget* pai, const QString& nome, const QStringList& entradas) {
    auto* c = controle<QComboBox>(pai, nome);
    c->setFont(fonteFixa());
    c->addItems(entradas);
    c->setCurrentIndex(0);
    return c;
}

// The titles fix the number of columns and occupy row 0, so data rows start at 1. Cell columns
// count from 1 too: in grid1 the fifth title, Código, is read back as column 5.
Grid* grade(QWidget* pai, const QString& nome, const QStringList& titulos) {
    Grid* g = controle<Grid>(pai, nome);
    g->setMaxCols(int(titulos.size()));
    g->setRowTexts(0, titulos);
    g->setFont(fonteFixa());
    return g;
}

} // namespace

entrasai::entrasai(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaEntrasai);
    setWindowTitle(QStringLiteral("Movimentação de Produtos"));
    const QString pellaro = QString::fromLatin1(kTituloPellaro);

    // These one-entry lists are what the combos show if loading fails. The three loads run in
    // order, so an error in the second keeps the products already read and leaves groups and
    // suppliers at their single entry; the window still opens.
    QStringList produtos{kTodosMovimento}, grupos{kTodosMovimento},
        fornecedores{kTodosFornecedores};
    {
        Ampulheta ampulheta;
        try {
            Database& db = app_.mercado();
            produtos = entradasProdutosMovimento(db);
            grupos = gruposMovimento(db);
            fornecedores = fornecedoresMovimento(db);
        } catch (const DbError& e) {
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), pellaro);
        }
    }

    // The boxes belong to the window at first; they move to their tab's page when the layouts
    // holding them are attached to that page's layout.
    for (int i = 0; i < 6; ++i)
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
    for (int i = 0; i < 6; ++i)
        Text1[size_t(i)]->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    SSTab1 = controle<QTabWidget>(this, QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1, 1);

    // Entries.
    auto* entradas = new QWidget(SSTab1);
    auto* le = new QVBoxLayout(entradas);
    auto* filtrosE = new QGridLayout;
    Combo1 = lista(entradas, QStringLiteral("Combo1"), produtos);
    Text2 = controle<QLineEdit>(entradas, QStringLiteral("Text2"));
    Combo3 = lista(entradas, QStringLiteral("Combo3"), fornecedores);
    Combo5 = lista(entradas, QStringLiteral("Combo5"), grupos);
    Calendar1 = controle<QCalendarWidget>(entradas, QStringLiteral("Calendar1"));
    auto* periodoE = new QHBoxLayout;
    periodoE->addWidget(new QLabel(QStringLiteral("Período de "), entradas));
    periodoE->addWidget(Text1[0]);
    periodoE->addWidget(new QLabel(QStringLiteral("até"), entradas));
    periodoE->addWidget(Text1[1]);
    periodoE->addStretch(1);
    filtrosE->addLayout(periodoE, 0, 0, 1, 2);
    const auto rotulo = [](QWidget* pai, const char* texto) {
        return new QLabel(QString::fromUtf8(texto), pai);
    };
    filtrosE->addWidget(rotulo(entradas, "Produto................"), 1, 0);
    filtrosE->addWidget(Combo1, 1, 1);
    filtrosE->addWidget(rotulo(entradas, "Descrição............"), 2, 0);
    filtrosE->addWidget(Text2, 2, 1);
    filtrosE->addWidget(rotulo(entradas, "Fornecedor........."), 3, 0);
    filtrosE->addWidget(Combo3, 3, 1);
    filtrosE->addWidget(rotulo(entradas, "Grupo"), 4, 0);
    filtrosE->addWidget(Combo5, 4, 1);
    filtrosE->addWidget(rotulo(entradas, "Origem/Motivo.........."), 5, 0);
    filtrosE->addWidget(Text1[5], 5, 1);
    filtrosE->addWidget(Calendar1, 0, 2, 6, 1);
    le->addLayout(filtrosE);
    le->addWidget(new QLabel(kAvisoOrdenarEntrasai, entradas));
    grid1 = grade(entradas, QStringLiteral("grid1"),
                  {QStringLiteral("Data"), QStringLiteral("Origem/Motivo"),
                   QStringLiteral("Nt.Fiscal"), QStringLiteral("Série"), QStringLiteral("Código"),
                   QStringLiteral("Descrição Produto"), QStringLiteral("Quant."),
                   QStringLiteral("P.Custo"), QStringLiteral("P.Venda"), QStringLiteral("% lucro"),
                   QStringLiteral("TT.Custo"), QStringLiteral("TT.Venda")});
    // The empty row and the three totals rows stay last, under whatever is sorted.
    grid1->setLinhasFixasNoFim(4);
    le->addWidget(grid1, 1);
    auto* botoesE = new QHBoxLayout;
    Command2 =
        controle<QPushButton>(entradas, QStringLiteral("Command2"), QStringLiteral("&Listar"));
    Command1 =
        controle<QPushButton>(entradas, QStringLiteral("Command1"), QStringLiteral("&Imprimir"));
    Command6 = controle<QPushButton>(entradas, QStringLiteral("Command6"),
                                     QStringLiteral("Repor as quantidades ao estoque"));
    Command5 = controle<QPushButton>(entradas, QStringLiteral("Command5"), QStringLiteral("&Sair"));
    for (QPushButton* b : {Command2, Command1, Command6, Command5})
        botoesE->addWidget(b);
    le->addLayout(botoesE);
    SSTab1->addTab(entradas, QStringLiteral("Entradas"));

    // Exits.
    auto* saidas = new QWidget(SSTab1);
    auto* ls = new QVBoxLayout(saidas);
    auto* filtrosS = new QGridLayout;
    // Both product lists show the same entries: one model serves them.
    Combo4 = controle<QComboBox>(saidas, QStringLiteral("Combo4"));
    // Sharing the model avoids filling the product list twice, while each combo keeps its own
    // current entry. Combo1 owns the model, so it must exist before this point, and entries added
    // or removed through either combo change both.
    Combo4->setFont(Combo1->font());
    Combo4->setModel(Combo1->model());
    Combo4->setCurrentIndex(0);
    Text3 = controle<QLineEdit>(saidas, QStringLiteral("Text3"));
    Combo2 = lista(saidas, QStringLiteral("Combo2"), grupos);
    Check1 = controle<QCheckBox>(saidas, QStringLiteral("Check1"),
                                 QStringLiteral("Agrupar somente um ítem de cada."));
    Calendar2 = controle<QCalendarWidget>(saidas, QStringLiteral("Calendar2"));
    Image1 = controle<QLabel>(saidas, QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardPixmap(QStyle::SP_FileDialogContentsView));
    // QLabel has no double-click signal, so the event filter catches the double click and starts
    // reescreverDia.
    Image1->installEventFilter(this);
    auto* periodoS = new QHBoxLayout;
    periodoS->addWidget(new QLabel(QStringLiteral("Período de "), saidas));
    periodoS->addWidget(Text1[2]);
    periodoS->addWidget(new QLabel(QStringLiteral("até"), saidas));
    periodoS->addWidget(Text1[3]);
    periodoS->addStretch(1);
    periodoS->addWidget(Image1);
    filtrosS->addLayout(periodoS, 0, 0, 1, 2);
    filtrosS->addWidget(rotulo(saidas, "Produto.................."), 1, 0);
    filtrosS->addWidget(Combo4, 1, 1);
    filtrosS->addWidget(rotulo(saidas, "Descrição................"), 2, 0);
    filtrosS->addWidget(Text3, 2, 1);
    filtrosS->addWidget(rotulo(saidas, "Grupo...................."), 3, 0);
    filtrosS->addWidget(Combo2, 3, 1);
    filtrosS->addWidget(rotulo(saidas, "Origem/Motivo.........."), 4, 0);
    filtrosS->addWidget(Text1[4], 4, 1);
    filtrosS->addWidget(Check1, 5, 1);
    filtrosS->addWidget(Calendar2, 0, 2, 6, 1);
    ls->addLayout(filtrosS);
    ls->addWidget(new QLabel(kAvisoOrdenarEntrasai, saidas));
    grid2 =
        grade(saidas, QStringLiteral("grid2"),
              {QStringLiteral("Data"), QStringLiteral("Código"), QStringLiteral("Descrição"),
               QStringLiteral("Qt.Atual"), QStringLiteral("Quantidade"), QStringLiteral("Preço"),
               QStringLiteral("Origem/Motivo"), QStringLiteral("Grupo")});
    // The empty row and the totals row of a line-by-line listing stay last (listarSaidas).
    ls->addWidget(grid2, 1);
    auto* botoesS = new QHBoxLayout;
    Command4 = controle<QPushButton>(saidas, QStringLiteral("Command4"), QStringLiteral("Lis&tar"));
    Command3 =
        controle<QPushButton>(saidas, QStringLiteral("Command3"), QStringLiteral("Im&primir"));
    botoesS->addStretch(1);
    botoesS->addWidget(Command4);
    botoesS->addWidget(Command3);
    ls->addLayout(botoesS);
    SSTab1->addTab(saidas, QStringLiteral("Saídas"));

    // Selecting a date from code does not emit clicked, so the period boxes stay empty here; they
    // are filled by typing, by a calendar click or when the focus leaves them.
    const QDate hoje = app_.clock().today();
    Calendar1->setSelectedDate(hoje);
    Calendar2->setSelectedDate(hoje);
    // The rebuild can zero the whole catalogue: managers only.
    Command6->setEnabled(app_.state.nivel_operador == 2);

    connect(Command2, &QPushButton::clicked, this, &entrasai::listarEntradas);
    connect(Command1, &QPushButton::clicked, this, &entrasai::imprimirgrid1);
    connect(Command6, &QPushButton::clicked, this, &entrasai::reporEstoque);
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);
    connect(Command4, &QPushButton::clicked, this, &entrasai::listarSaidas);
    connect(Command3, &QPushButton::clicked, this, &entrasai::imprimirgrid2);
    // Neither calendar is tied to a box: the clicked day goes to the one indice_calendario_ points
    // at.
    for (QCalendarWidget* c : {Calendar1, Calendar2})
        connect(c, &QCalendarWidget::clicked, this, [this](QDate dia) {
            Text1[size_t(indice_calendario_)]->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
        });
    // The search runs on each change of the text, so the selection follows the typing. It selects
    // an entry only and lists nothing.
    connect(Text2, &QLineEdit::textChanged, this,
            [this](const QString& t) { procurar(Combo1, t); });
    connect(Text3, &QLineEdit::textChanged, this,
            [this](const QString& t) { procurar(Combo4, t); });
    // Connected after both tabs are added, because adding the first tab already emits
    // currentChanged. The index is set after setFocus since the box losing the focus writes its
    // own number there in eventFilter. Going to Saídas (tab 1) gives box 2, the start of the
    // exits' period; going back gives box 0.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int aba) {
        const int campo = aba == 1 ? 2 : 0;
        Text1[size_t(campo)]->setFocus();
        indice_calendario_ = campo;
    });
    connect(grid2, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaqueSaida_.destacar(*grid2, linha); });
}

// Only the double click on Image1 is consumed. Focus events are observed and passed on, because
// the line edits still need them for their cursor and selection.
bool entrasai::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Image1 && evento->type() == QEvent::MouseButtonDblClick) {
        reescreverDia();
        return true;
    }
    for (int i = 0; i < 6; ++i) {
        if (objeto != Text1[size_t(i)]) continue;
        // This holds for all six boxes, while the date handling below stops at box 3: boxes 4 and
        // 5 hold free text that must not be converted.
        if (evento->type() == QEvent::FocusIn) indice_calendario_ = i;
        // A date field left empty takes today; whatever is no date is emptied.
        if (evento->type() == QEvent::FocusOut && i <= 3) {
            QLineEdit* campo = Text1[size_t(i)];
            // Today is filled in before the conversion, so an empty box goes through the same path
            // as a typed date.
            if (campo->text().trimmed().isEmpty()) campo->setText(dataNaTela(app_.clock().today()));
            converterDataDaCaixa(app_.dialogs(), campo);
            // The box just left remains the calendar's target, so a click on the calendar that
            // takes the focus away still fills this box.
            indice_calendario_ = i;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Selects the first entry that begins with the text, case included. With no match the selection
// stays as it was; an empty text matches at once, so clearing the search box goes back to the
// first entry.
void entrasai::procurar(QComboBox* combo, const QString& texto) {
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(texto, Qt::CaseSensitive)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void entrasai::listarEntradas() {
    QDate de, ate;
    // A refused period returns before the grid is touched, so the previous listing and its title
    // stay together.
    if (!periodoDigitado(app_.dialogs(), *Text1[0], *Text1[1], de, ate)) return;
    FiltroEntradas f;
    f.de = de;
    f.ate = ate;
    // Index 0 stands for all suppliers and leaves the filter's cnpj empty; from index 1 on it is
    // taken out of the entry's text.
    f.cnpj =
        Combo3->currentIndex() > 0 ? cnpjDaEntradaFornecedor(Combo3->currentText()) : QString();
    f.produto = codigoDaEntradaProduto(Combo1->currentText());
    f.grupo = grupoEscolhido(Combo5->currentText());
    f.origem = Text1[5]->text().trimmed();

    // Emptied before the query, so that after a database error no old rows stand under the new
    // title.
    grid1->clear();
    grid1->setMaxRows(0);
    tituloEntradas_ = tituloEntradas();
    std::vector<LinhaMovimento> linhas;
    try {
        Ampulheta ampulheta;
        // The kv:: is needed: inside the class the plain name finds the member function of the
        // same name, which hides the free one.
        linhas = kv::listarEntradas(app_.mercado(), f);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                QString::fromLatin1(kTituloPellaro));
        return;
    }
    const std::vector<QStringList> totais = recalculo(linhas);
    // Row 0 holds the titles, hence the increment before each use. With 10 lines and the 4 closing
    // rows fixed in the constructor, the grid gets 14 rows: the lines in 1 to 10, the closing ones
    // in 11 to 14.
    grid1->setMaxRows(int(linhas.size() + totais.size()));
    int r = 0;
    for (const LinhaMovimento& l : linhas) {
        grid1->setRowTexts(++r, l.celulas);
        grid1->setRowBackColor(r, l.subtotal ? kAmarelo : kBranco);
    }
    for (const QStringList& t : totais) {
        grid1->setRowTexts(++r, t);
        grid1->setRowBackColor(r, kBranco);
    }
}

// Used both for the listing and for reescreverDia's test of whether the list is narrowed, so both
// judge the same boxes. Check1 is no part of the filter; it chooses between the merged and the
// line-by-line query.
FiltroSaidas entrasai::filtroSaidas(const QDate& de, const QDate& ate) const {
    FiltroSaidas f;
    f.de = de;
    f.ate = ate;
    f.produto = codigoDaEntradaProduto(Combo4->currentText());
    f.grupo = grupoEscolhido(Combo2->currentText());
    f.motivo = Text1[4]->text().trimmed();
    return f;
}

void entrasai::listarSaidas() {
    QDate de, ate;
    if (!periodoDigitado(app_.dialogs(), *Text1[2], *Text1[3], de, ate)) return;
    const FiltroSaidas f = filtroSaidas(de, ate);
    grid2->clear();
    grid2->setMaxRows(0);
    // A line-by-line listing leaves two rows pinned. Without this reset the last two products of a
    // merged listing would stay at the bottom whatever the sort.
    grid2->setLinhasFixasNoFim(0);
    tituloSaidas_ = tituloSaidas();
    try {
        Ampulheta ampulheta;
        if (Check1->isChecked()) {
            grid2->preencher(juntarSaidas(app_.mercado(), f));
        } else {
            std::vector<QStringList> linhas = kv::listarSaidas(app_.mercado(), f);
            // The empty row goes in first, so totaisSaidas receives it along with the exits. For
            // 20 exits, row 21 is empty and row 22 holds the totals, the two rows pinned below.
            linhas.push_back(QStringList(kColunasSaidas, QString()));
            linhas.push_back(totaisSaidas(linhas));
            grid2->preencher(linhas);
            grid2->setLinhasFixasNoFim(2);
        }
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                QString::fromLatin1(kTituloPellaro));
    }
}

// Works from the rows grid1 shows, not from the boxes: a listing narrowed by supplier or group
// hands over just those lines, and boxes changed since the listing have no effect.
void entrasai::reporEstoque() {
    const QString pellaro = QString::fromLatin1(kTituloPellaro);
    // No is the default answer, so pressing Enter by habit changes nothing.
    const auto pergunta = [&](const char* texto) {
        return app_.dialogs().message({QString::fromUtf8(texto), pellaro, Dialogs::Icon::Critical,
                                       Dialogs::Buttons::YesNo, Dialogs::Answer::No}) ==
               Dialogs::Answer::Yes;
    };
    // Answering No here does not cancel; it only rebuilds without zeroing first. The second
    // question is the one that stops everything, and nothing has been written before it.
    const bool zerar = pergunta("Deseja zerar as quantidades atuais do estoque? ");
    if (!pergunta("Deseja repor as quantidades atuais do estoque por estas das entradas? ")) return;

    // The entry lines: the rows that carry a product code.
    std::vector<LinhaReposicao> linhas;
    // Columns read: 5 code, 7 quantity, 1 date, 2 origin, which also decides whether the line is a
    // count. Moving a title in the constructor means changing these numbers.
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const QString codigo = grid1->text(r, 5).trimmed();
        if (!codigo.isEmpty())
            linhas.push_back({codigo, valorNumerico(grid1->text(r, 7)),
                              QDate::fromString(grid1->text(r, 1), QStringLiteral("dd/MM/yyyy")),
                              linhaDeContagem(grid1->text(r, 2))});
    }
    ResultadoMovimento resultado;
    {
        Ampulheta ampulheta;
        resultado = kv::reporEstoque(app_, zerar, linhas);
    }
    // A failure may come with an empty message; it then ends without a dialog, and the success
    // message is skipped either way.
    if (!resultado) {
        if (!resultado.mensagem.isEmpty()) app_.dialogs().critical(resultado.mensagem, pellaro);
        return;
    }
    app_.dialogs().message({QStringLiteral("Pronto, o estoque foi reposto segundo as compras "
                                           "efetuadas."),
                            {},
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
}

// Lists again first, so the quantities come from a new query and not from an older listing. The
// double click therefore acts as a plain listing when the exits are not merged or the period spans
// more than one day.
void entrasai::reescreverDia() {
    listarSaidas();
    if (!Check1->isChecked() || Text1[2]->text() != Text1[3]->text()) return;
    const QDate dia = QDate::fromString(Text1[2]->text(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid()) return;
    const QString pellaro = QString::fromLatin1(kTituloPellaro);
    // A list narrowed by product, group or reason holds part of the day's quantities only.
    if (filtroSaidas(dia, dia).estreito()) {
        app_.dialogs().message(
            {QStringLiteral("As vendas do dia só podem ser regravadas com as saídas de todos os "
                            "produtos, grupos e motivos."),
             pellaro,
             Dialogs::Icon::Warning,
             Dialogs::Buttons::Ok,
             {}});
        return;
    }
    // Permission is checked before the question, so an operator who may not rewrite is told so
    // without being asked to confirm.
    if (ResultadoMovimento r = podeReescreverDesempenho(app_); !r) {
        app_.dialogs().message(
            {r.mensagem, pellaro, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}});
        return;
    }
    const QString textoDia = dia.toString(QStringLiteral("dd/MM/yyyy"));
    if (app_.dialogs().message({QStringLiteral("Deseja regravar as vendas do dia %1 com estas "
                                               "saídas?")
                                    .arg(textoDia),
                                pellaro, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                                Dialogs::Answer::No}) != Dialogs::Answer::Yes)
        return;
    // Column 2 is the code and column 5 the quantity in the merged listing, which has one row per
    // product and no totals row. The date and count fields of LinhaReposicao are not given here;
    // the day is passed separately.
    std::vector<LinhaReposicao> quantidades;
    for (int r = 1; r <= grid2->maxRows(); ++r) {
        const QString codigo = grid2->text(r, 2).trimmed();
        if (codigo.isEmpty()) break;
        quantidades.push_back({codigo, valorNumerico(grid2->text(r, 5))});
    }
    ResultadoMovimento resultado;
    {
        Ampulheta ampulheta;
        resultado = reescreverDesempenho(app_, dia, quantidades);
    }
    if (!resultado && !resultado.mensagem.isEmpty()) {
        app_.dialogs().critical(resultado.mensagem, pellaro);
        // The exits as they are now, for another try.
        listarSaidas();
    }
}

// Reads the boxes at the time of the call, which is why listarEntradas stores the result. Of the
// filters, only the product is named.
QString entrasai::tituloEntradas() const {
    return QStringLiteral("Entradas de ") + Text1[0]->text() + QStringLiteral(" até ") +
           Text1[1]->text() + QStringLiteral(" de ") + Combo1->currentText();
}

// The product entry is cut to 40 characters to keep the title short. With no reason typed the
// title ends in the bare dash.
QString entrasai::tituloSaidas() const {
    return QStringLiteral("Saídas de ") + Text1[2]->text() + QStringLiteral(" até ") +
           Text1[3]->text() + QStringLiteral(" de ") + Combo4->currentText().left(40) +
           QStringLiteral(" - ") + Text1[4]->text();
}

// The stored title wins, so the printout names the period its figures belong to. It is empty only
// while nothing has been listed, and the boxes are used then.
void entrasai::imprimirgrid1() {
    imprimirgrid(app_, processos_, *grid1, impressaoGrade(QStringLiteral("entrasai/imprimirgrid1")),
                 tituloEntradas_.isEmpty() ? tituloEntradas() : tituloEntradas_, destino_);
}

void entrasai::imprimirgrid2() {
    imprimirgrid(app_, processos_, *grid2, impressaoGrade(QStringLiteral("entrasai/imprimirgrid2")),
                 tituloSaidas_.isEmpty() ? tituloSaidas() : tituloSaidas_, destino_);
}

// The stock window is shown before this one is unloaded, and the unload of this window comes last,
// with no member used after it.
void entrasai::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(QStringLiteral("aguarde"));
    app_.windows().unload(kJanelaEntrasai);
}

} // namespace kv
