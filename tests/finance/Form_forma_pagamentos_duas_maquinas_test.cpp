// The groups register (the payment methods window in groups mode) on one machine while a second
// machine of the store deletes a listed group.

#include "common/conflito.h"
#include "finance/Form_forma_pagamentos.h"
#include "finance/outra_maquina_financeiro.h"
#include "platform/grid.h"
#include "registers/grupos.h"
#include "support/linhas_teste.h"

namespace kv::test {
namespace {

class FormaPagamentosDuasMaquinas : public FinanceiroDuasMaquinas {
protected:
    void TearDown() override {
        app().windows().unload(QStringLiteral("Form_forma_pagamentos"));
        FinanceiroDuasMaquinas::TearDown();
    }
};

// Deleting a group the other machine deleted since the list was read says so, lists the
// groups again and records no deletion of its own.
TEST_F(FormaPagamentosDuasMaquinas, DeletingAGroupAnotherMachineDeletedRecordsNothing) {
    mercado().exec(QStringLiteral("DELETE FROM GRUPOS"));
    mercado().exec(QStringLiteral("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES "
                                  "(3, 'BEBIDAS'), (7, 'PADARIA')"));
    menuEstoque(QStringLiteral("&Cadastros|&Grupos"));
    auto* w = janela<Form_forma_pagamentos>(QStringLiteral("Form_forma_pagamentos"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(colunaDaGrade(*w->grid_pagamento, 1),
              (QStringList{QStringLiteral("BEBIDAS"), QStringLiteral("PADARIA")}));

    ASSERT_EQ(grupos::excluir(outra->app, 7).desfecho, grupos::Desfecho::Feito);
    w->grid_pagamento->setActiveCell(2, 1);
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("Excluir"));
    EXPECT_EQ(dialogos().texts(),
              (QStringList{QStringLiteral("Tem certeza que deseja excluir o grupo PADARIA?"),
                           mensagemOutraMaquina()}));
    EXPECT_EQ(colunaDaGrade(*w->grid_pagamento, 1), QStringList{QStringLiteral("BEBIDAS")});
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Excluiu o Grupo PADARIA")});
}

} // namespace
} // namespace kv::test
