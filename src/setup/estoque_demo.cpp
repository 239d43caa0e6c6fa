/*
 * Fills a demo store with stock counts and with movements between store-room and floor.
 * criarContagensDemo reads one list of products and passes it to three writers inside a single
 * transaction, so that their rows are committed together. The writers pick products by position in
 * that list: the count per counter takes the first eight, the count per team takes positions 10 to
 * 24, and the transfers move along it day by day. Each one binds its values by position, so the
 * order of its value list must follow the columns of its INSERT.
 */
#include "setup/estoque_demo.h"

#include "platform/db.h"
#include "platform/files.h"

#include <QSqlQuery>
#include <QTime>

namespace kv {

namespace {

// Cost and sale price stay as QVariant so that they are written back just as the database returned
// them, NULL included.
struct ProdutoEstoque {
    QString codigo; // 12 digits
    QString digito;
    QString descricao;
    QString grupo;
    QString unidade;
    QVariant custo; // as stored
    QVariant venda;
    double estoque = 0;
};

// The products of the largest group in description order (the counts go shelf by shelf), then
// those of the other groups when it has too few.
QList<ProdutoEstoque> produtosDoGrupo(Database& db) {
    // Groups of equal size are decided by name, so the choice is the same on each run.
    const QString grupo = db.scalar(QStringLiteral("SELECT GRUPO FROM PRODUTOS GROUP BY GRUPO "
                                                   "ORDER BY COUNT(*) DESC, GRUPO LIMIT 1"))
                              .toString();
    QList<ProdutoEstoque> p;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, "
                                "PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL FROM PRODUTOS "
                                "ORDER BY CASE WHEN GRUPO = ? THEN 0 ELSE 1 END, DESCRICAO "
                                "LIMIT 40"),
                 {grupo});
    while (proximaLinha(q))
        p.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                     q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                     q.value(4).toString().trimmed(), q.value(5), q.value(6),
                     q.value(7).toDouble()});
    return p;
}

// Two counters typing in the morning: JOÃO counts eight products on the floor, MARIA the same
// eight in the store-room.
void contagemPorDigitador(Database& db, const QList<ProdutoEstoque>& p, const QDate& hoje) {
    QSqlQuery inserir = db.prepare(QStringLiteral(
        "INSERT INTO CONTA_ESTOQUE (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, UNIDADE, PRECOCOMPRA, "
        "PRECOVENDA, SALAO, DEPOSITO, DATA, HORA, OPERADOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)"));
    // The clock is shared by both counters and moves 50 seconds per entry: after eight entries by
    // JOÃO, MARIA starts at 08:06.
    QTime hora(8, 0);
    const auto contar = [&](const ProdutoEstoque& x, double salao, double deposito,
                            const QString& digitador) {
        for (const QVariant& v :
             QVariantList{x.codigo, x.digito, x.descricao, x.grupo, x.unidade, x.custo, x.venda,
                          salao, deposito, hoje.toString(Qt::ISODate),
                          hora.toString(QStringLiteral("HH:mm")), digitador})
            inserir.addBindValue(v);
        runPrepared(inserir);
        hora = hora.addSecs(50);
    };
    // JOÃO finds 3 to 10 units, stored in SALAO; MARIA's 12, 18 and 24 in turn go to DEPOSITO. The
    // column not counted gets 0, so each product has two rows to be added up.
    for (qsizetype i = 0; i < 8 && i < p.size(); ++i)
        contar(p[i], double(3 + i), 0, QStringLiteral("JOÃO"));
    for (qsizetype i = 0; i < 8 && i < p.size(); ++i)
        contar(p[i], 0, double(12 + 6 * (i % 3)), QStringLiteral("MARIA"));
}

// Teams 1 and 2: eleven products agreed (one of them "10" against "10.0"), two disagreed on,
// two counted by team 1 only (team 2 holds their "0", a placeholder without a number).
void contagemPorEquipe(Database& db, const QList<ProdutoEstoque>& p, const QDate& hoje) {
    QSqlQuery inserir = db.prepare(QStringLiteral(
        "INSERT INTO TURMAS (NUMERODATURMA, DATA, HORA, OPERADOR, DESCRICAO, CODIGOPRODUTO, "
        "SOCODIGODOPRODUTO, QUANTIDADE, PRECOVENDA, PRECOCOMPRA, ESTOQUEATUAL, QTD_CONTADA) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QTime hora(14, 0);
    const auto contar = [&](const ProdutoEstoque& x, int turma, const QString& quantidade) {
        // QUANTIDADE keeps the text as typed and QTD_CONTADA its number, so "15" and "15.0" differ
        // in the first and agree in the second. A typed "0" leaves QTD_CONTADA NULL.
        for (const QVariant& v : QVariantList{
                 turma, hoje.toString(Qt::ISODate), hora.toString(QStringLiteral("HH:mm:ss")),
                 turma == 1 ? QStringLiteral("ANA") : QStringLiteral("PEDRO"), x.descricao,
                 x.codigo + x.digito, x.codigo, quantidade, x.venda, x.custo, x.estoque,
                 quantidade == QLatin1String("0") ? QVariant(QMetaType::fromType<double>())
                                                  : QVariant(quantidade.toDouble())})
            inserir.addBindValue(v);
        runPrepared(inserir);
        hora = hora.addSecs(40);
    };
    const qsizetype inicio = 10; // after the products of the count per counter
    for (qsizetype i = 0; i < 15 && inicio + i < p.size(); ++i) {
        const ProdutoEstoque& x = p[inicio + i];
        const QString contado = QString::number(5 + i);
        contar(x, 1, contado);
        // Team 1 counts 5 + i. Team 2 repeats it up to i = 9, writes "15.0" for 15 at i = 10, is
        // one short at 11 and 12 (15 against 16, 16 against 17), and has "0" at 13 and 14.
        if (i < 10)
            contar(x, 2, contado);
        else if (i == 10)
            contar(x, 2, contado + QStringLiteral(".0"));
        else if (i < 13)
            contar(x, 2, QString::number(4 + i));
        else
            contar(x, 2, QStringLiteral("0"));
    }
}

// Every morning of the last week the floor is restocked; on Saturday some goes back.
void transferencias(Database& db, const QList<ProdutoEstoque>& p, const QDate& hoje) {
    QSqlQuery inserir = db.prepare(QStringLiteral(
        "INSERT INTO DEPOSITOSALAO (data, cod_produto, DIGITO, DESCRICAO, precovenda, "
        "precoCOMPRA, quantidade, QUEMPEDIU, QUEMTRANSPORTOU, OPERADOR) VALUES (?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?)"));
    const QStringList pediram = {QStringLiteral("CARLA"), QStringLiteral("ROBERTO")};
    for (int dia = 7; dia >= 1; --dia) {
        const QDate d = hoje.addDays(-dia);
        // Seven days in a row hold exactly one Saturday, so there is always one day of returns,
        // written as a quantity of -2.
        const bool volta = d.dayOfWeek() == Qt::Saturday;
        for (int i = 0; i < 4 && i < p.size(); ++i) {
            // The start moves three products per day while four are taken, so neighbouring days
            // share one: day 1 uses positions 3 to 6 and day 2 uses 6 to 9.
            const ProdutoEstoque& x = p[(dia * 3 + i) % p.size()];
            const double q = volta ? -2.0 : double(6 + 2 * i);
            for (const QVariant& v : QVariantList{
                     d.toString(Qt::ISODate), x.codigo, x.digito, x.descricao, x.venda, x.custo, q,
                     pediram[dia % 2], QStringLiteral("LUIZ"), QStringLiteral("GERENTE")})
                inserir.addBindValue(v);
            runPrepared(inserir);
        }
    }
}

} // namespace

// Rows are only added and earlier ones are not looked for, so running it again does not replace
// the first set.
bool criarContagensDemo(const Paths& paths, const QDate& hoje, QString* erro) {
    Database db;
    if (!db.openShared(paths.data(QStringLiteral("MERCADO.mdb")))) {
        if (erro) *erro = db.lastError();
        return false;
    }
    try {
        const QList<ProdutoEstoque> produtos = produtosDoGrupo(db);
        // The count per team reaches position 24 (10 + 14), so it needs 25 products to show all
        // its cases.
        if (produtos.size() < 25) {
            if (erro) *erro = QStringLiteral("A loja de demonstração tem poucos produtos.");
            return false;
        }
        Transaction t(db);
        contagemPorDigitador(db, produtos, hoje);
        contagemPorEquipe(db, produtos, hoje);
        transferencias(db, produtos, hoje);
        t.commit();
        return true;
    } catch (const DbError& e) {
        if (erro) *erro = QStringLiteral("Ocorreu o erro: ") + e.message();
        return false;
    }
}

} // namespace kv
