#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kv {

class Database;

// The condition that lets an UPDATE touch its row only while `coluna` still holds `lido`, the
// value read from it earlier in the same transaction (a null one too): a write of another
// machine in between leaves the row untouched, which the caller takes for a conflict. The same
// text on both engines (neither shares a null-safe equality with the other).
inline QString condicaoAindaIgual(const QString& coluna, const QVariant& lido,
                                  QVariantList& params) {
    if (lido.isNull()) return QStringLiteral(" AND %1 IS NULL").arg(coluna);
    params << lido;
    return QStringLiteral(" AND %1 = ?").arg(coluna);
}

// Holds the product's row for the rest of the transaction while `coluna` still holds `lido`,
// read from it earlier in the same transaction: false when another machine wrote it in between
// or deleted the product. (A file's transaction holds the write lock from its start; a read on
// the server locks nothing.) Throws DbError.
bool produtoAindaIgual(Database& db, const QString& codigo, const QString& coluna,
                       const QVariant& lido);

// A save refused because the product it writes was deleted meanwhile; `produto` names it (its
// code, and its description when the window has it).
inline QString mensagemProdutoExcluido(const QString& produto) {
    return QStringLiteral("O produto %1 foi excluído do cadastro. Nada foi gravado.").arg(produto);
}

} // namespace kv
