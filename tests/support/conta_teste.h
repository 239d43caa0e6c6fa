#pragma once

#include "finance/contas.h"
#include "platform/db.h"

#include <QString>

namespace kv::test {

// The money account named `descricao`, registered with the next code and no balance when the
// store has none of that name.
inline Conta contaDeTeste(Database& db, const QString& descricao) {
    if (const QVariant id =
            db.scalar(QStringLiteral("SELECT ID FROM CONTAS WHERE descricao = ?"), {descricao});
        id.isValid())
        return *contaPorId(db, id.toLongLong());
    const qint64 n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS")).toLongLong() + 1;
    db.exec(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO) VALUES (?, ?, 0)"),
            {QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), descricao});
    return *contaPorCodigo(db, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
}

} // namespace kv::test
