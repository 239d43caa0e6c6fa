// Posting an XML invoice of 1,000 items, every one a registered product of the 100,000-product
// demo catalogue whose sale price changes (so that every history row is written), against the
// same writes done by a bare loop of statements prepared once, in one transaction. The posting
// should take under 1.5 s and within three times the bare loop. Run from a Release build:
// build/lancamento_bench; with KAVRON_BENCH_PG="socket-folder:port:user" the store's databases
// are on that server.

#include "invoices/lancamento.h"
#include "loja_bench.h"
#include "startup/journal.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The stride in proximaNota() depends on this size: 1,000 items taken 97 products apart reach
// index 96,903, which still fits in 100,000 without wrapping.
constexpr int kProdutos = 100'000;
constexpr int kItens = 1'000;

kv::App& loja() {
    return kv::bench::lojaDemo(kProdutos);
}

// The catalogue's codes and check digits.
const std::vector<std::pair<QString, QString>>& produtos() {
    // The static is filled by the lambda on the first call and shared by both benchmarks
    // afterwards. That first call comes from proximaNota(), which runs with the timer paused, so
    // reading the catalogue is not measured.
    static const std::vector<std::pair<QString, QString>> p = [] {
        std::vector<std::pair<QString, QString>> r;
        QSqlQuery q = loja().mercado().query(
            QStringLiteral("SELECT COD_PRODUTO, DIGITO FROM PRODUTOS ORDER BY COD_PRODUTO"));
        while (q.next())
            r.emplace_back(q.value(0).toString(), q.value(1).toString());
        return r;
    }();
    return p;
}

// The next invoice: a new key, items spread over the catalogue, each price a cent above the
// last one posted.
kv::NotaLancada proximaNota() {
    // The counter lasts for the whole process and is shared by both benchmarks, so neither the
    // library's repeated calls of a benchmark nor the change from one benchmark to the other
    // repeats a number, key or price.
    static int notas = 0;
    const int n = ++notas;
    kv::NotaLancada nota;
    kv::CabecalhoLancado& c = nota.cabecalho;
    c.cnpj = QStringLiteral("12.345.678/0001-95");
    c.nome = QStringLiteral("FORNECEDOR DO BENCH");
    c.numero = QString::number(n);
    c.serie = QStringLiteral("1");
    c.emissao = QStringLiteral("01/03/2026");
    c.valor_total = kv::Money::fromReais(kItens);
    c.fornecedor = 7;
    // The 25 fixed digits plus the counter padded to 19 give a key of 44 characters; the first
    // invoice ends in eighteen zeros and a 1.
    c.chave = QStringLiteral("3526031234567800019555001%1").arg(n, 19, 10, QLatin1Char('0'));
    for (int i = 0; i < kItens; ++i) {
        // Item 0 takes product 0, item 1 product 97, item 999 product 96,903: no product occurs
        // twice in an invoice, and every invoice hits the same thousand. The catalogue must not be
        // empty, since its size is the divisor.
        const auto& [codigo, digito] = produtos().at((std::size_t(i) * 97) % produtos().size());
        kv::ItemLancado it;
        // The item carries the code with its check digit appended; the bare loop cuts it back to
        // 12 characters to find COD_PRODUTO again.
        it.codigo = codigo + digito;
        it.cod_fornecedor = QString::number(i + 1);
        it.descricao = QStringLiteral("ITEM DO BENCH");
        it.grupo = QStringLiteral("MERCEARIA");
        it.unidade = QStringLiteral("UN");
        it.quantidade = 1;
        it.quantidade_total = 12;
        // One package of 12 reais holds 12 units, which gives the unit cost of 1 real set on the
        // next line.
        it.valor = it.total = kv::Money::fromReais(12);
        it.preco_custo = it.custo_unitario = it.custo_produto = kv::Money::fromReais(1);
        // Invoice 1 sells at 100.01 and invoice 2 at 100.02. As the same products come back each
        // time, a fixed price would count as a change only on the first invoice.
        it.venda = kv::Money::fromReais(100) + kv::Money::fromCents(n);
        it.pis = QStringLiteral("1.65");
        it.cst = QStringLiteral("00");
        it.cfop = QStringLiteral("1102");
        it.ncm = QStringLiteral("10063021");
        nota.itens.push_back(it);
    }
    return nota;
}

void BM_LancarNota(benchmark::State& state) {
    kv::App& app = loja();
    for (auto _ : state) {
        // Building the thousand items stays outside the measured time; only the posting counts.
        state.PauseTiming();
        const kv::NotaLancada nota = proximaNota();
        state.ResumeTiming();
        const kv::ResultadoLancamento r = kv::lancarNota(app, nota, QString());
        // A refused posting marks the run as failed with its message, so its time is not taken for
        // a valid result.
        if (!r.ok) state.SkipWithError(qPrintable(r.erro));
    }
    state.counters["itens"] = kItens;
}

// The same rows written by statements prepared once, without the engine's reading of every
// product row and its per-row decisions.
void BM_LacoPreparado(benchmark::State& state) {
    kv::App& app = loja();
    kv::Database& db = app.mercado();
    for (auto _ : state) {
        state.PauseTiming();
        const kv::NotaLancada nota = proximaNota();
        state.ResumeTiming();
        // Declared before the transaction and the queries, so it is destroyed after them: the
        // statement that writes to the journal's schema is gone by then.
        kv::AnexoMovimentacao journal(db, kv::caminhoMovimentacao(app.paths()));
        const QString alias = kv::esquemaDoArquivo(kv::caminhoMovimentacao(app.paths()));
        // One transaction covers the whole invoice, so its thirteen statements per item and the
        // final insert share a single commit.
        kv::Transaction t(db);
        QSqlQuery ler = db.prepare(
            QStringLiteral("SELECT DESCRICAO, ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA FROM PRODUTOS "
                           "WHERE COD_PRODUTO = ?"));
        // ALTERADO keeps one row per CODIGO: a later invoice for the same product overwrites the
        // row instead of failing on the duplicate.
        QSqlQuery alterado = db.prepare(QStringLiteral(
            "INSERT INTO ALTERADO (CODIGO, DESCRICAO, ANTIGO, NOVO, GRUPO, DATA) VALUES (?, ?, "
            "?, ?, ?, ?) ON CONFLICT (CODIGO) DO UPDATE SET DESCRICAO = excluded.DESCRICAO, "
            "ANTIGO = excluded.ANTIGO, NOVO = excluded.NOVO, GRUPO = excluded.GRUPO, "
            "DATA = excluded.DATA"));
        QSqlQuery nfiscal = db.prepare(QStringLiteral(
            "INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, VALTOTAL, "
            "CODPRODUTO, DESCRICAO, QTD, QUANTIDADE, VALOR, PRECOCUSTO, PRECOVENDA, CFOP, NCM, "
            "DATAENTRADA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery precos = db.prepare(QStringLiteral(
            "INSERT INTO TODOSOSPRECOS (CODIGO, DESCRICAO, FORNECEDOR, DATA, PRECOVENDAANTERIOR, "
            "PRECOCUSTOANTERIOR, PRECOVENDAATUAL, PRECOCUSTOATUAL) VALUES (?, ?, ?, ?, ?, ?, ?, "
            "?)"));
        QSqlQuery custo = db.prepare(QStringLiteral(
            "INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, QUANTIDADE, "
            "qt_COMPRADA, qt_atual, NOTAFISCAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery contarVenda = db.prepare(
            QStringLiteral("SELECT count(*) FROM MEDIAVENDA WHERE COD_PRODUTO IN (?, ?)"));
        QSqlQuery venda = db.prepare(QStringLiteral(
            "INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) VALUES (?, ?, ?, ?)"));
        QSqlQuery dfornec = db.prepare(QStringLiteral(
            "UPDATE DFORNEC SET PRECOCUSTO = ?, DATA = ? WHERE FORNECEDOR = ? AND PRODUTO = ?"));
        QSqlQuery vinculo = db.prepare(QStringLiteral(
            "INSERT INTO CODIGODOFORNECEDOR (CODIGO, COD_PRODUTO, CODIGOESPECIAL, PIS, CFOP, "
            "GENERO, NCM) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery ncm = db.prepare(QStringLiteral("SELECT ALIQ_NAC FROM NCM WHERE NCM = ?"));
        QSqlQuery produto = db.prepare(QStringLiteral(
            "UPDATE PRODUTOS SET PRECOCOMPRA = ?, PRECOVENDA = ?, FORNECEDOR = ?, "
            "ULTPRECOVENDA = ?, ULTPRECOCUSTO = ?, ULTIMANOTA = ?, DATAULTIMACOMPRA = ?, "
            "PIS = ?, CFOP = ?, GENERO = ?, NCM = ?, METODO = 1, ETIQUETAS = 1, IMPRESSO = 0 "
            "WHERE COD_PRODUTO = ?"));
        // COALESCE makes a null stock count as zero; without it, null plus 12 would stay null.
        QSqlQuery estoque = db.prepare(QStringLiteral(
            "UPDATE PRODUTOS SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) + ?, "
            "DEPOSITO = COALESCE(DEPOSITO, 0) + ? WHERE COD_PRODUTO = ? RETURNING ESTOQUEATUAL"));
        // A schema name cannot be a bound parameter, so the quoted alias is put into the text
        // before preparing.
        QSqlQuery movimento = db.prepare(
            QStringLiteral("INSERT INTO %1.MOVIMENTACAO (DATA_MOVIMENTO, COD_PRODUTO, DESCRICAO, "
                           "QTD_ANTERIOR, QTD_MOVIMENTO, QTD_FINAL, OPERADOR, MOTIVO, ORIGEM) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(kv::quoteIdentifier(alias)));
        // Values are bound by position from 0, so each list below must follow the order and number
        // of the question marks in its statement.
        const auto rodar = [](QSqlQuery& q, const QVariantList& valores) {
            for (int i = 0; i < valores.size(); ++i)
                q.bindValue(i, valores.at(i));
            kv::runPrepared(q);
        };
        const kv::CabecalhoLancado& c = nota.cabecalho;
        for (const kv::ItemLancado& it : nota.itens) {
            const QString codigo = it.codigo.left(12);
            // This read must come before the updates below: the history rows need the old price,
            // cost and stock.
            rodar(ler, {codigo});
            ler.next();
            const QString descricao = ler.value(0).toString();
            const double antes = ler.value(1).toDouble();
            const QVariant compra = ler.value(2);
            const QVariant vendaAntes = ler.value(3);
            // The values are copied out first, because finish() ends the result; the statement
            // stays prepared for the next item.
            ler.finish();
            rodar(alterado, {it.codigo, it.descricao, vendaAntes, it.venda.toDb(), it.grupo,
                             QStringLiteral("2026-03-10 10:00:00")});
            rodar(nfiscal, {c.cnpj, c.nome, c.numero, c.serie, QStringLiteral("2026-03-01"),
                            c.valor_total.toDb(), codigo, it.descricao, it.quantidade,
                            it.quantidade_total, it.valor.toDb(), it.preco_custo.toDb(),
                            it.venda.toDb(), it.cfop, it.ncm, QStringLiteral("2026-03-10")});
            rodar(precos, {codigo, descricao, c.nome, QStringLiteral("2026-03-10 10:00:00"),
                           vendaAntes, compra, it.venda.toDb(), it.custo_produto.toDb()});
            // With 30 in stock, the quantities written are 30 before, 12 bought and 42 after.
            rodar(custo, {codigo, QStringLiteral("2026-03-10"), QStringLiteral("10:00:00"), c.nome,
                          it.custo_unitario.toDb(), antes, it.quantidade_total,
                          antes + it.quantidade_total, c.numero});
            // The count is fetched and dropped; no later statement depends on it.
            rodar(contarVenda, {codigo, codigo});
            contarVenda.next();
            contarVenda.finish();
            rodar(venda, {codigo, it.venda.toDb(), QStringLiteral("2026-03-10"),
                          QStringLiteral("10:00:00")});
            rodar(dfornec,
                  {it.custo_produto.toDb(), QStringLiteral("2026-03-01"), c.fornecedor, codigo});
            // CODIGO receives the supplier's number here, not the product's, and GENERO receives
            // the item's cst.
            rodar(vinculo,
                  {c.fornecedor, codigo, it.cod_fornecedor, it.pis, it.cfop, it.cst, it.ncm});
            rodar(ncm, {it.ncm});
            ncm.next();
            ncm.finish();
            rodar(produto, {it.custo_produto.toDb(), it.venda.toDb(), c.nome, vendaAntes,
                            it.custo_unitario.toDb(), c.numero, QStringLiteral("2026-03-10"),
                            it.pis, it.cfop, it.cst, it.ncm, codigo});
            rodar(estoque, {it.quantidade_total, it.quantidade_total, codigo});
            // RETURNING yields a row, which is fetched and released. The movement below computes
            // the same figure as antes plus the quantity, since nothing else in between changes
            // ESTOQUEATUAL.
            estoque.next();
            estoque.finish();
            rodar(movimento,
                  {QStringLiteral("2026-03-10"), codigo, descricao, antes, it.quantidade_total,
                   antes + it.quantidade_total, app.state.codigo_operador,
                   QStringLiteral("Entrada Nota"), QStringLiteral("Entrada de Notas por xml")});
        }
        // The key is recorded once per invoice, inside the same transaction as its items.
        db.exec(QStringLiteral("INSERT INTO XML_ENTRADA (XML_ENTRADA) VALUES (?)"), {c.chave});
        t.commit();
    }
    state.counters["itens"] = kItens;
}

// Real time is used because waiting for the disk or a database server does not show in CPU time.
BENCHMARK(BM_LancarNota)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_LacoPreparado)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(argc, argv);
}
