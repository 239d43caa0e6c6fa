/*
 * Checks what a save does when another machine has written the same product row after this window
 * read it. Each case puts the product back to known values, opens it through the look-up, types a
 * new description, lets the second connection run one statement, and then clicks save. The
 * messages, the stored row and, for a refused save, the audit texts show whether the edit went in.
 * The helpers drive the same window for all the cases, so each starts from wherever the previous
 * one left it.
 */
#include "common/conflito.h"
#include "registers/form_produtos_fixture.h"
#include "support/outra_maquina.h"

using namespace kv;
using kv::test::FormProdutosFixture;
using kv::test::OutraMaquina;

namespace {

const QString kArrozDuas = QStringLiteral("000000000001");

// The register on one machine while another machine of the store writes the same product.
class FormProdutosDuasMaquinas : public FormProdutosFixture {
protected:
    // Record mode for the product, as a double click on its look-up row opens it.
    void abrirFichaDuas(const QString& codigo) {
        Form_Produtos* w = janela();
        // The previous case can leave the window in record mode, so it is first sent back to the
        // look-up.
        if (w->modo() != Form_Produtos::Modo::Pesquisa) w->Command1[2]->click();
        w->Option1[2]->setChecked(true);
        w->Text2->setText(codigo);
        w->Command6->click();
        Grid* g = w->grid_pesquisa;
        int linha = 0;
        // Row 0 is skipped, and the first match ends the loop because linha is no longer 0. The
        // cell only has to begin with the code.
        for (int r = 1; r <= g->maxRows() && linha == 0; ++r)
            if (g->text(r, 1).startsWith(codigo)) linha = r;
        ASSERT_GT(linha, 0);
        g->setActiveCell(linha, 1);
        emit g->cellDoubleClicked(linha, 1);
        ASSERT_EQ(w->modo(), Form_Produtos::Modo::Ficha);
    }
    // The columns come in the order of Caso::depois. A removed product gives an empty list, which
    // the last case expects.
    QVariantList linhaArroz() {
        return db().linha(QStringLiteral("SELECT DESCRICAO, PRECOVENDA, ESTOQUEATUAL FROM "
                                         "PRODUTOS WHERE COD_PRODUTO = ?"),
                          {kArrozDuas});
    }
};

TEST_F(FormProdutosDuasMaquinas, AnEditOverAnotherMachinesChangeIsRefusedAndReadAgain) {
    struct Caso {
        const char* nome;
        const char* outra; // what the other machine writes between the read and the save
        QString mensagem;  // empty: the save goes through
        QVariantList depois;
    };
    // A refused save drops the typed text: with the price changed to 150000, the description stays
    // ARROZ TIPO 1. In the stock case ARROZ DESTA is stored and the stock stays at 1, so the save
    // does not put back the 3 it had read.
    const std::vector<Caso> casos{
        {"the sale price",
         "UPDATE PRODUTOS SET PRECOVENDA = 150000 WHERE COD_PRODUTO = ?",
         mensagemOutraMaquina(),
         {QStringLiteral("ARROZ TIPO 1"), 150000, 3}},
        {"the description",
         "UPDATE PRODUTOS SET DESCRICAO = 'ARROZ DA OUTRA' "
         "WHERE COD_PRODUTO = ?",
         mensagemOutraMaquina(),
         {QStringLiteral("ARROZ DA OUTRA"), 100000, 3}},
        // The stock is shown only: a sale at a checkout does not stop the save.
        {"the stock",
         "UPDATE PRODUTOS SET ESTOQUEATUAL = 1 WHERE COD_PRODUTO = ?",
         QString(),
         {QStringLiteral("ARROZ DESTA"), 100000, 1}},
        {"the product removed",
         "DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?",
         QStringLiteral("Este produto não está cadastrado!"),
         {}},
    };
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    Form_Produtos* w = abrir(kPesquisa);
    ASSERT_NE(w, nullptr);
    for (const Caso& c : casos) {
        // Deleting first lets the insert work whether or not the last case removed the row, and
        // restores price 100000 and stock 3.
        db().exec(QStringLiteral("DELETE FROM PRODUTOS WHERE COD_PRODUTO = ?"), {kArrozDuas});
        produto(kArrozDuas, QStringLiteral("ARROZ TIPO 1"));
        abrirFichaDuas(kArrozDuas);
        digitar(1, QStringLiteral("ARROZ DESTA"));
        outra.app.mercado().exec(QString::fromLatin1(c.outra), {kArrozDuas});
        // Taken after the other machine's write and just before the save, so a difference later
        // can only come from the save.
        const QStringList auditoriaAntes = test::textosAuditoria(store);
        store.dialogs().clear();
        w->Command1[1]->click();
        EXPECT_EQ(store.dialogs().texts(),
                  c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem})
            << c.nome;
        const QVariantList depois = linhaArroz();
        EXPECT_EQ(depois.size(), c.depois.size()) << c.nome;
        // Sizes were compared above without stopping the test, so the shorter one bounds the loop.
        // Comparing as text keeps the number type the database returns from mattering.
        for (qsizetype i = 0; i < std::min(depois.size(), c.depois.size()); ++i)
            EXPECT_EQ(depois.at(i).toString(), c.depois.at(i).toString()) << c.nome << i;
        if (c.mensagem.isEmpty()) continue;
        EXPECT_EQ(test::textosAuditoria(store), auditoriaAntes) << c.nome;
        if (c.mensagem == mensagemOutraMaquina()) {
            // Read again: the boxes show the row as stored now.
            EXPECT_EQ(w->modo(), Form_Produtos::Modo::Ficha) << c.nome;
            EXPECT_EQ(w->Text1[1]->text(), c.depois.at(0).toString()) << c.nome;
            EXPECT_EQ(w->Text1[5]->text(), Money::fromDb(c.depois.at(1)).toString(2)) << c.nome;
        }
    }
}

} // namespace
