#include "product/ncm.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace kv {

namespace {

LinhaNcm linha(const QSqlQuery& q) {
    return {q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toDouble(),
            q.value(3).toDouble()};
}

} // namespace

std::optional<LinhaNcm> ncmPorCodigo(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(QStringLiteral("SELECT NCM, DESCRICAO, ALIQ_NAC, ALIQ_IMP FROM NCM "
                                          "WHERE NCM = ? LIMIT 1"),
                           {codigo.trimmed()});
    if (!proximaLinha(q)) return std::nullopt;
    return linha(q);
}

std::vector<LinhaNcm> listaNcm(Database& db) {
    std::vector<LinhaNcm> linhas;
    QSqlQuery q = db.query(QStringLiteral("SELECT NCM, DESCRICAO, ALIQ_NAC, ALIQ_IMP FROM NCM "
                                          "ORDER BY NCM, DESCRICAO"));
    while (proximaLinha(q)) {
        LinhaNcm l = linha(q);
        if (!l.descricao.contains(QLatin1Char('#'))) linhas.push_back(std::move(l));
    }
    return linhas;
}

QString entradaNcm(const LinhaNcm& l) {
    const auto taxa = [](double v) {
        return QString::number(v, 'g', 15).right(10).rightJustified(10, QLatin1Char(' '));
    };
    return l.ncm.left(10).leftJustified(10, QLatin1Char(' ')) +
           l.descricao.toUpper().left(100).leftJustified(100, QLatin1Char(' ')) + taxa(l.aliq_nac) +
           taxa(l.aliq_imp);
}

} // namespace kv
