/*
 * Checks that releasing changed prices respects what another machine has done since the listing
 * was filled. The test inserts three products and builds the grid from them, then changes one and
 * deletes another through a second application on the same store, and finally releases the old
 * grid. The order matters: the grid must hold the prices from before the other machine's changes.
 */
#include "common/conflito.h"
#include "labels/etiquetas_fixture.h"
#include "labels/prateleiras.h"
#include "support/outra_maquina.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

const ProdutoTeste kCafeDuasMaquinas{.codigo = QStringLiteral("789200000001"),
                                     .digito = QStringLiteral("3"),
                                     .descricao = QStringLiteral("CAFE TORRADO"),
                                     .precoVenda = Money::fromCents(1250)};
const ProdutoTeste kArrozDuasMaquinas{.codigo = QStringLiteral("789200000002"),
                                      .digito = QStringLiteral("0"),
                                      .descricao = QStringLiteral("ARROZ TIPO 1"),
                                      .precoVenda = Money::fromCents(350)};
const ProdutoTeste kFeijaoDuasMaquinas{.codigo = QStringLiteral("789200000003"),
                                       .digito = QStringLiteral("7"),
                                       .descricao = QStringLiteral("FEIJAO"),
                                       .precoVenda = Money::fromCents(899)};

class PrateleirasDuasMaquinasTest : public EtiquetasFixture {
protected:
    int metodo(const QString& codigo) {
        return db()
            .scalar(QStringLiteral("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo})
            .toInt();
    }
};

// The changed-price listing showed three prices; before the release another machine changed
// one product's price and removed another. Only the product still at the price shown is
// released; the other two are named and stay as they are.
TEST_F(PrateleirasDuasMaquinasTest, TheReleaseTakesOnlyProductsStillAtThePriceShown) {
    for (const ProdutoTeste& p : {kCafeDuasMaquinas, kArrozDuasMaquinas, kFeijaoDuasMaquinas})
        inserir(p);
    // All start at 1 and the release asks for 2, so a product that was left alone can be told from
    // one that was released.
    db().exec(QStringLiteral("UPDATE PRODUTOS SET METODO = 1"));
    std::vector<LinhaPrecalt> grade;
    for (const ProdutoTeste& p : {kCafeDuasMaquinas, kArrozDuasMaquinas, kFeijaoDuasMaquinas})
        grade.push_back(
            {p.codigo + QLatin1Char('-') + p.digito, QStringLiteral("X"), p.precoVenda.toString()});

    OutraMaquina outra(store);
    // The grid still shows 12.50 for this product while the table now holds 13.90.
    outra.app.mercado().exec(
        QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
        {Money::fromCents(1390).toDb(), kCafeDuasMaquinas.codigo});
    outra.app.mercado().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                             {kArrozDuasMaquinas.codigo});

    // Queued before the call, because the release asks for confirmation.
    store.dialogs().answer(Dialogs::Answer::Yes);
    // Still true, though only one of the three marked products was released.
    EXPECT_TRUE(liberarPrecalt(app(), grade, 2));
    EXPECT_EQ(metodo(kFeijaoDuasMaquinas.codigo), 2);
    EXPECT_EQ(metodo(kCafeDuasMaquinas.codigo), 1);
    // Index 0 is the confirmation question and 1 the warning. The deleted product is listed by
    // code alone, since its description went with the row.
    EXPECT_EQ(store.dialogs().texts().value(1),
              mensagemOutraMaquinaProdutos() + QStringLiteral("789200000001-3 CAFE TORRADO\n") +
                  QStringLiteral("789200000002-0"));
}

} // namespace
} // namespace kv::test
