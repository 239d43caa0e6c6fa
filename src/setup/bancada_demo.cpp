#include "setup/bancada_demo.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "product/encarte.h"
#include "product/importacao_precos.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace kv {

namespace {

// The extinct soft-drink code that the 2017 table replaced: kept by a few old products.
constexpr char kNcmExtinto[] = "22029000";

struct ProdutoBancada {
    QString codigo; // 12 digits
    QString digito;
    QString descricao;
    QString unidade;
    Money custo;
    Money venda;
};

// Every product, in code order: the examples are taken from the end of the catalogue, away from
// the products of the demo invoices.
QList<ProdutoBancada> lerProdutosBancada(Database& db) {
    QList<ProdutoBancada> produtos;
    QSqlQuery q = db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                          "PRECOCOMPRA, PRECOVENDA FROM PRODUTOS "
                                          "WHERE PROMOCAOATIVA = 0 ORDER BY COD_PRODUTO DESC"));
    while (proximaLinha(q))
        produtos.push_back({q.value(0).toString(), q.value(1).toString().trimmed(),
                            q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                            Money::fromDb(q.value(4)), Money::fromDb(q.value(5))});
    return produtos;
}

void marcarProdutos(Database& db, const QList<ProdutoBancada>& p) {
    Transaction t(db);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TESTAR_NCM")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO TESTAR_NCM (NCM) SELECT NCM FROM NCM "
                               "WHERE DESCRICAO NOT LIKE '#%'"));
    const auto definir = [&](const QString& coluna, const QVariant& valor, int de, int ate) {
        for (int i = de; i < ate; ++i)
            db.exec(QStringLiteral("UPDATE PRODUTOS SET %1 = ? WHERE COD_PRODUTO = ?").arg(coluna),
                    {valor, p[i].codigo});
    };
    definir(QStringLiteral("UNIT1"), 1, 0, 4);
    const double limites[] = {12, 6, 6, 24, 2, 10};
    for (int i = 0; i < 6; ++i)
        definir(QStringLiteral("PRECO2"), limites[i], 4 + i, 5 + i);
    // A weighed product limited to two and a half kilos.
    for (const ProdutoBancada& d : p)
        if (d.unidade == QLatin1String("KG")) {
            db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECO2 = 2.5 WHERE COD_PRODUTO = ?"),
                    {d.codigo});
            break;
        }
    definir(QStringLiteral("NCM"), QStringLiteral(""), 10, 13);
    definir(QStringLiteral("PIS"), QStringLiteral("0"), 13, 15);
    definir(QStringLiteral("PIS"), QVariant(QMetaType::fromType<QString>()), 15, 16);
    definir(QStringLiteral("CFOP"), QStringLiteral(""), 16, 18);
    definir(QStringLiteral("NCM"), QString::fromLatin1(kNcmExtinto), 18, 21);
    t.commit();
}

// A collector's reading of the shelf: a header, then "P" lines of code, two unread characters
// and the price; the first five prices are the old ones still on the shelf.
bool gravarColeta(const Paths& paths, const QDate& hoje, const QList<ProdutoBancada>& p,
                  QString* erro) {
    QStringList linhas{QStringLiteral("COLETOR 01 - LEITURA DE ") + dataNaTela(hoje)};
    for (int i = 21; i < 29; ++i) {
        const Money preco = i < 26 ? (p[i].venda - Money::fromCents(30)) : p[i].venda;
        linhas << p[i].codigo + QStringLiteral("01") +
                      QStringLiteral("%1").arg(preco.toString(), 9) + QLatin1Char('P');
    }
    const QString arquivo = paths.resolve(QStringLiteral("C:\\TVL\\COLETOR\\COLETA.TXT"));
    QDir().mkpath(QFileInfo(arquivo).path());
    return writeTextFile(arquivo, linhas, erro);
}

// The prices another program exports, 3 % more on cost and 5 % on sale, with the column set-up
// of its lines: code and digit from column 1, cost from 15, sale from 24.
bool gravarPrecosExportados(const Paths& paths, const QList<ProdutoBancada>& p, QString* erro) {
    QString motivo;
    if (!gravarColunasImportacao(arquivoColunasImportacao(paths),
                                 {QStringLiteral("1+1"), QStringLiteral("15+9"),
                                  QStringLiteral("24+9"), QStringLiteral("1+13"),
                                  QStringLiteral("40+2")},
                                 motivo)) {
        if (erro) *erro = motivo;
        return false;
    }
    QStringList linhas{QStringLiteral("TABELA DE PRECOS - CODIGO        CUSTO    VENDA")};
    for (int i = 29; i < 39; ++i) {
        const auto campo = [](Money m) {
            return QStringLiteral("%1").arg(m.toString(), 8, QLatin1Char('0'));
        };
        linhas << p[i].codigo + p[i].digito + QLatin1Char(' ') +
                      campo(p[i].custo.times(1.03).rounded()) + QLatin1Char(' ') +
                      campo(p[i].venda.times(1.05).rounded());
    }
    const QString arquivo = arquivoPrecosImportacao(paths);
    QDir().mkpath(QFileInfo(arquivo).path());
    return writeTextFile(arquivo, linhas, erro);
}

// The flyer folder in arqconf.txt and, in it, the flyer of another store of the chain: products
// that are not on promotion here at 10 % off, and one this store does not sell.
bool gravarEncarte(const Paths& paths, const QDate& hoje, const QList<ProdutoBancada>& p,
                   QString* erro) {
    const QString pasta = QStringLiteral("C:\\TVL\\ENCARTE");
    if (!gravarPastaEncarte(paths, pasta, erro)) return false;
    std::vector<LinhaEncarte> linhas;
    for (int i = 39; i < 47; ++i)
        linhas.push_back({p[i].codigo + QLatin1Char('-') + p[i].digito, p[i].descricao,
                          p[i].venda.times(0.9).rounded()});
    linhas.push_back({QStringLiteral("789999999999-3"), QStringLiteral("PANETONE FRUTAS 500G"),
                      Money::fromCents(1990)});
    const QString local = pastaEncarte(paths, pasta);
    QDir().mkpath(local);
    return writeTextFile(QDir(local).filePath(nomeEncarte(hoje.addDays(-2))),
                         textoEncarte(QDateTime(hoje.addDays(-2), QTime(18, 5)),
                                      QStringLiteral("SUPERMERCADO KAVRON - FILIAL 2"),
                                      QStringLiteral("GERENTE"), linhas),
                         erro);
}

} // namespace

bool criarBancadaDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    Database db;
    if (!db.openShared(paths.data(QStringLiteral("MERCADO.mdb")))) {
        if (erro) *erro = db.lastError();
        return false;
    }
    try {
        const QList<ProdutoBancada> produtos = lerProdutosBancada(db);
        if (produtos.size() < 50) {
            if (erro) *erro = QStringLiteral("A loja de demonstração tem poucos produtos.");
            return false;
        }
        marcarProdutos(db, produtos);
        return gravarColeta(paths, hoje, produtos, erro) &&
               gravarPrecosExportados(paths, produtos, erro) &&
               gravarEncarte(paths, hoje, produtos, erro);
    } catch (const DbError& e) {
        if (erro) *erro = QStringLiteral("Ocorreu o erro: ") + e.message();
        return false;
    }
}

} // namespace kv
