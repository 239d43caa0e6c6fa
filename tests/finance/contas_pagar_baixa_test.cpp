// Payment, reversal and deletion of a title opened in the payables and receivables window, and
// what each does when the database refuses the write.

#include "finance/contas_pagar_fixture.h"
#include "support/banco_teste.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kv::test {
namespace {

using titulos::Familia;

// Drives the window through its own buttons and grids and then reads the finance tables directly,
// so a test sees both the screen and what was stored. N_CONTA_PAGAR holds one row for the title,
// CONTA_PAGAR one for each instalment and P_CONTA_PAGAR one for each payment.
class ContasPagarBaixa : public ContasPagarFixture {
protected:
    // "&Baixar", then the amount typed and "&Confirmar".
    void pagar(Form_contas_pagar* w, const QString& valor) {
        // Opens the payment panel, which picks the first open instalment by itself. A title must
        // already be open in the window.
        w->Command2[0]->click();
        confirmar(w, valor);
    }
    // Needs the payment panel open. It can be called again after a refused amount, because the
    // panel then stays open. The dialogs are cleared just before the click, so the texts read
    // afterwards belong to this confirmation.
    void confirmar(Form_contas_pagar* w, const QString& valor) {
        digitar(w->Text3, valor);
        dialogos().clear();
        w->Command4[0]->click();
    }
    // Payments in stored units, by instalment and then in the order they were made; 40.00 reads as
    // "400000".
    QStringList pagamentos(qint64 indice) {
        return fin().textos(QStringLiteral("SELECT VALOR FROM P_CONTA_PAGAR WHERE INDICE = ? "
                                           "ORDER BY PARCELA, ID"),
                            {indice});
    }
    // The status of the title as a whole, which turns to PAGO when its last instalment is paid.
    QString status(qint64 indice) {
        return fin()
            .scalar(QStringLiteral("SELECT STATUS FROM N_CONTA_PAGAR WHERE INDICE = ?"), {indice})
            .toString();
    }
    QStringList statusParcelas(qint64 indice) {
        return fin().textos(QStringLiteral("SELECT STATUS FROM CONTA_PAGAR WHERE INDICE = ? "
                                           "ORDER BY PARCELA"),
                            {indice});
    }
    // Gives an amount the form in which pagamentos() returns it.
    static QString unidades(Money m) { return QString::number(m.units()); }
};

// The start of the message for an amount above what is left; the limit is appended, as in "60.00".
// Tests compare the text whole, so its spelling must stay the same as what the window shows.
const QString kAcima = QStringLiteral("O valor para baixa não pode ser mair queo valor restante ");

// Runs the same path for payables and receivables: search, open a title from the results, go back.
// The two differ in the mode passed to the window, the table and the lists behind the combos.
TEST_F(ContasPagarBaixa, AbrirDaPesquisaPintaAsParcelasEVoltar) {
    const struct {
        int modo;
        Familia familia;
        const char* tabela;
        const char* parte;
    } casos[] = {
        {-1, Familia::Pagar, "CONTA_PAGAR", "ATACADO BOM"},
        {0, Familia::Receber, "CONTA_RECEBER", "MARIA DA SILVA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        // Instalment 1 past due, instalment 2 past due and paid, instalment 3 ahead.
        const qint64 indice = semear(QStringLiteral("610"), Money::fromReais(30), 3, c.familia);
        // Moves two due dates into the past directly in the table. The table name is put in with
        // arg() because a bound value cannot stand for an identifier.
        fin().exec(QStringLiteral("UPDATE %1 SET VENCIMENTO = ? WHERE INDICE = ? AND "
                                  "PARCELA IN (1, 2)")
                       .arg(QLatin1String(c.tabela)),
                   {hoje().addDays(-3).toString(Qt::ISODate), indice});
        // Pays instalment 2 in full, 30.00 / 3 = 10.00, so that it is both past due and paid when
        // the grid is coloured.
        titulos::baixar(fin(), c.familia, indice, 2, Money::fromReais(10), hoje(), hoje());
        Form_contas_pagar* w = abrirJanela(c.modo);
        w->Command1[2]->click();
        ASSERT_TRUE(w->paginaPesquisa());
        w->Text1[7]->setText(QStringLiteral("610"));
        w->Pesquisar_financeiro();
        // At least one title and the totals row, which is the last one. The empty column 10
        // confirms below that the last row is not a title.
        ASSERT_GE(w->grid_pesquisa->maxRows(), 2);
        const int totais = w->grid_pesquisa->maxRows();
        ASSERT_TRUE(w->grid_pesquisa->text(totais, 10).isEmpty());

        // The totals row opens nothing, though "&Sair" reads "Voltar".
        emit w->grid_pesquisa->cellDoubleClicked(totais, 1);
        EXPECT_TRUE(w->paginaPesquisa());
        EXPECT_FALSE(w->editando());
        EXPECT_EQ(w->Command1[3]->text(), QStringLiteral("Voltar"));

        emit w->grid_pesquisa->cellDoubleClicked(1, 4);
        EXPECT_FALSE(w->paginaPesquisa());
        EXPECT_TRUE(w->editando());
        EXPECT_EQ(w->indiceAberto(), indice);
        EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("610"));
        EXPECT_EQ(w->Text1[4]->text(), QStringLiteral("30.00"));
        EXPECT_EQ(listas::textoDoItem(w->Combo1[0]->currentText()),
                  c.familia == Familia::Pagar ? QStringLiteral("DESPESAS FIXAS")
                                              : QStringLiteral("VENDAS A PRAZO"));
        EXPECT_EQ(listas::textoDoItem(w->Combo1[1]->currentText()),
                  c.familia == Familia::Pagar ? QStringLiteral("ALUGUEL")
                                              : QStringLiteral("CREDIARIO"));
        EXPECT_EQ(listas::textoDoItem(w->Combo1[2]->currentText()), QLatin1String(c.parte));
        EXPECT_EQ(listas::textoDoItem(w->Combo1[4]->currentText()), QStringLiteral("BOLETO"));
        ASSERT_EQ(w->grid_parcelas->maxRows(), 3);
        // Red marks an instalment past due and unpaid. Being paid takes precedence over being
        // late, so instalment 2 is green despite its old date.
        EXPECT_EQ(w->grid_parcelas->backColor(1, 2), QColor(255, 0, 0));
        EXPECT_EQ(w->grid_parcelas->backColor(2, 2), QColor(0, 255, 0));
        EXPECT_NE(w->grid_parcelas->backColor(3, 2), QColor(255, 0, 0));
        EXPECT_EQ(w->grid_parcelas->text(2, 4), QStringLiteral("10.00"));
        EXPECT_EQ(w->grid_parcelas->text(2, 5), data(hoje()));
        // Column 4 is what was paid, 5 the date of payment and 6 what is left, so the paid
        // instalment shows 0.00 and the untouched third its full 10.00.
        EXPECT_EQ(w->grid_parcelas->text(2, 6), QStringLiteral("0.00"));
        EXPECT_EQ(w->grid_parcelas->text(3, 6), QStringLiteral("10.00"));
        EXPECT_EQ(w->grid_parcelas->text(3, 7), QString::number(indice));
        // Saving and deleting are available while a title is open, and the sixth button is hidden;
        // going back reverses all three.
        EXPECT_TRUE(w->Command1[1]->isEnabled());
        EXPECT_TRUE(w->Command1[4]->isEnabled());
        EXPECT_FALSE(w->Command1[5]->isVisible());

        // With a title open this button returns to the search page instead of closing the window,
        // and its caption goes back to "&Sair".
        w->Command1[3]->click();
        EXPECT_TRUE(w->paginaPesquisa());
        EXPECT_EQ(w->Command1[3]->text(), QStringLiteral("&Sair"));
        EXPECT_FALSE(w->Command1[1]->isEnabled());
        EXPECT_FALSE(w->Command1[4]->isEnabled());
        EXPECT_TRUE(w->Command1[5]->isVisible());
        w->close();
    }
}

// Follows a title of two instalments of 100.00 from the first part payment until it is settled.
// The screen and the tables are checked after each step, since the panel takes its limit from what
// is left.
TEST_F(ContasPagarBaixa, PagamentosParciaisQuitamParcelaETitulo) {
    const qint64 indice = semear(QStringLiteral("500"), Money::fromReais(200), 2);
    Form_contas_pagar* w = abrirJanela();
    abrirTitulo(w, indice);
    ASSERT_EQ(w->grid_parcelas->maxRows(), 2);
    ASSERT_TRUE(w->Command2[0]->isVisible());

    w->Command2[0]->click();
    EXPECT_TRUE(w->Frame4->isVisible());
    EXPECT_EQ(w->Label4[1]->text(), QStringLiteral("Parcela N. 001"));
    // The panel proposes the whole amount left and today's date.
    EXPECT_EQ(w->Text3->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w->Text2->text(), data(hoje()));
    confirmar(w, QStringLiteral("40"));
    EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Lançamento efetuado!")});
    EXPECT_FALSE(w->Frame4->isVisible());
    EXPECT_EQ(w->grid_parcelas->text(1, 4), QStringLiteral("40.00"));
    EXPECT_EQ(w->grid_parcelas->text(1, 6), QStringLiteral("60.00"));
    EXPECT_EQ(w->grid_parcelas->text(1, 8), QStringLiteral("ABERTO"));
    EXPECT_EQ(auditoria().last(),
              QStringLiteral("Efetuou baixa no Contas a pagar ref. ao titulo 500"));

    // 70 against the 60.00 left: refused, the limit put back.
    w->Command2[0]->click();
    EXPECT_EQ(w->Text3->text(), QStringLiteral("60.00"));
    confirmar(w, QStringLiteral("70"));
    EXPECT_EQ(dialogos().texts(), QStringList{kAcima + QStringLiteral("60.00")});
    EXPECT_EQ(dialogos().messages.last().icon, Dialogs::Icon::Critical);
    // After the refusal the field holds the limit again and the panel stays open, so the next
    // confirmation needs no new click on "&Baixar".
    EXPECT_EQ(w->Text3->text(), QStringLiteral("60.00"));
    EXPECT_EQ(pagamentos(indice), QStringList{unidades(Money::fromReais(40))});

    // 40.00 + 60.00 completes the instalment. The comma is read as a decimal separator.
    confirmar(w, QStringLiteral("60,00"));
    EXPECT_EQ(w->grid_parcelas->text(1, 8), QStringLiteral("PAGO"));
    EXPECT_EQ(w->grid_parcelas->backColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(statusParcelas(indice),
              (QStringList{QStringLiteral("PAGO"), QStringLiteral("ABERTO")}));
    // Instalment 2 is still open, and so is the title. Its own due date is expected 60 days ahead
    // at this point.
    EXPECT_EQ(status(indice), QStringLiteral("ABERTO"));
    EXPECT_EQ(fin()
                  .scalar(QStringLiteral("SELECT VENCIMENTO FROM N_CONTA_PAGAR WHERE INDICE = ?"),
                          {indice})
                  .toString(),
              hoje().addDays(60).toString(Qt::ISODate));

    // "&Baixar" offers the first open instalment.
    w->Command2[0]->click();
    EXPECT_EQ(w->Label4[1]->text(), QStringLiteral("Parcela N. 002"));
    confirmar(w, QStringLiteral("100"));
    EXPECT_EQ(status(indice), QStringLiteral("PAGO"));
    // Payments of 40.00, 60.00 and 100.00; the refused 70.00 left no row.
    EXPECT_EQ(pagamentos(indice).size(), 3);
}

// The limit must follow the instalment chosen, not the one for which the panel was opened.
TEST_F(ContasPagarBaixa, ParcelaEscolhidaComOPainelAbertoTemOSeuLimite) {
    const qint64 indice = semear(QStringLiteral("501"), Money::fromReais(90), 3);
    // Leaves 20.00 of the 30.00 on instalment 3, so its limit differs from that of the first. The
    // test stops if this payment is not stored, because the later limits depend on it.
    ASSERT_EQ(
        titulos::baixar(fin(), Familia::Pagar, indice, 3, Money::fromReais(10), hoje(), hoje())
            .estado,
        titulos::ResultadoBaixa::Estado::Gravada);
    Form_contas_pagar* w = abrirJanela();
    abrirTitulo(w, indice);
    w->Command2[0]->click();
    EXPECT_EQ(w->Text3->text(), QStringLiteral("30.00"));
    // Double-clicking an instalment while the panel is open switches the panel to it.
    emit w->grid_parcelas->cellDoubleClicked(3, 1);
    EXPECT_EQ(w->Label4[1]->text(), QStringLiteral("Parcela N. 003"));

    // Instalment 3 has 20.00 left, not the 30.00 of instalment 1.
    confirmar(w, QStringLiteral("25"));
    // 25.00 lies between the two limits: it would pass against the 30.00 of instalment 1 and is
    // refused against 20.00.
    EXPECT_EQ(dialogos().texts(), QStringList{kAcima + QStringLiteral("20.00")});
    EXPECT_EQ(w->Text3->text(), QStringLiteral("20.00"));
    // Zero and negative amounts store nothing and keep the panel open for the next value. The
    // accepted 20 has to come last, since it closes the panel.
    const struct {
        const char* valor;
        bool grava;
    } casos[] = {{"0", false}, {"-5", false}, {"20", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const qsizetype antes = pagamentos(indice).size();
        confirmar(w, QString::fromLatin1(c.valor));
        EXPECT_EQ(pagamentos(indice).size(), antes + (c.grava ? 1 : 0));
        EXPECT_EQ(dialogos().shown(QStringLiteral("Lançamento efetuado!")), c.grava);
        EXPECT_EQ(w->Frame4->isVisible(), !c.grava);
    }
    EXPECT_EQ(
        statusParcelas(indice),
        (QStringList{QStringLiteral("ABERTO"), QStringLiteral("ABERTO"), QStringLiteral("PAGO")}));
}

// A reversal works on one instalment or on the whole title, by the option chosen. For an
// instalment one payment is removed, the earliest: of 40.00 and 60.00, the 60.00 remains.
TEST_F(ContasPagarBaixa, EstornoDeParcelaDoTituloESemPagamento) {
    const struct {
        const char* nome;
        bool titulo;
        const char* parcela;
        QStringList restam;   // payments left, in ten-thousandths
        const char* mensagem; // shown instead of reversing; empty: reversed
    } casos[] = {
        {"parcela", false, "1", {unidades(Money::fromReais(60))}, ""},
        {"titulo", true, "", {}, ""},
        {"parcela sem pagamento",
         false,
         "2",
         {},
         "Não encontrei pagamento para a parcela "
         "solicitada, por favor verifique!"},
        {"parcela inexistente",
         false,
         "5",
         {},
         "Não encontrei pagamento para a parcela "
         "solicitada, por favor verifique!"},
        {"sem parcela", false, "", {}, "Digite a parcela ou selecione estornar o título"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The case name serves as the title number, which keeps the titles of the cases apart and
        // shows up at the end of the audit text.
        const qint64 indice = semear(QString::fromLatin1(c.nome), Money::fromReais(200), 2);
        // Instalment 1 paid in two parts, 40.00 first; instalment 2 unpaid.
        for (int v : {40, 60})
            titulos::baixar(fin(), Familia::Pagar, indice, 1, Money::fromReais(v), hoje(), hoje());
        const QStringList antes = pagamentos(indice);
        Form_contas_pagar* w = abrirJanela();
        abrirTitulo(w, indice);
        w->Command2[1]->click();
        EXPECT_TRUE(w->Frame6->isVisible());
        // The second option reverses the whole title and the first a single instalment, whose
        // number goes into Text5. For the title that field is left empty.
        if (c.titulo)
            w->Option2[1]->click();
        else
            w->Option2[0]->click();
        w->Text5->setText(QString::fromLatin1(c.parcela));
        dialogos().clear();
        // No answer is queued here, so for the whole title the reversal counts on the test dialogs
        // going ahead by default. The next test queues a No.
        w->Command4[2]->click();
        if (*c.mensagem) {
            EXPECT_TRUE(dialogos().shown(QString::fromUtf8(c.mensagem)));
            EXPECT_EQ(pagamentos(indice), antes);
        } else {
            EXPECT_EQ(pagamentos(indice), c.restam);
            // Losing one of its payments is enough to open instalment 1 again, and with it the
            // title.
            EXPECT_EQ(statusParcelas(indice),
                      (QStringList{QStringLiteral("ABERTO"), QStringLiteral("ABERTO")}));
            EXPECT_EQ(status(indice), QStringLiteral("ABERTO"));
            // An instalment without payments shows an empty cell, not 0.00.
            EXPECT_EQ(w->grid_parcelas->text(1, 4), c.titulo ? QString() : QStringLiteral("60.00"));
            EXPECT_EQ(auditoria().last(), QStringLiteral("Estornou pagamento ref. ao titulo ") +
                                              QString::fromLatin1(c.nome));
            EXPECT_FALSE(w->Frame6->isVisible());
        }
        w->close();
    }
}

// Reversing the whole title asks first, because it removes all its payments; No leaves both the
// payment and the PAGO status.
TEST_F(ContasPagarBaixa, EstornoDoTituloRespondidoNaoMantemOsPagamentos) {
    const qint64 indice = semear(QStringLiteral("502"), Money::fromReais(50), 1);
    titulos::baixar(fin(), Familia::Pagar, indice, 1, Money::fromReais(50), hoje(), hoje());
    Form_contas_pagar* w = abrirJanela();
    abrirTitulo(w, indice);
    w->Command2[1]->click();
    w->Option2[1]->click();
    // The answer is queued before the click, since the question is asked and answered while the
    // click is being handled.
    dialogos().answer(Dialogs::Answer::No);
    w->Command4[2]->click();
    EXPECT_TRUE(dialogos().shown(
        QStringLiteral("Todos os pagamentos deste título serão apagados, deseja continuar?")));
    EXPECT_EQ(pagamentos(indice).size(), 1);
    EXPECT_EQ(status(indice), QStringLiteral("PAGO"));
}

// Deletion asks two questions in a row and goes ahead after two Yes answers. The cases run on one
// window and one title, which works because a No leaves the title open and the button enabled.
TEST_F(ContasPagarBaixa, ExclusaoPerguntaDuasVezes) {
    const qint64 indice = semear(QStringLiteral("503"), Money::fromReais(60), 2);
    titulos::baixar(fin(), Familia::Pagar, indice, 1, Money::fromReais(10), hoje(), hoje());
    // Counts the rows of the three tables: one title, two instalments and one payment make the 4
    // of the cases. Zero shows that a deletion takes the instalments and payments with it.
    const auto linhas = [&] {
        return contar(fin(), QStringLiteral("SELECT COUNT(*) FROM N_CONTA_PAGAR")) +
               contar(fin(), QStringLiteral("SELECT COUNT(*) FROM CONTA_PAGAR")) +
               contar(fin(), QStringLiteral("SELECT COUNT(*) FROM P_CONTA_PAGAR"));
    };
    // An answer No ends the questions.
    const struct {
        QList<Dialogs::Answer> respostas;
        qint64 restam;
    } casos[] = {
        {{Dialogs::Answer::No}, 4},
        {{Dialogs::Answer::Yes, Dialogs::Answer::No}, 4},
        {{Dialogs::Answer::Yes, Dialogs::Answer::Yes}, 0},
    };
    Form_contas_pagar* w = abrirJanela();
    abrirTitulo(w, indice);
    for (const auto& c : casos) {
        dialogos().clear();
        for (Dialogs::Answer r : c.respostas)
            dialogos().answer(r);
        ASSERT_TRUE(w->Command1[4]->isEnabled());
        w->Command1[4]->click();
        EXPECT_EQ(linhas(), c.restam);
    }
    // The dialogs are cleared at the start of each round, so these are the messages of the last
    // one: both questions and then the result.
    EXPECT_EQ(dialogos().texts(),
              (QStringList{QStringLiteral("O processo de exclusão se for efetivado não pode ser "
                                          "recuperado, está ciente?"),
                           QStringLiteral("Desculpe por perguntar novamente, estás a excluir o "
                                          "título 503 devo prosseguir?"),
                           QStringLiteral("Exclusão efetuada com sucesso")}));
    EXPECT_EQ(auditoria().last(), QStringLiteral("Excluiu o lançamento ref. ao titulo 503"));
    // With the title gone the window returns to the search page, and there is nothing left to
    // delete.
    EXPECT_TRUE(w->paginaPesquisa());
    EXPECT_FALSE(w->Command1[4]->isEnabled());
}

// Each write refused by the database: nothing changes, the reason is shown and logged, and no
// success message follows.
TEST_F(ContasPagarBaixa, FalhaDoBancoNaoGravaNadaEAvisa) {
    // Each case names the routine expected in the log, the table and statement that will be
    // refused, the steps that lead to the write, and the success text that must not appear. An
    // empty success text skips that last check.
    const struct {
        const char* rotina;
        const char* tabela;
        const char* evento;
        std::function<void(Form_contas_pagar*, qint64)> agir;
        const char* sucesso;
    } casos[] = {
        {"Gravar_financeiro", "CONTA_PAGAR", "INSERT",
         [this](Form_contas_pagar* w, qint64) {
             // The refusal hits the instalments, so the row of the title in N_CONTA_PAGAR must not
             // remain either.
             preencherNovo(w, QStringLiteral("800"), QStringLiteral("30"), QStringLiteral("3"));
             w->Command1[1]->click();
         },
         "Lançamento efetuado!"},
        {"Gravar_baixa", "P_CONTA_PAGAR", "INSERT",
         [this](Form_contas_pagar* w, qint64 indice) {
             abrirTitulo(w, indice);
             pagar(w, QStringLiteral("5"));
         },
         "Lançamento efetuado!"},
        {"Estornar", "P_CONTA_PAGAR", "DELETE",
         [this](Form_contas_pagar* w, qint64 indice) {
             abrirTitulo(w, indice);
             w->Command2[1]->click();
             w->Option2[1]->click();
             dialogos().answer(Dialogs::Answer::Yes);
             w->Command4[2]->click();
         },
         ""},
        {"Excluir_Financeiro", "CONTA_PAGAR", "DELETE",
         [this](Form_contas_pagar* w, qint64 indice) {
             abrirTitulo(w, indice);
             // Both questions get a Yes, as otherwise the deletion would stop before reaching the
             // database.
             dialogos().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
             w->Command1[4]->click();
         },
         "Exclusão efetuada com sucesso"},
    };
    // One title serves every case: instalment 1 has 5.00 paid and 15.00 left, so there is room for
    // another payment and something to reverse and delete. It stays usable because each refused
    // write leaves it as it was.
    const qint64 indice = semear(QStringLiteral("801"), Money::fromReais(40), 2);
    titulos::baixar(fin(), Familia::Pagar, indice, 1, Money::fromReais(5), hoje(), hoje());
    // Copies every column of the three tables as text. Sorting the lines makes the comparison
    // independent of the order in which the database returns the rows.
    const auto retrato = [&] {
        QStringList linhas;
        for (const char* t : {"N_CONTA_PAGAR", "CONTA_PAGAR", "P_CONTA_PAGAR"}) {
            QSqlQuery q = fin().query(QStringLiteral("SELECT * FROM ") + QLatin1String(t));
            while (q.next()) {
                QStringList valores;
                for (int i = 0; i < q.record().count(); ++i)
                    valores << q.value(i).toString();
                linhas << valores.join(QLatin1Char('|'));
            }
        }
        linhas.sort();
        return linhas;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rotina);
        const QStringList antes = retrato();
        const QStringList auditado = auditoria();
        Form_contas_pagar* w = abrirJanela();
        // The refusal is set after the window is open and is lifted right after the action, so it
        // affects this write and not the next case.
        recusar(fin(), QLatin1String(c.tabela), QLatin1String(c.evento),
                QStringLiteral("disco cheio"));
        dialogos().clear();
        c.agir(w, indice);
        permitir(fin(), QLatin1String(c.tabela));
        EXPECT_EQ(retrato(), antes);
        // Stops here if nothing was shown, because last() needs at least one message.
        ASSERT_FALSE(dialogos().messages.isEmpty());
        EXPECT_TRUE(dialogos().messages.last().text.startsWith(QStringLiteral("Ocorreu o erro: ")));
        EXPECT_TRUE(dialogos().messages.last().text.contains(QStringLiteral("disco cheio")));
        EXPECT_EQ(dialogos().messages.last().title, QStringLiteral("TorvaleQX"));
        if (*c.sucesso) {
            EXPECT_FALSE(dialogos().shown(QString::fromUtf8(c.sucesso)));
        }
        // A refused write must not appear in the audit log as done.
        EXPECT_EQ(auditoria(), auditado);
        // The log names the routine that failed. The names differ between the cases, so a line
        // left by an earlier one cannot satisfy this check.
        EXPECT_TRUE(logFinanceiro().contains(QStringLiteral("Sub ") + QLatin1String(c.rotina)));
        w->close();
    }
}

} // namespace
} // namespace kv::test
