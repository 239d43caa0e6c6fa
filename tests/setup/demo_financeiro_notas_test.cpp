/*
 * Runs the demo steps for finance, invoices, older purchases and the workbench, each on a new
 * store of 200 products, and checks the results both with SQL and through the program's own
 * readers. The fixture creates the store and keeps its main database open; each test then runs the
 * steps it needs and looks at what they wrote. Reading through the listing, invoice, import,
 * collector and flyer functions shows that the demo rows and files have the form those functions
 * expect.
 */
#include "invoices/copias_nota.h"
#include "invoices/exclusao_nota.h"
#include "invoices/listagem_notas.h"
#include "platform/db.h"
#include "platform/files.h"
#include "product/coleta.h"
#include "product/encarte.h"
#include "product/importacao_precos.h"
#include "product/regras_produto.h"
#include "setup/bancada_demo.h"
#include "setup/financeiro_demo.h"
#include "setup/loja.h"
#include "setup/notas_demo.h"
#include "support/test_store.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// The store and every demo step get this same day, so the date ranges and the oldest title date
// below do not depend on when the tests run.
const QDate kHojeFinanceiroNotas(2026, 3, 10);

// A demo store of 200 products on the run's engine, its main database open.
class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpcoesLoja o;
        o.demo = true;
        o.produtos = 200;
        o.hoje = kHojeFinanceiroNotas;
        QString erro;
        ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
        ASSERT_TRUE(mercado.openShared(store.data("MERCADO.mdb")));
    }

    // A new store for each test, as googletest builds the fixture anew every time; no step sees
    // the rows of another test.
    TestStore store;
    Database mercado;
};

// The demo's products keep the rules the product record keeps: the program starts on it
// without naming any.
TEST_F(DemoTest, NoProductBreaksThePriceRules) {
    const ProdutosForaDaRegra fora = produtosForaDaRegra(mercado, 5);
    EXPECT_EQ(fora.total, 0) << fora.primeiros.join('\n').toStdString();
    // The start-up warning is asked separately, since it is what the operator would see; an empty
    // text means there is nothing to report.
    EXPECT_TRUE(avisoProdutosForaDaRegra(mercado).isEmpty());
}

// The data lies in three databases: titles and accounts in financeiro.MDB, customers in
// CLIENTES.MDB, and the suppliers behind the payables in the fixture's main database.
TEST_F(DemoTest, AYearOfTitlesPaidPartlyPaidAndOverdue) {
    QString erro;
    ASSERT_TRUE(criarFinanceiroDemo(store.app().paths(), kHojeFinanceiroNotas, &erro))
        << erro.toStdString();
    Database fin;
    ASSERT_TRUE(fin.openShared(store.data("financeiro.MDB")));
    for (const char* tabela : {"PLANO_CONTAS", "SUB_CONTAS", "TIPO_PAGAMENTO"})
        EXPECT_GT(fin.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt(), 3)
            << tabela;
    Database clientes;
    ASSERT_TRUE(clientes.openShared(store.data("CLIENTES.MDB")));
    EXPECT_GT(clientes.scalar("SELECT COUNT(*) FROM clientes").toInt(), 3);

    for (const char* tabela : {"N_CONTA_PAGAR", "N_CONTAS_RECEBER"}) {
        SCOPED_TRACE(tabela);
        // The table name is put into the text because SQL parameters cannot stand for names.
        // DISTINCT with ORDER BY gives a sorted list, so the comparison proves that all three
        // states occur and that no other does.
        const QStringList status = fin.textos(
            QStringLiteral("SELECT DISTINCT STATUS FROM %1 ORDER BY STATUS").arg(tabela));
        EXPECT_EQ(status, (QStringList{"ABERTO", "ATRASADO", "PAGO"}));
        // The oldest title lies exactly 365 days back, on 2025-03-10.
        EXPECT_EQ(fin.scalar(QStringLiteral("SELECT MIN(DATA) FROM %1").arg(tabela)).toString(),
                  kHojeFinanceiroNotas.addDays(-365).toString(Qt::ISODate));
    }
    // Every title's instalments add up to its net value, and some instalment is partly paid.
    EXPECT_EQ(fin.scalar("SELECT COUNT(*) FROM N_CONTA_PAGAR t WHERE t.VALOR_TOTAL - t.DESCONTO <> "
                         "(SELECT SUM(c.VALOR) FROM CONTA_PAGAR c WHERE c.INDICE = t.INDICE)")
                  .toInt(),
              0);
    // Partly paid means that the instalment is still ABERTO although P_CONTA_PAGAR already has a
    // payment for the same title and instalment number.
    EXPECT_GT(fin.scalar("SELECT COUNT(*) FROM CONTA_PAGAR c WHERE c.STATUS = 'ABERTO' AND "
                         "EXISTS (SELECT 1 FROM P_CONTA_PAGAR p WHERE p.INDICE = c.INDICE AND "
                         "p.PARCELA = c.PARCELA)")
                  .toInt(),
              0);
    // Payables are kept against the demo suppliers.
    const QStringList cnpjs = mercado.textos("SELECT CGC FROM FORNECEDORES");
    // The payable keeps the supplier's CGC as text, so it must match the register character for
    // character, punctuation included.
    for (const QString& id : fin.textos("SELECT DISTINCT FORNECEDOR_ID FROM N_CONTA_PAGAR"))
        EXPECT_TRUE(cnpjs.contains(id)) << id.toStdString();
}

TEST_F(DemoTest, TwoInvoicesPostedAndOneHeld) {
    const QString somaEstoque =
        QStringLiteral("SELECT SUM(ESTOQUEATUAL) FROM PRODUTOS WHERE PRECOCOMPRA > 0");
    // Must be read before the invoices are created: the check further down measures the rise in
    // stock, not its level, which depends on the demo products.
    const double antes = mercado.scalar(somaEstoque).toDouble();
    QString erro;
    ASSERT_TRUE(criarNotasDemo(store.app().paths(), kHojeFinanceiroNotas, &erro))
        << erro.toStdString();
    EXPECT_EQ(mercado.textos("SELECT DISTINCT NNOTA FROM NFISCAL ORDER BY NNOTA"),
              (QStringList{"4101", "4102"}));
    // NFISCAL has one row per item: two posted invoices of five items each.
    EXPECT_EQ(mercado.scalar("SELECT COUNT(*) FROM NFISCAL").toInt(), 10);
    // 6 + 12 + 18 + 24 + 30 units in each posted invoice.
    EXPECT_DOUBLE_EQ(mercado.scalar(somaEstoque).toDouble(), antes + 2 * 90);
    // The held invoice 4103 is found in COPIANF but not in NFISCAL, and the stock rose by the two
    // posted ones alone, 180 units.
    EXPECT_EQ(mercado.scalar("SELECT COUNT(*) FROM COPIANF WHERE NNOTA = '4103'").toInt(), 6)
        << "the header and five items";
}

TEST_F(DemoTest, TheDemoInvoicesFillTheViewerTheListingsAndTheTypedWindows) {
    QString erro;
    ASSERT_TRUE(criarNotasDemo(store.app().paths(), kHojeFinanceiroNotas, &erro))
        << erro.toStdString();
    // From 2026-02-28 to 2026-03-10, both posted invoices must have been issued; the last two
    // fields leave the other filters empty.
    const FiltroNotas periodo{kHojeFinanceiroNotas.addDays(-10).toString(Qt::ISODate),
                              kHojeFinanceiroNotas.toString(Qt::ISODate), QString(), QString()};
    const LinhasListadas emitidas = listarNotas(mercado, ListaNotas::PorEmissao, periodo);
    ASSERT_EQ(emitidas.linhas.size(), 2);
    EXPECT_EQ(emitidas.linhas.at(0).at(2), "4101");
    EXPECT_EQ(emitidas.linhas.at(1).at(2), "4102");
    // Wide enough to hold any entry date the demo may give, so the second listing tests only that
    // both invoices appear by entry.
    const FiltroNotas sempre{QStringLiteral("2000-01-01"), QStringLiteral("2100-12-31"), QString(),
                             QString()};
    EXPECT_EQ(listarNotas(mercado, ListaNotas::PorEntrada, sempre).linhas.size(), 2);

    const QString cnpj = mercado
                             .scalar(QStringLiteral("SELECT CGCFORNECEDOR FROM NFISCAL WHERE "
                                                    "NNOTA = '4101'"))
                             .toString();
    // Looked up by supplier and number together, with the supplier taken from the stored row
    // rather than written here.
    const auto vista = procurarNotaEntrada(mercado, {cnpj, QStringLiteral("4101"), QString()});
    ASSERT_TRUE(vista.has_value());
    EXPECT_EQ(vista->itens.size(), 5u);

    // The held invoice comes back into either typed window.
    const QString cnpjGuardada =
        mercado.scalar(QStringLiteral("SELECT CGCFORNECEDOR FROM COPIANF WHERE NNOTA = '4103'"))
            .toString();
    // Both windows ask for the same stored copy, so this also shows that the first look-up does
    // not use it up. The copy gives 5 lines although COPIANF has 6 rows, because the header is not
    // one of them.
    for (JanelaEntrada janela : {JanelaEntrada::Digitada, JanelaEntrada::Simplificada}) {
        const auto copia =
            copias_nota::PESQUISARNOTA(mercado, janela, {cnpjGuardada, QStringLiteral("4103")});
        ASSERT_TRUE(copia.has_value());
        EXPECT_EQ(copia->linhas.size(), 5);
    }
}

TEST_F(DemoTest, OlderPurchasesGiveAProductSeveralSuppliersWithTheirPhones) {
    QString erro;
    ASSERT_TRUE(criarComprasAntigasDemo(store.app().paths(), kHojeFinanceiroNotas, &erro))
        << erro.toStdString();
    // Run after the older purchases on the same store: both pairs of invoice numbers must then
    // stand side by side.
    ASSERT_TRUE(criarNotasDemo(store.app().paths(), kHojeFinanceiroNotas, &erro))
        << erro.toStdString();
    EXPECT_EQ(mercado.textos("SELECT DISTINCT NNOTA FROM NFISCAL ORDER BY NNOTA"),
              (QStringList{"3901", "3902", "4101", "4102"}));
    // Every purchase names a supplier the register knows, with phone and contact.
    EXPECT_EQ(mercado
                  .scalar("SELECT COUNT(*) FROM MEDIACUSTO m WHERE NOT EXISTS (SELECT 1 FROM "
                          "FORNECEDORES f WHERE f.FANTASIA = m.FORNECEDOR AND f.TELEFONE <> '' "
                          "AND f.CONTATO <> '')")
                  .toInt(),
              0);
    // Counts the different suppliers of each product and keeps the highest count, so the 3
    // expected below is the most any product has.
    const QString porProduto =
        QStringLiteral("SELECT COUNT(DISTINCT FORNECEDOR) FROM MEDIACUSTO GROUP BY COD_PRODUTO "
                       "ORDER BY COUNT(DISTINCT FORNECEDOR) DESC LIMIT 1");
    EXPECT_EQ(mercado.scalar(porProduto).toInt(), 3);
    EXPECT_GT(mercado.scalar("SELECT COUNT(*) FROM DFORNEC").toInt(), 10);
    EXPECT_EQ(mercado
                  .scalar("SELECT COUNT(*) FROM NFISCAL WHERE CGCFORNECEDOR = '' OR "
                          "CGCFORNECEDOR IS NULL")
                  .toInt(),
              0);
}

TEST_F(DemoTest, TheWorkbenchExamplesAndFilesAreThere) {
    QString erro;
    ASSERT_TRUE(criarBancadaDemo(store.app().paths(), kHojeFinanceiroNotas, &erro))
        << erro.toStdString();
    // Each query is a COUNT, which returns a row even when nothing matches, so a 0 here is a real
    // zero.
    const auto contar = [&](const char* sql) { return mercado.scalar(sql).toInt(); };
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE UNIT1 = 1"), 4);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PRECO2 > 0"), 7);
    // This product is also one of the seven above, since 2.5 is greater than 0.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PRECO2 = 2.5"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE NCM = ''"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE PIS = '0' OR PIS IS NULL"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE CFOP = ''"), 2);
    // Only the old products' extinct code is outside the new official list.
    EXPECT_EQ(mercado.textos("SELECT DISTINCT p.NCM FROM PRODUTOS p WHERE p.NCM > '0' AND NOT "
                             "EXISTS (SELECT 1 FROM TESTAR_NCM t WHERE t.NCM = p.NCM)"),
              QStringList{"22029000"});

    // The price file and its set-up read as the import reads them.
    const Paths& paths = store.app().paths();
    // Read first, because the price reader needs these columns to know where each field of the
    // price file lies.
    ColunasImportacao colunas;
    ASSERT_TRUE(lerColunasImportacao(arquivoColunasImportacao(paths), colunas, erro))
        << erro.toStdString();
    std::vector<PrecoImportado> precos;
    ASSERT_TRUE(lerPrecosImportacao(arquivoPrecosImportacao(paths), colunas, precos, erro))
        << erro.toStdString();
    ASSERT_EQ(precos.size(), 10u);
    // The first 12 characters of an imported code must name exactly one product, or the import
    // example would have nothing to change.
    for (const PrecoImportado& p : precos)
        EXPECT_EQ(
            mercado
                .scalar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?", {p.codigo.left(12)})
                .toInt(),
            1)
            << p.codigo.toStdString();

    // The collector's reading: its header and the five old shelf prices.
    const ListagemColeta coleta =
        listarColeta(mercado, paths.resolve(QStringLiteral("C:\\TVL\\COLETOR\\COLETA.TXT")),
                     ComparacaoColeta::PrecoVenda);
    EXPECT_TRUE(coleta.lido);
    // One header line and five prices, with no line left unreadable.
    EXPECT_EQ(coleta.linhas.size(), 6);
    EXPECT_TRUE(coleta.ilegiveis.isEmpty());

    // The flyer folder holds another store's flyer: eight products sold here, one not.
    const QString pasta = pastaEncarte(paths, lerPastaEncarte(paths));
    const QStringList flyers = arquivosEncarte(pasta);
    // Fatal, because the next step opens the first file of this list.
    ASSERT_EQ(flyers.size(), 1);
    const EncarteLido encarte = lerEncarte(mercado, QDir(pasta).filePath(flyers.first()));
    EXPECT_TRUE(encarte.erro.isEmpty()) << encarte.erro.toStdString();
    // The 8 found and 1 not found account for all nine products of the flyer.
    EXPECT_EQ(encarte.encontrados.size(), 8u);
    EXPECT_EQ(encarte.naoEncontrados.size(), 1u);
}

} // namespace
