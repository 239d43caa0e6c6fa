/*
 * Tests stock adjustments: relative ones through ajustarEstoque and overwrites through
 * gravarQuantidade. The fixture starts from a shop with two products, and the tests compare the
 * stock, the rows left in the exit, entry, cost and payable tables, the separate journal database
 * and the audit file. Refused or failed calls are followed by nadaGravado, which demands that all
 * of these are as recomecar left them. Cases that write therefore call recomecar before the next
 * one. The last test runs two processes against one shop to show that simultaneous adjustments are
 * not lost.
 */
#include "product/ajuste_estoque.h"

#include "finance/schema.h"
#include "invoices/schema.h"
#include "pos/catalogo_teste.h"
#include "product/estoque_movimento.h"
#include "setup/loja.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "support/banco_teste.h"
#include "support/duas_copias.h"
#include "support/linhas_teste.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace kv;
using namespace kv::test;

namespace {

// Codes have twelve digits; the check digit is a separate column. Texts meant for people join the
// two, so ARROZ with digit 1 appears as 1000000000011.
const QString kArroz = QStringLiteral("100000000001");
const QString kFeijao = QStringLiteral("200000000002");
// The date expected in the stored rows, as 2026-03-10, and the one that names the audit file.
const QDate kHoje(2026, 3, 10);

class AjusteEstoqueTest : public LojaTeste {
protected:
    void SetUp() override {
        LojaTeste::SetUp();
        criarEsquemaNotas(db());
        criarEsquemaFinancasAntigas(db());
        Database journal;
        // The journal is a database of its own. It is opened with Create here because recomecar
        // and journal() open it without that mode and need both the file and its table to exist.
        ASSERT_TRUE(journal.openShared(caminhoMovimentacao(app().paths()), Database::Open::Create));
        criarEsquemaMovimentacao(journal);
        // Level 2 may both reduce and increase, so tests that are not about rights start with
        // neither direction refused.
        app().state.nivel_operador = 2;
        recomecar();
    }

    // Two products: ARROZ with its stock split 8 on the floor and 12 in the store-room, FEIJAO
    // with no stock columns at all.
    void recomecar() {
        // Restores the stored data only. Values in app().state, such as the operator's level, stay
        // as the last case set them, so cases that depend on them must set them again.
        Database j;
        ASSERT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        j.exec("DELETE FROM MOVIMENTACAO");
        // The audit file is removed too, because nadaGravado takes its mere existence as a sign
        // that something was recorded.
        QFile::remove(auditoria());
        for (const char* tabela :
             {"PRODUTOS", "SAIDAS", "MEDIACUSTO", "NFISCAL", "CPAGAR", "DESPESAS"})
            db().exec(QStringLiteral("DELETE FROM ") + tabela);
        inserirProduto(db(), {kArroz,
                              "1",
                              "ARROZ",
                              "UN",
                              "1",
                              80000,
                              20.0,
                              "MERCEARIA",
                              "DISTRIB",
                              50000,
                              0,
                              0,
                              {},
                              {},
                              0});
        // Sets what inserirProduto is not given here. The floor and store-room add up to the
        // stock, 8 + 12 = 20, and the earlier sale price, 75000, differs from the current 80000 so
        // that a mix-up of the two would show.
        db().exec("UPDATE PRODUTOS SET SALAO = 8, DEPOSITO = 12, ULTPRECOVENDA = 75000, "
                  "PERCENTUALLUCRO = 60, DESCRICAOABREVIADA = 'ARROZ 5KG' WHERE COD_PRODUTO = ?",
                  {kArroz});
        inserirProduto(db(), {kFeijao,
                              "2",
                              "FEIJAO",
                              "KG",
                              "1",
                              95000,
                              {},
                              "MERCEARIA",
                              "GRAOS SA",
                              70000,
                              0,
                              0,
                              {},
                              {},
                              0});
    }

    // The name is derived from kHoje, so the file is found only while the program's clock stands
    // on that date.
    QString auditoria() const { return store.data(nomeArquivoAuditoria(kHoje)); }
    QByteArray textoAuditoria() const { return ler(auditoria()); }

    // ESTOQUEATUAL, SALAO and DEPOSITO.
    QList<double> estoque(const QString& codigo) {
        QSqlQuery q = db().query("SELECT ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS "
                                 "WHERE COD_PRODUTO = ?",
                                 {codigo});
        q.next();
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
    }
    QStringList journal() {
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        return linhasDaConsulta(
            j, "SELECT DATA_MOVIMENTO, COD_PRODUTO, DESCRICAO, QTD_ANTERIOR, "
               "QTD_MOVIMENTO, QTD_FINAL, OPERADOR, MOTIVO, ORIGEM FROM MOVIMENTACAO");
    }
    int contar(const char* tabela) {
        return inteiro(QStringLiteral("SELECT count(*) FROM ") + tabela);
    }
    // Nothing of an adjustment was stored.
    void nadaGravado() {
        // Compares with the figures recomecar stores, so it holds only if nothing has adjusted
        // ARROZ since. It looks at no other product's stock.
        EXPECT_EQ(estoque(kArroz), (QList<double>{20, 8, 12}));
        for (const char* tabela : {"SAIDAS", "MEDIACUSTO", "NFISCAL", "CPAGAR", "DESPESAS"})
            EXPECT_EQ(contar(tabela), 0) << tabela;
        EXPECT_TRUE(journal().isEmpty());
        EXPECT_FALSE(QFile::exists(auditoria()));
    }

    ResultadoAjuste ajustar(SentidoAjuste sentido, const QString& quantidade,
                            const QString& motivo = QStringLiteral("QUEBRA"),
                            const QString& codigo = kArroz) {
        // Passes the quantity as the text an operator would type, so parsing and its refusals are
        // tested along with the adjustment.
        return ajustarEstoque(app(), {codigo, sentido, quantidade, motivo});
    }
};

TEST_F(AjusteEstoqueTest, RelativeAdjustmentsMoveTheStockAndItsSplit) {
    struct Caso {
        SentidoAjuste sentido;
        const char* quantidade;
        // The setting that decides whether the split follows the stock. Only a capital "N" leaves
        // SALAO and DEPOSITO alone; empty, "n" and "S" all move them.
        const char* item28;
        QList<double> depois; // ESTOQUEATUAL, SALAO, DEPOSITO
        const char* journal;  // before | moved | after
    };
    const auto R = SentidoAjuste::Reducao;
    const auto A = SentidoAjuste::Acrescimo;
    // A reduction is taken from the floor and an increase goes to the store-room. Taking 25 from
    // 20 gives a stock of -5 and a floor of 8 - 25 = -17, with the 12 in the store-room untouched:
    // nothing is clipped at zero or drawn from the other part.
    const Caso casos[] = {
        {R, "5", "", {15, 3, 12}, "20|5|15"},
        {R, "5", "n", {15, 3, 12}, "20|5|15"},
        {R, "5", "N", {15, 8, 12}, "20|5|15"},
        {R, "5", "S", {15, 3, 12}, "20|5|15"},
        {R, "25", "", {-5, -17, 12}, "20|25|-5"},
        {A, "2.5", "", {22.5, 8, 14.5}, "20|2.5|22.5"},
        {A, "2,5", "n", {22.5, 8, 14.5}, "20|2.5|22.5"},
        {A, "3", "N", {23, 8, 12}, "20|3|23"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.quantidade) + " item 28 '" + c.item28 + "'");
        recomecar();
        item(28, QString::fromLatin1(c.item28));
        const bool reducao = c.sentido == R;
        const ResultadoAjuste r = ajustar(c.sentido, QString::fromLatin1(c.quantidade));
        ASSERT_TRUE(r) << r.mensagem.toStdString();
        // Success alone does not prove a write, since a blank or zero quantity also succeeds;
        // gravado tells the two apart.
        EXPECT_TRUE(r.gravado);
        EXPECT_EQ(estoque(kArroz), c.depois);
        EXPECT_EQ(r.anterior, 20);
        EXPECT_EQ(r.atual, c.depois[0]);

        // Splits into before, moved and after. The journal keeps the moved quantity without a
        // sign, so the direction shows only in the figures around it.
        const QStringList j = QString::fromLatin1(c.journal).split('|');
        EXPECT_EQ(journal(),
                  QStringList{QStringLiteral("2026-03-10|100000000001|ARROZ|") + j.join('|') +
                              "|1<MARIA>00020000|Ajuste estoque|Cadastro de produtos"});
        // The cost history: stock before, the change with its sign, stock after.
        const QString q = QString::number(valorNumerico(j[1]) * (reducao ? -1 : 1));
        EXPECT_EQ(linhasDaConsulta(
                      db(), "SELECT COD_PRODUTO, DATA, AGORA, FORNECEDOR, PRECO, QUANTIDADE, "
                            "qt_COMPRADA, qt_atual, NOTAFISCAL FROM MEDIACUSTO"),
                  QStringList{"100000000001|2026-03-10|09:30:00|QUEBRA|50000|20|" + q + "|" + j[2] +
                              "|"});
        // A reduction leaves one exit row and no entry row, an increase the reverse. Neither
        // creates a payable or an audit line under an ordinary reason.
        EXPECT_EQ(contar("SAIDAS"), reducao ? 1 : 0);
        EXPECT_EQ(contar("NFISCAL"), reducao ? 0 : 1);
        EXPECT_EQ(contar("CPAGAR"), 0);
        EXPECT_FALSE(QFile::exists(auditoria()));
    }
}

TEST_F(AjusteEstoqueTest, ExitAndEntryRowsDescribeTheProductAndTheReason) {
    ASSERT_TRUE(ajustar(SentidoAjuste::Reducao, "3", "VENCIDO"));
    // The exit keeps the unit sale price, 80000, whatever the quantity. The reason and the
    // operator share the one column origem.
    EXPECT_EQ(linhasDaConsulta(
                  db(), "SELECT codigoproduto, DESCRICAO, precovenda, grupo, quantidade, data, "
                        "origem FROM SAIDAS"),
              QStringList{"100000000001|ARROZ|80000|MERCEARIA|3|2026-03-10|"
                          "VENCIDO POR 1<MARIA>00020000"});

    ASSERT_TRUE(ajustar(SentidoAjuste::Acrescimo, "4", "ACHADO"));
    // The entry imitates a supplier's invoice: the reason and operator stand in for the supplier,
    // the number and series stay empty, and the totals are zero. Cost and prices come from the
    // product, with 75000 as the previous sale price.
    EXPECT_EQ(linhasDaConsulta(
                  db(), "SELECT CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, VALLIQ, "
                        "VALICMS, VALIPI, VALTOTAL, CODPRODUTO, DESCRICAO, QTD, QUANTIDADE, "
                        "VALOR, PRECOCUSTO, ACRESCIMO, PRECOFINAL, TOTAL, PRECOVENDAANTERIOR, "
                        "PERCENTUALLUCRO, PRECOVENDA, UNIDADE, DATAENTRADA FROM NFISCAL"),
              QStringList{"ACHADO POR 1<MARIA>00020000|ACHADO POR 1<MARIA>00020000|||"
                          "2026-03-10|0|0|0|0|100000000001|ARROZ|4|4|0|50000|0|80000|0|75000|60|"
                          "80000|UN|2026-03-10"});
    // Both adjustments add up: the stock is 20 - 3 + 4 = 21, the floor 8 - 3 = 5 and the
    // store-room 12 + 4 = 16.
    EXPECT_EQ(estoque(kArroz), (QList<double>{21, 5, 16}));
}

TEST_F(AjusteEstoqueTest, MissingStockColumnsCountAsZeroAndQuantitiesStayOnThreeDecimals) {
    ResultadoAjuste r = ajustar(SentidoAjuste::Reducao, "0.1", "QUEBRA", kFeijao);
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(estoque(kFeijao), (QList<double>{-0.1, -0.1, 0}));
    // In binary doubles -0.1 + 0.3 falls just short of 0.2, so without rounding to three decimals
    // the exact comparisons below would fail.
    ASSERT_TRUE(ajustar(SentidoAjuste::Acrescimo, "0.3", "ACHADO", kFeijao));
    r = ajustar(SentidoAjuste::Reducao, "0.2", "QUEBRA", kFeijao);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.anterior, 0.2);
    EXPECT_EQ(r.atual, 0);
    EXPECT_EQ(estoque(kFeijao), (QList<double>{0, -0.3, 0.3}));
    // Asks the database itself, because estoque would also read a Null as 0. Only a stored, exact
    // zero is counted.
    EXPECT_EQ(inteiro("SELECT count(*) FROM PRODUTOS WHERE COD_PRODUTO = ? AND ESTOQUEATUAL = 0",
                      {kFeijao}),
              1);
    // The first of the three rows: the missing stock is journalled as 0 before the change.
    EXPECT_EQ(journal().first(), "2026-03-10|200000000002|FEIJAO|0|0.1|-0.1|1<MARIA>00020000|"
                                 "Ajuste estoque|Cadastro de produtos");
}

TEST_F(AjusteEstoqueTest, KitchenUseIsAPaidExpenseOnItsOwnAccount) {
    // Any letter case; the account is made by the first such exit and reused after.
    for (const char* motivo : {"uso cozinha", "Uso Cozinha"}) {
        SCOPED_TRACE(motivo);
        // The second pass runs on the data the first one left, without recomecar, so that it must
        // find the account already there.
        const ResultadoAjuste r = ajustar(SentidoAjuste::Reducao, "2", QString::fromLatin1(motivo));
        ASSERT_TRUE(r) << r.mensagem.toStdString();
    }
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT CODIGO, DESCRICAO FROM DESPESAS"),
              QStringList{"10.1|USO COZINHA"});
    // Both passes must give this same payable: due and paid on the same day, with 2 x 50000 =
    // 100000 as its value. The document field joins the account's code and name.
    const QString pagar = "2026-03-10|2026-03-10|100000|10.1 USO COZINHA|"
                          "2 UN de ARROZ (1000000000011)|10.1|0";
    EXPECT_EQ(linhasDaConsulta(db(),
                               "SELECT DATAVENCIMENTO, DATAPAGAMENTO, VALOR, DOCUMENTO, DESCRICAO, "
                               "CODIGO_CONTA, BAIXA FROM CPAGAR ORDER BY CHAVEPRIMARIA"),
              (QStringList{pagar, pagar}));
    // The exit is valued at cost.
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT precovenda, origem FROM SAIDAS ORDER BY origem DESC"),
              (QStringList{"100000|uso cozinha POR 1<MARIA>00020000",
                           "100000|Uso Cozinha POR 1<MARIA>00020000"}));
    // The audit text is compared as CP1252 bytes, since the file is read raw and the accented
    // letters would not match in UTF-8.
    EXPECT_EQ(
        textoAuditoria().count(toCp1252(QStringLiteral("Inclusão no USO COZINHA de 2 UN de ARROZ "
                                                       "(1000000000011)"))),
        2);

    // An account kept under another code is the one used; an entry makes no payable.
    recomecar();
    db().exec("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES ('7.3', 'USO COZINHA')");
    // The increase comes first, so the count of zero payables proves that the direction matters
    // and not only the reason.
    ASSERT_TRUE(ajustar(SentidoAjuste::Acrescimo, "2", "USO COZINHA"));
    EXPECT_EQ(contar("CPAGAR"), 0);
    ASSERT_TRUE(ajustar(SentidoAjuste::Reducao, "1.5", "USO COZINHA"));
    // The value is 1.5 x 50000 = 75000, booked on the existing 7.3. The single DESPESAS row
    // afterwards shows that no 10.1 was added beside it.
    EXPECT_EQ(
        linhasDaConsulta(db(), "SELECT VALOR, DOCUMENTO, DESCRICAO, CODIGO_CONTA FROM CPAGAR"),
        QStringList{"75000|7.3 USO COZINHA|1.5 UN de ARROZ (1000000000011)|7.3"});
    EXPECT_EQ(contar("DESPESAS"), 1);
}

// The payable and the exit of goods the kitchen took are worth cents: 3 x 1.2345 is 3.70.
TEST_F(AjusteEstoqueTest, KitchenUseIsValuedInCents) {
    // Prices are stored in ten-thousandths, so three units come to 37035. Rounding to cents gives
    // 37000, and the payable and the exit must agree on it.
    db().exec("UPDATE PRODUTOS SET PRECOCOMPRA = 12345 WHERE COD_PRODUTO = ?", {kArroz});
    const ResultadoAjuste r = ajustar(SentidoAjuste::Reducao, "3", "USO COZINHA");
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT VALOR FROM CPAGAR"), QStringList{"37000"});
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT precovenda FROM SAIDAS"), QStringList{"37000"});
}

// Before a reduction that takes the stock, or the sales floor of a split stock, below zero the
// operator is asked; ARROZ holds 20, 8 of them on the floor.
TEST_F(AjusteEstoqueTest, AReductionBelowZeroIsToldBeforeItIsMade) {
    struct Caso {
        double quantidade;
        const char* item28;
        const char* aviso; // empty: none
    } casos[] = {
        {8, "", ""},
        {20, "N", ""},
        {9, "",
         "A redução de 9 deixa o salão de ARROZ negativo: de 8 para -1. Confirma a redução?"},
        {9, "N", ""},
        {20.5, "N",
         "A redução de 20.5 deixa o estoque de ARROZ negativo: de 20 para -0.5. Confirma a "
         "redução?"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.quantidade << " item 28 '" << c.item28 << "'");
        item(28, QString::fromLatin1(c.item28));
        // The call only gives back the question, so the cases share one stock without recomecar in
        // between.
        EXPECT_EQ(avisoEstoqueNegativo(app(), kArroz, c.quantidade), QString::fromUtf8(c.aviso));
    }
    // An unknown product gives no question; the adjustment itself is what reports it, as
    // AFailureRollsEverythingBack shows.
    EXPECT_EQ(avisoEstoqueNegativo(app(), QStringLiteral("999999999999"), 5), QString());
}

TEST_F(AjusteEstoqueTest, OperatorLevelsLimitTheDirection) {
    struct Caso {
        int nivel;
        const char* alterar1;
        SentidoAjuste sentido;
        bool permitido;
    };
    // Level 2 may move both ways, level 1 may only increase and level 0 may do neither. A "13" in
    // the first entry of programa_alterar refuses both directions even at level 2.
    const Caso casos[] = {
        {2, "", SentidoAjuste::Reducao, true},    {1, "", SentidoAjuste::Reducao, false},
        {1, "", SentidoAjuste::Acrescimo, true},  {0, "", SentidoAjuste::Acrescimo, false},
        {2, "13", SentidoAjuste::Reducao, false}, {2, "13", SentidoAjuste::Acrescimo, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "nivel " << c.nivel << " alterar " << c.alterar1
                                        << " reducao " << (c.sentido == SentidoAjuste::Reducao));
        recomecar();
        app().state.nivel_operador = c.nivel;
        app().state.programa_alterar[0] = QString::fromLatin1(c.alterar1);
        // With this reason a permitted reduction writes the most, including an account, a payable
        // and an audit line, so a refusal has the most to hold back.
        const ResultadoAjuste r = ajustar(c.sentido, "1", "USO COZINHA");
        EXPECT_EQ(bool(r), c.permitido);
        EXPECT_EQ(r.gravado, c.permitido);
        if (!c.permitido) {
            EXPECT_EQ(r.mensagem, "Operador sem permissão para ajustar o estoque.");
            nadaGravado();
        }
    }
}

TEST_F(AjusteEstoqueTest, NoQuantityOrNoDirectionWritesNothing) {
    // Blank and zero quantities, with a decimal comma too, count as nothing to do: the call
    // succeeds without a message and gravado stays false.
    for (const char* quantidade : {"", "0", "  ", "0,000"}) {
        SCOPED_TRACE(quantidade);
        const ResultadoAjuste r = ajustar(SentidoAjuste::Reducao, QString::fromLatin1(quantidade));
        EXPECT_TRUE(r);
        EXPECT_FALSE(r.gravado);
        EXPECT_TRUE(r.mensagem.isEmpty());
        nadaGravado();
    }
    // A missing direction, by contrast, is an error even with a valid quantity, told in a message
    // without an icon.
    const ResultadoAjuste r = ajustar(SentidoAjuste::Nenhum, "3");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, "Escolha REDUÇÃO ou ACRÉSCIMO.");
    EXPECT_EQ(r.titulo, "Pellaro Sistemas");
    EXPECT_EQ(r.icone, Dialogs::Icon::None);
    nadaGravado();
}

TEST_F(AjusteEstoqueTest, AQuantityThatIsNoQuantityIsRefusedWithNothingWritten) {
    // The option gives the direction: a sign typed as well is refused, not ignored.
    struct Caso {
        const char* quantidade;
        const char* mensagem;
    } casos[] = {
        {"abc", "Quantidade: \"abc\" não é um número."},
        {"1 5", "Quantidade: \"1 5\" não é um número."},
        {"-3", "Quantidade: \"-3\" não pode ser negativo."},
        {"1e20", "Quantidade: \"1e20\" não é um número."},
        {"1000000000", "Quantidade: \"1000000000\" passa do maior valor aceito (999999999)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quantidade);
        // Both directions are tried because the refusal must not depend on which way the stock
        // would move.
        for (SentidoAjuste sentido : {SentidoAjuste::Reducao, SentidoAjuste::Acrescimo}) {
            // Exponents such as 1e20 are refused as not being numbers, while the plain digits
            // 1000000000 are read and then refused as one above the limit.
            const ResultadoAjuste r = ajustar(sentido, QString::fromLatin1(c.quantidade));
            EXPECT_FALSE(r);
            EXPECT_FALSE(r.gravado);
            EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(r.icone, Dialogs::Icon::Warning);
            nadaGravado();
        }
    }
}

TEST_F(AjusteEstoqueTest, AFailureRollsEverythingBack) {
    struct Caso {
        const char* nome;
        const char* tabela;
        SentidoAjuste sentido;
        const char* motivo;
    };
    const Caso casos[] = {
        {"saída", "SAIDAS", SentidoAjuste::Reducao, "QUEBRA"},
        {"custo", "MEDIACUSTO", SentidoAjuste::Acrescimo, "ACHADO"},
        {"nota", "NFISCAL", SentidoAjuste::Acrescimo, "ACHADO"},
        {"conta a pagar", "CPAGAR", SentidoAjuste::Reducao, "USO COZINHA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        // Makes inserts into one table fail, so that each case breaks the adjustment at a
        // different write. In the CPAGAR case the newly made account must vanish as well.
        recusar(db(), QString::fromLatin1(c.tabela), "INSERT", "disco cheio");
        const ResultadoAjuste r = ajustar(c.sentido, "2", QString::fromLatin1(c.motivo));
        // Lifted before the checks, so the block does not carry over into the next case, which
        // uses the same database.
        permitir(db(), QString::fromLatin1(c.tabela));
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.mensagem.startsWith("Ocorreu o erro: ")) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains("disco cheio")) << r.mensagem.toStdString();
        EXPECT_EQ(r.icone, Dialogs::Icon::Critical);
        nadaGravado();
    }

    // A product that is gone.
    recomecar();
    const ResultadoAjuste r =
        ajustar(SentidoAjuste::Acrescimo, "2", "ACHADO", QStringLiteral("999999999999"));
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.mensagem.contains("999999999999")) << r.mensagem.toStdString();
    // The adjustment named another product, so this shows that ARROZ was not touched and that no
    // row was left for the absent one.
    nadaGravado();
}

TEST_F(AjusteEstoqueTest, OverwritingSetsTheStockJournalledInSetMode) {
    struct Recusa {
        const char* texto;
        const char* mensagem;
    } recusas[] = {
        {"abc", "Quantidade atual: \"abc\" não é um número."},
        {"", "Digite a quantidade em números, com ponto para as decimais."},
        {"12a", "Quantidade atual: \"12a\" não é um número."},
        {"1 5", "Quantidade atual: \"1 5\" não é um número."},
        {"-3", "Quantidade atual: \"-3\" não pode ser negativo."},
        {"7,1234", "Quantidade atual: \"7,1234\" tem mais de 3 casas decimais."},
    };
    for (const Recusa& c : recusas) {
        SCOPED_TRACE(c.texto);
        const ResultadoAjuste r =
            gravarQuantidade(app(), kArroz, QString::fromLatin1(c.texto), estoque(kArroz).front());
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.titulo, "Pellaro Sistemas");
        nadaGravado();
    }

    // The decimal comma is the operator's.
    ASSERT_TRUE(gravarQuantidade(app(), kArroz, QStringLiteral("1,5"), 20));
    // The drop from 20 to 1.5 is 18.5, all of it taken from the floor: 8 - 18.5 = -10.5.
    EXPECT_EQ(estoque(kArroz), (QList<double>{1.5, -10.5, 12}));
    recomecar();

    // Blanks around the number are accepted, unlike the one inside "1 5".
    const ResultadoAjuste r = gravarQuantidade(app(), kArroz, QStringLiteral(" 7.123 "), 20);
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(r.anterior, 20);
    EXPECT_EQ(r.atual, 7.123);
    EXPECT_EQ(estoque(kArroz), (QList<double>{7.123, -4.877, 12}));
    // In this mode the moved column holds the new quantity, 7.123, and not the difference of
    // 12.877, so these rows cannot be summed like those of relative adjustments.
    EXPECT_EQ(journal(), QStringList{"2026-03-10|100000000001|ARROZ|20|7.123|7.123|"
                                     "1<MARIA>00020000|Forçou quantidade|Cadastro de produtos"});
    // An overwrite is not an exit, an entry or a purchase, so only the journal and the audit file
    // record it.
    for (const char* tabela : {"SAIDAS", "MEDIACUSTO", "NFISCAL"})
        EXPECT_EQ(contar(tabela), 0) << tabela;
    EXPECT_TRUE(
        textoAuditoria().contains(toCp1252(QStringLiteral("Forçou quantid. ARROZ 5KG de 20 para "
                                                          "7.123"))));

    recomecar();
    app().state.nivel_operador = 0;
    EXPECT_FALSE(gravarQuantidade(app(), kArroz, QStringLiteral("3"), 20));
    nadaGravado();
}

// The overwrite moves the split as a relative adjustment would, so that floor and store-room
// still add up to the stock; lowering the stock needs the right to reduce it.
TEST_F(AjusteEstoqueTest, OverwritingKeepsTheSplitAndLoweringNeedsTheRightToReduce) {
    struct Caso {
        int nivel;
        const char* item28;
        const char* texto;
        QList<double> depois; // ESTOQUEATUAL, SALAO, DEPOSITO; empty: refused
    } casos[] = {
        {2, "", "15", {15, 3, 12}},  {2, "", "26.5", {26.5, 8, 18.5}},
        {2, "N", "15", {15, 8, 12}}, {2, "", "0", {0, -12, 12}},
        {1, "", "26", {26, 8, 18}},  {1, "", "20", {20, 8, 12}},
        {1, "", "15", {}},           {1, "", "0", {}},
        {1, "", "-50", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message()
                     << "nivel " << c.nivel << " item 28 '" << c.item28 << "' " << c.texto);
        recomecar();
        item(28, QString::fromLatin1(c.item28));
        app().state.nivel_operador = c.nivel;
        const ResultadoAjuste r = gravarQuantidade(app(), kArroz, QString::fromLatin1(c.texto), 20);
        // An empty list marks a refusal; the remaining checks need a stored result and are
        // skipped.
        if (c.depois.isEmpty()) {
            EXPECT_FALSE(r);
            nadaGravado();
            continue;
        }
        ASSERT_TRUE(r) << r.mensagem.toStdString();
        EXPECT_EQ(estoque(kArroz), c.depois);
    }
    recomecar();
    app().state.nivel_operador = 1;
    // The refusal has the same wording as that of a relative adjustment, so both ways of lowering
    // the stock answer alike.
    EXPECT_EQ(gravarQuantidade(app(), kArroz, QStringLiteral("15"), 20).mensagem,
              "Operador sem permissão para ajustar o estoque.");
}

// Two copies of the program on two machines adjust one product at once, one adding and the
// other taking away: every adjustment counts and each is journalled.
constexpr int kAjustesPorCopia = 500;

// Runs inside each child process with its own App on the shared folder, so the copies have only
// the files in common. A failed ASSERT ends this function early and is recorded as a failure of
// that process.
void ajustarComoCopia(const QString& pasta, const QString& copia) {
    App app(Paths(pasta, pasta + QStringLiteral("/C")), std::make_unique<ScriptedDialogs>(),
            std::make_unique<ManualClock>(QDateTime(kHoje, QTime(9, 30))));
    app.state.nome_operador = QStringLiteral("COPIA ") + copia;
    app.state.nivel_operador = 2;
    ASSERT_TRUE(app.mercado().openShared(app.paths().data(QStringLiteral("MERCADO.mdb"))))
        << app.mercado().lastError().toStdString();
    // Copy A adds 2 each time and the other takes away 0.5. Both amounts are exact in binary, so
    // 500 repetitions build up no rounding error.
    const bool soma = copia == QLatin1String("A");
    // Comes after the database is open and just before the loop, so that start-up time does not
    // keep the two loops apart.
    esperarOutraCopia();
    for (int i = 0; i < kAjustesPorCopia; ++i) {
        const ResultadoAjuste r = ajustarEstoque(
            app, {kArroz, soma ? SentidoAjuste::Acrescimo : SentidoAjuste::Reducao,
                  soma ? QStringLiteral("2") : QStringLiteral("0.5"), QStringLiteral("CONTAGEM")});
        // Every adjustment must succeed even while the other copy is writing; a lock that surfaced
        // as an error would end the loop here.
        ASSERT_TRUE(r) << r.mensagem.toStdString();
    }
}

TEST(AjusteEstoqueConcorrencia, TwoCopiesAdjustingOneProductLoseNoChange) {
    // The same test is run again in the child processes. There copiaAtual is not empty, so the
    // child does only its share and returns before creating a shop or starting further copies.
    if (const QString copia = copiaAtual(); !copia.isEmpty()) {
        ajustarComoCopia(pastaDaCopia(), copia);
        return;
    }
    TestStore store;
    QString erro;
    ASSERT_TRUE(store.criarLoja({}, &erro)) << erro.toStdString();
    {
        // Lives in a block of its own, so this connection is gone before the copies start.
        Database db;
        ASSERT_TRUE(db.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
        inserirProduto(db, {kArroz,
                            "1",
                            "ARROZ",
                            "UN",
                            "1",
                            80000,
                            20.0,
                            "MERCEARIA",
                            "DISTRIB",
                            50000,
                            0,
                            0,
                            {},
                            {},
                            0});
        db.exec("UPDATE PRODUTOS SET SALAO = 8, DEPOSITO = 12 WHERE COD_PRODUTO = ?", {kArroz});
    }
    // The child is told which test to run by this text, so renaming the suite or the test means
    // changing it here as well.
    rodarDuasCopias(
        QStringLiteral("AjusteEstoqueConcorrencia.TwoCopiesAdjustingOneProductLoseNoChange"),
        store.programFolder());

    Database db;
    ASSERT_TRUE(db.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
    QSqlQuery q = db.query("SELECT ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS "
                           "WHERE COD_PRODUTO = ?",
                           {kArroz});
    ASSERT_TRUE(q.next());
    // With 500 repetitions the stock must be 20 + 1000 - 250 = 770, the floor 8 - 250 = -242 and
    // the store-room 12 + 1000 = 1012. One lost update would change at least one of them, and the
    // two parts still add up to the total.
    EXPECT_EQ(q.value(0).toDouble(), 20 + kAjustesPorCopia * 2 - kAjustesPorCopia * 0.5);
    EXPECT_EQ(q.value(1).toDouble(), 8 - kAjustesPorCopia * 0.5);
    EXPECT_EQ(q.value(2).toDouble(), 12 + kAjustesPorCopia * 2);
    Database journal;
    ASSERT_TRUE(journal.openShared(caminhoMovimentacao(store.app().paths())));
    // One row for each adjustment, 1000 in all: equal stock figures alone would not show a change
    // that missed the journal.
    EXPECT_EQ(journal.scalar("SELECT count(*) FROM MOVIMENTACAO").toInt(), 2 * kAjustesPorCopia);
}

} // namespace
