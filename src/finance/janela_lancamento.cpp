/*
 * Runs an entry window around one GradeLancamento, turning keys, cursor moves and clicks into
 * changes of the grid, a save or a change of window. A cell left goes to deixarCelula, which
 * repaints the rows, has the cell checked by conferirDeixada and then hands its column to
 * regrasDaColuna. A save goes through gravarLinhas and, once it succeeds, either returns to the
 * calling window or empties the grid. The state field retorno_cadastro, at 1, marks a window that
 * was opened to return to its caller, and it decides the way out in saving, leaving and closing.
 */
#include "finance/janela_lancamento.h"

#include "common/protegido.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/dialogs.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

JanelaLancamento::JanelaLancamento(App& app, const Definicao& definicao, QWidget* parent)
    : QWidget(parent), app_(app), pode_(podeGravarFicha(app.state)), nome_(definicao.nome),
      chamadores_(definicao.chamadores), colunaValor_(definicao.colunaValor) {
    setObjectName(nome_);
    setWindowTitle(definicao.titulo);
    auto* layout = new QVBoxLayout(this);

    Label1[9] = faixaExcluir(this);
    layout->addWidget(Label1[9]);

    grid1 = criarGradeLancamento(this, definicao.colunas, definicao.larguras, pode_);
    // The filter sees a key press before the grid does, which lets Enter be dropped there.
    grid1->installEventFilter(this);
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Gravar"));
    Command1[1] =
        controle<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("&Sair"));
    // Enabled by the first row dated or finished.
    Command1[0]->setEnabled(false);
    botoes->addStretch(1);
    botoes->addWidget(Command1[0]);
    botoes->addWidget(Command1[1]);
    layout->addLayout(botoes);

    connect(Command1[0], &QPushButton::clicked, this,
            [this] { protegido([this] { gravarClicado(); }); });
    connect(Command1[1], &QPushButton::clicked, this,
            [this] { protegido([this] { sairClicado(); }); });
    // The signal gives the new cell first and row before column, while deixarCelula takes the old
    // cell first and column before row. Moving from column 1 to column 2 of row 2 arrives as (2,
    // 2, 2, 1) and is passed on as (1, 2, 2, 2). Connected after the grid is built, it does not
    // fire for the set-up.
    connect(grid1, &Grid::currentCellChanged, this,
            [this](int linha, int col, int linhaAntes, int colAntes) {
                protegido([=, this] { deixarCelula(colAntes, linhaAntes, col, linha); });
            });
    // Here just the cell left is known, so the next column of the same row stands in as the new
    // one: leaving column 3 of row 2 becomes (3, 2, 4, 2). As that column is not 1, recomecarLinha
    // does not blank the row.
    grid1->setAoSairDaCelula([this](int linha, int col) {
        protegido([=, this] { deixarCelula(col, linha, col + 1, linha); });
        return true;
    });
    connect(grid1, &Grid::cellDoubleClicked, this,
            [this] { protegido([this] { EXCLUIRITEM(); }); });
}

void JanelaLancamento::protegido(const std::function<void()>& acao) {
    // The kv:: is needed: inside the class the bare name finds this member, not the function it
    // wraps.
    kv::protegido(app_.dialogs(), QString::fromLatin1(kTituloPellaro), acao);
}

void JanelaLancamento::habilitarGravar() {
    if (pode_) Command1[0]->setEnabled(true);
}

bool JanelaLancamento::teclaNaGrade(int tecla) {
    return grid1->receberTecla(tecla, data_1_preenchida);
}

bool JanelaLancamento::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grid1 && evento->type() == QEvent::KeyPress) {
        const auto& tecla = static_cast<const QKeyEvent&>(*evento);
        // Returning true ends the event here, so a swallowed key does not reach the grid.
        if (teclaDigitada(tecla) && !teclaNaGrade(tecla.key())) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// Accepts any cell. A false answer makes deixarCelula stop before the column's rules run.
bool JanelaLancamento::conferirDeixada(int, int) {
    return true;
}

void JanelaLancamento::deixarCelula(int colAntiga, int linhaAntiga, int colNova, int linhaNova) {
    // Painting comes before the tests, so the yellow row follows the cursor even when the window
    // itself moves it.
    grid1->pintar(linhaAntiga, linhaNova);
    if (!grid1->celulaDeixada(colAntiga, linhaAntiga)) return;
    if (!conferirDeixada(colAntiga, linhaAntiga)) return;
    // A locked cell has nothing new to work out, so the column's rules are skipped.
    if (grid1->isLocked(linhaAntiga, colAntiga)) {
        habilitarGravar();
        return;
    }
    // Lowered on leaving an unlocked cell, so the first key typed on the next visit to column 1
    // replaces the date again.
    data_1_preenchida = 0;
    grid1->recomecarLinha(colAntiga, linhaAntiga, colNova, linhaNova);
    regrasDaColuna(colAntiga, linhaAntiga, linhaNova == linhaAntiga);
}

// With the amount in column 4, columns 5, 6 and 7 are `data`, `pago` and `paga`. If 7 is filled,
// an empty 5 takes the date of column 1 and an empty 6 the amount of column 4; text already typed
// there stays.
void JanelaLancamento::pagaDeixada(int linha) {
    const int data = colunaValor_ + 1, pago = colunaValor_ + 2, paga = colunaValor_ + 3;
    const auto vazia = [this, linha](int c) { return grid1->text(linha, c).trimmed().isEmpty(); };
    if (!vazia(paga)) {
        if (vazia(data)) grid1->setText(linha, data, grid1->text(linha, 1));
        if (vazia(pago)) grid1->setText(linha, pago, grid1->text(linha, colunaValor_));
    }
    // A row without a due date is stored by nothing: locked, it could no longer be typed into.
    if (!vazia(1)) grid1->travarLinha(linha, true);
    grid1->ativar(grid1->maxRows(), 1);
    habilitarGravar();
}

void JanelaLancamento::EXCLUIRITEM() {
    // The button is disabled just when the deletion leaves the one empty row, as there is then
    // nothing to store.
    if (grid1->excluirLinhaAtiva()) Command1[0]->setEnabled(false);
}

void JanelaLancamento::LIMPAR() {
    grid1->limpar();
}

void JanelaLancamento::gravarClicado() {
    if (!pode_) return;
    ResultadoLancamentoGrade r;
    {
        Ampulheta ampulheta;
        r = gravarLinhas();
    }
    if (!r.ok) {
        // The grid stays as typed, to be mended and stored again.
        if (!r.erro.isEmpty())
            app_.dialogs().message({r.erro,
                                    QString::fromLatin1(kTituloPellaro),
                                    Dialogs::Icon::Critical,
                                    Dialogs::Buttons::Ok,
                                    {}});
        return;
    }
    // After a successful return this window has been unloaded, so nothing more is done with it. If
    // the caller is not one of chamadores_, the grid is emptied as after an ordinary save.
    if (app_.state.retorno_cadastro == 1 && voltarAoChamador()) return;
    // A batch stored is never left on screen to be stored twice.
    LIMPAR();
    grid1->ativar(1, 1);
}

bool JanelaLancamento::voltarAoChamador() {
    return voltarParaNota(app_, nome_, chamadores_);
}

void JanelaLancamento::sair() {
    voltarAoChamador();
}

void JanelaLancamento::sairClicado() {
    if (app_.state.retorno_cadastro == 1) {
        sair();
        return;
    }
    app_.windows().unload(nome_);
    app_.windows().show(QStringLiteral("Estoque"));
}

void JanelaLancamento::closeEvent(QCloseEvent* evento) {
    evento->accept();
    // When the window is no longer the one registered under its name, an unload is already under
    // way or done, and running the exit again would repeat it.
    if (app_.windows().loaded(nome_) != this) return;
    if (app_.state.retorno_cadastro == 1) {
        // voltarAoChamador is called directly because sair() drops its answer. For a caller not in
        // the list, the flag is cleared before the unload so that it does not stay set for the
        // next window.
        if (voltarAoChamador()) return;
        app_.state.retorno_cadastro = 0;
        app_.windows().unload(nome_);
        return;
    }
    sairClicado();
}

} // namespace kv
