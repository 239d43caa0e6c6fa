#include "stock/schema.h"

#include "platform/colunas_esquema.h"
#include "platform/db.h"
#include "platform/quantity.h"
#include "startup/utilities.h"

#include <QSqlQuery>

namespace kv {

namespace {

// Older stores made these tables with one column before anything wrote them.
void descartarEsboco(Database& db, const QString& tabela) {
    if (db.tableExists(tabela) && db.columns(tabela).size() == 1)
        db.exec(QStringLiteral("DROP TABLE %1").arg(tabela));
}

} // namespace

void criarEsquemaEstoque(Database& db) {
    Transaction t(db);
    for (const char* tabela : {"CONTA_ESTOQUE", "DEPOSITOSALAO", "PEDIDO", "PEDIDO2", "PEDIDOARQ",
                               "PEDIDO2ARQ", "NFISCALTRANSFERENCIA"})
        descartarEsboco(db, QString::fromLatin1(tabela));
    static const char* const comandos[] = {
        "CREATE TABLE IF NOT EXISTS CONTA_ESTOQUE (COD_PRODUTO TEXT, DIGITO TEXT, "
        "DESCRICAO TEXT, GRUPO TEXT, UNIDADE TEXT, PRECOCOMPRA INTEGER, PRECOVENDA INTEGER, "
        "SALAO REAL NOT NULL DEFAULT 0, DEPOSITO REAL NOT NULL DEFAULT 0, DATA TEXT, HORA TEXT, "
        "OPERADOR TEXT, SEQUENCIA INTEGER PRIMARY KEY, CONCILIADA INTEGER NOT NULL DEFAULT 0)",
        // The counter's list and the listing per group match names in any letter case; the
        // conciliation reads the rows not applied yet.
        "CREATE INDEX IF NOT EXISTS CONTA_ESTOQUE_OPERADOR ON CONTA_ESTOQUE "
        "(UPPER(OPERADOR), SEQUENCIA)",
        "CREATE INDEX IF NOT EXISTS CONTA_ESTOQUE_GRUPO ON CONTA_ESTOQUE (UPPER(GRUPO))",
        "CREATE INDEX IF NOT EXISTS CONTA_ESTOQUE_PRODUTO ON CONTA_ESTOQUE (COD_PRODUTO)",
        "CREATE INDEX IF NOT EXISTS CONTA_ESTOQUE_PENDENTES ON CONTA_ESTOQUE (SEQUENCIA) "
        "WHERE CONCILIADA = 0",

        "CREATE TABLE IF NOT EXISTS TURMAS (NUMERODATURMA INTEGER, DATA TEXT, HORA TEXT, "
        "OPERADOR TEXT, DESCRICAO TEXT, CODIGOPRODUTO TEXT, SOCODIGODOPRODUTO TEXT, "
        "QUANTIDADE TEXT, PRECOVENDA INTEGER, PRECOCOMPRA INTEGER, ESTOQUEATUAL REAL, "
        "APLICADA INTEGER NOT NULL DEFAULT 0, QTD_CONTADA REAL, "
        "UNIQUE (CODIGOPRODUTO, NUMERODATURMA))",
        "CREATE INDEX IF NOT EXISTS TURMAS_PRODUTO ON TURMAS (SOCODIGODOPRODUTO)",

        // SEQUENCIA keeps the lines of one day in the order they were moved.
        "CREATE TABLE IF NOT EXISTS DEPOSITOSALAO (data TEXT, cod_produto TEXT, DIGITO TEXT, "
        "DESCRICAO TEXT, precovenda INTEGER, precoCOMPRA INTEGER, quantidade REAL, "
        "QUEMPEDIU TEXT, QUEMTRANSPORTOU TEXT, OPERADOR TEXT, SEQUENCIA INTEGER PRIMARY KEY)",
        "CREATE INDEX IF NOT EXISTS DEPOSITOSALAO_DATA ON DEPOSITOSALAO (data)",

        // Customer orders, open and closed. The archives begin with the open tables' columns in
        // their order; an order's number is unique among the open ones, and a new number is
        // taken above the closed ones too. Item values are kept as the grid showed them.
        "CREATE TABLE IF NOT EXISTS PEDIDO (NUMEROPEDIDO INTEGER NOT NULL UNIQUE, CLIENTE TEXT, "
        "DATA TEXT)",
        "CREATE TABLE IF NOT EXISTS PEDIDO2 (NUMEROPEDIDO INTEGER, CODIGO TEXT, DESCRICAO TEXT, "
        "QUANTIDADE TEXT, PRECOUNITARIO TEXT, PRECOTOTAL TEXT, SEQUENCIA INTEGER PRIMARY KEY)",
        "CREATE INDEX IF NOT EXISTS PEDIDO2_NUMERO ON PEDIDO2 (NUMEROPEDIDO)",
        "CREATE INDEX IF NOT EXISTS PEDIDO2_CODIGO ON PEDIDO2 (CODIGO)",
        "CREATE TABLE IF NOT EXISTS PEDIDOARQ (NUMEROPEDIDO INTEGER, CLIENTE TEXT, DATA TEXT, "
        "TOTAL TEXT, desconto TEXT, apagar TEXT, dinheiro TEXT, CHEQUE TEXT, CHEQUEpre TEXT, "
        "cartao TEXT, ticket TEXT, fiado TEXT, outros TEXT)",
        "CREATE INDEX IF NOT EXISTS PEDIDOARQ_NUMERO ON PEDIDOARQ (NUMEROPEDIDO)",
        "CREATE TABLE IF NOT EXISTS PEDIDO2ARQ (NUMEROPEDIDO INTEGER, CODIGO TEXT, "
        "DESCRICAO TEXT, QUANTIDADE TEXT, PRECOUNITARIO TEXT, PRECOTOTAL TEXT, "
        "SEQUENCIA INTEGER PRIMARY KEY)",
        "CREATE INDEX IF NOT EXISTS PEDIDO2ARQ_NUMERO ON PEDIDO2ARQ (NUMEROPEDIDO)",
        "CREATE INDEX IF NOT EXISTS PEDIDO2ARQ_CODIGO ON PEDIDO2ARQ (CODIGO)",

        // The lines of the outgoing notes, the header repeated on each; SEQUENCIA keeps a note's
        // lines in the order issued, DEPOSITO_BAIXADO what the line took off the store-room so
        // that a cancellation gives back exactly that. DEMISSAO and DATA_DE_SAIDA are ISO dates,
        // the unit price and the line total money.
        "CREATE TABLE IF NOT EXISTS NFISCALTRANSFERENCIA (NNOTA INTEGER, RAZAOSOCIAL TEXT, "
        "ENDERECO TEXT, TELEFONE TEXT, QUEMPEDIU TEXT, DEMISSAO TEXT, nomedooperador TEXT, "
        "CODPRODUTO TEXT, DESCRICAO TEXT, QUANTOS_PACOTES REAL, UM_PACOTE_TEM REAL, "
        "P_CUSTO_UNIDADE INTEGER, TOTAL_CUSTO_UNIDADE INTEGER, DATA_DE_SAIDA TEXT, "
        "SEQUENCIA INTEGER PRIMARY KEY, DEPOSITO_BAIXADO REAL NOT NULL DEFAULT 0)",
        "CREATE INDEX IF NOT EXISTS NFISCALTRANSFERENCIA_NOTA ON NFISCALTRANSFERENCIA (NNOTA)",
        "CREATE INDEX IF NOT EXISTS NFISCALTRANSFERENCIA_PRODUTO "
        "ON NFISCALTRANSFERENCIA (CODPRODUTO)",
        "CREATE INDEX IF NOT EXISTS NFISCALTRANSFERENCIA_DATA ON NFISCALTRANSFERENCIA "
        "(DEMISSAO, NNOTA)",
        // The last number given of each numbered document ("NFSAIDA": the outgoing notes),
        // taken inside the transaction that issues the document.
        "CREATE TABLE IF NOT EXISTS NUMERACAO (DOCUMENTO TEXT PRIMARY KEY, ULTIMO INTEGER NOT "
        "NULL)",
        // The value of the stock per group at each valuation pass; rows are only appended. The
        // totals are money, the percentage a whole number, DATA an ISO day and HORA the time
        // the pass began.
        "CREATE TABLE IF NOT EXISTS INVENTARIO (GRUPO TEXT, TOTAL_DO_CUSTO INTEGER, "
        "TOTAL_DA_VENDA INTEGER, SALDO INTEGER, PERCENTUAL_DE_LUCRO INTEGER, DATA TEXT, "
        "HORA TEXT)",
    };
    for (const char* c : comandos)
        db.exec(QString::fromLatin1(c));
    // A count whose stock was set: older stores' counts are taken as not applied yet.
    static constexpr ColunaEsquema kColunasNovas[] = {
        {"TURMAS", "APLICADA", "INTEGER NOT NULL DEFAULT 0"}};
    adicionarColunasQueFaltam(db, kColunasNovas);
    // The count as a number, null in the other team's placeholder. Older stores' rows read as
    // they did: a quantity above 0 is a count, a "0" the placeholder.
    if (!db.columnExists(QStringLiteral("TURMAS"), QStringLiteral("QTD_CONTADA"))) {
        db.addColumn(QStringLiteral("TURMAS"), QStringLiteral("QTD_CONTADA"),
                     QStringLiteral("REAL"));
        QList<std::pair<QVariantList, double>> contadas;
        QSqlQuery q = db.query(QStringLiteral(
            "SELECT CODIGOPRODUTO, NUMERODATURMA, COALESCE(QUANTIDADE, '') FROM TURMAS"));
        while (proximaLinha(q)) {
            const double n = arredondarQuantidade(valorNumerico(q.value(2).toString()));
            if (n > 0) contadas.push_back({{q.value(0), q.value(1)}, n});
        }
        for (const auto& [chave, n] : contadas)
            db.exec(QStringLiteral("UPDATE TURMAS SET QTD_CONTADA = ? WHERE CODIGOPRODUTO = ? "
                                   "AND NUMERODATURMA = ?"),
                    {n, chave.at(0), chave.at(1)});
    }
    t.commit();
}

} // namespace kv
