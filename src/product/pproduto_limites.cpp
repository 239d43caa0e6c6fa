/*
 * Runs the tab that limits the quantity of each product: it lists the products of one group or of
 * all, takes new limits by typing or sets the whole column to zero, and saves them. The limits as
 * read are kept in limitesLidos_, keyed by the stored code in the hidden column, and go to
 * gravarLimites beside the typed text. The rows are checked before any is sent, and
 * gravacaoDoLote, shared with the tax page, decides whether the screen may be taken as stored. The
 * tab must be built before the group list is filled or the products are listed.
 */
#include "product/pproduto.h"

#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "product/limites.h"
#include "startup/app.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {

// Columns of grid_qt_limite.
constexpr int kColunaCodigoLimite = 1;
constexpr int kColunaLimite = 3;
// Hidden: the product's code as stored. "Código" glues the check digit to the code, so a code
// shorter than 12 digits cannot be read back from it ("12345" is "1234" + 5 or "12345" + 8).
constexpr int kColunaProdutoLimite = 4;

} // namespace

void pproduto::construirAbaLimites(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);

    auto* filtro = new QHBoxLayout;
    Combo5 = new QComboBox(aba);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    filtro->addWidget(rotulo(aba, QStringLiteral("Label27"), QStringLiteral("Grupos")));
    filtro->addWidget(Combo5, 1);
    const char* const legendas[] = {"Listar", "Zerar todos", "Gravar alterações"};
    // The index is the case number in Command40_Click. The buttons are placed apart: "Listar"
    // beside the group filter, the other two under the grid.
    for (int i = 0; i < 3; ++i) {
        Command40[i] =
            botao(aba, QStringLiteral("Command40(%1)").arg(i), QString::fromUtf8(legendas[i]));
        connect(Command40[i], &QPushButton::clicked, this, [this, i] { Command40_Click(i); });
    }
    filtro->addWidget(Command40[0]);
    filtro->addStretch(1);
    layout->addLayout(filtro);

    grid_qt_limite = criarGrade(
        aba, QStringLiteral("grid_qt_limite"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Limitado a")}, 0,
        {130, 380, 100});
    grid_qt_limite->setEditable(true);
    grid_qt_limite->setColLocked(kColunaCodigoLimite, true);
    grid_qt_limite->setColLocked(2, true);
    grid_qt_limite->setColAlignment(kColunaLimite, Qt::AlignRight | Qt::AlignVCenter);
    // Widened after criarGrade has set the three visible columns, so the code column has no
    // heading.
    grid_qt_limite->setMaxCols(kColunaProdutoLimite);
    grid_qt_limite->setColLocked(kColunaProdutoLimite, true);
    grid_qt_limite->setColHidden(kColunaProdutoLimite, true);
    grid_qt_limite->setVirgulaComoPonto(true);
    // A limit shows at once as it will be stored; one that is refused stays as typed, for the
    // save to point at.
    connect(grid_qt_limite, &Grid::cellChanged, this, [this](int linha, int coluna) {
        // A code or a description must not pass through lerLimite, which would rewrite it as a
        // number.
        if (coluna != kColunaLimite) return;
        const NumeroDigitado n = lerLimite(grid_qt_limite->text(linha, kColunaLimite));
        // The same chain of limiteGravado and textoNumero refreshes the cells after a save, so a
        // limit looks the same before and after it is stored.
        if (n.ok()) grid_qt_limite->setText(linha, kColunaLimite, textoNumero(limiteGravado(n)));
    });
    connect(grid_qt_limite, &Grid::headingClicked, this,
            [this](int) { app_.state.coluna_ordenacao = grid_qt_limite->lastSortColumn(); });
    layout->addWidget(grid_qt_limite, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Command40[1]);
    botoes->addWidget(Command40[2]);
    botoes->addWidget(rotulo(aba, QStringLiteral("Label1(27)"),
                             QStringLiteral("Para ordenar, clique no título da coluna desejada.")));
    botoes->addStretch(1);
    layout->addLayout(botoes);
}

// Refills the combo and keeps the operator's choice where it still exists. If the group is gone,
// findText gives -1 and max(0, -1) selects entry 0, the one for all groups.
void pproduto::preencherGruposLimites(const QStringList& grupos) {
    // Taken before clear(), which would lose it.
    const QString escolhido = Combo5->currentText();
    Combo5->clear();
    Combo5->addItem(QString::fromLatin1(kTodosLimites));
    Combo5->addItems(grupos);
    Combo5->setCurrentIndex(std::max(0, Combo5->findText(escolhido)));
}

void pproduto::Command40_Click(int indice) {
    switch (indice) {
    case 0:
        listarQtLimite();
        break;
    case 1:
        zerarQtLimite();
        break;
    case 2:
        gravarQtLimite();
        break;
    default:
        break;
    }
}

void pproduto::listarQtLimite() {
    Ampulheta ampulheta;
    std::vector<LimiteProduto> linhas;
    try {
        // The first entry, "(todos)", is no group.
        linhas = listarLimites(app_.mercado(),
                               Combo5->currentIndex() > 0 ? Combo5->currentText() : QString());
    } catch (const DbError& e) {
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // Reached only after a successful read. On an error the grid and limitesLidos_ both keep the
    // earlier list and still match each other.
    grid_qt_limite->clear();
    grid_qt_limite->setMaxRows(static_cast<int>(linhas.size()));
    limitesLidos_.clear();
    int linha = 0;
    for (const LimiteProduto& l : linhas) {
        // The order follows the column constants: the limit third, the stored code fourth in the
        // hidden column.
        grid_qt_limite->setRowTexts(++linha,
                                    {l.celula(), l.descricao, textoNumero(l.limite), l.codigo});
        limitesLidos_.insert(l.codigo, l.limite);
    }
}

// Changes the screen only. limitesLidos_ keeps the limits that were read, so a later save still
// gets the old value beside each zero.
void pproduto::zerarQtLimite() {
    Ampulheta ampulheta;
    for (int r = 1; r <= grid_qt_limite->maxRows(); ++r)
        grid_qt_limite->setText(r, kColunaLimite, QStringLiteral("0"));
}

void pproduto::gravarQtLimite() {
    // A refused cell is shown to the operator, the cursor on it, and nothing is stored.
    for (int r = 1; r <= grid_qt_limite->maxRows(); ++r)
        if (!numeroDigitado(grid_qt_limite, r, kColunaLimite, regraLimite())) return;
    Ampulheta ampulheta;
    std::vector<LimiteDigitado> linhas;
    linhas.reserve(static_cast<std::size_t>(grid_qt_limite->maxRows()));
    for (int r = 1; r <= grid_qt_limite->maxRows(); ++r) {
        // The hidden code finds the limit that was read even after the grid was sorted and the row
        // numbers changed.
        const QString codigo = grid_qt_limite->text(r, kColunaProdutoLimite);
        const auto lido = limitesLidos_.constFind(codigo);
        // The limit goes as text, just as the cell holds it; a code without a limit on record goes
        // with an empty optional.
        linhas.push_back(
            {codigo, grid_qt_limite->text(r, kColunaLimite),
             lido != limitesLidos_.cend() ? std::optional<double>(*lido) : std::nullopt});
    }
    const ResultadoFicha r = gravarLimites(app_, linhas);
    ampulheta.desligar();
    // After a refusal the typed limits stay. When a reload is asked for, listarQtLimite has
    // already refilled the grid, so the steps below must not run.
    if (!gravacaoDoLote(r, [this] { listarQtLimite(); })) return;
    QStringList codigos;
    for (const LimiteDigitado& l : linhas)
        codigos << l.codigo;
    acompanharMudancaPropria(codigos);
    // The cells show what was stored.
    for (int l = 1; l <= grid_qt_limite->maxRows(); ++l)
        grid_qt_limite->setText(
            l, kColunaLimite,
            textoNumero(limiteGravado(lerLimite(grid_qt_limite->text(l, kColunaLimite)))));
}

} // namespace kv
