#include "analysis/encalhe_dados.h"

#include "platform/db.h"
#include "platform/money.h"
#include "platform/quantity.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"

#include <QSqlQuery>

namespace kv {

namespace {

ResultadoMovimento semNivel(const char* acao) {
    return {
        false,
        QStringLiteral("Operador sem permissão para %1 produtos.").arg(QString::fromUtf8(acao))};
}

QString diaMostradoEncalhe(const QString& iso) {
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

std::optional<QDate> limiteEncalhe(const QString& inicio, int dias) {
    const QDate d = QDate::fromString(inicio.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d.addDays(-dias);
}

std::pair<QString, QVariantList> consultaEncalhados(const QDate& limite) {
    // The newest day in DESEMPENHO is one seek per product on its key (product, day).
    return {QStringLiteral(
                "SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL, PRECOCOMPRA, ULTIMA FROM ("
                "SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL, PRECOCOMPRA, "
                "CASE WHEN CAIXA IS NULL OR NOTA > CAIXA THEN NOTA ELSE CAIXA END AS ULTIMA FROM ("
                "SELECT P.COD_PRODUTO, P.DESCRICAO, P.ESTOQUEATUAL, P.PRECOCOMPRA, "
                "NULLIF(SUBSTR(P.DATAULTIMAVENDA, 1, 10), '') AS NOTA, "
                "(SELECT MAX(D.DATA) FROM DESEMPENHO D WHERE D.COD_PRODUTO = P.COD_PRODUTO) "
                "AS CAIXA FROM PRODUTOS P) U) V WHERE ULTIMA < ? "
                "ORDER BY ULTIMA DESC, COD_PRODUTO"),
            {limite.toString(Qt::ISODate)}};
}

std::vector<QStringList> listarEncalhados(Database& db, const QDate& limite) {
    const auto [sql, valores] = consultaEncalhados(limite);
    QSqlQuery q = db.stream(sql, valores);
    std::vector<QStringList> linhas;
    while (q.next())
        linhas.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                          textoQuantidade(q.value(2).toDouble()),
                          Money::fromDb(q.value(3)).toString(2),
                          diaMostradoEncalhe(q.value(4).toString()), QStringLiteral("0")});
    return linhas;
}

ResultadoMovimento desativarEncalhados(App& app, const QStringList& codigos) {
    if (app.state.nivel_operador == 0) return semNivel("desativar");
    Database& db = app.mercado();
    try {
        // The journal joins the transaction: the stock of a product leaves with its row.
        AnexoMovimentacao diario(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        DesativacaoProdutos desativacao(
            app,
            {QStringLiteral("DESATIVADO POR ") + app.state.nome_operador,
             QStringLiteral("DESATIVADO"), QStringLiteral("Encalhe"), app.state.codigo_operador},
            &diario);
        QStringList auditorias;
        for (const QString& c : codigos) {
            const QString codigo = c.trimmed();
            if (desativacao.desativar(codigo)) auditorias << codigo + QStringLiteral(" DESATIVADO");
        }
        if (!auditorias.isEmpty() && !gravar_auditoria(app, auditorias)) return {false, {}};
        t.commit();
    } catch (const DbError& e) {
        return {false, QStringLiteral("Ocorreu o erro: ") + e.message()};
    }
    return {};
}

ResultadoMovimento excluirEncalhados(App& app, const QStringList& codigos) {
    if (app.state.nivel_operador == 0) return semNivel("excluir");
    Database& db = app.mercado();
    try {
        Transaction t(db);
        QStringList auditorias;
        for (const QString& c : codigos) {
            const QString codigo = c.trimmed();
            if (db.execCount(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                             {codigo}) > 0)
                auditorias << codigo + QStringLiteral(" EXCLUÍDO");
        }
        if (!auditorias.isEmpty() && !gravar_auditoria(app, auditorias)) return {false, {}};
        t.commit();
    } catch (const DbError& e) {
        return {false, QStringLiteral("Ocorreu o erro: ") + e.message()};
    }
    return {};
}

} // namespace kv
