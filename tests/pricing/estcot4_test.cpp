/*
 * Checks the listing that groups a quotation's winning offers by supplier, and the window built on
 * it. The fixture stores lines and answers, melhoresOfertasPorFornecedor keeps the lowest non-zero
 * offers for the model asked for, and celulasOfertaAgrupada turns each into eight cells. The
 * window tests share the same data and expected rows: the grid fills on opening and again on a
 * return, without a button being pressed, and the remaining tests cover searching, printing and
 * leaving.
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/cotacao.h"
#include "pricing/estcot4.h"
#include "pricing/janelas_precos.h"
#include "pricing/melhores_precos.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/outra_janela.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kv;

namespace {

const QString kNomeEstcot4 = QStringLiteral("estcot4");
const QColor kAmareloClaroEstcot4(255, 255, 192);

const QString kArrozEstcot4 = QStringLiteral("7890000000015");
const QString kFeijaoEstcot4 = QStringLiteral("7890000000025");
const QString kOleo = QStringLiteral("7890000000035");
const QString kSal = QStringLiteral("7890000000045");
const QString kCafeEstcot4 = QStringLiteral("7890000000055");

// The model in use is "Maio"; ABRIL, an older one, holds cheaper answers.
class Estcot4Test : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        gravarModelos(db(), {{QStringLiteral("ABRIL"), false}, {QStringLiteral("Maio"), true}});
        store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)));
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {kNomeEstcot4};
    }

    // The line's description is a fixed 'X'. The listing shows the one stored with the answer,
    // which is why the expected rows read ARROZ or CAFE.
    void linha(int n, const QString& codigo) {
        db().exec("INSERT INTO COTACAOPROD (MODELO, LINHA, CODIGO, PRODUTO) "
                  "VALUES ('Maio', ?, ?, 'X')",
                  {n, codigo});
    }
    void resposta(const char* modelo, const char* fornecedor, const QString& codigo,
                  const char* oferta, const char* descricao) {
        // The stored 20000 appears as 2.00 in the last cell, money being kept as an integer with
        // four decimals.
        db().exec("INSERT INTO COTACAO (MODELO, FORNECEDOR, CODIGO, DESCRICAO, ULTIMOPRECO, "
                  "PRECOOFERECIDO, DATACOTACAO) VALUES (?, ?, ?, ?, 20000, ?, '2026-03-09')",
                  {QString::fromLatin1(modelo), QString::fromLatin1(fornecedor), codigo,
                   QString::fromLatin1(descricao),
                   Money::readNumber(QString::fromLatin1(oferta)).toDb()});
    }

    // ARROZ tied between two suppliers, FEIJAO among three, OLEO all zero, SAL answered only
    // under ABRIL, CAFE by one supplier; ARROZ listed twice, and a free line nobody answered.
    void cotacaoMaio() {
        linha(1, kArrozEstcot4);
        linha(2, kFeijaoEstcot4);
        linha(3, kOleo);
        linha(4, kSal);
        linha(5, kCafeEstcot4);
        linha(6, kArrozEstcot4);
        linha(7, QStringLiteral("1"));
        resposta("Maio", "Beta", kArrozEstcot4, "5", "ARROZ");
        resposta("Maio", "alfa", kArrozEstcot4, "5", "ARROZ");
        resposta("Maio", "GAMA", kArrozEstcot4, "6", "ARROZ");
        // Cheaper than the winning 5 but stored under another model; if it were counted, DELTA
        // alone would win ARROZ.
        resposta("ABRIL", "DELTA", kArrozEstcot4, "1", "ARROZ");
        for (const char* f : {"GAMA", "Beta", "alfa"})
            resposta("Maio", f, kFeijaoEstcot4, "3", "FEIJAO");
        // Beta's second answer for FEIJAO is zero: it must neither win nor cost Beta its share of
        // the tie at 3.
        resposta("Maio", "Beta", kFeijaoEstcot4, "0", "FEIJAO");
        resposta("Maio", "GAMA", kOleo, "0", "OLEO");
        resposta("Maio", "Beta", kOleo, "0", "OLEO");
        resposta("ABRIL", "Beta", kSal, "1", "SAL");
        resposta("Maio", "Beta", kCafeEstcot4, "12.5", "CAFE");
    }

    QStringList listar() {
        QStringList linhas;
        for (const OfertaAgrupada& o : melhoresOfertasPorFornecedor(db(), "Maio").linhas)
            linhas << celulasOfertaAgrupada(o).join(QLatin1Char('|'));
        return linhas;
    }

    estcot4* abrir() { return mostrar<estcot4>(kNomeEstcot4); }
};

// By supplier with the case ignored; ties of two and three marked once and twice.
const QStringList kAgrupadas{
    "7890000000015 --> ||ARROZ|5|09/03/2026|alfa||2.00",
    "7890000000025 -->  --> ||FEIJAO|3|09/03/2026|alfa||2.00",
    "7890000000015 --> ||ARROZ|5|09/03/2026|Beta||2.00",
    "7890000000025 -->  --> ||FEIJAO|3|09/03/2026|Beta||2.00",
    "7890000000055||CAFE|12.5|09/03/2026|Beta||2.00",
    "7890000000025 -->  --> ||FEIJAO|3|09/03/2026|GAMA||2.00",
};

TEST_F(Estcot4Test, WinningOffersOfTheCurrentModelBySupplierWithTiesMarked) {
    cotacaoMaio();
    // Ignoring case puts alfa before Beta, where byte order would put it last. Each arrow stands
    // for one other supplier at the same price: ARROZ at 5 has one, FEIJAO at 3 has two and CAFE
    // has none.
    EXPECT_EQ(listar(), kAgrupadas);
}

TEST_F(Estcot4Test, WithinASupplierByKeyAndANegativeOfferCounts) {
    linha(1, kArrozEstcot4);
    linha(2, kFeijaoEstcot4);
    resposta("Maio", "Beta", kFeijaoEstcot4, "4", "FEIJAO");
    resposta("Maio", "Beta", kArrozEstcot4, "-1", "ARROZ");
    resposta("Maio", "alfa", kArrozEstcot4, "2", "ARROZ");
    // FEIJAO was stored first, so it precedes ARROZ despite its higher code and later line: within
    // a supplier the rows follow the order in which the answers were inserted. Zero alone means no
    // price, so -1 beats alfa's 2.
    EXPECT_EQ(listar(), (QStringList{"7890000000025||FEIJAO|4|09/03/2026|Beta||2.00",
                                     "7890000000015||ARROZ|-1|09/03/2026|Beta||2.00"}));
}

TEST_F(Estcot4Test, NoLinesAndNoAnswers) {
    EXPECT_TRUE(melhoresOfertasPorFornecedor(db(), "Maio").semLinhas);
    linha(1, kSal);
    resposta("ABRIL", "Beta", kSal, "1", "SAL");
    const OfertasAgrupadas o = melhoresOfertasPorFornecedor(db(), "Maio");
    // A line exists, so semLinhas is false although the result is empty; SAL was answered under
    // ABRIL alone.
    EXPECT_FALSE(o.semLinhas);
    EXPECT_TRUE(o.linhas.empty());
}

TEST_F(Estcot4Test, WindowListsWhenShownAndAgainOnEveryReturn) {
    cotacaoMaio();
    estcot4* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Melhores preços de Cotação - MAIO");
    EXPECT_EQ(test::linhasDaGrade(*w->grid1), kAgrupadas);
    EXPECT_EQ(w->grid1->text(0, 7), "cHAVEPRIMARIA");
    EXPECT_TRUE(store.dialogs().texts().isEmpty());

    // alfa's 12 beats Beta's 12.5, so CAFE moves from one group to the other. The count stays at
    // six, and the row becomes the third, after alfa's ARROZ and FEIJAO.
    resposta("Maio", "alfa", kCafeEstcot4, "12", "CAFE");
    test::voltarDeOutraJanela(w);
    EXPECT_EQ(w->grid1->maxRows(), 6);
    EXPECT_EQ(w->grid1->text(3, 1), "7890000000055");
    EXPECT_EQ(w->grid1->text(3, 6), "alfa");
}

TEST_F(Estcot4Test, WithoutLinesTheWindowSaysSoAndCloses) {
    estcot4* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Monte uma cotação primeiro."});
    EXPECT_EQ(store.dialogs().messages[0].icon, Dialogs::Icon::Warning);
    // The close is completed by the event loop, which is why abrir could still return a window;
    // events have to run before the window can be seen gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(app().windows().loaded(kNomeEstcot4), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

TEST_F(Estcot4Test, CursorRowAndSearchPaintTheirRowLightYellow) {
    cotacaoMaio();
    estcot4* w = abrir();
    Grid* g = w->grid1;
    // The cursor starts on row 1, so that row is painted before anything is pressed.
    EXPECT_EQ(g->backColor(1, 3), kAmareloClaroEstcot4);
    g->setActiveCell(4, 2);
    EXPECT_EQ(g->backColor(4, 3), kAmareloClaroEstcot4);
    EXPECT_NE(g->backColor(1, 3), kAmareloClaroEstcot4);

    w->Text1->setText("0055");
    w->Command7->click();
    EXPECT_EQ(g->activeRow(), 5);
    EXPECT_EQ(g->backColor(5, 6), kAmareloClaroEstcot4);
    EXPECT_NE(g->backColor(4, 3), kAmareloClaroEstcot4);

    w->Text2->setText("FEIJAO"); // the description is column 3
    w->Command7->click();
    // The search does not go on from the cursor: after row 5 the next FEIJAO is in row 6, yet row
    // 2 is found.
    EXPECT_EQ(g->activeRow(), 2);
    w->Text2->setText("feijao");
    w->Command7->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Não encontrado"});
    EXPECT_TRUE(w->Text2->text().isEmpty());
}

TEST_F(Estcot4Test, PrintsEveryRowTitledWithToday) {
    cotacaoMaio();
    estcot4* w = abrir();
    w->setDestinoImpressao(pdf());
    // Only the first row is selected, and the print must ignore that: CAFE and GAMA stand in later
    // rows.
    w->grid1->selectBlock({1, 1, 1, 8});
    w->Command6[1]->click();
    const QString texto = test::textoDoPdf(pdf());
    esperarTrechos(texto, {"Melhores preços de Cotação - Emitido em 10/03/2026", "ARROZ", "FEIJAO",
                           "CAFE", "GAMA", "12.5"});
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(Estcot4Test, SaidaShowsTheStockWindow) {
    cotacaoMaio();
    estcot4* w = abrir();
    w->Command1->click();
    // Leaving by the button needs no processEvents before this check, unlike the close without
    // lines.
    EXPECT_EQ(app().windows().loaded(kNomeEstcot4), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

} // namespace
