/*
 * Checks the shelf tags printed from the batch grid and from the changed-price listing, and the
 * release of that listing. Both printing paths write the job's rows to creport, run the report and
 * set ETIQUETAS on the products, so the tests read back the table, the recorder and the flags.
 * They differ in the price: the batch takes it from the grid, the listing from the product. The
 * release prints nothing; it asks for confirmation, sets METODO and removes repeated rows from the
 * grid it is given.
 */
#include "labels/etiquetas_fixture.h"
#include "labels/prateleiras.h"
#include "support/relatorios_gravados.h"

#include <QSqlQuery>

using namespace kv;
using namespace kv::test;

namespace {

// Has a promotion price but no active promotion, so its tags must show 12.50 and not 9.90. The
// part of the description from the @ on appears on the first design and is cut on the second.
const ProdutoTeste kCafePrateleira{.codigo = QStringLiteral("789100000001"),
                                   .digito = QStringLiteral("3"),
                                   .descricao = QStringLiteral("CAFE TORRADO@500G"),
                                   .precoVenda = Money::fromCents(1250),
                                   .precoPromocao = Money::fromCents(990)};
// The promotion is active, so the listing must print 3.00 in place of 3.50.
const ProdutoTeste kArrozPrateleira{.codigo = QStringLiteral("789100000002"),
                                    .digito = QStringLiteral("0"),
                                    .descricao = QStringLiteral("ARROZ TIPO 1"),
                                    .unidade = QStringLiteral("KG"),
                                    .precoVenda = Money::fromCents(350),
                                    .precoPromocao = Money::fromCents(300),
                                    .promocaoAtiva = 1};
const ProdutoTeste kFeijaoPrateleira{.codigo = QStringLiteral("789100000003"),
                                     .digito = QStringLiteral("7"),
                                     .descricao = QStringLiteral("FEIJAO"),
                                     .precoVenda = Money::fromCents(899)};
// Never inserted: stands for a row whose product cannot be found.
const QString kAusente = QStringLiteral("789199999999");

// A row of `creport` as texts, "<null>" for an empty column.
using Linha = QStringList;
// Keeps Null apart from an empty text, as toString gives an empty string for both.
const QString kNulo = QStringLiteral("<null>");

class PrateleirasTest : public EtiquetasFixture {
protected:
    void SetUp() override {
        // The base comes first because the lines below already use the application and the
        // database.
        EtiquetasFixture::SetUp();
        app().state.nome_maquina = QStringLiteral("CAIXA1");
        for (const ProdutoTeste& p : {kCafePrateleira, kArrozPrateleira, kFeijaoPrateleira})
            inserir(p);
    }

    std::vector<Linha> linhasCreport() {
        std::vector<Linha> linhas;
        // Reads the whole table with no filter on the job, so an exact match also shows that rows
        // of this machine's earlier job are gone. Ordering by ID gives the order of writing.
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT CAMPO1, CAMPO2, CAMPO3, CAMPO4, CAMPO5, CAMPO6 FROM creport ORDER BY ID"));
        while (q.next()) {
            Linha l;
            for (int i = 0; i < 6; ++i)
                l << (q.value(i).isNull() ? kNulo : q.value(i).toString());
            linhas.push_back(l);
        }
        return linhas;
    }
    int metodo(const QString& codigo) {
        return db()
            .scalar(QStringLiteral("SELECT METODO FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo})
            .toInt();
    }
};

TEST_F(PrateleirasTest, BatchTagsTakeThePriceTheGridShows) {
    // Columns 8, 9 and 10 as the grid shows them, edited or not.
    const std::vector<LinhaEtiqueta> linhas = {
        {kCafePrateleira.codigo,
         {},
         QStringLiteral("12.5"),
         QStringLiteral("9.90"),
         QStringLiteral("0")},
        {kArrozPrateleira.codigo,
         {},
         QStringLiteral("3.50"),
         QStringLiteral("2,9"),
         QStringLiteral("1")},
        {kAusente, {}, QStringLiteral("4"), {}, {}},
    };
    struct Caso {
        bool segundo;
        std::vector<Linha> esperadas;
    };
    // The last grid column picks the price: "0" or empty takes the sale price, "1" the promotion.
    // The first design copies the text untouched, "2,9" included; the second turns it into two
    // decimals, so "2,9" becomes "2.90" and "4" becomes "4.00". The missing product keeps its
    // label, with the price alone.
    const Caso casos[] = {
        {false,
         {{kCafePrateleira.codigo, "3", "CAFE TORRADO@500G", "UN", "12.5", kNulo},
          {kArrozPrateleira.codigo, "0", "ARROZ TIPO 1", "KG", "2,9", kNulo},
          {kNulo, kNulo, kNulo, kNulo, "4", kNulo}}},
        {true,
         {{kCafePrateleira.codigo, "3", "CAFE TORRADO", "UN", "12.50", kNulo},
          {kArrozPrateleira.codigo, "0", "ARROZ TIPO 1", "KG", "2.90", kNulo},
          {kNulo, kNulo, kNulo, kNulo, "4.00", kNulo}}},
    };
    for (const Caso& c : casos) {
        // Both flags are 1 after the first design, so without the reset the second would pass even
        // if it never set them.
        db().exec(QStringLiteral("UPDATE PRODUTOS SET ETIQUETAS = 0"));
        relatorios->emitidos.clear();
        EXPECT_TRUE(prateleirasLote(app(), linhas, c.segundo));
        EXPECT_EQ(linhasCreport(), c.esperadas) << c.segundo;
        EXPECT_EQ(etiquetasGravadas(kCafePrateleira.codigo), 1);
        EXPECT_EQ(etiquetasGravadas(kArrozPrateleira.codigo), 1);
        EXPECT_EQ(etiquetasGravadas(kFeijaoPrateleira.codigo), 0);
        ASSERT_EQ(relatorios->emitidos.size(), 1u);
        EXPECT_EQ(relatorios->emitidos[0].destino, DestinoRelatorio::Impressora);
    }
    // A product that is not found is no reason for a message: the run succeeds silently.
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PrateleirasTest, EachDesignHasItsTemplateAndFormulaZeroEmptiedOnTheSecond) {
    // The first design passes no formulas. The second passes exactly one, with both name and value
    // empty.
    const ExecucaoRelatorio um = execucaoPrateleiras(false);
    EXPECT_EQ(um.modelo, QStringLiteral("ETIQPRAT.rpt"));
    EXPECT_EQ(um.destino, DestinoRelatorio::Impressora);
    EXPECT_TRUE(um.formulas.empty());
    EXPECT_TRUE(um.fontesSecao.isEmpty());

    const ExecucaoRelatorio dois = execucaoPrateleiras(true);
    EXPECT_EQ(dois.modelo, QStringLiteral("ETIQP01.rpt"));
    EXPECT_EQ(dois.destino, DestinoRelatorio::Impressora);
    ASSERT_EQ(dois.formulas.size(), 1u);
    EXPECT_TRUE(dois.formulas[0].nome.isEmpty());
    EXPECT_TRUE(dois.formulas[0].valor.isEmpty());
    EXPECT_TRUE(dois.fontesSecao.isEmpty());
    // Ties the two names to the templates that the layout code knows, so renaming one on either
    // side alone is noticed.
    for (const bool segundo : {false, true})
        EXPECT_TRUE(modeloExiste(execucaoPrateleiras(segundo).modelo)) << segundo;
}

TEST_F(PrateleirasTest, AFailingRunPrintsNothingAndLeavesTheFlags) {
    // This machine's last job stays when the next one fails.
    db().exec(QStringLiteral("INSERT INTO creport (CAMPO1, TRABALHO) VALUES ('anterior', ?)"),
              {QStringLiteral("CAIXA1|antes")});
    const QString motivo = QStringLiteral("Impressora não encontrada: Laser");
    // The failure is armed again before the second call, so that each of the two printing paths
    // meets it.
    relatorios->falharProximo = motivo;
    EXPECT_FALSE(prateleirasLote(
        app(), {{kCafePrateleira.codigo, {}, QStringLiteral("12.50"), {}, QStringLiteral("0")}},
        false));
    relatorios->falharProximo = motivo;
    EXPECT_FALSE(prateleirasPrecalt(app(), {{kArrozPrateleira.codigo + "-0", "X"}}, true));
    EXPECT_TRUE(relatorios->emitidos.empty());
    EXPECT_EQ(etiquetasGravadas(kCafePrateleira.codigo), 0);
    EXPECT_EQ(etiquetasGravadas(kArrozPrateleira.codigo), 0);
    // Only the old row is left, so a failed run must undo both its own new rows and the removal of
    // the previous job.
    const std::vector<Linha> anterior = {{"anterior", kNulo, kNulo, kNulo, kNulo, kNulo}};
    EXPECT_EQ(linhasCreport(), anterior);
    // One message for each failed call, with the reason appended unchanged.
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    for (const Dialogs::Message& m : store.dialogs().messages) {
        EXPECT_EQ(m.text, QStringLiteral("Ocorreu o erro: ") + motivo);
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(m.title, QStringLiteral("Pellaro Sistemas"));
    }
}

// An empty batch and a listing without marks both count as success. No job is written and no
// report is run, so there is nothing to flag either.
TEST_F(PrateleirasTest, NothingMarkedPrintsNothing) {
    EXPECT_TRUE(prateleirasLote(app(), {}, false));
    EXPECT_TRUE(prateleirasPrecalt(app(), {{kCafePrateleira.codigo + "-3", {}}}, true));
    EXPECT_TRUE(relatorios->emitidos.empty());
    EXPECT_TRUE(linhasCreport().empty());
    EXPECT_EQ(etiquetasGravadas(kCafePrateleira.codigo), 0);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PrateleirasTest, ChangedPriceTagsTakeThePriceOfTheProduct) {
    // Any text counts as a mark, "ok" as well as "X", and the unmarked row is skipped. The last
    // row has no check digit and must still find its product. The rows carry no price, so the one
    // printed can only come from the product.
    const std::vector<LinhaPrecalt> linhas = {
        {kCafePrateleira.codigo + "-3", QStringLiteral("X")},
        {kFeijaoPrateleira.codigo + "-7", {}},
        {kArrozPrateleira.codigo + "-0", QStringLiteral("ok")},
        {kAusente + "-5", QStringLiteral("X")},
        {kFeijaoPrateleira.codigo, QStringLiteral("X")},
    };
    struct Caso {
        bool segundo;
        std::vector<Linha> esperadas;
    };
    // Rows follow the order of the marked lines. For the missing product even the price is Null,
    // unlike in the batch, because there is no product to read it from.
    const Caso casos[] = {
        // Unformatted: the promotion's 3.00 prints "3".
        {false,
         {{kCafePrateleira.codigo, "3", "CAFE TORRADO@500G", "UN", "12.5", kNulo},
          {kArrozPrateleira.codigo, "0", "ARROZ TIPO 1", "KG", "3", kNulo},
          {kNulo, kNulo, kNulo, kNulo, kNulo, kNulo},
          {kFeijaoPrateleira.codigo, "7", "FEIJAO", "UN", "8.99", kNulo}}},
        {true,
         {{kCafePrateleira.codigo, "3", "CAFE TORRADO", "UN", "12.50", kNulo},
          {kArrozPrateleira.codigo, "0", "ARROZ TIPO 1", "KG", "3.00", kNulo},
          {kNulo, kNulo, kNulo, kNulo, kNulo, kNulo},
          {kFeijaoPrateleira.codigo, "7", "FEIJAO", "UN", "8.99", kNulo}}},
    };
    for (const Caso& c : casos) {
        db().exec(QStringLiteral("UPDATE PRODUTOS SET ETIQUETAS = 0"));
        relatorios->emitidos.clear();
        EXPECT_TRUE(prateleirasPrecalt(app(), linhas, c.segundo));
        EXPECT_EQ(linhasCreport(), c.esperadas) << c.segundo;
        for (const ProdutoTeste& p : {kCafePrateleira, kArrozPrateleira, kFeijaoPrateleira})
            EXPECT_EQ(etiquetasGravadas(p.codigo), 1) << p.codigo.toStdString();
        ASSERT_EQ(relatorios->emitidos.size(), 1u);
        EXPECT_EQ(relatorios->emitidos[0].destino, DestinoRelatorio::Impressora);
    }
}

TEST_F(PrateleirasTest, ReleaseMarksTheFirstRowOfEachMarkedProduct) {
    const ProdutoTeste fora{.codigo = QStringLiteral("789100000004"),
                            .digito = QStringLiteral("4"),
                            .descricao = QStringLiteral("SAL")};
    inserir(fora);
    const QString cafe = kCafePrateleira.codigo + "-3";
    const QString arroz = kArrozPrateleira.codigo + "-0";
    const QString feijao = kFeijaoPrateleira.codigo + "-7";
    // A row leaves the grid when an earlier row of the same product is marked. So the second
    // coffee and the second bean rows go, while both rice rows stay because the first was not
    // marked.
    const std::vector<LinhaPrecalt> linhas = {
        {cafe, QStringLiteral("X")},
        {arroz, {}},
        {cafe, {}},                   // after the marked one: leaves the listing
        {arroz, QStringLiteral("X")}, // the earlier row was not marked: stays
        {feijao, QStringLiteral("X")},
        {feijao, QStringLiteral("X")},
        {fora.codigo + "-4", {}},
    };
    const std::vector<LinhaPrecalt> restantes = {linhas[0], linhas[1], linhas[3], linhas[4],
                                                 linhas[6]};
    // Both release values follow the same rules; the number passed in is what ends up in METODO.
    for (const int m : {1, 2}) {
        db().exec(QStringLiteral("UPDATE PRODUTOS SET METODO = 0"));
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::Yes);
        // A fresh copy for each round, as the release removes rows from the list it receives.
        std::vector<LinhaPrecalt> grade = linhas;
        EXPECT_TRUE(liberarPrecalt(app(), grade, m));
        ASSERT_EQ(grade.size(), restantes.size());
        for (size_t i = 0; i < grade.size(); ++i) {
            EXPECT_EQ(grade[i].codigo, restantes[i].codigo) << i;
            EXPECT_EQ(grade[i].marca, restantes[i].marca) << i;
        }
        // Rice is released too, though its mark is on the second row. The rows hold no price here,
        // and that does not keep them from being released.
        for (const ProdutoTeste& p : {kCafePrateleira, kArrozPrateleira, kFeijaoPrateleira})
            EXPECT_EQ(metodo(p.codigo), m) << p.codigo.toStdString();
        EXPECT_EQ(metodo(fora.codigo), 0);
        // The question is the only message, so a release without conflicts ends quietly. Its
        // default button is No, so confirming takes a deliberate choice.
        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& q = store.dialogs().messages[0];
        EXPECT_EQ(q.text, QStringLiteral("Confirma a liberação dos produtos marcados?"));
        EXPECT_EQ(q.title, QStringLiteral("Pellaro Sistemas"));
        EXPECT_EQ(q.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(q.buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(q.defaultButton, Dialogs::Answer::No);
    }

    // No: the listing and the products stay as they are.
    db().exec(QStringLiteral("UPDATE PRODUTOS SET METODO = 0"));
    store.dialogs().answer(Dialogs::Answer::No);
    std::vector<LinhaPrecalt> grade = linhas;
    // Refusing returns false and leaves the repeated rows in the grid as well.
    EXPECT_FALSE(liberarPrecalt(app(), grade, 1));
    EXPECT_EQ(grade.size(), linhas.size());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE METODO <> 0")).toInt(), 0);
}

} // namespace
