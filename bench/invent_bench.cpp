// The capital-in-stock window INVENT over a month of daily snapshots of the demo catalogue of
// 100,000 products (one snapshot a day of March: "linhas_foto" ESTOQUE rows in the file), and
// the valuation pass of POSINV:
// - BM_PorGrupos: "&Listar" of "Por grupos" (the snapshot file opened, the day's groups summed,
//   the grid filled) for 10/03/2026;
// - BM_EmUmGrupo: "&Listar" of "Em um grupo" for the largest group of that day;
// - BM_Passe: the pass (every group valued and logged in INVENTARIO).
// Each reports "melhor_s", its fastest round, "sqlite3_s", the sqlite3 tool running the same
// statement on the same file (values written in, rows to a file), and "vs_sqlite3", the first
// over the second; the pass compares with the tool reading its catalogue statement (the last
// group's listing, read after it, is not in the reference). "heap_MiB" is what the heap holds
// after the rounds beyond what it held before them, "pico_MiB" the most resident memory a
// round adds. Run from a Release build: build/invent_bench (offscreen unless QT_QPA_PLATFORM
// says otherwise).

#include "loja_bench.h"
#include "sqlite3_ferramenta.h"

#include "common/recording_runner.h"
#include "startup/manutencao_diaria.h"
#include "stock/INVENT.h"
#include "stock/capital_estoque.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

using namespace kv;

constexpr int kProdutos = 100'000;
const QDate kDia(2026, 3, 10);

// Today's snapshot copied, with one INSERT ... SELECT each, to the days of March that the demo
// store's own snapshots leave out.
App& loja() {
    return bench::lojaDemo(kProdutos, [](App& app) {
        if (!fotografarEstoque(app)) qFatal("fotografarEstoque");
        Database foto;
        if (!foto.open(caminhoFotoEstoque(app, kDia))) qFatal("%s", qPrintable(foto.lastError()));
        QStringList destino, origem;
        for (const QString& c : foto.columns(QStringLiteral("ESTOQUE"))) {
            destino << quoteIdentifier(c);
            origem << (c.compare(QLatin1String("DATA_DA_COLETA"), Qt::CaseInsensitive) == 0
                           ? QStringLiteral("?")
                           : quoteIdentifier(c));
        }
        const QString copiar =
            QStringLiteral("INSERT INTO ESTOQUE (%1) SELECT %2 FROM ESTOQUE WHERE "
                           "DATA_DA_COLETA = ?")
                .arg(destino.join(QLatin1String(", ")), origem.join(QLatin1String(", ")));
        Transaction t(foto);
        for (int d = 1; d <= 31; ++d) {
            const QString dia = QDate(2026, 3, d).toString(Qt::ISODate);
            // The demo store has its own snapshots of the days before today.
            if (foto.scalar(QStringLiteral("SELECT 1 FROM ESTOQUE WHERE DATA_DA_COLETA = ? "
                                           "LIMIT 1"),
                            {dia})
                    .isValid())
                continue;
            foto.exec(copiar, {dia, kDia.toString(Qt::ISODate)});
        }
        t.commit();
    });
}

QString arquivoFoto() {
    return caminhoFotoEstoque(loja(), kDia);
}

// The largest group of the day.
QString maiorGrupo() {
    Database foto;
    if (!foto.open(arquivoFoto())) qFatal("%s", qPrintable(foto.lastError()));
    return foto
        .scalar(QStringLiteral("SELECT GRUPO FROM ESTOQUE WHERE DATA_DA_COLETA = ? GROUP BY "
                               "GRUPO ORDER BY COUNT(*) DESC, GRUPO LIMIT 1"),
                {kDia.toString(Qt::ISODate)})
        .toString();
}

double ferramenta(const QString& arquivo, const QString& sql) {
    return sqlite3Ferramenta(arquivo, sql, 3, loja().paths().data(QStringLiteral("INVENT.TXT")));
}

// Runs `rodada` once, then in the benchmark's loop; adds the memory counters and returns the
// seconds of the fastest round.
template <class F> double medir(benchmark::State& state, F rodada) {
    rodada();
    const double heap = heapMiB();
    const bench::Rodadas r = bench::medirRodadas(state, rodada);
    state.counters["heap_MiB"] = heapMiB() - heap;
    state.counters["pico_MiB"] = r.picoMiB;
    return r.melhor;
}

void relatar(benchmark::State& state, double melhor, double sqlite3) {
    state.counters["melhor_s"] = melhor;
    state.counters["sqlite3_s"] = sqlite3;
    state.counters["vs_sqlite3"] = melhor / sqlite3;
}

void BM_PorGrupos(benchmark::State& state) {
    App& app = loja();
    test::RecordingRunner processos;
    INVENT janela(app, processos);
    janela.Text1[0]->setText(kDia.toString(QStringLiteral("dd/MM/yyyy")));
    const double melhor = medir(state, [&] { janela.Command1->click(); });
    state.counters["linhas"] = double(janela.grid1->maxRows());
    Database foto;
    if (!foto.open(arquivoFoto())) qFatal("%s", qPrintable(foto.lastError()));
    state.counters["linhas_foto"] =
        foto.scalar(QStringLiteral("SELECT COUNT(*) FROM ESTOQUE")).toDouble();
    relatar(
        state, melhor,
        ferramenta(arquivoFoto(), comValores(sqlCapitalPorGrupos(), {kDia.toString(Qt::ISODate)})));
}

void BM_EmUmGrupo(benchmark::State& state) {
    App& app = loja();
    test::RecordingRunner processos;
    INVENT janela(app, processos);
    const QString grupo = maiorGrupo();
    janela.Combo1->setCurrentText(grupo);
    janela.Text1[1]->setText(kDia.toString(QStringLiteral("dd/MM/yyyy")));
    const double melhor = medir(state, [&] { janela.Command2->click(); });
    state.counters["linhas"] = double(janela.grid2->maxRows());
    relatar(state, melhor,
            ferramenta(arquivoFoto(),
                       comValores(sqlCapitalDoGrupo(), {kDia.toString(Qt::ISODate), grupo})));
}

void BM_Passe(benchmark::State& state) {
    App& app = loja();
    std::size_t grupos = 0;
    const double melhor = medir(state, [&] {
        const ResultadoPasse r = passeValorizacao(app, QTime(9, 30));
        if (!r.erro.isEmpty()) qFatal("%s", qPrintable(r.erro));
        grupos = r.passe.valores.size();
    });
    state.counters["grupos"] = double(grupos);
    relatar(state, melhor,
            ferramenta(app.paths().data(QStringLiteral("MERCADO.mdb")),
                       QStringLiteral("SELECT GRUPO, ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, "
                                      "PRECOPROMOCAO FROM PRODUTOS")));
}

BENCHMARK(BM_PorGrupos)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_EmUmGrupo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Passe)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return bench::rodarBenchmarks(argc, argv, bench::AplicacaoBench::Janelas);
}
