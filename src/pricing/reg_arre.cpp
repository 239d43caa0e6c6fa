/*
 * Edits the rules that replace a price's cents, in a grid with the cents found on the left and
 * their replacement on the right. `linhas_` mirrors the grid, row n being element n - 1, and a
 * `sequencia` of 0 marks a row not stored yet. There is no save step: each changed cell is checked
 * and written at once, and the copy in memory follows only when the write succeeded. When a write
 * finds the stored rule changed by another machine, the operator is warned and the whole list is
 * read again.
 */
#include "pricing/reg_arre.h"

#include "common/conflito.h"
#include "platform/ampulheta.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "pricing/schema.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

// Grid columns count from 1, and row 0 is the heading.
constexpr int kSendo = 1;
constexpr int kMudarPara = 2;

void avisar(App& app, const QString& texto) {
    app.dialogs().warning(texto, QStringLiteral("Pellaro Sistemas"));
}

} // namespace

reg_arre::reg_arre(App& app, ProcessRunner&, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("reg_arre"));
    setWindowTitle(QStringLiteral("Arredondamento"));
    resize(420, 480);

    Label1 = new QLabel(QStringLiteral("A coluna da esquerda mostra a mantissa encontrada e a da "
                                       "direita permite que seja mudada para  o número desejado."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("background-color: yellow;"));

    vaSpread1 = new Grid(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    vaSpread1->setMaxCols(2);
    vaSpread1->setText(0, kSendo, QStringLiteral("Sendo"));
    vaSpread1->setText(0, kMudarPara, QStringLiteral("Mudar para"));
    // Sorting would move the grid's rows but not `linhas_`, and an edit or a deletion would then
    // reach another rule.
    vaSpread1->setSortOnHeadingClick(false);
    // Cents are two digits: the editor takes no more.
    vaSpread1->setPreparaEditor([](QLineEdit* editor, int) { editor->setMaxLength(2); });

    Incluir = new QPushButton(QStringLiteral("&Incluir"), this);
    Incluir->setObjectName(QStringLiteral("Incluir"));
    Excluir = new QPushButton(QStringLiteral("&Excluir"), this);
    Excluir->setObjectName(QStringLiteral("Excluir"));

    auto* barra = new QHBoxLayout;
    barra->addWidget(Incluir);
    barra->addWidget(Excluir);
    barra->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(vaSpread1, 1);
    layout->addLayout(barra);

    connect(Incluir, &QPushButton::clicked, this, &reg_arre::incluir);
    connect(Excluir, &QPushButton::clicked, this, &reg_arre::excluir);
    connect(vaSpread1, &Grid::cellChanged, this, &reg_arre::gravarCelula);

    // A level-0 operator only looks.
    const bool pode = podeGravarFicha(app_.state);
    vaSpread1->setEditable(pode);
    Incluir->setEnabled(pode);
    Excluir->setEnabled(pode);
    // Comes last, since it fills the grid built above and may have to show an error.
    ler();
}

void reg_arre::outraMaquina() {
    avisar(app_, mensagemOutraMaquina());
    // Read again once the cell's editor has closed: the grid is refilled under it otherwise.
    QTimer::singleShot(0, this, &reg_arre::ler);
}

// Opens the rules' database on first need and keeps it open. A failed attempt is shown to the
// operator and tried again at the next call, so callers just give up on false.
bool reg_arre::aberto() {
    if (banco_.isOpen()) return true;
    QString erro;
    if (abrirArredonda(banco_, app_.paths(), &erro)) return true;
    avisar(app_, QStringLiteral("Ocorreu o erro: ") + erro);
    return false;
}

void reg_arre::ler() {
    Ampulheta ampulheta;
    // Memory and grid are emptied together before anything can fail; an error then leaves an empty
    // list, not old rules that could still be edited.
    linhas_.clear();
    vaSpread1->setMaxRows(0);
    if (!aberto()) return;
    try {
        linhas_ = lerRegrasArredondamento(banco_);
    } catch (const DbError& e) {
        // The hourglass goes off before the message, which waits for the operator.
        ampulheta.desligar();
        avisar(app_, QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    vaSpread1->setMaxRows(static_cast<int>(linhas_.size()));
    for (size_t i = 0; i < linhas_.size(); ++i)
        vaSpread1->setRowTexts(static_cast<int>(i) + 1, {linhas_[i].tem, linhas_[i].sera});
}

void reg_arre::incluir() {
    if (!podeGravarFicha(app_.state)) return;
    // The new row exists only in memory and in the grid; `gravarCelula` stores it when its first
    // cell is filled in. Deleting it before that needs no database.
    linhas_.push_back({});
    const int linha = static_cast<int>(linhas_.size());
    vaSpread1->setMaxRows(linha);
    vaSpread1->setRowTexts(linha, {QString(), QString()});
    vaSpread1->setActiveCell(linha, kSendo);
    // The operator types the new rule at once, not into the button just clicked.
    vaSpread1->setFocus();
}

void reg_arre::excluir() {
    const int linha = vaSpread1->activeRow();
    // The row is checked against `linhas_` because an empty list has no row to delete.
    if (!podeGravarFicha(app_.state) || linha < 1 || linha > static_cast<int>(linhas_.size()))
        return;
    const auto indice = static_cast<size_t>(linha - 1);
    if (linhas_[indice].sequencia != 0) {
        if (!aberto()) return;
        try {
            // False means that the stored rule is no longer the one listed. The row is left alone
            // here, as the reload scheduled by `outraMaquina` replaces the list.
            if (!excluirRegraArredondamento(banco_, linhas_[indice])) {
                outraMaquina();
                return;
            }
        } catch (const DbError& e) {
            avisar(app_, QStringLiteral("Ocorreu o erro: ") + e.message());
            return;
        }
    }
    // Reached only when the rule is gone from the database or never was in it. Element and grid
    // row go together, or the later rows would point at the wrong rules.
    linhas_.erase(linhas_.begin() + static_cast<std::ptrdiff_t>(indice));
    vaSpread1->deleteRows(linha);
    vaSpread1->setMaxRows(static_cast<int>(linhas_.size()));
}

void reg_arre::gravarCelula(int linha, int coluna) {
    if (linha < 1 || linha > static_cast<int>(linhas_.size())) return;
    if (coluna != kSendo && coluna != kMudarPara) return;
    LinhaArredondamento& regra = linhas_[static_cast<size_t>(linha - 1)];
    const bool sendo = coluna == kSendo;
    // A reference into the rule itself: it gives the text to put back when something fails, and
    // assigning to it at the end updates the memory.
    QString& antes = sendo ? regra.tem : regra.sera;
    const QString texto = vaSpread1->text(linha, coluna).trimmed();
    // Also ends the calls caused by the grid being filled or a cell being put back, where the text
    // already equals the one in memory.
    if (texto == antes) return;
    // A price's cents are looked up as two digits: "5" would never match, and a price whose
    // cents are "00" is never rounded.
    const bool valido = centavosValidos(texto) && !(sendo && texto == QLatin1String("00"));
    if (!podeGravarFicha(app_.state) || !valido) {
        if (valido) return;
        avisar(app_, sendo ? QStringLiteral("Digite os centavos com dois algarismos, de 01 a 99.")
                           : QStringLiteral("Digite os centavos com dois algarismos, de 00 a 99."));
        vaSpread1->setText(linha, coluna, antes);
        return;
    }
    if (!aberto()) {
        vaSpread1->setText(linha, coluna, antes);
        return;
    }
    try {
        // The first cell filled in creates the rule with the other column empty, and the number
        // returned turns the next edit into an update. Typing 97 on the left stores "97" with an
        // empty replacement; typing 99 on the right then alters that same rule.
        if (regra.sequencia == 0) {
            regra.sequencia = acrescentarRegraArredondamento(banco_, sendo ? texto : QString(),
                                                             sendo ? QString() : texto);
        } else if (!alterarRegraArredondamento(banco_, regra, sendo, texto)) {
            // The cell is not put back here, since the reload refills the grid with what is stored
            // now.
            outraMaquina();
            return;
        }
    } catch (const DbError& e) {
        vaSpread1->setText(linha, coluna, antes);
        avisar(app_, QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    // Assigned only after the write, because `alterarRegraArredondamento` has to receive the rule
    // with its old text to recognise a change made elsewhere.
    antes = texto;
}

} // namespace kv
