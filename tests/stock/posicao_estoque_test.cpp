/*
 * Tests the stock position listing, first as plain row arithmetic and then as listings read from a
 * database. The LinhaPosicao tests build a product in memory through arroz() or field by field,
 * and check its cells, price choice, rounding, filters and totals. The PosicaoEstoqueTest fixture
 * stores seven products and reads them by one group, in a pass over several groups, and from a
 * day's snapshot. A snapshot has to be taken with fotografarEstoque before abrirFotoEstoque can
 * open it. The last test checks the query plans behind those listings.
 */
#include "platform/db.h"
#include "registers/loja_registros.h"
#include "startup/manutencao_diaria.h"
#include "stock/posicao_estoque.h"

#include <QFileInfo>

using namespace kv;
using namespace kv::test;

namespace {

// One product as SetUp stores it. Prices are given in cents and multiplied by 100 on insert,
// because the price columns hold ten-thousandths: 1000 cents is stored as 100000 and listed as
// 10.00.
struct ProdutoPosicaoEstoque {
    const char* codigo;
    const char* descricao;
    const char* grupo;
    // An invalid QVariant means no stored quantity; SetUp binds it as a null of type double, which
    // is not the same case as a stock of 0.0.
    QVariant estoque;
    qint64 custoCentavos;
    qint64 vendaCentavos;
    qint64 promocaoCentavos;
    int promocaoAtiva;
    const char* unidade;
};

// Three listed groups (one with an apostrophe), a group with no products and products of a
// group the register does not have.
class PosicaoEstoqueTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the inserts would run against a store that was not set up.
        if (HasFatalFailure()) return;
        int n = 1;
        for (const char* g : {"BEBIDAS", "MERCEARIA", "PADARIA D'OURO", "VAZIO"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {n++, QString::fromUtf8(g)});
        const ProdutoPosicaoEstoque produtos[] = {
            {"000000000001", "ARROZ 5KG", "MERCEARIA", 2.5, 1000, 1500, 1200, 0, "PCT"},
            {"000000000002", "FEIJAO 1KG", "MERCEARIA", 0.0, 500, 800, 0, 0, "PCT"},
            {"000000000003", "ACUCAR", "MERCEARIA", QVariant(), 300, 400, 0, 0, "KG"},
            {"000000000004", "OLEO", "MERCEARIA", -2.0, 600, 900, 0, 0, "UN"},
            {"000000000005", "CERVEJA", "BEBIDAS", 3.5, 200, 300, 250, 1, "LT"},
            {"000000000006", "PAO D'AGUA", "PADARIA D'OURO", 1.25, 0, 1000, 0, 0, "KG"},
            {"000000000007", "AVULSO", "OUTRO", 1.0, 100, 200, 0, 0, "UN"},
        };
        // The check digit stored is the last of the code's twelve characters, so 000000000006 is
        // listed as 000000000006-6.
        for (const ProdutoPosicaoEstoque& p : produtos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, "
                      "UNIDADE, ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, "
                      "PROMOCAOATIVA) VALUES (?, ?, ?, 'ATACADAO', ?, ?, ?, ?, ?, ?, ?)",
                      {p.codigo, QString(QChar(p.codigo[11])), p.descricao,
                       QString::fromUtf8(p.grupo), p.unidade,
                       p.estoque.isValid() ? p.estoque : QVariant(QMetaType(QMetaType::Double)),
                       p.custoCentavos * 100, p.vendaCentavos * 100, p.promocaoCentavos * 100,
                       p.promocaoAtiva});
    }

    // Joins each row's cells with a bar, so a whole listing compares as a list of strings. A row
    // that ends in a bar has an empty last cell, the unit.
    static QStringList celulas(const GrupoPosicao& g) {
        QStringList linhas;
        for (const LinhaPosicao& l : g.linhas)
            linhas << l.celulas.join(QLatin1Char('|'));
        return linhas;
    }
};

// The fixture's ARROZ without a database: cost 10.00, sale price 15.00, promotion price 12.00.
// Passing std::nullopt gives a product with no stored quantity, and promocaoAtiva is left for the
// caller to set.
ProdutoPosicao arroz(std::optional<double> estoque = 2.5) {
    ProdutoPosicao p;
    p.codigo = QStringLiteral("000000000001");
    p.digito = QStringLiteral("1");
    p.descricao = QStringLiteral("ARROZ 5KG");
    p.fornecedor = QStringLiteral("ATACADAO");
    p.unidade = QStringLiteral("PCT");
    p.estoque = estoque;
    p.precoCompra = Money::fromCents(1000);
    p.precoVenda = Money::fromCents(1500);
    p.precoPromocao = Money::fromCents(1200);
    return p;
}

TEST(LinhaPosicao, EachListingShowsTheStoredQuantityItsPromotionAndItsUnit) {
    struct Caso {
        ListagemPosicao listagem;
        double promocaoAtiva;
        std::optional<double> estoque;
        const char* linha;
        bool promocao;
    } casos[] = {
        // The all-group listing values the stored 2.5, not a whole number.
        {ListagemPosicao::TodosAtual, 0, 2.5,
         "000000000001-1|ARROZ 5KG|ATACADAO|10.00|12.00|2.5|25.00|30.00|5.00|20.00|", true},
        {ListagemPosicao::GrupoAtual, 0, 2.5,
         "000000000001-1|ARROZ 5KG|ATACADAO|10.00|15.00|2.5|25.00|37.50|12.50|50.00|", false},
        {ListagemPosicao::GrupoAtual, 1, 2.5,
         "000000000001-1|ARROZ 5KG|ATACADAO|10.00|12.00|2.5|25.00|30.00|5.00|20.00|", true},
        {ListagemPosicao::GrupoData, 0, std::nullopt,
         "000000000001-1|ARROZ 5KG|ATACADAO|10.00|15.00||0.00|0.00|0.00|0.00|", false},
        {ListagemPosicao::GrupoAtual, 0, std::nullopt,
         "000000000001-1|ARROZ 5KG|ATACADAO|10.00|15.00|0|0.00|0.00|0.00|0.00|", false},
        {ListagemPosicao::TodosData, 0, 3.5,
         "000000000001-1|ARROZ 5KG|ATACADAO|10.00|12.00|3.5|35.00|42.00|7.00|20.00|PCT", true},
        {ListagemPosicao::JuntosData, 0, 3.5,
         "000000000001-1|ARROZ 5KG|ATACADAO|10.00|12.00|3.5|35.00|42.00|7.00|20.00|", true},
        {ListagemPosicao::Excel, 0, 0.125,
         "000000000001-1|ARROZ 5KG|ATACADAO|10.00|12.00|0.125|1.25|1.50|0.25|20.00|PCT", true},
    };
    for (const Caso& c : casos) {
        ProdutoPosicao p = arroz(c.estoque);
        p.promocaoAtiva = c.promocaoAtiva;
        const LinhaPosicao l = linhaPosicao(p, c.listagem, false);
        EXPECT_EQ(l.celulas.join(QLatin1Char('|')), QString::fromUtf8(c.linha)) << int(c.listagem);
        EXPECT_EQ(l.promocao, c.promocao) << int(c.listagem);
    }
    // "Se&m promoção" ticked: the normal sale price everywhere.
    ProdutoPosicao p = arroz();
    // The promotion is made active so that only the last argument can explain the normal price:
    // without it, this product lists at 12.00 in both listings.
    p.promocaoAtiva = 1;
    EXPECT_FALSE(linhaPosicao(p, ListagemPosicao::TodosAtual, true).promocao);
    EXPECT_EQ(linhaPosicao(p, ListagemPosicao::GrupoAtual, true).celulas.at(4), "15.00");
}

// Quantity x price is worked out exactly and rounded once: a product ending in ...495 beyond the
// cent does not go a cent up.
TEST(LinhaPosicao, AValueIsRoundedOnceFromTheExactProduct) {
    // 73.812 x 65.08 is 4803.68496, which rounds to 4803.68; rounding to 4803.685 on the way would
    // give 4803.69. In the same way 2.505 x 1.99 = 4.98495 stays at 4.98, while 2.5 x 1.99 = 4.975
    // is a true half and goes up to 4.98.
    const struct {
        double estoque;
        qint64 centavos;
        const char* valor;
    } casos[] = {{73.812, 6508, "4803.68"}, {2.505, 199, "4.98"}, {2.5, 199, "4.98"}};
    for (const auto& c : casos) {
        ProdutoPosicao p = arroz(c.estoque);
        // Cost and sale price are made equal, so the two total cells must show the same amount and
        // one expected value serves for both.
        p.precoCompra = p.precoVenda = Money::fromCents(c.centavos);
        const LinhaPosicao l = linhaPosicao(p, ListagemPosicao::GrupoAtual, false);
        EXPECT_EQ(l.celulas.at(6).toStdString(), c.valor) << c.estoque;
        EXPECT_EQ(l.celulas.at(7).toStdString(), c.valor) << c.estoque;
        EXPECT_EQ(l.totalCusto.toString(2).toStdString(), c.valor);
    }
}

// The markup is the profit over the cost. From -10 to -15 that is -5 / -10 = 50.00, which the
// one-group listing shows and the all-group listings replace with 0.00. A zero cost gives 0.00,
// since there is nothing to divide by.
TEST(LinhaPosicao, TheMarkupIsZeroForNoCostAndForANegativeCostInTheAllGroupListings) {
    EXPECT_EQ(percentualPosicao(Money(), Money::fromReais(5), ListagemPosicao::GrupoAtual), "0.00");
    EXPECT_EQ(percentualPosicao(-Money::fromReais(10), -Money::fromReais(15),
                                ListagemPosicao::GrupoAtual),
              "50.00");
    for (ListagemPosicao l : {ListagemPosicao::TodosAtual, ListagemPosicao::TodosData,
                              ListagemPosicao::JuntosData, ListagemPosicao::Excel})
        EXPECT_EQ(percentualPosicao(-Money::fromReais(10), -Money::fromReais(15), l), "0.00");
    // The totals row leaves its first six cells empty, so the sums stand in the same columns as
    // the total cost and total price of the product rows.
    EXPECT_EQ(
        linhaTotaisPosicao(Money::fromReais(10), Money::fromReais(15), ListagemPosicao::GrupoAtual)
            .join(QLatin1Char('|')),
        "||||||10.00|15.00|5.00|50.00|");
}

// The two filters are independent: with only the zero filter on, -1 is still listed, and with only
// the negative filter on, 0 is. A quantity of 0.0004 counts as zero, while 0.001 is a real
// quantity and stays.
TEST(LinhaPosicao, TheFiltersLeaveOutZeroAndNegativeQuantitiesButNeverAnEmptyOne) {
    struct Caso {
        std::optional<double> estoque;
        bool semZerados, semNegativa, listado;
    } casos[] = {
        {0.0, true, false, false},  {0.0, false, true, true},  {std::nullopt, true, true, true},
        {-1.0, false, true, false}, {-1.0, true, false, true}, {0.0004, true, true, false},
        {0.001, true, true, true},
    };
    // An empty quantity is printed as -99 in a failure message, a number that no case uses.
    for (const Caso& c : casos)
        EXPECT_EQ(passaFiltros(arroz(c.estoque), {true, c.semZerados, c.semNegativa}), c.listado)
            << c.estoque.value_or(-99);
}

// valoresPosicao must agree exactly with the totals of the full row, or a sum made from values
// alone would differ from the printed listing. The cases use prices finer than a cent and
// fractional, negative and missing quantities, where a different rounding order would show.
TEST(LinhaPosicao, TheValuesAloneAreTheRowsTotals) {
    struct Caso {
        std::optional<double> estoque;
        qint64 custo, venda, promocao; // ten-thousandths
    } casos[] = {
        {2.5, 123456, 234567, 0},
        {0.333, 10001, 10049, 9999},
        {std::nullopt, 5000, 6000, 0},
        {-2, 15050, 20050, 19950},
        {1.125, 1, 3, 5},
        {3, 0, 500, 0},
    };
    for (const Caso& c : casos) {
        ProdutoPosicao p;
        p.estoque = c.estoque;
        p.precoCompra = Money::fromUnits(c.custo);
        p.precoVenda = Money::fromUnits(c.venda);
        p.precoPromocao = Money::fromUnits(c.promocao);
        // An active promotion brings the promotion price into play for GrupoAtual as well, so both
        // settings of semPromocao matter in that listing too.
        p.promocaoAtiva = 1;
        for (const ListagemPosicao listagem :
             {ListagemPosicao::PasseValor, ListagemPosicao::GrupoAtual,
              ListagemPosicao::JuntosData})
            for (const bool semPromocao : {false, true}) {
                const LinhaPosicao l = linhaPosicao(p, listagem, semPromocao);
                const ValoresPosicao v = valoresPosicao(p, listagem, semPromocao);
                EXPECT_EQ(v.custo, l.totalCusto) << c.custo;
                EXPECT_EQ(v.venda, l.totalVenda) << c.venda;
            }
    }
}

// ACUCAR comes before ARROZ although its code is higher, which shows the order by description.
// FEIJAO at 0 and OLEO at -2 are filtered out, while ACUCAR has no quantity at all and stays with
// a 0.
TEST_F(PosicaoEstoqueTest, OneGroupIsListedByDescriptionAndAnApostropheListsFine) {
    const GrupoPosicao mercearia =
        listarGrupoPosicao(db(), {}, "MERCEARIA", ListagemPosicao::GrupoAtual, {true, true, true});
    EXPECT_EQ(celulas(mercearia),
              QStringList({"000000000003-3|ACUCAR|ATACADAO|3.00|4.00|0|0.00|0.00|0.00|0.00|",
                           "000000000001-1|ARROZ 5KG|ATACADAO|10.00|15.00|2.5|25.00|37.50|12.50|"
                           "50.00|"}));
    // lidos counts the group's products before the filters, so it is 4 although only two rows are
    // listed.
    EXPECT_EQ(mercearia.lidos, 4);
    EXPECT_EQ(mercearia.custo, Money::fromReais(25));
    EXPECT_EQ(mercearia.venda, Money::fromCents(3750));

    const GrupoPosicao padaria = listarGrupoPosicao(
        db(), {}, "PADARIA D'OURO", ListagemPosicao::GrupoAtual, {true, true, true});
    // With a cost of 0.00 the markup cell stays at 0.00, even though the whole 1.25 x 10.00 =
    // 12.50 is profit.
    EXPECT_EQ(celulas(padaria),
              QStringList({"000000000006-6|PAO D'AGUA|ATACADAO|0.00|10.00|1.25|0.00|12.50|12.50|"
                           "0.00|"}));
}

// BEBIDAS is 3.5 x 2.00 = 7.00 at cost and 3.5 x 2.50 = 8.75 at the promotion price. MERCEARIA
// keeps its negative stock because the filters are off: cost 25.00 - 12.00 = 13.00, sale 30.00 -
// 18.00 = 12.00. VAZIO has no products and yields no entry, and AVULSO is skipped because OUTRO is
// not among the groups asked for.
TEST_F(PosicaoEstoqueTest, EveryGroupIsReadInOnePassAndOtherGroupsArePassedOver) {
    LeitorGruposPosicao leitor(db(), {}, {"BEBIDAS", "MERCEARIA", "PADARIA D'OURO", "VAZIO"},
                               ListagemPosicao::TodosAtual, {false, false, false});
    QStringList vistos;
    GrupoPosicao g;
    // proximo fills the same g again on each call and returns false when no group is left, so
    // whatever is needed from a group has to be taken before the next call.
    while (leitor.proximo(g))
        vistos << QStringLiteral("%1:%2:%3:%4")
                      .arg(g.grupo)
                      .arg(g.linhas.size())
                      .arg(g.custo.toString(2), g.venda.toString(2));
    // The promotion price counts whenever there is one; the stored quantities are valued.
    EXPECT_EQ(vistos, QStringList({"BEBIDAS:1:7.00:8.75", "MERCEARIA:4:13.00:12.00",
                                   "PADARIA D'OURO:1:0.00:12.50"}));
}

TEST_F(PosicaoEstoqueTest, APastDayListsItsSnapshotAndAMonthWithoutOneMakesNoFile) {
    ASSERT_TRUE(fotografarEstoque(app()));
    // The live stock changes after the snapshot, so a listing that read PRODUTOS by mistake would
    // show 99 instead of 3.5.
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 99");
    const QDate hoje = app().clock().today();
    Database foto;
    ASSERT_TRUE(abrirFotoEstoque(app(), hoje, foto));
    const GrupoPosicao g =
        listarGrupoPosicao(foto, {hoje}, "BEBIDAS", ListagemPosicao::GrupoData, {true, true, true});
    EXPECT_EQ(
        celulas(g),
        QStringList({"000000000005-5|CERVEJA|ATACADAO|2.00|3.00|3.5|7.00|10.50|3.50|50.00|"}));
    // Of the seven products, FEIJAO at zero and OLEO at -2 are filtered out, which leaves five.
    // AVULSO is among them, since this listing is not limited to registered groups.
    EXPECT_EQ(listarJuntosPosicao(foto, {hoje}, ListagemPosicao::JuntosData, {true, true, true})
                  .linhas.size(),
              5u);
    // Another day of the month has no rows.
    EXPECT_TRUE(listarJuntosPosicao(foto, {hoje.addDays(-1)}, ListagemPosicao::JuntosData,
                                    {true, false, false})
                    .linhas.empty());

    const QDate outroMes(2025, 12, 5);
    Database vazia;
    EXPECT_FALSE(abrirFotoEstoque(app(), outroMes, vazia));
    // Asking for a month that has no snapshot must not create its file as a side effect.
    EXPECT_FALSE(QFileInfo::exists(caminhoFotoEstoque(app(), outroMes)));
}

// indices names the indexes a plan uses and varreduras the tables it scans in full. A listing that
// loses its index still returns the right rows, only slower, so the plan itself has to be checked.
TEST_F(PosicaoEstoqueTest, TheListingsReadTheirIndexes) {
    ASSERT_TRUE(fotografarEstoque(app()));
    const QDate hoje = app().clock().today();
    Database foto;
    ASSERT_TRUE(abrirFotoEstoque(app(), hoje, foto));
    const PlanoConsulta dia = foto.plano(consultaTodosPosicao({hoje}), parametrosPosicao({hoje}));
    EXPECT_TRUE(dia.indices.contains("ESTOQUE_DATA_GRUPO")) << dia.texto.toStdString();
    EXPECT_TRUE(dia.varreduras.isEmpty()) << dia.texto.toStdString();
    const PlanoConsulta grupoDia =
        foto.plano(consultaGrupoPosicao({hoje}), parametrosPosicao({hoje}, "BEBIDAS"));
    EXPECT_TRUE(grupoDia.indices.contains("ESTOQUE_DATA_GRUPO")) << grupoDia.texto.toStdString();
    // The plans over the live tables are checked only when the database is not on a server; the
    // snapshot's plans above are checked in both cases.
    if (!db().onServer()) {
        const PlanoConsulta grupo =
            db().plano(consultaGrupoPosicao({}), parametrosPosicao({}, "BEBIDAS"));
        EXPECT_TRUE(grupo.indices.contains("PRODUTOS_GRUPO")) << grupo.texto.toStdString();
        EXPECT_TRUE(grupo.varreduras.isEmpty()) << grupo.texto.toStdString();
        // Every group in one pass over the table.
        const PlanoConsulta todos = db().plano(consultaTodosPosicao({}), parametrosPosicao({}));
        EXPECT_EQ(todos.varreduras, QStringList{"PRODUTOS"}) << todos.texto.toStdString();
    }
}

} // namespace
