/*
 * Tests the listing of transfers between store-room and shop floor on two levels: the query
 * functions run straight on the database, and the LSDEPSAL window opened from the menu. SetUp
 * records four transfers through gravarTransferencia, so the rows under test come from the real
 * writing code. Expected rows are strings joined with '|', and both tests compare against the same
 * constants.
 */
#include "platform/grid.h"
#include "startup/utilities.h"
#include "stock/LSDEPSAL.h"
#include "stock/deploja_fixture.h"
#include "stock/transferencia.h"
#include "support/pdf_texto.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

const QString kMenuLsdepsal = QStringLiteral("&Relatórios|Do Depósito pa&ra o Salão");

// Transfers on four days, the last one today (10/03/2026).
class LsdepsalTest : public MenuTransferenciaFixture {
protected:
    void SetUp() override {
        MenuTransferenciaFixture::SetUp();
        struct T {
            const char* data;
            SentidoTransferencia sentido;
            std::vector<std::pair<QString, QString>> linhas;
        } transferencias[] = {
            {"28/02/2026", SentidoTransferencia::DepositoParaSalao, {{kArroz, "1"}}},
            {"05/03/2026", SentidoTransferencia::DepositoParaSalao, {{kSuco, "2"}, {kFeijao, "3"}}},
            {"01/03/2026", SentidoTransferencia::SalaoParaDeposito, {{kSuco1000, "4"}}},
            {"10/03/2026", SentidoTransferencia::DepositoParaSalao, {{kArroz, "5"}}},
        };
        // The transfer of 05/03 is recorded before that of 01/03, so a listing in day order cannot
        // come from the order of insertion.
        for (const T& t : transferencias) {
            Transferencia x{QString::fromLatin1(t.data),
                            QStringLiteral("JOAO"),
                            QStringLiteral("PEDRO"),
                            t.sentido,
                            {}};
            // Only code and quantity are given. The expected rows still show descriptions, so
            // these do not come from the caller.
            for (const auto& [codigo, quantidade] : t.linhas)
                x.linhas.push_back({codigo, QString(), QString(), quantidade});
            // A fatal failure in SetUp makes googletest skip the test body, so no listing is
            // checked against half the transfers.
            const ResultadoTransferencia r = gravarTransferencia(app(), x);
            ASSERT_TRUE(r) << r.mensagem.toStdString();
        }
    }

    LSDEPSAL* abrir() { return menu.abrir<LSDEPSAL>(kMenuLsdepsal, "LSDEPSAL"); }
    static QStringList codigos(const Grid& g) {
        QStringList c;
        for (int r = 1; r <= g.maxRows(); ++r)
            c << g.text(r, 2);
        return c;
    }
};

const char* const kLinhaSuco = "05/03/2026|789100000002|SUCO 100% UVA|2|JOAO|PEDRO|MARIA";
const char* const kLinhaFeijao = "05/03/2026|789100000001|FEIJAO D'OURO 1KG|3|JOAO|PEDRO|MARIA";
// This transfer went from floor to store-room, so its quantity of 4 is listed as -4.
const char* const kLinhaSuco1000 =
    "01/03/2026|789200000001|SUCO 1000 ML LARANJA|-4|JOAO|PEDRO|MARIA";
const char* const kLinhaArrozHoje = "10/03/2026|000000000123|ARROZ TIPO 1 5KG|5|JOAO|PEDRO|MARIA";

TEST_F(LsdepsalTest, ThePeriodAndTheProductNarrowTheListingOnTheDayIndex) {
    struct Caso {
        QDate inicio, fim;
        const char* produto;
        QStringList linhas;
    } casos[] = {
        {{2026, 3, 1},
         {2026, 3, 10},
         "",
         {kLinhaSuco1000, kLinhaSuco, kLinhaFeijao, kLinhaArrozHoje}},
        {{2026, 3, 5}, {2026, 3, 5}, "", {kLinhaSuco, kLinhaFeijao}},
        {{2026, 2, 1},
         {2026, 3, 10},
         "123",
         {"28/02/2026|000000000123|ARROZ TIPO 1 5KG|1|JOAO|PEDRO|MARIA", kLinhaArrozHoje}},
        {{2026, 3, 1}, {2026, 3, 10}, "7891000000014", {kLinhaFeijao}},
        {{2026, 3, 1}, {2026, 3, 10}, "d'ouro", {kLinhaFeijao}},
        {{2026, 3, 1}, {2026, 3, 10}, "Suco", {kLinhaSuco1000, kLinhaSuco}},
        {{2026, 3, 1}, {2026, 3, 10}, "100%", {kLinhaSuco}},
        {{2026, 3, 11}, {2026, 3, 31}, "", {}},
    };
    // Both ends of the period count: 05/03 to 05/03 lists that day's two rows. The product matches
    // part of a code, a code with its check digit or part of a description in either case. The
    // text is taken literally: "100%" finds SUCO 100% UVA but not SUCO 1000 ML, which a wildcard
    // would also match.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.produto);
        const FiltroTransferencias f{c.inicio, c.fim, QString::fromLatin1(c.produto)};
        QStringList linhas;
        for (const QStringList& l : listarTransferencias(db(), f))
            linhas << l.join('|');
        EXPECT_EQ(linhas, c.linhas);

        QVariantList params;
        const QString sql = consultaTransferencias(f, params);
        // The plan is taken for the same filter that was just listed. Adding a product condition
        // must not turn the search by day into a table scan.
        const PlanoConsulta plano = db().plano(sql, params);
        EXPECT_TRUE(plano.indices.contains("DEPOSITOSALAO_DATA")) << plano.texto.toStdString();
        EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
    }
}

TEST_F(LsdepsalTest, ListsSortsPrintsAndLeavesFromTheMenu) {
    LSDEPSAL* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Lista de mercadorias que saíram do depósito para o salão.");
    EXPECT_EQ(w->Text1[0]->text(), "01/03/2026");
    EXPECT_EQ(w->Text1[1]->text(), "10/03/2026");

    // Each day is normalised as it is left.
    w->Text1[0]->setFocus();
    // Cleared first so that the typed digits do not mix with the date already there; 050326 then
    // becomes 05/03/2026.
    w->Text1[0]->clear();
    QTest::keyClicks(w->Text1[0], "050326");
    QTest::keyClick(w->Text1[0], Qt::Key_Return);
    EXPECT_EQ(w->Text1[0]->text(), "05/03/2026");
    EXPECT_TRUE(w->Text1[1]->hasFocus());
    w->Command2->click();
    EXPECT_EQ(linhasDaGrade(*w->grid1), (QStringList{kLinhaSuco, kLinhaFeijao, kLinhaArrozHoje}));

    // A title click sorts by that column; the cursor's row is yellow.
    QHeaderView* h = w->grid1->horizontalHeader();
    // The click lands 5 pixels inside the section, on the title itself rather than on the edge
    // that resizes the column.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    EXPECT_EQ(codigos(*w->grid1), (QStringList{kArroz, kFeijao, kSuco}));
    w->grid1->setActiveCell(2, 1);
    EXPECT_EQ(w->grid1->backColor(2, 3), QColor(255, 255, 0));
    w->grid1->setActiveCell(3, 1);
    // An invalid QColor means that the cell has no colour of its own, so the highlight left the
    // row together with the cursor.
    EXPECT_FALSE(w->grid1->backColor(2, 3).isValid());
    EXPECT_EQ(w->grid1->backColor(3, 3), QColor(255, 255, 0));

    // The product field narrows it; Enter there lists.
    w->Text1[2]->setFocus();
    QTest::keyClicks(w->Text1[2], "feijao");
    QTest::keyClick(w->Text1[2], Qt::Key_Return);
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList{kLinhaFeijao});
    w->Text1[2]->clear();
    // Listing again brings back the day order (Suco, Feijao, Arroz) in place of the sorted one.
    // The block printed below depends on it: rows 2 to 3 must be Feijao and Arroz.
    w->Command2->click();

    // Printing: every row, or the rows selected, under the period's title.
    struct Caso {
        std::optional<GridBlock> bloco;
        QStringList dentro, fora;
    } casos[] = {
        {std::nullopt, {"SUCO 100% UVA", "FEIJAO D'OURO 1KG", "ARROZ TIPO 1 5KG"}, {}},
        {GridBlock{2, 1, 3, 7}, {"FEIJAO D'OURO 1KG", "ARROZ TIPO 1 5KG"}, {"SUCO 100% UVA"}},
    };
    int n = 0;
    // The case without a block has to come first, because the loop does not clear a selection once
    // made.
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        if (c.bloco) w->grid1->selectBlock(*c.bloco);
        // A separate file for each case, lista1.pdf and then lista2.pdf, keeps the second check
        // from reading the first output.
        const QString pdf = store.programFolder() + QStringLiteral("/lista%1.pdf").arg(++n);
        w->setDestinoImpressao(pdf);
        w->Command1->click();
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join(';').toStdString();
        const QString texto = textoDoPdf(pdf).simplified();
        for (const QString& esperado :
             QStringList{"MERCADO DO TESTE",
                         "Entre depósito e salão de 05/03/2026 até 10/03/2026"} +
                 c.dentro)
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
        for (const QString& ausente : c.fora)
            EXPECT_FALSE(texto.contains(ausente)) << ausente.toStdString();
    }

    w->Command3->click();
    EXPECT_EQ(menu.estoqueMostrado, 1);
    // The test runs no event loop of its own, so deferred deletions are delivered by hand before
    // the window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded("LSDEPSAL"), nullptr);
}

TEST_F(LsdepsalTest, AMissingDayIsAskedForBeforeListing) {
    LSDEPSAL* w = abrir();
    ASSERT_TRUE(w);
    // 31 February does not exist, so two messages follow in order: one naming the day, then the
    // request for the period's dates. Focus goes to the faulty field and the grid stays empty.
    w->Text1[1]->setText("31/02/2026");
    w->Command2->click();
    EXPECT_EQ(store.dialogs().texts(),
              QStringList({QString::fromUtf8(kDataInexistente).arg("31/02/2026"),
                           "Digite as datas do período."}));
    EXPECT_TRUE(w->Text1[1]->hasFocus());
    EXPECT_EQ(w->grid1->maxRows(), 0);
}

} // namespace
