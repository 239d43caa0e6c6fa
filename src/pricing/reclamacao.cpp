/*
 * Reads the notes of a period from a local table and deletes a single one, provided it is still
 * the note that was listed. DATA is kept as ISO text, whose alphabetical order is also the order
 * of time, which the period's bounds and the sorting rely on.
 */
#include "pricing/reclamacao.h"

#include "platform/db.h"
#include "platform/files.h"

#include <QSqlQuery>

namespace kv {

QString caminhoReclamacao(const Paths& paths) {
    return paths.data(QString::fromLatin1(kArquivoReclamacao));
}

void criarTabelaReclamacao(Database& db) {
    // Table and index are committed together, so a failure leaves neither half made. Both
    // statements accept what already exists, and a repeated call changes nothing.
    Transaction t(db);
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS RECLAMACAO (INDICE INTEGER PRIMARY KEY, "
                           "DATA TEXT, CAIXA INTEGER, OPERADOR TEXT, PRODUTO TEXT)"));
    db.exec(
        QStringLiteral("CREATE INDEX IF NOT EXISTS RECLAMACAO_DATA ON RECLAMACAO (DATA, INDICE)"));
    t.commit();
}

std::vector<Reclamacao> listarReclamacoes(Database& db, const QDate& de, const QDate& ate) {
    // Up to the day after the end, so that a note stamped with its time still counts.
    QSqlQuery q =
        db.query(QStringLiteral("SELECT INDICE, DATA, CAIXA, OPERADOR, PRODUTO FROM RECLAMACAO "
                                "WHERE DATA >= ? AND DATA < ? ORDER BY DATA, INDICE"),
                 {de.toString(Qt::ISODate), ate.addDays(1).toString(Qt::ISODate)});
    std::vector<Reclamacao> notas;
    while (proximaLinha(q)) {
        Reclamacao r;
        r.indice = q.value(0).toLongLong();
        r.dataGuardada = q.value(1).toString();
        // Only the day is parsed; the stored text is kept beside it because the deletion compares
        // DATA in full.
        r.data = QDate::fromString(r.dataGuardada.left(10), Qt::ISODate);
        r.caixa = q.value(2).toLongLong();
        r.operador = q.value(3).toString();
        r.produto = q.value(4).toString();
        notas.push_back(std::move(r));
    }
    return notas;
}

// INDICE is the primary key, so at most one row goes and the result is 0 or 1. The other columns
// confirm that the number still belongs to the listed note.
int excluirReclamacao(Database& db, const Reclamacao& listada) {
    Transaction t(db);
    const int excluidas = db.execCount(
        QStringLiteral("DELETE FROM RECLAMACAO WHERE INDICE = ? AND COALESCE(DATA, '') = ? AND "
                       "COALESCE(CAIXA, 0) = ? AND COALESCE(OPERADOR, '') = ? AND "
                       "COALESCE(PRODUTO, '') = ?"),
        {listada.indice, listada.dataGuardada, listada.caixa, listada.operador, listada.produto});
    t.commit();
    return excluidas;
}

} // namespace kv
