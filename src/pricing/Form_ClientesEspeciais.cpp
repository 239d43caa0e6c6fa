/*
 * Finds products by a filter row, lets the operator change them in a list, by typing or by
 * repeating a value down a block, and saves the changed rows together. pesquisar fills three
 * sequences that run in step: the rows of grid4, the undo copies in GRID6 and the products as read
 * in lidas_, where row r is entry r - 1. Whatever reorders or refreshes one must do the same to
 * the others. A changed row carries "1" in the hidden column kAlterada, which is how gravar picks
 * its rows. selecao_ limits repeat and save to a block, and movendo_ keeps moves made by the code
 * from replacing that block.
 */
#include "pricing/Form_ClientesEspeciais.h"

#include "common/conflito.h"
#include "common/handover.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "pricing/alteracao_lote.h"
#include "product/etiquetas_servico.h"
#include "product/ficha_produto.h"
#include "product/pproduto.h"
#include "product/regras_produto.h"
#include "registers/cadastros.h"
#include "registers/grupos.h"
#include "startup/app.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace kv {

namespace {

// Serves as object name, as the key the window registry unloads and as the prefix of the print
// settings, so the three uses change together.
const QString kJanela = QStringLiteral("Form_ClientesEspeciais");
const QColor kVermelho(255, 0, 0);

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

// A one-row grid of the window's top: its row title at the left.
QHBoxLayout* linhaComTitulo(QWidget* pai, const QString& titulo, Grid* grade) {
    auto* linha = new QHBoxLayout;
    auto* t = new QLabel(titulo, pai);
    // Both top rows get the same minimum title width, so that their grids start at the same place.
    t->setMinimumWidth(70);
    linha->addWidget(t);
    // Room for the scroll bar too: a narrow window scrolls the row sideways.
    grade->setFixedHeight(grade->horizontalHeader()->height() + grade->rowHeight(0) +
                          grade->horizontalScrollBar()->sizeHint().height() + 6);
    linha->addWidget(grade, 1);
    return linha;
}

} // namespace

Form_ClientesEspeciais::Form_ClientesEspeciais(App& app, ProcessRunner& processos,
                                               EtiquetasServico& etiquetas, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos), etiquetas_(etiquetas) {
    setObjectName(kJanela);
    setWindowTitle(QStringLiteral("Alteração por Lote"));
    resize(1000, 640);
    auto* layout = new QVBoxLayout(this);
    // The stored length of the description, used below to limit typing in grid7 and grid4. Zero or
    // less leaves the editors without a limit.
    const int tamanhoDescricao =
        tamanhoColuna(QStringLiteral("PRODUTOS"), QStringLiteral("DESCRICAO"));

    layout->addWidget(rotulo(this, QStringLiteral("Label1(0)"),
                             QStringLiteral("Use as colunas abaixo para pesquisar")));
    grid5 = criarGrade(this, QStringLiteral("grid5"),
                       {QStringLiteral("Código"), QStringLiteral("Descrição"),
                        QStringLiteral("Fornecedor"), QStringLiteral("Grupo"),
                        QStringLiteral("Promoção"), QStringLiteral("Cliente +"), QString()},
                       1, {110, 250, 150, 150, 70, 70, 80});
    grid5->setEditable(true);
    grid5->setSortOnHeadingClick(false);
    // The three states are held as the texts "0", "1" and "2", which lote::marcaDoTexto turns into
    // a mark when the search runs.
    grid5->setColType(5, CellType::TriStateCheckBox);
    grid5->setColType(6, CellType::TriStateCheckBox);
    // Grey filters nothing: a new window lists nothing until the operator chooses.
    grid5->setText(1, 5, QStringLiteral("2"));
    grid5->setText(1, 6, QStringLiteral("2"));
    grid5->setText(1, kCelulaPesquisar, QStringLiteral("Pesquisar"));
    grid5->setCellLocked(1, kCelulaPesquisar, true);
    layout->addLayout(linhaComTitulo(this, QStringLiteral("Pesquisar"), grid5));

    layout->addWidget(rotulo(this, QStringLiteral("Label1(1)"),
                             QStringLiteral("Preencha o assunto para ser repetido")));
    // Columns 1 to 8 follow the list's columns from kDescricao to kClienteMais in the same order,
    // two places to the left. repetir relies on that shift, so a column added to one grid has to
    // be added to the other.
    grid7 = criarGrade(this, QStringLiteral("grid7"),
                       {QStringLiteral("Descrição"), QStringLiteral("Fornecedor"),
                        QStringLiteral("Grupo"), QStringLiteral("Custo"), QStringLiteral("Venda"),
                        QStringLiteral("Promoção"), QStringLiteral("Ativada"),
                        QStringLiteral("Cliente+"), QString(), QString()},
                       1, {250, 150, 150, 70, 70, 70, 60, 70, 10, 80});
    grid7->setEditable(true);
    grid7->setVirgulaComoPonto(true);
    grid7->setSortOnHeadingClick(false);
    grid7->setColType(kRepetirAtivada, CellType::TriStateCheckBox);
    // Grey leaves every row's promotion as it is; unticked would switch them all off.
    grid7->setText(1, kRepetirAtivada, QStringLiteral("2"));
    // Column 9 is only a gap before the "Repetir" cell, so it takes no typing.
    grid7->setCellLocked(1, 9, true);
    grid7->setText(1, kCelulaRepetir, QStringLiteral("Repetir"));
    grid7->setCellLocked(1, kCelulaRepetir, true);
    grid7->setPreparaEditor([tamanhoDescricao](QLineEdit* editor, int coluna) {
        if (coluna == 1 && tamanhoDescricao > 0) editor->setMaxLength(tamanhoDescricao);
    });
    // Enter in the repeat row applies it, as a click on its "Repetir" cell does.
    grid7->setAoEnter([this](int, int) { repetir(); });
    // Mouse and tool tip events of a scroll area reach its viewport, not the grid itself, so
    // eventFilter has to be installed there.
    grid7->viewport()->installEventFilter(this);
    grid7->viewport()->setMouseTracking(true);
    layout->addLayout(linhaComTitulo(this, QStringLiteral("Repetir"), grid7));

    auto* legendas = new QHBoxLayout;
    legendas->addWidget(
        rotulo(this, QStringLiteral("Label1(2)"), QStringLiteral("Clique na coluna para ordenar")));
    legendas->addStretch(1);
    legendas->addWidget(rotulo(this, QStringLiteral("Label1(3)"),
                               QStringLiteral("Duplo clique na linha abre a ficha do produto")));
    layout->addLayout(legendas);

    // Only ten widths are given for twelve columns, since the last two are hidden. The column
    // order is that of the Coluna enum, by which the other methods address the cells.
    grid4 =
        criarGrade(this, QStringLiteral("grid4"),
                   {QStringLiteral("Et"), QStringLiteral("Código"), QStringLiteral("Descrição"),
                    QStringLiteral("Fornecedor"), QStringLiteral("Grupo"), QStringLiteral("Custo"),
                    QStringLiteral("Venda"), QStringLiteral("Promoção"), QStringLiteral("Ativada"),
                    QStringLiteral("Cliente+"), QString(), QString()},
                   0, {30, 110, 280, 140, 140, 70, 70, 70, 55, 70});
    grid4->setColType(kEt, CellType::CheckBox);
    grid4->setColType(kAtivada, CellType::CheckBox);
    grid4->setColHidden(kAlterada, true);
    grid4->setColHidden(kChave, true);
    // The code identifies the product and is not among the values that can be changed here.
    grid4->setColLocked(kCodigo, true);
    // A level-0 operator only looks.
    grid4->setEditable(podeGravarFicha(app_.state));
    grid4->setVirgulaComoPonto(true);
    // The grid must not sort by itself: a heading click goes to ordenar, which also reorders GRID6
    // and lidas_. A sort without that would pair rows with another product's values.
    grid4->setSortOnHeadingClick(false);
    for (int c = kCusto; c <= kClienteMais; ++c)
        if (c != kAtivada) grid4->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid4->setPreparaEditor([tamanhoDescricao](QLineEdit* editor, int coluna) {
        if (coluna == kDescricao && tamanhoDescricao > 0) editor->setMaxLength(tamanhoDescricao);
    });
    layout->addWidget(grid4, 1);

    auto* rodape = new QHBoxLayout;
    Label5 = rotulo(this, QStringLiteral("Label5"), QString());
    rodape->addWidget(Label5);
    Label2[2] = rotulo(this, QStringLiteral("Label2(2)"),
                       QStringLiteral("Todas as linhas estão selecionadas"));
    rodape->addWidget(Label2[2]);
    rodape->addStretch(1);
    // The list always shows and stores the complete description, whichever is chosen.
    Option1[0] = new QRadioButton(QStringLiteral("Usar descrição completa"), this);
    Option1[0]->setObjectName(QStringLiteral("Option1(0)"));
    Option1[0]->setChecked(true);
    Option1[1] = new QRadioButton(QStringLiteral("Usar descrição abreviada"), this);
    Option1[1]->setObjectName(QStringLiteral("Option1(1)"));
    rodape->addWidget(Option1[0]);
    rodape->addWidget(Option1[1]);
    layout->addLayout(rodape);

    auto* botoes = new QHBoxLayout;
    const QString textos[5] = {QStringLiteral("&Gravar"), QStringLiteral("&Desfazer"),
                               QStringLiteral("&Imprimir"), QStringLiteral("&Etiquetas"),
                               QStringLiteral("&Sair")};
    // The position in textos is the index the connections below use: 0 saves, 1 undoes, 2 prints,
    // 3 makes labels and 4 leaves. Reordering the captions alone would put them on the wrong
    // actions.
    for (int i = 0; i < 5; ++i) {
        Command1[i] = new QPushButton(textos[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        botoes->addWidget(Command1[i]);
    }
    layout->addLayout(botoes);

    // Row 1 is the single data row; the test also keeps a click on the heading from starting a
    // search.
    connect(grid5, &Grid::cellClicked, this, [this](int linha, int coluna) {
        if (linha == 1 && coluna == kCelulaPesquisar) pesquisar();
    });
    connect(grid7, &Grid::cellClicked, this, [this](int linha, int coluna) {
        if (linha == 1 && coluna == kCelulaRepetir) repetir();
    });
    connect(grid4, &Grid::cellChanged, this, &Form_ClientesEspeciais::celulaAlterada);
    connect(grid4, &Grid::headingClicked, this, &Form_ClientesEspeciais::ordenar);
    connect(grid4, &Grid::cellDoubleClicked, this, [this](int linha, int coluna) {
        if (linha > 0 && coluna > 0) alterar();
    });
    connect(grid4, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*grid4, linha); });
    // This signal belongs to the selection model, not to the grid, so a grid given another
    // selection model would need the connection made again.
    connect(grid4->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Form_ClientesEspeciais::selecaoMudou);
    // Saving is offered only to an operator who may change products.
    Command1[0]->setEnabled(podeGravarFicha(app_.state));
    connect(Command1[0], &QPushButton::clicked, this, &Form_ClientesEspeciais::gravar);
    connect(Command1[1], &QPushButton::clicked, this, &Form_ClientesEspeciais::desfazer);
    connect(Command1[2], &QPushButton::clicked, this, &Form_ClientesEspeciais::imprimir);
    connect(Command1[3], &QPushButton::clicked, this, &Form_ClientesEspeciais::etiquetas);
    connect(Command1[4], &QPushButton::clicked, this, &Form_ClientesEspeciais::sair);

    // Comes last because it writes into cells of grid5 and grid7, which must exist by then.
    carregarListas();
}

void Form_ClientesEspeciais::carregarListas() {
    // The blank first entry is what an unused filter or repeat cell shows; without it the operator
    // could not go back to no choice.
    const QStringList grupos = QStringList{QString()} + grupos::descricoes(app_.mercado());
    QStringList fornecedores{QString()};
    // A list that cannot be read stays with its blank entry.
    try {
        QSqlQuery q = app_.mercado().query(
            QStringLiteral("SELECT FANTASIA FROM FORNECEDORES ORDER BY ") +
            ordemTexto(QStringLiteral("FANTASIA")) + QStringLiteral(", CODIGO"));
        while (proximaLinha(q))
            fornecedores << q.value(0).toString().trimmed();
    } catch (const DbError&) {
    }
    // Supplier and group sit in columns 3 and 4 of the filter row but in 2 and 3 of the repeat
    // row, which has no code column. The loop at the end picks the same pairs and selects the
    // blank entry.
    grid5->setCellType(1, 3, CellType::ComboBox, fornecedores);
    grid5->setCellType(1, 4, CellType::ComboBox, grupos);
    grid7->setCellType(1, 2, CellType::ComboBox, fornecedores);
    grid7->setCellType(1, 3, CellType::ComboBox, grupos);
    for (Grid* g : {grid5, grid7})
        for (int c : {g == grid5 ? 3 : 2, g == grid5 ? 4 : 3})
            g->setComboIndex(1, c, 0);
}

void Form_ClientesEspeciais::pesquisar() {
    Ampulheta ampulheta;
    lote::Filtro f;
    f.codigo = grid5->text(1, 1);
    f.descricao = grid5->text(1, 2);
    f.fornecedor = grid5->text(1, 3);
    f.grupo = grid5->text(1, 4);
    f.promocao = lote::marcaDoTexto(grid5->text(1, 5));
    f.clienteMais = lote::marcaDoTexto(grid5->text(1, 6));
    // A refused filter returns before the list is touched, so the previous result and its unsaved
    // changes stay.
    if (!lote::filtroSuficiente(f)) {
        app_.dialogs().message(
            {QStringLiteral("ATENÇÃO, PRECISA PREENCHER AO MENOS UM CAMPO DA PRIMEIRA GRADE."),
             QString(),
             Dialogs::Icon::None,
             Dialogs::Buttons::Ok,
             {}});
        grid5->setFocus();
        return;
    }
    std::vector<lote::Linha> linhas;
    // The search finishes before grid4 is cleared, so an error also leaves the old list whole.
    try {
        linhas = lote::pesquisar(app_.mercado(), f);
    } catch (const DbError& erro) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro.message());
        return;
    }
    // Clearing and refilling the grid can change its selection; with movendo_ set, selecaoMudou
    // ignores that until the rows are complete.
    movendo_ = true;
    grid4->clear();
    grid4->setMaxRows(static_cast<int>(linhas.size()));
    GRID6.clear();
    GRID6.reserve(linhas.size());
    for (int r = 1; r <= grid4->maxRows(); ++r) {
        const lote::Linha& l = linhas[static_cast<size_t>(r - 1)];
        // The texts start at kCodigo, leaving the label tick alone. The undo copy is taken only
        // after the key is written, because desfazer puts back the whole row, hidden columns
        // included.
        grid4->setRowTexts(r, lote::celulas(l), kCodigo);
        grid4->setText(r, kChave, l.codigo);
        GRID6.push_back(linhaDaLista(r));
    }
    // Kept apart from the texts in GRID6, because the save compares typed products, not cell
    // texts.
    lidas_ = linhas;
    destaque_.esquecer();
    movendo_ = false;
    // An empty block stands for all rows, so a block chosen in the earlier list cannot limit work
    // on the new one.
    selecao_ = {};
    mostrarSelecao();
    ativar(1, kDescricao);
    Label5->setText(QString::number(linhas.size()) + QStringLiteral(" Encontrados"));
}

// Copies from column 1 up to the hidden key, so entry 0 is the label tick and the last entry is
// kChave. desfazer depends on the copy starting at the first column.
QStringList Form_ClientesEspeciais::linhaDaLista(int linha) const {
    QStringList celulas;
    for (int c = 1; c <= kColunas; ++c)
        celulas << grid4->text(linha, c);
    return celulas;
}

// Writes each filled cell of the repeat row down the selected rows, or down the whole list when
// there is no block. Nothing is stored here: the rows are only marked for gravar.
void Form_ClientesEspeciais::repetir() {
    const int total = grid4->maxRows();
    if (total < 1) return;
    int primeira = selecao_.row;
    int ultima = selecao_.row2;
    // A single cell is no block (Grid::selectedBlock): no block means every row.
    if (primeira < 1) {
        primeira = 1;
        ultima = total;
    }
    // A block of rows 3 to 12 in a list of 8 ends at row 8.
    ultima = std::min(ultima, total);
    // A cliente+ that is neither a price nor a percentage repeats nothing.
    const QString clienteMais = grid7->text(1, kClienteMais - 2);
    // Checked with blank prices before the loop starts, so that a malformed text is refused before
    // any row is changed. Whether the price suits a given row is only known inside the loop.
    if (!clienteMais.trimmed().isEmpty()) {
        const QString erro = lote::clienteMaisRepetido(clienteMais, {}, {}, false).erro;
        if (!erro.isEmpty()) {
            app_.dialogs().warning(erro);
            return;
        }
    }
    // The order matters: Venda, Promoção and Ativada are cells 5, 6 and 7, so they are already in
    // the row when cell 8 works out cliente+ from them. Going the other way would use the values
    // from before the repeat.
    for (int celula = 1; celula <= 8; ++celula) {
        const QString texto = grid7->text(1, celula);
        // A blank cell means no change, so a repeat cannot empty a column. Ativada has a state
        // instead of a blank and passes through; ativadaRepetida decides from that state and the
        // row's own.
        if (celula != kRepetirAtivada && texto.trimmed().isEmpty()) continue;
        // Cell 4 of the repeat row, Custo, becomes column 6 of the list, kCusto.
        const int coluna = celula + 2;
        for (int r = primeira; r <= ultima; ++r) {
            if (coluna == kAtivada) {
                grid4->setText(
                    r, kAtivada,
                    lote::ativadaRepetida(lote::marcaDoTexto(texto), grid4->text(r, kAtivada)));
            } else if (coluna == kClienteMais) {
                const lote::ClienteMais cm =
                    lote::clienteMaisRepetido(texto, lote::valorDoTexto(grid4->text(r, kVenda)),
                                              lote::valorDoTexto(grid4->text(r, kPromocao)),
                                              grid4->text(r, kAtivada) == QLatin1String("1"));
                // A refused price leaves the row's own, in red for the operator to see.
                if (cm.recusado) {
                    grid4->setForeColor(r, kClienteMais, kVermelho);
                } else {
                    // An accepted price also takes away the red that an earlier refused one left;
                    // a default QColor is an invalid colour, not black.
                    grid4->setText(r, kClienteMais, cm.texto);
                    grid4->setForeColor(r, kClienteMais, QColor());
                }
            } else {
                // The text is copied as typed, amounts included; gravar is where they are read as
                // numbers and refused if they are not.
                grid4->setText(r, coluna, texto);
            }
            grid4->setText(r, kAlterada, QStringLiteral("1"));
        }
    }
    // Keeps the rows just written as the block, so that a save right after covers them. With 20
    // rows and no block it becomes 1 to 20. ativar then moves the cell without selecaoMudou
    // replacing this block.
    selecao_ = {primeira, 0, ultima, 0};
    ativar(primeira, 1);
    mostrarSelecao();
}

// Collects the changed rows of the block, stores them in one call and then brings grid4, lidas_
// and GRID6 up to date row by row. Changed rows outside the block are not stored and keep their
// mark. The permission is tested again because the method is public and can be called without the
// button.
void Form_ClientesEspeciais::gravar() {
    if (!podeGravarFicha(app_.state)) return;
    Ampulheta ampulheta;
    // Pending events run here and may still change the selection, so selecao_ is read only after
    // this call.
    QApplication::processEvents();
    const int total = grid4->maxRows();
    const int primeira = selecao_.row >= 1 ? selecao_.row : 1;
    const int ultima = selecao_.row >= 1 ? std::min(selecao_.row2, total) : total;
    std::vector<int> marcadas;
    std::vector<lote::Linha> linhas;
    std::vector<lote::Linha> lidas;
    QStringList auditoria;
    for (int r = primeira; r <= ultima; ++r) {
        if (grid4->text(r, kAlterada) != QLatin1String("1")) continue;
        lote::Linha l;
        // The key comes from the hidden column, which holds the code as it was read, not from the
        // visible one.
        l.codigo = grid4->text(r, kChave);
        l.descricao = grid4->text(r, kDescricao);
        l.fornecedor = grid4->text(r, kFornecedor);
        l.grupo = grid4->text(r, kGrupo);
        // A typed amount that is not one stores no row: the cell is shown with the message.
        struct Valor {
            int coluna;
            const char* campo;
            Money* destino;
        };
        // Read into a local first, because a blank cell must leave l.clienteMais as constructed,
        // while a typed amount, even zero, is assigned to it.
        Money clienteMais;
        const bool temClienteMais = !grid4->text(r, kClienteMais).trimmed().isEmpty();
        const Valor valores[] = {{kCusto, "Custo", &l.custo},
                                 {kVenda, "Venda", &l.venda},
                                 {kPromocao, "Promoção", &l.promocao},
                                 {kClienteMais, "Cliente+", &clienteMais}};
        // Stops at the first bad amount. Storing starts only after the loop over the rows, so even
        // the rows already collected are not saved.
        for (const Valor& v : valores) {
            const NumeroDigitado n =
                lote::valorDigitado(grid4->text(r, v.coluna), QString::fromUtf8(v.campo));
            if (!n.ok()) {
                app_.dialogs().warning(n.erro);
                ativar(r, v.coluna);
                return;
            }
            *v.destino = n.dinheiro;
        }
        l.ativa = grid4->text(r, kAtivada) == QLatin1String("1");
        if (temClienteMais) l.clienteMais = clienteMais;
        // The four lists grow together, so one index i finds the new product, the one read before,
        // the audit text and the grid row.
        linhas.push_back(std::move(l));
        lidas.push_back(lidas_.at(static_cast<size_t>(r - 1)));
        auditoria << lote::textoAuditoria(grid4->text(r, kCodigo));
        marcadas.push_back(r);
    }
    if (linhas.empty()) {
        // Saying nothing would pass for a save; a repeat row typed is applied by its own cell.
        bool repeticao = grid7->text(1, kRepetirAtivada) != QLatin1String("2");
        // A value left in the repeat row, or an Ativada that is not grey, chooses the message that
        // explains how to apply it.
        for (int celula = 1; celula <= 8; ++celula)
            if (celula != kRepetirAtivada && !grid7->text(1, celula).trimmed().isEmpty())
                repeticao = true;
        app_.dialogs().info(QString::fromUtf8(repeticao ? kRepeticaoNaoAplicada : kNadaAlterado),
                            QString::fromLatin1(kTituloTorvaleQX));
        return;
    }
    QStringList alterados;
    try {
        // The codes returned are the products another machine changed meanwhile; they are handled
        // apart from the stored ones below.
        alterados = lote::gravar(app_, linhas, lidas, auditoria);
    } catch (const ProdutoRecusado& recusa) {
        // Nothing was stored: the row that breaks the rule is shown with the product's message.
        app_.dialogs().warning(recusa.message(), QString::fromLatin1(kTituloTorvaleQX));
        // The refusal carries only the product's code, so its row is looked for among those sent.
        // Both sides are trimmed, since the key is kept as read. The rule's text decides the cell:
        // cliente+ for a rule that mentions it, Promoção for the rest.
        for (int r : marcadas)
            if (grid4->text(r, kChave).trimmed() == recusa.codigo.trimmed())
                ativar(r,
                       recusa.regra.contains(QLatin1String("cliente+")) ? kClienteMais : kPromocao);
        return;
    } catch (const DbError& erro) {
        // Nothing was stored: the marks stay for another try.
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro.message());
        return;
    }
    QStringList nomes;
    // Here i counts the rows sent and k the rows of the list: with rows 2 and 5 sent, i = 1 gives
    // r = 5 and k = 4.
    for (size_t i = 0; i < marcadas.size(); ++i) {
        const int r = marcadas[i];
        const size_t k = static_cast<size_t>(r - 1);
        if (!alterados.contains(linhas[i].codigo)) {
            // What was just stored becomes what the next save expects to find; with the old values
            // kept, that save would take this one for another machine's change.
            lidas_[k] = linhas[i];
        } else {
            // The row as the other machine left it, read again; the typed values go.
            nomes << grid4->text(r, kCodigo) + QLatin1Char(' ') + grid4->text(r, kDescricao);
            try {
                if (const std::optional<lote::Linha> l =
                        lote::lerLinha(app_.mercado(), linhas[i].codigo)) {
                    grid4->setRowTexts(r, lote::celulas(*l), kCodigo);
                    lidas_[k] = *l;
                }
            } catch (const DbError& erro) {
                app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro.message());
            }
        }
        // The mark goes before the copy is taken; otherwise an undo would bring it back and the
        // row would count as changed again.
        grid4->setText(r, kAlterada, QString());
        // What is stored (or read again) is what "&Desfazer" comes back to.
        GRID6[k] = linhaDaLista(r);
    }
    // Only the active cell moves; selecao_ keeps its block, which still applies to the next repeat
    // or save.
    ativar(1, 1);
    if (!nomes.isEmpty())
        app_.dialogs().warning(mensagemOutraMaquinaProdutos() + nomes.join(QLatin1Char('\n')));
}

// Puts back the rows as the last search, or the last save of each row, left them, label ticks and
// change marks included. It reads nothing from the database, and lidas_ stays because it already
// describes the stored products. The block is dropped too, so the next repeat or save covers all
// rows.
void Form_ClientesEspeciais::desfazer() {
    movendo_ = true;
    grid4->clearColors();
    for (int r = 1; r <= grid4->maxRows() && r <= static_cast<int>(GRID6.size()); ++r)
        grid4->setRowTexts(r, GRID6[static_cast<size_t>(r - 1)]);
    destaque_.esquecer();
    movendo_ = false;
    selecao_ = {};
    mostrarSelecao();
}

// Prints the list from the grid as it stands, without reading the products again. An empty list
// prints nothing.
void Form_ClientesEspeciais::imprimir() {
    if (grid4->maxRows() < 1) return;
    const ImpressaoGrade cfg = impressaoGrade(kJanela + QStringLiteral("/imprimir_grid4"));
    kv::imprimirgrid(app_, processos_, *grid4, cfg,
                     QStringLiteral("Listagem de produtos cliente+ - ") +
                         dataNaTela(app_.clock().today()),
                     destino_);
}

// Goes through the whole list whatever block is selected, since the ticks in the first column are
// the choice. Ticked rows need not be saved first: only their key is sent.
void Form_ClientesEspeciais::etiquetas() {
    PedidoEtiqueta p;
    p.janela = PedidoEtiqueta::Janela::Form_ClientesEspeciais;
    p.botao = PedidoEtiqueta::Botao::Termica;
    for (int r = 1; r <= grid4->maxRows(); ++r)
        if (grid4->text(r, kEt) == QLatin1String("1"))
            p.linhas.push_back(LinhaEtiqueta{grid4->text(r, kChave).trimmed(), {}});
    etiquetas_.imprimir(p);
}

void Form_ClientesEspeciais::alterar() {
    // The active row is used, not the row clicked, and it is checked because the list may be
    // empty.
    const int linha = grid4->activeRow();
    if (linha < 1 || linha > grid4->maxRows()) return;
    // The record is told it serves this window, which it goes back to when it closes.
    if (auto* ficha = app_.windows().get<pproduto>(QStringLiteral("pproduto")))
        ficha->setTag(QStringLiteral("1"));
    abrir_ficha_produto(app_, kJanela, grid4->text(linha, kCodigo));
}

QString Form_ClientesEspeciais::dicaAtivada() const {
    // Grey leaves the switch and takes the last return, which also gives the function a result
    // after the switch.
    switch (lote::marcaDoTexto(grid7->text(1, kRepetirAtivada))) {
    case lote::Marca::Desmarcada:
        return QStringLiteral("Desativa promoção");
    case lote::Marca::Marcada:
        return QStringLiteral("Ativa promoção");
    case lote::Marca::Cinza:
        break;
    }
    return QStringLiteral("Não repete a promoção");
}

// Marks a row as changed when one of its product cells changes. The upper bound leaves out the
// hidden columns, so the mark written below cannot count as a change itself.
void Form_ClientesEspeciais::celulaAlterada(int linha, int coluna) {
    // A label tick is no change of the product.
    if (linha < 1 || coluna <= kEt || coluna > kClienteMais) return;
    grid4->setText(linha, kAlterada, QStringLiteral("1"));
    // A newly entered cliente+ replaces the refused one, so its red no longer applies.
    if (coluna == kClienteMais) grid4->setForeColor(linha, kClienteMais, QColor());
}

void Form_ClientesEspeciais::selecaoMudou() {
    if (movendo_) return;
    const std::optional<GridBlock> bloco = grid4->selectedBlock();
    // Without a block the value is an empty one, with row below 1, which repetir, gravar and
    // mostrarSelecao read as all rows.
    selecao_ = bloco ? *bloco : GridBlock{};
    mostrarSelecao();
}

void Form_ClientesEspeciais::mostrarSelecao() {
    Label2[2]->setText(selecao_.row < 1 ? QStringLiteral("Todas as linhas estão selecionadas")
                                        : QStringLiteral("Linhas selecionadas de %1 até %2")
                                              .arg(selecao_.row)
                                              .arg(selecao_.row2));
}

void Form_ClientesEspeciais::ordenar(int coluna) {
    if (coluna < 1 || grid4->maxRows() < 1) return;
    Ampulheta ampulheta;
    // Row 0 is no product row, so the highlight is off while the rows change places; the last line
    // puts it on the row that is active afterwards.
    destaque_.destacar(*grid4, 0);
    const std::vector<int> ordem = grid4->sortByColumn(coluna);
    grid4->setProperty("Tag", coluna);
    // The undo copy follows, so that each row keeps its own values to come back to.
    if (ordem.size() == GRID6.size()) {
        std::vector<QStringList> ordenada;
        ordenada.reserve(GRID6.size());
        // Each element of ordem is the former row number, counted from 1. With ordem 3, 1, 2 the
        // first copy is now the old GRID6[2], then GRID6[0] and GRID6[1].
        for (int antes : ordem)
            ordenada.push_back(GRID6[static_cast<size_t>(antes - 1)]);
        GRID6 = std::move(ordenada);
    }
    // And so do the products as read, which the save checks.
    if (ordem.size() == lidas_.size()) {
        std::vector<lote::Linha> ordenadas;
        ordenadas.reserve(lidas_.size());
        for (int antes : ordem)
            ordenadas.push_back(lidas_[static_cast<size_t>(antes - 1)]);
        lidas_ = std::move(ordenadas);
    }
    destaque_.destacar(*grid4, grid4->activeRow());
}

// Ignores a row outside the list, so callers may ask for row 1 of an empty one. It ends by setting
// movendo_ to false, not to its former value, so it belongs after a stretch that holds the flag,
// as in pesquisar, and not inside it.
void Form_ClientesEspeciais::ativar(int linha, int coluna) {
    if (linha < 1 || linha > grid4->maxRows()) return;
    movendo_ = true;
    grid4->setActiveCell(linha, coluna);
    movendo_ = false;
}

bool Form_ClientesEspeciais::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grid7->viewport() && evento->type() == QEvent::ToolTip) {
        auto* ajuda = static_cast<QHelpEvent*>(evento);
        const QModelIndex celula = grid7->indexAt(ajuda->pos());
        // Model columns count from 0 and the grid's from 1, so model column 6 is kRepetirAtivada.
        if (celula.isValid() && celula.column() + 1 == kRepetirAtivada)
            QToolTip::showText(ajuda->globalPos(), dicaAtivada(), grid7);
        else
            QToolTip::hideText();
        // Tool tip events of this viewport end here, over the other cells as well, so the grid's
        // own handling does not add a second tip.
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void Form_ClientesEspeciais::sair() {
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanela);
}

// Closing the window by its frame arrives here and not in sair, so the same two steps are needed:
// Estoque is shown, then this window is unloaded.
void Form_ClientesEspeciais::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanela);
}

} // namespace kv
