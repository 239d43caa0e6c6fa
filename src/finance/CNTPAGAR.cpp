/*
 * Supplies the payables rules for the row-by-row entry window whose common behaviour lives in
 * JanelaLancamento. Leaving a cell is judged in two steps: conferirDeixada normalises dates, and
 * regrasDaColuna copies values down, checks amounts and adds rows. On saving, gravarLinhas turns
 * the grid into a list of LancamentoCpagar and passes it to gravarLancamentos.
 * carregarFormaPagamento is the other way in: it fills the first row from an invoice and opens the
 * same window modally.
 */
#include "finance/CNTPAGAR.h"

#include "common/periodo.h"
#include "finance/cpagar.h"
#include "finance/despesas.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "startup/app.h"

#include <QLineEdit>

namespace kv {

namespace {

const QString kJanelaCntpagar = QStringLiteral("CNTPAGAR");

bool ehDataCntpagar(int col) {
    return col == CNTPAGAR::kVencimento || col == CNTPAGAR::kPagamento;
}

} // namespace

// Headings and widths are matched by position to the Coluna enum: the first entry belongs to
// kVencimento, which is 1, and the eighth, with no title and width 0, to kOculta. A new column has
// to be added at the same place in all three.
CNTPAGAR::CNTPAGAR(App& app, QWidget* parent)
    : JanelaLancamento(
          app,
          {kJanelaCntpagar,
           QStringLiteral("Lançamento de Contas a Pagar"),
           {QStringLiteral("Dt.Vencimento"), QStringLiteral("Descrição"),
            QStringLiteral("Contabilidade"), kColunaValorCpagar, QStringLiteral("Dt.Pagam."),
            kColunaValorPagoCpagar, QStringLiteral("Paga"), QString()},
           {95, 280, 200, 90, 90, 100, 45, 0},
           {QStringLiteral("NFENTR"), QStringLiteral("NFENTRAUTO")},
           kValor},
          parent) {
    grid1->setColAlignment(kValor, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setColAlignment(kValorPago, Qt::AlignRight | Qt::AlignVCenter);
    grid1->setPreparaEditor([](QLineEdit* editor, int col) {
        if (ehDataCntpagar(col))
            editor->setMaxLength(10);
        else if (col == kDescricao)
            editor->setMaxLength(255);
        else if (col == kValor)
            editor->setMaxLength(60);
    });

    // Every row's account cell offers the list; the first row starts on its second account.
    {
        Ampulheta ampulheta;
        protegido([this] {
            grid1->setColType(kConta, CellType::ComboBox, itensDespesas(app_.mercado()));
            grid1->setComboIndex(1, kConta, 1);
        });
    }
    resize(960, 480);
}

// True lets the cursor go on. An empty payment date passes, since a bill may still be unpaid, but
// a due date goes to normalizarData even when empty.
bool CNTPAGAR::conferirDeixada(int col, int linha) {
    if (col != kVencimento &&
        (col != kPagamento || grid1->text(linha, kPagamento).trimmed().isEmpty()))
        return true;
    if (grid1->normalizarData(linha, col)) return true;
    avisarLancamento(app_, QStringLiteral("Data Inválida!"));
    grid1->ativar(linha, kVencimento);
    return false;
}

// A row counts as dated once its due date is filled, and the copy-down of description and account
// and the amount check apply only to such rows. So an untouched row can be crossed without being
// filled in.
void CNTPAGAR::regrasDaColuna(int col, int linha, bool mesmaLinha) {
    const auto vazia = [this, linha](int c) { return grid1->text(linha, c).trimmed().isEmpty(); };
    const bool datada = !vazia(kVencimento);
    switch (col) {
    case kVencimento:
    case kPagamento:
        if (vazia(col) && linha > 1) {
            // Only while the row is being typed: a row merely passed through stays undated.
            if (mesmaLinha) grid1->copiarDeCima(col, linha);
            return;
        }
        habilitarGravar();
        break;
    case kDescricao:
    case kConta:
        if (datada && vazia(col)) grid1->copiarDeCima(col, linha);
        break;
    case kValor: {
        if (!datada) break;
        const std::optional<Money> valor =
            valorDeixado(app_, *grid1, linha, kValor, kColunaValorCpagar);
        // No value means valorDeixado did not accept the text, so the cell is left as it is and no
        // row is added.
        if (!valor) break;
        if (valor->isZero()) {
            // A dated row is not left without its amount.
            grid1->ativar(linha, kValor);
            break;
        }
        grid1->setText(linha, kValor, valor->toString());
        // Only the last row grows the grid: with 3 rows, leaving a good amount in row 3 adds row
        // 4, while correcting the amount in row 2 adds nothing.
        if (linha == grid1->maxRows()) grid1->acrescentarLinha();
        break;
    }
    case kValorPago:
        if (vazia(kValorPago)) break;
        if (const std::optional<Money> pago =
                valorDeixado(app_, *grid1, linha, kValorPago, kColunaValorPagoCpagar))
            grid1->setText(linha, kValorPago, pago->toString());
        break;
    case kPaga:
        pagaDeixada(linha);
        break;
    default:
        break;
    }
}

// Every row is passed on, including a blank last one, so deciding what to skip or refuse is left
// to gravarLancamentos. The texts fill LancamentoCpagar by position; swapping two of them would
// still compile.
ResultadoLancamentoGrade CNTPAGAR::gravarLinhas() {
    std::vector<LancamentoCpagar> linhas;
    for (int r = 1; r <= grid1->maxRows(); ++r) {
        const auto t = [this, r](int c) { return grid1->text(r, c); };
        linhas.push_back({t(kVencimento), t(kDescricao), t(kConta), t(kValor), t(kPagamento),
                          t(kValorPago), t(kPaga)});
    }
    return gravarLancamentos(app_, linhas);
}

// The supplier is looked up before the window is fetched, and app.state is changed only after both
// succeed, so an early return leaves the caller's state as it was. The state must be set before
// showModal, because the window is already in use during that call.
void carregarFormaPagamento(App& app, const QString& janelaChamadora, const QString& cnpj,
                            const QString& numeroNota) {
    std::optional<QString> fantasia;
    try {
        fantasia = fantasiaDoFornecedor(app.mercado(), cnpj);
    } catch (const DbError& e) {
        app.dialogs().message({QStringLiteral("Ocorreu o erro: ") + e.message(),
                               QString::fromLatin1(kTituloPellaro),
                               Dialogs::Icon::Critical,
                               Dialogs::Buttons::Ok,
                               {}});
        return;
    }
    if (!fantasia) return;
    auto* janela = app.windows().get<CNTPAGAR>(kJanelaCntpagar);
    if (!janela) return;
    janela->grid1->setText(1, CNTPAGAR::kVencimento, dataNaTela(app.clock().today()));
    janela->grid1->setText(1, CNTPAGAR::kDescricao, descricaoNotaFornecedor(*fantasia, numeroNota));
    app.state.retorno_cadastro = 1;
    app.state.form_chamador = janelaChamadora;
    app.windows().showModal(kJanelaCntpagar);
}

} // namespace kv
