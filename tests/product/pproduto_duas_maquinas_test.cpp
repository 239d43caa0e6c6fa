/*
 * Drives the product record through its window while a second connection to the same store, opened
 * as another machine, writes to the same rows. The tests share one order: the record reads a
 * product, the other machine changes or removes it, and only then does the record save, deactivate
 * or step on. They then compare the dialogs shown, the stored row, the audit texts and often the
 * fields on screen. Reading before the outside write is what creates the conflict; swapping the
 * two would leave nothing to detect.
 */
#include "common/conflito.h"
#include "pproduto_fixture.h"
#include "startup/journal.h"
#include "support/auditoria_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QCheckBox>

using namespace kv;
using kv::test::OutraMaquina;
using kv::test::Produto;

namespace {

// The record on one machine while another machine of the store writes the same product.
class PprodutoDuasMaquinasTest : public test::PprodutoFixture {
protected:
    // The whole text is selected first so that the keys replace it; without that they would be
    // added to the description already in the field.
    void digitarNoCampo(int i, const QString& texto) {
        entrar(campo(i));
        campo(i)->selectAll();
        QTest::keyClicks(campo(i), texto);
    }
    void gravar() { botao(QStringLiteral("Command1(0)"))->click(); }
};

TEST_F(PprodutoDuasMaquinasTest, ASaveOverAnotherMachinesChangeIsRefusedAndTheRecordReadsAgain) {
    const Money daOutra = Money::fromCents(777);
    struct Caso {
        const char* nome;
        QString outra;        // what the other machine writes between the read and the save
        QVariantList valores; // after the product's code
        QString mensagem;     // empty: the save goes through
        // Empty means the product keeps the description it had before the case ran.
        QString descricao;    // stored afterwards
        // True only where the other machine wrote PRECOVENDA itself; in the other cases the price
        // must equal the one read before the case.
        bool vendaDaOutra = false;
    };
    const QString desta = QStringLiteral("DESTA MAQUINA");
    const std::vector<Caso> casos{
        {"the sale price, which this record leaves as it was",
         QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
         {daOutra.toDb()}, mensagemOutraMaquina(), QString(), true},
        {"the description this record changes too",
         QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ? WHERE COD_PRODUTO = ?"),
         {QStringLiteral("DA OUTRA")}, mensagemOutraMaquina(), QStringLiteral("DA OUTRA")},
        {"the promotion price",
         QStringLiteral("UPDATE PRODUTOS SET PRECOPROMOCAO = ? WHERE COD_PRODUTO = ?"),
         {daOutra.toDb()}, mensagemOutraMaquina(), QString()},
        // The stock is never the record's: a sale at a checkout does not stop the save.
        {"the stock",
         QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?"), {-3.0},
         QString(), desta},
    };
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    abrir();
    // The four cases take products 30 to 33, one each, so a row changed by one case is never the
    // starting point of the next.
    int n = 30;
    for (const Caso& c : casos) {
        const Produto p = produto(n++);
        // Read before the other machine writes, as the expected price for the cases that leave
        // PRECOVENDA alone.
        const Money vendaAntes = Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA")));
        digitarCodigo(p.codigo);
        ASSERT_EQ(campo(2)->text(), p.descricao) << c.nome;
        digitarNoCampo(2, desta);
        // The placeholders are bound in order, the new value first and the product's code last.
        // The case is const, so the code is appended to a copy of its values.
        outra.app.mercado().exec(c.outra, QVariantList(c.valores) << p.codigo);
        // Taken after the other machine's write and just before the save, so a difference can only
        // come from the save. The dialogs are cleared for the same reason.
        const QStringList auditoriaAntes = test::textosAuditoria(store);
        store.dialogs().clear();
        gravar();

        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty()) << c.nome;
            EXPECT_NE(test::textosAuditoria(store), auditoriaAntes) << c.nome;
        } else {
            EXPECT_EQ(store.dialogs().texts(), QStringList{c.mensagem}) << c.nome;
            EXPECT_EQ(test::textosAuditoria(store), auditoriaAntes) << c.nome;
        }
        const QString descricao = c.descricao.isEmpty() ? p.descricao : c.descricao;
        EXPECT_EQ(coluna(p.codigo, QStringLiteral("DESCRICAO")).toString(), descricao) << c.nome;
        // A refused save must leave the other machine's 7.77 in place, not put back the price this
        // record had read.
        EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))),
                  c.vendaDaOutra ? daOutra : vendaAntes)
            << c.nome;
        // The record shows the row as stored now.
        EXPECT_EQ(campo(2)->text(), descricao) << c.nome;
    }
}

TEST_F(PprodutoDuasMaquinasTest, ASaveOfAProductAnotherMachineRemovedWritesNothing) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    const Produto p = produto(35);
    abrir();
    digitarCodigo(p.codigo);
    digitarNoCampo(2, QStringLiteral("DESTA MAQUINA"));
    outra.app.mercado().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                             {p.codigo});
    gravar();
    EXPECT_EQ(store.dialogs().texts(), QStringList{QStringLiteral("Este produto não está cadastrado!")});
    // An invalid value means no row was found: the save must not bring the deleted product back.
    EXPECT_FALSE(coluna(p.codigo, QStringLiteral("COD_PRODUTO")).isValid());
    EXPECT_TRUE(test::textosAuditoria(store).isEmpty());
}

TEST_F(PprodutoDuasMaquinasTest, AfterARefusalTheOperatorSavesOverWhatTheOtherMachineWrote) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    const Produto p = produto(40);
    abrir();
    digitarCodigo(p.codigo);
    digitarNoCampo(2, QStringLiteral("DESTA MAQUINA"));
    // The stored number is in ten-thousandths: 55500 is 5.55 on screen and 555 cents in the last
    // check.
    outra.app.mercado().exec(
        QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = 55500 WHERE COD_PRODUTO = ?"), {p.codigo});
    gravar();
    ASSERT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
    // Read again: the other machine's price is on screen and this save keeps it.
    EXPECT_EQ(campo(10)->text(), QStringLiteral("5.55"));
    store.dialogs().clear();
    // The refusal reloaded the row and dropped the typed description, so it has to be typed again
    // before the second save.
    digitarNoCampo(2, QStringLiteral("DESTA MAQUINA"));
    gravar();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("DESCRICAO")).toString(),
              QStringLiteral("DESTA MAQUINA"));
    EXPECT_EQ(Money::fromDb(coluna(p.codigo, QStringLiteral("PRECOVENDA"))),
              Money::fromCents(555));
}

TEST_F(PprodutoDuasMaquinasTest, DeactivatingTakesTheStockStoredAtTheMomentAndOnlyOnce) {
    const Produto p = produto(45);
    // Set before the record is opened, so the record reads 10 and the later 7 is known only to the
    // database.
    db().exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 10 WHERE COD_PRODUTO = ?"),
              {p.codigo});
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    abrir();
    digitarCodigo(p.codigo);
    // A checkout sold 3 after the record was read.
    outra.app.mercado().exec(
        QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 7 WHERE COD_PRODUTO = ?"), {p.codigo});
    // The answer is set before the click because the click runs the whole deactivation, question
    // included, before it returns.
    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(QStringLiteral("Command3"))->click();
    // Taking out the 10 read earlier would count the 3 sold units twice, so the exit must be for
    // 7.
    EXPECT_EQ(linhasDaConsulta(QStringLiteral("SELECT quantidade FROM SAIDAS WHERE "
                                              "codigoproduto = ? AND origem LIKE 'DESATIVADO%'"),
                               {p.codigo}),
              QStringList{QStringLiteral("7")});
    Database diario;
    ASSERT_TRUE(diario.openShared(caminhoMovimentacao(app().paths())));
    // The two columns come back joined by a bar: 7 before, 0 after. A single entry also shows the
    // movement was written once.
    EXPECT_EQ(test::linhasDaConsulta(diario,
                                     QStringLiteral("SELECT QTD_ANTERIOR, QTD_FINAL FROM "
                                                    "MOVIMENTACAO WHERE COD_PRODUTO = ?"),
                                     {p.codigo}),
              QStringList{QStringLiteral("7|0")});

    // The other machine deactivated the next product after this record read it.
    const Produto q = produto(46);
    digitarCodigo(q.codigo);
    ASSERT_EQ(campo(0)->text(), q.codigo);
    outra.app.mercado().exec(
        QStringLiteral("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO) VALUES (?)"), {q.codigo});
    outra.app.mercado().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                             {q.codigo});
    // Compared with a snapshot, not with an empty list, because the first deactivation in this
    // test ran against the same store.
    const QStringList auditoriaAntes = test::textosAuditoria(store);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(QStringLiteral("Command3"))->click();
    EXPECT_TRUE(store.dialogs().shown(QStringLiteral("Este produto não está cadastrado!")));
    // Exactly one row: the one the other machine inserted, with no second one added by this
    // record.
    EXPECT_EQ(linhasDaConsulta(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS_INATIVOS "
                                              "WHERE COD_PRODUTO = ?"),
                               {q.codigo}),
              QStringList{q.codigo});
    EXPECT_EQ(test::textosAuditoria(store), auditoriaAntes);
}

// "Próximo >>" and "<< Anterior" over entries whose products another machine deleted after the
// search: the operator is told, the entries leave the list and the step goes on to the next
// product, or stays on the one shown when none is left.
TEST_F(PprodutoDuasMaquinasTest, StepsGoOnOverProductsAnotherMachineDeleted) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    std::vector<Produto> p;
    // Products 40 to 43 become ZZTESTE 0 to 3 before the search, so the shared prefix finds these
    // four.
    for (int i = 0; i < 4; ++i) {
        p.push_back(produto(40 + i));
        db().exec(QStringLiteral("UPDATE PRODUTOS SET DESCRICAO = ? WHERE COD_PRODUTO = ?"),
                  {QStringLiteral("ZZTESTE %1").arg(i), p.back().codigo});
    }
    abrir();
    test::abrirJanela(janela());
    entrar(campo(0));
    test::teclar(QStringLiteral("zzteste"));
    test::tecla(Qt::Key_Return);
    ASSERT_EQ(lista()->count(), 4);
    // With 1 and 3 gone, the first step forward has a live product beyond the deleted one, and the
    // second has none.
    for (int i : {1, 3})
        outra.app.mercado().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                                 {p[i].codigo});
    const auto aviso = [&](int i) {
        return QStringLiteral("Outra máquina excluiu estes produtos depois da pesquisa; eles "
                              "saíram da lista:\nZZTESTE %1 (%2)")
            .arg(i)
            .arg(p[i].codigo);
    };

    test::clicar(janela(), QStringLiteral("Próximo >>"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{aviso(1)});
    EXPECT_EQ(campo(2)->text(), QStringLiteral("ZZTESTE 2"));
    EXPECT_EQ(lista()->count(), 3);
    // The list went from 0, 1, 2, 3 to 0, 2, 3, so ZZTESTE 2 now sits at row 1.
    EXPECT_EQ(lista()->currentRow(), 1);
    // Still enabled: entry 3 remains in the list, since its deletion is noticed only when a step
    // reaches it.
    EXPECT_TRUE(botao(QStringLiteral("OUTRO(1)"))->isEnabled());

    store.dialogs().clear();
    test::clicar(janela(), QStringLiteral("Próximo >>"));
    EXPECT_EQ(store.dialogs().texts(), QStringList{aviso(3)});
    EXPECT_EQ(campo(2)->text(), QStringLiteral("ZZTESTE 2"));
    EXPECT_EQ(campo(0)->text(), p[2].codigo);
    EXPECT_EQ(lista()->count(), 2);
    // Entry 3 has left and only 0 and 2 remain, so row 1 is now the last and the button is
    // disabled.
    EXPECT_EQ(lista()->currentRow(), 1);
    EXPECT_FALSE(botao(QStringLiteral("OUTRO(1)"))->isEnabled());

    store.dialogs().clear();
    test::clicar(janela(), QStringLiteral("<< Anterior"));
    // ZZTESTE 0 still exists and the entry for 1 is already gone, so stepping back has nothing to
    // report.
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
    EXPECT_EQ(campo(2)->text(), QStringLiteral("ZZTESTE 0"));
    EXPECT_EQ(lista()->currentRow(), 0);
}

} // namespace
