#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_produto.h"
#include "product/schema.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// The statement with CHAVE(col) written out as the column's key.
QString sqlComChave(const char* sql) {
    return QString::fromLatin1(sql).replace(QStringLiteral("CHAVE(DESCRICAO)"),
                                            chaveTexto(QStringLiteral("DESCRICAO")));
}

class ProductSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create))
            << db.lastError().toStdString();
        criarEsquemaProdutos(db);
    }

    // Column names in upper case: the server keeps them in lower case.
    QStringList colunas(const QString& tabela) {
        QStringList nomes;
        for (const QString& n : db.columns(tabela))
            nomes << n.toUpper();
        return nomes;
    }

    test::TestStore store;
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
    const QStringList colunas = this->colunas("PRODUTOS");
    ASSERT_EQ(kColunasPorPosicao.size(), 62);
    EXPECT_EQ(colunas.mid(0, 62), kColunasPorPosicao);
    EXPECT_EQ(colunas.mid(62), (QStringList{"ALIQ_NAC", "ALIQ_IMP", "CEST", "FCP", "MVA", "ORIGEM",
                                            "CST_PIS", "CST_COFINS", "CST_IPI", "BASE_CALCULO_ICMS",
                                            "VALOR_ICMS", "CODIGO_BARRAS", "CST"}));
    EXPECT_EQ(colunas.value(18), "PERCENTUALLUCRO");
    EXPECT_EQ(colunas, colunasProdutos());
    // Deactivations copy by position, so the inactive table is the same column for column.
    EXPECT_EQ(this->colunas("PRODUTOS_INATIVOS"), colunas);
    EXPECT_EQ(this->colunas("DFORNEC"),
              (QStringList{"FORNECEDOR", "PRODUTO", "PRECOCUSTO", "DATA"}));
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
    db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, GRUPO, FORNECEDOR) VALUES "
            "('000000000001', 'Arroz Tipo 1', 'Mercearia', 'Camil'), "
            "('000000000002', 'ARROZAL', 'MERCEARIA', 'Outro'), "
            "('000000000003', 'arroz integral', 'Bebidas', 'camil'), "
            "('000000000004', 'FEIJAO', 'mercearia', 'CAMIL')");
    const auto codigos = [](const std::vector<ItemLista>& itens) {
        QStringList c;
        for (const ItemLista& i : itens)
            c << i.cod_produto.right(1);
        return c;
    };
    struct Caso {
        const char* texto;
        BuscaDescricao modo;
        QStringList esperado;
    } casos[] = {
        {"arroz", BuscaDescricao::Inicio, {"3", "1", "2"}},
        {"ARROZ T", BuscaDescricao::Inicio, {"1"}},
        {"Arroz Tipo 1", BuscaDescricao::Inicio, {"1"}},
        {"ARROZ TIPO 12", BuscaDescricao::Inicio, {}},
        {"RROZ", BuscaDescricao::Inicio, {}},
        {"z", BuscaDescricao::Inicio, {}},
        {"RROZ", BuscaDescricao::Contem, {"3", "1", "2"}},
        {"jao", BuscaDescricao::Contem, {"4"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigos(procurarPorDescricao(db, QString::fromLatin1(c.texto), c.modo)),
                  c.esperado)
            << c.texto;
    // Whole names in any case, each list in description order.
    EXPECT_EQ(codigos(procurarPorGrupo(db, "MERCEARIA")), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(codigos(procurarPorFornecedor(db, "Camil")), (QStringList{"3", "1", "4"}));
    EXPECT_TRUE(procurarPorFornecedor(db, "CAMI").empty());
}

// Each look-up the windows make by a key goes through an index, never a pass over the table,
// and the index gives the order asked for.
TEST_F(ProductSchemaTest, KeyLookUpsUseIndexes) {
    struct Caso {
        const char* sql;
        QVariantList params;
        const char* indice;
    };
    const QString fim = QString::fromUcs4(U"\U0010FFFF");
    const Caso casos[] = {
        {"SELECT * FROM PRODUTOS WHERE COD_PRODUTO = ?", {"789100000001"}, "PRODUTOS_CODIGO"},
        {"SELECT * FROM PRODUTOS WHERE CHAVE(DESCRICAO) >= UPPER(?) "
         "AND CHAVE(DESCRICAO) < UPPER(?) ORDER BY CHAVE(DESCRICAO)",
         {"ARROZ", "ARROZ" + fim},
         "PRODUTOS_DESCRICAO"},
        {"SELECT * FROM PRODUTOS WHERE CHAVE(DESCRICAO) LIKE UPPER(?) ESCAPE '\\' "
         "ORDER BY CHAVE(DESCRICAO)",
         {"%50\\% OFF%"},
         "PRODUTOS_DESCRICAO"},
        {"SELECT * FROM PRODUTOS WHERE CHAVE(DESCRICAO) >= UPPER(?) "
         "ORDER BY CHAVE(DESCRICAO) LIMIT 1",
         {"FEIJ"},
         "PRODUTOS_DESCRICAO"},
        {"SELECT * FROM PRODUTOS WHERE UPPER(GRUPO) = UPPER(?) ORDER BY CHAVE(DESCRICAO)",
         {"Bebidas"},
         "PRODUTOS_GRUPO"},
        {"SELECT * FROM PRODUTOS WHERE UPPER(FORNECEDOR) = UPPER(?) ORDER BY CHAVE(DESCRICAO)",
         {"Camil"},
         "PRODUTOS_FORNECEDOR"},
        {"SELECT * FROM PRODUTOS_INATIVOS WHERE COD_PRODUTO = ?",
         {"789100000001"},
         "PRODUTOS_INATIVOS_CODIGO"},
        {"SELECT * FROM TODOSOSPRECOS WHERE CODIGO = ? ORDER BY DATA DESC",
         {"789100000001"},
         "TODOSOSPRECOS_CODIGO"},
        {"SELECT * FROM MEDIACUSTO WHERE COD_PRODUTO = ? ORDER BY DATA DESC, AGORA DESC",
         {"789100000001"},
         "MEDIACUSTO_CODIGO"},
        {"SELECT * FROM MEDIAVENDA WHERE COD_PRODUTO = ? ORDER BY DATA DESC, AGORA DESC",
         {"789100000001"},
         "MEDIAVENDA_CODIGO"},
        {"SELECT * FROM DFORNEC WHERE PRODUTO = ?", {"789100000001"}, "DFORNEC_PRODUTO"},
        {"SELECT * FROM DFORNEC WHERE FORNECEDOR = ? AND PRODUTO = ?",
         {3, "789100000001"},
         "DFORNEC_FORNECEDOR"},
        {"SELECT * FROM PRECOS_ESPECIAIS WHERE CODIGO = ? ORDER BY SEQUENCIA",
         {"789100000001"},
         "PRECOS_ESPECIAIS_CODIGO"},
        {"SELECT * FROM SAIDAS WHERE codigoproduto = ?", {"789100000001"}, "SAIDAS_CODIGO"},
        {"SELECT * FROM COMPOSICAO WHERE COD_PRODUTO_MASTER = ? ORDER BY ID",
         {"789100000001"},
         "COMPOSICAO_MASTER"},
        {"SELECT * FROM COMPOSICAO WHERE COD_PRODUTO = ?", {"789100000001"}, "COMPOSICAO_CODIGO"},
        {"SELECT * FROM NCM WHERE NCM = ?", {"10063021"}, "NCM_NCM"},
        {"SELECT 1 FROM PRODUTOS WHERE PROMOCAOATIVA > 0 LIMIT 1", {}, "PRODUTOS_PROMOCAO"},
    };
    for (const Caso& c : casos) {
        // CHAVE(col) stands for the column's key, accents and case aside.
        const PlanoConsulta p = db.plano(sqlComChave(c.sql), c.params);
        SCOPED_TRACE(std::string(c.sql) + "\n" + p.texto.toStdString());
        EXPECT_EQ(p.indices, QStringList{QString::fromLatin1(c.indice)});
        EXPECT_TRUE(p.varreduras.isEmpty());
        // The file engine walks the index in order; the server may rather sort the few rows
        // an index search finds.
        EXPECT_FALSE(p.texto.contains("TEMP B-TREE"));
    }
}

// In a file the description index covers the look-up grids' columns, stock and prices with
// them; on the server it holds neither, and a change of stock or prices rewrites the row in its
// own page without touching an index.
TEST_F(ProductSchemaTest, DescriptionIndexFitsTheEngine) {
    db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, ESTOQUEATUAL, PRECOCOMPRA) "
            "VALUES ('789100000001', 'ARROZ', 5, 20000)");
    if (!db.onServer()) {
        const PlanoConsulta p = db.plano(
            "SELECT COD_PRODUTO, DESCRICAO, GRUPO, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, "
            "CLIENTE_MAIS, ESTOQUEATUAL, PROMOCAOATIVA FROM PRODUTOS ORDER BY " +
            chaveTexto("DESCRICAO"));
        EXPECT_TRUE(p.texto.contains("COVERING INDEX PRODUTOS_DESCRICAO")) << p.texto.toStdString();
        return;
    }
    const auto atualizacoes = [this] {
        return db.linha("SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_xact_user_tables "
                        "WHERE schemaname = current_schema() AND relname = 'produtos'");
    };
    Transaction t(db);
    db.exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 0, SALAO = 0, DEPOSITO = 0");
    db.exec("UPDATE PRODUTOS SET PRECOCOMPRA = 21000, PRECOVENDA = 30000");
    EXPECT_EQ(atualizacoes(), (QVariantList{2, 2}));
    db.exec("UPDATE PRODUTOS SET DESCRICAO = 'ARROZ TIPO 1'");
    EXPECT_EQ(atualizacoes(), (QVariantList{3, 2}));
}

// A store made before keeps its rows and gets the description index in this engine's form;
// on the server its table is written again with room in each page.
TEST_F(ProductSchemaTest, UpgradeMakesTheDescriptionIndexAgain) {
    db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, DESCRICAO, ESTOQUEATUAL) "
            "VALUES ('789100000001', 'ARROZ', 5), ('789100000002', 'FEIJAO', 7)");
    const QString estoque = QStringLiteral(", ESTOQUEATUAL");
    const QString antiga = db.onServer() ? estoque : QString();
    db.exec("DROP INDEX PRODUTOS_DESCRICAO");
    db.exec(QStringLiteral("CREATE INDEX PRODUTOS_DESCRICAO ON PRODUTOS (UPPER(DESCRICAO), "
                           "DESCRICAO, COD_PRODUTO%1)")
                .arg(antiga));
    if (db.onServer()) db.exec("ALTER TABLE PRODUTOS RESET (fillfactor)");

    criarEsquemaProdutos(db);
    const QString definicao = db.definicaoIndice("PRODUTOS_DESCRICAO");
    EXPECT_EQ(definicao.contains("ESTOQUEATUAL", Qt::CaseInsensitive), !db.onServer())
        << definicao.toStdString();
    // Made on the description's key, so that "pão" finds "PAO" through it.
    EXPECT_TRUE(definicao.contains("REPLACE", Qt::CaseInsensitive)) << definicao.toStdString();
    EXPECT_EQ(db.textos("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY " + ordemTexto("DESCRICAO")),
              (QStringList{"789100000001", "789100000002"}));
    if (db.onServer()) {
        EXPECT_EQ(db.scalar("SELECT array_to_string(reloptions, ',') FROM pg_class "
                            "WHERE oid = 'produtos'::regclass")
                      .toString(),
                  "fillfactor=50");
    }
    // Made in this form, the index stays as it is at the next start.
    criarEsquemaProdutos(db);
    EXPECT_EQ(db.definicaoIndice("PRODUTOS_DESCRICAO"), definicao);
}

} // namespace
