/*
 * Builds the grid in which invoice items are typed and runs its rules each time a cell is left.
 * grid1_LeaveCell is the centre: it checks the number typed, finds the product by code, supplier
 * code or description, has grade_digitada compute the row, and picks the next cell. A code that is
 * not found leads through the register window and back into the same row. movendo_ separates the
 * cursor moves made by the code from the operator's, while textoAoEntrar_ keeps the cell's text on
 * entry so that a changed code can be told from one left as it was.
 */
#include "invoices/NFENTR.h"

#include "common/conflito.h"
#include "invoices/cabecalho_entrada.h"
#include "invoices/grade_digitada.h"
#include "invoices/nota_trabalho.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/janela_na_tela.h"
#include "registers/cprodut.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>

namespace kv {

namespace cd = col_digitada;

namespace {

const QString kNovoProduto = QStringLiteral("(Cadastrar um produto novo)");

QString tituloGrade() {
    return QString::fromLatin1(kTituloPellaro);
}

} // namespace

void NFENTR::construirGrade(QWidget* aba) {
    grid1 = new Grid(aba);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setEditable(true);
    // A double click deletes the item: it opens no editor.
    grid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
    grid1->setSortOnHeadingClick(false);
    grade_digitada::preparar(grid1->cells());
    grid1->setColHidden(cd::PrecoGerado, true);
    // The code the look-up shows, 12 digits, "-" and the check digit, whole.
    caberDigitos(*grid1, cd::Codigo, 14);
    aba->layout()->addWidget(grid1);
    // The signal gives the new cell first and the old one second, and grid1_LeaveCell takes them
    // the other way round. The text is read from the active cell and not from r2 and c2, because
    // the leaving rules may have moved the cursor elsewhere.
    connect(grid1, &Grid::currentCellChanged, this, [this](int r2, int c2, int r, int col) {
        if (!movendo_) grid1_LeaveCell(r, col, r2, c2);
        textoAoEntrar_ = grid1->text(grid1->activeRow(), grid1->activeCol());
    });
    // Tab from the last cell opens the next row at its code, once the row holds one.
    grid1->setAoPassarDoFim([this] {
        const int r = grid1->maxRows();
        if (grid1->text(r, cd::Codigo).trimmed().isEmpty()) return;
        grade_digitada::adicionarLinha(grid1->cells());
        grid1->setActiveCell(grid1->maxRows(), cd::Codigo);
    });
    cabecalho_entrada::enterNoCodigoComoTab(grid1, cd::Codigo);
    // A cell typed and not left when a button acts is left as Tab would leave it.
    grid1->setAoSairDaCelula([this](int r, int col) {
        // The cell to the right stands in as the destination, held at Colunas for the last one.
        // The result goes back to the grid, so a refused value can be told from an accepted one.
        const bool ok = grid1_LeaveCell(r, col, r, std::min(col + 1, int(cd::Colunas)));
        textoAoEntrar_ = grid1->text(grid1->activeRow(), grid1->activeCol());
        return ok;
    });
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int linha, int) {
        // The heading is left out. EXCLUIRITEM takes no row: it works on the active cell, which
        // the double click has just set.
        if (linha >= 1) EXCLUIRITEM();
    });

    modeloList1_ = new QStringListModel(this);
    List1 = cabecalho_entrada::criarList1(aba, modeloList1_, this);
    connect(List1, &QListView::activated, this, &NFENTR::achou);
    aba->layout()->addWidget(List1);

    List2 = cabecalho_entrada::criarList2(aba);
    connect(List2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { List2_Click(List2->row(item)); });
    aba->layout()->addWidget(List2);

    GRID_SEM = new Grid(aba);
    GRID_SEM->setObjectName(QStringLiteral("GRID_SEM"));
    GRID_SEM->hide();
    GRID_COM = new Grid(aba);
    GRID_COM->setObjectName(QStringLiteral("GRID_COM"));
    GRID_COM->hide();
}

bool NFENTR::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        cabecalho_entrada::focoDoCabecalho(objeto, evento, caixasCabecalho(), Combo1, *this);
        break;
    case QEvent::KeyPress:
        if (objeto == List1 && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
            List1->hide();
            // Goes back through irPara, so that closing the list does not run the leaving rules
            // and open it again.
            if (const int r = grid1->activeRow(); r >= 1) irPara(r, cd::Descricao);
            grid1->setFocus();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// Moves the cursor without running grid1_LeaveCell. Rules that choose the next cell must use it: a
// plain setActiveCell would raise currentCellChanged and enter the rules a second time from within
// themselves.
void NFENTR::irPara(int linha, int col) {
    movendo_ = true;
    grid1->setActiveCell(linha, col);
    movendo_ = false;
}

// Applies the rules of cell (r, col) as the cursor goes to (r2, c2). False means that the cell was
// refused or the database failed; true means that the leave was handled, even if the cursor ended
// in a cell other than the one asked for.
bool NFENTR::grid1_LeaveCell(int r, int col, int r2, int c2) {
    if (carregando == 1) return true;
    // While carregando is 1 every leave passes without rules. The value 2 lets just one pass and
    // goes back to 0.
    if (carregando == 2) {
        carregando = 0;
        return true;
    }
    Label2->setText(r2 >= 1 ? grid1->text(r2, cd::Descricao) : QString());
    if (r < 1 || col < 1 || r2 < 1 || c2 < 1) return true;
    if (!grid1->text(r2, col).trimmed().isEmpty()) {
        Command1[0]->setEnabled(true);
        Command1[3]->setEnabled(true);
    }
    if (grid1->isLocked(r2, col)) return true;
    // Back to the code of the last row from another of its cells: the row starts over.
    if (col != c2 && r == grid1->maxRows() && c2 == cd::Codigo && !grid1->isLocked(r2, cd::Codigo))
        grade_digitada::esvaziarLinha(grid1->cells(), r2);
    if (grid1->isLocked(r, col)) return true;

    GridModel& g = grid1->cells();
    // A number that does not read computes nothing: the cursor goes back to it.
    if (const auto regra = grade_digitada::regraDigitada(col)) {
        const QString erro = regras_nota::conferirDigitado(g, r, col, *regra);
        if (!erro.isEmpty()) {
            app_.dialogs().warning(erro, tituloGrade());
            irPara(r, col);
            return false;
        }
    }
    Database& db = app_.mercado();
    const QString texto = grid1->text(r, col).trimmed();
    try {
        switch (col) {
        case cd::Codigo:
            if (texto.isEmpty()) break;
            return verificarCodigo(r, textoAoEntrar_);
        case cd::CodFornecedor:
            // A minus sign before a supplier code asks for its link to be removed: "-123" calls
            // APAGARCODIGO with "123". The number must be below zero, so "-0" or a minus before
            // letters is treated as an ordinary code.
            if (texto.startsWith(QLatin1Char('-')) && valorNumerico(texto) < 0) {
                APAGARCODIGO(r, texto.mid(1).trimmed());
                return true;
            }
            // The supplier's code is looked up only while the row has no product code, so a
            // product already chosen is not replaced. A code without a link stays as typed.
            if (!texto.isEmpty() && grid1->text(r, cd::Codigo).trimmed().isEmpty()) {
                const auto v = grade_digitada::vinculo(db, codigo_fornecedor, texto);
                if (!v) return true;
                grade_digitada::preencherVinculo(g, r, *v);
                verificarCodigo(r);
                return true;
            }
            break;
        case cd::Descricao: {
            if (c2 == cd::Codigo || c2 == cd::CodFornecedor) return true;
            if (!texto.isEmpty()) {
                if (!grid1->text(r, cd::Codigo).trimmed().isEmpty()) return true;
                Ampulheta ampulheta;
                pesquisaList1_ = texto;
                LERLIST();
                // The count of products is tested, not the rows of the list, which has the line
                // for a new product even when nothing matched.
                if (produtosList1_ > 0) {
                    irPara(r, cd::Descricao);
                    listagemprod();
                } else {
                    grid1->setText(r, cd::Descricao, QString());
                    irPara(r, cd::Descricao);
                }
                return true;
            }
            Ampulheta ampulheta;
            const int produtos = db.scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toInt();
            irPara(r, cd::Descricao);
            // The full list is read again only if the last reading was a search or the number of
            // products differs. With 500 products listed and 500 in PRODUTOS the list is shown as
            // it is; with 501 it is reloaded.
            if (!pesquisaList1_.isEmpty() || produtos != produtosList1_) {
                pesquisaList1_.clear();
                LERLIST();
                listagemprod();
            } else {
                List1->show();
                List1->raise();
                List1->setFocus();
            }
            return true;
        }
        case cd::Unidades:
            if (texto.isEmpty()) grid1->setText(r, col, QStringLiteral("1"));
            recalcularLinha(r);
            break;
        case cd::Quantidade:
            if (texto.isEmpty()) grid1->setText(r, col, QStringLiteral("1"));
            // A row worked out already follows its new packages at once.
            recalcularLinha(r);
            // Going back to an earlier column leaves the cursor where the operator wants it. Going
            // forward, it skips to the value when the total quantity could be worked out, and
            // otherwise stops at that total to have it typed.
            if (c2 < cd::Quantidade) return true;
            irPara(r, grade_digitada::calcularQuantidadeTotal(g, r) ? cd::Valor : cd::QtdTotal);
            return true;
        case cd::Valor:
            if (valorNumerico(texto) == 0) return true;
            grade_digitada::calcularValor(
                g, r, grade_digitada::lerProduto(db, grid1->text(r, cd::Codigo)));
            irPara(r, cd::Acrescimo);
            return true;
        case cd::Acrescimo: {
            const auto p = grade_digitada::lerProduto(db, grid1->text(r, cd::Codigo));
            // Only a move on to the unit price completes the row. Then the total is refreshed and,
            // if this was the last row, an empty one is added for the next item.
            const bool completar = c2 == cd::PUnitario;
            grade_digitada::calcularAcrescimo(
                g, r, p, p ? grade_digitada::percentualDoGrupo(db, p->grupo) : 0,
                app_.state.itemSim(85), completar);
            if (completar) {
                atualizarTotal();
                if (r == grid1->maxRows()) grade_digitada::adicionarLinha(g);
            }
            break;
        }
        case cd::PercLucro:
            grade_digitada::calcularPelaMargem(g, r);
            break;
        case cd::PSugerido:
            grade_digitada::calcularPeloPreco(g, r);
            break;
        default:
            break;
        }
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), tituloGrade());
        return false;
    }
    if (r2 != r && r2 == grid1->maxRows()) Command1[0]->setEnabled(true);
    return true;
}

// Reads the product and its group's percentage again before recomputing the row, using 0 when the
// code has no product. The invoice total is refreshed only if the row was in fact recomputed.
bool NFENTR::recalcularLinha(int r) {
    Database& db = app_.mercado();
    const auto p = grade_digitada::lerProduto(db, grid1->text(r, cd::Codigo));
    if (!grade_digitada::recalcularLinha(grid1->cells(), r, p,
                                         p ? grade_digitada::percentualDoGrupo(db, p->grupo) : 0,
                                         app_.state.itemSim(85)))
        return false;
    atualizarTotal();
    return true;
}

// Checks the code in row r and fills the row from its product. It returns false only for a code
// that does not validate, which is cleared; anterior is the code the row had before.
bool NFENTR::verificarCodigo(int r, const QString& anterior) {
    const auto codigo = grade_digitada::validarCodigo(grid1->text(r, cd::Codigo));
    if (!codigo) {
        grid1->setText(r, cd::Codigo, QString());
        irPara(r, cd::Codigo);
        return false;
    }
    // Both codes go through validarCodigo, so the same code written in two ways compares equal. An
    // empty or invalid earlier code leaves antes without a value, and the row is filled as a new
    // one.
    const auto antes = grade_digitada::validarCodigo(anterior);
    grid1->setText(r, cd::Codigo, *codigo);
    app_.state.retorno_cadastro = 0;
    std::optional<grade_digitada::ProdutoDigitado> p;
    {
        // The inner block ends the wait cursor before the register window can open.
        Ampulheta ampulheta;
        p = grade_digitada::lerProduto(app_.mercado(), *codigo);
    }
    if (!p) {
        // PESQPRO: a code not registered goes to the register.
        abrirCadastro(*codigo, {});
        depoisDoCadastro(r, false, anterior);
        return true;
    }
    if (antes && *antes != *codigo) {
        Database& db = app_.mercado();
        grade_digitada::recarregarLinha(grid1->cells(), r, *p,
                                        grade_digitada::percentualDoGrupo(db, p->grupo),
                                        app_.state.itemSim(85));
        atualizarTotal();
    } else {
        grade_digitada::preencherProduto(grid1->cells(), r, *p);
    }
    // irPara skips grid1_LeaveCell, which normally updates this label, so it is set by hand.
    Label2->setText(p->descricao);
    irPara(r, cd::Unidades);
    return true;
}

void NFENTR::abrirCadastro(const QString& codigo, const QString& descricao) {
    RunState& s = app_.state;
    auto* registro = app_.windows().get<cprodut>(QStringLiteral("cprodut"));
    if (!registro) return;
    s.retorno_cadastro = 1;
    // This field works both ways: it takes the code to the register and brings back the saved one,
    // which depoisDoCadastro reads once the modal window closes.
    s.codigo_novo_produto = codigo;
    if (!descricao.trimmed().isEmpty()) registro->preencherDescricao(descricao);
    app_.windows().showModal(QStringLiteral("cprodut"));
}

// Takes up the row again after the register. A saved product goes through verificarCodigo like a
// typed code; without one the row is emptied. listaFica is true when the register was opened from
// the list, which then keeps the focus.
void NFENTR::depoisDoCadastro(int r, bool listaFica, const QString& anterior) {
    RunState& s = app_.state;
    const QString salvo = s.codigo_novo_produto.trimmed();
    // The register leaves 11 whether or not it saved; the code it hands back says it did.
    const bool gravou = !salvo.isEmpty();
    // Cleared before verificarCodigo is called, since that may open the register once more and use
    // the same fields.
    s.codigo_novo_produto.clear();
    s.retorno_cadastro = 0;
    if (gravou) {
        // The product saved is taken into the row as a pick from the list.
        List1->hide();
        grid1->setText(r, cd::Codigo, salvo);
        grid1->setFocus();
        verificarCodigo(r, anterior);
        return;
    }
    grade_digitada::esvaziarLinha(grid1->cells(), r);
    irPara(r, cd::Codigo);
    if (!listaFica) grid1->setFocus();
}

void NFENTR::APAGARCODIGO(int r, const QString& codigo) {
    carregando = 2;
    Database& db = app_.mercado();
    const int vinculos = grade_digitada::contarVinculos(db, codigo_fornecedor, codigo);
    // The conditions run in order: no link means no question, and a No, the default answer, means
    // no delete. The count read before the question goes with the delete, and a false result is
    // reported as a change made on another machine. The cell is cleared in every case.
    if (vinculos > 0 &&
        app_.dialogs().ask(QStringLiteral("DESEJA APAGAR O CÓDIGO ") + codigo + QLatin1Char('?'),
                           tituloGrade(), Dialogs::Icon::Critical, Dialogs::Answer::No) &&
        !grade_digitada::apagarVinculos(db, codigo_fornecedor, codigo, vinculos))
        app_.dialogs().warning(mensagemOutraMaquina(), tituloGrade());
    grid1->setText(r, cd::CodFornecedor, QString());
    irPara(r, cd::CodFornecedor);
}

void NFENTR::LERLIST() {
    Ampulheta ampulheta;
    const QStringList linhas = cabecalho_entrada::linhasProdutos(app_.mercado(), pesquisaList1_);
    // Counts products only: 500 of them make 501 lines, because the line for a new product comes
    // first.
    produtosList1_ = int(linhas.size());
    modeloList1_->setStringList(QStringList{kNovoProduto} + linhas);
}

void NFENTR::listagemprod() {
    List1->show();
    List1->raise();
    List1->setCurrentIndex(modeloList1_->index(0));
    List1->setFocus();
}

void NFENTR::achou() {
    const QModelIndex atual = List1->currentIndex();
    if (!atual.isValid()) return;
    if (atual.row() == 0) {
        novo();
        return;
    }
    List1->hide();
    const int r = grid1->activeRow();
    if (r < 1) return;
    // Read before the cell is overwritten, so that verificarCodigo can tell a change of product
    // from a first choice.
    const QString anterior = grid1->text(r, cd::Codigo);
    grid1->setText(r, cd::Codigo, atual.data().toString().right(13).trimmed());
    grid1->setFocus();
    try {
        verificarCodigo(r, anterior);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), tituloGrade());
    }
}

void NFENTR::novo() {
    const int r = grid1->activeRow();
    if (r < 1) return;
    // The code goes empty, and the description typed in the row is offered to the register, which
    // is not given a blank one.
    abrirCadastro(QString(), grid1->text(r, cd::Descricao));
    try {
        depoisDoCadastro(r, true, grid1->text(r, cd::Codigo));
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), tituloGrade());
    }
}

// Deletes the active item after a question whose default answer is No, refreshes the total and
// leaves the cursor on the code of the last row. maxRows is read again after the deletion, since
// the number of rows may have changed.
void NFENTR::EXCLUIRITEM() {
    const int r = grid1->activeRow();
    if (r < 1 || grid1->activeCol() < 1 || r > grid1->maxRows()) return;
    if (!app_.dialogs().ask(QStringLiteral("Tem certeza que vai excluir o itens %1?").arg(r),
                            tituloGrade(), Dialogs::Icon::Question, Dialogs::Answer::No))
        return;
    grade_digitada::excluirLinha(grid1->cells(), r);
    atualizarTotal();
    irPara(grid1->maxRows(), cd::Codigo);
}

} // namespace kv
