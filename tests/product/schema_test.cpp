#include "platform/db.h"
#include "product/schema.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

class ProductSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open(dir.filePath("MERCADO.mdb"), Database::Open::Create));
        criarEsquemaProdutos(db);
    }

    // The plan's detail lines joined, one per line.
    QString plano(const QString& sql, const QVariantList& params) {
        QSqlQuery q = db.query("EXPLAIN QUERY PLAN " + sql, params);
        QStringList linhas;
        while (q.next())
            linhas << q.value(3).toString();
        return linhas.join('\n');
    }

    QTemporaryDir dir;
    Database db;
};

// The product table's positions 0 to 61 as the writers by position and the deactivations rely on
// them, then the columns the upgrade appends and those of the simplified register.
const QStringList kColunasPorPosicao =
    QStringLiteral(
        // 0 to 5
        "COD_PRODUTO DIGITO DESCRICAO FORNECEDOR GRUPO UNIDADE "
        // 6 to 9
        "SITUACAOTRIBUTARIA ESTOQUEATUAL ESTOQUEMINIMO PRECOCOMPRA "
        // 10 to 14
        "PRECOVENDA DESCRICAOABREVIADA METODO ETIQUETAS PROMOCAO "
        // 15 to 18
        "PROMOCAOATIVA DATAPROMOCAO1 DATAPROMOCAO2 PERCENTUALLUCRO "
        // 19 to 23
        "IMPRESSO ULTPRECOVENDA ULTPRECOCUSTO ULTIMANOTA ULTIMASERIE "
        // 24 to 27
        "AUTORIZACAO INICIOPROMOCAO FIMPROMOCAO PRECOVENDAANTIGO "
        // 28 to 33
        "PRECOPROMOCAO SALAO DEPOSITO DATACOLETA APLICACAO VALIDADE "
        // 34 to 38
        "DATAULTIMACOMPRA DATAULTIMAVENDA SALAOB DEPOSITOB DATACOLETAB "
        // 39 to 46
        "SIF ETIQUETAGRANDE UNIT1 PRECO1 UNIT2 PRECO2 UNIT3 PRECO3 "
        // 47 to 51
        "UNIT4 PRECO4 ABC_AGORA DATA_ABC_AGORA ESTOQUE_DE_SEGURANCA "
        // 52 to 56
        "SAZONALIDADE USA_COMPOSICAO NA_COMPOSICAO_BAIXEI GENERO PIS "
        // 57 to 61
        "COFINS IPI CFOP NCM CLIENTE_MAIS")
        .split(QLatin1Char(' '));

TEST_F(ProductSchemaTest, ProductColumnsKeepTheirPositions) {
    const QStringList colunas = db.columns("PRODUTOS");
    ASSERT_EQ(kColunasPorPosicao.size(), 62);
    EXPECT_EQ(colunas.mid(0, 62), kColunasPorPosicao);
    EXPECT_EQ(colunas.mid(62), (QStringList{"ALIQ_NAC", "ALIQ_IMP", "CEST", "FCP", "MVA", "ORIGEM",
                                            "CST_PIS", "CST_COFINS", "CST_IPI"}));
    EXPECT_EQ(colunas.value(18), "PERCENTUALLUCRO");
    EXPECT_EQ(colunas, colunasProdutos());
    // Deactivations copy by position, so the inactive table is the same column for column.
    EXPECT_EQ(db.columns("PRODUTOS_INATIVOS"), colunas);
    EXPECT_EQ(db.columns("DFORNEC"), (QStringList{"FORNECEDOR", "PRODUTO", "PRECOCUSTO", "DATA"}));
}

TEST_F(ProductSchemaTest, CreatingAgainKeepsRowsAndCodesStayUnique) {
    db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO) VALUES ('789100000001', 'ARROZ')");
    criarEsquemaProdutos(db);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS").toInt(), 1);
    EXPECT_THROW(db.exec("INSERT INTO PRODUTOS (COD_PRODUTO) VALUES ('789100000001')"), DbError);
    // The inactive table may hold a code more than once.
    db.exec("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO) VALUES ('789100000001')");
    db.exec("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO) VALUES ('789100000001')");
}

TEST_F(ProductSchemaTest, DescriptionGroupAndSupplierCompareWithoutCase) {
    db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, GRUPO, FORNECEDOR) "
            "VALUES ('000000000001', 'Arroz Tipo 1', 'Mercearia', 'Camil')");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS WHERE GRUPO = ?", {"MERCEARIA"}).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS WHERE FORNECEDOR = ?", {"CAMIL"}).toInt(),
              1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS WHERE DESCRICAO LIKE ?", {"ARROZ%"}).toInt(),
              1);
}

// Each look-up the windows make by a key goes through an index, never a pass over the table.
TEST_F(ProductSchemaTest, KeyLookUpsUseIndexes) {
    struct Caso {
        const char* sql;
        QVariantList params;
    };
    const Caso casos[] = {
        {"SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?", {"789100000001"}},
        {"SELECT * FROM PRODUTOS WHERE DESCRICAO LIKE ? ORDER BY DESCRICAO", {"ARROZ%"}},
        {"SELECT * FROM PRODUTOS WHERE DESCRICAO LIKE ? ESCAPE '\\'", {"50\\% OFF%"}},
        {"SELECT * FROM PRODUTOS WHERE DESCRICAO >= ? ORDER BY DESCRICAO LIMIT 1", {"FEIJ"}},
        {"SELECT * FROM PRODUTOS WHERE GRUPO = ? ORDER BY DESCRICAO", {"BEBIDAS"}},
        {"SELECT * FROM PRODUTOS WHERE FORNECEDOR = ? ORDER BY DESCRICAO", {"CAMIL"}},
        {"SELECT * FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO = ?", {"789100000001"}},
        {"SELECT * FROM TODOSOSPRECOS WHERE CODIGO = ? ORDER BY DATA DESC", {"789100000001"}},
        {"SELECT * FROM MEDIACUSTO WHERE COD_PRODUTO = ? ORDER BY DATA DESC, AGORA DESC",
         {"789100000001"}},
        {"SELECT * FROM MEDIAVENDA WHERE COD_PRODUTO = ? ORDER BY DATA DESC, AGORA DESC",
         {"789100000001"}},
        {"SELECT * FROM DFORNEC WHERE PRODUTO = ?", {"789100000001"}},
        {"SELECT * FROM DFORNEC WHERE FORNECEDOR = ? AND PRODUTO = ?", {3, "789100000001"}},
        {"SELECT * FROM PRECOS_ESPECIAIS WHERE CODIGO = ? ORDER BY SEQUENCIA", {"789100000001"}},
        {"SELECT * FROM SAIDAS WHERE codigoproduto = ?", {"789100000001"}},
        {"SELECT * FROM COMPOSICAO WHERE COD_PRODUTO_MASTER = ?", {"789100000001"}},
        {"SELECT * FROM COMPOSICAO WHERE COD_PRODUTO = ?", {"789100000001"}},
        {"SELECT * FROM NCM WHERE NCM = ?", {"10063021"}},
        {"SELECT 1 FROM PRODUTOS WHERE PROMOCAOATIVA > 0 LIMIT 1", {}},
    };
    for (const Caso& c : casos) {
        const QString p = plano(c.sql, c.params);
        SCOPED_TRACE(std::string(c.sql) + "\n" + p.toStdString());
        EXPECT_TRUE(p.contains("USING INDEX") || p.contains("USING COVERING INDEX"));
        EXPECT_FALSE(p.contains("SCAN "));
        EXPECT_FALSE(p.contains("TEMP B-TREE"));
    }
}

} // namespace
