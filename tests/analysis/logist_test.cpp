// The logistics window: one product's entries and checkout exits over a period and the
// replenishment figures drawn from them.

#include "analysis/LOGIST.h"
#include "analysis/janelas_movimento.h"
#include "analysis/logistica.h"
#include "analysis/logs_mes.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "startup/loja_janelas.h"
#include "stock/contagem_turmas.h"
#include "support/fonte_teste.h"
#include "support/linhas_teste.h"
#include "support/logs_teste.h"
#include "support/operador.h"
#include "support/pdf_texto.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

constexpr char kArrozLogist[] = "000000000011";
constexpr char kFeijaoLogist[] = "000000000022";
// Longer than the list's 31 characters; the invoice lines carry the supplier's own wording.
constexpr char kDescricaoArroz[] = "ARROZ AGULHINHA TIPO 1 PACOTE 5KG";

// The catalogue, invoice lines of March and April 2024 and the checkouts' files of both months.
// The rice came in 10 + 20 in March and left 45 over three days of March.
class LogisticaTest : public LojaJanelas {
protected:
    void SetUp() override {
        LojaJanelas::SetUp();
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO) VALUES "
                  "(?, '7', ?), (?, '4', 'feijao carioca 1kg')",
                  {kArrozLogist, kDescricaoArroz, kFeijaoLogist});
        entrada("DISTRIB ALFA", "100", "2024-03-05", kArrozLogist, 10, 180000, 229000);
        entrada("DISTRIB ALFA", "100", "2024-03-05", kFeijaoLogist, 5, 60000, 85000);
        entrada("Distrib Beta 50%", "7", "2024-03-20", kArrozLogist, 20, 175000, 229000);
        entrada("DISTRIB ALFA", "120", "2024-04-02", kArrozLogist, 7, 180000, 229000);

        gravarLogs(mes("0324"),
                   {venda(2024, 3, 5, kArrozLogist, 10, 1), venda(2024, 3, 5, kFeijaoLogist, 3, 1),
                    venda(2024, 3, 12, kArrozLogist, 12, 1), venda(2024, 3, 12, kArrozLogist, 8, 1),
                    venda(2024, 3, 28, kArrozLogist, 15, 2), dinheiro(2024, 3, 28)});
        // A row of another month's day in April's file is not April's.
        gravarLogs(mes("0424"),
                   {venda(2024, 4, 2, kArrozLogist, 6, 3), venda(2024, 3, 30, kArrozLogist, 99, 3),
                    venda(2024, 4, 20, kArrozLogist, 4, 3)});
    }

    Database& db() { return app().mercado(); }
    QString mes(const char* mesAno) {
        return caminhoMesLogs(app().paths(), QString::fromLatin1(mesAno));
    }

    void entrada(const char* razao, const char* nota, const char* dia, const char* codigo,
                 double quantidade, qint64 custo, qint64 venda) {
        db().exec("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, "
                  "CODPRODUTO, DESCRICAO, QUANTIDADE, PRECOFINAL, PRECOVENDA) "
                  "VALUES ('11.111.111/0001-11', ?, ?, '1', ?, ?, 'ARROZ T1 5KG', ?, ?, ?)",
                  {razao, nota, dia, codigo, quantidade, custo, venda});
    }
    static LinhaLog venda(int ano, int mes, int dia, const char* codigo, double quantidade,
                          int maquina) {
        LinhaLog l;
        l.data = QDate(ano, mes, dia);
        l.maquina = maquina;
        l.codigo = QString::fromLatin1(codigo);
        l.descricao = codigo == QLatin1String(kArrozLogist) ? QStringLiteral("ARROZ 5KG")
                                                            : QStringLiteral("FEIJAO 1KG");
        l.preco = Money::fromUnits(229000);
        l.quantidade = quantidade;
        return l;
    }
    static LinhaLog dinheiro(int ano, int mes, int dia) {
        LinhaLog l;
        l.data = QDate(ano, mes, dia);
        l.operacao = 54;
        l.recebido = Money::fromUnits(500000);
        return l;
    }
    static FiltroLogistica filtro(QDate de, QDate ate, const QString& produto = kArrozLogist) {
        FiltroLogistica f;
        f.de = de;
        f.ate = ate;
        f.produto = produto;
        return f;
    }
    static QStringList juntas(const std::vector<QStringList>& linhas) {
        QStringList r;
        for (const QStringList& l : linhas)
            r << l.join(QLatin1Char('|'));
        return r;
    }
};

TEST_F(LogisticaTest, TheProductListCutsDescriptionsAndFindsCodesAndTypedStarts) {
    const QStringList lista = produtosLogistica(db());
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista.at(0), "(Todos)");
    // Sorted whatever the letter case.
    EXPECT_EQ(lista.at(1), "ARROZ AGULHINHA TIPO 1 PACOTE 5 0000000000117");
    EXPECT_EQ(lista.at(2), "feijao carioca 1kg              0000000000224");
    EXPECT_EQ(contarProdutosLogistica(db()), 2);

    EXPECT_EQ(codigoDaEntradaLogistica(lista.at(1)), kArrozLogist);
    EXPECT_EQ(codigoDaEntradaLogistica("(Todos)"), "");
    EXPECT_EQ(codigoDaEntradaLogistica(""), "");
    // A short code stands right-aligned and comes back zero-filled.
    const QString curta = entradaProdutoLogistica(" 123 ", "4", "  SAL  ");
    EXPECT_EQ(curta, "SAL" + QString(29, ' ') + "         1234");
    EXPECT_EQ(codigoDaEntradaLogistica(curta), "000000000123");

    EXPECT_EQ(procurarEntradaLogistica(lista, "FEIJ"), 2);
    EXPECT_EQ(procurarEntradaLogistica(lista, "arroz ag"), 1);
    EXPECT_EQ(procurarEntradaLogistica(lista, "MILHO"), -1);
}

TEST_F(LogisticaTest, EntriesMatchTheProductByCodeAndEndWithTheQuantityTotal) {
    // The invoice lines' own description matches neither the product's nor its cut form.
    EXPECT_EQ(juntas(entradasLogistica(db(), filtro({2024, 3, 1}, {2024, 3, 31}))),
              (QStringList{"05/03/2024|DISTRIB ALFA|100|1|000000000011|" +
                               QString(kDescricaoArroz) + "|10|18.00|22.90",
                           "20/03/2024|Distrib Beta 50%|7|1|000000000011|" +
                               QString(kDescricaoArroz) + "|20|17.50|22.90",
                           "||||||||", "||||||30||"}));

    struct Caso {
        const char* nome;
        FiltroLogistica f;
        QStringList quantidades; // column 7, the totals row last
    } casos[] = {
        {"every product", filtro({2024, 3, 1}, {2024, 3, 31}, {}), {"10", "5", "20", "", "35"}},
        {"both days included", filtro({2024, 3, 5}, {2024, 3, 20}), {"10", "20", "", "30"}},
        {"another month", filtro({2024, 4, 1}, {2024, 4, 30}), {"7", "", "7"}},
        {"no line", filtro({2024, 5, 1}, {2024, 5, 31}), {}},
    };
    for (const Caso& c : casos) {
        QStringList q;
        for (const QStringList& l : entradasLogistica(db(), c.f))
            q << l.at(6);
        EXPECT_EQ(q, c.quantidades) << c.nome;
    }

    // The reason is found anywhere in the origin, letter case aside, its "%" taken as itself.
    FiltroLogistica f = filtro({2024, 3, 1}, {2024, 3, 31}, {});
    for (const char* motivo : {"beta", " BETA 50% ", "ta 50"}) {
        f.motivo = motivo;
        const auto linhas = entradasLogistica(db(), f);
        ASSERT_EQ(linhas.size(), 3u) << motivo;
        EXPECT_EQ(linhas.at(0).at(2), "7") << motivo;
    }
    f.motivo = "50%'--";
    EXPECT_TRUE(entradasLogistica(db(), f).empty());
}

TEST_F(LogisticaTest, ExitsComeFromEveryMonthFileOfThePeriodEachForItsOwnDays) {
    EXPECT_EQ(juntas(saidasCheckouts(app().paths(), filtro({2024, 3, 1}, {2024, 3, 31}))),
              (QStringList{"05/03/2024|000000000011|ARROZ 5KG|10|22.90|MAQ.01",
                           "12/03/2024|000000000011|ARROZ 5KG|12|22.90|MAQ.01",
                           "12/03/2024|000000000011|ARROZ 5KG|8|22.90|MAQ.01",
                           "28/03/2024|000000000011|ARROZ 5KG|15|22.90|MAQ.02"}));

    FiltroLogistica juntar = filtro({2024, 3, 1}, {2024, 3, 31});
    juntar.juntar = true;
    EXPECT_EQ(juntas(saidasCheckouts(app().paths(), juntar)),
              (QStringList{"05/03/2024|000000000011|ARROZ 5KG|10|22.90|MAQ.01",
                           "12/03/2024|000000000011|ARROZ 5KG|20|22.90|MAQ.01",
                           "28/03/2024|000000000011|ARROZ 5KG|15|22.90|MAQ.02"}));

    // From the 25th to the 5th: March's file for its days, April's for its own; the row of a
    // March day in April's file stays out.
    EXPECT_EQ(juntas(saidasCheckouts(app().paths(), filtro({2024, 3, 25}, {2024, 4, 5}))),
              (QStringList{"28/03/2024|000000000011|ARROZ 5KG|15|22.90|MAQ.02",
                           "02/04/2024|000000000011|ARROZ 5KG|6|22.90|MAQ.03"}));

    // "(Todos)": every event of every product, tenders included, by day and description.
    EXPECT_EQ(juntas(saidasCheckouts(app().paths(), filtro({2024, 3, 5}, {2024, 3, 5}, {}))),
              (QStringList{"05/03/2024|000000000011|ARROZ 5KG|10|22.90|MAQ.01",
                           "05/03/2024|000000000022|FEIJAO 1KG|3|22.90|MAQ.01"}));
    EXPECT_EQ(saidasCheckouts(app().paths(), filtro({2024, 3, 28}, {2024, 3, 28}, {})).size(), 2u);

    // A month without a file brings nothing; a file that is no month file is an error.
    EXPECT_TRUE(saidasCheckouts(app().paths(), filtro({2024, 5, 1}, {2024, 6, 30})).empty());
    {
        Database outro;
        ASSERT_TRUE(outro.open(mes("0524"), Database::Open::Create));
        outro.exec("CREATE TABLE OUTRA (X INTEGER)");
    }
    EXPECT_THROW(saidasCheckouts(app().paths(), filtro({2024, 5, 1}, {2024, 5, 31})), DbError);
}

// The checkout writes a cancelled item as a second line with the quantity sold and the price
// negative: the exits count the item once sold and once taken back.
TEST_F(LogisticaTest, ACancelledItemTakesItsQuantityBack) {
    const LinhaLog vendida = venda(2024, 6, 3, kArrozLogist, 2, 1);
    LinhaLog cancelada = vendida;
    cancelada.preco = -vendida.preco;
    // On the 4th only a sale and its cancellation: no day of exits.
    LinhaLog vendida4 = venda(2024, 6, 4, kArrozLogist, 1, 1), cancelada4 = vendida4;
    cancelada4.preco = -vendida4.preco;
    gravarLogs(mes("0624"),
               {vendida, cancelada, venda(2024, 6, 3, kArrozLogist, 3, 1), vendida4, cancelada4});
    FiltroLogistica f = filtro({2024, 6, 1}, {2024, 6, 30});
    for (const bool juntar : {false, true}) {
        SCOPED_TRACE(juntar);
        f.juntar = juntar;
        std::vector<QStringList> saidas = saidasCheckouts(app().paths(), f);
        if (!juntar) {
            EXPECT_EQ(juntas(saidas),
                      (QStringList{"03/06/2024|000000000011|ARROZ 5KG|2|22.90|MAQ.01",
                                   "03/06/2024|000000000011|ARROZ 5KG|-2|-22.90|MAQ.01",
                                   "03/06/2024|000000000011|ARROZ 5KG|3|22.90|MAQ.01",
                                   "04/06/2024|000000000011|ARROZ 5KG|1|22.90|MAQ.01",
                                   "04/06/2024|000000000011|ARROZ 5KG|-1|-22.90|MAQ.01"}));
        }
        // Before, 2 days.
        EXPECT_EQ(diasComSaidas(saidas), 1);
        recalculosaida(saidas);
        // Before, 7 went out.
        EXPECT_EQ(saidas.back().at(3), "3");
    }
}

// A coupon cancelled whole: its cancellation row names the checkout, the day and the coupon, not
// the products; the same number on another checkout or day is another coupon.
TEST_F(LogisticaTest, ACouponCancelledWholeTakesNothingOut) {
    const auto cupom = [](LinhaLog l, int numero) {
        l.cupom = numero;
        return l;
    };
    LinhaLog cancelamento = dinheiro(2024, 6, 3);
    cancelamento.operacao = 70;
    cancelamento.descricao = QStringLiteral("CUPOM CANCELADO");
    gravarLogs(mes("0624"),
               {cupom(venda(2024, 6, 3, kArrozLogist, 2, 1), 7),
                cupom(venda(2024, 6, 3, kFeijaoLogist, 1, 1), 7), cupom(cancelamento, 7),
                cupom(venda(2024, 6, 3, kArrozLogist, 3, 2), 7),
                cupom(venda(2024, 6, 4, kArrozLogist, 4, 1), 7),
                venda(2024, 6, 3, kArrozLogist, 5, 1)});
    FiltroLogistica f = filtro({2024, 6, 1}, {2024, 6, 30}, kArrozLogist);
    for (const bool juntar : {false, true}) {
        SCOPED_TRACE(juntar);
        f.juntar = juntar;
        std::vector<QStringList> saidas = saidasCheckouts(app().paths(), f);
        recalculosaida(saidas);
        // Before, 14 went out.
        EXPECT_EQ(saidas.back().at(3), "12");
    }
}

TEST_F(LogisticaTest, TheMonthQueriesReadAnIndexNeverTheWholeLog) {
    Database m;
    ASSERT_TRUE(abrirMesLogs(m, mes("0324")));
    for (const bool juntar : {false, true}) {
        for (const char* produto : {kArrozLogist, ""}) {
            FiltroLogistica f = filtro({2024, 3, 1}, {2024, 3, 31}, produto);
            f.juntar = juntar;
            const auto [sql, valores] = consultaSaidasCheckouts(f, f.de, f.ate);
            const PlanoConsulta p = m.plano(sql, valores);
            EXPECT_TRUE(p.indices.contains(*produto ? "LOGS_PRODUTO" : "LOGS_ORDEM"))
                << p.texto.toStdString();
            EXPECT_FALSE(p.varreduras.contains("LOGS")) << p.texto.toStdString();
        }
    }
}

TEST_F(LogisticaTest, TheFiguresTakeEachOtherAsShown) {
    std::vector<QStringList> saidas = {
        {"05/03/2024", "", "", "10"}, {"05/03/2024", "", "", "20"}, {"12/03/2024", "", "", "12.5"}};
    recalculosaida(saidas);
    ASSERT_EQ(saidas.size(), 5u);
    EXPECT_EQ(saidas.at(3), QStringList(6, QString()));
    EXPECT_EQ(saidas.at(4), (QStringList{"", "", "", "42.5", "", ""}));
    std::vector<QStringList> nenhuma;
    recalculosaida(nenhuma);
    EXPECT_EQ(juntas(nenhuma), (QStringList{"|||||", "|||0||"}));

    EXPECT_EQ(diasComSaidas({{"05/03/2024", "", "", "1"},
                             {"05/03/2024", "", "", "2"},
                             {"12/03/2024", "", "", "0.5"},
                             {"28/03/2024", "", "", "4"}}),
              3);
    EXPECT_EQ(diasComSaidas({}), 0);

    struct Caso {
        double e, s;
        int d;
        // estoque médio, total, dias, consumo mensal, por dia, giro, duração
        QStringList mostrados;
    } casos[] = {
        {30, 45, 3, {"1.000", "45.000", "3", "1.500", "15.000", "45.00", "0.07"}},
        {0, 0, 0, {"0.000", "0.000", "0", "0.000", "0.000", "0.00", ""}},
        {30, 0, 0, {"1.000", "0.000", "0", "0.000", "0.000", "0.00", ""}},
        {0, 12, 2, {"0.000", "12.000", "2", "0.400", "6.000", "0.00", ""}},
        {7, 10, 4, {"0.233", "10.000", "4", "0.333", "2.500", "42.86", "0.09"}},
    };
    for (const Caso& c : casos) {
        const FigurasLogistica f = figurasLogistica(c.e, c.s, c.d);
        EXPECT_EQ((QStringList{f.estoque_medio_mensal, f.totaldoconsumonoperiodo, f.numero_de_dias,
                               f.consumo_medio_mensal, f.consumo_medio_no_periodo,
                               f.giro_do_produto, f.tempo_de_duracao}),
                  c.mostrados)
            << c.e << " " << c.s << " " << c.d;
    }

    const QString dias = QStringLiteral("Prazo");
    EXPECT_EQ(estoquePorPrazo("1.500", "10", dias), "15.00");
    EXPECT_EQ(estoquePorPrazo("1.500", " 4 ", dias), "6.00");
    EXPECT_EQ(estoquePorPrazo("1.500", "", dias), "0.00");
    // Days that do not read show why instead of a figure made of them.
    EXPECT_EQ(estoquePorPrazo("1.500", "dez", dias), "Prazo: \"dez\" não é um número.");
    EXPECT_TRUE(estoquePorPrazo("1.500", "1 0", dias).startsWith("Prazo: \"1 0\" "));
    EXPECT_TRUE(estoquePorPrazo("1.500", "1,5", dias).startsWith("Prazo: \"1,5\" "));
    EXPECT_TRUE(estoquePorPrazo("1.500", "-3", dias).startsWith("Prazo: \"-3\" "));
    // 50 a month is 1.667 as shown: 30 days of it are 50.01, not 50.00.
    EXPECT_EQ(estoquePorPrazo(figurasLogistica(0, 50, 1).consumo_medio_mensal, "30", dias),
              "50.01");
}

// The window as the operator walks it, opened by name.
class LogistJanelaTest : public LogisticaTest {
protected:
    void SetUp() override {
        LogisticaTest::SetUp();
        registrarJanelasMovimento(app(), processos);
        registrarFalsa("Estoque");
        registrarFalsa("LSNFENTR", true);
    }
    void TearDown() override {
        app().windows().unload("LOGIST");
        app().windows().unload("aguarde");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    LOGIST* abrir() {
        app().windows().show("LOGIST");
        return qobject_cast<LOGIST*>(app().windows().loaded("LOGIST"));
    }
    static void sair(QWidget* w) {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    static void entrar(QWidget* w) {
        QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    static void pesquisar(LOGIST* w, const char* de, const char* ate, bool checkouts) {
        w->Text1[0]->setText(de);
        w->Text1[1]->setText(ate);
        w->Check4[1]->setChecked(checkouts);
        w->Command2->click();
    }
    static QStringList figuras(LOGIST* w) {
        QStringList f;
        for (QLabel* l : {w->estoque_medio_mensal, w->totaldoconsumonoperiodo, w->numero_de_dias,
                          w->consumo_medio_mensal, w->consumo_medio_no_periodo, w->giro_do_produto,
                          w->tempo_de_duracao})
            f << l->text();
        return f;
    }
};

TEST_F(LogistJanelaTest, ASearchOfOneProductGivesItsFiguresAndTheStocksForTheDays) {
    LOGIST* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Movimentação de Produtos (Logística)");
    EXPECT_EQ(w->SSTab1->count(), 3);
    EXPECT_EQ(w->SSTab1->tabText(1), "Logística");
    EXPECT_EQ(w->Combo1->count(), 3);
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    EXPECT_TRUE(larguraUnica(w->Combo1->font()));
    EXPECT_EQ(w->Calendar1->selectedDate(), QDate(2026, 3, 10));
    EXPECT_FALSE(w->Text1[2]);

    // An empty date: the message, both grids empty, the first date emptied.
    pesquisar(w, "01/03/2024", "", true);
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Digite uma data!"});
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Warning);
    EXPECT_EQ(store.dialogs().messages.at(0).title, "Pellaro Sistemas");
    EXPECT_EQ(w->Text1[0]->text(), "");
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->grid2->maxRows(), 0);
    store.dialogs().clear();

    // The search box ignores the letter case.
    w->Text3->setText("arroz");
    EXPECT_EQ(w->Combo1->currentIndex(), 1);
    w->Text1[5]->setText(" ");
    pesquisar(w, "01/03/2024", "31/03/2024", true);
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join("; ").toStdString();
    EXPECT_EQ(colunaDaGrade(*w->grid1, 7), (QStringList{"10", "20", "", "30"}));
    EXPECT_EQ(
        linhasDaGrade(*w->grid2),
        (QStringList{"05/03/2024|000000000011|ARROZ 5KG|10|22.90|MAQ.01",
                     "12/03/2024|000000000011|ARROZ 5KG|12|22.90|MAQ.01",
                     "12/03/2024|000000000011|ARROZ 5KG|8|22.90|MAQ.01",
                     "28/03/2024|000000000011|ARROZ 5KG|15|22.90|MAQ.02", "|||||", "|||45||"}));
    EXPECT_EQ(figuras(w),
              (QStringList{"1.000", "45.000", "3", "1.500", "15.000", "45.00", "0.07"}));
    EXPECT_EQ(w->Label4[0]->text(), "01/03/2024");
    EXPECT_EQ(w->Label4[1]->text(), "31/03/2024");
    EXPECT_EQ(w->Label4[3]->text(), w->Combo1->itemText(1));
    // A heading click sorts the rows above each grid's empty row and totals row.
    emit w->grid2->horizontalHeader()->sectionClicked(3); // "Quant."
    EXPECT_EQ(colunaDaGrade(*w->grid2, 4), (QStringList{"8", "10", "12", "15", "", "45"}));
    emit w->grid1->horizontalHeader()->sectionClicked(6); // "Quant."
    EXPECT_EQ(colunaDaGrade(*w->grid1, 7), (QStringList{"10", "20", "", "30"}));

    w->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(w->estoque_minimo->text(), "0.00");
    w->prazo_de_entrega_em_dias->setText("10");
    EXPECT_EQ(w->estoque_minimo->text(), "15.00");
    w->prazo_de_atrazo_em_dias->setText("4");
    EXPECT_EQ(w->estoque_de_seguranca->text(), "6.00");
    // Typed key by key; a text that is no count of days shows why, not a figure.
    w->prazo_de_atrazo_em_dias->clear();
    QTest::keyClicks(w->prazo_de_atrazo_em_dias, "4x");
    EXPECT_EQ(w->estoque_de_seguranca->text(),
              "Tempo de Atraso (em dias): \"4x\" não é um número.");
    QTest::keyClick(w->prazo_de_atrazo_em_dias, Qt::Key_Backspace);
    EXPECT_EQ(w->estoque_de_seguranca->text(), "6.00");

    // Merged, the two sales of the 12th make one row; the days and total stay.
    w->Check1->setChecked(true);
    w->Command2->click();
    EXPECT_EQ(colunaDaGrade(*w->grid2, 4), (QStringList{"10", "20", "15", "", "45"}));
    EXPECT_EQ(w->numero_de_dias->text(), "3");

    // Across two months, the exits of both.
    w->Check1->setChecked(false);
    pesquisar(w, "25/03/2024", "05/04/2024", true);
    EXPECT_EQ(colunaDaGrade(*w->grid2, 1), (QStringList{"28/03/2024", "02/04/2024", "", ""}));
    EXPECT_EQ(w->totaldoconsumonoperiodo->text(), "21.000");

    w->Command4->click();
    EXPECT_EQ(abertas.count("Estoque"), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(app().windows().loaded("LOGIST"));
}

// A team count writes its product's whole counted stock as an invoice line: in the entries
// grid, not in the entries' total, so it neither raises the average stock nor lowers the
// turnover.
TEST_F(LogistJanelaTest, ATeamCountIsListedButIsNoEntry) {
    constexpr char kOleo[] = "000000000055";
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, PRECOVENDA) "
              "VALUES (?, '0', 'OLEO DE SOJA', 4, 79000)",
              {kOleo});
    entrada("DISTRIB ALFA", "200", "2026-03-02", kOleo, 6, 50000, 79000);
    entrada("DISTRIB ALFA", "201", "2026-03-09", kOleo, 5, 50000, 79000);
    app().state.nivel_operador = 2;
    for (const int equipe : {1, 2})
        ASSERT_TRUE(gravarTurma(app(), {equipe, "0000000000550", "12", std::nullopt}));
    AplicacaoTurmas contagem;
    contagem.iguais.push_back({"0000000000550", "12"});
    const ResultadoAplicacao aplicada = aplicarTurmas(app(), contagem); // today, 10/03/2026
    ASSERT_TRUE(aplicada.ok) << aplicada.mensagem.toStdString();
    gravarLogs(mes("0326"), {venda(2026, 3, 3, kOleo, 4, 1), venda(2026, 3, 9, kOleo, 3, 2)});

    LOGIST* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    digitarNaCaixa(w->Text3, "oleo");
    digitarNaCaixa(w->Text1[0], "010326");
    digitarNaCaixa(w->Text1[1], "310326");
    EXPECT_EQ(w->Text1[1]->text(), "31/03/2026");
    clicar(w, "Pelos check-outs");
    clicar(w, "&Pesquisar");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join("; ").toStdString();
    EXPECT_EQ(w->Label4[3]->text(), entradaProdutoLogistica(kOleo, "0", "OLEO DE SOJA"));
    QStringList entradas;
    for (int r = 1; r <= w->grid1->maxRows(); ++r)
        entradas << w->grid1->text(r, 1) + "|" + w->grid1->text(r, 2) + "|" + w->grid1->text(r, 7);
    // Before, the total was 23: 0.767 a month and a turnover of 9.13.
    EXPECT_EQ(entradas, (QStringList{"02/03/2026|DISTRIB ALFA|6", "09/03/2026|DISTRIB ALFA|5",
                                     "10/03/2026|BALANÇO|12", "||", "||11"}));
    EXPECT_EQ(colunaDaGrade(*w->grid2, 4), (QStringList{"4", "3", "", "7"}));
    // The count is no invoice: no viewer for it; a purchase opens its own.
    duploCliqueCelula(w->grid1, 3, 2);
    EXPECT_TRUE(abertas.isEmpty());
    duploCliqueCelula(w->grid1, 2, 2);
    EXPECT_EQ(abertas, QStringList{"LSNFENTR"});
    EXPECT_EQ(estadoAoAbrir.numero_nota, "201");
    abrirJanela(w);
    clicarAba(w, "Logística");
    EXPECT_EQ(figuras(w), (QStringList{"0.367", "7.000", "2", "0.233", "3.500", "19.09", "0.10"}));
    digitarNaCaixa(w->prazo_de_entrega_em_dias, "30");
    EXPECT_EQ(w->estoque_minimo->text(), "6.99");

    // Only the count asked for: listed, and nothing came in.
    clicarAba(w, "Pesquisa");
    digitarNaCaixa(w->Text1[5], "balanço");
    clicar(w, "&Pesquisar");
    EXPECT_EQ(colunaDaGrade(*w->grid1, 7), (QStringList{"12", "", "0"}));
    EXPECT_EQ(w->giro_do_produto->text(), "0.00");
}

TEST_F(LogistJanelaTest, WithoutTheCheckoutsTheExitsAreTwoRowsOfNothing) {
    LOGIST* w = abrir();
    ASSERT_TRUE(w);
    // "(Todos)": every product's entries.
    pesquisar(w, "01/03/2024", "31/03/2024", false);
    EXPECT_EQ(colunaDaGrade(*w->grid1, 5),
              (QStringList{kArrozLogist, kFeijaoLogist, kArrozLogist, "", ""}));
    EXPECT_EQ(w->grid1->text(5, 7), "35");
    EXPECT_EQ(linhasDaGrade(*w->grid2), (QStringList{"|||||", "|||0||"}));
    EXPECT_EQ(figuras(w), (QStringList{"1.167", "0.000", "0", "0.000", "0.000", "0.00", ""}));

    // A period with nothing: an empty entries grid, and no figure left from before.
    pesquisar(w, "01/05/2024", "31/05/2024", true);
    EXPECT_EQ(w->grid1->maxRows(), 0);
    EXPECT_EQ(w->grid2->maxRows(), 2);
    EXPECT_EQ(figuras(w), (QStringList{"0.000", "0.000", "0", "0.000", "0.000", "0.00", ""}));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(LogistJanelaTest, DatesCalendarAndTheInvoiceViewer) {
    LOGIST* w = abrir();
    ASSERT_TRUE(w);
    // Only the period's fields take the full form of a typed date; an empty one stays empty.
    w->Text1[0]->setText("050324");
    sair(w->Text1[0]);
    EXPECT_EQ(w->Text1[0]->text(), "05/03/2024");
    w->Text1[1]->clear();
    sair(w->Text1[1]);
    EXPECT_EQ(w->Text1[1]->text(), "");
    w->Text1[5]->setText("050324");
    sair(w->Text1[5]);
    EXPECT_EQ(w->Text1[5]->text(), "050324");
    entrar(w->Text1[1]);
    emit w->Calendar1->clicked(QDate(2024, 3, 31));
    EXPECT_EQ(w->Text1[1]->text(), "31/03/2024");

    w->Text1[5]->setText("beta");
    w->Command2->click();
    ASSERT_EQ(w->grid1->maxRows(), 3);
    EXPECT_EQ(w->Label4[2]->text(), "beta");

    // The totals rows name no invoice.
    emit w->grid1->cellDoubleClicked(3, 1);
    EXPECT_TRUE(abertas.isEmpty());
    emit w->grid1->cellDoubleClicked(1, 4);
    ASSERT_EQ(abertas, QStringList{"LSNFENTR"});
    EXPECT_EQ(estadoAoAbrir.modo_abertura, 1);
    EXPECT_EQ(estadoAoAbrir.nome_fornecedor_nota, "Distrib Beta 50%");
    EXPECT_EQ(estadoAoAbrir.numero_nota, "7");
    EXPECT_EQ(estadoAoAbrir.serie_nota, "1");
    EXPECT_EQ(estadoAoAbrir.cnpj_fornecedor_nota, "");
}

TEST_F(LogistJanelaTest, PrintsTheEntriesThenTheExits) {
    LOGIST* w = abrir();
    ASSERT_TRUE(w);
    w->Combo1->setCurrentIndex(1);
    pesquisar(w, "01/03/2024", "31/03/2024", true);
    // Titled with the period the grids hold, not with the boxes retyped since.
    abrirJanela(w);
    digitarNaCaixa(w->Text1[0], "01/04/2024");
    digitarNaCaixa(w->Text1[1], "30/04/2024");
    const QString pdf = store.programFolder() + "/logistica.pdf";
    w->setDestinoImpressao(pdf);
    clicar(w, "&Imprimir");
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join("; ").toStdString();
    const QString entradas = textoDoPdf(pdf).simplified();
    for (const char* t : {"MERCADO DO TESTE", "Entradas de 01/03/2024 até 31/03/2024",
                          "Distrib Beta 50%", "Página 1", "Origem/Motivo"})
        EXPECT_TRUE(entradas.contains(QString::fromUtf8(t))) << t << "\n" << entradas.toStdString();
    const QString saidas = textoDoPdf(store.programFolder() + "/logistica-saidas.pdf").simplified();
    for (const char* t :
         {"MERCADO DO TESTE", "Saídas de 01/03/2024 até 31/03/2024", "MAQ.02", "45"})
        EXPECT_TRUE(saidas.contains(QString::fromUtf8(t))) << t << "\n" << saidas.toStdString();

    // Without entries the exits print all the same.
    pesquisar(w, "01/05/2024", "31/05/2024", true);
    w->Command1->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_TRUE(textoDoPdf(store.programFolder() + "/logistica-saidas.pdf")
                    .contains(QString::fromUtf8("Saídas de 01/05/2024 até 31/05/2024")));
}

} // namespace
