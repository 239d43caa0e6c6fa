/*
 * Opens the finance store and then the customer store, each created with its schema when needed;
 * if the first fails, the second is not tried.
 */
#include "finance/bancos.h"

#include "finance/schema.h"
#include "platform/indice_unico.h"
#include "startup/app.h"

namespace kv {

namespace {

bool abrir(App& app, Database& db, const char* arquivo, void (*criar)(Database&)) {
    if (db.isOpen()) return true;
    try {
        if (!db.openShared(app.paths().data(QString::fromLatin1(arquivo)), Database::Open::Create))
            throw DbError(db.lastError());
        criar(db);
        // Repeated entries only bring a warning: the store stays open and counts as opened.
        if (const QString aviso = avisoRepeticoes(db.path()); !aviso.isEmpty())
            app.dialogs().warning(aviso, QString::fromLatin1(kTituloTorvaleQX));
        return true;
    } catch (const DbError& e) {
        // A handle left open after a schema error would pass the isOpen() test on the next call.
        db.close();
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                               QString::fromLatin1(kTituloTorvaleQX));
        return false;
    }
}

} // namespace

bool abrirBancosFinanceiro(App& app) {
    return abrir(app, app.financeiro(), kArquivoFinanceiro, criarEsquemaFinanceiro) &&
           abrir(app, app.clientes(), kArquivoClientes, criarEsquemaClientes);
}

} // namespace kv
