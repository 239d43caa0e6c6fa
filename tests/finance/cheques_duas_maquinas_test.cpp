// The customers' cheques (CCHEQUE) and the cheque listing (lstcheq) on one machine while a
// second machine, on its own connection to the same main database, changes the cheque on screen
// before the save.

#include "common/conflito.h"
#include "finance/CCHEQUE.h"
#include "finance/financeiro_fixture.h"
#include "finance/lstcheq.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace kv::test {
namespace {

class ChequesDuasMaquinas : public FinanceiroFixture {
protected:
    void TearDown() override {
        app().windows().unload(QStringLiteral("CCHEQUE"));
        app().windows().unload(QStringLiteral("lstcheq"));
        FinanceiroFixture::TearDown();
    }
    // Runs one statement on the other machine's connection.
    void naOutra(const QString& sql, const QVariantList& valores) {
        OutraMaquina outra(store);
        ASSERT_EQ(outra.app.mercado().execCount(sql, valores), 1);
    }
    // One cheque of operator CAIXA, listed in the window by its operator; its key in *id.
    CCHEQUE* abrirComUmCheque(qint64* id) {
        mercado().exec(QStringLiteral("DELETE FROM FORMAS_DE_PAGAMENTO"));
        mercado().exec(
            QStringLiteral("INSERT INTO FORMAS_DE_PAGAMENTO (data_entrada, DATA_VENCIMENTO, VALOR, "
                           "SITUACAO, MODALIDADE, NUM_CHEQUE, OPERADOR, matricula, OBS) VALUES "
                           "('2026-03-01', ?, 300000, 'AGUARDANDO', 'CHEQUE', '000101', 'CAIXA', "
                           "11, 'primeira')"),
            {app().clock().today().addDays(10).toString(Qt::ISODate)});
        *id = mercado()
                  .scalar(QStringLiteral("SELECT MAX(ID) FROM FORMAS_DE_PAGAMENTO"))
                  .toLongLong();
        menuEstoque(QStringLiteral("Ch&eques|&Cadastrar cheque recebido"));
        auto* w = janela<CCHEQUE>(QStringLiteral("CCHEQUE"));
        if (!w) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        w->grid2->setText(1, CCHEQUE::kCritOperador, QStringLiteral("caixa"));
        w->Command2->click();
        EXPECT_EQ(w->grid1->maxRows(), 1);
        return w;
    }
    static void clicarNumero(Grid* g, int linha) {
        QHeaderView* h = g->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->width() / 2, h->sectionViewportPosition(linha - 1) +
                                                     h->sectionSize(linha - 1) / 2));
    }
};

// "&Gravar" of a situation after the other machine changed the cheque's situation or
// observation: refused, nothing audited, and the search shows the other machine's values.
TEST_F(ChequesDuasMaquinas, ASituacaoConfereOChequeLido) {
    const struct {
        const char* nome;
        const char* sql;
        const char* final;
    } casos[] = {
        {"situação", "UPDATE FORMAS_DE_PAGAMENTO SET SITUACAO = 'CANCELADO' WHERE ID = ?",
         "CANCELADO|primeira"},
        {"observação", "UPDATE FORMAS_DE_PAGAMENTO SET OBS = 'da outra' WHERE ID = ?",
         "AGUARDANDO|da outra"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        qint64 id = 0;
        CCHEQUE* w = abrirComUmCheque(&id);
        ASSERT_NE(w, nullptr);
        clicarNumero(w->grid1, 1);
        w->GRID3->setComboIndex(1, 1, 4);
        w->GRID3->setText(1, 2, QStringLiteral("minha"));
        const qsizetype auditadas = auditoria().size();
        naOutra(QString::fromLatin1(c.sql), {id});
        dialogos().clear();
        w->Command1[0]->click();
        EXPECT_EQ(dialogos().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(linhasDaConsulta(mercado(),
                                   QStringLiteral("SELECT SITUACAO, OBS FROM FORMAS_DE_PAGAMENTO")),
                  QStringList{QString::fromUtf8(c.final)});
        EXPECT_EQ(auditoria().size(), auditadas);
        EXPECT_EQ(w->grid1->text(1, CCHEQUE::kSituacao) + QLatin1Char('|') +
                      w->grid1->text(1, CCHEQUE::kObs),
                  QString::fromUtf8(c.final));
        app().windows().unload(QStringLiteral("CCHEQUE"));
    }
}

// A replacement of the cheque after the other machine changed its situation: refused, no new
// cheque stored, the replaced one kept, nothing audited.
TEST_F(ChequesDuasMaquinas, ATrocaConfereOChequeLido) {
    qint64 id = 0;
    CCHEQUE* w = abrirComUmCheque(&id);
    ASSERT_NE(w, nullptr);
    clicarNumero(w->grid1, 1);
    w->Command1[2]->click();
    w->grid_trocar_cheques->setText(1, CCHEQUE::kTrocaValor, QStringLiteral("30"));
    w->grid_trocar_cheques->setText(1, CCHEQUE::kTrocaVencimento, QStringLiteral("20/04/2026"));
    naOutra(QStringLiteral("UPDATE FORMAS_DE_PAGAMENTO SET SITUACAO = 'SUSTADO' WHERE ID = ?"),
            {id});
    const qsizetype auditadas = auditoria().size();
    dialogos().clear();
    w->Command1[0]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{mensagemOutraMaquina()});
    EXPECT_EQ(
        linhasDaConsulta(mercado(), QStringLiteral("SELECT ID, SITUACAO FROM FORMAS_DE_PAGAMENTO")),
        QStringList{QString::number(id) + QStringLiteral("|SUSTADO")});
    EXPECT_EQ(auditoria().size(), auditadas);
    EXPECT_EQ(w->grid1->text(1, CCHEQUE::kSituacao), QStringLiteral("SUSTADO"));
}

// A SQLite file gives a deleted cheque's key to the next cheque saved. The cheque on screen,
// deleted by the other machine, which then stores another cheque (same situation and
// observation) under its key: neither the situation nor a replacement reaches the new cheque;
// the save is refused with the usual message and the search shows the new cheque.
TEST_F(ChequesDuasMaquinas, UmChequeExcluidoNaOutraNaoEmprestaAChave) {
    const struct {
        const char* nome;
        std::function<void(CCHEQUE*)> acao;
    } casos[] = {
        {"situação",
         [](CCHEQUE* w) {
             w->GRID3->setComboIndex(1, 1, 4);
             digitarNaCelula(w->GRID3, 1, 2, QStringLiteral("minha"));
             clicar(w, QStringLiteral("&Gravar"));
         }},
        {"troca",
         [](CCHEQUE* w) {
             clicar(w, QStringLiteral("&Trocar o cheque acima por outro(s)"));
             digitarNaCelula(w->grid_trocar_cheques, 1, CCHEQUE::kTrocaValor, QStringLiteral("30"));
             digitarNaCelula(w->grid_trocar_cheques, 1, CCHEQUE::kTrocaVencimento,
                             QStringLiteral("20/04/2026"));
             clicar(w, QStringLiteral("&Gravar"));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        qint64 id = 0;
        CCHEQUE* w = abrirComUmCheque(&id);
        ASSERT_NE(w, nullptr);
        clicarNumero(w->grid1, 1);
        naOutra(QStringLiteral("DELETE FROM FORMAS_DE_PAGAMENTO WHERE ID = ?"), {id});
        // The key the file gives out again (the server, which does not, is told it).
        naOutra(QStringLiteral("INSERT INTO FORMAS_DE_PAGAMENTO (ID, data_entrada, "
                               "DATA_VENCIMENTO, VALOR, SITUACAO, MODALIDADE, NUM_CHEQUE, "
                               "OPERADOR, matricula, OBS) VALUES (?, '2026-03-02', '2026-05-02', "
                               "450000, 'AGUARDANDO', 'CHEQUE', '000202', 'CAIXA', 12, "
                               "'primeira')"),
                {id});
        const qsizetype auditadas = auditoria().size();
        dialogos().clear();
        c.acao(w);
        EXPECT_EQ(dialogos().texts(), QStringList{mensagemOutraMaquina()});
        EXPECT_EQ(linhasDaConsulta(mercado(),
                                   QStringLiteral("SELECT ID, VALOR, NUM_CHEQUE, SITUACAO, OBS "
                                                  "FROM FORMAS_DE_PAGAMENTO")),
                  QStringList{QString::number(id) +
                              QStringLiteral("|450000|000202|AGUARDANDO|primeira")});
        EXPECT_EQ(auditoria().size(), auditadas);
        EXPECT_EQ(w->grid1->text(1, CCHEQUE::kNumero), QStringLiteral("000202"));
        app().windows().unload(QStringLiteral("CCHEQUE"));
    }
}

// A cell of the listing changed after the other machine changed the cheque (or deleted it): the
// cheque keeps the other machine's values, nothing is audited, the listing shows them.
TEST_F(ChequesDuasMaquinas, AListagemConfereOChequeLido) {
    const struct {
        const char* nome;
        const char* sql;
        QString mensagem;
        QStringList final;
    } casos[] = {
        {"valor",
         "UPDATE CHEQUES SET VALOR = 777000 WHERE ID = ?",
         mensagemOutraMaquina(),
         {"777000|2026-03-05|0"}},
        {"situação",
         "UPDATE CHEQUES SET SITUACAO = 2 WHERE ID = ?",
         mensagemOutraMaquina(),
         {"1000000|2026-03-05|2"}},
        // What a key given out again to another cheque of the same value and day looks like.
        {"outro cheque na chave",
         "UPDATE CHEQUES SET BANCO = 'ITAU', NUM_CHEQUE = '200' WHERE ID = ?",
         mensagemOutraMaquina(),
         {"1000000|2026-03-05|0"}},
        {"excluído",
         "DELETE FROM CHEQUES WHERE ID = ?",
         QStringLiteral("Ocorreu o erro: cheque não encontrado"),
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        mercado().exec(QStringLiteral("DELETE FROM CHEQUES"));
        mercado().exec(
            QStringLiteral("INSERT INTO CHEQUES (BANCO, NUM_CHEQUE, DATA_EMISSAO, VALOR, "
                           "BOM_PARA, SITUACAO) VALUES ('BB', '100', '2026-02-20', "
                           "1000000, '2026-03-05', 0)"));
        const qint64 id =
            mercado().scalar(QStringLiteral("SELECT MAX(ID) FROM CHEQUES")).toLongLong();
        menuEstoque(QStringLiteral("Ch&eques|&Listar cheques"));
        auto* w = janela<lstcheq>(QStringLiteral("lstcheq"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        for (int i = 0; i < 2; ++i) {
            w->Text1[size_t(i)]->setText(i == 0 ? QStringLiteral("01/03/2026")
                                                : QStringLiteral("31/03/2026"));
            QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(w->Text1[size_t(i)], &saida);
        }
        w->Command2->click();
        ASSERT_EQ(w->grid1->maxRows(), 2);
        const qsizetype auditadas = auditoria().size();
        naOutra(QString::fromLatin1(c.sql), {id});
        dialogos().clear();
        Grid* g = w->grid1;
        EXPECT_TRUE(g->model()->setData(g->model()->index(0, lstcheq::kSituacao - 1),
                                        QStringLiteral("3-Sustado"), Qt::EditRole));
        EXPECT_EQ(dialogos().texts().value(0), c.mensagem);
        EXPECT_EQ(linhasDaConsulta(mercado(),
                                   QStringLiteral("SELECT VALOR, BOM_PARA, SITUACAO FROM CHEQUES")),
                  c.final);
        EXPECT_EQ(auditoria().size(), auditadas);
        app().windows().unload(QStringLiteral("lstcheq"));
    }
}

} // namespace
} // namespace kv::test
