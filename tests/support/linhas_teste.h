#pragma once

#include "platform/db.h"
#include "platform/grid.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace kv::test {

// Every row of a query, its values joined by "|" and a null shown as "nulo": what a job wrote,
// in one comparable list.
inline QStringList linhasDaConsulta(Database& db, const QString& sql,
                                    const QVariantList& params = {}) {
    QSqlQuery q = db.query(sql, params);
    QStringList todas;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << (q.value(i).isNull() ? QStringLiteral("nulo") : q.value(i).toString());
        todas << campos.join(QLatin1Char('|'));
    }
    return todas;
}

// Every row of a grid, its cells joined by "|".
inline QStringList linhasDaGrade(const Grid& g) {
    QStringList todas;
    for (int r = 1; r <= g.maxRows(); ++r) {
        QStringList celulas;
        for (int c = 1; c <= g.maxCols(); ++c)
            celulas << g.text(r, c);
        todas << celulas.join(QLatin1Char('|'));
    }
    return todas;
}

// One column of a grid, from row 1.
inline QStringList colunaDaGrade(const Grid& g, int c) {
    QStringList celulas;
    for (int r = 1; r <= g.maxRows(); ++r)
        celulas << g.text(r, c);
    return celulas;
}

} // namespace kv::test
