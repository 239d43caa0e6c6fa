/*
 * Checks the value of the stock at cost and at sale price, by group and by product. One path
 * values the current products and logs a row for each group in INVENTARIO; the other reads the
 * daily snapshots and lists the capital of a chosen day. The two use different sale prices for
 * promotions, so the same products give different totals. Set-up fills the groups and products,
 * and tests of the listings must take the snapshots first. Logged amounts are whole
 * ten-thousandths (90000 is 9.00), while the listings show two decimals.
 */
#include "platform/db.h"
#include "registers/loja_registros.h"
#include "startup/manutencao_diaria.h"
#include "stock/capital_estoque.h"
#include "support/linhas_teste.h"

#include <QFile>

using namespace kv;
using namespace kv::test;

namespace {

// One product row to insert, with its prices in cents; the insert turns them into the
// ten-thousandths that the table holds.
struct ProdutoCapital {
    const char* codigo;
    const char* descricao;
    const char* grupo;
    // Left invalid when the product has no quantity, which is stored as NULL and is not the same
    // case as 0.0.
    QVariant estoque;
    qint64 custoCentavos;
    qint64 vendaCentavos;
    qint64 promocaoCentavos;
    int promocaoAtiva;
};

// Groups whose values show each rule: promotions valued in the pass (BEBIDAS), an empty
// quantity (MERCEARIA), a loss of 2.5% (PERDA), no cost (SEM CUSTO), no products (VAZIO), and
// a product of a group the register lacks.
class CapitalEstoqueTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so without this
        // check the inserts would go on with a store that is not ready.
        if (HasFatalFailure()) return;
        int n = 1;
        // The codes 1 to 5 run against the alphabet, so the alphabetical group list expected from
        // the pass cannot come from the order of the codes.
        for (const char* g : {"VAZIO", "SEM CUSTO", "PERDA", "MERCEARIA", "BEBIDAS"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {n++, QString::fromUtf8(g)});
        const ProdutoCapital produtos[] = {
            {"000000000001", "CERVEJA", "BEBIDAS", 3.5, 200, 300, 250, 1},
            {"000000000002", "REFRIGERANTE", "BEBIDAS", 2.0, 100, 200, 150, 0},
            {"000000000003", "ARROZ 5KG", "MERCEARIA", 2.5, 1000, 1500, 0, 0},
            {"000000000004", "ACUCAR", "MERCEARIA", QVariant(), 300, 400, 0, 0},
            {"000000000005", "BOLO", "PERDA", 1.0, 10000, 9750, 0, 0},
            {"000000000006", "BRINDE", "SEM CUSTO", 2.0, 0, 500, 0, 0},
            {"000000000007", "AVULSO", "OUTRO", 1.0, 100, 200, 0, 0},
            {"000000000008", "FEIJAO", "MERCEARIA", 0.0, 500, 800, 0, 0},
        };
        // Cents times 100 give the stored unit: 250 becomes 25000, or 2.50. The last character of
        // the code serves as its digit, which is why the listings show 000000000003 as
        // 0000000000033. A missing quantity is bound as a null of type double, not as an invalid
        // value.
        for (const ProdutoCapital& p : produtos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, "
                      "UNIDADE, ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, "
                      "PROMOCAOATIVA) VALUES (?, ?, ?, 'ATACADAO', ?, 'UN', ?, ?, ?, ?, ?)",
                      {p.codigo, QString(QChar(p.codigo[11])), p.descricao,
                       QString::fromUtf8(p.grupo),
                       p.estoque.isValid() ? p.estoque : QVariant(QMetaType(QMetaType::Double)),
                       p.custoCentavos * 100, p.vendaCentavos * 100, p.promocaoCentavos * 100,
                       p.promocaoAtiva});
    }

    QStringList inventario() {
        return linhasDaConsulta(db(), "SELECT GRUPO, TOTAL_DO_CUSTO, TOTAL_DA_VENDA, SALDO, "
                                      "PERCENTUAL_DE_LUCRO, DATA, HORA FROM INVENTARIO "
                                      "ORDER BY HORA, GRUPO");
    }

    // Snapshots of 09/03 (the rice counted at 1) and of today, 10/03.
    void fotografar() {
        // The clock is set before each snapshot because the snapshot is filed under the clock's
        // day. The second half puts the rice back to 2.5, so the products end as set-up left them
        // and the two days differ only in that quantity. The assertions here return only from this
        // helper, so callers must check for a fatal failure themselves.
        store.clock().set(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 1 WHERE COD_PRODUTO = '000000000003'");
        ASSERT_TRUE(fotografarEstoque(app()));
        store.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 2.5 WHERE COD_PRODUTO = '000000000003'");
        ASSERT_TRUE(fotografarEstoque(app()));
    }

    // Turns each row into one string. An empty row of five cells becomes four bars, which is how
    // the blank line before the totals appears in the expected lists.
    static QStringList juntar(const std::vector<QStringList>& linhas) {
        QStringList r;
        for (const QStringList& l : linhas)
            r << l.join(QLatin1Char('|'));
        return r;
    }

    // A trigger that refuses the INVENTARIO row of one group, on either engine.
    void recusarGrupo(const char* grupo) {
        // The server needs a function for its trigger to call, while the other engine takes the
        // condition and the error in the trigger itself. Both raise the text "grupo recusado",
        // which the failure test looks for.
        if (db().onServer()) {
            db().exec(
                QStringLiteral("CREATE FUNCTION recusar_grupo() RETURNS trigger AS $$ BEGIN IF "
                               "NEW.grupo = '%1' THEN RAISE EXCEPTION 'grupo recusado'; END IF; "
                               "RETURN NEW; END $$ LANGUAGE plpgsql")
                    .arg(QLatin1String(grupo)));
            db().exec("CREATE TRIGGER recusar BEFORE INSERT ON inventario FOR EACH ROW "
                      "EXECUTE FUNCTION recusar_grupo()");
        } else {
            // ABORT undoes only the statement that failed. Rows inserted earlier in the same
            // transaction stay until the caller rolls back, so this trigger alone does not empty
            // the table.
            db().exec(QStringLiteral("CREATE TRIGGER recusar BEFORE INSERT ON INVENTARIO WHEN "
                                     "NEW.GRUPO = '%1' BEGIN SELECT RAISE(ABORT, 'grupo "
                                     "recusado'); END")
                          .arg(QLatin1String(grupo)));
        }
    }
};

// What a full pass logs at 09:30. For BEBIDAS the cost is 3.5 x 2.00 + 2 x 1.00 = 9.00, the sale
// 8.75 + 3.00 = 11.75 and the balance 2.75, or 30.55% of the cost, logged as 30. VAZIO has no row
// because it has no products, and OUTRO none because it is not a registered group.
const QStringList kPasse = {
    "BEBIDAS|90000|117500|27500|30|2026-03-10|09:30:00",
    "MERCEARIA|250000|375000|125000|50|2026-03-10|09:30:00",
    "PERDA|1000000|975000|-25000|-3|2026-03-10|09:30:00",
    "SEM CUSTO|0|100000|100000|0|2026-03-10|09:30:00",
};

TEST(PercentualInventario, IsTheFloorOfTheExactMarkupAndZeroWithoutCost) {
    struct Caso {
        qint64 custo, venda; // cents
        int percentual;
        // Zeros fill the number up to three digits and the minus sign comes on top, so -3 is
        // "-003". Longer numbers are not cut: 1235 keeps its four digits.
        const char* texto;
    } casos[] = {
        {10000, 9750, -3, "-003"},    {0, 1000, 0, "000"},       {900, 1175, 30, "030"},
        {10000, 10000, 0, "000"},     {300, 400, 33, "033"},     {300, 200, -34, "-034"},
        {-10000, -5000, -50, "-050"}, {100, 1335, 1235, "1235"}, {10000, 9999, -1, "-001"},
    };
    for (const Caso& c : casos) {
        const int p = percentualInventario(Money::fromCents(c.custo), Money::fromCents(c.venda));
        EXPECT_EQ(p, c.percentual) << c.custo << " " << c.venda;
        EXPECT_EQ(textoPercentualInventario(p), QString::fromLatin1(c.texto));
    }
}

TEST_F(CapitalEstoqueTest, ThePassLogsEachGroupWithProductsAtTheShownPrices) {
    // The daily maintenance's date file is not the pass's.
    ASSERT_TRUE(gravarInventDad(app(), QDate(2026, 3, 1)));
    QFile dad(caminhoInventDad(app()));
    ASSERT_TRUE(dad.open(QIODevice::ReadOnly));
    const QByteArray antes = dad.readAll();
    dad.close();

    // Only the time is passed in. The logged rows carry 10 March although the maintenance file has
    // just been set to 1 March, so the date does not come from that file.
    const ResultadoPasse r = passeValorizacao(app(), QTime(9, 30));
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_TRUE(r.gravou);
    EXPECT_EQ(inventario(), kPasse);
    // VAZIO is named here though it gets neither values nor a logged row: five groups, four rows.
    EXPECT_EQ(r.passe.grupos, QStringList({"BEBIDAS", "MERCEARIA", "PERDA", "SEM CUSTO", "VAZIO"}));
    // The listing left is the last group's that has products.
    ASSERT_EQ(r.passe.linhasUltimo.size(), 1u);
    // Only the first nine cells are compared. The sale total is 2 x 5.00 = 10.00, with a cost of
    // zero.
    EXPECT_EQ(r.passe.linhasUltimo[0].celulas.mid(0, 9).join('|'),
              "000000000006-6|BRINDE|ATACADAO|0.00|5.00|2|0.00|10.00|10.00");

    ASSERT_TRUE(dad.open(QIODevice::ReadOnly));
    EXPECT_EQ(dad.readAll(), antes);
}

TEST_F(CapitalEstoqueTest, APromotionPriceIsUsedWhateverItsFlagAndAnEmptyQuantityCountsZero) {
    const ResultadoPasse r = passeValorizacao(app(), QTime(9, 30));
    ASSERT_GE(r.passe.valores.size(), 2u);
    const ValorGrupo& bebidas = r.passe.valores[0];
    // 3.5 x 2.50 and 2 x 1.50, though the second promotion is not running.
    EXPECT_EQ(bebidas.venda, Money::fromCents(875 + 300));
    // The sugar has no quantity and the beans have zero, so the cost is the rice alone: 2.5 x
    // 10.00 = 25.00. A NULL that spread through the sum would lose the whole group.
    const ValorGrupo& mercearia = r.passe.valores[1];
    EXPECT_EQ(mercearia.custo, Money::fromCents(2500));
}

TEST_F(CapitalEstoqueTest, AReadOnlyOperatorsPassValuesButWritesNothing) {
    app().state.nivel_operador = 0;
    const ResultadoPasse r = passeValorizacao(app(), QTime(9, 30));
    EXPECT_FALSE(r.gravou);
    // The four groups with products are still valued; the operator level holds back only the
    // writing.
    EXPECT_EQ(r.passe.valores.size(), 4u);
    EXPECT_TRUE(inventario().isEmpty());
}

TEST_F(CapitalEstoqueTest, AFailedWriteLeavesNoRowOfThePass) {
    // PERDA comes after BEBIDAS and MERCEARIA in the order of the groups, so if rows were kept one
    // by one, those two would be left in the table.
    recusarGrupo("PERDA");
    const ResultadoPasse r = passeValorizacao(app(), QTime(9, 30));
    EXPECT_FALSE(r.gravou);
    EXPECT_TRUE(r.erro.contains("grupo recusado")) << r.erro.toStdString();
    EXPECT_TRUE(inventario().isEmpty());
}

TEST_F(CapitalEstoqueTest, RecalcularLogsOneGroupUnlessTheDataFolderIsShared) {
    const auto v = recalcularInventario(app(), "PERDA", QTime(11, 5, 7));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->percentual(), -3);
    EXPECT_EQ(inventario(), QStringList({"PERDA|1000000|975000|-25000|-3|2026-03-10|11:05:07"}));

    // A group without products, a shared data folder and a read-only operator write nothing.
    EXPECT_FALSE(recalcularInventario(app(), "VAZIO", QTime(11, 6)).has_value());
    // A path that starts with two backslashes is a network folder and counts as shared. The
    // operator may still write at this point, so the refusal comes from the folder alone.
    app().state.itens_configuracao[45] = QStringLiteral("\\\\SERVIDOR\\DADOS");
    EXPECT_FALSE(recalcularInventario(app(), "PERDA", QTime(11, 7)).has_value());
    // Back to a local folder before the level is lowered, so that the next refusal can come only
    // from the operator.
    app().state.itens_configuracao[45] = QStringLiteral("C:\\TORVALE\\");
    app().state.nivel_operador = 0;
    EXPECT_FALSE(recalcularInventario(app(), "PERDA", QTime(11, 8)).has_value());
    EXPECT_EQ(inventario().size(), 1);
}

TEST_F(CapitalEstoqueTest, PerGroupCapitalReadsOnlyTheChosenDayAtStoredSalePrices) {
    fotografar();
    if (HasFatalFailure()) return;
    // BEBIDAS sells at its normal prices here, 3.5 x 3.00 + 2 x 2.00 = 14.50, where the pass gives
    // 11.75. OUTRO is listed although no such group is registered, because its products are in the
    // snapshot. Percentages keep two decimals, so PERDA shows -2.50 and not -3, and the totals row
    // has none.
    EXPECT_EQ(juntar(listarCapitalPorGrupos(app(), QDate(2026, 3, 10))),
              QStringList({"BEBIDAS|9.00|14.50|5.50|61.11", "MERCEARIA|25.00|37.50|12.50|50.00",
                           "OUTRO|1.00|2.00|1.00|100.00", "PERDA|100.00|97.50|-2.50|-2.50",
                           "SEM CUSTO|0.00|10.00|10.00|0.00", "||||",
                           "TOTAIS APURADOS|135.00|161.50|26.50|"}));
    // The rice was counted at 1 that day, so the cost is 10.00. Adding the two days together would
    // give 35.00.
    EXPECT_EQ(juntar(listarCapitalPorGrupos(app(), QDate(2026, 3, 9)))[1],
              "MERCEARIA|10.00|15.00|5.00|50.00");
}

TEST_F(CapitalEstoqueTest, ADayWithoutSnapshotListsOnlyTheClosingRowsAndMakesNoFile) {
    fotografar();
    if (HasFatalFailure()) return;
    const QStringList vazioGrupos = {"||||", "TOTAIS APURADOS|0.00|0.00|0.00|"};
    const QStringList vazioGrupo = {"||||||||||", "TOTAIS APURADOS||||0.00||||0.00|0.00|"};
    // 5 March lies in the same month as the snapshots and 15 January in a month that has none.
    // Both must give the same empty list and not an error.
    for (const QDate& dia : {QDate(2026, 3, 5), QDate(2026, 1, 15)}) {
        EXPECT_EQ(juntar(listarCapitalPorGrupos(app(), dia)), vazioGrupos);
        EXPECT_EQ(juntar(listarCapitalDoGrupo(app(), dia, {"BEBIDAS", false, false})), vazioGrupo);
    }
    EXPECT_FALSE(QFile::exists(caminhoFotoEstoque(app(), QDate(2026, 1, 15))));
}

// Only a promotion with its flag set changes the price here. The beer sells at 3.5 x 2.50 = 8.75,
// or at 3.5 x 3.00 = 10.50 with promotions disregarded, when its flag cell also reads 0. The soft
// drink's promotion is not running, so both cases give 2 x 2.00 = 4.00, while the pass would use
// 1.50.
TEST_F(CapitalEstoqueTest, OneGroupValuesRunningPromotionsUnlessTheyAreDisregarded) {
    fotografar();
    if (HasFatalFailure()) return;
    struct Caso {
        // The values in braces are the group, then semZerados, which drops products with a
        // quantity of zero, then semPromocao, which disregards promotions.
        FiltroCapitalGrupo filtro;
        QStringList linhas;
    } casos[] = {
        {{"BEBIDAS", false, false},
         {"0000000000011|CERVEJA|3.5|2.00|7.00|3.00|2.50|1|8.75|1.75|25.00",
          "0000000000022|REFRIGERANTE|2|1.00|2.00|2.00|1.50|0|4.00|2.00|100.00", "||||||||||",
          "TOTAIS APURADOS||||9.00||||12.75|3.75|41.67"}},
        {{"BEBIDAS", false, true},
         {"0000000000011|CERVEJA|3.5|2.00|7.00|3.00|2.50|0|10.50|3.50|50.00",
          "0000000000022|REFRIGERANTE|2|1.00|2.00|2.00|1.50|0|4.00|2.00|100.00", "||||||||||",
          "TOTAIS APURADOS||||9.00||||14.50|5.50|61.11"}},
        // By description; the empty quantity stays when the zeros go.
        {{"MERCEARIA", false, false},
         {"0000000000044|ACUCAR||3.00|0.00|4.00|0.00|0|0.00|0.00|0.00",
          "0000000000033|ARROZ 5KG|2.5|10.00|25.00|15.00|0.00|0|37.50|12.50|50.00",
          "0000000000088|FEIJAO|0|5.00|0.00|8.00|0.00|0|0.00|0.00|0.00", "||||||||||",
          "TOTAIS APURADOS||||25.00||||37.50|12.50|50.00"}},
        {{"MERCEARIA", true, false},
         {"0000000000044|ACUCAR||3.00|0.00|4.00|0.00|0|0.00|0.00|0.00",
          "0000000000033|ARROZ 5KG|2.5|10.00|25.00|15.00|0.00|0|37.50|12.50|50.00", "||||||||||",
          "TOTAIS APURADOS||||25.00||||37.50|12.50|50.00"}},
        // No cost: no percentage in the totals.
        {{"SEM CUSTO", false, false},
         {"0000000000066|BRINDE|2|0.00|0.00|5.00|0.00|0|10.00|10.00|0.00", "||||||||||",
          "TOTAIS APURADOS||||0.00||||10.00|10.00|"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(juntar(listarCapitalDoGrupo(app(), QDate(2026, 3, 10), c.filtro)), c.linhas)
            << c.filtro.grupo.toStdString() << c.filtro.semZerados << c.filtro.semPromocao;
}

TEST_F(CapitalEstoqueTest, SumsAreWholeTenThousandthsOfEachRow) {
    // Three weighed rows of 0.333 kg at 1.0001: each row is 0.3330 (0.3330333 rounded), and
    // the sum 0.9990, where a sum of doubles would drift.
    for (const char* codigo : {"000000000011", "000000000012", "000000000013"})
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, ESTOQUEATUAL, "
                  "PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA) VALUES (?, '0', "
                  "'QUEIJO', 'FRIOS', 0.333, 10001, 10001, 0, 0)",
                  {codigo});
    // The clock has not been moved in this test, so the snapshot falls on the store's starting
    // day, 10 March, which is the file opened next.
    ASSERT_TRUE(fotografarEstoque(app()));
    Database foto;
    ASSERT_TRUE(foto.open(caminhoFotoEstoque(app(), QDate(2026, 3, 10))));
    // The statement's groups, one of them: its order gives way to that group.
    QString sql = sqlCapitalPorGrupos();
    // HAVING has to stand before ORDER BY, so the statement is cut there and the condition added
    // at its end. This relies on the statement containing that text in capitals; without it the
    // cut would leave an empty string.
    sql.truncate(sql.indexOf("ORDER BY"));
    // The values are bound by position: the day belongs to the statement's own placeholder and the
    // group to the one just added.
    const QVariantList soma = foto.linha(sql + "HAVING GRUPO = ?", {"2026-03-10", "FRIOS"});
    ASSERT_EQ(soma.size(), 3);
    EXPECT_EQ(Money::fromDb(soma[1]), Money::fromUnits(3 * 3330));
}

TEST_F(CapitalEstoqueTest, TheDayQueriesReadTheDayAndGroupIndex) {
    fotografar();
    if (HasFatalFailure()) return;
    Database foto;
    ASSERT_TRUE(foto.open(caminhoFotoEstoque(app(), QDate(2026, 3, 10))));
    // A query that stopped using the index would still return the right rows, only more slowly, so
    // the plan is checked instead of the result. The list of scans must be empty as well, since a
    // plan could use the index and still scan elsewhere.
    const PlanoConsulta grupos = foto.plano(sqlCapitalPorGrupos(), {"2026-03-10"});
    EXPECT_TRUE(grupos.indices.contains("ESTOQUE_DATA_GRUPO")) << grupos.texto.toStdString();
    EXPECT_TRUE(grupos.varreduras.isEmpty()) << grupos.texto.toStdString();
    const PlanoConsulta grupo = foto.plano(sqlCapitalDoGrupo(), {"2026-03-10", "BEBIDAS"});
    EXPECT_TRUE(grupo.indices.contains("ESTOQUE_DATA_GRUPO")) << grupo.texto.toStdString();
    EXPECT_TRUE(grupo.varreduras.isEmpty()) << grupo.texto.toStdString();
}

} // namespace
