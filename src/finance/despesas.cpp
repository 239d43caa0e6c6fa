#include "finance/despesas.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace kv {

std::vector<Despesa> despesas(Database& db) {
    std::vector<Despesa> lista;
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, CODIGO, DESCRICAO, VARIAVEL_OU_FIXA, "
                                          "DIA_MES_VENCIMENTO, VALOR FROM DESPESAS "
                                          "ORDER BY CODIGO, ID"));
    while (q.next())
        lista.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString(),
                         Money::fromDb(q.value(5))});
    return lista;
}

QString itemDespesa(const QString& codigo, const QString& descricao) {
    return codigo.left(5).leftJustified(5) + QLatin1Char(' ') + descricao;
}

QStringList itensDespesas(Database& db) {
    QStringList itens;
    for (const Despesa& d : despesas(db))
        itens << itemDespesa(d.codigo, d.descricao);
    return itens;
}

QString codigoDoItemDespesa(const QString& item) {
    return item.left(5).trimmed();
}

} // namespace kv
