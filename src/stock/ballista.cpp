/*
 * Takes a stock count for a whole list of products and saves it in one go. ler() fills grid1 with
 * the chosen group and remembers that group in grupoListado_, which gravar() requires and passes
 * on with the counts. The one-row GRID500 above it is a search line: typing there goes to
 * pesquisar(), which keeps the row found in resultado_, and Enter moves between that row's count
 * and the search line. A successful save lists again, so the count column starts empty.
 */
#include "stock/ballista.h"

#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "stock/contagem_simples.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kNomeBallista = QStringLiteral("ballista");
// These numbers serve both grids: code and description have the same position in GRID500 as in
// grid1, which lets a search column be passed unchanged to the look-up in the list.
constexpr int kCodigoBallista = 1;
constexpr int kDescricaoBallista = 2;
constexpr int kContagemBallista = 3;
constexpr int kEstoqueBallista = 4;

} // namespace

ballista::ballista(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kNomeBallista);
    setWindowTitle(QStringLiteral("Balanço por listagem"));
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Grupos"), this));
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    topo->addWidget(Combo1, 1);
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Listar"));
    topo->addWidget(Command2);
    layout->addLayout(topo);

    const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Descrição"),
                              QStringLiteral("Contagem"), QStringLiteral("Estoque")};
    GRID500 = controle<Grid>(this, QStringLiteral("GRID500"));
    GRID500->setMaxCols(2);
    GRID500->setMaxRows(1);
    GRID500->setText(0, kCodigoBallista, titulos[0]);
    GRID500->setText(0, kDescricaoBallista, titulos[1]);
    GRID500->setEditable(true);
    GRID500->setSortOnHeadingClick(false);
    GRID500->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed to the heading, one row and the frame at top and bottom, so the search
    // line shows exactly its single row and needs no scroll bar.
    GRID500->setFixedHeight(GRID500->horizontalHeader()->sizeHint().height() +
                            GRID500->verticalHeader()->defaultSectionSize() +
                            2 * GRID500->frameWidth());
    layout->addWidget(GRID500);

    auto* aviso =
        new QLabel(QStringLiteral("Para ordenar, clique no título da coluna desejada."), this);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("background-color: #C00000; color: #FFFFFF;"));
    layout->addWidget(aviso);
    grid1 = controle<Grid>(this, QStringLiteral("grid1"));
    grid1->setMaxCols(4);
    for (int c = 1; c <= 4; ++c)
        grid1->setText(0, c, titulos[c - 1]);
    // The search cells take the widths of the first two list columns so that they line up with
    // them. grid1 must have its columns by this point.
    for (int c = 1; c <= 2; ++c)
        GRID500->setColWidth(c, grid1->colWidth(c));
    grid1->setEditable(true);
    // Only the count column stays open for typing. gravar() reads the codes back from the grid, so
    // they must remain as listed.
    for (int c : {kCodigoBallista, kDescricaoBallista, kEstoqueBallista})
        grid1->setColLocked(c, true);
    grid1->setColAlignment(kEstoqueBallista, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setVirgulaComoPonto(true);
    layout->addWidget(grid1, 1);

    auto* baixo = new QHBoxLayout;
    // Neither option is checked here; gravar() insists on a deliberate choice between them.
    Option1[1] = controle<QRadioButton>(this, QStringLiteral("Option1(1)"),
                                        QStringLiteral("Somente os &Contados"));
    Option1[0] = controle<QRadioButton>(this, QStringLiteral("Option1(0)"),
                                        QStringLiteral("&Zerar todo estoque"));
    baixo->addWidget(Option1[1]);
    baixo->addWidget(Option1[0]);
    baixo->addStretch(1);
    const char* const botoes[] = {"&Gravar", "&Sair"};
    for (int i = 0; i < 2; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromLatin1(botoes[i]));
        baixo->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(baixo);

    connect(Command2, &QPushButton::clicked, this, &ballista::ler);
    connect(Command1[0], &QPushButton::clicked, this, &ballista::gravar);
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
    connect(grid1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*grid1, linha); });
    connect(GRID500, &Grid::cellClicked, this, [this](int, int coluna) {
        // Clicking one search cell empties the other.
        const int outra = coluna == kCodigoBallista ? kDescricaoBallista : kCodigoBallista;
        if (coluna == kCodigoBallista || coluna == kDescricaoBallista)
            GRID500->setText(1, outra, {});
    });
    // This covers a change to the cell's stored text, while editorTextEdited below covers text
    // still in the editor. Both lead to the same search.
    connect(GRID500, &Grid::cellChanged, this,
            [this](int, int coluna) { pesquisar(coluna, GRID500->text(1, coluna)); });
    // Typing happens in the cell's editor: each key typed searches.
    connect(GRID500, &Grid::editorTextEdited, this,
            [this](int, int coluna, const QString& texto) { pesquisar(coluna, texto); });
    GRID500->setAoEnter([this](int, int) {
        // To the count of the product found.
        if (resultado_ > 0) {
            grid1->setFocus();
            grid1->setActiveCell(resultado_, kContagemBallista);
        }
    });
    grid1->setAoEnter([this](int, int) {
        // Ready for the next product.
        GRID500->setText(1, kDescricaoBallista, {});
        GRID500->setFocus();
        GRID500->setActiveCell(1, kDescricaoBallista);
    });
    Form_Load();
}

void ballista::Form_Load() {
    try {
        Combo1->addItems(gruposBalanco(app_.mercado()));
    } catch (const DbError& e) {
        // When the groups can't be read, the list still gets the entry for all groups, so index 0
        // below exists and Combo1 has a selection.
        Combo1->addItem(QString::fromLatin1(kTodosGruposContagem));
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    Combo1->setCurrentIndex(0);
}

void ballista::ler() {
    // The error text is carried out of the block so that the message opens after the hourglass has
    // gone.
    QString erro;
    {
        Ampulheta ampulheta;
        GRID500->setText(1, kCodigoBallista, {});
        GRID500->setText(1, kDescricaoBallista, {});
        grid1->clear();
        grid1->setMaxRows(0);
        // The search result and the highlight are row numbers of the list being discarded. Kept,
        // they would point at unrelated products in the new one.
        resultado_ = 0;
        destaque_.esquecer();
        const QString grupo = Combo1->currentText();
        try {
            const std::vector<LinhaBalanco> linhas = listarBalanco(app_.mercado(), grupo);
            grid1->setMaxRows(int(linhas.size()));
            int r = 0;
            // The count cell is left empty, which is different from a typed 0. The stock is
            // written with up to 15 significant digits and no padding zeros: 3 gives "3", 12.5
            // gives "12.5", and a sum such as 0.1 + 0.2 gives "0.3".
            for (const LinhaBalanco& l : linhas)
                grid1->setRowTexts(++r, {l.cod_produto, l.descricao, QString(),
                                         QString::number(l.estoque, 'g', 15)});
            // The group is recorded only once its rows are in the grid. It comes from the copy
            // taken before the query, so choosing another group in Combo1 later doesn't change
            // what gravar() will work on.
            grupoListado_ = grupo;
        } catch (const DbError& e) {
            // After a failed listing there is no group on record, so gravar() refuses to run on an
            // empty or partly filled grid.
            grupoListado_.reset();
            erro = e.message();
        }
    }
    if (!erro.isEmpty()) app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
    GRID500->setFocus();
    GRID500->setActiveCell(1, kDescricaoBallista);
}

void ballista::pesquisar(int coluna, const QString& texto) {
    // Emptying a search cell isn't a search: the row found last stays highlighted and remains the
    // target of Enter.
    if (texto.isEmpty()) return;
    // A code of 13 characters is cut to its first 12 in the search cell, so "1234567890123"
    // becomes "123456789012". The search below still receives the text as it was passed in.
    if (coluna == kCodigoBallista && texto.size() == 13)
        GRID500->setText(1, kCodigoBallista, texto.left(12));
    const int linha = procurarNaLista(grid1->cells(), coluna, texto);
    // 0 means no match. The previous result is kept, so one mistyped letter doesn't lose the place
    // in the list.
    if (linha == 0) return;
    resultado_ = linha;
    destaque_.destacar(*grid1, linha);
    // The grid counts rows from 1 but its Qt model counts from 0: list row 5 is model row 4.
    grid1->scrollTo(grid1->model()->index(linha - 1, 0));
}

// Three conditions come before the save: an option chosen, a list on screen and a confirmation
// that has No as its default answer. Failing any of them returns with the typed counts untouched.
void ballista::gravar() {
    if (!Option1[0]->isChecked() && !Option1[1]->isChecked()) {
        app_.dialogs().message({QStringLiteral("Atenção, escolha uma das duas opções ao lado."),
                                Dialogs::programTitle(),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    if (!grupoListado_) {
        app_.dialogs().warning(QStringLiteral("Liste os produtos antes de gravar."));
        return;
    }
    if (!app_.dialogs().ask(QStringLiteral("ATENÇÃO, VOCÊ ESTÁ PRESTES A MUDAR AS QUANTIDADES JÁ "
                                           "EXISTENTES NO ESTOQUE, DEVO PROSSEGUIR? "),
                            QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                            Dialogs::Answer::No))
        return;

    BalancoLista b;
    b.grupo_listado = *grupoListado_;
    b.opcao = Option1[0]->isChecked() ? OpcaoBalanco::ZerarTodos : OpcaoBalanco::SomenteContados;
    // Every row is sent, also those with an empty count, and in grid order. The first element is
    // row 1, which fits the use of resultado.linha below as a grid row.
    for (int r = 1; r <= grid1->maxRows(); ++r)
        b.contagens.push_back({grid1->text(r, kCodigoBallista), grid1->text(r, kContagemBallista)});
    ResultadoBallista resultado;
    {
        Ampulheta ampulheta;
        resultado = gravarBallista(app_, b);
    }
    if (!resultado) {
        mostrarResultadoFicha(app_.dialogs(), resultado);
        // A positive linha names the row to correct, and the cursor goes to its count. The list
        // isn't reloaded on failure, since that would wipe the counts already typed.
        if (resultado.linha > 0) {
            grid1->setFocus();
            grid1->setActiveCell(resultado.linha, kContagemBallista);
        }
        return;
    }
    if (!resultado.ausentes.isEmpty())
        app_.dialogs().warning(
            QStringLiteral("Estes produtos foram excluídos do cadastro depois da listagem e "
                           "ficaram de fora: ") +
            resultado.ausentes.join(QStringLiteral(", ")));
    // Listing again replaces the old stock figures and empties the counts just saved. It reads
    // Combo1 anew, so if the operator has picked another group meanwhile, that one appears.
    ler();
}

void ballista::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kNomeBallista);
}

} // namespace kv
