// The receivables listing on one machine while a second machine of the store receives a listed
// receivable between this window's read and the receipt typed here.

#include "finance/contas.h"
#include "finance/lscreceb.h"
#include "finance/outra_maquina_financeiro.h"
#include "finance/recebimento.h"
#include "support/linhas_teste.h"

#include <QLineEdit>

namespace kv::test {
namespace {

class LscrecebDuasMaquinas : public FinanceiroDuasMaquinas {
protected:
    void TearDown() override {
        app().windows().unload(QStringLiteral("lscreceb"));
        FinanceiroDuasMaquinas::TearDown();
    }

    qint64 receber(const QString& vencimento, const QString& descricao, qint64 reais) {
        return mercado()
            .scalar(QStringLiteral("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR) "
                                   "VALUES (?, ?, ?) RETURNING chaveprimaria"),
                    {vencimento, descricao, Money::fromReais(reais).toDb()})
            .toLongLong();
    }
    lscreceb* listar() {
        app().windows().show(QStringLiteral("lscreceb"));
        auto* w = janela<lscreceb>(QStringLiteral("lscreceb"));
        if (!w) return nullptr;
        w->Text1[0]->setText(QStringLiteral("01/03/2026"));
        w->Text1[1]->setText(QStringLiteral("31/03/2026"));
        clicar(w, QStringLiteral("Listar agora"));
        return w;
    }
    // The operator types the day, the amount and the account "1" into the row, and Tab goes on
    // to the next row: the row left is received.
    void receberNaGrade(Grid* g, int linha, const QString& valor) {
        teclarNaCelula(g, linha, kColRecData, QStringLiteral("100326"));
        teclarNaCelula(g, linha, kColRecValorRecebido, valor);
        teclarNaCelula(g, linha, kColRecConta, QStringLiteral("1"));
    }
    // The listed descriptions with their amounts.
    static QStringList listadas(const Grid& g) {
        QStringList l;
        for (int r = 1; r <= g.maxRows(); ++r)
            if (!g.text(r, kColRecDescricao).isEmpty())
                l << g.text(r, kColRecDescricao) + QLatin1Char('|') + g.text(r, kColRecValor);
        return l;
    }
    // What was received of the receivables described `descricao`, on either machine.
    Money recebido(const QString& descricao) {
        return Money::fromDb(mercado().scalar(
            QStringLiteral("SELECT CAST(SUM(VALORPAGO) AS BIGINT) FROM CRECEBER WHERE "
                           "DESCRICAO LIKE ?"),
            {QStringLiteral("%") + descricao + QStringLiteral("%")}));
    }
};

// The other machine received all of the row or some of it first: the receipt typed here is
// refused, nothing comes in twice, and the list read again shows what is still open, which can
// then be received.
TEST_F(LscrecebDuasMaquinas, AReceiptAnotherMachineMadeFirstIsRefusedAndTheListReadAgain) {
    const struct {
        const char* nome;
        qint64 recebeAli; // reais
        QStringList listadas;
    } casos[] = {
        {"recebe tudo", 100, {QStringLiteral("9-BETO|12.00")}},
        {"recebe parte", 40, {QStringLiteral("9-BETO|12.00"), QStringLiteral("40-ANA|60.00")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        app().windows().unload(QStringLiteral("lscreceb"));
        for (const char* t : {"CRECEBER", "FLUXO", "MOVIMENTO"})
            mercado().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        mercado().exec(QStringLiteral("UPDATE CONTAS SET SALDO = 0"));
        dialogos().clear();
        receber(QStringLiteral("2026-03-01"), QStringLiteral("9-BETO"), 12);
        const qint64 ana = receber(QStringLiteral("2026-03-05"), QStringLiteral("40-ANA"), 100);
        lscreceb* w = listar();
        ASSERT_TRUE(w);
        Grid* g = w->grid1;
        ASSERT_EQ(g->text(2, kColRecDescricao), QStringLiteral("40-ANA"));

        const std::optional<Conta> caixa = contaDigitada(outra->app.mercado(), QStringLiteral("1"));
        ASSERT_TRUE(caixa);
        ASSERT_TRUE(
            receberConta(outra->app, ana, QDate(2026, 3, 9), Money::fromReais(c.recebeAli), *caixa)
                .ok());
        receberNaGrade(g, 2, QStringLiteral("100"));
        EXPECT_EQ(dialogos().texts(),
                  QStringList{
                      QStringLiteral("Esta conta a receber não existe mais ou já foi recebida.")});
        EXPECT_EQ(listadas(*g), c.listadas);
        EXPECT_EQ(recebido(QStringLiteral("40-ANA")), Money::fromReais(c.recebeAli));
        EXPECT_EQ(saldoCaixa(), Money::fromReais(c.recebeAli));
        EXPECT_EQ(totalFluxo(), Money::fromReais(c.recebeAli));
        if (c.listadas.size() < 2) continue;

        // The rest, as listed now, is received here.
        dialogos().clear();
        receberNaGrade(g, 2, QStringLiteral("60"));
        EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join('\n').toStdString();
        EXPECT_EQ(listadas(*g), QStringList{QStringLiteral("9-BETO|12.00")});
        EXPECT_EQ(recebido(QStringLiteral("40-ANA")), Money::fromReais(100));
        EXPECT_EQ(saldoCaixa(), Money::fromReais(100));
    }
}

// The other machine deleted the listed receivable and entered another, which a SQLite file gives
// the deleted one's key: the receipt typed on the listed row reaches neither.
TEST_F(LscrecebDuasMaquinas, AKeyGivenOutAgainReceivesNoOtherReceivable) {
    const qint64 ana = receber(QStringLiteral("2026-03-05"), QStringLiteral("40-ANA"), 100);
    lscreceb* w = listar();
    ASSERT_TRUE(w);
    Grid* g = w->grid1;
    ASSERT_EQ(g->text(1, kColRecDescricao), QStringLiteral("40-ANA"));

    outra->app.mercado().exec(QStringLiteral("DELETE FROM CRECEBER WHERE chaveprimaria = ?"),
                              {ana});
    outra->app.mercado().exec(
        QStringLiteral("INSERT INTO CRECEBER (chaveprimaria, DATAVENCIMENTO, DESCRICAO, VALOR) "
                       "VALUES (?, ?, ?, ?)"),
        {ana, QStringLiteral("2026-03-07"), QStringLiteral("77-CARLA"),
         Money::fromReais(100).toDb()});
    receberNaGrade(g, 1, QStringLiteral("100"));
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral(
                                      "Esta conta a receber não existe mais ou já foi recebida.")});
    EXPECT_EQ(recebido(QStringLiteral("77-CARLA")), Money());
    EXPECT_EQ(saldoCaixa(), Money());
    EXPECT_EQ(listadas(*g), QStringList{QStringLiteral("77-CARLA|100.00")});
}

} // namespace
} // namespace kv::test
