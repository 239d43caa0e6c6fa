#include "product/flags.h"

#include "platform/db.h"

namespace kv {

namespace {

// Labels due: a count still queued (not yet printed) stays, else one label; the count of a job
// already printed is no wish for the new labels.
const char* const kEtiquetasDevidas = "ETIQUETAS = CASE WHEN IMPRESSO = 0 AND ETIQUETAS >= 1 THEN "
                                      "ETIQUETAS ELSE 1 END, IMPRESSO = 0";

// The condition of the rows that already carry the marks of `tipo`.
QString jaMarcado(Alteracao tipo) {
    switch (tipo) {
    case Alteracao::EtiquetasDevidas:
        return QStringLiteral("METODO = 1 AND ETIQUETAS >= 1 AND IMPRESSO = 0");
    case Alteracao::LiberadoComEtiquetas:
        return QStringLiteral("METODO = 2 AND ETIQUETAS >= 1 AND IMPRESSO = 0");
    default:
        return atribuicaoAlteracao(tipo);
    }
}

} // namespace

QString atribuicaoAlteracao(Alteracao tipo) {
    switch (tipo) {
    case Alteracao::EtiquetasDevidas:
        return QStringLiteral("METODO = 1, ") + QLatin1String(kEtiquetasDevidas);
    case Alteracao::SemEtiquetas:
        return QStringLiteral("METODO = 1");
    case Alteracao::Liberado:
        return QStringLiteral("METODO = 2");
    case Alteracao::LiberadoComEtiquetas:
        return QStringLiteral("METODO = 2, ") + QLatin1String(kEtiquetasDevidas);
    case Alteracao::CotacaoAcimaDoCusto:
        return QStringLiteral("METODO = 3");
    }
    return {};
}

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
