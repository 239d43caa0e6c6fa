/*
 * Runs a caller's writes to the main database inside one transaction, committed only when the
 * callback returns normally; a DbError becomes false with a message, while other exceptions pass
 * through.
 */
#include "setup/gravacao_demo.h"

#include "platform/db.h"
#include "platform/files.h"

namespace kv {

bool gravarNaLojaDemo(const Paths& paths, QString* erro,
                      const std::function<void(Database&)>& gravar) {
    Database db;
    if (!db.openShared(paths.data(QStringLiteral("MERCADO.mdb")))) {
        if (erro) *erro = db.lastError();
        return false;
    }
    try {
        Transaction t(db);
        gravar(db);
        t.commit();
    } catch (const DbError& e) {
        if (erro) *erro = QStringLiteral("Ocorreu o erro: ") + e.message();
        return false;
    }
    return true;
}

} // namespace kv
