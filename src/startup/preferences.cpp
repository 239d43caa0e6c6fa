/*
 * Keeps one text value per routine and operator in the table PADRONIZACAO. The Database functions
 * do the work; the App overloads supply the main database and the current operator, and
 * ler_gravar_padronizacao exchanges its request and result through the padr_ fields of app.state.
 */
#include "startup/preferences.h"

#include "platform/db.h"
#include "startup/app.h"
#include "startup/utilities.h"

namespace kv {

// Can be run repeatedly. The index is not unique: it speeds up the lookups below, whose conditions
// use the same UPPER expressions, but does not itself prevent duplicates.
void criarEsquemaPadronizacao(Database& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS PADRONIZACAO (ROTINA TEXT, "
                           "OPERADOR TEXT, PADRAO TEXT)"));
    // Routine and operator are keys whatever their letter case.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS PADRONIZACAO_CHAVE "
                           "ON PADRONIZACAO (UPPER(ROTINA), UPPER(OPERADOR))"));
}

// `padrao` is returned only when there is no row; a stored blank reads as "0", and " 20 " as "20".
QString ler_padronizacao(Database& db, const QString& rotina, const QString& operador,
                         const QString& padrao) {
    QSqlQuery q = db.query(QStringLiteral("SELECT PADRAO FROM PADRONIZACAO WHERE "
                                          "UPPER(ROTINA) = UPPER(?) AND "
                                          "UPPER(OPERADOR) = UPPER(?) LIMIT 1"),
                           {rotina, operador});
    if (!proximaLinha(q)) return padrao;
    const QString valor = q.value(0).toString().trimmed();
    return valor.isEmpty() ? QStringLiteral("0") : valor;
}

// Inserts only when the update matched no row, which keeps one row per key; an update leaves the
// key's stored letter case alone.
void gravar_padronizacao(Database& db, const QString& rotina, const QString& operador,
                         const QString& valor) {
    Transaction t(db);
    if (db.execCount(QStringLiteral("UPDATE PADRONIZACAO SET PADRAO = ? WHERE "
                                    "UPPER(ROTINA) = UPPER(?) AND UPPER(OPERADOR) = UPPER(?)"),
                     {valor, rotina, operador}) == 0)
        db.exec(QStringLiteral("INSERT INTO PADRONIZACAO (ROTINA, OPERADOR, PADRAO) "
                               "VALUES (?, ?, ?)"),
                {rotina, operador, valor});
    t.commit();
}

// Reading may write: with `maximo` 100, a stored 150 is replaced by `padrao`, while 2.7 returns 2
// and stays stored. `padrao` itself is not checked against the range.
int ler_contagem_padronizacao(Database& db, const QString& rotina, const QString& operador,
                              int padrao, int maximo) {
    const double valor = valorNumerico(ler_padronizacao(db, rotina, operador, QString()));
    if (valor >= 1 && valor <= maximo) return static_cast<int>(valor);
    gravar_padronizacao(db, rotina, operador, QString::number(padrao));
    return padrao;
}

QString ler_padronizacao(App& app, const QString& rotina, const QString& padrao) {
    return ler_padronizacao(app.mercado(), rotina, app.state.nome_operador, padrao);
}

void gravar_padronizacao(App& app, const QString& rotina, const QString& valor) {
    gravar_padronizacao(app.mercado(), rotina, app.state.nome_operador, valor);
}

void ler_gravar_padronizacao(App& app) {
    RunState& s = app.state;
    if (s.padr_modo == 0) {
        try {
            s.padr_valor = ler_padronizacao(app, s.padr_rotina);
        } catch (const DbError&) {
            // Nothing is lost: the window shows its default, as for a key never stored.
            s.padr_valor.clear();
        }
    } else {
        try {
            gravar_padronizacao(app, s.padr_rotina, s.padr_valor);
        } catch (const DbError& e) {
            app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        }
    }
    // Applies after a write too: an empty value is stored as empty, then handed back as "0".
    if (s.padr_valor.isEmpty()) s.padr_valor = QStringLiteral("0");
}

} // namespace kv
