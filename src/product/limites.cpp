#include "product/limites.h"

#include "platform/db.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <algorithm>

namespace kv {

QString consultaLimites(const QString& grupo, QVariantList& params) {
    params.clear();
    const QString g = grupo.trimmed();
    // Ordered as the expression indexes on the description and on group + description are.
    if (g.isEmpty())
        return QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECO2 FROM PRODUTOS "
                              "ORDER BY UPPER(DESCRICAO)");
    params << g;
    return QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, PRECO2 FROM PRODUTOS "
                          "WHERE UPPER(GRUPO) = UPPER(?) ORDER BY UPPER(DESCRICAO)");
}

std::vector<LimiteProduto> listarLimites(Database& db, const QString& grupo) {
    QVariantList params;
    const QString sql = consultaLimites(grupo, params);
    // The whole catalogue may be listed: its rows are read as they come.
    QSqlQuery q = db.stream(sql, params);
    std::vector<LimiteProduto> linhas;
    while (q.next())
        linhas.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                          q.value(2).toString().trimmed(),
                          arredondarQuantidade(q.value(3).toDouble())});
    return linhas;
}

double lerLimite(const QString& celula) {
    QString t = celula.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!ficha::ehNumero(t)) return 0;
    // A cap below zero would stop every sale of the product; it is no limit.
    return std::max(0.0, arredondarQuantidade(valorNumerico(t)));
}

ResultadoFicha gravarLimites(App& app, const std::vector<LimiteDigitado>& linhas) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    Database& db = app.mercado();
    const LimiteDigitado* atual = nullptr;
    try {
        // Prepared before the transaction, so that a rollback finds no statement to free.
        QSqlQuery gravar =
            db.prepare(QStringLiteral("UPDATE PRODUTOS SET PRECO2 = ? WHERE COD_PRODUTO = ?"));
        Transaction t(db);
        for (const LimiteDigitado& l : linhas) {
            atual = &l;
            gravar.bindValue(0, lerLimite(l.celula));
            gravar.bindValue(1, l.codigo.trimmed().left(12));
            runPrepared(gravar);
        }
        atual = nullptr;
        t.commit();
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e, atual ? atual->codigo : QString());
    }
    return {};
}

} // namespace kv
