/*
 * Brings the tags in a month's LOGS into line with the seasons in PRODUTOS. The seasons are loaded
 * into a hash; then, in one transaction, outdated tags are collected and emptied, each season is
 * written to its product's rows, and the tagged rows are counted.
 */
#include "analysis/sazonalidades_logs.h"

#include "platform/db.h"

#include <QHash>
#include <QSqlQuery>
#include <utility>
#include <vector>

namespace kv {

// "OK <> ''" is LOGS_SAZONAL's own condition: these read only the tagged rows.
QString consultaTagsSazonalidade() {
    return QStringLiteral("SELECT DISTINCT OK, COD_PRODUTO FROM LOGS WHERE OK <> ''");
}

QString comandoLimparSazonalidade() {
    // With OK only bound, SQLite could not tell that the partial index applies; the literal
    // condition shows it.
    return QStringLiteral("UPDATE LOGS SET OK = '' WHERE OK <> '' AND OK = ? AND COD_PRODUTO = ?");
}

QString comandoMarcarSazonalidade() {
    // NULL <> ? is NULL, so without COALESCE a row whose OK is NULL would stay untagged.
    return QStringLiteral("UPDATE LOGS SET OK = ? WHERE COD_PRODUTO = ? AND COALESCE(OK, '') <> ?");
}

QString consultaLinhasMarcadas() {
    return QStringLiteral("SELECT COUNT(*) FROM LOGS WHERE OK <> ''");
}

qint64 acertarSazonalidades(Database& mercado, Database& mes) {
    QHash<QString, QString> sazonalidades;
    {
        QSqlQuery q = mercado.query(QStringLiteral(
            "SELECT COD_PRODUTO, SAZONALIDADE FROM PRODUTOS WHERE SAZONALIDADE <> ''"));
        while (proximaLinha(q))
            sazonalidades.insert(q.value(0).toString().trimmed(), q.value(1).toString());
    }
    Transaction t(mes);
    // Tags that no longer hold: the product lost its season, or has another.
    std::vector<std::pair<QString, QString>> velhas;
    {
        QSqlQuery q = mes.query(consultaTagsSazonalidade());
        while (proximaLinha(q)) {
            const QString ok = q.value(0).toString();
            const QString codigo = q.value(1).toString();
            // A product missing from the hash gives an empty text, which differs from every tag
            // read here.
            if (sazonalidades.value(codigo) != ok) velhas.emplace_back(ok, codigo);
        }
    }
    for (const auto& [ok, codigo] : velhas)
        mes.exec(comandoLimparSazonalidade(), {ok, codigo});
    const QString marcar = comandoMarcarSazonalidade();
    for (auto i = sazonalidades.cbegin(); i != sazonalidades.cend(); ++i)
        mes.exec(marcar, {i.value(), i.key(), i.value()});
    // Includes the rows that already had the right tag, not just those changed now.
    const qint64 marcadas = mes.scalar(consultaLinhasMarcadas()).toLongLong();
    t.commit();
    return marcadas;
}

} // namespace kv
