// The printouts of the sales-log window.
#include "analysis/impressos_logs.h"
#include "analysis/listLOG.h"
#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "common/linhas_impressas.h"
#include "platform/ampulheta.h"
#include "platform/grid.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace kv {

namespace {

const QString kDataMostradaImpressos = QStringLiteral("dd/MM/yyyy");

QString agora(const App& app) {
    return app.clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

LinhasGrade linhas(const Grid& g, int primeira, int ultima) {
    return linhasImpressas(g, {primeira, std::min(ultima, g.maxRows())}, 1, g.maxCols());
}

LinhasGrade todas(const Grid& g) {
    return linhas(g, 1, g.maxRows());
}

QStringList linha(const Grid& g, int r) {
    const LinhasGrade l = linhas(g, r, r);
    return l.isEmpty() ? QStringList() : l.first();
}

} // namespace

void listLOG::ligarEventosImpressos() {
    // imprimirgrid1: the selected block of the listing, then the reports of the ticked boxes.
    // The period and hours the figures were searched with, not what the panel holds now.
    const auto de = [this] { return data_inicial_sql.toString(kDataMostradaImpressos); };
    const auto ate = [this] { return data_final_sql.toString(kDataMostradaImpressos); };
    connect(Command1[2], &QPushButton::clicked, this, [this, de, ate] {
        const QString emitido = agora(app_);
        if (const auto bloco = grid1->selectedBlock()) {
            ImpressaoGrade cfg = impressaoGrade(QStringLiteral("listLOG/imprimirgrid1"));
            cfg.selecao = ImpressaoGrade::Selecao::Calculada;
            cfg.linha_inicial = bloco->row;
            cfg.linha_final = bloco->row2;
            imprimirgrid(app_, processos_, *grid1, cfg,
                         QStringLiteral("Relativo a ") + de() + QStringLiteral(" até ") + ate() +
                             QStringLiteral(" entre") + hora_inicial + QStringLiteral(" e ") +
                             hora_final + QStringLiteral(" emitido em ") + emitido,
                         destino_);
        }
        DadosRelatorioVendas d;
        d.dataInicial = de();
        d.dataFinal = ate();
        d.horaInicial = hora_inicial;
        d.horaFinal = hora_final;
        d.emitido = emitido;
        d.grupos = Check4[0]->isChecked();
        d.curvaAbc = Check4[1]->isChecked();
        d.porHora = Check4[3]->isChecked();
        d.porDia = Check4[4]->isChecked();
        const std::vector<TrabalhoTexto> trabalhos = [&] {
            if (!d.grupos && !d.curvaAbc && !d.porHora && !d.porDia)
                return std::vector<TrabalhoTexto>();
            d.resumo = linha(*GRID10, 1);
            d.grupo = todas(*GRID4);
            d.checkouts = todas(*grid6);
            d.porValor = todas(*GRID5);
            d.porQuantidade = todas(*GRID7);
            d.rotulosHoras = linha(*GRID9, 1);
            d.horas = todas(*grid8);
            d.dias = todas(*GRID11);
            return relatoriosVendas(d);
        }();
        if (trabalhos.empty()) return;
        Ampulheta ampulheta;
        // A job the printer refuses is left out and the next goes on.
        enviarTrabalhos(app_.impressora(), trabalhos);
    });

    connect(Command1[5], &QPushButton::clicked, this, [this] {
        const QString titulo = Label2_3->text() + QStringLiteral(" Emitido em ") + agora(app_);
        if (itemTorvale())
            imprimir(*GRID_TORVALE, QStringLiteral("listLOG/IMPRIMIR_TORVALE"), titulo);
        else
            imprimir(*GRID1000, QStringLiteral("listLOG/imprimirgriddenovo"), titulo);
    });

    // imprimir_grid10_resumo: the summary without its last column, under the store's name.
    connect(Command1[7], &QPushButton::clicked, this, [this, de, ate] {
        imprimir(*GRID10, QStringLiteral("listLOG/imprimir_grid10_resumo"),
                 QStringLiteral("Período: ") + de() + QStringLiteral(" - ") + ate() +
                     QStringLiteral(" entre ") + hora_inicial + QStringLiteral(" e ") + hora_final +
                     QStringLiteral(" Emitido em ") + agora(app_));
    });

    // The best-seller lists: the selected block of each grid.
    const std::pair<Grid*, ListagemMaisVendidos> listas[] = {
        {GRID5, ListagemMaisVendidos::PorValor},
        {GRID7, ListagemMaisVendidos::PorQuantidadeNova},
        {GRID12, ListagemMaisVendidos::PorQuantidade},
        {grid_ne, ListagemMaisVendidos::NaoEncontrados}};
    for (size_t i = 0; i < Command2.size(); ++i) {
        Grid* grade = listas[i].first;
        const ListagemMaisVendidos tipo = listas[i].second;
        connect(Command2[i], &QPushButton::clicked, this, [this, grade, tipo, de, ate] {
            Progresso progresso(app_, 0);
            const auto bloco = grade->selectedBlock();
            if (!bloco) return;
            Ampulheta ampulheta;
            const CabecalhoListagem cabecalho{
                app_.item(1), de(), ate(), app_.clock().today().toString(kDataMostradaImpressos)};
            enviarTrabalhos(
                app_.impressora(),
                listagemMaisVendidos(tipo, cabecalho, linhas(*grade, bloco->row, bloco->row2)));
        });
    }
}

} // namespace kv
