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

TEST_F(ProductSchemaTest, ProductColumnsKeepTheirPositions) {
    const QStringList colunas = db.columns("PRODUTOS");
    EXPECT_EQ(colunas, colunasProdutos());
    ASSERT_EQ(colunas.size(), 71);
    const QStringList primeiras{"COD_PRODUTO",        "DIGITO",       "DESCRICAO",
                                "FORNECEDOR",         "GRUPO",        "UNIDADE",
                                "SITUACAOTRIBUTARIA", "ESTOQUEATUAL", "ESTOQUEMINIMO",
                                "PRECOCOMPRA",        "PRECOVENDA",   "DESCRICAOABREVIADA"};
    EXPECT_EQ(colunas.mid(0, 12), primeiras);
    const std::pair<int, QString> posicoes[] = {
        {12, "METODO"},        {13, "ETIQUETAS"},    {18, "PERCENTUALLUCRO"},
        {19, "IMPRESSO"},      {24, "AUTORIZACAO"},  {27, "PRECOVENDAANTIGO"},
        {28, "PRECOPROMOCAO"}, {42, "PRECO1"},       {53, "USA_COMPOSICAO"},
        {60, "NCM"},           {61, "CLIENTE_MAIS"}, {62, "ALIQ_NAC"},
        {63, "ALIQ_IMP"},      {64, "CEST"},         {65, "FCP"},
        {70, "CST_IPI"},
    };
    for (const auto& [pos, nome] : posicoes)
        EXPECT_EQ(colunas.value(pos), nome) << pos;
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
