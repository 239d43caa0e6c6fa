#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace kv {

class Database;

// Bulk writes of a known number of rows, many rows to a statement: on the server each statement
// is a round trip, dearer than the rows it carries. Values are bound straight into the statement
// of their batch; the last batch, when shorter, gets a statement of its own size. Throws
// DbError.
class InsercaoEmLotes {
public:
    // `inicio` is "INSERT INTO T (A, B...) VALUES ", `linha` one row's "(?, ?...)" with
    // `valores` marks; `linhas` rows will come. `fim` follows the rows: the ")" of a
    // "... WHERE K IN (" whose rows are "?", or ") AS V WHERE ..." of an
    // "UPDATE T SET ... FROM (VALUES ", whose columns are column1, column2... on both engines
    // (cast each mark: the server types a bare one as text).
    InsercaoEmLotes(Database& db, QString inicio, QString linha, int valores, qint64 linhas,
                    QString fim = {});

    // The next value of the row being written; a row ends with its last mark.
    void valor(const QVariant& valor);
    void adicionar(std::initializer_list<QVariant> linha) {
        for (const QVariant& v : linha)
            valor(v);
    }

private:
    void preparar();

    Database& db_;
    QString inicio_;
    QString linha_;
    QString fim_;
    int valores_;
    int linhasPorLote_;
    qint64 restantes_;
    int linhasDoLote_ = 0;
    int posicao_ = 0;
    QSqlQuery statement_;
};

} // namespace kv
