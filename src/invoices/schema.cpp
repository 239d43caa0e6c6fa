#include "invoices/schema.h"

#include "invoices/dfe.h"
#include "invoices/registros_nota.h"
#include "platform/db.h"
#include "platform/indice_unico.h"
#include "registers/fornecedores.h"
#include "startup/utilities.h"

#include <QSqlQuery>

namespace kv {

void criarEsquemaNotas(Database& db) {
    const char* const sql[] = {
        // The first nine columns of NFISCAL are written by position. The columns after GRUPO
        // came later and are appended to older tables by the start-up upgrade.
        "CREATE TABLE IF NOT EXISTS NFISCAL (CGCFORNECEDOR TEXT, RAZAOSOCIAL TEXT, NNOTA TEXT, "
        "SERIE TEXT, DEMISSA TEXT, VALLIQ INTEGER, VALICMS INTEGER, VALIPI INTEGER, "
        "VALTOTAL INTEGER, CODPRODUTO TEXT, DESCRICAO TEXT, QTD REAL, QUANTIDADE REAL, "
        "VALOR INTEGER, PRECOCUSTO INTEGER, ACRESCIMO REAL, PRECOFINAL INTEGER, TOTAL INTEGER, "
        "PRECOVENDAANTERIOR INTEGER, PERCENTUALLUCRO REAL, PRECOVENDA INTEGER, UNIDADE TEXT, "
        "DATAENTRADA TEXT, OBSERVACAO TEXT, GRUPO TEXT, nomedooperador TEXT, PIS TEXT, "
        "COFINS TEXT, IPI TEXT, CFOP TEXT, GENERO TEXT, NCM TEXT, BASE_CALCULO_ICMS INTEGER, "
        "VALOR_ICMS INTEGER)",
        "CREATE INDEX IF NOT EXISTS NFISCAL_CODPRODUTO ON NFISCAL (CODPRODUTO)",
        "CREATE INDEX IF NOT EXISTS NFISCAL_NOTA ON NFISCAL (NNOTA, CGCFORNECEDOR)",
        // A supplier's last invoices, newest first, read from the index alone.
        "CREATE INDEX IF NOT EXISTS NFISCAL_FORNECEDOR "
        "ON NFISCAL (CGCFORNECEDOR, DEMISSA, NNOTA, VALTOTAL)",

        // One row per product; DATA holds date and time of the posting.
        "CREATE TABLE IF NOT EXISTS ALTERADO (CODIGO TEXT, DESCRICAO TEXT, ANTIGO INTEGER, "
        "NOVO INTEGER, GRUPO TEXT, DATA TEXT)",

        // CODIGO is the supplier's code, COD_PRODUTO the product's code and check digit without
        // leading zeros, CODIGOESPECIAL the supplier's own item code as printed (cleaned).
        "CREATE TABLE IF NOT EXISTS CODIGODOFORNECEDOR (CODIGO INTEGER, CODIGOESPECIAL TEXT, "
        "COD_PRODUTO TEXT, PIS TEXT, COFINS TEXT, IPI TEXT, CFOP TEXT, GENERO TEXT, NCM TEXT, "
        "BASE_CALCULO_ICMS INTEGER, VALOR_ICMS INTEGER, DESCRICAO TEXT)",
        "CREATE INDEX IF NOT EXISTS CODIGODOFORNECEDOR_CODIGO "
        "ON CODIGODOFORNECEDOR (CODIGO, CODIGOESPECIAL)",

        "CREATE TABLE IF NOT EXISTS XML_ENTRADA (XML_ENTRADA TEXT)",

        // Held invoice copies: a header row (SEQUENCIA 0), then the items. Key columns hold the
        // CNPJ's digits and the trimmed number; quantities and percentages are REAL.
        "CREATE TABLE IF NOT EXISTS COPIANF (CGCFORNECEDOR TEXT NOT NULL, RAZAOSOCIAL TEXT, "
        "NNOTA TEXT NOT NULL, SEQUENCIA INTEGER NOT NULL, SERIE TEXT, DEMISSA TEXT, "
        "VALLIQ INTEGER, VALICMS INTEGER, VALIPI INTEGER, VALTOTAL INTEGER, CODPRODUTO TEXT, "
        "COD_FORN TEXT, DESCRICAO TEXT, GRUPO TEXT, UN TEXT, UNIDADE REAL, QTD REAL, "
        "QTTOTAL REAL, VALOR INTEGER, VALOREMBALAGEM INTEGER, PRECOCUSTO INTEGER, "
        "DESCONTO INTEGER, ACRESCIMO REAL, PRECOFINAL INTEGER, TOTAL INTEGER, "
        "CUSTOMEDIO INTEGER, PRECOVENDAANTERIOR INTEGER, PERCENTUALLUCRO REAL, "
        "PRECOVENDA INTEGER, PRECOGERADO INTEGER, ALIQUOTA TEXT, PRECOPROMOCAO INTEGER, "
        "PIS TEXT, COFINS TEXT, IPI TEXT, CFOP TEXT, GENERO TEXT, NCM TEXT, "
        "BASE_CALCULO_ICMS INTEGER, VALOR_ICMS INTEGER, CEST TEXT, ICMSST INTEGER)",
        "CREATE INDEX IF NOT EXISTS COPIANF_PRODUTO ON COPIANF (CODPRODUTO)",

        // One row per posted invoice: the CNPJ's digits, the number as stored and the series.
        "CREATE TABLE IF NOT EXISTS NOTA_LANCADA (CGCFORNECEDOR TEXT NOT NULL, "
        "NNOTA TEXT NOT NULL, SERIE TEXT NOT NULL)",
        "CREATE UNIQUE INDEX IF NOT EXISTS NOTA_LANCADA_CHAVE "
        "ON NOTA_LANCADA (CGCFORNECEDOR, NNOTA, SERIE)",

        "CREATE TABLE IF NOT EXISTS ALIQUOTA (SEQUENCIA INTEGER, CORRESPONDENTE TEXT, "
        "DESCRICAO TEXT, CFOP TEXT, CST TEXT, CSOSN TEXT, ORIGEM TEXT)",
        // One row is in use; ID says which is the first.
        "CREATE TABLE IF NOT EXISTS IMPOSTOS (ID INTEGER PRIMARY KEY, PIS TEXT, COFINS TEXT, "
        "IPI TEXT, CFOP TEXT, GENERO TEXT, CEST TEXT, NCM TEXT)",
    };
    // The listings by issue date and by entry date, and the movement history's entries, read a
    // month of rows from these alone. A table of an older version gets them once the start-up
    // upgrade has added their columns.
    const char* const listagens[] = {
        "CREATE INDEX IF NOT EXISTS NFISCAL_DEMISSA ON NFISCAL (DEMISSA, NNOTA, RAZAOSOCIAL, "
        "SERIE, VALTOTAL, nomedooperador, GRUPO, CGCFORNECEDOR, OBSERVACAO)",
        "CREATE INDEX IF NOT EXISTS NFISCAL_DATAENTRADA ON NFISCAL (DATAENTRADA, NNOTA, "
        "RAZAOSOCIAL, SERIE, VALTOTAL, nomedooperador, GRUPO, CGCFORNECEDOR, DESCRICAO, DEMISSA, "
        "QUANTIDADE, PRECOCUSTO, OBSERVACAO)",
        "CREATE INDEX IF NOT EXISTS NFISCAL_MOVIMENTO ON NFISCAL (DEMISSA, NNOTA, CODPRODUTO, "
        "RAZAOSOCIAL, SERIE, CGCFORNECEDOR, QUANTIDADE, PRECOFINAL, PRECOVENDA)",
    };
    Transaction t(db);
    const bool marcasNovas = !db.tableExists(QStringLiteral("NOTA_LANCADA"));
    for (const char* s : sql)
        db.exec(QString::fromLatin1(s));
    criarIndiceUnico(
        db, {"ALTERADO_CODIGO", "ALTERADO", "CODIGO", "Uma alteração de preço por produto"});
    criarIndiceUnico(
        db, {"XML_ENTRADA_CHAVE", "XML_ENTRADA", "XML_ENTRADA", "Uma entrada por chave de NF-e"});
    // A supplier's last invoices by his CNPJ, whatever separators the invoice and the supplier
    // register keep, read from the index alone.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS NFISCAL_FORNECEDOR_CNPJ "
                           "ON NFISCAL (%1, DEMISSA, NNOTA, VALTOTAL)")
                .arg(cgcSemSeparadoresSql(QStringLiteral("CGCFORNECEDOR"))));
    criarIndiceUnico(db, {"COPIANF_CHAVE", "COPIANF", "CGCFORNECEDOR, NNOTA, SEQUENCIA",
                          "Uma linha por fornecedor, número e item das notas guardadas"});
    // A store of an older version: the invoices it posted are marked once, so that the index
    // refuses them too. Invoices posted twice already stay as they are.
    if (marcasNovas) {
        QSqlQuery q =
            db.query(QStringLiteral("SELECT DISTINCT CGCFORNECEDOR, NNOTA, SERIE FROM NFISCAL"));
        while (proximaLinha(q)) {
            const QString cnpj = q.value(0).toString();
            const QString numero = q.value(1).toString();
            if (somenteDigitos(cnpj).isEmpty() || numero.trimmed().isEmpty()) continue;
            marcarNotaLancada(db, cnpj, numero, q.value(2).toString());
        }
    }
    bool colunasListagens = true;
    for (const char* coluna : {"OBSERVACAO", "GRUPO", "nomedooperador"})
        colunasListagens = colunasListagens &&
                           db.columnExists(QStringLiteral("NFISCAL"), QString::fromLatin1(coluna));
    if (colunasListagens)
        for (const char* s : listagens)
            db.exec(QString::fromLatin1(s));
    // The twelve tax situations as the tax-situation window first creates them: the row's
    // number as the checkout's code and "NADA" (not in use) as its meaning.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM ALIQUOTA")).toInt() == 0) {
        for (int n = 1; n <= 12; ++n)
            db.exec(QStringLiteral("INSERT INTO ALIQUOTA (SEQUENCIA, CORRESPONDENTE, DESCRICAO, "
                                   "CFOP, CST, CSOSN, ORIGEM) VALUES (?, ?, ?, '', '', '', '')"),
                    {n, QString::number(n), QStringLiteral("NADA")});
    }
    // The keys of the DF-e documents that went through the monitor.
    criarEsquemaChavesDfe(db);
    t.commit();
}

} // namespace kv
