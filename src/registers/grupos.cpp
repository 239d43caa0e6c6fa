#include "registers/grupos.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "registers/cadastros.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSqlQuery>

namespace kv::grupos {

std::vector<Grupo> listar(Database& mercado, const QString& inicio) {
    QString sql = QStringLiteral("SELECT CODIGO, DESCRICAO FROM GRUPOS");
    QVariantList params;
    if (!inicio.isEmpty()) {
        // A range of the UPPER(DESCRICAO) index rather than LIKE: in code-point order every
        // text that starts with the prefix lies between it and it followed by the last code
        // point.
        const QString prefixo = inicio.toUpper();
        sql +=
            QStringLiteral(" WHERE UPPER(DESCRICAO) >= UPPER(?) AND UPPER(DESCRICAO) < UPPER(?)");
        params << prefixo << prefixo + QString::fromUcs4(U"\U0010FFFF");
    }
    sql += QStringLiteral(" ORDER BY ") + ordemTexto(QStringLiteral("DESCRICAO")) +
           QStringLiteral(", CODIGO");
    std::vector<Grupo> lista;
    QSqlQuery q = mercado.query(sql, params);
    while (proximaLinha(q))
        lista.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return lista;
}

QStringList descricoes(Database& mercado) {
    QStringList lista;
    try {
        for (const Grupo& g : listar(mercado))
            lista << g.descricao;
    } catch (const DbError&) {
        return {};
    }
    return lista;
}

qint64 proximoCodigo(Database& mercado) {
    return mercado.scalar(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM GRUPOS"))
        .toLongLong();
}

Resultado incluir(App& app, const QString& descricao, std::optional<double> percentual,
                  const std::function<bool(const QString&)>& auditar) {
    if (!podeGravarCadastros(app.state)) return {Desfecho::SemDireito};
    const QString d = descricao.trimmed();
    if (d.isEmpty()) return {Desfecho::Vazio};
    Database& db = app.mercado();
    // The write lock taken at once keeps two machines from taking one code or description.
    Transaction t(db);
    QVariantList valores;
    // A description stored with blanks around it is the same description.
    const QVariant existente =
        db.scalar(QStringLiteral("SELECT CODIGO FROM GRUPOS WHERE ") +
                      condicaoIgual(QStringLiteral("TRIM(DESCRICAO)"), d, valores),
                  valores);
    if (existente.isValid()) return {Desfecho::Duplicado, existente.toLongLong(), d};
    const qint64 codigo = proximoCodigo(db);
    db.exec(
        QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO, PERCENTUALLUCRO) VALUES (?, ?, ?)"),
        {codigo, d, percentual ? QVariant(*percentual) : QVariant(QMetaType(QMetaType::Double))});
    if (!auditar(d)) return {Desfecho::SemAuditoria};
    t.commit();
    return {Desfecho::Feito, codigo, d};
}

Resultado gravar(App& app, const QString& descricao) {
    return incluir(app, descricao.toUpper(), std::nullopt, [&app](const QString& d) {
        gravar_auditoria(app, QStringLiteral("Cadastrou o grupo ") + d);
        return true;
    });
}

Resultado excluir(App& app, qint64 codigo) {
    if (app.state.nivel_operador == 0) return {Desfecho::SemDireito, codigo};
    Database& db = app.mercado();
    Transaction t(db);
    QSqlQuery q = db.query(
        QStringLiteral("DELETE FROM GRUPOS WHERE CODIGO = ? RETURNING DESCRICAO"), {codigo});
    if (!proximaLinha(q)) return {Desfecho::NaoAchado, codigo};
    const QString d = q.value(0).toString();
    q.finish();
    gravar_auditoria(app, QStringLiteral("Excluiu o Grupo ") + d);
    t.commit();
    return {Desfecho::Feito, codigo, d};
}

QString consultaPercentuais() {
    return QStringLiteral("SELECT CODIGO, DESCRICAO, PERCENTUALLUCRO FROM GRUPOS ORDER BY CODIGO");
}

Resultado gravarPercentuais(App& app, const std::vector<Percentual>& percentuais) {
    if (!podeGravarCadastros(app.state)) return {Desfecho::SemDireito};
    Database& db = app.mercado();
    Transaction t(db);
    for (const Percentual& p : percentuais) {
        if (!p.lido.isNull() && p.lido.toDouble() == p.percentual) continue;
        const QString descricao = p.descricao.isNull() ? QStringLiteral("") : p.descricao;
        const int escritos =
            p.lido.isNull()
                ? db.execCount(QStringLiteral("UPDATE GRUPOS SET PERCENTUALLUCRO = ? WHERE "
                                              "CODIGO = ? AND COALESCE(DESCRICAO, '') = ? AND "
                                              "PERCENTUALLUCRO IS NULL"),
                               {p.percentual, p.codigo, descricao})
                : db.execCount(QStringLiteral("UPDATE GRUPOS SET PERCENTUALLUCRO = ? WHERE "
                                              "CODIGO = ? AND COALESCE(DESCRICAO, '') = ? AND "
                                              "PERCENTUALLUCRO = ?"),
                               {p.percentual, p.codigo, descricao, p.lido.toDouble()});
        // Returning uncommitted undoes every row written so far.
        if (escritos == 0) return {Desfecho::Alterado, p.codigo, descricao};
        if (escritos > 1) return {Desfecho::Repetido, p.codigo, descricao};
    }
    t.commit();
    return {Desfecho::Feito};
}

} // namespace kv::grupos
