// The entries and exits history as the operator reaches it from the stock window's menu.

#include "analysis/entrasai.h"
#include "analysis/janelas_analise.h"
#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "startup/journal.h"
#include "startup/loja_janelas.h"
#include "stock/contagem_turmas.h"
#include "stock/menu_estoque.h"
#include "support/fonte_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"
#include "support/pdf_texto.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// Twelve-digit codes as stored. The window shows them with the table's DIGITO appended, 7 for the
// rice, which makes 0000000000117.
constexpr char kArrozEntrasai[] = "000000000011";
constexpr char kFeijaoEntrasai[] = "000000000022";

// Marks the subtotal rows in the entries grid, which the tests use to tell them from product
// lines.
const QColor kAmarelo(255, 255, 0);

class EntrasaiJanelaTest : public LojaJanelas {
protected:
    // Fills a small catalogue, two invoices and four exits whose totals the tests work out by
    // hand. The rice's description has blanks around it and lower-case letters on purpose, for the
    // trimming and the case-sensitive search.
    void SetUp() override {
        LojaJanelas::SetUp();
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, ESTOQUEATUAL, "
                  "SALAO, DEPOSITO) VALUES (?, '7', ' arroz 5KG ', 'MERCEARIA', 10, 4, 6), "
                  "(?, '4', 'FEIJAO 1KG', 'MERCEARIA', 8, 8, 0)",
                  {kArrozEntrasai, kFeijaoEntrasai});
        db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA'), (2, 'DOCES')");
        // Invoice, day, product, quantity and cost in ten-thousandths, so 20000 is 2.00. Each is
        // sold at 30000, or 3.00.
        const char* const entradas[][5] = {
            {"100", "2024-03-05", kArrozEntrasai, "10", "20000"},
            {"100", "2024-03-05", kFeijaoEntrasai, "5", "40000"},
            {"101", "2024-03-06", kArrozEntrasai, "3", "20000"},
        };
        for (const auto& e : entradas)
            db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, "
                      "CODPRODUTO, QUANTIDADE, PRECOFINAL, PRECOVENDA) "
                      "VALUES ('1', 'ALFA', ?, '1', ?, ?, ?, ?, 30000)",
                      {e[0], e[1], e[2], QString(e[3]).toDouble(), QString(e[4]).toLongLong()});
        // Day, product, quantity and reason. On 5 March the rice leaves twice, 2 and 0.5, under
        // different reasons, which lets the tests check both the merging by product and the filter
        // by reason.
        const char* const saidas[][4] = {
            {"2024-03-05", kArrozEntrasai, "2", "Pedido 12"},
            {"2024-03-05", kFeijaoEntrasai, "1", "N.Saida: 3-ANA"},
            {"2024-03-05", kArrozEntrasai, "0.5", "N.Saida: 3-ANA"},
            {"2024-03-06", kFeijaoEntrasai, "4", "Pedido 13"},
        };
        for (const auto& s : saidas)
            db().exec("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, grupo, "
                      "quantidade, data, origem) VALUES (?, 'X', 30000, 'MERCEARIA', ?, ?, ?)",
                      {s[1], QString(s[2]).toDouble(), s[0], s[3]});
        menu.montar(store, processos);
        registrarJanelasAnalise(app(), processos);
        // The level that may rebuild the stock; the test of that button lowers it first.
        app().state.nivel_operador = 2;
    }
    void TearDown() override { menu.fechar({"entrasai"}); }

    Database& db() { return app().mercado(); }
    entrasai* abrir() {
        return menu.abrir<entrasai>("&Relatórios|&Histórico de Entradas e Saídas", "entrasai");
    }
    // `de` is the index of the first box of a pair: 0 for the entries' period and 2 for the
    // exits'. Box 4, the reason, is not touched.
    static void periodo(entrasai* w, int de, const char* inicio, const char* fim) {
        w->Text1[size_t(de)]->setText(inicio);
        w->Text1[size_t(de + 1)]->setText(fim);
    }
    // The recorded daily sales, which stay empty until an exit day is rewritten.
    QStringList desempenho() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, DATA, QUANTIDADE FROM DESEMPENHO "
                                      "ORDER BY COD_PRODUTO, DATA");
    }

    MenuEstoque menu;
};

TEST_F(EntrasaiJanelaTest, OpensWithItsListsWritingNothingAndListsTheEntries) {
    entrasai* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Movimentação de Produtos");
    EXPECT_EQ(w->SSTab1->tabText(0), "Entradas");
    EXPECT_EQ(w->SSTab1->tabText(1), "Saídas");
    ASSERT_EQ(w->Combo1->count(), 3);
    EXPECT_EQ(w->Combo1->itemText(0), "(Todos)");
    // The description is trimmed and padded to 40 characters before the code, so the codes line up
    // only in a fixed-width font, which is checked below.
    EXPECT_EQ(w->Combo1->itemText(1), QString("arroz 5KG").leftJustified(40) + " 0000000000117");
    EXPECT_EQ(w->Combo4->count(), 3);
    EXPECT_TRUE(larguraUnica(w->Combo1->font()));
    EXPECT_EQ(w->Combo2->count(), 3);
    // DOCES was inserted after MERCEARIA but comes before it, so the groups are sorted by name.
    EXPECT_EQ(w->Combo5->itemText(1), "DOCES");
    EXPECT_EQ(w->Combo3->itemText(0), "(todos)");
    EXPECT_EQ(w->Calendar1->selectedDate(), QDate(2026, 3, 10));
    // Opening trims nothing in the catalogue.
    EXPECT_EQ(db().scalar("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?", {kArrozEntrasai}),
              " arroz 5KG ");

    // The search box picks the first entry that begins with the text in the same case.
    w->Text2->setText("FEI");
    EXPECT_EQ(w->Combo1->currentIndex(), 2);
    w->Text2->setText("ARR");
    EXPECT_EQ(w->Combo1->currentIndex(), 2);
    w->Text2->setText("arr");
    EXPECT_EQ(w->Combo1->currentIndex(), 1);
    // Back to all products, or the listing below would hold the rice alone.
    w->Combo1->setCurrentIndex(0);

    // A calendar click writes into the date field that had the focus.
    w->Text1[1]->setFocus();
    emit w->Calendar1->clicked(QDate(2024, 3, 31));
    EXPECT_EQ(w->Text1[1]->text(), "31/03/2024");

    // Without a start date the listing stops at a warning and the grid stays empty.
    w->Text1[0]->clear();
    w->Command2->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Digite uma data!"});
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Warning);
    EXPECT_EQ(w->grid1->maxRows(), 0);

    store.dialogs().clear();
    periodo(w, 0, "01/03/2024", "31/03/2024");
    w->Command2->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    // Two invoices: two lines and one, each under its yellow subtotal, an empty row, the totals.
    ASSERT_EQ(w->grid1->maxRows(), 9);
    QStringList codigos, amarelas;
    for (int r = 1; r <= w->grid1->maxRows(); ++r) {
        codigos << w->grid1->text(r, 5);
        if (w->grid1->backColor(r, 1) == kAmarelo) amarelas << QString::number(r);
    }
    EXPECT_EQ(codigos, (QStringList{kArrozEntrasai, kFeijaoEntrasai, "", kArrozEntrasai, "", "", "",
                                    "", ""}));
    EXPECT_EQ(amarelas, (QStringList{"3", "5"}));
    EXPECT_EQ(w->grid1->text(7, 6), "Totais apurados R$");
    // 10 x 2.00 + 5 x 4.00 + 3 x 2.00 = 46.00.
    EXPECT_EQ(w->grid1->text(7, 11), "46.00");
    // The 18 units sell for 54.00, a profit of 8.00 over 46.00, or 17.39 percent of the cost.
    EXPECT_EQ(w->grid1->text(9, 12), "17.39");
    // A title click sorts the lines and their subtotals, yellow still; the empty row and the
    // totals stay last.
    emit w->grid1->horizontalHeader()->sectionClicked(6); // "Quant."
    QStringList quantidades, titulos;
    amarelas.clear();
    for (int r = 1; r <= w->grid1->maxRows(); ++r) {
        quantidades << w->grid1->text(r, 7);
        titulos << w->grid1->text(r, 6);
        if (w->grid1->backColor(r, 1) == kAmarelo) amarelas << QString::number(r);
    }
    // The two subtotals have no quantity and sort first. The rest sort as numbers; as text, 10
    // would come before 3.
    EXPECT_EQ(quantidades, (QStringList{"", "", "3", "5", "10", "", "", "", ""}));
    EXPECT_EQ(titulos.mid(5),
              (QStringList{"", "Totais apurados R$", "Total do Lucro R$", "Percentual de Lucro"}));
    EXPECT_EQ(amarelas, (QStringList{"1", "2"}));

    const QString pdf = store.programFolder() + "/entradas.pdf";
    // The destination is set before the click so that the printout can be read back from the file.
    w->setDestinoImpressao(pdf);
    w->Command1->click();
    const QString texto = textoDoPdf(pdf).simplified();
    EXPECT_TRUE(texto.contains("Entradas de 01/03/2024 até 31/03/2024 de (Todos)"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("FEIJAO 1KG"));

    w->Command5->click();
    EXPECT_EQ(menu.estoqueMostrado, 1);
}

TEST_F(EntrasaiJanelaTest, TheRebuildIsAskedTwiceAndOnlyForManagers) {
    // Levels 0 and 1 both find the button disabled. The level is set before each opening, and the
    // window is opened anew for each.
    for (const int nivel : {0, 1}) {
        app().state.nivel_operador = nivel;
        entrasai* w = abrir();
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->Command6->isEnabled()) << nivel;
        app().windows().unload("entrasai");
        // Deferred deletions normally wait for the event loop, so they are run here to have the
        // old window gone before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    app().state.nivel_operador = 2;
    entrasai* w = abrir();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Command6->isEnabled());
    periodo(w, 0, "01/03/2024", "31/03/2024");
    w->Command2->click();

    // No to the second question changes nothing.
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::No);
    w->Command6->click();
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    for (const Dialogs::Message& m : store.dialogs().messages) {
        EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(m.title, "Pellaro Sistemas");
    }
    EXPECT_EQ(store.dialogs().texts().at(1),
              "Deseja repor as quantidades atuais do estoque por estas das entradas? ");
    const QString estoques = "SELECT ESTOQUEATUAL FROM PRODUTOS ORDER BY COD_PRODUTO";
    EXPECT_EQ(linhasDaConsulta(db(), estoques), (QStringList{"10", "8"}));

    store.dialogs().clear();
    // No to the first question keeps the present stock and the entries are added to it: the rice
    // goes from 10 to 10 + 10 + 3 = 23 and the beans from 8 to 8 + 5 = 13.
    store.dialogs().answer(Dialogs::Answer::No).answer(Dialogs::Answer::Yes);
    w->Command6->click();
    EXPECT_EQ(store.dialogs().texts().last(),
              "Pronto, o estoque foi reposto segundo as compras efetuadas.");
    EXPECT_EQ(linhasDaConsulta(db(), estoques), (QStringList{"23", "13"}));
}

// Oil bought on the 9th (6) and the 11th (5), counted 12 by both teams on the 10th: the count's
// line holds the whole stock, the 9th's purchase among it. Rebuilt from zero with the grid
// sorted by quantity, the oil has 12 + 5, not the 23 of every line added.
TEST_F(EntrasaiJanelaTest, ATeamCountIsTheStockOfItsDayNotOneMoreEntry) {
    constexpr char kOleo[] = "000000000055";
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, ESTOQUEATUAL, "
              "SALAO, DEPOSITO, PRECOVENDA) VALUES (?, '0', 'OLEO DE SOJA', 'MERCEARIA', 4, 0, 4, "
              "79000)",
              {kOleo});
    // Writes one purchase of the oil; only the invoice, the day and the quantity vary.
    const auto compra = [&](const char* nota, const char* dia, double quantidade) {
        db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, "
                  "CODPRODUTO, QUANTIDADE, PRECOFINAL, PRECOVENDA) "
                  "VALUES ('1', 'ALFA', ?, '1', ?, ?, ?, 50000, 79000)",
                  {nota, dia, kOleo, quantidade});
    };
    compra("200", "2026-03-09", 6);
    compra("201", "2026-03-11", 5);
    // Both teams count the same 12, so the count is applied below through the list of equal counts
    // and needs no decision between two figures.
    for (const int equipe : {1, 2})
        ASSERT_TRUE(gravarTurma(app(), {equipe, "0000000000550", "12", std::nullopt}));
    AplicacaoTurmas contagem;
    contagem.iguais.push_back({"0000000000550", "12"});
    ASSERT_TRUE(aplicarTurmas(app(), contagem));

    entrasai* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], "01/03/2026");
    digitarNaCaixa(w->Text1[1], "31/03/2026");
    clicar(w, "&Listar");
    // Supplier and quantity of the oil's lines in listed order, which follows the days: purchase,
    // count, purchase.
    QStringList origens;
    for (int r = 1; r <= w->grid1->maxRows(); ++r)
        if (w->grid1->text(r, 5) == kOleo)
            origens << w->grid1->text(r, 2) + "|" + w->grid1->text(r, 7);
    EXPECT_EQ(origens, (QStringList{"ALFA|6", "BALANÇO|12", "ALFA|5"}));
    // Puts the grid out of date order before the rebuild, which must still know that the 6 came
    // before the count and the 5 after it.
    emit w->grid1->horizontalHeader()->sectionClicked(6); // "Quant."

    // Yes to the first question sets the stock to zero before the entries are added.
    store.dialogs().answer(Dialogs::Answer::Yes).answer(Dialogs::Answer::Yes);
    clicar(w, "Repor as quantidades ao estoque");
    EXPECT_EQ(store.dialogs().texts().last(),
              "Pronto, o estoque foi reposto segundo as compras efetuadas.");
    // The rice and the beans have no entries in March 2026, so they stay at the zero the rebuild
    // begins with.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL FROM PRODUTOS "
                                     "ORDER BY COD_PRODUTO"),
              (QStringList{"000000000011|0", "000000000022|0", "000000000055|17"}));
    // The movements are kept in a database of their own, opened here beside the store's.
    Database j;
    ASSERT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
    // The steps chain, each starting where the one before ended: 12 to 0, 0 to 12 with the count,
    // 12 to 17 with the later purchase. It begins at 12 and not at the inserted 4 because the
    // count had already set the stock.
    EXPECT_EQ(linhasDaConsulta(j,
                               "SELECT MOTIVO, QTD_ANTERIOR, QTD_MOVIMENTO, QTD_FINAL FROM "
                               "MOVIMENTACAO WHERE COD_PRODUTO = ? AND ORIGEM = "
                               "'ENTRADAS/SAIDAS' ORDER BY QTD_FINAL",
                               {kOleo}),
              (QStringList{"ZERAR ESTOQUE|12|0|0", "REPOR QUANTIDADE|0|12|12",
                           "REPOR QUANTIDADE|12|5|17"}));
}

// The printouts are titled with what was listed, not with boxes changed after the listing.
TEST_F(EntrasaiJanelaTest, APrintoutIsTitledWithThePeriodItsFiguresWereListedFor) {
    entrasai* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], "01/03/2024");
    digitarNaCaixa(w->Text1[1], "31/03/2024");
    clicar(w, "&Listar");
    // Changes the boxes without listing again, so the grid still holds March while the boxes say
    // April.
    digitarNaCaixa(w->Text1[0], "01/04/2024");
    digitarNaCaixa(w->Text1[1], "30/04/2024");
    const QString pdf = store.programFolder() + "/entradas.pdf";
    w->setDestinoImpressao(pdf);
    clicar(w, "&Imprimir");
    QString texto = textoDoPdf(pdf).simplified();
    EXPECT_TRUE(texto.contains("Entradas de 01/03/2024 até 31/03/2024 de (Todos)"))
        << texto.toStdString();

    // The exits tab has its own buttons, told apart by where the & stands: "Lis&tar" and
    // "Im&primir".
    clicarAba(w, "Saídas");
    digitarNaCaixa(w->Text1[2], "05/03/2024");
    digitarNaCaixa(w->Text1[3], "05/03/2024");
    digitarNaCaixa(w->Text1[4], "Pedido");
    clicar(w, "Lis&tar");
    // Both the end day and the reason change after the listing; the title must keep the old ones.
    digitarNaCaixa(w->Text1[3], "06/03/2024");
    digitarNaCaixa(w->Text1[4], "N.Saida");
    clicar(w, "Im&primir");
    texto = textoDoPdf(pdf).simplified();
    EXPECT_TRUE(texto.contains("Saídas de 05/03/2024 até 05/03/2024 de (Todos) - Pedido"))
        << texto.toStdString();
}

TEST_F(EntrasaiJanelaTest, Item51PrintsTheExitsOnTheMatrixPrinter) {
    entrasai* w = abrir();
    ASSERT_TRUE(w);
    // With this item set to "s" the print button writes a text file for the matrix printer and
    // starts one process, where the other tests get a PDF.
    item(51, "s");
    periodo(w, 2, "05/03/2024", "05/03/2024");
    w->Text1[4]->setText("Pedido");
    w->Command4->click();
    w->Command3->click();
    EXPECT_EQ(processos.runs.size(), 1u);
    // The printout is looked for below the store's own drive C folder.
    QFile f(store.driveC() + "/TVL/IMPRESSO.TXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    // The title loses its accents on this printer: "Saidas" and "ate", where the PDF has "Saídas"
    // and "até".
    for (const char* esperado : {"Saidas de 05/03/2024 ate 05/03/2024 de (Todos) - Pedido",
                                 "ORIGEM/MOTIVO", "0000000000117", "Pedido 12"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(esperado))) << esperado;
    // The listing was narrowed to "Pedido", so the exits of note 3 must not be printed.
    EXPECT_FALSE(texto.contains("N.Saida"));
}

TEST_F(EntrasaiJanelaTest, ExitsListSortMergeAndRewriteOneDay) {
    entrasai* w = abrir();
    ASSERT_TRUE(w);
    w->SSTab1->setCurrentIndex(1);
    periodo(w, 2, "05/03/2024", "06/03/2024");
    w->Command4->click();
    // Four exits, an empty row and the totals, whose quantity is 2 + 1 + 0.5 + 4 = 7.5.
    ASSERT_EQ(w->grid2->maxRows(), 6);
    EXPECT_EQ(linhasDaGrade(*w->grid2).mid(4), (QStringList{"|||||||", "|||0|7.5|12||"}));
    // A title click sorts the exits; the empty row and the totals stay last.
    emit w->grid2->horizontalHeader()->sectionClicked(4);
    QStringList quantidades;
    for (int r = 1; r <= w->grid2->maxRows(); ++r)
        quantidades << w->grid2->text(r, 5);
    EXPECT_EQ(quantidades, (QStringList{"0.5", "1", "2", "4", "", "7.5"}));

    // Two days: the double click only lists.
    w->Check1->setChecked(true);
    QTest::mouseDClick(w->Image1, Qt::LeftButton);
    EXPECT_EQ(w->grid2->maxRows(), 2);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_TRUE(desempenho().isEmpty());

    // One day narrowed by a reason: refused.
    periodo(w, 2, "05/03/2024", "05/03/2024");
    w->Text1[4]->setText("Pedido");
    QTest::mouseDClick(w->Image1, Qt::LeftButton);
    // Only the rice's 2 of "Pedido 12" is listed. Writing it would lose the 0.5 that left under
    // another reason, so the rewrite is refused.
    EXPECT_EQ(linhasDaGrade(*w->grid2), QStringList{"|000000000011|arroz 5KG|10|2|3.00||"});
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"As vendas do dia só podem ser regravadas com as saídas de todos os "
                          "produtos, grupos e motivos."});
    EXPECT_TRUE(desempenho().isEmpty());

    // The whole day: asked with No as the default; the default writes nothing, Yes writes.
    w->Text1[4]->clear();
    store.dialogs().clear();
    QTest::mouseDClick(w->Image1, Qt::LeftButton);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).text,
              "Deseja regravar as vendas do dia 05/03/2024 com estas saídas?");
    EXPECT_EQ(store.dialogs().messages.at(0).defaultButton, Dialogs::Answer::No);
    EXPECT_TRUE(desempenho().isEmpty());
    store.dialogs().answer(Dialogs::Answer::Yes);
    QTest::mouseDClick(w->Image1, Qt::LeftButton);
    // The rice has 2 + 0.5 = 2.5 and the beans 1. The 4 beans of 6 March are not in the chosen day
    // and are not written.
    EXPECT_EQ(desempenho(),
              (QStringList{"000000000011|2024-03-05|2.5", "000000000022|2024-03-05|1"}));
    EXPECT_EQ(auditoria(), QStringList{"Regravou as vendas de 2 produtos do dia 05/03/2024"});
}

// While the rewrite is asked, another machine takes an exit of the day out (a cancelled sale):
// the rewrite is refused, nothing written, and the exits are listed again; the next one writes
// them as they are now.
TEST_F(EntrasaiJanelaTest, ExitsChangedByAnotherMachineAreNotRewritten) {
    entrasai* w = abrir();
    ASSERT_TRUE(w);
    w->SSTab1->setCurrentIndex(1);
    w->Check1->setChecked(true);
    periodo(w, 2, "05/03/2024", "05/03/2024");
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    // Runs while the question is on screen, so the deletion falls after the exits were listed and
    // before the answer takes effect.
    store.dialogs().aoMostrar = [&](const Dialogs::Message& m) {
        if (m.text.startsWith("Deseja regravar"))
            outra.app.mercado().exec("DELETE FROM SAIDAS WHERE origem = 'Pedido 12'");
    };
    store.dialogs().answer(Dialogs::Answer::Yes);
    QTest::mouseDClick(w->Image1, Qt::LeftButton);
    // The hook refers to local variables of this test and must not outlive them; it would also act
    // again on the second question.
    store.dialogs().aoMostrar = nullptr;
    EXPECT_EQ(store.dialogs().texts(),
              (QStringList{"Deseja regravar as vendas do dia 05/03/2024 com estas saídas?",
                           mensagemOutraMaquina()}));
    EXPECT_TRUE(desempenho().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    // The list was read again: without the 2 of "Pedido 12" the rice is down from 2.5 to 0.5.
    EXPECT_EQ(w->grid2->text(1, 5), "0.5");

    // The second attempt starts from the fresh list, finds nothing changed and writes it.
    store.dialogs().answer(Dialogs::Answer::Yes);
    QTest::mouseDClick(w->Image1, Qt::LeftButton);
    EXPECT_EQ(desempenho(),
              (QStringList{"000000000011|2024-03-05|0.5", "000000000022|2024-03-05|1"}));
}

} // namespace
