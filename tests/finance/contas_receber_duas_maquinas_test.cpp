// The titles window in receivables mode on one machine while a second machine, on its own
// connection to the finance database, receives, reverses or deletes between this window's read
// of a receivable and the receipt or reversal confirmed here.

#include "finance/conflito_financeiro.h"
#include "finance/contas_pagar_fixture.h"
#include "finance/schema.h"
#include "support/linhas_teste.h"

#include <QRadioButton>
#include <QTest>
#include <functional>

namespace kv::test {
namespace {

using titulos::Familia;

constexpr int kModoReceber = 0;

class ContasReceberDuasMaquinas : public ContasPagarFixture {
protected:
    void SetUp() override {
        ContasPagarFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(outra.openShared(store.data(QString::fromLatin1(kArquivoFinanceiro))))
            << outra.lastError().toStdString();
    }
    void TearDown() override {
        outra.close();
        ContasPagarFixture::TearDown();
    }

    // A receivable of 60.00 in two instalments of 30.00, open in the window.
    Form_contas_pagar* abrirReceber(const QString& numero, qint64& indice) {
        indice = semear(numero, Money::fromReais(60), 2, Familia::Receber);
        Form_contas_pagar* w = abrirJanela(kModoReceber);
        abrirTitulo(w, indice);
        return w;
    }
    void outraRecebe(qint64 indice, int reais) {
        ASSERT_EQ(titulos::baixar(outra, Familia::Receber, indice, 1, Money::fromReais(reais),
                                  hoje(), hoje())
                      .estado,
                  titulos::ResultadoBaixa::Estado::Gravada);
    }
    QStringList recebimentos(qint64 indice) {
        return linhasDaConsulta(fin(),
                                QStringLiteral("SELECT VALOR FROM P_CONTA_RECEBER WHERE "
                                               "INDICE = ? ORDER BY ID"),
                                {indice});
    }
    // Whether the audit gained a line starting with `comeco` from its `desde`th line on.
    bool auditou(const char* comeco, qsizetype desde) {
        for (const QString& a : auditoria().mid(desde))
            if (a.startsWith(QString::fromUtf8(comeco))) return true;
        return false;
    }
    static QString unidades(int reais) { return QString::number(Money::fromReais(reais).units()); }

    Database outra;
};

// "&Confirmar" of a receipt whose amount was read before the other machine received the
// instalment: it is received once, never beyond its value.
TEST_F(ContasReceberDuasMaquinas, AReceiptOfAnInstalmentAnotherMachineReceivedIsRefused) {
    const QString acima =
        QStringLiteral("O valor para baixa não pode ser mair queo valor restante ");
    const struct {
        const char* nome;
        int recebeAli;
        QString mensagem;
    } casos[] = {
        {"recebe tudo", 30, acima + QStringLiteral("0.00")},
        {"recebe parte", 20, acima + QStringLiteral("10.00")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        qint64 indice = 0;
        Form_contas_pagar* w = abrirReceber(QString::fromLatin1(c.nome), indice);
        w->Command2[0]->click();
        ASSERT_EQ(w->Text3->text(), QStringLiteral("30.00"));
        outraRecebe(indice, c.recebeAli);
        const qsizetype auditadas = auditoria().size();
        dialogos().clear();
        w->Command4[0]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{c.mensagem});
        EXPECT_EQ(recebimentos(indice), QStringList{unidades(c.recebeAli)});
        EXPECT_FALSE(auditou("Efetuou baixa", auditadas));
        w->close();
    }
}

// "&Estornar" of instalment 1, read paid 10.00 then 5.00, after the other machine reversed,
// received more or deleted the title: the reversal is of what was read, or nothing.
TEST_F(ContasReceberDuasMaquinas, AReversalChecksThePaymentsStillAddUpToWhatWasRead) {
    const struct {
        const char* nome;
        std::function<void(qint64)> outraMaquina;
        QString mensagem;
        QStringList restam;  // the receipts left, in ten-thousandths
        QString pagoNaGrade; // instalment 1's paid amount shown afterwards
    } casos[] = {
        {"estorna",
         [this](qint64 i) {
             ASSERT_EQ(titulos::estornar(outra, Familia::Receber, i, 1, hoje()),
                       titulos::Estorno::Estornado);
         },
         mensagemOutraMaquina(),
         {unidades(5)},
         QStringLiteral("5.00")},
        {"recebe mais",
         [this](qint64 i) { outraRecebe(i, 5); },
         mensagemOutraMaquina(),
         {unidades(10), unidades(5), unidades(5)},
         QStringLiteral("20.00")},
        {"exclui",
         [this](qint64 i) { ASSERT_TRUE(titulos::excluir(outra, Familia::Receber, i)); },
         financeiro::mensagemTituloExcluido(),
         {},
         QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 indice = semear(QStringLiteral("E") + QString::fromLatin1(c.nome),
                                     Money::fromReais(60), 2, Familia::Receber);
        for (int v : {10, 5})
            titulos::baixar(fin(), Familia::Receber, indice, 1, Money::fromReais(v), hoje(),
                            hoje());
        Form_contas_pagar* w = abrirJanela(kModoReceber);
        abrirTitulo(w, indice);
        ASSERT_EQ(w->grid_parcelas->text(1, 4), QStringLiteral("15.00"));
        w->Command2[1]->click();
        w->Option2[0]->click();
        QTest::keyClicks(w->Text5, QStringLiteral("1"));
        c.outraMaquina(indice);
        const qsizetype auditadas = auditoria().size();
        dialogos().clear();
        dialogos().answer(Dialogs::Answer::Yes);
        w->Command4[2]->click();
        EXPECT_EQ(dialogos().texts().mid(1), QStringList{c.mensagem});
        EXPECT_EQ(recebimentos(indice), c.restam);
        EXPECT_FALSE(auditou("Estornou", auditadas));
        if (!c.pagoNaGrade.isEmpty())
            EXPECT_EQ(w->grid_parcelas->text(1, 4), c.pagoNaGrade);
        else
            EXPECT_TRUE(w->paginaPesquisa());
        w->close();
    }
}

} // namespace
} // namespace kv::test
