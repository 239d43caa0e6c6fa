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
    return abrirCriando(db, paths.data(QString::fromLatin1(kArquivoTermica)), criarEsquemaTermica,
                        erro);
}

void criarEsquemaEtiquetas(Database& db) {
    Transaction t(db);
    if (db.tableExists(QStringLiteral("creport")) &&
        !db.columnExists(QStringLiteral("creport"), QStringLiteral("TRABALHO")))
        db.exec(QStringLiteral("DROP TABLE creport"));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS creport (CAMPO1 TEXT, CAMPO2 TEXT, "
                           "CAMPO3 TEXT, CAMPO4 TEXT, CAMPO5 TEXT, CAMPO6 TEXT, "
                           "ID INTEGER PRIMARY KEY, TRABALHO TEXT)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS creport_TRABALHO ON creport (TRABALHO)"));
    db.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS CARTAZ (CONTORNO TEXT, TITULO TEXT, FONTETITULO TEXT, "
        "TAMANHOFONTETITULO REAL, CORTITULO TEXT, ITALICOTITULO TEXT, NEGRITOTITULO TEXT, "
        "SUBLINHATITULO TEXT, FONTECORPO TEXT, TAMANHOFONTECORPO REAL, CORCORPO TEXT, "
        "ITALICOCORPO TEXT, NEGRITOCORPO TEXT, SUBLINHACORPO TEXT, FONTEPRECO TEXT, "
        "TAMANHOFONTEPRECO REAL, CORPRECO TEXT, ITALICOPRECO TEXT, NEGRITOPRECO TEXT, "
        "SUBLINHAPRECO TEXT, COMCODIGOCARTAZ2 TEXT)"));
    t.commit();
}

void criarEsquemaPimaco(Database& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS pimaco (indice INTEGER, COD_BARRAS TEXT, "
                           "DESCRICAO TEXT, PRECO TEXT, imagem BLOB, ID INTEGER PRIMARY KEY, "
                           "TRABALHO TEXT)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS pimaco_TRABALHO ON pimaco (TRABALHO)"));
}

bool abrirPimaco(Database& db, const Paths& paths, QString* erro) {
    return abrirCriando(db, paths.data(QString::fromLatin1(kArquivoPimaco)), criarEsquemaPimaco,
                        erro);
}

} // namespace kv
