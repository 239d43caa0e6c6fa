// The count by two teams over the demo catalogue of 100,000 products, 90% counted by both teams
// (one count in twenty different): the check (three set-based reads) against the same SELECTs
// read by a plain loop; the applying (85,000 stocks set with their journal and NFISCAL rows,
// 10,000 products deactivated, the audit records) against the same writes by plain set-based
// statements in one transaction; the blank form's 100,000 `creport` rows against a plain
// INSERT ... SELECT of the same values. Run from a Release build: build/turmas_bench; with
// KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are on that server.

#include "loja_bench.h"
#include "memoria.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "stock/contagem_turmas.h"

#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The size fixes the three groups of the count: positions 0, 10, 20 and so on have no count
// (10,000 products), positions 1, 21, 41 and so on have two different counts (5,000), and the
// other 85,000 have equal ones. Another size should stay a multiple of 20 to keep these shares
// exact.
constexpr int kProdutos = 100'000;

// Nine products in ten counted by both teams, one count in twenty different; the stock as it
// was, kept aside to be put back before each applying.
void prepararContagem(kv::App& a) {
    kv::Database& db = a.mercado();
    kv::Transaction t(db);
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS "
                                          "ORDER BY COD_PRODUTO"));
    // Prepared once and run twice for each counted product. The six placeholders are the team, the
    // description, the code with its digit, the code alone, and the quantity as text and as a
    // number; date, hour and operator are fixed.
    QSqlQuery inserir = db.prepare(QStringLiteral(
        "INSERT INTO TURMAS (NUMERODATURMA, DATA, HORA, OPERADOR, DESCRICAO, CODIGOPRODUTO, "
        "SOCODIGODOPRODUTO, QUANTIDADE, QTD_CONTADA) VALUES (?, '2026-03-10', '09:00:00', "
        "'BENCH', ?, ?, ?, ?, ?)"));
    // `i` is the product's position in code order, not its code. It also advances on the skipped
    // products, so the groups depend on the position alone and come out the same each time for the
    // same catalogue.
    for (int i = 0; q.next(); ++i) {
        // Neither team gets a row here, which makes the product a missing one for the check.
        if (i % 10 == 0) continue;
        const QString codigo = q.value(0).toString().trimmed();
        for (int equipe : {1, 2}) {
            // The base quantity runs from 1 to 50, so no count is zero. Position 21 gives 21 % 50
            // + 1 = 22 for team 1 and 23 for team 2; position 22 gives 23 for both. A position
            // with remainder 1 by twenty is never a multiple of ten, so the skip above takes none
            // of the differing counts away.
            const int quantidade = i % 50 + 1 + (equipe == 2 && i % 20 == 1 ? 1 : 0);
            // The values are bound by position, so this list must keep the order of the
            // placeholders in the INSERT.
            for (const QVariant& v :
                 {QVariant(equipe), q.value(2), QVariant(codigo + q.value(1).toString().trimmed()),
                  QVariant(codigo), QVariant(QString::number(quantidade)),
                  QVariant(double(quantidade))})
                inserir.addBindValue(v);
            kv::runPrepared(inserir);
        }
    }
    // A plain CREATE TABLE fails if the table is already there, so this preparation can run only
    // once on a store.
    db.exec(QStringLiteral("CREATE TABLE ESTOQUE_BENCH (COD_PRODUTO TEXT, ESTOQUEATUAL REAL)"));
    db.exec(QStringLiteral("INSERT INTO ESTOQUE_BENCH SELECT COD_PRODUTO, ESTOQUEATUAL "
                           "FROM PRODUTOS"));
    // `restaurar` looks up the old stock by code once for each product. Without the index every
    // lookup could read the whole copy, and the restoring between passes would grow with the
    // square of the catalogue.
    db.exec(QStringLiteral("CREATE UNIQUE INDEX ESTOQUE_BENCH_CODIGO ON ESTOQUE_BENCH "
                           "(COD_PRODUTO)"));
    t.commit();
}

kv::App& app() {
    return kv::bench::lojaDemo(kProdutos, prepararContagem);
}

// The store as before an applying: the deactivated products back, the stock as counted before,
// no rows of an earlier run.
void restaurar(kv::App& a) {
    // Undoes an applying in the store's own database within one transaction, then in the journal
    // and the audit file, which lie outside it. Whatever new table an applying writes to must be
    // put back here too, or later passes would start from a different state.
    kv::Database& db = a.mercado();
    const QStringList de = db.columns(QStringLiteral("PRODUTOS_INATIVOS"));
    const QStringList para = db.columns(QStringLiteral("PRODUTOS"));
    QStringList colunasDe, colunasPara;
    // The columns are paired by position, not by name, up to the end of the shorter list. The two
    // tables must therefore keep their common columns in the same order; columns beyond the
    // shorter list are not copied.
    for (qsizetype i = 0; i < de.size() && i < para.size(); ++i) {
        colunasDe << kv::quoteIdentifier(de.at(i));
        colunasPara << kv::quoteIdentifier(para.at(i));
    }
    kv::Transaction t(db);
    // The copy back must come before the DELETE below, which removes the only other rows of these
    // products.
    db.exec(QStringLiteral("INSERT INTO PRODUTOS (%1) SELECT %2 FROM PRODUTOS_INATIVOS")
                .arg(colunasPara.join(QStringLiteral(", ")), colunasDe.join(QStringLiteral(", "))));
    db.exec(QStringLiteral("DELETE FROM PRODUTOS_INATIVOS"));
    // Runs after the deactivated products are back, so that they get their old stock as well. A
    // product absent from ESTOQUE_BENCH would get NULL.
    db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = (SELECT E.ESTOQUEATUAL FROM "
                           "ESTOQUE_BENCH E WHERE E.COD_PRODUTO = PRODUTOS.COD_PRODUTO)"));
    db.exec(QStringLiteral("DELETE FROM NFISCAL WHERE CGCFORNECEDOR = 'BALANCO'"));
    // The space at the end belongs to the value: BM_AplicarSimples writes the same literal, and
    // without the space its rows would not be found.
    db.exec(QStringLiteral("DELETE FROM SAIDAS WHERE origem = 'DESATIVADO POR BALANÇO '"));
    db.exec(QStringLiteral("UPDATE TURMAS SET APLICADA = 0"));
    t.commit();
    // The journal is a separate database, opened here on its own after the store's commit. If it
    // does not open, its rows stay and the restoring goes on.
    kv::Database journal;
    if (journal.openShared(kv::caminhoMovimentacao(a.paths())))
        journal.exec(QStringLiteral("DELETE FROM MOVIMENTACAO"));
    QFile::remove(a.paths().data(kv::nomeArquivoAuditoria(a.clock().today())));
}

// The peak is measured for each pass: the mark is reset, the resident size is read, and the
// highest size reached during the check is taken less that start. The counter keeps the largest of
// the passes, while `linhas` holds the last pass's count.
void BM_Conferir(benchmark::State& state) {
    kv::App& a = app();
    double pico = 0;
    std::size_t linhas = 0;
    for (auto _ : state) {
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        const kv::ConferenciaTurmas c = kv::conferirTurmas(a.mercado());
        linhas = c.iguais.size() + c.diferentes.size() + c.faltas.size();
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
    }
    state.counters["linhas"] = double(linhas);
    state.counters["pico_MiB"] = pico;
}

// The same three statements read to the end by a plain loop.
void BM_ConferirSimples(benchmark::State& state) {
    kv::App& a = app();
    // The SQL comes from the program itself, so a change in the check's queries reaches this
    // baseline without copying them.
    const kv::ConsultasConferencia sql = kv::consultasConferencia();
    std::size_t linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        for (const QString& s : {sql.iguais, sql.diferentes, sql.faltas}) {
            QSqlQuery q = a.mercado().stream(s);
            // The number of columns read from each query: 3 for the missing, 6 for the equal, 5
            // for the different. It is written by hand, so a column added to a query needs its
            // number changed here, or the loop would leave that column unread.
            const int colunas = s == sql.faltas ? 3 : s == sql.iguais ? 6 : 5;
            while (q.next()) {
                for (int i = 0; i < colunas; ++i)
                    benchmark::DoNotOptimize(q.value(i));
                ++linhas;
            }
        }
    }
    state.counters["linhas"] = double(linhas);
}

// The check's lines on the whole catalogue.
kv::AplicacaoTurmas conferido(kv::App& a) {
    // Restores first because an earlier benchmark may have left products deactivated and counts
    // marked as applied. The differing counts are left out of the result, so their products are
    // neither adjusted nor deactivated.
    restaurar(a);
    const kv::ConferenciaTurmas c = kv::conferirTurmas(a.mercado());
    kv::AplicacaoTurmas r;
    for (const kv::LinhaIgual& l : c.iguais)
        r.iguais.push_back({l.codigo, l.quantidade});
    for (const kv::LinhaFalta& l : c.faltas)
        r.faltas << l.codigo;
    return r;
}

// The lines are worked out once, before the loop, and applied again in each pass. This works
// because `restaurar` brings back the same state each time; it and the memory readings run with
// the timer paused, so only `aplicarTurmas` is timed.
void BM_Aplicar(benchmark::State& state) {
    kv::App& a = app();
    const kv::AplicacaoTurmas linhas = conferido(a);
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restaurar(a);
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        state.ResumeTiming();
        const kv::ResultadoAplicacao r = kv::aplicarTurmas(a, linhas);
        if (!r.ok) state.SkipWithError(qPrintable(r.mensagem));
        state.PauseTiming();
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
        state.ResumeTiming();
    }
    state.counters["ajustados"] = double(linhas.iguais.size());
    state.counters["desativados"] = double(linhas.faltas.size());
    state.counters["pico_MiB"] = pico;
}

// The same writes by plain statements in one transaction, set-based: the lines into scratch
// tables by multi-row INSERTs, then one statement per kind of row (the count's rows marked
// applied, the journal, the stocks, the NFISCAL lines; the missing products' SAIDAS rows,
// copies, journal rows and deletions).
void BM_AplicarSimples(benchmark::State& state) {
    kv::App& a = app();
    kv::Database& db = a.mercado();
    const kv::AplicacaoTurmas linhas = conferido(a);
    // ORDEM is the size of the list before the row is added, so it runs 0, 1, 2 without gaps. It
    // is the key of the scratch tables and the order of the NFISCAL lines. Codes and quantities
    // are converted here, outside the timed part.
    std::vector<QVariantList> iguais, faltas;
    for (const kv::AplicacaoTurmas::Igual& l : linhas.iguais)
        iguais.push_back({qlonglong(iguais.size()), kv::produtoDaTurma(l.codigo),
                          kv::valorNumerico(l.quantidade)});
    for (const QString& f : linhas.faltas)
        faltas.push_back({qlonglong(faltas.size()), kv::produtoDaTurma(f)});
    // The same pairing by position as in `restaurar`, in the other direction: from PRODUTOS to
    // PRODUTOS_INATIVOS. Both must pair alike for a product to come back unchanged.
    const QStringList de = db.columns(QStringLiteral("PRODUTOS"));
    const QStringList para = db.columns(QStringLiteral("PRODUTOS_INATIVOS"));
    QStringList colunasDe, colunasPara;
    for (qsizetype i = 0; i < de.size() && i < para.size(); ++i) {
        colunasDe << kv::quoteIdentifier(de.at(i));
        colunasPara << kv::quoteIdentifier(para.at(i));
    }
    const QString operador = a.state.codigo_operador;
    for (auto _ : state) {
        state.PauseTiming();
        restaurar(a);
        state.ResumeTiming();
        // Declared before the transaction and so destroyed after it: the journal stays attached
        // until the transaction has ended. Attaching is part of the timed work in each pass.
        kv::AnexoBanco anexo(db, kv::caminhoMovimentacao(a.paths()));
        const QString movimento =
            QStringLiteral("INSERT INTO %1 (DATA_MOVIMENTO, COD_PRODUTO, DESCRICAO, "
                           "QTD_ANTERIOR, QTD_MOVIMENTO, QTD_FINAL, OPERADOR, MOTIVO, ORIGEM) ")
                .arg(anexo.tabela(QStringLiteral("MOVIMENTACAO")));
        kv::Transaction t(db);
        db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS BENCH_IGUAIS (ORDEM INTEGER "
                               "PRIMARY KEY, COD_PRODUTO TEXT, QUANTIDADE REAL)"));
        db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS BENCH_FALTAS (ORDEM INTEGER "
                               "PRIMARY KEY, COD_PRODUTO TEXT)"));
        // The scratch tables outlive the pass, since they belong to the connection. Without
        // emptying them, the second pass would insert ORDEM 0 again and break the primary key.
        db.exec(QStringLiteral("DELETE FROM BENCH_IGUAIS"));
        db.exec(QStringLiteral("DELETE FROM BENCH_FALTAS"));
        db.inserirLinhas(
            QStringLiteral("BENCH_IGUAIS"),
            {QStringLiteral("ORDEM"), QStringLiteral("COD_PRODUTO"), QStringLiteral("QUANTIDADE")},
            iguais);
        db.inserirLinhas(QStringLiteral("BENCH_FALTAS"),
                         {QStringLiteral("ORDEM"), QStringLiteral("COD_PRODUTO")}, faltas);
        // Shared by the journal and the NFISCAL statements. The join drops a line whose product is
        // not in the catalogue. NFISCAL uses it without the condition below, so a product whose
        // stock already matches the count still gets its line there.
        const QString contados =
            QStringLiteral(" FROM BENCH_IGUAIS I JOIN PRODUTOS P ON P.COD_PRODUTO = I.COD_PRODUTO");
        // The NULL test is needed because `NULL <> 22` is not true in SQL, and a product without
        // stock would be passed over. A stock of 22 counted as 22 gives no journal row.
        const QString mudou =
            QStringLiteral(" WHERE P.ESTOQUEATUAL IS NULL OR P.ESTOQUEATUAL <> I.QUANTIDADE");
        db.exec(QStringLiteral("UPDATE TURMAS SET APLICADA = 1 WHERE SOCODIGODOPRODUTO IN "
                               "(SELECT COD_PRODUTO FROM BENCH_IGUAIS)"));
        // Must run before the stocks are set: it reads the old stock from PRODUTOS, and afterwards
        // the condition would find no difference and write nothing. A stock of 40 counted as 22 is
        // written as previous 40, movement 22, final 22.
        db.exec(movimento +
                    QStringLiteral("SELECT '2026-03-10', I.COD_PRODUTO, P.DESCRICAO, "
                                   "P.ESTOQUEATUAL, I.QUANTIDADE, I.QUANTIDADE, ?, 'BALANÇO', "
                                   "'turmas'") +
                    contados + mudou,
                {operador});
        // The condition is the same as in `mudou`, so the products updated are those that got a
        // journal row. A change to one must be made in the other.
        db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = I.QUANTIDADE FROM BENCH_IGUAIS "
                               "I WHERE I.COD_PRODUTO = PRODUTOS.COD_PRODUTO AND "
                               "(PRODUTOS.ESTOQUEATUAL IS NULL OR PRODUTOS.ESTOQUEATUAL <> "
                               "I.QUANTIDADE)"));
        // Every column of the row format, as the program writes it.
        db.exec(QStringLiteral("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, "
                               "DEMISSA, VALLIQ, VALICMS, VALIPI, VALTOTAL, CODPRODUTO, DESCRICAO, "
                               "QTD, QUANTIDADE, VALOR, PRECOCUSTO, ACRESCIMO, PRECOFINAL, TOTAL, "
                               "PRECOVENDAANTERIOR, PERCENTUALLUCRO, PRECOVENDA, UNIDADE, "
                               "DATAENTRADA, nomedooperador, OBSERVACAO, GRUPO, PIS, COFINS, IPI, "
                               "CFOP, GENERO, NCM, BASE_CALCULO_ICMS, VALOR_ICMS) SELECT "
                               "'BALANCO', 'BALANÇO', COALESCE(P.ULTIMANOTA, ''), "
                               "COALESCE(P.ULTIMASERIE, ''), '2026-03-10', NULL, NULL, NULL, 0, "
                               "P.COD_PRODUTO, COALESCE(P.DESCRICAO, ''), I.QUANTIDADE, "
                               "I.QUANTIDADE, 0, COALESCE(P.PRECOCOMPRA, 0), 0, "
                               "COALESCE(P.PRECOVENDA, 0), 0, COALESCE(P.ULTPRECOVENDA, 0), "
                               "COALESCE(P.PERCENTUALLUCRO, 0), COALESCE(P.PRECOVENDA, 0), "
                               "CASE WHEN P.UNIDADE IS NULL OR P.UNIDADE = '' THEN ' ' ELSE "
                               "P.UNIDADE END, '2026-03-10', '', '', '', NULL, NULL, NULL, NULL, "
                               "NULL, NULL, NULL, NULL") +
                contados + QStringLiteral(" ORDER BY I.ORDEM"));
        // The statements for the missing products all read PRODUTOS, so the SAIDAS rows, the
        // copies and the journal rows must be written before the DELETE that closes the group.
        const QString faltando =
            QStringLiteral(" FROM BENCH_FALTAS F JOIN PRODUTOS P ON P.COD_PRODUTO = F.COD_PRODUTO");
        const QString naLista =
            QStringLiteral(" WHERE COD_PRODUTO IN (SELECT COD_PRODUTO FROM BENCH_FALTAS)");
        db.exec(QStringLiteral("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, "
                               "quantidade, data, origem) SELECT P.COD_PRODUTO, P.DESCRICAO, "
                               "P.PRECOVENDA, P.ESTOQUEATUAL, '2026-03-10', "
                               "'DESATIVADO POR BALANÇO '") +
                faltando);
        db.exec(
            QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (%1) SELECT %2 FROM PRODUTOS")
                .arg(colunasPara.join(QStringLiteral(", ")), colunasDe.join(QStringLiteral(", "))) +
            naLista);
        // The whole stock leaves: 12 units are written as previous 12, movement 12, final 0. A
        // product with stock zero or NULL gets no journal row, though it is still copied and
        // deleted.
        db.exec(movimento +
                    QStringLiteral("SELECT '2026-03-10', P.COD_PRODUTO, P.DESCRICAO, "
                                   "P.ESTOQUEATUAL, P.ESTOQUEATUAL, 0, ?, 'BALANÇO', 'turmas'") +
                    faltando + QStringLiteral(" WHERE P.ESTOQUEATUAL <> 0"),
                {operador});
        db.exec(QStringLiteral("DELETE FROM PRODUTOS") + naLista);
        t.commit();
    }
    // These count the lines handed in, not the rows changed, so they can be compared with the same
    // counters of BM_Aplicar.
    state.counters["ajustados"] = double(iguais.size());
    state.counters["desativados"] = double(faltas.size());
}

void BM_FormularioVazio(benchmark::State& state) {
    kv::App& a = app();
    kv::Database& db = a.mercado();
    double pico = 0;
    for (auto _ : state) {
        zerarPico();
        const double antes = statusMiB("VmRSS:");
        kv::Transaction t(db);
        // Declared after the transaction and so destroyed before it, while the transaction is
        // still open. The peak is read before both end, so it includes what they hold.
        kv::TrabalhoCreport trabalho(db, QStringLiteral("BENCH"));
        kv::escreverFormularioVazio(db, trabalho);
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
        // Rolled back: each pass starts from an empty table.
    }
    state.counters["pico_MiB"] = pico;
}

// The same rows by a plain INSERT ... SELECT from the catalogue, in one transaction: the values
// as stored, the stock as the engine writes a number.
void BM_FormularioSimples(benchmark::State& state) {
    kv::App& a = app();
    kv::Database& db = a.mercado();
    for (auto _ : state) {
        // Never committed, as in BM_FormularioVazio, so the rows of one pass do not pile up for
        // the next.
        kv::Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO creport (CAMPO1, CAMPO2, CAMPO3, CAMPO4, CAMPO5, "
                               "TRABALHO) SELECT COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                               "CAST(ESTOQUEATUAL AS TEXT), 'BENCH|1' FROM PRODUTOS "
                               "ORDER BY UPPER(DESCRICAO)"));
    }
}

// Real time is used because with the store on a server much of the work happens in another
// process, whose CPU time is not counted here. The benchmarks run in the order of registration,
// and the check comes first: it does not restore the store itself.
BENCHMARK(BM_Conferir)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ConferirSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
// A fixed number of passes also bounds the untimed restoring: three times in the loop and once in
// `conferido`. With a minimum time, paused work would not count towards it and the run could last
// much longer.
BENCHMARK(BM_Aplicar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AplicarSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FormularioVazio)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_FormularioSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

// The reset of the shared store is handed over as a callback, so `rodarBenchmarks` decides when it
// runs.
int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(
        argc, argv, [] { kv::bench::lojaCompartilhada().reset(); },
        kv::bench::AplicacaoBench::Janelas);
}
