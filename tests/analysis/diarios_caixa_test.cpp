/*
 * Checks how checkout journals become day totals, in an older payment layout and in a newer one
 * that tags payments with a modality. Small builders compose journal lines, and tables of cases
 * pass them straight to lerDiarioAntigo or lerDiarioNovo and compare the returned record. A
 * fixture then writes real files under LOG and reads them through lerDiariosAntigos and
 * lerDiariosNovos, which pick the journals of a day by folder and file name. The last test passes
 * amounts around the accepted limit and compares the text of DiarioRecusado. The order of lines
 * matters throughout, because a cancellation acts on what came before it.
 */
#include "analysis/diarios_caixa.h"
#include "platform/files.h"
#include "support/test_store.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Has to agree with the literal 10/03/2026 in the line builders and with the 260310 that begins
// the journal file names; changing one alone turns the expected lines into those of another day.
const QDate kDiaDiarios(2026, 3, 10);

// Lets the tables hold amounts as plain text with a decimal point, so a field left out can default
// to "0".
Money reaisDiarios(const char* valor) {
    return Money::readNumber(QString::fromLatin1(valor));
}

// An older payment line: the word, the amount between "#01" and "#02", the day after "#03".
QString pagamento(const char* palavra, const char* valor, const char* dia = "10/03/2026") {
    // The tags run straight into their values: DINHEIRO with 10.00 gives "0110001 DINHEIRO
    // #0110.00#02#0310/03/2026#OPERADOR:1", where "#0110.00" is the tag #01 followed by 10.00.
    return QStringLiteral("0110001 %1 #01%2#02#03%3#OPERADOR:1")
        .arg(QLatin1String(palavra), QLatin1String(valor), QLatin1String(dia));
}
// A newer payment line tagged with its modality.
QString pagamentoNovo(const QString& modalidade, const char* valor) {
    // The modality is a QString because headers such as CARTÃO carry accents, which the Latin-1
    // conversion used for the amount would garble. PIX with 2.50 ends in "#MPPIX".
    return QStringLiteral("0110001#01%1#02#0310/03/2026#OPERADOR:1#MP%2")
        .arg(QLatin1String(valor), modalidade);
}
// Carries the day kDiaDiarios, so it counts as a customer of that day.
const QString kCliente = QStringLiteral("CLIENTE 10/03/2026 08:01:02");
const QString kCancelado = QStringLiteral("**CUPOM CANCELADO  CUPOM CANCELADO**");
// A supply or withdrawal line with its amount in ten characters from column `coluna`.
QString movimentoGaveta(const char* tipo, int coluna, const char* valor) {
    // Columns count from 1, so the text is padded to coluna - 1 characters. With SUPRIMENTO and
    // 41, the 13 characters of "SU SUPRIMENTO" grow to 40 and the amount fills columns 41 to 50,
    // right-aligned. Neither padding cuts, so an amount longer than ten characters would spill
    // past its columns.
    return QStringLiteral("SU %1").arg(QLatin1String(tipo)).leftJustified(coluna - 1, u' ') +
           QString::fromLatin1(valor).rightJustified(10, u' ') + QStringLiteral(" OPERADOR 1");
}

// The order of the amounts matters: one case fills the six by position, the others name the fields
// they need and leave the rest at 0.
struct EsperadoAntigo {
    const char* dinheiro = "0";
    const char* cartao = "0";
    const char* ticket = "0";
    const char* cheque = "0";
    const char* outros = "0";
    const char* troco = "0";
    int gaveta = 0;
    int clientes = 0;
};

// Cancellations are the delicate part. Cash 100.00 and 50.00 with two customers, then one
// cancellation, leaves 100.00 and one customer. After card 30.00 and 50.00, two cancellations take
// both customers off but only the 50.00, so a payment is undone once. A change line in between
// leaves nothing to undo: cash stays 50.00 while the customer still goes.
TEST(DiarioAntigo, EachLineCountsByTheFirstRuleThatFitsIt) {
    struct Caso {
        const char* nome;
        // Kept in journal order. In the drawer case three lines carry the opening words but only
        // two openings are expected, so a line already used by an earlier rule does not count
        // again.
        QStringList linhas;
        EsperadoAntigo esperado;
    } casos[] = {
        {"customers of the day only",
         {kCliente, QStringLiteral("CLIENTE 09/03/2026 08:01:02"), QStringLiteral("CLIENTE")},
         {.clientes = 1}},
        {"each word to its total",
         {pagamento("DINHEIRO", "10.00"), pagamento("CARTAO", "20.50"), pagamento("TICKET", "3.25"),
          pagamento("CHEQUE", "100"), pagamento("OUTROS", "0.01"), pagamento("TROCO", "1.75")},
         {"10.00", "20.50", "3.25", "100", "0.01", "1.75"}},
        {"a payment of another day adds nothing",
         {pagamento("DINHEIRO", "10.00", "09/03/2026"), QStringLiteral("011 DINHEIRO #015#02")},
         {}},
        {"cash and card on one line are cash",
         {QStringLiteral("011 CARTAO DINHEIRO #01 12.50#02#0310/03/2026")},
         {.dinheiro = "12.50"}},
        {"amounts: blanks ignored, no number is 0, a missing tag is 0",
         {pagamento("DINHEIRO", " 1 234.5 6"), pagamento("CARTAO", "abc"),
          QStringLiteral("011 TICKET #017.00 #0310/03/2026"),
          QStringLiteral("011 CHEQUE #029.00#01#0310/03/2026")},
         {.dinheiro = "1234.56"}},
        {"a cancelled coupon right after cash 50.00",
         {kCliente, pagamento("DINHEIRO", "100.00"), kCliente, pagamento("DINHEIRO", "50.00"),
          kCancelado},
         {.dinheiro = "100.00", .clientes = 1}},
        {"two cancellations take the last payment off once",
         {kCliente, pagamento("CARTAO", "30.00"), kCliente, pagamento("CARTAO", "50.00"),
          kCancelado, kCancelado},
         {.cartao = "30.00"}},
        {"a payment after a cancellation is the next to take off",
         {pagamento("CHEQUE", "30.00"), kCancelado, pagamento("TICKET", "8.00"), kCancelado},
         {}},
        {"after change there is nothing to take off",
         {kCliente, pagamento("DINHEIRO", "50.00"), pagamento("TROCO", "5.00"), kCancelado},
         {.dinheiro = "50.00", .troco = "5.00"}},
        {"customers never below 0", {kCancelado, kCancelado, kCliente}, {.clientes = 1}},
        {"drawer openings, on any other line",
         {QStringLiteral("ABRIU GAVETA AUTORIZADO 1"),
          pagamento("DINHEIRO", "2.00") + QStringLiteral(" ABRIU GAVETA AUTORIZADO"),
          kCliente + QStringLiteral(" ABRIU GAVETA AUTORIZADO")},
         {.dinheiro = "2.00", .gaveta = 2, .clientes = 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Called without a journal name, which matters only for the text of a refusal.
        const CaixaAntigo r = lerDiarioAntigo(c.linhas, kDiaDiarios);
        const EsperadoAntigo& e = c.esperado;
        EXPECT_EQ(r.dinheiro, reaisDiarios(e.dinheiro));
        EXPECT_EQ(r.cartao, reaisDiarios(e.cartao));
        EXPECT_EQ(r.ticket, reaisDiarios(e.ticket));
        EXPECT_EQ(r.cheque, reaisDiarios(e.cheque));
        EXPECT_EQ(r.outros, reaisDiarios(e.outros));
        EXPECT_EQ(r.troco, reaisDiarios(e.troco));
        // The change is left out of the total: the case with the six words adds 10.00 + 20.50 +
        // 3.25 + 100 + 0.01 = 133.76 and its 1.75 of change stays apart.
        EXPECT_EQ(r.total(), reaisDiarios(e.dinheiro) + reaisDiarios(e.cartao) +
                                 reaisDiarios(e.ticket) + reaisDiarios(e.cheque) +
                                 reaisDiarios(e.outros));
        EXPECT_EQ(r.gaveta, e.gaveta);
        EXPECT_EQ(r.clientes, e.clientes);
    }
}

struct EsperadoNovo {
    // One amount for each header, in header order. There is no default of the right length, so a
    // case that expects no modality money has to pass two zero amounts, not an empty list.
    QList<Money> modalidades;
    const char* dinheiro = "0";
    int gaveta = 0;
    const char* suprimento = "0";
    const char* sangria = "0";
    int clientes = 0;
    // Comes from the TOTAL_CUPOM lines, not from the payments: the first case collects 62.50 in
    // payments and still expects 0.
    const char* total = "0";
};

// In the first case the card column gets 10.00 + 33.00 = 43.00: the line tagged both PIX and
// CARTÃO goes to CARTÃO, the earlier header, though PIX stands first on the line. PIX gets 2.50 +
// 10 ("1 0" without its blank) = 12.50, and the CHEQUE payment fits no column and is dropped.
// Unlike in the older layout, a cancelled line leaves the earlier PIX 5.00 in place.
TEST(DiarioNovo, EachLineCountsAsTheNewerLayoutSays) {
    const QStringList modalidades{QStringLiteral("CARTÃO"), QStringLiteral("PIX")};
    const QList<Money> nada{Money(), Money()};
    struct Caso {
        const char* nome;
        QStringList modalidades;
        // In the withdrawal case 20.50 + 1000.00 gives 1020.50. In the coupon case 12.34 + 0.66
        // gives 13.00; the 9.00 on the line that also opens the drawer is not added.
        QStringList linhas;
        EsperadoNovo esperado;
    } casos[] = {
        {"each tag to its column, the first header that fits",
         modalidades,
         {pagamentoNovo(QStringLiteral("CARTÃO"), "10.00"), pagamentoNovo("PIX", "2.50"),
          pagamentoNovo("DINHEIRO", "7.00"), pagamentoNovo("PIX", "1 0"),
          pagamentoNovo("CHEQUE", "99.00"), QStringLiteral("0110001#0133.00#02#MPPIX#MPCARTÃO")},
         {{reaisDiarios("43.00"), reaisDiarios("12.50")}, "7.00"}},
        {"customers counted, except inside a document without coupon number",
         modalidades,
         {kCliente, QStringLiteral("0620001 NUM_CUPOM=0"), kCliente, QStringLiteral("100 FIM"),
          kCliente, QStringLiteral("0620001 #09NUM_CUPOM=012"), kCliente,
          QStringLiteral("CLIENTE 09/03/2026"), QStringLiteral("MAQ ") + kCliente},
         {.modalidades = nada, .clientes = 3}},
        {"a cancelled payment takes a customer off and its amount goes nowhere",
         modalidades,
         {kCliente, pagamentoNovo("PIX", "5.00"),
          QStringLiteral("0110001#0180.00#02#0310/03/2026#MPCANCELADO#MPPIX"),
          QStringLiteral("0110001#0180.00#02#MPCANCELADO")},
         {{Money(), reaisDiarios("5.00")}}},
        {"supply and withdrawal by their columns; a short line adds 0",
         modalidades,
         {movimentoGaveta("SUPRIMENTO", 41, "150.00"), movimentoGaveta("SANGRIA", 38, "20.5"),
          movimentoGaveta("SANGRIA", 38, "1 000.00"),
          QStringLiteral("SA SUPRIMENTO SANGRIA").leftJustified(40, u' '),
          QStringLiteral("SU SUPRIMENTO 150.00"), QStringLiteral("XX SUPRIMENTO")},
         {.modalidades = nada, .suprimento = "150.00", .sangria = "1020.50"}},
        {"drawer openings and coupon totals",
         modalidades,
         {QStringLiteral("ABRIU GAVETA AUTORIZADO"),
          QStringLiteral("ABRIU GAVETA AUTORIZADO TOTAL_CUPOM#019.00#02"),
          QStringLiteral("TOTAL_CUPOM#0112.34#02"), QStringLiteral("TOTAL_CUPOM#01 0.66#02")},
         {.modalidades = nada, .gaveta = 2, .total = "13.00"}},
        {"an empty SETUP_M.CFG still counts cash",
         {},
         {pagamentoNovo("DINHEIRO", "4.00"), pagamentoNovo("PIX", "3.00")},
         {{}, "4.00"}},
        {"a blank modality matches no tag",
         {QString(), QStringLiteral("PIX")},
         {pagamentoNovo("PIX", "3.00"), pagamentoNovo("CHEQUE", "1.00")},
         {{Money(), reaisDiarios("3.00")}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const CaixaNovo r = lerDiarioNovo(c.linhas, kDiaDiarios, c.modalidades);
        const EsperadoNovo& e = c.esperado;
        // Compares length and order too, so an amount in the wrong column fails even when the sum
        // is right.
        EXPECT_EQ(r.modalidades, e.modalidades);
        EXPECT_EQ(r.dinheiro, reaisDiarios(e.dinheiro));
        EXPECT_EQ(r.gaveta, e.gaveta);
        EXPECT_EQ(r.suprimento, reaisDiarios(e.suprimento));
        EXPECT_EQ(r.sangria, reaisDiarios(e.sangria));
        EXPECT_EQ(r.clientes, e.clientes);
        EXPECT_EQ(r.total, reaisDiarios(e.total));
    }
}

// Journals of the day (and one of the day before) as the checkouts write them.
class DiariosCaixa : public ::testing::Test {
protected:
    DiariosCaixa() : store(Bancos::Arquivos) {}

    // Writes one journal below the program folder and returns its full path. The folder is created
    // first, from the path without its last part.
    QString gravar(const QString& relativo, const QStringList& linhas) {
        const QString caminho = store.programFolder() + QLatin1Char('/') + relativo;
        QDir().mkpath(caminho.section(QLatin1Char('/'), 0, -2));
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns a QString.
        EXPECT_TRUE(writeTextFile(caminho, linhas));
        return caminho;
    }

    TestStore store;
};

// The two readers go over the same folders, so the first journal mixes both layouts and each
// reader must find its own payments in it.
TEST_F(DiariosCaixa, EveryCheckoutsJournalOfTheDayIsReadInPlace) {
    const QStringList antigo{kCliente, QStringLiteral("CLIENTE JOÃO 10/03/2026"),
                             pagamento("DINHEIRO", "10.00")};
    const QStringList novo{kCliente, pagamentoNovo(QStringLiteral("CRÉDITO"), "6.00")};
    const QString diario1 = gravar("LOG/CAIXA001/26031000.LOG", antigo + novo);
    // Lower-case folder and file names must be found like the upper-case ones.
    gravar("LOG/caixa007/26031000.log", {pagamento("CARTAO", "7.00")});
    gravar("LOG/CAIXA099/26031000.LOG", {kCliente});
    gravar("LOG/CAIXA100/26031000.LOG", {pagamento("TICKET", "1.00")});
    // Checkout 2 has only the journal of the day before, so it must appear in neither list.
    gravar("LOG/CAIXA002/26030900.LOG", {kCliente, pagamento("DINHEIRO", "9.00", "09/03/2026")});
    QFile f(diario1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // Shows that the file is in a single-byte encoding with CRLF line ends: Ã is the one byte C3
    // followed directly by O, where UTF-8 would have C3 83.
    EXPECT_TRUE(bytes.contains("JO\xC3"
                               "O") &&
                bytes.contains("\r\n"));

    const Paths& paths = store.app().paths();
    // The results come ordered by checkout number: 1, 7, 99, 100.
    const QList<CaixaAntigo> antigos = lerDiariosAntigos(paths, kDiaDiarios);
    ASSERT_EQ(antigos.size(), 4);
    EXPECT_EQ(antigos[0].pdv, 1);
    // Two customers from the older lines plus one from the newer lines.
    EXPECT_EQ(antigos[0].clientes, 3);
    EXPECT_EQ(antigos[0].dinheiro, reaisDiarios("10.00"));
    EXPECT_EQ(antigos[1].pdv, 7);
    EXPECT_EQ(antigos[1].cartao, reaisDiarios("7.00"));
    EXPECT_EQ(antigos[2].pdv, 99);
    EXPECT_EQ(antigos[3].pdv, 100);
    EXPECT_EQ(antigos[3].ticket, reaisDiarios("1.00"));

    const QList<CaixaNovo> novos =
        lerDiariosNovos(paths, kDiaDiarios, {QStringLiteral("CRÉDITO"), QStringLiteral("PIX")});
    // The journal of checkout 100 is among the older results but not here, where the last one is
    // 99.
    ASSERT_EQ(novos.size(), 3);
    EXPECT_EQ(novos[0].cx, 1);
    EXPECT_EQ(novos[0].clientes, 3);
    // A header without payments still keeps its column, at zero.
    EXPECT_EQ(novos[0].modalidades, (QList<Money>{reaisDiarios("6.00"), Money()}));
    EXPECT_EQ(novos[1].cx, 7);
    EXPECT_EQ(novos[2].cx, 99);
    EXPECT_EQ(novos[2].clientes, 1);

    // Only read: the journals as they were, no working copy beside them.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    const QDir pasta(store.programFolder() + QStringLiteral("/LOG/CAIXA001"));
    EXPECT_EQ(pasta.entryList(QDir::Files), QStringList{"26031000.LOG"});

    // A day without journals gives an empty list, not an error.
    EXPECT_TRUE(lerDiariosAntigos(paths, kDiaDiarios.addDays(1)).isEmpty());
}

TEST(DiarioRecusado, AnAmountBeyondTheColumnsNamesTheJournalAndItsLine) {
    // Only text for the message; the lines are passed in directly and no file of this name is
    // opened.
    const QString arquivo = QStringLiteral("LOG/CAIXA004/26031000.LOG");
    const QString limite = QStringLiteral("(999999999999.99). Nada foi listado.");
    struct Caso {
        bool novo;
        QStringList linhas;
        QString mensagem; // empty: read
    };
    // The limit itself is read, and 1000000000000 is refused. Two payments of 600000000000 each
    // fit, but their sum of 1200000000000 does not, so the second line is named with "o total" in
    // place of "o valor". A negative amount is refused by its size as well.
    const Caso casos[] = {
        {false, {kCliente, pagamento("DINHEIRO", "999999999999.99")}, {}},
        {false,
         {kCliente, pagamento("DINHEIRO", "1000000000000")},
         "linha 2: o valor \"1000000000000\" passa do maior valor aceito " + limite},
        {false,
         {pagamento("CHEQUE", "9 223 372 036 854 775 807")},
         "linha 1: o valor \"9 223 372 036 854 775 807\" passa do maior valor aceito " + limite},
        {false,
         {pagamento("CARTAO", "600000000000"), pagamento("CARTAO", "600000000000")},
         "linha 2: o total passa do maior valor aceito " + limite},
        // A supply's ten characters hold less than the limit.
        {true, {movimentoGaveta("SUPRIMENTO", 41, "9999999999")}, {}},
        {true,
         {kCliente, QStringLiteral("TOTAL_CUPOM #01 1000000000000#02")},
         "linha 2: o valor \"1000000000000\" passa do maior valor aceito " + limite},
        {true,
         {pagamentoNovo(QStringLiteral("PIX"), "-1000000000000")},
         "linha 1: o valor \"-1000000000000\" passa do maior valor aceito " + limite},
        {true, {pagamentoNovo(QStringLiteral("PIX"), "1000000.00")}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas.join('|').toStdString());
        // Stays empty when nothing is thrown, so one comparison covers both the accepted and the
        // refused cases.
        QString erro;
        try {
            if (c.novo)
                lerDiarioNovo(c.linhas, kDiaDiarios, {QStringLiteral("PIX")}, arquivo);
            else
                lerDiarioAntigo(c.linhas, kDiaDiarios, arquivo);
        } catch (const DiarioRecusado& e) {
            erro = e.mensagem;
        }
        EXPECT_EQ(erro, c.mensagem.isEmpty() ? QString()
                                             : QStringLiteral("Diário ") + arquivo +
                                                   QStringLiteral(", ") + c.mensagem);
    }
}

} // namespace
