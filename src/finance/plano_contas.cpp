/*
 * Saves and deactivates accounts and sub-accounts through two generic operations that take the
 * table, its key and its extra columns as data. A save finds the row, compares it with what the
 * window read, and then inserts, updates or revives it; refusals come back as a Desfecho. The
 * saving and deleting functions of `plano` supply the table, the audit text and, for accounts, a
 * callback that carries the active state over to the sub-accounts in the same transaction.
 */
#include "finance/plano_contas.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <QSqlQuery>

namespace kv {
namespace registros {

namespace {

// A stored value as the window read it: numbers by number (a NULL read as 0), texts as text.
bool mesmoValorRegistro(const QVariant& guardado, const QVariant& lido) {
    // The type of the value read decides: text is compared as text, anything else as an integer,
    // where a stored NULL converts to 0.
    return lido.typeId() == QMetaType::QString ? guardado.toString() == lido.toString()
                                               : guardado.toLongLong() == lido.toLongLong();
}

// The save rule inside the caller's transaction; `d` is the description as stored.
Resultado gravarNaTransacao(Database& db, const Tabela& r, const QString& d,
                            const QVariantList& valores, std::optional<qint64> editando,
                            const std::function<void(qint64)>& aoReativar,
                            const std::optional<Lida>& lida) {
    // Table and column names can't be bound as parameters, so they are quoted into the SQL text;
    // the values are bound.
    const QString tabela = quoteIdentifier(r.tabela);
    const QString chave = quoteIdentifier(r.chave);
    QString lidas;
    for (const QString& c : r.colunas)
        lidas += QStringLiteral(", ") + quoteIdentifier(c);

    // The row worked on: the edited one, or the one that already has the description.
    QSqlQuery linha =
        editando ? db.query(QStringLiteral("SELECT %1, INATIVO, DESCRICAO%3 FROM %2 WHERE %1 = ?")
                                .arg(chave, tabela, lidas),
                            {*editando})
                 : db.query(QStringLiteral("SELECT %1, INATIVO FROM %2 WHERE DESCRICAO = ?")
                                .arg(chave, tabela),
                            {d});
    // For an edit, no row means its target is gone; for a new row, it means the description is
    // free.
    if (!proximaLinha(linha)) {
        if (editando) return {Desfecho::NaoAchado, *editando};
        // Each piece starts with a comma because DESCRICAO comes first: TIPO alone gives
        // (DESCRICAO, TIPO) VALUES (?, ?). `valores` must follow the order of `r.colunas`.
        QString colunas, marcas;
        for (const QString& c : r.colunas) {
            colunas += QStringLiteral(", ") + quoteIdentifier(c);
            marcas += QStringLiteral(", ?");
        }
        QSqlQuery novo =
            db.query(QStringLiteral("INSERT INTO %1 (DESCRICAO%2) VALUES (?%3) RETURNING %4")
                         .arg(tabela, colunas, marcas, chave),
                     QVariantList{d} + valores);
        if (!proximaLinha(novo))
            throw DbError(QStringLiteral("A linha nova não recebeu uma chave."));
        const qint64 codigo = novo.value(0).toLongLong();
        novo.finish();
        return {Desfecho::Inserido, codigo};
    }
    const qint64 codigo = linha.value(0).toLongLong();
    const bool inativo = linha.value(1).toLongLong() != 0;
    // An edited row deleted since it was read stays deleted; one changed is not written over.
    if (editando && inativo) return {Desfecho::NaoAchado, codigo};
    // Descriptions compare without the blanks around them, as the lists show them.
    if (editando && lida) {
        // The edit query returns the key at 0, INATIVO at 1, DESCRICAO at 2 and the extra columns
        // from 3 on.
        bool igual = linha.value(2).toString().trimmed() == lida->descricao.trimmed();
        for (int i = 0; igual && i < r.colunas.size(); ++i)
            igual = mesmoValorRegistro(linha.value(3 + i), lida->valores.value(i));
        if (!igual) return {Desfecho::Desatualizado, codigo};
    }
    // A row saved as it stands keeps its text as stored (its blanks and letter case).
    if (editando && !inativo) {
        // Now the row is compared with what is to be saved. A stored " Aluguel " matches
        // "ALUGUEL", so the UPDATE is skipped; the outcome is still Alterado, and the caller
        // audits it.
        bool igual = linha.value(2).toString().trimmed().toUpper() == d;
        for (int i = 0; igual && i < r.colunas.size(); ++i)
            igual = mesmoValorRegistro(linha.value(3 + i), valores.value(i));
        if (igual) return {Desfecho::Alterado, codigo};
    }
    linha.finish();
    if (editando) {
        // A description names one row, active or not.
        if (db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE DESCRICAO = ? AND %1 <> ?")
                          .arg(chave, tabela),
                      {d, codigo})
                .isValid())
            return {Desfecho::Duplicado, codigo};
    } else if (!inativo) {
        // A new row matching an active one is refused; an inactive match goes on to the UPDATE,
        // which revives it.
        return {Desfecho::Duplicado, codigo};
    }
    QString atribuicoes;
    for (const QString& c : r.colunas)
        atribuicoes += QStringLiteral(", %1 = ?").arg(quoteIdentifier(c));
    db.exec(QStringLiteral("UPDATE %1 SET INATIVO = 0, DESCRICAO = ?%2 WHERE %3 = ?")
                .arg(tabela, atribuicoes, chave),
            QVariantList{d} + valores + QVariantList{codigo});
    // An edit of an inactive row has already returned, so `inativo` here means that a new save
    // matched an inactive row.
    if (!inativo) return {Desfecho::Alterado, codigo};
    if (aoReativar) aoReativar(codigo);
    return {Desfecho::Reativado, codigo};
}

} // namespace

bool podeAlterar(const App& app) {
    return app.state.nivel_operador != 0;
}

Resultado gravar(App& app, const Tabela& r, const QString& descricao, const QVariantList& valores,
                 std::optional<qint64> editando,
                 const std::function<QString(const QString&)>& auditoria,
                 const std::function<void(qint64)>& aoReativar, const std::optional<Lida>& lida) {
    if (!podeAlterar(app)) return {Desfecho::SemDireito};
    // Normalised once: " aluguel " is searched, stored and audited as "ALUGUEL".
    const QString d = descricao.trimmed().toUpper();
    if (d.isEmpty()) return {Desfecho::Vazio};
    Database& db = app.financeiro();
    // The write lock taken at once: no other copy stores the description between the check
    // and the write.
    Transaction t(db);
    const Resultado feito = gravarNaTransacao(db, r, d, valores, editando, aoReativar, lida);
    // These outcomes return before the audit and the commit, so they leave no record of a save.
    if (feito.desfecho == Desfecho::Duplicado || feito.desfecho == Desfecho::NaoAchado ||
        feito.desfecho == Desfecho::Desatualizado)
        return feito;
    // The audit file cannot join the transaction: it is written just before the commit.
    gravar_auditoria(app, auditoria(d));
    t.commit();
    return feito;
}

Resultado desativar(App& app, const Tabela& r, qint64 codigo, const QString& auditoria,
                    const std::function<void(qint64)>& depois, const QString& lida) {
    if (!podeAlterar(app)) return {Desfecho::SemDireito};
    Database& db = app.financeiro();
    Transaction t(db);
    // INATIVO = 0 makes a second deletion match nothing, so it ends as NaoAchado without running
    // `depois` or the audit.
    QString sql = QStringLiteral("UPDATE %1 SET INATIVO = 1 WHERE %2 = ? AND INATIVO = 0")
                      .arg(quoteIdentifier(r.tabela), quoteIdentifier(r.chave));
    QVariantList valores{codigo};
    // The description must equal the stored text, with no trimming; an empty `lida` leaves the
    // check out. Its value follows the key, as its placeholder does.
    if (!lida.isEmpty()) {
        sql += QStringLiteral(" AND DESCRICAO = ?");
        valores << lida;
    }
    // One statement changes the row and returns its description for the audit text; no row
    // returned means nothing was deactivated.
    QSqlQuery q = db.query(sql + QStringLiteral(" RETURNING DESCRICAO"), valores);
    if (!proximaLinha(q)) return {Desfecho::NaoAchado, codigo};
    const QString descricao = q.value(0).toString();
    q.finish();
    if (depois) depois(codigo);
    gravar_auditoria(app, auditoria + descricao);
    t.commit();
    return {Desfecho::Excluido, codigo};
}

} // namespace registros

namespace plano {

using registros::Desfecho;

namespace {

// The single extra column fixes the shape of `valores` and of Lida: one value, the type here and
// the parent account in kSub.
const registros::Tabela kPlano{
    QStringLiteral("PLANO_CONTAS"), QStringLiteral("CODIGO"), {QStringLiteral("TIPO")}};
const registros::Tabela kSub{
    QStringLiteral("SUB_CONTAS"), QStringLiteral("CODIGO"), {QStringLiteral("PLANO_CONTAS")}};

// The sub-accounts of an account follow it out and back, those deleted one by one too.
std::function<void(qint64)> subContasDoPlano(Database& db, int inativo) {
    // `db` is captured by reference, so it must outlive the callback.
    return [&db, inativo](qint64 plano) {
        db.exec(QStringLiteral("UPDATE SUB_CONTAS SET INATIVO = ? WHERE PLANO_CONTAS = ?"),
                {inativo, plano});
    };
}

std::function<QString(const QString&)> com(const QString& acao) {
    return [acao](const QString& d) { return acao + d; };
}

} // namespace

// CODIGO settles ties, so accounts whose descriptions sort alike keep a fixed order.
std::vector<Conta> contas(Database& financeiro) {
    std::vector<Conta> lista;
    QSqlQuery q =
        financeiro.query(QStringLiteral("SELECT CODIGO, DESCRICAO, TIPO FROM PLANO_CONTAS "
                                        "WHERE INATIVO = 0 ORDER BY ") +
                         ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", CODIGO"));
    while (proximaLinha(q))
        lista.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toInt()});
    return lista;
}

std::vector<SubConta> subContas(Database& financeiro, qint64 plano) {
    std::vector<SubConta> lista;
    QSqlQuery q =
        financeiro.query(QStringLiteral("SELECT CODIGO, DESCRICAO, PLANO_CONTAS FROM SUB_CONTAS "
                                        "WHERE INATIVO = 0 AND PLANO_CONTAS = ? ORDER BY ") +
                             ordemTexto(QStringLiteral("DESCRICAO")) + QStringLiteral(", CODIGO"),
                         {plano});
    while (proximaLinha(q))
        lista.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong()});
    return lista;
}

Resultado gravar(App& app, const QString& descricao, int tipo,
                 const std::optional<Conta>& editando) {
    // The callback runs when an inactive account comes back and sets its sub-accounts active; an
    // ordinary edit leaves them alone. The type read is passed too, so a type changed meanwhile
    // gives Desatualizado.
    return registros::gravar(
        app, kPlano, descricao, {tipo},
        editando ? std::optional<qint64>(editando->codigo) : std::nullopt,
        com(QStringLiteral("Gravou o plano de contas ")), subContasDoPlano(app.financeiro(), 0),
        editando ? std::optional<registros::Lida>({editando->descricao, {editando->tipo}})
                 : std::nullopt);
}

Resultado excluir(App& app, qint64 codigo, const QString& lida) {
    // The 1 marks the sub-accounts inactive in the transaction that deactivates their account.
    return registros::desativar(app, kPlano, codigo, QStringLiteral("Excluiu o plano de contas "),
                                subContasDoPlano(app.financeiro(), 1), lida);
}

Resultado gravarSub(App& app, const QString& descricao, qint64 plano,
                    const std::optional<SubConta>& editando) {
    // No callback is needed for a sub-account. A revived one moves under `plano`, because the
    // UPDATE writes PLANO_CONTAS together with INATIVO.
    return registros::gravar(
        app, kSub, descricao, {plano},
        editando ? std::optional<qint64>(editando->codigo) : std::nullopt,
        com(QStringLiteral("Gravou a sub conta ")), {},
        editando ? std::optional<registros::Lida>({editando->descricao, {editando->plano_contas}})
                 : std::nullopt);
}

Resultado excluirSub(App& app, qint64 codigo, const QString& lida) {
    return registros::desativar(app, kSub, codigo, QStringLiteral("Excluiu a sub conta "), {},
                                lida);
}

} // namespace plano
} // namespace kv
