#include "finance/contas.h"

#include "platform/db.h"
#include "startup/utilities.h"

#include <QSqlQuery>

namespace kv {

namespace {

const QString kColunas =
    QStringLiteral("SELECT ID, Codigo, descricao, SALDO, debitocredito, CONTABILIDADE FROM CONTAS");

Conta lerConta(const QSqlQuery& q) {
    return {q.value(0).toLongLong(),   q.value(1).toString(), q.value(2).toString(),
            Money::fromDb(q.value(3)), q.value(4).toString(), q.value(5).toString()};
}

} // namespace

qint64 numeroDaConta(const QString& codigo) {
    return valorInteiro(codigo);
}

std::optional<Conta> contaPorCodigo(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(kColunas + QStringLiteral(" WHERE Codigo = ? ORDER BY ID LIMIT 1"),
                           {codigo.trimmed()});
    if (!q.next()) return std::nullopt;
    return lerConta(q);
}

std::optional<Conta> contaPorNumero(Database& db, qint64 numero) {
    if (numero <= 0) return std::nullopt;
    // Codes are few and typed freely ("01", " 1", "1A"): their number is read here, alike on
    // both engines.
    QSqlQuery q = db.query(kColunas + QStringLiteral(" ORDER BY ID"));
    while (q.next())
        if (numeroDaConta(q.value(1).toString()) == numero) return lerConta(q);
    return std::nullopt;
}

std::vector<Conta> todasAsContas(Database& db) {
    std::vector<Conta> contas;
    QSqlQuery q = db.query(kColunas + QStringLiteral(" ORDER BY Codigo, ID"));
    while (q.next())
        contas.push_back(lerConta(q));
    return contas;
}

} // namespace kv
