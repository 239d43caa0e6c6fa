// The synthetic search over the yearly summary.
#include "analysis/listLOG.h"
#include "analysis/resumo_anual.h"
#include "common/aguarde.h"
#include "platform/ampulheta.h"
#include "platform/grid.h"
#include "startup/app.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

namespace kv {

namespace {

// "(todos os setores)" (the box's first item) asks for every sector; any other text, trimmed,
// for that sector.
QString setorEscolhido(const QComboBox& combo) {
    if (combo.findText(combo.currentText()) == 0) return {};
    return combo.currentText().trimmed();
}

// Grows the grid to the rows and writes them; no rows leave it as the listing emptied it.
void preencherSintetico(Grid& grade, const QList<QStringList>& linhas) {
    if (linhas.isEmpty()) return;
    grade.preencher(linhas);
}

void preencherMaisVendidos(Grid& porValor, Grid& porQuantidade, const ResultadoSintetico& r) {
    preencherSintetico(porValor, linhasProdutosSinteticos(r.porValor, MedidaSintetica::Valor));
    preencherSintetico(porQuantidade,
                       linhasProdutosSinteticos(r.porQuantidade, MedidaSintetica::Quantidade));
}

} // namespace

void listLOG::SINTETICO() {
    Ampulheta ampulheta;
    PedidoSintetico pedido{data_inicial_sql, data_final_sql, setorEscolhido(*Combo1),
                           Check4[0]->isChecked(), Check4[1]->isChecked()};
    // One write of INTERVALO and the reads of its views in one transaction: another machine's
    // search cannot put its own period in between.
    std::optional<ResultadoSintetico> r;
    std::optional<QString> falha;
    {
        Progresso progresso(app_, 1 + (pedido.grupos ? 1 : 0) + (pedido.produtos ? 2 : 0));
        try {
            r = pesquisarResumoAnual(app_.paths(), pedido);
        } catch (const DbError& e) {
            falha = e.message();
        }
        progresso.avancar();
        if (r && r->grupos) {
            GRID4->clear();
            preencherSintetico(*GRID4, linhasGruposSinteticos(*r->grupos));
            progresso.avancar();
        }
        if (r && pedido.produtos) {
            preencherMaisVendidos(*GRID5, *GRID7, *r);
            progresso.avancar();
            progresso.avancar();
        }
    }
    if (falha) {
        ampulheta.desligar();
        erro(*falha);
        return;
    }
    QApplication::beep();
}

} // namespace kv
