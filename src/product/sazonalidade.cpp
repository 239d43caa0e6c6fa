#include "product/sazonalidade.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"

#include <QSqlQuery>

namespace kv {

QStringList listaSazonalidades(Database& db) {
    QStringList nomes;
    QSqlQuery q = db.query(QStringLiteral("SELECT DESCRICAO_DA_SAZONALIDADE FROM SAZONALIDADE "
                                          "ORDER BY SEQUENCIA"));
    while (proximaLinha(q))
        nomes << q.value(0).toString().trimmed();
    return nomes;
}

QString textoSazonalidades(const QStringList& nomes) {
    QString texto;
    for (const QString& n : nomes)
        texto += n.trimmed() + QLatin1Char('-');
    return texto;
}

bool temSazonalidade(const QString& texto, const QString& nome) {
    const QString n = nome.trimmed();
    if (n.isEmpty()) return false;
    return (QLatin1Char('-') + texto.trimmed() + QLatin1Char('-'))
        .contains(QLatin1Char('-') + n + QLatin1Char('-'));
}

QString condicaoSazonalidades(const QStringList& nomes, QVariantList& params,
                              const QString& coluna) {
    QStringList ou;
    for (const QString& n : nomes) {
        ou << condicaoTexto(QStringLiteral("'-' || TRIM(%1) || '-'").arg(coluna),
                            QLatin1Char('-') + n.trimmed() + QLatin1Char('-'), false, params);
    }
    if (ou.isEmpty()) return {};
    return QLatin1Char('(') + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void gravarSazonalidades(Database& db, const QString& codigo, const QString& texto) {
    db.exec(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = ? WHERE COD_PRODUTO = ?"),
            {texto, codigo.trimmed()});
}

bool trocarSazonalidades(Database& db, const QString& codigo, const QString& lida,
                         const QString& texto) {
    return db.execCount(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = ? WHERE COD_PRODUTO = ? "
                                       "AND COALESCE(TRIM(SAZONALIDADE), '') = ?"),
                        {texto, codigo.trimmed(), lida.trimmed()}) > 0;
}

int removerSazonalidades(Database& db, const QStringList& nomes) {
    QVariantList params;
    const QString condicao = condicaoSazonalidades(nomes, params);
    if (condicao.isEmpty()) return 0;
    Transaction t(db);
    std::vector<std::pair<QString, QString>> mudancas;
    {
        QSqlQuery q = db.query(
            QStringLiteral("SELECT COD_PRODUTO, SAZONALIDADE FROM PRODUTOS WHERE ") + condicao,
            params);
        while (proximaLinha(q)) {
            QStringList ficam;
            for (const QString& n :
                 q.value(1).toString().split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
                bool sai = false;
                for (const QString& r : nomes)
                    sai = sai || n.trimmed().compare(r.trimmed(), Qt::CaseInsensitive) == 0;
                if (!sai) ficam << n;
            }
            mudancas.emplace_back(q.value(0).toString(), textoSazonalidades(ficam));
        }
    }
    for (const auto& [codigo, texto] : mudancas)
        gravarSazonalidades(db, codigo, texto);
    t.commit();
    return static_cast<int>(mudancas.size());
}

} // namespace kv
