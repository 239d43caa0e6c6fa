#include "setup/registros_demo.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "platform/quantity.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <QTime>

namespace kv {

namespace {

// How many products get purchases and histories, and the first invoice number of the demo's
// older purchases (the posted demo invoices use lower numbers).
constexpr int kProdutosPainel = 24;
constexpr int kNotas = 30;
constexpr int kPrimeiraNota = 7001;
// Deactivated products keep codes the catalogue no longer uses.
constexpr qint64 kPrimeiroInativo = 299999999001;
constexpr int kInativos = 6;

struct ProdutoDemo {
    QString codigo;
    QString descricao;
    QString unidade;
    Money custo;
    Money venda;
};

struct FornecedorDemo {
    QString nome; // trade name, as the invoices and cost history name the supplier
    QString cnpj;
};

// A prepared statement run with these values, in order.
void executar(QSqlQuery& comando, const QVariantList& valores) {
    for (int i = 0; i < valores.size(); ++i)
        comando.bindValue(i, valores.at(i));
    runPrepared(comando);
}

bool pesado(const QString& unidade) {
    return unidade.trimmed().toUpper() == QLatin1String("KG");
}

ProdutoDemo lerProduto(const QSqlQuery& q) {
    return {q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
            Money::fromDb(q.value(3)), Money::fromDb(q.value(4))};
}

// The products of the panel: the first of the catalogue without purchases and off promotion,
// with the first weighed one among them.
QList<ProdutoDemo> produtosDoPainel(Database& db) {
    const QString colunas = QStringLiteral(
        "SELECT COD_PRODUTO, DESCRICAO, UNIDADE, PRECOCOMPRA, PRECOVENDA FROM PRODUTOS p "
        "WHERE PROMOCAOATIVA = 0 AND PRECOCOMPRA > 0 AND NOT EXISTS (SELECT 1 FROM MEDIACUSTO m "
        "WHERE m.COD_PRODUTO = p.COD_PRODUTO) ");
    QList<ProdutoDemo> produtos;
    QSqlQuery q = db.query(colunas + QStringLiteral("AND UNIDADE <> 'KG' ORDER BY COD_PRODUTO "
                                                    "LIMIT ?"),
                           {kProdutosPainel - 1});
    while (q.next())
        produtos << lerProduto(q);
    QSqlQuery kg =
        db.query(colunas + QStringLiteral("AND UNIDADE = 'KG' ORDER BY COD_PRODUTO LIMIT 1"));
    if (kg.next()) produtos.insert(std::min<qsizetype>(2, produtos.size()), lerProduto(kg));
    return produtos;
}

QList<FornecedorDemo> fornecedores(Database& db) {
    QList<FornecedorDemo> lista;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT FANTASIA, CGC FROM FORNECEDORES WHERE FANTASIA IS NOT NULL "
                                "AND FANTASIA <> '' ORDER BY CODIGO"));
    while (q.next())
        lista.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return lista;
}

// Purchases over four months: invoice k of supplier k, product 0 on every invoice (more than the
// panel's 20), product 1 on three, the weighed product 2 on every fifth with fractional kilos,
// two more of the others on each. Each line is a cost-history row and an invoice line.
void gravarCompras(Database& db, const QDate& hoje, const QList<ProdutoDemo>& p,
                   const QList<FornecedorDemo>& f) {
    QSqlQuery custo = db.prepare(QStringLiteral(
        "INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, QUANTIDADE, "
        "qt_COMPRADA, qt_atual, NOTAFISCAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery linha = db.prepare(QStringLiteral(
        "INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, VALLIQ, VALICMS, "
        "VALIPI, VALTOTAL, CODPRODUTO, DESCRICAO, QTD, QUANTIDADE, VALOR, PRECOCUSTO, ACRESCIMO, "
        "PRECOFINAL, TOTAL, PRECOVENDAANTERIOR, PERCENTUALLUCRO, PRECOVENDA, UNIDADE, "
        "DATAENTRADA, nomedooperador, BASE_CALCULO_ICMS, VALOR_ICMS) "
        "VALUES (?, ?, ?, '1', ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0, ?, ?, ?, "
        "'GERENTE', 0, 0)"));
    QList<double> estoque(p.size(), 0);
    for (int i = 0; i < p.size(); ++i)
        estoque[i] = pesado(p[i].unidade) ? 3.5 : 10;
    for (int k = 0; k < kNotas; ++k) {
        const FornecedorDemo& fornecedor = f.at(k % f.size());
        const QDate entrada = hoje.addDays(-4 * (kNotas - k));
        const QString nota = QString::number(kPrimeiraNota + k);
        QList<int> itens{0};
        if (k % 10 == 5) itens << 1;
        if (k % 5 == 0 && p.size() > 2) itens << 2;
        if (p.size() > 3) {
            const int resto = int(p.size()) - 3;
            itens << 3 + k % resto;
            if (resto > 1) itens << 3 + (k * 7 + 1) % resto;
        }
        struct Item {
            int produto;
            double quantidade;
            Money preco;
        };
        QList<Item> linhas;
        Money total;
        for (int i : itens) {
            if (i >= p.size()) continue;
            const double q =
                pesado(p[i].unidade) ? arredondarQuantidade(1 + 0.25 * (k % 4)) : 6 + 6 * (k % 3);
            // The cost wanders a little around today's.
            const Money preco = p[i].custo.times(0.94 + 0.01 * ((k + i) % 7)).rounded();
            linhas.push_back({i, q, preco});
            total = total + preco.times(q).rounded();
        }
        for (const Item& it : linhas) {
            const ProdutoDemo& d = p[it.produto];
            const double antes = arredondarQuantidade(estoque[it.produto]);
            const double depois = arredondarQuantidade(antes + it.quantidade);
            // Some of it sold before the next purchase.
            estoque[it.produto] = arredondarQuantidade(depois * 0.6);
            const QString agora =
                QTime(8, 0).addSecs(60 * (15 * (k % 20) + it.produto)).toString(Qt::ISODate);
            executar(custo, {d.codigo, entrada.toString(Qt::ISODate), agora, fornecedor.nome,
                             it.preco.toDb(), antes, it.quantidade, depois, nota});
            const Money valor = it.preco.times(it.quantidade).rounded();
            executar(linha, {fornecedor.cnpj, fornecedor.nome, nota,
                             entrada.addDays(-1).toString(Qt::ISODate), total.toDb(), total.toDb(),
                             d.codigo, d.descricao, it.quantidade, it.quantidade, valor.toDb(),
                             it.preco.toDb(), it.preco.toDb(), valor.toDb(), d.venda.toDb(),
                             d.venda.toDb(), d.unidade, entrada.toString(Qt::ISODate)});
        }
    }
}

// Sale prices over the same months, the last one today's price: product 0 more than the
// panel's 20, the others three.
void gravarPrecosVenda(Database& db, const QDate& hoje, const QList<ProdutoDemo>& p) {
    QSqlQuery venda = db.prepare(QStringLiteral(
        "INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < p.size(); ++i) {
        const int vezes = i == 0 ? 24 : 3;
        for (int j = 0; j < vezes; ++j) {
            const int passo = vezes - 1 - j; // 0 for the newest
            const Money preco = p[i].venda.times(1.0 - 0.01 * passo).rounded();
            executar(venda,
                     {p[i].codigo, preco.toDb(), hoje.addDays(-5 * passo - 1).toString(Qt::ISODate),
                      QStringLiteral("10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))});
        }
    }
}

// Three weeks of daily sales of the panel's products; days the sales logs already hold stay.
void gravarDesempenho(Database& db, const QDate& hoje, const QList<ProdutoDemo>& p) {
    QSqlQuery dia = db.prepare(
        QStringLiteral("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, ?) "
                       "ON CONFLICT (COD_PRODUTO, DATA) DO NOTHING"));
    for (int i = 0; i < p.size(); ++i)
        for (int d = 1; d <= 21; ++d) {
            if ((i + d) % 4 == 0) continue; // not sold every day
            const double q = pesado(p[i].unidade) ? arredondarQuantidade(0.35 * (1 + (i + d) % 5))
                                                  : double(1 + (i * 3 + d) % 6);
            executar(dia, {p[i].codigo, hoje.addDays(-d).toString(Qt::ISODate), q});
        }
}

// Special prices: the kinds, when the store has none, and a few products sold by the box or the
// pack, one of them with twelve prices (more than the panel's ten rows).
void gravarPrecosEspeciais(Database& db, const QList<ProdutoDemo>& p) {
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM DESCRICAO_DOS_PRECOS_ESPECIAIS")).toInt() ==
        0) {
        const char* tipos[] = {"ATACADO", "CAIXA FECHADA", "FARDO"};
        for (int i = 0; i < 3; ++i)
            db.exec(QStringLiteral("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, "
                                   "DESCRICAO) VALUES (?, ?)"),
                    {i + 1, QString::fromLatin1(tipos[i])});
    }
    QSqlQuery especial = db.prepare(QStringLiteral(
        "INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, QUANTIDADES, SEQUENCIA, "
        "LIMITE_POR_VENDA) VALUES (?, ?, ?, ?, ?, 0)"));
    for (int i = 0; i < std::min<qsizetype>(8, p.size()); ++i) {
        const int precos = i == 0 ? 12 : 1 + i % 3;
        for (int s = 1; s <= precos; ++s) {
            const int quantidade = s == 1 ? 6 : 6 * s;
            const QString como = s == 1 ? QStringLiteral("FARDO C/ 6")
                                        : QStringLiteral("CAIXA C/ %1").arg(quantidade);
            // The more bought, the lower the unit price.
            const Money preco = p[i].venda.times(quantidade * (0.95 - 0.005 * s)).rounded();
            executar(especial, {p[i].codigo, como, preco.toDb(), quantidade, s});
        }
    }
}

// Products deactivated earlier: rows of PRODUTOS_INATIVOS copied column by column from products
// of the catalogue, under codes the catalogue no longer has.
void gravarInativos(Database& db, const QList<ProdutoDemo>& p) {
    const QStringList colunas = db.columns(QStringLiteral("PRODUTOS"));
    QStringList origem;
    for (const QString& c : colunas) {
        const QString u = c.toUpper();
        origem << (u == QLatin1String("COD_PRODUTO") || u == QLatin1String("DIGITO") ||
                           u == QLatin1String("ESTOQUEATUAL")
                       ? QStringLiteral("?")
                       : c);
    }
    // Parameters bind in the order of the columns: code, check digit, stock.
    QSqlQuery copia =
        db.prepare(QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (%1) SELECT %2 "
                                  "FROM PRODUTOS WHERE COD_PRODUTO = ?")
                       .arg(colunas.join(QStringLiteral(", ")), origem.join(QStringLiteral(", "))));
    QList<int> ordem;
    for (const QString& c : colunas) {
        const QString u = c.toUpper();
        if (u == QLatin1String("COD_PRODUTO")) ordem << 0;
        if (u == QLatin1String("DIGITO")) ordem << 1;
        if (u == QLatin1String("ESTOQUEATUAL")) ordem << 2;
    }
    for (int i = 0; i < kInativos && i < p.size(); ++i) {
        const QString codigo = QString::number(kPrimeiroInativo + i);
        if (db.scalar(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo})
                .isValid())
            continue;
        const QVariantList valores{codigo, digito_ean13(codigo), 0.0};
        QVariantList params;
        for (int o : ordem)
            params << valores.at(o);
        params << p[p.size() - 1 - i].codigo;
        executar(copia, params);
    }
}

// Products on promotion for the promotions listing, when the catalogue has none: ten of the
// end of the catalogue at 10 % off since a week ago.
void gravarPromocoes(Database& db, const QDate& hoje) {
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, PRECOVENDA FROM PRODUTOS "
                                          "WHERE PROMOCAOATIVA = 0 AND PRECOVENDA > 0 "
                                          "ORDER BY COD_PRODUTO DESC LIMIT 60"));
    QList<std::pair<QString, Money>> produtos;
    while (q.next())
        produtos.push_back({q.value(0).toString(), Money::fromDb(q.value(1))});
    QSqlQuery promover =
        db.prepare(QStringLiteral("UPDATE PRODUTOS SET PROMOCAOATIVA = 1, PRECOPROMOCAO = ?, "
                                  "INICIOPROMOCAO = ? WHERE COD_PRODUTO = ?"));
    // Away from the products other parts of the demo take from the end.
    for (int i = 50; i < produtos.size() && i < 60; ++i)
        executar(promover, {produtos[i].second.times(0.9).rounded().toDb(),
                            hoje.addDays(-7).toString(Qt::ISODate), produtos[i].first});
}

bool vazia(Database& db, const QString& sql, const QVariantList& params = {}) {
    return !db.scalar(sql, params).isValid();
}

} // namespace

bool criarRegistrosDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    Database db;
    Database cfg;
    for (auto [banco, arquivo] : {std::pair{&db, "MERCADO.mdb"}, std::pair{&cfg, "CFGTVL20.MDB"}}) {
        if (!banco->openShared(paths.data(QString::fromLatin1(arquivo)))) {
            if (erro) *erro = banco->lastError();
            return false;
        }
    }
    try {
        {
            Transaction t(db);
            // The demo's first invoice tells a store that already has the rest.
            const bool feito = !vazia(db, QStringLiteral("SELECT 1 FROM NFISCAL WHERE NNOTA = ?"),
                                      {QString::number(kPrimeiraNota)});
            const QList<ProdutoDemo> p = feito ? QList<ProdutoDemo>() : produtosDoPainel(db);
            const QList<FornecedorDemo> f = fornecedores(db);
            if (!p.isEmpty() && !f.isEmpty()) {
                gravarCompras(db, hoje, p, f);
                if (vazia(db, QStringLiteral("SELECT 1 FROM MEDIAVENDA")))
                    gravarPrecosVenda(db, hoje, p);
                gravarDesempenho(db, hoje, p);
                if (vazia(db, QStringLiteral("SELECT 1 FROM PRECOS_ESPECIAIS")))
                    gravarPrecosEspeciais(db, p);
                if (vazia(db, QStringLiteral("SELECT 1 FROM PRODUTOS_INATIVOS")))
                    gravarInativos(db, p);
            }
            if (vazia(db, QStringLiteral("SELECT 1 FROM PRODUTOS WHERE PROMOCAOATIVA > 0 LIMIT 1")))
                gravarPromocoes(db, hoje);
            t.commit();
        }
        // Item 112: the simplified register in the stock window's menus.
        cfg.exec(QStringLiteral("UPDATE CONFIGURACAO SET VALOR = 'S' WHERE ID = (SELECT ID FROM "
                                "CONFIGURACAO ORDER BY ID LIMIT 1 OFFSET 111)"));
    } catch (const DbError& e) {
        if (erro) *erro = QStringLiteral("Ocorreu o erro: ") + e.message();
        return false;
    }
    return true;
}

} // namespace kv
