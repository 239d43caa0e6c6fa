/*
 * Drives the accounts payable, account plan, payment type and employee windows through simulated
 * typing and clicks, then compares the database rows and the grids with exact expected values.
 * Modal windows go through peloMenu, which queues the walk before the menu call; the account plan
 * and employee tests open their window first and look it up afterwards. Rows read back come as one
 * string with the columns joined by "|", and money is stored as whole ten-thousandths, so 34,56
 * becomes 345600. Dialog texts are collected in dialogos(), which a test clears just before the
 * click whose messages it checks.
 */
#include "finance/CFUNC.h"
#include "finance/Form_forma_pagamentos.h"
#include "finance/Form_plano_Contas.h"
#include "finance/contas_pagar_fixture.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <functional>

namespace kv::test {

namespace {

// Each window of the finance menus that takes typed data, walked along its main path as the
// operator does it: opened from its menu, keys into its boxes and cells, "&Gravar" clicked, and
// then what was stored and what is shown.
class CaminhosDigitados : public ContasPagarFixture {
protected:
    // Opens a modal window from the finance menu and runs the walk inside it, then closes it.
    template <class W>
    void peloMenu(const QString& caminho, const QString& nome,
                  const std::function<void(W*)>& passos) {
        // Stays false when the window is not found, so the check at the end fails instead of the
        // walk being skipped in silence.
        bool rodou = false;
        // Queued before the menu call because a modal window holds that call until it closes: the
        // zero timer fires in the window's own event loop. The lambda uses the locals by
        // reference, which works while this function is still waiting in the menu call.
        QTimer::singleShot(0, [&] {
            auto* w = janela<W>(nome);
            if (!w) return;
            rodou = true;
            test::abrirJanela(w);
            passos(w);
            // The walk may already have closed the window, so w is touched again only if it is
            // still loaded. Closing it is what lets the menu call return.
            if (app().windows().loaded(nome)) w->close();
        });
        // Returns after the modal window has closed, so by then the whole walk has run.
        menuFinanceiro(caminho);
        // Carries out deletions still pending from the close, so that the next step or test does
        // not meet the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(rodou);
    }
};

TEST_F(CaminhosDigitados, ContasAPagarDigitadaEGravada) {
    peloMenu<Form_contas_pagar>(
        QStringLiteral("&Lançamentos|Contas a &Pagar"), QStringLiteral("Form_contas_pagar"),
        [&](Form_contas_pagar* w) {
            clicar(w, QStringLiteral("&Novo"));
            digitarNaCaixa(w->Text1[0], QStringLiteral("NF 5501"));
            digitarNaCaixa(w->Text1[2], QStringLiteral("aluguel de março"));
            digitarNaCaixa(w->Text1[3], QStringLiteral("2"));
            // The operator types a point for thousands and a comma for decimals; the grid checked
            // below shows a decimal point.
            digitarNaCaixa(w->Text1[4], QStringLiteral("1.234,56"));
            digitarNaCaixa(w->Text1[5], QStringLiteral("34,56"));
            digitarNaCaixa(w->Text1[6], QStringLiteral("pagar no banco"));
            escolherNaCaixa(w->Combo1[0], w->Combo1[0]->itemText(1));
            escolherNaCaixa(w->Combo1[1], w->Combo1[1]->itemText(1));
            escolherNaCaixa(w->Combo1[2], w->Combo1[2]->itemText(1));
            escolherNaCaixa(w->Combo1[3], QStringLiteral("30 Dias"));
            escolherNaCaixa(w->Combo1[4], w->Combo1[4]->itemText(1));
            // The discount comes off before the split: 1234.56 - 34.56 = 1200.00, and over 2
            // instalments that is 600.00 each.
            EXPECT_EQ(colunaDaGrade(*w->grid_parcelas, 2),
                      (QStringList{QStringLiteral("600.00"), QStringLiteral("600.00")}));
            dialogos().clear();
            clicar(w, QStringLiteral("&Gravar"));
            EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Lançamento efetuado!")});
            // The description is stored in capitals while the note keeps its typed case.
            // VALOR_TOTAL is the amount before the discount, 1234.56 as 12345600, with the
            // discount in its own column.
            EXPECT_EQ(
                linhasDaConsulta(fin(), QStringLiteral("SELECT TITULO, DESCRICAO, PARCELAMENTO, "
                                                       "VALOR_TOTAL, DESCONTO, OBS, FORNECEDOR_ID, "
                                                       "PLANO_CONTAS, SUB_CONTAS, FORMA_PAGAMENTO "
                                                       "FROM N_CONTA_PAGAR")),
                QStringList{QStringLiteral("NF 5501|ALUGUEL DE MARÇO|2|12345600|345600|"
                                           "pagar no banco|12.345.678/0001-90|%1|%2|%3")
                                .arg(planoPagar)
                                .arg(subPagar)
                                .arg(boleto)});
            // "30 Dias" spaces the instalments: the first falls due 30 days from today, the second
            // 60. Each holds 600.00 as 6000000.
            EXPECT_EQ(linhasDaConsulta(fin(), QStringLiteral("SELECT PARCELA, VALOR, VENCIMENTO "
                                                             "FROM CONTA_PAGAR ORDER BY PARCELA")),
                      (QStringList{"1|6000000|" + hoje().addDays(30).toString(Qt::ISODate),
                                   "2|6000000|" + hoje().addDays(60).toString(Qt::ISODate)}));
            // The search page shows it.
            EXPECT_TRUE(w->paginaPesquisa());
            EXPECT_EQ(w->grid_pesquisa->text(1, 1), QStringLiteral("NF 5501"));
        });
}

TEST_F(CaminhosDigitados, BaixaDeUmaParcelaDigitada) {
    // 300 in 3 instalments gives 100.00 each, the base for the paid and remaining amounts checked
    // at the end.
    const qint64 indice = semear(QStringLiteral("NF 77"), Money::fromReais(300), 3);
    peloMenu<Form_contas_pagar>(
        QStringLiteral("Lista&gens|Contas a &Pagar"), QStringLiteral("Form_contas_pagar"),
        [&](Form_contas_pagar* w) {
            digitarNaCaixa(w->Text1[7], QStringLiteral("NF 77"));
            clicar(w, QStringLiteral("&Pesquisar"));
            // A failed ASSERT leaves only this lambda; peloMenu still closes the window, so the
            // modal loop does not hang.
            ASSERT_EQ(w->grid_pesquisa->text(1, 1), QStringLiteral("NF 77"));
            // The order matters: the first double click brings the title's instalments into the
            // second grid, and the next one picks the instalment that "&Baixar" will pay.
            duploCliqueCelula(w->grid_pesquisa, 1, 1);
            duploCliqueCelula(w->grid_parcelas, 1, 1);
            clicar(w, QStringLiteral("&Baixar"));
            digitarNaCaixa(w->Text3, QStringLiteral("40,5"));
            // The box rewrites the typed 40,5 with two decimals and a point.
            EXPECT_EQ(w->Text3->text(), QStringLiteral("40.50"));
            dialogos().clear();
            clicar(w, QStringLiteral("&Confirmar"));
            EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Lançamento efetuado!")});
            // A partial payment is a row of its own, tied to the title by INDICE and to instalment
            // 1, dated today; 40.50 is stored as 405000.
            EXPECT_EQ(linhasDaConsulta(fin(), QStringLiteral("SELECT INDICE, PARCELA, VALOR, "
                                                             "DATA_PAGAMENTO FROM P_CONTA_PAGAR")),
                      QStringList{QStringLiteral("%1|1|405000|%2")
                                      .arg(indice)
                                      .arg(hoje().toString(Qt::ISODate))});
            // Column 4 shows what was paid and column 6 what is left: 100.00 - 40.50 = 59.50.
            EXPECT_EQ(w->grid_parcelas->text(1, 4), QStringLiteral("40.50"));
            EXPECT_EQ(w->grid_parcelas->text(1, 6), QStringLiteral("59.50"));
        });
}

// An open title: its descriptive fields and the due dates of its unpaid instalments typed over.
TEST_F(CaminhosDigitados, EdicaoDeUmTituloComNovoVencimentoDigitado) {
    const qint64 indice = semear(QStringLiteral("NF 78"), Money::fromReais(200), 2);
    const QDate novo = hoje().addDays(45);
    peloMenu<Form_contas_pagar>(
        QStringLiteral("Lista&gens|Contas a &Pagar"), QStringLiteral("Form_contas_pagar"),
        [&](Form_contas_pagar* w) {
            digitarNaCaixa(w->Text1[7], QStringLiteral("NF 78"));
            clicar(w, QStringLiteral("&Pesquisar"));
            duploCliqueCelula(w->grid_pesquisa, 1, 1);
            digitarNaCaixa(w->Text1[2], QStringLiteral("conta revista"));
            // February has no day 31, so this text has the right shape but is not a date.
            digitarNaCelula(w->grid_parcelas, 1, 3, QStringLiteral("31/02/2026"));
            dialogos().clear();
            clicar(w, QStringLiteral("&Gravar"));
            EXPECT_EQ(dialogos().texts(),
                      QStringList{QStringLiteral("Vencimento da parcela 1 inválido: digite a "
                                                 "data como dd/mm/aaaa.")});
            // One bad due date refuses the whole save: the new description typed above is not
            // stored either.
            EXPECT_EQ(fin().textos(QStringLiteral("SELECT DESCRICAO FROM N_CONTA_PAGAR")),
                      QStringList{QStringLiteral("SEMEADO")});
            // Six digits without slashes are accepted too, day first and with a two-digit year.
            digitarNaCelula(w->grid_parcelas, 1, 3, novo.toString(QStringLiteral("ddMMyy")));
            dialogos().clear();
            clicar(w, QStringLiteral("&Gravar"));
            EXPECT_EQ(dialogos().texts(), QStringList{QStringLiteral("Edição concluida!")});
        });
    // The title's own due date moves with that of its first instalment.
    EXPECT_EQ(linhasDaConsulta(fin(), QStringLiteral("SELECT DESCRICAO, VENCIMENTO FROM "
                                                     "N_CONTA_PAGAR")),
              QStringList{QStringLiteral("CONTA REVISTA|") + novo.toString(Qt::ISODate)});
    // Only instalment 1 moved, to 45 days from today; instalment 2 keeps its 60 days.
    EXPECT_EQ(fin().textos(QStringLiteral("SELECT VENCIMENTO FROM CONTA_PAGAR WHERE INDICE = ? "
                                          "ORDER BY PARCELA"),
                           {indice}),
              (QStringList{novo.toString(Qt::ISODate), hoje().addDays(60).toString(Qt::ISODate)}));
}

TEST_F(CaminhosDigitados, PlanoDeContasESubContaDigitados) {
    menuFinanceiro(QStringLiteral("&Cadastro de Contas|&Contas financeiras"));
    auto* w = janela<Form_plano_Contas>(QStringLiteral("Form_plano_Contas"));
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    clicar(w, QStringLiteral("&Novo"));
    // The spaces around the text are deliberate: the row is looked up below by the trimmed text in
    // capitals.
    digitarNaCaixa(w->Text1[0], QStringLiteral(" energia elétrica "));
    clicar(w, QStringLiteral("A Pàgar"));
    clicar(w, QStringLiteral("&Gravar"));
    const QStringList plano = linhasDaConsulta(
        fin(), QStringLiteral("SELECT CODIGO, TIPO, INATIVO FROM PLANO_CONTAS WHERE DESCRICAO = "
                              "'ENERGIA ELÉTRICA'"));
    // Must stop the test here, since plano[0] is read next and an empty list has no first row.
    ASSERT_EQ(plano.size(), 1);
    // CODIGO is the first "|" field; it is kept to check that the sub-account points to this
    // account.
    const QString codigo = plano[0].section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(plano[0], codigo + QStringLiteral("|1|0"));
    EXPECT_TRUE(colunaDaGrade(*w->grid_plano, 1).contains(QStringLiteral("ENERGIA ELÉTRICA")));

    digitarNaCaixa(w->Text1[1], QStringLiteral("conta de luz"));
    QString item;
    // The item is found by how its text starts, so the test does not depend on its position. With
    // no match, item stays empty.
    for (int i = 0; i < w->Combo1->count(); ++i)
        if (w->Combo1->itemText(i).startsWith(QStringLiteral("ENERGIA")))
            item = w->Combo1->itemText(i);
    escolherNaCaixa(w->Combo1, item);
    clicar(w, QStringLiteral("&Inserir"));
    // The sub-account is stored under the code of the account chosen in the combo, active and in
    // capitals.
    EXPECT_EQ(linhasDaConsulta(fin(), QStringLiteral("SELECT PLANO_CONTAS, INATIVO FROM SUB_CONTAS "
                                                     "WHERE DESCRICAO = 'CONTA DE LUZ'")),
              QStringList{codigo + QStringLiteral("|0")});
    // An exact one-row list: a sub-account of another account showing here would fail the check.
    EXPECT_EQ(colunaDaGrade(*w->grid_sub, 1), QStringList{QStringLiteral("CONTA DE LUZ")});
    clicar(w, QStringLiteral("&Sair"));
}

TEST_F(CaminhosDigitados, FormaDePagamentoDigitada) {
    peloMenu<Form_forma_pagamentos>(
        QStringLiteral("&Cadastro de Contas|&Tipo Pagamento"),
        QStringLiteral("Form_forma_pagamentos"), [&](Form_forma_pagamentos* w) {
            clicar(w, QStringLiteral("&Novo"));
            digitarNaCaixa(w->Text1, QStringLiteral("cartão débito"));
            clicar(w, QStringLiteral("&Gravar"));
            // Reads the whole table: BOLETO was there before, and the new type comes after it with
            // the next INDICE.
            EXPECT_EQ(linhasDaConsulta(fin(), QStringLiteral("SELECT DESCRICAO, INATIVO FROM "
                                                             "TIPO_PAGAMENTO ORDER BY INDICE")),
                      (QStringList{QStringLiteral("BOLETO|0"), QStringLiteral("CARTÃO DÉBITO|0")}));
            EXPECT_EQ(colunaDaGrade(*w->grid_pagamento, 1),
                      (QStringList{QStringLiteral("BOLETO"), QStringLiteral("CARTÃO DÉBITO")}));
        });
}

TEST_F(CaminhosDigitados, FuncionarioDigitado) {
    menuFinanceiro(QStringLiteral("&Salários|&Funcionários|&Cadastro"));
    auto* w = janela<CFUNC>(QStringLiteral("CFUNC"));
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    // The form proposes the number when it opens. It is read before the save, because afterwards
    // the box already shows the next one.
    const QString numero = w->Text1[4]->text();
    digitarNaCaixa(w->Text1[0], QStringLiteral("Ana Souza"));
    digitarNaCaixa(w->Text1[1], QStringLiteral("12345/001"));
    digitarNaCaixa(w->Text1[2], QStringLiteral("1.518,50"));
    digitarNaCaixa(w->Text1[9], QStringLiteral("300,25"));
    digitarNaCaixa(w->Text1[3], QStringLiteral("caixa"));
    // Typed as six digits; the box itself adds the slashes and the full year, and the row stores
    // it as 2026-03-15.
    digitarNaCaixa(w->Text1[5], QStringLiteral("150326"));
    EXPECT_EQ(w->Text1[5]->text(), QStringLiteral("15/03/2026"));
    digitarNaCaixa(w->Text1[7], QStringLiteral("4321"));
    digitarNaCaixa(w->Text1[8], QStringLiteral("4321"));
    dialogos().clear();
    clicar(w, QStringLiteral("&Gravar"));
    // Here a successful save shows no message; if one appears, its text is printed with the
    // failure.
    EXPECT_TRUE(dialogos().texts().isEmpty()) << dialogos().texts().join(" / ").toStdString();
    // Employees are read from mercado(), not fin(). Name and job keep their typed case, unlike the
    // finance descriptions, and 1.518,50 is stored as 15185000.
    EXPECT_EQ(linhasDaConsulta(mercado(),
                               QStringLiteral("SELECT NUMEROINTERNO, NOMEDOFUNCIONARIO, CTPS, "
                                              "SALARIO_NOMINAL, LIMITE, CARGO, DATA_ADMISSAO, "
                                              "EM_ATIVIDADE FROM FUNCIONARIOS WHERE "
                                              "NUMEROINTERNO = ?"),
                               {numero.toLongLong()}),
              QStringList{numero + QStringLiteral("|Ana Souza|12345/001|15185000|3002500|caixa|"
                                                  "2026-03-15|1")});
    // The form is clear for the next one, with the next number.
    EXPECT_TRUE(w->Text1[0]->text().isEmpty());
    EXPECT_EQ(w->Text1[4]->text(), QString::number(numero.toLongLong() + 1));
    clicar(w, QStringLiteral("&Sair"));
}

} // namespace

} // namespace kv::test
