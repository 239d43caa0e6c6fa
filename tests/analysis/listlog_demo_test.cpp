// The sales-log window over sales as the demo store has them: the generated checkouts of the
// suite's point of sale over the demo catalogue, whose products carry seasons.

#include "analysis/janelas_analise.h"
#include "analysis/listLOG.h"
#include "analysis/listmat.h"
#include "analysis/logs_mes.h"
#include "finance/financeiro_fixture.h"
#include "platform/grid.h"
#include "platform/impressora_texto.h"
#include "platform/printers.h"
#include "setup/operacional_demo.h"
#include "support/operador.h"
#include "support/pdf_texto.h"
#include "support/vendas_teste.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>

namespace kv::test {
namespace {

class ListLogDemoTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        if (HasFatalFailure()) return;
        registrarJanelasAnalise(app(), processos);
        app().state.itens_configuracao[42] = QStringLiteral("S");
        hoje = app().clock().today();
        mesPequeno(store, gerador::TipoPdv::SuiteAntigo, hoje.addDays(-2), 3, 2, 10);
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("listLOG"));
        FinanceiroFixture::TearDown();
    }

    // The codes of the products whose seasons hold `nome`.
    QSet<QString> produtosDaSazonalidade(const QString& nome) {
        QSet<QString> codigos;
        QSqlQuery q = mercado().query(QStringLiteral("SELECT COD_PRODUTO, SAZONALIDADE FROM "
                                                     "PRODUTOS"));
        while (q.next())
            if (q.value(1).toString().split(QLatin1Char('-')).contains(nome))
                codigos.insert(q.value(0).toString().trimmed());
        return codigos;
    }

    QDate hoje;
};

TEST_F(ListLogDemoTest, ListsTheMonthAndASeasonAfterTheTagging) {
    menuFinanceiro(QStringLiteral("Movimento dos Cai&xas"));
    auto* w = janela<listLOG>(QStringLiteral("listLOG"));
    ASSERT_TRUE(w);
    const QString de = hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    w->GRID2->setRowTexts(1, {de, hoje.toString(QStringLiteral("dd/MM/yyyy"))});
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    const Grid& g = *w->grid1;
    ASSERT_GT(g.maxRows(), 100);
    // The suite's coupons: every row has its coupon number, each coupon its sale total.
    int totais = 0;
    for (int r = 1; r <= g.maxRows(); ++r) {
        EXPECT_FALSE(g.text(r, 14).isEmpty()) << r;
        totais += g.text(r, 13) == QLatin1String("TOTAL VENDA") ? 1 : 0;
    }
    EXPECT_EQ(totais, 3 * 2 * 10);
    EXPECT_GT(Money::readNumber(w->GRID10->text(1, 6)), Money());
    EXPECT_GT(Money::readNumber(w->GRID10->text(1, 10)), Money());
    ASSERT_GE(w->GRID4->maxRows(), 3);
    EXPECT_EQ(w->GRID4->text(w->GRID4->maxRows(), 1), "Total");

    w->Command1[8]->click();
    EXPECT_EQ(dialogos().texts(), QStringList{"PRONTO."});
    const auto natal = w->List5->findItems(QStringLiteral("NATAL"), Qt::MatchExactly);
    ASSERT_EQ(natal.size(), 1);
    natal[0]->setCheckState(Qt::Checked);
    dialogos().clear();
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    const QSet<QString> produtos = produtosDaSazonalidade(QStringLiteral("NATAL"));
    ASSERT_GT(g.maxRows(), 0);
    for (int r = 1; r <= g.maxRows(); ++r)
        EXPECT_TRUE(produtos.contains(g.text(r, 4))) << r << " " << g.text(r, 4).toStdString();
}

// The suite's searches with and without the coupons show the same sales: the items of the
// coupons that were not cancelled, although some cash was handed over with change to give back.
TEST_F(ListLogDemoTest, BothSearchesShowTheSalesOfTheCouponsNotCancelled) {
    Money vendas, dinheiro, devido;
    int cancelados = 0;
    {
        Database mes;
        ASSERT_TRUE(abrirMesLogs(mes, caminhoMesLogs(app().paths(), mesAnoArquivo(hoje))));
        QSet<QString> cuponsCancelados;
        QSqlQuery q = mes.query(QStringLiteral(
            "SELECT MAQUINA, numerodocupom FROM LOGS WHERE CODIGODAOPERACAO = 70 AND "
            "DESCRICAO = 'CUPOM CANCELADO'"));
        while (q.next())
            cuponsCancelados.insert(q.value(0).toString() + '/' + q.value(1).toString());
        cancelados = int(cuponsCancelados.size());
        q = mes.query(QStringLiteral("SELECT MAQUINA, numerodocupom, CODIGODAOPERACAO, TOTAL, "
                                     "VALORRECEBIDO FROM LOGS"));
        while (q.next()) {
            if (cuponsCancelados.contains(q.value(0).toString() + '/' + q.value(1).toString()))
                continue;
            if (q.value(2).toInt() == 62) vendas += Money::fromDb(q.value(3));
            if (q.value(2).toInt() == 54) dinheiro += Money::fromDb(q.value(4));
            if (q.value(2).toInt() == 99) devido += Money::fromDb(q.value(4));
        }
    }
    // The month has what sets the two searches apart.
    ASSERT_GT(cancelados, 0);
    ASSERT_EQ(devido, vendas);
    menuFinanceiro(QStringLiteral("Movimento dos Cai&xas"));
    auto* w = janela<listLOG>(QStringLiteral("listLOG"));
    ASSERT_TRUE(w);
    abrirJanela(w);
    digitarNaCelula(w->GRID2, 1, 1, hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy")));
    digitarNaCelula(w->GRID2, 1, 2, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    clicar(w, QStringLiteral("&Pesquisar agora"));
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 6)), vendas);
    // Cash as the checkouts received it, change included: the tenders exceed the sales.
    const Money dinheiroListado = Money::readNumber(w->GRID10->text(1, 5));
    EXPECT_EQ(dinheiroListado, dinheiro);
    Money tenders;
    for (int c = 1; c <= 5; ++c)
        tenders += Money::readNumber(w->GRID10->text(1, c));
    EXPECT_GT(tenders, vendas);
    clicar(w, QStringLiteral("Sem listar os cupons (mais rápido)"));
    clicar(w, QStringLiteral("&Pesquisar agora"));
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 6)), vendas);
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 5)), dinheiroListado);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
}

Money somaColuna(const Grid& g, int c) {
    Money soma;
    for (int r = 1; r <= g.maxRows(); ++r)
        soma += Money::readNumber(g.text(r, c));
    return soma;
}

TEST_F(ListLogDemoTest, EveryStatisticTheCurvesTheResultAndThePrintoutsOfTheDemoMonth) {
    QTemporaryDir pasta;
    app().usarImpressoras(std::make_unique<Impressoras>(QStringList{QStringLiteral("Laser")},
                                                        QStringLiteral("Laser")));
    app().usarImpressora(std::make_unique<ImpressoraQt>(app().impressoras(), pasta.path(),
                                                        QPageSize(QPageSize::A4)));
    QString erro;
    ASSERT_TRUE(criarOperacionalDemo(app().paths(), hoje, &erro)) << erro.toStdString();

    menuFinanceiro(QStringLiteral("Movimento dos Cai&xas"));
    auto* w = janela<listLOG>(QStringLiteral("listLOG"));
    ASSERT_TRUE(w);
    for (QCheckBox* c : w->Check4)
        c->setChecked(true);
    const QString de = hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    w->GRID2->setRowTexts(1, {de, hoje.toString(QStringLiteral("dd/MM/yyyy"))});
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

    // Three days of two checkouts; the day, checkout and hour sums are the listing's sales, the
    // cancelled items and coupons taken off.
    const Money vendas = Money::readNumber(w->GRID10->text(1, 6));
    EXPECT_EQ(somaColuna(*w->GRID11, 2), vendas);
    EXPECT_EQ(somaColuna(*w->grid8, 2), vendas);
    EXPECT_EQ(w->GRID11->maxRows(), 3);
    EXPECT_EQ(w->grid6->maxRows(), 2);
    ASSERT_GT(w->grid8->maxRows(), 0);
    EXPECT_EQ(w->List3->count(), w->grid8->maxRows());
    EXPECT_EQ(w->GRID9->maxCols(), std::min(w->grid8->maxRows(), 15));
    EXPECT_GT(somaColuna(*w->GRID11, 2), Money());
    EXPECT_EQ(somaColuna(*w->GRID11, 2), somaColuna(*w->grid6, 2));
    for (Grid* g : {w->GRID5, w->GRID7, w->GRID12})
        EXPECT_GT(g->maxRows(), 5) << g->objectName().toStdString();
    ASSERT_GE(w->grid_ne->maxRows(), 2);
    EXPECT_EQ(w->grid_ne->text(w->grid_ne->maxRows(), 1), "TOTAIS");
    // The rankings hold the same sales, whichever way they are grouped.
    EXPECT_EQ(somaColuna(*w->GRID5, 4), somaColuna(*w->GRID7, 4));
    EXPECT_EQ(somaColuna(*w->GRID5, 4), somaColuna(*w->GRID12, 4));

    // The ABC split by value, stored in the products.
    w->Option3[0]->setChecked(true);
    w->Command3->click();
    const int a = w->Label6->text().toInt();
    EXPECT_GT(a, 0);
    int classificados = 0;
    QSet<QString> codigos;
    for (Grid* g : {w->GRID13, w->grid14, w->grid15})
        for (int r = 1; r <= g->maxRows(); ++r)
            if (!g->text(r, 1).isEmpty()) {
                ++classificados;
                codigos.insert(g->text(r, 1));
            }
    EXPECT_EQ(classificados, a + w->Label7->text().toInt() + w->Label8->text().toInt());
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    w->Command4[4]->click();
    EXPECT_EQ(dialogos().texts().last(),
              QStringLiteral("PRONTO, A INDICAÇÃO DAS CURVAS FOI ACRESCENTADA AOS PRODUTOS"));
    // Every classified product has its letter (the bag, sold under a code of its own, is none).
    QSqlQuery q =
        mercado().query(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE ABC_AGORA <> ''"));
    int comLetra = 0;
    while (q.next()) {
        ++comLetra;
        EXPECT_TRUE(codigos.contains(q.value(0).toString())) << q.value(0).toString().toStdString();
    }
    EXPECT_GE(comLetra, codigos.size() - 1);

    // The operating result over the demo's last months of expenses.
    w->Text3[0]->setText(hoje.addMonths(-2).toString(QStringLiteral("dd/MM/yyyy")));
    w->Text3[1]->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    w->Command5->click();
    EXPECT_EQ(w->grid_operacionais->text(1, 2), w->GRID10->text(1, 6));
    EXPECT_GT(Money::readNumber(w->grid_operacionais->text(3, 2)), Money());
    EXPECT_GT(Money::readNumber(w->grid_total->text(1, 2)), Money());
    EXPECT_FALSE(w->grid_total->text(1, 3).isEmpty());

    // The best sellers by value, printed.
    w->GRID5->selectBlock({1, 1, w->GRID5->maxRows(), w->GRID5->maxCols()});
    w->Command2[0]->click();
    const QStringList pdfs =
        QDir(pasta.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(pdfs.isEmpty());
    const QString texto = textoDoPdf(pasta.filePath(pdfs.first())).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Listagem dos mais vendidos por Valor")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(w->GRID5->text(1, 1))) << texto.toStdString();

    // The older window, reached by its name, lists the same month.
    app().windows().show(QStringLiteral("listmat"));
    auto* antiga = janela<listmat>(QStringLiteral("listmat"));
    ASSERT_TRUE(antiga);
    antiga->GRID2->setRowTexts(1, {de, hoje.toString(QStringLiteral("dd/MM/yyyy"))});
    antiga->Command1[0]->click();
    EXPECT_GT(antiga->grid1->maxRows(), 100);
    EXPECT_EQ(antiga->grid1->maxCols(), 13);
    app().windows().unload(QStringLiteral("listmat"));
}

// Every tab of one search adds up to the same sales, or says what it leaves out. The suite's
// month holds coupons cancelled whole with products not found among their items, which the
// groups, the not-found list and the curve once kept; the plain checkouts keep their own rules.
TEST_F(ListLogDemoTest, EveryTabOfOneSearchAddsUpToTheSameSales) {
    const struct {
        const char* nome;
        gerador::TipoPdv tipo;
        const char *item43, *item113;
    } casos[] = {
        {"suite", gerador::TipoPdv::SuiteAntigo, "S", "N"},
        {"suite, modalities", gerador::TipoPdv::SuiteNovo, "S", "S"},
        {"plain", gerador::TipoPdv::Outro, "N", "N"},
    };
    // Two days each, before the fixture's.
    QDate inicio = hoje.addDays(-9);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QDate fim = inicio.addDays(1);
        mesPequeno(store, caso.tipo, inicio, 2, 3, 30, 77);
        app().state.itens_configuracao[42] = QString::fromLatin1(caso.item43);
        app().state.itens_configuracao[112] = QString::fromLatin1(caso.item113);
        app().state.itens_configuracao[114] = QStringLiteral("N");
        const bool suite = caso.tipo != gerador::TipoPdv::Outro;
        const bool modalidades = caso.tipo == gerador::TipoPdv::SuiteNovo;
        if (caso.tipo == gerador::TipoPdv::SuiteAntigo) {
            Database mes;
            ASSERT_TRUE(abrirMesLogs(mes, caminhoMesLogs(app().paths(), mesAnoArquivo(hoje))));
            // What set the tabs apart: a not-found product in a coupon cancelled whole.
            ASSERT_GT(
                mes.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGS i JOIN LOGS c ON c.MAQUINA = "
                                          "i.MAQUINA AND c.DATA = i.DATA AND c.numerodocupom = "
                                          "i.numerodocupom WHERE c.CODIGODAOPERACAO = 70 AND "
                                          "c.DESCRICAO = 'CUPOM CANCELADO' AND i.DESCRICAO LIKE "
                                          "'%ENCONTRADO%' AND i.DATA BETWEEN ? AND ?"),
                           {inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate)})
                    .toInt(),
                0);
        }

        menuFinanceiro(QStringLiteral("Movimento dos Cai&xas"));
        auto* w = janela<listLOG>(QStringLiteral("listLOG"));
        ASSERT_TRUE(w);
        abrirJanela(w);
        clicar(w, QStringLiteral("Por dia"));
        digitarNaCelula(w->GRID2, 1, 1, inicio.toString(QStringLiteral("dd/MM/yyyy")));
        digitarNaCelula(w->GRID2, 1, 2, fim.toString(QStringLiteral("dd/MM/yyyy")));
        clicar(w, QStringLiteral("&Pesquisar agora"));
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();

        const Money movimento = modalidades ? Money::readNumber(w->grid_pag_modalidades->text(
                                                  1, w->grid_pag_modalidades->maxCols() - 4))
                                            : Money::readNumber(w->GRID10->text(1, 6));
        const Money grupos = Money::readNumber(w->GRID4->text(w->GRID4->maxRows(), 2));
        const Money ranking = somaColuna(*w->GRID5, 4);
        const Money naoEncontrados = Money::readNumber(w->grid_ne->text(w->grid_ne->maxRows(), 3));
        ASSERT_GT(movimento, Money());
        EXPECT_EQ(somaColuna(*w->GRID11, 2), grupos);
        EXPECT_EQ(somaColuna(*w->GRID7, 4), ranking);
        EXPECT_EQ(somaColuna(*w->GRID12, 4), ranking);
        clicarAba(w, QStringLiteral("Mais vendidos"));
        EXPECT_EQ(Money::readNumber(w->Label15_2->text()), ranking);
        if (suite) {
            // The suite's coupons less those cancelled whole, on every tab.
            EXPECT_EQ(grupos, movimento);
            EXPECT_EQ(ranking + naoEncontrados, movimento);
            EXPECT_EQ(w->Label_cobertura->text(), kCoberturaMaisVendidos);
        } else {
            // The plain checkouts' total is what they registered, the cancelled items beside it.
            EXPECT_EQ(grupos, movimento - Money::readNumber(w->GRID10->text(1, 8)));
            EXPECT_EQ(w->Label_cobertura->text(), kCoberturaMaisVendidosSimples);
        }
        // The curve shares out the whole ranking, by value or by quantity.
        clicarAba(w, QStringLiteral("Cur&va ABC"));
        for (const char* medida : {"Valor", "&Quant."}) {
            clicar(w, QString::fromLatin1(medida));
            clicar(w, QStringLiteral("Analisar agora"));
            EXPECT_EQ(Money::readNumber(w->GRIDTOTAL->text(1, 2)), ranking) << medida;
        }
        app().windows().unload(QStringLiteral("listLOG"));
        inicio = fim.addDays(1);
    }
}

// A month's sales counted straight from its rows by the test's own reading, apart from the
// windows' routines: what every figure must come to. A coupon cancelled whole (its "CUPOM
// CANCELADO" row on the same checkout, day and coupon number) sold and received nothing; every
// other item line counts its total as written, a cancelled item's line negative.
struct ContagemVendas {
    Money vendas, itensCancelados, custo;
    QMap<QString, Money> porGrupo, porCaixa, porDia, porHora, porProduto, naoEncontrados;
    QMap<int, Money> recebidoPorCodigo;
    int cuponsAnulados = 0, linhasCanceladas = 0;
};

ContagemVendas contarVendas(const QString& caminho, const QDate& de, const QDate& ate) {
    struct Linha {
        QString cupom, dia, hora, codigo, descricao, grupo;
        int maquina = 0, operacao = 0;
        Money custo, preco, total, recebido;
        double quantidade = 0;
    };
    QList<Linha> linhas;
    {
        Database mes;
        EXPECT_TRUE(mes.open(caminho)) << mes.lastError().toStdString();
        QSqlQuery q = mes.query(
            QStringLiteral("SELECT MAQUINA, DATA, HORA, CODIGODAOPERACAO, COD_PRODUTO, DESCRICAO, "
                           "GRUPO, PRECOCOMPRA, PRECOVENDA, QUANTIDADE, TOTAL, VALORRECEBIDO, "
                           "numerodocupom FROM LOGS WHERE DATA BETWEEN ? AND ?"),
            {de.toString(Qt::ISODate), ate.toString(Qt::ISODate)});
        while (q.next()) {
            Linha l;
            l.maquina = q.value(0).toInt();
            l.dia = q.value(1).toString();
            l.hora = q.value(2).toString();
            l.operacao = q.value(3).toInt();
            l.codigo = q.value(4).toString();
            l.descricao = q.value(5).toString();
            l.grupo = q.value(6).toString().trimmed();
            l.custo = Money::fromDb(q.value(7));
            l.preco = Money::fromDb(q.value(8));
            l.quantidade = q.value(9).toDouble();
            l.total = Money::fromDb(q.value(10));
            l.recebido = Money::fromDb(q.value(11));
            l.cupom = QStringLiteral("%1/%2/%3").arg(l.maquina).arg(l.dia).arg(q.value(12).toInt());
            linhas << l;
        }
    }
    QSet<QString> anulados;
    for (const Linha& l : linhas)
        if (l.operacao == 70 && l.descricao == QLatin1String("CUPOM CANCELADO"))
            anulados.insert(l.cupom);
    ContagemVendas c;
    c.cuponsAnulados = int(anulados.size());
    for (const Linha& l : linhas) {
        if (anulados.contains(l.cupom)) continue;
        if (l.operacao != 62) {
            c.recebidoPorCodigo[l.operacao] += l.recebido;
            continue;
        }
        c.vendas += l.total;
        c.porGrupo[l.grupo.isEmpty() ? QStringLiteral("Sem Código") : l.grupo] += l.total;
        c.porCaixa[QString::number(l.maquina)] += l.total;
        c.porDia[l.dia.right(2)] += l.total;
        c.porHora[l.hora.left(2) + QStringLiteral(":00")] += l.total;
        if (l.descricao.contains(QLatin1String("ENCONTRADO")))
            c.naoEncontrados[l.codigo] += l.total;
        else
            c.porProduto[l.codigo] += l.total;
        const bool cancelada = l.preco < Money();
        if (cancelada) {
            c.itensCancelados -= l.total;
            ++c.linhasCanceladas;
        }
        // The bag is sold at no cost.
        if (l.descricao != QLatin1String("SACOLA CLIENTE")) {
            const Money custo = l.custo.abs().times(std::abs(l.quantidade));
            c.custo += cancelada || l.quantidade < 0 ? -custo : custo;
        }
    }
    return c;
}

Money somaDe(const QMap<QString, Money>& m) {
    Money s;
    for (const Money& v : m)
        s += v;
    return s;
}

// Key and amount of a two-column grid's rows (the amount in `coluna`), summed by key, keys
// that add up to nothing left out; `sem` rows are skipped.
QMap<QString, Money> somasDaGrade(const Grid& g, int coluna = 2, const QStringList& sem = {}) {
    QMap<QString, Money> m;
    for (int r = 1; r <= g.maxRows(); ++r) {
        const QString chave = g.text(r, 1);
        if (chave.isEmpty() || sem.contains(chave)) continue;
        m[chave] += Money::readNumber(g.text(r, coluna));
    }
    m.removeIf([](const auto& i) { return i.value().isZero(); });
    return m;
}

QMap<QString, Money> semZeros(QMap<QString, Money> m) {
    m.removeIf([](const auto& i) { return i.value().isZero(); });
    return m;
}

// One generated month holding every kind of cancellation of both journal formats: coupons
// cancelled whole, items cancelled, three checkouts, coupons at midnight and at 23:59. Every
// sales figure of the sales-log window, walked by keys, against the count of the rows.
class VendasDoMesTest : public FinanceiroFixture {
protected:
    void SetUp() override {
        FinanceiroFixture::SetUp();
        if (HasFatalFailure()) return;
        registrarJanelasAnalise(app(), processos);
        mesPequeno(store, gerador::TipoPdv::SuiteAntigo, kAntigo, 2, 3, 15, 4242);
        mesPequeno(store, gerador::TipoPdv::SuiteNovo, kNovo, 2, 3, 15, 4346);
        caminho = caminhoMesLogs(app().paths(), mesAnoArquivo(kAntigo));
    }
    void TearDown() override {
        app().windows().unload(QStringLiteral("listLOG"));
        FinanceiroFixture::TearDown();
    }

    listLOG* abrir(bool novo) {
        app().state.itens_configuracao[42] = QStringLiteral("S");
        app().state.itens_configuracao[112] = novo ? QStringLiteral("S") : QString();
        app().state.itens_configuracao[114] = QStringLiteral("N");
        app().windows().unload(QStringLiteral("listLOG"));
        menuFinanceiro(QStringLiteral("Movimento dos Cai&xas"));
        auto* w = janela<listLOG>(QStringLiteral("listLOG"));
        if (w) abrirJanela(w);
        return w;
    }
    void pesquisar(listLOG* w, const QDate& de, const QDate& ate) {
        digitarNaCelula(w->GRID2, 1, 1, de.toString(QStringLiteral("dd/MM/yyyy")));
        digitarNaCelula(w->GRID2, 1, 2, ate.toString(QStringLiteral("dd/MM/yyyy")));
        dialogos().clear();
        clicar(w, QStringLiteral("&Pesquisar agora"));
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    }

    const QDate kAntigo{2026, 2, 2};
    const QDate kNovo{2026, 2, 4};
    QString caminho;
};

TEST_F(VendasDoMesTest, EveryFigureOfTheWindowComesToTheCountOfTheRows) {
    // The older journal's tenders in GRID10 columns 1 to 5; the newer one's modalities (three
    // and cash) in the modality grid.
    const int tendersAntigos[] = {58, 57, 55, 56, 54};
    for (const bool novo : {false, true}) {
        SCOPED_TRACE(novo ? "newer journal" : "older journal");
        const QDate de = novo ? kNovo : kAntigo, ate = de.addDays(1);
        const ContagemVendas c = contarVendas(caminho, de, ate);
        // The period has what sets the figures apart.
        ASSERT_GT(c.cuponsAnulados, 0);
        ASSERT_GT(c.linhasCanceladas, 0);
        ASSERT_FALSE(c.naoEncontrados.isEmpty());
        ASSERT_TRUE(c.porHora.contains(QStringLiteral("00:00")));
        ASSERT_TRUE(c.porHora.contains(QStringLiteral("23:00")));
        ASSERT_EQ(c.porCaixa.size(), 3);

        listLOG* w = abrir(novo);
        ASSERT_TRUE(w);
        for (const char* caixa : {"Chec&k-Outs", "Por &hora", "Por dia"})
            clicar(w, QString::fromUtf8(caixa));
        pesquisar(w, de, ate);
        const Grid& pag = *w->grid_pag_modalidades;
        // The summary's cells: sales, cost, profit, cancelled items and the tenders.
        const auto resumo = [&](int colunaAntiga, int contadaDoFim) {
            return Money::readNumber(novo ? pag.text(1, pag.maxCols() - contadaDoFim)
                                          : w->GRID10->text(1, colunaAntiga));
        };
        const auto tender = [&](int i) {
            return Money::readNumber(novo ? pag.text(1, i + 1) : w->GRID10->text(1, i + 1));
        };
        const auto conferirTenders = [&](const char* busca) {
            for (int i = 0; i < (novo ? 4 : 5); ++i)
                EXPECT_EQ(tender(i), c.recebidoPorCodigo.value(novo ? i + 1 : tendersAntigos[i]))
                    << busca << " tender " << i;
        };
        EXPECT_EQ(resumo(6, 4), c.vendas);
        EXPECT_EQ(resumo(8, 0), c.itensCancelados);
        EXPECT_EQ(resumo(10, 3), c.custo.rounded(2));
        EXPECT_EQ(resumo(9, 1), (c.vendas - c.custo).rounded(2));
        conferirTenders("listing");
        EXPECT_EQ(w->Label_total->text(), kTotalCupons);
        // Per group, checkout, hour and day.
        EXPECT_EQ(somasDaGrade(*w->GRID4, 2, {"Total"}), semZeros(c.porGrupo));
        EXPECT_EQ(Money::readNumber(w->GRID4->text(w->GRID4->maxRows(), 2)), c.vendas);
        EXPECT_EQ(somasDaGrade(*w->grid6), semZeros(c.porCaixa));
        EXPECT_EQ(somasDaGrade(*w->grid8), semZeros(c.porHora));
        EXPECT_EQ(somasDaGrade(*w->GRID11), semZeros(c.porDia));
        // The best sellers by product, the products not found apart.
        for (const Grid* g : {w->GRID5, w->GRID7, w->GRID12})
            EXPECT_EQ(somasDaGrade(*g, 4), semZeros(c.porProduto)) << g->objectName().toStdString();
        EXPECT_EQ(somasDaGrade(*w->grid_ne, 3, {"TOTAIS"}), semZeros(c.naoEncontrados));
        // The curve shares out the best sellers.
        clicarAba(w, QStringLiteral("Cur&va ABC"));
        clicar(w, QStringLiteral("Valor"));
        clicar(w, QStringLiteral("Analisar agora"));
        EXPECT_EQ(Money::readNumber(w->GRIDTOTAL->text(1, 2)), somaDe(c.porProduto));
        QMap<QString, Money> classes;
        for (const Grid* g : {w->GRID13, w->grid14, w->grid15})
            for (const auto& [codigo, valor] : somasDaGrade(*g, 4).asKeyValueRange())
                classes[codigo] += valor;
        EXPECT_EQ(semZeros(classes), semZeros(c.porProduto));
        // The operating result takes the sales.
        clicarAba(w, QStringLiteral("Cálculo  do preço de venda"));
        clicar(w, QStringLiteral("Pesquisar"));
        EXPECT_EQ(Money::readNumber(w->grid_operacionais->text(1, 2)), c.vendas);
        clicarAba(w, QStringLiteral("Análise"));

        // One group: what its items sold, beside their cost.
        const QString grupo = c.porGrupo.firstKey() == QLatin1String("Sem Código")
                                  ? std::next(c.porGrupo.begin()).key()
                                  : c.porGrupo.firstKey();
        digitarNaCaixa(w->Combo1, grupo);
        pesquisar(w, de, ate);
        EXPECT_EQ(resumo(6, 4), c.porGrupo.value(grupo)) << grupo.toStdString();
        EXPECT_EQ(w->Label_total->text(), kTotalFiltrado);

        // Without the coupons: the same sales, cancelled items and tenders.
        clicar(w, QStringLiteral("Sem listar os cupons (mais rápido)"));
        pesquisar(w, de, ate);
        EXPECT_EQ(resumo(6, 4), c.vendas);
        if (novo) {
            EXPECT_EQ(resumo(8, 0), c.itensCancelados);
        }
        conferirTenders("without coupons");
        EXPECT_EQ(w->Label_total->text(), kTotalCupons);
    }

    // The synthetic search over the whole month, from the yearly summary.
    const ContagemVendas mes = contarVendas(caminho, QDate(2026, 2, 1), QDate(2026, 2, 28));
    listLOG* w = abrir(false);
    ASSERT_TRUE(w);
    clicar(w, QStringLiteral("Sintética"));
    for (const char* caixa : {"Grup&os", "Mais vendidos C&urva ABC"})
        clicar(w, QString::fromUtf8(caixa));
    pesquisar(w, QDate(2026, 2, 1), QDate(2026, 2, 28));
    EXPECT_EQ(somasDaGrade(*w->GRID4, 2, {"Total"}), semZeros(mes.porGrupo));
    EXPECT_EQ(Money::readNumber(w->GRID4->text(w->GRID4->maxRows(), 2)), mes.vendas);
    QMap<QString, Money> produtos = mes.porProduto;
    for (auto i = mes.naoEncontrados.cbegin(); i != mes.naoEncontrados.cend(); ++i)
        produtos[i.key()] += i.value();
    EXPECT_EQ(somasDaGrade(*w->GRID5, 4), semZeros(produtos));
    EXPECT_EQ(somaColuna(*w->GRID7, 4), mes.vendas);
    // The period's summary: the coupons' sales, as the month's searches count them.
    EXPECT_EQ(Money::readNumber(w->GRID10->text(1, 6)), mes.vendas);
    EXPECT_EQ(w->Label_total->text(), kTotalCupons);
}

} // namespace
} // namespace kv::test
