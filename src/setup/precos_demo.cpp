#include "setup/precos_demo.h"

#include "platform/db.h"
#include "platform/insercao_lotes.h"
#include "platform/money.h"
#include "pricing/arredondamento.h"
#include "pricing/schema.h"
#include "product/flags.h"
#include "setup/gravacao_demo.h"

#include <QDateTime>
#include <QSqlQuery>
#include <map>
#include <vector>

namespace kv {

namespace {

bool consultaVaziaPrecos(Database& db, const QString& sql) {
    return !db.scalar(sql).isValid();
}

// Prices end in 49 and 99: what a readjust computes between 41 and 48 cents becomes 49, between
// 91 and 98 becomes 99.
void gravarArredondamento(Database& banco) {
    if (!consultaVaziaPrecos(banco, QStringLiteral("SELECT 1 FROM ARREDONDAMENTO"))) return;
    Transaction t(banco);
    for (const char* fim : {"4", "9"})
        for (int d = 1; d <= 8; ++d)
            acrescentarRegraArredondamento(banco, QString::fromLatin1(fim) + QString::number(d),
                                           QString::fromLatin1(fim) + QStringLiteral("9"));
    t.commit();
}

struct ProdutoPreco {
    QString codigo;
    QString descricao;
    QString fornecedor;
    Money venda;
    Money custo;
    Money emVigor; // the promotion's price while it runs, else the sale price
};

std::vector<ProdutoPreco> produtos(Database& db, int cada) {
    std::vector<ProdutoPreco> lista;
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT COD_PRODUTO, DESCRICAO, FORNECEDOR, PRECOVENDA, PRECOCOMPRA, CASE WHEN "
        "PROMOCAOATIVA <> 0 AND PRECOPROMOCAO > 0 THEN PRECOPROMOCAO ELSE PRECOVENDA END FROM "
        "PRODUTOS WHERE PRECOVENDA > 0 ORDER BY COD_PRODUTO"));
    for (int i = 0; proximaLinha(q); ++i)
        if (i % cada == 0)
            lista.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             Money::fromDb(q.value(3)), Money::fromDb(q.value(4)),
                             Money::fromDb(q.value(5))});
    return lista;
}

// A quotation found a dozen products dearer than their last cost.
void gravarCotados(Database& db) {
    if (!consultaVaziaPrecos(db, QStringLiteral("SELECT 1 FROM PRODUTOS WHERE METODO = 3"))) return;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE METODO = 2 ORDER BY DESCRICAO"));
    QStringList codigos;
    for (int i = 0; proximaLinha(q) && codigos.size() < 12; ++i)
        if (i % 37 == 5) codigos << q.value(0).toString();
    q.finish();
    for (const QString& c : codigos)
        marcarAlteracao(db, c, Alteracao::CotacaoAcimaDoCusto);
}

// One product in ten sells to cliente+ customers at 5 % off the price in force.
void gravarClienteMais(Database& db) {
    if (!consultaVaziaPrecos(db, QStringLiteral("SELECT 1 FROM PRODUTOS WHERE CLIENTE_MAIS > 0")))
        return;
    const std::vector<ProdutoPreco> lista = produtos(db, 10);
    // Many products to a statement: one UPDATE per product is a round trip each on the server.
    InsercaoEmLotes u(
        db, QStringLiteral("UPDATE PRODUTOS SET CLIENTE_MAIS = V.column2 FROM (VALUES "),
        QStringLiteral("(CAST(? AS TEXT), CAST(? AS BIGINT))"), 2, qint64(lista.size()),
        QStringLiteral(") AS V WHERE PRODUTOS.COD_PRODUTO = V.column1"));
    for (const ProdutoPreco& p : lista)
        u.adicionar({p.codigo, (p.emVigor - p.emVigor.percent(5)).rounded().toDb()});
}

// One product in seven changed price every two months over the year, 2 % at a time, up to
// today's prices.
void gravarHistorico(Database& db, const QDate& hoje) {
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TODOSOSPRECOS")).toInt() >= 100) return;
    constexpr int kPassos = 6;
    const std::vector<ProdutoPreco> lista = produtos(db, 7);
    // The rows the product record's history writer makes, many to a statement.
    InsercaoEmLotes historico(
        db,
        QStringLiteral("INSERT INTO TODOSOSPRECOS (CODIGO, DESCRICAO, FORNECEDOR, DATA, "
                       "PRECOVENDAANTERIOR, PRECOCUSTOANTERIOR, PRECOVENDAATUAL, "
                       "PRECOCUSTOATUAL) VALUES "),
        QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)"), 8, qint64(lista.size()) * kPassos);
    for (const ProdutoPreco& p : lista) {
        for (int passo = kPassos; passo >= 1; --passo) {
            // Prices `passo` steps back, and one step fewer after the change.
            const auto antes = [&](Money atual, int n) {
                return atual.times(1.0 - 0.02 * n).rounded();
            };
            const QDateTime quando(
                hoje.addMonths(-2 * passo + 1).addDays(-(p.codigo.right(1).toInt())),
                QTime(9, 15 + passo));
            historico.adicionar({p.codigo.trimmed(), p.descricao.trimmed(), p.fornecedor.trimmed(),
                                 quando.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                 antes(p.venda, passo).toDb(), antes(p.custo, passo).toDb(),
                                 antes(p.venda, passo - 1).toDb(),
                                 antes(p.custo, passo - 1).toDb()});
        }
    }
}

// The exits cost what their products cost today.
void gravarCustosSaidas(Database& db) {
    db.exec(QStringLiteral("UPDATE SAIDAS SET custo = (SELECT PRECOCOMPRA FROM PRODUTOS "
                           "WHERE PRODUTOS.COD_PRODUTO = SAIDAS.codigoproduto) "
                           "WHERE custo IS NULL"));
}

// The checkouts' sales of each day, as the checkouts report them.
void gravarVendasDiarias(Database& db) {
    if (!consultaVaziaPrecos(db, QStringLiteral("SELECT 1 FROM tvendas"))) return;
    std::map<QString, Money> dias;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT data, precovenda, quantidade FROM SAIDAS WHERE origem LIKE 'PDV%'"));
    while (proximaLinha(q))
        dias[q.value(0).toString()] += Money::fromDb(q.value(1)).times(q.value(2).toDouble());
    q.finish();
    QSqlQuery i = db.prepare(QStringLiteral("INSERT INTO tvendas (data, Valor) VALUES (?, ?)"));
    for (const auto& [dia, valor] : dias) {
        i.bindValue(0, dia);
        i.bindValue(1, valor.rounded().toDb());
        runPrepared(i);
    }
}

} // namespace

bool criarPrecosDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    Database banco;
    if (!abrirArredonda(banco, paths, erro)) return false;
    return gravarNaLojaDemo(paths, erro, [&](Database& db) {
        gravarArredondamento(banco);
        gravarCotados(db);
        gravarClienteMais(db);
        gravarHistorico(db, hoje);
        gravarCustosSaidas(db);
        gravarVendasDiarias(db);
    });
}

} // namespace kv
