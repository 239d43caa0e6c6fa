#include "setup/bancos_loja.h"

#include "platform/db.h"

#include "product/schema.h"
#include "startup/journal.h"
#include "startup/schema.h"
#include <QSqlQuery>

namespace kv {

namespace {

void criarEsquemaPrincipal(Database& db) {
    criarEsquemaMercado(db);
    criarEsquemaProdutos(db);
}

constexpr BancoCompartilhado kBancos[] = {
    {"MERCADO.mdb", criarEsquemaPrincipal},
    {"CFGTVL20.MDB", criarEsquemaConfiguracao},
    {"PROD_MOVIMENTACAO.MDB", criarEsquemaMovimentacao},
};

} // namespace

std::span<const BancoCompartilhado> bancosCompartilhados() {
    return kBancos;
}

bool abrirServidor(Database& admin, const ServidorBanco& servidor, const QString& pastaDados,
                   QString* erro) {
    if (!admin.openServer(servidor, QStringLiteral("public"), pastaDados)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o servidor: %1").arg(admin.lastError());
        return false;
    }
    // The searches by the start of a description read a range of texts in code-point order,
    // the order of the one-machine files; a database that sorts by a language would miss some.
    QSqlQuery ordem =
        admin.query(QStringLiteral("SELECT datlocprovider, datcollate FROM pg_database "
                                   "WHERE datname = current_database()"));
    const bool porCodigo = ordem.next() && ordem.value(0).toString() == QLatin1String("c") &&
                           (ordem.value(1).toString() == QLatin1String("C") ||
                            ordem.value(1).toString() == QLatin1String("POSIX") ||
                            ordem.value(1).toString().startsWith(QLatin1String("C.")));
    if (!porCodigo) {
        if (erro)
            *erro = QStringLiteral("O banco %1 do servidor ordena os textos por uma língua: crie-o "
                                   "com createdb --locale=C.UTF-8 --template=template0 (veja "
                                   "\"Several machines\" no README).")
                        .arg(servidor.banco);
        admin.close();
        return false;
    }
    return true;
}

bool esquemaExiste(Database& admin, const QString& caminho) {
    return admin
               .scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = ?"),
                       {esquemaDoArquivo(caminho)})
               .toInt() > 0;
}

void apagarEsquema(Database& admin, const QString& caminho) {
    admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE")
                   .arg(quoteIdentifier(esquemaDoArquivo(caminho))));
}

} // namespace kv
