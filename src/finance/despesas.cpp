#include "finance/despesas.h"

#include "common/conflito.h"
#include "platform/db.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSqlQuery>

namespace kv {

std::vector<Despesa> despesas(Database& db) {
    std::vector<Despesa> lista;
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, CODIGO, DESCRICAO, VARIAVEL_OU_FIXA, "
                                          "DIA_MES_VENCIMENTO, VALOR FROM DESPESAS "
                                          "ORDER BY CODIGO, ID"));
    while (proximaLinha(q))
        lista.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString(), Money::fromDb(q.value(5))});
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

namespace {

using DesfechoDespesa = ResultadoDespesa::Desfecho;

// The code as the payables store it (cut at five by the list item) and as typed.
QVariantList formasDoCodigo(const QString& codigo) {
    const QString inteiro = codigo.trimmed();
    return {inteiro, codigoDoItemDespesa(inteiro)};
}

// An empty cell is stored as an empty text, not as a missing value.
QVariant digitado(const QString& texto) {
    return texto.isNull() ? QVariant(QStringLiteral("")) : QVariant(texto);
}

// No other account holds the code: what was booked to it names only this one.
bool codigoSoDesta(Database& db, qint64 id, const QString& codigo) {
    return !db.scalar(QStringLiteral("SELECT 1 FROM DESPESAS WHERE ID <> ? AND TRIM(CODIGO) = ? "
                                     "LIMIT 1"),
                      {id, codigo.trimmed()})
                .isValid();
}

// The condition, after the key's, that the row still holds the account as despesas() read it
// (a NULL read as empty or 0), and its values: a SQLite file gives a deleted account's key to the
// next one saved, so the key alone may name another account.
const QString kComoLida = QStringLiteral(
    " AND COALESCE(CODIGO, '') = ? AND COALESCE(DESCRICAO, '') = ? AND "
    "COALESCE(VARIAVEL_OU_FIXA, '') = ? AND COALESCE(DIA_MES_VENCIMENTO, '') = ? AND "
    "COALESCE(VALOR, 0) = ?");

QVariantList valoresComoLida(const Despesa& lida) {
    return {digitado(lida.codigo), digitado(lida.descricao), digitado(lida.variavel_ou_fixa),
            digitado(lida.dia_mes_vencimento), lida.valor.toDb()};
}

// Nothing done to the account read: changed since the read, or gone.
ResultadoDespesa recusaOutraMaquina(Database& db, qint64 id) {
    if (db.scalar(QStringLiteral("SELECT 1 FROM DESPESAS WHERE ID = ?"), {id}).isValid())
        return {DesfechoDespesa::AlteradaPorOutra, mensagemOutraMaquina(), id};
    return {DesfechoDespesa::NaoExiste, QStringLiteral("Esta despesa não existe mais."), id};
}

QString textoAuditoria(const char* acao, const QString& codigo, const QString& descricao) {
    return QString::fromUtf8(acao) + codigo.trimmed() + QLatin1Char(' ') + descricao.trimmed();
}

} // namespace

bool codigoDespesaEmUso(Database& db, const QString& codigo) {
    if (codigo.trimmed().isEmpty()) return false;
    const QVariantList formas = formasDoCodigo(codigo);
    for (const char* sql : {"SELECT 1 FROM CPAGAR WHERE TRIM(CODIGO_CONTA) IN (?, ?) LIMIT 1",
                            "SELECT 1 FROM FLUXO WHERE TRIM(CODIGO_CONTA) IN (?, ?) LIMIT 1",
                            "SELECT 1 FROM CONTAS WHERE TRIM(CONTABILIDADE) IN (?, ?) LIMIT 1"})
        if (db.scalar(QString::fromLatin1(sql), formas).isValid()) return true;
    return false;
}

ResultadoDespesa gravarDespesa(App& app, const Despesa& d, const std::optional<Despesa>& lida) {
    if (!podeGravarFicha(app.state))
        return {DesfechoDespesa::SemPermissao,
                QStringLiteral("Operador sem permissão para alterar as despesas."), d.id};
    Database& db = app.mercado();
    try {
        Transaction t(db);
        const QVariantList valores{digitado(d.codigo), digitado(d.descricao),
                                   digitado(d.variavel_ou_fixa), digitado(d.dia_mes_vencimento),
                                   d.valor.toDb()};
        ResultadoDespesa r{DesfechoDespesa::Alterada, {}, d.id};
        if (d.id > 0) {
            // What is booked to an account names it by its code: a new code would leave the
            // payables and cash-flow rows naming no account, as a deletion would.
            const QVariant guardado =
                db.scalar(QStringLiteral("SELECT CODIGO FROM DESPESAS WHERE ID = ?"), {d.id});
            if (guardado.isValid() && guardado.toString().trimmed() != d.codigo.trimmed() &&
                codigoSoDesta(db, d.id, guardado.toString()) &&
                codigoDespesaEmUso(db, guardado.toString()))
                return {DesfechoDespesa::EmUso,
                        QStringLiteral("Esta despesa tem lançamentos e seu código não pode ser "
                                       "alterado."),
                        d.id};
            // Edited from the account as read, only the columns that differ from it are written:
            // a NULL shown as an empty cell stays NULL.
            const bool mudou[] = {!lida || d.codigo != lida->codigo,
                                  !lida || d.descricao != lida->descricao,
                                  !lida || d.variavel_ou_fixa != lida->variavel_ou_fixa,
                                  !lida || d.dia_mes_vencimento != lida->dia_mes_vencimento,
                                  !lida || d.valor != lida->valor};
            const char* const colunas[] = {"CODIGO", "DESCRICAO", "VARIAVEL_OU_FIXA",
                                           "DIA_MES_VENCIMENTO", "VALOR"};
            QStringList atribuicoes;
            QVariantList p;
            for (int i = 0; i < 5; ++i) {
                if (!mudou[i]) continue;
                atribuicoes << QLatin1String(colunas[i]) + QStringLiteral(" = ?");
                p << valores.at(i);
            }
            // Nothing to change still checks the row is as read.
            QString sql = atribuicoes.isEmpty()
                              ? QStringLiteral("SELECT COUNT(*) FROM DESPESAS WHERE ID = ?")
                              : QStringLiteral("UPDATE DESPESAS SET %1 WHERE ID = ?")
                                    .arg(atribuicoes.join(QStringLiteral(", ")));
            p << d.id;
            if (lida) {
                sql += kComoLida;
                p << valoresComoLida(*lida);
            }
            const qint64 tocadas =
                atribuicoes.isEmpty() ? db.scalar(sql, p).toLongLong() : db.execCount(sql, p);
            if (tocadas == 0) return recusaOutraMaquina(db, d.id);
        } else {
            QSqlQuery q = db.query(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO, "
                                                  "VARIAVEL_OU_FIXA, DIA_MES_VENCIMENTO, VALOR) "
                                                  "VALUES (?, ?, ?, ?, ?) RETURNING ID"),
                                   valores);
            if (proximaLinha(q)) r.id = q.value(0).toLongLong();
            r.desfecho = DesfechoDespesa::Incluida;
        }
        const char* acao = r.desfecho == DesfechoDespesa::Incluida ? "Cadastro da despesa "
                                                                   : "Alteração da despesa ";
        // The audit routine has told the operator why it failed; the change is not kept unaudited.
        if (!gravar_auditoria(app, textoAuditoria(acao, d.codigo, d.descricao)))
            return {DesfechoDespesa::Falhou, QStringLiteral("a auditoria não pôde ser gravada."),
                    d.id};
        t.commit();
        return r;
    } catch (const DbError& e) {
        return {DesfechoDespesa::Falhou, e.message(), d.id};
    }
}

ResultadoDespesa excluirDespesa(App& app, const Despesa& lida) {
    const qint64 id = lida.id;
    if (!podeGravarFicha(app.state))
        return {DesfechoDespesa::SemPermissao,
                QStringLiteral("Operador sem permissão para alterar as despesas."), id};
    Database& db = app.mercado();
    try {
        Transaction t(db);
        // Only the account as it was read, read inside the transaction, which holds the other
        // writers off until it ends.
        const QVariantList linha = db.linha(
            QStringLiteral("SELECT CODIGO, DESCRICAO FROM DESPESAS WHERE ID = ?") + kComoLida,
            QVariantList{id} + valoresComoLida(lida));
        if (linha.isEmpty()) return recusaOutraMaquina(db, id);
        const QString codigo = linha.at(0).toString();
        if (codigoSoDesta(db, id, codigo) && codigoDespesaEmUso(db, codigo))
            return {DesfechoDespesa::EmUso,
                    QStringLiteral("Esta despesa tem lançamentos e não pode ser excluída."), id};
        if (db.execCount(QStringLiteral("DELETE FROM DESPESAS WHERE ID = ?") + kComoLida,
                         QVariantList{id} + valoresComoLida(lida)) == 0)
            return recusaOutraMaquina(db, id);
        if (!gravar_auditoria(
                app, textoAuditoria("Exclusão da despesa ", codigo, linha.at(1).toString())))
            return {DesfechoDespesa::Falhou, QStringLiteral("a auditoria não pôde ser gravada."),
                    id};
        t.commit();
        return {DesfechoDespesa::Excluida, {}, id};
    } catch (const DbError& e) {
        return {DesfechoDespesa::Falhou, e.message(), id};
    }
}

} // namespace kv
