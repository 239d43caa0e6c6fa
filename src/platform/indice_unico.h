#pragma once

#include <QString>
#include <QStringList>

namespace kv {

class Database;

// A unique index that a store made by an older version may already break: rows repeating the
// key were accepted before the index existed.
struct IndiceUnico {
    QString nome;
    QString tabela;
    QString colunas; // columns or expressions, as CREATE INDEX takes them
    // What the index keeps one of, for the report ("Um fornecedor por CNPJ").
    QString regra;
    // The rows the index covers (a partial index); empty for every row.
    QString condicao{};
};

// Makes the index unless it exists. When the rows already repeat a key the index is not made
// and nothing is deleted: the repeats are logged and kept for avisoRepeticoes, a plain
// index stands in, and the unique one is tried again at the next start. Throws DbError as
// Database::exec does.
void criarIndiceUnico(Database& db, const IndiceUnico& indice);

// The repeats found since the last call, for the operator, as the warning that names them and
// `banco`; empty when there were none. The list is emptied.
QString avisoRepeticoes(const QString& banco);

} // namespace kv
