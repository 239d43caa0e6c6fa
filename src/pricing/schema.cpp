#include "pricing/schema.h"

#include "platform/colunas_esquema.h"
#include "platform/db.h"
#include "platform/files.h"

namespace kv {

namespace {

// Columns the quotation tables gained after the store was made.
constexpr ColunaEsquema kColunasCotacao[] = {
    {"COTACAOPROD", "LINHA", "INTEGER"},   {"COTACAOPROD", "CODIGO", "TEXT"},
    {"COTACAOPROD", "PRODUTO", "TEXT"},    {"COTACAOPROD", "ULTIMOPRECO", "INTEGER"},
    {"COTACAOPROD", "ULTIMADATA", "TEXT"}, {"COTACAO", "MODELO", "TEXT"},
    {"COTACAO", "FORNECEDOR", "TEXT"},     {"COTACAO", "CODIGO", "TEXT"},
    {"COTACAO", "DESCRICAO", "TEXT"},      {"COTACAO", "ULTIMOPRECO", "INTEGER"},
    {"COTACAO", "ULTIMADATA", "TEXT"},     {"COTACAO", "PRECOOFERECIDO", "INTEGER"},
    {"COTACAO", "DATACOTACAO", "TEXT"},
};

} // namespace

void criarEsquemaPrecos(Database& db) {
    Transaction t(db);
    // The margin report costs exits by their unit cost, which older stores' exits lack.
    if (db.tableExists(QStringLiteral("SAIDAS")) &&
        !db.columnExists(QStringLiteral("SAIDAS"), QStringLiteral("custo")))
        db.addColumn(QStringLiteral("SAIDAS"), QStringLiteral("custo"), QStringLiteral("INTEGER"));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tvendas (data TEXT, Valor INTEGER)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tvendas_data ON tvendas (data)"));

    // Quotations. ORDEM keeps the models window's rows and LINHA a model's lines in the order
    // they were saved, which neither engine keeps by itself.
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS COTACOES (ORDEM INTEGER, "
                           "NOME_DA_COTACAO TEXT, USANDO TEXT)"));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS COTACAOPROD (MODELO TEXT)"));
    db.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS COTACAO (CHAVEPRIMARIA INTEGER PRIMARY KEY)"));
    adicionarColunasQueFaltam(db, kColunasCotacao);
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS COTACAOPROD_MODELO "
                           "ON COTACAOPROD (MODELO, LINHA)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS COTACAO_FORNECEDOR "
                           "ON COTACAO (MODELO, FORNECEDOR)"));
    db.exec(
        QStringLiteral("CREATE INDEX IF NOT EXISTS COTACAO_CODIGO ON COTACAO (MODELO, CODIGO)"));
    t.commit();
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
