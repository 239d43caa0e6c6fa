/*
 * Runs two pages of the product window: the list of products that ask for a supervisor at the
 * till, and the list of products with a missing tax or an NCM outside the table. On both, a query
 * fills a grid, the operator edits it, and the save sends back the rows with the stored code taken
 * from a hidden last column. The tax rows are also kept as read in impostosLidos_, keyed by that
 * code, so that the save gets the read and the typed values side by side. The pages must be built
 * before the other methods run, since these use the grids without checking them. Printouts query
 * the database again into a temporary grid, so typing that was not saved does not reach the paper.
 */
#include "product/pproduto.h"

#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/impostos_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Columns of Grid_supervisor.
constexpr int kCodigoSuperv = 1;
// Column 2, the description, has no constant and is written as a literal in this file.
constexpr int kMarcaSupervisor = 3;
// Hidden: the product's code as stored. "Código" glues the check digit to the
// code, so a code shorter than 12 digits cannot be read back from it.
constexpr int kProdutoSuperv = 4;

// Columns of GRID_NCM.
enum ColunaNcm {
    // Counts on from 1 in the order of the headings given to criarGrade, so kColunaProdutoNcm is
    // 10, one past the nine headings. A heading that moves must take its constant with it.
    kColunaCodigoNcm = 1,
    kColunaDescricaoNcm,
    kColunaGrupoNcm,
    kColunaNcm,
    kColunaPis,
    kColunaCofins,
    kColunaIpi,
    kColunaCfop,
    kColunaGenero,
    kColunaProdutoNcm // hidden, as kProdutoSuperv
};

// A grid for a printout of the stored rows, with the screen grid's headings, widths, alignments
// and hidden columns; the rows are the caller's.
void copiarColunas(const Grid& tela, Grid& copia) {
    // The count takes in the hidden code column too, so that the loop can hide it in the copy as
    // well.
    copia.setMaxCols(tela.maxCols());
    // Row 0 of a grid holds its headings, and columns count from 1.
    for (int c = 1; c <= tela.maxCols(); ++c) {
        copia.setText(0, c, tela.text(0, c));
        copia.setColWidth(c, tela.colWidth(c));
        copia.setColAlignment(c, tela.colAlignment(c));
        copia.setColHidden(c, tela.isColHidden(c));
    }
}

} // namespace

// Creates the grid with its three visible columns and then widens it to four, so the hidden code
// column has no heading. The mark is the one column left unlocked.
void pproduto::construirSupervisor(QWidget* pagina) {
    auto* layout = new QVBoxLayout(pagina);
    Grid_supervisor = criarGrade(
        pagina, QStringLiteral("Grid_supervisor"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Supervisor")}, 0,
        {130, 380, 90});
    Grid_supervisor->setColType(kMarcaSupervisor, CellType::CheckBox);
    Grid_supervisor->setColLocked(kCodigoSuperv, true);
    Grid_supervisor->setColLocked(2, true);
    Grid_supervisor->setMaxCols(kProdutoSuperv);
    Grid_supervisor->setColLocked(kProdutoSuperv, true);
    Grid_supervisor->setColHidden(kProdutoSuperv, true);
    // The grid has already sorted itself; this only notes the column. The tax, limit and batch
    // grids write the same field, so it holds the latest sort of whichever grid was clicked.
    connect(Grid_supervisor, &Grid::headingClicked, this,
            [this](int) { app_.state.coluna_ordenacao = Grid_supervisor->lastSortColumn(); });
    layout->addWidget(Grid_supervisor, 1);

    auto* botoes = new QHBoxLayout;
    const char* const legendas[] = {"Desmarcar todos", "Gravar", "Imprimir"};
    for (int i = 0; i < 3; ++i) {
        // The index is the case number in Command20_Click, so the order of the captions must
        // follow that switch.
        Command20[i] =
            botao(pagina, QStringLiteral("Command20(%1)").arg(i), QString::fromUtf8(legendas[i]));
        botoes->addWidget(Command20[i]);
    }
    botoes->addStretch(1);
    layout->addLayout(botoes);
    for (int i = 0; i < 3; ++i)
        connect(Command20[i], &QPushButton::clicked, this, [this, i] { Command20_Click(i); });
}

// Combo7 is left empty here and gets its entries in prepararSemImpostos. The Command24 buttons are
// created in one loop but laid out in two places: 0 above the grid, 1 and 2 below it.
void pproduto::construirSemImpostos(QWidget* pagina) {
    auto* layout = new QVBoxLayout(pagina);

    auto* topo = new QHBoxLayout;
    Combo7 = new QComboBox(pagina);
    Combo7->setObjectName(QStringLiteral("Combo7"));
    topo->addWidget(Combo7);
    const char* const legendas[] = {"Listar", "Imprimir", "Gravar"};
    for (int i = 0; i < 3; ++i)
        Command24[i] =
            botao(pagina, QStringLiteral("Command24(%1)").arg(i), QString::fromUtf8(legendas[i]));
    Command29 = botao(pagina, QStringLiteral("Command29"),
                      QStringLiteral("Listar os NCM que NÃO existem na tabela nova"));
    topo->addWidget(Command24[0]);
    topo->addWidget(Command29);
    topo->addStretch(1);
    layout->addLayout(topo);

    GRID_NCM =
        criarGrade(pagina, QStringLiteral("GRID_NCM"),
                   {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Grupo"),
                    QStringLiteral("NCM"), QStringLiteral("PIS"), QStringLiteral("COFINS"),
                    QStringLiteral("IPI"), QStringLiteral("CFOP"), QStringLiteral("CST/CSOSN")},
                   0, {130, 300, 150, 90, 60, 60, 60, 60, 80});
    // Unlike the supervisor grid, this one takes typing in all its visible columns except the
    // code.
    GRID_NCM->setEditable(true);
    GRID_NCM->setColLocked(kColunaCodigoNcm, true);
    GRID_NCM->setMaxCols(kColunaProdutoNcm);
    GRID_NCM->setColLocked(kColunaProdutoNcm, true);
    GRID_NCM->setColHidden(kColunaProdutoNcm, true);
    // Relies on the tax columns standing next to each other in ColunaNcm.
    for (int c = kColunaPis; c <= kColunaGenero; ++c)
        GRID_NCM->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    connect(GRID_NCM, &Grid::headingClicked, this,
            [this](int) { app_.state.coluna_ordenacao = GRID_NCM->lastSortColumn(); });
    layout->addWidget(GRID_NCM, 1);

    auto* rodape = new QHBoxLayout;
    // The batch tab has a Label6 of its own: this one is found through its page.
    auto* aviso = rotulo(pagina, QStringLiteral("Label6"),
                         QStringLiteral("ATENÇÃO, QUALQUER MUDANÇA NAS LINHAS BRANCAS SERÃO "
                                        "GRAVADAS."));
    aviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    rodape->addWidget(aviso);
    rodape->addWidget(rotulo(pagina, QStringLiteral("Label1(33)"),
                             QStringLiteral("Para ordenar, clique no título da coluna desejada.")));
    rodape->addStretch(1);
    rodape->addWidget(Command24[1]);
    rodape->addWidget(Command24[2]);
    layout->addLayout(rodape);

    for (int i = 0; i < 3; ++i)
        connect(Command24[i], &QPushButton::clicked, this, [this, i] { Command24_Click(i); });
    // With true, listarImpostos does not use the entry chosen in Combo7.
    connect(Command29, &QPushButton::clicked, this, [this] { listarImpostos(true); });
}

void pproduto::listar_superv() {
    Ampulheta ampulheta;
    std::vector<ProdutoSupervisor> produtos;
    try {
        produtos = listarSupervisor(app_.mercado());
    } catch (const DbError& e) {
        // Without this the hourglass would last until the return and stay on while the dialog
        // waits for an answer.
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // The grid is emptied only once the read has succeeded, so a database error leaves the old
    // list and its marks on screen.
    Grid_supervisor->clear();
    Grid_supervisor->setMaxRows(static_cast<int>(produtos.size()));
    // Row 0 is the heading row; ++linha puts the first product in row 1.
    int linha = 0;
    for (const ProdutoSupervisor& p : produtos)
        Grid_supervisor->setRowTexts(++linha,
                                     {p.celula(), p.descricao, QStringLiteral("1"), p.codigo});
}

void pproduto::Command20_Click(int indice) {
    switch (indice) {
    case 0:
        // On screen only: nothing is stored until "Gravar".
        for (int r = 1; r <= Grid_supervisor->maxRows(); ++r)
            Grid_supervisor->setChecked(r, kMarcaSupervisor, false);
        break;
    case 1: {
        Ampulheta ampulheta;
        std::vector<MarcaSupervisor> marcas;
        marcas.reserve(static_cast<std::size_t>(Grid_supervisor->maxRows()));
        // Each row goes to the save with its present mark, changed or not; no comparison with the
        // stored state is made here.
        for (int r = 1; r <= Grid_supervisor->maxRows(); ++r)
            marcas.push_back({Grid_supervisor->text(r, kProdutoSuperv),
                              Grid_supervisor->isChecked(r, kMarcaSupervisor),
                              Grid_supervisor->text(r, 2)});
        const ResultadoFicha resultado = gravarSupervisor(app_, marcas);
        ampulheta.desligar();
        // The products another machine changed are named; the list is read again either way.
        mostrarRecusa(resultado);
        // Leaves before the list is read again, so the marks cleared on screen are still there for
        // another try.
        if (!resultado) return;
        QStringList codigos;
        for (const MarcaSupervisor& m : marcas)
            codigos << m.codigo;
        acompanharMudancaPropria(codigos);
        // Products whose mark was cleared leave the list.
        listar_superv();
        break;
    }
    case 2:
        imprimir_superv();
        break;
    default:
        break;
    }
}

void pproduto::imprimir_superv() {
    const QString destino = app_.dialogs().choosePrinter(QStringLiteral("Imprimir"));
    // Without a destination there is nothing to do, and the database is not read.
    if (destino.isEmpty()) return;
    // The products that ask for a supervisor as stored, not the marks changed on screen.
    Grid copia;
    copiarColunas(*Grid_supervisor, copia);
    try {
        // Lives inside the try block, so the hourglass is already gone when the catch shows its
        // dialog or imprimirgrid starts.
        Ampulheta ampulheta;
        const std::vector<ProdutoSupervisor> produtos = listarSupervisor(app_.mercado());
        copia.setMaxRows(static_cast<int>(produtos.size()));
        // Three texts are enough: the fourth column, hidden in the copy as on screen, stays empty.
        int linha = 0;
        for (const ProdutoSupervisor& p : produtos)
            copia.setRowTexts(++linha, {p.celula(), p.descricao, QStringLiteral("1")});
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    imprimirgrid(app_, processos_, copia,
                 impressaoGrade(QStringLiteral("pproduto/imprimir_superv")),
                 QStringLiteral("Produtos que pedem supervisor nos pdvs"), destino);
}

// Puts the combo back on its first entry and then runs completarImpostos. The combo is filled
// first, so it is ready even when that step fails. listarImpostos casts the position in the combo
// to ImpostoFaltando, so the entries must keep the order of that enum.
void pproduto::prepararSemImpostos() {
    Combo7->clear();
    Combo7->addItems(entradasImpostoFaltando());
    Combo7->setCurrentIndex(0);
    Ampulheta ampulheta;
    try {
        completarImpostos(app_);
    } catch (const DbError& e) {
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
}

void pproduto::Command24_Click(int indice) {
    switch (indice) {
    case 0:
        listarImpostos(false);
        break;
    case 1:
        IMPRIMIR_NCM();
        break;
    case 2:
        gravarSemImpostos();
        break;
    default:
        break;
    }
}

// Fills GRID_NCM from one of two queries: the products whose NCM is outside the table, or those
// missing the tax chosen in Combo7. Typing in the grid that was not saved is replaced.
void pproduto::listarImpostos(bool foraDaTabela) {
    const int entrada = Combo7->currentIndex();
    // An empty combo has index -1, which is no ImpostoFaltando. The other list does not use the
    // combo and goes on.
    if (!foraDaTabela && entrada < 0) return;
    Ampulheta ampulheta;
    std::vector<LinhaImposto> linhas;
    try {
        linhas = foraDaTabela
                     ? listarNcmForaDaTabela(app_.mercado())
                     : listarSemImposto(app_.mercado(), static_cast<ImpostoFaltando>(entrada));
    } catch (const DbError& e) {
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // From here on nothing is read: the flag, impostosLidos_ and the grid change together, after
    // the query succeeded, and so describe the same list. After an error all three keep the
    // earlier one.
    impostosForaDaTabela_ = foraDaTabela;
    impostosLidos_.clear();
    for (const LinhaImposto& l : linhas)
        impostosLidos_.insert(l.codigo, l);
    GRID_NCM->clear();
    GRID_NCM->setMaxRows(static_cast<int>(linhas.size()));
    // celulas() has to give exactly nine texts, one for each visible column, for the appended code
    // to land in hidden column 10.
    int linha = 0;
    for (const LinhaImposto& l : linhas)
        GRID_NCM->setRowTexts(++linha, l.celulas() << l.codigo);
}

// Shared ending of the tax and limit saves; true means the caller may treat its rows as stored. A
// refused save shows its message and leaves the typing in the grid. A result that asks for a
// reload also shows its message, but then reler reads the list again and replaces the typing.
bool pproduto::gravacaoDoLote(const ResultadoFicha& r, const std::function<void()>& reler) {
    if (!r) {
        mostrarRecusa(r);
        return false;
    }
    if (r.recarregar) {
        mostrarRecusa(r);
        reler();
        return false;
    }
    return true;
}

// Sends all the listed rows to gravarImpostos, each with its typed cells and, beside them, the row
// as it was read.
void pproduto::gravarSemImpostos() {
    Ampulheta ampulheta;
    std::vector<ImpostoDigitado> linhas;
    linhas.reserve(static_cast<std::size_t>(GRID_NCM->maxRows()));
    for (int r = 1; r <= GRID_NCM->maxRows(); ++r) {
        const auto t = [&](int c) { return GRID_NCM->text(r, c); };
        // Looked up by the hidden code and not by row number, because a click on a heading may
        // have sorted the grid since the list was read.
        const auto lido = impostosLidos_.constFind(t(kColunaProdutoNcm));
        // The values follow the order of the members of ImpostoDigitado. A code that is not in
        // impostosLidos_ goes with an empty optional instead of a read row.
        linhas.push_back(
            {t(kColunaProdutoNcm), t(kColunaDescricaoNcm), t(kColunaGrupoNcm), t(kColunaNcm),
             t(kColunaPis), t(kColunaCofins), t(kColunaIpi), t(kColunaCfop), t(kColunaGenero),
             lido != impostosLidos_.cend() ? std::optional<LinhaImposto>(*lido) : std::nullopt});
    }
    const ResultadoFicha r = gravarImpostos(app_, linhas);
    // Off before gravacaoDoLote, which may show a message; the list it may read again turns on an
    // hourglass of its own.
    ampulheta.desligar();
    if (!gravacaoDoLote(r, [this] { listarImpostos(impostosForaDaTabela_); })) return;
    // The codes must be collected before the grid is emptied below.
    QStringList codigos;
    for (int l = 1; l <= GRID_NCM->maxRows(); ++l)
        codigos << GRID_NCM->text(l, kColunaProdutoNcm);
    acompanharMudancaPropria(codigos);
    // The saved list is cleared, not read again. impostosLidos_ keeps its entries until the next
    // listing, but with no rows in the grid nothing looks them up.
    GRID_NCM->clear();
    GRID_NCM->setMaxRows(0);
    app_.dialogs().message(
        {QStringLiteral("PRONTO."), {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
}

void pproduto::IMPRIMIR_NCM() {
    const QString destino = app_.dialogs().choosePrinter(QStringLiteral("Imprimir"));
    if (destino.isEmpty()) return;
    // The listed products as stored, in the screen's order, not what was typed and not saved.
    Grid copia;
    copiarColunas(*GRID_NCM, copia);
    try {
        Ampulheta ampulheta;
        QStringList codigos;
        for (int r = 1; r <= GRID_NCM->maxRows(); ++r)
            codigos << GRID_NCM->text(r, kColunaProdutoNcm);
        const std::vector<LinhaImposto> linhas = linhasImposto(app_.mercado(), codigos);
        // Sized by the rows that came back, not by the codes asked for, so the copy has no blank
        // rows if fewer products are found.
        copia.setMaxRows(static_cast<int>(linhas.size()));
        int linha = 0;
        for (const LinhaImposto& l : linhas)
            copia.setRowTexts(++linha, l.celulas());
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    imprimirgrid(app_, processos_, copia, impressaoGrade(QStringLiteral("pproduto/IMPRIMIR_NCM")),
                 QStringLiteral("Produtos sem NCM"), destino);
}

} // namespace kv
