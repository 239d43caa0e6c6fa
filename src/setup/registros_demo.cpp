#include "setup/registros_demo.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "platform/quantity.h"
#include "registers/fornecedores.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <QTime>

namespace kv {

namespace {

// How many products get purchases and histories, and the first invoice number of the demo's
// older purchases (the posted demo invoices use lower numbers).
constexpr int kProdutosPainel = 24;
constexpr int kNotas = 30;
// The first supplier's weekly invoices of the year before the demo's four months.
constexpr int kNotasAnuais = 56;
constexpr int kPrimeiraNotaAnual = 5001;
constexpr int kPrimeiraNota = 7001;
// Deactivated products keep codes the catalogue no longer uses.
constexpr qint64 kPrimeiroInativo = 299999999001;
constexpr int kInativos = 6;

struct ProdutoPainel {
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

ProdutoPainel lerProduto(const QSqlQuery& q) {
    return {q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
            Money::fromDb(q.value(3)), Money::fromDb(q.value(4))};
}

// The products of the panel: the first of the catalogue without purchases and off promotion,
// with the first weighed one among them.
QList<ProdutoPainel> produtosDoPainel(Database& db) {
    const QString colunas = QStringLiteral(
        "SELECT COD_PRODUTO, DESCRICAO, UNIDADE, PRECOCOMPRA, PRECOVENDA FROM PRODUTOS p "
        "WHERE PROMOCAOATIVA = 0 AND PRECOCOMPRA > 0 AND NOT EXISTS (SELECT 1 FROM MEDIACUSTO m "
        "WHERE m.COD_PRODUTO = p.COD_PRODUTO) ");
    QList<ProdutoPainel> produtos;
    QSqlQuery q = db.query(colunas + QStringLiteral("AND UNIDADE <> 'KG' ORDER BY COD_PRODUTO "
                                                    "LIMIT ?"),
                           {kProdutosPainel - 1});
    while (proximaLinha(q))
        produtos << lerProduto(q);
    QSqlQuery kg =
        db.query(colunas + QStringLiteral("AND UNIDADE = 'KG' ORDER BY COD_PRODUTO LIMIT 1"));
    if (proximaLinha(kg)) produtos.insert(std::min<qsizetype>(2, produtos.size()), lerProduto(kg));
    return produtos;
}

QList<FornecedorDemo> fornecedores(Database& db) {
    QList<FornecedorDemo> lista;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT FANTASIA, CGC FROM FORNECEDORES WHERE FANTASIA IS NOT NULL "
                                "AND FANTASIA <> '' ORDER BY CODIGO"));
    while (proximaLinha(q))
        lista.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return lista;
}

// Purchases over four months: invoice k of supplier k, product 0 on every invoice (more than the
// panel's 20), product 1 on three, the weighed product 2 on every fifth with fractional kilos,
// two more of the others on each. Each line is a cost-history row and an invoice line.
void gravarComprasPainel(Database& db, const QDate& hoje, const QList<ProdutoPainel>& p,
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
            const ProdutoPainel& d = p[it.produto];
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
void gravarPrecosVenda(Database& db, const QDate& hoje, const QList<ProdutoPainel>& p) {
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

// Three weeks of daily sales of the panel's products, on the days no sales log wrote: a day the
// checkouts sold on is what its logs say, a product not sold that day included.
void gravarDesempenho(Database& db, const QDate& hoje, const QList<ProdutoPainel>& p) {
    const QStringList vendidos = db.textos(
        QStringLiteral("SELECT DISTINCT DATA FROM DESEMPENHO WHERE DATA >= ? AND DATA < ?"),
        {hoje.addDays(-21).toString(Qt::ISODate), hoje.toString(Qt::ISODate)});
    QSqlQuery dia = db.prepare(
        QStringLiteral("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, ?) "
                       "ON CONFLICT (COD_PRODUTO, DATA) DO NOTHING"));
    for (int i = 0; i < p.size(); ++i)
        for (int d = 1; d <= 21; ++d) {
            if ((i + d) % 4 == 0) continue; // not sold every day
            if (vendidos.contains(hoje.addDays(-d).toString(Qt::ISODate))) continue;
            const double q = pesado(p[i].unidade) ? arredondarQuantidade(0.35 * (1 + (i + d) % 5))
                                                  : double(1 + (i * 3 + d) % 6);
            executar(dia, {p[i].codigo, hoje.addDays(-d).toString(Qt::ISODate), q});
        }
}

// Special prices: the kinds, when the store has none, and a few products sold by the box or the
// pack, one of them with twelve prices (more than the panel's ten rows).
void gravarPrecosEspeciais(Database& db, const QList<ProdutoPainel>& p) {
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
void gravarInativos(Database& db, const QList<ProdutoPainel>& p) {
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
    while (proximaLinha(q))
        produtos.push_back({q.value(0).toString(), Money::fromDb(q.value(1))});
    QSqlQuery promover =
        db.prepare(QStringLiteral("UPDATE PRODUTOS SET PROMOCAOATIVA = 1, PRECOPROMOCAO = ?, "
                                  "INICIOPROMOCAO = ? WHERE COD_PRODUTO = ?"));
    // Away from the products other parts of the demo take from the end.
    for (int i = 50; i < produtos.size() && i < 60; ++i)
        executar(promover, {produtos[i].second.times(0.9).rounded().toDb(),
                            hoje.addDays(-7).toString(Qt::ISODate), produtos[i].first});
}

bool consultaVaziaRegistros(Database& db, const QString& sql, const QVariantList& params = {}) {
    return !db.scalar(sql, params).isValid();
}

// The supplier registers: the catalogue's suppliers completed with their addresses and delivery
// days, a supplier known by a CPF and one whose CNPJ was typed as bare digits (the general
// listing masks it), group margins, product links, item codes (two of products since deleted)
// and a year of weekly invoices from the first supplier, more than its window's last fifty.
void gravarCadastros(Database& db, const QDate& hoje) {
    const char* const bairros[] = {"CENTRO", "VILA NOVA", "JARDIM AMERICA", "INDUSTRIAL"};
    db.exec(QStringLiteral(
        "UPDATE FORNECEDORES SET ENDERECO = 'RUA DAS FLORES', NUMERO = CAST(CODIGO * 10 AS TEXT), "
        "CIDADE = 'SAO PAULO', UF = 'SP', CEP = '01000-000', IE = '110.042.490.114', "
        "FAX = '(11) 99999-0000', STATUS = 2 + CODIGO % 5, "
        "EMAIL = 'compras' || CAST(CODIGO AS TEXT) || '@fornecedor.com.br', "
        "OBS = 'Pedido minimo de R$ 300,00' WHERE ENDERECO IS NULL"));
    for (int i = 0; i < 4; ++i)
        db.exec(QStringLiteral("UPDATE FORNECEDORES SET BAIRRO = ? WHERE BAIRRO IS NULL AND "
                               "CODIGO % 4 = ?"),
                {QString::fromLatin1(bairros[i]), i});
    Fornecedor cpf;
    cpf.razaosoc = QStringLiteral("JOSE APARECIDO DA SILVA");
    cpf.fantasia = QStringLiteral("SITIO BOA VISTA");
    cpf.cgc = QStringLiteral("12345678909");
    cpf.endereco = QStringLiteral("ESTRADA DO CAMPO");
    cpf.numero = QStringLiteral("KM 12");
    cpf.bairro = QStringLiteral("ZONA RURAL");
    cpf.cidade = QStringLiteral("IBIUNA");
    cpf.cep = QStringLiteral("18150-000");
    cpf.uf = QStringLiteral("SP");
    cpf.telefone = QStringLiteral("(15) 3241-7788");
    cpf.contato = QStringLiteral("JOSE");
    cpf.email = QStringLiteral("sitioboavista@gmail.com");
    cpf.status = QStringLiteral("1");
    cpf.obs = QStringLiteral("Verduras entregues as tercas e sextas");
    gravarFornecedor(db, cpf);
    Fornecedor digitos = cpf;
    digitos.razaosoc = QStringLiteral("LATICINIOS SERRA AZUL LTDA");
    digitos.fantasia = QStringLiteral("SERRA AZUL");
    digitos.cgc = QStringLiteral("04252011000110");
    digitos.endereco = QStringLiteral("RODOVIA DOS LEITEIROS");
    digitos.numero = QStringLiteral("4500");
    digitos.bairro = QStringLiteral("DISTRITO INDUSTRIAL");
    digitos.cidade = QStringLiteral("BRAGANCA PAULISTA");
    digitos.cep = QStringLiteral("12900-000");
    digitos.telefone = QStringLiteral("(11) 4033-2100");
    digitos.contato = QStringLiteral("MARCIA");
    digitos.email = QStringLiteral("vendas@serraazul.com.br");
    digitos.status = QStringLiteral("3");
    digitos.obs.clear();
    gravarFornecedor(db, digitos);

    db.exec(QStringLiteral("UPDATE GRUPOS SET PERCENTUALLUCRO = 20 + (CODIGO % 4) * 5 "
                           "WHERE PERCENTUALLUCRO IS NULL"));

    // Each of the first suppliers supplies twelve products at their current cost.
    QSqlQuery produtos =
        db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECOCOMPRA FROM PRODUTOS "
                                "WHERE PRECOCOMPRA > 0 ORDER BY COD_PRODUTO LIMIT 60"));
    struct Produto {
        QString codigo, digito, descricao;
        QVariant custo;
    };
    QList<Produto> p;
    while (proximaLinha(produtos))
        p.push_back({produtos.value(0).toString(), produtos.value(1).toString(),
                     produtos.value(2).toString(), produtos.value(3)});
    QSqlQuery vinculo = db.prepare(QStringLiteral(
        "INSERT INTO DFORNEC (FORNECEDOR, PRODUTO, PRECOCUSTO, DATA) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < p.size(); ++i)
        executar(vinculo,
                 {1 + i / 12, p[i].codigo, p[i].custo, hoje.addDays(-3 * i).toString(Qt::ISODate)});
    // The first supplier's own codes for its products, and two of products no longer sold.
    QSqlQuery item = db.prepare(QStringLiteral(
        "INSERT INTO CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL, COD_PRODUTO, DESCRICAO) "
        "VALUES (1, ?, ?, ?)"));
    for (int i = 0; i < std::min<qsizetype>(12, p.size()); ++i)
        executar(item,
                 {QStringLiteral("A%1").arg(101 + i), p[i].codigo + p[i].digito, p[i].descricao});
    executar(item, {QStringLiteral("A900"), QStringLiteral("2999999990017"),
                    QStringLiteral("BISCOITO FORA DE LINHA")});
    executar(item, {QStringLiteral("A901"), QStringLiteral("2999999990024"),
                    QStringLiteral("REFRESCO FORA DE LINHA")});

    const QVariantList primeiro =
        db.linha(QStringLiteral("SELECT CGC, FANTASIA FROM FORNECEDORES WHERE CODIGO = 1"));
    if (primeiro.isEmpty() || p.size() < 2) return;
    QSqlQuery linha = db.prepare(QStringLiteral(
        "INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, VALLIQ, VALICMS, "
        "VALIPI, VALTOTAL, CODPRODUTO, DESCRICAO, QTD, QUANTIDADE, VALOR, PRECOCUSTO, ACRESCIMO, "
        "PRECOFINAL, TOTAL, PRECOVENDAANTERIOR, PERCENTUALLUCRO, PRECOVENDA, UNIDADE, "
        "DATAENTRADA, nomedooperador, BASE_CALCULO_ICMS, VALOR_ICMS) "
        "VALUES (?, ?, ?, '1', ?, ?, 0, 0, ?, ?, ?, 12, 12, ?, ?, 0, ?, ?, 0, 0, 0, 'UN', ?, "
        "'GERENTE', 0, 0)"));
    for (int k = 0; k < kNotasAnuais; ++k) {
        const QDate emissao = hoje.addDays(-7 * (kNotasAnuais - k) - 130);
        const QString nota = QString::number(kPrimeiraNotaAnual + k);
        const Money custo[2] = {Money::fromDb(p[0].custo), Money::fromDb(p[1].custo)};
        const Money total = custo[0].times(12).rounded() + custo[1].times(12).rounded();
        for (int i = 0; i < 2; ++i) {
            const Money valor = custo[i].times(12).rounded();
            executar(linha, {primeiro.at(0), primeiro.at(1), nota, emissao.toString(Qt::ISODate),
                             total.toDb(), total.toDb(), p[i].codigo, p[i].descricao, valor.toDb(),
                             custo[i].toDb(), custo[i].toDb(), valor.toDb(),
                             emissao.addDays(1).toString(Qt::ISODate)});
        }
    }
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
            const bool feito =
                !consultaVaziaRegistros(db, QStringLiteral("SELECT 1 FROM NFISCAL WHERE NNOTA = ?"),
                                        {QString::number(kPrimeiraNota)});
            const QList<ProdutoPainel> p = feito ? QList<ProdutoPainel>() : produtosDoPainel(db);
            const QList<FornecedorDemo> f = fornecedores(db);
            if (!p.isEmpty() && !f.isEmpty()) {
                gravarComprasPainel(db, hoje, p, f);
                if (consultaVaziaRegistros(db, QStringLiteral("SELECT 1 FROM MEDIAVENDA")))
                    gravarPrecosVenda(db, hoje, p);
                gravarDesempenho(db, hoje, p);
                if (consultaVaziaRegistros(db, QStringLiteral("SELECT 1 FROM PRECOS_ESPECIAIS")))
                    gravarPrecosEspeciais(db, p);
                if (consultaVaziaRegistros(db, QStringLiteral("SELECT 1 FROM PRODUTOS_INATIVOS")))
                    gravarInativos(db, p);
            }
            if (consultaVaziaRegistros(
                    db, QStringLiteral("SELECT 1 FROM FORNECEDORES WHERE CGC = '12345678909'")))
                gravarCadastros(db, hoje);
            if (consultaVaziaRegistros(
                    db, QStringLiteral("SELECT 1 FROM PRODUTOS WHERE PROMOCAOATIVA > 0 LIMIT 1")))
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
