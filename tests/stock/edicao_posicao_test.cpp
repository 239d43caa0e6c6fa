/*
 * Checks how stock-listing edits are written: one cell at a time through gravarCelulaPosicao, or
 * many quantities at once through trocarQuantidades. Calls are judged by the outcome they return
 * and by what they leave in the store database, the separate movement journal and the audit trail.
 * The fixture seeds three products and opens the journal on a connection of its own, so stock and
 * journal can be compared after success, refusal and failure. calcularQuantidade, which turns
 * typed text such as "3*4" into a number, is tested by itself first.
 */
#include "platform/db.h"
#include "registers/loja_registros.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "stock/edicao_posicao.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"

#include <QDir>

using namespace kv;
using namespace kv::test;

namespace {

// Codes are text padded with zeros to 12 digits; their order here is the order in which the sorted
// queries return them.
const QString kArrozEdicao = QStringLiteral("000000000001");
const QString kFeijaoEdicao = QStringLiteral("000000000002");
const QString kOleoEdicao = QStringLiteral("000000000003");

// Three products with their change flags clear, and the store's movement journal.
class EdicaoPosicaoTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is looked for
        // here before the database is used.
        if (HasFatalFailure()) return;
        struct P {
            const QString& codigo;
            const char* descricao;
            double estoque;
        } produtos[] = {{kArrozEdicao, "ARROZ 5KG", 10},
                        {kFeijaoEdicao, "FEIJAO 1KG", 4},
                        {kOleoEdicao, "OLEO", 0}};
        // Prices are stored in ten-thousandths: 100000 is 10.00 and 150000 is 15.00. METODO and
        // ETIQUETAS start at 0 and IMPRESSO at 1, so a mark changed by an edit stands out.
        for (const P& p : produtos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, "
                      "ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, METODO, ETIQUETAS, IMPRESSO) "
                      "VALUES (?, '1', ?, 'ATACADAO', 'MERCEARIA', ?, 100000, 150000, 0, 0, 1)",
                      {p.codigo, p.descricao, p.estoque});
        // The journal is a database apart from the store's, opened shared because the code under
        // test writes to it as well.
        ASSERT_TRUE(diario_.openShared(caminhoMovimentacao(app().paths())));
    }

    // One product as a single "|" row: description, cost, sale price, stock, then the marks
    // METODO, ETIQUETAS and IMPRESSO.
    QStringList produto(const QString& codigo) {
        return linhasDaConsulta(db(),
                                "SELECT DESCRICAO, PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL, METODO, "
                                "ETIQUETAS, IMPRESSO FROM PRODUTOS WHERE COD_PRODUTO = ?",
                                {codigo});
    }
    // QTD_MOVIMENTO repeats the quantity set, not the difference: going from 10 to 12 reads
    // 10|12|12.
    QStringList movimentos() {
        return linhasDaConsulta(diario_,
                                "SELECT COD_PRODUTO, QTD_ANTERIOR, QTD_MOVIMENTO, QTD_FINAL, "
                                "MOTIVO, ORIGEM FROM MOVIMENTACAO ORDER BY COD_PRODUTO");
    }
    // No order is asked for, so the rows are compared by content only while there is just one.
    QStringList precos() {
        return linhasDaConsulta(db(), "SELECT CODIGO, PRECOVENDAANTERIOR, PRECOCUSTOANTERIOR, "
                                      "PRECOVENDAATUAL, PRECOCUSTOATUAL FROM TODOSOSPRECOS");
    }
    QStringList estoques() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL FROM PRODUTOS ORDER BY "
                                      "COD_PRODUTO");
    }

    Database diario_;
};

// A leading sign is not taken for the operator: "-5" is a plain number and "-2*3" is a product,
// -6. The size limit covers results too: "99999*99999", which makes 9999800001, is refused just
// like "1e20*1".
TEST(CalcularQuantidade, ProductSumAndDifferenceInThatOrder) {
    // One operator, each side read as typed numbers are; anything else is refused.
    const std::pair<const char*, std::optional<double>> casos[] = {
        {"3*4", 12},  {"10-3", 7},     {"-5", -5},     {"1.5*2", 3},        {"4+0.25", 4.25},
        {"1,5*2", 3}, {"10-0,5", 9.5}, {"-2*3", -6},   {"12", 12},          {"2*3+1", {}},
        {"x*3", {}},  {"3*", {}},      {"1e20*1", {}}, {"99999*99999", {}},
    };
    for (const auto& [texto, resultado] : casos) {
        const NumeroDigitado n = calcularQuantidade(QString::fromLatin1(texto));
        // A refused text has no value to compare, so it becomes an empty optional. The expected
        // values are all exact in binary, which lets plain equality do.
        EXPECT_EQ(n.ok() ? std::optional(n.valor) : std::nullopt, resultado) << texto;
        if (!n.ok()) {
            EXPECT_TRUE(n.erro.startsWith("Quantidade: ")) << n.erro.toStdString();
        }
    }
}

// The last two arguments are the new text and the text the cell showed before. Each of the three
// edits checked through produto sets METODO to 1, but ETIQUETAS and IMPRESSO change only with the
// sale price: "16.90" is stored as 169000 and ends the row in 1|1|0, where a description or a cost
// ends it in 1|0|1.
TEST_F(EdicaoPosicaoTest, EachCellWritesOnlyItsOwnFieldWithItsMarks) {
    // A description holding "-" is saved as typed, and leaves labels alone.
    EXPECT_EQ(gravarCelulaPosicao(app(), kArrozEdicao, CampoPosicao::Descricao, "ARROZ T-1 5KG",
                                  "ARROZ 5KG")
                  .desfecho,
              DesfechoEdicaoPosicao::Gravado);
    EXPECT_EQ(produto(kArrozEdicao), QStringList({"ARROZ T-1 5KG|100000|150000|10|1|0|1"}));
    EXPECT_TRUE(precos().isEmpty());
    EXPECT_TRUE(movimentos().isEmpty());

    // The sale price makes labels due and keeps a price-history row.
    EXPECT_EQ(
        gravarCelulaPosicao(app(), kFeijaoEdicao, CampoPosicao::Venda, "16.90", "15.00").desfecho,
        DesfechoEdicaoPosicao::Gravado);
    EXPECT_EQ(produto(kFeijaoEdicao), QStringList({"FEIJAO 1KG|100000|169000|4|1|1|0"}));
    // The old sale price and cost come first, then the new ones; the cost appears twice unchanged
    // because only the sale price was edited.
    EXPECT_EQ(precos(), QStringList({kFeijaoEdicao + "|150000|100000|169000|100000"}));

    // The cost: a price-history row, no labels.
    EXPECT_EQ(gravarCelulaPosicao(app(), kOleoEdicao, CampoPosicao::Custo, "9.5", "10.00").desfecho,
              DesfechoEdicaoPosicao::Gravado);
    EXPECT_EQ(produto(kOleoEdicao), QStringList({"OLEO|95000|150000|0|1|0|1"}));
    EXPECT_EQ(precos().size(), 2);

    // A quantity, typed or worked out, is journalled as set.
    EXPECT_EQ(
        gravarCelulaPosicao(app(), kArrozEdicao, CampoPosicao::Quantidade, "3*4", "10").desfecho,
        DesfechoEdicaoPosicao::Gravado);
    EXPECT_EQ(
        gravarCelulaPosicao(app(), kFeijaoEdicao, CampoPosicao::Quantidade, "-5", "4").desfecho,
        DesfechoEdicaoPosicao::Gravado);
    // "3*4" is worked out to 12, while "-5" sets the stock to minus 5 rather than taking 5 from 4.
    EXPECT_EQ(estoques(),
              QStringList({kArrozEdicao + "|12", kFeijaoEdicao + "|-5", kOleoEdicao + "|0"}));
    EXPECT_EQ(movimentos(),
              QStringList({kArrozEdicao + "|10|12|12|TROCAR QUANTIDADE|SITUAÇÃO DO ESTOQUE",
                           kFeijaoEdicao + "|4|-5|-5|TROCAR QUANTIDADE|SITUAÇÃO DO ESTOQUE"}));
    const QStringList registros = textosAuditoria(store);
    // Five edits give five audit entries in the order made, so index 3 is the first quantity edit;
    // it shows the 12 worked out, not the text typed.
    ASSERT_EQ(registros.size(), 5) << registros.join("\n").toStdString();
    EXPECT_EQ(registros.at(0),
              "Alteração do PRODUTO " + kArrozEdicao + " DESCRICAO ARROZ 5KG > ARROZ T-1 5KG");
    EXPECT_EQ(registros.at(3), "Alteração do PRODUTO " + kArrozEdicao + " ESTOQUEATUAL 10 > 12");
}

TEST_F(EdicaoPosicaoTest, NothingIsWrittenForTheSameValueAnUnknownCodeOrAReadOnlyOperator) {
    EXPECT_EQ(
        gravarCelulaPosicao(app(), kArrozEdicao, CampoPosicao::Venda, "15.00", "15.00").desfecho,
        DesfechoEdicaoPosicao::Igual);
    // The comparison is made on the result: "5+5" equals the 10 already in stock.
    EXPECT_EQ(
        gravarCelulaPosicao(app(), kArrozEdicao, CampoPosicao::Quantidade, "5+5", "10").desfecho,
        DesfechoEdicaoPosicao::Igual);
    EXPECT_EQ(
        gravarCelulaPosicao(app(), "000000000999", CampoPosicao::Quantidade, "1", "1").desfecho,
        DesfechoEdicaoPosicao::NaoAchado);
    app().state.nivel_operador = 0;
    EXPECT_EQ(
        gravarCelulaPosicao(app(), kArrozEdicao, CampoPosicao::Quantidade, "1", "10").desfecho,
        DesfechoEdicaoPosicao::SemDireito);
    EXPECT_FALSE(trocarQuantidades(app(), {{kArrozEdicao, 1}}).ok);
    // Replacing many quantities asks for more than level 1, so it is refused here as it was at
    // level 0.
    app().state.nivel_operador = 1;
    EXPECT_FALSE(trocarQuantidades(app(), {{kArrozEdicao, 1}}).ok);
    // METODO is still 0, so the refused and unchanged edits set no mark either.
    EXPECT_EQ(produto(kArrozEdicao), QStringList({"ARROZ 5KG|100000|150000|10|0|0|1"}));
    EXPECT_TRUE(movimentos().isEmpty());
}

// The day's audit file cannot be written (a folder holds its name): the edit is not made, its
// journal row neither, and the operator has been told.
TEST_F(EdicaoPosicaoTest, AnEditWhoseAuditCannotBeWrittenIsNotMade) {
    // The date comes from the application's clock, so the folder takes the very name the edit will
    // try to write to.
    ASSERT_TRUE(QDir().mkpath(app().paths().data(nomeArquivoAuditoria(app().clock().today()))));
    const ResultadoEdicaoPosicao r =
        gravarCelulaPosicao(app(), kArrozEdicao, CampoPosicao::Quantidade, "12", "10");
    EXPECT_EQ(r.desfecho, DesfechoEdicaoPosicao::Erro);
    EXPECT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(produto(kArrozEdicao), QStringList({"ARROZ 5KG|100000|150000|10|0|0|1"}));
    EXPECT_TRUE(movimentos().isEmpty());
}

// Zero is a quantity like any other, an equal one (4 over 4) is journalled too, and an unknown
// code is counted in ausentes without stopping the rest: three replaced, one absent.
TEST_F(EdicaoPosicaoTest, TheReplacementSetsAndJournalsEveryListedProductEvenUnchanged) {
    const ResultadoTroca r = trocarQuantidades(
        app(), {{kArrozEdicao, 0}, {"000000000999", 7}, {kFeijaoEdicao, 4}, {kOleoEdicao, 2.5}});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.trocados, 3);
    EXPECT_EQ(r.ausentes, 1);
    EXPECT_EQ(estoques(),
              QStringList({kArrozEdicao + "|0", kFeijaoEdicao + "|4", kOleoEdicao + "|2.5"}));
    EXPECT_EQ(movimentos(),
              QStringList({kArrozEdicao + "|10|0|0|TROCAR QUANTIDADE|SITUAÇÃO DO ESTOQUE",
                           kFeijaoEdicao + "|4|4|4|TROCAR QUANTIDADE|SITUAÇÃO DO ESTOQUE",
                           kOleoEdicao + "|0|2.5|2.5|TROCAR QUANTIDADE|SITUAÇÃO DO ESTOQUE"}));
}

// On a store that keeps its stock split (item 28 not "N") a stock set here moves the split with
// it, as a movement does: what is missing leaves the sales floor, what is found enters the
// store-room; with "N" only the stock changes.
TEST_F(EdicaoPosicaoTest, AStockSetByTheListingKeepsTheSplitWithIt) {
    for (const char* item28 : {"", "N"}) {
        SCOPED_TRACE(item28);
        // The settings list counts from 0, so item 28 is at index 27.
        app().state.itens_configuracao[27] = QString::fromLatin1(item28);
        // Puts all products back to 10 = 6 + 4, so the second pass does not start from what the
        // first one set.
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 10, SALAO = 6, DEPOSITO = 4");
        ASSERT_EQ(
            gravarCelulaPosicao(app(), kArrozEdicao, CampoPosicao::Quantidade, "7", "10").desfecho,
            DesfechoEdicaoPosicao::Gravado);
        ASSERT_TRUE(trocarQuantidades(app(), {{kFeijaoEdicao, 12.5}, {kOleoEdicao, 10}}).ok);
        // From 10 to 7 takes 3 off the sales floor, 6 to 3; from 10 to 12.5 adds 2.5 to the
        // store-room, 4 to 6.5; from 10 to 10 moves nothing.
        const QStringList divididos = {kArrozEdicao + "|7|3|4", kFeijaoEdicao + "|12.5|6|6.5",
                                       kOleoEdicao + "|10|6|4"};
        const QStringList inteiros = {kArrozEdicao + "|7|6|4", kFeijaoEdicao + "|12.5|6|4",
                                      kOleoEdicao + "|10|6|4"};
        // The choice of expected rows tests the first character of item28: the empty text gives
        // the split rows, "N" the others.
        EXPECT_EQ(linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL, SALAO, DEPOSITO FROM "
                                         "PRODUTOS ORDER BY COD_PRODUTO"),
                  *item28 ? inteiros : divididos);
    }
}

// The refusal hits only the third product listed, so the changes to the first two must not survive
// either, in stock or in journal. The first pass refuses the stock update, the second the journal
// insert.
TEST_F(EdicaoPosicaoTest, AFailureMidReplacementLeavesStockAndJournalWhole) {
    for (Database* b : {&db(), &diario_}) {
        const QString tabela = b == &db() ? "PRODUTOS" : "MOVIMENTACAO";
        // An update is matched on the row's old values and an insert on its new ones, since an
        // inserted row has no old values.
        recusar(*b, tabela, b == &db() ? "UPDATE" : "INSERT", "disco cheio",
                b == &db() ? "OLD.COD_PRODUTO = '" + kOleoEdicao + "'"
                           : "NEW.COD_PRODUTO = '" + kOleoEdicao + "'");
        const ResultadoTroca r =
            trocarQuantidades(app(), {{kArrozEdicao, 1}, {kFeijaoEdicao, 2}, {kOleoEdicao, 3}});
        // Lifted before the checks, so that the second pass meets the journal's refusal alone.
        permitir(*b, tabela);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.erro.contains("disco cheio")) << r.erro.toStdString();
        EXPECT_EQ(r.trocados, 0);
        EXPECT_EQ(estoques(),
                  QStringList({kArrozEdicao + "|10", kFeijaoEdicao + "|4", kOleoEdicao + "|0"}));
        EXPECT_TRUE(movimentos().isEmpty());
    }
}

} // namespace
