// The count by two teams over the demo catalogue of 100,000 products, 90% counted by both teams
// (one count in twenty different): the check (three set-based reads) against the same SELECTs
// read by a plain loop; the applying (90,000 stocks set with their journal and NFISCAL rows,
// 10,000 products deactivated, the audit records) against a bare loop of the same writes,
// prepared once, in one transaction; the blank form's 100,000 `creport` rows against the same
// read and a bare INSERT loop. Run from a Release build: build/turmas_bench; with
// KAVRON_BENCH_PG="socket-folder:port:user" the store's databases are on that server.

#include "loja_bench.h"
#include "memoria.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "stock/contagem_turmas.h"

#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kProdutos = 100'000;

// Nine products in ten counted by both teams, one count in twenty different; the stock as it
// was, kept aside to be put back before each applying.
void prepararContagem(kv::App& a) {
    kv::Database& db = a.mercado();
    kv::Transaction t(db);
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS "
                                          "ORDER BY COD_PRODUTO"));
    QSqlQuery inserir = db.prepare(QStringLiteral(
        "INSERT INTO TURMAS (NUMERODATURMA, DATA, HORA, OPERADOR, DESCRICAO, CODIGOPRODUTO, "
        "SOCODIGODOPRODUTO, QUANTIDADE) VALUES (?, '2026-03-10', '09:00:00', 'BENCH', ?, ?, ?, "
        "?)"));
    for (int i = 0; q.next(); ++i) {
        if (i % 10 == 0) continue;
        const QString codigo = q.value(0).toString().trimmed();
        for (int equipe : {1, 2}) {
            const int quantidade = i % 50 + 1 + (equipe == 2 && i % 20 == 1 ? 1 : 0);
            for (const QVariant& v :
                 {QVariant(equipe), q.value(2), QVariant(codigo + q.value(1).toString().trimmed()),
                  QVariant(codigo), QVariant(QString::number(quantidade))})
                inserir.addBindValue(v);
            kv::runPrepared(inserir);
        }
    }
    db.exec(QStringLiteral("CREATE TABLE ESTOQUE_BENCH (COD_PRODUTO TEXT, ESTOQUEATUAL REAL)"));
    db.exec(QStringLiteral("INSERT INTO ESTOQUE_BENCH SELECT COD_PRODUTO, ESTOQUEATUAL "
                           "FROM PRODUTOS"));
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
    kv::Database& db = a.mercado();
    const QStringList de = db.columns(QStringLiteral("PRODUTOS_INATIVOS"));
    const QStringList para = db.columns(QStringLiteral("PRODUTOS"));
    QStringList colunasDe, colunasPara;
    for (qsizetype i = 0; i < de.size() && i < para.size(); ++i) {
        colunasDe << kv::quoteIdentifier(de.at(i));
        colunasPara << kv::quoteIdentifier(para.at(i));
    }
    kv::Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO PRODUTOS (%1) SELECT %2 FROM PRODUTOS_INATIVOS")
                .arg(colunasPara.join(QStringLiteral(", ")), colunasDe.join(QStringLiteral(", "))));
    db.exec(QStringLiteral("DELETE FROM PRODUTOS_INATIVOS"));
    db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = (SELECT E.ESTOQUEATUAL FROM "
                           "ESTOQUE_BENCH E WHERE E.COD_PRODUTO = PRODUTOS.COD_PRODUTO)"));
    db.exec(QStringLiteral("DELETE FROM NFISCAL WHERE CGCFORNECEDOR = 'BALANCO'"));
    db.exec(QStringLiteral("DELETE FROM SAIDAS WHERE origem = 'DESATIVADO POR BALANÇO '"));
    t.commit();
    kv::Database journal;
    if (journal.openShared(kv::caminhoMovimentacao(a.paths())))
        journal.exec(QStringLiteral("DELETE FROM MOVIMENTACAO"));
    QFile::remove(a.paths().data(kv::nomeArquivoAuditoria(a.clock().today())));
}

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
    const kv::ConsultasConferencia sql = kv::consultasConferencia();
    std::size_t linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        for (const QString& s : {sql.iguais, sql.diferentes, sql.faltas}) {
            QSqlQuery q = a.mercado().stream(s);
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
    restaurar(a);
    const kv::ConferenciaTurmas c = kv::conferirTurmas(a.mercado());
    kv::AplicacaoTurmas r;
    for (const kv::LinhaIgual& l : c.iguais)
        r.iguais.push_back({l.codigo, l.quantidade});
    for (const kv::LinhaFalta& l : c.faltas)
        r.faltas << l.codigo;
    return r;
}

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

// What the applying writes, read beforehand: one product's values.
struct Escrita {
    QString codigo;
    QString descricao;
    double anterior = 0;
    double quantidade = 0;
    QVariantList produto; // PRODUTOS row values the NFISCAL line and SAIDAS row take
};

// The same writes by prepared statements in one transaction: per equal line the stock, the
// journal row and the NFISCAL line; per missing product the SAIDAS row, the copy, the journal
// row and the deletion.
void BM_AplicarSimples(benchmark::State& state) {
    kv::App& a = app();
    kv::Database& db = a.mercado();
    const kv::AplicacaoTurmas linhas = conferido(a);
    std::vector<Escrita> iguais, faltas;
    {
        for (const kv::AplicacaoTurmas::Igual& l : linhas.iguais) {
            const QString c = kv::produtoDaTurma(l.codigo);
            const QVariantList p = db.linha(
                QStringLiteral("SELECT DESCRICAO, ESTOQUEATUAL, ULTIMANOTA, ULTIMASERIE, "
                               "PRECOCOMPRA, PRECOVENDA, ULTPRECOVENDA, PERCENTUALLUCRO, UNIDADE "
                               "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                {c});
            iguais.push_back(
                {c, p.at(0).toString(), p.at(1).toDouble(), l.quantidade.toDouble(), p});
        }
        for (const QString& f : linhas.faltas) {
            const QString c = kv::produtoDaTurma(f);
            const QVariantList p = db.linha(QStringLiteral("SELECT DESCRICAO, ESTOQUEATUAL, "
                                                           "PRECOVENDA FROM PRODUTOS "
                                                           "WHERE COD_PRODUTO = ?"),
                                            {c});
            faltas.push_back({c, p.at(0).toString(), p.at(1).toDouble(), 0, p});
        }
    }
    const QStringList de = db.columns(QStringLiteral("PRODUTOS"));
    const QStringList para = db.columns(QStringLiteral("PRODUTOS_INATIVOS"));
    QStringList colunasDe, colunasPara;
    for (qsizetype i = 0; i < de.size() && i < para.size(); ++i) {
        colunasDe << kv::quoteIdentifier(de.at(i));
        colunasPara << kv::quoteIdentifier(para.at(i));
    }
    const QString hoje = QStringLiteral("2026-03-10");
    for (auto _ : state) {
        state.PauseTiming();
        restaurar(a);
        state.ResumeTiming();
        kv::AnexoBanco anexo(db, kv::caminhoMovimentacao(a.paths()));
        QSqlQuery estoque = db.prepare(
            QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?"));
        QSqlQuery movimento = db.prepare(
            QStringLiteral("INSERT INTO %1 (DATA_MOVIMENTO, COD_PRODUTO, DESCRICAO, "
                           "QTD_ANTERIOR, QTD_MOVIMENTO, QTD_FINAL, OPERADOR, MOTIVO, ORIGEM) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 'BALANÇO', 'turmas')")
                .arg(anexo.tabela(QStringLiteral("MOVIMENTACAO"))));
        QSqlQuery nfiscal = db.prepare(QStringLiteral(
            "INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, CODPRODUTO, "
            "DESCRICAO, QTD, QUANTIDADE, PRECOCUSTO, PRECOFINAL, PRECOVENDA, "
            "PRECOVENDAANTERIOR, PERCENTUALLUCRO, UNIDADE, DATAENTRADA) VALUES ('BALANCO', "
            "'BALANÇO', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery saida =
            db.prepare(QStringLiteral("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, "
                                      "quantidade, data, origem) VALUES (?, ?, ?, ?, ?, "
                                      "'DESATIVADO POR BALANÇO ')"));
        QSqlQuery copia = db.prepare(
            QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (%1) SELECT %2 FROM PRODUTOS "
                           "WHERE COD_PRODUTO = ?")
                .arg(colunasPara.join(QStringLiteral(", ")), colunasDe.join(QStringLiteral(", "))));
        QSqlQuery apagar = db.prepare(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"));
        const QString operador = a.state.codigo_operador;
        kv::Transaction t(db);
        const auto rodar = [](QSqlQuery& q, const QVariantList& valores) {
            for (const QVariant& v : valores)
                q.addBindValue(v);
            kv::runPrepared(q);
        };
        for (const Escrita& e : iguais) {
            const QVariantList& p = e.produto;
            rodar(estoque, {e.quantidade, e.codigo});
            rodar(movimento,
                  {hoje, e.codigo, e.descricao, e.anterior, e.quantidade, e.quantidade, operador});
            rodar(nfiscal,
                  {p.at(2), p.at(3), hoje, e.codigo, e.descricao, e.quantidade, e.quantidade,
                   p.at(4), p.at(5), p.at(5), p.at(6), p.at(7), p.at(8), hoje});
        }
        for (const Escrita& e : faltas) {
            rodar(saida, {e.codigo, e.descricao, e.produto.at(2), e.anterior, hoje});
            rodar(copia, {e.codigo});
            if (e.anterior != 0)
                rodar(movimento,
                      {hoje, e.codigo, e.descricao, e.anterior, e.anterior, 0.0, operador});
            rodar(apagar, {e.codigo});
        }
        t.commit();
    }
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
        kv::TrabalhoCreport trabalho(db, QStringLiteral("BENCH"));
        kv::escreverFormularioVazio(trabalho, kv::linhasFormularioVazio(db));
        pico = std::max(pico, statusMiB("VmHWM:") - antes);
        // Rolled back: each pass starts from an empty table.
    }
    state.counters["pico_MiB"] = pico;
}

// The same read and a bare INSERT per product, in one transaction.
void BM_FormularioSimples(benchmark::State& state) {
    kv::App& a = app();
    kv::Database& db = a.mercado();
    for (auto _ : state) {
        kv::Transaction t(db);
        std::vector<QVariantList> linhas;
        {
            QSqlQuery q = db.stream(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, "
                                                   "UNIDADE, ESTOQUEATUAL FROM PRODUTOS "
                                                   "ORDER BY UPPER(DESCRICAO)"));
            while (q.next())
                linhas.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
        }
        QSqlQuery inserir = db.prepare(
            QStringLiteral("INSERT INTO creport (CAMPO1, CAMPO2, CAMPO3, CAMPO4, CAMPO5, "
                           "TRABALHO) VALUES (?, ?, ?, ?, ?, 'BENCH|1')"));
        for (const QVariantList& l : linhas) {
            for (const QVariant& v : l)
                inserir.addBindValue(v.toString());
            kv::runPrepared(inserir);
        }
    }
}

BENCHMARK(BM_Conferir)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ConferirSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Aplicar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AplicarSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FormularioVazio)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_FormularioSimples)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(
        argc, argv, [] { kv::bench::lojaCompartilhada().reset(); },
        kv::bench::AplicacaoBench::Janelas);
}
