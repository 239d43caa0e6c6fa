/*
 * Builds month files of checkout events for tests. A test fills a list of plain rows, and the
 * writer opens or creates the file, prepares the LOGS table and inserts the rows through one
 * prepared statement inside one transaction. A file that cannot be opened ends the call with an
 * exception carrying the database's own error.
 */
#pragma once

#include "analysis/schema.h"
#include "platform/db.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <stdexcept>

namespace kv::test {

// One checkout event of a hand-made month file.
struct LinhaLog {
    int maquina = 1;
    // Left unset this is an invalid date, which toString turns into an empty text.
    QDate data;
    QString hora = QStringLiteral("10:00:00");
    int operacao = 62;
    QString codigo;
    Money preco; // PRECOVENDA
    double quantidade{};
    Money total;
    Money recebido; // VALORRECEBIDO
    Money custo;    // PRECOCOMPRA
    QString grupo;
    QString descricao;
    int cupom = 0;
    QString ok;
    QString fornecedor;
    QString unidade;
};

// Writes (or adds to) the month file `caminho` with these rows, in order (ID follows it).
inline void gravarLogs(const QString& caminho, const QList<LinhaLog>& linhas) {
    Database mes;
    if (!mes.open(caminho, Database::Open::Create))
        throw std::runtime_error(mes.lastError().toStdString());
    criarTabelaLogs(mes);
    Transaction t(mes);
    QSqlQuery q = mes.prepare(QStringLiteral(
        "INSERT INTO LOGS (MAQUINA, DATA, HORA, COD_PRODUTO, DESCRICAO, UNIDADE, FORNECEDOR, "
        "GRUPO, PRECOCOMPRA, PRECOVENDA, QUANTIDADE, TOTAL, VALORRECEBIDO, CODIGODAOPERACAO, "
        "numerodocupom, OK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The placeholders are bound by position, so the values must stand in the order of the column
    // list, not of the struct: index 8 is the cost (PRECOCOMPRA) and index 9 the sale price
    // (PRECOVENDA), though the struct declares them the other way round.
    for (const LinhaLog& l : linhas) {
        const QVariantList valores{l.maquina,
                                   l.data.toString(Qt::ISODate),
                                   l.hora,
                                   l.codigo,
                                   l.descricao,
                                   l.unidade,
                                   l.fornecedor,
                                   l.grupo,
                                   l.custo.toDb(),
                                   l.preco.toDb(),
                                   l.quantidade,
                                   l.total.toDb(),
                                   l.recebido.toDb(),
                                   l.operacao,
                                   l.cupom,
                                   l.ok};
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores.at(i));
        runPrepared(q);
    }
    t.commit();
}

} // namespace kv::test
