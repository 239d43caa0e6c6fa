/*
 * Checks and adds columns one by one, opening no transaction around the list.
 */
#include "platform/colunas_esquema.h"

#include "platform/db.h"

namespace kv {

void adicionarColunasQueFaltam(Database& db, std::span<const ColunaEsquema> colunas) {
    for (const ColunaEsquema& c : colunas) {
        const QString tabela = QString::fromLatin1(c.tabela);
        const QString nome = QString::fromLatin1(c.nome);
        // Looked up first because under EnsaioEsquema even a redundant ALTER TABLE counts as a
        // write.
        if (!db.columnExists(tabela, nome)) db.addColumn(tabela, nome, QString::fromLatin1(c.tipo));
    }
}

} // namespace kv
