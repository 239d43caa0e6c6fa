/*
 * Searches for products, lets the operator change many of them in one grid, and saves, prints,
 * exports or labels them. The visible grid4 holds what is typed, while the hidden GRID6 holds the
 * same rows as loaded or last saved, one column further left because it has no "Et". Saving and
 * undoing pair the two by the displayed code, so a search, sort or removal must change both grids
 * alike. grid5 holds the search criteria and grid7 the values to repeat down the result. The label
 * buttons save first, and their labels are based on the stored data instead of the typing.
 */
#include "product/pproduto.h"

#include "common/excel_export.h"
#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/janela_na_tela.h"
#include "platform/process.h"
#include "product/lote.h"
#include "product/ncm.h"
#include "product/sazonalidade.h"
#include "startup/Estoque.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Columns of the result grid4; the loaded copy GRID6 holds column c in c - 1.
constexpr int kEt = 1;
// Pairs a row with its copy in GRID6 and keys the marks kept across searches; the stored code sent
// to the database is in kProdutoLote.
constexpr int kCodigoLote = 2;
constexpr int kDescricaoLote = 3;
constexpr int kPrecoVenda = 8;
constexpr int kPrecoPromocao = 9;
constexpr int kPromocaoLote = 10;
constexpr int kQuantidadeLote = 11;
constexpr int kCompradoEm = 12;
constexpr int kDesativar = 13;
constexpr int kExcluir = 14;
// The last, hidden: the product's code as stored. "Código" glues the check digit to the code, so a
// code shorter than 12 digits cannot be read back from it.
constexpr int kProdutoLote = 23;
// Of the repeat row grid7: columns 2 to 9 are copied into the result, 10 is the season.
constexpr int kRepetirAte = 9;
constexpr int kSazonalidade = 10;
// Also a column of grid7, where the two columns after it take the national and the import rate. In
// grid4 the NCM is column 15.
constexpr int kNcmLote = 11;

// An invalid date gives an empty cell.
QString textoDataLote(const QDate& dia, const QString& formato) {
    return dia.isValid() ? dia.toString(formato) : QString();
}

// The row of a grid whose code cell is in column `primeira` (2 in the result, 1 in the copy).
LinhaLote linhaDaGrade(const Grid& g, int linha, int primeira) {
    // Columns are named by their number in grid4 and shifted for the copy. With primeira 1,
    // kProdutoLote reads cell 1 + 23 - 2 = 22, the last one of GRID6; with primeira 2 the number
    // does not change.
    const auto t = [&](int coluna) { return g.text(linha, primeira + coluna - kCodigoLote); };
    const auto valor = [&](int coluna) { return Money::readCommaAsPoint(t(coluna)); };
    LinhaLote l;
    l.codigo = t(kProdutoLote).trimmed();
    // The displayed code is the stored code followed by the check digit, so skipping the length of
    // the stored code leaves the digit: "12345" with "1234" stored gives "5".
    l.digito = t(kCodigoLote).trimmed().mid(l.codigo.size());
    l.descricao = t(3);
    l.fornecedor = t(4);
    l.grupo = t(5);
    l.situacao_tributaria = t(6);
    // The amounts are read here without reporting a bad one. For a typed row, linhaDigitadaLote
    // reads them again with checks and replaces them.
    l.custo = valor(7);
    l.venda = valor(8);
    l.promocao = valor(9);
    l.ativa = static_cast<qint64>(valorNumerico(t(10)));
    l.quantidade = valorNumerico(t(kQuantidadeLote));
    // Text that is not a date in this format gives an invalid QDate.
    l.comprado_em = QDate::fromString(t(kCompradoEm), QStringLiteral("dd/MM/yyyy"));
    l.ncm = t(15);
    l.aliq_nac = valor(16);
    l.aliq_imp = valor(17);
    l.pis = t(18);
    l.cofins = t(19);
    l.ipi = t(20);
    l.cfop = t(21);
    l.genero = t(22);
    return l;
}

// The amounts of a result row the operator types, with their column titles.
struct NumeroLote {
    int coluna;
    const char* titulo;
    TipoNumero tipo;
};
// Each entry needs its own case in the switch of linhaDigitadaLote. Its default branch belongs to
// column 17, so an entry added without a case would overwrite aliq_imp.
constexpr NumeroLote kNumerosLote[] = {
    {7, "Custo", TipoNumero::Dinheiro},
    {kPrecoVenda, "Venda", TipoNumero::Dinheiro},
    {kPrecoPromocao, "Prom", TipoNumero::Dinheiro},
    {kPromocaoLote, "Ativ", TipoNumero::Contagem},
    {16, "Aliq.Nac.", TipoNumero::Percentual},
    {17, "Aliq.Imp.", TipoNumero::Percentual},
};

// The rule of an amount of a result row, named by its column's title.
RegraNumero regraLote(int coluna) {
    // A column that is not in the table gets an empty rule without a title; imprimirgrid4 asks
    // only for columns 7, 8 and 9, which are there.
    for (const NumeroLote& n : kNumerosLote)
        if (n.coluna == coluna) return {QString::fromUtf8(n.titulo), n.tipo};
    return {};
}

QString agoraLote(const App& app) {
    return app.clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The release after the shelf tags: the products leave the list of prices changed by invoice
// posting; METODO stays as it is.
void liberarLote(App& app, const std::vector<LinhaEtiqueta>& linhas) {
    if (!app.dialogs().ask(QStringLiteral("Confirma a liberação deste produtos?"),
                           QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Warning,
                           Dialogs::Answer::No))
        return;
    Ampulheta ampulheta;
    Database& db = app.mercado();
    try {
        // The codes are deleted in a single transaction, and commit is reached only when none of
        // the deletes has thrown.
        Transaction t(db);
        for (const LinhaEtiqueta& l : linhas)
            db.exec(QStringLiteral("DELETE FROM ALTERADO WHERE CODIGO = ?"), {l.codigo});
        t.commit();
    } catch (const DbError& e) {
        ampulheta.desligar();
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
}

} // namespace

// Builds the whole tab, including two grids that are never laid out: GRID6, the loaded copy, and
// grid_sjoao, filled for printing. The order of the headings fixes the column numbers used by the
// constants and literals of this file.
void pproduto::construirAbaLote(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);

    auto* opcoes = new QHBoxLayout;
    Option5[0] = new QRadioButton(QStringLiteral("Descrição"), aba);
    Option5[0]->setObjectName(QStringLiteral("Option5(0)"));
    Option5[1] = new QRadioButton(QStringLiteral("Descrição abreviada"), aba);
    Option5[1]->setObjectName(QStringLiteral("Option5(1)"));
    Option5[0]->setChecked(true);
    Check7 = new QCheckBox(QStringLiteral("Procurar pelo início"), aba);
    Check7->setObjectName(QStringLiteral("Check7"));
    Check3 = new QCheckBox(QStringLiteral("Ver data da última compra"), aba);
    Check3->setObjectName(QStringLiteral("Check3"));
    for (QWidget* w : std::initializer_list<QWidget*>{Option5[0], Option5[1], Check7, Check3})
        opcoes->addWidget(w);
    opcoes->addStretch();
    layout->addLayout(opcoes);

    layout->addWidget(rotulo(aba, QStringLiteral("Label4"),
                             QStringLiteral("Digite abaixo o assunto ou parte dele a ser "
                                            "pesquisado.")));
    // A single row of criteria. Columns 5 to 7 have no heading, which puts "Ativar" in column 8,
    // where iniciar_pesquisa reads it.
    grid5 = criarGrade(aba, QStringLiteral("grid5"),
                       {QStringLiteral("Código"), QStringLiteral("Descrição"),
                        QStringLiteral("Fornecedor"), QStringLiteral("Grupo"), QString(), QString(),
                        QString(), QStringLiteral("Ativar")},
                       1);
    grid5->setEditable(true);
    grid5->setMaximumHeight(60);
    layout->addWidget(grid5);

    auto* sazonalidades = new QHBoxLayout;
    sazonalidades->addWidget(
        rotulo(aba, QStringLiteral("Text9"), QStringLiteral("Escolha a Sazonalidade:")));
    // Gets no columns here. The search takes the season names from its heading row and the choices
    // from the check marks in row 1.
    grid_sazon2 = new Grid(aba);
    grid_sazon2->setObjectName(QStringLiteral("grid_sazon2"));
    grid_sazon2->setMaximumHeight(60);
    sazonalidades->addWidget(grid_sazon2, 1);
    layout->addLayout(sazonalidades);

    auto* linhaResultado = new QHBoxLayout;
    // Shows the number of result rows, so whatever adds or removes rows must set it again.
    Label5 = rotulo(aba, QStringLiteral("Label5"), QString());
    Label6 = rotulo(aba, QStringLiteral("Label6"), QString());
    linhaResultado->addWidget(Label5);
    linhaResultado->addWidget(Label6);
    linhaResultado->addWidget(rotulo(aba, QStringLiteral("Label1(9)"),
                                     QStringLiteral("Para ordenar, clique no título da coluna "
                                                    "desejada.")));
    linhaResultado->addWidget(rotulo(aba, QStringLiteral("Label1(26)"),
                                     QStringLiteral("Duplo clique no nº da linha retira o produto "
                                                    "da listagem")));
    linhaResultado->addStretch();
    layout->addLayout(linhaResultado);

    const QStringList resultado = {
        QStringLiteral("Et"),         QStringLiteral("Código"),    QStringLiteral("Descrição"),
        QStringLiteral("Fornecedor"), QStringLiteral("Grupo"),     QStringLiteral("ST"),
        QStringLiteral("Custo"),      QStringLiteral("Venda"),     QStringLiteral("Prom"),
        QStringLiteral("Ativ"),       QStringLiteral("QT."),       QStringLiteral("Comprado em"),
        QStringLiteral("Desativar"),  QStringLiteral("Excluir"),   QStringLiteral("NCM"),
        QStringLiteral("Aliq.Nac."),  QStringLiteral("Aliq.Imp."), QStringLiteral("PIS"),
        QStringLiteral("COFINS"),     QStringLiteral("IPI"),       QStringLiteral("CFOP"),
        QStringLiteral("CST/CSOSN")};
    grid4 = criarGrade(aba, QStringLiteral("grid4"), resultado, 0);
    caberDigitos(*grid4, kCodigoLote, 13);
    grid4->setEditable(true);
    // Pairing with the loaded copy goes by the code; the values the save never stores are
    // shown only.
    for (int c : {kCodigoLote, 4, kQuantidadeLote, kCompradoEm})
        grid4->setColLocked(c, true);
    // One more than the 22 headings, to make room for the hidden code.
    grid4->setMaxCols(kProdutoLote);
    grid4->setColLocked(kProdutoLote, true);
    grid4->setColHidden(kProdutoLote, true);
    grid4->setColType(kDesativar, CellType::CheckBox);
    grid4->setColType(kExcluir, CellType::CheckBox);
    // The copy follows each sort of the result, so the sort is the window's.
    grid4->setSortOnHeadingClick(false);
    layout->addWidget(grid4, 1);

    GRID6 = criarGrade(
        aba, QStringLiteral("GRID6"),
        {QStringLiteral("Código"),    QStringLiteral("Descrição"),   QStringLiteral("Fornecedor"),
         QStringLiteral("Grupo"),     QStringLiteral("S.Trib"),      QStringLiteral("Custo"),
         QStringLiteral("Venda"),     QStringLiteral("Prom"),        QStringLiteral("Ativada"),
         QStringLiteral("QT."),       QStringLiteral("Comprado em"), QStringLiteral("Desativar"),
         QStringLiteral("Excluir"),   QStringLiteral("NCM"),         QStringLiteral("Aliq.Nac."),
         QStringLiteral("Aliq.Imp."), QStringLiteral("PIS"),         QStringLiteral("COFINS"),
         QStringLiteral("IPI"),       QStringLiteral("CFOP"),        QStringLiteral("CST/CSOSN")},
        0);
    // One column fewer than grid4, for want of "Et": the hidden code is column 23 there and 22
    // here.
    GRID6->setMaxCols(kProdutoLote - 1);
    GRID6->setVisible(false);
    // Work grid of imprimirgrid4. Its 16 columns are those of grid4 up to "Excluir", the 14th,
    // plus the last sale and the markup.
    grid_sjoao = criarGrade(aba, QStringLiteral("grid_sjoao"), {}, 0);
    grid_sjoao->setMaxCols(16);
    grid_sjoao->setVisible(false);

    layout->addWidget(rotulo(aba, QStringLiteral("Label3"),
                             QStringLiteral("Digite abaixo o assunto a ser repetido e acione "
                                            "'Repetir'")));
    // Columns 2 to 9 stand exactly one to the left of the same columns in grid4, "Custo" being 6
    // here and 7 there. repetirLote depends on it, which is why columns 1 and 3 are kept though
    // they have no title.
    grid7 = criarGrade(aba, QStringLiteral("grid7"),
                       {QStringLiteral("  "), QStringLiteral("Descrição"), QStringLiteral("  "),
                        QStringLiteral("Grupo"), QStringLiteral("ST"), QStringLiteral("Custo"),
                        QStringLiteral("Venda"), QStringLiteral("Prom"), QStringLiteral("Ativ"),
                        QStringLiteral("Sazonalidade"), QStringLiteral("NCM"),
                        QStringLiteral("Aliq.Nac."), QStringLiteral("Aliq.Imp."),
                        QStringLiteral("PIS"), QStringLiteral("COFINS"), QStringLiteral("IPI"),
                        QStringLiteral("CFOP"), QStringLiteral("CST/CSOSN")},
                       1);
    grid7->setEditable(true);
    grid7->setMaximumHeight(60);
    layout->addWidget(grid7);

    auto* botoes = new QGridLayout;
    const char* const legendas[] = {"Iniciar Pesquisa",
                                    "&Acumular Pesquisa",
                                    "Gravar alterações",
                                    "Repetir",
                                    "Desfa&z alterações",
                                    "Impr. acima",
                                    "Sair",
                                    "Tudo",
                                    "P/Excel"};
    // The position of a caption is the case number in Command6_Click.
    for (int i = 0; i < 9; ++i) {
        Command6[i] =
            botao(aba, QStringLiteral("Command6(%1)").arg(i), QString::fromUtf8(legendas[i]));
        botoes->addWidget(Command6[i], 0, i);
        connect(Command6[i], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
    }
    const char* const marcas[] = {"Todas", "Nenhuma"};
    for (int i = 0; i < 2; ++i) {
        Command17[i] =
            botao(aba, QStringLiteral("Command17(%1)").arg(i), QString::fromUtf8(marcas[i]));
        botoes->addWidget(Command17[i], 1, i);
        connect(Command17[i], &QPushButton::clicked, this, [this, i] { Command17_Click(i); });
    }
    const char* const etiquetas[] = {"Prat.1", "Prat.2", "Et.Térm."};
    // The captions must keep the order of kBotoes in Command16_Click, which turns the index into
    // the kind of label.
    for (int i = 0; i < 3; ++i) {
        Command16[i] =
            botao(aba, QStringLiteral("Command16(%1)").arg(i), QString::fromUtf8(etiquetas[i]));
        botoes->addWidget(Command16[i], 1, 2 + i);
        connect(Command16[i], &QPushButton::clicked, this, [this, i] { Command16_Click(i); });
    }
    Command28 = botao(aba, QStringLiteral("Command28"), QStringLiteral("Consultar NCM"));
    botoes->addWidget(Command28, 1, 5);
    botoes->addWidget(
        rotulo(aba, QStringLiteral("Label22"), QStringLiteral("ALÍQUOTA USAR Nº DE 1 A 12")), 1, 6,
        1, 3);
    layout->addLayout(botoes);

    for (QRadioButton* o : Option5)
        connect(o, &QRadioButton::clicked, this, &pproduto::Option5_Click);
    connect(Command28, &QPushButton::clicked, this, [this] { abrirNcm(OrigemNcm::Lote); });
    connect(grid4, &Grid::headingClicked, this, &pproduto::ordenarLote);
    connect(grid4, &Grid::cellDoubleClicked, this, [this](int linha, int coluna) {
        // Column 0 holds the row numbers; a double click on any other column removes nothing.
        if (coluna == 0) removerLinhaLote(linha);
    });
    // A click on the repeat row starts it afresh; the tax columns the finder fills stay.
    connect(grid7, &Grid::cellClicked, this, [this] {
        for (int c = 1; c <= kSazonalidade; ++c)
            grid7->setText(1, c, QString());
    });
}

// Fills the drop-down lists of the criteria row and the repeat row. The blank first entry lets the
// operator go back to no choice; in the repeat row repetirLote trims it and skips the column. A
// DbError is not caught here and goes to the caller.
void pproduto::prepararListasLote() {
    Database& db = app_.mercado();
    const QStringList grupos = QStringList{QStringLiteral(" ")} + listaGrupos(db);
    grid5->setCellType(1, 4, CellType::ComboBox, grupos);
    grid7->setCellType(1, 4, CellType::ComboBox, grupos);
    grid7->setCellType(1, kSazonalidade, CellType::ComboBox,
                       QStringList{QStringLiteral(" "), QString::fromLatin1(kApagarSazonalidade)} +
                           listaSazonalidades(db));
}

void pproduto::entrarAbaLote() {
    Option5[0]->setChecked(true);
    // setChecked does not emit clicked, so the column name and the headings have to be set by a
    // direct call.
    Option5_Click();
    const bool grava = podeGravarFicha(app_.state);
    Command6[2]->setEnabled(grava);
    // The label buttons follow the right to save, because Command16_Click saves before it prints.
    for (QPushButton* b : Command16)
        b->setEnabled(grava);
    grid5->setFocus(Qt::OtherFocusReason);
    grid5->setActiveCell(1, 1);
}

// Keeps coluna_descricao_lote, which tells the search and the save which description to use, in
// step with the headings of the four grids.
void pproduto::Option5_Click() {
    const int escolhida = Option5[1]->isChecked() ? 1 : 0;
    coluna_descricao_lote =
        escolhida == 0 ? QStringLiteral("DESCRICAO") : QStringLiteral("DESCRICAOABREVIADA");
    // The description is column 2 in these grids and column 3 in grid4.
    for (Grid* g : {grid5, grid7, GRID6})
        g->setText(0, 2, Option5[escolhida]->text());
    grid4->setText(0, kDescricaoLote, Option5[escolhida]->text());
}

void pproduto::Command6_Click(int indice) {
    switch (indice) {
    case 0:
    case 1:
        iniciar_pesquisa();
        break;
    case 2:
        GRAVA_EM_LOTE();
        break;
    case 3:
        repetirLote();
        break;
    case 4:
        desfazerLote();
        break;
    case 5:
        imprimirgridcomum();
        break;
    case 6:
        fechar();
        break;
    case 7:
        imprimirgrid4();
        break;
    case 8:
        exportarLote();
        break;
    default:
        break;
    }
}

// Collects the criteria, runs the search and rebuilds both grids. The rows on screen are replaced
// only after the query has succeeded and brought no message, so the earlier exits keep the typing.
// Changes not saved are lost once the new rows come in.
void pproduto::iniciar_pesquisa() {
    Label5->clear();
    Label6->clear();
    coluna_descricao_lote = Option5[0]->isChecked() ? QStringLiteral("DESCRICAO")
                                                    : QStringLiteral("DESCRICAOABREVIADA");
    CriteriosLote c;
    c.codigo = grid5->text(1, 1);
    c.descricao = grid5->text(1, 2);
    c.fornecedor = grid5->text(1, 3);
    c.grupo = grid5->text(1, 4);
    // "Ativar" searches by a promotion flag, a whole number.
    if (!grid5->text(1, 8).trimmed().isEmpty()) {
        const auto ativar =
            numeroDigitado(grid5, 1, 8, {QStringLiteral("Ativar"), TipoNumero::Contagem});
        // A refused number ends the search before the database is read.
        if (!ativar) return;
        c.ativar = QString::number(ativar->inteiro());
    }
    // A season is passed by the heading above its checked cell.
    for (int col = 1; col <= grid_sazon2->maxCols(); ++col)
        if (grid_sazon2->isChecked(1, col)) c.sazonalidades << grid_sazon2->text(0, col);
    c.abreviada = coluna_descricao_lote == QLatin1String("DESCRICAOABREVIADA");
    c.pelo_inicio = Check7->isChecked();
    c.data_compra = Check3->isChecked();

    // Starts only after the criteria were read, so the hourglass is not on while numeroDigitado
    // reports a bad cell.
    Ampulheta ampulheta;
    PesquisaLote r;
    try {
        r = pesquisarLote(app_.mercado(), c);
    } catch (const DbError& e) {
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // A message from the search means that there is no new list to show; both grids keep their
    // rows.
    if (!r.mensagem.isEmpty()) {
        ampulheta.desligar();
        app_.dialogs().message({r.mensagem, {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
        return;
    }

    // The marks of "Et" stay with their product; "Desativar" and "Excluir" start empty.
    QHash<QString, QString> marcas;
    for (int linha = 1; linha <= grid4->maxRows(); ++linha) {
        const QString et = grid4->text(linha, kEt);
        if (!et.isEmpty()) marcas.insert(grid4->text(linha, kCodigoLote).trimmed(), et);
    }
    const int n = static_cast<int>(r.linhas.size());
    grid4->clear();
    GRID6->clear();
    grid4->setMaxRows(n);
    GRID6->setMaxRows(n);
    for (int i = 0; i < n; ++i) {
        const LinhaLote& l = r.linhas[static_cast<size_t>(i)];
        // The list begins with the displayed code, so the same texts fill grid4 from column 2 and
        // GRID6 from column 1. This gives both grids the same products in the same rows.
        const QStringList textos = textosLinhaLote(l, textoNumero(l.quantidade));
        grid4->setRowTexts(i + 1, textos, kCodigoLote);
        GRID6->setRowTexts(i + 1, textos, 1);
        // A product that had no mark before is not in marcas and gets an empty text.
        if (!marcas.isEmpty()) grid4->setText(i + 1, kEt, marcas.value(textos.first()));
    }
    // The operator picks the rows by their description: it shows whole, the grid scrolling.
    grid4->alargarAoConteudo(kDescricaoLote);
    // An empty result has no row 1 to put the cursor on.
    if (n > 0) grid4->setActiveCell(1, kDescricaoLote);
    Label5->setNum(n);
}

// Finds the row of GRID6 that holds the product of a row of grid4. The same row number is tried
// first, as the grids normally run in step, and the whole copy is searched only if that fails. 0
// means no match; it cannot be mistaken for a product, because row 0 holds the headings, and
// callers must test for it.
int pproduto::linhaCopia(int linha) const {
    const QString codigo = grid4->text(linha, kCodigoLote).trimmed();
    if (codigo.isEmpty()) return 0;
    if (GRID6->text(linha, 1).trimmed() == codigo) return linha;
    for (int c = 1; c <= GRID6->maxRows(); ++c)
        if (GRID6->text(c, 1).trimmed() == codigo) return c;
    return 0;
}

// Starts from the plain reading of the row and replaces the six amounts of kNumerosLote with
// checked ones. The first refused amount ends it with an empty optional, which the save takes as a
// reason to stop.
std::optional<LinhaLote> pproduto::linhaDigitadaLote(int linha) {
    LinhaLote l = linhaDaGrade(*grid4, linha, kCodigoLote);
    for (const NumeroLote& n : kNumerosLote) {
        const auto lido =
            numeroDigitado(grid4, linha, n.coluna, {QString::fromUtf8(n.titulo), n.tipo});
        if (!lido) return std::nullopt;
        switch (n.coluna) {
        case 7:
            l.custo = lido->dinheiro;
            break;
        case kPrecoVenda:
            l.venda = lido->dinheiro;
            break;
        case kPrecoPromocao:
            l.promocao = lido->dinheiro;
            break;
        case kPromocaoLote:
            l.ativa = lido->inteiro();
            break;
        case 16:
            l.aliq_nac = lido->dinheiro;
            break;
        default:
            l.aliq_imp = lido->dinheiro;
            break;
        }
    }
    return l;
}

// Saves the rows that have some text in "Et", or all rows when none has. Each goes to gravarLote
// as a pair: the loaded version from GRID6 and the typed one from grid4. False means that the
// typing was refused or the save failed, and Command16_Click then prints no labels.
bool pproduto::GRAVA_EM_LOTE() {
    const int total = grid4->maxRows();
    bool marcadas = false;
    for (int linha = 1; linha <= total && !marcadas; ++linha)
        marcadas = !grid4->text(linha, kEt).trimmed().isEmpty();

    GravacaoLote g;
    g.marcadas = marcadas;
    g.abreviada = coluna_descricao_lote == QLatin1String("DESCRICAOABREVIADA");
    // One season for the whole batch, taken from the repeat row at the moment of saving.
    g.sazonalidade = grid7->text(1, kSazonalidade);
    // Filled in step with g.linhas. Index i therefore means the same product here, in r.removidas
    // and in r.gravadas.
    std::vector<std::pair<int, int>> linhas; // result row, copy row
    QStringList codigos;
    for (int linha = 1; linha <= total; ++linha) {
        if (marcadas && grid4->text(linha, kEt).trimmed().isEmpty()) continue;
        const int copia = linhaCopia(linha);
        // Without a loaded version there is no pair to send, so the row is left out.
        if (copia == 0) continue;
        const std::optional<LinhaLote> digitada = linhaDigitadaLote(linha);
        // Runs before gravarLote is called, so one refused amount keeps the whole batch from being
        // stored.
        if (!digitada) return false;
        g.linhas.push_back({linhaDaGrade(*GRID6, copia, 1), *digitada,
                            grid4->isChecked(linha, kDesativar),
                            grid4->isChecked(linha, kExcluir)});
        linhas.emplace_back(linha, copia);
        codigos << grid4->text(linha, kProdutoLote);
    }

    Ampulheta ampulheta;
    const ResultadoLote r = gravarLote(app_, g);
    // Both grids stay as they are after a failure, and the typing can be corrected and saved
    // again.
    if (!r) {
        ampulheta.desligar();
        mostrarRecusa(r);
        return false;
    }
    // The loaded copy takes what was stored, so that another save writes nothing new; the
    // products deactivated or deleted leave both grids. Bottom up, so the rows above keep
    // their numbers.
    for (size_t i = linhas.size(); i-- > 0;) {
        const auto [linha, copia] = linhas[i];
        if (r.removidas[i]) {
            // Removing a row takes two calls, deleteRows and then a lower row count, and both must
            // be made on both grids or their rows no longer match.
            grid4->deleteRows(linha);
            grid4->setMaxRows(grid4->maxRows() - 1);
            GRID6->deleteRows(copia);
            GRID6->setMaxRows(GRID6->maxRows() - 1);
            continue;
        }
        // The quantity is for display and is not saved, so its present text is kept instead of a
        // value from the stored row.
        const QStringList textos =
            textosLinhaLote(r.gravadas[i], grid4->text(linha, kQuantidadeLote));
        // Writing starts at the code column, which leaves the mark in "Et" as it was.
        grid4->setRowTexts(linha, textos, kCodigoLote);
        GRID6->setRowTexts(copia, textos, 1);
    }
    Label5->setNum(grid4->maxRows());
    // The codes were collected before the rows left the grid, so deactivated and deleted products
    // are included.
    acompanharMudancaPropria(codigos);

    // The title is renewed only if the stock window is found.
    if (auto* estoque = janelaEstoque(app_)) estoque->atualizarTitulo();
    // The products another machine changed meanwhile, read again above.
    if (!r.mensagem.isEmpty()) {
        ampulheta.desligar();
        mostrarResultadoFicha(app_.dialogs(), r);
    }
    // Still true after a message: the save itself went through, and the labels may follow.
    return true;
}

// Copies the filled cells of the repeat row down the whole result, whether or not rows are marked.
// It changes the screen only; GRAVA_EM_LOTE stores the values later.
void pproduto::repetirLote() {
    const QString ncm = grid7->text(1, kNcmLote).trimmed();
    // An NCM is looked up first, and if it is unknown or the query fails nothing is repeated. A
    // blank one counts as 0 and skips the lookup.
    if (valorNumerico(ncm) > 0) {
        std::optional<LinhaNcm> linha;
        try {
            linha = ncmPorCodigo(app_.mercado(), ncm);
        } catch (const DbError& e) {
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
            return;
        }
        if (!linha) {
            app_.dialogs().message({QStringLiteral("NCM NÃO ENCONTRADO."),
                                    {},
                                    Dialogs::Icon::None,
                                    Dialogs::Buttons::Ok,
                                    {}});
            grid7->setFocus(Qt::OtherFocusReason);
            grid7->setActiveCell(1, kNcmLote);
            return;
        }
        // Writes up to 15 significant digits without trailing zeros, so a rate of 4.2 shows as
        // "4.2".
        grid7->setText(1, kNcmLote + 1, QString::number(linha->aliq_nac, 'g', 15));
        grid7->setText(1, kNcmLote + 2, QString::number(linha->aliq_imp, 'g', 15));
    }
    Ampulheta ampulheta;
    for (int c = 2; c <= kRepetirAte; ++c) {
        const QString t = grid7->text(1, c);
        // A blank cell means that the column is left alone, so this row cannot be used to empty a
        // column.
        if (t.trimmed().isEmpty()) continue;
        // Column c here is c + 1 in grid4: a price typed under "Venda" in column 7 goes to column
        // 8, kPrecoVenda.
        for (int linha = 1; linha <= grid4->maxRows(); ++linha)
            grid4->setText(linha, c + 1, t);
    }
}

// Puts back what GRID6 holds. As a successful save refreshes the copy, this undoes the typing
// since the last search or save, not what was already stored.
void pproduto::desfazerLote() {
    Ampulheta ampulheta;
    for (int linha = 1; linha <= grid4->maxRows(); ++linha) {
        const int copia = linhaCopia(linha);
        if (copia == 0) continue;
        QStringList textos;
        // Takes the 22 columns of the copy, which fill columns 2 to 23 of grid4; the marks in
        // column 1 are not touched.
        for (int c = 1; c < kProdutoLote; ++c)
            textos << GRID6->text(copia, c);
        grid4->setRowTexts(linha, textos, kCodigoLote);
    }
}

void pproduto::Command17_Click(int indice) {
    // "Nenhuma" writes "0" and does not empty the cell. codigosMarcados, which accepts only "1",
    // then leaves the row out, while GRAVA_EM_LOTE takes any text in "Et" as a mark.
    const QString marca = indice == 0 ? QStringLiteral("1") : QStringLiteral("0");
    for (int linha = 1; linha <= grid4->maxRows(); ++linha)
        grid4->setText(linha, kEt, marca);
}

// Gives the stored codes from the hidden column, in the present order of the grid.
QStringList pproduto::codigosMarcados() const {
    QStringList codigos;
    for (int linha = 1; linha <= grid4->maxRows(); ++linha)
        if (grid4->text(linha, kEt).trimmed() == QLatin1String("1"))
            codigos << grid4->text(linha, kProdutoLote);
    return codigos;
}

// Saves, then prints labels for the rows marked "1". The thermal labels need only the codes, and
// the search is repeated after they were printed. For the shelf tags the search comes first, then
// the stored prices are read, and a successful print leads to the question in liberarLote.
void pproduto::Command16_Click(int indice) {
    static constexpr PedidoEtiqueta::Botao kBotoes[] = {PedidoEtiqueta::Botao::Prateleira1,
                                                        PedidoEtiqueta::Botao::Prateleira2,
                                                        PedidoEtiqueta::Botao::Termica};
    PedidoEtiqueta p;
    p.janela = PedidoEtiqueta::Janela::pproduto;
    // The index comes from the buttons built in construirAbaLote, 0 to 2, and must stay within
    // kBotoes.
    p.botao = kBotoes[indice];
    // The marks are taken before the save and the repeated search, which may rebuild the grid
    // without the rows marked.
    const QStringList codigos = codigosMarcados();
    // Noted before the save, which may take deactivated or deleted products out of the grid.
    const bool comLinhas = grid4->maxRows() > 0;
    // A failed save prints nothing, since the labels would not match what the operator sees.
    if (!GRAVA_EM_LOTE()) return;
    if (p.botao == PedidoEtiqueta::Botao::Termica) {
        // The thermal labels print the products as stored.
        for (const QString& c : codigos)
            p.linhas.push_back({c, {}});
        if (etiquetas_.imprimir(p)) iniciar_pesquisa();
        return;
    }
    iniciar_pesquisa();
    if (!comLinhas) return;
    // The shelf tags carry the prices as stored, never the grid's typing: the save may have
    // left a row out (another machine changed it), and a product it deleted gets no tag.
    try {
        const bool abreviada = coluna_descricao_lote == QLatin1String("DESCRICAOABREVIADA");
        for (const LinhaLote& l : produtosGuardadosLote(app_.mercado(), codigos, abreviada))
            p.linhas.push_back({l.codigo,
                                {},
                                textoValorLote(l.venda),
                                textoValorLote(l.promocao),
                                QString::number(l.ativa)});
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // The release is offered only after the tags were printed; otherwise the products stay in the
    // list of changed prices.
    if (!etiquetas_.imprimir(p)) return;
    liberarLote(app_, p.linhas);
}

void pproduto::ordenarLote(int coluna) {
    // Column 0 holds the row numbers and is not sorted.
    if (coluna <= 0) return;
    Ampulheta ampulheta;
    // GRID6 is given the resulting order and does not sort itself: it has no "Et" column, and its
    // loaded values may differ from the typed ones, so a sort of its own could end in another
    // order.
    const std::vector<int> ordem = grid4->sortByColumn(coluna);
    app_.state.coluna_ordenacao = coluna;
    ORDENAGRID6(ordem);
}

void pproduto::ORDENAGRID6(const std::vector<int>& ordem) {
    GRID6->reorderRows(1, ordem);
}

// Takes a product off the list without touching the database. Its row leaves the copy as well, so
// that the two grids stay in step.
void pproduto::removerLinhaLote(int linha) {
    if (linha < 1 || linha > grid4->maxRows()) return;
    // Looked up before the delete, while grid4 still has the code in this row.
    const int copia = linhaCopia(linha);
    grid4->deleteRows(linha);
    grid4->setMaxRows(grid4->maxRows() - 1);
    if (copia > 0) {
        GRID6->deleteRows(copia);
        GRID6->setMaxRows(GRID6->maxRows() - 1);
    }
    Label5->setNum(grid4->maxRows());
}

// Prints the selected rows of grid4 as they stand on screen, unsaved typing included, or the
// active row when no block is selected.
void pproduto::imprimirgridcomum() {
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("pproduto/imprimirgridcomum"));
    const std::optional<GridBlock> bloco = grid4->selectedBlock();
    // The block is cut to the real rows: one from 0 to 3, which takes in the headings, prints rows
    // 1 to 3.
    cfg.linha_inicial = bloco ? std::max(bloco->row, 1) : grid4->activeRow();
    cfg.linha_final = bloco ? std::min(bloco->row2, grid4->maxRows()) : grid4->activeRow();
    // Nothing is printed when no valid row remains, as with an empty grid.
    if (cfg.linha_inicial < 1 || cfg.linha_final < cfg.linha_inicial) return;
    imprimirgrid(app_, processos_, *grid4, cfg,
                 QStringLiteral("Listagem de lote - ") + agoraLote(app_));
}

void pproduto::imprimirgrid4() {
    // The copy printed: the result with the latest sale day and the markup.
    const int n = grid4->maxRows();
    QStringList codigos;
    // The markup of each row from its cost and price in force as typed: one refused prints
    // nothing.
    std::vector<std::pair<Money, Money>> custoPreco;
    for (int linha = 1; linha <= n; ++linha) {
        codigos << grid4->text(linha, kProdutoLote);
        // Only "0" stands for a product sold at the normal price; the markup of the others uses
        // the promotion price.
        const bool promocao = grid4->text(linha, kPromocaoLote).trimmed() != QLatin1String("0");
        const int colunaPreco = promocao ? kPrecoPromocao : kPrecoVenda;
        const auto custo = numeroDigitado(grid4, linha, 7, regraLote(7));
        if (!custo) return;
        const auto preco = numeroDigitado(grid4, linha, colunaPreco, regraLote(colunaPreco));
        if (!preco) return;
        custoPreco.emplace_back(custo->dinheiro, preco->dinheiro);
    }
    // Read by row number further down, so ultimasDatas has to give one entry for each code, in the
    // order of codigos.
    std::vector<DatasLote> datas;
    try {
        Ampulheta ampulheta;
        datas = ultimasDatas(app_.mercado(), codigos);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    grid_sjoao->clear();
    // The first 14 headings are copied, so the description keeps the title chosen by Option5; 15
    // and 16 are set below.
    for (int c = 1; c <= 16; ++c)
        grid_sjoao->setText(0, c, c <= kExcluir ? grid4->text(0, c) : QString());
    grid_sjoao->setText(0, 15, QStringLiteral("Últ.Venda"));
    grid_sjoao->setText(0, 16, QStringLiteral("Markup"));
    grid_sjoao->setMaxRows(n);
    for (int linha = 1; linha <= n; ++linha) {
        // Thirteen texts from grid4 fill columns 2 to 14, so the two appended ones land in 15, the
        // last sale, and 16, the markup.
        QStringList textos;
        for (int c = kCodigoLote; c <= kExcluir; ++c)
            textos << grid4->text(linha, c);
        const DatasLote& d = datas[static_cast<size_t>(linha - 1)];
        textos << textoDataLote(d.venda, QStringLiteral("dd/MM/yy"));
        const auto& [custo, preco] = custoPreco[static_cast<size_t>(linha - 1)];
        // A row for which no markup can be worked out prints as 0.000.
        textos << QString::number(markupSobreCusto(custo, preco).value_or(0), 'f', 3);
        grid_sjoao->setRowTexts(linha, textos, kCodigoLote);
        // Must follow setRowTexts, which has just put the text of grid4 in this cell. The purchase
        // day from the query replaces it, or leaves it blank if there is none.
        grid_sjoao->setText(linha, kCompradoEm,
                            textoDataLote(d.compra, QStringLiteral("dd/MM/yy")));
    }
    imprimirgrid(app_, processos_, *grid_sjoao,
                 impressaoGrade(QStringLiteral("pproduto/imprimirgrid4")),
                 QStringLiteral("Listagem de lote - ") + agoraLote(app_));
}

// Exports grid4 as it stands on screen, unsaved typing included. The folder, the columns and the
// two options come from the settings that membroExcel gives for this member, and the generated
// name serves both the file and its sheet.
void pproduto::exportarLote() {
    const QString membro = QStringLiteral("pproduto/p_excell");
    const MembroExcel m = membroExcel(membro, app_.state);
    const QString nome = nomeExcel(membro, app_.clock().now());
    Ampulheta ampulheta;
    ExportacaoExcel e;
    e.pasta = m.pasta;
    e.nome_arquivo = nome;
    e.planilhas = {planilhaDaGrade(nome, m.colunas, *grid4)};
    e.apagar_anteriores = m.apagar_anteriores;
    e.mostrar_pronto = m.mostrar_pronto;
    // Turned off by hand because p_excell gets the dialogs and may wait for the operator.
    ampulheta.desligar();
    p_excell(e, app_.paths(), app_.dialogs(), processos_);
}

} // namespace kv
