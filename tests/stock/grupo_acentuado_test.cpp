/*
 * Checks that looking up a group or supplier by name ignores case even for accented letters, yet
 * keeps accented and unaccented names apart. SetUp stores two groups, one supplier and two
 * products that differ in the accents of their names; the test then sends several spellings
 * through the look-ups of the product, stock, pricing and supplier code. Each spelling must lead
 * to the same stored record.
 */
#include "platform/db.h"
#include "pricing/montagem_cotacao.h"
#include "product/composicao.h"
#include "product/ficha_produto.h"
#include "registers/fornecedores.h"
#include "stock/quantidade_atual.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A group or supplier stored with accented capitals is found when typed in another case on
// either engine: SQLite's UPPER leaves accented letters as they are.
class GrupoAcentuadoTest : public ::testing::Test {
protected:
    static constexpr char kQueijo[] = "789300000001";

    void SetUp() override {
        QString erro;
        // A store that failed to open ends SetUp here, before the inserts run against it.
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        // One group is stored in capitals and the other in mixed case, so folding just the typed
        // text would not be enough to match both.
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, ?), (2, ?)"),
                  {QStringLiteral("LATICÍNIOS"), QStringLiteral("Água e Sucos")});
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) "
                                 "VALUES (7, ?, ?)"),
                  {QStringLiteral("Água Pura Ltda"), QStringLiteral("ÁGUA PURA")});
        // The two products share their stock, minimum and composition flag, so the name alone has
        // to keep the second one out of the results.
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, "
                                 "FORNECEDOR, ESTOQUEATUAL, ESTOQUEMINIMO, USA_COMPOSICAO) "
                                 "VALUES (?, '7', 'Queijo minas', ?, ?, 1, 5, 1), "
                                 "('789300000002', '4', 'Leite', 'LATICINIOS', 'AGUA PURA', 1, "
                                 "5, 1)"),
                  {QString::fromLatin1(kQueijo), QStringLiteral("LATICÍNIOS"),
                   QStringLiteral("ÁGUA PURA")});
    }

    Database& db() { return store.app().mercado(); }

    TestStore store;
};

TEST_F(GrupoAcentuadoTest, AnAccentedNameIsFoundTypedInAnotherCase) {
    // The unaccented "LATICINIOS" and "AGUA PURA" of the second product are other names.
    for (const char* texto : {"LATICÍNIOS", "laticínios", "Laticínios"}) {
        SCOPED_TRACE(texto);
        // The accented literals are UTF-8, with two bytes for a letter such as "Í"; reading them
        // as Latin-1 would spoil the name.
        const QString grupo = QString::fromUtf8(texto);
        // The look-up hands back the name as stored, not as typed.
        EXPECT_EQ(grupoCadastrado(db(), grupo), std::optional(QStringLiteral("LATICÍNIOS")));

        const std::vector<ItemLista> itens = procurarPorGrupo(db(), grupo);
        ASSERT_EQ(itens.size(), 1u);
        EXPECT_EQ(itens[0].cod_produto, QString::fromLatin1(kQueijo));

        const QList<ProdutoComposto> kits = listarCompostos(db(), grupo);
        ASSERT_EQ(kits.size(), 1);
        EXPECT_EQ(kits[0].codigo, QString::fromLatin1(kQueijo));

        FiltroMontagem filtro;
        filtro.grupo = grupo;
        // This call just builds the SQL and its parameters, so the test runs the query itself.
        // Column 1 holds the product code, and the second next() must fail or the unaccented
        // product got in.
        const ConsultaMontagem c = consultaMontagem(filtro);
        QSqlQuery q = db().query(c.sql, c.parametros);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(kQueijo));
        EXPECT_FALSE(q.next());
    }
    for (const char* texto : {"água pura", "Água Pura", "ÁGUA PURA"}) {
        SCOPED_TRACE(texto);
        // Products carry the supplier's trade name, FANTASIA, so that is what is typed here.
        const std::vector<ItemLista> itens = procurarPorFornecedor(db(), QString::fromUtf8(texto));
        ASSERT_EQ(itens.size(), 1u);
        EXPECT_EQ(itens[0].cod_produto, QString::fromLatin1(kQueijo));
    }
    for (const char* texto : {"ÁGUA E SUCOS", "água e sucos"}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(grupoCadastrado(db(), QString::fromUtf8(texto)),
                  std::optional(QStringLiteral("Água e Sucos")));
    }
    for (const char* texto : {"ÁGUA PURA LTDA", "água pura ltda"}) {
        SCOPED_TRACE(texto);
        EXPECT_TRUE(razaoSocialCadastrada(db(), QString::fromUtf8(texto)));
    }
    // "ÁGUA PURA" is the trade name and also the start of the registered name, and neither makes
    // it a registered name.
    EXPECT_FALSE(razaoSocialCadastrada(db(), QStringLiteral("ÁGUA PURA")));
    // One letter short is no match: the whole name is compared.
    EXPECT_EQ(grupoCadastrado(db(), QStringLiteral("LATICÍNIO")), std::nullopt);
}

} // namespace
