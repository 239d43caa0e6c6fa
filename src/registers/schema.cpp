#include "registers/schema.h"

#include "platform/colunas_esquema.h"
#include "platform/db.h"
#include "platform/indice_unico.h"
#include "registers/fornecedores.h"

namespace kv {

namespace {

// Every column of the register tables, for stores made before a table had it.
constexpr ColunaEsquema kColunasEsquema[] = {
    {"GRUPOS", "CODIGO", "INTEGER"},         {"GRUPOS", "DESCRICAO", "TEXT"},
    {"GRUPOS", "PERCENTUALLUCRO", "REAL"},   {"FORNECEDORES", "RAZAOSOC", "TEXT"},
    {"FORNECEDORES", "FANTASIA", "TEXT"},    {"FORNECEDORES", "ENDERECO", "TEXT"},
    {"FORNECEDORES", "BAIRRO", "TEXT"},      {"FORNECEDORES", "CIDADE", "TEXT"},
    {"FORNECEDORES", "CEP", "TEXT"},         {"FORNECEDORES", "UF", "TEXT"},
    {"FORNECEDORES", "TELEFONE", "TEXT"},    {"FORNECEDORES", "FAX", "TEXT"},
    {"FORNECEDORES", "CONTATO", "TEXT"},     {"FORNECEDORES", "IE", "TEXT"},
    {"FORNECEDORES", "CGC", "TEXT"},         {"FORNECEDORES", "STATUS", "INTEGER"},
    {"FORNECEDORES", "OBS", "TEXT"},         {"FORNECEDORES", "NUMERO", "TEXT"},
    {"FORNECEDORES", "COMPLEMENTO", "TEXT"}, {"FORNECEDORES", "EMAIL", "TEXT"},
    {"MOTIVOS", "SEQUENCIA", "INTEGER"},     {"SAZONALIDADE", "SEQUENCIA", "INTEGER"},
};

struct CodigoTributario {
    int crt;
    int codigo;
    const char* descricao;
};

// The codes a product can take: CSOSN under the Simples Nacional (regime 1), CST otherwise.
constexpr CodigoTributario kCodigos[] = {
    {1, 101, "Tributada pelo Simples Nacional com permissão de crédito"},
    {1, 102, "Tributada pelo Simples Nacional sem permissão de crédito"},
    {1, 103, "Isenção do ICMS no Simples Nacional para faixa de receita bruta"},
    {1, 201,
     "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por "
     "substituição tributária"},
    {1, 202,
     "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por "
     "substituição tributária"},
    {1, 203,
     "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do "
     "ICMS por substituição tributária"},
    {1, 300, "Imune"},
    {1, 400, "Não tributada pelo Simples Nacional"},
    {1, 500,
     "ICMS cobrado anteriormente por substituição tributária (substituído) ou por "
     "antecipação"},
    {1, 900, "Outros"},
    {3, 0, "Tributada integralmente"},
    {3, 10, "Tributada e com cobrança do ICMS por substituição tributária"},
    {3, 20, "Com redução de base de cálculo"},
    {3, 30, "Isenta ou não tributada e com cobrança do ICMS por substituição tributária"},
    {3, 40, "Isenta"},
    {3, 41, "Não tributada"},
    {3, 50, "Suspensão"},
    {3, 51, "Diferimento"},
    {3, 60, "ICMS cobrado anteriormente por substituição tributária"},
    {3, 70, "Com redução de base de cálculo e cobrança do ICMS por substituição tributária"},
    {3, 90, "Outras"},
};

} // namespace

void criarEsquemaRegistros(Database& db) {
    // PRODUTOS.GRUPO holds GRUPOS.DESCRICAO and PRODUTOS.FORNECEDOR holds FORNECEDORES.FANTASIA;
    // both are compared without regard to case, UPPER(col) against the typed text's case forms
    // (condicaoIgual), which their indexes serve.
    const char* const sql[] = {
        "CREATE TABLE IF NOT EXISTS GRUPOS (CODIGO INTEGER, DESCRICAO TEXT, "
        "PERCENTUALLUCRO REAL)",
        "CREATE INDEX IF NOT EXISTS GRUPOS_CODIGO ON GRUPOS (CODIGO)",
        "CREATE INDEX IF NOT EXISTS GRUPOS_DESCRICAO ON GRUPOS (UPPER(DESCRICAO))",
        "CREATE TABLE IF NOT EXISTS FORNECEDORES (CODIGO INTEGER, RAZAOSOC TEXT, "
        "FANTASIA TEXT, ENDERECO TEXT, BAIRRO TEXT, CIDADE TEXT, CEP TEXT, UF TEXT, "
        "TELEFONE TEXT, FAX TEXT, CONTATO TEXT, IE TEXT, CGC TEXT, STATUS INTEGER, OBS TEXT, "
        "NUMERO TEXT, COMPLEMENTO TEXT, EMAIL TEXT)",
        "CREATE INDEX IF NOT EXISTS FORNECEDORES_FANTASIA ON FORNECEDORES (UPPER(FANTASIA), "
        "CODIGO)",
        "CREATE INDEX IF NOT EXISTS FORNECEDORES_RAZAOSOC ON FORNECEDORES (UPPER(RAZAOSOC), "
        "CODIGO)",
        // Invoices name their supplier by CGC.
        "CREATE INDEX IF NOT EXISTS FORNECEDORES_CGC ON FORNECEDORES (CGC)",
        "CREATE TABLE IF NOT EXISTS MOTIVOS (SEQUENCIA INTEGER, DESCRICAO_DO_MOTIVO TEXT)",
        "CREATE TABLE IF NOT EXISTS SAZONALIDADE (SEQUENCIA INTEGER, "
        "DESCRICAO_DA_SAZONALIDADE TEXT)",
        "CREATE TABLE IF NOT EXISTS cst_csosn (crt INTEGER, cst_csosn INTEGER, DESCRICAO TEXT)",
    };
    Transaction t(db);
    const bool novaTabelaCodigos = !db.tableExists(QStringLiteral("cst_csosn"));
    for (const char* s : sql)
        db.exec(QString::fromLatin1(s));
    adicionarColunasQueFaltam(db, kColunasEsquema);
    criarIndiceUnico(db,
                     {"FORNECEDORES_CODIGO", "FORNECEDORES", "CODIGO", "Um fornecedor por código"});
    // Separators aside; suppliers without a CNPJ left out. While an older store keeps
    // suppliers sharing one, the register's own check still refuses a new one.
    const QString cgc = cgcSemSeparadoresSql();
    criarIndiceUnico(db, {"FORNECEDORES_CNPJ", "FORNECEDORES", cgc, "Um fornecedor por CNPJ",
                          cgc + QStringLiteral(" <> ''")});
    if (novaTabelaCodigos)
        for (const CodigoTributario& c : kCodigos)
            db.exec(QStringLiteral("INSERT INTO cst_csosn (crt, cst_csosn, DESCRICAO) "
                                   "VALUES (?, ?, ?)"),
                    {c.crt, c.codigo, QString::fromUtf8(c.descricao)});
    t.commit();
}

} // namespace kv
