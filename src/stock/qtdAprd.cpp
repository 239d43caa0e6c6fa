/*
 * Runs the window that lists current stock, saves edits made in its grid, corrects zero and
 * negative quantities in bulk, and sends the rows to labels, a counting sheet or a workbook. The
 * filters feed consulta(), linha() turns a record into a row, and relendo() wraps the base
 * listing's reading with this window's own state. That state is shared: promocoes_ holds the rows
 * to paint, lidos_ the values last read per product, and enchendo_ tells filling from editing.
 * gravarCelula() sends the values from lidos_ along with the new ones, which is how a change made
 * by another machine is noticed.
 */
#include "stock/qtdAprd.h"

#include "common/conflito.h"
#include "common/excel_export.h"
#include "common/imprimirgrid.h"
#include "labels/etiquetas.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "product/ficha_produto.h"
#include "registers/cadastros.h"
#include "registers/grupos.h"
#include "registers/promocoes.h"
#include "startup/app.h"
#include "startup/utilities.h"
#include "stock/conflito_estoque.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// First entry of Combo1. consulta() recognises it by index 0 and not by this text, which also ends
// up in the workbook's file name.
const QString kTodos = QStringLiteral("(Todos)");
const QString kTituloQtdAprd =
    QStringLiteral("Listagem de Quantidade Atual de Produtos em Estoque.");
const QColor kAmareloQtdAprd(255, 255, 0);

} // namespace

// Adds this window's controls to the layout, grid and buttons that Listagem has already built.
// Signals are connected at the end, after the controls hold their starting values.
qtdAprd::qtdAprd(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("qtdAprd"), parent) {
    using namespace quantidade;
    setObjectName(QStringLiteral("qtdAprd"));
    setWindowTitle(kTituloQtdAprd);
    resize(980, 640);
    definirColunas({QStringLiteral("Código"), QStringLiteral("Descrição"),
                    QStringLiteral("Quantidade"), QStringLiteral("Etiq."), QStringLiteral("Grupo"),
                    QStringLiteral("P.Custo"), QStringLiteral("P.Venda"),
                    QStringLiteral("Últ.Venda")},
                   {115, 280, 80, 50, 120, 70, 70, 80});
    for (int c : {kEstoque, kEtiquetas, kCusto, kVenda})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Hidden until the listing with the last sales is asked for; relendo() sets it again from
    // ultimasVendas_ on each reading.
    grid1->setColHidden(kUltimaVenda, true);
    // Label2 is the status line here, and the promotion prices keep their yellow: no row
    // highlight, but the record still opens on a double click.
    somenteOrdenacao();
    setAbreFicha(true);
    Label2->show();

    QHBoxLayout* filtros = areaFiltros();
    filtros->addWidget(new QLabel(QStringLiteral("Grupo para Listagem...."), this));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(200);
    filtros->addWidget(Combo1);
    Check2 = new QCheckBox(QStringLiteral("Sem zerados"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    filtros->addWidget(Check2);
    Check1 = new QCheckBox(QStringLiteral("&Qt.negativas"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    filtros->addWidget(Check1);
    Command3 = new QPushButton(QStringLiteral("&Listar"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    filtros->addWidget(Command3);
    Command2 = new QPushButton(QStringLiteral("Listar com as últimas vendas"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    filtros->addWidget(Command2);
    filtros->addStretch(1);

    // The bottom row keeps the listing's own buttons; "&Sair" gives its index to "E&xcluir".
    Command1[0] = botaoImprimir();
    Command1[2] = botaoReconstruir();
    botaoSair()->setObjectName(QStringLiteral("Sair"));
    // Drops the connections the base made from this button to this window; otherwise a click would
    // run those handlers as well as close().
    disconnect(botaoSair(), nullptr, this, nullptr);
    connect(botaoSair(), &QPushButton::clicked, this, &QWidget::close);
    Command4 = new QPushButton(QStringLiteral("Imprimir Balanço"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    // The number is the button's index in Command1 and part of its object name, while the order of
    // the entries is the order on screen. The connections and the permission loop below use the
    // same indexes.
    const std::pair<int, const char*> correcoes[] = {{12, "Env.p/e&xel"},
                                                     {1, "E&xcluir os Zerados"},
                                                     {11, "De&sativar os Zerados"},
                                                     {9, "&Zerar qt. negativas"},
                                                     {10, "In&verter qt. negativas"}};
    auto* quadroCorrecoes = new QGroupBox(this);
    auto* linhaCorrecoes = new QHBoxLayout(quadroCorrecoes);
    linhaCorrecoes->addWidget(Command4);
    for (const auto& [indice, texto] : correcoes) {
        auto* b = new QPushButton(QString::fromUtf8(texto), quadroCorrecoes);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(indice));
        linhaCorrecoes->addWidget(b);
        Command1[indice] = b;
    }
    auto* quadroEtiquetas = new QGroupBox(this);
    auto* linhaEtiquetas = new QHBoxLayout(quadroEtiquetas);
    const std::pair<int, const char*> etiquetas[] = {{3, "Cartaz &1"},     {8, "Cartaz &2"},
                                                     {4, "C.&Barras"},     {5, "&Prat.1"},
                                                     {6, "Marcar &todos"}, {7, "&Desmarcar todos"}};
    for (const auto& [indice, texto] : etiquetas) {
        auto* b = new QPushButton(QString::fromUtf8(texto), quadroEtiquetas);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(indice));
        linhaEtiquetas->addWidget(b);
        Command1[indice] = b;
    }
    if (auto* principal = qobject_cast<QVBoxLayout*>(layout())) {
        principal->addWidget(quadroCorrecoes);
        principal->addWidget(quadroEtiquetas);
    }

    // A working grid that stays hidden: imprimir_balanco() rebuilds it for each printout.
    grid_balanco = new Grid(this);
    grid_balanco->setObjectName(QStringLiteral("grid_balanco"));
    grid_balanco->hide();

    // Only the level that may delete products runs the bulk corrections.
    const bool nivel2 = podeExcluirFicha(app_.state);
    // The export, index 12, is not restricted here. aplicarLote can still refuse a correction for
    // lack of rights, and lote() reports that.
    for (int i : {1, 9, 10, 11})
        Command1[i]->setEnabled(nivel2);

    Combo1->addItem(kTodos);
    Combo1->addItems(grupos::descricoes(app_.mercado()));
    Combo1->setCurrentIndex(0);

    // Description, stock and group are stored back; the label count stays in the grid until a
    // print stores it.
    const bool escreve = podeGravarFicha(app_.state);
    grid1->setEditable(escreve);
    // The double click is left out of the triggers because it opens the product record; editing
    // starts with the edit key or by typing.
    if (escreve)
        grid1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // The code must not change, since gravarCelula() finds the product by it, and the prices and
    // last sale are not among the columns saved from this grid.
    for (int c : {kCodigo, kCusto, kVenda, kUltimaVenda})
        grid1->setColLocked(c, true);
    // Stops the typing at the length of the DESCRICAO column, so that a description cannot outgrow
    // its field.
    grid1->setPreparaEditor([](QLineEdit* editor, int coluna) {
        if (coluna == kDescricao)
            editor->setMaxLength(
                tamanhoColuna(QStringLiteral("PRODUTOS"), QStringLiteral("DESCRICAO")));
    });
    grid1->setVirgulaComoPonto(true);

    connect(Command3, &QPushButton::clicked, this, &qtdAprd::listar);
    connect(Command2, &QPushButton::clicked, this, &qtdAprd::listarUltimasVendas);
    // Check1 and Combo1 read again at once and keep the current choice about last sales. Check2
    // has no connection here, so it counts from the next reading on.
    connect(Check1, &QCheckBox::clicked, this, &qtdAprd::relendo);
    // Connected after Combo1 was filled and set to its first entry, so that building the window
    // does not start a listing.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &qtdAprd::relendo);
    connect(grid1, &Grid::cellChanged, this, &qtdAprd::gravarCelula);
    connect(Command4, &QPushButton::clicked, this, &qtdAprd::imprimir_balanco);
    connect(Command1[12], &QPushButton::clicked, this, &qtdAprd::pexcel);
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        lote(AcaoLote::ExcluirZerados,
             QStringLiteral("tem certeza que deseja EXCLUIR TODOS os produtos que estao ZERADOS "
                            "em sua quantidade de estoque agora?"));
    });
    connect(Command1[11], &QPushButton::clicked, this, [this] {
        lote(AcaoLote::DesativarZerados,
             QStringLiteral("tem certeza que deseja DESATIVAR TODOS os produtos que estao "
                            "ZERADOS em sua quantidade de estoque agora?"));
    });
    connect(Command1[9], &QPushButton::clicked, this, [this] {
        lote(AcaoLote::ZerarNegativos,
             QStringLiteral("tem certeza que deseja ZERAR TODOS os produtos que estao com a "
                            "quantidade NEGATIVA agora?"));
    });
    connect(Command1[10], &QPushButton::clicked, this, [this] {
        lote(AcaoLote::InverterNegativos,
             QStringLiteral("tem certeza que deseja INVERTER a quantidade de todos os produtos "
                            "que estao NEGATIVOS agora?"));
    });
    connect(Command1[3], &QPushButton::clicked, this,
            [this] { imprimirEtiquetas(BotaoQuantidade::Cartaz1); });
    connect(Command1[8], &QPushButton::clicked, this,
            [this] { imprimirEtiquetas(BotaoQuantidade::Cartaz2); });
    connect(Command1[4], &QPushButton::clicked, this,
            [this] { imprimirEtiquetas(BotaoQuantidade::CodigoBarras); });
    connect(Command1[5], &QPushButton::clicked, this,
            [this] { imprimirEtiquetas(BotaoQuantidade::Prateleira1); });
    connect(Command1[6], &QPushButton::clicked, this, &qtdAprd::marcarTodos);
    connect(Command1[7], &QPushButton::clicked, this, &qtdAprd::desmarcarTodos);
}

// Builds the statement from the controls as they stand at the moment of reading.
Listagem::Consulta qtdAprd::consulta() {
    FiltroQuantidade f;
    f.semZerados = Check2->isChecked();
    f.negativas = Check1->isChecked();
    // With the first entry chosen, the group is left unset in the filter.
    if (Combo1->currentIndex() > 0) f.grupo = Combo1->currentText();
    // The same flag goes to linhaQuantidadeAtual in linha(), so the columns selected and the
    // columns read agree. It must be set before relendo() and not change during it.
    f.ultimasVendas = ultimasVendas_;
    const ConsultaQuantidade c = consultaQuantidadeAtual(f);
    return {c.sql, c.parametros};
}

std::optional<QStringList> qtdAprd::linha(const QSqlQuery& registro) {
    using namespace quantidade;
    const LinhaQuantidade l = linhaQuantidadeAtual(registro, ultimasVendas_);
    // The row is not in the grid yet, so its number will be one more than the rows there now: with
    // 4 rows present, this one becomes row 5. The painting waits for relendo().
    if (l.promocao) promocoes_.push_back(grid1->maxRows() + 1);
    // Keeps description, quantity and group as read, in the order gravarCelula() takes them. The
    // key is the product code and not the row number, so sorting the grid does not break the link.
    // Columns count from 1 and the cell list from 0, hence the subtraction.
    lidos_.insert(
        codigoDaCelula(l.celulas.at(kCodigo - 1)),
        {l.celulas.at(kDescricao - 1), l.celulas.at(kEstoque - 1), l.celulas.at(kGrupo - 1)});
    return l.celulas;
}

// Both lists are emptied before the base reads, because linha() fills them again during that
// reading; row numbers left from the previous listing would paint the wrong cells.
void qtdAprd::relendo() {
    Label2->setText(QStringLiteral("AGUARDE..."));
    promocoes_.clear();
    lidos_.clear();
    // While set, gravarCelula() ignores cell changes, so that filling the grid is not saved back
    // as if it were typed.
    enchendo_ = true;
    grid1->setColHidden(quantidade::kUltimaVenda, !ultimasVendas_);
    Listagem::relendo();
    enchendo_ = false;
    // Painted after the reading, when the noted rows exist in the grid.
    for (int r : promocoes_)
        grid1->setBackColor(r, quantidade::kVenda, kAmareloQtdAprd);
    Label2->setText(QStringLiteral("TOTAL: ") + QString::number(grid1->maxRows()));
}

void qtdAprd::listar() {
    // The choice lasts beyond this reading: later ones started by a filter or by lote() follow it
    // too.
    ultimasVendas_ = false;
    relendo();
}

void qtdAprd::listarUltimasVendas() {
    ultimasVendas_ = true;
    relendo();
}

// Saves the whole row when one of its three stored cells changes, then brings the grid and lidos_
// into line with the outcome. Database errors, including those of the lookups that restore a cell,
// end in the message at the bottom.
void qtdAprd::gravarCelula(int l, int coluna) {
    using namespace quantidade;
    // Row 0 is the header, so a valid row runs from 1 to maxRows().
    if (enchendo_ || l < 1 || l > grid1->maxRows()) return;
    // The label count is left out here: it stays in the grid until a label print takes it.
    if (coluna != kDescricao && coluna != kEstoque && coluna != kGrupo) return;
    const QString codigo = codigoDaCelula(grid1->text(l, kCodigo));
    // A reference, so the branches below renew the stored values in place. A code without an entry
    // gets one with three empty texts.
    std::array<QString, 3>& lida = lidos_[codigo];
    // The values on screen come first, then the same three as last read; the save needs both sets
    // to tell this edit from a change made elsewhere.
    const EdicaoQuantidade e{codigo,
                             grid1->text(l, kDescricao),
                             grid1->text(l, kEstoque),
                             grid1->text(l, kGrupo),
                             lida[0],
                             lida[1],
                             lida[2]};
    Dialogs& dialogos = app_.dialogs();
    try {
        const ResultadoEdicao r = gravarLinhaQuantidade(app_, e);
        switch (r.desfecho) {
        case DesfechoEdicao::Gravado:
            grid1->setText(l, kGrupo, r.grupo);
            grid1->setText(l, kEstoque, r.estoque);
            // What was saved becomes the new starting point. If 10 was changed to 12, the next
            // edit of this row sends 12 as the value read; still sending 10 would make the user's
            // own save look like another machine's change.
            lida = {r.descricao, r.estoque, r.grupo};
            break;
        case DesfechoEdicao::Alterado:
            // The row shows what the product holds now, read inside the refused save.
            dialogos.warning(mensagemOutraMaquina());
            grid1->setText(l, kDescricao, r.descricao);
            grid1->setText(l, kEstoque, r.estoque);
            grid1->setText(l, kGrupo, r.grupo);
            // The next edit starts from the values now shown, so the user can type the change
            // again over them.
            lida = {r.descricao, r.estoque, r.grupo};
            break;
        case DesfechoEdicao::SemDireito:
            mostrarResultadoFicha(dialogos, semPermissaoFicha());
            break;
        case DesfechoEdicao::GrupoNaoCadastrado:
            dialogos.warning(QStringLiteral("Este grupo não está cadastrado."));
            // The product keeps its group: the cell shows it again, the cursor stays there.
            grid1->setText(
                l, kGrupo,
                app_.mercado()
                    .scalar(QStringLiteral("SELECT GRUPO FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                            {e.codigo})
                    .toString());
            grid1->setActiveCell(l, kGrupo);
            break;
        case DesfechoEdicao::EstoqueInvalido:
            dialogos.warning(r.erro);
            // The stored quantity is read again and put in place of the refused text, and the
            // cursor returns to the cell. lidos_ is left as it was, since nothing was saved.
            grid1->setText(
                l, kEstoque,
                textoEstoqueListagem(app_.mercado().scalar(
                    QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                    {e.codigo})));
            grid1->setActiveCell(l, kEstoque);
            break;
        case DesfechoEdicao::SemProduto:
            dialogos.warning(mensagemProdutoExcluido(codigo));
            break;
        }
    } catch (const DbError& erro) {
        dialogos.critical(QStringLiteral("Ocorreu o erro: ") + erro.message());
    }
}

// Applies a bulk correction, after a confirmation, to the rows now in the grid. The group and the
// filters therefore decide which products are handed over, whatever the question says about all of
// them.
void qtdAprd::lote(AcaoLote acao, const QString& pergunta) {
    Dialogs& dialogos = app_.dialogs();
    if (!dialogos.ask(pergunta, QString::fromLatin1(kTituloPellaro), Dialogs::Icon::Critical,
                      Dialogs::Answer::No))
        return;
    // The quantity goes along as the grid shows it, so aplicarLote receives what the user saw when
    // confirming.
    std::vector<LinhaLoteQuantidade> linhas;
    linhas.reserve(std::size_t(grid1->maxRows()));
    for (int r = 1; r <= grid1->maxRows(); ++r)
        linhas.push_back({codigoDaCelula(grid1->text(r, quantidade::kCodigo)),
                          grid1->text(r, quantidade::kEstoque)});
    try {
        ResultadoLoteQuantidade r;
        {
            // The inner block ends the hourglass before any message is shown, also when an error
            // is thrown.
            Ampulheta ampulheta;
            r = aplicarLote(app_, acao, linhas);
        }
        if (r.semDireito) {
            mostrarResultadoFicha(dialogos, semPermissaoFicha());
            return;
        }
    } catch (const DbError& erro) {
        dialogos.critical(QStringLiteral("Ocorreu o erro: ") + erro.message());
        return;
    }
    // Reached only when the correction was neither refused nor failed: rows and quantities may
    // have changed, so the list is read again.
    relendo();
}

void qtdAprd::marcarTodos() {
    // Row 0 holds the column titles, so the question receives the title of the label column. No
    // answer leaves the counts as they are.
    const std::optional<QString> contagem =
        perguntarQuantidadeTodos(app_, grid1->text(0, quantidade::kEtiquetas));
    if (!contagem) return;
    for (int r = 1; r <= grid1->maxRows(); ++r)
        grid1->setText(r, quantidade::kEtiquetas, *contagem);
}

void qtdAprd::desmarcarTodos() {
    for (int r = 1; r <= grid1->maxRows(); ++r)
        grid1->setText(r, quantidade::kEtiquetas, QString());
}

// Works in two passes: all counts are checked first, and then the rows are sorted and sent, so one
// bad count prints nothing.
void qtdAprd::imprimirEtiquetas(BotaoQuantidade botao) {
    using namespace quantidade;
    if (grid1->maxRows() == 0) return;
    // A count typed wrong stops the print on its row, before the sort moves it.
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const NumeroDigitado n =
            lerContagemEtiquetas(grid1->text(r, kEtiquetas), grid1->text(0, kEtiquetas));
        if (!n.ok()) {
            grid1->setActiveCell(r, kEtiquetas);
            // The row number is still the one the user sees, because the sort has not run yet.
            app_.dialogs().warning(QStringLiteral("Na linha %1, %2").arg(r).arg(n.erro),
                                   QString::fromLatin1(kTituloPellaro));
            return;
        }
    }
    std::vector<ContagemQuantidade> linhas;
    {
        Ampulheta ampulheta;
        // The rows are gathered after the sort, so they go to linhasMarcadas by descending label
        // column. The grid keeps this order afterwards.
        grid1->sortRows(1, grid1->maxRows(), {SortKey{kEtiquetas, Qt::DescendingOrder}});
        for (int r = 1; r <= grid1->maxRows(); ++r)
            linhas.push_back({codigoDaCelula(grid1->text(r, kCodigo)), grid1->text(r, kEtiquetas)});
    }
    if (imprimirEtiquetasQuantidade(app_, botao, linhasMarcadas(linhas)) ==
        DesfechoQuantidade::SemDireito)
        mostrarResultadoFicha(app_.dialogs(), semPermissaoFicha());
}

void qtdAprd::imprimir_balanco() {
    using namespace quantidade;
    // A copy of the listing with the "Contagem" column, so that the listing keeps its columns.
    grid_balanco->clear();
    grid_balanco->setMaxCols(kColunas + 1);
    grid_balanco->setMaxRows(0);
    // Row 0 carries the titles, copied from the listing so that both grids name their columns
    // alike.
    for (int c = 1; c <= kColunas; ++c)
        grid_balanco->setText(0, c, grid1->text(0, c));
    grid_balanco->setText(0, kColunas + 1, QStringLiteral("Contagem"));
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        QStringList celulas;
        for (int c = 1; c <= kColunas; ++c)
            celulas << grid1->text(r, c);
        grid_balanco->appendRow(celulas);
    }
    if (grid_balanco->maxRows() > 0) grid_balanco->setText(1, kColunas + 1, QStringLiteral("."));
    // Unwanted columns are hidden instead of left out, so the column constants mean the same in
    // both grids. Description, quantity and the counting column remain.
    for (int c = 1; c <= kColunas + 1; ++c)
        grid_balanco->setColHidden(c, c != kDescricao && c != kEstoque && c != kColunas + 1);
    grid_balanco->setColWidth(kDescricao, 320);
    grid_balanco->setColWidth(kEstoque, 80);
    grid_balanco->setColWidth(kColunas + 1, 80);
    kv::imprimirgrid(app_, processos_, *grid_balanco,
                     impressaoGrade(QStringLiteral("qtdAprd/imprimir_balanco")),
                     windowTitle().trimmed(), destinoImpressao());
}

void qtdAprd::pexcel() {
    const MembroExcel m = membroExcel(QStringLiteral("qtdAprd/pexcel"), app_.state);
    // The clock is read once, so the date and the time in the file name belong to the same instant
    // even around midnight.
    const QDateTime agora = app_.clock().now();
    ExportacaoExcel e;
    e.pasta = m.pasta;
    // The name is the entry chosen in Combo1, then day, month and year, then the time: a group
    // Bebidas exported at 14:07:09 gives a name that starts with Bebidas_ and ends with _14_07_09.
    e.nome_arquivo = Combo1->currentText() + QLatin1Char('_') +
                     agora.toString(QStringLiteral("dd_MM_yyyy")) + QLatin1Char('_') +
                     agora.toString(QStringLiteral("HH_mm_ss"));
    // The sheet is taken from the grid as it stands, with its current order and edits, and not
    // from a new reading.
    e.planilhas = {planilhaDaGrade(QStringLiteral("Plan1"), m.colunas, *grid1)};
    e.apagar_anteriores = m.apagar_anteriores;
    e.mostrar_pronto = m.mostrar_pronto;
    kv::p_excell(e, app_.paths(), app_.dialogs(), processos_);
}

// Brings the Estoque window back before this one goes. Its own unload comes last, and nothing
// after it uses the window.
void qtdAprd::closeEvent(QCloseEvent* evento) {
    evento->accept();
    WindowRegistry& janelas = app_.windows();
    janelas.show(QStringLiteral("Estoque"));
    janelas.unload(QStringLiteral("aguarde"));
    janelas.unload(nome());
}

} // namespace kv
