#include "labels/schema.h"

#include "labels/layouts_termica.h"
#include "platform/db.h"
#include "platform/files.h"

namespace kv {

void criarEsquemaTermica(Database& db) {
    Transaction t(db);
    for (const TabelaTermica tabela : {TabelaTermica::TSC, TabelaTermica::Datamax}) {
        // Field 0 and orientacao are numbers, the other fields texts; the key after them tells
        // which row is the first.
        const QStringList campos = colunasTermica(tabela);
        QStringList colunas;
        for (qsizetype i = 0; i < campos.size(); ++i) {
            const bool numero = i == 0 || i == campos.size() - 1;
            colunas << campos[i] + (numero ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"));
        }
        colunas << QStringLiteral("ID INTEGER PRIMARY KEY");
        for (const CopiaTermica copia : {CopiaTermica::EmUso, CopiaTermica::Padrao}) {
            const QString nome = tabelaTermica(tabela, copia);
            db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                        .arg(nome, colunas.join(QStringLiteral(", "))));
            if (!db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(nome)).isValid())
                gravarLayout(db, tabela, layoutDeFabrica(tabela), copia);
        }
    }
    t.commit();
}

bool abrirTermica(Database& db, const Paths& paths, QString* erro) {
    if (!db.openShared(paths.data(QString::fromLatin1(kArquivoTermica)), Database::Open::Create)) {
        if (erro) *erro = db.lastError();
        return false;
    }
    try {
        criarEsquemaTermica(db);
    } catch (const DbError& e) {
        if (erro) *erro = e.message();
        db.close();
        return false;
    }
    return true;
}

} // namespace kv
