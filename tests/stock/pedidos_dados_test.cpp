/*
 * Takes an order through its whole life on the store database: finding products, saving, listing,
 * opening, deleting, closing and printing. The calls under test get a connection and plain values,
 * and the tests then read the tables back as text rows joined with "|". Saving writes PEDIDO and
 * PEDIDO2; closing moves those rows to PEDIDOARQ and PEDIDO2ARQ, lowers PRODUTOS and adds SAIDAS.
 * Order numbers are drawn over open and closed orders alike, so a test that expects a certain
 * number depends on what it stored before. The printing tests need no stored order: they build the
 * sheet data directly and compare the lines.
 */
#include "stock/pedidos_dados.h"
#include "stock/pedidos_fixture.h"
#include "support/banco_teste.h"
#include "support/impressora_gravada.h"

#include <QSet>
#include <optional>
#include <thread>

using namespace kv;
using namespace kv::test;

namespace {

// Lists compared as text, so that a failure shows the lines.
std::string juntas(const QStringList& l) {
    return l.join(QLatin1Char('\n')).toStdString();
}

using Situacao = CodigoDigitado::Situacao;

// Derived only to give these tests a suite name of their own. They write out numbers such as 1 for
// the first order saved, so each must start with no open or closed orders in the fixture's store.
class PedidosDadosTest : public PedidosFixture {};

// Walks the ways a typed code can end: found, wrong, not stored or empty. Padding comes first and
// the last of the thirteen digits is then checked: "123" becomes 0000000000123, whose first twelve
// digits give 1x1 + 2x3 = 7 and so the check digit 3.
TEST_F(PedidosDadosTest, ATypedCodeIsPaddedToThirteenAndMustCarryItsCheckDigit) {
    struct Caso {
        const char* digitado;
        Situacao situacao;
        const char* codigo;
    } casos[] = {
        {"123", Situacao::Encontrado, kArroz},             // 0000000000123
        {" 0000000000123 ", Situacao::Encontrado, kArroz}, // a scanned barcode
        {"7891000000014", Situacao::Encontrado, kDouro},
        // The 12-digit code without its digit would pad to 078910000000 + "1": refused, not
        // taken for that other product.
        {"789100000001", Situacao::Incorreto, ""},
        {"7891000000015", Situacao::Incorreto, ""},
        {"ABC", Situacao::Incorreto, ""},
        {"78910000000145", Situacao::Incorreto, ""},
        {"17", Situacao::NaoEncontrado, ""}, // 000000000001, digit 7: right, but not stored
        {"", Situacao::Vazio, ""},
    };
    for (const Caso& c : casos) {
        const CodigoDigitado r = produtoDoCodigoDigitado(db(), QString::fromLatin1(c.digitado));
        EXPECT_EQ(r.situacao, c.situacao) << c.digitado;
        // With no product the left side is a null QString, which Qt compares as equal to the empty
        // text in the table. The refused and empty cases thus also prove that no product came
        // back.
        EXPECT_EQ(r.produto ? r.produto->cod_produto : QString(), QString::fromLatin1(c.codigo))
            << c.digitado;
    }
}

// Each pick-list line has fixed columns: the description cut to 30 characters, then price, code
// and stock set to the right. The expected list also fixes the order, by description.
TEST_F(PedidosDadosTest, DescriptionSearchReadsTheStartInAnyCaseAndFillsThePickList) {
    const std::vector<ProdutoPedido> feijoes = produtosDoPedidoPorDescricao(db(), "feijao");
    // Fatal, as the lines compared below only make sense for these three products.
    ASSERT_EQ(feijoes.size(), 3u);
    QStringList linhas;
    for (const ProdutoPedido& p : feijoes)
        linhas << linhaListaProdutos(p);
    EXPECT_EQ(linhas, (QStringList{
                          "FEIJAO BRANCO COM NOME MUITO L    1234.56 7891000000021        3",
                          "FEIJAO CARIOCA 1KG                   8.99 0000000012348       20",
                          "FEIJAO D'OURO 1KG                   10.50 7891000000014      7.5",
                      }));
    // An apostrophe and a LIKE wildcard are plain letters.
    ASSERT_EQ(produtosDoPedidoPorDescricao(db(), "Feijao D'o").size(), 1u);
    EXPECT_TRUE(produtosDoPedidoPorDescricao(db(), "%").empty());
    EXPECT_TRUE(produtosDoPedidoPorDescricao(db(), "OURO").empty()) << "begins with, only";
}

// Totals are rounded to the cent: 0.333 x 3.00 = 0.999 gives 1.00. An empty quantity counts as
// zero and does not fail.
TEST_F(PedidosDadosTest, LineAndOrderTotals) {
    EXPECT_EQ(totalDaLinha("2", "25.90"), "51.80");
    EXPECT_EQ(totalDaLinha("0.333", "3.00"), "1.00");
    EXPECT_EQ(totalDaLinha("", "3.00"), "0.00");
    // The unit prices are added without their quantities, 2.00 + 0.10 = 210 cents, while the total
    // is 1.5 x 2.00 + 2 x 0.10 = 320 cents. The blank last row adds nothing to either.
    const TotaisPedido t = somarPedido(
        {linha("1", "A", "1.5", "2.00"), linha("2", "B", "2", "0.10"), {"", "", "", "", ""}});
    EXPECT_EQ(t.unitarios, Money::fromCents(210));
    EXPECT_EQ(t.total, Money::fromCents(320));
    EXPECT_EQ(t.quantidade, 3.5);
}

TEST_F(PedidosDadosTest, NumbersStartAtOneAndNeverReturnAfterAClosing) {
    EXPECT_EQ(proximoNumeroPedido(db()), 1);
    // A new order's number is padded to five digits and an open one's to four.
    EXPECT_EQ(numeroPedidoNovo(1), "00001");
    EXPECT_EQ(numeroPedidoAberto(7), "0007");

    const ResultadoPedido primeiro =
        gravarPedido(db(), pedido("ANA", {linha("0000000000123", "ARROZ", "1", "25.90")}));
    ASSERT_TRUE(primeiro) << primeiro.mensagem.toStdString();
    EXPECT_EQ(primeiro.numero, 1);
    // Closing takes order 1 out of PEDIDO, so from here on only the archive still knows the
    // number. A next number drawn from the open orders alone would be 1 again.
    ASSERT_TRUE(fecharPedido(db(), 1, {}, QDate(2026, 3, 10)));
    // The highest order was closed: its number stays taken.
    EXPECT_EQ(proximoNumeroPedido(db()), 2);
    EXPECT_EQ(
        gravarPedido(db(), pedido("BIA", {linha("0000000000123", "ARROZ", "1", "1.00")})).numero,
        2);
    // A closed number is not given to a stored order that vanished meanwhile.
    Pedido velho = pedido("ANA", {linha("0000000000123", "ARROZ", "1", "1.00")});
    // A number already set makes gravarPedido treat the order as a stored one to rewrite. It is
    // refused here because order 1 is no longer open, and it is not saved under a fresh number
    // either.
    velho.numero = 1;
    const ResultadoPedido r = gravarPedido(db(), velho);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, "O pedido 1 já foi fechado.");
}

TEST_F(PedidosDadosTest, SavingStoresTheRowsAboveTheFirstWithoutCodeAndRewritesAllOfAStoredOne) {
    // A client name made of blanks counts as missing, and the refusal comes before any row is
    // written.
    EXPECT_FALSE(gravarPedido(db(), pedido("  ", {linha("0000000000123", "A", "1", "1.00")})));
    EXPECT_TRUE(tabela("SELECT * FROM PEDIDO").isEmpty());

    // The third row has no code and ends the order: the CARIOCA row below it is filled in, yet it
    // is not among the two rows expected in PEDIDO2.
    Pedido p = pedido("JOSE D'ÁVILA", {linha("0000000000123", "ARROZ TIPO 1 5KG", "2", "25.90"),
                                       linha("7891000000014", "FEIJAO D'OURO 1KG", "1.5", "10.50"),
                                       {"", "", "", "", ""},
                                       linha("0000000012348", "FEIJAO CARIOCA 1KG", "1", "8.99")});
    const ResultadoPedido r = gravarPedido(db(), p);
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, CLIENTE, DATA FROM PEDIDO"),
              QStringList{"1|JOSE D'ÁVILA|2026-03-09"});
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, CODIGO, DESCRICAO, QUANTIDADE, PRECOUNITARIO, "
                     "PRECOTOTAL FROM PEDIDO2 ORDER BY SEQUENCIA"),
              (QStringList{"1|0000000000123|ARROZ TIPO 1 5KG|2|25.90|51.80",
                           "1|7891000000014|FEIJAO D'OURO 1KG|1.5|10.50|15.75"}));

    // A changed name, date and items are all saved.
    p.numero = r.numero;
    // Copied after the number is set and before the edits, so that the second save gets both the
    // order as stored and the order as changed.
    const Pedido lido = p;
    p.cliente = "JOSE DE ÁVILA";
    p.data = QDate(2026, 3, 10);
    p.itens = {linha("0000000012348", "FEIJAO CARIOCA 1KG", "3", "8.99")};
    ASSERT_TRUE(gravarPedido(db(), p, lido));
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, CLIENTE, DATA FROM PEDIDO"),
              QStringList{"1|JOSE DE ÁVILA|2026-03-10"});
    // The one row left shows that the old items are replaced, not added to: 3 x 8.99 = 26.97.
    EXPECT_EQ(tabela("SELECT CODIGO, QUANTIDADE, PRECOTOTAL FROM PEDIDO2"),
              QStringList{"0000000012348|3|26.97"});
    // No stock moves until the closing.
    EXPECT_EQ(tabela("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = '000000001234'"),
              QStringList{"20"});
}

TEST_F(PedidosDadosTest, TwoConnectionsSavingNewOrdersAtOnceGetDifferentNumbers) {
    // A closed order 4 makes the next numbers start above it.
    db().exec("INSERT INTO PEDIDOARQ (NUMEROPEDIDO, CLIENTE, DATA) VALUES (4, 'X', '2026-01-01')");
    constexpr int kPorCopia = 15;
    const QString caminho = store.data("MERCADO.mdb");
    std::vector<int> numeros[2];
    std::vector<QString> erros[2];
    // Runs on its own thread with its own connection to the same file, as a second copy of the
    // program would. Each thread writes only to the vectors at its own index, so they need no
    // lock; the main thread reads them after both joins.
    auto copia = [&](int c) {
        Database outra;
        if (!outra.openShared(caminho)) {
            erros[c].push_back(outra.lastError());
            return;
        }
        for (int i = 0; i < kPorCopia; ++i) {
            const ResultadoPedido r =
                gravarPedido(outra, pedido(QStringLiteral("COPIA %1").arg(c),
                                           {linha("0000000000123", "ARROZ", "1", "1.00"),
                                            linha("7891000000014", "FEIJAO", "2", "1.00")}));
            if (r)
                numeros[c].push_back(r.numero);
            else
                erros[c].push_back(r.mensagem);
        }
    };
    std::thread a(copia, 0), b(copia, 1);
    a.join();
    b.join();
    // The text after << is evaluated only when the check fails, and then at least one of the lists
    // has an entry. That is why front() is not called on an empty vector.
    EXPECT_TRUE(erros[0].empty() && erros[1].empty())
        << (erros[0].empty() ? erros[1] : erros[0]).front().toStdString();
    QSet<int> todos;
    for (const auto& lista : numeros)
        for (int n : lista)
            todos.insert(n);
    // A set drops duplicates, so 30 entries mean that no number was handed out twice. The lowest
    // must be 5, the first above the closed order 4.
    EXPECT_EQ(todos.size(), 2 * kPorCopia);
    EXPECT_EQ(*std::min_element(todos.begin(), todos.end()), 5);
    // The same is checked in the table, where a row overwritten by the other connection would
    // lower the count even if both threads had been told different numbers.
    EXPECT_EQ(tabela("SELECT COUNT(*), COUNT(DISTINCT NUMEROPEDIDO) FROM PEDIDO"),
              QStringList{"30|30"});
    // Every order kept its own two items.
    EXPECT_EQ(tabela("SELECT COUNT(*) FROM PEDIDO2 GROUP BY NUMEROPEDIDO HAVING COUNT(*) <> 2"),
              QStringList{});
}

TEST_F(PedidosDadosTest, TwoConnectionsClosingOneOrderAtOnceCloseItOnce) {
    ASSERT_TRUE(
        gravarPedido(db(), pedido("ANA", {linha("0000000000123", "ARROZ", "2", "1.00"),
                                          linha("7891000000014", "FEIJAO", "1.5", "1.00")})));
    const QString caminho = store.data("MERCADO.mdb");
    // Optional, so that a thread that left no result can be told from one whose closing was
    // refused; both must hold a value before they are dereferenced below.
    std::optional<ResultadoFechamento> fechamentos[2];
    auto copia = [&](int c) {
        Database outra;
        if (!outra.openShared(caminho)) {
            ResultadoFechamento falhou;
            // A failed open is handed on as a result with the connection's error, so that the
            // message check on the main thread shows it.
            falhou.mensagem = outra.lastError();
            fechamentos[c] = falhou;
            return;
        }
        fechamentos[c] = fecharPedido(outra, 1, {}, QDate(2026, 3, 10));
    };
    std::thread a(copia, 0), b(copia, 1);
    a.join();
    b.join();
    ASSERT_TRUE(fechamentos[0] && fechamentos[1]);
    // One closes it; the other finds it closed.
    EXPECT_NE(bool(*fechamentos[0]), bool(*fechamentos[1]));
    const ResultadoFechamento& recusado = *fechamentos[0] ? *fechamentos[1] : *fechamentos[0];
    EXPECT_EQ(recusado.mensagem, "O pedido 1 não está em aberto: nada foi fechado.");
    // Each product is lowered once: 10 - 2 = 8 and 7.5 - 1.5 = 6. A second closing that got
    // through would leave 6 and 4.5, with four rows in SAIDAS.
    EXPECT_EQ(tabela("SELECT COD_PRODUTO, ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO IN "
                     "('000000000012', '789100000001') ORDER BY 1"),
              (QStringList{"000000000012|8", "789100000001|6"}));
    EXPECT_EQ(tabela("SELECT codigoproduto, quantidade FROM SAIDAS ORDER BY 1"),
              (QStringList{"000000000012|2", "789100000001|1.5"}));
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO FROM PEDIDOARQ"), QStringList{"1"});
    EXPECT_EQ(tabela("SELECT CODIGO FROM PEDIDO2ARQ ORDER BY SEQUENCIA"),
              (QStringList{"0000000000123", "7891000000014"}));
}

// FEIJAO is saved before ARROZ but read back after it. Order 7 is inserted straight into PEDIDO so
// that it has no rows in PEDIDO2.
TEST_F(PedidosDadosTest, OpeningReadsItemsByDescriptionAndDeletesAnOrderWithoutItems) {
    ASSERT_TRUE(gravarPedido(db(), pedido("ANA", {linha("7891000000014", "FEIJAO", "1", "1.00"),
                                                  linha("0000000000123", "ARROZ", "2", "1.00")})));
    db().exec("INSERT INTO PEDIDO (NUMEROPEDIDO, CLIENTE, DATA) VALUES (7, 'BIA', '2026-03-01')");
    const auto linhaLista = [](const char* cliente, const char* data, const char* numero) {
        return QString(cliente).leftJustified(40) + " - " + QString(data).leftJustified(19) + " " +
               QString(numero).rightJustified(10);
    };
    const QStringList lista = listaPedidosAbertos(db());
    EXPECT_EQ(juntas(lista),
              juntas({linhaLista("ANA", "09/03/2026", "1"), linhaLista("BIA", "01/03/2026", "7")}));
    // 40 for the client, 3 for " - ", 19 for the date, 1 blank and 10 for the number make 73.
    // numeroDaLinhaPedido gets the number back from such a line, so a change to the layout must be
    // made in both.
    EXPECT_EQ(lista.value(0).size(), 73);
    EXPECT_EQ(numeroDaLinhaPedido(listaPedidosAbertos(db()).at(1)), 7);

    const PedidoAberto ana = abrirPedido(db(), 1);
    ASSERT_TRUE(ana.pedido);
    EXPECT_EQ(ana.pedido->cliente, "ANA");
    EXPECT_EQ(ana.pedido->data, QDate(2026, 3, 9));
    ASSERT_EQ(ana.pedido->itens.size(), 2u);
    EXPECT_EQ(ana.pedido->itens[0], linha("0000000000123", "ARROZ", "2", "1.00"));

    // Opening is not read-only: finding no items, it returns a message in place of the order and
    // removes the order's row, which is why only order 1 is left.
    const PedidoAberto bia = abrirPedido(db(), 7);
    EXPECT_FALSE(bia.pedido);
    EXPECT_EQ(bia.mensagem.toStdString(), "NÃO HÁ PEDIDOS LANÇADOS.");
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO FROM PEDIDO"), QStringList{"1"});
}

// A second order with the same product stays stored, which shows that the items are deleted by
// order number and not by code.
TEST_F(PedidosDadosTest, DeletingTakesTheOrderAndItsItems) {
    ASSERT_TRUE(gravarPedido(db(), pedido("ANA", {linha("0000000000123", "ARROZ", "1", "1.00")})));
    ASSERT_TRUE(gravarPedido(db(), pedido("BIA", {linha("0000000000123", "ARROZ", "1", "1.00")})));
    ASSERT_TRUE(apagarPedido(db(), 1));
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO FROM PEDIDO"), QStringList{"2"});
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO FROM PEDIDO2"), QStringList{"2"});
}

TEST_F(PedidosDadosTest, PaymentArithmeticWhenEachFieldIsLeft) {
    struct Passo {
        int campo;
        const char* digitado; // typed into the field before leaving it
        int resultado;        // the field it fills
        const char* esperado;
    };
    const Passo caso100[] = {{1, "10", 2, "90.00"}, {3, "50", 10, "40.00"},
                             {4, "", 11, "40.00"},  {5, "", 12, "40.00"},
                             {6, "40", 13, "0.00"}, {17, "100", 18, "10.00"},
                             {17, "0", 18, "10.00"}}; // not above 0: the change stays
    CamposFechamento c;
    c[0] = "100.00";
    for (const Passo& p : caso100) {
        c[size_t(p.campo)] = QString::fromLatin1(p.digitado);
        calcularFechamento(c, p.campo);
        EXPECT_EQ(c[size_t(p.resultado)], QString::fromLatin1(p.esperado)) << p.campo;
    }
    // A discount above the total: the remainders go on from the negative amount due.
    CamposFechamento d;
    // 50.00 - 60 gives -10.00, and 5 more paid gives -15.00: neither result is held at zero.
    d[0] = "50.00";
    d[1] = "60";
    calcularFechamento(d, 1);
    EXPECT_EQ(d[2], "-10.00");
    d[3] = "5";
    calcularFechamento(d, 3);
    EXPECT_EQ(d[10], "-15.00");
    // Leaving a field the window fills changes nothing.
    const CamposFechamento antes = d;
    calcularFechamento(d, 10);
    EXPECT_EQ(d, antes);
}

TEST_F(PedidosDadosTest, ClosingLowersOnlyTheStockWritesExitsAndArchivesWithThePayments) {
    // Set to show that fecharPedido does not go by this setting: SALAO keeps its 4 and 5 below, as
    // the call leaves out the argument that would lower it.
    LojaJanelas::item(28, "S");
    // Closed order 11 makes the next number 12, which the closing and the expected rows below are
    // written for.
    db().exec("INSERT INTO PEDIDOARQ (NUMEROPEDIDO, CLIENTE, DATA) VALUES (11, 'X', '2026-01-01')");
    // A line finds its product by the first twelve digits of its code: 0000000012342 lowers
    // 000000001234, from 20 to 15 over its two lines. No product matches the last line, yet it
    // still gets its exit and archive rows.
    const ResultadoPedido r = gravarPedido(
        db(), pedido("CARLOS", {linha("0000000012342", "FEIJAO CARIOCA 1KG", "2", "8.99"),
                                linha("0000000000123", "ARROZ TIPO 1 5KG", "1.5", "25.90"),
                                linha("0000000012342", "FEIJAO CARIOCA 1KG", "3", "8.00"),
                                linha("9999999999994", "PRODUTO APAGADO", "1", "2.00")}));
    ASSERT_EQ(r.numero, 12);
    PagamentosPedido pagos;
    // These amounts are archived as handed in, not worked out from the items: the lines add up to
    // 82.83, while the first field keeps 107.82. Fields not set here read back as a single space.
    pagos[0] = "107.82";
    pagos[1] = "7.82";
    pagos[2] = "100.00";
    pagos[3] = "60";
    pagos[6] = "40";
    const ResultadoFechamento f = fecharPedido(db(), 12, pagos, QDate(2026, 3, 10));
    ASSERT_TRUE(f) << f.mensagem.toStdString();
    EXPECT_EQ(f.pedido.cliente, "CARLOS");
    EXPECT_EQ(f.pedido.itens.size(), 4u);

    // Two lines of one product lower it twice; SALAO and DEPOSITO stay whatever item 28 says;
    // the product that is gone changes nothing.
    EXPECT_EQ(tabela("SELECT COD_PRODUTO, ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS "
                     "WHERE COD_PRODUTO IN ('000000000012', '000000001234') ORDER BY 1"),
              (QStringList{"000000000012|8.5|4|6", "000000001234|15|5|15"}));
    // Prices are stored here in ten-thousandths, so 25.90 becomes 259000. The exits carry the
    // closing date, 2026-03-10, while the archived order keeps its own, 2026-03-09.
    EXPECT_EQ(tabela("SELECT codigoproduto, DESCRICAO, precovenda, quantidade, data, origem "
                     "FROM SAIDAS ORDER BY codigoproduto, quantidade"),
              (QStringList{"000000000012|ARROZ TIPO 1 5KG|259000|1.5|2026-03-10|Pedido 12",
                           "000000001234|FEIJAO CARIOCA 1KG|89900|2|2026-03-10|Pedido 12",
                           "000000001234|FEIJAO CARIOCA 1KG|80000|3|2026-03-10|Pedido 12",
                           "999999999999|PRODUTO APAGADO|20000|1|2026-03-10|Pedido 12"}));
    EXPECT_EQ(tabela("SELECT * FROM PEDIDOARQ WHERE NUMEROPEDIDO = 12"),
              QStringList{"12|CARLOS|2026-03-09|107.82|7.82|100.00|60| | |40| | | "});
    EXPECT_EQ(tabela("SELECT NUMEROPEDIDO, CODIGO, QUANTIDADE, PRECOUNITARIO, PRECOTOTAL "
                     "FROM PEDIDO2ARQ ORDER BY SEQUENCIA"),
              (QStringList{"12|0000000012342|2|8.99|17.98", "12|0000000000123|1.5|25.90|38.85",
                           "12|0000000012342|3|8.00|24.00", "12|9999999999994|1|2.00|2.00"}));
    EXPECT_TRUE(tabela("SELECT * FROM PEDIDO").isEmpty());
    EXPECT_TRUE(tabela("SELECT * FROM PEDIDO2").isEmpty());
    EXPECT_TRUE(listaPedidosAbertos(db()).isEmpty());

    // Closed once only.
    const QStringList depois = tudo();
    const ResultadoFechamento outra = fecharPedido(db(), 12, pagos, QDate(2026, 3, 10));
    EXPECT_FALSE(outra);
    EXPECT_EQ(outra.mensagem, "O pedido 12 não está em aberto: nada foi fechado.");
    EXPECT_EQ(tudo(), depois);
}

TEST_F(PedidosDadosTest, AFailureForcedMidClosingLeavesEveryTableAsItWas) {
    ASSERT_TRUE(
        gravarPedido(db(), pedido("ANA", {linha("0000000000123", "ARROZ", "1", "25.90"),
                                          linha("7891000000014", "FEIJAO", "2", "10.50")})));
    // Taken once the order is saved, so the comparison also proves that the order is still open
    // with its items after the failure.
    const QStringList antes = tudo();
    // The last write of the closing fails: the stock, exits and archive rows before it go too.
    recusar(db(), "PEDIDO2ARQ", "INSERT", "disco cheio");
    const ResultadoFechamento f = fecharPedido(db(), 1, {}, QDate(2026, 3, 10));
    // Lifted before the last closing below, which has to write to this table.
    permitir(db(), "PEDIDO2ARQ");
    EXPECT_FALSE(f);
    EXPECT_TRUE(f.mensagem.startsWith("Ocorreu o erro: ")) << f.mensagem.toStdString();
    EXPECT_TRUE(f.mensagem.contains("disco cheio"));
    EXPECT_EQ(tudo(), antes);
    // The same order closes once the disk has room.
    EXPECT_TRUE(fecharPedido(db(), 1, {}, QDate(2026, 3, 10)));
}

// Sheet data with a fixed heading, so that the tests differ only in their items. Numbers and dates
// are given as finished text, and no totals are passed: the sheets work them out.
ImpressaoPedido impressaoPedido(std::vector<ItemPedido> itens) {
    ImpressaoPedido p;
    p.loja = "MERCADO DO TESTE";
    p.numero = "00012";
    p.cliente = "CARLOS";
    p.data = "09/03/2026";
    p.emitido = "10/03/2026";
    p.itens = std::move(itens);
    return p;
}

TEST_F(PedidosDadosTest, OrderSheetLineForLine) {
    // The row without a code is not printed, but its price does enter the unit total: 25.90 +
    // 1234.56 + 9.00 = 1269.46. Quantity and total come from the two printed rows alone. Item and
    // total rows end in a blank after the last bar, which the comparison includes.
    const auto linhas = linhasPedido(impressaoPedido(
        {linha("0000000000123", "ARROZ TIPO 1 5KG", "2", "25.90"),
         linha("7891000000021", "FEIJAO BRANCO COM NOME MUITO LONGO", "123.456", "1234.56"),
         {"", "", "", "9.00", ""}}));
    QStringList textos;
    for (const LinhaImpressa& l : linhas) {
        EXPECT_EQ(l.estilo, LinhaImpressa::Estilo::Corpo);
        textos << l.texto;
    }
    EXPECT_EQ(
        juntas(textos),
        juntas({
            "MERCADO DO TESTE",
            "Pedido número : 00012",
            "Cliente : CARLOS",
            "",
            "Pedido realizado em : 09/03/2026",
            "Emitido em : 10/03/2026",
            // A figure wider than its column is printed whole, never cut: the column widens.
            " --------------------------------------------------------------------------------",
            "| Código        | Descrição                      |   Qtd   | Unit R$ | Total R$  |",
            "|---------------+--------------------------------+---------+---------+-----------|",
            "| 0000000000123 | ARROZ TIPO 1 5KG               |       2 |   25.90 |     51.80 | ",
            "| 7891000000021 | FEIJAO BRANCO COM NOME MUITO L | 123.456 | 1234.56 | 152413.84 | ",
            "|---------------+--------------------------------+---------+---------+-----------|",
            "|               | Total Geral                    | 125.456 | 1269.46 | 152465.64 | ",
            " --------------------------------------------------------------------------------",
        }));
}

TEST_F(PedidosDadosTest, ClosingReceiptLineForLine) {
    // Amounts are printed with two decimals, so "50" becomes 50.00. Only fields 3 and 6 get a line
    // among the forms of payment: a blank, a zero or an unset field is left out.
    PagamentosPedido pagos;
    pagos[0] = "100.00";
    pagos[1] = "10";
    pagos[2] = "90.00";
    pagos[3] = "50";
    pagos[4] = " ";
    pagos[6] = "40";
    pagos[8] = "0";
    const auto linhas = linhasRecibo(
        impressaoPedido({linha("0000000000123", "ARROZ TIPO 1 5KG", "2", "25.90"),
                         linha("0000000012342", "FEIJAO CARIOCA 1KG", "1.25", "38.56")}),
        pagos);
    // The title is padded with 50 blanks, and the last line repeats its full length in blanks in
    // the same style. Changing the padding changes both.
    const QString titulo = "MERCADO DO TESTE" + QString(50, ' ');
    using E = LinhaImpressa::Estilo;
    // "1.25" is wider than the quantity column's three places: the column takes four.
    const QString regua =
        " ----------------------------------------------------------------------------";
    const std::vector<LinhaImpressa> esperado{
        {titulo, E::Titulo},
        {"Pedido número : 00012"},
        {"Cliente : CARLOS"},
        {""},
        {"Recibo de Fechamento de Pedido."},
        {""},
        {"Pedido realizado em : 09/03/2026"},
        {"Emitido em : 10/03/2026"},
        {regua},
        {"| Código Barras | Descrição                      | Qtd  | Unit R$ | Total R$ |"},
        {"|---------------+--------------------------------+------+---------+----------|"},
        {"| 0000000000123 | ARROZ TIPO 1 5KG               |    2 |   25.90 |    51.80 | "},
        {"| 0000000012342 | FEIJAO CARIOCA 1KG             | 1.25 |   38.56 |    48.20 | "},
        {"|---------------+--------------------------------+------+---------+----------|"},
        {"|               | Total Geral                    |  3.25|   64.46 |   100.00 | "},
        {regua},
        {" Total Geral   R$ 100.00"},
        {" Desconto      R$ 10.00"},
        {" Total a pagar R$ 90.00"},
        {regua},
        {" Forma(s) de pagamento:"},
        {regua},
        {" Em dinheiro    R$ 50.00"},
        {" Em cartão      R$ 40.00"},
        {regua},
        {QString(titulo.size(), ' '), E::Titulo},
    };
    EXPECT_EQ(linhas, esperado);

    // Printed as one job, the title in its own font.
    Impressoras impressoras({"Laser"}, "Laser");
    ImpressoraGravada impressora(impressoras);
    QString erro;
    ASSERT_TRUE(imprimirLinhas(impressora, linhas, &erro));
    ASSERT_EQ(impressora.documentos.size(), 1u);
    const DocumentoTexto& d = impressora.documentos.front();
    // The recorded job must hold as many lines as the receipt, the blank ones included. Its text
    // is split into stretches of one font: the first is the title and the second starts the body.
    // The font names differ in case, and the comparison is case-sensitive.
    EXPECT_EQ(ImpressoraGravada::linhas(d).size(), esperado.size());
    EXPECT_EQ(d.trechos.front().fonte, "courier new");
    EXPECT_EQ(d.trechos.front().tamanho, 20);
    EXPECT_TRUE(d.trechos.front().negrito && d.trechos.front().italico &&
                d.trechos.front().sublinhado);
    EXPECT_EQ(d.trechos[1].fonte, "COURIER NEW");
    EXPECT_EQ(d.trechos[1].tamanho, 10);
    EXPECT_FALSE(d.trechos[1].negrito || d.trechos[1].italico || d.trechos[1].sublinhado);
}

// Whatever the figures, every line of the table, on the order sheet and on the receipt, ends
// where its rulers do: a column widens to its widest figure, and none is cut.
TEST_F(PedidosDadosTest, EveryTableLineEndsAtTheRulers) {
    // The sets strain different columns. In the second, both lines come to 1002500.00 and the
    // total row to 2005000.00, wider than any single line; in the third, a price of 123456.78
    // stands beside a total of only 123.46.
    const std::vector<std::vector<ItemPedido>> pedidos = {
        {linha("0000000000123", "ARROZ", "2", "25.90")},
        {linha("0000000000123", "ARROZ", "1002.5", "1000"),
         linha("7891000000014", "FEIJAO", "1000", "1002.5")},
        {linha("7891000000014", "FEIJAO", "0.001", "123456.78")},
    };
    PagamentosPedido pagos;
    for (const std::vector<ItemPedido>& itens : pedidos) {
        SCOPED_TRACE(itens.front().quantidade.toStdString());
        for (const bool recibo : {false, true}) {
            SCOPED_TRACE(recibo);
            const std::vector<LinhaImpressa> linhas =
                recibo ? linhasRecibo(impressaoPedido(itens), pagos)
                       : linhasPedido(impressaoPedido(itens));
            QString regua;
            for (const LinhaImpressa& l : linhas) {
                if (l.texto.startsWith(" ---")) {
                    // The first ruler sets the width that the later rulers and the table lines are
                    // held to, so a table line met before any ruler is a fatal failure.
                    if (regua.isEmpty()) regua = l.texto;
                    EXPECT_EQ(l.texto, regua);
                } else if (l.texto.startsWith('|')) {
                    ASSERT_FALSE(regua.isEmpty());
                    // "|" under the ruler's first and one past its last dash.
                    EXPECT_EQ(l.texto.trimmed().size(), regua.size() + 1) << l.texto.toStdString();
                    // Trimmed because item and total rows carry a blank after their last bar and
                    // the other table lines do not.
                    EXPECT_TRUE(l.texto.trimmed().endsWith('|')) << l.texto.toStdString();
                }
            }
            // Without a ruler the loop above would have compared no widths and passed, so at least
            // one is required.
            ASSERT_FALSE(regua.isEmpty());
            for (const ItemPedido& i : itens) {
                // Quantity and total must stand on the same line, each with a blank before it and
                // " |" after it. A figure cut at either end would not match.
                bool achado = false;
                for (const LinhaImpressa& l : linhas)
                    achado = achado || (l.texto.contains(" " + i.quantidade + " |") &&
                                        l.texto.contains(" " + i.preco_total + " |"));
                EXPECT_TRUE(achado) << i.quantidade.toStdString();
            }
        }
    }
}

// On a store that keeps its stock split, what an order takes leaves the sales floor with it.
TEST_F(PedidosDadosTest, AClosingOnASplitStoreTakesTheGoodsFromTheSalesFloor) {
    for (const bool dividido : {true, false}) {
        SCOPED_TRACE(dividido);
        // Puts the product back to the same split in each pass, as the closing of the first pass
        // has lowered it. The order number does move on, which is why the closing uses p.numero.
        db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 10, SALAO = 4, DEPOSITO = 6 "
                  "WHERE COD_PRODUTO = '000000000012'");
        const ResultadoPedido p =
            gravarPedido(db(), pedido("ANA", {linha("0000000000123", "ARROZ", "3", "25.90")}));
        ASSERT_TRUE(p) << p.mensagem.toStdString();
        ASSERT_TRUE(fecharPedido(db(), p.numero, {}, QDate(2026, 3, 10), dividido));
        // Three sold: the total stock falls from 10 to 7 either way. The sales floor falls from 4
        // to 1 only when the last argument is true, and DEPOSITO keeps its 6 in both passes.
        EXPECT_EQ(tabela("SELECT ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS "
                         "WHERE COD_PRODUTO = '000000000012'"),
                  QStringList{dividido ? "7|1|6" : "7|4|6"});
    }
}

} // namespace
