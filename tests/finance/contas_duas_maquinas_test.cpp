// The account register (FF) on one machine while a second machine, on its own connection to the
// same main database, changes, moves or deletes the account on screen before "&Gravar".

#include "common/conflito.h"
#include "finance/FF.h"
#include "finance/contas.h"
#include "financeiro_fixture.h"
#include "support/linhas_teste.h"
#include "support/outra_maquina.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace kv::test {
namespace {

class ContasDuasMaquinas : public FinanceiroFixture {
protected:
    void TearDown() override {
        app().windows().unload(QStringLiteral("FF"));
        FinanceiroFixture::TearDown();
    }
    static void foco(QWidget* w, QEvent::Type tipo) {
        QFocusEvent e(tipo, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    QString conta(const char* codigo) {
        return linhasDaConsulta(mercado(),
                                QStringLiteral("SELECT Codigo, descricao, SALDO, debitocredito "
                                               "FROM CONTAS WHERE Codigo = ?"),
                                {QString::fromLatin1(codigo)})
            .value(0);
    }
};

// The operator shows an account by its code, types a new name (and, for a balance read as zero,
// an initial balance), and the other machine acts before "&Gravar".
TEST_F(ContasDuasMaquinas, GravarConfereAContaLida) {
    using Outra = std::function<void(Database&, qint64)>;
    const Outra renomeia = [](Database& o, qint64 id) {
        ASSERT_EQ(o.execCount(QStringLiteral("UPDATE CONTAS SET descricao = 'DA OUTRA' "
                                             "WHERE ID = ?"),
                              {id}),
                  1);
    };
    const Outra move = [](Database& o, qint64 id) {
        Transaction t(o);
        ASSERT_EQ(moverSaldoConta(o, id, Money::fromReais(5)), SaldoMovido::Movido);
        t.commit();
    };
    const Outra exclui = [](Database& o, qint64 id) {
        o.exec(QStringLiteral("DELETE FROM CONTAS WHERE ID = ?"), {id});
    };
    const struct {
        const char* nome;
        const char* codigo;
        const char* saldo; // typed when the field is free
        Outra outraMaquina;
        QString mensagem; // empty: saved
        const char* final;
        const char* nomeNaTela; // Text1(1) after the click
    } casos[] = {
        {"renomeia", "01", nullptr, renomeia, mensagemOutraMaquina(), "01|DA OUTRA|1500000|1",
         "DA OUTRA"},
        // A movement touches only the balance, which this save does not write.
        {"move o saldo escrito por movimentos",
         "01",
         nullptr,
         move,
         {},
         "01|MEU NOME|1550000|1",
         ""},
        {"move o saldo digitado", "10", "20", move, mensagemOutraMaquina(), "10|COFRE|50000|1",
         "COFRE"},
        {"exclui", "10", "20", exclui, QStringLiteral("A conta não existe mais."), "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        mercado().exec(QStringLiteral("DELETE FROM CONTAS"));
        mercado().exec(QStringLiteral("INSERT INTO CONTAS (Codigo, descricao, SALDO, "
                                      "debitocredito) VALUES ('01', 'CAIXA', 1500000, '1'), "
                                      "('10', 'COFRE', 0, '1')"));
        app().windows().show(QStringLiteral("FF"));
        FF* w = janela<FF>(QStringLiteral("FF"));
        ASSERT_NE(w, nullptr);
        foco(w->Text1[0], QEvent::FocusIn);
        w->Text1[0]->setText(QString::fromLatin1(c.codigo));
        foco(w->Text1[0], QEvent::FocusOut);
        ASSERT_TRUE(w->contaEmEdicao().has_value());
        w->Text1[1]->setText(QStringLiteral("MEU NOME"));
        if (c.saldo) w->Text1[2]->setText(QString::fromLatin1(c.saldo));
        const qsizetype auditadas = auditoria().size();
        {
            OutraMaquina outra(store);
            c.outraMaquina(outra.app.mercado(), *w->contaEmEdicao());
        }
        dialogos().clear();
        w->Command1->click();
        EXPECT_EQ(dialogos().texts(),
                  c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(conta(c.codigo), QString::fromUtf8(c.final));
        EXPECT_EQ(auditoria().size() > auditadas, c.mensagem.isEmpty());
        if (c.mensagem == mensagemOutraMaquina()) {
            // Read again: what the other machine wrote is on screen, and "&Gravar" now saves.
            EXPECT_EQ(w->Text1[0]->text(), QString::fromLatin1(c.codigo));
            EXPECT_EQ(w->Text1[1]->text(), QString::fromUtf8(c.nomeNaTela));
            EXPECT_FALSE(w->Text1[2]->isEnabled());
            w->Text1[1]->setText(QStringLiteral("DEPOIS DE LER"));
            dialogos().clear();
            w->Command1->click();
            EXPECT_TRUE(dialogos().texts().isEmpty());
            EXPECT_TRUE(conta(c.codigo).startsWith(QString::fromLatin1(c.codigo) +
                                                   QStringLiteral("|DEPOIS DE LER|")));
        }
        app().windows().unload(QStringLiteral("FF"));
    }
}

} // namespace
} // namespace kv::test
