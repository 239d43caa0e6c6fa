#include "analysis/encalhe_dados.h"

#include "common/conflito.h"
#include "common/periodo.h"
#include "platform/db.h"
#include "platform/money.h"
#include "platform/quantity.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"

#include <QSqlQuery>
#include <functional>

namespace kv {

namespace {

ResultadoMovimento semNivel(const char* acao) {
    return {
        false,
        QStringLiteral("Operador sem permissão para %1 produtos.").arg(QString::fromUtf8(acao))};
}

} // namespace

std::optional<QDate> limiteEncalhe(const QString& inicio, int dias) {
    const QDate d = QDate::fromString(inicio.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d.addDays(-dias);
}

namespace {

// Each product with its last sale, ULTIMA: the later of DATAULTIMAVENDA's day and the newest
// day of the product in DESEMPENHO, one seek per product on its key (product, day). %1: a
// condition on the products read (P), or nothing.
QString comUltimaVendaEncalhe(const QString& onde) {
    return QStringLiteral(
               "SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL, PRECOCOMPRA, "
               "CASE WHEN CAIXA IS NULL OR NOTA > CAIXA THEN NOTA ELSE CAIXA END AS ULTIMA FROM ("
               "SELECT P.COD_PRODUTO, P.DESCRICAO, P.ESTOQUEATUAL, P.PRECOCOMPRA, "
               "NULLIF(SUBSTR(P.DATAULTIMAVENDA, 1, 10), '') AS NOTA, "
               "(SELECT MAX(D.DATA) FROM DESEMPENHO D WHERE D.COD_PRODUTO = P.COD_PRODUTO) "
               "AS CAIXA FROM PRODUTOS P%1) U")
        .arg(onde);
}

// Whether the product is still one without movement before `limite`, read in the caller's
// transaction: not when it is gone or was sold since the listing, on this machine or another.
bool aindaEncalhado(Database& db, const QString& codigo, const QDate& limite) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM (") +
                    comUltimaVendaEncalhe(QStringLiteral(" WHERE P.COD_PRODUTO = ?")) +
                    QStringLiteral(") V WHERE ULTIMA < ?"),
                {codigo, limite.toString(Qt::ISODate)})
        .isValid();
}

// Done, naming the products left out because they changed since the listing.
ResultadoMovimento feitoEncalhe(const QStringList& alterados) {
    if (alterados.isEmpty()) return {};
    return {true, mensagemOutraMaquinaProdutos() + alterados.join(QLatin1Char('\n'))};
}

// What both batches do to the listed products, in the caller's transaction `t`: each one still
// without movement before `limite` goes through `tratar` (false: nothing done to it) and is
// audited as its code and `sufixo`; the others are named. Commits once the audit is written.
ResultadoMovimento tratarEncalhados(App& app, Transaction& t, const QStringList& codigos,
                                    const QDate& limite, const QString& sufixo,
                                    const std::function<bool(const QString&)>& tratar) {
    QStringList auditorias, alterados;
    for (const QString& c : codigos) {
        const QString codigo = c.trimmed();
        if (aindaEncalhado(app.mercado(), codigo, limite) && tratar(codigo))
            auditorias << codigo + sufixo;
        else
            alterados << codigo;
    }
    if (!auditorias.isEmpty() && !gravar_auditoria(app, auditorias)) return {false, {}};
    t.commit();
    return feitoEncalhe(alterados);
}

} // namespace

std::pair<QString, QVariantList> consultaEncalhados(const QDate& limite) {
    return {
        QStringLiteral("SELECT COD_PRODUTO, DESCRICAO, ESTOQUEATUAL, PRECOCOMPRA, ULTIMA FROM (") +
            comUltimaVendaEncalhe(QString()) +
            QStringLiteral(") V WHERE ULTIMA < ? ORDER BY ULTIMA DESC, COD_PRODUTO"),
        {limite.toString(Qt::ISODate)}};
}

std::vector<QStringList> listarEncalhados(Database& db, const QDate& limite) {
    const auto [sql, valores] = consultaEncalhados(limite);
    QSqlQuery q = db.stream(sql, valores);
    std::vector<QStringList> linhas;
    while (proximaLinha(q))
        linhas.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                          textoQuantidade(q.value(2).toDouble()),
                          Money::fromDb(q.value(3)).toString(2), dataNaTela(q.value(4).toString()),
                          QStringLiteral("0")});
    return linhas;
}

ResultadoMovimento desativarEncalhados(App& app, const QStringList& codigos, const QDate& limite) {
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
        return tratarEncalhados(
            app, t, codigos, limite, QStringLiteral(" DESATIVADO"),
            [&desativacao](const QString& codigo) { return desativacao.desativar(codigo); });
    } catch (const DbError& e) {
        return {false, QStringLiteral("Ocorreu o erro: ") + e.message()};
    }
}

ResultadoMovimento excluirEncalhados(App& app, const QStringList& codigos, const QDate& limite) {
    if (app.state.nivel_operador == 0) return semNivel("excluir");
    Database& db = app.mercado();
    try {
        Transaction t(db);
        return tratarEncalhados(app, t, codigos, limite, QStringLiteral(" EXCLUÍDO"),
                                [&db](const QString& codigo) {
                                    return db.execCount(QStringLiteral("DELETE FROM PRODUTOS "
                                                                       "WHERE COD_PRODUTO = ?"),
                                                        {codigo}) > 0;
                                });
    } catch (const DbError& e) {
        return {false, QStringLiteral("Ocorreu o erro: ") + e.message()};
    }
}

} // namespace kv
