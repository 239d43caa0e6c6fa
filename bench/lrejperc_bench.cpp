// The percent readjust over the demo catalogue of 100,000 products: 10 % on every sale price,
// listed, computed and stored as "&Gravar" does (price, PERCENTUALLUCRO, AUTORIZACAO, METODO,
// TODOSOSPRECOS, MEDIAVENDA and the audit records, in one transaction), against a bare run of the
// same writes (UPDATE PRODUTOS and the two history inserts through prepared statements in one
// transaction). The readjust should take under 5 s and stay within 2x of the bare run. Run from a
// Release build: build/lrejperc_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the
// store's databases are on that server.

#include "loja_bench.h"

#include "pricing/reajuste.h"
#include "pricing/schema.h"

#include <QSqlQuery>
#include <vector>

namespace {

using namespace kv;

constexpr int kProdutos = 100'000;

App& loja() {
    return bench::lojaDemo(kProdutos);
}

void BM_Reajuste(benchmark::State& state) {
    App& app = loja();
    Database arredonda;
    ListaArredondamento regras;
    if (abrirArredonda(arredonda, app.paths(), nullptr)) regras = carregarArredondamento(arredonda);
    ParametrosReajuste p;
    p.percentual = Money::fromReais(10);
    std::size_t gravados = 0;
    for (auto _ : state) {
        const ConsultaReajuste c = consultaReajuste({});
        std::vector<ItemReajuste> itens;
        itens.reserve(kProdutos);
        QSqlQuery q = app.mercado().stream(c.sql, c.parametros);
        while (q.next()) {
            const QStringList linha = linhaReajuste(q);
            ItemReajuste i;
            i.codigo = q.value(0).toString();
            i.rotulo = linha.at(0);
            i.custo = Money::fromDb(q.value(4));
            i.venda = Money::fromDb(q.value(5));
            const CalculoReajuste r = calcularReajuste(p, regras, i.custo, i.venda);
            i.novo = r.novo;
            QString lucro = r.lucro;
            lucro.chop(1);
            i.percentualLucro = lucro.toDouble();
            itens.push_back(std::move(i));
        }
        q = QSqlQuery();
        const ResultadoReajuste r = gravarReajuste(app, p, QString(), itens);
        if (!r.ok) state.SkipWithError(r.erro.toStdString().c_str());
        gravados = std::size_t(r.gravados);
    }
    state.counters["produtos"] = double(gravados);
}

void BM_GravacaoNua(benchmark::State& state) {
    Database& db = loja().mercado();
    std::size_t linhas = 0;
    for (auto _ : state) {
        std::vector<std::pair<QString, qint64>> precos;
        precos.reserve(kProdutos);
        {
            QSqlQuery q = db.stream(QStringLiteral("SELECT COD_PRODUTO, PRECOVENDA FROM PRODUTOS"));
            while (q.next())
                precos.emplace_back(q.value(0).toString(), q.value(1).toLongLong());
        }
        Transaction t(db);
        QSqlQuery atualizar = db.prepare(
            QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ?, METODO = 1 WHERE COD_PRODUTO = ?"));
        QSqlQuery todos = db.prepare(QStringLiteral(
            "INSERT INTO TODOSOSPRECOS (CODIGO, DESCRICAO, FORNECEDOR, DATA, PRECOVENDAANTERIOR, "
            "PRECOCUSTOANTERIOR, PRECOVENDAATUAL, PRECOCUSTOATUAL) VALUES (?, ?, ?, ?, ?, ?, ?, "
            "?)"));
        QSqlQuery venda = db.prepare(QStringLiteral(
            "INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) VALUES (?, ?, ?, ?)"));
        for (const auto& [codigo, preco] : precos) {
            const qint64 novo = preco + preco / 10;
            atualizar.addBindValue(novo);
            atualizar.addBindValue(codigo);
            runPrepared(atualizar);
            for (const QVariant& v :
                 QVariantList{codigo, QString(), QString(), QStringLiteral("2026-03-10 09:30:00"),
                              preco, 0, novo, 0})
                todos.addBindValue(v);
            runPrepared(todos);
            for (const QVariant& v : QVariantList{codigo, novo, QStringLiteral("2026-03-10"),
                                                  QStringLiteral("09:30:00")})
                venda.addBindValue(v);
            runPrepared(venda);
        }
        t.commit();
        linhas = precos.size();
    }
    state.counters["produtos"] = double(linhas);
}

BENCHMARK(BM_Reajuste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GravacaoNua)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bench::rodarBenchmarks(argc, argv);
}
