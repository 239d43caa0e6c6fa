#include "registers/cprodut.h"
#include "registers/janelas_registros.h"
#include "registers/loja_registros.h"
#include "startup/utilities.h"
#include "support/operador.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The new-product register walked by keys and clicks over a store with one supplier and one
// group, the stock kept apart in sales floor and store-room (item 28 "S").
class CprodutCaminhoTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        app().state.unidades_validas = {QStringLiteral("UN")};
        app().state.cadastro_pelo_menu = QStringLiteral("1");
        app().state.itens_configuracao[27] = QStringLiteral("S");
        registrarJanelasRegistros(app(), processos, etiquetas);
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA) "
                                 "VALUES (1, 'ATACADO LTDA', 'ATACADO')"));
        db().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA')"));
        janelas << QStringLiteral("cprodut");
    }
};

// A stock typed that is not a number is refused at the save with its reason, nothing stored,
// and the box keeps what was typed, also when the operator goes back into it.
TEST_F(CprodutCaminhoTest, AStockThatIsNoNumberIsRefusedAndKeptAsTyped) {
    app().windows().show(QStringLiteral("cprodut"));
    auto* w = qobject_cast<cprodut*>(app().windows().loaded(QStringLiteral("cprodut")));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    const QString codigo = QStringLiteral("789123450001");
    digitarNaCaixa(w->Text1[0], codigo + digito_ean13(codigo));
    digitarNaCaixa(w->Text1[2], QStringLiteral("PRODUTO DEZ"));
    escolherNaCaixa(w->Combo1[0], QStringLiteral("ATACADO"));
    escolherNaCaixa(w->Combo1[1], QStringLiteral("MERCEARIA"));
    digitarNaCaixa(w->Text1[6], QStringLiteral("1"));
    digitarNaCaixa(w->Text1[7], QStringLiteral("dez"));
    digitarNaCaixa(w->Text1[9], QStringLiteral("2,00"));
    digitarNaCaixa(w->Text1[10], QStringLiteral("3,50"));
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Estoque Atual: \"dez\" não é um número.")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
    EXPECT_EQ(w->Text1[7]->text(), "dez");

    // Back into the box to mend it: what was typed stays there to be typed over.
    QTest::mouseClick(w->Text1[7], Qt::LeftButton);
    EXPECT_EQ(w->Text1[7]->text(), "dez");
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Estoque Atual: \"dez\" não é um número.")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
}

} // namespace
} // namespace kv::test
