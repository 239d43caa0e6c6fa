/*
 * Holds the entry grid whose rows are typed one after another, and the helpers its windows share:
 * building the grid, checking an amount, warning, and going back to the calling window. Rows and
 * columns count from 1, with the headings in row 0. Methods that move the cursor or resize the
 * grid raise movendo_ meanwhile, so that celulaDeixada can tell such a change from the operator
 * leaving a cell. The window passes cursor moves to pintar, celulaDeixada and recomecarLinha, and
 * has rows locked, added or deleted here.
 */
#include "finance/grade_lancamento.h"

#include "finance/lancamento.h"
#include "platform/controles.h"
#include "platform/dialogs.h"
#include "startup/app.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

namespace kv {

namespace {

const QColor kAmareloGradeLancamento(255, 255, 0);

} // namespace

GradeLancamento::GradeLancamento(QWidget* parent) : Grid(parent) {}

bool GradeLancamento::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (index.isValid() && index != currentIndex()) return false;
    return Grid::edit(index, trigger, event);
}

// Handlers that run during setActiveCell find movendo_ raised. It ends false whatever it was
// before, so code that still needs it raised must not call this halfway.
void GradeLancamento::ativar(int linha, int col) {
    movendo_ = true;
    setActiveCell(linha, col);
    movendo_ = false;
}

// The old row is cleared first, so a move within row 3 still ends with row 3 yellow. The upper
// bounds matter after a deletion, when a row number may lie past the last row.
void GradeLancamento::pintar(int linhaAntiga, int linhaNova) {
    if (linhaAntiga >= 1 && linhaAntiga <= maxRows()) setRowBackColor(linhaAntiga, QColor());
    const int pintada = linhaNova < 1 ? 1 : linhaNova;
    if (pintada <= maxRows()) setRowBackColor(pintada, kAmareloGradeLancamento);
}

bool GradeLancamento::celulaDeixada(int col, int linha) const {
    return !movendo_ && linha >= 1 && col >= 1 && linha <= maxRows();
}

// With 4 rows, going from column 3 to column 1 of row 4 blanks that row, its hidden column
// included; the same move in row 2 changes nothing. A locked column 1 keeps its row's text.
void GradeLancamento::recomecarLinha(int colAntiga, int linhaAntiga, int colNova, int linhaNova) {
    const int ultima = maxRows();
    if (linhaAntiga != ultima || linhaNova != ultima || colNova == colAntiga || colNova != 1 ||
        isLocked(linhaNova, 1))
        return;
    for (int c = 1; c <= maxCols(); ++c)
        setText(linhaNova, c, QString());
}

// The flag belongs to the window. Raised at the first key, it keeps a second one from blanking the
// cell again: typing 15 over a date clears it at the 1 and not at the 5.
bool GradeLancamento::receberTecla(int tecla, int& data_1_preenchida) {
    const int linha = activeRow();
    if (linha < 1) return true;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) return false;
    if (activeCol() == 1 && !isLocked(linha, 1) && data_1_preenchida == 0) {
        data_1_preenchida = 1;
        setText(linha, 1, QString());
    }
    return true;
}

void GradeLancamento::travarLinha(int linha, bool travada) {
    // The loop stops before the last, hidden column, whose lock stays as it was.
    for (int c = 1; c < maxCols(); ++c)
        setCellLocked(linha, c, travada);
}

void GradeLancamento::copiarDeCima(int col, int linha) {
    // Row 1 has the headings above it, which must not be copied into an entry.
    if (linha > 1) setText(linha, col, text(linha - 1, col));
}

void GradeLancamento::acrescentarLinha() {
    movendo_ = true;
    const int linha = maxRows() + 1;
    setMaxRows(linha);
    // The cells keep what a longer grid held before: the new row starts empty.
    for (int c = 1; c <= maxCols(); ++c)
        setText(linha, c, QString());
    travarLinha(linha, false);
    setRowBackColor(linha, QColor());
    movendo_ = false;
}

bool GradeLancamento::excluirLinhaAtiva() {
    const int linha = activeRow();
    if (linha < 1 || activeCol() < 1) return false;
    movendo_ = true;
    deleteRows(linha);
    // deleteRows moves rows up without lowering maxRows(), hence the 1 taken off: deleting row 2
    // of 3 leaves 2. Deleting the sole row gives 0, and the grid is then cleared and kept at one
    // row.
    const int restantes = maxRows() - 1;
    if (restantes < 1) {
        clear();
        setMaxRows(1);
    } else {
        setMaxRows(restantes);
    }
    movendo_ = false;
    travarLinha(maxRows(), false);
    ativar(maxRows(), 1);
    return restantes < 1;
}

void GradeLancamento::limpar() {
    movendo_ = true;
    clear();
    setMaxRows(1);
    movendo_ = false;
}

bool GradeLancamento::normalizarData(int linha, int col) {
    const QString digitada = text(linha, col).trimmed();
    if (digitada.isEmpty()) {
        setText(linha, col, QString());
        return true;
    }
    const std::optional<QDate> dia = dataLancamento(digitada);
    setText(linha, col, dia ? dia->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    return dia.has_value();
}

GradeLancamento* criarGradeLancamento(QWidget* janela, const QStringList& titulos,
                                      const QList<int>& larguras, bool podeGravar) {
    auto* grade = new GradeLancamento(janela);
    grade->setObjectName(QStringLiteral("grid1"));
    const int colunas = int(titulos.size());
    grade->setMaxCols(colunas);
    grade->setMaxRows(1);
    // The headings set the column count, so `larguras` must be at least as long; column 1 takes
    // entry 0 of both lists.
    for (int c = 1; c <= colunas; ++c) {
        grade->setText(0, c, titulos.at(c - 1));
        grade->setColWidth(c, larguras.at(c - 1));
    }
    grade->setColHidden(colunas, true);
    grade->setSortOnHeadingClick(false);
    grade->setEditable(podeGravar);
    if (podeGravar) {
        grade->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    } else {
        // receberTecla and recomecarLinha blank text directly, without an editor, and go by the
        // lock of column 1.
        for (int c = 1; c <= colunas; ++c)
            grade->setColLocked(c, true);
    }
    return grade;
}

// Return carries text in Qt, so it passes and receberTecla can swallow it. Tab and Escape may
// carry text too and are therefore ruled out by key.
bool teclaDigitada(const QKeyEvent& tecla) {
    return !tecla.text().isEmpty() && tecla.key() != Qt::Key_Tab &&
           tecla.key() != Qt::Key_Backtab && tecla.key() != Qt::Key_Escape;
}

QLabel* faixaExcluir(QWidget* janela) {
    auto* faixa =
        controle<QLabel>(janela, QStringLiteral("Label1(9)"),
                         QStringLiteral("Para EXCLUIR um ítem dê um \"Duplo Click\" na linha. "));
    faixa->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its background and the dark blue would not show.
    faixa->setAutoFillBackground(true);
    QPalette cores = faixa->palette();
    cores.setColor(QPalette::Window, QColor(0, 0, 128));
    cores.setColor(QPalette::WindowText, Qt::white);
    faixa->setPalette(cores);
    return faixa;
}

void avisarLancamento(App& app, const QString& texto) {
    app.dialogs().message({texto,
                           QString::fromLatin1(kTituloPellaro),
                           Dialogs::Icon::Warning,
                           Dialogs::Buttons::Ok,
                           {}});
}

// A blank cell gives an amount of 0, so the caller must tell zero from nothing. The cursor goes
// back through ativar, so that this move does not count as another cell left.
std::optional<Money> valorDeixado(App& app, GradeLancamento& grade, int linha, int col,
                                  const QString& coluna) {
    const NumeroDigitado lido = valorLancamento(grade.text(linha, col), coluna);
    if (lido.ok()) return lido.dinheiro;
    avisarLancamento(app, lido.erro);
    grade.ativar(linha, col);
    return std::nullopt;
}

bool voltarParaNota(App& app, const QString& janela, const QStringList& chamadores) {
    // The name is copied before the unload. `janela` and `chamadores` may be members of the window
    // being unloaded, so neither is read after it.
    const QString chamador = app.state.form_chamador;
    if (!chamadores.contains(chamador)) return false;
    app.state.retorno_cadastro = 0;
    app.windows().unload(janela);
    app.windows().show(QStringLiteral("Estoque"));
    app.windows().show(chamador);
    return true;
}

} // namespace kv
