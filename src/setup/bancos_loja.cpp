#include "setup/bancos_loja.h"

#include "platform/db.h"
#include "product/schema.h"
#include "startup/journal.h"
#include "startup/schema.h"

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
    if (admin.openServer(servidor, QStringLiteral("public"), pastaDados)) return true;
    if (erro)
        *erro = QStringLiteral("Não foi possível abrir o servidor: %1").arg(admin.lastError());
    return false;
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
