/*
 * Checks that cancelling a sale puts its goods, records and files back in a consistent state. The
 * first tests call functions that build the return row and the audit texts from a sale, an item, a
 * product and an operator, with no database. The DevolverItemTest cases run the same flows against
 * a small store, first item by item through devolverItem and then for a whole sale through
 * devolverVenda, reading stock, journal, return rows and audit back afterwards. The last group
 * covers SubstituicaoArquivo, which replaces a file in two steps: preparar, then confirmar or
 * confirmarRelendo. Failures are provoked in both halves to show that nothing is left half done.
 */
#include "pos/cancelamento_cupom.h"
#include "product/ficha_interno.h"
#include "startup/journal.h"
#include "startup/loja_janelas.h"
#include "support/arquivos_teste.h"
#include "support/auditoria_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using namespace kv;
using namespace kv::test;

namespace {

// The sale and its cancellation fall on different days so that a row shows which of the two it
// took: DATAENTRADA is 2026-03-09 for TvlAutomatico and 2026-03-10 for the other flows.
const QDate kVendaCancelamento(2026, 3, 9);
const QDate kHojeCancelamento(2026, 3, 10);
const QString kOperador = QStringLiteral("1<TESTE>11111111");

// The three prices differ from one another and from the listed 7.20, so a price in a result points
// to its source. The two blanks at the end of the description show which texts are trimmed:
// YancManual stores "FEIJAO PRETO", while TvlManual stores the blanks but drops them inside
// RAZAOSOCIAL.
ProdutoCancelado produto(const QString& unidade = QStringLiteral("UN")) {
    ProdutoCancelado p;
    p.cod_produto = QStringLiteral("789100000001");
    p.descricao = QStringLiteral("FEIJAO PRETO  ");
    p.unidade = unidade;
    p.fornecedor = QStringLiteral("GRAOS SA");
    p.grupo = QStringLiteral("MERCEARIA");
    p.preco_venda = Money::fromCents(750);
    p.preco_compra = Money::fromCents(433);
    p.ult_preco_venda = Money::fromCents(700);
    p.percentual_lucro = 60;
    return p;
}

// The total stays 10.80 whatever quantity is asked for; it agrees with 7.20 x 1.5 and with no
// other quantity. The tests that pass 0, 1 or 2 therefore must not read anything into the total.
ItemCancelado itemListado(double q = 1.5) {
    ItemCancelado i;
    i.cod_produto = QStringLiteral("789100000001");
    i.quantidade = q;
    i.preco_unitario = Money::fromCents(720);
    i.total = Money::fromCents(1080);
    i.descricao_listada = QStringLiteral("FEIJAO PRETO LISTADO         ");
    return i;
}

// Coupon and hour are both filled for every flow, so the expected texts show which one a flow
// uses: YancManual writes 10:15, whereas YancAutomatico writes 123, even after the word "hora:" in
// its audit text.
VendaCancelada vendaCancelamento(FluxoCancelamento f) {
    VendaCancelada v;
    v.fluxo = f;
    v.caixa = QStringLiteral("7");
    v.data = kVendaCancelamento;
    v.cupom = QStringLiteral("123");
    v.hora = QStringLiteral("10:15");
    v.total = Money::fromCents(2530);
    return v;
}

// The return row's fields as text, in the table's order, so that a mismatch names the field.
QStringList campos(const LinhaNfiscal& l) {
    // Four decimals, the scale the database also keeps, so that a fraction of a cent would show up
    // in a mismatch instead of being rounded away.
    const auto m = [](const Money& v) { return v.toString(4); };
    // An absent amount becomes "-" and a zero one "0.0000", which keeps the two apart in the
    // comparison.
    const auto o = [&](const std::optional<Money>& v) { return v ? m(*v) : QStringLiteral("-"); };
    return {QStringLiteral("CGCFORNECEDOR=") + l.cgc_fornecedor,
            QStringLiteral("RAZAOSOCIAL=") + l.razao_social,
            QStringLiteral("NNOTA=") + l.nnota,
            QStringLiteral("SERIE=") + l.serie,
            QStringLiteral("DEMISSA=") + ficha::textoData(l.emissao),
            QStringLiteral("VALLIQ=") + o(l.valliq),
            QStringLiteral("VALICMS=") + o(l.valicms),
            QStringLiteral("VALIPI=") + o(l.valipi),
            QStringLiteral("VALTOTAL=") + m(l.valtotal),
            QStringLiteral("CODPRODUTO=") + l.cod_produto,
            QStringLiteral("DESCRICAO=") + l.descricao,
            QStringLiteral("QTD=") + QString::number(l.qtd),
            QStringLiteral("QUANTIDADE=") + QString::number(l.quantidade),
            QStringLiteral("VALOR=") + m(l.valor),
            QStringLiteral("PRECOCUSTO=") + m(l.preco_custo),
            QStringLiteral("ACRESCIMO=") + QString::number(l.acrescimo),
            QStringLiteral("PRECOFINAL=") + m(l.preco_final),
            QStringLiteral("TOTAL=") + m(l.total),
            QStringLiteral("PRECOVENDAANTERIOR=") + m(l.preco_venda_anterior),
            QStringLiteral("PERCENTUALLUCRO=") + QString::number(l.percentual_lucro),
            QStringLiteral("PRECOVENDA=") + m(l.preco_venda),
            QStringLiteral("UNIDADE=") + l.unidade,
            QStringLiteral("DATAENTRADA=") + ficha::textoData(l.entrada)};
}

// The expected list must follow the order and the "NAME=" prefixes of campos, because the two
// lists are compared whole.
struct CasoLinha {
    FluxoCancelamento fluxo;
    QStringList esperado;
};

// Each flow's row with q = 1.5, listed price 7.20 and line total 10.80, product sold at 7.50,
// bought at 4.33, last sold at 7.00; a blank of the table is stored as nothing (-) or 0.
TEST(LinhaDevolucao, EveryFieldOfEachFlowComesFromItsSource) {
    const QString op = kOperador;
    // The derived amounts tell the flows apart. VALTOTAL is the listed 10.80 for TvlManual and
    // YancManual, but 7.50 x 1.5 = 11.25 for the two Canccup flows. VALOR of YancAutomatico is the
    // purchase price, 4.33 x 1.5 = 6.495, taken to whole cents as 6.50. PRECOVENDAANTERIOR is the
    // listed 7.20 for TvlAutomatico, the last price 7.00 for TvlManual and Canccup, and the
    // current 7.50 for Yanc.
    const CasoLinha casos[] = {
        {FluxoCancelamento::TvlAutomatico,
         {"CGCFORNECEDOR=DEV.P/CANC.VENDA CUPOM - " + op,
          "RAZAOSOCIAL=DEV.P/CANC.VENDA CUPOM - " + op,
          "NNOTA=123",
          "SERIE=PDV007",
          "DEMISSA=2026-03-09",
          "VALLIQ=-",
          "VALICMS=-",
          "VALIPI=-",
          "VALTOTAL=0.0000",
          "CODPRODUTO=789100000001",
          "DESCRICAO=FEIJAO PRETO  ",
          "QTD=1.5",
          "QUANTIDADE=1.5",
          "VALOR=0.0000",
          "PRECOCUSTO=4.3300",
          "ACRESCIMO=0",
          "PRECOFINAL=7.2000",
          "TOTAL=0.0000",
          "PRECOVENDAANTERIOR=7.2000",
          "PERCENTUALLUCRO=60",
          "PRECOVENDA=7.2000",
          "UNIDADE=UN",
          "DATAENTRADA=2026-03-09"}},
        {FluxoCancelamento::TvlManual,
         {"CGCFORNECEDOR=Cancelou -" + op,
          "RAZAOSOCIAL=Cancelou 1.5 FEIJAO PRETO em 09/03/2026-" + op,
          "NNOTA=PDV 7",
          "SERIE=",
          "DEMISSA=2026-03-09",
          "VALLIQ=-",
          "VALICMS=-",
          "VALIPI=-",
          "VALTOTAL=10.8000",
          "CODPRODUTO=789100000001",
          "DESCRICAO=FEIJAO PRETO  ",
          "QTD=1.5",
          "QUANTIDADE=1.5",
          "VALOR=7.2000",
          "PRECOCUSTO=4.3300",
          "ACRESCIMO=0",
          "PRECOFINAL=7.2000",
          "TOTAL=10.8000",
          "PRECOVENDAANTERIOR=7.0000",
          "PERCENTUALLUCRO=60",
          "PRECOVENDA=7.2000",
          "UNIDADE=UN",
          "DATAENTRADA=2026-03-10"}},
        {FluxoCancelamento::CanccupManual,
         {"CGCFORNECEDOR=Cancelou cupom: 123 POR " + op,
          "RAZAOSOCIAL=Cancelou cupom: 123 POR " + op,
          "NNOTA=123",
          "SERIE=",
          "DEMISSA=2026-03-09",
          "VALLIQ=-",
          "VALICMS=-",
          "VALIPI=-",
          "VALTOTAL=11.2500",
          "CODPRODUTO=789100000001",
          "DESCRICAO=FEIJAO PRETO  ",
          "QTD=1.5",
          "QUANTIDADE=1.5",
          "VALOR=0.0000",
          "PRECOCUSTO=4.3300",
          "ACRESCIMO=0",
          "PRECOFINAL=7.5000",
          "TOTAL=0.0000",
          "PRECOVENDAANTERIOR=7.0000",
          "PERCENTUALLUCRO=60",
          "PRECOVENDA=7.5000",
          "UNIDADE=UN",
          "DATAENTRADA=2026-03-10"}},
        {FluxoCancelamento::CanccupAutomatico,
         {"CGCFORNECEDOR=Cancelou cupom: 123 POR " + op,
          "RAZAOSOCIAL=Cancelou cupom: 123 POR " + op,
          "NNOTA=123",
          "SERIE=",
          "DEMISSA=2026-03-09",
          "VALLIQ=-",
          "VALICMS=-",
          "VALIPI=-",
          "VALTOTAL=11.2500",
          "CODPRODUTO=789100000001",
          "DESCRICAO=FEIJAO PRETO  ",
          "QTD=1.5",
          "QUANTIDADE=1.5",
          "VALOR=0.0000",
          "PRECOCUSTO=4.3300",
          "ACRESCIMO=0",
          "PRECOFINAL=7.5000",
          "TOTAL=0.0000",
          "PRECOVENDAANTERIOR=7.0000",
          "PERCENTUALLUCRO=60",
          "PRECOVENDA=7.5000",
          "UNIDADE=UN",
          "DATAENTRADA=2026-03-10"}},
        {FluxoCancelamento::YancManual,
         {"CGCFORNECEDOR=Canc.maq.7 09/03/2026 10:15",
          "RAZAOSOCIAL=Canc.maq.7 09/03/2026 10:15 " + op,
          "NNOTA=10:15",
          "SERIE=",
          "DEMISSA=2026-03-09",
          "VALLIQ=-",
          "VALICMS=-",
          "VALIPI=-",
          "VALTOTAL=10.8000",
          "CODPRODUTO=789100000001",
          "DESCRICAO=FEIJAO PRETO",
          "QTD=1.5",
          "QUANTIDADE=1.5",
          "VALOR=10.8000",
          "PRECOCUSTO=4.3300",
          "ACRESCIMO=0",
          "PRECOFINAL=4.3300",
          "TOTAL=10.8000",
          "PRECOVENDAANTERIOR=7.5000",
          "PERCENTUALLUCRO=0",
          "PRECOVENDA=7.2000",
          "UNIDADE=UN",
          "DATAENTRADA=2026-03-10"}},
        {FluxoCancelamento::YancAutomatico,
         {"CGCFORNECEDOR=Canc.maq.7 09/03/2026 123",
          "RAZAOSOCIAL=Canc.maq.7 09/03/2026 123 R$ 25.30 POR " + op,
          "NNOTA=123",
          "SERIE=",
          "DEMISSA=2026-03-09",
          "VALLIQ=-",
          "VALICMS=-",
          "VALIPI=-",
          "VALTOTAL=0.0000",
          "CODPRODUTO=789100000001",
          "DESCRICAO=FEIJAO PRETO LISTADO         ",
          "QTD=1.5",
          "QUANTIDADE=1.5",
          "VALOR=6.5000",
          "PRECOCUSTO=4.3300",
          "ACRESCIMO=0",
          "PRECOFINAL=4.3300",
          "TOTAL=0.0000",
          "PRECOVENDAANTERIOR=7.5000",
          "PERCENTUALLUCRO=0",
          "PRECOVENDA=7.5000",
          "UNIDADE=UN",
          "DATAENTRADA=2026-03-10"}},
    };
    // The flow's number is added to a failure message, since several flows share almost the same
    // row and the field names alone would not tell which case broke.
    for (const CasoLinha& c : casos)
        EXPECT_EQ(campos(linhaDevolucao(vendaCancelamento(c.fluxo), itemListado(), produto(), op,
                                        kHojeCancelamento)),
                  c.esperado)
            << static_cast<int>(c.fluxo);
}

// An empty unit is written as one blank by the suite's and POLICAIX's flows, kept by YANCO's.
TEST(LinhaDevolucao, EmptyUnitIsABlankOutsideYanco) {
    // The unit goes in as a null QString. The comparison does not tell null from empty, so the
    // Yanc cases would accept either.
    const struct {
        FluxoCancelamento fluxo;
        const char* unidade;
    } casos[] = {
        {FluxoCancelamento::TvlAutomatico, " "}, {FluxoCancelamento::TvlManual, " "},
        {FluxoCancelamento::CanccupManual, " "}, {FluxoCancelamento::CanccupAutomatico, " "},
        {FluxoCancelamento::YancManual, ""},     {FluxoCancelamento::YancAutomatico, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linhaDevolucao(vendaCancelamento(c.fluxo), itemListado(), produto(QString()),
                                 kOperador, kHojeCancelamento)
                      .unidade,
                  QString::fromLatin1(c.unidade))
            << static_cast<int>(c.fluxo);
}

TEST(AuditoriaCancelamento, TextsOfEachFlow) {
    const QString op = kOperador;
    // Each flow fills exactly one of the two texts and leaves the other empty. A text per item is
    // repeated for each item given back, a text per cancellation is written once, so moving a text
    // from one column to the other changes how many audit lines a sale leaves.
    const struct {
        FluxoCancelamento fluxo;
        QString porItem, porCancelamento;
    } casos[] = {
        {FluxoCancelamento::TvlAutomatico, "Devolução 1.5 FEIJAO PRETO cupom 123-" + op, ""},
        {FluxoCancelamento::TvlManual, "Cancelou 1.5 FEIJAO PRETO de 09/03/2026-" + op, ""},
        {FluxoCancelamento::CanccupManual, "",
         "Cancelou nota: 123 do dia 09/03/2026 do PDV 7 de R$25.30"},
        {FluxoCancelamento::CanccupAutomatico, "Cancelou nota: 123 do dia 09/03/2026 de R$25.30",
         ""},
        {FluxoCancelamento::YancManual, "",
         "Cancelou venda: maq.7 do dia 09/03/2026 hora: 10:15 de R$25.30"},
        {FluxoCancelamento::YancAutomatico, "",
         "Cancelou venda: maq.7 do dia 09/03/2026 hora: 123 de R$25.30"},
    };
    for (const auto& c : casos) {
        const VendaCancelada v = vendaCancelamento(c.fluxo);
        EXPECT_EQ(textoAuditoriaItem(v, itemListado(), produto(), op), c.porItem);
        EXPECT_EQ(textoAuditoriaCancelamento(v), c.porCancelamento);
    }
}

// A store with one product, 10 in stock split 4 on the floor and 6 in the store-room.
class DevolverItemTest : public LojaJanelas {
protected:
    // The base SetUp has to run first, because the lines after it already use the application and
    // its store database.
    void SetUp() override {
        LojaJanelas::SetUp();
        app().state.nome_operador = kOperador;
        // Prices are stored in ten-thousandths, so 75000 is 7.50 and 43300 is 4.33. The unit is
        // left empty on purpose: the tests below look at what the return row and the product hold
        // when there is none.
        app().mercado().exec(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, GRUPO, FORNECEDOR, "
            "PRECOVENDA, PRECOCOMPRA, ULTPRECOVENDA, PERCENTUALLUCRO, ESTOQUEATUAL, SALAO, "
            "DEPOSITO) VALUES ('789100000001', '5', 'FEIJAO PRETO', '', 'MERCEARIA', 'GRAOS SA', "
            "75000, 43300, 70000, 60, 10, 4, 6)");
    }
    Database& db() { return app().mercado(); }

    // ESTOQUEATUAL, SALAO, DEPOSITO.
    QStringList estoque() {
        return linhasDaConsulta(db(), "SELECT ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS");
    }
    // Counts through a connection of its own to the movement file, opened anew at each call, so it
    // does not depend on an attachment made by devolver. The open is checked with EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    int journal() {
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        return j.scalar("SELECT count(*) FROM MOVIMENTACAO WHERE COD_PRODUTO = '789100000001'")
            .toInt();
    }
    // The table name is joined into the SQL as it stands, since a name cannot be bound as a
    // parameter; the callers pass literals.
    int contar(const char* tabela) {
        return db().scalar(QStringLiteral("SELECT count(*) FROM ") + tabela).toInt();
    }

    // Gives the item back in one transaction, as the windows do.
    bool devolver(const VendaCancelada& v, const ItemCancelado& i, QStringList* auditoria) {
        // The attachment is declared before the transaction, so it is there when the transaction
        // begins and is destroyed after it. If devolverItem throws, the commit is skipped and the
        // transaction ends uncommitted. A false result is committed all the same, so a test that
        // expects no change after false proves that devolverItem wrote nothing, not that a
        // rollback hid it.
        AnexoMovimentacao anexo(db(), caminhoMovimentacao(app().paths()));
        Transaction t(db());
        const bool ok = devolverItem(app(), anexo, v, i, auditoria);
        t.commit();
        return ok;
    }
};

// Item 28 exactly "N" keeps the split; "n" and empty move it with the stock. The automatic flow
// of YANCO moves the store-room instead of the floor.
TEST_F(DevolverItemTest, StockGoesBackToTheSplitUnlessItem28IsN) {
    // With 1.5 given back, the stock goes from 10 to 11.5 in every case. The floor goes from 4 to
    // 5.5, or the store-room from 6 to 7.5 for YancAutomatico, and with "N" both parts stay at 4
    // and 6.
    const struct {
        const char* item28;
        FluxoCancelamento fluxo;
        QStringList estoque;
    } casos[] = {
        {"N", FluxoCancelamento::TvlAutomatico, {"11.5|4|6"}},
        {"n", FluxoCancelamento::TvlAutomatico, {"11.5|5.5|6"}},
        {"", FluxoCancelamento::TvlManual, {"11.5|5.5|6"}},
        {"", FluxoCancelamento::YancAutomatico, {"11.5|4|7.5"}},
        {"N", FluxoCancelamento::YancAutomatico, {"11.5|4|6"}},
    };
    for (const auto& c : casos) {
        // Puts the product back to its first figures so that one case does not add to the next.
        // The journal is not cleared, which is why its count is compared with the one taken just
        // before the return.
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 10, SALAO = 4, DEPOSITO = 6");
        item(28, QString::fromLatin1(c.item28));
        const int antes = journal();
        QStringList auditoria;
        ASSERT_TRUE(devolver(vendaCancelamento(c.fluxo), itemListado(), &auditoria));
        EXPECT_EQ(estoque(), c.estoque) << c.item28;
        EXPECT_EQ(journal(), antes + 1) << "each return is journalled";
    }
}

// The return row takes a blank for the empty unit; the product's own unit is left as it was.
TEST_F(DevolverItemTest, ReturnRowIsStoredAndTheProductsUnitStays) {
    // The operator's text arrives in the caller's list; devolverItem hands the audit line over
    // here, and the test looks at that list, not at an audit file.
    QStringList auditoria;
    ASSERT_TRUE(
        devolver(vendaCancelamento(FluxoCancelamento::TvlAutomatico), itemListado(), &auditoria));
    EXPECT_EQ(auditoria, QStringList({"Devolução 1.5 FEIJAO PRETO cupom 123-" + kOperador}));
    // PRECOFINAL 72000 is the listed 7.20 in ten-thousandths, not the product's 7.50. The lone
    // blank between two bars is the unit, and both dates are the day of the sale, as TvlAutomatico
    // wants.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT NNOTA, SERIE, CODPRODUTO, QTD, PRECOFINAL, UNIDADE, "
                                     "DEMISSA, DATAENTRADA FROM NFISCAL"),
              QStringList({"123|PDV007|789100000001|1.5|72000| |2026-03-09|2026-03-09"}));
    EXPECT_EQ(db().scalar("SELECT UNIDADE FROM PRODUTOS").toString(), "");
}

TEST_F(DevolverItemTest, YancoAutomaticZeroQuantityWritesAnExitRow) {
    // A null list is accepted when the caller does not want the audit texts. The return still
    // counts as done although the quantity is zero.
    ASSERT_TRUE(
        devolver(vendaCancelamento(FluxoCancelamento::YancAutomatico), itemListado(0), nullptr));
    EXPECT_EQ(contar("NFISCAL"), 0);
    // The exit row takes the listed description without its padding, the product's current price
    // of 7.50 and the day of the cancellation. Its origin is spelled "Canc.Maq.", with a capital
    // M, unlike the "Canc.maq." of the return row.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT codigoproduto, DESCRICAO, grupo, precovenda, "
                                     "quantidade, data, origem FROM SAIDAS"),
              QStringList({"789100000001|FEIJAO PRETO LISTADO|MERCEARIA|75000|0|2026-03-10|"
                           "Canc.Maq.7 09/03/2026 123"}));
    EXPECT_EQ(db().scalar("SELECT UNIDADE FROM PRODUTOS").toString(), "")
        << "YANCO leaves the unit alone";
}

TEST_F(DevolverItemTest, UnknownProductReturnsNothing) {
    ItemCancelado i = itemListado();
    // The code is the one thing that differs from a valid item, so the false result comes from the
    // missing product.
    i.cod_produto = QStringLiteral("000000000999");
    QStringList auditoria;
    EXPECT_FALSE(devolver(vendaCancelamento(FluxoCancelamento::TvlManual), i, &auditoria));
    EXPECT_EQ(contar("NFISCAL"), 0);
    EXPECT_TRUE(auditoria.isEmpty());
    EXPECT_EQ(estoque(), QStringList({"10|4|6"}));
}

// A return row that cannot be written undoes the stock and its journal row with it.
TEST_F(DevolverItemTest, FailedReturnRowLeavesStockAndJournalAsTheyWere) {
    // Makes inserts into NFISCAL fail until permitir lifts it, while the stock and journal writes
    // stay possible; those are the ones that must be undone.
    recusar(db(), "NFISCAL", "INSERT", "disco cheio");
    const int antes = journal();
    // The exception leaves devolver before its commit, so the transaction ends without one and
    // takes the stock change back.
    EXPECT_THROW(
        devolver(vendaCancelamento(FluxoCancelamento::CanccupManual), itemListado(), nullptr),
        DbError);
    permitir(db(), "NFISCAL");
    EXPECT_EQ(estoque(), QStringList({"10|4|6"}));
    EXPECT_EQ(journal(), antes);
}

// A sale given back whole: the items back to stock with their return rows, the items' audit
// texts then the cancellation's, and the sale recorded so that it is never given back twice.
TEST_F(DevolverItemTest, ASaleIsGivenBackOnceWithItsAuditTexts) {
    // Its quantity of 2 would show in the stock if the item were wrongly counted: the result would
    // be 14.5 instead of 12.5.
    ItemCancelado desconhecido = itemListado(2);
    desconhecido.cod_produto = QStringLiteral("000000000999");
    // CanccupAutomatico has its text per item, so two registered items leave the same line twice.
    // The two manual flows write one line for the whole sale.
    const struct {
        FluxoCancelamento fluxo;
        QStringList auditoria;
    } casos[] = {
        {FluxoCancelamento::CanccupAutomatico,
         {"Cancelou nota: 123 do dia 09/03/2026 de R$25.30",
          "Cancelou nota: 123 do dia 09/03/2026 de R$25.30"}},
        {FluxoCancelamento::CanccupManual,
         {"Cancelou nota: 123 do dia 09/03/2026 do PDV 7 de R$25.30"}},
        {FluxoCancelamento::YancManual,
         {"Cancelou venda: maq.7 do dia 09/03/2026 hora: 10:15 de R$25.30"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.fluxo));
        // Both tabs of CANCCUP know the sale by the same key.
        db().exec("DELETE FROM CUPONS_CANCELADOS");
        // Rows and stock start afresh for each case, so the counts and figures below are absolute.
        // The audit is left to grow and is compared with what it held before the case.
        db().exec("DELETE FROM NFISCAL");
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 10, SALAO = 4, DEPOSITO = 6");
        const QStringList antes = auditoria();
        // devolverVenda answers nothing when the sale was given back and a message when it
        // refuses; a failed write comes out as DbError instead. The items given back add 1.5 + 1 =
        // 2.5, so the stock goes from 10 to 12.5 and the floor from 4 to 6.5.
        const VendaCancelada venda = vendaCancelamento(c.fluxo);
        // The unregistered product is passed over; the other item goes back twice over.
        EXPECT_EQ(devolverVenda(app(), venda, {itemListado(), desconhecido, itemListado(1)}),
                  std::nullopt);
        EXPECT_EQ(estoque(), QStringList({"12.5|6.5|6"}));
        EXPECT_EQ(contar("NFISCAL"), 2);
        EXPECT_EQ(auditoria(), antes + c.auditoria);

        // The second attempt lists a single item, which shows that the sale is recognised by its
        // own key and not by its list of items.
        const std::optional<QString> recusa = devolverVenda(app(), venda, {itemListado()});
        // Has to stop the test when there is no message, because the next line reads the value.
        ASSERT_TRUE(recusa.has_value());
        EXPECT_TRUE(recusa->contains(QStringLiteral("já foi cancelada"))) << recusa->toStdString();
        EXPECT_EQ(estoque(), QStringList({"12.5|6.5|6"}));
        EXPECT_EQ(contar("NFISCAL"), 2);
        EXPECT_EQ(auditoria(), antes + c.auditoria);
    }
}

// A sale typed on a manual tab is named by its coupon or hour and its checkout, for every caller:
// a field blank or not a number, or an hour that is none, gives back nothing and records nothing.
TEST_F(DevolverItemTest, ASaleTypedByHandNamesItsCouponHourAndCheckout) {
    // A coupon of "0" counts as none, and "7a" is refused as a checkout although it begins with a
    // digit. The field a flow does not need may stay empty: CanccupManual is not asked for an
    // hour, nor YancManual for a coupon.
    const struct {
        FluxoCancelamento fluxo;
        const char* cupom;
        const char* hora;
        const char* caixa;
        const char* recusa;
    } casos[] = {
        {FluxoCancelamento::CanccupManual, "", "", "7", "Preciso do número do cupom desta venda."},
        {FluxoCancelamento::CanccupManual, "0", "", "7", "Preciso do número do cupom desta venda."},
        {FluxoCancelamento::CanccupManual, "123", "", " ", "Preciso do número do PDV desta venda."},
        {FluxoCancelamento::CanccupManual, "123", "", "7a",
         "Preciso do número do PDV desta venda."},
        {FluxoCancelamento::YancManual, "", "", "7", "Digite a hora da venda no formato hh:mm."},
        {FluxoCancelamento::YancManual, "", "24:00", "7",
         "Digite a hora da venda no formato hh:mm."},
        {FluxoCancelamento::YancManual, "", "10:15", "", "Preciso do número do caixa desta venda."},
    };
    // The store is not reset between cases, since a refusal must leave it untouched; a case that
    // wrote something would make the later ones fail too.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusa);
        VendaCancelada venda = vendaCancelamento(c.fluxo);
        venda.cupom = QString::fromUtf8(c.cupom);
        venda.hora = QString::fromUtf8(c.hora);
        venda.caixa = QString::fromUtf8(c.caixa);
        EXPECT_EQ(devolverVenda(app(), venda, {itemListado()}), QString::fromUtf8(c.recusa));
        EXPECT_EQ(estoque(), QStringList({"10|4|6"}));
        EXPECT_EQ(contar("NFISCAL"), 0);
        EXPECT_EQ(contar("CUPONS_CANCELADOS"), 0);
    }
}

// An hour typed in any usual form is read as "hh:mm"; what is no hour of the day reads as none.
TEST(HoraDigitada, UmaFormaSo) {
    // Blanks around the hour are ignored and one-digit parts are padded, so " 10:1" gives "10:01".
    // Seconds are dropped but still checked, so "10:01:60" is no hour. Without a separator four
    // digits are needed: "1001" is read, "101" is not.
    const struct {
        const char* digitado;
        const char* hora;
    } casos[] = {
        {"10:01", "10:01"}, {"10:01:00", "10:01"}, {"10.01", "10:01"},    {"1001", "10:01"},
        {" 10:1", "10:01"}, {"9:05", "09:05"},     {"23:59:59", "23:59"}, {"", ""},
        {"10h30", ""},      {"25:99", ""},         {"24:00", ""},         {"10:60", ""},
        {"101", ""},        {"10:01:60", ""},      {"10:01 ", "10:01"}};
    for (const auto& c : casos)
        EXPECT_EQ(horaDigitada(QString::fromUtf8(c.digitado)), QString::fromUtf8(c.hora))
            << c.digitado;
}

// An audit file that cannot be written undoes the whole sale: stock, journal, return rows and
// the record of the cancellation, so that it can be given back once the file is writable.
TEST_F(DevolverItemTest, AnAuditThatCannotBeWrittenUndoesTheSale) {
    // The path is built from the application's own clock, so it is the very file the sale would
    // write its audit to.
    const QString arquivo = store.data(nomeArquivoAuditoria(app().clock().today()));
    QFile::remove(arquivo);
    // A folder standing at the file's path makes the file impossible to open for writing. Unlike
    // removed permissions, this also holds when the tests run as the superuser.
    ASSERT_TRUE(QDir().mkpath(arquivo));
    const VendaCancelada venda = vendaCancelamento(FluxoCancelamento::CanccupManual);
    const int antes = journal();
    EXPECT_THROW(devolverVenda(app(), venda, {itemListado()}), DbError);
    EXPECT_EQ(estoque(), QStringList({"10|4|6"}));
    EXPECT_EQ(journal(), antes);
    EXPECT_EQ(contar("NFISCAL"), 0);
    EXPECT_EQ(contar("CUPONS_CANCELADOS"), 0);
    // With the folder gone the same sale must be accepted. Had the record of the cancellation
    // survived the failure, this call would answer that the sale was already cancelled.
    ASSERT_TRUE(QDir(arquivo).removeRecursively());
    EXPECT_EQ(devolverVenda(app(), venda, {itemListado()}), std::nullopt);
    EXPECT_EQ(estoque(), QStringList({"11.5|5.5|6"}));
}

// The framework builds a new object for each test, so each one gets an empty temporary folder of
// its own, removed when the test ends. Any other file found there was left by the code under test.
class SubstituirArquivoTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString caminho() const { return dir.filePath("26030900.LOG"); }
    QByteArray ler() const { return conteudoArquivo(caminho()); }
};

TEST_F(SubstituirArquivoTest, ReplacesEveryByteAndLeavesNoOtherFile) {
    {
        // The inner block closes the file, and so flushes it, before the replacement starts.
        QFile f(caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo\r\n");
    }
    // Holds bytes that are not valid UTF-8, a CR LF pair and no line end at the close, so any text
    // conversion or added newline would change the result.
    const QByteArray novo("062 a\xe7\xfa\r\nsem fim");
    QString erro;
    SubstituicaoArquivo s(caminho());
    ASSERT_TRUE(s.preparar(novo, &erro)) << erro.toStdString();
    // Until the commit the checkout still reads the old file.
    EXPECT_EQ(ler(), QByteArray("antigo\r\n"));
    ASSERT_TRUE(s.confirmar(&erro)) << erro.toStdString();
    EXPECT_EQ(ler(), novo);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"26030900.LOG"}));
}

TEST_F(SubstituirArquivoTest, NeverConfirmedLeavesTheFileAndNoOther) {
    {
        QFile f(caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo\r\n");
    }
    {
        // The object goes out of scope prepared but not confirmed; its destruction must clear away
        // whatever preparar set aside.
        SubstituicaoArquivo s(caminho());
        ASSERT_TRUE(s.preparar("novo"));
    }
    EXPECT_EQ(ler(), QByteArray("antigo\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"26030900.LOG"}));
}

// The checkout writes the file between its read and the rename: what it appended is kept after
// the new content (and given back for a copy); any other change stops the rename.
TEST_F(SubstituirArquivoTest, ReadAgainBeforeTheRenameKeepsWhatWasAppended) {
    const QByteArray lido("0621 cupom 5\r\n0621 cupom 6\r\n");
    const QByteArray novo("0621 cupom 6\r\n");
    // The file counts as appended to when it still begins with all the bytes read; the rest is
    // then carried over. "rewritten" also ends in cupom 7 but no longer begins with cupom 5, so
    // what is new in it cannot be told by position. "cut short" keeps 10 bytes of the 28 read.
    const struct {
        const char* nome;
        std::optional<QByteArray> entretanto; // the file when the rename comes; nothing: removed
        bool renomeia;
        QByteArray final;
    } casos[] = {
        {"unchanged", lido, true, novo},
        {"appended", lido + "0621 cupom 7\r\n", true, novo + "0621 cupom 7\r\n"},
        {"rewritten", QByteArray("0621 cupom 6\r\n0621 cupom 7\r\n"), false, {}},
        {"cut short", lido.left(10), false, {}},
        {"removed", std::nullopt, false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(caminho());
        {
            QFile f(caminho());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(lido);
        }
        SubstituicaoArquivo s(caminho());
        ASSERT_TRUE(s.preparar(novo));
        // Plays the checkout's part after preparar has fixed the new content. Even the "unchanged"
        // case writes the file again, so it is the content that must match, not the fact that
        // nobody touched it.
        if (c.entretanto) {
            QFile f(caminho());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(*c.entretanto);
        } else {
            QFile::remove(caminho());
        }
        QString erro;
        QByteArray acrescimo;
        EXPECT_EQ(s.confirmarRelendo(lido, &erro, &acrescimo), c.renomeia);
        // After a refusal the checkout's version must stand as it was left; for the removed file,
        // reading gives no bytes.
        EXPECT_EQ(ler(), c.renomeia ? c.final : c.entretanto.value_or(QByteArray()));
        if (c.renomeia)
            EXPECT_EQ(novo + acrescimo, c.final);
        else
            EXPECT_FALSE(erro.isEmpty());
        // A refusal must not bring a removed file back, so the folder is expected to be empty in
        // that case.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  c.entretanto ? QStringList({"26030900.LOG"}) : QStringList());
    }
}

TEST_F(SubstituirArquivoTest, ReadOnlyFolderLeavesTheFileAsItWas) {
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not stop the superuser";
    {
        QFile f(caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo\r\n");
    }
    // Without write permission on the folder no new file can be created in it, although the old
    // one could still be opened. The failure is thus expected in preparar, before the old content
    // is at stake.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString erro;
    SubstituicaoArquivo s(caminho());
    EXPECT_FALSE(s.preparar("novo", &erro));
    // Permission is given back before the checks, so that the temporary folder can be deleted at
    // the end whatever they find.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(ler(), QByteArray("antigo\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"26030900.LOG"}));
}

} // namespace
