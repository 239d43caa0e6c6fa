#include "platform/db.h"
#include "platform/files.h"
#include "product/importacao_precos.h"
#include "product/importacao_teste.h"
#include "setup/loja.h"
#include "startup/audit.h"
#include "support/test_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

using namespace kv;

namespace {

// Code with its check digit in columns 1-13, cost in 15-25, sale price in 27-37: room for every
// price the tests write.
const QStringList kColunasLargas{"1+1", "15+12", "27+12", "1+13", "40+2"};

QString linhaLarga(const QString& codigoComDigito, const QString& custo, const QString& venda) {
    return codigoComDigito + QLatin1Char(' ') + custo.rightJustified(11, QLatin1Char('0')) +
           QLatin1Char(' ') + venda.rightJustified(11, QLatin1Char('0'));
}

// A new store with three products whose cost is 1.00 and sale price 2.00.
class ImportacaoPrecosTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        store.entrarComoGerente();
        test::produtosDaImportacao(db());
    }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }
    QString arquivoColunas() { return arquivoColunasImportacao(app().paths()); }
    QString arquivoPrecos() { return arquivoPrecosImportacao(app().paths()); }

    // Writes one of the two files; no lines at all removes it.
    static void escrever(const QString& arquivo, const std::optional<QStringList>& linhas) {
        QFile::remove(arquivo);
        if (!linhas) return;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
        ASSERT_TRUE(writeTextFile(arquivo, *linhas));
    }

    // The prices and the checkouts' change flags of every product, and the history rows.
    QStringList estado() {
        QStringList t;
        QSqlQuery q = db().query("SELECT COD_PRODUTO, PRECOCOMPRA, PRECOVENDA, METODO, "
                                 "ETIQUETAS, IMPRESSO FROM PRODUTOS ORDER BY COD_PRODUTO");
        while (q.next())
            t << QStringList{q.value(0).toString(),
                             Money::fromDb(q.value(1)).toString(4),
                             Money::fromDb(q.value(2)).toString(4),
                             q.value(3).toString(),
                             q.value(4).toString(),
                             q.value(5).toString()}
                     .join('|');
        for (const char* tabela : {"TODOSOSPRECOS", "MEDIACUSTO", "MEDIAVENDA"})
            t << db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)))
                     .toString();
        return t;
    }

    kv::test::TestStore store;
};

TEST_F(ImportacaoPrecosTest, ABadPriceOrLayoutRefusesTheWholeFileNamingItsLine) {
    const QStringList bons{linhaLarga("7891000100103", "12.50", "19.90"),
                           linhaLarga("0001234567895", "3.00", "4.00")};
    const auto com = [&bons](const QString& ultima) { return bons + QStringList{ultima}; };
    const auto colunas = [](int celula, const char* texto) {
        QStringList c = kColunasLargas;
        c[celula - 1] = QString::fromLatin1(texto);
        return c;
    };
    const struct {
        const char* nome;
        QStringList colunas;
        QStringList precos;
        bool culpaColunas; // else EXPORTA.TXT is named
        int linha;
        const char* motivo;
    } casos[] = {
        {"sale price zero", kColunasLargas, com(linhaLarga("7891000100110", "12.50", "0.00")),
         false, 3, "o preço de venda \"00000000.00\" não pode ser zero."},
        {"cost zero", kColunasLargas, com(linhaLarga("7891000100110", "0", "19.90")), false, 3,
         "o preço de custo \"00000000000\" não pode ser zero."},
        {"sale price the checkouts cannot be sent", kColunasLargas,
         com(linhaLarga("7891000100110", "12.50", "999999999")), false, 3,
         "o preço de venda \"00999999999\" passa do maior valor aceito (99999999.99)."},
        {"sale price below a hundredth of a cent", kColunasLargas,
         com(linhaLarga("7891000100110", "12.50", "0.0000499")), false, 3,
         "o preço de venda \"000.0000499\" tem mais de 4 casas decimais."},
        {"cost losing its fifth decimal", kColunasLargas,
         com(linhaLarga("7891000100110", "12.50001", "19.90")), false, 3,
         "o preço de custo \"00012.50001\" tem mais de 4 casas decimais."},
        {"negative sale price", kColunasLargas,
         com("7891000100110 00000012.50 " + QStringLiteral("-1.00").rightJustified(11)), false, 3,
         "o preço de venda \"-1.00\" não pode ser negativo."},
        {"code with a letter", kColunasLargas, com(linhaLarga("78910001001A3", "1.00", "2.00")),
         false, 3, "o código \"78910001001A\" não é um código de produto (até 12 dígitos)."},
        {"sale price column beyond the line", colunas(3, "60+9"), bons, false, 1,
         "a linha termina antes da coluna do preço de venda (60 a 67)."},
        // The prices would be the products' own codes.
        {"sale price over the code", colunas(3, "1+13"), bons, true, 4,
         "a coluna do código (1 a 12) cobre a coluna do preço de venda (1 a 12). Cada valor "
         "precisa de colunas só suas."},
        {"cost running into the sale price", colunas(2, "15+14"), bons, true, 3,
         "a coluna do preço de venda (27 a 37) cobre a coluna do custo (15 a 27). Cada valor "
         "precisa de colunas só suas."},
        // The price program writes one column more than the set-up's cell: "19.95" would be
        // stored as 19.90.
        {"sale price wider than its cell", kColunasLargas,
         com("7891000100110 00000012.50 000000019.95"), false, 3,
         "o preço de venda \"000000019.9\" continua na coluna 38, depois das colunas 27 a 37 do "
         "preço."},
        {"cost wider than its cell", kColunasLargas, com("7891000100110 000000012.5000000019.90"),
         false, 3,
         "o preço de custo \"000000012.5\" continua na coluna 26, depois das colunas 15 a 25 do "
         "preço."},
        // Prices right-aligned in blanks, one a digit wider than its cell on the left: 123.45
        // would be stored as 23.45.
        {"cost wider than its cell on the left", QStringList{"1+1", "18+6", "24+9", "1+13", "40+2"},
         QStringList{"7891000100103    12.50 00019.90", "0001234567895   123.45 00200.00"}, false,
         2,
         "o preço de custo \"23.45\" continua na coluna 17, antes das colunas 18 a 22 do preço."},
        {"cost cell starting a column late", kColunasLargas,
         com("7891000100110123456789.50 00000019.90"), false, 3,
         "o preço de custo \"23456789.50\" continua na coluna 14, antes das colunas 15 a 25 do "
         "preço."},
        {"sale price cell starting a column late", colunas(3, "28+11"),
         QStringList{"7891000100103 00000012.50 12345678.90"}, false, 1,
         "o preço de venda \"2345678.90\" continua na coluna 27, antes das colunas 28 a 37 do "
         "preço."},
        // Cells 1 and 5 are not read by the import: their columns excuse no cut price.
        {"unused first cell over the cost's left edge",
         QStringList{"1+20", "18+6", "24+9", "1+13", "40+2"},
         QStringList{"7891000100103    12.50 00019.90", "0001234567895   123.45 00200.00"}, false,
         2,
         "o preço de custo \"23.45\" continua na coluna 17, antes das colunas 18 a 22 do preço."},
        {"unused last cell right after the cost",
         QStringList{"1+1", "15+9", "27+12", "1+13", "23+2"},
         QStringList{"7891000100103 00123.459   00000019.90"}, false, 1,
         "o preço de custo \"00123.45\" continua na coluna 23, depois das colunas 15 a 22 do "
         "preço."},
        // A minus sign just before the cell would turn -12.50 into 12.50.
        {"cost with its minus sign before its cell",
         QStringList{"1+1", "18+6", "24+9", "1+13", "40+2"},
         QStringList{"7891000100103    12.50 00019.90", "0001234567895   -12.50 00200.00"}, false,
         2,
         "o preço de custo \"12.50\" continua na coluna 17, antes das colunas 18 a 22 do preço."},
        {"sale price with its minus sign before its cell", colunas(3, "28+11"),
         QStringList{"7891000100103 00000012.50 -0000019.90"}, false, 1,
         "o preço de venda \"0000019.90\" continua na coluna 27, antes das colunas 28 a 37 do "
         "preço."},
        // A 12-digit code followed directly by a price: the column after the code's field is
        // the price's first digit unless it is the product's check digit.
        {"cost cell a column late after a 12-digit code",
         QStringList{"1+1", "14+8", "22+9", "1+13", "40+2"},
         QStringList{"00012345678912345.50 00019.90"}, false, 1,
         "o preço de custo \"2345.50\" continua na coluna 13, antes das colunas 14 a 20 do "
         "preço."},
        {"sale price cell a column late after a 12-digit code",
         QStringList{"1+1", "22+9", "14+8", "1+13", "40+2"},
         QStringList{"78910001001030019.90 00012.50", "78910001001011234.50 00012.50"}, false, 2,
         "o preço de venda \"1234.50\" continua na coluna 13, antes das colunas 14 a 20 do "
         "preço."},
        {"code sharing its last digit with the cost", colunas(4, "1+16"), bons, true, 4,
         "a coluna do código (1 a 15) cobre a coluna do custo (15 a 25). Cada valor precisa de "
         "colunas só suas."},
    };
    const QStringList antes = estado();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        escrever(arquivoColunas(), c.colunas);
        escrever(arquivoPrecos(), c.precos);
        const ResultadoImportacao r = importarPrecos(app());
        const QString arquivo = c.culpaColunas ? arquivoColunas() : arquivoPrecos();
        EXPECT_EQ(r.erro, QStringLiteral("%1, linha %2: %3\nNenhum preço foi alterado.")
                              .arg(QDir::toNativeSeparators(arquivo))
                              .arg(c.linha)
                              .arg(QString::fromUtf8(c.motivo)));
        EXPECT_EQ(estado(), antes);
    }

    // A file far beyond any catalogue's is not read at all.
    escrever(arquivoColunas(), kColunasLargas);
    escrever(arquivoPrecos(), bons);
    {
        QFile f(arquivoPrecos());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(qint64(kMegabytesImportacao) * 1024 * 1024 + 1));
    }
    const ResultadoImportacao r = importarPrecos(app());
    EXPECT_EQ(r.erro, QStringLiteral("O arquivo %1 passa de %2 MB e não foi lido.\nNenhum preço "
                                     "foi alterado.")
                          .arg(QDir::toNativeSeparators(arquivoPrecos()))
                          .arg(kMegabytesImportacao));
    EXPECT_EQ(estado(), antes);
}

// An empty cost or sale price (written so by other writers) is read as 0 and the product is
// priced; a file saved with a byte-order mark loses none of its products; prices whose cells
// touch one another are read whole.
TEST_F(ImportacaoPrecosTest, EmptyPricesAByteOrderMarkAndTouchingCellsAreImported) {
    db().exec("UPDATE PRODUTOS SET PRECOCOMPRA = NULL WHERE COD_PRODUTO = '789100010010'");
    db().exec("UPDATE PRODUTOS SET PRECOVENDA = NULL WHERE COD_PRODUTO = '000123456789'");
    escrever(arquivoColunas(), kColunasLargas);
    escrever(arquivoPrecos(), QStringList{linhaLarga("7891000100103", "12.50", "19.90"),
                                          linhaLarga("0001234567895", "3.00", "4.00")});
    {
        QFile f(arquivoPrecos());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("\xEF\xBB\xBF" + texto);
    }
    const ResultadoImportacao r = importarPrecos(app());
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_EQ(r.produtos, 2);
    const QStringList e = estado();
    EXPECT_EQ(e.at(0), "000123456789|3.0000|4.0000|1|1|0");
    EXPECT_EQ(e.at(1), "789100010010|12.5000|19.9000|1|1|0");

    // Cost in 14-21 and sale price in 22-29, with no blank between them; the code's check digit
    // in column 13 touches the cost: the EAN-13 digit, or the one the product holds.
    escrever(arquivoColunas(), QStringList{"1+1", "14+9", "22+9", "1+13", "40+2"});
    escrever(arquivoPrecos(),
             QStringList{"789100010011000001.2500002.50", "000123456789000003.5000004.50"});
    const ResultadoImportacao juntas = importarPrecos(app());
    ASSERT_TRUE(juntas.ok()) << juntas.erro.toStdString();
    EXPECT_EQ(estado().at(0), "000123456789|3.5000|4.5000|1|1|0");
    EXPECT_EQ(estado().at(2), "789100010011|1.2500|2.5000|1|1|0");
}

// Prices an old writer left in another form (an empty text, a fraction of a unit) are the ones
// read, not another machine's change: the import prices over them.
TEST_F(ImportacaoPrecosTest, PricesStoredInAnOldWritersFormArePricedOver) {
    // The server's integer column cannot hold a text.
    if (!store.servidor())
        db().exec("UPDATE PRODUTOS SET PRECOCOMPRA = '' WHERE COD_PRODUTO = '789100010011'");
    db().exec("UPDATE PRODUTOS SET PRECOVENDA = 199000.5 WHERE COD_PRODUTO = '789100010010'");
    escrever(arquivoColunas(), kColunasLargas);
    escrever(arquivoPrecos(), QStringList{linhaLarga("7891000100110", "5.00", "6.00"),
                                          linhaLarga("7891000100103", "12.60", "19.90")});
    const ResultadoImportacao r = importarPrecos(app());
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_EQ(r.produtos, 2);
    const QStringList e = estado();
    EXPECT_TRUE(e.at(1).startsWith("789100010010|12.6000|19.9000|")) << e.at(1).toStdString();
    EXPECT_TRUE(e.at(2).startsWith("789100010011|5.0000|6.0000|")) << e.at(2).toStdString();
}

// The audit record follows the kept prices: one that cannot be written (a folder stands in the
// month's audit file) is told by the audit routine and the prices stand.
TEST_F(ImportacaoPrecosTest, TheAuditRecordFollowsTheKeptPrices) {
    ASSERT_TRUE(QDir().mkpath(store.data(nomeArquivoAuditoria(store.clock().today()))));
    escrever(arquivoColunas(), kColunasLargas);
    escrever(arquivoPrecos(), QStringList{linhaLarga("7891000100103", "12.50", "19.90")});
    const ResultadoImportacao r = importarPrecos(app());
    EXPECT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_TRUE(estado().at(1).startsWith("789100010010|12.5000|19.9000|"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).icon, Dialogs::Icon::Critical);
}

// The largest price the checkouts can be sent is stored; zeros after the fourth decimal only pad.
TEST_F(ImportacaoPrecosTest, TheLargestPriceForTheCheckoutsAndPaddingDecimalsAreStored) {
    escrever(arquivoColunas(), kColunasLargas);
    escrever(arquivoPrecos(), QStringList{linhaLarga("7891000100103", "1.2345000", "99999999.99"),
                                          linhaLarga("0001234567895", "0.0001", "4.00")});
    const ResultadoImportacao r = importarPrecos(app());
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    const QStringList e = estado();
    EXPECT_EQ(e.at(0), "000123456789|0.0001|4.0000|1|1|0");
    EXPECT_EQ(e.at(1), "789100010010|1.2345|99999999.9900|1|1|0");
}

// A product kept from an old store with its cliente+ price above the promotion's: the import
// may not also lower the sale price below the cliente+ price.
TEST_F(ImportacaoPrecosTest, ASalePriceBelowClienteMaisIsRefusedBesideAnOldPromotionBreak) {
    db().exec("UPDATE PRODUTOS SET PRECOCOMPRA = 10000, PRECOVENDA = 60000, CLIENTE_MAIS = 30000, "
              "PROMOCAOATIVA = 1, PRECOPROMOCAO = 25000 WHERE COD_PRODUTO = '789100010011'");
    const QStringList antes = estado();
    escrever(arquivoColunas(), kColunasLargas);
    escrever(arquivoPrecos(), QStringList{linhaLarga("7891000100103", "12.50", "19.90"),
                                          linhaLarga("7891000100110", "1.00", "2.00")});
    const ResultadoImportacao r = importarPrecos(app());
    EXPECT_EQ(r.erro, QStringLiteral("Ocorreu o erro: 789100010011 PRODUTO: O preço do cliente+ "
                                     "não pode ser maior que o preço de venda\nNenhum preço foi "
                                     "alterado."));
    EXPECT_EQ(estado(), antes);
}

} // namespace
