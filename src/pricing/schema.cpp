#include "pricing/schema.h"

#include "platform/db.h"
#include "platform/files.h"

namespace kv {

void criarEsquemaPrecos(Database& db) {
    // The margin report costs exits by their unit cost, which older stores' exits lack.
    if (db.tableExists(QStringLiteral("SAIDAS")) &&
        !db.columnExists(QStringLiteral("SAIDAS"), QStringLiteral("custo")))
        db.addColumn(QStringLiteral("SAIDAS"), QStringLiteral("custo"), QStringLiteral("INTEGER"));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tvendas (data TEXT, Valor INTEGER)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tvendas_data ON tvendas (data)"));
}

void criarEsquemaArredonda(Database& db) {
    // SEQUENCIA keys the rule: the window edits and deletes rules by it.
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ARREDONDAMENTO "
                           "(SEQUENCIA INTEGER PRIMARY KEY, TEM TEXT, SERA TEXT)"));
}

bool abrirArredonda(Database& db, const Paths& paths, QString* erro) {
    return abrirCriando(db, paths.data(QString::fromLatin1(kArquivoArredonda)),
                        criarEsquemaArredonda, erro);
}

} // namespace kv
