#include "setup/bancos_loja.h"

#include "platform/db.h"

#include "analysis/schema.h"
#include "finance/schema.h"
#include "invoices/dfe.h"
#include "invoices/schema.h"
#include "labels/schema.h"
#include "pos/schema.h"
#include "pos/troca_externa.h"
#include "pricing/schema.h"
#include "product/schema.h"
#include "registers/schema.h"
#include "startup/journal.h"
#include "startup/schema.h"
#include "startup/startup.h"
#include "stock/schema.h"

namespace kv {

namespace {

constexpr void (*kEsquemasMercado[])(Database&) = {
    criarEsquemaRegistros,      criarEsquemaNotas,           criarEsquemaEtiquetas,
    criarEsquemaEstoque,        criarEsquemaAnalise,         criarEsquemaPrecos,
    criarEsquemaChequesPessoal, criarEsquemaFinancasAntigas, criarTabelaCuponsCancelados,
    criarEsquemaTrocaExterna};

void criarEsquemaPrincipal(Database& db) {
    criarEsquemaMercado(db);
    criarEsquemaProdutos(db);
    for (void (*criar)(Database&) : kEsquemasMercado)
        criar(db);
    if (const ResultadoAtualizacao r = atualizarEsquema(db); !r.falha.isEmpty())
        throw DbError(r.falha);
}

constexpr BancoCompartilhado kBancos[] = {
    {"MERCADO.mdb", criarEsquemaPrincipal},
    {"CFGTVL20.MDB", criarEsquemaConfiguracao},
    {"PROD_MOVIMENTACAO.MDB", criarEsquemaMovimentacao},
    {kArquivoDfe, criarEsquemaDfe},
    {kArquivoFinanceiro, criarEsquemaFinanceiro},
    {kArquivoClientes, criarEsquemaClientes},
    {kArquivoCheque, criarEsquemaCheque},
    {kArquivoTermica, criarEsquemaTermica},
    {kArquivoPimaco, criarEsquemaPimaco},
    {kArquivoArredonda, criarEsquemaArredonda},
};

} // namespace

std::span<void (*const)(Database& db)> esquemasMercado() {
    return kEsquemasMercado;
}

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
    // The searches by the start of a description would miss products on a database that sorts
    // by a language.
    const bool porCodigo = admin.ordenaPorCodigo();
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

} // namespace kv
