// The sales-log window walked by keys over a month the checkout data generator wrote: the period
// typed, each tab's search, the totals against the month's own rows, the season tagging and the
// operating result.

#include "analysis/janelas_analise.h"
#include "analysis/listLOG.h"
#include "analysis/listmat.h"
#include "analysis/logs_mes.h"
#include "finance/financeiro_fixture.h"
#include "platform/grid.h"
#include "support/operador.h"
#include "support/vendas_teste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace kv::test {
namespace {

const QString kDia = QStringLiteral("dd/MM/yyyy");

class ListLogTeclasTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        if (HasFatalFailure()) return;
        registrarJanelasAnalise(app(), processos);
        hoje = app().clock().today();
        mesPequeno(store, gerador::TipoPdv::Outro, hoje.addDays(-2), 3, 2, 8);
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("listLOG"));
        app().windows().unload(QStringLiteral("listmat"));
        FinanceiroFixture::TearDown();
    }
    listLOG* abrir() {
        menuFinanceiro(QStringLiteral("Movimento dos Cai&xas"));
        auto* w = janela<listLOG>(QStringLiteral("listLOG"));
        if (w) abrirJanela(w);
        return w;
    }
    void periodo(listLOG* w, const QString& de, const QString& ate) {
        digitarNaCelula(w->GRID2, 1, 1, de);
        digitarNaCelula(w->GRID2, 1, 2, ate);
    }
    // The generated month, opened for the test's own sums.
    Database& mesLogs() {
        if (!mes_.isOpen()) {
            EXPECT_TRUE(abrirMesLogs(mes_, caminhoMesLogs(app().paths(), mesAnoArquivo(hoje))));
        }
        return mes_;
    }
    Money somaMes(const QString& sql, const QVariantList& valores = {}) {
        return Money::fromDb(mesLogs().scalar(sql, valores));
    }
    Database mes_;
    QDate hoje;
};

// The first date typed short, wrong or not at all: a wrong one is emptied on leaving the cell and,
// like an empty one, searches today; a month without its file has no movement and leaves nothing
// of the search before on the screen.
TEST_F(ListLogTeclasTest, ThePeriodIsTypedShortWrongOrNotAtAll) {
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    const struct {
        const char *digitada, *mostrada;
        QDate primeiroDia;
    } casos[] = {
        {"080326", "08/03/2026", hoje.addDays(-2)}, {"31/02/2026", "", hoje}, {"", "", hoje}};
    for (const auto& c : casos) {
        clicarCelula(w->GRID2, 1, 1);
        teclar(QStringLiteral("0"));
        tecla(Qt::Key_Backspace);
        teclar(QString::fromLatin1(c.digitada));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(w->GRID2->text(1, 1), QString::fromLatin1(c.mostrada)) << c.digitada;
        clicar(w, QStringLiteral("&Pesquisar agora"));
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(w->GRID2->text(1, 1), c.primeiroDia.toString(kDia)) << c.digitada;
        ASSERT_GT(w->grid1->maxRows(), 0) << c.digitada;
        EXPECT_EQ(w->grid1->text(1, 2), c.primeiroDia.toString(kDia)) << c.digitada;
        EXPECT_EQ(w->grid1->text(w->grid1->maxRows(), 2), hoje.toString(kDia)) << c.digitada;
    }
    periodo(w, QStringLiteral("01/09/2026"), QStringLiteral("30/09/2026"));
    clicar(w, QStringLiteral("&Pesquisar agora"));
    EXPECT_EQ(dialogos().texts(), QStringList{"SEM MOVIMENTO"});
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->GRID10->text(1, 6), "");
    EXPECT_EQ(w->GRID4->maxRows(), 0);
}

// The summary under the listing counts what was searched: one checkout's tenders and sales, or
// the chosen products' sales, never the whole store's.
TEST_F(ListLogTeclasTest, TheSummaryOfOneCheckoutOrOfSomeProductsIsTheirOwn) {
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    periodo(w, hoje.addDays(-2).toString(kDia), hoje.toString(kDia));
    const QString recebido =
        QStringLiteral("SELECT SUM(VALORRECEBIDO) FROM LOGS WHERE CODIGODAOPERACAO = ?");
    // "Chec&k-Outs" clicked, the two boxes below it ticked with Tab and the space bar.
    clicar(w, QStringLiteral("Chec&k-Outs"));
    for (int i = 0; i < 2; ++i) {
        tecla(Qt::Key_Tab);
        tecla(Qt::Key_Space);
    }
    ASSERT_TRUE(w->Check4[4]->isChecked());
    clicar(w, QStringLiteral("&Pesquisar agora"));
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 6)), somaMes(recebido, {4}));
    // The days, checkouts, hours and groups share the items' sales out.
    const Money itens =
        somaMes(QStringLiteral("SELECT SUM(TOTAL) FROM LOGS WHERE CODIGODAOPERACAO = 62"));
    for (Grid* g : {w->GRID11, w->grid6, w->grid8}) {
        Money soma;
        for (int r = 1; r <= g->maxRows(); ++r)
            soma += Money::readNumber(g->text(r, 2));
        EXPECT_EQ(soma, itens) << g->objectName().toStdString();
    }
    EXPECT_EQ(w->GRID4->text(w->GRID4->maxRows(), 2), itens.toString());

    escolherNaCaixa(w->Combo2, QStringLiteral("Cx.02"));
    abrirJanela(w);
    clicar(w, QStringLiteral("&Pesquisar agora"));
    const QString daCaixa = recebido + QStringLiteral(" AND MAQUINA = 2");
    ASSERT_GT(somaMes(daCaixa, {4}), Money());
    ASSERT_LT(somaMes(daCaixa, {4}), somaMes(recebido, {4}));
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 6)), somaMes(daCaixa, {4}));
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 1)), somaMes(daCaixa, {58}));
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 8)), somaMes(daCaixa, {70}));
    // "Totais" still has every checkout.
    EXPECT_EQ(Money::readNumber(w->GRID1000->text(w->GRID1000->maxRows(), 7)),
              somaMes(recebido, {4}));

    escolherNaCaixa(w->Combo2, QStringLiteral("(Todos Cx)"));
    abrirJanela(w);
    const QString produto = w->List1->item(3)->text();
    digitarNaCaixa(w->Text2, produto.left(8).toLower(), Qt::Key_unknown);
    clicar(w, QStringLiteral("&Juntar produto"));
    ASSERT_EQ(w->List2->count(), 1);
    clicar(w, QStringLiteral("&Pesquisar agora"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    const Money vendas =
        somaMes(QStringLiteral("SELECT SUM(TOTAL) FROM LOGS WHERE CODIGODAOPERACAO = 62 AND "
                               "COD_PRODUTO = ?"),
                {produto.mid(26).trimmed()});
    ASSERT_GT(vendas, Money());
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 6)), vendas);
    EXPECT_EQ(w->GRID4->text(w->GRID4->maxRows(), 2), vendas.toString());

    // One group: its items' sales.
    QTest::mouseClick(w->List2->viewport(), Qt::LeftButton, {},
                      w->List2->visualItemRect(w->List2->item(0)).center());
    clicar(w, QStringLiteral("&Retirar produto"));
    ASSERT_EQ(w->List2->count(), 0);
    digitarNaCaixa(w->Combo1, QStringLiteral("MERCEARIA"));
    clicar(w, QStringLiteral("&Pesquisar agora"));
    const Money grupo =
        somaMes(QStringLiteral("SELECT SUM(TOTAL) FROM LOGS WHERE CODIGODAOPERACAO = 62 AND "
                               "GRUPO = 'MERCEARIA'"));
    ASSERT_GT(grupo, Money());
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 6)), grupo);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
}

// "Sintética" sums the tenders of the whole period, as its groups do, not of its first day, in
// every month the period touches.
TEST_F(ListLogTeclasTest, TheSyntheticSummaryHoldsTheWholePeriod) {
    mesPequeno(store, gerador::TipoPdv::Outro, QDate(2026, 2, 27), 2, 2, 4, 7);
    Database fevereiro;
    ASSERT_TRUE(abrirMesLogs(fevereiro, caminhoMesLogs(app().paths(), QStringLiteral("0226"))));
    const Money totalFevereiro = Money::fromDb(fevereiro.scalar(
        QStringLiteral("SELECT SUM(VALORRECEBIDO) FROM LOGS WHERE CODIGODAOPERACAO = 4")));
    ASSERT_GT(totalFevereiro, Money());
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    // A click on the box itself, at the left of its caption.
    QTest::mouseClick(w->Check5, Qt::LeftButton, {}, QPoint(8, w->Check5->height() / 2));
    ASSERT_TRUE(w->Check5->isChecked());
    // "Grup&os", cleared by it, ticked again.
    QTest::mouseClick(w->Check4[0], Qt::LeftButton, {}, QPoint(8, w->Check4[0]->height() / 2));
    ASSERT_TRUE(w->Check4[0]->isChecked());
    periodo(w, hoje.addDays(-2).toString(kDia), hoje.toString(kDia));
    clicar(w, QStringLiteral("&Pesquisar agora"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    const QString recebido =
        QStringLiteral("SELECT SUM(VALORRECEBIDO) FROM LOGS WHERE CODIGODAOPERACAO = ?");
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 6)), somaMes(recebido, {4}));
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 1)), somaMes(recebido, {58}));
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 8)), somaMes(recebido, {70}));
    // The groups of the yearly summary over the same days.
    ASSERT_GT(w->GRID4->maxRows(), 2);
    EXPECT_EQ(w->GRID4->text(w->GRID4->maxRows(), 1), "Total");

    periodo(w, QStringLiteral("27/02/2026"), hoje.toString(kDia));
    clicar(w, QStringLiteral("&Pesquisar agora"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 6)), totalFevereiro + somaMes(recebido, {4}));
}

// The tagging writes each product's seasons into every row of it in the month and takes away a
// season the product lost; a ticked season then lists and sums the rows of its products alone.
TEST_F(ListLogTeclasTest, TheSeasonsAreTaggedAndClearedAndATickedSeasonListsItsProducts) {
    const auto tagsErradas = [this] {
        QHash<QString, QString> sazonalidades;
        QSqlQuery q = mercado().query(
            QStringLiteral("SELECT COD_PRODUTO, COALESCE(SAZONALIDADE, '') FROM PRODUTOS"));
        while (q.next())
            sazonalidades.insert(q.value(0).toString().trimmed(), q.value(1).toString());
        int erradas = 0;
        q = mesLogs().query(QStringLiteral("SELECT COD_PRODUTO, COALESCE(OK, '') FROM LOGS"));
        while (q.next())
            erradas += q.value(1).toString() != sazonalidades.value(q.value(0).toString()) ? 1 : 0;
        return erradas;
    };
    const QString natal = QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE SAZONALIDADE "
                                         "LIKE '%NATAL%' ORDER BY COD_PRODUTO");
    const QStringList produtosNatal = mercado().textos(natal);
    ASSERT_GE(produtosNatal.size(), 2);
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    ASSERT_GT(tagsErradas(), 0);
    const QString botaoTags =
        QStringLiteral("Acertar sazonalidades nos produtos no mês e ano (demora)");

    // Across two months nothing is written; a month without a file has nothing to tag.
    periodo(w, QStringLiteral("28/02/2026"), QStringLiteral("01/03/2026"));
    clicar(w, botaoTags);
    periodo(w, QStringLiteral("01/09/2026"), QStringLiteral("30/09/2026"));
    clicar(w, botaoTags);
    EXPECT_EQ(dialogos().texts(),
              QStringList({"Atenção, só posso trabalhar dentro do mesmo mes de um ano.",
                           "Sem movimento para atualizar"}));
    const int antes = tagsErradas();

    // A day of the month tags all of it.
    dialogos().clear();
    periodo(w, hoje.toString(kDia), hoje.toString(kDia));
    clicar(w, botaoTags);
    EXPECT_EQ(dialogos().texts(), QStringList{"PRONTO."});
    EXPECT_GT(antes, 0);
    EXPECT_EQ(tagsErradas(), 0);

    // The first Christmas product is Christmas's no more.
    mercado().exec(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = '' WHERE COD_PRODUTO = ?"),
                   {produtosNatal.first()});
    clicar(w, botaoTags);
    EXPECT_EQ(tagsErradas(), 0);

    // "NATAL" ticked with the space bar: its products' rows, summed.
    const auto itens = w->List5->findItems(QStringLiteral("NATAL"), Qt::MatchExactly);
    ASSERT_EQ(itens.size(), 1);
    w->List5->scrollToItem(itens[0]);
    QTest::mouseClick(w->List5->viewport(), Qt::LeftButton, {},
                      w->List5->visualItemRect(itens[0]).center());
    tecla(Qt::Key_Space);
    ASSERT_EQ(itens[0]->checkState(), Qt::Checked);
    periodo(w, hoje.addDays(-2).toString(kDia), hoje.toString(kDia));
    dialogos().clear();
    clicar(w, QStringLiteral("&Pesquisar agora"));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    const QStringList agora = mercado().textos(natal);
    ASSERT_GT(w->grid1->maxRows(), 0);
    for (int r = 1; r <= w->grid1->maxRows(); ++r)
        ASSERT_TRUE(agora.contains(w->grid1->text(r, 4))) << w->grid1->text(r, 4).toStdString();
    Money vendas;
    for (const QString& codigo : agora)
        vendas += somaMes(QStringLiteral("SELECT COALESCE(SUM(TOTAL), 0) FROM LOGS WHERE "
                                         "CODIGODAOPERACAO = 62 AND COD_PRODUTO = ?"),
                          {codigo});
    ASSERT_GT(vendas, Money());
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 6)), vendas);
}

// The operating result before any sale was searched, with amounts typed below the expenses, a
// period that is no period, and then over the sales of a search.
TEST_F(ListLogTeclasTest, TheOperatingResultWithoutSalesAndAfterASearch) {
    Database& m = mercado();
    m.exec(QStringLiteral("DELETE FROM DESPESAS"));
    for (const char* c : {"3", "3.1"})
        m.exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, 'D')"),
               {QString::fromLatin1(c)});
    m.exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, SAIDAENTRADA) "
                          "VALUES ('2026-03-09', 'LUZ', ?, '3.1', 0)"),
           {Money::fromReais(150).toDb()});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    clicarAba(w, QStringLiteral("Cur&va ABC"));
    clicarAba(w, QStringLiteral("Cálculo  do preço de venda"));
    const auto pesquisar = [w](const QString& de, const QString& ate) {
        digitarNaCaixa(w->Text3[0], de);
        digitarNaCaixa(w->Text3[1], ate);
        clicar(w, QStringLiteral("Pesquisar"));
    };
    pesquisar(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
    EXPECT_EQ(w->grid_operacionais->text(1, 1), "Vendas no período (+)");
    EXPECT_EQ(w->grid_operacionais->text(3, 2), "150.00");
    EXPECT_EQ(w->grid_operacionais->text(4, 2), "0.00");
    EXPECT_EQ(w->grid_total->text(1, 2), "150.00");
    EXPECT_EQ(w->grid_total->text(1, 3), "");
    digitarNaCelula(w->grid_operacionais, 7, 2, QStringLiteral("100,00"));
    EXPECT_EQ(w->grid_total->text(1, 2), "250.00");
    EXPECT_EQ(w->grid_total->text(1, 3), "");
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

    // An inverted period or a day that does not exist empties both boxes.
    for (const auto& [de, ate] :
         {std::pair{"10/03/2026", "05/03/2026"}, std::pair{"31/02/2026", "05/03/2026"}}) {
        pesquisar(QString::fromLatin1(de), QString::fromLatin1(ate));
        EXPECT_EQ(w->Text3[0]->text(), "") << de;
        EXPECT_EQ(w->Text3[1]->text(), "") << de;
        EXPECT_EQ(w->grid_operacionais->text(3, 2), "") << de;
        EXPECT_EQ(w->grid_total->text(1, 2), "0.00") << de;
        EXPECT_EQ(foco(), w->Text3[0]) << de;
    }

    // After a search the sales are its total; the boxes hold its period.
    clicarAba(w, QStringLiteral("Análise"));
    periodo(w, hoje.addDays(-2).toString(kDia), hoje.toString(kDia));
    clicar(w, QStringLiteral("&Pesquisar agora"));
    const Money vendas = Money::readNumber(w->GRID10->text(1, 6));
    ASSERT_GT(vendas, Money());
    clicarAba(w, QStringLiteral("Cur&va ABC"));
    EXPECT_EQ(w->Text3[0]->text(), hoje.addDays(-2).toString(kDia));
    clicar(w, QStringLiteral("Pesquisar"));
    EXPECT_EQ(w->grid_operacionais->text(1, 2), vendas.toString());
    EXPECT_EQ(w->grid_total->text(1, 2), "150.00");
    EXPECT_EQ(w->grid_total->text(1, 3),
              QString::number(150.0 / vendas.toDoubleForRatio() * 100, 'f', 2));
}

// A store on the suite's newer journal has its sales in the modality grid, which the operating
// result then takes.
TEST_F(ListLogTeclasTest, TheOperatingResultTakesTheSalesOfTheNewerJournalsSearch) {
    for (const auto& [n, valor] : {std::pair{43, "S"}, std::pair{113, "S"}, std::pair{115, "N"}})
        app().state.itens_configuracao[n - 1] = QString::fromLatin1(valor);
    mesPequeno(store, gerador::TipoPdv::SuiteNovo, QDate(2026, 2, 10), 2, 2, 6, 11);
    Database& m = mercado();
    m.exec(QStringLiteral("DELETE FROM DESPESAS"));
    m.exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES ('3.1', 'D')"));
    m.exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, SAIDAENTRADA) "
                          "VALUES ('2026-02-10', 'LUZ', ?, '3.1', 0)"),
           {Money::fromReais(50).toDb()});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    ASSERT_FALSE(w->grid_pag_modalidades->isHidden());
    for (const bool cupons : {true, false}) {
        clicar(w, cupons ? QStringLiteral("Listar os cupons (mais demorado)")
                         : QStringLiteral("Sem listar os cupons (mais rápido)"));
        periodo(w, QStringLiteral("10/02/2026"), QStringLiteral("11/02/2026"));
        clicar(w, QStringLiteral("&Pesquisar agora"));
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        const Grid& g = *w->grid_pag_modalidades;
        const Money vendas = Money::readNumber(g.text(1, g.maxCols() - 4));
        ASSERT_EQ(g.text(0, g.maxCols() - 4), "TOTAL");
        ASSERT_GT(vendas, Money()) << cupons;
        clicarAba(w, QStringLiteral("Cur&va ABC"));
        clicarAba(w, QStringLiteral("Cálculo  do preço de venda"));
        clicar(w, QStringLiteral("Pesquisar"));
        EXPECT_EQ(w->grid_operacionais->text(1, 2), vendas.toString()) << cupons;
        EXPECT_EQ(w->grid_total->text(1, 2), "50.00");
        EXPECT_EQ(w->grid_total->text(1, 3),
                  QString::number(50.0 / vendas.toDoubleForRatio() * 100, 'f', 2))
            << cupons;
        clicarAba(w, QStringLiteral("Análise"));
    }
}

// The older window by keys: dates typed short or wrong, a blank start hour, one checkout; it
// lists every row of that checkout, with the items' values as the month has them.
TEST_F(ListLogTeclasTest, TheOlderWindowListsWhatTheKeysAsk) {
    app().windows().show(QStringLiteral("listmat"));
    auto* w = janela<listmat>(QStringLiteral("listmat"));
    ASSERT_TRUE(w);
    abrirJanela(w);
    const auto pesquisar = [w](const QString& de, const QString& ate) {
        digitarNaCelula(w->GRID2, 1, 1, de);
        digitarNaCelula(w->GRID2, 1, 2, ate);
        clicar(w, QStringLiteral("&Pesquisar agora"));
    };
    pesquisar(QStringLiteral("31/02/2026"), hoje.toString(kDia));
    pesquisar(QStringLiteral("01/09/2026"), QStringLiteral("30/09/2026"));
    pesquisar(QStringLiteral("28/02/2026"), QStringLiteral("01/03/2026"));
    EXPECT_EQ(dialogos().texts(),
              QStringList({"Data inválida: 31/02/2026", "SEM MOVIMENTO",
                           "Atenção, só posso pesquisar dentro do mesmo mes do ano."}));
    EXPECT_EQ(w->grid1->maxRows(), 0);

    dialogos().clear();
    clicarCelula(w->grid3, 1, 1);
    teclar(QStringLiteral("0"));
    tecla(Qt::Key_Backspace);
    tecla(Qt::Key_Tab);
    escolherNaCaixa(w->Combo2, QStringLiteral("Cx.02"));
    abrirJanela(w);
    pesquisar(hoje.addDays(-2).toString(QStringLiteral("ddMMyy")), hoje.toString(kDia));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    EXPECT_EQ(w->grid3->text(1, 1), "00:01");
    const QVariantList caixa2{2};
    EXPECT_EQ(w->grid1->maxRows(),
              mesLogs()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM LOGS WHERE MAQUINA = ?"), caixa2)
                  .toInt());
    Money itens;
    for (int r = 1; r <= w->grid1->maxRows(); ++r) {
        EXPECT_EQ(w->grid1->text(r, 1), "2") << r;
        if (!w->grid1->text(r, 4).isEmpty()) itens += Money::readNumber(w->grid1->text(r, 11));
    }
    EXPECT_EQ(itens, somaMes(QStringLiteral("SELECT SUM(TOTAL) FROM LOGS WHERE MAQUINA = ? AND "
                                            "CODIGODAOPERACAO = 62"),
                             caixa2));
    app().windows().unload(QStringLiteral("listmat"));
}

// The best sellers' search and the day's totals per checkout, by keys.
TEST_F(ListLogTeclasTest, TheBestSellersAndTheDaysTotalsAreSearchedByKeys) {
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    periodo(w, hoje.addDays(-2).toString(kDia), hoje.toString(kDia));
    clicar(w, QStringLiteral("&Pesquisar agora"));
    clicarAba(w, QStringLiteral("Mais vendidos"));
    ASSERT_GT(w->GRID5->maxRows(), 3);
    Money naoEncontrados;
    for (int r = 1; r < w->grid_ne->maxRows(); ++r)
        naoEncontrados += Money::readNumber(w->grid_ne->text(r, 3));
    // What sold, ranked or not found: every item sold, the cancelled ones left in.
    EXPECT_EQ(Money::readNumber(w->Label15_2->text()) + naoEncontrados,
              somaMes(QStringLiteral("SELECT SUM(TOTAL) FROM LOGS WHERE CODIGODAOPERACAO = 62 "
                                     "AND TOTAL > 0")));
    const QString codigo = w->GRID5->text(3, 1);
    digitarNaCaixa(w->Text1, codigo, Qt::Key_unknown);
    clicar(w, QStringLiteral("Pesq.Cód/Descrição"));
    EXPECT_EQ(w->GRID5->activeRow(), 3);
    ASSERT_GT(w->GRID7->activeRow(), 0);
    EXPECT_EQ(w->GRID7->text(w->GRID7->activeRow(), 1), codigo);
    const QString parte = w->GRID5->text(4, 2).mid(2, 6);
    digitarNaCaixa(w->Text1, parte, Qt::Key_unknown);
    clicar(w, QStringLiteral("Pesq.Cód/Descrição"));
    EXPECT_TRUE(w->GRID5->text(w->GRID5->activeRow(), 2).contains(parte));
    EXPECT_LE(w->GRID5->activeRow(), 4);

    clicarAba(w, QStringLiteral("Totais"));
    const QDate ontem = hoje.addDays(-1);
    digitarNaCelula(w->grid2000, 1, 1, ontem.toString(kDia));
    clicar(w, QStringLiteral("&Listar"));
    EXPECT_EQ(w->Label2_3->text(), "Movimento de " + ontem.toString(kDia));
    const int totais = w->GRID1000->maxRows();
    ASSERT_GT(totais, 2);
    const QString doDia = QStringLiteral("SELECT SUM(VALORRECEBIDO) FROM LOGS WHERE "
                                         "CODIGODAOPERACAO = ? AND DATA = ?");
    const QVariant dia = ontem.toString(Qt::ISODate);
    EXPECT_EQ(Money::readNumber(w->GRID1000->text(totais, 7)), somaMes(doDia, {4, dia}));
    EXPECT_EQ(Money::readNumber(w->GRID1000->text(totais, 2)), somaMes(doDia, {58, dia}));
    EXPECT_EQ(Money::readNumber(w->GRID1000->text(totais, 6)), somaMes(doDia, {70, dia}));
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
}

} // namespace
} // namespace kv::test
