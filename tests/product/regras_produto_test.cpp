#include "platform/db.h"
#include "product/importacao_teste.h"
#include "product/regras_produto.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kCodigo = QStringLiteral("789100010011");
const QString kVenda =
    QStringLiteral("O preço do cliente+ não pode ser maior que o preço de venda");
const QString kPromocao =
    QStringLiteral("O preço do cliente+ não pode ser maior que o preço de promoção");

class RegrasProdutoTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        test::produtosDaImportacao(db());
    }

    Database& db() { return store.app().mercado(); }

    void definir(const QString& atribuicao) {
        db().exec(QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ?").arg(atribuicao),
                  {kCodigo});
    }

    test::TestStore store;
};

// A row an old store left breaking one cliente+ rule keeps that break, but a write that breaks
// the other one is refused: each rule is told apart by its own name.
TEST_F(RegrasProdutoTest, AnOldBreakOfOneClienteMaisRuleLetsNoNewBreakOfTheOther) {
    const struct {
        const char* nome;
        const char* guardado; // the old row, already breaking one of the rules
        const char* escrito;
        QString regra; // empty: kept
    } casos[] = {
        {"above the promotion; sale price lowered below cliente+",
         "PRECOVENDA = 60000, CLIENTE_MAIS = 30000, PROMOCAOATIVA = 1, PRECOPROMOCAO = 25000",
         "PRECOVENDA = 20000", kVenda},
        {"above the sale price; promotion switched on below cliente+",
         "PRECOVENDA = 20000, CLIENTE_MAIS = 30000, PROMOCAOATIVA = 0, PRECOPROMOCAO = 0",
         "PROMOCAOATIVA = 1, PRECOPROMOCAO = 25000", kPromocao},
        {"above the promotion; sale price raised",
         "PRECOVENDA = 60000, CLIENTE_MAIS = 30000, PROMOCAOATIVA = 1, PRECOPROMOCAO = 25000",
         "PRECOVENDA = 70000",
         {}},
        {"above the sale price; cost changed",
         "PRECOVENDA = 20000, CLIENTE_MAIS = 30000, PROMOCAOATIVA = 0, PRECOPROMOCAO = 0",
         "PRECOCOMPRA = 15000",
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        definir(QString::fromLatin1(c.guardado));
        Transaction t(db());
        ConferenciaProdutos conferencia(db(), {kCodigo});
        definir(QString::fromLatin1(c.escrito));
        if (c.regra.isEmpty()) {
            EXPECT_NO_THROW(conferencia.conferir());
            continue;
        }
        try {
            conferencia.conferir();
            ADD_FAILURE() << "accepted";
        } catch (const ProdutoRecusado& e) {
            EXPECT_EQ(e.regra, c.regra);
            EXPECT_EQ(e.codigo, kCodigo);
        }
    }
}

} // namespace
