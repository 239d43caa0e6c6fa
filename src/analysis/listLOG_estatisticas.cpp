// The statistics of a sales-log search: per day, checkout and hour, and the best sellers.
#include "analysis/estatisticas_logs.h"
#include "analysis/listLOG.h"
#include "analysis/listagem_logs.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "startup/app.h"

#include <QLabel>
#include <QListWidget>
#include <functional>

namespace kv {

namespace {

using Conjunto = ConjuntoEstatisticas;

void preencherEstatistica(Grid* g, const QList<QStringList>& linhas) {
    g->clear();
    g->preencher(linhas);
}

// Runs a statistic; on a failure its grids are left empty and the reason shown, and the search
// goes on with the next one. The grids are filled only from a result read whole.
template <class Calculo, class Mostrar>
void executarEstatistica(std::initializer_list<Grid*> grades, Calculo calcular, Mostrar mostrar,
                         const std::function<void(const QString&)>& erro) {
    Ampulheta ampulheta;
    try {
        mostrar(calcular());
    } catch (const DbError& e) {
        for (Grid* g : grades)
            preencherEstatistica(g, {});
        ampulheta.desligar();
        erro(e.message());
    }
}

void pintarNegativos(Grid* g, const std::vector<LinhaRanking>& linhas) {
    for (int r = 0; r < int(linhas.size()); ++r) {
        const bool negativo = linhas[size_t(r)].milesimos < 0;
        g->setRowBackColor(r + 1, corPaleta(negativo ? 3 : 15));
        g->setRowForeColor(r + 1, corPaleta(negativo ? 15 : 0));
    }
}

using Erro = std::function<void(const QString&)>;

// The rankings read the month alone; only the not-found list needs the work database, so a
// work database that fails empties that list only.
void mostrarMaisVendidos(listLOG& w, Database& mes, const QString& estat1,
                         const ConsultaLogs& busca, Conjunto conjunto, const Erro& erro) {
    w.Label_cobertura->setText(conjunto == Conjunto::Torvale ? kCoberturaMaisVendidos
                                                             : kCoberturaMaisVendidosSimples);
    executarEstatistica(
        {w.GRID5, w.GRID7, w.GRID12}, [&] { return maisVendidos(mes, busca, conjunto); },
        [&](const MaisVendidos& r) {
            preencherEstatistica(w.GRID5, linhasRanking(r.porValor, Participacao::Valor, true));
            preencherEstatistica(w.GRID7,
                                 linhasRanking(r.porQuantidade, Participacao::Quantidade, true));
            if (conjunto == Conjunto::Torvale) {
                pintarNegativos(w.GRID5, r.porValor);
                pintarNegativos(w.GRID7, r.porQuantidade);
            }
            preencherEstatistica(w.GRID12,
                                 linhasRanking(r.porProduto, Participacao::Quantidade, false));
        },
        erro);
    executarEstatistica(
        {w.grid_ne},
        [&] {
            Database estat;
            if (!estat.open(estat1, Database::Open::Create)) throw DbError(estat.lastError());
            return naoEncontrados(mes, estat, busca, conjunto);
        },
        [&](const std::vector<NaoEncontrado>& r) {
            preencherEstatistica(w.grid_ne, linhasNaoEncontrados(r));
            w.grid_ne->setActiveCell(w.grid_ne->maxRows(), 1);
        },
        erro);
}

using CalculoSomas = std::vector<SomaPorChave> (*)(Database&, const ConsultaLogs&, Conjunto);

void mostrarSomas(Grid* g, CalculoSomas calcular, Database& mes, const ConsultaLogs& busca,
                  Conjunto conjunto, const Erro& erro) {
    executarEstatistica(
        {g}, [&] { return calcular(mes, busca, conjunto); },
        [&](const std::vector<SomaPorChave>& s) { preencherEstatistica(g, linhasSomas(s)); }, erro);
}

void mostrarHoras(listLOG& w, Database& mes, const ConsultaLogs& busca, Conjunto conjunto,
                  const Erro& erro) {
    w.List3->clear();
    w.List4->clear();
    w.GRID9->setMaxCols(0);
    executarEstatistica(
        {w.grid8, w.GRID9}, [&] { return somasPorHora(mes, busca, conjunto); },
        [&](std::vector<SomaPorChave> s) {
            QStringList horas;
            for (const SomaPorChave& h : s)
                horas << h.chave;
            const QStringList itens = itensPorHora(s);
            w.List4->addItems(itens);
            w.List3->addItems(itensMelhoresHoras(itens));
            const QStringList rotulos = rotulosHoras(horas);
            w.GRID9->setMaxCols(int(rotulos.size()));
            w.GRID9->setMaxRows(1);
            w.GRID9->setRowTexts(1, rotulos);
            // The plain grid ranks the hours by total (the lists and labels are in time
            // order); the suite's stays in time order.
            if (conjunto == Conjunto::Simples) ordenarPorTotal(s);
            preencherEstatistica(w.grid8, linhasSomas(s));
        },
        erro);
}

} // namespace

void listLOG::MAISVENDIDOS() {
    if (rs_listagem)
        mostrarMaisVendidos(*this, db_mes,
                            caminhoTrabalho(app_.paths(), QStringLiteral("ESTAT1.MDB")),
                            *rs_listagem, Conjunto::Simples, [this](const QString& e) { erro(e); });
}
void listLOG::maisvendidos_torvalepdv() {
    if (rs_listagem)
        mostrarMaisVendidos(*this, db_mes,
                            caminhoTrabalho(app_.paths(), QStringLiteral("ESTAT1.MDB")),
                            *rs_listagem, Conjunto::Torvale, [this](const QString& e) { erro(e); });
}
void listLOG::CHECKOUTS() {
    if (rs_listagem)
        mostrarSomas(grid6, somasPorCaixa, db_mes, *rs_listagem, Conjunto::Simples,
                     [this](const QString& e) { erro(e); });
}
void listLOG::CHECKOUTS_TORVALE() {
    if (rs_listagem)
        mostrarSomas(grid6, somasPorCaixa, db_mes, *rs_listagem, Conjunto::Torvale,
                     [this](const QString& e) { erro(e); });
}
void listLOG::DIARIO() {
    if (rs_listagem)
        mostrarSomas(GRID11, somasPorDia, db_mes, *rs_listagem, Conjunto::Simples,
                     [this](const QString& e) { erro(e); });
}
void listLOG::DIARIO_TORVALE() {
    if (rs_listagem)
        mostrarSomas(GRID11, somasPorDia, db_mes, *rs_listagem, Conjunto::Torvale,
                     [this](const QString& e) { erro(e); });
}
void listLOG::HORARIOS() {
    if (rs_listagem)
        mostrarHoras(*this, db_mes, *rs_listagem, Conjunto::Simples,
                     [this](const QString& e) { erro(e); });
}
void listLOG::HORARIOS_TORVALE() {
    if (rs_listagem)
        mostrarHoras(*this, db_mes, *rs_listagem, Conjunto::Torvale,
                     [this](const QString& e) { erro(e); });
}

} // namespace kv
