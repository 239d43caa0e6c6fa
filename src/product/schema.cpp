#include "product/schema.h"

#include "platform/db.h"
#include "platform/indice_unico.h"
#include "platform/pesquisa_texto.h"

namespace kv {

namespace {

struct Coluna {
    const char* nome;
    const char* tipo;
};

// Money: INTEGER of ten-thousandths; quantities: REAL; dates: ISO TEXT.
constexpr Coluna kColunasProdutos[] = {
    {"COD_PRODUTO", "TEXT"},          // 0
    {"DIGITO", "TEXT"},               // 1
    {"DESCRICAO", "TEXT"},            // 2
    {"FORNECEDOR", "TEXT"},           // 3
    {"GRUPO", "TEXT"},                // 4
    {"UNIDADE", "TEXT"},              // 5
    {"SITUACAOTRIBUTARIA", "TEXT"},   // 6
    {"ESTOQUEATUAL", "REAL"},         // 7
    {"ESTOQUEMINIMO", "REAL"},        // 8
    {"PRECOCOMPRA", "INTEGER"},       // 9
    {"PRECOVENDA", "INTEGER"},        // 10
    {"DESCRICAOABREVIADA", "TEXT"},   // 11
    {"METODO", "INTEGER"},            // 12
    {"ETIQUETAS", "INTEGER"},         // 13
    {"PROMOCAO", "INTEGER"},          // 14
    {"PROMOCAOATIVA", "INTEGER"},     // 15
    {"DATAPROMOCAO1", "TEXT"},        // 16
    {"DATAPROMOCAO2", "TEXT"},        // 17
    {"PERCENTUALLUCRO", "REAL"},      // 18
    {"IMPRESSO", "INTEGER"},          // 19
    {"ULTPRECOVENDA", "INTEGER"},     // 20
    {"ULTPRECOCUSTO", "INTEGER"},     // 21
    {"ULTIMANOTA", "TEXT"},           // 22
    {"ULTIMASERIE", "TEXT"},          // 23
    {"AUTORIZACAO", "TEXT"},          // 24
    {"INICIOPROMOCAO", "TEXT"},       // 25
    {"FIMPROMOCAO", "TEXT"},          // 26
    {"PRECOVENDAANTIGO", "INTEGER"},  // 27
    {"PRECOPROMOCAO", "INTEGER"},     // 28
    {"SALAO", "REAL"},                // 29
    {"DEPOSITO", "REAL"},             // 30
    {"DATACOLETA", "TEXT"},           // 31
    {"APLICACAO", "TEXT"},            // 32
    {"VALIDADE", "TEXT"},             // 33
    {"DATAULTIMACOMPRA", "TEXT"},     // 34
    {"DATAULTIMAVENDA", "TEXT"},      // 35
    {"SALAOB", "REAL"},               // 36
    {"DEPOSITOB", "REAL"},            // 37
    {"DATACOLETAB", "TEXT"},          // 38
    {"SIF", "TEXT"},                  // 39
    {"ETIQUETAGRANDE", "INTEGER"},    // 40
    {"UNIT1", "INTEGER"},             // 41
    {"PRECO1", "INTEGER"},            // 42
    {"UNIT2", "INTEGER"},             // 43
    {"PRECO2", "REAL"},               // 44
    {"UNIT3", "INTEGER"},             // 45
    {"PRECO3", "REAL"},               // 46
    {"UNIT4", "INTEGER"},             // 47
    {"PRECO4", "REAL"},               // 48
    {"ABC_AGORA", "TEXT"},            // 49
    {"DATA_ABC_AGORA", "TEXT"},       // 50
    {"ESTOQUE_DE_SEGURANCA", "REAL"}, // 51
    {"SAZONALIDADE", "TEXT"},         // 52
    {"USA_COMPOSICAO", "INTEGER"},    // 53
    {"NA_COMPOSICAO_BAIXEI", "REAL"}, // 54
    {"GENERO", "TEXT"},               // 55
    {"PIS", "TEXT"},                  // 56
    {"COFINS", "TEXT"},               // 57
    {"IPI", "TEXT"},                  // 58
    {"CFOP", "TEXT"},                 // 59
    {"NCM", "TEXT"},                  // 60
    {"CLIENTE_MAIS", "INTEGER"},      // 61
    // Appended by the upgrade of older databases; a new one has them from the start.
    {"ALIQ_NAC", "INTEGER"},
    {"ALIQ_IMP", "INTEGER"},
    {"CEST", "TEXT"},
    // Written only by the simplified register.
    {"FCP", "REAL"},
    {"MVA", "REAL"},
    {"ORIGEM", "TEXT"},
    {"CST_PIS", "TEXT"},
    {"CST_COFINS", "TEXT"},
    {"CST_IPI", "TEXT"},
    // The ICMS base and value of the last invoice that brought the product in.
    {"BASE_CALCULO_ICMS", "INTEGER"},
    {"VALOR_ICMS", "INTEGER"},
    // The bar code and tax situation another system's product file gave at its import.
    {"CODIGO_BARRAS", "TEXT"},
    {"CST", "TEXT"},
};

QString criarTabelaProdutos(const QString& tabela) {
    QStringList colunas;
    for (const Coluna& c : kColunasProdutos)
        colunas << QString::fromLatin1(c.nome) + QLatin1Char(' ') + QString::fromLatin1(c.tipo);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(tabela, colunas.join(", "));
}

// Description, group and supplier are looked up without regard to case, through
// UPPER(col) = UPPER(?); the description is looked up and listed by its key with accents and
// case aside (chaveTexto), so that "pão" finds "PAO". In a file the
// description's index holds every column the look-up grids show, so that a search typed key by
// key, even one that lists the whole catalogue, reads the index alone. The server keeps stock,
// cost and sale price out of every index of PRODUTOS: a row whose indexed columns stay as they
// were is rewritten inside its own page (a heap-only update), so that a sale, a count, a new
// price or the zeroing of the whole stock touches no index; the look-ups read those columns from
// the rows.
QString colunasIndiceDescricao(const Database& db) {
    const QString chave = chaveTexto(QStringLiteral("DESCRICAO"));
    return db.onServer() ? chave + QStringLiteral(", DESCRICAO, COD_PRODUTO")
                         : chave + QStringLiteral(", DESCRICAO, COD_PRODUTO, GRUPO, "
                                                  "FORNECEDOR, PRECOCOMPRA, PRECOVENDA, "
                                                  "PRECOPROMOCAO, CLIENTE_MAIS, PROMOCAOATIVA, "
                                                  "ESTOQUEATUAL");
}

QString colunasDaDescricaoNoGrupo(const Database& db) {
    const QString chave = chaveTexto(QStringLiteral("DESCRICAO"));
    return db.onServer() ? chave : chave + QStringLiteral(", DESCRICAO");
}

// The room each page of PRODUTOS keeps on the server for the new versions of its rows: a change
// of every stock at once rewrites each row beside the old one, which goes at the next read of
// the page.
constexpr int kPreenchimentoProdutos = 50;

// An index made by an earlier version in another form than this engine's (the server's held
// the stock; the description was ordered by UPPER alone) is dropped, to be made again; true when
// the description's was.
bool descartarIndiceDescricaoAntigo(Database& db) {
    for (const char* nome : {"PRODUTOS_ABREVIADA", "PRODUTOS_GRUPO", "PRODUTOS_FORNECEDOR"}) {
        const QString definicao = db.definicaoIndice(QLatin1String(nome));
        if (!definicao.isEmpty() &&
            !definicao.contains(QLatin1String("REPLACE"), Qt::CaseInsensitive))
            db.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(nome)));
    }
    const QString definicao = db.definicaoIndice(QStringLiteral("PRODUTOS_DESCRICAO"));
    if (definicao.isEmpty() ||
        (definicao.contains(QLatin1String("ESTOQUEATUAL"), Qt::CaseInsensitive) ==
             colunasIndiceDescricao(db).contains(QLatin1String("ESTOQUEATUAL")) &&
         definicao.contains(QLatin1String("REPLACE"), Qt::CaseInsensitive)))
        return false;
    db.exec(QStringLiteral("DROP INDEX PRODUTOS_DESCRICAO"));
    return true;
}

} // namespace

const QStringList& colunasProdutos() {
    static const QStringList nomes = [] {
        QStringList n;
        for (const Coluna& c : kColunasProdutos)
            n << QString::fromLatin1(c.nome);
        return n;
    }();
    return nomes;
}

void criarEsquemaProdutos(Database& db) {
    const QString sql[] = {
        criarTabelaProdutos(QStringLiteral("PRODUTOS")),
        QStringLiteral("CREATE INDEX IF NOT EXISTS PRODUTOS_DESCRICAO ON PRODUTOS (%1)")
            .arg(colunasIndiceDescricao(db)),
        // The batch tab searches and lists by either description.
        QStringLiteral("CREATE INDEX IF NOT EXISTS PRODUTOS_ABREVIADA ON PRODUTOS (%1)")
            .arg(chaveTexto(QStringLiteral("DESCRICAOABREVIADA"))),
        // A group's or a supplier's products in description order. In a file the key's ties
        // go by the text too, so that no sort is needed; the server sorts the few rows found,
        // and a description there would draw its planner to these indexes for other reads.
        QStringLiteral("CREATE INDEX IF NOT EXISTS PRODUTOS_GRUPO ON PRODUTOS (UPPER(GRUPO), %1)")
            .arg(colunasDaDescricaoNoGrupo(db)),
        QStringLiteral("CREATE INDEX IF NOT EXISTS PRODUTOS_FORNECEDOR "
                       "ON PRODUTOS (UPPER(FORNECEDOR), %1)")
            .arg(colunasDaDescricaoNoGrupo(db)),
        // The stock window asks every half minute whether any promotion runs.
        QStringLiteral("CREATE INDEX IF NOT EXISTS PRODUTOS_PROMOCAO ON PRODUTOS (PROMOCAOATIVA) "
                       "WHERE PROMOCAOATIVA > 0"),
        // A new product takes the highest price-list number + 1.
        QStringLiteral("CREATE INDEX IF NOT EXISTS PRODUTOS_PRECO1 ON PRODUTOS (PRECO1)"),
        // The checkout load picks the few kits out of the catalogue.
        QStringLiteral("CREATE INDEX IF NOT EXISTS PRODUTOS_KITS ON PRODUTOS (USA_COMPOSICAO) "
                       "WHERE USA_COMPOSICAO <> 0"),

        // A code may be deactivated more than once, so its index here is not unique.
        criarTabelaProdutos(QStringLiteral("PRODUTOS_INATIVOS")),
        QStringLiteral("CREATE INDEX IF NOT EXISTS PRODUTOS_INATIVOS_CODIGO "
                       "ON PRODUTOS_INATIVOS (COD_PRODUTO)"),

        // One row per change of the sale price or the cost; DATA holds date and time.
        QStringLiteral("CREATE TABLE IF NOT EXISTS TODOSOSPRECOS (CODIGO TEXT, DESCRICAO TEXT, "
                       "FORNECEDOR TEXT, DATA TEXT, PRECOVENDAANTERIOR INTEGER, "
                       "PRECOCUSTOANTERIOR INTEGER, PRECOVENDAATUAL INTEGER, "
                       "PRECOCUSTOATUAL INTEGER)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS TODOSOSPRECOS_CODIGO "
                       "ON TODOSOSPRECOS (CODIGO, DATA)"),

        // DATA is the day, AGORA the time of day; both are read newest first per product.
        QStringLiteral("CREATE TABLE IF NOT EXISTS MEDIACUSTO (COD_PRODUTO TEXT, DATA TEXT, "
                       "AGORA TEXT, FORNECEDOR TEXT, PRECO INTEGER, QUANTIDADE REAL, "
                       "qt_COMPRADA REAL, qt_atual REAL, NOTAFISCAL TEXT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS MEDIACUSTO_CODIGO "
                       "ON MEDIACUSTO (COD_PRODUTO, DATA, AGORA)"),
        // A save may write two prices in the same second: ID tells which came last.
        QStringLiteral("CREATE TABLE IF NOT EXISTS MEDIAVENDA (ID INTEGER PRIMARY KEY, "
                       "COD_PRODUTO TEXT, PRECO INTEGER, DATA TEXT, AGORA TEXT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS MEDIAVENDA_CODIGO "
                       "ON MEDIAVENDA (COD_PRODUTO, DATA, AGORA)"),

        // Column order matters: the first three are written by position.
        QStringLiteral("CREATE TABLE IF NOT EXISTS DFORNEC (FORNECEDOR INTEGER, PRODUTO TEXT, "
                       "PRECOCUSTO INTEGER, DATA TEXT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS DFORNEC_PRODUTO ON DFORNEC (PRODUTO)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS DFORNEC_FORNECEDOR "
                       "ON DFORNEC (FORNECEDOR, PRODUTO)"),

        QStringLiteral("CREATE TABLE IF NOT EXISTS PRECOS_ESPECIAIS (CODIGO TEXT, "
                       "VENDIDO_COMO TEXT, PRECO INTEGER, QUANTIDADES REAL, SEQUENCIA INTEGER, "
                       "LIMITE_POR_VENDA REAL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS PRECOS_ESPECIAIS_CODIGO "
                       "ON PRECOS_ESPECIAIS (CODIGO, SEQUENCIA)"),

        // Stock exits; the log reduction deletes them by period and the movement history lists
        // a period's exits from this index alone.
        QStringLiteral("CREATE TABLE IF NOT EXISTS SAIDAS (codigoproduto TEXT, DESCRICAO TEXT, "
                       "precovenda INTEGER, grupo TEXT, quantidade REAL, data TEXT, origem TEXT, "
                       "custo INTEGER)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS SAIDAS_CODIGO ON SAIDAS (codigoproduto)"),
        QStringLiteral("DROP INDEX IF EXISTS SAIDAS_DATA"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS SAIDAS_PERIODO ON SAIDAS (data, codigoproduto, "
                       "quantidade, precovenda, origem, grupo)"),

        // ID keeps the components in the order they were stored.
        QStringLiteral("CREATE TABLE IF NOT EXISTS COMPOSICAO (ID INTEGER PRIMARY KEY, "
                       "COD_PRODUTO_MASTER TEXT, COD_PRODUTO TEXT, QUANTIDADE REAL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS COMPOSICAO_MASTER "
                       "ON COMPOSICAO (COD_PRODUTO_MASTER)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS COMPOSICAO_CODIGO ON COMPOSICAO (COD_PRODUTO)"),

        // The last point-of-sale load: code with check digit, description, price sent.
        QStringLiteral("CREATE TABLE IF NOT EXISTS ARQUIVOPDV2 (COD_PRODUTO TEXT, "
                       "DESCRICAO TEXT, PRECOVENDA INTEGER)"),
        // Emptied by every load and written by nothing; it keeps the same layout.
        QStringLiteral("CREATE TABLE IF NOT EXISTS ARQUIVOPDV (COD_PRODUTO TEXT, "
                       "DESCRICAO TEXT, PRECOVENDA INTEGER)"),

        // Reference data delivered with the database; the rates are percentages.
        QStringLiteral("CREATE TABLE IF NOT EXISTS NCM (NCM TEXT, DESCRICAO TEXT, "
                       "ALIQ_NAC REAL, ALIQ_IMP REAL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS NCM_NCM ON NCM (NCM)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS TESTAR_NCM (NCM TEXT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS TESTAR_NCM_NCM ON TESTAR_NCM (NCM)"),

        QStringLiteral("CREATE TABLE IF NOT EXISTS descricao_dos_precos_especiais "
                       "(SEQUENCIA INTEGER, DESCRICAO TEXT)"),
        // The period of the lowest-cost listing, first and last day.
        QStringLiteral("CREATE TABLE IF NOT EXISTS INTERVALO (DATA1 TEXT, DATA2 TEXT)"),
    };
    Transaction t(db);
    const bool nova = !db.tableExists(QStringLiteral("PRODUTOS"));
    const bool refeito = descartarIndiceDescricaoAntigo(db);
    for (const QString& s : sql)
        db.exec(s);
    criarIndiceUnico(db, {"PRODUTOS_CODIGO", "PRODUTOS", "COD_PRODUTO", "Um produto por código"});
    if (db.onServer() && (nova || refeito)) {
        db.exec(QStringLiteral("ALTER TABLE PRODUTOS SET (fillfactor = %1)")
                    .arg(kPreenchimentoProdutos));
        // The rows of an existing table are written again, into pages with that room.
        if (refeito) db.exec(QStringLiteral("CLUSTER PRODUTOS USING PRODUTOS_DESCRICAO"));
    }
    t.commit();
}

} // namespace kv
