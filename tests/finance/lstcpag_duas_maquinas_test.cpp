// The payables listing on one machine while a second machine of the store pays, edits or
// deletes a listed payable between this window's read and its save.

#include "finance/conflito_financeiro.h"
#include "finance/listagem_cpagar.h"
#include "finance/lstcpag.h"
#include "finance/outra_maquina_financeiro.h"
#include "finance/pagamento_cpagar.h"
#include "support/linhas_teste.h"

#include <QLineEdit>
#include <functional>

namespace kv::test {
namespace {

const QString kAluguelDuasMaquinas = QStringLiteral("ALUGUEL");
const QString kLuzDuasMaquinas = QStringLiteral("LUZ");

class LstcpagDuasMaquinas : public FinanceiroDuasMaquinas {
protected:
    void TearDown() override {
        app().windows().unload(QStringLiteral("lstcpag"));
        FinanceiroDuasMaquinas::TearDown();
    }

    qint64 pagar(const QString& vencimento, const QString& descricao, qint64 reais) {
        return mercado()
            .scalar(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, "
                                   "VALOR, VALORPAGO, BAIXA, CODIGO_CONTA) VALUES (?, ?, "
                                   "'10.1  ALUGUEL', ?, 0, 0, '10.1') RETURNING CHAVEPRIMARIA"),
                    {vencimento, descricao, Money::fromReais(reais).toDb()})
            .toLongLong();
    }
    void recomecar() {
        app().windows().unload(QStringLiteral("lstcpag"));
        for (const char* t : {"CPAGAR", "FLUXO", "MOVIMENTO"})
            mercado().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        mercado().exec(QStringLiteral("UPDATE CONTAS SET SALDO = 0"));
        dialogos().clear();
    }
    lstcpag* listar() {
        app().windows().show(QStringLiteral("lstcpag"));
        auto* w = janela<lstcpag>(QStringLiteral("lstcpag"));
        if (!w) return nullptr;
        w->Text1[0]->setText(QStringLiteral("01/03/2026"));
        w->Text1[1]->setText(QStringLiteral("31/03/2026"));
        clicar(w, QStringLiteral("Listar agora"));
        return w;
    }
    // The operator marks the row paid and leaves the paying account "01": the amount due is
    // paid.
    void pagarNaGrade(Grid* g, int linha) {
        teclarNaCelula(g, linha, kColOk, QStringLiteral("x"));
        ASSERT_EQ(g->activeCol(), kColContaSaida);
        teclarNaCelula(g, linha, kColContaSaida, QStringLiteral("01"));
    }
    QStringList cpagar() {
        return linhasDaConsulta(mercado(), QStringLiteral("SELECT DESCRICAO, VALOR FROM CPAGAR "
                                                          "ORDER BY CHAVEPRIMARIA"));
    }

    // The other machine's listing row of the payable, as its grid holds it when read.
    LinhaCpagar naOutra(qint64 chave) {
        const std::optional<CpagarLido> lido = lerContaPagar(outra->app.mercado(), chave);
        EXPECT_TRUE(lido);
        const CpagarLido l = lido.value_or(CpagarLido{});
        const QStringList c = celulasCpagar(l);
        return {chave, c[0], c[1], c[2], c[3], c[4], c[5], c[6], 1, l};
    }
    // It pays `reais` of the payable (all when 0) from the cash account.
    void outraPaga(qint64 chave, qint64 reais) {
        LinhaCpagar l = naOutra(chave);
        l.valor_pago = reais ? QString::number(reais) : QString();
        l.ok = QStringLiteral("x");
        const ResultadoCpagar r = pagarContaPagar(outra->app, l, QStringLiteral("01"));
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }
    void outraMudaDescricao(qint64 chave) {
        LinhaCpagar l = naOutra(chave);
        l.descricao = QStringLiteral("DA OUTRA");
        const ResultadoCpagar r = alterarContasPagar(outra->app, {l});
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }
    void outraExclui(qint64 chave) {
        const ResultadoExclusao r =
            excluirContaPagar(outra->app, naOutra(chave).lido, QStringLiteral("PELA OUTRA"));
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }
};

// A payment typed in the grid after the other machine paid, edited or deleted the payable:
// nothing is paid twice; the row is read again (or leaves the grid) and can then be paid.
TEST_F(LstcpagDuasMaquinas, APaymentChecksThePayableStillHoldsWhatWasRead) {
    const struct {
        const char* nome;
        std::function<void(qint64)> outraMaquina;
        QString mensagem;
        QStringList grade; // description and amount of the row read again; empty: gone
        qint64 pagoAli;    // reais the other machine paid
    } casos[] = {
        {"paga parte",
         [this](qint64 c) { outraPaga(c, 40); },
         mensagemOutraMaquina(),
         {kAluguelDuasMaquinas, QStringLiteral("60.00")},
         40},
        {"paga tudo",
         [this](qint64 c) { outraPaga(c, 0); },
         financeiro::mensagemContaPagarExcluida(),
         {},
         100},
        {"altera",
         [this](qint64 c) { outraMudaDescricao(c); },
         mensagemOutraMaquina(),
         {QStringLiteral("DA OUTRA"), QStringLiteral("100.00")},
         0},
        {"exclui",
         [this](qint64 c) { outraExclui(c); },
         financeiro::mensagemContaPagarExcluida(),
         {},
         0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        const qint64 chave = pagar(QStringLiteral("2026-03-05"), kAluguelDuasMaquinas, 100);
        lstcpag* w = listar();
        ASSERT_TRUE(w);
        Grid* g = w->grid1;
        ASSERT_EQ(g->text(1, kColValor), QStringLiteral("100.00"));

        c.outraMaquina(chave);
        const QStringList antes = cpagar();
        pagarNaGrade(g, 1);
        EXPECT_EQ(dialogos().texts(), QStringList{c.mensagem});
        EXPECT_EQ(cpagar(), antes);
        EXPECT_EQ(saldoCaixa(), -Money::fromReais(c.pagoAli));
        EXPECT_EQ(totalFluxo(), Money::fromReais(c.pagoAli));
        if (c.grade.isEmpty()) {
            EXPECT_EQ(g->maxRows(), 0);
            continue;
        }
        EXPECT_EQ((QStringList{g->text(1, kColDescricao), g->text(1, kColValor)}), c.grade);
        EXPECT_EQ(g->text(1, kColOk), QString());

        // Read again, the row is paid for what it now shows.
        dialogos().clear();
        pagarNaGrade(g, 1);
        EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
        EXPECT_EQ(g->maxRows(), 0);
        EXPECT_TRUE(cpagar().isEmpty());
        EXPECT_EQ(saldoCaixa(), -Money::fromReais(100));
    }
}

// "&Gravar Alterações" writes only the rows the operator changed, each only over what was read:
// another machine's payment in a row not changed here stays; a changed row another machine
// paid or deleted stores nothing, is read again, and the next save stores the rest.
TEST_F(LstcpagDuasMaquinas, SavingEditsWritesOnlyOverWhatWasRead) {
    const struct {
        const char* nome;
        bool alteraAluguel; // the operator edits the row the other machine changes
        std::function<void(qint64)> outraMaquina;
        QString mensagem;  // empty: stored at once
        QStringList grade; // descriptions and amounts listed after the first save
        QStringList final; // CPAGAR after the second save
    } casos[] = {
        {"paga parte de outra linha",
         false,
         [this](qint64 c) { outraPaga(c, 40); },
         {},
         {QStringLiteral("ALUGUEL|100.00"), QStringLiteral("LUZ MARCO|50.00")},
         {QStringLiteral("ALUGUEL|600000"), QStringLiteral("LUZ MARCO|500000")}},
        {"paga parte da linha alterada",
         true,
         [this](qint64 c) { outraPaga(c, 40); },
         mensagemOutraMaquina(),
         {QStringLiteral("ALUGUEL|60.00"), QStringLiteral("LUZ MARCO|50.00")},
         {QStringLiteral("ALUGUEL|600000"), QStringLiteral("LUZ MARCO|500000")}},
        {"exclui a linha alterada",
         true,
         [this](qint64 c) { outraExclui(c); },
         QStringLiteral("A conta a pagar da linha 1 não existe mais."),
         {QStringLiteral("LUZ MARCO|50.00")},
         {QStringLiteral("LUZ MARCO|500000")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        const qint64 aluguel = pagar(QStringLiteral("2026-03-05"), kAluguelDuasMaquinas, 100);
        pagar(QStringLiteral("2026-03-06"), kLuzDuasMaquinas, 50);
        lstcpag* w = listar();
        ASSERT_TRUE(w);
        Grid* g = w->grid1;
        ASSERT_EQ(g->maxRows(), 2);
        if (c.alteraAluguel) teclarNaCelula(g, 1, kColDescricao, QStringLiteral("ALUGUEL MARCO"));
        teclarNaCelula(g, 2, kColDescricao, QStringLiteral("LUZ MARCO"));

        c.outraMaquina(aluguel);
        const QStringList antes = cpagar();
        clicar(w, QStringLiteral("Gravar Alterações"));
        const auto listadas = [g] {
            QStringList l;
            for (int r = 1; r <= g->maxRows(); ++r)
                l << g->text(r, kColDescricao) + QLatin1Char('|') + g->text(r, kColValor);
            return l;
        };
        EXPECT_EQ(listadas(), c.grade);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos().texts().isEmpty())
                << dialogos().texts().join('\n').toStdString();
        } else {
            EXPECT_EQ(dialogos().texts(), QStringList{c.mensagem});
            EXPECT_EQ(cpagar(), antes);
            dialogos().clear();
            clicar(w, QStringLiteral("Gravar Alterações"));
            EXPECT_TRUE(dialogos().texts().isEmpty())
                << dialogos().texts().join('\n').toStdString();
        }
        EXPECT_EQ(cpagar(), c.final);
    }
}

// Deleting a payable another machine deleted meanwhile says so, takes the row off the grid and
// records no deletion of its own.
TEST_F(LstcpagDuasMaquinas, DeletingAPayableAnotherMachineDeletedRecordsNothing) {
    const qint64 aluguel = pagar(QStringLiteral("2026-03-05"), kAluguelDuasMaquinas, 100);
    pagar(QStringLiteral("2026-03-06"), kLuzDuasMaquinas, 50);
    lstcpag* w = listar();
    ASSERT_TRUE(w);
    outraExclui(aluguel);
    w->grid1->setActiveCell(1, kColDescricao);
    dialogos().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("Excluir"));
    EXPECT_EQ(dialogos().texts(),
              (QStringList{QStringLiteral("Confirma a EXCLUSÃO deste lançamento?"),
                           financeiro::mensagemContaPagarExcluida()}));
    EXPECT_EQ(colunaDaGrade(*w->grid1, kColDescricao), QStringList{kLuzDuasMaquinas});
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Exclusão da Conta a Pagar PELA OUTRA")});
    EXPECT_EQ(cpagar(), QStringList{QStringLiteral("LUZ|500000")});
}

// A SQLite file gives a deleted payable's key to the next payable saved: the listed rent,
// deleted by another machine that then saves a new payable under its key, is not deleted
// through the listing; the operator is told and the row shows the payable now stored.
TEST_F(LstcpagDuasMaquinas, DeletingDoesNotReachANewPayableUnderAReusedKey) {
    const qint64 aluguel = pagar(QStringLiteral("2026-03-05"), kAluguelDuasMaquinas, 100);
    pagar(QStringLiteral("2026-03-06"), kLuzDuasMaquinas, 50);
    lstcpag* w = listar();
    ASSERT_TRUE(w);
    outraExclui(aluguel);
    // The key the file gives out again (the server, which does not, is told it).
    outra->app.mercado().exec(
        QStringLiteral("INSERT INTO CPAGAR (CHAVEPRIMARIA, DATAVENCIMENTO, DESCRICAO, DOCUMENTO, "
                       "VALOR, VALORPAGO, BAIXA, CODIGO_CONTA) VALUES (?, '2026-03-05', 'AGUA', "
                       "'10.1  ALUGUEL', ?, 0, 0, '10.1')"),
        {aluguel, Money::fromReais(100).toDb()});
    const qsizetype auditadas = auditoria().size();
    clicarCelula(w->grid1, 1, kColDescricao);
    dialogos().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("Excluir"));
    EXPECT_EQ(dialogos().texts(),
              (QStringList{QStringLiteral("Confirma a EXCLUSÃO deste lançamento?"),
                           mensagemOutraMaquina()}));
    EXPECT_EQ(cpagar(),
              (QStringList{QStringLiteral("AGUA|1000000"), QStringLiteral("LUZ|500000")}));
    EXPECT_EQ(auditoria().size(), auditadas);
    EXPECT_EQ(colunaDaGrade(*w->grid1, kColDescricao),
              (QStringList{QStringLiteral("AGUA"), kLuzDuasMaquinas}));
}

} // namespace
} // namespace kv::test
