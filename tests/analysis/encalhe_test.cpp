// The products without movement: the list, deactivation and deletion, on the data and through
// the window reached from the stock window's menu.

#include "analysis/Encalhe.h"
#include "analysis/encalhe_dados.h"
#include "analysis/janelas_analise.h"
#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "startup/loja_janelas.h"
#include "stock/menu_estoque.h"
#include "support/linhas_teste.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// Products whose last sale came from a note, from the checkouts, from both, or never.
class EncalheTest : public LojaJanelas {
protected:
    // The base SetUp runs first, since the products go into the store it prepares. Level 1 is
    // enough to remove products; level 0 is refused.
    void SetUp() override {
        LojaJanelas::SetUp();
        app().state.nivel_operador = 1;
        // The day that counts is the later of the two. Product 3 has an old note but a checkout
        // sale on 15 March, so it is not stale; product 6 counts by its note of 5 January, the
        // time of day ignored, because its checkout sale is older.
        struct P {
            const char *codigo, *descricao;
            const char* ultimaVenda; // DATAULTIMAVENDA; nullptr: none
            const char* desempenho;  // newest DESEMPENHO day; nullptr: none
        } produtos[] = {
            {"000000000001", "NOTA EM FEVEREIRO", "2024-02-29", nullptr},
            {"000000000002", "NOTA NO LIMITE", "2024-03-01", nullptr},
            {"000000000003", "NOTA VELHA CAIXA NOVO", "2024-01-10", "2024-03-15"},
            {"000000000004", "SO NO CAIXA", nullptr, "2024-02-20"},
            {"000000000005", "NUNCA VENDIDO", nullptr, nullptr},
            {"000000000006", "NOTA COM HORA", "2024-01-05 10:30:00", "2023-12-01"},
        };
        for (const P& p : produtos) {
            // Prices are stored in ten-thousandths, so 12500 is listed as 1.25. A product without
            // a note gets a real NULL, not an empty text.
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, "
                      "PRECOCOMPRA, DATAULTIMAVENDA, GRUPO, SAZONALIDADE, CEST) "
                      "VALUES (?, '0', ?, 2, 12500, ?, 'MERCEARIA', 'NATAL-', '1234567')",
                      {p.codigo, p.descricao,
                       p.ultimaVenda ? QVariant(p.ultimaVenda)
                                     : QVariant(QMetaType(QMetaType::QString))});
            // Adds an older sale of 2023-06-01 beside the newest one, so a query that took the
            // first row found and not the latest would show the wrong day for product 4.
            if (p.desempenho)
                db().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES "
                          "(?, ?, 3), (?, '2023-06-01', 1)",
                          {p.codigo, p.desempenho, p.codigo});
        }
    }
    Database& db() { return app().mercado(); }
    // Ordered by code, so that the results can be compared with fixed lists.
    QStringList codigos(const QString& tabela) {
        return linhasDaConsulta(
            db(), QStringLiteral("SELECT COD_PRODUTO FROM %1 ORDER BY COD_PRODUTO").arg(tabela));
    }
};

TEST_F(EncalheTest, ThirtyDaysBefore31MarchListsWhatLastSoldBeforeTheFirst) {
    // 31 March less 30 days is 1 March. The limit is exclusive: product 2, last sold on that very
    // day, is not listed, while product 1, sold on 29 February, is.
    const auto limite = limiteEncalhe("31/03/2024", 30);
    ASSERT_TRUE(limite);
    EXPECT_EQ(*limite, QDate(2024, 3, 1));
    QStringList linhas;
    for (const QStringList& l : listarEncalhados(db(), *limite))
        linhas << l.join('|');
    // The newest first; the later of note and checkouts counts; never sold is never listed.
    EXPECT_EQ(linhas, (QStringList{"000000000001|NOTA EM FEVEREIRO|2|1.25|29/02/2024|0",
                                   "000000000004|SO NO CAIXA|2|1.25|20/02/2024|0",
                                   "000000000006|NOTA COM HORA|2|1.25|05/01/2024|0"}));
    // An impossible date and an empty text both give no limit at all, so callers must test the
    // result before using it.
    EXPECT_FALSE(limiteEncalhe("31/02/2024", 30));
    EXPECT_FALSE(limiteEncalhe("", 30));
    EXPECT_TRUE(listarEncalhados(db(), QDate(2000, 1, 1)).empty());
}

TEST_F(EncalheTest, DeactivationCopiesEveryColumnAndAuditsEachProduct) {
    // Taken from the database and not written out here, so a column added to PRODUTOS is compared
    // too. PRODUTOS_INATIVOS must then have it as well, or the second query fails.
    const QStringList colunas = db().columns("PRODUTOS");
    const QString todas = colunas.join(", ");
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE COD_PRODUTO IN ('000000000001', "
                                       "'000000000004') ORDER BY COD_PRODUTO");
    // Read before the move, because the rows are gone from PRODUTOS afterwards.
    const QStringList antes = linhasDaConsulta(db(), sql.arg(todas, "PRODUTOS"));
    ASSERT_EQ(antes.size(), 2);

    const ResultadoMovimento r = desativarEncalhados(
        app(), {"000000000001", "000000000004", "000000000404"}, QDate(2024, 3, 1));
    // The result is a success even though one code was left out; the message alone tells of it.
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    // A code no longer in the catalogue is left out and named.
    EXPECT_EQ(r.mensagem, mensagemOutraMaquinaProdutos() + "000000000404");
    EXPECT_EQ(linhasDaConsulta(db(), sql.arg(todas, "PRODUTOS_INATIVOS")), antes);
    EXPECT_EQ(codigos("PRODUTOS"),
              (QStringList{"000000000002", "000000000003", "000000000005", "000000000006"}));
    // One entry for each product really moved, none for the unknown code.
    EXPECT_EQ(auditoria(), (QStringList{"000000000001 DESATIVADO", "000000000004 DESATIVADO"}));
}

TEST_F(EncalheTest, DeletionAuditsEachProductAndBothNeedALevel) {
    // The limit is 2 March here because product 2 last sold on the 1st; with the 1st as the limit
    // it would not count as stale.
    ResultadoMovimento r =
        excluirEncalhados(app(), {"000000000002", "000000000006", "77"}, QDate(2024, 3, 2));
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, mensagemOutraMaquinaProdutos() + "77");
    EXPECT_EQ(codigos("PRODUTOS"),
              (QStringList{"000000000001", "000000000003", "000000000004", "000000000005"}));
    // Deletion leaves no copy behind, unlike deactivation.
    EXPECT_TRUE(codigos("PRODUTOS_INATIVOS").isEmpty());
    EXPECT_EQ(auditoria(), (QStringList{"000000000002 EXCLUÍDO", "000000000006 EXCLUÍDO"}));

    // Product 1 is still there and stale, so the level alone causes both refusals. The four
    // products and two audit entries checked at the end show that neither refusal wrote anything.
    app().state.nivel_operador = 0;
    r = excluirEncalhados(app(), {"000000000001"}, QDate(2024, 3, 1));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, "Operador sem permissão para excluir produtos.");
    r = desativarEncalhados(app(), {"000000000001"}, QDate(2024, 3, 1));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, "Operador sem permissão para desativar produtos.");
    EXPECT_EQ(codigos("PRODUTOS").size(), 4);
    EXPECT_EQ(auditoria().size(), 2);
}

// The window as the operator reaches it from the stock window's menu.
class EncalheJanelaTest : public EncalheTest {
protected:
    // The products come first, then the menu and the registration of the analysis windows, without
    // which the menu entry would have no window to open.
    void SetUp() override {
        EncalheTest::SetUp();
        menu.montar(store, processos);
        registrarJanelasAnalise(app(), processos);
        app().state.nivel_operador = 1;
    }
    void TearDown() override { menu.fechar({"Encalhe"}); }

    // Goes through the menu, so the entry's text and the registered window name are tested along
    // with the window.
    Encalhe* abrir() { return menu.abrir<Encalhe>("&Relatórios|Enca&lhe", "Encalhe"); }
    // Fills the start date and the days and presses the list button. The dialogs are left as they
    // are, so a caller that checks messages clears them first.
    void listar(Encalhe* w, const char* inicio, const char* dias) {
        w->Text4->setText(inicio);
        w->Text2->setText(dias);
        // Leaving the days field enables "&Listar" again.
        w->grid5->setFocus();
        w->Command5[0]->click();
    }

    MenuEstoque menu;
};

// The operator types the days and clicks "&Listar": a count that is no whole number is refused
// with its message and nothing is listed.
TEST_F(EncalheJanelaTest, TheTypedDaysAreAWholeNumberOrRefused) {
    struct Caso {
        const char* dias;
        QStringList mensagens;
        const char* ate; // the "Até:" box; empty: nothing listed
    };
    // Only "30" is accepted: 31/03/2024 less 30 days fills the box with 01/03/2024 and lists three
    // products. The other texts each bring exactly one message, and the box and the list stay
    // empty.
    const Caso casos[] = {
        {"30", {}, "01/03/2024"},
        {"2,5", {"Quantos dias para trás: \"2,5\" não é um número inteiro."}, ""},
        {"abc", {"Quantos dias para trás: \"abc\" não é um número."}, ""},
        {"-3", {"Quantos dias para trás: \"-3\" não pode ser negativo."}, ""},
        {"1 5", {"Quantos dias para trás: \"1 5\" não é um número."}, ""},
        {"", {"Preciso da quantidade de dias para listar."}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dias);
        // A fresh window for each case, closed at the end of the loop, so no list or date is left
        // over from the case before.
        Encalhe* w = abrir();
        ASSERT_TRUE(w);
        store.dialogs().clear();
        w->Text4->setText("31/03/2024");
        w->Text2->setFocus();
        // Typed key by key, and left with Tab, so that the field's own keyboard and focus handling
        // runs, which setText would pass by.
        QTest::keyClicks(w->Text2, QString::fromUtf8(c.dias));
        QTest::keyClick(w->Text2, Qt::Key_Tab);
        w->grid5->setFocus();
        QPushButton* listar = nullptr;
        // Looked up by its caption, as an operator would find it.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Listar")) listar = b;
        ASSERT_NE(listar, nullptr);
        listar->click();
        EXPECT_EQ(store.dialogs().texts(), c.mensagens);
        EXPECT_EQ(w->Text1->text(), QString::fromLatin1(c.ate));
        EXPECT_EQ(w->grid5->maxRows(), *c.ate ? 3 : 0);
        menu.fechar({"Encalhe"});
    }
}

// Follows one window through a whole session. The steps depend on each other: the rows are those
// of the first listing, and the list is empty only because the deactivation took all three.
TEST_F(EncalheJanelaTest, ListsMarksPrintsAndDeactivatesFromTheMenu) {
    Encalhe* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Produtos SEM movimentação no período");
    EXPECT_EQ(w->Text4->text(), "10/03/2026");
    EXPECT_EQ(w->grid5->maxCols(), 6);

    listar(w, "31/03/2024", "30");
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(w->Text1->text(), "01/03/2024");
    ASSERT_EQ(w->grid5->maxRows(), 3);

    // Printing takes the marked rows only, under the title.
    w->grid5->setChecked(2, 6, true);
    const QString pdf = store.programFolder() + "/encalhe.pdf";
    // Has to be set before the print button is pressed, so that the printout goes to a file that
    // can be read back.
    w->setDestinoImpressao(pdf);
    w->Command6->click();
    // Runs of blanks and line breaks are joined into single blanks, so the title is found however
    // the page breaks it.
    const QString texto = textoDoPdf(pdf).simplified();
    EXPECT_TRUE(texto.contains("Produtos com 30 dias sem movimento, entre 01/03/2024 e 31/03/2024"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("SO NO CAIXA"));
    EXPECT_FALSE(texto.contains("NOTA EM FEVEREIRO"));
    EXPECT_EQ(w->grid_impressao->maxRows(), 1);

    // A double click opens the record on the code with its check digit.
    registrarFalsa("pproduto", true);
    emit w->grid5->cellDoubleClicked(1, 3);
    EXPECT_EQ(abertas, QStringList{"pproduto"});
    // The last digit is computed, not read from the table: for 000000000001 the final 1 weighs 3,
    // and 10 - 3 = 7, while the stored DIGITO is '0'.
    EXPECT_EQ(estadoAoAbrir.codigo_produto_atual, "0000000000017");
    EXPECT_EQ(estadoAoAbrir.form_chamador, "Encalhe");
    EXPECT_EQ(app().state.modo_abertura, 0);

    // Marks all the rows, not just the one marked for printing, which is why three products end up
    // inactive.
    w->Command5[1]->click();
    // Queued before the click, since the question is asked and answered while the click is being
    // handled.
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command5[3]->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.at(0);
    EXPECT_EQ(m.text, "Tem certeza que deseja DESATIVAR os produtos marcados? ");
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    // A bare Enter must not remove anything.
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(w->grid5->maxRows(), 0);
    EXPECT_EQ(codigos("PRODUTOS_INATIVOS"),
              (QStringList{"000000000001", "000000000004", "000000000006"}));
    EXPECT_EQ(auditoria().size(), 3);

    // Leaving the window brings the stock window back.
    w->Command5[4]->click();
    EXPECT_EQ(menu.estoqueMostrado, 1);
}

// The three products listed and marked here; meanwhile the other machine's checkouts sold one
// and it deleted another: only the one still without movement goes, on either button, and the
// two are named and the list read again.
TEST_F(EncalheJanelaTest, ProductsChangedByAnotherMachineAreLeftOut) {
    // Deactivation asks once and deletion twice, so confirmacoes is both the number of answers to
    // queue and the index of the message that follows the questions.
    const struct {
        const char* nome;
        int botao;
        int confirmacoes;
    } casos[] = {
        {"deactivate", 3, 1},
        {"delete", 5, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Undoes the round before: the inactive copies go, and so does the other machine's sale,
        // so product 4 is stale again.
        db().exec("DELETE FROM PRODUTOS_INATIVOS");
        db().exec("DELETE FROM DESEMPENHO WHERE DATA = '2024-03-20'");
        // Puts back the products that the round before removed. On a conflict the existing row
        // stays, so product 4 and, in the first round, all three keep their own data.
        for (const char* codigo : {"000000000001", "000000000004", "000000000006"})
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, "
                      "DATAULTIMAVENDA) VALUES (?, '0', 'ENCALHADO', 2, '2024-01-05') "
                      "ON CONFLICT DO NOTHING",
                      {codigo});
        Encalhe* w = abrir();
        ASSERT_TRUE(w);
        store.dialogs().clear();
        listar(w, "31/03/2024", "30");
        ASSERT_EQ(w->grid5->maxRows(), 3);
        w->Command5[1]->click();
        {
            // Acts after the rows were marked and before the button is pressed, the interval in
            // which the list on screen grows old. The other machine is closed again at the end of
            // the block.
            OutraMaquina outra(store);
            ASSERT_TRUE(outra.aberta);
            // Sold on 20 March, after the limit of 1 March, so product 4 is no longer stale.
            outra.app.mercado().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) "
                                     "VALUES ('000000000004', '2024-03-20', 1)");
            outra.app.state.nivel_operador = 1;
            ASSERT_TRUE(excluirEncalhados(outra.app, {"000000000006"}, QDate(2024, 3, 1)));
        }
        // Taken after the other machine's deletion, whose audit entry would otherwise be counted
        // as one of this window's.
        const QStringList auditoriaAntes = auditoria();
        for (int i = 0; i < c.confirmacoes; ++i)
            store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command5[size_t(c.botao)]->click();
        // value() gives an empty text when the message is missing, so the test fails with a
        // comparison and not by reading past the end.
        EXPECT_EQ(store.dialogs().texts().value(c.confirmacoes),
                  mensagemOutraMaquinaProdutos() + "000000000004\n000000000006");
        // Product 1 is gone on either button, product 6 was deleted by the other machine, and
        // product 4 stays because of its new sale.
        EXPECT_EQ(codigos("PRODUTOS"),
                  (QStringList{"000000000002", "000000000003", "000000000004", "000000000005"}));
        EXPECT_EQ(codigos("PRODUTOS_INATIVOS").contains("000000000001"), c.botao == 3);
        EXPECT_EQ(auditoria().mid(auditoriaAntes.size()),
                  QStringList{c.botao == 3 ? "000000000001 DESATIVADO" : "000000000001 EXCLUÍDO"});
        // Read again: nothing is left without movement.
        EXPECT_EQ(w->grid5->maxRows(), 0);
        menu.fechar({"Encalhe"});
    }
}

TEST_F(EncalheJanelaTest, RefusesMissingDaysAnInvalidStartAndASecondNo) {
    Encalhe* w = abrir();
    ASSERT_TRUE(w);
    struct Caso {
        const char *inicio, *dias, *mensagem;
    } casos[] = {
        {"31/03/2024", "", "Preciso da quantidade de dias para listar."},
        {"31/02/2024", "30", "Digite uma data válida em \"A partir de\"."},
        {"", "30", "Digite uma data válida em \"A partir de\"."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio);
        store.dialogs().clear();
        listar(w, c.inicio, c.dias);
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(w->grid5->maxRows(), 0);
        EXPECT_TRUE(w->isVisible());
    }

    listar(w, "31/03/2024", "30");
    w->Command5[1]->click();
    // Clears earlier messages so that only the two questions are compared, then queues a Yes and a
    // No in the order they are asked.
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::No);
    w->Command5[5]->click();
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{"Tem certeza que deseja EXCLUIR os produtos marcados? ",
                           "VOCÊ REALMENTE QUER EXCLUIR os produtos marcados? "}));
    EXPECT_EQ(codigos("PRODUTOS").size(), 6);

    // The rows are not marked again: the marks must outlive the refusal. Three of the six products
    // go.
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    w->Command5[5]->click();
    EXPECT_EQ(codigos("PRODUTOS").size(), 3);
    // Listed again: nothing of the three is left.
    EXPECT_EQ(w->grid5->maxRows(), 0);
}

TEST_F(EncalheJanelaTest, AReadOnlyOperatorCannotRemoveProducts) {
    // Set before the window opens, since SetUp left the level at 1 and the buttons are checked as
    // they stand after opening.
    app().state.nivel_operador = 0;
    Encalhe* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->Command5[3]->isEnabled());
    EXPECT_FALSE(w->Command5[5]->isEnabled());
    EXPECT_TRUE(w->Command5[0]->isEnabled());
}

} // namespace
