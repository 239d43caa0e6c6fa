#include "registers/registro_grupo.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "registers/cadastros.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSqlQuery>

namespace kv::grupos {

namespace {

std::vector<GrupoLido> lerGrupos(Database& mercado, const QString& ordem) {
    std::vector<GrupoLido> lista;
    QSqlQuery q = mercado.query(
        QStringLiteral("SELECT CODIGO, DESCRICAO, PERCENTUALLUCRO FROM GRUPOS ORDER BY ") + ordem);
    while (proximaLinha(q)) {
        const QVariant lucro = q.value(2);
        lista.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(1).isNull(),
                         lucro.isNull() ? QVariant() : QVariant(lucro.toDouble())});
    }
    return lista;
}

// Whether a group other than `codigo` has the description.
bool descricaoDeOutro(Database& db, const QString& descricao, qint64 codigo) {
    QVariantList valores;
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO FROM GRUPOS WHERE ") +
                               condicaoIgual(QStringLiteral("DESCRICAO"), descricao, valores),
                           valores);
    while (proximaLinha(q))
        if (q.value(0).toLongLong() != codigo) return true;
    return false;
}

// "WHERE" for the group exactly as it was read: a NULL column matches only NULL.
QString ondeGrupoLido(const GrupoLido& g, QVariantList& valores) {
    QString onde = QStringLiteral(" WHERE CODIGO = ?");
    valores << g.codigo;
    if (g.descricaoNula) {
        onde += QStringLiteral(" AND DESCRICAO IS NULL");
    } else {
        onde += QStringLiteral(" AND DESCRICAO = ?");
        valores << g.descricao;
    }
    if (g.percentual.isNull()) {
        onde += QStringLiteral(" AND PERCENTUALLUCRO IS NULL");
    } else {
        onde += QStringLiteral(" AND PERCENTUALLUCRO = ?");
        valores << g.percentual.toDouble();
    }
    return onde;
}

} // namespace

std::vector<GrupoLido> porCodigo(Database& mercado) {
    return lerGrupos(mercado, QStringLiteral("CODIGO"));
}

std::vector<GrupoLido> queContem(Database& mercado, const QString& texto) {
    // Groups are few: the text is compared here, where "%" and "_" are plain characters.
    std::vector<GrupoLido> achados;
    for (GrupoLido& g :
         lerGrupos(mercado, ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", CODIGO")))
        if (g.descricao.contains(texto, Qt::CaseInsensitive)) achados.push_back(std::move(g));
    return achados;
}

Resultado cadastrar(App& app, const QString& descricao, double percentual) {
    return incluir(app, descricao, percentual, [&app](const QString& d) {
        return gravar_auditoria(app, QStringLiteral("Cadastro de novo Grupo ") + d);
    });
}

Registro alterar(App& app, const GrupoLido& lido, const QString& descricao, double percentual) {
    if (!podeGravarCadastros(app.state)) return Registro::SemDireito;
    const QString d = descricao.trimmed();
    if (d.isEmpty()) return Registro::Vazio;
    Database& db = app.mercado();
    Transaction t(db);
    if (descricaoDeOutro(db, d, lido.codigo)) return Registro::Duplicado;
    // Only what the operator changed is written: a description left as read keeps its blanks,
    // a margin left empty over a NULL stays NULL.
    QStringList atribuicoes;
    QVariantList valores;
    if (lido.descricaoNula || d != lido.descricao.trimmed()) {
        atribuicoes << QStringLiteral("DESCRICAO = ?");
        valores << d;
    }
    if (lido.percentual.isNull() ? percentual != 0 : percentual != lido.percentual.toDouble()) {
        atribuicoes << QStringLiteral("PERCENTUALLUCRO = ?");
        valores << percentual;
    }
    const QString onde = ondeGrupoLido(lido, valores);
    const qint64 tocadas =
        atribuicoes.isEmpty()
            ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM GRUPOS") + onde, valores).toLongLong()
            : db.execCount(QStringLiteral("UPDATE GRUPOS SET ") +
                               atribuicoes.join(QStringLiteral(", ")) + onde,
                           valores);
    if (tocadas == 0) return Registro::Alterado;
    if (!gravar_auditoria(app, QStringLiteral("Alteração do GRUPO ") + d))
        return Registro::SemAuditoria;
    t.commit();
    return Registro::Feito;
}

Registro excluirLido(App& app, const GrupoLido& lido) {
    if (!podeGravarCadastros(app.state)) return Registro::SemDireito;
    Database& db = app.mercado();
    Transaction t(db);
    QVariantList valores;
    const QString onde = ondeGrupoLido(lido, valores);
    if (db.execCount(QStringLiteral("DELETE FROM GRUPOS") + onde, valores) == 0)
        return Registro::Alterado;
    if (!gravar_auditoria(app, QStringLiteral("Exclusão do GRUPO ") + lido.descricao))
        return Registro::SemAuditoria;
    t.commit();
    return Registro::Feito;
}

} // namespace kv::grupos
