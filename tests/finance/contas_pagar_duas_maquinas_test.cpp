// The payables window on one machine while a second machine, on its own connection to the same
// finance database, deletes, edits or pays the open title between this window's read and its
// save.

#include "finance/conflito_financeiro.h"
#include "finance/contas_pagar_fixture.h"
#include "finance/schema.h"

#include <functional>

namespace kv::test {
namespace {

using titulos::Familia;

class ContasPagarDuasMaquinas : public ContasPagarFixture {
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

    // The other machine's changes, on its own connection.
    void outraExclui(qint64 indice) {
        ASSERT_TRUE(titulos::excluir(outra, Familia::Pagar, indice));
    }
    void outraMudaObs(qint64 indice) {
        ASSERT_EQ(outra.execCount(QStringLiteral("UPDATE N_CONTA_PAGAR SET OBS = 'DA OUTRA' "
                                                 "WHERE INDICE = ?"),
                                  {indice}),
                  1);
    }
    void outraPaga(qint64 indice, int parcela, int reais) {
        ASSERT_EQ(titulos::baixar(outra, Familia::Pagar, indice, parcela, Money::fromReais(reais),
                                  hoje(), hoje())
                      .estado,
                  titulos::ResultadoBaixa::Estado::Gravada);
    }
    QString obs(qint64 indice) {
        return fin()
            .scalar(QStringLiteral("SELECT OBS FROM N_CONTA_PAGAR WHERE INDICE = ?"), {indice})
            .toString();
    }
    qint64 pago(qint64 indice) {
        return contar(fin(),
                      QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM P_CONTA_PAGAR WHERE "
                                     "INDICE = ?"),
                      {indice});
    }
    // Whether the audit gained a line starting with `comeco` from its `desde`th line on.
    bool auditou(const char* comeco, qsizetype desde = 0) {
        for (const QString& a : auditoria().mid(desde))
            if (a.startsWith(QString::fromUtf8(comeco))) return true;
        return false;
    }

    Database outra;
};

// "&Gravar" of an edit after the other machine acted: a deleted title or a changed row is
// refused, reported and read again; a payment there touches none of the edited columns.
TEST_F(ContasPagarDuasMaquinas, EdicaoComparaOTituloLidoComOGravado) {
    const struct {
        const char* nome;
        std::function<void(qint64)> outraMaquina;
        QString mensagem;
        bool pesquisa; // back on the search page
        const char* obsFinal;
    } casos[] = {
        {"excluido", [this](qint64 i) { outraExclui(i); }, financeiro::mensagemTituloExcluido(),
         true, ""},
        {"alterado", [this](qint64 i) { outraMudaObs(i); }, mensagemOutraMaquina(), false,
         "DA OUTRA"},
        {"pago", [this](qint64 i) { outraPaga(i, 1, 10); }, QStringLiteral("Edição concluida!"),
         true, "minha obs"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 indice = semear(QStringLiteral("700"), Money::fromReais(60), 2);
        Form_contas_pagar* w = abrirJanela();
        abrirTitulo(w, indice);
        w->Text1[6]->setText(QStringLiteral("minha obs"));
        const qsizetype auditadas = auditoria().size();
        c.outraMaquina(indice);
        dialogos().clear();
        w->Command1[1]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{c.mensagem});
        EXPECT_EQ(w->paginaPesquisa(), c.pesquisa);
        EXPECT_EQ(obs(indice), QString::fromUtf8(c.obsFinal));
        const bool gravou = c.mensagem == QStringLiteral("Edição concluida!");
        EXPECT_EQ(auditou("Edição no", auditadas), gravou);
        if (!c.pesquisa) {
            // Read again: what the other machine wrote is on screen, and a second "&Gravar"
            // now saves over what it shows.
            EXPECT_EQ(w->Text1[6]->text(), QStringLiteral("DA OUTRA"));
            w->Text1[6]->setText(QStringLiteral("depois de ler"));
            dialogos().clear();
            w->Command1[1]->click();
            EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Edição concluida!")});
            EXPECT_EQ(obs(indice), QStringLiteral("depois de ler"));
        }
        w->close();
    }
}

TEST_F(ContasPagarDuasMaquinas, ExclusaoDeTituloQueOutraMaquinaExcluiuNaoDizQueExcluiu) {
    const qint64 indice = semear(QStringLiteral("701"), Money::fromReais(60), 2);
    Form_contas_pagar* w = abrirJanela();
    abrirTitulo(w, indice);
    outraExclui(indice);
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command1[4]->click();
    EXPECT_EQ(dialogos().texts().mid(2), QStringList{financeiro::mensagemTituloExcluido()});
    EXPECT_FALSE(auditou("Excluiu"));
    EXPECT_TRUE(w->paginaPesquisa());
    EXPECT_EQ(w->indiceAberto(), 0);
}

// "&Confirmar" of a payment whose amount was read before the other machine paid or deleted:
// the instalment is paid once, never beyond its value.
TEST_F(ContasPagarDuasMaquinas, PagamentoConfereARestanteDentroDaGravacao) {
    const QString acima =
        QStringLiteral("O valor para baixa não pode ser mair queo valor restante ");
    const struct {
        const char* nome;
        std::function<void(qint64)> outraMaquina;
        QString mensagem;
        qint64 pagoFinal; // reais
    } casos[] = {
        {"paga tudo", [this](qint64 i) { outraPaga(i, 1, 30); }, acima + QStringLiteral("0.00"),
         30},
        {"paga parte", [this](qint64 i) { outraPaga(i, 1, 20); }, acima + QStringLiteral("10.00"),
         20},
        {"exclui", [this](qint64 i) { outraExclui(i); }, financeiro::mensagemTituloExcluido(), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 indice = semear(QStringLiteral("702"), Money::fromReais(60), 2);
        Form_contas_pagar* w = abrirJanela();
        abrirTitulo(w, indice);
        w->Command2[0]->click();
        ASSERT_EQ(w->Text3->text(), QStringLiteral("30.00"));
        const qsizetype auditadas = auditoria().size();
        c.outraMaquina(indice);
        dialogos().clear();
        w->Command4[0]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{c.mensagem});
        EXPECT_EQ(pago(indice), Money::fromReais(c.pagoFinal).units());
        EXPECT_FALSE(auditou("Efetuou baixa", auditadas));
        w->close();
    }
}

} // namespace
} // namespace kv::test
