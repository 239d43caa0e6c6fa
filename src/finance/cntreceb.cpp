/*
 * Supplies the receivables grid to JanelaLancamento: the columns, the rules applied when a cell is
 * left, and the saving of the rows. regrasDaColuna tidies dates and amounts in place as text, and
 * gravarLinhas later reads those same texts and passes them to gravarContasReceber. The due date
 * leads the row: description and amount are filled or checked only once it is there.
 */
#include "finance/cntreceb.h"

#include "finance/creceber.h"
#include "platform/controles.h"
#include "platform/money.h"
#include "startup/app.h"

#include <QHeaderView>
#include <QLineEdit>

namespace kv {

namespace {

const QString kJanelaCntreceb = QStringLiteral("cntreceb");

bool ehDataCntreceb(int col) {
    return col == cntreceb::kVencimento || col == cntreceb::kRecebimento;
}

} // namespace

// Titles and widths pair up by position; the seventh, blank and of width 0, is kOculta.
cntreceb::cntreceb(App& app, QWidget* parent)
    : JanelaLancamento(app,
                       {kJanelaCntreceb,
                        QStringLiteral("Lançamento de Contas a Receber"),
                        {QStringLiteral("Dt.Vencimento"), QStringLiteral("Descrição"),
                         kColunaValorCreceber, QStringLiteral("Dt.Receb."),
                         kColunaValorRecebidoCreceber, QStringLiteral("Paga"), QString()},
                        {95, 400, 85, 94, 130, 53, 0},
                        {QStringLiteral("NFENTR")},
                        kValor},
                       parent) {
    grid1->verticalHeader()->hide();
    grid1->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(kValorRecebido, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setPreparaEditor([](QLineEdit* editor, int col) {
        if (ehDataCntreceb(col)) {
            // Ten characters are the length of dd/mm/yyyy.
            editor->setMaxLength(10);
        }
        // The amount cells take every key: the typed-number reader names what is no amount
        // when the cell is left, where a key swallowed would change the amount unseen.
    });
    resize(920, 420);
}

void cntreceb::regrasDaColuna(int col, int linha, bool) {
    const auto vazia = [this](int r, int c) { return grid1->text(r, c).trimmed().isEmpty(); };
    const bool datada = !vazia(linha, kVencimento);
    switch (col) {
    case kVencimento:
    case kRecebimento: {
        // A blank date is accepted silently, since a receivable may not have been received yet.
        if (vazia(linha, col)) return;
        if (!grid1->normalizarData(linha, col)) {
            avisarLancamento(app_, QStringLiteral("Data inválida!"));
            // Returns with the cursor back on the bad date, before saving is enabled or a free row
            // added.
            grid1->ativar(linha, col);
            return;
        }
        habilitarGravar();
        // A free row always waits below the last due date.
        if (!vazia(grid1->maxRows(), kVencimento)) grid1->acrescentarLinha();
        break;
    }
    case kDescricao:
        if (datada && vazia(linha, kDescricao)) grid1->copiarDeCima(kDescricao, linha);
        break;
    case kValor:
        // Without a due date the amount is neither copied down nor checked.
        if (!datada) break;
        // A blank amount repeats the one above; a typed one is rewritten in standard form. When
        // valorDeixado gives no value the text stays as typed.
        if (vazia(linha, kValor))
            grid1->copiarDeCima(kValor, linha);
        else if (const std::optional<Money> valor =
                     valorDeixado(app_, *grid1, linha, kValor, kColunaValorCreceber))
            grid1->setText(linha, kValor, valor->toString());
        break;
    case kValorRecebido:
        // Unlike Valor, a blank here is not filled from above: it stays blank.
        if (vazia(linha, kValorRecebido)) break;
        if (const std::optional<Money> recebido =
                valorDeixado(app_, *grid1, linha, kValorRecebido, kColunaValorRecebidoCreceber))
            grid1->setText(linha, kValorRecebido, recebido->toString());
        break;
    case kPaga:
        pagaDeixada(linha);
        break;
    default:
        break;
    }
}

// Every row goes along, the free one at the bottom included, as plain text in the field order of
// LancamentoCreceber; kOculta is left out.
ResultadoLancamentoGrade cntreceb::gravarLinhas() {
    std::vector<LancamentoCreceber> linhas;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const auto t = [this, r](int c) { return grid1->text(r, c); };
        linhas.push_back({t(kVencimento), t(kDescricao), t(kValor), t(kRecebimento),
                          t(kValorRecebido), t(kPaga)});
    }
    return gravarContasReceber(app_, linhas);
}

} // namespace kv
