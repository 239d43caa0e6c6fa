/*
 * Fills a demo store with the data behind price quotations: past purchases, the lines of one
 * quotation model and the suppliers' answers. criarCotacoesDemo hands the work to gravarNaLojaDemo
 * as one function, which returns early when a model exists or when suppliers or priced products
 * are lacking. The order of the steps matters: purchases come first because gravarLinhas looks up
 * each product's last purchase date among them, and the lines it returns feed gravarRespostas.
 * Lines and answers share the model name and the line's code.
 */
#include "setup/cotacoes_demo.h"

#include "platform/db.h"
#include "platform/insercao_lotes.h"
#include "platform/money.h"
#include "pricing/cotacao.h"
#include "setup/gravacao_demo.h"

#include <QSqlQuery>
#include <vector>

namespace kv {

namespace {

// Caps the catalogue lines only; the two free descriptions come on top, so a model has at most 26
// lines.
constexpr int kLinhasModelo = 24;
const QString kModelo = QStringLiteral("COMPRAS DA SEMANA");

struct ProdutoCotado {
    QString codigo; // 12 digits
    QString digito;
    QString descricao;
    Money custo;
};

std::vector<ProdutoCotado> comprados(Database& db) {
    std::vector<ProdutoCotado> lista;
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA "
                                          "FROM PRODUTOS WHERE PRECOCOMPRA > 0 "
                                          "ORDER BY COD_PRODUTO"));
    // Keeps rows 0, 20, 40 and so on of the priced products: 45 of them give three, and even a
    // single one gives one.
    for (int i = 0; proximaLinha(q); ++i)
        if (i % 20 == 0)
            lista.push_back({q.value(0).toString(), q.value(1).toString().trimmed(),
                             q.value(2).toString().trimmed(), Money::fromDb(q.value(3))});
    return lista;
}

// Twelve monthly purchases of each product, the supplier taking turns and the cost wandering a
// few percent around today's; each invoice of a month and supplier has its own number.
void gravarComprasCotacao(Database& db, const QDate& hoje,
                          const std::vector<ProdutoCotado>& produtos,
                          const QStringList& fornecedores) {
    // The 6 must match the placeholders of the row template, whose three quantities are fixed at
    // 12, and the last argument is the number of rows the loops add: 3 products make 36.
    InsercaoEmLotes i(db,
                      QStringLiteral("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, "
                                     "FORNECEDOR, PRECO, QUANTIDADE, qt_COMPRADA, qt_atual, "
                                     "NOTAFISCAL) VALUES "),
                      QStringLiteral("(?, ?, ?, ?, ?, 12, 12, 12, ?)"), 6,
                      qint64(produtos.size()) * 12);
    for (int p = 0; p < int(produtos.size()); ++p) {
        const ProdutoCotado& produto = produtos[std::size_t(p)];
        for (int mes = 12; mes >= 1; --mes) {
            // Needs a non-empty supplier list, which criarCotacoesDemo checks. With three
            // suppliers, product 0 gets supplier 0 in month 12, 2 in month 11 and 1 in month 10.
            const int f = (p + mes) % int(fornecedores.size());
            // Adds 1 to 20 days to the date mes months back, so even the latest month (mes = 1)
            // stays before today.
            const QDate dia = hoje.addMonths(-mes).addDays(1 + (p + f) % 20);
            i.adicionar({produto.codigo, dia.toString(Qt::ISODate),
                         QStringLiteral("%1:%2:00")
                             .arg(8 + f * 2, 2, 10, QLatin1Char('0'))
                             .arg(p % 60, 2, 10, QLatin1Char('0')),
                         fornecedores.at(f),
                         produto.custo.times(0.93 + 0.02 * ((p + mes) % 6)).rounded().toDb(),
                         QString::number(60000 + (12 - mes) * 100 + f)});
        }
    }
}

// The model's lines: products bought in the last months, then two goods the catalogue lacks.
QList<LinhaCotacao> gravarLinhas(Database& db, const QDate& hoje,
                                 const std::vector<ProdutoCotado>& produtos) {
    QList<LinhaCotacao> linhas;
    // Spreads the lines over the whole list: 60 products give a step of 2. Below 24 products the
    // division gives 0, and without the minimum of 1 the loop would repeat the first product.
    const std::size_t passo = std::max<std::size_t>(1, produtos.size() / kLinhasModelo);
    for (std::size_t p = 0; p < produtos.size() && linhas.size() < kLinhasModelo; p += passo) {
        const ProdutoCotado& produto = produtos[p];
        const QVariant data = db.scalar(
            QStringLiteral("SELECT MAX(DATA) FROM MEDIACUSTO WHERE COD_PRODUTO = ? AND DATA <= ?"),
            {produto.codigo, hoje.toString(Qt::ISODate)});
        // The last price is the product's current cost, not the price of the purchase whose date
        // stands beside it.
        linhas.push_back({produto.codigo + produto.digito, produto.descricao, produto.custo,
                          QDate::fromString(data.toString(), Qt::ISODate)});
    }
    // A free line has no product code, so its line number serves as one: 25 after 24 products. Its
    // missing price is also what oferta recognises it by.
    linhas.push_back({QString::number(linhas.size() + 1),
                      QStringLiteral("SACOLAS PLÁSTICAS 40X50 (MILHEIRO)"),
                      std::nullopt,
                      {}});
    linhas.push_back({QString::number(linhas.size() + 1),
                      QStringLiteral("BOBINA TÉRMICA 80MM PARA BALANÇA"),
                      std::nullopt,
                      {}});
    QSqlQuery i = db.prepare(
        QStringLiteral("INSERT INTO COTACAOPROD (MODELO, LINHA, CODIGO, PRODUTO, ULTIMOPRECO, "
                       "ULTIMADATA) VALUES (?, ?, ?, ?, ?, ?)"));
    for (int n = 0; n < linhas.size(); ++n) {
        const LinhaCotacao& l = linhas.at(n);
        i.bindValue(0, kModelo);
        i.bindValue(1, n + 1);
        i.bindValue(2, l.codigo);
        i.bindValue(3, l.produto);
        i.bindValue(4, l.ultimoPreco ? l.ultimoPreco->toDb() : QVariant());
        i.bindValue(5, l.ultimaData.isValid() ? l.ultimaData.toString(Qt::ISODate) : QVariant());
        runPrepared(i);
    }
    return linhas;
}

// Each supplier's offer for line n: around the last price, the third leaving every fourth line
// unpriced; lines 2 and 5 tie between the first two, line 7 between all three.
Money oferta(const LinhaCotacao& l, int n, int f) {
    if (!l.ultimoPreco) return f == 2 ? Money() : Money::fromCents(f == 0 ? 4500 : 4450);
    const Money base = *l.ultimoPreco;
    // Must come before the switch: 7 % 4 is 3, so the third supplier would otherwise leave this
    // line unpriced.
    if (n == 7) return base.times(0.97).rounded();
    if ((n == 2 || n == 5) && f < 2) return base.times(0.98).rounded();
    switch (f) {
    case 0:
        return base.times(0.96 + 0.01 * (n % 5)).rounded();
    case 1:
        return base.times(1.02 - 0.01 * (n % 7)).rounded();
    default:
        return n % 4 == 3 ? Money() : base.times(0.99 + 0.01 * (n % 3)).rounded();
    }
}

void gravarRespostas(Database& db, const QDate& hoje, const QList<LinhaCotacao>& linhas,
                     const QStringList& fornecedores) {
    QSqlQuery i = db.prepare(QStringLiteral(
        "INSERT INTO COTACAO (MODELO, FORNECEDOR, CODIGO, DESCRICAO, ULTIMOPRECO, ULTIMADATA, "
        "PRECOOFERECIDO, DATACOTACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int f = 0; f < fornecedores.size(); ++f)
        for (int n = 0; n < linhas.size(); ++n) {
            const LinhaCotacao& l = linhas.at(n);
            i.bindValue(0, kModelo);
            i.bindValue(1, fornecedorCotacao(fornecedores.at(f)));
            i.bindValue(2, l.codigo);
            i.bindValue(3, l.produto);
            i.bindValue(4, l.ultimoPreco ? l.ultimoPreco->toDb() : QVariant());
            i.bindValue(5,
                        l.ultimaData.isValid() ? l.ultimaData.toString(Qt::ISODate) : QVariant());
            // An unpriced line still gets its row, with an empty Money as the offer, so each
            // supplier answers the full list.
            i.bindValue(6, oferta(l, n, f).toDb());
            i.bindValue(7, hoje.addDays(-1 - f).toString(Qt::ISODate));
            runPrepared(i);
        }
}

} // namespace

bool criarCotacoesDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    return gravarNaLojaDemo(paths, erro, [&hoje](Database& db) {
        if (db.scalar(QStringLiteral("SELECT 1 FROM COTACOES")).isValid()) return;
        const QStringList fornecedores = db.textos(QStringLiteral(
            "SELECT FANTASIA FROM FORNECEDORES WHERE FANTASIA IS NOT NULL AND FANTASIA <> '' "
            "ORDER BY CODIGO LIMIT 3"));
        const std::vector<ProdutoCotado> produtos = comprados(db);
        // Both lists must hold something: gravarComprasCotacao takes a remainder by the number of
        // suppliers, and a model needs products to quote.
        if (fornecedores.isEmpty() || produtos.empty()) return;
        gravarComprasCotacao(db, hoje, produtos, fornecedores);
        const QList<LinhaCotacao> linhas = gravarLinhas(db, hoje, produtos);
        gravarRespostas(db, hoje, linhas, fornecedores);
        gravarModelos(db, {{kModelo, true}, {QStringLiteral("HORTIFRUTI DE SEXTA"), false}});
    });
}

} // namespace kv
