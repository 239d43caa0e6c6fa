/*
 * Reads and replaces the list of quotation models, tells which one is in use, and reads the saved
 * product lines of a model. The models are stored as a whole, numbered by their place in the list,
 * and lerModelos serves the windows, the conflict check of gravarModelos and cotacaoAtual alike.
 * Two small text rules for supplier names and product codes complete it.
 */
#include "pricing/cotacao.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace kv {

QList<ModeloCotacao> lerModelos(Database& db) {
    QList<ModeloCotacao> modelos;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT NOME_DA_COTACAO, USANDO FROM COTACOES ORDER BY ORDEM"));
    while (proximaLinha(q)) {
        bool numero = false;
        // USANDO is read as text: empty, non-numeric or zero means not in use.
        const double usando = q.value(1).toString().trimmed().toDouble(&numero);
        modelos.push_back({q.value(0).toString(), numero && usando != 0});
    }
    return modelos;
}

bool gravarModelos(Database& db, const QList<ModeloCotacao>& modelos,
                   const std::optional<QList<ModeloCotacao>>& lidos) {
    Transaction t(db);
    // Compared inside the transaction and before the delete; this return leaves without a commit.
    if (lidos && lerModelos(db) != *lidos) return false;
    db.exec(QStringLiteral("DELETE FROM COTACOES"));
    bool emUso = false;
    int ordem = 0;
    for (const ModeloCotacao& m : modelos) {
        if (m.nome.trimmed().isEmpty()) break;
        // The first tick wins: ticks 0, 1, 1 are stored as 0, 1, 0.
        const bool usando = m.usando && !emUso;
        emUso = emUso || usando;
        db.exec(QStringLiteral("INSERT INTO COTACOES (ORDEM, NOME_DA_COTACAO, USANDO) "
                               "VALUES (?, ?, ?)"),
                {++ordem, m.nome, usando ? QStringLiteral("1") : QStringLiteral("0")});
    }
    t.commit();
    return true;
}

QString cotacaoAtual(Database& db) {
    for (const ModeloCotacao& m : lerModelos(db))
        if (m.usando) return m.nome.trimmed();
    return {};
}

QList<LinhaCotacao> lerLinhasCotacao(Database& db, const QString& modelo) {
    QList<LinhaCotacao> linhas;
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, PRODUTO, ULTIMOPRECO, ULTIMADATA "
                                          "FROM COTACAOPROD WHERE MODELO = ? ORDER BY LINHA"),
                           {modelo});
    while (proximaLinha(q)) {
        LinhaCotacao l;
        l.codigo = q.value(0).toString().trimmed();
        l.produto = q.value(1).toString();
        if (!q.value(2).isNull()) l.ultimoPreco = Money::fromDb(q.value(2));
        // A text that is no ISO date gives a null date, the "no date" of the line.
        l.ultimaData = QDate::fromString(q.value(3).toString(), Qt::ISODate);
        linhas.push_back(l);
    }
    return linhas;
}

QString fornecedorCotacao(const QString& fantasia) {
    // Cut first, trimmed after, so a space left at the cut goes too.
    return fantasia.left(50).trimmed();
}

QString codigoProdutoDaLinha(const QString& codigo) {
    const QString c = codigo.trimmed();
    return c.size() == 13 ? c.left(12) : QString();
}

} // namespace kv
