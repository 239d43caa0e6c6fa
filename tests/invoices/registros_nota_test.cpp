/*
 * Posts sample purchase data through the free writer functions and reads the tables back, checking
 * stored values, trimming, nulls and which rows survive. Each test gets a fresh store and database
 * from the fixture, calls one or more gravar functions with a fixed time, then fetches the result
 * through linha, contar or db.textos. Tests with a table of cases share that one database, so they
 * empty the table under test before each case that expects a single row. Prices are compared
 * either as Money or as the raw stored integer, which is a hundred times the cents.
 */
#include "invoices/registros_nota.h"

#include "platform/db.h"
#include "setup/loja.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// A fixed moment keeps the expected dates and times exact. The seconds are not zero, so a writer
// that dropped them would fail the comparison with 15:30:45.
const QDateTime kAgora(QDate(2026, 3, 14), QTime(15, 30, 45));

// A new store with its main database open, for the writers that posting calls.
class RegistrosNotaTest : public ::testing::Test {
protected:
    // The store has to be created before its MERCADO.mdb can be opened. A failed ASSERT here is
    // fatal, so GoogleTest skips the test body instead of running it on a database that is not
    // open.
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.criarLoja(OpcoesLoja{}, &erro)) << erro.toStdString();
        ASSERT_TRUE(db.openShared(store.data(QStringLiteral("MERCADO.mdb"))));
    }

    // The only row of a query, column by column name (upper case); empty when there is none.
    QVariantMap linha(const QString& sql, const QVariantList& params = {}) {
        // Values go in params and are bound to the placeholders in order, so the callers need no
        // quoting.
        QSqlQuery q = db.query(sql, params);
        QVariantMap r;
        if (!q.next()) return r;
        // The row is copied out before the next call to q.next(), which moves the query off it.
        // Upper-case keys let the tests look a column up without depending on the case the schema
        // or driver gives it.
        for (int i = 0; i < q.record().count(); ++i)
            r.insert(q.record().fieldName(i).toUpper(), q.value(i));
        // A second row is reported as a failure, with the SQL as its message, but the first row is
        // still returned so the remaining checks can run.
        EXPECT_FALSE(q.next()) << sql.toStdString();
        return r;
    }
    int contar(const QString& sql, const QVariantList& params = {}) {
        // A result that cannot be read as a number becomes 0 through toInt().
        return db.scalar(sql, params).toInt();
    }

    // Members are destroyed in reverse order, so db goes before the store whose file it opened.
    // Swapping the two declarations would reverse that.
    TestStore store;
    Database db;
};

// An invoice item as the three windows fill it, with the header left partly blank.
ItemNfiscal item(JanelaEntrada janela) {
    // Values that could be confused differ on purpose: qtd is 2 but quantidade is 24, and valicms
    // is 1200 cents but valor_icms is 1620. The padded supplier name and observation exercise
    // trimming, and the null serie exercises the blank that replaces it. The emission date is left
    // for the test to set.
    ItemNfiscal i;
    i.janela = janela;
    LinhaNfiscal& l = i.linha;
    l.cgc_fornecedor = QStringLiteral("11111111000111");
    l.razao_social = QStringLiteral("  DISTRIBUIDORA ALFA  ");
    l.nnota =
        janela == JanelaEntrada::Digitada ? QStringLiteral("123(BONIF)") : QStringLiteral("123");
    l.serie = QString();
    l.valliq = Money::fromCents(9000);
    l.valicms = Money::fromCents(1200);
    l.valipi = Money::fromCents(300);
    // The sum of the three values above: 9000 + 1200 + 300 = 10500 cents.
    l.valtotal = Money::fromCents(10500);
    l.cod_produto = QStringLiteral("000000001234");
    l.descricao = QStringLiteral("ARROZ 5KG");
    l.qtd = 2;
    l.quantidade = 24;
    l.unidade = QStringLiteral("UN");
    l.valor = Money::fromCents(10500);
    l.preco_custo = Money::fromCents(437);
    l.acrescimo = 30;
    l.preco_final = Money::fromCents(437);
    l.total = Money::fromCents(10500);
    l.preco_venda_anterior = Money::fromCents(550);
    l.percentual_lucro = 30;
    l.preco_venda = Money::fromCents(569);
    l.entrada = kAgora.date();
    l.observacao = QStringLiteral(" CONFERIDA ");
    l.grupo = QStringLiteral("MERCEARIA");
    l.operador = QStringLiteral("1<GERENTE>11111111");
    l.pis = QStringLiteral("1.65");
    l.cofins = QStringLiteral("7.6");
    l.ipi = QStringLiteral("0");
    l.cfop = QStringLiteral("1102");
    l.genero = QStringLiteral("060");
    l.ncm = QStringLiteral("10063021");
    l.base_calculo_icms = Money::fromCents(9000);
    l.valor_icms = Money::fromCents(1620);
    return i;
}

// Writes the same item once per window and compares the whole row, so a difference between rows
// comes from the window or from the emission date and number set for it.
TEST_F(RegistrosNotaTest, InvoiceLineOfEachWindowAsWritten) {
    struct Caso {
        JanelaEntrada janela;
        QDate emissao;
        const char* nnota;
        QVariant demissa;
        double qtd;
        double acrescimo;
        bool fiscal;
    };
    // A default QVariant is null, which marks the case where DEMISSA must be null too.
    const QVariant nulo;
    const Caso casos[] = {
        {JanelaEntrada::Xml, QDate(2026, 3, 2), "123", "2026-03-02", 2, 30, true},
        // A bonus invoice keeps its mark; an emission day that is no date stays null.
        {JanelaEntrada::Digitada, QDate(), "123(BONIF)", nulo, 2, 30, true},
        // No fiscal columns, no net, ICMS or IPI value, and QTD equal to QUANTIDADE.
        {JanelaEntrada::Simplificada, QDate(2026, 3, 2), "123", "2026-03-02", 24, 0, false},
    };
    for (const Caso& c : casos) {
        // Two cases share the number 123, so the window's integer value is appended to tell them
        // apart in a failure message.
        SCOPED_TRACE(c.nnota + std::to_string(int(c.janela)));
        // linha expects a single row, so the row of the previous case must go first.
        db.exec("DELETE FROM NFISCAL");
        ItemNfiscal i = item(c.janela);
        i.linha.emissao = c.emissao;
        gravarNfiscal(db, i);
        const QVariantMap r = linha("SELECT * FROM NFISCAL");
        EXPECT_EQ(r["CGCFORNECEDOR"].toString(), "11111111000111");
        EXPECT_EQ(r["RAZAOSOCIAL"].toString(), "DISTRIBUIDORA ALFA");
        EXPECT_EQ(r["NNOTA"].toString(), c.nnota);
        EXPECT_EQ(r["SERIE"].toString(), " "); // blank, never empty
        // Nullness is compared first, and the text only when a date is expected. A null column
        // would otherwise read as an empty string and hide the difference between null and empty.
        EXPECT_EQ(r["DEMISSA"].isNull(), c.demissa.isNull());
        if (!c.demissa.isNull()) {
            EXPECT_EQ(r["DEMISSA"].toString(), c.demissa.toString());
        }
        // The raw integer pins the storage scale: 10500 cents are stored as 10500 * 100 = 1050000.
        EXPECT_EQ(r["VALTOTAL"].toLongLong(), 1050000);
        EXPECT_EQ(r["CODPRODUTO"].toString(), "000000001234");
        EXPECT_EQ(r["QTD"].toDouble(), c.qtd);
        EXPECT_EQ(r["QUANTIDADE"].toDouble(), 24);
        EXPECT_EQ(r["ACRESCIMO"].toDouble(), c.acrescimo);
        EXPECT_EQ(Money::fromDb(r["PRECOVENDA"]), Money::fromCents(569));
        EXPECT_EQ(Money::fromDb(r["PRECOVENDAANTERIOR"]), Money::fromCents(550));
        EXPECT_EQ(r["DATAENTRADA"].toString(), "2026-03-14");
        EXPECT_EQ(r["NOMEDOOPERADOR"].toString(), "1<GERENTE>11111111");
        EXPECT_EQ(r["OBSERVACAO"].toString(), "CONFERIDA");
        EXPECT_EQ(r["GRUPO"].toString(), "MERCEARIA");
        // These columns must be null for the simplified window, not zero or blank, and filled for
        // the other two.
        for (const char* col : {"VALLIQ", "VALICMS", "VALIPI", "PIS", "COFINS", "IPI", "CFOP",
                                "GENERO", "NCM", "BASE_CALCULO_ICMS", "VALOR_ICMS"})
            EXPECT_EQ(r[col].isNull(), !c.fiscal) << col;
        if (c.fiscal) {
            EXPECT_EQ(r["VALLIQ"].toLongLong(), 900000);
            EXPECT_EQ(r["GENERO"].toString(), "060");
            EXPECT_EQ(r["NCM"].toString(), "10063021");
            EXPECT_EQ(Money::fromDb(r["VALOR_ICMS"]), Money::fromCents(1620));
        }
    }
}

TEST_F(RegistrosNotaTest, ALongObservationIsKeptToItsColumnsLength) {
    // Several kilobytes of accented text would not fit an index entry on the server.
    ItemNfiscal i = item(JanelaEntrada::Digitada);
    // The limit counts characters, not bytes: 5000 of them go in and the first kObservacaoNfiscal
    // come back. This letter takes two bytes in UTF-8, so a cut made by bytes would give a
    // different length.
    i.linha.observacao = QString(5000, QChar(0x00E7));
    gravarNfiscal(db, i);
    EXPECT_EQ(linha("SELECT OBSERVACAO FROM NFISCAL")["OBSERVACAO"].toString(),
              QString(kObservacaoNfiscal, QChar(0x00E7)));
}

TEST_F(RegistrosNotaTest, EmptyCodeAndDescriptionAreStoredAsABlank) {
    ItemNfiscal i = item(JanelaEntrada::Xml);
    i.linha.cgc_fornecedor = i.linha.cod_produto = QString();
    // Spaces alone count as empty: the three come back as a single blank, just as the null strings
    // above do.
    i.linha.descricao = QStringLiteral("   ");
    gravarNfiscal(db, i);
    const QVariantMap r = linha("SELECT CGCFORNECEDOR, CODPRODUTO, DESCRICAO FROM NFISCAL");
    for (const char* col : {"CGCFORNECEDOR", "CODPRODUTO", "DESCRICAO"})
        EXPECT_EQ(r[col].toString(), " ") << col;
}

// Posting a product again overwrites the columns posting writes and keeps the others.
TEST_F(RegistrosNotaTest, ChangedProductIsAddedOnceAndKeepsOtherColumns) {
    // A column that posting does not know about stands in for the ones it must keep. If the writer
    // deleted and reinserted the row instead of updating it, the 'S' set below would be lost.
    db.exec("ALTER TABLE ALTERADO ADD COLUMN IMPRESSO TEXT");
    // A price that did not change still leaves its row, with equal prices.
    gravarAlterado(
        db, {"0000000012345", "ARROZ", Money::fromCents(550), Money::fromCents(550), "GRAOS"},
        kAgora);
    db.exec("UPDATE ALTERADO SET IMPRESSO = 'S'");
    EXPECT_EQ(linha("SELECT ANTIGO, NOVO FROM ALTERADO")["NOVO"].toLongLong(), 55000);
    // Same code, one day later, with a new price, another group and no description. The existing
    // row must take all of these, and the empty description must replace ARROZ with a blank.
    gravarAlterado(db, {"0000000012345", "", Money::fromCents(550), Money::fromCents(600), "OUTRO"},
                   kAgora.addDays(1));
    // A different code adds a second row, so the count of 2 shows both that the repeated code was
    // not duplicated and that the new one was added.
    gravarAlterado(db, {"0000000099995", "FEIJAO", Money(), Money::fromCents(900), "GRAOS"},
                   kAgora);
    EXPECT_EQ(contar("SELECT count(*) FROM ALTERADO"), 2);
    const QVariantMap r = linha("SELECT * FROM ALTERADO WHERE CODIGO = ?", {"0000000012345"});
    EXPECT_EQ(r["DESCRICAO"].toString(), " ");
    EXPECT_EQ(Money::fromDb(r["ANTIGO"]), Money::fromCents(550));
    EXPECT_EQ(Money::fromDb(r["NOVO"]), Money::fromCents(600));
    EXPECT_EQ(r["GRUPO"].toString(), "OUTRO");
    EXPECT_EQ(r["DATA"].toString(), "2026-03-15 15:30:45");
    EXPECT_EQ(r["IMPRESSO"].toString(), "S");
}

TEST_F(RegistrosNotaTest, PriceHistoryOnlyWhenAPriceChangedOrTheProductIsNew) {
    struct Caso {
        const char* nome;
        // No value means the product did not exist before the posting. That is different from a
        // previous price of zero, and it must be stored as null.
        std::optional<Money> vendaAntes;
        std::optional<Money> custoAntes;
        bool escreve;
    };
    const Money venda = Money::fromCents(800), custo = Money::fromCents(500);
    // The new prices stay at 800 and 500 cents while the old ones vary. A change in either price
    // is enough to write a row: 750 to 800 for the sale price, or 480 to 500 for the cost.
    const Caso casos[] = {
        {"nada mudou", venda, custo, false},
        {"venda", Money::fromCents(750), custo, true},
        {"custo", venda, Money::fromCents(480), true},
        {"novo", std::nullopt, std::nullopt, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db.exec("DELETE FROM TODOSOSPRECOS");
        EXPECT_EQ(gravarTodosOsPrecos(
                      db,
                      {"000000001234", "ARROZ", "ALFA", c.vendaAntes, c.custoAntes, venda, custo},
                      kAgora),
                  c.escreve);
        const QVariantMap r = linha("SELECT * FROM TODOSOSPRECOS");
        // The return value and the table must agree: false means no row was written. The ASSERT
        // stops the test before it reads columns from an empty map.
        ASSERT_EQ(r.isEmpty(), !c.escreve);
        if (!c.escreve) continue;
        EXPECT_EQ(r["CODIGO"].toString(), "000000001234");
        EXPECT_EQ(r["FORNECEDOR"].toString(), "ALFA");
        EXPECT_EQ(r["DATA"].toString(), "2026-03-14 15:30:45");
        EXPECT_EQ(r["PRECOVENDAANTERIOR"].isNull(), !c.vendaAntes);
        EXPECT_EQ(r["PRECOCUSTOANTERIOR"].isNull(), !c.custoAntes);
        if (c.vendaAntes) {
            EXPECT_EQ(Money::fromDb(r["PRECOVENDAANTERIOR"]), *c.vendaAntes);
        }
        EXPECT_EQ(Money::fromDb(r["PRECOVENDAATUAL"]), venda);
        EXPECT_EQ(Money::fromDb(r["PRECOCUSTOATUAL"]), custo);
    }
}

// QUANTIDADE holds the stock before the purchase and QT_ATUAL the stock after it. With 10.5 before
// and 24 bought, the row has 10.5 and 34.5.
TEST_F(RegistrosNotaTest, PurchaseHistoryCountsTheStockAroundThePurchase) {
    struct Caso {
        const char* nome;
        std::optional<Money> preco;
        // No value and 0.0 lead to different rows. Without a previous stock, QUANTIDADE takes the
        // bought 24 and QT_ATUAL stays 24; with a stock of 0.0, QUANTIDADE is 0 and QT_ATUAL is
        // 24.
        std::optional<double> antes;
        double quantidade, atual;
    };
    const Caso casos[] = {
        {"cadastrado", Money::fromCents(437), 10.5, 10.5, 34.5},
        {"criado na nota", Money::fromCents(437), std::nullopt, 24, 24},
        {"quantidade por confirmar", std::nullopt, 0.0, 0, 24},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db.exec("DELETE FROM MEDIACUSTO");
        gravarMediaCusto(db, {"000000001234", " ALFA ", c.preco, c.antes, 24, "123(BONIF)"},
                         kAgora);
        const QVariantMap r = linha("SELECT * FROM MEDIACUSTO");
        EXPECT_EQ(r["DATA"].toString(), "2026-03-14");
        EXPECT_EQ(r["AGORA"].toString(), "15:30:45");
        EXPECT_EQ(r["FORNECEDOR"].toString(), "ALFA");
        // A missing price must be stored as null, so it cannot be mistaken for a cost of zero.
        EXPECT_EQ(r["PRECO"].isNull(), !c.preco);
        if (c.preco) {
            EXPECT_EQ(Money::fromDb(r["PRECO"]), *c.preco);
        }
        EXPECT_EQ(r["QUANTIDADE"].toDouble(), c.quantidade);
        EXPECT_EQ(r["QT_COMPRADA"].toDouble(), 24);
        EXPECT_EQ(r["QT_ATUAL"].toDouble(), c.atual);
        EXPECT_EQ(r["NOTAFISCAL"].toString(), "123(BONIF)");
    }
}

TEST_F(RegistrosNotaTest, SalePriceHistoryOnlyForANewPriceAboveZero) {
    struct Caso {
        const char* nome;
        Money anterior, nova;
        bool guardaAnterior;
        // The price expected in the row, or no value when nothing may be written and the function
        // must return false.
        std::optional<Money> gravado;
    };
    const Money a = Money::fromCents(550), n = Money::fromCents(600);
    // The second case is still triggered by the change from 550 to 600, but its flag makes the row
    // hold the old 550. In the last case the price does change, yet a new price of zero writes
    // nothing.
    const Caso casos[] = {
        {"mudou", a, n, false, n},
        {"item 93 guarda o anterior", a, n, true, a},
        {"igual", a, a, false, std::nullopt},
        {"zero", a, Money(), false, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db.exec("DELETE FROM MEDIAVENDA");
        EXPECT_EQ(
            gravarMediaVenda(db, {"000000001234", c.anterior, c.nova, c.guardaAnterior}, kAgora),
            c.gravado.has_value());
        const QVariantMap r = linha("SELECT COD_PRODUTO, PRECO, DATA, AGORA FROM MEDIAVENDA");
        ASSERT_EQ(r.isEmpty(), !c.gravado);
        if (!c.gravado) continue;
        EXPECT_EQ(Money::fromDb(r["PRECO"]), *c.gravado);
        EXPECT_EQ(r["DATA"].toString(), "2026-03-14");
        EXPECT_EQ(r["AGORA"].toString(), "15:30:45");
    }
}

// The rows are stored in an order unlike their time, and the oldest day has a late day of the
// month: only the real day and time find the oldest.
TEST_F(RegistrosNotaTest, SalePriceHistoryKeepsTheTenLatestByDayAndTime) {
    // The two rows of 2025-11-28 differ only in time, so removing the right one first needs AGORA
    // as well as DATA. The four oldest rows fall on odd positions and are therefore stored under
    // the short code 1234, which means the cleanup must match that form too.
    const std::pair<const char*, const char*> linhas[] = {
        {"2026-01-31", "09:00:00"}, {"2025-11-28", "18:00:00"}, {"2026-02-01", "10:00:00"},
        {"2025-11-28", "08:00:00"}, {"2026-02-15", "10:00:00"}, {"2025-12-01", "07:00:00"},
        {"2026-03-01", "11:00:00"}, {"2026-01-05", "12:00:00"}, {"2026-02-27", "13:00:00"},
    };
    // The older form of the code counts with the zero-filled one.
    for (int i = 0; i < 9; ++i)
        db.exec(
            "INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) VALUES (?, ?, ?, ?)",
            {i % 2 ? "1234" : "000000001234", (100 + i) * 100, linhas[i].first, linhas[i].second});
    // ISO dates and zero-filled times sort as text in the order of time, so the first entry is the
    // oldest.
    const auto horas = [this] {
        return db.textos("SELECT DATA || ' ' || AGORA FROM MEDIAVENDA ORDER BY DATA, AGORA");
    };
    // Nine rows: the tenth is added without removing any.
    const Money anterior = Money::fromCents(500);
    ASSERT_TRUE(gravarMediaVenda(db, {"000000001234", anterior, Money::fromCents(600)}, kAgora));
    ASSERT_EQ(horas().size(), 10);
    // The eleventh row pushes out the oldest, 08:00 on 2025-11-28, while the 18:00 row of that day
    // stays. It has the same day and time as the tenth, and both must be kept for the count to be
    // 10.
    ASSERT_TRUE(gravarMediaVenda(db, {"000000001234", anterior, Money::fromCents(610)}, kAgora));
    QStringList esperado = horas();
    EXPECT_EQ(esperado.size(), 10);
    EXPECT_FALSE(esperado.contains("2025-11-28 08:00:00"));
    EXPECT_TRUE(esperado.contains("2025-11-28 18:00:00"));
    // One minute later, so this row is the single latest. It removes the remaining row of
    // 2025-11-28, which leaves 2025-12-01 as the first.
    ASSERT_TRUE(gravarMediaVenda(db, {"000000001234", anterior, Money::fromCents(620)},
                                 kAgora.addSecs(60)));
    esperado = horas();
    EXPECT_EQ(esperado.size(), 10);
    EXPECT_EQ(esperado.first(), "2025-12-01 07:00:00");
    EXPECT_EQ(esperado.last(), "2026-03-14 15:31:45");
    // Another product's rows are left alone.
    ASSERT_TRUE(gravarMediaVenda(db, {"000000009999", anterior, Money::fromCents(620)}, kAgora));
    // Ten rows of the first product plus one of the other: the limit is counted per product.
    EXPECT_EQ(horas().size(), 11);
}

// Twelve rows left by the product record, which adds without a cap: a posting removes the
// oldest one for the row it adds, and the product still has twelve.
TEST_F(RegistrosNotaTest, SalePriceHistoryLongerThanTenLosesOneRowPerRowAdded) {
    // One row per day from 2026-01-01 to 2026-01-12. After the posting, 12 + 1 - 1 = 12 rows
    // remain and the first is 2026-01-02. A cleanup that cut down to ten would leave fewer.
    for (int i = 0; i < 12; ++i)
        db.exec("INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO, DATA, AGORA) VALUES (?, ?, ?, ?)",
                {"000000001234", (100 + i) * 100,
                 QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), "09:00:00"});
    ASSERT_TRUE(gravarMediaVenda(db, {"000000001234", Money::fromCents(500), Money::fromCents(600)},
                                 kAgora));
    const QStringList dias = db.textos("SELECT DATA FROM MEDIAVENDA ORDER BY DATA, AGORA");
    ASSERT_EQ(dias.size(), 12);
    EXPECT_EQ(dias.first(), "2026-01-02");
    EXPECT_EQ(dias.last(), "2026-03-14");
}

TEST_F(RegistrosNotaTest, SupplierLinkIsOnePerSupplierAndProduct) {
    gravarDfornec(db, 7, "000000001234", Money::fromCents(437), QDate(2026, 3, 2));
    // The same supplier and product again: the link is updated to 450 cents and the later date,
    // not duplicated. Supplier 8 gets its own row for the same product, and its invalid date is
    // stored as null.
    gravarDfornec(db, 7, "000000001234", Money::fromCents(450), QDate(2026, 3, 9));
    gravarDfornec(db, 8, "000000001234", Money::fromCents(460), QDate());
    EXPECT_EQ(contar("SELECT count(*) FROM DFORNEC"), 2);
    const QVariantMap r = linha("SELECT * FROM DFORNEC WHERE FORNECEDOR = 7");
    EXPECT_EQ(r["PRODUTO"].toString(), "000000001234");
    EXPECT_EQ(Money::fromDb(r["PRECOCUSTO"]), Money::fromCents(450));
    EXPECT_EQ(r["DATA"].toString(), "2026-03-09");
    EXPECT_TRUE(linha("SELECT DATA FROM DFORNEC WHERE FORNECEDOR = 8")["DATA"].isNull());
}

// The supplier's item code is kept whole, so codes that share their leading digits stay apart.
TEST_F(RegistrosNotaTest, SupplierItemCodesAreKeptWhole) {
    // Only the supplier's item code and the NCM vary between calls; the fields are filled by
    // position, so their order must follow the struct.
    const auto codigo = [](const char* item, const char* ncm) {
        return CodigoFornecedor{7,   "000000001234", "5",   item, "1.65", "7.6",
                                "0", "1102",         "060", ncm};
    };
    struct Caso {
        const char* item;
        bool grava;
    };
    // The first and third codes are the same once trimmed, so they share one row. Read as numbers,
    // 00123-A and 123B would both begin with 123 and collide. A blank code is refused: the
    // function returns false and adds no row.
    const Caso casos[] = {{" 00123-A ", true}, {"123B", true}, {"00123-A", true}, {"  ", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(gravarCodigoDoFornecedor(db, codigo(c.item, "10063021")), c.grava) << c.item;
    EXPECT_EQ(db.textos("SELECT CODIGOESPECIAL FROM CODIGODOFORNECEDOR ORDER BY CODIGOESPECIAL"),
              (QStringList{"00123-A", "123B"}));

    // The same code again overwrites its taxes and keeps the link's description.
    db.exec("UPDATE CODIGODOFORNECEDOR SET DESCRICAO = 'ARROZ DO FORNECEDOR'");
    // Only the NCM differs from the earlier call, so its new value shows that the row was
    // overwritten, and the count of 2 that no row was added.
    EXPECT_TRUE(gravarCodigoDoFornecedor(db, codigo("123B", "10063029")));
    EXPECT_EQ(contar("SELECT count(*) FROM CODIGODOFORNECEDOR"), 2);
    const QVariantMap r =
        linha("SELECT * FROM CODIGODOFORNECEDOR WHERE CODIGOESPECIAL = ?", {"123B"});
    EXPECT_EQ(r["CODIGO"].toLongLong(), 7);
    // The product code and the separate "5" are joined and the leading zeros dropped: 000000001234
    // and 5 give 12345.
    EXPECT_EQ(r["COD_PRODUTO"].toString(), "12345");
    EXPECT_EQ(r["NCM"].toString(), "10063029");
    EXPECT_EQ(r["GENERO"].toString(), "060");
    EXPECT_EQ(r["DESCRICAO"].toString(), "ARROZ DO FORNECEDOR");
}

TEST_F(RegistrosNotaTest, ProductOfASupplierLinkHasNoLeadingZeros) {
    EXPECT_EQ(produtoDoFornecedor("000000001234", "5"), "12345");
    EXPECT_EQ(produtoDoFornecedor(" 789100000001 ", "9"), "7891000000019");
    // A code made only of zeros keeps one of them, so the result is never empty.
    EXPECT_EQ(produtoDoFornecedor("000000000000", "0"), "0");
}

TEST_F(RegistrosNotaTest, AccessKeyIsRecordedOnce) {
    const QString chave = QStringLiteral("35260311111111000111550010000001231000001234");
    gravarXmlEntrada(db, chave);
    // The leading space is trimmed before the key is compared, so this is the same key and must
    // add nothing.
    gravarXmlEntrada(db, QLatin1Char(' ') + chave);
    EXPECT_EQ(db.textos("SELECT XML_ENTRADA FROM XML_ENTRADA"), QStringList{chave});
}

// Every writer joins the caller's transaction: a rollback leaves none of their rows.
TEST_F(RegistrosNotaTest, WritersRunInsideTheCallersTransaction) {
    {
        // The inner block ends without a commit, so the transaction is rolled back when t is
        // destroyed, before the counts are taken. A writer that committed on its own would leave
        // its row behind.
        Transaction t(db);
        gravarNfiscal(db, item(JanelaEntrada::Xml));
        gravarAlterado(db, {"0000000012345", "ARROZ", Money(), Money::fromCents(600), "G"}, kAgora);
        gravarMediaVenda(db, {"000000001234", Money(), Money::fromCents(600)}, kAgora);
        gravarXmlEntrada(db, "35260311111111000111550010000001231000001234");
    }
    // A table name cannot be bound as a parameter, so it is placed in the SQL text.
    for (const char* tabela : {"NFISCAL", "ALTERADO", "MEDIAVENDA", "XML_ENTRADA"})
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1").arg(tabela)), 0) << tabela;
}

} // namespace
