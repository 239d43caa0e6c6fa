/*
 * Checks how one coupon is taken out of a checkout's day journal and its goods given back. The
 * first tests work on journal bytes alone: which lines belong to a coupon, and whether it was
 * already cancelled at the checkout. CancelamentoTvlTest then puts a journal, a month file and
 * stock rows into a test store, reads the items with itensDoCupom and hands them to
 * cancelarCupomTvl. Success must change tables, journal and month rows together, while a refusal
 * or an error must leave them all as they were.
 */
#include "analysis/logs_mes.h"
#include "pos/tvlccup_dados.h"
#include "startup/journal.h"
#include "startup/loja_janelas.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/logs_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// This day must agree with the journal fixture's name (26030900.LOG) and with the dates typed in
// the INSERT statements below; changing one alone makes the rows stop matching the sale.
const QDate kVendaTvlccup(2026, 3, 9);

QByteArray fixtureTvlccup(const char* nome) {
    return bytesDeTeste(QStringLiteral("pos/suite/") + QLatin1String(nome));
}

TEST(NumeroCupom, TypedNumberIsItsValue) {
    const struct {
        const char* digitado;
        // Blanks around the number and leading zeros drop out, but "00" keeps one zero. A letter
        // makes the whole text invalid: "12a" gives an empty result, not 12.
        const char* numero;
    } casos[] = {{"123", "123"}, {" 0123 ", "123"}, {"00", "0"}, {"12a", ""}, {"", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(numeroCupom(QString::fromLatin1(c.digitado)), QString::fromLatin1(c.numero))
            << c.digitado;
}

// Builds the expected journal independently of the code under test. Splitting at "\n" leaves each
// "\r" on its line, so joining restores the other bytes exactly. The numbers must be ascending and
// within the file.
QByteArray semLinhas(const QByteArray& diario, const QList<int>& numeros) {
    QList<QByteArray> linhas = diario.split('\n');
    for (qsizetype n = numeros.size() - 1; n >= 0; --n)
        linhas.removeAt(numeros[n] - 1);
    return linhas.join('\n');
}

// Serves as the anchor for replace(), so it must equal the fixture's line byte for byte; if it did
// not, nothing would be inserted and the tests with a cancelled item would run on the plain
// journal. Its amounts agree: 1.500 at 7.20 is 10.80.
const QByteArray kFeijao123 =
    "06200027891000000015#027.20#031.500#04FEIJAO PRETO#0610.80#07KG#09NUM_CUPOM=123\r\n";
// ACUCAR of coupon 123 cancelled at the checkout, after the FEIJAO line.
const QByteArray kAcucarCancelado123 =
    "01700011236#02-3.99#032.000#04A\xc7UCAR#06-7.98#07UN#09NUM_CUPOM=123\r\n";

// The journal without a coupon: exactly its own lines go (the customer line that opens it, its
// "062" and "017" lines, its total and every payment and change line after them); the next
// coupon's customer line, other coupons (also 1230) and every other byte stay.
TEST(DiarioSemCupom, RemovesExactlyTheCouponsOwnLines) {
    const QByteArray diario = fixtureTvlccup("26030900.LOG");
    QByteArray comCancelado = diario;
    comCancelado.replace(kFeijao123, kFeijao123 + kAcucarCancelado123);
    const struct {
        const char* cupom;
        QByteArray diario;
        QList<int> linhas; // 1-based, of the lines that go
    } casos[] = {
        {"123", diario, {8, 9, 10, 11, 12, 13, 14, 15}},
        {"122", diario, {4, 5, 6, 7}},
        {"1230", diario, {17, 18, 19, 20}},
        {"124", diario, {}},
        {"123", comCancelado, {8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    // Coupon 124 has an empty list: asking for a coupon that owns no line must return the journal
    // unchanged.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cupom);
        EXPECT_EQ(diarioSemCupom(c.diario, c.cupom), semLinhas(c.diario, c.linhas));
    }
    // Ties the line numbers above to the stored fixture, which the later tests use as their only
    // expected journal.
    EXPECT_EQ(diarioSemCupom(diario, "123"), fixtureTvlccup("26030900_sem_123.LOG"));
}

// A coupon cancelled whole at the checkout, in either layout, is not given back.
TEST(DefeitoCupomTvl, CouponCancelledAtTheCheckoutIsRefused) {
    const QByteArray diario = fixtureTvlccup("26030900.LOG");
    const QByteArray troco =
        "01109/03/2026 TROCO #OPERADOR:01 #010000000000.22#02 #0309/03/2026\r\n";
    for (const QByteArray& cancelamento :
         {QByteArray("**CUPOM CANCELADO  CUPOM CANCELADO**\r\n"),
          QByteArray("01109/03/2026 #OPERADOR:01 MPCANCELADO #010000000019.78#02 #0309/03/2026"
                     "\r\n")}) {
        // Each layout starts from the plain journal, so the two marks are never present together.
        QByteArray cancelado = diario;
        cancelado.replace(troco, troco + cancelamento);
        EXPECT_EQ(defeitoCupomTvl(cancelado, "123", "x.log"),
                  QStringLiteral("O cupom 123 foi cancelado no caixa: não há o que devolver."));
        // The mark counts only for the coupon it follows; coupon 122, earlier in the same journal,
        // can still be given back.
        EXPECT_EQ(defeitoCupomTvl(cancelado, "122", "x.log"), std::nullopt);
        // It goes with the coupon's other lines.
        EXPECT_EQ(diarioSemCupom(cancelado, "123"), fixtureTvlccup("26030900_sem_123.LOG"));
    }
    EXPECT_EQ(defeitoCupomTvl(diario, "123", "x.log"), std::nullopt);
}

// A store with two of the journal's products, a checkout 7 journal of 09/03/2026 and a month
// file holding coupon 123 of that day, coupon 123 of another day and coupon 122.
class CancelamentoTvlTest : public LojaJanelas {
protected:
    void SetUp() override {
        LojaJanelas::SetUp();
        app().state.nome_operador = QStringLiteral("1<TESTE>");
        // Prices are stored in ten-thousandths, so 72000 is 7.20. ESTOQUEATUAL is the sum of SALAO
        // and DEPOSITO (10 = 4 + 6), and the journal's 7891000000015 is code 789100000001 followed
        // by its digit 5.
        db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, FORNECEDOR, "
                  "PRECOVENDA, PRECOCOMPRA, ESTOQUEATUAL, SALAO, DEPOSITO) VALUES "
                  "('789100000001', '5', 'FEIJAO PRETO', 'KG', 'GRAOS SA', 72000, 43300, 10, 4, "
                  "6), ('000000000123', '6', 'ACUCAR', '', 'DOCES', 39900, 20000, 5, 5, 0)");
        // Two identical FEIJAO rows of PDV007 show that one returned item takes away one row, not
        // every equal one; the PDV008 row must survive because another checkout made it.
        db().exec("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, grupo, quantidade, "
                  "data, origem) VALUES "
                  "('789100000001', 'FEIJAO PRETO', 72000, 'G', 1.5, '2026-03-09', 'PDV007'), "
                  "('789100000001', 'FEIJAO PRETO', 72000, 'G', 1.5, '2026-03-09', 'PDV007'), "
                  "('789100000001', 'FEIJAO PRETO', 72000, 'G', 1.5, '2026-03-09', 'PDV008'), "
                  "('000000000123', 'ACUCAR', 39900, 'G', 2, '2026-03-09', 'PDV007')");
        // The day's sales are chosen for both outcomes: FEIJAO has 4 and keeps 2.5 after 1.5 come
        // back, while ACUCAR has exactly the 2 returned and its row disappears.
        db().exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES "
                  "('789100000001', '2026-03-09', 4), ('000000000123', '2026-03-09', 2)");
        diario = caminhoDiarioCaixa(app().paths(), "7", kVendaTvlccup);
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(diario).absolutePath());
        QFile f(diario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fixtureTvlccup("26030900.LOG"));
        // Closed here so that the buffered bytes are on disk before anything reads the journal by
        // its path.
        f.close();
        mes = caminhoMesLogs(app().paths(), mesAnoArquivo(kVendaTvlccup));
        const auto linha = [](int maquina, const QDate& data, const char* codigo, int cupom) {
            LinhaLog l;
            l.maquina = maquina;
            l.data = data;
            l.codigo = QString::fromLatin1(codigo);
            l.cupom = cupom;
            return l;
        };
        // Only the first two rows match checkout, day and coupon together. Each of the other three
        // differs in one of them (the next day, checkout 8, coupon 122), so a condition dropped
        // from the deletion would show up as a missing row.
        gravarLogs(mes, {linha(7, kVendaTvlccup, "789100000001", 123),
                         linha(7, kVendaTvlccup, "000000000123", 123),
                         linha(7, kVendaTvlccup.addDays(1), "", 123),
                         linha(8, kVendaTvlccup, "", 123), linha(7, kVendaTvlccup, "", 122)});
    }
    Database& db() { return app().mercado(); }

    VendaCancelada venda() {
        VendaCancelada v;
        v.fluxo = FluxoCancelamento::TvlAutomatico;
        v.caixa = QStringLiteral("7");
        v.data = kVendaTvlccup;
        v.cupom = QStringLiteral("123");
        return v;
    }
    // Reads the journal from disk at the moment of the call, so a test that removes or rewrites
    // the file must mind when it calls this.
    QList<ItemCancelado> itens() {
        QList<ItemCancelado> lista;
        for (const ItemCupomDiario& i : itensDoCupom(db(), conteudoArquivo(diario), "123"))
            lista << ItemCancelado{i.cod_produto, i.quantidade, i.preco_unitario, i.total, {}};
        return lista;
    }
    QStringList logs() {
        Database m;
        EXPECT_TRUE(m.open(mes));
        return linhasDaConsulta(m, "SELECT MAQUINA, DATA, numerodocupom FROM LOGS ORDER BY ID");
    }
    // Joins the results in a fixed order: products, the counts of MEDIACUSTO and NFISCAL, exit
    // rows, then the day's sales. The expected lists in the tests follow the same order.
    QStringList estado() {
        return linhasDaConsulta(db(), "SELECT COD_PRODUTO, ESTOQUEATUAL, SALAO, UNIDADE FROM "
                                      "PRODUTOS ORDER BY COD_PRODUTO") +
               linhasDaConsulta(db(), "SELECT count(*) FROM MEDIACUSTO") +
               linhasDaConsulta(db(), "SELECT count(*) FROM NFISCAL") +
               linhasDaConsulta(db(), "SELECT codigoproduto, origem FROM SAIDAS "
                                      "ORDER BY codigoproduto, origem") +
               linhasDaConsulta(db(), "SELECT COD_PRODUTO, QUANTIDADE FROM DESEMPENHO "
                                      "ORDER BY COD_PRODUTO");
    }

    // Cancels coupon 123 with item 18 as given and checks every table and file.
    void cancelar(const char* item18, const QStringList& esperado) {
        item(18, QString::fromLatin1(item18));
        const ResultadoCancelamentoTvl r = cancelarCupomTvl(app(), venda(), itens());
        EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
        EXPECT_EQ(estado(), esperado);
        EXPECT_EQ(conteudoArquivo(diario), fixtureTvlccup("26030900_sem_123.LOG"));
        // The second file holds the journal as it is after the cancellation, not the earlier
        // content.
        EXPECT_EQ(conteudoArquivo(QFileInfo(diario).dir().filePath("260309BK.LOG")),
                  fixtureTvlccup("26030900_sem_123.LOG"));
        // The exact listing also proves that no temporary file stays in the journal's folder.
        EXPECT_EQ(QDir(QFileInfo(diario).absolutePath()).entryList(QDir::Files),
                  QStringList({"26030900.LOG", "260309BK.LOG"}));
        EXPECT_EQ(logs(),
                  QStringList({"7|2026-03-10|123", "8|2026-03-09|123", "7|2026-03-09|122"}));
    }

    QString diario, mes;
};

TEST_F(CancelamentoTvlTest, ListsTheRegisteredItemsOfTheCoupon) {
    const QList<ItemCupomDiario> lista = itensDoCupom(db(), conteudoArquivo(diario), "123");
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].cod_produto, "000000000123");
    EXPECT_EQ(lista[0].digito, "6");
    EXPECT_EQ(lista[0].preco_unitario, Money::fromCents(399));
    EXPECT_EQ(lista[0].quantidade, 2);
    EXPECT_EQ(lista[0].total, Money::fromCents(798));
    EXPECT_EQ(lista[1].cod_produto, "789100000001");
    EXPECT_EQ(lista[1].quantidade, 1.5);
}

// Item 18 (trimmed, upper-cased) "S" gives the items back; the coupon leaves the journal and
// that day's LOGS.
TEST_F(CancelamentoTvlTest, CancellationWithItem18ReturnsTheItems) {
    // FEIJAO goes from 10 to 11.5 in stock and from 4 to 5.5 in SALAO; ACUCAR goes from 5 to 7 in
    // both. One of FEIJAO's two PDV007 rows and ACUCAR's only exit row are gone.
    cancelar(" s ", {"000000000123|7|7|", "789100000001|11.5|5.5|KG", "2", "2",
                     "789100000001|PDV007", "789100000001|PDV008", "789100000001|2.5"});
}

// Without item 18 "S" no coupon is cancelled: its sale stays in the journal and the month, as
// its goods stay out of stock.
TEST_F(CancelamentoTvlTest, CancellationWithoutItem18ChangesNothing) {
    // "SIM" shows that the whole value has to be "S"; beginning with it is not enough.
    for (const char* valor : {"N", "", "SIM"}) {
        SCOPED_TRACE(valor);
        item(18, QString::fromLatin1(valor));
        const QStringList antes = estado();
        const ResultadoCancelamentoTvl r = cancelarCupomTvl(app(), venda(), itens());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(kSemDevolucaoTvl));
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(logs().size(), 5);
        EXPECT_EQ(conteudoArquivo(diario), fixtureTvlccup("26030900.LOG"));
        EXPECT_EQ(QDir(QFileInfo(diario).absolutePath()).entryList(QDir::Files),
                  QStringList({"26030900.LOG"}));
    }
}

// Two ACUCAR sold and then cancelled at the checkout: only FEIJAO is listed and given back; the
// ACUCAR stock, exit row and day's sales stay, and both its lines leave the journal.
TEST_F(CancelamentoTvlTest, ItemCancelledAtTheCheckoutIsNotGivenBack) {
    QByteArray conteudo = fixtureTvlccup("26030900.LOG");
    conteudo.replace(kFeijao123, kFeijao123 + kAcucarCancelado123);
    QFile f(diario);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    f.close();
    // One cancelled item does not make the coupon a cancelled one, so it can still be given back.
    ASSERT_EQ(defeitoCupomTvl(conteudo, "123", diario), std::nullopt);
    const QList<ItemCupomDiario> lista = itensDoCupom(db(), conteudo, "123");
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].cod_produto, "789100000001");
    item(18, "S");
    const ResultadoCancelamentoTvl r = cancelarCupomTvl(app(), venda(), itens());
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(estado(), (QStringList{"000000000123|5|5|", "789100000001|11.5|5.5|KG", "1", "1",
                                     "000000000123|PDV007", "789100000001|PDV007",
                                     "789100000001|PDV008", "000000000123|2", "789100000001|2.5"}));
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT CODPRODUTO, PRECOVENDA FROM NFISCAL"),
              QStringList{"789100000001|72000"});
    EXPECT_EQ(conteudoArquivo(diario), fixtureTvlccup("26030900_sem_123.LOG"));
}

// The coupon's rows are found through the checkout's index, not by reading the month.
TEST_F(CancelamentoTvlTest, CouponRowsAreFoundThroughAnIndex) {
    Database m;
    ASSERT_TRUE(abrirMesLogs(m, mes));
    // The plan is taken from the shared condition text itself, with checkout, ISO date and coupon
    // in that order, so a change to that text is tested here too.
    const PlanoConsulta plano = m.plano(QStringLiteral("SELECT ID ") + QLatin1String(kLogsDoCupom),
                                        {7, QStringLiteral("2026-03-09"), 123});
    EXPECT_TRUE(plano.indices.contains(QStringLiteral("LOGS_CAIXA"))) << plano.texto.toStdString();
    EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
}

// A statement that fails midway leaves stock, rows, journal and month file as they were.
TEST_F(CancelamentoTvlTest, FailureMidwayLeavesEverythingAsItWas) {
    item(18, "S");
    const QStringList antes = estado();
    const QStringList logsAntes = logs();
    // A successful run removes ACUCAR's row from DESEMPENHO, so refusing deletes there makes the
    // operation fail inside its work rather than at its first check.
    recusar(db(), "DESEMPENHO", "DELETE", "disco cheio");
    const ResultadoCancelamentoTvl r = cancelarCupomTvl(app(), venda(), itens());
    permitir(db(), "DESEMPENHO");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.contains("disco cheio")) << r.mensagem.toStdString();
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(logs(), logsAntes);
    EXPECT_EQ(conteudoArquivo(diario), fixtureTvlccup("26030900.LOG"));
    EXPECT_EQ(QDir(QFileInfo(diario).absolutePath()).entryList(QDir::Files),
              QStringList({"26030900.LOG"}));
}

// A missing journal is found before anything changes.
TEST_F(CancelamentoTvlTest, MissingJournalChangesNothing) {
    item(18, "S");
    // The items are taken while the journal still exists, so the call fails for the missing file
    // and not for lack of items.
    const QList<ItemCancelado> lista = itens();
    const QStringList antes = estado();
    QFile::remove(diario);
    const ResultadoCancelamentoTvl r = cancelarCupomTvl(app(), venda(), lista);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, "SEM MOVIMENTO");
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(logs().size(), 5);
}

} // namespace
