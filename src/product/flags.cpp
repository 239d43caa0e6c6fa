#include "product/flags.h"

#include "platform/db.h"

namespace kv {

QString atribuicaoAlteracao(Alteracao tipo) {
    switch (tipo) {
    case Alteracao::EtiquetasDevidas:
        return QStringLiteral("METODO = 1, ETIQUETAS = 1, IMPRESSO = 0");
    case Alteracao::SemEtiquetas:
        return QStringLiteral("METODO = 1");
    case Alteracao::Liberado:
        return QStringLiteral("METODO = 2");
    case Alteracao::LiberadoComEtiquetas:
        return QStringLiteral("METODO = 2, ETIQUETAS = 1, IMPRESSO = 0");
    case Alteracao::CotacaoAcimaDoCusto:
        return QStringLiteral("METODO = 3");
    }
    return {};
}

namespace {

// The condition of the rows that already carry the marks of `tipo`.
QString jaMarcado(Alteracao tipo) {
    return atribuicaoAlteracao(tipo).replace(QStringLiteral(", "), QStringLiteral(" AND "));
}

} // namespace

bool marcarAlteracao(Database& db, const QString& codigo, Alteracao tipo) {
    return db.execCount(QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ?")
                            .arg(atribuicaoAlteracao(tipo)),
                        {codigo}) > 0;
}

bool gravarContagemEtiquetas(Database& db, const QString& codigo, int contagem) {
    return db.execCount(QStringLiteral("UPDATE PRODUTOS SET ETIQUETAS = ? WHERE COD_PRODUTO = ?"),
                        {contagem, codigo}) > 0;
}

int marcarTodos(Database& db, Alteracao tipo, const QString& exceto) {
    QString sql = QStringLiteral("UPDATE PRODUTOS SET %1 WHERE NOT COALESCE(%2, FALSE)")
                      .arg(atribuicaoAlteracao(tipo), jaMarcado(tipo));
    if (!exceto.isEmpty())
        sql += QStringLiteral(" AND COALESCE(COD_PRODUTO, '') NOT IN (SELECT * FROM %1)")
                   .arg(quoteIdentifier(exceto));
    return db.execCount(sql);
}

} // namespace kv
