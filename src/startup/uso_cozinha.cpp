/*
 * Books goods the kitchen took as an expense already paid. The account is settled first, being
 * added on first use and then read back from the table, and the payable row is written with its
 * code. The text naming the goods goes into that row and into the returned audit text alike, so
 * the two can be matched.
 */
#include "startup/uso_cozinha.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "startup/app.h"

#include <QSqlQuery>
#include <optional>

namespace kv {

namespace {

// The account as the expenses register may hold it: in any letter case, blanks around it.
std::optional<std::pair<QString, QString>> procurarConta(Database& db) {
    // The condition is built before the query because the query needs both its text and the list
    // handed over here.
    QVariantList valores;
    const QString onde = condicaoIgual(QStringLiteral("TRIM(DESCRICAO)"),
                                       QString::fromLatin1(kContaUsoCozinha), valores);
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, DESCRICAO FROM DESPESAS WHERE ") + onde +
                               QStringLiteral(" ORDER BY ID LIMIT 1"),
                           valores);
    // Should several rows carry the name, the lowest ID wins, so repeated bookings stay on one
    // account.
    if (!proximaLinha(q)) return std::nullopt;
    return std::pair{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

} // namespace

std::pair<QString, QString> contaUsoCozinha(Database& db) {
    if (auto conta = procurarConta(db)) return *conta;
    db.exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, ?)"),
            {QStringLiteral("10.1"), QString::fromLatin1(kContaUsoCozinha)});
    // Read back instead of returning the literals: a row the search cannot find ends in the
    // exception, not in a payable on a missing account.
    if (auto conta = procurarConta(db)) return *conta;
    throw DbError(QStringLiteral("a conta USO COZINHA não pôde ser criada em DESPESAS"));
}

QString lancarUsoCozinha(App& app, const UsoCozinha& uso) {
    Database& db = app.mercado();
    const auto [conta, descricaoConta] = contaUsoCozinha(db);
    const QString hoje = app.clock().today().toString(Qt::ISODate);
    const QString item = textoQuantidade(uso.quantidade) + QLatin1Char(' ') + uso.unidade +
                         QStringLiteral(" de ") + uso.descricao + QStringLiteral(" (") +
                         uso.codigo + QLatin1Char(')');
    // DOCUMENTO takes code and description joined, such as "10.1 USO COZINHA", while CODIGO_CONTA
    // takes the code alone.
    db.exec(
        QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DATAPAGAMENTO, VALOR, DOCUMENTO, "
                       "DESCRICAO, CODIGO_CONTA) VALUES (?, ?, ?, ?, ?, ?)"),
        {hoje, hoje, uso.valor().toDb(), conta + QLatin1Char(' ') + descricaoConta, item, conta});
    return QStringLiteral("Inclusão no USO COZINHA de ") + item;
}

} // namespace kv
