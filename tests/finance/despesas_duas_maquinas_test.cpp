// An expense account changed with the row as it was read, while a second machine, on its own
// connection to the same main database, changed or deleted it in between.

#include "common/conflito.h"
#include "finance/contasapg.h"
#include "finance/despesas.h"
#include "finance/financeiro_fixture.h"
#include "finance/outra_maquina_financeiro.h"
#include "support/linhas_teste.h"
#include "support/outra_maquina.h"

#include <functional>

namespace kv::test {
namespace {

using DesfechoDespesa = ResultadoDespesa::Desfecho;

// Reads the account through the same listing function the window's data comes from, on the
// connection given, so each machine sees its own view of the row. An unknown id gives a default
// Despesa, not an error.
Despesa lida(Database& db, qint64 id) {
    for (const Despesa& d : despesas(db))
        if (d.id == id) return d;
    return {};
}

class DespesasDuasMaquinas : public FinanceiroFixture {
protected:
    // Saves without a previous record, which is how a new account goes in. The outcome is not
    // checked here; a failed save would show in the later comparisons.
    qint64 nova(const char* codigo, const char* descricao) {
        Despesa d;
        d.codigo = QString::fromLatin1(codigo);
        d.descricao = QString::fromLatin1(descricao);
        return gravarDespesa(app(), d).id;
    }
};

// gravarDespesa gets the changed record together with the record as it was read. The cases show
// what the second one is for: a change to the same account refuses the save, a deletion reports
// the account as gone, and a change to another account does not get in the way.
TEST_F(DespesasDuasMaquinas, AlteracaoConfereADespesaLida) {
    using Outra = std::function<void(App&, qint64 cozinha, qint64 limpeza)>;
    const struct {
        const char* nome;
        Outra outraMaquina;
        DesfechoDespesa desfecho;
        QString mensagem;
        const char* final; // the kitchen account afterwards
    } casos[] = {
        {"muda o valor",
         [](App& o, qint64 cozinha, qint64) {
             // The other machine passes a record it has just read as the previous one, so its own
             // save goes through. An ASSERT inside the lambda leaves only the lambda; the test
             // itself goes on.
             Despesa d = lida(o.mercado(), cozinha);
             d.valor = Money::fromReais(80);
             ASSERT_EQ(gravarDespesa(o, d, lida(o.mercado(), cozinha)).desfecho,
                       DesfechoDespesa::Alterada);
         },
         DesfechoDespesa::AlteradaPorOutra, mensagemOutraMaquina(), "10.1|COZINHA|800000"},
        {"exclui",
         [](App& o, qint64 cozinha, qint64) {
             ASSERT_EQ(excluirDespesa(o, lida(o.mercado(), cozinha)).desfecho,
                       DesfechoDespesa::Excluida);
         },
         DesfechoDespesa::NaoExiste, QStringLiteral("Esta despesa não existe mais."), ""},
        {"muda outra despesa",
         [](App& o, qint64, qint64 limpeza) {
             // Touches the same table but another row, which shows that the comparison is made per
             // account and not for the whole table.
             Despesa d = lida(o.mercado(), limpeza);
             d.descricao = QStringLiteral("HIGIENE");
             ASSERT_EQ(gravarDespesa(o, d, lida(o.mercado(), limpeza)).desfecho,
                       DesfechoDespesa::Alterada);
         },
         DesfechoDespesa::Alterada,
         {},
         "10.1|COZINHA NOVA|0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts each case from an empty table, so the code 10.1 belongs to one account and the
        // result does not depend on the case before.
        mercado().exec(QStringLiteral("DELETE FROM DESPESAS"));
        const qint64 cozinha = nova("10.1", "COZINHA");
        const qint64 limpeza = nova("10.2", "LIMPEZA");
        // Read before the other machine acts: this is the stale record of the test. Its value is
        // 0, so writing it back over the other's 80 would lose that amount.
        const Despesa antes = lida(mercado(), cozinha);
        Despesa d = antes;
        d.descricao = QStringLiteral("COZINHA NOVA");
        const qsizetype auditadas = auditoria().size();
        {
            // The block ends the other machine before this one saves, so its change is complete
            // and its connection is no longer in play.
            OutraMaquina outra(store);
            c.outraMaquina(outra.app, cozinha, limpeza);
        }
        const ResultadoDespesa r = gravarDespesa(app(), d, antes);
        EXPECT_EQ(r.desfecho, c.desfecho);
        EXPECT_EQ(r.mensagem, c.mensagem);
        // value(0) gives an empty string when the query finds no row, which is what the deletion
        // case expects in its last field.
        EXPECT_EQ(linhasDaConsulta(mercado(),
                                   QStringLiteral("SELECT CODIGO, DESCRICAO, VALOR FROM DESPESAS "
                                                  "WHERE ID = ?"),
                                   {cozinha})
                      .value(0),
                  QString::fromLatin1(c.final));
        // Only a save that was done is audited.
        EXPECT_EQ(auditoria().mid(auditadas).contains(
                      QStringLiteral("Alteração da despesa 10.1 COZINHA NOVA")),
                  c.desfecho == DesfechoDespesa::Alterada);
    }
}

class ContasapgDuasMaquinas : public FinanceiroDuasMaquinas {
protected:
    // The window is unloaded before the base class takes down what it was opened on.
    void TearDown() override {
        app().windows().unload(QStringLiteral("contasapg"));
        FinanceiroDuasMaquinas::TearDown();
    }
    // Finds the account by its code and not by its key; an empty string means that no account has
    // the code.
    QString cozinha() {
        return linhasDaConsulta(mercado(), QStringLiteral("SELECT CODIGO, DESCRICAO, VALOR FROM "
                                                          "DESPESAS WHERE CODIGO = '10.1'"))
            .value(0);
    }
};

// The expense window: an account brought to the entry row with "Alterar" is saved only while
// no other machine changed it; after the refusal the list shows the other's change and the
// operator's next save goes over it knowingly.
TEST_F(ContasapgDuasMaquinas, GravarKeepsWhatAnotherMachineChangedSinceTheList) {
    Despesa d;
    d.codigo = QStringLiteral("10.1");
    d.descricao = QStringLiteral("COZINHA");
    // Stored before the window is shown, so that the list has it in row 1.
    const qint64 id = gravarDespesa(app(), d).id;
    app().windows().show(QStringLiteral("contasapg"));
    auto* w = janela<contasapg>(QStringLiteral("contasapg"));
    ASSERT_NE(w, nullptr);

    // Marks row 1 of the list, and "Alterar" then copies that account to GRID2, the entry row.
    // From here on the window holds the record as it was before the other machine's change.
    w->GRID1->setChecked(1, contasapg::kEsta, true);
    clicar(w, QStringLiteral("Alterar"));
    teclarNaCelula(w->GRID2, 1, contasapg::kDescricao, QStringLiteral("COZINHA NOVA"));
    Despesa daOutra = lida(outra->app.mercado(), id);
    daOutra.valor = Money::fromReais(80);
    ASSERT_EQ(gravarDespesa(outra->app, daOutra, lida(outra->app.mercado(), id)).desfecho,
              DesfechoDespesa::Alterada);
    clicar(w, QStringLiteral("Gravar"));
    EXPECT_EQ(dialogos().texts(), QStringList{mensagemOutraMaquina()});
    EXPECT_EQ(cozinha(), QStringLiteral("10.1|COZINHA|800000"));
    // Nobody asked for a new listing, so 80.00 in the list proves that the refused save read the
    // accounts again.
    EXPECT_EQ(w->GRID1->text(1, contasapg::kValor), QStringLiteral("80.00"));

    dialogos().messages.clear();
    // The account is brought to the entry row once more, now from the refreshed list. This is what
    // lets the second save pass, and why the result below has both the new name and the other
    // machine's 80.
    w->GRID1->setChecked(1, contasapg::kEsta, true);
    clicar(w, QStringLiteral("Alterar"));
    teclarNaCelula(w->GRID2, 1, contasapg::kDescricao, QStringLiteral("COZINHA NOVA"));
    clicar(w, QStringLiteral("Gravar"));
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(cozinha(), QStringLiteral("10.1|COZINHA NOVA|800000"));
}

} // namespace
} // namespace kv::test
